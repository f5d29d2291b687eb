#include "gpsdialog/dlggps.h"

#include <algorithm>
#include <filesystem>

#include "controls/opensavedialog.h"
#include "controls/statusbar2.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "foundation/utilities.h"
#include "gps/portcontrol.h"
#include "gps/simulation.h"
#include "gpsdialog/dlgdateityp.h"
#include "gpsdialog/dtagpsmon.h"
#include "gpsdialog/dtagpspos.h"
#include "gpsdialog/handover.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/externalprograms.h"
#include "platform/busycursor.h"
#include "platform/desktop.h"
#include "platform/mailbox.h"
#include "platform/runtime.h"
#include "shell/config.h"
#include "shell/layoutparts.h"
#include "shell/menucommands.h"
#include "shell/startup.h"
#include "shell/winshell.h"

using platform::ControlKind;
using platform::ControlTemplate;

namespace {

const ToolDialogRow kRow{"GPS", "pvx_GpsData", "MENUE1_3_9", "GpsFenster", "a_gpsinterface", false, 0, 2};

constexpr int kTimerTrigger = 1;
constexpr int kTimerSimulation = 2;
constexpr int kTimerRescan = 3;
constexpr int kSimulationMs = 1250;
constexpr int kRescanMs = 6000;
// The port status and notice after the receiver was lost.
constexpr int kTextReceiverLost = 43;
// Texts of the window: port and file states, notices, dialog captions and
// filters.
constexpr int kTextPortClosed = 2;
constexpr int kTextPortFailed = 3;
constexpr int kTextPortReceiving = 4;
constexpr int kTextDefaultComment = 5;
constexpr int kTextPortAlreadyOpen = 6;
constexpr int kTextPortNotOpen = 7;
constexpr int kTextChooseRecordFile = 9;
constexpr int kTextNoValidPosition = 15;
constexpr int kTextLoadCaption = 16;
constexpr int kTextFilterKng = 17;
constexpr int kTextFilterAll = 18;
constexpr int kTextCannotOpen = 19;
constexpr int kTextNoSettingsFile = 20;
constexpr int kTextSaveCaption = 21;
constexpr int kTextReplaceSettingsQuestion = 22;
constexpr int kTextFilterGps = 23;
constexpr int kTextProtocolNotRecordFile = 24;
constexpr int kTextDefaultRecordName = 25;
constexpr int kTextRecordAlreadyOpen = 26;
constexpr int kTextRecordNotOpen = 27;
constexpr int kTextRecordCannotShow = 28;
constexpr int kTextRecordOpen = 29;
constexpr int kTextRecordClosed = 30;
constexpr int kTextRecordChosen = 31;
constexpr int kTextRecordMissing = 32;
constexpr int kTextReplaceFileQuestion = 35;
constexpr int kTextFileRunBusy = 36;
constexpr int kTextFindPort = 37;
constexpr int kTextCancelFind = 38;
// The parity names follow from here in the order of their codes.
constexpr int kTextParityFirst = 40;

// The edits in colour groups 1 and 2, the lists in group 3.
const char* const kInputFields[] = {"SLESEKUND", "SLEPUNKTBESCH"};
const char* const kResultFields[] = {"SLEDATEINAME", "SLELAENGE", "SLEBREITE", "SLEHOEHEE", "SLEHOEHEN",
                                     "SLEGESCHW",    "SLERICHT",  "SLEZEIT",   "SLESATEL",  "SLEPUNKTNUM",
                                     "SLEOSTZ",      "SLENORDZ",  "SLEHOEHEZ"};
const char* const kListFields[] = {"COMPORT", "COMBAUD", "COMBITS", "COMPARI", "COMSTOP"};

// The fifteen boxes in the order of the settings string.
const char* const kBoxNames[gps::GPS_BOX_COUNT] = {
    "CHECKECHTZEIT", "CHECKERWEITERN", "CHECKLAENGE", "CHECKBREITE", "CHECKHOEHEE",
    "CHECKHOEHEN",   "CHECKGESCHW",    "CHECKRICHT",  "CHECKZEIT",   "CHECKSATEL",
    "CHECKPUNKTNUM", "CHECKOSTZ",      "CHECKNORDZ",  "CHECKHOEHEZ", "CHECKPUNKTBESCH"};

ControlTemplate headText(int id, const std::string& name, int x, int y, int w, int h, const std::string& text) {
    return layoutparts::fixedText(id, name, x, y, w, h, text);
}

ControlTemplate checkBox(int id, const std::string& name, int x, int y, int w, int h, const std::string& text = "") {
    using namespace platform;
    return {id, ControlKind::CheckBox, name, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, x, y, w, h,
            layoutparts::boldArial8(), text, ""};
}

// The list of a drop-down opens by itself; the control keeps the height of
// its closed box, so it covers nothing below it.
ControlTemplate comboBox(int id, const std::string& name, int x, int y, int w) {
    using namespace platform;
    return {id, ControlKind::ComboBox, name, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
            x, y, w, 12, layoutparts::plainArial8(), "", ""};
}

ControlTemplate boldButton(int id, const std::string& name, int x, int y, int w, int h, const std::string& text) {
    ControlTemplate t = layoutparts::button(id, name, x, y, w, h, text);
    t.font = layoutparts::boldArial8();
    return t;
}

// An edit in bold type with the extra styles.
ControlTemplate boldEdit(int id, const std::string& name, int x, int y, int w, int h, bool right,
                         uint32_t extraStyle = 0) {
    ControlTemplate t = layoutparts::edit(id, name, x, y, w, h, right);
    t.style |= extraStyle;
    t.font = layoutparts::boldArial8();
    return t;
}

// A measured value: right-aligned, read-only.
ControlTemplate valueEdit(int id, const std::string& name, int x, int y, int w, int h) {
    return boldEdit(id, name, x, y, w, h, true, platform::ES_READONLY);
}

}  // namespace

