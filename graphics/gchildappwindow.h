// GCHILDAPPWINDOW: the base of the program's drawing windows (the GPS
// position plot and monitor, the fractal window, the viewers, the colour
// window). A child window of the platform with its own drawing surface
// _OGRAPHICS and the repaint protocol of gwindowbase.h.
//
// A window derived from it draws its whole content in PAINT, through
// _OGRAPHICS (or through the surface handed to PAINT, when a print job
// prints it), and calls PAINTNEW after it changed what it shows.
#pragma once

#include "graphics/gwindowbase.h"

class GCHILDAPPWINDOW : public GAppWindow<CHILDAPPWINDOW> {
public:
    explicit GCHILDAPPWINDOW(WINDOW* oOwner = nullptr);
};
