#include <gtest/gtest.h>

#include "graphics/graphics.h"
#include "platform/devices.h"
#include "tests/graphics/gtestutil.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000;

struct Canvas : TestCanvas {
    Canvas(int w = 40, int h = 30) : TestCanvas(w, h) {}
};

using Extent = std::array<int, 4>;

}  // namespace

TEST(Rectangles, CornersIncludedAndOnePixel) {
    Canvas c;
    c.g.PAINTRECTANGLE(0, 0, 9, 9);
    EXPECT_EQ(c.extent(), (Extent{0, 0, 9, 9}));  // 10 x 10 pixels, both corners included
    EXPECT_EQ(c.at(0, 0), kBlack);
    EXPECT_EQ(c.at(9, 9), kBlack);
    EXPECT_EQ(c.at(5, 5), kWhite);  // outline only

    Canvas one;
    one.g.SETLINECOLOR(12).SETFILLCOLOR(9);
    one.g.PAINTRECTANGLE(5.2, 6.1, 0.2, 0.3, 1);  // both corners on pixel (5, 6)
    EXPECT_EQ(one.extent(), (Extent{5, 6, 5, 6}));
    EXPECT_EQ(one.at(5, 6), kRed);  // the line colour, no fill

    Canvas a, b;
    a.g.PAINTRECTANGLE(2, 3, 4, 5);
    b.g.PAINTRECTANGLEALIGNED(6, 8, 2, 3);
    EXPECT_EQ(a.device.image(), b.device.image());
    EXPECT_EQ(a.extent(), (Extent{2, 3, 6, 8}));

    Canvas anchored;
    anchored.g.SETWORLDORIGIN(0, 10);
    anchored.g.PAINTRECTANGLE(2, 3, 4, 5, 1, 2);  // top-left at (2, 3): from (2, -2) to (6, 3)
    EXPECT_EQ(anchored.extent(), (Extent{2, 8, 6, 13}));
    Canvas centred;
    centred.g.PAINTRECTANGLEALIGNED(30, 20, 20, 10, 0, 10);  // normalised box centred on (20, 10)
    EXPECT_EQ(centred.extent(), (Extent{15, 5, 25, 15}));
}

TEST(Rectangles, FillCodesAndRoundedEdges) {
    Canvas solid;
    solid.g.SETFILLCOLOR(12).PAINTRECTANGLE(1, 1, 8, 6, 1);
    EXPECT_EQ(solid.at(1, 1), kBlack);
    EXPECT_EQ(solid.at(4, 4), kRed);
    EXPECT_EQ(solid.at(9, 7), kBlack);

    Canvas none;
    none.g.SETFILLCOLOR(12).SETFILLHATCH(160).PAINTRECTANGLE(1, 1, 8, 6, 1);
    EXPECT_EQ(none.at(4, 4), kWhite);
    EXPECT_EQ(none.at(9, 7), kBlack);

    // Code 4: cross hatch lines in the hatch colour over the fill colour;
    // 132 the same lines with the gaps left as they were.
    Canvas hatch, clear;
    hatch.g.SETFILLCOLOR(12).SETFILLHATCHCOLOR(9).SETFILLHATCH(4).PAINTRECTANGLE(0, 0, 39, 29, 1);
    clear.g.SETFILLCOLOR(12).SETFILLHATCHCOLOR(9).SETFILLHATCH(132).PAINTRECTANGLE(0, 0, 39, 29, 1);
    int hatchBlue = 0, hatchRed = 0, clearBlue = 0, clearRed = 0, clearWhite = 0;
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 39; ++x) {
            hatchBlue += hatch.at(x, y) == kBlue;
            hatchRed += hatch.at(x, y) == kRed;
            clearBlue += clear.at(x, y) == kBlue;
            clearRed += clear.at(x, y) == kRed;
            clearWhite += clear.at(x, y) == kWhite;
        }
    EXPECT_GT(hatchBlue, 0);
    EXPECT_EQ(hatchBlue + hatchRed, 38 * 28);
    EXPECT_EQ(clearBlue, hatchBlue);
    EXPECT_EQ(clearRed, 0);
    EXPECT_EQ(clearWhite, hatchRed);

    // Pattern 192: the 8 x 8 pattern on a transparent background; element 1
    // is the bottom-left pixel of each tile.
    Canvas pattern;
    std::vector<std::vector<ColourArg>> cells(8, std::vector<ColourArg>(8, ColourArg(15)));
    cells[7][0] = 12;
    pattern.g.SETFILLPATTERN(cells).SETFILLHATCH(192).SETLINEPATTERN(5);
    pattern.g.PAINTRECTANGLE(0, 0, 40, 30, 1);
    const int top = 29;  // device row 0 is canvas row 29: tiles start at the device's top-left
    EXPECT_EQ(pattern.at(0, top - 7), kRed);
    EXPECT_EQ(pattern.at(8, top - 15), kRed);
    EXPECT_EQ(pattern.at(1, top - 7), kWhite);
    EXPECT_EQ(pattern.at(0, top - 6), kWhite);

    // With factor 1.4 the plain rectangle's right edge is R(2.8) = 3; the
    // rounded one converts the width as a length: R(1.4) + R(1.4) = 2.
    Canvas plain, rounded;
    plain.g.SETWORLDSYSTEM(1.4, 1.0).PAINTRECTANGLE(1, 2, 1, 5);
    rounded.g.SETWORLDSYSTEM(1.4, 1.0).PAINTRECTANGLEROUNDED(1, 2, 1, 5, 0, 0);
    EXPECT_EQ(plain.extent()[2], 3);
    EXPECT_EQ(rounded.extent()[2], 2);
    EXPECT_EQ(plain.extent()[0], 1);
    EXPECT_EQ(rounded.extent()[0], 1);
}

