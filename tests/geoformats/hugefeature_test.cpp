// One feature may hold millions of vertices: every geometry road (the
// generate, KML, GPX and shapefile exports, the shapefile and generate
// imports) processes the window's messages when due between two vertices
// of it, and a cancel that comes in there ends the road at once, inside
// the feature, instead of after it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "geoformats/generate.h"
#include "geoformats/gpxgeometry.h"
#include "geoformats/kmlgeometry.h"
#include "geoformats/shapeformats.h"
#include "tests/geoformats/hooks.h"
#include "tests/geoformats/shapebuild.h"
#include "tests/support/testutil.h"

using namespace geoformats;
namespace sb = shapebuild;

namespace {

constexpr int kVertices = 30000;

// The pulse of a run: each call is a chance to process the messages, and
// every 64th does (the run's clock says when); the call cancelAt is the
// one whose messages hold the user's cancel click.
struct Pulses {
    long count = 0;
    long cancelAt = -1;
    RecordingHooks seen;

    RunHooks hooks() {
        RunHooks h = seen.hooks();
        h.pulse = [this] {
            ++count;
            return count == cancelAt || count % 64 == 0;
        };
        h.cancelRequested = [this] { return cancelAt > 0 && count >= cancelAt; };
        return h;
    }
};

TEMPSATZ rec(int32_t type, int32_t part, double x, double y) {
    TEMPSATZ r;
    r.rid = 7, r.shapeType = type, r.part = part, r.feature = 1, r.x = x, r.y = y;
    return r;
}

// One feature of kVertices vertices: a polyline of two parts, a polygon of
// an outer ring and a hole, or a multipoint.
std::vector<TEMPSATZ> feature(int32_t type) {
    std::vector<TEMPSATZ> v;
    const int half = kVertices / 2;
    for (int i = 0; i < kVertices; ++i) {
        const int part = i < half ? 1 : 2;
        const int k = i < half ? i : i - half;
        // The outer ring clockwise, the hole counter-clockwise, each closed.
        const double a = 2 * M_PI * (k % (half - 1)) / (half - 1) * (part == 1 ? -1 : 1);
        const double r = part == 1 ? 0.5 : 0.1;
        v.push_back(rec(type, type == 8 ? 1 : part, 7 + r * std::cos(a), 50 + r * std::sin(a)));
    }
    return v;
}

using Road = std::function<bool(const RunHooks&)>;

// An export of the feature from a fresh intermediate file.
Road exportRoad(const TempDir& dir, int32_t type,
                const std::function<bool(TempRecordFile&, const RunHooks&)>& exporter) {
    return [&dir, type, exporter](const RunHooks& h) {
        TempRecordFile t;
        EXPECT_TRUE(t.create(dir.path(), false));
        for (const TEMPSATZ& r : feature(type))
            t.append(r);
        return exporter(t, h);
    };
}

}  // namespace

TEST(HugeFeature, ACancelIsTakenBetweenTwoVerticesOfOneFeature) {
    TempDir dir;
    auto sink = [](const std::string&) { return true; };
    auto kml = [sink](TempRecordFile& t, const RunHooks& h) { return exportKml(t, sink, h, false); };
    auto gpx = [sink](TempRecordFile& t, const RunHooks& h) { return exportGpx(t, sink, h, false); };
    auto gen = [sink](TempRecordFile& t, const RunHooks& h) { return exportGenerate(t, sink, h); };
    const std::string shpOut = dir.file("out.shp");
    auto shp = [shpOut](TempRecordFile& t, const RunHooks& h) { return exportShapefile(t, shpOut, h); };

    // The sources of the imports: one polygon of two rings in a shapefile,
    // one line in a generate file.
    std::vector<sb::Pt> pts;
    for (const TEMPSATZ& r : feature(5))
        pts.push_back({r.x, r.y});
    writeFileBytes(dir.file("src.shp"), sb::build({{1, sb::poly(5, {0, kVertices / 2}, pts)}}, 5).shp);
    std::string generate = "7\r\n";
    for (const sb::Pt& p : pts)
        generate += std::to_string(p.x) + "," + std::to_string(p.y) + "\r\n";
    generate += "END\r\nEND\r\n";
    Road shapeImport = [&dir](const RunHooks& h) {
        TempRecordFile t;
        EXPECT_TRUE(t.create(dir.path(), true));
        return importShapefile(dir.file("src.shp"), t, h);
    };
    Road generateImport = [&dir, &generate](const RunHooks& h) {
        TempRecordFile t;
        EXPECT_TRUE(t.create(dir.path(), true));
        std::istringstream in(generate);
        return importGenerate(in, t, h);
    };

    struct Case {
        const char* what;
        Road road;
    };
    const Case cases[] = {
        {"KML polyline", exportRoad(dir, 3, kml)},
        {"KML polygon", exportRoad(dir, 5, kml)},
        {"KML multipoint", exportRoad(dir, 8, kml)},
        {"GPX polyline", exportRoad(dir, 3, gpx)},
        {"GPX polygon", exportRoad(dir, 5, gpx)},
        {"GPX multipoint", exportRoad(dir, 8, gpx)},
        {"generate polyline", exportRoad(dir, 3, gen)},
        {"generate polygon", exportRoad(dir, 5, gen)},
        {"generate multipoint", exportRoad(dir, 8, gen)},
        {"shapefile polygon", exportRoad(dir, 5, shp)},
        {"shapefile import", shapeImport},
        {"generate import", generateImport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undisturbed: the road pulses at least once for every vertex.
        Pulses whole;
        ASSERT_TRUE(c.road(whole.hooks()));
        const long total = whole.count;
        EXPECT_GE(total, kVertices);
        // A cancel at the first pulse, in the feature's thick, and at the
        // last: the road ends at that very pulse, cancelled.
        for (const long at : {1L, total / 3, 2 * total / 3, total}) {
            SCOPED_TRACE(at);
            Pulses p;
            p.cancelAt = at;
            EXPECT_FALSE(c.road(p.hooks()));
            EXPECT_EQ(p.count, at);
            EXPECT_EQ(p.seen.errors, std::vector<std::string>{"T6"});
        }
    }
}
