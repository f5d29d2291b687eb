// DTAKOORDTRANS: the calculation options, reset, synchronise and swap, the
// buttons of the window and the calculation-operation indicator.
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <random>

#include "controls/menuextra.h"
#include "controls/textboxmb.h"
#include "foundation/codepages.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/placement.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_texts.h"
#include "mainwin/koordtrans_values.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "shell/dlgkonfig.h"
#include "shell/menucommands.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

// The indicator's timer.
constexpr int kIndicatorTimer = 2;
// Fractal windows through the fractal button, at most.
constexpr int kMaxFractals = 8;
// The kind number that the shell's window list gives a fractal window; BUTFRAKTAL counts only the
// rows of this kind.
constexpr int kFractalKind = 3;

// One maker for the whole program run, kept in a function-local static. It stays empty until
// setFractalWindowMaker installs one, and while it is empty no fractal window can be made.
DTAKOORDTRANS::FractalWindowMaker& fractalWindowMaker() {
    static DTAKOORDTRANS::FractalWindowMaker maker;
    return maker;
}

// The fractal window number n, kept by the shell; none without a maker.
WINDOW* makeFractalWindow(int n) {
    // Gives nullptr when there is no maker, no shell, or the maker made nothing. Otherwise the
    // shell's keepWindow takes over the window, and its returned pointer is handed back.
    const DTAKOORDTRANS::FractalWindowMaker& maker = fractalWindowMaker();
    if (!maker || !goShell)
        return nullptr;
    std::unique_ptr<WINDOW> made = maker(n);
    return made ? goShell->keepWindow(std::move(made)) : nullptr;
}

// Seed for the random placement of further fractal windows, read from the local clock with the
// POSIX localtime_r. Two presses within the same second get the same seed and so the same place.
unsigned secondsSinceMidnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<unsigned>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// nullptr while there is no shell, so the menu helpers below do nothing before the shell exists.
MENUEXTRA* shellMenu() {
    return goShell ? goShell->menu() : nullptr;
}

// Sets or clears the check mark of the named menu item; does nothing without a shell menu.
void checkMenuItem(const char* item, bool on) {
    if (MENUEXTRA* menu = shellMenu()) {
        if (on)
            menu->CHECKITEM(SYMBOL(item));
        else
            menu->UNCHECKITEM(SYMBOL(item));
    }
}

// The window registered under the key, or nullptr when there is no shell or the key is not
// registered.
WINDOW* registered(const std::string& key) {
    WINDOW* window = nullptr;
    if (!goShell || !goShell->WINGET(key, &window))
        return nullptr;
    return window;
}

// Opens a help topic through the shell; does nothing without a shell.
void showHelp(const char* topic) {
    if (goShell)
        goShell->showHelp(topic);
}

// Every "#" of the text replaced by what.
std::string fillIn(const std::string& text, const std::string& what) {
    // Example: the text "# of #" with what "x" gives "x of x". A text without "#" comes back
    // unchanged.
    std::string out;
    for (char c : text) {
        if (c == '#')
            out += what;
        else
            out += c;
    }
    return out;
}

// A list value as the settings string writes it: four digits; no value
// and values outside 0 to 9999 give "0000".
std::string fourDigits(const USUAL& value) {
    // Fractions are truncated: 12.7 gives "0012". A value of -1, 10000 or no number at all gives
    // "0000". The eight-character buffer holds the four digits that are at most left here.
    int n = 0;
    if (value.isNumber()) {
        const double d = value.asNumber();
        if (d >= 0 && d <= 9999)
            n = static_cast<int>(d);
    }
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    std::string digits(buf, r.ptr);
    return std::string(4 - digits.size(), '0') + digits;
}

using koordvalues::isChecked;

// The reference system that the automatic NTv2 assignment saw last, for
// the whole program run.
uint16_t lastAssignedReference = 0;

// The calculation-operation indicator, for the whole program run.
struct Indicator {
    // The current blink phase: which signal colour the indicator button shows right now, or the
    // button face.
    enum Shown { NEUTRAL, SOURCE, TARGET };
    bool made = false;
    COLOR face;
    COLOR sourceSignal;
    COLOR targetSignal;
    Shown shown = NEUTRAL;
    // Set while a signal blinked, so that when the options are switched off the face is painted
    // once more before the indicator goes quiet.
    bool wasActive = false;
};

