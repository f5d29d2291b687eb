// Other programs for the user's files, started the way the main window
// starts them for its own files, so that every window that shows a file
// outside the program goes one route (and tests replace it in one place,
// DTAKOORDTRANS::setProgramStarter).
#pragma once

#include <string>
#include <vector>

// Starts a program with an argument vector (never through a shell command
// line), such as the [Config] text editor; FALSE when it did not start.
bool startUserProgram(const std::string& program, const std::vector<std::string>& args);

// The last resort for a text file: the first of the text editors commonly
// installed on a desktop that starts; FALSE when none did.
bool startDesktopTextEditor(const std::string& file);
