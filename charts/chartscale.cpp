#include <cmath>
#include <optional>
#include <vector>

#include "charts/charts.h"
#include "graphics/gmath.h"

namespace {

// The data kind: a number, else 0.
int dataKindOf(const USUAL& kind) { return kind.isNumber() ? static_cast<int>(GINTEG(kind.asNumber())) : 0; }

// Entry n (from 1) of a row, or nil when the row is not an array or too short.
const USUAL& entry(const USUAL& row, size_t n) {
    static const USUAL nil;
    if (!row.isArray() || !row.asArray() || row.asArray()->size() < n)
        return nil;
    return (*row.asArray())[n - 1];
}

bool isFiniteNumber(const USUAL& v) { return v.isNumber() && std::isfinite(v.asNumber()); }

double roundHalfAway(double v) { return std::round(v); }
double roundOneDecimal(double v) { return std::round(v * 10.0) / 10.0; }

// The exponent of a value: the whole part (towards zero) of its decimal
// logarithm; 0 for 0.
double exponentOf(double v) { return v == 0 ? 0 : GINTEG(std::log10(std::fabs(v))); }

struct Range {
    double minimum;
    double maximum;
};

// The range of the scanned values, from a seed: a greater value raises the
// maximum, otherwise a smaller one lowers the minimum.
std::optional<Range> rangeOf(std::optional<double> seed, const std::vector<double>& values) {
    if (!seed) {
        if (values.empty())
            return std::nullopt;
        seed = values.front();
    }
    Range r{*seed, *seed};
    for (double v : values) {
        if (v > r.maximum)
            r.maximum = v;
        else if (v < r.minimum)
            r.minimum = v;
    }
    return r;
}

// The numbers of a row's Y array (non-numbers are passed over).
std::vector<double> yNumbers(const USUAL& row) {
    std::vector<double> out;
    const USUAL& y = entry(row, 2);
    if (y.isArray() && y.asArray())
        for (const USUAL& v : *y.asArray())
            if (isFiniteNumber(v))
                out.push_back(v.asNumber());
    return out;
}

double numberOr(const USUAL& v, double fallback) { return isFiniteNumber(v) ? v.asNumber() : fallback; }

// Scales one axis: base 0 for X, 24 for Y.
void scaleAxis(USUALARRAY& options, int base, Range r, bool zeroIn, double n, double* cross) {
    if (zeroIn) {
        if (r.minimum > 0)
            r.minimum = 0;
        else if (r.maximum < 0)
            r.maximum = 0;
    }
    double minimum = r.minimum, maximum = r.maximum;
    if (maximum == minimum) {
        if (minimum > 0) {
            minimum /= 2;
            maximum *= 2;
        } else {
            minimum *= 2;
            maximum /= 2;
        }
    }
    const double minExponent = exponentOf(minimum), maxExponent = exponentOf(maximum);
    if (((minimum > 0 && maximum > 0) || (minimum < 0 && maximum < 0)) && minimum / maximum < 1.0 / n)
        minimum = 0;
    const double p = std::pow(10.0, minExponent), q = std::pow(10.0, maxExponent);
    minimum = minimum >= 0 ? GINTEG(minimum / p) * p : roundOneDecimal(minimum / p - 0.1) * p;
    maximum = maximum >= 0 ? roundOneDecimal(maximum / q + 0.1) * q : GINTEG(maximum / q) * q;
    const double s = (maximum - minimum) / n;
    const double e = s > 0 ? GINTEG(std::log10(s)) : 0;
    const double step = roundHalfAway(s / std::pow(10.0, e) + 0.5) * std::pow(10.0, e);

    auto at = [&](int position) -> USUAL& { return options[static_cast<size_t>(base + position - 1)]; };
    if (minimum < 0) {
        // Move the axis so that the crossing point sits on the zero line
        // while the plot area stays where it was. Entries that are not
        // numbers count as the frame's defaults.
        const double begin = numberOr(at(CHART_X_BEGIN), -100.0);
        const double end = numberOr(at(CHART_X_END), begin + 200.0);
        // The axis keeps its length; its begin (the smaller offset) moves
        // to the offset of the minimum from the zero line. A reversed axis
        // keeps BEGIN greater than END, and its crossing point moves the
        // other way, since its offsets are taken from the crossing point
        // towards smaller coordinates.
        const double length = std::fabs(end - begin);
        const double M = std::max(maximum, 0.0);
        const double low = length * minimum / (M - minimum);
        const double oldLow = std::min(begin, end);
        const bool reversed = begin > end;
        if (cross)
            *cross = reversed ? *cross - oldLow + low : *cross + oldLow - low;
        at(CHART_X_BEGIN) = reversed ? low + length : low;
        at(CHART_X_END) = reversed ? low : low + length;
    }
    at(CHART_X_VALUEBEGIN) = minimum;
    at(CHART_X_VALUEEND) = maximum;
    at(CHART_X_STEP) = step;
}

}  // namespace

