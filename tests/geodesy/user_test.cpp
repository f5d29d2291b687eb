// User-defined coordinate systems, ellipsoids and datum shift, and the
// special reference systems 1100, 1150 and 1200.
#include "tests/geodesy/geodesy_fixture.h"

#include <cmath>
#include <limits>

namespace {

// Semi-minor axis that goes with the 6378137 semi-major axis as the user target ellipsoid;
// getelltarget later has to return it exactly.
const double kWgsB = 6356752.314245179;

// Projects geographic lon/lat (system 6, reference srcRef) into system sys, reference ref and
// zone, and reports success as a bool. The final 1 is the same flag the zone tests pass as noZone,
// so the easting carries no zone prefix and can be compared with PROJ's plain easting.
bool geoTo(uint16_t sys, uint16_t ref, uint16_t zone, double lon, double lat, double& x, double& y,
           uint16_t srcRef = 10) {
    const char* t;
    return coordtransex(lon, lat, nullptr, 6, srcRef, 1000, 1000, 0, &x, &y, &t, sys, ref, 1000, zone, 1) != 0;
}

}  // namespace

// Each of the 16 user projection types goes forward against PROJ within 0.1 mm, comes back to the
// start point within 1e-9 degrees, and must have a name and a parameter list.
TEST_F(GeodesyTest, SixteenUserTypesAgreeWithCs2cs) {
    struct U {
        uint16_t type;
        double p[8];
        uint16_t zone;
        std::string proj;
        Point3 pt;
    } types[] = {
        {1, {10, 0, 0.9996, 500000, 0}, 0, "+proj=tmerc +lon_0=10 +lat_0=0 +k=0.9996 +x_0=500000 +y_0=0", {11, 50, 0}},
        {2, {-177, 6, 500000, 0, 0.9996, 0}, 32, "+proj=utm +zone=32", {8, 50, 0}},
        {3, {10, 50, 0.99, 100000, 200000}, 0, "+proj=lcc +lon_0=10 +lat_0=50 +lat_1=50 +k_0=0.99 +x_0=100000 +y_0=200000",
         {12, 51, 0}},
        {4, {3, 46.5, 44, 49, 700000, 6600000}, 0,
         "+proj=lcc +lon_0=3 +lat_0=46.5 +lat_1=44 +lat_2=49 +x_0=700000 +y_0=6600000", {2.35, 48.85, 0}},
        {5, {0, 10, 0, 0}, 0, "+proj=merc +lon_0=0 +lat_ts=10 +x_0=0 +y_0=0", {20, -30, 0}},
        {6, {5.38763888888889, 52.15616055555555, 0.9999079, 155000, 463000}, 0,
         "+proj=sterea +lon_0=5.38763888888889 +lat_0=52.15616055555555 +k=0.9999079 +x_0=155000 +y_0=463000",
         {4.9, 52.37, 0}},
        {7, {0, 90, 70, 2000000, 2000000}, 0, "+proj=stere +lon_0=0 +lat_0=90 +lat_ts=70 +x_0=2000000 +y_0=2000000",
         {-40, 75, 0}},
        {8, {10, 52, 4321000, 3210000}, 0, "+proj=laea +lon_0=10 +lat_0=52 +x_0=4321000 +y_0=3210000", {2.35, 48.85, 0}},
        {9, {-96, 23, 29.5, 45.5, 0, 0}, 0, "+proj=aea +lon_0=-96 +lat_0=23 +lat_1=29.5 +lat_2=45.5 +x_0=0 +y_0=0",
         {-100, 40, 0}},
        {10, {13.6272036111, 52.4186482777, 40000, 10000}, 0,
         "+proj=cass +lon_0=13.6272036111 +lat_0=52.4186482777 +x_0=40000 +y_0=10000", {13.4, 52.5, 0}},
        {11, {0, 0, 0, 0}, 0, "+proj=eqc +lon_0=0 +lat_ts=0 +x_0=0 +y_0=0", {45, 30, 0}},
        {12, {115, 4, 53.31582047222222, 53.13010236111111, 0.99984, 590476.87, 442857.65}, 0,
         "+proj=omerc +lonc=115 +lat_0=4 +alpha=53.31582047222222 +gamma=53.13010236111111 +k=0.99984 "
         "+x_0=590476.87 +y_0=442857.65",
         {116, 5, 0}},
        {13, {10, 50, 0, 0}, 0, "+proj=aeqd +lon_0=10 +lat_0=50 +x_0=0 +y_0=0", {13, 52, 0}},
        {14, {-54, 0, 5000000, 10000000}, 0, "+proj=poly +lon_0=-54 +lat_0=0 +x_0=5000000 +y_0=10000000", {-50, -10, 0}},
        {15, {0, 0, 0}, 0, "+proj=mill +lon_0=0 +x_0=0 +y_0=0", {30, 45, 0}},
        {16, {7.43958333333333, 46.9524055555556, 1, 600000, 200000}, 0,
         "+proj=somerc +lon_0=7.43958333333333 +lat_0=46.9524055555556 +k_0=1 +x_0=600000 +y_0=200000",
         {8.5, 47.4, 0}},
    };
    for (const auto& u : types) {
        SCOPED_TRACE("type " + std::to_string(u.type));
        const double* p = u.p;
        // Entries of p left out of an initializer are zero, so every type passes all eight values;
        // a definition set through setusercoordsys2 is then addressed as system 1100 below.
        ASSERT_TRUE(setusercoordsys2(u.type, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7])) << lastError();
        double x, y;
        ASSERT_TRUE(geoTo(1100, 10, u.zone, u.pt[0], u.pt[1], x, y)) << lastError();
        // PROJ's forward result for the same definition serves as the reference; a single input
        // point must give a single output point.
        auto e = cs2cs("+proj=longlat +datum=WGS84", u.proj + " +datum=WGS84", {u.pt}, false);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_NEAR(x, e[0][0], 1e-4);
        EXPECT_NEAR(y, e[0][1], 1e-4);
        double lon, lat;
        const char* t;
        // The inverse uses the same zone and the same no-prefix flag as the forward call, so x and
        // y are read the way they were written.
        ASSERT_TRUE(coordtransex(x, y, nullptr, 1100, 10, 1000, u.zone, 1, &lon, &lat, &t, 6, 10, 1000, 1000, 0));
        // PROJ's inverse of the ellipsoidal azimuthal equal-area projection is
        // a series good to a few 1e-9 degrees.
        double back = u.type == 8 ? 1e-8 : 1e-9;
        EXPECT_NEAR(lon, u.pt[0], back);
        EXPECT_NEAR(lat, u.pt[1], back);
        // Names of the type and its parameters, one per line.
        const char* name = nullptr;
        ASSERT_TRUE(getusercoordtyp(u.type, &name));
        EXPECT_GT(std::string(name).size(), 3u);
        const char* params = nullptr;
        ASSERT_TRUE(getusercoordpar(u.type, &params));
        std::string ps = params;
        int lines = 1;
        // Lines are the CRLF separators plus one; for example, "a\r\nb" counts 2.
        for (size_t i = 0; (i = ps.find("\r\n", i)) != std::string::npos; i += 2) ++lines;
        int used = 0;
        // used ends as one past the last nonzero parameter. For type 5 {0, 10, 0, 0} it is 2, so
        // the list must name at least two parameters; trailing zeros are not required to have a
        // line.
        for (int i = 0; i < 8; ++i) used = u.p[i] != 0 ? i + 1 : used;
        EXPECT_GE(lines, used);
    }
    const char* t;
    // Only types 1 to 16 have names, so 17 above the range and 0 below it both fail.
    EXPECT_FALSE(getusercoordtyp(17, &t));
    EXPECT_FALSE(getusercoordpar(0, &t));
}

