/*
 * Tests for validateChartOptions, which checks a 59-entry chart option array against the graphics
 * state. Wrong or missing entries are replaced by defaults written back into the array, and the
 * function returns ChartSettings with the values in the form the chart uses. X entries and Y
 * entries share one layout, with Y offset by kChartYShift. Colour defaults come from the current
 * text, line and fill colours. The tests cover growing and long arrays, per-entry fallbacks,
 * reversed axes, step limits, title rules, wrong kinds of values and the default label formatter.
 */
#include <gtest/gtest.h>

#include <functional>

#include "charts/charts.h"
#include "platform/devices.h"

namespace {

// A 100 by 100 memory bitmap gives validation a graphics state whose colours supply the colour
// defaults.
struct Surface {
    platform::MemoryBitmapDevice device{100, 100};
    GRAPHICS g{&device};
};

USUAL& at(ARRAY& a, int position) { return (*a)[static_cast<size_t>(position - 1)]; }

// Returns {-1, -1} when the entry holds no size, so a wrong kind fails the comparison instead of
// dereferencing null.
DIMENSION sizeAt(ARRAY& a, int position) {
    const DIMENSION* d = sizeOfValue(at(a, position));
    return d ? *d : DIMENSION{-1, -1};
}

// Returns null when the entry is not a colour object, so callers assert before dereferencing.
const COLOR* colourAt(ARRAY& a, int position) { return colourOfValue(at(a, position)); }

}  // namespace

TEST(ChartOptions, EmptyVariableGetsEveryDefault) {
    Surface s;
    // Distinct text, line and fill colours let each colour default be traced to its source.
    s.g.SETSTRINGCOLOR(12).SETLINECOLOR(9).SETFILLCOLOR(7);
    ARRAY o;
    const ChartSettings v = validateChartOptions(s.g, o);
    ASSERT_TRUE(o);
    ASSERT_EQ(o->size(), 59u);
    // X entries start at offset 0 and Y entries at kChartYShift with the same layout, so one set
    // of expectations checks both axes.
    for (int base : {0, kChartYShift}) {
        EXPECT_EQ(at(o, base + CHART_X_BEGIN), USUAL(-100));
        EXPECT_EQ(at(o, base + CHART_X_END), USUAL(100));
        EXPECT_EQ(at(o, base + CHART_X_VALUEBEGIN), USUAL(-100));
        EXPECT_EQ(at(o, base + CHART_X_VALUEEND), USUAL(100));
        EXPECT_EQ(at(o, base + CHART_X_STEP), USUAL(20));
        EXPECT_EQ(at(o, base + CHART_X_TICKLENGTH), USUAL(10));
        EXPECT_EQ(at(o, base + CHART_X_TICKSTART), USUAL(0));
        EXPECT_EQ(at(o, base + CHART_X_LABELSIDE), USUAL(3));
        EXPECT_EQ(at(o, base + CHART_X_LABELTURN), USUAL(0));
        EXPECT_EQ(at(o, base + CHART_X_LABELBLOCK), defaultChartLabelBlock());
        EXPECT_EQ(sizeAt(o, base + CHART_X_LABELFONT), (DIMENSION{6, 9}));
        EXPECT_EQ(at(o, base + CHART_X_LABELGAP), USUAL(0));
        EXPECT_EQ(at(o, base + CHART_X_TITLE), USUAL(""));
        EXPECT_EQ(at(o, base + CHART_X_TITLEPOS), USUAL(0));
        EXPECT_EQ(at(o, base + CHART_X_TITLEALIGN), USUAL(0));
        EXPECT_EQ(sizeAt(o, base + CHART_X_TITLEFONT), (DIMENSION{8, 12}));
        EXPECT_EQ(at(o, base + CHART_X_HIDDEN), USUAL(0));
        EXPECT_EQ(at(o, base + CHART_X_REVERSED), USUAL(0));
        EXPECT_EQ(at(o, base + CHART_X_ARROW), USUAL(0));
        EXPECT_EQ(at(o, base + CHART_X_ARROWCOLOR), USUAL(2));
        ASSERT_TRUE(colourAt(o, base + CHART_X_LABELCOLOR));
        EXPECT_EQ(colourAt(o, base + CHART_X_LABELCOLOR)->RGBVALUE(), s.g._NTEXTCOLOR);
        ASSERT_TRUE(colourAt(o, base + CHART_X_AXISCOLOR));
        EXPECT_EQ(colourAt(o, base + CHART_X_AXISCOLOR)->RGBVALUE(), s.g._NLINECOLOR);
    }
    // Tick style is checked outside the loop because X defaults to 2 and Y to 1.
    EXPECT_EQ(at(o, CHART_X_TICKSTYLE), USUAL(2));
    EXPECT_EQ(at(o, CHART_Y_TICKSTYLE), USUAL(1));
    EXPECT_EQ(at(o, CHART_FRAMEWIDTH), USUAL(1));
    EXPECT_EQ(at(o, CHART_FRAME), USUAL(0));
    EXPECT_EQ(at(o, CHART_GRID), USUAL(0));
    EXPECT_EQ(at(o, CHART_BACKGROUND), USUAL(0));
    EXPECT_EQ(at(o, CHART_TICKSMODE), USUAL(0));
    EXPECT_EQ(at(o, CHART_LABELFONTMODE), USUAL(4));
    EXPECT_EQ(at(o, CHART_TITLEFONTMODE), USUAL(4));
    ASSERT_TRUE(colourAt(o, CHART_BACKCOLOR));
    EXPECT_EQ(colourAt(o, CHART_BACKCOLOR)->RGBVALUE(), s.g._NFILLCOLOR);
    ASSERT_TRUE(colourAt(o, CHART_GRIDCOLOR));
    EXPECT_EQ(colourAt(o, CHART_GRIDCOLOR)->RGBVALUE(), s.g._NLINECOLOR);
    ASSERT_TRUE(at(o, CHART_TICKS).isArray());
    EXPECT_TRUE(at(o, CHART_TICKS).asArray()->empty());
    // The ticks entry becomes a new empty array, and the returned settings refer to that same
    // array object.
    EXPECT_EQ(at(o, CHART_TICKS).asArray(), v.ticks);
    EXPECT_EQ(v.x.step, 20);
    EXPECT_EQ(v.x.tickStyle, 2);
    EXPECT_EQ(v.y.tickStyle, 1);
}

