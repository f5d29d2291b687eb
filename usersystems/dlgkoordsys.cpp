/*
 * Builds and drives the dialog for two user-defined coordinate systems: each gets one of sixteen
 * library types and up to eight parameters whose names the library lists per type. Parameter texts
 * live per system and per type in _APARTEXTE1 and _APARTEXTE2, so switching a type radio keeps
 * earlier entries. UEBERNEHMEN fills the current type's row from the main window, ANPASSEN presses
 * the radios and lets adjustSystem show the names and texts, and editLostFocus writes edited texts
 * back into the table. SPEICHERN hands each complete system to the main window and reports partly
 * filled ones; *.knk files hold both types, sixteen parameter texts and the description as twenty
 * lines.
 */
#include "usersystems/dlgkoordsys.h"

#include <cstdio>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "mainwin/koordtrans_parts.h"
#include "shell/layoutparts.h"
#include "shell/startup.h"
#include "usersystems/install.h"

namespace {

// Indexes into the DLGKOORDSYS texts; 2 is the notice for a system with only some parameters
// filled.
constexpr int kTextPartlyFilled = 2;
constexpr int kTextResetQuestion = 3;
constexpr int kTextDefaultDescription = 4;
constexpr int kTextOpenCaption = 5;
constexpr int kTextFilterKnk = 6;
constexpr int kTextFilterAll = 7;
constexpr int kTextCannotOpen = 8;
constexpr int kTextWrongFile = 9;
constexpr int kTextSaveCaption = 10;
// The first line of every *.knk file; kFile pairs it with the 20 lines that writeDefinition
// produces and loadDefinition indexes.
constexpr const char* kKindLine = "PLANOVEX KNK";
const deffile::Kind kFile{kKindLine, 20, "*.knk", kTextOpenCaption, kTextSaveCaption,
                          kTextFilterKnk, kTextFilterAll, kTextCannotOpen, kTextWrongFile};

// Gives two-digit numbers for radio names and type lines: 7 becomes "07", so RADIO107 is the
// seventh type radio of system 1.
std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// The type of a type line: a whole number from 1 to 16, else 0.
uint16_t typeOfLine(const std::string& line) {
    const double v = numberOfText(line);
    // Examples: "16" gives 16, while "0", "17" and "3.5" give 0, which loadDefinition treats as a
    // refused file.
    if (v < 1 || v > DLGKOORDSYS::kTypeCount || v != static_cast<int>(v))
        return 0;
    return static_cast<uint16_t>(v);
}

}  // namespace

// ---------------------------------------------------------------- layout

const platform::DialogTemplate& DLGKOORDSYS_VO::dialogTemplate() {
    using namespace layoutparts;
    static const platform::DialogTemplate tpl = [] {
        platform::DialogTemplate t = dialogFrame("DLGKOORDSYS_VO", 434, 308);
        auto& c = t.controls;
        // Each half takes ids id0 to id0+35: two heading controls, sixteen radios, two more for
        // the parameter group, then eight pairs of an edit and its label.
        auto half = [&](int id0, int x, int n) {
            const std::string sys = std::to_string(n);
            c.push_back(fixedText(id0, "TEXTGRUPPE" + sys, x + 4, 2, 200, 9,
                                  "Typ des " + sys + ". benutzerdefinierten Koordinatensystems"));
            c.push_back(groupBox(id0 + 1, "GRUPPE" + sys, x, 6, 213, 170));
            for (int i = 0; i < 16; ++i)
                c.push_back(radio(id0 + 2 + i, "RADIO" + sys + twoDigits(i + 1), x + 6, 14 + 10 * i, 205, 10,
                                  "Koordinatensystem", i == 0));
            const std::string par = std::to_string(n + 2);
            // The parameter group of system n is named after n + 2: TEXTGRUPPE3/GRUPPE3 for system
            // 1 and TEXTGRUPPE4/GRUPPE4 for system 2.
            c.push_back(fixedText(id0 + 18, "TEXTGRUPPE" + par, x + 4, 178, 200, 9,
                                  "Parameter des " + sys + ". benutzerdef. Koordinatensystems"));
            c.push_back(groupBox(id0 + 19, "GRUPPE" + par, x, 182, 213, 106, n == 2));
            for (int i = 0; i < 8; ++i) {
                c.push_back(edit(id0 + 20 + 2 * i, "PAR" + sys + std::to_string(i + 1), x + 6, 190 + 12 * i, 72, 11,
                                 true));
                c.push_back(fixedText(id0 + 21 + 2 * i, std::string(n == 1 ? "TEXTQ" : "TEXTZ") + std::to_string(i + 1),
                                      x + 82, 191 + 12 * i, 128, 9, "Parameterbezeichnung"));
            }
        };
        // 100 + 36 = 136 and 136 + 36 = 172, so the two halves and the buttons take consecutive id
        // ranges.
        half(100, 2, 1);
        half(136, 219, 2);
        c.push_back(button(172, "BUTUSERELLIPSOID", 2, 292, 80, 13, "Benutzer-Ellipsoid"));
        c.push_back(button(173, "BUTSTANDARD", 86, 292, 80, 13, "Grundeinstellung"));
        c.push_back(button(174, "BUTKONFIGURATION", 170, 292, 104, 13, "Einstellung sichern / laden"));
        c.push_back(button(175, "BUTHILFE", 278, 292, 60, 13, "Hilfe"));
        c.push_back(button(176, "BUTBEENDEN", 342, 292, 90, 13, "Fenster schlie\xDF" "en"));
        return t;
    }();
    return tpl;
}

