#include "usersystems/dlgellipsoid.h"

#include <cmath>

#include "foundation/inifiles.h"
#include "foundation/numbers.h"
#include "geodesy/trevanto.h"
#include "shell/config.h"
#include "shell/menucommands.h"
#include "tests/usersystems/usersys_fixture.h"
#include "usersystems/install.h"

namespace {

using usersystest::UserSysTest;

class EllipsoidTest : public UserSysTest {
protected:
    // The main window with a user ellipsoid on the source side and the
    // library's ellipsoid 10 on the target side.
    std::unique_ptr<DLGELLIPSOID> open(uint16_t source = 1000, uint16_t target = 10) {
        DTAKOORDTRANS& m = *main;
        userSystemsOf(m)._NELLQ = source;
        userSystemsOf(m)._NELLZ = target;
        userSystemsOf(m)._NHAGRQ = 6400000;
        userSystemsOf(m)._NHAKLQ = 6380000;
        userSystemsOf(m)._NHAGRZ = 6378137;
        userSystemsOf(m)._NHAKLZ = 6356752.314;
        auto dlg = std::make_unique<DLGELLIPSOID>();
        dlg->SHOW();
        return dlg;
    }
};

TEST_F(EllipsoidTest, OpensRegisteredWithTheMainWindowsValues) {
    makeMain();
    auto dlg = open();
    WINDOW* found = nullptr;
    ASSERT_TRUE(shell->WINGET("ELLIPSOID", &found));
    EXPECT_EQ(found, dlg.get());
    EXPECT_EQ(dlg->CAPTION(), "E 1");
    EXPECT_EQ(dlg->sourceChoice(), 1000);
    EXPECT_EQ(textOf(*dlg, "HAGRQ"), "6400000.0");
    EXPECT_EQ(textOf(*dlg, "HAKLQ"), "6380000.0");
    EXPECT_EQ(textOf(*dlg, "FLATTQ"), "320.0");
    EXPECT_TRUE(dlg->control<SINGLELINEEDIT>("HAGRQ")->ISENABLED());
    // Target: library ellipsoid 10, edits disabled with the library's axes.
    double a = 0, b = 0;
    ASSERT_TRUE(getelltarget(10, &a, &b));
    EXPECT_EQ(textOf(*dlg, "HAGRZ"), NORMNUM(a, 14, true));
    EXPECT_FALSE(dlg->control<SINGLELINEEDIT>("HAGRZ")->ISENABLED());
    EXPECT_TRUE(dlg->control<RADIOBUTTON>("RADIOBUTTON10")->PRESSED());
    EXPECT_TRUE(dlg->control<RADIOBUTTON>("RADIOBUTTON11")->PRESSED());
    EXPECT_TRUE(dlg->isApplied());
    EXPECT_EQ(dlg->description(), "E 5");  // empty main description
    dlg->BUTBEENDEN();
    EXPECT_FALSE(shell->WINGET("ELLIPSOID"));
    EXPECT_EQ(GETINISTRING("EllipsoidFenster", "Ansicht", userIni()).size(), 10u);
}

TEST_F(EllipsoidTest, CheckOfTheParameters) {
    makeMain();
    auto dlg = open();
    struct Case {
        double a, b, f;
        int mode;
        bool ok;
        double derived;
    };
    const Case cases[] = {
        {6400000, 6380000, 0, 1, true, 320},          // 1/f from a and b
        {6400000, 6400000, 0, 1, true, 0},            // sphere
        {6400000, 6399000, 0, 1, false, 0},           // 1/f 6400 above 2000
        {5999999, 5999999, 0, 1, false, 0},           // axis below the range
        {6700001, 6400000, 0, 1, false, 0},           // axis above the range
        {6380000, 6400000, 0, 1, false, 0},           // b greater than a
        {6700000, 6000000, 0, 1, true, 6700000.0 / 700000},  // both limits inclusive
        {6400000, 0, 0, 2, true, 6400000},            // 1/f 0: b = a
        {6400000, 0, 320, 2, true, 6380000},          // b from a and 1/f
        {6400000, 0, 0.5, 2, false, 0},               // b would be negative
        {6400000, 0, 2000.5, 2, false, 0},            // 1/f out of range
        {6400000, 0, 0, 3, false, 0},                 // unknown mode
    };
    for (const Case& c : cases) {
        double b = c.b, f = c.f;
        EXPECT_EQ(dlg->CALCELLPAR(c.a, b, f, c.mode), c.ok) << c.a << " " << c.b << " " << c.f << " " << c.mode;
        if (c.ok) {
            EXPECT_NEAR(c.mode == 1 ? f : b, c.derived, 1e-6);
        }
    }
    double b = 6399000, f = 0;
    dlg->CALCELLPAR(6400000, b, f, 1);
    EXPECT_EQ(lastError(), "E 2");
    EXPECT_TRUE(errorShown());
    b = 6380000;
    dlg->CALCELLPAR(6400000, b, f, 1);
    EXPECT_FALSE(errorShown());
}

TEST_F(EllipsoidTest, EditingDerivesAndMarksChanges) {
    makeMain();
    auto dlg = open();
    // Same number in another notation: nothing changes.
    typeInto(*dlg, "HAGRQ", "6400000");
    EXPECT_EQ(textOf(*dlg, "HAGRQ"), "6400000.0");
    EXPECT_TRUE(dlg->isApplied());
    // b too close to a: 1/f above 2000, error, 1/f empty, the value stays.
    typeInto(*dlg, "HAKLQ", "6399000");
    EXPECT_EQ(textOf(*dlg, "HAKLQ"), "6399000.0");
    EXPECT_EQ(textOf(*dlg, "FLATTQ"), "");
    EXPECT_EQ(lastError(), "E 2");
    EXPECT_FALSE(dlg->isApplied());
    // 1/f typed: b derived from a.
    typeInto(*dlg, "FLATTQ", "320");
    EXPECT_EQ(textOf(*dlg, "HAKLQ"), "6380000.0");
    // 1/f 0.5: b negative: b emptied, remembered b 0.
    typeInto(*dlg, "FLATTQ", "0,5");
    EXPECT_EQ(textOf(*dlg, "FLATTQ"), "0.5");
    EXPECT_EQ(textOf(*dlg, "HAKLQ"), "");
    // a = b sphere through 1/f 0.
    typeInto(*dlg, "FLATTQ", "0");
    EXPECT_EQ(textOf(*dlg, "HAKLQ"), "6400000.0");
}

TEST_F(EllipsoidTest, SwitchingSidesKeepsTypedValuesAndApplies) {
    DTAKOORDTRANS& m = makeMain();
    auto dlg = open(10, 10);
    EXPECT_FALSE(dlg->control<SINGLELINEEDIT>("HAGRQ")->ISENABLED());
    clickRadio(*dlg, "RADIOBUTTON10");
    EXPECT_EQ(dlg->sourceChoice(), 1000);
    EXPECT_EQ(textOf(*dlg, "HAGRQ"), "6400000.0");  // main window's stored user values
    typeInto(*dlg, "HAGRQ", "6390000");
    clickRadio(*dlg, "RADIOBUTTON1");
    clickRadio(*dlg, "RADIOBUTTON10");
    EXPECT_EQ(textOf(*dlg, "HAGRQ"), "6390000.0");
    EXPECT_FALSE(dlg->isApplied());
    // Leaving the dialog with changes applies them: main window and library.
    dlg->DEACTIVATE();
    EXPECT_TRUE(dlg->isApplied());
    EXPECT_EQ(userSystemsOf(m)._NELLQ, 1000);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NHAGRQ, 6390000);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NHAKLQ, 6380000);
    EXPECT_EQ(userSystemsOf(m)._CEKOM, "E 5");
    double a = 0, b = 0;
    ASSERT_TRUE(getellsource(1000, &a, &b));
    EXPECT_DOUBLE_EQ(a, 6390000);
    EXPECT_DOUBLE_EQ(b, 6380000);
}

