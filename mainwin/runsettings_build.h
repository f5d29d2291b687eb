// The settings value of a file run, built from the main window once when
// the run starts (as TRANSAUFTRAG builds the transformation request).
#pragma once

#include "foundation/runsettings.h"

class DTAKOORDTRANS;

// The window's file settings, notation kinds, decimals and the numbers of
// the selected systems, as they stand now.
RUNSETTINGS buildRunSettings(const DTAKOORDTRANS& w);
// Only the numbers of the selected systems (after a run changed the target
// system).
void takeRunSystems(const DTAKOORDTRANS& w, RUNSETTINGS& s);