Indicator& indicator() {
    static Indicator i;
    return i;
}

}  // namespace

// ---------------------------------------------------------------- binding

void DTAKOORDTRANS::bindCommandsCommands() {
    // Each command name of the window's layout is paired with the member function that it runs.
    const std::pair<const char*, void (DTAKOORDTRANS::*)()> commands[] = {
        {"BUTBERECHNEN", &DTAKOORDTRANS::BUTBERECHNEN},
        {"BUTAKTUELLEPARAMETER", &DTAKOORDTRANS::BUTAKTUELLEPARAMETER},
        {"BUTDATEIPARAMETER", &DTAKOORDTRANS::BUTDATEIPARAMETER},
        {"BUTNTV2", &DTAKOORDTRANS::BUTNTV2},
        {"BUTSUMMULT", &DTAKOORDTRANS::BUTSUMMULT},
        {"BUTUSERKOORDSYSTEM", &DTAKOORDTRANS::BUTUSERKOORDSYSTEM},
        {"BUTUSERBEZUGSSYSTEM", &DTAKOORDTRANS::BUTUSERBEZUGSSYSTEM},
        {"BUTUSERELLIPSOID", &DTAKOORDTRANS::BUTUSERELLIPSOID},
        {"BUTGPS", &DTAKOORDTRANS::BUTGPS},
        {"BUTEXTRAPARAMETER", &DTAKOORDTRANS::BUTEXTRAPARAMETER},
        {"BUTEDITPROTODATEI", &DTAKOORDTRANS::BUTEDITPROTODATEI},
        {"BUTKONFIGURATION", &DTAKOORDTRANS::BUTKONFIGURATION},
        {"BUTINFO", &DTAKOORDTRANS::BUTINFO},
        {"BUTBEENDEN", &DTAKOORDTRANS::BUTBEENDEN},
        {"BUTRECHOPINFO", &DTAKOORDTRANS::BUTRECHOPINFO},
        {"BUTFRAKTAL", &DTAKOORDTRANS::BUTFRAKTAL},
        {"BUTSTANDARD", &DTAKOORDTRANS::BUTSTANDARD},
        {"BUTSYNCQUELL", &DTAKOORDTRANS::BUTSYNCQUELL},
        {"BUTSYNCZIEL", &DTAKOORDTRANS::BUTSYNCZIEL},
        {"BUTEXCHANGE", &DTAKOORDTRANS::BUTEXCHANGE},
        {"BUTTRANSHILFE", &DTAKOORDTRANS::BUTTRANSHILFE},
        {"BUTNOTATHIL", &DTAKOORDTRANS::BUTNOTATHIL},
        {"BUTSYSTEMHIL", &DTAKOORDTRANS::BUTSYSTEMHIL},
        {"BUT2D3DHIL", &DTAKOORDTRANS::BUT2D3DHIL},
        {"BUTKOPEINFHIL", &DTAKOORDTRANS::BUTKOPEINFHIL},
        {"BUTEINHEITHIL", &DTAKOORDTRANS::BUTEINHEITHIL},
        {"BUTAUTOBEZHIL", &DTAKOORDTRANS::BUTAUTOBEZHIL},
        {"BUTBERGRENZHIL", &DTAKOORDTRANS::BUTBERGRENZHIL},
        {"BUTITRSHIL", &DTAKOORDTRANS::BUTITRSHIL},
        {"BUTBEZWECHSHIL", &DTAKOORDTRANS::BUTBEZWECHSHIL},
    };
    for (const auto& [name, method] : commands) {
        // A copy of the member pointer, because a lambda cannot capture a structured binding
        // before C++20.
        auto m = method;
        bindCommand(name, [this, m] { (this->*m)(); });
    }
}

void DTAKOORDTRANS::TIMERTICK(int id) {
    // The base class handles the tick first. Only the indicator's timer then drives the blink, one
    // step per tick.
    DTAKOORDTRANS_VO::TIMERTICK(id);
    if (id == kIndicatorTimer)
        BUTRECHOPCOLOR();
}

