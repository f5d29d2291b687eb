// GETPFADE: installation kinds, user folder, copies, ini set-up and the
// version check with its backups.
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "foundation/inifiles.h"
#include "tests/shell/shell_fixture.h"

using namespace shelltest;

namespace {

const std::string kFreshIni =
    std::string("[Copyright]\r\nCopyright=") + kMakerLine + "\r\nVersion=PLANOVEXpro 23.25\r\n";

// Sets a file's modification time to an hour of a local day some days ago.
void setDay(const std::string& path, int daysAgo, int hour = 12) {
    // setDay works in local time so that "the same day" means the same calendar day as the program
    // sees it, not the same 24-hour span.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mday may drop below 1 here, and mktime normalises it into the previous month. For
    // example, day 2 minus 3 gives -1, which becomes the second-to-last day of the month before.
    local.tm_mday -= daysAgo;
    local.tm_hour = hour;
    // Minute and second are fixed so that only the day and the hour vary between calls.
    local.tm_min = 30;
    local.tm_sec = 0;
    // With -1, mktime decides itself whether daylight saving applies on the target day, so the
    // given hour stays a local hour even across a clock change.
    local.tm_isdst = -1;
    utimbuf times{};
    times.actime = times.modtime = std::mktime(&local);
    // A fatal assertion in a void helper returns only from the helper; the calling test carries on
    // after a failed utime.
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

}  // namespace

TEST_F(ShellTest, FreshLocalInstallSetsFoldersCopiesAndWritesIni) {
    // boxes collects the message boxes the code shows; an empty list means the start raised no
    // notice.
    ASSERT_TRUE(folders());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(installKind(), INSTALLKIND::local);
    // In a local install the ini and the user files share one folder, while program data stays in
    // dataDir.
    EXPECT_EQ(gcProgDataDir, dataDir);
    EXPECT_EQ(gcUserDir, userDir());
    EXPECT_EQ(gcIniDir, userDir());
    // Both help page sets, the samples in UserData, the batch sample only there.
    EXPECT_EQ(readFileBytes(userDir() + "help/ger/index.html"), "<html>ger</html>");
    EXPECT_EQ(readFileBytes(userDir() + "help/eng/index.html"), "<html>eng</html>");
    EXPECT_EQ(readFileBytes(userDir() + "UserData/test_a.txt"), "1 2 3\r\n");
    EXPECT_TRUE(std::filesystem::exists(userDir() + "UserData/planovex.$$$"));
    EXPECT_FALSE(std::filesystem::exists(userDir() + "planovex.$$$"));
    EXPECT_EQ(readFileBytes(userIni()), kFreshIni);
    // A second start changes nothing.
    ASSERT_TRUE(folders());
    EXPECT_EQ(readFileBytes(userIni()), kFreshIni);
    EXPECT_FALSE(std::filesystem::exists(userIni() + ".bak"));
}

TEST_F(ShellTest, VersionCheckResetsWithBackupOrRewritesVersion) {
    struct Case {
        const char* version;  // nullptr: no Version entry
        bool reset;
        bool rewritten;
    };
    // The rule checked here: a lower major part, no entry or an unparsable entry means a full
    // reset with the old file kept as .bak. The same major with a lower minor (23.10 against
    // 23.25) rewrites only the Version line. An equal or higher version is left alone. "garbage"
    // is handled like the missing entry.
    const Case cases[] = {
        {"PLANOVEXpro 22.90", true, false},  // a new major version
        {nullptr, true, false},              // counts as version 0
        {"PLANOVEXpro 23.10", false, true},  // a newer minor version
        {"PLANOVEXpro 23.25", false, false},
        {"PLANOVEXpro 24.00", false, false},  // a newer program wrote it
        {"garbage", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "(none)");
        // Each case starts from an empty user folder, so a .bak left by an earlier case cannot
        // satisfy or spoil the checks of the next.
        std::filesystem::remove_all(userDir());
        std::filesystem::create_directories(userDir());
        std::string old = "[Copyright]\r\nCopyright=old maker\r\n";
        if (c.version)
            old += std::string("Version=") + c.version + "\r\n";
        // The extra sections make the difference visible: a reset drops them, a rewrite keeps
        // them.
        old += "\r\n[Config]\r\nTooltip=F\r\n\r\n[ProgrammFen]\r\nAnsicht=0010000200\r\n";
        writeFileBytes(userIni(), old);
        ASSERT_TRUE(folders());
        EXPECT_TRUE(boxes.empty());
        const std::string now = readFileBytes(userIni());
        if (c.reset) {
            EXPECT_EQ(now, kFreshIni);
            EXPECT_EQ(readFileBytes(userIni() + ".bak"), old);
        } else if (c.rewritten) {
            std::string expected = old;
            // find returns the first "23.10", which lies in the Version line, so only those five
            // characters change.
            expected.replace(expected.find("23.10"), 5, "23.25");
            EXPECT_EQ(now, expected);
            EXPECT_FALSE(std::filesystem::exists(userIni() + ".bak"));
        } else {
            EXPECT_EQ(now, old);
            EXPECT_FALSE(std::filesystem::exists(userIni() + ".bak"));
        }
    }
}

TEST_F(ShellTest, MissingSamplesOrHelpEndTheStartWithTheCopyError) {
    // With both sample files gone from the source, nothing can be copied into UserData.
    std::filesystem::remove(dataDir + "samples/test_a.txt");
    std::filesystem::remove(dataDir + "samples/planovex.$$$");
    EXPECT_FALSE(folders());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "PLANOVEXpro");
    EXPECT_EQ(boxes[0].text, "Error on copy files to\n" + userDir() + "UserData/");
    EXPECT_EQ(boxes[0].type, platform::MB_OK | platform::MB_ICONASTERISK);
    // No ini exists after the failure, so the copy step ends the start before the ini is set up.
    EXPECT_FALSE(std::filesystem::exists(userIni()));

