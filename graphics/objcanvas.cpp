// Clip regions, canvases and gradients, the saved area and the spot canvas.
#include <algorithm>
#include <cmath>

#include "graphics/gmath.h"
#include "graphics/objects.h"
#include "platform/runtime.h"

namespace {

// Rounds with R, then keeps the low 16 bits.
uint16_t word(double v) { return static_cast<uint16_t>(R(v)); }

struct Rgb {
    int32_t c[3];
};
// The red byte is the lowest; bytesOf and colorrefOf are inverses for channel values 0 to 255.
Rgb bytesOf(uint32_t colorref) { return {{int32_t(colorref & 0xFF), int32_t((colorref >> 8) & 0xFF), int32_t((colorref >> 16) & 0xFF)}}; }
uint32_t colorrefOf(const Rgb& v) {
    return static_cast<uint32_t>(v.c[0]) | (static_cast<uint32_t>(v.c[1]) << 8) | (static_cast<uint32_t>(v.c[2]) << 16);
}

// One step of a colour ramp: each channel moves from S towards E by the
// ratio, unless it has already reached or passed E.
void stepColour(Rgb& current, const Rgb& start, const Rgb& end, double ratio) {
    for (int i = 0; i < 3; ++i) {
        const int32_t s = start.c[i], e = end.c[i], c = current.c[i];
        // A channel that has reached or passed E stays put, so each channel stops at its own end
        // colour.
        if (s == e || (s < e && c >= e) || (s > e && c <= e))
            continue;
        // Each step is measured from S, not from the current colour: s=0, e=255 and ratio 0.2 give
        // R(51.0).
        current.c[i] = std::clamp<int32_t>(s + R((e - s) * ratio), 0, 255);
    }
}

// The spread of a gradient of intensity f (already limited to 0.1 to 20).
double spreadOf(double f) { return f <= 10.0 ? 5.0 - 0.4 * f : 1.0 - 0.09 * (f - 10.0); }

}  // namespace

// --- clip region ---

OBJECTCLIPREGION::OBJECTCLIPREGION(GRAPHICS* oGraphics, platform::DrawingDevice* oDevice, double x, double y,
                                   double width, double height, double nMode, double nAnchor)
    : _OCLIPDEVICE(oDevice), _FX(x), _FY(y), _FWIDTH(width), _FHEIGHT(height),
      _NMODE(static_cast<uint32_t>(R(nMode))), _NANCHOR(static_cast<uint32_t>(R(nAnchor))) {
    _OSURFACE = oGraphics;
    if (_OCLIPDEVICE)
        _OCLIPDEVICE->DRAW(*this);
    INIT();
}

void OBJECTCLIPREGION::DRAW() {
    GRAPHICS& g = *_OSURFACE;
    int32_t x, y, w, h;
    // Mode 1 converts the values through deviceX, deviceY, lengthX and lengthY; any other mode
    // rounds them and uses them as pixels.
    if (_NMODE == 1) {
        x = deviceX(_FX);
        y = deviceY(_FY);
        w = lengthX(_FWIDTH);
        h = lengthY(_FHEIGHT);
    } else {
        x = R(_FX);
        y = R(_FY);
        w = R(_FWIDTH);
        h = R(_FHEIGHT);
    }
    // A non-zero anchor lets GETORIGINPOINT move x and y.
    if (_NANCHOR != 0)
        g.GETORIGINPOINT(x, y, w, h, _NANCHOR);
    // The surface keeps the unflipped clip values.
    g._NCLIPX = static_cast<uint32_t>(x);
    g._NCLIPY = static_cast<uint32_t>(y);
    g._NCLIPWIDTH = static_cast<uint32_t>(w);
    g._NCLIPHEIGHT = static_cast<uint32_t>(h);
    int32_t left = x, right = x + w, top, bottom;
    // y is flipped against the height. For a device of type 1 with height 300, y=10 and h=50 give
    // top 240 and bottom 290; otherwise _NMAXHEIGHT is used and bottom also adds _NTOPSPACE.
    if (g._ODEVICE && g._ODEVICE->_NDEVICETYP == 1) {
        const int32_t H = g._ODEVICE->CANVASAREA().HEIGHT;
        top = H - y - h;
        bottom = H - y;
    } else {
        top = g._NMAXHEIGHT - y - h;
        bottom = g._NMAXHEIGHT + g._NTOPSPACE - y;
    }
    // The region (left, top - 1, right + 1, bottom) in device pixels; it
    // replaces the context's clip region.
    const QRect region(left, top - 1, right + 1 - left, bottom - (top - 1));
    // The same rectangle is selected on every DC that eachDrawPass hands over.
    eachDrawPass([&](platform::DC& dc) {
        dc.selectClipRect(region);
    });
}

