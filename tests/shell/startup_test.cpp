// The start routine's steps and the shutdown order, with a scratch
// installation and a stand-in geodetic library.
#include "controls/menuextra.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "platform/dbf.h"
#include "platform/menu.h"
#include "platform/runtime.h"
#include "shell/winshell.h"
#include "tests/shell/shell_fixture.h"

#include <cstdio>

using namespace shelltest;

namespace {

// On CLOSE it logs the FensOffen value that is in the user ini at that moment. Then it takes
// itself out of the shell's registry, but only while goShell is set. The log therefore shows
// whether the open windows were saved before they were closed.
class ToolWindow : public DATAWINDOW {
public:
    ToolWindow(std::vector<std::string>& log, std::string key) : log_(log), key_(std::move(key)) {}
    void CLOSE() override {
        log_.push_back(key_ +
                       " sees FensOffen=" + GETINISTRING("Config", "FensOffen", gcUserDir + "planovex.ini"));
        if (goShell)
            goShell->REMOVECHILD(this);
    }

private:
    std::vector<std::string>& log_;
    std::string key_;
};

// Registers itself as goMainWin on construction. Its CLOSE logs whether goMsg still exists, which
// shows where the main window falls in the shutdown order. The constants flag decides whether the
// start also opens the constants window.
class MainWindow : public DATAWINDOW, public CONSTANTSSTATE {
public:
    MainWindow(WINDOW* owner, std::vector<std::string>& log, bool constants)
        : DATAWINDOW(owner), log_(log), constants_(constants) {
        goMainWin = this;
    }
    void CLOSE() override { log_.push_back("main closes, goMsg " + std::string(goMsg ? "set" : "gone")); }
    bool constantsOrMultipliersOn() const override { return constants_; }

private:
    std::vector<std::string>& log_;
    bool constants_;
};

class StartTest : public ShellTest {
protected:
    // The base set-up runs first, so the folders and hooks exist before the library is installed.
    // Each library entry records its call in calls. setdllinit reports success or failure from
    // libraryStarts. The decimal separator starts as ',' so a test can see whether the start
    // changed it.
    void SetUp() override {
        ShellTest::SetUp();
        GEODETICLIBRARY lib;
        lib.setdllinit = [this] {
            calls.push_back("setdllinit");
            return libraryStarts ? 1 : 0;
        };
        lib.geterrorcode = [this](const char** text) {
            calls.push_back("geterrorcode");
            *text = "Registry file units.tsv, line 3: bad value";
            return 1;
        };
        lib.setmultithreading = [this](int32_t on) {
            calls.push_back("setmultithreading " + std::to_string(on));
            return 1;
        };
        lib.setstaticuse = [this](int32_t on) {
            calls.push_back("setstaticuse " + std::to_string(on));
            return 1;
        };
        lib.setstringallocate = [this](int32_t on) {
            calls.push_back("setstringallocate " + std::to_string(on));
            return 1;
        };
        setGeodeticLibrary(lib);
        platform::setDecimalSeparator(',');
    }
    // Windows are released before the base TearDown clears the hooks and globals, because they may
    // still refer to goShell or goMainWin.
    void TearDown() override {
        releaseStartedWindows();
        platform::setDecimalSeparator('.');
        ShellTest::TearDown();
    }
    // A user folder whose planovex.ini holds the current version and the
    // given [Config] entries.
    void prepareConfig(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::filesystem::create_directories(userDir());
        WRITEINISTRING("Copyright", "Version", "PLANOVEXpro 23.25", userIni());
        for (const auto& e : entries) WRITEINISTRING("Config", e.first, e.second, userIni());
    }
    std::string config(const char* key) { return GETINISTRING("Config", key, userIni()); }

    // Library calls in the order they were made.
    std::vector<std::string> calls;
    bool libraryStarts = true;
};

}  // namespace

