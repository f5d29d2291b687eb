/*
 * Drives the fractal window through its timer, mouse clicks and stored placement, with every hook
 * made deterministic: a temporary user directory, a message pump that does nothing, a fixed clock,
 * and a random source that returns next_. ManualTimers lets a test move the window on by advancing
 * time instead of waiting. settle runs the event loop several times so that a shown window
 * finishes its first drawing before the checks.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "charts/fractal.h"
#include "charts/fractalwindow.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "platform/guitimer.h"
#include "platform/runtime.h"
#include "tests/support/testutil.h"

namespace {

class FractalWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        installFractalObject();
        savedUserDir_ = gcUserDir;
        gcUserDir = dir_.path();
        platform::setMessagePump([] {});
        setFractalClock([] { return 100u; });
        // The random source reads next_ at each call, so a test can change the numbers between
        // drawings.
        setFractalRandomSource([this] { return next_; });
        // Small windows keep the drawings short.
        WRITEINISTRING("FraktalFenster", "Ansicht", "00050000500010000100", gcUserDir + "planovex.ini");
    }
    void TearDown() override {
        gcUserDir = savedUserDir_;
        platform::setMessagePump({});
        setFractalClock({});
        setFractalRandomSource({});
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    double next_ = 0.0;
    TempDir dir_;
    std::string savedUserDir_;
};

// Reads the zoom mode of the parameters last drawn; positions in the array count from 1.
int zoomModeOf(const DTAFRAKTALE& w) { return static_cast<int>((*w.lastDrawnParameters())[FRACT_ZOOMMODE - 1].asNumber()); }

}  // namespace

TEST_F(FractalWindowTest, SequenceAdvancesWithTheTimer) {
    platform::ManualTimers clock;
    next_ = 0.45;  // family 3 first: 5 * whole(5 * 0.45) + 1 = 11
    DTAFRAKTALE w(nullptr, 3);
    const uint16_t colours = w.colourCount();
    EXPECT_EQ(colours, gaColorTable.size());
    w.SHOW();
    settle();
    ASSERT_NE(w.lastDrawnParameters(), nullptr);
    EXPECT_EQ(w.step(), 11);
    EXPECT_EQ(w.variant(), 1);
    EXPECT_EQ(zoomModeOf(w), 1);
    // The window waits 180000 between drawings; advancing the manual clock by that amount moves it
    // on one step.
    EXPECT_EQ(w.timerInterval(), 180000u);
    EXPECT_DOUBLE_EQ(w.random(1), 0.45);
    // The bailout gets a random offset of at most 0.02 above 3.99.
    const double bailout = (*w.lastDrawnParameters())[FRACT_BAILOUT - 1].asNumber();
    EXPECT_NEAR(bailout, 3.99 + 0.02 * 0.45, 1e-9);
    // The kept copy draws the previous window again.
    EXPECT_EQ((*w.keptParameters())[FRACT_ZOOMMODE - 1].asNumber(), 4);

    next_ = 0.9;  // later numbers change, the family's five stay
    const int expectedModes[] = {3, 3, 3, 2};
    // Within a family the variant runs from 1 to 5 on steps 11 to 15. Variants 2 to 4 zoom in mode
    // 3 and variant 5 in mode 2, while the bailout keeps its value.
    for (int variant = 2; variant <= 5; ++variant) {
        clock.advance(180000);
        EXPECT_EQ(w.step(), 10 + variant);
        EXPECT_EQ(w.variant(), variant);
        EXPECT_EQ(zoomModeOf(w), expectedModes[variant - 2]);
        EXPECT_DOUBLE_EQ((*w.lastDrawnParameters())[FRACT_BAILOUT - 1].asNumber(), bailout);
        EXPECT_GE(w.backgroundColour(), 1);
        EXPECT_LE(w.backgroundColour(), colours);
    }
    // After variant 5 the next family starts: step 16, variant 1, and a fresh random number, 0.9.
    clock.advance(180000);
    EXPECT_EQ(w.step(), 16);
    EXPECT_EQ(w.variant(), 1);
    EXPECT_DOUBLE_EQ(w.random(1), 0.9);
    // Family 4: whole-number window, negative multiplier.
    EXPECT_EQ((*w.lastDrawnParameters())[FRACT_TOP - 1].asNumber(), 1);
    EXPECT_NEAR((*w.lastDrawnParameters())[FRACT_MULTIPLIER - 1].asNumber(), -1.68 + 0.26 * 0.9, 1e-9);
    w.ENDWINDOW();
    settle();
}

TEST_F(FractalWindowTest, LeftClickDrawsAndARightClickDoesNot) {
    platform::ManualTimers clock;
    DTAFRAKTALE w(nullptr, 1);
    w.SHOW();
    settle();
    EXPECT_EQ(w.step(), 1);
    MOUSEEVENT right;
    right.BUTTON = MOUSEEVENT::right;
    // A right-button release leaves the step alone, while the left-button event draws the next
    // step.
    w.MOUSEBUTTONUP(right);
    EXPECT_EQ(w.step(), 1);
    MOUSEEVENT left;
    w.MOUSEBUTTONUP(left);
    EXPECT_EQ(w.step(), 2);
    EXPECT_EQ(w.variant(), 2);
    w.ENDWINDOW();
    settle();
}

TEST_F(FractalWindowTest, PlacementIsReadAndWrittenInFiveDigitFields) {
    platform::ManualTimers clock;
    const std::string ini = gcUserDir + "planovex.ini";
    // With no ini file, a window destroyed straight away still writes its placement: 20 characters
    // whose last two fields give 350 by 350.
    std::remove(ini.c_str());
    {
        DTAFRAKTALE w(nullptr, 1);
        w.DESTROY();
    }
    const std::string stored = GETINISTRING("FraktalFenster", "Ansicht", ini);
    ASSERT_EQ(stored.size(), 20u);
    EXPECT_EQ(stored.substr(10), "0035000350");
    // The fields 00120, 00130, 00222 and 00233 make the window open 222 wide and 233 high.
    WRITEINISTRING("FraktalFenster", "Ansicht", "00120001300022200233", ini);
    DTAFRAKTALE w(nullptr, 2);
    EXPECT_EQ(w.SIZE().WIDTH, 222);
    EXPECT_EQ(w.SIZE().HEIGHT, 233);
    w.DESTROY();
}

TEST_F(FractalWindowTest, ClosingDuringADrawingEndsItAndArmsNoTimer) {
    platform::ManualTimers clock;
    DTAFRAKTALE* window = nullptr;
    int pumps = 0;
    // The third pump destroys the window in the middle of its first drawing. A final count of
    // exactly three shows that the drawing stopped at once.
    platform::setMessagePump([&] {
        if (++pumps == 3)
            window->DESTROY();
    });
    // The object is kept alive after DESTROY so that isDestroyed can still be asked.
    auto w = std::make_unique<DTAFRAKTALE>(nullptr, 1);
    window = w.get();
    w->SHOW();
    settle();
    EXPECT_TRUE(w->isDestroyed());
    EXPECT_EQ(pumps, 3);
    // A window closed mid-drawing arms no timer for a next drawing.
    EXPECT_EQ(clock.activeCount(), 0);
    for (const RUNNINGFRACTAL& r : gaRunningFractals)
        EXPECT_EQ(r.window, nullptr);
}
