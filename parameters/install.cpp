/*
 * Registers one maker per parameter window with the shell under that window's key; each maker
 * builds a new window on demand and hands it back as a WINDOW held in a unique_ptr.
 */
#include "parameters/install.h"

#include <memory>

#include "parameters/dlgaktpar.h"
#include "parameters/dlgextrapar.h"
#include "parameters/dlgntv2.h"
#include "parameters/dlgsummult.h"
#include "shell/menucommands.h"

void installParameterWindows() {
    setToolWindowMaker("SUMMULT", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGSUMMULT>()); });
    setToolWindowMaker("AKTPAR", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGAKTPAR>()); });
    setToolWindowMaker("EXTRAPAR", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGEXTRAPAR>()); });
    setToolWindowMaker("NTV2", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGNTV2>()); });
}
