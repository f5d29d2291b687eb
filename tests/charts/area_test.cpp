/*
 * Checks chart painters on a test canvas: scatter points, stacked integral bands with their
 * colours, and the sampling of a function into rows. Results are read back from pixel colours and
 * extents at known spots, mapped through the shared kX and kY axes. The tests also check which
 * input arrays the painters leave alone and which they extend, and that pen settings are put back
 * afterwards. Random colours are fed from a fixed sequence through a scoped replacement of the
 * chart random source.
 */
#include <gtest/gtest.h>

#include "charts/charts.h"
#include "tests/charts/chartutil.h"

namespace {

// Installs a chosen random source for the lifetime of the object and clears it on destruction, so
// later tests do not get the fixed numbers.
struct RandomInPlace {
    explicit RandomInPlace(std::function<double()> f) { setChartRandomSource(std::move(f)); }
    ~RandomInPlace() { setChartRandomSource(nullptr); }
};

}  // namespace

TEST(ChartScatter, PixelsOrMarkersAtThePoints) {
    ChartCanvas c;
    // Marker surface 1 draws a single pixel per point.
    c.g.SETLINECOLOR(12).SETMARKERSURFACE(1);
    ARRAY o = validOptions(c.g);
    // The second point carries a third value that sets its own colour; the third has a non-numeric
    // x.
    ARRAY data = makeArrayOf({makeArrayOf({10, 20}), makeArrayOf({-30, 40, 9}), makeArrayOf({"x", 1})});
    PAINTCHARTSCATTER(c.g, kX, kY, o, data);
    EXPECT_EQ(c.extentOf(c.rgb(12)), (PixelExtent{290, 300, 290, 300}));  // one pixel
    EXPECT_EQ(c.extentOf(c.rgb(9)), (PixelExtent{250, 320, 250, 320}));   // its own colour
    EXPECT_EQ((*(*data)[0].asArray())[0], USUAL(10));                     // the rows stay
    EXPECT_EQ((*data)[1].asArray()->size(), 3u);

    ChartCanvas m;
    m.g.SETLINECOLOR(12).SETMARKERSURFACE(2).SETMARKERSIZE(10);
    // Recorded so the check below can show the marker drawing puts the line colour back.
    const auto line = m.g._NLINECOLOR;
    PAINTCHARTSCATTER(m.g, kX, kY, o, makeArrayOf({makeArrayOf({10, 20})}));
    const auto e = m.extentOf(m.rgb(12));
    ASSERT_TRUE(e);
    EXPECT_LT((*e)[0], 289);  // a plus sign around (290, 300)
    EXPECT_GT((*e)[2], 291);
    EXPECT_EQ(m.at(290, 300), m.rgb(12));
    EXPECT_EQ(m.g._NLINECOLOR, line);
}

TEST(ChartIntegral, BandsUnderTheRunningSums) {
    ChartCanvas c;
    c.g.SETLINECOLOR(6).SETFILLCOLOR(8).SETLINEWIDTH(3).SETLINEPATTERN(2);
    ARRAY o = validOptions(c.g);
    // x values out of order; the padded rows hold three values afterwards.
    ARRAY data = makeArrayOf({makeArrayOf({50, values({10, 20, 30})}), makeArrayOf({-50, values({10, 20})}),
                              makeArrayOf({0, values({10})})});
    ARRAY colours = makeArrayOf({12, 9, 10});
    PAINTCHARTINTEGRAL(c.g, kX, kY, o, data, colours);
    for (const USUAL& row : *data)
        EXPECT_EQ((*row.asArray())[1].asArray()->size(), 3u);
    EXPECT_EQ((*(*(*data)[2].asArray())[1].asArray())[2], USUAL(0));
    // At x = 50 (world 330): series 1 up to 10, series 2 up to 30, series 3 up to 60.
    EXPECT_EQ(c.at(328, 285), c.rgb(10));  // colour 3: the first series, bottom band
    EXPECT_EQ(c.at(328, 300), c.rgb(9));
    EXPECT_EQ(c.at(328, 330), c.rgb(12));  // colour 1: the last series, top band
    EXPECT_EQ(c.at(328, 345), kWhite);
    // At x = -50 (world 230) the sum is 30: no top band above it.
    EXPECT_EQ(c.at(232, 285), c.rgb(10));
    EXPECT_EQ(c.at(232, 300), c.rgb(9));
    EXPECT_EQ(c.at(232, 320), kWhite);
    EXPECT_EQ(c.at(225, 285), kWhite);  // nothing left of the first x
    // The pen settings from before the call remain after painting.
    EXPECT_EQ(c.g._NLINECOLOR, c.rgb(6));
    EXPECT_EQ(c.g._NFILLCOLOR, c.rgb(8));
    EXPECT_EQ(c.g._NLINEWIDTH, 3);
    EXPECT_EQ(c.g._NLINEPATTERN, 2);
}

