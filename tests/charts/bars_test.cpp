/*
 * Checks the stacked-pillar and grouped-bar painters on a 560-pixel canvas where, with the default
 * options, one value unit is one pixel around the crossing point (280, 280). Each test paints rows
 * of {position, values, optional width} and then probes single pixels for segment colours, bar
 * edges and the untouched white background. The first and last tests also check that the surface's
 * line and fill colours are the same after painting as before.
 */
#include <gtest/gtest.h>

#include "charts/charts.h"
#include "tests/charts/chartutil.h"

TEST(ChartPillars, SegmentsPileUpInTheirColours) {
    ChartCanvas c;
    c.g.SETLINECOLOR(6).SETFILLCOLOR(8);
    const auto line = c.g._NLINECOLOR, fill = c.g._NFILLCOLOR;
    // The test expects the outline drawn between stacked segments in this X label colour, 16.
    ARRAY o = validOptions(c.g, {{CHART_X_LABELCOLOR, 16}});
    // Two rows share the 200-pixel axis, so each slot is 100 and each bar 60 wide. The row at −50
    // covers pixels 200 to 260, and its segments pile from 280 to 300 (value 20) and from 300 to
    // 330 (value 30).
    ARRAY data = makeArrayOf({makeArrayOf({-50, values({20, 30})}), makeArrayOf({50, values({40})})});
    ARRAY colours = makeArrayOf({12, 9});
    PAINTCHARTPILLAR(c.g, kX, kY, o, data, colours);
    // Slot 100, bars 60 wide.
    EXPECT_EQ(c.at(230, 290), c.rgb(12));
    EXPECT_EQ(c.at(230, 315), c.rgb(9));
    EXPECT_EQ(c.at(230, 300), c.rgb(16));  // outline between the segments
    EXPECT_EQ(c.at(230, 335), kWhite);
    EXPECT_EQ(c.at(201, 290), c.rgb(12));
    EXPECT_EQ(c.at(199, 290), kWhite);
    EXPECT_EQ(c.at(330, 310), c.rgb(12));  // the shorter row: only its own value, colour 1
    EXPECT_EQ(c.at(330, 325), kWhite);
    // Painting leaves the surface's own line and fill colours as they were.
    EXPECT_EQ(c.g._NLINECOLOR, line);
    EXPECT_EQ(c.g._NFILLCOLOR, fill);

    ChartCanvas down;  // a reversed Y axis piles downwards
    // With the Y axis running from 100 at its begin to −100 at its end, value 20 lies 20 pixels
    // below the crossing point. The first segment therefore fills 280 down to 260 and the second
    // 260 down to 230.
    ARRAY r = validOptions(down.g, {{CHART_Y_BEGIN, 100}, {CHART_Y_END, -100}});
    PAINTCHARTPILLAR(down.g, kX, kY, r, makeArrayOf({makeArrayOf({0, values({20, 30})})}), colours);
    EXPECT_EQ(down.at(280, 270), down.rgb(12));
    EXPECT_EQ(down.at(280, 245), down.rgb(9));
    EXPECT_EQ(down.at(280, 290), kWhite);
}

TEST(ChartPillars, ColoursAreCompletedAndWidthsRead) {
    ChartCanvas c;
    c.g.SETFILLCOLOR(10);
    ARRAY o = validOptions(c.g);
    // The first row gives width 4, pixels 218 to 222 around x 220. −1 and "w" are not taken as
    // widths, so those rows get the default of 40.
    ARRAY data = makeArrayOf({makeArrayOf({-60, values({10, 10, 10, 10}), 4}), makeArrayOf({0, values({10}), -1}),
                              makeArrayOf({60, values({10}), "w"})});
    ARRAY colours = makeArrayOf({12, makeColourValue(COLOR(1, 2, 3))});
    // The second entry is a colour value and is kept as given. The painter appends entries to the
    // caller's array until it holds one per segment of the longest row.
    const USUAL second = (*colours)[1];
    PAINTCHARTPILLAR(c.g, kX, kY, o, data, colours);
    ASSERT_EQ(colours->size(), 4u);
    EXPECT_EQ((*colours)[0], USUAL(12));
    EXPECT_EQ((*colours)[1], second);
    ASSERT_TRUE(colourOfValue((*colours)[2]));
    // Appended entries take the surface's fill colour, 10.
    EXPECT_EQ(colourOfValue((*colours)[2])->RGBVALUE(), c.rgb(10));
    // Each value of 10 is ten pixels tall, so y 315 lies in zero-based segment 3 (310 to 320),
    // which had no colour of its own.
    EXPECT_EQ(c.at(220, 315), c.rgb(10));  // segment 3 in the fill colour
    // Widths: 4 for the first row, 0.6 x 200 / 3 = 40 for the others.
    EXPECT_EQ(c.at(217, 285), kWhite);
    EXPECT_NE(c.at(218, 285), kWhite);
    EXPECT_NE(c.at(261, 285), kWhite);
    EXPECT_EQ(c.at(258, 285), kWhite);
    EXPECT_NE(c.at(321, 285), kWhite);

    ChartCanvas plain;  // no colour array: the fill colour for every segment
    plain.g.SETFILLCOLOR(14);
    PAINTCHARTPILLAR(plain.g, kX, kY, o, makeArrayOf({makeArrayOf({0, values({10, 10})})}));
    EXPECT_EQ(plain.at(280, 285), plain.rgb(14));
    EXPECT_EQ(plain.at(280, 295), plain.rgb(14));

    // With empty data neither painter changes a single pixel.
    ChartCanvas empty;
    const QImage blank = empty.image();
    PAINTCHARTPILLAR(empty.g, kX, kY, o, makeArray(), colours);
    PAINTCHARTMULTIBAR(empty.g, kX, kY, o, makeArray(), colours, 0);
    EXPECT_EQ(empty.image(), blank);
}

