// The alphanumeric readers: notations found in one line by separator or
// column, notations found in a byte stream by the block readers, and runs.
#include "filetrans/textalpha.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

// Builds settings of the given kind with text copy switched on, so that each case can check the
// texts kept before, between and after the notation; all other fields keep their defaults.
ALPHASETTINGS alpha(ALPHAKIND kind, bool threeD = false) {
    ALPHASETTINGS s;
    s.kind = kind;
    s.threeD = threeD;
    s.textCopy = true;
    return s;
}

TEST(AlphaLine, NotationsHeightsAndTexts) {
    using K = ALPHAKIND;
    // One expectation per line: when ok is false, only ok is compared and the other fields of the
    // case are not looked at.
    struct Case {
        const char* name;
        ALPHASETTINGS s;
        std::string line;
        bool ok;
        const char* notation;
        double h;
        const char* before;
        const char* between;
        const char* after;
    };
    // field2 and field2Twin read the second field: for "P7;32UMU1234567890" the sep kind finds
    // nothing because no separator follows that field, while the sepBlank kind reads it and keeps
    // "P7;" as the text before.
    ALPHASETTINGS field2 = alpha(K::sep);
    field2.position = 2;
    ALPHASETTINGS field2Twin = alpha(K::sepBlank);
    field2Twin.position = 2;
    // A column width of 6 cuts "ABC1234567" to "ABC123" and leaves "4567" as the text after.
    ALPHASETTINGS width6 = alpha(K::val);
    width6.width = 6;
    // The 3D column reader takes a 15-wide notation and then a height field 10 wide; in
    // val3DNarrow the height field is 3 wide, so "12345" gives 123 and leaves "45" as the text
    // after.
    ALPHASETTINGS val3D = alpha(K::val, true);
    val3D.width = 15;
    val3D.heightWidth = 10;
    ALPHASETTINGS val3DNarrow = val3D;
    val3DNarrow.heightWidth = 3;
    ALPHASETTINGS column4 = alpha(K::val);
    column4.position = 4;
    // Across these cases the notation is a token of at least three characters with both letters
    // and digits: "12345", "ABCDE" and "A1" are refused and "A1B" is read. Without a decimal comma
    // setting, "12,5" stops at the comma, giving 12 with ",5" left as after text.
    const Case cases[] = {
        {"3D height behind the separator", alpha(K::sep, true), "32UMU1234567890;125.3;x", true, "32UMU1234567890",
         125.3, "", "", ";x"},
        {"2D text after", alpha(K::sep), "32UMU1234567890;125.3;x", true, "32UMU1234567890", 0, "", "", "125.3;x"},
        {"quoted notation", alpha(K::sep), "\"32UMU1234567890\";x", true, "32UMU1234567890", 0, "", "", "x"},
        {"last field without separator", field2, "P7;32UMU1234567890", false, "", 0, "", "", ""},
        {"twin reads the last field", field2Twin, "P7;32UMU1234567890", true, "32UMU1234567890", 0, "P7;", "", ""},
        {"digits only", alpha(K::sep), "12345;", false, "", 0, "", "", ""},
        {"letters only", alpha(K::sep), "ABCDE;", false, "", 0, "", "", ""},
        {"two characters", alpha(K::sep), "A1;", false, "", 0, "", "", ""},
        {"three characters", alpha(K::sep), "A1B;", true, "A1B", 0, "", "", ""},
        {"word in front", alpha(K::sep), "Pt 32U4;", true, "32U4", 0, "Pt ", "", ""},
        {"twin two words", alpha(K::sepBlank), "Pt 32U4;", true, "Pt 32U4", 0, "", "", ""},
        {"twin two blanks", alpha(K::sepBlank), "AB  12;", false, "", 0, "", "", ""},
        {"twin comma blank", alpha(K::sepBlank), ", 12;", false, "", 0, "", "", ""},
        {"twin leading blank", alpha(K::sepBlank), " AB12;", false, "", 0, "", "", ""},
        {"twin one word", alpha(K::sepBlank), "AB12;", true, "AB12", 0, "", "", ""},
        {"blank behind the separator", alpha(K::sep, true), "32UMU1234567890; 125.3", false, "", 0, "", "", ""},
        {"a lone sign is no height", alpha(K::sep, true), "32UMU1234567890;-;x", false, "", 0, "", "", ""},
        {"height up to a comma", alpha(K::sep, true), "32UMU1234567890;12,5", true, "32UMU1234567890", 12, "", "",
         ",5"},
        {"column width", width6, "ABC1234567", true, "ABC123", 0, "", "", "4567"},
        {"column text around", alpha(K::val), "xx 4711ABC rest", true, "4711ABC", 0, "xx ", "", " rest"},
        {"column start", column4, "A1 BC12 x", true, "BC12", 0, "A1 ", "", " x"},
        {"column height", val3D, "32UMU1234567890   -12.5;xy", true, "32UMU1234567890", -12.5, "", "", "xy"},
        {"column height short rest", val3D, "32UMU1234567890   -12.5;x", true, "32UMU1234567890", -12.5, "", "",
         "x"},
        {"sign before a last digit", val3D, "32UMU1234567890  -5", true, "32UMU1234567890", 5, "", "  -", ""},
        {"height field width", val3DNarrow, "32UMU1234567890  12345", true, "32UMU1234567890", 123, "", "", "45"},
        {"column without height", val3D, "32UMU1234567890 x", false, "", 0, "", "", ""},
        {"column twin", alpha(K::valBlank), "AB12 CD34 rest", true, "AB12 CD34", 0, "", "", " rest"},
        {"column twin one word", alpha(K::valBlank), "AB12 ;x", false, "", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        const ALPHALINE r = parseAlphaLine(c.s, c.line);
        // ASSERT_EQ leaves the whole test at the first case whose ok differs, so the cases after
        // it are not run.
        ASSERT_EQ(r.ok, c.ok) << c.name;
        if (!r.ok)
            continue;
        EXPECT_EQ(r.notation, c.notation) << c.name;
        EXPECT_DOUBLE_EQ(r.h, c.h) << c.name;
        EXPECT_EQ(r.before, c.before) << c.name;
        EXPECT_EQ(r.betweenYZ, c.between) << c.name;
        EXPECT_EQ(r.after, c.after) << c.name;
    }
}

// The name is returned without its outer blanks but keeps the blank inside it ("P 7"). In the
// column kind the name starts at column 8 of "AB12 x,P7 rest" and ends at the blank, which gives
// "P7".
TEST(AlphaLine, PointNamesByFieldAndColumn) {
    ALPHASETTINGS s = alpha(ALPHAKIND::sep);
    s.pointNames = true;
    s.nameField = 2;
    s.descriptionField = 3;
    ALPHALINE r = parseAlphaLine(s, "AB12;; P 7 ;mark");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.name, "P 7");
    EXPECT_EQ(r.description, "mark");
    s.kind = ALPHAKIND::val;
    s.nameField = 8;
    r = parseAlphaLine(s, "AB12 x,P7 rest");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.name, "P7");
}

