#include "printing/gifwriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <functional>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <vector>

#include "platform/dc.h"
#include "platform/fileio.h"
#include "printing/gifencoder.h"
#include "tests/support/testutil.h"

namespace {

// Runs a program and returns what it printed on standard output.
std::string runTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

// The 9-bit codes packed in a run of data sub-blocks (count byte, data).
std::vector<uint32_t> unpackCodes(const std::string& blocks) {
    std::string data;
    size_t at = 0;
    while (at < blocks.size()) {
        const size_t n = static_cast<uint8_t>(blocks[at]);
        data += blocks.substr(at + 1, n);
        at += 1 + n;
    }
    std::vector<uint32_t> codes;
    const size_t bits = data.size() * 8;
    for (size_t pos = 0; pos + 9 <= bits; pos += 9) {
        uint32_t code = 0;
        for (size_t b = 0; b < 9; ++b)
            if (static_cast<uint8_t>(data[(pos + b) / 8]) & (1u << ((pos + b) % 8)))
                code |= 1u << b;
        codes.push_back(code);
    }
    return codes;
}

// The codes of rows of indices given first-coded first.
std::vector<uint32_t> codesOf(const std::vector<std::vector<uint8_t>>& rows) {
    const size_t w = rows.empty() ? 0 : rows[0].size();
    std::vector<uint8_t> pixels;
    for (const auto& r : rows) pixels.insert(pixels.end(), r.begin(), r.end());
    GifLzwCoder coder;
    coder.encode(pixels.data(), static_cast<uint32_t>(w), static_cast<uint32_t>(rows.size()), w);
    return unpackCodes(coder.takeData());
}

GifColourTable greyTable() {
    GifColourTable t{};
    for (size_t i = 0; i < t.size(); ++i) {
        t[i].rgbRed = static_cast<uint8_t>(i);
        t[i].rgbGreen = static_cast<uint8_t>(255 - i);
        t[i].rgbBlue = static_cast<uint8_t>(i / 2);
    }
    return t;
}

// An 8-bit bitmap with its own colour table; index(x, yFromTop) per pixel.
template <class F>
platform::Bitmap indexedBitmap(int w, int h, F index) {
    platform::Bitmap bitmap(w, h);
    QImage image(w, h, QImage::Format_Indexed8);
    QVector<QRgb> colours;
    for (int i = 0; i < 256; ++i) colours.push_back(qRgb(i, 255 - i, (i * 7) % 256));
    image.setColorTable(colours);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, static_cast<uint>(index(x, y)));
    bitmap.image() = image;
    return bitmap;
}

}  // namespace

TEST(GifEncoder, ExactBytesOfSmallImages) {
    const GifColourTable table = greyTable();
    const std::vector<uint8_t> five(5, 7);
    const std::string file = encodeGif87a(5, 1, table, five.data(), 8);
    ASSERT_EQ(file.size(), 794u + 7u);
    EXPECT_EQ(file.substr(0, 6), "GIF87a");
    EXPECT_EQ(file.substr(6, 7), std::string("\x05\x00\x01\x00\xF7\x00\x00", 7));
    // The colour table: red, green, blue of each entry.
    EXPECT_EQ(file.substr(13, 6), std::string("\x00\xFF\x00\x01\xFE\x00", 6));
    EXPECT_EQ(file.substr(13 + 3 * 255, 3), std::string("\xFF\x00\x7F", 3));
    EXPECT_EQ(file.substr(781, 11), std::string("\x2C\x00\x00\x00\x00\x05\x00\x01\x00\x07\x08", 11));
    EXPECT_EQ(file.substr(792), std::string("\x06\x00\x0F\x08\x14\x18\x10\x00\x3B", 9));
    EXPECT_EQ(unpackCodes(file.substr(792, 7)), (std::vector<uint32_t>{256, 7, 258, 258, 257}));

    const uint8_t three = 3;
    const std::string one = encodeGif87a(1, 1, table, &three, 4);
    EXPECT_EQ(one.substr(792), std::string("\x04\x00\x07\x04\x04\x00\x3B", 7));
}

