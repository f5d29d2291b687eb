/*
 * Checks the chart series painters PAINTCHARTBAR, PAINTCHARTLINE and PAINTCHARTSPLINE by painting
 * into a fresh ChartCanvas and reading pixels back, with options built by validOptions and data
 * rows built by rowArray. The expected pixels trace a mapping in which data x 0 and y 0 both land
 * at 280 and one data unit is one pixel, so a row {-50, 50} lies at x 230 and reaches y 330.
 * Several tests snapshot the text, line and fill colours before a painter runs to show that it
 * puts them back.
 */
#include <gtest/gtest.h>

#include "charts/charts.h"
#include "tests/charts/chartutil.h"

namespace {

// Paints the whole canvas grey, so that white marks show.
void greyGround(ChartCanvas& c) {
    // Colour 7 covers 0..559 on both axes, and the line colour is then left at 16 rather than at
    // the ground colour.
    c.g.SETFILLCOLOR(7).SETLINECOLOR(7).PAINTRECTANGLE(0, 0, 559, 559, 1);
    c.g.SETLINECOLOR(16);
}

// A snapshot of the three current colours of a GRAPHICS, compared before and after a painter runs.
struct Colours {
    uint32_t text, line, fill;
    explicit Colours(const GRAPHICS& g) : text(g._NTEXTCOLOR), line(g._NLINECOLOR), fill(g._NFILLCOLOR) {}
    bool operator==(const Colours& o) const { return text == o.text && line == o.line && fill == o.fill; }
};

}  // namespace

TEST(ChartBars, BarReachesFromTheCrossingHeightToTheValue) {
    ChartCanvas c;
    // Non-default line and fill colours, so a painter that left its own colours behind would
    // change the snapshot.
    c.g.SETLINECOLOR(6).SETFILLCOLOR(8);
    const Colours before(c.g);
    ARRAY o = validOptions(c.g, {{CHART_X_LABELCOLOR, 9}});
    PAINTCHARTBAR(c.g, kX, kY, o, rowArray({makeArrayOf({0, 50})}), 12);
    // With x 0 at 280, the 120-wide bar spans 220..340, and its height runs from the crossing at
    // 280 up to 280 + 50 = 330.
    EXPECT_EQ(c.extentOf(c.rgb(9)), (PixelExtent{220, 280, 340, 330}));  // 0.6 x 200 wide, outlined
    EXPECT_EQ(c.at(280, 305), c.rgb(12));  // filled with the bar colour
    EXPECT_EQ(Colours(c.g), before);

    ChartCanvas down;  // a negative value reaches downwards
    PAINTCHARTBAR(down.g, kX, kY, o, rowArray({makeArrayOf({0, -50})}), 12);
    // For -50 the vertical span becomes 280 - 50 = 230 up to the crossing at 280, while the
    // horizontal span stays the same.
    EXPECT_EQ(down.extentOf(down.rgb(9)), (PixelExtent{220, 230, 340, 280}));

    ChartCanvas plain;  // no bar colour: the current fill colour
    plain.g.SETFILLCOLOR(10);
    // A colour name in place of a colour number leaves the bar filled with the fill colour 10 set
    // just above.
    PAINTCHARTBAR(plain.g, kX, kY, o, rowArray({makeArrayOf({0, 50})}), "red");
    EXPECT_EQ(plain.at(280, 305), plain.rgb(10));
}

TEST(ChartBars, WidthsFromTheThirdEntry) {
    ChartCanvas c;
    ARRAY o = validOptions(c.g, {{CHART_X_LABELCOLOR, 9}});
    // Of the third entries, only 4 is taken as a width: -1 and the string "w" fall back to the
    // default share.
    ARRAY data = rowArray({makeArrayOf({-50, 50, 4}), makeArrayOf({0, 50, -1}), makeArrayOf({50, 50, "w"})});
    PAINTCHARTBAR(c.g, kX, kY, o, data, 12);
    const uint32_t outline = c.rgb(9);
    // 4 units wide at 230; the others 200 / 3 x 0.6 = 40 units wide.
    EXPECT_EQ(c.at(227, 300), kWhite);
    // The 4-wide bar centred at 230 has its outline at 228 and 232, with 227 and 233 just outside
    // it; the 40-wide bars centred at 280 and 330 span 260..300 and 310..350.
    EXPECT_EQ(c.at(228, 300), outline);
    EXPECT_EQ(c.at(232, 300), outline);
    EXPECT_EQ(c.at(233, 300), kWhite);
    EXPECT_EQ(c.at(259, 300), kWhite);
    EXPECT_EQ(c.at(260, 300), outline);
    EXPECT_EQ(c.at(300, 300), outline);
    EXPECT_EQ(c.at(309, 300), kWhite);
    EXPECT_EQ(c.at(310, 300), outline);
    EXPECT_EQ(c.at(350, 300), outline);
}

