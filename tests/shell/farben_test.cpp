// The colours dialog: working copies, the colour fields, the slider, the
// direction cycle, the defaults, the preview and Apply.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPalette>
#include <QTimer>

#include "foundation/globals.h"
#include "shell/config.h"
#include "shell/dlgfarben.h"
#include "shell/protocol.h"
#include "shell/startup.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/winshell_fixture.h"

namespace {

// The default colours written as five nine-digit groups, 45 digits in all.
const char* const kDefaultSetting = "220250235255225225240225255153204153222240222";

// A main window that records its recolouring.
class ColourMain : public DATAWINDOW, public FarbenNeuOffer {
public:
    // Registers itself as the main window, so that Apply notifies it.
    explicit ColourMain(std::vector<std::string>& log) : DATAWINDOW(nullptr), log_(log) { goMainWin = this; }
    // Clears `goMainWin` only if it still points here.
    ~ColourMain() override {
        if (goMainWin == this)
            goMainWin = nullptr;
    }
    void FARBENNEU() override { log_.push_back("main FARBENNEU"); }

private:
    std::vector<std::string>& log_;
};

// The shared colour state as [Config] leaves it, not the defaults.
void setSharedColours() {
    // The defaults stay as they are, while the current colours differ from them. This way both the
    // Standard button and Apply show an effect.
    gaDefaultColours = defaultColours();
    gaColours = {COLOR(1, 2, 3), COLOR(10, 20, 30), COLOR(100, 110, 120), COLOR(0, 0, 0),
                 COLOR(255, 255, 255)};
    // One brush per colour, in the same order as the colours.
    gaBrushes.clear();
    for (const COLOR& c : gaColours) gaBrushes.emplace_back(c);
    // "old" marks that Apply has not yet rewritten the colour text.
    gcColoursSetting = "old";
    gnGradient = 4;
    gnGradientDir = 2;
}

COLOR fieldColour(const DLGFARBEN& d, int i) {
    // The field's colour is read from its palette's Base role.
    const QColor c = d.colourField(i)->HANDLE()->palette().color(QPalette::Base);
    return COLOR(c.red(), c.green(), c.blue());
}

struct FarbenTest : ::testing::Test {
    std::vector<LANGUAGEROW> savedTable;
    std::string savedLanguage;
    std::vector<std::string> log;
    std::vector<std::string> helpTopics;
    // Each colour the chooser was opened with, in order.
    std::vector<COLOR> offered;          // start colours the chooser was given
    // The colour the chooser returns next; empty means cancelled.
    std::optional<COLOR> chooserAnswer;  // nullopt: cancelled

