// The numeric column line reader and the two line-independent readers:
// scans of one line, block by block reading of a byte stream, and runs.
#include "filetrans/textnum.h"
#include "filetrans/textnumsep.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

NUMVALSETTINGS val(uint16_t cx = 0, uint16_t cy = 0, bool copy = true) {
    NUMVALSETTINGS s;
    s.countX = cx;
    s.countY = cy;
    s.textCopy = copy;
    return s;
}

TEST(NumValLine, CountedValuesAndTextsBetween) {
    struct Case {
        const char* name;
        std::string line;
        NUMVALSETTINGS s;
        NUMVALLINE::Result result;
        double x, y, h;
        const char* before;
        const char* between;
        const char* after;
    };
    NUMVALSETTINGS blanks = val();
    blanks.leadingBlanks = true;
    NUMVALSETTINGS column = val();
    column.position = 4;
    NUMVALSETTINGS threeD = val();
    threeD.threeD = true;
    NUMVALSETTINGS comma = val();
    comma.decimalComma = true;
    NUMVALSETTINGS limits = val();
    limits.limits = true;
    limits.xMax = "100";
    const Case cases[] = {
        {"counted first value", "123 45", val(2), NUMVALLINE::READ, 12, 3, 0, "", "", " 45"},
        {"blanks between", "1.5   2.5", val(), NUMVALLINE::READ, 1.5, 2.5, 0, "", "   ", ""},
        {"blanks in the value's field", "1.5   2.5", blanks, NUMVALLINE::READ, 1.5, 2.5, 0, "", " ", ""},
        {"column start", "P1 4711.25 5432.1 end", column, NUMVALLINE::READ, 4711.25, 5432.1, 0, "P1 ", " ",
         " end"},
        {"sign in front", "x-1.5 y+2", val(), NUMVALLINE::READ, -1.5, 2, 0, "x", " y+", ""},
        {"height", "1 2 3 z", threeD, NUMVALLINE::READ, 1, 2, 3, "", " ", " z"},
        {"height missing", "1 2", threeD, NUMVALLINE::NONUMBER, 0, 0, 0, "", "", ""},
        {"one value", "abc 12", val(), NUMVALLINE::NONUMBER, 0, 0, 0, "", "", ""},
        {"decimal comma", "1,5 2,5", comma, NUMVALLINE::READ, 1.5, 2.5, 0, "", " ", ""},
        {"outside", "100.5 2", limits, NUMVALLINE::OUTSIDE, 0, 0, 0, "", "", ""},
        {"line shorter than the column", "12", column, NUMVALLINE::NONUMBER, 0, 0, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        const NUMVALLINE r = parseNumValLine(c.s, c.line);
        EXPECT_EQ(r.result, c.result) << c.name;
        if (r.result != NUMVALLINE::READ)
            continue;
        EXPECT_DOUBLE_EQ(r.x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(r.y, c.y) << c.name;
        EXPECT_DOUBLE_EQ(r.h, c.h) << c.name;
        EXPECT_EQ(r.before, c.before) << c.name;
        EXPECT_EQ(r.betweenXY, c.between) << c.name;
        EXPECT_EQ(r.after, c.after) << c.name;
    }
}

// Every call of a block reader over the bytes, until the end.
struct Step {
    LESESTATUS status;
    double x, y;
};
std::vector<Step> blockCalls(const NUMVALSETTINGS& s, bool bySeparator, const std::string& bytes) {
    std::vector<Step> steps;
    int64_t offset = 0;
    bool failed = false;
    auto read = [&](int64_t off, std::size_t count, std::string& out) -> int64_t {
        out = off < static_cast<int64_t>(bytes.size()) ? bytes.substr(static_cast<std::size_t>(off), count) : "";
        return static_cast<int64_t>(out.size());
    };
    for (int guard = 0; guard < 10000; ++guard) {
        const NUMBLOCK r = numBlockNext(s, bySeparator, ";", read, offset, failed);
        steps.push_back({r.status, r.x, r.y});
        if (r.status == lesestatus::END)
            break;
    }
    return steps;
}
std::vector<LESESTATUS> codes(const std::vector<Step>& steps) {
    std::vector<LESESTATUS> c;
    for (const Step& s : steps)
        c.push_back(s.status);
    return c;
}
int records(const std::vector<Step>& steps) {
    return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const Step& s) {
        return s.status == lesestatus::READ || s.status == lesestatus::ERROR || s.status == lesestatus::OUTSIDE;
    }));
}

