#include "platform/windowframe.h"
#include "platform/pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/window.h"

namespace {

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

// The nearest palette entry of a colour (the first of equally near ones).
class NearestColour {
public:
    explicit NearestColour(const std::vector<uint32_t>& palette) : palette_(palette) {}
    uint32_t index(uint32_t colour) {
        auto known = cache_.find(colour);
        if (known != cache_.end())
            return known->second;
        const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
        uint32_t best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (size_t i = 0; i < palette_.size(); ++i) {
            const uint32_t p = palette_[i];
            const int dr = r - static_cast<int>(p & 0xFF), dg = g - static_cast<int>((p >> 8) & 0xFF),
                      db = b - static_cast<int>((p >> 16) & 0xFF);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<uint32_t>(i);
            }
        }
        cache_.emplace(colour, best);
        return best;
    }

private:
    const std::vector<uint32_t>& palette_;
    std::unordered_map<uint32_t, uint32_t> cache_;
};

}  // namespace

int bmpFileDepth(int sourceBitsPerPixel) {
    switch (sourceBitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 24:
            return sourceBitsPerPixel;
        default:
            return 24;
    }
}

std::vector<uint32_t> bmpSystemPalette(int bitsPerPixel) {
    // The 16 standard colours: the dark ones, silver, grey, the bright ones.
    static const uint32_t kSixteen[16] = {
        rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
        rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
        rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255)};
    static const uint32_t kStaticFirst[10] = {
        rgb(0, 0, 0),     rgb(128, 0, 0),   rgb(0, 128, 0),     rgb(128, 128, 0),   rgb(0, 0, 128),
        rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192), rgb(192, 220, 192), rgb(166, 202, 240)};
    static const uint32_t kStaticLast[10] = {
        rgb(255, 251, 240), rgb(160, 160, 164), rgb(128, 128, 128), rgb(255, 0, 0),   rgb(0, 255, 0),
        rgb(255, 255, 0),   rgb(0, 0, 255),     rgb(255, 0, 255),   rgb(0, 255, 255), rgb(255, 255, 255)};
    std::vector<uint32_t> palette;
    switch (bitsPerPixel) {
        case 1:
            palette = {rgb(0, 0, 0), rgb(255, 255, 255)};
            break;
        case 4:
            palette.assign(std::begin(kSixteen), std::end(kSixteen));
            break;
        case 8:
            palette.assign(std::begin(kStaticFirst), std::end(kStaticFirst));
            for (int r = 0; r < 6; ++r)
                for (int g = 0; g < 6; ++g)
                    for (int b = 0; b < 6; ++b) palette.push_back(rgb(r * 51, g * 51, b * 51));
            for (int k = 1; k <= 20; ++k) {
                const int v = k * 255 / 21;
                palette.push_back(rgb(v, v, v));
            }
            palette.insert(palette.end(), std::begin(kStaticLast), std::end(kStaticLast));
            break;
        default:
            break;
    }
    return palette;
}

