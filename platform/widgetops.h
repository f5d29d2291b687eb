// Small operations on the widgets behind windows and controls, for the code
// above this layer that needs more than the control classes offer: tab
// order, mouse transparency, a control's natural height, colours, painting a
// plain area inside EXPOSE, raising a window, watching the mouse enter
// controls, and the UTF-16 text of a multi-line edit.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/guitypes.h"

class CONTROL;
class MULTILINEEDIT;
class WINDOW;

namespace platform {

// Tab moves from the first control to the second.
void setTabOrder(CONTROL& first, CONTROL& second);

// Mouse events pass through the control to what lies under it.
void letMouseThrough(CONTROL& control);

// The height the control's widget wants (one row for a closed combo box);
// 0 without a widget.
int naturalHeight(const CONTROL& control);

// The colour behind the text of an edit (or any control with a text field).
void setTextBackground(CONTROL& control, const COLOR& colour);

// Fills a rectangle of the window's canvas (x, y from the top-left corner)
// with a colour. Only inside EXPOSE, which runs in the canvas's paint.
void fillCanvasRect(WINDOW& window, const BOUNDINGBOX& fromTop, const COLOR& colour);

// Makes the window's own widget exactly width x height pixels when it is
// not already.
void resizeWindowWidget(WINDOW& window, int width, int height);
// The same, and the size stays: the user cannot drag the frame, and the
// window manager offers no maximise for the window. For windows that size
// themselves to what they show.
void fixWindowWidgetSize(WINDOW& window, int width, int height);

// Raises the window above its siblings and makes it the active one.
void raiseAndActivate(WINDOW& window);

// Something that watches a window until it is dropped.
class Watch {
public:
    virtual ~Watch() = default;
};

// Calls changed() after every change of the window's state (minimised,
// maximised, restored) while the watch lives.
std::unique_ptr<Watch> watchWindowState(WINDOW& window, std::function<void()> changed);

// Calls entered(control) whenever the mouse enters one of the window's
// controls that exist now. The watch lives as long as the window's canvas.
void watchControlHover(WINDOW& window, std::function<void(CONTROL&)> entered);

// The text of a multi-line edit as UTF-16 code units (line ends LF), and
// setting it so; no code page stands between.
std::u16string plainTextUtf16(const MULTILINEEDIT& edit);
void setPlainTextUtf16(MULTILINEEDIT& edit, const std::u16string& text);

// Switches a multi-line edit's vertical or horizontal scroll bar on or off;
// with the horizontal bar, lines are no longer wrapped at the edge.
void setEditScrollBar(MULTILINEEDIT& edit, bool horizontal, bool on);

}  // namespace platform
