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

class DTAKOORDTRANS;
struct TRANSPOINT;

class PROTOKOLL {
public:
    // OEFFNENDATEIP: opens the file for writing at its end (creating it
    // anew at the first opening of the program start); the handle goes to
    // the window's _NHANDLEP and the result to _LPROTOKOLLOFFEN. No notice
    // on failure.
    bool OPEN(DTAKOORDTRANS& w);
    // SCHLIESSENDATEIP: closes it (a failed handle is only cleared).
    void CLOSE(DTAKOORDTRANS& w);
    // The line and CR LF, when the protocol is open. A failed write closes
    // the protocol (_LPROTOKOLLOFFEN false) and shows one notice, the file
    // name and text 19; the protocol never stops a transformation.
    void WRITELINE(DTAKOORDTRANS& w, const std::string& line);
    // An empty line when the file already holds something.
    void SEPARATOR(DTAKOORDTRANS& w);
    // SCHREIBEPROTOKOLLKOPF: the head of a file-run block.
    void SCHREIBEPROTOKOLLKOPF(DTAKOORDTRANS& w);
    // SCHREIBEPROTOKOLLWERT: one single-calculation entry; opens and closes
    // the file around it; the same value line twice in a row is written once.
    void SCHREIBEPROTOKOLLWERT(DTAKOORDTRANS& w, const TRANSPOINT& source, const TRANSPOINT& target);

    // The lines that name the systems of both sides (source, arrow line,
    // target, short rule), CR LF after each.
    static std::string systemBlock(DTAKOORDTRANS& w);
    // The value line of a single calculation.
    static std::string valueLine(DTAKOORDTRANS& w, const TRANSPOINT& source, const TRANSPOINT& target);
    // gcProtocolDir + "protocol.log".
    static std::string fileName();

private:
    // Writes bytes to the open protocol; on failure as WRITELINE says.
    void put(DTAKOORDTRANS& w, const std::string& bytes);

    bool startedFresh_ = false;
    std::string lastBlock_ = "X";
    std::string lastValue_ = "X";
};
