#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <optional>

#include "charts/charts.h"
#include "platform/devices.h"
#include "tests/charts/chartutil.h"

namespace {

std::vector<double> numbers(const USUAL& v) {
    std::vector<double> out;
    for (const USUAL& e : *v.asArray())
        out.push_back(e.asNumber());
    return out;
}

std::vector<double> steps(double from, double to, double by) {
    std::vector<double> out;
    for (double v = from; by > 0 ? v <= to + 1e-9 : v >= to - 1e-9; v += by)
        out.push_back(v);
    return out;
}

}  // namespace

TEST(ChartFrame, DefaultAxesTicksAndTicksOutput) {
    ChartCanvas c;
    ARRAY o = optionArray({{CHART_X_LABELSIDE, 0}, {CHART_Y_LABELSIDE, 0}, {CHART_X_AXISCOLOR, 12},
                       {CHART_Y_AXISCOLOR, 9}, {CHART_TICKSMODE, 2}});
    PAINTCHARTEMPTY(c.g, kX, kY, o);
    const uint32_t red = c.rgb(12), blue = c.rgb(9);
    EXPECT_EQ(c.at(190, 280), red);   // X axis line
    EXPECT_EQ(c.at(370, 280), red);
    EXPECT_EQ(c.at(170, 280), kWhite);  // nothing past its ends
    EXPECT_EQ(c.at(390, 280), kWhite);
    EXPECT_EQ(c.at(200, 275), red);   // tick marks below the X axis every 20 units
    EXPECT_EQ(c.at(200, 285), kWhite);
    EXPECT_EQ(c.at(210, 275), kWhite);
    EXPECT_EQ(c.at(280, 190), blue);  // Y axis line over the crossing point
    EXPECT_EQ(c.at(275, 200), blue);  // tick marks left of the Y axis
    EXPECT_EQ(c.at(285, 200), kWhite);
    EXPECT_EQ(c.at(275, 210), kWhite);
    EXPECT_EQ(c.at(300, 300), kWhite);  // no grid, background or frame

    const ARRAY& ticks = (*o)[CHART_TICKS - 1].asArray();
    ASSERT_EQ(ticks->size(), 2u);
    EXPECT_EQ(numbers((*ticks)[0]), steps(-100, 100, 20));
    EXPECT_EQ(numbers((*ticks)[1]), steps(-100, 100, 20));

    ARRAY positions = optionArray({{CHART_TICKSMODE, 1}, {CHART_X_BEGIN, -25}, {CHART_X_END, 100},
                               {CHART_X_VALUEBEGIN, 0}, {CHART_X_VALUEEND, 125}, {CHART_X_STEP, 10}});
    PAINTCHARTEMPTY(c.g, kX, kY, positions);
    const ARRAY& p = (*positions)[CHART_TICKS - 1].asArray();
    EXPECT_EQ(numbers((*p)[0]), steps(-20, 100, 10));
    ARRAY values = optionArray({{CHART_TICKSMODE, 2}, {CHART_X_BEGIN, -25}, {CHART_X_END, 100},
                            {CHART_X_VALUEBEGIN, 0}, {CHART_X_VALUEEND, 125}, {CHART_X_STEP, 10}});
    PAINTCHARTEMPTY(c.g, kX, kY, values);
    EXPECT_EQ(numbers((*(*values)[CHART_TICKS - 1].asArray())[0]), steps(5, 125, 10));
    (*values)[CHART_X_TICKSTART - 1] = 2;
    PAINTCHARTEMPTY(c.g, kX, kY, values);
    EXPECT_EQ(numbers((*(*values)[CHART_TICKS - 1].asArray())[0]), steps(0, 120, 10));
}

