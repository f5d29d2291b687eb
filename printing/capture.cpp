#include "printing/capture.h"

// A window is captured from its widget and the screen it stands on; platform/ has no capture call.
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "graphics/bmpwriter.h"
#include "platform/dc.h"
#include "platform/fileio.h"
#include "platform/window.h"
#include "printing/gifwriter.h"

namespace {

// The bits per pixel of the program's memory bitmaps.
constexpr int kBitmapDepth = 32;

}  // namespace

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
    const QRect frame = top->frameGeometry();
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

void SAVEWIN2GIF(const WINDOW& window, const std::string& file, bool wholeWindow) {
    const QImage upright = captureWindowImage(window, wholeWindow);
    if (upright.isNull())
        return;
    // The writer codes the bitmap's bottom row first: hand it the picture
    // mirrored top to bottom, so that the file shows it upright.
    platform::Bitmap memory(upright.width(), upright.height());
    memory.image() = upright.mirrored(false, true);
    SAVEIMAGEGIF(file, memory);
}

void SAVEWIN2BMP(const WINDOW& window, const std::string& file, bool wholeWindow) {
    const QImage upright = captureWindowImage(window, wholeWindow);
    if (upright.isNull())
        return;
    platform::Bitmap memory(upright.width(), upright.height());
    memory.image() = upright;
    SAVEIMAGEOLE(file, memory);
}

bool SAVEIMAGEOLE(const std::string& file, const platform::Bitmap& bitmap) {
    if (file.empty() || bitmap.image().isNull())
        return false;
    const std::string bytes = encodeBmp(bitmap.image(), kBitmapDepth);
    if (bytes.empty())
        return false;
    const platform::FileHandle handle = platform::createFile(file);
    if (handle == platform::invalidFile)
        return false;
    bool ok =
        platform::writeFile(handle, bytes.data(), bytes.size()) == static_cast<std::int64_t>(bytes.size());
    if (!platform::closeFile(handle))
        ok = false;
    return ok;
}
