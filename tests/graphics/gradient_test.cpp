#include <gtest/gtest.h>

#include "graphics/graphics.h"
#include "platform/devices.h"
#include "tests/graphics/gtestutil.h"

namespace {

uint32_t rgb(int r, int g, int b) { return static_cast<uint32_t>(r | (g << 8) | (b << 16)); }

struct Canvas : TestCanvas {
    Canvas(int w, int h, COLOR background, COLOR gradient) : TestCanvas(w, h) {
        g.SETBACKGROUNDCOLOR(background).SETGRADIENTCOLOR(gradient);
    }
};

}  // namespace

TEST(SpotCanvas, DirectionSevenStartsTopLeftAndRampReachesItsEnd) {
    Canvas c(200, 100, COLOR(0, 0, 0), COLOR(255, 255, 255));
    c.g.PAINTSPOTCANVAS(10, 7);
    EXPECT_EQ(c.at(0, 99), rgb(1, 1, 1));  // top-left: the first ramp pixel, one step from the background
    // Strength 10 on a width of 200: the ramp reaches the gradient colour at
    // its pixel 400, which the bottom row ends with.
    EXPECT_EQ(c.at(199, 0), 0xFFFFFFu);
    EXPECT_EQ(c.at(198, 0), rgb(254, 254, 254));
    // Colours grow away from the spot along rows and down the columns.
    EXPECT_LT(c.at(50, 99) & 0xFF, c.at(150, 99) & 0xFF);
    EXPECT_LT(c.at(0, 90) & 0xFF, c.at(0, 10) & 0xFF);

    Canvas strong(200, 100, COLOR(0, 0, 0), COLOR(255, 255, 255));
    strong.g.PAINTSPOTCANVAS(20, 7);  // ramp ends at pixel 40 and stays
    EXPECT_EQ(strong.at(39 - 0, 99), 0xFFFFFFu);
    EXPECT_EQ(strong.at(38, 99), rgb(249, 249, 249));
    Canvas over(200, 100, COLOR(0, 0, 0), COLOR(255, 255, 255));
    over.g.PAINTSPOTCANVAS(25, 7);  // draws as 20
    EXPECT_EQ(over.image(), strong.image());

    Canvas weak(200, 100, COLOR(0, 0, 0), COLOR(255, 255, 255));
    weak.g.PAINTSPOTCANVAS();  // strength 6: the ramp stops 1 / 2.6 of the way
    EXPECT_EQ(weak.at(0, 99), 0u);  // the top-left keeps the background colour
    EXPECT_EQ(weak.at(199, 0), rgb(98, 98, 98));
}

TEST(SpotCanvas, DirectionsErasingAndColours) {
    const COLOR bg(100, 100, 100), gr(50, 200, 100);
    Canvas seven(60, 40, bg, gr), four(60, 40, bg, gr), five(60, 40, bg, gr), six(60, 40, bg, gr);
    seven.g.PAINTSPOTCANVAS(8, 7);
    four.g.PAINTSPOTCANVAS(8, 4);
    five.g.PAINTSPOTCANVAS(8, 5);
    six.g.PAINTSPOTCANVAS(8, 6);
    // Each direction is the same picture with its spot in another corner.
    EXPECT_EQ(four.image(), seven.image().mirrored(true, false));
    EXPECT_EQ(six.image().mirrored(false, true).copy(0, 1, 60, 39), seven.image().copy(0, 0, 60, 39));
    EXPECT_EQ(five.image().mirrored(true, true).copy(0, 1, 60, 39), seven.image().copy(0, 0, 60, 39));
    EXPECT_EQ(seven.at(0, 39), rgb(100, 100, 100));
    EXPECT_EQ(four.at(59, 39), rgb(100, 100, 100));
    // Red falls, green rises, blue stays.
    for (int x = 0; x < 60; x += 7) {
        const uint32_t p = seven.at(x, 0);
        EXPECT_LE(static_cast<int>(p & 0xFF), 100);
        EXPECT_GE(static_cast<int>((p >> 8) & 0xFF), 100);
        EXPECT_EQ((p >> 16) & 0xFF, 100u);
    }

    Canvas same(30, 20, bg, bg);
    same.g.PAINTSPOTCANVAS(12, 7);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(same.at(x, y), rgb(100, 100, 100));

    for (double strength : {0.0, -3.0, 0.05}) {
        Canvas erased(30, 20, COLOR(1, 2, 3), gr);
        erased.g.PAINTSPOTCANVAS(strength, 7);
        EXPECT_EQ(erased.at(0, 0), rgb(1, 2, 3)) << strength;
        EXPECT_EQ(erased.at(29, 19), rgb(1, 2, 3)) << strength;
    }

    // Directions 0 to 3 are the linear gradient with the strength as given.
    Canvas spot(30, 20, bg, gr), linear(30, 20, bg, gr);
    spot.g.PAINTSPOTCANVAS(30, 2);
    linear.g.PAINTGRADIENTCANVAS(30, 2);
    EXPECT_EQ(spot.image(), linear.image());
}