TEST(ChartMultiBars, GroupsSideBySide) {
    struct Case {
        USUAL overlap;
        double width;
        double spacing;  // distance of neighbouring centres
    };
    // With a single row, the slot is the whole 200-pixel axis.
    const double slot = 200;
    // Nil, 2 and "x" give the same result as overlap 1: all three bars centred on 280. Overlap 0
    // sets them side by side, each 200/4.333 ≈ 46.2 wide with centres 46.2 apart, so the outline
    // spans about 210.8 to 349.2. Overlap −1 narrows each bar to about 31.6 and leaves one bar
    // width between neighbours.
    const std::vector<Case> cases{
        {USUAL(), slot / 2.33333333, 0},         {2, slot / 2.33333333, 0},
        {"x", slot / 2.33333333, 0},            {-1, slot / 6.33333333, 2 * slot / 6.33333333},
        {0, slot / 4.33333333, slot / 4.33333333}, {1, slot / 2.33333333, 0},
    };
    for (const Case& k : cases) {
        ChartCanvas c;
        ARRAY o = validOptions(c.g, {{CHART_X_LABELCOLOR, 12}});
        ARRAY data = makeArrayOf({makeArrayOf({0, values({30, 30, 30})})});
        PAINTCHARTMULTIBAR(c.g, kX, kY, o, data, makeArrayOf({9, 10, 14}), k.overlap);
        // The outline, drawn in the X label colour, gives the outer edges of the whole group.
        const auto outline = c.extentOf(c.rgb(12));
        ASSERT_TRUE(outline);
        const double left = 280 - k.spacing - k.width / 2, right = 280 + k.spacing + k.width / 2;
        EXPECT_NEAR((*outline)[0], left, 1.01) << k.overlap.asNumber();
        EXPECT_NEAR((*outline)[2], right, 1.01) << k.overlap.asNumber();
        EXPECT_EQ(c.at(static_cast<int>(280 + k.spacing), 295), c.rgb(14));  // the last series on top
        if (k.spacing > 0) {
            EXPECT_EQ(c.at(static_cast<int>(280 - k.spacing), 295), c.rgb(9));
            EXPECT_EQ(c.at(280, 295), c.rgb(10));
        }
    }
}

TEST(ChartMultiBars, ReversedYAndRestoredColours) {
    ChartCanvas c;
    c.g.SETLINECOLOR(6).SETFILLCOLOR(8);
    const auto line = c.g._NLINECOLOR, fill = c.g._NFILLCOLOR;
    ARRAY o = validOptions(c.g, {{CHART_Y_BEGIN, 100}, {CHART_Y_END, -100}});
    // At overlap 0 the two bars sit left and right of the crossing point, probed at x 260 and x
    // 300. With the reversed Y axis, 30 fills 280 down to 250 and 10 fills 280 down to 270.
    PAINTCHARTMULTIBAR(c.g, kX, kY, o, makeArrayOf({makeArrayOf({0, values({30, 10})})}), makeArrayOf({9, 10}), 0);
    EXPECT_EQ(c.at(260, 265), c.rgb(9));
    EXPECT_EQ(c.at(300, 275), c.rgb(10));
    EXPECT_EQ(c.at(300, 265), kWhite);
    EXPECT_EQ(c.at(260, 285), kWhite);
    EXPECT_EQ(c.g._NLINECOLOR, line);
    EXPECT_EQ(c.g._NFILLCOLOR, fill);
}
