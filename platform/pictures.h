// Pictures between the platform's pixels and the layers above: the .bmp
// file format, the screen's colour depth, and the picture a window shows.
//
// The .bmp format: a 14-byte file header, a 40-byte BITMAPINFOHEADER, a
// colour table for depths up to 8 bits and the pixel rows bottom-up, each
// padded to a multiple of 4 bytes; all numbers little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dc.h"

class WINDOW;

// The depth a file is written with for a source of the given bits per
// pixel: 1, 4, 8 and 24 as they are, every other depth (16, 32 ...) as 24.
int bmpFileDepth(int sourceBitsPerPixel);

// The colour table of a depth up to 8 bits (2^bits COLORREF entries, red in
// the low byte): 1 bit black and white; 4 bits the 16 standard colours; 8
// bits the 20 static system colours (entries 0 to 9 and 246 to 255) around a
// 6 x 6 x 6 colour cube and a grey ramp. Empty for other depths.
std::vector<uint32_t> bmpSystemPalette(int bitsPerPixel);

// The bytes of a .bmp file of an image given upright (top row first), at the
// file depth of bitsPerPixel; at 8 bits and below each pixel takes the
// nearest colour of the palette.
std::string encodeBmp(const QImage& upright, int bitsPerPixel);
// The same for a bitmap, which holds its pixels upright.
std::string encodeBmp(const platform::Bitmap& upright, int bitsPerPixel);

namespace platform {

// The bits per pixel of the primary screen; 32 without a screen.
int screenColourDepth();

// The picture a window shows (see captureWindowImage) as a bitmap; false,
// and the bitmap left as it was, for a window without a Qt window.
bool captureWindow(const WINDOW& window, bool wholeWindow, Bitmap& out);
// The bitmap has no pixels.
bool isEmptyBitmap(const Bitmap& bitmap);
// Turns the bitmap's rows upside down (for writers that code the bottom row
// first).
void mirrorRows(Bitmap& bitmap);

}  // namespace platform

// The picture a window shows: with wholeWindow its outer size (frame and
// title bar included, as far as the desktop lets them be read; elsewhere
// the frame in the window colour), otherwise its canvas area. Upright (top
// row first), 32-bit RGB. A null image for a window without a Qt window.
QImage captureWindowImage(const WINDOW& window, bool wholeWindow);
