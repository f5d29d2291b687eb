#include "foundation/text.h"

#include <gtest/gtest.h>

#include <sstream>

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
