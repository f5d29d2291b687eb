// DTAKOORDTRANS: construction, destruction, the event handlers, colours,
// tool tips, size, texts, background and the interface lock.
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_texts.h"
#include "mainwin/koordtrans_values.h"

#include <algorithm>

#include "controls/menuextra.h"
#include "controls/statusbar2.h"
#include "geodesy/trevanto.h"
#include "platform/canvasscroll.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "shell/winshell.h"

bool glGpsTransfer = false;

namespace {

// A control reports a notification (a tool tip asking for its text).
constexpr uint32_t kWmNotify = 0x004E;
// The main window's own timers: 1 ticks during a file run, 2 drives the
// calculation-operation indicator.
constexpr int kRunTimer = 1;
constexpr int kIndicatorTimer = 2;
constexpr int kIndicatorPeriod = 500;
constexpr int kShellTimerPeriod = 3000;

// One reader for the whole program, kept in a function-local static; it stays empty until
// setCursorReader fills it.
DTAKOORDTRANS::CursorReader& cursorReader() {
    static DTAKOORDTRANS::CursorReader reader;
    return reader;
}

// An installed reader answers alone, even when it gives no position; only an empty reader falls
// back to the platform's mouse position.
std::optional<POINT> readCursor() {
    if (cursorReader())
        return cursorReader()();
    return platform::mouseScreenPosition();
}

// Hollow brushes match only each other, whatever their colour; two solid brushes match by colour
// alone.
bool sameBrush(const BRUSH& a, const BRUSH& b) {
    if (a.ISHOLLOW() || b.ISHOLLOW())
        return a.ISHOLLOW() == b.ISHOLLOW();
    return a.color() == b.color();
}

// Fixed texts and group boxes are left out of the interface lock, so it neither enables nor
// disables them.
bool isStaticControl(const CONTROL* c) {
    return dynamic_cast<const FIXEDTEXT*>(c) != nullptr || dynamic_cast<const GROUPBOX*>(c) != nullptr;
}

}  // namespace

void DTAKOORDTRANS::setCursorReader(CursorReader reader) {
    cursorReader() = std::move(reader);
}

// ---------------------------------------------------------------- construction

