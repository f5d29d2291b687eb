/*
 * Shared base of the viewer windows. It keeps a row of controls along one edge of the window, lays
 * them out on every expose, reports the hovered control to the status bar, and offers profile,
 * font, help, print and teardown helpers. A subclass creates its controls, registers each with
 * addRowControl in layout order, then calls finishTextViewer (or does the same steps itself) to
 * set language texts, tool tips and run the first refresh. _ACONTROLS and _ALAYOUT are parallel
 * lists read by layoutRow and DESTROY. Entering a row control with the mouse raises a notify event
 * through DISPATCH, which updates the status bar only when the control id differs from the last
 * one shown.
 */
#include "viewers/viewerbasis.h"

#include <algorithm>
#include <charconv>

#include "controls/fontsel.h"
#include "controls/prnstring.h"
#include "controls/statusbar2.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "graphics/graphics.h"
#include "platform/runtime.h"
#include "platform/windowops.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

// The notification message of the window system (a control's tool tip is
// about to show); its wParam names the control.
constexpr uint32_t kWmNotify = 0x004E;

// A function-local static shared by all viewers: the id of the last control whose description was
// shown, so repeated notifies for the same control do nothing.
intptr_t& lastNotify() {
    static intptr_t value = 0;
    return value;
}

// An optional replacement for the cursor lookup, set with setControlUnderCursorFinder; while it is
// empty, realControlUnderCursor is used.
std::function<CONTROL*()>& cursorFinder() {
    static std::function<CONTROL*()> finder;
    return finder;
}

// The program's control under the mouse cursor: the widget there, or the
// nearest of its parents that belongs to a control.
CONTROL* realControlUnderCursor() {
    QWidget* w = platform::windowUnderCursor();
    // Walks up the parent chain until a widget maps to a CONTROL; the result is null when none
    // does.
    while (w) {
        if (CONTROL* c = CONTROL::fromHandle(w))
            return c;
        w = platform::parentWindow(w);
    }
    return nullptr;
}

}  // namespace

DTAVIEWERBASIS::DTAVIEWERBASIS(WINDOW* oOwner) : GCHILDAPPWINDOW(oOwner) {
    SETSTYLE(platform::WS_MAXIMIZEBOX, false);
    SETSTYLE(platform::WS_MINIMIZEBOX, false);
    SETICON(ICOAPP_VO());
}

DTAVIEWERBASIS::~DTAVIEWERBASIS() = default;

intptr_t DTAVIEWERBASIS::lastNotifyId() {
    return lastNotify();
}
// After a reset, the next notify for any control shows its description again.
void DTAVIEWERBASIS::resetLastNotifyId() {
    lastNotify() = 0;
}
void DTAVIEWERBASIS::setControlUnderCursorFinder(std::function<CONTROL*()> finder) {
    cursorFinder() = std::move(finder);
}

FONT DTAVIEWERBASIS::rowFont() {
    return FONT("Arial", 8);
}

// Appends to both lists even for a null or repeated control, so one control can hold two places in
// the row. The hover hook is installed only once per control, and only when the control has a
// handle.
void DTAVIEWERBASIS::addRowControl(CONTROL* control, int code, int mode) {
    const bool seen = std::find(_ACONTROLS.begin(), _ACONTROLS.end(), control) != _ACONTROLS.end();
    _ACONTROLS.push_back(control);
    _ALAYOUT.push_back(LayoutRow{code, mode});
    // Hovering over a row control tells its window, as the window system's
    // tool-tip notification does.
    if (!seen && control && control->HANDLE())
        platform::onMouseEnter(control->HANDLE(), [this, id = control->CONTROLID()] {
            // The control id travels in wParam, as in the window system's notification, and the
            // event goes through DISPATCH like a real one.
            platform::EVENT ev{kWmNotify, static_cast<uintptr_t>(id), 0};
            DISPATCH(ev);
        });
}

void DTAVIEWERBASIS::labelRowControl(CONTROL& control, const std::string& name) {
    HYPERLABEL label;
    label.NAME = name;
    control.SETHYPERLABEL(label);
    control.SETFONT(rowFont());
}

