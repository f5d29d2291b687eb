#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/ansi.h"
#include "platform/runtime.h"
#include "platform/usual.h"

TEST(Rounding, HalfAwayFromZeroAndSaturating) {
    struct Case { double in; int32_t out; } cases[] = {
        {0.5, 1}, {-0.5, -1}, {1.49999, 1}, {2.5, 3}, {-2.5, -3}, {0.0, 0},
        {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {NAN, 0}, {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R(c.in), c.out) << c.in;
}

TEST(Usual, KindsAndIdentity) {
    USUAL nil;
    EXPECT_TRUE(nil.isNil());
    EXPECT_EQ(USUAL(3).asNumber(), 3.0);
    EXPECT_TRUE(USUAL(true).asLogic());
    EXPECT_EQ(USUAL("abc").asString(), "abc");
    EXPECT_EQ(USUAL(3).asString(), "");  // wrong kind gives the empty value
    ARRAY a = makeArrayOf({1, "x"});
    ARRAY b = makeArrayOf({1, "x"});
    EXPECT_EQ(USUAL(a), USUAL(a));
    EXPECT_NE(USUAL(a), USUAL(b));  // arrays compare by identity
}

TEST(Ansi, QStringRoundTripInCodePage1252) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)  // unassigned in 1252
            all.push_back(static_cast<char>(c));
    EXPECT_EQ(platform::fromQString(platform::toQString(all)), all);
    EXPECT_EQ(platform::toQString("\xE4\x80"), QString::fromUtf8("ä€"));
    EXPECT_EQ(platform::fromQString(QString::fromUtf8("a\u4e2db")), "a?b");  // not in 1252
}

// Plain ASCII texts skip the conversion only where the ANSI code page keeps
// ASCII as it is; in one that does not (UTF-16 as a stand-in for such a
// setting) they are still converted, and the converter of an unknown code
// page still falls back to Latin-1.
TEST(Ansi, AsciiTextsFollowTheCodePageInForce) {
    const int before = platform::ansiCodePage();
    const std::string ascii("a=1; [x]\t\0~", 11);
    const struct {
        int codePage;
        std::string ansiOfAscii;  // the ANSI bytes of the text
    } cases[] = {
        {1252, ascii},
        {1250, ascii},
        {65001, ascii},
        {850, ascii},
        {1200, std::string("a\0=\0" "1\0;\0 \0[\0x\0]\0\t\0\0\0~\0", 22)},
        {99999, ascii},
    };
    for (const auto& c : cases) {
        platform::setAnsiCodePage(c.codePage);
        EXPECT_EQ(platform::fromQString(QString::fromLatin1(ascii.data(), static_cast<int>(ascii.size()))),
                  c.ansiOfAscii)
            << c.codePage;
        EXPECT_EQ(platform::utf8ToAnsi(ascii), c.ansiOfAscii) << c.codePage;
        EXPECT_EQ(platform::toQString(c.ansiOfAscii), QString::fromLatin1(ascii.data(), static_cast<int>(ascii.size())))
            << c.codePage;
    }
    platform::setAnsiCodePage(1252);
    EXPECT_EQ(platform::utf8ToAnsi("\xC3\xA4"), "\xE4");  // non-ASCII goes through the code page
    platform::setAnsiCodePage(before);
}

TEST(Ansi, ConvertBetweenCodePages) {
    std::string out;
    ASSERT_TRUE(platform::convertCodePage("\x84", 850, 1252, out));  // ä in 850
    EXPECT_EQ(out, "\xE4");
    EXPECT_FALSE(platform::convertCodePage("abc", 99999, 1252, out));
    EXPECT_FALSE(platform::convertCodePage("\xFF\xFE", 65001, 1252, out));  // invalid UTF-8
}

TEST(Runtime, DecimalSeparatorAndPump) {
    char old = platform::decimalSeparator();
    platform::setDecimalSeparator(',');
    EXPECT_EQ(platform::decimalSeparator(), ',');
    platform::setDecimalSeparator(old);
    int pumped = 0;
    platform::setMessagePump([&] { ++pumped; });
    platform::pumpMessages();
    platform::setMessagePump(nullptr);
    EXPECT_EQ(pumped, 1);
}
