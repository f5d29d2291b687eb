#include <gtest/gtest.h>

#include <vector>

#include "gps/measurement.h"
#include "gps/reception.h"
#include "gps/serialmt.h"
#include "tests/gps/gps_fixture.h"

using namespace gps;
using gpstest::nmea;

namespace {

const std::string GGA = nmea("GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
const std::string GSV = nmea("GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45");
const std::string RMC = nmea("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
const std::string GNRMC = nmea("GNRMC,123521,A,4807.040,N,01131.002,E,022.4,084.4,230394,003.1,W");

// A reception with its own trigger memory and a counted measurement.
struct Rig {
    GpsTriggerMemory memory;
    NMEARECEPTION rec{memory};
    bool open = true;
    int measured = 0;
    std::vector<std::uint32_t> timers;
    int pointResets = 0;

    Rig() {
        NMEARECEPTION::Hooks h;
        h.portOpen = [this] { return open; };
        h.startTimer = [this](std::uint32_t ms) { timers.push_back(ms); };
        h.killTimer = [] {};
        h.measure = [this] {
            ++measured;
            rec.TAKEBUFFER();
        };
        h.pointNumberReset = [this] { ++pointResets; };
        rec.setHooks(h);
    }
    // Feeds text; runs TRIGGER whenever reception asks for it.
    void feed(const std::string& text) {
        for (char c : text)
            if (rec.RECEIVE(static_cast<unsigned char>(c)))
                rec.TRIGGER();
    }
};

}  // namespace

TEST(NmeaReception, RingKeepsTheNewest1024Characters) {
    GpsTriggerMemory memory;
    NMEARECEPTION rec(memory);
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += static_cast<char>('a' + i % 26);
    for (char c : text)
        rec.RECEIVE(static_cast<unsigned char>(c));
    EXPECT_EQ(rec.buffer().size(), GPS_BUFFER_LENGTH);
    EXPECT_EQ(rec.buffer(), text.substr(text.size() - GPS_BUFFER_LENGTH));
    EXPECT_EQ(rec.TAKEBUFFER(), text.substr(text.size() - GPS_BUFFER_LENGTH));
    EXPECT_EQ(rec.buffer(), std::string(GPS_BUFFER_LENGTH, ' '));
}

TEST(NmeaReception, ControlCharactersReachTheMonitorButNotTheBuffer) {
    GpsTriggerMemory memory;
    NMEARECEPTION rec(memory);
    std::string echoed;
    rec.setMonitor([&](unsigned char c) { echoed += static_cast<char>(c); });
    const std::string in = std::string("A\x01\x1b\r\nB\x7f\xff", 8);
    for (char c : in)
        rec.RECEIVE(static_cast<unsigned char>(c));
    EXPECT_EQ(echoed, in);
    EXPECT_EQ(rec.buffer().substr(GPS_BUFFER_LENGTH - 6), std::string("A\r\nB\x7f\xff", 6));
    rec.setSimulation(true);
    rec.RECEIVE('Z');
    EXPECT_EQ(echoed, in);  // nothing received reaches monitor or buffer while simulating
    EXPECT_EQ(rec.buffer().back(), '\xff');
}

TEST(NmeaTrigger, IntervalModeMeasuresAtStartThenAtTheFirstRmcEndAfterEachExpiry) {
    Rig r;
    r.rec.setIntervalText("5");
    EXPECT_EQ(r.rec.BUTTRIGGSTART(false), TriggerRefusal::none);
    EXPECT_EQ(r.measured, 1);  // from what is already in the buffer
    EXPECT_EQ(r.timers, std::vector<std::uint32_t>{5000});
    EXPECT_EQ(r.rec.status(), TriggerStatus::interval);
    r.feed(GGA + GSV + RMC);
    EXPECT_EQ(r.measured, 1);
    r.rec.TIMER();
    r.feed(GGA + GSV);
    EXPECT_EQ(r.measured, 1);  // GGA and GSV ends never trigger
    r.feed(RMC);
    EXPECT_EQ(r.measured, 2);
    r.rec.TIMER();
    r.rec.TIMER();
    r.rec.TIMER();  // three expiries while silent: one measurement
    r.feed(RMC + RMC);
    EXPECT_EQ(r.measured, 3);
}

TEST(NmeaTrigger, AnyTalkersRmcTriggersButNoProprietarySentence) {
    Rig r;
    r.rec.setIntervalText("5");
    r.rec.BUTTRIGGSTART(true);
    EXPECT_EQ(r.rec.status(), TriggerStatus::realTime);
    r.feed(GNRMC);
    EXPECT_EQ(r.measured, 1);
    r.feed(nmea("BDRMC,1,A,1,N,1,E,1,1,1,,,A"));
    EXPECT_EQ(r.measured, 2);
    r.feed(nmea("PGRMC,1,2,3") + nmea("GPGGA,1") + nmea("GNVTG,1"));
    EXPECT_EQ(r.measured, 2);
}

TEST(NmeaTrigger, DetectorRestartsAtDollarAndOnlyLfEnds) {
    Rig r;
    r.rec.setIntervalText("5");
    r.rec.BUTTRIGGSTART(true);
    r.feed("$GPRM$GPRMC,1*00\r");
    EXPECT_EQ(r.measured, 0);
    EXPECT_EQ(r.rec.detectorState(), 6);
    r.feed("\n");
    EXPECT_EQ(r.measured, 1);
    EXPECT_EQ(r.rec.detectorState(), 0);
}

TEST(NmeaTrigger, RealTimeWithoutIntervalStopsAndManualWaitsForOne) {
    Rig r;
    r.rec.setIntervalText("0");
    EXPECT_EQ(r.rec.BUTTRIGGSTART(false), TriggerRefusal::intervalZero);
    EXPECT_FALSE(r.rec.triggering());
    r.rec.BUTTRIGGSTART(true);
    r.feed(RMC);
    EXPECT_EQ(r.measured, 0);
    EXPECT_FALSE(r.rec.triggering());
    EXPECT_EQ(r.rec.status(), TriggerStatus::idle);

    EXPECT_EQ(r.rec.BUTMESSEN(), TriggerRefusal::none);
    r.feed(RMC + RMC);
    EXPECT_EQ(r.measured, 0);
    EXPECT_TRUE(r.rec.manual());
    r.rec.setIntervalText("3");
    r.feed(RMC);
    EXPECT_EQ(r.measured, 1);
    EXPECT_FALSE(r.rec.manual());
    r.feed(RMC);
    EXPECT_EQ(r.measured, 1);

    r.open = false;
    EXPECT_EQ(r.rec.BUTMESSEN(), TriggerRefusal::portClosed);
    EXPECT_EQ(r.rec.BUTTRIGGSTART(false), TriggerRefusal::portClosed);
    r.rec.BUTTRIGGSTOP();
    EXPECT_EQ(r.rec.status(), TriggerStatus::portClosed);
}

// Intervals run from 1 to 3600 s, so their milliseconds never overflow.
TEST(NmeaTrigger, IntervalsAreClampedTo1To3600Seconds) {
    struct Row {
        long long seconds;
        std::uint32_t ms;
    } rows[] = {{-5, 1000}, {0, 1000}, {1, 1000}, {10, 10000}, {3600, 3600000}, {3601, 3600000},
                {4294968, 3600000}, {9000000000000LL, 3600000}};
    for (const Row& row : rows)
        EXPECT_EQ(intervalMilliseconds(row.seconds), row.ms) << row.seconds;
    EXPECT_EQ(intervalOfText("99999999999999999999999"), 1000000000LL);
    EXPECT_EQ(intervalOfText(" 12x"), 12);

    Rig r;
    r.rec.setIntervalText("4294968");  // × 1000 would wrap 32 bits
    r.rec.BUTTRIGGSTART(false);
    EXPECT_EQ(r.rec.timerPeriod(), 3600000u);

    EXPECT_EQ(r.rec.EDITCHANGE("4000"), "3600");
    EXPECT_EQ(r.rec.timerPeriod(), 3600000u);
    EXPECT_EQ(r.rec.EDITCHANGE("3600"), "");  // the nested change does nothing
    EXPECT_EQ(r.rec.EDITCHANGE(""), "1");
    EXPECT_EQ(r.rec.timerPeriod(), 1000u);
    r.rec.BUTTRIGGSTOP();
    EXPECT_EQ(r.rec.EDITCHANGE("7"), "");  // used as typed by the next start
    EXPECT_EQ(r.rec.intervalText(), "7");
}

TEST(NmeaTrigger, MemoryOutlivesTheReception) {
    GpsTriggerMemory memory;
    {
        NMEARECEPTION rec(memory);
        rec.TIMER();
        for (char c : std::string("$GNRM"))
            rec.RECEIVE(static_cast<unsigned char>(c));
    }
    NMEARECEPTION again(memory);
    EXPECT_TRUE(memory.due);
    EXPECT_EQ(again.detectorState(), 5);
}

// The proof on a pseudo-terminal: NMEA written on the receiver's side
// arrives through the port, its watch thread and the reception, and gives
// measurements of the newest sentences.
TEST(NmeaOverPty, SentencesWrittenToTheTerminalGiveMeasurements) {
    gpstest::Notes notes;
    gpstest::Pty pty;
    ASSERT_TRUE(pty.ok());
    SERIALMT port([&](std::uintptr_t w) { notes.post(w); });
    ASSERT_TRUE(port.OPEN(pty.com(), 4800, 8, 0, 0));
    ASSERT_TRUE(port.SETTIMEOUT(0xFFFFFFFFu, 0xFFFFFFFFu, 50));
    ASSERT_TRUE(port.SETBUFFERSIZE(128));
    ASSERT_TRUE(port.ENABLEEVENTS(1));

    GpsTriggerMemory memory;
    NMEARECEPTION rec(memory);
    GPSCALCULATION calc;
    std::vector<GpsMeasurement> results;
    GpsMeasureInput in;
    in.boxes[CHECKLAENGE] = in.boxes[CHECKBREITE] = in.boxes[CHECKHOEHEE] = in.boxes[CHECKHOEHEN] = true;
    in.boxes[CHECKGESCHW] = in.boxes[CHECKRICHT] = in.boxes[CHECKPUNKTNUM] = true;
    NMEARECEPTION::Hooks hooks;
    hooks.portOpen = [&] { return port.ISOPEN(); };
    hooks.measure = [&] {
        bool reported = rec.errorReported();
        results.push_back(calc.CALCULATE(rec.TAKEBUFFER(), in, reported));
        rec.setErrorReported(reported);
    };
    rec.setHooks(hooks);
    rec.setIntervalText("1");
    rec.BUTTRIGGSTART(true);

    pty.send("\x01\xfe noise" + GGA + GSV + RMC);
    pty.send(nmea("GNGGA,123521,4807.040,N,01131.002,E,1,08,0.9,545.4,M,46.9,M,,") + GNRMC);
    int seen = 0;
    for (int round = 0; round < 200 && results.size() < 2; ++round) {
        if (notes.waitReceived(seen, 50))
            seen = notes.received();
        rec.PUMP(port, [&] { rec.TRIGGER(); });
    }
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].abandoned);
    EXPECT_EQ(results[0].shownLatitude, "4807.0380");
    EXPECT_EQ(results[0].shownEllHeight, "592.30");
    EXPECT_EQ(results[0].shownSpeed, "22.4000");
    EXPECT_EQ(results[0].shownPointNumber, "1");
    EXPECT_EQ(results[1].shownLatitude, "4807.0400");  // the newest, from $GNRMC
    EXPECT_EQ(results[1].shownLongitude, "1131.0020");
    EXPECT_EQ(results[1].shownPointNumber, "2");

