/*
 * Validates legend options and paints a legend box with one row per entry: a sample line in the
 * entry's colour and pattern, followed by its text. validateLegendOptions writes a default back
 * into the caller's option array for every value it rejects, so afterwards the array holds usable
 * values. PAINTCHARTLEGEND calls it first, then sizes the box from the widest text and a unit of
 * three eighths of a text height.
 */
#include <algorithm>
#include <cmath>

#include "charts/charts.h"
#include "charts/chartstate.h"

namespace {

// Accepts a finite number whose truncation lies in lo to hi. For the range 1 to 10, 10.7 passes as
// 10 and 0.9 fails as 0.
bool integerIn(const USUAL& v, int lo, int hi, int& out) {
    if (!v.isNumber() || !std::isfinite(v.asNumber()))
        return false;
    const double whole = std::trunc(v.asNumber());
    if (whole < lo || whole > hi)
        return false;
    out = static_cast<int>(whole);
    return true;
}

bool isColour(const USUAL& v) { return (v.isNumber() && std::isfinite(v.asNumber())) || colourOfValue(v); }

}  // namespace

// A missing or short array is grown to kLegendOptionCount. The font may be a single number in 2 to
// 50, meaning a square size, or a size value with both sides in range; otherwise 6 by 9 is written
// back. Rejected colours take the surface's current line or fill colour.
LegendSettings validateLegendOptions(GRAPHICS& g, ARRAY& options) {
    if (!options)
        options = makeArray(kLegendOptionCount);
    if (options->size() < static_cast<size_t>(kLegendOptionCount))
        options->resize(kLegendOptionCount);
    USUALARRAY& a = *options;
    auto integer = [&](int position, int lo, int hi, int fallback) {
        int v = 0;
        if (integerIn(a[static_cast<size_t>(position - 1)], lo, hi, v))
            return v;
        a[static_cast<size_t>(position - 1)] = fallback;
        return fallback;
    };
    auto colour = [&](int position, GRAPHICS::DWORD current) {
        USUAL& v = a[static_cast<size_t>(position - 1)];
        if (!isColour(v))
            v = makeColourValue(g.CHANGERGB2COLOR(current));
        return v;
    };
    LegendSettings s;
    s.lineWidth = integer(LEGEND_LINEWIDTH, 1, 10, 5);
    USUAL& font = a[LEGEND_FONT - 1];
    int w = 0, h = 0;
    bool fontOk = false;
    if (font.isNumber()) {
        fontOk = integerIn(font, 2, 50, w);
        h = w;
    } else if (const DIMENSION* d = sizeOfValue(font)) {
        w = d->WIDTH;
        h = d->HEIGHT;
        fontOk = w >= 2 && w <= 50 && h >= 2 && h <= 50;
    }
    if (fontOk) {
        s.font = DIMENSION{w, h};
    } else {
        s.font = DIMENSION{6, 9};
        font = makeSizeValue(s.font);
    }
    s.frameWidth = integer(LEGEND_FRAMEWIDTH, 0, 50, 1);
    s.frameColor = colour(LEGEND_FRAMECOLOR, g._NLINECOLOR);
    s.frame = integer(LEGEND_FRAME, 0, 1, 0);
    s.backColor = colour(LEGEND_BACKCOLOR, g._NFILLCOLOR);
    s.background = integer(LEGEND_BACKGROUND, 0, 1, 0);
    return s;
}

GRAPHICS& PAINTCHARTLEGEND(GRAPHICS& g, double nX, double nY, ARRAY& options, const ARRAY& entries,
                           const USUAL& anchor) {
    const LegendSettings s = validateLegendOptions(g, options);
    // Options are validated even when there are no entries, so the caller's array is normalised
    // either way.
    if (!entries || entries->empty())
        return g;
    ChartDrawingState saved(g);
    double x0 = nX, y0 = nY;
    g.SETSTRINGFONT(32, s.font.WIDTH, s.font.HEIGHT, 0, 4, 0);

    auto textOf = [](const USUAL& entry) -> std::string {
        if (!entry.isArray() || !entry.asArray() || entry.asArray()->empty())
            return std::string();
        const USUAL& t = (*entry.asArray())[0];
        return t.isString() ? t.asString() : std::string();
    };
    double t = 0;
    for (const USUAL& entry : *entries)
        t = std::max(t, g.GETSTRINGWIDTH(textOf(entry)));
    const double h = 0.75 * g.GETSTRINGHEIGHT("A");
    const double unit = h / 2;
    const double n = static_cast<double>(entries->size());

    // Each entry takes 3 units of height; a row holds an 8-unit line, a 1-unit gap and the text. A
    // frame adds a 1-unit margin all round. For 2 entries with a unit of 2, the box is 14 high
    // framed and 10 unframed.
    const bool framed = s.frame == 1;
    const double W = (framed ? 11 : 9) * unit + t;
    const double H = framed ? (3 * n + 1) * unit : (3 * n - 1) * unit;
    const double code = anchor.isNumber() ? anchor.asNumber() : 0;
    // A positive anchor code passes x0, y0 and the box size to GETORIGINPOINT to place the box by
    // that code. Zero or a non-number keeps nX, nY as the box's corner.
    if (code > 0)
        g.GETORIGINPOINT(x0, y0, W, H, code);
    const double innerX = framed ? x0 + unit : x0;
    const double innerY = framed ? y0 + unit : y0;

    if (framed || s.background == 1) {
        double fill = 0;
        if (framed) {
            g.SETLINEWIDTH(s.frameWidth);
            g.SETLINECOLOR(chartColourArg(s.frameColor));
        }
        if (s.background == 1) {
            // Without a frame the outline disappears into the fill.
            if (!framed)
                g.SETLINECOLOR(chartColourArg(s.backColor));
            g.SETFILLCOLOR(chartColourArg(s.backColor));
            fill = 1;
        }
        g.PAINTRECTANGLE(x0, y0, W, H, fill);
        g._NLINEWIDTH = saved.width();
        g._NLINECOLOR = saved.line;
    }

    // The sample line width follows the text size. Option 5 gives half of h times _FFACTORY, and
    // the width is never under 1.
    g.SETLINEWIDTH(std::max(1.0, s.lineWidth / 10.0 * h * g._FFACTORY));
    g.SETSTRINGCOLOR(COLOR(0, 0, 0));
    double y = innerY + unit;
    // Entries are painted last first with y growing, so the first entry ends up at the largest y.
    // An entry that is not an array still takes its row as a gap. An entry without a pattern keeps
    // the previous entry's pattern.
    for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
        const USUAL& entry = *it;
        if (entry.isArray() && entry.asArray()) {
            const USUALARRAY& e = *entry.asArray();
            if (e.size() >= 2)
                g.SETLINECOLOR(chartColourArg(e[1]));
            if (e.size() > 2 && e[2].isNumber() && std::isfinite(e[2].asNumber()))
                g.SETLINEPATTERN(std::trunc(e[2].asNumber()));
            g.PAINTLINE(innerX, y, innerX + 8 * unit, y);
            g.PAINTSTRING(innerX + 9 * unit, y, textOf(entry), 1);
        }
        y += 3 * unit;
    }
    return g;
}
