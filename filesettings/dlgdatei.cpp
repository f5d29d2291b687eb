#include "filesettings/dlgdatei.h"

#include <algorithm>
#include <cstddef>

#include "controls/buttons.h"
#include "controls/opensavedialog.h"
#include "filesettings/enablerules.h"
#include "filesettings/kndfile.h"
#include "filesettings/transfer.h"
#include "filesettings/validation.h"
#include "foundation/codepages.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "foundation/resources.h"
#include "foundation/text.h"
#include "mainwin/dtakoordtrans.h"
#include "platform/widgetops.h"
#include "shell/config.h"
#include "shell/layoutparts.h"
#include "shell/winshell.h"

namespace {

constexpr int kTextResetQuestion = 2;
constexpr int kTextUserExtension = 3;
constexpr int kTextLoadCaption = 4;
constexpr int kTextFilterKnd = 5;
constexpr int kTextFilterAll = 6;
constexpr int kTextCannotOpen = 7;
constexpr int kTextNoSettingsFile = 8;
constexpr int kTextSaveCaption = 9;
constexpr int kTextSourceCaption = 10;
constexpr int kTextTargetCaption = 18;
constexpr int kTextNewTargetName = 19;
constexpr int kTextCloseFilesQuestion = 20;
constexpr int kTextFilterHint = 22;
constexpr int kTextLimitTooLong = 23;

const char* const kIniSection = "DateiKonfFenster";

// The text of the edit that last gained the focus; one for every window.
std::string& rememberedText() {
    static std::string text;
    return text;
}

// The extension of a path in lower case, without its dot.
std::string extensionOf(const std::string& path) {
    std::string ext;
    GETPATHCOMPONENTS(path, nullptr, nullptr, nullptr, nullptr, &ext);
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    return text::lowerAscii(ext);
}

std::string folderOf(const std::string& path) {
    std::string folder;
    GETPATHCOMPONENTS(path, &folder);
    return folder;
}

// The file type filters both file dialogs begin with, and the preselected
// entry (1-based) of a type code; 0 for a code the dialog does not know.
struct TypeEntry {
    const char* code;
    const char* pattern;
    int text;
};
constexpr TypeEntry kTypeEntries[] = {
    {"", "*.*", 11},        {"TXT", "*.txt;*.dat", 12}, {"CSV", "*.csv", 13}, {"DBF", "*.dbf", 14},
    {"SHP", "*.shp", 15},   {"GEN", "*.gen", 16},       {"KML", "*.kml", 17}, {"GPX", "*.gpx", 21},
};

int entryOfType(const std::string& code, bool lTarget) {
    const int entries = lTarget ? 8 : 6;
    for (int i = 1; i < entries; ++i)
        if (code == kTypeEntries[i].code)
            return i + 1;
    return 0;
}

// The names of the controls of each kind, for the value transfer.
struct FlagControl {
    const char* name;
    bool DLGDATEIWERTE::*field;
};
constexpr FlagControl kFlags[] = {
    {"ZEILENUNAB", &DLGDATEIWERTE::ZEILENUNAB},
    {"SEPARATORQUELL", &DLGDATEIWERTE::SEPARATORQUELL},
    {"FUEHRLEERZINKL", &DLGDATEIWERTE::FUEHRLEERZINKL},
    {"DEZIKOMMAQ", &DLGDATEIWERTE::DEZIKOMMAQ},
    {"KOORDVERTAUSCHTQ", &DLGDATEIWERTE::KOORDVERTAUSCHTQ},
    {"LEERZEILEAKTIV", &DLGDATEIWERTE::LEERZEILEAKTIV},
    {"WORTFILTERAKTIV", &DLGDATEIWERTE::WORTFILTERAKTIV},
    {"WORTSELEKTAKTIV", &DLGDATEIWERTE::WORTSELEKTAKTIV},
    {"WERTBESCHRAENKEN", &DLGDATEIWERTE::WERTBESCHRAENKEN},
    {"NACHKOMMAAUTO", &DLGDATEIWERTE::NACHKOMMAAUTO},
    {"NACHKOMMAOPT", &DLGDATEIWERTE::NACHKOMMAOPT},
    {"SEPARATORZIEL", &DLGDATEIWERTE::SEPARATORZIEL},
    {"DATEIERWEITERN", &DLGDATEIWERTE::DATEIERWEITERN},
    {"NULLFUEHREND", &DLGDATEIWERTE::NULLFUEHREND},
    {"QUELLUNDZIEL", &DLGDATEIWERTE::QUELLUNDZIEL},
    {"SCHREIBEFEHLER", &DLGDATEIWERTE::SCHREIBEFEHLER},
    {"TEXTUEBERNAHME", &DLGDATEIWERTE::TEXTUEBERNAHME},
    {"FILTERUEBERNAHME", &DLGDATEIWERTE::FILTERUEBERNAHME},
    {"FELDUEBERNAHME", &DLGDATEIWERTE::FELDUEBERNAHME},
    {"DEZIKOMMAZ", &DLGDATEIWERTE::DEZIKOMMAZ},
    {"KOORDVERTAUSCHTZ", &DLGDATEIWERTE::KOORDVERTAUSCHTZ},
};

// The radio pairs: the second button pressed is the field's TRUE.
struct RadioPair {
    const char* off;
    const char* on;
    bool DLGDATEIWERTE::*field;
};
constexpr RadioPair kRadioPairs[] = {
    {"WORTFILTERODER", "WORTFILTERUND", &DLGDATEIWERTE::WORTFILTERUND},
    {"WORTSELEKTODER", "WORTSELEKTUND", &DLGDATEIWERTE::WORTSELEKTUND},
    {"PUNKTOBJEKT", "LINIENOBJEKT", &DLGDATEIWERTE::LINIENOBJEKT},
};

// The edits in the order of their colour group.
constexpr const char* kEditNames[] = {
    "ZEICHENXANZAHL", "ZEICHENYANZAHL", "ZEICHENZANZAHL", "NACHKOMMAANZAHL", "LESEPOSITION",
    "SEPARATORQUELLWERT", "PUNKTBEZPOS", "PUNKTBESPOS", "SEPARATORZIELWERT", "ZEILENUEBERLESEN",
    "WORTSELEKT1", "WORTSELEKT2", "WORTSELEKT3", "WORTFILTER1", "WORTFILTER2",
    "WORTFILTER3", "XMIN", "XMAX", "YMIN", "YMAX",
};

}  // namespace