TEST(GifEncoder, ClearCodes) {
    // The first 255 adjacent pairs all differ: 254 codes after the row's
    // clear code, then a clear code in the middle of the row.
    std::vector<uint8_t> row(256);
    for (int i = 0; i < 256; ++i) row[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    std::vector<uint32_t> expected{256};
    for (uint32_t i = 0; i <= 253; ++i) expected.push_back(i);
    expected.insert(expected.end(), {256, 254, 255, 257});
    EXPECT_EQ(codesOf({row}), expected);

    // Every row starts with a clear code, though the dictionary was not full.
    EXPECT_EQ(codesOf({{1, 1, 1}, {1, 1, 1}}), (std::vector<uint32_t>{256, 1, 258, 256, 1, 258, 257}));
    // A row that repeats strings uses codes of its own entries.
    EXPECT_EQ(codesOf({{1, 2, 1, 2, 1, 2}}), (std::vector<uint32_t>{256, 1, 2, 258, 258, 257}));
}

TEST(GifEncoder, SubBlocks) {
    // 226 codes make 255 data bytes: one full sub-block and nothing more;
    // 227 codes make 256: a full sub-block and one of count 1.
    for (int codes : {226, 227, 1}) {
        GifLzwCoder coder;
        for (int i = 0; i < codes; ++i) coder.OUTPUTBITS(static_cast<uint32_t>(i % 512));
        const std::string data = coder.takeData();
        const size_t bytes = (static_cast<size_t>(codes) * 9 + 7) / 8;
        SCOPED_TRACE(codes);
        if (bytes <= 255) {
            ASSERT_EQ(data.size(), bytes + 1);
            EXPECT_EQ(static_cast<uint8_t>(data[0]), bytes);
        } else {
            ASSERT_EQ(data.size(), 256u + 1 + (bytes - 255));
            EXPECT_EQ(static_cast<uint8_t>(data[0]), 255);
            EXPECT_EQ(static_cast<uint8_t>(data[256]), bytes - 255);
        }
        const std::vector<uint32_t> back = unpackCodes(data);
        for (int i = 0; i < codes; ++i)
            ASSERT_EQ(back[static_cast<size_t>(i)], static_cast<uint32_t>(i % 512));
    }
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(POW2(n), 1u << n);
}

TEST(GifWriter, HalftonePalette) {
    GifColourTable t;
    for (RGBQUAD& q : t) q = {9, 9, 9, 9};
    FILLHALFTONEPAL(t);
    auto rgb = [&](size_t i) { return std::vector<int>{t[i].rgbRed, t[i].rgbGreen, t[i].rgbBlue}; };
    // The stock default palette.
    EXPECT_EQ(rgb(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb(1), (std::vector<int>{128, 0, 0}));
    EXPECT_EQ(rgb(8), (std::vector<int>{192, 220, 192}));
    EXPECT_EQ(rgb(10), (std::vector<int>{255, 251, 240}));
    EXPECT_EQ(rgb(13), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(19), (std::vector<int>{255, 255, 255}));
    // The cube: blue innermost, red outermost.
    EXPECT_EQ(rgb(20), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb(21), (std::vector<int>{0, 0, 51}));
    EXPECT_EQ(rgb(26), (std::vector<int>{0, 51, 0}));
    EXPECT_EQ(rgb(56), (std::vector<int>{51, 0, 0}));
    EXPECT_EQ(rgb(235), (std::vector<int>{255, 255, 255}));
    // The rest is left alone.
    for (size_t i = 236; i < 256; ++i) EXPECT_EQ(rgb(i), (std::vector<int>{9, 9, 9})) << i;

    // Nearest colours: exact entries keep the lowest index.
    EXPECT_EQ(nearestHalftoneIndex(0x0000FF), 13);                       // red
    EXPECT_EQ(nearestHalftoneIndex(0x0203FA), 13);                       // almost red
    EXPECT_EQ(nearestHalftoneIndex(0xFFFFFF), 19);                       // white
    EXPECT_EQ(nearestHalftoneIndex(0x993366), 20 + 2 * 36 + 1 * 6 + 3);  // (102, 51, 153)
}

TEST(GifWriter, IndexedBitmapReadBack) {
    TempDir dir;
    // The bottom row of the bitmap becomes the top row of the file.
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1, 1}, Case{5, 3}, Case{7, 2}, Case{13, 4}, Case{300, 5}, Case{1000, 3}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto index = [&](int x, int y) { return (x * 31 + y * 17 + (x * x) % 7) % 256; };
        const platform::Bitmap bitmap = indexedBitmap(c.w, c.h, index);
        const std::string file = dir.file("i.gif");
        ASSERT_TRUE(SAVEIMAGEGIF(file, bitmap));
        // Qt's reader gives colours; the table's reds are the indices.
        const QImage back = QImage(QString::fromStdString(file), "GIF").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), QSize(c.w, c.h));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(back.pixel(x, y), bitmap.image().color(index(x, c.h - 1 - y))) << x << "," << y;
    }
}

