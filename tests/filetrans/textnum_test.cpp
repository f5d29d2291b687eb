// The numeric column line reader and the two line-independent readers:
// scans of one line, block by block reading of a byte stream, and runs.
#include "filetrans/textnum.h"

#include <functional>
#include <sstream>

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

// What a reader made of one input, as one line of text: for a line reader
// its answer, values and write-through texts; for a block reader the
// answer of every call until the end.
std::string number(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}
std::string lineGave(const LINEVALUES& r) {
    switch (r.result) {
    case LINEVALUES::READ:
        return "read " + number(r.x) + " " + number(r.y) + " " + number(r.h) + " [" + r.before + "|" + r.betweenXY +
               "|" + r.betweenYZ + "|" + r.after + "]";
    case LINEVALUES::OUTSIDE:
        return "outside";
    default:
        return "no number [" + r.before + "]";
    }
}
std::string blocksGave(const std::vector<Step>& steps) {
    std::string out;
    for (const Step& st : steps) {
        if (!out.empty())
            out += ", ";
        switch (st.status) {
        case lesestatus::READ: out += "read " + number(st.x) + " " + number(st.y); break;
        case lesestatus::ERROR: out += "no number"; break;
        case lesestatus::PASSED: out += "passed"; break;
        case lesestatus::OUTSIDE: out += "outside"; break;
        case lesestatus::END: out += "end"; break;
        default: out += "code " + std::to_string(st.status); break;
        }
    }
    return out;
}

