// A real main window for the main window's tests: a shell over a scratch
// installation (tests/shell/shell_fixture.h), the started geodetic library,
// a manual clock for every timer and one DTAKOORDTRANS on the shell.
//
// The English language file of the scratch installation holds the numbered
// main-window texts 1 to 99 as "Text n" (so a test can tell which text a
// control shows); a test fixture that wants the installed language files
// overrides languageFile() and returns an empty text.
//
// Use:
//   class MyTest : public mainwintest::MainWinTest {};
//   TEST_F(MyTest, Something) { DTAKOORDTRANS& w = makeMain(); ... }
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/globals.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "platform/filedialog.h"
#include "platform/guitimer.h"
#include "shell/winshell.h"
#include "tests/mainwin/controls_access.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/filedialog_answer.h"
#include "tests/support/testutil.h"

// The main window's owned parts and its own state, for setting a test's
// starting state directly: the take operations would hand the parts to the
// library as well, and the selection and the rest have no writer outside.
struct MainWindowPartsAccess {
    static BENUTZERSYSTEME& userSystems(DTAKOORDTRANS& w) { return w.userSystems_; }
    static CONSTANTSMULTIPLIERS& constants(DTAKOORDTRANS& w) { return w.constants_; }
    static NTV2SETTINGS& ntv2(DTAKOORDTRANS& w) { return w.ntv2_; }
    static RUNSTATE& runState(DTAKOORDTRANS& w) { return w.runState_; }
    static FILESETTINGS& fileSettings(DTAKOORDTRANS& w) { return w.fileSettings_; }
    static SYSTEMSELECTION& selection(DTAKOORDTRANS& w) { return w; }
    // The selection part takes what the lists show and the request is built
    // anew, as after a change of the window's own: for a test that filled
    // the lists, or set the notation or the constants, itself.
    static void takeDirectChanges(DTAKOORDTRANS& w) { w.takeChoices(); }
    // The window's catalogue, its references into it, its control groups,
    // the focus and the configuration comment.
    struct Own {
        catalogue::Catalogue& _OKATALOG;
        ARRAY& _AKONTINENTE;
        ARRAY& _AKOORDSYSTEME;
        ARRAY& _ABEZUGSSYSTEME;
        ARRAY& _AEINHEITEN;
        std::vector<CONTROL*>& _AEINGABEFELDER;
        std::vector<CONTROL*>& _AZIELFELDER;
        std::vector<CONTROL*>& _AAUSWAHLFELDER;
        std::vector<GFORMPUSHBUTTON*>& _AFORMBUTTONS;
        CONTROL*& _OFOCUS;
        std::string& _CHKOM;
    };
    static Own own(DTAKOORDTRANS& w) {
        return Own{w._OKATALOG,     w._AKONTINENTE,    w._AKOORDSYSTEME, w._ABEZUGSSYSTEME,
                   w._AEINHEITEN,   w._AEINGABEFELDER, w._AZIELFELDER,   w._AAUSWAHLFELDER,
                   w._AFORMBUTTONS, w._OFOCUS,         w._CHKOM};
    }
};
inline SYSTEMSELECTION& selectionOf(DTAKOORDTRANS& w) {
    return MainWindowPartsAccess::selection(w);
}
inline const SYSTEMSELECTION& selectionOf(const DTAKOORDTRANS& w) {
    return w.systemSelection();
}
inline void takeDirectChanges(DTAKOORDTRANS& w) {
    MainWindowPartsAccess::takeDirectChanges(w);
}
inline MainWindowPartsAccess::Own ownOf(DTAKOORDTRANS& w) {
    return MainWindowPartsAccess::own(w);
}
inline BENUTZERSYSTEME& userSystemsOf(DTAKOORDTRANS& w) {
    return MainWindowPartsAccess::userSystems(w);
}
inline CONSTANTSMULTIPLIERS& constantsOf(DTAKOORDTRANS& w) {
    return MainWindowPartsAccess::constants(w);
}
inline NTV2SETTINGS& ntv2Of(DTAKOORDTRANS& w) {
    return MainWindowPartsAccess::ntv2(w);
}
inline RUNSTATE& runStateOf(DTAKOORDTRANS& w) {
    return MainWindowPartsAccess::runState(w);
}
inline FILESETTINGS& fileSettingsOf(DTAKOORDTRANS& w) {
    return MainWindowPartsAccess::fileSettings(w);
}
inline const BENUTZERSYSTEME& userSystemsOf(const DTAKOORDTRANS& w) {
    return w.userSystems();
}
inline const CONSTANTSMULTIPLIERS& constantsOf(const DTAKOORDTRANS& w) {
    return w.constants();
}
inline const NTV2SETTINGS& ntv2Of(const DTAKOORDTRANS& w) {
    return w.ntv2Settings();
}
inline const FILESETTINGS& fileSettingsOf(const DTAKOORDTRANS& w) {
    return w.fileSettings();
}