TEST(ChartOptions, ShortArrayGrowsLongArrayKeepsItsTail) {
    Surface s;
    // Ten valid leading entries stay as given, and the rest of the array is padded with defaults
    // up to 59.
    ARRAY o = makeArrayOf({-50, 150, 0, 10, 2, 3, 5, 1, 2, 1});
    validateChartOptions(s.g, o);
    ASSERT_EQ(o->size(), 59u);
    const std::vector<double> kept{-50, 150, 0, 10, 2, 3, 5, 1, 2, 1};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ((*o)[static_cast<size_t>(i)], USUAL(kept[static_cast<size_t>(i)])) << i + 1;

    // A 62-entry array keeps its length. Entries past 59 are left as they were: the text, the nil
    // and the 7.
    ARRAY longer = makeArray(62);
    (*longer)[59] = "tail";
    (*longer)[61] = 7;
    validateChartOptions(s.g, longer);
    ASSERT_EQ(longer->size(), 62u);
    EXPECT_EQ((*longer)[59], USUAL("tail"));
    EXPECT_TRUE((*longer)[60].isNil());
    EXPECT_EQ((*longer)[61], USUAL(7));
}

TEST(ChartOptions, InvalidEntriesGetTheirDefaultsWrittenBack) {
    struct Case {
        int position;
        USUAL bad;
        USUAL expected;
    };
    // Each case corrupts one entry of a fresh nil-filled array. Wrong kinds (text, boolean),
    // numbers beyond the allowed range such as 2e9 or tick length 1001, and codes outside their
    // sets, such as X tick style 4 or label font mode 1, are replaced by the defaults the
    // empty-array test shows.
    const std::vector<Case> cases{
        {CHART_X_BEGIN, "a", -100},       {CHART_X_BEGIN, 2e9, -100},     {CHART_Y_END, true, 100},
        {CHART_X_VALUEBEGIN, -1.5e9, -100}, {CHART_X_TICKSTYLE, 4, 2},    {CHART_Y_TICKSTYLE, -1, 1},
        {CHART_X_TICKLENGTH, -1, 10},     {CHART_Y_TICKLENGTH, 1001, 10}, {CHART_X_TICKSTART, 3, 0},
        {CHART_Y_LABELSIDE, 4, 3},        {CHART_X_LABELTURN, 2, 0},      {CHART_X_LABELGAP, "x", 0},
        {CHART_Y_TITLE, 5, ""},           {CHART_X_TITLEPOS, 3, 0},       {CHART_Y_TITLEALIGN, 5, 0},
        {CHART_X_HIDDEN, 2, 0},           {CHART_X_REVERSED, 7, 0},       {CHART_Y_ARROW, 4, 0},
        {CHART_X_ARROWCOLOR, "x", 2},     {CHART_FRAMEWIDTH, 51, 1},      {CHART_FRAME, -1, 0},
        {CHART_GRID, 4, 0},               {CHART_BACKGROUND, 2, 0},       {CHART_TICKSMODE, 3, 0},
        {CHART_LABELFONTMODE, 1, 4},      {CHART_TITLEFONTMODE, 6, 4},
    };
    for (const Case& c : cases) {
        Surface s;
        ARRAY o = makeArray(59);
        at(o, c.position) = c.bad;
        validateChartOptions(s.g, o);
        EXPECT_EQ(at(o, c.position), c.expected) << "position " << c.position;
    }
}

