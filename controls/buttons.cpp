/*
 * Builds the shaped push buttons and runs their geometry, state changes and events, including the
 * takeover of a dialog-template control. Every change of press, focus, style, picture, caption or
 * colour ends in the virtual stateRepaint. The transparent button overrides stateRepaint to either
 * repaint itself over a copy of the owner's refresh bitmap or have the owner redraw the background
 * under it. SETFORM sets _WFORM and _NCORNER, which formShapeRegion, formRegion and inscribedInset
 * read for the window mask and the face layout. Template constructors take the old control, build
 * the button at zero size, settle it in place and then call SETFORM again with the real size.
 */
#include "controls/buttons.h"

#include <algorithm>
#include <cmath>

#include "graphics/gcontrolext.h"
#include "platform/keys.h"
#include "platform/runtime.h"

// ---------------------------------------------------------------- the hand cursor

GCURHAND::GCURHAND() {
    cursor_ = platform::handCursorFromResource("CURHAND", 12, 1);
}

// ---------------------------------------------------------------- regions

QRegion formShapeRegion(uint16_t form, int l, int t, int r, int b, int corner) {
    // An empty or inverted box gives an empty region.
    if (r <= l || b <= t)
        return {};
    if (form == 5)
        return QRegion(QRect(l, t, r - l, b - t));
    // The pixels that the figure one pixel smaller fills: elliptic and
    // rounded regions leave out their right and bottom edges once more.
    constexpr int pad = 4;
    // The figure is drawn with the viewport moved so (l, t) lands at (pad, pad), and
    // regionFromAlpha maps the pixels back by the same offset; for the box (-1, -1, 102, 42) the
    // image is 111 x 51.
    QImage img = platform::transparentImage(r - l + 2 * pad, b - t + 2 * pad);
    {
        platform::DC dc(&img);
        dc.setViewportOrg(pad - l, pad - t);
        dc.selectPen(platform::Pen::create(platform::PS_SOLID, 1, 0));
        dc.selectBrush(platform::Brush::solid(0));
        if (form == 1)
            dc.ellipse(l, t, r - 1, b - 1);
        else
            dc.roundRect(l, t, r - 1, b - 1, corner, corner);
    }
    return platform::regionFromAlpha(img, l - pad, t - pad);
}

// ---------------------------------------------------------------- the owner's surface

namespace {

template <class Base>
bool surfaceOf(WINDOW* window, GRAPHICS*& surface, int32_t& deviceType) {
    if (auto* w = dynamic_cast<GWindowBase<Base>*>(window)) {
        surface = w->_OGRAPHICS.get();
        deviceType = w->_NDEVICETYP;
        return true;
    }
    return false;
}

// A screen window of the library: its surface and device kind.
bool libraryWindow(WINDOW* window, GRAPHICS*& surface, int32_t& deviceType) {
    surface = nullptr;
    deviceType = -1;
    // The casts are tried in this order and || stops at the first match; a null window or no match
    // returns false with the outputs left at null and -1.
    return window && (surfaceOf<CHILDAPPWINDOW>(window, surface, deviceType) ||
                      surfaceOf<TOPAPPWINDOW>(window, surface, deviceType) ||
                      surfaceOf<DATAWINDOW>(window, surface, deviceType) ||
                      surfaceOf<DIALOGWINDOW>(window, surface, deviceType));
}

}  // namespace

GRAPHICS* libraryWindowSurface(WINDOW* window) {
    GRAPHICS* surface = nullptr;
    int32_t type = -1;
    libraryWindow(window, surface, type);
    return surface;
}

// ---------------------------------------------------------------- GSHAPEDPUSHBUTTON

namespace {
// These bits are added to the style in both the direct and the template constructors.
constexpr uint32_t kAddedStyles =
    platform::BS_NOTIFY | platform::BS_OWNERDRAW | platform::WS_TABSTOP | platform::WS_CHILD | platform::WS_VISIBLE;
constexpr uint32_t kMessageMove = 0x0003;
constexpr uint32_t kMessageEnable = 0x000A;
constexpr uint32_t kMessageSetText = 0x000C;

// A system colour whose red part is at least 1 (so that black is no 0).
COLOR nonBlack(int index) {
    // Pure black (0, 0, 0) becomes (1, 0, 0); every other colour keeps its red part.
    const COLOR c = GETSYSCOLOR(index);
    return COLOR(std::max(1, c.RED()), c.GREEN(), c.BLUE());
}
}  // namespace

