/*
 * Wraps a QStatusBar holding a stretching message label and fixed-width item labels. SETMESSAGE
 * records a typed text in lastText_ and table_, shows it, sets the level and, for menu texts with
 * a timeout, starts a one-second tick that clears the menu text after TIMEOUT ticks. A SourceWatch
 * follows the window that gave the control text and calls dropControlText when that window hides,
 * closes or is destroyed. A window finds its bar through a Qt dynamic property that holds the
 * bar's address.
 */
#include "platform/statusbar.h"

#include "platform/fonts.h"

#include <QLabel>
#include <QEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <QVariant>

#include "platform/ansi.h"
#include "platform/controls.h"
#include "platform/guitimer.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace platform {
const char* const MESSAGEAREA = "MESSAGEAREA";
}

namespace {

const char* const kStatusBarProperty = "pvxStatusBar";

// Types index the five-slot arrays; slot 0 stays unused.
bool validType(int type) {
    return type >= 1 && type <= 4;
}

STATUSBAR* statusBarOfWidget(const QWidget* window) {
    if (!window)
        return nullptr;
    const QVariant v = window->property(kStatusBarProperty);
    // A window without the property gives null.
    return v.isValid() ? reinterpret_cast<STATUSBAR*>(v.value<quintptr>()) : nullptr;
}

}  // namespace

// Watches the window whose control gave the control text: when it hides,
// closes or goes, the text is dropped.
class STATUSBAR::SourceWatch : public QObject {
public:
    explicit SourceWatch(STATUSBAR* bar) : bar_(bar) {}

    void watch(QWidget* window, const std::string& text) {
        // On a new window the filter moves off the old one; the destroyed lambda compares against
        // window_, so the connection left from an earlier window does nothing once another is
        // watched.
        if (window_ != window) {
            if (window_)
                window_->removeEventFilter(this);
            window_ = window;
            window->installEventFilter(this);
            connect(window, &QObject::destroyed, this, [this, window] {
                if (window_ == window)
                    gone();
            });
        }
        // Taken for the same window too, so the latest control text is the one dropped.
        text_ = text;
    }
    void forget() {
        if (window_)
            window_->removeEventFilter(this);
        window_ = nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == window_ && (e->type() == QEvent::Hide || e->type() == QEvent::Close))
            gone();
        // False: the window still gets every event.
        return false;
    }

private:
    void gone() {
        // Forgetting first stops further events from that window before the text is dropped.
        forget();
        bar_->dropControlText(text_);
    }

    STATUSBAR* bar_;
    QPointer<QWidget> window_;
    std::string text_;
};

// ownerWidget_ is a QPointer, so DESTROY can test the Qt window even after the WINDOW object is
// gone.
STATUSBAR::STATUSBAR(WINDOW* owner) : owner_(owner), ownerWidget_(owner ? owner->HANDLE() : nullptr) {
    bar_ = new QStatusBar(owner ? owner->HANDLE() : nullptr);
    bar_->setSizeGripEnabled(false);
    // Pane widths are given for the system's status font (8 point sans),
    // so the bar uses that font whatever the desktop's default is.
    QFont font(QString::fromStdString(platform::mapFaceName("MS Sans Serif")));
    font.setPointSize(8);
    bar_->setFont(font);
    message_ = new QLabel(bar_);
    message_->setTextFormat(Qt::PlainText);
    // Stretch 1 gives the message label the room left of the permanent items.
    bar_->addWidget(message_, 1);
}

STATUSBAR::~STATUSBAR() {
    // The timer stops before DESTROY, so no tick runs on a half-destroyed bar.
    if (timer_)
        timer_->stop();
    DESTROY();
}

void STATUSBAR::DESTROY() {
    // The owner window object may be gone already; its Qt window is asked.
    if (ownerWidget_ && statusBarOfWidget(ownerWidget_) == this) {
        // Cleared only while the property still names this bar; a bar set on the window later
        // stays.
        ownerWidget_->setProperty(kStatusBarProperty, QVariant());
        if (auto* main = qobject_cast<QMainWindow*>(ownerWidget_.data());
            main && bar_ && bar_->parentWidget() == main)
            main->setStatusBar(nullptr);
    }
    // bar_ is a QPointer, so this also covers a bar the main window has already deleted; the
    // labels go with it as its children.
    if (bar_)
        delete bar_.data();
    items_.clear();
}

void STATUSBAR::ADDITEM(const std::string& name, int width) {
    if (!bar_)
        return;
    auto* label = new QLabel(bar_);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(std::max(0, width));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    bar_->addPermanentWidget(label);
    items_[name] = label;
}

void STATUSBAR::SETTEXT(const std::string& text, const std::string& item) {
    QLabel* label = nullptr;
    // MESSAGEAREA is compared by content, so an item added under that name is never reached here.
    if (item == platform::MESSAGEAREA) {
        label = message_.data();
    } else {
        auto it = items_.find(item);
        if (it != items_.end())
            label = it->second.data();
    }
    if (label)
        label->setText(platform::toQString(text));
}