// Only the five known names get a command bound; any other name gives a button with no action.
PUSHBUTTON* DTAVIEWERBASIS::makeRowButton(const std::string& name, int id) {
    PUSHBUTTON* b = makeRowControl<PUSHBUTTON>(name, id, kViewerButtonWidth);
    if (name == "BUTAKTUAL")
        bindCommand(name, [this] { BUTAKTUAL(); });
    else if (name == "BUTFONT")
        bindCommand(name, [this] { BUTFONT(); });
    else if (name == "BUTBEENDEN")
        bindCommand(name, [this] { BUTBEENDEN(); });
    else if (name == "BUTHILFE")
        bindCommand(name, [this] { BUTHILFE(); });
    else if (name == "BUTDRUCKEN")
        bindCommand(name, [this] { BUTDRUCKEN(); });
    return b;
}

FIXEDTEXT* DTAVIEWERBASIS::makeSpacer(int id) {
    // Without WS_VISIBLE: the spacer only keeps its place in the row.
    FIXEDTEXT* f = createControl<FIXEDTEXT>(id, POINT{0, 2}, DIMENSION{kViewerSpacerWidth, kViewerRowHeight},
                                            std::string(), platform::SS_LEFT);
    labelRowControl(*f, "FITLEER");
    f->HIDE();
    return f;
}

// Ids are consecutive: close gets firstId, help firstId+1 and print firstId+2, so 129 gives 129,
// 130 and 131.
DTAVIEWERBASIS::CloseHelpPrint DTAVIEWERBASIS::makeCloseHelpPrintButtons(int firstId) {
    CloseHelpPrint buttons;
    buttons.close = makeRowButton("BUTBEENDEN", firstId);
    buttons.help = makeRowButton("BUTHILFE", firstId + 1);
    buttons.print = makeRowButton("BUTDRUCKEN", firstId + 2);
    return buttons;
}

// Right-group controls are placed from the right edge in the order they are added, so close ends
// up rightmost, then help, then print. SPRACHE must run before BUTAKTUAL, because the messages
// BUTAKTUAL and openViewedFile show are read from _ASPRACHE.
void DTAVIEWERBASIS::finishTextViewer(const CloseHelpPrint& buttons, CONTROL* view) {
    addRowControl(buttons.close, kViewerRightGroup);
    addRowControl(buttons.help, kViewerRightGroup);
    addRowControl(buttons.print, kViewerRightGroup);
    addRowControl(view, kViewerView);
    SPRACHE();
    TOOLTIPNEU();
    BUTAKTUAL();
}

// The profile is saved first, while ORIGIN and SIZE still describe the window. The base DESTROY is
// then called by name, not virtually, to destroy the controls and the window.
void DTAVIEWERBASIS::destroyTextViewer() {
    PROFILSICHERN();
    _OTEXTFONT = FONT();
    if (goShell)
        goShell->REMOVECHILD(this);
    DTAVIEWERBASIS::DESTROY();
}

// ---------------------------------------------------------------- layout

int DTAVIEWERBASIS::captionWidth(const CONTROL& control, int mode) const {
    // Measures the current caption in the control's font; the result is clamped to at least 0.
    int w = GETTEXTSIZE(control, control.CAPTION()).WIDTH;
    if (mode == kViewerWidthCheckBox) {
        // The room of a check box's square: its width and the edges around it.
        w += platform::checkBoxIndicatorRoom() + 2 * 2;
    }
    return std::max(0, w);
}

// The layout is redone on every expose, after the base has handled it.
void DTAVIEWERBASIS::EXPOSE(const BOUNDINGBOX& oExposedArea) {
    GCHILDAPPWINDOW::EXPOSE(oExposedArea);
    layoutRow();
}

