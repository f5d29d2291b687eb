// The chart option array: 59 settings shared by the painters that draw on
// axes. Positions 1 to 24 describe the X axis, 25 to 48 the Y axis in the
// same order (Y position = X position + 24), 49 to 59 are shared. The frame
// painter validates the array entry by entry and writes the default of
// every missing or invalid entry back into the caller's array.
#pragma once

#include <functional>
#include <string>

#include "graphics/graphics.h"
#include "platform/guitypes.h"
#include "platform/usual.h"

enum : int {
    CHART_X_BEGIN = 1,
    CHART_X_END = 2,
    CHART_X_VALUEBEGIN = 3,
    CHART_X_VALUEEND = 4,
    CHART_X_STEP = 5,
    CHART_X_TICKSTYLE = 6,
    CHART_X_TICKLENGTH = 7,
    CHART_X_TICKSTART = 8,
    CHART_X_LABELSIDE = 9,
    CHART_X_LABELTURN = 10,
    CHART_X_LABELBLOCK = 11,
    CHART_X_LABELCOLOR = 12,
    CHART_X_LABELFONT = 13,
    CHART_X_LABELGAP = 14,
    CHART_X_TITLE = 15,
    CHART_X_TITLEPOS = 16,
    CHART_X_TITLEALIGN = 17,
    CHART_X_TITLECOLOR = 18,
    CHART_X_TITLEFONT = 19,
    CHART_X_HIDDEN = 20,
    CHART_X_REVERSED = 21,
    CHART_X_AXISCOLOR = 22,
    CHART_X_ARROW = 23,
    CHART_X_ARROWCOLOR = 24,
    CHART_Y_BEGIN = 25,
    CHART_Y_END = 26,
    CHART_Y_VALUEBEGIN = 27,
    CHART_Y_VALUEEND = 28,
    CHART_Y_STEP = 29,
    CHART_Y_TICKSTYLE = 30,
    CHART_Y_TICKLENGTH = 31,
    CHART_Y_TICKSTART = 32,
    CHART_Y_LABELSIDE = 33,
    CHART_Y_LABELTURN = 34,
    CHART_Y_LABELBLOCK = 35,
    CHART_Y_LABELCOLOR = 36,
    CHART_Y_LABELFONT = 37,
    CHART_Y_LABELGAP = 38,
    CHART_Y_TITLE = 39,
    CHART_Y_TITLEPOS = 40,
    CHART_Y_TITLEALIGN = 41,
    CHART_Y_TITLECOLOR = 42,
    CHART_Y_TITLEFONT = 43,
    CHART_Y_HIDDEN = 44,
    CHART_Y_REVERSED = 45,
    CHART_Y_AXISCOLOR = 46,
    CHART_Y_ARROW = 47,
    CHART_Y_ARROWCOLOR = 48,
    CHART_FRAMEWIDTH = 49,
    CHART_FRAMECOLOR = 50,
    CHART_FRAME = 51,
    CHART_GRID = 52,
    CHART_BACKCOLOR = 53,
    CHART_BACKGROUND = 54,
    CHART_TICKS = 55,
    CHART_TICKSMODE = 56,
    CHART_GRIDCOLOR = 57,
    CHART_LABELFONTMODE = 58,
    CHART_TITLEFONTMODE = 59,
};

// Number of entries of a chart option array.
constexpr int kChartOptionCount = 59;
// Distance from an X entry to the same Y entry.
constexpr int kChartYShift = 24;

// A label formatter: turns a tick value into its label text.
using ChartLabelBlock = std::function<std::string(double)>;

// A label formatter as a dynamic value, and the formatter a value holds
// (null for every other value).
USUAL makeLabelBlock(ChartLabelBlock block);
const ChartLabelBlock* labelBlockOf(const USUAL& value);

// A size object (width and height) as a dynamic value, and the size a value
// holds (null for every other value).
USUAL makeSizeValue(const DIMENSION& size);
const DIMENSION* sizeOfValue(const USUAL& value);

// The default label text: the value rounded to no decimal places, without
// leading blanks ("13" for 12.6, "-3" for -3).
std::string defaultChartLabel(double value);
// The default label formatter as a dynamic value; every call gives the same
// value, so both axes share it.
const USUAL& defaultChartLabelBlock();

// A colour entry (colour number or colour object) as a colour argument of
// the surface.
ColourArg chartColourArg(const USUAL& colour);

// The validated settings of one axis.
struct ChartAxisSettings {
    double begin = -100;  // the smaller of BEGIN and END
    double end = 100;     // the larger of BEGIN and END
    bool reversed = false;
    double valueBegin = -100;
    double valueEnd = 100;
    double step = 20;
    int tickStyle = 0;
    double tickLength = 10;
    int tickStart = 0;
    int labelSide = 3;
    int labelTurn = 0;
    ChartLabelBlock labelBlock;
    USUAL labelColor;
    DIMENSION labelFont{6, 9};
    double labelGap = 0;  // absolute value
    std::string title;
    int titlePos = 0;
    int titleAlign = 0;
    USUAL titleColor;
    DIMENSION titleFont{8, 12};
    int hidden = 0;
    USUAL axisColor;
    int arrow = 0;
    USUAL arrowColor;
};

// The validated chart options.
struct ChartSettings {
    ChartAxisSettings x;
    ChartAxisSettings y;
    int frameWidth = 1;
    USUAL frameColor;
    int frame = 0;
    int grid = 0;
    USUAL backColor;
    int background = 0;
    ARRAY ticks;  // the array stored at CHART_TICKS
    int ticksMode = 0;
    USUAL gridColor;
    int labelFontMode = 4;
    int titleFontMode = 4;
};

// Validates the chart option array in place: an empty variable receives a
// new array, a shorter array is grown to 59 entries, every missing or
// invalid entry gets its default (written back), and the output entries
// (the two REVERSED flags and a new empty CHART_TICKS array) are filled.
// Colour defaults are made from the surface's current colours.
ChartSettings validateChartOptions(GRAPHICS& surface, ARRAY& options);
