// The dBase viewers: the temporary copy of the first 500 records, the
// grid, the hint and error notices, and the shown table left free.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/datalistview2.h"
#include "foundation/files.h"
#include "foundation/inifiles.h"
#include "platform/dbf.h"
#include "shell/winshell.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/dbaseviewers.h"

namespace {

namespace dbf = platform::dbf;
using viewertest::ViewerTest;

class DbaseViewerTest : public ViewerTest {
protected:
    void TearDown() override {
        dbf::closeAllAreas();
        dbf::setDeletedHidden(true);
        ViewerTest::TearDown();
    }

    // A table with a character, a numeric, a logical and a date field and
    // records "P1" ... "Pn"; the first `deleted` records are marked deleted.
    void makeTable(const std::string& file, int records, int deleted = 0) {
        ASSERT_TRUE(dbf::createTable(
            file, {{"PUNKT", 'C', 8, 0}, {"RECHTS", 'N', 12, 3}, {"OK", 'L', 1, 0}, {"DATUM", 'D', 8, 0}}));
        appendRecords(file, 1, records, deleted);
    }
    void appendRecords(const std::string& file, int from, int to, int deleted = 0) {
        ASSERT_TRUE(dbf::useArea(file, "MAKE", {"DBFNTX"}, false, false));
        for (int n = from; n <= to; ++n) {
            ASSERT_TRUE(dbf::appendBlank("MAKE"));
            dbf::fieldPut("MAKE", 1, dbf::FieldValue::ofText("P" + std::to_string(n)));
            dbf::fieldPut("MAKE", 2, dbf::FieldValue::ofNumber(1000.5 + n));
            dbf::fieldPut("MAKE", 3, dbf::FieldValue::ofLogic(n % 2 == 0));
            dbf::fieldPut("MAKE", 4, dbf::FieldValue::ofDate("20240102"));
            if (n <= deleted)
                dbf::deleteRecord("MAKE");
        }
        dbf::closeArea("MAKE");
    }

