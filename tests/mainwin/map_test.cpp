// The map-service position, the map links with their terms box and map
// file, and the EPSG lookup, on a real main window. Web addresses, program
// starts and help topics are recorded instead of reaching the desktop.
// Expected positions were computed independently with PROJ's cs2cs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeDatabase>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/textboxmb.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "platform/desktop.h"
#include "shell/config.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

class MapTest : public mainwintest::MainWinTest {
protected:
    // Text 79 with its place for the code.
    std::string languageFile() const override {
        std::string f = mainwintest::numberedLanguageFile();
        const std::string line = "STRING_079=Text 79\r\n";
        f.replace(f.find(line), line.size(), "STRING_079=No reference for EPSG # (#).\r\n");
        return f;
    }
    void SetUp() override {
        MainWinTest::SetUp();
        gcProtocolDir = protocol.path();
        platform::setUrlOpener([this](const std::string& a) {
            opened.push_back(a);
            return openAnswer(a);
        });
        DTAKOORDTRANS::MAPDESKTOP d;
        d.associatedProgram = [this](const std::string&) { return registered; };
        d.startProgram = [this](const std::string& p, const std::vector<std::string>& args) {
            started.push_back(p + (args.empty() ? "" : " " + args[0]));
            return startAnswer;
        };
        d.appPath = [this](const std::string& exe, const std::string& name) {
            appPathAsked.push_back(exe + "|" + name);
            return earthFolder;
        };
        DTAKOORDTRANS::setMapDesktop(d);
        setHelpDisplay([this](const std::string& t) { topics.push_back(t); });
    }
    void TearDown() override {
        platform::setUrlOpener({});
        DTAKOORDTRANS::setMapDesktop({});
        gcProtocolDir.clear();
        MainWinTest::TearDown();
    }

    // The terms flag as stored.
    std::string terms() const { return GETINISTRING("Copyright", "MapServerAccept", gcUserDir + "planovex.ini"); }
    void setTerms(const std::string& v) { WRITEINISTRING("Copyright", "MapServerAccept", v, gcUserDir + "planovex.ini"); }

    // The next choice box is answered with button n (0: closed); what it
    // showed is kept.
    void answerBox(int n) {
        QTimer::singleShot(0, [this, n] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = dynamic_cast<TEXTBOXMB*>(WINDOW::fromHandle(widget));
                if (!box || !widget->isVisible())
                    continue;
                boxCaption = box->CAPTION();
                ++boxesShown;
                if (n == 0)
                    box->ENDDIALOG(0);
                else
                    box->button(n)->click();
                return;
            }
        });
    }

    // Selects the source side by an EPSG code and types a coordinate.
    void sourcePoint(DTAKOORDTRANS& w, const char* code, const char* x, const char* y) {
        controlsOf(w).oDCSLEEPSGQ->TEXTVALUE(code);
        w.BUTEPSGQ();
        ASSERT_EQ(controlsOf(w).oDCSLEEPSGQ->TEXTVALUE(), code);
        controlsOf(w).oDCKOORDQX->TEXTVALUE(x);
        controlsOf(w).oDCKOORDQY->TEXTVALUE(y);
    }

    std::string lastError() const { return goMsg ? goMsg->GETFEHLER() : ""; }

    TempDir protocol;
    std::vector<std::string> opened, started, appPathAsked, topics;
    std::function<bool(const std::string&)> openAnswer = [](const std::string&) { return true; };
    std::string registered;
    std::string earthFolder;
    bool startAnswer = true;
    std::string boxCaption;
    int boxesShown = 0;
};

// ---------------------------------------------------------------- position

