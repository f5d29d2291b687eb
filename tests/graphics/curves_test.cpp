#include <gtest/gtest.h>

#include <QWidget>
#include <chrono>
#include <cmath>
#include <limits>

#include "graphics/graphics.h"
#include "graphics/objects.h"
#include "platform/devices.h"
#include "tests/graphics/gtestutil.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF;

struct Canvas : TestCanvas {
    Canvas(int w = 60, int h = 60) : TestCanvas(w, h) {}
};

const std::initializer_list<std::initializer_list<double>> kFour = {{10, 5}, {20, 40}, {30, 10}, {40, 30}};

// A spline drawn on the canvas and kept for its curve values.
struct DrawnSpline {
    Canvas canvas;
    OBJECTSPLINE spline;
    DrawnSpline(ARRAY points, double smooth) : spline(&canvas.g, std::move(points), smooth) {
        canvas.device.DRAW(spline);
    }
    ~DrawnSpline() { spline.DESTROY(); }
    int32_t y(double x) const { return spline.GETCOORDINATE(x); }
};

}  // namespace

TEST(Spline, CurveValuesForTheSmoothingValues) {
    struct Case {
        double smooth;
        std::vector<std::pair<double, int32_t>> values;  // device x, device y
        int tolerance;
    };
    const std::vector<Case> cases = {
        // The natural cubic spline through the four points.
        {0.0, {{10, 5}, {12, 16}, {15, 30}, {20, 40}, {25, 26}, {30, 10}, {35, 13}, {40, 30}}, 0},
        {0.000005, {{15, 30}, {25, 26}, {35, 13}}, 0},
        // Straight segments; a half rounds away from zero.
        {-0.5, {{10, 5}, {15, 23}, {20, 40}, {25, 25}, {30, 10}, {35, 20}, {40, 30}}, 0},
        {-0.00002, {{15, 23}, {35, 20}}, 0},
        // 10000 exceeds what the best straight line leaves: nearly y = 10 + 0.45 x.
        {-1.0, {{10, 15}, {20, 19}, {25, 21}, {30, 24}, {40, 28}}, 1},
    };
    for (const Case& c : cases) {
        DrawnSpline s(rows(kFour), c.smooth);
        ASSERT_EQ(s.spline._NCOUNT, 4) << c.smooth;
        for (const auto& [x, y] : c.values)
            EXPECT_NEAR(s.y(x), y, c.tolerance) << "S " << c.smooth << " at x " << x;
    }

    DrawnSpline natural(rows(kFour), 0.0);
    const std::vector<double> second = {0.0, -1.24, 1.06, 0.0};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(natural.spline._ADERIV2[i], second[i], 1e-9) << i;
    // The curve passes through the points it joins column by column.
    EXPECT_EQ(natural.canvas.at(20, 40), kBlack);
    EXPECT_EQ(natural.canvas.at(30, 10), kBlack);
    EXPECT_EQ(natural.canvas.at(15, 30), kBlack);

    DrawnSpline line(rows(kFour), -1.0);
    EXPECT_NEAR(line.spline._FSMOOTH, 0.797222 - 0.0001, 1e-5);  // lowered below E0 = 0.79722
    EXPECT_NEAR(line.spline._AVALUE[0], 14.5, 0.5);
    EXPECT_NEAR(line.spline._AVALUE[3], 28.0, 0.5);
}

