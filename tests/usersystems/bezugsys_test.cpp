/*
 * These tests check DLGBEZUGSYS against the user systems of a recording main window. They cover
 * copying values in, which edits each method and shift count enables, applying, number
 * normalising, reset, definition files, damaged files and the ellipsoid button. Each test sets the
 * main window's fields, opens the dialog with SHOW and drives it with typeInto, clickRadio and its
 * commands. isApplied reads false after a typed value differs from what was applied, and true
 * again after DEACTIVATE, UEBERNEHMEN, a reset or a load.
 */
#include "usersystems/dlgbezugsys.h"

#include "geodesy/trevanto.h"
#include "shell/config.h"
#include "shell/menucommands.h"
#include "usersystems/install.h"
#include "tests/usersystems/usersys_fixture.h"

namespace {

using usersystest::UserSysTest;

// Shift 1 and then shift 2, each with three translations, three rotations and a scale, in the same
// order as the fields in twoShifts.
const char* const kEdits[14] = {"VX1", "VY1", "VZ1", "DRX1", "DRY1", "DRZ1", "MAS1",
                                "VX2", "VY2", "VZ2", "DRX2", "DRY2", "DRZ2", "MAS2"};

class BezugSysTest : public UserSysTest {
protected:
    std::unique_ptr<DLGBEZUGSYS> open() {
        auto dlg = std::make_unique<DLGBEZUGSYS>();
        dlg->SHOW();
        return dlg;
    }
    // The main window with two shifts of method w.
    void twoShifts(DTAKOORDTRANS& m, uint16_t method) {
        userSystemsOf(m)._WDATYP = method;
        userSystemsOf(m)._WUETYP = 2;
        BENUTZERSYSTEME& u = userSystemsOf(m);
        // Fields get 1 to 14 in kEdits order, so VX2 holds 8, DRX1 holds 4 and DRX2 holds 11.
        double* p[14] = {&u._NVX1, &u._NVY1, &u._NVZ1, &u._NDRX1, &u._NDRY1, &u._NDRZ1, &u._NMAS1,
                         &u._NVX2, &u._NVY2, &u._NVZ2, &u._NDRX2, &u._NDRY2, &u._NDRZ2, &u._NMAS2};
        for (int i = 0; i < 14; ++i) *p[i] = i + 1;
    }
    std::string userDatumText() {
        const char* text = nullptr;
        // Empty when the library call fails or gives no text.
        if (!getrefsys(1000, 10, 6, 6, &text, 0) || !text)
            return "";
        return text;
    }
};

TEST_F(BezugSysTest, CopyInAndEnabledEdits) {
    DTAKOORDTRANS& m = makeMain();
    twoShifts(m, 4);
    auto dlg = open();
    EXPECT_EQ(dlg->CAPTION(), "B 1");
    EXPECT_EQ(dlg->method(), 4);
    EXPECT_EQ(dlg->shiftCount(), 2);
    EXPECT_EQ(textOf(*dlg, "VX1"), "1.0");
    // With method 4 only the translations are enabled; rotations and scale show 0.0 even though
    // main holds 4 to 7 and 11 to 14.
    EXPECT_EQ(textOf(*dlg, "DRX1"), "0.0");  // Molodensky: rotations shown as 0
    EXPECT_EQ(textOf(*dlg, "VX2"), "8.0");
    EXPECT_EQ(textOf(*dlg, "MAS2"), "0.0");
    const bool enabled[14] = {1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(dlg->control<SINGLELINEEDIT>(kEdits[i])->ISENABLED(), enabled[i]) << i;
    EXPECT_TRUE(dlg->control<RADIOBUTTON>("MOLODENSKY")->PRESSED());
    EXPECT_TRUE(dlg->control<RADIOBUTTON>("UEBERGANG2")->PRESSED());
    EXPECT_EQ(textOf(*dlg, "TEXTGRUPPE4"), "B 2");
    // Method 3: the other rotation heading; one shift disables shift 2.
    clickRadio(*dlg, "HELMERTISO19111");
    clickRadio(*dlg, "UEBERGANG1");
    EXPECT_EQ(textOf(*dlg, "TEXTGRUPPE4"), "B 3");
    EXPECT_EQ(textOf(*dlg, "TEXTGRUPPE8"), "B 3");
    EXPECT_TRUE(dlg->control<SINGLELINEEDIT>("DRX1")->ISENABLED());
    EXPECT_FALSE(dlg->control<SINGLELINEEDIT>("VX2")->ISENABLED());
    EXPECT_EQ(textOf(*dlg, "VX2"), "8.0");  // texts kept
    EXPECT_FALSE(dlg->isApplied());
    // Out of range in the main window: shown as 1.
    userSystemsOf(m)._WDATYP = 9;
    userSystemsOf(m)._WUETYP = 0;
    dlg->UEBERNEHMEN();
    EXPECT_EQ(dlg->method(), 1);
    EXPECT_EQ(dlg->shiftCount(), 1);
    EXPECT_TRUE(dlg->isApplied());
}

TEST_F(BezugSysTest, ApplySumsShiftsAndZeroesIgnoredValues) {
    DTAKOORDTRANS& m = makeMain();
    twoShifts(m, 2);
    auto dlg = open();
    typeInto(*dlg, "VX1", "100");
    EXPECT_FALSE(dlg->isApplied());
    // Typing alone does not apply; leaving the dialog does.
    dlg->DEACTIVATE();
    EXPECT_TRUE(dlg->isApplied());
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NVX1, 100);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NVX2, 8);
    EXPECT_EQ(userSystemsOf(m)._CBKOM, "B 5");
    // Library: translations summed, rotations negated after summing.
    const std::string text = userDatumText();
    EXPECT_EQ(text.find("not set"), std::string::npos) << text;
    EXPECT_NE(text.find("108"), std::string::npos) << text;
    EXPECT_NE(text.find("-15"), std::string::npos) << text;  // -(4 + 11)
    // Molodensky with one shift: rotations, scale and shift 2 stored as 0.
    clickRadio(*dlg, "MOLODENSKY");
    clickRadio(*dlg, "UEBERGANG1");
    // With one shift and method 4, SPEICHERN stores zeros for everything not shown as enabled.
    dlg->SPEICHERN();
    EXPECT_EQ(userSystemsOf(m)._WDATYP, 4);
    EXPECT_EQ(userSystemsOf(m)._WUETYP, 1);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NDRX1, 0);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NMAS1, 0);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NVX2, 0);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NVX1, 100);
}