GSHAPEDPUSHBUTTON::GSHAPEDPUSHBUTTON(WINDOW* owner, int id, POINT origin, DIMENSION size, const std::string& text,
                                     const std::string& symName, const USUAL& nForm, bool transparent,
                                     uint32_t style, const HYPERLABEL* takenLabel)
    : PUSHBUTTON(owner, id, platform::makeOwnerDrawnButtonWidget(owner ? owner->canvas() : nullptr), origin, size, "",
                 style),
      transparent_(transparent),
      buttonStyle_(style) {
    _PCURSOR = GCURHAND().HANDLE();
    platform::setControlCursor(*this, _PCURSOR);
    textColour_ = nonBlack(COLOR_BTNTEXT);
    // A hyperlabel handed over from a template control wins; otherwise symName becomes a
    // hyperlabel only when the owner has that command. The plain text then becomes the caption
    // unless a hyperlabel already gave one.
    if (takenLabel)
        SETHYPERLABEL(*takenLabel);
    else if (!symName.empty() && owner && owner->hasCommand(symName))
        SETHYPERLABEL(HYPERLABEL{symName, text, "", ""});
    if (!HASHYPERLABEL() || CAPTION().empty())
        CAPTION(text);
    // SETFORM comes last because it reads the button's size and sets the window mask.
    SETFORM(nForm);
}

GSHAPEDPUSHBUTTON::~GSHAPEDPUSHBUTTON() = default;

GSHAPEDPUSHBUTTON& GSHAPEDPUSHBUTTON::SETFORM(const USUAL& nForm) {
    int form = 0;
    // Non-numbers and any value other than 0, 1, 2, 5 or 6 fall back to 0.
    if (nForm.isNumber()) {
        const double v = nForm.asNumber();
        if (v == 5 || v == 0 || v == 2 || v == 1 || v == 6)
            form = static_cast<int>(v);
    }
    const DIMENSION size = SIZE();
    const int W = size.WIDTH, H = size.HEIGHT;
    // Forms 1 and 5 keep the previous _NCORNER; form 6 escapes the 10-pixel reset because its
    // check comes later, so an 80 x 30 button gets corner 30.
    if (form == 0)
        _NCORNER = 10;
    if (form == 6) {
        _NCORNER = std::min(W, H);
        form = 0;
    }
    // Form 2 squares the button to its shorter side, centred on the old box: 100 x 40 at (10, 10)
    // becomes 40 x 40 at (40, 10).
    if (form == 2) {
        const POINT o = ORIGIN();
        if (W > H) {
            SIZE({H, H});
            ORIGIN({o.X + (W - H) / 2, o.Y});
        } else if (W < H) {
            SIZE({W, W});
            ORIGIN({o.X, o.Y + (H - W) / 2});
        }
        form = 1;
    }
    _WFORM = static_cast<uint16_t>(form);
    // Without a window handle only the fields change and no mask is set.
    if (HANDLE())
        platform::setControlMask(*this, formRegion());
    return *this;
}

QRegion GSHAPEDPUSHBUTTON::formRegion() const {
    const DIMENSION s = SIZE();
    if (_WFORM == 5)
        return formShapeRegion(5, 0, 0, s.WIDTH, s.HEIGHT, 0);
    // The box is one pixel larger right and bottom because formShapeRegion fills the figure one
    // pixel smaller.
    return formShapeRegion(_WFORM, 0, 0, s.WIDTH + 1, s.HEIGHT + 1, _NCORNER);
}

void GSHAPEDPUSHBUTTON::inscribedInset(double& dx, double& dy) const {
    const DIMENSION s = SIZE();
    const double W = s.WIDTH, H = s.HEIGHT;
    dx = dy = 0;
    // inset(v) is half the difference between a side and that side over the square root of two;
    // for an ellipse 100 wide, dx = (100 - 70.71) / 2 = 14.64.
    auto inset = [](double v) { return (v - std::sqrt(v * v / 2)) / 2; };
    if (_WFORM == 1) {
        dx = inset(W);
        dy = inset(H);
    } else if (_WFORM == 0) {
        // For the rounded rectangle the corner ellipse is scaled by the face's proportions: W 80
        // and D 10 give f 0.875, dx = inset(11.43) = 1.67 and dy = inset(8.75) = 1.28. With both
        // sides at most D, f stays 1.
        const double D = _NCORNER;
        double f = 1;
        if (W > D)
            f = (W - D) / W;
        else if (H > D)
            f = 1 / ((H - D) / H);
        dx = inset(D / f);
        dy = inset(D * f);
    }
}

