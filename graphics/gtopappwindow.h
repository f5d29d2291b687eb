// GTOPAPPWINDOW: the base of the shell window. The application's top window
// of the platform (menu bar, tool bar and status bar around its canvas)
// with a drawing surface on its canvas and the repaint protocol of
// gwindowbase.h; otherwise as GCHILDAPPWINDOW.
#pragma once

#include "graphics/gwindowbase.h"

class GTOPAPPWINDOW : public GAppWindow<TOPAPPWINDOW> {
public:
    explicit GTOPAPPWINDOW(WINDOW* oOwner = nullptr);
};
