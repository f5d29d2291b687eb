/*
 * Tests the dBase table layer. Tables are made with createTable, opened under an alias with
 * useArea, filled with appendBlank and fieldPut, walked with goTop, skip and eof, read with
 * fieldGet and closed with closeArea. Open areas, the ANSI mode and the deleted-record filter are
 * global settings, which is why the fixture restores them after each test. The fixture's makeTable
 * builds a two-record table that several tests reopen. Other tests cover refused values and opens,
 * deleted records and copies, OEM conversion, an outside reader (ogrinfo), byte equality between
 * TableWriter and the work-area functions, and reading a long read-only table in blocks.
 */
#include "platform/dbf.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <string>

#include "platform/ansi.h"
#include "tests/support/testutil.h"

using namespace platform::dbf;

namespace {

// Every open that is expected to succeed passes this list. A list holding only DBFCDX makes both
// useArea and createTable fail.
const std::vector<std::string> kDrivers = {"CAVODBF", "DBFNTX", "DBFMDX"};

class Dbf : public ::testing::Test {
protected:
    // Each test may change these global settings or leave an area open after a failed assertion.
    // Without this cleanup a leftover exclusive open would block the next test's open of a file.
    void TearDown() override {
        closeAllAreas();
        setAnsi(true);
        setDeletedHidden(true);
    }
    // A table NR N(5), NAME C(12), X N(17,3), OK L, DAY D with two records.
    std::string makeTable() {
        std::string f = dir.file("points.dbf");
        // The first field name is given in lower case; the read-back test expects it stored as NR.
        EXPECT_TRUE(createTable(f, {{"nr", 'N', 5, 0},
                                    {"NAME", 'C', 12, 0},
                                    {"X", 'N', 17, 3},
                                    {"OK", 'L', 1, 0},
                                    {"DAY", 'D', 8, 0}}));
        // The third argument asks for a shared open and the fourth for read-only, so this open is
        // shared and writable. Aliases match without regard to case, as the mixed ziel, ZIEL and
        // Ziel calls show.
        EXPECT_TRUE(useArea(f, "ziel", kDrivers, true, false));
        // appendBlank makes the new empty record current, so the fieldPut calls that follow fill
        // that record.
        EXPECT_TRUE(appendBlank("ZIEL"));
        EXPECT_TRUE(fieldPut("ziel", 1, FieldValue::ofNumber(1)));
        EXPECT_TRUE(fieldPut("ziel", 2, FieldValue::ofText("Alpha")));
        EXPECT_TRUE(fieldPut("ziel", 3, FieldValue::ofNumber(-12.5)));
        EXPECT_TRUE(fieldPut("ziel", 4, FieldValue::ofLogic(true)));
        EXPECT_TRUE(fieldPut("ziel", 5, FieldValue::ofDate("20240229")));
        EXPECT_TRUE(appendBlank("ZIEL"));
        EXPECT_TRUE(fieldPut("ziel", 1, FieldValue::ofNumber(2)));
        // This 26-character text goes into the 12-wide NAME field and is stored cut to 12
        // characters. Fields 4 and 5 of this record are left blank.
        EXPECT_TRUE(fieldPut("ziel", 2, FieldValue::ofText("M\xFCller mit zu langem Namen")));
        // Text given to a numeric field is accepted when it reads as a number, blanks around it
        // included.
        EXPECT_TRUE(fieldPut("ziel", 3, FieldValue::ofText(" 5432109.5 ")));
        // Closing writes the table out and frees the alias, so each caller can reopen the file
        // under any name.
        EXPECT_TRUE(closeArea("Ziel"));
        return f;
    }
    TempDir dir;
};

}  // namespace