// ---------------------------------------------------------------- blocks

struct Step {
    // Status of one alphaBlockNext call.
    LESESTATUS status;
    std::string notation;
    double h;
    // The cursor as it stands after the call, not before it.
    int64_t offset;
};

// Drives alphaBlockNext over an in-memory byte string until END, recording each call. The read
// callback serves at most count bytes from an offset and returns zero at or past the end. The loop
// stops after 100000 calls, and EXPECT_GT makes every call except END move the offset forward, so
// a reader that stalls fails the test instead of spinning.
std::vector<Step> blockCalls(const ALPHASETTINGS& s, const std::string& bytes) {
    auto read = [&](int64_t off, std::size_t count, std::string& out) -> int64_t {
        out = off < static_cast<int64_t>(bytes.size()) ? bytes.substr(static_cast<std::size_t>(off), count) : "";
        return static_cast<int64_t>(out.size());
    };
    std::vector<Step> steps;
    int64_t offset = 0;
    // Passed by reference and carried from call to call; the test never looks at it.
    bool failed = false;
    for (int i = 0; i < 100000; ++i) {
        const int64_t before = offset;
        const ALPHABLOCK r = alphaBlockNext(s, read, offset, failed);
        steps.push_back({r.status, r.notation, r.h, offset});
        if (r.status == lesestatus::END)
            break;
        EXPECT_GT(offset, before);
    }
    return steps;
}

