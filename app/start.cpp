#include "app/start.h"

#include <memory>

#include "charts/fractal.h"
#include "charts/fractalwindow.h"
#include "filesettings/install.h"
#include "filetrans/rundriver.h"
#include "geoformats/install.h"
#include "mainwin/dtakoordtrans.h"
#include "gpsdialog/install.h"
#include "mainwin/install.h"
#include "parameters/install.h"
#include "printing/dlgfenout.h"
#include "shell/startup.h"
#include "usersystems/install.h"
#include "viewers/install.h"

// The windows of the upper subsystems are made through makers that the lower
// ones call; they are put in place once, before the shell starts.
void installWindowMakers() {
    installMainWindow();
    installFileEngine();
    installGeoFormats();
    installWindowOutput();
    installFractalObject();
    DTAKOORDTRANS::setFractalWindowMaker(
        [](int nInstance) -> std::unique_ptr<WINDOW> { return std::make_unique<DTAFRAKTALE>(nullptr, nInstance); });
    installFileSettingsWindow();
    installUserSystemDialogs();
    installParameterWindows();
    installGpsDialog();
    installViewers();
}

int runApplication() {
    installWindowMakers();
    return APPSTART();
}
