// The .bmp writer and the drawing object that saves the surface's drawing
// area (or a box of it) with it.
#include "graphics/bmpwriter.h"

#include <algorithm>
#include <limits>

#include "graphics/objects.h"
#include "platform/fileio.h"
#include "platform/runtime.h"

namespace {

// The bits per pixel of bitmaps compatible with a context: a window's are
// the screen's, memory bitmaps and other contexts hold 32-bit pixels.
int sourceDepth(int32_t deviceType) { return deviceType == 0 ? platform::screenColourDepth() : 32; }

int32_t clampToInt(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

OBJECTBMPFILE::OBJECTBMPFILE(GRAPHICS* oGraphics, double x, double y, double width, double height,
                             std::string cFile, double nAnchor)
    : _FPOSX(x),
      _FPOSY(y),
      _FWIDTH(width),
      _FHEIGHT(height),
      _CFILENAME(std::move(cFile)),
      _NANCHOR(static_cast<uint16_t>(R(nAnchor))) {
    _OSURFACE = oGraphics;
    INIT();
}

bool copySurfaceBox(const OBJECTSHAPE& object, double x, double y, double width, double height, uint16_t anchor,
                    platform::Bitmap& out) {
    if (!object._OSURFACE || !object._OSURFACE->_ODEVICE)
        return false;
    GRAPHICS& g = *object._OSURFACE;
    const platform::DC* source = object.SELECTDRAWDC(g._ODEVICE->_NDEVICETYP == 0 ? 2 : 1);
    if (!source || !source->isRaster())
        return false;

    int64_t bx, by, bw, bh;
    if (width != 0.0 && height != 0.0) {
        int32_t px = clampToInt(static_cast<int64_t>(g._NOFFSETX) + R(x * g._FFACTORX));
        int32_t py = clampToInt(static_cast<int64_t>(g._NOFFSETY) + R(y * g._FFACTORY));
        const int32_t pw = R(width * g._FFACTORX), ph = R(height * g._FFACTORY);
        if (anchor != 0)
            g.GETORIGINPOINT(px, py, pw, ph, anchor);
        bx = px;
        by = py;
        bw = pw;
        bh = ph;
    } else {
        bx = g._OORIGIN.X;
        by = g._OORIGIN.Y;
        bw = g._ODIM.WIDTH;
        bh = g._ODIM.HEIGHT;
    }
    // Kept inside the drawing area, which may lie away from the device's
    // corner, and never empty.
    const int64_t left = g._OORIGIN.X, bottom = g._OORIGIN.Y;
    const int64_t areaW = std::max<int64_t>(g._ODIM.WIDTH, 1), areaH = std::max<int64_t>(g._ODIM.HEIGHT, 1);
    bx = std::max(left, std::min(bx, left + areaW - 1));
    by = std::max(bottom, std::min(by, bottom + areaH - 1));
    bw = std::max<int64_t>(1, std::min(bw, left + areaW - bx));
    bh = std::max<int64_t>(1, std::min(bh, bottom + areaH - by));

    out = platform::Bitmap(static_cast<int32_t>(bw), static_cast<int32_t>(bh));
    if (platform::isEmptyBitmap(out))
        return false;
    // The source counts y upward: its rows y to y + h - 1 lie above logical
    // row y - 1; the block transfer keeps them upright.
    std::unique_ptr<platform::DC> memory = platform::DC::createCompatible(source);
    platform::Bitmap* old = memory->selectBitmap(&out);
    memory->bitBlt(0, 0, static_cast<int32_t>(bw), static_cast<int32_t>(bh), *source, static_cast<int32_t>(bx),
                   static_cast<int32_t>(by - 1));
    memory->selectBitmap(old);
    return true;
}

void OBJECTBMPFILE::DRAW() {
    platform::Bitmap area(1, 1);
    if (!copySurfaceBox(*this, _FPOSX, _FPOSY, _FWIDTH, _FHEIGHT, _NANCHOR, area))
        return;
    // Without readable pixels there is nothing to save, and an existing
    // file is left as it is.
    const std::string bytes = encodeBmp(area, sourceDepth(_OSURFACE->_ODEVICE->_NDEVICETYP));

    const platform::FileHandle file = platform::createFile(_CFILENAME);
    if (file == platform::invalidFile)
        return;
    if (!bytes.empty())
        platform::writeFile(file, bytes.data(), bytes.size());
    platform::closeFile(file);
}

GRAPHICS& GRAPHICS::SETBMPCANVASTOFILE(const std::string& file) {
    return SETBMPAREATOFILE(0, 0, 0, 0, file, 0);
}

GRAPHICS& GRAPHICS::SETBMPAREATOFILE(double x, double y, double width, double height, const std::string& file,
                                     double anchor) {
    if (!_ODEVICE || _ODEVICE->_NDEVICETYP == 1)
        return *this;
    OBJECTBMPFILE o(this, x, y, width, height, file, anchor);
    drawAndDestroy(o);
    return *this;
}
