/*
 * Tests the lookups that read texts from language files: numbered strings, control captions and
 * descriptions, menu rows, lists, the language table built from file headers, and the default
 * language picked from a primary id. The fixture swaps the global table gaLanguages and the
 * current code gcLanguage for two rows whose files lie in a temporary folder. The current language
 * is "ger", and "eng" is the file that texts fall back to. Each test first writes the files with
 * writeLng and only then calls a lookup. Both globals are put back after each test.
 */
#include <gtest/gtest.h>

#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/language.h"
#include "platform/ansi.h"
#include "platform/controls.h"
#include "tests/support/testutil.h"

namespace {

// Writes a language file with CR LF line ends from "\n"-separated lines.
void writeLng(const std::string& path, const std::string& text) {
    // Each '\n' becomes the pair CR LF and every other byte is copied unchanged, so "a\nb" is
    // written as "a\r\nb".
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += "\r\n";
        else
            crlf.push_back(c);
    }
    writeFileBytes(path, crlf);
}

// Builds a [TESTWIN_STRING] section with one key for each number from from to to, leaving out the
// number skip. With the default skip of 0 and from at 1, no number is left out. For example,
// numbered(1, 3, "de", 2) gives STRING_001=de1 and STRING_003=de3.
std::string numbered(int from, int to, const std::string& prefix, int skip = 0) {
    std::string s = "[TESTWIN_STRING]\n";
    for (int n = from; n <= to; ++n) {
        if (n == skip)
            continue;
        // The %03d pads to three digits (7 becomes "STRING_007"), and the 16 bytes hold the prefix
        // plus those digits and the terminator.
        char key[16];
        snprintf(key, sizeof key, "STRING_%03d", n);
        s += std::string(key) + "=" + prefix + std::to_string(n) + "\n";
    }
    return s;
}

// The tests below show applyLanguageTexts and GETSPRACHFILECONTROL reading the TESTWIN_ sections
// for a window of this type.
class TestWin : public DATAWINDOW {};

// Saves and restores the language globals around each test.
struct LanguageFixture : ::testing::Test {
    TempDir dir;
    std::vector<LANGUAGEROW> savedTable;
    std::string savedLanguage;
    // The globals are copied before they are overwritten, because TearDown copies them back. The
    // rows list code, number, path, name, codePage and confirm, in that order.
    void SetUp() override {
        savedTable = gaLanguages;
        savedLanguage = gcLanguage;
        gaLanguages = {
            {"ger", 1, dir.file("pvx_ger.lng"), "Deutsch", 0, false},
            {"eng", 2, dir.file("pvx_eng.lng"), "English", 0, true},
        };
        gcLanguage = "ger";
    }
    void TearDown() override {
        gaLanguages = savedTable;
        gcLanguage = savedLanguage;
    }
};

}  // namespace

using Language = LanguageFixture;

// The result always has 100 slots, and index 0, index 101 and empty slots all read "-". With 7
// left out of the German file, slot 7 falls back to en7 while its neighbours stay German. Slots 41
// to 60 exist only in English, so they come from there.
TEST_F(Language, NumberedTextsFallBackKeyByKeyAndEndAtTheFirstGap) {
    writeLng(dir.file("pvx_ger.lng"), numbered(1, 40, "de", 7));
    writeLng(dir.file("pvx_eng.lng"), numbered(1, 60, "en"));
    LanguageTexts t = GETSPRACHFILETEXT("TESTWIN");
    ASSERT_EQ(t.size(), 100u);
    EXPECT_EQ(t(1), "de1");
    EXPECT_EQ(t(6), "de6");
    EXPECT_EQ(t(7), "en7");   // missing in the current file only
    EXPECT_EQ(t(8), "de8");
    EXPECT_EQ(t(40), "de40");
    EXPECT_EQ(t(41), "en41");
    EXPECT_EQ(t(60), "en60");
    EXPECT_EQ(t(61), "-");
    EXPECT_EQ(t(100), "-");
    EXPECT_EQ(t(0), "-");
    EXPECT_EQ(t(101), "-");

    // A number missing in both files ends the array, later numbers too.
    writeLng(dir.file("pvx_eng.lng"), numbered(1, 60, "en", 10));
    writeLng(dir.file("pvx_ger.lng"), numbered(1, 40, "de", 10));
    t = GETSPRACHFILETEXT("TESTWIN");
    EXPECT_EQ(t(9), "de9");
    EXPECT_EQ(t(10), "-");
    EXPECT_EQ(t(11), "-");
    EXPECT_EQ(t(45), "-");
}