const ToolDialogRow& DLGKOORDSYS_VO::frameRow() {
    static const ToolDialogRow row{"KOORDSYS", "pvx_UserCoord", "MENUE1_3_7", "KoordSysFenster", "a_userkoordsystem",
                                   false, 200, 1, true};
    return row;
}

DLGKOORDSYS_VO::DLGKOORDSYS_VO(WINDOW* oOwner) : TOOLDIALOG(oOwner, dialogTemplate(), frameRow()) {
    // Both kinds of heading and their group boxes get the heading colour; a name that the template
    // lacks is skipped.
    for (const char* name : {"TEXTGRUPPE1", "TEXTGRUPPE2", "TEXTGRUPPE3", "TEXTGRUPPE4", "GRUPPE1", "GRUPPE2",
                             "GRUPPE3", "GRUPPE4"})
        if (CONTROL* c = controlByName(name))
            setControlTextColour(c, layoutparts::headingColour1());
}

// ---------------------------------------------------------------- logic

const std::array<DLGKOORDSYS::WORD, DLGKOORDSYS::kTypeCount>& DLGKOORDSYS::typeNumbers(int nSystem) {
    // The library knows the types 1 to 16 only: the eleventh radio of system
    // 2 offers type 9 as that of system 1 does.
    static const std::array<WORD, kTypeCount> types{1, 2, 15, 3, 4, 10, 5, 6, 7, 8, 9, 13, 14, 12, 16, 11};
    (void)nSystem;
    // Both systems get the same table; nSystem only keeps the call form.
    return types;
}

DLGKOORDSYS::DLGKOORDSYS(WINDOW* oOwner) : DLGKOORDSYS_VO(oOwner) {
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i + 1);
        _APARFELDER1[i] = control<SINGLELINEEDIT>("PAR1" + n);
        _APARFELDER2[i] = control<SINGLELINEEDIT>("PAR2" + n);
        _APARNAMEN1[i] = control<FIXEDTEXT>("TEXTQ" + n);
        _APARNAMEN2[i] = control<FIXEDTEXT>("TEXTZ" + n);
    }
    // Input order for the base dialog: system 1's eight edits, then system 2's.
    _AEINGABEFELDER.assign(_APARFELDER1.begin(), _APARFELDER1.end());
    _AEINGABEFELDER.insert(_AEINGABEFELDER.end(), _APARFELDER2.begin(), _APARFELDER2.end());
    _NTYPANZAHL = kTypeCount;
    // Row i of either system pairs its radio with typeNumbers()[i]; BUTTONCLICK and adjustSystem
    // work through these pairs, never through the raw radio order.
    for (int i = 0; i < kTypeCount; ++i) {
        _ATYPRADIOS1.emplace_back(control<RADIOBUTTON>("RADIO1" + twoDigits(i + 1)), typeNumbers(1)[i]);
        _ATYPRADIOS2.emplace_back(control<RADIOBUTTON>("RADIO2" + twoDigits(i + 1)), typeNumbers(2)[i]);
    }
    bindCommand("BUTSTANDARD", [this] { BUTSTANDARD(); });
    bindCommand("BUTUSERELLIPSOID", [this] { BUTUSERELLIPSOID(); });
    openFrame();
    // The frame is open by now; UEBERNEHMEN leaves _LGESPEICHERT true.
    UEBERNEHMEN();
    if (_APARFELDER1[0])
        _APARFELDER1[0]->SETFOCUS();
}