void DTAVIEWERBASIS::layoutRow() {
    // Skipped while destroyed, hidden, or while _LRESIZEAKTIV is set.
    if (isDestroyed() || !ISVISIBLE() || _LRESIZEAKTIV)
        return;
    constexpr int rowY = 4;
    constexpr int margin = 3;
    constexpr int gap = 5;
    const BOUNDINGBOX client = CANVASAREA();
    int left = 0;
    int right = 0;
    int top = 0;
    // Starts at 2*margin-gap = 1, because each control adds its width plus one gap. Two 50 px
    // controls give 1+55+55 = 111, which is margin 3, 50, gap 5, 50, margin 3.
    int width = 2 * margin - gap;
    for (std::size_t i = 0; i < _ACONTROLS.size() && i < _ALAYOUT.size(); ++i) {
        CONTROL* c = _ACONTROLS[i];
        if (!c)
            continue;
        const int code = _ALAYOUT[i][0];
        const int mode = _ALAYOUT[i][1];
        if (code == kViewerLeftGroup || code == kViewerRightGroup) {
            // Sized before it is placed: a right-hand control's place depends
            // on its own width.
            if (mode == kViewerWidthCaption || mode == kViewerWidthCheckBox)
                c->SIZE(DIMENSION{captionWidth(*c, mode), c->SIZE().HEIGHT});
            else  // a longer caption than the design's (German)
                c->SIZE(DIMENSION{buttonWidthForCaption(*c, c->SIZE().WIDTH), c->SIZE().HEIGHT});
        }
        // The first left control sits at the margin; each further one moves right by the width of
        // the previous list entry plus the gap. With a 40 px first control the second starts at
        // 3+40+5 = 48.
        if (code == kViewerLeftGroup) {
            if (left == 0)
                left = margin;
            else
                left += (i > 0 && _ACONTROLS[i - 1] ? _ACONTROLS[i - 1]->SIZE().WIDTH : 0) + gap;
            c->ORIGIN(POINT{left, rowY});
        } else if (code == kViewerRightGroup) {
            const int own = c->SIZE().WIDTH;
            if (right == 0)
                right = client.WIDTH - margin - own;
            else
                right -= own + gap;
            c->ORIGIN(POINT{right, rowY});
        } else if (code == kViewerView) {
            // Size first: the origin is the lower-left corner.
            c->SIZE(DIMENSION{client.WIDTH, client.HEIGHT - top + 1});
            // Only row controls listed before the view have raised top, so the view must be added
            // last to fill the remaining space.
            c->ORIGIN(POINT{0, top});
            continue;
        } else {
            continue;
        }
        // Only row controls reach this point; the view and unknown codes leave through continue.
        top = std::max(top, c->ORIGIN().Y + c->SIZE().HEIGHT + gap);
        width += c->SIZE().WIDTH + gap;
    }
    const DIMENSION outer = SIZE();
    // Adds the frame (outer minus client width) to the row width. The window grows to fit the row
    // and to at least 200 px high, and is never shrunk here.
    const int needed = outer.WIDTH - client.WIDTH + width;
    if (needed > outer.WIDTH || outer.HEIGHT < 200)
        SIZE(DIMENSION{std::max(needed, outer.WIDTH), std::max(200, outer.HEIGHT)});
}

// ---------------------------------------------------------------- messages

intptr_t DTAVIEWERBASIS::DISPATCH(platform::EVENT& oEvent) {
    // The base handles the event first; afterwards a notify whose wParam differs from the last
    // shown id updates the status bar.
    const intptr_t result = GCHILDAPPWINDOW::DISPATCH(oEvent);
    if (oEvent.MESSAGE == kWmNotify && static_cast<intptr_t>(oEvent.WPARAM) != lastNotify()) {
        lastNotify() = static_cast<intptr_t>(oEvent.WPARAM);
        showStatusDescription();
    }
    return result;
}

void DTAVIEWERBASIS::showStatusDescription() {
    // A finder set with setControlUnderCursorFinder takes precedence over the real cursor lookup.
    CONTROL* c = cursorFinder() ? cursorFinder()() : realControlUnderCursor();
    // Returns quietly without a control, hyper label, shell or status bar, and likewise for an
    // empty description.
    if (!c || !c->HASHYPERLABEL() || !goShell || !goShell->statusBar())
        return;
    const std::string& description = c->GETHYPERLABEL().DESCRIPTION;
    if (description.empty())
        return;
    goShell->statusBar()->CONTROLTEXT(description, *c);
}

// ---------------------------------------------------------------- broadcasts

