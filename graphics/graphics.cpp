// The drawing surface: construction, world coordinates, device parameters,
// refresh bitmap and destruction.
#include "graphics/graphics.h"

#include "graphics/gmath.h"
#include "graphics/objectshape.h"
#include "platform/runtime.h"

namespace {
GRAPHICS::FractalMaker& fractalMaker() {
    static GRAPHICS::FractalMaker maker;
    return maker;
}
}  // namespace

GRAPHICS::GRAPHICS(platform::DrawingDevice* device) { init(device, 1, nullptr); }

GRAPHICS::GRAPHICS(platform::DrawingDevice* device, double ignored) {
    const double a[] = {ignored};
    init(device, 2, a);
}

GRAPHICS::GRAPHICS(platform::DrawingDevice* device, double ignored1, double ignored2, double ignored3) {
    const double a[] = {ignored1, ignored2, ignored3};
    init(device, 4, a);
}

GRAPHICS::GRAPHICS(platform::DrawingDevice* device, double width, double height) {
    const double a[] = {width, height};
    init(device, 3, a);
}

GRAPHICS::GRAPHICS(platform::DrawingDevice* device, double x, double y, double width, double height) {
    const double a[] = {x, y, width, height};
    init(device, 5, a);
}

GRAPHICS::~GRAPHICS() {
    if (!destroyed_)
        DESTROY();
}

void GRAPHICS::init(platform::DrawingDevice* device, int argumentCount, const double* a) {
    // The field initialiser: the pattern array, the floats at 0.0.
    _AFILLPATTERN.assign(64, 0);
    _ODEVICE = device;
    if (argumentCount == 5) {
        _NPOSX = static_cast<DWORD>(R(a[0]));
        _NPOSY = static_cast<DWORD>(R(a[1]));
        _NWIDTH = R(a[2]);
        _NHEIGHT = R(a[3]);
        _LFULLCANVAS = false;
    } else if (argumentCount == 3) {
        _NPOSX = 0;
        _NPOSY = 0;
        _NWIDTH = R(a[0]);
        _NHEIGHT = R(a[1]);
        _LFULLCANVAS = false;
    } else {
        _LFULLCANVAS = true;
    }
    if (gaColorTable.empty())
        SETCOLORARRAY();
    _NREFRESHWIDTH = 0;
    _NREFRESHHEIGHT = 0;
    _NBACKGRCOLOR = CHANGENUM2RGB(15);
    _NLINECOLOR = CHANGENUM2RGB(16);
    _NTEXTCOLOR = CHANGENUM2RGB(16);
    _NSHADOWCOLOR = CHANGENUM2RGB(8);
    _NGRADIENTCOLOR = CHANGENUM2RGB(16);
    _NFILLCOLOR = CHANGENUM2RGB(15);
    _NFILLHATCHCOL = CHANGENUM2RGB(16);
    _NFILLPATTERN = 32;
    _NLINEPATTERN = 0;
    _NLINECAP = 0x11200;
    _NRASTERMODE = 13;
    _NLINEWIDTH = 1;
    _LBLACKWHITE = false;
    _FFACTORX = 1.0;
    _FFACTORY = 1.0;
    _NORIGINX = 0;
    _NORIGINY = 0;
    _FSHADOWDISTANCE = 4.0;
    _NSHADOWDIRECTION = 7;
    _NMARKERLINEWIDTH = 1;
    _NMARKERSURF = 5;
    _FMARKERSIZE = 5.67;
    _R4TOP = 0.0f;
    _R4TOPV = 0.0f;
    _AFILLPATTERN.assign(64, CHANGENUM2BGR(15));
    INTERNSETDEVPAR();
    SETSTRINGFONT(32, 10.0, 10.0, 0, 0, 0.0);
}

GRAPHICS::LONG GRAPHICS::GETDEVICETYPE() const { return _ODEVICE ? _ODEVICE->_NDEVICETYP : 0; }

GRAPHICS& GRAPHICS::SETWORLDORIGIN(double x, double y) {
    _NORIGINX = R(x);
    _NORIGINY = R(y);
    _NOFFSETX = _OORIGIN.X + _NORIGINX;
    _NOFFSETY = _OORIGIN.Y + _NORIGINY;
    return *this;
}

GRAPHICS& GRAPHICS::SETWORLDSYSTEM(double factorX, double factorY) {
    _FFACTORX = factorX;
    _FFACTORY = factorY;
    return *this;
}

GRAPHICS& GRAPHICS::SETWORLDSYSNORM(std::optional<bool> centred) {
    bool c = centred.value_or(false);
    const double width = _ODIM.WIDTH, height = _ODIM.HEIGHT;
    SETWORLDSYSTEM(width / 1000.0, height / 1000.0);
    if (c)
        SETWORLDORIGIN(width / 2.0, height / 2.0);
    else
        SETWORLDORIGIN(1, 1);
    return *this;
}

void GRAPHICS::drawAndDestroy(OBJECTSHAPE& object) {
    if (_ODEVICE)
        _ODEVICE->DRAW(object);
    object.DESTROY();
}