void OBJECTCLIPREGION::DESTROY() {
    OBJECTSHAPE::DESTROY();
    // The clip device pointer is dropped after the base DESTROY.
    _OCLIPDEVICE = nullptr;
}

// --- gradients ---

OBJECTGRADIENTCANVAS::OBJECTGRADIENTCANVAS(GRAPHICS* oGraphics, double fIntensity, double nMode)
    : _NMODE(word(nMode)), _FINTENSITY(fIntensity) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTGRADIENTCANVAS::DRAW() {
    GRAPHICS& g = *_OSURFACE;
    // Intensity is limited to 0..20; below 0.1 the canvas is only erased.
    const double f = std::clamp(_FINTENSITY, 0.0, 20.0);
    if (f < 0.1) {
        g.PAINTERASECANVAS();
        return;
    }
    const double k = spreadOf(f);
    // Y0 is one row above the origin, the same offset used by the erase and frame.
    const int32_t X = g._OORIGIN.X, Y0 = g._OORIGIN.Y - 1, W = g._ODIM.WIDTH, H = g._ODIM.HEIGHT;
    const Rgb S = bytesOf(g._NBACKGRCOLOR), E = bytesOf(g._NGRADIENTCOLOR);
    // Modes 0 and 1 paint rows; modes 2 and 3 paint columns, and n is the number of lines.
    const bool rows = _NMODE == 0 || _NMODE == 1;
    const int32_t n = (_NMODE == 2 || _NMODE == 3) ? W : H;
    eachDrawPass([&](platform::DC& dc) {
        platform::DC::Batch batch(dc);
        Rgb C = S;
        const float F = static_cast<float>(k * n);
        for (int32_t j = 1; j <= n; ++j) {
            stepColour(C, S, E, 1.0 - (F - j) / F);
            const platform::Brush brush = platform::Brush::solid(colorrefOf(C));
            if (rows) {
                // Mode 1 starts at the row at Y0 and moves on. Mode 0 starts H - 1 rows past it
                // and moves back.
                const int32_t p = _NMODE == 1 ? j : H - j + 1;
                dc.fillRect(X, Y0 + p - 1, X + W, Y0 + p, brush);
            } else {
                // Mode 3 starts at column X and moves on; the other column modes start at X + W -
                // 1 and move back.
                const int32_t p = _NMODE == 3 ? j : W - j + 1;
                dc.fillRect(X + p - 1, Y0, X + p, Y0 + H, brush);
            }
        }
    });
}