// Keeps only the statuses, so that the sequence of a whole read can be compared at once.
std::vector<LESESTATUS> codes(const std::vector<Step>& steps) {
    std::vector<LESESTATUS> out;
    for (const Step& s : steps)
        out.push_back(s.status);
    return out;
}

TEST(AlphaBlocks, SeparatorReaders) {
    using namespace lesestatus;
    using K = ALPHAKIND;
    // Offset 5 is just past "AB12;". The last notation "CD34" has no separator behind it and is
    // still read before END.
    auto two = blockCalls(alpha(K::sep), "AB12;CD34");
    ASSERT_EQ(codes(two), (std::vector<LESESTATUS>{READ, READ, END}));
    EXPECT_EQ(two[0].notation, "AB12");
    EXPECT_EQ(two[0].offset, 5);
    EXPECT_EQ(two[1].notation, "CD34");

    // The first call stops at 5, just past "AB12;", so its height is left ahead of the cursor. The
    // second call passes over "125.5;", reads "CD34" and stops at 16. The third finds only
    // "130.0;" and passes over it, ending at 22, the length of the input.
    auto heights = blockCalls(alpha(K::sep, true), "AB12;125.5;CD34;130.0;");
    ASSERT_EQ(codes(heights), (std::vector<LESESTATUS>{READ, READ, PASSED, END}));
    EXPECT_DOUBLE_EQ(heights[0].h, 125.5);
    EXPECT_EQ(heights[0].offset, 5);
    EXPECT_EQ(heights[1].notation, "CD34");
    EXPECT_DOUBLE_EQ(heights[1].h, 130.0);
    EXPECT_EQ(heights[1].offset, 16);
    EXPECT_EQ(heights[2].offset, 22);

    ALPHASETTINGS comma = alpha(K::sep, true);
    comma.decimalComma = true;
    // With decimalComma "125,5" is 125.5; without it the height stops at the comma (125). A blank
    // right behind the separator gives no record at all: PASSED, then END.
    EXPECT_DOUBLE_EQ(blockCalls(comma, "AB12;125,5;")[0].h, 125.5);
    EXPECT_DOUBLE_EQ(blockCalls(alpha(K::sep, true), "AB12;125,5;")[0].h, 125);
    EXPECT_EQ(codes(blockCalls(alpha(K::sep, true), "AB12; 125.5;")), (std::vector<LESESTATUS>{PASSED, END}));

    // A window without a separator is passed over; the next call reads on.
    auto noSep = blockCalls(alpha(K::sep), std::string(1000, '.') + "AB12;");
    ASSERT_EQ(codes(noSep), (std::vector<LESESTATUS>{PASSED, READ, END}));
    // 1000 is the number of dots, so the passed stretch ends exactly where "AB12;" begins.
    EXPECT_EQ(noSep[0].offset, 1000);

    // A height beyond the window's end is read from the bytes behind it, as
    // they stand in the file.
    auto ahead = blockCalls(alpha(K::sep, true), std::string(989, '.') + "AB12;12    " + "5.5;");
    ASSERT_EQ(ahead[0].status, READ);
    EXPECT_DOUBLE_EQ(ahead[0].h, 12);

    // The notation starts after the point ("1250"), and the height 12 ends at the blank.
    auto twin = blockCalls(alpha(K::sepBlank, true), "x.1250;12 AB;");
    ASSERT_EQ(twin[0].status, READ);
    EXPECT_EQ(twin[0].notation, "1250");
    EXPECT_DOUBLE_EQ(twin[0].h, 12);
}

