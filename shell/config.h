// Program settings in section [Config] of planovex.ini in the user folder:
// the shell's place and size, the language, the five user colours and the
// background gradient, four on/off options, the last-used folders of seven
// file kinds, the tool windows open at exit and the internal viewers and
// external editors. Read once while the shell is built, written once when
// it closes; in between the settings live in the globals below.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/startup.h"

// ---- the settings (globals) ----
extern std::string gcColoursSetting;  // "Farben": 5 x RRRGGGBBB, as read
extern int gnGradient;                // "Gradient": strength of the background gradient
extern int gnGradientDir;             // "GradDir": its direction
extern bool glTooltips;               // "Tooltip"
extern bool glConfirmFileRun;         // "DateiNachfrage"
extern std::string gcSourceDir;       // "DateiPfadQ": last folder of source files
extern std::string gcTargetDir;       // "DateiPfadZ": last folder of target files
extern std::string gcGpsDir;          // "DateiPfadG": last folder of GPS record files
extern std::string gcNtv2Dir;         // "DateiPfadN": last folder of NTv2 grid files
extern std::string gcProtocolDir;     // "DateiPfadP": folder of the protocol file
extern std::string gcConfigDir;       // "DateiPfadK": last folder of settings files
extern std::string gcImageDir;        // "DateiPfadB": last folder of window images
extern bool glTextIntern;             // "TextIntern": text files in the internal viewer
extern bool glDBaseIntern;            // "dBaseIntern": dBase files in the internal viewer
extern std::string gcTextEditor;      // "TextEditor": external text editor ("" for none)
extern std::string gcDBaseEditor;     // "dBaseEditor": external dBase editor ("" for none)
// (glGreeting "Begruessung", glConfirmExit "EndeNachfrage" and gcLanguage
// "Sprache" are declared with the start-up and the foundation.)

// The five default colours (red, green, blue).
std::vector<COLOR> defaultColours();

// A window's place and size as "Ansicht" keeps it: x and y of the lower-left
// corner as the placement reads them back, width and height.
struct WINDOWPLACE {
    int x = 50;
    int y = 50;
    int width = 0;
    int height = 0;
};

// The file: gcUserDir + "planovex.ini".
std::string configFile();

// Reads [Config] into the globals (PROFILLADEN without the window): returns
// the shell's place, with defaultWidth x defaultHeight at 50, 50 when
// "Ansicht" is empty. defaultLanguage gives the language when "Sprache" is
// empty or names no row of the language table.
WINDOWPLACE readConfig(int defaultWidth, int defaultHeight, const std::string& defaultLanguage);

// Writes the globals to [Config] in the order of its keys (PROFILSICHERN
// without the window): "Ansicht" only when a place is given (not while the
// shell is minimised); "FensOffen" the keys of the open tool windows.
void writeConfig(const std::optional<WINDOWPLACE>& place, const std::vector<std::string>& openToolKeys);

// "Ansicht" texts: x, y (and width, height) as five characters each, each
// value kept within -9999 to 99999.
std::string formatPlace(const WINDOWPLACE& place, bool withSize = true);
// Reads the four five-character parts (a missing part reads as 0).
WINDOWPLACE parsePlace(const std::string& text);
// n as a decimal with leading zeros to `width` characters ("-" first for a
// negative value); a wider number keeps all its digits.
std::string zeroPadded(long long n, int width);
// A decimal number at the start of the text (leading blanks skipped); 0
// when it does not begin with one. Fractions are cut.
long long decimalValue(const std::string& text);
