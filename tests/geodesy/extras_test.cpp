// Extra values, geodesics, EPSG look-ups and use from several threads.
#include "tests/geodesy/geodesy_fixture.h"

#include <cmath>
#include <thread>

namespace {

struct Extras {
    double v[8];
};

bool extras(Extras& e) {
    double* v = e.v;
    return coordcalcextra(v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7) != 0;
}

}  // namespace

TEST_F(GeodesyTest, ExtraValuesOfTheLastTransformation) {
    double x, y;
    const char* t;
    Extras e;
    ASSERT_TRUE(coordtransex(9.5, 50, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 3, 10, 1000, 32, 0));
    EXPECT_FALSE(extras(e));  // not switched on
    setcalcextra(1);
    ASSERT_TRUE(coordtransex(9.5, 50, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 3, 10, 1000, 32, 0));
    ASSERT_TRUE(extras(e));
    EXPECT_NEAR(e.v[0], 9.5, 1e-9);
    EXPECT_NEAR(e.v[1], 50, 1e-9);
    EXPECT_EQ(e.v[2], -9999);  // geographic: no central meridian
    EXPECT_EQ(e.v[3], -9999);
    EXPECT_NEAR(e.v[4], 9.5, 1e-9);
    EXPECT_NEAR(e.v[5], 50, 1e-9);
    EXPECT_EQ(e.v[6], 9);
    // Convergence east of the central meridian: about dλ·sin φ, positive.
    EXPECT_NEAR(e.v[7], std::atan(std::tan(0.5 * M_PI / 180) * std::sin(50 * M_PI / 180)) * 180 / M_PI, 2e-4);
    EXPECT_GT(e.v[7], 0);
    // A projected source: its geographic position on its own datum.
    ASSERT_TRUE(coordtransex(x, y, nullptr, 3, 10, 1000, 0, 0, &x, &y, &t, 2, 1, 1000, 3, 0));
    ASSERT_TRUE(extras(e));
    EXPECT_NEAR(e.v[0], 9.5, 1e-9);
    EXPECT_EQ(e.v[2], 9);
    EXPECT_EQ(e.v[6], 9);
    EXPECT_NE(e.v[4], 9.5);  // on DHDN the longitude differs
    EXPECT_NEAR(e.v[4], 9.5, 1e-2);
    // A system in PROJ's utm form (MGA94 zone 56): the meridian of its zone.
    ASSERT_TRUE(coordtransex(153.03, -27.47, nullptr, 6, 83, 1000, 1000, 0, &x, &y, &t, 747, 83, 1000, 1000, 0));
    ASSERT_TRUE(extras(e));
    EXPECT_EQ(e.v[6], 153);
    EXPECT_LT(e.v[7], 0);  // east of it in the south: negative
    // A failed transformation leaves no extra values.
    EXPECT_FALSE(coordtransex(9.5, 95, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 3, 10, 1000, 32, 0));
    EXPECT_FALSE(extras(e));
    setcalcextra(0);
}

TEST_F(GeodesyTest, VincentyInverseGivesDistanceAndAzimuths) {
    // Flinders Peak to Buninyong, the classic example (GRS 80 / WGS 84).
    double lat1 = -(37 + 57 / 60.0 + 3.72030 / 3600), lon1 = 144 + 25 / 60.0 + 29.52440 / 3600;
    double lat2 = -(37 + 39 / 60.0 + 10.15610 / 3600), lon2 = 143 + 55 / 60.0 + 35.38390 / 3600;
    double d = 0, a12 = 0, a21 = 0;
    ASSERT_TRUE(vincentyinverse(lon1, lat1, lon2, lat2, &d, &a12, &a21, 10));
    EXPECT_NEAR(d, 54972.271, 1e-3);
    EXPECT_NEAR(a12, 306 + 52 / 60.0 + 5.37 / 3600, 1e-5);
    EXPECT_NEAR(a21, 127 + 10 / 60.0 + 25.07 / 3600 + 180, 1e-5);
    // Other ellipsoids change the distance; unknown ones and bad input fail.
    double db;
    ASSERT_TRUE(vincentyinverse(lon1, lat1, lon2, lat2, &db, &a12, &a21, 1));
    EXPECT_GT(std::fabs(db - d), 0.5);
    EXPECT_FALSE(vincentyinverse(lon1, lat1, lon2, lat2, &d, &a12, &a21, 4711));
    EXPECT_FALSE(vincentyinverse(lon1, 95, lon2, lat2, &d, &a12, &a21, 10));
    EXPECT_FALSE(vincentyinverse(std::nan(""), lat1, lon2, lat2, &d, &a12, &a21, 10));
}