DTAKOORDTRANS::DTAKOORDTRANS(WINDOW* oOwner) : DTAKOORDTRANS_VO(oOwner) {
    // goMainWin is set before any of the steps below, so code they reach through the global
    // already finds this window.
    goMainWin = this;
    // The shell, not the user, gives the window its size (GROESSENEU).
    SETSTYLE(platform::WS_THICKFRAME | platform::WS_MINIMIZEBOX | platform::WS_MAXIMIZEBOX | platform::WS_SYSMENU,
             false);

    _AEINGABEFELDER = {oDCKOORDQX, oDCKOORDQY, oDCELLHGTQ, oDCNKSSOLLQ, oDCNKSSOLLZ, oDCSLEEPSGQ, oDCSLEEPSGZ};
    _AZIELFELDER = {oDCKOORDZX, oDCKOORDZY, oDCELLHGTZ};
    _AAUSWAHLFELDER = {oDCCOMKONTQ, oDCCOMLANDQ, oDCCOMKOORDQ, oDCCOMBEZQ, oDCCOMEINHQ, oDCCOMSTRQ,
                       oDCCOMKONTZ, oDCCOMLANDZ, oDCCOMKOORDZ, oDCCOMBEZZ, oDCCOMEINHZ, oDCCOMSTRZ};
    _AFORMBUTTONS = {oCCBUTSYNCQUELL, oCCBUTEXCHANGE,    oCCBUTSYNCZIEL,   oCCBUTKOPEINFHIL, oCCBUTRECHOPINFO,
                     oCCBUTNOTATHIL,  oCCBUTEPSGHIL,     oCCBUTEPSGLISTE,  oCCBUTSYSTEMHIL,  oCCBUTBEZWECHSHIL,
                     oCCBUTITRSHIL,   oCCBUTEINHEITHIL,  oCCBUT2D3DHIL,    oCCBUTAUTOBEZHIL, oCCBUTBERGRENZHIL};

    bindCommandsCommands();
    bindMapCommands();

    // A decimals setting of 100 is the one filterDecimals shows as A.
    _LDATEIMODUS = false;
    runState_._LPROTOKOLLOFFEN = false;
    runState_._LPROTOKOLLIEREN = false;
    _LSTREIFENQUELL = false;
    _LSTREIFENZIEL = false;
    ntv2_._LZUORDAUTONTV2 = false;
    fileSettings_._CDATEINAMEQ.clear();
    fileSettings_._CDATEINAMEZ.clear();
    runState_._NLAUFSTATUS = 0;
    _NNKSSOLLQ = 100;
    _NNKSSOLLZ = 100;

    PROSET3DMODUS(false, true, true);

    // The shell's canvas keeps the layout's size: a smaller shell (a small
    // or highly scaled screen) scrolls the form rather than cutting it.
    if (oOwner) {
        // The layout's area is read here, before GROESSENEU resizes the window to the shell's
        // canvas.
        const BOUNDINGBOX layout = CANVASAREA();
        platform::keepCanvasAtLeast(*oOwner, DIMENSION{layout.WIDTH, layout.HEIGHT});
    }

    // FARBENNEU comes after PROSET3DMODUS because it reads gl3DMode for the source height's brush
    // and read-only state.
    FARBENNEU();
    GROESSENEU();
    TOOLTIPNEU();
    SPRACHE();

    // Indices 0 to 2 (the two sync buttons and the exchange button) take form 6, the other twelve
    // form 2.
    for (std::size_t i = 0; i < _AFORMBUTTONS.size(); ++i)
        if (_AFORMBUTTONS[i])
            _AFORMBUTTONS[i]->SETFORM(USUAL(i < 3 ? 6.0 : 2.0));
    if (oCCBUTBERECHNEN) {
        oCCBUTBERECHNEN->SETFORM(USUAL(6.0));
        oCCBUTBERECHNEN->SETSTRETCH(USUAL(false), USUAL(false), USUAL(false));
    }
    if (oCCBUTMAPSERVICEINFO)
        oCCBUTMAPSERVICEINFO->SETFORM(USUAL(2.0));
    if (oCCBUTINFO)
        oCCBUTINFO->SETFORM(USUAL(2.0));
    if (oCCBUTFRAKTAL) {
        oCCBUTFRAKTAL->SETFORM(USUAL(2.0));
        oCCBUTFRAKTAL->SETSTRETCH(USUAL(false), USUAL(false), USUAL(false));
    }

    // Continents and units are loaded before both continent lists are filled; takeChoices then
    // takes the lists' choices into the selection part, and only after that does the stored
    // profile apply its own.
    DATENKONTINENT();
    DATENEINHEIT();
    fillList(oDCCOMKONTQ, _AKONTINENTE);
    fillList(oDCCOMKONTZ, _AKONTINENTE);
    takeChoices();

    // The stored set-up: selections, decimals, file mode and settings,
    // constants, NTv2 and the user definitions (handed to the library).
    PROFILINI2ARRAY();

    if (oDCKOORDQX)
        oDCKOORDQX->SETFOCUS();
    _OFOCUS = oDCKOORDQX;

    if (goShell)
        goShell->SETTIMER(kShellTimerPeriod);
    // Timer 2 ticks the indicator every 500; DESTROY stops it and timer 1 by giving them a period
    // of 0.
    SETTIMERID(kIndicatorTimer, kIndicatorPeriod);
}

// Clears the global only when it still names this window, so a newer main window is not lost.
DTAKOORDTRANS::~DTAKOORDTRANS() {
    // Nobody may reach a window object that is gone.
    if (goMainWin == this)
        goMainWin = nullptr;
}

