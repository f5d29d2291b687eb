// CSV and dBase files as a user sees them: the program started with a
// batch command file (greeting off, "$CONFIG", "$INPUT", "$OUTPUT", "$RUN",
// "$APPCLOSE") transforms generated ETRS89 UTM zone 32 points to DHDN
// Gauss-Krueger zone 3 through the NTv2 grid BeTA2007, beside PROJ's cs2cs
// and GDAL's ogr2ogr given the EPSG codes of the same systems (which take
// the same grid), on the same points. The same points as a dBase table go
// from dBase to dBase in the same rounds, to be compared with the CSV run.
// Whole processes, on all cores and on one (taskset), program and peers in
// turn in each round, the median of the rounds, each process's CPU time and
// peak memory; the targets are checked against the peers' within 0.1 mm.
// The program's time is given with its fixed cost (start, batch poll, end)
// and net of it, the fixed cost being a run of the same batch file with a
// one-point source in the same round. The engine's own time inside this
// process comes first, labelled in-process.
//
// Run from a Release build:
//   build/rel/bench/csv_bench [--huge] [--rounds N] [--busy N] [--program PATH] [--engine] [--no-dbase] [lines ...]
// default 100 000 and 1 000 000 lines; --huge adds 10 000 000; --busy N
// keeps N processes spinning beside the measured ones; --program times
// another build of the program; --engine runs the in-process engine alone
// (for a profiler).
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

// A dBase III table of the same points: NAME C(12), X N(14,4), Y N(14,4).
void generateDbase(const std::string& path, long lines) {
    std::ofstream out(path, std::ios::binary);
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    const struct {
        const char* name;
        char type;
        int width, decimals;
    } fields[] = {{"NAME", 'C', 12, 0}, {"X", 'N', 14, 4}, {"Y", 'N', 14, 4}};
    std::string h;
    h += '\x03';
    h += '\x7E', h += '\x01', h += '\x01';
    le(h, static_cast<uint32_t>(lines), 4);
    le(h, 32 + 32 * 3 + 1, 2);
    le(h, 1 + 12 + 14 + 14, 2);
    h.append(17, '\0');
    h += '\x57';  // ANSI
    h.append(2, '\0');
    for (const auto& f : fields) {
        std::string name = f.name;
        name.resize(11, '\0');
        h += name;
        h += f.type;
        h.append(4, '\0');
        h += static_cast<char>(f.width);
        h += static_cast<char>(f.decimals);
        h.append(14, '\0');
    }
    h += '\x0D';
    out << h;
    std::string rows;
    char e4[32], n4[32];
    for (long i = 0; i < lines; ++i) {
        const double e = 420000.0 + double(i % 1000) * 170.123 + double(i / 1000) * 0.0007;
        const double n = 5250000.0 + double(i / 1000) * (750000.0 / double(lines / 1000 + 1)) + double(i % 7) * 0.0001;
        std::string name = "P" + std::to_string(i);
        name.resize(12, ' ');
        const std::string es(e4, std::to_chars(e4, e4 + sizeof e4, e, std::chars_format::fixed, 4).ptr);
        const std::string ns(n4, std::to_chars(n4, n4 + sizeof n4, n, std::chars_format::fixed, 4).ptr);
        rows += ' ' + name + std::string(14 - es.size(), ' ') + es + std::string(14 - ns.size(), ' ') + ns;
        if (rows.size() > (1 << 20) || i + 1 == lines) {
            out << rows;
            rows.clear();
        }
    }
    out << '\x1A';
}

// The points of the target table's KOORDXZ and KOORDYZ fields, in record
// order (empty when the table has none).
Points readDbasePoints(const std::string& path) {
    const std::string data = readAll(path);
    Points pts;
    if (data.size() < 32)
        return pts;
    auto u = [&](std::size_t at, int bytes) {
        uint32_t v = 0;
        for (int k = bytes - 1; k >= 0; --k)
            v = v << 8 | static_cast<unsigned char>(data[at + k]);
        return v;
    };
    const uint32_t records = u(4, 4), headerLength = u(8, 2), recordLength = u(10, 2);
    std::size_t offset = 1, x = 0, y = 0, xw = 0, yw = 0;
    for (std::size_t at = 32; at + 32 <= headerLength && data[at] != '\x0D'; at += 32) {
        const std::string name(data.c_str() + at);
        const std::size_t width = static_cast<unsigned char>(data[at + 16]);
        if (name == "KOORDXZ")
            x = offset, xw = width;
        if (name == "KOORDYZ")
            y = offset, yw = width;
        offset += width;
    }
    if (!x || !y)
        return pts;
    for (uint32_t r = 0; r < records && headerLength + (r + 1) * std::size_t(recordLength) <= data.size(); ++r) {
        const char* rec = data.data() + headerLength + r * std::size_t(recordLength);
        const char* p = rec + x;
        double a = HUGE_VAL, b = HUGE_VAL;
        if (!number(p, rec + x + xw, a))
            a = HUGE_VAL;
        p = rec + y;
        if (!number(p, rec + y + yw, b))
            b = HUGE_VAL;
        pts.emplace_back(a, b);
    }
    return pts;
}

