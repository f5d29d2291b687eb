// The progress bar control: a bar that fills from its range's low end to
// its high end as its position moves.
#pragma once

#include "platform/controls.h"

class PROGRESSBAR : public CONTROL {
public:
    PROGRESSBAR(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {},
                uint32_t style = platform::WS_VISIBLE);

    void RANGE(int low, int high);
    int RANGELOW() const;
    int RANGEHIGH() const;
    int POSITION() const;
    void POSITION(int position);
    // The position that was set last (the bar's current position).
    int OLDPOSITION() const { return POSITION(); }
};
