/*
 * Builds the top window and its surface; the -1 sizes make the first expose repaint fully.
 */
#include "graphics/gtopappwindow.h"

GTOPAPPWINDOW::GTOPAPPWINDOW(WINDOW* oOwner) : GAppWindow<TOPAPPWINDOW>(oOwner) {
    createSurface();
    _NLASTWIDTH = -1;
    _NLASTHEIGHT = -1;
    _LRESIZEAKTIV = false;
}
