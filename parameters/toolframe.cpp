/*
 * Implements the frame shared by the parameter windows. The constructor binds the help and close
 * buttons, and registerFrame enters the window in the shell and checks its menu item. BEENDEN
 * undoes both exactly once, after saving the window's place. The place is kept in planovex.ini in
 * the user folder, under the key Ansicht of the row's section, as five-character fields: x and y,
 * then width and height for resizable windows. PROFILLADEN reads these fields back with
 * fieldNumber. FARBENNEU gives the colour group the row's brush, and PAINT draws the gradient
 * background from the shared colour list.
 */
#include "parameters/toolframe.h"

#include <algorithm>
#include <cstdio>

#include "controls/menuextra.h"
#include "controls/prnstring.h"
#include "controls/statusbar2.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

// The number that a field's leading characters form (optional sign, digits);
// 0 when there is none.
int fieldNumber(const std::string& value, std::size_t from) {
    // A start past the end reads as 0, as for the size fields of a value saved by a fixed window.
    if (from >= value.size())
        return 0;
    // Each field is five characters wide, so the scan stops at the next field even when digits
    // follow directly: for "00120-0030" the field at 5 is "-0030", which gives -30.
    const std::string field = value.substr(from, 5);
    std::size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    int n = 0;
    bool any = false;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        n = n * 10 + (field[i] - '0');
        any = true;
    }
    if (!any)
        return 0;
    return negative ? -n : n;
}

// Writes n as exactly five characters so the fields line up for fieldNumber: 37 becomes "00037"
// and -37 becomes "-0037"; values out of range are clamped to 99999 or -9999.
std::string fiveDigits(int n) {
    char buf[16];
    if (n < 0)
        std::snprintf(buf, sizeof buf, "-%04d", std::min(-n, 9999));
    else
        std::snprintf(buf, sizeof buf, "%05d", std::min(n, 99999));
    return buf;
}

std::string iniFile() {
    return gcUserDir + "planovex.ini";
}

}  // namespace

TOOLDIALOGFRAME::TOOLDIALOGFRAME(WINDOW* oOwner, const platform::DialogTemplate& tpl, const TOOLFRAMEROW& row)
    : GDIALOGWINDOW(oOwner, &tpl, false), row_(row) {
    SETICONSM(ICOAPP_VO());
    if (row_.resizable)
        SETSTYLE(platform::WS_THICKFRAME, true);
    bindCommand("BUTHILFE", [this] { BUTHILFE(); });
    bindCommand("BUTBEENDEN", [this] { BUTBEENDEN(); });
}

TOOLDIALOGFRAME::~TOOLDIALOGFRAME() {
    // A window released without its close steps leaves no registry row.
    if (registered_ && !ended_ && goShell)
        goShell->REMOVECHILD(this);
}

void TOOLDIALOGFRAME::registerFrame() {
    if (!goShell)
        return;
    goShell->REGISTERCHILD(this, row_.key, 1, row_.imageName, 1);
    registered_ = true;
    if (MENUEXTRA* menu = goShell->menu())
        menu->CHECKITEM(USUAL(std::string(row_.menuItem)));
}

void TOOLDIALOGFRAME::SPRACHE() {
    _ASPRACHE = applyLanguageTexts(*this);
    if (!row_.resizable && ISVISIBLE())
        PAINTNEW();
}

void TOOLDIALOGFRAME::TOOLTIPNEU() {
    for (CONTROL* c : GETALLCHILDREN()) c->USEHLFORTOOLTIP(glTooltips);
}

void TOOLDIALOGFRAME::FARBENNEU() {
    // brushIndex counts from 1; an index of 0 wraps to a huge size_t, fails the bound check and
    // leaves the controls as they are.
    const std::size_t k = static_cast<std::size_t>(row_.brushIndex - 1);
    if (k < gaBrushes.size()) {
        for (CONTROL* c : colourGroup_)
            if (c)
                c->BACKGROUND(gaBrushes[k]);
        coloured_ = true;
    }
    if (ISVISIBLE())
        PAINTNEW();
}

void TOOLDIALOGFRAME::BUTHILFE() {
    if (goShell)
        goShell->showHelp(row_.helpTopic);
    else
        showHelpTopic(row_.helpTopic);
}

void TOOLDIALOGFRAME::BUTBEENDEN() {
    ENDWINDOW();
}

void TOOLDIALOGFRAME::PROFILLADEN() {
    const std::string value = GETINISTRING(row_.section, "Ansicht", iniFile());
    if (value.empty()) {
        // No saved value yet, as on the first opening: the window is placed at the default 50, 50.
        FENAUFFENPOSITIONIEREN(*this, 50, 50);
        return;
    }
    const int x = fieldNumber(value, 0);
    const int y = fieldNumber(value, 5);
    if (!row_.resizable) {
        FENAUFFENPOSITIONIEREN(*this, x, y);
        return;
    }
    // A saved size is never taken below the row's minWidth or a height of 200, and negative
    // positions are raised to 0; a fixed window keeps a saved negative position as it is.
    const int w = std::max(row_.minWidth, fieldNumber(value, 10));
    const int h = std::max(200, fieldNumber(value, 15));
    FENAUFFENPOSITIONIEREN(*this, std::max(0, x), std::max(0, y), w, h);
}