namespace mainwintest {

// The scratch installation's English language file: header and the
// main window's numbered texts "Text 1" ... "Text 99".
inline std::string numberedLanguageFile() {
    std::string f =
        "[LANGUAGE]\r\nLANG_ISO=eng\r\nLANG_TEXT=English\r\nLANG_CODEPAGE_FILE=1252\r\nLANG_CODEPAGE_COMP=1252\r\n"
        "[DTAKOORDTRANS_STRING]\r\n";
    for (int n = 1; n <= 99; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "STRING_%03d", n);
        f += std::string(key) + "=Text " + std::to_string(n) + "\r\n";
    }
    return f;
}

class MainWinTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string lng = languageFile();
        if (!lng.empty())
            writeFileBytes(dataDir + "pvx_eng.lng", lng);
        ASSERT_TRUE(folders());
        glGreeting = false;
        glConfirmExit = false;
        static bool started = false;
        if (!started) {
            ASSERT_TRUE(setdllinit());
            started = true;
        }
        timers = std::make_unique<platform::ManualTimers>();
        shell = std::make_unique<WINSHELL>();
        shell->SHOW();
        gaBrushes = {BRUSH(COLOR(255, 255, 200)), BRUSH(COLOR(200, 255, 200)), BRUSH(COLOR(200, 200, 255)),
                     BRUSH(COLOR(255, 200, 200)), BRUSH(COLOR(0, 0, 128))};
        gaColours = {COLOR(255, 255, 200), COLOR(200, 255, 200), COLOR(200, 200, 255), COLOR(255, 200, 200),
                     COLOR(0, 0, 128)};
    }

    void TearDown() override {
        main.reset();
        shell.reset();
        timers.reset();
        gl3DMode = false;
        glFileRunning = false;
        glBatchRunning = false;
        glGpsTransfer = false;
        ShellTest::TearDown();
    }

    // The text of the scratch installation's pvx_eng.lng; empty: keep the
    // installed one.
    virtual std::string languageFile() const { return numberedLanguageFile(); }

    // Creates the one main window on the shell (shown unless told otherwise).
    DTAKOORDTRANS& makeMain(bool show = true) {
        main = std::make_unique<DTAKOORDTRANS>(shell.get());
        if (show)
            main->SHOW();
        return *main;
    }

    std::unique_ptr<platform::ManualTimers> timers;
    std::unique_ptr<WINSHELL> shell;
    std::unique_ptr<DTAKOORDTRANS> main;
};

// The main window with the file dialogs answered by the test: each request
// is kept in asked, and answer is the file chosen (empty: cancelled).
class FileDialogTest : public MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        platform::setFileDialogHandler(testsupport::answerFileDialog(answer, asked));
    }
    void TearDown() override {
        platform::setFileDialogHandler(nullptr);
        MainWinTest::TearDown();
    }

    std::vector<platform::FileDialogRequest> asked;
    std::string answer;
};

}  // namespace mainwintest
