// Rectangles, rounded rectangles, polygons, the flood fill, ellipses and
// ellipse parts.
#include <cmath>
#include <new>

#include "graphics/objects.h"
#include "platform/runtime.h"

namespace {
constexpr double kPi = 3.141592653589793;

// Rounds with R and keeps the low 16 bits as the code.
uint16_t word(double v) { return static_cast<uint16_t>(R(v)); }

// A row that is not an array, or is too short, reads as 0 for that coordinate.
double numberAt(const USUAL& row, size_t k) {
    if (!row.isArray() || !row.asArray() || row.asArray()->size() <= k)
        return 0.0;
    return (*row.asArray())[k].asNumber();
}
}  // namespace

OBJECTRECTANGLE::OBJECTRECTANGLE(GRAPHICS* oGraphics, double x1, double y1, double x2, double y2, double nFill,
                                 double nAnchor, double nMode)
    : _FX1(x1), _FY1(y1), _FX2(x2), _FY2(y2), _NFILL(word(nFill)), _NANCHOR(word(nAnchor)), _NMODE(word(nMode)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTRECTANGLE::DRAW() {
    double left, bottom, right, top;
    // Mode 1 takes two opposite corners in any order and sorts them. Every other mode reads x2 and
    // y2 as width and height, which may be negative.
    if (_NMODE == 1) {
        left = std::min(_FX1, _FX2);
        right = std::max(_FX1, _FX2);
        bottom = std::min(_FY1, _FY2);
        top = std::max(_FY1, _FY2);
        // The anchor moves only the lower-left corner; the opposite corner is rebuilt from the
        // kept width and height.
        if (_NANCHOR != 0) {
            const double width = right - left, height = top - bottom;
            _OSURFACE->GETORIGINPOINT(left, bottom, width, height, _NANCHOR);
            right = left + width;
            top = bottom + height;
        }
    } else {
        left = _FX1;
        bottom = _FY1;
        const double width = _FX2, height = _FY2;
        if (_NANCHOR != 0)
            _OSURFACE->GETORIGINPOINT(left, bottom, width, height, _NANCHOR);
        right = left + width;
        top = bottom + height;
    }
    const int32_t x1 = deviceX(left), y1 = deviceY(bottom), x2 = deviceX(right), y2 = deviceY(top);
    if (x1 == x2 && y1 == y2) {
        // One pixel, in the line colour.
        eachDrawPass([&](platform::DC& dc) {
            platform::ScopedSelect select(dc);
            select.rop(_OSURFACE->_NRASTERMODE);
            dc.setPixel(x1, y1, _OSURFACE->_NLINECOLOR);
        });
        return;
    }
    // The fill plan is worked out once and shared by all passes.
    const FillPlan plan = shapeFill(_NFILL);
    eachDrawPass([&](platform::DC& dc) {
        FigurePass state(*this, dc, plan);
        // The right and the lower edge belong to the rectangle.
        dc.rectangle(x1, y1 - 1, x2 + 1, y2);
    });
}

OBJECTRECTANGLEROUNDED::OBJECTRECTANGLEROUNDED(GRAPHICS* oGraphics, double x, double y, double width, double height,
                                               double cornerWidth, double cornerHeight, double nFill, double nAnchor)
    : _FX(x), _FY(y), _FWIDTH(width), _FHEIGHT(height), _FCORNERWIDTH(cornerWidth), _FCORNERHEIGHT(cornerHeight),
      _NFILL(word(nFill)), _NANCHOR(word(nAnchor)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTRECTANGLEROUNDED::DRAW() {
    // GETORIGINPOINT writes into the object's own position fields, so the moved point is what the
    // conversion below reads.
    if (_NANCHOR != 0)
        _OSURFACE->GETORIGINPOINT(_FX, _FY, _FWIDTH, _FHEIGHT, _NANCHOR);
    const int32_t x = deviceX(_FX), y = deviceY(_FY);
    const int32_t w = lengthX(_FWIDTH), h = lengthY(_FHEIGHT);
    const int32_t cw = lengthX(_FCORNERWIDTH), ch = lengthY(_FCORNERHEIGHT);
    const FillPlan plan = shapeFill(_NFILL);
    eachDrawPass([&](platform::DC& dc) {
        FigurePass state(*this, dc, plan);
        dc.roundRect(x, y - 1, x + w + 1, y + h, cw, ch);
    });
}

OBJECTPOLYGON::OBJECTPOLYGON(GRAPHICS* oGraphics, ARRAY aPoints, double nFill)
    : _APOINTS(std::move(aPoints)), _NFILL(word(nFill)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTPOLYGON::DRAW() {
    // A null point array counts as empty.
    const size_t n = _APOINTS ? _APOINTS->size() : 0;
    std::vector<QPoint> points;
    try {
        // One extra slot leaves room for the closing point.
        points.reserve(n + 1);
    } catch (const std::bad_alloc&) {
        return;  // no buffer: nothing is drawn
    }
    for (size_t i = 0; i < n; ++i) {
        const USUAL& row = (*_APOINTS)[i];
        points.emplace_back(deviceX(numberAt(row, 0)), deviceY(numberAt(row, 1)));
    }
    // An open outline is closed by repeating its first point, so three distinct points become
    // four; an outline already ending on its start is kept as it is.
    if (!points.empty() && points.back() != points.front())
        points.push_back(points.front());
    const FillPlan plan = polygonFill(_NFILL);
    eachDrawPass([&](platform::DC& dc) {
        FigurePass state(*this, dc, plan);
        dc.polygon(points);
    });
}

void OBJECTPOLYGON::DESTROY() {
    // The base is destroyed first, then the point array is released.
    OBJECTSHAPE::DESTROY();
    _APOINTS.reset();
}

OBJECTFILLING::OBJECTFILLING(GRAPHICS* oGraphics, double x, double y) : _FX(x), _FY(y) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTFILLING::DRAW() {
    const int32_t x = deviceX(_FX), y = deviceY(_FY);
    const FillPlan plan = polygonFill(1);  // a flood fill always fills
    // On a window device (type 0), the fill runs in draw context 2 and is then copied to context
    // 1; other devices use context 1 for both.
    const bool window = _OSURFACE->_ODEVICE && _OSURFACE->_ODEVICE->_NDEVICETYP == 0;
    platform::DC* fillDC = SELECTDRAWDC(window ? 2 : 1);
    if (fillDC) {
        FigurePass state(*this, *fillDC, plan, false);
        // The fill replaces the area of the colour found at the point; a CLR_INVALID reading skips
        // the fill.
        platform::COLORREF c = fillDC->getPixel(x, y);
        if (c != platform::CLR_INVALID)
            fillDC->floodFill(x, y, c, platform::FLOODFILLSURFACE);
    }
    // Show the whole drawing area of the filled context on the device.
    platform::DC* deviceDC = SELECTDRAWDC(1);
    if (fillDC && deviceDC && fillDC != deviceDC) {
        const POINT& o = _OSURFACE->_OORIGIN;
        const DIMENSION& d = _OSURFACE->_ODIM;
        // The copy covers the surface's drawing area from its origin, with the same y - 1 shift as
        // the picture copies.
        deviceDC->bitBlt(o.X, o.Y - 1, d.WIDTH, d.HEIGHT, *fillDC, o.X, o.Y - 1);
    }
}

namespace {
// The box of an ellipse: even sides of twice the rounded radii, placed by
// the anchor code in device units.
struct EllipseBox {
    int32_t x, y, w, h;
};
}  // namespace

static EllipseBox ellipseBox(GRAPHICS& g, int32_t x, int32_t y, double radiusX, double radiusY, int32_t anchor) {
    const int32_t rx = R(radiusX * g._FFACTORX), ry = R(radiusY * g._FFACTORY);
    // Each side is twice the rounded radius and so always even: radius 10.4 at factor 1 rounds to
    // 10 and gives a side of 20.
    EllipseBox b{x, y, 2 * rx, 2 * ry};
    // Here the anchor works in device units, after the point is converted, unlike in the
    // rectangles.
    if (anchor != 0)
        g.GETORIGINPOINT(b.x, b.y, b.w, b.h, anchor);
    return b;
}

OBJECTELLIPSE::OBJECTELLIPSE(GRAPHICS* oGraphics, double x, double y, double radiusX, double radiusY, double nFill,
                             double nAnchor)
    : _FX(x), _FY(y), _FRADIUSX(radiusX), _FRADIUSY(radiusY), _NFILL(static_cast<uint32_t>(R(nFill))),
      _NANCHOR(static_cast<uint32_t>(R(nAnchor))) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTELLIPSE::DRAW() {
    const EllipseBox b = ellipseBox(*_OSURFACE, deviceX(_FX), deviceY(_FY), _FRADIUSX, _FRADIUSY,
                                    static_cast<int32_t>(_NANCHOR));
    const FillPlan plan = shapeFill(static_cast<int32_t>(_NFILL));
    eachDrawPass([&](platform::DC& dc) {
        FigurePass state(*this, dc, plan);
        dc.ellipse(b.x, b.y, b.x + b.w, b.y + b.h);
    });
}

OBJECTELLIPSEPART::OBJECTELLIPSEPART(GRAPHICS* oGraphics, double x, double y, double radiusX, double radiusY,
                                     double angle1, double angle2, double nMode, double nFill, double nAnchor)
    : _FX(x), _FY(y), _FRADIUSX(radiusX), _FRADIUSY(radiusY), _FANGLE1(angle1), _FANGLE2(angle2), _NMODE(word(nMode)),
      _NFILL(word(nFill)), _NANCHOR(word(nAnchor)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTELLIPSEPART::DRAW() {
    const EllipseBox b = ellipseBox(*_OSURFACE, deviceX(_FX), deviceY(_FY), _FRADIUSX, _FRADIUSY, _NANCHOR);
    const FillPlan plan = shapeFill(_NFILL);
    // A point 1000 device units from the box's centre in the angle's
    // direction: 0 towards +y, 90 towards +x.
    auto radial = [&](double angle) {
        const double a = angle * kPi / 180.0;
        // For angle 90, sin is 1 and cos is 0, so the point lies 1000 units along +x from the
        // centre.
        return QPoint(b.x + b.w / 2 + R(1000 * std::sin(a)), b.y + b.h / 2 + R(1000 * std::cos(a)));
    };
    // The start point is taken from the second angle and the end point from the first.
    const QPoint start = radial(_FANGLE2), end = radial(_FANGLE1);
    eachDrawPass([&](platform::DC& dc) {
        FigurePass state(*this, dc, plan);
        // Mode 0 draws an open arc, 2 a pie slice, and every other code a chord.
        if (_NMODE == 0)
            dc.arc(b.x, b.y, b.x + b.w, b.y + b.h, start.x(), start.y(), end.x(), end.y());
        else if (_NMODE == 2)
            dc.pie(b.x, b.y, b.x + b.w, b.y + b.h, start.x(), start.y(), end.x(), end.y());
        else
            dc.chord(b.x, b.y, b.x + b.w, b.y + b.h, start.x(), start.y(), end.x(), end.y());
    });
}
