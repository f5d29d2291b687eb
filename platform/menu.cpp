/*
 * Implements menus, tool bars, accelerator tables and a registry of named symbols on top of Qt. A
 * MENU wraps either a menu bar or a popup QMenu, maps command ids to actions, and owns its child
 * popups. Every triggered item, accelerator key or tool-bar button is routed to the root menu's
 * runItem, which runs the entry's NAME as a command on the window the root is attached to.
 * Accelerator keys reach the menu through an application-wide event filter that exists only while
 * a bar menu with an accelerator is attached to a window. Widgets are released through
 * releaseMenuWidget, which defers deletion while a command runs.
 */
#include "platform/menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QVariant>
#include <algorithm>
#include <mutex>
#include <set>

#include "platform/ansi.h"
#include "platform/window.h"

// ---------------------------------------------------------------- symbols

namespace {

// A symbol's identity is the address of its SymbolName: equal names share one object, so symbols
// compare by pointer.
struct SymbolName {
    std::string name;
};

struct SymbolTable {
    std::mutex lock;
    // byName owns the objects and keeps them alive; byAddress lets ISSYMBOL and SYMBOLNAME
    // recognise an object pointer handed back in a USUAL.
    std::map<std::string, std::shared_ptr<SymbolName>> byName;
    std::map<const void*, const SymbolName*> byAddress;
};

SymbolTable& symbols() {
    // Being heap-allocated and never freed, the table stays usable during static destruction,
    // whatever order the other statics go in.
    static SymbolTable* table = new SymbolTable;  // lives to the end of the program
    return *table;
}

// How many menu commands are running. A command may end the menu that runs
// it (Program, Exit): the menu's widgets are then still inside their own
// mouse or key handlers, which go on using them after the command returns.
int gCommandsRunning = 0;

// Releases a menu's or tool bar's widget: at once, or, while a command runs,
// once control is back in the event loop. A widget that waits runs no
// command any more, since the objects its actions call are gone.
void releaseMenuWidget(QWidget* widget) {
    if (!widget)
        return;
    // With no command running, or with no application object to carry out deleteLater, the widget
    // is deleted at once.
    if (gCommandsRunning == 0 || !QCoreApplication::instance()) {
        delete widget;
        return;
    }
    // Otherwise the widget is hidden, and its actions' triggered connections and its popups'
    // aboutToShow connections are cut before the deferred delete, so no later click reaches a menu
    // object that may already be destroyed.
    widget->hide();
    for (QAction* a : widget->actions()) {
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        if (QMenu* popup = a->menu())
            QObject::disconnect(popup, &QMenu::aboutToShow, nullptr, nullptr);
    }
    if (auto* popup = qobject_cast<QMenu*>(widget))
        QObject::disconnect(popup, &QMenu::aboutToShow, nullptr, nullptr);
    widget->deleteLater();
}

}  // namespace

// Interns the name: the first call creates the SymbolName and registers its address, and later
// calls with the same name return a USUAL sharing that object; the mutex guards both maps across
// threads.
USUAL SYMBOL(const std::string& name) {
    SymbolTable& t = symbols();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.byName.find(name);
    if (it == t.byName.end()) {
        auto s = std::make_shared<SymbolName>(SymbolName{name});
        t.byAddress[s.get()] = s.get();
        it = t.byName.emplace(name, std::move(s)).first;
    }
    return USUAL(USUALOBJECT(it->second));
}

bool ISSYMBOL(const USUAL& value) {
    if (!value.isObject() || !value.asObject())
        return false;
    SymbolTable& t = symbols();
    std::lock_guard<std::mutex> guard(t.lock);
    // Membership is by pointer only, so an object not made by SYMBOL is never a symbol, even if
    // its content matches.
    return t.byAddress.count(value.asObject().get()) != 0;
}

std::string SYMBOLNAME(const USUAL& value) {
    if (!value.isObject() || !value.asObject())
        return "";
    SymbolTable& t = symbols();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.byAddress.find(value.asObject().get());
    return it == t.byAddress.end() ? std::string() : it->second->name;
}

// ---------------------------------------------------------------- accelerators

