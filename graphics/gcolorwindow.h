// GCOLORWINDOW: the library's colour chooser. A child window that shows
// every colour of the colour table gaColorTable as a numbered cell of a
// grid, lets the user pick one with the left mouse button, and shows the
// picked colour in a swatch labelled "Current Color" after the last cell.
// Its caption names the current colour number. Subclasses react to a pick
// in COLORCHANGED.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/gchildappwindow.h"

// The current colour number of the colour windows, shared by all of them;
// 16 at program start.
extern uint16_t gnColorWindowColor;

class GCOLORWINDOW : public GCHILDAPPWINDOW {
public:
    // One painted colour cell in canvas units (y up): left edge, top edge,
    // width, height; the cell reaches from yTop down to yTop - height.
    struct Cell {
        LONG x = 0, yTop = 0, width = 0, height = 0;
    };

    explicit GCOLORWINDOW(WINDOW* oOwner = nullptr);

    // The grid or, after a pick, only the swatch; on oGraphics when given.
    void PAINT(GRAPHICS* oGraphics = nullptr) override;
    void DESTROY() override;
    void MOUSEBUTTONUP(MOUSEEVENT& oMouseEvent) override;
    // Called after the user picked a different colour; answers nColor.
    virtual uint16_t COLORCHANGED(uint16_t nColor) { return nColor; }

    // What the last full paint laid out (colour n is cell n - 1), and the swatch.
    const std::vector<Cell>& colorCells() const { return _ACOLORCELLS; }
    Cell swatch() const { return Cell{_NSWATCHX, _NSWATCHY, _NSWATCHWIDTH, _NSWATCHHEIGHT}; }

    // The caption for a colour number.
    static std::string captionFor(unsigned colour);

protected:
    bool _LSWATCHONLY = false;
    std::vector<Cell> _ACOLORCELLS;
    LONG _NSWATCHWIDTH = 0;
    LONG _NSWATCHHEIGHT = 0;
    LONG _NSWATCHX = 0;
    LONG _NSWATCHY = 0;

private:
    void paintGrid(GRAPHICS& g, LONG W, LONG H);
    void paintSwatch(GRAPHICS& g);
    // The drawing area that the cells were laid out for.
    LONG cellsWidth_ = -1, cellsHeight_ = -1;
};
