/*
 * Builds and drives the dialog that picks a source and a target ellipsoid, each from ten rows
 * whose last number is the user ellipsoid 1000, and shows their semi-axes and 1/f. UEBERNEHMEN
 * copies the main window's record into the edits. ANPASSEN then presses the radios and lets
 * adjustSide fill, enable or lock each side, and deriveFlattening gets 1/f through CALCELLPAR.
 * Radio clicks and edit focus changes keep the choice numbers, the four user-axis fields and the
 * edits in step and clear _LGESPEICHERT. SPEICHERN hands the entries back, and *.kne files store
 * the same fields as eight text lines.
 */
#include "usersystems/dlgellipsoid.h"

#include <cstdio>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "geodesy/trevanto.h"
#include "mainwin/koordtrans_parts.h"
#include "shell/layoutparts.h"
#include "shell/startup.h"

// ---------------------------------------------------------------- layout

namespace {

// Indexes into the DLGELLIPSOID_STRING texts listed with the class.
constexpr int kTextOutOfRange = 2;
constexpr int kTextLibraryRow = 3;
constexpr int kTextResetQuestion = 4;
constexpr int kTextDefaultDescription = 5;
constexpr int kTextOpenCaption = 6;
constexpr int kTextFilterKne = 7;
constexpr int kTextFilterAll = 8;
constexpr int kTextCannotOpen = 9;
constexpr int kTextWrongFile = 10;
constexpr int kTextSaveCaption = 11;
// The first line of every *.kne file; kFile pairs it with the line count 8 that writeDefinition
// produces and loadDefinition indexes.
constexpr const char* kKindLine = "PLANOVEX KNE";
const deffile::Kind kFile{kKindLine, 8, "*.kne", kTextOpenCaption, kTextSaveCaption,
                          kTextFilterKne, kTextFilterAll, kTextCannotOpen, kTextWrongFile};

// Radio names run from RADIOBUTTON1 to RADIOBUTTON10 for the source column and from RADIOBUTTON11
// to RADIOBUTTON20 for the target, and the constructor finds the radios again by these names.
std::string radioName(int n) {
    return "RADIOBUTTON" + std::to_string(n);
}

}  // namespace

const platform::DialogTemplate& DLGELLIPSOID_VO::dialogTemplate() {
    using namespace layoutparts;
    static const platform::DialogTemplate tpl = [] {
        platform::DialogTemplate t = dialogFrame("DLGELLIPSOID_VO", 333, 190);
        auto& c = t.controls;
        // One column per side: choice group, then the parameter group. The
        // two 1/f edits trade their places in the id order.
        auto column = [&](int id0, int x, bool source) {
            const std::string choiceTitle = source ? "TEXTGRUPPE3" : "TEXTGRUPPE4";
            const std::string choiceBox = source ? "GRUPPE3" : "GRUPPE4";
            c.push_back(fixedText(id0, choiceTitle, x + 4, 2, 150, 9,
                                  source ? "Auswahl des Quellellipsoids" : "Auswahl des Zielellipsoids"));
            c.push_back(groupBox(id0 + 1, choiceBox, x, 6, 163, 110));
            // Ten radios per side take ids id0+2 to id0+11; only the first of each group starts
            // pressed, until ANPASSEN presses the real choice.
            for (int i = 0; i < 10; ++i)
                c.push_back(radio(id0 + 2 + i, radioName((source ? 1 : 11) + i), x + 6, 14 + 10 * i, 152, 10,
                                  "Ellipsoid", i == 0));
            c.push_back(fixedText(id0 + 12, source ? "TEXTGRUPPE1" : "TEXTGRUPPE2", x + 4, 118, 150, 9,
                                  source ? "Parameter des Quellellipsoids" : "Parameter des Zielellipsoids"));
            c.push_back(groupBox(id0 + 13, source ? "GRUPPE1" : "GRUPPE2", x, 122, 163, 50));
            c.push_back(edit(id0 + 14, source ? "HAGRQ" : "HAGRZ", x + 6, 130, 72, 12, true));
            c.push_back(fixedText(id0 + 15, source ? "TEXT1" : "TEXT3", x + 82, 132, 78, 9, "Gro\xDF" "e Halbachse [m]"));
            c.push_back(edit(id0 + 16, source ? "HAKLQ" : "HAKLZ", x + 6, 143, 72, 12, true));
            c.push_back(fixedText(id0 + 17, source ? "TEXT2" : "TEXT4", x + 82, 145, 78, 9, "Kleine Halbachse [m]"));
            // The other side's 1/f edit (see above), then this side's label.
            const int otherX = source ? 168 : 2;
            // With id0 100 the source pass gives FLATTZ id 118 at the target's x, and with id0 120
            // the target pass gives FLATTQ id 138 at the source's x, so each edit still sits in
            // its own column.
            c.push_back(edit(id0 + 18, source ? "FLATTZ" : "FLATTQ", otherX + 6, 156, 72, 12, true));
            c.push_back(fixedText(id0 + 19, source ? "TEXT5" : "TEXT6", x + 82, 158, 78, 9, "Abplattung [1/f]"));
        };
        // The column ids 100-119 and 120-139 abut, and the buttons follow from 140.
        column(100, 2, true);
        column(120, 168, false);
        c.push_back(button(140, "BUTSTANDARD", 2, 175, 78, 13, "Grundeinstellung"));
        c.push_back(button(141, "BUTKONFIGURATION", 84, 175, 100, 13, "Einstellung sichern / laden"));
        c.push_back(button(142, "BUTHILFE", 188, 175, 50, 13, "Hilfe"));
        c.push_back(button(143, "BUTBEENDEN", 242, 175, 88, 13, "Fenster schlie\xDF" "en"));
        return t;
    }();
    return tpl;
}

