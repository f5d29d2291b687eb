// Line, fill, marker, raster and text settings of the surface, the string
// font and the anchor points.
#include <cmath>

#include "graphics/gmath.h"
#include "graphics/graphics.h"
#include "platform/runtime.h"

namespace {
constexpr double kPi = 3.141592653589793;
// Degrees per radian: dividing degrees by it gives radians, and multiplying radians by it gives
// degrees.
constexpr double kDegrees = 180.0 / kPi;

// Offsets of the reference point from the lower-left corner of a w x h box.
void anchorOffsets(int32_t anchor, double w, double h, double& dx, double& dy) {
    // The codes go round the box: 1 left middle, 2 top left, 3 top middle, 4 top right, 5 right
    // middle, 6 bottom right, 7 bottom middle, 10 centre. Any other code, 0 included, is the
    // lower-left corner itself.
    switch (anchor) {
    case 1: dx = 0; dy = h / 2; break;
    case 2: dx = 0; dy = h; break;
    case 3: dx = w / 2; dy = h; break;
    case 4: dx = w; dy = h; break;
    case 5: dx = w; dy = h / 2; break;
    case 6: dx = w; dy = 0; break;
    case 7: dx = w / 2; dy = 0; break;
    case 10: dx = w / 2; dy = h / 2; break;
    default: dx = 0; dy = 0; break;
    }
}
}  // namespace

GRAPHICS& GRAPHICS::SETFILLHATCH(double coding) {
    // Setters like this one round numeric arguments to whole numbers and return the surface so
    // calls can be chained.
    _NFILLPATTERN = R(coding);
    return *this;
}

GRAPHICS& GRAPHICS::SETFILLPATTERN(const std::vector<std::vector<ColourArg>>& pattern) {
    // Only a 64-cell pattern buffer is filled; any other size leaves it untouched.
    if (_AFILLPATTERN.size() != 64)
        return *this;
    // Rows and columns beyond 8 have no cell; they are ignored.
    for (size_t i = 1; i <= pattern.size() && i <= 8; ++i) {
        const auto& row = pattern[i - 1];
        for (size_t j = 1; j <= row.size() && j <= 8; ++j) {
            const ColourArg& c = row[j - 1];
            // Rows are stored bottom-up: row 1 fills cells 56 to 63 and row 8 fills cells 0 to 7.
            // Numbers and colours are both turned into BGR values, and cells not given keep their
            // old value.
            _AFILLPATTERN[(8 - i) * 8 + j - 1] = c.isNumber() ? CHANGENUM2BGR(c.number()) : CHANGECOLOR2BGR(c.colour());
        }
    }
    return *this;
}

GRAPHICS& GRAPHICS::SETLINEPATTERN(double style) {
    _NLINEPATTERN = R(style);
    return *this;
}

GRAPHICS& GRAPHICS::SETLINEWIDTH(double width) {
    _NLINEWIDTH = R(width);
    return *this;
}

GRAPHICS& GRAPHICS::SETLINECAP(double code) {
    int32_t c = R(code);
    // Codes 1 and 2 each choose their own value; every other code, 0 included, gives the third.
    _NLINECAP = c == 1 ? 0x10000 : c == 2 ? 0x11100 : 0x11200;
    return *this;
}

GRAPHICS& GRAPHICS::SETRASTERMODE(double mode) {
    // On a black-and-white surface the raster mode, like the shadow colour below, is kept as it
    // is.
    if (!_LBLACKWHITE)
        _NRASTERMODE = R(mode);
    return *this;
}

GRAPHICS& GRAPHICS::SETMARKERSIZE(double size) {
    _FMARKERSIZE = size;
    return *this;
}

GRAPHICS& GRAPHICS::SETMARKERSURFACE(double code) {
    _NMARKERSURF = R(code);
    return *this;
}

GRAPHICS& GRAPHICS::SETMARKERLINEWIDTH(double width) {
    _NMARKERLINEWIDTH = R(width);
    return *this;
}

