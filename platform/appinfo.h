// What the running program and its system tell about themselves, and the
// event loop's later work and end: the few application-wide services that
// code above this layer asks for.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The folder of the program's executable as the application object knows
// it (file-system bytes, no trailing slash); "" before the application
// object exists.
std::string applicationFolder();

// The name of the system's locale: "de_DE", "en_US", "C".
std::string systemLocaleName();

// A readable name of the operating system and its version (UTF-8).
std::string operatingSystemName();

// The version of the GUI toolkit in use ("6.4.2").
std::string toolkitVersion();

// Runs the event loop until it is ended; the loop's exit code.
int runEventLoop();

// From now on SIGTERM and SIGINT reach the handler on the GUI thread,
// through a socket pair, and are unblocked: one that came while they were
// blocked arrives now. The first call sets the route; later calls do
// nothing. Needs the application object.
void routeTerminationSignals(std::function<void()> handler);

// Ends the event loop with code 0 without asking any window to close. An
// end asked for before the loop runs is asked for again once it runs, so
// that it is not lost. Nothing happens without an application object.
void exitEventLoop();

// Runs the task once, when the event loop next takes its turn (after the
// work in hand has returned).
void runSoon(std::function<void()> task);

}  // namespace platform
