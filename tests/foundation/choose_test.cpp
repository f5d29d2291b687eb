#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "foundation/choose.h"
#include "foundation/globals.h"
#include "foundation/resources.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "tests/support/testutil.h"

namespace {

struct ChooseFixture : ::testing::Test {
    TempDir dir;
    std::vector<LANGUAGEROW> savedTable;
    std::string savedLanguage;
    std::vector<platform::MessageBoxRequest> asked;
    int reply = platform::IDYES;
    std::vector<std::string> helpTopics;

    void SetUp() override {
        savedTable = gaLanguages;
        savedLanguage = gcLanguage;
        writeFileBytes(dir.file("pvx_ger.lng"),
                       "[DLGSPRACHE_STRING]\r\nSTRING_001=Sprache\r\nSTRING_002=Warnung\r\nSTRING_003=Warning\r\n"
                       "[DLGSPRACHE_CONTROL]\r\nCHOOSEWEITER_C=\xDC" "bernehmen\r\nCOMCHOOSE_D=Sprachen\r\n");
        writeFileBytes(dir.file("pvx_eng.lng"),
                       "[DLGSPRACHE_STRING]\r\nSTRING_001=Language\r\nSTRING_002=Caution\r\nSTRING_003=Addition\r\n"
                       "[DLGSPRACHE_CONTROL]\r\nCHOOSEWEITER_C=Apply\r\nCHOOSEHILFE_C=Help\r\n");
        gaLanguages = {
            {"ger", 1, dir.file("pvx_ger.lng"), "Deutsch", 0, false},
            {"eng", 2, dir.file("pvx_eng.lng"), "English", 0, false},
            {"ell", 2, dir.file("pvx_ell.lng"), "Ellinika", 1253, true},
        };
        gcLanguage = "eng";
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            asked.push_back(r);
            return reply;
        });
        setHelpDisplay([this](const std::string& topic) { helpTopics.push_back(topic); });
    }
    void TearDown() override {
        platform::setMessageBoxHandler(nullptr);
        setHelpDisplay(nullptr);
        gaLanguages = savedTable;
        gcLanguage = savedLanguage;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

using Chooser = ChooseFixture;

TEST_F(Chooser, LayoutFollowsItsTemplate) {
    DLGSPRACHE d(nullptr);
    ASSERT_NE(d.list(), nullptr);
    EXPECT_EQ(d.GETALLCHILDREN().size(), 4u);
    EXPECT_EQ(d.helpButton()->CONTROLID(), 100);
    EXPECT_EQ(d.cancelButton()->CONTROLID(), 101);
    EXPECT_EQ(d.applyButton()->CONTROLID(), 102);
    EXPECT_EQ(d.list()->CONTROLID(), 103);
    EXPECT_TRUE(d.helpButton()->GETFONT().BOLD());
    EXPECT_FALSE(d.list()->GETFONT().BOLD());
    EXPECT_EQ(d.GETHYPERLABEL().NAME, "DLGCHOOSE_VO");
    // 204 x 128 dialog units of an 8-point sans face.
    const DIMENSION base = platform::dialogBaseUnits(FONT("MS Shell Dlg", 8));
    EXPECT_EQ(d.CANVASAREA().WIDTH, platform::dialogUnitsToPixelsX(204, base));
    EXPECT_EQ(d.CANVASAREA().HEIGHT, platform::dialogUnitsToPixelsY(128, base));
    // The texts of the current language, falling back to the layout's.
    EXPECT_EQ(d.CAPTION(), "Language");
    EXPECT_EQ(d.applyButton()->CAPTION(), "Apply");
    EXPECT_EQ(d.cancelButton()->CAPTION(), "Abbrechen");
    gcLanguage = "ger";
    DLGSPRACHE g(nullptr);
    EXPECT_EQ(g.CAPTION(), "Sprache");
    EXPECT_EQ(g.applyButton()->CAPTION(), "\xDC" "bernehmen");
    EXPECT_EQ(g.helpButton()->CAPTION(), "Help");
    EXPECT_EQ(g.list()->GETHYPERLABEL().DESCRIPTION, "Sprachen");
}

TEST_F(Chooser, OpensOnTheCurrentLanguage) {
    DLGSPRACHE d(nullptr);
    EXPECT_EQ(d.list()->ITEMCOUNT(), 3);
    EXPECT_EQ(d.list()->GETITEM(3), "Ellinika");
    EXPECT_EQ(d.currentRow(), 2);
    EXPECT_EQ(d.list()->CURRENTITEMNO(), 2);
    EXPECT_EQ(d.CSPRACHE(), "eng");
    gcLanguage = "xyz";
    DLGSPRACHE other(nullptr);
    EXPECT_EQ(other.list()->CURRENTITEMNO(), 1);
}

TEST_F(Chooser, Outcomes) {
    struct Case {
        const char* current;
        int row;  // 0: cancel, -1: close box
        bool doubleClick;
        int reply;
        int result;
        const char* question;  // nullptr: none asked
    } cases[] = {
        {"eng", 1, false, platform::IDYES, 1, nullptr},  // no warning for German
        {"eng", 1, true, platform::IDYES, 1, nullptr},   // double click applies
        {"eng", 2, false, platform::IDYES, 0, nullptr},  // the language in use again
        {"eng", 3, false, platform::IDNO, 0, "Caution"},
        {"eng", 3, false, platform::IDYES, 1, "Caution"},
        {"ger", 3, true, platform::IDYES, 1, "Warnung\n\nWarning"},
        {"eng", 0, false, platform::IDYES, 0, nullptr},
        {"eng", -1, false, platform::IDYES, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " row " + std::to_string(c.row));
        gcLanguage = c.current;
        asked.clear();
        reply = c.reply;
        DLGSPRACHE d(nullptr);
        if (c.row > 0 && c.doubleClick) {
            d.list()->userDoubleClick(c.row);
        } else if (c.row > 0) {
            d.list()->userSelect(c.row);
            d.applyButton()->click();
        } else if (c.row == 0) {
            d.cancelButton()->click();
        } else {
            d.HANDLE()->close();
        }
        EXPECT_TRUE(d.isDestroyed());
        EXPECT_EQ(d.RESULT(), c.result);
        if (c.row > 0) {
            EXPECT_EQ(d.CSPRACHE(), gaLanguages[c.row - 1].code);
        }
        if (c.question) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, c.question);
            EXPECT_EQ(asked[0].caption, c.current == std::string("ger") ? "Sprache" : "Language");
            EXPECT_EQ(asked[0].type, 36u);
            EXPECT_TRUE(asked[0].beep);
            EXPECT_EQ(asked[0].owner, &d);
        } else {
            EXPECT_TRUE(asked.empty());
        }
    }
}

TEST_F(Chooser, ShownModallyAndHelp) {
    DLGSPRACHE d(nullptr);
    d.helpButton()->click();
    EXPECT_EQ(helpTopics, (std::vector<std::string>{"a_spracheauswahl"}));
    QTimer::singleShot(0, [&] {
        d.list()->userSelect(1);
        d.applyButton()->click();
    });
    d.SHOW();
    EXPECT_EQ(d.RESULT(), 1);
    EXPECT_EQ(d.CSPRACHE(), "ger");
}

TEST(Resources, PicturesHaveTheirSizes) {
    struct Case { DIMENSION size; DIMENSION want; } cases[] = {
        {ICOAPP_VO().SIZE(), {32, 32}},     {BMPGPSCHART().SIZE(), {32, 32}},
        {BMPMERCATOR().SIZE(), {320, 156}}, {BMPSMILEY().SIZE(), {31, 31}},
        {BMPPISPIRALE().SIZE(), {314, 79}}, {BMPGPSMONITOR().SIZE(), {32, 32}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.size, c.want);
    EXPECT_TRUE(BITMAP(std::string("BMPSMILEY")).isValid());  // names match without regard to case
    EXPECT_FALSE(BITMAP(std::string("bmpNoSuchPicture")).isValid());
}
