#include <gtest/gtest.h>

#include "gps/nmea.h"
#include "tests/gps/gps_fixture.h"

using namespace gps;
using gpstest::nmea;

namespace {

std::string noLineEnd(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

}  // namespace

TEST(NmeaChecksum, XorOfTheBodyInUpperCaseHex) {
    EXPECT_EQ(NMEACHECKSUM("GPGGA,191410,4735.5634,N,00739.3538,E,1,05,4.4,03.2,M,48.0,M,?,?"), "77");
    EXPECT_EQ(NMEACHECKSUM("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), "47");
    EXPECT_EQ(NMEACHECKSUM(""), "00");
}

TEST(NmeaSentence, OnlyWholeSentencesWithTheirChecksumCount) {
    const std::string good = nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    struct Row {
        std::string line;
        bool ok;
    } rows[] = {
        {good, true},
        {noLineEnd(good), true},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r", true},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", true},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*46", false},  // wrong checksum
        {"$gpgga,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M", false},               // cut
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4G", false},
        {"GPGGA,123519*00", false},
        {"$GP\x01GA*00", false},
        {"", false},
        {"$*00", false},
        {nmea(std::string(1000, 'A')), false},  // far too long
    };
    for (const Row& r : rows)
        EXPECT_EQ(NMEASENTENCEOK(r.line), r.ok) << r.line;
}

TEST(NmeaSentence, TypeOfAnyTalker) {
    EXPECT_EQ(NMEATYPE("$GPRMC,1"), "RMC");
    EXPECT_EQ(NMEATYPE("$GNRMC,1"), "RMC");
    EXPECT_EQ(NMEATYPE("$GLGGA,1"), "GGA");
    EXPECT_EQ(NMEATYPE("$BDGSV,1"), "GSV");
    EXPECT_EQ(NMEATYPE("$PGRMC,1"), "");  // proprietary
    EXPECT_EQ(NMEATYPE("$GP"), "");
    EXPECT_EQ(NMEATYPE("GPRMC,1"), "");
}

TEST(NmeaRmc, FixVoidAndCutSentencesWithHemispheresAndEmptyFields) {
    struct Row {
        std::string line;
        int result;
        double lon, lat, time, speed, course;
    } rows[] = {
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 2, 1131.0, 4807.038, 123519, 22.4,
         84.4},
        {"$GNRMC,123519.50,A,4807.038,S,01131.000,W,0.0,0.0,230394,,,A*50", 2, -1131.0, -4807.038, 123519.5, 0, 0},
        {"$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D", 1, 0, 0, 0, 0, 0},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4", 0, 0, 0, 0, 0, 0},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,003.1,W*6A", 2, 1131.0, 4807.038, 123519, 0, 0},
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4*00", 2, 1131.0, 4807.038, 123519, 22.4, 0},
        {"", 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        double lon = 0, lat = 0, time = 0, speed = 0, course = 0;
        EXPECT_EQ(LESERMC(r.line, lon, lat, time, speed, course), r.result) << r.line;
        if (r.result != 2)
            continue;
        EXPECT_DOUBLE_EQ(lon, r.lon) << r.line;
        EXPECT_DOUBLE_EQ(lat, r.lat) << r.line;
        EXPECT_DOUBLE_EQ(time, r.time) << r.line;
        EXPECT_DOUBLE_EQ(speed, r.speed) << r.line;
        EXPECT_DOUBLE_EQ(course, r.course) << r.line;
    }
}

TEST(NmeaGga, HeightsNeedMetresAndSatellitesSaturate) {
    struct Row {
        std::string line;
        int result;
        double ell, norm;
        bool hasEll, hasNorm;
        int sats;
    } rows[] = {
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", 2, 592.3, 545.4, true, true, 8},
        {"$GNGGA,123519,4807.038,N,01131.000,E,2,12,0.9,545.4,F,,,,*00", 2, 0.0, 0.0, false, false, 12},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,*00", 2, 0.0, 545.4, false, true, 8},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,,M,46.9,M,,*00", 2, 0.0, 0.0, false, false, 8},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9*47", 2, 0.0, 545.4, false, true, 8},
        {"$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,*47", 1, 0, 0, false, false, 0},
        {"$GPGGA,123519,4807.038,N,01131.000,E,,08,0.9,545.4,M,46.9,M,,*47", 1, 0, 0, false, false, 0},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M", 0, 0, 0, false, false, 0},
        {"$GPGGA,123519,4807.038,N,01131.000,E,1,99999999,0.9,545.4,M,46.9,M,,*47", 2, 592.3, 545.4, true, true,
         65535},
    };
    for (const Row& r : rows) {
        double lon = 0, lat = 0, ell = -1, norm = -1, time = 0;
        std::uint16_t sats = 0;
        GgaHeights h;
        EXPECT_EQ(LESEGGA(r.line, lon, lat, ell, norm, time, sats, &h), r.result) << r.line;
        if (r.result != 2)
            continue;
        EXPECT_DOUBLE_EQ(lon, 1131.0);
        EXPECT_DOUBLE_EQ(lat, 4807.038);
        EXPECT_DOUBLE_EQ(time, 123519);
        EXPECT_NEAR(ell, r.ell, 1e-9) << r.line;
        EXPECT_NEAR(norm, r.norm, 1e-9) << r.line;
        EXPECT_EQ(h.hasEllipsoidal, r.hasEll) << r.line;
        EXPECT_EQ(h.hasNormal, r.hasNorm) << r.line;
        EXPECT_EQ(sats, r.sats) << r.line;
    }
    // South and west; a wrong checksum is the caller's business.
    double lon = 0, lat = 0, ell = 0, norm = 0, time = 0;
    std::uint16_t sats = 0;
    EXPECT_EQ(LESEGGA("$GPGGA,1,4807.038,S,01131.000,W,1,04,1,1,M,1,M,,*FF", lon, lat, ell, norm, time, sats), 2);
    EXPECT_DOUBLE_EQ(lat, -4807.038);
    EXPECT_DOUBLE_EQ(lon, -1131.0);
}
