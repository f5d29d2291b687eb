// CSV sources and targets: the parsing of one line, the target line, whole
// runs with field copy and copy-through, and the line frame's faults (over-
// long lines, a line of exactly 1000 characters).
#include <unistd.h>

#include "filetrans/csvfile.h"
#include "filetrans/linesource.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

CSVSETTINGS csv(uint16_t position = 1, bool keep = false) {
    CSVSETTINGS s;
    s.position = position;
    s.keepTexts = keep;
    return s;
}

struct NumCase {
    const char* name;
    std::string line;
    CSVSETTINGS s;
    CSVLINE::Result result;
    double x, y, h;
    const char* before;
    const char* after;
};

TEST(CsvLine, NumericFieldsAndTextsAround) {
    // p7 reads X and Y from fields 3 and 4 with a decimal comma and keeps the fields around them,
    // so the quoted "A;B" stays whole inside the text before.
    CSVSETTINGS p7 = csv(3, true);
    p7.decimalComma = true;
    CSVSETTINGS threeD = csv(1, true);
    threeD.threeD = true;
    // The swapped case sets xMax to 10 and reads X from the second field: in "5;11" the 11 is
    // tested as X and exceeds 10, giving OUTSIDE, while "11;5" reads as x 5, y 11.
    CSVSETTINGS swapped = csv();
    swapped.swapped = true;
    swapped.limits = true;
    swapped.xMax = "10";
    // xMax is inclusive here: 100 still reads, 100.001 is OUTSIDE.
    CSVSETTINGS limits = csv();
    limits.limits = true;
    limits.xMax = "100";
    // before holds the source text up to and including the separator ahead of the first
    // coordinate, and after holds the text from the separator behind the last one; both are empty
    // when no texts are kept.
    const NumCase cases[] = {
        {"quoted field with the separator", "P7;\"A;B\";5432109,5;3456789,25;x", p7, CSVLINE::READ, 5432109.5,
         3456789.25, 0, "P7;\"A;B\";", ";x"},
        {"plain", "1.5;2.5", csv(), CSVLINE::READ, 1.5, 2.5, 0, "", ""},
        {"quoted values", "\"1.5\";\" 2.5 \"", csv(), CSVLINE::READ, 1.5, 2.5, 0, "", ""},
        {"height", "1;2;3;rest", threeD, CSVLINE::READ, 1, 2, 3, "", ";rest"},
        {"height missing", "1;2", threeD, CSVLINE::NONUMBER, 0, 0, 0, "", ""},
        {"second value missing", "1;2", csv(2), CSVLINE::NONUMBER, 0, 0, 0, "", ""},
        {"12abc is no number", "12abc;5", csv(), CSVLINE::NONUMBER, 0, 0, 0, "", ""},
        {"abc", "abc;5", csv(), CSVLINE::NONUMBER, 0, 0, 0, "", ""},
        {"point and sign", ".-5;5", csv(), CSVLINE::NONUMBER, 0, 0, 0, "", ""},
        {"lone sign", "-;5", csv(), CSVLINE::NONUMBER, 0, 0, 0, "", ""},
        {"lone point", "1;.", csv(), CSVLINE::NONUMBER, 0, 0, 0, "", ""},
        {"empty value", ";5", csv(), CSVLINE::NONUMBER, 0, 0, 0, "", ""},
        {"comma without decimal comma", "1,5;2", csv(), CSVLINE::NONUMBER, 0, 0, 0, "", ""},
        {"leading point and sign", "-.5;+2.", csv(), CSVLINE::READ, -0.5, 2, 0, "", ""},
        {"limit equal", "100;5", limits, CSVLINE::READ, 100, 5, 0, "", ""},
        {"limit over", "100.001;5", limits, CSVLINE::OUTSIDE, 0, 0, 0, "", ""},
        {"swapped: second field checked as X", "5;11", swapped, CSVLINE::OUTSIDE, 0, 0, 0, "", ""},
        {"swapped inside", "11;5", swapped, CSVLINE::READ, 5, 11, 0, "", ""},
        {"empty last field keeps no text after", "a;1;2;", csv(2, true), CSVLINE::READ, 1, 2, 0, "a;", ";"},
    };
    for (const NumCase& c : cases) {
        const CSVLINE r = parseCsvNumLine(c.s, c.line);
        EXPECT_EQ(r.result, c.result) << c.name;
        // Coordinates and texts are compared only for READ rows, so rows with other results leave
        // them at zero.
        if (r.result != CSVLINE::READ)
            continue;
        EXPECT_DOUBLE_EQ(r.x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(r.y, c.y) << c.name;
        EXPECT_DOUBLE_EQ(r.h, c.h) << c.name;
        EXPECT_EQ(r.before, c.before) << c.name;
        EXPECT_EQ(r.after, c.after) << c.name;
    }
}

TEST(CsvLine, AlphanumericNotationAndHeight) {
    CSVSETTINGS threeD = csv(2, true);
    threeD.threeD = true;
    EXPECT_EQ(parseCsvAlphaLine(csv(), "AB;x").result, CSVLINE::NONUMBER);
    // The alphanumeric notation is the whole field with its quotes removed, spaces kept.
    CSVLINE r = parseCsvAlphaLine(csv(), "\" 32U 1 \";x");
    ASSERT_EQ(r.result, CSVLINE::READ);
    EXPECT_EQ(r.text, " 32U 1 ");  // untrimmed
    // In three dimensions at position 2, field 2 holds the notation and field 3 the height; the
    // height "12,5" reads as 12.5 even without the decimal comma setting.
    r = parseCsvAlphaLine(threeD, "P1;ABC;12,5;z");
    ASSERT_EQ(r.result, CSVLINE::READ);
    EXPECT_DOUBLE_EQ(r.h, 12.5);  // comma read as point without the decimal comma setting
    EXPECT_EQ(r.before, "P1;");
    EXPECT_EQ(r.after, ";z");
    EXPECT_EQ(parseCsvAlphaLine(threeD, "P1;ABC;12x").result, CSVLINE::NONUMBER);
    EXPECT_EQ(parseCsvAlphaLine(threeD, "P1;ABC;").result, CSVLINE::NONUMBER);
}

TEST(CsvLine, PointNamesOnlyForKmlAndGpx) {
    CSVSETTINGS s = csv(2);
    s.nameField = 1;
    s.descriptionField = 4;
    // Without pointNames the name field is ignored, although nameField is set.
    EXPECT_EQ(parseCsvNumLine(s, " P1 ;1;2;\"a;b\"").name, "");
    s.pointNames = true;
    // With pointNames the name " P1 " is trimmed to "P1" and the quoted description field 4 loses
    // its quotes.
    const CSVLINE r = parseCsvNumLine(s, " P1 ;1;2;\"a;b\"");
    EXPECT_EQ(r.name, "P1");
    EXPECT_EQ(r.description, "a;b");
}

TEST(SourceNumbers, PlainNumbersOnly) {
    double v = 0;
    // Surrounding spaces are allowed, but exponents, hexadecimal, inner spaces and lone signs or
    // points are rejected.
    EXPECT_TRUE(isPlainNumber(" -12.5 ", v));
    EXPECT_DOUBLE_EQ(v, -12.5);
    for (const char* t : {"", " ", "-", "+", ".", "-.", "12abc", "1.2.3", "1 2", "1e5", "0x10"})
        EXPECT_FALSE(isPlainNumber(t, v)) << t;
}

// ---------------------------------------------------------------- runs

class CsvRunTest : public filetranstest::RunTest {
protected:
    // The settings of a CSV-to-CSV run, separator ";" on both sides.
    static RUNSETTINGS csvSettings() {
        RUNSETTINGS s = filetranstest::textSettings();
        s._LTEXTQUELL = s._LTEXTZIEL = false;
        s._LCSVQUELL = s._LCSVZIEL = true;
        return s;
    }
};

// Source fields 3 and 4 carry decimal commas, and the target separator is ",", so the copied "A;B"
// field needs no quotes; values get two decimals, 5432109.5 giving 5432109.50.
TEST(CsvTargetLine, FieldCopyAndDecimalComma) {
    RUNSETTINGS w = filetranstest::textSettings();
    w._LTEXTQUELL = w._LTEXTZIEL = false;
    w._LCSVQUELL = w._LCSVZIEL = true;
    w._CSEPARATORZIEL = ",";
    w._LFELDUEBERNAHME = w._LFELDKOPIE = true;
    w._LDEZIKOMMAQ = true;
    w._NLESEPOSITION = 3;
    const CSVLINE r = parseCsvNumLine(csvSettingsOf(w), "P7;\"A;B\";5432109,5;3456789,25;x");
    ASSERT_EQ(r.result, CSVLINE::READ);
    RUNTEXTS texts;
    texts._CTEXTVOR = r.before;
    texts._CTEXTNACH = r.after;
    RECORD s, t;
    t.x = r.x;
    t.y = r.y;
    EXPECT_EQ(csvTargetLine(w, texts, s, t), "P7,A;B,5432109.50,3456789.25,x");
    w._LDEZIKOMMAZ = true;
    // With a decimal comma on the target the values contain the target separator, so each one is
    // quoted.
    EXPECT_EQ(csvTargetLine(w, texts, s, t), "P7,A;B,\"5432109,50\",\"3456789,25\",x");
    // Source values in front, swapped target, a field with a quote.
    w._LDEZIKOMMAZ = false;
    // A quote in a copied field is doubled and the field quoted; source values then come before
    // the target values, and the swapped target writes Y before X.
    texts._CTEXTVOR = "say \"hi\";";
    texts._CTEXTNACH.clear();
    w._LQUELLUNDZIEL = true;
    w._LKOORDVERTAUSCHTZ = true;
    s.x = 1;
    s.y = 2;
    EXPECT_EQ(csvTargetLine(w, texts, s, t), "\"say \"\"hi\"\"\",1.00,2.00,3456789.25,5432109.50");
}

TEST_F(CsvRunTest, WholeRunWithErrorsCopiedThroughAndQuotedFieldsKept) {
    RUNSETTINGS s = csvSettings();
    s._CSEPARATORZIEL = ",";
    s._LFELDUEBERNAHME = true;
    s._LFILTERUEBERNAHME = true;
    // The header line is skipped but still copied to the target, its "X;Y" field unquoted under
    // the "," separator.
    s._NZEILENUEBERLESEN = 1;
    s._NLESEPOSITION = 2;
    const std::string src = files + "in.csv", tgt = files + "out.csv";
    writeFileBytes(src,
                   "Name;\"X;Y\";Z\r\n"
                   "P1;1.5;2;\"a;b\"\r\n"
                   "P2;12abc;2;\"c;d\"\r\n"
                   "P3;-;2\r\n"
                   "P4;;2\r\n"
                   "P5;3;4\r\n");
    runWithoutWindow(s, src, tgt);
    // The expected values are x doubled and y tripled, 1.5 and 2 giving 3.00 and 6.00; P2 to P4
    // fail to read and are copied through unchanged.
    EXPECT_EQ(readFileBytes(tgt),
              "Name,X;Y,Z\r\n"
              "P1,3.00,6.00,a;b\r\n"
              "P2,12abc,2,c;d\r\n"
              "P3,-,2\r\n"
              "P4,,2\r\n"
              "P5,6.00,12.00\r\n");
    const std::string p = protocol();
    for (const char* line : {"Text 5 3: Text 23\r\n", "Text 5 4: Text 23\r\n", "Text 5 5: Text 23\r\n"})
        EXPECT_NE(p.find(line), std::string::npos) << line;
    // Only P1 and P5 reach the library.
    EXPECT_EQ(libraryCalls, 2);
}

TEST_F(CsvRunTest, OverlongLineIsOneErrorAndExactly1000CharactersIsALine) {
    RUNSETTINGS s = csvSettings();
    s._NLESEPOSITION = 1;
    const std::string src = files + "in.csv", tgt = files + "out.csv";
    // Four characters and 996 x's make a line of exactly 1000 characters, which still reads as a
    // record.
    const std::string exact = "1;2;" + std::string(996, 'x');
    // A long line made of records: none of its pieces may be transformed.
    std::string longLine;
    // Four characters a piece until the length reaches 2500, far beyond the line frame.
    while (longLine.size() < 2500)
        longLine += "7;8;";
    writeFileBytes(src, exact + "\r\n" + longLine + "\r\n" + std::string(1001, '9') + "\r\n3;4\r\n");
    runWithoutWindow(s, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "2.00;6.00\r\n6.00;12.00\r\n");
    EXPECT_EQ(libraryCalls, 2);
    const std::string p = protocol();
    EXPECT_NE(p.find("Text 5 2: Text 21\r\n"), std::string::npos);
    EXPECT_NE(p.find("Text 5 3: Text 21\r\n"), std::string::npos);
    // The rest of an overlong line must not be read as a line of its own.
    EXPECT_EQ(p.find("Text 22"), std::string::npos);  // no empty line appeared
    EXPECT_NE(p.find("2 Text 7"), std::string::npos) << p;  // two errors in the summary
}

TEST_F(CsvRunTest, LeadingLinesCountEachLineOnce) {
    RUNSETTINGS s = csvSettings();
    s._NZEILENUEBERLESEN = 2;
    const std::string src = files + "in.csv", tgt = files + "out.csv";
    // The 2000-character head line exceeds the line frame yet counts as one skipped line, so the
    // second skipped line is "second head" and "1;2" is the only record.
    writeFileBytes(src, std::string(2000, 'h') + "\r\nsecond head\r\n1;2\r\n");
    runWithoutWindow(s, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "2.00;6.00\r\n");
}

TEST_F(CsvRunTest, AlphanumericSourceReachesTheLibrary) {
    RUNSETTINGS s = csvSettings();
    s._NKOORDTYPQ = 1;
    const std::string src = files + "in.csv", tgt = files + "out.csv";
    writeFileBytes(src, "AB\r\nXYZ 12\r\n");
    runWithoutWindow(s, src, tgt);
    EXPECT_NE(protocol().find("Text 5 1: Text 23\r\n"), std::string::npos);
}

TEST_F(CsvRunTest, FullDiskEndsTheRunWithAnError) {
    RUNSETTINGS s = csvSettings();
    const std::string src = files + "in.csv", tgt = files + "full.csv";
    writeFileBytes(src, "1;2\r\n3;4\r\n");
    // Writing through a link to /dev/full fails with a full disk, so the run reports the target
    // with Text 19 and writes no Text 9 count.
    ASSERT_EQ(::symlink("/dev/full", tgt.c_str()), 0);
    runWithoutWindow(s, src, tgt);
    EXPECT_NE(protocol().find(tgt + ": Text 19\r\n"), std::string::npos);
    EXPECT_EQ(protocol().find("Text 9"), std::string::npos);
}

}  // namespace
