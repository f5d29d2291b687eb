#include "graphics/objimage.h"

// Image files are decoded by Qt's image reader from bytes read through platform/fileio.
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/emf.h"
#include "platform/fileio.h"
#include "platform/runtime.h"

namespace {

// Files larger than this are not read; pictures with more pixels are not decoded.
constexpr std::size_t kMaxImageFileBytes = std::size_t{64} << 20;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;
// Boxes are kept within this many device units, so no size overflows.
constexpr int64_t kMaxBoxUnits = int64_t{1} << 24;

ImageError gError = ImageError::none;
std::string gErrorText;

void setError(ImageError error, std::string text = {}) {
    gError = error;
    gErrorText = std::move(text);
}

int32_t clampBox(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kMaxBoxUnits, kMaxBoxUnits)); }

// a * b / c rounded half away from zero, as MulDiv; 0 when c is 0.
int64_t mulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0)
        return 0;
    const long double q = static_cast<long double>(a) * b / c;
    return static_cast<int64_t>(q < 0 ? -std::floor(-q + 0.5L) : std::floor(q + 0.5L));
}

double numberOr0(const USUAL& v) { return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : 0.0; }

// Reads a file from outside, within the size limit; false (error set)
// when it is missing, unreadable or too large.
bool readImageFile(const std::string& path, std::string& bytes) {
    if (!platform::fileExists(path)) {
        setError(ImageError::missing, "file not found: " + path);
        return false;
    }
    switch (platform::readFileLimited(path, kMaxImageFileBytes, bytes)) {
    case platform::LimitedRead::ok:
        return true;
    case platform::LimitedRead::tooLarge:
        setError(ImageError::tooLarge, "file too large: " + path);
        return false;
    case platform::LimitedRead::cannotOpen:
        break;
    }
    setError(ImageError::unreadable, "file cannot be read: " + path);
    return false;
}

bool looksLikeMetafile(const std::string& bytes) {
    if (bytes.size() < 44)
        return false;
    auto u32 = [&](std::size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    return u32(0) == platform::emr::HEADER && u32(40) == platform::kEmfSignature;
}

// The box of a y-up context whose lower-left pixel is (x, y): the play box
// from its top-left corner, with a height that counts downwards.
QRect playBox(const platform::DC& dc, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (dc.yFlipped())
        return QRect(x, y + h - 1, w, -h);
    return QRect(x, y, w, h);
}

}  // namespace

ImageError lastImageError() { return gError; }
const std::string& lastImageErrorText() { return gErrorText; }

ImageFileObject::ImageFileObject(GRAPHICS* oGraphics, const USUAL& x, const USUAL& y, const USUAL& width,
                                 const USUAL& height, std::string cFile, const USUAL& nAnchor)
    : _FPOSX(numberOr0(x)),
      _FPOSY(numberOr0(y)),
      _FWIDTH(numberOr0(width)),
      _FHEIGHT(numberOr0(height)),
      _CIMAGEFILE(std::move(cFile)),
      _NANCHOR(static_cast<uint32_t>(std::max(0, R(numberOr0(nAnchor))))) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTDIRECTBMP::DRAW() {
    setError(ImageError::none);
    std::string bytes;
    if (!readImageFile(_CIMAGEFILE, bytes))
        return;
    platform::DC* dc = SELECTDRAWDC(1);
    if (!dc) {
        setError(ImageError::noDevice, "no device context");
        return;
    }

    // The picture and its size in hundredths of a millimetre.
    platform::EmfPicture metafile;
    QImage picture;
    int64_t himetricW = 0, himetricH = 0;
    if (looksLikeMetafile(bytes)) {
        if (!metafile.parse(std::move(bytes))) {
            setError(ImageError::damaged, "damaged metafile: " + metafile.errorText());
            return;
        }
        const QRect frame = metafile.frame();
        himetricW = int64_t{frame.right()} - frame.left();
        himetricH = int64_t{frame.bottom()} - frame.top();
    } else {
        QByteArray data = QByteArray::fromStdString(bytes);
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (size.isValid() && static_cast<int64_t>(size.width()) * size.height() > kMaxPicturePixels) {
            setError(ImageError::tooLarge, "picture too large: " + _CIMAGEFILE);
            return;
        }
        picture = reader.read();
        if (picture.isNull() || static_cast<int64_t>(picture.width()) * picture.height() > kMaxPicturePixels) {
            setError(ImageError::damaged, "not a readable picture: " + _CIMAGEFILE);
            return;
        }
        // Pictures count 96 pixels per inch.
        himetricW = mulDiv(picture.width(), 2540, 96);
        himetricH = mulDiv(picture.height(), 2540, 96);
    }

    GRAPHICS& g = *_OSURFACE;
    int32_t w, h;
    if (_FWIDTH == 0.0 || _FHEIGHT == 0.0) {
        w = clampBox(mulDiv(himetricW, dc->getDeviceCaps(platform::LOGPIXELSX), 2540));
        h = clampBox(mulDiv(himetricH, dc->getDeviceCaps(platform::LOGPIXELSY), 2540));
    } else {
        w = clampBox(lengthX(_FWIDTH));
        h = clampBox(lengthY(_FHEIGHT));
    }
    int32_t x = clampBox(int64_t{g._NOFFSETX} + R(_FPOSX * g._FFACTORX));
    int32_t y = clampBox(int64_t{g._NOFFSETY} + R(_FPOSY * g._FFACTORY));
    if (_NANCHOR != 0)
        g.GETORIGINPOINT(x, y, w, h, _NANCHOR);
    if (w == 0 || h == 0)
        return;

    auto render = [&](platform::DC& target) {
        if (!picture.isNull()) {
            if (target.yFlipped())
                target.drawPicture(x, y + h - 1, x + w, y - 1, picture);
            else
                target.drawPicture(x, y, x + w, y + h, picture);
        } else {
            metafile.play(target, playBox(target, x, y, w, h));
        }
    };
    eachDrawPass(render);
}

