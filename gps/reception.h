// NMEA reception and measurement triggering, without a window: the receive
// ring of the newest 1024 characters, the detector that sees the end of an
// RMC sentence of any talker, and the trigger modes (interval, real time,
// one measurement by hand). The GPS dialog owns one NMEARECEPTION, feeds it
// the characters of its port (PUMP on each notification), gives it timer
// expiries, and runs the measurement when RECEIVE or TRIGGER says so.
//
// One epoch per measurement: a measurement wants the RMC and the GGA of the
// same UTC time. Many receivers send the GGA after the RMC; when this
// receiver has sent GGA sentences since the port opened and the one of the
// triggering RMC's time has not come yet, the measurement waits for it and
// runs at the end of that GGA, or, when it never comes, as soon as the next
// RMC begins (the epoch is over then) or the receiver is lost
// (FINISHEPOCH). A receiver that sends no GGA is measured at the end of its
// RMC. (The port counts as open once a whole sentence has come, so by the
// first measurement the receiver has shown what it sends.)
//
// Timers stay with the owner: startTimer(ms) and killTimer() are called
// when the interval timer must (re)start or stop. Intervals are whole
// seconds from 1 to 3600, so the milliseconds always fit 32 bits.
//
// The detector state, the due flag and the applied interval live in a
// GpsTriggerMemory that outlives any dialog (programTriggerMemory()).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace gps {

class SERIALMT;

constexpr std::uint32_t GPS_BUFFER_LENGTH = 1024;
constexpr std::uint32_t GPS_INTERVAL_MIN = 1;
constexpr std::uint32_t GPS_INTERVAL_MAX = 3600;

// A typed interval brought into 1..3600 (0, empty and negative give 1).
std::uint32_t clampInterval(long long seconds);
// The timer period of an interval, after clampInterval.
std::uint32_t intervalMilliseconds(long long seconds);
// The number a text of digits reads as (saturating; no digits: 0).
long long intervalOfText(const std::string& text);

struct GpsTriggerMemory {
    std::uint16_t detector = 0;      // 0 to 6: how much of "$ttRMC" has been seen
    bool due = false;                // the interval has elapsed since the last triggered measurement
    std::uint32_t appliedInterval = 0;
};
GpsTriggerMemory& programTriggerMemory();

// What the status line shows, by its text number.
enum class TriggerStatus : int { portClosed = 11, idle = 12, interval = 13, realTime = 39 };
// Why a start or a request was refused (error texts by number).
enum class TriggerRefusal : int { none = 0, intervalZero = 8, portClosed = 10 };

// How the last PUMP ended.
enum class PumpResult {
    drained,      // nothing left to read
    readFailing,  // reads kept failing while bytes were pending: reception paused
    portLost,     // the port is gone
    limit,        // stopped after the per-call limit; the next notification goes on
};

class NMEARECEPTION {
public:
    explicit NMEARECEPTION(GpsTriggerMemory& memory = programTriggerMemory());

    // ---- receiving ----
    // One received character. Returns TRUE when a measurement is wanted now
    // (due, real time or by hand) and its epoch is complete: at the end of
    // an RMC sentence, or later at the end of the GGA of its time (see
    // above). The caller then runs TRIGGER.
    bool RECEIVE(unsigned char c);
    // A measurement waits for the GGA of its epoch.
    bool epochPending() const { return pending_; }
    // The receiver stops sending (lost, closed): TRUE when a measurement
    // waited for its GGA; it is no longer waiting and the caller runs
    // TRIGGER with what has arrived.
    bool FINISHEPOCH();
    // Reads one character at a time while the port reports pending bytes.
    // Consecutive failed reads are bounded; each wanted measurement calls
    // onTrigger at once.
    PumpResult PUMP(SERIALMT& port, const std::function<void()>& onTrigger);
    // The same over any source: open(), pending() and a one-byte read().
    struct Source {
        std::function<bool()> open;
        std::function<std::uint32_t()> pending;
        std::function<bool(std::string&)> read;
    };
    PumpResult PUMP(const Source& source, const std::function<void()>& onTrigger);
    // The monitor echo: every received character, control characters too.
    void setMonitor(std::function<void(unsigned char)> echo) { monitor_ = std::move(echo); }

    // The buffer under its lock, replaced by blanks.
    std::string TAKEBUFFER();
    // What a measurement takes: the buffer up to its last line feed, under
    // its lock. A sentence still arriving after it stays in the buffer, so
    // the next measurement finds it whole.
    std::string TAKESENTENCES();
    // A newly opened port: blank buffer, no sentence under way, nothing
    // known of the receiver's sentences, no measurement waiting.
    void RESTART();
    // The simulation's way in: the buffer replaced by text (its last 1024
    // characters, padded with blanks on the left).
    void SETBUFFER(const std::string& text);
    // A copy of the buffer (tests, monitor).
    std::string buffer() const;
    void resetDetector() { memory_.detector = 0; }
    std::uint16_t detectorState() const { return memory_.detector; }

    // ---- triggering ----
    struct Hooks {
        std::function<bool()> portOpen;              // ISOPEN of the port
        std::function<void(std::uint32_t)> startTimer;
        std::function<void()> killTimer;
        std::function<void()> measure;               // CALCULATE
        std::function<void()> pointNumberReset;      // point number := 0
    };
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Interval timer expiry.
    void TIMER() { memory_.due = true; }
    // Runs one measurement when one is allowed and wanted.
    void TRIGGER();
    TriggerRefusal BUTTRIGGSTART(bool realTime);
    void BUTTRIGGSTOP();
    TriggerRefusal BUTMESSEN();
    // The interval edit changed while triggering runs: returns the text the
    // edit must show (clamped), or "" when it stays as typed.
    std::string EDITCHANGE(const std::string& text);
    void setIntervalText(const std::string& text) { intervalText_ = text; }
    const std::string& intervalText() const { return intervalText_; }

    bool triggering() const { return triggering_; }
    bool realTime() const { return realTime_; }
    bool manual() const { return manual_; }
    bool simulation() const { return simulation_; }
    void setSimulation(bool on) { simulation_ = on; }
    bool errorReported() const { return errorReported_; }
    void setErrorReported(bool on) { errorReported_ = on; }
    TriggerStatus status() const { return status_; }
    // The interval timer's period while it runs, 0 when it is off.
    std::uint32_t timerPeriod() const { return timerMs_; }

private:
    bool portOpen() const { return hooks_.portOpen && hooks_.portOpen(); }
    void startTimer(std::uint32_t ms);
    void killTimer();
    bool detect(unsigned char c, const std::string& completed);
    // A complete sentence ended (its line feed came).
    bool sentenceEnded(const std::string& sentence);

    GpsTriggerMemory& memory_;
    mutable std::mutex lock_;  // GPSPUFFERLOCK
    std::string buffer_;
    std::function<void(unsigned char)> monitor_;
    Hooks hooks_;
    std::string intervalText_ = "10";
    bool triggering_ = false;
    bool realTime_ = false;
    bool manual_ = false;
    bool simulation_ = false;
    bool errorReported_ = false;
    TriggerStatus status_ = TriggerStatus::portClosed;
    std::uint32_t timerMs_ = 0;

    std::string line_;                    // the sentence under way, from its "$"
    bool ggaSeen_ = false;                // this receiver sends GGA sentences
    std::optional<double> lastGgaTime_;   // the time of its latest GGA
    bool pending_ = false;                // a measurement waits for its GGA
    std::optional<double> pendingTime_;   // of this time
};

}  // namespace gps
