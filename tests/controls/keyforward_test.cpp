/*
 * Tests the key and mouse forwarding set up by installKeyForwarding, which passes control events
 * to the window that owns the control. It calls only the owner interfaces that window implements:
 * TASTEKEYBOARD for keys, STATUSDESC for Tab releases and TASTEGEDRMOUSE for left-button releases.
 * Key forwarding also tracks the Ctrl key in the shared global glCtrlDown. The fixture installs
 * forwarding and clears that flag before each test, and it removes both afterwards. The helpers
 * send events straight to a control's widget, so every call is recorded before they return.
 */
#include "controls/keyforward.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/controls.h"
#include "platform/window.h"

namespace {

// Records every forwarded call as a line of text, so a test can compare the whole sequence at
// once.
class Recorder : public DATAWINDOW, public KeyboardOwner, public MouseClickOwner, public StatusDescOwner {
public:
    std::vector<std::string> calls;
    void TASTEKEYBOARD(const std::string& sym, bool ctrl, int key, int ch) override {
        calls.push_back("key " + sym + " " + (ctrl ? "T" : "F") + " " + std::to_string(key) + " " +
                        std::to_string(ch));
    }
    void TASTEGEDRMOUSE(CONTROL* c) override { calls.push_back("mouse " + c->NAME()); }
    void STATUSDESC(CONTROL* c) override { calls.push_back("desc " + c->NAME()); }
};

// A window that takes part in nothing.
class Plain : public DATAWINDOW {};

struct Forwarding : ::testing::Test {
    void SetUp() override {
        installKeyForwarding();
        // glCtrlDown is global, so it is reset to keep one test's Ctrl state from leaking into the
        // next.
        glCtrlDown = false;
    }
    void TearDown() override {
        removeKeyForwarding();
        glCtrlDown = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void key(CONTROL* c, QEvent::Type type, int qtKey, Qt::KeyboardModifiers mods,
                    const QString& text) {
        QKeyEvent e(type, qtKey, mods, text);
        QCoreApplication::sendEvent(c->HANDLE(), &e);
    }
    // Sends a release to target at the screen point at the centre of over. This copies a press in
    // one control followed by a release over another, while the pressed control still receives the
    // event.
    static void release(CONTROL* target, CONTROL* over, Qt::MouseButton button) {
        const QPoint local = over->HANDLE()->rect().center();
        const QPoint global = over->HANDLE()->mapToGlobal(local);
        const QPoint targetLocal = target->HANDLE()->mapFromGlobal(global);
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(targetLocal), QPointF(global), button, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(target->HANDLE(), &e);
    }
};

SINGLELINEEDIT* namedEdit(WINDOW& w, int id, const std::string& name, int y) {
    auto* e = w.createControl<SINGLELINEEDIT>(id, POINT{10, y}, DIMENSION{120, 24});
    // The hyperlabel name becomes the control's NAME, which the forwarding reports.
    e->SETHYPERLABEL({name, "", name + " description", ""});
    return e;
}

}  // namespace

TEST_F(Forwarding, CtrlStateAndEnterReachTastekeyboard) {
    Recorder w;
    SINGLELINEEDIT* field = namedEdit(w, 1, "KoordQX", 100);

    // The Ctrl press sets the shared flag, but it is not forwarded itself.
    key(field, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, "");
    EXPECT_TRUE(glCtrlDown);
    // Character 3 is what Ctrl+C produces. It arrives as key 67 with ch 3, and the T shows that
    // the Ctrl flag was set.
    key(field, QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    key(field, QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    key(field, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, "");
    EXPECT_FALSE(glCtrlDown);
    key(field, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
    key(field, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    key(field, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");

    const std::vector<std::string> expected = {
        "key KOORDQX T 67 3",   // Ctrl+C; Ctrl itself is not forwarded, nor the C release
        "key KOORDQX F 67 99",  // C after the Ctrl release
        "key KOORDQX F 13 13",  // Enter once, on its release, always without Ctrl
    };
    EXPECT_EQ(w.calls, expected);
    // The edit handled the keys itself before they were forwarded.
    EXPECT_EQ(field->TEXTVALUE(), "c");
}

TEST_F(Forwarding, CtrlStateIsSharedAndEnterCountsOnceOnItsRelease) {
    // On Windows the dialog manager takes the Enter key-down, so the owner
    // hears of Enter once; forwarding the press too would act twice (move on,
    // then act again in the field reached).
    Recorder w;
    // The two edits share one Ctrl state: Ctrl is pressed in A and used in B.
    SINGLELINEEDIT* a = namedEdit(w, 1, "A", 100);
    SINGLELINEEDIT* b = namedEdit(w, 2, "B", 60);
    key(a, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, "");
    key(b, QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    // This Enter press is not forwarded even with Ctrl held. Only the later release counts, and by
    // then Ctrl is up.
    key(b, QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, "\r");
    // A Ctrl release in any control clears the flag, whichever control saw the press.
    key(b, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, "");  // released in the other edit
    EXPECT_FALSE(glCtrlDown);
    key(a, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    const std::vector<std::string> expected = {"key B T 86 22", "key A F 13 13"};
    EXPECT_EQ(w.calls, expected);
}

TEST_F(Forwarding, WindowsWithoutTheOperationsAreLeftAlone) {
    Plain w;
    SINGLELINEEDIT* e = namedEdit(w, 1, "E", 100);
    key(e, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, "");
    // A window without KeyboardOwner does not get its Ctrl state tracked.
    EXPECT_FALSE(glCtrlDown);  // not set by an edit of a window without TASTEKEYBOARD
    glCtrlDown = true;
    key(e, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, "");
    EXPECT_TRUE(glCtrlDown);                                        // nor cleared
    key(e, QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, "\t");  // no STATUSDESC: ignored
    key(e, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    // The edit still takes its own keys when nothing is forwarded.
    EXPECT_EQ(e->TEXTVALUE(), "x");
}

TEST_F(Forwarding, TabReleaseDescribesTheControlReached) {
    Recorder w;
    SINGLELINEEDIT* edit = namedEdit(w, 1, "Edit", 100);
    auto* list = w.createControl<LISTBOX>(2, POINT{10, 10}, DIMENSION{120, 40});
    list->SETHYPERLABEL({"Liste", "", "", ""});
    auto* button = w.createControl<PUSHBUTTON>(3, POINT{140, 10}, DIMENSION{60, 24}, "OK");
    button->SETHYPERLABEL({"OK", "OK", "", ""});

    // Each Tab release calls STATUSDESC for the control that received it, whatever its kind.
    key(list, QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, "\t");
    key(button, QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, "\t");
    key(edit, QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, "\t");
    key(list, QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, "");  // other keys: nothing
    const std::vector<std::string> expected = {"desc Liste", "desc OK", "desc Edit"};
    EXPECT_EQ(w.calls, expected);
}

TEST_F(Forwarding, LeftReleaseNamesTheControlUnderThePointer) {
    Recorder w;
    // The window must be shown and its events processed before controls can be found by screen
    // point, which the assertion checks.
    w.SIZE({300, 200});
    w.SHOW();
    SINGLELINEEDIT* a = namedEdit(w, 1, "A", 120);
    SINGLELINEEDIT* b = namedEdit(w, 2, "B", 40);
    QCoreApplication::processEvents();
    ASSERT_EQ(platform::controlAtScreenPoint(
                  {a->HANDLE()->mapToGlobal(QPoint(5, 5)).x(), a->HANDLE()->mapToGlobal(QPoint(5, 5)).y()}),
              a);

    release(a, a, Qt::LeftButton);
    // The name sent is that of the control under the pointer at release (B), not that of the
    // control that received the release (A).
    release(a, b, Qt::LeftButton);   // pressed in A, released over B
    release(a, a, Qt::RightButton);  // a right click calls nothing
    const std::vector<std::string> expected = {"mouse A", "mouse B"};
    EXPECT_EQ(w.calls, expected);
}
