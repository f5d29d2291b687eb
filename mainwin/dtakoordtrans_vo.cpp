/*
 * Lays out the coordinate transformation window as one static control template and gives each data
 * control a pair of value accessors. dialogTemplate builds the template once. The constructor
 * turns it into controls, takes most of them by template name from the builder's result and
 * creates the shaped buttons itself by id, then tunes drop-down heights, edit behaviour, bitmaps
 * and heading colours. Each getter reads the live control, while each setter writes the control
 * and also stores the given value in _VALUES; the setters of the selection lists and of OHNESTRQ
 * and OHNESTRZ then call selectionAssigned. The helpers in the unnamed namespace convert between
 * USUAL values and control state.
 */
#include "mainwin/dtakoordtrans_vo.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/runtime.h"

namespace {

using namespace platform;

// Styles of the template that the layer's headers do not name.
constexpr uint32_t BS_CENTER = 0x0300;
constexpr uint32_t BS_VCENTER = 0x0C00;
constexpr uint32_t WS_EX_RIGHT = 0x1000;

// The style classes of the window's controls.
constexpr uint32_t kBase = WS_CHILD | WS_VISIBLE;
constexpr uint32_t kEC = kBase | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE;  // source coordinate
// kER is kEC plus read-only, so the target coordinate edits look and scroll like the source ones
// but take no typing; code still fills them through the setters, and PROSET3DMODUS clears KOORDZX
// and KOORDZY in 2D.
constexpr uint32_t kER = kEC | ES_READONLY;                                               // target coordinate
constexpr uint32_t kED = kBase | WS_BORDER | WS_TABSTOP | ES_UPPERCASE;                   // decimals
// Digits only and right-aligned; with the TEXTLIMIT(5) set in the constructor, an EPSG code edit
// holds at most five digits.
constexpr uint32_t kEE = kBase | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT;  // EPSG code
constexpr uint32_t kExEdit = WS_EX_CLIENTEDGE;
constexpr uint32_t kCB = kBase | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr uint32_t kPB = kBase | WS_TABSTOP | BS_PUSHBUTTON;
// Every template entry styled kFB or kFBI is created by id as a GFORMPUSHBUTTON in the constructor
// rather than taken from the builder's result: ids 113 to 123, 141 to 144, 158, 161, 162 and 186.
constexpr uint32_t kFB = kBase | WS_TABSTOP | BS_CENTER | BS_VCENTER;
constexpr uint32_t kFBI = kBase | WS_TABSTOP | BS_BITMAP;
constexpr uint32_t kCK = kBase | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr uint32_t kCK2 = kCK | BS_MULTILINE;
// kRB has no WS_TABSTOP; RADIO2D adds WS_GROUP, so the 2D and 3D buttons form one group that
// starts at RADIO2D.
constexpr uint32_t kRB = kBase | BS_AUTORADIOBUTTON;
constexpr uint32_t kTR = kBase | SS_RIGHT;
constexpr uint32_t kTRC = kBase | SS_RIGHT | SS_CENTERIMAGE;
constexpr uint32_t kTL = kBase | SS_LEFT;
constexpr uint32_t kTN = kBase | SS_LEFTNOWORDWRAP;
constexpr uint32_t kGB = kBase | WS_GROUP | BS_GROUPBOX;

// The nine layout fonts; index 0 stays empty.
const FONT kFonts[10] = {
    FONT(),
    FONT("Courier New", 14, true),
    FONT("Arial", 8, true),
    FONT("Arial", 8, false),
    FONT("Courier New", 10, true),
    FONT("Arial", 10, true),
    FONT("Courier New", 12, true),
    FONT("Arial", 12, true),
    FONT("Courier New", 16, true),
    FONT("Courier New", 8, true),
};

// A value as an edit shows it.
std::string usualText(const USUAL& uValue) {
    // Strings pass through unchanged and logic values show as .T. or .F.; only numbers are
    // formatted, and every other kind, the empty USUAL included, clears the edit.
    switch (uValue.kind()) {
        case USUAL::Kind::STRING:
            return uValue.asString();
        case USUAL::Kind::LOGIC:
            return uValue.asLogic() ? ".T." : ".F.";
        case USUAL::Kind::NUMBER: {
            const double n = uValue.asNumber();
            // NaN and the infinities give an empty edit instead of text that could not be read
            // back as a coordinate.
            if (!std::isfinite(n))
                return std::string();
            char buf[64];
            std::to_chars_result r;
            // Whole numbers below 1e15 in size print as integers, so 3.0 shows as "3"; the bound
            // keeps the cast within long long. Other values take the shortest double form, so 2.5
            // stays "2.5".
            if (n == std::floor(n) && std::fabs(n) < 1e15)
                r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(n));
            else
                r = std::to_chars(buf, buf + sizeof buf, n);
            // to_chars writes no terminator; r.ptr marks the end of the text it wrote.
            std::string s(buf, r.ptr);
            // A point becomes the platform's decimal separator, so 2.5 shows as "2,5" where that
            // separator is a comma. Integer text has no point and is left as it is.
            std::replace(s.begin(), s.end(), '.', decimalSeparator());
            return s;
        }
        default:
            return std::string();
    }
}

