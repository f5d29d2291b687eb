#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "foundation/numbers.h"
#include "platform/runtime.h"

namespace {

struct Row {
    const char* call;
    std::function<std::string()> run;
    std::string expected;
};

const std::string k7(7, ' ');

// The formatters' typical calls and edge cases. Each call must leave the
// runtime's decimal separator as it found it.
const Row kRows[] = {
    // typical results
    {"FORMNUM(12345.678)", [] { return FORMNUM(12345.678); }, "12345.68"},
    {"FORMNUM(12345.678,15,3,T)", [] { return FORMNUM(12345.678, 15, 3, true); }, "12345,678"},
    {"FORMNUM('12345,678',17,1)", [] { return FORMNUM("12345,678", 17, 1); }, "12345.7"},
    {"FORMNUM(12345.678,15,0)", [] { return FORMNUM(12345.678, 15, 0); }, "12346"},
    {"FORMNUM(12345.678,8,4)", [] { return FORMNUM(12345.678, 8, 4); }, "12345.68"},
    {"FORMNUM(12345.678,6,2)", [] { return FORMNUM(12345.678, 6, 2); }, " 12346"},
    {"FORMNUM(-0.5)", [] { return FORMNUM(-0.5); }, "-0.50"},
    {"FORMNUM(0)", [] { return FORMNUM(0); }, "0.00"},
    {"FORMNUM(9.7,15,0)", [] { return FORMNUM(9.7, 15, 0); }, "10"},
    {"FORMNUM(2E13,17,2)", [] { return FORMNUM(2E13, 17, 2); }, "**"},
    {"FORMNUMTAIL(12345.678)", [] { return FORMNUMTAIL(12345.678); }, "12345.68" + k7},
    {"FORMNUMBLANK(12345.678)", [] { return FORMNUMBLANK(12345.678); }, k7 + "12345.68"},
    {"FORMNUMZERO(12345.678)", [] { return FORMNUMZERO(12345.678); }, "000000012345.68"},
    {"FORMNUMZERO(-12.5,8,2,T)", [] { return FORMNUMZERO(-12.5, 8, 2, true); }, "-0012,50"},
    {"NORMNUM(12345.678)", [] { return NORMNUM(12345.678); }, "12345.678000000"},
    {"NORMNUM(12345.678,15,T)", [] { return NORMNUM(12345.678, 15, true); }, "12345.678"},
    {"NORMNUM(12345.678,8,T)", [] { return NORMNUM(12345.678, 8, true); }, "12345.68"},
    {"NORMNUM(7,15,T)", [] { return NORMNUM(7, 15, true); }, "7.0"},
    {"NORMNUM(100,15,T)", [] { return NORMNUM(100, 15, true); }, "100.0"},
    {"NORMNUM(0.000001234,15,T)", [] { return NORMNUM(0.000001234, 15, true); }, "0.000001234"},
    {"NORMNUM(12345678901234)", [] { return NORMNUM(12345678901234.0); }, "12345678901234"},
    {"NORMNUM(123456789012345,17)", [] { return NORMNUM(123456789012345.0, 17); }, "123456789012345.0"},
    {"NORMNUM(1234567.25,8,T,T)", [] { return NORMNUM(1234567.25, 8, true, true); }, " 1234567"},
    {"NORMNUMZERO(-12.5,10,T)", [] { return NORMNUMZERO(-12.5, 10, true); }, "-0000012.5"},
    {"NORMNUMZERO(3.25,8,T,T)", [] { return NORMNUMZERO(3.25, 8, true, true); }, "00003,25"},
    // widths measured with one decimal
    {"FORMNUM(9.96)", [] { return FORMNUM(9.96); }, " 9.96"},
    {"FORMNUM(9.996)", [] { return FORMNUM(9.996); }, "10.00"},
    {"FORMNUM(99.6,15,0)", [] { return FORMNUM(99.6, 15, 0); }, "100"},
    {"FORMNUM(999.5001,15,0)", [] { return FORMNUM(999.5001, 15, 0); }, "1000"},
    {"FORMNUMTAIL(9.96,8)", [] { return FORMNUMTAIL(9.96, 8); }, " 9.96   "},
    {"FORMNUMBLANK(9.96,8)", [] { return FORMNUMBLANK(9.96, 8); }, "    9.96"},
    // too long: asterisks; the integer part exactly filling the field: the whole number
    {"FORMNUM(12345.678,4,2)", [] { return FORMNUM(12345.678, 4, 2); }, "****"},
    {"FORMNUM(12345.678,5,2)", [] { return FORMNUM(12345.678, 5, 2); }, "12346"},
    {"FORMNUMBLANK(12345.678,4,2)", [] { return FORMNUMBLANK(12345.678, 4, 2); }, "****"},
    {"FORMNUMZERO(99999.9,5,2)", [] { return FORMNUMZERO(99999.9, 5, 2); }, "*****"},
    {"FORMNUMBLANK(2E13,17,2)", [] { return FORMNUMBLANK(2E13, 17, 2); }, "20000000000000.00"},
    {"FORMNUMTAIL(2E13,17,2)", [] { return FORMNUMTAIL(2E13, 17, 2); }, "**" + std::string(15, ' ')},
    {"FORMNUM(2E15,17,0)", [] { return FORMNUM(2E15, 17, 0); }, std::string(15, '*')},
    {"FORMNUM(NaN)", [] { return FORMNUM(std::nan("")); }, "**"},
    {"FORMNUMBLANK(1e300,6,1)", [] { return FORMNUMBLANK(1e300, 6, 1); }, "******"},
    // zero fill keeps the width
    {"FORMNUMZERO(-5,6,2)", [] { return FORMNUMZERO(-5, 6, 2); }, "-05.00"},
    {"FORMNUMZERO(12.5,6,0)", [] { return FORMNUMZERO(12.5, 6, 0); }, "000013"},
    {"FORMNUMZERO(-12.5,3,0)", [] { return FORMNUMZERO(-12.5, 3, 0); }, "-13"},
    // rounding: nearest of the binary value, exact halves away from zero, no "-0"
    {"FORMNUM(0.125)", [] { return FORMNUM(0.125); }, "0.13"},
    {"FORMNUM(-0.125)", [] { return FORMNUM(-0.125); }, "-0.13"},
    {"FORMNUM(2.675)", [] { return FORMNUM(2.675); }, "2.67"},
    {"FORMNUM(1.005)", [] { return FORMNUM(1.005); }, "1.00"},
    {"FORMNUM(0.5,15,0)", [] { return FORMNUM(0.5, 15, 0); }, "1"},
    {"FORMNUM(2.5,15,0)", [] { return FORMNUM(2.5, 15, 0); }, "3"},
    {"FORMNUM(-2.5,15,0)", [] { return FORMNUM(-2.5, 15, 0); }, "-3"},
    {"FORMNUM(9.75,15,1)", [] { return FORMNUM(9.75, 15, 1); }, "9.8"},
    {"FORMNUM(99.5,15,0)", [] { return FORMNUM(99.5, 15, 0); }, "100"},
    {"FORMNUM(-0.001)", [] { return FORMNUM(-0.001); }, "0.00"},
    {"FORMNUM(-0.4,15,0)", [] { return FORMNUM(-0.4, 15, 0); }, "0"},
    {"FORMNUM(-0.0)", [] { return FORMNUM(-0.0); }, "0.00"},
    {"FORMNUM(0.1+0.2,17,15)", [] { return FORMNUM(0.1 + 0.2, 17, 15); }, "0.300000000000000"},
    // texts and arguments of other kinds
    {"FORMNUM('1,5')", [] { return FORMNUM("1,5"); }, "1.50"},
    {"FORMNUM('1,234.5')", [] { return FORMNUM("1,234.5"); }, "1.23"},
    {"FORMNUM('abc')", [] { return FORMNUM("abc"); }, "0.00"},
    {"FORMNUM(' -7.25x')", [] { return FORMNUM(" -7.25x"); }, "-7.25"},
    {"FORMNUM(12345.678,'17',3)", [] { return FORMNUM(12345.678, "17", 3); }, "12345.678"},
    {"FORMNUM(12345.678,NIL,NIL,T)", [] { return FORMNUM(12345.678, USUAL(), USUAL(), true); }, "12345,68"},
    {"FORMNUM(12345.678,15,3,'T')", [] { return FORMNUM(USUAL(12345.678), 15, 3, USUAL("T")); }, "12345.678"},
    {"FORMNUM(.T.)", [] { return FORMNUM(USUAL(true)); }, "0.00"},
    {"NORMNUM('3,5',NIL,T)", [] { return NORMNUM("3,5", USUAL(), true); }, "3.5"},
    // NORMNUM edges
    {"NORMNUM(7)", [] { return NORMNUM(7); }, "7.000000000000"},
    {"NORMNUM(12345678901234,16)", [] { return NORMNUM(12345678901234.0, 16); }, "12345678901234.0"},
    {"NORMNUM(-0.000001234,15,T)", [] { return NORMNUM(-0.000001234, 15, true); }, "-0.000001234"},
    {"NORMNUM(12345.678,6)", [] { return NORMNUM(12345.678, 6); }, " 12346"},
    {"NORMNUM(123456.78,5)", [] { return NORMNUM(123456.78, 5); }, "*****"},
    {"NORMNUM(1E20)", [] { return NORMNUM(1E20); }, std::string(15, '*')},
    {"NORMNUM(1E20,20)", [] { return NORMNUM(1E20, 20); }, std::string(20, '*')},
    {"NORMNUM(-1.5,15,T,T)", [] { return NORMNUM(-1.5, 15, true, true); }, "-1,5"},
    {"NORMNUMZERO(7,6,T)", [] { return NORMNUMZERO(7, 6, true); }, "0007.0"},
};

void checkTable() {
    const char before = platform::decimalSeparator();
    for (const Row& r : kRows) {
        EXPECT_EQ(r.run(), r.expected) << r.call;
        EXPECT_EQ(platform::decimalSeparator(), before) << r.call;
    }
}

class NumberFormatComma : public ::testing::Test {
protected:
    void TearDown() override { platform::setDecimalSeparator('.'); }
};

}  // namespace