// ---------------------------------------------------------------- layout

const platform::DialogTemplate& DLGDATEI_VO::dialogTemplate() {
    using namespace platform;
    static const DialogTemplate tpl = [] {
        DialogTemplate t;
        t.name = "DLGDATEI_VO";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK;
        t.x = 24;
        t.y = 32;
        t.width = 434;
        t.height = 356;
        t.caption = "";
        t.fontFace = "MS Sans Serif";
        t.fontPoints = 8;
        const FONT f1("Arial", 8, true);
        const FONT f2("Arial", 10, true);
        const FONT f3("Arial", 8, false);
        const FONT f4("Courier New", 12, true);
        const uint32_t vis = WS_CHILD | WS_VISIBLE;
        auto heading = [&](int id, const char* name, int x, int y, int w, int h, const char* text) {
            t.controls.push_back({id, ControlKind::FixedText, name, vis | SS_LEFTNOWORDWRAP, 0, x, y, w, h, f1, text,
                                  ""});
        };
        auto label = [&](int id, const char* name, int x, int y, int w, int h, const char* text) {
            t.controls.push_back({id, ControlKind::FixedText, name, vis | SS_LEFT, 0, x, y, w, h, f1, text, ""});
        };
        auto group = [&](int id, const char* name, int x, int y, int w, int h) {
            t.controls.push_back({id, ControlKind::GroupBox, name, vis | BS_GROUPBOX | WS_GROUP, 0, x, y, w, h, f1,
                                  "", ""});
        };
        auto check = [&](int id, const char* name, int x, int y, int w, int h, const char* text) {
            t.controls.push_back({id, ControlKind::CheckBox, name, vis | WS_TABSTOP | BS_AUTOCHECKBOX, 0, x, y, w,
                                  h, f1, text, ""});
        };
        auto radio = [&](int id, const char* name, int x, int y, int w, int h, const char* text, bool first) {
            t.controls.push_back({id, ControlKind::RadioButton, name,
                                  vis | BS_AUTORADIOBUTTON | (first ? WS_GROUP : 0u), 0, x, y, w, h, f1, text, ""});
        };
        auto edit = [&](int id, const char* name, int x, int y, int w, int h, bool digits) {
            t.controls.push_back({id, ControlKind::SingleLineEdit, name,
                                  vis | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | (digits ? ES_NUMBER : 0u), 0, x, y,
                                  w, h, f3, "", ""});
        };
        auto fileName = [&](int id, const char* name, int x, int y) {
            t.controls.push_back({id, ControlKind::SingleLineEdit, name,
                                  vis | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE, x, y,
                                  208, 12, f2, "", ""});
        };
        auto list = [&](int id, const char* name, int x, int y) {
            t.controls.push_back({id, ControlKind::ComboBox, name, vis | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0,
                                  x, y, 208, 87, f3, "", ""});
        };
        auto button = [&](int id, const char* name, int x, int y, int w, int h, const FONT& f, const char* text) {
            t.controls.push_back({id, ControlKind::PushButton, name, vis | WS_TABSTOP | BS_PUSHBUTTON, 0, x, y, w, h,
                                  f, text, ""});
        };

        // Source settings.
        heading(100, "TEXTGRUPPE1", 2, 2, 200, 9, "Einstellungen f\xFCr die Eingabedatei");
        button(101, "BUTHILFEEINGABE", 202, 0, 14, 12, f2, "?");
        group(102, "GRUPPE1", 2, 7, 214, 143);
        list(103, "DATFORMQUELL", 5, 14);
        check(104, "ZEILENUNAB", 5, 29, 208, 10, "Text-Datei ist nicht zeilenweise organisiert");
        check(105, "SEPARATORQUELL", 5, 39, 208, 10, "Separator zum Auffinden verwenden");
        edit(106, "SEPARATORQUELLWERT", 5, 49, 13, 10, false);
        label(107, "TEXT5", 21, 49, 192, 10, "Separator in den Quellkoordinaten");
        edit(108, "LESEPOSITION", 5, 59, 21, 9, true);
        label(109, "TEXT1", 29, 59, 184, 9, "Position der Koordinaten im Datensatz");
        edit(110, "PUNKTBEZPOS", 5, 68, 21, 10, true);
        label(111, "TEXT9", 29, 68, 184, 10, "Position der Punktbezeichnung im Datensatz");
        edit(112, "PUNKTBESPOS", 5, 78, 21, 10, true);
        label(113, "TEXT10", 29, 78, 184, 10, "Position der Punktbeschreibung im Datensatz");
        edit(114, "ZEICHENXANZAHL", 5, 88, 21, 10, true);
        label(115, "TEXTXANZAHL", 29, 88, 184, 10, "Anzahl Zeichen in der E-Koordinate");
        edit(116, "ZEICHENYANZAHL", 5, 98, 21, 10, true);
        label(117, "TEXTYANZAHL", 29, 98, 184, 10, "Anzahl Zeichen in der N-Koordinate");
        edit(118, "ZEICHENZANZAHL", 5, 108, 21, 10, true);
        label(119, "TEXTZANZAHL", 29, 108, 184, 11, "Anzahl Zeichen in der ellipsoidischen H\xF6he");
        check(120, "DEZIKOMMAQ", 5, 128, 208, 9, "Komma als Dezimaltrennzeichen zulassen");
        check(121, "KOORDVERTAUSCHTQ", 5, 137, 208, 10, "E/N-Koord. sind vertauscht angeordnet");

        // Source filters.
        heading(122, "TEXTGRUPPE3", 2, 152, 184, 9, "Filter f\xFCr die Eingabedatei");
        button(123, "BUTACHTUNG", 189, 150, 13, 12, f4, "i");
        button(124, "BUTHILFEFILTER", 202, 150, 14, 12, f2, "?");
        group(125, "GRUPPE3", 2, 157, 214, 131);
        edit(126, "ZEILENUEBERLESEN", 5, 164, 21, 10, true);
        label(127, "TEXT6", 29, 164, 184, 10, "Zeilen am Dateianfang ausfiltern");
        check(128, "LEERZEILEAKTIV", 5, 174, 208, 10, "Leerzeilen in der Eingabedatei ausfiltern ");
        check(129, "WORTFILTERAKTIV", 5, 187, 208, 9, "Zeilen mit diesen Suchw\xF6rtern ausfiltern:");
        edit(130, "WORTFILTER1", 5, 196, 67, 10, false);
        edit(131, "WORTFILTER2", 74, 196, 67, 10, false);
        edit(132, "WORTFILTER3", 144, 196, 69, 10, false);
        radio(133, "WORTFILTERODER", 5, 206, 104, 10, "'OR'-verkn\xFCpfen", true);
        radio(134, "WORTFILTERUND", 109, 206, 104, 10, "'AND'-verkn\xFCpfen", false);
        check(135, "WORTSELEKTAKTIV", 5, 219, 208, 9, "Nur Zeilen mit diesen Suchw\xF6rtern zulassen:");
        edit(136, "WORTSELEKT1", 5, 228, 67, 10, false);
        edit(137, "WORTSELEKT2", 74, 228, 67, 10, false);
        edit(138, "WORTSELEKT3", 144, 228, 69, 10, false);
        radio(139, "WORTSELEKTODER", 5, 238, 104, 10, "'OR'-verkn\xFCpfen", true);
        radio(140, "WORTSELEKTUND", 109, 238, 104, 10, "'AND'-verkn\xFCpfen", false);
        check(141, "WERTBESCHRAENKEN", 5, 251, 208, 9, "Werte der Koordinaten beschr\xE4nken:");
        label(142, "TEXT7", 5, 260, 64, 10, "E (min, max):");
        edit(143, "XMIN", 72, 260, 69, 10, false);
        edit(144, "XMAX", 144, 260, 69, 10, false);
        label(145, "TEXT8", 5, 273, 64, 10, "N (min, max):");
        edit(146, "YMIN", 72, 273, 69, 10, false);
        edit(147, "YMAX", 144, 273, 69, 10, false);

        // Target settings.
        heading(148, "TEXTGRUPPE2", 221, 2, 197, 9, "Einstellungen f\xFCr die Ausgabedatei");
        button(149, "BUTHILFEAUSGABE", 418, 0, 14, 12, f2, "?");
        group(150, "GRUPPE2", 218, 7, 214, 182);
        list(151, "DATFORMZIEL", 221, 14);
        edit(152, "NACHKOMMAANZAHL", 221, 29, 13, 10, true);
        label(153, "TEXT3", 237, 29, 192, 10, "Anzahl der Nachkommastellen vorgeben");
        check(154, "NACHKOMMAAUTO", 221, 39, 208, 10, "Anzahl Nachkommastellen automatisch");
        check(155, "NACHKOMMAOPT", 221, 49, 208, 10, "Anzahl Nachkommastellen maximal");
        check(156, "SEPARATORZIEL", 221, 59, 208, 9, "Koordinaten mit Separator schreiben");
        edit(157, "SEPARATORZIELWERT", 221, 68, 13, 10, false);
        label(158, "TEXT4", 237, 68, 192, 10, "Separator f\xFCr die Zielkoordinaten");
        check(159, "DATEIERWEITERN", 221, 78, 208, 10, "Datei um neue Datens\xE4tze erweitern");
        check(160, "NULLFUEHREND", 221, 88, 208, 10, "F\xFChrende Leerzeichen in Nullen wandeln");
        check(161, "QUELLUNDZIEL", 221, 98, 208, 10, "Quellkoordinaten in die Datei schreiben");
        check(162, "SCHREIBEFEHLER", 221, 108, 208, 10, "Fehlermeldungen in die Datei schreiben");
        check(163, "TEXTUEBERNAHME", 221, 118, 208, 10, "F\xFChrenden und anh\xE4ngendenText kopieren");
        check(164, "FILTERUEBERNAHME", 221, 128, 208, 9, "Ausgefilterte Zeilen in die Datei kopieren");
        check(165, "FELDUEBERNAHME", 221, 137, 208, 10, "Alle dBase- / CSV-Datenfelder kopieren");
        check(166, "DEZIKOMMAZ", 221, 147, 208, 10, "Komma als Dezimaltrennzeichen verwenden");
        check(167, "KOORDVERTAUSCHTZ", 221, 157, 208, 10, "E/N-Koordinaten vertauscht anordnen");
        radio(168, "PUNKTOBJEKT", 221, 167, 208, 10, "Koordinaten als Punkt-Objekte (Waypoints)", true);
        radio(169, "LINIENOBJEKT", 221, 177, 208, 10, "Koordinaten als Linien-Objekt (Track)", false);
        t.controls.push_back({170, ControlKind::PushButton, "BUTMERCATOR",
                              vis | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, 0, 218, 192, 214, 96, f1,
                              "Mercator", ""});

        // The active files.
        heading(171, "TEXTGRUPPE4", 2, 290, 212, 9, "Aktive Eingabedatei");
        group(172, "GRUPPE4", 2, 295, 214, 42);
        button(173, "BUTDATEINAMEOEFFNENQ", 5, 302, 101, 15, f1, "Eingabedatei \xF6" "ffnen");
        button(174, "BUTEDITQUELLDATEI", 112, 302, 101, 15, f1, "Eingabedatei ansehen");
        fileName(175, "DATEINAMEQ", 5, 320);
        heading(176, "TEXTGRUPPE5", 218, 290, 212, 9, "Aktive Ausgabedatei");
        group(177, "GRUPPE5", 218, 295, 214, 42);
        button(178, "BUTDATEINAMEOEFFNENZ", 221, 302, 101, 15, f1, "Ausgabedatei \xF6" "ffnen");
        button(179, "BUTEDITZIELDATEI", 328, 302, 101, 15, f1, "Ausgabedatei ansehen");
        fileName(180, "DATEINAMEZ", 221, 320);

        // Command row.
        button(181, "BUTDATEISTANDARD", 2, 339, 72, 15, f3, "Dateien schlie\xDF" "en");
        button(182, "BUTSTANDARD", 77, 339, 75, 15, f3, "Grundeinstellung");
        button(183, "BUTKONFIGURATION", 154, 339, 96, 15, f3, "Einstellung sichern / laden");
        button(184, "BUTBERECHNEN", 253, 339, 72, 15, f1, "Berechnen");
        button(185, "BUTHILFE", 328, 339, 34, 15, f3, "Hilfe");
        button(186, "BUTBEENDEN", 365, 339, 67, 15, f3, "Fenster schlie\xDF" "en");

        // Sits in the source settings but comes last in the tab order.
        check(187, "FUEHRLEERZINKL", 5, 118, 208, 10, "F\xFChrende Leerzeichen geh\xF6ren zur Koordinate");
        return t;
    }();
    return tpl;
}

