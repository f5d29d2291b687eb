#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>
#include <QTransform>
#include <QWidget>
#include <chrono>

#include "graphics/bmpwriter.h"
#include "graphics/graphics.h"
#include "graphics/objects.h"
#include "platform/devices.h"
#include "tests/graphics/gtestutil.h"
#include "tests/support/testutil.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0x0000FF;

QImage pattern(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 + x * 9 % 200, 30 + y * 13 % 200, 100 + (x * y) % 150));
    return img;
}

struct Canvas : TestCanvas {
    Canvas(int w = 60, int h = 40) : TestCanvas(w, h) {}
};

struct Files {
    TempDir dir;
    QImage picture = pattern(4, 3);
    std::string bmp = dir.file("pic.bmp");
    std::string png = dir.file("pic.png");
    Files() {
        writeFileBytes(bmp, encodeBmp(picture, 32));
        picture.save(QString::fromStdString(png), "PNG");
    }
};

}  // namespace

TEST(Pictures, OwnSizeAndTurns) {
    Files f;
    for (const std::string& file : {f.bmp, f.png}) {
        Canvas c;
        c.g.SETWORLDORIGIN(10, 5).PAINTBMPRESTORE(file);
        EXPECT_EQ(c.box(10, 5, 4, 3), f.picture) << file;
        EXPECT_EQ(canvasPixel(c.image(), 9, 5), kWhite);
        EXPECT_EQ(canvasPixel(c.image(), 10, 8), kWhite);
    }

    QImage inverted = f.picture;
    inverted.invertPixels();
    struct Case {
        int code;
        QImage expected;
    };
    const std::vector<Case> cases = {
        {0, f.picture},
        {1, f.picture.transformed(QTransform().rotate(90))},  // clockwise: (x, y) to (H - 1 - y, x)
        {2, f.picture.mirrored(true, true)},
        {3, f.picture.transformed(QTransform().rotate(270))},  // counter-clockwise
        {4, f.picture.mirrored(false, true)},
        {5, f.picture.mirrored(true, false)},
        {7, f.picture},
        {11, inverted.transformed(QTransform().rotate(90))},
        {10, inverted},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.g.PAINTBMPORIGINAL(20, 10, f.bmp, 0, USUAL(), USUAL(), c.code);
        const QSize size = c.expected.size();
        EXPECT_EQ(canvas.box(20, 10, size.width(), size.height()),
                  c.expected.convertToFormat(QImage::Format_RGB32))
            << "code " << c.code;
    }

    // The turn code keeps its modulo after drawing: colours invert once.
    Canvas once;
    OBJECTSOURCEBMP object(&once.g, 0, 0, 0, 0, f.bmp, 0, USUAL(), USUAL(), 15);
    once.device.DRAW(object);
    EXPECT_EQ(object._NROTATION, 5);
    object.DESTROY();
}