TEST_F(Language, MarkersBecomeLineBreaksAndHashes) {
    writeLng(dir.file("pvx_ger.lng"),
             "[TESTWIN_STRING]\nSTRING_001=Zeile 1<LF>Zeile 2 <#>3\n"
             "[TESTWIN_CONTROL]\nBUTA_C=Erste<LF>Zweite <#>\nBUTA_D=Oben<LF>Unten\n");
    // The English file holds only a header, so every text checked here comes from the German file.
    writeLng(dir.file("pvx_eng.lng"), "[LANGUAGE]\nLANG_ISO=eng\n");
    // In a numbered string, <LF> becomes CR LF and <#> becomes "#".
    EXPECT_EQ(GETSPRACHFILETEXT("TESTWIN")(1), "Zeile 1\r\nZeile 2 #3");

    TestWin w;
    auto* b = w.createControl<PUSHBUTTON>(1);
    b->SETHYPERLABEL({"BUTA", "Layout", "", ""});
    auto* plain = w.createControl<FIXEDTEXT>(2);  // no hyperlabel
    std::vector<CONTROL*> controls;
    // Controls are returned in the order they were created. A control with no hyperlabel still
    // gets an entry, but both of its optionals are empty. A caption turns <LF> into CR LF, while a
    // description turns it into a bare "\n".
    std::vector<ControlText> texts = GETSPRACHFILECONTROL(w, controls);
    ASSERT_EQ(controls, (std::vector<CONTROL*>{b, plain}));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(*texts[0].caption, "Erste\r\nZweite <#>");  // a caption keeps "<#>"
    EXPECT_EQ(*texts[0].description, "Oben\nUnten");
    EXPECT_FALSE(texts[1].caption.has_value());
    EXPECT_FALSE(texts[1].description.has_value());
}

TEST_F(Language, TextsInCodePage850AreReadInto1252) {
    // Only the current row's code page is set. The English fallback text is still converted with
    // it, as the checks on t(2) show.
    gaLanguages[0].codePage = 850;
    // "Grüße" in code page 850: ü 0x81, ß 0xE1; the English fallback is
    // converted with the current language's code page as well (ä 0x84).
    writeLng(dir.file("pvx_ger.lng"), "[TESTWIN_STRING]\nSTRING_001=Gr\x81\xE1" "e\n");
    writeLng(dir.file("pvx_eng.lng"), "[TESTWIN_STRING]\nSTRING_001=x\nSTRING_002=\x84\n");
    const LanguageTexts t = GETSPRACHFILETEXT("TESTWIN");
    EXPECT_EQ(t(1), "Gr\xFC\xDF" "e");
    EXPECT_EQ(t(2), "\xE4");
    EXPECT_EQ(platform::toQString(t(1)), QString::fromUtf8("Grüße"));
}

TEST_F(Language, MenuRowsAndLists) {
    writeLng(dir.file("pvx_ger.lng"),
             "[TESTWIN_MENUE]\nPROONLYEN_D=Beschreibung\nPROBOTH_C=Beides\nPROBOTH_D=Mit Text\nPROCAP_C=Nur Titel\n"
             "[TESTWIN_LIST]\nA=Erster\nB=Zweiter\n");
    writeLng(dir.file("pvx_eng.lng"),
             "[TESTWIN_MENUE]\nPROONLYEN_C=Caption\n"
             "[TESTWIN_LIST]\nA=First\nB=Second\nC=Third\n[TESTWIN_OTHER]\nX=Only English\n");
    // Each name yields {caption, description}, and each half falls back on its own. PROONLYEN
    // therefore takes its caption from English and its description from German. An empty name, or
    // a name found in neither file, yields the single entry "-". A row with only a caption has one
    // element.
    const auto menu = GETSPRACHFILEMENUE("TESTWIN", {"PROONLYEN", "", "PROBOTH", "PROCAP", "PRONONE"});
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0], (std::vector<std::string>{"Caption", "Beschreibung"}));
    EXPECT_EQ(menu[1], (std::vector<std::string>{"-"}));  // separator
    EXPECT_EQ(menu[2], (std::vector<std::string>{"Beides", "Mit Text"}));
    EXPECT_EQ(menu[3], (std::vector<std::string>{"Nur Titel"}));
    EXPECT_EQ(menu[4], (std::vector<std::string>{"-"}));

    // A list is taken whole from the current file.
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // Rows are (text, key) pairs. English's extra key C is not added, because the section exists
    // in the current file. When the current file lacks the section, the English one is used
    // instead. When neither file has it, one {"-", "-"} row is returned.
    EXPECT_EQ(GETSPRACHFILELIST("TESTWIN"), (Rows{{"Erster", "A"}, {"Zweiter", "B"}}));
    EXPECT_EQ(GETSPRACHFILELIST("TESTWIN", "OTHER"), (Rows{{"Only English", "X"}}));
    EXPECT_EQ(GETSPRACHFILELIST("TESTWIN", "NOWHERE"), (Rows{{"-", "-"}}));
}

