/*
 * Registers makers for the three user-system tool windows, and opens the ellipsoid dialog on
 * demand, reusing an open one.
 */
#include "usersystems/install.h"

#include <memory>

#include "shell/menucommands.h"
#include "shell/registry.h"
#include "shell/winshell.h"
#include "usersystems/dlgbezugsys.h"
#include "usersystems/dlgellipsoid.h"
#include "usersystems/dlgkoordsys.h"

void installUserSystemDialogs() {
    setToolWindowMaker("KOORDSYS", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGKOORDSYS>()); });
    setToolWindowMaker("BEZSYS", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGBEZUGSYS>()); });
    setToolWindowMaker("ELLIPSOID", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGELLIPSOID>()); });
}

void openUserEllipsoidDialog() {
    if (!goShell)
        return;
    WINDOW* open = nullptr;
    // When a window is already open under "ELLIPSOID", it is brought forward instead of a second
    // one being made.
    if (goShell->WINGET("ELLIPSOID", &open) && open) {
        bringToFront(open);
        return;
    }
    const ToolWindowMaker maker = toolWindowMaker("ELLIPSOID");
    if (!maker)
        return;
    std::unique_ptr<WINDOW> made = maker();
    // Ownership of the new window passes to the shell before it is shown.
    if (made)
        goShell->keepWindow(std::move(made))->SHOW();
}
