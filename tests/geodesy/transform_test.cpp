// Transformations against PROJ's own cs2cs on the same definitions, round
// trips, zones and zone prefixes, notation changes and failure paths.
#include "tests/geodesy/geodesy_fixture.h"

#include <cmath>
#include <limits>

namespace {

const char* kDhdnHelmert = "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7";
const std::string kBeta = "/usr/share/proj/BETA2007.gsb";

struct Side {
    uint16_t sys, ref, zone;
    int32_t noZone;
    double prefix;  // our easting = cs2cs easting + prefix
    bool geographic;
};

struct Case {
    const char* name;
    Side src, tgt;
    std::string projFrom, projTo;
    std::vector<Point3> points;  // in the cs2cs source notation
    bool threeD;
    // A Helmert shift with rotations is not exactly invertible as EPSG and
    // PROJ define it (the reverse changes the parameters' signs; the small-
    // angle rotation matrix is not orthogonal), and in 2D the height that the
    // shift gives the point is dropped; a round trip through such a shift
    // comes back within about a millimetre, everything else exactly.
    bool exactRoundTrip = true;
};

bool call(const Side& s, const Point3& in, const Side& t, Point3& out, bool threeD) {
    const char* text = nullptr;
    double x = in[0] + s.prefix, y = in[1], h = in[2];
    double xo = 0, yo = 0, ho = 0;
    int32_t ok = threeD ? coordtrans3dex(x, y, nullptr, h, s.sys, s.ref, 1000, s.zone, s.noZone, &xo, &yo, &text, &ho,
                                         t.sys, t.ref, 1000, t.zone, t.noZone)
                        : coordtransex(x, y, nullptr, s.sys, s.ref, 1000, s.zone, s.noZone, &xo, &yo, &text, t.sys,
                                       t.ref, 1000, t.zone, t.noZone);
    out = {xo - t.prefix, yo, ho};
    return ok != 0;
}

// 1 mm on the grid: the library inverts a seven-parameter shift exactly, where
// PROJ's reverse Helmert transposes the rotation; the two differ by the square
// of the rotation (about 0.5 mm for DHDN's 2.5 arc seconds).
double tolerance(const Side& s) { return s.geographic ? 1e-9 : 1e-3; }

std::vector<Case> cases() {
    std::string dhdnGk3 = std::string("+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel ") + kDhdnHelmert;
    return {
        {"WGS84 geographic to UTM 32 north, zone given, no prefix",
         {6, 10, 1000, 0, 0, true}, {3, 10, 32, 1, 0, false},
         "+proj=longlat +datum=WGS84", "+proj=utm +zone=32 +datum=WGS84",
         {{9.0, 48.0, 0}, {6.5, 51.2, 0}, {11.9, 53.5, 0}, {13.4, 52.5, 0}}, false},
        {"UTM 32 with zone prefix to WGS84 geographic",
         {3, 10, 0, 0, 32e6, false}, {6, 10, 1000, 0, 0, true},
         "+proj=utm +zone=32 +datum=WGS84", "+proj=longlat +datum=WGS84",
         {{500000, 5300000, 0}, {412345.678, 5612345.678, 0}, {689000.5, 5934000.25, 0}}, false},
        {"WGS84 geographic to UTM 34 south",
         {6, 10, 1000, 0, 0, true}, {60, 10, 34, 1, 0, false},
         "+proj=longlat +datum=WGS84", "+proj=utm +zone=34 +south +datum=WGS84",
         {{18.42, -33.92, 0}, {21.0, -30.5, 0}, {23.9, -25.0, 0}}, false},
        {"WGS84 geographic to 3 degree Gauss-Krueger DHDN zone 3 with prefix",
         {6, 10, 1000, 0, 0, true}, {2, 1, 3, 0, 0, false},
         "+proj=longlat +datum=WGS84", dhdnGk3,
         {{9.1, 50.1, 0}, {8.2, 48.7, 0}, {10.4, 53.6, 0}}, false, false},
        {"WGS84 geographic to 3 degree Gauss-Krueger DHDN zone 3 without prefix",
         {6, 10, 1000, 0, 0, true}, {2, 1, 3, 1, 0, false},
         "+proj=longlat +datum=WGS84",
         std::string("+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=500000 +y_0=0 +ellps=bessel ") + kDhdnHelmert,
         {{9.1, 50.1, 0}, {8.2, 48.7, 0}}, false, false},
        {"ETRS89 UTM 32 to 3 degree Gauss-Krueger DHDN with Helmert",
         {535, 4, 32, 1, 0, false}, {2, 1, 3, 0, 0, false},
         "+proj=utm +zone=32 +ellps=GRS80 +towgs84=0,0,0", dhdnGk3,
         {{500000, 5400000, 0}, {432100.123, 5612300.456, 0}, {567890.5, 5900000.75, 0}}, false, false},
        {"6 degree Gauss-Krueger Pulkovo zone 3 (prefix) to WGS84 geographic",
         {4, 435, 0, 0, 0, false}, {6, 10, 1000, 0, 0, true},
         "+proj=tmerc +lat_0=0 +lon_0=15 +k=1 +x_0=3500000 +y_0=0 +ellps=krass "
         "+towgs84=23.92,-141.27,-80.9,0,0.35,0.82,-0.12",
         "+proj=longlat +datum=WGS84",
         {{3500000, 5800000, 0}, {3412345.6, 5700000.1, 0}}, false, false},
        {"WGS84 geographic to 6 degree Gauss-Krueger Pulkovo zone 3 without prefix",
         {6, 10, 1000, 0, 0, true}, {4, 435, 3, 1, 0, false},
         "+proj=longlat +datum=WGS84",
         "+proj=tmerc +lat_0=0 +lon_0=15 +k=1 +x_0=500000 +y_0=0 +ellps=krass "
         "+towgs84=23.92,-141.27,-80.9,0,0.35,0.82,-0.12",
         {{15.2, 52.3, 0}, {13.1, 50.9, 0}}, false, false},
        {"DHDN with BETA2007 to ETRS89 UTM 32",
         {2, 17, 3, 0, 0, false}, {535, 4, 32, 1, 0, false},
         "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel +nadgrids=" + kBeta,
         "+proj=utm +zone=32 +ellps=GRS80 +towgs84=0,0,0",
         {{3500000, 5600000, 0}, {3450000.5, 5420000.25, 0}, {3570000, 5950000, 0}}, false},
        {"3D: DHDN geographic to WGS84 geographic keeps the height through the shift",
         {6, 1, 1000, 0, 0, true}, {6, 10, 1000, 0, 0, true},
         std::string("+proj=longlat +ellps=bessel ") + kDhdnHelmert, "+proj=longlat +datum=WGS84",
         {{9.5, 50.5, 100}, {7.1, 51.3, 350.5}}, true, false},
        {"3D: WGS84 geographic to geocentric",
         {6, 10, 1000, 0, 0, true}, {500, 10, 1000, 0, 0, false},
         "+proj=longlat +datum=WGS84", "+proj=geocent +datum=WGS84",
         {{9.5, 50.5, 100}, {-70, -33, 2500}, {150, 10, -30}}, true},
        {"3D: geocentric to 3 degree Gauss-Krueger DHDN",
         {500, 10, 1000, 0, 0, false}, {2, 1, 3, 0, 0, false},
         "+proj=geocent +datum=WGS84", dhdnGk3,
         {{4009560.8, 670889.9, 4898381.7}, {3900000, 600000, 4990000}}, true, false},
    };
}

}  // namespace

