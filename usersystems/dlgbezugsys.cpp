/*
 * Edits the seven-value shifts of one or two datum changes, together with the method and the
 * number of changes. The dialog's layout is built once as a static template, and the constructor
 * then fills the fourteen edits from the user-systems offer. UEBERNEHMEN reads values into the
 * dialog and SPEICHERN writes them back. ANPASSEN keeps the radios and the enabled edits in line
 * with _WMETHODE (1 to 4) and _WUEBERGANG (1 or 2). _LGESPEICHERT turns false on any radio click
 * or changed edit and true after loading or saving. *.knt files carry the same values as text
 * lines.
 */
#include "usersystems/dlgbezugsys.h"

#include <algorithm>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "mainwin/koordtrans_parts.h"
#include "shell/layoutparts.h"
#include "shell/startup.h"
#include "usersystems/install.h"

namespace {

// These are indices into the dialog's language texts, read through _ASPRACHE.
constexpr int kTextRotations = 2;
constexpr int kTextRotationsIso = 3;
constexpr int kTextResetQuestion = 4;
constexpr int kTextDefaultDescription = 5;
constexpr int kTextOpenCaption = 6;
constexpr int kTextFilterKnt = 7;
constexpr int kTextFilterAll = 8;
constexpr int kTextCannotOpen = 9;
constexpr int kTextWrongFile = 10;
constexpr int kTextSaveCaption = 11;
// writeDefinition puts this text first in every *.knt file.
constexpr const char* kKindLine = "PLANOVEX KNT";
// The 18 matches the lines writeDefinition builds: the kind, the method, the count, fourteen
// values and the description. loadDefinition reads up to lines[17].
const deffile::Kind kFile{kKindLine, 18, "*.knt", kTextOpenCaption, kTextSaveCaption,
                          kTextFilterKnt, kTextFilterAll, kTextCannotOpen, kTextWrongFile};

// The first shift takes indices 0 to 6 and the second 7 to 13, in the same order.
// isRotationOrScale and the i / 7 + i pairing rely on this.
const char* const kEditNames[14] = {"VX1", "VY1", "VZ1", "DRX1", "DRY1", "DRZ1", "MAS1",
                                    "VX2", "VY2", "VZ2", "DRX2", "DRY2", "DRZ2", "MAS2"};
// The position plus one is the method number stored in _WMETHODE.
const char* const kMethodRadios[4] = {"HELMERTFRAME", "HELMERTVECTOR", "HELMERTISO19111", "MOLODENSKY"};

// Rotation and scale edits of a shift: positions 3 to 6 of its seven.
bool isRotationOrScale(int index) {
    // VX2 (index 7) gives 7 % 7 = 0, so false; DRX1 (3) and MAS2 (13, giving 6) give true.
    return index % 7 >= 3;
}

}  // namespace

// ---------------------------------------------------------------- layout

