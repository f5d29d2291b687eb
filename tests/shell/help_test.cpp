// The help display over the program's own pages, the Help menu's topics
// and web pages per language, and F1 / Ctrl+F1.
#include "shell/help.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <algorithm>
#include <fstream>

#include "platform/helpviewer.h"
#include "shell/languages.h"
#include "tests/shell/winshell_fixture.h"

using namespace shelltest;

namespace {

class HelpTest : public ShellWindowTest {
protected:
    // sendEvent delivers the press synchronously, so any shortcut it triggers has run before key
    // returns.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QCoreApplication::sendEvent(shell->HANDLE(), &press);
    }
    // The expected path of a page in the user folder's copy of the help, not in the source
    // resources.
    std::string page(const std::string& language, const std::string& file) const {
        return userDir() + "help/" + language + "/" + file;
    }
};

// The keywords of a page set's index file, in order.
std::vector<std::string> indexKeywords(const std::string& folder) {
    // A missing file gives an empty list, because the first getline already fails.
    std::vector<std::string> keys;
    std::ifstream in(folder + "topics.idx");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != ';')
            keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

}  // namespace

TEST(HelpPages, EveryKeywordHasItsPageInBothLanguages) {
    const std::string help = sourceResources() + "help/";
    const std::vector<std::string> ger = indexKeywords(help + "ger/");
    // Both languages must list the same keywords in the same order, so checking against the German
    // list alone below covers both.
    EXPECT_EQ(ger, indexKeywords(help + "eng/"));
    std::vector<std::string> wanted = {"HelpContents",  "HelpIndex",     "a_gpspositions",
                                       "a_gpsmonitor",  "a_textviewer",  "a_logfile",
                                       "a_dbaseviewer", "a_shapeviewer", "a_spracheauswahl"};
    for (const HELPTOPICCOMMAND& c : helpTopicCommands()) wanted.push_back(c.topic);
    for (const std::string language : {"ger", "eng"}) {
        platform::HELPDISPLAY display(help + language + "/");
        for (const std::string& k : wanted) {
            EXPECT_NE(std::find(ger.begin(), ger.end(), k), ger.end()) << k;
            // pageOf gives a file name relative to the language folder.
            const std::string file = display.pageOf(k);
            EXPECT_TRUE(std::filesystem::exists(help + language + "/" + file)) << language << " " << k;
        }
        // Keywords differ from each other only by their letters, not by case.
        EXPECT_EQ(display.pageOf("A_SYSTEMLISTE"), "a_systemListe.html");
        // An unknown keyword yields an empty file name, not an error.
        EXPECT_EQ(display.pageOf("a_nosuchtopic"), "");
    }
}

TEST_F(HelpTest, TopicCommandsShowTheirPagesOfTheCurrentLanguage) {
    ASSERT_EQ(helpTopicCommands().size(), 13u);
    for (const char* language : {"eng", "ger"}) {
        // The chooser is replaced by a lambda returning the language, so PROSPRACHE switches
        // languages without showing a dialog.
        setLanguageChooser([language](WINDOW&) { return std::optional<std::string>(language); });
        shell->PROSPRACHE();
        platform::HELPDISPLAY* help = shell->helpDisplay();
        for (const HELPTOPICCOMMAND& c : helpTopicCommands()) {
            ASSERT_TRUE(shell->runCommand(c.command)) << c.command;
            EXPECT_EQ(help->shownKeyword(), c.topic);
            // Topic commands look up by alink, unlike F1 below, which uses keyword lookup.
            EXPECT_EQ(help->shownLookup(), platform::HelpLookup::alink);
            EXPECT_EQ(help->shownPage(), page(language, std::string(c.topic) + ".html"));
        }
        ASSERT_NE(help->browser(), nullptr);
        EXPECT_TRUE(help->viewerWindow()->isVisible());
        EXPECT_EQ(help->viewerWindow()->windowTitle().toStdString(), language == std::string("ger")
                                                                         ? "PLANOVEXpro - Liste der Systeme"
                                                                         : "PLANOVEXpro - List of systems");
    }
    // Any other language reads the English pages; a missing topic shows the
    // contents.
    gcLanguage = "fra";
    // No French help pages exist, so the English folder is used.
    shell->SPRACHE();
    shell->HILGPS();
    EXPECT_EQ(shell->helpDisplay()->shownPage(), page("eng", "a_gpsinterface.html"));
    // An unknown topic returns false but still leaves the display on the contents page.
    EXPECT_FALSE(shell->helpDisplay()->SHOW("a_nosuchtopic", platform::HelpLookup::alink));
    EXPECT_EQ(shell->helpDisplay()->shownPage(), page("eng", "index.html"));

    // Other windows' help buttons reach the same display.
    EXPECT_TRUE(showHelpTopic("a_spracheauswahl"));
    EXPECT_EQ(shell->helpDisplay()->shownPage(), page("eng", "a_spracheauswahl.html"));
    shell.reset();
    // After the shell is destroyed there is no display to reach, so the free function returns
    // false.
    EXPECT_FALSE(showHelpTopic("a_spracheauswahl"));
}

