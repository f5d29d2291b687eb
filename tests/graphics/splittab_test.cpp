#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QSplitter>
#include <QWidget>
#include <climits>
#include <cmath>
#include <vector>

#include "graphics/gchildappwindow.h"
#include "graphics/gdatawindow.h"
#include "graphics/gsplitwindow.h"
#include "graphics/gtabwindow.h"
#include "tests/graphics/gtestutil.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct SplitTabFixture : ::testing::Test {
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// A library window that fills its canvas with one colour and counts its
// full repaints.
class Plot : public GCHILDAPPWINDOW {
public:
    Plot(WINDOW* owner, COLOR colour) : GCHILDAPPWINDOW(owner), colour_(colour) {}
    int paints = 0;
    void PAINT(GRAPHICS* oGraphics = nullptr) override {
        ++paints;
        GRAPHICS& g = oGraphics ? *oGraphics : *_OGRAPHICS;
        g.SETFILLCOLOR(colour_).SETLINECOLOR(colour_);
        g.PAINTRECTANGLE(0, 0, g._ODIM.WIDTH, g._ODIM.HEIGHT, 1);
    }

private:
    COLOR colour_;
};

// A library data window that notes WM_EXITSIZEMOVE.
class Form : public GDATAWINDOW {
public:
    using GDATAWINDOW::GDATAWINDOW;
    int exitSizeMoves = 0;
    intptr_t DISPATCH(platform::EVENT& e) override {
        if (e.MESSAGE == platform::WM_EXITSIZEMOVE)
            ++exitSizeMoves;
        return GDATAWINDOW::DISPATCH(e);
    }
};

// Counts the GMSG_SPLITMOVED and other WM_LBUTTONUP messages that reach a window.
template <class Base>
class Listening : public Base {
public:
    using Base::Base;
    int splitMoved = 0;
    int buttonUps = 0;
    intptr_t DISPATCH(platform::EVENT& e) override {
        if (e.MESSAGE == platform::WM_LBUTTONUP)
            ++buttonUps;
        if (isSplitMovedMessage(e))
            ++splitMoved;
        return Base::DISPATCH(e);
    }
};

// Drags a split bar by dx pixels with the mouse, as the user does.
void dragBar(QSplitterHandle* bar, int dx) {
    const QPointF local(bar->width() / 2.0, bar->height() / 2.0);
    const QPointF global = bar->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    const QPointF to = local + QPointF(dx, 0), toGlobal = global + QPointF(dx, 0);
    QMouseEvent move(QEvent::MouseMove, to, toGlobal, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, toGlobal, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
}

template <class W>
void showAt(W& w, int width, int height) {
    w.HANDLE()->resize(width, height);
    w.SHOW();
    settle();
}

}  // namespace

using SplitWindow = SplitTabFixture;
using TabWindow = SplitTabFixture;

