// Computer and installation information: the logged-on user's name, the
// physical memory, the program-files folders and the folder of an installed
// program.
//
// This system has no registry: the program-files folders that the registry
// would name are none, and the help security value is not written. An
// installed program is found through the folders of PATH and the desktop's
// application entries (.desktop files).
#pragma once

#include <string>
#include <vector>

// The logged-on user's name; "" when it cannot be read or has 100
// characters or more.
std::string GETNETUSERNAME();

// nFunc 0: total physical memory in bytes; 1: available physical memory in
// bytes; 100: memory load in percent (0 to 100, whole). Any other number: 0.
double MEMORYEX(int nFunc);

// The program-files folders that the registry names: none here.
std::vector<std::string> GETINSTPATH();

// The folder (ending in "/") that holds the installed program cExe, or "".
// Names are trimmed and compared without regard to case; a trailing ".exe"
// does not count. Searched: the folders of PATH for the program itself, then
// the desktop's application entries (XDG_DATA_HOME and XDG_DATA_DIRS
// "applications" folders) whose program is named like cExe or whose name
// contains cSubDir ("Google Earth"). Without cExe: "".
std::string GETAPPPATH(const std::string& cExe = "", const std::string& cSubDir = "");

// The same search, giving the full path of the program found (an entry's
// program may be named otherwise than cExe), or "".
std::string findInstalledProgram(const std::string& cExe, const std::string& cSubDir = "");
