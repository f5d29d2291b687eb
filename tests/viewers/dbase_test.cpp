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
    EXPECT_EQ(v.tempFile(), files.file("DVQUELLTEMP.dbf"));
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
    // A companion file beside the copy is left alone.
    writeFileBytes(files.file("DVQUELLTEMP.dbt"), "memo");
    {
        DTADBASEQUELL v(nullptr, file);
        v.BUTAKTUAL();
        v.BUTAKTUAL();
        EXPECT_EQ(filesIn(files.path()),
                  (std::vector<std::string>{"DVQUELLTEMP.dbf", "DVQUELLTEMP.dbt", "points.dbf"}));

        // The shown table is not kept open: it can be opened exclusively
        // and written; the refresh shows the new records.
        appendRecords(file, 3, 4);
        v.BUTAKTUAL();
        EXPECT_EQ(v.grid()->ITEMCOUNT(), 4);

        // The target viewer of the same folder uses its own copy.
        DTADBASEZIEL z(nullptr, file);
        EXPECT_EQ(z.tempFile(), files.file("DVZIELTEMP.dbf"));
        EXPECT_EQ(z.grid()->ITEMCOUNT(), 4);
        EXPECT_EQ(v.grid()->ITEMCOUNT(), 4);
        z.BUTBEENDEN();
        EXPECT_FALSE(FFILE(files.file("DVZIELTEMP.dbf")));
        v.BUTBEENDEN();
        EXPECT_FALSE(shell->WINGET("DBASEQUELL"));
    }
    EXPECT_EQ(filesIn(files.path()), (std::vector<std::string>{"DVQUELLTEMP.dbt", "points.dbf"}));
    EXPECT_FALSE(GETINISTRING("DbaseQuellViewer", "Ansicht", userIni()).empty());
    EXPECT_EQ(GETINISTRING("DbaseQuellViewer", "TextFont", userIni()).substr(13), "Courier New");
}

TEST_F(DbaseViewerTest, UnreadableTableAndATableNamedLikeTheCopy) {
    const std::string file = files.file("points.dbf");
    makeTable(file, 2);
    DTADBASEQUELL v(nullptr, file);
    ASSERT_EQ(v.grid()->ITEMCOUNT(), 2);

    // Missing and not-a-table: error text 2, an empty grid, no copy left.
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
        EXPECT_FALSE(FFILE(files.file("DVQUELLTEMP.dbf")));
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

}  // namespace