// The text comes back as a string USUAL, with no number parsing; a missing edit gives the empty
// USUAL.
USUAL editValue(const SINGLELINEEDIT* oEdit) {
    return oEdit ? USUAL(oEdit->TEXTVALUE()) : USUAL();
}
// The value of the selected row as the combo box reports it; a missing list gives the empty USUAL.
USUAL listValue(const COMBOBOX* oList) {
    return oList ? oList->VALUE() : USUAL();
}
// A missing check box reads as false, not as the empty USUAL, so callers always get a logic value.
USUAL checkValue(const CHECKBOX* oCheck) {
    return USUAL(oCheck && oCheck->CHECKED());
}

// The store receives the value as given, so a number set here stays a number in _VALUES while the
// edit shows its text from usualText. The store is written even when the edit is missing.
USUAL assignEdit(SINGLELINEEDIT* oEdit, USUAL& uStore, const USUAL& uValue) {
    if (oEdit)
        oEdit->TEXTVALUE(usualText(uValue));
    uStore = uValue;
    return uValue;
}

// Rows are counted from 1. The loop stops at the first row whose item value equals uValue, so with
// duplicate values the first one wins; with no match or an empty list, row stays 0 and
// SELECTITEM(0) is called.
USUAL assignList(COMBOBOX* oList, USUAL& uStore, const USUAL& uValue) {
    if (oList) {
        int row = 0;
        for (int i = 1; i <= oList->ITEMCOUNT() && row == 0; ++i)
            if (oList->GETITEMVALUE(i) == uValue)
                row = i;
        oList->SELECTITEM(row);
    }
    uStore = uValue;
    return uValue;
}

// Only a logic true ticks the box; a number 1 or the string ".T." leaves it cleared. The store
// still keeps the value exactly as given.
USUAL assignCheck(CHECKBOX* oCheck, USUAL& uStore, const USUAL& uValue) {
    if (oCheck)
        oCheck->CHECKED(uValue.isLogic() && uValue.asLogic());
    uStore = uValue;
    return uValue;
}

}  // namespace

// Valid indices are 1 to 9; 0 and anything outside that range give a default FONT, the same as the
// unused kFonts[0].
FONT DTAKOORDTRANS_VO::layoutFont(int n) {
    return n >= 1 && n <= 9 ? kFonts[n] : FONT();
}

