// The whole start with the installed main window: the start routine makes
// the DTAKOORDTRANS inside the shell's canvas, the timers run, the shell's
// shutdown saves the main window's profile and clears goMainWin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "controls/statusbar2.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/install.h"
#include "platform/guitimer.h"
#include "shell/libstart.h"
#include "shell/startup.h"
#include "shell/winshell.h"
#include "tests/mainwin/controls_access.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/testutil.h"

namespace {

class ProgramStart : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The real library, with its own data folder (the scratch program
        // folder has no geodesy data).
        GEODETICLIBRARY lib;
        lib.setdllinit = [] { return ::setdllinit(); };
        lib.geterrorcode = [](const char** text) { return ::geterrorcode(text); };
        lib.setmultithreading = [](int32_t on) { return ::setmultithreading(on); };
        lib.setstaticuse = [](int32_t on) { return ::setstaticuse(on); };
        lib.setstringallocate = [](int32_t on) { return ::setstringallocate(on); };
        setGeodeticLibrary(lib);
        timers = std::make_unique<platform::ManualTimers>();
        std::filesystem::create_directories(userDir());
        WRITEINISTRING("Copyright", "Version", "PLANOVEXpro 23.25", userIni());
        WRITEINISTRING("Config", "Begruessung", "F", userIni());
    }
    void TearDown() override {
        releaseStartedWindows();
        timers.reset();
        gl3DMode = false;
        glFileRunning = false;
        glBatchRunning = false;
        ShellTest::TearDown();
    }
    std::string profile(const char* key) { return GETINISTRING("ProgrammFen", key, userIni()); }

    // The main window fills the shell's canvas exactly.
    static void expectFills(WINSHELL& shell, DTAKOORDTRANS& main) {
        EXPECT_EQ(main.HANDLE()->geometry(), shell.canvas()->rect());
        EXPECT_EQ(main.ORIGIN(), (POINT{0, 0}));
        EXPECT_EQ(main.SIZE(), (DIMENSION{shell.CANVASAREA().WIDTH, shell.CANVASAREA().HEIGHT}));
    }

    std::unique_ptr<platform::ManualTimers> timers;
};

}  // namespace

TEST_F(ProgramStart, MainWindowLivesInTheShellRunsItsTimersAndSavesItsProfile) {
    installMainWindow();
    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    WINSHELL* shell = startedShell();
    ASSERT_NE(shell, nullptr);
    auto* main = dynamic_cast<DTAKOORDTRANS*>(goMainWin);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(boxes.empty());

    // A child of the shell's canvas, not a window of its own.
    EXPECT_TRUE(main->isEmbedded());
    EXPECT_FALSE(main->HANDLE()->isWindow());
    EXPECT_EQ(main->HANDLE()->parentWidget(), shell->canvas());
    EXPECT_EQ(main->HANDLE()->window(), shell->HANDLE());
    EXPECT_TRUE(main->ISVISIBLE());
    expectFills(*shell, *main);
    // The source easting keeps the focus it was given at the start.
    EXPECT_EQ(main->HANDLE()->focusWidget(), controlsOf(*main).oDCKOORDQX->HANDLE());

    // It follows the shell as it grows, shrinks and is dragged.
    const QRect before = shell->canvas()->rect();
    shell->SIZE(DIMENSION{900, 760});
    QApplication::processEvents();
    ASSERT_NE(shell->canvas()->rect(), before);
    expectFills(*shell, *main);
    shell->SIZE(DIMENSION{640, 520});
    QApplication::processEvents();
    expectFills(*shell, *main);
    shell->sizeByUser(DIMENSION{700, 600});
    QApplication::processEvents();
    timers->advance(platform::kSizingSettleMs);
    expectFills(*shell, *main);

    // The shell's timer (3 s) shows the working mode and polls the batch
    // file, which reaches the main window; the main window's own timer
    // (500 ms) blinks the calculation-operation indicator.
    writeFileBytes(gcUserDir + "planovex.$$$", "$RANGEON\r\n");
    timers->advance(3000);
    EXPECT_EQ(shell->statusBar()->GETTEXT("SB_STATUS"), shell->texts()(17));
    CONSTANTSMULTIPLIERS constants = main->constants();
    constants._LKONSTQUELL = true;
    main->takeConstants(constants);
    timers->advance(500);
    EXPECT_EQ(controlsOf(*main).oCCBUTRECHOPINFO->BACKGROUND().color(), COLOR(255, 0, 0));
    timers->advance(500);
    EXPECT_NE(controlsOf(*main).oCCBUTRECHOPINFO->BACKGROUND().color(), COLOR(255, 0, 0));
    constants._LKONSTQUELL = false;
    main->takeConstants(constants);
    timers->advance(3000);  // the batch file has kept its size: it runs now
    EXPECT_TRUE(controlsOf(*main).oDCBEREICHSGRENZEN->CHECKED());

    // The shutdown: the profile in [ProgrammFen], every global cleared.
    EXPECT_EQ(profile("ParaBerGrenz"), "");
    reply = platform::IDYES;
    shell->PROBEENDEN();
    EXPECT_TRUE(shell->isDestroyed());
    EXPECT_TRUE(main->isDestroyed());
    EXPECT_EQ(goMainWin, nullptr);
    EXPECT_EQ(goShell, nullptr);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(profile("ParaBerGrenz"), "T");
    EXPECT_EQ(profile("Para3D"), "F");
    EXPECT_EQ(profile("ParaKoord").size(), 50u);
    EXPECT_EQ(GETINISECTION("ProgrammFen", userIni(), 65536)->size(), 30u);
    // No timer of the shell or the main window is left armed.
    const int left = timers->activeCount();
    timers->advance(10000);
    EXPECT_EQ(timers->activeCount(), left);
    EXPECT_EQ(quits, 1);
}

TEST_F(ProgramStart, ARestartRestoresTheSavedProfile) {
    installMainWindow();
    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    auto* main = dynamic_cast<DTAKOORDTRANS*>(goMainWin);
    ASSERT_NE(main, nullptr);
    main->SETBEREICHSGRENZEN(true);
    main->PROSET3DMODUS(true, true, true);
    reply = platform::IDYES;
    startedShell()->PROBEENDEN();
    releaseStartedWindows();
    ASSERT_EQ(profile("ParaBerGrenz"), "T");

    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    main = dynamic_cast<DTAKOORDTRANS*>(goMainWin);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isEmbedded());
    EXPECT_TRUE(controlsOf(*main).oDCBEREICHSGRENZEN->CHECKED());
    EXPECT_TRUE(gl3DMode);
    expectFills(*startedShell(), *main);
    // The end of the session closes without the question and saves again.
    requestSessionEnd();
    EXPECT_EQ(goMainWin, nullptr);
    EXPECT_EQ(profile("Para3D"), "T");
}
