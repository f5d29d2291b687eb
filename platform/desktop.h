// What the program hands to the desktop: web addresses and documents opened
// with the program the desktop associates with them (browser, PDF reader,
// mail program), and the printer set-up dialog. Tests put their own
// handlers in place of the real ones.
#pragma once

#include <functional>
#include <string>

class WINDOW;

namespace platform {

class PRINTINGDEVICE;

// Opens an address ("https://...", "mailto:...") or a document path with the
// desktop's program for it; never through a shell command line. True when
// the desktop took it; callers that report nothing may ignore the result.
bool openUrl(const std::string& address);
// The opener that openUrl uses (empty: the desktop's, QDesktopServices).
void setUrlOpener(std::function<bool(const std::string& address)> opener);

// The print system's set-up dialog for a printing device, modal over the
// owner: printer, orientation and the printer's own settings. True when
// the user confirmed it; the device then holds the choice. False when it
// was cancelled or could not be shown; the device may have changed then.
bool printerSetupDialog(WINDOW* owner, PRINTINGDEVICE& device);
// The dialog that printerSetupDialog shows (empty: the print system's).
void setPrinterSetupHandler(std::function<bool(WINDOW* owner, PRINTINGDEVICE& device)> handler);

}  // namespace platform
