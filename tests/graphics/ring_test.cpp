#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "graphics/graphics.h"
#include "platform/devices.h"
#include "tests/graphics/gtestutil.h"

namespace {

struct Canvas : TestCanvas {
    Canvas() : TestCanvas(300, 400) { g.SETSTRINGFONT("Arial", 0.0, 14.0, 2, 2); }
};

}  // namespace

TEST(StringRing, CentreByAnchor) {
    MeasurerInPlace fixed;
    // Anchor 2 names the top-left corner of the square around the ring:
    // radius 50 at (100, 300) puts the centre at (150, 250).
    Canvas anchored, centred, atPoint;
    anchored.g.PAINTSTRINGRING(100, 300, 50, 0, 2, 3, "PLANOVEX", 2);
    centred.g.PAINTSTRINGRING(150, 250, 50, 0, 2, 3, "PLANOVEX", 10);
    atPoint.g.PAINTSTRINGRING(100, 300, 50, 0, std::nullopt, std::nullopt, "PLANOVEX");
    EXPECT_FALSE(anchored.blank());
    EXPECT_EQ(anchored.image(), centred.image());
    EXPECT_NE(anchored.image(), atPoint.image());

    // Centred on angle 0, the text lies around the bottom of the ring, its
    // characters reaching in towards the centre.
    const auto e = centred.extent();
    EXPECT_NEAR((e[0] + e[2]) / 2.0, 150, 6);
    EXPECT_GE(e[1], 250 - 50 - 6);
    EXPECT_LE(e[3], 250 - 50 + 20);

    // World units: the radius along x, the point converted.
    Canvas world;
    world.g.SETWORLDSYSTEM(2, 2).SETWORLDORIGIN(10, 10);
    world.g.PAINTSTRINGRING(70, 120, 25, 0, 2, 3, "PLANOVEX", 10);
    EXPECT_EQ(world.image(), centred.image());
}

TEST(StringRing, WhatIsDrawn) {
    MeasurerInPlace fixed;
    // An empty text and a ring narrower than a character draw nothing.
    Canvas empty, narrow, fits, zero;
    empty.g.PAINTSTRINGRING(150, 200, 50, 0, 2, 3, "", 10);
    EXPECT_TRUE(empty.blank());
    narrow.g.PAINTSTRINGRING(150, 200, 7.9, 0, 2, 3, "AB", 10);
    EXPECT_TRUE(narrow.blank());
    fits.g.PAINTSTRINGRING(150, 200, 8, 0, 2, 3, "AB", 10);
    EXPECT_FALSE(fits.blank());
    zero.g.PAINTSTRINGRING(150, 200, 0, 0, 2, 3, "AB", 10);
    zero.g.PAINTSTRINGRING(150, 200, -20, 0, 2, 3, "AB", 10);
    EXPECT_TRUE(zero.blank());

    // An angle that is not a number draws nothing; places far off the
    // device stay whole numbers.
    Canvas odd;
    odd.g.PAINTSTRINGRING(150, 200, 50, std::nan(""), 2, 3, "AB", 10);
    odd.g.PAINTSTRINGRING(1e300, -1e300, 50, 0, 2, 3, "AB", 4);
    EXPECT_TRUE(odd.blank());

    // Only the first 200 characters are drawn.
    std::string text;
    for (int i = 0; i < 250; ++i) text += static_cast<char>('A' + i % 26);
    Canvas full, first;
    full.g.PAINTSTRINGRING(150, 200, 140, 0, 0, 3, text, 10);
    first.g.PAINTSTRINGRING(150, 200, 140, 0, 0, 3, text.substr(0, 200), 10);
    EXPECT_EQ(full.image(), first.image());

    // Start, centre and end at the angle differ; the inner direction too.
    Canvas start, centre, end, inner;
    start.g.PAINTSTRINGRING(150, 200, 60, 0, 0, 3, "RING", 10);
    centre.g.PAINTSTRINGRING(150, 200, 60, 0, 2, 3, "RING", 10);
    end.g.PAINTSTRINGRING(150, 200, 60, 0, 1, 3, "RING", 10);
    inner.g.PAINTSTRINGRING(150, 200, 60, 0, 2, 0, "RING", 10);
    EXPECT_LT(end.extent()[0], centre.extent()[0]);
    EXPECT_LT(centre.extent()[0], start.extent()[0]);
    // Inner: turned over, half the height of "A" nearer the centre, so the
    // characters hang below the line that outer characters sit on.
    EXPECT_LT(inner.extent()[1], centre.extent()[1]);
}
