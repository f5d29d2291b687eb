#include "shell/startup.h"

#include "controls/keyforward.h"
#include "platform/appinfo.h"
#include "platform/runtime.h"
#include "shell/dlgdateitools.h"
#include "shell/dlgfarben.h"
#include "shell/dlgurheber.h"
#include "shell/folders.h"
#include "shell/menucommands.h"
#include "shell/libstart.h"
#include "shell/winshell.h"

namespace {

MainWindowMaker& mainWindowMaker() {
    static MainWindowMaker maker;
    return maker;
}

std::unique_ptr<WINSHELL> gShell;
std::unique_ptr<WINDOW> gMainWindow;
bool gStarting = false;
bool gSessionEnding = false;
bool gEndPending = false;
int gEndStatus = 0;

bool shellOpen() {
    return gShell && !gShell->isDestroyed();
}

}  // namespace

void setEndStatus(int status) { gEndStatus = status; }
int endStatus() { return gEndStatus; }

void setMainWindowMaker(MainWindowMaker maker) {
    mainWindowMaker() = std::move(maker);
}

WINSHELL* startedShell() {
    return gShell.get();
}

bool sessionEnding() {
    return gSessionEnding;
}

void requestSessionEnd() {
    gSessionEnding = true;
    if (gStarting) {
        gEndPending = true;
        return;
    }
    if (goShell)
        goShell->ENDWINDOW();
    else
        requestQuit();
}

STARTRESULT STARTUP() {
    gStarting = true;
    gSessionEnding = false;
    gEndPending = false;
    gEndStatus = 0;
    struct Done {
        ~Done() { gStarting = false; }
    } done;

    // 1. Folders and ini file.
    if (!GETPFADE()) {
        platform::pumpMessages();
        return STARTRESULT::failed;
    }
    // 2. Runtime settings.
    fixRuntimeSettings();
    // 3. and 4. The geodetic library.
    if (!startGeodeticLibrary())
        return STARTRESULT::failed;
    // 5. The shell, with its greeting pause. Keys typed into any control
    // reach their window's handlers, and the shell's menu opens the settings
    // dialogs.
    installKeyForwarding();
    setDialogOpener("PROFARBENEINSTELLEN", openDlgFarben);
    setDialogOpener("PROEDITOREINSTELLEN", openDlgEditor);
    setDialogOpener("HILURHEBERHINWEIS", openDlgUrheber);
    gShell = std::make_unique<WINSHELL>(nullptr);
    gShell->SHOW();
    // 6. The main window.
    if (shellOpen() && mainWindowMaker()) {
        gMainWindow = mainWindowMaker()(*gShell);
        if (gMainWindow) {
            if (!goMainWin)
                goMainWin = gMainWindow.get();
            gMainWindow->SHOW();
        }
    }
    // 7. The tool windows of the last run.
    if (shellOpen())
        gShell->FENSTEROEFFNEN();
    gStarting = false;
    if (gEndPending && shellOpen())
        gShell->ENDWINDOW();
    // A batch command file that waits at the start runs as soon as the loop
    // does, not only at the shell's first timer tick seconds later.
    if (shellOpen())
        platform::runSoon([] {
            if (shellOpen() && goMainWin)
                gShell->BATCHWORK();
        });
    return shellOpen() ? STARTRESULT::running : STARTRESULT::ended;
}

void releaseStartedWindows() {
    if (shellOpen()) {
        gSessionEnding = true;
        gShell->ENDWINDOW();
    }
    gMainWindow.reset();
    gShell.reset();
    if (goMainWin)
        goMainWin = nullptr;
}

int APPSTART() {
    // A termination signal is an orderly end of the session; one that came
    // while the program was setting itself up (main blocks them) arrives now.
    platform::routeTerminationSignals([] { requestSessionEnd(); });
    const STARTRESULT result = STARTUP();
    if (result == STARTRESULT::running)
        platform::runEventLoop();
    releaseStartedWindows();
    return result == STARTRESULT::failed ? 1 : gEndStatus;
}
