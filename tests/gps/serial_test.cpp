#include <gtest/gtest.h>

#include <termios.h>

#include <atomic>
#include <future>
#include <memory>

#include "gps/serialmt.h"
#include "gps/settings.h"
#include "tests/gps/gps_fixture.h"

using namespace gps;
using gpstest::Notes;
using gpstest::Pty;

namespace {
constexpr std::uint32_t MAXDWORD = 0xFFFFFFFFu;
}

TEST(SerialPortNames, NamesMapToPortNumbersOrAreRefused) {
    struct Row {
        const char* name;
        int number;  // 0: refused
    } rows[] = {
        {" com3 ", 3}, {"COM03", 3}, {"COM10", 10}, {"COM9", 9}, {"COM256", 256}, {"COM1234", 123},
        {"COM", 0},    {"COM0", 0},  {"COM257", 0}, {"COM1A", 0}, {"LPT1", 0},    {"", 0},
        {"COM-1", 0},  {"CO M1", 0},
    };
    for (const Row& r : rows) {
        std::optional<int> n = portNumber(r.name);
        if (r.number) {
            EXPECT_EQ(n.value_or(-1), r.number) << r.name;
        } else {
            EXPECT_FALSE(n) << r.name;
        }
    }
}

TEST(SerialPortNames, RefusedNamesFailOpenWithOpenPort) {
    for (const char* name : {"COM", "COM0", "COM257", "COM1A", "LPT1"}) {
        SERIALMT port;
        EXPECT_FALSE(port.OPEN(name)) << name;
        EXPECT_EQ(port.ERRORCODE(), "2");
        EXPECT_EQ(port.ERRORDESC(), "Open Port");
        EXPECT_FALSE(port.ISOPEN());
    }
}

TEST(SerialPortNames, TableMapsComNamesToLinuxDevices) {
    EXPECT_EQ(platform::serialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(platform::serialDevicePath(64), "/dev/ttyS63");
    EXPECT_EQ(platform::serialDevicePath(65), "/dev/ttyUSB0");
    EXPECT_EQ(platform::serialDevicePath(129), "/dev/ttyACM0");
    EXPECT_EQ(platform::serialDevicePath(193), "");
    EXPECT_EQ(platform::serialDevicePath(0), "");
    EXPECT_EQ(platform::serialDevicePath(257), "");
    platform::mapSerialPort(3, "/dev/pts/77");
    EXPECT_EQ(platform::serialDevicePath(3), "/dev/pts/77");
    platform::mapSerialPort(3, "");
    EXPECT_EQ(platform::serialDevicePath(3), "/dev/ttyS2");
}

TEST(SerialLineSettings, RefusedSettingsFailBeforeAnythingOpens) {
    struct Row {
        std::int64_t baud, bits, parity, stop;
        const char* desc;
    } rows[] = {
        {14400, 8, 0, 0, "Open Baudrate"}, {0, 8, 0, 0, "Open Baudrate"},  {9600, 5, 0, 0, "Open ByteSize"},
        {9600, 6, 0, 0, "Open ByteSize"},  {9600, 9, 0, 0, "Open ByteSize"}, {9600, 8, 5, 0, "Open Parity"},
        {9600, 8, 0, 1, "Open StopBits"},
    };
    Pty pty;
    ASSERT_TRUE(pty.ok());
    for (const Row& r : rows) {
        SERIALMT port;
        EXPECT_FALSE(port.OPEN(pty.com(), r.baud, r.bits, r.parity, r.stop)) << r.desc;
        EXPECT_EQ(port.ERRORDESC(), r.desc);
        EXPECT_EQ(port.ERRORCODE(), "2");
        EXPECT_FALSE(port.ISOPEN());
    }
}

// The dialog's rate list and the port's table are one list: every rate the
// dialog offers opens (the former table refused 115200, 57600, 38400, 600).
TEST(SerialLineSettings, EveryOfferedRateOpens) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_EQ(baudOptions().size(), 10u);
    for (const GpsOption& row : baudOptions()) {
        SERIALMT port;
        EXPECT_TRUE(port.OPEN(pty.com(), row.shown)) << row.shown << " " << port.ERRORDESC();
        EXPECT_TRUE(port.SETPROTOKOL(row.shown)) << row.shown;
        port.CLOSE();
    }
}

