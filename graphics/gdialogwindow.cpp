#include "graphics/gdialogwindow.h"

GDIALOGWINDOW::GDIALOGWINDOW(WINDOW* oOwner, const platform::DialogTemplate* xResource, bool xThird)
    : GFormWindow<DIALOGWINDOW>(oOwner, xThird) {
    initForm(xResource, 15);
}
