// How the main window reaches the file transformation engine, which lives
// above it (filetrans/): the calculate command in file mode hands the run
// to the engine (or, shapefile to shapefile, to the one-pass shapefile run),
// and a single calculation that the user asked for hands its protocol entry
// to it, each through the window's run host (koordtrans_runhost.h). The
// program's start routine installs the engine (DTAKOORDTRANS::setFileEngine);
// without one, file mode runs nothing and no protocol is written.
#pragma once

#include <string>

#include "shell/runhost.h"

// Same file on disk: both names reach the same file (device and inode, so
// links and other spellings count), or, while neither exists, the same
// absolute path after "." and ".." are resolved.
bool isSameFile(const std::string& a, const std::string& b);
// The protocol file of the protocol folder (gcProtocolDir + "protocol.log"):
// the same file on disk, or the same name without regard to letter case.
bool isProtocolFile(const std::string& file);
