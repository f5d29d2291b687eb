#include <algorithm>
#include <cmath>
#include <optional>

#include "charts/chartmapping.h"
#include "charts/charts.h"

namespace {

// The world point of a row; none when its X or Y value is not a number.
std::optional<std::pair<double, double>> rowPoint(const ChartMapping& m, const USUAL& row) {
    const USUAL* xv = chartRowEntry(row, 1);
    const USUAL* yv = chartRowEntry(row, 2);
    if (!xv || !yv || !xv->isNumber() || !yv->isNumber())
        return std::nullopt;
    return std::make_pair(m.x.world(xv->asNumber()), m.y.world(yv->asNumber()));
}

// The colour argument, or the given surface colour as a colour object.
ColourArg colourOr(GRAPHICS& g, const USUAL& colour, GRAPHICS::DWORD current) {
    if (isChartColour(colour))
        return chartColourArg(colour);
    return ColourArg(g.CHANGERGB2COLOR(current));
}

// Puts the fill and line colours back when the painter ends.
struct ColourGuard {
    GRAPHICS& g;
    GRAPHICS::DWORD fill, line;
    explicit ColourGuard(GRAPHICS& surface) : g(surface), fill(surface._NFILLCOLOR), line(surface._NLINECOLOR) {}
    ~ColourGuard() {
        g._NFILLCOLOR = fill;
        g._NLINECOLOR = line;
    }
};

bool markersOn(const USUAL& markers) { return markers.isNumber() && markers.asNumber() == 1; }

void paintMarkers(GRAPHICS& g, const USUALARRAY& o, const ARRAY& points) {
    const USUAL& background = o[CHART_BACKGROUND - 1];
    if (background.isNumber() && background.asNumber() == 1)
        g.SETFILLCOLOR(chartColourArg(o[CHART_BACKCOLOR - 1]));
    else
        g.SETFILLCOLOR(15);
    g.PAINTMARKERGROUP(points);
}

}  // namespace

GRAPHICS& PAINTCHARTBAR(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                        const USUAL& colour) {
    if (!usableChartOptions(options) || !data || data->empty())
        return surface;
    const ChartMapping m(*options, nX, nY);
    if (!m.usable())
        return surface;
    ColourGuard guard(surface);
    surface.SETFILLCOLOR(colourOr(surface, colour, surface._NFILLCOLOR));
    surface.SETLINECOLOR(chartColourArg((*options)[CHART_X_LABELCOLOR - 1]));
    const double defaultWidth = (m.x.hi - m.x.lo) / static_cast<double>(data->size()) * 0.6;
    for (const USUAL& row : *data) {
        const auto point = rowPoint(m, row);
        if (!point)
            continue;
        double w = defaultWidth;
        const USUAL* width = chartRowEntry(row, 3);
        if (width && width->isNumber() && width->asNumber() >= 0)
            w = width->asNumber();
        surface.PAINTRECTANGLEALIGNED(point->first - w / 2, nY, point->first + w / 2, point->second, 1);
    }
    return surface;
}

GRAPHICS& PAINTCHARTLINE(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                         const USUAL& markers, const USUAL& colour) {
    if (!usableChartOptions(options) || !data || data->empty())
        return surface;
    const ChartMapping m(*options, nX, nY);
    if (!m.usable())
        return surface;
    ARRAY points = makeArray();
    for (const USUAL& row : *data) {
        const auto point = rowPoint(m, row);
        if (!point)
            continue;
        if (points->empty())
            points->push_back(makeArrayOf({point->first, point->second, point->first, point->second}));
        else
            points->push_back(makeArrayOf({point->first, point->second}));
    }
    if (points->empty())
        return surface;
    ColourGuard guard(surface);
    surface.SETLINECOLOR(colourOr(surface, colour, surface._NLINECOLOR));
    surface.PAINTLINEGROUP(points);
    if (markersOn(markers)) {
        const ARRAY first = (*points)[0].asArray();
        (*points)[0] = makeArrayOf({(*first)[0], (*first)[1]});
        paintMarkers(surface, *options, points);
    }
    return surface;
}

GRAPHICS& PAINTCHARTSPLINE(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                           const USUAL& smoothing, const USUAL& markers, const USUAL& colour) {
    if (!usableChartOptions(options) || !data || data->empty())
        return surface;
    const ChartMapping m(*options, nX, nY);
    if (!m.usable())
        return surface;
    ARRAY points = makeArray();
    for (const USUAL& row : *data)
        if (const auto point = rowPoint(m, row))
            points->push_back(makeArrayOf({point->first, point->second}));
    if (points->empty())
        return surface;
    // Drawn from left to right: only the first and last points decide.
    if ((*points->front().asArray())[0].asNumber() > (*points->back().asArray())[0].asNumber())
        std::reverse(points->begin(), points->end());
    ColourGuard guard(surface);
    surface.SETLINECOLOR(colourOr(surface, colour, surface._NLINECOLOR));
    surface.PAINTSPLINE(points, smoothing.isNumber() ? smoothing.asNumber() : 0.0);
    if (markersOn(markers))
        paintMarkers(surface, *options, points);
    return surface;
}
