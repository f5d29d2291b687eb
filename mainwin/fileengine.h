// How the main window reaches the file transformation engine, which lives
// above it (filetrans/): the calculate command in file mode hands the run
// to the engine, and a single calculation that the user asked for hands
// its protocol entry to it. The program's start routine installs the
// engine (DTAKOORDTRANS::setFileEngine); without one, file mode runs
// nothing and no protocol is written.
#pragma once

#include <string>

class DTAKOORDTRANS;
struct TRANSPOINT;

class FILEENGINE {
public:
    virtual ~FILEENGINE() = default;
    // BERECHNENDATEI: runs one file transformation of the window's source
    // file into its target file to its end (or its cancellation) before it
    // returns. Expects _NLAUFSTATUS = 1 and file mode.
    virtual void BERECHNENDATEI(DTAKOORDTRANS& oWin) = 0;
    // SCHREIBEPROTOKOLLWERT: appends the entry of one single calculation
    // (source values after the source adjustments, target values after the
    // target adjustments) to protocol.log.
    virtual void SCHREIBEPROTOKOLLWERT(DTAKOORDTRANS& oWin, const TRANSPOINT& oSource, const TRANSPOINT& oTarget) = 0;
    // Appends one line to protocol.log, opening and closing it around it
    // (outside a run).
    virtual void SCHREIBEPROTOKOLLZEILE(DTAKOORDTRANS& oWin, const std::string& cLine) {}
};

// The one file engine of the program (null until the start routine sets it).
FILEENGINE* fileEngine();

// Same file on disk: both names reach the same file (device and inode, so
// links and other spellings count), or, while neither exists, the same
// absolute path after "." and ".." are resolved.
bool isSameFile(const std::string& a, const std::string& b);
// The protocol file of the protocol folder (gcProtocolDir + "protocol.log"):
// the same file on disk, or the same name without regard to letter case.
bool isProtocolFile(const std::string& file);
