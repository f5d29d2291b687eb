// The child-window registry: look-ups, removal and raise, positions,
// reopening from "FensOffen", the walks over it and the cascade.
#include <algorithm>

#include "foundation/inifiles.h"
#include "platform/runtime.h"
#include "tests/shell/winshell_fixture.h"

using namespace shelltest;

namespace {

class RegistryTest : public ShellWindowTest {
protected:
    // Makers for the nine tool windows, each registering under its key with
    // its Window-menu item.
    void installToolMakers() {
        const std::pair<const char*, const char*> tools[] = {
            {"DATEIKONF", "MENUE1_3_3"}, {"NTV2", "MENUE1_3_10"},    {"SUMMULT", "MENUE1_3_13"},
            {"AKTPAR", "MENUE1_3_2"},    {"KOORDSYS", "MENUE1_3_7"}, {"BEZSYS", "MENUE1_3_1"},
            {"ELLIPSOID", "MENUE1_3_8"}, {"GPS", "MENUE1_3_9"},      {"EXTRAPAR", "MENUE1_3_14"},
        };
        for (const auto& t : tools) {
            const std::string key = t.first, item = t.second;
            setToolWindowMaker(key, [this, key, item] {
                log.push_back("make " + key);
                return std::make_unique<RecordingTool>(log, key, 1, item);
            });
        }
    }
    void fensOffen(const std::string& value) { WRITEINISTRING("Config", "FensOffen", value, userIni()); }
};

}  // namespace

TEST_F(RegistryTest, LooksUpByExactKeyRemovesByIdentityAndRaisesTheLast) {
    // An empty registry.
    EXPECT_EQ(shell->WINCOUNT(), 0);
    WINDOW* out = nullptr;
    EXPECT_FALSE(shell->WINGET("GPS", &out));
    EXPECT_FALSE(shell->WININDEX(1, &out));
    DATAWINDOW stranger;
    shell->REMOVECHILD(&stranger);
    EXPECT_TRUE(raised.empty());

    DATAWINDOW gpsPos, ntv2Old, ntv2New, fractal;
    shell->REGISTERCHILD(&gpsPos, "GPSPOS", 2, "pvx_GpsPos", 2);
    shell->REGISTERCHILD(&ntv2Old, "NTV2", 1, "pvx_Ntv2", 1);
    shell->REGISTERCHILD(&ntv2New, "NTV2", 1, "pvx_Ntv2", 1);
    shell->REGISTERCHILD(&fractal, "FRAKTAL_1", 3, "pvx_Fraktal_1", 2);
    EXPECT_EQ(shell->WINCOUNT(), 4);

    const struct {
        const char* key;
        WINDOW* found;
    } lookups[] = {
        {"GPSPOS", &gpsPos}, {"GPS", nullptr},      {"gpspos", nullptr},     {"NTV2", &ntv2Old},
        {"NTV2 ", nullptr},  {"FRAKTAL_", nullptr}, {"FRAKTAL_1", &fractal}, {"", nullptr},
    };
    for (const auto& c : lookups) {
        WINDOW* sentinel = &stranger;
        EXPECT_EQ(shell->WINGET(c.key, &sentinel), c.found != nullptr) << c.key;
        EXPECT_EQ(sentinel, c.found ? c.found : &stranger) << c.key;
    }

    // Positions 1 to 4; outside, nothing is touched. The key may be left out.
    for (int n : {0, -1, 5}) {
        WINDOW* w = &stranger;
        std::string key = "untouched";
        int kind = -7;
        EXPECT_FALSE(shell->WININDEX(n, &w, &key, &kind)) << n;
        EXPECT_EQ(w, &stranger);
        EXPECT_EQ(key, "untouched");
        EXPECT_EQ(kind, -7);
    }
    WINDOW* w = nullptr;
    int kind = 0, printKind = 0;
    std::string image;
    ASSERT_TRUE(shell->WININDEX(4, &w, nullptr, &kind, &image, &printKind));
    EXPECT_EQ(w, &fractal);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(image, "pvx_Fraktal_1");
    EXPECT_EQ(printKind, 2);

    // Removing the older of two equal keys leaves the newer one in place and
    // raises the window of the last entry.
    shell->REMOVECHILD(&ntv2Old);
    EXPECT_EQ(keys(), (std::vector<std::string>{"GPSPOS", "NTV2", "FRAKTAL_1"}));
    EXPECT_TRUE(shell->WINGET("NTV2", &out));
    EXPECT_EQ(out, &ntv2New);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised.back(), &fractal);
    // The middle of three: the others keep their order.
    shell->REMOVECHILD(&ntv2New);
    EXPECT_EQ(keys(), (std::vector<std::string>{"GPSPOS", "FRAKTAL_1"}));
    EXPECT_EQ(raised.back(), &fractal);
    // The last one: the one before it comes to the front.
    shell->REMOVECHILD(&fractal);
    EXPECT_EQ(raised.back(), &gpsPos);
    // A window without an entry removes nothing and still raises the last.
    shell->REMOVECHILD(&stranger);
    EXPECT_EQ(shell->WINCOUNT(), 1);
    EXPECT_EQ(raised.size(), 4u);
    EXPECT_EQ(raised.back(), &gpsPos);
    shell->REMOVECHILD(&gpsPos);
    EXPECT_EQ(shell->WINCOUNT(), 0);
    EXPECT_EQ(raised.size(), 4u);
}

