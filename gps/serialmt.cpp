// Failure codes and descriptions:
//   2 OPEN          "Open Port", "Open Baudrate", "Open ByteSize", "Open Parity",
//                   "Open StopBits", "Open CreateFile", "Open SetupComm",
//                   "Open PurgeComm", "Open SetCommTimeouts", "Open GetCommState",
//                   "Open SetCommState"
//   3 READ          "Read GetOverlappedResult" (the device failed),
//                   "Read Mem2String" (fewer bytes than asked)
//   4 WRITE         "Write WriteFile", "Write incomplete"
//   5 FLUSH         "PurgeComm"
//   6 CLOSE         "PurgeComm", "CloseHandle"
//   8 events        "SetCommMask", "CreateThread", "WatchThread" (the watch did
//                   not end within its limit; it ends by itself)
//   9 SETPROTOKOL   "SetProtokol Baudrate" ... "SetProtokol SetCommState"
//  10 SETTIMEOUT    "SetTimeOut Port not open"
//  11 SETBUFFERSIZE "setBufferSize Port not open"
#include "gps/serialmt.h"

#include <algorithm>
#include <limits>

#include "foundation/text.h"

namespace gps {

namespace {

constexpr std::uint32_t maxDword = std::numeric_limits<std::uint32_t>::max();
// A read without any total timeout still ends after this long: the GUI
// thread never waits on the port without a bound.
constexpr std::uint32_t longestReadMs = 60000;

std::uint32_t saturatingTotal(std::uint32_t multiplier, std::uint32_t count, std::uint32_t constant) {
    std::uint64_t t = static_cast<std::uint64_t>(multiplier) * count + constant;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(t, longestReadMs));
}

}  // namespace

const std::vector<std::uint32_t>& baudRates() {
    static const std::vector<std::uint32_t> rates = {115200, 57600, 38400, 19200, 9600, 4800, 2400, 1200, 600, 300};
    return rates;
}

std::optional<int> portNumber(const std::string& name) {
    std::string n = text::upperAscii(text::trimmed(name)).substr(0, 6);
    if (n.size() < 4 || n.compare(0, 3, "COM") != 0)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 3; i < n.size(); ++i) {
        if (n[i] < '0' || n[i] > '9')
            return std::nullopt;
        value = value * 10 + (n[i] - '0');
    }
    if (value < 1 || value > 256)
        return std::nullopt;
    return value;
}

std::string portName(int number) {
    return "COM" + std::to_string(number);
}

std::uint32_t SERIALMT::queueSize(std::int64_t requested) {
    if (requested < 0)
        return 1024;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(requested, 16, maxDword));
}

SERIALMT& SERIALMT::INIT(Notifier owner) {
    if (owner)
        _POWNER = std::move(owner);
    clearError();
    _LISOPEN = _LISWRITING = _LEVENTS = false;
    _AOKBAUD = baudRates();
    _AOKBYTESIZE = {8, 7};
    _AOKPARITY = {0, 1, 2, 3, 4};
    _AOKSTOPBITS = {0, 2};
    return *this;
}

void SERIALMT::clearError() {
    _NERRORCODE = 0;
    _CERRORDESC.clear();
}

bool SERIALMT::fail(std::uint16_t code, const char* description) {
    _NERRORCODE = code;
    _CERRORDESC = description;
    return false;
}

bool SERIALMT::checkLine(std::int64_t baud, std::int64_t byteSize, std::int64_t parity, std::int64_t stopBits,
                         std::uint16_t code, const char* prefix, platform::SerialLineSettings& out) {
    auto refuse = [&](const char* what) {
        _NERRORCODE = code;
        _CERRORDESC = std::string(prefix) + " " + what;
        return false;
    };
    if (std::find(_AOKBAUD.begin(), _AOKBAUD.end(), baud) == _AOKBAUD.end())
        return refuse("Baudrate");
    if (std::find(_AOKBYTESIZE.begin(), _AOKBYTESIZE.end(), byteSize) == _AOKBYTESIZE.end())
        return refuse("ByteSize");
    if (std::find(_AOKPARITY.begin(), _AOKPARITY.end(), parity) == _AOKPARITY.end())
        return refuse("Parity");
    if (std::find(_AOKSTOPBITS.begin(), _AOKSTOPBITS.end(), stopBits) == _AOKSTOPBITS.end())
        return refuse("StopBits");
    out.baud = static_cast<std::uint32_t>(baud);
    out.dataBits = static_cast<int>(byteSize);
    out.parity = static_cast<int>(parity);
    out.stopBits = stopBits == 2 ? 2 : 1;
    return true;
}