TEST_F(GeodesyTest, AgreesWithCs2csAndRoundTrips) {
    ASSERT_TRUE(setntvbinaryfile(kBeta.c_str())) << lastError();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Point3> expected = cs2cs(c.projFrom, c.projTo, c.points, c.threeD);
        ASSERT_EQ(expected.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            Point3 out, back;
            ASSERT_TRUE(call(c.src, c.points[i], c.tgt, out, c.threeD)) << lastError();
            double tol = tolerance(c.tgt);
            EXPECT_NEAR(out[0], expected[i][0], tol) << "point " << i;
            EXPECT_NEAR(out[1], expected[i][1], tol) << "point " << i;
            if (c.threeD) {
                EXPECT_NEAR(out[2], expected[i][2], 1e-3) << "point " << i;
            }
            // And back.
            ASSERT_TRUE(call(c.tgt, out, c.src, back, c.threeD)) << lastError();
            double tb = c.exactRoundTrip ? tolerance(c.src) : (c.src.geographic ? 2e-8 : 2e-3);
            EXPECT_NEAR(back[0], c.points[i][0], tb) << "round trip " << i;
            EXPECT_NEAR(back[1], c.points[i][1], tb) << "round trip " << i;
            if (c.threeD) {
                EXPECT_NEAR(back[2], c.points[i][2], c.exactRoundTrip ? 1e-4 : 2e-3) << "round trip " << i;
            }
        }
    }
}

