// The GPS dialog on a real main window and shell: registration and its menu
// item, a simulated receiver that feeds the measurement, the position plot
// and the raw monitor, the hand-over of a record file to a file
// transformation (run to a KML target), the live hand-back, and the
// window-free parts (target names, plot frame, monitor lines).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "geoformats/install.h"
#include "gpsdialog/dlgdateityp.h"
#include "gpsdialog/dlggps.h"
#include "gpsdialog/dtagpsmon.h"
#include "gpsdialog/dtagpspos.h"
#include "gpsdialog/handover.h"
#include "gpsdialog/install.h"
#include "shell/runhost.h"
#include "controls/menuextra.h"
#include "platform/busycursor.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "platform/serial.h"
#include "foundation/inifiles.h"
#include "shell/config.h"
#include "tests/filetrans/filetrans_fixture.h"
#include "tests/gps/gps_fixture.h"
#include "tests/parameters/params_fixture.h"

namespace {

using gpsdialog::gpsTargetName;
using gpsdialog::gpsTargetType;

// ---------------------------------------------------------------- window-free

TEST(GpsHandOverNames, OnlyTheFileNamesExtensionIsReplaced) {
    struct Case {
        const char* record;
        const char* code;
        const char* target;
        bool track;
    };
    const Case cases[] = {
        {"/data/track.gps", "KMLt", "/data/track.kml", true},
        {"/data/track.gps", "KMLw", "/data/track.kml", false},
        {"/data/gps.files/track", "KMLw", "/data/gps.files/track.kml", false},
        {"/data/gps.files/track.v2.gps", "GPXt", "/data/gps.files/track.v2.gpx", true},
        {"/data/track", "OUT", "/data/track.out", false},
        {"/data/track.gps", "dbf", "/data/track.dbf", false},
        {"track", "CSV", "track.csv", false},
    };
    for (const Case& c : cases) {
        const gpsdialog::GpsTargetType t = gpsTargetType(c.code);
        EXPECT_EQ(gpsTargetName(c.record, t.extension), c.target) << c.record << " " << c.code;
        EXPECT_EQ(t.track, c.track) << c.code;
    }
}

TEST(GpsPlotTrack, FirstPointGivesATenthArcSecondFrameAndGrowthByAQuarter) {
    GpsPlotTrack t;
    const auto metric = [](double x, double y, double& e, double& n, int) {
        e = x * 80000.0;
        n = y * 111000.0;
        return true;
    };
    t.add(10.0, 40.0, metric);
    EXPECT_NEAR(t.xMax - t.xMin, 1.0 / 36000.0, 1e-12);
    EXPECT_NEAR(t.yMax - t.yMin, 1.0 / 36000.0, 1e-12);
    EXPECT_TRUE(t.drawable());
    EXPECT_DOUBLE_EQ(t.scaleXMetres, 1.0);  // about 2.2 m wide
    EXPECT_NE(t.scaleX1, t.scaleX2);
    const double w = t.xMax - t.xMin, h = t.yMax - t.yMin, oldMax = t.xMax, yMax = t.yMax;
    // On the east edge only: x grows by a quarter, y stays.
    t.add(oldMax, 40.0, metric);
    EXPECT_NEAR(t.xMax, oldMax + 0.25 * w, 1e-12);
    EXPECT_DOUBLE_EQ(t.yMax, yMax);
    (void)h;
    // 2500 points at most, oldest dropped.
    for (int i = 0; i < 2600; ++i) t.add(10.0, 40.0, metric);
    EXPECT_EQ(t.points.size(), GPS_PLOT_POINTS);
    t.reset();
    EXPECT_TRUE(t.empty());
    EXPECT_FALSE(t.drawable());
}

TEST(GpsPlotTrack, ZeroOrNegativeMetricSpansGiveNoScaleInsteadOfNonsense) {
    for (double factor : {0.0, -80000.0, std::nan("")}) {
        GpsPlotTrack t;
        t.add(10.0, 40.0, [factor](double x, double y, double& e, double& n, int) {
            e = x * factor;
            n = y * factor;
            return true;
        });
        EXPECT_EQ(t.scaleX1, 0.0) << factor;
        EXPECT_EQ(t.scaleX2, 0.0) << factor;
        EXPECT_EQ(t.scaleY1, 0.0) << factor;
        EXPECT_EQ(t.scaleY2, 0.0) << factor;
        EXPECT_TRUE(std::isfinite(t.scaleXMetres));
        EXPECT_TRUE(t.drawable());
    }
    // A failed conversion keeps the bars as they were (none yet).
    GpsPlotTrack t;
    t.add(10.0, 40.0, [](double, double, double&, double&, int) { return false; });
    EXPECT_EQ(t.scaleX1, t.scaleX2);
    EXPECT_EQ(t.points.size(), 1u);
}

TEST(GpsPlotTrack, ScaleLabels) {
    EXPECT_EQ(gpsScaleLabel(0.1), "0 m");
    EXPECT_EQ(gpsScaleLabel(1), "1 m");
    EXPECT_EQ(gpsScaleLabel(10), "10 m");
    EXPECT_EQ(gpsScaleLabel(100), "100 m");
    EXPECT_EQ(gpsScaleLabel(1000), "1 km");
    EXPECT_EQ(gpsScaleLabel(10000), "10 km");
}

void feed(GpsMonitorText& m, const std::string& s) {
    for (unsigned char c : s) m.add(c);
}

TEST(GpsMonitorText, LinesEndWithCrLfAndShowWhenTheNextCharacterComes) {
    GpsMonitorText m;
    feed(m, "ABCDEFGHIJK\r\nZ");
    EXPECT_EQ(m.display(), "ABCDEFGHIJK[13][10]\r\n");
    EXPECT_EQ(m.pending(), "Z");
    // A lone CR or LF ends no line.
    GpsMonitorText lone;
    feed(lone, "a\rb\nc");
    EXPECT_EQ(lone.display(), "");
    EXPECT_EQ(lone.pending(), "a[13]b[10]c");
    // 100 printable characters: 80 form a line, 20 stay.
    GpsMonitorText wide;
    feed(wide, std::string(100, 'x'));
    EXPECT_EQ(wide.display(), std::string(80, 'x') + "\r\n");
    EXPECT_EQ(wide.pending(), std::string(20, 'x'));
    // 79 characters and a TAB: 83 positions, broken before the next one.
    GpsMonitorText tab;
    feed(tab, std::string(79, 'y') + "\t" + "z");
    EXPECT_EQ(tab.display(), std::string(79, 'y') + "[09]\r\n");
    GpsMonitorText nul;
    nul.add(0);
    EXPECT_EQ(nul.pending(), "[00]");
}

TEST(GpsMonitorText, DisplayStaysBounded) {
    GpsMonitorText m;
    for (int i = 0; i < 400; ++i) feed(m, std::string(60, 'a' + i % 26) + "\r\n");
    feed(m, "x");
    EXPECT_LT(m.display().size(), GpsMonitorText::kDisplayLimit + 200);
    EXPECT_GE(m.display().size(), GpsMonitorText::kDisplayLimit - GpsMonitorText::kCutFrom - 200);
    // Cut at a line boundary: the display starts with a whole line.
    EXPECT_EQ(m.display().find("[13][10]\r\n"), 60u);
}

// ---------------------------------------------------------------- windows

// NMEA degree-minute numbers to decimal degrees, the height kept.
LIBRARYANSWER nmeaToDegrees(const LIBRARYCALL& c) {
    LIBRARYANSWER a;
    a.ok = true;
    const auto deg = [](double v) {
        const double d = std::trunc(v / 100.0);
        return d + (v - d * 100.0) / 60.0;
    };
    a.x = deg(c.x);
    a.y = deg(c.y);
    a.h = c.h;
    return a;
}

class GpsDialogTest : public filetranstest::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        installGeoFormats();
        installGpsDialog();
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            questions.push_back(r.text);
            return platform::IDYES;
        });
    }
    void TearDown() override {
        if (shell)
            shell->FENFENSTERSCHLIESSEN();
        platform::setMessageBoxHandler({});
        setShapeRun({});
        RunTest::TearDown();
    }
    std::string languageFile() const override {
        return mainwintest::numberedLanguageFile() + paramtest::numberedSection("DLGGPS", 43);
    }
    DLGGPS* dialog() {
        WINDOW* w = nullptr;
        return shell->WINGET("GPS", &w) ? dynamic_cast<DLGGPS*>(w) : nullptr;
    }
    // The dialog as the menu command opens it.
    DLGGPS* openDialog() {
        shell->PROGPS();
        return dialog();
    }
    template <class T>
    T* registered(const char* key) {
        WINDOW* w = nullptr;
        return shell->WINGET(key, &w) ? dynamic_cast<T*>(w) : nullptr;
    }
    void click(DLGGPS& d, const char* name) {
        auto* b = d.control<CHECKBOX>(name);
        ASSERT_TRUE(b);
        b->click();
    }
    std::vector<std::string> questions;
};

