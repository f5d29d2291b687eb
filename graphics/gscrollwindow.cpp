/*
 * Keeps a fixed virtual canvas and moves the view over it. PAINTNEW paints the whole canvas once
 * into the surface's refresh bitmap. After that, scroll events and exposes copy from that bitmap
 * using the surface offsets _NSCROLLOFFSX and _NSCROLLOFFSY. TOGGLESCROLLBARS adds or drops each
 * bar as the visible size crosses the canvas size, and RESIZE calls it after every resize. While a
 * border drag runs (_LSIZING), exposes draw nothing and the end of the drag repaints once.
 * _LPAINTED tells expose whether the bitmap already holds a painted canvas.
 */
#include "graphics/gscrollwindow.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"

namespace {

using LONG = int32_t;

// A canvas size given as a number: whole pixels, saturating; NaN is no size.
std::optional<LONG> canvasSizeOf(std::optional<double> value) {
    // An absent value and NaN both give nullopt. The constructor then takes the visible size, and
    // PAINTNEW keeps the present size.
    if (!value || std::isnan(*value))
        return std::nullopt;
    return ::R(*value);
}

// The offset for a thumb position p (0 to 100) over a range of the canvas
// that is hidden: range x p / 100, rounded. A range of 0 or less scrolls
// nothing.
LONG offsetFor(LONG range, LONG p) {
    if (range <= 0)
        return 0;
    // Example: a canvas 1000 wide in a view 600 wide hides a range of 400, so p 25 gives offset
    // 100 and p 100 gives the full 400.
    return ::R(static_cast<double>(range) * p / 100.0);
}

}  // namespace

GSCROLLWINDOW::GSCROLLWINDOW(WINDOW* oOwner, std::optional<double> nCanvasWidth, std::optional<double> nCanvasHeight)
    : GWindowBase<CHILDAPPWINDOW>(oOwner, true, true) {
    // The visible size is read first so that a missing dimension can default to it: with no width
    // and a canvas area 640 wide, the canvas becomes 640 wide.
    const DIMENSION visible = visibleSize();
    const std::optional<LONG> cw = canvasSizeOf(nCanvasWidth), ch = canvasSizeOf(nCanvasHeight);
    // A negative size is no canvas at all: it is kept as 0.
    _NCANVASWIDTH = std::max<LONG>(0, cw ? *cw : visible.WIDTH);
    _NCANVASHEIGHT = std::max<LONG>(0, ch ? *ch : visible.HEIGHT);
    // The surface must exist before windowDevice is used and before its graphics object is
    // replaced below.
    createSurface();
    windowDevice()->setShellOrScrollWindow(true);
    // The surface's drawing area is the fixed canvas at (0, 0).
    _OGRAPHICS->DESTROY();
    // The default graphics object is destroyed and replaced by one sized to the canvas rather than
    // the window, so PAINT draws the whole canvas.
    _OGRAPHICS = std::make_unique<GRAPHICS>(windowDevice(), static_cast<double>(_NCANVASWIDTH),
                                            static_cast<double>(_NCANVASHEIGHT));
    // Both flags start false, so the first expose runs a full PAINTNEW. Both kept positions start
    // at 0, which matches a horizontal thumb at the left and a vertical thumb at 100.
    _NDEVICETYP = 0;
    _LSIZING = false;
    _LPAINTED = false;
    _NVERTPOS = 0;
    _NHORZPOS = 0;
}

DIMENSION GSCROLLWINDOW::visibleSize() const {
    const BOUNDINGBOX canvas = CANVASAREA();
    return DIMENSION{canvas.WIDTH, canvas.HEIGHT};
}

void GSCROLLWINDOW::DESTROY() {
    // Repeat calls return at once, so the bars are cleared and the base DESTROY runs a single
    // time.
    if (isDestroyed())
        return;
    releaseSurface();  // the surface and timer 1
    // The bar pointers are set to null, so later calls see no bars.
    _OHORZBAR = nullptr;
    _OVERTBAR = nullptr;
    CHILDAPPWINDOW::DESTROY();
}

