// The transformation protocol protocol.log in the protocol folder: ANSI
// text with CR LF line ends that records every file run (a block with the
// file names and the systems, its error lines and its summary) and every
// single calculation the user asked for (a value line under a block that
// names the systems).
//
// The file is created anew once per program start, at its first successful
// opening, so the protocol of the previous start stays readable until then;
// every later opening appends, also after an opening that failed, so
// nothing logged since the start is ever erased. One PROTOKOLL lives in the
// file engine, which the start routine makes once per program start.
#pragma once

#include <string>

#include "platform/fileio.h"
#include "shell/runhost.h"

class PROTOKOLL {
public:
    // OEFFNENDATEIP: opens the file for writing at its end (creating it
    // anew at the first opening of the program start); the handle goes to
    // the run state's _NHANDLEP and the result to _LPROTOKOLLOFFEN. No notice
    // on failure.
    bool OPEN(RUNHOST& host);
    // SCHLIESSENDATEIP: closes it (a failed handle is only cleared).
    void CLOSE(RUNHOST& host);
    // The line and CR LF, when the protocol is open. A failed write closes
    // the protocol (_LPROTOKOLLOFFEN false) and shows one notice, the file
    // name and text 19; the protocol never stops a transformation.
    void WRITELINE(RUNHOST& host, const std::string& line);
    // An empty line when the file already holds something.
    void SEPARATOR(RUNHOST& host);
    // SCHREIBEPROTOKOLLKOPF: the head of a file-run block (the file names and
    // the systems).
    void SCHREIBEPROTOKOLLKOPF(RUNHOST& host, const std::string& source, const std::string& target);
    // SCHREIBEPROTOKOLLWERT: one single-calculation entry; opens and closes
    // the file around it; the same value line twice in a row is written once.
    void SCHREIBEPROTOKOLLWERT(RUNHOST& host, const TRANSPOINT& source, const TRANSPOINT& target);

    // The lines that name the systems of both sides (source, arrow line,
    // target, short rule), CR LF after each.
    static std::string systemBlock(const RUNHOST& host);
    // The value line of a single calculation.
    static std::string valueLine(const RUNHOST& host, const TRANSPOINT& source, const TRANSPOINT& target);
    // gcProtocolDir + "protocol.log".
    static std::string fileName();

private:
    // Writes bytes to the open protocol; on failure as WRITELINE says.
    void put(RUNHOST& host, const std::string& bytes);

    bool startedFresh_ = false;
    std::string lastBlock_ = "X";
    std::string lastValue_ = "X";
};
