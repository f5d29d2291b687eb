// Curves: the interpolating and smoothing spline (Reinsch) and chains of
// cubic Bezier segments.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "graphics/objects.h"
#include "platform/runtime.h"

namespace {

// Returns element k of a row as a number, and 0 when the row is not an array, holds no array, or
// has k or fewer elements, so a short row {x} reads as y = 0.
double numberAt(const USUAL& row, size_t k) {
    if (!row.isArray() || !row.asArray() || row.asArray()->size() <= k)
        return 0.0;
    return (*row.asArray())[k].asNumber();
}

// The element count of a row, 0 for anything that is not a non-null array.
size_t lengthOf(const USUAL& row) {
    return row.isArray() && row.asArray() ? row.asArray()->size() : 0;
}

// Saturates a 64-bit value into the int32 range the device calls take: 3000000000 becomes
// 2147483647, and -3000000000 becomes the int32 minimum.
int32_t clampToInt(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// --- spline ---

OBJECTSPLINE::OBJECTSPLINE(GRAPHICS* oGraphics, ARRAY aPoints, double fSmooth)
    : _FSMOOTH(fSmooth), _APOINTS(std::move(aPoints)) {
    _OSURFACE = oGraphics;
    INIT();
}

// Swapping each vector with an empty one releases its storage, which clear() would keep; the base
// class is destroyed first and the point rows are dropped.
void OBJECTSPLINE::DESTROY() {
    OBJECTSHAPE::DESTROY();
    _APOINTS.reset();
    for (std::vector<double>* a : {&_AX, &_AY, &_AWEIGHT, &_AVALUE, &_ADERIV1, &_ADERIV2, &_ADERIV3})
        std::vector<double>().swap(*a);
    std::vector<std::array<double, 7>>().swap(_AMATRIX);
}

// Fills, for interior rows 2 to n-1, three entries of the weighted second-difference matrix
// (columns 1 to 3), the spacing h_i (column 4), and in columns 5 to 7 the diagonal and two upper
// diagonals of that matrix times its transpose; d gets the second divided differences of Y. X must
// strictly increase or the divisions by h fail. Example: X = 0, 10, 30 and Y = 0, 10, 10 give h =
// 10, 20 and d(2) = 0/20 - 10/10 = -1.
OBJECTSPLINE& OBJECTSPLINE::INITSPLINE() {
    const int32_t n = _NCOUNT;
    // Fewer than three points have no interior row; sized() keeps every 1-based index inside the
    // vectors.
    if (n < 3 || !sized())
        return *this;
    // 1-based views of the arrays and of the matrix M[i, col].
    auto X = [&](int32_t i) -> double& { return _AX[static_cast<size_t>(i - 1)]; };
    auto Y = [&](int32_t i) -> double& { return _AY[static_cast<size_t>(i - 1)]; };
    auto w = [&](int32_t i) -> double& { return _AWEIGHT[static_cast<size_t>(i - 1)]; };
    auto d = [&](int32_t i) -> double& { return _ADERIV3[static_cast<size_t>(i - 1)]; };
    auto M = [&](int32_t i, int col) -> double& {
        return _AMATRIX[static_cast<size_t>(i - 1)][static_cast<size_t>(col - 1)];
    };

    M(1, 4) = X(2) - X(1);
    for (int32_t i = 2; i <= n - 1; ++i) {
        M(i, 4) = X(i + 1) - X(i);
        M(i, 1) = w(i - 1) / M(i - 1, 4);
        M(i, 2) = -w(i) / M(i, 4) - w(i) / M(i - 1, 4);
        M(i, 3) = w(i + 1) / M(i, 4);
    }
    M(n, 1) = 0;
    for (int32_t i = 2; i <= n - 1; ++i) M(i, 5) = M(i, 1) * M(i, 1) + M(i, 2) * M(i, 2) + M(i, 3) * M(i, 3);
    for (int32_t i = 3; i <= n - 1; ++i) M(i - 1, 6) = M(i - 1, 2) * M(i, 1) + M(i - 1, 3) * M(i, 2);
    // Band entries that would reach past row n-1 are zero, so SUBSTITUTION reads zeros for them.
    M(n - 1, 6) = 0;
    for (int32_t i = 4; i <= n - 1; ++i) M(i - 2, 7) = M(i - 2, 3) * M(i, 1);
    M(n - 2, 7) = 0;
    M(n - 1, 7) = 0;
    for (int32_t i = 2; i <= n - 1; ++i) d(i) = (Y(i + 1) - Y(i)) / M(i, 4) - (Y(i) - Y(i - 1)) / M(i - 1, 4);
    return *this;
}

// Solves for c(2)..c(n-1) with natural ends c(1) = c(n) = 0, then stores Q.c in A. It needs
// INITSPLINE's columns 4 to 7 and d; columns 1 to 3 are overwritten, so each call rebuilds them
// from 5 to 7 and may be repeated with another q.
OBJECTSPLINE& OBJECTSPLINE::SUBSTITUTION(double q) {
    const int32_t n = _NCOUNT;
    if (n < 3 || !sized())
        return *this;
    auto A = [&](int32_t i) -> double& { return _AVALUE[static_cast<size_t>(i - 1)]; };
    auto c = [&](int32_t i) -> double& { return _ADERIV2[static_cast<size_t>(i - 1)]; };
    auto d = [&](int32_t i) -> double& { return _ADERIV3[static_cast<size_t>(i - 1)]; };
    auto M = [&](int32_t i, int col) -> double& {
        return _AMATRIX[static_cast<size_t>(i - 1)][static_cast<size_t>(col - 1)];
    };

    // The system 6(1 - q) Q'D'DQ + q T, rows 2 to n - 1.
    const double e = 6 * (1 - q);
    for (int32_t i = 2; i <= n - 1; ++i) {
        // Column 1 is the diagonal, column 2 the first and column 3 the second upper diagonal; q =
        // 1 leaves only the tridiagonal spline matrix with 2(h_{i-1} + h_i) and h_i.
        M(i, 1) = e * M(i, 5) + 2 * q * (M(i - 1, 4) + M(i, 4));
        M(i, 2) = e * M(i, 6) + q * M(i, 4);
        M(i, 3) = e * M(i, 7);
    }
    if (n > 3) {
        // Factor the symmetric five-band matrix without square roots.
        for (int32_t i = 2; i <= n - 2; ++i) {
            // An in-place LDL' factorization: column 1 becomes the pivots, columns 2 and 3 the
            // multipliers, each row updating the next two diagonal entries before they are used.
            double l = M(i, 2) / M(i, 1);
            M(i + 1, 1) -= l * M(i, 2);
            M(i + 1, 2) -= l * M(i, 3);
            M(i, 2) = l;
            l = M(i, 3) / M(i, 1);
            M(i + 2, 1) -= l * M(i, 3);
            M(i, 3) = l;
        }
        c(1) = 0;
        c(2) = d(2);
        // Zeroed so the first forward step, i = 2, adds nothing for row 1.
        M(1, 3) = 0;
        for (int32_t i = 2; i <= n - 2; ++i) c(i + 1) = d(i + 1) - M(i, 2) * c(i) - M(i - 1, 3) * c(i - 1);
        c(n) = 0;
        c(n - 1) = c(n - 1) / M(n - 1, 1);
        // Division by the pivots, then back substitution; for k = n-2 the term c(k+2) is c(n) = 0.
        for (int32_t k = n - 2; k >= 2; --k) c(k) = c(k) / M(k, 1) - M(k, 2) * c(k + 1) - M(k, 3) * c(k + 2);
    } else {
        c(1) = 0;
        // Three points leave one equation. With the INITSPLINE example and q = 1, M(2,1) = 2(10 +
        // 20) = 60, so c(2) = -1/60.
        c(2) = d(2) / M(2, 1);
        c(3) = 0;
    }
    // Q.c
    double f = 0;
    // Each pass stores the slope of c over interval i-1 in A(i) and finishes A(i-1) as that slope
    // minus the previous one; after the loop A(n) still holds the last slope, hence the negation.
    // Example c = 0, -1/60, 0 with h = 10, 20: A = -1/600, 1/400, -1/1200, summing to 0.
    for (int32_t i = 2; i <= n; ++i) {
        A(i) = (c(i) - c(i - 1)) / M(i - 1, 4);
        A(i - 1) = A(i) - f;
        f = A(i);
    }
    A(n) = -A(n);
    return *this;
}

// Linear interpolation: each point's a is its y and b the slope to the next point; the last point
// keeps only its y. Needs distinct X values.
void OBJECTSPLINE::straightSegments() {
    const size_t n = static_cast<size_t>(_NCOUNT);
    for (size_t i = 0; i + 1 < n; ++i) {
        _AVALUE[i] = _AY[i];
        _ADERIV1[i] = (_AY[i + 1] - _AY[i]) / (_AX[i + 1] - _AX[i]);
        _ADERIV2[i] = 0;
        _ADERIV3[i] = 0;
    }
    if (n > 0) {
        _AVALUE[n - 1] = _AY[n - 1];
        _ADERIV1[n - 1] = _ADERIV2[n - 1] = _ADERIV3[n - 1] = 0;
    }
}

bool OBJECTSPLINE::sized() const {
    // A negative count is taken as 0, for which sized() is true.
    const size_t n = static_cast<size_t>(std::max(_NCOUNT, 0));
    for (const std::vector<double>* a : {&_AX, &_AY, &_AWEIGHT, &_AVALUE, &_ADERIV1, &_ADERIV2, &_ADERIV3})
        if (a->size() < n)
            return false;
    return _AMATRIX.size() >= n;
}

bool OBJECTSPLINE::coefficientsFinite() const {
    for (size_t i = 0; i < static_cast<size_t>(_NCOUNT); ++i)
        if (!std::isfinite(_AVALUE[i]) || !std::isfinite(_ADERIV1[i]) || !std::isfinite(_ADERIV2[i]) ||
            !std::isfinite(_ADERIV3[i]))
            return false;
    return true;
}

OBJECTSPLINE& OBJECTSPLINE::CALCULATESPLINE() {
    const int32_t n = _NCOUNT;
    if (n < 1 || !sized())
        return *this;
    // The value -1 is replaced by 10000, and the replacement is stored.
    if (_FSMOOTH == -1.0)
        _FSMOOTH = 10000.0;
    double S = _FSMOOTH;
    if (n < 3 || S < -0.00001) {
        straightSegments();
        return *this;
    }
    INITSPLINE();
    auto A = [&](int32_t i) { return _AVALUE[static_cast<size_t>(i - 1)]; };
    auto c = [&](int32_t i) -> double& { return _ADERIV2[static_cast<size_t>(i - 1)]; };
    auto w = [&](int32_t i) { return _AWEIGHT[static_cast<size_t>(i - 1)]; };
    auto h = [&](int32_t i) { return _AMATRIX[static_cast<size_t>(i - 1)][3]; };
    // 36 sum (A_i w_i)^2: the weighted sum of squares of the deviations.
    auto deviation = [&]() {
        double e = 0;
        for (int32_t i = 1; i <= n; ++i) e += (A(i) * w(i)) * (A(i) * w(i));
        return 36 * e;
    };

    double q = 1.0, p = 0.0;
    bool smoothing = false;
    // Between -0.00001 and 0.00001 the interpolating spline: q = 1 drops the weights from the
    // system, and since smoothing stays false, r = 0 keeps every a equal to its y.
    if (S <= 0.00001) {
        SUBSTITUTION(1.0);
    } else {
        // q = 0 gives the straight-line limit; e0 is its weighted sum of squared deviations, the
        // most the smoothing spline can reach.
        SUBSTITUTION(0.0);
        const double e0 = deviation();
        // A value at or above e0 is lowered to just below it and stored; when e0 < 0.0001 this
        // makes S non-positive and the straight line is taken below.
        if (e0 <= S) {
            S = e0 - 0.0001;
            _FSMOOTH = S;
        }
        double f0 = 0;
        // f0 sums h_i(c_{i-1}^2 + c_{i-1}c_i + c_i^2) over the q = 0 solution; with e0 and S it
        // gives the first estimate of p.
        for (int32_t i = 2; i <= n; ++i) f0 += h(i - 1) * (c(i - 1) * (c(i - 1) + c(i)) + c(i) * c(i));
        if (!(e0 > 0) || !(f0 > 0) || !std::isfinite(e0) || !std::isfinite(f0)) {
            // The points lie on one straight line (or the sums overflow):
            // the interpolating spline is that line.
            SUBSTITUTION(1.0);
        } else if (!(S > 0)) {
            // Even the best straight line lies within the asked deviation
            // of the points: it is the curve (the limit p = 0).
            smoothing = true;
            q = 0.0;
        } else {
            smoothing = true;
            // Searches p > 0 by secant steps on g = 1/sqrt(e) towards 1/sqrt(S); q = p/(1+p) maps
            // p into (0, 1), e.g. p = 1 gives q = 0.5.
            const double gS = 1 / std::sqrt(S);
            double g = 1 / std::sqrt(e0);
            p = (gS - g) * e0 / (6 * f0 * g);
            double pPrev = 0.0, gPrev = g;
            for (int k = 1;; ++k) {
                q = p / (1 + p);
                SUBSTITUTION(q);
                // Dividing by (1+p)^2 gives the deviation of the points from a = y - 6/(1+p) w^2 A
                // in units of w. The loop stops within 1 % of S, after 101 tries, or on a
                // non-positive e.
                const double e = deviation() / ((1 + p) * (1 + p));
                if (std::fabs(e - S) <= 0.01 * S || k > 100 || !(e > 0))
                    break;
                g = 1 / std::sqrt(e);
                if (g == gPrev)
                    break;  // no change: the last p is as good as it gets
                // The first step uses the secant through p = 0, where g is 1/sqrt(e0), and the
                // starting p.
                const double delta = (p - pPrev) / (g - gPrev) * (g - gS);
                pPrev = p;
                double next = p - delta;
                // The weight stays positive: an overshoot halves p instead.
                if (!(next > 0) || !std::isfinite(next))
                    next = p / 2;
                p = next;
                gPrev = g;
            }
            q = p / (1 + p);  // the weight of the last solution
        }
    }

    // Coefficients.
    const double r = smoothing ? 6 / (1 + p) : 0.0;
    for (int32_t i = 1; i <= n; ++i)
        _AVALUE[static_cast<size_t>(i - 1)] = _AY[static_cast<size_t>(i - 1)] - r * w(i) * w(i) * A(i);
    // Scaled by 6q, c holds the second derivative at each point: the -1/60 above becomes -0.1 at x
    // = 10.
    for (int32_t i = 1; i <= n; ++i) c(i) = 6 * q * c(i);
    for (int32_t i = 1; i <= n - 1; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        const double hi = h(i);
        // d is the third derivative on the interval and b the first derivative at its left end,
        // chosen so the cubic reaches the next a at the right end.
        _ADERIV3[k] = (_ADERIV2[k + 1] - _ADERIV2[k]) / hi;
        _ADERIV1[k] = (_AVALUE[k + 1] - _AVALUE[k]) / hi - ((_ADERIV2[k] + _ADERIV3[k] * hi / 3) / 2) * hi;
    }
    _ADERIV1[static_cast<size_t>(n - 1)] = 0;
    _ADERIV3[static_cast<size_t>(n - 1)] = 0;
    // A system too ill-conditioned for floating point: straight segments.
    if (!coefficientsFinite())
        straightSegments();
    return *this;
}

// Finds by linear search the interval enclosing x and evaluates a + bt + ct^2/2 + dt^3/6 with t =
// x - X_i; an x outside every interval uses the last point's coefficients.
int32_t OBJECTSPLINE::GETCOORDINATE(double x) const {
    const size_t n = static_cast<size_t>(std::max(_NCOUNT, 0));
    if (n == 0 || !sized())
        return 0;
    size_t i = n - 1;
    for (size_t k = 0; k + 1 < n; ++k)
        if (_AX[k] <= x && x <= _AX[k + 1]) {
            i = k;
            break;
        }
    const double t = x - _AX[i];
    return R(_AVALUE[i] + t * (_ADERIV1[i] + t * (_ADERIV2[i] + t * _ADERIV3[i] / 3) / 2));
}

void OBJECTSPLINE::DRAW() {
    const GRAPHICS& g = *_OSURFACE;
    const size_t rows = _APOINTS ? _APOINTS->size() : 0;
    try {
        // Every array gets one slot per row before any is read; when memory runs out nothing is
        // drawn.
        for (std::vector<double>* a : {&_AX, &_AY, &_AWEIGHT, &_AVALUE, &_ADERIV1, &_ADERIV2, &_ADERIV3})
            a->assign(rows, 0.0);
        _AMATRIX.assign(rows, std::array<double, 7>{});
    } catch (const std::bad_alloc&) {
        return;
    }
    // The points in device units; the list ends before the first point that
    // does not lie right of the one before (or of 0), or that has no finite
    // place.
    size_t n = 0;
    for (size_t i = 0; i < rows; ++i) {
        const USUAL& row = (*_APOINTS)[i];
        const double x = numberAt(row, 0) * g._FFACTORX + g._NOFFSETX;
        const double y = numberAt(row, 1) * g._FFACTORY + g._NOFFSETY;
        const double before = i == 0 ? 0.0 : _AX[i - 1];
        if (!(x > before) || !std::isfinite(x) || !std::isfinite(y))
            break;
        _AX[i] = x;
        _AY[i] = y;
        const double deviation = lengthOf(row) >= 3 ? numberAt(row, 2) : 0.0;
        // A third value that is missing, not positive or not finite becomes the default weight 30.
        _AWEIGHT[i] = deviation > 0 && std::isfinite(deviation) ? deviation : 30.0;
        n = i + 1;
    }
    _NCOUNT = static_cast<int32_t>(n);
    // At least two points are needed for a curve.
    if (n < 2)
        return;
    CALCULATESPLINE();

    const int64_t first = R(_AX[0]), last = R(_AX[n - 1]);
    // Columns outside the device show nothing: only those on it (and one
    // beyond each edge, where the curve comes in) are evaluated.
    const int64_t margin = 2 + std::max<int64_t>(g._NLINEWIDTH, 0);
    eachDrawPass([&](platform::DC& dc) {
        // The width used is the largest of the device size, origin plus dimension, and _NMAXWIDTH.
        const int64_t deviceWidth =
            std::max<int64_t>({int64_t{dc.deviceSize().width()}, int64_t{g._OORIGIN.X} + g._ODIM.WIDTH,
                               int64_t{g._NMAXWIDTH}});
        // Columns strictly between the end points, limited to the device plus margin: first =
        // -500, last = 900, margin 3 and width 800 give low = -3 and high = 803.
        const int64_t low = std::max(first + 1, -margin), high = std::min(last - 1, deviceWidth + margin);
        platform::ScopedSelect select(dc);
        select.pen(platform::Pen::create(g._NLINEPATTERN, g._NLINEWIDTH, g._NLINECOLOR))
            .bkMode(platform::TRANSPARENT)
            .rop(g._NRASTERMODE);
        platform::DC::Batch batch(dc);
        // With no column to evaluate, one straight stroke joins the first and last points.
        if (low > high) {
            dc.moveTo(clampToInt(first), GETCOORDINATE(_AX[0]));
        } else {
            // Starting at the first point, or at the column before the first
            // one shown.
            if (low == first + 1)
                dc.moveTo(clampToInt(first), GETCOORDINATE(_AX[0]));
            else
                dc.moveTo(clampToInt(low - 1), GETCOORDINATE(static_cast<double>(low - 1)));
            for (int64_t j = low; j <= high; ++j)
                dc.lineTo(clampToInt(j), GETCOORDINATE(static_cast<double>(j)));
            // After a cut on the right the pen jumps to the column beyond it, so the final stroke
            // runs from there (804 in the example) to the last point.
            if (high < last - 1)
                dc.moveTo(clampToInt(high + 1), GETCOORDINATE(static_cast<double>(high + 1)));
        }
        dc.lineTo(clampToInt(last), GETCOORDINATE(_AX[n - 1]));
    });
}

// The object lives on the stack for one draw; returning the surface lets calls chain.
GRAPHICS& GRAPHICS::PAINTSPLINE(const ARRAY& points, double smooth) {
    OBJECTSPLINE o(this, points, smooth);
    drawAndDestroy(o);
    return *this;
}

// --- Bezier ---

namespace {

struct PointD {
    double x, y;
};

// Appends the points of a cubic segment (without its start) flattened to
// within a quarter pixel, by halving.
void flatten(const PointD& p0, const PointD& p1, const PointD& p2, const PointD& p3, int depth,
             std::vector<PointD>& out) {
    // The distance of the control points from the chord bounds the error.
    const double dx = p3.x - p0.x, dy = p3.y - p0.y;
    // d1 and d2 are each control point's distance from the chord times the chord length, so
    // comparing (d1+d2)^2 with 0.0625 chord^2 checks that the two distances add up to at most
    // 0.25.
    const double d1 = std::fabs((p1.x - p3.x) * dy - (p1.y - p3.y) * dx);
    const double d2 = std::fabs((p2.x - p3.x) * dy - (p2.y - p3.y) * dx);
    const double chord2 = dx * dx + dy * dy;
    const double spread = std::max(
        {std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y), std::fabs(p2.x - p3.x), std::fabs(p2.y - p3.y)});
    // A segment whose start equals its end has no chord; then each control point must lie within
    // 0.25 of its end in x and y. The depth cap of 12 bounds a segment to 4096 points.
    const bool flat = chord2 > 0 ? (d1 + d2) * (d1 + d2) <= 0.0625 * chord2 : spread <= 0.25;
    if (flat || depth >= 12) {
        out.push_back(p3);
        return;
    }
    // Halving at t = 1/2: mid lies on the curve, and recursing on the first half before the second
    // keeps the points in order.
    const PointD a{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, b{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2},
        c{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
    const PointD ab{(a.x + b.x) / 2, (a.y + b.y) / 2}, bc{(b.x + c.x) / 2, (b.y + c.y) / 2};
    const PointD mid{(ab.x + bc.x) / 2, (ab.y + bc.y) / 2};
    flatten(p0, a, ab, mid, depth + 1, out);
    flatten(mid, bc, c, p3, depth + 1, out);
}

}  // namespace

OBJECTBEZIER::OBJECTBEZIER(GRAPHICS* oGraphics, ARRAY aPoints, bool lSmooth, double nFill)
    : _APOINTS(std::move(aPoints)), _NFILL(static_cast<uint16_t>(R(nFill))), _LSMOOTH(lSmooth) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTBEZIER::DRAW() {
    const GRAPHICS& g = *_OSURFACE;
    size_t m = _APOINTS ? _APOINTS->size() : 0;
    if (m < 4)
        return;
    // Keeps a start point and whole groups of three: 9 rows become 7, a start and two segments.
    m -= (m - 1) % 3;  // a start point and whole segments
    std::vector<int64_t> px, py;
    std::vector<PointD> curve;
    std::vector<QPoint> points;
    try {
        px.resize(m);
        py.resize(m);
        for (size_t i = 0; i < m; ++i) {
            const USUAL& row = (*_APOINTS)[i];
            px[i] = int64_t{g._NOFFSETX} + R(numberAt(row, 0) * g._FFACTORX);
            py[i] = int64_t{g._NOFFSETY} + R(numberAt(row, 1) * g._FFACTORY);
        }
        if (_LSMOOTH) {
            // The first control point of each following segment mirrors the
            // previous segment's second one about their common end point.
            for (size_t j = 3; j + 3 <= m; j += 3) {
                // Mirroring makes the tangent continuous at the joint: px[j-1] = 4 and px[j] = 10
                // give px[j+1] = 16.
                px[j + 1] = 2 * px[j] - px[j - 1];
                py[j + 1] = 2 * py[j] - py[j - 1];
            }
            // A closed chain also mirrors the first control point about the start, using the last
            // segment's second control point, which the loop above never changes.
            if (px[m - 1] == px[0] && py[m - 1] == py[0]) {
                px[1] = 2 * px[0] - px[m - 2];
                py[1] = 2 * py[0] - py[m - 2];
            }
        }
        // The start point goes in once; flatten appends only the points after each segment's
        // start, so joints are not repeated.
        curve.push_back({static_cast<double>(clampToInt(px[0])), static_cast<double>(clampToInt(py[0]))});
        for (size_t i = 0; i + 3 < m; i += 3) {
            PointD q[4];
            for (size_t k = 0; k < 4; ++k)
                q[k] = {static_cast<double>(clampToInt(px[i + k])),
                        static_cast<double>(clampToInt(py[i + k]))};
            flatten(q[0], q[1], q[2], q[3], 0, curve);
        }
        points.reserve(curve.size());
        for (const PointD& p : curve) {
            const QPoint d(R(p.x), R(p.y));
            // Consecutive points on the same device point are dropped.
            if (points.empty() || points.back() != d)
                points.push_back(d);
        }
    } catch (const std::bad_alloc&) {
        return;  // no buffer: nothing is drawn
    }

    // plan.filled chooses a closed polygon over an open polyline; when it is false _NFILL is reset
    // to 0.
    const FillPlan plan = shapeFill(_NFILL);
    if (!plan.filled)
        _NFILL = 0;
    eachDrawPass([&](platform::DC& dc) {
        FigurePass state(*this, dc, plan);
        platform::DC::Batch batch(dc);
        if (plan.filled) {
            dc.polygon(points);  // closed from the last point back to the first
        } else {
            // points is never empty here, since the start point is always added.
            dc.moveTo(points.front().x(), points.front().y());
            for (size_t i = 1; i < points.size(); ++i) dc.lineTo(points[i].x(), points[i].y());
        }
    });
}

void OBJECTBEZIER::DESTROY() {
    OBJECTSHAPE::DESTROY();
    _APOINTS.reset();
}

// As with PAINTSPLINE: one stack object, drawn and destroyed, and the surface returned.
GRAPHICS& GRAPHICS::PAINTBEZIER(const ARRAY& points, bool smooth, double fill) {
    OBJECTBEZIER o(this, points, smooth, fill);
    drawAndDestroy(o);
    return *this;
}