// The static local is built by the lambda on the first call; every later call, including the
// constructor's combo box loop, gets that same template.
const platform::DialogTemplate& DTAKOORDTRANS_VO::dialogTemplate() {
    static const DialogTemplate tpl = [] {
        // The window is a bordered child with the template font style, 469 wide and 352 high,
        // placed at 13, 8.
        DialogTemplate t = dialogTemplateHead("DTAKOORDTRANS_VO", WS_CHILD | WS_BORDER | DS_SETFONT, 469, 352);
        t.x = 13;
        t.y = 8;
        const FONT* f = kFonts;
        // Each entry gives the id, kind, name, style, extended style, four layout numbers, font
        // and caption. The names are what made.get looks up in the constructor, the ids what
        // createControl and controlById take, so both must stay unique and in step with the
        // constructor.
        t.controls = {
            {100, ControlKind::SingleLineEdit, "KOORDQX", kEC, kExEdit | WS_EX_RIGHT, 82, 19, 142, 17, f[1],
             "", ""},
            {101, ControlKind::SingleLineEdit, "KOORDQY", kEC, kExEdit | WS_EX_RIGHT, 82, 39, 142, 17, f[1],
             "", ""},
            {102, ControlKind::SingleLineEdit, "ELLHGTQ", kEC, kExEdit | WS_EX_RIGHT, 82, 59, 142, 17, f[1],
             "", ""},
            {103, ControlKind::SingleLineEdit, "NKSSOLLQ", kED, kExEdit, 82, 78, 14, 13, f[2], "", ""},
            {104, ControlKind::SingleLineEdit, "SLEEPSGQ", kEE, kExEdit, 82, 105, 32, 13, f[3], "", ""},
            {105, ControlKind::PushButton, "BUTEPSGQ", kPB, 0, 120, 105, 101, 13, f[3], "EPSG-Code verwenden",
             ""},
            {106, ControlKind::ComboBox, "COMKONTQ", kCB, 0, 5, 130, 219, 160, f[3], "", ""},
            {107, ControlKind::ComboBox, "COMLANDQ", kCB, 0, 5, 145, 219, 146, f[3], "", ""},
            {108, ControlKind::ComboBox, "COMKOORDQ", kCB, 0, 5, 160, 219, 131, f[3], "", ""},
            {109, ControlKind::ComboBox, "COMBEZQ", kCB, 0, 5, 174, 219, 117, f[3], "", ""},
            {110, ControlKind::ComboBox, "COMEINHQ", kCB, 0, 5, 189, 219, 102, f[3], "", ""},
            {111, ControlKind::ComboBox, "COMSTRQ", kCB, 0, 5, 204, 219, 101, f[3], "", ""},
            {112, ControlKind::CheckBox, "OHNESTRQ", kCK, 0, 5, 219, 219, 9, f[2],
             "Ostwert ohne Meridianstreifennummer", ""},
            {113, ControlKind::PushButton, "BUTSYNCQUELL", kFB, 0, 197, 2, 21, 12, f[4], "<=", ""},
            {114, ControlKind::PushButton, "BUTEXCHANGE", kFB, 0, 221, 2, 27, 12, f[4], "<=>", ""},
            {115, ControlKind::PushButton, "BUTSYNCZIEL", kFB, 0, 250, 2, 22, 12, f[4], "=>", ""},
            {116, ControlKind::PushButton, "BUTKOPEINFHIL", kFB, 0, 226, 17, 16, 12, f[5], "?", ""},
            {117, ControlKind::PushButton, "BUTRECHOPINFO", kFB, 0, 226, 41, 16, 13, f[6], "i", ""},
            {118, ControlKind::PushButton, "BUTNOTATHIL", kFB, 0, 226, 78, 16, 13, f[5], "?", ""},
            {119, ControlKind::PushButton, "BUTEPSGHIL", kFB, 0, 226, 105, 16, 13, f[5], "?", ""},
            {120, ControlKind::PushButton, "BUTEPSGLISTE", kFB, 0, 226, 118, 16, 12, f[6], "i", ""},
            {121, ControlKind::PushButton, "BUTSYSTEMHIL", kFB, 0, 226, 130, 16, 12, f[5], "?", ""},
            {122, ControlKind::PushButton, "BUTITRSHIL", kFB, 0, 226, 182, 16, 12, f[5], "?", ""},
            {123, ControlKind::PushButton, "BUTEINHEITHIL", kFB, 0, 226, 194, 16, 12, f[5], "?", ""},
            {124, ControlKind::SingleLineEdit, "KOORDZX", kER, kExEdit | WS_EX_RIGHT, 322, 19, 142, 17, f[1],
             "", ""},
            {125, ControlKind::SingleLineEdit, "KOORDZY", kER, kExEdit | WS_EX_RIGHT, 322, 39, 142, 17, f[1],
             "", ""},
            {126, ControlKind::SingleLineEdit, "ELLHGTZ", kER, kExEdit | WS_EX_RIGHT, 322, 59, 142, 17, f[1],
             "", ""},
            {127, ControlKind::SingleLineEdit, "NKSSOLLZ", kED, kExEdit, 322, 78, 14, 13, f[2], "", ""},
            {128, ControlKind::SingleLineEdit, "SLEEPSGZ", kEE, kExEdit, 322, 105, 32, 13, f[3], "", ""},
            {129, ControlKind::PushButton, "BUTEPSGZ", kPB, 0, 360, 105, 101, 13, f[3], "EPSG-Code verwenden",
             ""},
            {130, ControlKind::ComboBox, "COMKONTZ", kCB, 0, 245, 130, 219, 160, f[3], "", ""},
            {131, ControlKind::ComboBox, "COMLANDZ", kCB, 0, 245, 145, 219, 145, f[3], "", ""},
            {132, ControlKind::ComboBox, "COMKOORDZ", kCB, 0, 245, 160, 219, 131, f[3], "", ""},
            {133, ControlKind::ComboBox, "COMBEZZ", kCB, 0, 245, 174, 219, 120, f[3], "", ""},
            {134, ControlKind::ComboBox, "COMEINHZ", kCB, 0, 245, 189, 219, 102, f[3], "", ""},
            {135, ControlKind::ComboBox, "COMSTRZ", kCB, 0, 245, 204, 219, 101, f[3], "", ""},
            {136, ControlKind::CheckBox, "OHNESTRZ", kCK, 0, 245, 219, 219, 9, f[2],
             "Ostwert ohne Meridianstreifennummer", ""},
            {137, ControlKind::RadioButton, "RADIO2D", kRB | WS_GROUP, 0, 5, 236, 21, 12, f[2], "2D", ""},
            {138, ControlKind::RadioButton, "RADIO3D", kRB, 0, 29, 236, 195, 12, f[2],
             "3D - Koordinatentransformation", ""},
            {139, ControlKind::CheckBox, "AUTOBEZSYSTEM", kCK2, 0, 5, 248, 219, 10, f[3],
             "Bezugssystem automatisch", ""},
            {140, ControlKind::CheckBox, "BEREICHSGRENZEN", kCK2, 0, 5, 260, 219, 10, f[3],
             "Bereichsgrenzen ber\xFC"
             "cksichtigen",
             ""},
            {141, ControlKind::PushButton, "BUT2D3DHIL", kFB, 0, 226, 233, 16, 13, f[5], "?", ""},
            {142, ControlKind::PushButton, "BUTAUTOBEZHIL", kFB, 0, 226, 246, 16, 12, f[5], "?", ""},
            {143, ControlKind::PushButton, "BUTBERGRENZHIL", kFB, 0, 226, 258, 16, 12, f[5], "?", ""},
            {144, ControlKind::PushButton, "BUTBERECHNEN", kFBI, 0, 242, 243, 224, 30, f[7],
             "Zielkoordinaten berechnen", ""},
            {145, ControlKind::PushButton, "BUTDATEIPARAMETER", kPB, 0, 5, 278, 109, 14, f[2],
             "Mit Dateien arbeiten", ""},
            {146, ControlKind::PushButton, "BUTNTV2", kPB, 0, 120, 278, 112, 14, f[3],
             "NTv2-Datei ausw\xE4hlen", ""},
            {147, ControlKind::PushButton, "BUTSUMMULT", kPB, 0, 237, 278, 112, 14, f[3], "Rechenoperationen",
             ""},
            {148, ControlKind::PushButton, "BUTAKTUELLEPARAMETER", kPB, 0, 354, 278, 110, 14, f[3],
             "Systemparameter ansehen", ""},
            {149, ControlKind::PushButton, "BUTUSERKOORDSYSTEM", kPB, 0, 5, 295, 109, 15, f[3],
             "Benutzer-KoordSystem", ""},
            {150, ControlKind::PushButton, "BUTUSERBEZUGSSYSTEM", kPB, 0, 120, 295, 112, 15, f[3],
             "Benutzer-Bezugssystem", ""},
            {151, ControlKind::PushButton, "BUTUSERELLIPSOID", kPB, 0, 237, 295, 112, 15, f[3],
             "Benutzer-Ellipsoid", ""},
            {152, ControlKind::PushButton, "BUTEDITPROTODATEI", kPB, 0, 354, 295, 110, 15, f[3],
             "Protokolldatei ansehen", ""},
            {153, ControlKind::PushButton, "BUTGPS", kPB, 0, 5, 312, 109, 15, f[3], "GPS-Daten empfangen",
             ""},
            {154, ControlKind::PushButton, "BUTEXTRAPARAMETER", kPB, 0, 120, 312, 112, 15, f[3],
             "Extra-Parameter ansehen", ""},
            {155, ControlKind::PushButton, "BUTMAPSERVICEOSM", kPB, 0, 237, 312, 67, 15, f[3],
             "OpenStreetMap", ""},
            {156, ControlKind::PushButton, "BUTMAPSERVICEGM", kPB, 0, 309, 312, 64, 15, f[3], "Google Maps",
             ""},
            {157, ControlKind::PushButton, "BUTMAPSERVICEGE", kPB, 0, 378, 312, 64, 15, f[3], "Google Earth",
             ""},
            {158, ControlKind::PushButton, "BUTMAPSERVICEINFO", kFB, 0, 448, 312, 16, 15, f[6], "i", ""},
            {159, ControlKind::PushButton, "BUTSTANDARD", kPB, 0, 2, 334, 112, 15, f[3], "Grundeinstellung",
             ""},
            {160, ControlKind::PushButton, "BUTKONFIGURATION", kPB, 0, 120, 334, 112, 15, f[3],
             "Einstellung sichern / laden", ""},
            {161, ControlKind::PushButton, "BUTINFO", kFB, 0, 248, 332, 18, 17, f[8], "i", ""},
            {162, ControlKind::PushButton, "BUTFRAKTAL", kFBI | BS_CENTER | BS_VCENTER, 0, 274, 332, 19, 17,
             f[7], "", ""},
            {163, ControlKind::PushButton, "BUTTRANSHILFE", kPB, 0, 309, 334, 64, 15, f[3], "Hilfe", ""},
            {164, ControlKind::PushButton, "BUTBEENDEN", kPB, 0, 378, 334, 88, 15, f[3], "Programm beenden",
             ""},
            {165, ControlKind::FixedText, "TEXT1", kTR, 0, 5, 22, 72, 13, f[7], "L\xE4nge", ""},
            {166, ControlKind::FixedText, "TEXT2", kTR, 0, 5, 41, 72, 14, f[7], "Breite", ""},
            {167, ControlKind::FixedText, "TEXT3", kTR, 0, 245, 22, 72, 13, f[7], "L\xE4nge", ""},
            {168, ControlKind::FixedText, "TEXT4", kTR, 0, 245, 41, 72, 14, f[7], "Breite", ""},
            {169, ControlKind::FixedText, "TEXT5", kTL, WS_EX_RIGHT, 100, 76, 122, 24, f[9], "vgggmmss.n", ""},
            {170, ControlKind::FixedText, "TEXT6", kTL, WS_EX_RIGHT, 340, 76, 122, 24, f[9], "vgggmmss.n", ""},
            {171, ControlKind::FixedText, "TEXT7", kTR, 0, 5, 61, 72, 14, f[7], "Ellips. H\xF6he", ""},
            {172, ControlKind::FixedText, "TEXT8", kTR, 0, 5, 78, 72, 13, f[5], "Dez.-St.", ""},
            {173, ControlKind::FixedText, "TEXT9", kTR, 0, 245, 78, 72, 13, f[5], "Dez.-St.", ""},
            {174, ControlKind::FixedText, "TEXT10", kTL, 0, 245, 233, 221, 10, f[2],
             "Ellipsoid\xFC"
             "bergang",
             ""},
            {175, ControlKind::FixedText, "TEXT13", kTR, 0, 245, 61, 72, 14, f[7], "Ellips. H\xF6he", ""},
            {176, ControlKind::FixedText, "TEXT12", kTRC, 0, 245, 118, 216, 10, f[2],
             "Kein EPSG-Koordinatenbezugssystem aktiviert", ""},
            {177, ControlKind::FixedText, "TEXT11", kTRC, 0, 5, 118, 216, 10, f[2],
             "Kein EPSG-Koordinatenbezugssystem aktiviert", ""},
            {178, ControlKind::FixedText, "TEXT20", kTR, 0, 5, 105, 72, 13, f[5], "EPSG-Code", ""},
            {179, ControlKind::FixedText, "TEXT21", kTR, 0, 250, 105, 67, 13, f[5], "EPSG-Code", ""},
            {180, ControlKind::FixedText, "TEXTGRUPPE1", kTN, 0, 2, 2, 192, 10, f[5],
             "Quellkoordinaten (E/N/H)", ""},
            {181, ControlKind::FixedText, "TEXTGRUPPE2", kTR, 0, 274, 2, 190, 10, f[5],
             "Zielkoordinaten (E/N/H)", ""},
            {182, ControlKind::GroupBox, "GRUPPE1", kGB, 0, 2, 9, 224, 222, f[5], "", ""},
            {183, ControlKind::GroupBox, "GRUPPE2", kGB, 0, 242, 9, 224, 222, f[5], "", ""},
            {184, ControlKind::GroupBox, "GRUPPE3", kGB, 0, 2, 228, 224, 45, f[5], "", ""},
            {185, ControlKind::GroupBox, "GRUPPE4", kGB, 0, 2, 270, 464, 59, f[5], "", ""},
            {186, ControlKind::PushButton, "BUTBEZWECHSHIL", kFB, 0, 226, 169, 16, 13, f[5], "?", ""},
        };
        return t;
    }();
    return tpl;
}

