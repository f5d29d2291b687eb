#include "parameters/dlgextrapar.h"

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "parameters/buttonrow.h"
#include "shell/registry.h"
#include "shell/startup.h"

DLGEXTRAPAR* goExtraParWin = nullptr;

using platform::ControlKind;


namespace {

// Texts of the window.
constexpr int kTextCaption = 1;
constexpr int kTextNoExtraParameters = 2;

const ToolDialogRow kRow{"EXTRAPAR",         "pvx_ExtraPar", "MENUE1_3_14", "ExtraParamFenster",
                        "a_extraparameter", true,           200,           2};
const std::string kCrLf = "\r\n";
constexpr std::size_t kLimit = 16348;
constexpr std::size_t kKeep = 4096;

struct SIDETEXTS {
    const char* heading;
    const char* suffixGeo;
    const char* suffixOther;
    const char* lon;
    const char* lat;
    const char* meridian;
    const char* convergence;
    const char* none;
    const char* test1a;
    const char* test1b;
    const char* test2a;
    const char* test2b;
};

const SIDETEXTS kGerman[2] = {
    {"Extra-Parameter des Quellkoordinatensystems:", " der Quellkoordinate", "-Wert der Quellkoordinate",
     " L\xE4nge des geographischen Punkts an der Quellkoordinate",
     " Breite des geographischen Punkts an der Quellkoordinate",
     " Zentralmeridian des Quellkoordinatensystems", " Meridiankonvergenz an der Quellkoordinate",
     "F\xFCr dieses System k\xF6nnen keine Extra-Parameter berechnet werden!", "L\xE4nge", "1.", "Breite",
     "2."},
    {"Extra-Parameter des Zielkoordinatensystems:", " der Zielkoordinate", "-Wert der Zielkoordinate",
     " L\xE4nge des geographischen Punkts an der Zielkoordinate",
     " Breite des geographischen Punkts an der Zielkoordinate", " Zentralmeridian des Zielkoordinatensystems",
     " Meridiankonvergenz an der Zielkoordinate",
     "F\xFCr dieses System k\xF6nnen keine Extra-Parameter berechnet werden!", "L\xE4nge", "1.", "Breite",
     "2."},
};
const SIDETEXTS kEnglish[2] = {
    {"Extra Parameters of the source Coordinate System:", " of the source coordinate",
     " value of the source coordinate", " Longitude of the Geographical Point at the source coordinate",
     " Latitude of the Geographical Point at the source coordinate",
     " Meridian of Origin Center of the source coordinate system",
     " Meridian Convergence at the the source coordinate",
     "For this system the calculation of Extra Parameters is not possible!", "Longitude", "1st", "Latitude",
     "2nd"},
    {"Extra-Parameters of the target Coordinate System:", " of the target coordinate",
     " value of the target coordinate", " Longitude of the Geographical Point at the target coordinate",
     " Latitude of the Geographical Point at the target coordinate",
     " Meridian of Origin Center of the target coordinate system",
     " Meridian Convergence at the the target coordinate",
     "For this system the calculation of Extra Parameters is not possible!", "Longitude", "1st", "Latitude",
     "2nd"},
};

std::string fitted17(const std::string& s) {
    std::string r = s.substr(0, std::min<std::size_t>(17, s.size()));
    r.resize(17, ' ');
    return r;
}

bool contains(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

std::string sideBlock(const EXTRASIDE& side, const SIDETEXTS& t) {
    std::string out = std::string(t.heading) + kCrLf;
    out +=
        fitted17(side.x) + " " + side.labelX +
        ((contains(side.labelX, t.test1a) || contains(side.labelX, t.test1b)) ? t.suffixGeo : t.suffixOther) +
        kCrLf;
    if (!side.labelY.empty())
        out += fitted17(side.y) + " " + side.labelY +
               ((contains(side.labelY, t.test2a) || contains(side.labelY, t.test2b)) ? t.suffixGeo
                                                                                     : t.suffixOther) +
               kCrLf;
    bool any = false;
    auto line = [&](double v, const char* label) {
        out += FORMNUMTAIL(v, 17, 5) + label + kCrLf;
        any = true;
    };
    if (side.values[0] != -9999) {
        line(side.values[0], t.lon);
        line(side.values[1], t.lat);
    }
    if (side.values[2] != -9999)
        line(side.values[2], t.meridian);
    if (side.values[3] != -9999)
        line(side.values[3], t.convergence);
    if (!any)
        out += std::string(t.none) + kCrLf;
    return out;
}

}  // namespace

std::string DLGEXTRAPAR::composeBlock(const EXTRASIDE& source, const EXTRASIDE& target, bool lGerman) {
    const SIDETEXTS* t = lGerman ? kGerman : kEnglish;
    std::string out = sideBlock(source, t[0]) + kCrLf + sideBlock(target, t[1]);
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, kCrLf) == 0)
        out.resize(out.size() - 2);
    return out;
}

