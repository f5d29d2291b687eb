// The target's ".prj" of a shapefile to shapefile run names the target
// system, as a GIS reads it (GDAL's gdalsrsinfo and ogrinfo), or is left
// out where no EPSG code stands for the target as chosen.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#include "geodesy/trevanto.h"
#include "geoformats/shapeformats.h"
#include "platform/fileio.h"
#include "tests/geoformats/hooks.h"
#include "tests/geoformats/shapebuild.h"
#include "tests/support/testutil.h"

using namespace geoformats;
namespace sb = shapebuild;

namespace {

void startLibrary() {
    static const bool started = setdllinit() != 0;
    ASSERT_TRUE(started);
}

TRANSSIDE side(uint16_t system, uint16_t reference, uint16_t unit, uint16_t zone, bool noZoneNumber) {
    TRANSSIDE s;
    s.system = system;
    s.reference = reference;
    s.unit = unit;
    s.zone = zone;
    s.noZoneNumber = noZoneNumber;
    return s;
}

// What gdalsrsinfo makes of a .prj file as an EPSG code ("" without GDAL).
std::string gdalEpsg(const std::string& prjPath) {
    const QString exe = QStandardPaths::findExecutable("gdalsrsinfo");
    if (exe.isEmpty())
        return std::string();
    QProcess p;
    p.start(exe, {"-e", "-o", "epsg", QString::fromStdString(prjPath)});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().trimmed().toStdString();
}

}  // namespace

TEST(ShapePrj, TheTargetSystemsEsriTextWhereAnEpsgCodeStandsForIt) {
    startLibrary();
    struct Case {
        const char* name;
        TRANSSIDE target;
        const char* epsg;  // "" : no .prj
    };
    TRANSSIDE multiplied = side(2, 1, 1, 3, false);
    multiplied.multiply = true;
    TRANSSIDE shifted = side(3, 10, 1, 32, true);
    shifted.add = true;
    const Case cases[] = {
        {"Gauss-Krueger zone 3 on DHDN", side(2, 1, 1, 3, false), "EPSG:31467"},
        {"UTM zone 32 on WGS84", side(3, 10, 1, 32, true), "EPSG:32632"},
        {"geographic WGS84", side(6, 10, 1000, 1000, false), "EPSG:4326"},
        {"Gauss-Krueger without its zone number", side(2, 1, 1, 3, true), ""},
        {"the zone taken from each point", side(3, 10, 1, 0, true), ""},
        {"UTM in feet", side(3, 10, 6, 32, true), ""},
        {"a user coordinate system", side(1000, 10, 1, 1000, false), ""},
        {"target multipliers", multiplied, ""},
        {"target constants", shifted, ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prj = targetPrjText(c.target);
        if (*c.epsg == 0) {
            EXPECT_EQ(prj, "");
            continue;
        }
        ASSERT_NE(prj, "");
        EXPECT_EQ(prj.find('\n'), std::string::npos);
        writeFileBytes(dir.file("t.prj"), prj);
        const std::string seen = gdalEpsg(dir.file("t.prj"));
        if (!seen.empty()) {
            EXPECT_EQ(seen, c.epsg) << prj;
        }
    }
}

// A shapefile that claims UTM 32 transformed to Gauss-Krueger zone 3 claims
// Gauss-Krueger zone 3 afterwards; without an EPSG code it claims nothing.
TEST(ShapePrj, ATransformedShapefileClaimsItsNewSystem) {
    startLibrary();
    for (const bool withCode : {true, false}) {
        SCOPED_TRACE(withCode ? "target with EPSG code" : "target without EPSG code");
        TempDir dir;
        const sb::Files in = sb::build({{1, sb::point(1, {500000, 5500000})}});
        writeFileBytes(dir.file("src.shp"), in.shp);
        writeFileBytes(dir.file("src.shx"), in.shx);
        writeFileBytes(dir.file("src.prj"), targetPrjText(side(3, 10, 1, 32, true)));
        writeFileBytes(dir.file("src.sbn"), "index of the UTM coordinates");
        const PointTransform shift = [](const GeoPoint& p, bool) {
            TransformResult r;
            r.ok = true;
            r.point = {p.x + 3000000, p.y, 0};
            return r;
        };
        RecordingHooks seen;
        const std::string prj = withCode ? targetPrjText(side(2, 1, 1, 3, false)) : std::string();
        const DirectRunResult res = transformShapefile(dir.file("src.shp"), dir.file("out.shp"), shift, seen.hooks(), prj);
        ASSERT_TRUE(res.ok) << res.errorText;
        EXPECT_FALSE(platform::fileExists(dir.file("out.sbn")));
        const bool noPrjLine =
            std::find_if(seen.protocol.begin(), seen.protocol.end(), [](const std::string& l) {
                return l.find(".prj") != std::string::npos && l.find("EPSG") != std::string::npos;
            }) != seen.protocol.end();
        if (!withCode) {
            EXPECT_FALSE(platform::fileExists(dir.file("out.prj")));
            EXPECT_TRUE(noPrjLine);
            continue;
        }
        EXPECT_FALSE(noPrjLine);
        EXPECT_EQ(readFileBytes(dir.file("out.prj")), prj);
        const std::string info = sb::ogrinfo(dir.file("out.shp"));
        if (!info.empty()) {
            EXPECT_NE(info.find("Gauss"), std::string::npos) << info;
            EXPECT_NE(info.find("zone 3"), std::string::npos) << info;
            EXPECT_EQ(info.find("UTM"), std::string::npos) << info;
        }
    }
}
