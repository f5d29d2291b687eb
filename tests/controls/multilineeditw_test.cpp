#include "controls/multilineeditw.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "platform/window.h"

namespace {

std::string utf16le(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

}  // namespace

TEST(MultiLineEditW, ExchangesUtf16TextOutsideTheCodePage) {
    DATAWINDOW w;
    auto* edit = w.createControl<MULTILINEEDITW>(132, POINT{5, 6}, DIMENSION{200, 100});
    EXPECT_TRUE(edit->ISUNICODE());
    EXPECT_EQ(edit->CONTROLID(), 132);
    EXPECT_EQ(edit->SIZE(), (DIMENSION{200, 100}));
    edit->SETSTYLE(platform::WS_VSCROLL | platform::WS_HSCROLL | platform::ES_READONLY, true);
    EXPECT_TRUE(edit->READONLY());

    const std::u16string text = u"\u03A9mega \u2190 \u65E5\u672C\r\nzweite Zeile \U0001F600";
    const std::string bytes = utf16le(text);
    edit->TEXTVALUE(bytes);
    auto* widget = static_cast<QPlainTextEdit*>(edit->HANDLE());
    EXPECT_EQ(widget->toPlainText(),
              QString::fromUtf16(u"\u03A9mega \u2190 \u65E5\u672C\nzweite Zeile \U0001F600"));
    EXPECT_EQ(edit->TEXTVALUE(), bytes);
    EXPECT_EQ(edit->VALUE(), bytes);
    EXPECT_EQ(edit->LENGTH(), static_cast<int>(text.size()));

    // A value that is not a string empties the control.
    edit->VALUE(USUAL());
    EXPECT_EQ(edit->CURRENTTEXT(), "");
    edit->CURRENTTEXT(bytes);
    edit->CURRENTTEXT(USUAL(42));
    EXPECT_EQ(edit->TEXTVALUE(), "");
    EXPECT_EQ(edit->LENGTH(), 0);
}
