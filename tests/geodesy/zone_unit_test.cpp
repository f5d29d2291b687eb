// Zone-prefixed eastings in every unit, projected values outside the
// projection's domain, and the texts of a missing NTv2 grid.
#include "tests/geodesy/geodesy_fixture.h"

#include <cmath>

namespace {

constexpr uint16_t kMetre = 1, kIntFoot = 6, kUsFoot = 7;

double metresPer(uint16_t unit) { return unit == kIntFoot ? 0.3048 : unit == kUsFoot ? 1200.0 / 3937.0 : 1.0; }

struct Family {
    const char* name;
    uint16_t sys, ref;
    double lon, lat;
    int zone;  // the automatic zone of (lon, lat)
};

// One system of every zone family, each with a point whose easting within
// the zone lies west of the central meridian (the 20.5 degrees east
// in international feet reads 35,522,856, zone 35 instead of 34).
const Family kFamilies[] = {
    {"UTM north (U)", 3, 10, 20.5, 48.0, 34},
    {"UTM south (U)", 60, 10, 20.5, -30.0, 34},
    {"Gauss-Krueger 6 degrees (G)", 4, 435, 20.5, 50.0, 4},
    {"Gauss-Krueger 3 degrees (T)", 583, 1, 8.2, 50.0, 3},
    {"Gauss-Krueger 3 degrees, west zones (TW)", 2, 1, 8.2, 50.0, 3},
    {"KKJ zones (linear rule)", 88, 160, 25.3, 62.0, 2},
};

bool toSystem(const Family& f, uint16_t unit, uint16_t zone, int32_t noZone, double& x, double& y) {
    const char* t = nullptr;
    return coordtransex(f.lon, f.lat, nullptr, 6, f.ref, 1000, 1000, 0, &x, &y, &t, f.sys, f.ref, unit, zone, noZone);
}

bool toGeographic(const Family& f, double x, double y, uint16_t unit, uint16_t zone, int32_t noZone, double& lon,
                  double& lat) {
    const char* t = nullptr;
    return coordtransex(x, y, nullptr, f.sys, f.ref, unit, zone, noZone, &lon, &lat, &t, 6, f.ref, 1000, 1000, 0);
}

}  // namespace

