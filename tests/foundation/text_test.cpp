#include "foundation/text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace {

struct TrimCase {
    const char* in;
    std::string_view chars;
    const char* both;
    const char* right;
    const char* left;
};

// Each set drops only its own bytes: a tab stays for the blank-only trim,
// a CR or form feed stays for blank-and-tab.
TEST(TextHelpers, TrimKeepsWhatItsSetDoesNotName) {
    const TrimCase cases[] = {
        {"", text::kBlank, "", "", ""},
        {"   ", text::kBlank, "", "", ""},
        {"  a b  ", text::kBlank, "a b", "  a b", "a b  "},
        {"\t a \t", text::kBlank, "\t a \t", "\t a \t", "\t a \t"},
        {"\t a \t", text::kBlankTab, "a", "\t a", "a \t"},
        {" a\r", text::kBlankTab, "a\r", " a\r", "a\r"},
        {"\f\v a\r\n", text::kWhiteSpace, "a", "\f\v a", "a\r\n"},
        {"\xA0x\xA0", text::kWhiteSpace, "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(text::trimmed(c.in, c.chars), c.both);
        EXPECT_EQ(text::trimmedRight(c.in, c.chars), c.right);
        EXPECT_EQ(text::trimmedLeft(c.in, c.chars), c.left);
    }
}

struct BlankCase {
    const char* in;
    std::string_view chars;
    bool blank;
};

// Empty counts as blank; a byte outside the set (a tab for the blank-only
// test, a line end for blank-and-tab) makes the text filled in.
TEST(TextHelpers, IsBlankAcceptsOnlyItsSet) {
    const BlankCase cases[] = {
        {"", text::kBlank, true},
        {"   ", text::kBlank, true},
        {" a ", text::kBlank, false},
        {" \t ", text::kBlank, false},
        {" \t ", text::kBlankTab, true},
        {" \t\r\n", text::kBlankTab, false},
        {" \t\r\n", " \t\r\n", true},
        {"\xA0", text::kWhiteSpace, false},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(text::isBlank(c.in, c.chars), c.blank);
    }
}

TEST(TextHelpers, OneLineMakesLineEndsBlanks) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"a b", "a b"}, {"a\r\nb", "a  b"}, {"\na\r", " a "}, {"a\tb\f", "a\tb\f"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(text::oneLine(in), out);
    }
}

TEST(TextHelpers, FieldIsCutWhereTheTextEnds) {
    struct FieldCase {
        const char* in;
        std::size_t from, width;
        const char* out;
    };
    const FieldCase cases[] = {
        {"0123456789", 0, 4, "0123"}, {"0123456789", 8, 4, "89"}, {"0123456789", 10, 4, ""},
        {"0123456789", 99, 4, ""},    {"", 0, 4, ""},             {"0123", 1, 0, ""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.in) + " " + std::to_string(c.from));
        EXPECT_EQ(text::field(c.in, c.from, c.width), c.out);
    }
}

TEST(TextHelpers, CaseFolding) {
    EXPECT_EQ(text::upperAscii("abz AZ 09 \xE4\xFF"), "ABZ AZ 09 \xE4\xFF");
    EXPECT_EQ(text::lowerAscii("ABZ az 09 \xC4"), "abz az 09 \xC4");
    // Code page 1252: ä, ö, ü, š, œ, ž, ÿ have capitals; ß and ÷ do not.
    EXPECT_EQ(text::upperAnsi("a\xE4\xF6\xFC\x9A\x9C\x9E\xFF\xDF\xF7"),
              "A\xC4\xD6\xDC\x8A\x8C\x8E\x9F\xDF\xF7");
}

// Lower case of code page 1252 undoes upper case byte for byte, leaves ß,
// × and ÷ alone, and the one-byte forms agree with the text forms.
TEST(TextHelpers, AnsiLowerCaseReversesUpperCase) {
    EXPECT_EQ(text::lowerAnsi("A\xC4\xD6\xDC\xC0\xDE\x8A\x8C\x8E\x9F\xDF\xD7\xF7 1"),
              "a\xE4\xF6\xFC\xE0\xFE\x9A\x9C\x9E\xFF\xDF\xD7\xF7 1");
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        SCOPED_TRACE(b);
        EXPECT_EQ(text::upperAnsi(std::string(1, c)), std::string(1, text::upperAnsi(c)));
        EXPECT_EQ(text::lowerAnsi(std::string(1, c)), std::string(1, text::lowerAnsi(c)));
        EXPECT_EQ(text::upperAscii(std::string(1, c)), std::string(1, text::upperAscii(c)));
        EXPECT_EQ(text::lowerAscii(std::string(1, c)), std::string(1, text::lowerAscii(c)));
        if (text::upperAnsi(c) != c) {
            EXPECT_EQ(text::lowerAnsi(text::upperAnsi(c)), c);
        }
    }
}

// Blanks may stand before the number, a sign before its digits; a second
// sign, a blank after the sign or a number too large for an int give 0.
TEST(TextHelpers, LeadingIntReadsTheNumberAtTheStart) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},          {"   ", 0},        {"00050", 50},     {"  120", 120},  {"-0050", -50},
        {"+0050", 50},    {"12ab", 12},      {"12.9", 12},      {"1e5", 1},      {"abc", 0},
        {"\t12", 0},      {"+-5", 0},        {"- 5", 0},        {"+", 0},        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},    {"2147483648", 0}, {"99999999999", 0},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(text::leadingInt(in), out);
    }
}

// a-z and A-Z are the same letter; accented letters, digits and other
// bytes are only themselves, whatever the process locale.
TEST(TextHelpers, ContainsAndEndsWithIgnoreTheCaseOfAsciiLetters) {
    struct Case {
        const char* s;
        const char* what;
        bool contains, endsWith;
    };
    const Case cases[] = {
        {"", "", true, true},
        {"abc", "", true, true},
        {"", "a", false, false},
        {"ab", "abc", false, false},
        {"Roads.SHP", ".shp", true, true},
        {"roads.shp.bak", ".SHP", true, false},
        {"eNd of line", "END", true, false},
        {"ten", "END", false, false},
        {"the end", "End", true, true},
        {"E N D", "END", false, false},
        {"\xC4rger", "\xE4rger", false, false},
        {"[Section1]", "section1]", true, true},
        {"a1b2", "A1B2", true, true},
        {"x@", "X`", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.what);
        EXPECT_EQ(text::containsNoCase(c.s, c.what), c.contains);
        EXPECT_EQ(text::endsWithNoCase(c.s, c.what), c.endsWith);
    }
}

TEST(TextHelpers, SplitLinesTakesLfAndCrLf) {
    using V = std::vector<std::string>;
    EXPECT_EQ(text::splitLines(""), V{});
    EXPECT_EQ(text::splitLines("a"), V{"a"});
    EXPECT_EQ(text::splitLines("a\n"), V{"a"});
    EXPECT_EQ(text::splitLines("a\r\nb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(text::splitLines("\n\r\n"), (V{"", ""}));
    // A lone CR inside a line is no line end.
    EXPECT_EQ(text::splitLines("a\rb\r\r\n"), (V{"a\rb\r"}));
}

TEST(TextHelpers, ReadLineDropsTheCrOfCrLf) {
    std::istringstream in("a\r\nb\n\r\nc\r");
    std::string line;
    std::vector<std::string> got;
    while (text::readLine(in, line))
        got.push_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "c"}));
}

}  // namespace