DTAKOORDTRANS_VO::DTAKOORDTRANS_VO(WINDOW* oOwner) : GDATAWINDOW(oOwner, nullptr) {
    // The controls are made here rather than by the base, so that the
    // shaped buttons can take the places of their template controls without
    // leaving stale entries in the base's table of template controls.
    const platform::TemplateControls made = platform::buildDialogTemplate(*this, dialogTemplate());
    // Each member takes the control of its template name, typed as the member expects; the order
    // follows the template.
    oDCKOORDQX = made.get<SINGLELINEEDIT>("KOORDQX");
    oDCKOORDQY = made.get<SINGLELINEEDIT>("KOORDQY");
    oDCELLHGTQ = made.get<SINGLELINEEDIT>("ELLHGTQ");
    oDCNKSSOLLQ = made.get<SINGLELINEEDIT>("NKSSOLLQ");
    oDCSLEEPSGQ = made.get<SINGLELINEEDIT>("SLEEPSGQ");
    oCCBUTEPSGQ = made.get<PUSHBUTTON>("BUTEPSGQ");
    oDCCOMKONTQ = made.get<COMBOBOX>("COMKONTQ");
    oDCCOMLANDQ = made.get<COMBOBOX>("COMLANDQ");
    oDCCOMKOORDQ = made.get<COMBOBOX>("COMKOORDQ");
    oDCCOMBEZQ = made.get<COMBOBOX>("COMBEZQ");
    oDCCOMEINHQ = made.get<COMBOBOX>("COMEINHQ");
    oDCCOMSTRQ = made.get<COMBOBOX>("COMSTRQ");
    oDCOHNESTRQ = made.get<CHECKBOX>("OHNESTRQ");
    // The arrow buttons that copy or swap between the source and target sides and the small help
    // and info buttons of the source column are created by the ids of their template entries.
    oCCBUTSYNCQUELL = createControl<GFORMPUSHBUTTON>(113);
    oCCBUTEXCHANGE = createControl<GFORMPUSHBUTTON>(114);
    oCCBUTSYNCZIEL = createControl<GFORMPUSHBUTTON>(115);
    oCCBUTKOPEINFHIL = createControl<GFORMPUSHBUTTON>(116);
    oCCBUTRECHOPINFO = createControl<GFORMPUSHBUTTON>(117);
    oCCBUTNOTATHIL = createControl<GFORMPUSHBUTTON>(118);
    oCCBUTEPSGHIL = createControl<GFORMPUSHBUTTON>(119);
    oCCBUTEPSGLISTE = createControl<GFORMPUSHBUTTON>(120);
    oCCBUTSYSTEMHIL = createControl<GFORMPUSHBUTTON>(121);
    oCCBUTITRSHIL = createControl<GFORMPUSHBUTTON>(122);
    oCCBUTEINHEITHIL = createControl<GFORMPUSHBUTTON>(123);
    oDCKOORDZX = made.get<SINGLELINEEDIT>("KOORDZX");
    oDCKOORDZY = made.get<SINGLELINEEDIT>("KOORDZY");
    oDCELLHGTZ = made.get<SINGLELINEEDIT>("ELLHGTZ");
    oDCNKSSOLLZ = made.get<SINGLELINEEDIT>("NKSSOLLZ");
    oDCSLEEPSGZ = made.get<SINGLELINEEDIT>("SLEEPSGZ");
    oCCBUTEPSGZ = made.get<PUSHBUTTON>("BUTEPSGZ");
    oDCCOMKONTZ = made.get<COMBOBOX>("COMKONTZ");
    oDCCOMLANDZ = made.get<COMBOBOX>("COMLANDZ");
    oDCCOMKOORDZ = made.get<COMBOBOX>("COMKOORDZ");
    oDCCOMBEZZ = made.get<COMBOBOX>("COMBEZZ");
    oDCCOMEINHZ = made.get<COMBOBOX>("COMEINHZ");
    oDCCOMSTRZ = made.get<COMBOBOX>("COMSTRZ");
    oDCOHNESTRZ = made.get<CHECKBOX>("OHNESTRZ");
    // The two mode buttons that PROSET3DMODUS presses to match gl3DMode, and whose clicks
    // BUTTONCLICK routes back to it.
    oCCRADIO2D = made.get<RADIOBUTTON>("RADIO2D");
    oCCRADIO3D = made.get<RADIOBUTTON>("RADIO3D");
    // The two check boxes that BUTTONCLICK routes to PROAUTOBEZSYSTEM and PROBEREICHSGRENZEN.
    oDCAUTOBEZSYSTEM = made.get<CHECKBOX>("AUTOBEZSYSTEM");
    oDCBEREICHSGRENZEN = made.get<CHECKBOX>("BEREICHSGRENZEN");
    oCCBUT2D3DHIL = createControl<GFORMPUSHBUTTON>(141);
    oCCBUTAUTOBEZHIL = createControl<GFORMPUSHBUTTON>(142);
    oCCBUTBERGRENZHIL = createControl<GFORMPUSHBUTTON>(143);
    // The calculate button is styled kFBI; its bitmap is set further down.
    oCCBUTBERECHNEN = createControl<GFORMPUSHBUTTON>(144);
    oCCBUTDATEIPARAMETER = made.get<PUSHBUTTON>("BUTDATEIPARAMETER");
    oCCBUTNTV2 = made.get<PUSHBUTTON>("BUTNTV2");
    oCCBUTSUMMULT = made.get<PUSHBUTTON>("BUTSUMMULT");
    oCCBUTAKTUELLEPARAMETER = made.get<PUSHBUTTON>("BUTAKTUELLEPARAMETER");
    oCCBUTUSERKOORDSYSTEM = made.get<PUSHBUTTON>("BUTUSERKOORDSYSTEM");
    oCCBUTUSERBEZUGSSYSTEM = made.get<PUSHBUTTON>("BUTUSERBEZUGSSYSTEM");
    oCCBUTUSERELLIPSOID = made.get<PUSHBUTTON>("BUTUSERELLIPSOID");
    oCCBUTEDITPROTODATEI = made.get<PUSHBUTTON>("BUTEDITPROTODATEI");
    oCCBUTGPS = made.get<PUSHBUTTON>("BUTGPS");
    oCCBUTEXTRAPARAMETER = made.get<PUSHBUTTON>("BUTEXTRAPARAMETER");
    oCCBUTMAPSERVICEOSM = made.get<PUSHBUTTON>("BUTMAPSERVICEOSM");
    oCCBUTMAPSERVICEGM = made.get<PUSHBUTTON>("BUTMAPSERVICEGM");
    oCCBUTMAPSERVICEGE = made.get<PUSHBUTTON>("BUTMAPSERVICEGE");
    oCCBUTMAPSERVICEINFO = createControl<GFORMPUSHBUTTON>(158);
    oCCBUTSTANDARD = made.get<PUSHBUTTON>("BUTSTANDARD");
    oCCBUTKONFIGURATION = made.get<PUSHBUTTON>("BUTKONFIGURATION");
    oCCBUTINFO = createControl<GFORMPUSHBUTTON>(161);
    // This button has an empty caption in the template; it shows only the bitmap set below.
    oCCBUTFRAKTAL = createControl<GFORMPUSHBUTTON>(162);
    oCCBUTTRANSHILFE = made.get<PUSHBUTTON>("BUTTRANSHILFE");
    oCCBUTBEENDEN = made.get<PUSHBUTTON>("BUTBEENDEN");
    oDCTEXT1 = made.get<FIXEDTEXT>("TEXT1");
    oDCTEXT2 = made.get<FIXEDTEXT>("TEXT2");
    oDCTEXT3 = made.get<FIXEDTEXT>("TEXT3");
    oDCTEXT4 = made.get<FIXEDTEXT>("TEXT4");
    oDCTEXT5 = made.get<FIXEDTEXT>("TEXT5");
    oDCTEXT6 = made.get<FIXEDTEXT>("TEXT6");
    // TEXT7 and TEXT13 are the height labels that PROSET3DMODUS enables in 3D and disables in 2D.
    oDCTEXT7 = made.get<FIXEDTEXT>("TEXT7");
    oDCTEXT8 = made.get<FIXEDTEXT>("TEXT8");
    oDCTEXT9 = made.get<FIXEDTEXT>("TEXT9");
    oDCTEXT10 = made.get<FIXEDTEXT>("TEXT10");
    oDCTEXT13 = made.get<FIXEDTEXT>("TEXT13");
    oDCTEXT12 = made.get<FIXEDTEXT>("TEXT12");
    oDCTEXT11 = made.get<FIXEDTEXT>("TEXT11");
    oDCTEXT20 = made.get<FIXEDTEXT>("TEXT20");
    oDCTEXT21 = made.get<FIXEDTEXT>("TEXT21");
    oDCTEXTGRUPPE1 = made.get<FIXEDTEXT>("TEXTGRUPPE1");
    oDCTEXTGRUPPE2 = made.get<FIXEDTEXT>("TEXTGRUPPE2");
    oDCGRUPPE1 = made.get<GROUPBOX>("GRUPPE1");
    oDCGRUPPE2 = made.get<GROUPBOX>("GRUPPE2");
    oDCGRUPPE3 = made.get<GROUPBOX>("GRUPPE3");
    oDCGRUPPE4 = made.get<GROUPBOX>("GRUPPE4");
    oCCBUTBEZWECHSHIL = createControl<GFORMPUSHBUTTON>(186);

    // A drop-down list's template height is that of the opened list: the
    // closed box takes its own height, the list as many rows as fit.
    for (const ControlTemplate& t : dialogTemplate().controls) {
        if (t.kind != ControlKind::ComboBox)
            continue;
        // The loop walks the template, so each control is found again by id; the cast skips any
        // control under a combo box id that is not a COMBOBOX.
        if (auto* oList = dynamic_cast<COMBOBOX*>(controlById(t.id)))
            oList->FITDROPDOWN();
    }

    // The coordinate edits: right-aligned, the whole text selected as the
    // focus arrives, so that the user can overwrite or extend it.
    for (SINGLELINEEDIT* oEdit : {oDCKOORDQX, oDCKOORDQY, oDCELLHGTQ, oDCKOORDZX, oDCKOORDZY, oDCELLHGTZ}) {
        // These calls go through the pointers without a check, so each of the six names must still
        // be in the template for made to find it.
        oEdit->SETALIGNMENT(ES_RIGHT);
        oEdit->FOCUSSELECT(FSEL_ALL);
    }
    // The decimals edits hold one digit; a typed one replaces it.
    for (SINGLELINEEDIT* oEdit : {oDCNKSSOLLQ, oDCNKSSOLLZ}) {
        // One character at most, matching the single decimals digit that the edit shows.
        oEdit->TEXTLIMIT(1);
        oEdit->OVERWRITE(OVERWRITE_ALWAYS);
    }
    // Together with ES_NUMBER from kEE, each EPSG code edit takes up to five digits.
    oDCSLEEPSGQ->TEXTLIMIT(5);
    oDCSLEEPSGZ->TEXTLIMIT(5);
    // Both bitmaps are loaded by resource name; kFBI carries BS_BITMAP so that the buttons show
    // them.
    oCCBUTBERECHNEN->SETIMAGE(BITMAP("BMPPISPIRALE"));
    oCCBUTFRAKTAL->SETIMAGE(BITMAP("BMPSMILEY"));
    // Blue marks the two column headings and the four group boxes.
    const COLOR blue(0, 0, 255);
    for (CONTROL* oControl : std::initializer_list<CONTROL*>{oDCTEXTGRUPPE1, oDCTEXTGRUPPE2, oDCGRUPPE1,
                                                             oDCGRUPPE2, oDCGRUPPE3, oDCGRUPPE4})
        setControlTextColour(oControl, blue);

    // The window itself: no caption; the shell's status bar serves it.
    CAPTION("");
    // The hyperlabel carries only the template name; its other three parts are empty.
    SETHYPERLABEL(HYPERLABEL{"DTAKOORDTRANS_VO", "", "", ""});
}

