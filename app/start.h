#pragma once

class QApplication;

// The start routine: sets the program up, runs the event loop, shuts down.
// Returns the process exit code.
int runApplication(QApplication& app);
