/*
 * Checks the GRAPHICS drawing context built over memory-bitmap and window devices. It covers the
 * field values a new context starts with, and how the constructor's argument count picks the
 * drawing area. It also covers world-to-pixel scaling, the tool-bar space and refresh bitmap a
 * window context gets, and what DESTROY and destruction release. The last test checks the free
 * version and angle helpers.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "graphics/gmath.h"
#include "graphics/graphics.h"
#include "platform/devices.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A window of a given canvas size, optionally with a tool bar.
struct Window {
    QWidget widget;
    platform::WindowDevice device{&widget};
    Window(int w, int h) {
        widget.resize(w, h);
        device.screen();
    }
};

}  // namespace

// With only a device, the area is the whole 200 x 100 canvas from the corner and the full-canvas
// flag is set.
TEST(Surface, ConstructorDefaults) {
    platform::MemoryBitmapDevice device(200, 100);
    GRAPHICS g(&device);
    EXPECT_EQ(g._ODEVICE, &device);
    EXPECT_TRUE(g._LFULLCANVAS);
    EXPECT_EQ(g._ODIM, (DIMENSION{200, 100}));
    EXPECT_EQ(g._OORIGIN, (POINT{0, 0}));
    EXPECT_EQ(g._NBACKGRCOLOR, 0xFFFFFFu);
    EXPECT_EQ(g._NLINECOLOR, 0u);
    EXPECT_EQ(g._NTEXTCOLOR, 0u);
    EXPECT_EQ(g._NSHADOWCOLOR, 0x808080u);
    EXPECT_EQ(g._NGRADIENTCOLOR, 0u);
    EXPECT_EQ(g._NFILLCOLOR, 0xFFFFFFu);
    EXPECT_EQ(g._NFILLHATCHCOL, 0u);
    EXPECT_EQ(g._NFILLPATTERN, 32);
    EXPECT_EQ(g._NLINEPATTERN, 0);
    EXPECT_EQ(g._NLINECAP, 0x11200);
    EXPECT_EQ(g._NRASTERMODE, 13);
    EXPECT_EQ(g._NLINEWIDTH, 1);
    EXPECT_EQ(g._FFACTORX, 1.0);
    EXPECT_EQ(g._FFACTORY, 1.0);
    EXPECT_EQ(g._NOFFSETX, 0);
    EXPECT_EQ(g._FSHADOWDISTANCE, 4.0);
    EXPECT_EQ(g._NSHADOWDIRECTION, 7);
    EXPECT_EQ(g._NMARKERLINEWIDTH, 1);
    EXPECT_EQ(g._NMARKERSURF, 5);
    EXPECT_EQ(g._FMARKERSIZE, 5.67);
    EXPECT_EQ(g._R4TOP, 0.0f);
    // The fill pattern holds 64 cells, each the same white as the default fill colour.
    ASSERT_EQ(g._AFILLPATTERN.size(), 64u);
    for (uint32_t cell : g._AFILLPATTERN)
        EXPECT_EQ(cell, 0xFFFFFFu);
    EXPECT_TRUE(g._UFONTFACE.isNumber());
    EXPECT_EQ(g._UFONTFACE.asNumber(), 32.0);
    EXPECT_EQ(g._FFONTWIDTH, 10.0);
    EXPECT_EQ(g._FFONTHEIGHT, 10.0);
    ASSERT_TRUE(g._PFONT);
    EXPECT_EQ(g._NPIXPROINCHX, 96u);
    EXPECT_EQ(g._NSCREENWIDTH, 200);  // not a window: the canvas
    EXPECT_EQ(g._NSCREENHEIGHT, 100);
    EXPECT_FALSE(g._PREFRESHMEMDC);  // only windows have a refresh bitmap
    EXPECT_FALSE(g._PREFRESHBMP);
    EXPECT_EQ(g._PREFRESHBMPOLD, nullptr);
}

TEST(Surface, ConstructorFormsSelectTheArea) {
    platform::MemoryBitmapDevice device(300, 200);
    // Three arguments give width and height from the corner, so the area no longer covers the
    // whole 300 x 200 canvas.
    GRAPHICS three(&device, 200, 100);
    EXPECT_FALSE(three._LFULLCANVAS);
    EXPECT_EQ(three._ODIM, (DIMENSION{200, 100}));
    EXPECT_EQ(three._OORIGIN, (POINT{0, 0}));

    GRAPHICS five(&device, 10, 20, 200, 100);
    EXPECT_FALSE(five._LFULLCANVAS);
    EXPECT_EQ(five._OORIGIN, (POINT{10, 20}));
    EXPECT_EQ(five._NOFFSETX, 10);
    EXPECT_EQ(five._NOFFSETY, 20);
    EXPECT_EQ(five.GETDEVICEWIDTH(), 200);
    // The world origin adds to the area's offset: 10 + 3 = 13 and 20 + 4 = 24, while
    // GETPHYSCOORDX(5) is only 5 + 3 = 8.
    five.SETWORLDORIGIN(3, 4);
    EXPECT_EQ(five._NOFFSETX, 13);
    EXPECT_EQ(five._NOFFSETY, 24);
    EXPECT_EQ(five.GETPHYSCOORDX(5), 8.0);  // relative to the area: no 10 added

    GRAPHICS two(&device, 50);
    GRAPHICS four(&device, 1, 2, 3);
    // Two- and four-argument forms fall back to the whole canvas, leaving the stored position and
    // width at zero.
    for (GRAPHICS* g : {&two, &four}) {
        EXPECT_TRUE(g->_LFULLCANVAS);
        EXPECT_EQ(g->_ODIM, (DIMENSION{300, 200}));
        EXPECT_EQ(g->_NPOSX, 0u);
        EXPECT_EQ(g->_NWIDTH, 0);
    }

    GRAPHICS negative(&device, -5, 7);
    EXPECT_EQ(negative._ODIM, (DIMENSION{0, 7}));
}

TEST(Surface, WorldSystemNormalised) {
    platform::MemoryBitmapDevice device(640, 480);
    GRAPHICS g(&device);
    // Centred normalisation spans 1000 world units per axis: 640 / 1000 = 0.64 and 480 / 1000 =
    // 0.48, with the origin at the centre (320, 240). So world x 500 is 320 + 320 = 640, world y
    // -500 is 240 - 240 = 0, and pixel 640 maps back to 500.
    g.SETWORLDSYSNORM(true);
    EXPECT_DOUBLE_EQ(g._FFACTORX, 0.64);
    EXPECT_DOUBLE_EQ(g._FFACTORY, 0.48);
    EXPECT_EQ(g._NORIGINX, 320);
    EXPECT_EQ(g._NORIGINY, 240);
    EXPECT_EQ(g._NOFFSETX, 320);
    EXPECT_DOUBLE_EQ(g.GETPHYSCOORDX(500), 640.0);
    EXPECT_DOUBLE_EQ(g.GETPHYSCOORDY(-500), 0.0);
    EXPECT_DOUBLE_EQ(g.GETWORLDCOORDX(640), 500.0);

    g.SETWORLDSYSNORM();  // not centred: the origin one unit inside the corner
    EXPECT_EQ(g._NORIGINX, 1);
    EXPECT_EQ(g._NORIGINY, 1);
    EXPECT_DOUBLE_EQ(g.GETPHYSCOORDX(1000), 641.0);

    g.SETWORLDSYSTEM(1.0, 1.0);
    // 72 points are 96 pixels at the context's 96 pixels per inch, and the factor divides them: 96
    // / 2 = 48 and 96 / 0.5 = 192.
    EXPECT_DOUBLE_EQ(g.GETWORLDPOINTX(72), 96.0);
    g.SETWORLDSYSTEM(2.0, 0.5);
    EXPECT_DOUBLE_EQ(g.GETWORLDPOINTX(72), 48.0);
    EXPECT_DOUBLE_EQ(g.GETWORLDPOINTY(72), 192.0);
    // Fractional origins are rounded to whole pixels, halves away from zero: 10.6 becomes 11 and
    // -2.5 becomes -3.
    g.SETWORLDORIGIN(10.6, -2.5);
    EXPECT_EQ(g._NORIGINX, 11);
    EXPECT_EQ(g._NORIGINY, -3);
}

TEST(Surface, WindowToolBarAndRefreshBitmap) {
    Window w(400, 300);
    platform::ToolBarInfo bar{true, true, 28};
    // A 28-pixel tool bar owned by the window takes 28 rows off the top, leaving 300 - 28 = 272
    // rows of area, while the screen width becomes the monitor's.
    w.device.setToolBar(bar);
    GRAPHICS g(&w.device);
    EXPECT_EQ(g._NTOPSPACE, 28);
    EXPECT_EQ(g._ODIM, (DIMENSION{400, 272}));
    EXPECT_EQ(g._NSCREENWIDTH, GETMONITORWIDTH());
    ASSERT_TRUE(g._PREFRESHMEMDC);
    ASSERT_TRUE(g._PREFRESHBMP);
    EXPECT_NE(g._PREFRESHBMPOLD, nullptr);
    EXPECT_EQ(g._PREFRESHBMP->image().size(), QSize(400, 300));  // T rows taller than the area
    EXPECT_EQ(g._NREFRESHWIDTH, 400);
    EXPECT_EQ(g._NREFRESHHEIGHT, 272);
    // Logical y = 0 lies H - 1 + T rows below the bitmap's top.
    EXPECT_EQ(g._PREFRESHMEMDC->toDevice(0, 0), QPoint(0, 271 + 28));

    // Not owned by the window, or a shell window: no top space.
    bar.ownedBySelf = false;
    w.device.setToolBar(bar);
    g.INTERNSETDEVPAR();
    EXPECT_EQ(g._NTOPSPACE, 0);
    EXPECT_EQ(g._ODIM, (DIMENSION{400, 300}));
    bar.ownedBySelf = true;
    w.device.setToolBar(bar);
    w.device.setShellOrScrollWindow(true);
    g.INTERNSETDEVPAR();
    EXPECT_EQ(g._NTOPSPACE, 0);
}

TEST(Surface, RefreshBitmapKeptAtSameSizeAndRemadeOnResize) {
    Window w(120, 80);
    GRAPHICS g(&w.device);
    g.SETBACKGROUNDCOLOR(COLOR(10, 20, 30));
    platform::Bitmap* first = g._PREFRESHBMP.get();
    ASSERT_NE(first, nullptr);
    first->image().setPixel(5, 5, qRgb(1, 2, 3));
    g.INTERNSETDEVPAR();
    EXPECT_EQ(g._PREFRESHBMP.get(), first);
    EXPECT_EQ(first->image().pixel(5, 5), qRgb(1, 2, 3));

    // One column wider: a new 121 x 80 bitmap is made and filled with the background colour
    // everywhere, the marked pixel included.
    w.widget.resize(121, 80);
    g.INTERNSETDEVPAR();
    ASSERT_TRUE(g._PREFRESHBMP);
    EXPECT_EQ(g._NREFRESHWIDTH, 121);
    const QImage& fresh = g._PREFRESHBMP->image();
    EXPECT_EQ(fresh.size(), QSize(121, 80));
    for (QPoint p : {QPoint(0, 0), QPoint(5, 5), QPoint(120, 79)})
        EXPECT_EQ(fresh.pixel(p), qRgb(10, 20, 30)) << p.x() << "," << p.y();
}

TEST(Surface, DestroyReleasesEverything) {
    Window w(50, 40);
    GRAPHICS g(&w.device);
    // DESTROY drops the refresh bitmap and its context, the font and the device, and empties the
    // fill pattern.
    g.DESTROY();
    EXPECT_FALSE(g._PREFRESHMEMDC);
    EXPECT_FALSE(g._PREFRESHBMP);
    EXPECT_EQ(g._PREFRESHBMPOLD, nullptr);
    EXPECT_FALSE(g._PFONT);
    EXPECT_EQ(g._ODEVICE, nullptr);
    EXPECT_TRUE(g._AFILLPATTERN.empty());

    // Counts DESTROY calls, so the block below can show that destroying a context calls its shape
    // handle's DESTROY exactly once.
    struct Handle : ShapeHandleBase {
        int* destroyed;
        explicit Handle(int* d) : destroyed(d) {}
        void DESTROY() override { ++*destroyed; }
    };
    int destroyed = 0;
    {
        platform::MemoryBitmapDevice device(10, 10);
        GRAPHICS h(&device);
        h._OSHAPEHANDLE = std::make_shared<Handle>(&destroyed);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(MathHelpers, VersionsAndAngles) {
    // voVersionOfText reads a version such as 2.7 as 27 and falls back to 27 when none is found;
    // with two versions in the text the expected result is the later one, 20.
    EXPECT_EQ(GETGRAPHICSVERSION(), 12.05);
    EXPECT_EQ(voVersionOfText("Visual 2.7b"), 27);
    EXPECT_EQ(voVersionOfText("none"), 27);
    EXPECT_EQ(voVersionOfText("2.8 and 2.0"), 20);
    EXPECT_EQ(voVersionOfText("2.5"), 25);
    INITFUNCTION();
    EXPECT_EQ(gnVoVersion, 27);
    // GINTEG truncates toward zero and returns +0, not -0, for -0.5.
    EXPECT_EQ(GINTEG(2.7), 2.0);
    EXPECT_EQ(GINTEG(-2.7), -2.0);
    EXPECT_EQ(GINTEG(-0.5), 0.0);
    EXPECT_FALSE(std::signbit(GINTEG(-0.5)));
    EXPECT_DOUBLE_EQ(GATAN2(1, -1), 3 * kPi / 4);
    EXPECT_DOUBLE_EQ(GATAN2(-1, -1), -3 * kPi / 4);
    // Unlike std::atan2, GATAN2(0, -1) gives -pi rather than +pi; the axis directions and the
    // origin give exact values.
    EXPECT_EQ(GATAN2(0, -1), -kPi);
    EXPECT_EQ(GATAN2(1, 0), kPi / 2);
    EXPECT_EQ(GATAN2(-1, 0), -kPi / 2);
    EXPECT_EQ(GATAN2(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(GATAN2(1, 1), kPi / 4);
    EXPECT_EQ(GASIN(1), kPi / 2);
    EXPECT_EQ(GASIN(-1), -kPi / 2);
    EXPECT_DOUBLE_EQ(GASIN(0.5), kPi / 6);
    EXPECT_GT(GETMONITORWIDTH(), 0);
    EXPECT_GT(GETMONITORHEIGHT(), 0);
}
