#include "filesettings/install.h"

#include <memory>

#include "filesettings/dlgdatei.h"
#include "shell/menucommands.h"

void installFileSettingsWindow() {
    setToolWindowMaker("DATEIKONF", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGDATEI>()); });
}