const ToolDialogRow& DLGDATEI_VO::frameRow() {
    static const ToolDialogRow row{"DATEIKONF", "pvx_FileConf", "MENUE1_3_3", kIniSection, "a_dateiparameter",
                                   false, 200, 1, true};
    return row;
}

DLGDATEI_VO::DLGDATEI_VO(WINDOW* oOwner) : TOOLDIALOG(oOwner, dialogTemplate(), frameRow()) {
    SETHYPERLABEL(HYPERLABEL{"DLGDATEI_VO", "", "", ""});
    for (const char* name : {"TEXTGRUPPE1", "TEXTGRUPPE2", "TEXTGRUPPE3", "TEXTGRUPPE4", "TEXTGRUPPE5", "GRUPPE1",
                             "GRUPPE2", "GRUPPE3", "GRUPPE4", "GRUPPE5"})
        if (CONTROL* c = controlByName(name))
            setControlTextColour(c, layoutparts::headingColour1());
    for (const char* name : {"SEPARATORQUELLWERT", "SEPARATORZIELWERT", "NACHKOMMAANZAHL"})
        if (auto* e = dynamic_cast<SINGLELINEEDIT*>(controlByName(name))) {
            e->TEXTLIMIT(1);
            e->OVERWRITE(platform::OVERWRITE_ALWAYS);
        }
    for (const char* name : {"LESEPOSITION", "PUNKTBEZPOS", "PUNKTBESPOS", "ZEILENUEBERLESEN"})
        if (auto* e = dynamic_cast<SINGLELINEEDIT*>(controlByName(name)))
            e->TEXTLIMIT(3);
    for (const char* name : {"ZEICHENXANZAHL", "ZEICHENYANZAHL", "ZEICHENZANZAHL"})
        if (auto* e = dynamic_cast<SINGLELINEEDIT*>(controlByName(name)))
            e->TEXTLIMIT(2);
    for (const char* name : {"DATEINAMEQ", "DATEINAMEZ"})
        if (auto* e = dynamic_cast<SINGLELINEEDIT*>(controlByName(name)))
            e->READONLY(true);
    // The template's height of a type list is that of its opened list; the
    // closed box keeps the height of one row.
    for (const char* name : {"DATFORMQUELL", "DATFORMZIEL"})
        if (auto* box = dynamic_cast<COMBOBOX*>(controlByName(name))) {
            const BOUNDINGBOX b = box->boundsFromTop();
            const int room = platform::dialogUnitsToPixelsY(15, platform::dialogBaseUnits(FONT("MS Sans Serif", 8)));
            box->setBoundsFromTop(b.X, b.Y, b.WIDTH, std::min(room, platform::naturalHeight(*box)));
        }
    if (auto* mercator = dynamic_cast<PUSHBUTTON*>(controlByName("BUTMERCATOR")))
        mercator->SETIMAGE(BMPMERCATOR());
    oCCBUTHILFEEINGABE = createControl<GFORMPUSHBUTTON>(101);
    oCCBUTACHTUNG = createControl<GFORMPUSHBUTTON>(123);
    oCCBUTHILFEFILTER = createControl<GFORMPUSHBUTTON>(124);
    oCCBUTHILFEAUSGABE = createControl<GFORMPUSHBUTTON>(149);
    oCCBUTBERECHNEN = createControl<GFORMPUSHBUTTON>(184);
    oCCBUTBERECHNEN->SETIMAGE(BMPPISPIRALE());
}