TEST(Pictures, PlacementTileStretchAndAnchor) {
    TempDir dir;
    const QImage big = pattern(100, 100);
    writeFileBytes(dir.file("big.bmp"), encodeBmp(big, 24));
    // 3 x 2 tiles from the top-left corner, cut at the right and the bottom.
    Canvas tiles(250, 120);
    tiles.g.PAINTBMPREPEAT(dir.file("big.bmp"));
    bool same = true;
    for (int y = 0; y < 120 && same; ++y)
        for (int x = 0; x < 250 && same; ++x) same = tiles.image().pixel(x, y) == big.pixel(x % 100, y % 100);
    EXPECT_TRUE(same);

    // Stretched over the drawing area.
    const QImage small = pattern(10, 10);
    writeFileBytes(dir.file("small.bmp"), encodeBmp(small, 24));
    Canvas stretched(40, 30);
    stretched.g.PAINTBMPCANVAS(dir.file("small.bmp"));
    same = true;
    for (int y = 0; y < 30 && same; ++y)
        for (int x = 0; x < 40 && same; ++x)
            same = stretched.image().pixel(x, y) == small.pixel(x * 10 / 40, y * 10 / 30);
    EXPECT_TRUE(same);

    // Into a world box; own size when a size is 0.
    Canvas box, own, original;
    box.g.SETWORLDSYSTEM(2, 2).PAINTBMPSTRETCHED(5, 5, 10, 5, dir.file("small.bmp"));
    EXPECT_EQ(box.box(10, 10, 20, 10), small.scaled(20, 10));
    own.g.PAINTBMPSTRETCHED(7, 8, 0.0, 5.0, dir.file("small.bmp"));
    original.g.PAINTBMPORIGINAL(7, 8, dir.file("small.bmp"));
    EXPECT_EQ(own.image(), original.image());
    EXPECT_EQ(own.box(7, 8, 10, 10), small);
    // Anchor 10 centres the picture on the point.
    Canvas centred;
    centred.g.PAINTBMPORIGINAL(30, 20, dir.file("small.bmp"), 10);
    EXPECT_EQ(centred.box(25, 15, 10, 10), small);
    // A negative size mirrors into the box on the other side.
    Canvas mirrored;
    mirrored.g.PAINTBMPSTRETCHED(30, 20, -10, 10, dir.file("small.bmp"));
    EXPECT_EQ(mirrored.box(20, 20, 10, 10), small.mirrored(true, false));

    // A box far larger than the device is made only where it shows.
    const auto start = std::chrono::steady_clock::now();
    Canvas huge;
    huge.g.PAINTBMPSTRETCHED(0, 0, 1e9, 1e9, dir.file("small.bmp"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(huge.image().pixel(0, 39), small.pixel(0, 9));
}

TEST(Pictures, SourcesAndLoaders) {
    Files f;
    // A bitmap object of the caller is drawn and stays as it was.
    const BITMAP mine(QPixmap::fromImage(f.picture));
    Canvas fromObject;
    fromObject.g.PAINTBMPRESTORE(mine, USUAL(), USUAL(), 12);
    EXPECT_EQ(fromObject.box(0, 0, 4, 3).size(), QSize(4, 3));
    EXPECT_NE(fromObject.box(0, 0, 4, 3), f.picture);
    EXPECT_EQ(mine.pixmap().toImage().convertToFormat(QImage::Format_RGB32), f.picture);

    // Resources by name, or by an array {name, module}; a bare number, an
    // unknown name and a missing file draw nothing.
    Canvas byName(40, 40), byArray(40, 40);
    byName.g.PAINTBMPRESTORE("bmpSmiley");
    byArray.g.PAINTBMPRESTORE(makeArrayOf({"bmpSmiley", 0}));
    EXPECT_FALSE(byName.blank());
    EXPECT_EQ(byName.image(), byArray.image());
    EXPECT_EQ(canvasPixel(byName.image(), 31, 31), kWhite);  // 31 x 31 pixels
    for (const PictureSource& nothing :
         {PictureSource(7), PictureSource(), PictureSource(f.dir.file("missing.bmp")),
          PictureSource("noSuchPicture"), PictureSource(makeArrayOf({7, 0})), PictureSource(true)}) {
        Canvas c;
        c.g.PAINTBMPRESTORE(nothing);
        EXPECT_TRUE(c.blank());
    }

    // The loaders.
    int32_t w = -1, h = -1;
    platform::MemoryBitmapDevice fine(10, 10, 192);
    auto loaded = LOADIMAGEOLE(f.png, w, h, &fine.dc());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(QSize(w, h), QSize(8, 6));  // 96 pixels per inch of the picture on a 192 dpi context
    EXPECT_EQ(loaded->image().size(), QSize(8, 6));
    EXPECT_FALSE(LOADIMAGEOLE(f.bmp, w, h, nullptr));
    EXPECT_EQ(QSize(w, h), QSize(4, 3));  // the size without a bitmap
    EXPECT_FALSE(LOADIMAGEOLE(f.dir.file("missing.png"), w, h, &fine.dc()));
    EXPECT_EQ(QSize(w, h), QSize(0, 0));
    writeFileBytes(f.dir.file("junk.bmp"), "not a picture");
    EXPECT_FALSE(LOADIMAGEOLE(f.dir.file("junk.bmp"), w, h, &fine.dc()));
    EXPECT_FALSE(LOADIMAGEAPI(f.png, w, h));  // a .bmp reader only
    auto api = LOADIMAGEAPI(f.bmp, w, h);
    ASSERT_TRUE(api);
    EXPECT_EQ(api->image(), f.picture);
    EXPECT_EQ(QSize(w, h), QSize(4, 3));
    EXPECT_FALSE(LOADIMAGEVO(f.bmp, w, h, &fine.dc()));
    EXPECT_EQ(QSize(w, h), QSize(0, 0));
    EXPECT_TRUE(BMPFROMFILE(f.bmp).isValid());
    EXPECT_EQ(BMPFROMFILE(f.bmp).SIZE().WIDTH, 4);
    EXPECT_FALSE(BMPFROMFILE(f.png).isValid());
    EXPECT_FALSE(BMPFROMFILE(f.dir.file("missing.bmp")).isValid());
}

TEST(Pictures, TransparentKeyColour) {
    // A picture framed in one colour, with that colour once more inside.
    QImage framed(6, 5, QImage::Format_RGB32);
    framed.fill(qRgb(0, 0, 255));
    framed.setPixel(5, 4, qRgb(10, 200, 10));  // bottom-right: the key after a half turn
    framed.setPixel(2, 2, qRgb(10, 200, 10));
    framed.setPixel(3, 2, qRgb(250, 250, 0));
    TempDir dir;
    writeFileBytes(dir.file("framed.bmp"), encodeBmp(framed, 24));
    const uint32_t green = 0x0AC80A, blue = 0xFF0000, yellow = 0x00FAFA;

    auto underlay = [](GRAPHICS& g) { g.SETFILLCOLOR(12).SETLINECOLOR(12).PAINTRECTANGLE(0, 0, 59, 39, 1); };
    // Key 9999 with turn 2: the top-left pixel of the turned picture, the
    // bottom-right one of the picture as loaded.
    Canvas turned;
    underlay(turned.g);
    turned.g.PAINTBMPORIGINAL(10, 10, dir.file("framed.bmp"), 0, true, USUAL(), 2);
    // After the half turn the inner green pixel (2, 2) lies at (3, 2) from
    // the top-left: canvas (13, 12).
    EXPECT_EQ(canvasPixel(turned.image(), 13, 12), kRed);
    EXPECT_EQ(canvasPixel(turned.image(), 10, 14), kRed);  // the old bottom-right corner
    EXPECT_EQ(canvasPixel(turned.image(), 11, 11), blue);
    EXPECT_EQ(canvasPixel(turned.image(), 12, 12), yellow);

    // A given key; a flag that is not logical draws opaque.
    Canvas keyed, opaque;
    underlay(keyed.g);
    keyed.g.PAINTBMPORIGINAL(10, 10, dir.file("framed.bmp"), 0, true, static_cast<double>(blue));
    EXPECT_EQ(canvasPixel(keyed.image(), 10, 10), kRed);
    EXPECT_EQ(canvasPixel(keyed.image(), 15, 10), green);
    underlay(opaque.g);
    opaque.g.PAINTBMPORIGINAL(10, 10, dir.file("framed.bmp"), 0, 1, static_cast<double>(blue));
    EXPECT_EQ(canvasPixel(opaque.image(), 10, 10), blue);

    // A window with a refresh bitmap: the composed picture goes to both.
    QWidget widget;
    widget.resize(40, 30);
    platform::WindowDevice window(&widget);
    GRAPHICS w(&window);
    underlay(w);
    w.PAINTBMPORIGINAL(10, 10, dir.file("framed.bmp"), 0, true, static_cast<double>(blue));
    for (const QImage* image : {&window.screen(), static_cast<const QImage*>(&w._PREFRESHBMP->image())}) {
        EXPECT_EQ(canvasPixel(*image, 10, 10), kRed);
        EXPECT_EQ(canvasPixel(*image, 15, 10), green);
    }

    // A metafile, which cannot be read back, gets the other pixels only.
    platform::MetafileDevice meta(60, 40);
    GRAPHICS m(&meta);
    underlay(m);
    m.PAINTBMPORIGINAL(10, 10, dir.file("framed.bmp"), 0, true, static_cast<double>(blue));
    const QPicture& picture = meta.finish();
    QImage played(60, 40, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter p(&played);
        p.drawPicture(0, 0, picture);
    }
    EXPECT_EQ(canvasPixel(played, 10, 10), kRed);
    EXPECT_EQ(canvasPixel(played, 15, 10), green);
    EXPECT_EQ(canvasPixel(played, 13, 12), yellow);
}
