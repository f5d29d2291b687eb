// The window print jobs: print area, title and bottom lines, the window
// picture, one page per job.
#include <cmath>

#include "platform/dc.h"
#include "printing/prnjobs.h"
#include "tests/printing/fenout_fixture.h"

using namespace fenouttest;

namespace {

// One recorded text call; the height is kept as an absolute value and bold means a font weight of
// 700 or more.
struct Printed {
    std::string text;
    POINT at;
    int height = 0;  // font height in device units
    bool bold = false;
};

// Records texts and pictures; text widths are 10 units per character.
class Recorder : public WindowPrintOutput {
public:
    // A fixed resolution, so what the jobs compute does not depend on a real device.
    int resolution() const override { return 300; }
    // Widths are 10 per character and heights the font's absolute height, so "Shapes" is 60 wide
    // and its centred X on a 2000-wide area is (2000 - 60) / 2.
    DIMENSION textSize(const platform::FontSpec& font, const std::string& text) const override {
        return {10 * static_cast<int>(text.size()), std::abs(font.height)};
    }
    void textPrint(const platform::FontSpec& font, const std::string& text, POINT at) override {
        texts.push_back({text, at, std::abs(font.height), font.weight >= 700});
    }
    // Keeps the target box and the picture's own size so a test can compare their proportions.
    void drawImage(const QImage& upright, const BOUNDINGBOX& box) override {
        images.push_back(box);
        imageSizes.push_back(upright.size());
    }
    std::vector<Printed> texts;
    std::vector<BOUNDINGBOX> images;
    std::vector<QSize> imageSizes;
};

class PrintJobTest : public FenOutTest {
protected:
    // page() and each job read goPrintingDevice, so it must be replaced and oriented before either
    // is used.
    void usePdf(const std::string& name, int orientation) {
        pdf = tmp.path() + name;
        goPrintingDevice = std::make_unique<platform::PRINTINGDEVICE>(platform::PRINTINGDEVICE::pdfFile(pdf));
        goPrintingDevice->ORIENTATION(orientation);
    }
    // The printable area of a page of the current device.
    BOUNDINGBOX page() {
        // A printer made only to read the printable area of the current device.
        platform::PRINTER probe("probe", goPrintingDevice.get());
        return probe.CANVASAREA();
    }
};

// Rounds to the nearest unit, e.g. share(2000, 12.5) is 250.
int share(int size, double percent) {
    return static_cast<int>(std::lround(size * percent / 100.0));
}

}  // namespace

// Portrait takes 12.5 % in from the left, 20 % up and 75 % of the width; landscape 22 %, 10 % and
// 56 %; the height always equals the width.
TEST_F(PrintJobTest, TheGraphicsJobPaintsASquareAreaByOrientation) {
    DrawnWindow& w = addWindow("SHAPEQUELL", 2, 2, "Shapes");
    const struct {
        int orientation;
        double left, bottom, width;
    } cases[] = {
        {platform::DMORIENT_PORTRAIT, 12.5, 20, 75},
        {platform::DMORIENT_LANDSCAPE, 22, 10, 56},
    };
    for (const auto& c : cases) {
        usePdf("g" + std::to_string(c.orientation) + ".pdf", c.orientation);
        const BOUNDINGBOX p = page();
        PRNGRAPHIK job(&w);
        ASSERT_TRUE(job.ISVALID());
        EXPECT_EQ(job.jobName(), "Shapes");
        const BOUNDINGBOX area = job.printArea();
        EXPECT_EQ(area.X, share(p.WIDTH, c.left));
        EXPECT_EQ(area.Y, share(p.HEIGHT, c.bottom));
        EXPECT_EQ(area.WIDTH, share(p.WIDTH, c.width));
        EXPECT_EQ(area.HEIGHT, area.WIDTH);
        // Emptied first so only the surfaces drawn by START are counted.
        w.surfaces.clear();
        ASSERT_TRUE(job.START());
        EXPECT_EQ(w.surfaces, std::vector<int>{1});
        job.DESTROY();
        // DESTROY lets go of the window the job was made for.
        EXPECT_EQ(job._OFENSTER, nullptr);
        const std::string bytes = readFileBytes(pdf);
        EXPECT_EQ(pdfPageCount(bytes), 1);
    }
}

