// The metafile device, its files (checked against the record layout and by
// an independent reader), the metafile player with damaged files, and the
// image-file drawing objects.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "foundation/globals.h"
#include "graphics/gdevices.h"
#include "graphics/objimage.h"
#include "platform/emf.h"
#include "platform/emfbytes.h"
#include "platform/fileio.h"
#include "tests/graphics/gtestutil.h"
#include "tests/support/testutil.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Copies four bytes at the offset in host byte order, so the checks assume a host whose order
// matches the file's little-endian fields; the caller must keep at + 4 within the string.
uint32_t u32(const std::string& b, std::size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Overwrites four bytes in place without growing the string, so at + 4 must not pass its end.
void putU32(std::string& b, std::size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

// Puts a screen of 4 pixels per millimetre in place for one test.
struct FourPixelsPerMm {
    // 1600 x 1200 pixels over 400 x 300 mm gives 4 pixels per millimetre on both axes, so 210 mm
    // becomes 840 pixels; the destructor clears the override so later tests do not inherit it.
    FourPixelsPerMm() { platform::setScreenMetrics(platform::ScreenMetrics{1600, 1200, 400, 300}); }
    ~FourPixelsPerMm() { platform::setScreenMetrics(std::nullopt); }
};

// The scene both devices draw: filled and outlined figures, a line, text.
void drawScene(GRAPHICS& g) {
    g.SETFILLCOLOR(COLOR(255, 0, 0));
    g.PAINTRECTANGLE(10, 10, 60, 40, 1);
    g.SETFILLCOLOR(COLOR(0, 0, 255));
    g.PAINTELLIPSE(150, 80, 40, 30, 1);
    g.SETLINECOLOR(COLOR(0, 128, 0));
    g.PAINTLINE(5, 150, 190, 120);
    g.SETFILLCOLOR(COLOR(255, 255, 0));
    g.PAINTPOLYGON(rows({{20, 100}, {60, 180}, {100, 110}}), 1);
    g.PAINTSTRING(120, 20, "Pixmora");
}

class SceneMetafile : public GENHMETAFILE {
public:
    // The checks below show that the description splits at the first semicolon: the part before it
    // follows the program's name with " / ", and the rest comes after a NUL.
    SceneMetafile(const std::string& file, double w, double h) { INIT(file, w, h, "Test;Scene"); }
    void PAINT() override { drawScene(*_OGRAPHICS); }
};

// Fraction of pixels that differ between two images of one size.
double difference(const QImage& a, const QImage& b) {
    // Images of different sizes count as entirely different.
    if (a.size() != b.size())
        return 1.0;
    int64_t diff = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            diff += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    // The multiplication is done in 64 bits.
    return double(diff) / (int64_t{a.width()} * a.height());
}

// A small valid file written by the device: a red square (100, 100) to
// (200, 200) on 500 x 500 pixels with a frame of 125 x 125 mm.
std::string smallMetafile(const TempDir& dir) {
    // The screen metrics stay in place only while the device is made and destroyed; the returned
    // bytes do not depend on them afterwards.
    FourPixelsPerMm screen;
    const std::string file = dir.file("small.emf");
    // 125 mm at 4 pixels per millimetre gives the 500 x 500 pixel area.
    GENHMETAFILE m(file, 125, 125, USUAL(), false);
    m._OGRAPHICS->SETFILLCOLOR(COLOR(255, 0, 0));
    m._OGRAPHICS->PAINTRECTANGLE(100, 100, 200, 200, 1);
    // DESTROY writes the file, so it must come before the bytes are read back.
    m.DESTROY();
    return readFileBytes(file);
}

// Offsets of the records after the header.
std::vector<std::size_t> recordOffsets(const std::string& b) {
    std::vector<std::size_t> out;
    // The walk starts after the header record, whose own size is at offset 4, and steps by each
    // record's size field; with a 140-byte header the first record is at 140. It stops when fewer
    // than 8 bytes, a type and a size, remain.
    for (std::size_t at = u32(b, 4); at + 8 <= b.size(); at += u32(b, at + 4)) {
        out.push_back(at);
        // A size of 0 would never advance, so that record is kept and the walk ends there.
        if (u32(b, at + 4) == 0)
            break;
    }
    return out;
}

}  // namespace

TEST(MetafileDevice, A4At4PixelsPerMmWithFrameAndDescription) {
    FourPixelsPerMm screen;
    TempDir dir;
    const std::string file = dir.file("a4.emf");
    {
        SceneMetafile m(file, 210, 297);
        // 210 x 297 mm at 4 pixels per millimetre gives 840 x 1188 pixels.
        EXPECT_EQ(m._NPIXWIDTH, 840);
        EXPECT_EQ(m._NPIXHEIGHT, 1188);
        EXPECT_EQ(m._NDEVICETYP, 3);
        EXPECT_NE(m._PMETAFILEDC, nullptr);
        EXPECT_EQ(m._OGRAPHICS->_ODIM.WIDTH, 840);
        m.DESTROY();
        EXPECT_TRUE(m.written());
        // The second call must not write the file again or fail.
        m.DESTROY();  // a second DESTROY changes nothing
    }
    platform::EmfPicture pic;
    ASSERT_TRUE(pic.load(file)) << pic.errorText();
    // The frame is in hundredths of a millimetre, so 210 mm is 21000.
    EXPECT_EQ(pic.frame(), QRect(QPoint(0, 0), QPoint(21000, 29700)));
    // The count 22 includes the embedded NULs: two strings each end in NUL, plus a final NUL. A
    // plain literal would stop at the first NUL.
    EXPECT_EQ(pic.description(), QString::fromUtf16(u"Pixmora / Test\0Scene\0\0", 22));
    // The header records the reference device, which is the screen set by FourPixelsPerMm.
    EXPECT_EQ(pic.devicePixels(), QSize(1600, 1200));
    EXPECT_EQ(pic.deviceMillimetres(), QSize(400, 300));
}

TEST(MetafileDevice, DefaultsGoToTheUsersFolder) {
    FourPixelsPerMm screen;
    TempDir dir;
    // gcUserDir is global and is put back afterwards. This happens only after the inner scope, so
    // the device's destructor still writes into the temporary folder.
    const std::string savedUserDir = gcUserDir;
    gcUserDir = dir.path();
    {
        GENHMETAFILE m;
        // INIT without arguments takes the file name from the user's folder and uses a 500 x 500
        // pixel area.
        m.INIT();
        EXPECT_EQ(m.fileName(), dir.file("pixmora.emf"));
        EXPECT_EQ(m._NPIXWIDTH, 500);
        EXPECT_EQ(m._NPIXHEIGHT, 500);
        // There is no DESTROY here; leaving the scope writes the file, and the load below depends
        // on that.
        m._OGRAPHICS->PAINTRECTANGLE(10, 10, 20, 20, 0);
    }
    gcUserDir = savedUserDir;
    platform::EmfPicture pic;
    ASSERT_TRUE(pic.load(dir.file("pixmora.emf"))) << pic.errorText();
    EXPECT_EQ(pic.description(), QString::fromUtf16(u"Pixmora\0Enhanced Meta File\0\0", 28));
    // No frame was given: it is taken from what was drawn.
    EXPECT_GT(pic.frame().width(), 0);
    EXPECT_LT(pic.frame().width(), 1000);
}

TEST(MetafileDevice, SizesAndDescriptionsFromTheArguments) {
    FourPixelsPerMm screen;
    TempDir dir;
    // With width 100 and height 0 the device keeps the 500 x 500 pixel area, as the two checks
    // below expect.
    GENHMETAFILE half(dir.file("half.emf"), 100, 0, "a;b;c");
    EXPECT_EQ(half._NPIXWIDTH, 500);
    EXPECT_EQ(half._NPIXHEIGHT, 500);
    half.DESTROY();
    platform::EmfPicture pic;
    ASSERT_TRUE(pic.load(dir.file("half.emf")));
    // Only the first semicolon splits: "a;b;c" gives "a" and "b;c". The count of 17 includes the
    // embedded NULs.
    EXPECT_EQ(pic.description(), QString::fromUtf16(u"Pixmora / a\0b;c\0\0", 17));
    EXPECT_EQ(pic.frame(), QRect(QPoint(0, 0), QPoint(0, 0)));  // nothing drawn, no frame given
}

TEST(MetafileDevice, UnwritableFolderRecordsNothing) {
    TempDir dir;
    // The folder does not exist, so the file cannot be created.
    const std::string file = dir.file("missing-folder/x.emf");
    GENHMETAFILE m(file, 50, 50);
    // There is no metafile context, yet a graphics object exists, so the drawing calls below still
    // run, with no effect on disk.
    EXPECT_EQ(m._PMETAFILEDC, nullptr);
    ASSERT_TRUE(m._OGRAPHICS);
    m._OGRAPHICS->PAINTRECTANGLE(1, 1, 20, 20, 1);
    m.DESTROY();
    EXPECT_FALSE(m.written());
    EXPECT_FALSE(platform::fileExists(file));
}

TEST(MetafileDevice, FullDiskLeavesNoFileAndSaysSo) {
    TempDir dir;
    const std::string file = dir.file("full.emf");
    // Linking the file name to /dev/full makes each write fail for lack of space, so the device
    // has to notice the failed write itself.
    ASSERT_EQ(symlink("/dev/full", file.c_str()), 0);
    GENHMETAFILE m(file, 50, 50);
    m._OGRAPHICS->PAINTRECTANGLE(1, 1, 20, 20, 1);
    m.DESTROY();
    EXPECT_FALSE(m.written());
}

TEST(MetafileFile, RecordsFollowThePublishedLayout) {
    TempDir dir;
    const std::string file = dir.file("scene.emf");
    { SceneMetafile m(file, 50, 50); }
    const std::string b = readFileBytes(file);
    // 108 bytes is the fixed header that the offsets below read from.
    ASSERT_GE(b.size(), 108u);
    EXPECT_EQ(u32(b, 0), 1u);            // EMR_HEADER
    EXPECT_EQ(u32(b, 40), 0x464D4520u);  // " EMF"
    EXPECT_EQ(u32(b, 44), 0x10000u);     // version
    // nBytes must equal the length of the whole file.
    EXPECT_EQ(u32(b, 48), b.size());     // nBytes
    EXPECT_EQ(u32(b, 64), 108u);         // description right after the 108-byte header
    const std::vector<std::size_t> offsets = recordOffsets(b);
    EXPECT_EQ(u32(b, 52), offsets.size() + 1);  // nRecords, header included
    std::size_t end = u32(b, 4);
    std::vector<uint32_t> types;
    for (std::size_t at : offsets) {
        // Each record must start where the previous one ended, and every size must be a multiple
        // of 4.
        EXPECT_EQ(at, end);
        EXPECT_EQ(u32(b, at + 4) % 4, 0u);
        types.push_back(u32(b, at));
        end = at + u32(b, at + 4);
    }
    EXPECT_EQ(end, b.size());
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.back(), 14u);  // EMR_EOF
    // The end record is 20 bytes long.
    EXPECT_EQ(u32(b, offsets.back() + 4), 20u);
    for (uint32_t type : {43u /*RECTANGLE*/, 42u /*ELLIPSE*/, 54u /*LINETO*/, 3u /*POLYGON*/, 84u /*EXTTEXTOUTW*/,
                          39u /*CREATEBRUSHINDIRECT*/, 38u /*CREATEPEN*/, 82u /*EXTCREATEFONTINDIRECTW*/})
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
    // Every selected handle lies below the header's handle count.
    for (std::size_t at : offsets) {
        // Type 37 selects an object. Handles with the top bit set are stock objects and are
        // skipped; the others must lie below the low 16 bits of the header's handle count.
        if (u32(b, at) == 37 && !(u32(b, at + 8) & 0x80000000u)) {
            EXPECT_LT(u32(b, at + 8), u32(b, 56) & 0xFFFF);
        }
    }
}

