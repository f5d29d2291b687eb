// The main window's commands: keys and clipboard of the coordinate fields,
// the calculation options, reset, synchronise and swap, the calculate
// button, the calculation-operation indicator and the file display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <string>
#include <vector>

#include "controls/menuextra.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "geodesy/state.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

// Returns a field's value only when it holds a string and the empty string otherwise, so a check
// for "" also passes for a field whose USUAL holds no string at all.
std::string text(const USUAL& v) {
    return v.isString() ? v.asString() : std::string();
}

// The fixture sends every message box through a handler. The handler records the box's text in
// questions and returns answer, which each test sets before it starts the command that may ask.
class CommandsTest : public mainwintest::MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        // The lambda captures this, so it reads answer when the box is raised. A test can
        // therefore change its reply between two commands.
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            questions.push_back(r.text);
            return answer;
        });
    }
    // Resets the global hooks and flags these tests change (the message box handler, URL opener,
    // program starter and file mode) before the base tear-down, so the next test starts from their
    // defaults.
    void TearDown() override {
        platform::setMessageBoxHandler({});
        platform::setUrlOpener({});
        DTAKOORDTRANS::setProgramStarter({});
        glFileMode = false;
        MainWinTest::TearDown();
    }
    // The shell's clipboard, which the copy, cut and paste commands read and write.
    platform::CLIPBOARD& clip() { return *shell->clipboard(); }
    // The window with one selection on both sides and its edits focused.
    DTAKOORDTRANS& ready() {
        DTAKOORDTRANS& w = makeMain();
        // Applies the system setting to the new window before returning it. The swap and
        // synchronise tests below start from equal settings on both sides after this call.
        w.SYSTEMEINSTELLUNG("", 0, true);
        return w;
    }
    // Sets the window's remembered focus field directly instead of moving keyboard focus. The
    // clipboard and delete commands choose their side and field from _OFOCUS, and nullptr means
    // nothing has had focus yet.
    void focus(DTAKOORDTRANS& w, SINGLELINEEDIT* edit) { ownOf(w)._OFOCUS = edit; }
    void select(SINGLELINEEDIT* edit, int start, int length) {
        // Selects length characters from start in the underlying Qt edit. For example,
        // select(edit, 2, 3) on "5420000.34" marks "200".
        qobject_cast<QLineEdit*>(edit->HANDLE())->setSelection(start, length);
    }

    // Texts of every message box raised during the test, in order; tests count these to see
    // whether a command asked.
    std::vector<std::string> questions;
    // Defaults to No, so a question the test did not expect declines rather than starting an
    // action.
    int answer = platform::IDNO;
};

// ---------------------------------------------------------------- keys

TEST_F(CommandsTest, EnterWalksTheSourceFieldsAndCalculatesAtTheEnd) {
    // Each case names the field that gets Enter, the mode, and whether that key should start a
    // calculation.
    struct Case {
        bool mode3D;
        const char* field;
        bool calculates;
    };
    // These cases show that Enter calculates only on the last source field of the mode: Y in 2D
    // and the height in 3D. Enter on earlier source fields and on target fields never calculates;
    // the 2D height is not a last field.
    const Case cases[] = {
        {false, "KOORDQX", false}, {false, "KOORDQY", true}, {false, "ELLHGTQ", false},
        {true, "KOORDQX", false},  {true, "KOORDQY", false}, {true, "ELLHGTQ", true},
        {false, "KOORDZX", false}, {true, "ELLHGTZ", false},
    };
    DTAKOORDTRANS& w = ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.mode3D ? " 3D" : " 2D"));
        // The mode and all three values are set again on each pass, so a calculation in an earlier
        // case cannot leave the target changed for the next one.
        w.PROSET3DMODUS(c.mode3D, true);
        w.KOORDQX(USUAL(std::string("1")));
        w.KOORDQY(USUAL(std::string("2")));
        // "-777" marks the target. Any calculation overwrites it, either with a result or with
        // empty text after a failure, so an inequality shows that a calculation ran.
        w.KOORDZX(USUAL(std::string("-777")));
        // Key code 13 is Enter, with the second argument false. Further down, true with 67 ('C')
        // copies and true with 86 ('V') pastes.
        w.TASTEKEYBOARD(c.field, false, 13, 13);
        // A calculation writes the target (a result, or empty after a failure).
        EXPECT_EQ(text(w.KOORDZX()) != "-777", c.calculates);
        // A calculation started from the keyboard leaves the protocol flag off.
        EXPECT_FALSE(runStateOf(w)._LPROTOKOLLIEREN);
    }
}

