// Window messages of the GUI layer. A window or control receives messages in
// its DISPATCH operation (window.h, controls.h): those sent or posted to it
// by the program, and those the layer makes of the window system's events
// (see WINDOW::DISPATCH). A message is a number and two parameters; a
// parameter may carry the handle of a window or control (handleValue).
//
// Sending runs the receiver's DISPATCH at once and returns its result;
// posting queues the message behind the events already waiting.
#pragma once

#include <cstdint>

class QWidget;

namespace platform {

// Message numbers, as Windows numbers them.
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SETFONT = 0x0030;
constexpr uint32_t WM_NCACTIVATE = 0x0086;
constexpr uint32_t BM_SETCHECK = 0x00F1;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_SIZING = 0x0214;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_USER = 0x0400;

// WM_SYSCOMMAND commands.
constexpr uintptr_t SC_MAXIMIZE = 0xF030;
constexpr uintptr_t SC_RESTORE = 0xF120;

// Check states of BM_SETCHECK.
constexpr uintptr_t BST_UNCHECKED = 0;
constexpr uintptr_t BST_CHECKED = 1;

// RedrawWindow flags.
constexpr uint32_t RDW_INVALIDATE = 0x0001;
constexpr uint32_t RDW_ERASE = 0x0004;
constexpr uint32_t RDW_FRAME = 0x0400;

// A rectangle as Windows keeps it (the one WM_SIZING points to, window
// rectangles): left, top, right and bottom, y downward, right and bottom
// outside.
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// One message: its number and parameters.
struct EVENT {
    uint32_t MESSAGE = 0;
    uintptr_t WPARAM = 0;
    intptr_t LPARAM = 0;
};

// The handle of a window or control as a message parameter, and back. A
// number that names no live widget gives null.
intptr_t handleValue(const QWidget* widget);
QWidget* widgetOfHandle(intptr_t value);

// Runs the DISPATCH of the window or control whose handle target is, and
// returns its result; 0 when target has no window or control object.
intptr_t sendMessage(QWidget* target, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
// Queues the message; the event loop dispatches it after the events that
// were waiting before it. Dropped when the target is gone by then.
void postMessage(QWidget* target, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

// RedrawWindow: asks for the widget to be painted again (the flags are
// accepted as Windows takes them; every request repaints the whole widget).
// While the widget's parent is inside its own paint, nothing is asked: the
// parent's paint is followed by the paint of its children in that area.
void redrawWindow(QWidget* widget, uint32_t flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);

// Marks a widget as painting for the scope's lifetime (paint events of the
// windows and window devices), see redrawWindow.
class PaintScope {
public:
    explicit PaintScope(const QWidget* widget);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    static bool isPainting(const QWidget* widget);
    // Some widget's paint runs: drawing outside it and handling further
    // events (which may paint again) must wait until it has ended.
    static bool anyPainting();

private:
    const QWidget* widget_;
};

}  // namespace platform
