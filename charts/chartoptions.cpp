/*
 * Checks and repairs the chart option array in place, and keeps two registries that let an opaque
 * object value be recognised as a label formatter or a size. validateChartOptions grows the array
 * to 59 entries. A Validator then reads each entry through a typed getter, which either returns
 * the valid value or writes the fallback back into the array and returns that. The axis pass runs
 * at offset 0 for X and at kChartYShift for Y, before the shared entries 49 to 59. The deleters
 * made by makeLabelBlock and makeSizeValue unregister their objects, so labelBlockOf and
 * sizeOfValue accept only live objects made here.
 */
#include "charts/chartoptions.h"

#include <charconv>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "foundation/text.h"

namespace {

// The objects made for dynamic values, so that a value is known to hold one
// before it is read as one.
std::unordered_set<const void*>& labelBlocks() {
    // Address identity is the only type check: an object value whose address is in this set is
    // read as a ChartLabelBlock.
    static std::unordered_set<const void*> values;
    return values;
}

std::unordered_set<const void*>& sizeValues() {
    static std::unordered_set<const void*> values;
    return values;
}

// A number entry: finite and inside lo..hi.
bool numberIn(const USUAL& v, double lo, double hi, double& out) {
    // The isfinite test is needed because NaN fails both bound comparisons and would otherwise
    // pass; the bounds are inclusive.
    if (!v.isNumber())
        return false;
    const double d = v.asNumber();
    if (!std::isfinite(d) || d < lo || d > hi)
        return false;
    out = d;
    return true;
}

// An integer entry: the number is cut to its whole part first (towards
// zero), then checked against lo..hi.
bool integerIn(const USUAL& v, int lo, int hi, int& out) {
    if (!v.isNumber())
        return false;
    const double d = v.asNumber();
    if (!std::isfinite(d))
        return false;
    // Truncation comes before the range check, so 3.9 passes as 3 for 0..3 and -0.5 passes as 0;
    // an accepted entry keeps its fraction in the array.
    const double whole = std::trunc(d);
    if (whole < lo || whole > hi)
        return false;
    out = static_cast<int>(whole);
    return true;
}

// One validation pass over an array that has at least 59 entries.
class Validator {
public:
    // Holds references, so the surface and the array must outlive the validator.
    Validator(GRAPHICS& surface, USUALARRAY& a) : surface_(surface), a_(a) {}

    // Positions are 1-based like the option enum, and indexing is unchecked, so the array must
    // already have 59 entries.
    USUAL& at(int position) { return a_[static_cast<size_t>(position - 1)]; }

    // After this call the entry is either the accepted number or the fallback, so the array holds
    // only valid values once the pass ends.
    double number(int position, double lo, double hi, double fallback) {
        double v = 0;
        if (numberIn(at(position), lo, hi, v))
            return v;
        at(position) = fallback;
        return fallback;
    }

    int integer(int position, int lo, int hi, int fallback) {
        int v = 0;
        if (integerIn(at(position), lo, hi, v))
            return v;
        at(position) = fallback;
        return fallback;
    }

    // The font size modes: 4 or 5 only.
    int sizeMode(int position) {
        int v = 0;
        if (integerIn(at(position), 4, 5, v))
            return v;
        at(position) = 4;
        return 4;
    }

    std::string text(int position) {
        if (at(position).isString())
            return at(position).asString();
        at(position) = std::string();
        return std::string();
    }

    // A colour number or a colour object; else the default colour.
    USUAL colour(int position, const USUAL& fallback) {
        // The value is returned as it stands, number or colour object; painters convert it with
        // chartColourArg.
        const USUAL& v = at(position);
        if ((v.isNumber() && std::isfinite(v.asNumber())) || colourOfValue(v))
            return v;
        at(position) = fallback;
        return fallback;
    }

    // A number n in 2..50 means an n by n size, and a size object passes only when both sides lie
    // in 2..50. Anything else, such as 1 or 60, is replaced by a new size object holding the
    // fallback, never by a number.
    DIMENSION size(int position, DIMENSION fallback) {
        const USUAL& v = at(position);
        int w = 0, h = 0;
        bool ok = false;
        if (v.isNumber()) {
            ok = integerIn(v, 2, 50, w);
            h = w;
        } else if (const DIMENSION* d = sizeOfValue(v)) {
            ok = d->WIDTH >= 2 && d->WIDTH <= 50 && d->HEIGHT >= 2 && d->HEIGHT <= 50;
            w = d->WIDTH;
            h = d->HEIGHT;
        }
        if (ok)
            return DIMENSION{w, h};
        at(position) = makeSizeValue(fallback);
        return fallback;
    }

