// A top window whose canvas holds a form laid out at a fixed size.
#pragma once

#include "platform/guitypes.h"

class WINDOW;

namespace platform {

// The canvas of a top window (a frame with a central canvas) keeps at least
// this size: a frame too small for it, as on a small or highly scaled
// screen, scrolls the canvas instead of cutting what lies on it. While the
// frame is large enough the canvas fills it as before. Other windows are
// left as they are.
void keepCanvasAtLeast(WINDOW& window, DIMENSION size);

}  // namespace platform
