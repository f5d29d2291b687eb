// Installs the shell's maker of the GPS dialog ("GPS"). The program's start
// routine calls it once, before the shell's menu is used.
#pragma once

void installGpsDialog();
