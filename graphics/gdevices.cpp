#include "graphics/gdevices.h"

// Memory bitmaps become BITMAP objects, which platform/ keeps as pixmaps.
#include <QPixmap>
#include <cmath>
#include <cstdlib>

#include "foundation/globals.h"
#include "graphics/objectshape.h"
#include "platform/fileio.h"
#include "platform/runtime.h"

namespace {

// Bitmaps larger than this are not made.
constexpr int64_t kMaxDevicePixels = int64_t{1} << 27;

int32_t pixelsOf(const USUAL& v) {
    if (!v.isNumber() || !std::isfinite(v.asNumber()))
        return 0;
    return R(v.asNumber());
}

bool flagOf(const USUAL& v) { return v.isLogic() ? v.asLogic() : true; }

std::string resourceName(const USUAL& id) {
    if (id.isString())
        return id.asString();
    if (id.isNumber() && std::isfinite(id.asNumber()) && std::fabs(id.asNumber()) < 1e15)
        return std::to_string(static_cast<int64_t>(id.asNumber()));
    return {};
}

bool sizeAllowed(int64_t w, int64_t h) { return w > 0 && h > 0 && w * h <= kMaxDevicePixels; }

// A copy of the device's whole bitmap, upright.
std::unique_ptr<platform::Bitmap> copyOf(const QImage& image) {
    if (image.isNull())
        return nullptr;
    auto copy = std::make_unique<platform::Bitmap>(0, 0);
    copy->image() = image.copy();
    if (copy->image().isNull())
        return nullptr;
    return copy;
}

// A repaint of a memory bitmap or metafile: the surface takes the device's
// values again and the owner paints, clipped to the whole surface; a surface
// too small to show anything is not painted.
template <class Paint>
void paintWhole(GRAPHICS* g, Paint paint) {
    if (!g)
        return;
    g->INTERNSETDEVPAR();
    if (g->_ODIM.WIDTH > 10 && g->_ODIM.HEIGHT > 10) {
        g->SETCLIPREGION(0, 0, g->_ODIM.WIDTH, g->_ODIM.HEIGHT, 0);
        paint();
    }
}

// Draws every object of a list on the device, passing over empty entries.
template <class Device>
void drawEach(Device& device, const std::vector<DRAWOBJECT*>& objects) {
    for (DRAWOBJECT* o : objects)
        if (o)
            device.DRAW(*o);
}

}  // namespace

// ------------------------------------------------------------------ GMEMORY

GMEMORY::GMEMORY(const PictureSource& source, const USUAL& nWidth, const USUAL& nHeight, const USUAL& lPaint) {
    INIT(source, nWidth, nHeight, lPaint);
}

GMEMORY::~GMEMORY() {
    if (!destroyed_)
        DESTROY();
}

