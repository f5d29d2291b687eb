// Helpers of the chart tests: a memory-bitmap surface whose world units are
// pixels (y up), pixel look-ups and extents, a fixed text measurer, and the
// crossing point and option arrays the painters on axes are tried with.
#pragma once

#include <QImage>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "charts/charts.h"
#include "platform/dc.h"
#include "platform/devices.h"
#include "platform/fonts.h"
#include "tests/support/canvas.h"

constexpr uint32_t kWhite = 0xFFFFFF;

// Left, bottom, right, top of a set of pixels.
using PixelExtent = std::array<int, 4>;

inline uint32_t chartPixel(const QImage& image, int x, int y) {
    return platform::colorrefOf(image.pixel(x, image.height() - 1 - y));
}

template <typename Test>
std::optional<PixelExtent> pixelExtent(const QImage& image, Test test) {
    PixelExtent e{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(x, y)) {
                e[0] = std::min(e[0], x);
                e[1] = std::min(e[1], y);
                e[2] = std::max(e[2], x);
                e[3] = std::max(e[3], y);
            }
    if (e[2] < 0)
        return std::nullopt;
    return e;
}

// The pixels in which two pictures of the same size differ.
inline std::optional<PixelExtent> differenceExtent(const QImage& a, const QImage& b) {
    return pixelExtent(a, [&](int x, int y) { return chartPixel(a, x, y) != chartPixel(b, x, y); });
}

// 560 x 560 pixels, so that font sizes relative to the surface (1/560 of
// its size) are pixels.
struct ChartCanvas {
    platform::MemoryBitmapDevice device;
    GRAPHICS g;
    explicit ChartCanvas(int size = 560) : device(size, size), g(&device) {}
    const QImage& image() const { return device.image(); }
    uint32_t at(int x, int y) const { return chartPixel(device.image(), x, y); }
    uint32_t rgb(int colourNumber) { return g.CHANGENUM2RGB(colourNumber); }
    std::optional<PixelExtent> extentOf(uint32_t colour) const {
        const QImage& img = device.image();
        return pixelExtent(img, [&](int x, int y) { return chartPixel(img, x, y) == colour; });
    }
};

// The crossing point of the painter tests: with the default options both
// axes run from 180 to 380 and their values from -100 to 100.
constexpr double kX = 280, kY = 280;

// An option array of 59 entries, empty but for the given ones.
inline ARRAY optionArray(std::initializer_list<std::pair<int, USUAL>> entries) {
    ARRAY o = makeArray(59);
    for (const auto& e : entries)
        (*o)[static_cast<size_t>(e.first - 1)] = e.second;
    return o;
}

// The same, validated.
inline ARRAY validOptions(GRAPHICS& g, std::initializer_list<std::pair<int, USUAL>> entries = {}) {
    ARRAY o = optionArray(entries);
    validateChartOptions(g, o);
    return o;
}

// An array of numbers.
inline ARRAY values(std::initializer_list<double> list) {
    ARRAY a = makeArray();
    for (double v : list)
        a->push_back(v);
    return a;
}

// An array of data rows.
inline ARRAY rowArray(std::initializer_list<ARRAY> list) {
    ARRAY a = makeArray();
    for (const ARRAY& r : list)
        a->push_back(r);
    return a;
}
