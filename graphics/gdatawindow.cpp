#include "graphics/gdatawindow.h"

GDATAWINDOW::GDATAWINDOW(WINDOW* oOwner, const platform::DialogTemplate* xResource)
    : GFormWindow<DATAWINDOW>(oOwner) {
    initForm(xResource, 7);
}
