// Qt's own texts follow the user-interface language.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/menu.h"
#include "platform/translations.h"

TEST(QtTranslations, LanguageCodesNameQtLanguages) {
    struct Case { const char* code; const char* qt; } cases[] = {
        {"ger", "de"}, {"deu", "de"}, {"de", "de"}, {"GER", "de"}, {"eng", "en"},
        {"fra", "fr"}, {"fre", "fr"}, {"ita", "it"}, {"xx", ""}, {"", ""}, {"germ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::qtLanguageOf(c.code), c.qt) << c.code;
}

TEST(QtTranslations, ButtonsOfMessageBoxesSpeakTheChosenLanguage) {
    auto yesText = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return std::make_pair(box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text());
    };
    ASSERT_TRUE(platform::useQtTranslations("ger")) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(yesText(), std::make_pair(QStringLiteral("&Ja"), QStringLiteral("&Nein")));
    // Switching back removes the German catalogue.
    EXPECT_TRUE(platform::useQtTranslations("eng"));
    EXPECT_EQ(yesText(), std::make_pair(QStringLiteral("&Yes"), QStringLiteral("&No")));
    // A language without catalogue keeps Qt's English.
    EXPECT_FALSE(platform::useQtTranslations("xx"));
    EXPECT_EQ(yesText().first, QStringLiteral("&Yes"));
}

TEST(QtTranslations, MenuKeysSpeakTheChosenLanguage) {
    MENU menu(true);
    HYPERLABEL label{"PROBEENDEN", "&Beenden\tCtrl+B", "", ""};
    ASSERT_TRUE(platform::useQtTranslations("ger")) << "qt6-translations-l10n is not installed";
    menu.APPENDITEM(1, label);
    EXPECT_EQ(menu.itemCaption(1), "&Beenden\tStrg+B");
    // Labelled anew after the switch back to English.
    EXPECT_TRUE(platform::useQtTranslations("eng"));
    label.CAPTION = "E&xit\tCtrl+Del";
    menu.REGISTERITEM(1, label);
    EXPECT_EQ(menu.itemCaption(1), "E&xit\tCtrl+Del");
    // A caption without a key stays as it is.
    label.CAPTION = "Tab\tnot a key+";
    menu.REGISTERITEM(1, label);
    EXPECT_EQ(menu.itemCaption(1), "Tab\tnot a key+");
}
