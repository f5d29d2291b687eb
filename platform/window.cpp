#include "platform/window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <cxxabi.h>
#include <optional>

#include "platform/ansi.h"
#include "platform/controlmap.h"
#include "platform/controls.h"
#include "platform/guitimer.h"
#include "platform/screenarea.h"
#include "platform/windowframe.h"

namespace platform {

std::string runtimeClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    const auto colon = name.rfind("::");
    if (colon != std::string::npos)
        name = name.substr(colon + 2);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace platform

namespace {

const char* const kWindowProperty = "pvxWindow";

// The Qt events that reach a window object: close requests, paint and
// resize of the canvas.
void forwardPaint(QWidget* canvas, QPaintEvent* e) {
    platform::PaintScope painting(canvas);
    // (A window whose canvas moved into a scroll area paints there only.)
    if (WINDOW* w = WINDOW::fromHandle(canvas); w && w->canvas() == canvas) {
        const QRect r = e->rect();
        w->EXPOSE(BOUNDINGBOX(r.x(), canvas->height() - (r.y() + r.height()), r.width(), r.height()));
    }
}

void forwardResize(QWidget* canvas, QResizeEvent* e) {
    if (WINDOW* w = WINDOW::fromHandle(canvas); w && w->canvas() == canvas)
        w->RESIZE({e->size().width(), e->size().height()});
}

void forwardMouseUp(QWidget* canvas, QMouseEvent* e) {
    WINDOW* w = WINDOW::fromHandle(canvas);
    if (!w || w->isDestroyed() || w->canvas() != canvas)
        return;
    MOUSEEVENT event;
    const QPoint p = e->position().toPoint();
    event.POSITION = POINT{p.x(), canvas->height() - 1 - p.y()};
    switch (e->button()) {
    case Qt::RightButton: event.BUTTON = MOUSEEVENT::right; break;
    case Qt::MiddleButton: event.BUTTON = MOUSEEVENT::middle; break;
    default: event.BUTTON = MOUSEEVENT::left; break;
    }
    w->MOUSEBUTTONUP(event);
}

}  // namespace

class WindowBridge {
public:
    static void closeRequested(QWidget* widget) {
        if (WINDOW* w = WINDOW::fromHandle(widget))
            w->closeRequested();
    }
};

// The events of a window's Qt window that become messages of the window.
//
// It also finishes a place given before the window system knew the frame:
// until a window is mapped its frame has no width, so an outer size and a
// frame position asked for then would be taken as the client's. The last
// such request is kept and given again, once, as soon as the frame is known.
class WindowEvents : public QObject {
public:
    explicit WindowEvents(QObject* parent) : QObject(parent) {}

    static WindowEvents* of(QWidget* window) {
        if (!window)
            return nullptr;
        for (QObject* child : window->children())
            if (auto* events = dynamic_cast<WindowEvents*>(child))
                return events;
        return nullptr;
    }

