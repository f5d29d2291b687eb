#include "controls/progressbar.h"

#include <cmath>
#include <memory>

#include "platform/guitimer.h"

namespace {

struct Pacing {
    std::unique_ptr<platform::TimerDriver> timer;
    int timerId = 0;
    int nextId = 0;
    bool timeOk = true;
    double maximum = 100.0;
    int interval = 35;
};

Pacing& pacing() {
    static Pacing p;
    return p;
}

void stopPacingTimer() {
    Pacing& p = pacing();
    if (p.timer)
        p.timer->stop();
    p.timer.reset();
    p.timerId = 0;
}

}  // namespace

PACEDPROGRESSBAR::PACEDPROGRESSBAR(WINDOW* owner, int id, POINT origin, DIMENSION size, uint32_t style)
    : PROGRESSBAR(owner, id, origin, size, style) {}

PACEDPROGRESSBAR::~PACEDPROGRESSBAR() {
    DESTROY();
}

PACEDPROGRESSBAR& PACEDPROGRESSBAR::START() {
    RANGE(0, 100);
    POSITION(0);
    return *this;
}

PACEDPROGRESSBAR& PACEDPROGRESSBAR::SETMAX(const USUAL& nMax, const USUAL& nInterval) {
    Pacing& p = pacing();
    p.maximum = nMax.isNumber() ? nMax.asNumber() : 100.0;
    p.interval = nInterval.isNumber() ? static_cast<int>(nInterval.asNumber()) : 25;
    if (p.timerId == 0) {
        p.timer = platform::makeTimer();
        p.timer->start(p.interval, false, [] { TIMERPROGRESS(); });
        p.nextId = p.nextId % 0xFFFF + 1;
        p.timerId = p.nextId;
    }
    return *this;
}

PACEDPROGRESSBAR& PACEDPROGRESSBAR::UPDATE(double nValue) {
    const double percent = nValue / pacing().maximum * 100.0;
    int position;
    if (std::isnan(percent))
        position = 0;
    else if (percent >= 100.0)
        position = 100;  // also a maximum of 0 with steps done
    else if (percent <= 0.0)
        position = 0;
    else
        position = static_cast<int>(percent);
    if (position != OLDPOSITION())
        POSITION(position);
    return *this;
}

bool PACEDPROGRESSBAR::TIMEOK() {
    Pacing& p = pacing();
    const bool ok = p.timeOk;
    p.timeOk = false;
    return ok;
}

PACEDPROGRESSBAR& PACEDPROGRESSBAR::FINISH() {
    stopPacingTimer();
    POSITION(100);
    pacing().timeOk = false;
    return *this;
}

void PACEDPROGRESSBAR::DESTROY() {
    if (pacing().timerId != 0)
        stopPacingTimer();
}

void PACEDPROGRESSBAR::TIMERPROGRESS() {
    pacing().timeOk = true;
}

int PACEDPROGRESSBAR::timerId() {
    return pacing().timerId;
}

void PACEDPROGRESSBAR::resetPacing() {
    stopPacingTimer();
    Pacing& p = pacing();
    p.timeOk = true;
    p.maximum = 100.0;
    p.interval = 35;
}
