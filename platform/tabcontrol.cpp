/*
 * Builds a TabHost widget with a QTabBar along its top and takes each page window's widget into
 * that host. It keeps a list of name/widget entries whose positions match the bar's tab indices.
 * APPENDTAB, SELECTTAB and user clicks all lead to showSelected, which hides the other pages, lays
 * out the bar and the selected page, and then shows that page. programChange_ is set around the
 * program's own index changes, so only user choices reach the owner's TABSELECT. Both a resize of
 * the host and WM_SIZE lay the pages out again.
 */
#include "platform/tabcontrol.h"

#include <QResizeEvent>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <functional>

#include "platform/ansi.h"

namespace {

// The frame of the display area inside the control, besides the tab row.
constexpr int kBorder = 2;

// Saturates instead of wrapping: 2^31 + 5 becomes INT32_MAX.
int32_t clampInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The control's widget: the tab row at the top, the pages below. Its own
// size changes lay the pages out again.
class TabHost : public QWidget {
public:
    explicit TabHost(QWidget* parent) : QWidget(parent) {}
    // Set by the TABCONTROL to its layoutPages and cleared by its destructor, so a later resize
    // calls nothing.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (onResize)
            onResize();
    }
};

}  // namespace

WINDOW* TABCONTROL::Page::window() const {
    // The window object of a page that still has its Qt window and is not
    // destroyed; a page window that went away is no page any more.
    WINDOW* w = WINDOW::fromHandle(widget.data());
    return (w && !w->isDestroyed()) ? w : nullptr;
}

TABCONTROL::TABCONTROL(WINDOW* owner, int id, POINT origin, DIMENSION size, uint32_t style)
    : CONTROL(owner, id, new TabHost(owner && owner->canvas() ? owner->canvas() : nullptr), style, origin, size) {
    auto* host = static_cast<TabHost*>(HANDLE());
    // A child of the host, so Qt deletes it with the host; the QPointer then reads null, and the
    // methods check for that.
    bar_ = new QTabBar(host);
    bar_->setDrawBase(true);
    bar_->move(0, 0);
    host->onResize = [this] { layoutPages(); };
    // currentChanged fires for program and user changes alike; userChanged tells them apart
    // through programChange_.
    QObject::connect(bar_.data(), &QTabBar::currentChanged, signalContext(), [this](int index) { userChanged(index); });
}

TABCONTROL::~TABCONTROL() {
    if (auto* host = dynamic_cast<TabHost*>(HANDLE()))
        host->onResize = nullptr;
}

void TABCONTROL::APPENDTAB(const std::string& name, const std::string& caption, WINDOW* page) {
    if (!bar_)
        return;
    Page entry;
    entry.name = name;
    // A page without a widget still gets an entry, with a null widget, so entries stay aligned
    // with the tab indices.
    if (page && page->HANDLE() && HANDLE()) {
        entry.widget = page->HANDLE();
        // Qt::Widget turns the page's top-level window into a plain child of the host, without a
        // frame; it stays hidden until selected.
        entry.widget->setParent(HANDLE(), Qt::Widget);
        entry.widget->hide();
    }
    // Pushed before addTab, so the entry already exists when the bar selects the first tab.
    pages_.push_back(entry);
    // The first addTab moves currentIndex from -1 to 0 and emits currentChanged; the flag keeps
    // the owner from hearing it.
    programChange_ = true;
    bar_->addTab(platform::toQString(caption));  // the first tab selects itself
    programChange_ = false;
    showSelected();
}

int TABCONTROL::TABCOUNT() const { return static_cast<int>(pages_.size()); }

const TABCONTROL::Page* TABCONTROL::selectedPage() const {
    if (!bar_)
        return nullptr;
    const int index = bar_->currentIndex();
    // currentIndex is -1 with no tabs; the upper check guards against a bar with more tabs than
    // entries.
    if (index < 0 || index >= static_cast<int>(pages_.size()))
        return nullptr;
    return &pages_[static_cast<size_t>(index)];
}

std::string TABCONTROL::SELECTEDTAB() const {
    const Page* page = selectedPage();
    return page ? page->name : std::string();
}

bool TABCONTROL::SELECTTAB(const std::string& name) {
    // The first tab with a matching name wins, here and in GETTABPAGE.
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].name != name)
            continue;
        programChange_ = true;
        bar_->setCurrentIndex(static_cast<int>(i));
        programChange_ = false;
        // Runs even when the tab was already current, so its page is still shown and laid out.
        showSelected();
        return true;
    }
    return false;
}

