/*
 * Tests the platform message layer through a Recorder window that logs every message it dispatches
 * as a string, and compares that log with strings built by msg. They check that sendMessage runs
 * at once and returns the handler's value, that postMessage waits for the event loop and that a
 * destroyed window receives nothing. They also check timers arriving as WM_TIMER, user resizing
 * ending in a single WM_EXITSIZEMOVE, check states routed through BM_SETCHECK, and redraws dropped
 * during a parent's PaintScope. ManualTimers lets each test advance time by exact milliseconds
 * instead of waiting.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/guitimer.h"
#include "platform/message.h"
#include "platform/window.h"

namespace {

// Several passes, so events queued while earlier ones are handled are also delivered before a test
// reads the log.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Records the messages and events that reach it.
class Recorder : public CHILDAPPWINDOW {
public:
    std::vector<std::string> log;
    // Logs, then forwards to the base so its own handling still runs. The result MESSAGE + 1 shows
    // that sendMessage returns the handler's value: WM_USER comes back as WM_USER + 1.
    intptr_t DISPATCH(platform::EVENT& e) override {
        log.push_back("msg " + std::to_string(e.MESSAGE) + " " + std::to_string(e.WPARAM) + " " +
                      std::to_string(e.LPARAM));
        CHILDAPPWINDOW::DISPATCH(e);
        return static_cast<intptr_t>(e.MESSAGE) + 1;
    }
    // Logged apart from the WM_TIMER message, so a test can check both the message and the
    // callback it leads to.
    void TIMERTICK(int id) override { log.push_back("tick " + std::to_string(id)); }
    void POSTINIT() override { log.push_back("postinit"); }
    size_t count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
};

// Builds the same text as Recorder's log entries. The zero defaults match messages sent without
// parameters, e.g. msg(WM_TIMER, 3) gives "msg <WM_TIMER> 3 0".
std::string msg(uint32_t m, uintptr_t w = 0, intptr_t l = 0) {
    return "msg " + std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l);
}

struct MessageFixture : ::testing::Test {
    // Deletes objects scheduled with deferred deletion, so none outlives its test into the next
    // one.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

}  // namespace

using Messages = MessageFixture;

TEST_F(Messages, SentAtOncePostedLaterAndOnlyToLiveObjects) {
    Recorder w;
    EXPECT_EQ(platform::sendMessage(w.HANDLE(), platform::WM_USER, 7, 8), platform::WM_USER + 1);
    EXPECT_EQ(w.log, (std::vector<std::string>{msg(platform::WM_USER, 7, 8)}));

    // Both posts are queued: the log keeps its one sent entry until settle runs the loop, and then
    // they arrive in posting order.
    platform::postMessage(w.HANDLE(), platform::WM_USER, 1);
    platform::postMessage(w.HANDLE(), platform::WM_USER, 2);
    EXPECT_EQ(w.log.size(), 1u);
    settle();
    EXPECT_EQ(w.log, (std::vector<std::string>{msg(platform::WM_USER, 7, 8), msg(platform::WM_USER, 1),
                                               msg(platform::WM_USER, 2)}));

    // A widget without object answers 0; so does a destroyed window.
    QWidget plain;
    EXPECT_EQ(platform::sendMessage(&plain, platform::WM_USER), 0);
    EXPECT_EQ(platform::sendMessage(nullptr, platform::WM_USER), 0);
    // Posted before DESTROY: after settling the log still holds 3 entries, so a message still
    // queued for a destroyed window is dropped.
    platform::postMessage(w.HANDLE(), platform::WM_USER, 3);
    w.DESTROY();
    settle();
    EXPECT_EQ(w.log.size(), 3u);

    // Handles as numbers: only live widgets come back.
    EXPECT_EQ(platform::widgetOfHandle(platform::handleValue(&plain)), &plain);
    // Zero and a number that no live widget has both map to no widget.
    EXPECT_EQ(platform::widgetOfHandle(0), nullptr);
    EXPECT_EQ(platform::widgetOfHandle(12345), nullptr);
}

TEST_F(Messages, TimersArriveAsTimerMessages) {
    platform::ManualTimers clock;
    Recorder w;
    // Timer 3 with a 100 ms interval: advancing 250 ms fires it at 100 and 200, so 2 messages and
    // 2 ticks.
    w.SETTIMERID(3, 100);
    clock.advance(250);
    EXPECT_EQ(w.count(msg(platform::WM_TIMER, 3)), 2u);
    EXPECT_EQ(w.count("tick 3"), 2u);
}

TEST_F(Messages, BorderDragEndsOnceTheSizeRests) {
    platform::ManualTimers clock;
    Recorder w;
    w.SIZE({200, 150});
    w.SHOW();
    settle();
    EXPECT_EQ(w.count("postinit"), 1u);
    w.log.clear();
    w.sizeByUser({220, 160});
    // The second resize at half the settle time starts the wait again. Settle − 1 ms later still
    // no WM_EXITSIZEMOVE; one more ms sends it, timed from the last resize rather than the first.
    clock.advance(platform::kSizingSettleMs / 2);
    w.sizeByUser({240, 170});
    clock.advance(platform::kSizingSettleMs - 1);
    EXPECT_EQ(w.count(msg(platform::WM_SIZING)), 2u);
    EXPECT_EQ(w.count(msg(platform::WM_EXITSIZEMOVE)), 0u);
    clock.advance(1);
    EXPECT_EQ(w.count(msg(platform::WM_EXITSIZEMOVE)), 1u);
    EXPECT_EQ(w.SIZE(), (DIMENSION{240, 170}));
    // Long after the drag no second WM_EXITSIZEMOVE comes: one per drag.
    clock.advance(1000);
    EXPECT_EQ(w.count(msg(platform::WM_EXITSIZEMOVE)), 1u);

    // Programmatic sizes and a maximise are no drags.
    w.log.clear();
    w.SIZE({300, 200});
    w.SHOW(platform::SW_SHOWMAXIMIZED);
    settle();
    w.SHOW(platform::SW_SHOWNORMAL);
    settle();
    EXPECT_EQ(w.count(msg(platform::WM_SIZING)), 0u);
    // Maximise and restore reach the window as WM_SYSCOMMAND with SC_MAXIMIZE and SC_RESTORE in
    // wParam.
    EXPECT_EQ(w.count(msg(platform::WM_SYSCOMMAND, platform::SC_MAXIMIZE)), 1u);
    EXPECT_EQ(w.count(msg(platform::WM_SYSCOMMAND, platform::SC_RESTORE)), 1u);

    // Showing again runs no second POSTINIT.
    w.HIDE();
    w.SHOW();
    settle();
    EXPECT_EQ(w.count("postinit"), 0u);
}

TEST_F(Messages, CheckStatesGoThroughSetCheck) {
    struct Box : CHECKBOX {
        using CHECKBOX::CHECKBOX;
        // Records each BM_SETCHECK before the base handles it, so the state shown is the one the
        // message changes.
        std::vector<std::pair<uintptr_t, bool>> seen;  // wParam, state before
        intptr_t DISPATCH(platform::EVENT& e) override {
            if (e.MESSAGE == platform::BM_SETCHECK)
                seen.emplace_back(e.WPARAM, CHECKED());
            return CHECKBOX::DISPATCH(e);
        }
    };
    Recorder w;
    auto* box = w.createControl<Box>(1, POINT{}, DIMENSION{}, "x");
    box->CHECKED(true);
    EXPECT_TRUE(box->CHECKED());
    box->click();
    EXPECT_FALSE(box->CHECKED());
    platform::sendMessage(box->HANDLE(), platform::BM_SETCHECK, platform::BST_CHECKED);
    EXPECT_TRUE(box->CHECKED());
    // CHECKED(true) sends 1 while unchecked, click sends 0 while checked, and the explicit send
    // gives 1 while unchecked again.
    EXPECT_EQ(box->seen, (std::vector<std::pair<uintptr_t, bool>>{{1, false}, {0, true}, {1, false}}));

    // WS_GROUP starts a group; b, created next without it, joins a's group, so clicking b clears
    // a.
    auto* a = w.createControl<RADIOBUTTON>(2, POINT{}, DIMENSION{}, "a", platform::BS_AUTORADIOBUTTON |
                                                                              platform::WS_GROUP |
                                                                              platform::WS_VISIBLE);
    auto* b = w.createControl<RADIOBUTTON>(3, POINT{}, DIMENSION{}, "b");
    a->PRESSED(true);
    b->click();
    EXPECT_FALSE(a->PRESSED());
    EXPECT_TRUE(b->PRESSED());
    b->PRESSED(false);  // the group lets its only checked button go
    EXPECT_FALSE(b->PRESSED());
}

TEST_F(Messages, RedrawRequestsInsideTheParentsPaintAreDropped) {
    QWidget parent;
    parent.resize(100, 100);
    QWidget child(&parent);
    child.setGeometry(10, 10, 20, 20);
    parent.show();
    settle();
    // Counts paint events without consuming them (returns false), so the child still paints
    // normally.
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    child.installEventFilter(&counter);
    {
        // While the parent's PaintScope lives, redrawWindow on the child is dropped: no paint
        // follows even after settling. Outside it the same call gives exactly one.
        platform::PaintScope painting(&parent);
        EXPECT_TRUE(platform::PaintScope::isPainting(&parent));
        platform::redrawWindow(&child);
    }
    EXPECT_FALSE(platform::PaintScope::isPainting(&parent));
    settle();
    EXPECT_EQ(counter.paints, 0);
    platform::redrawWindow(&child);
    settle();
    EXPECT_EQ(counter.paints, 1);
}