TEST(AlphaBlocks, ColumnReaders) {
    using namespace lesestatus;
    using K = ALPHAKIND;
    // The first call passes over "xx 12 " (offset 6), the second reads "AB34" and stops at 10, and
    // " yy" is passed over before END.
    auto digits = blockCalls(alpha(K::val), "xx 12 AB34 yy");
    ASSERT_EQ(codes(digits), (std::vector<LESESTATUS>{PASSED, READ, PASSED, END}));
    EXPECT_EQ(digits[0].offset, 6);
    EXPECT_EQ(digits[1].notation, "AB34");
    EXPECT_EQ(digits[1].offset, 10);

    // Between the notation and the height, "h=" is passed over and 12.5 is read.
    auto h = blockCalls(alpha(K::val, true), "AB34 h=12.5 rest");
    ASSERT_EQ(h[0].status, READ);
    EXPECT_EQ(h[0].notation, "AB34");
    EXPECT_DOUBLE_EQ(h[0].h, 12.5);

    // The twin kind joins two words into "AB 12" and stops at 5, before the blank that leads to
    // "CD 34". A single word followed by a blank keeps that trailing blank ("ABC12 ").
    auto twin = blockCalls(alpha(K::valBlank), "AB 12 CD 34");
    ASSERT_EQ(twin[0].status, READ);
    EXPECT_EQ(twin[0].notation, "AB 12");
    EXPECT_EQ(twin[0].offset, 5);
    EXPECT_EQ(blockCalls(alpha(K::valBlank), "ABC12 ;")[0].notation, "ABC12 ");

    // A blank behind a closing parenthesis starts nothing; the two words
    // behind it are still read.
    auto paren = blockCalls(alpha(K::valBlank), "(12) AB 34");
    ASSERT_EQ(codes(paren), (std::vector<LESESTATUS>{PASSED, READ, END}));
    EXPECT_EQ(paren[1].notation, "AB 34");

    // The last notation of a file is a record even when one byte is left.
    auto last = blockCalls(alpha(K::val), "AB1 A");
    // " A" after the record holds no notation, so it is passed over before END.
    ASSERT_EQ(codes(last), (std::vector<LESESTATUS>{READ, PASSED, END}));
}

TEST(AlphaBlocks, HeightComesFromItsOwnRecordOnly) {
    using namespace lesestatus;
    using K = ALPHAKIND;
    // The record AB34 has no height: the digits of the next notation are
    // not taken for it, and the next record keeps its own height.
    auto plain = blockCalls(alpha(K::val, true), "AB34 CD56 12.0\n");
    // The ERROR stops at offset 4, right behind "AB34", which leaves "CD56 12.0" for the next call
    // to read as a whole.
    ASSERT_EQ(codes(plain), (std::vector<LESESTATUS>{ERROR, READ, END}));
    EXPECT_EQ(plain[0].offset, 4);
    EXPECT_EQ(plain[1].notation, "CD56");
    EXPECT_DOUBLE_EQ(plain[1].h, 12.0);

    auto twin = blockCalls(alpha(K::valBlank, true), "AB 12 CD 34 7.5\n");
    ASSERT_EQ(twin[0].status, ERROR);
    ASSERT_EQ(twin[1].status, READ);
    EXPECT_EQ(twin[1].notation, "CD 34");
    EXPECT_DOUBLE_EQ(twin[1].h, 7.5);

    // Without any number behind it the notation is an error too, not 0.
    EXPECT_EQ(blockCalls(alpha(K::val, true), "AB34 - x")[0].status, ERROR);
}

