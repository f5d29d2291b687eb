// The file transformation settings window on a real main window: opening
// through the Window menu, the transfer on deactivation, a run started from
// its calculate button, the file choice, settings files (overwrite question,
// a failed write, values corrected on load) and the type lists after a
// language switch.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "controls/buttons.h"
#include "controls/menuextra.h"
#include "filesettings/dlgdatei.h"
#include "filesettings/enablerules.h"
#include "filesettings/install.h"
#include "filesettings/kndfile.h"
#include "platform/filedialog.h"
#include "platform/menu.h"
#include "platform/messagebox.h"
#include "shell/config.h"
#include "tests/filetrans/filetrans_fixture.h"
#include "tests/support/dialoginput.h"

namespace {

std::string windowSections(const std::string& lang) {
    const std::string s = dialogtest::DialogInput::numberedSection("DLGDATEI", "D", 22);
    if (lang == "eng")
        return s +
               "[DLGDATEI_DATFORMQ]\r\nTXT=Text\r\nCSV=Csv\r\nDBF=Dbase\r\nSHP=Shape\r\nGEN=Generate\r\n"
               "[DLGDATEI_DATFORMZ]\r\nTXT=Text\r\nCSV=Csv\r\nDBF=Dbase\r\nSHP=Shape\r\nGEN=Generate\r\nKML=Kml\r\n"
               "GPX=Gpx\r\n";
    // Another language orders its rows differently.
    return s +
           "[DLGDATEI_DATFORMQ]\r\nGEN=Generate-Datei\r\nSHP=Shape-Datei\r\nDBF=dBase-Datei\r\nCSV=CSV-Datei\r\n"
           "TXT=Textdatei\r\n"
           "[DLGDATEI_DATFORMZ]\r\nGPX=GPX-Datei\r\nKML=KML-Datei\r\nGEN=Generate-Datei\r\nSHP=Shape-Datei\r\n"
           "DBF=dBase-Datei\r\nCSV=CSV-Datei\r\nTXT=Textdatei\r\n";
}

class WindowTest : public filetranstest::RunTest, protected dialogtest::DialogInput {
protected:
    std::string languageFile() const override {
        return mainwintest::numberedLanguageFile() + windowSections("eng");
    }
    void SetUp() override {
        RunTest::SetUp();
        installFileSettingsWindow();
        platform::setFileDialogHandler(answerWith(chosen, requests));
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            questions.push_back(r.text);
            return answer;
        });
    }
    void TearDown() override {
        platform::setFileDialogHandler(nullptr);
        platform::setMessageBoxHandler(nullptr);
        RunTest::TearDown();
    }

    // Opens the window as the Window menu does.
    DLGDATEI* openFromMenu() {
        shell->PRODATEIPARAMETER();
        WINDOW* w = nullptr;
        if (!shell->WINGET("DATEIKONF", &w))
            return nullptr;
        return dynamic_cast<DLGDATEI*>(w);
    }
    static void click(DLGDATEI& dlg, const std::string& name) {
        CONTROL* c = dlg.controlByName(name);
        ASSERT_NE(c, nullptr) << name;
        if (auto* box = dynamic_cast<CHECKBOX*>(c))
            box->click();
        else if (auto* radio = dynamic_cast<RADIOBUTTON*>(c))
            radio->click();
        else if (auto* button = dynamic_cast<PUSHBUTTON*>(c))
            button->click();
    }
    std::string shownError() const { return goMsg ? goMsg->GETFEHLER() : std::string(); }

    std::string chosen;
    std::vector<platform::FileDialogRequest> requests;
    std::vector<std::string> questions;
    int answer = platform::IDYES;
};

