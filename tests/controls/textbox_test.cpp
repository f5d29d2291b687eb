#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>

#include "controls/textboxmb.h"
#include "platform/fonts.h"
#include "platform/window.h"

namespace {

// Six pixels per character, 13 per line, whatever the font.
struct SixPixelMeasurer : platform::TextMeasurer {
    platform::TextExtent measure(const platform::Font&, const std::string& t) const override {
        return {static_cast<int32_t>(t.size()) * 6, 13};
    }
};

struct TextBoxFixture : ::testing::Test {
    void SetUp() override { platform::setTextMeasurer(std::make_shared<SixPixelMeasurer>()); }
    void TearDown() override {
        platform::setTextMeasurer(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

BOUNDINGBOX place(const CONTROL* c) { return c->boundsFromTop(); }

// Shows the box and, once it runs, lets `act` press something.
int showAnd(TEXTBOXMB& box, std::function<void()> act) {
    QTimer::singleShot(0, [act] { act(); });
    box.SHOW();
    return box.RESULT();
}

const FONT kFont("Microsoft Sans Serif", 10);

}  // namespace

using TextBox = TextBoxFixture;

TEST_F(TextBox, WithoutButtonsOneCloseButtonEndsWithOne) {
    TEXTBOXMB box(nullptr, "Title", "Hello");
    ASSERT_EQ(box._ABUTTONS.size(), 1u);
    PUSHBUTTON* close = box.button(1);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->CAPTION(), "Close");
    EXPECT_EQ(close->CONTROLID(), 7315);
    // The text is narrower than the one button: the wrap width becomes the row.
    EXPECT_EQ(box.wrapWidth(), 100);
    EXPECT_EQ(box.clientSize(), (DIMENSION{120, 13 + 65}));
    EXPECT_EQ(box.CANVASAREA().EXTENT(), (DIMENSION{120, 78}));
    EXPECT_EQ(place(close), BOUNDINGBOX(10, 43, 100, 25));
    EXPECT_EQ(box.CAPTION(), "Title");
    EXPECT_EQ(box._OBAND, BOUNDINGBOX(0, 33, 120, 45));

    EXPECT_EQ(showAnd(box, [&] { close->click(); }), 1);
}

TEST_F(TextBox, ButtonsArePackedRightAndAnswerTheirArgumentPosition) {
    TEXTBOXMB box(nullptr, "", "Hello", USUAL(), USUAL(), USUAL(), {}, USUAL(), "Second", USUAL(), USUAL(), "Fifth");
    ASSERT_EQ(box._ABUTTONS.size(), 2u);
    EXPECT_EQ(box._ABUTTONS[0], box.button(5));  // made from 8 down to 1
    const int cw = box.clientSize().WIDTH;
    EXPECT_EQ(cw, 230);  // R = 2 x 110 - 10
    EXPECT_EQ(place(box.button(5)), BOUNDINGBOX(cw - 110, 43, 100, 25));
    EXPECT_EQ(place(box.button(2)), BOUNDINGBOX(cw - 220, 43, 100, 25));
    EXPECT_EQ(box.button(5)->CONTROLID(), 7311);
    EXPECT_EQ(box.button(2)->CONTROLID(), 7314);
    EXPECT_EQ(box.button(2)->NAME(), "BUT2");

    EXPECT_EQ(showAnd(box, [&] { box.button(2)->click(); }), 2);
}

TEST_F(TextBox, EscapeEndsWithoutAButtonNumber) {
    TEXTBOXMB box(nullptr, "", "Hello", USUAL(), USUAL(), USUAL(), {}, "Yes");
    const int result = showAnd(box, [&] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box.HANDLE(), &esc);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(TextBox, StandardButtonsShowTheSystemCaptions) {
    TEXTBOXMB box(nullptr, "", "Question?", USUAL(), USUAL(), USUAL(), {}, 6, 7, 8);
    ASSERT_NE(box.button(1), nullptr);
    EXPECT_EQ(box.button(1)->CAPTION(), GETMSGSTRING(6));
    EXPECT_FALSE(box.button(1)->CAPTION().empty());
    EXPECT_EQ(box.button(1)->CAPTION().find('&'), std::string::npos);
    EXPECT_EQ(box.button(2)->CAPTION(), GETMSGSTRING(7));
    // 8 is no standard button: an empty caption, but a button.
    ASSERT_NE(box.button(3), nullptr);
    EXPECT_EQ(box.button(3)->CAPTION(), "");
}

TEST_F(TextBox, WrapWidthRules) {
    {
        // A text as wide as the row keeps the wrap width of 400.
        TEXTBOXMB box(nullptr, "", std::string(20, 'x') + " " + std::string(20, 'y'));
        EXPECT_EQ(box.wrapWidth(), 400);
        EXPECT_EQ(box.clientSize().WIDTH, 420);
    }
    {
        // Text width 0, six 125-pixel buttons and a 32-pixel icon: R = 800, W = 758.
        QPixmap icon(32, 32);
        icon.fill(Qt::red);
        TEXTBOXMB box(nullptr, "", "Terms", USUAL(), 0, 125, ICON(icon), 6, 7, "A", "B", "C", 9);
        EXPECT_EQ(box.wrapWidth(), 758);
        EXPECT_EQ(box.clientSize().WIDTH, 758 + 20 + 42);
        ASSERT_NE(box._OICONCONTROL, nullptr);
        EXPECT_EQ(box._OICONCONTROL->CONTROLID(), 2376);
        // Centred on the one-line text: 10 + 7 - 16.
        EXPECT_EQ(place(box._OICONCONTROL), BOUNDINGBOX(10, 1, 32, 32));
        EXPECT_EQ(place(box._OTEXTCONTROL).X, 52);
        EXPECT_EQ(place(box.button(1)).X, 820 - 10 - 6 * 125 - 5 * 10);
    }
    {
        // A narrow wrap width is widened to the buttons.
        TEXTBOXMB box(nullptr, "", "A few words here", USUAL(), 30, 60, {}, "One", "Two");
        EXPECT_EQ(box.wrapWidth(), 130);
    }
}

TEST_F(TextBox, LinesFromLineBreaksIndentsAndLongWords) {
    const std::vector<std::string> lf = textBoxLines("one\ntwo", "", 400, kFont);
    EXPECT_EQ(textBoxLines("one<LF>two", "", 400, kFont), lf);
    EXPECT_EQ(textBoxLines("one<lf>two", "", 400, kFont), lf);
    EXPECT_EQ(textBoxLines("one\r\ntwo", "", 400, kFont), lf);
    EXPECT_EQ(lf, (std::vector<std::string>{"one ", "two "}));

    // Continuation lines start with the indent, first lines do not.
    EXPECT_EQ(textBoxLines("  aaaa bbbb cccc\ndddd", "> ", 50, kFont),
              (std::vector<std::string>{"aaaa ", "> bbbb ", "> cccc ", "dddd "}));
    // An empty line keeps its place.
    EXPECT_EQ(textBoxLines("a\n\nb", "", 400, kFont), (std::vector<std::string>{"a ", "", "b "}));
    // A word wider than the line is shortened in the middle, on its own line.
    EXPECT_EQ(textBoxLines("x abcdefghijklmnop y", "", 50, kFont),
              (std::vector<std::string>{"x ", "ab...op", "y "}));
    // Too narrow for any character: the marker alone.
    EXPECT_EQ(textBoxLines("abcdef", "", 5, kFont), (std::vector<std::string>{"...", ""}));
}

TEST_F(TextBox, TextBlockSize) {
    TEXTBOXMB box(nullptr, "", "first line<LF><LF>third", USUAL(), 300);
    EXPECT_EQ(box.lines().size(), 3u);
    EXPECT_EQ(box.textSize(), (DIMENSION{6 * 11, 39}));
    // Narrower than the one button: the wrap width becomes the row, 100.
    EXPECT_EQ(box.clientSize(), (DIMENSION{120, 39 + 65}));
    EXPECT_EQ(place(box._OTEXTCONTROL), BOUNDINGBOX(10, 10, 66, 39));
    EXPECT_EQ(box._OTEXTCONTROL->CAPTION(), "first line \n\nthird \n");
    // A text that is no string.
    TEXTBOXMB click(nullptr, USUAL(), USUAL());
    EXPECT_EQ(click.lines(), (std::vector<std::string>{"Click! "}));
    EXPECT_EQ(click.CAPTION(), "");
}

TEST(SystemButtonCaptions, ReadOnceWithoutMarks) {
    gcMsgBoxNo.clear();
    const std::string yes = GETMSGSTRING(6);
    EXPECT_FALSE(yes.empty());
    EXPECT_EQ(yes.find('&'), std::string::npos);
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 7u, 9u})
        EXPECT_FALSE(GETMSGSTRING(id).empty()) << id;
    EXPECT_EQ(GETMSGSTRING(8), "");
    EXPECT_EQ(GETMSGSTRING(0), "");

    // Kept: a second call reads nothing again ...
    gcMsgBoxYes = "Kept";
    EXPECT_EQ(GETMSGSTRING(6), "Kept");
    // ... unless the No caption is missing.
    gcMsgBoxNo.clear();
    EXPECT_EQ(GETMSGSTRING(6), yes);
}
