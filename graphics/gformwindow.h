// The repaint protocol of the library's form windows (GDATAWINDOW and
// GDIALOGWINDOW, gdatawindow.h and gdialogwindow.h): windows whose PAINT
// draws a background over the whole form and whose platform controls sit on
// it transparently, their text drawn straight over the painted picture.
//
// They follow the protocol of gwindowbase.h (refresh bitmap, sizing flag,
// timer 1, PAINTNEW on demand), with these differences: they redraw their
// controls instead of sending GMSG_PAINTNEW; they redraw a check box or
// radio button whose check state is set (GMSG_REDRAWCONTROL); the end of a
// move or size loop always repaints; activation repaints.
//
// The controls' backgrounds (what the window procedure of these windows
// answers to a control that asks for its colours just before it draws; see
// controlBrush): with _LTRANSPARENT set, fixed texts, check boxes, radio
// buttons, push buttons and group boxes fill nothing and show the painted
// background; fixed images take the window's BACKGROUND brush when
// _LBACKGROUNDCOLOR is set; edits keep their own. With _LTRANSPARENT
// cleared every control keeps its class's own look (statics, check boxes,
// radio buttons and images on the dialog face colour).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "graphics/gmath.h"
#include "graphics/gwindowbase.h"
#include "platform/dialogtemplate.h"
#include "platform/usual.h"
#include "platform/windowops.h"

// The brush that the control's own class fills its background with: the
// dialog face colour for fixed texts, check boxes, radio buttons and fixed
// images; hollow for the others, which draw their own face.
BRUSH controlClassBrush(const CONTROL& control);

template <class Base>
class GFormWindow : public GWindowBase<Base> {
public:
    using typename GWindowBase<Base>::DWORD;

    // The hollow brush handed to transparent controls; empty after DESTROY.
    std::optional<BRUSH> _PTRANSBRUSH;
    // Controls are drawn transparently over the painted background.
    bool _LTRANSPARENT = true;
    // While transparent: fixed images take the window's background brush.
    bool _LBACKGROUNDCOLOR = true;
    // The window is the active one.
    bool _LHASFOCUS = true;

    ~GFormWindow() override {
        if (colours_)
            colours_->release();
    }

    // Each switch given as a logical value is stored; any other value
    // (also an omitted one) stores TRUE. Repaints a visible window.
    void SETTRANSPARENT(const USUAL& lTransparent = {}, const USUAL& lBackgroundColor = {}) {
        _LTRANSPARENT = lTransparent.isLogic() ? lTransparent.asLogic() : true;
        _LBACKGROUNDCOLOR = lBackgroundColor.isLogic() ? lBackgroundColor.asLogic() : true;
        if (this->ISVISIBLE())
            this->REPAINT();
    }

    void ACTIVATE() override {
        _LHASFOCUS = true;
        Base::ACTIVATE();
    }
    void DEACTIVATE() override {
        _LHASFOCUS = false;
        Base::DEACTIVATE();
    }

    // The controls of the form exist. Qt's controls draw their text
    // themselves and over their parent's picture, so nothing is to switch.
    void POSTINIT() override { Base::POSTINIT(); }

    // The brush a control of the window fills its background with before it
    // draws; hollow: nothing is filled.
    BRUSH controlBrush(const CONTROL& control) const {
        if (!_LTRANSPARENT)
            return controlClassBrush(control);
        if (dynamic_cast<const FIXEDICON*>(&control) || dynamic_cast<const FIXEDBITMAP*>(&control))
            return _LBACKGROUNDCOLOR ? this->BACKGROUND() : controlClassBrush(control);
        if (dynamic_cast<const SINGLELINEEDIT*>(&control) || dynamic_cast<const MULTILINEEDIT*>(&control))
            return controlClassBrush(control);
        return _PTRANSBRUSH ? *_PTRANSBRUSH : BRUSH();
    }

