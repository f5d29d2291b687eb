/*
 * Counts the living BusyCursor objects in one global. When a GUI application exists, each object
 * pushes a wait cursor onto Qt's override stack when it is built and pops it when it is destroyed.
 */
#include "platform/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
int gBusy = 0;
}  // namespace

BusyCursor::BusyCursor() {
    ++gBusy;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        overridden_ = true;
    }
}

BusyCursor::~BusyCursor() {
    --gBusy;
    if (overridden_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

bool busyCursorShown() { return gBusy > 0; }

}  // namespace platform
