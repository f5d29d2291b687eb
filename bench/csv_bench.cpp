// CSV files as a user sees them: the program started with a batch command
// file (greeting off, "$CONFIG", "$INPUT", "$OUTPUT", "$RUN", "$APPCLOSE")
// transforms generated ETRS89 UTM zone 32 points to DHDN Gauss-Krueger zone
// 3 through the NTv2 grid BeTA2007, beside PROJ's cs2cs and GDAL's ogr2ogr
// given the EPSG codes of the same systems (which take the same grid), on
// the same points. Whole processes, on all cores and on one (taskset), the
// median of several runs, each process's peak memory; the targets are
// checked against the peers' within 0.1 mm. The program's time is given
// with its fixed cost (start, batch poll, end) and net of it, the fixed
// cost being a run of the same batch file with a one-point source. The
// engine's own time inside this process comes first, labelled in-process.
//
// Run from a Release build:
//   build/release/bench/csv_bench [--huge] [--rounds N] [--engine] [lines ...]
// default 100 000 and 1 000 000 lines; --huge adds 10 000 000; --engine
// runs the in-process engine alone (for a profiler).
#include <QApplication>
#include <cmath>
#include <cstring>
#include <fstream>

#include "bench/bench_window.h"
#include "bench/process_run.h"

namespace {

using namespace procbench;

// name;easting;northing per line, CR LF, for the program; "easting
// northing name" for cs2cs; a CSV with a head for ogr2ogr.
void generate(const std::string& dir, long lines) {
    std::ofstream out(dir + "utm.csv", std::ios::binary), plain(dir + "utm.txt", std::ios::binary),
        gdal(dir + "utm_gdal.csv", std::ios::binary);
    gdal << "name,x,y\n";
    std::string a, b, c;
    char e4[32], n4[32];
    for (long i = 0; i < lines; ++i) {
        const double e = 420000.0 + double(i % 1000) * 170.123 + double(i / 1000) * 0.0007;
        const double n = 5250000.0 + double(i / 1000) * (750000.0 / double(lines / 1000 + 1)) + double(i % 7) * 0.0001;
        const std::string name = "P" + std::to_string(i);
        const std::string es(e4, std::to_chars(e4, e4 + sizeof e4, e, std::chars_format::fixed, 4).ptr);
        const std::string ns(n4, std::to_chars(n4, n4 + sizeof n4, n, std::chars_format::fixed, 4).ptr);
        a += name + ";" + es + ";" + ns + "\r\n";
        b += es + " " + ns + " " + name + "\n";
        c += name + "," + es + "," + ns + "\n";
        if (a.size() > (1 << 20) || i + 1 == lines) {
            out << a, plain << b, gdal << c;
            a.clear(), b.clear(), c.clear();
        }
    }
}

// Easting and northing of every line of a target, in line order.
using Points = std::vector<std::pair<double, double>>;
enum class Layout { program, cs2cs, ogr };

Points readPoints(const std::string& path, Layout layout) {
    Points pts;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool head = layout == Layout::ogr;
    while (std::getline(in, line)) {
        if (head) {
            head = false;
            continue;
        }
        const char* p = line.data();
        const char* end = p + line.size();
        double a = 0, b = 0;
        bool ok = false;
        if (layout == Layout::program) {
            // name;easting;northing
            const char* s = static_cast<const char*>(std::memchr(p, ';', line.size()));
            if (s) {
                p = s + 1;
                ok = number(p, end, a) && p < end && *p++ == ';' && number(p, end, b);
            }
        } else if (layout == Layout::cs2cs) {
            // northing, easting (the axis order of EPSG 31467), height, name
            ok = number(p, end, b) && number(p, end, a);
        } else {
            ok = number(p, end, a) && p < end && *p++ == ',' && number(p, end, b);
        }
        pts.push_back(ok ? std::make_pair(a, b) : std::make_pair(HUGE_VAL, HUGE_VAL));
    }
    return pts;
}

// The largest difference in millimetres; negative when the files do not
// have the same number of points or a line could not be read.
double largestDifferenceMm(const Points& a, const Points& b) {
    if (a.size() != b.size() || a.empty())
        return -1;
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = std::max(std::fabs(a[i].first - b[i].first), std::fabs(a[i].second - b[i].second));
        if (!std::isfinite(d))
            return -1;
        worst = std::max(worst, d);
    }
    return worst * 1000;
}

std::string agreement(const std::string& peer, double mm) {
    if (mm < 0)
        return "  targets: cannot compare with " + peer + " (line counts or unreadable lines differ)";
    // Both sides write 5 decimals: 0.01 mm of rounding at most.
    return "  targets: largest difference to " + peer + " " + fixed(mm, 3) + " mm, " +
           (mm <= 0.1 + 1e-6 ? "within 0.1 mm" : "NOT within 0.1 mm");
}

struct Row {
    std::string work;
    Run program, fixedCost, peer;
    std::string peerName;
};

