#include "controls/prnstring.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/testutil.h"

namespace {

struct Printed {
    int page;
    std::string text;
    POINT at;
    platform::FontSpec font;
};

// Records what a job prints; every character is 10 units wide, a cell 20
// high, at 600 units per inch.
class RecordingOutput : public PrintTextOutput {
public:
    int page = 1;
    std::vector<Printed> printed;
    int resolution() const override { return 600; }
    DIMENSION textSize(const platform::FontSpec&, const std::string& text) const override {
        return {static_cast<int>(text.size()) * 10, 20};
    }
    void textPrint(const platform::FontSpec& font, const std::string& text, POINT at) override {
        printed.push_back({page, text, at, font});
    }
    std::vector<Printed> onPage(int p) const {
        std::vector<Printed> out;
        for (const auto& r : printed)
            if (r.page == p)
                out.push_back(r);
        return out;
    }
};

struct PlainTextJob : ::testing::Test {
    void SetUp() override {
        goPrintingDevice =
            std::make_unique<platform::PRINTINGDEVICE>(platform::PRINTINGDEVICE::pdfFile(dir.file("x.pdf")));
        setShellCaptionSource([] { return std::string("PLANOVEXpro - Shell"); });
    }
    void TearDown() override {
        goPrintingDevice.reset();
        setShellCaptionSource(nullptr);
    }
    // Runs the pages as START does; the number of pages.
    int printAll(PRNSTRING& job, RecordingOutput& out, int width, int height) {
        job.setTextOutput(&out);
        platform::PRINTEREXPOSEEVENT e;
        e.EXPOSEDAREA = BOUNDINGBOX(0, 0, width, height);
        for (e.PAGENO = 1; e.PAGENO < 100; ++e.PAGENO) {
            out.page = e.PAGENO;
            if (!job.PRINTEREXPOSE(e))
                return e.PAGENO;
        }
        return -1;
    }
    static std::string lines(int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += "Line " + std::to_string(i) + "\r\n";
        return s;
    }
    static int bodyLines(const std::vector<Printed>& page) {
        int n = 0;
        for (const auto& r : page)
            if (r.font.face == "Courier New")
                ++n;
        return n;
    }
    TempDir dir;
};

}  // namespace

// Portrait 4800 x 6500: margins 455 and 480, pitch 86 without remainder.
TEST_F(PlainTextJob, PortraitPaginationAndPositions) {
    PRNSTRING job("Parameters", lines(200));
    RecordingOutput out;
    EXPECT_EQ(printAll(job, out, 4800, 6500), 4);

    const auto p1 = out.onPage(1);
    EXPECT_EQ(bodyLines(p1), 60);
    EXPECT_EQ(bodyLines(out.onPage(2)), 63);
    EXPECT_EQ(bodyLines(out.onPage(3)), 63);
    EXPECT_EQ(bodyLines(out.onPage(4)), 14);

    // Title centred one pitch below the shifted top line, in bold.
    ASSERT_GE(p1.size(), 3u);
    EXPECT_EQ(p1[0].text, "PLANOVEXpro - Parameters");
    EXPECT_EQ(p1[0].at, (POINT{480 + (3840 - 240) / 2, 6045}));
    EXPECT_EQ(p1[0].font.weight, 700);
    // Body lines at the left margin, one pitch apart, fixed pitch.
    EXPECT_EQ(p1[1].text, "Line 1");
    EXPECT_EQ(p1[1].at, (POINT{480, 5701}));
    EXPECT_EQ(p1[2].at, (POINT{480, 5701 - 86}));
    EXPECT_EQ(p1[60].text, "Line 60");
    EXPECT_EQ(p1[60].at, (POINT{480, 627}));
    EXPECT_EQ(p1[1].font.height, -64);  // three quarters of the pitch
    // Page number, maker and shell caption at the foot.
    EXPECT_EQ(p1[61].text, "- 1 -");
    EXPECT_EQ(p1[61].at, (POINT{480 + (3840 - 50) / 2, 369}));
    EXPECT_EQ(p1[61].font.weight, 700);
    EXPECT_EQ(p1[62].text, PRNSTRING::makerLine);
    EXPECT_EQ(p1[62].at.Y, 162);
    EXPECT_EQ(p1[62].font.weight, 400);
    EXPECT_EQ(p1[63].text, "PLANOVEXpro - Shell");
    EXPECT_EQ(p1[63].at.Y, 65);
    EXPECT_EQ(p1.size(), 64u);

    // Later pages: no title, the first line three pitches higher.
    const auto p2 = out.onPage(2);
    EXPECT_EQ(p2[0].text, "Line 61");
    EXPECT_EQ(p2[0].at, (POINT{480, 5701 + 3 * 86}));
    EXPECT_EQ(out.onPage(4)[14].text, "- 4 -");
    EXPECT_EQ(job.remainingText(), "");
}

