#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QScrollBar>

#include "graphics/gscrollwindow.h"
#include "platform/guitimer.h"
#include "tests/graphics/gtestutil.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;

void settle() {
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
}

// A scroll window that paints a red 10 x 10 square at canvas (300, 0) and
// another at canvas (0, 500), and counts its paints.
class Drawing : public GSCROLLWINDOW {
public:
    using GSCROLLWINDOW::GSCROLLWINDOW;
    int paints = 0;
    std::vector<uint32_t> timerEvents;
    void PAINT(GRAPHICS* = nullptr) override {
        ++paints;
        GRAPHICS& g = *_OGRAPHICS;
        g.SETFILLCOLOR(COLOR(255, 0, 0)).SETLINECOLOR(COLOR(255, 0, 0));
        g.PAINTRECTANGLE(300, 0, 10, 10, 1);
        g.PAINTRECTANGLE(0, 500, 10, 10, 1);
    }
    void TIMEREVENT(uint32_t ms) override { timerEvents.push_back(ms); }
    GRAPHICS& g() { return *_OGRAPHICS; }
    // Makes the canvas exactly as wide as the view while the bar stays.
    void canvasWidthToView() { _NCANVASWIDTH = visibleSize().WIDTH; }
};

// Sizes the frame so that the canvas (the visible size) is width x height.
void viewOf(GSCROLLWINDOW& w, int width, int height) {
    for (int i = 0; i < 4; ++i) {
        const DIMENSION v = w.visibleSize();
        if (v.WIDTH == width && v.HEIGHT == height)
            return;
        w.HANDLE()->resize(w.HANDLE()->size() + QSize(width - v.WIDTH, height - v.HEIGHT));
        settle();
    }
}

uint32_t screenPixel(GSCROLLWINDOW& w, int x, int y) { return canvasPixel(w.windowDevice()->screen(), x, y); }

struct ScrollWindow : ::testing::Test {
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

}  // namespace

TEST_F(ScrollWindow, CanvasLargerThanViewScrollsByThumbPosition) {
    Drawing w(nullptr, 1000, 800);
    EXPECT_EQ(w.canvasWidth(), 1000);
    EXPECT_EQ(w.canvasHeight(), 800);
    w.SHOW();
    settle();
    viewOf(w, 400, 300);
    ASSERT_EQ(w.visibleSize().WIDTH, 400);
    ASSERT_EQ(w.visibleSize().HEIGHT, 300);
    ASSERT_TRUE(w.horizontalBar());
    ASSERT_TRUE(w.verticalBar());
    EXPECT_TRUE(w.horizontalBar()->ISVISIBLE());
    EXPECT_EQ(w.horizontalBar()->THUMBPOSITION(), 0);
    EXPECT_EQ(w.verticalBar()->THUMBPOSITION(), 100);
    EXPECT_GE(w.paints, 1);
    // The drawing area is the whole canvas, and so is the refresh bitmap.
    EXPECT_EQ(w.g().GETDEVICEWIDTH(), 1000);
    EXPECT_EQ(w.g().GETDEVICEHEIGHT(), 800);
    EXPECT_EQ(w.g()._NSCROLLOFFSX, 0);
    EXPECT_EQ(w.g()._NSCROLLOFFSY, 0);
    EXPECT_EQ(screenPixel(w, 305, 5), kRed);

    w.horizontalBar()->userScroll(50);
    EXPECT_EQ(w.g()._NSCROLLOFFSX, 300);
    // The view shows the canvas from x = 300 on: the square is at the left.
    EXPECT_EQ(screenPixel(w, 5, 5), kRed);
    EXPECT_NE(screenPixel(w, 305, 5), kRed);

    w.verticalBar()->userScroll(0);
    EXPECT_EQ(w.g()._NSCROLLOFFSY, 500);
    w.horizontalBar()->userScroll(0);
    EXPECT_EQ(w.g()._NSCROLLOFFSX, 0);
    EXPECT_EQ(screenPixel(w, 5, 5), kRed);  // the square at canvas (0, 500)

    // A later expose copies at the same offsets and keeps the thumbs.
    w.REPAINT();
    settle();
    EXPECT_EQ(w.g()._NSCROLLOFFSY, 500);
    EXPECT_EQ(w.verticalBar()->THUMBPOSITION(), 0);
    EXPECT_EQ(screenPixel(w, 5, 5), kRed);

    // A view as large as the canvas needs no bars and no offsets.
    viewOf(w, 1200, 900);
    EXPECT_FALSE(w.horizontalBar());
    EXPECT_FALSE(w.verticalBar());
    EXPECT_EQ(w.g()._NSCROLLOFFSX, 0);
    EXPECT_EQ(w.g()._NSCROLLOFFSY, 0);
    w.DESTROY();
}

