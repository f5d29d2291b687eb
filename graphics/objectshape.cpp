#include "graphics/objectshape.h"

#include <algorithm>
#include <cstdint>

#include "platform/runtime.h"

void OBJECTSHAPE::DESTROY() {
    DRAWOBJECT::DESTROY();
    _OSURFACE = nullptr;
}

platform::DC* OBJECTSHAPE::SELECTDRAWDC(int32_t nPass) const {
    if (!_OSURFACE || !_OSURFACE->_ODEVICE)
        return nullptr;
    const platform::DrawingDevice& device = *_OSURFACE->_ODEVICE;
    if (nPass == 1) {
        switch (device._NDEVICETYP) {
        case 0:
        case 1:
            return HANDLE();
        case 2:
            return device._PBITMAPDC;
        case 3:
            return device._PMETAFILEDC;
        default:
            return nullptr;
        }
    }
    if (nPass == 2 && device._NDEVICETYP == 0)
        return _OSURFACE->_PREFRESHMEMDC.get();
    return nullptr;
}

platform::Brush OBJECTSHAPE::CREATEBMPBRUSH(const std::vector<uint32_t>& aPattern) const {
    return platform::Brush::dibPattern(aPattern);
}

OBJECTSHAPE& OBJECTSHAPE::INIT() {
    initDrawObject(POINT{0, 0});
    return *this;
}

