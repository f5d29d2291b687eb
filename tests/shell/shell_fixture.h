// A scratch installation for the shell's tests: a program folder, an
// installed program data folder (language files, help pages, samples) and
// a data home for the user folder, all under one temporary folder; the
// folder set-up, message boxes, screen and pause are replaced for the test
// and the shell's globals are put back to their start values afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/globals.h"
#include "platform/guitypes.h"
#include "platform/messagebox.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/libstart.h"
#include "shell/startup.h"
#include "tests/support/testutil.h"

namespace shelltest {

// Climbs two path levels above PVX_TEST_DATA and appends "resources/", so the result ends in a
// slash and a file name such as "pvx_ger.lng" can be appended directly.
inline std::string sourceResources() {
    return std::filesystem::path(PVX_TEST_DATA).parent_path().parent_path().string() + "/resources/";
}

// With overwrite_existing, copying onto a file that is already there replaces it; the
// std::filesystem default would throw instead.
inline void copyFile(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// Called from both SetUp and TearDown, so every test starts from the same values whatever the test
// before it changed. The brush and colour tables are refilled with five default entries each, and
// goMainWin is only cleared here, not destroyed.
inline void resetShellGlobals() {
    gcUserDir.clear();
    gcProgDataDir.clear();
    gcIniDir.clear();
    gcLanguage = "eng";
    gaLanguages.clear();
    glGreeting = true;
    glConfirmExit = true;
    glBatchRunning = false;
    glTooltips = true;
    glConfirmFileRun = true;
    glTextIntern = true;
    glDBaseIntern = true;
    gcColoursSetting.clear();
    gnGradient = 15;
    gnGradientDir = 7;
    gcTextEditor.clear();
    gcDBaseEditor.clear();
    gaBrushes.assign(5, BRUSH());
    gaColours.assign(5, COLOR());
    gaDefaultColours.assign(5, COLOR());
    goMainWin = nullptr;
}

// One recorded message-box request. The fixture keeps them in arrival order, so tests can check
// how many boxes appeared and what each one said.
struct Box {
    std::string caption;
    std::string text;
    unsigned type = 0;
};

class ShellTest : public ::testing::Test {
protected:
    // The globals are reset before anything is built. After that come the folder tree, the copied
    // language files, the help pages and samples, and then the installed hooks. Every hook
    // captures this, so it reads or updates the fixture's members at the moment it is called.
    void SetUp() override {
        resetShellGlobals();
        root = tmp.path();
        progDir = root + "prog/bin/";
        dataDir = root + "prog/share/planovex/";
        home = root + "home/.local/share";
        // The samples folder is needed for a successful start. A test can remove it to make
        // copying the user files fail.
        std::filesystem::create_directories(progDir);
        std::filesystem::create_directories(dataDir + "help/ger");
        std::filesystem::create_directories(dataDir + "help/eng");
        std::filesystem::create_directories(dataDir + "samples");
        std::filesystem::create_directories(home);
        copyFile(sourceResources() + "pvx_ger.lng", dataDir + "pvx_ger.lng");
        copyFile(sourceResources() + "pvx_eng.lng", dataDir + "pvx_eng.lng");
        writeFileBytes(dataDir + "help/ger/index.html", "<html>ger</html>");
        writeFileBytes(dataDir + "help/eng/index.html", "<html>eng</html>");
        writeFileBytes(dataDir + "samples/test_a.txt", "1 2 3\r\n");
        writeFileBytes(dataDir + "samples/planovex.$$$", "$RUN\r\n");
        setup.programDir = progDir;
        setup.installedDataDir = dataDir;
        setup.dataHome = home;
        setup.loginName = "surveyor";
        // Returns the member drive when the hook is called, so a test can change drive before
        // folders() runs.
        setup.driveType = [this](const std::string&) { return drive; };
        setFolderSetup(setup);
        // Each box is recorded and answered with the current reply. A test therefore sets reply
        // before the action that asks the question.
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            boxes.push_back({r.caption, r.text, r.type});
            return reply;
        });
        platform::setScreenProvider([] {
            platform::ScreenInfo s;
            s.primaryWidth = s.virtualWidth = 1920;
            s.primaryHeight = s.virtualHeight = 1080;
            return s;
        });
        // No real waiting: the requested milliseconds are only added to slept, so a pause of forty
        // 100 ms steps shows up as 4000.
        setPauseSleeper([this](int ms) { slept += ms; });
        setQuitHandler([this] { ++quits; });
    }

    // Undoes each hook by installing an empty value, then resets the globals again, so no handler
    // still captures this fixture after it is gone.
    void TearDown() override {
        setFolderSetup(std::nullopt);
        setGeodeticLibrary(std::nullopt);
        platform::setMessageBoxHandler({});
        platform::setScreenProvider(nullptr);
        setPauseSleeper({});
        setQuitHandler({});
        setMainWindowMaker({});
        resetShellGlobals();
    }

    // Runs GETPFADE with the current set-up (setup can be changed first).
    bool folders() {
        // The current setup is installed again first, so changes made to setup after SetUp take
        // effect for this GETPFADE call.
        setFolderSetup(setup);
        return GETPFADE();
    }
    std::string userDir() const { return home + "/planovex/"; }
    std::string userIni() const { return userDir() + "planovex.ini"; }

    TempDir tmp;
    std::string root, progDir, dataDir, home;
    FOLDERSETUP setup;
    // The value the drive-type hook hands back for any path.
    uint32_t drive = 3;
    std::vector<Box> boxes;
    // The answer given to every message box until a test changes it.
    int reply = platform::IDYES;
    int slept = 0;
    int quits = 0;
};

}  // namespace shelltest
