// Shapefiles as a user sees them: the program started with a batch command
// file (greeting off, "$CONFIG", "$INPUT", "$OUTPUT", "$RUN", "$APPCLOSE")
// transforms generated point and polygon shapefiles (with their index and
// attribute table) from ETRS89 UTM zone 32 to DHDN Gauss-Krueger zone 3
// through the NTv2 grid BeTA2007, beside ogr2ogr given the EPSG codes of
// the same systems (which take the same grid). Whole processes, on all
// cores and on one (taskset), program and peer in turn in each round, the
// median of the rounds, each process's CPU time and peak memory; every
// target vertex is checked against ogr2ogr's within 0.1 mm. The program's
// time is given with its fixed cost and net of it (a one-point shapefile
// through the same batch file in the same round). The in-process figures
// of the direct run (every vertex through the geodetic library, no start,
// no batch file) come first, with its peak memory for a small and a large
// file.
//
// Run from a Release build:
//   build/rel/bench/shapefile_bench [--huge] [--rounds N] [--busy N] [--program PATH] [--no-polygons]
// 1 000 000 points and 10 000 polygons of 1000 vertices; --huge adds
// 10 000 000 points; --busy N keeps N processes spinning beside the
// measured ones; --program times another build of the program.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_window.h"
#include "bench/process_run.h"
#include "foundation/workpool.h"
#include "geodesy/trevanto.h"
#include "geoformats/binfile.h"
#include "geoformats/shapeformats.h"

