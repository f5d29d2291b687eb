// GSCROLLWINDOW: the library's child window base for drawings larger than
// the window. Its surface has a fixed virtual canvas; the whole canvas is
// painted into the refresh bitmap, and the window's own scroll bars move
// the view over it by copying from that bitmap. The scroll offsets are the
// surface's _NSCROLLOFFSX and _NSCROLLOFFSY, which the refresh copy adds to
// its source position.
//
// Scroll positions run from 0 to 100: horizontally 0 is the left edge;
// vertically the thumb at 100 shows the bottom of the canvas (offset 0) and
// at 0 its top. A subclass draws the whole canvas in PAINT through
// _OGRAPHICS.
#pragma once

#include <cstdint>
#include <optional>

#include "graphics/gwindowbase.h"

class GSCROLLWINDOW : public GWindowBase<CHILDAPPWINDOW> {
public:
    // An absent canvas size takes the visible size.
    explicit GSCROLLWINDOW(WINDOW* oOwner = nullptr, std::optional<double> nCanvasWidth = std::nullopt,
                           std::optional<double> nCanvasHeight = std::nullopt);

    void DESTROY() override;
    intptr_t DISPATCH(platform::EVENT& oEvent) override;
    void RESIZE(DIMENSION canvasSize) override;
    void HORIZONTALSCROLL(SCROLLEVENT& oEvent) override;
    void VERTICALSCROLL(SCROLLEVENT& oEvent) override;
    void EXPOSE(const BOUNDINGBOX& oArea) override { expose(&oArea); }
    void EXPOSE() { expose(nullptr); }
    // Shows the horizontal and vertical scroll bar where the visible size is
    // smaller than the canvas, and removes it (resetting its offset) where not.
    void TOGGLESCROLLBARS();
    // The full repaint; a canvas width or height above 0 that differs from
    // the present one becomes the new canvas size first.
    void PAINTNEW(std::optional<double> nCanvasWidth, std::optional<double> nCanvasHeight = std::nullopt);
    void PAINTNEW() override { PAINTNEW(std::nullopt, std::nullopt); }

    // The visible size: the canvas area of the window.
    DIMENSION visibleSize() const;
    LONG canvasWidth() const { return _NCANVASWIDTH; }
    LONG canvasHeight() const { return _NCANVASHEIGHT; }
    WINDOWSCROLLBAR* horizontalBar() const { return _OHORZBAR; }
    WINDOWSCROLLBAR* verticalBar() const { return _OVERTBAR; }

protected:
    // Fills the part of the view that the canvas does not cover.
    void CANVASERASE();

    LONG _NCANVASWIDTH = 0;
    LONG _NCANVASHEIGHT = 0;
    LONG _NHORZPOS = 0;
    LONG _NVERTPOS = 0;
    bool _LSIZING = false;
    bool _LPAINTED = false;
    WINDOWSCROLLBAR* _OHORZBAR = nullptr;
    WINDOWSCROLLBAR* _OVERTBAR = nullptr;

private:
    void expose(const BOUNDINGBOX* area);
};
