#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "foundation/placement.h"
#include "platform/fonts.h"

namespace {

struct PlacementFixture : ::testing::Test {
    platform::ScreenInfo screen;
    void SetUp() override {
        screen.primaryWidth = 1920;
        screen.primaryHeight = 1000;
        screen.virtualWidth = 1920;
        screen.virtualHeight = 1000;
        screen.monitorCount = 1;
        screen.captionHeight = 20;
        platform::setScreenProvider([this] { return screen; });
    }
    void TearDown() override {
        platform::setScreenProvider(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

class Win : public CHILDAPPWINDOW {
public:
    using CHILDAPPWINDOW::CHILDAPPWINDOW;
};

}  // namespace

using Placement = PlacementFixture;

TEST_F(Placement, PositionsAreClampedToTheArea) {
    struct Case {
        int x, y;
        std::optional<int> w, h;
        std::optional<bool> fromTop;
        POINT origin;
        DIMENSION size;
    } cases[] = {
        {50, 60, 50, 80, {}, {50, 60}, {100, 100}},           // at least 100
        {50, 60, 2500, 300, {}, {0, 60}, {1920, 300}},       // at most the area
        {3000, 60, 400, 300, {}, {1520, 60}, {400, 300}},
        {-5, -7, 400, 300, {}, {0, 0}, {400, 300}},
        {10, 0, 400, 300, true, {10, 700}, {400, 300}},       // counted from the top
        {10, 900, 400, 300, {}, {10, 700}, {400, 300}},
        {10, 20, {}, {}, {}, {10, 20}, {250, 150}},           // the current size
    };
    for (const Case& c : cases) {
        Win w;
        w.SIZE({250, 150});
        FENAUFFENPOSITIONIEREN(w, c.x, c.y, c.w, c.h, c.fromTop);
        EXPECT_EQ(w.ORIGIN(), c.origin) << c.x << "," << c.y;
        EXPECT_EQ(w.SIZE(), c.size) << c.x << "," << c.y;
    }
    // With an owner the area is the owner's canvas.
    Win owner;
    owner.SIZE({600, 400});
    Win child(&owner);
    FENAUFFENPOSITIONIEREN(child, 1000, 1000, 200, 150);
    const BOUNDINGBOX canvas = owner.CANVASAREA();
    EXPECT_EQ(child.ORIGIN(), (POINT{canvas.WIDTH - 200, canvas.HEIGHT - 150}));
}

TEST_F(Placement, MonitorSizes) {
    EXPECT_EQ(foundation::GETMONITORWIDTH(), 1920);
    screen.monitorCount = 2;
    screen.virtualWidth = 3840;
    EXPECT_EQ(foundation::GETMONITORWIDTH(), 3840);
    EXPECT_EQ(GETFIRSTMONITORWIDTH(), 1920);
    EXPECT_EQ(GETFIRSTMONITORHEIGHT(), 1000);
}

TEST_F(Placement, CentringOverTheScreenAndTheOwner) {
    Win w;
    w.SIZE({301, 201});
    FENAUFFENZENTRIEREN(w);
    EXPECT_EQ(w.ORIGIN(), (POINT{960 - 150, (1000 - 20) / 2 - 100}));
    FENZENTRIEREN(w);
    EXPECT_EQ(w.screenPosition(), (POINT{960 - 150, 500 - 100}));

    Win owner;
    owner.SIZE({800, 600});
    Win owned(&owner);
    owned.SIZE({200, 100});
    FENAUFFENZENTRIEREN(owned);
    EXPECT_EQ(owned.ORIGIN(), (POINT{400 - 100, (600 - 20) / 2 - 50}));
}

TEST_F(Placement, ControlHelpers) {
    Win w;
    auto* text = w.createControl<FIXEDTEXT>(1);
    auto* group = w.createControl<GROUPBOX>(2);
    auto* a = w.createControl<PUSHBUTTON>(3);
    auto* b = w.createControl<SINGLELINEEDIT>(4);
    auto* c = w.createControl<LISTBOX>(5);
    DISABLEALLACTIVCONTROLS(w, {b});
    EXPECT_TRUE(text->ISENABLED());
    EXPECT_TRUE(group->ISENABLED());
    EXPECT_FALSE(a->ISENABLED());
    EXPECT_TRUE(b->ISENABLED());
    EXPECT_FALSE(c->ISENABLED());
    ENABLEALLACTIVCONTROLS(w, {b});
    EXPECT_TRUE(a->ISENABLED());
    EXPECT_TRUE(c->ISENABLED());

    DISABLECAPTIONEXIT(w);
    EXPECT_FALSE(w.GETSTYLE() & platform::WS_SYSMENU);
    EXPECT_FALSE(w.HANDLE()->windowFlags() & Qt::WindowCloseButtonHint);
    ENABLECAPTIONEXIT(w);
    EXPECT_TRUE(w.GETSTYLE() & platform::WS_SYSMENU);

    a->SETFONT(FONT("Arial", 10));
    const DIMENSION empty = GETTEXTSIZE(*a, "");
    EXPECT_EQ(empty.WIDTH, 0);
    EXPECT_GT(empty.HEIGHT, 10);
    EXPECT_GT(GETTEXTSIZE(*a, "WWW").WIDTH, GETTEXTSIZE(*a, "iii").WIDTH);
}