TEST(ChartIntegral, MissingColoursAreRandomNumbers) {
    ChartCanvas c;
    ARRAY o = validOptions(c.g);
    ARRAY data = makeArrayOf({makeArrayOf({0, values({10, 20, 30})}), makeArrayOf({50, values({5})})});
    ARRAY one = makeArrayOf({12});
    {
        // The first draw yields 0 and the second 0.999, which gives the two missing colours.
        std::vector<double> numbers{0.0, 0.999};
        size_t next = 0;
        RandomInPlace fixed([&] { return numbers[next++ % numbers.size()]; });
        PAINTCHARTINTEGRAL(c.g, kX, kY, o, data, one);
    }
    // The colour array is extended to one entry per series, keeping the given first colour.
    ASSERT_EQ(one->size(), 3u);
    EXPECT_EQ((*one)[0], USUAL(12));
    EXPECT_EQ((*one)[1], USUAL(1));    // max(1, 0)
    EXPECT_EQ((*one)[2], USUAL(410));  // 0.999 x 411 -> 410

    ARRAY none;
    ARRAY fresh = makeArray();
    // An empty array receives a random colour for each of the three series, each between 1 and
    // 410.
    PAINTCHARTINTEGRAL(c.g, kX, kY, o, data, fresh);
    ASSERT_EQ(fresh->size(), 3u);
    for (const USUAL& v : *fresh) {
        ASSERT_TRUE(v.isNumber());
        EXPECT_GE(v.asNumber(), 1);
        EXPECT_LE(v.asNumber(), 410);
    }
    PAINTCHARTINTEGRAL(c.g, kX, kY, o, data, none);  // no array: used, nothing stored
    EXPECT_FALSE(none);
}

TEST(ChartIntegral, EdgeLineAndMarkers) {
    struct Case {
        USUAL line, marker;
        int background;
        bool edge;
        bool marked;
        int markerFill;
    };
    // The edge appears only for the number 1, not for true or the string "1"; a marker is filled
    // with colour 15 on background 0 and with the back colour 14 on background 1.
    const std::vector<Case> cases{{1, USUAL(), 0, true, false, 0}, {true, USUAL(), 0, false, false, 0},
                                  {"1", USUAL(), 0, false, false, 0}, {USUAL(), 1, 0, false, true, 15},
                                  {USUAL(), 1, 1, false, true, 14}};
    for (const Case& k : cases) {
        ChartCanvas c;
        c.g.SETLINECOLOR(16).SETMARKERSURFACE(8).SETMARKERSIZE(20);
        ARRAY o = validOptions(c.g, {{CHART_BACKGROUND, k.background}, {CHART_BACKCOLOR, 14}});
        ARRAY data = makeArrayOf({makeArrayOf({-50, values({50})}), makeArrayOf({50, values({50})})});
        PAINTCHARTINTEGRAL(c.g, kX, kY, o, data, makeArrayOf({12}), k.line, k.marker);
        EXPECT_EQ(c.at(280, 330) == c.rgb(16), k.edge);  // the top edge in the caller's line colour
        EXPECT_EQ(c.at(233, 333), k.marked ? c.rgb(k.markerFill) : kWhite);  // above the band
        EXPECT_EQ(c.at(280, 300), c.rgb(12));
    }
}

TEST(ChartMathGraph, SamplesTheFunction) {
    ChartCanvas c;
    // Eleven samples run from 0 to 10 in steps of 1, each row holding x and f(x).
    ARRAY rows = SETMATHGRAPHARRAY(c.g, [](double x) { return x * x; }, 10, 0, 11);
    ASSERT_EQ(rows->size(), 11u);
    for (int k = 0; k <= 10; ++k) {
        EXPECT_EQ((*(*rows)[static_cast<size_t>(k)].asArray())[0], USUAL(k));
        EXPECT_EQ((*(*rows)[static_cast<size_t>(k)].asArray())[1], USUAL(k * k));
    }
    // Equal bounds still give the requested count, all at the same x.
    ARRAY same = SETMATHGRAPHARRAY(c.g, [](double x) { return 1.0; }, 3, 3, 4);
    ASSERT_EQ(same->size(), 4u);
    for (const USUAL& r : *same)
        EXPECT_EQ((*r.asArray())[0], USUAL(3));
    // A count of 1 and a count of 65535 both give empty lists, while 65534 is accepted.
    EXPECT_TRUE(SETMATHGRAPHARRAY(c.g, [](double x) { return x; }, 0, 1, 1)->empty());
    EXPECT_TRUE(SETMATHGRAPHARRAY(c.g, [](double x) { return x; }, 0, 1, 65535)->empty());
    EXPECT_EQ(SETMATHGRAPHARRAY(c.g, [](double x) { return x; }, 0, 1, 65534)->size(), 65534u);
}
