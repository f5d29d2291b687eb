/*
 * Tests the BMP encoder and the surface's calls that save pixels to a file. The tests cover header
 * fields and sizes at each requested depth, the byte order of pixel rows, and round trips through
 * Qt's BMP reader. They also cover palette mapping, area selection by anchor and world units, and
 * devices that write nothing. The helpers read little-endian fields straight from the encoded
 * bytes. They also decode whole files back to RGB32 images, so results can be compared pixel by
 * pixel with what was drawn.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QWidget>

#include "graphics/bmpwriter.h"
#include "graphics/graphics.h"
#include "platform/devices.h"
#include "platform/fileio.h"
#include "tests/graphics/gtestutil.h"
#include "tests/support/testutil.h"

namespace {

// Both values are in packed form with red in the low byte, which is how canvasPixel and colorrefOf
// report pixels.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF;

// Assembles four bytes little-endian from offset at, so bytes 0x36 0 0 0 give 54. Each char is
// cast to uint8_t first so that bytes above 127 do not sign-extend into the higher bits.
uint32_t u32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
// The two-byte form is used for the planes and bit-count fields.
uint32_t u16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}

// A picture whose every pixel differs from its neighbours.
QImage pattern(int w, int h) {
    // The multipliers 7, 11 and 5 make each pixel differ from its neighbours, so a shifted row or
    // column shows up in a comparison.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) * 5 % 256));
    return img;
}

// Decoded palette images come back in an indexed format, so converting to RGB32 lets them compare
// equal to the RGB32 originals.
QImage readBack(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                            "BMP")
        .convertToFormat(QImage::Format_RGB32);
}

struct Canvas : TestCanvas {
    Canvas(int w, int h) : TestCanvas(w, h) {}
};

}  // namespace

TEST(BmpFile, HeaderAndSizes) {
    struct Case {
        int w, h, bits;
        uint32_t fileSize, offset, rowBytes, fileBits;
    };
    // Rows are w*3 bytes rounded up to a multiple of 4: 100 gives 300, 101 gives 303 padded to
    // 304, so 54 + 300*50 = 15054. Requests of 32 and 16 bits are written as 24. At 8 bits, 256
    // four-byte table entries push the offset to 1078. At 4 bits, 16 entries give 118, and 33
    // pixels take 17 bytes, padded to 20. At 1 bit, 2 entries give 62, and 33 bits take 5 bytes,
    // padded to 8.
    const std::vector<Case> cases = {
        {100, 50, 32, 15054, 54, 300, 24},           {100, 50, 24, 15054, 54, 300, 24},
        {100, 50, 16, 15054, 54, 300, 24},           {101, 50, 32, 54 + 304 * 50, 54, 304, 24},
        {100, 50, 8, 1078 + 100 * 50, 1078, 100, 8}, {101, 3, 8, 1078 + 104 * 3, 1078, 104, 8},
        {33, 2, 4, 54 + 64 + 20 * 2, 118, 20, 4},    {33, 2, 1, 54 + 8 + 8 * 2, 62, 8, 1},
    };
    for (const Case& c : cases) {
        const std::string b = encodeBmp(pattern(c.w, c.h), c.bits);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "@" + std::to_string(c.bits));
        ASSERT_EQ(b.size(), c.fileSize);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(u32(b, 2), c.fileSize);
        EXPECT_EQ(u32(b, 6), 0u);  // both reserved words
        EXPECT_EQ(u32(b, 10), c.offset);
        // Offset 14 holds the 40-byte info header size. The width and height follow, with a
        // positive height marking bottom-up rows.
        EXPECT_EQ(u32(b, 14), 40u);
        EXPECT_EQ(u32(b, 18), static_cast<uint32_t>(c.w));
        EXPECT_EQ(u32(b, 22), static_cast<uint32_t>(c.h));
        EXPECT_EQ(u16(b, 26), 1u);
        EXPECT_EQ(u16(b, 28), c.fileBits);
        // Compression 0 means uncompressed, and offset 34 holds the size of the padded pixel data.
        EXPECT_EQ(u32(b, 30), 0u);
        EXPECT_EQ(u32(b, 34), c.rowBytes * c.h);
        // The resolution and colour-count fields are all left at zero.
        for (size_t at : {38, 42, 46, 50}) EXPECT_EQ(u32(b, at), 0u);
    }
}

TEST(BmpFile, PixelBytesAndReadBack) {
    // Bottom row first, blue-green-red, rows padded with zero bytes.
    QImage two(2, 2, QImage::Format_RGB32);
    two.setPixel(0, 0, qRgb(1, 2, 3));
    two.setPixel(1, 0, qRgb(4, 5, 6));
    two.setPixel(0, 1, qRgb(7, 8, 9));
    two.setPixel(1, 1, qRgb(10, 11, 12));
    // At 24 bits each 2-pixel row is 6 bytes padded to 8. The lower row (y = 1) comes first, so
    // pixel (7, 8, 9) is written as 09 08 07.
    const std::string b = encodeBmp(two, 32);
    EXPECT_EQ(b.substr(54),
              std::string("\x09\x08\x07\x0C\x0B\x0A\x00\x00\x03\x02\x01\x06\x05\x04\x00\x00", 16));

    // Qt's reader sees the same pixels, for even and odd widths.
    for (int w : {100, 101, 1, 3}) {
        const QImage original = pattern(w, 7);
        EXPECT_EQ(readBack(encodeBmp(original, 32)), original) << w;
    }

    // 8 bits: 256 colour-table entries of blue, green, red, 0; colours of the
    // table come back as they were.
    const std::vector<uint32_t> palette = bmpSystemPalette(8);
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0], 0u);
    EXPECT_EQ(palette[255], 0xFFFFFFu);
    QImage coloured(5, 3, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(51, 102, 153),
                            qRgb(0, 255, 0)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) coloured.setPixel(x, y, colours[(x + y) % 5]);
    const std::string eight = encodeBmp(coloured, 8);
    EXPECT_EQ(u32(eight, 10), 1078u);
    // Entry 255 is stored as FF FF FF 00, which reads as 0x00FFFFFF.
    EXPECT_EQ(u32(eight, 54 + 4 * 255), 0x00FFFFFFu);  // the last entry: white
    EXPECT_EQ(readBack(eight), coloured);
    // Other colours take the nearest entry.
    QImage near(1, 1, QImage::Format_RGB32);
    near.setPixel(0, 0, qRgb(250, 3, 2));
    // (250, 3, 2) is closest to the table's pure red.
    EXPECT_EQ(readBack(encodeBmp(near, 8)).pixel(0, 0), qRgb(255, 0, 0));
    QImage sixteen(17, 2, QImage::Format_RGB32);
    const std::vector<uint32_t> standard = bmpSystemPalette(4);
    ASSERT_EQ(standard.size(), 16u);
    // With 17 columns, column 16 wraps to entry 0, and each row of 17 nibbles takes 9 bytes,
    // padded to 12. The second row uses the entries in reverse order.
    for (int x = 0; x < 17; ++x) {
        sixteen.setPixel(x, 0, platform::qrgbOf(standard[x % 16]));
        sixteen.setPixel(x, 1, platform::qrgbOf(standard[15 - x % 16]));
    }
    EXPECT_EQ(readBack(encodeBmp(sixteen, 4)), sixteen);
    QImage mono(9, 2, QImage::Format_RGB32);
    mono.fill(Qt::white);
    // The single black pixel sits in the last column of the lower row, which is written first.
    // With 9 pixels at 1 bit, each row takes 2 bytes, padded to 4.
    mono.setPixel(8, 1, qRgb(0, 0, 0));
    EXPECT_EQ(readBack(encodeBmp(mono, 1)), mono);
}

TEST(BmpFile, SavingTheSurface) {
    TempDir dir;
    Canvas c(100, 50);
    c.g.SETFILLCOLOR(12).PAINTRECTANGLE(10, 5, 30, 20, 1).PAINTLINE(0, 0, 99, 49);
    c.g.SETBMPCANVASTOFILE(dir.file("canvas.bmp"));
    const std::string whole = readFileBytes(dir.file("canvas.bmp"));
    // A 100x50 canvas is saved at 24 bits, matching the first header case.
    EXPECT_EQ(whole.size(), 15054u);
    EXPECT_EQ(readBack(whole), c.device.image());

    // A box by its reference point and anchor: top-right corner at (40, 30).
    c.g.SETBMPAREATOFILE(40, 30, 20, 10, dir.file("box.bmp"), 4);
    // The file's top row is canvas y 30, because the canvas counts y upward from its bottom: in
    // image rows that is 50 - 30 = 20. With the top-right corner at x 40 and width 20, the box
    // starts at x 20.
    EXPECT_EQ(readBack(readFileBytes(dir.file("box.bmp"))), c.device.image().copy(20, 50 - 30, 20, 10));
    // Width 0 saves the whole area, whatever the anchor.
    c.g.SETBMPAREATOFILE(40, 30, 0, 10, dir.file("zero.bmp"), 4);
    EXPECT_EQ(readFileBytes(dir.file("zero.bmp")), whole);
    // Right of the area: its last column, one pixel wide; past the top: cut.
    c.g.SETBMPAREATOFILE(150, 10, 20, 10, dir.file("right.bmp"));
    // The default anchor puts the reference point at the bottom-left corner. Here x 150 lies past
    // the 100-pixel width, so only column 99 is kept. Rows y 10 to 19 are image rows 30 to 39.
    EXPECT_EQ(readBack(readFileBytes(dir.file("right.bmp"))), c.device.image().copy(99, 50 - 20, 1, 10));
    c.g.SETBMPAREATOFILE(90, 40, 20, 20, dir.file("corner.bmp"));
    // The box covers canvas x 90 to 109 and y 40 to 59. It is cut at x 99 and y 49, which leaves
    // 10 by 10 at the image's top rows.
    EXPECT_EQ(readBack(readFileBytes(dir.file("corner.bmp"))), c.device.image().copy(90, 0, 10, 10));
    // World units.
    c.g.SETWORLDSYSTEM(2, 2);
    c.g.SETBMPAREATOFILE(5, 5, 10, 10, dir.file("world.bmp"));
    // After SETWORLDSYSTEM(2, 2), (5, 5) and 10 by 10 come out as pixel (10, 10) and 20 by 20.
    // That covers canvas y 10 to 29, which is image rows 20 to 39.
    EXPECT_EQ(readBack(readFileBytes(dir.file("world.bmp"))), c.device.image().copy(10, 50 - 30, 20, 20));

    // An existing file is overwritten.
    writeFileBytes(dir.file("old.bmp"), std::string(20000, 'x'));
    c.g.SETBMPCANVASTOFILE(dir.file("old.bmp"));
    // The old file is 20000 bytes and the new one 15054, so an exact match shows the file is
    // truncated, not merely written over.
    EXPECT_EQ(readFileBytes(dir.file("old.bmp")), whole);

    // A drawing area away from the device's corner is saved whole.
    platform::MemoryBitmapDevice big(120, 80);
    GRAPHICS inner(&big, 30, 20, 60, 40);
    inner.SETFILLCOLOR(12).PAINTRECTANGLE(0, 0, 59, 39, 1);
    inner.SETBMPCANVASTOFILE(dir.file("inner.bmp"));
    const QImage innerImage = readBack(readFileBytes(dir.file("inner.bmp")));
    ASSERT_EQ(innerImage.size(), QSize(60, 40));
    // The area's offset (30, 20) counts from the device's bottom-left, so its top edge is image
    // row 80 - (20 + 40) = 20.
    EXPECT_EQ(innerImage, big.image().copy(30, 80 - 60, 60, 40));
    // Fill colour 12 is red, and (30, 20) is inside the filled rectangle.
    EXPECT_EQ(platform::colorrefOf(innerImage.pixel(30, 20)), kRed);
}

TEST(BmpFile, DevicesThatWriteNothing) {
    TempDir dir;
    // A printer writes nothing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.file("out.pdf")));
    platform::PrinterDevice printing(&printer);
    GRAPHICS onPaper(&printing);
    onPaper.SETBMPCANVASTOFILE(dir.file("printer.bmp"));
    // The printer device has no bitmap to read, so no file is created at all.
    EXPECT_FALSE(platform::fileExists(dir.file("printer.bmp")));

    // A metafile has no pixels to read: nothing is written, an existing
    // file stays.
    platform::MetafileDevice meta(50, 40);
    GRAPHICS onMeta(&meta);
    writeFileBytes(dir.file("meta.bmp"), "keep");
    onMeta.SETBMPCANVASTOFILE(dir.file("meta.bmp"));
    EXPECT_EQ(readFileBytes(dir.file("meta.bmp")), "keep");

    // A window is read from its refresh bitmap: what was painted on the
    // screen by other means is not in the file.
    QWidget widget;
    widget.resize(64, 48);
    platform::WindowDevice window(&widget);
    GRAPHICS onScreen(&window);
    onScreen.SETFILLCOLOR(12).PAINTRECTANGLE(5, 5, 20, 20, 1);
    // This pixel is drawn only on the screen context, bypassing the refresh bitmap that saving
    // reads from.
    window.screenDC().setPixel(40, 40, kRed);
    onScreen.SETBMPCANVASTOFILE(dir.file("window.bmp"));
    const QImage saved = readBack(readFileBytes(dir.file("window.bmp")));
    ASSERT_EQ(saved.size(), QSize(64, 48));
    EXPECT_EQ(canvasPixel(saved, 10, 10), kRed);
    EXPECT_EQ(canvasPixel(window.screen(), 40, 40), kRed);
    // The screen shows red at (40, 40), but the file has the white background there.
    EXPECT_EQ(canvasPixel(saved, 40, 40), kWhite);
}