TEST_F(EllipsoidTest, ResetOnlyOnYes) {
    DTAKOORDTRANS& m = makeMain();
    auto dlg = open();
    typeInto(*dlg, "HAGRQ", "6390000");
    reply = platform::IDNO;
    dlg->BUTSTANDARD();
    EXPECT_EQ(boxes.back().text, "E 4");
    EXPECT_EQ(boxes.back().type, 36u);
    EXPECT_EQ(userSystemsOf(m)._NELLQ, 1000);
    reply = platform::IDYES;
    dlg->BUTSTANDARD();
    EXPECT_EQ(userSystemsOf(m)._NELLQ, 10);
    EXPECT_EQ(dlg->sourceChoice(), 10);
    EXPECT_TRUE(dlg->isApplied());
    // Back to 1000: the values typed earlier in this dialog reappear.
    clickRadio(*dlg, "RADIOBUTTON10");
    EXPECT_EQ(textOf(*dlg, "HAGRQ"), "6390000.0");
}

TEST_F(EllipsoidTest, ClosingAppliesPendingEntry) {
    DTAKOORDTRANS& m = makeMain();
    auto dlg = open();
    SINGLELINEEDIT* edit = dlg->control<SINGLELINEEDIT>("HAGRQ");
    CONTROLEVENT in{edit, "HAGRQ", true};
    dlg->EDITFOCUSCHANGE(in);
    edit->TEXTVALUE("6395000");
    dlg->BUTBEENDEN();  // the edit still has the focus
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NHAGRQ, 6395000);
}

