#include "printing/capture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "platform/dc.h"
#include "platform/fileio.h"
#include "platform/window.h"
#include "printing/gifwriter.h"
#include "tests/support/testutil.h"

namespace {

void settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

struct CaptureFixture : ::testing::Test {
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// A solid block on the window's canvas, given from the canvas's top-left.
void block(WINDOW& w, const QRect& where, QColor colour) {
    auto* b = new QWidget(w.canvas());
    QPalette pal = b->palette();
    pal.setColor(QPalette::Window, colour);
    b->setPalette(pal);
    b->setAutoFillBackground(true);
    b->setGeometry(where);
    b->show();
}

// A 120 x 80 canvas in white, blue at the top-left, red at the bottom-right;
// the window has a vertical scroll bar beside its canvas.
struct Marked {
    CHILDAPPWINDOW window{nullptr, false, true};
    Marked() {
        window.BACKGROUND(BRUSH(COLOR(255, 255, 255)));
        window.ENABLEVERTICALSCROLL(true);
        window.SHOW();
        window.HANDLE()->resize(140, 80);
        settle();
        const BOUNDINGBOX area = window.CANVASAREA();
        block(window, QRect(0, 0, 10, 6), QColor(0, 0, 255));
        block(window, QRect(area.WIDTH - 7, area.HEIGHT - 5, 7, 5), QColor(255, 0, 0));
        settle();
    }
};

QImage readImage(const std::string& file, const char* format) {
    return QImage(QString::fromStdString(file), format).convertToFormat(QImage::Format_RGB32);
}

// An upright picture as the GIF writer's fixed palette shows it.
QImage halftoned(const QImage& image) {
    GifColourTable table{};
    FILLHALFTONEPAL(table);
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const RGBQUAD& q = table[static_cast<size_t>(
                nearestHalftoneIndex(platform::colorrefOf(out.pixel(x, y)) & 0xFFFFFF))];
            out.setPixel(x, y, qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
    return out;
}

}  // namespace

TEST_F(CaptureFixture, ClientAreaAndWholeWindow) {
    Marked m;
    const BOUNDINGBOX area = m.window.CANVASAREA();
    const DIMENSION outer = m.window.SIZE();
    ASSERT_GT(outer.WIDTH, area.WIDTH);  // the scroll bar lies outside the canvas

    const QImage client = captureWindowImage(m.window, false);
    ASSERT_EQ(client.size(), QSize(area.WIDTH, area.HEIGHT));
    EXPECT_EQ(client.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(client.pixel(9, 5), qRgb(0, 0, 255));
    EXPECT_EQ(client.pixel(10, 6), qRgb(255, 255, 255));
    EXPECT_EQ(client.pixel(area.WIDTH - 1, area.HEIGHT - 1), qRgb(255, 0, 0));

    // The whole window has the outer size and holds the canvas at its place.
    const QImage whole = captureWindowImage(m.window, true);
    ASSERT_EQ(whole.size(), QSize(outer.WIDTH, outer.HEIGHT));
    QWidget* top = m.window.HANDLE();
    const QPoint at = m.window.canvas()->mapTo(top, QPoint(0, 0)) +
                      (top->geometry().topLeft() - top->frameGeometry().topLeft());
    EXPECT_EQ(whole.copy(QRect(at, client.size())), client);

    TempDir dir;
    // GIF: upright, what the window shows in the fixed palette.
    SAVEWIN2GIF(m.window, dir.file("client.gif"));
    EXPECT_EQ(readImage(dir.file("client.gif"), "GIF"), halftoned(client));
    SAVEWIN2GIF(m.window, dir.file("whole.gif"), true);
    EXPECT_EQ(readImage(dir.file("whole.gif"), "GIF"), halftoned(whole));
    // BMP: upright, the colours as they are.
    SAVEWIN2BMP(m.window, dir.file("client.bmp"));
    EXPECT_EQ(readImage(dir.file("client.bmp"), "BMP"), client);
    SAVEWIN2BMP(m.window, dir.file("whole.bmp"), true);
    EXPECT_EQ(readImage(dir.file("whole.bmp"), "BMP"), whole);
}

TEST_F(CaptureFixture, NothingIsReported) {
    TempDir dir;
    {
        Marked m;
        // Unwritable names: nothing happens, nothing is reported, and the GIF
        // writer is free for the next call.
        SAVEWIN2GIF(m.window, dir.file("missing/w.gif"), true);
        SAVEWIN2BMP(m.window, dir.file("missing/w.bmp"), true);
        EXPECT_FALSE(gifWriterBusy());
        SAVEWIN2GIF(m.window, dir.file("w.gif"));
        EXPECT_TRUE(platform::fileExists(dir.file("w.gif")));
        // A destroyed window has nothing to show: no file.
        m.window.DESTROY();
        settle();
        SAVEWIN2GIF(m.window, dir.file("gone.gif"), true);
        SAVEWIN2BMP(m.window, dir.file("gone.bmp"));
        EXPECT_FALSE(platform::fileExists(dir.file("gone.gif")));
        EXPECT_FALSE(platform::fileExists(dir.file("gone.bmp")));
    }
}

TEST(PictureSaving, SaveImageOle) {
    TempDir dir;
    platform::Bitmap bitmap(5, 3);
    bitmap.image().fill(qRgb(10, 20, 30));
    bitmap.image().setPixel(0, 0, qRgb(200, 0, 0));
    bitmap.image().setPixel(4, 2, qRgb(0, 200, 0));
    const QImage before = bitmap.image();

    EXPECT_TRUE(SAVEIMAGEOLE(dir.file("p.bmp"), bitmap));
    EXPECT_EQ(readImage(dir.file("p.bmp"), "BMP"), before);
    const std::string bytes = readFileBytes(dir.file("p.bmp"));
    ASSERT_GE(bytes.size(), 30u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);  // true colour as 24 bits
    // The caller's bitmap is left as it was.
    EXPECT_EQ(bitmap.image(), before);

    // An empty name, an empty bitmap, an unwritable place: false, no file.
    EXPECT_FALSE(SAVEIMAGEOLE("", bitmap));
    EXPECT_FALSE(SAVEIMAGEOLE(dir.file("empty.bmp"), platform::Bitmap(0, 0)));
    EXPECT_FALSE(platform::fileExists(dir.file("empty.bmp")));
    EXPECT_FALSE(SAVEIMAGEOLE(dir.file("missing/p.bmp"), bitmap));
}