void GSHAPEDPUSHBUTTON::SETBUTTONSTYLE(uint32_t bits, bool on) {
    // on sets the given bits and off clears them; all other bits keep their value.
    buttonStyle_ = on ? (buttonStyle_ | bits) : (buttonStyle_ & ~bits);
    stateRepaint();
}

void GSHAPEDPUSHBUTTON::SETIMAGE(const BITMAP& bitmap) {
    // Setting a bitmap drops any icon and its style bit, and the icon overload does the reverse,
    // so only the last picture set is kept.
    bitmap_ = bitmap;
    icon_.reset();
    buttonStyle_ = (buttonStyle_ & ~platform::BS_ICON) | platform::BS_BITMAP;
    stateRepaint();
}

void GSHAPEDPUSHBUTTON::SETIMAGE(const ICON& icon) {
    icon_ = icon;
    bitmap_.reset();
    buttonStyle_ = (buttonStyle_ & ~platform::BS_BITMAP) | platform::BS_ICON;
    stateRepaint();
}

void GSHAPEDPUSHBUTTON::TEXTCOLOR(const std::optional<COLOR>& colour) {
    textColour_ = colour;
    stateRepaint();
}

void GSHAPEDPUSHBUTTON::applyCaption(const QString& caption) {
    PUSHBUTTON::applyCaption(caption);
    stateRepaint();
}

void GSHAPEDPUSHBUTTON::stateRepaint() { REPAINT(); }

void GSHAPEDPUSHBUTTON::PAINTNEW() {
    // Inside paintWidgetFace painting_ is set and the face is already being drawn, so no further
    // repaint is requested.
    if (!painting_)
        stateRepaint();
}

intptr_t GSHAPEDPUSHBUTTON::DISPATCH(platform::EVENT& oEvent) {
    if (isPaintNewMessage(oEvent)) {
        stateRepaint();
    } else {
        switch (oEvent.MESSAGE) {
        // The background-erase message is answered here and never reaches the base class; the
        // other listed messages repaint and then pass on.
        case platform::WM_ERASEBKGND: return 1;
        case kMessageSetText:
        case platform::WM_SIZE:
        case kMessageMove:
        case kMessageEnable: stateRepaint(); break;
        default: break;
        }
    }
    return PUSHBUTTON::DISPATCH(oEvent);
}

void GSHAPEDPUSHBUTTON::paintWidgetFace(QImage& face) {
    // A transparent button on a library window first copies the owner's background into the face,
    // so outlines and caption land on it; painting_ is set only around paintFace and suppresses
    // PAINTNEW meanwhile.
    if (transparent_) {
        auto* self = static_cast<GTRANSPUSHBUTTON*>(this);
        if (self->_LGWINDOW)
            self->PAINTREFRESH(face);
    }
    painting_ = &face;
    paintFace(face);
    painting_ = nullptr;
}

QImage GSHAPEDPUSHBUTTON::renderFace() {
    const DIMENSION s = SIZE();
    // The face starts fully transparent, so pixels that no step paints stay transparent in the
    // result; painting_ is not set here.
    QImage face = platform::transparentImage(s.WIDTH, s.HEIGHT);
    if (transparent_) {
        auto* self = static_cast<GTRANSPUSHBUTTON*>(this);
        if (self->_LGWINDOW)
            self->PAINTREFRESH(face);
    }
    paintFace(face);
    return face;
}

void GSHAPEDPUSHBUTTON::mousePressed() {
    _LPRESSED = true;
    // The transparent button repaints before taking the focus, and the form button repaints after
    // taking it.
    if (transparent_) {
        stateRepaint();
        SETFOCUS();
    } else {
        SETFOCUS();
        stateRepaint();
    }
}

void GSHAPEDPUSHBUTTON::mouseReleased() {
    _LPRESSED = false;
    stateRepaint();
}

namespace {
bool isEnter(int key) { return key == platform::VK_RETURN; }
}  // namespace

bool GSHAPEDPUSHBUTTON::keyPressed(int keyCode) {
    // Only Enter while the button has the focus is taken; any other key returns false.
    if (!_LFOCUS || !isEnter(keyCode))
        return false;
    _LPRESSED = true;
    stateRepaint();
    return true;
}