TEST_F(GeodesyTest, UserTypeTwoHasZonesFromItsWidth) {
    int32_t zones = 1;
    // zones starts at 1 so that a reported 0 shows the call really wrote it.
    ASSERT_TRUE(getcoordstrstatus(1000, &zones));
    EXPECT_EQ(zones, 0);  // type 0: no system, no zones
    ASSERT_TRUE(setusercoordsys1(2, -177, 6, 500000, 0, 0.9996, 0, 0, 0)) << lastError();
    ASSERT_TRUE(getcoordstrstatus(1000, &zones));
    EXPECT_EQ(zones, 1);
    // The catalogue's standard definition equals UTM.
    double x, y, ux, uy;
    const char* t;
    // System 1000 with zone 0 picks the zone automatically; the result must match catalogue system
    // 3 within a micrometre.
    ASSERT_TRUE(coordtransex(9.3, 50.2, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 1000, 10, 1000, 0, 0));
    ASSERT_TRUE(coordtransex(9.3, 50.2, nullptr, 6, 10, 1000, 1000, 0, &ux, &uy, &t, 3, 10, 1000, 0, 0));
    EXPECT_NEAR(x, ux, 1e-6);
    EXPECT_NEAR(y, uy, 1e-6);
    // With a width of 6 degrees, 360 / 6 gives 60 zones, so zone 61 is refused.
    EXPECT_FALSE(coordtransex(9.3, 50.2, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 1000, 10, 1000, 61, 0));
    // A width of 7 degrees: 51 whole zones.
    ASSERT_TRUE(setusercoordsys1(2, -177, 7, 500000, 0, 0.9996, 0, 0, 0));
    // 51 × 7 = 357 still fits in 360 degrees but 52 × 7 = 364 does not, so 51 is accepted and 52
    // refused.
    EXPECT_TRUE(coordtransex(9.3, 50.2, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 1000, 10, 1000, 51, 0));
    EXPECT_FALSE(coordtransex(9.3, 50.2, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 1000, 10, 1000, 52, 0));
}

