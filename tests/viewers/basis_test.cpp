// The viewer base window: row layout, language texts, tool tips, the
// status-bar description, the profile, and the maker that the main window
// uses to open and reuse viewers.
#include <gtest/gtest.h>

#include <string>

#include "controls/statusbar2.h"
#include "foundation/inifiles.h"
#include "foundation/placement.h"
#include "mainwin/dtakoordtrans.h"
#include "platform/controls.h"
#include "platform/dbf.h"
#include "shell/config.h"
#include "shell/winshell.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/dbaseviewers.h"
#include "viewers/install.h"
#include "viewers/protoviewer.h"
#include "viewers/shapeviewers.h"
#include "viewers/textviewers.h"

namespace {

using viewertest::ViewerTest;

class ViewerBasisTest : public ViewerTest {
protected:
    void TearDown() override {
        DTAVIEWERBASIS::setControlUnderCursorFinder({});
        DTAKOORDTRANS::setViewerMaker({});
        ViewerTest::TearDown();
    }
    std::string logFile() {
        const std::string f = files.file("protocol.log");
        writeFileBytes(f, "entry\r\n");
        return f;
    }
};

TEST_F(ViewerBasisTest, RowAlongTheBottomViewAboveIt) {
    DTATEXTPROTO v(nullptr, logFile());
    v.SHOW();
    v.SIZE(DIMENSION{600, 400});
    v.layoutRow();
    const BOUNDINGBOX c = v.CANVASAREA();
    const auto& cs = v.rowControls();
    ASSERT_EQ(cs.size(), 7u);
    // Left: font, refresh, spacer; right: close, help, print.
    EXPECT_EQ(cs[0]->ORIGIN(), (POINT{3, 4}));
    EXPECT_EQ(cs[1]->ORIGIN(), (POINT{68, 4}));
    EXPECT_EQ(cs[2]->ORIGIN(), (POINT{133, 4}));
    EXPECT_FALSE(cs[2]->ISVISIBLE());
    EXPECT_EQ(cs[3]->ORIGIN(), (POINT{c.WIDTH - 63, 4}));
    EXPECT_EQ(cs[4]->ORIGIN(), (POINT{c.WIDTH - 128, 4}));
    EXPECT_EQ(cs[5]->ORIGIN(), (POINT{c.WIDTH - 193, 4}));
    EXPECT_EQ(cs[6]->ORIGIN(), (POINT{0, 29}));
    EXPECT_EQ(cs[6]->SIZE(), (DIMENSION{c.WIDTH, c.HEIGHT - 28}));

    // Narrower than the row and lower than 200: widened to the row, 200 high.
    v.SIZE(DIMENSION{150, 120});
    v.layoutRow();
    const DIMENSION outer = v.SIZE();
    const int frame = outer.WIDTH - v.CANVASAREA().WIDTH;
    const int row = 1 + 5 * (60 + 5) + (12 + 5);
    EXPECT_EQ(outer.WIDTH, frame + row);
    EXPECT_EQ(outer.HEIGHT, 200);
}

TEST_F(ViewerBasisTest, CaptionSizedControlsAndTheDoubleSpacer) {
    const std::string file = files.file("t.txt");
    writeFileBytes(file, "x");
    DTATEXTQUELL v(nullptr, file);
    v.SHOW();
    v.SIZE(DIMENSION{900, 400});
    const auto& cs = v.rowControls();
    ASSERT_EQ(cs.size(), 12u);
    EXPECT_EQ(cs[1], cs[7]);  // the spacer stands twice
    // An empty caption gives width 0; it still takes its gap.
    v.charsetLabel()->CAPTION("");
    v.layoutRow();
    EXPECT_EQ(cs[0]->SIZE().WIDTH, 0);
    // The spacer's place is that of its second slot; the font button
    // follows its first one.
    EXPECT_EQ(cs[2]->ORIGIN().X, 3 + 0 + 5 + 12 + 5);
    // A caption is measured in the control's font; the check box gets room
    // for its square on top.
    v.charsetLabel()->CAPTION("UTF16");
    v.layoutRow();
    EXPECT_EQ(cs[0]->SIZE().WIDTH, GETTEXTSIZE(*cs[0], "UTF16").WIDTH);
    EXPECT_GT(v.oemBox()->SIZE().WIDTH, GETTEXTSIZE(*v.oemBox(), v.oemBox()->CAPTION()).WIDTH);
    EXPECT_EQ(cs[4]->ORIGIN().X, cs[3]->ORIGIN().X + cs[3]->SIZE().WIDTH + 5);
}

TEST_F(ViewerBasisTest, LanguageTextsTooltipsAndStatusDescription) {
    DTATEXTPROTO v(nullptr, logFile());
    EXPECT_EQ(v.CAPTION(), "Protocol file");
    CONTROL* refresh = v.controlByName("BUTAKTUAL");
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->CAPTION(), "Refresh");
    // No texts for the spacer: unchanged.
    EXPECT_EQ(v.controlByName("FITLEER")->GETHYPERLABEL().DESCRIPTION, "");