TEST_F(MapTest, PositionOfAProjectedSourcePoint) {
    DTAKOORDTRANS& w = makeMain();
    // ETRS89 / UTM 32N: cs2cs gives 500000 5538630.702744 for 50 N 9 E.
    sourcePoint(w, "25832", "500000", "5538630.702744");
    double lon = -1, lat = -1;
    ASSERT_TRUE(w.BERECHNENMAPSERVICE(lon, lat));
    EXPECT_NEAR(lon, 9.0, 1e-7);
    EXPECT_NEAR(lat, 50.0, 1e-7);
    // The target side is neither read nor changed.
    EXPECT_EQ(controlsOf(w).oDCKOORDZX->TEXTVALUE(), "");

    // Multipliers first, then summands, from the typed texts.
    controlsOf(w).oDCKOORDQX->TEXTVALUE("250000");
    controlsOf(w).oDCKOORDQY->TEXTVALUE("5538530.702744");
    CONSTANTSMULTIPLIERS given = w.constants();
    given._LMULTIQUELL = true;
    given._CXMULTIQ = "2.0";
    given._CYMULTIQ = "1.0";
    given._LKONSTQUELL = true;
    given._CXKONSTQ = "0.0";
    given._CYKONSTQ = "100.0";
    w.takeConstants(given);
    ASSERT_TRUE(w.BERECHNENMAPSERVICE(lon, lat));
    EXPECT_NEAR(lon, 9.0, 1e-7);
    EXPECT_NEAR(lat, 50.0, 1e-7);
    EXPECT_TRUE(constantsOf(w)._LMULTIQUELL && constantsOf(w)._LKONSTQUELL);
}

TEST_F(MapTest, NotNeutralReferenceSystemsAreReplaced) {
    DTAKOORDTRANS& w = makeMain();
    // DHDN / Gauss-Krueger zone 3 with the DHDN datum; cs2cs from
    // EPSG:31467 to EPSG:4326 gives 49.99633872 N 8.99895506 E.
    sourcePoint(w, "31467", "3500000", "5540000");
    double lon = 0, lat = 0;
    ASSERT_TRUE(w.BERECHNENMAPSERVICE(lon, lat));
    EXPECT_NEAR(lon, 8.99895506, 2e-5);
    EXPECT_NEAR(lat, 49.99633872, 2e-5);
    const double lonDhdn = lon, latDhdn = lat;

    // The NTv2 datum with a conventional equivalent: that one, silently.
    w.COMBEZQ(USUAL(17.0));
    ASSERT_EQ(w.COMBEZQ().asNumber(), 17);
    goMsg->HIDEHINWEIS();
    ASSERT_TRUE(w.BERECHNENMAPSERVICE(lon, lat));
    EXPECT_DOUBLE_EQ(lon, lonDhdn);
    EXPECT_DOUBLE_EQ(lat, latDhdn);
    EXPECT_FALSE(goMsg->hintBox()->HANDLE()->isVisible());

    // The user datum: the catalogue's reference of the system, named.
    w.COMBEZQ(USUAL(1000.0));
    ASSERT_EQ(w.COMBEZQ().asNumber(), 1000);
    ASSERT_TRUE(w.BERECHNENMAPSERVICE(lon, lat));
    EXPECT_DOUBLE_EQ(lon, lonDhdn);
    EXPECT_DOUBLE_EQ(lat, latDhdn);
    EXPECT_TRUE(goMsg->hintBox()->HANDLE()->isVisible());
    EXPECT_NE(goMsg->hintBox()->shownText().find("Text 12"), std::string::npos);
    EXPECT_NE(goMsg->hintBox()->shownText().find("DHDN"), std::string::npos);
    EXPECT_EQ(w.COMBEZQ().asNumber(), 1000);  // the selection stays
}

TEST_F(MapTest, EmptySourceFieldAndLibraryFailure) {
    DTAKOORDTRANS& w = makeMain();
    double lon = 7, lat = 8;
    EXPECT_FALSE(w.BERECHNENMAPSERVICE(lon, lat));
    EXPECT_EQ(lastError(), "Text 23");
    EXPECT_EQ(lon, 7);
    EXPECT_EQ(lat, 8);

    sourcePoint(w, "4326", "9", "120");  // no latitude of 120 degrees
    EXPECT_FALSE(w.BERECHNENMAPSERVICE(lon, lat));
    EXPECT_NE(lastError(), "Text 23");
    EXPECT_FALSE(lastError().empty());
    EXPECT_EQ(lon, 7);
}

