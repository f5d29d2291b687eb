/*
 * Tests for the chart legend. validateLegendOptions repairs a seven-entry option array in place
 * and returns the LegendSettings it used. PAINTCHARTLEGEND draws one row per entry, each a {text,
 * colour number, optional pattern} array, with the last entry in the row nearest the anchor. The
 * tests probe the pixel colours of a ChartCanvas. The layout tests first create MeasurerInPlace so
 * that text sizes, and therefore the unit g, are fixed.
 */
#include <gtest/gtest.h>

#include "charts/charts.h"
#include "tests/charts/chartutil.h"

namespace {

// Option positions are 1-based, so position 1 reads element 0. The returned reference lets a test
// overwrite one entry before validating.
USUAL& at(ARRAY& a, int position) { return (*a)[static_cast<size_t>(position - 1)]; }

// With the fixed measurer every text is 16 high: row height 12, unit 6.
constexpr int kUnit = 6;

// Each entry is {text, colour number}. The three colours are distinct, so each row can be found by
// the colour of its sample line.
ARRAY threeEntries() {
    return makeArrayOf({makeArrayOf({"ab", 12}), makeArrayOf({"abcd", 9}), makeArrayOf({"c", 10})});
}

}  // namespace

TEST(ChartLegend, OptionsAreRepairedInPlace) {
    ChartCanvas c;
    // An empty ARRAY is created and filled with seven defaults. Frame colour follows the line
    // colour 9 and back colour follows the fill colour 7 set here.
    c.g.SETLINECOLOR(9).SETFILLCOLOR(7);
    ARRAY o;
    const LegendSettings s = validateLegendOptions(c.g, o);
    ASSERT_TRUE(o);
    ASSERT_EQ(o->size(), 7u);
    EXPECT_EQ(at(o, LEGEND_LINEWIDTH), USUAL(5));
    ASSERT_TRUE(sizeOfValue(at(o, LEGEND_FONT)));
    EXPECT_EQ(*sizeOfValue(at(o, LEGEND_FONT)), (DIMENSION{6, 9}));
    EXPECT_EQ(at(o, LEGEND_FRAMEWIDTH), USUAL(1));
    ASSERT_TRUE(colourOfValue(at(o, LEGEND_FRAMECOLOR)));
    EXPECT_EQ(colourOfValue(at(o, LEGEND_FRAMECOLOR))->RGBVALUE(), c.rgb(9));
    EXPECT_EQ(at(o, LEGEND_FRAME), USUAL(0));
    ASSERT_TRUE(colourOfValue(at(o, LEGEND_BACKCOLOR)));
    EXPECT_EQ(colourOfValue(at(o, LEGEND_BACKCOLOR))->RGBVALUE(), c.rgb(7));
    EXPECT_EQ(at(o, LEGEND_BACKGROUND), USUAL(0));
    EXPECT_EQ(s.lineWidth, 5);

    struct Case {
        int position;
        USUAL given;
        USUAL stored;
    };
    // Each case puts one value into a fresh nil-filled array. The line widths 0, 11 and "x" fall
    // back to 5, while 7.6 is stored as given. Frame width 51 and the flags 2 and -1 fall back to
    // their defaults. A font number and a colour number are kept.
    const std::vector<Case> cases{{LEGEND_LINEWIDTH, 0, 5},    {LEGEND_LINEWIDTH, 11, 5}, {LEGEND_LINEWIDTH, "x", 5},
                                  {LEGEND_LINEWIDTH, 7.6, 7.6}, {LEGEND_FONT, 12, 12},     {LEGEND_FRAMEWIDTH, 51, 1},
                                  {LEGEND_FRAME, 2, 0},         {LEGEND_BACKGROUND, -1, 0}, {LEGEND_FRAMECOLOR, 3, 3}};
    for (const Case& k : cases) {
        ARRAY a = makeArray(7);
        at(a, k.position) = k.given;
        validateLegendOptions(c.g, a);
        EXPECT_EQ(at(a, k.position), k.stored) << k.position;
    }
    ARRAY a = makeArrayOf({7.6, makeSizeValue(DIMENSION{60, 9})});  // short: grows to 7
    const LegendSettings v = validateLegendOptions(c.g, a);
    EXPECT_EQ(a->size(), 7u);
    // The stored 7.6 is used truncated, as line width 7. The size {60, 9} is rejected and the
    // default {6, 9} is written back.
    EXPECT_EQ(v.lineWidth, 7);
    EXPECT_EQ(*sizeOfValue(at(a, LEGEND_FONT)), (DIMENSION{6, 9}));
    // A plain number as the font gives a square size: 12 becomes {12, 12}.
    ARRAY twelve = makeArrayOf({USUAL(), 12});
    EXPECT_EQ(validateLegendOptions(c.g, twelve).font, (DIMENSION{12, 12}));
}