    // Any value that is not a registered formatter is replaced by the shared default formatter
    // value.
    ChartLabelBlock labelBlock(int position) {
        if (const ChartLabelBlock* block = labelBlockOf(at(position)))
            return *block;
        at(position) = defaultChartLabelBlock();
        return *labelBlockOf(defaultChartLabelBlock());
    }

    // Colour defaults come from the surface's current colours at validation time, so the same
    // array validated on two surfaces can get different defaults.
    USUAL textColour() const { return makeColourValue(surface_.CHANGERGB2COLOR(surface_._NTEXTCOLOR)); }
    USUAL lineColour() const { return makeColourValue(surface_.CHANGERGB2COLOR(surface_._NLINECOLOR)); }
    USUAL fillColour() const { return makeColourValue(surface_.CHANGERGB2COLOR(surface_._NFILLCOLOR)); }

    // Positions base + 1 .. base + 24 of one axis.
    ChartAxisSettings axis(int base, bool isX) {
        ChartAxisSettings s;
        // If BEGIN is 300 and END is 100, they are swapped into begin 100 and end 300, with
        // reversed true; the stored entries stay unswapped. A missing END defaults to BEGIN + 200,
        // taken before the swap.
        double begin = number(base + 1, -1e9, 1e9, -100.0);
        double end = number(base + 2, -1e9, 1e9, begin + 200.0);
        s.reversed = begin > end;
        if (s.reversed)
            std::swap(begin, end);
        s.begin = begin;
        s.end = end;
        // The defaults equal the sorted world range, which gives an unset axis a scale of 1.
        s.valueBegin = number(base + 3, -1e9, 1e9, s.begin);
        s.valueEnd = number(base + 4, -1e9, 1e9, s.end);
        const double r = std::fabs(s.valueEnd - s.valueBegin);
        // The step must lie between a thousandth of the value range and the whole of it. For
        // values -100..100, r is 200, the allowed steps are 0.2..200, and the default is 20. Equal
        // value ends give r = 0, so only 0 passes.
        s.step = number(base + 5, r / 1000.0, r, r / 10.0);
        s.tickStyle = integer(base + 6, 0, 3, isX ? 2 : 1);
        s.tickLength = number(base + 7, 0, 1000, 10.0);
        s.tickStart = integer(base + 8, 0, 2, 0);
        s.labelSide = integer(base + 9, 0, 3, 3);
        s.labelTurn = integer(base + 10, 0, 1, 0);
        s.labelBlock = labelBlock(base + 11);
        s.labelColor = colour(base + 12, textColour());
        s.labelFont = size(base + 13, DIMENSION{6, 9});
        // The stored entry keeps its sign.
        s.labelGap = std::fabs(number(base + 14, -1e9, 1e9, 0.0));
        s.title = text(base + 15);
        const int titleDefault = text::isBlank(s.title) ? 0 : 4;
        int pos = 0;
        // Position 3 is refused although it lies in 0..4, and it takes the default like any
        // invalid value.
        if (integerIn(at(base + 16), 0, 4, pos) && pos != 3) {
            s.titlePos = pos;
        } else {
            s.titlePos = titleDefault;
            at(base + 16) = titleDefault;
        }
        s.titleAlign = integer(base + 17, 0, 4, titleDefault);
        // A zero in either field switches the title off in both the settings and the array:
        // position 2 with alignment 0 ends as 0 and 0.
        if (s.titlePos == 0 || s.titleAlign == 0) {
            s.titlePos = 0;
            s.titleAlign = 0;
            at(base + 16) = 0;
            at(base + 17) = 0;
        }
        s.titleColor = colour(base + 18, textColour());
        s.titleFont = size(base + 19, DIMENSION{8, 12});
        s.hidden = integer(base + 20, 0, 1, 0);
        // This entry is an output. It is overwritten from the BEGIN/END order whatever the caller
        // stored, and ChartAxisMap reads it back.
        at(base + 21) = s.reversed ? 1 : 0;
        s.axisColor = colour(base + 22, lineColour());
        s.arrow = integer(base + 23, 0, 3, 0);
        s.arrowColor = colour(base + 24, USUAL(2));
        return s;
    }

private:
    GRAPHICS& surface_;
    USUALARRAY& a_;
};

}  // namespace

