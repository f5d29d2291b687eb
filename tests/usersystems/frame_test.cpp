#include "shell/tooldialog.h"

#include <QCoreApplication>
#include <QEvent>

#include "controls/menuextra.h"
#include "platform/menu.h"
#include "controls/statusbar2.h"
#include "foundation/inifiles.h"
#include "geodesy/trevanto.h"
#include "shell/config.h"
#include "tests/usersystems/usersys_fixture.h"
#include "usersystems/dlgbezugsys.h"
#include "usersystems/dlgkoordsys.h"

namespace {

using usersystest::UserSysTest;

class FrameTest : public UserSysTest {};

TEST_F(FrameTest, PlaceIsKeptInTheIniFile) {
    makeMain();
    {
        DLGBEZUGSYS dlg;
        EXPECT_EQ(dlg.ORIGIN(), (POINT{50, 50}));  // first opening
        dlg.SHOW();
        EXPECT_TRUE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_3_1")));
        dlg.ORIGIN(POINT{300, 400});
        dlg.BUTBEENDEN();
        EXPECT_FALSE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_3_1")));
    }
    const std::string stored = GETINISTRING("BezSysFenster", "Ansicht", userIni());
    EXPECT_EQ(stored, "0030000400");
    {
        DLGBEZUGSYS dlg;
        EXPECT_EQ(dlg.ORIGIN(), (POINT{300, 400}));
        dlg.SHOW();
        dlg.SHOW(platform::SW_SHOWMINIMIZED);
        dlg.ORIGIN(POINT{10, 10});
        dlg.BUTBEENDEN();
    }
    EXPECT_EQ(GETINISTRING("BezSysFenster", "Ansicht", userIni()), stored);  // minimised: unchanged
    // Unreadable or short values count as 0 and are pulled onto the desktop.
    WRITEINISTRING("BezSysFenster", "Ansicht", "xx", userIni());
    DLGBEZUGSYS dlg;
    EXPECT_EQ(dlg.ORIGIN(), (POINT{0, 0}));
}

TEST_F(FrameTest, ToolTipsStatusTextAndRegistry) {
    makeMain();
    auto dlg = std::make_unique<DLGKOORDSYS>();
    dlg->SHOW();
    for (CONTROL* c : dlg->GETALLCHILDREN()) EXPECT_TRUE(c->USEHLFORTOOLTIP());
    glTooltips = false;
    dlg->TOOLTIPNEU();
    for (CONTROL* c : dlg->GETALLCHILDREN()) EXPECT_FALSE(c->USEHLFORTOOLTIP());
    // The type radios carry the library's names as caption and description.
    CONTROL* radio = dlg->controlByName("RADIO101");
    const char* name = nullptr;
    ASSERT_TRUE(getusercoordtyp(1, &name));
    EXPECT_EQ(radio->GETHYPERLABEL().DESCRIPTION, name);
    dlg->STATUSDESC(radio);
    EXPECT_EQ(shell->statusBar()->CONTROLTEXT(), name);
    // The mouse resting on a control shows its description; a repeat from
    // the same control changes nothing.
    QEvent enter(QEvent::Enter);
    shell->statusBar()->CONTROLTEXT("other");
    QCoreApplication::sendEvent(dlg->controlByName("RADIO102")->HANDLE(), &enter);
    const char* second = nullptr;
    ASSERT_TRUE(getusercoordtyp(2, &second));
    EXPECT_EQ(shell->statusBar()->CONTROLTEXT(), second);
    shell->statusBar()->CONTROLTEXT("other");
    QCoreApplication::sendEvent(dlg->controlByName("RADIO102")->HANDLE(), &enter);
    EXPECT_EQ(shell->statusBar()->CONTROLTEXT(), "other");
    // A dialog released without closing leaves the registry all the same.
    dlg.reset();
    EXPECT_FALSE(shell->WINGET("KOORDSYS"));
    EXPECT_FALSE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_3_7")));
}

TEST_F(FrameTest, CopyInAfterTheMainWindowLoadedAConfiguration) {
    DTAKOORDTRANS& m = makeMain();
    m.STANDARDBEZSYS();
    auto dlg = std::make_unique<DLGBEZUGSYS>();
    dlg->SHOW();
    userSystemsOf(m)._NVX1 = 42;
    // What the main window does after loading: UEBERNEHMEN to every tool
    // dialog that has it.
    WINDOW* w = nullptr;
    ASSERT_TRUE(shell->WINGET("BEZSYS", &w));
    auto* offer = dynamic_cast<UebernehmenOffer*>(w);
    ASSERT_NE(offer, nullptr);
    offer->UEBERNEHMEN();
    EXPECT_EQ(dlg->control<SINGLELINEEDIT>("VX1")->TEXTVALUE(), "42.0");
}

TEST_F(FrameTest, LanguageSwitchKeepsEntries) {
    DTAKOORDTRANS& m = makeMain();
    m.STANDARDKOORDSYS(3);
    auto dlg = std::make_unique<DLGKOORDSYS>();
    dlg->SHOW();
    typeInto(*dlg, "PAR12", "3");
    dlg->SPRACHE();
    EXPECT_EQ(dlg->control<SINGLELINEEDIT>("PAR12")->TEXTVALUE(), "3.0");
    EXPECT_FALSE(dlg->isApplied());
    EXPECT_EQ(dlg->CAPTION(), "K 1");
}

TEST_F(FrameTest, NumberOfText) {
    const std::pair<const char*, double> cases[] = {
        {"12.5", 12.5}, {" -3", -3}, {"+4.", 4}, {".5", 0.5}, {"abc", 0}, {"", 0}, {"-", 0}, {"7x", 7}, {"1,5", 1},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(numberOfText(text), value) << text;
}

}  // namespace

namespace {

// The texts as the program ships them.
class InstalledTextsTest : public usersystest::UserSysTest {
protected:
    std::string languageFile() const override { return ""; }
};

TEST_F(InstalledTextsTest, DialogsFindTheirSections) {
    makeMain();
    auto koord = std::make_unique<DLGKOORDSYS>();
    auto datum = std::make_unique<DLGBEZUGSYS>();
    EXPECT_EQ(koord->CAPTION(), "User-defined coordinate systems");
    EXPECT_EQ(datum->CAPTION(), "User-defined datum shift");
    EXPECT_EQ(datum->controlByName("TEXTGRUPPE4")->CAPTION(), "Three rotations [sec]");
    EXPECT_EQ(datum->controlByName("BUTBEENDEN")->CAPTION(), "Close window");
    EXPECT_EQ(koord->controlByName("PAR11")->GETHYPERLABEL().DESCRIPTION,
              "Parameter 1 of user-defined coordinate system 1.");
    const std::string ger = readFileBytes(dataDir + "pvx_ger.lng");
    EXPECT_NE(ger.find("[DLGELLIPSOID_STRING]\r\nSTRING_001=Benutzerdefinierte Ellipsoide\r\n"), std::string::npos);
    EXPECT_NE(ger.find("Fenster schlie\xDF" "en"), std::string::npos);
}

}  // namespace
