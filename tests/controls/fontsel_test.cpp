/*
 * Tests the fixed-width font string format, the font dialog wrapper DLGFONTSEL and the font it
 * hands back. A font string is a 4-digit weight, a 4-character signed cell height, a 4-digit
 * width, a T or F italic flag and then the face name. The dialog tests swap the platform dialog
 * for a recording handler, so results can be scripted without any window. The final test shows the
 * real Qt dialog and drives it with a timer.
 */
#include "controls/fontsel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QMetaObject>
#include <QTimer>

#include "platform/fontdialog.h"
#include "platform/window.h"

using namespace platform;

TEST(FontString, RoundTripKeepsFaceSizeItalicAndWeight) {
    // Each string must come back unchanged from STRINGTOFONT followed by FONTTOSTRING. In the
    // third, the positive height 0020 and the width 0008 are kept as given.
    const char* strings[] = {
        "0400-0130000FLucida Sans Unicode",  // the viewers' default font
        "0700-0160000TCourier New",
        "030000200008FArial",  // a cell height and a width
    };
    for (const char* s : strings) {
        const SIZEDFONT f = STRINGTOFONT(s);
        EXPECT_EQ(FONTTOSTRING(&f), s);
    }
    // The slice "-016" becomes height -16, and the T flag makes the font italic.
    const SIZEDFONT f = STRINGTOFONT("0700-0160000TCourier New  ");
    EXPECT_EQ(f.FACENAME(), "Courier New");  // trailing blanks go
    EXPECT_EQ(f.HEIGHT2(), -16);
    EXPECT_EQ(f.WIDTH2(), 0);
    EXPECT_TRUE(f.ITALIC());
    EXPECT_TRUE(f.BOLD());
    // toFontSpec carries the stored cell height over as it is.
    EXPECT_EQ(f.toFontSpec().height, -16);
}

TEST(FontString, WeightClasses) {
    // The weight field falls into three classes: up to 300 is light, 301 to 699 is normal, and 700
    // or more is bold. Exactly one of LIGHT, NORMAL and BOLD holds for each class.
    const struct {
        const char* weight;
        int expected;
    } cases[] = {{"0200", 300}, {"0300", 300}, {"0301", 400}, {"0600", 400},
                 {"0699", 400}, {"0700", 700}, {"0900", 700}};
    for (const auto& c : cases) {
        const SIZEDFONT f = STRINGTOFONT(std::string(c.weight) + "-0130000FArial");
        EXPECT_EQ(f.weight(), c.expected) << c.weight;
        EXPECT_EQ(f.LIGHT(), c.expected == 300) << c.weight;
        EXPECT_EQ(f.NORMAL(), c.expected == 400) << c.weight;
        EXPECT_EQ(f.BOLD(), c.expected == 700) << c.weight;
    }
}

TEST(FontString, PointFontsSizeOverridesAndBadInput) {
    // A null font gives an empty string rather than failing.
    EXPECT_EQ(FONTTOSTRING(nullptr), "");
    // A font made from a point size: 10 points are -13 on the screen.
    EXPECT_EQ(FONTTOSTRING(FONT("Lucida Sans Unicode", 10)), "0400-0130000FLucida Sans Unicode");
    // 12 points become -16 on the screen. The two flags give bold (0700) and italic (T).
    EXPECT_EQ(FONTTOSTRING(FONT("Arial", 12, true, true)), "0700-0160000TArial");
    SIZEDFONT light("Arial", 9);
    // setLight writes weight class 300. A 9-point font becomes height -12.
    light.setLight();
    EXPECT_EQ(FONTTOSTRING(&light), "0300-0120000FArial");

    // Explicit width and height arguments replace the values read from the string.
    const SIZEDFONT sized = STRINGTOFONT("0400-0130000FArial", 7, -20);
    EXPECT_EQ(sized.WIDTH2(), 7);
    EXPECT_EQ(sized.HEIGHT2(), -20);
    // The boolean overload zeroes both width and height, which leaves the size to the font itself.
    const SIZEDFONT standard = STRINGTOFONT("0400-0130000FArial", true);
    EXPECT_EQ(standard.WIDTH2(), 0);
    EXPECT_EQ(standard.HEIGHT2(), 0);

    // Slices that are no numbers read as 0.
    const SIZEDFONT bad = STRINGTOFONT("abcdefghijklFArial");
    EXPECT_EQ(bad.HEIGHT2(), 0);
    EXPECT_EQ(bad.WIDTH2(), 0);
    EXPECT_EQ(bad.FACENAME(), "Arial");
    // Values that 4 characters cannot hold keep the fixed positions.
    const SIZEDFONT huge = SIZEDFONT::fromSize(0, -1500, "Arial");
    EXPECT_EQ(FONTTOSTRING(&huge), "0400-9990000FArial");
}

