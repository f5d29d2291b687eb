/*
 * Paints a chart's frame without data: the background, both axes with grid lines, arrows, marks,
 * labels and titles, and an outer frame. PAINTCHARTEMPTY validates the options into ChartSettings,
 * captures the surface's colours, and runs a FramePainter. The painter builds one AxisGeometry per
 * axis around the crossing point (nX, nY). A single axis routine works in along/across
 * coordinates, which line and text swap into x/y for the Y axis. Colours changed for one element
 * are put back from the captured state before the next.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "charts/charts.h"
#include "charts/chartstate.h"
#include "graphics/gmath.h"

namespace {

// position is the world coordinate along the axis; value is the axis value it stands for.
struct Tick {
    double position;
    double value;
};

// The geometry of one axis around the crossing point: "along" is the world
// coordinate along the axis (x for the X axis), "across" the other one.
struct AxisGeometry {
    double cross = 0;     // crossing point along the axis
    double across = 0;    // crossing point across the axis
    double beginAt = 0;   // begin coordinate (b)
    double endAt = 0;     // end coordinate
    double direction = 1;
    double length = 0;
    double scale = 0;
    double spacing = 0;

    // begin and end are offsets from the crossing point, negated on a reversed axis. Example:
    // begin -20, end 80, values 0 to 50 and step 10 give length 100, scale 2 and spacing 20. An
    // empty value range makes scale 0, hence spacing 0 and no ticks.
    AxisGeometry(const ChartAxisSettings& s, double crossAlong, double crossAcross)
        : cross(crossAlong), across(crossAcross) {
        direction = s.reversed ? -1.0 : 1.0;
        beginAt = crossAlong + direction * s.begin;
        endAt = crossAlong + direction * s.end;
        length = s.end - s.begin;
        const double range = s.valueEnd - s.valueBegin;
        scale = range != 0 ? length / range : 0;
        spacing = std::fabs(s.step * scale);
    }
    double low() const { return std::min(beginAt, endAt); }
    double high() const { return std::max(beginAt, endAt); }

    // The ticks in the order of increasing offset from the begin. An axis
    // without length, value range or step has none.
    std::vector<Tick> ticks(const ChartAxisSettings& s) const {
        std::vector<Tick> out;
        if (!(spacing > 0) || !std::isfinite(spacing) || !(length > 0))
            return out;
        // Unless tickStart is 2, the ticks are shifted so that one falls on the crossing point.
        // With the crossing 25 past the begin and spacing 10, q is 2.5, first is 5, and ticks sit
        // at offsets 5, 15, 25, 35 and so on. With tickStart 2 they start at the begin itself.
        double first = 0;
        if (s.tickStart != 2) {
            const double d = direction > 0 ? cross - beginAt : beginAt - cross;
            const double q = d / spacing;
            first = (q - std::trunc(q)) * spacing;
        }
        const double n = GINTEG(length / spacing);
        // The loop runs one step past n to cover the shifted start. Offsets outside 0 to length,
        // allowing a millionth either way, are dropped.
        for (double k = 0; k <= n + 1; k += 1) {
            const double t = k * spacing + first;
            if (t < -0.000001 || t > length + 0.000001)
                continue;
            out.push_back({beginAt + direction * t, t / scale + s.valueBegin});
        }
        return out;
    }
};

class FramePainter {
public:
    // xg_ runs along x and crosses at nY; yg_ runs along y and crosses at nX. g_, s_ and saved_
    // are references, so the painter must not outlive the objects passed in.
    FramePainter(GRAPHICS& g, double nX, double nY, const ChartSettings& s, ChartDrawingState& saved)
        : g_(g), s_(s), saved_(saved), xg_(s.x, nX, nY), yg_(s.y, nY, nX) {}

    // The background is painted first and the frame last, so the axes lie on the background and
    // the frame on top of everything.
    void run() {
        if (s_.background == 1) {
            g_.SETLINECOLOR(chartColourArg(s_.backColor));
            g_.SETFILLCOLOR(chartColourArg(s_.backColor));
            g_.PAINTRECTANGLEALIGNED(xg_.beginAt, yg_.beginAt, xg_.endAt, yg_.endAt, 1);
            g_._NFILLCOLOR = saved_.fill;
            g_._NLINECOLOR = saved_.line;
        }
        if (s_.x.hidden != 1)
            axis(s_.x, xg_, yg_, true);
        if (s_.y.hidden != 1)
            axis(s_.y, yg_, xg_, false);
        if (s_.frame == 1) {
            g_.SETLINEWIDTH(s_.frameWidth);
            g_.SETLINECOLOR(chartColourArg(s_.frameColor));
            g_.PAINTRECTANGLEALIGNED(xg_.beginAt, yg_.beginAt, xg_.endAt, yg_.endAt, 0);
        }
    }

private:
    // A world point from a coordinate along the axis and one across it.
    void line(bool isX, double along1, double across1, double along2, double across2) {
        if (isX)
            g_.PAINTLINE(along1, across1, along2, across2);
        else
            g_.PAINTLINE(across1, along1, across2, along2);
    }
    void text(bool isX, double along, double across, const std::string& t, double anchor) {
        if (isX)
            g_.PAINTSTRING(along, across, t, anchor);
        else
            g_.PAINTSTRING(across, along, t, anchor);
    }

    void axis(const ChartAxisSettings& a, const AxisGeometry& geo, const AxisGeometry& other, bool isX) {
        const std::vector<Tick> ticks = geo.ticks(a);
        const double c = geo.cross, across = geo.across, h = a.tickLength;

        // ticksMode 1 appends the tick offsets from the crossing point, and mode 2 appends the
        // tick values. The X list comes before the Y list because run draws X first. s_.ticks can
        // grow through the const reference because ARRAY is a shared pointer.
        if (s_.ticksMode == 1 || s_.ticksMode == 2) {
            ARRAY list = makeArray();
            for (const Tick& t : ticks)
                list->push_back(s_.ticksMode == 1 ? t.position - c : t.value);
            s_.ticks->push_back(list);
        }

        // grid 1 draws lines at the X ticks, 2 at the Y ticks and 3 at both. The tick at the
        // crossing is skipped because the other axis lies there.
        if ((isX && (s_.grid == 1 || s_.grid == 3)) || (!isX && (s_.grid == 2 || s_.grid == 3))) {
            g_.SETLINECOLOR(chartColourArg(s_.gridColor));
            for (const Tick& t : ticks)
                if (t.position != c)
                    line(isX, t.position, other.beginAt, t.position, other.endAt);
        }

        g_.SETLINECOLOR(chartColourArg(a.axisColor));
        line(isX, geo.beginAt, across, geo.endAt, across);

        // Arrow 1 means the end where values grow: the high end (2) normally, the low end (3) on a
        // reversed axis. The triangle's base is 1.5 h wide, and its tip lies 1.5 h outward.
        if (a.arrow != 0) {
            int arrow = a.arrow;
            if (arrow == 1)
                arrow = a.reversed ? 3 : 2;
            const double base = arrow == 2 ? geo.high() : geo.low();
            const double tip = base + (arrow == 2 ? 1.5 : -1.5) * h;
            ARRAY points = makeArray();
            auto add = [&](double along, double acr) {
                points->push_back(isX ? makeArrayOf({along, acr}) : makeArrayOf({acr, along}));
            };
            add(base, across - 0.75 * h);
            add(base, across + 0.75 * h);
            add(tip, across);
            g_.SETFILLCOLOR(chartColourArg(a.arrowColor));
            g_.PAINTPOLYGON(points, 1);
            g_._NFILLCOLOR = saved_.fill;
        }

        // With labels on, mark style 1 forces label side 1 and style 2 forces side 2. Side 3 with
        // style 0 or 3 becomes below the X axis and left of the Y axis. As e below shows, side 1
        // is above X and left of Y.
        int labelSide = a.labelSide;
        if (a.tickStyle == 1 && labelSide != 0)
            labelSide = 1;
        else if (a.tickStyle == 2 && labelSide != 0)
            labelSide = 2;
        else if ((a.tickStyle == 0 || a.tickStyle == 3) && labelSide == 3)
            labelSide = isX ? 2 : 1;

        // o is the title's distance from the axis. Marks on the title's side push it out by the
        // mark length h.
        double o = 0;
        if (a.tickStyle != 0) {
            double u = 0, v = 0;
            if (a.tickStyle == 1)
                u = h;
            else if (a.tickStyle == 2)
                v = h;
            else
                u = v = h;
            // Style 1 is above the X axis but left of the Y axis: the Y axis
            // takes its marks on the side of smaller x.
            for (const Tick& t : ticks) {
                if (a.tickStart == 1 && std::fabs(t.position - c) < 1)
                    continue;
                if (isX)
                    line(true, t.position, across + u, t.position, across - v);
                else
                    line(false, t.position, across - u, t.position, across + v);
            }
            if (a.titlePos != 0)
                o = h;
        }

        // titlePos 4 puts the title on the label side, or below X and left of Y when labels are
        // off. A title opposite the labels only has to clear marks on its own side, which exist
        // only for style 3.
        int titlePos = a.titlePos;
        if (titlePos == 4)
            titlePos = (labelSide == 1 || labelSide == 2) ? labelSide : (isX ? 2 : 1);
        const bool opposite = (titlePos == 2 && labelSide == 1) || (titlePos == 1 && labelSide == 2);
        if (opposite)
            o = a.tickStyle == 3 ? h : 0;
        const bool titleOnLabelSide = titlePos != 0 && !opposite;

        // At turn 0, labels run along the axis (angle 0 on X, 270 on Y), so their extent across
        // the axis is one text height. At turn 1 the extent is the widest label, measured only
        // when the title must clear it.
        if (labelSide == 1 || labelSide == 2) {
            double e = 0, angle = 0, anchor = 0;
            if (isX) {
                e = labelSide == 1 ? h : -h;
                angle = a.labelTurn == 0 ? 0 : 270;
                anchor = labelSide == 1 ? (a.labelTurn == 0 ? 7 : 1) : (a.labelTurn == 0 ? 3 : 5);
            } else {
                e = labelSide == 1 ? -h : h;
                angle = a.labelTurn == 0 ? 270 : 0;
                anchor = labelSide == 1 ? (a.labelTurn == 0 ? 7 : 5) : (a.labelTurn == 0 ? 3 : 1);
            }
            g_.SETSTRINGFONT(32, a.labelFont.WIDTH, a.labelFont.HEIGHT, 0, s_.labelFontMode, angle);
            g_.SETSTRINGCOLOR(chartColourArg(a.labelColor));
            double w = 0;
            for (const Tick& t : ticks) {
                // Ticks within labelGap of the crossing get no label, so their labels do not
                // collide with the other axis.
                if (a.labelGap > 0 && std::fabs(t.position - c) < a.labelGap)
                    continue;
                const std::string label = a.labelBlock ? a.labelBlock(t.value) : defaultChartLabel(t.value);
                text(isX, t.position, across + e, label, anchor);
                if (titleOnLabelSide && a.labelTurn == 1)
                    w = std::max(w, g_.GETSTRINGWIDTH(label));
            }
            g_._NTEXTCOLOR = saved_.text;
            if (titleOnLabelSide) {
                if (a.labelTurn == 0)
                    w = g_.GETSTRINGHEIGHT("A");
                o = h + w;
            }
        }

        if (titlePos != 0)
            title(a, geo, isX, titlePos, o);
    }

    // A quarter of a text height is added as a gap. align 4 chooses the end where values grow: the
    // right of X and the top of Y on unreversed axes, the other ends on reversed ones.
    void title(const ChartAxisSettings& a, const AxisGeometry& geo, bool isX, int titlePos, double o) {
        g_.SETSTRINGFONT(32, a.titleFont.WIDTH, a.titleFont.HEIGHT, 0, s_.titleFontMode, isX ? 0 : 270);
        o += g_.GETSTRINGHEIGHT("A") / 4.0;
        int align = a.titleAlign;
        if (align == 4)
            align = isX ? (a.reversed ? 1 : 2) : (a.reversed ? 2 : 1);
        // Along the axis: 1 is the left end of X, the top end of Y.
        const double lowEnd = geo.low(), highEnd = geo.high(), middle = (lowEnd + highEnd) / 2;
        double along = middle;
        if (align == 1)
            along = isX ? lowEnd : highEnd;
        else if (align == 2)
            along = isX ? highEnd : lowEnd;
        const int column = align == 1 ? 0 : (align == 3 ? 1 : 2);
        static const double anchors[2][2][3] = {
            {{0, 7, 6}, {2, 3, 4}},  // X above, below
            {{6, 7, 0}, {4, 3, 2}},  // Y left, right
        };
        const double anchor = anchors[isX ? 0 : 1][titlePos == 1 ? 0 : 1][column];
        // Side 1 is above X (larger y) but left of Y (smaller x), hence the opposite signs.
        double across = geo.across;
        if (isX)
            across += titlePos == 1 ? o : -o;
        else
            across += titlePos == 1 ? -o : o;
        g_.SETSTRINGCOLOR(chartColourArg(a.titleColor));
        text(isX, along, across, a.title, anchor);
        g_._NTEXTCOLOR = saved_.text;
    }

    GRAPHICS& g_;
    const ChartSettings& s_;
    ChartDrawingState& saved_;
    AxisGeometry xg_, yg_;
};

}  // namespace

// validateChartOptions can rewrite options. The drawing state is captured before any painting so
// the painter can restore colours.
GRAPHICS& PAINTCHARTEMPTY(GRAPHICS& surface, double nX, double nY, ARRAY& options) {
    const ChartSettings settings = validateChartOptions(surface, options);
    ChartDrawingState saved(surface);
    FramePainter(surface, nX, nY, settings, saved).run();
    return surface;
}