    void SetUp() override {
        savedTable = gaLanguages;
        savedLanguage = gcLanguage;
        gaLanguages = buildLanguageTable(shelltest::sourceResources());
        gcLanguage = "eng";
        setSharedColours();
        setHelpDisplay([this](const std::string& topic) { helpTopics.push_back(topic); });
        // The chooser records its start colour and returns the current `chooserAnswer`.
        setColourChooserHandler([this](WINDOW*, const COLOR& start) {
            offered.push_back(start);
            return chooserAnswer;
        });
    }
    void TearDown() override {
        setHelpDisplay(nullptr);
        setColourChooserHandler(nullptr);
        gaLanguages = savedTable;
        gcLanguage = savedLanguage;
        // The language is set again after the reset, so the saved value is the one left behind.
        shelltest::resetShellGlobals();
        gcLanguage = savedLanguage;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the dialog modally; steps run while it is shown.
    void whileShown(DLGFARBEN& d, const std::function<void()>& steps) {
        // The steps run inside the modal loop. If they did not end the dialog, Cancel does, so
        // that `SHOW` returns.
        QTimer::singleShot(0, [&] {
            steps();
            if (!d.isDestroyed())
                d.cancelButton()->click();
        });
        d.SHOW();
    }
    // The preview as painted.
    static QImage preview(DLGFARBEN& d) { return d.windowDevice()->screen().copy(); }
    static void focusGained(DLGFARBEN& d, int i) {
        // A focus-gained event for colour field i, named "FARBFELD" followed by the field number.
        CONTROLEVENT e{d.colourField(i), "FARBFELD" + std::to_string(i), true};
        d.EDITFOCUSCHANGE(e);
    }
};

}  // namespace

TEST(FarbenRules, ColourSettingAndDirectionCycle) {
    // Three digits per channel: COLOR(0,7,255) gives "000", "007" and "255".
    const std::string s = colourSetting(defaultColours());
    EXPECT_EQ(s, kDefaultSetting);
    EXPECT_EQ(s.size(), 45u);
    EXPECT_EQ(colourSetting({COLOR(0, 7, 255)}), "000007255");
    std::vector<int> visited;
    int d = 7;
    // Starting from 7, eight steps visit every direction once and come back to 7. Values outside 0
    // to 7 are returned unchanged.
    for (int i = 0; i < 8; ++i) visited.push_back(d = nextGradientDirection(d));
    EXPECT_EQ(visited, (std::vector<int>{0, 4, 2, 5, 1, 6, 3, 7}));
    EXPECT_EQ(nextGradientDirection(8), 8);
    EXPECT_EQ(nextGradientDirection(-1), -1);
}

TEST_F(FarbenTest, OpensOnCopiesOfTheSharedColours) {
    DLGFARBEN d(nullptr);
    EXPECT_EQ(d.CAPTION(), "Colours");
    const char* names[] = {"Input fields", "Result fields", "Selection lists",
                           "Window background (start colour)", "Gradient (end colour)"};
    for (int i = 1; i <= 5; ++i) {
        // The dialog works on copies: colours, brushes and field colours all start equal to the
        // shared colours.
        EXPECT_EQ(d.workingColour(i), gaColours[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(d.workingBrush(i).color(), gaColours[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(fieldColour(d, i), gaColours[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(d.colourField(i)->TEXTVALUE(), names[i - 1]);
        EXPECT_TRUE(d.colourField(i)->READONLY());
        // The fields are read-only and left out of the tab order.
        EXPECT_FALSE(d.colourField(i)->STYLE() & platform::WS_TABSTOP);
    }
    EXPECT_EQ(d.slider()->RANGEMIN(), 0);
    EXPECT_EQ(d.slider()->RANGEMAX(), 20);
    EXPECT_EQ(d.slider()->BLOCKSIZE(), 1);
    // Range 0 to 20, with one tick at 15, the default strength.
    EXPECT_EQ(d.slider()->TICKS(), (std::vector<int>{15}));
    EXPECT_EQ(d.slider()->THUMBPOSITION(), 4);
    EXPECT_EQ(d.gradient(), 4);
    EXPECT_EQ(d.direction(), 2);
    EXPECT_FALSE(d.changed());
    EXPECT_EQ(d.slider()->GETHYPERLABEL().DESCRIPTION, "Strength of the gradient.");
    d.helpButton()->click();
    EXPECT_EQ(helpTopics, (std::vector<std::string>{"a_farbeinstellung"}));
    EXPECT_FALSE(d.isDestroyed());
}

TEST_F(FarbenTest, StandardThenApplyGivesTheDefaultSetting) {
    ColourMain main(log);
    DLGFARBEN d(nullptr);
    // Standard only fills the working copies, and the slider moves to the default strength 15.
    d.defaultButton()->click();
    EXPECT_FALSE(d.isDestroyed());  // nothing applied yet
    EXPECT_EQ(gcColoursSetting, "old");
    EXPECT_TRUE(d.changed());
    EXPECT_EQ(d.slider()->THUMBPOSITION(), 15);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(fieldColour(d, i), defaultColours()[static_cast<std::size_t>(i - 1)]);
    d.applyButton()->click();
    EXPECT_TRUE(d.isDestroyed());
    // Apply writes the colour text, strength, direction, colours and brushes, then notifies the
    // main window.
    EXPECT_EQ(gcColoursSetting, kDefaultSetting);
    EXPECT_EQ(gcColoursSetting.size(), 45u);
    EXPECT_EQ(gnGradient, 15);
    EXPECT_EQ(gnGradientDir, 7);
    EXPECT_EQ(gaColours, defaultColours());
    ASSERT_EQ(gaBrushes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(gaBrushes[i].ISHOLLOW());
        EXPECT_EQ(gaBrushes[i].color(), gaColours[i]);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"main FARBENNEU"}));
}

// Apply without a change, Standard followed by Cancel, and a direction change closed by the close
// box: none of them touches the shared state or notifies the main window.
TEST_F(FarbenTest, ApplyWithoutChangeAndCancelAfterStandardKeepEverything) {
    ColourMain main(log);
    const std::vector<COLOR> before = gaColours;
    {
        DLGFARBEN d(nullptr);
        d.applyButton()->click();
        EXPECT_TRUE(d.isDestroyed());
    }
    {
        DLGFARBEN d(nullptr);
        d.defaultButton()->click();
        d.cancelButton()->click();
        EXPECT_TRUE(d.isDestroyed());
    }
    {
        DLGFARBEN d(nullptr);
        d.directionButton()->click();
        d.HANDLE()->close();  // the close box
        EXPECT_TRUE(d.isDestroyed());
    }
    EXPECT_EQ(gaColours, before);
    EXPECT_EQ(gcColoursSetting, "old");
    EXPECT_EQ(gnGradient, 4);
    EXPECT_EQ(gnGradientDir, 2);
    EXPECT_TRUE(log.empty());
    // Standard on a dialog already at the defaults changes nothing.
    gaColours = defaultColours();
    gnGradient = 15;
    gnGradientDir = 7;
    DLGFARBEN d(nullptr);
    d.defaultButton()->click();
    EXPECT_FALSE(d.changed());
}

TEST_F(FarbenTest, DirectionCycleComesBack) {
    gnGradientDir = 7;
    DLGFARBEN d(nullptr);
    std::vector<int> visited;
    for (int i = 0; i < 8; ++i) {
        d.directionButton()->click();
        visited.push_back(d.direction());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 4, 2, 5, 1, 6, 3, 7}));
    EXPECT_TRUE(d.changed());
    // A direction outside the eight stays, but counts as a change.
    gnGradientDir = 9;
    DLGFARBEN odd(nullptr);
    odd.directionButton()->click();
    EXPECT_EQ(odd.direction(), 9);
    EXPECT_TRUE(odd.changed());
}

TEST_F(FarbenTest, ColourChoiceAndPreview) {
    DLGFARBEN d(nullptr);
    // Not shown: a focus change does nothing.
    focusGained(d, 1);
    EXPECT_TRUE(offered.empty());
    whileShown(d, [&] {
        // The preview is painted first, so `start` is a real picture to compare against.
        d.PAINTNEW();
        const QImage start = preview(d);

        // Cancelled, or the same colour: nothing changes.
        chooserAnswer.reset();
        focusGained(d, 2);
        chooserAnswer = COLOR(10, 20, 30);
        focusGained(d, 2);
        EXPECT_EQ(offered, (std::vector<COLOR>{COLOR(10, 20, 30), COLOR(10, 20, 30)}));
        EXPECT_FALSE(d.changed());

        // Colour 1: only its field.
        chooserAnswer = COLOR(200, 0, 0);
        focusGained(d, 1);
        EXPECT_TRUE(d.changed());
        EXPECT_EQ(d.workingColour(1), COLOR(200, 0, 0));
        EXPECT_EQ(d.workingBrush(1).color(), COLOR(200, 0, 0));
        EXPECT_EQ(fieldColour(d, 1), COLOR(200, 0, 0));
        // Colour 1 does not repaint the preview; colours 4 and 5 do, as the checks below show.
        EXPECT_TRUE(preview(d) == start);

        // Colour 4: the preview is painted anew.
        chooserAnswer = COLOR(0, 0, 200);
        focusGained(d, 4);
        EXPECT_EQ(fieldColour(d, 4), COLOR(0, 0, 200));
        const QImage blue = preview(d);
        EXPECT_FALSE(blue == start);
        // A click into a field gives it the focus: the chooser opens, and
        // the focus goes on to the apply button.
        chooserAnswer = COLOR(0, 200, 0);
        // The window is activated so that `SETFOCUS` produces a real focus event, which
        // `processEvents` then delivers.
        d.HANDLE()->activateWindow();
        d.colourField(5)->SETFOCUS();
        QCoreApplication::processEvents();
        // Five offers: two for field 2 and one each for fields 1, 4 and 5.
        EXPECT_EQ(offered.size(), 5u);
        EXPECT_EQ(d.workingColour(5), COLOR(0, 200, 0));
        EXPECT_FALSE(d.colourField(5)->HANDLE()->hasFocus());
        // Another control gaining the focus opens nothing.
        CONTROLEVENT other{d.applyButton(), "FARBWEITER", true};
        d.EDITFOCUSCHANGE(other);
        EXPECT_EQ(offered.size(), 5u);

        // Strength and direction repaint too.
        const QImage green = preview(d);
        EXPECT_FALSE(green == blue);
        // Moves the thumb as the user would, which updates the strength and repaints the preview.
        d.slider()->userSlide(10);
        EXPECT_EQ(d.gradient(), 10);
        const QImage weaker = preview(d);
        EXPECT_FALSE(weaker == green);
        // The direction steps from 2 to 5, the value Apply stores.
        d.directionButton()->click();
        EXPECT_FALSE(preview(d) == weaker);
        d.applyButton()->click();
    });
    EXPECT_TRUE(d.isDestroyed());
    EXPECT_EQ(gaColours[0], COLOR(200, 0, 0));
    EXPECT_EQ(gaColours[3], COLOR(0, 0, 200));
    EXPECT_EQ(gnGradient, 10);
    EXPECT_EQ(gnGradientDir, 5);
    // The five colours run together, nine digits each: "200000000", "010020030", "100110120",
    // "000000200" and "000200000".
    EXPECT_EQ(gcColoursSetting, "200000000010020030100110120000000200000200000");
}

TEST_F(FarbenTest, TheStrengthFollowsTheThumb) {
    DLGFARBEN d(nullptr);
    // A slide that leaves the thumb at the working strength changes nothing.
    d.slider()->userSlide(4);
    EXPECT_FALSE(d.changed());
    // Other scroll types and other sliders are ignored.
    d.slider()->THUMBPOSITION(9);
    SLIDEEVENT end{d.slider(), 8};
    d.HORIZONTALSLIDE(end);
    SLIDEEVENT foreign{nullptr, 0};
    d.HORIZONTALSLIDE(foreign);
    EXPECT_EQ(d.gradient(), 4);
    EXPECT_FALSE(d.changed());
    // Away and back: the flag stays set.
    d.slider()->userSlide(12);
    EXPECT_EQ(d.gradient(), 12);
    d.slider()->userSlide(4);
    EXPECT_EQ(d.gradient(), 4);
    EXPECT_TRUE(d.changed());
}

using FarbenShellTest = shelltest::ShellWindowTest;

// The main window is notified first, then NTV2, GPSPOS and AKTPAR in the order they were added.
// FRAKTAL_1 and the plain viewer leave no entry in the log.
TEST_F(FarbenShellTest, ApplyTellsTheMainWindowFirstThenTheRegisteredWindows) {
    setSharedColours();
    ColourMain colourMain(log);
    addTool("NTV2", 1);
    shelltest::PlainWindow viewer("TEXTQUELL", 2);
    addTool("FRAKTAL_1", 3);
    addTool("GPSPOS", 2);
    addTool("AKTPAR", 1);
    DLGFARBEN d(shell.get());
    EXPECT_EQ(d.OWNER(), shell.get());
    d.directionButton()->click();
    d.applyButton()->click();
    EXPECT_EQ(log, (std::vector<std::string>{"main FARBENNEU", "NTV2 FARBENNEU", "GPSPOS FARBENNEU",
                                             "AKTPAR FARBENNEU"}));
    // The viewer is ended here, before the fixture tears down the shell.
    viewer.ENDWINDOW();
}