    // The batch sample alone is enough for the samples.
    boxes.clear();
    writeFileBytes(dataDir + "samples/planovex.$$$", "$RUN\r\n");
    EXPECT_TRUE(folders());

    // Both help sets are required.
    boxes.clear();
    // The user's copy and its source are both removed, so the German help set cannot be restored.
    // This error names the user folder itself rather than UserData.
    std::filesystem::remove_all(userDir() + "help/ger");
    std::filesystem::remove(dataDir + "help/ger/index.html");
    EXPECT_FALSE(folders());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error on copy files to\n" + userDir());
}

TEST_F(ShellTest, UnreachableProgramFolderAndNoUserFolderAreErrors) {
    // drive is a fixture setting; with 1 the test expects the access error naming progDir.
    drive = 1;
    EXPECT_FALSE(folders());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error on access to directory\n" + progDir);

    boxes.clear();
    drive = 3;
    // With drive 3 and no data home there is nowhere to create the folder, so the error has no
    // path in it.
    setup.dataHome.clear();
    EXPECT_FALSE(folders());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error on create the programs data directory");

    // No program data anywhere.
    boxes.clear();
    setup.dataHome = home;
    // The data home is back, but neither data folder exists, and the error names the installed
    // one.
    setup.installedDataDir = root + "nowhere/";
    setup.developmentDataDir.clear();
    EXPECT_FALSE(folders());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error on access to directory\n" + root + "nowhere/");
}

TEST_F(ShellTest, DevelopmentRunTakesTheSourceResources) {
    // The installed data folder points nowhere, so only the development folder can supply the
    // resources.
    setup.installedDataDir = root + "prog/share/none/";
    setup.developmentDataDir = dataDir;
    ASSERT_TRUE(folders());
    EXPECT_EQ(installKind(), INSTALLKIND::development);
    EXPECT_EQ(gcProgDataDir, dataDir);
    EXPECT_EQ(gcUserDir, userDir());
    EXPECT_EQ(gcIniDir, userDir());
}

