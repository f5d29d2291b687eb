/*
 * Checks the CSV helpers with ; as separator and ' as quote. FASTFIELDSEPLENCSV finds where a
 * field sits in a line, FASTTOKENCSVCOUNT returns one field's content, FASTTOKENCSVARRAY and
 * splitCsvFields split a whole line, and FASTWRITECSVARRAY and joinCsvFields build a line from
 * fields. Most tests are tables that pair an input line with the expected result. The last test
 * writes fields and reads them back, first with chosen hard fields and then with 5000 random
 * lines, so the writer and the readers must agree on every quoting rule.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/csv.h"

namespace {

using Strings = std::vector<std::string>;

// Turns each element into its string form so an ARRAY result can be compared with a plain vector
// through EXPECT_EQ.
Strings strings(const ARRAY& a) {
    Strings out;
    for (const USUAL& u : *a)
        out.push_back(u.asString());
    return out;
}

// The reverse of strings: wraps each text in a USUAL so a plain list can be fed to the writer.
ARRAY arrayOf(const Strings& s) {
    ARRAY a = makeArray();
    for (const std::string& x : s)
        a->push_back(USUAL(x));
    return a;
}

// A 2048-byte field, used to show how long fields are handled, both quoted and unquoted.
const std::string kLong(2048, 'x');

}  // namespace

// The examples use ' as the quote byte.
TEST(Csv, FieldPositions) {
    // before is the byte offset where the field starts, after is the offset where the next field
    // starts (0 when none follows), and length is the size of the content without enclosing
    // quotes. For example, "aa;bbb;cccc" field 2 starts at 3, its next field at 7, and is 3 bytes
    // long. A field after a trailing separator is not found.
    struct Case { std::string line; uint16_t field; bool ok; uint32_t before, after, length; } cases[] = {
        {"aa;bbb;cccc", 2, true, 3, 7, 3},
        {"aa;bbb;cccc", 3, true, 7, 0, 4},
        {"aa;bbb;cccc", 4, false, 0, 0, 0},
        {"'a;b';c", 1, true, 0, 6, 3},
        {";b;", 1, true, 0, 1, 0},
        {";b;", 3, false, 0, 0, 0},
        {"a;;c", 2, true, 2, 3, 0},
        {"abc", 1, true, 0, 0, 3},
        {"abc", 2, false, 0, 0, 0},
        {"'';x", 1, true, 0, 3, 0},
        {"'';x", 2, true, 3, 0, 1},
        {"''", 1, false, 0, 0, 0},
        {"'a''';x", 1, true, 0, 6, 2},
        {"a;b;", 3, false, 0, 0, 0},
        {";", 1, true, 0, 1, 0},
        {";", 2, false, 0, 0, 0},
        {"a;b", 0, true, 0, 2, 1},  // field 0 is taken as field 1
        {kLong + ";y", 1, true, 0, 0, 2048},
        {kLong + ";y", 2, true, 2049, 0, 1},
        {"'" + kLong + "';y", 1, true, 0, 0, 2048},
        {kLong + "x;y", 2, true, 2050, 0, 1},  // fields before the wanted one have no limit
    };
    for (const Case& c : cases) {
        // Each output starts at 77, so a failing case expecting 0, 0, 0 proves the outputs are
        // zeroed on failure.
        uint32_t b = 77, a = 77, l = 77;
        EXPECT_EQ(FASTFIELDSEPLENCSV(c.line, ";", "'", c.field, b, a, l), c.ok) << c.line.substr(0, 12) << " #" << c.field;
        EXPECT_EQ(b, c.before) << c.line.substr(0, 12) << " #" << c.field;
        EXPECT_EQ(a, c.after) << c.line.substr(0, 12) << " #" << c.field;
        EXPECT_EQ(l, c.length) << c.line.substr(0, 12) << " #" << c.field;
    }
    uint32_t b = 77, a = 77, l = 77;
    EXPECT_FALSE(FASTFIELDSEPLENCSV("", ";", "'", 1, b, a, l));
    // The empty line fails before any output is written, so the three values still sum to 3 × 77 =
    // 231.
    EXPECT_EQ(b + a + l, 3u * 77);  // untouched
}

// A quote opens a field only as its first byte. Inside a quoted field, a doubled quote yields one
// quote byte. A closing quote counts only when the separator or the end of the line follows it.
// Field 0 reads as field 1.
TEST(Csv, FieldContent) {
    struct Case { std::string line; uint16_t field; std::string content; } cases[] = {
        {"aa;bbb;cccc", 2, "bbb"},
        {"'a''b';c", 1, "a'b"},
        {"x'a;b';c", 2, "b'"},
        {"''''", 1, "'"},
        {"a;", 2, ""},
        {"", 1, ""},
        {"aa;bbb", 0, "aa"},
        {"'x''y'", 1, "x'y"},
        {"'a'''", 1, "a'"},
        {"'a;b'", 1, "a;b"},
        {"'a;b", 1, "a;b"},            // never closed: the rest of the line
        {"'ab'x;c", 1, "ab'x;c"},      // a closing quote not before ; or the end is content
        {"a; 'b;c';d", 2, " 'b"},      // a blank before the quote keeps it from opening
        {"a; 'b;c';d", 3, "c'"},
        {"'';x", 2, "x"},
        {"'a''';x", 1, "a'"},
        {"'a''''b'", 1, "a''b"},       // two doubled quotes are two quotes
        {"'a'';b';c", 1, "a';b"},      // a doubled quote before the separator stays inside
        {"'a'';b';c", 2, "c"},
        {kLong + "x;y", 1, kLong},
        {"q;" + kLong + "x;y", 1, "q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FASTTOKENCSVCOUNT(c.line, ";", "'", c.field), c.content) << c.line.substr(0, 12) << " #" << c.field;
}

// Both splitters must return the same fields. An empty separator and quote fall back to ; and the
// double quote. With ";;" as separator, "a;b" still splits at the single ;. A trailing separator
// yields a last empty field, and an empty line yields no fields.
TEST(Csv, SplitLine) {
    struct Case { std::string line, sep, quote; Strings fields; } cases[] = {
        {"a;", ";", "'", {"a", ""}},
        {";", ";", "'", {"", ""}},
        {"''", ";", "'", {""}},
        {"a;''", ";", "'", {"a", ""}},
        {"", ";", "'", {}},
        {"'a;b", ";", "'", {"a;b"}},
        {"a; 'b;c';d", ";", "'", {"a", " 'b", "c'", "d"}},
        {kLong + ";y", ";", "'", {kLong}},
        {"x;" + kLong + "z;y", ";", "'", {"x", kLong}},
        {"a;b", ";;", "'", {"a", "b"}},
        {"a\tb;c", "\t", "'", {"a", "b;c"}},
        {"|a;b|;c", ";", "|", {"a;b", "c"}},
        {"\"a;b\";c", "", "", {"a;b", "c"}},  // defaults: ; and the double quote
        {"a,b;c", ",", "", {"a", "b;c"}},
        {"'a''''b';'x''y'", ";", "'", {"a''b", "x'y"}},
    };
    // Starts filled with unrelated entries, so each case checks that splitCsvFields replaces the
    // list instead of appending to it.
    Strings list = {"stale", "more", "and", "more", "and", "more"};
    for (const Case& c : cases) {
        EXPECT_EQ(strings(FASTTOKENCSVARRAY(c.line, c.sep, c.quote, false)), c.fields) << c.line.substr(0, 12);
        splitCsvFields(c.line, c.sep, c.quote, list);
        EXPECT_EQ(list, c.fields) << c.line.substr(0, 12);
    }
}

// With the numeric flag, unquoted fields become numbers. The comma is read as a decimal point, so
// 1,5 gives 1.5. A leading blank is allowed, as in " -7.5". Empty fields and non-numbers such as x
// give 0.0. The six fields are 1,5 | '2' | empty | x | -7.5 | empty.
TEST(Csv, SplitNumeric) {
    ARRAY a = FASTTOKENCSVARRAY("1,5;'2';;x; -7.5;", ";", "'", true);
    ASSERT_EQ(a->size(), 6u);
    EXPECT_EQ((*a)[0], USUAL(1.5));
    EXPECT_EQ((*a)[1], USUAL("2"));  // quoted: stays a text
    EXPECT_EQ((*a)[2], USUAL(0.0));
    EXPECT_EQ((*a)[3], USUAL(0.0));
    EXPECT_EQ((*a)[4], USUAL(-7.5));
    EXPECT_EQ((*a)[5], USUAL(0.0));  // the appended last element
    // A quoted empty field stays the empty text and does not become 0.0.
    a = FASTTOKENCSVARRAY("1;''", ";", "'", true);
    ASSERT_EQ(a->size(), 2u);
    EXPECT_EQ((*a)[1], USUAL(""));
}

// A field is quoted only when it holds the separator or the quote, and its quotes are doubled.
// Tab, CR and LF stay unquoted. Values that are not text (5, nil, true) are written as empty
// fields. With all set, every field is quoted, including an empty one. An empty or null ARRAY
// gives an empty line.
TEST(Csv, WriteLine) {
    struct Case { ARRAY fields; bool all; std::string line; } cases[] = {
        {makeArrayOf({"abc", "d;f", "ghi"}), false, "abc;'d;f';ghi"},
        {makeArrayOf({"abc", "d'f"}), false, "abc;'d''f'"},
        {makeArrayOf({"abc", 5, "ghi"}), false, "abc;;ghi"},
        {makeArrayOf({"abc", 5}), true, "'abc';''"},
        {makeArrayOf({"", "", ""}), false, ";;"},
        {makeArrayOf({"'"}), false, "''''"},
        {makeArrayOf({"a b\t\r\n"}), false, "a b\t\r\n"},
        {makeArrayOf({USUAL(), true, "x"}), false, ";;x"},
        {makeArray(), false, ""},
        {ARRAY(), false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FASTWRITECSVARRAY(c.fields, ";", "'", c.all), c.line);
    // Without separator and quote arguments, the writer uses ; and the double quote, so a"b
    // becomes "a""b".
    EXPECT_EQ(FASTWRITECSVARRAY(makeArrayOf({"a\"b", "c"})), "\"a\"\"b\";c");
    // out is preset so the check shows joinCsvFields overwrites it. The empty last field leaves a
    // trailing ;.
    std::string out = "stale";
    joinCsvFields({"abc", "d'f", ""}, ";", "'", false, out);
    EXPECT_EQ(out, "abc;'d''f';");
}

// Every field written and read back is the same field, doubled quotes and
// quotes before the separator included.
TEST(Csv, WrittenFieldsReadBackUnchanged) {
    // Each field tests a quoting edge. For example, "a';b" is written as 'a'';b', so a doubled
    // quote sits right before the separator and must not end the field.
    const Strings tricky = {"a''b", "a';b", "''", "'", "';", "x'", "'x", ";'';", "a'''", " 'b", "a;b", "", "plain"};
    for (const std::string& f : tricky) {
        for (bool all : {false, true}) {
            ARRAY fields = arrayOf({"first", f, "last"});
            std::string line = FASTWRITECSVARRAY(fields, ";", "'", all);
            EXPECT_EQ(strings(FASTTOKENCSVARRAY(line, ";", "'")), Strings({"first", f, "last"})) << line;
            EXPECT_EQ(FASTTOKENCSVCOUNT(line, ";", "'", 2), f) << line;
            uint32_t b, a, l;
            ASSERT_TRUE(FASTFIELDSEPLENCSV(line, ";", "'", 3, b, a, l));
            // before points at the raw start of the last field, so the rest of the line still
            // carries its enclosing quotes when all is set.
            EXPECT_EQ(line.substr(b), all ? "'last'" : "last") << line;
        }
    }
    // A fixed seed makes any failing line repeat on every run.
    std::mt19937 rng(7);
    // Plain letter, quote, separator and blank are the four bytes that steer the parser.
    const char alphabet[] = {'a', '\'', ';', ' '};
    Strings back;
    std::string line;
    for (int round = 0; round < 5000; ++round) {
        // 1 to 4 fields, each 0 to 6 bytes long.
        Strings fields(1 + rng() % 4);
        for (std::string& f : fields)
            for (int n = rng() % 7; n > 0; --n)
                f.push_back(alphabet[rng() % 4]);
        if (fields.size() == 1 && fields[0].empty())
            continue;  // one empty field is an empty line, read back as no field
        // rng() % 2 alternates between quoting every field and quoting only where needed.
        joinCsvFields(fields, ";", "'", rng() % 2, line);
        splitCsvFields(line, ";", "'", back);
        ASSERT_EQ(back, fields) << line;
    }
}