TEST_F(SplitWindow, MovingASplitBarRepaintsTheLibraryPanes) {
    Listening<GSPLITWINDOW> w;
    w.LAYOUT({2, 1});
    Plot plot(&w, COLOR(255, 0, 0));
    Form form(&w);
    ASSERT_TRUE(w.SETPANECLIENT(&plot, 1));
    ASSERT_TRUE(w.SETPANECLIENT(&form, 2));
    EXPECT_EQ(w.GETPANECLIENT(1), &plot);
    EXPECT_EQ(w.GETPANECLIENT(2), &form);

    // Before SHOW the panes are unknown: the message repaints nothing.
    EXPECT_EQ(w.paneCount(), 0);
    showAt(w, 400, 200);
    EXPECT_EQ(w.paneCount(), 2);
    ASSERT_TRUE(form.ISVISIBLE());
    const int plotPaints = plot.paints;
    ASSERT_GE(plotPaints, 1);
    const int plotWidth = plot.canvas()->width();

    QSplitterHandle* bar = w.splitView()->columnSplitter(0)->handle(1);
    dragBar(bar, 40);
    EXPECT_EQ(w.splitMoved, 1);  // once, at the release
    settle();
    EXPECT_EQ(plot.canvas()->width(), plotWidth + 40);
    EXPECT_EQ(plot.paints, plotPaints + 1);  // the new size painted anew
    EXPECT_EQ(plot._OGRAPHICS->_ODIM.WIDTH, plotWidth + 40);
    EXPECT_EQ(canvasPixel(plot.windowDevice()->screen(), plotWidth + 35, 10), kRed);

    // The message itself repaints every library pane, data windows too; a
    // near miss repaints nothing.
    PaintCounter plotCount(plot.canvas()), formCount(form.canvas());
    platform::sendMessage(w.HANDLE(), platform::WM_LBUTTONUP, 99, 98);
    settle();
    EXPECT_EQ(plotCount.paints, 0);
    EXPECT_EQ(formCount.paints, 0);
    platform::sendMessage(w.HANDLE(), GMSG_SPLITMOVED.MESSAGE, GMSG_SPLITMOVED.WPARAM, GMSG_SPLITMOVED.LPARAM);
    settle();
    EXPECT_GE(plotCount.paints, 1);
    EXPECT_GE(formCount.paints, 1);

    // The end of a border drag lays the panes out once and repaints the
    // library panes that are no data windows.
    const QSize viewBefore = w.splitView()->HANDLE()->size();
    platform::sendMessage(w.HANDLE(), platform::WM_SIZING, 8, 0);
    w.HANDLE()->resize(w.HANDLE()->size() + QSize(60, 0));
    settle();
    EXPECT_EQ(w.splitView()->HANDLE()->size(), viewBefore);  // not laid out during the drag
    settle();
    plotCount.paints = formCount.paints = 0;
    platform::sendMessage(w.HANDLE(), platform::WM_EXITSIZEMOVE, 0, 0);
    EXPECT_FALSE(w.resizing());
    EXPECT_EQ(w.splitView()->HANDLE()->size(), w.canvas()->size());
    settle();
    EXPECT_GE(plotCount.paints, 1);
}

TEST_F(SplitWindow, APlainSplitWindowHearsNothingAndBadPaneNumbersFindNoPane) {
    installSplitViewExtension();
    Listening<SPLITWINDOW> plain;
    plain.LAYOUT({2, 1});
    showAt(plain, 300, 150);
    dragBar(plain.splitView()->columnSplitter(0)->handle(1), 20);
    settle();
    EXPECT_EQ(plain.buttonUps, 0);

    GSPLITWINDOW w;
    Plot plot(&w, COLOR(255, 0, 0));
    w.LAYOUT({2, 2});
    ASSERT_TRUE(w.SETPANECLIENT(&plot, 4));
    for (int pane : {0, -1, 5, INT_MIN, INT_MAX})
        EXPECT_EQ(w.GETPANECLIENT(pane), nullptr) << pane;
    EXPECT_FALSE(w.SETPANECLIENT(&plot, 5));
    EXPECT_EQ(w.GETPANECLIENT(4), &plot);
    // Sizes below one pane are one pane.
    w.LAYOUT({-3, 0});
    EXPECT_EQ(w.LAYOUT(), (DIMENSION{1, 1}));
    w.SHOW();
    EXPECT_EQ(w.paneCount(), 1);

    // Options that are not of their kind take the defaults; a number that
    // is not finite is none.
    struct Case {
        USUAL option3;
        int alignment;
    } cases[] = {{USUAL(), 2}, {USUAL("x"), 2}, {USUAL(std::nan("")), 2}, {USUAL(1e300), INT_MAX}, {USUAL(3), 3}};
    for (const Case& c : cases) {
        GSPLITWINDOW o(nullptr, USUAL("no"), USUAL(), c.option3);
        EXPECT_EQ(o.alignment(), c.alignment);
    }
}