void TOOLDIALOGFRAME::PROFILSICHERN() {
    // Nothing is written while the window is minimised or destroyed, so the place saved last stays
    // in the file.
    if (ISICONIC() || isDestroyed())
        return;
    const POINT o = ORIGIN();
    std::string value = fiveDigits(o.X) + fiveDigits(o.Y);
    if (row_.resizable) {
        const DIMENSION s = SIZE();
        value += fiveDigits(s.WIDTH) + fiveDigits(s.HEIGHT);
    }
    WRITEINISTRING(row_.section, "Ansicht", value, iniFile());
}

void TOOLDIALOGFRAME::showDescription(CONTROL* oControl) {
    if (!oControl || !oControl->HASHYPERLABEL() || !goShell || !goShell->statusBar())
        return;
    goShell->statusBar()->CONTROLTEXT(oControl->GETHYPERLABEL().DESCRIPTION);
}

void TOOLDIALOGFRAME::STATUSDESC(CONTROL* oControl) {
    showDescription(oControl);
}

void TOOLDIALOGFRAME::PAINT(GRAPHICS* oGraphics) {
    GRAPHICS* g = oGraphics ? oGraphics : _OGRAPHICS.get();
    // Needs at least five colours, because indexes 3 and 4 give the two ends of the gradient.
    if (!g || ISICONIC() || !ISVISIBLE() || gaColours.size() < 5)
        return;
    g->SETBACKGROUNDCOLOR(gaColours[3]);
    g->SETGRADIENTCOLOR(gaColours[4]);
    g->PAINTSPOTCANVAS(gnGradient, gnGradientDir);
}

void TOOLDIALOGFRAME::CLOSE() {
    BEENDEN();
}

void TOOLDIALOGFRAME::BEENDEN() {
    // ended_ makes the steps run once even when CLOSE arrives again, and it tells the destructor
    // that the registry row is already gone.
    if (ended_)
        return;
    ended_ = true;
    PROFILSICHERN();
    if (goShell && registered_) {
        goShell->REMOVECHILD(this);
        if (MENUEXTRA* menu = goShell->menu())
            menu->UNCHECKITEM(USUAL(std::string(row_.menuItem)));
    }
    colourGroup_.clear();
    _ASPRACHE = LanguageTexts();
}

int TOOLDIALOGFRAME::frameWidth() const {
    // The outer width minus the right edge of the canvas area, which is what the borders add to
    // the width.
    return SIZE().WIDTH - CANVASAREA().RIGHT();
}

bool TOOLDIALOGFRAME::enforceMinimumSize(int nMinHeight, int nMinWidth) {
    const DIMENSION s = SIZE();
    // The height is fixed first and the width only on a later call, because each change returns
    // TRUE at once: a window 150 high and 100 wide with minima 200 and 300 first becomes 200 high,
    // then 300 wide on the next call.
    if (s.HEIGHT < nMinHeight) {
        SIZE(DIMENSION{s.WIDTH, nMinHeight});
        const POINT o = ORIGIN();
        const int screenHeight = platform::screenInfo().primaryHeight;
        // Applies only when the screen height is known. A window whose lower edge would pass the
        // bottom of the screen is moved up so that it ends there: with a screen of 1080, y 950 and
        // a minimum of 200, 1080-950-200 = -70, so y becomes 880.
        if (screenHeight > 0 && screenHeight - o.Y - nMinHeight < 0)
            ORIGIN(POINT{o.X, screenHeight - nMinHeight});
        return true;
    }
    if (s.WIDTH < nMinWidth) {
        SIZE(DIMENSION{nMinWidth, s.HEIGHT});
        return true;
    }
    return false;
}

void TOOLDIALOGFRAME::printText(const std::string& cTitle, const std::string& cText) {
    if (!goShell || !goShell->PRODRUCKEREINSTELLEN(true))
        return;
    // The print device is created on first use and kept in the global for later jobs.
    if (!goPrintingDevice)
        goPrintingDevice = std::make_unique<platform::PRINTINGDEVICE>();
    auto job = std::make_unique<PRNSTRING>(cTitle, cText);
    if (job->ISVALID()) {
        job->START();
        if (goMsg)
            goMsg->MELDUNGERFOLG(goShell->texts()(21));
    } else if (goMsg) {
        goMsg->MELDUNGFEHLER(goShell->texts()(1));
    }
    // The job is destroyed whether it started or not.
    job->DESTROY();
}