TEST_F(Dbf, CreateAppendAndReadBack) {
    std::string f = makeTable();
    // Reopened shared and read-only under a new alias.
    ASSERT_TRUE(useArea(f, "QUELL", kDrivers, true, true));
    ASSERT_EQ(fieldCount("quell"), 5);
    std::vector<FieldSpec> s = structure("QUELL");
    EXPECT_EQ(s[0].name, "NR");
    EXPECT_EQ(s[2].type, 'N');
    EXPECT_EQ(s[2].width, 17);
    EXPECT_EQ(s[2].decimals, 3);
    EXPECT_EQ(s[3].type, 'L');
    EXPECT_EQ(recordCount("QUELL"), 2);
    // The table counts as ANSI because TearDown left ANSI mode on when makeTable created it.
    EXPECT_TRUE(tableIsAnsi("QUELL"));

    EXPECT_FALSE(eof("QUELL"));
    EXPECT_EQ(fieldGet("QUELL", 1).number, 1.0);
    FieldValue name = fieldGet("QUELL", 2);
    EXPECT_EQ(name.kind, FieldValue::Kind::text);
    EXPECT_EQ(name.text, "Alpha       ");  // trailing blanks kept
    FieldValue x = fieldGet("QUELL", 3);
    EXPECT_EQ(x.kind, FieldValue::Kind::number);
    EXPECT_EQ(x.number, -12.5);
    // A number also carries its text in the field's 3 decimals: -12.5 reads back as -12.500,
    // without the leading blanks of the 17-wide field.
    EXPECT_EQ(x.text, "-12.500");
    EXPECT_TRUE(fieldGet("QUELL", 4).logic);
    EXPECT_EQ(fieldGet("QUELL", 5).kind, FieldValue::Kind::date);
    EXPECT_EQ(fieldGet("QUELL", 5).text, "20240229");
    // Field 6 of a 5-field table gives a value of kind none rather than an error.
    EXPECT_EQ(fieldGet("QUELL", 6).kind, FieldValue::Kind::none);

    EXPECT_TRUE(skip("QUELL"));
    EXPECT_EQ(fieldGet("QUELL", 2).text, "M\xFCller mit z");  // cut to the field's width
    // The text " 5432109.5 " stored earlier reads back as the number.
    EXPECT_EQ(fieldGet("QUELL", 3).number, 5432109.5);
    // The logic and date fields left blank in record 2 read back as empty text.
    EXPECT_EQ(fieldGet("QUELL", 4).text, "");
    EXPECT_EQ(fieldGet("QUELL", 5).text, "");
    EXPECT_TRUE(skip("QUELL"));
    EXPECT_TRUE(eof("QUELL"));
    // Past the last of 2 records the position is record 3.
    EXPECT_EQ(recordNumber("QUELL"), 3);
    EXPECT_EQ(fieldGet("QUELL", 3).number, 0.0);                  // the blank record behind the last
    // Both writes are refused because the area was opened read-only.
    EXPECT_FALSE(fieldPut("QUELL", 1, FieldValue::ofNumber(3)));  // read-only
    EXPECT_FALSE(appendBlank("QUELL"));
    // goTop leaves eof and returns to record 1.
    EXPECT_TRUE(goTop("QUELL"));
    EXPECT_EQ(recordNumber("QUELL"), 1);
}

TEST_F(Dbf, ValuesThatFieldsCannotTake) {
    std::string f = makeTable();
    // Opened exclusive and writable.
    ASSERT_TRUE(useArea(f, "Z", kDrivers, false, false));
    // Each of these four puts is refused: text that is no number, a number for a character field,
    // a date not in YYYYMMDD form, and field 9 of a 5-field table.
    EXPECT_FALSE(fieldPut("Z", 1, FieldValue::ofText("abc")));
    EXPECT_FALSE(fieldPut("Z", 2, FieldValue::ofNumber(1)));
    EXPECT_FALSE(fieldPut("Z", 5, FieldValue::ofText("2024-1-1")));
    EXPECT_FALSE(fieldPut("Z", 9, FieldValue::ofText("x")));
    EXPECT_TRUE(fieldPut("Z", 1, FieldValue::ofNumber(123456)));  // too wide: stars
    // Five stars, one per column of the width-5 field. They read back as the number 0.
    EXPECT_EQ(fieldGet("Z", 1).text, "*****");
    EXPECT_EQ(fieldGet("Z", 1).number, 0.0);
    // One third is stored with the field's 3 decimals.
    EXPECT_TRUE(fieldPut("Z", 3, FieldValue::ofNumber(1.0 / 3)));
    EXPECT_EQ(fieldGet("Z", 3).text, "0.333");
}