// Landscape 6500 x 4500: margins 450 and 455, pitch 80, 46 lines a page.
TEST_F(PlainTextJob, LandscapePagination) {
    goPrintingDevice->ORIENTATION(platform::DMORIENT_LANDSCAPE);
    PRNSTRING job("Extra values", lines(40 + 43 + 1));
    RecordingOutput out;
    EXPECT_EQ(printAll(job, out, 6500, 4500), 3);
    EXPECT_EQ(bodyLines(out.onPage(1)), 40);
    EXPECT_EQ(bodyLines(out.onPage(2)), 43);
    EXPECT_EQ(bodyLines(out.onPage(3)), 1);
    const auto p1 = out.onPage(1);
    EXPECT_EQ(p1[0].at.Y, 4050);                       // title
    EXPECT_EQ(p1[1].at, (POINT{455, 4050 - 4 * 80}));  // first line
    EXPECT_EQ(p1[41].text, "- 1 -");
    EXPECT_EQ(p1[41].at.Y, 450 + 80 - 160);
}

// A pitch with a remainder: the rest holds further lines.
TEST_F(PlainTextJob, RemainderAddsLines) {
    PRNSTRING job("Small", lines(100));
    RecordingOutput out;
    printAll(job, out, 300, 200);  // T0 - B0 = 172 = 65 * 2 + 42
    EXPECT_EQ(bodyLines(out.onPage(1)), 60 + 42 / 2);
}

TEST_F(PlainTextJob, LineEndsTrailingBlanksEmptyTextLongLines) {
    {  // LF and CR line ends print line by line, like CR LF
        PRNSTRING job("T", "lf one\nlf two\ncr three\rcrlf four\r\nlast");
        RecordingOutput out;
        EXPECT_EQ(printAll(job, out, 4800, 6500), 1);
        const auto p = out.onPage(1);
        ASSERT_EQ(bodyLines(p), 5);
        EXPECT_EQ(p[1].text, "lf one");
        EXPECT_EQ(p[2].text, "lf two");
        EXPECT_EQ(p[3].text, "cr three");
        EXPECT_EQ(p[4].text, "crlf four");
        EXPECT_EQ(p[5].text, "last");
    }
    {  // trailing blank lines make no extra page
        PRNSTRING job("T", lines(60) + "\r\n  \r\n\t\r\n");
        RecordingOutput out;
        EXPECT_EQ(printAll(job, out, 4800, 6500), 1);
    }
    {  // an empty text: one page with one empty body line
        PRNSTRING job("T", "");
        RecordingOutput out;
        EXPECT_EQ(printAll(job, out, 4800, 6500), 1);
        const auto p = out.onPage(1);
        ASSERT_EQ(p.size(), 5u);
        EXPECT_EQ(p[1].text, "");
        EXPECT_EQ(p[1].at, (POINT{480, 5701}));
        EXPECT_EQ(p[2].text, "- 1 -");
    }
    {  // a long line is printed as it is
        const std::string longLine(1000, 'x');
        PRNSTRING job("T", longLine);
        RecordingOutput out;
        printAll(job, out, 4800, 6500);
        EXPECT_EQ(out.onPage(1)[1].text, longLine);
    }
}

TEST_F(PlainTextJob, PrintsIntoAPdfFile) {
    PRNSTRING job("Protocol", lines(200));
    EXPECT_EQ(job.jobName(), "PLANOVEXpro-String");
    ASSERT_TRUE(job.ISVALID());
    EXPECT_TRUE(job.START());
    job.DESTROY();
    const std::string pdf = readFileBytes(dir.file("x.pdf"));
    ASSERT_FALSE(pdf.empty());
    const std::regex page(R"(/Type\s*/Page[^s])");
    const auto n = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator());
    EXPECT_EQ(n, 4);
}
