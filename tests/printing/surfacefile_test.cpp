#include "printing/surfacefile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QWidget>
#include <functional>

#include "graphics/graphics.h"
#include "platform/devices.h"
#include "platform/fileio.h"
#include "tests/support/canvas.h"
#include "tests/support/testutil.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;

struct Canvas : TestCanvas {
    Canvas(int w, int h) : TestCanvas(w, h) {}
};

using AreaWriter =
    std::function<GRAPHICS&(GRAPHICS&, double, double, double, double, const std::string&, double)>;
using CanvasWriter = std::function<GRAPHICS&(GRAPHICS&, const std::string&)>;

// The GIF and the BMP writers; the pictures drawn here use colours of the
// GIF's fixed palette only, so both files give the pixels back exactly.
struct Writer {
    const char* name;
    const char* format;
    CanvasWriter canvas;
    AreaWriter area;
};

std::vector<Writer> writers() {
    return {
        {"gif", "GIF",
         [](GRAPHICS& g, const std::string& f) -> GRAPHICS& { return SETGIFCANVASTOFILE(g, f); },
         [](GRAPHICS& g, double x, double y, double w, double h, const std::string& f,
            double a) -> GRAPHICS& { return SETGIFAREATOFILE(g, x, y, w, h, f, a); }},
        {"bmp", "BMP",
         [](GRAPHICS& g, const std::string& f) -> GRAPHICS& { return SETIMGCANVASTOFILE(g, f); },
         [](GRAPHICS& g, double x, double y, double w, double h, const std::string& f,
            double a) -> GRAPHICS& { return SETIMGAREATOFILE(g, x, y, w, h, f, a); }},
    };
}

QImage readBack(const std::string& file, const char* format) {
    return QImage(QString::fromStdString(file), format).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(SurfaceToFile, BoxesOfTheDrawingArea) {
    TempDir dir;
    Canvas c(100, 50);
    c.g.SETFILLCOLOR(12).PAINTRECTANGLE(10, 5, 30, 20, 1).PAINTLINE(0, 0, 99, 49);
    const QImage& shown = c.device.image();
    for (const Writer& wr : writers()) {
        SCOPED_TRACE(wr.name);
        auto file = [&](const std::string& n) { return dir.file(n + "." + wr.name); };
        auto back = [&](const std::string& n) { return readBack(file(n), wr.format); };

        EXPECT_EQ(&wr.canvas(c.g, file("canvas")), &c.g);
        EXPECT_EQ(back("canvas"), shown);
        // The top-right corner at (40, 30); the file's top row is the box's top row.
        wr.area(c.g, 40, 30, 20, 10, file("box"), 4);
        EXPECT_EQ(back("box"), shown.copy(20, 50 - 30, 20, 10));
        // Centred on the reference point.
        wr.area(c.g, 20, 15, 10, 6, file("centre"), 10);
        EXPECT_EQ(back("centre"), shown.copy(15, 50 - 18, 10, 6));
        // Width or height 0: the whole area, whatever position and anchor.
        wr.area(c.g, 40, 30, 0, 10, file("zero"), 4);
        EXPECT_EQ(readFileBytes(file("zero")), readFileBytes(file("canvas")));
        wr.area(c.g, 40, 30, 10, 0, file("zeroh"), 0);
        EXPECT_EQ(readFileBytes(file("zeroh")), readFileBytes(file("canvas")));
        // Left of and below the area: moved in, the size kept.
        wr.area(c.g, -5, -3, 20, 10, file("left"), 0);
        EXPECT_EQ(back("left"), shown.copy(0, 50 - 10, 20, 10));
        // Right of the area: its last column, one pixel wide; past the top: cut.
        wr.area(c.g, 150, 10, 20, 10, file("right"), 0);
        EXPECT_EQ(back("right"), shown.copy(99, 50 - 20, 1, 10));
        wr.area(c.g, 90, 40, 20, 20, file("corner"), 0);
        EXPECT_EQ(back("corner"), shown.copy(90, 0, 10, 10));
        // An existing file is replaced.
        writeFileBytes(file("old"), std::string(30000, 'x'));
        wr.canvas(c.g, file("old"));
        EXPECT_EQ(readFileBytes(file("old")), readFileBytes(file("canvas")));
    }
    // World units.
    c.g.SETWORLDSYSTEM(2, 2);
    for (const Writer& wr : writers()) {
        SCOPED_TRACE(wr.name);
        const std::string f = dir.file(std::string("world.") + wr.name);
        wr.area(c.g, 5, 5, 10, 10, f, 0);
        EXPECT_EQ(readBack(f, wr.format), shown.copy(10, 50 - 30, 20, 20));
    }
}

TEST(SurfaceToFile, AreaAwayFromTheCornerAndOtherDevices) {
    TempDir dir;
    // A drawing area away from the device's corner is saved whole.
    platform::MemoryBitmapDevice big(120, 80);
    GRAPHICS inner(&big, 30, 20, 60, 40);
    inner.SETFILLCOLOR(12).PAINTRECTANGLE(0, 0, 30, 39, 1);
    for (const Writer& wr : writers()) {
        SCOPED_TRACE(wr.name);
        const std::string f = dir.file(std::string("inner.") + wr.name);
        wr.canvas(inner, f);
        const QImage saved = readBack(f, wr.format);
        ASSERT_EQ(saved.size(), QSize(60, 40));
        EXPECT_EQ(saved, big.image().copy(30, 80 - 60, 60, 40));
        EXPECT_EQ(platform::colorrefOf(saved.pixel(5, 20)), kRed);
    }

    // A printer writes nothing; a metafile has no pixels to read and
    // leaves an existing file alone.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("out.pdf")));
    platform::PrinterDevice printing(&printer);
    GRAPHICS onPaper(&printing);
    platform::MetafileDevice meta(50, 40);
    GRAPHICS onMeta(&meta);
    for (const Writer& wr : writers()) {
        SCOPED_TRACE(wr.name);
        const std::string p = dir.file(std::string("printer.") + wr.name);
        wr.canvas(onPaper, p);
        wr.area(onPaper, 0, 0, 10, 10, p, 0);
        EXPECT_FALSE(platform::fileExists(p));
        const std::string m = dir.file(std::string("meta.") + wr.name);
        writeFileBytes(m, "keep");
        wr.canvas(onMeta, m);
        EXPECT_EQ(readFileBytes(m), "keep");
    }

    // A window is read from its refresh bitmap: what came onto the screen
    // by other means is not in the file.
    QWidget widget;
    widget.resize(64, 48);
    platform::WindowDevice window(&widget);
    GRAPHICS onScreen(&window);
    onScreen.SETFILLCOLOR(12).PAINTRECTANGLE(5, 5, 20, 20, 1);
    window.screenDC().setPixel(40, 40, kRed);
    for (const Writer& wr : writers()) {
        SCOPED_TRACE(wr.name);
        const std::string f = dir.file(std::string("window.") + wr.name);
        wr.canvas(onScreen, f);
        const QImage saved = readBack(f, wr.format);
        ASSERT_EQ(saved.size(), QSize(64, 48));
        EXPECT_EQ(platform::colorrefOf(saved.pixel(10, 47 - 10)), kRed);
        EXPECT_NE(platform::colorrefOf(saved.pixel(40, 47 - 40)), kRed);
    }
}