TEST(SpotCanvas, BlackAndWhiteRules) {
    Canvas bw(60, 40, COLOR(0, 0, 0), COLOR(0, 0, 0));
    bw.g.SETBLACKANDWHITE();
    bw.g.SETBACKGROUNDCOLOR(9).SETGRADIENTCOLOR(COLOR(40, 40, 40));
    const uint32_t background = bw.g._NBACKGRCOLOR;
    EXPECT_EQ(background, rgb(148, 148, 148));
    bw.g.PAINTSPOTCANVAS(12, 7);
    EXPECT_EQ(bw.g._NBACKGRCOLOR, background);  // given back after the drawing

    Canvas expected(60, 40, COLOR(255, 255, 255), COLOR(40, 40, 40));
    expected.g.PAINTSPOTCANVAS(5, 7);  // intensity 5 on white
    EXPECT_EQ(bw.image(), expected.image());

    Canvas bwLinear(60, 40, COLOR(0, 0, 0), COLOR(0, 0, 0)), linear(60, 40, COLOR(255, 255, 255), COLOR(40, 40, 40));
    bwLinear.g.SETBLACKANDWHITE();
    bwLinear.g.SETGRADIENTCOLOR(COLOR(40, 40, 40)).SETBACKGROUNDCOLOR(12);
    bwLinear.g.PAINTGRADIENTCANVAS(15, 1).PAINTGRADIENTAREA(5, 5, 20, 10, 0.0, 0, 3);
    linear.g.PAINTGRADIENTCANVAS(5, 1).PAINTGRADIENTAREA(5, 5, 20, 10, 5, 0, 3);
    EXPECT_EQ(bwLinear.image(), linear.image());
}

TEST(GradientCanvas, RampsAndDirections) {
    const COLOR s(0, 100, 200), e(200, 100, 0);
    Canvas up(20, 50, s, e);
    up.g.PAINTGRADIENTCANVAS(10, 1);  // start colour at the bottom edge
    EXPECT_EQ(up.at(5, 0), rgb(4, 100, 196));  // step 1 of 50
    EXPECT_EQ(up.at(5, 49), rgb(200, 100, 0));  // intensity 10: the last band is the end colour
    Canvas down(20, 50, s, e);
    down.g.PAINTGRADIENTCANVAS(10, 0);
    EXPECT_EQ(down.image(), up.image().mirrored(false, true));
    Canvas right(50, 20, s, e), left(50, 20, s, e);
    left.g.PAINTGRADIENTCANVAS(10, 3);
    right.g.PAINTGRADIENTCANVAS(10, 2);
    EXPECT_EQ(left.at(0, 5), rgb(4, 100, 196));
    EXPECT_EQ(right.at(49, 5), rgb(4, 100, 196));
    EXPECT_EQ(right.image(), left.image().mirrored(true, false));

    Canvas deflt(20, 50, s, e);
    deflt.g.PAINTGRADIENTCANVAS(6, 1);  // the last band 1 / 2.6 of the way: 38 %
    EXPECT_EQ(deflt.at(5, 49), rgb(77, 100, 123));
    Canvas twenty(20, 50, s, e), more(20, 50, s, e);
    twenty.g.PAINTGRADIENTCANVAS(20, 1);
    more.g.PAINTGRADIENTCANVAS(21, 1);
    EXPECT_EQ(twenty.image(), more.image());
    EXPECT_EQ(twenty.at(5, 49), rgb(200, 100, 0));

    // A mode outside 0 to 3: H steps as columns from the right edge.
    Canvas other(40, 10, s, e);
    other.g.PAINTGRADIENTCANVAS(10, 9);
    EXPECT_EQ(other.at(39, 5), rgb(20, 100, 180));
    EXPECT_EQ(other.at(30, 5), rgb(200, 100, 0));
    EXPECT_EQ(other.at(29, 5), 0xFFFFFFu);

    Canvas erased(20, 20, COLOR(1, 2, 3), e);
    erased.g.PAINTGRADIENTCANVAS(-1, 1);
    EXPECT_EQ(erased.at(10, 10), rgb(1, 2, 3));
}

