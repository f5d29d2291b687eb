// The output devices that draw drawing objects: a window (kind 0, a widget
// whose screen is an image that its paint events show), a printer (1, a
// QPrinter), a memory bitmap (2, a QImage) and a metafile (3, a QPicture).
// Each device's context maps y upward from the canvas's lower-left corner.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPicture>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dc.h"
#include "platform/device.h"

class QObject;
class QPainter;
class QPrinter;

namespace platform {

// A window: its screen is an image of the widget's size; drawing goes into
// the image and the widget shows it. An expose (paint event) first calls the
// expose handler with the exposed box, so the owner can restore it, then
// shows the image. Drawing outside a paint asks the widget to be shown
// again; drawing inside the expose handler shows with that paint.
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
    // True while the widget's paint runs the expose handler.
    bool isPainting() const { return painting_; }

private:
    class Filter;
    void fitToWidget();
    void paint(const QRect& rect);
    // A window whose form outgrew the screen moves its canvas into a
    // scrolling frame: the device goes with it. True when it moved.
    bool followCanvas();

    QPointer<QWidget> widget_;
    std::unique_ptr<Filter> filter_;
    QImage screen_;
    DC dc_;
    ToolBarInfo toolBar_;
    bool shellOrScroll_ = false;
    bool painting_ = false;
};

// A memory bitmap of a fixed size, white at first.
class MemoryBitmapDevice : public DrawingDevice {
public:
    MemoryBitmapDevice(int32_t width, int32_t height, int32_t dpi = 96);
    // A device without a bitmap (no context) until setBitmap.
    MemoryBitmapDevice();
    BOUNDINGBOX CANVASAREA() const override;
    void DRAW(DRAWOBJECT& object) override { object.DRAW(); }
    const QImage& image() const { return image_; }
    DC& dc() { return dc_; }
    // Draws from now on into these pixels: the context maps y upward from
    // the bottom-left pixel, one logical unit per pixel. False (and no
    // bitmap) for a null picture.
    bool setBitmap(const QImage& pixels);
    // Lets the bitmap go: the device has no context any more.
    void releaseBitmap();

private:
    QImage image_;
    DC dc_;
};

// The screen as a metafile's reference device sees it: its size in pixels
// and in millimetres.
struct ScreenMetrics {
    int32_t pixelsX = 0, pixelsY = 0;
    int32_t millimetresX = 0, millimetresY = 0;
};
// The primary screen's (96 pixels per inch when it reports no physical
// size; 1920 x 1080 pixels without a screen).
ScreenMetrics screenMetrics();
// Tests put fixed values in place of the screen's; nullopt: the screen's.
void setScreenMetrics(std::optional<ScreenMetrics> metrics);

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

// Page orientations (DMORIENT_*).
constexpr int DMORIENT_PORTRAIT = 1;
constexpr int DMORIENT_LANDSCAPE = 2;

// A printing device: a printer of the print system (CUPS), or a PDF file,
// with the page orientation.
class PRINTINGDEVICE {
public:
    // The print system's default printer; none when it has no printer.
    PRINTINGDEVICE();
    // The printer of that name (ANSI).
    explicit PRINTINGDEVICE(const std::string& printerName);
    // A device that prints into a PDF file.
    static PRINTINGDEVICE pdfFile(const std::string& path);
    // A PDF file in the user's documents folder: the printer that is there
    // when the print system has none.
    static PRINTINGDEVICE pdfInDocuments();

    // The printer's name; empty for a PDF file.
    const std::string& DEVICE() const;
    const std::string& pdfPath() const { return pdfPath_; }
    int ORIENTATION() const { return orientation_; }
    void ORIENTATION(int orientation) { orientation_ = orientation; }
    // A printer of the name exists, or a PDF file is named.
    bool ISVALID() const;
    // Sets the printer up for this device.
    void configure(QPrinter& printer) const;

private:
    // The print system is asked for its default printer only when a
    // device made without a name is first used: asking loads its printing
    // support, which a run that never prints does not need.
    mutable std::string printer_;
    mutable bool askDefault_ = false;
    std::string pdfPath_;
    int orientation_ = DMORIENT_PORTRAIT;
};

// What a print job's page handler is told: the page number (from 1) and
// the printable area in device units.
struct PRINTEREXPOSEEVENT {
    int PAGENO = 1;
    BOUNDINGBOX EXPOSEDAREA;
};

// A print job. START prints the pages: it calls PRINTEREXPOSE once per page
// for as long as that answers true; the job's drawing device (kind 1) draws
// on the current page meanwhile. Device units are the printer's dots,
// measured from the lower-left corner of the printable area.
class PRINTER {
public:
    // A missing device means the print system's default printer.
    explicit PRINTER(const std::string& jobName, const PRINTINGDEVICE* device = nullptr);
    virtual ~PRINTER();
    PRINTER(const PRINTER&) = delete;
    PRINTER& operator=(const PRINTER&) = delete;

    // The job could be set up (its printer exists or its file is named).
    bool ISVALID() const;
    const std::string& jobName() const { return jobName_; }
    const PRINTINGDEVICE& printingDevice() const { return device_; }
    // The printable area of a page, from (0, 0).
    BOUNDINGBOX CANVASAREA() const;
    // Prints; false when the job is not valid or its printer cannot be
    // opened.
    bool START();
    // One page; true when another page follows.
    virtual bool PRINTEREXPOSE(PRINTEREXPOSEEVENT& event) { return false; }
    // Ends the job and lets the printer go; the job prints no more.
    virtual void DESTROY();
    bool isDestroyed() const { return destroyed_; }
    // The drawing device of the pages; null after DESTROY.
    PrinterDevice* drawingDevice() const { return drawing_.get(); }

private:
    std::string jobName_;
    PRINTINGDEVICE device_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PrinterDevice> drawing_;
    bool destroyed_ = false;
};

// The mouse pointer of a window device is the hourglass while the object
// lives; then the window's own pointer (or none) comes back. Nothing for
// other devices.
class BusyPointer {
public:
    explicit BusyPointer(DrawingDevice* device);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QPointer<QWidget> widget_;
    bool hadOwn_ = false;
    std::unique_ptr<QCursor> old_;
};

}  // namespace platform