TEST(ChartFrame, ReversedAxisFallingValuesAndHiddenAxis) {
    ChartCanvas c;
    ARRAY o = optionArray({{CHART_X_BEGIN, 100}, {CHART_X_END, -100}, {CHART_X_ARROW, 1}, {CHART_X_ARROWCOLOR, 10},
                       {CHART_X_AXISCOLOR, 12}, {CHART_X_LABELSIDE, 0}, {CHART_Y_HIDDEN, 1},
                       {CHART_TICKSMODE, 2}});
    PAINTCHARTEMPTY(c.g, kX, kY, o);
    const ARRAY& ticks = (*o)[CHART_TICKS - 1].asArray();
    ASSERT_EQ(ticks->size(), 1u);  // the hidden Y axis adds nothing
    EXPECT_EQ(numbers((*ticks)[0]), steps(-100, 100, 20));
    (*o)[CHART_TICKSMODE - 1] = 1;
    PAINTCHARTEMPTY(c.g, kX, kY, o);
    EXPECT_EQ(numbers((*(*o)[CHART_TICKS - 1].asArray())[0]), steps(100, -100, -20));  // from the right end
    // The arrow sits at the left end, pointing left: base at 180, tip at 165.
    EXPECT_EQ(c.at(172, 281), c.rgb(10));
    EXPECT_EQ(c.at(160, 280), kWhite);
    EXPECT_EQ(c.at(388, 281), kWhite);
    EXPECT_EQ(c.at(280, 300), kWhite);  // no Y axis

    ARRAY falling = optionArray({{CHART_X_VALUEBEGIN, 100}, {CHART_X_VALUEEND, 0}, {CHART_TICKSMODE, 2},
                             {CHART_X_HIDDEN, 1}, {CHART_Y_VALUEBEGIN, 100}, {CHART_Y_VALUEEND, 0}});
    PAINTCHARTEMPTY(c.g, kX, kY, falling);
    const ARRAY& f = (*falling)[CHART_TICKS - 1].asArray();
    ASSERT_EQ(f->size(), 1u);
    EXPECT_EQ(numbers((*f)[0]), steps(100, 0, -10));  // 100 at the begin, 0 at the end
}

TEST(ChartFrame, TickAndLabelAtTheCrossingPoint) {
    std::vector<double> labelled;
    const USUAL recorder = makeLabelBlock([&](double v) {
        labelled.push_back(v);
        return std::string();
    });
    struct Case {
        int tickStart;
        int labelGap;
        bool markAtCrossing;
        bool labelAtCrossing;
    };
    for (const Case& k : std::vector<Case>{{0, 0, true, true}, {1, 0, false, true}, {1, 1, false, false}}) {
        ChartCanvas c;
        labelled.clear();
        ARRAY o = optionArray({{CHART_X_TICKSTART, k.tickStart}, {CHART_X_LABELGAP, k.labelGap},
                           {CHART_X_LABELBLOCK, recorder}, {CHART_Y_HIDDEN, 1}, {CHART_X_AXISCOLOR, 12}});
        PAINTCHARTEMPTY(c.g, kX, kY, o);
        EXPECT_EQ(c.at(280, 275) == c.rgb(12), k.markAtCrossing) << k.tickStart;
        EXPECT_EQ(c.at(300, 275), c.rgb(12));  // the other marks stay
        const bool zeroLabelled = std::find(labelled.begin(), labelled.end(), 0.0) != labelled.end();
        EXPECT_EQ(zeroLabelled, k.labelAtCrossing);
        EXPECT_EQ(labelled.size(), k.labelAtCrossing ? 11u : 10u);
    }
}