TEST_F(WindowTest, OpensFromTheMenuWithItsControlsAndClosesAgain) {
    DTAKOORDTRANS& w = makeMain();
    w.STANDARDDATEIPARA();
    fileSettingsOf(w)._LNACHKOMMAAUTO = fileSettingsOf(w)._LNACHKOMMAOPT = false;
    DLGDATEI* dlg = openFromMenu();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_3_3")));
    EXPECT_EQ(dlg->CAPTION(), "D 1");

    // 88 controls, ids 100 to 187, in id order; the shaped buttons took
    // their template places over.
    const auto& controls = DLGDATEI::dialogTemplate().controls;
    ASSERT_EQ(controls.size(), 88u);
    for (std::size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(controls[i].id, 100 + static_cast<int>(i));
    for (const auto& t : controls) EXPECT_NE(dlg->controlByName(t.name), nullptr) << t.name;
    for (const char* name : {"BUTHILFEEINGABE", "BUTACHTUNG", "BUTHILFEFILTER", "BUTHILFEAUSGABE", "BUTBERECHNEN"})
        EXPECT_NE(dynamic_cast<GFORMPUSHBUTTON*>(dlg->controlByName(name)), nullptr) << name;
    // The type lists show the language's rows with their codes.
    EXPECT_EQ(dlg->selectedType(false), "TXT");
    EXPECT_EQ(dlg->selectedType(true), "TXT");
    EXPECT_EQ(textOf(*dlg, "DATFORMZIEL"), "Text");

    // Text to text: exactly the seven controls that do not apply are off.
    std::vector<std::string> off;
    for (std::size_t i = 0; i < kGovernedControls; ++i)
        if (!dlg->controlByName(governedControlName(i))->ISENABLED())
            off.push_back(governedControlName(i));
    EXPECT_EQ(off, (std::vector<std::string>{"PUNKTBEZPOS", "TEXT9", "PUNKTBESPOS", "TEXT10", "FELDUEBERNAHME",
                                             "PUNKTOBJEKT", "LINIENOBJEKT"}));

    shell->PRODATEIPARAMETER();
    EXPECT_FALSE(shell->WINGET("DATEIKONF"));
    EXPECT_FALSE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_3_3")));
}

TEST_F(WindowTest, ChangesReachTheMainWindowWhenTheWindowIsLeft) {
    DTAKOORDTRANS& w = makeMain();
    w.STANDARDDATEIPARA();
    DLGDATEI* dlg = openFromMenu();
    ASSERT_NE(dlg, nullptr);
    dlg->SHOW();
    ASSERT_FALSE(fileSettingsOf(w)._LDEZIKOMMAZ);

    click(*dlg, "DEZIKOMMAZ");
    typeInto(*dlg, "ZEICHENXANZAHL", "25");  // corrected on leaving
    EXPECT_EQ(textOf(*dlg, "ZEICHENXANZAHL"), "20");
    EXPECT_FALSE(fileSettingsOf(w)._LDEZIKOMMAZ);  // not before the window is left
    dlg->DEACTIVATE();
    EXPECT_TRUE(fileSettingsOf(w)._LDEZIKOMMAZ);
    EXPECT_EQ(fileSettingsOf(w)._NZEICHENXANZAHL, 20);

    // The two decimal boxes exclude each other; a box reruns the rules.
    click(*dlg, "NACHKOMMAOPT");
    EXPECT_FALSE(dlg->controlByName("NACHKOMMAANZAHL")->ISENABLED());
    click(*dlg, "NACHKOMMAAUTO");
    EXPECT_TRUE(static_cast<CHECKBOX*>(dlg->controlByName("NACHKOMMAAUTO"))->CHECKED());
    EXPECT_FALSE(static_cast<CHECKBOX*>(dlg->controlByName("NACHKOMMAOPT"))->CHECKED());

    // Closing writes what is still pending.
    click(*dlg, "WORTFILTERUND");
    dlg->BUTBEENDEN();
    EXPECT_TRUE(fileSettingsOf(w)._LWORTFILTERUND);
    EXPECT_TRUE(fileSettingsOf(w)._LNACHKOMMAAUTO);
    EXPECT_FALSE(shell->WINGET("DATEIKONF"));
}

TEST_F(WindowTest, CalculateButtonRunsTheFilesChosenInTheWindow) {
    DTAKOORDTRANS& w = window();
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1;2\n3;4\n");
    DLGDATEI* dlg = openFromMenu();
    ASSERT_NE(dlg, nullptr);
    dlg->SHOW();

    chosen = src;
    click(*dlg, "BUTDATEINAMEOEFFNENQ");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].open);
    EXPECT_EQ(requests[0].filterIndex, 2);  // the text files' entry
    ASSERT_EQ(requests[0].filters.size(), 7u);
    EXPECT_EQ(requests[0].filters[1].patterns, "*.txt;*.dat");
    EXPECT_EQ(textOf(*dlg, "DATEINAMEQ"), src);
    EXPECT_EQ(dlg->userExtensionIn(), "txt");

    chosen = tgt;
    const std::string targetFolder = gcTargetDir;
    click(*dlg, "BUTDATEINAMEOEFFNENZ");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1].open);
    EXPECT_TRUE(requests[1].flags & platform::OFN_OVERWRITEPROMPT);
    EXPECT_EQ(requests[1].fileName, targetFolder + "D 19.txt");
    EXPECT_EQ(requests[1].filters.size(), 9u);
    EXPECT_EQ(textOf(*dlg, "DATEINAMEZ"), tgt);
    ASSERT_TRUE(w._LDATEIMODUS);

    // A box ticked in the window counts for the run it starts.
    click(*dlg, "KOORDVERTAUSCHTZ");
    click(*dlg, "BUTBERECHNEN");
    EXPECT_TRUE(fileSettingsOf(w)._LKOORDVERTAUSCHTZ);
    EXPECT_EQ(readFileBytes(tgt), "6.00;2.00\r\n12.00;6.00\r\n");
}