WINDOW* TABCONTROL::SELECTEDTABPAGE() const {
    const Page* page = selectedPage();
    return page ? page->window() : nullptr;
}

WINDOW* TABCONTROL::GETTABPAGE(const std::string& name) const {
    for (const Page& page : pages_)
        if (page.name == name)
            return page.window();
    return nullptr;
}

void TABCONTROL::OWNERALIGNMENT(int alignment) {
    alignment_ = alignment;
    ALIGNTOOWNER();
}

void TABCONTROL::ALIGNTOOWNER() {
    QWidget* host = HANDLE();
    // Only OA_FILL moves the control; any other alignment leaves its geometry alone.
    if (alignment_ != platform::OA_FILL || !host || !OWNER() || !OWNER()->canvas())
        return;
    host->setGeometry(QRect(QPoint(0, 0), OWNER()->canvas()->size()));
}

platform::RECT TABCONTROL::displayArea() const {
    platform::RECT r;
    if (const QWidget* host = HANDLE()) {
        r.right = host->width();
        r.bottom = host->height();
    }
    ADJUSTRECT(false, r);
    return r;
}

void TABCONTROL::ADJUSTRECT(bool larger, platform::RECT& rect) const {
    // The top inset is the frame plus the bar's preferred height; a 24-pixel bar gives 26.
    const int64_t top = kBorder + (bar_ ? bar_->sizeHint().height() : 0);
    const int64_t sign = larger ? -1 : 1;
    // With larger false, (0,0,300,200) becomes (2,26,298,198); with larger true, that result goes
    // back to (0,0,300,200).
    int64_t left = rect.left + sign * kBorder, right = rect.right - sign * kBorder;
    int64_t upper = rect.top + sign * top, lower = rect.bottom - sign * kBorder;
    // A rectangle too small for the frame gives an empty area, never one
    // whose right or bottom edge lies before its left or top edge.
    right = std::max(right, left);
    lower = std::max(lower, upper);
    // The sums are done in 64 bits and saturated, so edges near the int32 limits do not overflow.
    rect = platform::RECT{clampInt(left), clampInt(upper), clampInt(right), clampInt(lower)};
}

void TABCONTROL::layoutPages() {
    QWidget* host = HANDLE();
    if (!host || !bar_)
        return;
    // The bar uses the same preferred height that ADJUSTRECT takes as the top inset, so the page
    // starts just below the bar.
    bar_->setGeometry(0, 0, host->width(), bar_->sizeHint().height());
    const Page* page = selectedPage();
    if (!page || !page->widget)
        return;
    const platform::RECT r = displayArea();
    page->widget->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TABCONTROL::showSelected() {
    const Page* selected = selectedPage();
    for (const Page& page : pages_)
        if (page.widget && &page != selected)
            page.widget->hide();
    // The selected page is sized before it is shown, so it never appears at its old geometry.
    layoutPages();
    if (selected && selected->widget)
        selected->widget->show();
}

void TABCONTROL::userChanged(int index) {
    // Program changes call showSelected themselves and must not reach the owner.
    if (programChange_)
        return;
    showSelected();
    WINDOW* owner = OWNER();
    if (index < 0 || !owner || owner->isDestroyed())
        return;
    // Only owners derived from TabSelectReceiver are told.
    if (auto* receiver = dynamic_cast<TabSelectReceiver*>(owner)) {
        CONTROLEVENT event{this, NAME(), false};
        receiver->TABSELECT(event);
    }
}

void TABCONTROL::userSelectTab(int index) {
    // Out-of-range indices are ignored; programChange_ stays false, so the change goes through
    // userChanged as a click does.
    if (bar_ && index >= 0 && index < bar_->count())
        bar_->setCurrentIndex(index);
}

intptr_t TABCONTROL::DISPATCH(platform::EVENT& event) {
    if (event.MESSAGE == platform::WM_SIZE) {
        // Aligning first lets layoutPages see the host's new size.
        ALIGNTOOWNER();
        layoutPages();
    }
    return CONTROL::DISPATCH(event);
}

intptr_t TABCTRL_ADJUSTRECT(TABCONTROL* tab, bool larger, platform::RECT* rect) {
    // Returns 0 and leaves the rect as it is without a tab or rect; returns 1 after adjusting it.
    if (!tab || !rect)
        return 0;
    tab->ADJUSTRECT(larger, *rect);
    return 1;
}