    // Bad input on the line: no crash, no measurement from it.
    std::string bad = nmea("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    bad[20] = '9';  // checksum no longer matches
    pty.send(bad + "$GPRMC,123520,A,48\r\n" + std::string(1000, 'Z') + "\r\n" + "$GPRMC," + std::string(1000, '1') +
             "*00\r\n");
    for (int round = 0; round < 40; ++round) {
        if (notes.waitReceived(seen, 25))
            seen = notes.received();
        rec.PUMP(port, [&] { rec.TRIGGER(); });
    }
    ASSERT_GE(results.size(), 3u);
    for (std::size_t i = 2; i < results.size(); ++i) {
        EXPECT_TRUE(results[i].abandoned);
        EXPECT_TRUE(results[i].positionError);
    }

    // The receiver vanishes while reading: reported, reception stops cleanly.
    pty.closeMaster();
    ASSERT_TRUE(notes.waitOther());
    PumpResult last = rec.PUMP(port, [&] { rec.TRIGGER(); });
    EXPECT_TRUE(last == PumpResult::drained || last == PumpResult::readFailing);
    EXPECT_TRUE(port.CLOSE());
    EXPECT_EQ(rec.PUMP(port, {}), PumpResult::portLost);
}

// Reads that keep failing while bytes are reported pending end the pump
// after a few tries instead of spinning.
TEST(NmeaReception, FailingReadsWithBytesPendingAreBounded) {
    GpsTriggerMemory memory;
    NMEARECEPTION rec(memory);
    int reads = 0;
    NMEARECEPTION::Source src;
    src.open = [] { return true; };
    src.pending = [] { return 5u; };
    src.read = [&](std::string&) {
        ++reads;
        return false;
    };
    EXPECT_EQ(rec.PUMP(src, {}), PumpResult::readFailing);
    EXPECT_LE(reads, 10);
    // A read that succeeds now and then keeps going; an endless stream
    // stops at the per-call limit.
    src.read = [&](std::string& c) {
        c = (++reads % 3) ? "" : "x";
        return true;
    };
    EXPECT_EQ(rec.PUMP(src, {}), PumpResult::limit);
    src.open = [] { return false; };
    EXPECT_EQ(rec.PUMP(src, {}), PumpResult::portLost);
}