const platform::DialogTemplate& DLGBEZUGSYS_VO::dialogTemplate() {
    using namespace layoutparts;
    // The lambda runs on the first call only, and every dialog shares the result.
    static const platform::DialogTemplate tpl = [] {
        platform::DialogTemplate t = dialogFrame("DLGBEZUGSYS_VO", 420, 182);
        auto& c = t.controls;
        c.push_back(fixedText(100, "TEXTGRUPPE6", 6, 2, 138, 9, "Transformationsmethode"));
        c.push_back(groupBox(101, "GRUPPE6", 2, 6, 146, 92));
        c.push_back(radio(102, "HELMERTFRAME", 8, 14, 138, 10, "Helmert 7-Parameter (Standard)", true));
        c.push_back(fixedText(103, "TEXT12", 20, 24, 126, 9, "Coordinate Frame Rotation"));
        c.push_back(radio(104, "HELMERTVECTOR", 8, 34, 138, 10, "Helmert 7-Parameter (Bursa-Wolf)", false));
        c.push_back(fixedText(105, "TEXT13", 20, 44, 126, 9, "Position Vector Transformation"));
        c.push_back(radio(106, "HELMERTISO19111", 8, 54, 138, 10, "Helmert 7-Parameter (ISO 19111)", false));
        c.push_back(fixedText(107, "TEXT24", 20, 64, 126, 9, "Europ\xE4ischer Standard ISO 19111"));
        c.push_back(radio(108, "MOLODENSKY", 8, 76, 138, 10, "Molodensky 3-Parameter", false));
        c.push_back(fixedText(109, "TEXTGRUPPE10", 6, 100, 138, 9, "Bezugssystemwechsel"));
        c.push_back(groupBox(110, "GRUPPE10", 2, 104, 146, 58));
        c.push_back(radio(111, "UEBERGANG1", 8, 112, 138, 10, "Ein Bezugssystemwechsel", true));
        c.push_back(fixedText(112, "TEXT22", 20, 122, 126, 9, "Quelle --> Ziel"));
        c.push_back(radio(113, "UEBERGANG2", 8, 134, 138, 10, "Zwei Bezugssystemwechsel", false));
        c.push_back(fixedText(114, "TEXT23", 20, 144, 126, 9, "Quelle --> Gemeinsam --> Ziel"));
        // One call builds one shift's column: a heading and a box, three headed sub-boxes, and
        // seven edit/label pairs, which makes 22 ids. The first block therefore uses 115 to 136,
        // the second 137 to 158, and the buttons start at 159.
        auto block = [&](int id, int x, int n) {
            const bool first = n == 1;
            const std::string s = std::to_string(n);
            // The labels become TEXT5 to TEXT11 for the first shift and TEXT15 to TEXT21 for the
            // second.
            const int labelBase = first ? 5 : 15;
            // The group suffixes are 1, 3, 4, 5 for the first shift and 2, 7, 8, 9 for the second.
            // The constructor's colours and setRotationHeadings depend on these names.
            const char* heads[4] = {first ? "1" : "2", first ? "3" : "7", first ? "4" : "8", first ? "5" : "9"};
            c.push_back(fixedText(id, std::string("TEXTGRUPPE") + heads[0], x + 4, 2, 120, 9,
                                  first ? "Erster Bezugssystemwechsel" : "Zweiter Bezugssystemwechsel"));
            c.push_back(groupBox(id + 1, std::string("GRUPPE") + heads[0], x, 6, 130, 156));
            const char* groupTitles[3] = {"Drei Verschiebungen [m]", "Drei Drehungen [sec]",
                                          ("Ma\xDF" "stabskorrektur [ppm]")};
            const char* names[7] = {"VX", "VY", "VZ", "DRX", "DRY", "DRZ", "MAS"};
            const char* labels[7] = {"X-Vektor", "Y-Vektor", "Z-Vektor", "X-Winkel", "Y-Winkel", "Z-Winkel",
                                     "Korrektur"};
            int next = id + 2, k = 0;
            const int groupY[3] = {12, 64, 116};
            // The box height is rows * 12 + 10: 46 for the three-row groups and 22 for the scale
            // group.
            const int groupRows[3] = {3, 3, 1};
            for (int g = 0; g < 3; ++g) {
                c.push_back(fixedText(next++, std::string("TEXTGRUPPE") + heads[g + 1], x + 8, groupY[g], 116, 9,
                                      groupTitles[g]));
                c.push_back(groupBox(next++, std::string("GRUPPE") + heads[g + 1], x + 4, groupY[g] + 4, 122,
                                     groupRows[g] * 12 + 10));
                for (int r = 0; r < groupRows[g]; ++r, ++k) {
                    const int y = groupY[g] + 12 + 12 * r;
                    c.push_back(edit(next++, names[k] + s, x + 10, y, 60, 11, true));
                    c.push_back(fixedText(next++, "TEXT" + std::to_string(labelBase + k), x + 74, y + 1, 48, 9,
                                          labels[k]));
                }
            }
        };
        block(115, 152, 1);
        block(137, 288, 2);
        c.push_back(button(159, "BUTUSERELLIPSOID", 2, 166, 76, 13, "Benutzer-Ellipsoid"));
        c.push_back(button(160, "BUTSTANDARD", 82, 166, 76, 13, "Grundeinstellung"));
        c.push_back(button(161, "BUTKONFIGURATION", 162, 166, 100, 13, "Einstellung sichern / laden"));
        c.push_back(button(162, "BUTHILFE", 266, 166, 68, 13, "Hilfe"));
        c.push_back(button(163, "BUTBEENDEN", 338, 166, 80, 13, "Fenster schlie\xDF" "en"));
        return t;
    }();
    return tpl;
}