const ToolDialogRow& DLGELLIPSOID_VO::frameRow() {
    static const ToolDialogRow row{"ELLIPSOID", "pvx_UserEll", "MENUE1_3_8", "EllipsoidFenster", "a_userellipsoid",
                                   false, 200, 1, true};
    return row;
}

DLGELLIPSOID_VO::DLGELLIPSOID_VO(WINDOW* oOwner) : TOOLDIALOG(oOwner, dialogTemplate(), frameRow()) {
    // Both kinds of heading and their group boxes get the heading colour; a name that the template
    // lacks is skipped.
    for (const char* name : {"TEXTGRUPPE1", "TEXTGRUPPE2", "TEXTGRUPPE3", "TEXTGRUPPE4", "GRUPPE1", "GRUPPE2",
                             "GRUPPE3", "GRUPPE4"})
        if (CONTROL* c = controlByName(name))
            setControlTextColour(c, layoutparts::headingColour1());
}

// ---------------------------------------------------------------- logic

const std::array<DLGELLIPSOID::WORD, 10>& DLGELLIPSOID::ellipsoidNumbers() {
    // Row i of each side stands for this number; the last row, 1000, is the user ellipsoid whose
    // axes are typed in.
    static const std::array<WORD, 10> numbers{10, 4, 1, 2, 3, 66, 6, 13, 36, 1000};
    return numbers;
}

