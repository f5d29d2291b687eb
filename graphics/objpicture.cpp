// Pictures from files, resources and bitmap objects on the drawing surface:
// the loaders, the .bmp bitmap class and the picture drawing object.
// Pictures are QImage pixel buffers, the picture type platform::DC draws and reads.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/text.h"
#include "graphics/gmath.h"
#include "graphics/objects.h"
#include "platform/devices.h"
#include "platform/fileio.h"
#include "platform/runtime.h"

namespace {

// Pictures of more pixels than this are not made: a larger one would only
// exhaust the memory.
constexpr int64_t kMaxPixels = int64_t{1} << 27;

// a * b / c rounded half away from zero; 0 when c is 0.
int64_t mulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0)
        return 0;
    // Worked in long double so a * b cannot overflow; for example mulDiv(100, 2540, 96) is 254000
    // / 96 = 2645.83, which rounds to 2646, and mulDiv(-5, 1, 2) is -2.5, which rounds to -3.
    const long double q = static_cast<long double>(a) * b / c;
    return static_cast<int64_t>(q < 0 ? -std::floor(-q + 0.5L) : std::floor(q + 0.5L));
}

// Saturates to the int32 range, so an offset plus a scaled position that overflows becomes the
// nearest int32 limit instead of wrapping.
int32_t clampToInt(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Appends the whole file to bytes in 64 KiB reads. A negative read count ends the loop as a
// failure and zero as the end of the file, and the handle is closed on both paths. Bytes already
// appended stay in the array when a read fails.
bool readWholeFile(const std::string& path, QByteArray& bytes) {
    const platform::FileHandle h = platform::openFile(path, platform::FileAccess::read);
    if (h == platform::invalidFile)
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const int64_t got = platform::readFile(h, buffer, sizeof buffer);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    platform::closeFile(h);
    return ok;
}

// A picture as the pixels of a fresh (black) bitmap: transparent parts of
// the picture leave the black showing.
QImage onBlack(const QImage& picture, int32_t width, int32_t height) {
    // An RGB32 image is opaque, so filling it black and drawing the picture over it flattens any
    // alpha. The target rectangle scales the picture to width by height, and with smooth
    // transformation off the scaling picks whole pixels.
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.fill(0xFF000000u);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(0, 0, width, height), picture);
    return out;
}

// The bitmap is created empty and its image replaced, so its size is the size of pixels.
std::unique_ptr<platform::Bitmap> bitmapOf(const QImage& pixels) {
    auto bitmap = std::make_unique<platform::Bitmap>(0, 0);
    bitmap->image() = pixels;
    return bitmap;
}

// The name of a resource given as a text or a number.
std::string resourceName(const USUAL& id) {
    if (id.isString())
        return id.asString();
    // Only a whole number below 1e15 in magnitude gives a name, written in decimal: 101.0 gives
    // "101", while 1.5, NaN or infinity give the empty name, which DRAW treats as no picture.
    if (id.isNumber()) {
        const double v = id.asNumber();
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
            return std::to_string(static_cast<int64_t>(v));
    }
    return {};
}

// The picture turned by a code of 1 to 5 (other codes leave it), its
// colours inverted when asked.
QImage turned(const QImage& in, int code, bool invert) {
    const int W = in.width(), H = in.height();
    QImage out;
    // Codes 1 and 3 turn by a quarter, so the output swaps width and height.
    switch (code) {
        case 1:
        case 3:
            out = QImage(H, W, QImage::Format_RGB32);
            break;
        default:
            out = QImage(W, H, QImage::Format_RGB32);
            break;
    }
    if (out.isNull())
        return out;
    // Each input row is read as 32-bit QRgb values, so the input must already be a 32-bit format,
    // as DRAW ensures before calling.
    for (int y = 0; y < H; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        for (int x = 0; x < W; ++x) {
            QRgb p = line[x];
            // Inversion flips the red, green and blue bits and keeps the pixel opaque.
            if (invert)
                p = 0xFF000000u | (~p & 0xFFFFFFu);
            switch (code) {
                case 1:
                    // For a 4 by 2 input, code 1 sends (0, 0) to (1, 0), the top-right corner of
                    // the 2 by 4 output, and (3, 1) to (0, 3).
                    out.setPixel(H - 1 - y, x, p);
                    break;  // 90 degrees clockwise
                case 2:
                    out.setPixel(W - 1 - x, H - 1 - y, p);
                    break;  // 180 degrees
                case 3:
                    out.setPixel(y, W - 1 - x, p);
                    break;  // 90 degrees counter-clockwise
                case 4:
                    out.setPixel(x, H - 1 - y, p);
                    break;  // upside down
                case 5:
                    out.setPixel(W - 1 - x, y, p);
                    break;  // mirrored
                default:
                    out.setPixel(x, y, p);
                    break;
            }
        }
    }
    return out;
}