TEST(ChartBars, ReversedAxisMirrorsThePositions) {
    ChartCanvas c;
    // Begin 100 and end -100 reverse the X axis, so x -100 maps to 380 and x 100 maps to 180.
    ARRAY o = validOptions(c.g, {{CHART_X_BEGIN, 100}, {CHART_X_END, -100}});
    PAINTCHARTBAR(c.g, kX, kY, o, rowArray({makeArrayOf({-100, 50, 4}), makeArrayOf({100, 20, 4})}), 12);
    // The bar at 380 has the value 50, so y 310 lies inside its span of 280..330.
    EXPECT_EQ(c.at(380, 310), c.rgb(12));  // the begin value at nX + 100
    EXPECT_EQ(c.at(180, 290), c.rgb(12));  // the end value at nX - 100
    // The bar at 180 has the value 20 and reaches only y 300, so y 310 above it stays white.
    EXPECT_EQ(c.at(180, 310), kWhite);
}

TEST(ChartBars, NothingToPlace) {
    ChartCanvas c;
    // A snapshot of the untouched canvas, which every call below must leave unchanged.
    const QImage blank = c.image();
    ARRAY o = validOptions(c.g);
    PAINTCHARTBAR(c.g, kX, kY, o, makeArray(), 12);
    PAINTCHARTBAR(c.g, kX, kY, o, ARRAY(), 12);
    // A three-element options array draws nothing, just like the empty and null data arrays above.
    PAINTCHARTBAR(c.g, kX, kY, makeArray(3), rowArray({makeArrayOf({0, 50})}), 12);
    // A value range of zero height, from 5 to 5, also draws nothing.
    ARRAY flat = validOptions(c.g, {{CHART_Y_VALUEBEGIN, 5}, {CHART_Y_VALUEEND, 5}});
    PAINTCHARTBAR(c.g, kX, kY, flat, rowArray({makeArrayOf({0, 50})}), 12);
    // Empty rows for the line and spline painters leave the canvas blank as well.
    PAINTCHARTLINE(c.g, kX, kY, o, makeArray(), 1);
    PAINTCHARTSPLINE(c.g, kX, kY, o, makeArray(), 0, 1);
    EXPECT_EQ(c.image(), blank);
}

TEST(ChartLines, PolylineThroughTheRowsWithMarkers) {
    ChartCanvas c;
    c.g.SETLINECOLOR(6).SETFILLCOLOR(8);
    const Colours before(c.g);
    ARRAY o = validOptions(c.g);
    // The rows map to (230, 230), (280, 330) and (330, 280).
    ARRAY data = rowArray({makeArrayOf({-50, -50}), makeArrayOf({0, 50}), makeArrayOf({50, 0})});
    PAINTCHARTLINE(c.g, kX, kY, o, data, USUAL(), 12);
    const uint32_t red = c.rgb(12);
    // (255, 280) is halfway along the first segment, (280, 330) is the middle point and (305, 305)
    // is halfway along the second segment; (305, 300) lies off the line.
    EXPECT_EQ(c.at(255, 280), red);
    EXPECT_EQ(c.at(280, 330), red);
    EXPECT_EQ(c.at(305, 305), red);
    EXPECT_EQ(c.at(305, 300), kWhite);
    // Together the red pixels span the three points, 230..330 on both axes, within one pixel.
    const auto drawn = c.extentOf(red);
    ASSERT_TRUE(drawn);
    EXPECT_NEAR((*drawn)[0], 230, 1);
    EXPECT_NEAR((*drawn)[1], 230, 1);
    EXPECT_NEAR((*drawn)[2], 330, 1);
    EXPECT_NEAR((*drawn)[3], 330, 1);
    EXPECT_EQ(Colours(c.g), before);

    ChartCanvas one;  // one row: a stroke of length zero, one marker
    // With marker size 3, the marker around (280, 280) must cover 279..281 and stay under 20
    // pixels wide.
    one.g.SETMARKERSURFACE(8).SETMARKERSIZE(3);
    PAINTCHARTLINE(one.g, kX, kY, o, rowArray({makeArrayOf({0, 0})}), 1, 12);
    const auto marker = one.extentOf(red);
    ASSERT_TRUE(marker);
    EXPECT_LE((*marker)[0], 279);
    EXPECT_GE((*marker)[2], 281);
    EXPECT_LE((*marker)[2] - (*marker)[0], 20);
}

