/*
 * Implements the four drawing devices and the print job on top of Qt. A window device keeps a
 * QImage the size of its widget and draws into it through its DC. An event filter on the widget
 * repaints from that image, first letting the expose handler redraw the exposed box. Bitmap,
 * metafile and printer devices each own or borrow a Qt paint target and a DC whose y axis points
 * up. PRINTINGDEVICE describes where a job goes; PRINTER configures a QPrinter from it, then START
 * drives PRINTEREXPOSE page by page through its PrinterDevice.
 */
#include "platform/devices.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "platform/ansi.h"
#include "platform/message.h"
#include "platform/window.h"

namespace platform {

class WindowDevice::Filter : public QObject {
public:
    explicit Filter(WindowDevice& owner) : owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events of other objects pass through. After followCanvas the filter sits only on the new
        // widget.
        if (watched != owner_.widget_)
            return false;
        // When followCanvas moves the device, this event passes on untouched; the canvas's update
        // then brings it a paint of its own.
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Paint) && owner_.followCanvas())
            return false;
        if (event->type() == QEvent::Resize) {
            owner_.fitToWidget();
        } else if (event->type() == QEvent::Paint) {
            owner_.paint(static_cast<QPaintEvent*>(event)->rect());
            // The paint is consumed so the widget's own paint handling does not draw over the
            // image. Resizes pass on after the image is refit.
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
    // Gives the image the widget's size at once, so drawing before the first resize has a surface.
    fitToWidget();
}

WindowDevice::~WindowDevice() {
    // widget_ is a QPointer, so a widget already destroyed reads as null and no removal is
    // attempted.
    if (widget_)
        widget_->removeEventFilter(filter_.get());
}

bool WindowDevice::followCanvas() {
    const WINDOW* window = widget_ ? WINDOW::fromHandle(widget_) : nullptr;
    QWidget* canvas = window ? window->canvas() : nullptr;
    if (!canvas || canvas == widget_)
        return false;
    // The opaque-paint attribute moves with the device: the old widget loses it and the canvas
    // takes whatever the old widget had.
    widget_->removeEventFilter(filter_.get());
    const bool opaque = widget_->testAttribute(Qt::WA_OpaquePaintEvent);
    widget_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    widget_ = canvas;
    canvas->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    canvas->installEventFilter(filter_.get());
    // Refits the image to the canvas's size and asks the canvas for a paint.
    fitToWidget();
    canvas->update();
    return true;
}

void WindowDevice::fitToWidget() {
    if (!widget_)
        return;
    QSize size = widget_->size();
    // The same size keeps the drawn contents. Any change replaces the image with a fresh one
    // filled with the device background, so earlier drawing is lost.
    if (screen_.size() == size)
        return;
    QImage fresh(size, QImage::Format_RGB32);
    // A zero-sized widget gives a null image, which is left unfilled.
    if (!fresh.isNull()) {
        const COLOR& c = deviceBackground().color();
        fresh.fill(QColor(c.RED(), c.GREEN(), c.BLUE()));
    }
    screen_ = fresh;
    // Maps y upward: for a widget 300 pixels high, canvas row 0 lands on image row 299.
    dc_.setYUp(size.height() - 1);
}

BOUNDINGBOX WindowDevice::CANVASAREA() const {
    QSize size = widget_ ? widget_->size() : QSize();
    return BOUNDINGBOX(0, 0, size.width(), size.height());
}

const QImage& WindowDevice::screen() {
    // Refits first, so callers always get an image and a context that match the widget's current
    // size.
    fitToWidget();
    return screen_;
}

DC& WindowDevice::screenDC() {
    fitToWidget();
    return dc_;
}

void WindowDevice::DRAW(DRAWOBJECT& object) {
    fitToWidget();
    // The context is bound only for the duration of DRAW, so HANDLE() is null outside it.
    object.bindContext(&dc_);
    object.DRAW();
    object.bindContext(nullptr);
    // Inside the expose handler the paint that runs it shows the screen;
    // asking for another paint there would never end.
    if (widget_ && !painting_)
        widget_->update();
}

void WindowDevice::paint(const QRect& rect) {
    fitToWidget();
    // The handler gets the exposed box flipped to y-up. For a 300-high screen and a Qt rect at y
    // 20 with height 50, the box starts at 300 - 70 = 230.
    if (onExpose && !rect.isEmpty()) {
        int h = screen_.height();
        PaintScope scope(widget_);
        // painting_ keeps DRAW from asking for another update while the handler draws.
        painting_ = true;
        onExpose(BOUNDINGBOX(rect.x(), h - (rect.y() + rect.height()), rect.width(), rect.height()));
        painting_ = false;
        // The handler may have changed the widget's size; refitting keeps the copied image
        // matching it.
        fitToWidget();
    }
    if (!widget_)
        return;
    QPainter p(widget_);
    // Copies only the exposed rectangle of the image onto the widget.
    p.drawImage(rect, screen_, rect);
}