namespace {

using Clock = std::chrono::steady_clock;
using procbench::fixed;
using procbench::say;

void line(const std::string& s) { say(s); }

// Appends the low 16 bits of v, low byte first, as the dBase header needs for its header and
// record lengths.
void le16(std::string& s, int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// Little-endian 32-bit writer for the shapefile fields that are not big-endian (version, shape
// type, part and point counts) and for the dBase record count; the cast to unsigned keeps the
// shifts of a negative value well defined.
void le32(std::string& s, int32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}
// Big-endian 32-bit writer for the file code, the file length and each record header and index
// entry, which shapefiles store most significant byte first.
void be32(std::string& s, int32_t v) {
    for (int k = 3; k >= 0; --k) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}
// Copies the raw bits of the double and writes them low byte first, the byte order of every
// shapefile coordinate.
void f64(std::string& s, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int k = 0; k < 8; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// Builds the 100-byte header shared by the .shp and .shx files: file code 9994, five unused words,
// the total length in 16-bit words, version 1000, the shape type, a fixed bounding box and zero Z
// and M ranges. Example: 1000 points make 100 + 1000 × 28 = 28100 bytes, written as 14050.
std::string header(uint64_t bytes, int32_t type) {
    std::string h;
    be32(h, 9994);
    for (int k = 0; k < 5; ++k) be32(h, 0);
    be32(h, static_cast<int32_t>(bytes / 2));
    le32(h, 1000);
    le32(h, type);
    f64(h, 420000), f64(h, 5300000), f64(h, 570000), f64(h, 5900000);
    for (int k = 0; k < 4; ++k) f64(h, 0);
    return h;
}

// Points (type 1) or polygons of `ring` vertices (type 5) on a grid inside
// the zone, with an attribute table of one number field; written straight
// to the files, never held whole.
void generate(const std::string& shp, int32_t type, uint64_t features, uint32_t ring) {
    // Record content in bytes: a point is type plus x and y, 4 + 16 = 20; a polygon is type, box
    // and two counts (44), one part index (4) and 16 bytes per vertex, so 1000 vertices give
    // 16048.
    const uint64_t content = type == 1 ? 20 : 44 + 4 + 16ull * ring;
    // The file length goes into the header before any record is written, which is why it is
    // computed up front: the 100-byte header plus an 8-byte record header and the content for each
    // feature.
    const uint64_t total = 100 + features * (8 + content);
    geoformats::OutputFile main, index, table;
    main.create(shp);
    index.create(geoformats::companionPath(shp, ".shx"));
    table.create(geoformats::companionPath(shp, ".dbf"));
    main.write(header(total, type));
    // The index header carries the index length: 100 bytes plus one 8-byte entry per feature.
    index.write(header(100 + 8 * features, type));
    {
        // dBase III: one numeric field ID of 10 digits.
        std::string h;
        // Version byte 3, then three bytes of last-update date.
        h += '\x03';
        h += '\x7E', h += '\x01', h += '\x01';
        // Record count, then header length (32-byte header, one 32-byte field descriptor and the
        // 0x0D terminator: 65), then record length (deletion flag plus 10 digits: 11).
        le32(h, static_cast<int32_t>(features));
        le16(h, 32 + 32 + 1);
        le16(h, 1 + 10);
        h.append(20, '\0');
        // The 32-byte field descriptor: name padded to 11 bytes, type N, 4 unused bytes, length
        // 10, no decimals, 14 reserved bytes.
        std::string field = "ID";
        field.resize(11, '\0');
        field += 'N';
        field.append(4, '\0');
        field += '\x0A';
        field += '\0';
        field.append(14, '\0');
        table.write(h + field + "\x0D");
    }
    std::string rec, entry, row;
    for (uint64_t i = 0; i < features; ++i) {
        // A grid of 1000 columns 150 m apart from easting 420000, with features / 1000 + 1 rows
        // spread over 600 km of northing; for 1 000 000 points that is 1001 rows about 599.4 m
        // apart, and feature 1234 sits at column 234 of row 1, at 455100, about 5300599.4.
        const double x = 420000 + 150000.0 * double(i % 1000) / 1000.0;
        const double y = 5300000 + 600000.0 * double(i / 1000) / double(features / 1000 + 1);
        rec.clear();
        entry.clear();
        // Index entry: the record's offset in 16-bit words, taken from the main file's length
        // before the record is written, then the content length in words.
        be32(entry, static_cast<int32_t>(main.length() / 2));
        be32(entry, static_cast<int32_t>(content / 2));
        // Record header, big-endian: the 1-based record number, then the content length in words.
        be32(rec, static_cast<int32_t>(i + 1));
        be32(rec, static_cast<int32_t>(content / 2));
        le32(rec, type);
        if (type == 1) {
            f64(rec, x), f64(rec, y);
        } else {
            // Polygon: the bounding box of the 100 m square, one part, ring vertices, and the part
            // starting at vertex 0.
            f64(rec, x), f64(rec, y), f64(rec, x + 100), f64(rec, y + 100);
            le32(rec, 1), le32(rec, static_cast<int32_t>(ring)), le32(rec, 0);
            // Places ring − 1 vertices on a circle of radius 50 m about the square's centre,
            // starting at its east point and running clockwise because the sine is subtracted, the
            // order shapefiles use for an outer ring; ring 11 gives 10 vertices 36° apart.
            for (uint32_t k = 0; k + 1 < ring; ++k) {
                const double a = 6.283185307179586 * double(k) / double(ring - 1);
                f64(rec, x + 50 + 50 * std::cos(a)), f64(rec, y + 50 - 50 * std::sin(a));
            }
            // The last vertex repeats the first, at angle 0, so the ring is closed and holds
            // exactly the ring vertices the count above states.
            f64(rec, x + 100), f64(rec, y + 50);
        }
        main.write(rec);
        index.write(entry);
        const std::string id = std::to_string(i + 1);
        // dBase row: a space as the not-deleted flag, then the ID right-aligned in 10 characters;
        // feature index 41 gives ID 42, written as a space, eight spaces and 42.
        row = " " + std::string(10 - std::min<std::size_t>(10, id.size()), ' ') + id;
        table.write(row);
    }
    // 0x1A ends the dBase table after the last row.
    table.write("\x1A");
    main.close();
    index.close();
    table.close();
}

// Peak resident size of the whole process so far, which getrusage reports in KiB on Linux; it
// never falls, so each reading includes every earlier run.
long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Runs the library's shapefile transform in this process on all machine threads, sending each
// vertex through coordtransex from the source to the target system. It returns the wall seconds,
// passes out the vertex count through vertices and prints the error text when the run fails.
double direct(const std::string& from, const std::string& to, uint64_t& vertices) {
    const geoformats::PointTransform utmToGk = [](const geoformats::GeoPoint& p, bool) {
        geoformats::TransformResult r;
        const char* text = nullptr;
        r.ok = coordtransex(p.x, p.y, nullptr, procbench::kSourceSystem, procbench::kSourceRef, 1000,
                            procbench::kSourceZone, 1, &r.point.x, &r.point.y, &text, procbench::kTargetSystem,
                            procbench::kTargetRef, 1000, procbench::kTargetZone, 0);
        // On failure the library's last error text is fetched into the result; a null text becomes
        // empty.
        if (!r.ok) {
            const char* e = nullptr;
            geterrorcode(&e);
            r.error = e ? e : "";
        }
        return r;
    };
    geoformats::RunHooks hooks;
    hooks.workers = WorkPool::machineThreads();
    const auto a = Clock::now();
    const auto res = geoformats::transformShapefile(from, to, utmToGk, hooks);
    const auto b = Clock::now();
    if (!res.ok)
        line("  direct run failed: " + res.errorText);
    vertices = res.vertices;
    return std::chrono::duration<double>(b - a).count();
}

// Generates the file, runs the direct transform twice and keeps the faster run, so a cold first
// pass does not set the figure; throughput is vertices / seconds / 10⁶.
void inProcess(const std::string& name, const std::string& dir, int32_t type, uint64_t features, uint32_t ring) {
    const std::string src = dir + name + ".shp";
    generate(src, type, features, ring);
    uint64_t vertices = 0;
    double best = 1e9;
    for (int round = 0; round < 2; ++round)
        best = std::min(best, direct(src, dir + name + "_pvx.shp", vertices));
    line("in-process direct run, " + name + ": " + std::to_string(features) + " features, " +
         std::to_string(vertices) + " vertices: " + fixed(best, 2) + " s (" +
         fixed(double(vertices) / best / 1e6, 2) + " M vertices/s)");
}

// Every vertex of a point or polygon shapefile, in record order; empty
// when it holds other shapes or is cut short.
std::vector<std::pair<double, double>> readPoints(const std::string& shp) {
    std::vector<std::pair<double, double>> pts;
    const std::string data = procbench::readAll(shp);
    if (data.size() < 100)
        return pts;
    // Walks the records from byte 100. Each record has a big-endian record number and, at bytes
    // 4–7, a content length in 16-bit words. The loop needs the 8-byte header and the 4-byte type
    // in range, and a record whose content runs past the end empties the result.
    for (std::size_t at = 100; at + 12 <= data.size();) {
        const auto* b = reinterpret_cast<const unsigned char*>(data.data() + at + 4);
        const std::size_t length = 2 * (std::size_t(b[0]) << 24 | std::size_t(b[1]) << 16 | std::size_t(b[2]) << 8 | b[3]);
        if (at + 8 + length > data.size())
            return {};
        const char* c = data.data() + at + 8;
        int32_t type;
        std::memcpy(&type, c, 4);
        double x, y;
        if (type == 1) {
            std::memcpy(&x, c + 4, 8);
            std::memcpy(&y, c + 12, 8);
            pts.emplace_back(x, y);
        } else if (type == 5) {
            int32_t parts, points;
            // Polygon content: the part count at byte 36 and the point count at byte 40, after
            // type and box; the vertices follow the part index array, 4 bytes per part.
            std::memcpy(&parts, c + 36, 4);
            std::memcpy(&points, c + 40, 4);
            const char* v = c + 44 + 4 * std::size_t(parts);
            for (int32_t i = 0; i < points; ++i) {
                std::memcpy(&x, v + 16 * std::size_t(i), 8);
                std::memcpy(&y, v + 16 * std::size_t(i) + 8, 8);
                pts.emplace_back(x, y);
            }
        } else {
            return {};
        }
        at += 8 + length;
    }
    return pts;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs a platform plugin even for a window that is never shown; offscreen is used unless
    // the caller set one.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const procbench::Options opt = procbench::options(argc, argv, PVX_PROGRAM);
    const int rounds = opt.rounds;
    struct Work {
        std::string name;
        int32_t type;
        uint64_t features;
        uint32_t ring;
    };
    // --no-polygons erases index 1, which stays the polygon entry because --huge only appends
    // after it.
    std::vector<Work> works{{"1000000 points", 1, 1000000, 0}, {"10000 polygons of 1000 vertices", 5, 10000, 1000}};
    for (const std::string& a : opt.rest) {
        if (a == "--huge")
            works.push_back({"10000000 points", 1, 10000000, 0});
        else if (a == "--no-polygons")
            works.erase(works.begin() + 1);
    }
    // mkdtemp replaces the Xs in place with a unique name and creates the directory; every
    // generated and output file lives under it, and it is removed at the end.
    char tmpl[] = "/tmp/pvx-shapebench-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (!d)
        return 1;
    const std::string dir = std::string(d) + "/";
    int status = 0;
    std::vector<std::string> summary;
    {
        procbench::BenchWindow window(dir);
        // Picks a catalogue row offering both systems for shapefiles; without one nothing can be
        // measured.
        if (!window.select(procbench::FileKind::shapefile)) {
            line("the catalogue offers no row with both systems");
            return 1;
        }
        line("Shapefiles, ETRS89 UTM 32 to DHDN Gauss-Krueger zone 3 with BeTA2007; peer: ogr2ogr " +
             std::string(procbench::kPeerSource) + " to " + procbench::kPeerTarget + "; median of " +
             std::to_string(rounds) + " rounds; threads: " + std::to_string(WorkPool::machineThreads()) +
             "; program " + opt.program);
        setmultithreading(1);

        // In process: peak memory for a small file, then one a hundred
        // times larger; then the throughput of points and polygons.
        uint64_t v = 0;
        // Both memory readings use polygons of 11 vertices, 1000 against 100 000 features, so a
        // peak that grows with the file shows as the gap between the two numbers.
        generate(dir + "small.shp", 5, 1000, 11);
        direct(dir + "small.shp", dir + "small_pvx.shp", v);
        const long small = peakKiB();
        generate(dir + "large.shp", 5, 100000, 11);
        direct(dir + "large.shp", dir + "large_pvx.shp", v);
        const long large = peakKiB();
        line("in-process peak memory after 1 k polygons: " + std::to_string(small) + " KiB; after 100 k polygons: " +
             std::to_string(large) + " KiB");
        inProcess("points", dir, 1, 1000000, 0);
        inProcess("polygons", dir, 5, 10000, 1000);

        // The program runs from its own user directory inside the temporary one, where the
        // configuration that the batch file names is written.
        procbench::Program program(opt.program, dir + "user/");
        if (!program.setUp()) {
            line("the program did not start and end with a batch file");
            return 1;
        }
        const std::string config = program.userDir() + "UserData/bench.kna";
        procbench::writeAll(config, window.configFile());
        const std::string ogrExe = procbench::findTool("ogr2ogr");

        // One-point shapefile for the fixed-cost entries: the program starts, handles the batch
        // and ends with almost no transform work.
        generate(dir + "one.shp", 1, 1, 0);
        for (const Work& w : works) {
            // Every workload reuses the same paths, so each one overwrites the previous source and
            // outputs.
            const std::string src = dir + "p.shp", target = dir + "p_gk.shp", ogrTarget = dir + "p_ogr.shp";
            generate(src, w.type, w.features, w.ring);
            line(w.name + ":");
            procbench::Entry fixedCost[2], prog[2], ogr;
            std::vector<procbench::Entry*> order;
            // one = 0 builds the all-cores entries and one = 1 the single-core ones. Each round
            // runs fixed cost, program and ogr2ogr on all cores, then fixed cost and program on
            // one core, so each one-point run shares the round's conditions with the run it is
            // subtracted from.
            for (int one = 0; one < 2; ++one) {
                const std::string cores = one ? "1 core" : "all cores";
                fixedCost[one] = program.entry("program one point, " + cores, one,
                                               program.batch(config, dir + "one.shp", dir + "one_gk.shp"),
                                               dir + "one_gk.shp");
                prog[one] = program.entry("program, " + cores, one, program.batch(config, src, target), target);
                order.push_back(&fixedCost[one]);
                order.push_back(&prog[one]);
                // ogr2ogr is timed only on all cores, and only when findTool returned a path.
                if (!one && !ogrExe.empty()) {
                    ogr.name = "ogr2ogr, all cores";
                    ogr.command.argv = {ogrExe, "-f", "ESRI Shapefile", "-s_srs", procbench::kPeerSource, "-t_srs",
                                        procbench::kPeerTarget, ogrTarget, src};
                    // Before each run the peer's whole output set is deleted with errors ignored,
                    // so no run meets files left by the previous one.
                    ogr.prepare = [&] {
                        for (const char* ext : {".shp", ".shx", ".dbf", ".prj", ".cpg"}) {
                            std::error_code ignored;
                            std::filesystem::remove(dir + "p_ogr" + ext, ignored);
                        }
                    };
                    order.push_back(&ogr);
                }
            }
            {
                // The Busy object is scoped to the rounds and the load reading.
                procbench::Busy busy(opt.busy);
                procbench::runRounds(rounds, order);
                line("  load after the rounds (1, 5, 15 min): " + procbench::machineLoad() +
                     "; busy processes beside: " + std::to_string(opt.busy));
            }
            for (const procbench::Entry* e : order)
                line("  " + e->name + ": " + procbench::described(e->median()));
            // Vertices are compared only when the peer's median run succeeded; the files read are
            // the ones the last runs left.
            const procbench::Run o = ogr.median();
            if (o.ok) {
                const auto a = readPoints(target), b = readPoints(ogrTarget);
                // −1 marks files that cannot be compared. Otherwise worst is the largest
                // difference in x or y in metres, times 1000 for mm: 0.00004 m becomes 0.04 mm and
                // is within the 0.1 mm limit.
                double worst = -1;
                if (a.size() == b.size() && !a.empty()) {
                    worst = 0;
                    for (std::size_t i = 0; i < a.size(); ++i)
                        worst = std::max({worst, std::fabs(a[i].first - b[i].first),
                                          std::fabs(a[i].second - b[i].second)});
                    worst *= 1000;
                }
                if (worst < 0) {
                    line("  targets: cannot compare with ogr2ogr (vertex counts differ or other shapes)");
                    status = 1;
                } else {
                    line("  targets: largest difference to ogr2ogr " + fixed(worst, 4) + " mm, " +
                         (worst <= 0.1 ? "within 0.1 mm" : "NOT within 0.1 mm"));
                    if (worst > 0.1)
                        status = 1;
                }
            }
            // For each core setting, a failed program or peer median marks the summary line failed
            // and sets the exit status to 1.
            for (int one = 0; one < 2; ++one) {
                const procbench::Run p = prog[one].median();
                if (!p.ok || !o.ok) {
                    summary.push_back("  " + w.name + (one ? ", 1 core" : ", all cores") + ": failed");
                    status = 1;
                    continue;
                }
                // Net time is the program's median less the one-point median of the same setting;
                // the net ratio shows n/a when net is 0, which keeps it from dividing by zero.
                const double net = procbench::netMedian(prog[one], fixedCost[one]);
                summary.push_back("  " + w.name + (one ? ", 1 core" : ", all cores") + ": program " +
                                  fixed(p.seconds, 2) + " s (net " + fixed(net, 2) + " s, CPU " +
                                  fixed(p.cpuSeconds, 2) + " s), ogr2ogr " + fixed(o.seconds, 2) +
                                  " s; ogr2ogr / program: " + fixed(o.seconds / p.seconds, 2) + " (net " +
                                  (net > 0 ? fixed(o.seconds / net, 2) : std::string("n/a")) + ")");
            }
            // A ratio below 1 means the all-cores run took less time than the single-core one: 4 s
            // against 10 s gives 0.40.
            const procbench::Run all = prog[0].median(), one = prog[1].median();
            if (all.ok && one.ok)
                summary.push_back("  " + w.name + ": all cores / 1 core: " + fixed(all.seconds / one.seconds, 2));
        }
    }
    line("Whole processes, medians (net: less the one-point run of the same round, never below 0; " +
         std::to_string(opt.busy) + " busy processes):");
    for (const std::string& s : summary)
        line(s);
    std::error_code ignored;
    // The temporary directory and everything in it are removed, with failures ignored; status is 1
    // if any comparison or run failed.
    std::filesystem::remove_all(dir, ignored);
    return status;
}
