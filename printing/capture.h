// Window images: SAVEWIN2GIF and SAVEWIN2BMP copy what a window shows into a
// memory bitmap and save it as a GIF file (SAVEIMAGEGIF) or a BMP file
// (SAVEIMAGEOLE). Neither reports anything: a file that cannot be written
// is invisible to their callers.
#pragma once

#include <string>

// captureWindowImage, the picture a window shows, is a platform operation.
#include "platform/pictures.h"

class WINDOW;

namespace platform {
class Bitmap;
}

// The window's image as a GIF file; a window without a Qt window writes
// nothing.
void SAVEWIN2GIF(const WINDOW& window, const std::string& file, bool wholeWindow = false);
// The window's image as a BMP file.
void SAVEWIN2BMP(const WINDOW& window, const std::string& file, bool wholeWindow = false);

// Saves a bitmap, given upright, as a BMP file through the graphics
// library's BMP writer (24 bits per pixel for the program's true-colour
// bitmaps). True when the whole file was written; false, and no file, for
// an empty name or an empty bitmap; false when the file cannot be created
// or written. The bitmap is left as it was.
bool SAVEIMAGEOLE(const std::string& file, const platform::Bitmap& bitmap);
