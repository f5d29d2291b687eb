// The settings value of a file run, built from the main window once when
// the run starts (as TRANSAUFTRAG builds the transformation request), and
// the record texts that a run starts from and hands back.
#pragma once

#include "foundation/runsettings.h"

class DTAKOORDTRANS;

// The window's file settings, notation kinds, decimals and the numbers of
// the selected systems, as they stand now.
RUNSETTINGS buildRunSettings(const DTAKOORDTRANS& w);
// Only the numbers of the selected systems (after a run changed the target
// system).
void takeRunSystems(const DTAKOORDTRANS& w, RUNSETTINGS& s);
// The window's record texts, and back: the window keeps the last record's
// texts between runs.
RUNTEXTS runTextsOf(const DTAKOORDTRANS& w);
void keepRunTexts(DTAKOORDTRANS& w, const RUNTEXTS& t);