// Greeting and tool tips are switched off here. Both come back later as unchecked menu items and
// are written back unchanged when the shell ends.
TEST_F(StartTest, StartsShowsTheShellAndEndsAfterTheExitQuestion) {
    prepareConfig({{"Sprache", "ger"}, {"Begruessung", "F"}, {"Tooltip", "F"}});
    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    EXPECT_EQ(calls, (std::vector<std::string>{"setdllinit", "setmultithreading 0", "setstaticuse 1",
                                               "setstringallocate 1"}));
    EXPECT_TRUE(boxes.empty());
    // Runtime settings.
    EXPECT_EQ(platform::decimalSeparator(), '.');
    EXPECT_EQ(runtimeSettings().dateCountry, 5);
    EXPECT_EQ(runtimeSettings().decimals, -1);
    EXPECT_EQ(platform::dbf::defaultDriver(), "DBFMDX");
    EXPECT_EQ(dateText(2024, 3, 7), "07.03.2024");

    WINSHELL* shell = startedShell();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(goShell, shell);
    EXPECT_NE(goMsg, nullptr);
    EXPECT_EQ(slept, 500);  // no greeting: five steps of 100 ms
    EXPECT_TRUE(shell->ISENABLED());
    EXPECT_EQ(shell->CAPTION(), "PLANOVEXpro 23.25");
    EXPECT_EQ(gcLanguage, "ger");
    EXPECT_EQ(shell->texts()(9), "Soll PLANOVEXpro beendet werden?");
    ASSERT_NE(shell->helpDisplay(), nullptr);
    EXPECT_EQ(shell->helpDisplay()->FOLDER(), userDir() + "help/ger/");
    // This size and origin are what the exit writes to Ansicht below.
    EXPECT_EQ(shell->SIZE(), (DIMENSION{721, 655}));
    EXPECT_EQ(shell->ORIGIN(), (POINT{50, 50}));

    // The menu: check marks from the settings, German captions.
    MENUEXTRA* menu = shell->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->ISCHECKED(SYMBOL("MENUE1_1_5")));  // Tooltip F
    EXPECT_FALSE(menu->ISCHECKED(SYMBOL("MENUE1_1_8")));  // Begruessung F
    EXPECT_TRUE(menu->ISCHECKED(SYMBOL("MENUE1_1_9")));
    EXPECT_TRUE(menu->ISCHECKED(SYMBOL("MENUE1_1_13")));
    EXPECT_TRUE(menu->ISCHECKED(SYMBOL("MENUE1_2_10")));
    EXPECT_EQ(menu->itemDescription(24516), "Beendet das Programm.");
    // The key is named in German, as the German keyboard labels it.
    EXPECT_NE(menu->itemCaption(24516).find("\tStrg+B"), std::string::npos);
    EXPECT_EQ(menu->attachedWindow(), shell);

    // No: nothing changes.
    reply = platform::IDNO;
    // With reply IDNO the box appears but the shell stays. Nothing is written to [Config] yet, so
    // Farben and Gradient are still empty.
    shell->PROBEENDEN();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "PLANOVEXpro");
    EXPECT_EQ(boxes[0].text, "Soll PLANOVEXpro beendet werden?");
    EXPECT_EQ(boxes[0].type, 36u);
    EXPECT_FALSE(shell->isDestroyed());
    EXPECT_EQ(goShell, shell);
    EXPECT_EQ(config("Farben"), "");
    EXPECT_EQ(config("Gradient"), "");

    // Yes: [Config] written, everything released, quit asked for.
    reply = platform::IDYES;
    // The answer is now yes, so this second box ends the shell. The shutdown clears the shared
    // pointers, empties the brush and colour tables, detaches the menu and asks once to quit.
    shell->PROBEENDEN();
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(shell->isDestroyed());
    EXPECT_EQ(goShell, nullptr);
    EXPECT_EQ(goMsg, nullptr);
    EXPECT_EQ(goMainWin, nullptr);
    EXPECT_TRUE(gaBrushes.empty());
    EXPECT_TRUE(gaColours.empty());
    EXPECT_EQ(shell->menu(), nullptr);
    EXPECT_EQ(quits, 1);
    // gnGradient starts at 15 after the reset and is written as three digits, so 15 becomes "015".
    EXPECT_EQ(config("Gradient"), "015");
    EXPECT_EQ(config("Sprache"), "ger");
    EXPECT_EQ(config("Tooltip"), "F");
    EXPECT_EQ(config("Begruessung"), "F");
    // Four five-digit fields in this order: origin X, origin Y, width, height. Origin (50, 50) and
    // size 721×655 give 00050 00050 00721 00655.
    EXPECT_EQ(config("Ansicht"), "00050000500072100655");
}

