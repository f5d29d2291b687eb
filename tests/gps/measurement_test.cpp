#include <gtest/gtest.h>

#include "geodesy/trevanto.h"
#include "gps/measurement.h"
#include "tests/gps/gps_fixture.h"
#include "tests/support/testutil.h"

using namespace gps;
using gpstest::nmea;

namespace {

const std::string GGA = nmea("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
const std::string RMC = nmea("GPRMC,123520,A,4807.040,N,01131.010,E,022.4,084.4,230394,003.1,W");
const std::string RMC_V = nmea("GPRMC,123520,V,4807.040,N,01131.010,E,022.4,084.4,230394,003.1,W");

GpsMeasureInput boxes(std::initializer_list<GpsBox> on) {
    GpsMeasureInput in;
    for (GpsBox b : on)
        in.boxes[b] = true;
    return in;
}

const GpsMeasureInput ALL = boxes({CHECKLAENGE, CHECKBREITE, CHECKHOEHEE, CHECKHOEHEN, CHECKGESCHW, CHECKRICHT,
                                   CHECKZEIT, CHECKSATEL, CHECKPUNKTNUM});

GpsMeasurement measure(GPSCALCULATION& calc, const std::string& buffer, const GpsMeasureInput& in,
                       const GpsTransform& t = {}, GPSRECORDFILE* record = nullptr) {
    bool reported = false;
    return calc.CALCULATE(std::string(200, ' ') + buffer, in, reported, t, record);
}

}  // namespace

TEST(GpsMeasurementLines, NewestLinesWithoutCutEnds) {
    std::string buffer = "23519,4807.038,N*00\r\n";  // its start has left the buffer
    for (int i = 0; i < 30; ++i)
        buffer += nmea("GPVTG," + std::to_string(i) + ",T,,M,0.0,N,0.0,K,A");
    buffer += RMC + "$GPGGA,1234";
    auto lines = measurementLines(buffer);
    ASSERT_EQ(lines.size(), GPS_BUFFER_LINES - 1);  // the newest 23, less the one still arriving
    EXPECT_EQ(lines.back(), RMC.substr(0, RMC.size() - 1));
    EXPECT_TRUE(measurementLines(std::string(GGA + GGA)).empty());  // no RMC of any talker
    EXPECT_FALSE(measurementLines(nmea("GNRMC,1")).empty());
}

TEST(GpsMeasurementCalc, PartialStartDroppedNewestSentencesSupplyTheValues) {
    GPSCALCULATION calc;
    GpsMeasurement m = measure(calc, "1.038,N,01131.000,E,1,08*47\r\n" + GGA + RMC, ALL);
    ASSERT_FALSE(m.abandoned);
    EXPECT_EQ(m.shownLongitude, "1131.0100");  // from the RMC, the newest
    EXPECT_EQ(m.shownLatitude, "4807.0400");
    EXPECT_EQ(m.shownTime, "123520.0000");
    EXPECT_EQ(m.shownEllHeight, "592.30");     // from the GGA
    EXPECT_EQ(m.shownNormHeight, "545.40");
    EXPECT_EQ(m.shownSatellites, "8");
    EXPECT_EQ(m.shownSpeed, "22.4000");
    EXPECT_EQ(m.shownCourse, "84.4000");
    EXPECT_EQ(m.shownPointNumber, "1");
    EXPECT_TRUE(m.plotPoint);
    EXPECT_EQ(m.shownSentence, GGA.substr(0, GGA.size() - 2));
}

TEST(GpsMeasurementCalc, VoidRmcLeavesPositionAndTimeToTheOlderGga) {
    GPSCALCULATION calc;
    GpsMeasurement m = measure(calc, GGA + RMC_V, ALL);
    ASSERT_FALSE(m.abandoned);
    EXPECT_EQ(m.shownLatitude, "4807.0380");
    EXPECT_EQ(m.shownTime, "123520.0000");
    EXPECT_EQ(m.shownSpeed, "---------");
    EXPECT_EQ(m.shownCourse, "---------");

    m = measure(calc, nmea("GPRMC,1,A,4807.040,N,01131.010,E,0.0,123.4,230394,,,A"), ALL);
    EXPECT_EQ(m.shownCourse, "0.0000");
    EXPECT_EQ(m.shownEllHeight, "--------");
}

// Multi-constellation receivers send GN sentences: they measure.
TEST(GpsMeasurementCalc, AnyTalkerMeasures) {
    GPSCALCULATION calc;
    GpsMeasurement m = measure(calc,
                               nmea("GNGGA,2,4807.038,N,01131.000,E,1,14,0.9,545.4,M,46.9,M,,") +
                                   nmea("GNRMC,2,A,4807.040,S,01131.010,W,1.5,10.0,230394,,,A"),
                               ALL);
    ASSERT_FALSE(m.abandoned);
    EXPECT_EQ(m.shownLatitude, "-4807.0400");
    EXPECT_EQ(m.shownLongitude, "-1131.0100");
    EXPECT_EQ(m.shownSatellites, "14");
}

// Of 30 short lines ending with the triggering RMC, the newest are used.
TEST(GpsMeasurementCalc, TheTriggeringSentenceIsUsed) {
    std::string buffer = nmea("GPRMC,1,A,1111.111,N,2222.222,E,0,0,230394,,,A");
    for (int i = 0; i < 30; ++i)
        buffer += nmea("GPVTG," + std::to_string(i) + ",T,,M,0.0,N,0.0,K,A");
    buffer += RMC;
    GPSCALCULATION calc;
    GpsMeasurement m = measure(calc, buffer, ALL);
    ASSERT_FALSE(m.abandoned);
    EXPECT_EQ(m.shownLatitude, "4807.0400");
}

TEST(GpsMeasurementCalc, HeightsOnlyWhenTheSentenceHasThem) {
    GPSCALCULATION calc;
    GpsMeasurement m =
        measure(calc, nmea("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,,,") + RMC, ALL);
    EXPECT_EQ(m.shownEllHeight, "--------");
    EXPECT_EQ(m.shownNormHeight, "545.40");
}

TEST(GpsMeasurementCalc, MissingPositionIsAnErrorOnlyWhenAskedFor) {
    GPSCALCULATION calc;
    GpsMeasurement m = measure(calc, GGA + GGA, ALL);  // no RMC anywhere
    EXPECT_TRUE(m.abandoned);
    EXPECT_TRUE(m.positionError);
    EXPECT_TRUE(m.playSound);
    EXPECT_FALSE(m.pointCounted);
    EXPECT_EQ(m.shownLatitude, "");

    m = measure(calc, GGA + GGA, boxes({CHECKZEIT}));
    EXPECT_TRUE(m.abandoned);
    EXPECT_FALSE(m.positionError);
    EXPECT_EQ(m.shownTime, "");
    EXPECT_EQ(calc.pointNumber(), 0u);
}

TEST(GpsMeasurementCalc, FailuresDuringTriggeringSoundOnceAndAlternateTheDisplay) {
    GPSCALCULATION calc;
    GpsMeasureInput in = ALL;
    in.triggering = true;
    bool reported = false;
    GpsMeasurement m = calc.CALCULATE(GGA + RMC, in, reported);
    EXPECT_FALSE(m.abandoned);
    int sounds = 0, popups = 0;
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        m = calc.CALCULATE(RMC_V, in, reported);
        popups += m.positionError;
        sounds += m.playSound;
        shown.push_back(m.sentenceIsError ? "text 15" : m.shownSentence);
    }
    EXPECT_EQ(popups, 3);
    EXPECT_EQ(sounds, 1);
    const std::string v = RMC_V.substr(0, RMC_V.size() - 2);
    EXPECT_EQ(shown, (std::vector<std::string>{v, "text 15", v}));