// The deleter erases the address before freeing it, so the registry holds exactly the live blocks.
USUAL makeLabelBlock(ChartLabelBlock block) {
    auto* object = new ChartLabelBlock(std::move(block));
    labelBlocks().insert(object);
    std::shared_ptr<void> held(object, [](void* p) {
        labelBlocks().erase(p);
        delete static_cast<ChartLabelBlock*>(p);
    });
    return USUAL(held);
}

const ChartLabelBlock* labelBlockOf(const USUAL& value) {
    if (!value.isObject() || !value.asObject())
        return nullptr;
    const void* p = value.asObject().get();
    return labelBlocks().count(p) ? static_cast<const ChartLabelBlock*>(p) : nullptr;
}

USUAL makeSizeValue(const DIMENSION& size) {
    auto* object = new DIMENSION(size);
    sizeValues().insert(object);
    std::shared_ptr<void> held(object, [](void* p) {
        sizeValues().erase(p);
        delete static_cast<DIMENSION*>(p);
    });
    return USUAL(held);
}

const DIMENSION* sizeOfValue(const USUAL& value) {
    if (!value.isObject() || !value.asObject())
        return nullptr;
    const void* p = value.asObject().get();
    return sizeValues().count(p) ? static_cast<const DIMENSION*>(p) : nullptr;
}

// Non-finite values give an empty label. Fixed format with precision 0 writes no exponent, so 1e20
// prints all its digits; the 400-byte buffer holds every finite double in this form.
std::string defaultChartLabel(double value) {
    if (!std::isfinite(value))
        return std::string();
    double whole = std::round(value);  // halves away from zero
    if (whole == 0)
        whole = 0;  // no "-0"
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

const USUAL& defaultChartLabelBlock() {
    // Made on first use: the registry of label formatters exists before it
    // and so outlives it.
    labelBlocks();
    static const USUAL block = makeLabelBlock(defaultChartLabel);
    return block;
}

// A value for which colourOfValue gives null is read as a number, so only entries already checked
// as colours should be passed.
ColourArg chartColourArg(const USUAL& colour) {
    if (const COLOR* object = colourOfValue(colour))
        return ColourArg(*object);
    return ColourArg(colour.asNumber());
}

// New or grown entries are default-constructed, so they fail every check and take their defaults.
// Entries past 59 are left as they are.
ChartSettings validateChartOptions(GRAPHICS& surface, ARRAY& options) {
    if (!options)
        options = makeArray(kChartOptionCount);
    if (options->size() < static_cast<size_t>(kChartOptionCount))
        options->resize(kChartOptionCount);
    Validator v(surface, *options);
    ChartSettings s;
    s.x = v.axis(0, true);
    s.y = v.axis(kChartYShift, false);
    s.frameWidth = v.integer(CHART_FRAMEWIDTH, 0, 50, 1);
    s.frameColor = v.colour(CHART_FRAMECOLOR, v.lineColour());
    s.frame = v.integer(CHART_FRAME, 0, 1, 0);
    s.grid = v.integer(CHART_GRID, 0, 3, 0);
    s.backColor = v.colour(CHART_BACKCOLOR, v.fillColour());
    s.background = v.integer(CHART_BACKGROUND, 0, 1, 0);
    // CHART_TICKS is always replaced by a fresh empty array, whatever it held before.
    s.ticks = makeArray();
    v.at(CHART_TICKS) = s.ticks;
    s.ticksMode = v.integer(CHART_TICKSMODE, 0, 2, 0);
    s.gridColor = v.colour(CHART_GRIDCOLOR, v.lineColour());
    s.labelFontMode = v.sizeMode(CHART_LABELFONTMODE);
    s.titleFontMode = v.sizeMode(CHART_TITLEFONTMODE);
    return s;
}
