#include "mainwin/runsettings_build.h"

#include "mainwin/dtakoordtrans.h"

RUNDESCRIPTION describeRun(const DTAKOORDTRANS& w) { return describeRun(w, w.fileSettings()); }

RUNDESCRIPTION describeRun(const DTAKOORDTRANS& w, const FILESETTINGS& files) {
    return RUNDESCRIPTION(files, w.systemSelection(), w.TRANSAUFTRAG());
}