const ToolDialogRow& DLGBEZUGSYS_VO::frameRow() {
    static const ToolDialogRow row{"BEZSYS", "pvx_UserRef", "MENUE1_3_1", "BezSysFenster", "a_userbezugssystem",
                                   false, 200, 1, true};
    return row;
}

// Outer headings take the first colour and the inner value groups the fourth; names not found are
// skipped.
DLGBEZUGSYS_VO::DLGBEZUGSYS_VO(WINDOW* oOwner) : TOOLDIALOG(oOwner, dialogTemplate(), frameRow()) {
    for (const char* name : {"TEXTGRUPPE6", "GRUPPE6", "TEXTGRUPPE10", "GRUPPE10", "TEXTGRUPPE1", "GRUPPE1",
                             "TEXTGRUPPE2", "GRUPPE2"})
        if (CONTROL* c = controlByName(name))
            setControlTextColour(c, layoutparts::headingColour1());
    for (const char* name : {"TEXTGRUPPE3", "GRUPPE3", "TEXTGRUPPE4", "GRUPPE4", "TEXTGRUPPE5", "GRUPPE5",
                             "TEXTGRUPPE7", "GRUPPE7", "TEXTGRUPPE8", "GRUPPE8", "TEXTGRUPPE9", "GRUPPE9"})
        if (CONTROL* c = controlByName(name))
            setControlTextColour(c, layoutparts::headingColour4());
}

// ---------------------------------------------------------------- logic

DLGBEZUGSYS::DLGBEZUGSYS(WINDOW* oOwner) : DLGBEZUGSYS_VO(oOwner) {
    // The edits must be bound before UEBERNEHMEN, which writes into them.
    for (int i = 0; i < 14; ++i) edits_[i] = control<SINGLELINEEDIT>(kEditNames[i]);
    _AEINGABEFELDER.assign(edits_.begin(), edits_.end());
    bindCommand("BUTSTANDARD", [this] { BUTSTANDARD(); });
    bindCommand("BUTUSERELLIPSOID", [this] { BUTUSERELLIPSOID(); });
    openFrame();
    UEBERNEHMEN();
    if (edits_[0])
        edits_[0]->SETFOCUS();
}

// Without an offer, the dialog keeps what it shows. The check on _WMETHODE uses the stored value
// before ANPASSEN clamps it.
void DLGBEZUGSYS::UEBERNEHMEN() {
    UserSystemsOffer* m = userSystemsOffer();
    if (!m)
        return;
    const BENUTZERSYSTEME& d = m->userSystems();
    _WMETHODE = d._WDATYP;
    _WUEBERGANG = d._WUETYP;
    const double first[7] = {d._NVX1, d._NVY1, d._NVZ1, d._NDRX1, d._NDRY1, d._NDRZ1, d._NMAS1};
    const double second[7] = {d._NVX2, d._NVY2, d._NVZ2, d._NDRX2, d._NDRY2, d._NDRZ2, d._NMAS2};
    for (int i = 0; i < 7; ++i) {
        const bool zeroed = _WMETHODE == 4 && isRotationOrScale(i);
        edits_[i]->TEXTVALUE(zeroed ? "0.0" : NORMNUM(first[i], 12, true));
        // With one change only, the second column shows "0.0" whatever the stored values are.
        if (_WUEBERGANG == 2)
            edits_[7 + i]->TEXTVALUE(zeroed ? "0.0" : NORMNUM(second[i], 12, true));
        else
            edits_[7 + i]->TEXTVALUE("0.0");
    }
    // An empty stored description is replaced by the default text.
    _CKOMMENTAR = d._CBKOM.empty() ? _ASPRACHE(kTextDefaultDescription) : d._CBKOM;
    ANPASSEN();
    // A freshly loaded state counts as saved, even though ANPASSEN may have clamped the method or
    // count.
    _LGESPEICHERT = true;
}