TEST(ChartFrame, GridBackgroundAndFrame) {
    ChartCanvas c;
    ARRAY o = optionArray({{CHART_GRID, 3}, {CHART_GRIDCOLOR, 10}, {CHART_X_AXISCOLOR, 12}, {CHART_Y_AXISCOLOR, 9},
                       {CHART_BACKGROUND, 1}, {CHART_BACKCOLOR, 14}, {CHART_FRAME, 1}, {CHART_FRAMECOLOR, 5},
                       {CHART_FRAMEWIDTH, 1}, {CHART_X_LABELSIDE, 0}, {CHART_Y_LABELSIDE, 0}});
    PAINTCHARTEMPTY(c.g, kX, kY, o);
    EXPECT_EQ(c.at(300, 330), c.rgb(10));  // vertical grid line at an X tick
    EXPECT_EQ(c.at(330, 300), c.rgb(10));  // horizontal grid line at a Y tick
    EXPECT_EQ(c.at(310, 330), c.rgb(14));  // background between them
    EXPECT_EQ(c.at(290, 280), c.rgb(12));  // no grid line on top of the X axis
    EXPECT_EQ(c.at(280, 290), c.rgb(9));   // nor of the Y axis
    EXPECT_EQ(c.at(250, 380), c.rgb(5));   // frame rectangle
    EXPECT_EQ(c.at(180, 250), c.rgb(5));
    EXPECT_EQ(c.at(170, 250), kWhite);     // nothing outside the plot area

    ChartCanvas hidden;  // the X grid skips the crossing point even without a Y axis on top
    ARRAY h = optionArray({{CHART_GRID, 1}, {CHART_GRIDCOLOR, 10}, {CHART_Y_HIDDEN, 1}, {CHART_X_LABELSIDE, 0}});
    PAINTCHARTEMPTY(hidden.g, kX, kY, h);
    EXPECT_EQ(hidden.at(280, 330), kWhite);
    EXPECT_EQ(hidden.at(300, 330), hidden.rgb(10));
}

TEST(ChartFrame, LabelsAndTitlesOnTheirSides) {
    MeasurerInPlace fixed;  // every text 8 units a character, 16 high
    // Labels below the X axis: under the tick marks (their tops at nY - 10).
    ChartCanvas labels;
    ARRAY o = optionArray({{CHART_Y_HIDDEN, 1}, {CHART_X_LABELCOLOR, 12}});
    PAINTCHARTEMPTY(labels.g, kX, kY, o);
    auto e = labels.extentOf(labels.rgb(12));
    ASSERT_TRUE(e);
    EXPECT_LE((*e)[3], 270);
    EXPECT_GE((*e)[1], 270 - 16);

    // Y labels turned, to the left of the tick marks.
    ChartCanvas left;
    ARRAY y = optionArray({{CHART_X_HIDDEN, 1}, {CHART_Y_LABELCOLOR, 12}});
    PAINTCHARTEMPTY(left.g, kX, kY, y);
    e = left.extentOf(left.rgb(12));
    ASSERT_TRUE(e);
    EXPECT_LE((*e)[2], 270);
    EXPECT_GE((*e)[0], 270 - 17);

    // A title on the label side: tick length + label height + a quarter of
    // the title letter height below the axis, ending at the right end.
    struct Case {
        int labelTurn;
        double top;  // the title's top edge
    };
    for (const Case& k : std::vector<Case>{{0, 280 - 10 - 16 - 4}, {1, 280 - 10 - 32 - 4}}) {
        ChartCanvas with, without;
        ARRAY a = optionArray({{CHART_Y_HIDDEN, 1}, {CHART_X_TITLE, "Range"}, {CHART_X_LABELTURN, k.labelTurn}});
        ARRAY b = optionArray({{CHART_Y_HIDDEN, 1}, {CHART_X_LABELTURN, k.labelTurn}});
        PAINTCHARTEMPTY(with.g, kX, kY, a);
        PAINTCHARTEMPTY(without.g, kX, kY, b);
        const auto t = differenceExtent(with.image(), without.image());
        ASSERT_TRUE(t) << k.labelTurn;
        EXPECT_LE((*t)[3], k.top) << k.labelTurn;
        EXPECT_GE((*t)[3], k.top - 6) << k.labelTurn;
        EXPECT_LE((*t)[2], 380) << k.labelTurn;
        EXPECT_GE((*t)[2], 380 - 10) << k.labelTurn;
    }

    // TITLEPOS 1 with labels below: above the axis, a quarter letter height off.
    ChartCanvas with, without;
    ARRAY a = optionArray({{CHART_Y_HIDDEN, 1}, {CHART_X_TITLE, "Range"}, {CHART_X_TITLEPOS, 1},
                       {CHART_X_TITLEALIGN, 3}});
    ARRAY b = optionArray({{CHART_Y_HIDDEN, 1}});
    PAINTCHARTEMPTY(with.g, kX, kY, a);
    PAINTCHARTEMPTY(without.g, kX, kY, b);
    const auto t = differenceExtent(with.image(), without.image());
    ASSERT_TRUE(t);
    EXPECT_GE((*t)[1], 284);
    EXPECT_LE((*t)[1], 284 + 6);
    EXPECT_NEAR(((*t)[0] + (*t)[2]) / 2.0, 280, 4);  // centred in the middle

    // Tick style 1 with label side 2: labels follow the ticks above the axis.
    ChartCanvas above;
    ARRAY u = optionArray({{CHART_Y_HIDDEN, 1}, {CHART_X_TICKSTYLE, 1}, {CHART_X_LABELSIDE, 2},
                       {CHART_X_LABELCOLOR, 12}});
    PAINTCHARTEMPTY(above.g, kX, kY, u);
    e = above.extentOf(above.rgb(12));
    ASSERT_TRUE(e);
    EXPECT_GE((*e)[1], 290);
}

