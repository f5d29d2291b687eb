#include "filetrans/runframe.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "filetrans/runtexts.h"
#include "foundation/notify.h"
#include "foundation/utilities.h"
#include "platform/usual.h"
#include "platform/runtime.h"
#include "shell/runflags.h"

// The pulse's clock: a thread that marks the pump due every kPulseMs, so
// that asking costs one atomic load (reading the clock itself may cost more
// than a whole record in a virtual machine). Where no thread can be made,
// the clock is read instead.
class RUNFRAME::PACER {
public:
    PACER() {
        try {
            thread_ = std::thread([this] { beat(); });
        } catch (const std::system_error&) {
            last_ = Clock::now();
        }
    }
    ~PACER() {
        if (!thread_.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    PACER(const PACER&) = delete;
    PACER& operator=(const PACER&) = delete;

    // TRUE once per beat.
    bool take() {
        if (!thread_.joinable()) {
            const Clock::time_point now = Clock::now();
            if (now - last_ < std::chrono::milliseconds(kPulseMs))
                return false;
            last_ = now;
            return true;
        }
        return due_.load(std::memory_order_relaxed) && due_.exchange(false, std::memory_order_acq_rel);
    }

private:
    using Clock = std::chrono::steady_clock;
    void beat() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::milliseconds(kPulseMs), [this] { return stop_; });
            due_.store(true, std::memory_order_release);
        }
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> due_{false};
    Clock::time_point last_;
};

RUNFRAME::RUNFRAME(RUNHOST& host, PROTOKOLL* protocol) : host_(host), protocol_(protocol) {}

RUNFRAME::~RUNFRAME() = default;

bool RUNFRAME::notRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

void RUNFRAME::openProtocol() {
    if (protocol_)
        protocol_->OPEN(host_);
}

void RUNFRAME::refused(const std::string& notice) {
    if (!protocol_)
        return;
    if (state()._LPROTOKOLLOFFEN && state()._NHANDLEP > 0) {
        protocol_->SEPARATOR(host_);
        protocol_->WRITELINE(host_, notice);
    }
    protocol_->CLOSE(host_);
}

void RUNFRAME::start(const std::string& source, const std::string& target) {
    pacer_ = std::make_unique<PACER>();
    glFileRunning = true;
    state()._LTIMERTICK = true;
    host_.runTimer(true);
    host_.controlAccess(false);
    savedStatus_ = host_.statusText();
    if (protocol_ && state()._LPROTOKOLLOFFEN)
        protocol_->SCHREIBEPROTOKOLLKOPF(host_, source, target);
}

void RUNFRAME::protocolLine(const std::string& line) {
    if (protocol_ && state()._LPROTOKOLLOFFEN)
        protocol_->WRITELINE(host_, line);
}

void RUNFRAME::showError(const std::string& text, const std::string& sound) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(text, sound);
}

bool RUNFRAME::cancelRequested() const { return host_.runState()._NLAUFSTATUS == 2; }

bool RUNFRAME::tickCame() const { return host_.runState()._LTIMERTICK; }

bool RUNFRAME::pulse() {
    if (!pacer_ || !pacer_->take())
        return false;
    platform::pumpMessages();
    return true;
}

bool RUNFRAME::takeTick() {
    if (!state()._LTIMERTICK)
        return false;
    state()._LTIMERTICK = false;
    return true;
}

void RUNFRAME::showCoordinates(const TRANSPOINT& source, const TRANSPOINT& target) {
    host_.showValues(source, target);
    host_.refreshExtraValues(false);
}

void RUNFRAME::endError(const std::string& text, const std::string& sound) { notices_.push_back({text, sound, true}); }

void RUNFRAME::endSuccess(const std::string& text, const std::string& sound) {
    notices_.push_back({text, sound, false});
}

void RUNFRAME::summary(const std::string& text, bool withErrors) {
    if (withErrors)
        endError(text, "");
    else
        endSuccess(text, "");
    protocolLine(text);
}

bool RUNFRAME::commitOrDiscard(bool keep, const std::string& target, const std::function<bool()>& commit,
                               const std::function<void()>& discard) {
    if (!keep) {
        discard();
        return false;
    }
    if (commit())
        return true;
    const std::string line = target + ": " + text(runtexts::kTargetNotPutInPlace);
    endError(line, "SystemHand");
    protocolLine(line);
    return false;
}

void RUNFRAME::finish(const std::string& sound) {
    // The status text comes back after every run, cancelled or failed too:
    // the progress text must not stay for good, or every later run would
    // save and restore it.
    host_.setStatusText(savedStatus_);
    if (!sound.empty())
        TON(USUAL(sound));
    pacer_.reset();
    // Input that came while the run was busy belongs to the run: it is taken
    // now, while the window is still as the run had it (its controls locked,
    // the calculate button a cancel button), so a click that waited is a
    // cancel that comes too late, never the start of something new.
    platform::pumpMessages();
    host_.controlAccess(true);
    host_.runTimer(false);
    glFileRunning = false;
    if (protocol_)
        protocol_->CLOSE(host_);
}

void RUNFRAME::showEndNotices() {
    // Unlocking may bring the program's window to the front: a notice shown
    // before that would end up underneath it, unseen.
    for (const NOTICE& n : notices_) {
        if (!goMsg)
            break;
        if (n.error)
            goMsg->MELDUNGFEHLER(n.text, n.sound);
        else
            goMsg->MELDUNGERFOLG(n.text, n.sound);
    }
    notices_.clear();
}
