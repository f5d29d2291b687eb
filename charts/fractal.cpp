// The fractal drawing object: construction, the parameter repair, the table
// of running drawings and the random generator of the drawings.
#include "charts/fractal.h"

#include <cmath>
#include <limits>

#include "charts/random.h"
#include "platform/devices.h"
#include "platform/runtime.h"

// Fifty rows. A drawing that finds no free row still draws, but a later drawing of the same window
// cannot stop it.
std::array<RUNNINGFRACTAL, 50> gaRunningFractals{};

namespace {

ChartRandomHook& randomHook() {
    static ChartRandomHook hook;
    return hook;
}
// While empty, fractalSecondsSinceMidnight reads the real time of day.
std::function<uint32_t()>& clockOverride() {
    static std::function<uint32_t()> clock;
    return clock;
}

// The window a drawing paints: the widget of a window device (the device
// itself when it has none left).
const void* windowHandleOf(const platform::DrawingDevice* device) {
    // A device that is not a window, or a window without a widget, is identified by the device
    // pointer itself.
    if (auto* window = dynamic_cast<const platform::WindowDevice*>(device))
        if (window->widget())
            return window->widget();
    return device;
}

bool isNumber(const USUAL& v) { return v.isNumber(); }

// The whole-number value of an entry: rounded half away from zero; NaN is
// no whole number.
std::optional<int32_t> wholeOf(const USUAL& v) {
    // NaN is refused before rounding; otherwise R gives the whole number.
    if (!v.isNumber() || std::isnan(v.asNumber()))
        return std::nullopt;
    return R(v.asNumber());
}

// No range or NaN test here: NaN fails both comparisons in realEntry and so gets the default.
std::optional<float> realOf(const USUAL& v) {
    if (!v.isNumber())
        return std::nullopt;
    return static_cast<float>(v.asNumber());
}

// pos is 1-based. An invalid entry is overwritten in the caller's array: a top of 5, outside -3 to
// 3, becomes 1.1.
float realEntry(USUALARRAY& a, int pos, float min, float max, float def) {
    USUAL& e = a[pos - 1];
    if (auto v = realOf(e); v && *v >= min && *v <= max)
        return *v;
    e = static_cast<double>(def);
    return def;
}

int32_t wholeEntry(USUALARRAY& a, int pos, int32_t min, int32_t max, int32_t def, bool* valid = nullptr) {
    USUAL& e = a[pos - 1];
    // valid, when given, reports whether the entry was accepted or replaced by the default.
    if (auto v = wholeOf(e); v && *v >= min && *v <= max) {
        if (valid)
            *valid = true;
        return *v;
    }
    if (valid)
        *valid = false;
    e = def;
    return def;
}

}  // namespace

void fractalSeedRandom(uint32_t seed) { seedChartRandom(seed); }

double fractalRandom() { return randomHook().next(); }

uint32_t fractalSecondsSinceMidnight() { return clockOverride() ? clockOverride()() : chartSecondsSinceMidnight(); }

void setFractalRandomSource(std::function<double()> source) { randomHook().replace(std::move(source)); }
void setFractalClock(std::function<uint32_t()> secondsSinceMidnight) {
    clockOverride() = std::move(secondsSinceMidnight);
}

void APPLICATIONEXECCLOSEONQUIT() { platform::pumpMessages(); }

void installFractalObject() {
    GRAPHICS::setFractalMaker([](GRAPHICS& surface, const USUAL& x, const USUAL& y, const USUAL& w, const USUAL& h,
                                 const USUAL& anchor, const USUAL& param, const USUAL& interactive) {
        // Built and initialised here, then handed back as an owned OBJECTSHAPE.
        auto object = std::make_unique<OBJECTFRACTAL>();
        object->INIT(&surface, x, y, w, h, anchor, param, interactive);
        return std::unique_ptr<OBJECTSHAPE>(std::move(object));
    });
}

OBJECTFRACTAL& OBJECTFRACTAL::INIT(GRAPHICS* oGraphics, const USUAL& nX, const USUAL& nY, const USUAL& nWidth,
                                   const USUAL& nHeight, const USUAL& nAnchor, const USUAL& aParam,
                                   const USUAL& lInteractive) {
    // Coordinates that are not numbers count as 0.
    auto number = [](const USUAL& v) { return v.isNumber() ? v.asNumber() : 0.0; };
    _FPOSX = number(nX);
    _FPOSY = number(nY);
    _FWIDTH = number(nWidth);
    _FHEIGHT = number(nHeight);
    _WANCHOR = static_cast<uint16_t>(R(number(nAnchor)));
    if (aParam.isArray() && aParam.asArray()) {
        // The caller's array is shared, not copied; a short one grows to 22 entries, and the new
        // entries are nil.
        _APARAM = aParam.asArray();
        if (_APARAM->size() < kFractalParamCount)
            _APARAM->resize(kFractalParamCount);
    } else {
        _APARAM = makeArray(kFractalParamCount);
    }
    // Interactive mode is allowed only on a device of type 0.
    const bool screen = oGraphics && oGraphics->_ODEVICE && oGraphics->_ODEVICE->_NDEVICETYP == 0;
    _LINTERACTIVE = screen && lInteractive.isLogic() && lInteractive.asLogic();
    _LSTOP = false;
    _OSURFACE = oGraphics;
    // The base class is initialised after every field is set.
    OBJECTSHAPE::INIT();
    return *this;
}