MemoryBitmapDevice::MemoryBitmapDevice(int32_t width, int32_t height, int32_t dpi)
    : image_(std::max<int32_t>(width, 0), std::max<int32_t>(height, 0), QImage::Format_RGB32), dc_(&image_, dpi, dpi) {
    _NDEVICETYP = 2;
    if (!image_.isNull())
        image_.fill(Qt::white);
    dc_.setYUp(image_.height() - 1);
    // Only this constructor and setBitmap publish the context in _PBITMAPDC; the default
    // constructor leaves it null.
    _PBITMAPDC = &dc_;
}

// dc_ points at the empty image_, the same object that setBitmap later fills.
MemoryBitmapDevice::MemoryBitmapDevice() : dc_(&image_) { _NDEVICETYP = 2; }

bool MemoryBitmapDevice::setBitmap(const QImage& pixels) {
    if (pixels.isNull()) {
        releaseBitmap();
        return false;
    }
    image_ = pixels.convertToFormat(QImage::Format_RGB32);
    const int32_t w = image_.width(), h = image_.height();
    // Anisotropic mapping with a negative window height flips y, one unit per pixel. Logical (0,
    // 0) goes to viewport (0, h - 1), and logical y rises towards viewport row 0.
    dc_.setMapMode(MM_ANISOTROPIC);
    dc_.setViewportExt(w, h);
    dc_.setWindowExt(w, -h);
    dc_.setViewportOrg(0, h - 1);
    dc_.setWindowOrg(0, 0);
    _PBITMAPDC = &dc_;
    return true;
}

void MemoryBitmapDevice::releaseBitmap() {
    _PBITMAPDC = nullptr;
    image_ = QImage();
}

BOUNDINGBOX MemoryBitmapDevice::CANVASAREA() const { return BOUNDINGBOX(0, 0, image_.width(), image_.height()); }

namespace {
std::optional<ScreenMetrics>& injectedMetrics() {
    static std::optional<ScreenMetrics> metrics;
    return metrics;
}
}  // namespace

ScreenMetrics screenMetrics() {
    // Injected values win outright. Otherwise the primary screen's sizes are read when an
    // application exists, and the fallbacks replace anything missing or not positive.
    if (injectedMetrics())
        return *injectedMetrics();
    ScreenMetrics m{1920, 1080, 0, 0};
    if (QGuiApplication::instance())
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            m.pixelsX = screen->size().width();
            m.pixelsY = screen->size().height();
            m.millimetresX = static_cast<int32_t>(std::lround(screen->physicalSize().width()));
            m.millimetresY = static_cast<int32_t>(std::lround(screen->physicalSize().height()));
        }
    if (m.pixelsX <= 0 || m.pixelsY <= 0)
        m.pixelsX = 1920, m.pixelsY = 1080;
    if (m.millimetresX <= 0 || m.millimetresY <= 0) {
        // Uses 96 pixels per inch: 1920 pixels give lround(1920 * 25.4 / 96) = 508 millimetres.
        m.millimetresX = static_cast<int32_t>(std::lround(m.pixelsX * 25.4 / 96));
        m.millimetresY = static_cast<int32_t>(std::lround(m.pixelsY * 25.4 / 96));
    }
    return m;
}

void setScreenMetrics(std::optional<ScreenMetrics> metrics) { injectedMetrics() = metrics; }

MetafileDevice::MetafileDevice(int32_t width, int32_t height) : width_(width), height_(height) {
    _NDEVICETYP = 3;
    picture_.setBoundingRect(QRect(0, 0, width, height));
    // The painter starts recording in the constructor, so the device records from the moment it
    // exists until finish.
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
    // No context is bound here; draw objects reach the recording through _PMETAFILEDC.
    if (painter_->isActive())
        object.DRAW();
}

const QPicture& MetafileDevice::finish() {
    if (painter_->isActive())
        painter_->end();
    // Clears the published context once recording has ended. A repeated finish returns the same
    // picture.
    _PMETAFILEDC = nullptr;
    return picture_;
}

PrinterDevice::PrinterDevice(QPrinter* printer) : printer_(printer) { _NDEVICETYP = 1; }

// Ends an open document so the painter is closed before the borrowed printer can go.
PrinterDevice::~PrinterDevice() { endDocument(); }

BOUNDINGBOX PrinterDevice::CANVASAREA() const {
    QRect r = printer_->pageLayout().paintRectPixels(printer_->resolution());
    return BOUNDINGBOX(0, 0, r.width(), r.height());
}

