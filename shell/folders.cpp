/*
 * Prepares the folders and ini files at start-up. GETPFADE takes a FOLDERSETUP, which is either
 * the real one from currentFolderSetup or one put in place by setFolderSetup. It then runs in
 * order: it picks the installation kind and program data folder, the user folder and the ini
 * folder, copies help and sample files with copyMissingOrOlder, and creates or updates the ini
 * files by comparing version numbers. Each step runs only when the previous ones succeeded. The
 * chosen folders go into the globals gcProgDataDir, gcUserDir and gcIniDir and the file-local
 * gKind. The first failure's text is shown in a message box.
 */
#include "shell/folders.h"

#include "foundation/numbers.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/instinfo.h"
#include "platform/appinfo.h"
#include "platform/fileio.h"
#include "platform/messagebox.h"
#include "shell/startup.h"

#ifndef PVX_RESOURCES_SOURCE_DIR
// With no compiled-in source directory, developmentDataDir stays "", so GETPFADE never picks the
// development kind.
#define PVX_RESOURCES_SOURCE_DIR ""
#endif

namespace fs = std::filesystem;

std::string gcIniDir;

const char* const kMakerLine = "PLANOVEXpro - geodetic coordinate transformations. All rights reserved.";

namespace {

// A function-local static. setFolderSetup fills or clears it, and currentFolderSetup returns its
// contents before looking at the real system.
std::optional<FOLDERSETUP>& injectedSetup() {
    static std::optional<FOLDERSETUP> setup;
    return setup;
}

// Reset to none at the start of each GETPFADE and set only when a program data folder is found.
INSTALLKIND gKind = INSTALLKIND::none;

// An empty path stays empty, so checks for "" still work after this call.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// Falls back to the parent of the /proc/self/exe link; "" when both ways fail.
std::string programFolder() {
    if (const std::string dir = platform::applicationFolder(); !dir.empty())
        return withSlash(dir);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : withSlash(exe.parent_path().string());
}

std::string homeFolder() {
    // An empty HOME counts as unset, and the password entry is used instead.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

// A decimal number at the start of a text, read as the runtime reads
// numbers; 0 when the text does not begin with one.
double leadingValue(const std::string& text) { return readNumber(text); }

bool isFolder(const std::string& path) {
    return platform::isDirectory(path);
}

// A listed file's modification day, "YYYYMMDD"; "" when the file is missing.
std::string fileDay(const std::string& path) {
    // The path itself is used as the listing pattern. Dates in YYYYMMDD form compare
    // chronologically as strings, which copyMissingOrOlder relies on.
    const auto rows = platform::listDirectory(path, platform::attrNormal | platform::attrHidden);
    return rows.empty() ? std::string() : rows.front().date;
}

bool copyKeepingTime(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return false;
    const auto time = fs::last_write_time(from, ec);
    if (!ec)
        fs::last_write_time(to, time, ec);
    // Succeeds once the content is copied; a failure to carry over the modification time is not
    // reported.
    return true;
}

// Keeps the settings file of an older version beside it as "*.bak" and
// takes it away; a failure leaves the file where it is.
void keepAndErase(const std::string& iniFile) {
    std::error_code ec;
    fs::rename(iniFile, iniFile + ".bak", ec);
}

void writeNewIni(const std::string& iniFile) {
    // Both entries are written into the same file; a new file starts with just the maker line and
    // the current version.
    WRITEINISTRING("Copyright", "Copyright", kMakerLine, iniFile);
    WRITEINISTRING("Copyright", "Version", versionEntry(), iniFile);
}

long long integerPart(double v) {
    // Truncates toward zero, so 3.07 gives 3; this is the major version.
    return static_cast<long long>(std::trunc(v));
}

}  // namespace

FOLDERSETUP currentFolderSetup() {
    if (injectedSetup())
        return *injectedSetup();
    FOLDERSETUP s;
    s.programDir = programFolder();
    if (!s.programDir.empty())
        s.installedDataDir =
            withSlash(fs::path(s.programDir + "../share/planovex").lexically_normal().string());
    s.developmentDataDir = withSlash(PVX_RESOURCES_SOURCE_DIR);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, and home plus "/.local/share" is used instead.
    if (xdg && xdg[0] == '/') {
        s.dataHome = xdg;
    } else {
        const std::string home = homeFolder();
        if (!home.empty())
            s.dataHome = home + "/.local/share";
    }
    s.loginName = GETNETUSERNAME();
    s.driveType = [](const std::string& path) { return GETDRIVETYPDATEI(path); };
    return s;
}

void setFolderSetup(std::optional<FOLDERSETUP> setup) {
    injectedSetup() = std::move(setup);
}

INSTALLKIND installKind() {
    return gKind;
}

std::string versionEntry() {
    return gcProductTitle + " " + gcVersion;
}

double versionNumber(const std::string& entry) {
    // For example, "Title 12.34" reads "12.34" as 12.34. An entry of five characters or fewer is
    // read whole.
    const std::string tail = entry.size() > 5 ? entry.substr(entry.size() - 5) : entry;
    return leadingValue(tail);
}

bool makeFolderPath(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // Errors from create_directories are not checked; the result is whether the folder exists now,
    // so an existing folder gives true.
    return isFolder(path);
}

std::vector<std::string> copyMissingOrOlder(const std::string& fromDir, const std::string& toDir,
                                            const std::vector<std::string>& patterns) {
    std::vector<std::string> names;
    for (const std::string& pattern : patterns) {
        for (const platform::DirEntry& e : platform::listDirectory(fromDir + pattern, platform::attrNormal)) {
            // Every listed name is recorded, whether or not it was copied. A file matched by two
            // patterns appears twice.
            names.push_back(e.name);
            const std::string target = toDir + e.name;
            if (!platform::fileExists(target)) {
                copyKeepingTime(fromDir + e.name, target);
            } else if (e.date > fileDay(target)) {
                copyKeepingTime(fromDir + e.name, target);
            }
        }
    }
    return names;
}

bool GETPFADE() {
    return GETPFADE(currentFolderSetup());
}

bool GETPFADE(const FOLDERSETUP& setup) {
    bool ok = true;
    std::string error;
    gKind = INSTALLKIND::none;
    const std::string programDir = withSlash(setup.programDir);
    // Without a driveType function, the folder is treated as a fixed drive.
    const uint32_t drive = setup.driveType ? setup.driveType(programDir) : platform::driveFixed;

    // 1. Installation kind and program data folder.
    std::string progData;
    // Drive types at or below driveNoRoot count as inaccessible, and the start stops with an
    // error.
    if (drive <= platform::driveNoRoot) {
        ok = false;
        error = "Error on access to directory\n" + programDir;
    } else if (!setup.installedDataDir.empty() && isFolder(setup.installedDataDir)) {
        progData = withSlash(setup.installedDataDir);
        // An installed data folder on a remote drive makes the installation a network one, which
        // moves the ini copy into the shared data folder.
        gKind = drive == platform::driveRemote ? INSTALLKIND::network : INSTALLKIND::local;
    } else if (!setup.developmentDataDir.empty() && isFolder(setup.developmentDataDir)) {
        progData = withSlash(setup.developmentDataDir);
        gKind = INSTALLKIND::development;
    } else {
        ok = false;
        error = "Error on access to directory\n" +
                (setup.installedDataDir.empty() ? programDir : withSlash(setup.installedDataDir));
    }
    if (ok) {
        gcProgDataDir = progData;
        gcIniDir = gKind == INSTALLKIND::network ? progData : std::string();
        // gcUserDir is cleared here and set only when step 2 succeeds, so after a failure it does
        // not point to a folder from a previous run.
        gcUserDir.clear();
    }

    // 2. User folder.
    if (ok) {
        std::string user;
        // The XDG data home comes first. The per-login folder under the program folder is tried
        // only for network installations.
        if (!setup.dataHome.empty() && makeFolderPath(withSlash(setup.dataHome) + "planovex"))
            user = withSlash(setup.dataHome) + "planovex/";
        if (user.empty() && gKind == INSTALLKIND::network && !setup.loginName.empty() &&
            makeFolderPath(programDir + "user/" + setup.loginName))
            user = programDir + "user/" + setup.loginName + "/";
        if (user.empty()) {
            ok = false;
            error = "Error on create the programs data directory";
        } else {
            gcUserDir = user;
            if (gKind != INSTALLKIND::network)
                gcIniDir = gcUserDir;
        }
    }

    // 3. Help pages (both languages) and sample files.
    if (ok) {
        for (const char* language : {"ger", "eng"}) {
            const std::string from = gcProgDataDir + "help/" + language + "/";
            const std::string to = gcUserDir + "help/" + language + "/";
            makeFolderPath(to);
            const std::vector<std::string> listed = copyMissingOrOlder(from, to, {"*.*"});
            // A help folder must list at least one file, and the first one listed must now exist
            // in the user's copy.
            if (listed.empty() || !platform::fileExists(to + listed.front())) {
                ok = false;
                error = "Error on copy files to\n" + gcUserDir;
                break;
            }
        }
    }
    if (ok) {
        const std::string to = gcUserDir + "UserData/";
        // DIRMAKEEX's result is checked by testing the folder again afterwards.
        if (!isFolder(to))
            DIRMAKEEX(to);
        std::vector<std::string> listed;
        if (isFolder(to))
            listed = copyMissingOrOlder(gcProgDataDir + "samples/", to, {"test_*.*", "planovex.$$$"});
        if (!isFolder(to) || listed.empty() || !platform::fileExists(to + listed.front())) {
            ok = false;
            error = "Error on copy files to\n" + to;
        }
    }

    // 4. Ini files.
    if (ok) {
        const std::string iniFile = gcIniDir + "planovex.ini";
        const std::string userIni = gcUserDir + "planovex.ini";
        // The two ini files differ only for a network installation, where gcIniDir is the shared
        // data folder.
        const bool differ = gcIniDir != gcUserDir;
        if (FFILE(iniFile)) {
            const double oldVersion = versionNumber(GETINISTRING("Copyright", "Version", iniFile));
            const double newVersion = leadingValue(gcVersion);
            // For example, old 2.40 and new 3.00 compare major 2 with 3, so the old files are
            // renamed to .bak and recreated below. Old 3.00 and new 3.05 only update the Version
            // entry. An equal or older version leaves the files as they are.
            if (integerPart(newVersion) > integerPart(oldVersion)) {
                keepAndErase(iniFile);
                if (differ)
                    keepAndErase(userIni);
            } else if (newVersion > oldVersion) {
                WRITEINISTRING("Copyright", "Version", versionEntry(), iniFile);
                if (differ)
                    WRITEINISTRING("Copyright", "Version", versionEntry(), userIni);
            }
        }
        // Creates the file on the first start or after the rename above.
        if (!FFILE(iniFile))
            writeNewIni(iniFile);
        if (differ && !FFILE(userIni))
            writeNewIni(userIni);
        // Checked again because WRITEINISTRING's result is not examined.
        if (!FFILE(iniFile)) {
            ok = false;
            error = "Error on create INI-file\n" + iniFile;
        } else if (differ && !FFILE(userIni)) {
            ok = false;
            error = "Error on create INI-file\n" + userIni;
        }
    }

    // 5. The error box.
    if (!ok && !error.empty())
        TEXTBOX(nullptr, gcProductTitle, error, platform::MB_OK | platform::MB_ICONASTERISK).SHOW();
    return ok;
}
