/*
 * Paints chart series (bars, a polyline or a spline) onto a GRAPHICS surface. Each painter first
 * asks chartMappingFor for the mapping from data values to world coordinates and returns without
 * drawing when there is none. rowPoint turns each row into a world point, and rows whose X or Y is
 * not a number are skipped. Colours changed for the paint come back through a ChartColourGuard
 * when the painter returns, and markers are drawn after the line over the same point list.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "charts/chartmapping.h"
#include "charts/charts.h"
#include "charts/chartstate.h"

namespace {

// The world point of a row; none when its X or Y value is not a number.
std::optional<std::pair<double, double>> rowPoint(const ChartMapping& m, const USUAL& row) {
    // Entries 1 and 2 of a row are X and Y; a null result (no such entry) also gives no point.
    const USUAL* xv = chartRowEntry(row, 1);
    const USUAL* yv = chartRowEntry(row, 2);
    if (!xv || !yv || !xv->isNumber() || !yv->isNumber())
        return std::nullopt;
    return std::make_pair(m.x.world(xv->asNumber()), m.y.world(yv->asNumber()));
}

// Only the exact number 1 turns markers on; a logical true or any other number leaves them off.
bool markersOn(const USUAL& markers) { return markers.isNumber() && markers.asNumber() == 1; }

}  // namespace

GRAPHICS& PAINTCHARTBAR(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                        const USUAL& colour) {
    const auto m = chartMappingFor(options, data, nX, nY);
    if (!m)
        return surface;
    // Made before the colours change, so the caller's fill and line colours return on every exit.
    ChartColourGuard guard(surface);
    surface.SETFILLCOLOR(chartColourOr(surface, colour, surface._NFILLCOLOR));
    // The bar outline takes the X label colour option.
    surface.SETLINECOLOR(chartColourArg((*options)[CHART_X_LABELCOLOR - 1]));
    // Each bar gets 60% of an even share of the X world span, counting every row, even the ones
    // skipped below: a span of 0 to 100 with 5 rows gives 100 / 5 * 0.6 = 12.
    const double defaultWidth = (m->x.hi - m->x.lo) / static_cast<double>(data->size()) * 0.6;
    for (const USUAL& row : *data) {
        const auto point = rowPoint(*m, row);
        if (!point)
            continue;
        double w = defaultWidth;
        // A non-negative number in entry 3 replaces the default width; 0 is accepted.
        const USUAL* width = chartRowEntry(row, 3);
        if (width && width->isNumber() && width->asNumber() >= 0)
            w = width->asNumber();
        // The bar is centred on X and runs from nY to the point's Y: X 50 with width 12 covers 44
        // to 56.
        surface.PAINTRECTANGLEALIGNED(point->first - w / 2, nY, point->first + w / 2, point->second, 1);
    }
    return surface;
}

GRAPHICS& PAINTCHARTLINE(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                         const USUAL& markers, const USUAL& colour) {
    const auto m = chartMappingFor(options, data, nX, nY);
    if (!m)
        return surface;
    ARRAY points = makeArray();
    for (const USUAL& row : *data) {
        const auto point = rowPoint(*m, row);
        if (!point)
            continue;
        // The first entry holds the first point twice (x, y, x, y); every later entry holds one
        // point.
        if (points->empty())
            points->push_back(makeArrayOf({point->first, point->second, point->first, point->second}));
        else
            points->push_back(makeArrayOf({point->first, point->second}));
    }
    // With no usable row nothing is drawn and no colour is touched.
    if (points->empty())
        return surface;
    ChartColourGuard guard(surface);
    surface.SETLINECOLOR(chartColourOr(surface, colour, surface._NLINECOLOR));
    surface.PAINTLINEGROUP(points);
    if (markersOn(markers)) {
        // After the line is drawn, the first entry is cut to one (x, y) pair so that every entry
        // handed to paintChartMarkers has the same shape.
        const ARRAY first = (*points)[0].asArray();
        (*points)[0] = makeArrayOf({(*first)[0], (*first)[1]});
        paintChartMarkers(surface, *options, points);
    }
    return surface;
}

GRAPHICS& PAINTCHARTSPLINE(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                           const USUAL& smoothing, const USUAL& markers, const USUAL& colour) {
    const auto m = chartMappingFor(options, data, nX, nY);
    if (!m)
        return surface;
    ARRAY points = makeArray();
    for (const USUAL& row : *data)
        if (const auto point = rowPoint(*m, row))
            points->push_back(makeArrayOf({point->first, point->second}));
    if (points->empty())
        return surface;
    // Drawn from left to right: only the first and last points decide.
    if ((*points->front().asArray())[0].asNumber() > (*points->back().asArray())[0].asNumber())
        std::reverse(points->begin(), points->end());
    ChartColourGuard guard(surface);
    surface.SETLINECOLOR(chartColourOr(surface, colour, surface._NLINECOLOR));
    // A smoothing that is not a number counts as 0.
    surface.PAINTSPLINE(points, smoothing.isNumber() ? smoothing.asNumber() : 0.0);
    if (markersOn(markers))
        paintChartMarkers(surface, *options, points);
    return surface;
}
