/*
 * Lays out and paints pie charts. planPieChart completes every array row to {value, label, colour,
 * moved out}, sums the values and picks one label mode. It then turns each row into a PieSlice
 * with whole-degree start and end angles, an optional outward shift, and a label position, angle
 * and text. PAINTCHARTPIE fills one sector per drawn slice in its row's colour and writes its
 * label, with a ChartDrawingState held for the whole call.
 */
#include <charconv>
#include <cmath>

#include "charts/charts.h"
#include "charts/chartstate.h"
#include "foundation/text.h"
#include "graphics/gmath.h"

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;

enum class LabelMode { None, Percent, Value };

bool isColour(const USUAL& v) { return (v.isNumber() && std::isfinite(v.asNumber())) || colourOfValue(v); }

// Every occurrence is replaced, so a label with '%' twice shows the percentage twice.
std::string replaceAll(const std::string& text, char placeholder, const std::string& by) {
    std::string out;
    for (char c : text) {
        if (c == placeholder)
            out += by;
        else
            out += c;
    }
    return out;
}

// A value in its plain text form: whole numbers without decimals, others
// with the digits they need.
std::string valueText(double value) {
    // Shortest round-trip form: 12 gives "12" and 0.1 gives "0.1"; 64 bytes hold any double
    // written this way.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Completes a row in place: {value, label, colour, moved out}.
void completeRow(GRAPHICS& g, USUALARRAY& row) {
    // Missing entries are default-constructed, and the checks below then set an empty label, the
    // current fill colour and false. The value entry is left unchecked; wherever it is read, a
    // non-number counts as 0.
    if (row.size() < 4)
        row.resize(4);
    if (!row[1].isString())
        row[1] = std::string();
    if (!isColour(row[2]))
        row[2] = makeColourValue(g.CHANGERGB2COLOR(g._NFILLCOLOR));
    if (!row[3].isLogic())
        row[3] = false;
}

}  // namespace

std::vector<PieSlice> planPieChart(GRAPHICS& g, double x, double y, double r, const ARRAY& data) {
    std::vector<PieSlice> slices;
    if (!data)
        return slices;
    std::vector<size_t> rows;  // positions of the array rows
    LabelMode mode = LabelMode::None;
    double sum = 0;
    for (size_t i = 0; i < data->size(); ++i) {
        const USUAL& row = (*data)[i];
        if (!row.isArray() || !row.asArray())
            continue;
        completeRow(g, *row.asArray());
        rows.push_back(i);
        const USUALARRAY& r4 = *row.asArray();
        const std::string& label = r4[1].asString();
        // Only the first label that holds '%' or '#' sets the mode, and '%' wins when one label
        // holds both. With labels "A #" and "B %", the mode is Value and the '%' of the second
        // label stays literal.
        if (mode == LabelMode::None) {
            if (label.find('%') != std::string::npos)
                mode = LabelMode::Percent;
            else if (label.find('#') != std::string::npos)
                mode = LabelMode::Value;
        }
        // Negative values are added as they are: 5 and -5 sum to 0, and nothing is placed.
        sum += r4[0].isNumber() ? r4[0].asNumber() : 0.0;
    }
    // Nothing to share out: no slice has a size.
    if (rows.empty() || sum == 0 || !std::isfinite(sum))
        return slices;

    auto valueOf = [&](size_t k) {
        const USUAL& v = (*(*data)[rows[k]].asArray())[0];
        return v.isNumber() ? v.asNumber() : 0.0;
    };
    const size_t n = rows.size();
    std::vector<int> percent(n, 0);
    if (mode == LabelMode::Percent) {
        int others = 0;
        // Each percentage is rounded on its own and the last slice takes the remainder, so the
        // percentages total 100: values 1, 1, 1 give 33, 33, 34.
        for (size_t k = 0; k + 1 < n; ++k) {
            percent[k] = static_cast<int>(std::round(valueOf(k) / sum * 100));
            others += percent[k];
        }
        percent[n - 1] = 100 - others;
    }

    const double W = g._ODIM.WIDTH, H = g._ODIM.HEIGHT;
    const double delta = GATAN2(W, H);
    double start = 0;
    for (size_t k = 0; k < n; ++k) {
        const USUALARRAY& row = *(*data)[rows[k]].asArray();
        PieSlice s;
        s.row = rows[k] + 1;
        s.start = start;
        // Each end is the running start plus the rounded share, and the last end is forced to 360,
        // so rounding never leaves a gap. Values 1, 1, 1 give 120, 240, 360. A negative value ends
        // below its start, so the slice is not drawn and the next one starts from that lower
        // angle.
        s.end = k + 1 == n ? 360.0 : start + std::round(valueOf(k) / sum * 360);
        start = s.end;
        s.drawn = s.start < s.end;
        s.centreX = x;
        s.centreY = y;
        if (!s.drawn) {
            slices.push_back(s);
            continue;
        }
        const double phi = (s.start + s.end) / 2 * kRadians;
        // Angles run from +y towards +x, since sin feeds x and cos feeds y. The frame's
        // width-to-height angle delta rescales the mid direction, and the shift and both label
        // offsets use dir.
        const double dir = GATAN2(std::sin(phi) / std::sin(delta), std::cos(phi) / std::cos(delta));
        if (row[3].asLogic()) {
            // The shift is a fifth of the radius. Labels are placed from the moved centre, so they
            // move with the slice.
            s.centreX = x + r / 5 * std::sin(dir);
            s.centreY = y + r / 5 * std::cos(dir);
        }
        const std::string& label = row[1].asString();
        s.labelled = !label.empty() && !text::isBlank(label);
        if (s.labelled) {
            const bool valueOnly =
                (mode == LabelMode::Percent && label == "%") || (mode == LabelMode::Value && label == "#");
            // A label that is only the placeholder sits upright at r/1.25 with anchor 10; any
            // other label sits at r/1.05, turned along the radius.
            if (valueOnly) {
                s.labelX = s.centreX + r / 1.25 * std::sin(dir);
                s.labelY = s.centreY + r / 1.25 * std::cos(dir);
                s.angle = 0;
                s.anchor = 10;
            } else {
                s.labelX = s.centreX + r / 1.05 * std::sin(dir);
                s.labelY = s.centreY + r / 1.05 * std::cos(dir);
                // The text angle is the mid angle minus 90, folded into 0..360. Angles strictly
                // between 90 and 270 are turned by 180 and use anchor 1: a mid angle of 270 gives
                // 180, which becomes 0.
                double a = (s.start + s.end) / 2 - 90;
                if (a < 0)
                    a += 360;
                s.anchor = 5;
                if (a > 90 && a < 270) {
                    a = std::fmod(a + 180, 360);
                    s.anchor = 1;
                }
                s.angle = a;
            }
            if (mode == LabelMode::Percent && label.find('%') != std::string::npos)
                s.text = replaceAll(label, '%', std::to_string(percent[k]) + "%");
            else if (mode == LabelMode::Value && label.find('#') != std::string::npos)
                s.text = replaceAll(label, '#', valueText(valueOf(k)));
            else
                s.text = label;
        }
        slices.push_back(s);
    }
    return slices;
}

