#include <algorithm>
#include <cmath>

#include "charts/chartmapping.h"
#include "charts/charts.h"

namespace {

// The values array of a row, or null.
const USUALARRAY* valuesOf(const USUAL& row) {
    const USUAL* v = chartRowEntry(row, 2);
    return v && v->isArray() && v->asArray() ? v->asArray().get() : nullptr;
}

size_t seriesCount(const ARRAY& data) {
    size_t n = 0;
    for (const USUAL& row : *data)
        if (const USUALARRAY* values = valuesOf(row))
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

// A colour entry; an object that holds no colour is read as the fill colour.
ColourArg colourAt(GRAPHICS& g, const USUALARRAY& list, size_t i) {
    const USUAL& c = list[i];
    if (isChartColour(c))
        return chartColourArg(c);
    return ColourArg(g.CHANGERGB2COLOR(g._NFILLCOLOR));
}

// The bar width of a row: its third entry when that is a number of 0 or
// more, else the default.
double widthOf(const USUAL& row, double fallback) {
    const USUAL* w = chartRowEntry(row, 3);
    if (w && w->isNumber() && std::isfinite(w->asNumber()) && w->asNumber() >= 0)
        return w->asNumber();
    return fallback;
}

struct ColourGuard {
    GRAPHICS& g;
    GRAPHICS::DWORD fill, line;
    explicit ColourGuard(GRAPHICS& surface) : g(surface), fill(surface._NFILLCOLOR), line(surface._NLINECOLOR) {}
    ~ColourGuard() {
        g._NFILLCOLOR = fill;
        g._NLINECOLOR = line;
    }
};

// The top of a bar of the value v standing on base.
double topOf(const ChartMapping& m, double base, double v) {
    return m.y.reversed ? base - m.y.offset(v) : base + m.y.offset(v);
}

}  // namespace

GRAPHICS& PAINTCHARTPILLAR(GRAPHICS& g, double nX, double nY, const ARRAY& options, const ARRAY& data,
                           const ARRAY& colours) {
    if (!usableChartOptions(options) || !data || data->empty())
        return g;
    const ChartMapping m(*options, nX, nY);
    if (!m.usable())
        return g;
    ColourGuard guard(g);
    const size_t n = seriesCount(data);
    const ARRAY list = seriesColours(g, colours, n);
    g.SETLINECOLOR(chartColourArg((*options)[CHART_X_LABELCOLOR - 1]));
    const double slot = (m.x.hi - m.x.lo) / static_cast<double>(data->size());
    for (const USUAL& row : *data) {
        const USUAL* x = chartRowEntry(row, 1);
        const USUALARRAY* values = valuesOf(row);
        if (!x || !x->isNumber() || !values)
            continue;
        const double centre = m.x.world(x->asNumber());
        const double w = widthOf(row, 0.6 * slot);
        double base = nY;
        for (size_t i = 0; i < values->size(); ++i) {
            if (!(*values)[i].isNumber())
                continue;
            const double top = topOf(m, base, (*values)[i].asNumber());
            g.SETFILLCOLOR(colourAt(g, *list, i));
            g.PAINTRECTANGLEALIGNED(centre - w / 2, base, centre + w / 2, top, 1);
            base = top;
        }
    }
    return g;
}

GRAPHICS& PAINTCHARTMULTIBAR(GRAPHICS& g, double nX, double nY, const ARRAY& options, const ARRAY& data,
                             const ARRAY& colours, const USUAL& overlap) {
    if (!usableChartOptions(options) || !data || data->empty())
        return g;
    const ChartMapping m(*options, nX, nY);
    if (!m.usable())
        return g;
    ColourGuard guard(g);
    const size_t n = seriesCount(data);
    const ARRAY list = seriesColours(g, colours, n);
    g.SETLINECOLOR(chartColourArg((*options)[CHART_X_LABELCOLOR - 1]));
    const double slot = (m.x.hi - m.x.lo) / static_cast<double>(data->size());
    double k = 0;
    if (overlap.isNumber() && overlap.asNumber() >= -1 && overlap.asNumber() <= 1)
        k = 1 - overlap.asNumber();
    const double w0 = slot / ((static_cast<double>(n) - 1) * k + 1.0 + 1.33333333);
    for (const USUAL& row : *data) {
        const USUAL* x = chartRowEntry(row, 1);
        const USUALARRAY* values = valuesOf(row);
        if (!x || !x->isNumber() || !values)
            continue;
        const double w = widthOf(row, w0);
        const double count = static_cast<double>(values->size());
        double centre = m.x.world(x->asNumber()) - (count - 1) * w * k / 2;
        for (size_t i = 0; i < values->size(); ++i) {
            if ((*values)[i].isNumber()) {
                const double top = topOf(m, nY, (*values)[i].asNumber());
                g.SETFILLCOLOR(colourAt(g, *list, i));
                g.PAINTRECTANGLEALIGNED(centre - w / 2, nY, centre + w / 2, top, 1);
            }
            centre += w * k;
        }
    }
    return g;
}
