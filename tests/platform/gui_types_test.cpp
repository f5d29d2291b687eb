#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>

#include "platform/dc.h"
#include "platform/dialogtemplate.h"
#include "platform/fonts.h"
#include "platform/guitimer.h"
#include "platform/guitypes.h"

namespace {
// Every character 6 pixels wide, lines 13 pixels high.
struct SixPixelMeasurer : platform::TextMeasurer {
    platform::TextExtent measure(const platform::Font&, const std::string& t) const override {
        return {static_cast<int32_t>(t.size()) * 6, 13};
    }
};
}  // namespace

TEST(GuiFont, WindowsFacesUseTheirFreeFacesAtNinetySixDpi) {
    // The mapped face is installed and really used.
    QFontInfo info(FONT("Arial", 10).toQFont());
    EXPECT_EQ(info.family().toStdString(), "Liberation Sans");
    EXPECT_EQ(FONT("Arial", 10).pixelHeight(), 13);
    EXPECT_EQ(FONT("Arial", 8).pixelHeight(), 11);
}

TEST(GuiTypes, ColorrefPackingAndBoxEdges) {
    COLOR c = COLOR::fromRGB(0x00332211);
    EXPECT_EQ(c.RED(), 0x11);
    EXPECT_EQ(c.GREEN(), 0x22);
    EXPECT_EQ(c.BLUE(), 0x33);
    EXPECT_EQ(COLOR(1, 2, 3).RGBVALUE(), 0x030201u);
    BOUNDINGBOX b(10, 20, 30, 40);
    EXPECT_EQ(b.RIGHT(), 40);
    EXPECT_EQ(b.BOTTOM(), 20);  // y up: the bottom is the smaller value
    EXPECT_EQ(b.TOP(), 60);
}

// The scoped selection puts back what it changed, the value from before its
// first change, and leaves alone what it did not touch.
TEST(GuiTypes, ScopedSelectPutsBackWhatItChanged) {
    QImage image(4, 4, QImage::Format_RGB32);
    platform::DC dc(&image);
    const platform::Pen pen = platform::Pen::create(platform::PS_DASH, 2, 0x0000FF);
    dc.selectPen(pen);
    dc.setROP2(platform::R2_NOT);
    dc.setTextColor(0x123456);
    {
        platform::ScopedSelect select(dc);
        select.pen(platform::Pen::null()).brush(platform::Brush::solid(0xFF)).rop(platform::R2_COPYPEN);
        select.pen(platform::Pen::create(platform::PS_SOLID, 1, 0));  // a second change
        select.bkMode(platform::TRANSPARENT).bkColor(0x111111).textAlign(platform::TA_BASELINE);
        {
            platform::ScopedSelect inner(dc);
            inner.textColor(0xABCDEF);
            EXPECT_EQ(dc.getTextColor(), 0xABCDEFu);
        }
        EXPECT_EQ(dc.getTextColor(), 0x123456u);
        EXPECT_EQ(dc.currentPen().style, platform::PS_SOLID);
        EXPECT_EQ(dc.getROP2(), platform::R2_COPYPEN);
    }
    EXPECT_EQ(dc.currentPen().style, pen.style);
    EXPECT_EQ(dc.currentPen().width, pen.width);
    EXPECT_EQ(dc.currentPen().colour, pen.colour);
    EXPECT_EQ(dc.currentBrush().colour, platform::Brush().colour);
    EXPECT_EQ(dc.getROP2(), platform::R2_NOT);
    EXPECT_EQ(dc.getBkMode(), platform::OPAQUE);
    EXPECT_EQ(dc.getBkColor(), 0xFFFFFFu);
    EXPECT_EQ(dc.getTextAlign(), platform::TA_LEFT | platform::TA_TOP);
    EXPECT_EQ(dc.getTextColor(), 0x123456u);
}

TEST(GuiDialogUnits, ConvertedWithTheFontsBaseUnitsAsWindowsDoes) {
    // 52 letters 6 px each: average (312 / 26 + 1) / 2 = 6; height 13.
    platform::setTextMeasurer(std::make_shared<SixPixelMeasurer>());
    const DIMENSION base = platform::dialogBaseUnits(FONT("MS Shell Dlg", 8));
    EXPECT_EQ(base, (DIMENSION{6, 13}));
    EXPECT_EQ(platform::dialogUnitsToPixelsX(204, base), 306);
    EXPECT_EQ(platform::dialogUnitsToPixelsY(128, base), 208);
    EXPECT_EQ(platform::dialogUnitsToPixelsX(3, base), 5);  // 4.5 rounds up
    EXPECT_EQ(platform::dialogUnitsToPixelsY(1, base), 2);  // 1.625
    platform::setTextMeasurer(nullptr);
    // With the real font the units are those of an 8-point sans face.
    const DIMENSION real = platform::dialogBaseUnits(FONT("MS Shell Dlg", 8));
    EXPECT_GE(real.WIDTH, 5);
    EXPECT_LE(real.WIDTH, 7);
    EXPECT_GE(real.HEIGHT, 12);
    EXPECT_LE(real.HEIGHT, 15);
}

TEST(GuiTimer, ManualClockFiresInTimeOrder) {
    platform::ManualTimers clock;
    std::vector<std::string> log;
    auto a = platform::makeTimer();
    auto b = platform::makeTimer();
    auto once = platform::makeTimer();
    a->start(1000, false, [&] { log.push_back("a" + std::to_string(clock.now())); });
    b->start(1500, false, [&] { log.push_back("b" + std::to_string(clock.now())); });
    once->start(500, true, [&] { log.push_back("o" + std::to_string(clock.now())); });
    EXPECT_EQ(clock.activeCount(), 3);
    clock.advance(3000);
    // At equal times the timer scheduled first fires first (b was due at 3000 since 1500).
    EXPECT_EQ(log, (std::vector<std::string>{"o500", "a1000", "b1500", "a2000", "b3000", "a3000"}));
    EXPECT_FALSE(once->isActive());
    // A tick that stops its own timer ends it at once.
    log.clear();
    a->start(100, false, [&] {
        log.push_back("x");
        a->stop();
    });
    clock.advance(1000);
    EXPECT_EQ(log.size(), 1u);
}