TEST_F(TabWindow, ChoosingATabShowsItsPageAndPaintsIt) {
    struct Tabs : GTABWINDOW {
        using GTABWINDOW::GTABWINDOW;
        int selects = 0;
        void TABSELECT(CONTROLEVENT& e) override {
            ++selects;
            GTABWINDOW::TABSELECT(e);
        }
    } w;
    Plot red(&w, COLOR(255, 0, 0)), blue(&w, COLOR(0, 0, 255));
    TABCONTROL* tab = w.tabControl();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->NAME(), "TABCONTROL");
    EXPECT_EQ(tab->CONTROLID(), 100);
    tab->APPENDTAB("RED", "Red", &red);
    tab->APPENDTAB("BLUE", "Blue", &blue);
    showAt(w, 320, 220);
    EXPECT_EQ(tab->HANDLE()->size(), w.canvas()->size());  // fills the canvas
    EXPECT_EQ(tab->SELECTEDTAB(), "RED");
    EXPECT_EQ(tab->SELECTEDTABPAGE(), &red);
    const platform::RECT area = tab->displayArea();
    const QPoint middle((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    auto shown = [&] {
        const QImage shot = w.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return platform::colorrefOf(shot.pixel(middle));
    };
    EXPECT_EQ(shown(), kRed);
    EXPECT_EQ(blue.paints, 0);

    tab->userSelectTab(1);
    settle();
    EXPECT_EQ(w.selects, 1);
    EXPECT_EQ(tab->SELECTEDTABPAGE(), &blue);
    EXPECT_TRUE(blue.ISVISIBLE());
    EXPECT_FALSE(red.ISVISIBLE());
    EXPECT_EQ(blue.paints, 1);
    EXPECT_EQ(shown(), kBlue);

    // Back to the first page: shown from its refresh bitmap. A selection by
    // the program tells nobody.
    tab->userSelectTab(0);
    settle();
    EXPECT_EQ(shown(), kRed);
    EXPECT_EQ(red.paints, 1);
    EXPECT_TRUE(tab->SELECTTAB("BLUE"));
    EXPECT_FALSE(tab->SELECTTAB("GREEN"));
    EXPECT_EQ(w.selects, 2);

    // While the border is dragged an expose does nothing, not even repaint
    // the page; the drag's end aligns the tab control and repaints.
    settle();
    PaintCounter bluePaints(blue.canvas());
    platform::sendMessage(w.HANDLE(), platform::WM_SIZING, 8, 0);
    w.HANDLE()->resize(w.HANDLE()->size() + QSize(40, 30));
    settle();
    const int during = bluePaints.paints;
    w.EXPOSE(BOUNDINGBOX(0, 0, 50, 50));
    settle();
    EXPECT_EQ(bluePaints.paints, during);
    EXPECT_NE(tab->HANDLE()->size(), w.canvas()->size());
    platform::sendMessage(w.HANDLE(), platform::WM_EXITSIZEMOVE, 0, 0);
    EXPECT_FALSE(w.resizing());
    EXPECT_EQ(tab->HANDLE()->size(), w.canvas()->size());
    settle();
    EXPECT_GT(bluePaints.paints, during);
    const platform::RECT after = tab->displayArea();
    EXPECT_EQ(blue.canvas()->geometry(), QRect(after.left, after.top, after.right - after.left, after.bottom - after.top));
}

TEST_F(TabWindow, ADataWindowPageIsFittedIntoTheDisplayArea) {
    GTABWINDOW w;
    Plot plot(&w, COLOR(255, 0, 0));
    Form form(&w);
    TABCONTROL* tab = w.tabControl();
    tab->APPENDTAB("PLOT", "Plot", &plot);
    tab->APPENDTAB("FORM", "Form", &form);
    showAt(w, 300, 200);

    tab->userSelectTab(1);  // a library data window: fitted and told
    settle();
    const platform::RECT area = tab->displayArea();
    EXPECT_EQ(form.HANDLE()->geometry(),
              QRect(area.left - 1, area.top, area.right - area.left, area.bottom - area.top - 1));
    EXPECT_EQ(form.exitSizeMoves, 1);

    // A tab control too small for a display area gives the page no size,
    // never a negative one.
    tab->HANDLE()->resize(3, 3);
    w.GDATAWINTAB();
    EXPECT_EQ(form.SIZE(), (DIMENSION{0, 0}));

    struct Case {
        platform::RECT in;
        bool larger;
        platform::RECT out;
    } cases[] = {
        {{0, 0, 1, 1}, false, {2, 0, 2, 0}},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, true, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
    };
    const int barHeight = tab->tabBar()->sizeHint().height();
    for (Case c : cases) {
        if (!c.larger)
            c.out = platform::RECT{2, 2 + barHeight, 2, 2 + barHeight};
        platform::RECT r = c.in;
        EXPECT_EQ(TABCTRL_ADJUSTRECT(tab, c.larger, &r), 1);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
        EXPECT_LE(r.left, r.right);
        EXPECT_LE(r.top, r.bottom);
    }
    platform::RECT untouched{1, 2, 3, 4};
    EXPECT_EQ(TABCTRL_ADJUSTRECT(nullptr, false, &untouched), 0);
    EXPECT_EQ(untouched.right, 3);

    // Without a page GDATAWINTAB does nothing.
    GTABWINDOW empty;
    empty.GDATAWINTAB();
}
