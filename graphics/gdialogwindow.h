// GDIALOGWINDOW: the base of the tool dialogs' layouts. A dialog of the
// platform, modal or not, whose PAINT draws the background of the whole
// dialog, with its controls transparent on it (gformwindow.h). Its
// surface's background colour is colour 15 (white).
#pragma once

#include "graphics/gformwindow.h"

class GDIALOGWINDOW : public GFormWindow<DIALOGWINDOW> {
public:
    // xResource: the dialog's template; its controls are made on the
    // dialog (templateControls() finds them by name). xThird: modal.
    explicit GDIALOGWINDOW(WINDOW* oOwner = nullptr, const platform::DialogTemplate* xResource = nullptr,
                           bool xThird = true);
};
