// Folders and ini set-up: the first step of the start. GETPFADE decides
// what kind of installation the program runs from, chooses the program data
// folder (gcProgDataDir), the folder of the ini copy that carries the
// version (gcIniDir) and the user folder (gcUserDir), creates the user's
// folders, copies the help pages and the sample files into them when they
// are missing or older, and creates or updates planovex.ini, resetting the
// settings when a new major version starts for the first time.
//
// The folders on this system:
// - program data: the installation's "share/planovex/" beside the program's
//   "bin/" folder; a program run from the build tree uses the source tree's
//   resources/ instead (the development data folder, compiled in);
// - user folder: $XDG_DATA_HOME/planovex/ (default ~/.local/share/planovex/)
//   with planovex.ini, the batch file and the sub-folder "UserData/";
// - ini folder: the user folder, or the shared program data folder when the
//   program lies on a network file system.
// Help pages: "help/ger/" and "help/eng/" of the program data folder go to
// the same sub-folders of the user folder; the samples "test_*.*" and
// "planovex.$$$" of "samples/" go to "UserData/".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The folder of the ini copy that carries [Copyright] Version, ending in "/";
// empty until GETPFADE has run.
extern std::string gcIniDir;

// What GETPFADE looks at; currentFolderSetup() gives the real values.
struct FOLDERSETUP {
    std::string programDir;          // folder of the running program, ending in "/"
    std::string installedDataDir;    // the installation's program data folder, ending in "/"
    std::string developmentDataDir;  // the source tree's resources, ending in "/" ("" for none)
    std::string dataHome;            // $XDG_DATA_HOME, else $HOME/.local/share ("" for neither)
    std::string loginName;           // the user's login name
    // The drive type of a path (platform/fileio.h DriveType numbers).
    std::function<uint32_t(const std::string&)> driveType;
};
FOLDERSETUP currentFolderSetup();
// Tests put their own set-up in place of the real one (nullopt: the real).
void setFolderSetup(std::optional<FOLDERSETUP> setup);

// The installation kinds.
enum class INSTALLKIND { none, network, local, development };
INSTALLKIND installKind();  // of the last GETPFADE

// TRUE when the folders and the ini files are ready. FALSE after an error,
// whose text has then been shown in an information box (caption
// gcProductTitle). Runs once per start, before anything else.
bool GETPFADE();
bool GETPFADE(const FOLDERSETUP& setup);

// The [Copyright] Version value: gcProductTitle + " " + gcVersion.
std::string versionEntry();
// The version number of a Version value: its last five characters read as a
// decimal number; 0 when missing or not a number.
double versionNumber(const std::string& entry);
// The maker line of [Copyright] Copyright.
extern const char* const kMakerLine;

// Creates every missing level of a folder path; TRUE when the folder exists
// afterwards (a plain file in the way gives FALSE).
bool makeFolderPath(const std::string& path);
// Lists the files of the patterns in fromDir (one listing, patterns in
// turn) and copies each into toDir when toDir lacks it or the listed file's
// day is later than the day of the copy (the time of day does not count);
// a copy keeps the listed file's modification time. Returns the names of
// the listing in its order. A failed copy is not reported.
std::vector<std::string> copyMissingOrOlder(const std::string& fromDir, const std::string& toDir,
                                            const std::vector<std::string>& patterns);