DLGELLIPSOID::DLGELLIPSOID(WINDOW* oOwner) : DLGELLIPSOID_VO(oOwner) {
    source_ = {control<SINGLELINEEDIT>("HAGRQ"), control<SINGLELINEEDIT>("HAKLQ"), control<SINGLELINEEDIT>("FLATTQ"),
               &_NBENHAGRQ, &_NBENHAKLQ};
    target_ = {control<SINGLELINEEDIT>("HAGRZ"), control<SINGLELINEEDIT>("HAKLZ"), control<SINGLELINEEDIT>("FLATTZ"),
               &_NBENHAGRZ, &_NBENHAKLZ};
    // Input order for the base dialog: source a and b, target a and b, then the two 1/f edits.
    _AEINGABEFELDER = {source_.a, source_.b, target_.a, target_.b, source_.f, target_.f};
    _NRADIOANZAHL = 10;
    // Twenty pairs are built: i % 10 gives rows 11 to 20 the same numbers as rows 1 to 10, and
    // _NRADIOANZAHL (10) later splits the source rows from the target rows.
    for (int i = 0; i < 20; ++i)
        _AELLIPSOIDE.emplace_back(control<RADIOBUTTON>(radioName(i + 1)), ellipsoidNumbers()[i % 10]);
    // Zero user axes make adjustSide take the main window's stored axes on the first UEBERNEHMEN.
    _NBENHAGRQ = _NBENHAKLQ = _NBENHAGRZ = _NBENHAKLZ = 0.0;
    bindCommand("BUTSTANDARD", [this] { BUTSTANDARD(); });
    openFrame();
    // The frame is open by now; UEBERNEHMEN leaves _LGESPEICHERT true, so an untouched dialog
    // counts as saved.
    UEBERNEHMEN();
    if (source_.a)
        source_.a->SETFOCUS();
}

// Nothing changes without a main window offer. The a and b texts written here are final only for a
// user-ellipsoid side: for a library choice adjustSide overwrites them with the library's axes.
// ANPASSEN fills every 1/f edit, not this method.
void DLGELLIPSOID::UEBERNEHMEN() {
    UserSystemsOffer* m = userSystemsOffer();
    if (!m)
        return;
    const BENUTZERSYSTEME& d = m->userSystems();
    _NELLWAHLQ = d._NELLQ;
    _NELLWAHLZ = d._NELLZ;
    source_.a->TEXTVALUE(NORMNUM(d._NHAGRQ, 14, true));
    source_.b->TEXTVALUE(NORMNUM(d._NHAKLQ, 14, true));
    target_.a->TEXTVALUE(NORMNUM(d._NHAGRZ, 14, true));
    target_.b->TEXTVALUE(NORMNUM(d._NHAKLZ, 14, true));
    // An empty stored comment shows the default description, text 5, instead.
    _CKOMMENTAR = d._CEKOM.empty() ? _ASPRACHE(kTextDefaultDescription) : d._CEKOM;
    ANPASSEN();
    _LGESPEICHERT = true;
}

// Uses mode 1 of CALCELLPAR: a and b go in and 1/f comes out with ten digits. Axes out of range
// clear the 1/f edit, and CALCELLPAR shows the error notice.
void DLGELLIPSOID::deriveFlattening(const Side& side, double a, double b) {
    double f = 0;
    if (CALCELLPAR(a, b, f, 1))
        side.f->TEXTVALUE(NORMNUM(f, 10, true));
    else
        side.f->TEXTVALUE("");
}

void DLGELLIPSOID::adjustSide(bool source) {
    const Side& side = source ? source_ : target_;
    const WORD choice = source ? _NELLWAHLQ : _NELLWAHLZ;
    const UserSystemsOffer* m = userSystemsOffer();
    // Only the user ellipsoid's edits are enabled for typing. A user axis of zero or less falls
    // back to the main window's stored axis for that side, so a cleared or never-set field still
    // shows a value.
    if (choice == 1000) {
        side.a->ENABLE();
        side.b->ENABLE();
        side.f->ENABLE();
        if (*side.userA <= 0 && m)
            *side.userA = source ? m->userSystems()._NHAGRQ : m->userSystems()._NHAGRZ;
        side.a->TEXTVALUE(NORMNUM(*side.userA, 14, true));
        if (*side.userB <= 0 && m)
            *side.userB = source ? m->userSystems()._NHAKLQ : m->userSystems()._NHAKLZ;
        side.b->TEXTVALUE(NORMNUM(*side.userB, 14, true));
    } else {
        double a = 0, b = 0;
        // Looks up the library axes by ellipsoid number; when the lookup fails, the a and b edits
        // keep whatever text they had.
        const int32_t ok = source ? getellsource(choice, &a, &b) : getelltarget(choice, &a, &b);
        if (ok) {
            side.a->TEXTVALUE(NORMNUM(a, 14, true));
            side.b->TEXTVALUE(NORMNUM(b, 14, true));
        }
        side.a->DISABLE();
        side.b->DISABLE();
        side.f->DISABLE();
    }
    // 1/f is always derived from the displayed texts, whichever branch ran.
    deriveFlattening(side, numberOfText(side.a->TEXTVALUE()), numberOfText(side.b->TEXTVALUE()));
}

