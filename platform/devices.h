// The output devices that draw drawing objects: a window (kind 0, a widget
// whose screen is an image that its paint events show), a printer (1, a
// QPrinter), a memory bitmap (2, a QImage) and a metafile (3, a QPicture).
// Each device's context maps y upward from the canvas's lower-left corner.
#pragma once

#include <QImage>
#include <QPicture>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/dc.h"
#include "platform/device.h"

class QObject;
class QPainter;
class QPrinter;

namespace platform {

// A window: its screen is an image of the widget's size; drawing goes into
// the image and the widget shows it. An expose (paint event) first calls the
// expose handler with the exposed box, so the owner can restore it, then
// shows the image.
class WindowDevice : public DrawingDevice {
public:
    // The device does not own the widget; once the widget is gone the
    // device keeps its last screen and its canvas is empty.
    explicit WindowDevice(QWidget* widget);
    ~WindowDevice() override;

    BOUNDINGBOX CANVASAREA() const override;
    void DRAW(DRAWOBJECT& object) override;
    ToolBarInfo TOOLBAR() const override { return toolBar_; }
    bool isShellOrScrollWindow() const override { return shellOrScroll_; }

    void setToolBar(const ToolBarInfo& info) { toolBar_ = info; }
    void setShellOrScrollWindow(bool on) { shellOrScroll_ = on; }
    std::function<void(const BOUNDINGBOX& area)> onExpose;

    QWidget* widget() const { return widget_; }
    // The window's screen and its context (the draw objects' HANDLE).
    const QImage& screen();
    DC& screenDC();

private:
    class Filter;
    void fitToWidget();
    void paint(const QRect& rect);

    QPointer<QWidget> widget_;
    std::unique_ptr<Filter> filter_;
    QImage screen_;
    DC dc_;
    ToolBarInfo toolBar_;
    bool shellOrScroll_ = false;
};

// A memory bitmap of a fixed size, white at first.
class MemoryBitmapDevice : public DrawingDevice {
public:
    MemoryBitmapDevice(int32_t width, int32_t height, int32_t dpi = 96);
    BOUNDINGBOX CANVASAREA() const override;
    void DRAW(DRAWOBJECT& object) override { object.DRAW(); }
    const QImage& image() const { return image_; }
    DC& dc() { return dc_; }

private:
    QImage image_;
    DC dc_;
};

// An enhanced metafile of a fixed size, recorded as a picture.
class MetafileDevice : public DrawingDevice {
public:
    MetafileDevice(int32_t width, int32_t height);
    ~MetafileDevice() override;
    BOUNDINGBOX CANVASAREA() const override;
    void DRAW(DRAWOBJECT& object) override;
    // Ends the recording; later drawing is not recorded.
    const QPicture& finish();

private:
    int32_t width_, height_;
    QPicture picture_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<DC> dc_;
};

// A printer: the canvas is the printable part of the page, in printer dots.
class PrinterDevice : public DrawingDevice {
public:
    // The device does not own the printer.
    explicit PrinterDevice(QPrinter* printer);
    ~PrinterDevice() override;
    BOUNDINGBOX CANVASAREA() const override;
    void DRAW(DRAWOBJECT& object) override;
    // Starts the document (the first page); false when the printer fails.
    bool beginDocument();
    bool newPage();
    void endDocument();

private:
    QPrinter* printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<DC> dc_;
};

}  // namespace platform
