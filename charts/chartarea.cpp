/*
 * Paints scatter and stacked-area charts on a GRAPHICS surface and samples a function into plot
 * rows. Both painters first ask chartMappingFor for a value-to-world mapping and paint nothing
 * when it yields none. In each row, entry 1 holds the X value, and entry 2 holds either a Y value
 * or a value list. The stacked painter draws one filled polygon per value position, working down
 * from the row totals. Missing colours become random colour-table entries taken from a shared
 * generator that setChartRandomSource can replace.
 */
#include <algorithm>
#include <cmath>

#include "charts/chartmapping.h"
#include "charts/charts.h"
#include "charts/random.h"

namespace {

// One hook serves every call. Once setChartRandomSource has replaced its source, CallRandom never
// seeds it again.
ChartRandomHook& randomHook() {
    static ChartRandomHook hook;
    return hook;
}

// Random numbers in [0, 1) for one call: the shared generator is seeded
// with the seconds since midnight when the call first needs a number.
class CallRandom {
public:
    // Seeding happens at most once per CallRandom object, so each painter call seeds the shared
    // generator from the clock again, unless a replacement source is in place.
    double next() {
        if (!randomHook().replaced() && !seeded_) {
            seedChartRandom(chartSecondsSinceMidnight());
            seeded_ = true;
        }
        return randomHook().next();
    }

private:
    bool seeded_ = false;
};

// Empty and non-numeric values count as 0 in the band sums.
double numberOr0(const USUAL& v) { return v.isNumber() ? v.asNumber() : 0.0; }

}  // namespace

void setChartRandomSource(std::function<double()> source) { randomHook().replace(std::move(source)); }

GRAPHICS& PAINTCHARTSCATTER(GRAPHICS& g, double nX, double nY, const ARRAY& options, const ARRAY& data) {
    const auto found = chartMappingFor(options, data, nX, nY);
    if (!found)
        return g;
    const ChartMapping& m = *found;
    ARRAY points = makeArray();
    for (const USUAL& row : *data) {
        const USUAL* x = chartRowEntry(row, 1);
        const USUAL* y = chartRowEntry(row, 2);
        if (!x || !y || !x->isNumber() || !y->isNumber())
            continue;
        // The copy keeps every entry after the second and swaps only the two value entries for
        // world coordinates, so the caller's row keeps its values.
        ARRAY copy = std::make_shared<USUALARRAY>(*row.asArray());
        (*copy)[0] = m.x.world(x->asNumber());
        (*copy)[1] = m.y.world(y->asNumber());
        points->push_back(copy);
    }
    if (points->empty())
        return g;
    // _NMARKERSURF 1 selects point painting; any other value paints markers.
    if (g._NMARKERSURF == 1)
        g.PAINTPOINTGROUP(points);
    else
        g.PAINTMARKERGROUP(points);
    return g;
}

