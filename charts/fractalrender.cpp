// The drawing of a fractal: pixel box, plane window, pixel orders, the
// escape-time iteration, colouring, painting and the zoom target.
#include <algorithm>
#include <cmath>

#include "charts/fractal.h"
#include "graphics/graphics.h"
#include "platform/runtime.h"

namespace {

// Whole numbers of colour channels and zoom positions: truncated toward zero.
int32_t whole(float v) {
    // NaN becomes 0 and values beyond the int32_t range saturate at its limits, so the cast below
    // only sees floats that fit; the rest truncate toward zero, e.g. -2.7 gives -2.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The root is taken in double and narrowed back to float.
float rootOf(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }

// Chooses the size that the iteration compares with the bail-out, built from the squared parts zr2
// and zi2. Formula 0 and any unlisted number use zr2 + zi2. Example: zr2 = 4 and zi2 = 1 give 5 by
// default, 3 under case 5 (2 + 1) and 25 under case 10.
float measureOf(int32_t formula, float zr2, float zi2) {
    switch (formula) {
    case 1: return zr2;
    case 2: return zi2;
    case 3: return rootOf(zr2) + zi2;
    case 4: return zr2 + rootOf(zi2);
    case 5: return rootOf(zr2) + rootOf(zi2);
    case 6: return rootOf(zr2 + zi2);
    case 7: return zr2 * zr2 + zi2;
    case 8: return zr2 + zi2 * zi2;
    case 9: return zr2 * zr2 + zi2 * zi2;
    case 10: {
        const float s = zr2 + zi2;
        return s * s;
    }
    case 11: return rootOf(zr2) + zi2 * zi2;
    case 12: return zr2 * zr2 + rootOf(zi2);
    // iterateFractalPoint keeps zr2 at least 0.000001 for formulas 13 and 14, so log10 never gets
    // zero here.
    case 13: return static_cast<float>(std::fabs(std::log10(static_cast<double>(zr2)))) + zi2;
    case 14: return static_cast<float>(std::sqrt(std::fabs(std::log10(static_cast<double>(zr2))))) + zi2;
    default: return zr2 + zi2;
    }
}

// Red comes from the low byte, green from the next and blue from the third, e.g. 0x00FF8000 gives
// {0, 128, 255}; rgb() below packs them back the same way.
std::array<int32_t, 3> channels(uint32_t colorref) {
    return {static_cast<int32_t>(colorref & 0xFF), static_cast<int32_t>((colorref >> 8) & 0xFF),
            static_cast<int32_t>((colorref >> 16) & 0xFF)};
}

uint32_t rgb(int32_t r, int32_t g, int32_t b) { return static_cast<uint32_t>(RGB(r, g, b)); }

}  // namespace

// ---------------------------------------------------------------- iteration

FractalPoint iterateFractalPoint(const FractalParams& p, float x, float y) {
    // In Julia mode c is the fixed constant and the pixel is only the starting z; otherwise c is
    // the pixel itself.
    const float cr = p.julia ? p.juliaRe : x;
    const float ci = p.julia ? p.juliaIm : y;
    const bool floored = p.formula == 13 || p.formula == 14;
    // z starts at the pixel, so the measure tested first is the pixel's squared modulus, whatever
    // the formula.
    float zr = x, zi = y, zr2 = x * x, zi2 = y * y;
    float measure = zr2 + zi2;
    // n starts at 1 and the loop stops once n passes maxIter, so a point that never escapes
    // returns n = maxIter + 1, which colour() reads as inside; with maxIter 0 every point is
    // inside.
    int32_t n = 1;
    while (n <= p.maxIter && measure <= p.bailout) {
        const float t = zr;
        zr = zr2 - zi2 + cr;
        // With multiplier 2 this is the usual 2·zr·zi of z² + c; other multipliers vary the map.
        zi = p.multiplier * t * zi + ci;
        zr2 = zr * zr;
        if (floored)
            zr2 = std::max(zr2, 0.000001f);
        zi2 = zi * zi;
        measure = measureOf(p.formula, zr2, zi2);
        ++n;
    }
    // The measure returned is the last one computed, which colour() divides by the bail-out.
    return {n, measure};
}

// ---------------------------------------------------------------- colouring

void FractalColouring::Band::set(float width) {
    // The thresholds 0, w, 2w and 3w split the range into the three ramps of rainbow().
    band = width;
    b0 = 0.0f;
    b1 = band;
    b2 = 2.0f * band;
    b3 = 3.0f * band;
}

FractalColouring::FractalColouring(const FractalParams& p, uint32_t lineColour, uint32_t backgroundColour,
                                   int32_t tableSize)
    : p_(p), background_(backgroundColour), tableSize_(tableSize) {
    // Modes 3 to 5 start from a colour and all other modes from black. Without flag 4 every
    // channel that is a maximum becomes 255 and the others 0, e.g. (200, 100, 200) gives (255, 0,
    // 255). Mode 4 then inverts the channels, and mode 5 starts from the background colour instead
    // of the line colour.
    auto base = [&](int32_t mode, int32_t flags) {
        std::array<int32_t, 3> c{};
        if (mode < 3 || mode > 5)
            return c;
        c = channels(mode == 5 ? backgroundColour : lineColour);
        if ((flags & 4) == 0) {
            c[0] = c[0] >= c[1] && c[0] >= c[2] ? 255 : 0;
            c[1] = c[1] >= c[0] && c[1] >= c[2] ? 255 : 0;
            c[2] = c[2] >= c[0] && c[2] >= c[1] ? 255 : 0;
        }
        if (mode == 4)
            for (int32_t& v : c)
                v = 255 - v;
        return c;
    };
    outBase_ = base(p.outMode, p.outFlags);
    inBase_ = base(p.inMode, p.inFlags);
}

// Curve 0 shapes t as t^(1/8), 1 as t^(1/4), 2 as √t, 4 as t², and any other curve leaves t as it
// is. Flag 2 reverses the result. Flag 1 darkens each channel by base·r; otherwise it lightens it
// by (255 − base)·r. Example: r = 0.5 with base 255 and flag 1 gives 255 − 127 = 128; base 0
// without flag 1 gives 127.
uint32_t FractalColouring::ramp(const std::array<int32_t, 3>& base, float t, int32_t curve, int32_t flags) const {
    float r;
    switch (curve) {
    case 0: r = static_cast<float>(std::pow(static_cast<double>(t), 0.125)); break;
    case 1: r = static_cast<float>(std::pow(static_cast<double>(t), 0.25)); break;
    case 2: r = rootOf(t); break;
    case 4: r = t * t; break;
    default: r = t; break;
    }
    if (flags & 2)
        r = 1.0f - r;
    std::array<int32_t, 3> c{};
    for (size_t i = 0; i < 3; ++i) {
        const float b = static_cast<float>(base[i]);
        c[i] = (flags & 1) ? base[i] - whole(b * r) : base[i] + whole((255.0f - b) * r);
    }
    return rgb(c[0], c[1], c[2]);
}

uint32_t FractalColouring::tableColour(float ratio) const {
    // size is tableSize_ limited to the table's length and kept at least 1.
    const int32_t size = std::max<int32_t>(1, std::min<int32_t>(tableSize_, static_cast<int32_t>(gaColorTable.size())));
    if (gaColorTable.empty())
        return 0;
    // The index is ratio · tableSize_, truncated and clamped into 1..size. With tableSize_ 64,
    // ratio 0.5 picks row 31 and ratio 0 picks row 0.
    const int32_t i = std::clamp(whole(ratio * static_cast<float>(tableSize_)), 1, size);
    const auto& row = gaColorTable[static_cast<size_t>(i - 1)];
    return rgb(row[0], row[1], row[2]);
}

// The colour goes from blue at b0 to cyan at b1, then to green at b2 and red at b3, and stays red
// beyond. Example: band 10 and v = 15 fall into the second ramp, giving (0, 255, 255 − 127) = (0,
// 255, 128).
uint32_t FractalColouring::rainbow(const Band& b, float v) {
    if (v <= b.b0)
        return rgb(0, 0, 255);
    if (v <= b.b1)
        return rgb(0, whole((v - b.b0) / b.band * 255.0f), 255);
    if (v <= b.b2)
        return rgb(0, 255, 255 - whole((v - b.b1) / b.band * 255.0f));
    if (v <= b.b3) {
        const int32_t c = whole((v - b.b2) / b.band * 255.0f);
        return rgb(c, 255 - c, 0);
    }
    return rgb(255, 0, 0);
}

// An empty result means that the pixel is not painted.
std::optional<uint32_t> FractalColouring::colour(const FractalPoint& point) {
    // A bail-out of 0 would divide by zero; the only point that stays
    // inside then is the plane origin, whose measure is 0.
    const float ratio = p_.bailout > 0.0f ? point.measure / p_.bailout : 0.0f;
    // Inside points, which exhausted maxIter without escaping.
    if (point.n > p_.maxIter) {
        switch (p_.inMode) {
        case 0: return std::nullopt;
        case 1: return 0u;
        case 2: return background_;
        case 3:
        case 4:
        case 5: return ramp(inBase_, std::min(ratio, 1.0f), p_.inCurve, p_.inFlags);
        case 6: return tableColour(ratio);
        default: {
            // The band width comes from the first inside point coloured while the stored value is
            // 0, and is then kept across calls, so these colours depend on the order in which
            // pixels are drawn.
            if (inBand_.value == 0.0f)
                inBand_.set(std::fabs(ratio) / 3.0f);
            float v = ratio;
            if (v < 0.0f)
                v = -v;
            // Values past the last threshold fold back as their reciprocal.
            if (v > inBand_.b3)
                v = 1.0f / v;
            inBand_.value = v;
            return rainbow(inBand_, v);
        }
        }
    }
    // Escaped points with n below maxIter / d are left unpainted. Without a valid cutoff, d =
    // maxIter + 1 makes that bound 0, so no point is skipped. Example: maxIter 60 and cutoff 5
    // give d = 6, so points escaping before n = 10 are skipped.
    const int32_t d = p_.cutoffValid ? p_.cutoff + 1 : p_.maxIter + 1;
    if (point.n < p_.maxIter / d)
        return std::nullopt;
    // Because n ≥ 1 here, t lies in (0, 1).
    const float t = static_cast<float>(point.n) / static_cast<float>(p_.maxIter);
    switch (p_.outMode) {
    case 0: return std::nullopt;
    case 1: return 0u;
    case 2: return background_;
    case 3:
    case 4:
    case 5: return ramp(outBase_, t, p_.outCurve, p_.outFlags);
    case 6: return tableColour(t);
    default: {
        // n is at least 1, so the band is set once per colouring object. Example: maxIter 60 gives
        // a band of 20, and n = 30 lands in the second ramp.
        if (outBand_.value == 0.0f)
            outBand_.set(static_cast<float>(p_.maxIter) / 3.0f);
        const float v = static_cast<float>(point.n);
        outBand_.value = v;
        return rainbow(outBand_, v);
    }
    }
}

// ---------------------------------------------------------------- pixel orders

FractalPixelOrder::FractalPixelOrder(int32_t order, int32_t width, int32_t height, std::function<double()> random)
    : order_(order), width_(std::max(width, 0)), height_(std::max(height, 0)), random_(std::move(random)) {
    // Order 3 starts its spiral near the box centre; order 4 keeps one taken-flag per pixel.
    if (order_ == 3) {
        row_ = (height_ >> 1) - 1;
        column_ = width_ >> 1;
    } else if (order_ == 4) {
        block_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    }
}

// The outer counters run j_ over the rows and k_ over the columns, so there are width·height calls
// that return true; each order maps (j, k) to a pixel. Order 0 and any unlisted order keep that
// plain row-major order.
bool FractalPixelOrder::next(int32_t& row, int32_t& column) {
    if (width_ <= 0 || height_ <= 0 || j_ >= height_)
        return false;
    const int32_t j = j_, k = k_;
    switch (order_) {
    case 1:
        // Rows from the bottom of the box up.
        row = height_ - 1 - j;
        column = k;
        break;
    case 2: {
        // Rows are taken alternately from both halves; for a height of 4 the order is 0, 2, 1, 3.
        const bool lower = j <= (height_ - 1) >> 1;
        const bool fromTop = lower ? (j % 2 == 1) : (j % 2 == 0);
        row = fromTop ? height_ - 1 - j + (height_ % 2) : j;
        column = k;
        break;
    }
    case 3:
        // Each pass moves one pixel along the current axis and direction. A leg grows once count_
        // / leg_ exceeds leg_; that flips the direction and turns the walk vertical, and after
        // leg_ + 1 steps it turns horizontal again. Positions outside the box are walked through
        // without being returned.
        for (;;) {
            const int32_t d = forward_ ? 1 : -1;
            if (vertical_)
                row_ += d;
            else
                column_ += d;
            if (leg_ == 0) {
                leg_ = 1;
            } else if (count_ / leg_ > leg_) {
                ++leg_;
                step_ = 0;
                forward_ = !forward_;
                vertical_ = true;
            }
            ++step_;
            if (step_ == leg_ + 1)
                vertical_ = false;
            ++count_;
            if (row_ >= 0 && row_ <= height_ - 1 && column_ >= 0 && column_ <= width_ - 1)
                break;
        }
        row = row_;
        column = column_;
        break;
    case 4: {
        const int64_t h = height_;
        // Column k owns the 1-based slots base + 1 .. base + h. A random start is searched
        // forward, then backward, for a free slot, which is then marked. Example: h = 4, k = 0, r
        // = 0.5 start at slot 3, which gives row 3 if free; slot 4 maps to row 0 through found %
        // h.
        const int64_t base = static_cast<int64_t>(k) * h;
        double r = random_ ? random_() : 0.0;
        // NaN and out-of-range numbers from the source are read as 0.
        if (!(r >= 0.0) || r >= 1.0)
            r = 0.0;
        const int64_t start = base + static_cast<int64_t>(std::floor(r * static_cast<double>(h))) + 1;
        int64_t found = 0;
        for (int64_t s = start; s <= base + h && !found; ++s)
            if (block_[static_cast<size_t>(s - 1)] == 0)
                found = s;
        for (int64_t s = start - 1; s >= base + 1 && !found; --s)
            if (block_[static_cast<size_t>(s - 1)] == 0)
                found = s;
        if (found)
            block_[static_cast<size_t>(found - 1)] = 1;
        row = static_cast<int32_t>(found % h);
        column = k;
        break;
    }
    default:
        row = j;
        column = k;
        break;
    }
    // The counters advance after the position is chosen, so the current j and k serve this call.
    if (++k_ >= width_) {
        k_ = 0;
        ++j_;
    }
    return true;
}

// ---------------------------------------------------------------- zoom

FractalZoom::FractalZoom(const FractalParams& p, int32_t boxWidth, int32_t boxHeight)
    : p_(p), width_(boxWidth), height_(boxHeight), segment_(boxWidth / std::max(p.zoomDivisor, 1)) {}

// Each row is cut into segments of segment_ pixels, ending at column 0, at the last column and at
// multiples of segment_. At each end the finished segment's score is compared with the best, and
// the target is put half a segment back from the current column in the walking direction. A change
// of row restarts the score.
void FractalZoom::score(int32_t row, int32_t column, int32_t n, bool forward) {
    if (row != row_) {
        segmentScore_ = 0;
        row_ = row;
    } else if (column == width_ - 1 || column == 0 || (segment_ != 0 && column % segment_ == 0)) {
        if (segmentScore_ > bestScore_) {
            const int32_t half = segment_ >> 1;
            if (forward)
                targetX_ = static_cast<float>(column == 0 ? width_ - 1 - half : column - half);
            else
                targetX_ = static_cast<float>(column + half);
            targetY_ = static_cast<float>(row);
            bestScore_ = segmentScore_;
        }
        segmentScore_ = 0;
    }
    // Only changes of n between escaped points count: score 1 adds n, score 2 adds the jump, any
    // other adds 1. Example: lastCount_ 10 and n 14 add 4 under score 2.
    if (n <= p_.maxIter && n != lastCount_) {
        switch (p_.zoomScore) {
        case 1: segmentScore_ += n; break;
        case 2: segmentScore_ += std::abs(lastCount_ - n); break;
        default: segmentScore_ += 1; break;
        }
        lastCount_ = n;
    }
}

std::optional<FractalZoom::Frame> FractalZoom::finish(GRAPHICS& g, float top, float bottom, float left,
                                                      float right) {
    // A box without pixels has no centre to zoom to: the window stays.
    if (width_ < 1 || height_ < 1)
        return std::nullopt;
    // If no segment ever scored above zero, the target falls back to the box centre with a segment
    // of half the width.
    if (targetX_ == 0.0f && targetY_ == 0.0f) {
        segment_ = width_ >> 1;
        targetX_ = static_cast<float>(width_) / 2.0f;
        targetY_ = static_cast<float>(height_) / 2.0f;
    }
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // The zoom height keeps the box's aspect, e.g. segment 80 in a 400×300 box gives 60.
    const int32_t zoomHeight = whole(static_cast<float>(segment_) * h / w);
    // The pixel mapping of the drawing (boxes of one pixel map with a step
    // of the whole extent).
    const float dw = static_cast<float>(std::max(width_ - 1, 1)), dh = static_cast<float>(std::max(height_ - 1, 1));
    // These lines use the same pixel-to-plane mapping as render(), so the target pixel and the
    // plane point agree.
    const float zx = left + (right - left) * (targetX_ - 1.0f) / dw;
    const float zy = bottom + (top - bottom) * (targetY_ - 1.0f) / dh;
    const float hw = (right - left) * (static_cast<float>(segment_) / w) / 2.0f;
    const float hh = (top - bottom) * (static_cast<float>(zoomHeight) / h) / 2.0f;
    // When the new window is not lower than the old by at least 0.00001, _R4TOP is set to 0, which
    // render() reads as no stored zoom window.
    if ((top - bottom) - 2.0f * hh < 0.00001f) {
        g._R4TOP = 0.0f;
    } else {
        g._R4TOP = zy + hh;
        g._R4BOTTOM = zy - hh;
        g._R4RIGHT = zx + hw;
        g._R4LEFT = zx - hw;
    }
    if (p_.zoomFrame != 1 || g._R4TOP == 0.0f)
        return std::nullopt;
    Frame f;
    // The frame is the zoomed region in box pixels, clamped to the box.
    f.x1 = whole(targetX_ - static_cast<float>(segment_) / 2.0f);
    f.y1 = whole(targetY_ - static_cast<float>(zoomHeight) / 2.0f);
    f.x2 = f.x1 + segment_;
    f.y2 = f.y1 + zoomHeight;
    f.x1 = std::max(f.x1, 0);
    f.x2 = std::min(f.x2, width_ - 1);
    f.y1 = std::max(f.y1, 0);
    f.y2 = std::min(f.y2, height_ - 1);
    return f;
}

// ---------------------------------------------------------------- the drawing

void OBJECTFRACTAL::render() {
    GRAPHICS& g = *_OSURFACE;
    const FractalParams p = normaliseFractalParams(*_APARAM);

    // Set-up.
    const int32_t tableSize = static_cast<int32_t>(gaColorTable.size());
    // The generator is reseeded from the clock for every drawing.
    fractalSeedRandom(fractalSecondsSinceMidnight());
    // The box position and size are scaled by the surface's factors; an anchor then moves the
    // origin.
    int32_t boxX = g._NOFFSETX + R(_FPOSX * g._FFACTORX);
    int32_t boxY = g._NOFFSETY + R(_FPOSY * g._FFACTORY);
    const int32_t width = R(_FWIDTH * g._FFACTORX);
    const int32_t height = R(_FHEIGHT * g._FFACTORY);
    if (_WANCHOR != 0)
        g.GETORIGINPOINT(boxX, boxY, width, height, _WANCHOR);
    FractalColouring colouring(p, g._NLINECOLOR, g._NBACKGRCOLOR, tableSize);

    float top = p.top, bottom = p.bottom, right = p.right, left = p.left;
    // The window is ordered so that top ≥ bottom and right ≥ left.
    if (top < bottom)
        std::swap(top, bottom);
    if (right < left)
        std::swap(right, left);
    // Modes 2 and 3 draw the window chosen by the last zoom, and mode 4 the last drawn window; a
    // top of 0 means none is stored.
    if ((p.zoomMode == 2 || p.zoomMode == 3) && g._R4TOP != 0.0f) {
        top = g._R4TOP;
        bottom = g._R4BOTTOM;
        left = g._R4LEFT;
        right = g._R4RIGHT;
    } else if (p.zoomMode == 4 && g._R4TOPV != 0.0f) {
        top = g._R4TOPV;
        bottom = g._R4BOTTOMV;
        left = g._R4LEFTV;
        right = g._R4RIGHTV;
    }
    // The window actually drawn is stored for a later mode-4 drawing.
    g._R4TOPV = top;
    g._R4BOTTOMV = bottom;
    g._R4LEFTV = left;
    g._R4RIGHTV = right;

    // Modes 1 and 3 choose the next zoom target while drawing.
    const bool zooming = p.zoomMode == 1 || p.zoomMode == 3;
    FractalZoom zoom(p, width, height);
    FractalPixelOrder order(p.order, width, height, [] { return fractalRandom(); });

    platform::DC* dc1 = SELECTDRAWDC(1);
    platform::DC* dc2 = SELECTDRAWDC(2);
    // The raster mode of context 1 is saved; both contexts get it back at the end.
    const int32_t savedRop = dc1 ? dc1->setROP2(g._NRASTERMODE) : platform::R2_COPYPEN;
    if (dc2)
        dc2->setROP2(g._NRASTERMODE);

    // A box of one pixel maps its pixels with a step of the whole extent.
    const float dw = static_cast<float>(std::max(width - 1, 1));
    const float dh = static_cast<float>(std::max(height - 1, 1));
    std::optional<uint32_t> cachedColour;
    platform::Brush brush;

    int32_t row = 0, column = 0;
    while (order.next(row, column)) {
        // Column 1 maps to left and column width to right, and rows likewise from bottom to top.
        const float x = left + (right - left) * static_cast<float>(column - 1) / dw;
        const float y = bottom + (top - bottom) * static_cast<float>(row - 1) / dh;
        const FractalPoint point = iterateFractalPoint(p, x, y);
        // The random order gives each column a random row, so it is not scored.
        if (zooming && p.order != 4)
            zoom.score(row, column, point.n, order.forward());
        const std::optional<uint32_t> colour = colouring.colour(point);
        if (!colour)
            continue;
        const int32_t px = boxX + column, py = boxY + row;
        // A brush is made again only when the colour changes.
        if (!cachedColour || *cachedColour != *colour) {
            cachedColour = colour;
            brush = platform::Brush::solid(*colour);
        }
        if (_LINTERACTIVE) {
            APPLICATIONEXECCLOSEONQUIT();
            if (!g._ODEVICE)
                return;  // the window is gone: nothing more is drawn
            // Dispatched messages may have drawn meanwhile or rebuilt the
            // refresh bitmap: both contexts are fetched again.
            dc1 = SELECTDRAWDC(1);
            dc2 = SELECTDRAWDC(2);
        }
        if (dc1)
            dc1->fillRect(px, py, px + 1, py - 1, brush);
        if (dc2)
            dc2->fillRect(px, py, px + 1, py - 1, brush);
        // The stop flag is checked only after the current pixel has been painted.
        if (_LSTOP)
            break;
    }

    // End of the drawing (also after a stop).
    dc1 = SELECTDRAWDC(1);
    dc2 = SELECTDRAWDC(2);
    if (zooming) {
        if (auto frame = zoom.finish(g, top, bottom, left, right)) {
            const int32_t x1 = frame->x1 + boxX, x2 = frame->x2 + boxX;
            const int32_t y1 = frame->y1 + boxY, y2 = frame->y2 + boxY;
            const platform::Pen pen = platform::Pen::create(platform::PS_DOT, 1, 0);
            for (platform::DC* dc : {dc1, dc2}) {
                if (!dc)
                    continue;
                platform::ScopedSelect select(*dc);
                // The null brush leaves the inside of the dotted frame unfilled.
                select.pen(pen).brush(platform::Brush::null()).bkColor(0xFFFFFF);
                dc->rectangle(x1, y1, x2, y2);
            }
        }
    }
    if (dc1)
        dc1->setROP2(savedRop);
    if (dc2)
        dc2->setROP2(savedRop);
}
