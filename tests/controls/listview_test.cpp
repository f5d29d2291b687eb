/*
 * Tests DATALISTVIEW2, which builds one column per field of a data server and sizes each column
 * from the field type and length. Sizing uses the installed text measurer, so the fixture installs
 * one with fixed letter widths. TearDown clears that measurer and closes every open dBase area.
 * The tests cover an in-memory ARRAYSERVER, a dBase table shown through DBSERVER, the relayout on
 * font changes and the properCase helper that writes column captions.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "controls/datalistview2.h"
#include "platform/dbf.h"
#include "platform/fonts.h"
#include "platform/window.h"
#include "tests/support/testutil.h"

namespace {

// Upper-case letters 10 pixels, lower case 6, digits 7, anything else 5:
// the samples then measure 265, 161 and 70 pixels.
struct ShapeMeasurer : platform::TextMeasurer {
    platform::TextExtent measure(const platform::Font&, const std::string& t) const override {
        int32_t w = 0;
        for (char c : t) {
            const auto u = static_cast<unsigned char>(c);
            // The cast to unsigned char keeps std::isupper and its companions defined for bytes
            // above 127.
            w += std::isupper(u) ? 10 : std::islower(u) ? 6 : std::isdigit(u) ? 7 : 5;
        }
        return {w, 16};
    }
};

struct ListViewFixture : ::testing::Test {
    void SetUp() override { platform::setTextMeasurer(std::make_shared<ShapeMeasurer>()); }
    void TearDown() override {
        platform::setTextMeasurer(nullptr);
        platform::dbf::closeAllAreas();
    }
};

class CountingListView : public DATALISTVIEW2 {
public:
    using DATALISTVIEW2::DATALISTVIEW2;
    int layouts = 0;
    // Counts layouts while keeping the base behaviour.
    void AUTOLAYOUT() override {
        ++layouts;
        DATALISTVIEW2::AUTOLAYOUT();
    }
};

}  // namespace

using DataListView = ListViewFixture;

TEST_F(DataListView, ColumnWidthRules) {
    DATAWINDOW w;
    auto* list = w.createControl<DATALISTVIEW2>(126, POINT{}, DIMENSION{600, 300});
    ARRAYSERVER server({ARRAYSERVER::field("KZ", 'C', 2), ARRAYSERVER::field("BEMERKUNG", 'C', 200),
                        ARRAYSERVER::field("KOORDXQ", 'N', 12, 3), ARRAYSERVER::field("DATUM", 'D', 8),
                        ARRAYSERVER::field("OK", 'L', 1), ARRAYSERVER::field("VERYLONG CAPTION", 'C', 2),
                        ARRAYSERVER::field("NOTIZ", 'M', 10)},
                       {{"AB", "text", "12.345", "20240229", "T", "x", "memo"}});
    list->USE(&server);
    ASSERT_EQ(list->COLUMNCOUNT(), 7);

    const struct {
        const char* caption;
        int characters;
        int pixels;
    } expected[] = {
        {"Kz", 4, 4 * 1140 / 172 + 20},           // length 2 counts as 4 characters of typical text
        {"Bemerkung", 50, 50 * 1140 / 172 + 20},  // length 200 is cut to 50
        {"Koordxq", 12, 12 * 70 / 10 + 20},       // numbers by their digits
        {"Datum", 8, 8 * 70 / 10 + 20},           // a date like a number
        {"Ok", 4, 4 * 70 / 10 + 20},              // a logical too
        {"Verylong Caption", 4, 10 + 7 * 6 + 5 + 10 + 6 * 6 + 15},  // the caption is wider: caption + 15
        {"Notiz", 10, 10 * 1140 / 172 + 20},                        // memo like character
    };
    for (int i = 0; i < 7; ++i) {
        const LISTVIEWCOLUMN* c = list->GETCOLUMN(i + 1);
        EXPECT_EQ(c->CAPTION(), expected[i].caption);
        EXPECT_EQ(c->WIDTH(), expected[i].characters) << expected[i].caption;
        EXPECT_EQ(list->COLUMNWIDTH(i), expected[i].pixels) << expected[i].caption;
    }
    EXPECT_EQ(list->ITEMCOUNT(), 1);
    // GETITEMTEXT is 1-based for both row and column, while COLUMNWIDTH is 0-based.
    EXPECT_EQ(list->GETITEMTEXT(1, 3), "12.345");

    LISTVIEWCOLUMN loose(30, {"X", "X", "", ""});
    // Without a list view to measure with, the width calculation returns 0 and leaves the column's
    // stored width alone.
    EXPECT_EQ(CALCULATENEWWIDTH(loose, 1, nullptr), 0);  // no list view: nothing
    EXPECT_EQ(loose.WIDTH(), 30);
}

TEST_F(DataListView, ShowsADbaseTable) {
    TempDir dir;
    using namespace platform::dbf;
    const std::string file = dir.file("ziel.dbf");
    ASSERT_TRUE(createTable(file, {{"PUNKT", 'C', 8, 0}, {"KOORDXQ", 'N', 12, 3}, {"OK", 'L', 1, 0}}));
    // Opens the file as area "view", which DBSERVER below reads by that name.
    ASSERT_TRUE(useArea(file, "view", {"DBFMDX"}, true, false));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(appendBlank("view"));
        ASSERT_TRUE(fieldPut("view", 1, FieldValue::ofText("P" + std::to_string(i))));
        ASSERT_TRUE(fieldPut("view", 2, FieldValue::ofNumber(i * 1.5)));
        ASSERT_TRUE(fieldPut("view", 3, FieldValue::ofLogic(i % 2 == 1)));
    }
    DBSERVER server("view");
    DATAWINDOW w;
    auto* list = w.createControl<DATALISTVIEW2>(126, POINT{}, DIMENSION{600, 300});
    list->USE(&server);
    ASSERT_EQ(list->COLUMNCOUNT(), 3);
    EXPECT_EQ(list->GETCOLUMN(1)->CAPTION(), "Punkt");
    EXPECT_EQ(list->COLUMNWIDTH(0), 8 * 1140 / 172 + 20);
    EXPECT_EQ(list->COLUMNWIDTH(1), 12 * 70 / 10 + 20);
    ASSERT_EQ(list->ITEMCOUNT(), 3);
    EXPECT_EQ(list->GETITEMTEXT(1, 1), "P1");
    // Row 2 holds 2 * 1.5 = 3, shown with the three decimals of the field.
    EXPECT_EQ(list->GETITEMTEXT(2, 2), "3.000");
    // Row 3 has i = 3, which is odd, so the logical field holds T.
    EXPECT_EQ(list->GETITEMTEXT(3, 3), "T");
}

TEST_F(DataListView, FontChangesLayOutAgain) {
    DATAWINDOW w;
    auto* list = w.createControl<CountingListView>(126, POINT{}, DIMENSION{600, 300});
    ARRAYSERVER server({ARRAYSERVER::field("A", 'C', 5)}, {{"1"}, {"2"}});
    list->USE(&server);
    // USE lays out the view exactly once.
    EXPECT_EQ(list->layouts, 1);

    const FONT courier("Courier New", 10);
    list->FONT(courier);
    EXPECT_EQ(list->layouts, 2);
    // The relayout fills in the rows again.
    EXPECT_EQ(list->ITEMCOUNT(), 2);  // the rows are shown again
    list->FONT(courier);              // the same font: nothing happens
    EXPECT_EQ(list->layouts, 2);
    list->FONT(std::nullopt);  // none: the default font, laid out again
    EXPECT_EQ(list->layouts, 3);
    // Resetting gives back an invalid font, which means the default is in use.
    EXPECT_FALSE(list->GETFONT().isValid());
    list->FONT(std::nullopt);
    EXPECT_EQ(list->layouts, 3);
}

TEST(ProperCase, FirstLetterOfEachWord) {
    // Each word starts with a capital and the rest is lower case. Words split only at spaces, so
    // x_WERT becomes X_wert.
    EXPECT_EQ(properCase("KOORDXQ"), "Koordxq");
    EXPECT_EQ(properCase("x_WERT quelle"), "X_wert Quelle");
    EXPECT_EQ(properCase(""), "");
}
