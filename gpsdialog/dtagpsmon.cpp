/*
 * Feeds received bytes through GpsMonitorText, which builds display lines, and shows the finished
 * text in a read-only multiline edit inside a tool window. ADDCHARACTER passes each character on
 * while monitoring runs and copies the display into the edit once a line has been flushed. BUTSTOP
 * pauses monitoring; BUTSTART clears everything and resumes. The global goGpsMonitor points at the
 * live window from construction until DESTROY or the destructor clears it. layout keeps the window
 * wide enough for its buttons and stretches the edit below them.
 */
#include "gpsdialog/dtagpsmon.h"

#include <algorithm>
#include <cmath>

#include "controls/buttons.h"
#include "controls/statusbar2.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/numbers.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "graphics/graphics.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "shell/winshell.h"

DTAGPSMON* goGpsMonitor = nullptr;

namespace {

const GpsToolWindowRow kRow{"GPSMON", "pvx_GpsMon", 1, "GpsPosMonitor", "a_gpsmonitor"};

}  // namespace

// ---------------------------------------------------------------- text

void GpsMonitorText::add(unsigned char c) {
    // A finished line is flushed lazily, on the next character. It gets a CR LF ending, and the
    // display is trimmed first once it has reached kDisplayLimit, by erasing up to the first line
    // end at or after kCutFrom. If no such line end exists, nothing is cut.
    if (lineDone_ || column_ >= kLineWidth) {
        line_ += "\r\n";
        crRead_ = false;
        lineDone_ = false;
        column_ = 0;
        if (display_.size() >= kDisplayLimit) {
            const std::size_t cut = display_.find("\r\n", kCutFrom);
            if (cut != std::string::npos)
                display_.erase(0, cut + 2);
        }
        display_ += line_;
        line_.clear();
    }
    // Only an LF directly after a CR ends a line; any other character in between clears the
    // pending CR.
    if (c != '\n')
        crRead_ = false;
    if (c >= 32) {
        line_ += static_cast<char>(c);
        ++column_;
        return;
    }
    // Control characters below 32 become two decimal digits in brackets, e.g. 13 gives "[13]", and
    // count four columns. A line can therefore pass kLineWidth by up to three before it wraps.
    line_ += "[";
    line_ += static_cast<char>('0' + c / 10);
    line_ += static_cast<char>('0' + c % 10);
    line_ += "]";
    column_ += 4;
    // So "\r\n" shows as "[13][10]" and marks the line done; it reaches display_ only with the
    // following character.
    if (c == '\n' && crRead_)
        lineDone_ = true;
    else if (c == '\r')
        crRead_ = true;
}

void GpsMonitorText::restart() {
    display_.clear();
    line_.clear();
    column_ = 0;
}

// ---------------------------------------------------------------- window

DTAGPSMON::DTAGPSMON(WINDOW* oOwner) : GpsToolWindow(oOwner, kRow) {
    _LMONITORAKTIV = true;
    addButton("BUTBEENDEN", 62, USUAL(""));
    addButton("BUTHILFE", 124, USUAL(""));
    addButton("BUTSTOP", 191, USUAL("Stop"), "Stop", "Stop monitoring");
    addButton("BUTSTART", 253, USUAL("Start"), "Start", "Start monitoring");
    bindCommand("BUTBEENDEN", [this] { BUTBEENDEN(); });
    bindCommand("BUTHILFE", [this] { BUTHILFE(); });
    bindCommand("BUTSTOP", [this] { BUTSTOP(); });
    bindCommand("BUTSTART", [this] { BUTSTART(); });
    // The edit starts at y = 26, the same offset layout uses; the two must stay equal.
    const int y = 2 + 20 + 4;
    const BOUNDINGBOX area = CANVASAREA();
    _OMLESERIAL = createControl<MULTILINEEDIT>(
        200, POINT{0, y}, DIMENSION{area.WIDTH, std::max(0, area.HEIGHT - y)}, "",
        platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::WS_VSCROLL | platform::WS_BORDER |
            platform::WS_VISIBLE | platform::ES_READONLY);
    _OMLESERIAL->SETHYPERLABEL(HYPERLABEL{"MLESERIAL", "", "", ""});
    _OMLESERIAL->READONLY(true);
    _OMLESERIAL->SHOW();
    goGpsMonitor = this;
    TOOLTIPNEU();
    SPRACHE();
}

DTAGPSMON::~DTAGPSMON() {
    if (!isDestroyed())
        DESTROY();
    if (goGpsMonitor == this)
        goGpsMonitor = nullptr;
}

std::string DTAGPSMON::shownText() const { return _OMLESERIAL ? _OMLESERIAL->TEXTVALUE() : std::string(); }

void DTAGPSMON::ADDCHARACTER(unsigned char c) {
    if (!_LMONITORAKTIV)
        return;
    // Comparing sizes detects a flush into display_; until then the pending line in line_ is not
    // shown.
    const std::size_t before = text_.display().size();
    text_.add(c);
    if (text_.display().size() != before && _OMLESERIAL)
        _OMLESERIAL->TEXTVALUE(text_.display());
}

void DTAGPSMON::BUTSTART() {
    _LMONITORAKTIV = true;
    text_.restart();
    if (_OMLESERIAL)
        _OMLESERIAL->TEXTVALUE("");
}

void DTAGPSMON::BUTSTOP() { _LMONITORAKTIV = false; }

void DTAGPSMON::layout() {
    const BOUNDINGBOX area = CANVASAREA();
    const int widest = placeButtons();
    const DIMENSION outer = SIZE();
    // The minimum outer width is the widest button extent, plus the frame (outer minus canvas
    // width), plus 2 pixels.
    const int least = widest + (outer.WIDTH - area.WIDTH) + 2;
    if (outer.WIDTH < least)
        SIZE(DIMENSION{least, outer.HEIGHT});
    if (_OMLESERIAL) {
        const BOUNDINGBOX now = CANVASAREA();
        const int y = 2 + 20 + 4;
        _OMLESERIAL->ORIGIN(POINT{0, y});
        _OMLESERIAL->SIZE(DIMENSION{now.WIDTH, std::max(0, now.HEIGHT - y)});
    }
}

void DTAGPSMON::EXPOSE(const BOUNDINGBOX& oExposedArea) {
    GCHILDAPPWINDOW::EXPOSE(oExposedArea);
    // Layout is skipped while a resize runs, or while the window is hidden or destroyed.
    if (isDestroyed() || !ISVISIBLE() || _LRESIZEAKTIV)
        return;
    layout();
}

void DTAGPSMON::PAINT(GRAPHICS* oGraphics) {
    GRAPHICS* g = oGraphics ? oGraphics : _OGRAPHICS.get();
    if (g)
        paintBackground(*g);
}

void DTAGPSMON::FARBENNEU() { PAINTNEW(); }

void DTAGPSMON::DESTROY() {
    if (isDestroyed())
        return;
    // Cleared here as well as in the destructor, so the reception stops handing characters to a
    // window that is being torn down.
    if (goGpsMonitor == this)
        goGpsMonitor = nullptr;
    if (_OMLESERIAL)
        destroyControl(_OMLESERIAL);
    _OMLESERIAL = nullptr;
    GpsToolWindow::DESTROY();
}

DTAGPSMON* openGpsMonitor() { return openGpsToolWindow<DTAGPSMON>(); }
