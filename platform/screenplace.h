// Where a window lies on the screen, for pop-ups that place themselves
// relative to another window rather than to a fixed screen corner.
#pragma once

#include "platform/guitypes.h"

class WINDOW;

namespace platform {

// The top-left corner of a window's canvas (its client area) in screen
// coordinates, y downward.
POINT canvasScreenOrigin(const WINDOW& window);

// The window with its frame in screen coordinates, y downward (for a
// child window: in its parent's); empty without a widget.
BOUNDINGBOX frameScreenArea(const WINDOW& window);

// The menu bar of a window (or of the frame it lies in) in screen
// coordinates, y downward; empty when it shows none, or is hidden or
// minimised.
BOUNDINGBOX menuBarScreenArea(const WINDOW& window);

// The part of the screen that windows may cover (without panels and task
// bars), in screen coordinates: of the screen that shows the window, or of
// the primary screen when the window is null or not placed on a screen.
BOUNDINGBOX availableScreenArea(const WINDOW* window = nullptr);

}  // namespace platform
