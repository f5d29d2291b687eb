#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

#include "foundation/globals.h"
#include "foundation/notice.h"
#include "foundation/notify.h"
#include "platform/fonts.h"
#include "platform/guitimer.h"
#include "platform/menu.h"
#include "platform/screenplace.h"
#include "platform/window.h"
#include "platform/sound.h"
#include "tests/support/testutil.h"

namespace {

// Every character 7 pixels wide, lines 16 pixels high.
struct SevenPixelMeasurer : platform::TextMeasurer {
    platform::TextExtent measure(const platform::Font&, const std::string& t) const override {
        return {static_cast<int32_t>(t.size()) * 7, 16};
    }
};

struct NoticeFixture : ::testing::Test {
    platform::ManualTimers clock;
    void SetUp() override { platform::setTextMeasurer(std::make_shared<SevenPixelMeasurer>()); }
    void TearDown() override {
        platform::setTextMeasurer(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

BITMAP square(int size) {
    QPixmap p(size, size);
    p.fill(Qt::red);
    return BITMAP(p);
}

}  // namespace

using Notice = NoticeFixture;

TEST_F(Notice, CaptionCountsDownAndTheBoxEndsAtZero) {
    WAITBOX box(nullptr, std::string("Titel"), std::string("Text"), 3);
    EXPECT_EQ(box.CAPTION(), "Titel -- 3");
    clock.advance(1000);
    EXPECT_EQ(box.CAPTION(), "Titel -- 2");
    clock.advance(1000);
    EXPECT_EQ(box.CAPTION(), "Titel -- 1");
    clock.advance(1000);
    EXPECT_TRUE(box.isDestroyed());  // no hiding asked for: it ends

    // Restarted, the first tick shows the full count once more.
    WAITBOX again(nullptr, std::string("T"), std::string("Text"), 3, 400, {}, false, false, true);
    again.SHOW();
    clock.advance(2000);
    again.RESETTIMER();
    EXPECT_EQ(again.CAPTION(), "T -- 3");
    EXPECT_EQ(again.SECONDSLEFT(), 4);
    clock.advance(1000);
    EXPECT_EQ(again.CAPTION(), "T -- 3");
    clock.advance(2000);
    EXPECT_EQ(again.CAPTION(), "T -- 1");
    EXPECT_TRUE(again.ISVISIBLE());
    clock.advance(1000);  // the 4th tick after the restart
    EXPECT_FALSE(again.ISVISIBLE());
    EXPECT_FALSE(again.isDestroyed());
    EXPECT_NE(again.textControl(), nullptr);
    clock.advance(5000);  // the count runs past and is not compared again
    EXPECT_FALSE(again.isDestroyed());
}

// A box that only hides at zero stops counting there: its caption never
// shows a negative count and its timer ends until the box is restarted.
TEST_F(Notice, HiddenBoxStopsItsCountdownAtZero) {
    WAITBOX box(nullptr, std::string("Note"), std::string("Text"), 2, 400, {}, false, false, true);
    box.SHOW();
    EXPECT_EQ(clock.activeCount(), 1);
    clock.advance(2000);
    EXPECT_FALSE(box.ISVISIBLE());
    EXPECT_EQ(box.SECONDSLEFT(), 0);
    EXPECT_EQ(clock.activeCount(), 0);  // the timer ended with the count
    clock.advance(600000);
    EXPECT_EQ(box.SECONDSLEFT(), 0);
    EXPECT_EQ(box.CAPTION(), "Note -- 1");
    EXPECT_EQ(box.CAPTION().find('-', 7), std::string::npos);

    box.RESETTIMER();  // shown again: a full countdown once more
    box.SHOW();
    EXPECT_EQ(clock.activeCount(), 1);
    EXPECT_EQ(box.CAPTION(), "Note -- 2");
    clock.advance(2000);
    EXPECT_EQ(box.CAPTION(), "Note -- 1");
    clock.advance(1000);
    EXPECT_FALSE(box.ISVISIBLE());
    EXPECT_EQ(clock.activeCount(), 0);
}

TEST_F(Notice, CaptionsWithoutCountdownOrTitle) {
    WAITBOX titled(nullptr, std::string("Nur Titel"), std::nullopt, 0);
    EXPECT_EQ(titled.CAPTION(), "Nur Titel");
    WAITBOX counted(nullptr, std::nullopt, std::nullopt, 5);
    EXPECT_EQ(counted.CAPTION(), "5");
    WAITBOX bare(nullptr, std::string(""), std::nullopt, -2);
    EXPECT_EQ(bare.CAPTION(), "0");
    clock.advance(100000);
    EXPECT_FALSE(titled.isDestroyed());
    EXPECT_FALSE(bare.isDestroyed());
}

TEST_F(Notice, TextIsBrokenAndWrappedIntoLines) {
    WAITBOX box(nullptr, std::string("T"), std::nullopt, 0, 100);  // 100 px: 14 characters
    struct Case { const char* in; const char* out; } cases[] = {
        {"", "Wait! \n"},
        {"eins\r\nzwei", "eins \nzwei \n"},
        {"eins<LF>zwei", "eins \nzwei \n"},
        {"eins<lf><lf>zwei", "eins \n\nzwei \n"},
        {"  a    b  ", "a b \n"},
        {"aaa bbb ccc ddd", "aaa bbb ccc \nddd \n"},
    };
    for (const Case& c : cases) {
        box.SETTEXT(c.in);
        EXPECT_EQ(box.shownText(), c.out) << c.in;
    }
    // A word wider than the limit is cut in its middle with "...", on a
    // line of its own.
    box.SETTEXT("/home/user/folder/subfolder/file.txt");
    const std::string shown = box.shownText();
    ASSERT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1);
    const std::string line = shown.substr(0, shown.size() - 1);
    EXPECT_NE(line.find("..."), std::string::npos);
    EXPECT_LE(static_cast<int>(line.size()) * 7, 100);
    EXPECT_EQ(line.substr(0, 3), "/ho");
    EXPECT_EQ(line.substr(line.size() - 3), "txt");
    box.SETTEXT("ab /home/user/folder/subfolder/file.txt cd");
    const std::string three = box.shownText();
    EXPECT_EQ(std::count(three.begin(), three.end(), '\n'), 3);
    EXPECT_EQ(three.substr(0, 4), "ab \n");
}

TEST_F(Notice, WindowTakesTheSizeOfTextAndPicture) {
    // One line of 4 characters: 28 x 16.
    WAITBOX plain(nullptr, std::string("T"), std::string("abcd"), 0);
    EXPECT_EQ(plain.CANVASAREA().EXTENT(), (DIMENSION{28 + 7 + 20, 16 + 20}));  // "abcd " measured
    EXPECT_EQ(plain.textControl()->boundsFromTop(), BOUNDINGBOX(10, 10, 35, 16));

    WAITBOX fixed(nullptr, std::string("T"), std::string("x"), 0, 300, {}, true);
    EXPECT_EQ(fixed.CANVASAREA().WIDTH, 300 + 20);

    // A picture 64 high beside one line: client 64 high, text centred on it.
    WAITBOX pic(nullptr, std::string("T"), std::string("x"), 0, 300, square(64), true, true, true);
    EXPECT_EQ(pic.CANVASAREA().EXTENT(), (DIMENSION{300 + 20 + 64 + 10, 64}));
    EXPECT_EQ(pic.textControl()->boundsFromTop().Y, 10 + 14);
    EXPECT_EQ(pic.pictureControl()->boundsFromTop(), BOUNDINGBOX(10 + 300 + 10, 0, 64, 64));

    // A text block higher than the picture keeps the picture centred on it.
    pic.SETTEXT("1<LF>2<LF>3<LF>4<LF>5");
    EXPECT_EQ(pic.CANVASAREA().HEIGHT, 5 * 16 + 20);
    EXPECT_EQ(pic.pictureControl()->boundsFromTop().Y, 10 + 40 - 32);

    // Picture on the left: the text moves right of it.
    WAITBOX left(nullptr, std::string("T"), std::string("x"), 0, 300, square(64));
    EXPECT_EQ(left.textControl()->boundsFromTop().X, 10 + 64 + 10);
    EXPECT_EQ(left.pictureControl()->boundsFromTop().X, 10);
}

// The box sizes itself to its text: the user gets no frame to drag and no
// maximise, also after the text changes.
TEST_F(Notice, TheUserCannotResizeTheBox) {
    WAITBOX box(nullptr, std::string("T"), std::string("x"), 0, 300, square(64), true, true, true);
    for (const char* text : {"x", "1<LF>2<LF>3<LF>4<LF>5", "y"}) {
        box.SETTEXT(text);
        const QWidget* w = box.HANDLE();
        const QSize client(box.CANVASAREA().WIDTH, box.CANVASAREA().HEIGHT);
        EXPECT_EQ(w->minimumSize(), client) << text;
        EXPECT_EQ(w->maximumSize(), client) << text;
        EXPECT_FALSE(w->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)) << text;
    }
}

TEST_F(Notice, ClosingHidesOrEnds) {
    WAITBOX hiding(nullptr, std::string("T"), std::string("x"), 0, 100, square(32), false, false, true);
    hiding.SHOW();
    hiding.HANDLE()->close();
    EXPECT_FALSE(hiding.ISVISIBLE());
    EXPECT_FALSE(hiding.isDestroyed());
    EXPECT_NE(hiding.pictureControl(), nullptr);
    WAITBOX ending(nullptr, std::string("T"), std::string("x"), 0);
    ending.SHOW();
    ending.HANDLE()->close();
    EXPECT_TRUE(ending.isDestroyed());
}

// ---------------------------------------------------------------- DLGMSG

namespace {

struct NotifyFixture : NoticeFixture {
    TempDir dir;
    std::vector<LANGUAGEROW> savedTable;
    std::string savedLanguage;
    std::vector<std::string> sounds;
    void SetUp() override {
        NoticeFixture::SetUp();
        savedTable = gaLanguages;
        savedLanguage = gcLanguage;
        writeFileBytes(dir.file("pvx_ger.lng"),
                       "[DLGMSG_STRING]\r\nSTRING_001=Fehler\r\nSTRING_002=Erfolg\r\nSTRING_003=Hinweis\r\n");
        writeFileBytes(dir.file("pvx_eng.lng"),
                       "[DLGMSG_STRING]\r\nSTRING_001=Error\r\nSTRING_002=Success\r\nSTRING_003=Note\r\n");
        gaLanguages = {{"ger", 1, dir.file("pvx_ger.lng"), "Deutsch", 0, false},
                       {"eng", 2, dir.file("pvx_eng.lng"), "English", 0, true}};
        gcLanguage = "ger";
        platform::setSystemSoundPlayer([this](const std::string& alias) {
            sounds.push_back(alias);
            return true;
        });
    }
    void TearDown() override {
        platform::setSystemSoundPlayer(nullptr);
        gaLanguages = savedTable;
        gcLanguage = savedLanguage;
        NoticeFixture::TearDown();
    }
};

}  // namespace

using Notify = NotifyFixture;

TEST_F(Notify, BoxesStackInTheTopLeftCorner) {
    DLGMSG msg;
    EXPECT_EQ(msg.GETFEHLER(), "xxx");
    EXPECT_EQ(msg.errorBox()->CAPTION(), "Fehler -- 15");
    EXPECT_FALSE(msg.errorBox()->ISVISIBLE());

    msg.MELDUNGFEHLER("Datei fehlt");
    EXPECT_EQ(msg.errorBox()->screenPosition(), (POINT{10, 10}));
    msg.MELDUNGERFOLG("Fertig");
    EXPECT_EQ(msg.successBox()->screenPosition(), (POINT{10, 10}));
    EXPECT_EQ(msg.errorBox()->screenPosition(), (POINT{10, 10 + msg.successBox()->SIZE().HEIGHT}));
    msg.MELDUNGHINWEIS("Beachten Sie<LF>die zweite Zeile");
    const int hint = msg.hintBox()->SIZE().HEIGHT;
    const int success = msg.successBox()->SIZE().HEIGHT;
    EXPECT_EQ(msg.hintBox()->screenPosition(), (POINT{10, 10}));
    EXPECT_EQ(msg.successBox()->screenPosition(), (POINT{10, 10 + hint}));
    EXPECT_EQ(msg.errorBox()->screenPosition(), (POINT{10, 10 + hint + success}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"SystemHand", "SystemAsterisk", "SystemExclamation"}));

