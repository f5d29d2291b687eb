#include "platform/progressbar.h"

#include <QProgressBar>

PROGRESSBAR::PROGRESSBAR(WINDOW* owner, int id, POINT origin, DIMENSION size, uint32_t style)
    : CONTROL(owner, id, new QProgressBar(owner ? owner->canvas() : nullptr), style, origin, size) {
    auto* bar = static_cast<QProgressBar*>(HANDLE());
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
}

void PROGRESSBAR::RANGE(int low, int high) {
    if (auto* bar = static_cast<QProgressBar*>(HANDLE()))
        bar->setRange(low, high);
}

int PROGRESSBAR::RANGELOW() const {
    auto* bar = static_cast<QProgressBar*>(HANDLE());
    return bar ? bar->minimum() : 0;
}

int PROGRESSBAR::RANGEHIGH() const {
    auto* bar = static_cast<QProgressBar*>(HANDLE());
    return bar ? bar->maximum() : 0;
}

int PROGRESSBAR::POSITION() const {
    auto* bar = static_cast<QProgressBar*>(HANDLE());
    return bar ? bar->value() : 0;
}

void PROGRESSBAR::POSITION(int position) {
    if (auto* bar = static_cast<QProgressBar*>(HANDLE()))
        bar->setValue(position);
}