DTAKOORDTRANS_VO::~DTAKOORDTRANS_VO() = default;

// Each getter reads the live control, not _VALUES, so after the user types, a getter and the
// stored value may differ until the setter runs again.
USUAL DTAKOORDTRANS_VO::KOORDQX() const {
    return editValue(oDCKOORDQX);
}
// Each edit setter shows the value's text, stores the value itself and returns it; the edit
// setters do not call selectionAssigned.
USUAL DTAKOORDTRANS_VO::KOORDQX(const USUAL& uValue) {
    return assignEdit(oDCKOORDQX, _VALUES.KOORDQX, uValue);
}

USUAL DTAKOORDTRANS_VO::KOORDQY() const {
    return editValue(oDCKOORDQY);
}
USUAL DTAKOORDTRANS_VO::KOORDQY(const USUAL& uValue) {
    return assignEdit(oDCKOORDQY, _VALUES.KOORDQY, uValue);
}

// PROSET3DMODUS clears this edit and ELLHGTZ with an empty string on every mode change; the string
// path of usualText gives empty text.
USUAL DTAKOORDTRANS_VO::ELLHGTQ() const {
    return editValue(oDCELLHGTQ);
}
USUAL DTAKOORDTRANS_VO::ELLHGTQ(const USUAL& uValue) {
    return assignEdit(oDCELLHGTQ, _VALUES.ELLHGTQ, uValue);
}

