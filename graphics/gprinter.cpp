#include "graphics/gprinter.h"

#include "platform/runtime.h"

namespace {

// A percentage of a device size, in whole device units.
int32_t share(int32_t size, double percent) { return R(size * percent / 100.0); }

// A position: its own percentage of its own size when it is 0 or more; when
// negative, the partner's percentage of the partner's size, if that
// percentage is above 0; else -1.
int32_t fromOwnOrPartner(const USUAL& own, int32_t ownSize, const USUAL& partner, int32_t partnerSize) {
    if (own.isNumber() && own.asNumber() >= 0)
        return share(ownSize, own.asNumber());
    if (own.isNumber() && partner.isNumber() && partner.asNumber() > 0)
        return share(partnerSize, partner.asNumber());
    return -1;
}

// The second value of a pair: its percentage when 0 or more; when negative,
// the first value as computed; -1 when it is no number.
int32_t fromOwnOrFirst(const USUAL& own, int32_t ownSize, int32_t first) {
    if (!own.isNumber())
        return -1;
    if (own.asNumber() >= 0)
        return share(ownSize, own.asNumber());
    return first;
}

}  // namespace

GPRINTER::GPRINTER(const std::string& cJob, const platform::PRINTINGDEVICE* oPrintingDevice, const USUAL& nPosX,
                   const USUAL& nPosY, const USUAL& nWidth, const USUAL& nHeight)
    : platform::PRINTER(cJob, oPrintingDevice) {
    const BOUNDINGBOX canvas = CANVASAREA();
    const int32_t W = canvas.WIDTH, H = canvas.HEIGHT;
    _NPRINTX = fromOwnOrPartner(nPosX, W, nPosY, H);
    _NPRINTY = fromOwnOrFirst(nPosY, H, _NPRINTX);
    if (_NPRINTX < 0)
        _NPRINTX = 0;
    if (_NPRINTY < 0)
        _NPRINTY = 0;
    _NPRINTWIDTH = fromOwnOrPartner(nWidth, W, nHeight, H);
    _NPRINTHEIGHT = fromOwnOrFirst(nHeight, H, _NPRINTWIDTH);
    if (_NPRINTWIDTH < 1)
        _NPRINTWIDTH = W;
    if (_NPRINTHEIGHT < 1)
        _NPRINTHEIGHT = H;
    _NDEVICETYP = 1;
    if (platform::PrinterDevice* device = drawingDevice()) {
        device->_NDEVICETYP = _NDEVICETYP;
        _OGRAPHICS = std::make_unique<GRAPHICS>(device, _NPRINTX, _NPRINTY, _NPRINTWIDTH, _NPRINTHEIGHT);
    }
}

GPRINTER::~GPRINTER() {
    if (_OGRAPHICS) {
        _OGRAPHICS->DESTROY();
        _OGRAPHICS.reset();
    }
}

void GPRINTER::PAINTNEW() {
    GRAPHICS* g = _OGRAPHICS.get();
    if (!g)
        return;
    g->INTERNSETDEVPAR();
    const DIMENSION area = g->_ODIM;
    if (area.WIDTH <= 10 || area.HEIGHT <= 10)
        return;
    g->SETCLIPREGION(g->_OORIGIN.X, g->_OORIGIN.Y, area.WIDTH, area.HEIGHT, 0);
    PAINT();
}

void GPRINTER::DESTROY() {
    if (isDestroyed())
        return;
    if (_OGRAPHICS) {
        _OGRAPHICS->DESTROY();
        _OGRAPHICS.reset();
    }
    platform::PRINTER::DESTROY();
}