std::string ratio(const std::string& what, double a, const std::string& to, double b) {
    return what + " / " + to + ": " + (a >= 0 && b > 0 ? fixed(a / b, 2) : std::string("n/a"));
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const Options opt = options(argc, argv, PVX_PROGRAM);
    std::vector<long> sizes;
    bool huge = false, engineOnly = false, dbase = true;
    for (const std::string& a : opt.rest) {
        if (a == "--huge")
            huge = true;
        else if (a == "--engine")
            engineOnly = true;
        else if (a == "--no-dbase")
            dbase = false;
        else
            sizes.push_back(std::atol(a.c_str()));
    }
    if (sizes.empty())
        sizes = {100000, 1000000};
    if (huge)
        sizes.push_back(10000000);
    const int rounds = opt.rounds;

    char tmpl[] = "/tmp/pvx-csvbench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    const std::string dir = std::string(tmpl) + "/";
    const std::string cs2csExe = findTool("cs2cs"), ogrExe = findTool("ogr2ogr");
    std::vector<std::string> summary;
    int status = 0;
    {
        BenchWindow window(dir);
        Program program(opt.program, dir + "user/");
        if (!engineOnly && !program.setUp()) {
            say("the program did not start and end with a batch file");
            return 1;
        }
        const std::string config = program.userDir() + "UserData/bench.kna";
        const std::string dbfConfig = program.userDir() + "UserData/benchdbf.kna";
        if (dbase) {
            if (!window.select(FileKind::dbase)) {
                say("the catalogue offers no row with both systems");
                return 1;
            }
            writeAll(dbfConfig, window.configFile());
        }
        if (!window.select(FileKind::csv)) {
            say("the catalogue offers no row with both systems");
            return 1;
        }
        writeAll(config, window.configFile());
        say("CSV" + std::string(dbase ? " and dBase" : "") +
            " files, ETRS89 UTM 32 to DHDN Gauss-Krueger zone 3 with BeTA2007; peers: " + std::string(kPeerSource) +
            " to " + kPeerTarget + "; median of " + std::to_string(rounds) + " rounds; program " + opt.program);

        writeAll(dir + "one.csv", "P0;500000.0000;5600000.0000\r\n");
        if (dbase)
            generateDbase(dir + "one.dbf", 1);

        for (const long lines : sizes) {
            generate(dir, lines);
            if (dbase)
                generateDbase(dir + "utm.dbf", lines);
            const std::string work = std::to_string(lines) + " lines";
            say(work + " (" + fixed(double(std::filesystem::file_size(dir + "utm.csv")) / 1048576.0, 1) + " MiB):");
            const double engine = window.run(dir + "utm.csv", dir + "gk_inproc.csv");
            say("  in-process engine (no start, no batch file): " +
                (engine < 0 ? std::string("FAILED") :
                              fixed(engine, 3) + " s, " + fixed(double(lines) / engine / 1e6, 2) + " M lines/s"));
            if (engineOnly)
                continue;

            const std::string target = dir + "gk.csv", dbfTarget = dir + "gk.dbf";
            Entry fixedCost[2], prog[2], cs2cs[2], dbf[2], dbfFixed[2], ogr;
            std::vector<Entry*> order;
            for (int one = 0; one < 2; ++one) {
                const std::string cores = one ? "1 core" : "all cores";
                fixedCost[one] = program.entry("program one point, " + cores, one,
                                               program.batch(config, dir + "one.csv", dir + "one_gk.csv"),
                                               dir + "one_gk.csv");
                prog[one] = program.entry("program CSV, " + cores, one, program.batch(config, dir + "utm.csv", target),
                                          target);
                order.push_back(&fixedCost[one]);
                order.push_back(&prog[one]);
                if (!cs2csExe.empty()) {
                    cs2cs[one].name = "cs2cs, " + cores;
                    cs2cs[one].command.argv = {cs2csExe, "-f", "%.5f", kPeerSource, kPeerTarget};
                    cs2cs[one].command.stdinFile = dir + "utm.txt";
                    cs2cs[one].command.stdoutFile = dir + "gk_cs2cs.txt";
                    cs2cs[one].oneCore = one;
                    order.push_back(&cs2cs[one]);
                }
                if (dbase) {
                    dbfFixed[one] = program.entry("program dBase one point, " + cores, one,
                                                  program.batch(dbfConfig, dir + "one.dbf", dir + "one_gk.dbf"),
                                                  dir + "one_gk.dbf");
                    dbf[one] = program.entry("program dBase, " + cores, one,
                                             program.batch(dbfConfig, dir + "utm.dbf", dbfTarget), dbfTarget);
                    order.push_back(&dbfFixed[one]);
                    order.push_back(&dbf[one]);
                }
                if (!one && !ogrExe.empty()) {
                    ogr.name = "ogr2ogr, all cores";
                    ogr.command.argv = {ogrExe, "-f", "CSV", "-s_srs", kPeerSource, "-t_srs", kPeerTarget, "-oo",
                                        "X_POSSIBLE_NAMES=x", "-oo", "Y_POSSIBLE_NAMES=y", "-lco", "GEOMETRY=AS_XY",
                                        dir + "gk_ogr.csv", dir + "utm_gdal.csv"};
                    ogr.prepare = [&] {
                        std::error_code ignored;
                        std::filesystem::remove(dir + "gk_ogr.csv", ignored);
                    };
                    order.push_back(&ogr);
                }
            }
            {
                Busy busy(opt.busy);
                runRounds(rounds, order);
                say("  load after the rounds (1, 5, 15 min): " + machineLoad() + "; busy processes beside: " +
                    std::to_string(opt.busy));
            }
            for (const Entry* e : order)
                say("  " + e->name + ": " + described(e->median()));

            const Points ours = readPoints(target, Layout::program);
            double worst = 0;
            if (cs2cs[0].median().ok) {
                const double mm = largestDifferenceMm(ours, readPoints(dir + "gk_cs2cs.txt", Layout::cs2cs));
                say(agreement("cs2cs", mm));
                worst = mm < 0 ? 1e9 : std::max(worst, mm);
            }
            if (ogr.median().ok) {
                const double mm = largestDifferenceMm(ours, readPoints(dir + "gk_ogr.csv", Layout::ogr));
                say(agreement("ogr2ogr", mm));
                worst = mm < 0 ? 1e9 : std::max(worst, mm);
            }
            if (dbase && dbf[0].median().ok) {
                // The dBase target keeps the decimals of the target system.
                const double mm = largestDifferenceMm(readDbasePoints(dbfTarget), ours);
                say(mm < 0 ? std::string("  dBase target: cannot compare with the CSV target")
                           : "  dBase target: largest difference to the CSV target " + fixed(mm, 3) + " mm");
                if (mm < 0)
                    status = 1;
            }
            if (worst > 0.1 + 1e-6 || !prog[0].median().ok || !prog[1].median().ok)
                status = 1;

            for (int one = 0; one < 2; ++one) {
                const std::string cores = one ? "1 core" : "all cores";
                const Run p = prog[one].median();
                const double net = netMedian(prog[one], fixedCost[one]);
                std::string row = "  " + work + ", " + cores + ": program " + fixed(p.seconds, 2) + " s (net " +
                                  fixed(net, 2) + " s, CPU " + fixed(p.cpuSeconds, 2) + " s)";
                if (cs2cs[one].median().ok) {
                    const double c = cs2cs[one].median().seconds;
                    row += "; cs2cs " + fixed(c, 2) + " s, " + ratio("cs2cs", c, "program", p.seconds);
                }
                if (!one && ogr.median().ok) {
                    const double o = ogr.median().seconds;
                    row += "; ogr2ogr " + fixed(o, 2) + " s, " + ratio("ogr2ogr", o, "program", p.seconds);
                }
                summary.push_back(row);
                if (dbase) {
                    const Run d = dbf[one].median();
                    const double dnet = netMedian(dbf[one], dbfFixed[one]);
                    summary.push_back("  " + work + ", " + cores + ": dBase " + fixed(d.seconds, 2) + " s (net " +
                                      fixed(dnet, 2) + " s); " + ratio("dBase", d.seconds, "CSV", p.seconds) +
                                      " (net " + (net > 0 ? fixed(dnet / net, 2) : std::string("n/a")) + ")");
                }
            }
            const Run all = prog[0].median(), one = prog[1].median();
            summary.push_back("  " + work + ": all cores / 1 core: " + ratio("all", all.seconds, "one", one.seconds));
        }
    }
    say("Whole processes, medians (net: less the one-point run of the same round, never below 0; " +
        std::to_string(opt.busy) + " busy processes):");
    for (const std::string& r : summary)
        say(r);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
