// The main window's help buttons: each opens its own page of the help, in
// the language of the program, never the front page in its place.
#include <gtest/gtest.h>

#include <QTextBrowser>
#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/helpviewer.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

// An empty text leaves the installed English language file in place, because SetUp writes
// pvx_eng.lng only when this is not empty. The help pages and their titles are then the real ones,
// not the numbered "Text n" entries.
class HelpButtonsTest : public mainwintest::MainWinTest {
protected:
    std::string languageFile() const override { return {}; }
};

TEST_F(HelpButtonsTest, EachButtonOpensItsOwnPage) {
    // Each command name runs one button. Its topic is the keyword the help display should report,
    // and also the page's file name without ".html".
    const struct {
        const char* button;
        const char* topic;
    } buttons[] = {
        {"BUTTRANSHILFE", "a_koordinatentrafo"}, {"BUTSYSTEMHIL", "a_systemwahl"},
        {"BUT2D3DHIL", "a_2D3D"},                {"BUTEPSGHIL", "a_epsghilfe"},
        {"BUTEPSGLISTE", "a_epsgliste"},         {"BUTNOTATHIL", "a_notationkoord"},
        {"BUTKOPEINFHIL", "a_kopiereneinfuegen"}, {"BUTITRSHIL", "a_itrs"},
        {"BUTEINHEITHIL", "a_einheitauswahl"},   {"BUTAUTOBEZHIL", "a_autobez"},
        {"BUTBERGRENZHIL", "a_bergrenz"},        {"BUTBEZWECHSHIL", "a_bzw"},
    };
    // The installed pages, as the program finds them in the user's folder.
    for (const char* language : {"ger", "eng"}) {
        // Both languages' help folders are copied recursively from the source resources into the
        // user folder. overwrite_existing lets the copy succeed when the files are already there.
        const std::string from = shelltest::sourceResources() + "help/" + language;
        const std::string to = gcUserDir + "help/" + language;
        std::filesystem::create_directories(to);
        std::filesystem::copy(from, to, std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    }
    DTAKOORDTRANS& w = makeMain();
    for (const char* language : {"ger", "eng"}) {
        SCOPED_TRACE(language);
        // The global language is set first and then the shell is told to switch, so the help
        // display fetched next uses that language's folder.
        gcLanguage = language;
        shell->SPRACHE();
        platform::HELPDISPLAY* help = shell->helpDisplay();
        ASSERT_TRUE(help);
        const std::string folder = gcUserDir + "help/" + language + "/";
        // Titles are collected per language, since each pass starts a fresh vector. A second
        // button showing an already seen page, such as the front page, repeats a title and fails
        // the count check.
        std::vector<std::string> titles;
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.button);
            ASSERT_TRUE(w.runCommand(b.button));
            EXPECT_EQ(help->shownKeyword(), b.topic);
            EXPECT_EQ(help->shownPage(), folder + b.topic + ".html");
            ASSERT_TRUE(help->browser());
            const std::string title = help->browser()->documentTitle().toStdString();
            // Every page must start with the common title prefix. rfind at position 0 only matches
            // at the start, so a page without it fails.
            EXPECT_EQ(title.rfind("PLANOVEXpro - ", 0), 0u) << title;
            EXPECT_EQ(std::count(titles.begin(), titles.end(), title), 0) << title;
            titles.push_back(title);
        }
    }
    // gcLanguage is set back to English because the fixture's TearDown resets other globals but
    // not this one.
    gcLanguage = "eng";
}

}  // namespace