void DTAKOORDTRANS::DESTROY() {
    if (isDestroyed())
        return;
    // While every field is still intact.
    PROFILARRAY2INI();
    SETTIMERID(kIndicatorTimer, 0);
    SETTIMERID(kRunTimer, 0);
    _AEINGABEFELDER.clear();
    _AZIELFELDER.clear();
    _AAUSWAHLFELDER.clear();
    // The controls go with the layout: no group or focus may point at them.
    _AFORMBUTTONS.clear();
    _OFOCUS = nullptr;
    backgrounds_.clear();
    // _AKOORDSYSTEME and _ABEZUGSSYSTEME are references into the catalogue, so these assignments
    // clear the catalogue's own arrays.
    _AKOORDSYSTEME = nullptr;
    _AKOORDSYSTEMEQ = nullptr;
    _AKOORDSYSTEMEZ = nullptr;
    _ABEZUGSSYSTEME = nullptr;
    _ABEZUGSSYSTEMEQ = nullptr;
    _ABEZUGSSYSTEMEZ = nullptr;
    runState_.texts._ADBASEVOR.clear();
    runState_.texts._ADBASENACH.clear();
    _ASPRACHE = LanguageTexts();
    // The layout goes last, after every pointer into it has been dropped.
    DTAKOORDTRANS_VO::DESTROY();
}

// ---------------------------------------------------------------- events

intptr_t DTAKOORDTRANS::DISPATCH(platform::EVENT& oEvent) {
    // The base dispatcher runs first, and its result is returned whatever happens below.
    const intptr_t result = DTAKOORDTRANS_VO::DISPATCH(oEvent);
    // Timer 1 only raises the run state's tick flag; the flag is left for the file run to read.
    if (oEvent.MESSAGE == platform::WM_TIMER) {
        if (oEvent.WPARAM == kRunTimer)
            runState_._LTIMERTICK = true;
    } else if (oEvent.MESSAGE == kWmNotify) {
        // One value for the whole program run: repeated notifications of
        // one control change nothing.
        static uintptr_t lastId = 0;
        // lastId starts at 0, so a first notification with WPARAM 0 is skipped; after 5, another 5
        // is skipped and 7 is handled.
        if (oEvent.WPARAM != lastId) {
            lastId = oEvent.WPARAM;
            // The control is found under the mouse pointer, not taken from the notification; with
            // no pointer position nothing is shown.
            if (const std::optional<POINT> at = readCursor()) {
                const CONTROL* control = platform::controlAtScreenPoint(*at);
                // The status bar changes only for a control with a non-empty hyperlabel
                // description, and only when the shell has a status bar.
                if (control && control->HASHYPERLABEL() && !control->GETHYPERLABEL().DESCRIPTION.empty() &&
                    goShell && goShell->statusBar())
                    goShell->statusBar()->CONTROLTEXT(control->GETHYPERLABEL().DESCRIPTION);
            }
        }
    }
    return result;
}

void DTAKOORDTRANS::GROESSENEU() {
    // Nothing happens before a shell exists or once the window is destroyed.
    if (!goShell || isDestroyed())
        return;
    // The shell's status bar stands below its canvas, not on it (a top
    // window's status bar takes no room of the canvas), so the window
    // fills the whole canvas from its bottom edge.
    const BOUNDINGBOX canvas = goShell->CANVASAREA();
    ORIGIN(POINT{0, 0});
    SIZE(DIMENSION{canvas.WIDTH, canvas.HEIGHT});
}

std::optional<BRUSH> DTAKOORDTRANS::userBrush(int n) {
    // Brushes are numbered from 1: n = 1 is gaBrushes[0]; 0, a negative n or one past the list's
    // size gives none.
    if (n < 1 || static_cast<std::size_t>(n) > gaBrushes.size())
        return std::nullopt;
    return gaBrushes[static_cast<std::size_t>(n - 1)];
}

void DTAKOORDTRANS::setBackground(CONTROL* control, const BRUSH& brush) {
    if (!control)
        return;
    control->BACKGROUND(brush);
    backgrounds_[control] = brush;
}

std::optional<BRUSH> DTAKOORDTRANS::backgroundOf(CONTROL* control) const {
    if (auto* button = dynamic_cast<GFORMPUSHBUTTON*>(control))
        return button->BACKGROUND();
    const auto it = backgrounds_.find(control);
    if (it == backgrounds_.end())
        return std::nullopt;
    return it->second;
}