void GSHAPEDPUSHBUTTON::CANCELPRESS() {
    // The platform press is cancelled even when the pressed flag is already off; a repaint follows
    // only if the flag was on.
    platform::cancelOwnerDrawnPress(HANDLE());
    if (_LPRESSED) {
        _LPRESSED = false;
        stateRepaint();
    }
}

bool GSHAPEDPUSHBUTTON::keyReleased(int keyCode) {
    if (!_LFOCUS || !isEnter(keyCode))
        return false;
    // A release whose press this button did not take (or whose press was
    // cancelled) runs nothing.
    if (!_LPRESSED)
        return true;
    // The guard and the copy of the name are taken before the command runs, because the command
    // may destroy the button; afterwards no member is touched unless the guard reports that the
    // button still exists.
    const platform::ControlGuard alive(*this);
    WINDOW* owner = OWNER();
    const std::string name = NAME();
    if (owner && !owner->isDestroyed() && owner->hasCommand(name))
        owner->runCommand(name);
    // The command may have closed the window and this button with it.
    if (!alive.stillThere())
        return true;
    _LPRESSED = false;
    stateRepaint();
    return true;
}

void GSHAPEDPUSHBUTTON::focusChanged(bool in) {
    _LFOCUS = in;
    stateRepaint();
}

// ---------------------------------------------------------------- dialog-template controls

GSHAPEDPUSHBUTTON::TemplateControl GSHAPEDPUSHBUTTON::takeTemplateControl(WINDOW* owner, int id) {
    TemplateControl t;
    // No owner, or no control with this id, gives found false and changes nothing.
    CONTROL* c = owner ? owner->controlById(id) : nullptr;
    if (!c)
        return t;
    t.found = true;
    const BOUNDINGBOX b = c->boundsFromTop();
    t.origin = POINT{b.X, b.Y};
    t.size = DIMENSION{b.WIDTH, b.HEIGHT};
    t.style = c->STYLE();
    t.caption = c->CAPTION();
    t.hasLabel = c->HASHYPERLABEL();
    t.label = c->GETHYPERLABEL();
    t.font = c->GETFONT();
    t.visible = c->ISVISIBLE();
    t.enabled = !c->HANDLE() || c->ISENABLED();
    const auto& all = owner->GETALLCHILDREN();
    // This is the control's position among the owner's children, or their count if it is not among
    // them.
    t.index = static_cast<int>(std::find(all.begin(), all.end(), c) - all.begin());
    // The controls that Tab reaches, in order from the window's start.
    if (c->HANDLE()) {
        // The control's own slot is cleared because the control is destroyed below;
        // settleInTemplatePlace puts the button into that slot.
        t.tabOrder = platform::tabChain(*owner, c);
        const auto at = std::find(t.tabOrder.begin(), t.tabOrder.end(), c);
        if (at != t.tabOrder.end()) {
            t.tabIndex = static_cast<int>(at - t.tabOrder.begin());
            *at = nullptr;  // destroyed next
        }
    }
    // The control is destroyed only after every property has been read from it.
    owner->destroyControl(c);
    return t;
}

void GSHAPEDPUSHBUTTON::settleInTemplatePlace(const TemplateControl& t) {
    // Nothing happens for a missing template control or for a button without a window handle.
    if (!t.found || !HANDLE())
        return;
    setBoundsFromTop(t.origin.X, t.origin.Y, t.size.WIDTH, t.size.HEIGHT);
    if (t.font.isValid())
        SETFONT(t.font);
    platform::setShownAndEnabled(*this, t.visible, t.enabled);
    // The template control's place in the stacking and in the tab order.
    WINDOW* owner = OWNER();
    if (!owner)
        return;
    std::vector<CONTROL*> others;
    for (CONTROL* c : owner->GETALLCHILDREN())
        if (c != this && c->HANDLE())
            others.push_back(c);
    // The button is stacked under the control now at the old index among the other children with
    // handles; index 2 with others [a, b, c, d] puts it under c. An index past the end leaves the
    // stacking as it is.
    const size_t at = std::min<size_t>(static_cast<size_t>(std::max(t.index, 0)), others.size());
    if (at < others.size())
        platform::stackUnder(*this, *others[at]);
    std::vector<CONTROL*> order;
    // The tab chain is rebuilt with the button at tabIndex and without slots that are null or have
    // lost their handle; a tabIndex of -1 leaves the button out of the chain.
    for (size_t k = 0; k < t.tabOrder.size(); ++k) {
        if (static_cast<int>(k) == t.tabIndex)
            order.push_back(this);
        else if (t.tabOrder[k] && t.tabOrder[k]->HANDLE())
            order.push_back(t.tabOrder[k]);
    }
    for (size_t k = 0; k + 1 < order.size(); ++k)
        platform::setTabOrder(*order[k], *order[k + 1]);
}

