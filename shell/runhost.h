// How the main window starts a file run, and what a run asks of the window
// while it runs. The file engine (filetrans/) and the geometry formats
// (geoformats/) lie above the main window, so the interfaces between them
// lie here, below both: the main window implements RUNHOST, the engine and
// the one-pass shapefile run are installed by the program's start routine
// and reached through fileEngine() and shapeRun().
//
// A run takes two things from the window: the description of the run
// (RUNDESCRIPTION: its settings and its transformation request, built when
// the run starts) and the host. It never reads a window field.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/runsettings.h"
#include "geodesy/transrequest.h"
#include "platform/fileio.h"
#include "shell/rundescription.h"

// The state of file runs: what one run writes while it runs and what the
// window keeps between runs (the protocol state, the last record's texts).
// It has one owner, the main window; a run reaches it through its host.
struct RUNSTATE {
    using WORD = uint16_t;
    // 0 idle, 1 running, 2 cancellation asked (the calculate button).
    WORD _NLAUFSTATUS = 0;
    // The run's progress tick came (set by the window's run timer, taken by
    // the run).
    bool _LTIMERTICK = false;
    // The protocol file is open; a single calculation asked to be logged.
    bool _LPROTOKOLLOFFEN = false;
    bool _LPROTOKOLLIEREN = false;
    // The protocol file's handle (0: none). The readers and writers keep
    // the handles of the files they open themselves.
    platform::FileHandle _NHANDLEP = 0;
    // The texts of the last record of the last run (_CTEXTVOR ...
    // _CPUNKTBESCHR, _ADBASEVOR, _ADBASENACH).
    RUNTEXTS texts;
};

// What the protocol names of one side: the texts of the selected system,
// zone and reference system as the lists show them, and how a value of the
// side is written (numeric or not, the system number, the decimals).
struct PROTOCOLSIDE {
    std::string system;
    std::string zone;
    std::string reference;
    // The zone list offers "no zones" (list value 1000): no zone line.
    bool noZones = false;
    bool numeric = true;
    uint16_t systemNumber = 0;
    uint16_t decimals = 0;
};

// What a run asks of the window that started it. Everything runs on the GUI
// thread.
class RUNHOST {
public:
    virtual ~RUNHOST() = default;
    // The window's numbered text n in the current language.
    virtual std::string text(int n) const = 0;
    // The run state (cancel request, tick, protocol state, record texts).
    virtual RUNSTATE& runState() = 0;
    // Locks (false) or unlocks (true) the window's controls for a run.
    virtual void controlAccess(bool enable) = 0;
    // Starts (true) or stops the run's progress timer, which sets
    // RUNSTATE::_LTIMERTICK every 500 ms.
    virtual void runTimer(bool on) = 0;
    // The status text (the progress line), read and set.
    virtual std::string statusText() const = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // Shows the last source and target values in the window's fields.
    virtual void showValues(const TRANSPOINT& source, const TRANSPOINT& target) = 0;
    // The target side is geographic WGS84 (system 6, reference system 10).
    virtual bool targetIsWgs84Geographic() const = 0;
    // Asks the question (yes, no, cancel) and answers platform::IDYES,
    // IDNO or IDCANCEL.
    virtual int askQuestion(const std::string& question) = 0;
    // Switches the target side to geographic WGS84 and describes the run
    // anew: the file settings of run, the notations, decimals and request
    // of the switched selection.
    virtual RUNDESCRIPTION switchTargetToWgs84(const RUNDESCRIPTION& run) = 0;
    // The protocol's view of the source (true) or the target side.
    virtual PROTOCOLSIDE protocolSide(bool source) const = 0;
    // The extra-values window is open: a run that starts now reports to it.
    virtual bool extraValuesOpen() const = 0;
    // Has the open extra-values window show the extra values of the last
    // calculation (recalculate: it has the main window calculate the single
    // value again); nothing while it is closed. The window may close
    // whenever messages are pumped, so the host looks for it at each call.
    virtual void refreshExtraValues(bool recalculate) = 0;
};

// The file transformation engine (filetrans/).
class FILEENGINE {
public:
    virtual ~FILEENGINE() = default;
    // BERECHNENDATEI: runs one file transformation of the described source
    // file into its target file to its end (or its cancellation) before it
    // returns. Expects _NLAUFSTATUS = 1 and file mode.
    virtual void BERECHNENDATEI(RUNHOST& host, const RUNDESCRIPTION& run) = 0;
    // SCHREIBEPROTOKOLLWERT: appends the entry of one single calculation
    // (source values after the source adjustments, target values after the
    // target adjustments) to protocol.log.
    virtual void SCHREIBEPROTOKOLLWERT(RUNHOST& host, const TRANSPOINT& oSource, const TRANSPOINT& oTarget) = 0;
    // Appends one line to protocol.log, opening and closing it around it
    // (outside a run).
    virtual void SCHREIBEPROTOKOLLZEILE(RUNHOST& host, const std::string& cLine) {}
};

// The one file engine of the program (null until the start routine sets it).
FILEENGINE* fileEngine();
void setFileEngine(std::shared_ptr<FILEENGINE> engine);

// The one-pass shapefile-to-shapefile run (BERECHNENSHAPE), installed by the
// geometry formats. A run with a shapefile source and a shapefile target
// goes there instead of the file engine; without an installed run it goes
// to the file engine.
using SHAPERUN = std::function<void(RUNHOST& host, const RUNDESCRIPTION& run)>;
void setShapeRun(SHAPERUN run);
// The installed run; empty when none is installed.
const SHAPERUN& shapeRun();
