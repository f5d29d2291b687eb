// Text on a ring: one character at a time around a circle, each turned to
// follow it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/gmath.h"
#include "graphics/objects.h"
#include "platform/runtime.h"

namespace {

constexpr double kDeg = 57.29577951308232;  // degrees per radian
// Only the first 200 characters of the text are drawn.
constexpr size_t kMaxCharacters = 200;

int32_t clampToInt(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A missing option gives the fallback, so align defaults to 2, direction to 3 and anchor to 10.
uint16_t code(std::optional<double> value, uint16_t fallback) {
    return value ? static_cast<uint16_t>(R(*value)) : fallback;
}

}  // namespace

OBJECTSTRINGRING::OBJECTSTRINGRING(GRAPHICS* oGraphics, double nX, double nY, double nRadius, double nAngle,
                                   std::optional<double> nAlign, std::optional<double> nDirection,
                                   std::string cText, std::optional<double> nAnchor)
    : _FX(nX),
      _FY(nY),
      _FRADIUS(nRadius),
      _FSTARTANGLE(nAngle),
      _CTEXT(std::move(cText)),
      _NALIGN(code(nAlign, 2)),
      _NDIRECTION(code(nDirection, 3)),
      _NANCHOR(code(nAnchor, 10)) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTSTRINGRING::DRAW() {
    GRAPHICS& g = *_OSURFACE;
    const size_t n = std::min(_CTEXT.size(), kMaxCharacters);
    // The radius is scaled by the horizontal factor only, so the ring stays a circle in device
    // units.
    const double radius = _FRADIUS * g._FFACTORX;
    // Without a ring of positive radius no character fits.
    if (n == 0 || !(radius > 0) || !std::isfinite(radius))
        return;
    int32_t cx = clampToInt(int64_t{g._NOFFSETX} + R(_FX * g._FFACTORX));
    int32_t cy = clampToInt(int64_t{g._NOFFSETY} + R(_FY * g._FFACTORY));
    const int32_t d = R(2 * radius);
    // Anchor 10 takes the point as the ring's centre. Any other code places the square of side d
    // and then moves to its centre: for radius 50 at factor 1, d is 100, and the point moves by 50
    // on each axis.
    if (_NANCHOR != 10) {
        // The point names a corner or middle of the square around the ring.
        g.GETORIGINPOINT(cx, cy, d, d, _NANCHOR);
        cx = clampToInt(int64_t{cx} + d / 2);
        cy = clampToInt(int64_t{cy} + d / 2);
    }
    // Direction 3 steps the angles with sign +1. Any other code steps the other way, turns each
    // character a further 180 degrees, and moves it inward by half the height of A.
    const double sign = _NDIRECTION == 3 ? 1.0 : -1.0;
    const double turn = _NDIRECTION == 3 ? 0.0 : 180.0;
    double inset = 0.0, start = 0.0;
    std::vector<double> widths(n, 0.0);

    // Pass 1 fills widths, start and inset, which later passes reuse through the captures, so it
    // must run first.
    eachDrawPass([&](platform::DC& dc, int32_t pass) {
        platform::ScopedSelect select(dc);
        select.font(g._PFONT.get());
        const platform::FontSpec logFont = dc.currentFont().logFont();
        if (pass == 1) {
            for (size_t k = 0; k < n; ++k) {
                widths[k] = dc.textExtent(std::string(1, _CTEXT[k])).cx;
                // Keeping each width within the radius keeps every GASIN argument at or below 1.
                if (widths[k] > radius) {
                    // The text does not fit: neither pass draws anything.
                    return false;
                }
            }
            double sum = 0.0;
            // Align 0 starts the first character at the start angle, 2 centres the text on it, and
            // any other code subtracts the whole sum. With three characters 10 wide on radius 100,
            // each adds asin(0.1), so align 2 gives 0.1503 radians, or 8.61 degrees. Adding
            // asin(0.05), 2.87 degrees, puts start 5.74 degrees below the angle.
            if (_NALIGN != 0)
                for (size_t k = 0; k < n; ++k) sum += GASIN(widths[k] / radius) * sign;
            if (_NALIGN == 2)
                sum /= 2;
            start = _FSTARTANGLE - sum * kDeg + GASIN(widths[0] / 2 / radius) * kDeg * sign;
            if (sign < 0)
                inset = dc.textExtent("A").cy / 2.0;
            if (!std::isfinite(start))
                return false;
        }
        select.textColor(g._NTEXTCOLOR)
            .textAlign(platform::TA_BASELINE | platform::TA_LEFT)
            .bkMode(platform::TRANSPARENT)
            .rop(g._NRASTERMODE);
        double acc = 0.0;
        for (size_t k = 0; k < n; ++k) {
            const double half = GASIN(widths[k] / 2 / radius) * sign;
            const double angle = acc * kDeg + start;
            const double rad = (angle - 90) / kDeg;
            // Escapement is in tenths of a degree and runs opposite to the angle: angle 30 with
            // turn 0 gives -300, which wraps to 3300.
            int32_t e = R((angle * -1 - turn) * 10);
            if (e < 0)
                e += 3600;
            platform::FontSpec turnedFont = logFont;
            turnedFont.escapement = e;
            turnedFont.orientation = e;
            const platform::Font font(turnedFont);
            platform::ScopedSelect turned(dc);
            turned.font(&font);
            // The character sits on the ring at its angle, measured from 90 degrees back, less
            // half the angle its own width spans.
            const int32_t x = clampToInt(int64_t{R((radius - inset) * std::cos(rad - half))} + cx);
            const int32_t y = clampToInt(int64_t{R((radius - inset) * std::sin(rad - half))} + cy);
            dc.textOut(x, y, std::string(1, _CTEXT[k]));
            // The step to the next character spans half of each neighbour's width.
            if (k + 1 < n)
                acc += GASIN((widths[k + 1] / 2 + widths[k] / 2) / radius) * sign;
        }
        return true;
    });
}

GRAPHICS& GRAPHICS::PAINTSTRINGRING(double x, double y, double radius, double angle,
                                    std::optional<double> align, std::optional<double> direction,
                                    const std::string& text, std::optional<double> anchor) {
    OBJECTSTRINGRING o(this, x, y, radius, angle, align, direction, text, anchor);
    drawAndDestroy(o);
    return *this;
}
