// The direct shapefile run (shapefile to shapefile, every vertex through
// the geodetic library) on generated files: 1 M points and 100 k polygons,
// UTM zone 32 on ETRS89 to 3-degree Gauss-Krueger zone 3 on DHDN, beside
// ogr2ogr -t_srs on the same files, and the peak memory of the run for a
// small and a large file.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/workpool.h"
#include "geodesy/trevanto.h"
#include "geoformats/binfile.h"
#include "geoformats/shapeformats.h"

namespace {

using Clock = std::chrono::steady_clock;

void line(const std::string& s) { std::fputs((s + "\n").c_str(), stdout); std::fflush(stdout); }

std::string fixed(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

void le32(std::string& s, int32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}
void be32(std::string& s, int32_t v) {
    for (int k = 3; k >= 0; --k) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
}
void f64(std::string& s, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int k = 0; k < 8; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}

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
// the zone; written straight to the files, never held whole.
void generate(const std::string& shp, int32_t type, uint64_t features, uint32_t ring) {
    const uint64_t content = type == 1 ? 20 : 44 + 4 + 16ull * ring;
    const uint64_t total = 100 + features * (8 + content);
    geoformats::OutputFile main, index;
    main.create(shp);
    index.create(geoformats::companionPath(shp, ".shx"));
    main.write(header(total, type));
    index.write(header(100 + 8 * features, type));
    std::string rec, entry;
    for (uint64_t i = 0; i < features; ++i) {
        const double x = 420000 + 150000.0 * double(i % 1000) / 1000.0;
        const double y = 5300000 + 600000.0 * double(i / 1000) / double(features / 1000 + 1);
        rec.clear();
        entry.clear();
        be32(entry, static_cast<int32_t>(main.length() / 2));
        be32(entry, static_cast<int32_t>(content / 2));
        be32(rec, static_cast<int32_t>(i + 1));
        be32(rec, static_cast<int32_t>(content / 2));
        le32(rec, type);
        if (type == 1) {
            f64(rec, x), f64(rec, y);
        } else {
            f64(rec, x), f64(rec, y), f64(rec, x + 100), f64(rec, y + 100);
            le32(rec, 1), le32(rec, static_cast<int32_t>(ring)), le32(rec, 0);
            for (uint32_t k = 0; k + 1 < ring; ++k) {
                const double a = 6.283185307179586 * double(k) / double(ring - 1);
                f64(rec, x + 50 + 50 * std::cos(a)), f64(rec, y + 50 - 50 * std::sin(a));
            }
            f64(rec, x + 100), f64(rec, y + 50);
        }
        main.write(rec);
        index.write(entry);
    }
    main.close();
    index.close();
}

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

double direct(const std::string& from, const std::string& to, uint64_t& vertices) {
    const geoformats::PointTransform utmToGk = [](const geoformats::GeoPoint& p, bool) {
        geoformats::TransformResult r;
        const char* text = nullptr;
        r.ok = coordtransex(p.x, p.y, nullptr, 535, 4, 1000, 32, 1, &r.point.x, &r.point.y, &text, 2, 1, 1000, 3, 0);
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

double ogr2ogr(const std::string& from, const std::string& to) {
    const QString exe = QStandardPaths::findExecutable("ogr2ogr");
    if (exe.isEmpty())
        return -1;
    QProcess p;
    const auto a = Clock::now();
    p.start(exe, {"-f", "ESRI Shapefile", "-s_srs", "EPSG:25832", "-t_srs", "EPSG:31467",
                  QString::fromStdString(to), QString::fromStdString(from)});
    p.waitForFinished(-1);
    const auto b = Clock::now();
    return p.exitCode() == 0 ? std::chrono::duration<double>(b - a).count() : -1;
}

void compare(const std::string& name, const std::string& dir, int32_t type, uint64_t features, uint32_t ring) {
    const std::string src = dir + name + ".shp";
    generate(src, type, features, ring);
    uint64_t vertices = 0;
    double best = 1e9;
    for (int round = 0; round < 2; ++round)
        best = std::min(best, direct(src, dir + name + "_pvx.shp", vertices));
    const double gdal = ogr2ogr(src, dir + name + "_ogr.shp");
    line(name + ": " + std::to_string(features) + " features, " + std::to_string(vertices) + " vertices");
    line("  direct run: " + fixed(best, 2) + " s (" + fixed(double(vertices) / best / 1e6, 2) + " M vertices/s)");
    if (gdal < 0) {
        line("  ogr2ogr: not available");
    } else {
        line("  ogr2ogr -t_srs: " + fixed(gdal, 2) + " s");
        line("  ogr2ogr / direct run: " + fixed(gdal / best, 1) + " x");
    }
}

}  // namespace

int main() {
    if (!setdllinit()) {
        line("setdllinit failed");
        return 1;
    }
    setmultithreading(1);
    line("threads: " + std::to_string(WorkPool::machineThreads()));
    setstaticuse(1);
    setstringallocate(1);
    char tmpl[] = "/tmp/pvx-shapebench-XXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (!d)
        return 1;
    const std::string dir = std::string(d) + "/";

    // Peak memory: a small file first, then one a hundred times larger.
    uint64_t v = 0;
    generate(dir + "small.shp", 5, 1000, 11);
    direct(dir + "small.shp", dir + "small_pvx.shp", v);
    const long small = peakKiB();
    generate(dir + "large.shp", 5, 100000, 11);
    direct(dir + "large.shp", dir + "large_pvx.shp", v);
    const long large = peakKiB();
    line("Peak memory after 1 k polygons: " + std::to_string(small) + " KiB; after 100 k polygons: " +
         std::to_string(large) + " KiB");

    compare("points", dir, 1, 1000000, 0);
    compare("polygons", dir, 5, 100000, 11);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
