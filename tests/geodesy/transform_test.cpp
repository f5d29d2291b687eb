// Zones and zone prefixes, notation changes and failure paths. The cases
// against PROJ's own cs2cs and the failure table are data in
// tests/data/geodesy/ (run by cases_test.cpp).
#include "tests/geodesy/geodesy_fixture.h"

#include <cmath>
#include <limits>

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

TEST_F(GeodesyTest, PolarMgrsOnTheUpsGrids) {
    // North of 84 deg N and south of 80 deg S MGRS lies on the polar
    // stereographic UPS grids. The letters below were worked out by hand
    // from the lettering rules (A, Y west and B, Z east of Greenwich; column
    // letters per half without D, E, M, N, V, W; rows from 800 km in the
    // south and 1300 km in the north) for the UPS values of PROJ's own ups
    // projection, which the test also checks the digits against.
    struct Case {
        double lon, lat;
        const char* mgrs;
    } cases[] = {
        {0, 90, "ZAH0000000000"},        {-45, 85, "YUD0723207232"},     {120, 86, "ZFK8474722134"},
        {15, 84, "ZBA7256155990"},       {-179.5, 88, "YZK9806222060"},  {0, -90, "BAN0000000000"},
        {-100, -85, "ASM5298103545"},    {30, -82, "BGV4478870397"},     {-60, -80.5, "ALT8456628525"},
        {170, -89, "BAL1927990660"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mgrs);
        const char* text = nullptr;
        double x, y;
        ASSERT_TRUE(coordtransex(c.lon, c.lat, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &text, 755, 10, 1000, 1000, 0))
            << lastError();
        EXPECT_EQ(std::string(text), c.mgrs);
        auto ups = cs2cs("+proj=longlat +datum=WGS84", std::string("+proj=ups +datum=WGS84") + (c.lat < 0 ? " +south" : ""),
                         {{c.lon, c.lat, 0}}, false);
        ASSERT_EQ(ups.size(), 1u);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%05ld%05ld", long(std::floor(ups[0][0])) % 100000,
                      long(std::floor(ups[0][1])) % 100000);
        EXPECT_EQ(std::string(c.mgrs).substr(3), digits);
        // Back: within the 1 m square of the reference.
        double lon, lat;
        ASSERT_TRUE(coordtransex(0, 0, c.mgrs, 755, 10, 1000, 1000, 0, &lon, &lat, &text, 6, 10, 1000, 1000, 0))
            << lastError();
        auto back = cs2cs("+proj=longlat +datum=WGS84", std::string("+proj=ups +datum=WGS84") + (c.lat < 0 ? " +south" : ""),
                          {{lon, lat, 0}}, false);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_NEAR(back[0][0], std::floor(ups[0][0]), 1e-3);
        EXPECT_NEAR(back[0][1], std::floor(ups[0][1]), 1e-3);
    }
    // UTM up to just below 84 deg N and down to 80 deg S itself.
    const char* text = nullptr;
    double x, y;
    ASSERT_TRUE(coordtransex(15, 83.999, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &text, 755, 10, 1000, 1000, 0));
    EXPECT_EQ(std::string(text).substr(0, 3), "33X");
    ASSERT_TRUE(coordtransex(-60, -80, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &text, 755, 10, 1000, 1000, 0));
    EXPECT_EQ(std::string(text).substr(0, 3), "21C");
    // Letters that the polar grids do not have, or not in that band.
    for (const char* bad : {"YAH0000000000", "ZRH0000000000", "AAN0000000000", "ZAQ0000000000", "XAH0000000000",
                            "ZAH000000000"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(coordtransex(0, 0, bad, 755, 10, 1000, 1000, 0, &x, &y, &text, 6, 10, 1000, 1000, 0));
        EXPECT_NE(lastError().find("MGRS"), std::string::npos) << lastError();
    }
}

TEST_F(GeodesyTest, FailurePathsGiveFalseAndAClearText) {
    // The table of failing cases lives in tests/data/geodesy/failures.txt.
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
