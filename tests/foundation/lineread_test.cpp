/*
 * Tests FREADLINELARGE and FSEEKLARGE on platform file handles. A line ends at CR, LF or CR LF,
 * and a line longer than maxLen comes back in pieces of maxLen bytes. After each call FError()
 * reads 0 for a line, 257 at end of file, and another nonzero value when the read fails.
 * FSEEKLARGE takes and returns positions as doubles, with origin 0, 1 or 2 meaning start, current
 * position or end. It returns 4294967295 when the move fails.
 */
#include "foundation/lineread.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fileio.h"
#include "platform/runtime.h"
#include "tests/support/testutil.h"

namespace {

// Holds one call's result, the line and FError() read right after it. The operator<< lets gtest
// print a mismatch.
struct Read {
    std::string line;
    uint32_t error;
    bool operator==(const Read& o) const { return line == o.line && error == o.error; }
};
std::ostream& operator<<(std::ostream& os, const Read& r) {
    return os << "{\"" << r.line << "\", " << r.error << "}";
}

// Reads until the end of the file signal and returns what each call gave.
std::vector<Read> readAll(const std::string& bytes, uint32_t maxLen) {
    TempDir dir;
    writeFileBytes(dir.file("f.txt"), bytes);
    platform::FileHandle h = platform::openFile(dir.file("f.txt"), platform::FileAccess::read);
    std::vector<Read> out;
    // The guard stops the loop if 257 never comes, so a faulty reader fails the comparison instead
    // of hanging the test.
    for (int guard = 0; guard < 10000; ++guard) {
        std::string line = FREADLINELARGE(h, maxLen);
        out.push_back({line, FError()});
        if (FError() == 257)
            break;
    }
    platform::closeFile(h);
    return out;
}

}  // namespace

TEST(FReadLineLarge, LineEndsTable) {
    const uint32_t eof = 257;
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t maxLen;
        std::vector<Read> want;
    } cases[] = {
        {"empty file", "", 256, {{"", eof}}},
        {"CR LF then last line without end", "a\r\nb", 256, {{"a", 0}, {"b", 0}, {"", eof}}},
        {"CR, LF and CR LF", "a\rb\nc\r\nd\r\n", 256, {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}, {"", eof}}},
        {"empty line between", "a\n\nb\n", 256, {{"a", 0}, {"", 0}, {"b", 0}, {"", eof}}},
        {"LF then CR are two ends", "x\n\ry", 256, {{"x", 0}, {"", 0}, {"y", 0}, {"", eof}}},
        {"single line end", "\r\n", 256, {{"", 0}, {"", eof}}},
        {"long line in pieces", "abcdefghij\n", 4, {{"abcd", 0}, {"efgh", 0}, {"ij", 0}, {"", eof}}},
        {"line of exactly nMaxLen, CR LF", "abcd\r\nef", 4, {{"abcd", 0}, {"ef", 0}, {"", eof}}},
        {"line of exactly nMaxLen, LF", "abcd\nef", 4, {{"abcd", 0}, {"ef", 0}, {"", eof}}},
        {"line of exactly nMaxLen, lone CR", "abcd\ref", 4, {{"abcd", 0}, {"ef", 0}, {"", eof}}},
        {"exactly nMaxLen before a real empty line",
         "abcd\n\nef",
         4,
         {{"abcd", 0}, {"", 0}, {"ef", 0}, {"", eof}}},
        {"CR last byte of the chunk, LF beyond", "abc\r\nde", 4, {{"abc", 0}, {"de", 0}, {"", eof}}},
        {"two full pieces then CR LF", "abcdefgh\r\nx", 4, {{"abcd", 0}, {"efgh", 0}, {"x", 0}, {"", eof}}},
        {"bytes as they stand",
         std::string("\xE4\x00\x7F", 3) + "\n",
         256,
         {{std::string("\xE4\x00\x7F", 3), 0}, {"", eof}}},
    };
    for (const Case& c : cases) EXPECT_EQ(readAll(c.bytes, c.maxLen), c.want) << c.name;
}

