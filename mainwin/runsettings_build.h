// The description of a file run (shell/rundescription.h), built from the
// main window once when the run starts, and anew when the run switched the
// window's target system.
#pragma once

#include "shell/rundescription.h"

class DTAKOORDTRANS;

// The window's file settings, the notation kinds and decimals of both sides
// and its transformation request, as they stand now.
RUNDESCRIPTION describeRun(const DTAKOORDTRANS& w);
// The same with the file settings of a run that is already under way: a
// run keeps the files it started with.
RUNDESCRIPTION describeRun(const DTAKOORDTRANS& w, const FILESETTINGS& files);