GRAPHICS& GRAPHICS::SETSTRINGFONT(const USUAL& face, const USUAL& width, const USUAL& height, const USUAL& design,
                                  const USUAL& sizeMode, const USUAL& angle, const USUAL& quality) {
    // An argument of another type leaves its setting unchanged; the font is then rebuilt from all
    // settings.
    if (face.isNumber() || face.isString())
        _UFONTFACE = face;
    if (width.isNumber())
        _FFONTWIDTH = width.asNumber();
    if (height.isNumber())
        _FFONTHEIGHT = height.asNumber();
    if (sizeMode.isNumber())
        _NFONTRESPOND = static_cast<DWORD>(R(sizeMode.asNumber()));
    if (design.isNumber())
        _NFONTDESIGN = static_cast<DWORD>(R(design.asNumber()));
    if (angle.isNumber())
        _FFONTANGLE = angle.asNumber();
    if (quality.isNumber())
        _NFONTQUALITY = static_cast<DWORD>(R(quality.asNumber()));
    return INTERNGENSTRINGFONT();
}

GRAPHICS& GRAPHICS::SETSTRINGSHADOW(double distance, const ColourArg& colour, double direction) {
    _FSHADOWDISTANCE = distance;
    _NSHADOWDIRECTION = R(direction);
    if (!_LBLACKWHITE)
        _NSHADOWCOLOR = colourOf(colour);
    return *this;
}

double GRAPHICS::effectiveTextAngle() const {
    const double a = _FFONTANGLE;
    // A negative angle is returned with its sign flipped, and whole multiples of 90 are returned
    // unchanged.
    if (a < 0)
        return 0 - a;
    if (a - 90.0 * std::floor(a / 90.0) == 0)
        return a;
    // Any other angle is corrected for the surface's aspect through GATAN2 on its width and
    // height, then shifted by subtracting 90 or adding 270.
    const double t = (a + 90.0) / kDegrees;
    const double aspect = GATAN2(_ODIM.WIDTH, _ODIM.HEIGHT);
    const double b = GATAN2(std::sin(t) * std::sin(aspect), std::cos(t) * std::cos(aspect)) * kDegrees;
    return b - 90.0 >= 0 ? b - 90.0 : b + 270.0;
}

