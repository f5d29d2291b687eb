// Helpers of the graphics tests: pixels of images in canvas terms (y up)
// and a drawing object that sets pixels at world points.
#pragma once

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <string>
#include <vector>

#include "graphics/gwindowbase.h"
#include "graphics/objectshape.h"
#include "platform/controls.h"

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

// Sets pixels at world points in the line colour, in every pass.
class WorldPixels : public OBJECTSHAPE {
public:
    WorldPixels(GRAPHICS* g, std::vector<std::pair<double, double>> points) : points_(std::move(points)) {
        _OSURFACE = g;
        INIT();
    }
    void DRAW() override {
        std::vector<std::pair<int32_t, int32_t>> device;
        for (const auto& p : points_)
            device.emplace_back(deviceX(p.first), deviceY(p.second));
        for (int pass = 1; pass <= 2; ++pass) {
            platform::DC* dc = SELECTDRAWDC(pass);
            if (!dc)
                break;
            ++passes;
            for (const auto& d : device)
                dc->setPixel(d.first, d.second, _OSURFACE->_NLINECOLOR);
        }
    }
    int passes = 0;

private:
    std::vector<std::pair<double, double>> points_;
};

// A control of the library's own kind: it offers PAINTNEW and counts the
// GMSG_PAINTNEW it receives.
class OfferingButton : public PUSHBUTTON, public PaintNewOffer {
public:
    using PUSHBUTTON::PUSHBUTTON;
    int received = 0;
    void PAINTNEW() override {}
    intptr_t DISPATCH(platform::EVENT& event) override {
        if (isPaintNewMessage(event))
            ++received;
        return PUSHBUTTON::DISPATCH(event);
    }
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