namespace platform {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

namespace {
// Registry of the tables made by CreateAcceleratorTable; a handle not in it is rejected by
// acceleratorEntries and DestroyAcceleratorTable without being dereferenced.
std::set<HACCEL>& liveTables() {
    static std::set<HACCEL> tables;
    return tables;
}
}  // namespace

// The entries are copied, so the caller's array may go away after the call; a null array or a
// non-positive count gives a null handle.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (!entries || count <= 0)
        return nullptr;
    auto* t = new AcceleratorTable;
    t->entries.assign(entries, entries + count);
    liveTables().insert(t);
    return t;
}

// A null handle or one no longer registered returns false, so a second destroy of the same handle
// deletes nothing.
bool DestroyAcceleratorTable(HACCEL table) {
    if (!table || !liveTables().erase(table))
        return false;
    delete table;
    return true;
}

std::vector<ACCEL> acceleratorEntries(HACCEL table) {
    if (!table || !liveTables().count(table))
        return {};
    return table->entries;
}

// Maps a Qt key into the same numbering, as a 16-bit value for comparing with ACCEL keys; keypad
// keys are tried first, e.g. keypad 5 gives 0x65 and main-keyboard 5 gives 0x35, and a keypad
// comma maps like the keypad period.
uint16_t virtualKeyOfQtKey(int key, bool keypad) {
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<uint16_t>(0x60 + (key - Qt::Key_0));
        switch (key) {
        case Qt::Key_Asterisk: return 0x6A;
        case Qt::Key_Plus: return 0x6B;
        case Qt::Key_Minus: return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 0x6E;
        case Qt::Key_Slash: return 0x6F;
        default: break;
        }
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<uint16_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<uint16_t>(0x70 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Minus: return 0xBD;
    case Qt::Key_Period: return 0xBE;
    default: return 0;
    }
}

}  // namespace platform

// ---------------------------------------------------------------- MENU

// Translates the keystrokes of the window that shows the menu through the
// menu's accelerator table, before the focused control sees them.
class MENU::KeyFilter : public QObject {
public:
    // The filter is installed on the whole application, so it sees key presses for every widget
    // before they do; eventFilter keeps only those in the menu's window.
    explicit KeyFilter(MENU* menu) : menu_(menu) { qApp->installEventFilter(this); }
    ~KeyFilter() override {
        // qApp may already be gone when the filter is destroyed after the application object.
        if (qApp)
            qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // Only key presses in a widget whose top-level window is the window the menu is attached
        // to are considered.
        if (!menu_->windowWidget_ || w->window() != menu_->windowWidget_.data())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Virtual-key entries are tried first; character entries are tried with the first typed
        // character only when no key entry matched, and returning true consumes the event so the
        // focused widget never sees it.
        return menu_->translateKey(k->key(), k->modifiers()) ||
               (!k->text().isEmpty() && menu_->translateChar(k->text().at(0).unicode()));
    }

private:
    MENU* menu_;
};

MENU::MENU(bool popup) : popup_(popup) {
    if (popup_) {
        // A popup wraps a parentless QMenu; a bar wraps a QMenuBar kept inside the window rather
        // than in a global menu bar, and the property marks it for attachTo as one of these bars.
        menu_ = new QMenu;
    } else {
        bar_ = new QMenuBar;
        bar_->setNativeMenuBar(false);
        bar_->setProperty("pvxMenu", true);
    }
}

MENU::~MENU() { MENU::DESTROY(); }

void MENU::DESTROY() {
    // The key filter goes first, so no key can reach the menu while it is being torn down.
    keys_.reset();
    if (bar_) {
        bar_->hide();
        releaseMenuWidget(bar_.data());
        bar_ = nullptr;
    }
    // Child popups go before this menu's own widget; the actions belong to the widgets and go with
    // them, so the entries are only cleared.
    popups_.clear();
    releaseMenuWidget(menu_.data());
    menu_ = nullptr;
    entries_.clear();
    accelerator_.reset();
    window_ = nullptr;
    windowWidget_ = nullptr;
}

QWidget* MENU::widget() const {
    if (popup_)
        return menu_.data();
    return bar_.data();
}

