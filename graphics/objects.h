// The drawing objects of the surface's painting operations: lines and
// points, rectangles, polygons and the flood fill, ellipses and their parts,
// the text object, the clip region, canvases and gradients, the spot canvas
// and the saved area. Each is created with the surface first, drawn once by
// the device (pass 1 on the device's context, pass 2 on a window's refresh
// bitmap) and destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/objectshape.h"
#include "platform/usual.h"

// A straight line.
class OBJECTLINE : public OBJECTSHAPE {
public:
    OBJECTLINE(GRAPHICS* oGraphics, double x1, double y1, double x2, double y2);
    void DRAW() override;

    double _FX1 = 0.0, _FY1 = 0.0, _FX2 = 0.0, _FY2 = 0.0;
};

// A polyline through rows {x, y}, mixed with separate segments {x1, y1, x2, y2}.
class OBJECTLINIENGROUP : public OBJECTSHAPE {
public:
    OBJECTLINIENGROUP(GRAPHICS* oGraphics, ARRAY aPoints, const USUAL& nShiftX = {}, const USUAL& nShiftY = {});
    void DRAW() override;
    void DESTROY() override;

    ARRAY _APOINTS;
    double _FSHIFTX = 0.0, _FSHIFTY = 0.0;
};

// One pixel in the line colour.
class OBJECTPOINT : public OBJECTSHAPE {
public:
    OBJECTPOINT(GRAPHICS* oGraphics, double x, double y);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0;
};

// Pixels at rows {x, y} or {x, y, colour}; a colour stays for the rows after it.
class OBJECTPOINTGROUP : public OBJECTSHAPE {
public:
    OBJECTPOINTGROUP(GRAPHICS* oGraphics, ARRAY aPoints, const USUAL& nShiftX = {}, const USUAL& nShiftY = {});
    void DRAW() override;
    void DESTROY() override;

    ARRAY _APOINTS;
    double _FSHIFTX = 0.0, _FSHIFTY = 0.0;
};

// Reads the colour of one pixel: a window's refresh bitmap, another
// device's own context.
class OBJECTPOINTCOLOR : public OBJECTSHAPE {
public:
    OBJECTPOINTCOLOR(GRAPHICS* oGraphics, double x, double y);
    void DRAW() override;
    uint32_t GETCOLOR() const { return _NCOLOR; }

    double _FX = 0.0, _FY = 0.0;
    uint32_t _NCOLOR = 0xFFFFFFFFu;
};

// An axis-parallel rectangle: mode 1 two corners, else position and size.
class OBJECTRECTANGLE : public OBJECTSHAPE {
public:
    OBJECTRECTANGLE(GRAPHICS* oGraphics, double x1, double y1, double x2, double y2, double nFill, double nAnchor,
                    double nMode);
    void DRAW() override;

    double _FX1 = 0.0, _FY1 = 0.0, _FX2 = 0.0, _FY2 = 0.0;
    uint16_t _NFILL = 0, _NANCHOR = 0, _NMODE = 0;
};

// A rectangle with rounded corners.
class OBJECTRECTANGLEROUNDED : public OBJECTSHAPE {
public:
    OBJECTRECTANGLEROUNDED(GRAPHICS* oGraphics, double x, double y, double width, double height, double cornerWidth,
                           double cornerHeight, double nFill = 0, double nAnchor = 0);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0, _FCORNERWIDTH = 0.0, _FCORNERHEIGHT = 0.0;
    uint16_t _NFILL = 0, _NANCHOR = 0;
};

// A closed polygon through rows {x, y}; the first point closes it.
class OBJECTPOLYGON : public OBJECTSHAPE {
public:
    OBJECTPOLYGON(GRAPHICS* oGraphics, ARRAY aPoints, double nFill = 0);
    void DRAW() override;
    void DESTROY() override;

    ARRAY _APOINTS;
    uint16_t _NFILL = 0;
};

// A flood fill from a seed point: the connected area of the seed's colour.
class OBJECTFILLING : public OBJECTSHAPE {
public:
    OBJECTFILLING(GRAPHICS* oGraphics, double x, double y);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0;
};

// A whole ellipse by a reference point and two radii.
class OBJECTELLIPSE : public OBJECTSHAPE {
public:
    OBJECTELLIPSE(GRAPHICS* oGraphics, double x, double y, double radiusX, double radiusY, double nFill = 0,
                  double nAnchor = 10);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0, _FRADIUSX = 0.0, _FRADIUSY = 0.0;
    uint32_t _NFILL = 0, _NANCHOR = 0;
};