GRAPHICS& GRAPHICS::INTERNGENSTRINGFONT() {
    // The old font is dropped before the new one is built.
    _PFONT.reset();
    const double A = effectiveTextAngle();
    double width = 0, height = 0;
    const int32_t mode = static_cast<int32_t>(_NFONTRESPOND);
    // Mode 5 reads the sizes as points, so height 12 at 96 pixels per inch gives 16 pixels. Mode 2
    // reads them as pixels.
    if (mode == 5) {
        width = R(_FFONTWIDTH * _NPIXPROINCHX / 72.0);
        height = R(_FFONTHEIGHT * _NPIXPROINCHY / 72.0);
    } else if (mode == 2) {
        width = R(_FFONTWIDTH);
        height = R(_FFONTHEIGHT);
    } else {
        const double W = _ODIM.WIDTH, H = _ODIM.HEIGHT;
        double sx = 0, sy = 0;
        switch (mode) {
        // The other modes scale by the surface size. Mode 0 measures against 640 x 480, so a
        // surface 1280 wide doubles the width. Mode 1 uses the surface factors, and modes 3 and 4
        // divide by 1000 and 560. An unknown mode gives scale 0.
        case 0: sx = W / 640.0; sy = H / 480.0; break;
        case 1: sx = _FFACTORX; sy = _FFACTORY; break;
        case 3: sx = W / 1000.0; sy = H / 1000.0; break;
        case 4: sx = W / 560.0; sy = H / 560.0; break;
        default: break;
        }
        if (A != 0) {
            const double r = A / kDegrees;
            // For turned text the two scales are mixed by the angle: at 90 degrees the width takes
            // sy and the height takes sx.
            width = R(std::sqrt(std::pow(sx * std::cos(r), 2) + std::pow(sy * std::sin(r), 2)) * _FFONTWIDTH);
            height = R(std::sqrt(std::pow(sy * std::cos(r), 2) + std::pow(sx * std::sin(r), 2)) * _FFONTHEIGHT);
        } else {
            width = R(sx * _FFONTWIDTH);
            height = R(sy * _FFONTHEIGHT);
        }
    }
    _NFONTPIXHEIGHT = static_cast<LONG>(height);

    platform::FontSpec lf;
    // The height is passed negated, and the rounded pixel height is kept in _NFONTPIXHEIGHT.
    lf.height = -static_cast<int32_t>(height);
    lf.width = static_cast<int32_t>(width);
    // Escapement is in tenths of a degree, so 30 degrees gives 300; orientation gets the same
    // value.
    lf.escapement = A > 0 ? R(A * 10) : 0;
    lf.orientation = lf.escapement;
    int64_t design = _NFONTDESIGN;
    // The design code is read as decimal digits. For example, 1112 sets strike-out, underline and
    // italic and leaves 2, which gives weight 700; a remaining 1 gives 300, and anything else
    // gives 400.
    if (design >= 1000) {
        lf.strikeOut = true;
        design -= 1000;
    }
    if (design >= 100) {
        lf.underline = true;
        design -= 100;
    }
    if (design >= 10) {
        lf.italic = true;
        design -= 10;
    }
    lf.weight = design == 1 ? 300 : design == 2 ? 700 : 400;
    lf.charSet = 0;
    // Both capability tests hold here: TrueType output only.
    lf.outPrecision = 7;
    lf.clipPrecision = 2;
    const DWORD q = _NFONTQUALITY;
    // Quality values 1, 3 and 4 pass through; any other value becomes 2.
    lf.quality = (q == 1 || q == 3 || q == 4) ? static_cast<int32_t>(q) : 2;
    // A numeric face sets pitch and family, a non-empty string names the face, and an empty string
    // leaves the face unset.
    if (_UFONTFACE.isNumber()) {
        lf.pitchAndFamily = R(_UFONTFACE.asNumber());
    } else if (_UFONTFACE.isString() && !_UFONTFACE.asString().empty()) {
        lf.hasFace = true;
        lf.face = _UFONTFACE.asString();
    }
    _PFONT = std::make_unique<platform::Font>(lf);
    return *this;
}

GRAPHICS& GRAPHICS::GETORIGINPOINT(double& x, double& y, double width, double height, double anchor) {
    double dx, dy;
    anchorOffsets(R(anchor), width, height, dx, dy);
    // The point moves from the anchor to the lower-left corner: anchor 4 with a 100 x 20 box moves
    // (300, 200) to (200, 180).
    x -= dx;
    y -= dy;
    return *this;
}

GRAPHICS& GRAPHICS::GETORIGINPOINT(int32_t& x, int32_t& y, double width, double height, double anchor) {
    double fx = x, fy = y;
    GETORIGINPOINT(fx, fy, width, height, anchor);
    // The integer form works in doubles and rounds once at the end.
    x = R(fx);
    y = R(fy);
    return *this;
}

GRAPHICS& GRAPHICS::GETORIGINPOINTANGLE(double& x, double& y, double width, double height, double anchor) {
    double dx, dy;
    anchorOffsets(R(anchor), width, height, dx, dy);
    // The offsets are turned by the effective text angle. At angle 0, f is 90 degrees, so ox is dx
    // and oy is dy, as in GETORIGINPOINT apart from rounding.
    const double f = (effectiveTextAngle() + 90.0) / kDegrees;
    const int32_t ox = R(dx * std::sin(f) - dy * std::cos(f));
    const int32_t oy = R(dx * std::cos(f) + dy * std::sin(f));
    x -= ox;
    y -= oy;
    return *this;
}

GRAPHICS& GRAPHICS::GETORIGINPOINTANGLE(int32_t& x, int32_t& y, double width, double height, double anchor) {
    double fx = x, fy = y;
    GETORIGINPOINTANGLE(fx, fy, width, height, anchor);
    x = R(fx);
    y = R(fy);
    return *this;
}
