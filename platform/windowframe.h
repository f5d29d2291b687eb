// The frame that the window manager puts around a top-level window.
//
// Qt learns a window's frame edges from the window system at its own
// moments and keeps them: a window that is asked before the window manager
// has framed it keeps edges of nothing until its next move, often for good.
// A place saved from such a frame is off by the title bar, and the next
// showing creeps by that much. On X11 the window manager publishes the
// edges as a property of the window (_NET_FRAME_EXTENTS), which is read
// afresh here every time; elsewhere Qt's own edges are used.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace platform {

// The frame edges of a top-level widget; none for a child, a pop-up, or a
// window not (yet) framed.
QMargins windowFrameMargins(const QWidget* window);
// The outer rectangle of a top-level widget in screen pixels, frame
// included; a child's geometry in its parent.
QRect windowFrameRect(const QWidget* window);

// True while a top-level window that will get a frame from the window
// manager has none yet (X11: nothing published), so that a place asked for
// now would be taken as the client's.
bool windowFrameAwaited(const QWidget* window);

// The frame edges a top-level widget has or will have: its own once the
// window manager framed it; before that those of a framed top-level window
// of the program, the best guess (none when no window is framed yet).
QMargins expectedWindowFrameMargins(const QWidget* window);

// Tells the window manager which of its actions a top-level window offers,
// after its caption's buttons changed: without a close box the window
// manager offers no close action either (X11: the Motif hints name the
// functions; left without any, a window manager offers all of them, close
// included). A window with a close box keeps what Qt told.
void publishWindowFunctions(QWidget* window);

// Moves a top-level window whose frame reaches past the free part of the
// screen back onto it: wholly where it fits, else with its top-left corner
// (title bar and menu) on the screen. A window not framed yet counts with
// the expected frame. Maximised and full-screen windows, and windows on a
// desktop of several monitors, stay where they are.
void keepWindowOnScreen(QWidget* window);

}  // namespace platform
