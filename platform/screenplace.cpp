#include "platform/windowframe.h"
#include "platform/screenplace.h"

#include <QGuiApplication>
#include <QMenuBar>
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

BOUNDINGBOX menuBarScreenArea(const WINDOW& window) {
    const QWidget* w = window.HANDLE();
    if (!w)
        return {};
    const QWidget* top = w->window();
    if (!top->isVisible() || top->isMinimized())
        return {};
    for (const QMenuBar* bar : top->findChildren<QMenuBar*>()) {
        if (!bar->isVisible() || bar->window() != top)
            continue;
        const QPoint p = bar->mapToGlobal(QPoint(0, 0));
        return BOUNDINGBOX(p.x(), p.y(), bar->width(), bar->height());
    }
    return {};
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
