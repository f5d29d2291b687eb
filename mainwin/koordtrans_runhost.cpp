/*
 * Adapts one main window to the RUNHOST interface through which a file run or a protocol entry
 * reaches it. Each override forwards to a single member, control or method of the window, so the
 * run state, the status text and the chosen systems stay owned by the window and are only read or
 * written here. A missing status or combo control yields empty text and makes setters do nothing,
 * so a run never depends on every control existing.
 */
#include "mainwin/koordtrans_runhost.h"

#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_values.h"
#include "mainwin/runsettings_build.h"
#include "platform/messagebox.h"
#include "shell/config.h"
#include "shell/protocol.h"

namespace {

// The run's progress timer of the main window (its DISPATCH sets the tick).
constexpr int kRunTimer = 1;
constexpr int kTickPeriod = 500;
// The system setting of geographic WGS84 coordinates (system 6, reference
// system 10), as SYSTEMEINSTELLUNG takes it.
const char* const kWgs84Geographic = "000000000000000000000000X000800010006001000000000F";
constexpr uint16_t kGeographic = 6;
constexpr uint16_t kWgs84 = 10;
// The zone list's value of a system without zones.
constexpr uint16_t kNoZones = 1000;

}  // namespace

std::string KOORDTRANSRUNHOST::text(int n) const { return w_._ASPRACHE(n); }

RUNSTATE& KOORDTRANSRUNHOST::runState() { return w_.runState_; }

void KOORDTRANSRUNHOST::controlAccess(bool enable) { w_.CONTROLZUGRIFF(enable); }

// Starting and stopping use the same timer id; the period is kTickPeriod when on and 0 when off.
void KOORDTRANSRUNHOST::runTimer(bool on) { w_.SETTIMERID(kRunTimer, on ? kTickPeriod : 0); }

// Without the status control this returns empty text and setStatusText does nothing.
std::string KOORDTRANSRUNHOST::statusText() const { return w_.oDCTEXT6 ? w_.oDCTEXT6->CAPTION() : std::string(); }

void KOORDTRANSRUNHOST::setStatusText(const std::string& text) {
    if (w_.oDCTEXT6)
        w_.oDCTEXT6->CAPTION(text);
}

// Source before target, each passed in the window's own argument order of x, y, text, then h.
void KOORDTRANSRUNHOST::showValues(const TRANSPOINT& source, const TRANSPOINT& target) {
    w_.SCHREIBEQUELL(source.x, source.y, source.text, source.h);
    w_.SCHREIBEZIEL(target.x, target.y, target.text, target.h);
}

// Both numbers must match: a target with system 6 but any reference other than 10 gives false.
bool KOORDTRANSRUNHOST::targetIsWgs84Geographic() const {
    return w_.chosenZ.system == kGeographic && w_.chosenZ.reference == kWgs84;
}

int KOORDTRANSRUNHOST::askQuestion(const std::string& question) {
    return platform::messageBox(&w_, gcProductTitle, question, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
}

// Applies the fixed setting to the target half only (side 2) and clears the value fields, then
// rebuilds the description from the run's own settings, so the caller gets one that reflects the
// switched target.
RUNDESCRIPTION KOORDTRANSRUNHOST::switchTargetToWgs84(const RUNDESCRIPTION& run) {
    w_.SYSTEMEINSTELLUNG(kWgs84Geographic, 2, true);
    return describeRun(w_, run.settings());
}

// A missing combo leaves its text empty.
PROTOCOLSIDE KOORDTRANSRUNHOST::protocolSide(bool source) const {
    const COMBOBOX* system = source ? w_.oDCCOMKOORDQ : w_.oDCCOMKOORDZ;
    const COMBOBOX* zone = source ? w_.oDCCOMSTRQ : w_.oDCCOMSTRZ;
    const COMBOBOX* reference = source ? w_.oDCCOMBEZQ : w_.oDCCOMBEZZ;
    PROTOCOLSIDE side;
    side.system = system ? system->CURRENTTEXT() : std::string();
    side.zone = zone ? zone->CURRENTTEXT() : std::string();
    side.reference = reference ? reference->CURRENTTEXT() : std::string();
    // Zone rows are 1-based; any row whose value has the word 1000 marks the side as having no
    // zones, whichever row is selected.
    if (zone)
        for (int row = 1; row <= zone->ITEMCOUNT(); ++row)
            if (koordvalues::wordOfValue(zone->GETITEMVALUE(row)) == kNoZones)
                side.noZones = true;
    // numeric is true only for coordinate type 0.
    side.numeric = (source ? w_._NKOORDTYPQ : w_._NKOORDTYPZ) == 0;
    side.systemNumber = source ? w_.chosenQ.system : w_.chosenZ.system;
    side.decimals = source ? w_._NNKSMAXQ : w_._NNKSMAXZ;
    return side;
}

bool KOORDTRANSRUNHOST::extraValuesOpen() const { return extraValuesWindow() != nullptr; }

// Does nothing when no extra-values window is found.
void KOORDTRANSRUNHOST::refreshExtraValues(bool recalculate) {
    if (AktualisierenOffer* extra = extraValuesWindow())
        extra->AKTUALISIEREN(recalculate);
}
