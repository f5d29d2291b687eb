// A data window with the style WS_CHILD inside an application top window's
// canvas: placement, sizing, showing, focus, and the windows that stay
// windows of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "platform/controls.h"
#include "platform/guitypes.h"
#include "platform/window.h"

namespace {

struct ChildWindow : ::testing::Test {
    void SetUp() override {
        platform::setScreenProvider([] {
            platform::ScreenInfo s;
            s.primaryWidth = s.virtualWidth = 1600;
            s.primaryHeight = s.virtualHeight = 1000;
            return s;
        });
        top.SIZE({600, 400});
        top.ORIGIN({40, 60});
    }
    void TearDown() override {
        platform::setScreenProvider(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TOPAPPWINDOW top;
};

}  // namespace

TEST_F(ChildWindow, LiesInTheTopWindowsCanvasPlacedFromItsBottom) {
    DATAWINDOW w(&top);
    w.CAPTION("Form");
    auto* edit = w.createControl<SINGLELINEEDIT>(1, POINT{5, 5}, DIMENSION{80, 20});
    w.SETSTYLE(platform::WS_CHILD);
    w.SIZE({300, 200});
    ASSERT_TRUE(w.isEmbedded());
    EXPECT_FALSE(w.HANDLE()->isWindow());
    EXPECT_EQ(w.HANDLE()->windowHandle(), nullptr);  // no platform window of its own
    EXPECT_EQ(w.HANDLE()->parentWidget(), top.canvas());
    EXPECT_EQ(edit->HANDLE()->parentWidget(), w.canvas());
    EXPECT_TRUE(w.GETSTYLE() & platform::WS_CHILD);
    // No frame: outer size, canvas and widget are one.
    EXPECT_EQ(w.SIZE(), (DIMENSION{300, 200}));
    EXPECT_EQ(w.CANVASAREA(), BOUNDINGBOX(0, 0, 300, 200));

    const int canvasHeight = top.CANVASAREA().HEIGHT;
    w.ORIGIN({10, 20});
    EXPECT_EQ(w.ORIGIN(), (POINT{10, 20}));
    EXPECT_EQ(w.HANDLE()->geometry(), QRect(10, canvasHeight - 20 - 200, 300, 200));
    EXPECT_EQ(w.WINDOWAREA(), BOUNDINGBOX(10, 20, 300, 200));
    const QPoint canvasTop = top.canvas()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(w.screenPosition(), (POINT{canvasTop.x() + 10, canvasTop.y() + canvasHeight - 20 - 200}));

    // A new size keeps the lower-left corner, so ORIGIN then SIZE fills.
    w.ORIGIN({0, 0});
    w.SIZE({top.CANVASAREA().WIDTH, canvasHeight});
    EXPECT_EQ(w.ORIGIN(), (POINT{0, 0}));
    EXPECT_EQ(w.HANDLE()->geometry(), top.canvas()->rect());
    w.SIZE({100, 50});
    EXPECT_EQ(w.HANDLE()->geometry(), QRect(0, canvasHeight - 50, 100, 50));

    // Screen positions (SETWINDOWPOS) are turned into canvas places.
    w.SETWINDOWPOS(canvasTop.x() + 30, canvasTop.y() + 40, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    EXPECT_EQ(w.HANDLE()->pos(), QPoint(30, 40));
    EXPECT_EQ(w.screenPosition(), (POINT{canvasTop.x() + 30, canvasTop.y() + 40}));

    // Style changes of the frame no longer take the window out.
    w.SETSTYLE(platform::WS_SYSMENU | platform::WS_THICKFRAME, false);
    EXPECT_TRUE(w.isEmbedded());
    EXPECT_EQ(w.HANDLE()->parentWidget(), top.canvas());

    // Shown and hidden with the top window.
    w.SHOW();
    EXPECT_FALSE(w.ISVISIBLE());
    top.SHOW();
    EXPECT_TRUE(w.ISVISIBLE());
    top.HIDE();
    EXPECT_FALSE(w.ISVISIBLE());

    // Without WS_CHILD it is a window of its own again.
    w.SETSTYLE(platform::WS_CHILD, false);
    EXPECT_FALSE(w.isEmbedded());
    EXPECT_TRUE(w.HANDLE()->isWindow());
    w.ORIGIN({10, 20});
    EXPECT_EQ(w.ORIGIN(), (POINT{10, 20}));
}

TEST_F(ChildWindow, OtherWindowsKeepWsChildAsAStyleBitOnly) {
    DATAWINDOW noOwner;
    DATAWINDOW ownedByData(&noOwner);
    CHILDAPPWINDOW tool(&top);
    DIALOGWINDOW dialog(&top, false);
    for (WINDOW* w : std::initializer_list<WINDOW*>{&noOwner, &ownedByData, &tool, &dialog}) {
        w->SETSTYLE(platform::WS_CHILD);
        EXPECT_FALSE(w->isEmbedded()) << w->CLASSNAME();
        EXPECT_TRUE(w->HANDLE()->isWindow()) << w->CLASSNAME();
        EXPECT_TRUE(w->GETSTYLE() & platform::WS_CHILD);
    }
    // A data window of the top window without the style stays one too.
    DATAWINDOW plain(&top);
    EXPECT_TRUE(plain.HANDLE()->isWindow());
    plain.SIZE({120, 80});
    plain.ORIGIN({5, 7});
    EXPECT_EQ(plain.ORIGIN(), (POINT{5, 7}));
}

TEST_F(ChildWindow, FocusGoesToTheControlThatHadItLast) {
    DATAWINDOW w(&top);
    auto* first = w.createControl<SINGLELINEEDIT>(1, POINT{5, 40}, DIMENSION{80, 20});
    auto* second = w.createControl<SINGLELINEEDIT>(2, POINT{5, 10}, DIMENSION{80, 20});
    second->SETFOCUS();  // before the window goes in: remembered through it
    w.SETSTYLE(platform::WS_CHILD);
    w.SIZE({200, 100});
    top.SHOW();
    top.HANDLE()->activateWindow();
    QApplication::setActiveWindow(top.HANDLE());
    QCoreApplication::processEvents();
    w.SETFOCUS();
    EXPECT_EQ(w.HANDLE()->focusWidget(), second->HANDLE());
    if (top.HANDLE()->isActiveWindow()) {
        EXPECT_EQ(QApplication::focusWidget(), second->HANDLE());
    }

    // A window that never had a focused control hands it to its first one.
    DATAWINDOW other(&top);
    auto* only = other.createControl<SINGLELINEEDIT>(1, POINT{5, 5}, DIMENSION{80, 20});
    other.SETSTYLE(platform::WS_CHILD);
    other.SHOW();
    other.SETFOCUS();
    EXPECT_EQ(other.HANDLE()->focusWidget(), only->HANDLE());
    (void)first;
}

// A dialog or tool window owned by the embedded form, made and shown, and a
// caption button switched off and on at the top window, leave every control
// of the form and the form itself without a platform window: native
// controls and frames would be stacked in creation order, and a frame made
// native lies over the controls inside it and takes their clicks.
TEST_F(ChildWindow, WindowsOwnedByTheFormLeaveItsControlsAlien) {
    DATAWINDOW form(&top);
    auto* frame = form.createControl<GROUPBOX>(1, POINT{0, 0}, DIMENSION{200, 100});
    auto* edit = form.createControl<SINGLELINEEDIT>(2, POINT{5, 5}, DIMENSION{80, 20});
    form.SETSTYLE(platform::WS_CHILD);
    top.SHOW();
    form.SHOW();
    ASSERT_TRUE(form.isEmbedded());
    {
        DIALOGWINDOW dialog(&form, false);
        dialog.SHOW();
        CHILDAPPWINDOW tool(&form);
        tool.SHOW();
        QCoreApplication::processEvents();
        top.SETSTYLE(platform::WS_SYSMENU, false);
        top.SETSTYLE(platform::WS_SYSMENU, true);
    }
    for (QWidget* w : {form.HANDLE(), frame->HANDLE(), edit->HANDLE()}) {
        EXPECT_FALSE(w->testAttribute(Qt::WA_NativeWindow)) << w->metaObject()->className();
        EXPECT_EQ(w->windowHandle(), nullptr) << w->metaObject()->className();
    }
}

// Switching the close box off and on keeps the top window's platform window
// (no unmapping, no new place from the window manager) and its flags.
TEST_F(ChildWindow, TheCloseBoxChangesInPlace) {
    top.SHOW();
    QWindow* before = top.HANDLE()->windowHandle();
    ASSERT_NE(before, nullptr);
    top.SETSTYLE(platform::WS_SYSMENU, false);
    EXPECT_EQ(top.HANDLE()->windowHandle(), before);
    EXPECT_FALSE(top.HANDLE()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(before->flags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(top.ISVISIBLE());
    top.SETSTYLE(platform::WS_SYSMENU, true);
    EXPECT_EQ(top.HANDLE()->windowHandle(), before);
    EXPECT_TRUE(before->flags() & Qt::WindowCloseButtonHint);
}