bool PrinterDevice::beginDocument() {
    // A second call while a document is open does nothing and reports success.
    if (painter_)
        return true;
    painter_ = std::make_unique<QPainter>();
    // A failed begin leaves no painter, so newPage refuses and endDocument does nothing.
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

// False without an open document, or when the printer refuses the page.
bool PrinterDevice::newPage() { return painter_ && printer_->newPage(); }

void PrinterDevice::endDocument() {
    if (!painter_)
        return;
    painter_->end();
    dc_.reset();
    painter_.reset();
}

void PrinterDevice::DRAW(DRAWOBJECT& object) {
    // dc_ is null outside beginDocument and endDocument, so objects drawn then see a null
    // HANDLE().
    object.bindContext(dc_.get());
    object.DRAW();
    object.bindContext(nullptr);
}

// ---------------------------------------------------------------- print jobs

PRINTINGDEVICE::PRINTINGDEVICE() : askDefault_(true) {}

const std::string& PRINTINGDEVICE::DEVICE() const {
    // The default printer is looked up once, on first use, and stored; the lookup is not repeated
    // even if it came back empty.
    if (askDefault_) {
        askDefault_ = false;
        printer_ = fromQString(QPrinterInfo::defaultPrinterName());
    }
    return printer_;
}

PRINTINGDEVICE::PRINTINGDEVICE(const std::string& printerName) : printer_(printerName) {}

PRINTINGDEVICE PRINTINGDEVICE::pdfFile(const std::string& path) {
    // The named constructor leaves askDefault_ false, so a PDF device never queries the print
    // system for a default.
    PRINTINGDEVICE d(std::string{});
    d.pdfPath_ = path;
    return d;
}

PRINTINGDEVICE PRINTINGDEVICE::pdfInDocuments() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is unknown or missing.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return pdfFile(QFile::encodeName(QDir(folder).filePath(QStringLiteral("planovex.pdf"))).toStdString());
}

bool PRINTINGDEVICE::ISVALID() const {
    if (!pdfPath_.empty())
        return true;
    // A printer device needs a non-empty name that the print system knows.
    return !DEVICE().empty() && !QPrinterInfo::printerInfo(toQString(DEVICE())).isNull();
}

void PRINTINGDEVICE::configure(QPrinter& printer) const {
    if (!pdfPath_.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // A path the user chose keeps its bytes as they are.
        printer.setOutputFileName(QString::fromLocal8Bit(pdfPath_.c_str()));
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(toQString(DEVICE()));
    }
    // Any orientation other than landscape prints portrait.
    printer.setPageOrientation(orientation_ == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
}

PRINTER::PRINTER(const std::string& jobName, const PRINTINGDEVICE* device)
    : jobName_(jobName), device_(device ? *device : PRINTINGDEVICE()) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device_.configure(*printer_);
    printer_->setDocName(toQString(jobName_));
    drawing_ = std::make_unique<PrinterDevice>(printer_.get());
}

PRINTER::~PRINTER() {
    if (!destroyed_)
        PRINTER::DESTROY();
}

bool PRINTER::ISVALID() const { return !destroyed_ && device_.ISVALID() && printer_->isValid(); }

BOUNDINGBOX PRINTER::CANVASAREA() const { return drawing_ ? drawing_->CANVASAREA() : BOUNDINGBOX(); }

bool PRINTER::START() {
    if (!ISVALID() || !drawing_->beginDocument())
        return false;
    PRINTEREXPOSEEVENT event;
    event.PAGENO = 1;
    event.EXPOSEDAREA = CANVASAREA();
    // PAGENO starts at 1, and each true answer from PRINTEREXPOSE starts a new page. A job of
    // three pages gets calls with 1, 2 and 3, the last answering false. The loop also stops when
    // the handler destroys the job or the printer refuses a new page.
    while (!destroyed_ && PRINTEREXPOSE(event)) {
        if (destroyed_ || !drawing_->newPage())
            break;
        ++event.PAGENO;
    }
    // drawing_ is null when the handler called DESTROY, which has already ended the document.
    if (drawing_)
        drawing_->endDocument();
    // True once the document opened, even if it stopped early.
    return true;
}

void PRINTER::DESTROY() {
    if (destroyed_)
        return;
    // Set first, so a later call from the destructor or the page loop returns at once.
    destroyed_ = true;
    if (drawing_)
        drawing_->endDocument();
    // The PrinterDevice goes before the QPrinter it borrows.
    drawing_.reset();
    printer_.reset();
}

BusyPointer::BusyPointer(DrawingDevice* device) {
    auto* window = dynamic_cast<WindowDevice*>(device);
    // Only a window device with a live widget changes the pointer; otherwise widget_ stays null
    // and the destructor does nothing.
    if (!window || !window->widget())
        return;
    widget_ = window->widget();
    // Records whether the widget had a cursor of its own. Without one, the destructor unsets the
    // cursor instead of pinning the saved one.
    hadOwn_ = widget_->testAttribute(Qt::WA_SetCursor);
    old_ = std::make_unique<QCursor>(widget_->cursor());
    widget_->setCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer() {
    if (!widget_)
        return;
    if (hadOwn_ && old_)
        widget_->setCursor(*old_);
    else
        widget_->unsetCursor();
}

}  // namespace platform