TEST_F(WindowTest, ExtendedTargetIsChosenWithoutOverwriteQuestion) {
    DTAKOORDTRANS& w = makeMain();
    w.STANDARDDATEIPARA();
    DLGDATEI* dlg = openFromMenu();
    ASSERT_NE(dlg, nullptr);
    dlg->SHOW();
    click(*dlg, "DATEIERWEITERN");
    chosen = "";
    click(*dlg, "BUTDATEINAMEOEFFNENZ");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].flags & platform::OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(fileSettingsOf(w)._CDATEINAMEZ.empty());  // cancelled: nothing changed
}

TEST_F(WindowTest, SettingsFilesAskBeforeReplacingAndReportFailedWrites) {
    DTAKOORDTRANS& w = makeMain();
    w.STANDARDDATEIPARA();
    DLGDATEI* dlg = openFromMenu();
    ASSERT_NE(dlg, nullptr);
    dlg->SHOW();
    click(*dlg, "DEZIKOMMAQ");

    const std::string good = files + "set.knd";
    chosen = good;
    dlg->PROKONFSICHERN("Beschreibung");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].open);
    EXPECT_TRUE(requests[0].flags & platform::OFN_OVERWRITEPROMPT);  // the dialog confirms a replacement
    const std::string written = readFileBytes(good);
    EXPECT_EQ(written.rfind("PLANOVEX KND\r\nBeschreibung\r\nTXT\r\n", 0), 0u);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 48);

    // A full disk: reported with text 7, the file name first.
    const std::string full = files + "full.knd";
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    chosen = full;
    dlg->PROKONFSICHERN("Anders");
    EXPECT_EQ(shownError(), full + ": D 7");

    // Loading: the window and at once the main window take the file.
    DLGDATEIWERTE v;
    v.BESCHREIBUNG = "Geladen";
    v.DATFORMQUELL = "CSV";
    v.DATFORMZIEL = "KML";
    v.LINIENOBJEKT = true;
    v.ZEICHENXANZAHL = "77";  // no user could have typed this
    v.LESEPOSITION = "0";
    std::string text = KNDTEXT(v);
    const std::string loaded = files + "load.knd";
    writeFileBytes(loaded, text);
    chosen = loaded;
    EXPECT_EQ(dlg->PROKONFLADEN(), "Geladen");
    EXPECT_EQ(dlg->selectedType(false), "CSV");
    EXPECT_EQ(dlg->selectedType(true), "KML");
    EXPECT_TRUE(fileSettingsOf(w)._LCSVQUELL);
    EXPECT_TRUE(fileSettingsOf(w)._LKMLZIEL);
    EXPECT_TRUE(fileSettingsOf(w)._LLINIENOBJEKT);
    EXPECT_EQ(fileSettingsOf(w)._CDKOM, "Geladen");
    // Values are corrected as typed ones are before they reach the run.
    EXPECT_EQ(textOf(*dlg, "ZEICHENXANZAHL"), "20");
    EXPECT_EQ(fileSettingsOf(w)._NZEICHENXANZAHL, 20);
    EXPECT_EQ(fileSettingsOf(w)._NLESEPOSITION, 1);
    EXPECT_TRUE(dlg->isApplied());

    // A wrong header changes nothing.
    writeFileBytes(loaded, "PLANOVEX KND \r\nX\r\nDBF\r\n");
    EXPECT_EQ(dlg->PROKONFLADEN(), "Geladen");
    EXPECT_EQ(shownError(), loaded + ": D 8");
    EXPECT_TRUE(fileSettingsOf(w)._LCSVQUELL);
}

