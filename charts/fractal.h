// OBJECTFRACTAL: the graphics library's drawing object for escape-time
// fractals (Mandelbrot and Julia sets with fifteen escape tests). Like every
// drawing object it lives for one paint: GRAPHICS::PAINTFRACTAL makes it
// through the maker that installFractalObject() puts in place, has the
// device draw it and destroys it.
//
// All arithmetic of a drawing is single precision (float), as the pictures
// and the zoom sequences depend on it; square roots and logarithms are taken
// in double precision and stored as float.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "graphics/objectshape.h"
#include "platform/usual.h"

// Positions of the 22-entry parameter array (1-based).
enum : int {
    FRACT_TOP = 1,
    FRACT_BOTTOM = 2,
    FRACT_RIGHT = 3,
    FRACT_LEFT = 4,
    FRACT_MAXITER = 5,
    FRACT_CUTOFF = 6,
    FRACT_BAILOUT = 7,
    FRACT_MULTIPLIER = 8,
    FRACT_JULIARE = 9,
    FRACT_JULIAIM = 10,
    FRACT_OUTMODE = 11,
    FRACT_OUTFLAGS = 12,
    FRACT_OUTCURVE = 13,
    FRACT_INMODE = 14,
    FRACT_INFLAGS = 15,
    FRACT_INCURVE = 16,
    FRACT_ORDER = 17,
    FRACT_ZOOMMODE = 18,
    FRACT_ZOOMSCORE = 19,
    FRACT_ZOOMDIVISOR = 20,
    FRACT_ZOOMFRAME = 21,
    FRACT_FORMULA = 22,
};
constexpr int kFractalParamCount = 22;

// Puts the fractal maker into GRAPHICS::PAINTFRACTAL. The program's start
// calls it once; calling it again does no harm.
void installFractalObject();

// Processes every pending window message of the GUI thread (the program's
// message pump); called once per painted pixel of an interactive drawing.
void APPLICATIONEXECCLOSEONQUIT();

class OBJECTFRACTAL;

// One row of the table of running drawings: the window the drawing paints
// (null: the row is free) and the drawing.
struct RUNNINGFRACTAL {
    const void* window = nullptr;
    OBJECTFRACTAL* object = nullptr;
};
// The table of running drawings: through it a new drawing of a window stops
// the older ones of the same window. Used on the GUI thread only.
extern std::array<RUNNINGFRACTAL, 50> gaRunningFractals;

class OBJECTFRACTAL : public OBJECTSHAPE {
public:
    double _FPOSX = 0.0;
    double _FPOSY = 0.0;
    double _FWIDTH = 0.0;
    double _FHEIGHT = 0.0;
    uint16_t _WANCHOR = 0;
    // The caller's array itself: its repairs are visible to the caller.
    ARRAY _APARAM;
    bool _LINTERACTIVE = false;
    // Stop request, set by a newer drawing of the same window.
    bool _LSTOP = false;

    // Drops the surface, then the parameter array.
    void DESTROY() override;
    // Registers (interactive), repairs the parameters, draws, releases.
    void DRAW() override;
    // The box in world units with the anchor code of (nX, nY) (nil: 0); the
    // parameter array (nil or not an array: 22 empty entries; shorter: the
    // caller's array is enlarged to 22); lInteractive (nil: false) counts
    // only on a screen window.
    OBJECTFRACTAL& INIT(GRAPHICS* oGraphics, const USUAL& nX, const USUAL& nY, const USUAL& nWidth,
                        const USUAL& nHeight, const USUAL& nAnchor, const USUAL& aParam, const USUAL& lInteractive);

private:
    void render();
};

// ---------------------------------------------------------------- the steps of a drawing
// (declared for the tests; the drawing itself uses them through DRAW)