TEST_F(GpsDialogTest, MenuCommandOpensAndClosesTheDialogWithItsCheckMark) {
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->ISVISIBLE());
    EXPECT_TRUE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_3_9")));
    EXPECT_EQ(d->CAPTION(), "DLGGPS 1");
    EXPECT_EQ(d->shown("TEXTCOMSTAT"), "DLGGPS 2");
    EXPECT_EQ(d->shown("TEXTGPSSTAT"), "DLGGPS 11");
    EXPECT_EQ(d->shown("TEXTDATEISTAT"), "DLGGPS 30");
    EXPECT_EQ(d->GETALLCHILDREN().size(), 86u);
    // The default settings: position, interval 10.
    EXPECT_TRUE(d->control<CHECKBOX>("CHECKLAENGE")->CHECKED());
    EXPECT_EQ(d->shown("SLESEKUND"), "10");
    EXPECT_FALSE(d->control<CHECKBOX>("CHECKOSTZ")->ISENABLED());
    shell->PROGPS();
    EXPECT_FALSE(shell->WINGET("GPS"));
    EXPECT_FALSE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_3_9")));
}

TEST_F(GpsDialogTest, SimulatedReceiverFeedsTheMeasurementThePlotAndTheLiveHandBack) {
    DTAKOORDTRANS& w = window();
    setTransLibrary(&nmeaToDegrees);
    choose(controlsOf(w).oDCCOMKOORDQ, 32);
    choose(controlsOf(w).oDCCOMBEZQ, 10);
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    d->BUTDIAGRAMM();
    auto* plot = registered<DTAGPSPOS>("GPSPOS");
    ASSERT_TRUE(plot);
    d->BUTWERTTRANSF();
    EXPECT_TRUE(d->liveTransfer());
    EXPECT_TRUE(d->control<CHECKBOX>("CHECKOSTZ")->ISENABLED());
    EXPECT_TRUE(d->control<CHECKBOX>("CHECKOSTZ")->CHECKED());
    click(*d, "CHECKSIMULATE");
    EXPECT_TRUE(d->simulating());
    timers->advance(1250 * 3);
    EXPECT_EQ(plot->track().points.size(), 3u);
    EXPECT_TRUE(plot->track().drawable());
    EXPECT_NE(plot->track().scaleX1, plot->track().scaleX2);
    EXPECT_GE(plot->fullDraws(), 1);
    EXPECT_FALSE(d->shown("SLELAENGE").empty());
    EXPECT_FALSE(d->shown("SLEBREITE").empty());
    EXPECT_NE(d->shown("TEXTGPSSATZ").find("$GPRMC"), std::string::npos);
    // The hand-back shows the main window's result (decimal degrees here).
    const double east = readNumber(d->shown("SLEOSTZ"));
    EXPECT_GT(east, 10.0);
    EXPECT_LT(east, 10.1);
    // Stopping resets the plot.
    click(*d, "CHECKSIMULATE");
    EXPECT_FALSE(d->simulating());
    EXPECT_TRUE(plot->track().points.empty());
    timers->advance(1250 * 2);
    EXPECT_TRUE(plot->track().points.empty());
}