void DLGELLIPSOID::ANPASSEN() {
    // Rows below _NRADIOANZAHL compare against the source choice and the rest against the target;
    // a choice number that no row carries leaves its whole side unpressed.
    for (std::size_t i = 0; i < _AELLIPSOIDE.size(); ++i) {
        const WORD choice = i < _NRADIOANZAHL ? _NELLWAHLQ : _NELLWAHLZ;
        if (RADIOBUTTON* r = _AELLIPSOIDE[i].first)
            r->PRESSED(_AELLIPSOIDE[i].second == choice);
    }
    // Source runs before target. Each deriveFlattening ends in CALCELLPAR, which shows or hides
    // the error notice, so after ANPASSEN the notice reflects the target side's check.
    adjustSide(true);
    adjustSide(false);
}

bool DLGELLIPSOID::CALCELLPAR(double nA, double& nB, double& nF, int nMode) {
    bool ok = false;
    // Both semi-axes must lie between 6,000,000 and 6,700,000 inclusive, and 1/f between 0 and
    // 2000.
    const auto axisOk = [](double v) { return v >= 6000000.0 && v <= 6700000.0; };
    if (nMode == 1) {
        nF = 0;
        if (axisOk(nA) && axisOk(nB) && nA >= nB) {
            if (nA - nB == 0) {
                nF = 0;
                ok = true;
            } else {
                // Example: a = 6,400,000 and b = 6,380,000 give 6,400,000 / 20,000 = 320.
                nF = nA / (nA - nB);
                ok = nF >= 0 && nF <= 2000;
            }
        }
    } else if (nMode == 2) {
        nB = 0;
        if (axisOk(nA) && nF >= 0 && nF <= 2000) {
            // A 1/f of 0 means equal axes, the same way mode 1 reports a = b.
            if (nF == 0) {
                nB = nA;
                ok = true;
            } else {
                // Example: a = 6,400,000 and 1/f = 320 give b = 6,400,000 − 20,000 = 6,380,000; a
                // 1/f of 1 or less gives b of zero or less, which fails the axis check.
                nB = nA - nA / nF;
                ok = axisOk(nB) && nA > nB;
            }
        }
    } else {
        // An unknown mode returns before the error notice is touched.
        return false;
    }
    // Every mode 1 or 2 call updates the shared notice, so the last check decides what the user
    // sees.
    if (goMsg) {
        if (ok)
            goMsg->HIDEFEHLER();
        else
            goMsg->MELDUNGFEHLER(_ASPRACHE(kTextOutOfRange));
    }
    return ok;
}

void DLGELLIPSOID::editGainedFocus(SINGLELINEEDIT* edit) {
    if (!ISVISIBLE())
        return;
    // The text at focus entry is the reference that editLostFocus compares against to tell whether
    // anything changed.
    remembered_ = edit->TEXTVALUE();
}

