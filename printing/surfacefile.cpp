#include "printing/surfacefile.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "graphics/bmpwriter.h"
#include "platform/dc.h"
#include "platform/runtime.h"
#include "printing/capture.h"
#include "printing/gifwriter.h"

namespace {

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
    return copySurfaceBox(*this, _FPOSX, _FPOSY, _FWIDTH, _FHEIGHT, _WANCHOR, out);
}

OBJECTGIFFILE::OBJECTGIFFILE(GRAPHICS* oGraphics, double x, double y, double width, double height,
                             std::string cFile, double nAnchor)
    : SurfaceFileObject(oGraphics, x, y, width, height, std::move(cFile), nAnchor) {}

void OBJECTGIFFILE::DRAW() {
    platform::Bitmap box(1, 1);
    if (!copyBox(box))
        return;
    // The writer codes the bottom row first: hand it the box mirrored.
    platform::mirrorRows(box);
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