// ---------------------------------------------------------------- calculation options

void DTAKOORDTRANS::SETBEREICHSGRENZEN(bool lOn) {
    // The library is switched first, then the check box and the menu mark, so that all three
    // agree.
    setcoordarea(lOn ? 1 : 0);
    BEREICHSGRENZEN(USUAL(lOn));
    checkMenuItem("MENUE1_2_6", lOn);
}

void DTAKOORDTRANS::PROBEREICHSGRENZEN() {
    // A missing check box counts as switched off.
    SETBEREICHSGRENZEN(oDCBEREICHSGRENZEN && oDCBEREICHSGRENZEN->CHECKED());
}

void DTAKOORDTRANS::SETAUTOBEZSYSTEM(bool lOn) {
    AUTOBEZSYSTEM(USUAL(lOn));
    checkMenuItem("MENUE1_2_5", lOn);
}

void DTAKOORDTRANS::NTVDATEIAUTOZUW(WORD nRef, bool lForce) {
    // Nothing happens unless automatic assignment is on and a folder for the grid files is set.
    if (!ntv2_._LZUORDAUTONTV2 || ntv2_._CVERZNAMENTV2.empty())
        return;
    uint16_t belong = 0;
    getntvrefbelong(nRef, &belong);
    // A partner of 0 is no partner: it must not match the 0 that stands
    // for "nothing assigned yet".
    if (!lForce && (nRef == lastAssignedReference || (belong != 0 && belong == lastAssignedReference)))
        return;
    // The reference is recorded before the search, so a failed search is not repeated for the same
    // reference unless lForce is set. Example: with 0 recorded, nRef 5 and partner 0, the
    // reference is searched and 5 is recorded; a second call with 5 returns at once.
    lastAssignedReference = nRef;

    const char* found = nullptr;
    // On a match, the library's automatic folder, the file name and the grid and parameter windows
    // are brought up to date, and the user is told the bare file name. Without a match, an error
    // names the folder.
    if (getntvdirmatch(nRef, ntv2_._CVERZNAMENTV2.c_str(), &found) && found) {
        const std::string file(found);
        setntvbinautodir(ntv2_._CVERZNAMENTV2.c_str());
        ntv2_._CDATEINAMENTV2 = file;
        if (auto* ntv2 = dynamic_cast<UebernehmenOffer*>(registered("NTV2")))
            ntv2->UEBERNEHMEN();
        if (auto* parameters = dynamic_cast<AktualisierenOffer*>(registered("AKTPAR")))
            parameters->AKTUALISIEREN();
        if (goMsg)
            goMsg->MELDUNGERFOLG(fillIn(_ASPRACHE(koordtexts::kNtv2Assigned), CONVUTF82ANSI(GETFILEALONE(file))));
    } else if (goMsg) {
        goMsg->MELDUNGFEHLER(
            fillIn(_ASPRACHE(koordtexts::kNoNtv2Found), CONVUTF82ANSI(ntv2_._CVERZNAMENTV2)));
    }
}

void DTAKOORDTRANS::PROSETPOLYVALID(bool lOn) {
    // The library is called only when the setting actually changes.
    if (lOn == ntv2_._LPOLYVALIDNTV2)
        return;
    ntv2_._LPOLYVALIDNTV2 = lOn;
    setntvpolyvalid(lOn ? 1 : 0);
}

void DTAKOORDTRANS::takeNtv2Settings(const NTV2SETTINGS& oSettings) {
    // Takes only these three settings; the polygon-validity switch is set through PROSETPOLYVALID
    // instead.
    ntv2_._LZUORDAUTONTV2 = oSettings._LZUORDAUTONTV2;
    ntv2_._CDATEINAMENTV2 = oSettings._CDATEINAMENTV2;
    ntv2_._CVERZNAMENTV2 = oSettings._CVERZNAMENTV2;
}

void DTAKOORDTRANS::takeConstants(const CONSTANTSMULTIPLIERS& oConstants) {
    constants_ = oConstants;
    // The request is rebuilt, so the next calculation already uses the new constants and
    // multipliers.
    buildRequest();
}

