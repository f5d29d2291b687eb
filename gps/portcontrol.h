// Port control without a window: the list of present ports and its
// refresh, opening a port and waiting for NMEA text, and the receiver search
// that tries every line setting on every present port.
//
// The owner's message pump runs while the waits last (hooks.pump); in the
// dialog it lets the serial notifications fill the receive buffer. A port
// counts as connected when a whole NMEA sentence of any talker, with its
// checksum, has arrived within the wait.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gps {

class SERIALMT;
class NMEARECEPTION;

// ---- the port list (CHECKPORTS) ----

struct PortListUpdate {
    bool changed = false;
    std::vector<std::string> ports;
    int selection = 0;  // row from 1; 0 none
};
// current: the list shown now (none before the first refresh); shown: the
// port the combo box shows; found: FINDALLPORTS. The list is rebuilt
// whenever the names differ, also at the same count. A newly present port
// is selected; otherwise the shown port stays selected, or row 1 when it is
// gone.
PortListUpdate refreshPortList(const std::optional<std::vector<std::string>>& current, const std::string& shown,
                               const std::vector<std::string>& found);

// ---- waiting for a receiver ----

// The owner may be closed while the pump runs: once cancelled() has said
// TRUE, the search calls no hook any more and touches only the port and
// the port list it was given.
struct SearchHooks {
    std::function<void()> pump;        // process pending messages once
    std::function<bool()> cancelled;   // the search was cancelled (also within a wait)
    // The combination being tried (rows from 1 of the option lists; the
    // dialog's combo boxes follow it).
    std::function<void(int portRow, int baudValue, int dataBitsValue, int parity, int stopBits)> showing;
};

// TRUE when the text holds a whole NMEA sentence with a matching checksum.
bool nmeaSeen(const std::string& text);

// After a successful OPEN: the dialog's timeouts and queue, the watch
// thread, a blank buffer, then up to `rounds` rounds of pump + 10 ms.
bool waitForNmea(SERIALMT& port, NMEARECEPTION& reception, const SearchHooks& hooks, int rounds = 110);

// BUTOEFFNEN's core: opens with the chosen settings and waits; the port is
// closed again when no NMEA text came.
bool openAndWait(SERIALMT& port, NMEARECEPTION& reception, const std::string& portName, std::uint32_t baud,
                 int dataBits, int parity, int stopBits, const SearchHooks& hooks, int rounds = 110);

enum class SearchResult { found, notFound, cancelled, noPort };

// The receiver search over data bits (8, 7), parity (none, odd, even), stop
// bits (1, 2), the ports from the last to the first, and the rates 4800,
// 9600, 19200, 38400, 57600, 115200, 2400, 1200, 600, 300. A found port stays
// open with its watch running. Works with a single port as well. A cancel
// ends it at the next pump, also in the middle of a wait.
SearchResult RECEIVERSEARCH(SERIALMT& port, NMEARECEPTION& reception, const std::vector<std::string>& ports,
                            const SearchHooks& hooks, int rounds = 110);

}  // namespace gps
