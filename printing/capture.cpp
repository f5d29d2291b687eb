#include "printing/capture.h"

#include "graphics/bmpwriter.h"
#include "platform/dc.h"
#include "platform/fileio.h"
#include "platform/window.h"
#include "printing/gifwriter.h"

namespace {

// The bits per pixel of the program's memory bitmaps.
constexpr int kBitmapDepth = 32;

}  // namespace

void SAVEWIN2GIF(const WINDOW& window, const std::string& file, bool wholeWindow) {
    platform::Bitmap memory(0, 0);
    if (!platform::captureWindow(window, wholeWindow, memory))
        return;
    // The writer codes the bitmap's bottom row first: hand it the picture
    // mirrored top to bottom, so that the file shows it upright.
    platform::mirrorRows(memory);
    SAVEIMAGEGIF(file, memory);
}

void SAVEWIN2BMP(const WINDOW& window, const std::string& file, bool wholeWindow) {
    platform::Bitmap memory(0, 0);
    if (!platform::captureWindow(window, wholeWindow, memory))
        return;
    SAVEIMAGEOLE(file, memory);
}

bool SAVEIMAGEOLE(const std::string& file, const platform::Bitmap& bitmap) {
    if (file.empty() || platform::isEmptyBitmap(bitmap))
        return false;
    const std::string bytes = encodeBmp(bitmap, kBitmapDepth);
    if (bytes.empty())
        return false;
    const platform::FileHandle handle = platform::createFile(file);
    if (handle == platform::invalidFile)
        return false;
    bool ok =
        platform::writeFile(handle, bytes.data(), bytes.size()) == static_cast<std::int64_t>(bytes.size());
    if (!platform::closeFile(handle))
        ok = false;
    return ok;
}
