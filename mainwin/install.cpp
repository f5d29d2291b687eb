#include "mainwin/install.h"

#include <memory>

#include "mainwin/dtakoordtrans.h"
#include "shell/startup.h"
#include "shell/winshell.h"

void installMainWindow() {
    setMainWindowMaker([](WINSHELL& shell) -> std::unique_ptr<WINDOW> {
        auto oMain = std::make_unique<DTAKOORDTRANS>(&shell);
        // The layout's style makes the window a child of the shell's canvas;
        // in there it takes the canvas's size again.
        oMain->SETSTYLE(DTAKOORDTRANS_VO::dialogTemplate().style & platform::WS_CHILD);
        oMain->GROESSENEU();
        return oMain;
    });
}