    // A hidden box is left out of the stack.
    msg.HIDEERFOLG();
    msg.MELDUNGFEHLER("Noch ein Fehler");
    EXPECT_EQ(msg.errorBox()->screenPosition(), (POINT{10, 10}));
    EXPECT_EQ(msg.hintBox()->screenPosition(), (POINT{10, 10 + msg.errorBox()->SIZE().HEIGHT}));
}

// The stack starts at the screen's corner whatever the program's window
// is; only where that window's menu bar lies under the corner does the
// stack start below the bar, so that a click on a menu still reaches it.
TEST_F(Notify, BoxesKeepClearOfTheProgramsMenuBar) {
    const BOUNDINGBOX free = platform::availableScreenArea();
    ASSERT_GT(free.WIDTH, 0);
    const POINT corner{std::max(10, free.X), std::max(10, free.Y)};
    DATAWINDOW program;
    MENU menu;
    auto popup = std::make_unique<MENU>(true);
    popup->APPENDITEM(1, HYPERLABEL{"ONE", "One", "", ""});
    menu.APPENDMENU(std::move(popup), "File");
    program.SETWINDOWPOS(240, 160, 500, 400, platform::SWP_SHOWWINDOW | platform::SWP_NOACTIVATE);
    menu.attachTo(&program);
    DLGMSG msg;
    msg.placeOver(&program);
    ASSERT_GT(platform::menuBarScreenArea(program).HEIGHT, 0);

    msg.MELDUNGFEHLER("Datei fehlt");
    EXPECT_EQ(msg.errorBox()->screenPosition(), corner);
    msg.MELDUNGHINWEIS("Hinweis");
    EXPECT_EQ(msg.hintBox()->screenPosition(), corner);
    EXPECT_EQ(msg.errorBox()->screenPosition(), (POINT{corner.X, corner.Y + msg.hintBox()->SIZE().HEIGHT}));

    // The program's window at the screen's corner: its menu bar lies where
    // the stack would start.
    program.SETWINDOWPOS(free.X, free.Y, 500, 400, platform::SWP_NOACTIVATE);
    const BOUNDINGBOX bar = platform::menuBarScreenArea(program);
    ASSERT_GT(bar.HEIGHT, 0);
    ASSERT_LE(bar.Y, corner.Y + 2 * msg.hintBox()->SIZE().HEIGHT);
    msg.MELDUNGERFOLG("Fertig");
    const int below = bar.Y + bar.HEIGHT;
    EXPECT_EQ(msg.successBox()->screenPosition(), (POINT{corner.X, below}));
    EXPECT_EQ(msg.hintBox()->screenPosition(), (POINT{corner.X, below + msg.successBox()->SIZE().HEIGHT}));
    for (WAITBOX* box : {msg.errorBox(), msg.successBox(), msg.hintBox()})
        EXPECT_GE(box->screenPosition().Y, below);

    // A hidden program window has no menu bar to keep clear of.
    program.HIDE();
    msg.MELDUNGFEHLER("Noch einer");
    EXPECT_EQ(msg.errorBox()->screenPosition(), corner);
    msg.placeOver(nullptr);
}

