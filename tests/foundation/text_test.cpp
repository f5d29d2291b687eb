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
