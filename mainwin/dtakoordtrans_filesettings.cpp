// DTAKOORDTRANS: the file transformation settings, a part the window owns
// (mainwin/koordtrans_parts.h). The file engine reads them through the run
// settings built at the start of each run; the settings window edits a
// copy and hands it back.
#include "mainwin/dtakoordtrans.h"

void DTAKOORDTRANS::STANDARDDATEIPARA() { fileSettings_.STANDARDDATEIPARA(); }

void DTAKOORDTRANS::SETLOGIC() { fileSettings_.SETLOGIC(); }

void DTAKOORDTRANS::takeFileSettings(const FILESETTINGS& oSettings) {
    // The file names are accepted or refused only by ACTIVATEDATEIQ and
    // ACTIVATEDATEIZ, which check them against each other and the protocol.
    const std::string source = fileSettings_._CDATEINAMEQ;
    const std::string target = fileSettings_._CDATEINAMEZ;
    fileSettings_ = oSettings;
    fileSettings_._CDATEINAMEQ = source;
    fileSettings_._CDATEINAMEZ = target;
    fileSettings_.SETLOGIC();
}