void DTAKOORDTRANS::FARBENNEU() {
    // The buttons are copied into a CONTROL* vector so that all four groups share one type; group
    // n takes user brush n.
    const std::vector<CONTROL*> buttons(_AFORMBUTTONS.begin(), _AFORMBUTTONS.end());
    const std::pair<const std::vector<CONTROL*>*, int> groups[] = {
        {&_AEINGABEFELDER, 1}, {&_AZIELFELDER, 2}, {&_AAUSWAHLFELDER, 3}, {&buttons, 4}};
    for (const auto& [group, n] : groups) {
        const std::optional<BRUSH> brush = userBrush(n);
        if (!brush || group->empty())
            continue;
        // Only the group's first control is checked: when it already shows the brush, the whole
        // group is skipped.
        const std::optional<BRUSH> current = backgroundOf(group->front());
        if (current && sameBrush(*current, *brush))
            continue;
        for (CONTROL* c : *group) setBackground(c, *brush);
    }
    // The source height wears the input brush in 3D and the target brush in 2D, where it is also
    // read-only.
    if (oDCELLHGTQ) {
        if (const std::optional<BRUSH> brush = userBrush(gl3DMode ? 1 : 2))
            setBackground(oDCELLHGTQ, *brush);
        oDCELLHGTQ->READONLY(!gl3DMode);
    }
    // The calculate button takes the button brush on every call, without the first-control check.
    if (const std::optional<BRUSH> brush = userBrush(4))
        setBackground(oCCBUTBERECHNEN, *brush);
    PAINTNEW();
}

void DTAKOORDTRANS::TOOLTIPNEU() {
    for (CONTROL* c : GETALLCHILDREN()) c->USEHLFORTOOLTIP(glTooltips);
}

void DTAKOORDTRANS::filterCoordinate(SINGLELINEEDIT* edit) {
    std::string text = edit->TEXTVALUE();
    // Only a comma changes anything: 12,5 becomes 12.5. Text without a comma is left alone, so if
    // setting the text raises EDITCHANGE again, the filter returns at once.
    if (text.find(',') == std::string::npos)
        return;
    std::replace(text.begin(), text.end(), ',', '.');
    // A point takes the place of each comma, so caret and selection keep
    // their positions.
    const int caret = edit->CARETPOSITION();
    const int selStart = edit->SELECTIONSTART();
    const int selLength = static_cast<int>(edit->SELECTEDTEXT().size());
    edit->TEXTVALUE(text);
    // Worked: a selection at 2 of length 3 with the caret at 2 is restored as SETSELECTION(5, -3);
    // with the caret at 5 it is restored as SETSELECTION(2, 3).
    if (selLength > 0) {
        // The caret stays at the end of the selection where it stood.
        if (caret == selStart)
            edit->SETSELECTION(selStart + selLength, -selLength);
        else
            edit->SETSELECTION(selStart, selLength);
    } else {
        edit->CARETPOSITION(caret);
    }
}

void DTAKOORDTRANS::filterDecimals(SINGLELINEEDIT* edit, WORD& setting) {
    const std::string text = edit->TEXTVALUE();
    // A single digit is that many decimals, N is 1000 and A is 100. Any other text, the empty one
    // included, puts back the setting's text while the setting stays: 3 shows 3, 1000 shows N, and
    // 100 or 50 show A.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
        setting = static_cast<WORD>(text[0] - '0');
    } else if (text == "N") {
        setting = 1000;
    } else if (text == "A") {
        setting = 100;
    } else {
        // Anything else gives way to the current setting's text. A setting
        // outside the coding shows as automatic.
        std::string shown = "A";
        if (setting <= 9)
            shown = std::string(1, static_cast<char>('0' + setting));
        else if (setting == 1000)
            shown = "N";
        edit->TEXTVALUE(shown);
    }
}

