#include "printing/surfacefile.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/dc.h"
#include "platform/runtime.h"
#include "printing/capture.h"
#include "printing/gifwriter.h"

namespace {

int32_t clampToInt(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The anchor code as a 16-bit number; codes outside that range name no
// point of the box and leave the reference point the lower-left corner.
uint16_t anchorCode(double nAnchor) {
    const int32_t code = R(nAnchor);
    return code >= 0 && code <= 0xFFFF ? static_cast<uint16_t>(code) : 0;
}

}  // namespace

SurfaceFileObject::SurfaceFileObject(GRAPHICS* oGraphics, double x, double y, double width, double height,
                                     std::string cFile, double nAnchor)
    : _FPOSX(static_cast<float>(x)),
      _FPOSY(static_cast<float>(y)),
      _FWIDTH(static_cast<float>(width)),
      _FHEIGHT(static_cast<float>(height)),
      _CIMAGEFILE(std::move(cFile)),
      _WANCHOR(anchorCode(nAnchor)) {
    _OSURFACE = oGraphics;
    INIT();
}

bool SurfaceFileObject::copyBox(platform::Bitmap& out) const {
    if (!_OSURFACE || !_OSURFACE->_ODEVICE)
        return false;
    GRAPHICS& g = *_OSURFACE;
    // A window is read from its refresh bitmap: the file holds what the
    // surface drew, also where other windows cover it on the screen.
    const platform::DC* source = SELECTDRAWDC(g._ODEVICE->_NDEVICETYP == 0 ? 2 : 1);
    if (!source || !source->isRaster())
        return false;

    int64_t x, y, w, h;
    if (_FWIDTH != 0.0f && _FHEIGHT != 0.0f) {
        int32_t px = clampToInt(static_cast<int64_t>(g._NOFFSETX) + R(_FPOSX * g._FFACTORX));
        int32_t py = clampToInt(static_cast<int64_t>(g._NOFFSETY) + R(_FPOSY * g._FFACTORY));
        const int32_t pw = R(_FWIDTH * g._FFACTORX), ph = R(_FHEIGHT * g._FFACTORY);
        if (_WANCHOR > 0)
            g.GETORIGINPOINT(px, py, pw, ph, _WANCHOR);
        x = px;
        y = py;
        w = pw;
        h = ph;
    } else {
        x = g._OORIGIN.X;
        y = g._OORIGIN.Y;
        w = g._ODIM.WIDTH;
        h = g._ODIM.HEIGHT;
    }
    // Kept inside the drawing area, which may lie away from the device's
    // corner, and never empty.
    const int64_t left = g._OORIGIN.X, bottom = g._OORIGIN.Y;
    const int64_t areaW = std::max<int64_t>(g._ODIM.WIDTH, 1), areaH = std::max<int64_t>(g._ODIM.HEIGHT, 1);
    x = std::max(left, std::min(x, left + areaW - 1));
    y = std::max(bottom, std::min(y, bottom + areaH - 1));
    w = std::max<int64_t>(1, std::min(w, left + areaW - x));
    h = std::max<int64_t>(1, std::min(h, bottom + areaH - y));

    out = platform::Bitmap(static_cast<int32_t>(w), static_cast<int32_t>(h));
    if (out.image().isNull())
        return false;
    // The source counts y upward: its rows y to y + h - 1 lie above logical
    // row y - 1; the block transfer keeps them upright.
    std::unique_ptr<platform::DC> memory = platform::DC::createCompatible(source);
    platform::Bitmap* old = memory->selectBitmap(&out);
    memory->bitBlt(0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h), *source, static_cast<int32_t>(x),
                   static_cast<int32_t>(y - 1));
    memory->selectBitmap(old);
    return true;
}

OBJECTGIFFILE::OBJECTGIFFILE(GRAPHICS* oGraphics, double x, double y, double width, double height,
                             std::string cFile, double nAnchor)
    : SurfaceFileObject(oGraphics, x, y, width, height, std::move(cFile), nAnchor) {}

void OBJECTGIFFILE::DRAW() {
    platform::Bitmap box(1, 1);
    if (!copyBox(box))
        return;
    // The writer codes the bottom row first: hand it the box mirrored.
    box.image() = box.image().mirrored(false, true);
    SAVEIMAGEGIF(_CIMAGEFILE, box);
}

OBJECTIMGFILE::OBJECTIMGFILE(GRAPHICS* oGraphics, double x, double y, double width, double height,
                             std::string cFile, double nAnchor)
    : SurfaceFileObject(oGraphics, x, y, width, height, std::move(cFile), nAnchor) {}

void OBJECTIMGFILE::DRAW() {
    platform::Bitmap box(1, 1);
    if (!copyBox(box))
        return;
    SAVEIMAGEOLE(_CIMAGEFILE, box);
}

namespace {

template <class Object>
GRAPHICS& saveArea(GRAPHICS& surface, double x, double y, double width, double height,
                   const std::string& file, double anchor) {
    if (!surface._ODEVICE || surface._ODEVICE->_NDEVICETYP == 1)
        return surface;
    Object object(&surface, x, y, width, height, file, anchor);
    surface.drawAndDestroy(object);
    return surface;
}

}  // namespace

GRAPHICS& SETGIFCANVASTOFILE(GRAPHICS& surface, const std::string& file) {
    return saveArea<OBJECTGIFFILE>(surface, 0, 0, 0, 0, file, 0);
}

GRAPHICS& SETGIFAREATOFILE(GRAPHICS& surface, double x, double y, double width, double height,
                           const std::string& file, double anchor) {
    return saveArea<OBJECTGIFFILE>(surface, x, y, width, height, file, anchor);
}

GRAPHICS& SETIMGCANVASTOFILE(GRAPHICS& surface, const std::string& file) {
    return saveArea<OBJECTIMGFILE>(surface, 0, 0, 0, 0, file, 0);
}

GRAPHICS& SETIMGAREATOFILE(GRAPHICS& surface, double x, double y, double width, double height,
                           const std::string& file, double anchor) {
    return saveArea<OBJECTIMGFILE>(surface, x, y, width, height, file, anchor);
}