void DLGBEZUGSYS::setRotationHeadings(bool iso) {
    for (const char* name : {"TEXTGRUPPE4", "TEXTGRUPPE8"})
        if (CONTROL* c = controlByName(name))
            c->CAPTION(_ASPRACHE(iso ? kTextRotationsIso : kTextRotations));
}

// A method outside 1 to 4 or a count outside 1 and 2 falls back to 1. The first column is always
// enabled, the second only with two changes. Molodensky turns off rotation and scale in both: with
// method 4 and two changes, only indices 0 to 2 and 7 to 9 stay enabled.
void DLGBEZUGSYS::ANPASSEN() {
    if (_WMETHODE < 1 || _WMETHODE > 4)
        _WMETHODE = 1;
    if (_WUEBERGANG < 1 || _WUEBERGANG > 2)
        _WUEBERGANG = 1;
    const bool two = _WUEBERGANG == 2;
    if (auto* r = control<RADIOBUTTON>("UEBERGANG1"))
        r->PRESSED(!two);
    if (auto* r = control<RADIOBUTTON>("UEBERGANG2"))
        r->PRESSED(two);
    for (int m = 0; m < 4; ++m)
        if (auto* r = control<RADIOBUTTON>(kMethodRadios[m]))
            r->PRESSED(m + 1 == _WMETHODE);
    for (int i = 0; i < 14; ++i) {
        bool on = i < 7 || two;
        if (isRotationOrScale(i) && _WMETHODE == 4)
            on = false;
        if (on)
            edits_[i]->ENABLE();
        else
            edits_[i]->DISABLE();
    }
    // Only ISO 19111 gets its own rotation heading.
    setRotationHeadings(_WMETHODE == 3);
}

void DLGBEZUGSYS::BUTTONCLICK(CONTROLEVENT& event) {
    // The base handles the buttons first; only the six radios go on to change state here.
    DLGBEZUGSYS_VO::BUTTONCLICK(event);
    static const char* const radios[6] = {"HELMERTFRAME", "HELMERTVECTOR", "HELMERTISO19111",
                                          "MOLODENSKY",   "UEBERGANG1",    "UEBERGANG2"};
    if (std::find(std::begin(radios), std::end(radios), event.NAMESYM) == std::end(radios))
        return;
    // If no method radio is pressed, _WMETHODE keeps its value, and the same holds for the count.
    for (int m = 0; m < 4; ++m)
        if (auto* r = control<RADIOBUTTON>(kMethodRadios[m]); r && r->PRESSED()) {
            _WMETHODE = static_cast<WORD>(m + 1);
            break;
        }
    auto* one = control<RADIOBUTTON>("UEBERGANG1");
    auto* two = control<RADIOBUTTON>("UEBERGANG2");
    if (one && one->PRESSED())
        _WUEBERGANG = 1;
    else if (two && two->PRESSED())
        _WUEBERGANG = 2;
    ANPASSEN();
    // The state counts as unsaved after any radio click, even one that changes nothing.
    _LGESPEICHERT = false;
}

void DLGBEZUGSYS::editGainedFocus(SINGLELINEEDIT* edit) {
    // The text is remembered only while the dialog is shown, so that filling it during creation is
    // ignored.
    if (ISVISIBLE())
        remembered_ = edit->TEXTVALUE();
}

void DLGBEZUGSYS::editLostFocus(SINGLELINEEDIT* edit) {
    if (!ISVISIBLE())
        return;
    if (std::find(edits_.begin(), edits_.end(), edit) == edits_.end())
        return;
    // The text is normalised first, so an entry that normalises back to the remembered text leaves
    // the saved flag alone.
    edit->TEXTVALUE(NORMNUM(USUAL(edit->TEXTVALUE()), USUAL(12.0), USUAL(true)));
    if (edit->TEXTVALUE() != remembered_)
        _LGESPEICHERT = false;
}

