// GSPLITWINDOW: a split window of the platform whose panes hold windows
// painted by the library (those that offer PAINTNEW). During a border drag
// the panes are not laid out again; the drag's end lays them out once and
// repaints the library panes that are no data windows. When the user
// releases a split bar, the split view sends its split window
// GMSG_SPLITMOVED, and every library pane repaints.
//
// The panes are known from SHOW on: SHOW counts them from the LAYOUT.
#pragma once

#include <cstdint>

#include "graphics/gwindowbase.h"
#include "platform/splitwindow.h"
#include "platform/usual.h"

class GSPLITWINDOW : public SPLITWINDOW {
public:
    // lOption1 and lOption2 (the split bars between columns and between
    // rows can be dragged) are TRUE unless logical values are given,
    // nOption3 (the alignment) is 2 unless a number is given.
    explicit GSPLITWINDOW(WINDOW* oOwner = nullptr, const USUAL& lOption1 = USUAL(), const USUAL& lOption2 = USUAL(),
                          const USUAL& nOption3 = USUAL());

    intptr_t DISPATCH(platform::EVENT& oEvent) override;
    void RESIZE(DIMENSION canvasSize) override;
    void SHOW(int kShowState = platform::SW_SHOWNORMAL) override;
    void DESTROY() override;

    uint16_t paneCount() const { return _NPANECOUNT; }
    bool resizing() const { return _LRESIZEAKTIV; }

protected:
    bool _LRESIZEAKTIV = false;
    uint16_t _NPANECOUNT = 0;

private:
    // REPAINT of every pane client that offers PAINTNEW; data windows too
    // unless withDataWindows is false.
    void repaintPanes(bool withDataWindows);
};

// Makes split views send GMSG_SPLITMOVED to a GSPLITWINDOW owner after a
// split bar was released. Idempotent; every GSPLITWINDOW calls it.
void installSplitViewExtension();