// A pseudo-terminal keeps neither parity nor 7 data bits, so the mapping of
// those settings to termios is checked here by itself.
TEST(SerialLineSettings, TermiosFlagsOfEverySetting) {
    struct Row {
        int bits, parity, stop;
        unsigned flags;
    } rows[] = {
        {8, 0, 1, CS8},
        {7, 0, 1, CS7},
        {8, 1, 1, CS8 | PARENB | PARODD},
        {8, 2, 1, CS8 | PARENB},
        {7, 3, 1, CS7 | PARENB | PARODD | CMSPAR},
        {7, 4, 2, CS7 | PARENB | CMSPAR | CSTOPB},
        {8, 0, 2, CS8 | CSTOPB},
    };
    for (const Row& r : rows) {
        unsigned flags = 0, speed = 0;
        ASSERT_TRUE(platform::serialTermiosFlags({4800, r.bits, r.parity, r.stop}, flags, speed));
        EXPECT_EQ(flags, r.flags) << r.bits << r.parity << r.stop;
        EXPECT_EQ(speed, static_cast<unsigned>(B4800));
    }
    unsigned f, s;
    EXPECT_FALSE(platform::serialTermiosFlags({14400, 8, 0, 1}, f, s));
    EXPECT_FALSE(platform::serialTermiosFlags({4800, 9, 0, 1}, f, s));
    EXPECT_FALSE(platform::serialTermiosFlags({4800, 8, 5, 1}, f, s));
    EXPECT_FALSE(platform::serialTermiosFlags({4800, 8, 0, 3}, f, s));
}

TEST(SerialLineSettings, DeviceThatDropsASettingIsNotOpenAndAnotherOpenWorks) {
    Pty pty, other(251);
    ASSERT_TRUE(pty.ok() && other.ok());
    SERIALMT port;
    EXPECT_FALSE(port.OPEN(pty.com(), 4800, 7, 2, 0));  // the pty would silently keep 8N
    EXPECT_EQ(port.ERRORDESC(), "Open SetCommState");
    EXPECT_FALSE(port.ISOPEN());
    EXPECT_TRUE(port.OPEN(other.com(), 4800, 8, 0, 2));
    // A refused SETPROTOKOL leaves the earlier settings.
    EXPECT_FALSE(port.SETPROTOKOL(9600, 7, 1, 0));
    EXPECT_EQ(port.ERRORDESC(), "SetProtokol SetCommState");
    EXPECT_EQ(port.ERRORCODE(), "9");
    EXPECT_TRUE(port.ISOPEN());
    EXPECT_FALSE(port.SETPROTOKOL(9600, 8, 0, 1));
    EXPECT_EQ(port.ERRORDESC(), "SetProtokol StopBits");
}

TEST(SerialQueues, SizesAreLimited) {
    struct Row {
        std::int64_t asked;
        std::uint32_t kept;
    } rows[] = {{0, 16}, {15, 16}, {16, 16}, {-1, 1024}, {128, 128}, {100000, 100000}};
    for (const Row& r : rows)
        EXPECT_EQ(SERIALMT::queueSize(r.asked), r.kept) << r.asked;
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SERIALMT port;
    ASSERT_TRUE(port.OPEN(pty.com(), 4800, 8, 0, 0, {}, 0, -1));
    EXPECT_EQ(port.inQueueSize(), 16u);
    EXPECT_EQ(port.outQueueSize(), 1024u);
    EXPECT_TRUE(port.SETBUFFERSIZE(128));
    EXPECT_EQ(port.inQueueSize(), 128u);
}

TEST(SerialStates, OperationsOnAClosedPort) {
    SERIALMT port;
    EXPECT_TRUE(port.DISABLEEVENTS());
    EXPECT_TRUE(port.CLOSE());
    EXPECT_EQ(port.PENDING(), 0u);
    EXPECT_FALSE(port.SETPROTOKOL());
    EXPECT_EQ(port.ERRORDESC(), "SetProtokol Port not open");
    EXPECT_FALSE(port.SETTIMEOUT());
    EXPECT_EQ(port.ERRORDESC(), "SetTimeOut Port not open");
    EXPECT_FALSE(port.SETBUFFERSIZE());
    EXPECT_EQ(port.ERRORDESC(), "setBufferSize Port not open");
    EXPECT_EQ(port.ERRORCODE(), "11");
    std::string desc;
    EXPECT_EQ(port.GETERROR(desc), 11);
    EXPECT_EQ(desc, "setBufferSize Port not open");
    EXPECT_EQ(port.ERRORCODE(), "0");
    EXPECT_EQ(port.ERRORDESC(), "");
}