TEST_F(MapTest, NeutralReferenceSystemChoice) {
    struct Case {
        std::vector<uint16_t> list;
        uint16_t def;
        uint16_t expected;
    } cases[] = {
        {{1000, 1100, 1200}, 1150, 1100},
        {{1000, 1150}, 1200, 1000},
        {{1000, 31, 42}, 1100, 31},
        {{1000, 17, 1}, 17, 1},  // 17 is an NTv2 datum
        {{1000, 1100}, 4, 4},    // a neutral default stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(DTAKOORDTRANS::NEUTRALBEZSYS(c.list, c.def), c.expected) << c.def;
    EXPECT_FALSE(DTAKOORDTRANS::ISNEUTRALBEZSYS(18));
    EXPECT_FALSE(DTAKOORDTRANS::ISNEUTRALBEZSYS(1150));
    EXPECT_TRUE(DTAKOORDTRANS::ISNEUTRALBEZSYS(10));
    EXPECT_EQ(DTAKOORDTRANS::NEUTRALBEZSYS(makeArrayOf({1000, 1100, 1200}), 1150), 1100);
}

// ---------------------------------------------------------------- links

TEST_F(MapTest, WebMapAddressesWithMinusSigns) {
    DTAKOORDTRANS& w = makeMain();
    setTerms("Yes");
    sourcePoint(w, "4326", "-151.209296", "-33.86882");
    w.PROMAPSERVICEOSM();
    w.PROMAPSERVICEGM();
    gcLanguage = "ger";
    w.PROMAPSERVICEGM();
    gcLanguage = "eng";
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://www.openstreetmap.org/?mlat=-33.868820&mlon=-151.209296"
                         "#map=17/-33.868820/-151.209296");
    EXPECT_EQ(opened[1], "https://maps.google.com/?q=-33.868820,-151.209296+(PLANOVEXpro+coordinate)"
                         "&ll=-33.868820,-151.209296&z=17&output=html&iwloc=N");
    EXPECT_EQ(opened[2], "https://maps.google.com/?q=-33.868820,-151.209296+(PLANOVEXpro+Koordinate)"
                         "&ll=-33.868820,-151.209296&z=17&output=html&iwloc=N");
    EXPECT_EQ(boxesShown, 0);

    // Nothing while a file runs, not even the box.
    opened.clear();
    setTerms("");
    glFileRunning = true;
    w.PROMAPSERVICEOSM();
    w.PROMAPSERVICEGE();
    glFileRunning = false;
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(boxesShown, 0);
}

TEST_F(MapTest, TermsGate) {
    DTAKOORDTRANS& w = makeMain();
    sourcePoint(w, "4326", "7.123456", "50.123456");

    // No key: the box; "No" opens nothing and is stored.
    answerBox(2);
    w.PROMAPSERVICEOSM();
    EXPECT_EQ(boxesShown, 1);
    EXPECT_EQ(boxCaption, "Text 75");
    EXPECT_EQ(terms(), "No");
    EXPECT_TRUE(opened.empty());

    // Closed box: nothing.
    answerBox(0);
    w.PROMAPSERVICEOSM();
    EXPECT_EQ(boxesShown, 2);
    EXPECT_TRUE(opened.empty());

    // The terms pages record "No" only when nothing was stored.
    setTerms("");
    answerBox(3);
    w.PROMAPSERVICEOSM();
    EXPECT_EQ(terms(), "No");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://www.openstreetmap.org/copyright/en");
    EXPECT_EQ(opened[1], "https://www.google.com/intl/en_EN/help/terms_maps.html");
    opened.clear();

    // "Yes" opens the map in the same click, and the box stays away after.
    answerBox(1);
    w.PROMAPSERVICEOSM();
    EXPECT_EQ(terms(), "Yes");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://www.openstreetmap.org/?mlat=50.123456&mlon=7.123456#map=17/50.123456/7.123456");
    w.PROMAPSERVICEGM();
    EXPECT_EQ(boxesShown, 4);
    EXPECT_EQ(opened.size(), 2u);

    // The terms pages leave an accepted "Yes"; German pages for German.
    opened.clear();
    gcLanguage = "ger";
    answerBox(3);
    w.BUTMAPSERVICEINFO();
    gcLanguage = "eng";
    EXPECT_EQ(terms(), "Yes");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://www.openstreetmap.org/copyright/de");
    EXPECT_EQ(opened[1], "https://www.google.com/intl/de_DE/help/terms_maps.html");

    // Help choice.
    answerBox(6);
    w.BUTMAPSERVICEINFO();
    EXPECT_EQ(topics, std::vector<std::string>{"a_kartendienst"});
}

