#include "platform/devices.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace platform {

class WindowDevice::Filter : public QObject {
public:
    explicit Filter(WindowDevice& owner) : owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != owner_.widget_)
            return false;
        if (event->type() == QEvent::Resize) {
            owner_.fitToWidget();
        } else if (event->type() == QEvent::Paint) {
            owner_.paint(static_cast<QPaintEvent*>(event)->rect());
            return true;
        }
        return false;
    }

private:
    WindowDevice& owner_;
};

WindowDevice::WindowDevice(QWidget* widget)
    : widget_(widget), filter_(std::make_unique<Filter>(*this)), dc_(&screen_) {
    _NDEVICETYP = 0;
    widget_->installEventFilter(filter_.get());
    fitToWidget();
}

WindowDevice::~WindowDevice() {
    if (widget_)
        widget_->removeEventFilter(filter_.get());
}

void WindowDevice::fitToWidget() {
    if (!widget_)
        return;
    QSize size = widget_->size();
    if (screen_.size() == size)
        return;
    QImage fresh(size, QImage::Format_RGB32);
    if (!fresh.isNull()) {
        const COLOR& c = deviceBackground().color();
        fresh.fill(QColor(c.RED(), c.GREEN(), c.BLUE()));
    }
    screen_ = fresh;
    dc_.setYUp(size.height() - 1);
}

BOUNDINGBOX WindowDevice::CANVASAREA() const {
    QSize size = widget_ ? widget_->size() : QSize();
    return BOUNDINGBOX(0, 0, size.width(), size.height());
}

const QImage& WindowDevice::screen() {
    fitToWidget();
    return screen_;
}

DC& WindowDevice::screenDC() {
    fitToWidget();
    return dc_;
}

void WindowDevice::DRAW(DRAWOBJECT& object) {
    fitToWidget();
    object.bindContext(&dc_);
    object.DRAW();
    object.bindContext(nullptr);
    if (widget_)
        widget_->update();
}

void WindowDevice::paint(const QRect& rect) {
    fitToWidget();
    if (onExpose && !rect.isEmpty()) {
        int h = screen_.height();
        onExpose(BOUNDINGBOX(rect.x(), h - (rect.y() + rect.height()), rect.width(), rect.height()));
    }
    QPainter p(widget_);
    p.drawImage(rect, screen_, rect);
}

MemoryBitmapDevice::MemoryBitmapDevice(int32_t width, int32_t height, int32_t dpi)
    : image_(std::max<int32_t>(width, 0), std::max<int32_t>(height, 0), QImage::Format_RGB32), dc_(&image_, dpi, dpi) {
    _NDEVICETYP = 2;
    if (!image_.isNull())
        image_.fill(Qt::white);
    dc_.setYUp(image_.height() - 1);
    _PBITMAPDC = &dc_;
}

BOUNDINGBOX MemoryBitmapDevice::CANVASAREA() const { return BOUNDINGBOX(0, 0, image_.width(), image_.height()); }

MetafileDevice::MetafileDevice(int32_t width, int32_t height) : width_(width), height_(height) {
    _NDEVICETYP = 3;
    picture_.setBoundingRect(QRect(0, 0, width, height));
    painter_ = std::make_unique<QPainter>(&picture_);
    dc_ = std::make_unique<DC>(painter_.get(), QSize(width, height), picture_.logicalDpiX(), picture_.logicalDpiY());
    dc_->setYUp(height - 1);
    _PMETAFILEDC = dc_.get();
}

MetafileDevice::~MetafileDevice() {
    if (painter_ && painter_->isActive())
        painter_->end();
}

BOUNDINGBOX MetafileDevice::CANVASAREA() const { return BOUNDINGBOX(0, 0, width_, height_); }

void MetafileDevice::DRAW(DRAWOBJECT& object) {
    if (painter_->isActive())
        object.DRAW();
}

const QPicture& MetafileDevice::finish() {
    if (painter_->isActive())
        painter_->end();
    _PMETAFILEDC = nullptr;
    return picture_;
}

PrinterDevice::PrinterDevice(QPrinter* printer) : printer_(printer) { _NDEVICETYP = 1; }

PrinterDevice::~PrinterDevice() { endDocument(); }

BOUNDINGBOX PrinterDevice::CANVASAREA() const {
    QRect r = printer_->pageLayout().paintRectPixels(printer_->resolution());
    return BOUNDINGBOX(0, 0, r.width(), r.height());
}

bool PrinterDevice::beginDocument() {
    if (painter_)
        return true;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_)) {
        painter_.reset();
        return false;
    }
    BOUNDINGBOX area = CANVASAREA();
    dc_ = std::make_unique<DC>(painter_.get(), QSize(area.WIDTH, area.HEIGHT), printer_->resolution(),
                               printer_->resolution());
    dc_->setYUp(area.HEIGHT - 1);
    return true;
}

bool PrinterDevice::newPage() { return painter_ && printer_->newPage(); }

void PrinterDevice::endDocument() {
    if (!painter_)
        return;
    painter_->end();
    dc_.reset();
    painter_.reset();
}

void PrinterDevice::DRAW(DRAWOBJECT& object) {
    object.bindContext(dc_.get());
    object.DRAW();
    object.bindContext(nullptr);
}

}  // namespace platform