const platform::DialogTemplate& DLGGPS_VO::dialogTemplate() {
    static const platform::DialogTemplate tpl = [] {
        using namespace layoutparts;
        platform::DialogTemplate t = dialogFrame("DLGGPS_VO", 281, 362);
        t.fontFace = "MS Sans Serif";
        std::vector<ControlTemplate> c;
        // Serial port.
        c.push_back(headText(100, "TEXTGRUPPE1", 2, 2, 278, 9, "Serielle Schnittstelle"));
        c.push_back(groupBox(101, "GRUPPE1", 2, 7, 278, 59));
        c.push_back(boldButton(102, "BUTFINDEN", 8, 14, 85, 13, "Schnittstelle finden"));
        c.push_back(boldButton(103, "BUTOEFFNEN", 96, 14, 85, 13, "Schnittstelle \xF6" "ffnen"));
        c.push_back(boldButton(104, "BUTSCHLIESSEN", 184, 14, 90, 13, "Schnittstelle schlie\xDF" "en"));
        c.push_back(headText(105, "TEXTPORT", 8, 29, 45, 10, "Port"));
        c.push_back(comboBox(106, "COMPORT", 8, 39, 45));
        c.push_back(headText(107, "TEXTBAUD", 56, 29, 45, 10, "Baud"));
        c.push_back(comboBox(108, "COMBAUD", 56, 39, 45));
        c.push_back(headText(109, "TEXTBITS", 104, 29, 45, 10, "Bits"));
        c.push_back(comboBox(110, "COMBITS", 104, 39, 45));
        c.push_back(headText(111, "TEXTPARI", 152, 29, 45, 10, "Parit\xE4t"));
        c.push_back(comboBox(112, "COMPARI", 152, 39, 45));
        c.push_back(headText(113, "TEXTSTOP", 200, 29, 45, 10, "Stopbits"));
        c.push_back(comboBox(114, "COMSTOP", 200, 39, 45));
        c.push_back(boldButton(115, "BUTMONITOR", 250, 30, 24, 22, ""));
        c.push_back(headText(116, "TEXTCOMSTAT", 8, 54, 266, 10, "Schnittstelle ist geschlossen"));
        // Record file.
        c.push_back(headText(117, "TEXTGRUPPE3", 2, 68, 278, 9, "GPS-Datei"));
        c.push_back(groupBox(118, "GRUPPE3", 2, 73, 278, 64));
        c.push_back(boldButton(119, "BUTDATEIWAEHL", 8, 81, 64, 12, "Datei w\xE4hlen"));
        c.push_back(boldButton(120, "BUTDATEIOEFFNEN", 74, 81, 64, 12, "Datei \xF6" "ffnen"));
        c.push_back(boldButton(121, "BUTDATEIEDIT", 141, 81, 64, 12, "Datei ansehen"));
        c.push_back(boldButton(122, "BUTDATEISCHLIES", 208, 81, 66, 12, "Datei schlie\xDF" "en"));
        c.push_back(checkBox(123, "CHECKERWEITERN", 8, 96, 176, 11, "Datei um neue GPS-Messungen erweitern"));
        c.push_back(boldButton(124, "BUTDATEITRANSF", 186, 96, 88, 12, "Datei transformieren"));
        c.push_back(boldEdit(125, "SLEDATEINAME", 8, 110, 266, 13, false, platform::ES_READONLY));
        c.push_back(headText(126, "TEXTDATEISTAT", 8, 125, 266, 10, "Datei ist geschlossen"));
        // Triggering.
        c.push_back(headText(127, "TEXTGRUPPE2", 2, 140, 278, 8, "Triggerung"));
        c.push_back(groupBox(128, "GRUPPE2", 2, 145, 278, 49));
        c.push_back(headText(129, "TEXTTRIGGINT", 8, 155, 88, 9, "Triggerintervall [sec]"));
        c.push_back(boldEdit(130, "SLESEKUND", 8, 164, 48, 13, true, platform::ES_NUMBER));
        c.push_back(boldButton(131, "BUTTRIGGSTART", 98, 152, 86, 12, "Triggerung starten"));
        c.push_back(boldButton(132, "BUTTRIGGSTOP", 98, 167, 86, 12, "Triggerung stoppen"));
        c.push_back(boldButton(133, "BUTMESSEN", 189, 152, 85, 12, "Manuell messen"));
        c.push_back(checkBox(134, "CHECKECHTZEIT", 189, 169, 85, 11, "Echtzeit-Messung"));
        c.push_back(checkBox(135, "CHECKSIMULATE", 189, 182, 85, 10, "GPS simulieren"));
        c.push_back(headText(136, "TEXTGPSSTAT", 8, 182, 176, 10, "GPS ist geschlossen"));
        // Measurement.
        c.push_back(headText(137, "TEXTGRUPPE4", 2, 196, 278, 9, "GPS-Messung"));
        c.push_back(groupBox(138, "GRUPPE4", 2, 201, 278, 143));
        struct Value {
            int id;
            const char* text;
            const char* caption;
            int x, y, w, h;
            const char* edit;
            int ex, ey, ew, eh;
            const char* check;
            int cx, cy, cw;
        };
        // A value: its heading, its edit and the box that selects it.
        const auto addValues = [&c](const auto& rows) {
            for (const Value& v : rows) {
                c.push_back(headText(v.id, v.text, v.x, v.y, v.w, v.h, v.caption));
                c.push_back(valueEdit(v.id + 1, v.edit, v.ex, v.ey, v.ew, v.eh));
                c.push_back(checkBox(v.id + 2, v.check, v.cx, v.cy, v.cw, 11));
            }
        };
        const Value values[] = {
            {139, "TEXTLAENGE", "L\xE4nge [gggmm]", 8, 209, 64, 10, "SLELAENGE", 8, 219, 50, 12, "CHECKLAENGE", 61, 221, 11},
            {142, "TEXTBREITE", "Breite [ggmm]", 74, 209, 67, 10, "SLEBREITE", 74, 219, 51, 12, "CHECKBREITE", 128, 221, 10},
            {145, "TEXTHOEHEE", "Ellips. H\xF6he [m]", 144, 209, 66, 10, "SLEHOEHEE", 144, 219, 50, 12, "CHECKHOEHEE", 197, 221, 11},
            {148, "TEXTHOEHEN", "Normalh\xF6he [m]", 213, 209, 61, 10, "SLEHOEHEN", 213, 219, 51, 12, "CHECKHOEHEN", 266, 221, 11},
            {151, "TEXTGESCHW", "Geschw. [sm/h]", 8, 233, 64, 10, "SLEGESCHW", 8, 243, 50, 13, "CHECKGESCHW", 61, 246, 11},
            {154, "TEXTRICHT", "Richtung [ggg]", 74, 233, 67, 10, "SLERICHT", 74, 243, 51, 13, "CHECKRICHT", 128, 243, 10},
            {157, "TEXTZEIT", "GPS-Zeit [hms]", 144, 233, 66, 10, "SLEZEIT", 144, 243, 50, 13, "CHECKZEIT", 197, 246, 11},
            {160, "TEXTSATEL", "Anz. Satelliten", 213, 233, 61, 10, "SLESATEL", 213, 243, 51, 13, "CHECKSATEL", 266, 246, 11},
            {163, "TEXTANZPUNKTE", "Punktnummer", 8, 258, 66, 10, "SLEPUNKTNUM", 8, 268, 50, 12, "CHECKPUNKTNUM", 61, 270, 11},
        };
        addValues(values);
        c.push_back(boldButton(166, "BUTWERTTRANSF", 74, 268, 142, 12, "Koordinaten transformieren"));
        c.push_back(boldButton(167, "BUTDIAGRAMM", 221, 258, 24, 22, ""));
        c.push_back(boldButton(168, "BUTURHEBERHINWEIS", 250, 258, 24, 22, ""));
        const Value calc[] = {
            {169, "TEXTOSTZ", "Berechn. Ostwert", 8, 283, 85, 9, "SLEOSTZ", 8, 292, 74, 13, "CHECKOSTZ", 85, 295, 11},
            {172, "TEXTNORDZ", "Berechn. Nordwert", 98, 283, 86, 9, "SLENORDZ", 98, 292, 75, 13, "CHECKNORDZ", 176, 295, 10},
            {175, "TEXTHOEHEZ", "Berechn. Ellips. H\xF6he", 189, 283, 85, 9, "SLEHOEHEZ", 189, 292, 75, 13, "CHECKHOEHEZ", 266, 295, 11},
        };
        addValues(calc);
        c.push_back(headText(178, "TEXTPUNKTBESCH", 8, 307, 266, 10, "Punktbeschreibung"));
        c.push_back(boldEdit(179, "SLEPUNKTBESCH", 8, 317, 256, 12, false));
        c.push_back(checkBox(180, "CHECKPUNKTBESCH", 266, 320, 11, 11));
        c.push_back(headText(181, "TEXTGPSSATZ", 8, 332, 266, 10, "NMEA-Datensatz"));
        // Buttons below the groups.
        c.push_back(button(182, "BUTSTANDARD", 2, 349, 78, 12, "Grundeinstellung"));
        c.push_back(button(183, "BUTKONFIGURATION", 82, 349, 96, 12, "Einstellung sichern / laden"));
        c.push_back(button(184, "BUTHILFE", 181, 349, 32, 12, "Hilfe"));
        c.push_back(button(185, "BUTBEENDEN", 216, 349, 64, 12, "Fenster schlie\xDF" "en"));
        t.controls = std::move(c);
        return t;
    }();
    return tpl;
}