TEST_F(CommandsTest, InFileModeASourceKeyOffersToLeaveIt) {
    DTAKOORDTRANS& w = ready();
    w.PROSET3DMODUS(true, true);
    // Puts the window fully into file mode. It sets both file names, the window flag and the
    // global flag, and makes the three source edits read-only; answering Yes later undoes exactly
    // these.
    auto enterFileMode = [&] {
        fileSettingsOf(w)._CDATEINAMEQ = "/tmp/in.txt";
        fileSettingsOf(w)._CDATEINAMEZ = "/tmp/out.txt";
        w._LDATEIMODUS = true;
        glFileMode = true;
        for (SINGLELINEEDIT* e :
             {controlsOf(w).oDCKOORDQX, controlsOf(w).oDCKOORDQY, controlsOf(w).oDCELLHGTQ})
            e->READONLY(true);
    };
    enterFileMode();
    w.KOORDZX(USUAL(std::string("-777")));

    // A target field: no question, no calculation.
    w.TASTEKEYBOARD("KOORDZY", false, 13, 13);
    // A key on a target field in file mode neither asks nor calculates, since the marker stays.
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(text(w.KOORDZX()), "-777");

    // No: everything stays.
    answer = platform::IDNO;
    w.TASTEKEYBOARD("KOORDQY", false, 13, 13);
    ASSERT_EQ(questions.size(), 1u);
    // The exact numbered text shows that this question is the one offering to leave file mode.
    EXPECT_EQ(questions[0], "Text 62");
    EXPECT_TRUE(w._LDATEIMODUS);
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEQ, "/tmp/in.txt");
    EXPECT_EQ(text(w.KOORDZX()), "-777");

    // Yes: names gone, file mode off, the source fields writable.
    answer = platform::IDYES;
    // Key 65 ('A') shows that any key on a source field raises the question, not just Enter. Here
    // it arrives on the height, which is a source field in 3D.
    w.TASTEKEYBOARD("ELLHGTQ", false, 65, 'A');
    EXPECT_FALSE(w._LDATEIMODUS);
    EXPECT_FALSE(glFileMode);
    EXPECT_TRUE(fileSettingsOf(w)._CDATEINAMEQ.empty() && fileSettingsOf(w)._CDATEINAMEZ.empty());
    EXPECT_FALSE(controlsOf(w).oDCKOORDQX->READONLY());
    EXPECT_FALSE(controlsOf(w).oDCKOORDQY->READONLY());
    EXPECT_FALSE(controlsOf(w).oDCELLHGTQ->READONLY());
    // Leaving file mode does not calculate, so the target keeps its marker.
    EXPECT_EQ(text(w.KOORDZX()), "-777");

    // A click asks only on a source field, the height only in 3D.
    questions.clear();
    answer = platform::IDNO;
    enterFileMode();
    // Switched to 2D, the source height is not an active source field. A click on it, like a click
    // on a target field, raises no question.
    w.PROSET3DMODUS(false, true);
    w.TASTEGEDRMOUSE(controlsOf(w).oDCELLHGTQ);
    w.TASTEGEDRMOUSE(controlsOf(w).oDCKOORDZX);
    EXPECT_TRUE(questions.empty());
    // A click on source X raises exactly one question.
    w.TASTEGEDRMOUSE(controlsOf(w).oDCKOORDQX);
    EXPECT_EQ(questions.size(), 1u);
}

// ---------------------------------------------------------------- clipboard

TEST_F(CommandsTest, CopyTakesTheSelectionOrTheWholeCoordinate) {
    DTAKOORDTRANS& w = ready();
    w.PROSET3DMODUS(true, true);
    // The surrounding spaces show that copy trims each value.
    w.KOORDZX(USUAL(std::string(" 4510000.12 ")));
    w.KOORDZY(USUAL(std::string("5420000.34")));
    w.ELLHGTZ(USUAL(std::string("312.5  ")));
    focus(w, controlsOf(w).oDCKOORDZY);
    // With no selection, copy takes the whole side of the focused field. Here the target side is
    // copied, with the three trimmed values joined by single spaces and the height included in 3D:
    // " 4510000.12 ", "5420000.34" and "312.5  " give "4510000.12 5420000.34 312.5".
    w.TASTEKOPIEREN();
    EXPECT_EQ(clip().RETRIEVESTRING(), "4510000.12 5420000.34 312.5");

    // A selection is taken as it stands; a blank one counts as none.
    select(controlsOf(w).oDCKOORDZY, 2, 3);
    // Ctrl with code 67 copies the selection as it stands: characters 2 to 4 of "5420000.34" are
    // "200".
    w.TASTEKEYBOARD("KOORDZY", true, 67, 0);
    EXPECT_EQ(clip().RETRIEVESTRING(), "200");

    // Nothing to copy: the clipboard keeps what it held.
    w.KOORDQX(USUAL(std::string("  ")));
    w.KOORDQY(USUAL(std::string()));
    w.ELLHGTQ(USUAL(std::string()));
    focus(w, controlsOf(w).oDCKOORDQX);
    w.TASTEKOPIEREN();
    EXPECT_EQ(clip().RETRIEVESTRING(), "200");
}