TEST_F(PrintJobTest, TheGraphicsJobCentresTitleAndBottomLines) {
    DrawnWindow& w = addWindow("SHAPEQUELL", 2, 2, "Shapes");
    Recorder rec;
    PRNGRAPHIK job(&w);
    job.setOutput(&rec);
    platform::PRINTEREXPOSEEVENT e;
    e.EXPOSEDAREA = BOUNDINGBOX(0, 0, 2000, 3000);
    EXPECT_FALSE(job.PRINTEREXPOSE(e));
    const std::string caption = shell->CAPTION();
    ASSERT_EQ(rec.texts.size(), 3u);
    EXPECT_EQ(rec.texts[0].text, "Shapes");
    EXPECT_EQ(rec.texts[0].at.X, (2000 - 60) / 2);
    // 2700 is 90 % of the 3000-high exposed area.
    EXPECT_EQ(rec.texts[0].at.Y, 2700);
    EXPECT_TRUE(rec.texts[0].bold);
    // The maker line sits at 75 and the caption below it at 30.
    EXPECT_EQ(rec.texts[1].text, PRNSTRING::makerLine);
    EXPECT_EQ(rec.texts[1].at.Y, 75);
    EXPECT_FALSE(rec.texts[1].bold);
    EXPECT_EQ(rec.texts[2].text, caption);
    EXPECT_EQ(rec.texts[2].at.X, (2000 - 10 * static_cast<int>(caption.size())) / 2);
    EXPECT_EQ(rec.texts[2].at.Y, 30);
    // Two bottom lines 1.5 % of the page apart hold their font.
    EXPECT_LE(rec.texts[2].height, 45);
}

// Portrait keeps 10 % margins on each side of 2000 (left 200, width 1600) and a title 210 below
// the top; landscape keeps 7 % (140, 1720) and 300.
TEST_F(PrintJobTest, TheFormJobPlacesTitlePictureAndBottomLinesBetweenItsMargins) {
    DrawnWindow& w = addWindow("TEXTQUELL", 2, 1, "Text");
    const struct {
        int orientation;
        int titleY, left, width;
    } cases[] = {
        {platform::DMORIENT_PORTRAIT, 3000 - 210, 200, 1600},
        {platform::DMORIENT_LANDSCAPE, 3000 - 300, 140, 1720},
    };
    for (const auto& c : cases) {
        // The fixture's own device is reoriented, since only the recorded output is checked here.
        goPrintingDevice->ORIENTATION(c.orientation);
        Recorder rec;
        PRNFENSTER job(&w);
        job.setOutput(&rec);
        platform::PRINTEREXPOSEEVENT e;
        e.EXPOSEDAREA = BOUNDINGBOX(0, 0, 2000, 3000);
        EXPECT_FALSE(job.PRINTEREXPOSE(e));
        ASSERT_EQ(rec.texts.size(), 3u);
        EXPECT_EQ(rec.texts[0].text, "Text");
        EXPECT_EQ(rec.texts[0].at.Y, c.titleY);
        // "Text" is 40 wide, so in portrait it starts at 200 + (1600 - 40) / 2 = 980.
        EXPECT_EQ(rec.texts[0].at.X, c.left + (c.width - 40) / 2);
        EXPECT_EQ(rec.texts[1].at.Y, 75);
        EXPECT_EQ(rec.texts[2].at.Y, 30);
        EXPECT_EQ(rec.texts[2].text, shell->CAPTION());
        ASSERT_EQ(rec.images.size(), 1u);
        const BOUNDINGBOX box = rec.images[0];
        // Inside the margins, under the title, above the bottom lines, the
        // picture's proportions kept.
        EXPECT_GE(box.X, c.left);
        EXPECT_LE(box.RIGHT(), c.left + c.width);
        EXPECT_LT(box.TOP(), c.titleY);
        // The picture ends above the top of the maker line, that is, its Y plus its font height.
        EXPECT_GT(box.BOTTOM(), 75 + rec.texts[1].height);
        const QSize s = rec.imageSizes[0];
        EXPECT_NEAR(double(box.WIDTH) / box.HEIGHT, double(s.width()) / s.height(), 0.02);
    }
}