TEST_F(MapTest, TestLinksAndTestFile) {
    DTAKOORDTRANS& w = makeMain();
    answerBox(4);
    w.BUTMAPSERVICEINFO();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://maps.google.com/?q=48.85837000,2.29448100+(DorvalySoft)"
                         "&ll=48.85837000,2.29448100&z=17&output=html&iwloc=N");
    EXPECT_EQ(opened[1], "https://www.openstreetmap.org/?mlat=48.85837000&mlon=2.29448100"
                         "#map=17/48.85837000/2.29448100");
    EXPECT_EQ(terms(), "");  // the tests accept nothing

    // The test file, opened by the registered Google Earth.
    opened.clear();
    registered = "/opt/google/earth/pro/google-earth-pro";
    w.PROMAPSERVICETESTGE();
    EXPECT_EQ(readFileBytes(protocol.file("planovex.kml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
              " <Folder>\r\n"
              "  <name>planovex.kml</name>\r\n"
              "  <Placemark>\r\n"
              "   <name>DorvalySoft</name>\r\n"
              "   <Point>\r\n"
              "    <coordinates>2.29448100,48.85837000,0.0</coordinates>\r\n"
              "   </Point>\r\n"
              "  </Placemark>\r\n"
              " </Folder>\r\n"
              "</kml>\r\n");
    EXPECT_EQ(opened, std::vector<std::string>{protocol.file("planovex.kml")});
    EXPECT_TRUE(appPathAsked.empty());
}

TEST_F(MapTest, GoogleEarthMapFileAndStartUp) {
    DTAKOORDTRANS& w = makeMain();
    setTerms("yes");  // any case counts
    sourcePoint(w, "4326", "-151.209296", "-33.86882");
    const std::string kml = protocol.file("planovex.kml");

    // Another program is registered: Google Earth from its folder, whose
    // search is remembered once it found something.
    registered = "/usr/bin/kate";
    earthFolder = "/opt/google/earth/pro/";
    w.PROMAPSERVICEGE();
    EXPECT_EQ(readFileBytes(kml),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
              " <Folder>\r\n"
              "  <name>With DorvalySoft PLANOVEXpro generated KML file</name>\r\n"
              "  <Placemark>\r\n"
              "   <name>PLANOVEXpro coordinate</name>\r\n"
              "   <description>Lat: -33.868820; Lon: -151.209296</description>\r\n"
              "   <Point>\r\n"
              "    <coordinates>-151.209296,-33.868820,0.0</coordinates>\r\n"
              "   </Point>\r\n"
              "  </Placemark>\r\n"
              " </Folder>\r\n"
              "</kml>\r\n");
    EXPECT_EQ(started, std::vector<std::string>{"/opt/google/earth/pro/googleearth " + kml});
    EXPECT_TRUE(opened.empty());
    w.PROMAPSERVICEGE();
    EXPECT_EQ(appPathAsked.size(), 1u);

    // Not installed: the registered program; when that fails too, text 33.
    DTAKOORDTRANS::setMapDesktop({[this](const std::string&) { return registered; },
                                  [this](const std::string& p, const std::vector<std::string>&) {
                                      started.push_back(p);
                                      return true;
                                  },
                                  [this](const std::string&, const std::string&) {
                                      appPathAsked.push_back("x");
                                      return std::string();
                                  }});
    started.clear();
    appPathAsked.clear();
    w.PROMAPSERVICEGE();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(opened, std::vector<std::string>{kml});
    openAnswer = [](const std::string&) { return false; };
    w.PROMAPSERVICEGE();
    EXPECT_EQ(appPathAsked.size(), 2u);  // an empty answer is asked again
    EXPECT_EQ(lastError(), "Text 33");

    // A KML target file: no message and no fallback to another program.
    goMsg->STATUSFEHLER(false);
    const std::string before = lastError();
    opened.clear();
    EXPECT_FALSE(w.DATEIKMLMAPSERVICEGE(protocol.file("target.kml")));
    EXPECT_TRUE(opened.empty());
    openAnswer = [](const std::string&) { return true; };
    registered = "/opt/googleearth/googleearth-bin";
    EXPECT_TRUE(w.DATEIKMLMAPSERVICEGE(protocol.file("target.kml")));
    EXPECT_EQ(opened, std::vector<std::string>{protocol.file("target.kml")});

    // A map file that cannot be created: text 27, nothing opened.
    opened.clear();
    gcProtocolDir = protocol.file("missing/");
    w.PROMAPSERVICEGE();
    EXPECT_EQ(lastError(), "Text 27");
    EXPECT_TRUE(opened.empty());
    w.PROMAPSERVICETESTGE();
    EXPECT_EQ(lastError(), "Text 27: " + protocol.file("missing/planovex.kml"));
}

TEST_F(MapTest, ButtonsAreBound) {
    DTAKOORDTRANS& w = makeMain();
    w.bindMapCommands();
    for (const char* name : {"BUTMAPSERVICEOSM", "BUTMAPSERVICEGM", "BUTMAPSERVICEGE", "BUTMAPSERVICEINFO", "BUTEPSGQ",
                             "BUTEPSGZ", "BUTEPSGHIL", "BUTEPSGLISTE"})
        EXPECT_TRUE(w.hasCommand(name)) << name;
    w.runCommand("BUTEPSGHIL");
    w.runCommand("BUTEPSGLISTE");
    EXPECT_EQ(topics, (std::vector<std::string>{"a_epsghilfe", "a_epsgliste"}));
}

// ---------------------------------------------------------------- EPSG

TEST_F(MapTest, EpsgCodesSelectOneSide) {
    DTAKOORDTRANS& w = makeMain();
    struct Case {
        const char* code;
        double system, reference;
    } cases[] = {{"25832", 535, 4}, {"31467", 2, 1}, {"4326", 6, 10}};
    for (const Case& c : cases) {
        controlsOf(w).oDCSLEEPSGZ->TEXTVALUE(c.code);
        w.BUTEPSGZ();
        EXPECT_EQ(w.COMKOORDZ().asNumber(), c.system) << c.code;
        EXPECT_EQ(w.COMBEZZ().asNumber(), c.reference) << c.code;
        EXPECT_EQ(controlsOf(w).oDCSLEEPSGZ->TEXTVALUE(), c.code);
        EXPECT_EQ(controlsOf(w).oDCTEXT12->CAPTION().rfind(std::string("EPSG ") + c.code + ": ", 0), 0u)
            << controlsOf(w).oDCTEXT12->CAPTION();
        EXPECT_FALSE(gl3DMode);
    }
    // A 3D code switches 3D on; a 2D code afterwards leaves it on.
    controlsOf(w).oDCSLEEPSGQ->TEXTVALUE("4979");
    w.BUTEPSGQ();
    EXPECT_TRUE(gl3DMode);
    EXPECT_TRUE(controlsOf(w).oCCRADIO3D->PRESSED());
    controlsOf(w).oDCSLEEPSGQ->TEXTVALUE("31467");
    w.BUTEPSGQ();
    EXPECT_TRUE(gl3DMode);
    EXPECT_EQ(w.COMKOORDQ().asNumber(), 2);
    EXPECT_EQ(w.COMSTRQ().asNumber(), 3);
}

TEST_F(MapTest, EpsgFailures) {
    DTAKOORDTRANS& w = makeMain();
    controlsOf(w).oDCSLEEPSGQ->TEXTVALUE("25832");
    w.BUTEPSGQ();
    const std::string selection = w.buildSystemSetting();
    const std::string status = controlsOf(w).oDCTEXT11->CAPTION();

    ASSERT_EQ(status.rfind("EPSG 25832: ", 0), 0u);

    // Unknown to the library: its own text; above the 16-bit range: text 79
    // with the code, without asking the library.
    controlsOf(w).oDCSLEEPSGQ->TEXTVALUE("3");
    w.BUTEPSGQ();
    EXPECT_EQ(controlsOf(w).oDCTEXT11->CAPTION(), "Text 83");
    EXPECT_EQ(w.buildSystemSetting(), selection);
    EXPECT_FALSE(lastError().empty());
    EXPECT_EQ(lastError().find("No reference for EPSG"), std::string::npos);
    controlsOf(w).oDCSLEEPSGQ->TEXTVALUE("70000");
    w.BUTEPSGQ();
    EXPECT_EQ(controlsOf(w).oDCTEXT11->CAPTION(), "Text 83");
    EXPECT_EQ(w.buildSystemSetting(), selection);
    EXPECT_EQ(lastError(), "No reference for EPSG 70000 (70000).");

    // An empty field and a running file do nothing.
    controlsOf(w).oDCTEXT11->CAPTION("kept");
    controlsOf(w).oDCSLEEPSGQ->TEXTVALUE("");
    w.BUTEPSGQ();
    controlsOf(w).oDCSLEEPSGQ->TEXTVALUE("3");
    glFileRunning = true;
    w.BUTEPSGQ();
    glFileRunning = false;
    EXPECT_EQ(controlsOf(w).oDCTEXT11->CAPTION(), "kept");
}

}  // namespace

