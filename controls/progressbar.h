// The progress bar with a percentage display and a pacing timer: a long
// loop asks TIMEOK() at every step and redraws the bar only when the timer
// has ticked since the last time, so a loop over many records does not
// redraw at every record.
//
// Calling order: START; SETMAX with the number of steps and the interval;
// per step, when TIMEOK() is true, UPDATE with the steps done; FINISH.
//
// The pacing state is one for the whole program: one timer, one time-ok
// flag, one maximum, shared by every paced bar.
#pragma once

#include "platform/progressbar.h"
#include "platform/usual.h"

class PACEDPROGRESSBAR : public PROGRESSBAR {
public:
    PACEDPROGRESSBAR(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {},
                     uint32_t style = platform::WS_VISIBLE);
    ~PACEDPROGRESSBAR() override;

    // Range 0 to 100, position 0.
    PACEDPROGRESSBAR& START();
    // The value that means 100 % (100 when not a number) and the timer's
    // interval in milliseconds (25 when not a number); starts the pacing
    // timer when none runs. A running timer keeps its interval.
    PACEDPROGRESSBAR& SETMAX(const USUAL& nMax = USUAL(), const USUAL& nInterval = USUAL());
    // Position := nValue / maximum * 100, cut to a whole percentage; set only
    // when it differs from the current position.
    PACEDPROGRESSBAR& UPDATE(double nValue);
    // True once per timer tick: answers the time-ok flag and clears it.
    bool TIMEOK();
    // Stops the pacing timer, position 100, clears the time-ok flag.
    PACEDPROGRESSBAR& FINISH();
    // Stops a running pacing timer (also done when the bar goes).
    void DESTROY();

    // The pacing timer's tick: sets the time-ok flag.
    static void TIMERPROGRESS();
    // The id of the running pacing timer, 0 when none runs.
    static int timerId();
    // Puts the program-wide pacing state back to its start values.
    static void resetPacing();
};
