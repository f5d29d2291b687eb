// Makes the main transformation window the program's main window: the
// start routine (shell/startup.h) creates it on the shell through the maker
// installed here.
#pragma once

// Installs the maker of the main window: a DTAKOORDTRANS on the shell,
// lying inside the shell's canvas and filling it.
void installMainWindow();