TEST(ChartLines, MarkerFillFollowsTheBackgroundSwitch) {
    struct Case {
        USUAL markers;
        int background;
        bool marked;
        uint32_t centre;
    };
    ChartCanvas probe;
    const std::vector<Case> cases{
        {1, 0, true, probe.rgb(15)}, {1, 1, true, probe.rgb(14)}, {true, 1, false, 0}, {2, 1, false, 0}};
    for (const Case& k : cases) {
        ChartCanvas c;
        // The grey ground makes unmarked spots read back as colour 7.
        greyGround(c);
        c.g.SETMARKERSURFACE(8).SETMARKERSIZE(20).SETFILLCOLOR(8);
        ARRAY o = validOptions(c.g, {{CHART_BACKGROUND, k.background}, {CHART_BACKCOLOR, 14}});
        ARRAY data = rowArray({makeArrayOf({-50, 0}), makeArrayOf({50, 0})});
        PAINTCHARTLINE(c.g, kX, kY, o, data, k.markers, 12);
        if (k.marked) {
            EXPECT_EQ(c.at(233, 285), k.centre);  // inside the first marker, off the line
            EXPECT_EQ(c.at(327, 285), k.centre);
        } else {
            // With no marker, the spot keeps the ground colour 7.
            EXPECT_EQ(c.at(233, 285), c.rgb(7));
        }
        // The fill colour 8 set before the call is back afterwards in every case.
        EXPECT_EQ(c.g._NFILLCOLOR, c.rgb(8));
    }
}

TEST(ChartSplines, DrawnFromLeftToRight) {
    ARRAY data = rowArray({makeArrayOf({50, 0}), makeArrayOf({0, 50}), makeArrayOf({-50, 0})});
    // Normal X axis: the first row lies right of the last, so the rows are
    // drawn last first.
    ChartCanvas chart, direct;
    ARRAY o = validOptions(chart.g);
    chart.g.SETLINECOLOR(6).SETFILLCOLOR(8);
    const Colours before(chart.g);
    // Tension 0.5 with no markers.
    PAINTCHARTSPLINE(chart.g, kX, kY, o, data, 0.5, USUAL(), 12);
    EXPECT_EQ(Colours(chart.g), before);
    direct.g.SETLINECOLOR(12);
    // The expected picture: the same rows mapped to pixels and ordered by increasing x, painted
    // directly in colour 12 with the same tension.
    direct.g.PAINTSPLINE(rowArray({makeArrayOf({230, 280}), makeArrayOf({280, 330}), makeArrayOf({330, 280})}), 0.5);
    EXPECT_EQ(chart.image(), direct.image());
    // The two images would also be equal if neither call drew anything; this check rules that out.
    EXPECT_TRUE(chart.extentOf(chart.rgb(12)));

    // Reversed X axis: the same rows run from left to right as they are.
    ChartCanvas mirrored, mirroredDirect;
    ARRAY r = validOptions(mirrored.g, {{CHART_X_BEGIN, 100}, {CHART_X_END, -100}});
    // With no tension given, the spline matches a direct PAINTSPLINE with tension 0.
    PAINTCHARTSPLINE(mirrored.g, kX, kY, r, data, USUAL(), USUAL(), 12);
    mirroredDirect.g.SETLINECOLOR(12);
    mirroredDirect.g.PAINTSPLINE(
        rowArray({makeArrayOf({230, 280}), makeArrayOf({280, 330}), makeArrayOf({330, 280})}), 0);
    EXPECT_EQ(mirrored.image(), mirroredDirect.image());
    // Drawing the rows in reverse order leaves the array as it was passed: still three rows in
    // their order.
    EXPECT_EQ(data->size(), 3u);
    EXPECT_EQ((*(*data)[0].asArray())[0], USUAL(50));  // the caller's rows stay
}

TEST(ChartSplines, MarkersAtThePoints) {
    ChartCanvas c;
    greyGround(c);
    c.g.SETMARKERSURFACE(8).SETMARKERSIZE(20);
    ARRAY o = validOptions(c.g);
    ARRAY data = rowArray({makeArrayOf({50, 0}), makeArrayOf({-50, 0})});
    // Markers 1 with no tension; the probes sit 3 right and 5 above or below the points (230, 280)
    // and (330, 280), inside the 20-pixel markers.
    PAINTCHARTSPLINE(c.g, kX, kY, o, data, USUAL(), 1, 12);
    EXPECT_EQ(c.at(233, 285), c.rgb(15));
    EXPECT_EQ(c.at(327, 285), c.rgb(15));
}