// A part of an ellipse between two angles (0 along +y, 90 along +x): mode 0
// the curve, 2 the sector, any other the segment.
class OBJECTELLIPSEPART : public OBJECTSHAPE {
public:
    OBJECTELLIPSEPART(GRAPHICS* oGraphics, double x, double y, double radiusX, double radiusY, double angle1,
                      double angle2, double nMode = 2, double nFill = 0, double nAnchor = 10);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0, _FRADIUSX = 0.0, _FRADIUSY = 0.0, _FANGLE1 = 0.0, _FANGLE2 = 0.0;
    uint16_t _NMODE = 0, _NFILL = 0, _NANCHOR = 0;
};

// One line of text, drawn or only measured.
class OBJECTSTRING : public OBJECTSHAPE {
public:
    OBJECTSTRING(GRAPHICS* oGraphics, double x, double y, std::string cText, double nAnchor = 0,
                 double nBackMode = 10, bool lMeasure = false);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0;
    std::string _CTEXT;
    uint16_t _NANCHOR = 0, _NBACKMODE = 0;
    bool _LMEASURE = false;
    double _FWEITE = 0.0, _FHOEHE = 0.0;
};

// Sets the clip rectangle of the device's context (and the refresh
// bitmap's) and records it in the surface. It has itself drawn when it is
// created.
class OBJECTCLIPREGION : public OBJECTSHAPE {
public:
    OBJECTCLIPREGION(GRAPHICS* oGraphics, platform::DrawingDevice* oDevice, double x, double y, double width,
                     double height, double nMode = 0, double nAnchor = 0);
    void DRAW() override;
    void DESTROY() override;

    platform::DrawingDevice* _OCLIPDEVICE = nullptr;
    double _FX = 0.0, _FY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
    uint32_t _NMODE = 0, _NANCHOR = 0;
};

// A linear gradient over the drawing area from the background colour
// towards the gradient colour: mode 0 from the top, 1 from the bottom, 2
// from the right, 3 from the left.
class OBJECTGRADIENTCANVAS : public OBJECTSHAPE {
public:
    explicit OBJECTGRADIENTCANVAS(GRAPHICS* oGraphics, double fIntensity = 6.0, double nMode = 0);
    void DRAW() override;

    uint16_t _NMODE = 0;
    double _FINTENSITY = 0.0;
};

// The part of the canvas gradient inside one area.
class OBJECTGRADIENTAREA : public OBJECTSHAPE {
public:
    OBJECTGRADIENTAREA(GRAPHICS* oGraphics, double x, double y, double w, double h, double nAnchor = 0,
                       double fIntensity = 6.0, double nMode = 0);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0, _FINTENSITY = 0.0;
    uint16_t _NMODE = 0, _NANCHOR = 0;
};

// The drawing area in the background colour.
class OBJECTERASECANVAS : public OBJECTSHAPE {
public:
    explicit OBJECTERASECANVAS(GRAPHICS* oGraphics);
    void DRAW() override;
};

// One area in the background colour.
class OBJECTERASEAREA : public OBJECTSHAPE {
public:
    OBJECTERASEAREA(GRAPHICS* oGraphics, double x, double y, double w, double h, double nAnchor = 0);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
    uint16_t _NANCHOR = 0;
};

// A frame around the drawing area with the surface's pen.
class OBJECTFRAMECANVAS : public OBJECTSHAPE {
public:
    explicit OBJECTFRAMECANVAS(GRAPHICS* oGraphics);
    void DRAW() override;
};

// Paints the saved area back, onto the window and into the refresh bitmap.
class OBJECTSAVEDAREA : public OBJECTSHAPE {
public:
    OBJECTSAVEDAREA(GRAPHICS* oGraphics, double x, double y, double w, double h, double nAnchor = 0);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
    uint16_t _NANCHOR = 0;
};

// The graded window background: from the background colour in one corner
// towards the gradient colour along quarter ellipses. Directions 0 to 3 are
// the linear gradient; 4 spot at the top right, 5 bottom right, 6 bottom
// left, 7 and above top left.
class OBJECTSPOTCANVAS : public OBJECTSHAPE {
public:
    explicit OBJECTSPOTCANVAS(GRAPHICS* oGraphics, double fIntensity = 6.0, double nMode = 7);
    void DRAW() override;

    double _FINTENSITY = 0.0;
    uint16_t _NSPOTMODE = 0;
};

// A curve y = s(x) through or near points whose device x values increase,
// evaluated at every device column between the first and the last point.
// _FSMOOTH: exactly -1 stands for 10000; below -0.00001 straight segments;
// -0.00001 to 0.00001 the natural cubic spline through all points; above
// that the smoothing spline whose weighted sum of squares of the deviations
// lies within 1 % of the value. Rows {x, y} or {x, y, w}: w (> 0, device
// units) is the point's expected deviation, 30 when absent.
class OBJECTSPLINE : public OBJECTSHAPE {
public:
    OBJECTSPLINE(GRAPHICS* oGraphics, ARRAY aPoints, double fSmooth = 0.0);
    void DRAW() override;
    void DESTROY() override;
    // Builds and solves the band system for the weight q (0 to 1): the
    // solution c in _ADERIV2, Q.c in _AVALUE.
    OBJECTSPLINE& SUBSTITUTION(double q);
    // The matrix columns and the right-hand side from the points.
    OBJECTSPLINE& INITSPLINE();
    // The coefficients a, b, c, d for the smoothing value.
    OBJECTSPLINE& CALCULATESPLINE();
    // The curve's device y at device x, rounded.
    int32_t GETCOORDINATE(double x) const;