TEST_F(CommandsTest, CutTakesTheSelectionOrEmptiesTheSide) {
    DTAKOORDTRANS& w = ready();
    w.KOORDQX(USUAL(std::string("4510000.12")));
    w.KOORDQY(USUAL(std::string("5420000.34")));
    focus(w, controlsOf(w).oDCKOORDQY);
    // With no selection, cut copies the whole side (X and Y in 2D) and then empties both fields.
    w.TASTEAUSSCHNEIDEN();
    EXPECT_EQ(clip().RETRIEVESTRING(), "4510000.12 5420000.34");
    EXPECT_EQ(text(w.KOORDQX()), "");
    EXPECT_EQ(text(w.KOORDQY()), "");

    // The read-only target field loses the selected characters.
    w.KOORDZX(USUAL(std::string("123456")));
    focus(w, controlsOf(w).oDCKOORDZX);
    // Characters 1 and 2 of "123456" are "23". Cut removes them even from the read-only target,
    // leaving "1456".
    select(controlsOf(w).oDCKOORDZX, 1, 2);
    w.TASTEAUSSCHNEIDEN();
    EXPECT_EQ(clip().RETRIEVESTRING(), "23");
    EXPECT_EQ(text(w.KOORDZX()), "1456");

    // Delete empties the focused side only.
    w.KOORDQX(USUAL(std::string("9")));
    // Focus is still on target X from the cut above, so delete clears the target side and leaves
    // source X at "9".
    w.TASTELOESCHEN();
    EXPECT_EQ(text(w.KOORDZX()), "");
    EXPECT_EQ(text(w.KOORDQX()), "9");
}

TEST_F(CommandsTest, PasteSplitsTheClipboardIntoTheSourceCoordinate) {
    struct Case {
        const char* clipboard;
        bool mode3D;
        const char* x;
        const char* y;
        const char* h;
    };
    // A third value of 61 characters (sixty 7s and a final 8). The expected height is shorter and
    // is all 7s, so paste cuts the value to a fixed length and the 8 never arrives.
    const std::string longText = "1;2;" + std::string(60, '7') + "8";
    // Traced from the cases: a comma becomes the decimal point, and semicolons, spaces, tabs and
    // line endings separate values. Two spaces leave Y empty and send the next value to the
    // height. In 2D the height keeps its "0", and text with no number leaves all three fields
    // unchanged.
    const Case cases[] = {
        {"4510000,12 5420000,34", false, "4510000.12", "5420000.34", "0"},
        {"1;2;3", false, "1", "2", "0"},
        {"1;2;3", true, "1", "2", "3"},
        {"1  2", false, "1", "", "0"},
        {"1  2", true, "1", "", "2"},
        {"/ 1\r\n2\t3;\r\n", true, "1", "2", "3"},
        {longText.c_str(), true, "1", "2", "77777777777777777777777777777777777777777777777777777777"},
        {" ;/ ", false, "0", "0", "0"},
    };
    DTAKOORDTRANS& w = ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        w.PROSET3DMODUS(c.mode3D, true);
        // All three source edits restart at "0", so a field that paste left alone still shows "0".
        for (SINGLELINEEDIT* e :
             {controlsOf(w).oDCKOORDQX, controlsOf(w).oDCKOORDQY, controlsOf(w).oDCELLHGTQ})
            e->TEXTVALUE("0");
        clip().INSERT(c.clipboard);
        // The target side's focus pastes into the source side too.
        focus(w, controlsOf(w).oDCKOORDZY);
        // Paste splits into the source side even with focus on the target, and it empties the
        // target.
        w.TASTEEINFUEGEN();
        EXPECT_EQ(text(w.KOORDQX()), c.x);
        EXPECT_EQ(text(w.KOORDQY()), c.y);
        // The height is read from the edit's own text, which is where the 2D cases show it kept at
        // "0".
        EXPECT_EQ(controlsOf(w).oDCELLHGTQ->TEXTVALUE(), c.h);
        EXPECT_EQ(text(w.KOORDZX()), "");
    }
}

TEST_F(CommandsTest, PasteOfOneNumberGoesIntoTheFocusedSourceField) {
    DTAKOORDTRANS& w = ready();
    w.KOORDQY(USUAL(std::string("5420")));
    w.KOORDQX(USUAL(std::string("55")));
    focus(w, controlsOf(w).oDCKOORDQY);
    select(controlsOf(w).oDCKOORDQY, 1, 2);
    // A clipboard holding one number goes into the focused source field, trimmed. It replaces the
    // selection there: "5420" with "42" selected becomes "5990", and the other source field keeps
    // "55".
    clip().INSERT(" 99 ");
    w.TASTEKEYBOARD("KOORDQY", true, 86, 0);
    EXPECT_EQ(text(w.KOORDQY()), "5990");
    EXPECT_EQ(text(w.KOORDQX()), "55");

    // With the focus on the target side, source X takes it.
    focus(w, controlsOf(w).oDCKOORDZX);
    // With focus on the target side, a single number lands in source X and replaces its whole
    // text.
    w.TASTEEINFUEGEN();
    EXPECT_EQ(text(w.KOORDQX()), "99");

    // Before any focus nothing fails.
    ownOf(w)._OFOCUS = nullptr;
    w.TASTEEINFUEGEN();
    w.TASTEKOPIEREN();
    w.TASTEAUSSCHNEIDEN();
    w.TASTELOESCHEN();
}