TEST_F(GpsDialogTest, MonitorShowsEveryReceivedCharacter) {
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    d->BUTMONITOR();
    auto* mon = registered<DTAGPSMON>("GPSMON");
    ASSERT_TRUE(mon);
    EXPECT_EQ(goGpsMonitor, mon);
    for (unsigned char c : std::string("$GPGGA,1*00\r\n$GPRMC,2*00\r\nx")) d->reception().RECEIVE(c);
    EXPECT_EQ(mon->shownText(), "$GPGGA,1*00[13][10]\r\n$GPRMC,2*00[13][10]\r\n");
    mon->BUTSTOP();
    d->reception().RECEIVE('q');
    mon->BUTSTART();
    EXPECT_EQ(mon->shownText(), "");
    // A second press brings the same monitor up.
    d->BUTMONITOR();
    EXPECT_EQ(registered<DTAGPSMON>("GPSMON"), mon);
    mon->BUTBEENDEN();
    EXPECT_EQ(goGpsMonitor, nullptr);
    d->reception().RECEIVE('z');  // nobody listens any more: no harm
}

// A receiver on the master side of a pseudo-terminal: sends its sentences
// every 20 ms until it is destroyed.
class Receiver {
public:
    Receiver(gpstest::Pty& pty, std::string text) : pty_(pty), text_(std::move(text)), thread_([this] { run(); }) {}
    ~Receiver() {
        stop_ = true;
        thread_.join();
    }

private:
    void run() {
        while (!stop_) {
            pty_.send(text_);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    gpstest::Pty& pty_;
    std::string text_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(GpsDialogTest, ReceiverOnAPseudoTerminalIsMeasuredInRealTimeAndMonitored) {
    gpstest::Pty pty(246);
    ASSERT_TRUE(pty.ok());
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    COMBOBOX* ports = d->control<COMBOBOX>("COMPORT");
    ASSERT_TRUE(ports);
    for (int row = 1; row <= ports->ITEMCOUNT(); ++row)
        if (ports->GETITEM(row) == pty.com())
            ports->SELECTITEM(row);
    ASSERT_EQ(ports->CURRENTTEXT(), pty.com());
    d->BUTMONITOR();
    auto* mon = registered<DTAGPSMON>("GPSMON");
    ASSERT_TRUE(mon);
    Receiver receiver(pty, gpstest::nmea("GPGGA,120000,4000.0060,N,01000.0120,E,1,06,1.0,100.0,M,48.0,M,,") +
                               gpstest::nmea("GPRMC,120000.00,A,4000.0060,N,01000.0120,E,3.5,45.0,131226,,,A"));
    d->BUTOEFFNEN(true);
    ASSERT_TRUE(d->port().ISOPEN());
    EXPECT_EQ(d->portStatus(), 4);
    EXPECT_EQ(d->shown("TEXTGPSSTAT"), "DLGGPS 12");
    EXPECT_FALSE(d->control<CHECKBOX>("CHECKSIMULATE")->ISENABLED());
    d->setChecked("CHECKECHTZEIT", true);
    d->BUTTRIGGSTART();
    EXPECT_EQ(d->shown("TEXTGPSSTAT"), "DLGGPS 39");
    for (int i = 0; i < 500 && d->pointNumber() < 2; ++i) {
        platform::pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(d->pointNumber(), 2u);
    EXPECT_NE(d->shown("SLELAENGE").find("1000.012"), std::string::npos) << d->shown("SLELAENGE");
    EXPECT_NE(d->shown("SLEBREITE").find("4000.006"), std::string::npos) << d->shown("SLEBREITE");
    EXPECT_NE(mon->shownText().find("$GPRMC,120000.00,A"), std::string::npos);
    EXPECT_NE(mon->shownText().find("[13][10]"), std::string::npos);
    d->BUTSCHLIESSEN();
    EXPECT_FALSE(d->port().ISOPEN());
    EXPECT_EQ(d->shown("TEXTCOMSTAT"), "DLGGPS 2");
    EXPECT_EQ(d->shown("TEXTGPSSTAT"), "DLGGPS 11");
    EXPECT_TRUE(d->control<CHECKBOX>("CHECKSIMULATE")->ISENABLED());
}

TEST_F(GpsDialogTest, RecordFileHandedOverToAKmlRunBesideIt) {
    DTAKOORDTRANS& w = window();
    setTransLibrary(&nmeaToDegrees);
    choose(controlsOf(w).oDCCOMKOORDQ, 32);
    choose(controlsOf(w).oDCCOMBEZQ, 10);
    const std::string folder = files + "gps.files/";
    std::filesystem::create_directories(folder);
    const std::string record = folder + "track";
    writeFileBytes(record, std::string(gps::GPS_RECORD_HEADER) +
                               "\r\n1000.0120;4000.0060;;;;;;;1;;;;first\r\n1000.0240;4000.0120;;;;;;;2;;;;second\r\n");
    ASSERT_TRUE(gpsdialog::handOverRecordFile(w, record, "KMLw"));
    EXPECT_TRUE(w._LDATEIMODUS);
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEQ, record);
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, folder + "track.kml");
    EXPECT_FALSE(fileSettingsOf(w)._LTEXTQUELL);
    EXPECT_TRUE(fileSettingsOf(w)._LCSVQUELL);
    EXPECT_EQ(fileSettingsOf(w)._NLESEPOSITION, 1);
    EXPECT_EQ(fileSettingsOf(w)._NPUNKTBEZPOS, 9);
    EXPECT_EQ(fileSettingsOf(w)._NPUNKTBESPOS, 13);
    EXPECT_EQ(fileSettingsOf(w)._NZEILENUEBERLESEN, 1);
    EXPECT_TRUE(fileSettingsOf(w)._LKMLZIEL);
    EXPECT_FALSE(fileSettingsOf(w)._LLINIENOBJEKT);
    EXPECT_FALSE(fileSettingsOf(w)._LTEXTZIEL);
    // The source stayed system 32 on reference 10.
    EXPECT_EQ(w.COMKOORDQ().asNumber(), 32);
    w.BERECHNEN();
    const std::string kml = readFileBytes(folder + "track.kml");
    EXPECT_NE(kml.find("<kml"), std::string::npos) << lastNotice();
    EXPECT_NE(kml.find("first"), std::string::npos);
    EXPECT_NE(kml.find("10.0002"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(files + "gps.kml"));
}

TEST_F(GpsDialogTest, HandOverIsRefusedWhileAFileRunGoes) {
    DTAKOORDTRANS& w = window();
    const std::string record = files + "track.gps";
    writeFileBytes(record, std::string(gps::GPS_RECORD_HEADER) + "\r\n");
    fileSettingsOf(w)._CDATEINAMEQ = "/somewhere/source.txt";
    glFileRunning = true;
    EXPECT_FALSE(gpsdialog::handOverRecordFile(w, record, "GPXt"));
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEQ, "/somewhere/source.txt");
    EXPECT_FALSE(fileSettingsOf(w)._LGPXZIEL);
    glFileRunning = false;
    runStateOf(w)._NLAUFSTATUS = 1;
    EXPECT_FALSE(gpsdialog::handOverRecordFile(w, record, "GPXt"));
    runStateOf(w)._NLAUFSTATUS = 0;
    ASSERT_TRUE(gpsdialog::handOverRecordFile(w, record, "GPXt"));
    EXPECT_TRUE(fileSettingsOf(w)._LGPXZIEL);
    EXPECT_TRUE(fileSettingsOf(w)._LLINIENOBJEKT);
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, files + "track.gpx");
}

TEST_F(GpsDialogTest, HandBackRoundsSexagesimalTargetsLikeTheDisplay) {
    DTAKOORDTRANS& w = window();
    choose(controlsOf(w).oDCCOMKOORDQ, 32);
    choose(controlsOf(w).oDCCOMBEZQ, 10);
    struct Case {
        double system;
        double x;
        const char* expected;
    };
    // 59.999996 seconds (system 1, dddmmss.s) and minutes (system 32).
    const Case cases[] = {{1, 105959.999996, "110000.00000"}, {32, 1059.999996, "1100.00000"}, {6, 10.999999996, "11.00000"}};
    for (const Case& c : cases) {
        choose(controlsOf(w).oDCCOMKOORDZ, c.system);
        choose(controlsOf(w).oDCCOMBEZZ, 10);
        selectionOf(w)._NKOORDTYPZ = 0;
        const double x = c.x;
        setTransLibrary([x](const LIBRARYCALL&) {
            LIBRARYANSWER a;
            a.ok = true;
            a.x = x;
            a.y = x;
            return a;
        });
        const gps::GpsTransformResult r = gpsdialog::mainWindowTransform()(1000.0, 4000.0, 0.0);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.east, c.expected) << c.system;
        EXPECT_EQ(r.north, c.expected) << c.system;
        EXPECT_FALSE(glGpsTransfer);
    }
}

