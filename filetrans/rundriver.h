// The file run (BERECHNENDATEI) and the file engine that the main window
// calls through its hook (shell/runhost.h), with the run's description (its
// settings and its request) and the window as its host.
//
// The road of one run, in this order:
//   1. (the intermediate records of a run through a shapefile or generate
//      file are the geometry formats' own: nothing to set up here);
//   2. the notation check: an alphanumeric notation on a shapefile or
//      generate side refuses the run (main-window text 46);
//   3. the protocol is opened (its failure does not stop the run), the
//      reader and the writer are taken from the dispatch table (formats.h)
//      and open the source and the target; a
//      generate source, and a generate, KML or GPX target, must carry its
//      name ending (texts 14, 56, 88);
//   4. a refusal writes the notice to the protocol, closes what was opened
//      and ends; nothing else is touched;
//   5. the run starts (runframe.h): glFileRunning, the progress tick, the
//      interface locked;
//   6. the protocol head;
//   7. a KML or GPX target not in geographic WGS84 asks (text 71): Yes sets
//      the target system and the run takes the description that the host
//      built anew for it, No keeps it, Cancel ends the run (text 6); a
//      batch asks nobody: it sets the target system and logs that (text 90);
//   8. the reader prepares (geometry sources convert);
//   9. the run transforms with the request of its description;
//  10. per record: messages are pumped, a cancel request (the calculate
//      button, the run state's _NLAUFSTATUS 2) ends the loop, the reader
//      answers a LESESTATUS, the record is transformed (TRANSFORMIEREN) and
//      written;
//      errors go to the protocol, the first at once to a notice, later ones
//      at most one per progress tick; the fields show a record per tick;
//  11-15. the writer finishes (a cancel pressed meanwhile cancels the run,
//      a failure there is an error of it), the summary is logged, the
//      status text comes back (after a cancel too), the sound;
//  16. every path from 5 on unlocks the interface, stops the tick, clears
//      glFileRunning and closes every file. The end notices (summary,
//      cancel, failed write) are shown only then, so that they are on top
//      of the program's window once it is unlocked.
// The target is put in place only when the run ended normally (not refused,
// not cancelled, no failed write): otherwise an existing target stays as it
// was, byte for byte (targetfile.h).
#pragma once

#include <memory>

#include "filetrans/protocol.h"
#include "shell/runhost.h"

class FILEENGINEIMPL : public FILEENGINE {
public:
    void BERECHNENDATEI(RUNHOST& host, const RUNDESCRIPTION& run) override;
    void SCHREIBEPROTOKOLLWERT(RUNHOST& host, const TRANSPOINT& oSource, const TRANSPOINT& oTarget) override;
    void SCHREIBEPROTOKOLLZEILE(RUNHOST& host, const std::string& cLine) override;
    PROTOKOLL& protocol() { return protocol_; }

private:
    PROTOKOLL protocol_;
};

// The protocol of the installed file engine; null while none is installed.
PROTOKOLL* engineProtocol();

// Makes the engine, adds the program's formats to the dispatch table and
// installs it (the program's start routine calls it).
void installFileEngine();