TEST_F(Language, TableLookupsAreExact) {
    // Codes match case-sensitively, and the empty string is not a language.
    EXPECT_FALSE(ISSPRACHE(""));
    EXPECT_TRUE(ISSPRACHE("eng"));
    EXPECT_FALSE(ISSPRACHE("ENG"));
    EXPECT_EQ(GETSPRACHPFAD("ENG"), "");
    EXPECT_EQ(GETSPRACHPFAD("eng"), dir.file("pvx_eng.lng"));
    gaLanguages.push_back({"eng", 2, "/other", "Second English", 1250, false});
    EXPECT_EQ(GETSPRACHPFAD("eng"), dir.file("pvx_eng.lng"));  // the first row wins
    // The first "eng" row has code page 0, and a code missing from the table also reads 0.
    EXPECT_EQ(GETSPRACHCODEPAGE("eng"), 0);
    EXPECT_EQ(GETSPRACHCODEPAGE("xyz"), 0);
}

TEST_F(Language, WithoutLanguageFilesEverythingReadsAsMissing) {
    gaLanguages = buildLanguageTable(dir.path());  // an empty folder: the fallback row
    ASSERT_EQ(gaLanguages.size(), 1u);
    EXPECT_EQ(gaLanguages[0].code, "???");
    EXPECT_EQ(gaLanguages[0].name, "No language files found");
    EXPECT_EQ(gaLanguages[0].path, dir.file("pvx_???.lng"));
    EXPECT_EQ(gaLanguages[0].number, 2);
    EXPECT_EQ(gaLanguages[0].codePage, 0);
    EXPECT_FALSE(gaLanguages[0].confirm);
    // The current code must name the fallback row, so that lookups resolve to its file, which does
    // not exist.
    gcLanguage = "???";

    TestWin w;
    auto* b = w.createControl<PUSHBUTTON>(1, POINT{}, DIMENSION{}, "Layout");
    b->SETHYPERLABEL({"BUTA", "Layout", "Layout text", ""});
    // The window caption comes from STRING_001, which is "-" here. The button keeps its layout
    // caption because no control text exists.
    const LanguageTexts t = applyLanguageTexts(w);
    EXPECT_EQ(t(1), "-");
    EXPECT_EQ(w.CAPTION(), "-");
    EXPECT_EQ(b->CAPTION(), "Layout");  // keeps the layout's text
    std::vector<CONTROL*> controls;
    const auto texts = GETSPRACHFILECONTROL(w, controls);
    // The control entry carries an empty caption string rather than no value.
    EXPECT_EQ(*texts[0].caption, "");
    EXPECT_EQ(GETSPRACHFILEMENUE("TESTWIN", {"PROX"})[0], (std::vector<std::string>{"-"}));
    EXPECT_EQ(GETSPRACHFILELIST("TESTWIN").front().first, "-");
}

TEST_F(Language, ApplyingTextsSetsCaptionAndTranslatedControlsOnly) {
    writeLng(dir.file("pvx_ger.lng"),
             "[TESTWIN_STRING]\nSTRING_001=Fenstertitel\n"
             "[TESTWIN_CONTROL]\nBUTA_C=Neu\nBUTB_D=Nur Beschreibung\n");
    writeLng(dir.file("pvx_eng.lng"), "");
    TestWin w;
    auto* a = w.createControl<PUSHBUTTON>(1);
    a->SETHYPERLABEL({"BUTA", "Alt A", "Alt A Text", ""});
    auto* b = w.createControl<PUSHBUTTON>(2);
    b->SETHYPERLABEL({"BUTB", "Alt B", "", ""});
    auto* c = w.createControl<PUSHBUTTON>(3);
    c->SETHYPERLABEL({"BUTC", "Alt C", "", ""});
    // Only the parts the file gives are replaced. a gets a new caption and keeps its description,
    // b keeps its caption and gets a new description, and c is left alone.
    applyLanguageTexts(w);
    EXPECT_EQ(w.CAPTION(), "Fenstertitel");
    EXPECT_EQ(a->CAPTION(), "Neu");
    EXPECT_EQ(a->GETHYPERLABEL().DESCRIPTION, "Alt A Text");
    EXPECT_EQ(b->CAPTION(), "Alt B");
    EXPECT_EQ(b->GETHYPERLABEL().DESCRIPTION, "Nur Beschreibung");
    EXPECT_EQ(c->CAPTION(), "Alt C");
}