TEST(NumberFormat, TypicalCallsAndEdgesKeepTheSeparator) { checkTable(); }

TEST(NumberFormat, Integ) {
    EXPECT_EQ(INTEG(2.7), 2.0);
    EXPECT_EQ(INTEG(-2.7), -2.0);
    EXPECT_EQ(INTEG(0.0), 0.0);
    EXPECT_EQ(INTEG(1e20), 1e20);
}

TEST(NumberFormat, ReadNumber) {
    struct Case { const char* text; double value; } cases[] = {
        {"12345,678", 12345.678}, {"12345.678", 12345.678}, {"1,234.5", 1.234}, {"  -3.5e2", -3.5},
        {"+.5", 0.5}, {"5.", 5.0}, {".", 0.0}, {"-", 0.0}, {"abc", 0.0}, {"", 0.0}, {"1.2,3", 1.2},
        {"1,2,3", 1.2}, {"\t5", 0.0}, {"00012", 12.0}, {"0.1", 0.1}, {"4512345.678", 4512345.678},
        {"123456789012345678", 123456789012345678.0}, {"1.0000000000000002", 1.0000000000000002},
        {"0.000000000000000000000001", 1e-24}, {"-0,000000000000000000000000000000000000000000000000000001", -1e-54},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readNumber(c.text), c.value) << c.text;
    EXPECT_EQ(readNumber("1" + std::string(400, '0')), HUGE_VAL);
    EXPECT_EQ(readNumber("0." + std::string(400, '0') + "1"), 0.0);
}

