// Start-up and shutdown: the application object's start routine and the
// program-wide globals that carry their values before it runs.
//
// APPSTART is the whole life of the program: folders and ini file
// (GETPFADE), the runtime settings, the geodetic library, the shell window
// with its greeting pause, the main window, the tool windows that were open
// at the last exit, and the event loop until the shell closes. The shell's
// QUERYCLOSE, CLOSE and AUFRAEUMEN carry out the shutdown (winshell.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/guitypes.h"
#include "platform/window.h"
#include "shell/runflags.h"

class WINSHELL;

// ---- program-wide globals (initial values before the start routine) ----

extern std::string gcVersion;       // "23.25": shell caption, ini version check
extern std::string gcProductTitle;  // "PLANOVEXpro": message box captions, [Copyright] Version
extern bool glGreeting;             // greeting pause of the shell; [Config] Begruessung
extern bool glConfirmExit;          // exit question; [Config] EndeNachfrage
extern bool glFileMode;             // the main window is in file mode
// gl3DMode, glBatchRunning and glFileRunning: shell/runflags.h
// The five user colours and their brushes, and the default colours: five
// empty slots until [Config] is read; empty (NIL) after the shell's clean-up.
extern std::vector<BRUSH> gaBrushes;
extern std::vector<COLOR> gaColours;
extern std::vector<COLOR> gaDefaultColours;
// The main transformation window; set by the main window itself (or by the
// start routine after making it), cleared by the shell's clean-up. Not owning.
extern WINDOW* goMainWin;

// ---- the runtime settings that the start fixes ----

struct RUNTIMESETTINGS {
    bool deletedHidden = false;   // records marked as deleted hidden in DBF tables
    bool ansi = false;            // character data of DBF tables ANSI
    bool century = false;         // four-digit years in date texts
    int dateCountry = 1;          // 5: German order day.month.year
    bool amPm = true;             // false: 24-hour time
    char decimalSeparator = '.';  // of number texts
    int decimals = 2;             // default decimal places of number texts (-1: as needed)
    std::string dbfDriver;        // default DBF table driver
    long long memoryLimit = 0;    // upper limit of dynamic memory in bytes (0: none)
};
// The settings in force: the runtime's defaults until the start fixes them.
const RUNTIMESETTINGS& runtimeSettings();
// Step 2 of the start: fixes the settings in the order the start gives and
// hands those that the platform knows to it (DBF driver, ANSI, deleted
// records, decimal separator).
void fixRuntimeSettings();
// A date as the program writes it: day.month.year with a four-digit year.
std::string dateText(int year, int month, int day);

// ---- the start routine ----

// The maker of the main transformation window, installed by the main
// window's subsystem; the start calls it with the shell as owner and shows
// the window. Without a maker no main window exists.
using MainWindowMaker = std::function<std::unique_ptr<WINDOW>(WINSHELL& shell)>;
void setMainWindowMaker(MainWindowMaker maker);

// APP:START. Steps 1 to 7, the event loop, and the release of the windows
// afterwards. Returns the process exit code: 0 after an orderly end, 1 when
// the start failed (folders, ini file or geodetic library), 2 when a batch
// command file that ended the program ("$APPCLOSE") met an error, so that
// the program that wrote it can tell.
int APPSTART();
constexpr int kExitBatchError = 2;
// The exit code that an orderly end will return (0 until a batch sets it).
void setEndStatus(int status);
int endStatus();

// Steps 1 to 7 of the start, without the event loop: running when the
// shell is up and the loop is to run; failed when the folders, the ini file
// or the library could not be set up (the error box has been shown; no
// window was made); ended when the shell closed during the start.
enum class STARTRESULT { failed, ended, running };
STARTRESULT STARTUP();
// Releases the shell and the main window objects after the event loop; a
// shell that is still open is closed first, through its orderly shutdown
// without the exit question.
void releaseStartedWindows();
// The shell made by STARTUP (null before and after).
WINSHELL* startedShell();

// Asks the application object to quit (step 9 of the shell's CLOSE). Tests
// put their own handler in place of QCoreApplication::quit.
void requestQuit();
void setQuitHandler(std::function<void()> handler);  // empty: the real one

// An end of the session (SIGTERM, SIGINT): the shell closes through its
// orderly shutdown without the exit question; during the start the request
// waits until the start has finished.
void requestSessionEnd();
bool sessionEnding();

// The greeting pause sleeps in steps of 100 ms between message pumps;
// tests put their own sleeper in place of the real one. Once the session
// is ending, pauseSleep returns at once.
void setPauseSleeper(std::function<void(int milliseconds)> sleeper);  // empty: the real one
void pauseSleep(int milliseconds);