TEST_F(ShellTest, NetworkInstallKeepsASharedIniCopy) {
    drive = 4;
    ASSERT_TRUE(folders());
    EXPECT_EQ(installKind(), INSTALLKIND::network);
    // In a network install the ini folder is the shared dataDir, while user files still go to the
    // user folder.
    EXPECT_EQ(gcIniDir, dataDir);
    EXPECT_EQ(gcUserDir, userDir());
    EXPECT_EQ(readFileBytes(dataDir + "planovex.ini"), kFreshIni);
    EXPECT_EQ(readFileBytes(userIni()), kFreshIni);

    // A new major version resets both, each with its backup.
    WRITEINISTRING("Copyright", "Version", "PLANOVEXpro 22.90", dataDir + "planovex.ini");
    WRITEINISTRING("Config", "Tooltip", "F", userIni());
    const std::string oldShared = readFileBytes(dataDir + "planovex.ini");
    const std::string oldUser = readFileBytes(userIni());
    ASSERT_TRUE(folders());
    EXPECT_EQ(readFileBytes(dataDir + "planovex.ini"), kFreshIni);
    EXPECT_EQ(readFileBytes(userIni()), kFreshIni);
    EXPECT_EQ(readFileBytes(dataDir + "planovex.ini.bak"), oldShared);
    EXPECT_EQ(readFileBytes(userIni() + ".bak"), oldUser);

    // Without a data home the user folder lies under the program folder.
    setup.dataHome.clear();
    ASSERT_TRUE(folders());
    // Without a data home the user folder path is built under progDir.
    EXPECT_EQ(gcUserDir, progDir + "user/surveyor/");
    EXPECT_TRUE(std::filesystem::exists(progDir + "user/surveyor/planovex.ini"));
}

TEST_F(ShellTest, CopiesOnlyWhenMissingOrFromALaterDay) {
    const std::string source = dataDir + "samples/test_a.txt";
    const std::string copy = userDir() + "UserData/test_a.txt";
    ASSERT_TRUE(folders());
    // A copy takes over the source's modification time, which the later day comparisons rely on.
    EXPECT_EQ(std::filesystem::last_write_time(copy), std::filesystem::last_write_time(source));

    // The same day, later by hours: not copied again.
    writeFileBytes(copy, "user's own");
    // The copy is dated 01:30 and the source 22:30 of the same day three days ago. The source is
    // 21 hours newer but falls on the same calendar day, so it is not copied.
    setDay(copy, 3, 1);
    writeFileBytes(source, "newer");
    setDay(source, 3, 22);
    ASSERT_TRUE(folders());
    EXPECT_EQ(readFileBytes(copy), "user's own");

    // A later day: copied over the old copy, keeping the source's time.
    setDay(source, 2, 0);
    ASSERT_TRUE(folders());
    EXPECT_EQ(readFileBytes(copy), "newer");
    EXPECT_EQ(std::filesystem::last_write_time(copy), std::filesystem::last_write_time(source));

    // An older source does not replace a newer copy.
    writeFileBytes(copy, "edited");
    // The copy was just written today while the source is five days old, so the copy stays.
    setDay(source, 5);
    ASSERT_TRUE(folders());
    EXPECT_EQ(readFileBytes(copy), "edited");
}

TEST(ShellVersion, NumberOfTheLastFiveCharacters) {
    // versionNumber reads the last five characters: " 9.50" parses to 9.5, a shorter string such
    // as "23.1" is read whole, and "1.2.3" stops at the second dot, giving 1.2.
    EXPECT_DOUBLE_EQ(versionNumber("PLANOVEXpro 23.25"), 23.25);
    EXPECT_DOUBLE_EQ(versionNumber("PLANOVEXpro 9.50"), 9.5);
    EXPECT_DOUBLE_EQ(versionNumber("23.1"), 23.1);
    EXPECT_DOUBLE_EQ(versionNumber(""), 0);
    // A string of only the program name ends in letters, so it yields 0, the same as an empty one.
    EXPECT_DOUBLE_EQ(versionNumber("PLANOVEXpro"), 0);
    EXPECT_DOUBLE_EQ(versionNumber("1.2.3"), 1.2);
    // versionEntry is the text written into fresh ini files, as in kFreshIni.
    EXPECT_EQ(versionEntry(), "PLANOVEXpro 23.25");
}