void OBJECTFRACTAL::DESTROY() {
    OBJECTSHAPE::DESTROY();
    _APARAM.reset();
}

void OBJECTFRACTAL::DRAW() {
    if (!_OSURFACE || !_APARAM)
        return;
    int row = -1;
    if (_LINTERACTIVE && _OSURFACE->_ODEVICE) {
        // Every running drawing registered for the same window is asked to stop, and this drawing
        // then takes the first free row. The older rows stay registered until their own DRAW
        // returns.
        const void* handle = windowHandleOf(_OSURFACE->_ODEVICE);
        for (RUNNINGFRACTAL& r : gaRunningFractals)
            if (r.window && r.window == handle && r.object)
                r.object->_LSTOP = true;
        for (size_t i = 0; i < gaRunningFractals.size(); ++i)
            if (!gaRunningFractals[i].window) {
                gaRunningFractals[i] = {handle, this};
                row = static_cast<int>(i);
                break;
            }
    }
    render();
    // The row is released as a whole: a row keeps no pointer to an object
    // that is gone.
    if (row >= 0)
        gaRunningFractals[static_cast<size_t>(row)] = {};
}

FractalParams normaliseFractalParams(USUALARRAY& a) {
    FractalParams p;
    p.top = realEntry(a, FRACT_TOP, -3, 3, 1.1f);
    p.bottom = realEntry(a, FRACT_BOTTOM, -3, 3, -1.1f);
    p.right = realEntry(a, FRACT_RIGHT, -3, 3, 0.5f);
    p.left = realEntry(a, FRACT_LEFT, -3, 3, -1.5f);
    p.maxIter = wholeEntry(a, FRACT_MAXITER, 2, 256, 64);
    // maxIter is repaired first because it bounds the cutoff. With maxIter 64, a cutoff of 100
    // becomes 65 and cutoffValid is false.
    p.cutoff = wholeEntry(a, FRACT_CUTOFF, 1, p.maxIter, p.maxIter + 1, &p.cutoffValid);
    p.bailout = realEntry(a, FRACT_BAILOUT, 0, 6, 4.0f);
    p.multiplier = realEntry(a, FRACT_MULTIPLIER, -6, 6, 2.0f);

    // The Julia constant: a valid entry at 9 or 10 switches to Julia mode.
    USUAL& re = a[FRACT_JULIARE - 1];
    USUAL& im = a[FRACT_JULIAIM - 1];
    bool validRe = false, validIm = false;
    if (auto v = realOf(re); v && *v >= -2 && *v <= 2) {
        p.juliaRe = *v;
        validRe = true;
    } else {
        p.juliaRe = 0.0f;
        // An invalid real part is written back as 0 when it was a number, or as nil otherwise.
        re = isNumber(re) ? USUAL(0.0) : USUAL();
    }
    if (auto v = realOf(im); v && *v >= -2 && *v <= 2) {
        p.juliaIm = *v;
        validIm = true;
    } else {
        p.juliaIm = 0.0f;
        // An invalid imaginary number becomes 0 only while the real entry is not nil. With re nil
        // and im 5 both end nil and Julia mode stays off; with re 0.3 and im 5, im becomes 0 and
        // Julia mode is on.
        im = isNumber(im) && !re.isNil() ? USUAL(0.0) : USUAL();
    }
    // Either part alone turns Julia mode on, and the other part counts as 0.
    p.julia = validRe || validIm;

    p.outMode = wholeEntry(a, FRACT_OUTMODE, 0, 7, 3);
    p.outFlags = wholeEntry(a, FRACT_OUTFLAGS, 0, 7, 0);
    p.outCurve = wholeEntry(a, FRACT_OUTCURVE, 0, 4, 1);
    p.inMode = wholeEntry(a, FRACT_INMODE, 0, 7, 5);
    p.inFlags = wholeEntry(a, FRACT_INFLAGS, 0, 7, 0);
    p.inCurve = wholeEntry(a, FRACT_INCURVE, 0, 4, 1);
    p.order = wholeEntry(a, FRACT_ORDER, 0, 4, 0);
    p.zoomMode = wholeEntry(a, FRACT_ZOOMMODE, 0, 4, 0);
    p.zoomScore = wholeEntry(a, FRACT_ZOOMSCORE, 0, 2, 0);
    p.zoomDivisor = wholeEntry(a, FRACT_ZOOMDIVISOR, 2, 20, 5);
    p.zoomFrame = wholeEntry(a, FRACT_ZOOMFRAME, 0, 1, 0);
    // The formula code ranges over 0 to 14.
    p.formula = wholeEntry(a, FRACT_FORMULA, 0, 14, 0);
    return p;
}