std::string DLGEXTRAPAR::appendBlock(const std::string& cCurrent, const std::string& cBlock) {
    const std::string sep = kCrLf + kCrLf + kCrLf;
    const std::string added = cCurrent.empty() ? cBlock : sep + cBlock;
    std::string current = cCurrent;
    if (current.size() + added.size() > kLimit) {
        const std::size_t at = current.find(sep, kKeep);
        // A text that has no separator past the kept front (one huge
        // block) is cleared rather than let grow past the limit.
        current = at == std::string::npos ? std::string() : current.substr(at + sep.size());
        if (current.empty())
            return cBlock;
    }
    return current + added;
}

const platform::DialogTemplate& DLGEXTRAPAR_VO::dialogTemplate() {
    static const platform::DialogTemplate tpl = [] {
        using namespace platform;
        DialogTemplate t;
        t.name = "DLGEXTRAPAR_VO";
        t.width = 275;
        t.height = 119;
        t.fontFace = "Microsoft Sans Serif";
        t.fontPoints = 8;
        const uint32_t vis = WS_CHILD | WS_VISIBLE;
        const FONT mono("Courier New", 8, true);
        const FONT plain("Arial", 8, false);
        const uint32_t area = vis | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                              ES_READONLY | ES_AUTOVSCROLL;
        const uint32_t button = vis | WS_TABSTOP | BS_PUSHBUTTON;
        t.controls = {
            {100, ControlKind::MultiLineEdit, "EXTRAPAR", area, WS_EX_CLIENTEDGE, 2, 2, 271, 97, mono, "",
             ""},
            {101, ControlKind::PushButton, "BUTAKTUAL", button, 0, 2, 102, 66, 15, plain, "Aktualisieren",
             ""},
            {102, ControlKind::PushButton, "BUTDRUCKEN", button, 0, 68 + 2, 102, 80, 15, plain,
             "Parameter drucken", ""},
            {103, ControlKind::PushButton, "BUTHILFE", button, 0, 151, 102, 45, 15, plain, "Hilfe", ""},
            {104, ControlKind::PushButton, "BUTBEENDEN", button, 0, 198, 102, 76, 15, plain,
             "Fenster schlie\xDF"
             "en",
             ""},
        };
        return t;
    }();
    return tpl;
}

DLGEXTRAPAR_VO::DLGEXTRAPAR_VO(WINDOW* oOwner) : TOOLDIALOG(oOwner, dialogTemplate(), kRow) {
    SETHYPERLABEL(HYPERLABEL{"DLGEXTRAPAR_VO", "", "", ""});
}

// ---------------------------------------------------------------- logic

DLGEXTRAPAR::DLGEXTRAPAR(WINDOW* oOwner) : DLGEXTRAPAR_VO(oOwner) {
    bindCommand("BUTAKTUAL", [this] { BUTAKTUAL(); });
    bindCommand("BUTDRUCKEN", [this] { BUTDRUCKEN(); });
    goExtraParWin = this;
    _AZIELFELDER = {templateControls().find("EXTRAPAR")};
    openFrame();
    setcalcextra(1);
    AKTUALISIEREN(true);
    if (CONTROL* b = templateControls().find("BUTHILFE"))
        b->SETFOCUS();
    finishOpening();
}