    // A request while the frame is not known yet (the window not shown).
    void keepSize(QWidget* window, const QSize& outer) {
        if (!pending())
            margins_ = platform::windowFrameMargins(window);
        pendingSize_ = outer;
    }
    void keepPosition(QWidget* window, const QPoint& frameTopLeft) {
        if (!pending())
            margins_ = platform::windowFrameMargins(window);
        pendingPosition_ = frameTopLeft;
        pendingOrigin_.reset();
    }
    // A place given as the frame's lower-left corner (ORIGIN): the frame's
    // top follows from its height, which is known only with the frame.
    void keepOrigin(QWidget* window, const POINT& origin) {
        if (!pending())
            margins_ = platform::windowFrameMargins(window);
        pendingOrigin_ = origin;
        pendingPosition_.reset();
    }
    void forget() {
        pendingSize_.reset();
        pendingPosition_.reset();
        pendingOrigin_.reset();
    }
    // The caller sets the client's size itself: a kept outer size is void.
    void forgetSize() { pendingSize_.reset(); }
    bool pending() const { return pendingSize_ || pendingPosition_ || pendingOrigin_; }


    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        WINDOW* w = WINDOW::fromHandle(widget);
        if (!w || w->isDestroyed() || w->HANDLE() != widget)
            return false;
        const QEvent::Type t = e->type();
        if (pending() && widget->isVisible() && (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize))
            finishPlace(w, widget);
        switch (e->type()) {
        case QEvent::Resize:
            // Sizes that the window system sets on its own (the user's drag).
            if (e->spontaneous())
                w->systemResized(static_cast<QResizeEvent*>(e)->size());
            break;
        case QEvent::WindowStateChange:
            w->stateChanged(static_cast<QWindowStateChangeEvent*>(e)->oldState());
            break;
        case QEvent::ActivationChange: w->activationChanged(); break;
        case QEvent::Show:
            if (!w->isEmbedded())
                platform::keepWindowOnScreen(widget);
            w->firstShown();
            break;
        default: break;
        }
        return false;
    }

private:
    void finishPlace(WINDOW* w, QWidget* widget) {
        if (!widget->isWindow() || w->isEmbedded()) {
            // Taken into another window's canvas: that window places it.
            forget();
            return;
        }
        if (!poll_) {
            // The window system tells the frame when it has made it, not
            // always with an event of the window: look again for a while.
            // A window manager that never frames the window: the place stands.
            poll_ = new QTimer(this);
            poll_->setInterval(50);
            connect(poll_, &QTimer::timeout, this, [this, widget] {
                WINDOW* self = WINDOW::fromHandle(widget);
                if (!pending() || !self || self->isDestroyed() || !widget->isWindow() || ++polls_ > 400) {
                    poll_->stop();
                    forget();
                    return;
                }
                if (widget->isVisible())
                    finishPlace(self, widget);
            });
            poll_->start();
        }
        if (platform::windowFrameMargins(widget) == margins_)
            return;
        const std::optional<QSize> size = pendingSize_;
        const std::optional<QPoint> position = pendingPosition_;
        const std::optional<POINT> origin = pendingOrigin_;
        forget();
        if (size)
            w->SIZE(DIMENSION{size->width(), size->height()});
        if (origin)
            w->ORIGIN(*origin);
        else if (position)
            w->moveFrameTo(position->x(), position->y());
        platform::keepWindowOnScreen(widget);
    }

    std::optional<QSize> pendingSize_;
    std::optional<QPoint> pendingPosition_;
    std::optional<POINT> pendingOrigin_;
    QMargins margins_;
    QTimer* poll_ = nullptr;
    int polls_ = 0;
};

