// The about dialog: its information text, the reshaped disclaimer, the web
// and mail buttons.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "foundation/globals.h"
#include "geodesy/trevanto.h"
#include "platform/desktop.h"
#include "platform/guitypes.h"
#include "shell/config.h"
#include "shell/dlgurheber.h"
#include "shell/startup.h"
#include "tests/shell/shell_fixture.h"

namespace {

// Every line of the text (split at CR LF).
std::vector<std::string> linesOf(const std::string& text) {
    // Each piece up to a CR LF becomes a line, and the text after the last break is the final
    // line. So "a\r\nb" gives {"a", "b"}, "a\r\n" gives {"a", ""}, and an empty text gives one
    // empty line: the result is never empty.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        // With no break left, substr to npos takes the rest of the text; otherwise the length is
        // end - start.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        // Skips the two break characters, so the next line starts after the LF.
        start = end + 2;
    }
}

// Saves the language table, the language and the user and protocol folders before SetUp replaces
// them, and TearDown puts them back. Addresses the dialog opens are recorded in opened instead of
// reaching the desktop, and the screen is fixed at 1920 x 1080.
struct UrheberTest : ::testing::Test {
    std::vector<LANGUAGEROW> savedTable;
    std::string savedLanguage, savedUserDir, savedProtocolDir;
    std::vector<std::string> opened;