TEST(Spline, PointListRulesAndDeviations) {
    // x going back ends the list: one straight segment from 10 to 20.
    DrawnSpline back(rows({{10, 10}, {20, 30}, {15, 0}, {30, 0}}), 0.0);
    EXPECT_EQ(back.spline._NCOUNT, 2);
    EXPECT_EQ(back.y(15), 20);
    EXPECT_EQ(back.canvas.at(15, 20), kBlack);
    EXPECT_EQ(back.canvas.at(25, 10), kWhite);

    // A first point at device x 0 or left of it draws nothing.
    for (double x : {0.0, -5.0}) {
        DrawnSpline none(rows({{x, 10}, {20, 30}, {30, 5}}), 0.0);
        EXPECT_EQ(none.spline._NCOUNT, 0);
        EXPECT_TRUE(none.canvas.blank());
    }

    // Deviation 0 or absent gives 30; a smaller one pulls the curve closer.
    DrawnSpline even(rows({{10, 5}, {20, 40, 0}, {30, 10}, {40, 30}}), 0.5);
    DrawnSpline pulled(rows({{10, 5}, {20, 40, 5}, {30, 10}, {40, 30}}), 0.5);
    EXPECT_EQ(even.spline._AWEIGHT[1], 30.0);
    EXPECT_EQ(pulled.spline._AWEIGHT[1], 5.0);
    EXPECT_LT(std::fabs(pulled.spline._AVALUE[1] - 40), std::fabs(even.spline._AVALUE[1] - 40));
    // Within 1 % of S: the weighted sum of squares of the deviations.
    double sum = 0;
    for (size_t i = 0; i < 4; ++i) {
        const double r = (even.spline._AVALUE[i] - even.spline._AY[i]) / even.spline._AWEIGHT[i];
        sum += r * r;
    }
    EXPECT_NEAR(sum, 0.5, 0.005);
}