// ---------------------------------------------------------------- logic

std::string DLGDATEI::makerPage(const std::string& cLanguage) {
    return cLanguage == "ger" ? "https://www.planovex.example/de/" : "https://www.planovex.example/en/";
}

DLGDATEI::DLGDATEI(WINDOW* oOwner) : DLGDATEI_VO(oOwner) {
    for (const char* name : kEditNames)
        if (CONTROL* c = controlByName(name))
            _AEDITFELDER.push_back(c);
    for (const char* name : {"DATEINAMEQ", "DATEINAMEZ"})
        if (CONTROL* c = controlByName(name))
            _ADATEIFELDER.push_back(c);
    for (const char* name : {"DATFORMQUELL", "DATFORMZIEL"})
        if (CONTROL* c = controlByName(name))
            _ATYPFELDER.push_back(c);

    bindCommand("BUTSTANDARD", [this] { BUTSTANDARD(); });
    bindCommand("BUTDATEISTANDARD", [this] { BUTDATEISTANDARD(); });
    bindCommand("BUTBERECHNEN", [this] { BUTBERECHNEN(); });
    bindCommand("BUTEDITQUELLDATEI", [this] { BUTEDITQUELLDATEI(); });
    bindCommand("BUTEDITZIELDATEI", [this] { BUTEDITZIELDATEI(); });
    bindCommand("BUTMERCATOR", [this] { BUTMERCATOR(); });
    bindCommand("BUTHILFEEINGABE", [this] { BUTHILFEEINGABE(); });
    bindCommand("BUTHILFEAUSGABE", [this] { BUTHILFEAUSGABE(); });
    bindCommand("BUTHILFEFILTER", [this] { BUTHILFEFILTER(); });
    bindCommand("BUTACHTUNG", [this] { BUTACHTUNG(); });
    bindCommand("BUTDATEINAMEOEFFNENQ", [this] { BUTDATEINAMEOEFFNENQ(); });
    bindCommand("BUTDATEINAMEOEFFNENZ", [this] { BUTDATEINAMEOEFFNENZ(); });

    openFrame();
    for (GFORMPUSHBUTTON* b : {oCCBUTHILFEEINGABE, oCCBUTHILFEAUSGABE, oCCBUTHILFEFILTER, oCCBUTACHTUNG})
        b->SETFORM(USUAL(2.0));
    oCCBUTBERECHNEN->SETFORM(USUAL(6.0));
    oCCBUTBERECHNEN->SETSTRETCH(USUAL(false), USUAL(false), USUAL(false));
    UEBERNEHMEN();
}