TEST(MetafileFile, PlaysBackAsDrawnDirectly) {
    FourPixelsPerMm screen;
    TempDir dir;
    const std::string file = dir.file("scene.emf");
    { SceneMetafile m(file, 80, 80); }
    // 80 mm at 4 pixels per millimetre is 320 pixels, so the recorded drawing and the memory
    // devices have the same size.
    const int w = 320, h = 320;

    GMEMORY direct(2, w, h), played(2, w, h);
    for (GMEMORY* m : {&direct, &played}) {
        m->_OGRAPHICS->SETFILLCOLOR(COLOR(255, 255, 255));
        // Both devices start white, so areas that nothing paints compare equal.
        m->_OGRAPHICS->PAINTRECTANGLE(0, 0, w, h, 1);
    }
    drawScene(*direct._OGRAPHICS);
    played._OGRAPHICS->PAINTENHMETACANVAS(file);
    EXPECT_EQ(lastImageError(), ImageError::none);
    // Up to 1% of pixels may differ, which leaves room for text and edge rendering.
    EXPECT_LT(difference(direct.image(), played.image()), 0.01);
    // Red reads as 0x0000FF here, so the pixel value keeps red in the low byte.
    EXPECT_EQ(canvasPixel(played.image(), 30, 20), 0x0000FFu);
    EXPECT_EQ(canvasPixel(played.image(), 150, 80), 0xFF0000u);
}

