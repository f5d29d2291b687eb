#include "controls/progressbar.h"

#include <gtest/gtest.h>

#include <QProgressBar>

#include "platform/guitimer.h"
#include "platform/window.h"

namespace {

struct PacedBar : ::testing::Test {
    void SetUp() override { PACEDPROGRESSBAR::resetPacing(); }
    void TearDown() override { PACEDPROGRESSBAR::resetPacing(); }
};

}  // namespace

TEST_F(PacedBar, TimeOkOncePerTickAndNotAfterFinish) {
    platform::ManualTimers clock;
    DATAWINDOW w;
    auto* bar = w.createControl<PACEDPROGRESSBAR>(1, POINT{}, DIMENSION{200, 20});

    // The flag starts set: once before any SETMAX.
    EXPECT_TRUE(bar->TIMEOK());
    EXPECT_FALSE(bar->TIMEOK());

    bar->START().SETMAX(400, 50);
    EXPECT_NE(PACEDPROGRESSBAR::timerId(), 0);
    EXPECT_FALSE(bar->TIMEOK());
    clock.advance(49);
    EXPECT_FALSE(bar->TIMEOK());
    clock.advance(1);
    EXPECT_TRUE(bar->TIMEOK());
    EXPECT_FALSE(bar->TIMEOK());
    clock.advance(150);  // three ticks, one flag
    EXPECT_TRUE(bar->TIMEOK());
    EXPECT_FALSE(bar->TIMEOK());

    bar->FINISH();
    EXPECT_EQ(PACEDPROGRESSBAR::timerId(), 0);
    EXPECT_EQ(bar->POSITION(), 100);
    clock.advance(500);
    EXPECT_FALSE(bar->TIMEOK());

    // A new SETMAX starts the timer again.
    bar->SETMAX(10);
    clock.advance(25);  // the default interval
    EXPECT_TRUE(bar->TIMEOK());
    w.destroyControl(bar);  // going away stops the timer
    EXPECT_EQ(PACEDPROGRESSBAR::timerId(), 0);
    EXPECT_EQ(clock.activeCount(), 0);
}

TEST_F(PacedBar, UpdateSetsWholePercentOnlyWhenItChanges) {
    platform::ManualTimers clock;
    DATAWINDOW w;
    auto* bar = w.createControl<PACEDPROGRESSBAR>(1, POINT{}, DIMENSION{200, 20});
    bar->START().SETMAX(400);
    EXPECT_EQ(bar->RANGELOW(), 0);
    EXPECT_EQ(bar->RANGEHIGH(), 100);
    int changes = 0;
    QObject::connect(static_cast<QProgressBar*>(bar->HANDLE()), &QProgressBar::valueChanged,
                     [&] { ++changes; });

    bar->UPDATE(10);  // 2.5 %
    EXPECT_EQ(bar->POSITION(), 2);
    bar->UPDATE(11);  // 2.75 %: the same whole percentage
    EXPECT_EQ(changes, 1);
    bar->UPDATE(399);
    EXPECT_EQ(bar->POSITION(), 99);
    EXPECT_EQ(changes, 2);

    // Without a numeric maximum the value is taken as a percentage.
    bar->SETMAX(USUAL("many"));
    bar->UPDATE(37);
    EXPECT_EQ(bar->POSITION(), 37);
    // A maximum of 0 neither divides by zero nor leaves the range.
    bar->SETMAX(0);
    bar->UPDATE(5);
    EXPECT_EQ(bar->POSITION(), 100);
    bar->UPDATE(0);
    EXPECT_EQ(bar->POSITION(), 0);
}