TEST_F(GpsDialogTest, ChooserOffersTheLanguageListAndReturnsTheCode) {
    window();
    DLGDATEITYP chooser(nullptr);
    // The scratch language file has no list: one row "-".
    EXPECT_EQ(chooser.list()->ITEMCOUNT(), 1);
    chooser.EINTRAGDATTYP();
    EXPECT_EQ(chooser.list()->ITEMCOUNT(), 8);
    EXPECT_EQ(chooser.CDATTYP(), "KMLw");
    chooser.list()->SELECTITEM(4);
    EXPECT_EQ(chooser.CDATTYP(), "GPXt");
}

// ---------------------------------------------------------------- real receivers

// Only the pseudo-terminals of a test are present: the machine's own serial
// devices are out of sight while it runs.
class OnlyTestPorts {
public:
    OnlyTestPorts() {
        for (int n = platform::serialPortFirst; n <= 192; ++n)
            platform::mapSerialPort(n, "/nonexistent/tty");
    }
    ~OnlyTestPorts() {
        for (int n = platform::serialPortFirst; n <= 192; ++n)
            platform::mapSerialPort(n, "");
    }
};

// Pumps until the condition holds or about three seconds have passed.
template <class Condition>
bool pumpUntil(Condition done) {
    for (int i = 0; i < 300 && !done(); ++i) {
        platform::pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// What the dialog offers while its receiver search runs.
struct SearchView {
    std::map<std::string, bool> enabled;
    std::string findCaption;
    bool closeBox = true;
    bool shellCloseBox = true;
    bool busy = false;
};

class GpsSearchTest : public GpsDialogTest {
protected:
    // Runs the search on a silent port; at the given message pump (the
    // search's first wait: the try of the chosen settings takes 110) the
    // view is taken and `then` runs. Counts the pumps that follow it.
    void searchUntil(int pump, const std::function<void()>& then) {
        int pumps = 0;
        platform::setMessagePump([&] {
            QCoreApplication::processEvents();
            ++pumps;
            if (pumps < pump)
                return;
            if (pumps > pump) {
                ++pumpsAfter;
                return;
            }
            DLGGPS* d = dialog();
            ASSERT_TRUE(d);
            for (const char* name : {"BUTFINDEN", "BUTDIAGRAMM", "BUTURHEBERHINWEIS", "BUTOEFFNEN", "BUTSCHLIESSEN",
                                     "BUTBEENDEN", "BUTTRIGGSTART", "BUTDATEIWAEHL", "COMPORT", "SLESEKUND",
                                     "CHECKSIMULATE", "CHECKLAENGE"})
                view.enabled[name] = d->controlByName(name)->ISENABLED();
            view.findCaption = d->control<PUSHBUTTON>("BUTFINDEN")->CAPTION();
            view.closeBox = (d->GETSTYLE() & platform::WS_SYSMENU) != 0;
            view.shellCloseBox = (shell->GETSTYLE() & platform::WS_SYSMENU) != 0;
            view.busy = platform::busyCursorShown();
            then();
        });
        dialog()->BUTFINDEN();
        platform::setMessagePump({});
    }
    void expectLocked() {
        for (const char* name : {"BUTFINDEN", "BUTDIAGRAMM", "BUTURHEBERHINWEIS"})
            EXPECT_TRUE(view.enabled[name]) << name;
        for (const char* name : {"BUTOEFFNEN", "BUTSCHLIESSEN", "BUTBEENDEN", "BUTTRIGGSTART", "BUTDATEIWAEHL",
                                 "COMPORT", "SLESEKUND", "CHECKSIMULATE", "CHECKLAENGE"})
            EXPECT_FALSE(view.enabled[name]) << name;
        EXPECT_EQ(view.findCaption, "DLGGPS 38");
        EXPECT_FALSE(view.closeBox);
        EXPECT_FALSE(view.shellCloseBox);
        EXPECT_TRUE(view.busy);
    }
    OnlyTestPorts onlyTestPorts;
    SearchView view;
    int pumpsAfter = 0;
};

TEST_F(GpsSearchTest, SearchLocksTheDialogAndClosingTheDialogEndsItAtOnce) {
    gpstest::Pty silent(247);
    ASSERT_TRUE(silent.ok());
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->control<COMBOBOX>("COMPORT")->ITEMCOUNT(), 1);
    searchUntil(150, [&] { shell->PROGPS(); });
    expectLocked();
    EXPECT_FALSE(shell->WINGET("GPS"));
    EXPECT_EQ(pumpsAfter, 0);  // no further wait, no further port tried
    EXPECT_FALSE(d->port().ISOPEN());
    EXPECT_FALSE(platform::busyCursorShown());
    EXPECT_TRUE(shell->GETSTYLE() & platform::WS_SYSMENU);  // the program is usable again
}

TEST_F(GpsSearchTest, SecondPressEndsTheSearchAndEveryControlGetsItsStateBack) {
    gpstest::Pty silent(247);
    ASSERT_TRUE(silent.ok());
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    searchUntil(150, [&] { d->BUTFINDEN(); });
    expectLocked();
    EXPECT_EQ(pumpsAfter, 0);
    EXPECT_FALSE(d->searching());
    EXPECT_FALSE(d->port().ISOPEN());
    EXPECT_EQ(d->shown("TEXTCOMSTAT"), "DLGGPS 3");
    EXPECT_EQ(d->shown("TEXTGPSSTAT"), "DLGGPS 11");
    EXPECT_EQ(lastNotice(), "DLGGPS 3");
    EXPECT_EQ(d->control<PUSHBUTTON>("BUTFINDEN")->CAPTION(), "DLGGPS 37");
    EXPECT_TRUE(d->GETSTYLE() & platform::WS_SYSMENU);
    EXPECT_TRUE(shell->GETSTYLE() & platform::WS_SYSMENU);
    EXPECT_FALSE(platform::busyCursorShown());
    for (const char* name : {"BUTOEFFNEN", "BUTBEENDEN", "COMPORT", "CHECKSIMULATE", "CHECKLAENGE"})
        EXPECT_TRUE(d->controlByName(name)->ISENABLED()) << name;
    // Disabled before the search (until the hand-over), disabled after it.
    EXPECT_FALSE(d->controlByName("CHECKOSTZ")->ISENABLED());
}

TEST_F(GpsSearchTest, OnePortIsSearchedAndAnOpenPortIsSaidSo) {
    gpstest::Pty talking(248);
    ASSERT_TRUE(talking.ok());
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->control<COMBOBOX>("COMPORT")->ITEMCOUNT(), 1);
    Receiver receiver(talking, gpstest::nmea("GPRMC,120000.00,A,4000.0060,N,01000.0120,E,3.5,45.0,131226,,,A"));
    d->BUTFINDEN();
    ASSERT_TRUE(d->port().ISOPEN());
    EXPECT_EQ(d->shown("TEXTCOMSTAT"), "DLGGPS 4");
    goMsg->STATUSFEHLER(false);
    d->BUTFINDEN();
    EXPECT_EQ(lastNotice(), "DLGGPS 6");
    EXPECT_TRUE(d->port().ISOPEN());
    EXPECT_FALSE(d->searching());
    d->BUTSCHLIESSEN();
}