// Places 300 notations behind runs of dots whose lengths i*37%1010 range from 0 to 1009 (for
// example i=30 gives 100), so that notations fall at many different distances from a search
// window's edges. The test expects every notation to be read in order.
TEST(AlphaBlocks, NotationsStraddlingTheSearchWindowAreRead) {
    using K = ALPHAKIND;
    struct Layout {
        K kind;
        const char* tail;
        const char* middle;
    };
    const Layout layouts[] = {
        {K::sep, ";", ""}, {K::sepBlank, ";", " "}, {K::val, ".", ""}, {K::valBlank, ".", " "}};
    for (const Layout& l : layouts) {
        std::string bytes;
        std::vector<std::string> expected;
        for (int i = 0; i < 300; ++i) {
            bytes += std::string(static_cast<std::size_t>(i * 37 % 1010), '.');
            const std::string notation = std::string("AB") + l.middle + std::to_string(1000 + i);
            bytes += notation + l.tail;
            expected.push_back(notation);
        }
        std::vector<std::string> got;
        for (const Step& st : blockCalls(alpha(l.kind), bytes))
            if (st.status == lesestatus::READ)
                got.push_back(st.notation);
        // The kind is printed as a number so that a failing layout can be found.
        EXPECT_EQ(got, expected) << static_cast<int>(l.kind);
    }
}

// ---------------------------------------------------------------- runs

class TextAlphaRunTest : public filetranstest::RunTest {
protected:
    // The stubbed library records the text of each call (an empty string when it is null) and its
    // height. It answers with x set to the number of calls so far and echoes the height back.
    void SetUp() override {
        RunTest::SetUp();
        setTransLibrary([this](const LIBRARYCALL& c) {
            LIBRARYANSWER a;
            notations.push_back(c.text ? c.text : "");
            heights.push_back(c.h);
            a.ok = true;
            a.x = static_cast<double>(notations.size());
            a.y = 1;
            a.h = c.h;
            return a;
        });
    }
    // A text-to-text run from an alphanumeric source notation.
    static RUNSETTINGS alphaSettings() {
        RUNSETTINGS s = filetranstest::textSettings();
        s._NKOORDTYPQ = 1;
        return s;
    }
    std::vector<std::string> notations;
    std::vector<double> heights;
};

// Only the two lines that hold a notation reach the library. The line "none here" is copied
// unchanged into the target, and the protocol must hold the given entry.
TEST_F(TextAlphaRunTest, SeparatorLinesHandTheNotationOnAndCopyBadLines) {
    RUNSETTINGS s = alphaSettings();
    s._LTEXTUEBERNAHME = true;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "P1 32UMU1234567890;rest\r\nnone here\r\n\"AB12\";x\r\n");
    runWithoutWindow(s, src, tgt);
    EXPECT_EQ(notations, (std::vector<std::string>{"32UMU1234567890", "AB12"}));
    EXPECT_NE(protocol().find("Text 5 2: Text 23\r\n"), std::string::npos);
    const std::string out = readFileBytes(tgt);
    EXPECT_NE(out.find("none here\r\n"), std::string::npos);
    EXPECT_NE(out.find("rest"), std::string::npos);
}

// "AB34" has no height of its own, so it never reaches the library and is reported in the
// protocol; "CD56" and "EF78" are handed on with their own heights, 12.0 and 3.5.
TEST_F(TextAlphaRunTest, BlockColumnsIn3DReportARecordWithoutItsHeight) {
    RUNSETTINGS s = alphaSettings();
    s.threeD = true;
    s._LZEILENUNAB = true;
    s._LSEPARATORQUELL = false;
    s._NZEICHENXANZAHL = 20;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "AB34 CD56 12.0\r\nEF78 3.5\r\n");
    runWithoutWindow(s, src, tgt);
    EXPECT_EQ(notations, (std::vector<std::string>{"CD56", "EF78"}));
    EXPECT_EQ(heights, (std::vector<double>{12.0, 3.5}));
    EXPECT_NE(protocol().find("Text 42 1: Text 23\r\n"), std::string::npos);
}

}  // namespace