TEST(ChartOptions, ValidEntriesStayAsGiven) {
    Surface s;
    ARRAY o = makeArray(59);
    at(o, CHART_X_TICKSTYLE) = 1.7;  // used as 1
    at(o, CHART_X_LABELFONT) = 20;   // a number stays a number
    at(o, CHART_X_LABELGAP) = -5;    // used by its absolute value
    at(o, CHART_Y_LABELCOLOR) = 12;
    const USUAL colour = makeColourValue(COLOR(1, 2, 3));
    at(o, CHART_Y_AXISCOLOR) = colour;
    // Valid values stay in the array exactly as written. Only the returned settings hold the
    // truncated, squared or absolute forms.
    const ChartSettings v = validateChartOptions(s.g, o);
    EXPECT_EQ(at(o, CHART_X_TICKSTYLE), USUAL(1.7));
    EXPECT_EQ(v.x.tickStyle, 1);
    EXPECT_EQ(at(o, CHART_X_LABELFONT), USUAL(20));
    EXPECT_EQ(v.x.labelFont, (DIMENSION{20, 20}));
    EXPECT_EQ(at(o, CHART_X_LABELGAP), USUAL(-5));
    EXPECT_EQ(v.x.labelGap, 5);
    EXPECT_EQ(at(o, CHART_Y_LABELCOLOR), USUAL(12));
    EXPECT_EQ(at(o, CHART_Y_AXISCOLOR), colour);
}

TEST(ChartOptions, ReversedAxisKeepsTheCallersOrder) {
    Surface s;
    // Begin is greater than end here, so the order is stored as given and flagged in
    // CHART_X_REVERSED. The settings hold the ends sorted, and the value range defaults to that
    // sorted span, -100 to 100.
    ARRAY o = makeArrayOf({100, -100});
    const ChartSettings v = validateChartOptions(s.g, o);
    EXPECT_EQ(at(o, CHART_X_BEGIN), USUAL(100));
    EXPECT_EQ(at(o, CHART_X_END), USUAL(-100));
    EXPECT_EQ(at(o, CHART_X_REVERSED), USUAL(1));
    EXPECT_EQ(at(o, CHART_X_VALUEBEGIN), USUAL(-100));
    EXPECT_EQ(at(o, CHART_X_VALUEEND), USUAL(100));
    EXPECT_TRUE(v.x.reversed);
    EXPECT_EQ(v.x.begin, -100);
    EXPECT_EQ(v.x.end, 100);
    EXPECT_EQ(at(o, CHART_Y_REVERSED), USUAL(0));

    ARRAY endDefault = makeArrayOf({30});  // END defaults to BEGIN + 200
    validateChartOptions(s.g, endDefault);
    EXPECT_EQ(at(endDefault, CHART_X_END), USUAL(230));
    // Value begin and end default to the axis ends: 30 and 30 + 200 = 230.
    EXPECT_EQ(at(endDefault, CHART_X_VALUEBEGIN), USUAL(30));
    EXPECT_EQ(at(endDefault, CHART_X_VALUEEND), USUAL(230));
}