MENU* MENU::popup(int index) const {
    if (index < 0 || index >= popupCount())
        return nullptr;
    return popups_[static_cast<size_t>(index)].get();
}

MENU* MENU::root() {
    MENU* m = this;
    while (m->parent_)
        m = m->parent_;
    return m;
}

const MENU* MENU::root() const {
    const MENU* m = this;
    while (m->parent_)
        m = m->parent_;
    return m;
}

// Searches this menu's entries, then each child popup depth-first; an entry whose action is null
// does not count, so the search goes on into the popups.
const MENU::Entry* MENU::find(int id) const {
    auto it = entries_.find(id);
    if (it != entries_.end() && it->second.action)
        return &it->second;
    for (const auto& p : popups_)
        if (const Entry* e = p->find(id))
            return e;
    return nullptr;
}

MENU::Entry* MENU::find(int id) { return const_cast<Entry*>(static_cast<const MENU*>(this)->find(id)); }

QAction* MENU::action(int id) const {
    const Entry* e = find(id);
    return e ? e->action.data() : nullptr;
}

namespace {

// An item's text as the menu shows it. The key after a tab ("Ctrl+B") is
// written in the language of the interface ("Strg+B" in German), as Qt's
// own texts for the keys say it.
QString menuItemText(const std::string& caption) {
    const QString text = platform::toQString(caption);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return text;
    // E.g. "Open\tctrl+o" parses to Ctrl+O, which compares equal ignoring case and is shown in
    // native form; "Open\tCtrl+O later" does not round-trip and stays as written.
    const QString portable = text.mid(tab + 1);
    const QKeySequence keys = QKeySequence::fromString(portable, QKeySequence::PortableText);
    // Only a text that names keys exactly is translated.
    if (keys.isEmpty() || keys.toString(QKeySequence::PortableText).compare(portable, Qt::CaseInsensitive) != 0)
        return text;
    return text.left(tab + 1) + keys.toString(QKeySequence::NativeText);
}

}  // namespace

void MENU::applyLabel(Entry& e, const HYPERLABEL& label) {
    e.label = label;
    if (e.action) {
        e.action->setText(menuItemText(label.CAPTION));
        e.action->setStatusTip(platform::toQString(label.DESCRIPTION));
    }
}

// Each call creates its own QAction; the first one for an id becomes the entry that id-based calls
// act on, while later ones only get the text but still run the same id.
void MENU::APPENDITEM(int id, const HYPERLABEL& label) {
    QWidget* w = widget();
    if (!w)
        return;
    auto* a = new QAction(w);
    a->setData(id);
    w->addAction(a);
    // Routed through the root so the command always runs on the window the whole menu tree is
    // attached to.
    QObject::connect(a, &QAction::triggered, a, [this, id, a](bool checked) {
        // Choosing an entry does not flip its check mark; only the program does.
        if (a->isCheckable()) {
            // The blocker keeps the undo of Qt's automatic toggle from emitting another signal.
            QSignalBlocker block(a);
            a->setChecked(!checked);
        }
        root()->runItem(id);
    });
    Entry& e = entries_[id];
    if (!e.action) {
        e.action = a;
        applyLabel(e, label);
    } else {
        a->setText(menuItemText(label.CAPTION));  // a second entry of the id
    }
}

void MENU::APPENDSEPARATOR() {
    if (QWidget* w = widget()) {
        auto* a = new QAction(w);
        a->setSeparator(true);
        w->addAction(a);
    }
}

void MENU::APPENDMENU(std::unique_ptr<MENU> popup, const std::string& caption) {
    // The popup must own a QMenu and this menu a widget; otherwise the popup is destroyed with its
    // unique_ptr.
    if (!popup || !popup->menu_ || !widget())
        return;
    QMenu* m = popup->menu_.data();
    m->setTitle(platform::toQString(caption));
    widget()->addAction(m->menuAction());
    // Opening any popup calls the root's init handler, which can set checks and enabling before
    // the menu appears.
    QObject::connect(m, &QMenu::aboutToShow, m, [this] { root()->popupAboutToShow(); });
    // parent_ lets root() walk up, while popups_ owns the child.
    popup->parent_ = this;
    popups_.push_back(std::move(popup));
}