// ---------------------------------------------------------------- options

TEST_F(CommandsTest, AreaLimitsAndAutomaticReferenceKeepBoxMenuAndLibraryTogether) {
    DTAKOORDTRANS& w = makeMain();
    MENUEXTRA* menu = shell->menu();
    for (bool on : {true, false, true}) {
        // SETBEREICHSGRENZEN keeps three places in step: the library flag, the check box and menu
        // item MENUE1_2_6. The true, false, true order checks both directions of the change.
        w.SETBEREICHSGRENZEN(on);
        EXPECT_EQ(geodesy::lib().areaCheck.load(), on);
        EXPECT_EQ(controlsOf(w).oDCBEREICHSGRENZEN->CHECKED(), on);
        EXPECT_EQ(menu->ISCHECKED(SYMBOL("MENUE1_2_6")), on);
    }
    // The box clicked: its new state goes everywhere.
    controlsOf(w).oDCBEREICHSGRENZEN->CHECKED(false);
    // After a click the box already holds its new state. PROBEREICHSGRENZEN reads it from the box
    // and passes it to the library and the menu.
    w.PROBEREICHSGRENZEN();
    EXPECT_FALSE(geodesy::lib().areaCheck.load());
    EXPECT_FALSE(menu->ISCHECKED(SYMBOL("MENUE1_2_6")));

    for (bool on : {true, false}) {
        // The automatic reference option keeps its check box and menu item MENUE1_2_5 in step in
        // the same way.
        w.SETAUTOBEZSYSTEM(on);
        EXPECT_EQ(controlsOf(w).oDCAUTOBEZSYSTEM->CHECKED(), on);
        EXPECT_EQ(menu->ISCHECKED(SYMBOL("MENUE1_2_5")), on);
    }
}

TEST_F(CommandsTest, PolygonValidityTellsTheLibraryOnlyOfChanges) {
    DTAKOORDTRANS& w = makeMain();
    ntv2Of(w)._LPOLYVALIDNTV2 = true;
    geodesy::lib().polyValid = false;  // what the library holds, to see a call
    // The window flag is already true, so this call does not reach the library, which keeps its
    // false.
    w.PROSETPOLYVALID(true);
    EXPECT_FALSE(geodesy::lib().polyValid.load());
    w.PROSETPOLYVALID(false);
    EXPECT_FALSE(ntv2Of(w)._LPOLYVALIDNTV2);
    geodesy::lib().polyValid = true;
    // The flag is already false after the previous call, so the library again keeps what it held,
    // now true.
    w.PROSETPOLYVALID(false);
    EXPECT_TRUE(geodesy::lib().polyValid.load());
    w.PROSETPOLYVALID(true);
    EXPECT_TRUE(ntv2Of(w)._LPOLYVALIDNTV2);
    // The library value is shared across tests, so it is set back to true here.
    geodesy::lib().polyValid = true;
}

TEST_F(CommandsTest, AutomaticGridAssignmentSearchesOncePerReferenceSystem) {
    DTAKOORDTRANS& w = makeMain();
    // The grid folder is created empty, so any search in it finds no grid file and reports an
    // error.
    const std::string folder = dataDir + "grids";
    ASSERT_TRUE(DIRMAKEPATH(folder));
    auto errors = [&] { return goMsg->GETFEHLER(); };

    // Switched off, or without a folder: nothing.
    ntv2Of(w)._CVERZNAMENTV2 = folder;
    // Automatic assignment is off by default. Even with a folder set, the error text stays "xxx",
    // so nothing was searched or reported.
    w.NTVDATEIAUTOZUW(17, true);
    EXPECT_EQ(errors(), "xxx");
    ntv2Of(w)._LZUORDAUTONTV2 = true;
    ntv2Of(w)._CVERZNAMENTV2.clear();
    // Switched on but with an empty folder name, the assignment also does nothing.
    w.NTVDATEIAUTOZUW(17, true);
    EXPECT_EQ(errors(), "xxx");

    // No grid in the folder: the error names it; the grid in use stays.
    ntv2Of(w)._CVERZNAMENTV2 = folder;
    ntv2Of(w)._CDATEINAMENTV2 = "kept.gsb";
    w.NTVDATEIAUTOZUW(17, true);
    EXPECT_EQ(errors(), "Text 81");  // the numbered text carries no "#"
    // Clears the error status, so the checks below see only what the next call raises.
    goMsg->STATUSFEHLER(false);
    EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, "kept.gsb");

    // The same system again, or its partner: silent; forced: searched again.
    auto errorShown = [&](uint16_t ref, bool force) {
        // Clears the error status, runs one assignment for reference system ref, and reports
        // whether that run raised an error.
        goMsg->STATUSFEHLER(false);
        w.NTVDATEIAUTOZUW(ref, force);
        return goMsg->STATUSFEHLER();
    };
    // System 17 was searched above, so asking again without force stays silent.
    EXPECT_FALSE(errorShown(17, false));
    EXPECT_FALSE(errorShown(18, false));
    EXPECT_TRUE(errorShown(17, true));
    // System 12 is neither the last one searched nor its partner, so it is searched again and
    // fails again in the empty folder.
    EXPECT_TRUE(errorShown(12, false));
}

