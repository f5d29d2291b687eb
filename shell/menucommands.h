// The windows that the shell's menu commands open but that live in other
// code: the subsystem that builds a window installs its opener here (at
// start, before the shell's menu is used); a command whose opener is not
// installed does nothing. The commands themselves are WINSHELL operations
// (winshell.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class WINDOW;

// ---- the tool windows of the Window menu ----

// Makes the tool window of a registry key, not shown yet; its constructor
// registers it and checks its menu item. The shell shows it and keeps the
// object until it has been destroyed.
//   "DATEIKONF"  DLGDATEI       (PRODATEIPARAMETER)
//   "NTV2"       DLGNTV2        (PRONTV2)
//   "SUMMULT"    DLGSUMMULT     (PROSUMMULT)
//   "AKTPAR"     DLGAKTPAR      (PROAKTUELLEPARAMETER)
//   "KOORDSYS"   DLGKOORDSYS    (PROUSERKOORDSYSTEM)
//   "BEZSYS"     DLGBEZUGSYS    (PROUSERBEZUGSSYSTEM)
//   "ELLIPSOID"  DLGELLIPSOID   (PROUSERELLIPSOID)
//   "GPS"        DLGGPS         (PROGPS)
//   "EXTRAPAR"   DLGEXTRAPAR    (PROEXTRAPARAMETER)
using ToolWindowMaker = std::function<std::unique_ptr<WINDOW>()>;
void setToolWindowMaker(const std::string& key, ToolWindowMaker maker);  // empty: none
// The maker of a key (empty: none); the windows it makes stay above the
// main window (WINDOW::STAYABOVE), or above the shell while there is none.
ToolWindowMaker toolWindowMaker(const std::string& key);

// ---- the modal dialogs, by the command that opens them ----

// Shows a dialog modally over owner:
//   "PROFARBENEINSTELLEN"  DLGFARBEN, the colours dialog (owner: the shell)
//   "PROEDITOREINSTELLEN"  DLGEDITOR, the file-tools dialog (owner: the shell)
//   "PRODRUCKEN"           DLGFENOUT in mode 0, print windows (owner: the shell)
//   "PROSPEICHERN"         DLGFENOUT in mode 1, save window images (owner: the shell)
//   "HILURHEBERHINWEIS"    DLGURHEBER, the about dialog (owner: the caller's window or the shell)
using DialogOpener = std::function<void(WINDOW& owner)>;
void setDialogOpener(const std::string& command, DialogOpener opener);  // empty: none
DialogOpener dialogOpener(const std::string& command);

// ---- the language chooser of PROSPRACHE ----

// Shows the language chooser modally over owner; the code chosen, or
// nullopt when it was cancelled or the current language was kept. The
// real one is DLGSPRACHE; tests put their own in place of it.
using LanguageChooser = std::function<std::optional<std::string>(WINDOW& owner)>;
void setLanguageChooser(LanguageChooser chooser);  // empty: DLGSPRACHE
std::optional<std::string> chooseLanguage(WINDOW& owner);