// The worked examples of the numeric text layouts, reader by reader. Text
// in front of a value, behind it and between values is text of the line,
// written through with the text copy; only where a scan finds no digit, or
// the layout's separator has none beside it, is there no number.
TEST(NumTextLayouts, TheWorkedExamples) {
    enum Reader { SEPLINE, VALLINE, SEPBLOCK, VALBLOCK };
    struct Case {
        const char* name;
        Reader reader;
        std::string input;
        std::function<void(NUMSEPSETTINGS&, NUMVALSETTINGS&)> set;
        const char* gave;
    };
    auto none = [](NUMSEPSETTINGS&, NUMVALSETTINGS&) {};
    auto pos = [](uint16_t p) { return [p](NUMSEPSETTINGS& s, NUMVALSETTINGS& v) { s.position = v.position = p; }; };
    auto threeD = [](NUMSEPSETTINGS& s, NUMVALSETTINGS& v) { s.threeD = v.threeD = true; };
    auto blank = [](NUMSEPSETTINGS& s, NUMVALSETTINGS&) { s.separator = " "; };
    std::string noise(200, 'a');
    noise += ";b 7;8";
    std::string blanksOnly(1500, ' ');
    blanksOnly[700] = '\n';
    const Case cases[] = {
        // Lines, separator.
        {"text around the values", SEPLINE, "P12 4711.250;5432.10 end", none, "read 4711.25 5432.1 0 [P12 ||| end]"},
        {"quoted values", SEPLINE, "\"12.5\";\"7.25\";x", none, "read 12.5 7.25 0 [|||;x]"},
        {"text directly before the first value", SEPLINE, "abc12.5;7", none, "read 12.5 7 0 [abc|||]"},
        {"only the first separator is tried", SEPLINE, "Name;12.5;7.5", none, "no number []"},
        {"the second field", SEPLINE, "Name;12.5;7.5", pos(2), "read 12.5 7.5 0 [Name;|||]"},
        {"several blanks as the separator", SEPLINE, "1.0   2.0", blank, "read 1 2 0 [|||]"},
        {"a line that begins with the blank separator", SEPLINE, " 1.0 2.0", blank, "no number []"},
        {"height without a second separator", SEPLINE, "1.0;2.0 3.0", threeD, "read 1 2 3 [|||]"},
        {"height missing", SEPLINE, "1.0;2.0", threeD, "no number []"},
        {"one character after the second value", SEPLINE, "1;2x", none, "read 1 2 0 [|||x]"},
        {"Y first", SEPLINE, "5432.1;4711.25",
         [](NUMSEPSETTINGS& s, NUMVALSETTINGS&) { s.swapped = true; }, "read 4711.25 5432.1 0 [|||]"},
        {"Y first is checked against the Y limits", SEPLINE, "5432.1;4711.25",
         [](NUMSEPSETTINGS& s, NUMVALSETTINGS&) {
             s.swapped = s.limits = true;
             s.yMax = "5000";
         },
         "outside"},
        {"one separator, coordinates in field 3", SEPLINE, "a;1", pos(3), "no number [a;1]"},
        {"decimal comma, the fields before keep theirs", SEPLINE, "n,1;12,5;7,25;a,b",
         [](NUMSEPSETTINGS& s, NUMVALSETTINGS&) {
             s.position = 2;
             s.decimalComma = true;
         },
         "read 12.5 7.25 0 [n,1;|||;a.b]"},
        {"a maximum keeps a value equal to it", SEPLINE, "100;5",
         [](NUMSEPSETTINGS& s, NUMVALSETTINGS&) {
             s.limits = true;
             s.xMax = "100";
         },
         "read 100 5 0 [|||]"},
        {"a maximum rejects a value above it", SEPLINE, "100.001;5",
         [](NUMSEPSETTINGS& s, NUMVALSETTINGS&) {
             s.limits = true;
             s.xMax = "100";
         },
         "outside"},
        {"an empty limit never rejects", SEPLINE, "100.001;5",
         [](NUMSEPSETTINGS& s, NUMVALSETTINGS&) {
             s.limits = true;
             s.xMax = "";
         },
         "read 100.001 5 0 [|||]"},
        // Lines, columns.
        {"a count of two", VALLINE, "123 45", [](NUMSEPSETTINGS&, NUMVALSETTINGS& v) { v.countX = 2; },
         "read 12 3 0 [||| 45]"},
        {"blanks belong to the value's field", VALLINE, "1.5   2.5",
         [](NUMSEPSETTINGS&, NUMVALSETTINGS& v) { v.leadingBlanks = true; }, "read 1.5 2.5 0 [| ||]"},
        {"blanks between the values", VALLINE, "1.5   2.5", none, "read 1.5 2.5 0 [|   ||]"},
        {"text glued to the values", VALLINE, "Px4711.25m5432.1 end", none,
         "read 4711.25 5432.1 0 [Px|m|| end]"},
        // Line-independent.
        {"two records, the final line end, the end", SEPBLOCK, "1.5;2.5\r\n3.5;4.5\r\n", none,
         "read 1.5 2.5, read 3.5 4.5, passed, end"},
        {"text without a record in front", SEPBLOCK, noise, none, "read 7 8, end"},
        {"text glued to a record", SEPBLOCK, "abc12.5;7x 1;2", none, "read 12.5 7, read 1 2, end"},
        {"blanks and line ends only", VALBLOCK, blanksOnly,
         [](NUMSEPSETTINGS&, NUMVALSETTINGS& v) { v.countX = v.countY = 3; }, "passed, passed, end"},
        // A last value of one digit is a record with its second value
        // missing: an error of its own, not the end of the data.
        {"a last single digit", VALBLOCK, "123 456\n7",
         [](NUMSEPSETTINGS&, NUMVALSETTINGS& v) { v.countX = v.countY = 3; }, "read 123 456, no number, end"},
    };
    for (const Case& c : cases) {
        NUMSEPSETTINGS sep;
        sep.separator = ";";
        sep.textCopy = true;
        NUMVALSETTINGS val;
        val.textCopy = true;
        c.set(sep, val);
        std::string gave;
        switch (c.reader) {
        case SEPLINE: gave = lineGave(parseNumSepLine(sep, c.input)); break;
        case VALLINE: gave = lineGave(parseNumValLine(val, c.input)); break;
        case SEPBLOCK:
            static_cast<VALUESETTINGS&>(val) = sep;
            gave = blocksGave(blockCalls(val, true, c.input));
            break;
        case VALBLOCK: gave = blocksGave(blockCalls(val, false, c.input)); break;
        }
        EXPECT_EQ(gave, c.gave) << c.name;
    }
}

// ---------------------------------------------------------------- runs

class TextNumRunTest : public filetranstest::RunTest {};

TEST_F(TextNumRunTest, LineIndependentSourceEndToEnd) {
    RUNSETTINGS s = filetranstest::textSettings();
    s._LZEILENUNAB = true;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1.5;2.5\r\n3.5;4.5\r\nnoise 5;x\r\n");
    runWithoutWindow(s, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "3.00;7.50\r\n7.00;13.50\r\n");
    EXPECT_EQ(libraryCalls, 2);
}

TEST_F(TextNumRunTest, ColumnLinesWithWriteThrough) {
    RUNSETTINGS s = filetranstest::textSettings();
    s._LSEPARATORQUELL = false;
    s._LTEXTUEBERNAHME = true;
    s._NLESEPOSITION = 4;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "P1 1.5 2.5 end\r\nP2 no value\r\n" + std::string(1500, '1') + "\r\n");
    runWithoutWindow(s, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "P1;3.00;7.50;end\r\nP2 no value\r\n");
    EXPECT_NE(protocol().find("Text 5 2: Text 23\r\n"), std::string::npos);
    EXPECT_NE(protocol().find("Text 5 3: Text 21\r\n"), std::string::npos);
    EXPECT_EQ(libraryCalls, 1);
}

