// The graphics library's .bmp writer: the encoder of the platform's
// pictures (platform/pictures.h) and the drawing object that saves the
// surface's drawing area, or a box of it, as a .bmp file.
#pragma once

#include "platform/pictures.h"

#include <cstdint>

class OBJECTSHAPE;

// Copies a box of what the object's surface drew, upright (top row first),
// into the bitmap, which gets the box's size. The box is (x, y) and the
// size in world units, the anchor code naming the point of the box that
// (x, y) is (0: the lower-left corner); a width or height of 0 means the
// whole drawing area. It is kept inside the drawing area and is at least one
// pixel. A window is read from its refresh bitmap: the copy holds what the
// surface drew, also where other windows cover it on the screen. False when
// the surface has no readable pixels (no refresh bitmap, a metafile).
bool copySurfaceBox(const OBJECTSHAPE& object, double x, double y, double width, double height, uint16_t anchor,
                    platform::Bitmap& out);
