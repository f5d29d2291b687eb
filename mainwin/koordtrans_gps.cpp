// DTAKOORDTRANS: what the GPS dialog hands over.
#include "mainwin/koordtrans_gps.h"

#include "mainwin/dtakoordtrans.h"

// TRUE when the global file-run flag is set or the run status is non-zero, so a run whose
// cancellation is still pending also counts as busy.
bool DTAKOORDTRANS::fileRunBusy() const {
    return glFileRunning || runState_._NLAUFSTATUS != 0;
}

void DTAKOORDTRANS::takeCsvSource(const CSVSOURCEHANDOVER& oSource) {
    // Starts from the default file settings, so only the fields written below differ from them
    // afterwards.
    STANDARDDATEIPARA();
    fileSettings_._LTEXTQUELL = false;
    fileSettings_._LCSVQUELL = true;
    fileSettings_._NLESEPOSITION = oSource.nReadPosition;
    fileSettings_._NPUNKTBEZPOS = oSource.nNamePosition;
    fileSettings_._NPUNKTBESPOS = oSource.nDescriptionPosition;
    fileSettings_._NZEILENUEBERLESEN = oSource.nSkipLines;
    fileSettings_._LTEXTZIEL = false;
    const std::string& type = oSource.cTargetType;
    // The pointer falls back to the text target that was just cleared, so any type code other than
    // the four below, "XLS" for example, sets the text target again.
    bool* target = &fileSettings_._LTEXTZIEL;
    if (type == "CSV")
        target = &fileSettings_._LCSVZIEL;
    else if (type == "DBF")
        target = &fileSettings_._LDBASEZIEL;
    else if (type == "KML")
        target = &fileSettings_._LKMLZIEL;
    else if (type == "GPX")
        target = &fileSettings_._LGPXZIEL;
    *target = true;
    fileSettings_._LLINIENOBJEKT = oSource.lLineObject;
    fileSettings_._LTEXTUEBERNAHME = oSource.lTextTakeOver;
    fileSettings_._LFILTERUEBERNAHME = oSource.lFilterTakeOver;
    fileSettings_._LFELDUEBERNAHME = oSource.lFieldTakeOver;
    // Called last, after every field from oSource has been written.
    SETLOGIC();
}