// The fixed rendering is the nearest multiple of 10^-d of the binary value:
// where that is not a tie it agrees with std::to_chars; exact halves go away
// from zero.
TEST(NumberFormat, FixedRenderingIsExact) {
    std::mt19937_64 rng(11);
    for (int i = 0; i < 200000; ++i) {
        const int exp10 = static_cast<int>(rng() % 24) - 8;
        double x = std::ldexp(static_cast<double>(rng() >> 11), -53) * std::pow(10.0, exp10);
        if (rng() & 1)
            x = -x;
        const int d = static_cast<int>(rng() % 10);
        char buf[256];
        // An exact half (the digits after the d-th are 5000...) is left to the table below.
        auto exact = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, d + 120);
        const std::string tail(exact.ptr - 120, exact.ptr);
        if (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos)
            continue;
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, d);
        std::string expected(buf, r.ptr);
        if (expected.find_first_not_of("-0.") == std::string::npos)
            expected.erase(0, expected[0] == '-' ? 1 : 0);  // no "-0.00"
        const std::string got = renderFixed(x, 60, d);
        ASSERT_EQ(got.substr(got.find_first_not_of(' ')), expected) << x << " d=" << d;
    }
    struct Tie { double x; int d; const char* text; } ties[] = {
        {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {0.375, 2, "0.38"}, {2.5, 0, "3"}, {3.5, 0, "4"},
        {-0.5, 0, "-1"}, {1e15 + 0.5, 0, "1000000000000001"}, {0.03125, 4, "0.0313"}, {999.5, 0, "1000"},
        {1e22, 2, "10000000000000000000000.00"}, {1.5e-7, 9, "0.000000150"}, {5e-324, 3, "0.000"},
    };
    for (const Tie& t : ties) {
        const std::string got = renderFixed(t.x, 60, t.d);
        EXPECT_EQ(got.substr(got.find_first_not_of(' ')), t.text) << t.x;
    }
    EXPECT_EQ(renderFixed(1.25, 3, 1), "1.3");
    EXPECT_EQ(renderFixed(12.5, 3, 1), "***");
    EXPECT_EQ(renderFixed(INFINITY, 4, 1), "****");
}

TEST_F(NumberFormatComma, SameOutputWithCommaSeparator) {
    platform::setDecimalSeparator(',');
    checkTable();
    EXPECT_EQ(platform::decimalSeparator(), ',');
}

TEST_F(NumberFormatComma, SameOutputUnderCommaNumericLocale) {
    const char* found = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro", "de_AT.UTF-8", "de_CH.UTF-8",
                             "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",") {
            found = name;
            break;
        }
    }
    if (!found) {
        std::setlocale(LC_NUMERIC, "C");
        GTEST_SKIP() << "no locale with a decimal comma is installed (see `locale -a`); the formatters use only "
                        "std::to_chars/from_chars, which ignore the locale";
    }
    platform::setDecimalSeparator(',');
    checkTable();
    std::setlocale(LC_NUMERIC, "C");
}
