#pragma once

// The start routine, once the application object exists: sets the program
// up, runs the event loop, shuts down. Returns the process exit code.
int runApplication();

// Puts the makers of the upper subsystems' windows in place (done once by
// runApplication before the start; tests that start the program call it).
void installWindowMakers();