TEST_F(BezugSysTest, EditNormalisingAndReset) {
    DTAKOORDTRANS& m = makeMain();
    m.STANDARDBEZSYS();
    auto dlg = open();
    typeInto(*dlg, "VY1", "0");
    EXPECT_TRUE(dlg->isApplied());  // "0" normalises to the shown "0.0"
    // Text that is not a number leaves 0.0 shown and nothing changed.
    typeInto(*dlg, "VY1", "abc");
    EXPECT_EQ(textOf(*dlg, "VY1"), "0.0");
    EXPECT_TRUE(dlg->isApplied());
    // A comma is taken as the decimal point.
    typeInto(*dlg, "VY1", "1,5");
    EXPECT_EQ(textOf(*dlg, "VY1"), "1.5");
    EXPECT_FALSE(dlg->isApplied());
    // The reset asks first: IDNO keeps the values, IDYES zeroes them, restores the description and
    // clears main's description.
    reply = platform::IDNO;
    dlg->BUTSTANDARD();
    EXPECT_EQ(textOf(*dlg, "VY1"), "1.5");
    reply = platform::IDYES;
    dlg->BUTSTANDARD();
    EXPECT_EQ(textOf(*dlg, "VY1"), "0.0");
    EXPECT_EQ(dlg->description(), "B 5");
    EXPECT_EQ(userSystemsOf(m)._CBKOM, "");
    EXPECT_TRUE(dlg->isApplied());
}

