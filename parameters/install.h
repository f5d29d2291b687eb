// Installs the shell's makers of the parameter windows ("SUMMULT",
// "AKTPAR", "EXTRAPAR", "NTV2"). The program's start routine calls it once,
// before the shell's menu is used.
#pragma once

void installParameterWindows();
