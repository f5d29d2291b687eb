// Window placement and control helpers: centring a dialog over its owner or
// on the screen, placing a window at a stored position inside the available
// area, the monitor sizes, the caption's close box, switching all operable
// controls of a window, and measuring a text in a control's font.
//
// Origins are those of the GUI layer (window.h): lower-left corner, y up,
// from the owner's canvas or, without owner, from the screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/guitypes.h"
#include "platform/window.h"

// Centres the window over its owner (or over the primary monitor less a
// caption's height when it has none). Halves are cut.
void FENAUFFENZENTRIEREN(WINDOW& oWindow);
// Centres the window on the primary monitor, in screen coordinates.
void FENZENTRIEREN(WINDOW& oWindow);
// Places the window at (nX, nY) with the given size (left out: the current
// one) inside the available area: the owner's canvas, or the whole desktop
// from (0, 0). With lFromTop nY counts from the top edge. Width and height
// are at least 100 and at most the area; the origin keeps the window inside.
void FENAUFFENPOSITIONIEREN(WINDOW& oWindow, int nX, int nY, std::optional<int> nWidth = std::nullopt,
                            std::optional<int> nHeight = std::nullopt, std::optional<bool> lFromTop = std::nullopt);

// The primary monitor's size.
int GETFIRSTMONITORWIDTH();
int GETFIRSTMONITORHEIGHT();

namespace foundation {
// The desktop's size: the virtual screen with more than one monitor, else
// the primary monitor. (The graphics library keeps its own pair of the same
// name and result.)
int GETMONITORWIDTH();
int GETMONITORHEIGHT();
}  // namespace foundation

// Shows or hides the caption's system menu and close box.
void ENABLECAPTIONEXIT(WINDOW& oWindow);
void DISABLECAPTIONEXIT(WINDOW& oWindow);

// Enables or disables every control of the window except fixed texts, group
// boxes and the controls listed in aExcept.
void ENABLEALLACTIVCONTROLS(WINDOW& oWindow, const std::vector<CONTROL*>& aExcept = {});
void DISABLEALLACTIVCONTROLS(WINDOW& oWindow, const std::vector<CONTROL*>& aExcept = {});

// Width and height of the whole text (one line; line breaks count as
// characters) in the control's font, or in the system font when the
// control has none.
DIMENSION GETTEXTSIZE(const CONTROL& oControl, const std::string& cText);

// The width a push button needs for its caption: the design's width, or
// more where the caption (a longer language's) needs it with the room the
// face keeps around it (frame, shadow and a little air).
int buttonWidthForCaption(const CONTROL& oButton, int nDesignWidth);