TEST_F(RegistryTest, ReopensTheToolWindowsOfFensOffen) {
    makeMain();
    installToolMakers();
    const struct {
        const char* value;
        bool constants;
        std::vector<std::string> made;
        std::vector<std::string> open;
        bool summultLast;  // the constants window came to the front after the shell
    } cases[] = {
        {"GPS AKTPAR", false, {"make GPS", "make AKTPAR"}, {"GPS", "AKTPAR"}, false},
        {"  GPS   NOSUCH gps AKTPAR  ", false, {"make GPS", "make AKTPAR"}, {"GPS", "AKTPAR"}, false},
        // A toggle: the second GPS closes the window the first one opened.
        {"GPS GPS", false, {"make GPS", "GPS BUTBEENDEN"}, {}, false},
        {"", false, {}, {}, false},
        // The constants window opens once by its token, then comes to the front.
        {"SUMMULT", true, {"make SUMMULT"}, {"SUMMULT"}, true},
        // Not open yet: its command opens it.
        {"", true, {"make SUMMULT"}, {"SUMMULT"}, false},
    };
    for (const auto& c : cases) {
        fensOffen(c.value);
        main->constants = c.constants;
        log.clear();
        raised.clear();
        shell->FENSTEROEFFNEN();
        EXPECT_EQ(log, c.made) << c.value;
        EXPECT_EQ(keys(), c.open) << c.value;
        ASSERT_FALSE(raised.empty());
        if (c.summultLast) {
            WINDOW* summult = nullptr;
            ASSERT_TRUE(shell->WINGET("SUMMULT", &summult));
            EXPECT_EQ(raised.back(), summult) << c.value;
        } else {
            EXPECT_EQ(raised.back(), shell.get()) << c.value;
        }
        const bool gpsOpen = std::find(c.open.begin(), c.open.end(), "GPS") != c.open.end();
        EXPECT_EQ(checked("MENUE1_3_9"), gpsOpen) << c.value;
        shell->FENFENSTERSCHLIESSEN();
        EXPECT_EQ(shell->WINCOUNT(), 0);
    }

    // Of 31 tokens only the first 30 count.
    std::string value;
    for (int i = 0; i < 30; ++i) value += "X ";
    fensOffen(value + "GPS");
    main->constants = false;
    log.clear();
    shell->FENSTEROEFFNEN();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(shell->WINCOUNT(), 0);
}

TEST_F(RegistryTest, ClosingAllGoesFromTheLastRegisteredToTheFirst) {
    shell->FENFENSTERSCHLIESSEN();  // none registered: nothing
    EXPECT_TRUE(log.empty());
    addTool("GPS", 1, "MENUE1_3_9");
    addTool("TEXTQUELL", 2);
    addTool("NTV2", 1, "MENUE1_3_10");
    auto plain = std::make_unique<PlainWindow>("GPSPOS");
    plain->SHOW();
    EXPECT_TRUE(checked("MENUE1_3_9"));
    log.clear();
    shell->FENFENSTERSCHLIESSEN();
    EXPECT_EQ(log, (Log{"NTV2 BUTBEENDEN", "TEXTQUELL BUTBEENDEN", "GPS BUTBEENDEN"}));
    EXPECT_TRUE(plain->isDestroyed());  // ended without BUTBEENDEN
    EXPECT_EQ(shell->WINCOUNT(), 0);
    EXPECT_FALSE(checked("MENUE1_3_9"));
    EXPECT_FALSE(checked("MENUE1_3_10"));
}