// ---------------------------------------------------------------- reset, swap, synchronise

TEST_F(CommandsTest, ResetAsksThenClearsSelectionsModeEpsgAndConstants) {
    DTAKOORDTRANS& w = ready();
    // Changes everything reset touches: 3D mode, the source EPSG code and its caption, a constant
    // and a multiplier with both switches, the own comment and a source value.
    auto dirty = [&] {
        w.PROSET3DMODUS(true, true);
        w.SLEEPSGQ(USUAL(std::string("4326")));
        controlsOf(w).oDCTEXT11->CAPTION("WGS 84");
        constantsOf(w)._CXKONSTQ = "5";
        constantsOf(w)._CYMULTIZ = "2";
        constantsOf(w)._LKONSTQUELL = true;
        constantsOf(w)._LMULTIZIEL = true;
        ownOf(w)._CHKOM = "mine";
        w.KOORDQX(USUAL(std::string("1")));
    };
    dirty();
    answer = platform::IDNO;
    // Reset asks first, and No leaves every setting as it was.
    w.BUTSTANDARD();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(text(w.SLEEPSGQ()), "4326");
    EXPECT_TRUE(gl3DMode);
    EXPECT_TRUE(constantsOf(w)._LKONSTQUELL);

    answer = platform::IDYES;
    w.BUTSTANDARD();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(gl3DMode);
    EXPECT_EQ(text(w.SLEEPSGQ()), "");
    EXPECT_EQ(controlsOf(w).oDCTEXT11->CAPTION(), "Text 83");
    EXPECT_EQ(controlsOf(w).oDCTEXT12->CAPTION(), "Text 83");
    // Reset puts constants back to "0.0" and multipliers back to "1.0" and switches both off. The
    // captions and the comment return to their numbered default texts.
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "0.0");
    EXPECT_EQ(constantsOf(w)._CYMULTIZ, "1.0");
    EXPECT_FALSE(constantsOf(w)._LKONSTQUELL || constantsOf(w)._LMULTIZIEL);
    EXPECT_EQ(ownOf(w)._CHKOM, "Text 47");
    EXPECT_EQ(text(w.KOORDQX()), "");

    // GPS transfer: no question; selections and mode stay.
    dirty();
    // During a GPS transfer, reset asks nothing and clears only part of the state: the EPSG code
    // and the constants. The mode and the own comment stay.
    glGpsTransfer = true;
    w.BUTSTANDARD();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(gl3DMode);
    EXPECT_EQ(ownOf(w)._CHKOM, "mine");
    EXPECT_EQ(text(w.SLEEPSGQ()), "");
    EXPECT_FALSE(constantsOf(w)._LKONSTQUELL);
    glGpsTransfer = false;

    // During a file run nothing happens.
    dirty();
    // While a file run is going, reset returns without any change.
    glFileRunning = true;
    w.BUTSTANDARD();
    EXPECT_EQ(text(w.SLEEPSGQ()), "4326");
    glFileRunning = false;

    // Batch mode: no question, full reset.
    glBatchRunning = true;
    // In batch mode, reset asks nothing and resets everything, as after Yes.
    w.BUTSTANDARD();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(gl3DMode);
    EXPECT_EQ(ownOf(w)._CHKOM, "Text 47");
}