// Without a frame the frame comes from the header's bounds, which count the
// pixels drawn with both edges inclusive: a drawing over the whole 500 x 500
// area has the bounds (0, 0, 499, 499) and plays back at its own size. The
// record list holds every record, the end record included, as many as the
// header counts.
TEST(MetafileFile, BoundsCountThePixelsDrawnSoTheFramePlaysAtSize) {
    FourPixelsPerMm screen;
    TempDir dir;
    const std::string file = dir.file("whole.emf");
    const int w = 500, h = 500;
    // The same drawing goes to the metafile and to the memory device so the two can be compared.
    auto stripes = [&](GRAPHICS& g) {
        g.SETFILLCOLOR(COLOR(255, 255, 255));
        g.PAINTRECTANGLE(0, 0, w, h, 1);
        g.SETFILLCOLOR(COLOR(0, 0, 0));
        for (int x = 0; x < w; x += 20)
            g.PAINTRECTANGLE(x, 0, 10, h, 1);
        for (int y = 0; y < h; y += 50)
            g.PAINTRECTANGLE(0, y, w, 5, 1);
    };
    {
        // USUAL() for the sizes gives the 500 x 500 default and no frame, so the frame must come
        // from the bounds.
        GENHMETAFILE m(file, USUAL(), USUAL(), USUAL(), false);
        ASSERT_EQ(m._NPIXWIDTH, w);
        stripes(*m._OGRAPHICS);
        m.DESTROY();
    }
    platform::EmfPicture pic;
    ASSERT_TRUE(pic.load(file)) << pic.errorText();
    // Both edges are inclusive: 500 pixels span 0 to 499.
    EXPECT_EQ(pic.bounds(), QRect(QPoint(0, 0), QPoint(w - 1, h - 1)));

    GMEMORY direct(2, w, h), played(2, w, h);
    stripes(*direct._OGRAPHICS);
    played._OGRAPHICS->PAINTENHMETACANVAS(file);
    EXPECT_EQ(lastImageError(), ImageError::none);
    // Exact equality is required because there is no text or curve; a frame one pixel too large
    // would rescale the stripes and break it.
    EXPECT_EQ(difference(direct.image(), played.image()), 0.0);

    const std::vector<uint32_t> types = pic.recordTypes();
    // The list holds the header and the end record, matching the header's count.
    ASSERT_EQ(types.size(), pic.recordCount());
    EXPECT_EQ(types.front(), platform::emr::HEADER);
    EXPECT_EQ(types.back(), platform::emr::EOF_);
}