namespace {

// The close box of a window's widget asks the window (QUERYCLOSE and the
// rest); a widget whose window is gone simply closes.
void closeThroughWindow(QWidget* widget, QCloseEvent* e) {
    if (!WINDOW::fromHandle(widget)) {
        e->accept();
        return;
    }
    e->ignore();
    WindowBridge::closeRequested(widget);
}

class PlainWindowWidget : public QWidget {
public:
    explicit PlainWindowWidget(QWidget* parent) : QWidget(parent, Qt::Window) {}

protected:
    void closeEvent(QCloseEvent* e) override { closeThroughWindow(this, e); }
    void paintEvent(QPaintEvent* e) override { forwardPaint(this, e); }
    void resizeEvent(QResizeEvent* e) override { forwardResize(this, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { forwardMouseUp(this, e); }
};

// The frame of a window whose canvas is an inner widget beside its own
// scroll bars: it only closes; the canvas gets the paints and resizes.
class FrameWidget : public QWidget {
public:
    explicit FrameWidget(QWidget* parent) : QWidget(parent, Qt::Window) {}

protected:
    void closeEvent(QCloseEvent* e) override { closeThroughWindow(this, e); }
};

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override { forwardPaint(this, e); }
    void resizeEvent(QResizeEvent* e) override { forwardResize(this, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { forwardMouseUp(this, e); }
};

class MainWindowWidget : public QMainWindow {
public:
    explicit MainWindowWidget(QWidget* parent) : QMainWindow(parent) { setWindowFlag(Qt::Window); }

protected:
    void closeEvent(QCloseEvent* e) override { closeThroughWindow(this, e); }
};

class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* parent) : QDialog(parent) {}

    void reject() override {
        if (WINDOW::fromHandle(this))
            WindowBridge::closeRequested(this);
        else
            QDialog::reject();
    }

protected:
    void closeEvent(QCloseEvent* e) override { closeThroughWindow(this, e); }
    void paintEvent(QPaintEvent* e) override { forwardPaint(this, e); }
    void resizeEvent(QResizeEvent* e) override { forwardResize(this, e); }
    void mouseReleaseEvent(QMouseEvent* e) override { forwardMouseUp(this, e); }
};

QWidget* ownerWidget(WINDOW* owner) { return owner ? owner->HANDLE() : nullptr; }

// Makes the platform window of a top-level widget. Not with winId(): that
// marks the widget native, and Qt then makes every other child of its parent
// native as well. A dialog owned by the main window would so turn all of the
// main window's controls and group frames into windows of their own, and the
// frames, lying above the controls, would take every click meant for them.
void createPlatformWindow(QWidget* widget) {
    if (widget && widget->isWindow())
        widget->createWinId();
}

}  // namespace

// ---------------------------------------------------------------- WINDOW

WINDOW::WINDOW(WINDOW* owner) : owner_(owner) {}

WINDOW::~WINDOW() {
    if (!destroyed_)
        WINDOW::DESTROY();
    // Owned controls first: they may still hold their widgets.
    owned_.clear();
    for (CONTROL* c : children_)
        c->owner_ = nullptr;
    children_.clear();
    idTimers_.clear();
    timer_.reset();
    sizingTimer_.reset();
    delete window_.data();
}

void WINDOW::attach(QWidget* window, QWidget* canvas) {
    window_ = window;
    canvas_ = canvas ? canvas : window;
    const QVariant self = QVariant::fromValue(reinterpret_cast<quintptr>(this));
    window_->setProperty(kWindowProperty, self);
    if (canvas_ != window_)
        canvas_->setProperty(kWindowProperty, self);
    window_->installEventFilter(new WindowEvents(window_.data()));
    platform::startControlMapIfAsked();
    style_ = platform::WS_CAPTION | platform::WS_SYSMENU;
    applyFlags();
    // The platform window exists from the start, so that its frame is known
    // (as far as the window system tells it before the window is shown).
    createPlatformWindow(window_.data());
}

std::string WINDOW::CLASSNAME() const { return platform::runtimeClassName(typeid(*this)); }

WINDOW* WINDOW::fromHandle(const QWidget* widget) {
    if (!widget)
        return nullptr;
    const QVariant v = widget->property(kWindowProperty);
    return v.isValid() ? reinterpret_cast<WINDOW*>(v.value<quintptr>()) : nullptr;
}

std::string WINDOW::CAPTION() const { return window_ ? platform::fromQString(window_->windowTitle()) : ""; }

void WINDOW::CAPTION(const std::string& caption) {
    if (window_)
        window_->setWindowTitle(platform::toQString(caption));
}

namespace {
// The owner's canvas in screen coordinates: top-left corner and height.
void ownerCanvasFrame(WINDOW* owner, int& left, int& top, int& height) {
    if (owner && owner->canvas()) {
        const QPoint p = owner->canvas()->mapToGlobal(QPoint(0, 0));
        left = p.x();
        top = p.y();
        height = owner->canvas()->height();
    } else {
        left = 0;
        top = 0;
        height = platform::screenInfo().primaryHeight;
    }
}
}  // namespace

POINT WINDOW::ORIGIN() const {
    if (!window_)
        return {};
    if (isEmbedded()) {
        const QRect g = window_->geometry();
        return {g.x(), window_->parentWidget()->height() - (g.y() + g.height())};
    }
    int left, top, height;
    ownerCanvasFrame(owner_, left, top, height);
    const QRect f = platform::windowFrameRect(window_.data());
    return {f.x() - left, height - ((f.y() - top) + f.height())};
}

void WINDOW::ORIGIN(POINT origin) {
    if (!window_)
        return;
    if (isEmbedded()) {
        window_->move(origin.X, window_->parentWidget()->height() - origin.Y - window_->height());
        return;
    }

    int left, top, height;
    ownerCanvasFrame(owner_, left, top, height);
    const QRect f = platform::windowFrameRect(window_.data());
    moveFrameTo(left + origin.X, top + height - origin.Y - f.height());
    if (WindowEvents* events = WindowEvents::of(window_.data()); events && events->pending())
        events->keepOrigin(window_.data(), origin);
}

void WINDOW::resizeClient(int width, int height) {
    if (!window_)
        return;
    if (WindowEvents* events = WindowEvents::of(window_.data()))
        events->forgetSize();
    requestedSize_ = QSize(std::max(0, width), std::max(0, height));
    if (window_->size() != requestedSize_)
        window_->resize(requestedSize_);
}

void WINDOW::moveFrameTo(int x, int y) {
    if (isEmbedded()) {
        window_->move(window_->parentWidget()->mapFromGlobal(QPoint(x, y)));
        return;
    }
    if (WindowEvents* events = WindowEvents::of(window_.data())) {
        // A window shown a moment ago may not be framed yet: its place is
        // given again once the frame is there, or the title bar would lie
        // above the point asked for (off the screen at its top edge).
        if (!window_->isVisible() || events->pending() || platform::windowFrameAwaited(window_.data()))
            events->keepPosition(window_.data(), QPoint(x, y));
    }
    // Qt places a window by its frame or by its client area, depending on
    // the window system and on whether the window was shown: correct it.
    window_->move(x, y);
    const QPoint actual = platform::windowFrameRect(window_.data()).topLeft();
    if (actual != QPoint(x, y))
        window_->move(window_->pos() + (QPoint(x, y) - actual));
}

DIMENSION WINDOW::SIZE() const {
    if (!window_)
        return {};
    const QRect f = platform::windowFrameRect(window_.data());
    return {f.width(), f.height()};
}

void WINDOW::SIZE(DIMENSION size) {
    if (!window_)
        return;

    if (isEmbedded()) {
        // Measured from the owner canvas's bottom, the window keeps its place.
        const POINT origin = ORIGIN();
        window_->resize(std::max(0, size.WIDTH), std::max(0, size.HEIGHT));
        ORIGIN(origin);
        return;
    }
    if (WindowEvents* events = WindowEvents::of(window_.data())) {
        // (A window that keeps its size needs nothing: its client stays.)
        const QSize outer(size.WIDTH, size.HEIGHT);
        if ((!window_->isVisible() || events->pending()) && outer != platform::windowFrameRect(window_.data()).size())
            events->keepSize(window_.data(), outer);
    }
    const QRect f = platform::windowFrameRect(window_.data());
    const QRect g = window_->geometry();
    requestedSize_ = QSize(std::max(0, size.WIDTH - (f.width() - g.width())),
                           std::max(0, size.HEIGHT - (f.height() - g.height())));
    window_->resize(requestedSize_);
}

BOUNDINGBOX WINDOW::CANVASAREA() const {
    if (!canvas_)
        return {};
    return BOUNDINGBOX(0, 0, canvas_->width(), canvas_->height());
}

BOUNDINGBOX WINDOW::WINDOWAREA() const { return BOUNDINGBOX(ORIGIN(), SIZE()); }

POINT WINDOW::screenPosition() const {
    if (!window_)
        return {};
    if (isEmbedded()) {
        const QPoint p = window_->mapToGlobal(QPoint(0, 0));
        return {p.x(), p.y()};
    }
    const QRect f = platform::windowFrameRect(window_.data());
    return {f.x(), f.y()};
}

void WINDOW::SETWINDOWPOS(int x, int y, int width, int height, unsigned flags) {
    if (!window_)
        return;
    if (flags & platform::SWP_HIDEWINDOW)
        window_->hide();
    if (!(flags & platform::SWP_NOSIZE))
        SIZE({width, height});
    if ((flags & platform::SWP_SHOWWINDOW) && !(flags & platform::SWP_HIDEWINDOW)) {
        window_->setAttribute(Qt::WA_ShowWithoutActivating, (flags & platform::SWP_NOACTIVATE) != 0);
        window_->show();
    }
    // Moved after showing: a window system may place a window as it maps it.
    if (!(flags & platform::SWP_NOMOVE))
        moveFrameTo(x, y);
    if (flags & platform::SWP_HIDEWINDOW)
        return;
    if (!(flags & platform::SWP_NOZORDER))
        window_->raise();
}

void WINDOW::SHOW(int showState) {
    if (!window_)
        return;
    using namespace platform;
    switch (showState) {
    case SW_HIDE: window_->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: window_->showMinimized(); break;
    case SW_SHOWMAXIMIZED: window_->showMaximized(); break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        window_->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window_->show();
        break;
    case SW_SHOW: window_->show(); break;
    default: window_->showNormal(); break;
    }
}

void WINDOW::HIDE() {
    if (window_)
        window_->hide();
}

bool WINDOW::ISVISIBLE() const { return window_ && window_->isVisible(); }
bool WINDOW::ISICONIC() const { return window_ && window_->isMinimized(); }
bool WINDOW::ISZOOMED() const { return window_ && window_->isMaximized(); }

void WINDOW::REPAINT() {
    if (canvas_)
        canvas_->update();
}

void WINDOW::ENABLE() {
    if (window_)
        window_->setEnabled(true);
}

void WINDOW::DISABLE() {
    if (window_)
        window_->setEnabled(false);
}

bool WINDOW::ISENABLED() const { return window_ && window_->isEnabled(); }

void WINDOW::SETFOCUS() {
    if (!window_)
        return;
    window_->activateWindow();
    if (!isEmbedded()) {
        window_->setFocus();
        return;
    }
    // A child window hands the focus on to its control that had it last, or
    // to its first control that takes the focus; it keeps a focus it has.
    const QWidget* current = QApplication::focusWidget();
    if (current && window_->isAncestorOf(current))
        return;
    if (QWidget* last = window_->focusWidget(); last && last != window_.data()) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (CONTROL* c : children_) {
        QWidget* w = c->HANDLE();
        if (w && !w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    window_->setFocus(Qt::OtherFocusReason);
}

void WINDOW::SETSTYLE(uint32_t style, bool on) {
    if (on)
        style_ |= style;
    else
        style_ &= ~style;
    applyFlags();
}

bool WINDOW::isEmbedded() const { return embedded_ && window_; }

bool WINDOW::canEmbed() const {
    return dynamic_cast<const DATAWINDOW*>(this) && dynamic_cast<const TOPAPPWINDOW*>(owner_) &&
           !owner_->isDestroyed() && owner_->canvas();
}

void WINDOW::embed(bool on) {
    const bool shown = !window_->isHidden();
    QWidget* focus = window_->focusWidget();
    embedded_ = on;
    if (on) {
        // No platform window of its own: it goes with the frame.
        window_->setAttribute(Qt::WA_NativeWindow, false);
        window_->setParent(owner_->canvas(), Qt::Widget);
    } else {
        window_->setParent(ownerWidget(owner_), Qt::Window);
        applyStayAbove();
    }
    // The control that had the focus keeps it for the window's next turn.
    if (focus && focus != window_.data() && window_->isAncestorOf(focus))
        focus->setFocus(Qt::OtherFocusReason);
    if (shown)
        window_->show();
}

void WINDOW::STAYABOVE(const WINDOW* frame) {
    stayAbove_ = frame && frame->HANDLE() ? frame->HANDLE()->window() : nullptr;
    applyStayAbove();
}

void WINDOW::applyStayAbove() {
    if (!window_ || isEmbedded() || !window_->isWindow())
        return;
    createPlatformWindow(window_.data());
    QWindow* own = window_->windowHandle();
    if (!own)
        return;
    QWindow* above = nullptr;
    if (stayAbove_ && stayAbove_ != window_) {
        createPlatformWindow(stayAbove_.data());
        above = stayAbove_->windowHandle();
    }
    if (own->transientParent() != above)
        own->setTransientParent(above);
}

void WINDOW::applyFlags() {
    if (!window_)
        return;
    using namespace platform;
    const bool child = (style_ & WS_CHILD) && canEmbed();
    if (child != isEmbedded())
        embed(child);
    if (child)
        return;  // no frame: the caption's buttons have nowhere to go
    const bool visible = window_->isVisible();
    Qt::WindowFlags f = window_->windowFlags();
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    f.setFlag(Qt::WindowSystemMenuHint, (style_ & WS_SYSMENU) != 0);
    f.setFlag(Qt::WindowCloseButtonHint, (style_ & WS_SYSMENU) != 0);
    f.setFlag(Qt::WindowMinimizeButtonHint, (style_ & WS_MINIMIZEBOX) != 0);
    f.setFlag(Qt::WindowMaximizeButtonHint, (style_ & WS_MAXIMIZEBOX) != 0);
    if (f == window_->windowFlags())
        return;
    QWindow* platformWindow = window_->windowHandle();
    if (platformWindow && (f & Qt::WindowType_Mask) == (window_->windowFlags() & Qt::WindowType_Mask)) {
        // Only the caption's buttons change: the window system is told in
        // place. setWindowFlags would make the platform window anew, which
        // unmaps the window, lets it flicker and lets the window manager
        // place it again.
        window_->overrideWindowFlags(f);
        platformWindow->setFlags(f);
        platform::publishWindowFunctions(window_.data());
        return;
    }
    window_->setWindowFlags(f);
    createPlatformWindow(window_.data());  // the platform window again, so its frame stays known
    applyStayAbove();                      // a new platform window knows no frame to stay above
    platform::publishWindowFunctions(window_.data());
    if (visible)
        window_->show();  // changing the flags hides a window
}

void WINDOW::SETFONT(const FONT& font) {
    font_ = font;
    if (window_)
        window_->setFont(font.toQFont());
}

void WINDOW::BACKGROUND(const BRUSH& brush) {
    background_ = brush;
    if (!canvas_)
        return;
    if (brush.ISHOLLOW()) {
        canvas_->setAutoFillBackground(false);
        return;
    }
    QPalette pal = canvas_->palette();
    pal.setColor(QPalette::Window, brush.color().toQColor());
    canvas_->setPalette(pal);
    canvas_->setAutoFillBackground(true);
}

void WINDOW::SETICON(const ICON& icon) {
    icon_ = icon;
    if (window_)
        window_->setWindowIcon(QIcon(icon.pixmap()));
}

void WINDOW::SETICONSM(const ICON& icon) {
    // One icon serves the caption and the task bar here.
    SETICON(icon);
}

DIMENSION WINDOW::SIZETEXT(const std::string& text) const { return platform::measureText(font_, text); }

CONTROL* WINDOW::controlByName(const std::string& name) const {
    for (CONTROL* c : children_)
        if (c->NAME() == name)
            return c;
    return nullptr;
}

CONTROL* WINDOW::controlById(int id) const {
    for (CONTROL* c : children_)
        if (c->CONTROLID() == id)
            return c;
    return nullptr;
}

void WINDOW::destroyControl(CONTROL* control) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [control](const auto& p) { return p.get() == control; });
    if (it != owned_.end())
        owned_.erase(it);  // the control's destructor unregisters it
}

void WINDOW::registerChild(CONTROL* c) { children_.push_back(c); }

void WINDOW::unregisterChild(CONTROL* c) { children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end()); }

