#include "gps/portcontrol.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "gps/nmea.h"
#include "gps/reception.h"
#include "gps/serialmt.h"
#include "gps/settings.h"

namespace gps {

namespace {

constexpr std::uint32_t maxDword = 0xFFFFFFFFu;
// The rows of the baud list in the order the search tries them.
constexpr int searchBaudRows[] = {6, 5, 4, 3, 2, 1, 7, 8, 9, 10};

void pump(const SearchHooks& h) {
    if (h.pump)
        h.pump();
}

bool cancelled(const SearchHooks& h) {
    return h.cancelled && h.cancelled();
}

}  // namespace

PortListUpdate refreshPortList(const std::optional<std::vector<std::string>>& current, const std::string& shown,
                               const std::vector<std::string>& found) {
    PortListUpdate u;
    u.ports = found;
    if (current && *current == found)
        return u;  // unchanged: the list and its selection stay
    u.changed = true;
    if (!current)
        return u;  // the first list: the settings select the port
    auto position = [&](const std::string& name) {
        auto it = std::find(found.begin(), found.end(), name);
        return it == found.end() ? 0 : static_cast<int>(it - found.begin()) + 1;
    };
    for (const std::string& name : found)
        if (std::find(current->begin(), current->end(), name) == current->end()) {
            u.selection = position(name);  // a newly present port
            return u;
        }
    u.selection = std::max(position(shown), found.empty() ? 0 : 1);
    return u;
}

bool nmeaSeen(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break;
        std::string_view line(text.data() + start, end - start);
        std::size_t dollar = line.rfind('$');
        if (dollar != std::string_view::npos && NMEASENTENCEOK(line.substr(dollar)))
            return true;
        start = end + 1;
    }
    return false;
}

bool waitForNmea(SERIALMT& port, NMEARECEPTION& reception, const SearchHooks& hooks, int rounds) {
    port.SETTIMEOUT(maxDword, maxDword, 50);
    port.SETBUFFERSIZE(128);
    port.ENABLEEVENTS(1);  // FALSE when it runs already: it goes on
    reception.RESTART();
    for (int i = 0; i < rounds; ++i) {
        pump(hooks);
        // A cancel ends the wait at once: the owner may be gone (closed
        // while the pump ran), so nothing of it is touched after that.
        if (cancelled(hooks))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (nmeaSeen(reception.buffer()))
            return true;
    }
    return false;
}

bool openAndWait(SERIALMT& port, NMEARECEPTION& reception, const std::string& portName, std::uint32_t baud,
                 int dataBits, int parity, int stopBits, const SearchHooks& hooks, int rounds) {
    if (!port.OPEN(portName, baud, dataBits, parity, stopBits))
        return false;
    if (waitForNmea(port, reception, hooks, rounds))
        return true;
    port.CLOSE();
    return false;
}

SearchResult RECEIVERSEARCH(SERIALMT& port, NMEARECEPTION& reception, const std::vector<std::string>& ports,
                            const SearchHooks& hooks, int rounds) {
    if (ports.empty())
        return SearchResult::noPort;
    bool found = false, stop = false;
    for (const GpsOption& bits : dataBitOptions()) {
        for (int parity : parityCodes()) {
            for (const GpsOption& stopBits : stopBitOptions()) {
                for (int row = static_cast<int>(ports.size()); row >= 1; --row) {
                    if (!port.OPEN(ports[row - 1])) {
                        pump(hooks);
                        if (cancelled(hooks)) {
                            stop = true;
                            break;
                        }
                        continue;
                    }
                    for (int baudRow : searchBaudRows) {
                        if (hooks.showing)
                            hooks.showing(row, baudRow, bits.value, parity, stopBits.value);
                        if (port.SETPROTOKOL(baudOfValue(baudRow), bits.shown, parity, stopBits.value) &&
                            waitForNmea(port, reception, hooks, rounds)) {
                            found = true;
                            break;
                        }
                        if (cancelled(hooks)) {
                            stop = true;
                            break;
                        }
                        pump(hooks);
                        if (cancelled(hooks)) {
                            stop = true;
                            break;
                        }
                    }
                    if (!found)
                        port.CLOSE();
                    if (found || stop)
                        break;
                }
                if (found || stop)
                    break;
            }
            if (found || stop)
                break;
        }
        if (found || stop)
            break;
    }
    if (found)
        return SearchResult::found;
    return stop ? SearchResult::cancelled : SearchResult::notFound;
}

}  // namespace gps