TEST_F(GpsSearchTest, LostReceiverIsReportedAndItsMeasurementsStayRecorded) {
    gpstest::Pty pty(249);
    ASSERT_TRUE(pty.ok());
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    const std::string record = files + "lost.gps";
    d->setRecordFile(record);
    d->BUTDATEIOEFFNEN();
    ASSERT_TRUE(d->recordOpen());
    std::optional<Receiver> receiver;
    receiver.emplace(pty, gpstest::nmea("GPRMC,120000.00,A,4000.0060,N,01000.0120,E,3.5,45.0,131226,,,A") +
                              gpstest::nmea("GPGGA,120000.00,4000.0060,N,01000.0120,E,1,06,1.0,100.0,M,48.0,M,,"));
    d->BUTOEFFNEN(true);
    ASSERT_TRUE(d->port().ISOPEN());
    d->setChecked("CHECKECHTZEIT", true);
    d->BUTTRIGGSTART();
    ASSERT_TRUE(pumpUntil([&] { return d->pointNumber() >= 3; }));
    receiver.reset();
    pty.closeMaster();  // pulled out
    ASSERT_TRUE(pumpUntil([&] { return !d->port().ISOPEN(); }));
    EXPECT_EQ(d->shown("TEXTCOMSTAT"), "DLGGPS 43");
    EXPECT_EQ(d->shown("TEXTGPSSTAT"), "DLGGPS 11");
    EXPECT_EQ(lastNotice(), "DLGGPS 43");
    EXPECT_FALSE(d->reception().triggering());
    // Every measurement taken is in the record file.
    const std::string bytes = readFileBytes(record);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + static_cast<long>(d->pointNumber()));
}

