#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/strings.h"
#include "platform/ansi.h"

namespace {

std::vector<std::string> strings(const ARRAY& a) {
    std::vector<std::string> out;
    for (const USUAL& u : *a)
        out.push_back(u.isNumber() ? "#" + std::to_string(u.asNumber()) : u.asString());
    return out;
}

using Strings = std::vector<std::string>;
const std::string kLong(2048, 'x');

}  // namespace

TEST(FastSearch, FastAtCountsOverlappingOccurrences) {
    struct Case { std::string search, text; uint16_t n; uint32_t pos; } cases[] = {
        {";", "a;b;c", 2, 4}, {";", "a;b;c", 3, 0}, {"b;", "a;b;c", 1, 3}, {"abc", "ab", 1, 0},
        {"aa", "aaaa", 1, 1}, {"aa", "aaaa", 2, 2}, {"aa", "aaaa", 3, 3}, {"aa", "aaaa", 4, 0},
        {";", "abc", 1, 0}, {";", "", 1, 0}, {";", "a;b", 0, 0}, {"", "abc", 1, 0},
        {"xyz", "abxyxyz", 1, 5}, {std::string("\0", 1), std::string("a\0b", 3), 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FASTAT(c.search, c.text, c.n), c.pos) << c.search << " in " << c.text << " #" << c.n;
}

TEST(FastSearch, FastReplaceWritesOnlyWhatFits) {
    struct Case { uint32_t pos; std::string with, result; } cases[] = {
        {1, "XY", "XYcdef"}, {5, "XY", "abcdXY"}, {6, "XY", "abcdef"}, {7, "", "abcdef"},
        {0, "XY", "XYcdef"}, {4000000000u, "X", "abcdef"}, {1, "abcdefg", "abcdef"},
    };
    for (const Case& c : cases) {
        std::string s = "abcdef";
        std::string& r = FASTREPLACE(s, c.pos, c.with);
        EXPECT_EQ(&r, &s);
        EXPECT_EQ(s, c.result) << c.pos << " " << c.with;
    }
}

TEST(FastSearch, FastRingShiftsTheWindow) {
    std::string b = "abcde";
    FASTRING(b, 5, "X", 1);
    EXPECT_EQ(b, "bcdeX");
    b = "abcde";
    FASTRING(b, 5, "XY", 2);
    EXPECT_EQ(b, "cdeXY");
    b = "abcde";  // only the first nBufLen bytes form the window
    FASTRING(b, 3, "Z", 1);
    EXPECT_EQ(b, "bcZde");
    b = "abc";  // lengths beyond the strings are cut, never overrun
    FASTRING(b, 10, "XY", 5);
    EXPECT_EQ(b, "cXY");
}

TEST(FastSearch, CharReplaceTrimAndNumberTest) {
    struct Rep { std::string text, from, to, result; } reps[] = {
        {"a,b;c", ",;", "..", "a.b.c"}, {"a,b;c", ",;", ".", "a.b;c"}, {"aaa", "aa", "xy", "xxx"},
        {"abc", "", "x", "abc"}, {"", "a", "b", ""}, {"\xE4x", "\xE4", "a", "ax"},
    };
    for (const Rep& r : reps)
        EXPECT_EQ(FASTCHARREPLACE(r.text, r.from, r.to), r.result) << r.text;

    struct Trim { std::string text, chars, result; } trims[] = {
        {"  abc  ", "", "abc"}, {";/ 12;34 \r\n", ";/ \t\r\n", "12;34"}, {"x;;", ";", "x"}, {"a", "", "a"},
        {"a  ", "", "a"}, {"   ", "", ""}, {"\tab\t", "", "\tab\t"}, {"", "x", ""}, {"; a ;b; ", ";", "a ;b"},
    };
    for (const Trim& t : trims)
        EXPECT_EQ(FASTALLTRIMCHAR(t.text, t.chars), t.result) << t.text;

    for (const char* yes : {"5", " -5", "+.5", "  .5", "-.5", "5a", "1e5", " 5"})
        EXPECT_TRUE(FASTISVAL(yes)) << yes;
    for (const char* no : {"", " ", "-", ".", ".-5", "--5", "- 5", "+-5", ",5", "\t5", "..5", "a5"})
        EXPECT_FALSE(FASTISVAL(no)) << no;
}

TEST(FastSearch, MakeLinesReflowsWords) {
    struct Case { std::string text; uint16_t width; std::string indent, result; } cases[] = {
        {"aaa bbb ccc ddd eee", 10, "", "aaa bbb\r\nccc ddd\r\neee"},
        {"aaa bbb ccc ddd eee", 8, "", "aaa bbb\r\nccc ddd\r\neee"},
        {"aaa bbb ccc ddd eee", 7, "", "aaa\r\nbbb\r\nccc\r\nddd\r\neee"},
        {"one two", 8, "", "one two"},
        {"one two", 7, "", "one\r\ntwo"},
        {"aaa bbb ccc ddd eee", 10, "  ", "aaa bbb\r\n  ccc ddd\r\n  eee"},
        {"  a \r\n\r\n b   c\n", 50, "", "a b c"},
        {"", 50, "", ""},
        {" \r\n ", 50, "", ""},
        {"longword x", 4, "", "longword\r\nx"},  // a word longer than the line stands alone
        {"a longword", 4, "", "a\r\nlongword"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FASTMAKELINES(c.text, c.width, c.indent), c.result) << c.text << " / " << c.width;

    // At most 1000 words; a word reaching 2048 bytes with text after it ends the list.
    std::string many;
    for (int i = 0; i < 1005; ++i)
        many += "w ";
    std::string wrapped = FASTMAKELINES(many, 50000, "");
    EXPECT_EQ(wrapped.size(), 1000u * 2 - 1);
    EXPECT_EQ(FASTMAKELINES("a " + kLong + " b", 50, ""), "a");
    EXPECT_EQ(FASTMAKELINES("a " + kLong, 50, ""), "a\r\n" + kLong);
}

TEST(AnsiSelect, ClassesOptionsAndFolding) {
    struct Case { uint32_t mode; std::string text, result; } cases[] = {
        // the menu builder's mode: digits, lower-case, accented lower-case
        {0x0450, "\xC4pfel Stra\xDF" "e \xFF 1_2", "pfeltra\xDF" "e\xFF" "12"},
        {0x00100660, "\xC4pfel Stra\xDF" "e \x8Cuvre", "AepfelStrasseuvre"},
        {0x00100E64, "\xC4pfel Stra\xDF" "e \xFF \x8Cuvre \x8A\x9A \xA2 \xDE \xF0",
         "Aepfel Strasse y Cuvre Ss c Th dh"},
        {0x00140664, "\xC4pfel Stra\xDF" "e \xFF", "AEPFEL STRASSE y"},
        {0x00040664, "\xC4pfel Stra\xDF" "e \xF7", "\xC4PFEL STRA\xDF" "E \xD7"},
        {0x000C0664, "\xC4pfel Stra\xDF" "e", "\xE4PFEL sTRA\xDF" "E"},
        {0x00200040, "a-b c.d", "a b c d"},
        {0x00400040, "a-b c.d", "a?b?c?d"},
        {0x00600040, "a-b c.d", "a b c d"},
        // edge cases
        {0x0040, "a\xFF", "a"},
        {0x0400, "a\xFF\xDF", "\xFF\xDF"},
        {0x0200, "\xDF\xC4", "\xC4"},
        {0x00080200, "\xDF\xC4", "\xE4"},  // to-lower: accented upper only; ß never case-changed
        {0x00100260, "x\xE4", "x"},
        {0x00040020, "abc", ""},
        {0x00100180, "\x8A\xA2", "\x8A\xA2"},  // specials stay unless class 0x0800 is chosen
        {0x00100880, "\x8A\xA2", "Sc"},
        {0x0000, "any \x01 text", "any \x01 text"},
        {0x0001, std::string("a\0b", 3), std::string("\0", 1)},
        {0x1000, "a_b-c", "_"},
        {0x0008, "a_b-c", "_-"},
        {0x0006, "a b\tc", " \t"},
        {0x00140400, "\xFF\xDF\xE4", "ySSAE"},
        {0x0123, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FASTANSISELECT(c.text, c.mode), c.result) << std::hex << c.mode;
}

TEST(AnsiSelect, ConvertsFromOemOrUtf8First) {
    ASSERT_EQ(platform::ansiCodePage(), 1252);
    ASSERT_EQ(platform::oemCodePage(), 850);
    EXPECT_EQ(FASTANSISELECT("\x84" "b", 0x00010440), "\xE4" "b");           // ä in 850
    EXPECT_EQ(FASTANSISELECT("\xC3\xA4" "b", 0x00020440), "\xE4" "b");       // ä in UTF-8
    EXPECT_EQ(FASTANSISELECT("\xC3\xA4" "b", 0x00030440), "\xF1" "b");      // OEM wins: 850 C3 A4 is \u251c \u00f1
    EXPECT_EQ(FASTANSISELECT("\xC3\x84pfel", 0x00120660), "Aepfel");          // converted, then folded
}

TEST(Tokens, RunAndFieldModels) {
    struct Case { std::string text, seps; uint16_t max; Strings runs, fields; } cases[] = {
        {"  a b  c  ", " ", 100, {"a", "b", "c"}, {"", "", "a", "b", "", "c", ""}},
        {",a,b,", ",", 100, {"a", "b"}, {"", "a", "b"}},
        {"a,b,,c", ",", 100, {"a", "b", "c"}, {"a", "b", "", "c"}},
        {",,", ",", 100, {}, {"", ""}},
        {"a,", ",", 100, {"a"}, {"a"}},
        {",", ",", 100, {}, {""}},
        {"   ", " ", 100, {}, {"", "", ""}},
        {"abc", "", 100, {"abc"}, {"abc"}},
        {"", ",", 100, {}, {}},
        {"a;b,c", ";,", 100, {"a", "b", "c"}, {"a", "b", "c"}},
        {"a b c d", " ", 2, {"a", "b"}, {"a", "b"}},
        {",,,", ",", 2, {}, {"", ""}},
        {"a b", " ", 0, {}, {}},
        {kLong + ",y", ",", 100, {}, {}},
        {"a," + kLong, ",", 100, {"a", kLong}, {"a", kLong}},
        {"a," + kLong + "x", ",", 100, {"a"}, {"a"}},
        {"$GPRMC,123,A,,N*5C", ",", 40, {"$GPRMC", "123", "A", "N*5C"}, {"$GPRMC", "123", "A", "", "N*5C"}},
        {"Sprache=ger\x7FTooltip=T\x7F\x7F", "\x7F", 100, {"Sprache=ger", "Tooltip=T"},
         {"Sprache=ger", "Tooltip=T", ""}},
    };
    std::vector<std::string> list = {"stale", "values", "here", "and", "more"};
    for (const Case& c : cases) {
        EXPECT_EQ(strings(FASTTOKENWHITEARRAY3(c.text, c.seps, c.max)), c.runs) << c.text.substr(0, 20);
        EXPECT_EQ(strings(FASTTOKENWHITEARRAY(c.text, c.seps, c.max, false)), c.runs);
        EXPECT_EQ(strings(FASTTOKENSEPARRAY3(c.text, c.seps, c.max)), c.fields) << c.text.substr(0, 20);
        EXPECT_EQ(strings(FASTTOKENSEPARRAY(c.text, c.seps, c.max, false)), c.fields);
        splitTokenRuns(c.text, c.seps, c.max, list);
        EXPECT_EQ(list, c.runs);
        splitTokenFields(c.text, c.seps, c.max, list);
        EXPECT_EQ(list, c.fields);
    }
}

TEST(Tokens, NumericMode) {
    ARRAY a = FASTTOKENSEPARRAY("1,5;;2;x; -3.25abc;+.5", ";", 20, true);
    ASSERT_EQ(a->size(), 6u);
    EXPECT_EQ((*a)[0], USUAL(1.5));
    EXPECT_EQ((*a)[1], USUAL(""));
    EXPECT_EQ((*a)[2], USUAL(2.0));
    EXPECT_EQ((*a)[3], USUAL(0.0));
    EXPECT_EQ((*a)[4], USUAL(-3.25));
    EXPECT_EQ((*a)[5], USUAL(0.5));
    a = FASTTOKENWHITEARRAY("7 1,2,3", " ", 20, true);
    ASSERT_EQ(a->size(), 2u);
    EXPECT_EQ((*a)[0], USUAL(7.0));
    EXPECT_EQ((*a)[1], USUAL(1.2));
}

TEST(Tokens, NthTokenAndTokenAtPosition) {
    struct Nth { std::string text; uint16_t n; std::string result; } nths[] = {
        {"a b  c", 1, "a"}, {"a b  c", 3, "c"}, {"a b  c", 4, ""}, {"  a b  ", 1, "a"}, {"  a b  ", 3, ""},
        {"a b", 0, ""}, {kLong + " y", 1, ""}, {kLong + " y", 2, "y"}, {"y " + kLong, 2, kLong},
        {"y " + kLong + "z", 2, ""}, {"y " + kLong + "z q", 3, "q"},
    };
    for (const Nth& c : nths)
        EXPECT_EQ(FASTTOKENWHITECOUNT3(c.text, " ", c.n), c.result) << c.text.substr(0, 10) << " #" << c.n;

    struct Pos { std::string text; uint32_t from; std::string result; uint32_t start, end; } poss[] = {
        {"  ab cd  ", 1, "ab", 3, 4}, {"  ab cd  ", 4, "b", 4, 4}, {"  ab cd  ", 5, "cd", 6, 7},
        {"  ab cd  ", 8, "", 0, 0}, {"  ab cd  ", 10, "", 0, 0}, {"  ab cd  ", 100, "", 0, 0},
        {"x;y", 2, "y", 3, 3}, {"", 1, "", 0, 0}, {"ab", 0, "ab", 1, 2},
        {"a " + kLong + " b", 1, "a", 1, 1}, {"a " + kLong + " b", 2, "", 0, 0}, {"a " + kLong, 3, kLong, 3, 2050},
    };
    for (const Pos& c : poss) {
        uint32_t s = 99, e = 99;
        EXPECT_EQ(FASTTOKENWHITEPOS(c.text, " ;", c.from, s, e), c.result) << c.text.substr(0, 10) << " @" << c.from;
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(e, c.end);
    }
    uint32_t both = 0;  // callers pass one variable for both positions
    EXPECT_EQ(FASTTOKENWHITEPOS("  ab", " ", 1, both, both), "ab");
    EXPECT_EQ(both, 4u);
}