TEST_F(GeodesyTest, UserDefinitionsAreCheckedBeforeTheyAreTaken) {
    // A NaN in any parameter must fail the check, like the other out-of-range values below.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(setusercoordsys1(17, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_NE(lastError().find("type 17"), std::string::npos);
    EXPECT_FALSE(setusercoordsys1(1, nan, 0, 1, 0, 0, 0, 0, 0));
    EXPECT_FALSE(setusercoordsys1(2, -177, 0, 500000, 0, 0.9996, 0, 0, 0));  // zone width 0
    EXPECT_NE(lastError().find("Zone width"), std::string::npos) << lastError();
    EXPECT_FALSE(setusercoordsys1(7, 0, 45, 70, 0, 0, 0, 0, 0));  // polar stereographic away from a pole
    EXPECT_FALSE(setusercoordsys1(1, 10, 0, 0, 0, 0, 0, 0, 0));   // scale 0
    EXPECT_FALSE(setusercoordsys1(4, 3, 46.5, 44, 120, 0, 0, 0, 0));  // parallel beyond 90
    // A rejected definition leaves the one before in place; type 0 withdraws.
    ASSERT_TRUE(setusercoordsys1(1, 10, 0, 0.9996, 500000, 0, 0, 0, 0));
    // Scale 0 is refused. Its effect is seen on the next lines: the earlier definition stays, and
    // lon 10 on the central meridian still projects to the false easting 500000.
    EXPECT_FALSE(setusercoordsys1(1, 10, 0, 0, 500000, 0, 0, 0, 0));
    double x, y;
    EXPECT_TRUE(geoTo(1000, 10, 0, 10, 50, x, y));
    EXPECT_NEAR(x, 500000, 1e-6);
    // Type 0 is accepted whatever the other values are, and it removes the definition, so system
    // 1000 then reports "not set".
    ASSERT_TRUE(setusercoordsys1(0, 10, 0, 0, 500000, 0, 0, 0, 0));
    EXPECT_FALSE(geoTo(1000, 10, 0, 10, 50, x, y));
    EXPECT_NE(lastError().find("not set"), std::string::npos);
    // German parameter names.
    setlanguage(1);
    const char* t;
    ASSERT_TRUE(getusercoordpar(2, &t));
    // The degree sign is the single ANSI byte 0xB0, so the 29-character prefix counts it as one
    // character.
    EXPECT_EQ(std::string(t).substr(0, 29), "Mittelmeridian der Zone 1 [\xB0]");
}