// A place saved smaller than the layout (by a run on a smaller or more
// highly scaled screen) does not shrink the shell; a larger one stays. A
// start followed by an end saves the place the shell started with.
TEST_F(StartTest, ARestoredShellHasAtLeastItsLayoutsSize) {
    // Read with the same four-field layout: 640×512 and 721×400 are each smaller than the layout
    // in at least one direction, so the shell keeps 721×655. The saved 900×760 is larger in both
    // and stays.
    const struct {
        const char* saved;
        DIMENSION size;
    } cases[] = {
        {"00050000500064000512", {721, 655}},
        {"00050000500072100400", {721, 655}},
        {"00060000700090000760", {900, 760}},
    };
    for (const auto& c : cases) {
        prepareConfig({{"Sprache", "ger"}, {"Begruessung", "F"}, {"Ansicht", c.saved}});
        ASSERT_EQ(STARTUP(), STARTRESULT::running) << c.saved;
        WINSHELL* shell = startedShell();
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->SIZE(), c.size) << c.saved;
        // The expected Ansicht is built from the origin the shell actually has, so the check does
        // not depend on how the saved origin was applied.
        const POINT origin = shell->ORIGIN();
        reply = platform::IDYES;
        shell->PROBEENDEN();
        ASSERT_TRUE(shell->isDestroyed());
        char expected[32];
        std::snprintf(expected, sizeof expected, "%05d%05d%05d%05d", origin.X, origin.Y, c.size.WIDTH,
                      c.size.HEIGHT);
        EXPECT_EQ(config("Ansicht"), expected) << c.saved;
        // Released each round so the next STARTUP does not find the windows of the one before.
        releaseStartedWindows();
    }
}

TEST_F(StartTest, GreetingPauseAndNoQuestionWhenSwitchedOffOrInBatch) {
    // The greeting is not switched off here, so the full pause runs.
    prepareConfig({{"EndeNachfrage", "F"}});
    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    EXPECT_EQ(slept, 4000);  // forty steps
    startedShell()->PROBEENDEN();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(goShell, nullptr);
    EXPECT_EQ(config("EndeNachfrage"), "F");
    releaseStartedWindows();

    // A batch run ends without the question even when it is switched on.
    boxes.clear();
    // The question is switched back on so the batch case can show it is skipped anyway.
    WRITEINISTRING("Config", "EndeNachfrage", "T", userIni());
    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    // Set only around the exit call and cleared afterwards, so later starts in this test run
    // without it.
    glBatchRunning = true;
    startedShell()->PROBEENDEN();
    glBatchRunning = false;
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(goShell, nullptr);
    releaseStartedWindows();

    // So does the end of the session.
    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    // The session end shuts down without a box. quits is 3 because each of the three ends in this
    // test asked once.
    requestSessionEnd();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(goShell, nullptr);
    EXPECT_EQ(quits, 3);
}

// A program started to run a batch command file that waits in the user
// folder holds no short pause without the greeting; a greeting that is
// switched on is still shown in full.
TEST_F(StartTest, NoShortPauseWhenABatchFileWaits) {
    struct Case {
        const char* greeting;
        bool batch;
        int pause;
    };
    // The short 500 ms pause disappears only when both apply: no greeting and a waiting batch
    // file. A greeting still runs its full 4000 ms.
    for (const Case& c : {Case{"F", true, 0}, Case{"F", false, 500}, Case{"T", true, 4000}}) {
        prepareConfig({{"Begruessung", c.greeting}});
        // The user folder outlives each round, so a batch file left by the previous round is
        // removed first.
        std::filesystem::remove(userDir() + "planovex.$$$");
        if (c.batch)
            writeFileBytes(userDir() + "planovex.$$$", "// nothing to do\r\n");
        slept = 0;
        ASSERT_EQ(STARTUP(), STARTRESULT::running);
        EXPECT_EQ(slept, c.pause) << c.greeting << c.batch;
        releaseStartedWindows();
    }
    std::filesystem::remove(userDir() + "planovex.$$$");
}

