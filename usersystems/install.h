// Hands the shell the makers of the user-defined systems' tool windows
// ("KOORDSYS", "BEZSYS", "ELLIPSOID"). Called once at start, before the
// shell's menu is used.
#pragma once

void installUserSystemDialogs();

// Brings the user ellipsoid dialog to the top, or makes and shows it.
void openUserEllipsoidDialog();
