/*
 * Turns the characters received from a GPS port into a ring of the newest text and into decisions
 * about when to measure. PUMP reads one character at a time from a port or any Source and hands
 * each one to RECEIVE. RECEIVE stores the character in the locked buffer, collects the current
 * sentence from its "$" in line_, and runs the RMC detector and the GGA check. When RECEIVE
 * returns TRUE, PUMP calls onTrigger. The detector state and the due flag live in the shared
 * GpsTriggerMemory: TIMER sets due, and the end of an RMC clears it. The button methods start and
 * stop the owner's timer through the hooks, and TRIGGER runs the measure hook.
 */
#include "gps/reception.h"

#include <algorithm>

#include "foundation/strings.h"
#include "gps/nmea.h"
#include "gps/serialmt.h"

namespace gps {

namespace {

// Failed reads in a row, with bytes still pending, before reception pauses
// until the next notification.
constexpr int maxReadFailures = 8;
// Characters handled per notification before the GUI thread gets a turn.
constexpr std::size_t maxPerPump = 65536;
// A sentence longer than this is no NMEA sentence; it is not followed.
constexpr std::size_t longestLine = 200;

// Both tests must pass, so a GGA with a bad checksum neither marks the receiver as a GGA sender
// nor ends a waiting epoch.
bool isGga(const std::string& sentence) {
    return NMEATYPE(sentence) == "GGA" && NMEASENTENCEOK(sentence);
}

bool isTalkerStart(unsigned char c) {
    return c >= 'A' && c <= 'Z' && c != 'P';  // "$P..." is a proprietary sentence
}

bool isTalkerSecond(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

// The value is clamped as a long long before the cast, so a huge typed number becomes 3600 instead
// of wrapping in 32 bits.
std::uint32_t clampInterval(long long seconds) {
    return static_cast<std::uint32_t>(std::clamp<long long>(seconds, GPS_INTERVAL_MIN, GPS_INTERVAL_MAX));
}

std::uint32_t intervalMilliseconds(long long seconds) {
    return clampInterval(seconds) * 1000u;
}

// Leading blanks are skipped and reading stops at the first non-digit. So "15s" gives 15, " -3"
// gives 0 because it stops at the '-', and "" gives 0.
long long intervalOfText(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return 0;
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > 1000000000LL)
            n = 1000000000LL;  // far beyond any interval; no overflow
    }
    return n;
}

// This is a function-local static created on first use. Every NMEARECEPTION built with the default
// argument shares it.
GpsTriggerMemory& programTriggerMemory() {
    static GpsTriggerMemory memory;
    return memory;
}

// The buffer starts as 1024 blanks. TAKEBUFFER, TAKESENTENCES and SETBUFFER all keep it at exactly
// GPS_BUFFER_LENGTH characters.
NMEARECEPTION::NMEARECEPTION(GpsTriggerMemory& memory) : memory_(memory), buffer_(GPS_BUFFER_LENGTH, ' ') {}

// A state machine over memory_.detector. A '$' always restarts it at 1. States 1 to 5 accept the
// talker's first letter, its second character, then 'R', 'M' and 'C', and any mismatch falls back
// to 0. State 6 waits for the line feed of that RMC. For example, "$GPRMC,...\n" runs through
// states 1 to 6 and back to 0, while "$PGRMC" drops to 0 after the 'P'.
bool NMEARECEPTION::detect(unsigned char c, const std::string& completed) {
    std::uint16_t& s = memory_.detector;
    if (c == '$') {
        s = 1;
        return false;
    }
    switch (s) {
    case 1: s = isTalkerStart(c) ? 2 : 0; return false;
    case 2: s = isTalkerSecond(c) ? 3 : 0; return false;
    case 3: s = c == 'R' ? 4 : 0; return false;
    case 4: s = c == 'M' ? 5 : 0; return false;
    case 5:
        if (c != 'C') {
            s = 0;
            return false;
        }
        s = 6;
        // The next epoch begins: one that still waits for its GGA is over.
        return FINISHEPOCH();
    // At the line feed, completed holds the whole RMC, because RECEIVE moves line_ into it before
    // calling detect.
    case 6: {
        if (c != '\n')
            return false;
        s = 0;
        if (!(memory_.due || realTime_ || manual_))
            return false;
        // The due flag is cleared here even when the measurement is deferred to the GGA. A timer
        // expiry therefore yields at most one measurement.
        memory_.due = false;
        // An RMC with a bad checksum gives no time, so it never defers and its measurement runs at
        // once.
        const std::optional<double> time =
            NMEASENTENCEOK(completed) ? NMEATIME(completed) : std::optional<double>();
        // The measurement defers only if this receiver has sent a GGA and the latest GGA's time
        // differs from this RMC's time. For example, a last GGA at 120000.00 and an RMC at
        // 120001.00 wait. If the GGA of the same time came first, it measures now.
        if (time && ggaSeen_ && lastGgaTime_ != time) {
            pending_ = true;  // its GGA follows
            pendingTime_ = time;
            return false;
        }
        return true;
    }
    default: s = 0; return false;
    }
}

bool NMEARECEPTION::sentenceEnded(const std::string& sentence) {
    if (!isGga(sentence))
        return false;
    ggaSeen_ = true;
    lastGgaTime_ = NMEATIME(sentence);
    // The GGA of the waiting epoch, or one of a later epoch: either way the
    // waiting measurement has all it will get.
    return FINISHEPOCH();
}

// The flag is cleared on every call, so a waiting epoch is reported TRUE exactly once.
bool NMEARECEPTION::FINISHEPOCH() {
    const bool was = pending_;
    pending_ = false;
    pendingTime_.reset();
    return was;
}

// In simulation every character is dropped, and the monitor does not see it either. Control
// characters other than CR and LF reach the monitor but are not stored.
bool NMEARECEPTION::RECEIVE(unsigned char c) {
    if (simulation_)
        return false;
    if (monitor_)
        monitor_(c);
    if (c < 32 && c != '\r' && c != '\n')
        return false;
    const char ch = static_cast<char>(c);
    {
        // The same lock_ is taken by TAKEBUFFER, TAKESENTENCES, SETBUFFER and buffer().
        std::lock_guard<std::mutex> lock(lock_);
        FASTRING(buffer_, GPS_BUFFER_LENGTH, std::string_view(&ch, 1), 1);
    }
    std::string completed;
    // line_ only collects after a '$' and is cut at 200 characters. After a line feed it is empty,
    // so text before the next '$' is ignored.
    if (c == '$')
        line_.assign(1, '$');
    else if (c == '\n')
        completed.swap(line_);
    else if (!line_.empty() && line_.size() < longestLine)
        line_ += ch;
    // The results of the detector and the GGA check are combined, so either may ask for the
    // measurement.
    bool now = detect(c, completed);
    if (c == '\n' && sentenceEnded(completed))
        now = true;
    return now;
}

// The lambdas capture port by reference, which is only valid for the length of this call.
PumpResult NMEARECEPTION::PUMP(SERIALMT& port, const std::function<void()>& onTrigger) {
    Source source;
    source.open = [&] { return port.ISOPEN(); };
    source.pending = [&] { return port.PENDING(); };
    source.read = [&](std::string& ch) { return port.READ(ch, 1); };
    return PUMP(source, onTrigger);
}

// handled counts only successful reads. A read that fails, or that returns other than one
// character, counts against failures instead, and eight in a row end the call with readFailing.
// Each success resets the count.
PumpResult NMEARECEPTION::PUMP(const Source& source, const std::function<void()>& onTrigger) {
    int failures = 0;
    for (std::size_t handled = 0; handled < maxPerPump;) {
        if (!source.open())
            return PumpResult::portLost;
        if (source.pending() == 0)
            return PumpResult::drained;
        std::string ch;
        if (!source.read(ch) || ch.size() != 1) {
            if (++failures >= maxReadFailures)
                return PumpResult::readFailing;
            continue;
        }
        failures = 0;
        ++handled;
        if (RECEIVE(static_cast<unsigned char>(ch[0])) && onTrigger)
            onTrigger();
    }
    return PumpResult::limit;
}

std::string NMEARECEPTION::TAKEBUFFER() {
    std::lock_guard<std::mutex> lock(lock_);
    std::string taken(GPS_BUFFER_LENGTH, ' ');
    taken.swap(buffer_);
    return taken;
}

// If there is no line feed, or the buffer ends with one, everything is taken and replaced by
// blanks. Otherwise the tail after the last line feed stays, right-aligned. For example, a
// 10-character tail "$GPGGA,12" followed by a partial field leaves 1014 blanks plus that tail.
std::string NMEARECEPTION::TAKESENTENCES() {
    std::lock_guard<std::mutex> lock(lock_);
    const std::size_t end = buffer_.rfind('\n');
    if (end == std::string::npos || end + 1 == buffer_.size()) {
        std::string taken(GPS_BUFFER_LENGTH, ' ');
        taken.swap(buffer_);
        return taken;
    }
    std::string taken = buffer_.substr(0, end + 1);
    const std::string tail = buffer_.substr(end + 1);
    buffer_ = std::string(GPS_BUFFER_LENGTH - tail.size(), ' ') + tail;
    return taken;
}

// The result of FINISHEPOCH is discarded, so a measurement that was waiting is dropped, not run.
// The detector state in memory_ is left as it is.
void NMEARECEPTION::RESTART() {
    TAKEBUFFER();
    line_.clear();
    ggaSeen_ = false;
    lastGgaTime_.reset();
    FINISHEPOCH();
}

// For example, a 1500-character text keeps its last 1024 characters.
void NMEARECEPTION::SETBUFFER(const std::string& text) {
    std::lock_guard<std::mutex> lock(lock_);
    if (text.size() >= GPS_BUFFER_LENGTH)
        buffer_ = text.substr(text.size() - GPS_BUFFER_LENGTH);
    else
        buffer_ = std::string(GPS_BUFFER_LENGTH - text.size(), ' ') + text;
}

std::string NMEARECEPTION::buffer() const {
    std::lock_guard<std::mutex> lock(lock_);
    return buffer_;
}

// timerMs_ mirrors the owner's timer for timerPeriod().
void NMEARECEPTION::startTimer(std::uint32_t ms) {
    timerMs_ = ms;
    if (hooks_.startTimer)
        hooks_.startTimer(ms);
}

void NMEARECEPTION::killTimer() {
    timerMs_ = 0;
    if (hooks_.killTimer)
        hooks_.killTimer();
}

// An interval text that reads 0 stops triggering even for a measurement asked for by hand. manual_
// is cleared after each call.
void NMEARECEPTION::TRIGGER() {
    if (!portOpen() || intervalOfText(intervalText_) <= 0) {
        BUTTRIGGSTOP();
        return;
    }
    if ((triggering_ || manual_) && hooks_.measure)
        hooks_.measure();
    manual_ = false;
}

// A running trigger is always stopped first. Real time needs no interval and starts no timer.
// Interval mode refuses 0, clamps anything above 3600, and takes a first measurement at once
// through TRIGGER.
TriggerRefusal NMEARECEPTION::BUTTRIGGSTART(bool realTime) {
    if (triggering_) {
        killTimer();
        triggering_ = false;
    }
    if (!portOpen())
        return TriggerRefusal::portClosed;
    const long long n = intervalOfText(intervalText_);
    if (realTime) {
        triggering_ = realTime_ = true;
        status_ = TriggerStatus::realTime;
        return TriggerRefusal::none;
    }
    if (n == 0)
        return TriggerRefusal::intervalZero;
    realTime_ = false;
    startTimer(intervalMilliseconds(n));
    triggering_ = true;
    errorReported_ = false;
    if (hooks_.pointNumberReset)
        hooks_.pointNumberReset();
    TRIGGER();
    // TRIGGER may have called BUTTRIGGSTOP. In that case triggering_ is false, and the status that
    // BUTTRIGGSTOP set is kept.
    status_ = triggering_ ? TriggerStatus::interval : status_;
    return TriggerRefusal::none;
}

void NMEARECEPTION::BUTTRIGGSTOP() {
    if (triggering_) {
        killTimer();
        triggering_ = false;
    }
    realTime_ = false;
    errorReported_ = false;
    status_ = portOpen() ? TriggerStatus::idle : TriggerStatus::portClosed;
}

// This only sets manual_. The measurement runs when the next RMC ends, through detect, followed by
// TRIGGER.
TriggerRefusal NMEARECEPTION::BUTMESSEN() {
    if (!portOpen())
        return TriggerRefusal::portClosed;
    errorReported_ = false;
    manual_ = true;
    return TriggerRefusal::none;
}

// For example, "0" becomes 1 and returns "1", and "5000" becomes 3600. "20" while 10 is applied
// restarts the timer at 20000 ms and returns "20". A value equal to the applied one returns ""
// unless it was clamped.
std::string NMEARECEPTION::EDITCHANGE(const std::string& text) {
    intervalText_ = text;
    if (!triggering_)
        return {};
    long long n = intervalOfText(text);
    std::string shown;
    if (n == 0) {
        n = 1;
        shown = "1";
    } else if (n > GPS_INTERVAL_MAX) {
        n = GPS_INTERVAL_MAX;
        shown = std::to_string(GPS_INTERVAL_MAX);
    }
    if (static_cast<std::uint32_t>(n) != memory_.appliedInterval) {
        memory_.appliedInterval = static_cast<std::uint32_t>(n);
        shown = std::to_string(n);
        killTimer();
        startTimer(intervalMilliseconds(n));
    }
    if (!shown.empty())
        intervalText_ = shown;
    return shown;
}

}  // namespace gps