// An end of the session that arrives during the greeting pause (as SIGTERM
// does) cuts the pause short; the start finishes its windows and the shell
// ends at once, with its settings written.
TEST_F(StartTest, AnEndDuringTheGreetingPauseCutsItShort) {
    struct Case {
        const char* greeting;
        int full;  // the whole pause in ms
    };
    for (const Case& c : {Case{"T", 4000}, Case{"F", 500}}) {
        prepareConfig({{"Begruessung", c.greeting}, {"Gradient", "007"}});
        slept = 0;
        int calls = 0;
        // The session end is requested from inside the second pause step. slept stops at 200, two
        // 100 ms steps, in both cases, and STARTUP reports ended instead of running.
        setPauseSleeper([&](int ms) {
            slept += ms;
            if (++calls == 2)
                requestSessionEnd();
        });
        EXPECT_EQ(STARTUP(), STARTRESULT::ended) << c.greeting;
        EXPECT_EQ(slept, 200) << c.greeting;
        EXPECT_LT(slept, c.full);
        EXPECT_EQ(goShell, nullptr);
        EXPECT_TRUE(boxes.empty());
        // Still "007", not the "015" that follows from the reset globals.
        EXPECT_EQ(config("Gradient"), "007");
        releaseStartedWindows();
    }
}

