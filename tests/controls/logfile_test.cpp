/*
 * Tests the log file class GCSLOGFILE for writing entries with optional date and time stamps, for
 * reading lines back with a line-length limit, and for moving through the file. The constructor
 * takes the path, then flags for the line break, date, time and appending, then a line length. A
 * fixed clock makes the stamps predictable. When a write fails, its text stays buffered and goes
 * out in front of the next write that succeeds.
 */
#include "controls/logfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <regex>

#include "tests/support/testutil.h"

namespace {

struct FixedClock {
    FixedClock() {
        // The clock is swapped only for this object's lifetime; the destructor restores the real
        // one.
        GCSLOGFILE::setClock([] { return GCSLOGFILE::Stamp{"20200607", "14:03:59"}; });
    }
    ~FixedClock() { GCSLOGFILE::setClock(nullptr); }
};

}  // namespace

TEST(LogFile, WritesOneCrLfLinePerEntryWithStamps) {
    TempDir dir;
    const std::string path = dir.file("plain.log");
    {
        GCSLOGFILE log(path);  // defaults: line break, no stamps, append
        EXPECT_TRUE(log.ISOPEN());
        EXPECT_EQ(log.FILENAME(), path);
        EXPECT_TRUE(log.WRITE("first"));
        // An empty WRITE still adds the CRLF, giving an empty line.
        EXPECT_TRUE(log.WRITE());
        EXPECT_TRUE(log.WRITELINE("direct"));
        EXPECT_TRUE(log.CLOSE());
        EXPECT_FALSE(log.ISOPEN());
        EXPECT_TRUE(log.CLOSE());  // closing again is fine
    }
    EXPECT_EQ(readFileBytes(path), "first\r\n\r\ndirect\r\n");

    {
        FixedClock clock;
        GCSLOGFILE stamped(path, true, true, true);  // appends
        EXPECT_TRUE(stamped.WRITE("text"));
        // With no line break and no time, the entry is just the date, a space and the text, with
        // no CRLF after it.
        GCSLOGFILE dateOnly(path, false, true, false);
        EXPECT_TRUE(dateOnly.WRITE("x"));
    }
    EXPECT_EQ(readFileBytes(path), "first\r\n\r\ndirect\r\n20200607 14:03:59 text\r\n20200607 x");

    // Without lAppend the file starts anew.
    {
        // With append off, opening truncates the existing file.
        GCSLOGFILE fresh(path, true, false, false, false);
        EXPECT_TRUE(fresh.WRITE("only"));
    }
    EXPECT_EQ(readFileBytes(path), "only\r\n");
}

TEST(LogFile, RealStampHasDateAndTimeShape) {
    TempDir dir;
    const std::string path = dir.file("real.log");
    {
        GCSLOGFILE log(path, true, true, true);
        log.WRITE("now");
    }
    EXPECT_TRUE(
        std::regex_match(readFileBytes(path), std::regex(R"(20\d{6} [0-2]\d:[0-5]\d:[0-5]\d now\r\n)")));
}

TEST(LogFile, CreatesAMissingFileAndReportsOpenFailure) {
    TempDir dir;
    {
        // A missing file is created at open, and it stays empty when nothing is written.
        GCSLOGFILE log(dir.file("new.log"), true, false, false, true);
        EXPECT_TRUE(log.ISOPEN());
    }
    EXPECT_EQ(readFileBytes(dir.file("new.log")), "");

    GCSLOGFILE bad(dir.file("no/such/folder/x.log"));
    EXPECT_FALSE(bad.ISOPEN());
    EXPECT_NE(bad.LASTERROR(), 0u);
    EXPECT_FALSE(bad.WRITE("lost"));
    // A failed write keeps its text, CRLF included, in BUFFER.
    EXPECT_EQ(bad.BUFFER(), "lost\r\n");
    EXPECT_TRUE(bad.CLOSE());  // not open: nothing to do
}

TEST(LogFile, ReadsLinesBackAndNavigates) {
    TempDir dir;
    const std::string path = dir.file("read.log");
    writeFileBytes(path, "alpha\r\nbeta\nA-very-long-line\r\nlast");
    GCSLOGFILE log(path, true, false, false, true, 8);
    // The sizes are 7 + 5 + 18 + 4 = 34 bytes; a bare LF also ends a line.
    EXPECT_EQ(log.SIZE(), 34);
    EXPECT_TRUE(log.ISEOF());  // SIZE leaves the position at the end
    log.GOTOP();
    EXPECT_FALSE(log.ISEOF());
    EXPECT_EQ(log.READLINE(), "alpha");
    EXPECT_EQ(log.READLINE(), "beta");
    // With a line length of 8, the 16-character line is read in two pieces.
    EXPECT_EQ(log.READLINE(), "A-very-l");  // cut at the line length
    EXPECT_EQ(log.READLINE(), "ong-line");
    EXPECT_EQ(log.READLINE(), "last");
    EXPECT_TRUE(log.ISEOF());
    EXPECT_EQ(log.READLINE(), "");

    log.GOTOP();
    // LINECOUNT counts the pieces read, which makes 5, and leaves the position at the end.
    EXPECT_EQ(log.LINECOUNT(), 5u);
    EXPECT_TRUE(log.ISEOF());
    EXPECT_FALSE(log.SEEK(0, 2));  // at the end
    EXPECT_TRUE(log.SEEK(0, 0));
    // Offset 0 from the start, then 7 forward from there, lands on byte 7, the start of "beta".
    EXPECT_TRUE(log.SEEK(7, 1));
    EXPECT_EQ(log.READLINE(), "beta");
    log.GOBOTTOM();
    EXPECT_TRUE(log.ISEOF());
}

// A write that the file system refuses keeps its text; the next write that
// succeeds brings the old text and the new one together.
TEST(LogFile, FailedWriteKeepsItsTextForTheNextWrite) {
    TempDir dir;
    const std::string path = dir.file("limit.log");
    GCSLOGFILE log(path);
    ASSERT_TRUE(log.WRITE("0123456789"));

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ turns the oversize write into an error return instead of ending the
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // With a 12-byte size limit and 12 bytes already written, any further byte exceeds the limit.
    tight.rlim_cur = 12;  // the file holds 12 bytes already
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = log.WRITE("held back");
    const uint32_t error = log.LASTERROR();
    // The limit and the handler are restored before the checks, so a failing expectation cannot
    // leave them in place.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(log.BUFFER(), "held back\r\n");
    // The next successful write sends the buffered text first and empties the buffer.
    EXPECT_TRUE(log.WRITE("next"));
    EXPECT_EQ(log.BUFFER(), "");
    EXPECT_TRUE(log.CLOSE());
    EXPECT_EQ(readFileBytes(path), "0123456789\r\nheld back\r\nnext\r\n");
}