TEST(Spline, DegenerateInputStaysFinite) {
    auto allFinite = [](const OBJECTSPLINE& s) {
        for (int32_t i = 0; i < s._NCOUNT; ++i)
            for (double v : {s._AVALUE[i], s._ADERIV1[i], s._ADERIV2[i], s._ADERIV3[i]})
                if (!std::isfinite(v))
                    return false;
        return true;
    };
    // Points on one line: no deviation to smooth (E0 = 0, F0 = 0).
    for (double smooth : {5.0, -1.0, 0.0}) {
        DrawnSpline line(rows({{10, 10}, {20, 20}, {30, 30}, {40, 40}}), smooth);
        EXPECT_TRUE(allFinite(line.spline)) << smooth;
        EXPECT_EQ(line.y(25), 25) << smooth;
    }
    // Nearly on a line: S is lowered below 0, the curve is the best line.
    DrawnSpline nearly(rows({{10, 10}, {20, 20.01}, {30, 30}, {40, 40}}), 100.0);
    EXPECT_TRUE(allFinite(nearly.spline));
    EXPECT_LT(nearly.spline._FSMOOTH, 0.0);
    EXPECT_EQ(nearly.y(25), 25);
    EXPECT_NEAR(nearly.spline._AVALUE[1], 20.0025, 0.001);  // the regression line, not the point

    // Non-finite places end the list; a non-finite deviation counts as absent.
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    DrawnSpline cut(rows({{10, 10}, {20, 20}, {30, nan}, {40, 0}}), 0.0);
    EXPECT_EQ(cut.spline._NCOUNT, 2);
    DrawnSpline far(rows({{10, 10}, {20, 20}, {inf, 5}}), 0.0);
    EXPECT_EQ(far.spline._NCOUNT, 2);
    DrawnSpline weight(rows({{10, 10}, {20, 30, inf}, {30, 5}}), 1.0);
    EXPECT_EQ(weight.spline._AWEIGHT[1], 30.0);
    EXPECT_TRUE(allFinite(weight.spline));

    // A curve reaching far beyond the canvas is drawn where it shows, at once.
    const auto start = std::chrono::steady_clock::now();
    DrawnSpline wide(rows({{10, 10}, {1e12, 10}}), 0.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(wide.canvas.at(10, 10), kBlack);
    EXPECT_EQ(wide.canvas.at(59, 10), kBlack);
    EXPECT_EQ(wide.y(1e11), 10);
}

TEST(Bezier, PointCountsAndSmoothJoins) {
    auto drawn = [](ARRAY points, bool smooth = false, double fill = 0) {
        auto c = std::make_unique<Canvas>(80, 60);
        c->g.SETWORLDORIGIN(5, 25);
        c->g.PAINTBEZIER(points, smooth, fill);
        return c;
    };
    const auto one = drawn(rows({{0, 0}, {10, 20}, {20, 20}, {30, 0}}));
    EXPECT_FALSE(one->blank());
    EXPECT_EQ(one->at(20, 40), kBlack);  // the top of the arch: (15, 15) in world units
    EXPECT_EQ(drawn(rows({{0, 0}, {10, 20}, {20, 20}, {30, 0}, {45, -5}}))->device.image(),
              one->device.image());
    EXPECT_EQ(drawn(rows({{0, 0}, {10, 20}, {20, 20}, {30, 0}, {45, -5}, {50, 0}}))->device.image(),
              one->device.image());
    EXPECT_NE(drawn(rows({{0, 0}, {10, 20}, {20, 20}, {30, 0}, {45, -5}, {50, 0}, {60, 0}}))->device.image(),
              one->device.image());
    EXPECT_TRUE(drawn(rows({{0, 0}, {10, 20}, {20, 20}}))->blank());

    // Smooth: the fifth point becomes 2 x (30, 0) - (20, 20) = (40, -20).
    const auto smooth = drawn(rows({{0, 0}, {10, 20}, {20, 20}, {30, 0}, {45, -5}, {50, 0}, {60, 0}}), true);
    const auto mirrored = drawn(rows({{0, 0}, {10, 20}, {20, 20}, {30, 0}, {40, -20}, {50, 0}, {60, 0}}));
    EXPECT_EQ(smooth->device.image(), mirrored->device.image());
    EXPECT_NE(smooth->device.image(),
              drawn(rows({{0, 0}, {10, 20}, {20, 20}, {30, 0}, {45, -5}, {50, 0}, {60, 0}}))->device.image());

    // Closed and smooth: the fifth point mirrors the third about the fourth,
    // and the second mirrors the sixth about the first.
    const auto closed = drawn(rows({{0, 0}, {5, 20}, {25, 25}, {30, 0}, {35, -20}, {10, -15}, {0, 0}}), true);
    const auto closedByHand =
        drawn(rows({{0, 0}, {-10, 15}, {25, 25}, {30, 0}, {35, -25}, {10, -15}, {0, 0}}));
    EXPECT_EQ(closed->device.image(), closedByHand->device.image());
    const auto unchanged =
        drawn(rows({{0, 0}, {5, 20}, {25, 25}, {30, 0}, {35, -20}, {10, -15}, {0, 0}}), false);
    EXPECT_NE(unchanged->device.image(), closed->device.image());

    // Coordinates at the ends of the integer range mirror without overflow.
    drawn(rows({{0, 0}, {1, 1}, {2e9, 2e9}, {3e9, 0}, {4, 4}, {5, 5}, {0, 0}}), true);
}

TEST(Bezier, FilledArea) {
    const ARRAY arch = rows({{0, 0}, {10, 40}, {40, 40}, {50, 0}});
    Canvas open;
    open.g.SETWORLDORIGIN(5, 5);
    open.g.SETFILLCOLOR(12).PAINTBEZIER(arch);
    EXPECT_EQ(open.at(30, 20), kWhite);
    EXPECT_EQ(open.at(30, 5), kWhite);  // no closing line

    Canvas filled;
    filled.g.SETWORLDORIGIN(5, 5);
    filled.g.SETFILLCOLOR(12).PAINTBEZIER(arch, false, 1);
    EXPECT_EQ(filled.at(30, 20), kRed);
    EXPECT_EQ(filled.at(30, 5), kBlack);  // the closing line, drawn with the pen

    Canvas none;
    none.g.SETWORLDORIGIN(5, 5);
    none.g.SETFILLCOLOR(12).SETFILLHATCH(160).PAINTBEZIER(arch, false, 1);
    EXPECT_EQ(none.device.image(), open.device.image());

    // A window draws the same curve into its refresh bitmap.
    QWidget widget;
    widget.resize(60, 50);
    platform::WindowDevice window(&widget);
    GRAPHICS w(&window);
    w.SETWORLDORIGIN(5, 5);
    w.SETFILLCOLOR(12).PAINTBEZIER(arch, false, 1);
    EXPECT_EQ(canvasPixel(window.screen(), 30, 20), kRed);
    EXPECT_EQ(canvasPixel(w._PREFRESHBMP->image(), 30, 20), kRed);
}