TEST_F(Notify, TheSameTextIsNotLaidOutAgainWhileShown) {
    DLGMSG msg;
    msg.MELDUNGFEHLER("Gleich");
    clock.advance(5000);  // the first tick still shows the full count
    EXPECT_EQ(msg.errorBox()->CAPTION(), "Fehler -- 11");
    msg.errorBox()->textControl()->CAPTION("marked");
    msg.MELDUNGFEHLER("Gleich");
    EXPECT_EQ(msg.errorBox()->textControl()->CAPTION(), "marked");  // not laid out again
    EXPECT_EQ(msg.errorBox()->CAPTION(), "Fehler -- 15");           // the countdown restarts
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(msg.STATUSFEHLER());

    clock.advance(16000);  // the box hides itself
    EXPECT_FALSE(msg.errorBox()->ISVISIBLE());
    msg.MELDUNGFEHLER("Gleich");
    EXPECT_EQ(msg.errorBox()->textControl()->CAPTION(), "Gleich \n");
    EXPECT_TRUE(msg.errorBox()->ISVISIBLE());
}

TEST_F(Notify, ErrorFlagAndUnforcedErrors) {
    DLGMSG msg;
    msg.MELDUNGERFOLG("ok");
    msg.MELDUNGHINWEIS("note");
    EXPECT_FALSE(msg.STATUSFEHLER());  // success and hint leave the flag alone
    msg.MELDUNGFEHLER("erster", "SystemHand", false);  // the flag is clear: shown
    EXPECT_EQ(msg.GETFEHLER(), "erster");
    EXPECT_TRUE(msg.STATUSFEHLER());
    const std::size_t soundsBefore = sounds.size();
    msg.MELDUNGFEHLER("zweiter", "SystemHand", false);  // the flag is set: nothing
    EXPECT_EQ(msg.GETFEHLER(), "erster");
    EXPECT_EQ(sounds.size(), soundsBefore);
    msg.MELDUNGFEHLER("dritter");  // forced
    EXPECT_EQ(msg.GETFEHLER(), "dritter");
    EXPECT_FALSE(msg.STATUSFEHLER(false));
    EXPECT_FALSE(msg.STATUSFEHLER());
    msg.MELDUNGERFOLG("ok");
    EXPECT_FALSE(msg.STATUSFEHLER());
}