OBJECTGRADIENTAREA::OBJECTGRADIENTAREA(GRAPHICS* oGraphics, double x, double y, double w, double h, double nAnchor,
                                       double fIntensity, double nMode)
    : _FX(x), _FY(y), _FWIDTH(w), _FHEIGHT(h), _FINTENSITY(fIntensity), _NMODE(word(nMode)), _NANCHOR(word(nAnchor)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTGRADIENTAREA::DRAW() {
    GRAPHICS& g = *_OSURFACE;
    const double f = std::clamp(_FINTENSITY, 0.0, 20.0);
    if (f < 0.1) {
        g.PAINTERASEAREA(_FX, _FY, _FWIDTH, _FHEIGHT, _NANCHOR);
        return;
    }
    const double k = spreadOf(f);
    const DeviceBox b = areaToDevice(_FX, _FY, _FWIDTH, _FHEIGHT, _NANCHOR);
    const int32_t X = g._OORIGIN.X, Y = g._OORIGIN.Y, W = g._ODIM.WIDTH, H = g._ODIM.HEIGHT;
    const Rgb S = bytesOf(g._NBACKGRCOLOR), E = bytesOf(g._NGRADIENTCOLOR);
    // The ramp is built over the whole canvas, so an area matches the canvas gradient behind it.
    const int32_t n = (_NMODE == 2 || _NMODE == 3) ? W : H;
    int32_t skipBelow, stopAbove;
    switch (_NMODE) {
    case 1: skipBelow = b.y - Y; stopAbove = b.y + b.h - Y; break;
    case 0: skipBelow = Y + H - b.y - b.h; stopAbove = Y + H - b.y; break;
    case 3: skipBelow = b.x - X; stopAbove = b.x + b.w - X; break;
    default: skipBelow = X + W - b.x - b.w; stopAbove = X + W - b.x; break;
    }
    eachDrawPass([&](platform::DC& dc) {
        platform::DC::Batch batch(dc);
        Rgb C = S;
        const float F = static_cast<float>(k * n);
        for (int32_t j = 1; j <= n; ++j) {
            stepColour(C, S, E, 1.0 - (F - j) / F);
            // Colours are still stepped for skipped lines, so line j gets the same colour as in
            // the canvas gradient.
            if (j < skipBelow)
                continue;
            if (j > stopAbove)
                break;
            const platform::Brush brush = platform::Brush::solid(colorrefOf(C));
            switch (_NMODE) {
            case 1: {
                const int32_t p = Y + j;
                dc.fillRect(b.x, p - 1, b.x + b.w, p, brush);
                break;
            }
            case 0: {
                const int32_t p = Y + H - j + 1;
                dc.fillRect(b.x, p - 1, b.x + b.w, p, brush);
                break;
            }
            case 3: {
                const int32_t p = X + j;
                dc.fillRect(p - 1, b.y, p, b.y + b.h, brush);
                break;
            }
            default: {
                const int32_t p = X + W - j + 1;
                dc.fillRect(p - 1, b.y, p, b.y + b.h, brush);
                break;
            }
            }
        }
    });
}

// --- erase and frame ---

OBJECTERASECANVAS::OBJECTERASECANVAS(GRAPHICS* oGraphics) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTERASECANVAS::DRAW() {
    const GRAPHICS& g = *_OSURFACE;
    const int32_t X = g._OORIGIN.X, Y = g._OORIGIN.Y, W = g._ODIM.WIDTH, H = g._ODIM.HEIGHT;
    eachDrawPass([&](platform::DC& dc) {
        const platform::Brush brush = platform::Brush::solid(g._NBACKGRCOLOR);
        platform::ScopedSelect select(dc);
        select.brush(brush);
        // The same one-row upward offset as the gradients, covering W x H.
        dc.fillRect(X, Y - 1, X + W, Y - 1 + H, brush);
    });
}

OBJECTERASEAREA::OBJECTERASEAREA(GRAPHICS* oGraphics, double x, double y, double w, double h, double nAnchor)
    : _FX(x), _FY(y), _FWIDTH(w), _FHEIGHT(h), _NANCHOR(word(nAnchor)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTERASEAREA::DRAW() {
    const DeviceBox b = areaToDevice(_FX, _FY, _FWIDTH, _FHEIGHT, _NANCHOR);
    eachDrawPass([&](platform::DC& dc) {
        const platform::Brush brush = platform::Brush::solid(_OSURFACE->_NBACKGRCOLOR);
        platform::ScopedSelect select(dc);
        select.brush(brush);
        // The right and bottom passed are one less than b.x + b.w and b.y + b.h.
        dc.fillRect(b.x, b.y, b.x + b.w - 1, b.y + b.h - 1, brush);
    });
}

OBJECTFRAMECANVAS::OBJECTFRAMECANVAS(GRAPHICS* oGraphics) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTFRAMECANVAS::DRAW() {
    const GRAPHICS& g = *_OSURFACE;
    const int32_t X = g._OORIGIN.X, Y = g._OORIGIN.Y - 1, W = g._ODIM.WIDTH, H = g._ODIM.HEIGHT;
    eachDrawPass([&](platform::DC& dc) {
        platform::ScopedSelect select(dc);
        // A null brush leaves the inside untouched; only the outline is drawn with the surface's
        // line pattern, width and colour.
        select.brush(platform::Brush::null())
            .pen(platform::Pen::create(g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR))
            .bkMode(platform::TRANSPARENT);
        dc.rectangle(X, Y, X + W, Y + H);
    });
}

// --- saved area ---

OBJECTSAVEDAREA::OBJECTSAVEDAREA(GRAPHICS* oGraphics, double x, double y, double w, double h, double nAnchor)
    : _FX(x), _FY(y), _FWIDTH(w), _FHEIGHT(h), _NANCHOR(word(nAnchor)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTSAVEDAREA::DRAW() {
    // Without a saved bitmap nothing is drawn.
    if (!_OSURFACE->_PSAVEMEMDC)
        return;
    const DeviceBox b = areaToDevice(_FX, _FY, _FWIDTH, _FHEIGHT, _NANCHOR);
    eachDrawPass([&](platform::DC& dc) {
        // The saved bitmap is copied from its own origin 0,0 into the area.
        dc.bitBlt(b.x, b.y, b.w, b.h, *_OSURFACE->_PSAVEMEMDC, 0, 0);
    });
}

// --- spot canvas ---

OBJECTSPOTCANVAS::OBJECTSPOTCANVAS(GRAPHICS* oGraphics, double fIntensity, double nMode)
    : _FINTENSITY(fIntensity), _NSPOTMODE(word(nMode)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTSPOTCANVAS::DRAW() {
    GRAPHICS& g = *_OSURFACE;
    const double f = std::clamp(_FINTENSITY, 0.0, 20.0);
    if (f < 0.1) {
        g.PAINTERASECANVAS();
        return;
    }
    // Modes up to 3 are the straight gradients and go to PAINTGRADIENTCANVAS.
    if (_NSPOTMODE <= 3) {
        g.PAINTGRADIENTCANVAS(_FINTENSITY, _NSPOTMODE);
        return;
    }
    // The memory DC below is made compatible with this DC; without one nothing is drawn.
    platform::DC* device = SELECTDRAWDC(1);
    if (!device)
        return;
    const double k = spreadOf(f);
    const int32_t W = g._ODIM.WIDTH, H = g._ODIM.HEIGHT, x0 = g._OORIGIN.X, y0 = g._OORIGIN.Y - 1;
    const Rgb BG = bytesOf(g._NBACKGRCOLOR), GR = bytesOf(g._NGRADIENTCOLOR);

    // The ramp: 2W pixels in one row of a memory bitmap.
    std::unique_ptr<platform::DC> mem = platform::DC::createCompatible(device);
    // The ramp is built once, 2W pixels long, with its spread K = k * 2W; every row is then a copy
    // from it.
    platform::Bitmap ramp(2 * W, 1);
    platform::Bitmap* old = mem->selectBitmap(&ramp);
    {
        platform::DC::Batch batch(*mem);
        const double K = k * 2 * W;
        Rgb cur = BG;
        for (int32_t p = 1; p <= 2 * W; ++p) {
            stepColour(cur, BG, GR, 1.0 - (K - p) / K);
            mem->fillRect(p - 1, 0, p, 1, platform::Brush::solid(colorrefOf(cur)));
        }
    }
    // One row of the area per block transfer, its offset into the ramp
    // following a quarter ellipse.
    auto copyRows = [&](platform::DC& dc) {
        platform::DC::Batch batch(dc);
        for (int32_t j = 0; j <= H; ++j) {
            // Rows j run from 0 to H inclusive. Mode 6 copies from the bottom up. Modes 4 and 5
            // mirror the ramp through a width of -W starting at W + s, from the top and from the
            // bottom. Any other mode copies top-down.
            const int32_t s = W - R(W * std::cos(GASIN(static_cast<double>(H - j) / H)));
            switch (_NSPOTMODE) {
            case 6: dc.bitBlt(x0, y0 + H - j, W, 1, *mem, s, 0); break;
            case 4: dc.stretchBlt(x0, y0 + j, W, 1, *mem, W + s, 0, -W, 1); break;
            case 5: dc.stretchBlt(x0, y0 + H - j, W, 1, *mem, W + s, 0, -W, 1); break;
            default: dc.bitBlt(x0, y0 + j, W, 1, *mem, s, 0); break;
            }
        }
    };
    eachDrawPass(copyRows);
    // The old bitmap goes back before ramp, declared after mem, is destroyed at scope end.
    mem->selectBitmap(old);
}