namespace {

// Installs a handler in place of the real font dialog. The handler records every request and
// returns whatever answer holds, so an empty answer acts as Cancel.
struct FontDialogFixture : ::testing::Test {
    void SetUp() override {
        setFontDialogHandler([this](const FontDialogRequest& r) -> std::optional<FontSpec> {
            requests.push_back(r);
            return answer;
        });
    }
    // Removing the handler keeps later tests, such as the real-dialog test below, from reaching
    // this fixture after it is destroyed.
    void TearDown() override { setFontDialogHandler(nullptr); }
    std::vector<FontDialogRequest> requests;
    std::optional<FontSpec> answer;
};

}  // namespace

using FontDialog = FontDialogFixture;

TEST_F(FontDialog, OpensOnFaceStringOrDefault) {
    DATAWINDOW owner;
    DLGFONTSEL plain(&owner);
    // With no face given, the dialog starts on Times New Roman at -13 with normal weight and
    // character set 1. It allows sizes of 4 to 22 points.
    EXPECT_EQ(plain.fontRecord().face, "Times New Roman");
    EXPECT_EQ(plain.fontRecord().height, -13);
    EXPECT_EQ(plain.fontRecord().weight, 400);
    EXPECT_FALSE(plain.fontRecord().italic);
    EXPECT_EQ(plain.fontRecord().charSet, 1);
    EXPECT_EQ(plain.flags(), 0x2441u);
    EXPECT_EQ(plain.minPoints(), 4);
    EXPECT_EQ(plain.maxPoints(), 22);

    const struct {
        int style;
        int weight;
        bool italic;
    } styles[] = {{0, 400, false}, {1, 300, false}, {2, 700, false},
                  {11, 300, true}, {12, 700, true}, {10, 400, true}};
    for (const auto& s : styles) {
        DLGFONTSEL d(&owner, "Courier New", s.style);
        EXPECT_EQ(d.fontRecord().face, "Courier New");
        EXPECT_EQ(d.fontRecord().height, -13);
        EXPECT_EQ(d.fontRecord().weight, s.weight) << s.style;
        EXPECT_EQ(d.fontRecord().italic, s.italic) << s.style;
    }

    // A face argument in font-string form supplies weight, size, width and italic on its own, so
    // the style argument is ignored.
    DLGFONTSEL fromString(&owner, "0700-0160008TLucida Sans Unicode", 1);  // the style is not used
    EXPECT_EQ(fromString.fontRecord().weight, 700);
    EXPECT_EQ(fromString.fontRecord().height, -16);
    EXPECT_EQ(fromString.fontRecord().width, 8);
    EXPECT_TRUE(fromString.fontRecord().italic);
    EXPECT_EQ(fromString.fontRecord().face, "Lucida Sans Unicode");

    DLGFONTSEL longFace(&owner, std::string(40, 'F'));
    // Face names are cut to 31 characters.
    EXPECT_EQ(longFace.fontRecord().face.size(), 31u);
}

