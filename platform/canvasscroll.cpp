/*
 * On the first call, puts a main window's central canvas into a frameless scroll area that resizes
 * its content, then sets the canvas's minimum size, so scroll bars appear only when the window is
 * smaller than that.
 */
#include "platform/canvasscroll.h"

#include <QMainWindow>
#include <QScrollArea>
#include <algorithm>

#include "platform/window.h"

namespace platform {

void keepCanvasAtLeast(WINDOW& window, DIMENSION size) {
    auto* main = qobject_cast<QMainWindow*>(window.HANDLE());
    QWidget* canvas = window.canvas();
    if (!main || !canvas || canvas == main)
        return;
    // Once the canvas is wrapped it is no longer the central widget, so later calls only update
    // its minimum size.
    if (main->centralWidget() == canvas) {
        auto* area = new QScrollArea(main);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        main->takeCentralWidget();
        area->setWidget(canvas);
        canvas->show();
        main->setCentralWidget(area);
    }
    canvas->setMinimumSize(std::max(0, size.WIDTH), std::max(0, size.HEIGHT));
}

}  // namespace platform
