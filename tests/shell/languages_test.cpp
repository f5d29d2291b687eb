// The language table of the program data folder, the default language and
// the shell's texts.
#include "shell/languages.h"

#include "foundation/globals.h"
#include "tests/shell/shell_fixture.h"

using namespace shelltest;

TEST_F(ShellTest, LanguageTableComesFromTheProgramDataFolder) {
    ASSERT_TRUE(folders());
    // The display name contains a single non-ASCII byte. The xxx file has no display name and is
    // left out of the table, which lists three rows sorted by code.
    writeFileBytes(dataDir + "pvx_fra.lng",
                   "[LANGUAGE]\r\nLANG_TEXT=Fran\xE7"
                   "ais\r\n");
    writeFileBytes(dataDir + "pvx_xxx.lng", "[LANGUAGE]\r\nLANG_ISO=slv\r\n");  // no display name
    loadLanguageTable();
    ASSERT_EQ(gaLanguages.size(), 3u);
    EXPECT_EQ(gaLanguages[0].code, "eng");
    EXPECT_EQ(gaLanguages[1].code, "fra");
    EXPECT_EQ(gaLanguages[1].path, dataDir + "pvx_fra.lng");
    EXPECT_EQ(gaLanguages[2].code, "ger");
    EXPECT_EQ(gaLanguages[2].number, 1);
    EXPECT_EQ(gaLanguages[2].name, "Deutsch");

    // The default language: the user's, else the system's, checked against
    // the table.
    EXPECT_EQ(defaultLanguage(7, 12), "ger");
    EXPECT_EQ(defaultLanguage(0, 12), "fra");
    // A user id whose language has no row falls to "eng", even though the system id 7 would match
    // German; the system id is tried only when the user id is 0.
    EXPECT_EQ(defaultLanguage(3, 7), "eng");  // Catalan: "spa" is missing
    EXPECT_EQ(defaultLanguage(0, 0), "eng");

    // Without any language file: the fallback row and its code.
    std::filesystem::remove(dataDir + "pvx_fra.lng");
    std::filesystem::remove(dataDir + "pvx_ger.lng");
    std::filesystem::remove(dataDir + "pvx_eng.lng");
    // With no language files a single fallback row remains, and defaultLanguage returns its code
    // whatever ids it is given.
    loadLanguageTable();
    ASSERT_EQ(gaLanguages.size(), 1u);
    EXPECT_EQ(gaLanguages[0].code, "???");
    EXPECT_EQ(gaLanguages[0].name, "No language files found");
    EXPECT_EQ(defaultLanguage(7, 0), "???");
}

TEST(ShellLanguages, LocaleNamesToPrimaryIds) {
    EXPECT_EQ(primaryIdOfLocale("de_DE.UTF-8"), 7);
    // Surrounding quotes, the region, the encoding and any @ modifier are ignored; only the
    // language part decides.
    EXPECT_EQ(primaryIdOfLocale("\"fr_FR.UTF-8\""), 12);
    EXPECT_EQ(primaryIdOfLocale("pt_BR"), 22);
    EXPECT_EQ(primaryIdOfLocale("ca_ES@valencia"), 3);
    EXPECT_EQ(primaryIdOfLocale("el"), 8);
    // The C and POSIX locales, and the empty string, have no language and give 0.
    EXPECT_EQ(primaryIdOfLocale("C"), 0);
    EXPECT_EQ(primaryIdOfLocale("C.UTF-8"), 0);
    EXPECT_EQ(primaryIdOfLocale("POSIX"), 0);
    EXPECT_EQ(primaryIdOfLocale(""), 0);
}

TEST_F(ShellTest, ShellTextsAndHelpPagesFollowTheLanguage) {
    ASSERT_TRUE(folders());
    loadLanguageTable();
    gcLanguage = "ger";
    LanguageTexts texts = shellTexts();
    // texts(n) returns entry n of the shell texts of the language current when shellTexts was
    // called, so the call is repeated after each switch.
    EXPECT_EQ(texts(9), "Soll PLANOVEXpro beendet werden?");
    EXPECT_EQ(texts(17), "Einzelkoordinaten");
    EXPECT_EQ(texts(30), "-");
    EXPECT_EQ(helpFolder(gcLanguage), userDir() + "help/ger/");
    gcLanguage = "eng";
    texts = shellTexts();
    EXPECT_EQ(texts(9), "Do you want to end PLANOVEXpro?");
    EXPECT_EQ(texts(19), "Batch file running");
    EXPECT_EQ(helpFolder(gcLanguage), userDir() + "help/eng/");
    // A language without its own help pages uses the English folder.
    EXPECT_EQ(helpFolder("fra"), userDir() + "help/eng/");
    EXPECT_EQ(shellCaption(), "PLANOVEXpro 23.25");
}
