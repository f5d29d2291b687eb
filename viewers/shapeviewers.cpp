/*
 * Provides two shapefile viewer windows, source and target, that paint a shapefile onto their
 * canvas, show the map coordinates under the mouse and fit their height to the file's aspect
 * ratio. Each paint opens the file through the surface's shape operations, paints it, reads its
 * bounding box to derive pixel-per-unit factors and closes it again; MOUSEMOVE maps canvas pixels
 * back through those factors. The target viewer differs only in its shell registration and its
 * profile section, reached through the virtual INITSELF, PROFILLADEN and PROFILSICHERN.
 * GETSHAPESIZE reads the extent straight from the file's 100-byte main header.
 */
#include "viewers/shapeviewers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "controls/buttons.h"
#include "foundation/byteorder.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/placement.h"
#include "graphics/gmath.h"
#include "platform/controls.h"
#include "platform/fileio.h"
#include "platform/runtime.h"
#include "platform/windowops.h"
#include "shell/winshell.h"
#include "viewers/shapefile.h"
#include "viewers/shapehandle.h"

namespace {

// Profile sections holding the window placement, one per viewer kind.
constexpr const char* kSourceSection = "ShapeQuellViewer";
constexpr const char* kTargetSection = "ShapeZielViewer";

// The text most recently written to a read-out, shared by every shapefile
// viewer.
std::optional<std::string>& lastReadout() {
    // Static, so the text is shared across viewers: a text equal to the last one written by any
    // viewer is not written again.
    static std::optional<std::string> text;
    return text;
}

// A value with two decimals, decimal point, no leading blanks.
std::string twoDecimals(double v) {
    char buf[64];
    // Fixed notation with two decimals; a failed conversion yields a row of asterisks instead of a
    // number.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (r.ec != std::errc())
        return "***************";
    std::string s(buf, r.ptr);
    // Rounding a tiny negative such as -0.004 gives "-0.00", which is shown as "0.00".
    if (s == "-0.00")
        s = "0.00";
    return s;
}

double leDouble(const unsigned char* p) { return byteorder::leF64(p); }

}  // namespace

bool GETSHAPESIZE(const std::string& cFile, double& nWidth, double& nHeight) {
    nWidth = 0;
    nHeight = 0;
    // An empty name is not opened; the outputs stay 0 and the call returns false.
    const platform::FileHandle fd =
        cFile.empty() ? platform::invalidFile : platform::openFile(cFile, platform::FileAccess::read);
    if (fd != platform::invalidFile) {
        unsigned char h[100];
        const int64_t got = platform::readFileAt(fd, 0, h, sizeof h);
        // Only a full header whose big-endian file code is 9994 is used; the extent comes from the
        // little-endian doubles Xmin at 36, Ymin at 44, Xmax at 52 and Ymax at 60, so the width is
        // Xmax - Xmin.
        if (got == static_cast<int64_t>(sizeof h) &&
            GCHBIGENDTOL(std::string(reinterpret_cast<const char*>(h), 4)) == 9994) {
            nWidth = leDouble(h + 52) - leDouble(h + 36);
            nHeight = leDouble(h + 60) - leDouble(h + 44);
        }
        platform::closeFile(fd);
    }
    // An extent that is not a finite number cannot size a window.
    if (!std::isfinite(nWidth) || !std::isfinite(nHeight)) {
        nWidth = 0;
        nHeight = 0;
    }
    // True only for a nonzero extent in both directions; a negative extent also counts.
    return nWidth != 0 && nHeight != 0;
}

DTASHAPEQUELL::DTASHAPEQUELL(WINDOW* oOwner, const std::string& cShapeFile) : DTAVIEWERBASIS(oOwner) {
    INIT(cShapeFile);
}

// Builds the base without INIT, so a derived viewer can call INIT from its own constructor, where
// the virtual INITSELF and PROFILLADEN reach its overrides.
DTASHAPEQUELL::DTASHAPEQUELL(WINDOW* oOwner, Deferred) : DTAVIEWERBASIS(oOwner) {}