void MENU::REGISTERITEM(int id, const HYPERLABEL& label) {
    if (Entry* e = find(id))
        applyLabel(*e, label);
}

// Binds an id to the action already at a 0-based position in this menu's or the given bar's
// widget, replacing any earlier action of the id; the entry is stored in this menu even when the
// action belongs to bar, and an out-of-range position does nothing.
void MENU::REGISTERITEM(int id, const HYPERLABEL& label, const MENU* bar, int position) {
    const MENU* where = bar ? bar : this;
    QWidget* w = where->widget();
    if (!w)
        return;
    const QList<QAction*> actions = w->actions();
    if (position < 0 || position >= actions.size())
        return;
    QAction* a = actions.at(position);
    a->setData(id);
    Entry& e = entries_[id];
    e.action = a;
    applyLabel(e, label);
    if (QMenu* m = a->menu())
        m->setTitle(platform::toQString(label.CAPTION));
}

void MENU::CHECKITEM(int id) {
    if (Entry* e = find(id); e && e->action) {
        // Checking makes the action checkable on the fly; UNCHECKITEM leaves it checkable.
        e->action->setCheckable(true);
        e->action->setChecked(true);
    }
}

void MENU::UNCHECKITEM(int id) {
    if (Entry* e = find(id); e && e->action)
        e->action->setChecked(false);
}

void MENU::ENABLEITEM(int id) {
    if (Entry* e = find(id); e && e->action)
        e->action->setEnabled(true);
}

void MENU::DISABLEITEM(int id) {
    if (Entry* e = find(id); e && e->action)
        e->action->setEnabled(false);
}

bool MENU::hasItem(int id) const { return find(id) != nullptr; }

bool MENU::itemChecked(int id) const {
    const Entry* e = find(id);
    return e && e->action && e->action->isChecked();
}

bool MENU::itemEnabled(int id) const {
    const Entry* e = find(id);
    return e && e->action && e->action->isEnabled();
}

std::string MENU::itemCaption(int id) const {
    const Entry* e = find(id);
    return e && e->action ? platform::fromQString(e->action->text()) : std::string();
}

std::string MENU::itemDescription(int id) const {
    const Entry* e = find(id);
    return e && e->action ? platform::fromQString(e->action->statusTip()) : std::string();
}

std::string MENU::itemName(int id) const {
    const Entry* e = find(id);
    return e ? e->label.NAME : std::string();
}

void MENU::setAccelerator(std::unique_ptr<ACCELERATOR> accelerator) {
    accelerator_ = std::move(accelerator);
    installKeys();
}

void MENU::attachTo(WINDOW* window) {
    // Only a bar menu can be attached; a popup or a destroyed bar returns unchanged.
    if (popup_ || !bar_)
        return;
    window_ = window;
    windowWidget_ = window ? window->HANDLE() : nullptr;
    if (windowWidget_) {
        if (auto* mw = qobject_cast<QMainWindow*>(windowWidget_.data())) {
            QWidget* old = mw->menuWidget();
            if (old != bar_.data()) {
                if (old && old->property("pvxMenu").toBool()) {
                    // Another menu's bar: it stays that menu's.
                    old->hide();
                    // Reparenting to null first keeps setMenuBar from deleting it, as QMainWindow
                    // deletes the menu bar it replaces.
                    old->setParent(nullptr);
                }
                mw->setMenuBar(bar_.data());
            }
        } else if (bar_->parentWidget() != windowWidget_.data()) {
            // A plain widget has no menu bar slot, so the bar becomes a child placed at the top,
            // across the window's current width and one size hint high.
            bar_->setParent(windowWidget_.data());
            bar_->setGeometry(0, 0, windowWidget_->width(), bar_->sizeHint().height());
        }
        bar_->show();
    }
    // The key filter is rebuilt because it depends on the attached window.
    installKeys();
}

// Null once the window's widget is gone, even though window_ still holds the pointer.
WINDOW* MENU::attachedWindow() const { return windowWidget_ ? window_ : nullptr; }