    // A language switch.
    gcLanguage = "ger";
    v.SPRACHE();
    EXPECT_EQ(v.CAPTION(), "Protokolldatei");
    EXPECT_EQ(refresh->CAPTION(), "Aktualisieren");
    gcLanguage = "eng";

    glTooltips = false;
    v.TOOLTIPNEU();
    EXPECT_FALSE(refresh->USEHLFORTOOLTIP());
    glTooltips = true;
    v.TOOLTIPNEU();
    EXPECT_TRUE(refresh->USEHLFORTOOLTIP());

    // Status bar: the description of the control under the cursor, once
    // per new notification; a control without description changes nothing.
    CONTROL* under = refresh;
    DTAVIEWERBASIS::setControlUnderCursorFinder([&] { return under; });
    DTAVIEWERBASIS::resetLastNotifyId();
    platform::EVENT notify{0x004E, 122, 0};
    v.DISPATCH(notify);
    EXPECT_EQ(shell->statusBar()->CONTROLTEXT(), refresh->GETHYPERLABEL().DESCRIPTION);
    EXPECT_EQ(DTAVIEWERBASIS::lastNotifyId(), 122);
    shell->statusBar()->CONTROLTEXT("other");
    v.DISPATCH(notify);
    EXPECT_EQ(shell->statusBar()->CONTROLTEXT(), "other");
    under = v.controlByName("FITLEER");
    platform::EVENT spacer{0x004E, 123, 0};
    v.DISPATCH(spacer);
    EXPECT_EQ(shell->statusBar()->CONTROLTEXT(), "other");
    EXPECT_EQ(DTAVIEWERBASIS::lastNotifyId(), 123);
}

TEST_F(ViewerBasisTest, PositionAndFontProfile) {
    const std::string ini = userIni();
    struct Case {
        std::string stored;
        POINT origin;
        DIMENSION size;
    };
    // Screen 1920 x 1080.
    const Case cases[] = {
        {"", {50, 50}, {500, 500}},
        {"00100001200060000400", {100, 120}, {600, 400}},
        // x clamped to the screen less 50, the width then to what is left,
        // and the placement keeps 100 pixels on the screen.
        {"99999000000005000050", {1820, 0}, {100, 100}},
        {"xxxxx0001000300abcde", {0, 10}, {300, 100}},  // no number counts as 0
        // Blanks and a plus sign before a field's digits, as every other
        // place reader takes them.
        {"+0100  120 0600+0400", {100, 120}, {600, 400}},
    };
    for (const Case& c : cases) {
        WRITEINISTRING("TextProtoViewer", "Ansicht", c.stored, ini);
        DTATEXTPROTO v(nullptr, logFile());
        EXPECT_EQ(v.SIZE(), c.size) << c.stored;
        EXPECT_EQ(v.ORIGIN(), c.origin) << c.stored;
        v.BUTBEENDEN();
    }
    WRITEINISTRING("TextProtoViewer", "Ansicht", "00100001200060000400", ini);
    WRITEINISTRING("TextProtoViewer", "TextFont", "0700-0150000FLiberation Mono", ini);
    {
        DTATEXTPROTO v(nullptr, logFile());
        EXPECT_EQ(v.fontString(), "0700-0150000FLiberation Mono");
        EXPECT_TRUE(v.textControl()->GETFONT().BOLD());
        v.ORIGIN(POINT{70, 80});
    }
    EXPECT_EQ(GETINISTRING("TextProtoViewer", "Ansicht", ini), "00070000800060000400");
    EXPECT_EQ(GETINISTRING("TextProtoViewer", "TextFont", ini), "0700-0150000FLiberation Mono");
}

