/*
 * Exercises the fractal painter piece by piece: repair of the caller's parameter array, exact
 * pixel colours for a tiny window, the colouring modes, point iteration, the orders in which
 * pixels are visited, the zoom that picks the next window, and the table of running drawings. The
 * fixture installs the fractal object, a fixed clock and an empty running table. TearDown removes
 * the clock, random source and message pump again, so no test sees another test's hooks. Drawings
 * on a window device pump messages once per painted pixel, and the running-drawing tests count
 * these pumps.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "charts/fractal.h"
#include "platform/devices.h"
#include "platform/runtime.h"
#include "tests/charts/chartutil.h"

namespace {

// Puts the fractal maker in place and a fixed clock and random source; the
// real ones are put back afterwards.
class FractalTest : public ::testing::Test {
protected:
    void SetUp() override {
        installFractalObject();
        // The colour table is filled only when it is empty, because the table-colouring test reads
        // its size and its last entry.
        if (gaColorTable.empty())
            SETCOLORARRAY();
        setFractalClock([] { return 1234u; });
        // The table is emptied so that windows recorded by an earlier test cannot stop or block
        // this test's drawings.
        gaRunningFractals = {};
    }
    void TearDown() override {
        setFractalClock({});
        setFractalRandomSource({});
        platform::setMessagePump({});
        gaRunningFractals = {};
    }
};

// Builds an array of kFractalParamCount entries, all nil except the given ones, whose positions
// count from 1.
ARRAY params(std::initializer_list<std::pair<int, USUAL>> entries) {
    ARRAY a = makeArray(kFractalParamCount);
    for (const auto& [pos, value] : entries)
        (*a)[static_cast<size_t>(pos - 1)] = value;
    return a;
}

// Numbers match within 1e-6 because the parameters pass through float. Any other pair matches only
// when both are nil, so two equal strings compare unequal.
bool same(const USUAL& a, const USUAL& b) {
    if (a.kind() != b.kind())
        return false;
    if (a.isNumber())
        return std::fabs(a.asNumber() - b.asNumber()) < 1e-6;
    return a.isNil();
}

// Backs the surface with a widget, so its drawings run as screen drawings and pump messages,
// unlike the memory canvas.
struct WindowCanvas {
    QWidget widget;
    platform::WindowDevice device{&widget};
    std::unique_ptr<GRAPHICS> g;
    explicit WindowCanvas(int size) {
        widget.resize(size, size);
        device._NDEVICETYP = 0;
        g = std::make_unique<GRAPHICS>(&device);
    }
    uint32_t at(int x, int y) { return chartPixel(device.screen(), x, y); }
};

}  // namespace

// ---------------------------------------------------------------- parameters

TEST_F(FractalTest, EmptyArrayComesBackWithEveryDefault) {
    // An empty array is grown to 22 entries holding every default. Positions 9 and 10 stay nil, so
    // no Julia point is chosen.
    ARRAY a = makeArray();
    ChartCanvas c(4);
    c.g.PAINTFRACTAL(0, 0, 4, 4, {}, a, {});
    ASSERT_EQ(a->size(), 22u);
    const std::vector<USUAL> expected{1.1, -1.1, 0.5, -1.5, 64, 65, 4.0, 2.0, USUAL(), USUAL(), 3,
                                      0,   1,    5,   0,    1,  0,  0,   0,   5,      0,      0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(same((*a)[i], expected[i])) << "position " << i + 1;
}

TEST_F(FractalTest, InvalidEntriesAreRepairedInTheCallersArray) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, USUAL>> in;
        std::vector<std::pair<int, USUAL>> out;  // expected entries afterwards
        bool julia;
    };
    // A maximum iteration count over its range falls back to 64, and the cut-off is then set one
    // above it, to 65. A Julia real part out of range becomes 0, the imaginary part is cleared,
    // and this call stays non-Julia. An imaginary part out of range becomes 0 only when a valid
    // real part is present; otherwise both are cleared.
    const std::vector<Case> cases{
        {"maxiter too large", {{5, 300}}, {{5, 64}, {6, 65}}, false},
        {"cutoff above maxiter", {{5, 64}, {6, 70}}, {{5, 64}, {6, 65}}, false},
        {"valid cutoff kept", {{5, 40}, {6, 3}}, {{5, 40}, {6, 3}}, false},
        {"text and logic", {{1, "x"}, {11, true}, {9, "a"}, {10, false}},
         {{1, 1.1}, {11, 3}, {9, USUAL()}, {10, USUAL()}}, false},
        {"julia re out of range", {{9, 5.0}}, {{9, 0.0}, {10, USUAL()}}, false},
        {"julia re only", {{9, 0.3}}, {{9, 0.3}, {10, USUAL()}}, true},
        {"julia im out of range after valid re", {{9, 0.3}, {10, 7.0}}, {{9, 0.3}, {10, 0.0}}, true},
        {"julia im out of range, re empty", {{10, 7.0}}, {{9, USUAL()}, {10, USUAL()}}, false},
        {"formula 15", {{22, 15}}, {{22, 0}}, false},
        {"reversed window kept", {{1, -1.1}, {2, 1.1}}, {{1, -1.1}, {2, 1.1}}, false},
        {"bailout below range", {{7, -0.5}}, {{7, 4.0}}, false},
    };
    for (const Case& k : cases) {
        ARRAY a = makeArray(kFractalParamCount);
        for (const auto& [pos, v] : k.in)
            (*a)[static_cast<size_t>(pos - 1)] = v;
        // Normalising writes its repairs back into the array as well as returning the parameters,
        // which is what the expected entries are checked against.
        const FractalParams p = normaliseFractalParams(*a);
        EXPECT_EQ(p.julia, k.julia) << k.name;
        for (const auto& [pos, v] : k.out)
            EXPECT_TRUE(same((*a)[static_cast<size_t>(pos - 1)], v)) << k.name << " position " << pos;
    }
    // A repaired Julia entry makes the next drawing with the array a Julia set.
    ARRAY a = params({{9, 5.0}});
    normaliseFractalParams(*a);
    const FractalParams again = normaliseFractalParams(*a);
    EXPECT_TRUE(again.julia);
    EXPECT_EQ(again.juliaRe, 0.0f);
}

TEST_F(FractalTest, ArraysShorterOrLongerAndNil) {
    // The two-entry array is grown to 22 with its own values kept. The longer array keeps its
    // extra entry untouched, and a nil array simply draws with the defaults.
    ARRAY shortArray = makeArrayOf({0.2, -0.2});
    ARRAY longArray = params({});
    longArray->push_back("extra");
    ChartCanvas c(3);
    c.g.PAINTFRACTAL(0, 0, 3, 3, {}, shortArray, {});
    c.g.PAINTFRACTAL(0, 0, 3, 3, {}, longArray, {});
    c.g.PAINTFRACTAL(0, 0, 3, 3, {}, {}, {});  // all defaults, nothing to give back
    ASSERT_EQ(shortArray->size(), 22u);
    EXPECT_DOUBLE_EQ((*shortArray)[0].asNumber(), 0.2);
    EXPECT_TRUE(same((*shortArray)[4], 64));
    ASSERT_EQ(longArray->size(), 23u);
    EXPECT_EQ((*longArray)[22].asString(), "extra");
}

// ---------------------------------------------------------------- rendering

TEST_F(FractalTest, TinyMandelbrotRegionHasExactColours) {
    // Columns map to x = -2 .. 2, rows to y = -1 (row 0) and 0 (row 1).
    ChartCanvas c(5);
    // Escaped points ramp from this blue line colour towards white; points that never escape come
    // out black in this mode.
    c.g._NLINECOLOR = static_cast<uint32_t>(RGB(0, 0, 160));
    ARRAY a = params({{1, 1.0}, {2, 0.0}, {3, 3.0}, {4, -1.0}, {13, 3}, {14, 1}});
    c.g.PAINTFRACTAL(0, 0, 5, 2, {}, a, {});
    // Red and green rise linearly with the count n out of 64, using integer division: n = 3 gives
    // 255·3/64 = 11.
    auto escaped = [](int n) { const int v = 255 * n / 64; return static_cast<uint32_t>(RGB(v, v, 255)); };
    const uint32_t inside = 0;
    const uint32_t row1[5] = {inside, inside, inside, escaped(3), escaped(2)};
    const uint32_t row0[5] = {escaped(1), escaped(3), inside, escaped(2), escaped(1)};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(c.at(x, 1), row1[x]) << "column " << x << " row 1";
        EXPECT_EQ(c.at(x, 0), row0[x]) << "column " << x << " row 0";
        EXPECT_EQ(c.at(x, 2), kWhite) << "above the box";
    }
    // The surface keeps the window it drew for a later mode-4 drawing.
    EXPECT_FLOAT_EQ(c.g._R4TOPV, 1.0f);
    EXPECT_FLOAT_EQ(c.g._R4LEFTV, -1.0f);
}

TEST_F(FractalTest, ColouringModes) {
    FractalParams p;
    p.maxIter = 60;
    p.outMode = 7;
    FractalColouring rainbow(p, 0, 0xFFFFFF, 411);
    // In mode 7 the full count of 60 reaches pure red, while small counts stay close to blue.
    EXPECT_EQ(*rainbow.colour({10, 9.0f}), static_cast<uint32_t>(RGB(0, 127, 255)));
    EXPECT_EQ(*rainbow.colour({60, 9.0f}), static_cast<uint32_t>(RGB(255, 0, 0)));
    EXPECT_EQ(*rainbow.colour({1, 9.0f}), static_cast<uint32_t>(RGB(0, 12, 255)));

    // Unreduced line colour, inverted by mode 4, linear ramp at t = 0.
    FractalParams q;
    q.outMode = 4;
    q.outFlags = 4;
    q.outCurve = 3;
    q.maxIter = 64;
    FractalColouring inverted(q, static_cast<uint32_t>(RGB(0, 0, 160)), 0xFFFFFF, 411);
    EXPECT_EQ(*inverted.colour({64, 5.0f}), static_cast<uint32_t>(RGB(255, 255, 255)));  // t = 1: white
    q.outFlags = 5;  // towards black
    FractalColouring dark(q, static_cast<uint32_t>(RGB(0, 0, 160)), 0xFFFFFF, 411);
    EXPECT_EQ(*dark.colour({64, 5.0f}), 0u);

    // The cut-off and the colour table.
    FractalParams t;
    t.maxIter = 64;
    t.cutoff = 1;
    t.cutoffValid = true;
    t.outMode = 6;
    // With cut-off 1 marked valid, count 31 gets no colour, while count 64 takes the table's last
    // entry.
    FractalColouring table(t, 0, 0xFFFFFF, static_cast<int32_t>(gaColorTable.size()));
    EXPECT_FALSE(table.colour({31, 5.0f}));
    const auto& last = gaColorTable.back();
    EXPECT_EQ(*table.colour({64, 5.0f}), static_cast<uint32_t>(RGB(last[0], last[1], last[2])));

    // Mode 0 on both sides paints nothing.
    FractalParams none;
    none.outMode = 0;
    none.inMode = 0;
    FractalColouring nothing(none, 0, 0xFFFFFF, 411);
    EXPECT_FALSE(nothing.colour({3, 9.0f}));
    // Count 65, one past the default 64 iterations, is an inside point and 3 an escaped one; in
    // mode 0 neither gets a colour.
    EXPECT_FALSE(nothing.colour({65, 1.0f}));
}

TEST_F(FractalTest, DefaultColoursOnBlueLines) {
    // Escaped points ramp from blue towards white, inside points are white.
    FractalParams p;
    FractalColouring c(p, static_cast<uint32_t>(RGB(0, 0, 160)), 0xFFFFFF, 411);
    // Default parameters raise n/64 to the power 0.25. For n = 1 that is about 0.354, so red and
    // green are 90.
    const int v = static_cast<int>(255.0f * static_cast<float>(std::pow(1.0 / 64.0, 0.25)));
    EXPECT_EQ(*c.colour({1, 5.0f}), static_cast<uint32_t>(RGB(v, v, 255)));
    EXPECT_EQ(*c.colour({65, 1.0f}), 0xFFFFFFu);
}

TEST_F(FractalTest, EscapeVariantsAndBailout) {
    FractalParams p;
    // Bailout 0 is used as set, without normalising. The point 0.1 escapes after one step, while
    // the origin stays at 0 and runs to 65, one past the 64 iterations.
    p.bailout = 0.0f;
    EXPECT_EQ(iterateFractalPoint(p, 0.1f, 0.0f).n, 1);
    EXPECT_EQ(iterateFractalPoint(p, 0.0f, 0.0f).n, 65);
    // Variant 1 tests only the real part: with no cross term the imaginary
    // part jumps to 2.5 after the first step, the real part only after the
    // second.
    FractalParams v1;
    v1.formula = 1;
    v1.julia = true;
    v1.multiplier = 0.0f;
    v1.juliaRe = 1.9f * 1.9f;
    v1.juliaIm = 2.5f;
    EXPECT_EQ(iterateFractalPoint(v1, 0.0f, 1.9f).n, 3);
    FractalParams v0 = v1;
    v0.formula = 0;
    // Variant 0 also tests the imaginary part, so the same point stops one step earlier, at 2.
    EXPECT_EQ(iterateFractalPoint(v0, 0.0f, 1.9f).n, 2);
}

// ---------------------------------------------------------------- pixel orders

TEST_F(FractalTest, PixelOrders) {
    auto rows = [](int height) {
        // Order 2 interleaves rows. On a one-column picture the lambda records only the row of
        // each visited pixel.
        FractalPixelOrder o(2, 1, height, {});
        std::vector<int> r;
        int row, col;
        while (o.next(row, col))
            r.push_back(row);
        return r;
    };
    // Six rows are visited as 0, 4, 2, 3, 1, 5, so coarse rows appear before the gaps between them
    // are filled.
    EXPECT_EQ(rows(6), (std::vector<int>{0, 4, 2, 3, 1, 5}));
    EXPECT_EQ(rows(7), (std::vector<int>{0, 6, 2, 4, 3, 5, 1}));

    // Orders 0, 1, 3 and 4 must visit every pixel exactly once, for wide, tall and one-pixel
    // pictures. seq steps by 0.37 modulo 1 and serves as the random source.
    double seq = 0.0;
    for (int order : {0, 1, 3, 4})
        for (auto [w, h] : {std::pair{7, 4}, std::pair{3, 9}, std::pair{1, 1}}) {
            FractalPixelOrder o(order, w, h, [&] { seq = std::fmod(seq + 0.37, 1.0); return seq; });
            std::set<std::pair<int, int>> seen;
            int row, col, count = 0;
            while (o.next(row, col)) {
                ++count;
                ASSERT_TRUE(row >= 0 && row < h && col >= 0 && col < w) << order;
                seen.insert({row, col});
            }
            EXPECT_EQ(count, w * h) << "order " << order;
            EXPECT_EQ(static_cast<int>(seen.size()), w * h) << "order " << order;
        }
    // The spiral starts in the middle and goes up, right, down, down.
    FractalPixelOrder s(3, 9, 9, {});
    std::vector<std::pair<int, int>> first;
    int row, col;
    for (int i = 0; i < 5 && s.next(row, col); ++i)
        first.push_back({row, col});
    EXPECT_EQ(first, (std::vector<std::pair<int, int>>{{4, 4}, {5, 4}, {5, 5}, {4, 5}, {3, 5}}));
}

// ---------------------------------------------------------------- zoom

TEST_F(FractalTest, ZoomTargetIsTheSegmentWithMostDetail) {
    ChartCanvas c(4);
    FractalParams p;
    p.zoomMode = 1;
    FractalZoom z(p, 400, 300);
    // Only columns 160 to 239 of row 0 show detail, alternating scores 1 and 2; every other column
    // scores 100.
    for (int col = 0; col < 400; ++col)
        z.score(0, col, col >= 160 && col < 240 ? 1 + col % 2 : 100, true);
    for (int col = 0; col < 400; ++col)
        z.score(1, col, 100, true);
    // The target is the middle column of that segment, 200, in row 0.
    EXPECT_EQ(z.targetX(), 200.0f);
    EXPECT_EQ(z.targetY(), 0.0f);
    // finish receives the current window (top 1.1, bottom −1.1, then −1.5 and 0.5 across) and
    // stores the next one. The 80-column segment is a fifth of 400, so the width shrinks from 2.0
    // to 0.4 and the height from 2.2 to 0.44.
    z.finish(c.g, 1.1f, -1.1f, -1.5f, 0.5f);
    EXPECT_NEAR(c.g._R4RIGHT - c.g._R4LEFT, 0.4, 1e-5);
    EXPECT_NEAR(c.g._R4TOP - c.g._R4BOTTOM, 0.44, 1e-5);
    EXPECT_NEAR((c.g._R4RIGHT + c.g._R4LEFT) / 2, -1.5 + 2.0 * 199 / 399, 1e-5);

    // No escaped pixel: half the window around the box centre.
    FractalZoom none(p, 400, 300);
    for (int col = 0; col < 400; ++col)
        none.score(0, col, 100, true);
    none.finish(c.g, 1.1f, -1.1f, -1.5f, 0.5f);
    EXPECT_NEAR(c.g._R4RIGHT - c.g._R4LEFT, 1.0, 1e-5);
    EXPECT_NEAR(c.g._R4TOP - c.g._R4BOTTOM, 1.1, 1e-5);
    EXPECT_NEAR((c.g._R4RIGHT + c.g._R4LEFT) / 2, -1.5 + 2.0 * 199 / 399, 1e-5);

    // The frame of a target in the bottom row is clipped to row 0.
    FractalParams framed = p;
    framed.zoomFrame = 1;
    FractalZoom f(framed, 400, 300);
    for (int col = 0; col < 400; ++col)
        f.score(0, col, col < 80 ? 1 + col % 2 : 100, true);
    const auto frame = f.finish(c.g, 1.1f, -1.1f, -1.5f, 0.5f);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->y1, 0);
    EXPECT_EQ(frame->x1, 0);
    EXPECT_EQ(frame->x2, 80);
    EXPECT_EQ(frame->y2, 30);
}

TEST_F(FractalTest, RepeatedZoomDrawingsShrinkUntilPrecisionRunsOut) {
    ChartCanvas c(10);
    int drawings = 0;
    float lastHeight = 2.2f;
    // Each mode-3 drawing shrinks the window height by a factor of 5. This repeats until float
    // precision runs out and _R4TOP comes back as 0, which stops the loop.
    while (drawings < 40) {
        ARRAY a = params({{18, 3}});
        c.g.PAINTFRACTAL(0, 0, 10, 10, {}, a, {});
        ++drawings;
        if (c.g._R4TOP == 0.0f)
            break;
        const float h = c.g._R4TOP - c.g._R4BOTTOM;
        EXPECT_NEAR(h, lastHeight / 5.0f, lastHeight * 0.01f);
        lastHeight = h;
    }
    EXPECT_EQ(c.g._R4TOP, 0.0f);
    // Precision is exhausted in fewer than 15 drawings.
    EXPECT_LT(drawings, 15);
    // Mode 4 with no earlier window on a new surface draws parameters 1 to 4.
    ChartCanvas fresh(4);
    fresh.g.PAINTFRACTAL(0, 0, 4, 4, {}, params({{18, 4}}), {});
    EXPECT_FLOAT_EQ(fresh.g._R4TOPV, 1.1f);
}

// ---------------------------------------------------------------- running drawings

TEST_F(FractalTest, NewerDrawingOfTheSameWindowStopsTheOlder) {
    WindowCanvas w(6);
    int pumps = 0;
    // The first pump starts a second drawing of the same window from within the first one.
    platform::setMessagePump([&] {
        if (++pumps == 1) {
            // A repaint dispatched from inside the first drawing: all black.
            w.g->PAINTFRACTAL(0, 0, 4, 4, {}, params({{11, 1}, {14, 1}}), true);
        }
    });
    // The older drawing: inside and escaped points both white-ish, never black.
    w.g->PAINTFRACTAL(0, 0, 4, 4, {}, params({{11, 2}, {14, 2}}), true);
    // The nested drawing painted 16 pixels, the older one only its first.
    EXPECT_EQ(pumps, 17);
    int black = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            black += w.at(x, y) == 0 ? 1 : 0;
    // Every pixel but (0, 0) is black: the older drawing's single pixel lands there, and that
    // drawing then stops.
    EXPECT_EQ(black, 15);
    EXPECT_EQ(w.at(0, 0), kWhite);
    // Neither the stopped drawing nor the finished one leaves its window in the running table.
    for (const RUNNINGFRACTAL& r : gaRunningFractals)
        EXPECT_EQ(r.window, nullptr);
}

TEST_F(FractalTest, NonScreenDrawingsAndAFullTableRunToTheEnd) {
    int pumps = 0;
    platform::setMessagePump([&] { ++pumps; });
    ChartCanvas memory(3);
    // A memory device never pumps messages and runs straight through to the end.
    memory.g.PAINTFRACTAL(0, 0, 3, 3, {}, params({{11, 1}, {14, 1}}), true);
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(memory.at(2, 2), 0u);

    // Every table entry is given to another window, so no slot is free. The new drawing still
    // paints all 9 pixels, pumping after each, and leaves the entries as they were.
    static int others[50];
    for (size_t i = 0; i < gaRunningFractals.size(); ++i)
        gaRunningFractals[i].window = &others[i];
    WindowCanvas w(4);
    w.g->PAINTFRACTAL(0, 0, 3, 3, {}, params({{11, 1}, {14, 1}}), true);
    EXPECT_EQ(pumps, 9);
    for (size_t i = 0; i < gaRunningFractals.size(); ++i)
        EXPECT_EQ(gaRunningFractals[i].window, &others[i]);
}
