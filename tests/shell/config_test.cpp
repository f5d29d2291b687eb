// [Config]: the write-out of a fresh start in key order and format, and
// odd values read and written back.
#include <filesystem>

#include "foundation/inifiles.h"
#include "shell/languages.h"
#include "tests/shell/shell_fixture.h"

using namespace shelltest;

namespace {

class ConfigTest : public ShellTest {
protected:
    // Runs the shell fixture's setup and stops the test if `folders()` fails. It loads the
    // language table, then keeps the user INI's bytes as they are before any [Config] write, so
    // that the first test can compare the whole file exactly.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(folders());
        loadLanguageTable();
        // `fresh` is the file before `writeConfig` runs; the expected file is `fresh` with the
        // [Config] section added after it.
        fresh = readFileBytes(userIni());
    }
    // Writes one key of the [Config] section straight into the user INI, so that a test can plant
    // odd values before `readConfig` runs.
    void put(const char* key, const std::string& value) { WRITEINISTRING("Config", key, value, userIni()); }
    // Reads one [Config] key back from the user INI as text, so that tests check what
    // `writeConfig` actually stored.
    std::string get(const char* key) { return GETINISTRING("Config", key, userIni()); }

    std::string fresh;
};

}  // namespace

TEST_F(ConfigTest, FreshStartReadsDefaultsAndWritesAllKeysInOrder) {
    // With no [Config] section, the place starts at 50,50 and takes the width, height and language
    // passed in as fallbacks.
    const WINDOWPLACE place = readConfig(721, 655, "ger");
    EXPECT_EQ(place.x, 50);
    EXPECT_EQ(place.y, 50);
    EXPECT_EQ(place.width, 721);
    EXPECT_EQ(place.height, 655);
    EXPECT_EQ(gcLanguage, "ger");
    EXPECT_EQ(gaColours, defaultColours());
    EXPECT_EQ(gaDefaultColours, defaultColours());
    ASSERT_EQ(gaBrushes.size(), 5u);
    EXPECT_EQ(gaBrushes[3].color(), COLOR(153, 204, 153));
    EXPECT_EQ(gnGradient, 15);
    EXPECT_EQ(gnGradientDir, 7);
    EXPECT_TRUE(glTooltips && glGreeting && glConfirmExit && glConfirmFileRun && glTextIntern &&
                glDBaseIntern);
    // Each of the seven folder settings falls back to the UserData folder under the user folder,
    // with its trailing slash.
    const std::string userData = userDir() + "UserData/";
    for (const std::string* dir :
         {&gcSourceDir, &gcTargetDir, &gcGpsDir, &gcNtv2Dir, &gcProtocolDir, &gcConfigDir, &gcImageDir})
        EXPECT_EQ(*dir, userData);

    // An empty list of open windows gives an empty `FensOffen`.
    writeConfig(place, {});
    // The numbers are zero-padded: the gradient to three digits (15 gives "015"), and each place
    // value to five. So "Ansicht" is 00050, 00050, 00721 and 00655 run together. `Farben` is empty
    // here, and every line ends in CRLF.
    const std::string expected = fresh +
                                 "\r\n[Config]\r\n"
                                 "Farben=\r\n"
                                 "Gradient=015\r\n"
                                 "GradDir=007\r\n"
                                 "Ansicht=00050000500072100655\r\n"
                                 "Sprache=ger\r\n"
                                 "Tooltip=T\r\n"
                                 "Begruessung=T\r\n"
                                 "EndeNachfrage=T\r\n"
                                 "DateiNachfrage=T\r\n"
                                 "DateiPfadQ=" +
                                 userData +
                                 "\r\n"
                                 "DateiPfadZ=" +
                                 userData +
                                 "\r\n"
                                 "DateiPfadG=" +
                                 userData +
                                 "\r\n"
                                 "DateiPfadN=" +
                                 userData +
                                 "\r\n"
                                 "DateiPfadP=" +
                                 userData +
                                 "\r\n"
                                 "DateiPfadK=" +
                                 userData +
                                 "\r\n"
                                 "DateiPfadB=" +
                                 userData +
                                 "\r\n"
                                 "FensOffen=\r\n"
                                 "TextIntern=T\r\n"
                                 "dBaseIntern=T\r\n"
                                 "TextEditor=\r\n"
                                 "dBaseEditor=\r\n";
    // Comparing whole bytes checks the key order, the blank line before the section and the line
    // ends all at once.
    EXPECT_EQ(readFileBytes(userIni()), expected);

    // Without a place (shell minimised) "Ansicht" stays as it was.
    put("Ansicht", "00100002000030000400");
    // Without a place, "Ansicht" is left alone, and the open-window names are joined with single
    // blanks.
    writeConfig(std::nullopt, {"GPS", "AKTPAR"});
    EXPECT_EQ(get("Ansicht"), "00100002000030000400");
    EXPECT_EQ(get("FensOffen"), "GPS AKTPAR");
}