TEST(GradientCanvas, AreaMatchesCanvasAndEraseAndFrame) {
    const COLOR s(0, 0, 0), e(255, 128, 0);
    Canvas full(60, 40, s, e), part(60, 40, s, e);
    full.g.PAINTGRADIENTCANVAS(8, 3);
    part.g.PAINTGRADIENTAREA(10, 5, 20, 15, 8, 0, 3);
    for (int x = 10; x < 30; ++x)
        EXPECT_EQ(part.at(x, 10), full.at(x, 10)) << x;  // the same colours in the same columns
    EXPECT_EQ(part.at(8, 10), 0xFFFFFFu);  // outside the box: untouched
    EXPECT_EQ(part.at(31, 10), 0xFFFFFFu);
    EXPECT_EQ(part.at(15, 4), 0xFFFFFFu);

    Canvas rowsFull(60, 40, s, e), rowsPart(60, 40, s, e);
    rowsFull.g.PAINTGRADIENTCANVAS(8, 1);
    rowsPart.g.PAINTGRADIENTAREA(10, 5, 20, 15, 8, 0, 1);
    EXPECT_EQ(rowsPart.at(15, 11), rowsFull.at(15, 10));  // the area's rows lie one pixel higher

    Canvas erase(20, 20, COLOR(10, 20, 30), e);
    erase.g.PAINTERASECANVAS();
    erase.g.SETBACKGROUNDCOLOR(COLOR(0, 0, 255)).PAINTERASEAREA(2, 3, 5, 4);
    EXPECT_EQ(erase.at(2, 4), 0xFF0000u);
    EXPECT_EQ(erase.at(5, 6), 0xFF0000u);
    EXPECT_EQ(erase.at(6, 6), rgb(10, 20, 30));  // one pixel short of x' + w'
    EXPECT_EQ(erase.at(5, 7), rgb(10, 20, 30));
    EXPECT_EQ(erase.at(19, 19), rgb(10, 20, 30));

    Canvas frame(20, 10, COLOR(255, 255, 255), e);
    frame.g.SETLINECOLOR(12).PAINTFRAMECANVAS();
    EXPECT_EQ(frame.at(0, 0), 0x0000FFu);
    EXPECT_EQ(frame.at(19, 9), 0x0000FFu);
    EXPECT_EQ(frame.at(10, 0), 0x0000FFu);
    EXPECT_EQ(frame.at(5, 5), 0xFFFFFFu);
}

TEST(SpotArea, ClipsAndRestores) {
    Canvas c(60, 40, COLOR(0, 0, 0), COLOR(255, 255, 255));
    c.g.SETCLIPREGION(1, 2, 50, 30);
    c.g.PAINTSPOTAREA(10, 10, 20, 10, 10, 0, 7);
    EXPECT_EQ(c.g._NCLIPX, 1u);
    EXPECT_EQ(c.g._NCLIPY, 2u);
    EXPECT_EQ(c.g._NCLIPWIDTH, 50u);
    EXPECT_EQ(c.g._NCLIPHEIGHT, 30u);
    EXPECT_EQ(c.at(9, 15), 0xFFFFFFu);
    EXPECT_EQ(c.at(31, 15), 0xFFFFFFu);
    EXPECT_NE(c.at(25, 11), 0xFFFFFFu);
    // With other factors the area is in world units.
    Canvas w(60, 40, COLOR(0, 0, 0), COLOR(255, 255, 255));
    w.g.SETWORLDSYSTEM(2, 2);
    w.g.SETCLIPREGION();
    w.g.PAINTSPOTAREA(5, 5, 10, 5, 10, 0, 7);
    EXPECT_EQ(w.at(9, 15), 0xFFFFFFu);
    EXPECT_NE(w.at(25, 11), 0xFFFFFFu);
    EXPECT_EQ(w.g._NCLIPWIDTH, 60u);
}