// The device context counts y upward: a patch whose bottom row is logical
// row y lies above logical row y - 1.
void putPatch(platform::DC& dc, int32_t x, int32_t y, const QImage& patch) {
    // The patch is wrapped in a temporary bitmap selected into a memory context compatible with
    // dc, then copied with its top-left at (x, y - 1). The earlier bitmap is selected back before
    // the temporary one is destroyed.
    platform::Bitmap bitmap(0, 0);
    bitmap.image() = patch;
    std::unique_ptr<platform::DC> memory = platform::DC::createCompatible(&dc);
    platform::Bitmap* old = memory->selectBitmap(&bitmap);
    dc.bitBlt(x, y - 1, patch.width(), patch.height(), *memory, 0, 0);
    memory->selectBitmap(old);
}

// Reads a w by h block from dc into a fresh bitmap with the same y - 1 shift as putPatch, so
// getPatch and putPatch at the same x and y address the same pixels.
QImage getPatch(const platform::DC& dc, int32_t x, int32_t y, int32_t w, int32_t h) {
    platform::Bitmap bitmap(w, h);
    std::unique_ptr<platform::DC> memory = platform::DC::createCompatible(&dc);
    platform::Bitmap* old = memory->selectBitmap(&bitmap);
    memory->bitBlt(0, 0, w, h, dc, x, y - 1);
    memory->selectBitmap(old);
    return bitmap.image();
}

}  // namespace

std::unique_ptr<platform::Bitmap> LOADIMAGEOLE(const std::string& cFile, int32_t& nWidth, int32_t& nHeight,
                                               const platform::DC* hDC) {
    nWidth = 0;
    nHeight = 0;
    QByteArray bytes;
    if (!platform::fileExists(cFile) || !readWholeFile(cFile, bytes))
        return nullptr;
    // The image format is taken from the bytes, not from the file name.
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        return nullptr;
    // The picture's size in hundredths of a millimetre at 96 pixels per
    // inch, then in pixels of the context (a screen's 96 without one).
    const int64_t himetricW = mulDiv(picture.width(), 2540, 96),
                  himetricH = mulDiv(picture.height(), 2540, 96);
    // Worked example: a 100-pixel-wide picture is 2646 hundredths of a millimetre; at 96 dpi that
    // gives 100 pixels again, and at 120 dpi it gives 2646 * 120 / 2540 = 125.007, so 125.
    const int64_t dpiX = hDC ? hDC->getDeviceCaps(platform::LOGPIXELSX) : 96;
    const int64_t dpiY = hDC ? hDC->getDeviceCaps(platform::LOGPIXELSY) : 96;
    const int64_t w = mulDiv(himetricW, dpiX, 2540), h = mulDiv(himetricH, dpiY, 2540);
    // A size that rounds to zero or exceeds int32 fails with both sizes still 0.
    if (w <= 0 || h <= 0 || w > std::numeric_limits<int32_t>::max() ||
        h > std::numeric_limits<int32_t>::max())
        return nullptr;
    nWidth = static_cast<int32_t>(w);
    nHeight = static_cast<int32_t>(h);
    // The sizes are reported before the context check, so a caller without a context can still
    // learn them.
    if (!hDC)
        return nullptr;
    // The pixel limit is checked on the 64-bit product before any memory is asked for. A refused
    // or failed rendering keeps the sizes already reported.
    const QImage rendered = w * h <= kMaxPixels ? onBlack(picture, nWidth, nHeight) : QImage();
    if (rendered.isNull())
        return nullptr;  // the sizes stay: only the rendering failed
    return bitmapOf(rendered);
}

