// Drawing objects that write a box of what a drawing surface has drawn into
// an image file, and the surface operations that use them. OBJECTGIFFILE
// writes a GIF file (SAVEIMAGEGIF), OBJECTIMGFILE a BMP file through the
// picture saving (SAVEIMAGEOLE). They draw nothing: their DRAW reads the
// pixels of a window's refresh bitmap, or of the device's own context on
// other devices, and writes the file. A device without readable pixels (a
// metafile, a window without refresh bitmap) writes no file.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/objectshape.h"

namespace platform {
class Bitmap;
}

// The fields and the box reading that both objects share.
class SurfaceFileObject : public OBJECTSHAPE {
public:
    // A width or height of 0 means the whole drawing area; the anchor code
    // names the point of the box that (x, y) is (0: the lower-left corner).
    SurfaceFileObject(GRAPHICS* oGraphics, double x, double y, double width, double height, std::string cFile,
                      double nAnchor);

    float _FPOSX = 0.0f;
    float _FPOSY = 0.0f;
    float _FWIDTH = 0.0f;
    float _FHEIGHT = 0.0f;
    std::string _CIMAGEFILE;
    uint16_t _WANCHOR = 0;

protected:
    // Copies the box, kept inside the drawing area and at least one pixel,
    // upright (top row first) into the bitmap, which gets the box's size.
    // False when the surface has no readable pixels.
    bool copyBox(platform::Bitmap& out) const;
};

class OBJECTGIFFILE : public SurfaceFileObject {
public:
    OBJECTGIFFILE(GRAPHICS* oGraphics, double x, double y, double width, double height, std::string cFile,
                  double nAnchor = 0);
    void DRAW() override;
};

class OBJECTIMGFILE : public SurfaceFileObject {
public:
    OBJECTIMGFILE(GRAPHICS* oGraphics, double x, double y, double width, double height, std::string cFile,
                  double nAnchor = 0);
    void DRAW() override;
};

// The surface's drawing area, or a box of it, as a GIF file (OBJECTGIFFILE)
// or a BMP file through the picture saving (OBJECTIMGFILE); a width or
// height of 0 saves the whole area. A printer surface writes nothing. Each
// returns the surface.
GRAPHICS& SETGIFCANVASTOFILE(GRAPHICS& surface, const std::string& file);
GRAPHICS& SETGIFAREATOFILE(GRAPHICS& surface, double x, double y, double width, double height,
                           const std::string& file, double anchor = 0);
GRAPHICS& SETIMGCANVASTOFILE(GRAPHICS& surface, const std::string& file);
GRAPHICS& SETIMGAREATOFILE(GRAPHICS& surface, double x, double y, double width, double height,
                           const std::string& file, double anchor = 0);