TEST(ChartLegend, RowsFromTheLastEntryUpwards) {
    MeasurerInPlace fixed;
    ChartCanvas c;
    ARRAY o;
    PAINTCHARTLEGEND(c.g, 100, 100, o, threeEntries());
    // Rows at y0 + g (last entry), y0 + 4g, y0 + 7g (first entry); lines 8g long.
    EXPECT_EQ(c.at(100 + 4 * kUnit, 100 + kUnit), c.rgb(10));
    EXPECT_EQ(c.at(100 + 4 * kUnit, 100 + 4 * kUnit), c.rgb(9));
    EXPECT_EQ(c.at(100 + 4 * kUnit, 100 + 7 * kUnit), c.rgb(12));
    EXPECT_EQ(c.at(100 + 8 * kUnit + 2, 100 + 7 * kUnit), kWhite);  // the gap before the text
    // Sample lines half a row high: 6 pixels.
    const auto first = c.extentOf(c.rgb(12));
    ASSERT_TRUE(first);
    // Elements 1 and 3 of the extent are its vertical bounds, so their difference plus one is the
    // line's pixel height. The tolerance of one allows for rounding.
    EXPECT_NEAR((*first)[3] - (*first)[1] + 1, 6, 1);
    // The texts begin at 9g, in black.
    const auto black = c.extentOf(0);
    ASSERT_TRUE(black);
    // Elements 0 and 2 are the horizontal bounds. The 32 is the room the widths in these tests
    // allow for the widest text.
    EXPECT_GE((*black)[0], 100 + 9 * kUnit);
    EXPECT_LE((*black)[2], 100 + 9 * kUnit + 32);
}

TEST(ChartLegend, FrameBackgroundAndAnchor) {
    MeasurerInPlace fixed;
    ChartCanvas c;
    // Positions 3 to 7 set frame width 1, frame colour 12, frame on, back colour 14 and background
    // on. The frame adds one unit on each side, so 9g + 32 becomes 11g + 32 and 8g becomes 10g.
    ARRAY o = makeArrayOf({USUAL(), USUAL(), 1, 12, 1, 14, 1});
    PAINTCHARTLEGEND(c.g, 100, 100, o, threeEntries());
    // W = 11g + 32, H = 10g.
    const int W = 11 * kUnit + 32, H = 10 * kUnit;
    EXPECT_EQ(c.extentOf(c.rgb(12)).value()[0], 100);
    // The frame outline reaches x0, x0 + W and y0 + H, the edges of the computed box.
    EXPECT_EQ(c.at(100, 100 + H / 2), c.rgb(12));
    EXPECT_EQ(c.at(100 + W, 100 + H / 2), c.rgb(12));
    EXPECT_EQ(c.at(100 + W / 2, 100 + H), c.rgb(12));
    EXPECT_EQ(c.at(103, 103), c.rgb(14));  // background inside the frame margin
    EXPECT_EQ(c.at(100 + 5 * kUnit, 100 + 2 * kUnit), c.rgb(10));  // last entry's row at y0 + g + g

    ChartCanvas plain;  // a background without a frame shows no outline
    ARRAY b = makeArrayOf({USUAL(), USUAL(), 1, 12, 0, 14, 1});
    PAINTCHARTLEGEND(plain.g, 100, 100, b, threeEntries());
    // Without a frame, colour 12 belongs only to the first entry's line near y0 + 7g. A colour-12
    // pixel further towards the anchor would be an outline.
    EXPECT_FALSE(plain.extentOf(plain.rgb(12)).has_value() &&
                 plain.extentOf(plain.rgb(12)).value()[1] < 100 + 7 * kUnit - 3);
    EXPECT_EQ(plain.at(100, 100), plain.rgb(14));

    ChartCanvas centred;
    ARRAY d;
    // The trailing 10 centres the legend on the point: 280 − 86 / 2 = 237 and 280 − 48 / 2 = 256.
    PAINTCHARTLEGEND(centred.g, 280, 280, d, threeEntries(), 10);
    // No frame: W = 9g + 32 = 86, H = 8g = 48; lower-left at (237, 256).
    EXPECT_EQ(centred.at(237 + 4 * kUnit, 256 + kUnit), centred.rgb(10));
    EXPECT_EQ(centred.at(237 + 4 * kUnit, 256 + 7 * kUnit), centred.rgb(12));
}