TEST_F(GeodesyTest, EpsgCodesMapToSystemsAndAgreeWithProj) {
    struct E {
        uint16_t code;
        uint16_t sys, ref, zone;
        int32_t noZone, is3d;
        const char *continent, *country;
    } codes[] = {
        {25832, 535, 4, 32, 1, 0, "EU", "#M"}, {31467, 2, 1, 3, 0, 0, "EU", "DE"},  {32733, 60, 10, 33, 1, 0, "", "#I"},
        {4326, 6, 10, 1000, 0, 0, "", "#I"},   {4979, 6, 10, 1000, 0, 1, "", "#I"}, {3857, 582, 265, 1000, 0, 0, "", "#G"},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        uint16_t sys = 0, ref = 0, zone = 0, unit = 0;
        int32_t noZone = 7, is3d = 7;
        const char *cont = nullptr, *country = nullptr;
        ASSERT_TRUE(getepsg2trevanto(c.code, &sys, &ref, &zone, &noZone, &is3d, &unit, &cont, &country)) << lastError();
        EXPECT_EQ(sys, c.sys);
        EXPECT_EQ(ref, c.ref);
        EXPECT_EQ(zone, c.zone);
        EXPECT_EQ(noZone, c.noZone);
        EXPECT_EQ(is3d, c.is3d);
        EXPECT_STREQ(cont, c.continent);
        EXPECT_STREQ(country, c.country);
    }
    // What the code stands for gives what PROJ gives for the EPSG code.
    struct P {
        uint16_t code;
        const char* geog;
        double lon, lat;
    } pts[] = {{25832, "EPSG:4258", 9.3, 50.2}, {32733, "EPSG:4326", 14.5, -22.6}, {3857, "EPSG:4326", 13.4, 52.5}};
    for (const auto& p : pts) {
        SCOPED_TRACE(p.code);
        uint16_t sys, ref, zone, unit;
        int32_t noZone, is3d;
        const char *cont, *country;
        ASSERT_TRUE(getepsg2trevanto(p.code, &sys, &ref, &zone, &noZone, &is3d, &unit, &cont, &country));
        double x, y;
        const char* t;
        ASSERT_TRUE(coordtransex(p.lon, p.lat, nullptr, 6, ref, 1000, 1000, 0, &x, &y, &t, sys, ref, unit, zone,
                                 noZone))
            << lastError();
        auto e = cs2cs(p.geog, "EPSG:" + std::to_string(p.code), {{p.lat, p.lon, 0}}, false);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_NEAR(x, e[0][0], 1e-4);
        EXPECT_NEAR(y, e[0][1], 1e-4);
    }
    const char* name = nullptr;
    ASSERT_TRUE(getepsgcrsname(25832, &name));
    EXPECT_STREQ(name, "ETRS89 / UTM zone 32N");
    EXPECT_FALSE(getepsgcrsname(1, &name));
    uint16_t s;
    int32_t z;
    const char* k;
    // A code PROJ knows but no catalogue system stands for.
    EXPECT_FALSE(getepsg2trevanto(3400, &s, &s, &s, &z, &z, &s, &k, &k));
    EXPECT_NE(lastError().find("3400"), std::string::npos);
    EXPECT_NE(lastError().find("Alberta 10-TM"), std::string::npos) << lastError();
}

TEST_F(GeodesyTest, SeveralThreadsTransformAtOnce) {
    setmultithreading(1);
    auto work = [](double lon, double* out) {
        for (int i = 0; i < 200; ++i) {
            double x, y;
            const char* t;
            if (!coordtransex(lon, 50, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 2, 1, 1000, 3, 0)) {
                *out = -1;
                return;
            }
            *out = x;
        }
    };
    double r1 = 0, r2 = 0, e1, e2;
    std::thread a(work, 9.1, &r1), b(work, 8.9, &r2);
    a.join();
    b.join();
    work(9.1, &e1);
    work(8.9, &e2);
    EXPECT_EQ(r1, e1);
    EXPECT_EQ(r2, e2);
    setmultithreading(0);
}
