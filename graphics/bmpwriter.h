// The graphics library's .bmp format: a 14-byte file header, a 40-byte
// BITMAPINFOHEADER, a colour table for depths up to 8 bits and the pixel
// rows bottom-up, each padded to a multiple of 4 bytes; all numbers
// little-endian.
#pragma once

// encodeBmp takes the upright QImage pixel buffer that platform::DC and Bitmap hand out.
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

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
