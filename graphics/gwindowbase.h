// What the library's screen windows share: the private messages, the
// interface of objects that take part in the repaint protocol, and the
// repaint protocol itself.
//
// A window of the library never answers an expose by running its drawing
// code. Its surface _OGRAPHICS draws every primitive twice, on the window's
// screen and into the refresh bitmap of the same size; an expose copies the
// exposed area back from the refresh bitmap. Only the first expose, an
// expose after the size changed, a missing refresh bitmap or an explicit
// request runs PAINTNEW, which calls the window's drawing hook PAINT. While
// the user drags the window border nothing is repainted; one full repaint
// follows when the drag ends.
//
// Controls are widgets of their own over the window's canvas; the screen
// holds only what the surface painted, so a control that draws without
// filling its background shows the painted picture under it.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/graphics.h"
#include "platform/controls.h"
#include "platform/devices.h"
#include "platform/message.h"
#include "platform/window.h"
#include "platform/windowops.h"

// ---------------------------------------------------------------- messages

// The private messages of the library. They are sent, never posted, so the
// receiver has finished when the sender goes on.
// GMSG_PAINTNEW: to a child that offers PAINTNEW; it repaints itself over
// its owner's current background.
constexpr platform::EVENT GMSG_PAINTNEW{platform::WM_USER, 144, 0};
// GMSG_REDRAWCONTROL: to a check box's or radio button's owner as its check
// state is set; LPARAM is the control's handle.
constexpr platform::EVENT GMSG_REDRAWCONTROL{platform::WM_USER, 225, 0};
// GMSG_SPLITMOVED: from a split bar to its split window after the mouse
// button was released on it; recognised only by both parameters being 99.
constexpr platform::EVENT GMSG_SPLITMOVED{platform::WM_LBUTTONUP, 99, 99};

bool isPaintNewMessage(const platform::EVENT& event);
bool isRedrawControlMessage(const platform::EVENT& event);
bool isSplitMovedMessage(const platform::EVENT& event);

// ---------------------------------------------------------------- protocol

// A window or control that offers PAINTNEW takes part in the library's
// repaint protocol; the window bases ask their children for it.
class PaintNewOffer {
public:
    virtual ~PaintNewOffer() = default;
    virtual void PAINTNEW() = 0;
};

// A window or device of the library that carries a drawing surface: its
// _NDEVICETYP (0 for a screen window) and its _OGRAPHICS. The library's own
// controls ask their owner for it.
class GraphicsOwner {
public:
    virtual ~GraphicsOwner() = default;
    virtual int32_t deviceType() const = 0;
    virtual GRAPHICS* surface() const = 0;
};

// True when the control's rectangle (ORIGIN and SIZE, canvas coordinates)
// and the area intersect; rectangles that only touch along an edge do not.
bool CONTROLSHARESAREA(const POINT& origin, const DIMENSION& size, const BOUNDINGBOX& area);
template <class Control>
bool CONTROLSHARESAREA(const Control& control, const BOUNDINGBOX& area) {
    return CONTROLSHARESAREA(control.ORIGIN(), control.SIZE(), area);
}

// One child window of a control host, with its window object.
struct ChildWindow {
    QWidget* widget = nullptr;
    CONTROL* control = nullptr;  // the child is a control ...
    WINDOW* window = nullptr;    // ... or a window
    PaintNewOffer* paintNew() const;
    bool visible() const { return widget && !platform::isWindowHidden(widget); }
    bool sharesArea(const BOUNDINGBOX& area) const;
};

// The child windows of a host widget in Z order, up to (not including) the
// first child that has no window object: the walk of the protocol ends there.
// Separate windows owned by the host are no children.
std::vector<ChildWindow> childWindowsOf(QWidget* host);

// Redraws a child and, first, each of its own child widgets.
void redrawWithChildren(QWidget* widget, uint32_t flags);

// The flags of the protocol's redraws.
constexpr uint32_t kRedrawAll = platform::RDW_INVALIDATE | platform::RDW_ERASE | platform::RDW_FRAME;

// Sets up the operations that the library adds to the platform's check
// boxes, radio buttons and text controls (gcontrolext.cpp). Idempotent.
void installControlExtensions();

// What every screen window base of the library has: its surface on the
// window's canvas, the sizing flag, timer 1 and the drawing hook.
template <class Base>
class GWindowBase : public Base, public PaintNewOffer, public GraphicsOwner {
public:
    using LONG = int32_t;
    using DWORD = uint32_t;