std::unique_ptr<platform::Bitmap> LOADIMAGEAPI(const std::string& cFile, int32_t& nWidth, int32_t& nHeight) {
    nWidth = 0;
    nHeight = 0;
    QByteArray bytes;
    if (!platform::fileExists(cFile) || !readWholeFile(cFile, bytes))
        return nullptr;
    // The format is forced to BMP, so a file of another format fails here even if the reader could
    // decode it.
    const QImage picture = QImage::fromData(bytes, "BMP");
    if (picture.isNull())
        return nullptr;
    // Rendered at its own pixel size, only to flatten transparency onto black.
    QImage pixels = onBlack(picture, picture.width(), picture.height());
    if (pixels.isNull())
        return nullptr;
    // The sizes are written only after success, so on every failure they stay 0.
    nWidth = pixels.width();
    nHeight = pixels.height();
    return bitmapOf(pixels);
}

std::unique_ptr<platform::Bitmap> loadPictureFile(const std::string& cFile, int32_t& nWidth, int32_t& nHeight,
                                                  const platform::DC* hDC) {
    // The fallback runs for any name that contains .BMP anywhere, in any case, such as photo.bmp
    // or x.Bmp.old. It also runs when LOADIMAGEOLE fails only for want of a context; LOADIMAGEAPI
    // then resets both sizes to 0 before it loads.
    std::unique_ptr<platform::Bitmap> loaded = LOADIMAGEOLE(cFile, nWidth, nHeight, hDC);
    if (!loaded && text::upperAscii(cFile).find(".BMP") != std::string::npos)
        loaded = LOADIMAGEAPI(cFile, nWidth, nHeight);
    return loaded;
}

std::unique_ptr<platform::Bitmap> LOADIMAGEVO(const std::string&, int32_t& nWidth, int32_t& nHeight,
                                              const platform::DC*) {
    nWidth = 0;
    nHeight = 0;
    return nullptr;
}

// The base starts as an empty pixmap and is assigned a new one only when the load succeeds, so a
// failed load leaves it empty.
BMPFROMFILE::BMPFROMFILE(const std::string& cFile) : BITMAP(QPixmap()) {
    int32_t w = 0, h = 0;
    std::unique_ptr<platform::Bitmap> bitmap = LOADIMAGEAPI(cFile, w, h);
    if (bitmap)
        static_cast<BITMAP&>(*this) = BITMAP(QPixmap::fromImage(bitmap->image()));
}

// Placement and rotation are rounded to 16-bit codes, and transparency is on only for a logical
// true. A key colour that is not a number is stored as 9999, which DRAW reads as taking the key
// from the picture's top-left pixel.
OBJECTSOURCEBMP::OBJECTSOURCEBMP(GRAPHICS* oGraphics, double x, double y, double width, double height,
                                 PictureSource xSource, double nPlacement, const USUAL& lTransparent,
                                 const USUAL& nKeyColor, double nRotation)
    : _FPOSX(x),
      _FPOSY(y),
      _FWIDTH(width),
      _FHEIGHT(height),
      _XSOURCE(std::move(xSource)),
      _NPLACEMENT(static_cast<uint16_t>(R(nPlacement))),
      _NROTATION(static_cast<uint16_t>(R(nRotation))),
      _LTRANSPARENT(lTransparent.isLogic() && lTransparent.asLogic()),
      _NKEYCOLOR(nKeyColor.isNumber() ? static_cast<uint32_t>(R(nKeyColor.asNumber())) : 9999u) {
    _OSURFACE = oGraphics;
    INIT();
}