TEST_F(GeodesyTest, ZonePrefixRoundTripsInMetresAndIsRefusedInFeet) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        // Metres: the prefix is zone x 1,000,000 and reads back as the zone.
        double xm = 0, ym = 0, lon = 0, lat = 0;
        ASSERT_TRUE(toSystem(f, kMetre, 0, 0, xm, ym)) << lastError();
        EXPECT_EQ(int(std::floor(xm / 1e6)), f.zone);
        ASSERT_TRUE(toGeographic(f, xm, ym, kMetre, 0, 0, lon, lat)) << lastError();
        EXPECT_NEAR(lon, f.lon, 1e-9);
        EXPECT_NEAR(lat, f.lat, 1e-9);
        ASSERT_TRUE(toGeographic(f, xm, ym, kMetre, uint16_t(f.zone), 0, lon, lat)) << lastError();
        EXPECT_NEAR(lon, f.lon, 1e-9);
        double inZone = xm - f.zone * 1e6;

        for (uint16_t unit : {kUsFoot, kIntFoot}) {
            SCOPED_TRACE("unit " + std::to_string(unit));
            // The easting within the zone passes 1,000,000 in feet ...
            double xf = 0, yf = 0;
            ASSERT_TRUE(toSystem(f, unit, uint16_t(f.zone), 1, xf, yf)) << lastError();
            EXPECT_GT(xf, 1e6);
            EXPECT_NEAR(xf, inZone / metresPer(unit), 1e-6);
            EXPECT_NEAR(yf, ym / metresPer(unit), 1e-6);
            ASSERT_TRUE(toGeographic(f, xf, yf, unit, uint16_t(f.zone), 1, lon, lat)) << lastError();
            EXPECT_NEAR(lon, f.lon, 1e-9);
            EXPECT_NEAR(lat, f.lat, 1e-9);
            // ... so no zone prefix is written or read in that unit, whether
            // the zone is automatic or chosen.
            double x = 123, y = 456;
            EXPECT_FALSE(toSystem(f, unit, 0, 0, x, y));
            EXPECT_NE(lastError().find("cannot carry the zone number"), std::string::npos) << lastError();
            EXPECT_FALSE(toSystem(f, unit, uint16_t(f.zone), 0, x, y));
            EXPECT_NE(lastError().find("cannot carry the zone number"), std::string::npos) << lastError();
            EXPECT_EQ(x, 123);
            double prefixed = f.zone * 1e6 + xf;  // what a prefix would look like: another zone
            EXPECT_FALSE(toGeographic(f, prefixed, yf, unit, 0, 0, lon, lat));
            EXPECT_NE(lastError().find("cannot carry the zone number"), std::string::npos) << lastError();
            EXPECT_FALSE(toGeographic(f, prefixed, yf, unit, uint16_t(f.zone), 0, lon, lat));
        }
    }
    // The example in international feet, and the German text.
    setlanguage(1);
    double lon, lat;
    const char* t;
    EXPECT_FALSE(coordtransex(35522856, 17500000, nullptr, 3, 10, kIntFoot, 0, 0, &lon, &lat, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NE(lastError().find("Internationaler Fu\xDF"), std::string::npos) << lastError();
    EXPECT_NE(lastError().find("ohne Zonennummer"), std::string::npos) << lastError();
}

TEST_F(GeodesyTest, ProjectedValuesOutsideTheDomainAreRefused) {
    struct C {
        const char* name;
        uint16_t sys, ref, zone;
        int32_t noZone;
        double x, y;
    } cases[] = {
        {"UTM 32 without zone number, northing 1e12", 3, 10, 32, 1, 500000, 1e12},
        {"UTM 32 without zone number, northing -1e12", 3, 10, 32, 1, 500000, -1e12},
        {"UTM 32 without zone number, easting 1e12", 3, 10, 32, 1, 1e12, 5e6},
        {"ETRS89 UTM 32 (with an area of use), northing 1e12", 535, 4, 32, 1, 500000, 1e12},
        {"ETRS89 UTM 32 (with an area of use), easting -1e9", 535, 4, 32, 1, -1e9, 5e6},
        {"UTM with zone prefix, northing 1e9", 3, 10, 0, 0, 32500000, 1e9},
        {"Gauss-Krueger zone 3, northing 1e11", 583, 1, 3, 0, 3500000, 1e11},
        {"Lambert conformal conic (California zone 1)", 192, 447, 1000, 0, 2e6, 1e11},
        {"Oblique Mercator (RSO Malaya)", 744, 552, 1000, 0, 1e10, 1e10},
    };
    double x, y;
    const char* t;
    for (int area : {0, 1}) {
        setcoordarea(area);
        for (const C& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (area ? ", area check on" : ""));
            double lon = 123, lat = 456;
            EXPECT_FALSE(coordtransex(c.x, c.y, nullptr, c.sys, c.ref, 1000, c.zone, c.noZone, &lon, &lat, &t, 6, 10,
                                      1000, 1000, 0));
            // PROJ refuses some such values itself; the others are caught by
            // projecting the point back.
            EXPECT_NE(lastError().find("outside the domain"), std::string::npos) << lastError();
            EXPECT_EQ(lon, 123);
        }
    }
    setcoordarea(0);
    // The same pair after a good point (the fast path of a file run) refuses too.
    ASSERT_TRUE(coordtransex(500000, 5300000, nullptr, 3, 10, 1000, 32, 1, &x, &y, &t, 6, 10, 1000, 1000, 0));
    EXPECT_FALSE(coordtransex(500000, 1e12, nullptr, 3, 10, 1000, 32, 1, &x, &y, &t, 6, 10, 1000, 1000, 0));
    ASSERT_TRUE(coordtransex(500000, 5300000, nullptr, 3, 10, 1000, 32, 1, &x, &y, &t, 6, 10, 1000, 1000, 0));
    // So does a pair whose source system has an area of use, where most
    // values skip the round trip, just outside the values that skip it too.
    ASSERT_TRUE(coordtransex(500000, 5300000, nullptr, 535, 4, 1000, 32, 1, &x, &y, &t, 6, 4, 1000, 1000, 0));
    EXPECT_FALSE(coordtransex(500000, -1e12, nullptr, 535, 4, 1000, 32, 1, &x, &y, &t, 6, 4, 1000, 1000, 0));
    EXPECT_FALSE(coordtransex(2e8, 5300000, nullptr, 535, 4, 1000, 32, 1, &x, &y, &t, 6, 4, 1000, 1000, 0));
    EXPECT_TRUE(coordtransex(-500000, 9e6, nullptr, 535, 4, 1000, 32, 1, &x, &y, &t, 6, 4, 1000, 1000, 0))
        << lastError();
    // Points far from the central meridian but on the earth still go.
    EXPECT_TRUE(coordtransex(166000, 0, nullptr, 3, 10, 1000, 32, 1, &x, &y, &t, 6, 10, 1000, 1000, 0)) << lastError();
    EXPECT_TRUE(coordtransex(-500000, 9e6, nullptr, 3, 10, 1000, 32, 1, &x, &y, &t, 6, 10, 1000, 1000, 0)) << lastError();
    setlanguage(1);
    EXPECT_FALSE(coordtransex(500000, 1e12, nullptr, 3, 10, 1000, 32, 1, &x, &y, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NE(lastError().find("au\xDF" "erhalb des Definitionsbereichs von Koordinatensystem 3"), std::string::npos)
        << lastError();
}

TEST_F(GeodesyTest, AMissingGridNamesTheFileAndWhereItWasLookedFor) {
    double x, y;
    const char* t;
    // OSGB36 through OSTN15: not installed with PROJ's data.
    EXPECT_FALSE(coordtransex(-1.5, 52.5, nullptr, 6, 28, 1000, 1000, 0, &x, &y, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NE(lastError().find("OSTN15_NTv2_OSGBtoETRS.gsb"), std::string::npos) << lastError();
    EXPECT_NE(lastError().find("neither a folder"), std::string::npos) << lastError();
    ASSERT_TRUE(setntvbinautodir("/usr/share/proj/"));
    EXPECT_FALSE(coordtransex(-1.5, 52.5, nullptr, 6, 28, 1000, 1000, 0, &x, &y, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NE(lastError().find("The NTv2 grid file OSTN15_NTv2_OSGBtoETRS.gsb for reference system 28"),
              std::string::npos)
        << lastError();
    EXPECT_NE(lastError().find("in the folder /usr/share/proj/"), std::string::npos) << lastError();
    // A chosen file of another grid is named as well.
    ASSERT_TRUE(setntvbinautofile("/usr/share/proj/BETA2007.gsb")) << lastError();
    EXPECT_FALSE(coordtransex(-1.5, 52.5, nullptr, 6, 28, 1000, 1000, 0, &x, &y, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NE(lastError().find("BETA2007.gsb belongs to another grid"), std::string::npos) << lastError();
    setlanguage(1);
    EXPECT_FALSE(coordtransex(-1.5, 52.5, nullptr, 6, 28, 1000, 1000, 0, &x, &y, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NE(lastError().find("im Ordner /usr/share/proj/"), std::string::npos) << lastError();
}

TEST_F(GeodesyTest, GermanTextsAreInTheAnsiCodePage) {
    // The library hands out ANSI texts; UTF-8 bytes would show as two odd
    // characters each in the program.
    auto ansi = [](const std::string& s) { return s.find('\xC3') == std::string::npos; };
    setlanguage(1);
    setcoordarea(1);
    double x, y;
    const char* t;
    EXPECT_FALSE(coordtransex(-3.7, 40.4, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 583, 1, 1000, 2, 0));
    EXPECT_NE(lastError().find("G\xFCltigkeitsbereichs"), std::string::npos) << lastError();
    EXPECT_TRUE(ansi(lastError()));
    const char* name = nullptr;
    ASSERT_TRUE(getusercoordtyp(1, &name));
    EXPECT_EQ(std::string(name), "Transversale Mercatorprojektion (Gau\xDF-Kr\xFCger)");
    EXPECT_FALSE(coordtransex(9, 50, nullptr, 6, 1100, 1000, 1000, 0, &x, &y, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NE(lastError().find("gew\xE4hlt"), std::string::npos) << lastError();
    EXPECT_TRUE(ansi(lastError()));
}