DLGGPS_VO::DLGGPS_VO(WINDOW* oOwner) : TOOLDIALOG(oOwner, dialogTemplate(), kRow) {
    SETHYPERLABEL(HYPERLABEL{"DLGGPS_VO", "", "", ""});
    for (const char* name : {"TEXTGRUPPE1", "GRUPPE1", "TEXTGRUPPE2", "GRUPPE2", "TEXTGRUPPE3", "GRUPPE3",
                             "TEXTGRUPPE4", "GRUPPE4"})
        if (CONTROL* c = controlByName(name))
            setControlTextColour(c, layoutparts::headingColour1());
    if (auto* b = control<PUSHBUTTON>("BUTMONITOR"))
        b->SETIMAGE(BMPGPSMONITOR());
    if (auto* b = control<PUSHBUTTON>("BUTDIAGRAMM"))
        b->SETIMAGE(BMPGPSCHART());
    if (auto* b = control<PUSHBUTTON>("BUTURHEBERHINWEIS"))
        b->SETIMAGE(ICOAPP_VO());
}

// ---------------------------------------------------------------- logic

DLGGPS::DLGGPS(WINDOW* oOwner) : DLGGPS_VO(oOwner) {
    for (const char* name : kInputFields) _AEINGABEFELDER.push_back(controlByName(name));
    for (const char* name : kResultFields) _AZIELFELDER.push_back(controlByName(name));
    for (const char* name : kListFields) _AAUSWAHLFELDER.push_back(controlByName(name));
    bindCommand("BUTFINDEN", [this] { BUTFINDEN(); });
    bindCommand("BUTOEFFNEN", [this] { BUTOEFFNEN(true); });
    bindCommand("BUTSCHLIESSEN", [this] { BUTSCHLIESSEN(); });
    bindCommand("BUTMONITOR", [this] { BUTMONITOR(); });
    bindCommand("BUTDATEIWAEHL", [this] { BUTDATEIWAEHL(); });
    bindCommand("BUTDATEIOEFFNEN", [this] { BUTDATEIOEFFNEN(); });
    bindCommand("BUTDATEIEDIT", [this] { BUTDATEIEDIT(); });
    bindCommand("BUTDATEISCHLIES", [this] { BUTDATEISCHLIES(); });
    bindCommand("BUTDATEITRANSF", [this] { BUTDATEITRANSF(); });
    bindCommand("BUTTRIGGSTART", [this] { BUTTRIGGSTART(); });
    bindCommand("BUTTRIGGSTOP", [this] { BUTTRIGGSTOP(); });
    bindCommand("BUTMESSEN", [this] { BUTMESSEN(); });
    bindCommand("BUTWERTTRANSF", [this] { BUTWERTTRANSF(); });
    bindCommand("BUTDIAGRAMM", [this] { BUTDIAGRAMM(); });
    bindCommand("BUTURHEBERHINWEIS", [this] { BUTURHEBERHINWEIS(); });
    bindCommand("BUTSTANDARD", [this] { BUTSTANDARD(); });
    bindCommand("BUTKONFIGURATION", [this] { BUTKONFIGURATION(); });

    FARBENNEU();
    TOOLTIPNEU();
    SPRACHE();

    // The watch thread posts through the mailbox; the mailbox outlives the
    // port object and so every notification.
    mailbox_ = std::make_shared<platform::ThreadMailbox>(HANDLE());
    std::shared_ptr<platform::ThreadMailbox> mailbox = mailbox_;
    _OSERIELL = std::make_shared<gps::SERIALMT>(
        [mailbox](std::uintptr_t wParam) { mailbox->post(WM_COMMNOTIFY, wParam, 0); });
    transform_ = gpsdialog::mainWindowTransform();

    gps::NMEARECEPTION::Hooks hooks;
    hooks.portOpen = [this] { return _OSERIELL && _OSERIELL->ISOPEN(); };
    hooks.startTimer = [this](std::uint32_t ms) { SETTIMERID(kTimerTrigger, static_cast<int>(ms)); };
    hooks.killTimer = [this] { SETTIMERID(kTimerTrigger, 0); };
    hooks.measure = [this] { CALCULATE(); };
    hooks.pointNumberReset = [this] { calc_.setPointNumber(0); };
    reception_.setHooks(std::move(hooks));
    reception_.setMonitor([](unsigned char c) {
        if (goGpsMonitor)
            goGpsMonitor->ADDCHARACTER(c);
    });

    DATEN();
    PROFILLADEN();
    for (const char* name : {"CHECKOSTZ", "CHECKNORDZ", "CHECKHOEHEZ"})
        if (CHECKBOX* b = box(name))
            b->DISABLE();
    _LWERTTRANSFER = false;
    if (COMBOBOX* c = combo("COMPORT"))
        c->SETFOCUS();

    if (_LPORTBEISTART) {
        BUTOEFFNEN(true);
        if (_OSERIELL->ISOPEN()) {
            BUTTRIGGSTART();
            if (reception_.triggering() && _LDATEIBEISTART)
                BUTDATEIOEFFNEN();
        }
    }
    SETTIMERID(kTimerRescan, kRescanMs);
}

