// The button row along the lower edge of the resizable parameter windows
// that show results: the refresh button at the left, print, help and close
// at the right, 3 pixels from the edges and from each other.
#pragma once

#include "shell/tooldialog.h"

struct RESULTBUTTONS {
    CONTROL* refresh;  // BUTAKTUAL
    CONTROL* print;    // BUTDRUCKEN
    CONTROL* help;     // BUTHILFE
    CONTROL* close;    // BUTBEENDEN
};

// The window's buttons by their names; FALSE when one is missing.
bool findResultButtons(const TOOLDIALOG& w, RESULTBUTTONS& buttons);

// The least outer width of a window whose row shows the four buttons side
// by side.
int resultButtonsMinWidth(const TOOLDIALOG& w, const RESULTBUTTONS& buttons);

// Places the row in a canvas of the given size and returns its height with
// the gap above and below it: the room the row takes from the canvas bottom.
int placeResultButtons(DIMENSION canvasSize, const RESULTBUTTONS& buttons);

// Places a control by its lower edge, nBottom pixels above the canvas bottom.
void placeFromBottom(DIMENSION canvasSize, CONTROL* c, int x, int nBottom, int w, int h);