TEST_F(WindowTest, LanguageSwitchKeepsTheChosenTypes) {
    writeFileBytes(dataDir + "pvx_ger.lng",
                   "[LANGUAGE]\r\nLANG_ISO=ger\r\nLANG_TEXT=Deutsch\r\nLANG_CODEPAGE_FILE=1252\r\n"
                   "LANG_CODEPAGE_COMP=1252\r\n" +
                       windowSections("ger"));
    DTAKOORDTRANS& w = makeMain();
    w.STANDARDDATEIPARA();
    fileSettingsOf(w)._LTEXTQUELL = false;
    fileSettingsOf(w)._LCSVQUELL = true;
    fileSettingsOf(w)._LTEXTZIEL = false;
    fileSettingsOf(w)._LGPXZIEL = true;
    DLGDATEI* dlg = openFromMenu();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->selectedType(false), "CSV");
    EXPECT_EQ(dlg->selectedType(true), "GPX");

    gcLanguage = "ger";
    dlg->SPRACHE();
    gcLanguage = "eng";
    EXPECT_EQ(textOf(*dlg, "DATFORMQUELL"), "CSV-Datei");
    EXPECT_EQ(textOf(*dlg, "DATFORMZIEL"), "GPX-Datei");
    EXPECT_EQ(dlg->selectedType(false), "CSV");
    EXPECT_EQ(dlg->selectedType(true), "GPX");
}

TEST_F(WindowTest, ResetAsksFirst) {
    DTAKOORDTRANS& w = makeMain();
    w.STANDARDDATEIPARA();
    fileSettingsOf(w)._LDEZIKOMMAZ = true;
    DLGDATEI* dlg = openFromMenu();
    ASSERT_NE(dlg, nullptr);
    answer = platform::IDNO;
    click(*dlg, "BUTSTANDARD");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "D 2");
    EXPECT_TRUE(static_cast<CHECKBOX*>(dlg->controlByName("DEZIKOMMAZ"))->CHECKED());
    answer = platform::IDYES;
    click(*dlg, "BUTSTANDARD");
    EXPECT_FALSE(fileSettingsOf(w)._LDEZIKOMMAZ);
    EXPECT_FALSE(static_cast<CHECKBOX*>(dlg->controlByName("DEZIKOMMAZ"))->CHECKED());
    // No files: closing them asks nothing.
    click(*dlg, "BUTDATEISTANDARD");
    EXPECT_EQ(questions.size(), 2u);
}

}  // namespace