DLGGPS::~DLGGPS() {
    if (!ended())
        BEENDEN();
}

// ---------------------------------------------------------------- helpers

std::string DLGGPS::shown(const char* name) const {
    CONTROL* c = controlByName(name);
    return c ? c->TEXTVALUE() : std::string();
}

void DLGGPS::setText(const char* name, const std::string& text) {
    if (CONTROL* c = controlByName(name))
        c->TEXTVALUE(text);
}

bool DLGGPS::isChecked(const char* name) const {
    CHECKBOX* b = box(name);
    return b && b->CHECKED();
}

void DLGGPS::setChecked(const char* name, bool on) {
    if (CHECKBOX* b = box(name))
        b->CHECKED(on);
}

gps::GpsBoxes DLGGPS::boxes() const {
    gps::GpsBoxes b{};
    for (int i = 0; i < gps::GPS_BOX_COUNT; ++i) b[i] = isChecked(kBoxNames[i]);
    return b;
}

void DLGGPS::errorText(int n) { errorMessage(_ASPRACHE(n)); }

void DLGGPS::errorMessage(const std::string& text) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(text);
}

void DLGGPS::setTriggerStatus() { setText("TEXTGPSSTAT", _ASPRACHE(triggerStatus())); }

void DLGGPS::showStatusLines() {
    setText("TEXTCOMSTAT", _ASPRACHE(_NPORTSTATUS));
    setTriggerStatus();
    setText("TEXTDATEISTAT", _ASPRACHE(_NDATEISTATUS));
}

void DLGGPS::fillCombo(COMBOBOX* c, const std::vector<std::pair<std::string, USUAL>>& rows) {
    if (c)
        c->FILLUSING(rows);
}

void DLGGPS::selectValue(COMBOBOX* c, int value) {
    if (!c)
        return;
    for (int row = 1; row <= c->ITEMCOUNT(); ++row) {
        const USUAL v = c->GETITEMVALUE(row);
        if (v.isNumber() && static_cast<int>(v.asNumber()) == value) {
            c->SELECTITEM(row);
            return;
        }
    }
}

std::optional<int> DLGGPS::comboValue(const char* name) const {
    COMBOBOX* c = combo(name);
    if (!c)
        return std::nullopt;
    const USUAL v = c->VALUE();
    if (!v.isNumber())
        return std::nullopt;
    return static_cast<int>(v.asNumber());
}

DTAGPSPOS* DLGGPS::openPlot() const {
    WINDOW* w = nullptr;
    if (goShell && goShell->WINGET("GPSPOS", &w) && w)
        return dynamic_cast<DTAGPSPOS*>(w);
    return nullptr;
}

void DLGGPS::resetPlot() {
    if (DTAGPSPOS* plot = openPlot())
        plot->RESET();
}

// ---------------------------------------------------------------- frame

void DLGGPS::SPRACHE() {
    TOOLDIALOG::SPRACHE();
    if (ISVISIBLE()) {
        const std::optional<int> parity = comboValue("COMPARI");
        DATEN();
        fillCombo(combo("COMPARI"), _APARITAETEN);
        if (parity)
            selectValue(combo("COMPARI"), *parity);
    }
    showStatusLines();
}

void DLGGPS::FARBENNEU() {
    const std::vector<CONTROL*>* groups[3] = {&_AEINGABEFELDER, &_AZIELFELDER, &_AAUSWAHLFELDER};
    for (std::size_t g = 0; g < 3; ++g) {
        if (g >= gaBrushes.size())
            break;
        for (CONTROL* c : *groups[g])
            if (c)
                c->BACKGROUND(gaBrushes[g]);
    }
    PAINTNEW();
}

void DLGGPS::PROFILLADEN() {
    TOOLDIALOG::PROFILLADEN();
    const std::string ini = gcUserDir + "planovex.ini";
    GRUNDEINSTELLUNG(GETINISTRING("GpsFenster", "Parameter", ini));
    const std::string value = GETINISTRING("GpsFenster", "ParaDateiG", ini);
    setRecordFile(gps::iniRecordFile(value, gcUserDir, gcProtocolDir + "protocol.log"));
    _CKOMMENTAR = GETINISTRING("GpsFenster", "ParaKomGps", ini);
    if (_CKOMMENTAR.empty())
        _CKOMMENTAR = _ASPRACHE(kTextDefaultComment);
    std::string status = GETINISTRING("GpsFenster", "Status", ini);
    _LPORTBEISTART = !status.empty() && (status[0] == 'T' || status[0] == 't');
    _LDATEIBEISTART = status.size() > 1 && (status[1] == 'T' || status[1] == 't');
}

void DLGGPS::PROFILSICHERN() {
    TOOLDIALOG::PROFILSICHERN();
    const std::string ini = gcUserDir + "planovex.ini";
    WRITEINISTRING("GpsFenster", "Parameter", currentSettings(), ini);
    std::string name = _CGPSDATEI;
    WRITEINISTRING("GpsFenster", "ParaDateiG", name, ini);
    WRITEINISTRING("GpsFenster", "ParaKomGps", _CKOMMENTAR, ini);
    const bool portOpen = _OSERIELL && _OSERIELL->ISOPEN();
    WRITEINISTRING("GpsFenster", "Status", std::string(portOpen ? "T" : "F") + (record_.isOpen() ? "T" : "F"), ini);
}

void DLGGPS::BEENDEN() {
    if (ended())
        return;
    // A wait for a receiver stops at once; a search gives the rest of the
    // program back, since it will not come back to do so.
    wait_->cancel = true;
    wait_->ownerEnded = true;
    if (_LPORTSUCHE) {
        _LPORTSUCHE = false;
        if (DTAKOORDTRANS* m = mainTransWindow())
            m->CONTROLZUGRIFF(true, this);
    }
    SETTIMERID(kTimerTrigger, 0);
    SETTIMERID(kTimerSimulation, 0);
    SETTIMERID(kTimerRescan, 0);
    reception_.setSimulation(false);
    TOOLDIALOG::BEENDEN();  // saves the profile (with the start flags) first
    if (_OSERIELL) {
        if (_OSERIELL->ISOPEN())
            _OSERIELL->CLOSE();
        _OSERIELL->DESTROY();
    }
    if (record_.isOpen())
        record_.close();
    _AZIELFELDER.clear();
    _AAUSWAHLFELDER.clear();
}

