// Values that stand for no sensible point are refused with a text that says
// why: projected values whose inverse passes over a pole onto the far half
// of the earth, and ellipsoidal heights below the earth's centre or more
// than 10,000 km above the ellipsoid. Each case runs along both paths of
// the engine: along the plan that a valid point of the same pair leaves
// behind (a file run), and along the general path (the extra values on make
// no plan); both must give the same answer, to the bit.
#include "tests/geodesy/geodesy_fixture.h"

#include <cmath>
#include <string>

namespace {

struct Side {
    uint16_t sys, ref, unit, zone;
    int32_t noZone;
};

struct Answer {
    bool ok = false;
    double x = 0, y = 0, h = 0;
    std::string error;
};

Answer transform(const Side& s, double x, double y, double h, bool threeD, const Side& t) {
    Answer a;
    const char* text = nullptr;
    a.ok = threeD ? coordtrans3dex(x, y, nullptr, h, s.sys, s.ref, s.unit, s.zone, s.noZone, &a.x, &a.y, &text, &a.h,
                                   t.sys, t.ref, t.unit, t.zone, t.noZone) != 0
                  : coordtransex(x, y, nullptr, s.sys, s.ref, s.unit, s.zone, s.noZone, &a.x, &a.y, &text, t.sys,
                                 t.ref, t.unit, t.zone, t.noZone) != 0;
    if (!a.ok) a.error = lastError();
    return a;
}

// The value along a plan (a valid point of the pair first) and along the
// general path; both answers must be the same.
Answer bothPaths(const Side& s, double primeX, double primeY, double x, double y, double h, bool threeD,
                 const Side& t) {
    const Answer prime = transform(s, primeX, primeY, 0, threeD, t);
    EXPECT_TRUE(prime.ok) << "the valid point of the pair: " << prime.error;
    const Answer fast = transform(s, x, y, h, threeD, t);
    setcalcextra(1);
    const Answer general = transform(s, x, y, h, threeD, t);
    setcalcextra(0);
    EXPECT_EQ(fast.ok, general.ok);
    EXPECT_EQ(fast.error, general.error);
    if (fast.ok && general.ok) {
        EXPECT_EQ(fast.x, general.x);
        EXPECT_EQ(fast.y, general.y);
        EXPECT_EQ(fast.h, general.h);
    }
    return general;
}

const Side kGeoWgs84{6, 10, 1000, 1000, 0};

// A transverse projection maps the far half of the earth too: past the
// pole, along the central meridian, its values go on to the opposite
// meridian, and they come back from a round trip exactly, so the domain
// check alone takes them. Each refused value lies past a pole; each
// accepted one just short of it (or on a value the projection still
// needs near a pole).
struct PoleCase {
    const char* name;
    Side side;
    double primeX, primeY;  // a valid value of the same system and zone
    double x, y;
    bool refused;
};

const PoleCase kPoleCases[] = {
    // UTM north, zone 32 (central meridian 9 E): the North Pole is at 9,997,965 m.
    {"UTM 32N just short of the North Pole", {3, 10, 1000, 32, 1}, 500000, 5e6, 500000, 9990000, false},
    {"UTM 32N just past the North Pole", {3, 10, 1000, 32, 1}, 500000, 5e6, 500000, 10100000, true},
    {"UTM 32N at 9 N on the opposite meridian", {3, 10, 1000, 32, 1}, 500000, 5e6, 500000, 19000000, true},
    {"UTM 32N past the pole, off the meridian", {3, 10, 1000, 32, 1}, 500000, 5e6, 900000, 12000000, true},
    {"UTM 32N past the South Pole", {3, 10, 1000, 32, 1}, 500000, 5e6, 500000, -12000000, true},
    // UTM south, zone 56 (153 E): the South Pole is at a northing of 2,035 m.
    {"UTM 56S just short of the South Pole", {60, 10, 1000, 56, 1}, 500000, 7e6, 500000, 3000, false},
    {"UTM 56S just past the South Pole", {60, 10, 1000, 56, 1}, 500000, 7e6, 500000, 1000, true},
    {"UTM 56S far past the South Pole", {60, 10, 1000, 56, 1}, 500000, 7e6, 500000, -9000000, true},
    {"UTM 56S past the North Pole", {60, 10, 1000, 56, 1}, 500000, 7e6, 500000, 25000000, true},
    // MGA94 zone 56, PROJ's utm form (+zone=56 +south).
    {"MGA94 zone 56 past the South Pole", {747, 83, 1000, 1000, 0}, 500000, 7e6, 500000, -5000000, true},
    // Gauss-Krueger zone 3 (9 E), the easting with its zone number.
    {"Gauss-Krueger zone 3 near the North Pole", {2, 1, 1000, 3, 0}, 3500000, 5.5e6, 3500000, 9990000, false},
    {"Gauss-Krueger zone 3 past the North Pole", {2, 1, 1000, 3, 0}, 3500000, 5.5e6, 3500000, 12000000, true},
    // Lo 17 (South Africa): westing and southing, the South Pole at a southing of 10,001,966 m.
    {"Lo 17 near the South Pole", {626, 292, 1000, 1000, 0}, 0, 3.3e6, 0, 9990000, false},
    {"Lo 17 past the South Pole", {626, 292, 1000, 1000, 0}, 0, 3.3e6, 0, 12000000, true},
    {"Lo 17 past the North Pole", {626, 292, 1000, 1000, 0}, 0, 3.3e6, 0, -12000000, true},
    // Berlin Soldner (Cassini-Soldner, 13.6 E).
    {"Soldner Berlin near the North Pole", {42, 1, 1000, 1000, 0}, 40000, 10000, 100000, 4100000, false},
    {"Soldner Berlin past the North Pole", {42, 1, 1000, 1000, 0}, 40000, 10000, 500000, 9000000, true},
};

class Implausible : public GeodesyTest {};

TEST_F(Implausible, ProjectedValuesPastAPoleAreRefused) {
    for (const PoleCase& c : kPoleCases) {
        SCOPED_TRACE(c.name);
        const Side target{6, c.side.ref, 1000, 1000, 0};
        const Answer a = bothPaths(c.side, c.primeX, c.primeY, c.x, c.y, 0, false, target);
        if (c.refused) {
            EXPECT_FALSE(a.ok) << "came out at " << a.x << " " << a.y;
            EXPECT_NE(a.error.find("does not stand for any point of the earth"), std::string::npos) << a.error;
            EXPECT_NE(a.error.find("coordinate system " + std::to_string(c.side.sys)), std::string::npos) << a.error;
        } else {
            ASSERT_TRUE(a.ok) << a.error;
            EXPECT_GT(std::fabs(a.y), 88.0) << "the value lies near a pole";
        }
    }
}

// The same for a user-defined transverse Mercator system and for both
// directions of a 3D transformation.
TEST_F(Implausible, UserTransverseMercatorAndThreeDValuesPastAPoleAreRefused) {
    ASSERT_TRUE(setusercoordsys1(1, 9, 0, 1, 500000, 0, 0, 0, 0)) << lastError();
    const Side user{1000, 10, 1000, 1000, 0};
    EXPECT_FALSE(bothPaths(user, 500000, 5e6, 500000, 15000000, 0, false, kGeoWgs84).ok);
    EXPECT_TRUE(bothPaths(user, 500000, 5e6, 500000, 9000000, 0, false, kGeoWgs84).ok) << lastError();
    const Side utm32{3, 10, 1000, 32, 1};
    const Answer a = bothPaths(utm32, 500000, 5e6, 500000, 19000000, 100, true, kGeoWgs84);
    EXPECT_FALSE(a.ok);
    EXPECT_NE(a.error.find("does not stand for any point of the earth"), std::string::npos) << a.error;
}

// The lowest plausible height on WGS 84: -b^2/a.
constexpr double kLowestWgs84 = -6335439.327;

struct HeightCase {
    const char* name;
    Side source;
    double primeX, primeY;
    double x, y, h;
    Side target;
    bool refused;
};

const Side kUtm32{3, 10, 1000, 32, 0};
const Side kGeoDhdn{6, 1, 1000, 1000, 0};
const Side kGpsNmea{32, 10, 1000, 1000, 0};
const Side kGeocentric{500, 10, 1000, 1000, 0};

const HeightCase kHeightCases[] = {
    {"an ordinary height", kGeoWgs84, 9, 50, 9, 50, 350, kUtm32, false},
    {"10,000 km above the ellipsoid", kGeoWgs84, 9, 50, 9, 50, 1e7, kUtm32, false},
    {"just above 10,000 km", kGeoWgs84, 9, 50, 9, 50, 1e7 + 0.01, kUtm32, true},
    {"a million kilometres", kGeoWgs84, 9, 50, 9, 50, 1e9, kUtm32, true},
    {"1e300 m", kGeoWgs84, 9, 50, 9, 50, 1e300, kUtm32, true},
    {"deep, short of the centre", kGeoWgs84, 9, 50, 9, 50, -6.3e6, kUtm32, false},
    {"just short of the lowest height", kGeoWgs84, 9, 50, 9, 50, kLowestWgs84 + 1, kUtm32, false},
    {"below the earth's centre", kGeoWgs84, 9, 50, 9, 50, -6.4e6, kUtm32, true},
    {"-1e12 m", kGeoWgs84, 9, 50, 9, 50, -1e12, kUtm32, true},
    // With a seven-parameter shift a point below the centre would come out
    // on the far side of the earth.
    {"DHDN below the earth's centre", kGeoDhdn, 9, 50, 9, 50, -6.4e6, kGeoWgs84, true},
    {"DHDN, an ordinary height", kGeoDhdn, 9, 50, 9, 50, 120, kGeoWgs84, false},
    {"a GPS position far above the ellipsoid", kGpsNmea, 930, 5000, 930, 5000, 2e7, kUtm32, true},
    {"a UTM value far above the ellipsoid", kUtm32, 32500000, 5e6, 32500000, 5e6, 1.5e7, kGeoWgs84, true},
    // A geocentric point has no ellipsoidal height of its own; the target's
    // height is the one checked.
    {"a geocentric point 1 km above the ellipsoid", kGeocentric, 6378137, 0, 6379137, 0, 0, kGeoWgs84, false},
    {"a geocentric point 1e12 m from the centre", kGeocentric, 6378137, 0, 1e12, 0, 0, kGeoWgs84, true},
};

TEST_F(Implausible, HeightsBelowTheCentreOrFarAboveTheEllipsoidAreRefused) {
    for (const HeightCase& c : kHeightCases) {
        SCOPED_TRACE(c.name);
        const Answer a = bothPaths(c.source, c.primeX, c.primeY, c.x, c.y, c.h, true, c.target);
        if (c.refused) {
            EXPECT_FALSE(a.ok) << "came out at height " << a.h;
            EXPECT_NE(a.error.find("The ellipsoidal height "), std::string::npos) << a.error;
            EXPECT_NE(a.error.find("is not plausible"), std::string::npos) << a.error;
        } else {
            EXPECT_TRUE(a.ok) << a.error;
        }
    }
}

TEST_F(Implausible, TheHeightTextNamesTheHeightAndTheLowestOneInBothLanguages) {
    const Answer en = transform(kGeoWgs84, 9, 50, -6.4e6, true, kUtm32);
    EXPECT_EQ(en.error,
              "The ellipsoidal height -6400000.000 m is not plausible: it must lie above the earth's centre "
              "(-6335439 m) and at most 10,000 km above the ellipsoid.");
    setlanguage(1);
    const Answer de = transform(kGeoWgs84, 9, 50, 1e300, true, kUtm32);
    EXPECT_EQ(de.error,
              "Die ellipsoidische H\xF6he 1e+300 m ist nicht plausibel: sie muss \xFC" "ber dem Erdmittelpunkt "
              "(-6335439 m) und h\xF6" "chstens 10 000 km \xFC" "ber dem Ellipsoid liegen.");
    setlanguage(2);
}

}  // namespace
