// Drawing fixtures that the graphics, chart, viewer and printing tests share:
// a text measurer of fixed sizes, so that text layouts do not depend on the
// installed fonts, and a canvas (a memory bitmap with its surface) read in
// canvas terms, y counted up from the bottom row.
#pragma once

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "graphics/graphics.h"
#include "platform/devices.h"
#include "platform/fonts.h"
#include "platform/usual.h"
#include "platform/dc.h"

// Every character 8 pixels wide, every text 16 high.
class FixedMeasurer : public platform::TextMeasurer {
public:
    platform::TextExtent measure(const platform::Font&, const std::string& text) const override {
        return {static_cast<int32_t>(8 * text.size()), 16};
    }
};

// Puts the fixed measurer in place for one test.
struct MeasurerInPlace {
    MeasurerInPlace() { platform::setTextMeasurer(std::make_shared<FixedMeasurer>()); }
    ~MeasurerInPlace() { platform::setTextMeasurer(nullptr); }
    MeasurerInPlace(const MeasurerInPlace&) = delete;
    MeasurerInPlace& operator=(const MeasurerInPlace&) = delete;
};

// The COLORREF of the pixel at canvas (x, y), y counted up from the bottom row.
inline uint32_t canvasPixel(const QImage& image, int x, int y) {
    return platform::colorrefOf(image.pixel(x, image.height() - 1 - y));
}

// The canvas rows from top to bottom, one character per pixel: '.' for the
// background colour, '#' for any other.
inline std::string canvasPicture(const QImage& image, uint32_t background) {
    std::string out;
    for (int row = 0; row < image.height(); ++row) {
        for (int x = 0; x < image.width(); ++x)
            out += platform::colorrefOf(image.pixel(x, row)) == background ? '.' : '#';
        out += '\n';
    }
    return out;
}

// An array of number rows, as the drawing calls take point lists.
inline ARRAY rows(std::initializer_list<std::initializer_list<double>> list) {
    ARRAY a = makeArray();
    for (const auto& r : list) {
        ARRAY row = makeArray();
        for (double v : r)
            row->push_back(v);
        a->push_back(row);
    }
    return a;
}

// A white memory bitmap and the surface drawing on it.
struct TestCanvas {
    static constexpr uint32_t kBackground = 0xFFFFFF;

    platform::MemoryBitmapDevice device;
    GRAPHICS g;

    TestCanvas(int w, int h, int dpi = 96) : device(w, h, dpi), g(&device) {}
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    const QImage& image() const { return device.image(); }
    uint32_t at(int x, int y) const { return canvasPixel(image(), x, y); }
    std::string picture() const { return canvasPicture(image(), kBackground); }
    // The part of the canvas w x h with its bottom-left pixel at (x, y).
    QImage box(int x, int y, int w, int h) const { return image().copy(x, image().height() - y - h, w, h); }
    // True while nothing is drawn.
    bool blank() const {
        QImage white(image().size(), image().format());
        white.fill(Qt::white);
        return image() == white;
    }
    // The box of all pixels that are not white: left, bottom, right, top.
    std::array<int, 4> extent() const {
        std::array<int, 4> e{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < image().height(); ++y)
            for (int x = 0; x < image().width(); ++x)
                if (at(x, y) != kBackground) {
                    e[0] = std::min(e[0], x);
                    e[1] = std::min(e[1], y);
                    e[2] = std::max(e[2], x);
                    e[3] = std::max(e[3], y);
                }
        return e;
    }
};
