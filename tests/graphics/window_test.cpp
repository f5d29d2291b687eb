#include <gtest/gtest.h>

#include <QPrinter>
#include <QWidget>

#include "graphics/graphics.h"
#include "platform/devices.h"
#include "tests/graphics/gtestutil.h"
#include "tests/support/testutil.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000;

struct Window {
    QWidget widget;
    platform::WindowDevice device{&widget};
    std::unique_ptr<GRAPHICS> g;
    Window(int w, int h) {
        widget.resize(w, h);
        g = std::make_unique<GRAPHICS>(&device);
    }
    uint32_t screen(int x, int y) { return canvasPixel(device.screen(), x, y); }
    uint32_t refresh(int x, int y) { return canvasPixel(g->_PREFRESHBMP->image(), x, y); }
};

// A shape drawn around a box: its pixel extent.
struct Box {
    POINT o;
    DIMENSION s;
    POINT ORIGIN() const { return o; }
    DIMENSION SIZE() const { return s; }
};

}  // namespace

TEST(WindowPaint, ScreenEqualsRefreshBitmapAfterAPaint) {
    Window w(160, 120);
    GRAPHICS& g = *w.g;
    g.SETBACKGROUNDCOLOR(COLOR(230, 240, 255)).SETGRADIENTCOLOR(COLOR(0, 64, 128));
    g.PAINTSPOTCANVAS(15, 7);
    g.SETWORLDSYSNORM();
    g.SETLINECOLOR(12).SETFILLCOLOR(COLOR(0, 200, 0)).SETLINEWIDTH(3);
    g.PAINTRECTANGLE(50, 50, 300, 200, 1);
    g.PAINTELLIPSE(600, 500, 150, 200, 1);
    g.SETFILLHATCH(5).PAINTPOLYGON(rows({{100, 600}, {400, 900}, {450, 550}}), 1);
    g.PAINTLINE(0, 0, 1000, 1000);
    g.PAINTELLIPSESECTOR(800, 200, 100, 100, 30, 200, 1);
    g.SETSTRINGFONT("Arial", 0.0, 14.0, 2, 2).PAINTSTRINGSHADOW(500, 900, "Pixmora", 10);
    g.PAINTFRAMECANVAS();
    g.SETFILLHATCH(32).SETFILLCOLOR(9).PAINTFLOODFILL(700, 300);
    EXPECT_EQ(w.device.screen(), g._PREFRESHBMP->image());

    // The widget shows that picture.
    QImage shot = w.widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot, w.device.screen());
}

TEST(WindowPaint, FloodFillAndPointColourUseTheRefreshBitmap) {
    Window w(60, 40);
    GRAPHICS& g = *w.g;
    g.PAINTRECTANGLE(10, 10, 20, 15);
    // Paint something on the screen only: the flood fill works in the
    // refresh bitmap and then shows the whole area from it.
    w.device.screenDC().setPixel(40, 30, 0);
    g.SETFILLCOLOR(12).SETFILLHATCH(160).PAINTFLOODFILL(15, 15);
    EXPECT_EQ(w.screen(15, 15), kRed);
    EXPECT_EQ(w.screen(11, 24), kRed);
    EXPECT_EQ(w.screen(5, 5), kWhite);
    EXPECT_EQ(w.screen(10, 10), 0u);
    EXPECT_EQ(w.screen(40, 30), kWhite);  // the screen-only pixel is gone
    EXPECT_EQ(w.device.screen(), g._PREFRESHBMP->image());

    // GETPOINTCOLOR reads the refresh bitmap, whatever covers the screen.
    w.device.screenDC().setPixel(15, 15, 0xFF00FF);
    EXPECT_EQ(g.GETPOINTCOLOR(15, 15), kRed);
    EXPECT_EQ(g.GETPOINTCOLOR(500, 15), platform::CLR_INVALID);
    g.SETCLIPREGION(0, 0, 5, 5);
    EXPECT_EQ(g.GETPOINTCOLOR(15, 15), platform::CLR_INVALID);  // outside the clip region
    g.SETCLIPREGION();

    // Hatched flood fill on a memory bitmap, whose one context is both.
    platform::MemoryBitmapDevice memory(30, 20);
    GRAPHICS m(&memory);
    EXPECT_EQ(m.GETPOINTCOLOR(1, 1), platform::CLR_INVALID);
    m.PAINTRECTANGLE(2, 2, 10, 10);
    m.SETFILLHATCH(0).SETFILLHATCHCOLOR(9).SETFILLCOLOR(12).PAINTFLOODFILL(5, 5);
    int blue = 0, red = 0;
    for (int y = 3; y <= 11; ++y)
        for (int x = 3; x <= 11; ++x) {
            blue += canvasPixel(memory.image(), x, y) == kBlue;
            red += canvasPixel(memory.image(), x, y) == kRed;
        }
    EXPECT_EQ(blue, 9);  // one horizontal hatch line in nine rows
    EXPECT_EQ(blue + red, 81);
    EXPECT_EQ(canvasPixel(memory.image(), 20, 15), kWhite);

    // A printer is not flood-filled.
    TempDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("fill.pdf")));
    platform::PrinterDevice pd(&printer);
    ASSERT_TRUE(pd.beginDocument());
    GRAPHICS p(&pd);
    p.PAINTFLOODFILL(5, 5);
    EXPECT_EQ(p.GETPOINTCOLOR(5, 5), platform::CLR_INVALID);
    pd.endDocument();
}

