#include "graphics/gcolorwindow.h"

#include <charconv>
#include <cmath>
#include <string>

#include "graphics/gmath.h"

uint16_t gnColorWindowColor = 16;

namespace {

using LONG = int32_t;

// Halves rounded down, also for negative values.
LONG halfDown(LONG v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

std::string numberText(long long n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string GCOLORWINDOW::captionFor(unsigned colour) {
    return "Color Window - Current color number is " + numberText(colour);
}

GCOLORWINDOW::GCOLORWINDOW(WINDOW* oOwner) : GCHILDAPPWINDOW(oOwner) {
    SIZE(DIMENSION{512, 383});
    _LSWATCHONLY = false;
    CAPTION(captionFor(gnColorWindowColor));
}

void GCOLORWINDOW::PAINT(GRAPHICS* oGraphics) {
    if (ISICONIC())
        return;
    GRAPHICS* target = oGraphics ? oGraphics : _OGRAPHICS.get();
    if (!target)
        return;
    GRAPHICS& G = *target;
    const LONG W = G.GETDEVICEWIDTH(), H = G.GETDEVICEHEIGHT();
    G.SETSTRINGFONT(32, 6, 12, 2, 0, 0.0);
    G.SETSTRINGSHADOW(2, 7, 7);
    G.SETLINECOLOR(16);

    if (_LSWATCHONLY) {
        paintSwatch(G);
        _LSWATCHONLY = false;
        return;
    }
    // A print of the window must not replace the layout that the mouse
    // clicks on the screen are tested against.
    if (target != _OGRAPHICS.get()) {
        const auto cells = _ACOLORCELLS;
        const Cell sw = swatch();
        const LONG cw = cellsWidth_, chh = cellsHeight_;
        paintGrid(G, W, H);
        _ACOLORCELLS = cells;
        _NSWATCHX = sw.x, _NSWATCHY = sw.yTop, _NSWATCHWIDTH = sw.width, _NSWATCHHEIGHT = sw.height;
        cellsWidth_ = cw, cellsHeight_ = chh;
        return;
    }
    paintGrid(G, W, H);
}

void GCOLORWINDOW::paintGrid(GRAPHICS& G, LONG W, LONG H) {

    // An empty colour table has no grid: the column count would be 0.
    const LONG N = static_cast<LONG>(gaColorTable.size());
    _ACOLORCELLS.clear();
    cellsWidth_ = W;
    cellsHeight_ = H;
    if (N < 1)
        return;
    LONG C = static_cast<LONG>(GINTEG(std::sqrt(static_cast<double>(N))));
    LONG R = C;
    if (R * C < N) {
        ++R;
        if (R * C < N)
            ++C;
    }
    const LONG CW = W / C, CH = H / R;
    const LONG RW = W - C * CW, RH = H - R * CH;

    LONG n = 0, y = H - 1, x = 0, h = 0;
    bool complete = false;
    for (LONG r = 1; r <= R && !complete; ++r) {
        if (r == R)
            h = y;
        else if (r < RH)
            h = CH + 1;
        else
            h = CH;
        x = 0;
        for (LONG c = 1; c <= C; ++c) {
            ++n;
            if (n > N) {
                complete = true;
                break;
            }
            G.SETFILLCOLOR(n);
            LONG w;
            if (c == C)
                w = W - x - 1;
            else if (c < RW)
                w = CW + 1;
            else
                w = CW;
            G.PAINTRECTANGLE(x, y, w + 1, h + 1, 1, 2);
            G.PAINTSTRING(x + halfDown(w), y - halfDown(h), numberText(n), 10);
            _ACOLORCELLS.push_back(Cell{x, y, w + 1, h + 1});
            x += w;
        }
        if (!complete)
            y -= h;
    }
    _NSWATCHWIDTH = W - x - 1;
    _NSWATCHHEIGHT = h;
    _NSWATCHX = x;
    _NSWATCHY = y;
    paintSwatch(G);
}

void GCOLORWINDOW::paintSwatch(GRAPHICS& G) {
    G.SETFILLCOLOR(gnColorWindowColor);
    G.PAINTRECTANGLE(_NSWATCHX, _NSWATCHY, _NSWATCHWIDTH + 1, _NSWATCHHEIGHT + 1, 1, 2);
    const std::string label = "Current Color";
    if (_NSWATCHWIDTH > G.GETSTRINGWIDTH(label))
        G.PAINTSTRINGSHADOW(_NSWATCHX + halfDown(_NSWATCHWIDTH), _NSWATCHY - halfDown(_NSWATCHHEIGHT), label, 10);
}

void GCOLORWINDOW::DESTROY() {
    _ACOLORCELLS.clear();
    GCHILDAPPWINDOW::DESTROY();
}

void GCOLORWINDOW::MOUSEBUTTONUP(MOUSEEVENT& oMouseEvent) {
    GCHILDAPPWINDOW::MOUSEBUTTONUP(oMouseEvent);
    if (!oMouseEvent.ISLEFTBUTTON())
        return;
    const int64_t X = oMouseEvent.POSITION.X, Y = oMouseEvent.POSITION.Y;
    size_t hit = 0;
    for (size_t i = 0; i < _ACOLORCELLS.size(); ++i) {
        const Cell& cell = _ACOLORCELLS[i];
        if (X >= cell.x && X < int64_t{cell.x} + cell.width && Y > int64_t{cell.yTop} - cell.height &&
            Y <= cell.yTop) {
            hit = i + 1;
            break;
        }
    }
    if (hit == 0 || hit == gnColorWindowColor)
        return;
    gnColorWindowColor = static_cast<uint16_t>(hit);
    CAPTION(captionFor(gnColorWindowColor));
    // Only the swatch changes, unless the drawing area is no longer the one
    // the cells were laid out for: then the whole grid is drawn again.
    const BOUNDINGBOX canvas = CANVASAREA();
    _LSWATCHONLY = _OGRAPHICS && _OGRAPHICS->_PREFRESHMEMDC && canvas.WIDTH == cellsWidth_ &&
                   canvas.HEIGHT == cellsHeight_;
    PAINTNEW();
    // A window that could not paint (hidden, minimised) must not keep the
    // flag: its next full repaint would draw the swatch alone.
    _LSWATCHONLY = false;
    COLORCHANGED(gnColorWindowColor);
}