TEST_F(ViewerBasisTest, MakerCreatesThenReusesTheRegisteredViewer) {
    installViewers();
    DTAKOORDTRANS& w = makeMain();
    const std::string a = files.file("a.txt");
    const std::string b = files.file("b.txt");
    writeFileBytes(a, "first file\r\n");
    writeFileBytes(b, "second file\r\n");
    glTextIntern = true;
    fileSettingsOf(w)._LTEXTQUELL = true;
    fileSettingsOf(w)._CDATEINAMEQ = a;
    w.PRODATEIBEARBQUELL();
    WINDOW* first = nullptr;
    ASSERT_TRUE(shell->WINGET("TEXTQUELL", &first));
    auto* viewer = dynamic_cast<DTATEXTQUELL*>(first);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->ISVISIBLE());
    EXPECT_EQ(viewer->shownTextUtf8(), "first file\n");
    const int kept = shell->keptWindowCount();

    fileSettingsOf(w)._CDATEINAMEQ = b;
    w.PRODATEIBEARBQUELL();
    WINDOW* second = nullptr;
    ASSERT_TRUE(shell->WINGET("TEXTQUELL", &second));
    EXPECT_EQ(second, first);
    EXPECT_EQ(viewer->_CFILENAME, b);
    EXPECT_EQ(viewer->shownTextUtf8(), "second file\n");
    EXPECT_EQ(shell->keptWindowCount(), kept);

    // The protocol and a dBase target through the same maker.
    gcProtocolDir = files.path();
    writeFileBytes(files.file("protocol.log"), "run\r\nok\r\n");
    runStateOf(w)._LPROTOKOLLOFFEN = true;
    w.PRODATEIBEARBPROTO();
    WINDOW* proto = nullptr;
    ASSERT_TRUE(shell->WINGET("TEXTPROTO", &proto));
    EXPECT_EQ(dynamic_cast<DTATEXTPROTO*>(proto)->textControl()->TEXTVALUE(), "run\r\nok");

    // Closing the viewer lets the next command make a new one.
    viewer->BUTBEENDEN();
    EXPECT_FALSE(shell->WINGET("TEXTQUELL"));
    w.PRODATEIBEARBQUELL();
    ASSERT_TRUE(shell->WINGET("TEXTQUELL", &second));
    EXPECT_EQ(dynamic_cast<DTATEXTQUELL*>(second)->shownTextUtf8(), "second file\n");

    // A dBase target, and the shape keys handed on.
    const std::string table = files.file("target.dbf");
    ASSERT_TRUE(platform::dbf::createTable(table, {{"PUNKT", 'C', 8, 0}}));
    glDBaseIntern = true;
    fileSettingsOf(w)._CDATEINAMEZ = table;
    fileSettingsOf(w)._LTEXTZIEL = fileSettingsOf(w)._LCSVZIEL = fileSettingsOf(w)._LGENERZIEL = false;
    fileSettingsOf(w)._LDBASEZIEL = true;
    w.PRODATEIBEARBZIEL();
    WINDOW* dbase = nullptr;
    ASSERT_TRUE(shell->WINGET("DBASEZIEL", &dbase));
    EXPECT_NE(dynamic_cast<DTADBASEZIEL*>(dbase), nullptr);
    std::unique_ptr<WINDOW> shape = makeViewer("SHAPEZIEL", files.file("none.shp"));
    EXPECT_NE(dynamic_cast<DTASHAPEZIEL*>(shape.get()), nullptr);
    shape.reset();
    EXPECT_EQ(makeViewer("OTHER", a), nullptr);
}

}  // namespace