QButtonGroup* WINDOW::radioGroupFor(uint32_t style) {
    if ((style & platform::WS_GROUP) || !currentRadioGroup_) {
        currentRadioGroup_ = new QButtonGroup(canvas_.data());
        currentRadioGroup_->setExclusive(true);
    }
    return currentRadioGroup_.data();
}

void WINDOW::noteGroupStyle(uint32_t style) {
    if (style & platform::WS_GROUP)
        currentRadioGroup_ = nullptr;
}

void WINDOW::DESTROY() {
    if (destroyed_)
        return;
    destroyed_ = true;
    if (timer_)
        timer_->stop();
    for (auto& t : idTimers_)
        t.second->stop();
    if (sizingTimer_)
        sizingTimer_->stop();
    if (window_) {
        // Detach first, so that no event reaches the object any more. The
        // widget may be inside one of its own handlers: it goes later.
        window_->setProperty(kWindowProperty, QVariant());
        if (canvas_)
            canvas_->setProperty(kWindowProperty, QVariant());
        for (CONTROL* c : children_)
            c->detach();
        window_->hide();
        window_->deleteLater();
    }
}

void WINDOW::closeRequested() {
    if (destroyed_)
        return;
    if (!QUERYCLOSE())
        return;
    CLOSE();
    finishClose();
}