DTAKOORDTRANS* DLGDATEI::mainWindow() const {
    return mainTransWindow();
}

COMBOBOX* DLGDATEI::typeList(bool lTarget) const {
    return dynamic_cast<COMBOBOX*>(controlByName(lTarget ? "DATFORMZIEL" : "DATFORMQUELL"));
}

bool DLGDATEI::checked(const char* name) const {
    CONTROL* c = controlByName(name);
    if (auto* box = dynamic_cast<CHECKBOX*>(c))
        return box->CHECKED();
    if (auto* radio = dynamic_cast<RADIOBUTTON*>(c))
        return radio->PRESSED();
    return false;
}

void DLGDATEI::setChecked(const char* name, bool on) {
    CONTROL* c = controlByName(name);
    if (auto* box = dynamic_cast<CHECKBOX*>(c))
        box->CHECKED(on);
    else if (auto* radio = dynamic_cast<RADIOBUTTON*>(c))
        radio->PRESSED(on);
}

std::string DLGDATEI::text(const char* name) const {
    CONTROL* c = controlByName(name);
    return c ? c->TEXTVALUE() : std::string();
}

void DLGDATEI::setText(const char* name, const std::string& value) {
    if (CONTROL* c = controlByName(name))
        c->TEXTVALUE(value);
}

std::string DLGDATEI::selectedType(bool lTarget) const {
    COMBOBOX* list = typeList(lTarget);
    if (!list)
        return std::string();
    const USUAL v = list->VALUE();
    return v.isString() ? v.asString() : std::string();
}