TEST_F(RegistryTest, BroadcastsReachTheKindsThatOfferThem) {
    addTool("AKTPAR", 1);
    auto plain = std::make_unique<PlainWindow>("GPSPOS", 2);
    addTool("TEXTZIEL", 2);
    addTool("FRAKTAL_1", 3);
    log.clear();
    broadcastFARBENNEU(shell->registry());
    EXPECT_EQ(log, (Log{"AKTPAR FARBENNEU", "TEXTZIEL FARBENNEU"}));
    log.clear();
    broadcastUEBERNEHMEN(shell->registry());
    EXPECT_EQ(log, (Log{"AKTPAR UEBERNEHMEN"}));
    log.clear();
    broadcastSPRACHE(shell->registry());
    EXPECT_EQ(log, (Log{"AKTPAR SPRACHE", "TEXTZIEL SPRACHE", "FRAKTAL_1 SPRACHE"}));

    // The tool-tip switch: its check mark, the main window, then every window.
    makeMain();
    log.clear();
    ASSERT_TRUE(glTooltips);
    shell->PROTOOLTIPEINSTELLEN();
    EXPECT_FALSE(glTooltips);
    EXPECT_FALSE(checked("MENUE1_1_5"));
    EXPECT_EQ(log,
              (Log{"main TOOLTIPNEU", "AKTPAR TOOLTIPNEU", "TEXTZIEL TOOLTIPNEU", "FRAKTAL_1 TOOLTIPNEU"}));
    shell->PROTOOLTIPEINSTELLEN();
    EXPECT_TRUE(glTooltips);
    EXPECT_TRUE(checked("MENUE1_1_5"));
    plain->ENDWINDOW();
}

TEST_F(RegistryTest, ToolWindowsAreMinimisedAndRestoredWithTheShell) {
    shell->SHOW();
    RecordingTool& gps = addTool("GPS");
    RecordingTool& ntv2 = addTool("NTV2");
    // Restoring the shell when the tools were never minimised with it
    // changes none of them.
    ntv2.SHOW(platform::SW_SHOWMINIMIZED);
    shell->WINDOW::SHOW(platform::SW_SHOWMAXIMIZED);
    shell->WINDOW::SHOW(platform::SW_SHOWNORMAL);
    EXPECT_FALSE(gps.ISICONIC());
    EXPECT_TRUE(ntv2.ISICONIC());
    EXPECT_FALSE(shell->_LFENSTERMINIMIERT);

    shell->WINDOW::SHOW(platform::SW_SHOWMINIMIZED);
    EXPECT_TRUE(shell->_LFENSTERMINIMIERT);
    EXPECT_TRUE(gps.ISICONIC());
    EXPECT_TRUE(ntv2.ISICONIC());
    // Both are minimised now, so both come back.
    shell->WINDOW::SHOW(platform::SW_SHOWNORMAL);
    EXPECT_FALSE(shell->_LFENSTERMINIMIERT);
    EXPECT_FALSE(gps.ISICONIC());
    EXPECT_FALSE(ntv2.ISICONIC());

    // Resizing without a main window does not fail; with one, it re-lays out.
    shell->SIZE({800, 700});
    QCoreApplication::processEvents();
    makeMain();
    shell->SIZE({820, 690});
    QCoreApplication::processEvents();
    EXPECT_GT(main->relayouts, 0);
}

TEST_F(RegistryTest, CascadePlacesTheVisibleWindowsAndThenTheShell) {
    // No tool window: the shell alone at (10, 10) in its default size.
    shell->FENFENSTERANORDNEN();
    EXPECT_EQ(shell->screenPosition(), (POINT{10, 10}));
    EXPECT_EQ(shell->SIZE(), (DIMENSION{721, 655}));
    EXPECT_EQ(raised.back(), shell.get());

    RecordingTool& a = addTool("GPS");
    RecordingTool& b = addTool("AKTPAR");
    RecordingTool& hidden = addTool("NTV2");
    RecordingTool& c = addTool("TEXTQUELL", 2);
    for (RecordingTool* t : {&a, &b, &hidden, &c}) t->SIZE({300, 200});
    hidden.SETWINDOWPOS(500, 400, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    hidden.HIDE();
    shell->SIZE({900, 800});
    raised.clear();
    shell->FENFENSTERANORDNEN();
    EXPECT_EQ(a.screenPosition(), (POINT{10, 10}));
    EXPECT_EQ(b.screenPosition(), (POINT{30, 30}));
    EXPECT_EQ(c.screenPosition(), (POINT{50, 50}));
    EXPECT_EQ(a.SIZE(), (DIMENSION{300, 200}));
    EXPECT_EQ(hidden.screenPosition(), (POINT{500, 400}));
    EXPECT_EQ(shell->screenPosition(), (POINT{70, 70}));
    EXPECT_EQ(shell->SIZE(), (DIMENSION{721, 655}));
    EXPECT_EQ(raised, (std::vector<WINDOW*>{&a, &b, &c, shell.get()}));

    // On a screen lower than 725 pixels the shell moves up to stay on it.
    platform::setScreenProvider([] {
        platform::ScreenInfo s;
        s.primaryWidth = s.virtualWidth = 1024;
        s.primaryHeight = s.virtualHeight = 700;
        return s;
    });
    shell->FENFENSTERANORDNEN();
    EXPECT_EQ(shell->screenPosition().X, 70);
    EXPECT_EQ(shell->screenPosition().Y, 700 - 655);
}