TEST_F(CommandsTest, SwapAndSynchroniseMoveSelectionsAndCoordinates) {
    DTAKOORDTRANS& w = ready();
    auto setCoordinates = [&] {
        w.KOORDQX(USUAL(std::string("1")));
        w.KOORDQY(USUAL(std::string("2")));
        w.ELLHGTQ(USUAL(std::string("3")));
        w.KOORDZX(USUAL(std::string("7")));
        w.KOORDZY(USUAL(std::string("8")));
        w.ELLHGTZ(USUAL(std::string("9")));
    };
    // Equal sides: none of the three buttons changes anything.
    w.PROSET3DMODUS(true, true);
    // With both sides holding the same settings, swap and both synchronise buttons leave all
    // coordinates where they are.
    setCoordinates();
    ASSERT_EQ(w.sideSettingsHalf(true), w.sideSettingsHalf(false));
    // Each side's settings half has 25 characters; the tests compare halves as whole strings.
    ASSERT_EQ(w.sideSettingsHalf(true).size(), 25u);
    w.BUTEXCHANGE();
    w.BUTSYNCQUELL();
    w.BUTSYNCZIEL();
    EXPECT_EQ(text(w.KOORDQX()), "1");
    EXPECT_EQ(text(w.KOORDZX()), "7");

    // A different target system.
    const std::string sourceHalf = w.sideSettingsHalf(true);
    // Finds the first row of the target system list, counted from 1, whose value differs from the
    // current source system.
    int row = 1;
    while (row <= controlsOf(w).oDCCOMKOORDZ->ITEMCOUNT() &&
           controlsOf(w).oDCCOMKOORDZ->GETITEMVALUE(row) == w.COMKOORDQ())
        ++row;
    ASSERT_LE(row, controlsOf(w).oDCCOMKOORDZ->ITEMCOUNT());
    // Chooses the row as a user would, so the window's selection handling runs and the target half
    // changes.
    controlsOf(w).oDCCOMKOORDZ->userSelect(row);
    const std::string targetHalf = w.sideSettingsHalf(false);
    ASSERT_NE(sourceHalf, targetHalf);

    // Swap in 3D: halves and all three values change places.
    setCoordinates();
    // Swap in 3D exchanges the two halves and all three values on each side.
    w.BUTEXCHANGE();
    EXPECT_EQ(w.sideSettingsHalf(true), targetHalf);
    EXPECT_EQ(w.sideSettingsHalf(false), sourceHalf);
    EXPECT_EQ(text(w.KOORDQX()), "7");
    EXPECT_EQ(text(w.KOORDZY()), "2");
    EXPECT_EQ(text(w.ELLHGTQ()), "9");
    EXPECT_EQ(text(w.ELLHGTZ()), "3");

    // Synchronise in 2D: the target takes the source; heights stay.
    w.PROSET3DMODUS(false, true);
    setCoordinates();
    w.ELLHGTZ(USUAL(std::string("9")));
    // Synchronising the target copies the source half and source X and Y into the target. In 2D
    // the target height keeps its "9", and the source is unchanged.
    w.BUTSYNCZIEL();
    EXPECT_EQ(w.sideSettingsHalf(false), targetHalf);
    EXPECT_EQ(text(w.KOORDZX()), "1");
    EXPECT_EQ(text(w.KOORDZY()), "2");
    EXPECT_EQ(text(w.ELLHGTZ()), "9");
    EXPECT_EQ(text(w.KOORDQX()), "1");
}

TEST_F(CommandsTest, SynchroniseActsOnADifferenceInTheWithoutZoneBoxAlone) {
    DTAKOORDTRANS& w = ready();
    std::string half = w.sideSettingsHalf(true);
    // The box is set to the opposite of what the source half's last character shows (this test
    // reads 'T' as set). After this the two halves differ only in that box.
    controlsOf(w).oDCOHNESTRZ->CHECKED(half.back() != 'T');
    // Setting the value as well as the box keeps the control and the window's value in agreement.
    w.OHNESTRZ(USUAL(half.back() != 'T'));
    ASSERT_NE(w.sideSettingsHalf(false), half);
    w.KOORDZX(USUAL(std::string("7")));
    // Synchronising the source copies target X into source X. This shows that a difference in that
    // one box is enough to make synchronise act.
    w.BUTSYNCQUELL();
    EXPECT_EQ(text(w.KOORDQX()), "7");
}

// ---------------------------------------------------------------- buttons

TEST_F(CommandsTest, CalculateButtonHidesTheErrorAndProtocolsOnlyItsOwnCalculation) {
    DTAKOORDTRANS& w = ready();
    // Connects the window's command handlers, so click() below runs the calculate command the way
    // a press would.
    w.bindCommandsCommands();
    // An earlier error is showing; after the click it must not still be visible with that same
    // text.
    goMsg->MELDUNGFEHLER("old error");
    ASSERT_TRUE(goMsg->STATUSFEHLER());
    w.KOORDQX(USUAL(std::string("1")));
    w.KOORDQY(USUAL(std::string("2")));
    w.KOORDZX(USUAL(std::string("-777")));
    controlsOf(w).oCCBUTBERECHNEN->click();
    // The button does calculate, since the marker is overwritten, and the protocol flag is off
    // again afterwards.
    EXPECT_FALSE(runStateOf(w)._LPROTOKOLLIEREN);
    EXPECT_NE(text(w.KOORDZX()), "-777");
    EXPECT_FALSE(goMsg->errorBox()->ISVISIBLE() && goMsg->GETFEHLER() == "old error");

    // During a file run the press only asks the run to stop; no single value.
    glFileRunning = true;
    // Run status 1 together with a running file makes the press only a stop request. No single
    // value is calculated, so the marker stays; the status is reset at the end.
    runStateOf(w)._NLAUFSTATUS = 1;
    w.KOORDZX(USUAL(std::string("-777")));
    w.BUTBERECHNEN();
    EXPECT_EQ(text(w.KOORDZX()), "-777");
    EXPECT_FALSE(runStateOf(w)._LPROTOKOLLIEREN);
    runStateOf(w)._NLAUFSTATUS = 0;
}

