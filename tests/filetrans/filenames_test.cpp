// Source and target names are what the file system makes of them: a ".."
// after a link leads beside the link's target, as it does for every other
// program, and "the same file" is the same device and inode. Tried with
// real links in a temporary folder.
#include <unistd.h>

#include <filesystem>

#include "tests/filetrans/filetrans_fixture.h"

namespace {

using filetranstest::RunTest;

class FileNamesTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        a = files + "a/";
        elsewhere = std::filesystem::canonical(files).string() + "/elsewhere/";
        std::filesystem::create_directories(a);
        std::filesystem::create_directories(elsewhere + "sub");
        // a/dl is a link to elsewhere/sub: a/dl/.. is elsewhere.
        ASSERT_EQ(::symlink((elsewhere + "sub").c_str(), (a + "dl").c_str()), 0);
        writeFileBytes(files + "in.txt", "1;2\r\n");
    }
    std::string a, elsewhere;
};

TEST_F(FileNamesTest, ATargetBehindALinkAndDotDotIsWrittenWhereTheSystemPutsIt) {
    writeFileBytes(a + "out.txt", "UNRELATED\r\n");
    DTAKOORDTRANS& w = window();
    run(w, files + "in.txt", a + "dl/../out.txt");
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, elsewhere + "out.txt");
    EXPECT_EQ(readFileBytes(elsewhere + "out.txt"), "2.00;6.00\r\n");
    EXPECT_EQ(readFileBytes(a + "out.txt"), "UNRELATED\r\n");

    // A target that is itself a link whose text runs through the link and
    // back: the file written is the one the system reaches.
    ASSERT_EQ(::symlink("dl/../real.txt", (a + "t.txt").c_str()), 0);
    writeFileBytes(a + "real.txt", "UNRELATED\r\n");
    run(w, files + "in.txt", a + "t.txt");
    EXPECT_EQ(readFileBytes(elsewhere + "real.txt"), "2.00;6.00\r\n");
    EXPECT_EQ(readFileBytes(a + "real.txt"), "UNRELATED\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(a + "t.txt"));
}

TEST_F(FileNamesTest, TheSameFileIsTheSameDeviceAndInode) {
    writeFileBytes(a + "x.txt", "1;2\r\n");
    writeFileBytes(elsewhere + "x.txt", "3;4\r\n");
    writeFileBytes(elsewhere + "sub/f.txt", "5;6\r\n");
    ASSERT_EQ(::link((elsewhere + "x.txt").c_str(), (a + "hard.txt").c_str()), 0);
    struct Case {
        const char* what;
        std::string source, target;
        bool same;
    };
    const Case cases[] = {
        {"two files that the text would fold into one", a + "x.txt", a + "dl/../x.txt", false},
        {"two names that do not exist yet", a + "new.txt", a + "dl/../new.txt", false},
        {"one file through a link", a + "dl/f.txt", elsewhere + "sub/f.txt", true},
        {"one file through ..", elsewhere + "x.txt", a + "dl/../x.txt", true},
        {"a hard link", elsewhere + "x.txt", a + "hard.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DTAKOORDTRANS& w = window();
        ASSERT_TRUE(w.ACTIVATEDATEIQ(c.source));
        EXPECT_EQ(w.ACTIVATEDATEIZ(c.target), !c.same);
        EXPECT_EQ(w._LDATEIMODUS, !c.same);
        w.DEACTIVATEDATEIEN();
    }
}

// A source that is no regular file (a device here, also through a link) is
// refused as such, not as an empty file; the old target stays.
TEST_F(FileNamesTest, ASourceThatIsNoRegularFileIsRefusedAsSuch) {
    ASSERT_EQ(::symlink("/dev/zero", (a + "zero.txt").c_str()), 0);
    for (const std::string& source : {std::string("/dev/zero"), a + "zero.txt"}) {
        SCOPED_TRACE(source);
        writeFileBytes(a + "out.txt", "OLD\r\n");
        DTAKOORDTRANS& w = window();
        run(w, source, a + "out.txt");
        EXPECT_EQ(lastNotice(), source + ": Text 91");
        EXPECT_NE(protocol().find(source + ": Text 91\r\n"), std::string::npos) << protocol();
        EXPECT_EQ(readFileBytes(a + "out.txt"), "OLD\r\n");
        EXPECT_FALSE(glFileRunning);
    }
}

}  // namespace