USUAL DTAKOORDTRANS_VO::NKSSOLLQ() const {
    return editValue(oDCNKSSOLLQ);
}
// The decimals edit is set like the others; a number such as 3 goes through the integer path of
// usualText and shows as "3".
USUAL DTAKOORDTRANS_VO::NKSSOLLQ(const USUAL& uValue) {
    return assignEdit(oDCNKSSOLLQ, _VALUES.NKSSOLLQ, uValue);
}

USUAL DTAKOORDTRANS_VO::SLEEPSGQ() const {
    return editValue(oDCSLEEPSGQ);
}
// A number such as 12345 is shown through the integer path as "12345", while _VALUES keeps the
// number itself.
USUAL DTAKOORDTRANS_VO::SLEEPSGQ(const USUAL& uValue) {
    return assignEdit(oDCSLEEPSGQ, _VALUES.SLEEPSGQ, uValue);
}

USUAL DTAKOORDTRANS_VO::COMKONTQ() const {
    return listValue(oDCCOMKONTQ);
}
// Each list setter selects the matching row, stores the value, then calls selectionAssigned; the
// value returned is the one given, whether or not a row matched.
USUAL DTAKOORDTRANS_VO::COMKONTQ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMKONTQ, _VALUES.COMKONTQ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMLANDQ() const {
    return listValue(oDCCOMLANDQ);
}
USUAL DTAKOORDTRANS_VO::COMLANDQ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMLANDQ, _VALUES.COMLANDQ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMKOORDQ() const {
    return listValue(oDCCOMKOORDQ);
}
USUAL DTAKOORDTRANS_VO::COMKOORDQ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMKOORDQ, _VALUES.COMKOORDQ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMBEZQ() const {
    return listValue(oDCCOMBEZQ);
}
USUAL DTAKOORDTRANS_VO::COMBEZQ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMBEZQ, _VALUES.COMBEZQ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMEINHQ() const {
    return listValue(oDCCOMEINHQ);
}
USUAL DTAKOORDTRANS_VO::COMEINHQ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMEINHQ, _VALUES.COMEINHQ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMSTRQ() const {
    return listValue(oDCCOMSTRQ);
}
USUAL DTAKOORDTRANS_VO::COMSTRQ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMSTRQ, _VALUES.COMSTRQ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::OHNESTRQ() const {
    return checkValue(oDCOHNESTRQ);
}
// This check setter, like OHNESTRZ, calls selectionAssigned after storing, as the list setters do,
// unlike the setters of AUTOBEZSYSTEM and BEREICHSGRENZEN.
USUAL DTAKOORDTRANS_VO::OHNESTRQ(const USUAL& uValue) {
    const USUAL taken = assignCheck(oDCOHNESTRQ, _VALUES.OHNESTRQ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::KOORDZX() const {
    return editValue(oDCKOORDZX);
}
// The edit is read-only for the user, but the setter writes it; PROSET3DMODUS empties it in 2D.
USUAL DTAKOORDTRANS_VO::KOORDZX(const USUAL& uValue) {
    return assignEdit(oDCKOORDZX, _VALUES.KOORDZX, uValue);
}

USUAL DTAKOORDTRANS_VO::KOORDZY() const {
    return editValue(oDCKOORDZY);
}
USUAL DTAKOORDTRANS_VO::KOORDZY(const USUAL& uValue) {
    return assignEdit(oDCKOORDZY, _VALUES.KOORDZY, uValue);
}

USUAL DTAKOORDTRANS_VO::ELLHGTZ() const {
    return editValue(oDCELLHGTZ);
}
// The target height is filled only through this setter, since kER makes the edit read-only.
USUAL DTAKOORDTRANS_VO::ELLHGTZ(const USUAL& uValue) {
    return assignEdit(oDCELLHGTZ, _VALUES.ELLHGTZ, uValue);
}

USUAL DTAKOORDTRANS_VO::NKSSOLLZ() const {
    return editValue(oDCNKSSOLLZ);
}
// The target decimals edit has the same one-digit limit and overwrite mode as the source one.
USUAL DTAKOORDTRANS_VO::NKSSOLLZ(const USUAL& uValue) {
    return assignEdit(oDCNKSSOLLZ, _VALUES.NKSSOLLZ, uValue);
}

USUAL DTAKOORDTRANS_VO::SLEEPSGZ() const {
    return editValue(oDCSLEEPSGZ);
}
// The target EPSG edit shares the five-digit limit set in the constructor.
USUAL DTAKOORDTRANS_VO::SLEEPSGZ(const USUAL& uValue) {
    return assignEdit(oDCSLEEPSGZ, _VALUES.SLEEPSGZ, uValue);
}

USUAL DTAKOORDTRANS_VO::COMKONTZ() const {
    return listValue(oDCCOMKONTZ);
}
// The target list setters work as the source ones: select, store, then selectionAssigned.
USUAL DTAKOORDTRANS_VO::COMKONTZ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMKONTZ, _VALUES.COMKONTZ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMLANDZ() const {
    return listValue(oDCCOMLANDZ);
}
USUAL DTAKOORDTRANS_VO::COMLANDZ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMLANDZ, _VALUES.COMLANDZ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMKOORDZ() const {
    return listValue(oDCCOMKOORDZ);
}
USUAL DTAKOORDTRANS_VO::COMKOORDZ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMKOORDZ, _VALUES.COMKOORDZ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMBEZZ() const {
    return listValue(oDCCOMBEZZ);
}
USUAL DTAKOORDTRANS_VO::COMBEZZ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMBEZZ, _VALUES.COMBEZZ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMEINHZ() const {
    return listValue(oDCCOMEINHZ);
}
USUAL DTAKOORDTRANS_VO::COMEINHZ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMEINHZ, _VALUES.COMEINHZ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::COMSTRZ() const {
    return listValue(oDCCOMSTRZ);
}
USUAL DTAKOORDTRANS_VO::COMSTRZ(const USUAL& uValue) {
    const USUAL taken = assignList(oDCCOMSTRZ, _VALUES.COMSTRZ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::OHNESTRZ() const {
    return checkValue(oDCOHNESTRZ);
}
// Only a logic true ticks the box; the stored value stays as given, and selectionAssigned follows.
USUAL DTAKOORDTRANS_VO::OHNESTRZ(const USUAL& uValue) {
    const USUAL taken = assignCheck(oDCOHNESTRZ, _VALUES.OHNESTRZ, uValue);
    selectionAssigned();
    return taken;
}

USUAL DTAKOORDTRANS_VO::AUTOBEZSYSTEM() const {
    return checkValue(oDCAUTOBEZSYSTEM);
}
// Unlike the strip check boxes, this setter does not call selectionAssigned; a click on the box
// reaches PROAUTOBEZSYSTEM through BUTTONCLICK instead.
USUAL DTAKOORDTRANS_VO::AUTOBEZSYSTEM(const USUAL& uValue) {
    return assignCheck(oDCAUTOBEZSYSTEM, _VALUES.AUTOBEZSYSTEM, uValue);
}

USUAL DTAKOORDTRANS_VO::BEREICHSGRENZEN() const {
    return checkValue(oDCBEREICHSGRENZEN);
}
// No selectionAssigned call here either; a click on the box reaches PROBEREICHSGRENZEN through
// BUTTONCLICK.
USUAL DTAKOORDTRANS_VO::BEREICHSGRENZEN(const USUAL& uValue) {
    return assignCheck(oDCBEREICHSGRENZEN, _VALUES.BEREICHSGRENZEN, uValue);
}