std::string ratioRow(const Row& r) {
    if (!r.program.ok || !r.peer.ok)
        return "  " + r.work + " vs " + r.peerName + ": failed";
    const double net = r.program.seconds - r.fixedCost.seconds;
    return "  " + r.work + ": program " + fixed(r.program.seconds, 2) + " s (net " + fixed(net, 2) + " s), " +
           r.peerName + " " + fixed(r.peer.seconds, 2) + " s; program / " + r.peerName + ": " +
           fixed(r.program.seconds / r.peer.seconds, 2) + " (net " + fixed(net / r.peer.seconds, 2) + ")";
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::vector<long> sizes;
    int rounds = 3;
    bool huge = false, engineOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--huge") == 0)
            huge = true;
        else if (std::strcmp(argv[i], "--engine") == 0)
            engineOnly = true;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            sizes.push_back(std::atol(argv[i]));
    }
    if (sizes.empty())
        sizes = {100000, 1000000};
    if (huge)
        sizes.push_back(10000000);

    char tmpl[] = "/tmp/pvx-csvbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string dir = std::string(tmpl) + "/";
    const std::string cs2csExe = findTool("cs2cs"), ogrExe = findTool("ogr2ogr");
    std::vector<Row> rows;
    int status = 0;
    {
        BenchWindow window(dir);
        if (!window.select(FileKind::csv)) {
            say("the catalogue offers no row with both systems");
            return 1;
        }
        Program program(PVX_PROGRAM, dir + "user/");
        if (!engineOnly && !program.setUp()) {
            say("the program did not start and end with a batch file");
            return 1;
        }
        const std::string config = program.userDir() + "UserData/bench.kna";
        writeAll(config, window.configFile());
        say("CSV files, ETRS89 UTM 32 to DHDN Gauss-Krueger zone 3 with BeTA2007; peers: " + std::string(kPeerSource) +
            " to " + kPeerTarget + "; median of " + std::to_string(rounds) + " runs");

        // The fixed cost: the same batch file with a one-point source.
        writeAll(dir + "one.csv", "P0;500000.0000;5600000.0000\r\n");
        Run fixedCost[2];
        for (int one = 0; one < 2 && !engineOnly; ++one) {
            fixedCost[one] = program.median(rounds, one, program.batch(config, dir + "one.csv", dir + "one_gk.csv"),
                                            dir + "one_gk.csv");
            say(std::string("fixed cost (one-point batch, ") + (one ? "1 core" : "all cores") +
                "): " + fixed(fixedCost[one].seconds, 2) + " s, peak " + mib(fixedCost[one].peakMiB) +
                (fixedCost[one].ok ? "" : " (FAILED)"));
        }

        for (const long lines : sizes) {
            generate(dir, lines);
            const std::string work = std::to_string(lines) + " lines";
            say(work + " (" + fixed(double(std::filesystem::file_size(dir + "utm.csv")) / 1048576.0, 1) + " MiB):");
            const double engine = window.run(dir + "utm.csv", dir + "gk_inproc.csv");
            say("  in-process engine (no start, no batch file): " +
                (engine < 0 ? std::string("FAILED") :
                              fixed(engine, 3) + " s, " + fixed(double(lines) / engine / 1e6, 2) + " M lines/s"));
            if (engineOnly)
                continue;

            const std::string target = dir + "gk.csv";
            Run prog[2], cs2cs[2], ogr;
            for (int one = 0; one < 2; ++one) {
                prog[one] = program.median(rounds, one, program.batch(config, dir + "utm.csv", target), target);
                say(std::string("  program, ") + (one ? "1 core" : "all cores") + ": " + fixed(prog[one].seconds, 2) +
                    " s, peak " + mib(prog[one].peakMiB) + (prog[one].ok ? "" : " (FAILED)"));
                if (!cs2csExe.empty()) {
                    Command c;
                    c.argv = {cs2csExe, "-f", "%.5f", kPeerSource, kPeerTarget};
                    c.stdinFile = dir + "utm.txt";
                    c.stdoutFile = dir + "gk_cs2cs.txt";
                    cs2cs[one] = medianOf(rounds, c, one, [] {});
                    say(std::string("  cs2cs, ") + (one ? "1 core" : "all cores") + ": " + fixed(cs2cs[one].seconds, 2) +
                        " s, peak " + mib(cs2cs[one].peakMiB) + (cs2cs[one].ok ? "" : " (FAILED)"));
                }
            }
            if (!ogrExe.empty()) {
                Command c;
                c.argv = {ogrExe, "-f", "CSV", "-s_srs", kPeerSource, "-t_srs", kPeerTarget, "-oo",
                          "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y", "-lco", "GEOMETRY=AS_XY",
                          dir + "gk_ogr.csv", dir + "utm_gdal.csv"};
                ogr = medianOf(rounds, c, false, [&] {
                    std::error_code ignored;
                    std::filesystem::remove(dir + "gk_ogr.csv", ignored);
                });
                say("  ogr2ogr, all cores: " + fixed(ogr.seconds, 2) + " s, peak " + mib(ogr.peakMiB) +
                    (ogr.ok ? "" : " (FAILED)"));
            }
            const Points ours = readPoints(target, Layout::program);
            double worst = 0;
            if (cs2cs[0].ok) {
                const double mm = largestDifferenceMm(ours, readPoints(dir + "gk_cs2cs.txt", Layout::cs2cs));
                say(agreement("cs2cs", mm));
                worst = mm < 0 ? 1e9 : std::max(worst, mm);
            }
            if (ogr.ok) {
                const double mm = largestDifferenceMm(ours, readPoints(dir + "gk_ogr.csv", Layout::ogr));
                say(agreement("ogr2ogr", mm));
                worst = mm < 0 ? 1e9 : std::max(worst, mm);
            }
            if (worst > 0.1 + 1e-6 || !prog[0].ok || !prog[1].ok)
                status = 1;
            rows.push_back({work + ", all cores", prog[0], fixedCost[0], cs2cs[0], "cs2cs"});
            rows.push_back({work + ", all cores", prog[0], fixedCost[0], ogr, "ogr2ogr"});
            rows.push_back({work + ", 1 core", prog[1], fixedCost[1], cs2cs[1], "cs2cs"});
        }
    }
    say("Whole processes, median times (net: less the one-point batch):");
    for (const Row& r : rows)
        say(ratioRow(r));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