intptr_t GSCROLLWINDOW::DISPATCH(platform::EVENT& oEvent) {
    // The base handles the message first; the flags and repaints below react after it.
    const intptr_t result = CHILDAPPWINDOW::DISPATCH(oEvent);
    switch (oEvent.MESSAGE) {
    // A border drag only raises the flag; expose then skips drawing until WM_EXITSIZEMOVE repaints
    // once.
    case platform::WM_SIZING: _LSIZING = true; break;
    case platform::WM_EXITSIZEMOVE:
        if (_LSIZING)
            REPAINT();
        _LSIZING = false;
        break;
    case platform::WM_SYSCOMMAND:
        if (oEvent.WPARAM == platform::SC_RESTORE || oEvent.WPARAM == platform::SC_MAXIMIZE)
            REPAINT();
        break;
    case platform::WM_TIMER:
        // Only timer id 1 with a non-zero interval reaches TIMEREVENT.
        if (oEvent.WPARAM == 1 && _NTIMERINTERVAL != 0)
            TIMEREVENT(_NTIMERINTERVAL);
        break;
    default: break;
    }
    return result;
}

void GSCROLLWINDOW::RESIZE(DIMENSION canvasSize) {
    CHILDAPPWINDOW::RESIZE(canvasSize);
    // After the base resize the visible size is new, so bars are added or removed to match the
    // canvas.
    TOGGLESCROLLBARS();
}

void GSCROLLWINDOW::TOGGLESCROLLBARS() {
    if (isDestroyed())
        return;
    const DIMENSION v = visibleSize();
    GRAPHICS* g = _OGRAPHICS.get();
    // A new horizontal bar starts at 0, the left edge, which matches offset 0.
    if (v.WIDTH < _NCANVASWIDTH) {
        if (!_OHORZBAR) {
            _OHORZBAR = ENABLEHORIZONTALSCROLL(true);
            if (_OHORZBAR)
                _OHORZBAR->THUMBPOSITION(0);
        }
        if (_OHORZBAR)
            _OHORZBAR->SHOW();
    } else if (_OHORZBAR) {
        // Dropping the bar also resets its offset, so the copy no longer starts inside the canvas.
        _OHORZBAR = ENABLEHORIZONTALSCROLL(false);
        if (g)
            g->_NSCROLLOFFSX = 0;
    }
    if (v.HEIGHT < _NCANVASHEIGHT) {
        if (!_OVERTBAR) {
            _OVERTBAR = ENABLEVERTICALSCROLL(true);
            // A new vertical bar starts at 100, which shows the bottom of the canvas (offset 0).
            if (_OVERTBAR)
                _OVERTBAR->THUMBPOSITION(100);
        }
        if (_OVERTBAR)
            _OVERTBAR->SHOW();
    } else if (_OVERTBAR) {
        _OVERTBAR = ENABLEVERTICALSCROLL(false);
        if (g)
            g->_NSCROLLOFFSY = 0;
    }
}

void GSCROLLWINDOW::HORIZONTALSCROLL(SCROLLEVENT& oEvent) {
    CHILDAPPWINDOW::HORIZONTALSCROLL(oEvent);
    GRAPHICS* g = _OGRAPHICS.get();
    // Scrolls of other controls and events of TYPE 0 are left to the base alone.
    if (!g || !oEvent.ISWINDOWSCROLL || oEvent.TYPE == 0)
        return;
    const LONG p = oEvent.POSITION;
    // An unchanged position skips the offset update and the copy.
    if (p == _NHORZPOS)
        return;
    const DIMENSION v = visibleSize();
    g->_NSCROLLOFFSX = offsetFor(_NCANVASWIDTH - v.WIDTH, p);
    // The whole view is copied again from the refresh bitmap at the new offset.
    g->INTERNREFRESH(BOUNDINGBOX(0, 0, v.WIDTH, v.HEIGHT));
    _NHORZPOS = p;
}