// An out-of-range type or row gets a static empty string, so the returned reference stays valid;
// types and rows count from 1.
const std::string& DLGKOORDSYS::parameterText(int nSystem, WORD nType, int i) const {
    static const std::string none;
    if (nType < 1 || nType > kTypeCount || i < 1 || i > 8)
        return none;
    return (nSystem == 1 ? _APARTEXTE1 : _APARTEXTE2)[nType - 1][i - 1];
}

void DLGKOORDSYS::UEBERNEHMEN() {
    UserSystemsOffer* m = userSystemsOffer();
    if (!m)
        return;
    // Read after the defaults below: they change the definitions.
    const BENUTZERSYSTEME& d = m->userSystems();
    // Stored types above 16 are clamped to 16, which keeps the table index in range.
    _NTYP1 = std::min<WORD>(d._NKOORD1, kTypeCount);
    _NTYP2 = std::min<WORD>(d._NKOORD2, kTypeCount);
    // A system without a type gets the main window's defaults and type 2. d is a reference, so the
    // parameters read below already see those defaults.
    if (_NTYP1 == 0) {
        m->STANDARDKOORDSYS(1);
        _NTYP1 = 2;
    }
    if (_NTYP2 == 0) {
        m->STANDARDKOORDSYS(2);
        _NTYP2 = 2;
    }
    const double p1[8] = {d._NPAR11, d._NPAR12, d._NPAR13, d._NPAR14,
                          d._NPAR15, d._NPAR16, d._NPAR17, d._NPAR18};
    const double p2[8] = {d._NPAR21, d._NPAR22, d._NPAR23, d._NPAR24,
                          d._NPAR25, d._NPAR26, d._NPAR27, d._NPAR28};
    for (int i = 0; i < 8; ++i) {
        // Only the current type's row is overwritten; the texts of other types stay in the table
        // from earlier edits or loads.
        _APARTEXTE1[_NTYP1 - 1][i] = NORMNUM(p1[i], 12, true);
        _APARTEXTE2[_NTYP2 - 1][i] = NORMNUM(p2[i], 12, true);
    }
    // An empty stored comment shows the default description, text 4.
    _CKOMMENTAR = d._CKKOM.empty() ? _ASPRACHE(kTextDefaultDescription) : d._CKKOM;
    ANPASSEN();
    _LGESPEICHERT = true;
}

void DLGKOORDSYS::adjustSystem(int nSystem) {
    const WORD type = nSystem == 1 ? _NTYP1 : _NTYP2;
    auto& radios = nSystem == 1 ? _ATYPRADIOS1 : _ATYPRADIOS2;
    // Each radio's state follows the stored type; with type 0 all radios end up unpressed and
    // nothing else changes.
    for (auto& [radio, number] : radios)
        if (radio)
            radio->PRESSED(number == type);
    if (type == 0)
        return;
    const char* names = nullptr;
    // When the library gives no names for the type, the edits and labels keep their previous
    // contents.
    if (!getusercoordpar(type, &names) || !names)
        return;
    // The names, one a line, up to the first empty line; the dialog has
    // eight rows and takes no more.
    std::vector<std::string> list;
    const std::string text = names;
    std::size_t pos = 0;
    while (pos < text.size() && list.size() < 8) {
        // Example: "East\r\nNorth\r\n\r\nX" gives two names; a last line without a line break is
        // also taken.
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        if (line.empty())
            break;
        list.push_back(line);
        pos = end + 2;
    }
    const int n = static_cast<int>(list.size());
    // The count is kept per type and shared by both systems; SPEICHERN uses it to know how many
    // rows must be filled.
    _APARANZAHL[type - 1] = n;
    auto& edits = nSystem == 1 ? _APARFELDER1 : _APARFELDER2;
    auto& labels = nSystem == 1 ? _APARNAMEN1 : _APARNAMEN2;
    const auto& texts = (nSystem == 1 ? _APARTEXTE1 : _APARTEXTE2)[type - 1];
    // Rows past the listed names are blanked and disabled, so no text can be typed beyond the
    // type's parameters.
    for (int i = 0; i < 8; ++i) {
        if (i < n) {
            edits[i]->TEXTVALUE(texts[i]);
            edits[i]->ENABLE();
            labels[i]->CAPTION(list[i]);
        } else {
            edits[i]->TEXTVALUE("");
            edits[i]->DISABLE();
            labels[i]->CAPTION("");
        }
    }
}

