#pragma once

// Puts the file transformation settings window's maker in place, so that
// the Window menu, the main window and the start-up can open it.
void installFileSettingsWindow();
