// The drawing state that the chart painters change and put back: colours,
// line width and pattern, and the text font with the settings it was made
// from. The font is taken out of the surface while a painter runs, so that
// the fonts made for the chart never replace or delete the caller's font.
#pragma once

#include <memory>

#include "graphics/graphics.h"

class ChartDrawingState {
public:
    explicit ChartDrawingState(GRAPHICS& surface)
        : text(surface._NTEXTCOLOR), fill(surface._NFILLCOLOR), line(surface._NLINECOLOR), g_(surface),
          width_(surface._NLINEWIDTH), pattern_(surface._NLINEPATTERN), font_(std::move(surface._PFONT)),
          face_(surface._UFONTFACE), fontWidth_(surface._FFONTWIDTH), fontHeight_(surface._FFONTHEIGHT),
          fontAngle_(surface._FFONTANGLE), design_(surface._NFONTDESIGN), respond_(surface._NFONTRESPOND) {}
    ~ChartDrawingState() { restore(); }
    ChartDrawingState(const ChartDrawingState&) = delete;
    ChartDrawingState& operator=(const ChartDrawingState&) = delete;

    // The colours and line width on entry, for painters that put one back
    // in between.
    const GRAPHICS::DWORD text, fill, line;
    GRAPHICS::LONG width() const { return width_; }

private:
    void restore() {
        g_._NLINEWIDTH = width_;
        g_._NLINEPATTERN = pattern_;
        g_._NTEXTCOLOR = text;
        g_._NFILLCOLOR = fill;
        g_._NLINECOLOR = line;
        // The chart's last font goes; the caller's font and the settings it
        // was made from come back, so that later text and measuring use them.
        g_._PFONT = std::move(font_);
        g_._UFONTFACE = face_;
        g_._FFONTWIDTH = fontWidth_;
        g_._FFONTHEIGHT = fontHeight_;
        g_._FFONTANGLE = fontAngle_;
        g_._NFONTDESIGN = design_;
        g_._NFONTRESPOND = respond_;
    }

    GRAPHICS& g_;
    GRAPHICS::LONG width_, pattern_;
    std::unique_ptr<platform::Font> font_;
    USUAL face_;
    double fontWidth_, fontHeight_, fontAngle_;
    GRAPHICS::DWORD design_, respond_;
};

// Puts the fill and line colours back when a painter that changes no other
// state ends.
struct ChartColourGuard {
    GRAPHICS& g;
    GRAPHICS::DWORD fill, line;
    explicit ChartColourGuard(GRAPHICS& surface)
        : g(surface), fill(surface._NFILLCOLOR), line(surface._NLINECOLOR) {}
    ~ChartColourGuard() {
        g._NFILLCOLOR = fill;
        g._NLINECOLOR = line;
    }
    ChartColourGuard(const ChartColourGuard&) = delete;
    ChartColourGuard& operator=(const ChartColourGuard&) = delete;
};