    double _FSMOOTH = 0.0;
    int32_t _NCOUNT = 0;
    ARRAY _APOINTS;
    // Element i - 1 belongs to point i.
    std::vector<double> _AX, _AY, _AWEIGHT, _AVALUE, _ADERIV1, _ADERIV2, _ADERIV3;
    std::vector<std::array<double, 7>> _AMATRIX;

private:
    void straightSegments();
    bool sized() const;  // every array holds _NCOUNT elements
    bool coefficientsFinite() const;
};

// A chain of cubic Bezier segments: a start point, then groups of first
// control point, second control point and end point; optionally filled as
// the area closed by the line from the last point back to the first.
class OBJECTBEZIER : public OBJECTSHAPE {
public:
    OBJECTBEZIER(GRAPHICS* oGraphics, ARRAY aPoints, bool lSmooth = false, double nFill = 0);
    void DRAW() override;
    void DESTROY() override;

    ARRAY _APOINTS;
    uint16_t _NFILL = 0;
    bool _LSMOOTH = false;
};

// One marker symbol of the surface's marker shape, size (points) and line
// width at a world point.
class OBJECTMARKER : public OBJECTSHAPE {
public:
    OBJECTMARKER(GRAPHICS* oGraphics, double nX, double nY);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0;
};

// One marker per point {x, y} or {x, y, colour}; a colour applies to its
// point and the following ones. Arrows (shapes 11 to 14) are not drawn.
class OBJECTMARKERGROUP : public OBJECTSHAPE {
public:
    OBJECTMARKERGROUP(GRAPHICS* oGraphics, ARRAY aPoints, const USUAL& dX = {}, const USUAL& dY = {});
    void DRAW() override;
    void DESTROY() override;

    ARRAY _APOINTS;
    double _FOFFSETX = 0.0, _FOFFSETY = 0.0;
};

// A text laid out character by character along a circle, each character
// turned to follow it. Align 0 starts the text at the angle, 2 centres it,
// any other value ends it there; direction 3 runs outside, any other inside.
class OBJECTSTRINGRING : public OBJECTSHAPE {
public:
    OBJECTSTRINGRING(GRAPHICS* oGraphics, double nX, double nY, double nRadius, double nAngle,
                     std::optional<double> nAlign, std::optional<double> nDirection, std::string cText,
                     std::optional<double> nAnchor = std::nullopt);
    void DRAW() override;

    double _FX = 0.0, _FY = 0.0, _FRADIUS = 0.0, _FSTARTANGLE = 0.0;
    std::string _CTEXT;
    uint16_t _NALIGN = 2, _NDIRECTION = 3, _NANCHOR = 10;
};

// Writes the drawing area, or a box of it, as a .bmp file. It reads a
// window's refresh bitmap, or the device's own context on other devices.
class OBJECTBMPFILE : public OBJECTSHAPE {
public:
    OBJECTBMPFILE(GRAPHICS* oGraphics, double x, double y, double width, double height, std::string cFile,
                  double nAnchor = 0);
    void DRAW() override;

    double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
    std::string _CFILENAME;
    uint16_t _NANCHOR = 0;
};

// A picture from a file, a resource or a bitmap object, turned, stretched
// or tiled, drawn opaque or with one transparent key colour. Placement 101
// own size at the world origin, 102 tiled and 103 stretched over the drawing
// area, other codes at the world point (an anchor code when not 0),
// stretched to the world size when both sizes are non-zero.
class OBJECTSOURCEBMP : public OBJECTSHAPE {
public:
    OBJECTSOURCEBMP(GRAPHICS* oGraphics, double x, double y, double width, double height, PictureSource xSource,
                    double nPlacement = 0, const USUAL& lTransparent = {}, const USUAL& nKeyColor = {},
                    double nRotation = 0);
    void DRAW() override;

    double _FPOSX = 0.0, _FPOSY = 0.0, _FWIDTH = 0.0, _FHEIGHT = 0.0;
    PictureSource _XSOURCE;
    uint16_t _NPLACEMENT = 0;
    uint16_t _NROTATION = 0;
    bool _LTRANSPARENT = false;
    uint32_t _NKEYCOLOR = 9999;
};