    // The window's drawing surface, whose device is the window itself;
    // subclasses draw through it. Null after DESTROY.
    std::unique_ptr<GRAPHICS> _OGRAPHICS;
    // The device kind that the surface reads: 0, a screen window.
    LONG _NDEVICETYP = 0;

    ~GWindowBase() override {
        // The surface goes before the device and the platform window.
        if (_OGRAPHICS) {
            _OGRAPHICS->DESTROY();
            _OGRAPHICS.reset();
        }
        if (device_)
            device_->onExpose = nullptr;
    }

    // The drawing hook, called only by PAINTNEW; it draws the whole content
    // through _OGRAPHICS. A window that can be printed as graphics draws on
    // oGraphics instead when one is given (a printer's surface).
    virtual void PAINT(GRAPHICS* oGraphics = nullptr) {}
    // Timer 1 ticked; nInterval is its interval in milliseconds.
    virtual void TIMEREVENT(DWORD nInterval) {}
    // Starts (non-zero) or stops (0) timer 1 of the window.
    void SETTIMER(DWORD nMilliseconds) {
        _NTIMERINTERVAL = nMilliseconds;
        this->SETTIMERID(1, _NTIMERINTERVAL != 0 ? static_cast<int>(std::min<DWORD>(_NTIMERINTERVAL, INT_MAX)) : 0);
    }
    // The device that the surface draws on.
    platform::WindowDevice* windowDevice() const { return device_.get(); }
    int32_t deviceType() const override { return _NDEVICETYP; }
    GRAPHICS* surface() const override { return _OGRAPHICS.get(); }

protected:
    template <class... Args>
    explicit GWindowBase(Args&&... args) : Base(std::forward<Args>(args)...) {
        installControlExtensions();
    }

    // The surface on the window's canvas; the window's expose arrives
    // through the device.
    void createSurface() {
        _NDEVICETYP = 0;
        QWidget* canvas = this->canvas();
        device_ = std::make_unique<platform::WindowDevice>(canvas);
        device_->_NDEVICETYP = _NDEVICETYP;
        device_->onExpose = [this](const BOUNDINGBOX& area) { this->EXPOSE(area); };
        // The device paints every pixel of an exposed area.
        platform::setOpaquePaint(canvas);
        _OGRAPHICS = std::make_unique<GRAPHICS>(device_.get());
    }

    // The first steps of DESTROY: the surface, then timer 1.
    void releaseSurface() {
        if (_OGRAPHICS) {
            _OGRAPHICS->DESTROY();
            _OGRAPHICS.reset();
        }
        if (device_)
            device_->onExpose = nullptr;
        SETTIMER(0);
    }

    // The full repaint ran inside an expose of part of the canvas: only
    // that part was shown, so the whole canvas is asked for once more.
    // The first half of every expose: the base's handler; a full repaint on
    // the first expose and after a size change; else the exposed area copied
    // back from the refresh bitmap. Returns the surface when the caller goes
    // on with the child windows under the area, null when it is done.
    GRAPHICS* refreshExposed(const BOUNDINGBOX* area) {
        if (area)
            Base::EXPOSE(*area);
        if (this->_LRESIZEAKTIV)
            return nullptr;
        GRAPHICS* g = this->_OGRAPHICS.get();
        if (!g)
            return nullptr;
        const BOUNDINGBOX canvas = this->CANVASAREA();
        if (!g->_PREFRESHMEMDC || canvas.WIDTH != this->_NLASTWIDTH || canvas.HEIGHT != this->_NLASTHEIGHT) {
            PAINTNEW();
            this->_NLASTWIDTH = canvas.WIDTH;
            this->_NLASTHEIGHT = canvas.HEIGHT;
            if (area)
                this->showWholeAfter(*area);
            return nullptr;
        }
        if (!area)
            return nullptr;
        g->INTERNREFRESH(*area);
        return g;
    }

    void showWholeAfter(const BOUNDINGBOX& exposed) {
        const BOUNDINGBOX canvas = this->CANVASAREA();
        if (exposed.X > 0 || exposed.Y > 0 || exposed.RIGHT() < canvas.WIDTH || exposed.TOP() < canvas.HEIGHT)
            this->REPAINT();
    }

