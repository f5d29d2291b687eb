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

const char* const kSection = "GpsPosMonitor";

std::string fiveDigits(int n) {
    n = std::clamp(n, -9999, 99999);
    std::string d = std::to_string(n < 0 ? -n : n);
    const std::size_t width = n < 0 ? 4 : 5;
    if (d.size() < width)
        d.insert(0, width - d.size(), '0');
    return n < 0 ? "-" + d : d;
}

int fieldNumber(const std::string& value, std::size_t from) {
    if (from >= value.size())
        return 0;
    return static_cast<int>(std::trunc(readNumber(value.substr(from, 5))));
}

}  // namespace

// ---------------------------------------------------------------- text

void GpsMonitorText::add(unsigned char c) {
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
    if (c != '\n')
        crRead_ = false;
    if (c >= 32) {
        line_ += static_cast<char>(c);
        ++column_;
        return;
    }
    line_ += "[";
    line_ += static_cast<char>('0' + c / 10);
    line_ += static_cast<char>('0' + c % 10);
    line_ += "]";
    column_ += 4;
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

DTAGPSMON::DTAGPSMON(WINDOW* oOwner) : GCHILDAPPWINDOW(oOwner) {
    _LMONITORAKTIV = true;
    if (goShell)
        goShell->REGISTERCHILD(this, "GPSMON", 2, "pvx_GpsMon", 1);
    SETSTYLE(platform::WS_MAXIMIZEBOX, false);
    SETSTYLE(platform::WS_MINIMIZEBOX, false);
    SETICON(ICOAPP_VO());
    PROFILLADEN();
    const int width = CANVASAREA().WIDTH;
    struct Button {
        const char* name;
        int x;
        const char* caption;
        const char* description;
    };
    const Button buttons[] = {{"BUTBEENDEN", 62, "", ""},
                              {"BUTHILFE", 124, "", ""},
                              {"BUTSTOP", 191, "Stop", "Stop monitoring"},
                              {"BUTSTART", 253, "Start", "Start monitoring"}};
    for (const Button& b : buttons) {
        auto* c = createControl<GTRANSPUSHBUTTON>(123, POINT{width - b.x, 2}, DIMENSION{60, 20}, USUAL(b.caption),
                                                  b.name);
        c->SETHYPERLABEL(HYPERLABEL{b.name, b.caption, b.description, ""});
        c->SETSHADOW(true);
        c->SHOW();
        _ACONTROLS.push_back({c, b.x, 2});
    }
    bindCommand("BUTBEENDEN", [this] { BUTBEENDEN(); });
    bindCommand("BUTHILFE", [this] { BUTHILFE(); });
    bindCommand("BUTSTOP", [this] { BUTSTOP(); });
    bindCommand("BUTSTART", [this] { BUTSTART(); });
    const int y = 2 + 20 + 4;
    const BOUNDINGBOX area = CANVASAREA();
    _OMLESERIAL = createControl<MULTILINEEDIT>(
        200, POINT{0, y}, DIMENSION{area.WIDTH, std::max(0, area.HEIGHT - y)}, "",
        platform::ES_MULTILINE | platform::ES_AUTOVSCROLL | platform::WS_VSCROLL | platform::WS_BORDER |
            platform::WS_VISIBLE | platform::ES_READONLY);
    _OMLESERIAL->SETHYPERLABEL(HYPERLABEL{"MLESERIAL", "", "", ""});
    _OMLESERIAL->READONLY(true);
    _OMLESERIAL->SHOW();
    _ACONTROLS.push_back({_OMLESERIAL, 0, y});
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
    int widest = 0;
    for (const Row& r : _ACONTROLS) {
        if (r.control == _OMLESERIAL || !r.control)
            continue;
        r.control->ORIGIN(POINT{area.WIDTH - r.x, r.y});
        widest = std::max(widest, r.x);
    }
    const DIMENSION outer = SIZE();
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
    if (isDestroyed() || !ISVISIBLE() || _LRESIZEAKTIV)
        return;
    layout();
}

void DTAGPSMON::PAINT(GRAPHICS* oGraphics) {
    GRAPHICS* g = oGraphics ? oGraphics : _OGRAPHICS.get();
    if (!g)
        return;
    if (g->GETDEVICETYPE() == 1) {
        g->SETBACKGROUNDCOLOR(15);
        g->PAINTFRAMECANVAS();
    } else if (gaColours.size() >= 5) {
        g->SETBACKGROUNDCOLOR(gaColours[3]);
        g->SETGRADIENTCOLOR(gaColours[4]);
        g->PAINTSPOTCANVAS(gnGradient, gnGradientDir);
    }
}

void DTAGPSMON::SPRACHE() { _ASPRACHE = applyLanguageTexts(*this); }

void DTAGPSMON::TOOLTIPNEU() {
    for (CONTROL* c : GETALLCHILDREN()) c->USEHLFORTOOLTIP(glTooltips);
}

void DTAGPSMON::FARBENNEU() { PAINTNEW(); }

void DTAGPSMON::STATUSDESC(CONTROL* oControl) {
    if (oControl && goShell && goShell->statusBar())
        goShell->statusBar()->CONTROLTEXT(oControl->GETHYPERLABEL().DESCRIPTION);
}

void DTAGPSMON::BUTHILFE() {
    if (goShell)
        goShell->showHelp("a_gpsmonitor");
}

void DTAGPSMON::BUTBEENDEN() { ENDWINDOW(); }

void DTAGPSMON::PROFILLADEN() {
    const std::string value = GETINISTRING(kSection, "Ansicht", gcUserDir + "planovex.ini");
    int x = 50, y = 50, w = 500, h = 500;
    if (!value.empty()) {
        x = fieldNumber(value, 0);
        y = fieldNumber(value, 5);
        w = fieldNumber(value, 10);
        h = fieldNumber(value, 15);
    }
    FENAUFFENPOSITIONIEREN(*this, x, y, w, h);
}

void DTAGPSMON::PROFILSICHERN() {
    if (ISICONIC() || !HANDLE())
        return;
    const POINT o = ORIGIN();
    const DIMENSION s = SIZE();
    WRITEINISTRING(kSection, "Ansicht", fiveDigits(o.X) + fiveDigits(o.Y) + fiveDigits(s.WIDTH) + fiveDigits(s.HEIGHT),
                   gcUserDir + "planovex.ini");
}

void DTAGPSMON::DESTROY() {
    if (isDestroyed())
        return;
    PROFILSICHERN();
    if (goGpsMonitor == this)
        goGpsMonitor = nullptr;
    for (Row& r : _ACONTROLS)
        if (r.control)
            destroyControl(r.control);
    _ACONTROLS.clear();
    _OMLESERIAL = nullptr;
    if (goShell)
        goShell->REMOVECHILD(this);
    GCHILDAPPWINDOW::DESTROY();
}

DTAGPSMON* openGpsMonitor() {
    auto monitor = std::make_unique<DTAGPSMON>();
    DTAGPSMON* raw = monitor.get();
    if (goShell) {
        goShell->keepWindow(std::move(monitor));
    } else {
        static std::vector<std::unique_ptr<DTAGPSMON>> kept;
        kept.push_back(std::move(monitor));
    }
    raw->SHOW(platform::SW_SHOWNORMAL);
    return raw;
}
