// The shell window's menu commands, its working-mode pane and its painted
// background.
#include <QImage>
#include <QWindow>

#include "controls/statusbar2.h"
#include "platform/guitimer.h"
#include "tests/shell/winshell_fixture.h"

using namespace shelltest;

namespace {

class CommandTest : public ShellWindowTest {
protected:
    // Chooses a menu item as the user does.
    bool choose(const char* item) { return shell->menu()->runItem(shell->menu()->SUCHEITEM(SYMBOL(item))); }
};

struct ToolRow {
    const char* item;
    const char* key;
};
const ToolRow kToolRows[] = {
    {"MENUE1_3_3", "DATEIKONF"}, {"MENUE1_3_10", "NTV2"},    {"MENUE1_3_13", "SUMMULT"},
    {"MENUE1_3_2", "AKTPAR"},    {"MENUE1_3_7", "KOORDSYS"}, {"MENUE1_3_1", "BEZSYS"},
    {"MENUE1_3_8", "ELLIPSOID"}, {"MENUE1_3_9", "GPS"},      {"MENUE1_3_14", "EXTRAPAR"},
};

}  // namespace

TEST_F(CommandTest, EveryMenuRowRunsAShellCommand) {
    for (const MENUROW& row : shellMenuTable()) {
        if (row.kind == MENUROW::ITEM) {
            EXPECT_TRUE(shell->hasCommand(row.command)) << row.command;
        }
    }
}

