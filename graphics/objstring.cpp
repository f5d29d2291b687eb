// The text drawing object.
#include <cmath>

#include "graphics/objects.h"
#include "platform/runtime.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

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
    for (int32_t pass = 1; pass <= 2; ++pass) {
        platform::DC* dc = SELECTDRAWDC(pass);
        if (!dc)
            break;
        // Without a font the context keeps its own.
        const platform::Font* oldFont = g._PFONT ? dc->selectFont(g._PFONT.get()) : nullptr;
        if (pass == 1) {
            const platform::TextExtent size = dc->textExtent(_CTEXT);
            if (_LMEASURE) {
                const double angle = g._FFONTANGLE;
                const double cx = size.cx, cy = size.cy;
                if (angle == 0 || angle == 180) {
                    _FWEITE = cx / g._FFACTORX;
                    _FHOEHE = cy / g._FFACTORY;
                } else {
                    const double a = (angle + 90) * kPi / 180.0;
                    _FWEITE = std::sqrt(std::pow(cx / g._FFACTORX * std::sin(a), 2) +
                                        std::pow(cx / g._FFACTORY * std::cos(a), 2));
                    _FHOEHE = std::sqrt(std::pow(cy / g._FFACTORY * std::sin(a), 2) +
                                        std::pow(cy / g._FFACTORX * std::cos(a), 2));
                }
                if (g._PFONT)
                    dc->selectFont(oldFont);
                return;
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
        const platform::COLORREF oldColour = dc->setTextColor(g._NTEXTCOLOR);
        const uint32_t oldAlign = dc->setTextAlign(platform::TA_LEFT | platform::TA_BOTTOM);
        const int32_t oldBkMode = dc->setBkMode(_NBACKMODE == 10 ? platform::TRANSPARENT : platform::OPAQUE);
        const int32_t oldRop = dc->setROP2(g._NRASTERMODE);
        dc->textOut(x, y, _CTEXT);
        dc->setROP2(oldRop);
        dc->setBkMode(oldBkMode);
        dc->setTextAlign(oldAlign);
        dc->setTextColor(oldColour);
        if (g._PFONT)
            dc->selectFont(oldFont);
    }
}