std::string encodeBmp(const QImage& upright, int bitsPerPixel) {
    const int b = bmpFileDepth(bitsPerPixel);
    const QImage image = upright.convertToFormat(QImage::Format_RGB32);
    const uint32_t w = static_cast<uint32_t>(std::max(image.width(), 0));
    const uint32_t h = static_cast<uint32_t>(std::max(image.height(), 0));
    const std::vector<uint32_t> palette = bmpSystemPalette(b);
    const uint32_t n = static_cast<uint32_t>(palette.size());
    const uint64_t rowBytes = (static_cast<uint64_t>(w) * b + 31) / 32 * 4;
    const uint64_t imageSize = rowBytes * h;
    const uint64_t offset = 14 + 40 + 4 * static_cast<uint64_t>(n);
    // A file over 4 GiB cannot state its own size.
    if (offset + imageSize > std::numeric_limits<uint32_t>::max())
        return {};

    std::string out;
    out.reserve(static_cast<size_t>(offset + imageSize));
    out += "BM";
    put32(out, static_cast<uint32_t>(offset + imageSize));
    put16(out, 0);
    put16(out, 0);
    put32(out, static_cast<uint32_t>(offset));
    put32(out, 40);
    put32(out, w);
    put32(out, h);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(b));
    put32(out, 0);
    put32(out, static_cast<uint32_t>(imageSize));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (uint32_t c : palette) {
        out += static_cast<char>((c >> 16) & 0xFF);  // blue, green, red, zero
        out += static_cast<char>((c >> 8) & 0xFF);
        out += static_cast<char>(c & 0xFF);
        out += '\0';
    }

    NearestColour nearest(palette);
    std::string row(static_cast<size_t>(rowBytes), '\0');
    for (int64_t y = static_cast<int64_t>(h) - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), '\0');
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
        for (uint32_t x = 0; x < w; ++x) {
            const QRgb p = line[x];
            if (b == 24) {
                row[3 * x] = static_cast<char>(qBlue(p));
                row[3 * x + 1] = static_cast<char>(qGreen(p));
                row[3 * x + 2] = static_cast<char>(qRed(p));
                continue;
            }
            const uint32_t index = nearest.index(rgb(qRed(p), qGreen(p), qBlue(p)));
            const uint64_t bit = static_cast<uint64_t>(x) * b;
            const int shift = 8 - b - static_cast<int>(bit % 8);  // the leftmost pixel in the high bits
            row[bit / 8] = static_cast<char>(static_cast<uint8_t>(row[bit / 8]) | (index << shift));
        }
        out += row;
    }
    return out;
}

std::string encodeBmp(const platform::Bitmap& upright, int bitsPerPixel) {
    return encodeBmp(upright.image(), bitsPerPixel);
}

namespace platform {

int screenColourDepth() {
    if (QGuiApplication::instance())
        if (QScreen* screen = QGuiApplication::primaryScreen())
            return screen->depth();
    return 32;
}

bool captureWindow(const WINDOW& window, bool wholeWindow, Bitmap& out) {
    QImage picture = captureWindowImage(window, wholeWindow);
    if (picture.isNull())
        return false;
    out.image() = std::move(picture);
    return true;
}

bool isEmptyBitmap(const Bitmap& bitmap) { return bitmap.image().isNull(); }

void mirrorRows(Bitmap& bitmap) { bitmap.image() = bitmap.image().mirrored(false, true); }

}  // namespace platform

QImage captureWindowImage(const WINDOW& window, bool wholeWindow) {
    QWidget* top = window.HANDLE();
    QWidget* canvas = window.canvas();
    if (window.isDestroyed() || !top || !canvas)
        return {};

    if (!wholeWindow) {
        const BOUNDINGBOX area = window.CANVASAREA();
        QImage image(std::max(area.WIDTH, 0), std::max(area.HEIGHT, 0), QImage::Format_RGB32);
        if (image.isNull())
            return image;
        image.fill(canvas->palette().color(QPalette::Window));
        QPainter painter(&image);
        canvas->render(&painter, QPoint(0, 0), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        return image;
    }

    const DIMENSION size = window.SIZE();
    QImage image(std::max(size.WIDTH, 0), std::max(size.HEIGHT, 0), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(top->palette().color(QPalette::Window));
    const QRect frame = platform::windowFrameRect(top);
    const QRect client = top->geometry();
    QPainter painter(&image);
    // The frame and title bar belong to the desktop: read them from the
    // screen where it lets us; the client part is always the window's own
    // rendering, which other windows do not cover.
    if (frame != client && top->isVisible())
        if (QScreen* screen = top->screen()) {
            const QRect on = frame.translated(-screen->geometry().topLeft());
            const QPixmap shot = screen->grabWindow(0, on.x(), on.y(), on.width(), on.height());
            if (!shot.isNull())
                painter.drawPixmap(QRect(QPoint(0, 0), image.size()), shot);
        }
    top->render(&painter, client.topLeft() - frame.topLeft(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}
