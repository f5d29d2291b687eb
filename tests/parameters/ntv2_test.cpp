// The NTv2 grid dialog: grid files attached by hand (binary, text grids
// converted on request, a binary twin taken at once), bad files refused,
// the folder assignment with the installed BETA2007 grid, withdrawal and
// the polygon-validity switch.
#include <gtest/gtest.h>

#include <filesystem>

#include "geodesy/trevanto.h"
#include "parameters/dlgaktpar.h"
#include "parameters/dlgntv2.h"
#include "platform/filedialog.h"
#include "shell/config.h"
#include "shell/dlgdateitools.h"
#include "tests/parameters/params_fixture.h"
#include "tests/support/filedialog_answer.h"

namespace {

// A text grid over 8..10 E, 50..51 N (DHDN to ETRS89 shape, constant shifts).
std::string smallGsa() {
    // The header spans 180000 to 183600 seconds of latitude and -36000 to -28800 of longitude in
    // 1800-second steps, so 3 rows times 5 columns give the 15 records GS_COUNT announces.
    std::string s =
        "NUM_OREC 11\nNUM_SREC 11\nNUM_FILE 1\nGS_TYPE SECONDS\nVERSION NTv2.0\nSYSTEM_F DHDN90\n"
        "SYSTEM_T ETRS89\nMAJOR_F 6377397.155\nMINOR_F 6356078.963\nMAJOR_T 6378137.000\n"
        "MINOR_T 6356752.314\nSUB_NAME TEST\nPARENT NONE\nCREATED 01-01-24\nUPDATED 01-01-24\n"
        "S_LAT 180000.0\nN_LAT 183600.0\nE_LONG -36000.0\nW_LONG -28800.0\nLAT_INC 1800.0\nLONG_INC 1800.0\n"
        "GS_COUNT 15\n";
    // Each record gives the same latitude and longitude shift with zero accuracies, so every point
    // of the grid shifts alike.
    for (int i = 0; i < 15; ++i) s += "1.500000 -2.250000 0.000000 0.000000\n";
    return s + "END\n";
}

// The file dialog is answered from pick and the folder dialog from folder instead of asking, and
// each file dialog request is kept in requests for the tests to inspect.
class Ntv2Test : public paramtest::ParamTest {
protected:
    void SetUp() override {
        ParamTest::SetUp();
        platform::setFileDialogHandler(testsupport::answerFileDialog(pick, requests));
        setFolderDialogHandler([this](WINDOW*, const std::string&, const std::string&) { return folder; });
    }
    void TearDown() override {
        // setntvbinautofile and setntvbinautodir are reset to empty and both dialog handlers
        // removed, so the next test starts without this one's settings.
        setntvbinautofile("");
        setntvbinautodir("");
        platform::setFileDialogHandler({});
        setFolderDialogHandler({});
        ParamTest::TearDown();
    }
    // PRONTV2 opens the dialog through the shell; the window is then looked up under its registry
    // key, giving null if it is not registered or is not a DLGNTV2.
    DLGNTV2* open() {
        shell->PRONTV2();
        WINDOW* w = nullptr;
        return shell->WINGET("NTV2", &w) ? dynamic_cast<DLGNTV2*>(w) : nullptr;
    }
    // pick must be set before the command runs, because the file dialog that the command opens is
    // answered with it.
    void choose(DLGNTV2& d, const std::string& file) {
        pick = file;
        d.runCommand("BUTDATEIWAEHL");
    }