    // By hand (no triggering): pop-up, sound and the error text every time.
    in.triggering = false;
    for (int i = 0; i < 2; ++i) {
        m = calc.CALCULATE(RMC_V, in, reported);
        EXPECT_TRUE(m.playSound);
        EXPECT_TRUE(m.sentenceIsError);
    }
}

TEST(GpsMeasurementCalc, PointNumbersRunFrom1To65533) {
    GPSCALCULATION calc;
    calc.setPointNumber(65533);
    GpsMeasurement m = measure(calc, RMC, ALL);
    EXPECT_EQ(m.shownPointNumber, "1");
}

TEST(GpsMeasurementCalc, HandOverToTheTransformation) {
    GPSCALCULATION calc;
    GpsMeasureInput in = boxes({CHECKLAENGE, CHECKBREITE, CHECKOSTZ, CHECKNORDZ, CHECKHOEHEZ});
    in.transfer = true;
    in.threeD = true;
    double gotHeight = -1;
    auto fake = [&](double lon, double lat, double h) {
        gotHeight = h;
        GpsTransformResult r;
        r.ok = true;
        r.east = "E" + std::to_string(lon);
        r.north = "N";
        r.height = "H";
        return r;
    };
    GpsMeasurement m = measure(calc, GGA + RMC, in, fake);
    EXPECT_TRUE(m.transformed);
    EXPECT_EQ(gotHeight, 0.0);  // the height is not wanted: 0
    EXPECT_EQ(m.shownNorth, "N");
    EXPECT_EQ(m.shownHeight, "");

    in.boxes[CHECKHOEHEE] = true;
    m = measure(calc, GGA + RMC, in, fake);
    EXPECT_NEAR(gotHeight, 592.3, 1e-9);
    EXPECT_EQ(m.shownHeight, "H");

    auto failing = [](double, double, double) {
        GpsTransformResult r;
        r.error = "point outside the area";
        return r;
    };
    m = measure(calc, GGA + RMC, in, failing);
    EXPECT_FALSE(m.abandoned);  // the measurement counts
    EXPECT_EQ(m.transformError, "point outside the area");
    EXPECT_EQ(m.shownEast, "");
}

