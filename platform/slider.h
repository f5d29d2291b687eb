// The horizontal track bar control: a range, a page (block) size, a thumb
// and single tick marks drawn below the groove; its owner takes the user's
// slides through SlideReceiver.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls.h"

class HORIZONTALSLIDER;

// What a slide of a horizontal slider hands to its owner: the slider and
// the scroll type: 0 the thumb was moved by the user (mouse or keys), 8 the
// user let go of the thumb.
struct SLIDEEVENT {
    HORIZONTALSLIDER* SLIDER = nullptr;
    int TYPE = 0;
};

// A window that takes the slides of its horizontal sliders.
class SlideReceiver {
public:
    virtual ~SlideReceiver() = default;
    virtual void HORIZONTALSLIDE(SLIDEEVENT& oEvent) = 0;
};

// A horizontal track bar with a range, a page (block) size, a thumb and
// single tick marks.
class HORIZONTALSLIDER : public CONTROL {
public:
    HORIZONTALSLIDER(WINDOW* owner, int id, POINT origin = {}, DIMENSION size = {},
                     uint32_t style = platform::WS_TABSTOP | platform::WS_VISIBLE);
    void RANGE(int nMin, int nMax);
    int RANGEMIN() const;
    int RANGEMAX() const;
    void BLOCKSIZE(int nSize);
    int BLOCKSIZE() const;
    // Setting the thumb is no slide of the user.
    int THUMBPOSITION() const;
    void THUMBPOSITION(int nPosition);
    void CLEARTICKS();
    void SETTICK(int nPosition);
    const std::vector<int>& TICKS() const { return ticks_; }
    // As the user would: moves the thumb (slides of type 0 while it moves)
    // and lets it go (type 8).
    void userSlide(int nPosition);

private:
    void slid(int type);
    std::vector<int> ticks_;
    bool setting_ = false;
};