// The sum is taken in 64 bits and clamped: a world point far outside the
// surface maps far outside it instead of overflowing.
namespace {
int32_t offsetPlus(int32_t offset, int32_t scaled) {
    const int64_t v = static_cast<int64_t>(offset) + scaled;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace
int32_t OBJECTSHAPE::deviceX(double worldX) const {
    return offsetPlus(_OSURFACE->_NOFFSETX, R(worldX * _OSURFACE->_FFACTORX));
}
int32_t OBJECTSHAPE::deviceY(double worldY) const {
    return offsetPlus(_OSURFACE->_NOFFSETY, R(worldY * _OSURFACE->_FFACTORY));
}
int32_t OBJECTSHAPE::lengthX(double world) const { return R(world * _OSURFACE->_FFACTORX); }
int32_t OBJECTSHAPE::lengthY(double world) const { return R(world * _OSURFACE->_FFACTORY); }

OBJECTSHAPE::DeviceBox OBJECTSHAPE::areaToDevice(double x, double y, double w, double h, int32_t anchor) const {
    DeviceBox b;
    b.x = deviceX(x);
    b.y = deviceY(y);
    b.w = lengthX(w);
    b.h = lengthY(h);
    if (anchor != 0)
        _OSURFACE->GETORIGINPOINT(b.x, b.y, b.w, b.h, anchor);
    return b;
}

OBJECTSHAPE::FillPlan OBJECTSHAPE::shapeFill(int32_t nFill) const {
    FillPlan plan;
    if (nFill != 1)
        return plan;
    int32_t code = _OSURFACE->_NFILLPATTERN;
    if (code == 160)
        return plan;
    plan.filled = true;
    bool transparent = code > 127;
    plan.brushCode = transparent ? code - 128 : code;
    plan.opaque = !transparent;
    return plan;
}

OBJECTSHAPE::FillPlan OBJECTSHAPE::polygonFill(int32_t nFill) const {
    FillPlan plan;
    int32_t code = _OSURFACE->_NFILLPATTERN;
    bool transparent = code > 127;
    plan.brushCode = transparent ? code - 128 : code;
    plan.filled = nFill == 1;
    plan.opaque = plan.filled && !transparent;
    return plan;
}

platform::Brush OBJECTSHAPE::fillBrush(const FillPlan& plan) const {
    if (!plan.filled)
        return platform::Brush::null();
    if (plan.brushCode == 32)
        return platform::Brush::solid(_OSURFACE->_NFILLCOLOR);
    if (plan.brushCode == 64)
        return CREATEBMPBRUSH(_OSURFACE->_AFILLPATTERN);
    return platform::Brush::hatched(plan.brushCode, _OSURFACE->_NFILLHATCHCOL);
}

OBJECTSHAPE::FigurePass::FigurePass(const OBJECTSHAPE& object, platform::DC& dc, const FillPlan& plan, bool withPen)
    : select_(dc) {
    const GRAPHICS& g = *object._OSURFACE;
    select_.brush(object.fillBrush(plan));
    if (withPen)
        select_.pen(platform::Pen::create(g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR));
    if (plan.filled && plan.opaque)
        select_.bkColor(g._NFILLCOLOR).bkMode(platform::OPAQUE);
    else
        select_.bkMode(platform::TRANSPARENT);
    select_.rop(g._NRASTERMODE);
}

OBJECTSHAPE::LinePass::LinePass(const OBJECTSHAPE& object, platform::DC& dc) : select_(dc) {
    const GRAPHICS& g = *object._OSURFACE;
    select_.pen(platform::Pen::createExt(g._NLINECAP | g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR))
        .bkMode(platform::TRANSPARENT)
        .rop(g._NRASTERMODE);
}

OBJECTDEVICEVALUES::OBJECTDEVICEVALUES(GRAPHICS* oGraphics) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTDEVICEVALUES::DRAW() {
    platform::DC* dc = SELECTDRAWDC(1);
    _OSURFACE->_NPIXPROINCHX = dc ? static_cast<uint32_t>(dc->getDeviceCaps(platform::LOGPIXELSX)) : 0;
    _OSURFACE->_NPIXPROINCHY = dc ? static_cast<uint32_t>(dc->getDeviceCaps(platform::LOGPIXELSY)) : 0;
}

OBJECTREFRESHBMPGEN::OBJECTREFRESHBMPGEN(GRAPHICS* oGraphics) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTREFRESHBMPGEN::DRAW() {
    GRAPHICS& g = *_OSURFACE;
    const int32_t W = g._ODIM.WIDTH, H = g._ODIM.HEIGHT, X = g._OORIGIN.X, Y = g._OORIGIN.Y, T = g._NTOPSPACE;
    platform::DC* window = SELECTDRAWDC(1);
    g._PREFRESHMEMDC = platform::DC::createCompatible(window);
    platform::DC& mem = *g._PREFRESHMEMDC;
    mem.setMapMode(platform::MM_ANISOTROPIC);
    mem.setWindowOrg(0, T);
    mem.setWindowExt(W, -H);
    mem.setViewportOrg(0, H - 1);
    mem.setViewportExt(W, H);
    g._PREFRESHBMP = std::make_unique<platform::Bitmap>(X + W, Y + H + T);
    g._PREFRESHBMPOLD = mem.selectBitmap(g._PREFRESHBMP.get());
    platform::Brush brush = platform::Brush::solid(g._NBACKGRCOLOR);
    platform::ScopedSelect select(mem);
    select.brush(brush);
    mem.fillRect(X, Y - 1, W, H, brush);
}

OBJECTREFRESHBMP::OBJECTREFRESHBMP(GRAPHICS* oGraphics, const BOUNDINGBOX& oArea) : _OAREA(oArea) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTREFRESHBMP::DRAW() {
    if (!_OAREA)
        return;
    const int32_t L = _OAREA->LEFT(), B = _OAREA->BOTTOM() - 1, w = _OAREA->WIDTH, h = _OAREA->HEIGHT;
    platform::DC* window = SELECTDRAWDC(1);
    platform::DC* refresh = _OSURFACE->_PREFRESHMEMDC.get();
    if (w > 0 && h > 0 && window && refresh)
        window->bitBlt(L, B, w, h, *refresh, L + _OSURFACE->_NSCROLLOFFSX, B + _OSURFACE->_NSCROLLOFFSY);
}

void OBJECTREFRESHBMP::DESTROY() {
    OBJECTSHAPE::DESTROY();
    _OAREA.reset();
}
