// Pictures from outside for the drawing surface: where a picture comes from
// (PictureSource), the three loaders that turn a picture file into a bitmap,
// and the bitmap class loaded from a .bmp file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/dc.h"
#include "platform/guitypes.h"
#include "platform/usual.h"

// Where a picture comes from: a text (the name of an existing file, or
// else of a picture resource of the program), an array {resource name or
// number, module instance}, or a bitmap object of the caller, which is
// copied and never changed. Anything else (a bare number, NIL) gives no
// picture.
class PictureSource {
public:
    PictureSource() = default;
    PictureSource(const USUAL& value) : value_(value) {}
    PictureSource(const char* name) : value_(name) {}
    PictureSource(const std::string& name) : value_(name) {}
    PictureSource(ARRAY resource) : value_(std::move(resource)) {}
    template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
    PictureSource(T number) : value_(number) {}
    PictureSource(const BITMAP& bitmap) : bitmap_(std::make_shared<BITMAP>(bitmap)) {}

    const USUAL& value() const { return value_; }
    // The caller's bitmap, or null.
    const BITMAP* bitmap() const { return bitmap_.get(); }

private:
    USUAL value_;
    std::shared_ptr<const BITMAP> bitmap_;
};

// The loaders. Each sets both sizes to 0 first and returns the bitmap (the
// caller owns it) or null; on success the sizes are the bitmap's.
//
// Any picture the platform's image reader reads, rendered at the pixel
// density of hDC (pictures count 96 pixels per inch). Without a context the
// sizes are set and the result is null.
std::unique_ptr<platform::Bitmap> LOADIMAGEOLE(const std::string& cFile, int32_t& nWidth, int32_t& nHeight,
                                               const platform::DC* hDC);
// A .bmp file, at its pixel size.
std::unique_ptr<platform::Bitmap> LOADIMAGEAPI(const std::string& cFile, int32_t& nWidth, int32_t& nHeight);
// A picture file through LOADIMAGEOLE, and a file whose name holds ".BMP"
// (in any case) that it cannot read through LOADIMAGEAPI.
std::unique_ptr<platform::Bitmap> loadPictureFile(const std::string& cFile, int32_t& nWidth, int32_t& nHeight,
                                                  const platform::DC* hDC);
// The runtime's own loader: this runtime has none, so it never loads.
std::unique_ptr<platform::Bitmap> LOADIMAGEVO(const std::string& cFile, int32_t& nWidth, int32_t& nHeight,
                                              const platform::DC* hDC);

// A bitmap loaded from a .bmp file; not valid when the file cannot be loaded.
class BMPFROMFILE : public BITMAP {
public:
    explicit BMPFROMFILE(const std::string& cFile);
};
