/*
 * Tests the transparent group box GTRANSGROUPBOX and the fixed icon GTRANSFIXEDICON by drawing
 * them into images and sending them messages. A text measurer that gives fixed sizes makes the
 * frame and caption geometry exact. The fixture installs that measurer and a 300 by 200 owner
 * window before each test. It takes them down afterwards, together with any tone player and any
 * widgets waiting for deferred deletion.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "controls/groupbox.h"
#include "platform/fonts.h"
#include "platform/message.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace {

// Five pixels per character, 13 per line.
struct FivePixelMeasurer : platform::TextMeasurer {
    platform::TextExtent measure(const platform::Font&, const std::string& t) const override {
        // Height 13 puts the frame's top line at row 13 / 2 = 6.
        return {static_cast<int32_t>(t.size()) * 5, 13};
    }
};

struct GroupBoxFixture : ::testing::Test {
    void SetUp() override {
        platform::setTextMeasurer(std::make_shared<FivePixelMeasurer>());
        owner = std::make_unique<CHILDAPPWINDOW>();
        owner->canvas()->resize(300, 200);
    }
    void TearDown() override {
        // The owner and its controls are destroyed first. Posted deferred deletions are then
        // flushed, so no widget outlives the test.
        owner.reset();
        platform::setTextMeasurer(nullptr);
        platform::setTonePlayer(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<CHILDAPPWINDOW> owner;
};

bool set(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)) != 0; }
QColor colour(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

}  // namespace

using GroupBox = GroupBoxFixture;

TEST_F(GroupBox, EtchedFrameWithAGapForTheCaption) {
    auto* box = owner->createControl<GTRANSGROUPBOX>(1, POINT{10, 10}, DIMENSION{120, 80});
    // The box keeps the width and height it was created with.
    EXPECT_EQ(box->_NBOXWIDTH, 120);
    EXPECT_EQ(box->_NBOXHEIGHT, 80);
    const QColor shadow = GETSYSCOLOR(COLOR_BTNSHADOW).toQColor();
    const QColor light = GETSYSCOLOR(COLOR_BTNHIGHLIGHT).toQColor();

    // No caption: closed rectangles, the top lines through row 13 / 2.
    QImage frame = box->renderFrame();
    for (int x = 0; x < 119; ++x)
        EXPECT_EQ(colour(frame, x, 6), shadow) << x;
    for (int x = 1; x < 119; ++x)
        EXPECT_EQ(colour(frame, x, 7), light) << x;
    EXPECT_EQ(colour(frame, 0, 80), shadow);     // shadow bottom-left
    EXPECT_EQ(colour(frame, 120, 40), light);    // highlight one pixel right ...
    EXPECT_EQ(colour(frame, 60, 81), light);     // ... and one below
    EXPECT_FALSE(set(frame, 60, 40));            // nothing inside

    // A caption ten characters wide (50 pixels): the lines stop at x 6 and
    // resume at x 64; only the caption's own colour lies between.
    box->TEXTCOLOR(COLOR(255, 0, 0));
    box->CAPTION("Parameters");
    frame = box->renderFrame();
    for (int row : {6, 7}) {
        EXPECT_TRUE(set(frame, 5, row));
        EXPECT_TRUE(set(frame, 64, row));
        for (int x = 6; x < 64; ++x)
            EXPECT_TRUE(!set(frame, x, row) || colour(frame, x, row) == QColor(255, 0, 0)) << x << "," << row;
    }
}

TEST_F(GroupBox, PaintsOverTheOwnerAndLetsTheMouseThrough) {
    auto* box = owner->createControl<GTRANSGROUPBOX>(1, POINT{10, 10}, DIMENSION{120, 80});
    QWidget* w = box->HANDLE();
    EXPECT_TRUE(w->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(w->autoFillBackground());
    // The bounds count y from the bottom of the 200-high owner: the box ends at 10 + 80 = 90,
    // giving 110. The width and height grow to 121 and 82 to take in the highlight pixels at x 120
    // and row 81.
    EXPECT_EQ(box->boundsFromTop(), BOUNDINGBOX(10, 200 - 90, 121, 82));
    // The box offers the PaintNewOffer interface.
    EXPECT_NE(dynamic_cast<PaintNewOffer*>(static_cast<CONTROL*>(box)), nullptr);

    // Every GMSG_PAINTNEW sounds the tone once.
    int tones = 0;
    // Only 500 Hz tones are counted. The sendMessage calls below are synchronous, so the count is
    // final once they return.
    platform::setTonePlayer([&](int hz, int) { tones += hz == 500; });
    platform::sendMessage(w, platform::WM_USER, 144, 0);
    platform::sendMessage(w, platform::WM_USER, 144, 0);
    EXPECT_EQ(tones, 2);
    platform::EVENT erase{platform::WM_ERASEBKGND, 0, 0};
    // The box reports background erasure as handled, so the owner's drawing beneath it stays in
    // place.
    EXPECT_EQ(box->DISPATCH(erase), 1);
}

TEST_F(GroupBox, FixedIconShowsItsNamedIconOrTheQuestionMark) {
    auto* icon = owner->createControl<GTRANSFIXEDICON>(2, POINT{20, 20}, DIMENSION{10, 10});
    // The icon always takes 32 by 32 whatever size it was created with, and it keeps the given
    // origin.
    EXPECT_EQ(icon->SIZE(), (DIMENSION{32, 32}));
    EXPECT_EQ(icon->ORIGIN(), (POINT{20, 20}));
    auto opaque = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qAlpha(img.pixel(x, y)) == 255;
        return n;
    };
    // With no hyperlabel, the fallback question-mark picture is drawn, and it has well over 100
    // fully opaque pixels.
    const QImage question = icon->renderIcon();
    EXPECT_EQ(question.size(), QSize(32, 32));
    EXPECT_GT(opaque(question), 100);

    // The icon name comes from the hyperlabel's second field.
    icon->SETHYPERLABEL(HYPERLABEL{"ICON", "CURHAND", "", ""});
    const QImage hand = icon->renderIcon();
    EXPECT_EQ(hand.pixelColor(12, 1), QColor(0, 0, 0));  // the finger tip of the hand picture
    // The corner stays transparent, so the owner shows through around the picture.
    EXPECT_FALSE(set(hand, 0, 0));
    EXPECT_NE(hand, question);
}