void OBJECTSOURCEBMP::DRAW() {
    GRAPHICS& g = *_OSURFACE;
    // The busy pointer is held for the whole draw, early returns included, and ends when it leaves
    // scope.
    platform::BusyPointer busy(g._ODEVICE);
    platform::DC* dc = SELECTDRAWDC(1);
    if (!dc)
        return;

    // The picture, as a copy of its own.
    QImage picture;
    const USUAL& source = _XSOURCE.value();
    // Sources are tried in order: the caller's bitmap, a text naming an existing file, any other
    // text as a resource name, then the first element of a non-empty array as a resource name.
    // Every other value leaves the picture null, and nothing is drawn.
    if (const BITMAP* bitmap = _XSOURCE.bitmap()) {
        picture = bitmap->pixmap().toImage();
    } else if (source.isString() && platform::fileExists(source.asString())) {
        const std::string& file = source.asString();
        int32_t w = 0, h = 0;
        // The file is loaded at dc's pixel density, so a picture read through LOADIMAGEOLE matches
        // the device's dots per inch.
        std::unique_ptr<platform::Bitmap> loaded = loadPictureFile(file, w, h, dc);
        if (!loaded && gnVoVersion >= 25)
            loaded = LOADIMAGEVO(file, w, h, dc);
        if (loaded)
            picture = loaded->image();
    } else if (source.isString()) {
        picture = BITMAP(source.asString()).pixmap().toImage();
    } else if (source.isArray() && source.asArray() && !source.asArray()->empty()) {
        const std::string name = resourceName((*source.asArray())[0]);
        if (!name.empty())
            picture = BITMAP(name).pixmap().toImage();
    }
    // The product is taken in 64 bits so the limit check itself cannot overflow.
    if (picture.isNull() || static_cast<int64_t>(picture.width()) * picture.height() > kMaxPixels)
        return;
    // Converted so that turned and the row loops below can read every row as 32-bit QRgb values.
    picture = picture.convertToFormat(QImage::Format_RGB32);

    // Turning; a code of 10 or more also inverts the colours, once.
    if (_NROTATION != 0) {
        // For example, 12 inverts and turns 180 degrees; the field is then stored as 2, so a later
        // DRAW turns without inverting again. A stored 10 inverts and becomes 0, after which later
        // draws neither turn nor invert.
        const bool invert = _NROTATION >= 10;
        if (invert)
            _NROTATION = static_cast<uint16_t>(_NROTATION % 10);
        picture = turned(picture, _NROTATION, invert);
        if (picture.isNull())
            return;
    }
    const int64_t W = picture.width(), H = picture.height();

    // Target size and position.
    int64_t tw = W, th = H;
    bool stretch = false, tile = false;
    // Placement 102 tiles the picture over the surface's whole width and height, and 103 stretches
    // it over them. 101 keeps the picture's size. Any other code stretches to the scaled width and
    // height when both are nonzero and keeps the picture's size otherwise.
    if (_NPLACEMENT == 102 || _NPLACEMENT == 103) {
        tw = g._ODIM.WIDTH;
        th = g._ODIM.HEIGHT;
        tile = _NPLACEMENT == 102;
        stretch = _NPLACEMENT == 103;
    } else if (_NPLACEMENT != 101 && _FWIDTH != 0.0 && _FHEIGHT != 0.0) {
        tw = R(_FWIDTH * g._FFACTORX);
        th = R(_FHEIGHT * g._FFACTORY);
        stretch = true;
    }
    int64_t px = g._NOFFSETX, py = g._NOFFSETY;
    // Only codes outside 101 to 103 use the object's own point, scaled and offset, then moved by
    // GETORIGINPOINT for a nonzero anchor using the target size. The three surface-wide codes
    // start at the surface offset.
    if (_NPLACEMENT < 101 || _NPLACEMENT > 103) {
        int32_t x = clampToInt(px + R(_FPOSX * g._FFACTORX)), y = clampToInt(py + R(_FPOSY * g._FFACTORY));
        if (_NPLACEMENT != 0)
            g.GETORIGINPOINT(x, y, static_cast<double>(tw), static_cast<double>(th), _NPLACEMENT);
        px = x;
        py = y;
    }
    // A zero side draws nothing; it would also be a divisor in the stretched row and column
    // mapping below.
    if (tw == 0 || th == 0)
        return;
    // A negative size stretches the picture mirrored into the box on the
    // other side of the point.
    const bool mirrorX = tw < 0, mirrorY = th < 0;
    if (mirrorX) {
        // Example: px 100 with tw -50 becomes px 50 with tw 50, and each column is read from the
        // other end of the picture.
        px += tw;
        tw = -tw;
    }
    if (mirrorY) {
        py += th;
        th = -th;
    }

    // The key colour: given, or the top-left pixel of the turned picture.
    const uint32_t key =
        _NKEYCOLOR == 9999 ? platform::colorrefOf(picture.pixel(0, 0)) : (_NKEYCOLOR & 0xFFFFFFu);

    // Only the part of the box on the device's canvas is made: columns px to
    // px + tw - 1 and rows py to py + th - 1, y upward.
    const BOUNDINGBOX canvas = g._ODEVICE->CANVASAREA();
    // The box is clipped to the canvas in 64 bits: px -10 with tw 30, on a canvas from x 0 of
    // width 100, keeps columns 0 to 19, so vw is 20.
    const int64_t vx0 = std::max<int64_t>(px, canvas.X),
                  vx1 = std::min<int64_t>(px + tw, int64_t{canvas.X} + canvas.WIDTH);
    const int64_t vy0 = std::max<int64_t>(py, canvas.Y),
                  vy1 = std::min<int64_t>(py + th, int64_t{canvas.Y} + canvas.HEIGHT);
    // An empty intersection, or a visible part over the pixel limit, draws nothing.
    if (vx0 >= vx1 || vy0 >= vy1 || (vx1 - vx0) * (vy1 - vy0) > kMaxPixels)
        return;
    const int32_t vw = static_cast<int32_t>(vx1 - vx0), vh = static_cast<int32_t>(vy1 - vy0);
    QImage patch(vw, vh, QImage::Format_RGB32);
    if (patch.isNull())
        return;
    // One byte per patch pixel, row by row, marks the pixels of the key colour; it stays all zero
    // when transparency is off.
    std::vector<uint8_t> keyed(static_cast<size_t>(vw) * static_cast<size_t>(vh), 0);
    for (int32_t j = 0; j < vh; ++j) {
        // Patch row j (from the top) is logical row vy1 - 1 - j, row ty of the
        // target counted from its top.
        int64_t ty = (py + th - 1) - (vy1 - 1 - j);
        // With py 0, th 10 and vy1 10, patch row 0 is logical row 9, so ty is 0, the target's top;
        // a mirrored target reads that row from the picture's bottom instead, ty 9.
        if (mirrorY)
            ty = th - 1 - ty;
        // Stretching scales the target row into the picture, and tiling wraps it. Otherwise the
        // target has the picture's own size, so ty is already a picture row. For example, th 10
        // over H 5 maps ty 7 to row 3.
        int64_t sy = ty;
        if (stretch)
            sy = ty * H / th;
        else if (tile)
            sy = ty % H;
        QRgb* out = reinterpret_cast<QRgb*>(patch.scanLine(j));
        const QRgb* in = reinterpret_cast<const QRgb*>(picture.constScanLine(static_cast<int>(sy)));
        for (int32_t i = 0; i < vw; ++i) {
            // Columns map the same way as rows, counted from the box's left edge px.
            int64_t tx = vx0 + i - px;
            if (mirrorX)
                tx = tw - 1 - tx;
            int64_t sx = tx;
            if (stretch)
                sx = tx * W / tw;
            else if (tile)
                sx = tx % W;
            out[i] = in[sx];
            // The picture pixel is compared as a colour reference against the key, which was
            // masked to 24 bits.
            if (_LTRANSPARENT && platform::colorrefOf(in[sx]) == key)
                keyed[static_cast<size_t>(j) * vw + i] = 1;
        }
    }
    const int32_t x0 = static_cast<int32_t>(vx0), y0 = static_cast<int32_t>(vy0);
    // Where the key colour is, the background stays.
    auto compose = [&](QImage background) {
        for (int32_t j = 0; j < vh; ++j) {
            QRgb* b = reinterpret_cast<QRgb*>(background.scanLine(j));
            const QRgb* p = reinterpret_cast<const QRgb*>(patch.constScanLine(j));
            for (int32_t i = 0; i < vw; ++i)
                if (!keyed[static_cast<size_t>(j) * vw + i])
                    b[i] = p[i];
        }
        return background;
    };

    // Opaque pictures are blitted on every draw pass; transparent ones need the pixels behind them
    // and take one of the three routes below.
    if (!_LTRANSPARENT) {
        eachDrawPass([&](platform::DC& target) { putPatch(target, x0, y0, patch); });
    } else if (platform::DC* refresh = g._PREFRESHMEMDC.get()) {
        const QImage result = compose(getPatch(*refresh, x0, y0, vw, vh));
        putPatch(*dc, x0, y0, result);
        putPatch(*refresh, x0, y0, result);
    } else if (dc->isRaster()) {
        // A raster dc without a refresh copy is read and written directly.
        putPatch(*dc, x0, y0, compose(getPatch(*dc, x0, y0, vw, vh)));
    } else {
        // A printer or metafile cannot be read: the picture's other pixels
        // are painted in runs of one colour.
        const int32_t dir = dc->yFlipped() ? -1 : 1;
        // Each run fills one row from y towards y + dir, following the context's y orientation. A
        // row with pixels A A B key A yields the runs [0, 2), [2, 3) and [4, 5).
        for (int32_t j = 0; j < vh; ++j) {
            const int32_t y = static_cast<int32_t>(vy1 - 1 - j);
            const QRgb* p = reinterpret_cast<const QRgb*>(patch.constScanLine(j));
            int32_t i = 0;
            while (i < vw) {
                if (keyed[static_cast<size_t>(j) * vw + i]) {
                    ++i;
                    continue;
                }
                int32_t end = i + 1;
                while (end < vw && !keyed[static_cast<size_t>(j) * vw + end] && p[end] == p[i]) ++end;
                dc->fillRect(x0 + i, y, x0 + end, y + dir,
                             platform::Brush::solid(platform::colorrefOf(p[i])));
                i = end;
            }
        }
    }
}