TEST_F(Dbf, OpenFailuresOpenNoArea) {
    std::string f = makeTable();
    // A failed open leaves no area behind under the alias.
    EXPECT_FALSE(useArea(dir.file("missing.dbf"), "Q", kDrivers, true, true));
    EXPECT_FALSE(areaExists("Q"));
    writeFileBytes(dir.file("text.dbf"), "this is no table, just some text that is long enough for a header");
    EXPECT_FALSE(useArea(dir.file("text.dbf"), "Q", kDrivers, true, true));
    std::string cut = readFileBytes(f);
    // A copy of the good table missing its last 20 bytes is refused too.
    writeFileBytes(dir.file("cut.dbf"), cut.substr(0, cut.size() - 20));
    EXPECT_FALSE(useArea(dir.file("cut.dbf"), "Q", kDrivers, true, true));
    EXPECT_FALSE(useArea(f, "Q", {"DBFCDX"}, true, true));
    EXPECT_FALSE(areaExists("Q"));

    // Driver names match without regard to case.
    ASSERT_TRUE(useArea(f, "A", {"dbfntx"}, true, true));
    // The alias a is refused because A is taken; alias comparison ignores case.
    EXPECT_FALSE(useArea(f, "a", kDrivers, true, true));   // alias in use
    EXPECT_TRUE(useArea(f, "B", kDrivers, true, true));    // shared beside shared
    // An exclusive open is refused while another area holds the file shared.
    EXPECT_FALSE(useArea(f, "C", kDrivers, false, true));  // not exclusive while shared
    EXPECT_TRUE(closeArea("A"));
    EXPECT_TRUE(closeArea("B"));
    ASSERT_TRUE(useArea(f, "C", kDrivers, false, true));
    // Once C holds the file exclusively, even a shared open is refused.
    EXPECT_FALSE(useArea(f, "D", kDrivers, true, true));  // locked exclusively
    EXPECT_FALSE(areaExists("D"));
    // Closing an alias that never opened reports failure.
    EXPECT_FALSE(closeArea("D"));

    // createTable refuses, in turn: an 11-plus-character name, the memo type M, width 0, the
    // DBFCDX driver and a file in a folder that does not exist.
    EXPECT_FALSE(createTable(dir.file("bad.dbf"), {{"TOOLONGNAME1", 'C', 5, 0}}));
    EXPECT_FALSE(createTable(dir.file("bad.dbf"), {{"M", 'M', 10, 0}}));
    EXPECT_FALSE(createTable(dir.file("bad.dbf"), {{"C", 'C', 0, 0}}));
    EXPECT_FALSE(createTable(dir.file("bad.dbf"), {{"C", 'C', 5, 0}}, "DBFCDX"));
    EXPECT_FALSE(createTable(dir.file("no/folder.dbf"), {{"C", 'C', 5, 0}}));
}

TEST_F(Dbf, DeletedRecordsAndCopies) {
    std::string f = dir.file("many.dbf");
    ASSERT_TRUE(createTable(f, {{"N", 'N', 4, 0}}));
    ASSERT_TRUE(useArea(f, "T", kDrivers, true, false));
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(appendBlank("T"));
        ASSERT_TRUE(fieldPut("T", 1, FieldValue::ofNumber(i)));
        // Records 1 and 4 are marked deleted right after their value is put.
        if (i == 1 || i == 4) {
            ASSERT_TRUE(deleteRecord("T"));
        }
    }
    goTop("T");
    std::string seen;
    // Deleted records are hidden by default, so the walk skips 1 and 4. Numeric text comes without
    // padding blanks, so the four values join to 2356.
    for (; !eof("T"); skip("T")) seen += fieldGet("T", 1).text;
    EXPECT_EQ(seen, "2356");
    EXPECT_EQ(recordCount("T"), 6);  // physical count
    // The copy holds records 2, 3 and 5: deleted record 1 is left out while hiding is on.
    ASSERT_TRUE(copyRecords("T", dir.file("copy.dbf"), 3));
    setDeletedHidden(false);
    // With deleted records shown, goTop lands on deleted record 1.
    goTop("T");
    EXPECT_TRUE(isDeleted("T"));
    EXPECT_EQ(fieldGet("T", 1).number, 1.0);
    ASSERT_TRUE(useArea(dir.file("copy.dbf"), "C", kDrivers, true, true));
    EXPECT_EQ(recordCount("C"), 3);
    seen.clear();
    for (; !eof("C"); skip("C")) seen += fieldGet("C", 1).text;
    EXPECT_EQ(seen, "235");
}

