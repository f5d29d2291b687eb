// The timer of the GUI layer. Windows register timers through it (periods in
// seconds or milliseconds); every timer is made by one factory, so tests can
// put a manual clock in place of the real event-loop timers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// One repeating or single-shot timer. start() (re)arms it; the tick function
// runs on the GUI thread.
class TimerDriver {
public:
    virtual ~TimerDriver() = default;
    virtual void start(int milliseconds, bool singleShot, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;
};

using TimerFactory = std::function<std::unique_ptr<TimerDriver>()>;

// Makes a timer through the current factory (the real one over QTimer when
// none is set).
std::unique_ptr<TimerDriver> makeTimer();
void setTimerFactory(TimerFactory factory);  // empty: the real one

// A manual clock for tests: while it exists every new timer is one of its
// own, and time moves only through advance(). Timers made before it keep
// their kind.
class ManualTimers {
public:
    ManualTimers();
    ~ManualTimers();
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;

    // Moves the clock forward, firing every timer whose time comes, in time
    // order (each repeating timer as often as its period fits).
    void advance(int milliseconds);
    int64_t now() const { return now_; }
    // Timers that are armed now.
    int activeCount() const;

    struct Entry;

private:
    friend class ManualDriver;
    int64_t now_ = 0;
    uint64_t sequence_ = 0;
    std::vector<Entry*> entries_;
};

}  // namespace platform