ARRAY SETLOGARITHMIC(GRAPHICS& surface, const USUAL& data, const ChartValueFunction& xFunction,
                     const ChartValueFunction& yFunction, const USUAL& dataKind) {
    if (!data.isArray() || !data.asArray() || data.asArray()->empty())
        return makeArray();
    const int kind = dataKindOf(dataKind);
    const USUALARRAY& source = *data.asArray();
    ARRAY copy = makeArray();
    copy->reserve(source.size());
    for (const USUAL& row : source) {
        if (!row.isArray() || !row.asArray()) {
            copy->push_back(row);
            continue;
        }
        ARRAY newRow = std::make_shared<USUALARRAY>(*row.asArray());
        USUALARRAY& r = *newRow;
        if (r.size() >= 2 && r[1].isArray() && r[1].asArray())
            r[1] = std::make_shared<USUALARRAY>(*r[1].asArray());
        if (xFunction && !r.empty() && r[0].isNumber())
            r[0] = xFunction(r[0].asNumber());
        if (yFunction && r.size() >= 2) {
            if (kind == 0 || kind == 3) {
                if (r[1].isNumber())
                    r[1] = yFunction(r[1].asNumber());
            } else if ((kind == 1 || kind == 2 || kind == 4) && r[1].isArray() && r[1].asArray()) {
                for (USUAL& v : *r[1].asArray())
                    if (v.isNumber())
                        v = yFunction(v.asNumber());
            }
        }
        copy->push_back(newRow);
    }
    return copy;
}

GRAPHICS& SETAUTOSCALE(GRAPHICS& surface, ARRAY& options, const USUAL& data, double xDivisions, double yDivisions,
                       const USUAL& dataKind, double* crossX, double* crossY) {
    if (!data.isArray() || !data.asArray() || data.asArray()->empty())
        return surface;
    // The array is written up to the Y step; a shorter one has no place for
    // the results and is left alone.
    if (!options || options->size() < static_cast<size_t>(CHART_Y_STEP))
        return surface;
    const USUALARRAY& rows = *data.asArray();
    const int kind = dataKindOf(dataKind);
    const double nx = GINTEG(xDivisions), ny = GINTEG(yDivisions);

    if (nx > 0) {
        std::vector<double> xs;
        for (const USUAL& row : rows)
            if (isFiniteNumber(entry(row, 1)))
                xs.push_back(entry(row, 1).asNumber());
        std::optional<double> seed;
        if (isFiniteNumber(entry(rows[0], 1)))
            seed = entry(rows[0], 1).asNumber();
        if (auto r = rangeOf(seed, xs))
            scaleAxis(*options, 0, *r, false, nx, crossX);
    }

    // Only the data kinds 0 to 4 say how the Y part is read; another kind
    // leaves the Y axis as it is.
    if (ny > 0 && kind >= 0 && kind <= 4) {
        std::vector<double> ys;
        std::optional<double> seed;
        if (kind == 0 || kind == 3) {
            for (const USUAL& row : rows)
                if (isFiniteNumber(entry(row, 2)))
                    ys.push_back(entry(row, 2).asNumber());
            if (isFiniteNumber(entry(rows[0], 2)))
                seed = entry(rows[0], 2).asNumber();
        } else {
            for (const USUAL& row : rows) {
                const std::vector<double> numbers = yNumbers(row);
                if (kind == 2) {
                    ys.insert(ys.end(), numbers.begin(), numbers.end());
                } else if (entry(row, 2).isArray()) {
                    double sum = 0;
                    for (double v : numbers)
                        sum += v;
                    ys.push_back(sum);
                }
            }
            const std::vector<double> first = yNumbers(rows[0]);
            if (!first.empty())
                seed = first.front();
        }
        if (auto r = rangeOf(seed, ys))
            scaleAxis(*options, kChartYShift, *r, kind != 0, ny, crossY);
    }
    return surface;
}
