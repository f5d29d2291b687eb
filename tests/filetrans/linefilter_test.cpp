// The line filter folds the source line with the same ANSI letters as the
// filter and selection words, so words with umlauts and accents match.
#include "filetrans/formats.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

TEST(LineFilter, WordsWithUmlautsMatchTheirLowerCaseInTheLine) {
    RUNSETTINGS w = filetranstest::textSettings();
    RUNTEXTS texts;
    // Words as the settings store them: upper-cased, Windows-1252 bytes.
    const std::string mueller = "M\xDC" "LLER";      // MÜLLER
    const std::string eglise = "\xC9" "GLISE";        // ÉGLISE
    const std::string line = "Punkt M\xFC" "ller 1 2";  // Punkt Müller 1 2
    w._LFILTERKOPIE = false;

    w._LWORTFILTERAKTIV = true;
    w._NWORTFILTERCOUNT = 1;
    w._CWORTFILTER1 = mueller;
    EXPECT_EQ(FILTERZEILE(w, texts, line, 10), lesestatus::FILTERED_DROP);
    EXPECT_EQ(FILTERZEILE(w, texts, "Punkt Meier 1 2", 10), lesestatus::READ);
    w._CWORTFILTER1 = eglise;
    EXPECT_EQ(FILTERZEILE(w, texts, "\xE9" "glise 3 4", 10), lesestatus::FILTERED_DROP);
    w._LWORTFILTERAKTIV = false;

    w._LWORTSELEKTAKTIV = true;
    w._NWORTSELEKTCOUNT = 1;
    w._CWORTSELEKT1 = mueller;
    EXPECT_EQ(FILTERZEILE(w, texts, line, 10), lesestatus::READ);
    EXPECT_EQ(FILTERZEILE(w, texts, "Punkt Meier 1 2", 10), lesestatus::FILTERED_DROP);
}

}  // namespace
