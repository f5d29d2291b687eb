// Operations on window handles for the layers above: what the window system
// answers about a window (its children, its own visibility and enabled
// state, the keyboard focus, its rectangle), updates, coordinate mapping,
// and hooks for the events that the graphics library and the viewers watch
// on child windows. A handle is the QWidget* that WINDOW::HANDLE() and
// CONTROL::HANDLE() hand out; a null handle answers "no" or does nothing.
#pragma once

// The application object answers for the focus and the pointer; code that
// includes the form windows' headers has long found it declared through them.
#include <QApplication>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/guitypes.h"
#include "platform/message.h"

class CONTROL;

namespace platform {

// The child windows of a window in Z order, bottom first; separate windows
// that the window owns are no children.
std::vector<QWidget*> childWindows(const QWidget* parent);
// The window that holds the child; null for a top-level window.
QWidget* parentWindow(const QWidget* window);
// The window was hidden itself (its parents are not asked).
bool isWindowHidden(const QWidget* window);
// The window and all its parents are shown.
bool isWindowVisible(const QWidget* window);
// The window was disabled itself (a disabled parent does not count).
bool isWindowDisabledItself(const QWidget* window);
// The window has the keyboard focus.
bool hasKeyboardFocus(const QWidget* window);
// The child's rectangle in its parent's canvas coordinates (origin at the
// parent's lower-left corner, y upward); false for a window without
// parent.
bool childBox(const QWidget* child, BOUNDINGBOX& box);
// The window's size in pixels.
DIMENSION windowSize(const QWidget* window);

// UpdateWindow: a shown window that is not inside its own paint is painted
// now.
void updateWindow(QWidget* window);
// The window paints every pixel of its area itself: nothing is erased
// before its paint.
void setOpaquePaint(QWidget* window);

// ClientToScreen and ScreenToClient of a point (pixels, y downward from the
// window's top-left corner and from the screen's).
POINT clientToScreen(const QWidget* window, POINT p);
POINT screenToClient(const QWidget* window, POINT p);

// The window under the mouse pointer, or null.
QWidget* windowUnderCursor();

// The room that a check box's square takes before its text: the square's
// width and the gap after it, as the style draws them.
int checkBoxIndicatorRoom();

// A handle that becomes null once its window is gone, for walks in which
// each step may close windows.
class GuardedHandle {
public:
    explicit GuardedHandle(QWidget* window);
    ~GuardedHandle();
    GuardedHandle(GuardedHandle&&) noexcept;
    GuardedHandle& operator=(GuardedHandle&&) noexcept;
    QWidget* get() const;

private:
    struct Guard;
    std::unique_ptr<Guard> guard_;
};

// Calls the handler each time the mouse pointer enters the window. The hook
// lives as long as the window.
void onMouseEnter(QWidget* window, std::function<void()> handler);
// Tracks the mouse over the window (also without a button pressed) and
// calls the handler with each position in the window's pixels, y upward
// from its bottom row. The hook lives as long as the window.
void onMouseMove(QWidget* window, std::function<void(POINT)> handler);

// The window procedure of a control host: every control on the host asks
// for its background brush just before it paints, and a brush that is not
// hollow fills the painted area first. Controls made on the host later are
// asked too. The hook ends with this object or with the host, whichever
// goes first.
class ControlBackgrounds {
public:
    ControlBackgrounds(QWidget* host, std::function<BRUSH(const CONTROL&)> brushFor);
    ~ControlBackgrounds();
    ControlBackgrounds(const ControlBackgrounds&) = delete;
    ControlBackgrounds& operator=(const ControlBackgrounds&) = delete;
    // No more questions; the controls keep their own backgrounds.
    void release();

private:
    class Filter;
    struct Guard;
    std::unique_ptr<Guard> filter_;
};

}  // namespace platform
