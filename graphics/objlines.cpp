// Lines and points.
#include <memory>

#include "graphics/objects.h"
#include "platform/runtime.h"

namespace {

// Element k (from 0) of a point row as a number; 0 when missing.
double numberAt(const USUAL& row, size_t k) {
    if (!row.isArray() || !row.asArray() || row.asArray()->size() <= k)
        return 0.0;
    return (*row.asArray())[k].asNumber();
}

size_t lengthOf(const USUAL& row) { return row.isArray() && row.asArray() ? row.asArray()->size() : 0; }

double shiftOf(const USUAL& shift) { return shift.isNumber() ? shift.asNumber() : 0.0; }

}  // namespace

OBJECTLINE::OBJECTLINE(GRAPHICS* oGraphics, double x1, double y1, double x2, double y2)
    : _FX1(x1), _FY1(y1), _FX2(x2), _FY2(y2) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTLINE::DRAW() {
    const int32_t x1 = deviceX(_FX1), y1 = deviceY(_FY1), x2 = deviceX(_FX2), y2 = deviceY(_FY2);
    eachDrawPass([&](platform::DC& dc) {
        LinePass state(*this, dc);
        dc.moveTo(x1, y1);
        dc.lineTo(x2, y2);
    });
}

OBJECTLINIENGROUP::OBJECTLINIENGROUP(GRAPHICS* oGraphics, ARRAY aPoints, const USUAL& nShiftX, const USUAL& nShiftY)
    : _APOINTS(std::move(aPoints)), _FSHIFTX(shiftOf(nShiftX)), _FSHIFTY(shiftOf(nShiftY)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTLINIENGROUP::DRAW() {
    // Device coordinates in a table of its own; the caller's rows stay.
    struct Row {
        bool segment;
        int32_t x1, y1, x2, y2;
    };
    std::vector<Row> rows;
    if (_APOINTS) {
        for (const USUAL& r : *_APOINTS) {
            Row d{};
            d.segment = lengthOf(r) >= 4;
            d.x1 = deviceX(numberAt(r, 0) + _FSHIFTX);
            d.y1 = deviceY(numberAt(r, 1) + _FSHIFTY);
            if (d.segment) {
                d.x2 = deviceX(numberAt(r, 2) + _FSHIFTX);
                d.y2 = deviceY(numberAt(r, 3) + _FSHIFTY);
            }
            rows.push_back(d);
        }
    }
    eachDrawPass([&](platform::DC& dc) {
        LinePass state(*this, dc);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& d = rows[i];
            if (d.segment) {
                dc.moveTo(d.x1, d.y1);
                dc.lineTo(d.x2, d.y2);
            } else if (i == 0) {
                dc.moveTo(d.x1, d.y1);
            } else {
                dc.lineTo(d.x1, d.y1);
            }
        }
    });
}

void OBJECTLINIENGROUP::DESTROY() {
    OBJECTSHAPE::DESTROY();
    _APOINTS.reset();
}

OBJECTPOINT::OBJECTPOINT(GRAPHICS* oGraphics, double x, double y) : _FX(x), _FY(y) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTPOINT::DRAW() {
    const int32_t x = deviceX(_FX), y = deviceY(_FY);
    eachDrawPass([&](platform::DC& dc) {
        platform::ScopedSelect select(dc);
        select.rop(_OSURFACE->_NRASTERMODE);
        dc.setPixel(x, y, _OSURFACE->_NLINECOLOR);
    });
}

OBJECTPOINTGROUP::OBJECTPOINTGROUP(GRAPHICS* oGraphics, ARRAY aPoints, const USUAL& nShiftX, const USUAL& nShiftY)
    : _APOINTS(std::move(aPoints)), _FSHIFTX(shiftOf(nShiftX)), _FSHIFTY(shiftOf(nShiftY)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTPOINTGROUP::DRAW() {
    struct Pixel {
        int32_t x, y;
        uint32_t colour;
    };
    std::vector<Pixel> pixels;
    uint32_t colour = _OSURFACE->_NLINECOLOR;
    if (_APOINTS) {
        for (const USUAL& r : *_APOINTS) {
            if (lengthOf(r) > 2) {
                const USUAL& c = (*r.asArray())[2];
                if (c.isNumber())
                    colour = _OSURFACE->CHANGENUM2RGB(c.asNumber());
                else if (const COLOR* object = colourOfValue(c))
                    colour = _OSURFACE->CHANGECOLOR2RGB(*object);
            }
            pixels.push_back({deviceX(numberAt(r, 0) + _FSHIFTX), deviceY(numberAt(r, 1) + _FSHIFTY), colour});
        }
    }
    eachDrawPass([&](platform::DC& dc) {
        platform::ScopedSelect select(dc);
        select.rop(_OSURFACE->_NRASTERMODE);
        for (const Pixel& p : pixels)
            dc.setPixel(p.x, p.y, p.colour);
    });
}

void OBJECTPOINTGROUP::DESTROY() {
    OBJECTSHAPE::DESTROY();
    _APOINTS.reset();
}

OBJECTPOINTCOLOR::OBJECTPOINTCOLOR(GRAPHICS* oGraphics, double x, double y) : _FX(x), _FY(y) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTPOINTCOLOR::DRAW() {
    const int32_t x = deviceX(_FX), y = deviceY(_FY);
    const bool window = _OSURFACE->_ODEVICE && _OSURFACE->_ODEVICE->_NDEVICETYP == 0;
    platform::DC* dc = SELECTDRAWDC(window ? 2 : 1);
    _NCOLOR = dc ? dc->getPixel(x, y) : platform::CLR_INVALID;
}
