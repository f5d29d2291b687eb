/*
 * Runs a fractal slide show in a child window of the shell. The constructor registers the window,
 * places it from planovex.ini and builds the close button. PAINT picks the next picture's
 * parameters: the step cycles 1–25 and the variant 1–5, and both are derived from the shared chart
 * random generator before the surface draws. The timer and left clicks call PAINTNEW, and a size
 * change redraws the kept parameters. painting_ and retiredSurfaces_ keep a surface alive when the
 * window is destroyed during a drawing.
 */
#include "charts/fractalwindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "charts/fractal.h"
#include "controls/buttons.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "foundation/text.h"
#include "platform/statusbar.h"
#include "shell/config.h"
#include "shell/winshell.h"
#include "controls/statusbar2.h"

namespace {

// Texts of the window.
constexpr int kTextCaption = 1;

// A whole number from 0 to n - 1.
int32_t randomBelow(int32_t n) { return static_cast<int32_t>(std::floor(n * fractalRandom())); }

// Five characters with leading zeros; a negative number keeps its sign in
// front ("-0012"), so that it reads back as the same number.
std::string fiveDigits(int value) {
    // The clamp keeps every value within five characters, e.g. 345 gives "00345" and -12 gives
    // "-0012".
    value = std::clamp(value, -9999, 99999);
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    const size_t width = negative ? 4 : 5;
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

int16_t fieldNumber(const std::string& value, size_t start) {
    // Reads the five-character field at start, trimmed on the left. An empty or unparsable field
    // gives 0, and numbers are clamped to the int16_t range, so "-0012" reads as -12.
    const std::string field = text::trimmedLeft(text::field(value, start, 5));
    if (field.empty())
        return 0;
    double number = 0.0;
    auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (ec != std::errc() || std::isnan(number))
        return 0;
    return static_cast<int16_t>(std::clamp(number, -32768.0, 32767.0));
}

const char* const kSection = "FraktalFenster";
const char* const kKey = "Ansicht";

}  // namespace

DTAFRAKTALE::DTAFRAKTALE(WINDOW* oOwner, int nInstance) : GCHILDAPPWINDOW(oOwner) {
    _WFENSTERNR = static_cast<uint16_t>(nInstance);
    const std::string n = std::to_string(_WFENSTERNR);
    if (goShell)
        goShell->REGISTERCHILD(this, "FRAKTAL_" + n, 3, "pvx_Fraktal_" + n, 2);
    SETICON(ICOAPP_VO());
    PROFILLADEN();
    // A single button, kept 67 pixels in from the right edge by EXPOSE.
    _ABUTTONABSTAND.assign(1, 67);
    _ABUTTONS.assign(1, nullptr);
    const FONT font("MS Sans Serif", 8, true);
    const int canvasWidth = CANVASAREA().WIDTH;
    GTRANSPUSHBUTTON* button = createControl<GTRANSPUSHBUTTON>(123, POINT{canvasWidth - _ABUTTONABSTAND[0], 2},
                                                               DIMENSION{65, 20}, USUAL(), "BUTBEENDEN");
    button->SETHYPERLABEL(HYPERLABEL{"BUTBEENDEN", "", "", ""});
    button->SETSHADOW(true);
    button->SETFONT(font);
    button->SHOW();
    _ABUTTONS[0] = button;
    bindCommand("BUTBEENDEN", [this] { BUTBEENDEN(); });
    TOOLTIPNEU();
    SPRACHE();
    // Timer intervals in milliseconds: 180 s while visible, 60 s while hidden.
    _NINTERVALL = 180000;
    _NINTERVALLVERDECKT = 60000;
    if (_OGRAPHICS)
        _WFARBANZAHL = static_cast<uint16_t>(_OGRAPHICS->SETCOLORCODE(64, 128, 192));
}

DTAFRAKTALE::~DTAFRAKTALE() {
    if (!isDestroyed())
        DESTROY();
}

void DTAFRAKTALE::DESTROY() {
    // DESTROY may run twice, from an explicit close and from the destructor; the second call does
    // nothing.
    if (isDestroyed())
        return;
    // The placement is saved before the buttons and the window handle go.
    PROFILSICHERN();
    for (GTRANSPUSHBUTTON*& button : _ABUTTONS) {
        if (button)
            destroyControl(button);
        button = nullptr;
    }
    if (goShell)
        goShell->REMOVECHILD(this);
    // A drawing that runs below us still uses the surface: it is emptied
    // (the drawing then ends at once) and kept until the window object goes.
    if (painting_ > 0 && _OGRAPHICS) {
        _OGRAPHICS->DESTROY();
        retiredSurfaces_.push_back(std::move(_OGRAPHICS));
    }
    GCHILDAPPWINDOW::DESTROY();
}

void DTAFRAKTALE::FENAKTIVESSCHLIESSEN() { ENDWINDOW(); }

void DTAFRAKTALE::BUTBEENDEN() { ENDWINDOW(); }

void DTAFRAKTALE::MOUSEBUTTONUP(MOUSEEVENT& oEvent) {
    GCHILDAPPWINDOW::MOUSEBUTTONUP(oEvent);
    if (oEvent.ISLEFTBUTTON())
        PAINTNEW();
}

void DTAFRAKTALE::TIMEREVENT(DWORD) {
    if (!ISICONIC() && ISVISIBLE())
        PAINTNEW();
    else
        SETTIMER(_NINTERVALLVERDECKT);
}

void DTAFRAKTALE::PROFILLADEN() {
    const std::string value = GETINISTRING(kSection, kKey, gcUserDir + "planovex.ini");
    // Without an entry the window opens at 50, 50 with a size of 350×350; otherwise four
    // five-character fields at offsets 0, 5, 10 and 15 are read.
    int x = 50, y = 50, width = 350, height = 350;
    if (!value.empty()) {
        x = fieldNumber(value, 0);
        y = fieldNumber(value, 5);
        width = fieldNumber(value, 10);
        height = fieldNumber(value, 15);
    }
    FENAUFFENPOSITIONIEREN(*this, x, y, width, height);
}

void DTAFRAKTALE::PROFILSICHERN() {
    // An iconic window keeps its last saved placement.
    if (ISICONIC() || !HANDLE())
        return;
    const POINT origin = ORIGIN();
    const DIMENSION size = SIZE();
    const std::string value =
        fiveDigits(origin.X) + fiveDigits(origin.Y) + fiveDigits(size.WIDTH) + fiveDigits(size.HEIGHT);
    WRITEINISTRING(kSection, kKey, value, gcUserDir + "planovex.ini");
}

void DTAFRAKTALE::EXPOSE(const BOUNDINGBOX& oExposedArea) {
    GCHILDAPPWINDOW::EXPOSE(oExposedArea);
    // Nothing moves while a resize drag is under way.
    if (isDestroyed() || !ISVISIBLE() || _LRESIZEAKTIV)
        return;
    const int canvasWidth = CANVASAREA().WIDTH;
    for (size_t i = 0; i < _ABUTTONS.size(); ++i)
        if (_ABUTTONS[i])
            _ABUTTONS[i]->ORIGIN(POINT{canvasWidth - _ABUTTONABSTAND[i], 2});
}

void DTAFRAKTALE::SPRACHE() {
    // The window's number goes into the caption where text 1 has a "#"; the
    // numbered texts keep the caption as shown.
    _ASPRACHE = applyLanguageTexts(*this);
    std::string caption = _ASPRACHE(kTextCaption);
    if (const size_t hash = caption.find('#'); hash != std::string::npos)
        caption.replace(hash, 1, std::to_string(_WFENSTERNR));
    std::vector<std::string> items = _ASPRACHE.items();
    if (!items.empty()) {
        items[0] = caption;
        _ASPRACHE = LanguageTexts(std::move(items));
    }
    CAPTION(caption);
}

void DTAFRAKTALE::STATUSDESC(CONTROL* oControl) {
    if (oControl && goShell && goShell->statusBar())
        goShell->statusBar()->CONTROLTEXT(oControl->GETHYPERLABEL().DESCRIPTION, *oControl);
}

void DTAFRAKTALE::TOOLTIPNEU() {
    for (CONTROL* control : GETALLCHILDREN())
        control->USEHLFORTOOLTIP(glTooltips);
}

void DTAFRAKTALE::PAINT(GRAPHICS*) {
    GRAPHICS* g = _OGRAPHICS.get();
    if (!g)
        return;
    const int32_t w = g->GETDEVICEWIDTH();
    const int32_t h = g->GETDEVICEHEIGHT();
    // The timer is stopped during drawing and rearmed afterwards.
    SETTIMER(0);
    fractalSeedRandom(fractalSecondsSinceMidnight());
    // The first picture starts at a random step from 1, 6, 11, 16 and 21 with variant 1. Later
    // pictures advance both cyclically, e.g. step 25 goes to 1 and variant 5 goes to 1.
    if (_WBREITE == 0) {
        _WSCHRITT = static_cast<uint16_t>(5 * randomBelow(5) + 1);
        _WVARIANTE = 1;
    } else {
        _WSCHRITT = static_cast<uint16_t>(_WSCHRITT % 25 + 1);
        _WVARIANTE = static_cast<uint16_t>(_WVARIANTE % 5 + 1);
    }
    // A size change after the first picture redraws the kept parameters.
    const bool redraw = (w != _WBREITE || h != _WHOEHE) && _WBREITE != 0;
    _WBREITE = static_cast<uint16_t>(w);
    _WHOEHE = static_cast<uint16_t>(h);

    ARRAY param;
    if (redraw) {
        param = _APARAMETER;
    } else {
        const int32_t N = _WFARBANZAHL;
        // randomBelow(N + 1) lies in 0..N, and 0 is raised to 1, so colour indices lie in 1..N.
        _WHINTERGRUND = static_cast<uint16_t>(std::max(std::min(randomBelow(N + 1), N), 1));
        _WLINIENFARBE = static_cast<uint16_t>(std::max(std::min(randomBelow(N + 1), N), 1));
        g->SETBACKGROUNDCOLOR(_WHINTERGRUND);
        g->SETLINECOLOR(_WLINIENFARBE);
        int zoomMode = 3;
        // Only variant 1 draws fresh random numbers and zoom mode 1, a new target from the
        // family's window. Variants 2–4 zoom into the stored target and pick another, and variant
        // 5 zooms without picking, so five pictures share one set of numbers.
        if (_WVARIANTE == 1) {
            for (double& z : _NZUFALL)
                z = fractalRandom();
            zoomMode = 1;
        } else if (_WVARIANTE == 5) {
            zoomMode = 2;
        }
        const double Z1 = _NZUFALL[0], Z2 = _NZUFALL[1], Z3 = _NZUFALL[2], Z4 = _NZUFALL[3], Z5 = _NZUFALL[4];
        // Steps 1–5 give family 1, and so on up to 21–25 for family 5.
        const int family = (_WSCHRITT - 1) / 5 + 1;
        param = makeArray(kFractalParamCount);
        USUALARRAY& a = *param;
        auto set = [&](int pos, const USUAL& v) { a[static_cast<size_t>(pos - 1)] = v; };
        switch (family) {
        case 1:
            set(FRACT_TOP, 0.4), set(FRACT_BOTTOM, -0.4), set(FRACT_RIGHT, 0.7), set(FRACT_LEFT, -0.7);
            break;
        case 2:
            set(FRACT_TOP, -0.625), set(FRACT_BOTTOM, -0.69), set(FRACT_RIGHT, -0.419), set(FRACT_LEFT, -0.475);
            break;
        case 3:
            set(FRACT_TOP, 0.5), set(FRACT_BOTTOM, -0.5), set(FRACT_RIGHT, 0.7), set(FRACT_LEFT, -0.7);
            break;
        case 4:
            set(FRACT_TOP, 1), set(FRACT_BOTTOM, -1), set(FRACT_RIGHT, 1), set(FRACT_LEFT, -1);
            break;
        default:
            set(FRACT_TOP, 0.7), set(FRACT_BOTTOM, -0.7), set(FRACT_RIGHT, 1.6), set(FRACT_LEFT, -1.6);
            break;
        }
        set(FRACT_MAXITER, family == 4 ? 32 + randomBelow(32) : 48 + randomBelow(16));
        switch (family) {
        case 1:
            set(FRACT_BAILOUT, 3.9 + 0.2 * Z1), set(FRACT_MULTIPLIER, 1.9 + 0.2 * Z2);
            set(FRACT_JULIARE, -1.27 + 0.02 * Z3), set(FRACT_JULIAIM, 0.03 + 0.02 * Z4);
            break;
        case 2:
            set(FRACT_BAILOUT, 3.9 + 0.2 * Z1), set(FRACT_MULTIPLIER, 1.5 + 0.2 * Z2);
            break;
        case 3:
            set(FRACT_BAILOUT, 3.99 + 0.02 * Z1), set(FRACT_MULTIPLIER, 1.99 + 0.02 * Z2);
            set(FRACT_JULIARE, -1.27 + 0.02 * Z3), set(FRACT_JULIAIM, 0.07 + 0.02 * Z4);
            break;
        case 4:
            set(FRACT_BAILOUT, 2.09 + 0.26 * Z1), set(FRACT_MULTIPLIER, -1.68 + 0.26 * Z2);
            set(FRACT_JULIARE, -0.35 + 0.04 * Z1), set(FRACT_JULIAIM, 0.2 + 0.04 * Z2);
            break;
        default:
            set(FRACT_BAILOUT, 4.1 + 0.2 * Z1), set(FRACT_MULTIPLIER, 1.3 + 0.2 * Z2);
            set(FRACT_JULIARE, -1.27 - 0.02 * Z3), set(FRACT_JULIAIM, 0.33 + 0.02 * Z4);
            break;
        }
        // Families 4 and 5 take curves 1–4; the others take curves 2–4.
        const int curveBase = family >= 4 ? 1 : 2;
        const int curveSpan = family >= 4 ? 4 : 3;
        set(FRACT_OUTMODE, 3 + randomBelow(5));
        set(FRACT_OUTFLAGS, randomBelow(8));
        set(FRACT_OUTCURVE, curveBase + randomBelow(curveSpan));
        set(FRACT_INMODE, 3 + randomBelow(5));
        set(FRACT_INFLAGS, randomBelow(8));
        set(FRACT_INCURVE, curveBase + randomBelow(curveSpan));
        set(FRACT_ORDER, randomBelow(5));
        set(FRACT_ZOOMMODE, zoomMode);
        set(FRACT_ZOOMSCORE, randomBelow(3));
        set(FRACT_ZOOMDIVISOR, 5);
        set(FRACT_ZOOMFRAME, 0);
        set(FRACT_FORMULA, static_cast<int>(std::floor(15 * Z5)));
        // The kept copy has zoom mode 4, so a redraw after resizing shows the window just drawn
        // instead of zooming on.
        _APARAMETER = std::make_shared<USUALARRAY>(a);
        (*_APARAMETER)[FRACT_ZOOMMODE - 1] = 4;
    }
    lastDrawn_ = param;
    // painting_ tells DESTROY that a drawing is running on the surface.
    ++painting_;
    g->PAINTFRACTAL(0, 0, w, h, 0, param, true);
    --painting_;
    // A window closed during the drawing arms no timer.
    if (!isDestroyed())
        SETTIMER(_NINTERVALL);
}