GRAPHICS& GRAPHICS::INTERNSETDEVPAR() {
    if (!_ODEVICE)
        return *this;
    _NTOPSPACE = 0;
    BOUNDINGBOX canvas = _ODEVICE->CANVASAREA();
    int32_t canvasWidth = canvas.WIDTH, canvasHeight = canvas.HEIGHT;
    const bool window = _ODEVICE->_NDEVICETYP == 0;
    if (window && !_ODEVICE->isShellOrScrollWindow()) {
        platform::ToolBarInfo bar = _ODEVICE->TOOLBAR();
        if (bar.exists && bar.ownedBySelf) {
            _NTOPSPACE = bar.height;
            canvasHeight -= bar.height;
        }
    }
    if (_LFULLCANVAS) {
        _NMAXWIDTH = canvasWidth;
        _NMAXHEIGHT = canvasHeight;
        _OORIGIN = POINT{0, 0};
    } else {
        _NMAXWIDTH = _NWIDTH;
        _NMAXHEIGHT = _NHEIGHT;
        _OORIGIN = POINT{static_cast<int32_t>(_NPOSX), static_cast<int32_t>(_NPOSY)};
    }
    _NMAXWIDTH = std::max<LONG>(_NMAXWIDTH, 0);
    _NMAXHEIGHT = std::max<LONG>(_NMAXHEIGHT, 0);
    _ODIM = DIMENSION{_NMAXWIDTH, _NMAXHEIGHT};
    if (window) {
        _NSCREENWIDTH = GETMONITORWIDTH();
        _NSCREENHEIGHT = GETMONITORHEIGHT();
    } else {
        _NSCREENWIDTH = canvasWidth;
        _NSCREENHEIGHT = canvasHeight;
    }
    _NOFFSETX = _OORIGIN.X + _NORIGINX;
    _NOFFSETY = _OORIGIN.Y + _NORIGINY;
    if (window && (_NMAXWIDTH != _NREFRESHWIDTH || _NMAXHEIGHT != _NREFRESHHEIGHT)) {
        INTERNGENREFRESHBMP();
        _NREFRESHWIDTH = _NMAXWIDTH;
        _NREFRESHHEIGHT = _NMAXHEIGHT;
    }
    SETBACKGROUNDCOLOR();
    INTERNGETDEVVALUES();
    return *this;
}

GRAPHICS& GRAPHICS::INTERNGETDEVVALUES() {
    OBJECTDEVICEVALUES object(this);
    drawAndDestroy(object);
    return *this;
}

GRAPHICS& GRAPHICS::INTERNGENREFRESHBMP() {
    if (_PREFRESHMEMDC)
        INTERNFREEREFRESHBMP();
    OBJECTREFRESHBMPGEN object(this);
    drawAndDestroy(object);
    return *this;
}

GRAPHICS& GRAPHICS::INTERNFREEREFRESHBMP() {
    if (_PREFRESHMEMDC)
        _PREFRESHMEMDC->selectBitmap(_PREFRESHBMPOLD);
    _PREFRESHBMP.reset();
    _PREFRESHMEMDC.reset();
    _PREFRESHBMPOLD = nullptr;
    return *this;
}

GRAPHICS& GRAPHICS::INTERNFREESAVEDBMP() {
    if (_PSAVEMEMDC)
        _PSAVEMEMDC->selectBitmap(_PSAVEBMPOLD);
    _PSAVEBMP.reset();
    _PSAVEMEMDC.reset();
    _PSAVEBMPOLD = nullptr;
    return *this;
}

GRAPHICS& GRAPHICS::INTERNREFRESH(const BOUNDINGBOX& area) {
    OBJECTREFRESHBMP object(this, area);
    drawAndDestroy(object);
    return *this;
}

GRAPHICS& GRAPHICS::DESTROY() {
    if (_PREFRESHMEMDC)
        INTERNFREEREFRESHBMP();
    if (_PSAVEMEMDC)
        INTERNFREESAVEDBMP();
    _PFONT.reset();
    if (_OSHAPEHANDLE) {
        _OSHAPEHANDLE->DESTROY();
        _OSHAPEHANDLE.reset();
    }
    _ODEVICE = nullptr;
    _ODIM = DIMENSION{};
    _OORIGIN = POINT{};
    _AFILLPATTERN.clear();
    _PSAVEBMP.reset();
    _PSAVEBMPOLD = nullptr;
    _PREFRESHBMP.reset();
    _PREFRESHBMPOLD = nullptr;
    destroyed_ = true;
    return *this;
}

void GRAPHICS::setFractalMaker(FractalMaker maker) { fractalMaker() = std::move(maker); }

GRAPHICS& GRAPHICS::PAINTFRACTAL(const USUAL& x1, const USUAL& y1, const USUAL& x2, const USUAL& y2,
                                 const USUAL& anchor, const USUAL& parameters, const USUAL& interactive) {
    if (!fractalMaker())
        return *this;
    std::unique_ptr<OBJECTSHAPE> object = fractalMaker()(*this, x1, y1, x2, y2, anchor, parameters, interactive);
    if (object)
        drawAndDestroy(*object);
    return *this;
}
