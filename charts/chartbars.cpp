#include <algorithm>
#include <cmath>

#include "charts/chartmapping.h"
#include "charts/charts.h"
#include "charts/chartstate.h"

namespace {

size_t seriesCount(const ARRAY& data) {
    size_t n = 0;
    for (const USUAL& row : *data)
        if (const USUALARRAY* values = chartRowValues(row))
            n = std::max(n, values->size());
    return n;
}

// The colour of every value position: the caller's array grown to n and
// completed in place, or n times the current fill colour.
ARRAY seriesColours(GRAPHICS& g, const ARRAY& colours, size_t n) {
    ARRAY list = colours ? colours : makeArray(n);
    if (list->size() < n)
        list->resize(n);
    for (size_t i = 0; i < n; ++i) {
        const USUAL& c = (*list)[i];
        if (!c.isNumber() && !c.isObject())
            (*list)[i] = makeColourValue(g.CHANGERGB2COLOR(g._NFILLCOLOR));
    }
    return list;
}

// The bar width of a row: its third entry when that is a number of 0 or
// more, else the default.
double widthOf(const USUAL& row, double fallback) {
    const USUAL* w = chartRowEntry(row, 3);
    if (w && w->isNumber() && std::isfinite(w->asNumber()) && w->asNumber() >= 0)
        return w->asNumber();
    return fallback;
}

// The top of a bar of the value v standing on base.
double topOf(const ChartMapping& m, double base, double v) {
    return m.y.reversed ? base - m.y.offset(v) : base + m.y.offset(v);
}

// What both bar painters set up before their rows: the series colours, the
// outline colour and the width of one row's slot on the X axis. The fill
// and line colours come back when the painter ends.
struct BarSeries {
    ChartColourGuard guard;
    size_t count;
    ARRAY colours;
    double slot;

    BarSeries(GRAPHICS& g, const ChartMapping& m, const USUALARRAY& options, const ARRAY& data,
              const ARRAY& callerColours)
        : guard(g), count(seriesCount(data)), colours(seriesColours(g, callerColours, count)),
          slot((m.x.hi - m.x.lo) / static_cast<double>(data->size())) {
        g.SETLINECOLOR(chartColourArg(options[CHART_X_LABELCOLOR - 1]));
    }

    // The fill colour of value position i; an object that holds no colour
    // is read as the current fill colour.
    void fillFor(GRAPHICS& g, size_t i) const { g.SETFILLCOLOR(chartColourOr(g, (*colours)[i], g._NFILLCOLOR)); }
};

}  // namespace

GRAPHICS& PAINTCHARTPILLAR(GRAPHICS& g, double nX, double nY, const ARRAY& options, const ARRAY& data,
                           const ARRAY& colours) {
    const auto m = chartMappingFor(options, data, nX, nY);
    if (!m)
        return g;
    const BarSeries bars(g, *m, *options, data, colours);
    for (const USUAL& row : *data) {
        const USUAL* x = chartRowEntry(row, 1);
        const USUALARRAY* values = chartRowValues(row);
        if (!x || !x->isNumber() || !values)
            continue;
        const double centre = m->x.world(x->asNumber());
        const double w = widthOf(row, 0.6 * bars.slot);
        double base = nY;
        for (size_t i = 0; i < values->size(); ++i) {
            if (!(*values)[i].isNumber())
                continue;
            const double top = topOf(*m, base, (*values)[i].asNumber());
            bars.fillFor(g, i);
            g.PAINTRECTANGLEALIGNED(centre - w / 2, base, centre + w / 2, top, 1);
            base = top;
        }
    }
    return g;
}

GRAPHICS& PAINTCHARTMULTIBAR(GRAPHICS& g, double nX, double nY, const ARRAY& options, const ARRAY& data,
                             const ARRAY& colours, const USUAL& overlap) {
    const auto m = chartMappingFor(options, data, nX, nY);
    if (!m)
        return g;
    const BarSeries bars(g, *m, *options, data, colours);
    double k = 0;
    if (overlap.isNumber() && overlap.asNumber() >= -1 && overlap.asNumber() <= 1)
        k = 1 - overlap.asNumber();
    const double w0 = bars.slot / ((static_cast<double>(bars.count) - 1) * k + 1.0 + 1.33333333);
    for (const USUAL& row : *data) {
        const USUAL* x = chartRowEntry(row, 1);
        const USUALARRAY* values = chartRowValues(row);
        if (!x || !x->isNumber() || !values)
            continue;
        const double w = widthOf(row, w0);
        const double count = static_cast<double>(values->size());
        double centre = m->x.world(x->asNumber()) - (count - 1) * w * k / 2;
        for (size_t i = 0; i < values->size(); ++i) {
            if ((*values)[i].isNumber()) {
                const double top = topOf(*m, nY, (*values)[i].asNumber());
                bars.fillFor(g, i);
                g.PAINTRECTANGLEALIGNED(centre - w / 2, nY, centre + w / 2, top, 1);
            }
            centre += w * k;
        }
    }
    return g;
}