TEST(SerialStates, PortHeldElsewhereIsRefusedAndNotListed) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SERIALMT first, second;
    auto listed = [&](SERIALMT& p) {
        auto ports = p.FINDALLPORTS();
        return std::find(ports.begin(), ports.end(), pty.com()) != ports.end();
    };
    EXPECT_TRUE(listed(second));
    ASSERT_TRUE(first.OPEN(pty.com()));
    EXPECT_FALSE(second.OPEN(pty.com()));
    EXPECT_EQ(second.ERRORDESC(), "Open CreateFile");
    EXPECT_FALSE(listed(second));
    EXPECT_TRUE(first.CLOSE());
    EXPECT_TRUE(listed(second));
    EXPECT_FALSE(second.ISOPEN());
}

TEST(SerialRead, ReadsWithTheDialogsTimeouts) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SERIALMT port;
    ASSERT_TRUE(port.OPEN(pty.com(), 4800));
    ASSERT_TRUE(port.SETTIMEOUT(MAXDWORD, MAXDWORD, 50));
    std::string buf = "x";
    EXPECT_TRUE(port.READ(buf, 1));  // nothing within 50 ms
    EXPECT_EQ(buf, "x");
    pty.send("ab");
    for (int i = 0; i < 100 && port.PENDING() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(port.PENDING(), 2u);
    EXPECT_FALSE(port.READ(buf, 5));  // two of five
    EXPECT_EQ(port.ERRORDESC(), "Read Mem2String");
    EXPECT_EQ(port.ERRORCODE(), "3");
    EXPECT_EQ(buf, "ab");
    EXPECT_TRUE(port.WRITE("$PING\r\n"));
}

TEST(SerialEvents, WatchReportsCharactersAndStopsBeforeClose) {
    Notes notes;
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SERIALMT port([&](std::uintptr_t w) { notes.post(w); });
    ASSERT_TRUE(port.OPEN(pty.com(), 4800));
    ASSERT_TRUE(port.ENABLEEVENTS(1));
    EXPECT_FALSE(port.ENABLEEVENTS(1));  // one watch only, no error
    EXPECT_EQ(port.ERRORCODE(), "0");
    pty.send("$");
    ASSERT_TRUE(notes.waitReceived(0));
    EXPECT_EQ(notes.last(), 1u);
    std::string c;
    EXPECT_TRUE(port.READ(c, 1));
    EXPECT_EQ(c, "$");
    EXPECT_TRUE(port.CLOSE());
    EXPECT_FALSE(port.eventsOn());
    const int after = notes.received();
    pty.send("more");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(notes.received(), after);
}

// The stop of the watch waits a bounded time; a thread still busy then ends
// by itself on a block of its own, after the port is closed and the object
// is gone (AddressSanitizer would see a use after free).
TEST(SerialEvents, StopIsBoundedAndTheThreadOwnsWhatItUses) {
    auto entered = std::make_shared<std::promise<void>>();
    auto release = std::make_shared<std::promise<void>>();
    auto released = std::make_shared<std::shared_future<void>>(release->get_future().share());
    auto once = std::make_shared<std::atomic<bool>>(false);
    Pty pty;
    ASSERT_TRUE(pty.ok());
    {
        SERIALMT port([entered, released, once](std::uintptr_t) {
            if (!once->exchange(true)) {
                entered->set_value();
                released->wait();
            }
        });
        port.setStopTimeout(100);
        ASSERT_TRUE(port.OPEN(pty.com(), 4800));
        ASSERT_TRUE(port.ENABLEEVENTS(1));
        pty.send("x");
        ASSERT_EQ(entered->get_future().wait_for(std::chrono::seconds(3)), std::future_status::ready);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(port.DISABLEEVENTS());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(port.ERRORDESC(), "WatchThread");
        EXPECT_FALSE(port.eventsOn());
        EXPECT_TRUE(port.CLOSE());
        EXPECT_FALSE(port.ISOPEN());
    }
    release->set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(SerialEvents, VanishingPortIsReportedAndReadsFail) {
    Notes notes;
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SERIALMT port([&](std::uintptr_t w) { notes.post(w); });
    ASSERT_TRUE(port.OPEN(pty.com(), 4800));
    ASSERT_TRUE(port.SETTIMEOUT(MAXDWORD, MAXDWORD, 50));
    ASSERT_TRUE(port.ENABLEEVENTS(1));
    pty.closeMaster();
    ASSERT_TRUE(notes.waitOther());
    EXPECT_EQ(notes.last(), COMMNOTIFY_LOST);
    std::string c;
    EXPECT_FALSE(port.READ(c, 1));
    EXPECT_EQ(port.ERRORCODE(), "3");
    EXPECT_TRUE(port.CLOSE());
}