bool DTAKOORDTRANS::ISREFFIXED(WORD nSystem) const {
    int32_t fixed = 0;
    // Any value from the library other than 0 means that the system's reference is fixed.
    getcoordfixref(nSystem, &fixed);
    return fixed != 0;
}

// ---------------------------------------------------------------- reset, synchronise, swap

std::string DTAKOORDTRANS::sideSettingsHalf(bool lSource) const {
    // Six lists of four digits each plus "T" or "F" make 25 characters. Example: continent 1,
    // country 12, system 3, reference 0, unit 1, zone 32, with a zone number, give
    // "0001001200030000000100032F". That is why the sync commands below pad the other half with 25
    // zeros.
    const bool withoutZone = lSource ? isChecked(OHNESTRQ()) : isChecked(OHNESTRZ());
    if (lSource)
        return fourDigits(COMKONTQ()) + fourDigits(COMLANDQ()) + fourDigits(COMKOORDQ()) + fourDigits(COMBEZQ()) +
               fourDigits(COMEINHQ()) + fourDigits(COMSTRQ()) + (withoutZone ? "T" : "F");
    return fourDigits(COMKONTZ()) + fourDigits(COMLANDZ()) + fourDigits(COMKOORDZ()) + fourDigits(COMBEZZ()) +
           fourDigits(COMEINHZ()) + fourDigits(COMSTRZ()) + (withoutZone ? "T" : "F");
}

