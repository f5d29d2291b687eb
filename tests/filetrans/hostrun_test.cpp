// Whole runs against a host without a window: what the run frame asks of
// the host (lock, timer, status text, values, the KML/GPX question) and the
// run state it reads and leaves behind.
#include <algorithm>

#include "geoformats/install.h"
#include "geoformats/shapeengine.h"
#include "shell/protocol.h"
#include "tests/filetrans/fakehost.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

using filetranstest::describe;
using filetranstest::FakeHost;
using filetranstest::RunTest;
using filetranstest::textSettings;

const std::string kHead = std::string(50, '-') + "\r\n";
// The fake host's sides: the zone line loses its " (...)" part, a side
// without zones has no zone line.
const std::string kSystems =
    "--------------------\r\nsource system\r\nzone 3\r\nsource datum\r\n   -->\r\ntarget system\r\ntarget datum\r\n"
    "--------------------\r\n";

class HostRunTest : public RunTest {
protected:
    void run(FakeHost& host, const RUNSETTINGS& settings, const TRANSREQUEST& request = TRANSREQUEST()) {
        host.state._NLAUFSTATUS = 1;
        engine->BERECHNENDATEI(host, describe(settings, request));
        host.state._NLAUFSTATUS = 0;
    }
    RUNSETTINGS named(RUNSETTINGS s, const std::string& source, const std::string& target) {
        s._CDATEINAMEQ = files + source;
        s._CDATEINAMEZ = files + target;
        return s;
    }
};

TEST_F(HostRunTest, AWholeRunNeedsOnlyItsHost) {
    FakeHost host;
    host.state.texts._CTEXTVOR = "from the last run";
    const RUNSETTINGS s = named(textSettings(), "in.txt", "out.txt");
    writeFileBytes(s._CDATEINAMEQ, "1;2\n3;4\n");
    run(host, s);
    EXPECT_EQ(readFileBytes(s._CDATEINAMEZ), "2.00;6.00\r\n6.00;12.00\r\n");
    EXPECT_EQ(protocol(), kHead + s._CDATEINAMEQ + "\r\n   -->\r\n" + s._CDATEINAMEZ + "\r\n" + kSystems +
                              "2 Text 9\r\n");
    EXPECT_EQ(host.events, (std::vector<std::string>{"timer on", "lock", "unlock", "timer off"}));
    // The first record on the run's first tick, the last one at the end.
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_EQ(host.shown.front(), "1.000000 -> 2.000000");
    EXPECT_EQ(host.shown.back(), "3.000000 -> 6.000000");
    EXPECT_EQ(host.status, "ready");
    EXPECT_GE(host.statusChanges, 2);
    // The run state after the run: protocol closed, the record texts (here
    // untouched by the records) started from the host's and handed back to
    // it.
    EXPECT_EQ(host.state._NHANDLEP, 0);
    EXPECT_FALSE(glFileRunning);
    EXPECT_EQ(host.state.texts._CTEXTVOR, "from the last run");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemAsterisk"), 1);
}

// The extra-values window is the host's: a run started while it is open
// refreshes it on the first record's tick and, with a recalculation, at the
// end; one that closes during the run is not asked again; a run started
// while it is closed never asks.
TEST_F(HostRunTest, TheExtraValuesWindowIsReachedThroughTheHost) {
    const struct {
        bool openAtStart;
        bool closesAfterFirstRecord;
        std::vector<bool> refreshes;
    } cases[] = {
        {true, false, {false, true}},
        {true, true, {false}},
        {false, false, {}},
    };
    for (const auto& c : cases) {
        FakeHost host;
        host.extraOpen = c.openAtStart;
        const RUNSETTINGS s = named(textSettings(), "in.txt", "out.txt");
        writeFileBytes(s._CDATEINAMEQ, "1;2\n3;4\n");
        // The user closes the window once it showed the first record.
        if (c.closesAfterFirstRecord)
            platform::setMessagePump([&host] {
                if (!host.extraRefreshes.empty())
                    host.extraOpen = false;
            });
        run(host, s);
        platform::setMessagePump({});
        EXPECT_EQ(host.extraRefreshes, c.refreshes) << c.openAtStart << c.closesAfterFirstRecord;
        EXPECT_EQ(readFileBytes(s._CDATEINAMEZ), "2.00;6.00\r\n6.00;12.00\r\n");
    }
}