void DLGELLIPSOID::editLostFocus(SINGLELINEEDIT* edit) {
    if (!ISVISIBLE())
        return;
    for (const Side* side : {&source_, &target_}) {
        // An a or b edit is normalised to 14 digits; only a changed text is written to that side's
        // user axis and triggers a new 1/f.
        if (edit == side->a || edit == side->b) {
            const std::string text = NORMNUM(USUAL(edit->TEXTVALUE()), USUAL(14.0), USUAL(true));
            edit->TEXTVALUE(text);
            if (text != remembered_) {
                const double v = numberOfText(text);
                *(edit == side->a ? side->userA : side->userB) = v;
                // 1/f comes from the stored user axes, so the edit just left and the side's other
                // axis both take part.
                deriveFlattening(*side, *side->userA, *side->userB);
            }
        } else if (edit == side->f) {
            const std::string text = NORMNUM(USUAL(edit->TEXTVALUE()), USUAL(10.0), USUAL(true));
            edit->TEXTVALUE(text);
            if (text != remembered_) {
                double f = numberOfText(text), b = 0;
                // A typed 1/f recomputes b from the side's stored a with mode 2. On failure b is
                // cleared and its user field is zeroed, so the next adjustSide reloads b from the
                // main window.
                if (CALCELLPAR(*side->userA, b, f, 2)) {
                    side->b->TEXTVALUE(NORMNUM(b, 14, true));
                    *side->userB = b;
                } else {
                    side->b->TEXTVALUE("");
                    *side->userB = 0;
                }
            }
        }
    }
    // The normalised text is compared, so a value typed back to its earlier form leaves
    // _LGESPEICHERT alone.
    if (edit->TEXTVALUE() != remembered_)
        _LGESPEICHERT = false;
}

void DLGELLIPSOID::BUTTONCLICK(CONTROLEVENT& event) {
    // The base handles the command buttons first. Afterwards the pressed radio of each group is
    // read back, and the first pressed row wins.
    DLGELLIPSOID_VO::BUTTONCLICK(event);
    for (std::size_t i = 0; i < _NRADIOANZAHL; ++i)
        if (_AELLIPSOIDE[i].first && _AELLIPSOIDE[i].first->PRESSED()) {
            _NELLWAHLQ = _AELLIPSOIDE[i].second;
            break;
        }
    for (std::size_t i = _NRADIOANZAHL; i < _AELLIPSOIDE.size(); ++i)
        if (_AELLIPSOIDE[i].first && _AELLIPSOIDE[i].first->PRESSED()) {
            _NELLWAHLZ = _AELLIPSOIDE[i].second;
            break;
        }
    // Only radio clicks refresh both sides and mark the dialog unsaved; other buttons leave the
    // display as it is.
    if (event.NAMESYM.find("RADIOBUTTON") != std::string::npos) {
        ANPASSEN();
        _LGESPEICHERT = false;
    }
}

void DLGELLIPSOID::SPEICHERN() {
    UserSystemsOffer* m = userSystemsOffer();
    if (!m)
        return;
    // Works on a copy of the whole record, so the main window's other user-system fields pass
    // through unchanged; only the two choices, the four axes and the comment are replaced.
    BENUTZERSYSTEME d = m->userSystems();
    d._NELLQ = _NELLWAHLQ;
    d._NELLZ = _NELLWAHLZ;
    // Axes are read from the edits, so a library side hands over the library axes it shows; 1/f is
    // not passed on.
    d._NHAGRQ = numberOfText(source_.a->TEXTVALUE());
    d._NHAKLQ = numberOfText(source_.b->TEXTVALUE());
    d._NHAGRZ = numberOfText(target_.a->TEXTVALUE());
    d._NHAKLZ = numberOfText(target_.b->TEXTVALUE());
    d._CEKOM = _CKOMMENTAR;
    m->takeUserEllipsoids(d);
    _LGESPEICHERT = true;
}

void DLGELLIPSOID::BUTSTANDARD() {
    if (!askYesNo(this, _ASPRACHE(kTextResetQuestion)))
        return;
    // The main window's defaults are set first and then read back by UEBERNEHMEN, so the dialog
    // shows exactly what was reset.
    if (UserSystemsOffer* m = userSystemsOffer())
        m->STANDARDELLIPSOID(3);
    UEBERNEHMEN();
}

