#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QToolBar>
#include <QWidget>
#include <utility>
#include <vector>

#include "graphics/gchildappwindow.h"
#include "graphics/gshellwindow.h"
#include "platform/guitimer.h"
#include "tests/graphics/gtestutil.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct ShellFixture : ::testing::Test {
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// A shell that fills its client red, counts its full repaints and notes the
// erase requests that reach the frame.
class Shell : public GSHELLWINDOW {
public:
    using GSHELLWINDOW::GSHELLWINDOW;
    int paints = 0;
    int frameErases = 0;
    void PAINT(GRAPHICS* oGraphics = nullptr) override {
        ++paints;
        GRAPHICS& g = oGraphics ? *oGraphics : *_OGRAPHICS;
        g.SETFILLCOLOR(COLOR(255, 0, 0)).SETLINECOLOR(COLOR(255, 0, 0));
        g.PAINTRECTANGLE(0, 0, g._ODIM.WIDTH, g._ODIM.HEIGHT, 1);
    }
    intptr_t DISPATCH(platform::EVENT& e) override {
        if (e.MESSAGE == platform::WM_ERASEBKGND)
            ++frameErases;
        return GSHELLWINDOW::DISPATCH(e);
    }
};

// A library child window of the shell that notes the sizing messages.
class Child : public GCHILDAPPWINDOW {
public:
    using GCHILDAPPWINDOW::GCHILDAPPWINDOW;
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        bool rectGiven;
    };
    std::vector<Message> log;
    intptr_t DISPATCH(platform::EVENT& e) override {
        if (e.MESSAGE == platform::WM_SIZING || e.MESSAGE == platform::WM_EXITSIZEMOVE)
            log.push_back({e.MESSAGE, e.WPARAM, e.LPARAM != 0});
        return GCHILDAPPWINDOW::DISPATCH(e);
    }
    bool resizing() const { return _LRESIZEAKTIV; }
};


void showShell(Shell& s, int width, int height) {
    s.HANDLE()->resize(400, 300);
    s.SHOW();
    settle();
    s.HANDLE()->resize(s.HANDLE()->size() + (QSize(width, height) - s.canvas()->size()));
    settle();
}

}  // namespace

using ShellWindow = ShellFixture;

TEST_F(ShellWindow, ClientPaintsComeFromTheRefreshBitmapAndNewSizesPaintAgain) {
    Shell s;
    EXPECT_EQ(s._NDEVICETYP, 0);
    EXPECT_FALSE(s._LRESIZEAKTIV);
    ASSERT_TRUE(s._OGRAPHICS);
    showShell(s, 240, 160);
    ASSERT_EQ(s.canvas()->size(), QSize(240, 160));
    const int afterShow = s.paints;
    EXPECT_GE(afterShow, 1);
    EXPECT_EQ(canvasPixel(s.windowDevice()->screen(), 120, 80), kRed);

    // A paint request of a small part with the same size copies the whole
    // canvas from the refresh bitmap and paints nothing anew.
    s.windowDevice()->screenDC().setPixel(200, 20, 0);
    s.windowDevice()->screenDC().setPixel(5, 150, 0);
    s.canvas()->repaint(QRect(10, 10, 8, 8));
    EXPECT_EQ(s.paints, afterShow);
    EXPECT_EQ(canvasPixel(s.windowDevice()->screen(), 200, 20), kRed);
    EXPECT_EQ(canvasPixel(s.windowDevice()->screen(), 5, 150), kRed);

    // A new size paints anew, once.
    s.HANDLE()->resize(s.HANDLE()->size() + QSize(30, 20));
    settle();
    EXPECT_EQ(s.paints, afterShow + 1);
    EXPECT_EQ(s._OGRAPHICS->_ODIM, (DIMENSION{270, 180}));

    // The frame's own expose follows the protocol of the other bases.
    s.EXPOSE(BOUNDINGBOX(0, 0, 10, 10));
    EXPECT_EQ(s.paints, afterShow + 1);

    // While the border is dragged the client draws nothing, and its erase
    // requests go to the frame; otherwise the frame hears of none.
    const int erases = s.frameErases;
    s._LRESIZEAKTIV = true;
    s.HANDLE()->resize(s.HANDLE()->size() + QSize(10, 10));
    settle();
    s.canvas()->repaint();
    EXPECT_EQ(s.paints, afterShow + 1);
    EXPECT_GT(s.frameErases, erases);
    s._LRESIZEAKTIV = false;
    const int erasesAfterDrag = s.frameErases;
    s.canvas()->repaint();
    EXPECT_EQ(s.paints, afterShow + 2);
    EXPECT_EQ(s.frameErases, erasesAfterDrag);

    // The procedure answers 0 and draws nothing for a null window and for
    // a client of a window that is no library shell.
    SHELLWINDOW plain;
    EXPECT_EQ(GSHELLWINDOW::SHELLWINPROC(nullptr, platform::WM_PAINT, 0, 0), 0);
    EXPECT_EQ(GSHELLWINDOW::SHELLWINPROC(plain.clientHandle(), platform::WM_PAINT, 0, 0), 0);
    EXPECT_EQ(s.paints, afterShow + 2);

    s.DESTROY();
    EXPECT_FALSE(s._OGRAPHICS);
    EXPECT_EQ(GSHELLWINDOW::SHELLWINPROC(s.clientHandle(), platform::WM_PAINT, 0, 0), 0);
}

