// Marker symbols of a fixed physical size at world points.
#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/objects.h"
#include "platform/runtime.h"

namespace {

// Half sizes beyond this many pixels are not drawn larger: a marker is a
// small symbol, and coordinates must stay inside the integer range.
constexpr int32_t kMaxHalf = 1 << 20;

int32_t clampToInt(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// max(1, v rounded), at most kMaxHalf.
int32_t atLeastOne(double v) {
    return std::clamp(R(v), 1, kMaxHalf);
}

double numberAt(const USUAL& row, size_t k) {
    if (!row.isArray() || !row.asArray() || row.asArray()->size() <= k)
        return 0.0;
    return (*row.asArray())[k].asNumber();
}

size_t lengthOf(const USUAL& row) {
    return row.isArray() && row.asArray() ? row.asArray()->size() : 0;
}

// The sizes of a marker in device pixels, x and y apart so that a circle
// stays round on devices of unequal resolution.
struct MarkerSizes {
    int32_t r = 1, o = 1;  // half width and half height of plus, circle and dashes
    int32_t u = 1, t = 1;  // half side of the square, arms of the diagonal cross
    int32_t m = 1, l = 1;  // arrow shaft
    int32_t g = 1, f = 1;  // arrow barbs
};

MarkerSizes markerSizes(const GRAPHICS& s, bool arrows) {
    const double hx = s._FMARKERSIZE / 2.0 * s._NPIXPROINCHX / 72.0;
    const double hy = s._FMARKERSIZE / 2.0 * s._NPIXPROINCHY / 72.0;
    MarkerSizes z;
    if (arrows) {
        z.m = atLeastOne(2 * hx);
        z.l = atLeastOne(2 * hy);
        z.g = atLeastOne(2 * 0.707 * hx);
        z.f = atLeastOne(2 * 0.707 * hy);
    } else {
        z.r = atLeastOne(hx);
        z.o = atLeastOne(hy);
        z.u = atLeastOne(0.707 * hx);
        z.t = atLeastOne(0.707 * hy);
    }
    return z;
}

void line(platform::DC& dc, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    dc.moveTo(clampToInt(x1), clampToInt(y1));
    dc.lineTo(clampToInt(x2), clampToInt(y2));
}

// Draws one symbol at device (x, y) with the context's pen and brush; the
// dot in the given colour.
void drawSymbol(platform::DC& dc, int32_t shape, int64_t x, int64_t y, const MarkerSizes& z,
                uint32_t dotColour) {
    switch (shape) {
        case 1:
            dc.setPixel(clampToInt(x), clampToInt(y), dotColour);
            break;
        case 2:
            line(dc, x - z.r, y, x + z.r, y);
            line(dc, x, y - z.o, x, y + z.o);
            break;
        case 3:
            line(dc, x - z.u, y + z.t, x + z.u, y - z.t);
            line(dc, x + z.u, y + z.t, x - z.u, y - z.t);
            break;
        case 4:
            line(dc, x - z.r, y, x + z.r, y);
            line(dc, x, y - z.o, x, y + z.o);
            line(dc, x - z.u, y + z.t, x + z.u, y - z.t);
            line(dc, x + z.u, y + z.t, x - z.u, y - z.t);
            break;
        case 5:
        case 6:
            dc.ellipse(clampToInt(x - z.r), clampToInt(y - z.o), clampToInt(x + z.r), clampToInt(y + z.o));
            break;
        case 7:
        case 8:
            dc.rectangle(clampToInt(x - z.u), clampToInt(y - z.t - 1), clampToInt(x + z.u + 1),
                         clampToInt(y + z.t));
            break;
        case 9:
            line(dc, x - z.r, y, x + z.r, y);
            break;
        case 10:
            line(dc, x, y - z.o, x, y + z.o);
            break;
        case 11:
            line(dc, x, y, x - z.g, y + z.f);
            line(dc, x, y, x - z.g, y - z.f);
            line(dc, x, y, x - z.m, y);
            break;
        case 12:
            line(dc, x, y, x + z.g, y + z.f);
            line(dc, x, y, x + z.g, y - z.f);
            line(dc, x, y, x + z.m, y);
            break;
        case 13:
            line(dc, x, y, x - z.g, y - z.f);
            line(dc, x, y, x + z.g, y - z.f);
            line(dc, x, y, x, y - z.l);
            break;
        case 14:
            line(dc, x, y, x - z.g, y + z.f);
            line(dc, x, y, x + z.g, y + z.f);
            line(dc, x, y, x, y + z.l);
            break;
        default:
            break;  // no symbol
    }
}

// The brush and raster operation of one pass, and the marker pen when the
// shape has lines; puts them back.
class MarkerPass {
public:
    MarkerPass(platform::DC& dc, const GRAPHICS& s) : select_(dc), s_(s) {
        if (s._NMARKERSURF >= 5) {
            const bool filled = s._NMARKERSURF == 6 || s._NMARKERSURF == 8;
            select_.brush(filled ? platform::Brush::solid(s._NFILLCOLOR) : platform::Brush::null());
        }
        select_.rop(s._NRASTERMODE);
    }
    // The marker pen in a colour; the point shape (1) draws without a pen.
    void pen(uint32_t colour) {
        if (s_._NMARKERSURF != 1)
            select_.pen(platform::Pen::create(platform::PS_SOLID, s_._NMARKERLINEWIDTH, colour));
    }

private:
    platform::ScopedSelect select_;
    const GRAPHICS& s_;
};

}  // namespace

OBJECTMARKER::OBJECTMARKER(GRAPHICS* oGraphics, double nX, double nY) : _FX(nX), _FY(nY) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTMARKER::DRAW() {
    const GRAPHICS& s = *_OSURFACE;
    const int64_t x = int64_t{s._NOFFSETX} + R(_FX * s._FFACTORX);
    const int64_t y = int64_t{s._NOFFSETY} + R(_FY * s._FFACTORY);
    const int32_t shape = s._NMARKERSURF;
    const MarkerSizes z = shape == 1 ? MarkerSizes{} : markerSizes(s, shape >= 11);
    eachDrawPass([&](platform::DC& dc) {
        MarkerPass state(dc, s);
        state.pen(s._NLINECOLOR);
        drawSymbol(dc, shape, x, y, z, s._NLINECOLOR);
    });
}

OBJECTMARKERGROUP::OBJECTMARKERGROUP(GRAPHICS* oGraphics, ARRAY aPoints, const USUAL& dX, const USUAL& dY)
    : _APOINTS(std::move(aPoints)),
      _FOFFSETX(dX.isNumber() ? dX.asNumber() : 0.0),
      _FOFFSETY(dY.isNumber() ? dY.asNumber() : 0.0) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTMARKERGROUP::DRAW() {
    const GRAPHICS& s = *_OSURFACE;
    const int32_t shape = s._NMARKERSURF;
    // The points in device units, in a table of their own: the caller's
    // array stays as it is. A row of exactly three elements carries a colour.
    struct Point {
        int64_t x, y;
        bool coloured;
        uint32_t colour;
    };
    std::vector<Point> points;
    if (_APOINTS) {
        points.reserve(_APOINTS->size());
        for (const USUAL& row : *_APOINTS) {
            Point p{int64_t{s._NOFFSETX} + R((numberAt(row, 0) + _FOFFSETX) * s._FFACTORX),
                    int64_t{s._NOFFSETY} + R((numberAt(row, 1) + _FOFFSETY) * s._FFACTORY), false, 0};
            if (lengthOf(row) == 3) {
                const USUAL& c = (*row.asArray())[2];
                p.coloured = true;
                if (const COLOR* object = colourOfValue(c))
                    p.colour = s.CHANGECOLOR2RGB(*object);
                else
                    p.colour = s.CHANGENUM2RGB(c.asNumber());
            }
            points.push_back(p);
        }
    }
    if (shape >= 11 && shape <= 14)
        return;  // arrows belong to the single marker
    const MarkerSizes z = shape == 1 ? MarkerSizes{} : markerSizes(s, false);
    eachDrawPass([&](platform::DC& dc) {
        MarkerPass state(dc, s);
        // The drawing starts in the line colour; a point's colour applies to
        // it and the points after it.
        uint32_t colour = s._NLINECOLOR;
        state.pen(colour);
        for (const Point& p : points) {
            if (p.coloured && p.colour != colour) {
                colour = p.colour;
                state.pen(colour);
            }
            drawSymbol(dc, shape, p.x, p.y, z, colour);
        }
    });
}

void OBJECTMARKERGROUP::DESTROY() {
    OBJECTSHAPE::DESTROY();
    _APOINTS.reset();
}

GRAPHICS& GRAPHICS::PAINTMARKER(double x, double y) {
    OBJECTMARKER o(this, x, y);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTMARKERGROUP(const ARRAY& points, const USUAL& shiftX, const USUAL& shiftY) {
    OBJECTMARKERGROUP o(this, points, shiftX, shiftY);
    drawAndDestroy(o);
    return *this;
}