intptr_t DLGGPS::DISPATCH(platform::EVENT& oEvent) {
    const intptr_t result = DLGGPS_VO::DISPATCH(oEvent);
    if (oEvent.MESSAGE != WM_COMMNOTIFY || ended() || !_OSERIELL)
        return result;
    if (oEvent.WPARAM == gps::COMMNOTIFY_LOST) {
        // During a search ports come and go; the search closes them itself.
        if (!_LPORTSUCHE)
            receiverLost();
        return 0;
    }
    if (oEvent.WPARAM != gps::COMMNOTIFY_RXCHAR || !_OSERIELL->ISOPEN())
        return 0;
    const gps::PumpResult r = reception_.PUMP(*_OSERIELL, [this] { reception_.TRIGGER(); });
    if (r == gps::PumpResult::limit && mailbox_)
        mailbox_->post(WM_COMMNOTIFY, gps::COMMNOTIFY_RXCHAR, 0);
    else if (r == gps::PumpResult::portLost && !_LPORTSUCHE)
        receiverLost();
    return 0;
}

void DLGGPS::TIMERTICK(int id) {
    if (ended())
        return;
    if (id == kTimerTrigger) {
        reception_.TIMER();
    } else if (id == kTimerSimulation) {
        if (reception_.simulation()) {
            SIMULATE();
            reception_.resetDetector();
        }
    } else if (id == kTimerRescan) {
        if (!_OSERIELL->ISOPEN() && !_LPORTSUCHE)
            CHECKPORTS();
    }
}

void DLGGPS::BUTTONCLICK(CONTROLEVENT& oEvent) {
    DLGGPS_VO::BUTTONCLICK(oEvent);
    if (filling_)
        return;
    const std::string name = oEvent.control ? oEvent.control->NAME() : oEvent.NAMESYM;
    const auto couple = [&](const char* a, const char* b) {
        if (name == a)
            setChecked(b, isChecked(a));
        else if (name == b)
            setChecked(a, isChecked(b));
    };
    if (name == "CHECKECHTZEIT") {
        if (reception_.triggering()) {
            BUTTRIGGSTOP();
            BUTTRIGGSTART();
        }
    }
    couple("CHECKGESCHW", "CHECKRICHT");
    couple("CHECKLAENGE", "CHECKBREITE");
    if (name == "CHECKOSTZ" || name == "CHECKNORDZ" || name == "CHECKHOEHEZ") {
        const bool on = isChecked(name.c_str());
        for (const char* other : {"CHECKOSTZ", "CHECKNORDZ", "CHECKHOEHEZ"}) setChecked(other, on);
    }
    if (!isChecked("CHECKLAENGE") && !isChecked("CHECKGESCHW") && !isChecked("CHECKZEIT") && !isChecked("CHECKSATEL")) {
        setChecked("CHECKLAENGE", true);
        setChecked("CHECKBREITE", true);
    }
    if (name == "CHECKSIMULATE") {
        const bool on = isChecked("CHECKSIMULATE");
        reception_.setSimulation(on);
        SETTIMERID(kTimerSimulation, on ? kSimulationMs : 0);
        calc_.setPointNumber(0);
        resetPlot();
    }
}

void DLGGPS::EDITCHANGE(CONTROLEVENT& oEvent) {
    DLGGPS_VO::EDITCHANGE(oEvent);
    if (filling_ || !oEvent.control || oEvent.control->NAME() != "SLESEKUND")
        return;
    SINGLELINEEDIT* e = edit("SLESEKUND");
    if (!e)
        return;
    reception_.setIntervalText(e->TEXTVALUE());
    if (!ISVISIBLE())
        return;
    const std::string corrected = reception_.EDITCHANGE(e->TEXTVALUE());
    if (!corrected.empty() && corrected != e->TEXTVALUE()) {
        filling_ = true;
        e->TEXTVALUE(corrected);
        filling_ = false;
        reception_.setIntervalText(corrected);
    }
}

// ---------------------------------------------------------------- port

gps::SearchHooks DLGGPS::searchHooks() {
    gps::SearchHooks h;
    h.pump = [] { platform::pumpMessages(); };
    h.cancelled = [wait = wait_] { return wait->cancel; };
    h.showing = [this](int portRow, int baud, int dataBits, int parity, int stopBits) {
        filling_ = true;
        if (COMBOBOX* c = combo("COMPORT"))
            c->SELECTITEM(portRow);
        selectValue(combo("COMBAUD"), baud);
        selectValue(combo("COMBITS"), dataBits);
        selectValue(combo("COMPARI"), parity);
        selectValue(combo("COMSTOP"), stopBits);
        filling_ = false;
    };
    return h;
}

void DLGGPS::portOpened() {
    calc_.setPointNumber(0);
    _NPORTSTATUS = kTextPortReceiving;
    reception_.BUTTRIGGSTOP();
    showStatusLines();
    TON(USUAL("SystemAsterisk"));
}

void DLGGPS::BUTOEFFNEN(bool lMessage) {
    // Also the search's first try answers an open port with text 6.
    if (_OSERIELL->ISOPEN()) {
        errorText(kTextPortAlreadyOpen);
        return;
    }
    if (_APORTS.empty()) {
        if (lMessage)
            errorText(kTextCannotOpen);
        return;
    }
    COMBOBOX* portList = combo("COMPORT");
    const int row = portList ? portList->CURRENTITEMNO() : 0;
    const std::string portName =
        row >= 1 && static_cast<std::size_t>(row) <= _APORTS.size() ? _APORTS[static_cast<std::size_t>(row) - 1]
                                                                   : _APORTS.front();
    const int dataBits = comboValue("COMBITS").value_or(1) == 2 ? 7 : 8;
    if (!_LPORTSUCHE)
        wait_ = std::make_shared<WaitState>();
    const std::shared_ptr<WaitState> wait = wait_;
    const std::shared_ptr<gps::SERIALMT> port = _OSERIELL;
    const bool ok = gps::openAndWait(*port, reception_, portName, gps::baudOfValue(comboValue("COMBAUD").value_or(6)),
                                     dataBits, comboValue("COMPARI").value_or(0), comboValue("COMSTOP").value_or(0),
                                     searchHooks());
    if (wait->ownerEnded)
        return;  // closed while it waited: the dialog has let go of the port
    if (ok) {
        SIMULCHECK();
        portOpened();
        return;
    }
    if (lMessage) {
        _NPORTSTATUS = kTextPortFailed;
        showStatusLines();
        errorText(kTextPortFailed);
    }
}

