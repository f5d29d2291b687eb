// The text drawing object.
#include <cmath>

#include "graphics/objects.h"
#include "platform/runtime.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

// The anchor and back mode arrive as doubles, go through R and are narrowed to 16 bits; the
// surface is stored before INIT runs.
OBJECTSTRING::OBJECTSTRING(GRAPHICS* oGraphics, double x, double y, std::string cText, double nAnchor,
                           double nBackMode, bool lMeasure)
    : _FX(x), _FY(y), _CTEXT(std::move(cText)), _NANCHOR(static_cast<uint16_t>(R(nAnchor))),
      _NBACKMODE(static_cast<uint16_t>(R(nBackMode))), _LMEASURE(lMeasure) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTSTRING::DRAW() {
    GRAPHICS& g = *_OSURFACE;
    int32_t x = 0, y = 0;
    // x and y live outside the pass callback, so the point that pass 1 sets is kept for the other
    // passes.
    eachDrawPass([&](platform::DC& dc, int32_t pass) {
        platform::ScopedSelect select(dc);
        // Without a font the context keeps its own.
        if (g._PFONT)
            select.font(g._PFONT.get());
        if (pass == 1) {
            const platform::TextExtent size = dc.textExtent(_CTEXT);
            if (_LMEASURE) {
                const double angle = g._FFONTANGLE;
                const double cx = size.cx, cy = size.cy;
                if (angle == 0 || angle == 180) {
                    _FWEITE = cx / g._FFACTORX;
                    _FHOEHE = cy / g._FFACTORY;
                } else {
                    // Turning by angle + 90 mixes the two device scales. Worked: at 90 degrees a
                    // is pi, sin a is 0 and cos a is -1, so the width becomes cx / _FFACTORY and
                    // the height cy / _FFACTORX.
                    const double a = (angle + 90) * kPi / 180.0;
                    _FWEITE = std::sqrt(std::pow(cx / g._FFACTORX * std::sin(a), 2) +
                                        std::pow(cx / g._FFACTORY * std::cos(a), 2));
                    _FHOEHE = std::sqrt(std::pow(cy / g._FFACTORY * std::sin(a), 2) +
                                        std::pow(cy / g._FFACTORX * std::cos(a), 2));
                }
                // Measure mode only stores width and height, and reports false instead of drawing.
                return false;
            }
            x = deviceX(_FX);
            y = deviceY(_FY);
            if (_NANCHOR != 0) {
                if (g._FFONTANGLE == 0)
                    g.GETORIGINPOINT(x, y, size.cx, size.cy, _NANCHOR);
                else
                    g.GETORIGINPOINTANGLE(x, y, size.cx, size.cy, _NANCHOR);
            }
        }
        // Back mode 10 draws transparent; every other value draws opaque.
        select.textColor(g._NTEXTCOLOR)
            .textAlign(platform::TA_LEFT | platform::TA_BOTTOM)
            .bkMode(_NBACKMODE == 10 ? platform::TRANSPARENT : platform::OPAQUE)
            .rop(g._NRASTERMODE);
        dc.textOut(x, y, _CTEXT);
        return true;
    });
}