namespace {
// Every PAINTBMP variant goes through here, differing only in the placement code and in whether a
// point and size are passed.
GRAPHICS& paintPicture(GRAPHICS& g, double x, double y, double w, double h, const PictureSource& source,
                       double placement, const USUAL& transparent, const USUAL& keyColour, double rotation) {
    OBJECTSOURCEBMP o(&g, x, y, w, h, source, placement, transparent, keyColour, rotation);
    g.drawAndDestroy(o);
    return g;
}
}  // namespace

GRAPHICS& GRAPHICS::PAINTBMPCANVAS(const PictureSource& source, const USUAL& transparent,
                                   const USUAL& keyColour, double rotation) {
    // Placement 103 stretches the picture over the surface's whole width and height; no point or
    // size is used.
    return paintPicture(*this, 0, 0, 0, 0, source, 103, transparent, keyColour, rotation);
}

GRAPHICS& GRAPHICS::PAINTBMPREPEAT(const PictureSource& source, const USUAL& transparent,
                                   const USUAL& keyColour, double rotation) {
    // Placement 102 tiles the picture from the surface offset across the surface's width and
    // height.
    return paintPicture(*this, 0, 0, 0, 0, source, 102, transparent, keyColour, rotation);
}

GRAPHICS& GRAPHICS::PAINTBMPRESTORE(const PictureSource& source, const USUAL& transparent,
                                    const USUAL& keyColour, double rotation) {
    // Placement 101 draws the picture at its own size at the surface offset.
    return paintPicture(*this, 0, 0, 0, 0, source, 101, transparent, keyColour, rotation);
}

GRAPHICS& GRAPHICS::PAINTBMPORIGINAL(double x, double y, const PictureSource& source, double anchor,
                                     const USUAL& transparent, const USUAL& keyColour, double rotation) {
    // Zero width and height keep the picture's own size, with the point placed by the anchor code.
    return paintPicture(*this, x, y, 0, 0, source, anchor, transparent, keyColour, rotation);
}

GRAPHICS& GRAPHICS::PAINTBMPSTRETCHED(double x, double y, double width, double height,
                                      const PictureSource& source, double anchor, const USUAL& transparent,
                                      const USUAL& keyColour, double rotation) {
    // Nonzero width and height stretch the picture to that scaled size; a negative side mirrors
    // it.
    return paintPicture(*this, x, y, width, height, source, anchor, transparent, keyColour, rotation);
}
