#include <gtest/gtest.h>

#include <cmath>

#include "charts/charts.h"
#include "platform/devices.h"

namespace {

struct Surface {
    platform::MemoryBitmapDevice device{100, 100};
    GRAPHICS g{&device};
};

double num(const ARRAY& a, int position) { return (*a)[static_cast<size_t>(position - 1)].asNumber(); }

// Rows {x, y} with one number as the Y part.
ARRAY pairs(std::initializer_list<std::pair<double, double>> list) {
    ARRAY a = makeArray();
    for (const auto& p : list)
        a->push_back(makeArrayOf({p.first, p.second}));
    return a;
}

// Rows {x, {y1, y2, ...}}.
ARRAY series(std::initializer_list<std::vector<double>> ys) {
    ARRAY a = makeArray();
    double x = 1;
    for (const auto& row : ys) {
        ARRAY y = makeArray();
        for (double v : row)
            y->push_back(v);
        a->push_back(makeArrayOf({x++, y}));
    }
    return a;
}

// A validated option array with default frame entries.
ARRAY defaultOptions(GRAPHICS& g) {
    ARRAY o;
    validateChartOptions(g, o);
    return o;
}

}  // namespace

TEST(ChartLogarithmic, ConvertsACopyOnly) {
    Surface s;
    const auto log10 = [](double v) { return std::log10(v); };
    ARRAY data = pairs({{1, 10}, {2, 1000}});
    const USUAL dataValue = data;
    ARRAY out = SETLOGARITHMIC(s.g, dataValue, {}, log10, 0);
    ASSERT_EQ(out->size(), 2u);
    EXPECT_EQ((*(*out)[0].asArray())[0], USUAL(1));
    EXPECT_DOUBLE_EQ((*(*out)[0].asArray())[1].asNumber(), 1);
    EXPECT_DOUBLE_EQ((*(*out)[1].asArray())[1].asNumber(), 3);
    EXPECT_EQ((*(*data)[0].asArray())[1], USUAL(10));  // the caller's rows are unchanged
    EXPECT_EQ((*(*data)[1].asArray())[1], USUAL(1000));
    EXPECT_NE((*out)[0].asArray(), (*data)[0].asArray());

    // Y arrays are copied and converted element by element.
    ARRAY kind2 = makeArrayOf({makeArrayOf({1, makeArrayOf({10, 100})})});
    ARRAY out2 = SETLOGARITHMIC(s.g, kind2, {}, log10, 2);
    const ARRAY& y = (*(*out2)[0].asArray())[1].asArray();
    ASSERT_EQ(y->size(), 2u);
    EXPECT_DOUBLE_EQ((*y)[0].asNumber(), 1);
    EXPECT_DOUBLE_EQ((*y)[1].asNumber(), 2);
    EXPECT_EQ((*(*(*kind2)[0].asArray())[1].asArray())[0], USUAL(10));
    EXPECT_NE(y, (*(*kind2)[0].asArray())[1].asArray());

    // An unknown kind converts the X part only; a kind that is no number is 0.
    const auto twice = [](double v) { return v * 2; };
    ARRAY out7 = SETLOGARITHMIC(s.g, pairs({{3, 100}}), twice, log10, 7);
    EXPECT_EQ((*(*out7)[0].asArray())[0], USUAL(6));
    EXPECT_EQ((*(*out7)[0].asArray())[1], USUAL(100));
    ARRAY outText = SETLOGARITHMIC(s.g, pairs({{3, 100}}), {}, log10, "x");
    EXPECT_DOUBLE_EQ((*(*outText)[0].asArray())[1].asNumber(), 2);
}

TEST(ChartLogarithmic, NoRowsGiveANewEmptyArray) {
    Surface s;
    const auto f = [](double v) { return v; };
    for (const USUAL& data : {USUAL(), USUAL(makeArray()), USUAL(5)}) {
        ARRAY out = SETLOGARITHMIC(s.g, data, f, f, 0);
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->empty());
        if (data.isArray()) {
            EXPECT_NE(out, data.asArray());
        }
    }
    // Rows that lack the entries are copied as they are.
    ARRAY odd = makeArrayOf({makeArrayOf({1}), "text", makeArrayOf({2, "y"})});
    ARRAY out = SETLOGARITHMIC(s.g, odd, f, f, 0);
    ASSERT_EQ(out->size(), 3u);
    EXPECT_EQ((*out)[1], USUAL("text"));
    EXPECT_EQ((*(*out)[2].asArray())[1], USUAL("y"));
}

