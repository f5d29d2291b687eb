/*
 * Tests print jobs that write PDF files. The checks cover how the percentages given for x, y,
 * width and height become a drawing area on the printable canvas, how a window's PAINT is sent to
 * the printer's surface, how many pages the expose handler produces, and how an unknown printer is
 * handled. AreaProbe makes the job's protected area and surface visible. Plot counts its paints
 * and records the surface it was given. PlotJob sends each exposed page to the window and keeps
 * asking for pages until it reaches its page count.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <cmath>
#include <string>

#include "graphics/gchildappwindow.h"
#include "graphics/gprinter.h"
#include "platform/runtime.h"
#include "tests/support/testutil.h"

namespace {

// The pages of a PDF file: its page objects ("/Type /Page", not "/Pages").
int pdfPageCount(const std::string& bytes) {
    int pages = 0;
    const std::string key = "/Type /Page";
    // Each search restarts after the key just found, so overlapping or repeated keys are each
    // visited once.
    for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + key.size())) {
        const size_t next = at + key.size();
        // "/Type /Pages" is skipped because the character after the key is the letter 's'. A key
        // at the very end of the bytes, or one followed by a space or a line break, counts as a
        // page.
        if (next >= bytes.size() || !std::isalnum(static_cast<unsigned char>(bytes[next])))
            ++pages;
    }
    return pages;
}

// A printer job that shows its area.
class AreaProbe : public GPRINTER {
public:
    using GPRINTER::GPRINTER;
    BOUNDINGBOX area() const { return BOUNDINGBOX(_NPRINTX, _NPRINTY, _NPRINTWIDTH, _NPRINTHEIGHT); }
    // After DESTROY this returns null, which the area test relies on.
    GRAPHICS* surface() const { return _OGRAPHICS.get(); }
};

// A drawing window whose PAINT also draws on a surface it is given.
class Plot : public GCHILDAPPWINDOW {
public:
    int ownPaints = 0;
    int givenPaints = 0;
    int32_t givenDeviceType = -1;
    DIMENSION givenArea;
    void PAINT(GRAPHICS* oGraphics = nullptr) override {
        // The same drawing code serves both the window's own surface and a printer surface, so the
        // counters below show which one was used.
        GRAPHICS& g = oGraphics ? *oGraphics : *_OGRAPHICS;
        if (oGraphics) {
            ++givenPaints;
            givenDeviceType = g.GETDEVICETYPE();
            // Records the extent of the given surface. The print tests expect a square whose side
            // is 75 percent of the canvas width.
            givenArea = g._ODIM;
        } else {
            ++ownPaints;
        }
        g.SETWORLDSYSNORM();
        g.SETLINECOLOR(12).SETLINEWIDTH(3);
        g.PAINTRECTANGLE(50, 50, 900, 900);
        g.PAINTELLIPSE(500, 500, 300, 300, 1);
        g.SETSTRINGFONT("Arial", 0.0, 20.0).PAINTSTRING(500, 950, "Plot", 10);
    }
};

// The graphics print job: the window's PAINT on the printer's surface, one
// page, or as many as asked for.
class PlotJob : public GPRINTER {
public:
    PlotJob(Plot& window, const platform::PRINTINGDEVICE* device, const USUAL& x, const USUAL& y, const USUAL& w,
            const USUAL& h, int pages = 1)
        : GPRINTER(window.CAPTION(), device, x, y, w, h), window_(window), pages_(pages) {}
    // Returning true asks for another page. With pages_ = 3 the calls see page numbers 1, 2 and 3
    // and return true, true and false, so the job has three pages.
    bool PRINTEREXPOSE(platform::PRINTEREXPOSEEVENT& event) override {
        pagesSeen.push_back(event.PAGENO);
        area = event.EXPOSEDAREA;
        // PAINTNEW is what ends up calling PAINT below, once for each exposed page.
        PAINTNEW();
        return event.PAGENO < pages_;
    }
    // Passing the job's surface makes Plot count a given paint instead of its own.
    void PAINT() override { window_.PAINT(_OGRAPHICS.get()); }
    std::vector<int> pagesSeen;
    BOUNDINGBOX area;

private:
    // Held by reference, so the window must outlive the job.
    Plot& window_;
    int pages_;
};

}  // namespace

TEST(Printer, DrawingAreaInPercentOfThePrintableCanvas) {
    TempDir dir;
    const platform::PRINTINGDEVICE pdf = platform::PRINTINGDEVICE::pdfFile(dir.file("area.pdf"));
    const BOUNDINGBOX canvas = AreaProbe("area", &pdf).CANVASAREA();
    const int W = canvas.WIDTH, H = canvas.HEIGHT;
    ASSERT_GT(W, 1000);
    ASSERT_GT(H, W);  // portrait
    // Rounds a percentage of a size in device units. For example, a width of 2000 at 12.5 percent
    // gives R(250) = 250.
    auto pc = [](int size, double percent) { return R(size * percent / 100.0); };
    const USUAL none;
    struct Case {
        USUAL x, y, w, h;
        BOUNDINGBOX expected;
    } cases[] = {
        {none, none, none, none, {0, 0, W, H}},                           // nothing given: the whole canvas
        {-1, 10, none, none, {pc(H, 10), pc(H, 10), W, H}},               // equal margins
        {10, -1, none, none, {pc(W, 10), pc(W, 10), W, H}},               // y as x
        {-1, -1, none, none, {0, 0, W, H}},                               // both negative
        {0, 0, 80, -1, {0, 0, pc(W, 80), pc(W, 80)}},                     // square area
        {0, 0, -1, 0, {0, 0, W, H}},                                      // -1 and 0: whole canvas
        {0, 0, 0, 50, {0, 0, W, pc(H, 50)}},                              // a size of 0 is the whole canvas
        {12.5, 20, 75, -1, {pc(W, 12.5), pc(H, 20), pc(W, 75), pc(W, 75)}},  // the graphics job, portrait
        {"5", 5, -1, 30, {0, pc(H, 5), pc(H, 30), pc(H, 30)}},            // a text counts as missing
        {-3, none, -1, none, {0, 0, W, H}},
    };
    for (const Case& c : cases) {
        AreaProbe job("area", &pdf, c.x, c.y, c.w, c.h);
        EXPECT_EQ(job.area(), c.expected) << job.area().X << " " << job.area().Y << " " << job.area().WIDTH << " "
                                          << job.area().HEIGHT;
        // Every case, whatever its area, gives a printer job whose surface has device type 1 and
        // the expected origin and extent.
        EXPECT_EQ(job._NDEVICETYP, 1);
        ASSERT_TRUE(job.surface());
        EXPECT_EQ(job.surface()->GETDEVICETYPE(), 1);
        EXPECT_EQ(job.surface()->_ODIM, c.expected.EXTENT());
        EXPECT_EQ(job.surface()->_OORIGIN, c.expected.ORIGIN());
        job.DESTROY();
        EXPECT_FALSE(job.surface());
    }
}

TEST(Printer, WindowPaintPrintsOnOnePdfPage) {
    TempDir dir;
    const std::string file = dir.file("plot.pdf");
    const platform::PRINTINGDEVICE pdf = platform::PRINTINGDEVICE::pdfFile(file);
    Plot window;
    window.CAPTION("Plot window");
    PlotJob job(window, &pdf, 12.5, 20, 75, -1);
    ASSERT_TRUE(job.ISVALID());
    EXPECT_EQ(job.jobName(), "Plot window");
    const BOUNDINGBOX canvas = job.CANVASAREA();
    ASSERT_TRUE(job.START());
    job.DESTROY();
    EXPECT_EQ(job.pagesSeen, (std::vector<int>{1}));
    // The exposed area is the whole printable canvas, not the smaller drawing area that was asked
    // for.
    EXPECT_EQ(job.area, canvas);
    EXPECT_EQ(window.givenPaints, 1);
    EXPECT_EQ(window.ownPaints, 0);
    EXPECT_EQ(window.givenDeviceType, 1);
    // A height of -1 makes the area square, using the width's percentage for both sides.
    const int side = R(job.area.WIDTH * 0.75);
    EXPECT_EQ(window.givenArea, (DIMENSION{side, side}));

    const std::string bytes = readFileBytes(file);
    ASSERT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
    EXPECT_EQ(pdfPageCount(bytes), 1);
    // The drawing is on it: a page of the same job without drawing area is
    // much smaller.
    const std::string blankFile = dir.file("blank.pdf");
    const platform::PRINTINGDEVICE blankPdf = platform::PRINTINGDEVICE::pdfFile(blankFile);
    // At 0.1 percent no paint reaches the window, as the next check on givenPaints confirms. This
    // file therefore holds a page without the drawing.
    PlotJob blank(window, &blankPdf, 0, 0, 0.1, -1);
    ASSERT_TRUE(blank.START());
    blank.DESTROY();
    EXPECT_EQ(window.givenPaints, 1);
    EXPECT_GT(bytes.size(), readFileBytes(blankFile).size() + 1000);

    // Three pages when the page handler asks for them.
    const std::string three = dir.file("three.pdf");
    const platform::PRINTINGDEVICE pdf3 = platform::PRINTINGDEVICE::pdfFile(three);
    PlotJob job3(window, &pdf3, 0, 0, 100, 100, 3);
    ASSERT_TRUE(job3.START());
    job3.DESTROY();
    EXPECT_EQ(job3.pagesSeen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pdfPageCount(readFileBytes(three)), 3);
    // Runs the Qt objects queued with deleteLater before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Printer, TinyAreaPrintsNothingAndAMissingPrinterIsNotValid) {
    TempDir dir;
    const platform::PRINTINGDEVICE pdf = platform::PRINTINGDEVICE::pdfFile(dir.file("tiny.pdf"));
    Plot window;
    // 0.1 percent of the width: a few device units.
    PlotJob tiny(window, &pdf, 0, 0, 0.1, -1);
    ASSERT_TRUE(tiny.START());
    tiny.DESTROY();
    // The expose handler still runs for the single page, yet the window is never painted.
    EXPECT_EQ(tiny.pagesSeen.size(), 1u);
    EXPECT_EQ(window.givenPaints, 0);

    const platform::PRINTINGDEVICE missing("No such printer here");
    EXPECT_FALSE(missing.ISVALID());
    PlotJob none(window, &missing, 0, 0, 100, 100);
    EXPECT_FALSE(none.ISVALID());
    // START fails on an unknown printer before any page is exposed.
    EXPECT_FALSE(none.START());
    EXPECT_TRUE(none.pagesSeen.empty());

    // A landscape page is wider than high.
    platform::PRINTINGDEVICE landscape = platform::PRINTINGDEVICE::pdfFile(dir.file("wide.pdf"));
    // The orientation is set before the probe job is built, so CANVASAREA already reflects the
    // landscape page.
    landscape.ORIENTATION(platform::DMORIENT_LANDSCAPE);
    const BOUNDINGBOX wide = AreaProbe("wide", &landscape).CANVASAREA();
    EXPECT_GT(wide.WIDTH, wide.HEIGHT);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