namespace {

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(MapTest, RegisteredProgramFromTheDesktopDefaults) {
    const QMimeType kmlType = QMimeDatabase().mimeTypeForFile(QStringLiteral("a.kml"), QMimeDatabase::MatchExtension);
    if (kmlType.name() != QStringLiteral("application/vnd.google-earth.kml+xml"))
        GTEST_SKIP() << "no KML type in the mime database";
    TempDir xdg;
    std::filesystem::create_directories(xdg.file("config"));
    std::filesystem::create_directories(xdg.file("data/applications"));
    writeFileBytes(xdg.file("config/mimeapps.list"),
                   "[Added Associations]\nx=y\n[Default Applications]\n"
                   "application/vnd.google-earth.kml+xml=missing.desktop;earth.desktop;\n");
    writeFileBytes(xdg.file("data/applications/earth.desktop"),
                   "[Desktop Entry]\r\nName=Google Earth Pro\r\nExec=/opt/google/earth/pro/google-earth-pro %f\r\n");
    ScopedEnv configHome("XDG_CONFIG_HOME", xdg.file("config"));
    ScopedEnv configDirs("XDG_CONFIG_DIRS", xdg.file("none"));
    ScopedEnv dataHome("XDG_DATA_HOME", xdg.file("data"));
    // The system's mime types stay visible (Qt reads them again from
    // XDG_DATA_DIRS when seconds have passed, as on a loaded machine); its
    // applications do not.
    std::filesystem::create_directories(xdg.file("system"));
    std::filesystem::create_directory_symlink("/usr/share/mime", xdg.file("system/mime"));
    ScopedEnv dataDirs("XDG_DATA_DIRS", xdg.file("system"));
    DTAKOORDTRANS::MAPDESKTOP d;  // the real look-up of the registered program
    d.startProgram = [this](const std::string& p, const std::vector<std::string>&) {
        started.push_back(p);
        return true;
    };
    d.appPath = [this](const std::string&, const std::string&) {
        appPathAsked.push_back("asked");
        return std::string();
    };
    DTAKOORDTRANS::setMapDesktop(d);

    DTAKOORDTRANS& w = makeMain();
    setTerms("Yes");
    EXPECT_TRUE(w.DATEIKMLMAPSERVICEGE(protocol.file("t.kml")));
    EXPECT_EQ(opened, std::vector<std::string>{protocol.file("t.kml")});
    EXPECT_TRUE(appPathAsked.empty());  // Google Earth is registered: no search
    EXPECT_TRUE(started.empty());
}

}  // namespace