void DTAKOORDTRANS::EDITCHANGE(CONTROLEVENT& oEvent) {
    DTAKOORDTRANS_VO::EDITCHANGE(oEvent);
    // Filtering waits while a file run is going, while the window is hidden and for events without
    // a control; only single-line edits are filtered.
    if (glFileRunning || !ISVISIBLE() || !oEvent.control)
        return;
    auto* edit = dynamic_cast<SINGLELINEEDIT*>(oEvent.control);
    if (!edit)
        return;
    const std::string& name = oEvent.control->NAME();
    if (name == "KOORDQX" || name == "KOORDQY" || name == "ELLHGTQ")
        filterCoordinate(edit);
    else if (name == "NKSSOLLQ") {
        // After a decimals setting changes, the side's text is refreshed so that its shown
        // decimals follow.
        filterDecimals(edit, _NNKSSOLLQ);
        TEXTQUELL();
    } else if (name == "NKSSOLLZ") {
        filterDecimals(edit, _NNKSSOLLZ);
        TEXTZIEL();
    }
}

void DTAKOORDTRANS::EDITFOCUSCHANGE(CONTROLEVENT& oEvent) {
    DTAKOORDTRANS_VO::EDITFOCUSCHANGE(oEvent);
    if (!ISVISIBLE())
        return;
    // Only gaining focus while visible updates _OFOCUS; losing focus leaves it, so it keeps the
    // last edit, which editFocus reports.
    if (oEvent.GOTFOCUS && oEvent.control)
        _OFOCUS = oEvent.control;
}

// ---------------------------------------------------------------- interface lock

const std::vector<const char*>& DTAKOORDTRANS::lockedMenuItems() {
    // Built once on first use; the lock disables and the unlock enables exactly these items.
    static const std::vector<const char*> items = {
        "MENUE1_1_10", "MENUE1_2_5",  "MENUE1_2_6",  "MENUE1_2_10", "MENUE1_3_1", "MENUE1_3_2",
        "MENUE1_3_3",  "MENUE1_3_4",  "MENUE1_3_5",  "MENUE1_3_6",  "MENUE1_3_7", "MENUE1_3_8",
        "MENUE1_3_9",  "MENUE1_3_10", "MENUE1_3_11", "MENUE1_3_12", "MENUE1_3_14"};
    return items;
}

void DTAKOORDTRANS::CONTROLZUGRIFF(bool lEnable, WINDOW* oExclude) {
    // The batch mode brackets the whole batch itself; the runs it starts
    // leave the lock alone.
    if (glBatchRunning)
        return;

    if (goShell) {
        for (const CHILDENTRY& entry : goShell->childWindows()) {
            WINDOW* w = entry.window;
            // Only visible child windows of kind 1 or 2 other than oExclude are switched; hidden
            // ones keep their state.
            if (!w || w == oExclude || (entry.kind != 1 && entry.kind != 2) || !w->ISVISIBLE())
                continue;
            if (lEnable)
                w->ENABLE();
            else
                w->DISABLE();
        }
        goShell->SETSTYLE(platform::WS_SYSMENU, lEnable);
    }

    MENUEXTRA* menu = goShell ? goShell->menu() : nullptr;
    // Unlocking enables every non-static control except the lists whose choice the chosen systems
    // fix: the reference list for a fixed reference system, the unit list when the unit query
    // fails or reports a fixed unit or no unit, and the zone list when the zone query fails or
    // reports 0 zones.
    if (lEnable) {
        std::vector<const CONTROL*> keepDisabled;
        auto referenceFixed = [this](uint16_t system) { return ISREFFIXED(system); };
        auto unitFixed = [](uint16_t system) {
            uint16_t unit = 0, fixedUnit = 0, noUnit = 0;
            return !getcoordstdunitpar(system, &unit, &fixedUnit, &noUnit) || fixedUnit != 0 || noUnit != 0;
        };
        auto noZones = [](uint16_t system) {
            int32_t zones = 0;
            return !getcoordstrstatus(system, &zones) || zones == 0;
        };
        // The systems come from the selection part, not from the lists.
        const uint16_t sourceSystem = chosenQ.system;
        const uint16_t targetSystem = chosenZ.system;
        if (referenceFixed(sourceSystem))
            keepDisabled.push_back(oDCCOMBEZQ);
        if (referenceFixed(targetSystem))
            keepDisabled.push_back(oDCCOMBEZZ);
        if (unitFixed(sourceSystem))
            keepDisabled.push_back(oDCCOMEINHQ);
        if (unitFixed(targetSystem))
            keepDisabled.push_back(oDCCOMEINHZ);
        if (noZones(sourceSystem))
            keepDisabled.push_back(oDCCOMSTRQ);
        if (noZones(targetSystem))
            keepDisabled.push_back(oDCCOMSTRZ);
        for (CONTROL* c : GETALLCHILDREN()) {
            if (isStaticControl(c))
                continue;
            if (std::find(keepDisabled.begin(), keepDisabled.end(), c) != keepDisabled.end())
                c->DISABLE();
            else
                c->ENABLE();
        }
        // The loop has just enabled the zone-number boxes; these calls decide them again.
        STRNUMQUELL();
        STRNUMZIEL();
        if (menu)
            for (const char* item : lockedMenuItems()) menu->ENABLEITEM(SYMBOL(item));
    } else {
        // What stays usable during a run: the calculate button (it cancels
        // the run), the result fields, the map, information, fractal and
        // help buttons.
        const std::vector<const CONTROL*> keepEnabled = {
            oCCBUTBERECHNEN,      oDCKOORDZX,          oDCKOORDZY,          oDCELLHGTZ,
            oCCBUTMAPSERVICEOSM,  oCCBUTMAPSERVICEGM,  oCCBUTMAPSERVICEGE,  oCCBUTMAPSERVICEINFO,
            oCCBUTINFO,           oCCBUTFRAKTAL,       oCCBUTTRANSHILFE};
        for (CONTROL* c : GETALLCHILDREN()) {
            if (isStaticControl(c))
                continue;
            // Locking disables the rest; the kept controls are left as they stood, not enabled.
            if (std::find(keepEnabled.begin(), keepEnabled.end(), c) == keepEnabled.end())
                c->DISABLE();
        }
        if (menu)
            for (const char* item : lockedMenuItems()) menu->DISABLEITEM(SYMBOL(item));
    }
}