    intptr_t DISPATCH(platform::EVENT& oEvent) override {
        intptr_t result = Base::DISPATCH(oEvent);
        switch (oEvent.MESSAGE) {
        case platform::WM_SIZING:
            this->_LRESIZEAKTIV = true;
            if (gnVoVersion >= 27)
                result = 0;
            break;
        case platform::WM_EXITSIZEMOVE:
            // Repaints after a pure move too.
            this->REPAINT();
            this->_LRESIZEAKTIV = false;
            break;
        case platform::WM_NCACTIVATE:
            if (oEvent.WPARAM != 0)
                this->REPAINT();
            break;
        case platform::WM_SYSCOMMAND:
            if (oEvent.WPARAM == platform::SC_RESTORE || oEvent.WPARAM == platform::SC_MAXIMIZE)
                this->REPAINT();
            break;
        case platform::WM_ERASEBKGND:
        case platform::WM_PAINT: result = 1; break;
        case platform::WM_TIMER:
            if (oEvent.WPARAM == 1 && this->_NTIMERINTERVAL != 0)
                this->TIMEREVENT(this->_NTIMERINTERVAL);
            break;
        default:
            if (isRedrawControlMessage(oEvent))
                redrawControl(oEvent.LPARAM);
            break;
        }
        return result;
    }

    // The full repaint: device set-up, clip, PAINT, then every control.
    void PAINTNEW() override {
        beforePaintNew();
        GRAPHICS* g = this->_OGRAPHICS.get();
        if (!g)
            return;
        g->INTERNSETDEVPAR();
        const DIMENSION area = g->_ODIM;
        if (area.WIDTH <= 10 || area.HEIGHT <= 10)
            return;
        g->SETCLIPREGION(0, 0, area.WIDTH, area.HEIGHT, 0);
        if (this->ISICONIC())
            return;
        this->PAINT();
        for (const ChildWindow& child : childWindowsOf(this->canvas()))
            if (child.visible())
                redrawWithChildren(child.widget, kRedrawAll);
    }

    void EXPOSE(const BOUNDINGBOX& oExposedArea) override { expose(&oExposedArea); }
    void EXPOSE() { expose(nullptr); }

    void DESTROY() override {
        if (this->isDestroyed())
            return;
        _PTRANSBRUSH.reset();
        if (colours_)
            colours_->release();
        this->releaseSurface();
        Base::DESTROY();
    }

    // The controls that the form's template made, by name.
    const platform::TemplateControls& templateControls() const { return templateControls_; }

protected:
    using GWindowBase<Base>::GWindowBase;

    // The steps of INIT after the platform window: the form's controls from
    // its template, the window procedure on the control host, the surface
    // with its background colour (a colour number), the switches.
    void initForm(const platform::DialogTemplate* resource, double backgroundColour) {
        if (resource)
            templateControls_ = platform::buildDialogTemplate(*this, *resource);
        colours_ = std::make_unique<platform::ControlBackgrounds>(
            this->canvas(), [this](const CONTROL& c) { return controlBrush(c); });
        this->createSurface();
        this->_OGRAPHICS->SETBACKGROUNDCOLOR(backgroundColour);
        _PTRANSBRUSH = BRUSH();
        this->_NLASTWIDTH = -1;
        this->_NLASTHEIGHT = -1;
        this->_LRESIZEAKTIV = false;
        _LTRANSPARENT = true;
        _LBACKGROUNDCOLOR = true;
        _LHASFOCUS = true;
    }

    // The first step of PAINTNEW, which only the data window has.
    virtual void beforePaintNew() {}

private:
    void expose(const BOUNDINGBOX* area) {
        GRAPHICS* g = this->refreshExposed(area);
        if (!g)
            return;
        for (const ChildWindow& child : childWindowsOf(this->canvas()))
            if (child.visible() && child.sharesArea(*area))
                redrawWithChildren(child.widget, kRedrawAll);
    }

    // GMSG_REDRAWCONTROL: the control of the handle is invalidated (not
    // erased) unless it has the keyboard focus or is hidden.
    void redrawControl(intptr_t handle) {
        QWidget* widget = platform::widgetOfHandle(handle);
        if (!CONTROL::fromHandle(widget))
            return;
        if (!platform::hasKeyboardFocus(widget) && !platform::isWindowHidden(widget))
            platform::redrawWindow(widget, platform::RDW_INVALIDATE | platform::RDW_FRAME);
    }

    platform::TemplateControls templateControls_;
    std::unique_ptr<platform::ControlBackgrounds> colours_;
};
