#include "printing/gifwriter.h"

// The GIF encoder reads the QImage pixels of platform::Bitmap.
#include <QImage>
#include <new>
#include <unordered_map>
#include <vector>

#include "graphics/bmpwriter.h"
#include "platform/dc.h"
#include "platform/fileio.h"

namespace {

bool busy = false;

// Clears the busy flag on every way out of a call that set it.
struct BusyGuard {
    BusyGuard() { busy = true; }
    ~BusyGuard() { busy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

// The stock default palette: the 20 static colours of the system palette,
// which the 8-bit system palette of the graphics library holds in its
// first and last ten entries.
std::vector<uint32_t> stockDefaultPalette() {
    const std::vector<uint32_t> system = bmpSystemPalette(8);
    std::vector<uint32_t> colours(system.begin(), system.begin() + 10);
    colours.insert(colours.end(), system.end() - 10, system.end());
    return colours;
}

const GifColourTable& halftoneTable() {
    static const GifColourTable table = [] {
        GifColourTable t{};
        FILLHALFTONEPAL(t);
        return t;
    }();
    return table;
}

// Pixel rows of 8-bit indices, the bitmap's bottom row first, each row
// padded to a multiple of 4 bytes as a device-independent bitmap holds them.
struct IndexRows {
    GifColourTable table{};
    std::vector<uint8_t> pixels;
    size_t stride = 0;
};

IndexRows indexRowsOf(const QImage& image) {
    IndexRows out;
    const int w = image.width(), h = image.height();
    out.stride = 4 * ((static_cast<size_t>(w) + 3) / 4);
    out.pixels.assign(out.stride * static_cast<size_t>(h), 0);
    if (image.format() == QImage::Format_Indexed8) {
        // Its own colour table; entries it lacks stay black.
        const QVector<QRgb> colours = image.colorTable();
        for (int i = 0; i < colours.size() && i < 256; ++i) {
            out.table[static_cast<size_t>(i)].rgbRed = static_cast<uint8_t>(qRed(colours[i]));
            out.table[static_cast<size_t>(i)].rgbGreen = static_cast<uint8_t>(qGreen(colours[i]));
            out.table[static_cast<size_t>(i)].rgbBlue = static_cast<uint8_t>(qBlue(colours[i]));
        }
        for (int y = 0; y < h; ++y) {
            const uchar* line = image.constScanLine(h - 1 - y);
            std::copy(line, line + w, out.pixels.begin() + static_cast<std::ptrdiff_t>(out.stride * y));
        }
        return out;
    }
    out.table = halftoneTable();
    const QImage rgb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<uint32_t, uint8_t> known;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(h - 1 - y));
        uint8_t* dest = out.pixels.data() + out.stride * static_cast<size_t>(y);
        for (int x = 0; x < w; ++x) {
            const uint32_t colour = platform::colorrefOf(line[x]) & 0xFFFFFFu;
            auto it = known.find(colour);
            if (it == known.end())
                it = known.emplace(colour, static_cast<uint8_t>(nearestHalftoneIndex(colour))).first;
            dest[x] = it->second;
        }
    }
    return out;
}

}  // namespace

bool gifWriterBusy() {
    return busy;
}
void setGifWriterBusy(bool on) {
    busy = on;
}

void FILLHALFTONEPAL(GifColourTable& table) {
    size_t n = 0;
    for (uint32_t c : stockDefaultPalette()) {
        if (n == table.size())
            return;
        table[n].rgbRed = static_cast<uint8_t>(c & 0xFF);
        table[n].rgbGreen = static_cast<uint8_t>((c >> 8) & 0xFF);
        table[n].rgbBlue = static_cast<uint8_t>((c >> 16) & 0xFF);
        ++n;
    }
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                if (n == table.size())
                    return;
                table[n].rgbRed = static_cast<uint8_t>(51 * r);
                table[n].rgbGreen = static_cast<uint8_t>(51 * g);
                table[n].rgbBlue = static_cast<uint8_t>(51 * b);
                ++n;
            }
}

int nearestHalftoneIndex(uint32_t rgb) {
    const GifColourTable& table = halftoneTable();
    const int r = static_cast<int>(rgb & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>((rgb >> 16) & 0xFF);
    int best = 0;
    int bestDistance = 3 * 256 * 256;
    for (int i = 0; i < kHalftoneColours; ++i) {
        const RGBQUAD& q = table[static_cast<size_t>(i)];
        const int dr = r - q.rgbRed, dg = g - q.rgbGreen, db = b - q.rgbBlue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

bool SAVEIMAGEGIF(const std::string& file, const platform::Bitmap& bitmap) {
    if (busy)
        return false;
    BusyGuard guard;

    const QImage& image = bitmap.image();
    const int w = image.width(), h = image.height();
    // Sizes are stored in 16 bits, and an empty row has no first pixel to
    // code: such a bitmap is not written.
    if (image.isNull() || w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF)
        return false;
    std::string bytes;
    try {
        const IndexRows rows = indexRowsOf(image);
        bytes = encodeGif87a(static_cast<uint16_t>(w), static_cast<uint16_t>(h), rows.table, rows.pixels.data(),
                             rows.stride);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The whole file goes through a temporary file that replaces the old
    // one only once it is complete: a full disk or a read-only target
    // leaves the old file as it was.
    return platform::replaceFileContents(file, bytes);
}