void WINDOW::ENDWINDOW() { closeRequested(); }

void WINDOW::REGISTERTIMER(int seconds, bool oneTime) {
    if (seconds <= 0) {
        if (timer_)
            timer_->stop();
        return;
    }
    if (destroyed_)
        return;
    if (!timer_)
        timer_ = platform::makeTimer();
    timer_->start(seconds * 1000, oneTime, [this] { TIMER(); });
}

void WINDOW::SETTIMERID(int id, int milliseconds) {
    auto it = idTimers_.find(id);
    if (milliseconds <= 0) {
        if (it != idTimers_.end())
            it->second->stop();
        return;
    }
    if (destroyed_)
        return;
    if (it == idTimers_.end())
        it = idTimers_.emplace(id, platform::makeTimer()).first;
    it->second->start(milliseconds, false, [this, id] {
        platform::EVENT event{platform::WM_TIMER, static_cast<uintptr_t>(id), 0};
        DISPATCH(event);
    });
}

intptr_t WINDOW::DISPATCH(platform::EVENT& event) {
    if (event.MESSAGE == platform::WM_TIMER)
        TIMERTICK(static_cast<int>(event.WPARAM));
    return 0;
}

void WINDOW::sizeByUser(DIMENSION size) {
    if (!window_ || destroyed_)
        return;
    sizingStep();
    SIZE(size);
}