GMEMORY& GMEMORY::INIT(const PictureSource& source, const USUAL& nWidth, const USUAL& nHeight,
                       const USUAL& lPaint) {
    if (_OGRAPHICS || _PBITMAPDC)
        DESTROY();
    destroyed_ = false;
    int32_t width = pixelsOf(nWidth), height = pixelsOf(nHeight);
    const bool paint = flagOf(lPaint);
    _PHANDLECOPY.reset();
    _OBITMAP.reset();
    _NPIXWIDTH = 0;
    _NPIXHEIGHT = 0;
    // The screen's context: pictures come at its pixel density.
    platform::DC screen(static_cast<QImage*>(nullptr), 96, 96);

    QImage bitmap;
    const USUAL& value = source.value();
    if (const BITMAP* object = source.bitmap()) {
        // The caller's bitmap is copied and never changed.
        bitmap = object->pixmap().toImage();
    } else if (value.isString() && platform::fileExists(value.asString())) {
        const std::string& file = value.asString();
        int32_t w = 0, h = 0;
        std::unique_ptr<platform::Bitmap> loaded = loadPictureFile(file, w, h, &screen);
        if (loaded) {
            bitmap = loaded->image();
            _NPIXWIDTH = w;
            _NPIXHEIGHT = h;
        }
    } else if (value.isString()) {
        bitmap = BITMAP(value.asString()).pixmap().toImage();
    } else if (value.isArray() && value.asArray() && !value.asArray()->empty()) {
        const std::string name = resourceName((*value.asArray())[0]);
        if (!name.empty())
            bitmap = BITMAP(name).pixmap().toImage();
    } else if (value.isNumber() && value.asNumber() == 2) {
        if (width == 0)
            width = 500;
        if (height == 0)
            height = 500;
        if (sizeAllowed(width, height)) {
            // A fresh bitmap compatible with the screen is black.
            bitmap = QImage(width, height, QImage::Format_RGB32);
            if (!bitmap.isNull())
                bitmap.fill(0xFF000000u);
        }
    }
    if (bitmap.isNull())
        return *this;  // inert

    if (_NPIXWIDTH == 0) {
        _NPIXWIDTH = bitmap.width();
        _NPIXHEIGHT = bitmap.height();
    }
    if (width == 0)
        width = _NPIXWIDTH;
    if (height == 0)
        height = _NPIXHEIGHT;
    if (width != _NPIXWIDTH || height != _NPIXHEIGHT) {
        // Stretched without keeping proportions, rows and columns dropped
        // or repeated (colour-on-colour stretching).
        if (!sizeAllowed(width, height))
            return *this;
        bitmap = bitmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        _NPIXWIDTH = width;
        _NPIXHEIGHT = height;
    }
    if (bitmap.isNull() || !setBitmap(bitmap))
        return *this;
    _NDEVICETYP = 2;
    _OGRAPHICS = std::make_unique<GRAPHICS>(this, _NPIXWIDTH, _NPIXHEIGHT);
    if (paint)
        PAINTNEW();
    return *this;
}

void GMEMORY::PAINTNEW() {
    paintWhole(_OGRAPHICS.get(), [this] { PAINT(); });
}

void GMEMORY::DRAW(const std::vector<DRAWOBJECT*>& objects) {
    drawEach(*this, objects);
}

platform::Bitmap* GMEMORY::GETMEMORYHANDLE() {
    if (_PBITMAPDC && !_PHANDLECOPY)
        _PHANDLECOPY = copyOf(image());
    return _PHANDLECOPY.get();
}

std::shared_ptr<BITMAP> GMEMORY::GETMEMORYOBJECT() {
    if (_PBITMAPDC && !_OBITMAP) {
        std::unique_ptr<platform::Bitmap> copy = copyOf(image());
        if (copy)
            _OBITMAP = std::make_shared<BITMAP>(QPixmap::fromImage(copy->image()));
    }
    return _OBITMAP;
}

void GMEMORY::GETMEMORYFILE(const std::string& cFile) {
    if (_PBITMAPDC && _OGRAPHICS)
        _OGRAPHICS->SETBMPCANVASTOFILE(cFile);
}

void GMEMORY::DESTROY() {
    if (_OGRAPHICS) {
        _OGRAPHICS->DESTROY();
        _OGRAPHICS.reset();
    }
    if (_PBITMAPDC)
        releaseBitmap();
    _PHANDLECOPY.reset();
    destroyed_ = true;
}

// ------------------------------------------------------------- GENHMETAFILE

std::string defaultMetafileName() {
    if (!gcUserDir.empty())
        return gcUserDir + "pixmora.emf";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/pixmora.emf";
    return "pixmora.emf";
}

GENHMETAFILE::GENHMETAFILE(const USUAL& cFile, const USUAL& nWidth, const USUAL& nHeight,
                           const USUAL& cDescription, const USUAL& lPaint) {
    INIT(cFile, nWidth, nHeight, cDescription, lPaint);
}

GENHMETAFILE::~GENHMETAFILE() {
    if (!destroyed_)
        DESTROY();
}

