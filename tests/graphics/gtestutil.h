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
#include "tests/support/canvas.h"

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
        eachDrawPass([&](platform::DC& dc) {
            ++passes;
            for (const auto& d : device)
                dc.setPixel(d.first, d.second, _OSURFACE->_NLINECOLOR);
        });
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