void DLGBEZUGSYS::SPEICHERN() {
    UserSystemsOffer* m = userSystemsOffer();
    if (!m)
        return;
    // The copy starts from the offer's data, so fields the dialog does not edit keep their values.
    BENUTZERSYSTEME d = m->userSystems();
    // The dialog's copy is adjusted first, so that no method or count out
    // of range reaches the main window.
    if (_WMETHODE < 1 || _WMETHODE > 4)
        _WMETHODE = 1;
    if (_WUEBERGANG < 1 || _WUEBERGANG > 2)
        _WUEBERGANG = 1;
    d._WDATYP = _WMETHODE;
    d._WUETYP = _WUEBERGANG;
    double* first[7] = {&d._NVX1, &d._NVY1, &d._NVZ1, &d._NDRX1, &d._NDRY1, &d._NDRZ1, &d._NMAS1};
    double* second[7] = {&d._NVX2, &d._NVY2, &d._NVZ2, &d._NDRX2, &d._NDRY2, &d._NDRZ2, &d._NMAS2};
    for (int i = 0; i < 7; ++i) {
        const bool zeroed = _WMETHODE == 4 && isRotationOrScale(i);
        *first[i] = zeroed ? 0.0 : numberOfText(edits_[i]->TEXTVALUE());
        *second[i] = (_WUEBERGANG != 2 || zeroed) ? 0.0 : numberOfText(edits_[7 + i]->TEXTVALUE());
    }
    d._CBKOM = _CKOMMENTAR;
    m->takeUserDatum(d);
    _LGESPEICHERT = true;
}

void DLGBEZUGSYS::BUTSTANDARD() {
    // Declining leaves the offer and the dialog untouched.
    if (!askYesNo(this, _ASPRACHE(kTextResetQuestion)))
        return;
    if (UserSystemsOffer* m = userSystemsOffer())
        m->STANDARDBEZSYS();
    UEBERNEHMEN();
}

void DLGBEZUGSYS::BUTUSERELLIPSOID() {
    openUserEllipsoidDialog();
}

void DLGBEZUGSYS::SPRACHE() {
    // After the texts are reloaded, the rotation headings are set again from the ISO radio.
    TOOLDIALOG::SPRACHE();
    auto* iso = control<RADIOBUTTON>("HELMERTISO19111");
    setRotationHeadings(iso && iso->PRESSED());
}

// ---------------------------------------------------------------- *.knt files

bool DLGBEZUGSYS::writeDefinition(const std::string& path, const std::string& cDescription) {
    std::vector<std::string> lines{kKindLine, std::to_string(_WMETHODE), std::to_string(_WUEBERGANG)};
    for (int i = 0; i < 14; ++i)
        lines.push_back(_WMETHODE == 4 && isRotationOrScale(i) ? std::string("0.0") : edits_[i]->TEXTVALUE());
    lines.push_back(cDescription);
    return writeDefinitionLines(kFile, path, lines, cDescription);
}

bool DLGBEZUGSYS::loadDefinition(const std::string& path) {
    std::vector<std::string> lines;
    if (!readDefinitionLines(kFile, path, lines))
        return false;
    // Only the range of a WORD is checked here. A method of 9, for example, passes and is then
    // turned into 1 by ANPASSEN.
    const double method = numberOfText(lines[1]), count = numberOfText(lines[2]);
    if (method < 0 || method > 65535 || count < 0 || count > 65535) {
        // A rejected file leaves the dialog as it was.
        reportDefinitionFile(path, kTextWrongFile);
        return false;
    }
    _WMETHODE = static_cast<WORD>(method);
    _WUEBERGANG = static_cast<WORD>(count);
    for (int i = 0; i < 14; ++i) edits_[i]->TEXTVALUE(lines[3 + i]);
    _CKOMMENTAR = lines[17];
    ANPASSEN();
    // A loaded file goes straight to the offer and the state counts as saved.
    SPEICHERN();
    return true;
}

void DLGBEZUGSYS::PROKONFSICHERN(const std::string& cDescription) {
    // An empty path means the choice was cancelled.
    const std::string file = askDefinitionFile(kFile, true);
    if (!file.empty())
        writeDefinition(file, cDescription);
}

std::string DLGBEZUGSYS::PROKONFLADEN() {
    const std::string file = askDefinitionFile(kFile, false);
    if (!file.empty())
        loadDefinition(file);
    // The description is returned even when nothing was loaded, and then it is the previous one.
    return _CKOMMENTAR;
}