TEST_F(Notify, LanguageSwitchReloadsTextsButKeepsTitles) {
    DLGMSG msg;
    EXPECT_EQ(msg.texts()(1), "Fehler");
    gcLanguage = "eng";
    msg.MELDUNGHINWEIS("hint");
    EXPECT_EQ(msg.texts()(1), "Error");
    EXPECT_EQ(msg.errorBox()->CAPTION(), "Fehler -- 15");
}

TEST_F(Notify, DestroyClearsTheServiceAndItsBoxes) {
    auto msg = std::make_unique<DLGMSG>();
    goMsg = msg.get();
    msg->MELDUNGFEHLER("x");
    msg->DESTROY();
    EXPECT_EQ(goMsg, nullptr);
    EXPECT_EQ(msg->errorBox(), nullptr);
    EXPECT_EQ(msg->successBox(), nullptr);
    EXPECT_EQ(msg->hintBox(), nullptr);
    EXPECT_TRUE(msg->texts().empty());
    msg->MELDUNGFEHLER("after");  // nothing to show any more
    msg.reset();
}

TEST_F(Notify, BoxesShowTheirPictures) {
    DLGMSG msg;
    msg.MELDUNGFEHLER("x");
    ASSERT_NE(msg.errorBox()->pictureControl(), nullptr);
    EXPECT_EQ(msg.errorBox()->pictureControl()->SIZE(), (DIMENSION{64, 64}));
    EXPECT_EQ(msg.successBox()->pictureControl()->SIZE(), (DIMENSION{64, 64}));
    EXPECT_EQ(msg.hintBox()->pictureControl()->SIZE(), (DIMENSION{64, 64}));
    // 300 pixels of text, margins, picture on the right.
    EXPECT_EQ(msg.errorBox()->CANVASAREA().WIDTH, 300 + 20 + 64 + 10);
}
