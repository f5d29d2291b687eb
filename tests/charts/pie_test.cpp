/*
 * Tests for pie charts. planPieChart turns rows of {value, label, colour, moved out} into slices
 * with whole-degree start and end angles, label text, label point, rotation and anchor, plus a
 * centre that moves for slices pushed out. PAINTCHARTPIE completes the rows in place and draws
 * those slices. The tests compare planned slices with worked numbers and painted pixels with
 * colours. They also check that painting puts back the colours and font it changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "charts/charts.h"
#include "tests/charts/chartutil.h"

namespace {

// Each row is {1, label}, so every share is equal and each span is 360 divided by the count.
ARRAY equalValues(int count, const char* label = "") {
    ARRAY a = makeArray();
    for (int i = 0; i < count; ++i)
        a->push_back(makeArrayOf({1, label}));
    return a;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

TEST(ChartPie, AnglesAndPercentagesAddUp) {
    ChartCanvas c;
    const auto three = planPieChart(c.g, 280, 280, 100, equalValues(3, "%"));
    ASSERT_EQ(three.size(), 3u);
    // Three thirds give spans of 120. The percentages read 33 and 33, and the last slice takes the
    // rest of 100, so 34.
    EXPECT_EQ(three[0].start, 0);
    EXPECT_EQ(three[0].end, 120);
    EXPECT_EQ(three[1].end, 240);
    EXPECT_EQ(three[2].end, 360);
    EXPECT_EQ(three[0].text, "33%");
    EXPECT_EQ(three[1].text, "33%");
    EXPECT_EQ(three[2].text, "34%");

    const auto thirteen = planPieChart(c.g, 280, 280, 100, equalValues(13));
    // Spans are rounded slice by slice. 360 / 13 ≈ 27.7 rounds to 28, twelve of those reach 336,
    // and the last slice gets the 24 left up to 360.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(thirteen[i].end - thirteen[i].start, 28) << i;
    EXPECT_EQ(thirteen[12].end - thirteen[12].start, 24);

    ARRAY tiny = equalValues(7);
    tiny->push_back(makeArrayOf({0.001}));
    const auto eight = planPieChart(c.g, 280, 280, 100, tiny);
    // Seven shares of 1 / 7.001 each span about 51.4, rounded to 51, so they end at 357. The tiny
    // last slice still gets the 3 degrees up to 360 and is drawn.
    EXPECT_EQ(eight[6].end, 357);
    EXPECT_EQ(eight[7].start, 357);
    EXPECT_EQ(eight[7].end, 360);
    EXPECT_TRUE(eight[7].drawn);

    // The middle slice spans about 0.018 degrees and rounds to zero. It is neither drawn nor
    // labelled, and the other slices still close at 360.
    ARRAY middle = rowArray({makeArrayOf({1, "a"}), makeArrayOf({0.0001, "b"}), makeArrayOf({1, "c"})});
    const auto skipped = planPieChart(c.g, 280, 280, 100, middle);
    EXPECT_FALSE(skipped[1].drawn);
    EXPECT_FALSE(skipped[1].labelled);
    EXPECT_EQ(skipped[2].end, 360);
}

TEST(ChartPie, LabelModeAndPlacement) {
    ChartCanvas c;
    // The first label with a placeholder decides: value mode here.
    ARRAY mixed = rowArray({makeArrayOf({40, "#"}), makeArrayOf({20, "%"}), makeArrayOf({40, "n = #"})});
    const auto v = planPieChart(c.g, 280, 280, 100, mixed);
    EXPECT_EQ(v[0].text, "40");
    // Once value mode is chosen, a percent sign stays literal. A "#" is replaced by the value,
    // here 40.
    EXPECT_EQ(v[1].text, "%");
    EXPECT_EQ(v[2].text, "n = 40");
    // A value-only label: horizontal, centred at 0.8 r along the middle direction.
    EXPECT_EQ(v[0].anchor, 10);
    EXPECT_EQ(v[0].angle, 0);
    const double mid = 72 * kPi / 180;  // 0 .. 144 degrees
    // Directions use sine for x and cosine for y, so 0 degrees points along y. 0.8 r with r = 100
    // is 80.
    EXPECT_NEAR(v[0].labelX, 280 + 80 * std::sin(mid), 1e-9);
    EXPECT_NEAR(v[0].labelY, 280 + 80 * std::cos(mid), 1e-9);

    ARRAY sales = rowArray({makeArrayOf({25, "Sales %"}), makeArrayOf({25, "Rest"}), makeArrayOf({50, "x"})});
    const auto p = planPieChart(c.g, 280, 280, 100, sales);
    EXPECT_EQ(p[0].text, "Sales 25%");
    EXPECT_EQ(p[1].text, "Rest");
    // Slice 0 .. 90: angle 45 - 90 + 360 = 315, ending at the label point.
    EXPECT_EQ(p[0].angle, 315);
    // Anchor 5 ends the rotated text at the label point, which lies at r / 1.05 along the middle
    // direction.
    EXPECT_EQ(p[0].anchor, 5);
    EXPECT_NEAR(p[0].labelX, 280 + 100 / 1.05 * std::sin(kPi / 4), 1e-9);
    // Slice 180 .. 360: angle 180 is turned to 0 and starts at the label point.
    EXPECT_EQ(p[2].angle, 0);
    EXPECT_EQ(p[2].anchor, 1);
    EXPECT_EQ(p[1].angle, 45);  // 90 .. 180: 135 - 90
    EXPECT_EQ(p[1].anchor, 5);
}

TEST(ChartPie, MovedOutSliceFollowsTheCorrectedDirection) {
    ChartCanvas square;
    // A true fourth element moves the slice out. The first slice spans 0 to 120, so it moves r / 5
    // = 20 along its middle, 60 degrees.
    ARRAY rows = rowArray({makeArrayOf({1, "", 12, true}), makeArrayOf({2})});
    const auto s = planPieChart(square.g, 280, 280, 100, rows);
    EXPECT_NEAR(s[0].centreX, 280 + 20 * std::sin(kPi / 3), 1e-9);  // 60 degrees, r / 5
    EXPECT_NEAR(s[0].centreY, 280 + 20 * std::cos(kPi / 3), 1e-9);
    EXPECT_EQ(s[1].centreX, 280);

    // On a wide area the direction is corrected for the proportions.
    platform::MemoryBitmapDevice wideDevice(400, 200);
    GRAPHICS wide(&wideDevice);
    const auto w = planPieChart(wide, 100, 100, 50, rows);
    const double delta = std::atan2(400.0, 200.0), phi = kPi / 3;
    const double corrected = std::atan2(std::sin(phi) / std::sin(delta), std::cos(phi) / std::cos(delta));
    EXPECT_NEAR(w[0].centreX, 100 + 10 * std::sin(corrected), 1e-9);
    EXPECT_NEAR(w[0].centreY, 100 + 10 * std::cos(corrected), 1e-9);
}

TEST(ChartPie, RowsAreCompletedInPlace) {
    ChartCanvas c;
    c.g.SETFILLCOLOR(10);
    // A row holding only a value is filled out to {value, "", the current fill colour as a colour
    // object, false}.
    ARRAY rows = rowArray({makeArrayOf({5})});
    PAINTCHARTPIE(c.g, 280, 280, 100, rows);
    const USUALARRAY& row = *(*rows)[0].asArray();
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[0], USUAL(5));
    EXPECT_EQ(row[1], USUAL(""));
    ASSERT_TRUE(colourOfValue(row[2]));
    EXPECT_EQ(colourOfValue(row[2])->RGBVALUE(), c.rgb(10));
    EXPECT_EQ(row[3], USUAL(false));
    // The whole disc in the fill colour.
    for (auto p : {std::pair<int, int>{280, 280}, {230, 280}, {330, 280}, {280, 230}, {280, 330}})
        EXPECT_EQ(c.at(p.first, p.second), c.rgb(10));
    // This point lies 105 from the centre, outside radius 100.
    EXPECT_EQ(c.at(280, 385), kWhite);

    // Wrong kinds are replaced: the number label becomes "", the text "red" becomes a colour
    // object and "yes" becomes false.
    ARRAY bad = rowArray({makeArrayOf({5, 7, "red", "yes"})});
    planPieChart(c.g, 0, 0, 10, bad);
    EXPECT_EQ((*(*bad)[0].asArray())[1], USUAL(""));
    EXPECT_TRUE(colourOfValue((*(*bad)[0].asArray())[2]));
    EXPECT_EQ((*(*bad)[0].asArray())[3], USUAL(false));

    // Nothing to share out: no slices, nothing drawn.
    ChartCanvas empty;
    const QImage blank = empty.image();
    PAINTCHARTPIE(empty.g, 280, 280, 100, makeArray());
    // An empty array, rows whose values sum to zero and a null ARRAY each give no slices.
    PAINTCHARTPIE(empty.g, 280, 280, 100, rowArray({makeArrayOf({0}), makeArrayOf({0})}));
    PAINTCHARTPIE(empty.g, 280, 280, 100, ARRAY());
    EXPECT_EQ(empty.image(), blank);
}

TEST(ChartPie, BordersTextColourAndRestoredAttributes) {
    struct Case {
        USUAL border;
        bool lineColourOutline;
    };
    // Only border 1 outlines the slices in the line colour. Borders 0, 7 and text draw no outline.
    for (const Case& k : std::vector<Case>{{1, true}, {0, false}, {7, false}, {"x", false}}) {
        ChartCanvas c;
        c.g.SETLINECOLOR(12);
        ARRAY rows = rowArray({makeArrayOf({1, "", 10}), makeArrayOf({1, "", 9})});
        PAINTCHARTPIE(c.g, 280, 280, 100, rows, k.border);
        // (180, 280) is the leftmost point of the disc, which lies on the edge of the second
        // slice.
        const uint32_t left = c.at(180, 280);  // on the outline of the second slice (180 .. 360)
        EXPECT_EQ(left == c.rgb(12), k.lineColourOutline) << k.border.asNumber();
        EXPECT_EQ(c.at(250, 280), c.rgb(9));
    }

    MeasurerInPlace fixed;
    ChartCanvas c;
    c.g.SETSTRINGCOLOR(4).SETLINECOLOR(6).SETFILLCOLOR(8);
    c.g.SETSTRINGFONT("Arial", 0.0, 14.0, 0, 2);
    const platform::Font* font = c.g._PFONT.get();
    const auto text = c.g._NTEXTCOLOR, line = c.g._NLINECOLOR, fill = c.g._NFILLCOLOR;
    const double width = c.g.GETSTRINGWIDTH("abc");
    ARRAY rows = rowArray({makeArrayOf({1, "%", 10}), makeArrayOf({1, "Other %", 14})});
    // Radius 200, no border, and labels in colour number 1.
    PAINTCHARTPIE(c.g, 280, 280, 200, rows, 0, 1);
    EXPECT_TRUE(c.extentOf(c.rgb(1)));  // labels in colour number 1
    EXPECT_EQ(c.g._NTEXTCOLOR, text);
    EXPECT_EQ(c.g._NLINECOLOR, line);
    EXPECT_EQ(c.g._NFILLCOLOR, fill);
    EXPECT_EQ(c.g._PFONT.get(), font);
    EXPECT_EQ(c.g.GETSTRINGWIDTH("abc"), width);

    ChartCanvas inverse;  // no text colour: the inverse of the slice colour
    PAINTCHARTPIE(inverse.g, 280, 280, 200, rowArray({makeArrayOf({1, "%", 10}), makeArrayOf({1, "", 14})}));
    // Without a label colour argument, labels are drawn in CHANGERGB2INVERT of their slice's
    // colour.
    EXPECT_TRUE(inverse.extentOf(inverse.g.CHANGERGB2INVERT(inverse.rgb(10))));
}