void DLGKOORDSYS::ANPASSEN() {
    adjustSystem(1);
    adjustSystem(2);
}

void DLGKOORDSYS::BUTTONCLICK(CONTROLEVENT& event) {
    DLGKOORDSYS_VO::BUTTONCLICK(event);
    // After the base handler, the pressed radio of each group sets its type, and the first pressed
    // pair wins.
    for (auto& [radio, number] : _ATYPRADIOS1)
        if (radio && radio->PRESSED()) {
            _NTYP1 = number;
            break;
        }
    for (auto& [radio, number] : _ATYPRADIOS2)
        if (radio && radio->PRESSED()) {
            _NTYP2 = number;
            break;
        }
    // The type radios' names contain "RADIO", so only type clicks redisplay and mark the dialog
    // unsaved.
    if (event.NAMESYM.find("RADIO") != std::string::npos) {
        ANPASSEN();
        _LGESPEICHERT = false;
    }
}

void DLGKOORDSYS::editGainedFocus(SINGLELINEEDIT* edit) {
    if (ISVISIBLE())
        remembered_ = edit->TEXTVALUE();
}

void DLGKOORDSYS::editLostFocus(SINGLELINEEDIT* edit) {
    if (!ISVISIBLE())
        return;
    int nSystem = 0, row = -1;
    // Finds the system and row of the edit; any other edit is ignored.
    for (int i = 0; i < 8; ++i) {
        if (_APARFELDER1[i] == edit) {
            nSystem = 1;
            row = i;
        } else if (_APARFELDER2[i] == edit) {
            nSystem = 2;
            row = i;
        }
    }
    if (nSystem == 0)
        return;
    std::string text = edit->TEXTVALUE();
    // Leaving an edit that was empty and still is changes nothing.
    if (text.empty() && remembered_.empty())
        return;
    // A non-empty text is normalised to 12 digits; an emptied edit stays empty, and that empty
    // text is then stored.
    if (!text.empty()) {
        text = NORMNUM(USUAL(text), USUAL(12.0), USUAL(true));
        edit->TEXTVALUE(text);
    }
    const WORD type = nSystem == 1 ? _NTYP1 : _NTYP2;
    if (type == 0 || type > kTypeCount)
        return;
    // An unchanged text touches neither the table nor the saved flag.
    if (text == remembered_)
        return;
    (nSystem == 1 ? _APARTEXTE1 : _APARTEXTE2)[type - 1][row] = text;
    _LGESPEICHERT = false;
}

void DLGKOORDSYS::SPEICHERN() {
    UserSystemsOffer* m = userSystemsOffer();
    if (!m)
        return;
    BENUTZERSYSTEME d = m->userSystems();
    bool partly = false;
    int code = 0;
    for (int nSystem = 1; nSystem <= 2; ++nSystem) {
        const WORD type = nSystem == 1 ? _NTYP1 : _NTYP2;
        // A type whose parameters the library never listed is left alone.
        if (type < 1 || type > kTypeCount || !_APARANZAHL[type - 1])
            continue;
        const auto& texts = (nSystem == 1 ? _APARTEXTE1 : _APARTEXTE2)[type - 1];
        // A system is complete when each row that its type lists holds a non-blank text, and
        // partly filled when some but not all of those rows do.
        bool complete = true, filled = false;
        for (int i = 0; i < *_APARANZAHL[type - 1]; ++i) {
            if (text::isBlank(texts[i]))
                complete = false;
            else
                filled = true;
        }
        WORD& target = nSystem == 1 ? d._NKOORD1 : d._NKOORD2;
        // A complete system hands over its type and all eight parameters, unlisted rows included,
        // and sets its bit in code: 1 for system 1, 2 for system 2, 3 for both.
        if (complete) {
            target = type;
            double* p[8] = {&d._NPAR11, &d._NPAR12, &d._NPAR13, &d._NPAR14,
                            &d._NPAR15, &d._NPAR16, &d._NPAR17, &d._NPAR18};
            double* q[8] = {&d._NPAR21, &d._NPAR22, &d._NPAR23, &d._NPAR24,
                            &d._NPAR25, &d._NPAR26, &d._NPAR27, &d._NPAR28};
            for (int i = 0; i < 8; ++i) *(nSystem == 1 ? p : q)[i] = numberOfText(texts[i]);
            code |= nSystem;
        } else {
            target = 0;
            if (filled)
                partly = true;
        }
    }
    // An incomplete system is taken as none; the comment goes with a
    // system that is handed over.
    if (code > 0)
        d._CKKOM = _CKOMMENTAR;
    // This is called even when code is 0, so the zero types reach the main window too.
    m->takeUserCoordSystems(d, static_cast<WORD>(code));
    if (code > 0)
        _LGESPEICHERT = true;
    // Example: a type with three listed parameters filled as "1", blank, "2" is partly filled, so
    // the notice shows and the dialog stays unsaved even when the other system was taken.
    if (partly) {
        if (goMsg)
            goMsg->MELDUNGFEHLER(_ASPRACHE(kTextPartlyFilled));
        _LGESPEICHERT = false;
    }
}

