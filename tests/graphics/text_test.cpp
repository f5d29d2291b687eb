/*
 * Checks string measuring and painting on a 160 x 100 test canvas whose constructor sets a 14-unit
 * Arial font. The tests cover measured sizes in world units and under rotation, the anchor and
 * background mode of PAINTSTRING, and the offsets of shadowed and layered text. Measuring tests
 * compare whole images before and after to show nothing is drawn.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "graphics/graphics.h"
#include "platform/devices.h"
#include "tests/graphics/gtestutil.h"

namespace {

struct Canvas : TestCanvas {
    Canvas() : TestCanvas(160, 100) { g.SETSTRINGFONT("Arial", 0.0, 14.0, 0, 2); }
};

}  // namespace

TEST(Text, MeasuringInWorldUnits) {
    MeasurerInPlace fixed;
    Canvas c;
    const QImage blank = c.image();
    EXPECT_EQ(c.g.GETSTRINGWIDTH("abcde"), 40.0);
    EXPECT_EQ(c.g.GETSTRINGHEIGHT("abcde"), 16.0);
    EXPECT_EQ(c.image(), blank);  // measuring draws nothing
    // At factors of 1 the string box is 40 x 16 pixels; SETWORLDSYSTEM(2, 4) divides the width by
    // 2 and the height by 4, giving 20 and 4.
    c.g.SETWORLDSYSTEM(2.0, 4.0);
    EXPECT_EQ(c.g.GETSTRINGWIDTH("abcde"), 20.0);
    EXPECT_EQ(c.g.GETSTRINGHEIGHT("abcde"), 4.0);
    // A quarter turn swaps the axes: the 40-pixel width is divided by the y factor 4 and the
    // 16-pixel height by the x factor 2.
    c.g.SETSTRINGFONT(USUAL(), USUAL(), USUAL(), USUAL(), USUAL(), 90.0);
    EXPECT_NEAR(c.g.GETSTRINGWIDTH("abcde"), 10.0, 1e-9);  // cx / _FFACTORY
    EXPECT_NEAR(c.g.GETSTRINGHEIGHT("abcde"), 8.0, 1e-9);  // cy / _FFACTORX
    c.g.SETSTRINGFONT(USUAL(), USUAL(), USUAL(), USUAL(), USUAL(), 180.0);
    EXPECT_EQ(c.g.GETSTRINGWIDTH("abcde"), 20.0);
    // With equal factors the angle no longer matters: 40 / 0.5 = 80 and 16 / 0.5 = 32 at every
    // angle.
    c.g.SETWORLDSYSTEM(0.5, 0.5);
    for (double angle : {0.0, 30.0, 75.0, -45.0}) {
        c.g.SETSTRINGFONT(USUAL(), USUAL(), USUAL(), USUAL(), USUAL(), angle);
        EXPECT_NEAR(c.g.GETSTRINGWIDTH("abcde"), 80.0, 1e-9) << angle;
        EXPECT_NEAR(c.g.GETSTRINGHEIGHT("abcde"), 32.0, 1e-9) << angle;
    }

    // On a window context, measuring leaves both the screen and the refresh bitmap unchanged.
    QWidget widget;
    widget.resize(50, 40);
    platform::WindowDevice window(&widget);
    GRAPHICS w(&window);
    const QImage screen = window.screen();
    const QImage refresh = w._PREFRESHBMP->image();
    EXPECT_EQ(w.GETSTRINGWIDTH("xy"), 16.0);
    EXPECT_EQ(window.screen(), screen);
    EXPECT_EQ(w._PREFRESHBMP->image(), refresh);
}

TEST(Text, AnchorsAndBackground) {
    MeasurerInPlace fixed;
    Canvas centred, placed;
    centred.g.PAINTSTRING(80, 50, "Text", 10);  // box 32 x 16 centred on (80, 50)
    // Without an anchor, the given point is the box's corner with the smallest coordinates: 80 -
    // 32 / 2 = 64 and 50 - 16 / 2 = 42, so both images match.
    placed.g.PAINTSTRING(64, 42, "Text");
    EXPECT_EQ(centred.image(), placed.image());
    // Keeps the comparison above from passing on two blank images.
    bool drawn = false;
    for (int y = 0; y < 100 && !drawn; ++y)
        for (int x = 0; x < 160 && !drawn; ++x)
            drawn = canvasPixel(placed.image(), x, y) != 0xFFFFFFu;
    EXPECT_TRUE(drawn);

    // Background mode 10 leaves the cell as it was; another paints it in the
    // context's background colour.
    Canvas clear, opaque;
    for (Canvas* c : {&clear, &opaque})
        c->g.SETFILLCOLOR(12).SETLINECOLOR(12).PAINTRECTANGLE(0, 0, 159, 99, 1);
    clear.g.PAINTSTRING(10, 10, "Text", 0, 10);
    opaque.g.PAINTSTRING(10, 10, "Text", 0, 0);
    int clearWhite = 0, opaqueWhite = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x) {
            clearWhite += canvasPixel(clear.image(), x, y) == 0xFFFFFFu;
            opaqueWhite += canvasPixel(opaque.image(), x, y) == 0xFFFFFFu;
        }
    EXPECT_EQ(clearWhite, 0);
    EXPECT_GT(opaqueWhite, 50);
}

TEST(Text, ShadowAndThreeD) {
    Canvas shadow, expected;
    // Distance 4 puts the shadow 2 pixels one way, at (62, 48), and the text 2 pixels the other,
    // at (58, 52); the text colour is restored afterwards.
    shadow.g.SETSTRINGCOLOR(9).SETSTRINGSHADOW(4.0, 12, 7);
    shadow.g.PAINTSTRINGSHADOW(60, 50, "Shade", 0);
    EXPECT_EQ(shadow.g._NTEXTCOLOR, 0xFF0000u);  // left as it was found
    expected.g.SETSTRINGCOLOR(12).PAINTSTRING(62, 48, "Shade");
    expected.g.SETSTRINGCOLOR(9).PAINTSTRING(58, 52, "Shade");
    EXPECT_EQ(shadow.image(), expected.image());

    // A negative distance is a share of the font height: -10 of 30 pixels
    // gives d = 1.5, shadow and text 3 pixels apart each way.
    Canvas percent, percentExpected;
    for (Canvas* c : {&percent, &percentExpected})
        c->g.SETSTRINGFONT("Arial", 0.0, 30.0, 0, 2);
    EXPECT_EQ(percent.g._NFONTPIXHEIGHT, 30);
    // Direction 2 mirrors the x offsets of direction 7: the shadow goes to x - 1.5 and the text to
    // x + 1.5.
    percent.g.SETSTRINGSHADOW(-10, 12, 2);  // below left
    percent.g.PAINTSTRINGSHADOW(60, 50, "Aa", 0);
    percentExpected.g.SETSTRINGCOLOR(12).PAINTSTRING(58.5, 48.5, "Aa");
    percentExpected.g.SETSTRINGCOLOR(16).PAINTSTRING(61.5, 51.5, "Aa");
    EXPECT_EQ(percent.image(), percentExpected.image());

    // Distance 4: layers at (102, 48), (101, 49), (100, 50), (99, 51); the
    // others round down onto a row already drawn; then the text at (98, 52).
    Canvas three, layers;
    three.g.SETSTRINGCOLOR(9).SETSTRINGSHADOW(4.0, 12, 7);
    three.g.PAINTSTRING3D(60, 50, "Deep", 0);
    EXPECT_EQ(three.g._NTEXTCOLOR, 0xFF0000u);
    layers.g.SETSTRINGCOLOR(12);
    for (int s : {2, 1, 0, -1})
        layers.g.PAINTSTRING(60 + s, 50 - s, "Deep");
    layers.g.SETSTRINGCOLOR(9).PAINTSTRING(58, 52, "Deep");
    EXPECT_EQ(three.image(), layers.image());

    Canvas flat, plain;
    flat.g.SETSTRINGCOLOR(9).SETSTRINGSHADOW(0.4, 12, 7);
    flat.g.PAINTSTRING3D(60, 50, "Flat", 0);  // d = 0.2: no layer at all
    // With no layer, only the text is drawn, still shifted by d = 0.2 each way.
    plain.g.SETSTRINGCOLOR(9).PAINTSTRING(59.8, 50.2, "Flat");
    EXPECT_EQ(flat.image(), plain.image());
    EXPECT_EQ(flat.g._NTEXTCOLOR, 0xFF0000u);
}