void DLGDATEI::selectType(bool lTarget, const std::string& cCode) {
    COMBOBOX* list = typeList(lTarget);
    if (!list || list->ITEMCOUNT() == 0)
        return;
    int row = 1;
    for (int i = 1; i <= list->ITEMCOUNT(); ++i) {
        const USUAL v = list->GETITEMVALUE(i);
        if (v.isString() && v.asString() == cCode) {
            row = i;
            break;
        }
    }
    list->SELECTITEM(row);
    (lTarget ? shownTarget_ : shownSource_) = selectedType(lTarget);
}

DLGDATEIWERTE DLGDATEI::controlValues() const {
    DLGDATEIWERTE v;
    v.BESCHREIBUNG = _CKOMMENTAR;
    v.DATFORMQUELL = selectedType(false);
    v.DATFORMZIEL = selectedType(true);
    for (const FlagControl& f : kFlags)
        v.*(f.field) = checked(f.name);
    for (const RadioPair& p : kRadioPairs)
        v.*(p.field) = checked(p.on);
    for (const char* name : kEditNames) {
        DLGDATEIEDIT e{};
        if (editByName(name, e))
            editText(v, e) = text(name);
    }
    return v;
}

void DLGDATEI::showValues(const DLGDATEIWERTE& values) {
    DLGDATEIWERTE v = values;
    selectType(false, v.DATFORMQUELL);
    selectType(true, v.DATFORMZIEL);
    for (const FlagControl& f : kFlags)
        setChecked(f.name, v.*(f.field));
    for (const RadioPair& p : kRadioPairs) {
        setChecked(p.on, v.*(p.field));
        setChecked(p.off, !(v.*(p.field)));
    }
    for (const char* name : kEditNames) {
        DLGDATEIEDIT e{};
        if (editByName(name, e))
            setText(name, editText(v, e));
    }
}

// ---------------------------------------------------------------- transfer

void DLGDATEI::SPEICHERN() {
    FileSettingsOffer* m = fileSettingsOffer();
    if (!m)
        return;
    FILESETTINGS settings = m->fileSettings();
    SPEICHERNWERTE(controlValues(), settings);
    m->takeFileSettings(settings);
    _LGESPEICHERT = true;
}

void DLGDATEI::UEBERNEHMEN() {
    const FileSettingsOffer* m = fileSettingsOffer();
    if (!m)
        return;
    DLGDATEIWERTE v;
    UEBERNEHMENWERTE(m->fileSettings(), v);
    showValues(v);
    _CKOMMENTAR = v.BESCHREIBUNG;
    UEBERNEHMDATEIEN();
    ANPASSEN();
    _LGESPEICHERT = true;
}

void DLGDATEI::UEBERNEHMDATEIEN() {
    const FileSettingsOffer* m = fileSettingsOffer();
    if (!m)
        return;
    setText("DATEINAMEQ", CONVUTF82ANSI(m->fileSettings()._CDATEINAMEQ));
    setText("DATEINAMEZ", CONVUTF82ANSI(m->fileSettings()._CDATEINAMEZ));
}

void DLGDATEI::ANPASSEN() {
    ANPASSENEINGABE in;
    in.source = selectedType(false);
    in.target = selectedType(true);
    in.block = checked("ZEILENUNAB");
    in.separator = checked("SEPARATORQUELL");
    in.autoDecimals = checked("NACHKOMMAAUTO");
    in.maxDecimals = checked("NACHKOMMAOPT");
    const DISABLEDSET off = disabledControls(in);
    for (std::size_t i = 0; i < kGovernedControls; ++i)
        if (CONTROL* c = controlByName(governedControlName(i))) {
            if (off.test(i))
                c->DISABLE();
            else
                c->ENABLE();
        }
}

// ---------------------------------------------------------------- window protocol

void DLGDATEI::fillTypeList(bool lTarget) {
    COMBOBOX* list = typeList(lTarget);
    if (!list)
        return;
    // The list keeps the chosen type, not the chosen row: another language
    // may order its rows differently.
    const std::string chosen = selectedType(lTarget);
    const auto& rows = lTarget ? _ADATFORMZ : _ADATFORMQ;
    std::vector<std::pair<std::string, USUAL>> items;
    for (const auto& [shown, code] : rows)
        items.emplace_back(shown, USUAL(code));
    list->FILLUSING(items);
    selectType(lTarget, chosen.empty() ? std::string("TXT") : chosen);
}

void DLGDATEI::SPRACHE() {
    TOOLDIALOG::SPRACHE();
    _ADATFORMQ = GETSPRACHFILELIST(*this, "DATFORMQ");
    _ADATFORMZ = GETSPRACHFILELIST(*this, "DATFORMZ");
    fillTypeList(false);
    fillTypeList(true);
}

void DLGDATEI::setBrush(const std::vector<CONTROL*>& group, int nBrush) {
    const std::size_t n = static_cast<std::size_t>(nBrush);
    if (n < 1 || n > gaBrushes.size())
        return;
    for (CONTROL* c : group)
        if (c)
            c->BACKGROUND(gaBrushes[n - 1]);
}

void DLGDATEI::FARBENNEU() {
    // The editable edits take brush 1 through the frame.
    TOOLDIALOG::FARBENNEU();
    setBrush(_ADATEIFELDER, 2);
    setBrush(_ATYPFELDER, 3);
    if (oCCBUTBERECHNEN && gaColours.size() >= 4)
        oCCBUTBERECHNEN->SETBACKCOLOR(gaColours[3]);
    PAINTNEW();
}

