#include "mainwin/runsettings_build.h"

#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_values.h"
#include "shell/startup.h"

RUNSETTINGS buildRunSettings(const DTAKOORDTRANS& w) {
    RUNSETTINGS s;
    static_cast<FILESETTINGS&>(s) = w.fileSettings();

    s._NKOORDTYPQ = w._NKOORDTYPQ;
    s._NKOORDTYPZ = w._NKOORDTYPZ;
    s._NNKSMAXQX = w._NNKSMAXQX;
    s._NNKSMAXQY = w._NNKSMAXQY;
    s._NNKSMAXQH = w._NNKSMAXQH;
    s._NNKSMAXQ = w._NNKSMAXQ;
    s._NNKSMAXZX = w._NNKSMAXZX;
    s._NNKSMAXZY = w._NNKSMAXZY;
    s._NNKSMAXZH = w._NNKSMAXZH;
    s._NNKSMAXZ = w._NNKSMAXZ;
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
