#include "app/start.h"

#include <QApplication>

#include "printing/dlgfenout.h"
#include "shell/startup.h"

int runApplication(QApplication& app) {
    // The shell's print and save-as-image commands open the window-output dialog.
    installWindowOutput();
    return APPSTART(app);
}