void WINDOW::sizingStep() {
    platform::EVENT sizing{platform::WM_SIZING, 0, 0};
    DISPATCH(sizing);
    if (destroyed_)
        return;
    if (!sizingTimer_)
        sizingTimer_ = platform::makeTimer();
    sizingTimer_->start(platform::kSizingSettleMs, true, [this] {
        if (destroyed_)
            return;
        platform::EVENT end{platform::WM_EXITSIZEMOVE, 0, 0};
        DISPATCH(end);
    });
}

void WINDOW::systemResized(const QSize& size) {
    if (!window_->isVisible())
        return;
    if (passResize_) {
        passResize_ = false;
        return;
    }
    if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    if (size == requestedSize_) {
        requestedSize_ = QSize();
        return;
    }
    sizingStep();
}

void WINDOW::stateChanged(Qt::WindowStates oldState) {
    // The resize that goes with a new state is no border drag.
    passResize_ = true;
    const Qt::WindowStates now = window_->windowState();
    uintptr_t command = 0;
    if (now & Qt::WindowMaximized)
        command = platform::SC_MAXIMIZE;
    else if (!(now & Qt::WindowMinimized) && (oldState & (Qt::WindowMaximized | Qt::WindowMinimized)))
        command = platform::SC_RESTORE;
    if (command != 0) {
        platform::EVENT event{platform::WM_SYSCOMMAND, command, 0};
        DISPATCH(event);
    }
}