void DLGGPS::BUTSCHLIESSEN() {
    if (!_OSERIELL->ISOPEN()) {
        errorText(kTextPortNotOpen);
        return;
    }
    _OSERIELL->CLOSE();
    SIMULCHECK();
    _NPORTSTATUS = kTextPortClosed;
    BUTTRIGGSTOP();
    showStatusLines();
}

void DLGGPS::BUTFINDEN() {
    if (_APORTS.empty()) {
        errorText(kTextCannotOpen);
        return;
    }
    if (_LPORTSUCHE) {  // the second press
        wait_->cancel = true;
        return;
    }
    const std::shared_ptr<WaitState> wait = wait_ = std::make_shared<WaitState>();
    const std::shared_ptr<gps::SERIALMT> port = _OSERIELL;
    const std::vector<std::string> ports = _APORTS;
    platform::BusyCursor busy;
    _LPORTSUCHE = true;
    lockForSearch(true);
    BUTOEFFNEN(false);
    if (wait->ownerEnded)
        return;
    if (!port->ISOPEN()) {
        const gps::SearchResult r = gps::RECEIVERSEARCH(*port, reception_, ports, searchHooks());
        // Closed while the search pumped messages: the dialog may be gone,
        // and it has given the program back already.
        if (wait->ownerEnded)
            return;
        if (r == gps::SearchResult::found) {
            SIMULCHECK();
            portOpened();
        } else {
            _NPORTSTATUS = kTextPortFailed;
            BUTTRIGGSTOP();
            showStatusLines();
            errorText(kTextPortFailed);
        }
    }
    lockForSearch(false);
    SIMULCHECK();
    _LPORTSUCHE = false;
}

void DLGGPS::lockForSearch(bool lock) {
    std::vector<CONTROL*> keep;
    for (const char* name : {"BUTURHEBERHINWEIS", "BUTDIAGRAMM", "BUTFINDEN"})
        if (CONTROL* c = controlByName(name))
            keep.push_back(c);
    PUSHBUTTON* find = control<PUSHBUTTON>("BUTFINDEN");
    if (lock) {
        disabledBeforeSearch_.clear();
        for (CONTROL* c : GETALLCHILDREN())
            if (!c->ISENABLED())
                disabledBeforeSearch_.push_back(c);
        DISABLECAPTIONEXIT(*this);
        DISABLEALLACTIVCONTROLS(*this, keep);
        if (find)
            find->CAPTION(_ASPRACHE(kTextCancelFind));
        if (DTAKOORDTRANS* m = mainTransWindow())
            m->CONTROLZUGRIFF(false, this);
        return;
    }
    if (DTAKOORDTRANS* m = mainTransWindow())
        m->CONTROLZUGRIFF(true, this);
    // What was disabled before the search (the calculated-value boxes before
    // the hand-over ...) stays so.
    keep.insert(keep.end(), disabledBeforeSearch_.begin(), disabledBeforeSearch_.end());
    ENABLEALLACTIVCONTROLS(*this, keep);
    disabledBeforeSearch_.clear();
    if (find)
        find->CAPTION(_ASPRACHE(kTextFindPort));
    ENABLECAPTIONEXIT(*this);
}

void DLGGPS::receiverLost() {
    if (!_OSERIELL->ISOPEN())
        return;
    // What arrived before the loss is still measured and recorded.
    reception_.PUMP(*_OSERIELL, [this] { reception_.TRIGGER(); });
    if (reception_.FINISHEPOCH())
        reception_.TRIGGER();
    _OSERIELL->CLOSE();
    SIMULCHECK();
    _NPORTSTATUS = kTextReceiverLost;
    BUTTRIGGSTOP();
    showStatusLines();
    errorText(kTextReceiverLost);
}

void DLGGPS::CHECKPORTS() {
    if (_OSERIELL->ISOPEN() || _LPORTSUCHE)
        return;
    COMBOBOX* c = combo("COMPORT");
    const std::optional<std::vector<std::string>> current =
        havePorts_ ? std::optional<std::vector<std::string>>(_APORTS) : std::nullopt;
    const gps::PortListUpdate u = gps::refreshPortList(current, c ? c->CURRENTTEXT() : std::string(),
                                                      _OSERIELL->FINDALLPORTS());
    if (!u.changed && havePorts_)
        return;
    havePorts_ = true;
    _APORTS = u.ports;
    std::vector<std::pair<std::string, USUAL>> rows;
    for (std::size_t i = 0; i < _APORTS.size(); ++i) rows.emplace_back(_APORTS[i], USUAL(static_cast<double>(i + 1)));
    fillCombo(c, rows);
    if (c)
        c->SELECTITEM(u.selection);
}

// ---------------------------------------------------------------- triggering

void DLGGPS::BUTTRIGGSTART() {
    reception_.setIntervalText(shown("SLESEKUND"));
    const gps::TriggerRefusal r = reception_.BUTTRIGGSTART(isChecked("CHECKECHTZEIT"));
    if (r != gps::TriggerRefusal::none)
        errorText(static_cast<int>(r));
    setTriggerStatus();
}

void DLGGPS::BUTTRIGGSTOP() {
    reception_.BUTTRIGGSTOP();
    setTriggerStatus();
}

void DLGGPS::BUTMESSEN() {
    const gps::TriggerRefusal r = reception_.BUTMESSEN();
    if (r != gps::TriggerRefusal::none)
        errorText(static_cast<int>(r));
}

void DLGGPS::CALCULATE() {
    gps::GpsMeasureInput in;
    in.boxes = boxes();
    in.description = shown("SLEPUNKTBESCH");
    in.triggering = reception_.triggering();
    in.transfer = _LWERTTRANSFER;
    in.threeD = gl3DMode;
    bool reported = reception_.errorReported();
    const gps::GpsMeasurement m =
        calc_.CALCULATE(reception_.TAKESENTENCES(), in, reported, transform_, record_.isOpen() ? &record_ : nullptr);
    reception_.setErrorReported(reported);
    if (m.positionError && goMsg)
        goMsg->MELDUNGFEHLER(_ASPRACHE(kTextNoValidPosition), "");
    if (m.playSound)
        TON(USUAL("SystemHand"));
    setText("SLELAENGE", m.shownLongitude);
    setText("SLEBREITE", m.shownLatitude);
    setText("SLEHOEHEE", m.shownEllHeight);
    setText("SLEHOEHEN", m.shownNormHeight);
    setText("SLEGESCHW", m.shownSpeed);
    setText("SLERICHT", m.shownCourse);
    setText("SLEZEIT", m.shownTime);
    setText("SLESATEL", m.shownSatellites);
    if (m.pointCounted)
        setText("SLEPUNKTNUM", m.shownPointNumber);
    setText("TEXTGPSSATZ", m.sentenceIsError ? _ASPRACHE(kTextNoValidPosition) : m.shownSentence);
    // Without the hand-over the calculated fields hold nothing: no value
    // of an earlier measurement stays beside this one.
    const bool handOver = _LWERTTRANSFER && in.boxes[gps::CHECKOSTZ];
    setText("SLEOSTZ", handOver ? m.shownEast : std::string());
    setText("SLENORDZ", handOver ? m.shownNorth : std::string());
    setText("SLEHOEHEZ", handOver ? m.shownHeight : std::string());
    if (m.recorded && !m.recordWritten)
        errorMessage(record_.path() + ": " + _ASPRACHE(kTextCannotOpen) +
                     (m.recordError.empty() ? "" : " (" + m.recordError + ")"));
    if (m.plotPoint)
        if (DTAGPSPOS* plot = openPlot())
            plot->NEWPOINT(m.longitude, m.latitude);
}