// ---------------------------------------------------------------- texts and background

void DTAKOORDTRANS::fillList(LISTBOX* list, const ARRAY& rows) {
    if (!list)
        return;
    std::vector<std::pair<std::string, USUAL>> items;
    // Without rows the list gets no items. A row that is not an array of at least two entries is
    // skipped, and a non-string text becomes empty.
    if (rows)
        for (const USUAL& row : *rows) {
            if (!row.isArray() || row.asArray()->size() < 2)
                continue;
            const auto& r = *row.asArray();
            items.emplace_back(r[0].isString() ? r[0].asString() : std::string(), r[1]);
        }
    list->FILLUSING(items);
}

void DTAKOORDTRANS::SPRACHE() {
    // The EPSG state of both sides and the no-code label are taken in the old language, before the
    // texts change; the old label later tells which side had no code.
    EpsgShown codeQ = epsgShown(true), codeZ = epsgShown(false);
    const std::string noCodeBefore = _ASPRACHE(koordtexts::kNoEpsgActive);
    std::vector<CONTROL*> controls;
    const std::vector<ControlText> texts = GETSPRACHFILECONTROL(*this, controls);
    _ASPRACHE = GETSPRACHFILETEXT(*this);
    PAINTNEW();
    // Controls and texts pair by index up to the shorter list. A control without a hyperlabel, or
    // with neither text, is skipped, and only the texts present replace the label's parts.
    for (std::size_t i = 0; i < controls.size() && i < texts.size(); ++i) {
        CONTROL* c = controls[i];
        if (!c->HASHYPERLABEL())
            continue;
        const ControlText& t = texts[i];
        const bool hasCaption = t.caption && !t.caption->empty();
        const bool hasDescription = t.description && !t.description->empty();
        if (!hasCaption && !hasDescription)
            continue;
        HYPERLABEL label = c->GETHYPERLABEL();
        if (hasCaption)
            label.CAPTION = *t.caption;
        if (hasDescription)
            label.DESCRIPTION = *t.description;
        c->SETHYPERLABEL(label);
    }

    if (ISVISIBLE()) {
        DATENKONTINENT();
        // Each continent list keeps its choice: it is read before the refill and assigned again
        // after.
        const USUAL sourceContinent = COMKONTQ();
        fillList(oDCCOMKONTQ, _AKONTINENTE);
        COMKONTQ(sourceContinent);
        const USUAL targetContinent = COMKONTZ();
        fillList(oDCCOMKONTZ, _AKONTINENTE);
        COMKONTZ(targetContinent);
        DATENEINHEIT();
        // Every other list hangs on the selections: apply them again, and
        // the lists come back in the new language with the same choices.
        SYSTEMEINSTELLUNG(buildSystemSetting(), 0, false);
    }

    // A code in force keeps its field and names its system in the new
    // language; without one the label says so in the new language.
    // The lists were filled anew with the same choices: each side keeps
    // its code.
    codeQ.half = sideSettingsHalf(true);
    codeZ.half = sideSettingsHalf(false);
    // A side whose label was the old no-code text gets the new one; a side with a code keeps it
    // for epsgFollowSelection to name.
    for (EpsgShown* shown : {&codeQ, &codeZ})
        if (shown->label == noCodeBefore)
            shown->label = _ASPRACHE(koordtexts::kNoEpsgActive);
    epsgFollowSelection(true, {codeQ});
    epsgFollowSelection(false, {codeZ});
}