TEST_F(GpsDialogTest, RecordFileClosedShowsClosedAndASecondCloseSaysSo) {
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    d->setRecordFile(files + "track.gps");
    d->BUTDATEIOEFFNEN();
    ASSERT_EQ(d->fileStatus(), 29);
    d->BUTDATEISCHLIES();
    EXPECT_EQ(d->fileStatus(), 30);
    EXPECT_EQ(d->shown("TEXTDATEISTAT"), "DLGGPS 30");
    d->BUTDATEISCHLIES();
    EXPECT_EQ(lastNotice(), "DLGGPS 27");
}

TEST_F(GpsDialogTest, CalculatedFieldsAreEmptiedWithoutTheHandOver) {
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    for (const char* name : {"SLEOSTZ", "SLENORDZ", "SLEHOEHEZ"})
        d->controlByName(name)->TEXTVALUE("3500000.00000");
    d->SIMULATE();
    EXPECT_FALSE(d->shown("SLEBREITE").empty());
    for (const char* name : {"SLEOSTZ", "SLENORDZ", "SLEHOEHEZ"})
        EXPECT_EQ(d->shown(name), "") << name;
}

TEST_F(GpsDialogTest, ViewFileStartsTheConfiguredEditorThenTheDesktopsPrograms) {
    window();
    DLGGPS* d = openDialog();
    ASSERT_TRUE(d);
    const std::string record = files + "view.gps";
    d->setRecordFile(record);
    std::vector<std::string> calls;
    DTAKOORDTRANS::setProgramStarter([&](const std::string& program, const std::vector<std::string>& args) {
        calls.push_back(program + " " + (args.empty() ? std::string() : args[0]));
        return program == "/usr/bin/myeditor";
    });
    platform::setUrlOpener([&](const std::string& address) {
        calls.push_back("open " + address);
        return false;
    });
    // The editor is the one that [Config] of planovex.ini names at the
    // click, not the one read at the start.
    gcTextEditor = "/usr/bin/atstart";
    ASSERT_TRUE(WRITEINISTRING("Config", "TextEditor", "/usr/bin/myeditor", configFile()));
    d->BUTDATEIEDIT();
    EXPECT_EQ(calls, std::vector<std::string>{"/usr/bin/myeditor " + record});
    // A configured editor that does not start: the desktop's program, then
    // its text editors; none: text 28.
    calls.clear();
    ASSERT_TRUE(WRITEINISTRING("Config", "TextEditor", "/usr/bin/gone", configFile()));
    d->BUTDATEIEDIT();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "/usr/bin/gone " + record);
    EXPECT_EQ(calls[1], "open " + record);
    EXPECT_EQ(calls[2], "gnome-text-editor " + record);
    EXPECT_EQ(lastNotice(), "DLGGPS 28");
    gcTextEditor.clear();
    DTAKOORDTRANS::setProgramStarter({});
    platform::setUrlOpener({});
}

}  // namespace
