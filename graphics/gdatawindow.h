// GDATAWINDOW: the base of the main window's layout. A form window of the
// platform whose PAINT draws the background of the whole form, with its
// controls transparent on it (gformwindow.h). Its surface's background
// colour is colour 7 (light grey). The form's controls lie on the window's
// canvas itself: there is no inner form surface to move back after a drag.
#pragma once

#include "graphics/gformwindow.h"

class GDATAWINDOW : public GFormWindow<DATAWINDOW> {
public:
    // xResource: the form's template; its controls are made on the window
    // (templateControls() finds them by name).
    explicit GDATAWINDOW(WINDOW* oOwner = nullptr, const platform::DialogTemplate* xResource = nullptr);

    // The form shows no scroll bars however small it is made. The form
    // window of this layer has none, so nothing is to switch off.
    void DISABLESCROLLBARS() {}

protected:
    void beforePaintNew() override { DISABLESCROLLBARS(); }
};
