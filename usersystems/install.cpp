#include "usersystems/install.h"

#include <memory>

#include "shell/menucommands.h"
#include "usersystems/dlgbezugsys.h"
#include "usersystems/dlgellipsoid.h"
#include "usersystems/dlgkoordsys.h"

void installUserSystemDialogs() {
    setToolWindowMaker("KOORDSYS", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGKOORDSYS>()); });
    setToolWindowMaker("BEZSYS", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGBEZUGSYS>()); });
    setToolWindowMaker("ELLIPSOID", [] { return std::unique_ptr<WINDOW>(std::make_unique<DLGELLIPSOID>()); });
}
