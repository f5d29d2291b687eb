/*
 * Supplies the shared frame of the GPS tool windows. The constructor registers the window with the
 * shell and restores its saved place. addButton records each button with its designed distance
 * from the right edge, and placeButtons lays the row out again when the captions change. The place
 * is one value of four five-digit fields, read by PROFILLADEN and written by PROFILSICHERN.
 * DESTROY saves the place, destroys the buttons and leaves the registry before calling the base,
 * so the handle is still there when the place is read.
 */
#include "gpsdialog/gpstoolwindow.h"

#include <algorithm>
#include <cmath>

#include "controls/buttons.h"
#include "controls/statusbar2.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/numbers.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "foundation/text.h"
#include "graphics/graphics.h"
#include "shell/config.h"
#include "shell/startup.h"

namespace {

// A place field: five characters, leading zeros, "-0050" below 0.
std::string fiveDigits(int n) {
    // Clamping keeps exactly five characters, with four digits after a minus sign. Example: −50
    // gives "0050" and then "-0050"; 123 gives "00123".
    n = std::clamp(n, -9999, 99999);
    std::string d = std::to_string(n < 0 ? -n : n);
    const std::size_t width = n < 0 ? 4 : 5;
    if (d.size() < width)
        d.insert(0, width - d.size(), '0');
    return n < 0 ? "-" + d : d;
}

int fieldNumber(const std::string& value, std::size_t from) {
    // Reads the five characters starting at from and truncates any fraction.
    return static_cast<int>(std::trunc(readNumber(text::field(value, from, 5))));
}

}  // namespace

GpsToolWindow::GpsToolWindow(WINDOW* oOwner, const GpsToolWindowRow& row) : GCHILDAPPWINDOW(oOwner), row_(row) {
    if (goShell)
        goShell->REGISTERCHILD(this, row_.key, 2, row_.imageName, row_.printKind);
    SETSTYLE(platform::WS_MAXIMIZEBOX, false);
    SETSTYLE(platform::WS_MINIMIZEBOX, false);
    SETICON(ICOAPP_VO());
    PROFILLADEN();
}

GpsToolWindow::~GpsToolWindow() {
    if (!isDestroyed())
        GpsToolWindow::DESTROY();
}

GTRANSPUSHBUTTON* GpsToolWindow::addButton(const char* cName, int nDistance, const USUAL& uCaption,
                                           const char* cCaption, const char* cDescription) {
    auto* b = createControl<GTRANSPUSHBUTTON>(123, POINT{CANVASAREA().WIDTH - nDistance, 2},
                                             DIMENSION{kButtonWidth, kButtonHeight},
                                             uCaption, cName);
    b->SETHYPERLABEL(HYPERLABEL{cName, cCaption, cDescription, ""});
    b->SETSHADOW(true);
    b->SHOW();
    buttons_.emplace_back(b, nDistance);
    return b;
}

int GpsToolWindow::placeButtons() {
    // From the right edge leftwards, with the design's gaps between the
    // buttons; a caption wider than the design's button (German) widens
    // its button to the left.
    const int width = CANVASAREA().WIDTH;
    int left = width;     // the left edge of the button placed last
    int designed = 0;     // its distance from the right edge in the design
    for (auto& [button, distance] : buttons_) {
        // Null entries are skipped and do not update designed.
        if (!button)
            continue;
        const int w = buttonWidthForCaption(*button, kButtonWidth);
        // Each step moves left by the designed gap to the previous button plus this button's
        // width. Example with distances 62 and 124 and 60-pixel captions: the buttons land at
        // width − 62 and width − 124. An 80-pixel first caption shifts both 20 further left and
        // keeps the 2-pixel gaps.
        left -= (distance - designed - kButtonWidth) + w;
        designed = distance;
        button->SIZE(DIMENSION{w, kButtonHeight});
        button->ORIGIN(POINT{left, 2});
    }
    return width - left;
}

void GpsToolWindow::paintBackground(GRAPHICS& g) {
    // Device type 1 gets the plain frame fill. Otherwise the gradient needs at least five user
    // colours and uses entries 3 and 4; with fewer, nothing is painted.
    if (g.GETDEVICETYPE() == 1) {
        g.SETBACKGROUNDCOLOR(15);
        g.PAINTFRAMECANVAS();
    } else if (gaColours.size() >= 5) {
        g.SETBACKGROUNDCOLOR(gaColours[3]);
        g.SETGRADIENTCOLOR(gaColours[4]);
        g.PAINTSPOTCANVAS(gnGradient, gnGradientDir);
    }
}

void GpsToolWindow::SPRACHE() {
    _ASPRACHE = applyLanguageTexts(*this);
    placeButtons();  // the captions' widths change with the language
}

void GpsToolWindow::TOOLTIPNEU() {
    for (CONTROL* c : GETALLCHILDREN()) c->USEHLFORTOOLTIP(glTooltips);
}

void GpsToolWindow::STATUSDESC(CONTROL* oControl) {
    if (oControl && goShell && goShell->statusBar())
        goShell->statusBar()->CONTROLTEXT(oControl->GETHYPERLABEL().DESCRIPTION, *oControl);
}

void GpsToolWindow::BUTHILFE() {
    if (goShell)
        goShell->showHelp(row_.helpTopic);
}

void GpsToolWindow::BUTBEENDEN() { ENDWINDOW(); }

void GpsToolWindow::PROFILLADEN() {
    const std::string value = GETINISTRING(row_.iniSection, "Ansicht", gcUserDir + "planovex.ini");
    // These defaults are used when the section holds no value yet.
    int x = 50, y = 50, w = 500, h = 500;
    if (!value.empty()) {
        x = fieldNumber(value, 0);
        y = fieldNumber(value, 5);
        w = fieldNumber(value, 10);
        h = fieldNumber(value, 15);
    }
    FENAUFFENPOSITIONIEREN(*this, x, y, w, h);
}

void GpsToolWindow::PROFILSICHERN() {
    // A minimised window or one without a handle is not saved, so the last normal place survives.
    if (ISICONIC() || !HANDLE())
        return;
    const POINT o = ORIGIN();
    const DIMENSION s = SIZE();
    WRITEINISTRING(row_.iniSection, "Ansicht",
                   fiveDigits(o.X) + fiveDigits(o.Y) + fiveDigits(s.WIDTH) + fiveDigits(s.HEIGHT),
                   gcUserDir + "planovex.ini");
}

void GpsToolWindow::DESTROY() {
    if (isDestroyed())
        return;
    PROFILSICHERN();
    for (auto& [button, distance] : buttons_)
        if (button)
            destroyControl(button);
    buttons_.clear();
    if (goShell)
        goShell->REMOVECHILD(this);
    GCHILDAPPWINDOW::DESTROY();
}
