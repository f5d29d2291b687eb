#include "platform/runtime.h"

#include <QCoreApplication>
#include <QThread>
#include <cmath>
#include <limits>

#include "platform/message.h"

namespace platform {
namespace {
char gDecimalSeparator = '.';
std::function<void()> gPump;
}  // namespace

char decimalSeparator() { return gDecimalSeparator; }
void setDecimalSeparator(char c) { gDecimalSeparator = c; }

void pumpMessages() {
    // Window messages belong to the GUI thread; a worker of a file run that
    // reaches a pump (a grid read on its first point) leaves them alone.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        return;
    if (gPump) {
        gPump();
        return;
    }
    // Not from inside a paint: the events waiting include paints, and a
    // paint that starts inside another re-enters Qt's painting.
    if (PaintScope::anyPainting())
        return;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void setMessagePump(std::function<void()> pump) { gPump = std::move(pump); }

}  // namespace platform

namespace {
uint32_t gFError = 0;
}

uint32_t FError() { return gFError; }
void setFError(uint32_t code) { gFError = code; }

int32_t R(double value) {
    if (std::isnan(value))
        return 0;
    double r = value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}