    void SetUp() override {
        savedTable = gaLanguages;
        savedLanguage = gcLanguage;
        savedUserDir = gcUserDir;
        savedProtocolDir = gcProtocolDir;
        // The table is built from the resources in the source tree, so captions such as "About
        // PLANOVEXpro" come from the real English texts.
        gaLanguages = buildLanguageTable(shelltest::sourceResources());
        gcLanguage = "eng";
        // Fixed folders, each ending in "/", so the information lines can be compared exactly; the
        // data folder line is the user folder plus "UserData/".
        gcUserDir = "/home/surveyor/.local/share/planovex/";
        gcProtocolDir = "/data/Protocols/";
        // The opener reports success for every address and only records it.
        platform::setUrlOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        // The centring check in the dialog test computes (1920 - width) / 2 and (1080 - height) /
        // 2 from these sizes.
        platform::setScreenProvider([] {
            platform::ScreenInfo s;
            s.primaryWidth = s.virtualWidth = 1920;
            s.primaryHeight = s.virtualHeight = 1080;
            return s;
        });
    }
    void TearDown() override {
        // The handlers are unset before the globals are restored, so no later test reaches this
        // fixture's recorder or screen.
        platform::setUrlOpener(nullptr);
        platform::setScreenProvider(nullptr);
        gaLanguages = savedTable;
        gcLanguage = savedLanguage;
        gcUserDir = savedUserDir;
        gcProtocolDir = savedProtocolDir;
        // Runs the deletions still queued with Qt's deferred delete, so objects that ended during
        // this test are freed before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

// reshapeDisclaimer drops the first line and keeps the second with its CR LF. It renames every
// "Trevanto" to "PLANOVEXpro", joins the remaining lines and paragraphs with single spaces and
// rewraps them at 49 characters. For example, "PLANOVEXpro computes coordinates with care. No" is
// 46 characters, and adding " warranty" would make 55, so the break falls there.
TEST(UrheberText, DisclaimerIsReshaped) {
    const std::string rest =
        "Trevanto computes coordinates with care.\r\nNo warranty is given for Trevanto results; check "
        "them at known points before you rely on them in any survey.\r\n\r\nA second paragraph of Trevanto.";
    const std::string full = "Trevanto geodetic library\r\nVersion 3.1, Trevanto core\r\n" + rest;
    const std::string shaped = reshapeDisclaimer(full);
    // The first line goes; the second stays exactly, with its CR LF.
    const std::string second = "Version 3.1, Trevanto core\r\n";
    // ASSERT rather than EXPECT, so the body below is only cut when the prefix really is the
    // second line.
    ASSERT_EQ(shaped.compare(0, second.size(), second), 0);
    const std::string body = shaped.substr(second.size());
    EXPECT_EQ(body,
              "PLANOVEXpro computes coordinates with care. No\r\n"
              "warranty is given for PLANOVEXpro results; check\r\n"
              "them at known points before you rely on them in\r\n"
              "any survey. A second paragraph of PLANOVEXpro.");
    for (const std::string& line : linesOf(body)) EXPECT_LE(line.size(), 49u) << line;
    // Every occurrence is renamed, not only the first.
    EXPECT_EQ(body.find("Trevanto"), std::string::npos);

    // Fewer line breaks: one break shows the second line alone; none makes
    // the whole text the renamed, rewrapped rest.
    struct Case {
        // in is the raw disclaimer and out is the expected result of reshapeDisclaimer.
        std::string in, out;
    } cases[] = {
        {"Trevanto library\r\nOnly Trevanto line", "Only Trevanto line"},
        {"Trevanto library\r\nSecond line\r\n", "Second line\r\n"},
        {"Trevanto says hello", "PLANOVEXpro says hello"},
        {"", ""},
        {"\r\n\r\n  Trevanto  ", "\r\nPLANOVEXpro"},
    };
    // In the last case the empty first line goes and the empty second line stays as a lone CR LF.
    // The rest, "  Trevanto  ", is trimmed of its outer spaces and renamed.
    for (const Case& c : cases) EXPECT_EQ(reshapeDisclaimer(c.in), c.out) << c.in;
}

// Text n of the language section is t[n - 1]. aboutInformation writes each block as a heading with
// ":" and the tab-indented value: program, user, data, protocol, both library versions, system,
// total, free, load. An empty line and the reshaped disclaimer follow. Each "#" in text 4 is
// replaced by the library name.
TEST(UrheberText, InformationBlocksInOrder) {
    std::vector<std::string> t(21, "-");
    t[3] = "Version of #, by #";  // text 4
    t[4] = "OS";
    t[5] = "Free";
    t[14] = "Load";
    t[15] = "Program";
    t[16] = "User";
    t[17] = "Data";
    t[18] = "Total";
    t[20] = "Protocol";
    ABOUTFACTS f;
    f.programDir = "/opt/planovex/bin/";
    f.userDir = "/home/u/planovex/";
    f.protocolDir = "/data/p/";
    f.geodesyVersion = "Version 3 (PROJ 9.1.1)";
    f.graphicsVersion = "12.05 Qt 6.4.2";
    f.operatingSystem = "Debian GNU/Linux 12 (bookworm)";
    f.totalMemory = 16777216.0 * 1024;  // 16 GB
    f.availableMemory = 1536;           // 1.5 KB rounds to 2
    f.memoryLoad = 37;
    f.disclaimer = "Trevanto\r\nLine two\r\nTrevanto rest";
    // Total memory is shown in KB: 16777216 * 1024 bytes / 1024 gives 16777216 KB.
    EXPECT_EQ(aboutInformation(LanguageTexts(t), f),
              "Program:\r\n\t/opt/planovex/bin/\r\n"
              "User:\r\n\t/home/u/planovex/\r\n"
              "Data:\r\n\t/home/u/planovex/UserData/\r\n"
              "Protocol:\r\n\t/data/p/\r\n"
              "Version of Trevanto, by Trevanto:\r\n\tVersion 3 (PROJ 9.1.1)\r\n"
              "Version of Pixmora, by Pixmora:\r\n\t12.05 Qt 6.4.2\r\n"
              "OS:\r\n\tDebian GNU/Linux 12 (bookworm)\r\n"
              "Total:\r\n\t16777216 KB\r\n"
              "Free:\r\n\t2 KB\r\n"
              "Load:\r\n\t37%\r\n"
              "\r\n"
              "Line two\r\nPLANOVEXpro rest");
    // A text 4 without "#" gives the same heading twice.
    t[3] = "Library";
    // The same facts with a text 4 that has no "#" to replace.
    const std::string plain = aboutInformation(LanguageTexts(t), f);
    EXPECT_NE(plain.find("Library:\r\n\tVersion 3 (PROJ 9.1.1)\r\nLibrary:\r\n\t12.05 Qt 6.4.2\r\n"),
              std::string::npos);
}

// osReleaseName prefers PRETTY_NAME, wherever it stands and with LF or CR LF breaks. Without it,
// the name is NAME and VERSION_ID joined by a space. Enclosing double or single quotes are
// removed.
TEST(UrheberText, OperatingSystemAndMemory) {
    EXPECT_EQ(osReleaseName("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                            "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(osReleaseName("NAME=Arch Linux\r\nPRETTY_NAME=\"Arch Linux\"\r\nBUILD_ID=rolling\r\n"),
              "Arch Linux");
    EXPECT_EQ(osReleaseName("NAME='Fedora Linux'\nVERSION_ID=39\n"), "Fedora Linux 39");
    EXPECT_EQ(osReleaseName("PRETTY_NAME=Only Pretty\n"), "Only Pretty");
    EXPECT_EQ(osReleaseName(""), "");
    // Bytes are divided by 1024 and rounded half up: 511 gives 0.499 and so 0, while 512 gives 0.5
    // and so 1. 8.0e12 / 1024 = 7812500000 is beyond 32-bit range and still printed in full.
    EXPECT_EQ(kilobytesText(0), "0 KB");
    EXPECT_EQ(kilobytesText(511), "0 KB");
    EXPECT_EQ(kilobytesText(512), "1 KB");
    EXPECT_EQ(kilobytesText(8.0e12), "7812500000 KB");
}

TEST_F(UrheberTest, DialogShowsTitleVersionInformationAndNote) {
    DATAWINDOW owner(nullptr);
    DLGURHEBER d(&owner);
    // The owner is kept, although the position is taken from the screen alone.
    EXPECT_EQ(d.OWNER(), &owner);
    // Centred on the screen, whoever owns it.
    EXPECT_EQ(d.screenPosition(), (POINT{(1920 - d.SIZE().WIDTH) / 2, (1080 - d.SIZE().HEIGHT) / 2}));
    EXPECT_EQ(d.CAPTION(), "About PLANOVEXpro");
    EXPECT_EQ(d.titleText()->CAPTION(), gcProductTitle);
    EXPECT_EQ(d.versionText()->CAPTION(), "Version " + gcVersion);
    EXPECT_EQ(d.noteText()->CAPTION(),
              "This program is protected by copyright. Distribution only with the maker's permission.");
    EXPECT_EQ(d.addressText()->CAPTION(),
              "PLANOVEX Geosoftware\r\nVermessungsweg 12\r\nD-12345 Kartenstadt, Germany");
    EXPECT_TRUE(d.informationEdit()->READONLY());
    // Ten child controls make up the whole dialog.
    EXPECT_EQ(d.GETALLCHILDREN().size(), 10u);
    EXPECT_EQ(d.okButton()->CONTROLID(), 110);
    EXPECT_TRUE(d.internetButton()->GETFONT().UNDERLINE());

    const std::string info = d.informationEdit()->TEXTVALUE();
    const std::vector<std::string> lines = linesOf(info);
    // The facts of this run; the free memory and the load may move meanwhile.
    const std::vector<std::string> expected = linesOf(aboutInformation(d.texts(), currentAboutFacts()));
    ASSERT_EQ(lines.size(), expected.size());
    ASSERT_GT(lines.size(), 22u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 17 && i != 19) {
            EXPECT_EQ(lines[i], expected[i]) << i;
        }
    }
    EXPECT_EQ(lines[16], "Available memory:");
    EXPECT_EQ(lines[17].substr(lines[17].size() - 3), " KB");
    EXPECT_EQ(lines[18], "Memory load:");
    EXPECT_EQ(lines[19].back(), '%');
    EXPECT_EQ(lines[2], "User folder:");
    EXPECT_EQ(lines[3], "\t" + gcUserDir);
    EXPECT_EQ(lines[5], "\t" + gcUserDir + "UserData/");
    EXPECT_EQ(lines[7], "\t/data/Protocols/");
    EXPECT_EQ(lines[8], "Version of the Trevanto library:");
    EXPECT_EQ(lines[10], "Version of the Pixmora library:");
    EXPECT_EQ(lines[11].compare(0, 10, "\t12.05 Qt "), 0);
    EXPECT_EQ(lines[20], "");
    // The library's own disclaimer: its second line, then the rewrapped rest.
    const char* disclaimer = nullptr;
    // The library fills in a pointer to its disclaimer text, which is expected to hold at least
    // two CR LF breaks.
    getdisclaimer(&disclaimer);
    ASSERT_NE(disclaimer, nullptr);
    const std::string full = disclaimer;
    const std::size_t first = full.find("\r\n");
    // The second library line is the text between the first and the second CR LF.
    EXPECT_EQ(lines[21], full.substr(first + 2, full.find("\r\n", first + 2) - first - 2));
    for (std::size_t i = 22; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 49u);
        EXPECT_EQ(lines[i].find("Trevanto"), std::string::npos);
    }

    // The language is read when the dialog is built, so it is switched before g is constructed; g
    // also has no owner.
    gcLanguage = "ger";
    DLGURHEBER g(nullptr);
    EXPECT_EQ(g.CAPTION(), "\334ber PLANOVEXpro");
    EXPECT_EQ(linesOf(g.informationEdit()->TEXTVALUE())[8], "Version der Bibliothek Trevanto:");
}

TEST_F(UrheberTest, ButtonsOpenThePagesOfTheLanguageAndOkEnds) {
    // Only "ger" gets the /de/ pages, and every other language, "fra" included, gets /en/. The
    // mail address is the same for all.
    for (const char* language : {"ger", "eng", "fra"}) {
        SCOPED_TRACE(language);
        gcLanguage = language;
        opened.clear();
        DLGURHEBER d(nullptr);
        d.internetButton()->click();
        d.productButton()->click();
        d.mailButton()->click();
        // The web and mail buttons leave the dialog open; only OK destroys it.
        EXPECT_FALSE(d.isDestroyed());
        const bool german = std::string(language) == "ger";
        EXPECT_EQ(opened,
                  (std::vector<std::string>{
                      german ? "https://www.planovex.example/de/" : "https://www.planovex.example/en/",
                      german ? "https://www.planovex.example/de/planovexpro.html"
                             : "https://www.planovex.example/en/planovexpro.html",
                      "mailto:info@planovex.example"}));
        d.okButton()->click();
        EXPECT_TRUE(d.isDestroyed());
    }
    DLGURHEBER m(nullptr);
    // A zero timer fires only from an event loop. It can click OK here only if SHOW runs one until
    // the dialog ends, so m is already destroyed when SHOW returns.
    QTimer::singleShot(0, [&] { m.okButton()->click(); });
    m.SHOW();
    EXPECT_TRUE(m.isDestroyed());
}