TEST(NumBlocks, SeparatorStreamCodes) {
    using namespace lesestatus;
    const auto steps = blockCalls(val(), true, "1.5;2.5\r\n3.5;4.5\r\n");
    EXPECT_EQ(codes(steps), (std::vector<LESESTATUS>{READ, READ, PASSED, END}));
    EXPECT_DOUBLE_EQ(steps[1].x, 3.5);
    EXPECT_DOUBLE_EQ(steps[1].y, 4.5);
    // Text without a record in front is passed over in the same call.
    const auto noise = blockCalls(val(), true, std::string(200, 'a') + ";b 7;8");
    EXPECT_EQ(codes(noise), (std::vector<LESESTATUS>{READ, END}));
    EXPECT_DOUBLE_EQ(noise[0].x, 7);
}

TEST(NumBlocks, RecordsStraddlingTheSearchWindowAreRead) {
    // Records of 10 bytes laid so that many of them cross a 1000-byte
    // window's end, with filler that holds no record in between.
    std::string bytes;
    int expected = 0;
    for (int i = 0; i < 300; ++i) {
        bytes += std::string(static_cast<std::size_t>(i * 37 % 1010), 'x');
        bytes += std::to_string(1000 + i) + ".5;" + std::to_string(2000 + i) + "\n";
        ++expected;
    }
    for (bool bySeparator : {true, false}) {
        NUMVALSETTINGS s = val(6, 4);
        const auto steps = blockCalls(s, bySeparator, bytes);
        std::vector<double> xs;
        for (const Step& st : steps)
            if (st.status == lesestatus::READ)
                xs.push_back(st.x);
        ASSERT_EQ(static_cast<int>(xs.size()), expected) << bySeparator;
        for (int i = 0; i < expected; ++i)
            EXPECT_DOUBLE_EQ(xs[static_cast<std::size_t>(i)], 1000 + i + 0.5) << bySeparator << " " << i;
    }
}

TEST(NumBlocks, ColumnsBlanksOnlyAndALastSingleDigit) {
    using namespace lesestatus;
    std::string blanks(1500, ' ');
    blanks[700] = '\n';
    EXPECT_EQ(codes(blockCalls(val(3, 3), false, blanks)), (std::vector<LESESTATUS>{PASSED, PASSED, END}));
    // A last value of one digit is a record with a missing value: an
    // error of its own, not the end of the data.
    const auto steps = blockCalls(val(3, 3), false, "123 456\n7");
    EXPECT_EQ(codes(steps), (std::vector<LESESTATUS>{READ, ERROR, END}));
    EXPECT_EQ(records(steps), 2);
    EXPECT_DOUBLE_EQ(steps[0].x, 123);
    EXPECT_DOUBLE_EQ(steps[0].y, 456);
}

// A sign or a point without a digit is no value: the record is an error of
// its own instead of a coordinate 0.
TEST(NumScans, LoneSignOrPointIsNoNumber) {
    using namespace lesestatus;
    NUMVALSETTINGS oneChar = val(1);
    EXPECT_EQ(parseNumValLine(oneChar, "-5 6").result, NUMVALLINE::NONUMBER);
    EXPECT_EQ(parseNumValLine(val(), "-5 6").result, NUMVALLINE::READ);
    NUMSEPSETTINGS sep;
    EXPECT_EQ(parseNumSepLine(sep, "1;+-5").result, NUMSEPLINE::NONUMBER);
    sep.threeD = true;
    EXPECT_EQ(parseNumSepLine(sep, "1;2;-;x").result, NUMSEPLINE::NONUMBER);
    EXPECT_EQ(parseNumSepLine(sep, "1;2;.5").result, NUMSEPLINE::READ);
    NUMVALSETTINGS threeD = val();
    threeD.threeD = true;
    EXPECT_EQ(codes(blockCalls(threeD, true, "1;2;.\n")), (std::vector<LESESTATUS>{ERROR, PASSED, END}));
    EXPECT_EQ(codes(blockCalls(val(1, 3), false, "-7 8")), (std::vector<LESESTATUS>{ERROR, READ, END}));
}

TEST(NumBlocks, LimitsPassOverTheRejectedValue) {
    using namespace lesestatus;
    NUMVALSETTINGS s = val();
    s.limits = true;
    s.xMax = "10";
    EXPECT_EQ(codes(blockCalls(s, true, "50;1 5;6")), (std::vector<LESESTATUS>{OUTSIDE, READ, END}));
}

// ---------------------------------------------------------------- runs

class TextNumRunTest : public filetranstest::RunTest {};

TEST_F(TextNumRunTest, LineIndependentSourceEndToEnd) {
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LZEILENUNAB = true;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1.5;2.5\r\n3.5;4.5\r\nnoise 5;x\r\n");
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "3.00;7.50\r\n7.00;13.50\r\n");
    EXPECT_EQ(libraryCalls, 2);
}

