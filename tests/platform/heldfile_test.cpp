// Temporary files held while they are written: the clean-up of a later run
// removes what a killed program left behind, never a file that a live
// program holds.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fileio.h"
#include "platform/heldfile.h"
#include "tests/support/testutil.h"

TEST(HeldFile, AKilledWritersFileGoesALiveOnesStays) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other program: makes its temporary file and writes on.
        std::string path;
        const int fd = platform::createHeldFile(dir.path(), ".out.txt.pvx-", 6, "", path);
        const char c = fd >= 0 ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    std::vector<platform::DirEntry> entries = platform::listDirectory(dir.file("*"), platform::attrHidden);
    ASSERT_EQ(entries.size(), 1u);
    const std::string name = entries[0].name;

    // While it lives its file stays, whoever cleans up.
    EXPECT_EQ(platform::removeUnheldFiles(dir.path(), ".out.txt.pvx-", 6, ""), 0u);
    EXPECT_TRUE(platform::fileExists(dir.file(name)));

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    writeFileBytes(dir.file(".out.txt.pvx-12345"), "five letters: another pattern");
    writeFileBytes(dir.file(".out.txt.pvx-abc!ef"), "not letters and digits");
    EXPECT_EQ(platform::removeUnheldFiles(dir.path(), ".out.txt.pvx-", 6, ""), 1u);
    EXPECT_FALSE(platform::fileExists(dir.file(name)));
    EXPECT_TRUE(platform::fileExists(dir.file(".out.txt.pvx-12345")));
    EXPECT_TRUE(platform::fileExists(dir.file(".out.txt.pvx-abc!ef")));
    ::close(ready[0]);
    ::close(ready[1]);
}