void MENU::installKeys() {
    keys_.reset();
    // The filter exists only for an attached bar with an accelerator table and a running
    // application.
    if (!popup_ && windowWidget_ && accelerator_ && accelerator_->HANDLE() && qApp)
        keys_ = std::make_unique<KeyFilter>(this);
}

bool MENU::translateKey(int qtKey, Qt::KeyboardModifiers mods) {
    if (!accelerator_)
        return false;
    const uint16_t vk = platform::virtualKeyOfQtKey(qtKey, mods.testFlag(Qt::KeypadModifier));
    if (vk == 0)
        return false;
    // Modifiers must match exactly: an entry for Ctrl+S (FCONTROL) does not fire on Ctrl+Shift+S,
    // whose flags are FCONTROL | FSHIFT.
    uint8_t flags = 0;
    if (mods.testFlag(Qt::ShiftModifier))
        flags |= platform::FSHIFT;
    if (mods.testFlag(Qt::ControlModifier))
        flags |= platform::FCONTROL;
    if (mods.testFlag(Qt::AltModifier))
        flags |= platform::FALT;
    for (const platform::ACCEL& a : platform::acceleratorEntries(accelerator_->HANDLE())) {
        if (!(a.fVirt & platform::FVIRTKEY) || a.key != vk)
            continue;
        if ((a.fVirt & (platform::FSHIFT | platform::FCONTROL | platform::FALT)) != flags)
            continue;
        // A disabled entry swallows its key without a command.
        runItem(static_cast<int16_t>(a.cmd));
        return true;
    }
    return false;
}

// Character entries (those without FVIRTKEY) must equal the typed UTF-16 unit exactly, and their
// modifiers are not checked.
bool MENU::translateChar(char16_t c) {
    if (!accelerator_ || c == 0)
        return false;
    for (const platform::ACCEL& a : platform::acceleratorEntries(accelerator_->HANDLE())) {
        if ((a.fVirt & platform::FVIRTKEY) || a.key != c)
            continue;
        runItem(static_cast<int16_t>(a.cmd));
        return true;
    }
    return false;
}

bool MENU::runItem(int id) {
    // Looks up from the root, so the id may belong to any popup of the tree; disabled entries and
    // entries that open a submenu run nothing and return false.
    Entry* e = root()->find(id);
    if (!e || !e->action || !e->action->isEnabled() || e->action->menu())
        return false;
    WINDOW* w = root()->attachedWindow();
    if (!w || w->isDestroyed())
        return false;
    const std::string name = e->label.NAME;  // the command may relabel the menu
    // The command may destroy this menu: nothing of it is used afterwards.
    ++gCommandsRunning;
    // While the counter is above zero, releaseMenuWidget only schedules deletions, so the widgets
    // whose handlers led here survive until the event loop resumes.
    const bool ran = w->runCommand(name);
    --gCommandsRunning;
    return ran;
}

void MENU::popupAboutToShow() {
    if (initHandler_)
        initHandler_();
}

// ---------------------------------------------------------------- TOOLBAR

TOOLBAR::TOOLBAR() : bar_(new QToolBar) { bar_->setMovable(false); }

// Released the deferred way too, since a button's command may destroy the tool bar.
TOOLBAR::~TOOLBAR() { releaseMenuWidget(bar_.data()); }

void TOOLBAR::APPENDSEPARATOR() {
    if (!bar_)
        return;
    // Separators stay in buttons_ with buttonId 0, so indexes follow the bar's order and find
    // skips them.
    Button b;
    b.action = bar_->addSeparator();
    buttons_.push_back(b);
}

namespace {
// The standard pictures: a few of the style's icons stand for the numbered
// pictures of the standard set.
QPixmap standardPicture(int number) {
    static const QStyle::StandardPixmap kPictures[] = {
        QStyle::SP_FileIcon,           QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
        QStyle::SP_DialogCloseButton,  QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogHelpButton,
        QStyle::SP_ArrowBack,          QStyle::SP_ArrowForward,     QStyle::SP_TrashIcon,
        QStyle::SP_BrowserReload,      QStyle::SP_DialogApplyButton, QStyle::SP_DialogCancelButton,
    };
    // Picture numbers count from 1; 0 and numbers past the table give an empty pixmap, so the
    // button shows no icon.
    if (!qApp || number < 1 || number > static_cast<int>(std::size(kPictures)))
        return {};
    return qApp->style()->standardIcon(kPictures[number - 1]).pixmap(16, 16);
}
}  // namespace