void WINDOW::activationChanged() {
    const bool active = window_->isActiveWindow();
    platform::EVENT event{platform::WM_NCACTIVATE, active ? 1u : 0u, 0};
    DISPATCH(event);
    if (destroyed_)
        return;
    if (active)
        ACTIVATE();
    else
        DEACTIVATE();
}

void WINDOW::firstShown() {
    if (postInitDone_)
        return;
    postInitDone_ = true;
    POSTINIT();
}

void WINDOW::bindCommand(const std::string& name, std::function<void()> command) { commands_[name] = std::move(command); }

bool WINDOW::hasCommand(const std::string& name) const { return commands_.count(name) != 0; }

bool WINDOW::runCommand(const std::string& name) {
    auto it = commands_.find(name);
    if (it == commands_.end())
        return false;
    auto command = it->second;  // the command may rebind or end the window
    command();
    return true;
}

void WINDOW::controlClicked(CONTROL* c, bool isPushButton) {
    if (destroyed_)
        return;
    if (isPushButton && runCommand(c->NAME()))
        return;
    CONTROLEVENT ev{c, c->NAME(), false};
    BUTTONCLICK(ev);
}

// ---------------------------------------------------------------- scroll bars

int WINDOWSCROLLBAR::THUMBPOSITION() const { return bar_ ? bar_->value() : 0; }

void WINDOWSCROLLBAR::THUMBPOSITION(int position) {
    if (bar_)
        bar_->setValue(position);  // setValue triggers no action: no scroll event
}

void WINDOWSCROLLBAR::SHOW() {
    if (bar_)
        bar_->show();
}

bool WINDOWSCROLLBAR::ISVISIBLE() const { return bar_ && !bar_->isHidden(); }

void WINDOWSCROLLBAR::userScroll(int position) {
    if (bar_)
        bar_->setSliderPosition(position);  // with tracking: the SliderMove action
}

void WINDOW::attachScrollBars(QScrollBar* horizontal, QScrollBar* vertical) {
    horzBar_ = std::make_unique<WINDOWSCROLLBAR>(horizontal, true);
    vertBar_ = std::make_unique<WINDOWSCROLLBAR>(vertical, false);
    for (QScrollBar* bar : {horizontal, vertical}) {
        bar->setRange(0, 100);
        bar->setPageStep(10);
        bar->setTracking(true);
        bar->hide();
        const bool isHorizontal = bar == horizontal;
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, isHorizontal](int action) {
            if (destroyed_)
                return;
            SCROLLEVENT event;
            event.ISWINDOWSCROLL = true;
            event.POSITION = bar->sliderPosition();
            event.TYPE = action;
            if (isHorizontal)
                HORIZONTALSCROLL(event);
            else
                VERTICALSCROLL(event);
        });
    }
}

WINDOWSCROLLBAR* WINDOW::ENABLEHORIZONTALSCROLL(bool on) {
    if (!horzBar_ || !horzBar_->widget())
        return nullptr;
    horzBar_->widget()->setVisible(on);
    return on ? horzBar_.get() : nullptr;
}

WINDOWSCROLLBAR* WINDOW::ENABLEVERTICALSCROLL(bool on) {
    if (!vertBar_ || !vertBar_->widget())
        return nullptr;
    vertBar_->widget()->setVisible(on);
    return on ? vertBar_.get() : nullptr;
}

// ---------------------------------------------------------------- window kinds