TEST(Polygons, AutoCloseAndFill) {
    Canvas open, closed;
    open.g.PAINTPOLYGON(rows({{2, 2}, {20, 2}, {2, 20}}));
    closed.g.PAINTPOLYGON(rows({{2, 2}, {20, 2}, {2, 20}, {2, 2}}));
    EXPECT_EQ(open.device.image(), closed.device.image());
    for (int y = 2; y <= 20; ++y)
        EXPECT_EQ(open.at(2, y), kBlack) << y;  // the closing edge back to the first point
    EXPECT_EQ(open.at(8, 8), kWhite);

    Canvas two;
    two.g.PAINTPOLYGON(rows({{2, 5}, {12, 5}}));  // a line there and back
    EXPECT_EQ(two.extent(), (Extent{2, 5, 12, 5}));
    Canvas empty, single;
    empty.g.PAINTPOLYGON(makeArray());
    single.g.PAINTPOLYGON(rows({{5, 5}}));
    EXPECT_EQ(empty.extent()[2], -1);
    EXPECT_EQ(single.extent()[2], -1);

    // Code 160 fills polygons solid in the fill colour, but only when asked.
    Canvas filled, outline;
    filled.g.SETFILLCOLOR(12).SETFILLHATCH(160).PAINTPOLYGON(rows({{2, 2}, {20, 2}, {2, 20}}), 1);
    outline.g.SETFILLCOLOR(12).SETFILLHATCH(160).PAINTPOLYGON(rows({{2, 2}, {20, 2}, {2, 20}}), 0);
    EXPECT_EQ(filled.at(6, 6), kRed);
    EXPECT_EQ(filled.at(2, 2), kBlack);
    EXPECT_EQ(outline.at(6, 6), kWhite);
}

