// The drawing objects of the surface's painting operations: lines and
// points, rectangles, polygons and the flood fill, ellipses and their parts,
// the text object, the clip region, canvases and gradients, the spot canvas
// and the saved area. Each is created with the surface first, drawn once by
// the device (pass 1 on the device's context, pass 2 on a window's refresh
// bitmap) and destroyed.
#pragma once

#include <cstdint>
#include <string>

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