// ---------------------------------------------------------------- simulation

void DLGGPS::SIMULATE() {
    const gps::GpsSimStep step = gps::SIMULATE(gps::programSimTrack(), 1.25);
    reception_.SETBUFFER(step.gga + step.rmc);
    CALCULATE();
}

void DLGGPS::SIMULCHECK() {
    CHECKBOX* b = box("CHECKSIMULATE");
    if (_OSERIELL->ISOPEN()) {
        if (b) {
            b->CHECKED(false);
            b->DISABLE();
        }
        SETTIMERID(kTimerSimulation, 0);
        reception_.setSimulation(false);
        resetPlot();
    } else if (b) {
        b->ENABLE();
    }
}

// ---------------------------------------------------------------- settings

void DLGGPS::DATEN() {
    CHECKPORTS();
    _ABAUDRATEN.clear();
    for (const gps::GpsOption& o : gps::baudOptions())
        _ABAUDRATEN.emplace_back(std::to_string(o.shown), USUAL(static_cast<double>(o.value)));
    _ADATENBITS.clear();
    for (const gps::GpsOption& o : gps::dataBitOptions())
        _ADATENBITS.emplace_back(std::to_string(o.shown), USUAL(static_cast<double>(o.value)));
    _APARITAETEN.clear();
    for (int code : gps::parityCodes())
        _APARITAETEN.emplace_back(_ASPRACHE(kTextParityFirst + code), USUAL(static_cast<double>(code)));
    _ASTOPBITS.clear();
    for (const gps::GpsOption& o : gps::stopBitOptions())
        _ASTOPBITS.emplace_back(std::to_string(o.shown), USUAL(static_cast<double>(o.value)));
    if (!ISVISIBLE()) {
        fillCombo(combo("COMBAUD"), _ABAUDRATEN);
        fillCombo(combo("COMBITS"), _ADATENBITS);
        fillCombo(combo("COMPARI"), _APARITAETEN);
        fillCombo(combo("COMSTOP"), _ASTOPBITS);
    }
}

void DLGGPS::applySettings(const gps::GpsSettings& s) {
    filling_ = true;
    if (COMBOBOX* c = combo("COMPORT"))
        if (s.port >= 1 && s.port <= c->ITEMCOUNT())
            c->SELECTITEM(s.port);
    selectValue(combo("COMBAUD"), s.baud);
    selectValue(combo("COMBITS"), s.dataBits);
    selectValue(combo("COMPARI"), s.parity);
    selectValue(combo("COMSTOP"), s.stopBits);
    for (int i = 0; i < gps::GPS_BOX_COUNT; ++i) setChecked(kBoxNames[i], s.boxes[i]);
    setText("SLESEKUND", std::to_string(s.interval));
    reception_.setIntervalText(std::to_string(s.interval));
    filling_ = false;
}

std::string DLGGPS::currentSettings() const {
    return gps::settingsString(comboValue("COMPORT"), comboValue("COMBAUD"), comboValue("COMBITS"),
                               comboValue("COMPARI"), comboValue("COMSTOP"), boxes(), shown("SLESEKUND"));
}

void DLGGPS::GRUNDEINSTELLUNG(const std::string& cSetting) {
    applySettings(gps::applySettingsString(cSetting, static_cast<int>(_APORTS.size())));
}

void DLGGPS::setRecordFile(const std::string& name) {
    _CGPSDATEI = name;
    setText("SLEDATEINAME", name);
}

void DLGGPS::BUTSTANDARD() {
    if (!askYesNo(this, _ASPRACHE(kTextReplaceSettingsQuestion)))
        return;
    if (_OSERIELL->ISOPEN())
        BUTSCHLIESSEN();
    if (record_.isOpen())
        BUTDATEISCHLIES();
    GRUNDEINSTELLUNG();
    _CKOMMENTAR = _ASPRACHE(kTextDefaultComment);
    setRecordFile("");
    _NDATEISTATUS = kTextRecordClosed;
    showStatusLines();
}

std::string DLGGPS::askSettingsFile(bool lOpen) {
    OPENSAVEDIALOG dialog(this, gcConfigDir + "*.kng", USUAL(lOpen));
    dialog.CAPTION(gcProductTitle + " -- " + _ASPRACHE(lOpen ? kTextLoadCaption : kTextSaveCaption));
    dialog.SETFILTER({"*.kng", "*.*"}, {_ASPRACHE(kTextFilterKng), _ASPRACHE(kTextFilterAll)}, 1);
    if (!lOpen)
        dialog.DEFEXT("kng");
    if (!dialog.SHOW())
        return {};
    return dialog.fileNameText();
}

void DLGGPS::PROKONFSICHERN(const std::string& cDescription) {
    const std::string path = askSettingsFile(false);
    if (path.empty())
        return;
    gps::GpsSettings s = gps::applySettingsString(currentSettings(), static_cast<int>(_APORTS.size()));
    _CKOMMENTAR = cDescription;
    if (!gps::writeKng(path, gps::kngBytes(s, shown("SLESEKUND"), _CGPSDATEI, _CKOMMENTAR)))
        errorMessage(path + ": " + _ASPRACHE(kTextCannotOpen));
}

std::string DLGGPS::PROKONFLADEN() {
    const std::string path = askSettingsFile(true);
    if (path.empty())
        return _CKOMMENTAR;
    const gps::KngContents k = gps::readKng(path);
    if (k.status == gps::KngStatus::cannotOpen) {
        errorMessage(path + ": " + _ASPRACHE(kTextCannotOpen));
        return _CKOMMENTAR;
    }
    if (k.status == gps::KngStatus::notKng) {
        errorMessage(path + ": " + _ASPRACHE(kTextNoSettingsFile));
        return _CKOMMENTAR;
    }
    if (_OSERIELL->ISOPEN())
        BUTSCHLIESSEN();
    if (!record_.isOpen()) {
        const std::string protocol = gcProtocolDir + "protocol.log";
        setRecordFile(gps::checkRecordFileName(k.recordFile, protocol) == gps::RecordNameCheck::ok ? k.recordFile
                                                                                                  : std::string());
    }
    GRUNDEINSTELLUNG(k.setting);
    _CKOMMENTAR = k.comment;
    return _CKOMMENTAR;
}