TEST_F(ScrollWindow, NewCanvasSizeRebuildsBarsAndResetsOffsets) {
    Drawing w(nullptr, 1000, 800);
    w.SHOW();
    settle();
    viewOf(w, 400, 300);
    w.horizontalBar()->userScroll(50);
    ASSERT_EQ(w.g()._NSCROLLOFFSX, 300);

    const int before = w.paints;
    w.PAINTNEW(0);
    w.PAINTNEW(-5);
    w.PAINTNEW(std::nan(""));
    EXPECT_EQ(w.canvasWidth(), 1000);
    EXPECT_EQ(w.paints, before + 3);

    w.PAINTNEW(1500);
    EXPECT_EQ(w.canvasWidth(), 1500);
    EXPECT_EQ(w.canvasHeight(), 800);
    EXPECT_EQ(w.g()._NSCROLLOFFSX, 0);
    EXPECT_EQ(w.g()._NSCROLLOFFSY, 0);
    EXPECT_EQ(w.horizontalBar()->THUMBPOSITION(), 0);
    EXPECT_EQ(w.verticalBar()->THUMBPOSITION(), 100);
    EXPECT_EQ(w.g().GETDEVICEWIDTH(), 1500);
    EXPECT_EQ(w.g()._NREFRESHWIDTH, 1500);
    // After the reset the same thumb position scrolls again, now by 550.
    w.horizontalBar()->userScroll(50);
    EXPECT_EQ(w.g()._NSCROLLOFFSX, 550);
    w.DESTROY();
}

TEST_F(ScrollWindow, TinyViewPaintsNothingAndSmallCanvasErasesTheRest) {
    Drawing tiny(nullptr, 1000, 800);
    tiny.SHOW();
    settle();
    // The frame does not get that narrow beside its scroll bars; the canvas
    // is made 10 wide directly, until the layout runs again.
    tiny.canvas()->resize(10, 200);
    ASSERT_EQ(tiny.visibleSize().WIDTH, 10);
    const int before = tiny.paints;
    tiny.PAINTNEW();
    EXPECT_EQ(tiny.paints, before);
    tiny.DESTROY();

    Drawing small(nullptr, 320, 200);
    small.SHOW();
    settle();
    viewOf(small, 400, 300);
    EXPECT_FALSE(small.horizontalBar());
    small.PAINTNEW();
    ASSERT_EQ(small.visibleSize().WIDTH, 400);
    ASSERT_EQ(small.visibleSize().HEIGHT, 300);
    const uint32_t background = small.g()._NBACKGRCOLOR;
    EXPECT_EQ(screenPixel(small, 305, 5), kRed);
    EXPECT_EQ(screenPixel(small, 390, 5), background);
    EXPECT_EQ(screenPixel(small, 5, 290), background);
    // A later expose too: no black beyond the canvas.
    small.REPAINT();
    settle();
    EXPECT_EQ(screenPixel(small, 305, 5), kRed);
    EXPECT_EQ(screenPixel(small, 390, 5), background);
    EXPECT_EQ(screenPixel(small, 5, 290), background);
    small.DESTROY();
}

TEST_F(ScrollWindow, ExposeWithoutHiddenRangeDoesNotDivideByZero) {
    Drawing w(nullptr, 1000, 800);
    w.SHOW();
    settle();
    viewOf(w, 400, 300);
    w.horizontalBar()->userScroll(50);
    ASSERT_TRUE(w.horizontalBar());
    w.canvasWidthToView();
    w.EXPOSE(BOUNDINGBOX(0, 0, 400, 300));
    EXPECT_EQ(w.g()._NSCROLLOFFSX, 0);
    EXPECT_EQ(w.horizontalBar()->THUMBPOSITION(), 0);
    w.DESTROY();
}

TEST_F(ScrollWindow, TimerOneCallsTheHookUntilStopped) {
    platform::ManualTimers clock;
    Drawing w(nullptr, 100, 100);
    w.SETTIMER(500);
    clock.advance(1000);
    EXPECT_EQ(w.timerEvents, (std::vector<uint32_t>{500, 500}));
    w.SETTIMER(0);
    clock.advance(1000);
    EXPECT_EQ(w.timerEvents.size(), 2u);
    w.DESTROY();
    EXPECT_EQ(w._OGRAPHICS, nullptr);
}