TEST(ChartAutoScale, RangesAndSteps) {
    struct Case {
        const char* name;
        ARRAY data;
        int kind;
        double yBegin, yEnd, yStep;
    };
    const std::vector<Case> cases{
        {"3 to 87", pairs({{1, 3}, {2, 50}, {3, 87}}), 0, 0, 88, 20},
        {"all 5", pairs({{1, 5}, {2, 5}}), 0, 2, 11, 2},
        {"all 0", pairs({{1, 0}, {2, 0}}), 0, 0, 0.1, 0.1},
        {"all 0.37", pairs({{1, 0.37}, {2, 0.37}}), 0, 0, 0.8, 1},
        {"sums", series({{2, 3}, {4, -1}}), 1, 0, 5.1, 2},
        {"seed stays", series({{10, -8}}), 1, 0, 11, 3},
        {"all numbers", series({{2, 30}, {4, 7}}), 2, 0, 31, 7},
        {"zero drawn in", pairs({{1, 40}, {2, 60}}), 3, 0, 61, 20},
    };
    for (const Case& c : cases) {
        Surface s;
        ARRAY o = defaultOptions(s.g);
        SETAUTOSCALE(s.g, o, c.data, 5, 5, c.kind);
        EXPECT_NEAR(num(o, CHART_Y_VALUEBEGIN), c.yBegin, 1e-9) << c.name;
        EXPECT_NEAR(num(o, CHART_Y_VALUEEND), c.yEnd, 1e-9) << c.name;
        EXPECT_NEAR(num(o, CHART_Y_STEP), c.yStep, 1e-9) << c.name;
        EXPECT_EQ(num(o, CHART_Y_BEGIN), -100) << c.name;  // no negative minimum: the axis stays
        EXPECT_EQ(num(o, CHART_Y_END), 100) << c.name;
    }
}

TEST(ChartAutoScale, XAxisStartsAtZero) {
    Surface s;
    ARRAY o = defaultOptions(s.g);
    ARRAY data = makeArray();
    for (int x = 1; x <= 10; ++x)
        data->push_back(makeArrayOf({x, 1}));
    SETAUTOSCALE(s.g, o, data, 5, 0, 0);
    EXPECT_NEAR(num(o, CHART_X_VALUEBEGIN), 0, 1e-9);
    EXPECT_NEAR(num(o, CHART_X_VALUEEND), 11, 1e-9);
    EXPECT_NEAR(num(o, CHART_X_STEP), 3, 1e-9);
    // A Y division count of 0 leaves every Y entry as it was.
    EXPECT_EQ(num(o, CHART_Y_VALUEBEGIN), -100);
    EXPECT_EQ(num(o, CHART_Y_VALUEEND), 100);
    EXPECT_EQ(num(o, CHART_Y_STEP), 20);
}

TEST(ChartAutoScale, NegativeRangeMovesTheAxisAndTheCrossingPoint) {
    Surface s;
    ARRAY o = defaultOptions(s.g);
    double cx = 300, cy = 200;
    SETAUTOSCALE(s.g, o, pairs({{1, -37}, {2, 87}}), 0, 5, 0, &cx, &cy);
    EXPECT_NEAR(num(o, CHART_Y_VALUEBEGIN), -38, 1e-9);
    EXPECT_NEAR(num(o, CHART_Y_VALUEEND), 88, 1e-9);
    EXPECT_NEAR(num(o, CHART_Y_STEP), 30, 1e-9);
    EXPECT_NEAR(num(o, CHART_Y_BEGIN), -60.3175, 1e-4);
    EXPECT_NEAR(num(o, CHART_Y_END), 139.6825, 1e-4);
    EXPECT_NEAR(cy, 200 - 39.6825, 1e-4);
    EXPECT_EQ(cx, 300);

    ARRAY below = defaultOptions(s.g);
    double y = 0;
    SETAUTOSCALE(s.g, below, pairs({{1, -37}, {2, -5}}), 0, 5, 0, nullptr, &y);
    EXPECT_NEAR(num(below, CHART_Y_VALUEBEGIN), -38, 1e-9);
    EXPECT_NEAR(num(below, CHART_Y_VALUEEND), -5, 1e-9);
    EXPECT_NEAR(num(below, CHART_Y_STEP), 7, 1e-9);
    EXPECT_NEAR(num(below, CHART_Y_BEGIN), -200, 1e-9);
    EXPECT_NEAR(num(below, CHART_Y_END), 0, 1e-9);
    EXPECT_NEAR(y, 100, 1e-9);

    // A reversed axis keeps its order and its length; the plot area stays
    // (c + 100 down to c - 100) and the value 0 comes to lie on the
    // crossing point.
    ARRAY reversed = defaultOptions(s.g);
    (*reversed)[CHART_Y_BEGIN - 1] = 100;
    (*reversed)[CHART_Y_END - 1] = -100;
    double ry = 200;
    SETAUTOSCALE(s.g, reversed, pairs({{1, -37}, {2, 87}}), 0, 5, 0, nullptr, &ry);
    EXPECT_NEAR(num(reversed, CHART_Y_BEGIN), 139.6825, 1e-4);
    EXPECT_NEAR(num(reversed, CHART_Y_END), -60.3175, 1e-4);
    EXPECT_NEAR(ry, 239.6825, 1e-4);
    validateChartOptions(s.g, reversed);
    const double lo = num(reversed, CHART_Y_END), hi = num(reversed, CHART_Y_BEGIN);
    EXPECT_NEAR(ry - lo, 300, 1e-9);  // the begin (value -38) where it was
    EXPECT_NEAR(ry - hi, 100, 1e-9);  // the end (value 88) where it was
    const double zeroOffset = lo + (0 - num(reversed, CHART_Y_VALUEBEGIN)) * (hi - lo) /
                                       (num(reversed, CHART_Y_VALUEEND) - num(reversed, CHART_Y_VALUEBEGIN));
    EXPECT_NEAR(zeroOffset, 0, 1e-9);
}