TEST(WindowPaint, SavedAreaRoundTrip) {
    Window w(60, 40);
    GRAPHICS& g = *w.g;
    g.PAINTSAVEDAREA(0, 0, 10, 10);  // nothing saved yet: nothing happens
    EXPECT_FALSE(g._PSAVEMEMDC);
    g.SETFILLCOLOR(12).PAINTRECTANGLE(10, 10, 20, 10, 1);
    g.SETSAVEAREA(5, 5, 30, 20);
    ASSERT_TRUE(g._PSAVEMEMDC);
    ASSERT_TRUE(g._PSAVEBMP);
    EXPECT_NE(g._PSAVEBMPOLD, nullptr);
    const QImage before = w.device.screen();
    g.SETFILLCOLOR(9).PAINTRECTANGLE(0, 0, 59, 39, 1);  // a marker that moves over it
    g.PAINTSAVEDAREA(5, 5, 30, 20);
    for (int y = 6; y <= 24; ++y)
        for (int x = 5; x <= 34; ++x)
            ASSERT_EQ(canvasPixel(w.device.screen(), x, y), canvasPixel(before, x, y)) << x << "," << y;
    EXPECT_EQ(w.screen(40, 30), kBlue);
    EXPECT_EQ(w.device.screen(), g._PREFRESHBMP->image());  // restored in the refresh bitmap too

    platform::Bitmap* first = g._PSAVEBMP.get();
    g.SETSAVEAREA(0, 0, 4, 4, 10);
    EXPECT_NE(g._PSAVEBMP.get(), first);
    EXPECT_EQ(g._PSAVEBMP->image().size(), QSize(4, 4));

    platform::MemoryBitmapDevice memory(20, 20);
    GRAPHICS m(&memory);
    m.SETSAVEAREA(0, 0, 5, 5);  // no refresh bitmap: nothing saved
    EXPECT_FALSE(m._PSAVEMEMDC);
}

TEST(WindowPaint, ShapesAroundControls) {
    Window w(200, 140);
    GRAPHICS& g = *w.g;
    g.SETWORLDSYSTEM(3, 2).SETWORLDORIGIN(7, 9);
    const Box control{{10, 20}, {100, 40}};
    auto extentAfter = [&](int form) {
        g.PAINTERASECANVAS();
        g.PAINTCONTROL(control, form, 0);
        std::array<int, 4> e{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 200; ++x)
                if (w.screen(x, y) != kWhite) {
                    e[0] = std::min(e[0], x);
                    e[1] = std::min(e[1], y);
                    e[2] = std::max(e[2], x);
                    e[3] = std::max(e[3], y);
                }
        return e;
    };
    // Form 0: centre (60, 40), 108 x 48 rounded box with corners of 20.
    EXPECT_EQ(extentAfter(0), (std::array<int, 4>{6, 16, 114, 64}));
    // Form 1: the ellipse through the box's corners, radii 71 and 28.
    // Form 1: the ellipse through the box's corners, radii R(70.71) = 71 and
    // R(28.28) = 28, from x = -11 (outside the canvas) to 130.
    EXPECT_EQ(extentAfter(1), (std::array<int, 4>{0, 13, 130, 68}));
    auto e2 = extentAfter(2);  // circle of radius R(70.71) = 71
    EXPECT_EQ(e2[3], 40 + 71);
    auto e3 = extentAfter(3);  // six-pointed star: outer radius 86.6, first corner straight up
    EXPECT_EQ(e3[3], 40 + 87);
    EXPECT_EQ(extentAfter(5)[2], -1);  // other forms paint nothing
    // World settings are as they were.
    EXPECT_EQ(g._FFACTORX, 3.0);
    EXPECT_EQ(g._FFACTORY, 2.0);
    EXPECT_EQ(g._NORIGINX, 7);
    EXPECT_EQ(g._NORIGINY, 9);
    EXPECT_EQ(g._NOFFSETX, 7);
    EXPECT_EQ(g._NOFFSETY, 9);

    platform::MemoryBitmapDevice memory(200, 120);
    GRAPHICS m(&memory);
    m.PAINTCONTROL(control, 0, 1);  // not a window: nothing
    EXPECT_EQ(canvasPixel(memory.image(), 60, 40), kWhite);
}