TEST_F(GeodesyTest, UserEllipsoidsAndDatumShift) {
    // Bessel to WGS 84 with the DHDN parameters: the library takes the
    // rotations in the coordinate frame convention, the published values are
    // position vector, so the rotations change sign.
    const double bessA = 6377397.155, bessB = 6377397.155 * (1 - 1 / 299.1528128);
    // Reference and ellipsoid code 1000 select the user-defined source and target ellipsoids. They
    // must be set before reference system 1 is defined with the seven shift parameters.
    ASSERT_TRUE(setuserellsource(1000, bessA, bessB)) << lastError();
    ASSERT_TRUE(setuserelltarget(1000, 6378137, kWgsB)) << lastError();
    ASSERT_TRUE(setuserrefsys(1, 598.1, 73.7, 418.2, -0.202, -0.045, 2.455, 6.7)) << lastError();
    std::vector<Point3> pts = {{9.5, 50.5, 120}, {7.1, 51.3, 0}};
    auto e = cs2cs("+proj=longlat +ellps=bessel +towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7",
                   "+proj=longlat +datum=WGS84", pts, true);
    ASSERT_EQ(e.size(), pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        double lon, lat, h;
        const char* t;
        // Reference 1000 on both sides routes the 3D transformation through the user ellipsoids
        // and the user datum shift, so the height is compared too, at 0.1 mm.
        ASSERT_TRUE(coordtrans3dex(pts[i][0], pts[i][1], nullptr, pts[i][2], 6, 1000, 1000, 1000, 0, &lon, &lat, &t,
                                   &h, 6, 1000, 1000, 1000, 0))
            << lastError();
        EXPECT_NEAR(lon, e[i][0], 1e-9);
        EXPECT_NEAR(lat, e[i][1], 1e-9);
        EXPECT_NEAR(h, e[i][2], 1e-4);
    }
    double a, b;
    // Reading back code 1000 returns the stored axes unchanged; a must equal bessA exactly.
    ASSERT_TRUE(getellsource(1000, &a, &b));
    EXPECT_DOUBLE_EQ(a, bessA);
    ASSERT_TRUE(getelltarget(1000, &a, &b));
    EXPECT_DOUBLE_EQ(b, kWgsB);
    // The same definition with the user ellipsoid taken from the library's list.
    ASSERT_TRUE(setuserellsource(1, 0, 0));
    ASSERT_TRUE(getellsource(1000, &a, &b));
    EXPECT_DOUBLE_EQ(a, bessA);
    // Rejections and withdrawals.
    EXPECT_FALSE(setuserellsource(1000, 6356752, 6378137));  // b > a
    EXPECT_FALSE(setuserellsource(1000, 6378137, std::nan("")));
    EXPECT_FALSE(setuserellsource(4711, 0, 0));
    // A translation of 1e6 on an axis is refused.
    EXPECT_FALSE(setuserrefsys(1, 1e6, 0, 0, 0, 0, 0, 0));
    double lon, lat;
    const char* t;
    // Type 0 withdraws the datum shift while the user ellipsoids stay, so a transformation over
    // reference 1000 fails with its own text.
    ASSERT_TRUE(setuserrefsys(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(coordtransex(9, 50, nullptr, 6, 1000, 1000, 1000, 0, &lon, &lat, &t, 6, 1000, 1000, 1000, 0));
    EXPECT_NE(lastError().find("datum shift is not set"), std::string::npos);
    ASSERT_TRUE(setuserrefsys(1, 0, 0, 0, 0, 0, 0, 0));
    // Code 0 withdraws the target ellipsoid, and after that getelltarget fails as well.
    ASSERT_TRUE(setuserelltarget(0, 0, 0));
    EXPECT_FALSE(coordtransex(9, 50, nullptr, 6, 1000, 1000, 1000, 0, &lon, &lat, &t, 6, 1000, 1000, 1000, 0));
    EXPECT_NE(lastError().find("No user-defined ellipsoid"), std::string::npos);
    EXPECT_FALSE(getelltarget(1000, &a, &b));
    // The user datum on one side only.
    ASSERT_TRUE(setuserelltarget(1000, 6378137, kWgsB));
    // A user reference on the source side with standard reference 10 on the target side is
    // refused; both sides must use the user datum.
    EXPECT_FALSE(coordtransex(9, 50, nullptr, 6, 1000, 1000, 1000, 0, &lon, &lat, &t, 6, 10, 1000, 1000, 0));
    EXPECT_NE(lastError().find("both sides"), std::string::npos);
}

TEST_F(GeodesyTest, SpecialReferenceSystems) {
    const std::string gk = "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel";
    double x, y;
    const char* t;
    // 1100: the geographic coordinates stay, each system on its own ellipsoid.
    ASSERT_TRUE(coordtransex(9.3, 50.2, nullptr, 6, 1100, 1000, 1000, 0, &x, &y, &t, 2, 1100, 1000, 3, 0));
    auto e = cs2cs("+proj=longlat +ellps=bessel", gk, {{9.3, 50.2, 0}}, false);
    EXPECT_NEAR(x, e[0][0], 1e-4);
    EXPECT_NEAR(y, e[0][1], 1e-4);
    // 1150: the geocentric coordinates stay.
    ASSERT_TRUE(coordtransex(9.3, 50.2, nullptr, 6, 1150, 1000, 1000, 0, &x, &y, &t, 2, 1150, 1000, 3, 0));
    // towgs84 of zero on both sides makes PROJ pass through geocentric coordinates without a
    // shift, which is what reference 1150 has to reproduce.
    e = cs2cs("+proj=longlat +ellps=WGS84 +towgs84=0,0,0", gk + " +towgs84=0,0,0", {{9.3, 50.2, 0}}, false);
    EXPECT_NEAR(x, e[0][0], 1e-4);
    EXPECT_NEAR(y, e[0][1], 1e-4);
    // 1200: each system's standard reference system (DHDN for 2, WGS 84 for 6).
    double x2, y2;
    // Reference 1200 must give bit-identical results to naming each system's standard reference
    // explicitly: 10 for the geographic source and 1 for system 2.
    ASSERT_TRUE(coordtransex(9.3, 50.2, nullptr, 6, 1200, 1000, 1000, 0, &x, &y, &t, 2, 1200, 1000, 3, 0));
    ASSERT_TRUE(coordtransex(9.3, 50.2, nullptr, 6, 10, 1000, 1000, 0, &x2, &y2, &t, 2, 1, 1000, 3, 0));
    EXPECT_DOUBLE_EQ(x, x2);
    EXPECT_DOUBLE_EQ(y, y2);
}