TEST(GifWriter, TrueColourBitmapTakesTheFixedPalette) {
    TempDir dir;
    platform::Bitmap bitmap(6, 2);
    QImage& image = bitmap.image();
    image.fill(qRgb(255, 255, 255));
    image.setPixel(0, 1, qRgb(255, 0, 0));  // bottom-left: the file's top-left
    image.setPixel(5, 0, qRgb(250, 3, 2));  // almost red
    image.setPixel(2, 1, qRgb(102, 51, 153));
    ASSERT_TRUE(SAVEIMAGEGIF(dir.file("t.gif"), bitmap));
    const std::string bytes = readFileBytes(dir.file("t.gif"));
    const QImage back =
        QImage(QString::fromStdString(dir.file("t.gif")), "GIF").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), QSize(6, 2));
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(5, 1), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(2, 0), qRgb(102, 51, 153));
    EXPECT_EQ(back.pixel(1, 0), qRgb(255, 255, 255));
    // The file's colour table is the fixed palette.
    GifColourTable expected{};
    FILLHALFTONEPAL(expected);
    ASSERT_GE(bytes.size(), 781u);
    for (size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(static_cast<uint8_t>(bytes[13 + 3 * i]), expected[i].rgbRed) << i;
        ASSERT_EQ(static_cast<uint8_t>(bytes[14 + 3 * i]), expected[i].rgbGreen) << i;
        ASSERT_EQ(static_cast<uint8_t>(bytes[15 + 3 * i]), expected[i].rgbBlue) << i;
    }

    // Of two equal entries the first is taken: red is entry 13, not the
    // cube's 200.
    platform::Bitmap one(1, 1);
    one.image().fill(qRgb(255, 0, 0));
    ASSERT_TRUE(SAVEIMAGEGIF(dir.file("one.gif"), one));
    const std::string oneBytes = readFileBytes(dir.file("one.gif"));
    EXPECT_EQ(unpackCodes(oneBytes.substr(792, oneBytes.size() - 794)),
              (std::vector<uint32_t>{256, 13, 257}));
}

