#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>

#include "platform/messagebox.h"

namespace {

// What the real box showed, read while it was open.
struct Seen {
    bool found = false;
    std::string text;
    QRect box;
    QRect free;
    bool scrolls = false;
    bool sideways = false;
    bool wholeTextInView = false;
};

// Shows the real box with the text and reads it; then clicks the button
// of the reply.
int showAndRead(const std::string& text, unsigned type, QDialogButtonBox::StandardButton click, Seen& seen) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.free = box->screen()->availableGeometry();
        seen.box = box->geometry();
        if (auto* edit = box->findChild<QTextEdit*>()) {
            seen.found = true;
            seen.text = edit->toPlainText().toStdString();
            seen.scrolls = edit->verticalScrollBar()->maximum() > 0 && edit->verticalScrollBar()->isVisible();
            seen.sideways = edit->horizontalScrollBar()->maximum() > 0;
            seen.wholeTextInView = edit->document()->size().height() <= edit->viewport()->height();
        }
        auto* buttons = box->findChild<QDialogButtonBox*>();
        if (QPushButton* b = buttons ? buttons->button(click) : nullptr)
            b->click();
        else
            box->reject();
    });
    return platform::messageBox(nullptr, "Caption", text, type);
}

std::string repeated(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += line + "\r\n";
    return s;
}

}  // namespace

// The box shows its whole text: short and medium texts wrap and fit, a word
// longer than a line breaks instead of running off to the side, and a text
// higher than the screen's free area scrolls inside a box that stays on the
// screen.
TEST(MessageBox, ShowsItsWholeTextWrappedWithinTheScreen) {
    const std::string ntv2 =
        "The NTv2 grid file BETA2007.gsb for reference system 101 (DHDN / Potsdam) was not found: looked for in "
        "the folder /home/user/.local/share/planovex/ntv2/ and as the chosen file "
        "(/home/user/some/deep/folder/of/grids/with/a/very/long/name/that/never/ends/NTv2_Germany_2007_other.gsb "
        "belongs to another grid).";
    struct Case {
        const char* what;
        std::string text;
        bool scrolls;
    };
    const Case cases[] = {
        {"NTv2 grid missing", ntv2, false},
        {"one long word", std::string(600, 'x'), false},
        {"twelve paragraphs", repeated(ntv2, 3), false},
        {"higher than the screen", repeated("A line of its own.", 400), true},
    };
    for (const Case& c : cases) {
        Seen seen;
        EXPECT_EQ(showAndRead(c.text, platform::MB_YESNO | platform::MB_ICONHAND, QDialogButtonBox::No, seen),
                  platform::IDNO)
            << c.what;
        ASSERT_TRUE(seen.found) << c.what;
        std::string expected = c.text;
        for (std::size_t at; (at = expected.find("\r\n")) != std::string::npos;)
            expected.erase(at, 1);
        while (!expected.empty() && expected.back() == '\n')
            expected.pop_back();
        std::string shown = seen.text;
        while (!shown.empty() && shown.back() == '\n')
            shown.pop_back();
        EXPECT_EQ(shown, expected) << c.what;
        EXPECT_TRUE(seen.free.contains(seen.box)) << c.what << ": box " << seen.box.x() << "," << seen.box.y() << " "
                                                  << seen.box.width() << "x" << seen.box.height();
        EXPECT_FALSE(seen.sideways) << c.what;
        EXPECT_EQ(seen.scrolls, c.scrolls) << c.what;
        EXPECT_EQ(seen.wholeTextInView, !c.scrolls) << c.what;
    }
}

// Closing the box without a button counts as Cancel, or as No for a Yes/No
// question, and as OK for a plain note.
TEST(MessageBox, ClosedWithoutAButtonGivesTheCloseReply) {
    Seen seen;
    EXPECT_EQ(showAndRead("Text", platform::MB_YESNO, QDialogButtonBox::NoButton, seen), platform::IDNO);
    EXPECT_EQ(showAndRead("Text", platform::MB_OKCANCEL, QDialogButtonBox::NoButton, seen), platform::IDCANCEL);
    EXPECT_EQ(showAndRead("Text", platform::MB_OK, QDialogButtonBox::NoButton, seen), platform::IDOK);
    EXPECT_EQ(showAndRead("Text", platform::MB_YESNOCANCEL, QDialogButtonBox::Yes, seen), platform::IDYES);
}

// The question boxes of the program: wide enough for the whole title and
// for every word on a line of its own; the whole text without a scroll bar.
// (A box as narrow as its two buttons broke "Grundeinstellung" across two
// lines, showed a scroll bar and cut its title.)
TEST(MessageBox, IsWideEnoughForItsTitleAndItsLongestWord) {
    const struct {
        const char* caption;
        const char* text;
    } cases[] = {
        {"PLANOVEXpro", "Sollen alle Einstellungen des Hauptfensters auf die Grundeinstellung zur\xfc"
         "ckgesetzt werden?"},
        {"PLANOVEXpro", "Do you want to end PLANOVEXpro?"},
        {"PLANOVEXpro", "Ja?"},
        {"PLANOVEXpro -- a caption that is longer than its text", "Yes?"},
        {"PLANOVEXpro", "Rechtswertverschiebungsparameterdatei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int boxWidth = 0, viewportWidth = 0, longestWord = 0, titleWidth = 0;
        bool scrolls = true, whole = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxWidth = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            if (auto* edit = box->findChild<QTextEdit*>()) {
                viewportWidth = edit->viewport()->width();
                const QFontMetrics metrics(edit->document()->defaultFont());
                for (const QString& word : edit->toPlainText().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
                scrolls = edit->verticalScrollBar()->isVisible();
                whole = edit->document()->size().height() <= edit->viewport()->height();
            }
            box->reject();
        });
        platform::messageBox(nullptr, c.caption, c.text, platform::MB_YESNO | platform::MB_ICONQUESTION);
        EXPECT_GE(viewportWidth, longestWord);
        EXPECT_FALSE(scrolls);
        EXPECT_TRUE(whole);
        // The title, its icon and the title bar's buttons.
        EXPECT_GE(boxWidth, titleWidth + 80);
    }
}