DLGEXTRAPAR::~DLGEXTRAPAR() {
    // Released without its close steps: nothing may report to it any more.
    if (goExtraParWin == this) {
        goExtraParWin = nullptr;
        setcalcextra(0);
    }
}

std::string DLGEXTRAPAR::text() const {
    CONTROL* c = templateControls().find("EXTRAPAR");
    return c ? c->TEXTVALUE() : std::string();
}

void DLGEXTRAPAR::AKTUALISIEREN(bool lRecalc) {
    if (ended())
        return;
    auto* m = mainTransWindow();
    if (lRecalc) {
        if (!m)
            return;
        const USUAL x = m->KOORDQX();
        if (!x.isString() || x.asString().empty())
            return;
        m->BERECHNENWERT();
        if (!ended())
            bringToFront(this);
        return;
    }
    double v[8] = {};
    if (!coordcalcextra(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7])) {
        if (goMsg)
            goMsg->MELDUNGFEHLER(_ASPRACHE(kTextNoExtraParameters));
        return;
    }
    EXTRASIDE sides[2];
    auto textOf = [m](const char* name) {
        CONTROL* c = m ? m->controlByName(name) : nullptr;
        return c ? c->TEXTVALUE() : std::string();
    };
    const char* names[2][4] = {{"KOORDQX", "KOORDQY", "TEXT1", "TEXT2"},
                               {"KOORDZX", "KOORDZY", "TEXT3", "TEXT4"}};
    for (int s = 0; s < 2; ++s) {
        sides[s].x = textOf(names[s][0]);
        sides[s].y = textOf(names[s][1]);
        sides[s].labelX = textOf(names[s][2]);
        sides[s].labelY = textOf(names[s][3]);
        for (int i = 0; i < 4; ++i) sides[s].values[static_cast<std::size_t>(i)] = v[s * 4 + i];
    }
    const std::string block = composeBlock(sides[0], sides[1], _LDEUTSCH);
    if (CONTROL* c = templateControls().find("EXTRAPAR"))
        c->TEXTVALUE(appendBlock(c->TEXTVALUE(), block));
}

void DLGEXTRAPAR::BUTAKTUAL() {
    AKTUALISIEREN(true);
}

void DLGEXTRAPAR::BUTDRUCKEN() {
    printText(_ASPRACHE(kTextCaption), text());
}

void DLGEXTRAPAR::SPRACHE() {
    TOOLDIALOG::SPRACHE();
    _LDEUTSCH = gcLanguage == "ger";
    if (ISVISIBLE())
        AKTUALISIEREN(true);
}

void DLGEXTRAPAR::EDITFOCUSCHANGE(CONTROLEVENT& oEvent) {
    DLGEXTRAPAR_VO::EDITFOCUSCHANGE(oEvent);
    if (oEvent.GOTFOCUS)
        STATUSDESC(oEvent.control);
}

void DLGEXTRAPAR::RESIZE(DIMENSION canvasSize) {
    DLGEXTRAPAR_VO::RESIZE(canvasSize);
    if (!opened() || ended() || ISICONIC())
        return;
    RESULTBUTTONS buttons{};
    CONTROL* area = templateControls().find("EXTRAPAR");
    if (!findResultButtons(*this, buttons) || !area)
        return;
    enforceMinimumSize(250, resultButtonsMinWidth(*this, buttons));
    placeResultButtons(canvasSize, buttons);
    // The text area reaches down to the buttons' top.
    const int bh = buttons.close->SIZE().HEIGHT;
    placeFromBottom(canvasSize, area, 3, bh + 3, canvasSize.WIDTH - 6, canvasSize.HEIGHT - (bh + 3) - 3);
}

void DLGEXTRAPAR::BEENDEN() {
    if (ended())
        return;
    setcalcextra(0);
    TOOLDIALOG::BEENDEN();
    if (goExtraParWin == this)
        goExtraParWin = nullptr;
    _AZIELFELDER.clear();
}