    TempDir dir;
    std::string pick;
    std::string folder;
    std::vector<platform::FileDialogRequest> requests;
};

TEST_F(Ntv2Test, TextGridIsConvertedOnYesAndItsBinaryGridTaken) {
    DTAKOORDTRANS& w = window();
    writeFileBytes(dir.file("test.gsa"), smallGsa());
    gcNtv2Dir = dir.path();
    DLGNTV2* d = open();
    ASSERT_TRUE(d);
    choose(*d, dir.file("test.gsa"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filterIndex, 3);  // no current file: "*.gsb;*.gsa"
    EXPECT_EQ(requests[0].filters.size(), 4u);
    // gcNtv2Dir is set before the dialog opens, so the dialog starts in that folder with a
    // wildcard name.
    EXPECT_EQ(requests[0].fileName, dir.path() + "*.*");
    ASSERT_EQ(questions.size(), 1u);
    // The one question is the conversion offer; the fixture answers Yes, so test.gsb is written
    // next to the text grid and attached.
    EXPECT_EQ(questions[0], "DLGNTV2 9");
    EXPECT_TRUE(std::filesystem::exists(dir.file("test.gsb")));
    EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, dir.file("test.gsb"));
    EXPECT_EQ(d->_CDATEINAME, dir.file("test.gsb"));
    EXPECT_EQ(d->templateControls().find("SLEDATEINAME")->TEXTVALUE(), dir.file("test.gsb"));
    EXPECT_NE(d->headerText().find("DHDN90"), std::string::npos);
    EXPECT_EQ(gcNtv2Dir, dir.path());
    // With a current ".gsb" file the dialog opens on it, filter "*.gsb".
    pick.clear();
    // With pick empty, the file dialog is answered as cancelled.
    d->BUTDATEIWAEHL();
    EXPECT_EQ(requests.back().filterIndex, 1);
    EXPECT_EQ(requests.back().fileName, dir.file("test.gsb"));
    EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, dir.file("test.gsb"));  // cancelled: nothing changed

    // The text grid again: its binary twin is taken without a question.
    std::filesystem::copy_file(dir.file("test.gsa"), dir.file("other.gsa"));
    std::filesystem::copy_file(dir.file("test.gsb"), dir.file("other.gsb"));
    choose(*d, dir.file("other.gsa"));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, dir.file("other.gsb"));
    // Choosing the current file again changes nothing.
    choose(*d, dir.file("other.gsb"));
    EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, dir.file("other.gsb"));
}

TEST_F(Ntv2Test, RefusedFilesLeaveThePreviousGridInUse) {
    DTAKOORDTRANS& w = window();
    writeFileBytes(dir.file("good.gsa"), smallGsa());
    // The binary grid is made beforehand, so choosing it attaches it without any question.
    ASSERT_TRUE(convntvascii2bin(dir.file("good.gsa").c_str(), dir.file("good.gsb").c_str()));
    DLGNTV2* d = open();
    ASSERT_TRUE(d);
    choose(*d, dir.file("good.gsb"));
    ASSERT_EQ(ntv2Of(w)._CDATEINAMENTV2, dir.file("good.gsb"));
    const std::string header = d->headerText();
    ASSERT_FALSE(header.empty());

    struct Case {
        std::string file;
        std::string content;
        std::string notice;
    };
    // A file with the binary extension but unreadable content and a file with an unknown extension
    // get different notices, 10 and 7.
    const Case cases[] = {
        {"garbage.gsb", "this is not a grid file at all, not even close to one", "DLGNTV2 10"},
        {"notes.txt", "no grid either", "DLGNTV2 7"},
    };
    for (const Case& c : cases) {
        writeFileBytes(dir.file(c.file), c.content);
        choose(*d, dir.file(c.file));
        EXPECT_EQ(goMsg->GETFEHLER(), c.notice) << c.file;
        EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, dir.file("good.gsb")) << c.file;
        EXPECT_EQ(d->_CDATEINAME, dir.file("good.gsb")) << c.file;
        EXPECT_EQ(d->templateControls().find("SLEDATEINAME")->TEXTVALUE(), dir.file("good.gsb"));
        EXPECT_EQ(d->headerText(), header) << c.file;
    }
    // The protocol file.
    gcProtocolDir = dir.path();
    writeFileBytes(dir.file("protocol.log"), "log");
    choose(*d, dir.file("PROTOCOL.LOG"));
    EXPECT_EQ(goMsg->GETFEHLER(), "DLGNTV2 6");
    EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, dir.file("good.gsb"));
    // A text grid answered No: untouched, nothing converted.
    writeFileBytes(dir.file("new.gsa"), smallGsa());
    // Answering No to the conversion question must neither write new.gsb nor change the attached
    // grid.
    answer = platform::IDNO;
    choose(*d, dir.file("new.gsa"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.gsb")));
    EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, dir.file("good.gsb"));
    // A text grid named ".gsb" is not converted onto itself.
    writeFileBytes(dir.file("text.gsb"), smallGsa());
    // The answer is Yes again, so the refusal of text.gsb comes from the dialog with notice 8, and
    // the file keeps its exact bytes.
    answer = platform::IDYES;
    choose(*d, dir.file("text.gsb"));
    EXPECT_EQ(goMsg->GETFEHLER(), "DLGNTV2 8");
    EXPECT_EQ(readFileBytes(dir.file("text.gsb")), smallGsa());
    EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, dir.file("good.gsb"));
}

