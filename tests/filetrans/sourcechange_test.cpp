// Files that change under a run: a source cut short, written to or replaced
// while it is read ends the run in an error with the old target byte for
// byte, also when it was set back to its old length. Temporary targets that a killed run left behind
// are removed by the next run to that target, never one that a live run
// holds.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "filetrans/sourcewatch.h"
#include "filetrans/targetfile.h"
#include "platform/heldfile.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

using filetranstest::RunTest;

void appendFileBytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Dates the file back an hour, so that a write now gives it other times
// even where the file system keeps them coarsely.
void dateBack(const std::string& path) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    times[0].tv_sec -= 3600;
    times[1].tv_sec -= 3600;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Cuts the file short and writes its bytes back: the same length and file.
void cutAndRestore(const std::string& path) {
    const std::string bytes = readFileBytes(path);
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Lines "n;n" for n = 1 ... count, more than the read-ahead of one handle.
std::string numberedLines(int count) {
    std::string s;
    for (int i = 1; i <= count; ++i)
        s += std::to_string(i) + ";" + std::to_string(i) + "\r\n";
    return s;
}

TEST_F(RunTest, ASourceCutShortWrittenToOrReplacedDuringTheRunIsAnError) {
    struct Case {
        const char* name;
        void (*change)(const std::string& source);
        bool fails;
    };
    const Case cases[] = {
        {"cut short", [](const std::string& src) { ASSERT_EQ(::truncate(src.c_str(), 100), 0); }, true},
        {"replaced",
         [](const std::string& src) {
             writeFileBytes(src + ".new", "5;5\r\n");
             ASSERT_EQ(std::rename((src + ".new").c_str(), src.c_str()), 0);
         },
         true},
        {"grown", [](const std::string& src) { appendFileBytes(src, "7;7\r\n"); }, true},
        {"cut short and set back to its length", cutAndRestore, true},
        {"left alone", [](const std::string&) {}, false},
    };
    DTAKOORDTRANS& w = window();
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFileBytes(src, numberedLines(20000));
        dateBack(src);
        writeFileBytes(tgt, "OLD TARGET\r\n");
        int calls = 0;
        setTransLibrary([&](const LIBRARYCALL& call) {
            if (++calls == 100)
                c.change(src);
            LIBRARYANSWER a;
            a.ok = true;
            a.x = call.x;
            a.y = call.y;
            return a;
        });
        sounds.clear();
        const std::size_t before = protocol().size();
        run(w, src, tgt);
        const std::string lines = protocol().substr(before);
        if (c.fails) {
            EXPECT_EQ(readFileBytes(tgt), "OLD TARGET\r\n");
            EXPECT_EQ(lastNotice(), src + ": Text 89");
            EXPECT_NE(lines.find(src + ": Text 89\r\n"), std::string::npos) << lines;
            EXPECT_EQ(lines.find(" Text 9"), std::string::npos);  // no summary
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemAsterisk"), 0);
        } else {
            EXPECT_EQ(readFileBytes(tgt).substr(0, 11), "1.00;1.00\r\n");
            EXPECT_EQ(lines.find("Text 89"), std::string::npos) << lines;
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemAsterisk"), 1);
        }
        EXPECT_EQ(folderEntries(files), (std::vector<std::string>{"in.txt", "out.txt"}));
        EXPECT_FALSE(glFileRunning);
    }
}

// A source cut short and set back between two looks is seen at the end by
// its times, whatever the looks in between saw; so is any write.
TEST(SourceWatch, SeesAnyWriteEvenWhenTheLengthIsTheSameAgain) {
    TempDir dir;
    const std::string src = dir.file("in.txt");
    struct Case {
        const char* name;
        void (*change)(const std::string& path);
        bool changed;
    };
    const Case cases[] = {
        {"left alone", [](const std::string&) {}, false},
        {"read", [](const std::string& p) { readFileBytes(p); }, false},
        {"grown", [](const std::string& p) { appendFileBytes(p, "more"); }, true},
        {"cut short and set back", cutAndRestore, true},
        {"one byte written over", [](const std::string& p) {
             std::FILE* f = std::fopen(p.c_str(), "r+b");
             std::fputc('X', f);
             std::fclose(f);
         }, true},
    };
    for (const Case& c : cases) {
        writeFileBytes(src, std::string(200, '7'));
        dateBack(src);
        SOURCEWATCH watch;
        watch.TAKE(src);
        EXPECT_TRUE(watch.SAMPLE()) << c.name;
        c.change(src);
        EXPECT_EQ(watch.UNCHANGED(), !c.changed) << c.name;
    }
}

// The temporary file of a run killed with kill -9 (here: a file of the
// pattern that nobody holds) goes with the next run to that target; a
// file that a live run holds stays, and so do files of other targets.
TEST_F(RunTest, LeftoversOfKilledRunsGoWithTheNextRunToThatTarget) {
    DTAKOORDTRANS& w = window();
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1;2\r\n");
    writeFileBytes(files + ".out.txt.pvx-AbC123", std::string(4096, 'x'));  // killed run
    writeFileBytes(files + ".other.txt.pvx-AbC123", "another target's");
    writeFileBytes(files + ".out.txt.pvx-notmine", "no temporary name");
    std::string held;
    const int fd = platform::createHeldFile(files, ".out.txt.pvx-", 6, "", held);  // a live run
    ASSERT_GE(fd, 0);
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "2.00;6.00\r\n");
    std::vector<std::string> want = {".other.txt.pvx-AbC123", ".out.txt.pvx-notmine",
                                     held.substr(held.find_last_of('/') + 1), "in.txt", "out.txt"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(folderEntries(files), want);
    ::close(fd);
}

// While a target is written, its temporary file is held: another program's
// clean-up leaves it alone; once the run ends nothing is held or left.
TEST(TargetFile, TheTemporaryFileIsHeldWhileItIsWritten) {
    TempDir dir;
    const std::string tgt = dir.file("out.txt");
    TARGETFILE t;
    ASSERT_TRUE(t.OPEN(tgt, false));
    ASSERT_TRUE(t.isTemporary());
    const int probe = ::open(t.writePath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(platform::removeUnheldFiles(dir.path(), ".out.txt.pvx-", 6, ""), 0u);
    ASSERT_TRUE(t.WRITE("data"));
    ASSERT_TRUE(t.COMMIT());
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
    EXPECT_EQ(readFileBytes(tgt), "data");
}

}  // namespace