void DLGDATEI::PROFILLADEN() {
    TOOLDIALOG::PROFILLADEN();
    const std::string ini = gcUserDir + "planovex.ini";
    _CUSERFORMEIN = text::lowerAscii(text::trimmed(GETINISTRING(kIniSection, "UserFormEin", ini)));
    _CUSERFORMAUS = text::lowerAscii(text::trimmed(GETINISTRING(kIniSection, "UserFormAus", ini)));
}

void DLGDATEI::PROFILSICHERN() {
    TOOLDIALOG::PROFILSICHERN();
    const std::string ini = gcUserDir + "planovex.ini";
    if (!_CUSERFORMEIN.empty())
        WRITEINISTRING(kIniSection, "UserFormEin", _CUSERFORMEIN, ini);
    if (!_CUSERFORMAUS.empty())
        WRITEINISTRING(kIniSection, "UserFormAus", _CUSERFORMAUS, ini);
}

void DLGDATEI::BUTTONCLICK(CONTROLEVENT& oEvent) {
    DLGDATEI_VO::BUTTONCLICK(oEvent);
    if (auto* box = dynamic_cast<CHECKBOX*>(oEvent.control)) {
        const std::string& name = box->NAME();
        if (name == "NACHKOMMAAUTO" && box->CHECKED())
            setChecked("NACHKOMMAOPT", false);
        else if (name == "NACHKOMMAOPT" && box->CHECKED())
            setChecked("NACHKOMMAAUTO", false);
        ANPASSEN();
        _LGESPEICHERT = false;
    } else if (dynamic_cast<RADIOBUTTON*>(oEvent.control)) {
        _LGESPEICHERT = false;
    }
}

void DLGDATEI::LISTBOXSELECT(CONTROLEVENT& oEvent) {
    DLGDATEI_VO::LISTBOXSELECT(oEvent);
    const std::string source = selectedType(false);
    const std::string target = selectedType(true);
    if (source != shownSource_ || target != shownTarget_) {
        shownSource_ = source;
        shownTarget_ = target;
        ANPASSEN();
    }
    _LGESPEICHERT = false;
}

void DLGDATEI::editGainedFocus(SINGLELINEEDIT* edit) {
    if (!ISVISIBLE())
        return;
    rememberedText() = edit->TEXTVALUE();
}

void DLGDATEI::editLostFocus(SINGLELINEEDIT* edit) {
    if (!ISVISIBLE())
        return;
    DLGDATEIEDIT e{};
    if (!editByName(edit->NAME(), e))
        return;
    DLGDATEIWERTE v = controlValues();
    std::string refused;
    const bool changed = EDITVERLASSEN(v, e, rememberedText(), &refused);
    if (!refused.empty() && goMsg)
        goMsg->MELDUNGFEHLER(limitRefusal(refused));
    if (!changed) {
        // The group's other edits may still have been corrected.
        showValues(v);
        return;
    }
    showValues(v);
    ANPASSEN();
    _LGESPEICHERT = false;
}

// ---------------------------------------------------------------- commands

void DLGDATEI::BUTSTANDARD() {
    if (!askYesNo(this, _ASPRACHE(kTextResetQuestion)))
        return;
    if (FileSettingsOffer* m = fileSettingsOffer()) {
        FILESETTINGS settings = m->fileSettings();
        settings.STANDARDDATEIPARA();
        m->takeFileSettings(settings);
    }
    UEBERNEHMEN();
}

void DLGDATEI::BUTDATEISTANDARD() {
    DTAKOORDTRANS* m = mainWindow();
    if (!m || glFileRunning || (m->fileSettings()._CDATEINAMEQ.empty() && m->fileSettings()._CDATEINAMEZ.empty()))
        return;
    if (askYesNo(this, _ASPRACHE(kTextCloseFilesQuestion)))
        m->DEACTIVATEDATEIEN();
}

void DLGDATEI::BUTBERECHNEN() {
    DTAKOORDTRANS* m = mainWindow();
    if (!m)
        return;
    // The click moves the activation to the main window, whose deactivation
    // here writes pending changes; where the window system moves no
    // activation they are written now, so the run always sees them.
    if (!glFileRunning) {
        commitPendingEdit();
        if (!_LGESPEICHERT)
            SPEICHERN();
    }
    m->clickCalculate();
}

void DLGDATEI::BUTEDITQUELLDATEI() {
    if (DTAKOORDTRANS* m = mainWindow())
        m->PRODATEIBEARBQUELL();
}

void DLGDATEI::BUTEDITZIELDATEI() {
    if (DTAKOORDTRANS* m = mainWindow())
        m->PRODATEIBEARBZIEL();
}

void DLGDATEI::BUTMERCATOR() {
    if (goShell)
        goShell->OPENURL(makerPage(gcLanguage));
}

void DLGDATEI::BUTHILFEEINGABE() {
    if (goShell)
        goShell->showHelp("a_Eingabe");
}

void DLGDATEI::BUTHILFEAUSGABE() {
    if (goShell)
        goShell->showHelp("a_Ausgabe");
}

void DLGDATEI::BUTHILFEFILTER() {
    if (goShell)
        goShell->showHelp("a_Filter");
}

void DLGDATEI::BUTACHTUNG() {
    if (goMsg)
        goMsg->MELDUNGHINWEIS(_ASPRACHE(kTextFilterHint));
}

// ---------------------------------------------------------------- file choice

void DLGDATEI::BUTDATEINAMEOEFFNENQ() { chooseFile(false); }

void DLGDATEI::BUTDATEINAMEOEFFNENZ() { chooseFile(true); }