TEST_F(CommandsTest, IndicatorBlinksWhileConstantsOrMultipliersAreInForce) {
    DTAKOORDTRANS& w = makeMain();
    const COLOR face = GETSYSCOLOR(COLOR_BTNFACE);
    const COLOR red(255, 0, 0), yellow(255, 255, 0);
    // Reads the indicator's current background colour.
    auto shown = [&] { return controlsOf(w).oCCBUTRECHOPINFO->BACKGROUND().color(); };
    // Advances the timers by n steps of 500 ms and records the colour after each step; one step is
    // one blink phase.
    auto ticks = [&](int n) {
        std::vector<COLOR> seen;
        for (int i = 0; i < n; ++i) {
            timers->advance(500);
            seen.push_back(shown());
        }
        return seen;
    };
    // Settle: nothing in force shows the face.
    ticks(2);

    // A source multiplier in force alone blinks red against the button face colour.
    constantsOf(w)._LMULTIQUELL = true;
    EXPECT_EQ(ticks(4), (std::vector<COLOR>{red, face, red, face}));
    constantsOf(w)._LKONSTZIEL = true;
    // With target constants also in force, the indicator never shows the face colour and changes
    // colour from one phase to the next.
    const std::vector<COLOR> both = ticks(4);
    for (const COLOR& c : both) EXPECT_NE(c, face);
    EXPECT_NE(both[0], both[1]);
    // An alphanumeric source never blinks for the source.
    selectionOf(w)._NKOORDTYPQ = 1;
    // With source coordinate type 1, only the target part counts, so the indicator blinks yellow
    // against the face.
    EXPECT_EQ(ticks(2), (std::vector<COLOR>{yellow, face}));
    constantsOf(w)._LKONSTZIEL = false;
    // One step is discarded so a phase left over from the last setting cannot show. With nothing
    // in force, the face colour stays.
    ticks(1);
    EXPECT_EQ(ticks(3), (std::vector<COLOR>{face, face, face}));
}

TEST_F(CommandsTest, FileDisplayChoosesViewerOrExternalProgramInOrder) {
    DTAKOORDTRANS& w = makeMain();
    // No file type chosen yet (the restored profile chose the default ones).
    for (bool* type : {&fileSettingsOf(w)._LTEXTQUELL, &fileSettingsOf(w)._LCSVQUELL, &fileSettingsOf(w)._LDBASEQUELL, &fileSettingsOf(w)._LSHAPEQUELL, &fileSettingsOf(w)._LGENERQUELL,
                       &fileSettingsOf(w)._LTEXTZIEL, &fileSettingsOf(w)._LCSVZIEL, &fileSettingsOf(w)._LDBASEZIEL, &fileSettingsOf(w)._LSHAPEZIEL, &fileSettingsOf(w)._LGENERZIEL, &fileSettingsOf(w)._LKMLZIEL,
                       &fileSettingsOf(w)._LGPXZIEL})
        *type = false;
    // Every program start and desktop open is recorded and returns false, so each attempt fails
    // and the command tries the next one in its order.
    std::vector<std::string> calls;
    DTAKOORDTRANS::setProgramStarter([&](const std::string& p, const std::vector<std::string>& args) {
        calls.push_back(p + " " + (args.empty() ? std::string() : args[0]));
        return false;
    });
    platform::setUrlOpener([&](const std::string& a) {
        calls.push_back("open " + a);
        return false;
    });
    const std::string file = dataDir + "in.txt";
    writeFileBytes(file, "1 2\r\n");

    // Missing name, missing file, no type.
    w.PRODATEIBEARBQUELL();
    // Each missing precondition gives its own numbered error: no source name, no target name, a
    // source file that does not exist, and an existing file with no type chosen.
    EXPECT_EQ(goMsg->GETFEHLER(), "Text 37");
    w.PRODATEIBEARBZIEL();
    EXPECT_EQ(goMsg->GETFEHLER(), "Text 39");
    fileSettingsOf(w)._CDATEINAMEQ = dataDir + "none.txt";
    w.PRODATEIBEARBQUELL();
    EXPECT_EQ(goMsg->GETFEHLER(), "Text 68");
    fileSettingsOf(w)._CDATEINAMEQ = file;
    w.PRODATEIBEARBQUELL();
    EXPECT_EQ(goMsg->GETFEHLER(), "Text 36");

    // Text source, internal viewer off, no editor: desktop first, then editors.
    fileSettingsOf(w)._LTEXTQUELL = true;
    // With the internal viewer off and no editor configured, a text source tries the desktop
    // opener first and then the text editors. When all of them fail it reports the same numbered
    // error as before.
    glTextIntern = false;
    w.PRODATEIBEARBQUELL();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "open " + file);
    EXPECT_EQ(calls[1], "gnome-text-editor " + file);
    EXPECT_EQ(goMsg->GETFEHLER(), "Text 36");

    // A configured editor comes first.
    calls.clear();
    // A configured editor is tried before the desktop opener.
    gcTextEditor = "/usr/bin/myeditor";
    w.PRODATEIBEARBQUELL();
    EXPECT_EQ(calls[0], "/usr/bin/myeditor " + file);
    EXPECT_EQ(calls[1], "open " + file);
    gcTextEditor.clear();

    // Protocol: not opened in this run; then editors before the desktop.
    calls.clear();
    goMsg->STATUSFEHLER(false);
    // The protocol can be shown only after it was opened in this run; before that the command
    // gives an error and starts nothing.
    w.PRODATEIBEARBPROTO();
    EXPECT_EQ(goMsg->GETFEHLER(), "Text 35");
    EXPECT_TRUE(calls.empty());
    runStateOf(w)._LPROTOKOLLOFFEN = true;
    // For the protocol file, editors are tried first and the desktop opener last.
    w.PRODATEIBEARBPROTO();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), "gnome-text-editor " + gcProtocolDir + "protocol.log");
    EXPECT_EQ(calls.back(), "open " + gcProtocolDir + "protocol.log");

    // GPX target: no last resort.
    calls.clear();
    fileSettingsOf(w)._CDATEINAMEZ = file;
    fileSettingsOf(w)._LGPXZIEL = true;
    // A GPX target gets only the desktop opener, with no editor after it.
    w.PRODATEIBEARBZIEL();
    EXPECT_EQ(calls, (std::vector<std::string>{"open " + file}));

    // During a file run: nothing at all.
    calls.clear();
    goMsg->STATUSFEHLER(false);
    // During a file run none of the three display commands starts anything or reports an error,
    // even with an empty source name.
    glFileRunning = true;
    fileSettingsOf(w)._CDATEINAMEQ.clear();
    w.PRODATEIBEARBQUELL();
    w.PRODATEIBEARBZIEL();
    w.PRODATEIBEARBPROTO();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(goMsg->STATUSFEHLER());
    // Sets the internal viewer back on, since this test switched it off.
    glTextIntern = true;
}