void GSCROLLWINDOW::VERTICALSCROLL(SCROLLEVENT& oEvent) {
    CHILDAPPWINDOW::VERTICALSCROLL(oEvent);
    GRAPHICS* g = _OGRAPHICS.get();
    if (!g || !oEvent.ISWINDOWSCROLL || oEvent.TYPE == 0)
        return;
    // The vertical position is inverted. POSITION 100 gives q 0 and offset 0; POSITION 25 gives q
    // 75, which over a hidden range of 200 gives offset 150. _NVERTPOS keeps the inverted value.
    const LONG q = 100 - oEvent.POSITION;
    if (q == _NVERTPOS)
        return;
    const DIMENSION v = visibleSize();
    g->_NSCROLLOFFSY = offsetFor(_NCANVASHEIGHT - v.HEIGHT, q);
    g->INTERNREFRESH(BOUNDINGBOX(0, 0, v.WIDTH, v.HEIGHT));
    _NVERTPOS = q;
}

void GSCROLLWINDOW::expose(const BOUNDINGBOX* area) {
    if (area)
        CHILDAPPWINDOW::EXPOSE(*area);
    // During a border drag nothing is drawn; DISPATCH repaints at the drag's end.
    if (_LSIZING)
        return;
    GRAPHICS* g = _OGRAPHICS.get();
    if (!g)
        return;
    // The bitmap path runs only when a refresh bitmap exists, a full paint has filled it, and a
    // concrete area was exposed; otherwise a full PAINTNEW runs.
    if (g->_PREFRESHMEMDC && _LPAINTED && area) {
        const DIMENSION v = visibleSize();
        if (_OHORZBAR) {
            // No hidden range (the window grew to the canvas before its
            // bars were toggled): no offset, thumb at the start.
            const LONG range = _NCANVASWIDTH - v.WIDTH;
            LONG p = 0;
            if (range > 0) {
                // A resize may have changed the hidden range, so the thumb is recomputed from the
                // kept offset. Offset 100 over range 400 gives 25. If the range shrinks to 50, the
                // same offset gives 200, so the offset is clamped to 50 and the thumb to 100.
                p = ::R(static_cast<double>(g->_NSCROLLOFFSX) * 100.0 / range);
                if (p > 100) {
                    g->_NSCROLLOFFSX = range;
                    p = 100;
                }
            } else {
                g->_NSCROLLOFFSX = 0;
            }
            _OHORZBAR->THUMBPOSITION(p);
        }
        if (_OVERTBAR) {
            const LONG range = _NCANVASHEIGHT - v.HEIGHT;
            LONG q = 100;
            if (range > 0) {
                // The vertical bar works the same way with inverted positions: offset 50 over
                // range 200 gives q 75, and a q of 0 or less clamps the offset to the range.
                q = 100 - ::R(static_cast<double>(g->_NSCROLLOFFSY) * 100.0 / range);
                if (q <= 0) {
                    g->_NSCROLLOFFSY = range;
                    q = 0;
                }
            } else {
                g->_NSCROLLOFFSY = 0;
            }
            _OVERTBAR->THUMBPOSITION(q);
        }
        // The clip covers the larger of canvas and view, so the copy is cut at neither.
        g->SETCLIPREGION(0, 0, std::max(_NCANVASWIDTH, v.WIDTH), std::max(_NCANVASHEIGHT, v.HEIGHT), 0);
        g->INTERNREFRESH(*area);
        // The copy shows black beyond the canvas.
        if (_NCANVASWIDTH < v.WIDTH || _NCANVASHEIGHT < v.HEIGHT)
            CANVASERASE();
        return;
    }
    // The full paint then lets later exposes take the bitmap path.
    PAINTNEW();
    _LPAINTED = true;
    if (area)
        showWholeAfter(*area);
}

