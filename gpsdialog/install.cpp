/*
 * Registers under "GPS" a maker that returns a new DLGGPS as a WINDOW.
 */
#include "gpsdialog/install.h"

#include <memory>

#include "gpsdialog/dlggps.h"
#include "shell/menucommands.h"

void installGpsDialog() {
    setToolWindowMaker("GPS", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGGPS>()); });
}
