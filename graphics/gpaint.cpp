// The painting operations of the surface.
#include <algorithm>
#include <cmath>

#include "graphics/objects.h"
#include "platform/runtime.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

GRAPHICS& GRAPHICS::PAINTLINE(double x1, double y1, double x2, double y2) {
    OBJECTLINE o(this, x1, y1, x2, y2);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTLINEGROUP(const ARRAY& points, const USUAL& shiftX, const USUAL& shiftY) {
    OBJECTLINIENGROUP o(this, points, shiftX, shiftY);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTPOINT(double x, double y) {
    OBJECTPOINT o(this, x, y);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTPOINTGROUP(const ARRAY& points, const USUAL& shiftX, const USUAL& shiftY) {
    OBJECTPOINTGROUP o(this, points, shiftX, shiftY);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTRECTANGLE(double x, double y, double width, double height, double fill, double anchor) {
    OBJECTRECTANGLE o(this, x, y, width, height, fill, anchor, 0);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTRECTANGLEALIGNED(double x1, double y1, double x2, double y2, double fill, double anchor) {
    OBJECTRECTANGLE o(this, x1, y1, x2, y2, fill, anchor, 1);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTRECTANGLEROUNDED(double x, double y, double width, double height, double cornerWidth,
                                          double cornerHeight, double fill, double anchor) {
    OBJECTRECTANGLEROUNDED o(this, x, y, width, height, cornerWidth, cornerHeight, fill, anchor);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTPOLYGON(const ARRAY& points, double fill) {
    OBJECTPOLYGON o(this, points, fill);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTELLIPSE(double x, double y, double radiusX, double radiusY, double fill, double anchor) {
    OBJECTELLIPSE o(this, x, y, radiusX, radiusY, fill, anchor);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTELLIPSECURVE(double x, double y, double radiusX, double radiusY, double angle1, double angle2,
                                      double anchor) {
    OBJECTELLIPSEPART o(this, x, y, radiusX, radiusY, angle1, angle2, 0, 0, anchor);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTELLIPSESEGMENT(double x, double y, double radiusX, double radiusY, double angle1,
                                        double angle2, double fill, double anchor) {
    OBJECTELLIPSEPART o(this, x, y, radiusX, radiusY, angle1, angle2, 1, fill, anchor);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTELLIPSESECTOR(double x, double y, double radiusX, double radiusY, double angle1,
                                       double angle2, double fill, double anchor) {
    OBJECTELLIPSEPART o(this, x, y, radiusX, radiusY, angle1, angle2, 2, fill, anchor);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTERASECANVAS() {
    OBJECTERASECANVAS o(this);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTFRAMECANVAS() {
    OBJECTFRAMECANVAS o(this);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTERASEAREA(double x, double y, double width, double height, double anchor) {
    OBJECTERASEAREA o(this, x, y, width, height, anchor);
    drawAndDestroy(o);
    return *this;
}

void GRAPHICS::drawGradient(OBJECTSHAPE& object) {
    if (!_LBLACKWHITE) {
        drawAndDestroy(object);
        return;
    }
    const DWORD background = _NBACKGRCOLOR;
    _NBACKGRCOLOR = static_cast<DWORD>(RGB(255, 255, 255));
    if (_ODEVICE)
        _ODEVICE->DRAW(object);
    _NBACKGRCOLOR = background;
    object.DESTROY();
}

GRAPHICS& GRAPHICS::PAINTGRADIENTCANVAS(double intensity, double mode) {
    OBJECTGRADIENTCANVAS o(this, _LBLACKWHITE ? 5.0 : intensity, mode);
    drawGradient(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTGRADIENTAREA(double x, double y, double width, double height, double intensity,
                                      double anchor, double mode) {
    OBJECTGRADIENTAREA o(this, x, y, width, height, anchor, _LBLACKWHITE ? 5.0 : intensity, mode);
    drawGradient(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTSPOTCANVAS(double intensity, double mode) {
    OBJECTSPOTCANVAS o(this, _LBLACKWHITE ? 5.0 : intensity, mode);
    drawGradient(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTFLOODFILL(double x, double y) {
    if (_ODEVICE && _ODEVICE->_NDEVICETYP == 1)
        return *this;
    OBJECTFILLING o(this, x, y);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS::DWORD GRAPHICS::GETPOINTCOLOR(double x, double y) {
    if (!_PREFRESHMEMDC)
        return platform::CLR_INVALID;
    OBJECTPOINTCOLOR o(this, x, y);
    if (_ODEVICE)
        _ODEVICE->DRAW(o);
    const DWORD colour = o.GETCOLOR();
    o.DESTROY();
    return colour;
}

GRAPHICS& GRAPHICS::paintAroundBox(const POINT& origin, const DIMENSION& size, double form, double fill) {
    if (!_ODEVICE || _ODEVICE->_NDEVICETYP != 0)
        return *this;
    const LONG originX = _NORIGINX, originY = _NORIGINY, offsetX = _NOFFSETX, offsetY = _NOFFSETY;
    const double factorX = _FFACTORX, factorY = _FFACTORY;
    _NORIGINX = 0;
    _NORIGINY = 0;
    _NOFFSETX = _OORIGIN.X;
    _NOFFSETY = _OORIGIN.Y;
    _FFACTORX = 1.0;
    _FFACTORY = 1.0;

    const int32_t w = size.WIDTH, h = size.HEIGHT;
    const double cx = origin.X + (w >> 1), cy = origin.Y + (h >> 1);
    const double s = std::sin(45.0 * kPi / 180.0), c = std::cos(30.0 * kPi / 180.0);
    switch (R(form)) {
    case 0: {
        const int32_t r = R(std::min(w, h) / 2.0);
        const int32_t w2 = R((w - r) + r / s), h2 = R((h - r) + r / s);
        PAINTRECTANGLEROUNDED(cx, cy, w2, h2, r, r, fill, 10);
        break;
    }
    case 1:
        PAINTELLIPSE(cx, cy, R((w / 2.0) / s), R((h / 2.0) / s), fill, 10);
        break;
    case 2: {
        const int32_t r = R(std::max(w / 2.0, h / 2.0) / s);
        PAINTELLIPSE(cx, cy, r, r, fill, 10);
        break;
    }
    case 3:
    case 4: {
        const int corners = R(form) == 3 ? 12 : 24;
        const double step = R(form) == 3 ? 30.0 : 15.0;
        const double outer = std::max(w, h) * c;
        const double inner = (outer / 2) / c;
        ARRAY points = makeArray();
        for (int i = 0; i < corners; ++i) {
            const double angle = i * step * kPi / 180.0;
            const double radius = i % 2 == 0 ? outer : inner;
            points->push_back(makeArrayOf({cx + std::sin(angle) * radius, cy + std::cos(angle) * radius}));
        }
        PAINTPOLYGON(points, fill);
        break;
    }
    default:
        break;
    }

    _NORIGINX = originX;
    _NORIGINY = originY;
    _NOFFSETX = offsetX;
    _NOFFSETY = offsetY;
    _FFACTORX = factorX;
    _FFACTORY = factorY;
    return *this;
}

GRAPHICS& GRAPHICS::SETSAVEAREA(double x, double y, double width, double height, double anchor) {
    if (!_PREFRESHMEMDC)
        return *this;
    if (_PSAVEMEMDC)
        INTERNFREESAVEDBMP();
    int32_t X = R(x * _FFACTORX) + _NOFFSETX, Y = R(y * _FFACTORY) + _NOFFSETY;
    const int32_t W = R(width * _FFACTORX), H = R(height * _FFACTORY);
    if (R(anchor) > 0)
        GETORIGINPOINT(X, Y, W, H, anchor);
    _PSAVEMEMDC = platform::DC::createCompatible(_PREFRESHMEMDC.get());
    _PSAVEBMP = std::make_unique<platform::Bitmap>(W, H);
    _PSAVEBMPOLD = _PSAVEMEMDC->selectBitmap(_PSAVEBMP.get());
    _PSAVEMEMDC->bitBlt(0, 0, W, H, *_PREFRESHMEMDC, X, Y);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTSAVEDAREA(double x, double y, double width, double height, double anchor) {
    if (!_PSAVEMEMDC)
        return *this;
    OBJECTSAVEDAREA o(this, x, y, width, height, anchor);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::SETCLIPREGION() { return SETCLIPREGION(0, 0, _ODIM.WIDTH, _ODIM.HEIGHT, 0); }

GRAPHICS& GRAPHICS::SETCLIPREGION(double x, double y, double width, double height, double units, double anchor) {
    // The object has itself drawn as it is made; nothing is kept of it.
    OBJECTCLIPREGION o(this, _ODEVICE, x, y, width, height, units, anchor);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTSPOTAREA(double x, double y, double width, double height, double intensity, double anchor,
                                  double mode) {
    const DWORD clipX = _NCLIPX, clipY = _NCLIPY, clipWidth = _NCLIPWIDTH, clipHeight = _NCLIPHEIGHT;
    const double units = (_FFACTORX != 1.0 || _FFACTORY != 1.0) ? 1 : 0;
    SETCLIPREGION(x, y, width, height, units, anchor);
    PAINTSPOTCANVAS(intensity, mode);
    SETCLIPREGION(static_cast<int32_t>(clipX), static_cast<int32_t>(clipY), static_cast<int32_t>(clipWidth),
                  static_cast<int32_t>(clipHeight), 0);
    return *this;
}

double GRAPHICS::GETSTRINGWIDTH(const std::string& text) {
    OBJECTSTRING o(this, 0.0, 0.0, text, 0, 10, true);
    if (_ODEVICE)
        _ODEVICE->DRAW(o);
    const double width = o._FWEITE;
    o.DESTROY();
    return width;
}

double GRAPHICS::GETSTRINGHEIGHT(const std::string& text) {
    OBJECTSTRING o(this, 0.0, 0.0, text, 0, 10, true);
    if (_ODEVICE)
        _ODEVICE->DRAW(o);
    const double height = o._FHOEHE;
    o.DESTROY();
    return height;
}

GRAPHICS& GRAPHICS::PAINTSTRING(double x, double y, const std::string& text, double anchor, double backgroundMode) {
    OBJECTSTRING o(this, x, y, text, anchor, backgroundMode, false);
    drawAndDestroy(o);
    return *this;
}

double GRAPHICS::shadowDistance() const {
    return _FSHADOWDISTANCE < 0 ? -_FSHADOWDISTANCE * _NFONTPIXHEIGHT / 200.0 : _FSHADOWDISTANCE / 2.0;
}

void GRAPHICS::shadowOffsets(double d, double& dx, double& dy) const {
    const double wx = d / _FFACTORX, wy = d / _FFACTORY;
    switch (_NSHADOWDIRECTION) {
    case 2:
    case 4: dx = -wx; dy = -wy; break;  // below left
    case 1:
    case 5: dx = -wx; dy = wy; break;   // above left
    case 3:
    case 6: dx = wx; dy = wy; break;    // above right
    default: dx = wx; dy = -wy; break;  // below right
    }
}

GRAPHICS& GRAPHICS::PAINTSTRINGSHADOW(double x, double y, const std::string& text, double anchor) {
    double dx, dy;
    shadowOffsets(shadowDistance(), dx, dy);
    const DWORD colour = _NTEXTCOLOR;
    _NTEXTCOLOR = _NSHADOWCOLOR;
    OBJECTSTRING shadow(this, x + dx, y + dy, text, anchor, 10, false);
    if (_ODEVICE)
        _ODEVICE->DRAW(shadow);
    _NTEXTCOLOR = colour;
    OBJECTSTRING front(this, x - dx, y - dy, text, anchor, 10, false);
    if (_ODEVICE)
        _ODEVICE->DRAW(front);
    shadow.DESTROY();
    front.DESTROY();
    return *this;
}

GRAPHICS& GRAPHICS::PAINTSTRING3D(double x, double y, const std::string& text, double anchor) {
    const double d = shadowDistance();
    const DWORD colour = _NTEXTCOLOR;
    _NTEXTCOLOR = _NSHADOWCOLOR;
    double lastX = -1, lastY = -1;
    for (double s = d; s >= -d + 0.5; s -= 0.5) {
        double dx, dy;
        shadowOffsets(s, dx, dy);
        const double layerX = x + dx, layerY = y + dy;
        if (std::floor(layerX) != lastX && std::floor(layerY) != lastY) {
            OBJECTSTRING layer(this, layerX, layerY, text, anchor, 10, false);
            drawAndDestroy(layer);
            lastX = std::floor(layerX);
            lastY = std::floor(layerY);
        }
    }
    _NTEXTCOLOR = colour;
    double dx, dy;
    shadowOffsets(d, dx, dy);
    OBJECTSTRING front(this, x - dx, y - dy, text, anchor, 10, false);
    drawAndDestroy(front);
    return *this;
}