void GSCROLLWINDOW::PAINTNEW(std::optional<double> nCanvasWidth, std::optional<double> nCanvasHeight) {
    GRAPHICS* g = _OGRAPHICS.get();
    if (!g)
        return;
    const DIMENSION v = visibleSize();
    // A view narrower or lower than 11 pixels is not painted.
    if (v.WIDTH < 11 || v.HEIGHT < 11)
        return;
    // Whether the view was scrolled is read before a canvas change resets the offsets, so such a
    // view is still copied again after PAINT.
    const bool scrolled = g->_NSCROLLOFFSX > 0 || g->_NSCROLLOFFSY > 0;
    bool changed = false;
    const std::optional<LONG> cw = canvasSizeOf(nCanvasWidth), ch = canvasSizeOf(nCanvasHeight);
    // Only a positive size that differs from the present one changes the canvas, and the surface's
    // own width and height follow it.
    if (cw && *cw > 0 && *cw != _NCANVASWIDTH) {
        _NCANVASWIDTH = *cw;
        g->_NWIDTH = *cw;
        changed = true;
    }
    if (ch && *ch > 0 && *ch != _NCANVASHEIGHT) {
        _NCANVASHEIGHT = *ch;
        g->_NHEIGHT = *ch;
        changed = true;
    }
    // A new canvas size may add or drop bars and sends the view back to the start: thumbs at left
    // and bottom, offsets and kept positions at 0. The clip also grows to cover both canvas and
    // view.
    if (changed) {
        TOGGLESCROLLBARS();
        if (_OHORZBAR)
            _OHORZBAR->THUMBPOSITION(0);
        if (_OVERTBAR)
            _OVERTBAR->THUMBPOSITION(100);
        g->_NSCROLLOFFSX = 0;
        g->_NSCROLLOFFSY = 0;
        _NHORZPOS = 0;
        _NVERTPOS = 0;
        g->SETCLIPREGION(0, 0, std::max(_NCANVASWIDTH, v.WIDTH), std::max(_NCANVASHEIGHT, v.HEIGHT), 0);
    }
    g->INTERNSETDEVPAR();
    // A minimised or hidden window keeps the updated device settings but skips drawing.
    if (ISICONIC() || !ISVISIBLE())
        return;
    PAINT();
    if (scrolled)
        g->INTERNREFRESH(BOUNDINGBOX(0, 0, v.WIDTH, v.HEIGHT));
    // Where the canvas is smaller than the view, CANVASERASE fills the rest.
    if (_NCANVASWIDTH < v.WIDTH || _NCANVASHEIGHT < v.HEIGHT)
        CANVASERASE();
}

void GSCROLLWINDOW::CANVASERASE() {
    platform::WindowDevice* device = windowDevice();
    GRAPHICS* g = _OGRAPHICS.get();
    if (!device || !g)
        return;
    const DIMENSION v = visibleSize();
    platform::DC& dc = device->screenDC();
    // The surface's clip counts rows from the top of its drawing area, which
    // here is lower than the view: the view is filled without it, and the
    // canvas part is copied from the refresh bitmap.
    dc.selectClipRect(std::nullopt);
    const platform::Brush brush = platform::Brush::solid(g->_NBACKGRCOLOR);
    // Logical y points up from the bottom row; the canvas covers the
    // lower-left part of the view.
    if (_NCANVASWIDTH < v.WIDTH)
        dc.fillRect(_NCANVASWIDTH, -1, v.WIDTH, v.HEIGHT - 1, brush);
    if (_NCANVASHEIGHT < v.HEIGHT)
        dc.fillRect(0, _NCANVASHEIGHT - 1, v.WIDTH, v.HEIGHT - 1, brush);
    // The canvas part, at most the view size, is copied from the refresh bitmap. The widget is
    // then asked to update unless it is painting right now.
    g->INTERNREFRESH(BOUNDINGBOX(0, 0, std::min(_NCANVASWIDTH, v.WIDTH), std::min(_NCANVASHEIGHT, v.HEIGHT)));
    if (QWidget* w = device->widget(); w && !device->isPainting())
        w->update();
}
