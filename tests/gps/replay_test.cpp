// Recorded-style receiver logs replayed byte by byte through the whole
// reception road: the receive ring and its trigger, the measurement, the
// record file. Each log sends five epochs (RMC, VTG, GGA, GSA, GSV or the
// GGA first) of 120000.00 to 120004.00; every record must hold the values
// of one epoch only.
#include <gtest/gtest.h>

#include <set>

#include "gps/measurement.h"
#include "gps/reception.h"
#include "gps/recordfile.h"
#include "foundation/numbers.h"
#include "tests/support/testutil.h"

using namespace gps;

namespace {

// The values the logs carry for epoch i (see tests/data/gps).
std::string lonOf(int i) { return renderFixed(1131.0 + i * 0.002, 9, 4); }
std::string latOf(int i) { return renderFixed(4807.038 + i * 0.001, 9, 4); }
std::string ellOf(int i) { return renderFixed(500.0 + i * 1.5 + 47.0, 6, 2); }

// Position, ellipsoidal height, time, satellites and point number; empty
// height and satellites when the epoch sent no GGA.
std::string expectedRecord(int i, bool withGga, int number) {
    return lonOf(i) + ";" + latOf(i) + ";" + (withGga ? ellOf(i) : "") + ";;;;1200" + (i < 10 ? "0" : "") +
           std::to_string(i) + ".0000;" + (withGga ? std::to_string(5 + i) : "") + ";" + std::to_string(number) +
           ";;;;";
}

// Replays the bytes in real-time triggering; at the end the receiver is
// gone, so a measurement still waiting for its GGA is taken as it is.
std::vector<std::string> replay(const std::string& bytes, TempDir& dir) {
    GpsTriggerMemory memory;
    NMEARECEPTION rec(memory);
    GPSCALCULATION calc;
    GPSRECORDFILE file;
    EXPECT_EQ(file.open(dir.file("replay.gps"), false, {}), RecordOpen::created);
    GpsMeasureInput in;
    for (GpsBox b : {CHECKLAENGE, CHECKBREITE, CHECKHOEHEE, CHECKZEIT, CHECKSATEL, CHECKPUNKTNUM})
        in.boxes[b] = true;
    in.triggering = true;
    NMEARECEPTION::Hooks h;
    h.portOpen = [] { return true; };
    h.measure = [&] {
        bool reported = false;
        calc.CALCULATE(rec.TAKESENTENCES(), in, reported, {}, &file);
    };
    rec.setHooks(h);
    rec.setIntervalText("1");
    // As in the dialog: the port counts as open, and triggering can start,
    // once a whole sentence has come.
    for (char c : bytes) {
        if (rec.RECEIVE(static_cast<unsigned char>(c)))
            rec.TRIGGER();
        if (c == '\n' && !rec.triggering())
            rec.BUTTRIGGSTART(true);
    }
    if (rec.FINISHEPOCH())
        rec.TRIGGER();
    EXPECT_TRUE(file.close());
    std::vector<std::string> records;
    const std::string text = readFileBytes(dir.file("replay.gps"));
    for (std::size_t start = text.find("\r\n") + 2; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        records.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return records;
}

}  // namespace

TEST(GpsReplay, EveryMeasurementHoldsTheValuesOfOneEpoch) {
    // first: the first epoch measured (the RMC of the first second has gone
    // by when it is the first sentence).
    struct Case {
        const char* log;
        int first, epochs;
        std::set<int> withoutGga;
        const char* what;
    };
    const Case cases[] = {
        {"rmc_first.nmea", 1, 5, {2}, "RMC before GGA; the third second sends no GGA"},
        {"gga_first.nmea", 0, 5, {}, "GGA before RMC"},
        {"lf_only.nmea", 1, 5, {}, "bare LF line ends"},
        {"cut_off.nmea", 1, 4, {3}, "the log ends inside the last GGA"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::vector<std::string> records =
            replay(readFileBytes(std::string(PVX_TEST_DATA) + "/gps/" + c.log), dir);
        std::vector<std::string> expected;
        for (int i = c.first; i < c.epochs; ++i)
            expected.push_back(expectedRecord(i, !c.withoutGga.count(i), i - c.first + 1));
        EXPECT_EQ(records, expected) << c.what;
    }
}

// The same log with bare LF and with CR LF gives a measurement per trigger.
TEST(GpsReplay, LineFeedOnlyReceiversAreNotOneSentenceLate) {
    TempDir a, b;
    const std::string lf = readFileBytes(std::string(PVX_TEST_DATA) + "/gps/lf_only.nmea");
    std::string crlf;
    for (char c : lf) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(replay(lf, a), replay(crlf, b));
    EXPECT_EQ(measurementLines(lf).back(), lf.substr(lf.rfind('$'), lf.size() - lf.rfind('$') - 1));
}