bool SERIALMT::OPEN(const std::string& port, std::int64_t baud, std::int64_t byteSize, std::int64_t parity,
                    std::int64_t stopBits, CommTimeouts timeouts, std::int64_t inQueue, std::int64_t outQueue) {
    clearError();
    if (_LISOPEN)
        return fail(2, "Open CreateFile");
    std::optional<int> number = portNumber(port);
    if (!number)
        return fail(2, "Open Port");
    platform::SerialLineSettings settings;
    if (!checkLine(baud, byteSize, parity, stopBits, 2, "Open", settings))
        return false;
    const std::string path = platform::serialDevicePath(*number);
    int err = 0;
    if (path.empty() || !line_.open(path, err))
        return fail(2, "Open CreateFile");
    _LISOPEN = true;
    device_ = path;
    inQueue_ = queueSize(inQueue);
    outQueue_ = queueSize(outQueue);
    timeouts_ = timeouts;
    auto undo = [&](const char* what) {
        line_.close();
        _LISOPEN = false;
        device_.clear();
        return fail(2, what);
    };
    if (!line_.purge())
        return undo("Open PurgeComm");
    if (!line_.setSettings(settings, err))
        return undo("Open SetCommState");
    return true;
}

bool SERIALMT::SETPROTOKOL(std::int64_t baud, std::int64_t byteSize, std::int64_t parity, std::int64_t stopBits) {
    clearError();
    platform::SerialLineSettings settings;
    if (!checkLine(baud, byteSize, parity, stopBits, 9, "SetProtokol", settings))
        return false;
    if (!_LISOPEN)
        return fail(9, "SetProtokol Port not open");
    platform::SerialLineSettings before;
    bool haveBefore = line_.settings(before);
    int err = 0;
    if (!line_.setSettings(settings, err)) {
        if (haveBefore)
            line_.setSettings(before, err);  // a refused setting leaves the earlier one
        return fail(9, "SetProtokol SetCommState");
    }
    return true;
}

bool SERIALMT::SETTIMEOUT(std::uint32_t readInterval, std::uint32_t readMultiplier, std::uint32_t readConstant,
                          std::uint32_t writeMultiplier, std::uint32_t writeConstant) {
    clearError();
    if (!_LISOPEN)
        return fail(10, "SetTimeOut Port not open");
    timeouts_ = {readInterval, readMultiplier, readConstant, writeMultiplier, writeConstant};
    return true;
}

bool SERIALMT::SETBUFFERSIZE(std::int64_t inQueue, std::int64_t outQueue) {
    clearError();
    std::uint32_t in = queueSize(inQueue), out = queueSize(outQueue);
    if (!_LISOPEN)
        return fail(11, "setBufferSize Port not open");
    inQueue_ = in;
    outQueue_ = out;
    return true;
}

bool SERIALMT::ENABLEEVENTS(std::uint32_t mask) {
    if (_LEVENTS)
        return false;
    // The watch gets its own copy of the notifier: nothing of this object is
    // reached from the watch thread.
    Notifier owner = _POWNER;
    bool started = _LISOPEN && line_.startWatch([owner, mask](std::uint32_t event) {
        if (!owner)
            return;
        if (event == platform::serialEventLost)
            owner(COMMNOTIFY_LOST);
        else if (mask & COMMNOTIFY_RXCHAR)
            owner(COMMNOTIFY_RXCHAR);
    });
    if (!started)
        return fail(8, "CreateThread");
    _LEVENTS = true;
    return true;
}