// A fractal window stand-in: registers with the shell as kind 3, like the
// real one, and leaves the registry when it goes.
class FakeFractal : public DATAWINDOW {
public:
    // Registers in the shell's registry under "FRAKTAL" with kind 3. The fractal test counts open
    // windows by that kind.
    FakeFractal() : DATAWINDOW(nullptr) { goShell->REGISTERCHILD(this, "FRAKTAL", 3, "", 0); }
    ~FakeFractal() override {
        // Removes the window from the registry only while goShell exists, so destruction after the
        // shell is gone does nothing.
        if (goShell)
            goShell->REMOVECHILD(this);
    }
};

TEST_F(CommandsTest, FractalButtonAsksMakesPlacesAndLimits) {
    DTAKOORDTRANS& w = makeMain();
    std::vector<int> made;
    // Records the number each new window is given and hands back a window that registers itself as
    // kind 3.
    DTAKOORDTRANS::setFractalWindowMaker([&](int n) -> std::unique_ptr<WINDOW> {
        made.push_back(n);
        return std::make_unique<FakeFractal>();
    });
    // None open: the question; No makes nothing, Yes makes window 1.
    answer = platform::IDNO;
    // With no fractal window open, the button asks first, and No makes nothing.
    w.BUTFRAKTAL();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(made.empty());
    answer = platform::IDYES;
    w.BUTFRAKTAL();
    ASSERT_EQ(made, std::vector<int>{1});
    // One open and not minimised: the next one, 200 x 200, without a question.
    w.BUTFRAKTAL();
    ASSERT_EQ(made, (std::vector<int>{1, 2}));
    EXPECT_EQ(questions.size(), 2u);
    WINDOW* second = nullptr;
    // Walks the registry from index 1 and keeps the last kind-3 window found, which is the second
    // one made.
    for (int n = 1; n <= goShell->WINCOUNT(); ++n) {
        WINDOW* window = nullptr;
        int kind = 0;
        if (goShell->WININDEX(n, &window, nullptr, &kind) && kind == 3)
            second = window;
    }
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->SIZE().WIDTH, 200);
    EXPECT_EQ(second->SIZE().HEIGHT, 200);
    // Eight open: the error text with the limit, nothing made.
    while (made.size() < 8) w.BUTFRAKTAL();
    // The error status is cleared so the next check sees only the ninth press.
    goMsg->STATUSFEHLER(false);
    // With eight windows open, a further press makes nothing and raises an error.
    w.BUTFRAKTAL();
    EXPECT_EQ(made.size(), 8u);
    EXPECT_TRUE(goMsg->STATUSFEHLER());
    // The maker captures made by reference, so it is cleared before made goes out of scope.
    DTAKOORDTRANS::setFractalWindowMaker({});
}

}  // namespace