// The parameters after repair.
struct FractalParams {
    float top = 1.1f, bottom = -1.1f, right = 0.5f, left = -1.5f;
    int32_t maxIter = 64;
    int32_t cutoff = 65;
    bool cutoffValid = false;
    float bailout = 4.0f;
    float multiplier = 2.0f;
    bool julia = false;
    float juliaRe = 0.0f, juliaIm = 0.0f;
    int32_t outMode = 3, outFlags = 0, outCurve = 1;
    int32_t inMode = 5, inFlags = 0, inCurve = 1;
    int32_t order = 0;
    int32_t zoomMode = 0;
    int32_t zoomScore = 0;
    int32_t zoomDivisor = 5;
    int32_t zoomFrame = 0;
    int32_t formula = 0;
};

// Repairs entries 1 to 22 of the array in place (invalid entries get their
// default written back) and returns the values to draw with. The array must
// hold at least 22 entries.
FractalParams normaliseFractalParams(USUALARRAY& param);

// The iteration of one plane point: the count n (above maxIter: the point
// never escaped) and the last escape measure.
struct FractalPoint {
    int32_t n = 1;
    float measure = 0.0f;
};
FractalPoint iterateFractalPoint(const FractalParams& p, float x, float y);

// The colouring of one drawing: base colours, band states, table size.
class FractalColouring {
public:
    // lineColour and backgroundColour are COLORREF values of the surface.
    FractalColouring(const FractalParams& p, uint32_t lineColour, uint32_t backgroundColour, int32_t tableSize);
    // The pixel's COLORREF, or none (the pixel stays unpainted).
    std::optional<uint32_t> colour(const FractalPoint& point);

private:
    struct Band {
        float value = 0.0f, band = 0.0f, b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f;
        void set(float width);
    };
    uint32_t ramp(const std::array<int32_t, 3>& base, float t, int32_t curve, int32_t flags) const;
    uint32_t tableColour(float ratio) const;
    static uint32_t rainbow(const Band& b, float v);

    const FractalParams& p_;
    uint32_t background_;
    int32_t tableSize_;
    std::array<int32_t, 3> outBase_{}, inBase_{};
    Band outBand_, inBand_;
};

// The order in which the pixels of a width x height box are visited:
// next() gives (row, column) of the next pixel, row 0 the bottom row, until
// every pixel has been given once. The random order draws from random().
class FractalPixelOrder {
public:
    FractalPixelOrder(int32_t order, int32_t width, int32_t height, std::function<double()> random);
    // False once every pixel has been given.
    bool next(int32_t& row, int32_t& column);
    // The spiral's direction: forward except on backward legs of order 3.
    bool forward() const { return forward_; }

private:
    int32_t order_, width_, height_;
    int32_t j_ = 0, k_ = 0;
    std::function<double()> random_;
    // Order 3.
    int32_t row_ = 0, column_ = 0, leg_ = 0, step_ = 0, count_ = 0;
    bool forward_ = true, vertical_ = true;
    // Order 4.
    std::vector<uint8_t> block_;
};

// The zoom target search of one drawing and the next plane window.
class FractalZoom {
public:
    FractalZoom(const FractalParams& p, int32_t boxWidth, int32_t boxHeight);
    // One iterated pixel.
    void score(int32_t row, int32_t column, int32_t n, bool forward);
    // The next plane window into the surface's _R4TOP.. fields (from the
    // window top/bottom/left/right this drawing used); the frame box in box
    // pixels when the frame is to be drawn.
    struct Frame {
        int32_t x1, y1, x2, y2;
    };
    std::optional<Frame> finish(GRAPHICS& g, float top, float bottom, float left, float right);
    float targetX() const { return targetX_; }
    float targetY() const { return targetY_; }

private:
    const FractalParams& p_;
    int32_t width_, height_;
    int32_t segment_;
    int32_t row_ = -1;
    int32_t segmentScore_ = 0, bestScore_ = 0, lastCount_ = 0;
    float targetX_ = 0.0f, targetY_ = 0.0f;
};

// The runtime's seedable pseudo-random generator (numbers in [0, 1); the
// one the chart painters share) and the time of day that seeds it. Tests put their own source or clock in place;
// an empty function puts the real one back.
void fractalSeedRandom(uint32_t seed);
double fractalRandom();
uint32_t fractalSecondsSinceMidnight();
void setFractalRandomSource(std::function<double()> source);
void setFractalClock(std::function<uint32_t()> secondsSinceMidnight);
