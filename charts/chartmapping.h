// How the chart painters place data values on the axes of a frame: the
// validated option array gives each axis its offsets, value range and
// direction around the crossing point.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "charts/chartoptions.h"

// The mapping from data values to world coordinates of one axis, read from
// the validated option array.
struct ChartAxisMap {
    double lo = 0, hi = 0, valueBegin = 0, scale = 0, cross = 0;
    bool reversed = false;
    bool usable = false;

    ChartAxisMap(const USUALARRAY& o, int base, double crossing) : cross(crossing) {
        auto at = [&](int position) -> const USUAL& { return o[static_cast<size_t>(base + position - 1)]; };
        const double begin = at(CHART_X_BEGIN).asNumber(), end = at(CHART_X_END).asNumber();
        lo = std::min(begin, end);
        hi = std::max(begin, end);
        valueBegin = at(CHART_X_VALUEBEGIN).asNumber();
        const double range = at(CHART_X_VALUEEND).asNumber() - valueBegin;
        reversed = at(CHART_X_REVERSED).isNumber() && at(CHART_X_REVERSED).asNumber() == 1;
        // An axis without a value range has no scale: nothing can be placed.
        if (range != 0) {
            scale = (hi - lo) / range;
            usable = std::isfinite(scale);
        }
    }
    // The offset of a value from the crossing point along the axis.
    double offset(double v) const { return (v - valueBegin) * scale + lo; }
    // The world coordinate of a value.
    double world(double v) const { return reversed ? cross - offset(v) : cross + offset(v); }
};

struct ChartMapping {
    ChartAxisMap x, y;
    ChartMapping(const USUALARRAY& o, double nX, double nY) : x(o, 0, nX), y(o, kChartYShift, nY) {}
    bool usable() const { return x.usable && y.usable; }
};

inline bool usableChartOptions(const ARRAY& options) {
    return options && options->size() >= static_cast<size_t>(kChartOptionCount);
}

// The mapping a painter places its rows with; none when there is nothing to
// paint: no usable option array, no rows, or an axis without a scale.
inline std::optional<ChartMapping> chartMappingFor(const ARRAY& options, const ARRAY& data, double nX, double nY) {
    if (!usableChartOptions(options) || !data || data->empty())
        return std::nullopt;
    ChartMapping m(*options, nX, nY);
    if (!m.usable())
        return std::nullopt;
    return m;
}

inline const USUAL* chartRowEntry(const USUAL& row, size_t n) {
    if (!row.isArray() || !row.asArray() || row.asArray()->size() < n)
        return nullptr;
    return &(*row.asArray())[n - 1];
}

// A colour number or a colour object.
inline bool isChartColour(const USUAL& v) {
    return (v.isNumber() && std::isfinite(v.asNumber())) || colourOfValue(v) != nullptr;
}

// The values array that is entry 2 of a row, or null.
inline USUALARRAY* chartRowValues(const USUAL& row) {
    const USUAL* v = chartRowEntry(row, 2);
    return v && v->isArray() && v->asArray() ? v->asArray().get() : nullptr;
}

// The colour argument for a colour entry; anything that holds no colour
// means the given surface colour, as a colour object.
inline ColourArg chartColourOr(GRAPHICS& g, const USUAL& colour, GRAPHICS::DWORD current) {
    if (isChartColour(colour))
        return chartColourArg(colour);
    return ColourArg(g.CHANGERGB2COLOR(current));
}

// Markers at the points, filled with the chart background colour when the
// background is on, else white.
inline void paintChartMarkers(GRAPHICS& g, const USUALARRAY& o, const ARRAY& points) {
    const USUAL& background = o[CHART_BACKGROUND - 1];
    if (background.isNumber() && background.asNumber() == 1)
        g.SETFILLCOLOR(chartColourArg(o[CHART_BACKCOLOR - 1]));
    else
        g.SETFILLCOLOR(15);
    g.PAINTMARKERGROUP(points);
}
