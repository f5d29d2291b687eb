// Other programs on the desktop: finding a program on PATH, starting one
// with an argument vector (never through a shell command line) and the
// desktop's type of a file, by which it chooses the program for it. Names
// and arguments are file-system bytes.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The full path of a program found on PATH; "" when there is none.
std::string findExecutable(const std::string& name);

// Starts the program detached with its arguments; a name without a folder
// is looked for on PATH. False when it cannot be found or started.
bool startDetached(const std::string& program, const std::vector<std::string>& args);

// The desktop's MIME type of a file (by its name and content) followed by
// the type's aliases ("application/vnd.google-earth.kml+xml", ...); empty
// when the desktop knows no type for it.
std::vector<std::string> mimeTypeNames(const std::string& file);

}  // namespace platform