TEST(ChartFrame, SurfaceAttributesComeBack) {
    MeasurerInPlace fixed;
    ChartCanvas c;
    c.g.SETSTRINGCOLOR(4).SETLINECOLOR(6).SETFILLCOLOR(8).SETLINEWIDTH(3);
    c.g.SETSTRINGFONT("Arial", 0.0, 14.0, 0, 2);
    const platform::Font* font = c.g._PFONT.get();
    const double width = c.g.GETSTRINGWIDTH("abc"), height = c.g.GETSTRINGHEIGHT("abc");
    const auto text = c.g._NTEXTCOLOR, line = c.g._NLINECOLOR, fill = c.g._NFILLCOLOR;
    const double fontHeight = c.g._FFONTHEIGHT, angle = c.g._FFONTANGLE;
    const auto respond = c.g._NFONTRESPOND;
    ARRAY o = optionArray({{CHART_X_TITLE, "X"}, {CHART_Y_TITLE, "Y"}, {CHART_X_ARROW, 1}, {CHART_Y_ARROW, 1},
                       {CHART_FRAME, 1}, {CHART_FRAMEWIDTH, 5}, {CHART_BACKGROUND, 1}, {CHART_GRID, 3}});
    PAINTCHARTEMPTY(c.g, kX, kY, o);
    EXPECT_EQ(c.g._NTEXTCOLOR, text);
    EXPECT_EQ(c.g._NLINECOLOR, line);
    EXPECT_EQ(c.g._NFILLCOLOR, fill);
    EXPECT_EQ(c.g._NLINEWIDTH, 3);
    EXPECT_EQ(c.g._PFONT.get(), font);
    EXPECT_EQ(c.g._FFONTHEIGHT, fontHeight);
    EXPECT_EQ(c.g._FFONTANGLE, angle);
    EXPECT_EQ(c.g._NFONTRESPOND, respond);
    EXPECT_EQ(c.g.GETSTRINGWIDTH("abc"), width);
    EXPECT_EQ(c.g.GETSTRINGHEIGHT("abc"), height);
    EXPECT_NE(c.at(300, 330), kWhite);  // and it did draw
}

TEST(ChartFrame, DegenerateAxesDrawWithoutTicks) {
    ChartCanvas c;
    ARRAY o = optionArray({{CHART_X_VALUEBEGIN, 5}, {CHART_X_VALUEEND, 5}, {CHART_Y_BEGIN, 10}, {CHART_Y_END, 10},
                       {CHART_TICKSMODE, 2}, {CHART_X_AXISCOLOR, 12}});
    PAINTCHARTEMPTY(c.g, kX, kY, o);
    const ARRAY& ticks = (*o)[CHART_TICKS - 1].asArray();
    ASSERT_EQ(ticks->size(), 2u);
    EXPECT_TRUE((*ticks)[0].asArray()->empty());
    EXPECT_TRUE((*ticks)[1].asArray()->empty());
    EXPECT_EQ(c.at(300, 280), c.rgb(12));  // the axis line is still there
}