TEST_F(StartTest, LibraryFailureShowsItsTextAndEnds) {
    // setdllinit now returns 0, so the start asks geterrorcode for its text, shows it in an error
    // box and stops. [Config] gets no Gradient, though the Version entry is in the ini.
    libraryStarts = false;
    EXPECT_EQ(STARTUP(), STARTRESULT::failed);
    EXPECT_EQ(calls, (std::vector<std::string>{"setdllinit", "geterrorcode"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Registry file units.tsv, line 3: bad value");
    EXPECT_EQ(boxes[0].type, platform::MB_OK | platform::MB_ICONHAND);
    EXPECT_EQ(startedShell(), nullptr);
    EXPECT_EQ(goShell, nullptr);
    EXPECT_EQ(goMsg, nullptr);
    EXPECT_EQ(GETINISTRING("Config", "Gradient", userIni()), "");
    EXPECT_EQ(GETINISTRING("Copyright", "Version", userIni()), "PLANOVEXpro 23.25");
}

TEST_F(StartTest, FolderFailureTouchesNothingElse) {
    // Without the samples folder, copying into UserData fails. The start stops before any library
    // call and before the decimal separator is changed, so it stays ','.
    std::filesystem::remove_all(dataDir + "samples");
    EXPECT_EQ(STARTUP(), STARTRESULT::failed);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error on copy files to\n" + userDir() + "UserData/");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(platform::decimalSeparator(), ',');
    EXPECT_EQ(startedShell(), nullptr);
}

TEST_F(StartTest, ReopensToolWindowsAndClosesThemInReverseBeforeTheMainWindow) {
    // Each known token runs its window command in order. NOSUCH is skipped, and the repeated GPS
    // runs PROGPS again. Because the main window reports constants on, PROSUMMULT follows at the
    // end.
    prepareConfig({{"FensOffen", "GPS AKTPAR NOSUCH GPS"}, {"Begruessung", "F"}});
    std::vector<std::string> log;
    std::vector<std::unique_ptr<ToolWindow>> tools;
    // The maker binds the four commands to plain log entries, so reopening can be observed without
    // real tool windows. It also records whether the shell was already visible when the main
    // window was made.
    setMainWindowMaker([&](WINSHELL& shell) {
        log.push_back(std::string("main made, shell ") + (shell.ISVISIBLE() ? "shown" : "hidden"));
        for (const char* command : {"PROGPS", "PROAKTUELLEPARAMETER", "PROSUMMULT", "PRONTV2"})
            shell.bindCommand(command, [&log, command] { log.push_back(command); });
        return std::make_unique<MainWindow>(&shell, log, true);
    });
    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    EXPECT_EQ(log, (std::vector<std::string>{"main made, shell shown", "PROGPS", "PROAKTUELLEPARAMETER",
                                             "PROGPS", "PROSUMMULT"}));
    ASSERT_NE(goMainWin, nullptr);
    log.clear();

    // Three tool windows register; the middle one is a viewer (kind 2).
    WINSHELL* shell = startedShell();
    const std::pair<const char*, int> entries[] = {{"GPS", 1}, {"TEXTQUELL", 2}, {"NTV2", 1}};
    for (const auto& e : entries) {
        tools.push_back(std::make_unique<ToolWindow>(log, e.first));
        tools.back()->SHOW();
        shell->REGISTERCHILD(tools.back().get(), e.first, e.second, std::string("pvx_") + e.first, 1);
    }
    EXPECT_EQ(shell->WINCOUNT(), 3);
    WINDOW* found = nullptr;
    EXPECT_TRUE(shell->WINGET("NTV2", &found));
    EXPECT_EQ(found, tools[2].get());
    EXPECT_FALSE(shell->WINGET("ntv2", &found));
    // TEXTQUELL, registered as kind 2, is left out. The kind-1 keys keep their registration order.
    EXPECT_EQ(shell->openToolKeys(), (std::vector<std::string>{"GPS", "NTV2"}));

    reply = platform::IDYES;
    // The windows close from the last registered to the first. Each one already sees FensOffen
    // written as "GPS NTV2", so the save comes before the closing. The main window closes last,
    // after goMsg is gone.
    shell->PROBEENDEN();
    EXPECT_EQ(log,
              (std::vector<std::string>{"NTV2 sees FensOffen=GPS NTV2", "TEXTQUELL sees FensOffen=GPS NTV2",
                                        "GPS sees FensOffen=GPS NTV2", "main closes, goMsg gone"}));
    EXPECT_EQ(goMainWin, nullptr);
    EXPECT_EQ(goShell, nullptr);
    releaseStartedWindows();
    tools.clear();
}

TEST_F(StartTest, MenuInitSetsTheEditItemsFromTheMainWindowsFocus) {
    // Reports whatever focus the test stores. The maker sets up this window as the main window,
    // and the menu reads it through the EDITFOCUSSOURCE interface.
    class FocusWindow : public DATAWINDOW, public EDITFOCUSSOURCE {
    public:
        explicit FocusWindow(WINDOW* owner) : DATAWINDOW(owner) {}
        std::optional<EDITFOCUS> editFocus() const override { return focus; }
        std::optional<EDITFOCUS> focus;
    };
    prepareConfig({{"Begruessung", "F"}});
    FocusWindow* main = nullptr;
    setMainWindowMaker([&](WINSHELL& shell) {
        auto w = std::make_unique<FocusWindow>(&shell);
        main = w.get();
        return w;
    });
    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    WINSHELL* shell = startedShell();
    MENUEXTRA* menu = shell->menu();
    // No focus yet: the items keep their states.
    shell->MENUINIT();
    EXPECT_FALSE(menu->ISDISABLED(SYMBOL("MENUE1_2_1")));
    // Target fields blank: cut, copy and delete disabled.
    EDITFOCUS f;
    // A target-field focus whose fields are all left blank.
    f.field = EDITFOCUS::TARGET;
    main->focus = f;
    shell->MENUINIT();
    EXPECT_TRUE(menu->ISDISABLED(SYMBOL("MENUE1_2_1")));
    EXPECT_TRUE(menu->ISDISABLED(SYMBOL("MENUE1_2_2")));
    EXPECT_TRUE(menu->ISDISABLED(SYMBOL("MENUE1_2_4")));
    EXPECT_FALSE(menu->itemEnabled(24518));
    // After "-5" in the target easting all three are enabled again.
    main->focus->easting = "-5";
    shell->MENUINIT();
    EXPECT_FALSE(menu->ISDISABLED(SYMBOL("MENUE1_2_1")));
    EXPECT_FALSE(menu->ISDISABLED(SYMBOL("MENUE1_2_4")));
    EXPECT_TRUE(menu->itemEnabled(24518));
}