GRAPHICS& PAINTCHARTPIE(GRAPHICS& surface, double x, double y, double r, const ARRAY& data, const USUAL& border,
                        const USUAL& textColour) {
    ChartDrawingState saved(surface);
    const std::vector<PieSlice> slices = planPieChart(surface, x, y, r, data);
    int borderSwitch = 0;
    // Only numbers in 0..1 count, rounded, so 0.6 means 1; anything else leaves 0, and the outline
    // then takes the slice colour.
    if (border.isNumber() && border.asNumber() >= 0 && border.asNumber() <= 1)
        borderSwitch = static_cast<int>(std::round(border.asNumber()));
    for (const PieSlice& s : slices) {
        if (!s.drawn)
            continue;
        // s.row is 1-based. planPieChart has already completed this row, so entry 3 holds a
        // colour.
        const USUAL& colour = (*(*data)[s.row - 1].asArray())[2];
        surface.SETFILLCOLOR(chartColourArg(colour));
        if (borderSwitch == 0)
            surface.SETLINECOLOR(chartColourArg(colour));
        surface.PAINTELLIPSESECTOR(s.centreX, s.centreY, r, r, s.start, s.end, 1, 10);
        if (!s.labelled)
            continue;
        // The fallback reads _NFILLCOLOR after SETFILLCOLOR, so it inverts this slice's own
        // colour.
        if (isColour(textColour))
            surface.SETSTRINGCOLOR(chartColourArg(textColour));
        else
            surface.SETSTRINGCOLOR(COLOR::fromRGB(surface.CHANGERGB2INVERT(surface._NFILLCOLOR)));
        // The font scales with the radius (r/20 by 1.5r/20), and the text angle is passed negated.
        surface.SETSTRINGFONT(32, r / 20, 1.5 * r / 20, 0, 1, -s.angle);
        surface.PAINTSTRING(s.labelX, s.labelY, s.text, s.anchor);
    }
    return surface;
}