TEST(GifWriter, IndependentReader) {
    const QString gdalinfo = QStandardPaths::findExecutable("gdalinfo");
    const QString translate = QStandardPaths::findExecutable("gdal_translate");
    if (gdalinfo.isEmpty() || translate.isEmpty())
        GTEST_SKIP() << "GDAL's tools are not installed";
    TempDir dir;
    // Wide enough for clear codes inside rows, odd width.
    const int w = 523, h = 9;
    auto index = [](int x, int y) { return (x * 7 + y * 3 + x / 5) % 256; };
    ASSERT_TRUE(SAVEIMAGEGIF(dir.file("g.gif"), indexedBitmap(w, h, index)));

    const std::string info = runTool(gdalinfo, {QString::fromStdString(dir.file("g.gif"))});
    EXPECT_NE(info.find("Size is 523, 9"), std::string::npos) << info;
    EXPECT_NE(info.find("Color Table (RGB with 256 entries)"), std::string::npos) << info;
    EXPECT_NE(info.find("  5: 5,250,35,255"), std::string::npos) << info;

    // The raw band in raster order, top row first.
    runTool(translate, {"-q", "-of", "ENVI", QString::fromStdString(dir.file("g.gif")),
                        QString::fromStdString(dir.file("g.raw"))});
    const std::string raw = readFileBytes(dir.file("g.raw"));
    ASSERT_EQ(raw.size(), static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(static_cast<uint8_t>(raw[static_cast<size_t>(y * w + x)]), index(x, h - 1 - y))
                << x << "," << y;
}

TEST(GifWriter, Failures) {
    TempDir dir;
    const platform::Bitmap bitmap = indexedBitmap(4, 4, [](int x, int y) { return x + y; });

    // A folder that does not exist: false, and the writer is free again.
    EXPECT_FALSE(SAVEIMAGEGIF(dir.file("missing/x.gif"), bitmap));
    EXPECT_FALSE(gifWriterBusy());
    EXPECT_TRUE(SAVEIMAGEGIF(dir.file("ok.gif"), bitmap));
    EXPECT_FALSE(gifWriterBusy());

    // While busy: false, no file made, an existing one untouched.
    setGifWriterBusy(true);
    EXPECT_FALSE(SAVEIMAGEGIF(dir.file("new.gif"), bitmap));
    EXPECT_FALSE(platform::fileExists(dir.file("new.gif")));
    writeFileBytes(dir.file("old.gif"), "keep");
    EXPECT_FALSE(SAVEIMAGEGIF(dir.file("old.gif"), bitmap));
    EXPECT_EQ(readFileBytes(dir.file("old.gif")), "keep");
    setGifWriterBusy(false);

    // An existing file is truncated and rewritten.
    EXPECT_TRUE(SAVEIMAGEGIF(dir.file("old.gif"), bitmap));
    EXPECT_EQ(readFileBytes(dir.file("old.gif")), readFileBytes(dir.file("ok.gif")));

    // Sizes that 16 bits cannot hold, and empty bitmaps: false, the old
    // file kept.
    for (const QSize size : {QSize(65536, 1), QSize(1, 65536), QSize(0, 0)}) {
        const platform::Bitmap odd(size.width(), size.height());
        writeFileBytes(dir.file("odd.gif"), "old");
        EXPECT_FALSE(SAVEIMAGEGIF(dir.file("odd.gif"), odd)) << size.width();
        EXPECT_EQ(readFileBytes(dir.file("odd.gif")), "old") << size.width();
        EXPECT_FALSE(gifWriterBusy());
    }
}

// A target that cannot take the whole file keeps its old bytes: a full disk
// (a link to /dev/full), a read-only file and a read-only folder, for the
// superuser too.
TEST(GifWriter, AFailedWriteLeavesTheOldFile) {
    const platform::Bitmap bitmap = indexedBitmap(40, 30, [](int x, int y) { return (x * y) % 256; });
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> prepare;  // answers the target
        bool keepsOld;
    };
    const Case cases[] = {
        {"full disk",
         [](const TempDir& d) {
             std::filesystem::create_symlink("/dev/full", d.file("full.gif"));
             return d.file("full.gif");
         },
         false},
        {"read-only file",
         [](const TempDir& d) {
             writeFileBytes(d.file("ro.gif"), "old");
             ::chmod(d.file("ro.gif").c_str(), 0444);
             return d.file("ro.gif");
         },
         true},
        {"read-only folder",
         [](const TempDir& d) {
             writeFileBytes(d.file("x.gif"), "old");
             ::chmod(d.path().c_str(), 0555);
             return d.file("x.gif");
         },
         true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string target = c.prepare(dir);
        EXPECT_FALSE(SAVEIMAGEGIF(target, bitmap)) << c.what;
        if (c.keepsOld) {
            EXPECT_EQ(readFileBytes(target), "old") << c.what;
        }
        EXPECT_FALSE(gifWriterBusy());
        ::chmod(dir.path().c_str(), 0755);
        // Nothing half-written stays behind.
        int entries = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            (void)e;
            ++entries;
        }
        EXPECT_EQ(entries, 1) << c.what;
    }
}
