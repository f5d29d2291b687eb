/*
 * Supplies every timer through a single factory slot. The default driver wraps a QTimer; a
 * ManualTimers clock, while it exists, installs a factory whose drivers register entries with the
 * clock. The clock fires entries only from advance(), earliest due time first and lower arming
 * order on ties, so tests run timers deterministically. Each manual driver owns its entry and
 * unlists it on destruction. A clock destroyed first empties the factory slot and detaches the
 * entries it still lists.
 */
#include "platform/guitimer.h"

#include <QTimer>
#include <algorithm>

namespace platform {

namespace {

TimerFactory gFactory;

class QtDriver : public TimerDriver {
public:
    QtDriver() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Copy first: the tick may stop or re-arm this timer.
            auto tick = tick_;
            if (tick)
                tick();
        });
    }
    void start(int milliseconds, bool singleShot, std::function<void()> tick) override {
        tick_ = std::move(tick);
        timer_.setSingleShot(singleShot);
        // Negative intervals become 0.
        timer_.start(std::max(0, milliseconds));
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    int interval() const override { return timer_.interval(); }

private:
    QTimer timer_;
    std::function<void()> tick_;
};

}  // namespace

struct ManualTimers::Entry {
    ManualTimers* clock = nullptr;
    bool active = false;
    bool singleShot = false;
    int period = 0;
    int64_t due = 0;
    uint64_t order = 0;  // arming order breaks ties between equal due times
    std::function<void()> tick;
};

class ManualDriver : public TimerDriver {
public:
    explicit ManualDriver(ManualTimers* clock) : entry_(new ManualTimers::Entry) {
        entry_->clock = clock;
        clock->entries_.push_back(entry_);
    }
    ~ManualDriver() override {
        if (entry_->clock) {
            auto& v = entry_->clock->entries_;
            v.erase(std::remove(v.begin(), v.end(), entry_), v.end());
        }
        delete entry_;
    }
    void start(int milliseconds, bool singleShot, std::function<void()> tick) override {
        entry_->active = true;
        entry_->singleShot = singleShot;
        // A zero or negative period becomes 1 ms, so a repeating timer always moves forward and
        // advance() cannot fire forever at one instant.
        entry_->period = std::max(1, milliseconds);
        entry_->tick = std::move(tick);
        if (entry_->clock) {
            entry_->due = entry_->clock->now_ + entry_->period;
            // A fresh sequence number puts a re-armed timer after the others due at the same time.
            entry_->order = ++entry_->clock->sequence_;
        }
    }
    void stop() override { entry_->active = false; }
    bool isActive() const override { return entry_->active; }
    int interval() const override { return entry_->period; }

private:
    ManualTimers::Entry* entry_;
};

ManualTimers::ManualTimers() {
    gFactory = [this]() -> std::unique_ptr<TimerDriver> { return std::make_unique<ManualDriver>(this); };
}

ManualTimers::~ManualTimers() {
    // Empties the slot whatever factory it holds, so later timers are real QTimer drivers.
    gFactory = nullptr;
    // Drivers that outlive the clock stop counting; they still free their
    // own entries.
    for (Entry* e : entries_) {
        e->clock = nullptr;
        e->active = false;
    }
}

void ManualTimers::advance(int milliseconds) {
    const int64_t end = now_ + std::max(0, milliseconds);
    while (true) {
        Entry* next = nullptr;
        // Linear scan for the active entry due soonest within the window.
        for (Entry* e : entries_)
            if (e->active && e->due <= end &&
                (!next || e->due < next->due || (e->due == next->due && e->order < next->order)))
                next = e;
        if (!next)
            break;
        // The clock jumps to each firing time, so a tick sees now() at its due moment. With period
        // 30, advance(100) from 0 fires at 30, 60 and 90, then now_ becomes 100.
        now_ = next->due;
        if (next->singleShot) {
            next->active = false;
        } else {
            next->due += next->period;
            next->order = ++sequence_;
        }
        // The tick may destroy the timer, so it runs from a copy.
        auto tick = next->tick;
        if (tick)
            tick();
    }
    now_ = end;
}

int ManualTimers::activeCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry* e) { return e->active; }));
}

std::unique_ptr<TimerDriver> makeTimer() {
    if (gFactory)
        return gFactory();
    return std::make_unique<QtDriver>();
}

void setTimerFactory(TimerFactory factory) { gFactory = std::move(factory); }

}  // namespace platform
