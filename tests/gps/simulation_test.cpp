#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/trevanto.h"
#include "gps/measurement.h"
#include "gps/nmea.h"
#include "gps/simulation.h"

using namespace gps;

namespace {

GpsSimSource fixedSource(double r = 0.5) {
    GpsSimSource s;
    s.clock = [] {
        GpsSimClock c;
        c.hour = 9;
        c.minute = 5;
        c.second = 7;
        c.day = 3;
        c.month = 11;
        c.year = 2026;
        return c;
    };
    s.random = [r] { return r; };
    s.geodesic = [](double, double, double, double, double& d, double& a) {
        d = 19.8;
        a = 3.14159;
        return true;
    };
    return s;
}

std::vector<std::string> fields(const std::string& sentence) {
    std::vector<std::string> out;
    std::string body = sentence.substr(1, sentence.find('*') - 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= body.size(); ++i)
        if (i == body.size() || body[i] == ',') {
            out.push_back(body.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

}  // namespace

TEST(GpsSimulation, SentencesWithValidChecksums) {
    GpsSimTrack track;
    GpsSimStep step = SIMULATE(track, 1.25, fixedSource());
    for (const std::string& s : {step.gga, step.rmc}) {
        EXPECT_TRUE(NMEASENTENCEOK(s)) << s;
        EXPECT_EQ(s.substr(s.size() - 2), "\r\n");
    }
    auto g = fields(step.gga);
    EXPECT_EQ(g, (std::vector<std::string>{"GPGGA", "090507.000", "4735.5634", "N", "00739.3538", "E", "1", "06", "4.4",
                                           "03.0", "M", "48.0", "M", "?", "?"}));
    auto r = fields(step.rmc);
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(g[1], r[1]);  // one epoch
    EXPECT_EQ(r[0], "GPRMC");
    EXPECT_EQ(r[1], "090507.000");
    EXPECT_EQ(r[2], "A");
    // phase 0: latitude + 0.01 + 0.000375, longitude + 2 x 0.000375
    EXPECT_EQ(r[3], "4000.0104");
    EXPECT_EQ(r[5], "01000.0008");
    EXPECT_EQ(r[7], "30.790763");  // 19.8 m in 1.25 s, in knots
    EXPECT_EQ(r[8], "3.14");
    EXPECT_EQ(r[9], "031126");
    EXPECT_EQ(r[10], "0.4");
    EXPECT_EQ(r[11], "E");
    EXPECT_EQ(r[12], "A");
    EXPECT_EQ(NMEACHECKSUM("GPGGA,191410,4735.5634,N,00739.3538,E,1,05,4.4,03.2,M,48.0,M,?,?"), "77");

    // The random extremes: altitude -2.0 and satellites 04 / 8.0 and 07.
    GpsSimTrack t2;
    g = fields(SIMULATE(t2, 1.25, fixedSource(0.0)).gga);
    EXPECT_EQ(g[7], "04");
    EXPECT_EQ(g[9], "-2.0");
    g = fields(SIMULATE(t2, 1.25, fixedSource(1.0)).gga);
    EXPECT_EQ(g[7], "07");
    EXPECT_EQ(g[9], "08.0");
}

TEST(GpsSimulation, TrackContinuesAndPhaseWraps) {
    GpsSimTrack track;
    for (int i = 0; i < 252; ++i)
        SIMULATE(track, 1.25, fixedSource());
    EXPECT_NEAR(track.phase, 252 * 0.025, 1e-9);
    EXPECT_GT(track.phase, 6.283185307179586);
    SIMULATE(track, 1.25, fixedSource());  // the 253rd step reduces it
    EXPECT_NEAR(track.phase, 252 * 0.025 - 6.283185307179586 + 0.025, 1e-9);
    EXPECT_GT(track.latitude, 4002.0);
}

// Minutes carry into the degrees instead of reaching 60.
TEST(GpsSimulation, MinutesCarry) {
    struct Row {
        double from, minutes, to;
    } rows[] = {
        {4059.995, 0.01, 4100.005}, {1000.0, -0.01, 959.99}, {4000.0, 0.5, 4000.5},
        {-4059.995, -0.01, -4100.005}, {-4059.995, 0.01, -4059.985}, {5.0, -10.0, -5.0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(addNmeaMinutes(r.from, r.minutes), r.to, 1e-9) << r.from << " " << r.minutes;

    GpsSimTrack track;
    track.latitude = 4059.9990;
    GpsSimStep step = SIMULATE(track, 1.25, fixedSource());
    EXPECT_EQ(fields(step.rmc)[3], "4100.0094");
    EXPECT_EQ(track.latitude < 4100.01, true);
}

TEST(GpsSimulation, StepsMeasureThroughTheGeodesyFront) {
    ASSERT_TRUE(setdllinit());
    GpsSimTrack track;
    GpsSimSource src = fixedSource();
    src.geodesic = nullptr;  // the real one
    GpsSimStep step = SIMULATE(track, 1.25, src);
    auto r = fields(step.rmc);
    // 0.0104' north and 0.00075' east of 40 N 10 E: about 19.3 m, course about 3 degrees.
    const double knots = std::stod(r[7]);
    EXPECT_NEAR(knots * 0.51444 * 1.25, 19.27, 0.2);
    EXPECT_NEAR(std::stod(r[8]), 2.8, 0.5);

    GPSCALCULATION calc;
    GpsMeasureInput in;
    in.boxes[CHECKLAENGE] = in.boxes[CHECKBREITE] = in.boxes[CHECKHOEHEE] = in.boxes[CHECKSATEL] = true;
    bool reported = false;
    GpsMeasurement m = calc.CALCULATE(step.gga + step.rmc, in, reported);
    ASSERT_FALSE(m.abandoned);
    EXPECT_EQ(m.shownLatitude, "4000.0104");
    EXPECT_EQ(m.shownEllHeight, "51.00");
    EXPECT_EQ(m.shownSatellites, "6");
}