void DLGELLIPSOID::SPRACHE() {
    TOOLDIALOG::SPRACHE();
    for (std::size_t i = 0; i < _AELLIPSOIDE.size(); ++i) {
        RADIOBUTTON* r = _AELLIPSOIDE[i].first;
        if (!r)
            continue;
        const char* name = nullptr;
        std::string caption;
        // Uses the library name when getellname supplies one, else "Ellipsoid " with the number,
        // e.g. "Ellipsoid 36".
        if (getellname(_AELLIPSOIDE[i].second, &name) && name)
            caption = name;
        if (caption.empty())
            caption = "Ellipsoid " + std::to_string(_AELLIPSOIDE[i].second);
        HYPERLABEL label = r->GETHYPERLABEL();
        label.CAPTION = caption;
        // The user ellipsoid's hint is its bare caption; the library rows add text 3.
        label.DESCRIPTION = _AELLIPSOIDE[i].second == 1000 ? caption : caption + " " + _ASPRACHE(kTextLibraryRow);
        r->SETHYPERLABEL(label);
    }
}

// ---------------------------------------------------------------- *.kne files

bool DLGELLIPSOID::writeDefinition(const std::string& path, const std::string& cDescription) {
    // Choice numbers are written as four digits: 3 becomes "0003" and 1000 stays "1000". An
    // eight-byte buffer holds any 16-bit value with its terminator.
    char q[8], z[8];
    std::snprintf(q, sizeof q, "%04u", static_cast<unsigned>(_NELLWAHLQ));
    std::snprintf(z, sizeof z, "%04u", static_cast<unsigned>(_NELLWAHLZ));
    // The eight lines are the kind line, both choices, source a and b, target a and b, and the
    // description; 1/f is not stored and is derived again on load.
    const std::vector<std::string> lines{kKindLine,
                                         q,
                                         z,
                                         source_.a->TEXTVALUE(),
                                         source_.b->TEXTVALUE(),
                                         target_.a->TEXTVALUE(),
                                         target_.b->TEXTVALUE(),
                                         cDescription};
    return writeDefinitionLines(kFile, path, lines, cDescription);
}

bool DLGELLIPSOID::loadDefinition(const std::string& path) {
    std::vector<std::string> lines;
    if (!readDefinitionLines(kFile, path, lines))
        return false;
    // An ellipsoid number that is no 16-bit number refuses the file.
    const double q = numberOfText(lines[1]), z = numberOfText(lines[2]);
    // A value like 3.7 passes and is truncated to 3 by the cast below.
    if (q < 0 || q > 65535 || z < 0 || z > 65535) {
        reportDefinitionFile(path, kTextWrongFile);
        return false;
    }
    _NELLWAHLQ = static_cast<WORD>(q);
    _NELLWAHLZ = static_cast<WORD>(z);
    // The axis texts are shown as read; for a library choice ANPASSEN replaces them with the
    // library's axes.
    source_.a->TEXTVALUE(lines[3]);
    source_.b->TEXTVALUE(lines[4]);
    target_.a->TEXTVALUE(lines[5]);
    target_.b->TEXTVALUE(lines[6]);
    _CKOMMENTAR = lines[7];
    // Only a user-ellipsoid side takes the file's axes into its user fields, which adjustSide then
    // shows.
    if (_NELLWAHLQ == 1000) {
        _NBENHAGRQ = numberOfText(source_.a->TEXTVALUE());
        _NBENHAKLQ = numberOfText(source_.b->TEXTVALUE());
    }
    if (_NELLWAHLZ == 1000) {
        _NBENHAGRZ = numberOfText(target_.a->TEXTVALUE());
        _NBENHAKLZ = numberOfText(target_.b->TEXTVALUE());
    }
    ANPASSEN();
    // Loading hands the entries straight to the main window and marks them saved.
    SPEICHERN();
    return true;
}

void DLGELLIPSOID::PROKONFSICHERN(const std::string& cDescription) {
    // An empty name from the file dialog writes nothing.
    const std::string file = askDefinitionFile(kFile, true);
    if (!file.empty())
        writeDefinition(file, cDescription);
}

std::string DLGELLIPSOID::PROKONFLADEN() {
    const std::string file = askDefinitionFile(kFile, false);
    if (!file.empty())
        loadDefinition(file);
    // Returns the description, which is unchanged when no file was loaded or the file was refused.
    return _CKOMMENTAR;
}