TEST(ChartOptions, StepIsCheckedAgainstTheValueRange) {
    struct Case {
        USUAL step;
        USUAL expected;
    };
    // For values 0 to 100 the default step is a tenth of the range, 10. The step 0.1 (1000 steps)
    // and 100 (the whole range) are kept. The steps 0.05 (2000 steps) and 100.5 (beyond the
    // range), a negative step and text are replaced.
    for (const Case& c : std::vector<Case>{{0.05, 10}, {0.1, 0.1}, {100, 100}, {100.5, 10}, {-10, 10}, {"5", 10}}) {
        Surface s;
        ARRAY o = makeArray(59);
        at(o, CHART_Y_VALUEBEGIN) = 0;
        at(o, CHART_Y_VALUEEND) = 100;
        at(o, CHART_Y_STEP) = c.step;
        validateChartOptions(s.g, o);
        EXPECT_EQ(at(o, CHART_Y_STEP), c.expected);
    }
}

TEST(ChartOptions, TitleDecidesPositionAndAlignment) {
    struct Case {
        USUAL title, pos, align;
        double expectedPos, expectedAlign;
    };
    // A blank or empty title forces position and alignment to 0. Position 0 forces alignment 0,
    // and an alignment of 0 with no position gives position 0. Otherwise a missing or invalid
    // position such as 3 becomes 4, and a missing alignment becomes 4, while 2 and 3 are kept.
    const std::vector<Case> cases{
        {"Height", USUAL(), USUAL(), 4, 4}, {"Height", USUAL(), 0, 0, 0}, {"Height", 0, 3, 0, 0},
        {"   ", USUAL(), USUAL(), 0, 0},   {"Height", 3, 1, 4, 1},       {"", 3, USUAL(), 0, 0},
        {"Height", 2, 3, 2, 3},
    };
    for (const Case& c : cases) {
        Surface s;
        ARRAY o = makeArray(59);
        at(o, CHART_X_TITLE) = c.title;
        at(o, CHART_X_TITLEPOS) = c.pos;
        at(o, CHART_X_TITLEALIGN) = c.align;
        const ChartSettings v = validateChartOptions(s.g, o);
        EXPECT_EQ(at(o, CHART_X_TITLEPOS), USUAL(c.expectedPos)) << c.title.asString();
        EXPECT_EQ(at(o, CHART_X_TITLEALIGN), USUAL(c.expectedAlign)) << c.title.asString();
        EXPECT_EQ(v.x.titlePos, c.expectedPos);
        EXPECT_EQ(v.x.titleAlign, c.expectedAlign);
    }
}

