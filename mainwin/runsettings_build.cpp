#include "mainwin/runsettings_build.h"

#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_values.h"
#include "shell/startup.h"

RUNSETTINGS buildRunSettings(const DTAKOORDTRANS& w) {
    RUNSETTINGS s;
    static_cast<FILESETTINGS&>(s) = w.fileSettings();
    static_cast<SIDENOTATION&>(s) = static_cast<const SIDENOTATION&>(w.systemSelection());
    takeRunSystems(w, s);
    s.threeD = gl3DMode;
    return s;
}

void takeRunSystems(const DTAKOORDTRANS& w, RUNSETTINGS& s) {
    s.systemSource = koordvalues::wordOfValue(w.COMKOORDQ());
    s.systemTarget = koordvalues::wordOfValue(w.COMKOORDZ());
    s.referenceSource = koordvalues::wordOfValue(w.COMBEZQ());
    s.referenceTarget = koordvalues::wordOfValue(w.COMBEZZ());
}