void DTASHAPEQUELL::INIT(const std::string& cShapeFile) {
    INITSELF();
    _CFILENAME = cShapeFile;
    // The placement is loaded after _CFILENAME is set, because it sizes the window from that
    // file's extent.
    PROFILLADEN();
    _LFARBE = false;
    setHelpTopic("a_shapeviewer");
    const FONT font("Arial", 10);
    struct ButtonRow {
        int id;
        const char* name;
    };
    // Each button's name serves as its command name and its hyperlabel name.
    const ButtonRow buttons[] = {{121, "BUTFARBE"}, {122, "BUTAKTUAL"}, {123, "BUTHILFE"}, {124, "BUTBEENDEN"}};
    bindCommand("BUTFARBE", [this] { BUTFARBE(); });
    bindCommand("BUTAKTUAL", [this] { BUTAKTUAL(); });
    bindCommand("BUTHILFE", [this] { BUTHILFE(); });
    bindCommand("BUTBEENDEN", [this] { BUTBEENDEN(); });
    for (const ButtonRow& b : buttons) {
        auto* button = createControl<GTRANSPUSHBUTTON>(b.id, POINT{0, 2}, DIMENSION{68, kViewerRowHeight}, USUAL(),
                                                       std::string(b.name));
        HYPERLABEL label;
        label.NAME = b.name;
        button->SETHYPERLABEL(label);
        button->SETSHADOW(true);
        button->SETFONT(font);
        button->SHOW();
        addRowControl(button, kViewerLeftGroup, kViewerWidthFixed);
    }
    // The read-out shows 0.0 / 0.0 until the first mouse move with valid factors.
    _OREADOUT = createControl<FIXEDTEXT>(125, POINT{0, 2}, DIMENSION{0, kViewerRowHeight}, std::string("0.0 / 0.0"),
                                         platform::SS_LEFT | platform::SS_CENTERIMAGE | platform::SS_LEFTNOWORDWRAP |
                                             platform::WS_VISIBLE);
    _OREADOUT->SETFONT(font);
    _OREADOUT->SHOW();
    addRowControl(_OREADOUT, kViewerRightGroup, kViewerWidthCaption);

    // Mouse moves over the canvas become MOUSEMOVE with canvas pixels, y upward.
    platform::onMouseMove(canvas(), [this](POINT p) { MOUSEMOVE(p); });
    SPRACHE();
    TOOLTIPNEU();
}

DTASHAPEQUELL::~DTASHAPEQUELL() {
    if (!isDestroyed())
        DESTROY();
}

void DTASHAPEQUELL::INITSELF() {
    if (goShell)
        goShell->REGISTERCHILD(this, "SHAPEQUELL", 2, "pvx_ShapeSorce", 2);
}

void DTASHAPEQUELL::DESTROY() {
    if (isDestroyed())
        return;
    // The placement is saved before the base DESTROY; saveShapePlacement writes nothing once
    // isDestroyed() holds.
    PROFILSICHERN();
    if (goShell)
        goShell->REMOVECHILD(this);
    DTAVIEWERBASIS::DESTROY();
    _OREADOUT = nullptr;
}

void DTASHAPEQUELL::PAINT(GRAPHICS* oGraphics) {
    paintBackground(oGraphics);
    // Paints onto the given surface or, when none is passed, onto the window's own.
    GRAPHICS* g = oGraphics ? oGraphics : _OGRAPHICS.get();
    if (!g || isDestroyed())
        return;
    PAINTSHAPECANVAS(*g, _CFILENAME, _LFARBE);
    uint32_t figures = 0;
    ARRAY box;
    // The box arrives as two pairs, lower corner then upper; any other shape leaves the extent and
    // factors from the previous paint.
    GETSHAPEFILEBOX(*g, _CFILENAME, figures, box);
    if (box && box->size() == 2) {
        const ARRAY& lo = (*box)[0].asArray();
        const ARRAY& hi = (*box)[1].asArray();
        if (lo && hi && lo->size() == 2 && hi->size() == 2) {
            _NXMIN = (*lo)[0].asNumber();
            _NYMIN = (*lo)[1].asNumber();
            _NXMAX = (*hi)[0].asNumber();
            _NYMAX = (*hi)[1].asNumber();
            // Pixels per map unit: a device width of 801 over an x extent of 100..500 gives 800 /
            // 400 = 2.
            _NFAKTORX = (g->GETDEVICEWIDTH() - 1) / (_NXMAX - _NXMIN);
            _NFAKTORY = (g->GETDEVICEHEIGHT() - 1) / (_NYMAX - _NYMIN);
        }
    }
    // Each paint opens and closes the file, so nothing stays registered between paints.
    SETSHAPEFILECLOSE(*g, _CFILENAME);
}

void DTASHAPEQUELL::MOUSEMOVE(const POINT& oPosition) {
    // Written as !(> 0) so that NaN factors and zero factors, as before the first paint, both
    // return.
    if (!(_NFAKTORX > 0) || !(_NFAKTORY > 0))
        return;
    // With factor 2 and _NXMIN 100, pixel 50 gives 125.00.
    const double x = _NXMIN + oPosition.X / _NFAKTORX;
    const double y = _NYMIN + oPosition.Y / _NFAKTORY;
    const std::string text = twoDecimals(x) + " / " + twoDecimals(y);
    // Skips the caption update when the text has not changed.
    if (lastReadout() && *lastReadout() == text)
        return;
    lastReadout() = text;
    if (_OREADOUT)
        _OREADOUT->CAPTION(text);
}