TEST(ChartOptions, SizesFormattersAndColoursOfTheWrongKind) {
    Surface s;
    s.g.SETSTRINGCOLOR(12).SETLINECOLOR(9).SETFILLCOLOR(7);
    ARRAY o = makeArray(59);
    // The fonts outside the accepted sizes (the number 60, {1, 20} and {10, 51}) fall back to the
    // label default {6, 9} or the title default {8, 12}, while {2, 50} stays.
    at(o, CHART_X_LABELFONT) = 60;
    at(o, CHART_Y_LABELFONT) = makeSizeValue(DIMENSION{1, 20});
    at(o, CHART_X_TITLEFONT) = makeSizeValue(DIMENSION{10, 51});
    const USUAL goodSize = makeSizeValue(DIMENSION{2, 50});
    at(o, CHART_Y_TITLEFONT) = goodSize;
    // A formatter that is not a label block is replaced by the default block. A block made with
    // makeLabelBlock stays and is the one the settings call.
    at(o, CHART_X_LABELBLOCK) = 5;
    const USUAL own = makeLabelBlock([](double v) { return std::string("v"); });
    at(o, CHART_Y_LABELBLOCK) = own;
    // Colour entries holding text or a non-colour object take the current text, line or fill
    // colour, here numbers 12, 9 and 7 through CHANGENUM2RGB.
    at(o, CHART_X_LABELCOLOR) = "red";
    at(o, CHART_X_AXISCOLOR) = makeSizeValue(DIMENSION{3, 3});  // an object, but no colour
    at(o, CHART_BACKCOLOR) = "blue";
    const ChartSettings v = validateChartOptions(s.g, o);
    EXPECT_EQ(sizeAt(o, CHART_X_LABELFONT), (DIMENSION{6, 9}));
    EXPECT_EQ(sizeAt(o, CHART_Y_LABELFONT), (DIMENSION{6, 9}));
    EXPECT_EQ(sizeAt(o, CHART_X_TITLEFONT), (DIMENSION{8, 12}));
    EXPECT_EQ(at(o, CHART_Y_TITLEFONT), goodSize);
    EXPECT_EQ(v.y.titleFont, (DIMENSION{2, 50}));
    EXPECT_EQ(at(o, CHART_X_LABELBLOCK), defaultChartLabelBlock());
    EXPECT_EQ(v.x.labelBlock(12.6), "13");
    EXPECT_EQ(at(o, CHART_Y_LABELBLOCK), own);
    EXPECT_EQ(v.y.labelBlock(1), "v");
    ASSERT_TRUE(colourAt(o, CHART_X_LABELCOLOR));
    EXPECT_EQ(colourAt(o, CHART_X_LABELCOLOR)->RGBVALUE(), s.g.CHANGENUM2RGB(12));
    ASSERT_TRUE(colourAt(o, CHART_X_AXISCOLOR));
    EXPECT_EQ(colourAt(o, CHART_X_AXISCOLOR)->RGBVALUE(), s.g.CHANGENUM2RGB(9));
    ASSERT_TRUE(colourAt(o, CHART_BACKCOLOR));
    EXPECT_EQ(colourAt(o, CHART_BACKCOLOR)->RGBVALUE(), s.g.CHANGENUM2RGB(7));
}

TEST(ChartOptions, TicksOutputIsNewOnEveryCall) {
    Surface s;
    ARRAY o = makeArray(59);
    // An array already in the ticks entry is replaced rather than cleared: it keeps both elements,
    // and a new empty array takes its place.
    const ARRAY old = makeArrayOf({1, 2});
    at(o, CHART_TICKS) = old;
    validateChartOptions(s.g, o);
    ASSERT_TRUE(at(o, CHART_TICKS).isArray());
    EXPECT_NE(at(o, CHART_TICKS).asArray(), old);
    EXPECT_TRUE(at(o, CHART_TICKS).asArray()->empty());
    EXPECT_EQ(old->size(), 2u);
}

TEST(ChartOptions, DefaultLabelText) {
    // Halves round away from zero (2.5 gives 3, -2.5 gives -3), small negatives print as 0 without
    // a sign, and large values print all their digits.
    const std::vector<std::pair<double, std::string>> cases{
        {12.6, "13"}, {-3, "-3"}, {-2.5, "-3"}, {2.5, "3"}, {0.4, "0"}, {-0.4, "0"}, {1234567.8, "1234568"},
        {-123456789012.0, "-123456789012"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultChartLabel(c.first), c.second) << c.first;
    // labelBlockOf gives the callable held by the default block value, which rounds the same way.
    const ChartLabelBlock* block = labelBlockOf(defaultChartLabelBlock());
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)(12.6), "13");
}