TEST_F(ConfigTest, OddValuesFallBackOrRoundTrip) {
    // `kept` is a real folder; the "deleted" folder used below is never created.
    const std::string kept = root + "kept";
    std::filesystem::create_directories(kept);
    // 44 digits are too few for five nine-digit colours. The colours fall back to the defaults,
    // but the text itself is kept in `gcColoursSetting` and written back unchanged.
    const std::string colours44(44, '1');
    put("Farben", colours44);
    put("Gradient", "-5");
    put("GradDir", "1234");
    // Only two five-digit groups: "00300" gives x 300 and "00400" gives y 400. The missing width
    // and height read as 0, not as the 721/655 fallbacks.
    put("Ansicht", "0030000400");
    // An unknown language gives way to the fallback passed to `readConfig`, here "eng".
    put("Sprache", "xyz");
    put("Tooltip", "F");
    // Blanks keep the default true, while the lowercase "t" below reads as false.
    put("Begruessung", "   ");
    put("EndeNachfrage", "t");
    put("DateiPfadQ", kept);
    // A folder that does not exist falls back to UserData, and so does a path naming a file.
    put("DateiPfadN", root + "deleted");
    put("DateiPfadB", root + "prog/share/planovex/pvx_eng.lng");  // a file, not a folder
    put("dBaseIntern", "F");
    put("TextEditor", "/usr/bin/editor --option=1 \"x y\"");

    const WINDOWPLACE place = readConfig(721, 655, "eng");
    EXPECT_EQ(place.x, 300);
    EXPECT_EQ(place.y, 400);
    EXPECT_EQ(place.width, 0);
    EXPECT_EQ(place.height, 0);
    EXPECT_EQ(gaColours, defaultColours());
    EXPECT_EQ(gcColoursSetting, colours44);
    EXPECT_EQ(gnGradient, -5);
    EXPECT_EQ(gnGradientDir, 1234);
    EXPECT_EQ(gcLanguage, "eng");
    EXPECT_FALSE(glTooltips);
    EXPECT_TRUE(glGreeting);
    EXPECT_FALSE(glConfirmExit);
    EXPECT_TRUE(glConfirmFileRun);
    EXPECT_EQ(gcSourceDir, kept);
    EXPECT_EQ(gcNtv2Dir, userDir() + "UserData/");
    EXPECT_EQ(gcImageDir, userDir() + "UserData/");
    EXPECT_TRUE(glTextIntern);
    EXPECT_FALSE(glDBaseIntern);
    EXPECT_EQ(gcTextEditor, "/usr/bin/editor --option=1 \"x y\"");

    // A negative x keeps the five-character width with its sign: -12 becomes "-0012". Together
    // with "00007", "00100" and "00100" that gives the "Ansicht" expected below.
    writeConfig(WINDOWPLACE{-12, 7, 100, 100}, {});
    EXPECT_EQ(get("Farben"), colours44);
    // The gradient pads the same way: -5 gives "-05".
    EXPECT_EQ(get("Gradient"), "-05");
    EXPECT_EQ(get("GradDir"), "1234");
    EXPECT_EQ(get("Ansicht"), "-0012000070010000100");
    EXPECT_EQ(get("Sprache"), "eng");
    EXPECT_EQ(get("Tooltip"), "F");
    EXPECT_EQ(get("Begruessung"), "T");
    EXPECT_EQ(get("EndeNachfrage"), "F");
    EXPECT_EQ(get("DateiPfadQ"), kept);
    EXPECT_EQ(get("DateiPfadN"), userDir() + "UserData/");
    EXPECT_EQ(get("dBaseIntern"), "F");
    EXPECT_EQ(get("TextEditor"), "/usr/bin/editor --option=1 \"x y\"");

    // What was written reads back to the same settings.
    const WINDOWPLACE again = readConfig(721, 655, "ger");
    // "-0012" reads back as -12, so the signed place survives the round trip.
    EXPECT_EQ(again.x, -12);
    EXPECT_EQ(again.y, 7);
    EXPECT_EQ(gnGradient, -5);
    EXPECT_EQ(gnGradientDir, 1234);
    EXPECT_EQ(gcLanguage, "eng");
}

TEST_F(ConfigTest, ColoursFromNineDigitGroups) {
    // Each nine digits are one colour of three three-digit channels: "255000000" is 255,0,0. The
    // first 45 digits give five colours, and the trailing "extra" is ignored when reading.
    put("Farben", "255000000000255000000000255010020030040050060extra");
    readConfig(721, 655, "eng");
    const std::vector<COLOR> expected = {COLOR(255, 0, 0), COLOR(0, 255, 0), COLOR(0, 0, 255),
                                         COLOR(10, 20, 30), COLOR(40, 50, 60)};
    EXPECT_EQ(gaColours, expected);
    // The brushes are rebuilt from the colours just read, one per colour.
    EXPECT_EQ(gaBrushes[4].color(), COLOR(40, 50, 60));
    EXPECT_EQ(gaDefaultColours, defaultColours());
    // The stored text is written back as it was read, "extra" included.
    writeConfig(std::nullopt, {});
    EXPECT_EQ(get("Farben"), "255000000000255000000000255010020030040050060extra");
}

TEST(ShellConfig, PlaceTexts) {
    // Four five-digit groups. With `false` only x and y are written: "00050" then "00060".
    EXPECT_EQ(formatPlace({50, 50, 721, 655}), "00050000500072100655");
    EXPECT_EQ(formatPlace({50, 60, 0, 0}, false), "0005000060");
    // Values too wide for five characters are clamped: x to "-9999", y to "99999".
    EXPECT_EQ(formatPlace({-123456, 123456, 5, 5}), "-9999999990000500005");
    // The groups are read five characters at a time. " 0200" gives 200 despite its blank, "abcde"
    // gives 0, and the short last group "0030" still gives 30.
    const WINDOWPLACE p = parsePlace("00100 0200abcde0030");
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
    EXPECT_EQ(p.width, 0);
    EXPECT_EQ(p.height, 30);
    // Padding counts the sign in the width: -7 at width 3 gives "-07". Longer numbers are never
    // cut: 12345 stays whole.
    EXPECT_EQ(zeroPadded(7, 3), "007");
    EXPECT_EQ(zeroPadded(-7, 3), "-07");
    EXPECT_EQ(zeroPadded(12345, 3), "12345");
}