// Every line length around every chunk size, with every kind of line end:
// each line comes back whole or in full pieces, never with an extra empty
// line, and the file pointer stands right behind the line end each time.
TEST(FReadLineLarge, LinesAcrossEveryChunkBoundary) {
    const char* ends[] = {"\n", "\r\n", "\r"};
    std::string bytes;
    std::vector<std::pair<std::string, size_t>> lines;  // text, offset behind its end
    int n = 0;
    // This gives 27 lengths times 3 line ends, 81 lines, plus the unterminated "tail". The maxLen
    // values 1 to 12 put line lengths below, at and above each chunk size.
    for (int len = 0; len <= 26; ++len) {
        for (const char* e : ends) {
            std::string text;
            // Letters rotate by the line counter n, so neighbouring lines differ.
            for (int i = 0; i < len; ++i) text.push_back(static_cast<char>('a' + (n + i) % 26));
            // (No lone CR is followed by an empty LF line: that would be a CR LF.)
            bytes += text + e;
            lines.push_back({text, bytes.size()});
            ++n;
        }
    }
    bytes += "tail";
    lines.push_back({"tail", bytes.size()});

    TempDir dir;
    writeFileBytes(dir.file("f.txt"), bytes);
    for (uint32_t maxLen = 1; maxLen <= 12; ++maxLen) {
        platform::FileHandle h = platform::openFile(dir.file("f.txt"), platform::FileAccess::read);
        ASSERT_GT(h, 0);
        for (const auto& [text, behind] : lines) {
            std::string joined;
            // A line needs ceil(length / maxLen) calls. For example, length 10 and maxLen 4 give
            // (10 + 3) / 4 = 3, and an empty line still takes one call.
            size_t pieces = text.empty() ? 1 : (text.size() + maxLen - 1) / maxLen;
            for (size_t p = 0; p < pieces; ++p) {
                std::string piece = FREADLINELARGE(h, maxLen);
                ASSERT_EQ(FError(), 0u) << "maxLen " << maxLen << " line \"" << text << "\"";
                ASSERT_LE(piece.size(), maxLen);
                joined += piece;
            }
            ASSERT_EQ(joined, text) << "maxLen " << maxLen;
            // Seeking by 0 from the current position reports the position, which must sit right
            // behind the line end. Any bytes read ahead must therefore be given back.
            ASSERT_EQ(FSEEKLARGE(h, 0, 1), static_cast<double>(behind))
                << "maxLen " << maxLen << " \"" << text << "\"";
        }
        EXPECT_EQ(FREADLINELARGE(h, maxLen), "");
        EXPECT_EQ(FError(), 257u);
        platform::closeFile(h);
    }
}