TEST_F(Ntv2Test, FolderAssignmentTakesTheGridOfTheSourceReferenceSystem) {
    const std::string proj = "/usr/share/proj/";
    if (!std::filesystem::exists(proj + "BETA2007.gsb"))
        GTEST_SKIP() << "BETA2007.gsb is not installed";
    DTAKOORDTRANS& w = window();
    select(w, 6, 17, 6, 18);  // DHDN (BETA2007) to ETRS89
    DLGNTV2* d = open();
    ASSERT_TRUE(d);
    // The automatic radio without a folder only switches the mode.
    d->templateControls().get<RADIOBUTTON>("RADIOVERZWAEHL")->click();
    EXPECT_TRUE(ntv2Of(w)._LZUORDAUTONTV2);
    EXPECT_FALSE(d->templateControls().find("BUTDATEIWAEHL")->ISENABLED());
    EXPECT_TRUE(d->templateControls().find("BUTVERZWAEHL")->ISENABLED());
    EXPECT_TRUE(ntv2Of(w)._CDATEINAMENTV2.empty());

    // The folder comes back without a trailing slash and is stored with one; the grid is then
    // picked from it to match the source reference system.
    folder = "/usr/share/proj";
    d->runCommand("BUTVERZWAEHL");
    EXPECT_EQ(ntv2Of(w)._CVERZNAMENTV2, proj);
    EXPECT_EQ(ntv2Of(w)._CDATEINAMENTV2, proj + "BETA2007.gsb");
    EXPECT_EQ(d->_CDATEINAME, proj + "BETA2007.gsb");
    EXPECT_FALSE(d->headerText().empty());

    // Withdrawal clears file and folder but keeps the mode; the system
    // parameters window recomposes.
    shell->PROAKTUELLEPARAMETER();
    WINDOW* p = nullptr;
    ASSERT_TRUE(shell->WINGET("AKTPAR", &p));
    const int before = dynamic_cast<DLGAKTPAR*>(p)->compositions();
    d->runCommand("BUTDEAKTIV");
    EXPECT_TRUE(ntv2Of(w)._CDATEINAMENTV2.empty());
    EXPECT_TRUE(ntv2Of(w)._CVERZNAMENTV2.empty());
    EXPECT_TRUE(d->headerText().empty());
    EXPECT_TRUE(ntv2Of(w)._LZUORDAUTONTV2);
    EXPECT_EQ(dynamic_cast<DLGAKTPAR*>(p)->compositions(), before + 1);
    // Again with nothing set: nothing at all.
    d->runCommand("BUTDEAKTIV");
    EXPECT_EQ(dynamic_cast<DLGAKTPAR*>(p)->compositions(), before + 1);
}

TEST_F(Ntv2Test, CopyInWithdrawsAStoredFileThatNoLongerReads) {
    DTAKOORDTRANS& w = window();
    // The stored file and folder do not exist; opening the dialog clears both in the main window,
    // while the polygon flag survives.
    ntv2Of(w)._CDATEINAMENTV2 = dir.file("gone.gsb");
    ntv2Of(w)._CVERZNAMENTV2 = dir.path() + "missing/";
    ntv2Of(w)._LPOLYVALIDNTV2 = true;
    DLGNTV2* d = open();
    ASSERT_TRUE(d);
    EXPECT_TRUE(ntv2Of(w)._CDATEINAMENTV2.empty());
    EXPECT_TRUE(ntv2Of(w)._CVERZNAMENTV2.empty());
    EXPECT_TRUE(d->_CDATEINAME.empty());
    auto* poly = d->templateControls().get<CHECKBOX>("CHECKPOLYVALID");
    EXPECT_TRUE(poly->CHECKED());
    // Each click on the box writes the flag back to the main window at once, with no apply step.
    poly->click();
    EXPECT_FALSE(ntv2Of(w)._LPOLYVALIDNTV2);
    poly->click();
    EXPECT_TRUE(ntv2Of(w)._LPOLYVALIDNTV2);
    // Closing changes nothing in the main window.
    d->runCommand("BUTBEENDEN");
    EXPECT_FALSE(shell->WINGET("NTV2"));
    EXPECT_TRUE(ntv2Of(w)._LPOLYVALIDNTV2);
}

}  // namespace