TEST_F(EllipsoidTest, DefinitionFileWrittenAndReadBack) {
    DTAKOORDTRANS& m = makeMain();
    auto dlg = open(1000, 1000);
    const std::string path = files.path() + "ell.kne";
    chosenFile = path;
    dlg->PROKONFSICHERN("Meine \xC4nderung");
    EXPECT_EQ(readFileBytes(path),
              "PLANOVEX KNE\r\n1000\r\n1000\r\n6400000.0\r\n6380000.0\r\n6378137.0\r\n6356752.314\r\n"
              "Meine \xC4nderung\r\n");
    EXPECT_EQ(dlg->description(), "Meine \xC4nderung");
    EXPECT_EQ(gcConfigDir, files.path());
    ASSERT_FALSE(requests.empty());
    EXPECT_FALSE(requests.back().open);
    EXPECT_EQ(requests.back().caption, gcProductTitle + " -- E 11");

    // A file with a library number and other axes: the library's axes show.
    writeFileBytes(path, "PLANOVEX KNE\r\n0004\r\n1000\r\n1.0\r\n2.0\r\n6390000.0\r\n6370000.0\r\nDesc\r\nextra\r\n");
    EXPECT_EQ(dlg->PROKONFLADEN(), "Desc");
    double a = 0, b = 0;
    ASSERT_TRUE(getellsource(4, &a, &b));
    EXPECT_EQ(textOf(*dlg, "HAGRQ"), NORMNUM(a, 14, true));
    EXPECT_EQ(userSystemsOf(m)._NELLQ, 4);
    EXPECT_EQ(userSystemsOf(m)._NELLZ, 1000);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NHAGRZ, 6390000);
    EXPECT_EQ(userSystemsOf(m)._CEKOM, "Desc");
    EXPECT_EQ(textOf(*dlg, "FLATTZ"), "319.5");
    ASSERT_TRUE(getelltarget(1000, &a, &b));
    EXPECT_DOUBLE_EQ(b, 6370000);

    // Short file, LF only: missing lines count as empty; axes 0 fall back
    // to the main window's.
    writeFileBytes(path, "PLANOVEX KNE\n1000\n1000\n");
    EXPECT_EQ(dlg->PROKONFLADEN(), "");
    EXPECT_EQ(textOf(*dlg, "HAGRQ"), NORMNUM(userSystemsOf(m)._NHAGRQ, 14, true));
}

TEST_F(EllipsoidTest, DamagedFilesAreRefused) {
    DTAKOORDTRANS& m = makeMain();
    auto dlg = open();
    const std::string path = files.path() + "bad.kne";
    chosenFile = path;
    const std::string cases[] = {
        "PLANOVEX KND\r\n1000\r\n1000\r\n",                      // other kind
        "",                                                      // empty
        "PLANOVEX KNE\r\n70000\r\n1000\r\n",                     // number beyond 16 bits
        "PLANOVEX KNE\r\n-5\r\n1000\r\n",                        // negative number
        "PLANOVEX KNE\r\n1000\r\n" + std::string(5000, '9') + "\r\n",  // overlong line
        "PLANOVEX KNE\r\n1000\r\n1000\r\n" + std::string(20000, '\n'),  // oversized
        std::string("PLANOVEX KNE\r\n10\0 00\r\n", 22),           // NUL byte
    };
    for (const std::string& bytes : cases) {
        writeFileBytes(path, bytes);
        EXPECT_EQ(dlg->PROKONFLADEN(), "E 5");
        EXPECT_EQ(lastError(), path + ": E 10");
        EXPECT_EQ(userSystemsOf(m)._NELLQ, 1000);
        EXPECT_EQ(dlg->sourceChoice(), 1000);
    }
    chosenFile = files.path() + "missing.kne";
    dlg->PROKONFLADEN();
    EXPECT_EQ(lastError(), chosenFile + ": E 9");
    // Cancelled: nothing read.
    chosenFile.clear();
    const std::string dir = gcConfigDir;
    EXPECT_EQ(dlg->PROKONFLADEN(), "E 5");
    EXPECT_EQ(gcConfigDir, dir);
    // Save into a folder that does not exist: reported, description kept.
    chosenFile = files.path() + "nofolder/x.kne";
    dlg->PROKONFSICHERN("new");
    EXPECT_EQ(lastError(), chosenFile + ": E 9");
    EXPECT_EQ(dlg->description(), "E 5");
}

TEST_F(EllipsoidTest, MenuCommandTogglesThroughInstalledMaker) {
    makeMain();
    installUserSystemDialogs();
    shell->PROUSERELLIPSOID();
    WINDOW* w = nullptr;
    ASSERT_TRUE(shell->WINGET("ELLIPSOID", &w));
    EXPECT_NE(dynamic_cast<DLGELLIPSOID*>(w), nullptr);
    shell->PROUSERELLIPSOID();
    EXPECT_FALSE(shell->WINGET("ELLIPSOID"));
    for (const char* key : {"KOORDSYS", "BEZSYS", "ELLIPSOID"}) setToolWindowMaker(key, {});
}

}  // namespace