TEST_F(GeodesyTest, AutomaticZoneFollowsTheLongitudeAndPrefixesTheEasting) {
    struct P {
        double lon, lat;
        int zone;
    } pts[] = {{-74.0, 40.7, 18}, {139.7, 35.7, 54}, {2.35, 48.85, 31}, {6.0, 50.0, 32}, {-177.0, 10, 1}};
    for (const auto& p : pts) {
        double x = 0, y = 0;
        const char* text = nullptr;
        ASSERT_TRUE(coordtransex(p.lon, p.lat, nullptr, 6, 10, 1000, 0, 0, &x, &y, &text, 3, 10, 1000, 0, 0))
            << lastError();
        EXPECT_EQ(int(std::floor(x / 1e6)), p.zone) << p.lon;
        auto e = cs2cs("+proj=longlat +datum=WGS84", "+proj=utm +datum=WGS84 +zone=" + std::to_string(p.zone),
                       {{p.lon, p.lat, 0}}, false);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_NEAR(x - p.zone * 1e6, e[0][0], 1e-4);
        EXPECT_NEAR(y, e[0][1], 1e-4);
        // The easting carries its zone: back without naming the zone.
        double lon = 0, lat = 0;
        ASSERT_TRUE(coordtransex(x, y, nullptr, 3, 10, 1000, 0, 0, &lon, &lat, &text, 6, 10, 1000, 1000, 0));
        EXPECT_NEAR(lon, p.lon, 1e-9);
        EXPECT_NEAR(lat, p.lat, 1e-9);
    }
    // coordtrans4 relies on the same: the zone of a first conversion serves a second one.
    double x = 0, y = 0;
    ASSERT_TRUE(coordtrans4(9.2, 48.7, 6, 10, &x, &y, 3, 10, 0));
    double x2 = 0, y2 = 0;
    ASSERT_TRUE(coordtrans4(9.2, 48.7, 6, 10, &x2, &y2, 3, 10, uint16_t(x / 1e6)));
    EXPECT_NEAR(x, x2, 1e-6);
}