void DTAKOORDTRANS::BUTSTANDARD() {
    // Does nothing during a file run. The question is asked only in interactive use; a batch run
    // or a GPS transfer resets without asking.
    if (glFileRunning)
        return;
    if (!glBatchRunning && !glGpsTransfer &&
        platform::messageBox(this, gcProductTitle, _ASPRACHE(koordtexts::kResetQuestion),
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // A GPS transfer keeps the system selection, the comment and the 3D mode. It clears only the
    // EPSG codes and the constants.
    if (!glGpsTransfer) {
        SYSTEMEINSTELLUNG("", 0, true);
        _CHKOM = _ASPRACHE(koordtexts::kDefaultComment);
        PROSET3DMODUS(false, true);
    }
    SLEEPSGQ(USUAL(std::string()));
    if (oDCTEXT11)
        oDCTEXT11->CAPTION(_ASPRACHE(koordtexts::kNoEpsgActive));
    SLEEPSGZ(USUAL(std::string()));
    if (oDCTEXT12)
        oDCTEXT12->CAPTION(_ASPRACHE(koordtexts::kNoEpsgActive));
    // The options are reset as texts, "0.0" to add and "1.0" to multiply, all switched off. They
    // are then turned into the request, and an open constants window takes them over.
    CONSTANTSMULTIPLIERS& k = constants_;
    k._CXKONSTQ = "0.0";
    k._CYKONSTQ = "0.0";
    k._CXMULTIQ = "1.0";
    k._CYMULTIQ = "1.0";
    k._CXKONSTZ = "0.0";
    k._CYKONSTZ = "0.0";
    k._CXMULTIZ = "1.0";
    k._CYMULTIZ = "1.0";
    k._LKONSTQUELL = false;
    k._LMULTIQUELL = false;
    k._LKONSTZIEL = false;
    k._LMULTIZIEL = false;
    buildRequest();
    if (auto* constants = dynamic_cast<UebernehmenOffer*>(registered("SUMMULT")))
        constants->UEBERNEHMEN();
}

void DTAKOORDTRANS::BUTSYNCQUELL() {
    const std::string source = sideSettingsHalf(true);
    const std::string target = sideSettingsHalf(false);
    // With equal halves nothing changes, and the coordinates are not copied either.
    if (source == target)
        return;
    // Both shown codes are read before SYSTEMEINSTELLUNG changes the selection.
    const EpsgShown codeQ = epsgShown(true), codeZ = epsgShown(false);
    // The target half goes into the source half of the settings string; the zeros fill the target
    // half, which mode 1 leaves alone.
    SYSTEMEINSTELLUNG(target + std::string(25, '0'), 1, false);
    // The copied selection takes its code along; a side that the matching
    // moved loses its own.
    epsgFollowSelection(true, {codeZ, codeQ});
    epsgFollowSelection(false, {codeZ});
    KOORDQX(KOORDZX());
    KOORDQY(KOORDZY());
    if (gl3DMode)
        ELLHGTQ(ELLHGTZ());
}

void DTAKOORDTRANS::BUTSYNCZIEL() {
    const std::string source = sideSettingsHalf(true);
    const std::string target = sideSettingsHalf(false);
    if (source == target)
        return;
    const EpsgShown codeQ = epsgShown(true), codeZ = epsgShown(false);
    // The mirror of BUTSYNCQUELL: the source half is written into the target half with mode 2, and
    // the source coordinates are copied to the target.
    SYSTEMEINSTELLUNG(std::string(25, '0') + source, 2, false);
    epsgFollowSelection(false, {codeQ, codeZ});
    epsgFollowSelection(true, {codeQ});
    KOORDZX(KOORDQX());
    KOORDZY(KOORDQY());
    if (gl3DMode)
        ELLHGTZ(ELLHGTQ());
}

void DTAKOORDTRANS::BUTEXCHANGE() {
    const std::string source = sideSettingsHalf(true);
    const std::string target = sideSettingsHalf(false);
    if (source == target)
        return;
    const EpsgShown codeQ = epsgShown(true), codeZ = epsgShown(false);
    // The halves change places in one settings string; mode 0 takes both halves.
    SYSTEMEINSTELLUNG(target + source, 0, false);
    // The codes change sides with the selections they name.
    epsgFollowSelection(true, {codeZ});
    epsgFollowSelection(false, {codeQ});
    // The fields are swapped through a temporary; the heights are swapped too, in 3D only.
    USUAL t = KOORDZX();
    KOORDZX(KOORDQX());
    KOORDQX(t);
    t = KOORDZY();
    KOORDZY(KOORDQY());
    KOORDQY(t);
    if (gl3DMode) {
        t = ELLHGTZ();
        ELLHGTZ(ELLHGTQ());
        ELLHGTQ(t);
    }
}

// ---------------------------------------------------------------- buttons

void DTAKOORDTRANS::clickCalculate() {
    // Goes through the button when there is one, so the press takes the same path as a click by
    // the user.
    if (oCCBUTBERECHNEN)
        oCCBUTBERECHNEN->click();
    else
        BUTBERECHNEN();
}

void DTAKOORDTRANS::BUTBERECHNEN() {
    // A click taken after a run has ended but before it handed back is a
    // late cancel: it leaves the run's notices alone.
    const bool lateForRun = !glFileRunning && runState_._NLAUFSTATUS != 0;
    // The error notice shown so far is hidden before a new calculation, except by a late cancel.
    if (!lateForRun && goMsg && goMsg->STATUSFEHLER())
        goMsg->HIDEFEHLER();
    // The flag is set only for the length of this call. A single calculation started from here
    // writes its protocol entry; a call of BERECHNEN from anywhere else does not.
    runState_._LPROTOKOLLIEREN = true;
    BERECHNEN();
    runState_._LPROTOKOLLIEREN = false;
}

// Each of these buttons only asks the shell to open its window, and does nothing without a shell.
void DTAKOORDTRANS::BUTAKTUELLEPARAMETER() {
    if (goShell)
        goShell->PROAKTUELLEPARAMETER();
}

void DTAKOORDTRANS::BUTDATEIPARAMETER() {
    if (goShell)
        goShell->PRODATEIPARAMETER();
}

void DTAKOORDTRANS::BUTNTV2() {
    if (goShell)
        goShell->PRONTV2();
}

void DTAKOORDTRANS::BUTSUMMULT() {
    if (goShell)
        goShell->PROSUMMULT();
}

void DTAKOORDTRANS::BUTUSERKOORDSYSTEM() {
    if (goShell)
        goShell->PROUSERKOORDSYSTEM();
}

void DTAKOORDTRANS::BUTUSERBEZUGSSYSTEM() {
    if (goShell)
        goShell->PROUSERBEZUGSSYSTEM();
}

void DTAKOORDTRANS::BUTUSERELLIPSOID() {
    if (goShell)
        goShell->PROUSERELLIPSOID();
}

void DTAKOORDTRANS::BUTGPS() {
    if (goShell)
        goShell->PROGPS();
}

void DTAKOORDTRANS::BUTEXTRAPARAMETER() {
    if (goShell)
        goShell->PROEXTRAPARAMETER();
}

void DTAKOORDTRANS::BUTEDITPROTODATEI() {
    PRODATEIBEARBPROTO();
}

void DTAKOORDTRANS::BUTKONFIGURATION() {
    openDlgKonfig(this, _CHKOM);
}

void DTAKOORDTRANS::BUTINFO() {
    if (goShell)
        goShell->HILURHEBERHINWEIS();
}

void DTAKOORDTRANS::BUTBEENDEN() {
    if (goShell)
        goShell->PROBEENDEN();
}

// Each help button opens its own fixed help topic.
void DTAKOORDTRANS::BUTTRANSHILFE() {
    showHelp("a_koordinatentrafo");
}
void DTAKOORDTRANS::BUTNOTATHIL() {
    showHelp("a_notationkoord");
}
void DTAKOORDTRANS::BUTSYSTEMHIL() {
    showHelp("a_systemwahl");
}
void DTAKOORDTRANS::BUT2D3DHIL() {
    showHelp("a_2D3D");
}
void DTAKOORDTRANS::BUTKOPEINFHIL() {
    showHelp("a_kopiereneinfuegen");
}
void DTAKOORDTRANS::BUTEINHEITHIL() {
    showHelp("a_einheitauswahl");
}
void DTAKOORDTRANS::BUTAUTOBEZHIL() {
    showHelp("a_autobez");
}
void DTAKOORDTRANS::BUTBERGRENZHIL() {
    showHelp("a_bergrenz");
}
void DTAKOORDTRANS::BUTITRSHIL() {
    showHelp("a_itrs");
}
void DTAKOORDTRANS::BUTBEZWECHSHIL() {
    showHelp("a_bzw");
}

void DTAKOORDTRANS::BUTRECHOPINFO() {
    int result = 0;
    {
        TEXTBOXMB box(this, USUAL(_ASPRACHE(koordtexts::kCalculationCaption)),
                      USUAL(_ASPRACHE(koordtexts::kCalculationText)), USUAL(std::string()), USUAL(0.0), USUAL(150.0),
                      TEXTBOXPICTURE(4), USUAL(6.0), USUAL(7.0), USUAL(9.0));
        box.SHOW();
        result = box.RESULT();
    }
    WINDOW* constants = registered("SUMMULT");
    // Result 1 brings the constants window to the front, or makes one through the tool window
    // maker when none is registered. Result 2 closes an open one, as a dialog or as a window.
    // Result 3 opens help, and any other result does nothing.
    switch (result) {
        case 1:
            if (constants) {
                bringToFront(constants);
            } else if (goShell) {
                if (const ToolWindowMaker maker = toolWindowMaker("SUMMULT"))
                    if (std::unique_ptr<WINDOW> made = maker())
                        goShell->keepWindow(std::move(made))->SHOW();
            }
            break;
        case 2:
            if (constants) {
                if (auto* dialog = dynamic_cast<DIALOGWINDOW*>(constants))
                    dialog->ENDDIALOG();
                else
                    constants->ENDWINDOW();
            }
            break;
        case 3:
            showHelp("a_summmulti");
            break;
        default:
            break;
    }
}

void DTAKOORDTRANS::BUTRECHOPCOLOR() {
    Indicator& ind = indicator();
    // The colours are made once, on the first tick.
    if (!ind.made) {
        ind.face = GETSYSCOLOR(COLOR_BTNFACE);
        ind.sourceSignal = COLOR(255, 0, 0);
        ind.targetSignal = COLOR(255, 255, 0);
        ind.made = true;
    }
    auto paint = [this](const COLOR& colour) {
        if (oCCBUTRECHOPINFO)
            oCCBUTRECHOPINFO->SETBACKCOLOR(colour);
    };
    // Options count only for a numeric coordinate of that side.
    const bool sourceOn = _NKOORDTYPQ == 0 && (constants_._LMULTIQUELL || constants_._LKONSTQUELL);
    const bool targetOn = _NKOORDTYPZ == 0 && (constants_._LMULTIZIEL || constants_._LKONSTZIEL);
    // The indicator blinks one step per tick. With only the source on, it goes red, face, red and
    // so on. With both sides on, it goes red, yellow, red. With only the target on, it goes
    // yellow, face, yellow.
    if (sourceOn) {
        if (ind.shown != Indicator::SOURCE) {
            paint(ind.sourceSignal);
            ind.shown = Indicator::SOURCE;
        } else {
            paint(targetOn ? ind.targetSignal : ind.face);
            ind.shown = Indicator::NEUTRAL;
        }
        ind.wasActive = true;
    } else if (targetOn) {
        if (ind.shown != Indicator::TARGET) {
            paint(ind.targetSignal);
            ind.shown = Indicator::TARGET;
        } else {
            paint(ind.face);
            ind.shown = Indicator::NEUTRAL;
        }
        ind.wasActive = true;
    } else if (ind.shown != Indicator::NEUTRAL || ind.wasActive) {
        paint(ind.face);
        ind.shown = Indicator::NEUTRAL;
        ind.wasActive = false;
    }
}

void DTAKOORDTRANS::BUTFRAKTAL() {
    if (!goShell)
        return;
    int count = 0;
    bool restored = false;
    // The registry may change while messages run: each row is read anew.
    for (int n = 1; n <= goShell->WINCOUNT(); ++n) {
        WINDOW* window = nullptr;
        int kind = 0;
        if (!goShell->WININDEX(n, &window, nullptr, &kind) || kind != kFractalKind || !window)
            continue;
        // Messages run while the window list is walked. Afterwards the same row must still hold
        // the same window, or the row is skipped.
        platform::pumpMessages();
        if (!goShell)
            return;
        WINDOW* still = nullptr;
        if (!goShell->WININDEX(n, &still) || still != window)
            continue;
        // A minimised fractal window is restored; any other is brought to the front. Each one
        // found counts.
        if (window->ISICONIC()) {
            window->SHOW(platform::SW_SHOWNORMAL);
            restored = true;
        } else {
            bringToFront(window);
        }
        ++count;
    }
    // With no fractal window at all, the user is asked, and window number 1 is made at its default
    // place.
    if (count == 0) {
        if (platform::messageBox(this, gcProductTitle, _ASPRACHE(koordtexts::kOpenFractalQuestion),
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
            return;
        platform::pumpMessages();
        if (WINDOW* made = makeFractalWindow(1))
            made->SHOW(platform::SW_SHOWNORMAL);
        return;
    }
    // When any window was restored, the press only restored windows and makes none.
    if (restored)
        return;
    // With 8 or more fractal windows open, the user is told the limit and no window is made.
    if (count >= kMaxFractals) {
        if (goMsg)
            goMsg->MELDUNGFEHLER(fillIn(_ASPRACHE(koordtexts::kTooManyFractals), std::to_string(kMaxFractals)));
        return;
    }
    // A further window at a random place, at least 200 pixels from the
    // screen's left and top edge and 200 from its right and bottom edge.
    std::mt19937 random(secondsSinceMidnight());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Example for a width of 1920: a draw of 0.05 gives 96, raised to 200; a draw of 0.95 gives
    // 1824, lowered to 1720.
    auto place = [&](int extent) {
        int v = static_cast<int>(extent * unit(random));
        v = std::max(v, 200);
        return std::min(v, extent - 200);
    };
    const int x = place(GETMONITORWIDTH());
    const int y = place(GETMONITORHEIGHT());
    platform::pumpMessages();
    // The new window gets the next number after those counted, in a 200 by 200 frame at the random
    // place.
    if (WINDOW* made = makeFractalWindow(count + 1)) {
        made->SIZE(DIMENSION{200, 200});
        made->ORIGIN(POINT{x, y});
        made->SHOW(platform::SW_SHOWNORMAL);
    }
}

void DTAKOORDTRANS::setFractalWindowMaker(FractalWindowMaker maker) {
    // Replaces the maker for the whole program run; an empty maker stops the fractal button from
    // making windows.
    fractalWindowMaker() = std::move(maker);
}