CHILDAPPWINDOW::CHILDAPPWINDOW(WINDOW* owner, bool managed, bool scrollBars) : WINDOW(owner) {
    if (!scrollBars) {
        attach(new PlainWindowWidget(ownerWidget(owner)), nullptr);
    } else {
        auto* frame = new FrameWidget(ownerWidget(owner));
        auto* canvas = new CanvasWidget(frame);
        auto* horizontal = new QScrollBar(Qt::Horizontal, frame);
        auto* vertical = new QScrollBar(Qt::Vertical, frame);
        auto* layout = new QGridLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(canvas, 0, 0);
        layout->addWidget(vertical, 0, 1);
        layout->addWidget(horizontal, 1, 0);
        canvas->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        attach(frame, canvas);
        attachScrollBars(horizontal, vertical);
    }
    SETSTYLE(platform::WS_MINIMIZEBOX | platform::WS_MAXIMIZEBOX | platform::WS_THICKFRAME, true);
}

TOPAPPWINDOW::TOPAPPWINDOW(WINDOW* owner) : WINDOW(owner) {
    auto* main = new MainWindowWidget(ownerWidget(owner));
    auto* canvas = new CanvasWidget(main);
    main->setCentralWidget(canvas);
    attach(main, canvas);
    SETSTYLE(platform::WS_MINIMIZEBOX | platform::WS_MAXIMIZEBOX | platform::WS_THICKFRAME, true);
}

DATAWINDOW::DATAWINDOW(WINDOW* owner) : WINDOW(owner) {
    attach(new PlainWindowWidget(ownerWidget(owner)), nullptr);
    SETSTYLE(platform::WS_MINIMIZEBOX | platform::WS_MAXIMIZEBOX | platform::WS_THICKFRAME, true);
}

DIALOGWINDOW::DIALOGWINDOW(WINDOW* owner, bool modal) : WINDOW(owner), modal_(modal) {
    auto* dlg = new DialogWidget(ownerWidget(owner));
    dlg->setModal(modal);
    attach(dlg, nullptr);
}

void WINDOW::scrollCanvasWhenCut() {
    QWidget* top = window_.data();
    if (!top || canvas_ != window_ || !top->isWindow() || top->layout())
        return;
    QScreen* screen = top->screen();
    if (owner_ && owner_->HANDLE())
        screen = owner_->HANDLE()->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // The window frame's own edges and title, as the shell's frame has
    // them (a window not yet shown has no frame to measure).
    QSize edges(8, 30);
    if (owner_ && owner_->HANDLE() && owner_->HANDLE()->window()->isVisible()) {
        const QWidget* shell = owner_->HANDLE()->window();
        edges = platform::windowFrameRect(shell).size() - shell->size();
    }
    const QSize room = free.size() - edges;
    if (top->width() <= room.width() && top->height() <= room.height())
        return;

    // The canvas keeps the window's size and everything on it.
    auto* canvas = new CanvasWidget(nullptr);
    canvas->setProperty(kWindowProperty, top->property(kWindowProperty));
    const QRect used = top->childrenRect();
    canvas->setFixedSize(top->size().expandedTo(QSize(used.right() + 1, used.bottom() + 1)));
    canvas->setPalette(top->palette());
    canvas->setFont(top->font());
    const QList<QWidget*> children = top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        const bool shown = !child->isHidden();
        child->setParent(canvas);  // keeps its place; a new parent hides it
        child->setVisible(shown);
    }
    auto* area = new QScrollArea(top);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(canvas);
    auto* layout = new QVBoxLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    canvas_ = canvas;

    // The frame takes what the screen has, with room for a scroll bar on
    // the side that still scrolls.
    const int bar = top->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize size = canvas->size();
    if (size.height() > room.height())
        size.rwidth() += bar;
    if (size.width() > room.width())
        size.rheight() += bar;
    size = size.boundedTo(room);
    requestedSize_ = size;
    top->resize(size);
    // ... and lies on the screen.
    QPoint at = top->pos();
    at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - size.width() - edges.width())));
    at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height() - edges.height())));
    top->move(at);
}

void DIALOGWINDOW::SHOW(int showState) {
    auto* dlg = qobject_cast<QDialog*>(HANDLE());
    if (!dlg)
        return;
    if (!modal_ || running_) {
        WINDOW::SHOW(showState);
        return;
    }
    running_ = true;
    dlg->exec();
    running_ = false;
    DESTROY();
}

void DIALOGWINDOW::ENDDIALOG(int result) {
    result_ = result;
    if (running_) {
        if (auto* dlg = qobject_cast<QDialog*>(HANDLE()))
            dlg->done(result);  // SHOW destroys the window when exec returns
        return;
    }
    DESTROY();
}

void DIALOGWINDOW::finishClose() {
    if (modal_)
        ENDDIALOG(0);
    else
        DESTROY();
}
