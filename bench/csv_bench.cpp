// A CSV file run through the whole engine (main window in file mode, the
// CSV reader, the per-record library call, the CSV writer, the protocol and
// the throttled notices) on generated files of UTM zone 32 (ETRS89) points,
// to 3-degree Gauss-Krueger zone 3 (DHDN), beside PROJ's cs2cs with the
// same operation and GDAL's ogr2ogr (CSV to CSV) on the same file. Prints
// the three times, the ratios and the engine's peak memory for 100 k and
// 1 M lines.
//
// Run from a Release build: build/release/bench/csv_bench [lines ...]
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

namespace {

using Clock = std::chrono::steady_clock;

// cs2cs and GDAL get the engine's operation spelled out: ETRS89 taken as
// WGS 84, DHDN by the 7-parameter position-vector shift (EPSG 1777).
const char* const kUtm32 = "+proj=utm +zone=32 +ellps=GRS80 +towgs84=0,0,0,0,0,0,0 +units=m +no_defs";
const char* const kGk3 =
    "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel "
    "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7 +units=m +no_defs";

void say(const std::string& s) {
    std::fputs((s + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string fixed(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

double seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

// The peak resident size since the last reset, in MiB (Linux).
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peakMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// name;easting;northing per line, CR LF; a CSV head for GDAL's copy.
void generate(const std::string& path, const std::string& gdalPath, int lines) {
    std::ofstream out(path, std::ios::binary), gdal(gdalPath, std::ios::binary);
    gdal << "name,x,y\n";
    char buf[96];
    for (int i = 0; i < lines; ++i) {
        const double e = 420000.0 + (i % 1000) * 170.123 + (i / 1000) * 0.0007;
        const double n = 5250000.0 + (i / 1000) * (750000.0 / (lines / 1000 + 1)) + (i % 7) * 0.0001;
        const int len = std::snprintf(buf, sizeof buf, "P%d;%.4f;%.4f\r\n", i, e, n);
        out.write(buf, len);
        const int glen = std::snprintf(buf, sizeof buf, "P%d,%.4f,%.4f\n", i, e, n);
        gdal.write(buf, glen);
    }
}

// Runs a program with an argument vector; its stdin and stdout are files.
// Seconds, or a negative value when it could not be run or failed.
double runTool(const std::string& exe, const std::vector<std::string>& args, const std::string& in,
               const std::string& out) {
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (!in.empty() && !std::freopen(in.c_str(), "rb", stdin))
            _exit(127);
        if (!out.empty() && !std::freopen(out.c_str(), "wb", stdout))
            _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double t = seconds(t0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1;
}

std::vector<std::string> split(const char* s) {
    std::vector<std::string> out;
    std::string word;
    for (const char* p = s;; ++p) {
        if (*p == ' ' || *p == 0) {
            if (!word.empty())
                out.push_back(word);
            word.clear();
            if (*p == 0)
                break;
        } else {
            word += *p;
        }
    }
    return out;
}

class Bench {
public:
    explicit Bench(const std::string& dir) : dir_(dir) {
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
    ~Bench() {
        main_.reset();
        shell_.reset();
    }

    // One file run; seconds, negative when it failed.
    double run(const std::string& source, const std::string& target) {
        DTAKOORDTRANS& w = *main_;
        auto choose = [](COMBOBOX* list, double value) {
            list->FILLUSING({{"entry", USUAL(value)}});
            list->SELECTITEM(1);
        };
        choose(w.oDCCOMKOORDQ, 535);
        choose(w.oDCCOMBEZQ, 4);
        choose(w.oDCCOMEINHQ, 1000);
        choose(w.oDCCOMSTRQ, 32);
        w.OHNESTRQ(USUAL(true));
        choose(w.oDCCOMKOORDZ, 2);
        choose(w.oDCCOMBEZZ, 1);
        choose(w.oDCCOMEINHZ, 1000);
        choose(w.oDCCOMSTRZ, 3);
        w.OHNESTRZ(USUAL(false));
        w._NKOORDTYPQ = w._NKOORDTYPZ = 0;
        w.STANDARDDATEIPARA();
        w._LTEXTQUELL = w._LTEXTZIEL = false;
        w._LCSVQUELL = w._LCSVZIEL = true;
        w._LSEPARATORQUELL = w._LSEPARATORZIEL = true;
        w._CSEPARATORQUELL = w._CSEPARATORZIEL = ";";
        w._LNACHKOMMAAUTO = false;
        w._NNACHKOMMAANZAHL = 4;
        w._NLESEPOSITION = 2;
        w._LFELDUEBERNAHME = true;
        w.SETLOGIC();
        if (!w.ACTIVATEDATEIQ(source) || !w.ACTIVATEDATEIZ(target) || !w._LDATEIMODUS)
            return -1;
        const Clock::time_point t0 = Clock::now();
        w.BERECHNEN();
        const double t = seconds(t0);
        return std::filesystem::exists(target) && std::filesystem::file_size(target) > 0 ? t : -1;
    }

private:
    std::string dir_;
    std::unique_ptr<WINSHELL> shell_;
    std::unique_ptr<DTAKOORDTRANS> main_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100000, 1000000};

    char tmpl[] = "/tmp/pvx-csvbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string dir = std::string(tmpl) + "/";
    const std::string cs2csExe = QStandardPaths::findExecutable("cs2cs").toStdString();
    const std::string ogrExe = QStandardPaths::findExecutable("ogr2ogr").toStdString();
    {
        Bench bench(dir);
        say("CSV file run, UTM 32 (ETRS89) to Gauss-Krueger zone 3 (DHDN)");
        for (const int lines : sizes) {
            const std::string src = dir + "utm.csv", gsrc = dir + "utm_gdal.csv";
            generate(src, gsrc, lines);
            say(std::to_string(lines) + " lines (" + fixed(std::filesystem::file_size(src) / 1048576.0, 1) +
                " MiB):");
            resetPeak();
            const double before = peakMiB();
            const double engine = bench.run(src, dir + "gk.csv");
            const double peak = peakMiB();
            if (engine < 0) {
                say("  engine run failed");
                continue;
            }
            say("  engine: " + fixed(engine, 3) + " s (" + fixed(lines / engine / 1e6, 2) +
                " M lines/s), peak memory " + fixed(peak, 1) + " MiB (" + fixed(before, 1) + " MiB before the run)");

            // cs2cs reads "easting northing" lines; the name goes as text
            // behind them, as the engine carries it.
            const std::string plain = dir + "utm.txt";
            {
                std::ifstream in(src, std::ios::binary);
                std::ofstream out(plain, std::ios::binary);
                std::string l;
                while (std::getline(in, l)) {
                    const std::size_t a = l.find(';'), b = l.find(';', a + 1);
                    std::string cr = l.substr(b + 1);
                    if (!cr.empty() && cr.back() == '\r')
                        cr.pop_back();
                    out << l.substr(a + 1, b - a - 1) << ' ' << cr << ' ' << l.substr(0, a) << '\n';
                }
            }
            double proj = -1;
            if (!cs2csExe.empty()) {
                std::vector<std::string> args{"-f", "%.4f"};
                for (const std::string& a : split(kUtm32))
                    args.push_back(a);
                args.push_back("+to");
                for (const std::string& a : split(kGk3))
                    args.push_back(a);
                proj = runTool(cs2csExe, args, plain, dir + "gk_cs2cs.txt");
            }
            if (proj < 0)
                say("  cs2cs: not available");
            else
                say("  cs2cs: " + fixed(proj, 3) + " s, cs2cs / engine: " + fixed(proj / engine, 1) + " x");

            double gdal = -1;
            if (!ogrExe.empty()) {
                std::filesystem::remove(dir + "gk_ogr.csv");
                gdal = runTool(ogrExe,
                               {"-f", "CSV", "-s_srs", kUtm32, "-t_srs", kGk3, "-oo", "X_POSSIBLE_NAMES=x", "-oo",
                                "Y_POSSIBLE_NAMES=y", "-lco", "GEOMETRY=AS_XY", dir + "gk_ogr.csv", gsrc},
                               "", "/dev/null");
            }
            if (gdal < 0)
                say("  ogr2ogr: not available");
            else
                say("  ogr2ogr: " + fixed(gdal, 3) + " s, ogr2ogr / engine: " + fixed(gdal / engine, 1) + " x");
        }
    }
    std::filesystem::remove_all(dir);
    return 0;
}