void DTAKOORDTRANS::PAINT(GRAPHICS* oGraphics) {
    GRAPHICS* g = oGraphics ? oGraphics : _OGRAPHICS.get();
    // User colours 4 and 5 sit at gaColours[3] and [4], hence at least five are needed; nothing is
    // painted while iconic or hidden.
    if (!g || ISICONIC() || !ISVISIBLE() || gaColours.size() < 5)
        return;
    g->SETBACKGROUNDCOLOR(gaColours[3]);
    g->SETGRADIENTCOLOR(gaColours[4]);
    g->PAINTSPOTCANVAS(gnGradient, gnGradientDir);
}

// ---------------------------------------------------------------- what the shell asks

bool DTAKOORDTRANS::constantsOrMultipliersOn() const {
    return constants_._LKONSTQUELL || constants_._LKONSTZIEL || constants_._LMULTIQUELL ||
           constants_._LMULTIZIEL;
}

std::optional<EDITFOCUS> DTAKOORDTRANS::editFocus() const {
    if (!_OFOCUS)
        return std::nullopt;
    EDITFOCUS f;
    // The field kind comes from the focused control's name and the 3D mode. Only the source and
    // target kinds read their easting and northing, and a non-string value gives an empty text.
    f.field = coordinateFieldOf(_OFOCUS->NAME(), gl3DMode);
    if (f.field == EDITFOCUS::SOURCE) {
        f.easting = KOORDQX().isString() ? KOORDQX().asString() : std::string();
        f.northing = KOORDQY().isString() ? KOORDQY().asString() : std::string();
    } else if (f.field == EDITFOCUS::TARGET) {
        f.easting = KOORDZX().isString() ? KOORDZX().asString() : std::string();
        f.northing = KOORDZY().isString() ? KOORDZY().asString() : std::string();
    }
    f.sourceAlphanumeric = _NKOORDTYPQ != 0;
    f.targetAlphanumeric = _NKOORDTYPZ != 0;
    return f;
}

// Each of these lookups gives null when goMainWin is null or not of the asked type.
DTAKOORDTRANS* mainTransWindow() {
    return dynamic_cast<DTAKOORDTRANS*>(goMainWin);
}

UserSystemsOffer* userSystemsOffer() {
    return dynamic_cast<UserSystemsOffer*>(goMainWin);
}

ConstantsOffer* constantsOffer() {
    return dynamic_cast<ConstantsOffer*>(goMainWin);
}

Ntv2Offer* ntv2Offer() {
    return dynamic_cast<Ntv2Offer*>(goMainWin);
}

FileSettingsOffer* fileSettingsOffer() {
    return dynamic_cast<FileSettingsOffer*>(goMainWin);
}