// ---------------------------------------------------------------- GFORMPUSHBUTTON

namespace {
std::string textOf(const USUAL& cText) { return cText.isString() ? cText.asString() : std::string(); }
}  // namespace

GFORMPUSHBUTTON::GFORMPUSHBUTTON(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension, const USUAL& cText,
                                 const std::string& symName, const USUAL& nForm)
    : GSHAPEDPUSHBUTTON(oOwner, xID, oPoint, oDimension, textOf(cText), symName, nForm, false, kAddedStyles,
                        nullptr) {
    _OFACEBRUSH = BRUSH(nonBlack(COLOR_BTNFACE));
}

GFORMPUSHBUTTON::GFORMPUSHBUTTON(WINDOW* oOwner, int xID) : GFORMPUSHBUTTON(oOwner, xID, takeTemplateControl(oOwner, xID)) {}

GFORMPUSHBUTTON::GFORMPUSHBUTTON(WINDOW* oOwner, int xID, const TemplateControl& t)
    : GSHAPEDPUSHBUTTON(oOwner, xID, POINT{}, DIMENSION{}, t.caption, "", USUAL(), false, t.style | kAddedStyles,
                        t.hasLabel ? &t.label : nullptr) {
    _OFACEBRUSH = BRUSH(nonBlack(COLOR_BTNFACE));
    // Built at zero size, the button gets its real place here, and SETFORM then runs again with
    // USUAL(), which is form 0, so the mask fits the real size.
    settleInTemplatePlace(t);
    SETFORM(USUAL());
}

GFORMPUSHBUTTON::~GFORMPUSHBUTTON() = default;