    std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DbaseViewerTest, ShowsFieldsAndRecordsOfACopy) {
    const std::string file = files.file("points.dbf");
    makeTable(file, 3);
    DTADBASEQUELL v(nullptr, file);
    DATALISTVIEW2* grid = v.grid();
    ASSERT_EQ(grid->COLUMNCOUNT(), 4);
    EXPECT_EQ(grid->GETCOLUMN(1)->CAPTION(), "Punkt");
    EXPECT_EQ(grid->GETCOLUMN(2)->CAPTION(), "Rechts");
    ASSERT_EQ(grid->ITEMCOUNT(), 3);
    EXPECT_EQ(grid->GETITEMTEXT(1, 1), "P1");
    EXPECT_EQ(grid->GETITEMTEXT(3, 1), "P3");
    EXPECT_EQ(grid->GETITEMTEXT(2, 2), "1002.500");
    // The copy lies in the viewer's own temporary folder, not beside the
    // shown table.
    EXPECT_EQ(v.tempFile(), v.tempFolder() + "/DVQUELLTEMP.dbf");
    EXPECT_NE(v.tempFolder().rfind(files.path(), 0), 0u);
    EXPECT_TRUE(FFILE(v.tempFile()));
    WINDOW* w = nullptr;
    ASSERT_TRUE(shell->WINGET("DBASEQUELL", &w));
    EXPECT_EQ(w, &v);
}

TEST_F(DbaseViewerTest, AtMost500RecordsAndTheHintByPhysicalCount) {
    struct Case {
        int records;
        int deleted;
        int shown;
        bool hint;
    };
    const Case cases[] = {
        {500, 0, 500, false},
        {501, 0, 500, true},
        {501, 2, 499, true},  // deleted records are not copied; the hint counts them
        {500, 3, 497, false},
    };
    for (const Case& c : cases) {
        const std::string file =
            files.file("t" + std::to_string(c.records) + "_" + std::to_string(c.deleted) + ".dbf");
        makeTable(file, c.records, c.deleted);
        markNotices();
        DTADBASEQUELL v(nullptr, file);
        EXPECT_EQ(v.grid()->ITEMCOUNT(), c.shown) << c.records << "/" << c.deleted;
        EXPECT_EQ(v.grid()->GETITEMTEXT(1, 1), "P" + std::to_string(c.deleted + 1));
        EXPECT_EQ(lastHint(), c.hint ? v.texts()(3) : std::string("<none>")) << c.records;
        v.BUTBEENDEN();
    }
}

TEST_F(DbaseViewerTest, OneCopyWhileOpenNoneAfterClosingTableLeftFree) {
    const std::string file = files.file("points.dbf");
    makeTable(file, 2);
    // The user's own files of the copy's names are left alone.
    writeFileBytes(files.file("DVQUELLTEMP.dbf"), "mine");
    writeFileBytes(files.file("DVQUELLTEMP.dbt"), "memo");
    std::string folder;
    {
        DTADBASEQUELL v(nullptr, file);
        v.BUTAKTUAL();
        v.BUTAKTUAL();
        folder = v.tempFolder();
        EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"DVQUELLTEMP.dbf"}));

        // The shown table is not kept open: it can be opened exclusively
        // and written; the refresh shows the new records.
        appendRecords(file, 3, 4);
        v.BUTAKTUAL();
        EXPECT_EQ(v.grid()->ITEMCOUNT(), 4);

        // The target viewer uses its own copy in its own folder.
        DTADBASEZIEL z(nullptr, file);
        EXPECT_EQ(z.tempFile(), z.tempFolder() + "/DVZIELTEMP.dbf");
        EXPECT_NE(z.tempFolder(), folder);
        EXPECT_EQ(z.grid()->ITEMCOUNT(), 4);
        EXPECT_EQ(v.grid()->ITEMCOUNT(), 4);
        const std::string zFolder = z.tempFolder();
        z.BUTBEENDEN();
        EXPECT_FALSE(std::filesystem::exists(zFolder));
        v.BUTBEENDEN();
        EXPECT_FALSE(shell->WINGET("DBASEQUELL"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(filesIn(files.path()), (std::vector<std::string>{"DVQUELLTEMP.dbf", "DVQUELLTEMP.dbt", "points.dbf"}));
    EXPECT_EQ(readFileBytes(files.file("DVQUELLTEMP.dbf")), "mine");
    EXPECT_FALSE(GETINISTRING("DbaseQuellViewer", "Ansicht", userIni()).empty());
    EXPECT_EQ(GETINISTRING("DbaseQuellViewer", "TextFont", userIni()).substr(13), "Courier New");
}

TEST_F(DbaseViewerTest, UnreadableTableAndATableNamedLikeTheCopy) {
    const std::string file = files.file("points.dbf");
    makeTable(file, 2);
    DTADBASEQUELL v(nullptr, file);
    ASSERT_EQ(v.grid()->ITEMCOUNT(), 2);

    // Missing and not-a-table: the cannot-show notice, an empty grid, no copy left.
    for (const std::string& bad : {files.file("none.dbf"), files.file("text.dbf")}) {
        if (bad == files.file("text.dbf"))
            writeFileBytes(bad, "no table");
        markNotices();
        v.setFileName(bad);
        v.BUTAKTUAL();
        EXPECT_EQ(lastError(), v.texts()(2));
        EXPECT_NE(v.texts()(2), "-");
        EXPECT_EQ(v.grid()->ITEMCOUNT(), 0);
        EXPECT_EQ(v.server(), nullptr);
        EXPECT_FALSE(FFILE(v.tempFile()));
    }

    // A table that bears the copy's name is shown, never overwritten.
    const std::string named = files.file("DVQUELLTEMP.dbf");
    makeTable(named, 5);
    v.setFileName(named);
    v.BUTAKTUAL();
    EXPECT_EQ(v.grid()->ITEMCOUNT(), 5);
    EXPECT_NE(v.tempFile(), named);
    v.BUTBEENDEN();
    ASSERT_TRUE(dbf::useArea(named, "CHECK", {"DBFNTX"}, true, true));
    EXPECT_EQ(dbf::recordCount("CHECK"), 5);
    dbf::closeArea("CHECK");
}

// Damaged tables from outside are refused with the cannot-show notice and
// an empty grid; nothing crashes and no copy is left.
TEST_F(DbaseViewerTest, DamagedTablesAreRefusedWithAnEmptyGrid) {
    // A dBase III header: version, date, record count, header and record
    // length; then 32-byte field descriptors and the end marker.
    auto header = [](uint32_t records, uint16_t headerLen, uint16_t recordLen) {
        std::string h(32, '\0');
        h[0] = 0x03;
        h[1] = 124, h[2] = 1, h[3] = 2;
        for (int k = 0; k < 4; ++k) h[4 + k] = static_cast<char>(records >> (8 * k));
        h[8] = static_cast<char>(headerLen), h[9] = static_cast<char>(headerLen >> 8);
        h[10] = static_cast<char>(recordLen), h[11] = static_cast<char>(recordLen >> 8);
        return h;
    };
    auto field = [](const std::string& name, char type, int width) {
        std::string f(32, '\0');
        f.replace(0, name.size(), name);
        f[11] = type;
        f[16] = static_cast<char>(width);
        return f;
    };
    const std::string three = field("A", 'C', 8) + field("B", 'C', 8) + field("C", 'C', 8);
    const std::string record(1 + 5 * 8, 'x');
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        // Five descriptors announced, the end marker at the start of the
        // fourth: the driver sees three fields.
        {"end marker early", header(1, 32 + 5 * 32 + 1, 41) + three + "\r" + std::string(64, '\0') + record + "\x1a"},
        {"end marker early, record fits", header(1, 32 + 5 * 32 + 1, 25) + three + "\r" + std::string(64, '\0') +
                                              record.substr(0, 25) + "\x1a"},
        {"record longer than its fields", header(1, 32 + 3 * 32 + 1, 41) + three + "\r" + record + "\x1a"},
        {"record shorter than its fields", header(1, 32 + 3 * 32 + 1, 9) + three + "\r" + record.substr(0, 9) + "\x1a"},
        {"no field", header(0, 33, 1) + "\r\x1a"},
        {"field of width 0", header(1, 32 + 3 * 32 + 1, 17) + field("A", 'C', 8) + field("B", 'C', 0) +
                                 field("C", 'C', 8) + "\r" + record.substr(0, 17) + "\x1a"},
    };
    const std::string good = files.file("good.dbf");
    makeTable(good, 2);
    DTADBASEQUELL v(nullptr, good);
    ASSERT_EQ(v.grid()->ITEMCOUNT(), 2);
    for (const Case& c : cases) {
        const std::string bad = files.file("bad.dbf");
        writeFileBytes(bad, c.bytes);
        markNotices();
        v.setFileName(bad);
        v.BUTAKTUAL();
        EXPECT_EQ(lastError(), v.texts()(2)) << c.what;
        EXPECT_EQ(v.grid()->ITEMCOUNT(), 0) << c.what;
        EXPECT_EQ(v.server(), nullptr) << c.what;
        EXPECT_FALSE(FFILE(v.tempFile())) << c.what;
        EXPECT_FALSE(dbf::useArea(bad, "BAD", {"DBFNTX"}, true, true)) << c.what;
    }
    // The good table is shown again afterwards.
    v.setFileName(good);
    v.BUTAKTUAL();
    EXPECT_EQ(v.grid()->ITEMCOUNT(), 2);
}

}  // namespace