TEST(ChartAutoScale, OneRowAndBadArguments) {
    Surface s;
    ARRAY o = defaultOptions(s.g);
    SETAUTOSCALE(s.g, o, pairs({{4, 5}}), 5, 5, 0);
    EXPECT_NEAR(num(o, CHART_X_VALUEBEGIN), 2, 1e-9);  // equal ends: 2 .. 8, then 2 .. 8.1
    EXPECT_NEAR(num(o, CHART_X_VALUEEND), 8.1, 1e-9);
    EXPECT_NEAR(num(o, CHART_Y_VALUEBEGIN), 2, 1e-9);
    EXPECT_NEAR(num(o, CHART_Y_VALUEEND), 11, 1e-9);

    // No rows, no array, or a too short option array: nothing changes.
    for (const USUAL& data : {USUAL(), USUAL(makeArray()), USUAL("rows")}) {
        ARRAY same = defaultOptions(s.g);
        const USUALARRAY before = *same;
        SETAUTOSCALE(s.g, same, data, 5, 5, 0);
        EXPECT_EQ(*same, before);
    }
    ARRAY tooShort = makeArrayOf({-100, 100});
    SETAUTOSCALE(s.g, tooShort, pairs({{1, 3}}), 5, 5, 0);
    EXPECT_EQ(tooShort->size(), 2u);

    // A data kind outside 0 to 4 leaves the Y axis alone; X is still scaled.
    ARRAY unknown = defaultOptions(s.g);
    SETAUTOSCALE(s.g, unknown, pairs({{1, 3}, {10, 4}}), 5, 5, 9);
    EXPECT_EQ(num(unknown, CHART_Y_VALUEBEGIN), -100);
    EXPECT_NEAR(num(unknown, CHART_X_VALUEEND), 11, 1e-9);

    // The data array itself is never changed; rows without numbers are passed over.
    ARRAY data = makeArrayOf({makeArrayOf({1, 3}), makeArrayOf({"x", "y"}), makeArrayOf({2, 87})});
    ARRAY opts = defaultOptions(s.g);
    SETAUTOSCALE(s.g, opts, data, 5, 5, 0);
    EXPECT_NEAR(num(opts, CHART_Y_VALUEEND), 88, 1e-9);
    EXPECT_EQ((*(*data)[1].asArray())[0], USUAL("x"));
}

TEST(ChartAutoScale, ScaledOptionsPassTheValidation) {
    Surface s;
    ARRAY o = defaultOptions(s.g);
    SETAUTOSCALE(s.g, o, pairs({{1, 0.37}, {2, 0.37}}), 5, 5, 0);
    EXPECT_EQ(num(o, CHART_Y_STEP), 1);
    validateChartOptions(s.g, o);
    EXPECT_NEAR(num(o, CHART_Y_STEP), 0.08, 1e-12);  // the step exceeded the range
}