void DTASHAPEQUELL::loadShapePlacement(const std::string& cSection) {
    const int monitorHeight = GETMONITORHEIGHT();
    const WINDOWPLACE p = profilePlacement(cSection);
    int y = p.y;
    int height = p.height;
    double w = 0, h = 0;
    if (GETSHAPESIZE(_CFILENAME, w, h)) {
        // Height follows the file's aspect: width 600 with an extent of 300 x 450 gives 900; the
        // value is clamped before R so it fits an int.
        const double fitted = p.width * h / w;
        height = R(std::min(std::max(fitted, -2e9), 2e9));
        // Moves the window up so its bottom stays on the monitor, but not above 0: monitor 1080, y
        // 300 and height 900 give y 180.
        if (y + height > monitorHeight)
            y = std::max(monitorHeight - height, 0);
        // At least 100 pixels, and never past the monitor's bottom.
        height = std::min(std::max(height, 100), monitorHeight - y);
    }
    FENAUFFENPOSITIONIEREN(*this, p.x, y, p.width, height);
}

void DTASHAPEQUELL::saveShapePlacement(const std::string& cSection) {
    if (!isDestroyed())
        savePlacement(cSection);
}

void DTASHAPEQUELL::PROFILLADEN() { loadShapePlacement(kSourceSection); }

void DTASHAPEQUELL::PROFILSICHERN() { saveShapePlacement(kSourceSection); }

void DTASHAPEQUELL::BUTAKTUAL() {
    if (isDestroyed())
        return;
    const int monitorHeight = GETMONITORHEIGHT();
    double w = 0, h = 0;
    if (GETSHAPESIZE(_CFILENAME, w, h)) {
        const POINT origin = ORIGIN();
        const DIMENSION size = SIZE();
        int x = origin.X, y = origin.Y;
        const int width = size.WIDTH;
        // Same fit as loadShapePlacement for the current width, with a 200-pixel minimum; the
        // width and x are not changed here.
        int height = R(std::min(std::max(width * h / w, -2e9), 2e9));
        if (y + height > monitorHeight)
            y = std::max(monitorHeight - height, 0);
        height = std::min(std::max(height, 200), monitorHeight - y);
        // Only changed values are set.
        if (x != origin.X || y != origin.Y)
            ORIGIN(POINT{x, y});
        if (width != size.WIDTH || height != size.HEIGHT)
            SIZE(DIMENSION{width, height});
    }
    // Repaints even when the size could not be read.
    PAINTNEW();
    REPAINT();
}

void DTASHAPEQUELL::BUTFARBE() {
    // PAINTSHAPECANVAS reads _LFARBE: random colours when true, transparent otherwise.
    _LFARBE = !_LFARBE;
    PAINTNEW();
}

// ---------------------------------------------------------------- target

DTASHAPEZIEL::DTASHAPEZIEL(WINDOW* oOwner, const std::string& cShapeFile) : DTASHAPEQUELL(oOwner, Deferred{}) {
    // INIT runs here after the base was built deferred, so INITSELF and PROFILLADEN use the target
    // registration and section.
    INIT(cShapeFile);
}

// DESTROY is called here while the object is still a DTASHAPEZIEL, so PROFILSICHERN saves to the
// target section; called from the base destructor it would reach the source section.
DTASHAPEZIEL::~DTASHAPEZIEL() {
    if (!isDestroyed())
        DESTROY();
}

void DTASHAPEZIEL::INITSELF() {
    if (goShell)
        goShell->REGISTERCHILD(this, "SHAPEZIEL", 2, "pvx_ShapeDest", 2);
}

void DTASHAPEZIEL::PROFILLADEN() { loadShapePlacement(kTargetSection); }

void DTASHAPEZIEL::PROFILSICHERN() { saveShapePlacement(kTargetSection); }

// The keys match the names the viewers register with the shell; any other key yields null. Viewers
// are created without an owner.
std::unique_ptr<WINDOW> makeShapeViewer(const std::string& key, const std::string& file) {
    if (key == "SHAPEQUELL")
        return std::make_unique<DTASHAPEQUELL>(nullptr, file);
    if (key == "SHAPEZIEL")
        return std::make_unique<DTASHAPEZIEL>(nullptr, file);
    return nullptr;
}