TEST_F(PrintJobTest, TheShellPrintedAsItsFormShowsItsCaptionTwiceOnOnePage) {
    Recorder rec;
    PRNFENSTER job(shell.get());
    job.setOutput(&rec);
    platform::PRINTEREXPOSEEVENT e;
    e.EXPOSEDAREA = BOUNDINGBOX(0, 0, 2000, 3000);
    job.PRINTEREXPOSE(e);
    ASSERT_EQ(rec.texts.size(), 3u);
    EXPECT_EQ(rec.texts[0].text, shell->CAPTION());
    EXPECT_EQ(rec.texts[2].text, shell->CAPTION());

    // A real job prints into the fixture's PDF file, whose bytes are then checked.
    PRNFENSTER real(shell.get());
    ASSERT_TRUE(real.ISVALID());
    ASSERT_TRUE(real.START());
    real.DESTROY();
    const std::string bytes = readFileBytes(pdf);
    EXPECT_EQ(pdfPageCount(bytes), 1);
    // The window picture makes the page larger than its texts alone.
    EXPECT_GT(bytes.size(), 2000u);
}

TEST_F(PrintJobTest, AnEmptyCaptionGivesAnEmptyTitleAndAnUnnamedJob) {
    DrawnWindow& w = addWindow("GPSMON", 2, 1, "");
    Recorder rec;
    PRNFENSTER job(&w);
    EXPECT_EQ(job.jobName(), "");
    job.setOutput(&rec);
    platform::PRINTEREXPOSEEVENT e;
    e.EXPOSEDAREA = BOUNDINGBOX(0, 0, 1000, 1000);
    job.PRINTEREXPOSE(e);
    EXPECT_EQ(rec.texts[0].text, "");
    // An empty title is centred with width 0, at 1000 / 2.
    EXPECT_EQ(rec.texts[0].at.X, 500);
}

// Going by the expectations, the arguments are the picture's width and height, the free box's left
// and width, its bottom and top, then the resolution.
TEST(WindowImagePlacement, ScalesByResolutionAndFitsTheFreeBox) {
    // At 192 dpi a 100 x 50 picture doubles; centred across, below the top.
    EXPECT_EQ(windowImagePlacement(100, 50, 0, 1000, 0, 1000, 192).WIDTH, 200);
    // A 200-wide picture in a 1000-wide box from 100 starts at 100 + (1000 - 200) / 2 = 500, and
    // its top meets the box's top at 1000.
    const BOUNDINGBOX b = windowImagePlacement(100, 50, 100, 1000, 0, 1000, 192);
    EXPECT_EQ(b.X, 100 + 400);
    EXPECT_EQ(b.TOP(), 1000);
    EXPECT_EQ(b.HEIGHT, 100);
    // Too wide: the width fits, the proportions stay.
    const BOUNDINGBOX wide = windowImagePlacement(1000, 100, 0, 500, 0, 1000, 600);
    EXPECT_EQ(wide.WIDTH, 500);
    EXPECT_EQ(wide.HEIGHT, 50);
    // Too high.
    const BOUNDINGBOX high = windowImagePlacement(100, 1000, 0, 500, 200, 700, 600);
    EXPECT_EQ(high.HEIGHT, 500);
    EXPECT_EQ(high.BOTTOM(), 200);
    // No room, no picture.
    EXPECT_EQ(windowImagePlacement(100, 100, 0, 500, 700, 600, 600).WIDTH, 0);
    EXPECT_EQ(windowImagePlacement(0, 100, 0, 500, 0, 600, 600).WIDTH, 0);
}

TEST(WindowImagePlacement, ThePictureLandsUprightOnAYUpContext) {
    QImage page(40, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    platform::DC dc(&page);
    // Y is counted upward from device row 39, so y 5 to 24 covers device rows 34 down to 15.
    dc.setYUp(39);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int x = 0; x < 10; ++x) picture.setPixel(x, 0, qRgb(255, 0, 0));  // top row red
    // Box with its lower-left corner at (5, 5), 20 x 20, y upward.
    drawUprightImage(dc, picture, BOUNDINGBOX(5, 5, 20, 20));
    // Device rows: the box spans rows 14 to 33.
    EXPECT_EQ(page.pixel(10, 15) & 0xFFFFFF, 0xFF0000u);
    // The blue body fills the rows towards the box's bottom edge.
    EXPECT_EQ(page.pixel(10, 32) & 0xFFFFFF, 0x0000FFu);
    // Row 36 lies below the box and stays white.
    EXPECT_EQ(page.pixel(10, 36) & 0xFFFFFF, 0xFFFFFFu);
}