GENHMETAFILE& GENHMETAFILE::INIT(const USUAL& cFile, const USUAL& nWidth, const USUAL& nHeight,
                                 const USUAL& cDescription, const USUAL& lPaint) {
    if (_OGRAPHICS || recorder_ || _PREFERENCEDC)
        DESTROY();
    destroyed_ = false;
    written_ = false;
    file_ = cFile.isString() ? cFile.asString() : defaultMetafileName();
    const double widthMm = nWidth.isNumber() ? nWidth.asNumber() : 0.0;
    const double heightMm = nHeight.isNumber() ? nHeight.asNumber() : 0.0;
    const std::string description = cDescription.isString() ? cDescription.asString() : "Enhanced Meta File";
    const bool paint = flagOf(lPaint);

    platform::EmfHeaderInfo header;
    const std::size_t semicolon = description.find(';');
    if (semicolon == std::string::npos) {
        header.application = "Pixmora";
        header.title = description;
    } else {
        header.application = "Pixmora / " + description.substr(0, semicolon);
        header.title = description.substr(semicolon + 1);
    }
    const platform::ScreenMetrics screen = platform::screenMetrics();
    header.devicePixelsX = screen.pixelsX;
    header.devicePixelsY = screen.pixelsY;
    header.deviceMillimetresX = screen.millimetresX;
    header.deviceMillimetresY = screen.millimetresY;
    _NPIXWIDTH = 500;
    _NPIXHEIGHT = 500;
    if (widthMm > 0 && heightMm > 0 && std::isfinite(widthMm) && std::isfinite(heightMm) &&
        screen.millimetresX > 0 && screen.millimetresY > 0) {
        const int64_t w = R(widthMm * (double(screen.pixelsX) / screen.millimetresX));
        const int64_t h = R(heightMm * (double(screen.pixelsY) / screen.millimetresY));
        if (sizeAllowed(w, h)) {
            _NPIXWIDTH = static_cast<LONG>(w);
            _NPIXHEIGHT = static_cast<LONG>(h);
            header.frame = QRect(0, 0, R(widthMm * 100), R(heightMm * 100));
        }
    }

    // The reference device: a screen-compatible bitmap of the area's size.
    _PREFERENCEDC = platform::DC::createCompatible(nullptr);
    _PBITMAP = std::make_unique<platform::Bitmap>(_NPIXWIDTH, _NPIXHEIGHT);
    _PBITMAPOLD = _PREFERENCEDC->selectBitmap(_PBITMAP.get());

    recorder_ = platform::EmfRecorder::create(file_, header);
    if (recorder_) {
        metafileDC_ = std::make_unique<platform::DC>(recorder_.get(), QSize(_NPIXWIDTH, _NPIXHEIGHT), 96, 96);
        platform::DC& dc = *metafileDC_;
        dc.setMapMode(platform::MM_ANISOTROPIC);
        dc.setViewportExt(_NPIXWIDTH, _NPIXHEIGHT);
        dc.setWindowExt(_NPIXWIDTH, -_NPIXHEIGHT);
        dc.setViewportOrg(0, _NPIXHEIGHT - 1);
        _PMETAFILEDC = metafileDC_.get();
    }
    _NDEVICETYP = 3;
    _OGRAPHICS = std::make_unique<GRAPHICS>(this, _NPIXWIDTH, _NPIXHEIGHT);
    if (paint)
        PAINTNEW();
    return *this;
}

void GENHMETAFILE::PAINTNEW() {
    paintWhole(_OGRAPHICS.get(), [this] { PAINT(); });
}

void GENHMETAFILE::DRAW(const std::vector<DRAWOBJECT*>& objects) {
    drawEach(*this, objects);
}

void GENHMETAFILE::DESTROY() {
    if (recorder_) {
        _PMETAFILEDC = nullptr;
        written_ = recorder_->close();
        metafileDC_.reset();
        recorder_.reset();
    }
    if (_PREFERENCEDC) {
        _PREFERENCEDC->selectBitmap(_PBITMAPOLD);
        _PBITMAP.reset();
        _PREFERENCEDC.reset();
        _PBITMAPOLD = nullptr;
    }
    if (_OGRAPHICS) {
        _OGRAPHICS->DESTROY();
        _OGRAPHICS.reset();
    }
    destroyed_ = true;
}