void DTAVIEWERBASIS::SPRACHE() {
    // Controls and texts are matched by index, up to the shorter list. An empty caption or
    // description keeps the current value, so a missing entry never blanks a label.
    if (isDestroyed())
        return;
    std::vector<CONTROL*> controls;
    const std::vector<ControlText> texts = GETSPRACHFILECONTROL(*this, controls);
    _ASPRACHE = GETSPRACHFILETEXT(*this);
    CAPTION(_ASPRACHE(kTextTitle));
    for (std::size_t i = 0; i < controls.size() && i < texts.size(); ++i) {
        CONTROL* c = controls[i];
        const std::string caption = texts[i].caption.value_or("");
        const std::string description = texts[i].description.value_or("");
        if (!c || (caption.empty() && description.empty()))
            continue;
        HYPERLABEL label = c->GETHYPERLABEL();
        if (!caption.empty())
            label.CAPTION = caption;
        if (!description.empty())
            label.DESCRIPTION = description;
        c->SETHYPERLABEL(label);
    }
}

void DTAVIEWERBASIS::TOOLTIPNEU() {
    // Passes the global glTooltips setting to every child, not only to the row controls.
    for (CONTROL* c : GETALLCHILDREN())
        if (c)
            c->USEHLFORTOOLTIP(glTooltips);
}

void DTAVIEWERBASIS::FARBENNEU() {
    if (!isDestroyed())
        PAINTNEW();
}

void DTAVIEWERBASIS::BUTBEENDEN() {
    if (!isDestroyed())
        ENDWINDOW();
}

// A control listed twice, such as a shared spacer, is destroyed once; every slot is nulled, then
// the lists and language texts are cleared before the base destroys the window.
void DTAVIEWERBASIS::DESTROY() {
    if (isDestroyed())
        return;
    std::vector<CONTROL*> done;
    for (CONTROL*& c : _ACONTROLS) {
        if (c && std::find(done.begin(), done.end(), c) == done.end()) {
            done.push_back(c);
            destroyControl(c);
        }
        c = nullptr;
    }
    _ASPRACHE = LanguageTexts();
    _ACONTROLS.clear();
    _ALAYOUT.clear();
    GCHILDAPPWINDOW::DESTROY();
}

void DTAVIEWERBASIS::PAINT(GRAPHICS* oGraphics) {
    paintBackground(oGraphics);
}

// ---------------------------------------------------------------- shared helpers

WINDOWPLACE DTAVIEWERBASIS::profilePlacement(const std::string& cSection) {
    // A missing entry gives 50,50,500,500. Otherwise x and y are clamped so that at least 50 px
    // stay on the monitor, and width and height are raised to at least 100 and limited by the
    // monitor edge. On a monitor 1920 wide, a stored x of 1900 and width of 400 become x 1870 and
    // width 50.
    const std::string value = GETINISTRING(cSection, "Ansicht", configFile());
    if (value.empty())
        return WINDOWPLACE{50, 50, 500, 500};
    const int mw = foundation::GETMONITORWIDTH();
    const int mh = foundation::GETMONITORHEIGHT();
    const WINDOWPLACE stored = parsePlace(value);
    WINDOWPLACE p;
    p.x = std::min(std::max(stored.x, 0), mw - 50);
    p.y = std::min(std::max(stored.y, 0), mh - 50);
    p.width = std::min(std::max(stored.width, 100), mw - p.x);
    p.height = std::min(std::max(stored.height, 100), mh - p.y);
    return p;
}

void DTAVIEWERBASIS::loadPlacement(const std::string& cSection) {
    const WINDOWPLACE p = profilePlacement(cSection);
    FENAUFFENPOSITIONIEREN(*this, p.x, p.y, p.width, p.height);
}

void DTAVIEWERBASIS::savePlacement(const std::string& cSection) {
    // A minimised window's place is not stored, so the last normal place stays in the profile.
    if (ISICONIC())
        return;
    const POINT o = ORIGIN();
    const DIMENSION s = SIZE();
    WRITEINISTRING(cSection, "Ansicht", formatPlace({o.X, o.Y, s.WIDTH, s.HEIGHT}), configFile());
}