void GFORMPUSHBUTTON::BACKGROUND(const BRUSH& brush) {
    _OFACEBRUSH = brush;
    stateRepaint();
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::SETBACKCOLOR(const std::optional<COLOR>& oColor) {
    _OFACEBRUSH = oColor ? BRUSH(*oColor) : BRUSH::sysColor(COLOR_BTNFACE);
    stateRepaint();
    return *this;
}

GFORMPUSHBUTTON& GFORMPUSHBUTTON::SETSTRETCH(const USUAL& lStretch, const USUAL& lFitForm, const USUAL& lInside) {
    // Each flag is on only for a logical TRUE; omitted or non-logical values turn it off.
    _LSTRETCH = lStretch.isLogic() && lStretch.asLogic();
    _LFITFORM = lFitForm.isLogic() && lFitForm.asLogic();
    _LPICINSIDE = lInside.isLogic() && lInside.asLogic();
    return *this;
}

// ---------------------------------------------------------------- GTRANSPUSHBUTTON

std::unique_ptr<platform::Font> defaultGuiFont() {
    platform::FontSpec spec;
    spec.height = -11;
    spec.weight = 400;
    spec.hasFace = true;
    spec.face = "MS Shell Dlg";
    return std::make_unique<platform::Font>(spec);
}

GTRANSPUSHBUTTON::GTRANSPUSHBUTTON(WINDOW* oOwner, int xID, POINT oPoint, DIMENSION oDimension, const USUAL& cText,
                                   const std::string& symName, const USUAL& nForm)
    : GSHAPEDPUSHBUTTON(oOwner, xID, oPoint, oDimension, textOf(cText), symName, nForm, true, kAddedStyles,
                        nullptr) {
    init();
}

GTRANSPUSHBUTTON::GTRANSPUSHBUTTON(WINDOW* oOwner, int xID)
    : GTRANSPUSHBUTTON(oOwner, xID, takeTemplateControl(oOwner, xID)) {}

GTRANSPUSHBUTTON::GTRANSPUSHBUTTON(WINDOW* oOwner, int xID, const TemplateControl& t)
    : GSHAPEDPUSHBUTTON(oOwner, xID, POINT{}, DIMENSION{}, t.caption, "", USUAL(), true, t.style | kAddedStyles,
                        t.hasLabel ? &t.label : nullptr) {
    // init runs first, so settleInTemplatePlace and SETFORM already see _LGWINDOW and _PFONT.
    init();
    settleInTemplatePlace(t);
    SETFORM(USUAL());
}

void GTRANSPUSHBUTTON::init() {
    GRAPHICS* surface = nullptr;
    int32_t type = -1;
    // Only a library window whose device kind is 0 counts; any other owner leaves _LGWINDOW false,
    // and stateRepaint then goes through PAINTCLEAR.
    _LGWINDOW = libraryWindow(OWNER(), surface, type) && type == 0;
    _PFONT = defaultGuiFont();
}

GTRANSPUSHBUTTON::~GTRANSPUSHBUTTON() = default;

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::SETSTRETCH(const USUAL& lStretch, const USUAL& lFitForm, const USUAL& lInside) {
    // For a non-logical or omitted value the inner test is false, so stretch and fit stay on.
    _LSTRETCH = !(lStretch.isLogic() && !lStretch.asLogic());
    _LFITFORM = !(lFitForm.isLogic() && !lFitForm.asLogic());
    _LPICINSIDE = lInside.isLogic() && lInside.asLogic();
    return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::SETSHADOW(const USUAL& lShadow) {
    _LSHADOW = lShadow.isLogic() && lShadow.asLogic();
    return *this;
}

void GTRANSPUSHBUTTON::fontChanged() {
    if (!GETFONT().isValid())
        return;  // the font the widget inherits is no font of the control
    LOGFONT lf = GETLOGFONTSTRUCT(GETFONT());
    lf.lfQuality = 3;  // not antialiased
    _PFONT = CreateFontIndirect(lf);
    stateRepaint();
}

intptr_t GTRANSPUSHBUTTON::DISPATCH(platform::EVENT& oEvent) {
    // The font change is handled first, and the message still goes on to the base class.
    if (oEvent.MESSAGE == platform::WM_SETFONT) {
        fontChanged();
    } else if (oEvent.MESSAGE == platform::WM_PAINT && _LGWINDOW) {
        stateRepaint();  // the paint copies the owner's background first
    }
    return GSHAPEDPUSHBUTTON::DISPATCH(oEvent);
}

void GTRANSPUSHBUTTON::stateRepaint() {
    // On a library window the button repaints itself over the copied background; otherwise
    // PAINTCLEAR has the owner redraw its background under the button.
    if (_LGWINDOW)
        REPAINT();
    else
        PAINTCLEAR();
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::PAINTREFRESH(QImage& face) {
    GRAPHICS* g = libraryWindowSurface(OWNER());
    // Without a surface or its refresh DC, the face is left unchanged.
    if (!g || !g->_PREFRESHMEMDC)
        return *this;
    const DIMENSION s = SIZE();
    const int W = s.WIDTH, H = s.HEIGHT;
    QRegion clip;
    // The clip matches paintFace's grown outer region for transparent buttons, so every pixel the
    // frame may touch gets background.
    if (_WFORM == 5)
        clip = formShapeRegion(5, 0, 0, W, H, 0);
    else
        clip = formShapeRegion(_WFORM, -1, -1, W + 2, H + 2, _NCORNER + 1);
    const POINT o = ORIGIN();
    platform::copyBehind(face, clip, *g->_PREFRESHMEMDC, o.X, o.Y, W, H);
    return *this;
}

GTRANSPUSHBUTTON& GTRANSPUSHBUTTON::PAINTCLEAR() {
    WINDOW* owner = OWNER();
    if (!HANDLE() || !owner || !owner->canvas())
        return *this;
    const BOUNDINGBOX r = platform::controlAreaInCanvas(*this);
    // Other forms repaint a region grown by two pixels left and top and by one right and bottom:
    // the area (10, 10, 70 x 20) gives the box (8, 8, 81, 31) with corner _NCORNER + 1.
    if (_WFORM == 5)
        platform::repaintCanvasArea(*owner, r);
    else
        platform::repaintCanvasRegion(*owner, formShapeRegion(_WFORM, r.X - 2, r.Y - 2, r.X + r.WIDTH + 1,
                                                               r.Y + r.HEIGHT + 1, _NCORNER + 1));
    return *this;
}