TEST_F(Language, ALookupAfterAWriteSeesTheWrite) {
    writeLng(dir.file("pvx_ger.lng"), "[TESTWIN_STRING]\nSTRING_001=AAA\n");
    writeLng(dir.file("pvx_eng.lng"), "");
    EXPECT_EQ(GETSPRACHFILETEXT("TESTWIN")(1), "AAA");
    ASSERT_TRUE(WRITEINISTRING("TESTWIN_STRING", "STRING_001", "BBB", dir.file("pvx_ger.lng")));
    EXPECT_EQ(GETSPRACHFILETEXT("TESTWIN")(1), "BBB");
    // Rewritten in place with the same size as well.
    writeLng(dir.file("pvx_ger.lng"), "[TESTWIN_STRING]\nSTRING_001=CCC\n");
    EXPECT_EQ(GETSPRACHFILETEXT("TESTWIN")(1), "CCC");
    // A switch of the language takes effect at the next lookup.
    writeLng(dir.file("pvx_eng.lng"), "[TESTWIN_STRING]\nSTRING_001=English\n");
    gcLanguage = "eng";
    EXPECT_EQ(GETSPRACHFILETEXT("TESTWIN")(1), "English");
    gcLanguage = "fra";  // not in the table: everything from the English file
    EXPECT_EQ(GETSPRACHFILETEXT("TESTWIN")(1), "English");
}

TEST_F(Language, TableIsBuiltFromTheHeadersOfTheFiles) {
    writeLng(dir.file("pvx_fra.lng"), "[LANGUAGE]\nLANG_TEXT=Fran\xE7" "ais\nLANG_CODEPAGE_FILE=1252\n");
    writeLng(dir.file("PVX_XYZ.LNG"), "[LANGUAGE]\nLANG_ISO=GER\nLANG_TEXT=Deutsch\nLANG_CODEPAGE_FILE=850\n"
                                      "LANG_CODEPAGE_COMP=1252\n");
    writeLng(dir.file("pvx_rus.lng"), "[LANGUAGE]\nLANG_TEXT=Russian\nLANG_CODEPAGE_FILE=99999\n"
                                      "LANG_CODEPAGE_COMP=1251\n");
    writeLng(dir.file("pvx_nul.lng"), "[LANGUAGE]\nLANG_ISO=nul\n");  // no display name
    writeLng(dir.file("pvx_toolong.lng"), "[LANGUAGE]\nLANG_TEXT=Ignored\n");
    const std::vector<LANGUAGEROW> t = buildLanguageTable(dir.path());
    // Only pvx_ plus three-letter names count, with any letter case, so pvx_toolong.lng is
    // skipped. pvx_nul.lng is skipped because it lacks LANG_TEXT. Byte order sorts the upper-case
    // name first.
    ASSERT_EQ(t.size(), 3u);
    // In name order: PVX_XYZ.LNG, pvx_fra.lng, pvx_rus.lng.
    EXPECT_EQ(t[0].code, "ger");
    EXPECT_EQ(t[0].number, 1);
    // LANG_CODEPAGE_FILE is taken here because LANG_CODEPAGE_COMP is present as well, and confirm
    // stays false.
    EXPECT_EQ(t[0].codePage, 850);
    EXPECT_FALSE(t[0].confirm);
    EXPECT_EQ(t[0].path, dir.file("PVX_XYZ.LNG"));
    EXPECT_EQ(t[1].code, "fra");
    EXPECT_EQ(t[1].number, 2);
    EXPECT_EQ(t[1].name, "Fran\xE7" "ais");
    EXPECT_EQ(t[1].codePage, 0);  // the system's own code page
    EXPECT_TRUE(t[1].confirm);    // no LANG_CODEPAGE_COMP
    EXPECT_EQ(t[2].code, "rus");
    EXPECT_EQ(t[2].codePage, 0);  // not a code page
    EXPECT_TRUE(t[2].confirm);
}

TEST(LanguageDefault, PrimaryLanguageMap) {
    auto table = [](std::initializer_list<const char*> codes) {
        std::vector<LANGUAGEROW> t;
        for (const char* c : codes)
            t.push_back({c, 2, "", c, 0, false});
        return t;
    };
    const auto all = table({"ger", "eng", "fra", "prt", "spa", "ell", "slv"});
    // Ids absent from the map, such as 0 and 16, and id 9 all give "eng". Ids 3, 10 and 45 all
    // give "spa".
    struct Case { int id; const char* code; } cases[] = {
        {7, "ger"}, {12, "fra"}, {22, "prt"}, {10, "spa"}, {3, "spa"}, {45, "spa"},
        {8, "ell"}, {36, "slv"}, {9, "eng"}, {0, "eng"}, {16, "eng"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(languageForPrimaryId(c.id, all), c.code) << c.id;
    // Without "spa", id 3 goes to "eng". Without "eng" as well, it goes to the table's first row.
    EXPECT_EQ(languageForPrimaryId(3, table({"ger", "eng"})), "eng");  // Catalan
    EXPECT_EQ(languageForPrimaryId(3, table({"ger", "fra"})), "ger");  // the first row
    EXPECT_EQ(languageForPrimaryId(7, table({"???"})), "???");
}
