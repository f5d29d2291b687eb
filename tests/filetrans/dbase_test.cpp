// dBase sources and targets: value conversion and padding as tables, whole
// runs (structure, field copy, leading records, value limits), the opening
// checks of source and target, records with missing values, failed writes,
// targets read back by GDAL's ogrinfo, and 100,000 records against cs2cs.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>
#include <array>
#include <cmath>
#include <sstream>

#include "filetrans/dbasefile.h"
#include "filetrans/linesource.h"
#include "filetrans/scanvalues.h"
#include "foundation/numbers.h"
#include "platform/dbf.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace dbf = platform::dbf;

namespace {

// ---------------------------------------------------------------- tables

TEST(DbaseValues, CoordinateFieldsAreNumbersOrErrors) {
    // One conversion case: a field value, whether a decimal comma is allowed, the expected class,
    // and the number expected in the output argument.
    struct Case {
        const char* name;
        dbf::FieldValue value;
        bool comma;
        DBASEVALUE result;
        double number;
    };
    // The numeric cases set the value's text by hand, so the outcome follows that text and not the
    // stored number. The "overflowed numeric" case holds the number 0, but its text "*****" makes
    // it noNumber. The same "5432109,5" gives 5432109.5 only when the comma flag is on.
    const Case cases[] = {
        {"character", dbf::FieldValue::ofText(" 3456789.25  "), false, DBASEVALUE::number, 3456789.25},
        {"decimal comma", dbf::FieldValue::ofText("5432109,5"), true, DBASEVALUE::number, 5432109.5},
        {"comma without the setting", dbf::FieldValue::ofText("5432109,5"), false, DBASEVALUE::noNumber, 0},
        {"negative", dbf::FieldValue::ofText("-12.5"), false, DBASEVALUE::number, -12.5},
        {"empty character", dbf::FieldValue::ofText(""), false, DBASEVALUE::empty, 0},
        {"blank character", dbf::FieldValue::ofText("                 "), true, DBASEVALUE::empty, 0},
        {"12abc", dbf::FieldValue::ofText("12abc"), false, DBASEVALUE::noNumber, 0},
        {"lone sign", dbf::FieldValue::ofText("-"), false, DBASEVALUE::noNumber, 0},
        {"lone point", dbf::FieldValue::ofText(" . "), false, DBASEVALUE::noNumber, 0},
        {"numeric", [] { auto v = dbf::FieldValue::ofNumber(7.25); v.text = "7.25"; return v; }(), false,
         DBASEVALUE::number, 7.25},
        {"blank numeric", [] { auto v = dbf::FieldValue::ofNumber(0); v.text = ""; return v; }(), false,
         DBASEVALUE::empty, 0},
        {"overflowed numeric", [] { auto v = dbf::FieldValue::ofNumber(0); v.text = "*****"; return v; }(), false,
         DBASEVALUE::noNumber, 0},
        {"date", dbf::FieldValue::ofDate("20261213"), false, DBASEVALUE::noNumber, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, so the check below also shows that empty and noNumber results write 0 into
        // the output argument rather than leaving it alone.
        double n = -1;
        EXPECT_EQ(dbaseFieldNumber(c.value, c.comma, n), c.result) << c.name;
        EXPECT_DOUBLE_EQ(n, c.number) << c.name;
    }
}

// Zeros go between the sign and the digits ("-000012.500000000"). A text longer than the width is
// kept whole: the 18 characters of "5432109.1234567890" stay in a width of 17. An empty text
// becomes all blanks.
TEST(DbaseValues, TextsArePaddedToTheFieldOnTheLeft) {
    struct Case {
        std::string text;
        int width;
        bool zeros;
        std::string stored;
    };
    const Case cases[] = {
        {"-12.500000000", 17, false, "    -12.500000000"},
        {"-12.500000000", 17, true, "-000012.500000000"},
        {"12.5", 6, true, "0012.5"},
        {"32U 123", 9, true, "0032U 123"},
        {"5432109.123456789", 17, true, "5432109.123456789"},
        {"5432109.1234567890", 17, false, "5432109.1234567890"},
        {"", 3, false, "   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dbasePadded(c.text, c.width, c.zeros), c.stored) << c.text;
}

// ---------------------------------------------------------------- runs

struct Row {
    // One record's values in field order. A row may hold fewer values than the table has fields;
    // the rest stay as appendBlank left them.
    std::vector<dbf::FieldValue> values;
};

// Short builders so that rows can be written as literals.
dbf::FieldValue T(const std::string& s) { return dbf::FieldValue::ofText(s); }
dbf::FieldValue N(double d) { return dbf::FieldValue::ofNumber(d); }

// Writes a table with these fields and rows.
void makeTable(const std::string& file, const std::vector<dbf::FieldSpec>& fields, const std::vector<Row>& rows,
               int deletedFrom = -1) {
    // Leaves the table open in work area "MAKE" until closeArea. An ASSERT that fails here returns
    // from makeTable with the area still open, and the fixture's TearDown closes it.
    ASSERT_TRUE(dbf::createTable(file, fields));
    ASSERT_TRUE(dbf::useArea(file, "MAKE", {"DBFNTX"}, false, false));
    int i = 0;
    for (const Row& r : rows) {
        // Each record is appended blank first; fieldPut then fills fields by their 1-based number,
        // hence f + 1.
        ASSERT_TRUE(dbf::appendBlank("MAKE"));
        for (std::size_t f = 0; f < r.values.size(); ++f)
            ASSERT_TRUE(dbf::fieldPut("MAKE", static_cast<int>(f) + 1, r.values[f]));
        // Every record from index deletedFrom on is marked deleted. 0 deletes them all, and -1
        // deletes none.
        if (deletedFrom >= 0 && i >= deletedFrom)
            dbf::deleteRecord("MAKE");
        ++i;
    }
    ASSERT_TRUE(dbf::closeArea("MAKE"));
}

// The rows of a table as field texts.
std::vector<std::vector<std::string>> tableTexts(const std::string& file) {
    std::vector<std::vector<std::string>> out;
    // A table that cannot be opened gives no rows, so the caller's size or content check fails
    // instead of reading a closed area.
    if (!dbf::useArea(file, "READ", {"DBFNTX"}, true, true))
        return out;
    const int n = dbf::fieldCount("READ");
    // Walks the records in the order that goTop and skip give them, and reads every field by its
    // 1-based number.
    for (dbf::goTop("READ"); !dbf::eof("READ"); dbf::skip("READ")) {
        std::vector<std::string> row;
        for (int f = 1; f <= n; ++f)
            row.push_back(dbf::fieldGet("READ", f).text);
        out.push_back(row);
    }
    dbf::closeArea("READ");
    return out;
}

// Renders each field as "NAME Twidth.decimals; ". For example, a character field of width 17 with
// no decimals gives "X C17.0; ". A table that cannot be opened gives "<no table>".
std::string structureText(const std::string& file) {
    std::string s;
    if (!dbf::useArea(file, "READ", {"DBFNTX"}, true, true))
        return "<no table>";
    for (const dbf::FieldSpec& f : dbf::structure("READ"))
        s += f.name + " " + f.type + std::to_string(f.width) + "." + std::to_string(f.decimals) + "; ";
    dbf::closeArea("READ");
    return s;
}

// X is a character field of width 17, and Y is numeric with width 16 and 4 decimals. This checks
// that coordinates are read from both field types.
const std::vector<dbf::FieldSpec> kXY = {{"X", 'C', 17, 0}, {"Y", 'N', 16, 4}};

class DbaseRunTest : public filetranstest::RunTest {
protected:
    // Closes every work area before the base teardown, so an area left open by a failed step
    // cannot carry over into the next test.
    void TearDown() override {
        dbf::closeAllAreas();
        RunTest::TearDown();
    }
    // Takes the text-to-text window from the fixture and switches both sides to dBase. Read
    // position 1 puts X in the first field and Y in the second.
    DTAKOORDTRANS& dbaseWindow() {
        DTAKOORDTRANS& w = window();
        fileSettingsOf(w)._LTEXTQUELL = fileSettingsOf(w)._LTEXTZIEL = false;
        fileSettingsOf(w)._LDBASEQUELL = fileSettingsOf(w)._LDBASEZIEL = true;
        fileSettingsOf(w)._NLESEPOSITION = 1;
        return w;
    }
};

// Source and target columns are both written, so the target gets four C17 fields. The source keeps
// 2 decimals, the target X keeps 9 and the target Y keeps 3. Record 1: X "-6.25" doubles to
// -12.500000000 and Y 1.5 triples to 4.500, each padded on the left to 17.
TEST_F(DbaseRunTest, NumericTargetFieldsWithAndWithoutLeadingZeros) {
    const std::string src = files + "in.dbf";
    makeTable(src, kXY, {{{T("-6.25"), N(1.5)}}, {{T("  2"), N(-2)}}});
    for (const bool zeros : {false, true}) {
        DTAKOORDTRANS& w = dbaseWindow();
        fileSettingsOf(w)._LQUELLUNDZIEL = true;
        fileSettingsOf(w)._LNULLFUEHREND = zeros;
        selectionOf(w)._NNKSMAXZX = 9;
        selectionOf(w)._NNKSMAXZY = 3;
        selectionOf(w)._NNKSMAXQX = selectionOf(w)._NNKSMAXQY = 2;
        const std::string tgt = files + (zeros ? "zeros.dbf" : "blanks.dbf");
        run(w, src, tgt);
        EXPECT_EQ(structureText(tgt), "KOORDXQ C17.0; KOORDYQ C17.0; KOORDXZ C17.0; KOORDYZ C17.0; ");
        const auto rows = tableTexts(tgt);
        ASSERT_EQ(rows.size(), 2u);
        // With leading zeros the zeros follow the sign, as in "-0000000000006.25", and fill out
        // the full width of 17.
        if (zeros) {
            EXPECT_EQ(rows[0], (std::vector<std::string>{"-0000000000006.25", "00000000000001.50", "-000012.500000000",
                                                          "0000000000004.500"}));
        } else {
            EXPECT_EQ(rows[0], (std::vector<std::string>{"            -6.25", "             1.50", "    -12.500000000",
                                                          "            4.500"}));
            EXPECT_EQ(rows[1][2], "      4.000000000");
            EXPECT_EQ(rows[1][3], "           -6.000");
        }
        // The protocol counts the two transformed records with text 9.
        EXPECT_NE(protocol().find("2 Text 9"), std::string::npos);
    }
}

// Swapping puts the target Y value into the X field, and that field uses its own decimal count,
// NNKSMAXZX = 1. The decimal comma only replaces the point inside the numbers.
TEST_F(DbaseRunTest, SwappedTargetUsesTheDecimalsOfItsFieldAndCommasOnlyInNumbers) {
    const std::string src = files + "in.dbf";
    makeTable(src, kXY, {{{T("1"), N(1)}}});
    DTAKOORDTRANS& w = dbaseWindow();
    fileSettingsOf(w)._LKOORDVERTAUSCHTZ = true;
    fileSettingsOf(w)._LDEZIKOMMAZ = true;
    selectionOf(w)._NNKSMAXZX = 1;
    selectionOf(w)._NNKSMAXZY = 4;
    run(w, src, files + "out.dbf");
    // X doubled to 2, Y tripled to 3: the 3 goes into KOORDXZ with one decimal.
    EXPECT_EQ(tableTexts(files + "out.dbf"),
              (std::vector<std::vector<std::string>>{{"              3,0", "           2,0000"}}));
}

// With field copy, NR, TXT and D keep their places and types. Only the X and Y columns become
// KOORDXZ and KOORDYZ. Read position 2 is needed because NR comes first.
TEST_F(DbaseRunTest, FieldCopyKeepsTheSourceColumnsAroundTheCoordinates) {
    const std::string src = files + "in.dbf";
    makeTable(src, {{"NR", 'N', 5, 0}, {"X", 'C', 12, 0}, {"Y", 'C', 12, 0}, {"TXT", 'C', 10, 0}, {"D", 'D', 8, 0}},
              {{{N(7), T("5432109,5"), T("3456789,25"), T("first"), dbf::FieldValue::ofDate("20261213")}},
               {{N(8), T("1"), T("2"), T("second")}}});
    DTAKOORDTRANS& w = dbaseWindow();
    fileSettingsOf(w)._LFELDUEBERNAHME = true;
    // The source texts use a decimal comma. For example, 5432109,5 doubles to 10864219.00 and
    // 3456789,25 triples to 10370367.75.
    fileSettingsOf(w)._LDEZIKOMMAQ = true;
    fileSettingsOf(w)._NLESEPOSITION = 2;
    selectionOf(w)._NNKSMAXZX = selectionOf(w)._NNKSMAXZY = 2;
    run(w, src, files + "out.dbf");
    EXPECT_EQ(structureText(files + "out.dbf"), "NR N5.0; KOORDXZ C17.0; KOORDYZ C17.0; TXT C10.0; D D8.0; ");
    // Record 2 was given no date, so D comes back empty.
    EXPECT_EQ(tableTexts(files + "out.dbf"),
              (std::vector<std::vector<std::string>>{
                  {"7", "      10864219.00", "      10370367.75", "first     ", "20261213"},
                  {"8", "             2.00", "             6.00", "second    ", ""}}));
}

// One leading record is passed over and X is limited to at most 100. Of X = 1, 2, 300, 4, only 2
// and 4 are written, doubled to 4 and 8.
TEST_F(DbaseRunTest, LeadingRecordsLimitsAndAlphanumericNotations) {
    const std::string src = files + "in.dbf";
    makeTable(src, kXY, {{{T("1"), N(1)}}, {{T("2"), N(2)}}, {{T("300"), N(3)}}, {{T("4"), N(4)}}});
    DTAKOORDTRANS& w = dbaseWindow();
    fileSettingsOf(w)._NZEILENUEBERLESEN = 1;
    fileSettingsOf(w)._LWERTBESCHRAENKEN = true;
    fileSettingsOf(w)._CXMAX = "100";
    run(w, src, files + "out.dbf");
    const auto rows = tableTexts(files + "out.dbf");
    ASSERT_EQ(rows.size(), 2u);  // record 1 passed over, record 3 outside the limits
    EXPECT_EQ(trimBlanks(rows[0][0]), "4.000000000");
    EXPECT_EQ(trimBlanks(rows[1][0]), "8.000000000");
    EXPECT_NE(protocol().find("2 Text 9"), std::string::npos);
    // The record outside the limits is left out, but it is not counted with the error text 7.
    EXPECT_EQ(protocol().find("Text 7"), std::string::npos);

    // An alphanumeric source hands the notation over as the field holds it;
    // an alphanumeric target gets KOORDZ C(19).
    std::vector<std::string> calls;
    // Replaces the recording library. This one returns the same notation for every call and keeps
    // the text it was handed.
    setTransLibrary([&](const LIBRARYCALL& c) {
        calls.push_back(c.text ? c.text : "<none>");
        LIBRARYANSWER a;
        a.ok = true;
        a.text = "32U 1.5";
        return a;
    });
    makeTable(files + "alpha.dbf", {{"NOT", 'C', 12, 0}}, {{{T("AB 12")}}});
    DTAKOORDTRANS& v = dbaseWindow();
    // Both sides alphanumeric. The source notation sits in one C12 field, and the target gets a
    // single KOORDZ field of width 19.
    selectionOf(v)._NKOORDTYPQ = selectionOf(v)._NKOORDTYPZ = 1;
    fileSettingsOf(v)._LNULLFUEHREND = true;
    fileSettingsOf(v)._LDEZIKOMMAZ = true;
    run(v, files + "alpha.dbf", files + "alphaout.dbf");
    ASSERT_EQ(calls.size(), 1u);
    // The notation arrives with the field's trailing blanks: "AB 12" fills out to 12 characters.
    EXPECT_EQ(calls[0], "AB 12       ");
    EXPECT_EQ(structureText(files + "alphaout.dbf"), "KOORDZ C19.0; ");
    // The answer "32U 1.5" is padded with zeros to 19 characters. The decimal comma setting leaves
    // the notation unchanged.
    EXPECT_EQ(tableTexts(files + "alphaout.dbf"), (std::vector<std::vector<std::string>>{{"00000000000032U 1.5"}}));
}

// An empty or non-numeric coordinate used to read as 0 and be transformed.
TEST_F(DbaseRunTest, MissingOrNonNumericCoordinateIsAnErrorOfItsRecord) {
    const std::string src = files + "in.dbf";
    makeTable(src, kXY,
              {{{T("1"), N(1)}}, {{T(""), N(2)}}, {{T("12abc"), N(3)}}, {{T("4"), dbf::FieldValue::ofText("")}},
               {{T("5"), N(5)}}});
    DTAKOORDTRANS& w = dbaseWindow();
    run(w, src, files + "out.dbf");
    EXPECT_EQ(libraryCalls, 2);
    const auto rows = tableTexts(files + "out.dbf");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(trimBlanks(rows[1][0]), "10.000000000");
    const std::string p = protocol();
    // Each error line names the record number and, for an empty value, which coordinate is
    // missing.
    EXPECT_NE(p.find("Text 5 2: X Text 18\r\n"), std::string::npos) << p;
    EXPECT_NE(p.find("Text 5 3: Text 23\r\n"), std::string::npos) << p;
    EXPECT_NE(p.find("Text 5 4: Y Text 18\r\n"), std::string::npos) << p;
    // The totals: 2 records transformed with text 9 and 3 errors with text 7.
    EXPECT_NE(p.find("2 Text 9, 3 Text 7"), std::string::npos) << p;
    EXPECT_EQ(lastNotice(), "2 Text 9, 3 Text 7");
}

// Each case must be refused before a target exists, and the source area "QUELL" must be closed
// again. "too few fields" needs X, Y and H from field 4 on, but the table has only 5 fields.
// "notation in a numeric field" points read position 2 at the numeric Y.
TEST_F(DbaseRunTest, SourceOpeningChecks) {
    struct Case {
        const char* name;
        std::vector<dbf::FieldSpec> fields;
        std::vector<Row> rows;
        uint16_t position;
        bool threeD, alphanumeric;
        int deletedFrom;
        std::string notice;
    };
    const Case cases[] = {
        {"all records deleted", kXY, {{{T("1"), N(1)}}}, 1, false, false, 0, ": Text 28"},
        {"too few fields", {{"A", 'C', 5, 0}, {"B", 'C', 5, 0}, {"C", 'C', 5, 0}, {"D", 'C', 5, 0}, {"E", 'C', 5, 0}},
         {{{T("1")}}}, 4, true, false, -1, ": Text 29"},
        {"date in Y", {{"X", 'C', 5, 0}, {"Y", 'D', 8, 0}}, {{{T("1"), dbf::FieldValue::ofDate("20260101")}}}, 1,
         false, false, -1, ": Text 30"},
        {"notation in a numeric field", kXY, {{{T("1"), N(1)}}}, 2, false, true, -1, ": Text 30"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string src = files + "src" + std::to_string(++n) + ".dbf";
        makeTable(src, c.fields, c.rows, c.deletedFrom);
        DTAKOORDTRANS& w = dbaseWindow();
        // gl3DMode is global, so it is set back to false after the loop for the tests that follow.
        gl3DMode = c.threeD;
        fileSettingsOf(w)._NLESEPOSITION = c.position;
        selectionOf(w)._NKOORDTYPQ = c.alphanumeric ? 1 : 0;
        run(w, src, files + "out.dbf");
        EXPECT_EQ(lastNotice(), src + c.notice) << c.name;
        EXPECT_FALSE(std::filesystem::exists(files + "out.dbf")) << c.name;
        EXPECT_FALSE(dbf::areaExists("QUELL")) << c.name;
    }
    gl3DMode = false;

    const std::string txt = files + "in.txt";
    // A text file named as the dBase source is refused with text 26.
    writeFileBytes(txt, "1;2\r\n");
    DTAKOORDTRANS& v = dbaseWindow();
    run(v, txt, files + "out.dbf");
    EXPECT_EQ(lastNotice(), txt + " Text 26");
}

// Extending appends to an existing table if its first two fields can take the values. A C16 field
// or an N field is refused with text 32, and a single field with text 31. Wider and extra fields
// are accepted.
TEST_F(DbaseRunTest, ExtendingChecksTheExistingTable) {
    const std::string src = files + "in.dbf";
    makeTable(src, kXY, {{{T("1"), N(1)}}});
    struct Case {
        const char* name;
        std::vector<dbf::FieldSpec> existing;
        std::string notice;  // empty: accepted
    };
    const Case cases[] = {
        {"field too narrow", {{"A", 'C', 17, 0}, {"B", 'C', 16, 0}}, ": Text 32"},
        {"field of another type", {{"A", 'C', 17, 0}, {"B", 'N', 17, 0}}, ": Text 32"},
        {"too few fields", {{"A", 'C', 17, 0}}, ": Text 31"},
        {"longer and extra fields", {{"A", 'C', 19, 0}, {"B", 'C', 17, 0}, {"C", 'N', 3, 0}}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string tgt = files + "old" + std::to_string(++n) + ".dbf";
        makeTable(tgt, c.existing, {{{T("OLD")}}});
        // Kept so that a refused run can be shown to leave the old table byte for byte.
        const std::string before = readFileBytes(tgt);
        DTAKOORDTRANS& w = dbaseWindow();
        fileSettingsOf(w)._LDATEIERWEITERN = true;
        selectionOf(w)._NNKSMAXZX = selectionOf(w)._NNKSMAXZY = 1;
        run(w, src, tgt);
        if (c.notice.empty()) {
            const auto rows = tableTexts(tgt);
            ASSERT_EQ(rows.size(), 2u) << c.name;
            // The old record stays. New values are padded to the existing widths: "2.0" to 19 and
            // "3.0" to 17.
            EXPECT_EQ(rows[0][0], std::string("OLD") + std::string(16, ' ')) << c.name;
            EXPECT_EQ(rows[1][0], std::string(16, ' ') + "2.0") << c.name;
            EXPECT_EQ(rows[1][1], std::string(14, ' ') + "3.0") << c.name;
        } else {
            EXPECT_EQ(lastNotice(), tgt + c.notice) << c.name;
            EXPECT_EQ(readFileBytes(tgt), before) << c.name;
        }
        // The folder holds in.dbf plus the n old tables made so far, which is n + 1 entries.
        EXPECT_EQ(folderEntries(files).size(), static_cast<std::size_t>(n + 1)) << c.name;  // no temporary left
    }
}

// A failed write used to go unnoticed and the run ended as a success.
TEST_F(DbaseRunTest, FullDeviceEndsTheRunWithAnErrorAndKeepsTheLink) {
    const std::string src = files + "in.dbf";
    makeTable(src, kXY, {{{T("1"), N(1)}}, {{T("2"), N(2)}}});
    const std::string before = readFileBytes(src);
    const std::string tgt = files + "full.dbf";
    // The target name is a link to /dev/full, where every write fails with no space left.
    ASSERT_EQ(::symlink("/dev/full", tgt.c_str()), 0);
    DTAKOORDTRANS& w = dbaseWindow();
    run(w, src, tgt);
    // The table is built aside and copied into the device at the end,
    // where the full device refuses it.
    EXPECT_EQ(lastNotice(), tgt + ": Text 25");
    EXPECT_NE(protocol().find(tgt + ": Text 25\r\n"), std::string::npos);
    // The link itself must still be a link, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(tgt));
    EXPECT_EQ(readFileBytes(src), before);
    // Neither the "SystemAsterisk" sound nor a running flag may remain after the failure.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemAsterisk"), 0);
    EXPECT_FALSE(glFileRunning);
}

// The disk fills up in the middle of the run: the file size limit makes
// every write beyond it fail, as a full disk would.
TEST_F(DbaseRunTest, WriteFailingInTheMiddleKeepsTheOldTargetByteForByte) {
    const std::string src = files + "in.dbf";
    std::vector<Row> rows;
    // 4000 records of two C17 target fields take 4000 × 35 bytes, about 140 KB, well over the 48
    // KiB limit set below.
    for (int i = 0; i < 4000; ++i)
        rows.push_back({{T(std::to_string(i)), N(i)}});
    makeTable(src, kXY, rows);
    const std::string tgt = files + "out.dbf";
    makeTable(tgt, {{"OLD", 'C', 5, 0}}, {{{T("keep")}}});
    const std::string before = readFileBytes(tgt);

    DTAKOORDTRANS& w = dbaseWindow();
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored because by default it ends the process. Ignored, a write past the limit
    // fails with an error instead.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = saved;
    low.rlim_cur = 48 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    // The limit and the old handler are put back right after the run, before any file is read for
    // the checks.
    run(w, src, tgt);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(lastNotice(), tgt + ": Text 19");
    EXPECT_NE(protocol().find(tgt + ": Text 19\r\n"), std::string::npos);
    EXPECT_EQ(readFileBytes(tgt), before);
    // No temporary file is left beside the source and the untouched target.
    EXPECT_EQ(folderEntries(files), (std::vector<std::string>{"in.dbf", "out.dbf"}));
}

// ---------------------------------------------------------------- other readers

std::string runTool(const QString& program, const QStringList& args) {
    // Returns "<not started>" when the program cannot be started. Otherwise it waits up to 60
    // seconds and returns whatever standard output there is.
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return "<not started>";
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

// Read-only (-ro), all layers (-al), quiet (-q). Only lines with " = " and " (String) " are kept,
// taking the first word as the field name and the text after " = " as the value.
TEST_F(DbaseRunTest, OgrinfoReadsTheTargetWithTheSameValues) {
    const std::string src = files + "in.dbf";
    DTAKOORDTRANS& w = dbaseWindow();
    // 3D mode adds the height fields. The flag is set back right after the run.
    gl3DMode = true;
    fileSettingsOf(w)._NLESEPOSITION = 1;
    makeTable(src, {{"X", 'C', 17, 0}, {"Y", 'N', 16, 4}, {"H", 'N', 8, 2}},
              {{{T("-6.25"), N(1.5), N(100)}}, {{T("1000.125"), N(-2), N(-0.5)}}});
    fileSettingsOf(w)._LQUELLUNDZIEL = true;
    selectionOf(w)._NNKSMAXZX = selectionOf(w)._NNKSMAXZY = selectionOf(w)._NNKSMAXZH = 3;
    selectionOf(w)._NNKSMAXQX = selectionOf(w)._NNKSMAXQY = selectionOf(w)._NNKSMAXQH = 3;
    run(w, src, files + "out.dbf");
    gl3DMode = false;
    const std::string out = runTool("ogrinfo", {"-ro", "-al", "-q", QString::fromStdString(files + "out.dbf")});
    std::istringstream in(out);
    std::vector<std::pair<std::string, std::string>> values;
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find(" = ");
        const auto open = line.find(" (String) ");
        if (eq == std::string::npos || open == std::string::npos)
            continue;
        values.emplace_back(trimBlanks(line.substr(0, line.find(' ', line.find_first_not_of(' ')))),
                            trimBlanks(line.substr(eq + 3)));
    }
    // Two records with source and target columns and 3 decimals each. For example, 1000.125
    // doubles to 2000.250, -2 triples to -6.000, and the height -0.5 gains 1 to 0.500.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"KOORDXQ", "-6.250"},    {"KOORDYQ", "1.500"},  {"ELLHGTQ", "100.000"}, {"KOORDXZ", "-12.500"},
        {"KOORDYZ", "4.500"},     {"ELLHGTZ", "101.000"}, {"KOORDXQ", "1000.125"}, {"KOORDYQ", "-2.000"},
        {"ELLHGTQ", "-0.500"},    {"KOORDXZ", "2000.250"}, {"KOORDYZ", "-6.000"}, {"ELLHGTZ", "0.500"},
    };
    EXPECT_EQ(values, expected) << out;
}

// 100,000 geographic points in a dBase table, transformed to UTM zone 32
// through the whole engine with the real library, and point by point the
// same as PROJ's cs2cs within 0.1 mm (the target keeps 6 decimals, so its
// rounding stays far below that).
TEST_F(DbaseRunTest, HundredThousandRecordsAgreeWithCs2cs) {
    // An empty function removes the fixture's recording library, so the engine uses the real one.
    setTransLibrary({});
    const int count = 100000;
    const std::string src = files + "points.dbf";
    std::vector<std::array<double, 2>> points;
    {
        ASSERT_TRUE(dbf::createTable(src, {{"NR", 'N', 7, 0}, {"LON", 'N', 15, 10}, {"LAT", 'C', 17, 0}}));
        ASSERT_TRUE(dbf::useArea(src, "MAKE", {"DBFNTX"}, false, false));
        for (int i = 0; i < count; ++i) {
            // A 1000 × 100 grid: longitude 6.0 to 11.994 in steps of 0.006, and latitude 47.5 to
            // 54.43 in steps of 0.07. For example, i = 1234 gives 7.404, 47.57.
            const double lon = 6.0 + (i % 1000) * 0.006;
            const double lat = 47.5 + (i / 1000) * 0.07;
            points.push_back({lon, lat});
            ASSERT_TRUE(dbf::appendBlank("MAKE"));
            dbf::fieldPut("MAKE", 1, N(i));
            dbf::fieldPut("MAKE", 2, N(lon));
            // Latitude is stored as text and longitude as N15.10, so both field types are read.
            // Each keeps 10 decimals.
            dbf::fieldPut("MAKE", 3, T(FORMNUM(lat, 17, 10)));
        }
        ASSERT_TRUE(dbf::closeArea("MAKE"));
    }
    DTAKOORDTRANS& w = dbaseWindow();
    // Target system 3, unit 1 and zone 32 are chosen through the lists, as the window takes its
    // choices.
    choose(controlsOf(w).oDCCOMKOORDZ, 3);
    choose(controlsOf(w).oDCCOMEINHZ, 1);
    choose(controlsOf(w).oDCCOMSTRZ, 32);
    w.OHNESTRZ(USUAL(true));
    // NR comes first, so the coordinates start at field 2.
    fileSettingsOf(w)._NLESEPOSITION = 2;
    selectionOf(w)._NNKSMAXZX = selectionOf(w)._NNKSMAXZY = 6;
    run(w, src, files + "utm.dbf");
    // On failure, only the first 2000 characters of the protocol are shown.
    ASSERT_NE(protocol().find(std::to_string(count) + " Text 9\r\n"), std::string::npos) << protocol().substr(0, 2000);

    // cs2cs reads "lon lat" lines and prints easting and northing with 9 decimals.
    QStringList args{"-f", "%.9f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=32", "+datum=WGS84"};
    QProcess p;
    p.start("cs2cs", args);
    ASSERT_TRUE(p.waitForStarted());
    QByteArray input;
    for (const auto& pt : points)
        input += QByteArray::number(pt[0], 'g', 17) + ' ' + QByteArray::number(pt[1], 'g', 17) + '\n';
    p.write(input);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    // The output lines are in input order, which matches the record order walked below.
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');

    ASSERT_TRUE(dbf::useArea(files + "utm.dbf", "UTM", {"DBFNTX"}, true, true));
    int i = 0, checked = 0;
    for (dbf::goTop("UTM"); !dbf::eof("UTM"); dbf::skip("UTM"), ++i) {
        ASSERT_LT(i, lines.size());
        // simplified collapses the runs of whitespace that cs2cs prints between its columns.
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        ASSERT_GE(f.size(), 2) << i;
        double x = 0, y = 0;
        // Without source columns, fields 1 and 2 of the target are X and Y.
        ASSERT_TRUE(isPlainNumber(dbf::fieldGet("UTM", 1).text, x)) << i;
        ASSERT_TRUE(isPlainNumber(dbf::fieldGet("UTM", 2).text, y)) << i;
        // Both coordinates are in metres, so the tolerance 1e-4 is 0.1 mm.
        ASSERT_NEAR(x, f[0].toDouble(), 1e-4) << i;
        ASSERT_NEAR(y, f[1].toDouble(), 1e-4) << i;
        ++checked;
    }
    dbf::closeArea("UTM");
    // Fails if the target holds fewer records than points were written.
    EXPECT_EQ(checked, count);
}

}  // namespace