TEST_F(HelpTest, F1ShowsTheContentsAndCtrlF1TheKeywordIndex) {
    glGreeting = false;
    shell->SHOW();
    key(Qt::Key_F1);
    platform::HELPDISPLAY* help = shell->helpDisplay();
    EXPECT_EQ(help->shownKeyword(), "HelpContents");
    EXPECT_EQ(help->shownLookup(), platform::HelpLookup::keyword);
    EXPECT_EQ(help->shownPage(), page("eng", "index.html"));
    // Ctrl+F1 goes through the same display and switches the page to the keyword index.
    key(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(help->shownKeyword(), "HelpIndex");
    EXPECT_EQ(help->shownPage(), page("eng", "keywords.html"));
    // The shell's own help request is the contents too.
    shell->HELPREQUEST();
    EXPECT_EQ(help->shownPage(), page("eng", "index.html"));
    // The browser really loaded the page, not just recorded its path.
    EXPECT_NE(help->browser()->toPlainText().toStdString().find("PLANOVEXpro Help"), std::string::npos);
}

TEST_F(HelpTest, WebCommandsOpenTheGermanOrTheEnglishPage) {
    const char* items[] = {"MENUE1_4_8",  "MENUE1_4_16", "MENUE1_4_20",
                           "MENUE1_4_15", "MENUE1_4_22", "MENUE1_4_24"};
    // One list of opened addresses per language, in the order of items; urls is filled by the
    // fixture's opener.
    std::vector<std::string> byLanguage[3];
    const char* languages[] = {"ger", "eng", "fra"};
    for (int l = 0; l < 3; ++l) {
        gcLanguage = languages[l];
        urls.clear();
        for (const char* item : items)
            ASSERT_TRUE(shell->menu()->runItem(shell->menu()->SUCHEITEM(SYMBOL(item)))) << item;
        byLanguage[l] = urls;
    }
    ASSERT_EQ(webCommands().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const WEBCOMMAND& c = webCommands()[i];
        EXPECT_EQ(byLanguage[0][i], c.german) << c.command;
        // An empty English entry falls back to the German address, and French follows English.
        EXPECT_EQ(byLanguage[1][i], *c.english ? c.english : c.german) << c.command;
        EXPECT_EQ(byLanguage[2][i], byLanguage[1][i]) << c.command;
        EXPECT_EQ(std::string(c.german).rfind("https://www.planovex.example/", 0), 0u) << c.command;
    }
    // The five two-language pages differ; the reference page is one.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(byLanguage[0][i] == byLanguage[1][i],
                  std::string(webCommands()[i].command) == "HILREFERENZ1");
    EXPECT_NE(byLanguage[0][5].find(".pdf"), std::string::npos);
    // Every other web link of the program goes the same way.
    shell->OPENURL("mailto:info@planovex.example");
    EXPECT_EQ(urls.back(), "mailto:info@planovex.example");
}

// A desktop without a web browser or opener: the click does not pass
// unseen; an error notice names the address, in the user's language.
TEST_F(HelpTest, AnAddressThatNothingOpensIsNamedInANotice) {
    // This opener records the address but reports failure, as a desktop without any handler would.
    platform::setUrlOpener([this](const std::string& a) {
        urls.push_back(a);
        return false;
    });
    for (const char* language : {"eng", "ger"}) {
        gcLanguage = language;
        shell->SPRACHE();
        ASSERT_TRUE(goMsg);
        // The error flag is cleared before each click, so the check below sees only this attempt.
        goMsg->STATUSFEHLER(false);
        shell->HILAUSZEICHNUNG();
        // webAddress gives the address expected for the current language, which must be the one
        // passed to the opener.
        const std::string address = webAddress("HILAUSZEICHNUNG", language);
        ASSERT_EQ(urls.back(), address);
        EXPECT_TRUE(goMsg->STATUSFEHLER()) << language;
        EXPECT_TRUE(goMsg->errorBox()->ISVISIBLE()) << language;
        const std::string shown = goMsg->GETFEHLER();
        EXPECT_NE(shown.find(address), std::string::npos) << shown;
        EXPECT_NE(shown.find(language == std::string("ger") ? "Webbrowser" : "web browser"), std::string::npos)
            << shown;
    }
    // An address that opens shows nothing.
    platform::setUrlOpener([](const std::string&) { return true; });
    goMsg->STATUSFEHLER(false);
    shell->HILAUSZEICHNUNG();
    EXPECT_FALSE(goMsg->STATUSFEHLER());
}
