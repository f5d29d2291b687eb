// DTAKOORDTRANS: what the GPS dialog hands over.
#include "mainwin/koordtrans_gps.h"

#include "mainwin/dtakoordtrans.h"

bool DTAKOORDTRANS::fileRunBusy() const {
    return glFileRunning || runState_._NLAUFSTATUS != 0;
}

void DTAKOORDTRANS::takeCsvSource(const CSVSOURCEHANDOVER& oSource) {
    STANDARDDATEIPARA();
    _LTEXTQUELL = false;
    _LCSVQUELL = true;
    _NLESEPOSITION = oSource.nReadPosition;
    _NPUNKTBEZPOS = oSource.nNamePosition;
    _NPUNKTBESPOS = oSource.nDescriptionPosition;
    _NZEILENUEBERLESEN = oSource.nSkipLines;
    _LTEXTZIEL = false;
    const std::string& type = oSource.cTargetType;
    bool* target = &_LTEXTZIEL;
    if (type == "CSV")
        target = &_LCSVZIEL;
    else if (type == "DBF")
        target = &_LDBASEZIEL;
    else if (type == "KML")
        target = &_LKMLZIEL;
    else if (type == "GPX")
        target = &_LGPXZIEL;
    *target = true;
    _LLINIENOBJEKT = oSource.lLineObject;
    _LTEXTUEBERNAHME = oSource.lTextTakeOver;
    _LFILTERUEBERNAHME = oSource.lFilterTakeOver;
    _LFELDUEBERNAHME = oSource.lFieldTakeOver;
    SETLOGIC();
}