TEST(Ellipses, BoxesAndParts) {
    Canvas small;
    small.g.PAINTELLIPSE(10, 10, 2.6, 2.6);  // box 2 * R(2.6) = 6, not R(5.2) = 5
    EXPECT_EQ(small.extent(), (Extent{7, 8, 12, 13}));

    Canvas centred(30, 20);
    centred.g.SETWORLDORIGIN(12, 8);
    centred.g.PAINTELLIPSE(0, 0, 10, 5);  // box (-10, -5) to (10, 5)
    EXPECT_EQ(centred.extent(), (Extent{2, 4, 21, 13}));
    Canvas corner(30, 20);
    corner.g.PAINTELLIPSE(0, 0, 10, 5, 0, 0);  // box (0, 0) to (20, 10)
    EXPECT_EQ(corner.extent(), (Extent{0, 1, 19, 10}));
    // The figure is symmetric in its box.
    for (int y = 1; y <= 10; ++y)
        for (int x = 0; x <= 19; ++x)
            EXPECT_EQ(corner.at(x, y), corner.at(19 - x, 11 - y)) << x << "," << y;

    Canvas filled;
    filled.g.SETFILLCOLOR(12).PAINTELLIPSE(20, 15, 8, 6, 1);
    EXPECT_EQ(filled.at(20, 15), kRed);
    Canvas hollow;
    hollow.g.SETFILLCOLOR(12).SETFILLHATCH(160).PAINTELLIPSE(20, 15, 8, 6, 1);
    EXPECT_EQ(hollow.at(20, 15), kWhite);
    EXPECT_EQ(hollow.extent(), filled.extent());

    // Sector 0 to 90: the upper right quarter; 90 to 0 the other three.
    Canvas quarter, rest;
    quarter.g.SETFILLCOLOR(12).PAINTELLIPSESECTOR(20, 15, 10, 10, 0, 90, 1);
    rest.g.SETFILLCOLOR(12).PAINTELLIPSESECTOR(20, 15, 10, 10, 90, 0, 1);
    EXPECT_EQ(quarter.at(24, 19), kRed);
    EXPECT_EQ(quarter.at(16, 19), kWhite);
    EXPECT_EQ(quarter.at(24, 11), kWhite);
    EXPECT_EQ(rest.at(24, 19), kWhite);
    EXPECT_EQ(rest.at(16, 19), kRed);
    EXPECT_EQ(rest.at(16, 11), kRed);
    EXPECT_EQ(rest.at(24, 11), kRed);
    Canvas minus, threeQuarters;
    minus.g.SETFILLCOLOR(12).PAINTELLIPSESECTOR(20, 15, 10, 10, -90, 0, 1);
    threeQuarters.g.SETFILLCOLOR(12).PAINTELLIPSESECTOR(20, 15, 10, 10, 270, 0, 1);
    EXPECT_EQ(minus.device.image(), threeQuarters.device.image());
    EXPECT_EQ(minus.at(16, 19), kRed);

    // The curve never fills; a segment with code 160 is an outline.
    Canvas curve;
    curve.g.SETFILLCOLOR(12).PAINTELLIPSECURVE(20, 15, 10, 10, 0, 90);
    EXPECT_EQ(curve.at(24, 19), kWhite);
    EXPECT_NE(curve.extent()[2], -1);
    Canvas segment;
    segment.g.SETFILLCOLOR(12).SETFILLHATCH(160).PAINTELLIPSESEGMENT(20, 15, 10, 10, 0, 180, 1);
    EXPECT_EQ(segment.at(24, 15), kWhite);
}

