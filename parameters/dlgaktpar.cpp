#include "parameters/dlgaktpar.h"

#include <algorithm>

#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_parts.h"
#include "parameters/buttonrow.h"
#include "shell/startup.h"

using platform::ControlKind;

namespace {

// Texts of the window: the print caption and the fallbacks of the blocks
// that the library cannot describe.
constexpr int kTextCaption = 1;
constexpr int kTextNoSourceSystem = 3;
constexpr int kTextNoTargetSystem = 4;
constexpr int kTextNoEllipsoids = 5;
constexpr int kTextNoReferenceSystems = 6;

const ToolDialogRow kRow{"AKTPAR",       "pvx_SysPar", "MENUE1_3_2", "AktuellParamFenster",
                        "a_systempara", true,         200,          2};
const char* const kCrLf = "\r\n";

std::string libraryText(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

uint16_t mainListNumber(const char* listName) {
    auto* m = mainTransWindow();
    if (!m)
        return 0;
    auto* list = dynamic_cast<LISTBOX*>(m->controlByName(listName));
    if (!list)
        return 0;
    const USUAL v = list->VALUE();
    if (!v.isNumber())
        return 0;
    const double n = v.asNumber();
    return n > 0 && n <= 65535 ? static_cast<uint16_t>(n) : 0;
}

const platform::DialogTemplate& DLGAKTPAR_VO::dialogTemplate() {
    static const platform::DialogTemplate tpl = [] {
        using namespace platform;
        DialogTemplate t;
        t.name = "DLGAKTPAR_VO";
        t.width = 342;
        t.height = 267;
        t.fontFace = "MS Sans Serif";
        t.fontPoints = 8;
        const uint32_t vis = WS_CHILD | WS_VISIBLE;
        const FONT bold("Arial", 8, true);
        const FONT plain("Arial", 8, false);
        const uint32_t area = vis | WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                              ES_READONLY | ES_AUTOVSCROLL;
        const uint32_t check = vis | WS_TABSTOP | BS_AUTOCHECKBOX;
        const uint32_t button = vis | WS_TABSTOP | BS_PUSHBUTTON;
        t.controls = {
            {100, ControlKind::MultiLineEdit, "AKTPAR1", area, WS_EX_CLIENTEDGE, 1, 2, 170, 224, bold, "",
             ""},
            {101, ControlKind::MultiLineEdit, "AKTPAR2", area, WS_EX_CLIENTEDGE, 172, 2, 169, 224, bold, "",
             ""},
            {102, ControlKind::CheckBox, "CHECKVORRUECK", check, 0, 3, 229, 336, 10, plain,
             "Helmert Vorw\xE4rts-/R\xFC"
             "ckw\xE4rts-Transformationsparameter",
             ""},
            {103, ControlKind::CheckBox, "CHECKTREVANTO", check, 0, 3, 240, 336, 10, plain,
             "Trevanto-Nummern der Koordinaten- und Bezugssysteme zeigen", ""},
            {104, ControlKind::PushButton, "BUTAKTUAL", button, 0, 2, 251, 66, 14, plain, "Aktualisieren",
             ""},
            {105, ControlKind::PushButton, "BUTDRUCKEN", button, 0, 136, 251, 80, 14, plain,
             "Parameter drucken", ""},
            {106, ControlKind::PushButton, "BUTHILFE", button, 0, 218, 251, 45, 14, plain, "Hilfe", ""},
            {107, ControlKind::PushButton, "BUTBEENDEN", button, 0, 265, 251, 76, 14, plain,
             "Fenster schlie\xDF"
             "en",
             ""},
        };
        return t;
    }();
    return tpl;
}

DLGAKTPAR_VO::DLGAKTPAR_VO(WINDOW* oOwner) : TOOLDIALOG(oOwner, dialogTemplate(), kRow) {
    SETHYPERLABEL(HYPERLABEL{"DLGAKTPAR_VO", "", "", ""});
}

// ---------------------------------------------------------------- logic

DLGAKTPAR::DLGAKTPAR(WINDOW* oOwner) : DLGAKTPAR_VO(oOwner) {
    bindCommand("BUTAKTUAL", [this] { BUTAKTUAL(); });
    bindCommand("BUTDRUCKEN", [this] { BUTDRUCKEN(); });
    _AZIELFELDER = {templateControls().find("AKTPAR1"), templateControls().find("AKTPAR2")};
    _LNEUAUFBAU = false;
    openFrame();
    AKTUALISIEREN();
    if (CONTROL* b = templateControls().find("BUTHILFE"))
        b->SETFOCUS();
    finishOpening();
}

std::string DLGAKTPAR::leftText() const {
    CONTROL* c = templateControls().find("AKTPAR1");
    return c ? c->TEXTVALUE() : std::string();
}

std::string DLGAKTPAR::rightText() const {
    CONTROL* c = templateControls().find("AKTPAR2");
    return c ? c->TEXTVALUE() : std::string();
}

void DLGAKTPAR::AKTUALISIEREN(bool lForce) {
    if (ended())
        return;
    const Ntv2Offer* m = ntv2Offer();
    const uint16_t qk = mainListNumber("COMKOORDQ");
    const uint16_t zk = mainListNumber("COMKOORDZ");
    const uint16_t qb = mainListNumber("COMBEZQ");
    const uint16_t zb = mainListNumber("COMBEZZ");
    const std::string ntv2 = m ? m->ntv2Settings()._CDATEINAMENTV2 : std::string();
    const bool changed = qk != _NKOORDQALT || zk != _NKOORDZALT || qb != _NBEZQALT || zb != _NBEZZALT ||
                         qb == 1000 || qk == 1000 || qk == 1100 || zk == 1000 || zk == 1100 ||
                         ntv2 != _CNTV2DATEIALT || _LNEUAUFBAU || lForce;
    if (!changed)
        return;
    compose(qk, zk, qb, zb, ntv2);
}

void DLGAKTPAR::compose(uint16_t qk, uint16_t zk, uint16_t qb, uint16_t zb, const std::string& ntv2) {
    ++compositions_;
    const char* text = nullptr;
    std::string left;
    auto coordBlock = [&](uint16_t nr, const char* ger, const char* eng, int fallback) {
        text = nullptr;
        if (getcoordsys(nr, &text)) {
            left += std::string(_LDEUTSCH ? ger : eng) + kCrLf;
            if (_LTREVANTONR)
                left += "Trevanto " + std::to_string(nr) + kCrLf;
            left += libraryText(text) + kCrLf;
        } else {
            left += _ASPRACHE(fallback) + kCrLf;
        }
    };
    coordBlock(qk, "Quellkoordinatensystem:", "Source Coordinate System:", kTextNoSourceSystem);
    left += kCrLf;
    coordBlock(zk, "Zielkoordinatensystem:", "Target Coordinate System:", kTextNoTargetSystem);

    std::string right;
    text = nullptr;
    if (getellsys(qb, zb, qk, zk, &text))
        right += libraryText(text) + kCrLf;
    else
        right += _ASPRACHE(kTextNoEllipsoids) + kCrLf;
    right += kCrLf;
    text = nullptr;
    if (getrefsys(qb, zb, qk, zk, &text, _LVORRUECK ? 1 : 0)) {
        right +=
            std::string(_LDEUTSCH ? "Geod\xE4tische Bezugssysteme:" : "Geodetic Reference Systems:") + kCrLf;
        if (_LTREVANTONR)
            right += "Trevanto " + std::to_string(qb) + " / " + std::to_string(zb) + kCrLf;
        right += libraryText(text);
    } else {
        right += _ASPRACHE(kTextNoReferenceSystems);
    }

    _NKOORDQALT = qk;
    _NKOORDZALT = zk;
    _NBEZQALT = qb;
    _NBEZZALT = zb;
    _CNTV2DATEIALT = ntv2;
    _LNEUAUFBAU = false;
    if (CONTROL* c = templateControls().find("AKTPAR1"))
        c->TEXTVALUE(left);
    if (CONTROL* c = templateControls().find("AKTPAR2"))
        c->TEXTVALUE(right);
}

void DLGAKTPAR::BUTTONCLICK(CONTROLEVENT& oEvent) {
    DLGAKTPAR_VO::BUTTONCLICK(oEvent);
    const std::string name = oEvent.control ? oEvent.control->NAME() : oEvent.NAMESYM;
    bool* option = nullptr;
    if (name == "CHECKTREVANTO")
        option = &_LTREVANTONR;
    else if (name == "CHECKVORRUECK")
        option = &_LVORRUECK;
    if (!option)
        return;
    auto* box = dynamic_cast<CHECKBOX*>(oEvent.control ? oEvent.control : templateControls().find(name));
    if (!box || box->CHECKED() == *option)
        return;
    *option = box->CHECKED();
    _NKOORDQALT = 0;
    AKTUALISIEREN();
}

void DLGAKTPAR::BUTAKTUAL() {
    AKTUALISIEREN(true);
}

void DLGAKTPAR::BUTDRUCKEN() {
    printText(_ASPRACHE(kTextCaption), leftText() + kCrLf + rightText());
}

void DLGAKTPAR::SPRACHE() {
    TOOLDIALOG::SPRACHE();
    _LDEUTSCH = gcLanguage == "ger";
    _LNEUAUFBAU = true;
    AKTUALISIEREN();
}

void DLGAKTPAR::EDITFOCUSCHANGE(CONTROLEVENT& oEvent) {
    DLGAKTPAR_VO::EDITFOCUSCHANGE(oEvent);
    if (oEvent.GOTFOCUS)
        STATUSDESC(oEvent.control);
}

void DLGAKTPAR::RESIZE(DIMENSION canvasSize) {
    DLGAKTPAR_VO::RESIZE(canvasSize);
    if (!opened() || ended() || ISICONIC())
        return;
    const platform::TemplateControls& t = templateControls();
    RESULTBUTTONS buttons{};
    CONTROL* tre = t.find("CHECKTREVANTO");
    CONTROL* vor = t.find("CHECKVORRUECK");
    CONTROL* p1 = t.find("AKTPAR1");
    CONTROL* p2 = t.find("AKTPAR2");
    if (!findResultButtons(*this, buttons) || !tre || !vor || !p1 || !p2)
        return;
    enforceMinimumSize(400, resultButtonsMinWidth(*this, buttons));
    const int W = canvasSize.WIDTH;
    const int H = canvasSize.HEIGHT;
    // Bottom-up placement: the bottom edge counted from the canvas's lower edge.
    const int row = placeResultButtons(canvasSize, buttons);
    const int th = tre->SIZE().HEIGHT;
    const int vh = vor->SIZE().HEIGHT;
    placeFromBottom(canvasSize, tre, 3, row, W - 6, th);
    placeFromBottom(canvasSize, vor, 3, row + th + 3, W - 6, vh);
    const int y = row + th + 3 + vh + 3;
    const int half = W / 2 - 4;
    placeFromBottom(canvasSize, p1, 3, y, half, H - y - 3);
    placeFromBottom(canvasSize, p2, W / 2 + 1, y, half, H - y - 3);
}

void DLGAKTPAR::PROFILLADEN() {
    TOOLDIALOG::PROFILLADEN();
    const std::string ini = gcUserDir + "planovex.ini";
    _LTREVANTONR = GETINISTRING(kRow.iniSection, "TrevantoNr", ini) == "T";
    _LVORRUECK = GETINISTRING(kRow.iniSection, "VorRueck", ini) == "T";
    if (auto* b = control<CHECKBOX>("CHECKTREVANTO"))
        b->CHECKED(_LTREVANTONR);
    if (auto* b = control<CHECKBOX>("CHECKVORRUECK"))
        b->CHECKED(_LVORRUECK);
}

void DLGAKTPAR::PROFILSICHERN() {
    TOOLDIALOG::PROFILSICHERN();
    const std::string ini = gcUserDir + "planovex.ini";
    WRITEINISTRING(kRow.iniSection, "TrevantoNr", _LTREVANTONR ? "T" : "F", ini);
    WRITEINISTRING(kRow.iniSection, "VorRueck", _LVORRUECK ? "T" : "F", ini);
}

void DLGAKTPAR::BEENDEN() {
    if (ended())
        return;
    TOOLDIALOG::BEENDEN();
    _AZIELFELDER.clear();
}