TEST_F(TextNumRunTest, ColumnLinesWithWriteThrough) {
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LSEPARATORQUELL = false;
    fileSettingsOf(w)._LTEXTUEBERNAHME = true;
    fileSettingsOf(w)._NLESEPOSITION = 4;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "P1 1.5 2.5 end\r\nP2 no value\r\n" + std::string(1500, '1') + "\r\n");
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "P1;3.00;7.50;end\r\nP2 no value\r\n");
    EXPECT_NE(protocol().find("Text 5 2: Text 23\r\n"), std::string::npos);
    EXPECT_NE(protocol().find("Text 5 3: Text 21\r\n"), std::string::npos);
    EXPECT_EQ(libraryCalls, 1);
}

TEST_F(TextNumRunTest, OverlongSeparatorLineIsOneErrorRecord) {
    DTAKOORDTRANS& w = window();
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    std::string longLine;
    while (longLine.size() < 2500)
        longLine += "7;8 ";
    writeFileBytes(src, longLine + "\r\n" + std::string(1000, ' ') + "1;2\r\n");
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "");
    EXPECT_EQ(libraryCalls, 0);
    EXPECT_NE(protocol().find("Text 5 1: Text 21\r\n"), std::string::npos);
    EXPECT_NE(protocol().find("Text 5 2: Text 21\r\n"), std::string::npos);
}

}  // namespace

// One value rule for every numeric reader: a number followed by other
// characters ("45a789.120") is no coordinate. The record is an error with
// the same text in each reader, never read as the number in front of the
// letter or behind it.
TEST_F(TextNumRunTest, ANumberFollowedByOtherCharactersIsTheSameErrorInEveryReader) {
    struct Case {
        const char* layout;
        bool csv, lineIndependent, bySeparator;
        const char* source;
        const char* label;
    };
    const Case cases[] = {
        {"text lines, separator", false, false, true, "45a789.120;7.5\r\n1;2\r\n", "Text 5 1"},
        {"text lines, separator, height glued", false, false, true, "45.5;7.5x\r\n1;2\r\n", "Text 5 1"},
        {"text lines, columns", false, false, false, "45a789.120 7.5\r\n1 2\r\n", "Text 5 1"},
        {"text lines, columns, two points", false, false, false, "45.1.2 7.5\r\n1 2\r\n", "Text 5 1"},
        {"text blocks, separator", false, true, true, "45a789.120;7.5\r\n1;2\r\n", "Text 42 1"},
        {"text blocks, columns", false, true, false, "45a789.120 7.5\r\n1 2\r\n", "Text 42 1"},
        {"CSV", true, false, true, "45a789.120;7.5\r\n1;2\r\n", "Text 5 1"},
    };
    for (const Case& c : cases) {
        DTAKOORDTRANS& w = window();
        fileSettingsOf(w)._LTEXTQUELL = !c.csv;
        fileSettingsOf(w)._LCSVQUELL = c.csv;
        fileSettingsOf(w)._LZEILENUNAB = c.lineIndependent;
        fileSettingsOf(w)._LSEPARATORQUELL = c.bySeparator;
        const std::string src = files + "in.txt", tgt = files + "out.txt";
        writeFileBytes(src, c.source);
        std::filesystem::remove(protoDir + "protocol.log");
        libraryCalls = 0;
        run(w, src, tgt);
        EXPECT_EQ(readFileBytes(tgt), "2.00;6.00\r\n") << c.layout;
        EXPECT_EQ(libraryCalls, 1) << c.layout;
        EXPECT_NE(protocol().find(std::string(c.label) + ": Text 23\r\n"), std::string::npos)
            << c.layout << "\n" << protocol();
    }
}

// Values that stand on their own still read, whatever stands around them.
TEST(NumValues, AValueEndsAtABlankASeparatorOrTheEndOfItsField) {
    NUMSEPSETTINGS sep;
    sep.separator = ";";
    for (const char* line : {"1;2", "P1 1.5;2.5 m", "\"1\";\"2\"", "1;2;", "-1.5;+2", "ab1;2", "x 1;2"})
        EXPECT_EQ(parseNumSepLine(sep, line).result, NUMSEPLINE::READ) << line;
    for (const char* line : {"1x;2", "1;2x", "1;2.5.1", "4a1;2", "1.2.3;4", "1;2_"})
        EXPECT_EQ(parseNumSepLine(sep, line).result, NUMSEPLINE::NONUMBER) << line;
}