TEST_F(HostRunTest, TheHostsCancelStateStopsTheRun) {
    FakeHost host;
    const RUNSETTINGS s = named(textSettings(), "in.txt", "out.txt");
    writeFileBytes(s._CDATEINAMEQ, "1;2\n3;4\n");
    writeFileBytes(s._CDATEINAMEZ, "OLD\r\n");
    platform::setMessagePump([&host] { host.state._NLAUFSTATUS = 2; });
    run(host, s);
    EXPECT_EQ(readFileBytes(s._CDATEINAMEZ), "OLD\r\n");
    EXPECT_NE(protocol().find("Text 5 1: Text 6\r\n0 Text 9, 1 Text 7\r\n"), std::string::npos) << protocol();
    EXPECT_EQ(libraryCalls, 0);
    EXPECT_EQ(host.events.back(), "timer off");
    EXPECT_EQ(host.status, "ready");
}

// A KML target outside geographic WGS84: the host asks; Yes switches the
// target side and the run transforms with the switched request, No keeps
// it, Cancel ends the run before any record.
TEST_F(HostRunTest, TheKmlQuestionGoesToTheHost) {
    installGeoFormats();
    struct Case {
        int answer;
        bool switched;
        uint16_t systemUsed;  // 0: no record transformed
        bool targetWritten;
    };
    const Case cases[] = {
        {platform::IDYES, true, 6, true},
        {platform::IDNO, false, 31, true},
        {platform::IDCANCEL, false, 0, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(files);
        std::filesystem::create_directories(files);
        uint16_t systemUsed = 0;
        setTransLibrary([&systemUsed](const LIBRARYCALL& call) {
            systemUsed = call.coordTarget;
            LIBRARYANSWER a;
            a.ok = true;
            a.x = call.x;
            a.y = call.y;
            return a;
        });
        FakeHost host;
        host.answer = c.answer;
        RUNSETTINGS s = named(textSettings(), "in.txt", "out.kml");
        s._LTEXTZIEL = false;
        s._LKMLZIEL = true;
        writeFileBytes(s._CDATEINAMEQ, "1;2\n");
        TRANSREQUEST request;
        request.target.system = 31;
        request.target.reference = 4;
        run(host, s, request);
        EXPECT_EQ(host.events[2], "ask: Text 71") << c.answer;
        EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "switch"), c.switched ? 1 : 0) << c.answer;
        EXPECT_EQ(systemUsed, c.systemUsed) << c.answer;
        EXPECT_EQ(std::filesystem::exists(s._CDATEINAMEZ), c.targetWritten) << c.answer;
        EXPECT_EQ(host.events.back(), "timer off") << c.answer;
    }
    setShapeRun({});
}

// The one-pass shapefile run refuses an alphanumeric notation before its
// frame starts: the refusal is logged, the host never locked.
TEST_F(HostRunTest, TheShapeRunRefusesBeforeItsFrameStarts) {
    FakeHost host;
    RUNSETTINGS s = named(textSettings(), "in.shp", "out.shp");
    s._LTEXTQUELL = s._LTEXTZIEL = false;
    s._LSHAPEQUELL = s._LSHAPEZIEL = true;
    s._NKOORDTYPQ = 1;
    host.state._NLAUFSTATUS = 1;
    geoformats::BERECHNENSHAPE(host, describe(s));
    EXPECT_EQ(protocol(), "Text 46\r\n");
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(host.state._NHANDLEP, 0);
    EXPECT_EQ(lastNotice(), "Text 46");
}

}  // namespace