TEST_F(FontDialog, FontKindsAndResults) {
    DATAWINDOW owner;
    DLGFONTSEL d(&owner, "0400-0130000FLucida Sans Unicode");
    d.TRUETYPEFONTS();
    EXPECT_EQ(d.flags(), 0x2441u | CF_TTONLY);
    // Variable pitch adds no flag; it only sets pitchAndFamily to 2.
    d.VARIABLEPITCHFONTS();
    EXPECT_EQ(d.flags(), 0x2441u | CF_TTONLY);
    EXPECT_EQ(d.fontRecord().pitchAndFamily, 2);
    // Fixed pitch adds CF_FIXEDPITCHONLY to the flags and sets pitchAndFamily to 3.
    d.FIXEDPITCHFONTS();
    EXPECT_EQ(d.flags(), 0x2441u | CF_TTONLY | CF_FIXEDPITCHONLY);
    EXPECT_EQ(d.fontRecord().pitchAndFamily, 3);

    // Before a confirmed SHOW there is nothing.
    EXPECT_EQ(d.FONTNAME(), "");
    EXPECT_EQ(d.HEIGHT(), 0);
    EXPECT_EQ(d.FONTTOSTRING(), "");
    EXPECT_FALSE(d.FONT().has_value());

    // The empty answer counts as Cancel. SHOW returns false and leaves the results empty.
    EXPECT_FALSE(d.SHOW());  // cancel
    EXPECT_EQ(d.FONTNAME(), "");

    FontSpec chosen = d.fontRecord();
    chosen.face = "Liberation Mono";
    chosen.height = -16;
    chosen.weight = 600;
    chosen.italic = true;
    answer = chosen;
    EXPECT_TRUE(d.SHOW());
    // There are two requests because the cancelled call is recorded too. The first request carries
    // the face and flags the dialog was set up with, plus the owner window.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].font.face, "Lucida Sans Unicode");
    EXPECT_EQ(requests[0].flags, 0x2441u | CF_TTONLY | CF_FIXEDPITCHONLY);
    EXPECT_EQ(requests[0].owner, &owner);
    EXPECT_EQ(d.FONTNAME(), "Liberation Mono");
    EXPECT_EQ(d.HEIGHT(), -16);
    EXPECT_EQ(d.WEIGHT(), 600);
    EXPECT_TRUE(d.ITALIC());
    // The dialog's own string keeps the exact weight of 600.
    EXPECT_EQ(d.FONTTOSTRING(), "0600-0160000TLiberation Mono");
    const std::optional<SIZEDFONT> font = d.FONT();
    ASSERT_TRUE(font.has_value());
    EXPECT_TRUE(font->NORMAL());  // 600 is a normal weight
    EXPECT_EQ(font->HEIGHT2(), -16);
    // Converting to SIZEDFONT puts 600 into the normal class, so the string shows 0400.
    EXPECT_EQ(FONTTOSTRING(&*font), "0400-0160000TLiberation Mono");
}

// The real dialog offers sizes 4 to 22 points only.
TEST(FontDialogReal, SizeIsKeptWithinTheLimits) {
    // This test installs no handler, so SHOW opens a real QFontDialog.
    DATAWINDOW owner;
    DLGFONTSEL d(&owner, "Courier New");
    // The zero-delay timer fires inside the modal loop that SHOW runs. It asks for 40 points and
    // accepts, letting the dialog's own limit take effect.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QFontDialog*>(w); dlg && dlg->isVisible()) {
                QFont f = dlg->currentFont();
                f.setPointSize(40);
                dlg->setCurrentFont(f);
                QMetaObject::invokeMethod(dlg, "accept", Qt::DirectConnection);
            }
    });
    ASSERT_TRUE(d.SHOW());
    // The request is held to the 22-point maximum, which is -29 at the same scale where 10 points
    // are -13.
    EXPECT_EQ(d.HEIGHT(), -29);  // 22 points
    EXPECT_FALSE(d.FONTNAME().empty());
}