TEST_F(BezugSysTest, DefinitionFileWrittenAndReadBack) {
    DTAKOORDTRANS& m = makeMain();
    twoShifts(m, 4);
    auto dlg = open();
    // The disabled DRX1 still writes 0.0, as the file shows.
    dlg->control<SINGLELINEEDIT>("DRX1")->TEXTVALUE("5.0");  // disabled, ignored
    const std::string path = files.path() + "datum.knt";
    chosenFile = path;
    dlg->PROKONFSICHERN("Datum \xE4");
    // A header line, the method, the shift count, the 14 values and the description, each ending
    // in CR LF.
    EXPECT_EQ(readFileBytes(path),
              "PLANOVEX KNT\r\n4\r\n2\r\n1.0\r\n2.0\r\n3.0\r\n0.0\r\n0.0\r\n0.0\r\n0.0\r\n"
              "8.0\r\n9.0\r\n10.0\r\n0.0\r\n0.0\r\n0.0\r\n0.0\r\nDatum \xE4\r\n");
    EXPECT_EQ(dlg->description(), "Datum \xE4");
    EXPECT_EQ(userSystemsOf(m)._CBKOM, "");

    // Method 7 loads as 1, count 0 as one shift; texts taken as they stand.
    writeFileBytes(path, "PLANOVEX KNT\r\n7\r\n0\r\n12\r\n2.0\r\n3.0\r\n1.0\r\n1.0\r\n1.0\r\n1.0\r\n"
                         "9.0\r\n9.0\r\n9.0\r\n9.0\r\n9.0\r\n9.0\r\n9.0\r\nLoaded\r\n");
    EXPECT_EQ(dlg->PROKONFLADEN(), "Loaded");
    EXPECT_EQ(dlg->method(), 1);
    EXPECT_EQ(dlg->shiftCount(), 1);
    EXPECT_EQ(textOf(*dlg, "VX1"), "12");
    EXPECT_EQ(userSystemsOf(m)._WDATYP, 1);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NVX1, 12);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NVX2, 0);
    EXPECT_EQ(userSystemsOf(m)._CBKOM, "Loaded");
    EXPECT_TRUE(dlg->isApplied());
    // Leaving "12" normalises it to "12.0": a change.
    typeInto(*dlg, "VX1", "12");
    EXPECT_FALSE(dlg->isApplied());
}

TEST_F(BezugSysTest, DamagedFilesAreRefused) {
    DTAKOORDTRANS& m = makeMain();
    m.STANDARDBEZSYS();
    auto dlg = open();
    const std::string path = files.path() + "bad.knt";
    chosenFile = path;
    // A wrong header, an out-of-range method, a 1025-character value and a 17 KB file with no line
    // breaks. Each is refused with the same error, and main's method stays 1.
    const std::string cases[] = {
        "PLANOVEX KNE\r\n1\r\n1\r\n",
        "PLANOVEX KNT\r\n99999\r\n1\r\n",
        "PLANOVEX KNT\r\n1\r\n1\r\n" + std::string(1025, '1') + "\r\n",
        std::string(17 * 1024, 'P'),
    };
    for (const std::string& bytes : cases) {
        writeFileBytes(path, bytes);
        EXPECT_EQ(dlg->PROKONFLADEN(), "B 5");
        EXPECT_EQ(lastError(), path + ": B 10");
        EXPECT_EQ(userSystemsOf(m)._WDATYP, 1);
    }
}

TEST_F(BezugSysTest, EllipsoidButtonOpensOneDialog) {
    makeMain();
    installUserSystemDialogs();
    auto dlg = open();
    // A second click must not open a second ellipsoid dialog.
    dlg->BUTUSERELLIPSOID();
    dlg->BUTUSERELLIPSOID();
    int count = 0;
    for (const CHILDENTRY& e : shell->childWindows()) count += e.key == "ELLIPSOID";
    EXPECT_EQ(count, 1);
    shell->PROUSERELLIPSOID();  // closes it
    EXPECT_FALSE(shell->WINGET("ELLIPSOID"));
    // The makers installUserSystemDialogs set are cleared so no later test inherits them.
    for (const char* key : {"KOORDSYS", "BEZSYS", "ELLIPSOID"}) setToolWindowMaker(key, {});
}

}  // namespace