void DTAVIEWERBASIS::loadFont(const std::string& cSection, const std::string& cDefaultFace,
                              int nDefaultPoints, FONT& oFont, std::string& cFontString) {
    const std::string value = GETINISTRING(cSection, "TextFont", configFile());
    // Without an entry, the default face and size are used and the string is built from that font,
    // so saveFont later writes a real value.
    if (value.empty()) {
        SIZEDFONT f(cDefaultFace, nDefaultPoints);
        oFont = f;
        cFontString = FONTTOSTRING(&f);
    } else {
        cFontString = value;
        oFont = STRINGTOFONT(value);
    }
}

void DTAVIEWERBASIS::saveFont(const std::string& cSection, const std::string& cFontString) {
    WRITEINISTRING(cSection, "TextFont", cFontString, configFile());
}

void DTAVIEWERBASIS::loadTextProfile(const std::string& cSection, const std::string& cDefaultFace,
                                     int nDefaultPoints, FONT& oFont, std::string& cFontString) {
    loadPlacement(cSection);
    loadFont(cSection, cDefaultFace, nDefaultPoints, oFont, cFontString);
}

void DTAVIEWERBASIS::saveTextProfile(const std::string& cSection, const std::string& cFontString) {
    savePlacement(cSection);
    saveFont(cSection, cFontString);
}

bool DTAVIEWERBASIS::chooseFont(FONT& oFont, std::string& cFontString) {
    DLGFONTSEL dialog(this, cFontString);
    dialog.TRUETYPEFONTS();
    // Cancelling, an empty font name or no font from the dialog leaves both outputs unchanged and
    // returns false.
    if (!dialog.SHOW() || dialog.FONTNAME().empty())
        return false;
    std::optional<SIZEDFONT> f = dialog.FONT();
    if (!f)
        return false;
    oFont = *f;
    cFontString = dialog.FONTTOSTRING();
    return true;
}

void DTAVIEWERBASIS::BUTHILFE() {
    // Does nothing until a help topic has been set.
    if (!helpTopic_.empty())
        showHelpTopic(helpTopic_);
}

void DTAVIEWERBASIS::BUTFONT() {
    // Needs both a font callback and a chosen font; chooseFont updates _OTEXTFONT and _CTEXTFONT
    // before the callback applies them.
    if (applyTextFont_ && chooseFont(_OTEXTFONT, _CTEXTFONT))
        applyTextFont_(_OTEXTFONT);
}

void DTAVIEWERBASIS::BUTDRUCKEN() {
    if (!printableText_)
        return;
    // A print source that returns nullopt prints nothing.
    if (const std::optional<std::string> text = printableText_())
        printText(*text);
}

void DTAVIEWERBASIS::showHelpTopic(const std::string& cTopic) {
    if (goShell)
        goShell->showHelp(cTopic, platform::HelpLookup::alink);
}

void DTAVIEWERBASIS::paintBackground(GRAPHICS* oGraphics) {
    platform::pumpMessages();
    GRAPHICS* g = oGraphics ? oGraphics : _OGRAPHICS.get();
    if (!g || isDestroyed())
        return;
    // Device type 1 gets a plain framed canvas instead of the gradient.
    if (g->GETDEVICETYPE() == 1) {
        g->SETBACKGROUNDCOLOR(15);
        g->PAINTFRAMECANVAS();
        return;
    }
    // The gradient colours come from palette entries 3 and 4 only when the palette has at least
    // five entries; otherwise the graphics keeps its current colours.
    if (gaColours.size() >= 5) {
        g->SETBACKGROUNDCOLOR(gaColours[3]);
        g->SETGRADIENTCOLOR(gaColours[4]);
    }
    g->PAINTSPOTCANVAS(gnGradient, gnGradientDir);
}

platform::FileHandle DTAVIEWERBASIS::openViewedFile() {
    // An empty file name counts as unopenable, and both failure cases report kTextUnreadable when
    // a message sink exists. The caller closes a valid handle.
    const platform::FileHandle h =
        _CFILENAME.empty() ? platform::invalidFile : platform::openFile(_CFILENAME, platform::FileAccess::read);
    if (h == platform::invalidFile && goMsg)
        goMsg->MELDUNGFEHLER(_ASPRACHE(kTextUnreadable));
    return h;
}

void DTAVIEWERBASIS::printText(const std::string& cText) {
    if (goShell)
        goShell->printPlainText(_ASPRACHE(kTextTitle), cText);
}
