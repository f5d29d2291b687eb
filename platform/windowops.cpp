/*
 * Null-tolerant helpers over QWidget that the window layer calls instead of Qt directly: state
 * queries, y-upward child boxes, repaints, screen mapping and a style metric. It also defines
 * three lifetime helpers. GuardedHandle keeps a QPointer behind a heap guard, MouseHook filters
 * one event type of a widget, and ControlBackgrounds fills the background of each control placed
 * on a host. Hooks and filters are QObject children of the widget they watch, so Qt deletes them
 * along with it.
 */
#include "platform/windowops.h"

#include <QApplication>
#include <QChildEvent>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include "platform/controls.h"
#include "platform/message.h"

namespace platform {

// Only direct children that are not windows; a dialog or top-level widget parented here is left
// out.
std::vector<QWidget*> childWindows(const QWidget* parent) {
    std::vector<QWidget*> out;
    if (!parent)
        return out;
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && !widget->isWindow())
            out.push_back(widget);
    }
    return out;
}

QWidget* parentWindow(const QWidget* window) { return window ? window->parentWidget() : nullptr; }

// A null widget counts as hidden and not visible, so callers need no null test.
bool isWindowHidden(const QWidget* window) { return !window || window->isHidden(); }

bool isWindowVisible(const QWidget* window) { return window && window->isVisible(); }

// WA_Disabled is set only when the widget itself was disabled, not when it is disabled through a
// parent.
bool isWindowDisabledItself(const QWidget* window) { return window && window->testAttribute(Qt::WA_Disabled); }

bool hasKeyboardFocus(const QWidget* window) { return window && QApplication::focusWidget() == window; }

// Turns Qt's top-down geometry into a y-upward box in the parent; parent height 300, child y 40
// and height 20 gives box y 240.
bool childBox(const QWidget* child, BOUNDINGBOX& box) {
    if (!child || !child->parentWidget())
        return false;
    const QRect g = child->geometry();
    const int parentHeight = child->parentWidget()->height();
    box = BOUNDINGBOX(g.x(), parentHeight - (g.y() + g.height()), g.width(), g.height());
    return true;
}

DIMENSION windowSize(const QWidget* window) {
    if (!window)
        return {};
    return DIMENSION{window->width(), window->height()};
}

// A hidden window is not painted at all.
void updateWindow(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    // At once only outside every paint: a window painted again from inside
    // a paint (its own, a child's, or another window's that asked for it)
    // re-enters Qt's painting. From inside, the paint follows right after.
    if (PaintScope::anyPainting())
        window->update();
    else
        window->repaint();
}

void setOpaquePaint(QWidget* window) {
    if (window)
        window->setAttribute(Qt::WA_OpaquePaintEvent);
}

// The point goes to Qt as it is, in top-left, y-downward coordinates; a null window answers it
// unchanged.
POINT clientToScreen(const QWidget* window, POINT p) {
    if (!window)
        return p;
    const QPoint q = window->mapToGlobal(QPoint(p.X, p.Y));
    return POINT{q.x(), q.y()};
}

POINT screenToClient(const QWidget* window, POINT p) {
    if (!window)
        return p;
    const QPoint q = window->mapFromGlobal(QPoint(p.X, p.Y));
    return POINT{q.x(), q.y()};
}

QWidget* windowUnderCursor() { return QApplication::widgetAt(QCursor::pos()); }

// The check box square plus its gap to the label; 13 and 4 stand in when there is no style.
int checkBoxIndicatorRoom() {
    const QStyle* style = QApplication::style();
    const int square = style ? style->pixelMetric(QStyle::PM_IndicatorWidth) : 13;
    const int gap = style ? style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) : 4;
    return square + gap;
}

// ---------------------------------------------------------------- guarded handle

struct GuardedHandle::Guard {
    QPointer<QWidget> window;
};

