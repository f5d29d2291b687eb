// The main window's controls for tests that click, type and look at them as
// a user does: outside code has no reach to them, a test has it here.
#pragma once

#include "mainwin/dtakoordtrans_vo.h"

struct MainControlsAccess {
    static const MAINCONTROLS& of(const DTAKOORDTRANS_VO& w) { return w; }
};

inline const MAINCONTROLS& controlsOf(const DTAKOORDTRANS_VO& w) {
    return MainControlsAccess::of(w);
}