void DLGDATEI::chooseFile(bool lTarget) {
    DTAKOORDTRANS* m = mainWindow();
    if (glFileRunning || !m)
        return;
    // The main window's name, which the choice below may change.
    const std::string& current = lTarget ? m->fileSettings()._CDATEINAMEZ : m->fileSettings()._CDATEINAMEQ;
    std::string& userExtension = lTarget ? _CUSERFORMAUS : _CUSERFORMEIN;
    const int entry = entryOfType(selectedType(lTarget), lTarget);
    // The source dialog starts at the type's pattern; the target dialog
    // proposes a new name of the type, or keeps the current name.
    std::string proposed;
    if (!lTarget) {
        proposed = entry ? kTypeEntries[entry - 1].pattern : "";
    } else if (entry) {
        const std::string pattern = kTypeEntries[entry - 1].pattern;
        proposed = _ASPRACHE(kTextNewTargetName) + pattern.substr(1, pattern.find(';') - 1);
    } else {
        proposed = GETFILEALONE(current);
    }
    const std::string folder = current.empty() ? (lTarget ? gcTargetDir : gcSourceDir) : folderOf(current);

    std::vector<std::string> patterns, names;
    for (int i = 0; i < (lTarget ? 8 : 6); ++i) {
        patterns.push_back(kTypeEntries[i].pattern);
        names.push_back(_ASPRACHE(kTypeEntries[i].text));
    }
    patterns.push_back("*." + userExtension);
    names.push_back(_ASPRACHE(kTextUserExtension) + ": " + userExtension);

    OPENSAVEDIALOG dialog(this, folder + proposed, USUAL(!lTarget));
    dialog.CAPTION(gcProductTitle + " -- " + _ASPRACHE(lTarget ? kTextTargetCaption : kTextSourceCaption));
    dialog.SETSTYLE(platform::OFN_HIDEREADONLY);
    if (lTarget) {
        dialog.SETSTYLE(platform::OFN_SHOWHELP, false);
        // An extended target is written on, not replaced: nothing to confirm.
        dialog.SETSTYLE(platform::OFN_OVERWRITEPROMPT, !checked("DATEIERWEITERN"));
    }
    dialog.SETFILTER(patterns, names, entry);
    dialog.INITIALDIRECTORY(folder);
    dialog.SHOW();
    const std::string chosen = dialog.fileNameText();
    dialog.DESTROY();
    if (chosen.empty())
        return;
    if (lTarget)
        m->ACTIVATEDATEIZ(chosen);
    else
        m->ACTIVATEDATEIQ(chosen);
    setText(lTarget ? "DATEINAMEZ" : "DATEINAMEQ", CONVUTF82ANSI(current));
    userExtension = extensionOf(current);
}

// ---------------------------------------------------------------- settings files

std::string DLGDATEI::limitRefusal(const std::string& limit) const {
    std::string t = _ASPRACHE(kTextLimitTooLong);
    const std::size_t hash = t.find('#');
    if (hash != std::string::npos)
        t.replace(hash, 1, text::trimmed(limit));
    return t;
}

void DLGDATEI::reportFile(const std::string& path, int nText) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(kndFehlertext(CONVUTF82ANSI(path), _ASPRACHE(nText)));
}

bool DLGDATEI::saveSettingsFile(const std::string& path, const std::string& cDescription) {
    DLGDATEIWERTE v = controlValues();
    if (KNDSPEICHERN(path, cDescription, v) != KNDSTATUS::ok) {
        reportFile(path, kTextCannotOpen);
        return false;
    }
    _CKOMMENTAR = v.BESCHREIBUNG;
    return true;
}

bool DLGDATEI::loadSettingsFile(const std::string& path) {
    DLGDATEIWERTE v = controlValues();
    std::string refused;
    switch (KNDLADEN(path, v, &refused)) {
    case KNDSTATUS::ok: break;
    case KNDSTATUS::badLimit:
        if (goMsg)
            goMsg->MELDUNGFEHLER(kndFehlertext(CONVUTF82ANSI(path), limitRefusal(refused)));
        return false;
    case KNDSTATUS::wrongHeader: reportFile(path, kTextNoSettingsFile); return false;
    case KNDSTATUS::cannotOpen:
    case KNDSTATUS::cannotWrite: reportFile(path, kTextCannotOpen); return false;
    }
    showValues(v);
    _CKOMMENTAR = v.BESCHREIBUNG;
    ANPASSEN();
    SPEICHERN();
    return true;
}

void DLGDATEI::PROKONFSICHERN(const std::string& cDescription) {
    // The save dialog asks before it replaces an existing file.
    const std::string path = settingsFileToSave(this, "*.knd", gcProductTitle + " -- " + _ASPRACHE(kTextSaveCaption),
                                                {"*.knd", "*.*"},
                                                {_ASPRACHE(kTextFilterKnd), _ASPRACHE(kTextFilterAll)});
    if (!path.empty())
        saveSettingsFile(path, cDescription);
}

std::string DLGDATEI::PROKONFLADEN() {
    const std::string path = settingsFileToLoad(this, "*.knd", gcProductTitle + " -- " + _ASPRACHE(kTextLoadCaption),
                                                {"*.knd", "*.*"},
                                                {_ASPRACHE(kTextFilterKnd), _ASPRACHE(kTextFilterAll)});
    if (!path.empty())
        loadSettingsFile(path);
    return _CKOMMENTAR;
}