GuardedHandle::GuardedHandle(QWidget* window) : guard_(std::make_unique<Guard>(Guard{window})) {}
GuardedHandle::~GuardedHandle() = default;
GuardedHandle::GuardedHandle(GuardedHandle&&) noexcept = default;
GuardedHandle& GuardedHandle::operator=(GuardedHandle&&) noexcept = default;
// Null once the widget is deleted, and for a moved-from handle whose guard is empty.
QWidget* GuardedHandle::get() const { return guard_ ? guard_->window.data() : nullptr; }

// ---------------------------------------------------------------- mouse hooks

namespace {

// A child of the watched widget, so it dies with it; it never consumes the event.
class MouseHook : public QObject {
public:
    MouseHook(QWidget* window, QEvent::Type type, std::function<void(QWidget*, QEvent*)> handler)
        : QObject(window), type_(type), handler_(std::move(handler)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == type_ && handler_)
            handler_(static_cast<QWidget*>(watched), e);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QWidget*, QEvent*)> handler_;
};

}  // namespace

void onMouseEnter(QWidget* window, std::function<void()> handler) {
    if (!window || !handler)
        return;
    // Nothing is returned to remove the hook; it lasts as long as the widget.
    new MouseHook(window, QEvent::Enter, [handler = std::move(handler)](QWidget*, QEvent*) { handler(); });
}

void onMouseMove(QWidget* window, std::function<void(POINT)> handler) {
    if (!window || !handler)
        return;
    // Without mouse tracking Qt sends move events only while a button is held.
    window->setMouseTracking(true);
    new MouseHook(window, QEvent::MouseMove, [handler = std::move(handler)](QWidget* w, QEvent* e) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        // Flips to canvas coordinates; at height 200, Qt row 0 becomes 199.
        handler(POINT{p.x(), w->height() - 1 - p.y()});
    });
}

// ---------------------------------------------------------------- control backgrounds

class ControlBackgrounds::Filter : public QObject {
public:
    Filter(QWidget* host, std::function<BRUSH(const CONTROL&)> brushFor)
        : QObject(host), host_(host), brushFor_(std::move(brushFor)) {
        host_->installEventFilter(this);
        for (QObject* child : host_->children())
            watch(child);
    }
    // The filter stays installed but from then on lets every event pass untouched.
    void release() { brushFor_ = nullptr; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == host_) {
            // Controls added later are watched as they arrive.
            if (event->type() == QEvent::ChildAdded)
                watch(static_cast<QChildEvent*>(event)->child());
            return false;
        }
        if (event->type() != QEvent::Paint || !brushFor_)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        CONTROL* control = CONTROL::fromHandle(widget);
        // Only a widget that is a control and still lies directly in the host gets filled.
        if (!control || widget->parentWidget() != host_)
            return false;
        const BRUSH brush = brushFor_(*control);
        // A hollow brush leaves the control to paint its own background.
        if (brush.ISHOLLOW())
            return false;
        QPainter painter(widget);
        painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), brush.color().toQColor());
        // Returning false lets the control's own paint run after the fill, so it draws over the
        // brush.
        return false;
    }

private:
    void watch(QObject* child) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow())
            widget->installEventFilter(this);
    }

    QWidget* host_;
    std::function<BRUSH(const CONTROL&)> brushFor_;
};

struct ControlBackgrounds::Guard {
    QPointer<Filter> filter;
};

// The QPointer in the guard turns null if the host, and with it the filter, goes first, so release
// then does nothing.
ControlBackgrounds::ControlBackgrounds(QWidget* host, std::function<BRUSH(const CONTROL&)> brushFor)
    : filter_(std::make_unique<Guard>()) {
    // The filter is a child of the host, so it goes with the host.
    if (host)
        filter_->filter = new Filter(host, std::move(brushFor));
}

// Releasing rather than deleting keeps the filter with the host but ensures brushFor_ is never
// called after this object is gone.
ControlBackgrounds::~ControlBackgrounds() { release(); }

void ControlBackgrounds::release() {
    if (filter_ && filter_->filter)
        filter_->filter->release();
}

}  // namespace platform
