// The main window of the file benchmarks, in the benchmark's own process:
// it selects the benchmark's transformation (ETRS89 UTM zone 32 to DHDN
// Gauss-Krueger zone 3 through the NTv2 grid BeTA2007) and a file type
// pair (CSV, shapefile or dBase), writes them as a configuration file (*.kna) for the batch command
// file of a whole-process run, and runs the file engine in process for the
// engine figures.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "filetrans/formats.h"
#include "filetrans/rundriver.h"
#include "foundation/globals.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "platform/messagebox.h"
#include "platform/sound.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/winshell.h"

namespace procbench {

// The transformation of every file benchmark, and what the peers get.
// ETRS89 UTM zone 32 on the grid's ETRS89 end, without zone prefix (the grid
// pairs the reference systems: DHDN (BeTA2007) with ETRS89 (BeTA2007)).
constexpr uint16_t kSourceSystem = 637, kSourceRef = 18, kSourceZone = 32;
constexpr uint16_t kTargetSystem = 480, kTargetRef = 17, kTargetZone = 3;  // DHDN GK 3 (BeTA2007), zone prefix
const char* const kPeerSource = "EPSG:25832";
const char* const kPeerTarget = "EPSG:31467";

enum class FileKind { csv, shapefile, dbase };

// The grid file BeTA2007 (BETA2007.gsb) from the program's data or PROJ's;
// empty when neither has it.
inline std::string gridFile() {
    for (const std::string& dir : {std::string(PVX_SOURCE_DIR) + "/resources/geodesy/", std::string("/usr/share/proj/")})
        if (std::filesystem::exists(dir + "BETA2007.gsb"))
            return dir + "BETA2007.gsb";
    return {};
}

class BenchWindow {
public:
    explicit BenchWindow(const std::string& dir) {
        FOLDERSETUP setup;
        setup.programDir = dir + "prog/bin/";
        setup.installedDataDir = std::string(PVX_SOURCE_DIR) + "/resources/";
        setup.dataHome = dir + "home";
        setup.loginName = "bench";
        setup.driveType = [](const std::string&) { return 3u; };
        std::filesystem::create_directories(setup.programDir);
        std::filesystem::create_directories(setup.dataHome);
        setFolderSetup(setup);
        GETPFADE();
        glGreeting = false;
        glConfirmExit = false;
        platform::setMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::IDOK; });
        platform::setSystemSoundPlayer([](const std::string&) { return true; });
        setdllinit();
        shell_ = std::make_unique<WINSHELL>();
        shell_->SHOW();
        DTAKOORDTRANS::setFileEngine(std::make_shared<FILEENGINEIMPL>());
        resetFileFormats(true);
        main_ = std::make_unique<DTAKOORDTRANS>(shell_.get());
        main_->SHOW();
        gcProtocolDir = dir;
        glConfirmFileRun = false;
    }
    ~BenchWindow() {
        main_.reset();
        shell_.reset();
    }

    // Selects the transformation through the catalogue (the German rows
    // that offer both systems) and the file types; false when no row fits.
    bool select(FileKind kind) {
        DTAKOORDTRANS& w = *main_;
        const std::string grid = gridFile();
        if (grid.empty() || !setntvbinautofile(grid.c_str()))
            return false;
        NTV2SETTINGS ntv2 = w.ntv2Settings();
        ntv2._CDATEINAMENTV2 = grid;
        ntv2._LZUORDAUTONTV2 = false;
        w.takeNtv2Settings(ntv2);
        bool found = false;
        auto four = [](int v) {
            std::string s = std::to_string(v);
            return std::string(4 - s.size(), '0') + s;
        };
        for (int country = 1; country <= 80 && !found; ++country) {
            const std::string head = "0004" + four(country);
            w.SYSTEMEINSTELLUNG(head + four(kSourceSystem) + four(kSourceRef) + "1000" + four(kSourceZone) + "T" +
                                    head + four(kTargetSystem) + four(kTargetRef) + "1000" + four(kTargetZone) + "F",
                                0, true);
            const TRANSREQUEST r = w.TRANSAUFTRAG();
            found = r.source.system == kSourceSystem && r.source.reference == kSourceRef &&
                    r.source.zone == kSourceZone && r.source.noZoneNumber && r.target.system == kTargetSystem &&
                    r.target.reference == kTargetRef && r.target.zone == kTargetZone && !r.target.noZoneNumber;
        }
        if (!found || w.systemSelection()._NKOORDTYPQ != 0 || w.systemSelection()._NKOORDTYPZ != 0)
            return false;
        FILESETTINGS f = w.fileSettings();
        f.STANDARDDATEIPARA();
        f._LTEXTQUELL = f._LTEXTZIEL = false;
        f._LCSVQUELL = f._LCSVZIEL = kind == FileKind::csv;
        f._LSHAPEQUELL = f._LSHAPEZIEL = kind == FileKind::shapefile;
        f._LDBASEQUELL = f._LDBASEZIEL = kind == FileKind::dbase;
        f._LSEPARATORQUELL = f._LSEPARATORZIEL = true;
        f._CSEPARATORQUELL = f._CSEPARATORZIEL = ";";
        f._LNACHKOMMAAUTO = false;
        f._NNACHKOMMAANZAHL = 5;
        f._NLESEPOSITION = 2;
        f._LFELDUEBERNAHME = true;
        w.takeFileSettings(f);
        return true;
    }

    // The selection as a configuration file, as the user saves it.
    std::string configFile() const {
        std::string kna = "PLANOVEX KNA\r\n";
        for (const auto& [key, value] : main_->PROFILPRG2ARRAY())
            kna += key + std::string(key.size() < 20 ? 20 - key.size() : 0, ' ') + value + "\r\n";
        return kna;
    }

    // One file run in this process; seconds, negative when it failed.
    double run(const std::string& source, const std::string& target) {
        DTAKOORDTRANS& w = *main_;
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
        if (!w.ACTIVATEDATEIQ(source) || !w.ACTIVATEDATEIZ(target) || !w._LDATEIMODUS)
            return -1;
        const auto t0 = std::chrono::steady_clock::now();
        w.BERECHNEN();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return std::filesystem::exists(target) && std::filesystem::file_size(target) > 0 ? t : -1;
    }

private:
    std::unique_ptr<WINSHELL> shell_;
    std::unique_ptr<DTAKOORDTRANS> main_;
};

}  // namespace procbench