TEST(GpsMeasurementCalc, TransformsThroughTheGeodesyFront) {
    ASSERT_TRUE(setdllinit());
    GpsTarget target;  // decimal degrees on WGS84
    GpsTransformResult r = trevantoTransform(target)(1131.0, 4807.038, 0);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.east, "11.51667");
    EXPECT_EQ(r.north, "48.11730");
    EXPECT_EQ(r.height, "");
    target.threeD = true;
    r = trevantoTransform(target)(-1131.0, -4807.038, 592.3);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.east, "-11.51667");
    EXPECT_EQ(r.north, "-48.11730");
    EXPECT_EQ(r.height, "592.300");
    // A height no receiver on or near the earth can measure is refused with
    // the library's reason, not handed back as a number.
    r = trevantoTransform(target)(1131.0, 4807.038, 2e7);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("The ellipsoidal height 20000000.000 m is not plausible"), std::string::npos) << r.error;
    EXPECT_EQ(r.height, "");
    target.coordSystem = 60000;  // no such system
    r = trevantoTransform(target)(1131.0, 4807.038, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

TEST(GpsMeasurementRecord, RecordLinesOfTheMeasurement) {
    TempDir dir;
    GPSRECORDFILE file;
    ASSERT_EQ(file.open(dir.file("track.gps"), false, {}), RecordOpen::created);
    GPSCALCULATION calc;

    GpsMeasurement m = measure(calc, GGA + RMC, boxes({CHECKLAENGE, CHECKBREITE, CHECKPUNKTNUM}), {}, &file);
    EXPECT_EQ(m.record, "1131.0100;4807.0400;;;;;;;1;;;;");
    EXPECT_TRUE(m.recordWritten);

    GpsMeasureInput in = ALL;
    in.boxes[CHECKPUNKTBESCH] = in.boxes[CHECKOSTZ] = true;
    in.description = "  A;B\r\n ";
    in.transfer = true;
    in.threeD = false;
    auto fake = [](double, double, double) {
        GpsTransformResult r;
        r.ok = true;
        r.east = "3500000.12345";
        r.north = "5300000.54321";
        return r;
    };
    m = measure(calc, GGA + RMC, in, fake, &file);
    EXPECT_EQ(m.record,
              "1131.0100;4807.0400;592.30;545.40;22.4000;84.4000;123520.0000;8;2;3500000.12345;5300000.54321;;A,B");

    // No position: 17 blanks for east and north.
    in.boxes[CHECKLAENGE] = false;
    in.boxes[CHECKBREITE] = false;
    m = measure(calc, nmea("GPRMC,1,V,,,,,,,,,,N") + nmea("GPGGA,1,,,,,0,,,,,,,,"), in, fake, &file);
    EXPECT_FALSE(m.abandoned);
    EXPECT_EQ(m.record, ";;;;;;;;3;" + std::string(17, ' ') + ";" + std::string(17, ' ') + ";;A,B");
    ASSERT_TRUE(file.close());
    const std::string bytes = readFileBytes(dir.file("track.gps"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4);
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(std::count(bytes.begin() + start, bytes.begin() + end, ';'), 12);
        start = end + 2;
    }
}
