#include "graphics/gchildappwindow.h"

GCHILDAPPWINDOW::GCHILDAPPWINDOW(WINDOW* oOwner) : GAppWindow<CHILDAPPWINDOW>(oOwner, true) {
    createSurface();
    _NLASTWIDTH = -1;
    _NLASTHEIGHT = -1;
    _LRESIZEAKTIV = false;
}