TEST_F(Dbf, OemTablesInAnsiAndOemMode) {
    setAnsi(false);  // new tables are OEM, character data converted
    std::string f = dir.file("oem.dbf");
    ASSERT_TRUE(createTable(f, {{"T", 'C', 5, 0}}));
    ASSERT_TRUE(useArea(f, "O", kDrivers, true, false));
    EXPECT_FALSE(tableIsAnsi("O"));
    ASSERT_TRUE(appendBlank("O"));
    // The character stored on disk is converted, but fieldGet converts it back, padded to width 5.
    ASSERT_TRUE(fieldPut("O", 1, FieldValue::ofText("\xE4")));  // ä in 1252
    EXPECT_EQ(fieldGet("O", 1).text, "\xE4    ");
    closeArea("O");
    std::string bytes = readFileBytes(f);
    EXPECT_NE(bytes.find('\x84'), std::string::npos);  // ä in 850
    setAnsi(true);                                     // no conversion
    ASSERT_TRUE(useArea(f, "O", kDrivers, true, true));
    // In ANSI mode the OEM table's stored byte comes back unconverted.
    EXPECT_EQ(fieldGet("O", 1).text, "\x84    ");
}

// Another reader of dBase files sees what was written.
TEST_F(Dbf, OgrinfoReadsTheTable) {
    // The test needs ogrinfo on the PATH and is skipped without it.
    QString ogrinfo = QStandardPaths::findExecutable("ogrinfo");
    if (ogrinfo.isEmpty())
        GTEST_SKIP() << "ogrinfo is not installed";
    std::string f = makeTable();
    QProcess p;
    // -ro opens read-only and -al lists every layer with all its features.
    p.start(ogrinfo, {"-ro", "-al", QString::fromStdString(f)});
    // Waits up to 60 seconds for ogrinfo to end.
    ASSERT_TRUE(p.waitForFinished(60000));
    std::string out = p.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find("Feature Count: 2"), std::string::npos) << out;
    EXPECT_NE(out.find("NAME (String) = Alpha"), std::string::npos) << out;
    EXPECT_NE(out.find("X (Real) = -12.5"), std::string::npos) << out;
    EXPECT_NE(out.find("X (Real) = 5432109.5"), std::string::npos) << out;
    // ogrinfo prints the YYYYMMDD date with slashes.
    EXPECT_NE(out.find("DAY (Date) = 2024/02/29"), std::string::npos) << out;
}

// The one-pass writer stores exactly what the work-area functions store,
// for empty tables, every field type, values that do not fit, and OEM
// tables with converted text.
TEST_F(Dbf, TableWriterStoresWhatTheWorkAreaStores) {
    const std::vector<FieldSpec> fields = {
        {"NR", 'N', 5, 0}, {"NAME", 'C', 12, 0}, {"X", 'N', 17, 3}, {"OK", 'L', 1, 0}, {"DAY", 'D', 8, 0}};
    // The second row fills only three of its fields, the third puts values that are too wide or of
    // the wrong kind, and the empty fourth row leaves a wholly blank record.
    const std::vector<std::vector<FieldValue>> rows = {
        {FieldValue::ofNumber(1), FieldValue::ofText("Alpha"), FieldValue::ofNumber(-12.5), FieldValue::ofLogic(true),
         FieldValue::ofDate("20240229")},
        {FieldValue::ofNumber(2), FieldValue::ofText("M\xFCller mit zu langem Namen"), FieldValue::ofText(" 5432109.5 ")},
        {FieldValue::ofNumber(123456), FieldValue::ofNumber(3), FieldValue::ofText("abc")},  // too wide, wrong kinds
        {}};
    for (const bool ansiMode : {true, false}) {
        setAnsi(ansiMode);
        // n is 0 for an empty table or 4 for all rows, in both ANSI and OEM mode.
        for (std::size_t n : {std::size_t{0}, rows.size()}) {
            SCOPED_TRACE(std::string(ansiMode ? "ANSI" : "OEM") + ", rows " + std::to_string(n));
            const std::string viaArea = dir.file("area.dbf");
            // The same two file names are used in every round, so create must replace the earlier
            // file.
            ASSERT_TRUE(createTable(viaArea, fields));
            ASSERT_TRUE(useArea(viaArea, "A", kDrivers, true, false));
            std::vector<bool> areaFits;
            for (std::size_t r = 0; r < n; ++r) {
                ASSERT_TRUE(appendBlank("A"));
                bool fits = true;
                for (std::size_t k = 0; k < rows[r].size(); ++k)
                    fits = fieldPut("A", static_cast<int>(k) + 1, rows[r][k]) && fits;
                areaFits.push_back(fits);
            }
            ASSERT_TRUE(closeArea("A"));

            const std::string viaWriter = dir.file("writer.dbf");
            TableWriter w;
            ASSERT_TRUE(w.create(viaWriter, fields));
            for (std::size_t r = 0; r < n; ++r)
                EXPECT_EQ(w.append(rows[r]), areaFits[r]) << "row " << r;
            EXPECT_EQ(w.records(), static_cast<long>(n));
            ASSERT_TRUE(w.finish());
            // Both files must match byte for byte, header included.
            EXPECT_EQ(readFileBytes(viaWriter), readFileBytes(viaArea));
        }
    }
}