void OBJECTENHMETA::DESTROY() { OBJECTSHAPE::DESTROY(); }

void OBJECTENHMETA::DRAW() {
    setError(ImageError::none);
    GRAPHICS& g = *_OSURFACE;
    int32_t x, y, w, h;
    if (_FWIDTH == 0.0 || _FHEIGHT == 0.0) {
        x = g._NOFFSETX;
        y = g._NOFFSETY;
        w = g._ODIM.WIDTH;
        h = g._ODIM.HEIGHT;
    } else {
        const DeviceBox b = areaToDevice(_FPOSX, _FPOSY, _FWIDTH, _FHEIGHT, static_cast<int32_t>(_NANCHOR));
        x = clampBox(b.x);
        y = clampBox(b.y);
        w = clampBox(b.w);
        h = clampBox(b.h);
    }
    std::string bytes;
    if (!readImageFile(_CIMAGEFILE, bytes))
        return;
    platform::EmfPicture metafile;
    if (!metafile.parse(std::move(bytes))) {
        setError(ImageError::damaged, "damaged metafile: " + metafile.errorText());
        return;
    }
    if (w == 0 || h == 0)
        return;
    // A top-down mapping of one unit per pixel whose (0, 0) is the box's
    // top-left pixel, moved down by a tool bar's height.
    const int32_t top = clampBox(int64_t{g._ODIM.HEIGHT} - y - h);
    const bool drawn = eachDrawPass([&](platform::DC& dc) {
        const platform::DC::Mapping saved = dc.mapping();
        dc.setMapping({platform::MM_ANISOTROPIC, 0, -g._NTOPSPACE, w, h, x, top, w, h});
        metafile.play(dc, QRect(0, 0, w, h));
        dc.setMapping(saved);
    });
    if (!drawn)
        setError(ImageError::noDevice, "no device context");
}

GRAPHICS& GRAPHICS::PAINTBMPDIRECT(const USUAL& x, const USUAL& y, const USUAL& width, const USUAL& height,
                                   const std::string& file, const USUAL& anchor) {
    OBJECTDIRECTBMP o(this, x, y, width, height, file, anchor);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTENHMETAAREA(const USUAL& x, const USUAL& y, const USUAL& width, const USUAL& height,
                                     const std::string& file, const USUAL& anchor) {
    OBJECTENHMETA o(this, x, y, width, height, file, anchor);
    drawAndDestroy(o);
    return *this;
}

GRAPHICS& GRAPHICS::PAINTENHMETACANVAS(const std::string& file) {
    OBJECTENHMETA o(this, 0, 0, 0, 0, file, USUAL());
    drawAndDestroy(o);
    return *this;
}
