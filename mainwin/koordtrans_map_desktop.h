// What the map links ask of the desktop besides opening addresses: the
// program registered for a file, starting a program with an argument
// vector (never through a shell command line) and the installation folder
// of Google Earth. DTAKOORDTRANS::setMapDesktop puts test stand-ins in.
#pragma once

#include <string>
#include <vector>

namespace mapdesktop {

// The full path of the program that the desktop opens the file with, "" none.
std::string associatedProgram(const std::string& file);
// Starts the program detached with its arguments; TRUE when it started.
bool startProgram(const std::string& program, const std::vector<std::string>& args);
// GETAPPPATH of the program (folder ending in "/"), "" when not installed.
std::string appPath(const std::string& exe, const std::string& name);
// The Google Earth folders that the three openers remember for the run.
std::string* rememberedFolders();

}  // namespace mapdesktop