TEST_F(Dbf, TableWriterReportsAFullDisk) {
    const std::string full = dir.file("full.dbf");
    // Writes to /dev/full fail as if the disk were full.
    ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
    TableWriter w;
    // createTable itself may already fail on the device; if it does not,
    // the records or the end must.
    if (!w.create(full, {{"RID", 'N', 12, 0}}))
        return;
    bool ok = true;
    // Appends up to 100000 records and stops at the first failure.
    for (int i = 0; i < 100000 && ok; ++i)
        ok = w.append({FieldValue::ofNumber(i)});
    // The test passes if any append or the final finish reported the failure.
    EXPECT_FALSE(ok && w.finish());
}

// A source table is read a block of records at a time: values, deleted
// records and moves back and forth stay right across the blocks' borders.
TEST_F(Dbf, ReadOnlyTablesReadAcrossBlocks) {
    const std::string f = dir.file("long.dbf");
    constexpr int kRecords = 20000;
    {
        // The writer's own scope finishes and ends it before the file is reopened.
        TableWriter w;
        ASSERT_TRUE(w.create(f, {{"N", 'N', 6, 0}, {"T", 'C', 7, 0}}));
        for (int i = 1; i <= kRecords; ++i)
            ASSERT_TRUE(w.append({FieldValue::ofNumber(i), FieldValue::ofText("r" + std::to_string(i))}));
        ASSERT_TRUE(w.finish());
    }
    // Every seventh record deleted.
    ASSERT_TRUE(useArea(f, "W", kDrivers, false, false));
    // skip sits in the loop's step, so record i is current in the body.
    for (int i = 1; i <= kRecords; ++i, skip("W"))
        if (i % 7 == 0) {
            ASSERT_TRUE(deleteRecord("W"));
        }
    ASSERT_TRUE(closeArea("W"));

    // Shared and read-only: the open that reads records a block at a time.
    ASSERT_TRUE(useArea(f, "Q", kDrivers, true, true));
    int expected = 0, seen = 0;
    for (; !eof("Q"); skip("Q")) {
        // The do-while steps over every multiple of 7: after 6 comes 8.
        do
            ++expected;
        while (expected % 7 == 0);
        ASSERT_EQ(fieldGet("Q", 1).number, expected);
        // T is 7 wide: for 15, the text is "r15" plus 4 blanks.
        ASSERT_EQ(fieldGet("Q", 2).text, "r" + std::to_string(expected) + std::string(6 - std::to_string(expected).size(), ' '));
        ASSERT_FALSE(isDeleted("Q"));
        ++seen;
    }
    // 20000 records less 2857 deleted leaves 17143.
    EXPECT_EQ(seen, kRecords - kRecords / 7);
    EXPECT_TRUE(fieldGet("Q", 2).text == std::string(7, ' '));  // the blank record behind the end
    // Back over deleted records and block borders, then forth again.
    skip("Q", -1);
    EXPECT_EQ(fieldGet("Q", 1).number, kRecords - (kRecords % 7 == 0 ? 1 : 0));
    // 3000 visible records back, crossing deleted records and block borders.
    skip("Q", -3000);
    const double back = fieldGet("Q", 1).number;
    // Going 3000 forth again must land on the same record, so both directions count only visible
    // records.
    skip("Q", 3000);
    EXPECT_EQ(fieldGet("Q", 1).number, kRecords - (kRecords % 7 == 0 ? 1 : 0));
    EXPECT_NE(static_cast<int>(back) % 7, 0);
    setDeletedHidden(false);
    goTop("Q");
    // With deleted records shown, six steps from record 1 reach record 7, the first deleted.
    skip("Q", 6);
    EXPECT_TRUE(isDeleted("Q"));
    EXPECT_EQ(fieldGet("Q", 1).number, 7);
}