TEST(MetafileFile, IndependentReaderSeesTheSameShapes) {
    // The check runs only where the external converter is installed; otherwise the test is
    // skipped.
    const QString tool = QStandardPaths::findExecutable("emf2svg-conv");
    if (tool.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed (Debian package emf2svg)";
    TempDir dir;
    const std::string file = dir.file("scene.emf");
    { SceneMetafile m(file, 50, 50); }
    const std::string svg = dir.file("scene.svg");
    QProcess p;
    p.start(tool, {"-i", QString::fromStdString(file), "-o", QString::fromStdString(svg)});
    // The wait is at most 30 seconds; a timeout fails the test.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromStdString(readFileBytes(svg));
    // The shapes with their colours: red rectangle, blue ellipse, yellow
    // triangle, the green line and the text.
    EXPECT_TRUE(text.contains("#FF0000", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains("#0000FF", Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains("#FFFF00", Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains("#008000", Qt::CaseInsensitive));
    // The ellipse may come out either as an ellipse element or as a path.
    EXPECT_TRUE(text.contains("<ellipse") || text.contains("<path"));
    EXPECT_TRUE(text.contains("Pixmora"));
}

TEST(MetafilePlayer, DamagedFilesDrawNothingAndGiveAnError) {
    TempDir dir;
    const std::string good = smallMetafile(dir);
    ASSERT_GT(good.size(), 200u);
    const std::vector<std::size_t> offsets = recordOffsets(good);
    // No record can sit at offset 0, because the header is there, so 0 marks that no rectangle was
    // found.
    std::size_t rectangle = 0;
    for (std::size_t at : offsets)
        if (u32(good, at) == 43)
            rectangle = at;
    ASSERT_NE(rectangle, 0u);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Cutting 12 bytes removes part of the end record, so the sizes no longer add up to the file.
    cases.push_back({"truncated", good.substr(0, good.size() - 12)});
    // 100 bytes is shorter than the 108-byte header.
    cases.push_back({"header only", good.substr(0, 100)});
    {
        std::string b = good;
        putU32(b, rectangle + 4, 0);
        cases.push_back({"record size 0", b});
    }
    {
        std::string b = good;
        // 22 is not a multiple of 4.
        putU32(b, rectangle + 4, 22);
        cases.push_back({"record size not a multiple of 4", b});
    }
    {
        std::string b = good;
        putU32(b, rectangle + 4, 0x7FFFFFF0u);
        cases.push_back({"record beyond the file", b});
    }
    {
        std::string b = good;
        putU32(b, rectangle + 4, 16);  // too short for a rectangle; the rest follows as a record
        cases.push_back({"record too short for its type", b});
    }
    {
        // A polygon claiming a billion points in 36 bytes.
        std::string b = good.substr(0, rectangle);
        // The record has type 3 at offset 0, size 36 at offset 4 and the count at offset 24; all
        // other bytes stay zero.
        std::string poly(36, '\0');
        putU32(poly, 0, 3);
        putU32(poly, 4, 36);
        putU32(poly, 24, 1000000000u);
        // The new record replaces the rectangle and every record after it; the end record is
        // appended again.
        b += poly + good.substr(offsets.back());
        // nBytes is rewritten so that only the point count is wrong.
        putU32(b, 48, static_cast<uint32_t>(b.size()));
        cases.push_back({"point count beyond the record", b});
    }
    {
        // A bitmap record whose header promises more pixels than it holds.
        std::string b = good.substr(0, rectangle);
        // The values written at 48 to 60 place a 40-byte bitmap header at offset 80 and 16 bytes
        // of bits at 120; 120 + 16 is the record's 136 bytes.
        std::string rec(80 + 40 + 16, '\0');
        putU32(rec, 0, 81);
        putU32(rec, 4, static_cast<uint32_t>(rec.size()));
        putU32(rec, 48, 80);
        putU32(rec, 52, 40);
        putU32(rec, 56, 120);
        putU32(rec, 60, 16);
        putU32(rec, 80, 40);
        putU32(rec, 84, 1000);  // width
        putU32(rec, 88, 1000);  // height
        // One plane and 24 bits per pixel at 1000 x 1000 would need 3,000,000 bytes, against the
        // 16 present.
        putU32(rec, 92, 1 | (24u << 16));
        b += rec + good.substr(offsets.back());
        putU32(b, 48, static_cast<uint32_t>(b.size()));
        cases.push_back({"bitmap larger than its bits", b});
    }
    {
        // The file is cut just before the end record, and nBytes is corrected so that only the
        // missing end record is wrong.
        std::string b = good.substr(0, offsets.back());
        putU32(b, 48, static_cast<uint32_t>(b.size()));
        cases.push_back({"no end record", b});
    }
    {
        std::string b = good;
        putU32(b, 40, 0x12345678u);
        cases.push_back({"bad signature", b});
    }
    {
        std::string b = good;
        // The description's length field is set to a huge count, which would carry the description
        // far past the file.
        putU32(b, 60, 0x40000000u);
        cases.push_back({"description beyond the header", b});
    }

    // Each case overwrites the same file name.
    for (const Case& c : cases) {
        const std::string file = dir.file("bad.emf");
        writeFileBytes(file, c.bytes);
        GMEMORY m(2, 60, 60);
        m._OGRAPHICS->SETFILLCOLOR(COLOR(255, 255, 255));
        m._OGRAPHICS->PAINTRECTANGLE(0, 0, 60, 60, 1);
        // The snapshot is taken after the white fill. A damaged file must leave every pixel as it
        // was, so nothing may be drawn before the damage is found.
        const QImage before = m.image();
        m._OGRAPHICS->PAINTENHMETACANVAS(file);
        EXPECT_EQ(lastImageError(), ImageError::damaged) << c.name;
        EXPECT_FALSE(lastImageErrorText().empty()) << c.name;
        EXPECT_EQ(m.image(), before) << c.name;
        // The general picture object must reach the same verdict for a metafile.
        m._OGRAPHICS->PAINTBMPDIRECT(0, 0, 0, 0, file);
        EXPECT_EQ(lastImageError(), ImageError::damaged) << c.name;
        EXPECT_EQ(m.image(), before) << c.name;
    }

    // The unchanged file plays.
    const std::string file = dir.file("good.emf");
    writeFileBytes(file, good);
    GMEMORY m(2, 60, 60);
    // This shows that the errors above come from the damage and not from how the test writes
    // files.
    m._OGRAPHICS->PAINTENHMETACANVAS(file);
    EXPECT_EQ(lastImageError(), ImageError::none);
}

TEST(MetafilePlayer, OtherProgramsRecordsAreDrawn) {
    // A hand-made file in the style of other programs: isotropic mapping
    // with y up and a path filled with a stock brush.
    using platform::emfbytes::Rec;
    std::string body;
    body += Rec(17).u32(7).done();             // SETMAPMODE isotropic
    body += Rec(9).i32(1000).i32(-1000).done();  // window extent
    body += Rec(11).i32(100).i32(100).done();    // viewport extent
    // A window extent of -1000 in y, with the viewport origin at y 100, flips the axis so that
    // logical y 0 lands at the bottom.
    body += Rec(12).i32(0).i32(100).done();      // viewport origin: y up
    // The top bit marks a stock object.
    body += Rec(37).u32(0x80000004u).done();     // BLACK_BRUSH
    body += Rec(37).u32(0x80000008u).done();     // NULL_PEN
    body += Rec(59).done();                      // BEGINPATH
    body += Rec(27).i32(0).i32(0).done();        // MOVETOEX
    body += Rec(54).i32(500).i32(0).done();      // LINETO
    body += Rec(54).i32(500).i32(500).done();
    body += Rec(54).i32(0).i32(500).done();
    body += Rec(61).done();                      // CLOSEFIGURE
    body += Rec(60).done();                      // ENDPATH
    body += Rec(62).i32(0).i32(0).i32(0).i32(0).done();  // FILLPATH
    // The header gives bounds 0 to 99, a frame of 0 to 10000 hundredths of a millimetre, the
    // signature and version, then nBytes and nRecords as zero, one handle, and a reference device
    // of 100 x 100 pixels over 100 x 100 mm.
    std::string head = Rec(1)
                           .i32(0).i32(0).i32(99).i32(99)
                           .i32(0).i32(0).i32(10000).i32(10000)
                           .u32(platform::kEmfSignature).u32(0x10000).u32(0).u32(0).u16(1).u16(0)
                           .u32(0).u32(0).u32(0).i32(100).i32(100).i32(100).i32(100)
                           .done();
    // The end record has no palette entries, a palette offset of 16 and its own size of 20
    // repeated at the end.
    const std::string eof = Rec(14).u32(0).u32(16).u32(20).done();
    std::string file = head + body + eof;
    // The sizes are filled in after assembly. 16 records is the header, the 14 body records and
    // the end record.
    putU32(file, 48, static_cast<uint32_t>(file.size()));
    putU32(file, 52, 16);

    platform::EmfPicture pic;
    // The bytes are parsed in memory first, so a layout error shows up here, before drawing from
    // the file.
    ASSERT_TRUE(pic.parse(file)) << pic.errorText();
    GMEMORY m(2, 100, 100);
    m._OGRAPHICS->SETFILLCOLOR(COLOR(255, 255, 255));
    m._OGRAPHICS->PAINTRECTANGLE(0, 0, 100, 100, 1);
    TempDir dir;
    writeFileBytes(dir.file("other.emf"), file);
    m._OGRAPHICS->PAINTENHMETACANVAS(dir.file("other.emf"));
    EXPECT_EQ(lastImageError(), ImageError::none);
    // The lower-left quarter (y up in the file) is black, the rest white.
    EXPECT_EQ(canvasPixel(m.image(), 20, 20), 0u);
    EXPECT_EQ(canvasPixel(m.image(), 80, 80), kWhite);
    EXPECT_EQ(canvasPixel(m.image(), 20, 80), kWhite);
}

TEST(ImageObjects, DirectPictureAtNaturalSizeStretchedAndAnchored) {
    TempDir dir;
    QImage red(96, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    const std::string png = dir.file("red.png");
    ASSERT_TRUE(red.save(QString::fromStdString(png), "PNG"));

    // 96 x 48 pixels are 25.4 x 12.7 mm; at 192 pixels per inch 192 x 96.
    platform::MemoryBitmapDevice fine(300, 200, 192);
    GRAPHICS g(&fine);
    // A width of 0 draws at natural size: 192 pixels wide from x 10 ends at 201, and 96 tall from
    // y 10 ends at 105.
    g.PAINTBMPDIRECT(10, 10, 0, 5, png);
    EXPECT_EQ(lastImageError(), ImageError::none);
    const QImage& img = fine.image();
    EXPECT_EQ(canvasPixel(img, 10, 10), 0x0000FFu);
    EXPECT_EQ(canvasPixel(img, 201, 105), 0x0000FFu);
    EXPECT_EQ(canvasPixel(img, 202, 105), kWhite);
    EXPECT_EQ(canvasPixel(img, 201, 106), kWhite);
    EXPECT_EQ(canvasPixel(img, 9, 10), kWhite);

    platform::MemoryBitmapDevice box(100, 100);
    GRAPHICS gb(&box);
    // Stretched to 20 x 10 and centred, the picture covers x 40 to 59 and y 45 to 54.
    gb.PAINTBMPDIRECT(50, 50, 20, 10, png, 10);  // centred on (50, 50)
    EXPECT_EQ(canvasPixel(box.image(), 40, 45), 0x0000FFu);
    EXPECT_EQ(canvasPixel(box.image(), 59, 54), 0x0000FFu);
    EXPECT_EQ(canvasPixel(box.image(), 60, 54), kWhite);
    EXPECT_EQ(canvasPixel(box.image(), 39, 45), kWhite);

    // A metafile through the same object, at its frame's size.
    const std::string emf = dir.file("small.emf");
    writeFileBytes(emf, smallMetafile(dir));
    platform::MemoryBitmapDevice meta(600, 600);
    GRAPHICS gm(&meta);
    // Sizes of 0 take the metafile's frame, which places the red square over (150, 150).
    gm.PAINTBMPDIRECT(0, 0, 0, 0, emf);
    EXPECT_EQ(lastImageError(), ImageError::none);
    EXPECT_NE(canvasPixel(meta.image(), 150, 150), kWhite);
}

TEST(ImageObjects, MissingFilesDrawNothing) {
    TempDir dir;
    GMEMORY m(2, 40, 40);
    const QImage before = m.image();
    m._OGRAPHICS->PAINTBMPDIRECT(0, 0, 10, 10, dir.file("none.png"));
    // A file that does not exist reports missing, not damaged.
    EXPECT_EQ(lastImageError(), ImageError::missing);
    m._OGRAPHICS->PAINTENHMETAAREA(0, 0, 10, 10, dir.file("none.emf"));
    EXPECT_EQ(lastImageError(), ImageError::missing);
    m._OGRAPHICS->PAINTENHMETACANVAS(dir.file("none.emf"));
    EXPECT_EQ(m.image(), before);
    // A picture file that is no picture.
    writeFileBytes(dir.file("junk.png"), std::string("\x89PNG\r\n\x1a\n-not really", 20));
    m._OGRAPHICS->PAINTBMPDIRECT(0, 0, 10, 10, dir.file("junk.png"));
    EXPECT_EQ(lastImageError(), ImageError::damaged);
    EXPECT_EQ(m.image(), before);
}

TEST(ImageObjects, MetafileAreaKeepsTheMappingAndFillsTheAreaForSize0) {
    TempDir dir;
    const std::string emf = dir.file("small.emf");
    writeFileBytes(emf, smallMetafile(dir));  // a red square in the middle of 500 x 500
    GMEMORY m(2, 100, 100);
    m._OGRAPHICS->SETFILLCOLOR(COLOR(255, 255, 255));
    m._OGRAPHICS->PAINTRECTANGLE(0, 0, 100, 100, 1);
    // The mapping is saved so the test can show that drawing the area puts it back.
    const platform::DC::Mapping before = m.GETMEMORYDC()->mapping();
    m._OGRAPHICS->PAINTENHMETAAREA(70, 70, 0, 10, emf, 10);  // width 0: the whole area, anchor unused
    EXPECT_EQ(m.GETMEMORYDC()->mapping(), before);
    // 100..200 of 500 scaled to 100 pixels: 20..40.
    EXPECT_EQ(canvasPixel(m.image(), 30, 30), 0x0000FFu);
    EXPECT_EQ(canvasPixel(m.image(), 30, 70), kWhite);
    EXPECT_EQ(canvasPixel(m.image(), 70, 30), kWhite);

    GMEMORY area(2, 100, 100);
    area._OGRAPHICS->SETFILLCOLOR(COLOR(255, 255, 255));
    area._OGRAPHICS->PAINTRECTANGLE(0, 0, 100, 100, 1);
    // A 50 x 50 area at the origin maps 100 to 200 of 500 onto 10 to 20, so (15, 15) is red.
    area._OGRAPHICS->PAINTENHMETAAREA(0, 0, 50, 50, emf);  // the lower-left quarter
    EXPECT_EQ(canvasPixel(area.image(), 15, 15), 0x0000FFu);
    EXPECT_EQ(canvasPixel(area.image(), 30, 70), kWhite);
}