GRAPHICS& PAINTCHARTINTEGRAL(GRAPHICS& g, double nX, double nY, const ARRAY& options, const ARRAY& data,
                             const ARRAY& colours, const USUAL& line, const USUAL& marker) {
    const auto found = chartMappingFor(options, data, nX, nY);
    if (!found)
        return g;
    const ChartMapping& m = *found;
    // The rows that carry a position and values.
    std::vector<std::pair<double, USUALARRAY*>> rows;
    size_t n = 0;
    for (const USUAL& row : *data) {
        const USUAL* x = chartRowEntry(row, 1);
        USUALARRAY* values = chartRowValues(row);
        if (!x || !x->isNumber() || !values)
            continue;
        rows.emplace_back(x->asNumber(), values);
        // n is the longest value list. Shorter lists are padded with zeros in place below, so the
        // caller's rows grow.
        n = std::max(n, values->size());
    }
    if (rows.empty() || n == 0)
        return g;
    for (auto& row : rows)
        while (row.second->size() < n)
            row.second->push_back(0);

    // A caller's colour array is used and grown itself, so colours picked here stay in it
    // afterwards.
    ARRAY list = colours ? colours : makeArray(n);
    if (list->size() < n)
        list->resize(n);
    CallRandom random;
    const double tableRows = static_cast<double>(gaColorTable.size());
    // A slot holding neither a number nor an object gets a random table index. With 16 table rows,
    // a draw of 0.5 gives 8, and any draw below 1/16 gives 0, which is raised to 1.
    for (size_t i = 0; i < n; ++i) {
        const USUAL& c = (*list)[i];
        if (!c.isNumber() && !c.isObject())
            (*list)[i] = std::max(1.0, std::trunc(random.next() * tableRows));
    }

    // These settings are restored at the end because each band changes the colours, width and
    // pattern.
    const GRAPHICS::DWORD fill = g._NFILLCOLOR, lineColour = g._NLINECOLOR;
    const GRAPHICS::LONG pattern = g._NLINEPATTERN, width = g._NLINEWIDTH;
    std::vector<double> sums;
    // Each row starts at its total. After a band places its point, the value at position n-band-1
    // is taken off, so the bands run from the top of the stack down. For values {2, 3, 5} the
    // row's points lie at 10, 5 and 2.
    for (const auto& row : rows) {
        double sum = 0;
        for (size_t i = 0; i < n; ++i)
            sum += numberOr0((*row.second)[i]);
        sums.push_back(sum);
    }
    const bool reversedX = m.x.reversed;
    for (size_t band = 0; band < n; ++band) {
        std::vector<std::pair<double, double>> points;
        bool unsorted = false;
        for (size_t j = 0; j < rows.size(); ++j) {
            const double x = m.x.world(rows[j].first);
            // Points out of order along the axis (decreasing, or increasing on a reversed X axis)
            // trigger a stable sort, so the edge runs in one direction.
            if (!points.empty() && (reversedX ? x > points.back().first : x < points.back().first))
                unsorted = true;
            points.emplace_back(x, m.y.world(sums[j]));
            sums[j] -= numberOr0((*rows[j].second)[n - band - 1]);
        }
        if (unsorted) {
            std::stable_sort(points.begin(), points.end(), [&](const auto& a, const auto& b) {
                return reversedX ? a.first > b.first : a.first < b.first;
            });
        }
        ARRAY edge = makeArray();
        for (const auto& p : points)
            edge->push_back(makeArrayOf({p.first, p.second}));
        // The outline drops from the edge to the base line nY at the last and first X and returns
        // to the first point. Later bands paint over the lower part of earlier ones, so each band
        // stays visible only between its edge and the next.
        ARRAY outline = std::make_shared<USUALARRAY>(*edge);
        outline->push_back(makeArrayOf({points.back().first, nY}));
        outline->push_back(makeArrayOf({points.front().first, nY}));
        outline->push_back(makeArrayOf({points.front().first, points.front().second}));
        const ColourArg colourArg = chartColourOr(g, (*list)[band], fill);
        g.SETLINECOLOR(colourArg);
        g.SETFILLCOLOR(colourArg);
        g.PAINTPOLYGON(outline, 1);
        if (line.isNumber() && line.asNumber() == 1) {
            g._NLINECOLOR = lineColour;
            g.SETLINEWIDTH(1);
            g.SETLINEPATTERN(0);
            g.PAINTLINEGROUP(edge);
        }
        if (marker.isNumber() && marker.asNumber() == 1)
            paintChartMarkers(g, *options, edge);
    }
    g._NFILLCOLOR = fill;
    g._NLINECOLOR = lineColour;
    g._NLINEPATTERN = pattern;
    g._NLINEWIDTH = width;
    return g;
}

// Returns count rows {x, f(x)} evenly spaced from the lower to the higher bound; from 0 to 1 with
// count 5 gives x = 0, 0.25, 0.5, 0.75, 1. A null function, a non-finite count, or a whole count
// outside 2 to 65534 gives an empty array.
ARRAY SETMATHGRAPHARRAY(GRAPHICS& surface, const ChartValueFunction& function, double from, double to,
                        double count) {
    ARRAY rows = makeArray();
    if (!function || !std::isfinite(count))
        return rows;
    const double samples = std::trunc(count);
    if (samples < 2 || samples > 65534)
        return rows;
    const double lo = std::min(from, to), hi = std::max(from, to);
    const double step = (hi - lo) / (samples - 1);
    const size_t total = static_cast<size_t>(samples);
    rows->reserve(total);
    for (size_t k = 0; k < total; ++k) {
        const double x = lo + static_cast<double>(k) * step;
        rows->push_back(makeArrayOf({x, function(x)}));
    }
    return rows;
}