TEST_F(CommandTest, WindowItemsOpenAndCloseTheirToolWindows) {
    // Before a window's code is installed its item does nothing.
    EXPECT_TRUE(choose("MENUE1_3_9"));
    EXPECT_EQ(shell->WINCOUNT(), 0);

    for (const ToolRow& r : kToolRows) {
        const std::string key = r.key, item = r.item;
        setToolWindowMaker(key,
                           [this, key, item] { return std::make_unique<RecordingTool>(log, key, 1, item); });
    }
    for (const ToolRow& r : kToolRows) {
        ASSERT_TRUE(choose(r.item)) << r.key;
        WINDOW* w = nullptr;
        ASSERT_TRUE(shell->WINGET(r.key, &w)) << r.key;
        EXPECT_TRUE(w->ISVISIBLE()) << r.key;
        EXPECT_TRUE(checked(r.item)) << r.key;
    }
    EXPECT_EQ(shell->WINCOUNT(), 9);
    EXPECT_EQ(shell->keptWindowCount(), 9);
    for (const ToolRow& r : kToolRows) {
        log.clear();
        ASSERT_TRUE(choose(r.item)) << r.key;
        EXPECT_EQ(log, (Log{std::string(r.key) + " BUTBEENDEN"}));
        EXPECT_FALSE(shell->WINGET(r.key)) << r.key;
        EXPECT_FALSE(checked(r.item)) << r.key;
    }
    // The closed windows are let go as the next one is made, and deleted
    // once the event loop turns.
    EXPECT_EQ(shell->keptWindowCount(), 9);
    choose("MENUE1_3_9");
    EXPECT_EQ(shell->keptWindowCount(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shell->WINGET("GPS"));
}

// Every tool window stays above the main window (the window manager keeps a
// transient window above its parent): a click into the main window never
// hides it. Without a main window the shell's frame serves.
TEST_F(CommandTest, ToolWindowsStayAboveTheMainWindow) {
    for (const ToolRow& r : kToolRows) {
        const std::string key = r.key, item = r.item;
        setToolWindowMaker(key,
                           [this, key, item] { return std::make_unique<RecordingTool>(log, key, 1, item); });
    }
    shell->SHOW();
    ASSERT_TRUE(choose("MENUE1_3_9"));
    WINDOW* gps = nullptr;
    ASSERT_TRUE(shell->WINGET("GPS", &gps));
    ASSERT_TRUE(gps->HANDLE()->windowHandle());
    EXPECT_EQ(gps->HANDLE()->windowHandle()->transientParent(), shell->HANDLE()->windowHandle());
    ASSERT_TRUE(choose("MENUE1_3_9"));

    RecordingMain& main = makeMain();
    main.SHOW();
    QWindow* mainFrame = main.HANDLE()->window()->windowHandle();
    ASSERT_TRUE(mainFrame);
    for (const ToolRow& r : kToolRows) {
        ASSERT_TRUE(choose(r.item)) << r.key;
        WINDOW* w = nullptr;
        ASSERT_TRUE(shell->WINGET(r.key, &w)) << r.key;
        ASSERT_TRUE(w->HANDLE()->windowHandle()) << r.key;
        EXPECT_EQ(w->HANDLE()->windowHandle()->transientParent(), mainFrame) << r.key;
    }
    // Still so after the caption's buttons changed (the GPS search takes
    // the close box away and gives it back).
    WINDOW* tool = nullptr;
    ASSERT_TRUE(shell->WINGET("SUMMULT", &tool));
    tool->SETSTYLE(platform::WS_SYSMENU, false);
    tool->SETSTYLE(platform::WS_SYSMENU, true);
    EXPECT_EQ(tool->HANDLE()->windowHandle()->transientParent(), mainFrame);
}

TEST_F(CommandTest, SettingTogglesFlipTheSettingAndItsCheckMark) {
    const struct {
        const char* item;
        bool* setting;
    } rows[] = {
        {"MENUE1_1_8", &glGreeting},
        {"MENUE1_1_9", &glConfirmExit},
        {"MENUE1_1_13", &glConfirmFileRun},
        {"MENUE1_1_5", &glTooltips},
    };
    for (const auto& r : rows) {
        const bool before = *r.setting;
        EXPECT_EQ(checked(r.item), before) << r.item;
        ASSERT_TRUE(choose(r.item));
        EXPECT_EQ(*r.setting, !before) << r.item;
        EXPECT_EQ(checked(r.item), !before) << r.item;
        ASSERT_TRUE(choose(r.item));
        EXPECT_EQ(*r.setting, before) << r.item;
        EXPECT_EQ(checked(r.item), before) << r.item;
    }
}

TEST_F(CommandTest, MainWindowCommandsGoToTheMainWindowWhenItExists) {
    const struct {
        const char* item;
        const char* heard;
    } rows[] = {
        {"MENUE1_2_1", "cut"},
        {"MENUE1_2_2", "copy"},
        {"MENUE1_2_3", "paste"},
        {"MENUE1_2_4", "delete"},
        {"MENUE1_2_10", "3d on buttons"},  // the opposite of gl3DMode
        {"MENUE1_2_5", "auto off"},        // the opposite of the item's check mark
        {"MENUE1_2_6", "range off"},
        {"MENUE1_2_7", "osm"},
        {"MENUE1_2_11", "gm"},
        {"MENUE1_2_8", "ge"},
        {"MENUE1_2_9", "map info"},
        {"MENUE1_3_4", "view source"},
        {"MENUE1_3_5", "view target"},
        {"MENUE1_3_6", "view protocol"},
    };
    for (const auto& r : rows) EXPECT_TRUE(choose(r.item)) << r.item;
    EXPECT_TRUE(log.empty());

    makeMain();
    for (const auto& r : rows) {
        log.clear();
        ASSERT_TRUE(choose(r.item)) << r.item;
        EXPECT_EQ(log, (Log{r.heard})) << r.item;
    }
    // The other way round.
    gl3DMode = true;
    shell->menu()->UNCHECKITEM(SYMBOL("MENUE1_2_5"));
    shell->menu()->UNCHECKITEM(SYMBOL("MENUE1_2_6"));
    log.clear();
    for (const char* item : {"MENUE1_2_10", "MENUE1_2_5", "MENUE1_2_6"}) choose(item);
    EXPECT_EQ(log, (Log{"3d off buttons", "auto on", "range on"}));
}

TEST_F(CommandTest, LanguageSwitchRelabelsTheShellTheMainWindowAndEveryToolWindow) {
    std::vector<WINDOW*> owners;
    std::optional<std::string> answer;
    setLanguageChooser([&](WINDOW& owner) {
        owners.push_back(&owner);
        return answer;
    });
    addTool("GPS");
    addTool("TEXTQUELL", 2);
    auto plain = std::make_unique<PlainWindow>("FRAKTAL_1", 3);

    // Cancelled, or the current language again: nothing changes.
    for (const std::optional<std::string>& a :
         {std::optional<std::string>(), std::optional<std::string>("eng")}) {
        answer = a;
        ASSERT_TRUE(choose("MENUE1_1_1"));
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(gcLanguage, "eng");
    }
    EXPECT_EQ(owners, (std::vector<WINDOW*>{shell.get(), shell.get()}));

    // Without a main window only the shell changes.
    answer = "ger";
    choose("MENUE1_1_1");
    EXPECT_EQ(gcLanguage, "ger");
    EXPECT_EQ(shell->texts()(17), "Einzelkoordinaten");
    EXPECT_EQ(shell->helpDisplay()->FOLDER(), userDir() + "help/ger/");
    EXPECT_EQ(shell->menu()->itemDescription(24516), "Beendet das Programm.");
    EXPECT_TRUE(log.empty());

    makeMain();
    answer = "eng";
    choose("MENUE1_1_1");
    EXPECT_EQ(log, (Log{"main SPRACHE eng", "GPS SPRACHE", "TEXTQUELL SPRACHE"}));
    EXPECT_EQ(shell->texts()(17), "Single coordinates");
    EXPECT_EQ(shell->helpDisplay()->FOLDER(), userDir() + "help/eng/");
    EXPECT_EQ(shell->CAPTION(), "PLANOVEXpro 23.25");
    plain->ENDWINDOW();
}

TEST_F(CommandTest, PrinterSetupKeepsOrRestoresThePrinter) {
    int dialogs = 0;
    bool confirm = false;

    // No printer: the set-up offers a PDF file as the printer. Cancelled:
    // the device as it was, with the hint.
    std::string offered;
    platform::setPrinterSetupHandler([&](WINDOW*, platform::PRINTINGDEVICE& device) {
        ++dialogs;
        offered = device.pdfPath();
        return confirm;
    });
    goPrintingDevice = std::make_unique<platform::PRINTINGDEVICE>("no such printer");
    EXPECT_FALSE(shell->PRODRUCKEREINSTELLEN(true));
    EXPECT_EQ(dialogs, 1);
    EXPECT_NE(offered.find("planovex.pdf"), std::string::npos) << offered;
    EXPECT_EQ(goPrintingDevice->DEVICE(), "no such printer");
    EXPECT_EQ(noticeText(goMsg->errorBox()), "");
    EXPECT_EQ(noticeText(goMsg->hintBox()), "The printer set-up was cancelled; nothing is printed.");
    goMsg->HIDEHINWEIS();
    // Confirmed: the PDF file is the printer.
    confirm = true;
    EXPECT_TRUE(shell->PRODRUCKEREINSTELLEN(true));
    EXPECT_EQ(goPrintingDevice->pdfPath(), offered);
    EXPECT_TRUE(goPrintingDevice->ISVALID());
    confirm = false;
    dialogs = 0;
    platform::setPrinterSetupHandler([&](WINDOW* owner, platform::PRINTINGDEVICE& device) {
        ++dialogs;
        EXPECT_EQ(owner, shell.get());
        // The dialog changes the device whatever the user does at the end.
        device = platform::PRINTINGDEVICE::pdfFile(tmp.path() + "chosen.pdf");
        device.ORIENTATION(platform::DMORIENT_LANDSCAPE);
        return confirm;
    });

    // Cancelled from the menu: the previous printer, no notice.
    goPrintingDevice =
        std::make_unique<platform::PRINTINGDEVICE>(platform::PRINTINGDEVICE::pdfFile(tmp.path() + "a.pdf"));
    ASSERT_TRUE(choose("MENUE1_1_2"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(goPrintingDevice->pdfPath(), tmp.path() + "a.pdf");
    EXPECT_EQ(goPrintingDevice->ORIENTATION(), platform::DMORIENT_PORTRAIT);
    EXPECT_EQ(noticeText(goMsg->hintBox()), "");
    // Cancelled from a print button: restored, with the hint.
    EXPECT_FALSE(shell->PRODRUCKEREINSTELLEN(true));
    EXPECT_EQ(goPrintingDevice->pdfPath(), tmp.path() + "a.pdf");
    EXPECT_EQ(noticeText(goMsg->hintBox()), "The printer set-up was cancelled; nothing is printed.");
    // Confirmed: the choice stays.
    confirm = true;
    EXPECT_TRUE(shell->PRODRUCKEREINSTELLEN(true));
    EXPECT_EQ(goPrintingDevice->pdfPath(), tmp.path() + "chosen.pdf");
    EXPECT_EQ(goPrintingDevice->ORIENTATION(), platform::DMORIENT_LANDSCAPE);
    // A missing device is made for the default printer first.
    goPrintingDevice.reset();
    shell->PRODRUCKEREINSTELLEN();
    EXPECT_NE(goPrintingDevice, nullptr);
}

TEST_F(CommandTest, DialogsOpenThroughTheirOpenersWithTheirOwners) {
    std::vector<std::pair<std::string, WINDOW*>> opened;
    const char* commands[] = {"PROFARBENEINSTELLEN", "PROEDITOREINSTELLEN", "PRODRUCKEN", "PROSPEICHERN",
                              "HILURHEBERHINWEIS"};
    const char* items[] = {"MENUE1_1_3", "MENUE1_1_4", "MENUE1_1_6", "MENUE1_1_14", "MENUE1_4_12"};
    for (const char* item : items) EXPECT_TRUE(choose(item));  // nothing installed yet
    for (const char* c : commands) {
        const std::string command = c;
        setDialogOpener(command, [&opened, command](WINDOW& owner) { opened.emplace_back(command, &owner); });
    }
    for (const char* item : items) choose(item);
    ASSERT_EQ(opened.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(opened[i].first, commands[i]);
        EXPECT_EQ(opened[i].second, shell.get());
    }
    // The about dialog over another window.
    DATAWINDOW gps;
    shell->HILURHEBERHINWEIS(&gps);
    EXPECT_EQ(opened.back().second, &gps);
}

TEST_F(CommandTest, WorkingModePaneFollowsModeAndLanguageOnTimerTicks) {
    platform::ManualTimers clock;
    STATUSBAR2* bar = shell->statusBar();
    shell->SETTIMERID(1, 3000);
    clock.advance(3000);  // no main window: the tick does nothing
    EXPECT_EQ(bar->GETTEXT("SB_STATUS"), "");
    EXPECT_EQ(bar->GETTEXT("SB_DATE").size(), 10u);

    makeMain();
    clock.advance(2999);
    EXPECT_EQ(bar->GETTEXT("SB_STATUS"), "");
    clock.advance(1);
    EXPECT_EQ(bar->GETTEXT("SB_STATUS"), "Single coordinates");
    // Unchanged mode and language: the pane is left alone.
    bar->SETTEXT("touched", "SB_STATUS");
    clock.advance(3000);
    EXPECT_EQ(bar->GETTEXT("SB_STATUS"), "touched");
    glFileMode = true;
    clock.advance(3000);
    EXPECT_EQ(bar->GETTEXT("SB_STATUS"), "File transformation");
    // A language switch with the mode unchanged.
    setLanguageChooser([](WINDOW&) { return std::optional<std::string>("ger"); });
    shell->PROSPRACHE();
    clock.advance(3000);
    EXPECT_EQ(bar->GETTEXT("SB_STATUS"), "Dateitransformation");
    // A stopped timer changes nothing any more.
    shell->SETTIMERID(1, 0);
    glFileMode = false;
    clock.advance(6000);
    EXPECT_EQ(bar->GETTEXT("SB_STATUS"), "Dateitransformation");
}

TEST_F(CommandTest, SizingMessagesGoOnToTheMainWindow) {
    makeMain();
    for (uint32_t message : {platform::WM_SIZING, platform::WM_EXITSIZEMOVE}) {
        platform::EVENT e{message, 2, 77};
        shell->DISPATCH(e);
    }
    EXPECT_EQ(log, (Log{"message 532 2 77", "message 562 2 77"}));
}

TEST_F(CommandTest, ShowsItsBackgroundOnceAndWaitsDisabled) {
    bool enabledDuringPause = true;
    setPauseSleeper([&](int ms) {
        slept += ms;
        enabledDuringPause = enabledDuringPause && shell->ISENABLED();
    });
    glGreeting = false;
    shell->SHOW();
    EXPECT_EQ(slept, 500);
    EXPECT_FALSE(enabledDuringPause);
    EXPECT_TRUE(shell->ISENABLED());
    QCoreApplication::processEvents();
    const QImage& screen = shell->windowDevice()->screen();
    ASSERT_FALSE(screen.isNull());
    // The title is white over the darker ramp.
    int white = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                ++white;
    EXPECT_GT(white, 100);
}
