#include "platform/windowframe.h"
#include "platform/screenplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/window.h"

namespace platform {

POINT canvasScreenOrigin(const WINDOW& window) {
    const QWidget* canvas = window.canvas() ? window.canvas() : window.HANDLE();
    if (!canvas)
        return {};
    const QPoint p = canvas->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

BOUNDINGBOX frameScreenArea(const WINDOW& window) {
    const QWidget* w = window.HANDLE();
    if (!w)
        return {};
    const QRect r = windowFrameRect(w);
    return BOUNDINGBOX(r.x(), r.y(), r.width(), r.height());
}

BOUNDINGBOX availableScreenArea(const WINDOW* window) {
    QScreen* screen = nullptr;
    if (window && window->HANDLE())
        screen = window->HANDLE()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect r = screen->availableGeometry();
    return BOUNDINGBOX(r.x(), r.y(), r.width(), r.height());
}

}  // namespace platform