    // Canvas width and height at the last full repaint started by an expose.
    LONG _NLASTWIDTH = -1;
    LONG _NLASTHEIGHT = -1;
    // Interval of timer 1 as last given to SETTIMER; 0 = no timer.
    DWORD _NTIMERINTERVAL = 0;
    // The user is dragging the window border.
    bool _LRESIZEAKTIV = false;

private:
    std::unique_ptr<platform::WindowDevice> device_;
};

// The repaint protocol of the child and top windows (and of the shell
// window): PAINTNEW and EXPOSE tell the children that offer PAINTNEW with
// GMSG_PAINTNEW and redraw the others.
template <class Base>
class GAppWindow : public GWindowBase<Base> {
public:
    using typename GWindowBase<Base>::DWORD;

    // Sizing flag, repaint requests and timer 1; the platform's result.
    intptr_t DISPATCH(platform::EVENT& oEvent) override {
        const intptr_t result = Base::DISPATCH(oEvent);
        switch (oEvent.MESSAGE) {
        case platform::WM_SIZING: this->_LRESIZEAKTIV = true; break;
        case platform::WM_EXITSIZEMOVE:
            // A move without sizing repaints nothing.
            if (this->_LRESIZEAKTIV)
                this->REPAINT();
            this->_LRESIZEAKTIV = false;
            break;
        case platform::WM_SYSCOMMAND:
            if (oEvent.WPARAM == platform::SC_RESTORE || oEvent.WPARAM == platform::SC_MAXIMIZE)
                this->REPAINT();
            break;
        case platform::WM_TIMER:
            if (oEvent.WPARAM == 1 && this->_NTIMERINTERVAL != 0)
                this->TIMEREVENT(this->_NTIMERINTERVAL);
            break;
        default: break;
        }
        return result;
    }

    // The full repaint: device set-up, clip, PAINT, children.
    void PAINTNEW() override {
        GRAPHICS* g = this->_OGRAPHICS.get();
        if (!g)
            return;
        g->INTERNSETDEVPAR();
        const DIMENSION area = g->_ODIM;
        if (area.WIDTH <= 10 || area.HEIGHT <= 10)
            return;
        g->SETCLIPREGION(0, 0, area.WIDTH, area.HEIGHT, 0);
        if (!this->ISICONIC() && this->ISVISIBLE())
            this->PAINT();
        for (const ChildWindow& child : childWindowsOf(this->canvas())) {
            if (!child.visible())
                continue;
            if (child.paintNew())
                platform::sendMessage(child.widget, GMSG_PAINTNEW.MESSAGE, GMSG_PAINTNEW.WPARAM, GMSG_PAINTNEW.LPARAM);
            else
                platform::redrawWindow(child.widget, kRedrawAll);
        }
    }

    // An expose of an area of the canvas (canvas coordinates).
    void EXPOSE(const BOUNDINGBOX& oExposedArea) override { expose(&oExposedArea); }
    // An expose without an area: the full repaint when it is due, nothing else.
    void EXPOSE() { expose(nullptr); }

    void DESTROY() override {
        if (this->isDestroyed())
            return;
        this->releaseSurface();
        Base::DESTROY();
    }

protected:
    using GWindowBase<Base>::GWindowBase;

private:
    void expose(const BOUNDINGBOX* area) {
        GRAPHICS* g = this->refreshExposed(area);
        if (!g)
            return;
        for (const ChildWindow& child : childWindowsOf(this->canvas())) {
            if (!child.visible())
                continue;
            if (child.paintNew()) {
                if (child.sharesArea(*area))
                    platform::sendMessage(child.widget, GMSG_PAINTNEW.MESSAGE, GMSG_PAINTNEW.WPARAM,
                                          GMSG_PAINTNEW.LPARAM);
                continue;
            }
            // Fixed texts, radio buttons and check boxes draw over the
            // background: it is restored under them before they draw again.
            const bool overBackground = dynamic_cast<FIXEDTEXT*>(child.control) ||
                                        dynamic_cast<RADIOBUTTON*>(child.control) ||
                                        dynamic_cast<CHECKBOX*>(child.control);
            if (overBackground && child.sharesArea(*area)) {
                g->INTERNREFRESH(BOUNDINGBOX(child.control->ORIGIN(), child.control->SIZE()));
                platform::redrawWindow(child.widget, kRedrawAll);
            }
        }
    }
};