TEST(FReadLineLarge, MixesWithOtherReadsAndSeeks) {
    TempDir dir;
    writeFileBytes(dir.file("f.txt"), "first\r\nsecond\r\nthird\r\n");
    platform::FileHandle h = platform::openFile(dir.file("f.txt"), platform::FileAccess::read);
    EXPECT_EQ(FREADLINELARGE(h), "first");
    char buf[3];
    // The pointer stands right behind "first\r\n", so the raw read gets the next three bytes.
    ASSERT_EQ(platform::readFile(h, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "sec");
    EXPECT_EQ(FREADLINELARGE(h), "ond");
    EXPECT_EQ(FSEEKLARGE(h, 0, 0), 0.0);
    EXPECT_EQ(FREADLINELARGE(h), "first");
    // The file is 7 + 8 + 7 = 22 bytes, so 7 back from the end is 15, the start of "third".
    EXPECT_EQ(FSEEKLARGE(h, -7, 2), 15.0);
    EXPECT_EQ(FREADLINELARGE(h), "third");
    platform::closeFile(h);
}

TEST(FReadLineLarge, FailedReadIsNoEndOfFile) {
    TempDir dir;
    platform::FileHandle h = platform::createFile(dir.file("w.txt"));
    platform::closeFile(h);
    // A handle opened only for writing makes the read fail, which must not read as end of file.
    h = platform::openFile(dir.file("w.txt"), platform::FileAccess::write);
    ASSERT_GT(h, 0);
    EXPECT_EQ(FREADLINELARGE(h), "");
    EXPECT_NE(FError(), 0u);
    EXPECT_NE(FError(), 257u);
    platform::closeFile(h);
    EXPECT_EQ(FREADLINELARGE(h), "");  // a closed handle
    EXPECT_NE(FError(), 257u);
    EXPECT_NE(FError(), 0u);
}

TEST(FSeekLarge, PositionsAndFailures) {
    TempDir dir;
    writeFileBytes(dir.file("f.bin"), std::string(100, 'x'));
    platform::FileHandle h = platform::openFile(dir.file("f.bin"), platform::FileAccess::read);
    // The file is 100 bytes: 20 back from the end is 80, and 5 further from the current position
    // is 85.
    EXPECT_EQ(FSEEKLARGE(h, -20, 2), 80.0);
    EXPECT_EQ(FSEEKLARGE(h, 5, 1), 85.0);
    EXPECT_EQ(FSEEKLARGE(h, 7.9, 0), 7.0);  // the fraction is dropped
    // A target before the start fails, and so does the unknown origin 7.
    EXPECT_EQ(FSEEKLARGE(h, -200, 2), 4294967295.0);
    EXPECT_EQ(FSEEKLARGE(h, 0, 1), 7.0);  // a failed move leaves the pointer
    EXPECT_EQ(FSEEKLARGE(h, -1, 0), 4294967295.0);
    EXPECT_EQ(FSEEKLARGE(h, 0, 7), 4294967295.0);
    platform::closeFile(h);
}

// A sparse file whose lines lie beyond 4 GiB.
TEST(FSeekLarge, OffsetsBeyondFourGiB) {
    TempDir dir;
    platform::FileHandle h = platform::createFile(dir.file("big.txt"));
    ASSERT_GT(h, 0);
    // Seeking past the end of a new file and writing there leaves a hole of zero bytes before
    // 5000000000.
    ASSERT_EQ(FSEEKLARGE(h, 5000000000.0, 0), 5000000000.0);
    const std::string tail = "line1\r\nline2";
    if (platform::writeFile(h, tail.data(), tail.size()) != static_cast<int64_t>(tail.size())) {
        platform::closeFile(h);
        GTEST_SKIP() << "the file system holds no file of 5 GB";
    }
    EXPECT_EQ(FSEEKLARGE(h, 0, 0), 0.0);
    EXPECT_EQ(FSEEKLARGE(h, 5000000000.0, 0), 5000000000.0);
    EXPECT_EQ(FREADLINELARGE(h, 100), "line1");
    // "line1\r\n" is 7 bytes, so the next line starts at 5000000007. The file ends at 5000000012.
    EXPECT_EQ(FSEEKLARGE(h, 0, 1), 5000000007.0);
    EXPECT_EQ(FREADLINELARGE(h, 100), "line2");
    EXPECT_EQ(FREADLINELARGE(h, 100), "");
    EXPECT_EQ(FError(), 257u);
    EXPECT_EQ(FSEEKLARGE(h, -20, 2), 5000000012.0 - 20);
    // A backward move by a multiple of 2^32.
    EXPECT_EQ(FSEEKLARGE(h, 4294967296.0 + 5, 0), 4294967301.0);
    EXPECT_EQ(FSEEKLARGE(h, -4294967296.0, 1), 5.0);
    // 5 + 4999999993 = 4999999998, two bytes inside the zero hole, so the next line starts with
    // two NUL bytes.
    EXPECT_EQ(FSEEKLARGE(h, 4999999993.0, 1), 4999999998.0);
    EXPECT_EQ(FREADLINELARGE(h, 100), std::string("\0\0", 2) + "line1");
    platform::closeFile(h);
}