TEST_F(TextNumRunTest, OverlongSeparatorLineIsOneErrorRecord) {
    const RUNSETTINGS s = filetranstest::textSettings();
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    std::string longLine;
    while (longLine.size() < 2500)
        longLine += "7;8 ";
    writeFileBytes(src, longLine + "\r\n" + std::string(1000, ' ') + "1;2\r\n");
    runWithoutWindow(s, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "");
    EXPECT_EQ(libraryCalls, 0);
    EXPECT_NE(protocol().find("Text 5 1: Text 21\r\n"), std::string::npos);
    EXPECT_NE(protocol().find("Text 5 2: Text 21\r\n"), std::string::npos);
}

}  // namespace

// Text sources say where a value ends by their scans, and what stands
// around it is text of the line ("45a789.120" is the text "45a" and the
// value 789.120 in a separator line); CSV fields hold exactly one value
// each, so there a number followed by other characters is an error.
TEST_F(TextNumRunTest, TextSourcesReadAValueInsideItsTextCsvFieldsDoNot) {
    struct Case {
        const char* layout;
        bool csv, lineIndependent, bySeparator;
        const char* source;
        const char* target;
        const char* error;  // the protocol's error line, "" for none
    };
    const Case cases[] = {
        {"text lines, separator", false, false, true, "45a789.120;7.5\r\n1;2\r\n", "1578.24;22.50\r\n2.00;6.00\r\n",
         ""},
        {"text lines, separator, text after", false, false, true, "45.5;7.5x\r\n1;2\r\n",
         "91.00;22.50\r\n2.00;6.00\r\n", ""},
        {"text lines, columns", false, false, false, "45a789.120 7.5\r\n1 2\r\n", "90.00;2367.36\r\n2.00;6.00\r\n",
         ""},
        {"text lines, columns, two points", false, false, false, "45.1.2 7.5\r\n1 2\r\n",
         "90.20;0.60\r\n2.00;6.00\r\n", ""},
        {"text blocks, separator", false, true, true, "45a789.120;7.5\r\n1;2\r\n", "1578.24;22.50\r\n2.00;6.00\r\n",
         ""},
        {"CSV", true, false, true, "45a789.120;7.5\r\n1;2\r\n", "2.00;6.00\r\n", "Text 5 1: Text 23\r\n"},
        {"CSV, text after", true, false, true, "45.5;7.5x\r\n1;2\r\n", "2.00;6.00\r\n", "Text 5 1: Text 23\r\n"},
    };
    for (const Case& c : cases) {
        RUNSETTINGS s = filetranstest::textSettings();
        s._LTEXTQUELL = !c.csv;
        s._LCSVQUELL = c.csv;
        s._LZEILENUNAB = c.lineIndependent;
        s._LSEPARATORQUELL = c.bySeparator;
        const std::string src = files + "in.txt", tgt = files + "out.txt";
        writeFileBytes(src, c.source);
        std::filesystem::remove(protoDir + "protocol.log");
        runWithoutWindow(s, src, tgt);
        EXPECT_EQ(readFileBytes(tgt), c.target) << c.layout;
        if (*c.error) {
            EXPECT_NE(protocol().find(c.error), std::string::npos) << c.layout << "\n" << protocol();
        } else {
            EXPECT_EQ(protocol().find("Text 23"), std::string::npos) << c.layout << "\n" << protocol();
        }
    }
}

// Values that stand on their own read, whatever stands around them; a
// separator with no digit next to it is not the record's separator.
TEST(NumValues, AValueEndsWhereItsScanStops) {
    NUMSEPSETTINGS sep;
    sep.separator = ";";
    sep.textCopy = true;
    struct Case {
        const char* line;
        double x, y;
        const char* before;
        const char* after;
    };
    const Case read[] = {
        {"1;2", 1, 2, "", ""},         {"P1 1.5;2.5 m", 1.5, 2.5, "P1 ", " m"}, {"\"1\";\"2\"", 1, 2, "", ""},
        {"-1.5;+2", -1.5, 2, "", ""},  {"1;2x", 1, 2, "", "x"},                  {"1;2.5.1", 1, 2.5, "", ".1"},
        {"4a1;2", 1, 2, "4a", ""},     {"1.2.3;4", 2.3, 4, "1.", ""},            {"1;2_", 1, 2, "", "_"},
    };
    for (const Case& c : read) {
        const NUMSEPLINE r = parseNumSepLine(sep, c.line);
        ASSERT_EQ(r.result, NUMSEPLINE::READ) << c.line;
        EXPECT_DOUBLE_EQ(r.x, c.x) << c.line;
        EXPECT_DOUBLE_EQ(r.y, c.y) << c.line;
        EXPECT_EQ(r.before, c.before) << c.line;
        EXPECT_EQ(r.after, c.after) << c.line;
    }
    EXPECT_EQ(parseNumSepLine(sep, "1x;2").result, NUMSEPLINE::NONUMBER);
}