void DLGKOORDSYS::BUTSTANDARD() {
    if (!askYesNo(this, _ASPRACHE(kTextResetQuestion)))
        return;
    if (UserSystemsOffer* m = userSystemsOffer())
        m->STANDARDKOORDSYS(3);
    UEBERNEHMEN();
}

void DLGKOORDSYS::BUTUSERELLIPSOID() {
    openUserEllipsoidDialog();
}

void DLGKOORDSYS::SPRACHE() {
    TOOLDIALOG::SPRACHE();
    for (auto* radios : {&_ATYPRADIOS1, &_ATYPRADIOS2})
        for (auto& [radio, number] : *radios) {
            if (!radio)
                continue;
            const char* name = nullptr;
            std::string caption;
            if (getusercoordtyp(number, &name) && name)
                caption = name;
            // Uses the name from getusercoordtyp, else the bare type number as text.
            if (caption.empty())
                caption = std::to_string(number);
            HYPERLABEL label = radio->GETHYPERLABEL();
            label.CAPTION = caption;
            label.DESCRIPTION = caption;
            radio->SETHYPERLABEL(label);
        }
    // ANPASSEN afterwards reloads the parameter names from getusercoordpar.
    ANPASSEN();
}

// ---------------------------------------------------------------- *.knk files

bool DLGKOORDSYS::writeDefinition(const std::string& path, const std::string& cDescription) {
    // Type lines are written as two digits, e.g. "02", followed by system 1's eight texts, system
    // 2's eight and the description: 20 lines in all. Rows beyond a type's names are written as
    // they stand in the table.
    std::vector<std::string> lines{kKindLine, twoDigits(_NTYP1), twoDigits(_NTYP2)};
    for (int nSystem = 1; nSystem <= 2; ++nSystem)
        for (int i = 1; i <= 8; ++i) lines.push_back(parameterText(nSystem, type(nSystem), i));
    lines.push_back(cDescription);
    return writeDefinitionLines(kFile, path, lines, cDescription);
}

bool DLGKOORDSYS::loadDefinition(const std::string& path) {
    std::vector<std::string> lines;
    if (!readDefinitionLines(kFile, path, lines))
        return false;
    // The types index the per-type tables: a file whose types are not 1 to
    // 16 is no file of this kind.
    const WORD t1 = typeOfLine(lines[1]), t2 = typeOfLine(lines[2]);
    if (t1 == 0 || t2 == 0) {
        reportDefinitionFile(path, kTextWrongFile);
        return false;
    }
    _NTYP1 = t1;
    _NTYP2 = t2;
    // lines[3] to lines[10] fill system 1's rows and lines[11] to lines[18] system 2's, in both
    // the table and the edits; ANPASSEN then redisplays from the table and blanks the rows that
    // the type does not list.
    for (int i = 0; i < 8; ++i) {
        _APARTEXTE1[t1 - 1][i] = lines[3 + i];
        _APARTEXTE2[t2 - 1][i] = lines[11 + i];
        _APARFELDER1[i]->TEXTVALUE(lines[3 + i]);
        _APARFELDER2[i]->TEXTVALUE(lines[11 + i]);
    }
    // lines[19] is the description.
    _CKOMMENTAR = lines[19];
    ANPASSEN();
    // SPEICHERN runs at once, so loading a file with partly filled parameters shows notice 2.
    SPEICHERN();
    return true;
}

void DLGKOORDSYS::PROKONFSICHERN(const std::string& cDescription) {
    // An empty name from the file dialog writes nothing.
    const std::string file = askDefinitionFile(kFile, true);
    if (!file.empty())
        writeDefinition(file, cDescription);
}

std::string DLGKOORDSYS::PROKONFLADEN() {
    const std::string file = askDefinitionFile(kFile, false);
    if (!file.empty())
        loadDefinition(file);
    // Returns the description, which is unchanged when no file was loaded or the file was refused.
    return _CKOMMENTAR;
}
