#include "graphics/gformwindow.h"

BRUSH controlClassBrush(const CONTROL& control) {
    if (dynamic_cast<const FIXEDTEXT*>(&control) || dynamic_cast<const CHECKBOX*>(&control) ||
        dynamic_cast<const RADIOBUTTON*>(&control) || dynamic_cast<const FIXEDICON*>(&control) ||
        dynamic_cast<const FIXEDBITMAP*>(&control))
        return BRUSH(GETSYSCOLOR(COLOR_BTNFACE));
    return BRUSH();
}