bool SERIALMT::DISABLEEVENTS() {
    if (!_LEVENTS)
        return true;
    _LEVENTS = false;
    if (!line_.stopWatch(stopTimeoutMs_))
        return fail(8, "WatchThread");
    return true;
}

bool SERIALMT::READ(std::string& buffer, std::uint32_t count) {
    clearError();
    if (count == 0)
        return true;
    if (!_LISOPEN)
        return fail(3, "Read ReadFile");
    std::uint32_t first, gap, total;
    const CommTimeouts& t = timeouts_;
    if (t.readInterval == maxDword && t.readMultiplier == 0 && t.readConstant == 0) {
        first = gap = total = 0;  // what is waiting, at once
    } else if (t.readInterval == maxDword && t.readMultiplier == maxDword && t.readConstant > 0 &&
               t.readConstant < maxDword) {
        first = total = std::min(t.readConstant, longestReadMs);  // the first byte within the constant
        gap = 0;
    } else {
        total = saturatingTotal(t.readMultiplier, count, t.readConstant);
        if (t.readMultiplier == 0 && t.readConstant == 0)
            total = longestReadMs;
        first = total;
        gap = (t.readInterval == 0 || t.readInterval == maxDword) ? total : t.readInterval;
    }
    std::string data(count, '\0');
    long got = line_.read(data.data(), count, first, gap, total);
    if (got < 0)
        return fail(3, "Read GetOverlappedResult");
    if (got > 0)
        buffer.assign(data.data(), static_cast<std::size_t>(got));
    if (static_cast<std::uint32_t>(got) < count && got > 0)
        return fail(3, "Read Mem2String");
    return true;
}

bool SERIALMT::WRITE(const std::string& data) {
    _LISWRITING = true;
    clearError();
    bool ok = true;
    if (!_LISOPEN) {
        ok = fail(4, "Write WriteFile");
    } else {
        std::uint32_t limit = std::min<std::uint32_t>(
            saturatingTotal(timeouts_.writeMultiplier, static_cast<std::uint32_t>(data.size()), timeouts_.writeConstant),
            1000);
        long written = line_.write(data.data(), data.size(), limit);
        if (written < 0)
            ok = fail(4, "Write WriteFile");
        else if (static_cast<std::size_t>(written) != data.size())
            ok = fail(4, "Write incomplete");
    }
    _LISWRITING = false;
    return ok;
}

bool SERIALMT::FLUSH() {
    if (!line_.purge())
        return fail(5, "PurgeComm");
    return true;
}

bool SERIALMT::CLOSE() {
    if (!_LISOPEN)
        return true;
    if (_LEVENTS)
        DISABLEEVENTS();
    line_.purge();  // a device that is gone cannot purge; it is closed all the same
    bool closed = line_.close();
    _LISOPEN = false;
    device_.clear();
    if (!closed)
        return fail(6, "CloseHandle");
    return true;
}

std::uint32_t SERIALMT::PENDING() {
    if (!_LISOPEN)
        return 0;
    long n = line_.pending();
    return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

std::vector<std::string> SERIALMT::FINDALLPORTS() {
    std::vector<std::string> found;
    if (_LISOPEN)
        return found;
    for (int n = platform::serialPortFirst; n <= platform::serialPortLast; ++n) {
        if (!platform::serialDevicePresent(n))
            continue;  // a missing device costs no open attempt
        if (OPEN(portName(n))) {
            found.push_back(portName(n));
            CLOSE();
        }
    }
    return found;
}

std::uint16_t SERIALMT::GETERROR(std::string& description) {
    description = _CERRORDESC;
    _CERRORDESC.clear();
    std::uint16_t code = _NERRORCODE;
    _NERRORCODE = 0;
    return code;
}

SERIALMT& SERIALMT::DESTROY() {
    if (_LISOPEN)
        CLOSE();
    else
        line_.stopWatch(stopTimeoutMs_);
    _LEVENTS = false;
    return *this;
}

}  // namespace gps