TEST_F(GeodesyTest, UnitsScaleProjectedValuesBelowTheZonePrefix) {
    double xm, ym, xk, yk;
    const char* t;
    ASSERT_TRUE(coordtransex(9.1, 50.1, nullptr, 6, 10, 1000, 1000, 0, &xm, &ym, &t, 3, 10, 1, 32, 0));
    ASSERT_TRUE(coordtransex(9.1, 50.1, nullptr, 6, 10, 1000, 1000, 0, &xk, &yk, &t, 3, 10, 2, 32, 0));
    EXPECT_NEAR(xk - 32e6, (xm - 32e6) / 1000, 1e-8);  // 32e6 + x holds about 8 decimals
    EXPECT_NEAR(yk, ym / 1000, 1e-9);
    double lon, lat;
    ASSERT_TRUE(coordtransex(xk, yk, nullptr, 3, 10, 2, 32, 0, &lon, &lat, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NEAR(lon, 9.1, 1e-9);
}

TEST_F(GeodesyTest, NotationChangesOfCoordtrans4) {
    struct N {
        uint16_t from, to;
        double x, y, ex, ey, tol;
    } cases[] = {
        {6, 1, 9.5, 50.25, 93000.0, 501500.0, 1e-6},
        {6, 32, 9.5, 50.25, 930.0, 5015.0, 1e-7},
        {1, 6, 1234512.3456, -451230.5, 123 + 45 / 60.0 + 12.3456 / 3600, -(45 + 12 / 60.0 + 30.5 / 3600), 1e-9},
        {32, 6, 5123.4567, -1234.5, 51 + 23.4567 / 60, -(12 + 34.5 / 60), 1e-9},
        {6, 34, 9.0, 45.0, 10.0, 50.0, 1e-9},
        {6, 33, 9.0, 45.0, 45.0, 9.0, 1e-12},
        {1, 32, 501500.0, 93000.0, 5015.0, 930.0, 1e-7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        double x = c.x, y = c.y;
        ASSERT_TRUE(coordtrans4(x, y, c.from, 1100, &x, &y, c.to, 1100, 0)) << lastError();
        EXPECT_NEAR(x, c.ex, c.tol);
        EXPECT_NEAR(y, c.ey, c.tol);
        ASSERT_TRUE(coordtrans4(x, y, c.to, 1100, &x, &y, c.from, 1100, 0)) << lastError();
        EXPECT_NEAR(x, c.x, c.from == 6 ? 1e-9 : 1e-6);
        EXPECT_NEAR(y, c.y, c.from == 6 ? 1e-9 : 1e-6);
    }
}

TEST_F(GeodesyTest, MgrsGridReferences) {
    // MGRS of a point and back; letters checked against a hand-made value.
    const char* text = nullptr;
    double x, y;
    ASSERT_TRUE(coordtransex(9.0, 48.0, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &text, 755, 10, 1000, 1000, 0))
        << lastError();
    std::string mgrs = text;
    auto e = cs2cs("+proj=longlat +datum=WGS84", "+proj=utm +zone=32 +datum=WGS84", {{9.0, 48.0, 0}}, false);
    ASSERT_EQ(e.size(), 1u);
    // Zone 32, band U, column letter of 500 km in zone 32 (set 2: J..R) is N, row letter
    // of northing 5 316 km (cycle 1 316 km, 13 -> shifted by 5 -> S).
    long ee = long(std::floor(e[0][0])) % 100000, nn = long(std::floor(e[0][1])) % 100000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "32UNU%05ld%05ld", ee, nn);
    EXPECT_EQ(mgrs.substr(0, 5), "32UNU");
    EXPECT_EQ(mgrs, buf);
    double lon, lat;
    ASSERT_TRUE(coordtransex(0, 0, mgrs.c_str(), 755, 10, 1000, 1000, 0, &lon, &lat, &text, 6, 10, 1000, 1000, 0))
        << lastError();
    EXPECT_NEAR(lon, 9.0, 2e-5);  // 1 m precision
    EXPECT_NEAR(lat, 48.0, 2e-5);
    // Southern hemisphere and blanks in the input.
    ASSERT_TRUE(coordtransex(151.2, -33.9, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &text, 755, 10, 1000, 1000, 0));
    std::string south = text;
    std::string spaced = south.substr(0, 3) + " " + south.substr(3, 2) + " " + south.substr(5, 5) + " " + south.substr(10);
    ASSERT_TRUE(coordtransex(0, 0, spaced.c_str(), 755, 10, 1000, 1000, 0, &lon, &lat, &text, 6, 10, 1000, 1000, 0))
        << lastError();
    EXPECT_NEAR(lon, 151.2, 2e-5);
    EXPECT_NEAR(lat, -33.9, 2e-5);
}

TEST_F(GeodesyTest, FailurePathsGiveFalseAndAClearText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct F {
        const char* name;
        double x, y;
        const char* text;
        uint16_t sSys, sRef, sUnit, sZone;
        int32_t sNo;
        uint16_t tSys, tRef, tUnit, tZone;
        const char* words;  // the English text contains this
    } cases[] = {
        {"unknown coordinate system", 9, 50, nullptr, 9999, 10, 1000, 1000, 0, 6, 10, 1000, 1000, "9999"},
        {"unknown target system", 9, 50, nullptr, 6, 10, 1000, 1000, 0, 9998, 10, 1000, 1000, "9998"},
        {"unknown reference system", 9, 50, nullptr, 6, 9997, 1000, 1000, 0, 6, 10, 1000, 1000, "9997"},
        {"unknown unit", 500000, 5e6, nullptr, 3, 10, 99, 32, 1, 6, 10, 1000, 1000, "unit 99"},
        {"zone outside the family", 9, 50, nullptr, 6, 10, 1000, 1000, 0, 3, 10, 1000, 61, "Zone 61"},
        {"point outside the projection's domain", 99, 0, nullptr, 6, 10, 1000, 1000, 0, 3, 10, 1000, 32, "domain"},
        {"NaN", nan, 50, nullptr, 6, 10, 1000, 1000, 0, 3, 10, 1000, 32, "not a valid number"},
        {"latitude beyond 90 degrees", 9, 95, nullptr, 6, 10, 1000, 1000, 0, 3, 10, 1000, 32, "outside"},
        {"packed minutes of 60", 1236000, 501500, nullptr, 1, 10, 1000, 1000, 0, 6, 10, 1000, 1000, "packed angle"},
        {"malformed MGRS", 0, 0, "32UXX123", 755, 10, 1000, 1000, 0, 6, 10, 1000, 1000, "MGRS"},
        {"MGRS without text", 0, 0, nullptr, 755, 10, 1000, 1000, 0, 6, 10, 1000, 1000, "MGRS"},
        {"easting without the zone it is said to carry", 33500000, 5e6, nullptr, 3, 10, 1000, 32, 0, 6, 10, 1000, 1000,
         "zone number 32"},
        {"easting without any zone prefix", 500000, 5e6, nullptr, 3, 10, 1000, 0, 0, 6, 10, 1000, 1000, "zone number"},
        {"special reference system on one side", 9, 50, nullptr, 6, 1100, 1000, 1000, 0, 6, 10, 1000, 1000,
         "both sides"},
        {"NTv2 reference system without a grid", 3500000, 5600000, nullptr, 2, 17, 1000, 3, 0, 6, 10, 1000, 1000,
         "NTv2"},
        {"user system not set", 1, 2, nullptr, 1000, 10, 1000, 1000, 0, 6, 10, 1000, 1000, "not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double xo = 123, yo = 456;
        const char* t = nullptr;
        EXPECT_FALSE(coordtransex(c.x, c.y, c.text, c.sSys, c.sRef, c.sUnit, c.sZone, c.sNo, &xo, &yo, &t, c.tSys,
                                  c.tRef, c.tUnit, c.tZone, 0));
        EXPECT_NE(lastError().find(c.words), std::string::npos) << lastError();
        EXPECT_EQ(xo, 123);  // outputs untouched
        EXPECT_EQ(yo, 456);
    }
    // 2D geocentric source has no Z.
    double xo, yo;
    const char* t;
    EXPECT_FALSE(coordtransex(4e6, 6e5, nullptr, 500, 10, 1000, 1000, 0, &xo, &yo, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NE(lastError().find("3D"), std::string::npos);
    // German texts after setlanguage(1).
    setlanguage(1);
    EXPECT_FALSE(coordtransex(9, 50, nullptr, 9999, 10, 1000, 1000, 0, &xo, &yo, &t, 6, 10, 1000, 1000, 0));
    EXPECT_EQ(lastError(), "Das Koordinatensystem 9999 ist unbekannt.");
    setlanguage(2);
    EXPECT_FALSE(coordtransex(9, 50, nullptr, 9999, 10, 1000, 1000, 0, &xo, &yo, &t, 6, 10, 1000, 1000, 0));
    EXPECT_EQ(lastError(), "The coordinate system 9999 is unknown.");
    // coordtrans4 refuses alphanumeric notations.
    EXPECT_FALSE(coordtrans4(9, 50, 6, 10, &xo, &yo, 755, 10, 0));
}

TEST_F(GeodesyTest, AreaLimitsRefusePointsOutsideTheAreaOfUse) {
    double x, y;
    const char* t;
    // A point in Spain in German Gauss-Krueger: allowed without limits, refused with them.
    ASSERT_TRUE(coordtransex(-3.7, 40.4, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 583, 1, 1000, 2, 0)) << lastError();
    setcoordarea(1);
    EXPECT_FALSE(coordtransex(-3.7, 40.4, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 583, 1, 1000, 2, 0));
    EXPECT_NE(lastError().find("area of use"), std::string::npos) << lastError();
    // Far from the zone's central meridian.
    EXPECT_FALSE(coordtransex(14.5, 50.0, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 3, 10, 1000, 32, 0));
    EXPECT_NE(lastError().find("zone 32"), std::string::npos) << lastError();
    EXPECT_TRUE(coordtransex(9.5, 50.0, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 583, 1, 1000, 3, 0)) << lastError();
}

TEST_F(GeodesyTest, SwitchingBetweenPairsBuildsEachOperationOnce) {
    double x, y;
    const char* t;
    ASSERT_TRUE(coordtransex(9.1, 50.1, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 2, 1, 1000, 3, 0));
    ASSERT_TRUE(coordtransex(500000, 5.5e6, nullptr, 535, 4, 1000, 32, 1, &x, &y, &t, 2, 1, 1000, 3, 0));
    uint64_t before = geodesy::operationBuildCount();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(coordtransex(9.1, 50.1, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 2, 1, 1000, 3, 0));
        ASSERT_TRUE(coordtransex(500000, 5.5e6, nullptr, 535, 4, 1000, 32, 1, &x, &y, &t, 2, 1, 1000, 3, 0));
    }
    EXPECT_EQ(geodesy::operationBuildCount(), before);
}