// ---------------------------------------------------------------- record file

void DLGGPS::BUTDATEIWAEHL() {
    if (record_.isOpen()) {
        errorText(kTextRecordAlreadyOpen);
        return;
    }
    std::string folder = gcGpsDir;
    if (!_CGPSDATEI.empty())
        folder = std::filesystem::path(_CGPSDATEI).parent_path().string() + "/";
    OPENSAVEDIALOG dialog(this, folder + _ASPRACHE(kTextDefaultRecordName) + ".gps", USUAL(false));
    dialog.CAPTION(gcProductTitle + " -- " + _ASPRACHE(kTextChooseRecordFile));
    dialog.SETFILTER({"*.gps", "*.*"}, {_ASPRACHE(kTextFilterGps), _ASPRACHE(kTextFilterAll)}, 1);
    dialog.DEFEXT("gps");
    if (!dialog.SHOW() || dialog.fileNameText().empty())
        return;
    const std::string path = dialog.fileNameText();
    if (gps::sameFile(path, gcProtocolDir + "protocol.log")) {
        errorText(kTextProtocolNotRecordFile);
        setRecordFile("");
        return;
    }
    setRecordFile(path);
    gcGpsDir = std::filesystem::path(path).parent_path().string() + "/";
    _NDATEISTATUS = kTextRecordChosen;
    showStatusLines();
    TON(USUAL("SystemAsterisk"));
}

void DLGGPS::BUTDATEIOEFFNEN() {
    const auto ask = [this](const std::string& path) {
        return askYesNo(this, path + " " + _ASPRACHE(kTextReplaceFileQuestion));
    };
    const gps::RecordOpen r = record_.open(_CGPSDATEI, isChecked("CHECKERWEITERN"), ask, gcProtocolDir + "protocol.log");
    switch (r) {
    case gps::RecordOpen::opened:
    case gps::RecordOpen::created:
        _NDATEISTATUS = kTextRecordOpen;
        showStatusLines();
        TON(USUAL("SystemAsterisk"));
        return;
    case gps::RecordOpen::cancelled: return;
    case gps::RecordOpen::alreadyOpen: errorText(kTextRecordAlreadyOpen); return;
    case gps::RecordOpen::noName: errorText(kTextRecordMissing); return;
    case gps::RecordOpen::badName: errorText(kTextProtocolNotRecordFile); break;
    case gps::RecordOpen::failed: errorMessage(_CGPSDATEI + ": " + _ASPRACHE(kTextCannotOpen)); break;
    }
    setRecordFile("");
    _NDATEISTATUS = kTextRecordClosed;
    showStatusLines();
}

void DLGGPS::BUTDATEIEDIT() {
    if (_CGPSDATEI.empty()) {
        errorText(kTextRecordNotOpen);
        return;
    }
    // The main window's way to the [Config] text editor, then the desktop's
    // program for the file, then a text editor of the desktop.
    gps::RecordViewer viewer;
    viewer.startProgram = &startUserProgram;
    viewer.openWithDesktop = [](const std::string& path) { return platform::openUrl(path); };
    viewer.lastResort = &startDesktopTextEditor;
    // The editor as planovex.ini names it at this click: an editor set in
    // the file after the start counts at once.
    const std::string editor = GETINISTRING("Config", "TextEditor", configFile());
    if (!gps::viewRecordFile(_CGPSDATEI, editor, viewer))
        errorText(kTextRecordCannotShow);
}

void DLGGPS::BUTDATEISCHLIES() {
    if (!record_.isOpen()) {
        errorText(kTextRecordNotOpen);
        return;
    }
    if (!record_.close())
        errorMessage(record_.path() + ": " + _ASPRACHE(kTextCannotOpen));
    _NDATEISTATUS = kTextRecordClosed;
    showStatusLines();
}

// ---------------------------------------------------------------- hand-over

DTAKOORDTRANS* DLGGPS::idleMainWindow() {
    DTAKOORDTRANS* m = mainTransWindow();
    if (m && gpsdialog::fileRunActive(*m)) {
        errorText(kTextFileRunBusy);
        return nullptr;
    }
    return m;
}

void DLGGPS::BUTDATEITRANSF() {
    if (_CGPSDATEI.empty() || !std::filesystem::is_regular_file(_CGPSDATEI)) {
        errorText(kTextRecordMissing);
        return;
    }
    DTAKOORDTRANS* m = idleMainWindow();
    if (!m)
        return;
    DLGDATEITYP chooser(this);
    chooser.SHOW();
    if (chooser.RESULT() == 0)
        return;
    const std::string code = chooser.CDATTYP();
    if (!askYesNo(this, _ASPRACHE(kTextReplaceSettingsQuestion)))
        return;
    if (!gpsdialog::handOverRecordFile(*m, _CGPSDATEI, code))
        errorText(kTextFileRunBusy);
}

void DLGGPS::BUTWERTTRANSF() {
    if (!askYesNo(this, _ASPRACHE(kTextReplaceSettingsQuestion)))
        return;
    DTAKOORDTRANS* m = idleMainWindow();
    if (!m)
        return;
    gpsdialog::prepareMainWindow(*m);
    for (const char* name : {"CHECKOSTZ", "CHECKNORDZ", "CHECKHOEHEZ"})
        if (CHECKBOX* b = box(name)) {
            b->ENABLE();
            b->CHECKED(true);
        }
    _LWERTTRANSFER = true;
}

// ---------------------------------------------------------------- other windows

namespace {

// Brings the open window of the key to the front (restored from an icon);
// nullptr when none is open.
WINDOW* raiseOpenWindow(const char* cKey) {
    WINDOW* w = nullptr;
    if (!goShell || !goShell->WINGET(cKey, &w) || !w)
        return nullptr;
    if (w->ISICONIC())
        w->SHOW(platform::SW_SHOWNORMAL);
    w->SHOW();
    return w;
}

}  // namespace

void DLGGPS::BUTDIAGRAMM() {
    if (WINDOW* w = raiseOpenWindow("GPSPOS")) {
        if (auto* g = dynamic_cast<GCHILDAPPWINDOW*>(w))
            g->PAINTNEW();
        return;
    }
    openGpsPlot();
}

void DLGGPS::BUTMONITOR() {
    if (!raiseOpenWindow("GPSMON"))
        openGpsMonitor();
}

void DLGGPS::BUTURHEBERHINWEIS() {
    if (goShell)
        goShell->HILURHEBERHINWEIS(this);
    SETFOCUS();
}