void TOOLBAR::addButton(int buttonId, int menuId, const QPixmap& picture) {
    if (!bar_)
        return;
    Button b;
    b.buttonId = buttonId;
    b.menuId = menuId;
    b.action = bar_->addAction(QIcon(picture), QString());
    b.action->setData(menuId);
    // Runs through the menu given to attachTo; before that, or with a null menu, a click does
    // nothing.
    QObject::connect(b.action.data(), &QAction::triggered, b.action.data(), [this, menuId] {
        if (menu_)
            menu_->runItem(menuId);
    });
    buttons_.push_back(b);
}

void TOOLBAR::APPENDITEM(int standardButton, int menuId) {
    if (standardButton == 0) {
        APPENDSEPARATOR();
        return;
    }
    addButton(standardButton, menuId, standardPicture(standardButton));
}

void TOOLBAR::APPENDITEM(int buttonId, int menuId, const BITMAP& strip, int picture) {
    QPixmap p;
    const QPixmap& all = strip.pixmap();
    // The strip is a row of square pictures as high as the strip; e.g. a 16-pixel-high,
    // 160-pixel-wide strip holds 10, and picture 3 is the square from x = 32; an out-of-range
    // picture gives an empty icon.
    const int side = all.height();
    if (side > 0 && picture >= 1 && picture * side <= all.width())
        p = all.copy((picture - 1) * side, 0, side, side);
    addButton(buttonId, menuId, p);
}

// Returns the first real button bound to the menu id; further buttons sharing that id are not
// reached here.
TOOLBAR::Button* TOOLBAR::find(int menuId) {
    for (Button& b : buttons_)
        if (b.buttonId != 0 && b.menuId == menuId && b.action)
            return &b;
    return nullptr;
}

const TOOLBAR::Button* TOOLBAR::find(int menuId) const { return const_cast<TOOLBAR*>(this)->find(menuId); }

void TOOLBAR::CLICKITEM(int menuId) {
    if (Button* b = find(menuId)) {
        // The clicked state is the action's checked state, made checkable on first use like
        // MENU::CHECKITEM.
        b->action->setCheckable(true);
        b->action->setChecked(true);
    }
}

void TOOLBAR::UNCLICKITEM(int menuId) {
    if (Button* b = find(menuId))
        b->action->setChecked(false);
}

void TOOLBAR::ENABLEITEM(int menuId) {
    if (Button* b = find(menuId))
        b->action->setEnabled(true);
}

void TOOLBAR::DISABLEITEM(int menuId) {
    if (Button* b = find(menuId))
        b->action->setEnabled(false);
}

bool TOOLBAR::itemClicked(int menuId) const {
    const Button* b = find(menuId);
    return b && b->action->isChecked();
}

bool TOOLBAR::itemEnabled(int menuId) const {
    const Button* b = find(menuId);
    return b && b->action->isEnabled();
}

QToolBar* TOOLBAR::widget() const { return bar_.data(); }

bool TOOLBAR::ISVISIBLE() const { return bar_ && bar_->isVisible(); }

void TOOLBAR::REPAINT() {
    if (bar_)
        bar_->update();
}

int TOOLBAR::itemCount() const { return static_cast<int>(buttons_.size()); }

int TOOLBAR::buttonIdOf(int index) const {
    if (index < 0 || index >= itemCount())
        return 0;
    return buttons_[static_cast<size_t>(index)].buttonId;
}

void TOOLBAR::attachTo(WINDOW* window, MENU* menu) {
    // The menu is stored even when the window is missing, so clicks can run commands before the
    // bar is placed.
    menu_ = menu;
    if (!bar_ || !window || !window->HANDLE())
        return;
    // A main window docks the bar in its tool-bar area; any other window just becomes its parent.
    if (auto* mw = qobject_cast<QMainWindow*>(window->HANDLE()))
        mw->addToolBar(bar_.data());
    else
        bar_->setParent(window->HANDLE());
    bar_->show();
}
