// The chart painters of the graphics library. They draw through a drawing
// surface and keep to its conventions: option arrays are repaired in place,
// nothing is reported, and the surface attributes a painter changes are put
// back before it returns.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "charts/chartoptions.h"
#include "graphics/graphics.h"
#include "platform/usual.h"

// The frame of a chart: background, both axes with ticks, labels, titles
// and arrow heads, grid and frame rectangle, around the crossing point
// (nX, nY). Validates the option array first (validateChartOptions).
GRAPHICS& PAINTCHARTEMPTY(GRAPHICS& surface, double nX, double nY, ARRAY& options);

// A data transform for SETLOGARITHMIC: one number in, one number out.
using ChartValueFunction = std::function<double(double)>;

// A deep copy of the data rows with the X values passed through xFunction
// and the Y values (one number, or each number of the row's Y array, as the
// data kind says) through yFunction; an empty function leaves its part as
// it is. A data kind that is not a number counts as 0. No rows: a new empty
// array.
ARRAY SETLOGARITHMIC(GRAPHICS& surface, const USUAL& data, const ChartValueFunction& xFunction = {},
                     const ChartValueFunction& yFunction = {}, const USUAL& dataKind = {});

// Fits the value ranges and steps of the X and Y axes to the data and
// rounds them to readable numbers; an axis whose range reaches below zero
// is moved so that the crossing point lies on the zero line, and the
// crossing point (when given) is moved to keep the plot area in place. A
// division count of 0 or less leaves its axis unchanged.
GRAPHICS& SETAUTOSCALE(GRAPHICS& surface, ARRAY& options, const USUAL& data, double xDivisions, double yDivisions,
                       const USUAL& dataKind = {}, double* crossX = nullptr, double* crossY = nullptr);

// One data series on the axes of a frame drawn with the same crossing
// point and option array. A colour that is neither a colour number nor a
// colour object means the painter's default colour.
GRAPHICS& PAINTCHARTBAR(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                        const USUAL& colour = {});
GRAPHICS& PAINTCHARTLINE(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                         const USUAL& markers = {}, const USUAL& colour = {});
GRAPHICS& PAINTCHARTSPLINE(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                           const USUAL& smoothing = {}, const USUAL& markers = {}, const USUAL& colour = {});

// One slice of a pie chart as the painter places it.
struct PieSlice {
    size_t row = 0;                   // its row in the data array, from 1
    double start = 0, end = 0;        // whole degrees from +y towards +x
    bool drawn = false;               // false: zero or negative sweep
    double centreX = 0, centreY = 0;  // the slice's centre (moved out or not)
    bool labelled = false;
    std::string text;  // the label with its placeholders filled in
    double labelX = 0, labelY = 0;
    double angle = 0;   // text angle in degrees
    double anchor = 0;  // anchor code of the label point
};

// Completes the pie rows in place ({value, label, colour, moved out}) and
// places every slice and label. Rows that are not arrays take no part;
// values that are not numbers count 0; a sum of 0 places nothing.
std::vector<PieSlice> planPieChart(GRAPHICS& surface, double x, double y, double radius, const ARRAY& data);

// A pie chart around (x, y): one filled sector per row, sized by its share
// of the total, optionally moved out, with labels that may show the
// slice's percentage ("%") or value ("#"). Border 1 outlines the slices in
// the current line colour, else in their own colours. A text colour that
// is neither a colour number nor a colour object gives each label the
// inverse of its slice colour.
GRAPHICS& PAINTCHARTPIE(GRAPHICS& surface, double x, double y, double radius, const ARRAY& data,
                        const USUAL& border = {}, const USUAL& textColour = {});

// The legend option array: 7 settings, repaired in place.
enum : int {
    LEGEND_LINEWIDTH = 1,   // sample line thickness in tenths of the row height, 1 to 10 (5)
    LEGEND_FONT = 2,        // font size: a number or a size object, 2 to 50 (6 x 9)
    LEGEND_FRAMEWIDTH = 3,  // 0 to 50 (1)
    LEGEND_FRAMECOLOR = 4,  // colour (the current line colour)
    LEGEND_FRAME = 5,       // 0 or 1 (0)
    LEGEND_BACKCOLOR = 6,   // colour (the current fill colour)
    LEGEND_BACKGROUND = 7,  // 0 or 1 (0)
};
constexpr int kLegendOptionCount = 7;

// The validated legend options.
struct LegendSettings {
    int lineWidth = 5;
    DIMENSION font{6, 9};
    int frameWidth = 1;
    USUAL frameColor;
    int frame = 0;
    USUAL backColor;
    int background = 0;
};

// Validates the legend option array in place: an empty variable receives a
// new array, a shorter one grows to 7 entries, and every missing or invalid
// entry gets its default, written back.
LegendSettings validateLegendOptions(GRAPHICS& surface, ARRAY& options);

// A legend box: one row per entry {text, colour, optional line pattern},
// each a sample line followed by the text, the first entry at the top. The
// box is placed at (nX, nY) by the anchor code (none: its lower-left
// corner). No entries draw nothing.
GRAPHICS& PAINTCHARTLEGEND(GRAPHICS& surface, double nX, double nY, ARRAY& options, const ARRAY& entries,
                           const USUAL& anchor = {});

// Several values per category, on the axes of a frame drawn with the same
// crossing point and option array. Rows are {x, {values...}, optional
// width}; colour i belongs to value position i. The colour array is grown
// to the series count in place and its missing colours become the current
// fill colour; no array: every bar in the current fill colour. Bars are
// outlined in CHART_X_LABELCOLOR.
// One pile per row: the values stacked from the crossing height outward.
GRAPHICS& PAINTCHARTPILLAR(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                           const ARRAY& colours = {});
// One group of bars per row, side by side: overlap 0 makes neighbours touch,
// 1 puts them on one place, -1 leaves a gap of one bar; any other value
// (none included) puts them on one place.
GRAPHICS& PAINTCHARTMULTIBAR(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                             const ARRAY& colours = {}, const USUAL& overlap = {});

// One marker per row {x, y, optional colour} at its place on the axes; with
// marker shape 1 one pixel per row. The rows are not changed.
GRAPHICS& PAINTCHARTSCATTER(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data);

// A stacked area chart over rows {x, {values...}}: one filled band per
// series under the running sums, the top band (the last series) in the
// first colour. Shorter value arrays are padded with zeros and the colour
// array is grown and completed with random colour numbers, both in place.
// Line 1 draws each band's top edge in the caller's line colour, marker 1 a
// marker at each of its points.
GRAPHICS& PAINTCHARTINTEGRAL(GRAPHICS& surface, double nX, double nY, const ARRAY& options, const ARRAY& data,
                             const ARRAY& colours = {}, const USUAL& line = {}, const USUAL& marker = {});

// The random source of the missing band colours: numbers in [0, 1). The
// default is seeded with the seconds since midnight when a call first
// needs it; tests may put their own in place (an empty function restores
// the default).
void setChartRandomSource(std::function<double()> source);

// count samples {x, f(x)} evenly from the smaller to the larger of from and
// to. A count below 2 or above 65534 gives an empty array.
ARRAY SETMATHGRAPHARRAY(GRAPHICS& surface, const ChartValueFunction& function, double from, double to,
                        double count);