TEST_F(ShellWindow, PaintNewTellsChildrenAndRepaintsOnlyAFlatVisibleToolBar) {
    Shell s;
    auto* button = s.createControl<OfferingButton>(1, POINT{20, 20}, DIMENSION{60, 24}, "A");
    auto bar = std::make_unique<TOOLBAR>();
    TOOLBAR* toolBar = bar.get();
    s.TOOLBAR(std::move(bar));
    showShell(s, 200, 140);
    PaintCounter barPaints(toolBar->widget());
    ASSERT_TRUE(toolBar->ISVISIBLE());

    struct Case {
        bool flat;
        bool hidden;
        int paints, messages, barPaints;
    } cases[] = {{true, false, 1, 1, 1}, {false, false, 1, 1, 0}, {true, true, 0, 0, 0}};
    for (const Case& c : cases) {
        toolBar->FLAT(c.flat);
        if (c.hidden)
            s.HIDE();
        settle();
        const int paints = s.paints, messages = button->received, bars = barPaints.paints;
        s.PAINTNEW();
        settle();
        EXPECT_EQ(s.paints - paints, c.paints) << c.flat << c.hidden;
        EXPECT_EQ(button->received - messages, c.messages) << c.flat << c.hidden;
        EXPECT_EQ(barPaints.paints - bars > 0 ? 1 : 0, c.barPaints) << c.flat << c.hidden;
    }
}

TEST_F(ShellWindow, SizingReachesMaximisedLibraryChildrenAndRestoreReachesAll) {
    platform::ManualTimers clock;
    Shell s;
    showShell(s, 300, 200);
    Child maximised(&s), restored(&s);
    CHILDAPPWINDOW foreign(&s);  // no library window: never told
    maximised.SHOW(platform::SW_SHOWMAXIMIZED);
    restored.SHOW();
    foreign.SHOW();
    settle();
    ASSERT_TRUE(maximised.ISZOOMED());
    ASSERT_FALSE(restored.ISZOOMED());
    const std::vector<WINDOW*> children = s.mdiChildren();
    ASSERT_EQ(children.size(), 3u);
    maximised.log.clear();
    restored.log.clear();

    // A border drag: the sizing step and its end go to the maximised child.
    const int paints = s.paints;
    s.sizeByUser({s.SIZE().WIDTH + 40, s.SIZE().HEIGHT + 20});
    settle();
    EXPECT_TRUE(s._LRESIZEAKTIV);
    ASSERT_EQ(maximised.log.size(), 1u);
    EXPECT_EQ(maximised.log[0].message, platform::WM_SIZING);
    EXPECT_EQ(maximised.log[0].wParam, 8u);
    EXPECT_TRUE(maximised.log[0].rectGiven);
    EXPECT_TRUE(maximised.resizing());
    EXPECT_EQ(s.paints, paints);  // nothing painted during the drag
    clock.advance(platform::kSizingSettleMs);
    settle();
    EXPECT_FALSE(s._LRESIZEAKTIV);
    EXPECT_EQ(s.paints, paints + 1);  // one repaint at the end
    ASSERT_EQ(maximised.log.size(), 2u);
    EXPECT_EQ(maximised.log[1].message, platform::WM_EXITSIZEMOVE);
    EXPECT_EQ(maximised.log[1].wParam, 0u);
    EXPECT_FALSE(maximised.resizing());
    EXPECT_TRUE(restored.log.empty());

    // Maximising the shell: every library child gets the pair.
    maximised.log.clear();
    s.SHOW(platform::SW_SHOWMAXIMIZED);
    settle();
    for (Child* child : {&maximised, &restored}) {
        ASSERT_EQ(child->log.size(), 2u);
        EXPECT_EQ(child->log[0].message, platform::WM_SIZING);
        EXPECT_EQ(child->log[1].message, platform::WM_EXITSIZEMOVE);
        EXPECT_FALSE(child->resizing());
    }
}