TEST(LinesAndPoints, GroupsAndColours) {
    Canvas c;
    c.g.PAINTLINEGROUP(rows({{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(c.at(5, 0), kBlack);
    EXPECT_EQ(c.at(10, 5), kBlack);
    EXPECT_EQ(c.at(5, 5), kWhite);

    Canvas mixed, parts;
    mixed.g.PAINTLINEGROUP(rows({{0, 0, 5, 5}, {10, 0}}));
    parts.g.PAINTLINE(0, 0, 5, 5).PAINTLINE(5, 5, 10, 0);
    EXPECT_EQ(mixed.device.image(), parts.device.image());

    ARRAY points = rows({{0, 0, 7}, {8, 0}, {8, 8}});
    Canvas shifted, plain;
    shifted.g.PAINTLINEGROUP(points, 20, 10);
    plain.g.PAINTLINEGROUP(rows({{20, 10}, {28, 10}, {28, 18}}));
    EXPECT_EQ(shifted.device.image(), plain.device.image());  // the third number of a vertex row is ignored
    EXPECT_EQ(points->at(0).asArray()->size(), 3u);           // the caller's rows are unchanged
    EXPECT_EQ(points->at(1).asArray()->at(0).asNumber(), 8.0);

    Canvas dots;
    dots.g.SETLINECOLOR(9);
    dots.g.PAINTPOINTGROUP(rows({{1, 1, 12}, {2, 2}, {3, 3}}));
    EXPECT_EQ(dots.at(1, 1), kRed);
    EXPECT_EQ(dots.at(2, 2), kRed);
    EXPECT_EQ(dots.at(3, 3), kRed);
    ARRAY second = rows({{1, 1}});
    ARRAY row = makeArray();
    row->push_back(2.0);
    row->push_back(2.0);
    row->push_back(makeColourValue(COLOR(0, 255, 0)));
    second->push_back(row);
    dots.g.PAINTPOINTGROUP(second, 10, 0);
    EXPECT_EQ(dots.at(11, 1), kBlue);
    EXPECT_EQ(dots.at(12, 2), 0x00FF00u);

    // Raster operations: XOR twice gives the pixel back.
    Canvas x;
    x.g.SETLINECOLOR(12).SETRASTERMODE(7);
    x.g.PAINTPOINT(4, 4);
    EXPECT_EQ(x.at(4, 4), 0xFFFF00u);  // white xor red
    x.g.PAINTPOINT(4, 4);
    EXPECT_EQ(x.at(4, 4), kWhite);

    // A dashed line leaves its gaps as they were.
    Canvas dashed;
    dashed.g.SETFILLCOLOR(12).PAINTRECTANGLE(0, 0, 39, 4, 1);
    dashed.g.SETLINECOLOR(9).SETLINEPATTERN(1).PAINTLINE(1, 2, 38, 2);
    int red = 0, blue = 0;
    for (int x2 = 1; x2 < 38; ++x2) {
        red += dashed.at(x2, 2) == kRed;
        blue += dashed.at(x2, 2) == kBlue;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(red + blue, 37);
}

TEST(Clipping, RoundingModesAndReplacement) {
    Canvas c(60, 50);
    c.g.SETCLIPREGION(10.6, 20.2, 30, 20);
    EXPECT_EQ(c.g._NCLIPX, 11u);
    EXPECT_EQ(c.g._NCLIPY, 20u);
    EXPECT_EQ(c.g._NCLIPWIDTH, 30u);
    EXPECT_EQ(c.g._NCLIPHEIGHT, 20u);
    c.g.SETFILLCOLOR(12).SETLINECOLOR(12).PAINTRECTANGLE(0, 0, 59, 49, 1);
    EXPECT_EQ(c.extent(), (Extent{11, 20, 41, 40}));

    // A later region replaces the earlier one; it is not intersected.
    c.g.SETCLIPREGION(0, 0, 5, 5);
    c.g.SETLINECOLOR(9).PAINTPOINT(2, 2).PAINTPOINT(20, 25);
    EXPECT_EQ(c.at(2, 2), kBlue);
    EXPECT_EQ(c.at(20, 25), kRed);

    c.g.SETWORLDSYSTEM(2, 2).SETWORLDORIGIN(5, 5);
    c.g.SETCLIPREGION(10, 20, 1, 1, 1);
    EXPECT_EQ(c.g._NCLIPX, 25u);
    EXPECT_EQ(c.g._NCLIPY, 45u);
    EXPECT_EQ(c.g._NCLIPWIDTH, 2u);
    c.g.SETCLIPREGION(30, 30, 100, 50, 0, 10);
    EXPECT_EQ(c.g._NCLIPX, static_cast<uint32_t>(-20));
    EXPECT_EQ(c.g._NCLIPY, 5u);

    c.g.SETCLIPREGION();
    EXPECT_EQ(c.g._NCLIPX, 0u);
    EXPECT_EQ(c.g._NCLIPY, 0u);
    EXPECT_EQ(c.g._NCLIPWIDTH, 60u);
    EXPECT_EQ(c.g._NCLIPHEIGHT, 50u);
    c.g.SETWORLDSYSTEM(1, 1).SETWORLDORIGIN(0, 0);
    c.g.SETLINECOLOR(16).PAINTPOINT(0, 0).PAINTPOINT(59, 49);
    EXPECT_EQ(c.at(0, 0), kBlack);
    EXPECT_EQ(c.at(59, 49), kBlack);
}

TEST(Clipping, WindowClipsBothContexts) {
    QWidget widget;
    widget.resize(40, 30);
    platform::WindowDevice device(&widget);
    GRAPHICS g(&device);
    g.SETCLIPREGION(5, 5, 10, 10);
    g.SETFILLCOLOR(12).PAINTRECTANGLE(0, 0, 39, 29, 1);
    EXPECT_EQ(canvasPixel(device.screen(), 4, 10), kWhite);
    EXPECT_EQ(canvasPixel(device.screen(), 10, 10), kRed);
    EXPECT_EQ(device.screen(), g._PREFRESHBMP->image());
}

TEST(Rectangles, RasterOperationMeetsEveryPixelOnce) {
    Canvas c;
    c.g.SETRASTERMODE(6);  // R2_NOT inverts what lies below
    c.g.PAINTRECTANGLE(2, 2, 10, 8, 1);
    for (int y = 2; y <= 10; ++y)
        for (int x = 2; x <= 12; ++x)
            ASSERT_EQ(c.at(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(c.at(13, 5), kWhite);
    c.g.PAINTRECTANGLE(2, 2, 10, 8, 1);  // twice gives the pixels back
    EXPECT_EQ(c.extent()[2], -1);
}
