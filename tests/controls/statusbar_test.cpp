#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <memory>

#include "controls/statusbar2.h"
#include "platform/controls.h"
#include "platform/guitimer.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace {

struct StatusBarFixture : ::testing::Test {
    void SetUp() override {
        platform::setSystemSoundPlayer([this](const std::string&) {
            ++beeps;
            return true;
        });
    }
    void TearDown() override {
        platform::setSystemSoundPlayer(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int beeps = 0;
};

}  // namespace

using StatusBar = StatusBarFixture;

// The message levels: a higher type wins; lower types are kept, not shown.
TEST_F(StatusBar, LevelSequence) {
    TOPAPPWINDOW shell;
    STATUSBAR2 bar(&shell);
    platform::setWindowStatusBar(&shell, &bar);
    bar.ERRORMESSAGEBEEP(false);  // the shell's settings
    bar.TIMEOUT(7);
    EXPECT_EQ(bar.currentLevel(), 0);

    struct Step {
        std::optional<std::string> text;
        int type;
        const char* shown;
        int level;
    };
    const Step steps[] = {
        {std::string("Open a file"), 1, "Open a file", 1},        // a menu text
        {std::string("Source X value"), 2, "Source X value", 2},  // a control description replaces it
        {std::string("Save the file"), 1, "Source X value", 2},   // a menu text is kept, not shown
        {std::string(""), 1, "Source X value", 2},                // an empty menu text changes nothing here
        {std::string(" \t\r\n"), 2, "Source X value", 2},         // an empty description does not blank
        {std::string("Permanent"), 3, "Permanent", 3},
        {std::string("Two"), 2, "Permanent", 3},  // lower: kept
        {std::string("Failed"), 4, "Failed", 4},
        {std::string(""), 3, "Failed", 4},  // lower type, empty: nothing
        {std::nullopt, 4, "Failed", 4},     // NIL: ignored
        {std::string("Bad type"), 5, "Failed", 4},
        {std::string("Bad type"), 0, "Failed", 4},
    };
    for (const Step& s : steps) {
        bar.SETMESSAGE(s.text, s.type);
        EXPECT_EQ(bar.GETTEXT(), s.shown) << (s.text ? *s.text : "NIL") << " type " << s.type;
        EXPECT_EQ(bar.currentLevel(), s.level) << (s.text ? *s.text : "NIL") << " type " << s.type;
    }
    EXPECT_EQ(bar.MENUTEXT(), "");
    EXPECT_EQ(bar.CONTROLTEXT(), "Two");
    EXPECT_EQ(bar.PERMANENTTEXT(), "");
    EXPECT_EQ(bar.ERRORTEXT(), "Failed");
    EXPECT_EQ(*bar.tableText(2), "Two");  // blank texts leave the table entry
    EXPECT_EQ(*bar.tableText(3), "Permanent");
    EXPECT_EQ(beeps, 0);  // the shell's bar never beeps
}

TEST_F(StatusBar, EmptyTextsAtLowLevels) {
    TOPAPPWINDOW shell;
    STATUSBAR2 bar(&shell);
    bar.SETMESSAGE(std::string("Hint"));  // no type: a menu text
    EXPECT_EQ(bar.currentLevel(), 1);
    EXPECT_EQ(bar.GETTEXT(), "Hint");
    bar.SETMESSAGE(std::string(""), 1);  // an empty menu text blanks and keeps level 1
    EXPECT_EQ(bar.GETTEXT(), "");
    EXPECT_EQ(bar.currentLevel(), 1);
    // An empty description walks down past the blank menu text to level 0.
    bar.CONTROLTEXT("");
    EXPECT_EQ(bar.GETTEXT(), "");
    EXPECT_EQ(bar.currentLevel(), 0);
    EXPECT_FALSE(bar.tableText(2).has_value());

    // At level 1 an empty description brings the kept menu text back.
    bar.MENUTEXT("Menu");
    bar.CONTROLTEXT(" ");
    EXPECT_EQ(bar.GETTEXT(), "Menu");
    EXPECT_EQ(bar.currentLevel(), 1);
}

TEST_F(StatusBar, ErrorBeepOnlyForNonBlankErrorWithBeepOn) {
    TOPAPPWINDOW shell;
    STATUSBAR2 bar(&shell);
    bar.ERRORMESSAGEBEEP(true);
    bar.ERRORTEXT("  ");
    EXPECT_EQ(beeps, 0);
    bar.ERRORTEXT("Disk full");
    EXPECT_EQ(beeps, 1);
    bar.CONTROLTEXT("Not an error");
    EXPECT_EQ(beeps, 1);
}

TEST_F(StatusBar, NewBarReplacesTheOwnersBar) {
    TOPAPPWINDOW shell;
    STATUSBAR2 first(&shell);
    platform::setWindowStatusBar(&shell, &first);
    first.ADDITEM("SB_STATUS", 95);
    first.SETTEXT("Ready", "SB_STATUS");
    EXPECT_EQ(first.GETTEXT("SB_STATUS"), "Ready");
    EXPECT_EQ(platform::windowStatusBar(&shell), &first);
    EXPECT_EQ(static_cast<QMainWindow*>(shell.HANDLE())->statusBar(), first.HANDLE());

    STATUSBAR2 second(&shell);
    EXPECT_TRUE(first.isDestroyed());
    first.SETMESSAGE(std::string("gone"), 2);  // no message table any more: nothing happens
    EXPECT_EQ(first.CONTROLTEXT(), "");
    platform::setWindowStatusBar(&shell, &second);
    EXPECT_EQ(platform::windowStatusBar(&shell), &second);
    EXPECT_EQ(static_cast<QMainWindow*>(shell.HANDLE())->statusBar(), second.HANDLE());
}

TEST_F(StatusBar, TransientMenuTextGoesAfterTimeout) {
    platform::ManualTimers clock;
    TOPAPPWINDOW shell;
    STATUSBAR2 bar(&shell);
    bar.TIMEOUT(7);
    bar.MENUTEXT("Highlighted item");
    clock.advance(6000);
    EXPECT_EQ(bar.GETTEXT(), "Highlighted item");
    clock.advance(1000);
    EXPECT_EQ(bar.GETTEXT(), "");
    EXPECT_EQ(bar.currentLevel(), 1);

    // A description that stands is not taken away with the menu text.
    bar.MENUTEXT("Item");
    bar.CONTROLTEXT("Field");
    clock.advance(10000);
    EXPECT_EQ(bar.GETTEXT(), "Field");
}

// A description from a control of another window goes when that window is
// hidden or ends while the description still stands; the menu text kept
// below it comes back. A later description from elsewhere stays.
TEST_F(StatusBar, ADescriptionGoesWithItsWindow) {
    TOPAPPWINDOW shell;
    STATUSBAR2 bar(&shell);
    platform::setWindowStatusBar(&shell, &bar);
    bar.MENUTEXT("Ready");
    for (const bool end : {false, true}) {
        auto tool = std::make_unique<DATAWINDOW>(&shell);
        auto* button = tool->createControl<PUSHBUTTON>(3, POINT{10, 10}, DIMENSION{60, 24}, "OK");
        tool->SHOW();
        bar.CONTROLTEXT("Closes the tool", *button);
        EXPECT_EQ(bar.GETTEXT(), "Closes the tool");
        if (end)
            tool->ENDWINDOW();
        else
            tool->HIDE();
        EXPECT_EQ(bar.GETTEXT(), "Ready") << (end ? "ended" : "hidden");
        EXPECT_EQ(bar.CONTROLTEXT(), "");
        EXPECT_EQ(bar.currentLevel(), platform::MENUMESSAGE);
    }
    // A newer description of another window outlives the first window.
    DATAWINDOW first(&shell), second(&shell);
    auto* a = first.createControl<PUSHBUTTON>(3, POINT{10, 10}, DIMENSION{60, 24}, "A");
    auto* b = second.createControl<PUSHBUTTON>(3, POINT{10, 10}, DIMENSION{60, 24}, "B");
    first.SHOW();
    second.SHOW();
    bar.CONTROLTEXT("From A", *a);
    bar.CONTROLTEXT("From B", *b);
    first.HIDE();
    EXPECT_EQ(bar.GETTEXT(), "From B");
    second.HIDE();
    EXPECT_EQ(bar.GETTEXT(), "Ready");
}