TEST(ChartLegend, PatternsCarryUpwardsAndAttributesComeBack) {
    MeasurerInPlace fixed;
    ChartCanvas c;
    // These attributes are compared after painting, to show the legend leaves colours, width,
    // pattern and font as they were.
    c.g.SETSTRINGCOLOR(4).SETLINECOLOR(6).SETFILLCOLOR(8).SETLINEWIDTH(2).SETLINEPATTERN(0);
    c.g.SETSTRINGFONT("Arial", 0.0, 14.0, 0, 2);
    const platform::Font* font = c.g._PFONT.get();
    const auto text = c.g._NTEXTCOLOR, line = c.g._NLINECOLOR, fill = c.g._NFILLCOLOR;
    const double width = c.g.GETSTRINGWIDTH("abc");
    ARRAY o = makeArrayOf({1, USUAL(), 1, 12, 1, 14, 1});  // thin sample lines show the pattern
    // The third element of an entry is a line pattern, and only entry 2 has one. Entries are drawn
    // from the last upwards.
    ARRAY entries = makeArrayOf({makeArrayOf({"a", 12}), makeArrayOf({"b", 9, 2})});
    PAINTCHARTLEGEND(c.g, 100, 100, o, entries);
    EXPECT_EQ(c.g._NTEXTCOLOR, text);
    EXPECT_EQ(c.g._NLINECOLOR, line);
    EXPECT_EQ(c.g._NFILLCOLOR, fill);
    EXPECT_EQ(c.g._NLINEWIDTH, 2);
    EXPECT_EQ(c.g._NLINEPATTERN, 0);
    EXPECT_EQ(c.g._PFONT.get(), font);
    EXPECT_EQ(c.g.GETSTRINGWIDTH("abc"), width);

    // Entry 1 (drawn after entry 2) keeps pattern 2: both rows have gaps.
    auto gaps = [&](ChartCanvas& canvas, int y, uint32_t colour) {
        int on = 0, off = 0;
        for (int x = 100 + kUnit; x < 100 + 9 * kUnit; ++x)
            (canvas.at(x, y) == colour ? on : off)++;
        return std::make_pair(on, off);
    };
    // With the frame the rows move up one unit: the last entry is at y0 + 2g and the first at y0 +
    // 5g.
    const auto row2 = gaps(c, 100 + 2 * kUnit, c.rgb(9));
    const auto row1 = gaps(c, 100 + 5 * kUnit, c.rgb(12));
    EXPECT_GT(row2.first, 0);
    EXPECT_GT(row2.second, 0);
    EXPECT_GT(row1.first, 0);
    EXPECT_GT(row1.second, 0);

    ChartCanvas swapped;  // the other way round entry 2 gets the caller's solid pattern
    ARRAY p = makeArrayOf({1, USUAL(), 1, 12, 1, 14, 1});
    ARRAY other = makeArrayOf({makeArrayOf({"a", 12, 2}), makeArrayOf({"b", 9})});
    PAINTCHARTLEGEND(swapped.g, 100, 100, p, other);
    EXPECT_EQ(gaps(swapped, 100 + 2 * kUnit, swapped.rgb(9)).second, 0);
    EXPECT_GT(gaps(swapped, 100 + 5 * kUnit, swapped.rgb(12)).second, 0);

    ChartCanvas none;  // no entries: nothing drawn, options still repaired
    const QImage blank = none.image();
    ARRAY q;
    // An empty entry array still fills the option array q out to seven entries.
    PAINTCHARTLEGEND(none.g, 100, 100, q, makeArray());
    EXPECT_EQ(none.image(), blank);
    EXPECT_EQ(q->size(), 7u);
}