std::string STATUSBAR::GETTEXT(const std::string& item) const {
    const QLabel* label = nullptr;
    if (item == platform::MESSAGEAREA) {
        label = message_.data();
    } else {
        auto it = items_.find(item);
        if (it != items_.end())
            label = it->second.data();
    }
    return label ? platform::fromQString(label->text()) : std::string();
}

void STATUSBAR::SETMESSAGE(const std::optional<std::string>& text, int type) {
    // Nothing happens for NIL, a destroyed bar or a type outside 1 to 4.
    if (!text || !hasMessageTable() || !validType(type))
        return;
    storeLastText(type, *text);
    setTableText(type, *text);
    SETTEXT(*text);
    setLevel(type);
    // Each new text restarts the timeout count.
    resetTimeoutCount();
    if (type == platform::MENUMESSAGE && timeout_ > 0)
        markTransient();
}

std::optional<std::string> STATUSBAR::tableText(int type) const {
    return validType(type) ? table_[type] : std::nullopt;
}

void STATUSBAR::CONTROLTEXT(const std::string& text, const CONTROL& from) {
    CONTROLTEXT(text);
    // The control's window, also when it lies inside another's frame.
    QWidget* window = from.OWNER() ? from.OWNER()->HANDLE() : nullptr;
    // A control without an owner falls back to the top-level window of its widget.
    if (!window && from.HANDLE())
        window = from.HANDLE()->window();
    if (!sourceWatch_)
        sourceWatch_ = std::make_unique<SourceWatch>(this);
    // The bar's own window: its texts stay while the bar does.
    if (!window || window == ownerWidget_) {
        // Texts from the bar's own window, or from a control without a window, are not watched.
        sourceWatch_->forget();
        return;
    }
    sourceWatch_->watch(window, text);
}

void STATUSBAR::dropControlText(const std::string& text) {
    if (isDestroyed() || lastText_[platform::CONTROLMESSAGE] != text)
        return;  // another control's text came since
    lastText_[platform::CONTROLMESSAGE].clear();
    table_[platform::CONTROLMESSAGE].reset();
    if (level_ != platform::CONTROLMESSAGE)
        return;  // a higher text is shown; it stays
    // Searches downward for the nearest kept non-blank text; from CONTROLMESSAGE that is only the
    // menu text. A kept menu text "Open a file" is shown at level 1; a blank or missing one leaves
    // the area empty at level 0.
    int level = platform::CONTROLMESSAGE - 1;
    for (; level > 0; --level)
        if (table_[level] && table_[level]->find_first_not_of(" \t\r\n") != std::string::npos)
            break;
    SETTEXT(level > 0 ? *table_[level] : std::string());
    level_ = level;
}

void STATUSBAR::storeLastText(int type, const std::string& text) {
    if (validType(type))
        lastText_[type] = text;
}

void STATUSBAR::setTableText(int type, const std::optional<std::string>& text) {
    if (validType(type))
        table_[type] = text;
}

void STATUSBAR::beep() {
    platform::playSystemSound("SystemDefault");
}

void STATUSBAR::markTransient() {
    transient_ = true;
    if (!timer_)
        timer_ = platform::makeTimer();
    // Only an idle timer is started, so later menu texts keep the running one and rely on the
    // count reset in SETMESSAGE.
    if (!timer_->isActive())
        timer_->start(1000, false, [this] { timeoutTick(); });
}

void STATUSBAR::timeoutTick() {
    if (!transient_ || isDestroyed()) {
        timer_->stop();
        return;
    }
    // With TIMEOUT 3 the first two ticks return here and the third clears the text.
    if (++timeoutCount_ < timeout_)
        return;
    // The menu text has stood long enough: take it away as an empty menu
    // text would.
    SETMESSAGE(std::string(), platform::MENUMESSAGE);
    // Set after SETMESSAGE, which marks the empty menu text transient again.
    transient_ = false;
    timer_->stop();
}

namespace platform {

void setWindowStatusBar(WINDOW* owner, STATUSBAR* bar) {
    if (!owner || !owner->HANDLE())
        return;
    QWidget* window = owner->HANDLE();
    // Read before the property changes, so the old bar can still be taken off.
    STATUSBAR* old = windowStatusBar(owner);
    window->setProperty(kStatusBarProperty,
                        bar ? QVariant::fromValue(reinterpret_cast<quintptr>(bar)) : QVariant());
    auto* main = qobject_cast<QMainWindow*>(window);
    if (bar && bar->HANDLE()) {
        if (main) {
            main->setStatusBar(bar->HANDLE());  // a bar it held before goes
        } else {
            // A plain widget gets the bar as a shown child, with no place assigned to it.
            bar->HANDLE()->setParent(window);
            bar->HANDLE()->show();
        }
    } else if (!bar && old && old->HANDLE() && main) {
        // Only a main window has a bar slot to empty; elsewhere only the property is cleared.
        main->setStatusBar(nullptr);
    }
}

STATUSBAR* windowStatusBar(const WINDOW* owner) {
    return owner ? statusBarOfWidget(owner->HANDLE()) : nullptr;
}

}  // namespace platform
