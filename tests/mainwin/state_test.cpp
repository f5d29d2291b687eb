// The main window's state, lifecycle and event handlers, with a real shell
// as owner over a scratch installation, a manual clock and the started
// geodetic library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "controls/menuextra.h"
#include "controls/statusbar2.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "platform/guitimer.h"
#include "platform/message.h"
#include "shell/winshell.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

// A tool window registered in the shell as the registering windows do.
class Tool : public DATAWINDOW {
public:
    // Registers the tool in the running shell under its key and kind, with a "pvx_"-prefixed
    // second name and a trailing 1. The lock test needs these registrations so that the main
    // window's interface lock can find each tool through the shell. goShell must be set when a
    // Tool is built.
    Tool(const std::string& key, int kind) { goShell->REGISTERCHILD(this, key, kind, "pvx_" + key, 1); }
    // Unregisters only while a shell still exists, so a tool that outlives the shell never calls
    // through a cleared global.
    ~Tool() override {
        if (goShell)
            goShell->REMOVECHILD(this);
    }
};

// Reads the colour the Qt widget paints as its background (the palette's Window role), not the
// control's own brush property. The checks therefore see what actually reached the widget.
QColor shownColour(CONTROL* c) { return c->HANDLE()->palette().color(QPalette::Window); }

// Main-window fixture with a language file of numbered texts plus a few control texts. It also
// owns the tool windows that the lock tests register.
class MainWindowTest : public mainwintest::MainWinTest {
protected:
    // The numbered texts and a few control texts.
    std::string languageFile() const override {
        // Appends captions and descriptions for four controls under [DTAKOORDTRANS_CONTROL]. Any
        // control not listed keeps its built-in caption, which the construction test relies on for
        // the target EPSG button.
        return mainwintest::numberedLanguageFile() +
               "[DTAKOORDTRANS_CONTROL]\r\nBUTEPSGQ_C=Use EPSG code\r\nKOORDQX_D=Source easting\r\n"
               "BUTBERECHNEN_D=Calculate\r\nTEXT7_C=Height\r\n";
    }
    // The order matters here. The tools are destroyed while the shell still exists, so their
    // destructors can unregister them. The static cursor reader installed by the status-bar test
    // is reset to an empty function so it cannot reach later tests.
    void TearDown() override {
        tools.clear();
        DTAKOORDTRANS::setCursorReader({});
        MainWinTest::TearDown();
    }
    // True when the shell's menu item of this symbol name is disabled. Used to see which commands
    // the interface lock turns off.
    bool menuDisabled(const char* item) const { return shell->menu()->ISDISABLED(SYMBOL(item)); }

    // Held here so each tool lives for the whole test and is released in TearDown before the shell
    // goes.
    std::vector<std::unique_ptr<Tool>> tools;
};

// ---------------------------------------------------------------- construction

TEST_F(MainWindowTest, ConstructionSetsTheStartState) {
    // Set beforehand so the test proves construction resets the global 3D flag instead of
    // inheriting it.
    gl3DMode = true;  // whatever it held before: the window starts in 2D
    DTAKOORDTRANS& w = makeMain(false);
    EXPECT_EQ(goMainWin, &w);
    // 100 is the setting that the decimals fields show as "A", as the decimals test below traces.
    // Both source and target start there.
    EXPECT_EQ(selectionOf(w)._NNKSSOLLQ, 100);
    EXPECT_EQ(selectionOf(w)._NNKSSOLLZ, 100);
    EXPECT_FALSE(w._LDATEIMODUS);
    EXPECT_FALSE(runStateOf(w)._LPROTOKOLLOFFEN);
    EXPECT_FALSE(runStateOf(w)._LPROTOKOLLIEREN);
    // _LSTREIFENQUELL follows the source system that the profile restored.
    EXPECT_FALSE(ntv2Of(w)._LZUORDAUTONTV2);
    // Both file names start empty, and the run status starts at 0.
    EXPECT_TRUE(fileSettingsOf(w)._CDATEINAMEQ.empty() && fileSettingsOf(w)._CDATEINAMEZ.empty());
    EXPECT_EQ(runStateOf(w)._NLAUFSTATUS, 0);
    // Although gl3DMode was true before construction, it is now false, and the radio pair agrees
    // with it.
    EXPECT_FALSE(gl3DMode);
    EXPECT_TRUE(controlsOf(w).oCCRADIO2D->PRESSED());
    EXPECT_FALSE(controlsOf(w).oCCRADIO3D->PRESSED());

    // Every control of the four groups wears its group's colour: the
    // editable edits user colour 1, the result edits 2, the twelve
    // selection lists 3, the fifteen small shaped buttons 4 (the source
    // height, a result-like field in 2D, wears 2).
    const MAINCONTROLS& c = controlsOf(w);
    // Expected colours for user colours 1 to 3. Colour 4 of the buttons is checked through their
    // brush as COLOR(255, 200, 200). The first loop covers the six editable source and EPSG
    // fields.
    const QColor editable(255, 255, 200), result(200, 255, 200), lists(200, 200, 255);
    for (CONTROL* edit : std::initializer_list<CONTROL*>{c.oDCKOORDQX, c.oDCKOORDQY, c.oDCNKSSOLLQ, c.oDCNKSSOLLZ,
                                                         c.oDCSLEEPSGQ, c.oDCSLEEPSGZ})
        EXPECT_EQ(shownColour(edit), editable) << edit->NAME();
    // The four result-like fields, including the source height, which is read-only in 2D.
    for (CONTROL* edit : std::initializer_list<CONTROL*>{c.oDCKOORDZX, c.oDCKOORDZY, c.oDCELLHGTZ, c.oDCELLHGTQ})
        EXPECT_EQ(shownColour(edit), result) << edit->NAME();
    // Six source and six target selection lists, all in list colour 3.
    for (CONTROL* list : std::initializer_list<CONTROL*>{c.oDCCOMKONTQ, c.oDCCOMLANDQ, c.oDCCOMKOORDQ, c.oDCCOMBEZQ,
                                                         c.oDCCOMEINHQ, c.oDCCOMSTRQ, c.oDCCOMKONTZ, c.oDCCOMLANDZ,
                                                         c.oDCCOMKOORDZ, c.oDCCOMBEZZ, c.oDCCOMEINHZ, c.oDCCOMSTRZ})
        EXPECT_EQ(shownColour(list), lists) << list->NAME();
    // All fifteen small shaped buttons carry colour 4 in their brush rather than in the palette.
    for (GFORMPUSHBUTTON* b :
         {c.oCCBUTSYNCQUELL, c.oCCBUTEXCHANGE, c.oCCBUTSYNCZIEL, c.oCCBUTKOPEINFHIL, c.oCCBUTRECHOPINFO,
          c.oCCBUTNOTATHIL, c.oCCBUTEPSGHIL, c.oCCBUTEPSGLISTE, c.oCCBUTSYSTEMHIL, c.oCCBUTBEZWECHSHIL,
          c.oCCBUTITRSHIL, c.oCCBUTEINHEITHIL, c.oCCBUT2D3DHIL, c.oCCBUTAUTOBEZHIL, c.oCCBUTBERGRENZHIL})
        EXPECT_EQ(b->BACKGROUND().color(), COLOR(255, 200, 200)) << b->NAME();
    // The source easting has the focus: the shell's edit commands work on it.
    const std::optional<EDITFOCUS> focus = w.editFocus();
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->field, EDITFOCUS::SOURCE);

    // Pills for the first three buttons and the calculate button.
    for (GFORMPUSHBUTTON* b : {controlsOf(w).oCCBUTSYNCQUELL, controlsOf(w).oCCBUTEXCHANGE,
                               controlsOf(w).oCCBUTSYNCZIEL, controlsOf(w).oCCBUTBERECHNEN}) {
        // Form 0 with a corner value equal to the smaller side gives the pill shape. For example,
        // a button 120 wide and 30 high must have _NCORNER 30.
        const DIMENSION s = b->SIZE();
        EXPECT_EQ(b->_WFORM, 0);
        EXPECT_EQ(b->_NCORNER, std::min(s.WIDTH, s.HEIGHT));
    }
    // The calculate button uses none of the stretch, fit-form or picture-inside options.
    EXPECT_FALSE(controlsOf(w).oCCBUTBERECHNEN->_LSTRETCH || controlsOf(w).oCCBUTBERECHNEN->_LFITFORM ||
                 controlsOf(w).oCCBUTBERECHNEN->_LPICINSIDE);

    // Catalogue lists: the continents in both continent lists, units loaded.
    ASSERT_TRUE(ownOf(w)._AKONTINENTE);
    // Compares the two handles, so the window's continent list is the catalogue's own list. Both
    // continent combo boxes are filled from it.
    EXPECT_EQ(ownOf(w)._AKONTINENTE, ownOf(w)._OKATALOG._AKONTINENTE);
    // One combo item per continent in each list, so each item count equals the list size.
    EXPECT_EQ(controlsOf(w).oDCCOMKONTQ->ITEMCOUNT(), static_cast<int>(ownOf(w)._AKONTINENTE->size()));
    EXPECT_EQ(controlsOf(w).oDCCOMKONTZ->ITEMCOUNT(), static_cast<int>(ownOf(w)._AKONTINENTE->size()));
    // The unit list is loaded at construction and is not empty.
    ASSERT_TRUE(ownOf(w)._AEINHEITEN);
    EXPECT_FALSE(ownOf(w)._AEINHEITEN->empty());

    // Texts of the current language; the EPSG lines show text 83.
    EXPECT_EQ(w._ASPRACHE(83), "Text 83");
    // Caption and description come from the [DTAKOORDTRANS_CONTROL] section written by
    // languageFile.
    EXPECT_EQ(controlsOf(w).oCCBUTEPSGQ->GETHYPERLABEL().CAPTION, "Use EPSG code");
    EXPECT_EQ(controlsOf(w).oDCKOORDQX->GETHYPERLABEL().DESCRIPTION, "Source easting");
    EXPECT_EQ(controlsOf(w).oDCTEXT11->CAPTION(), "Text 83");
    EXPECT_EQ(controlsOf(w).oDCTEXT12->CAPTION(), "Text 83");
    // A control without a text in the file keeps its default caption.
    EXPECT_EQ(controlsOf(w).oCCBUTEPSGZ->GETHYPERLABEL().CAPTION, "EPSG-Code verwenden");
    // With tooltips on, the hyperlabel's description serves as the tooltip.
    EXPECT_TRUE(controlsOf(w).oDCKOORDQX->USEHLFORTOOLTIP());
}

// Whether code outside the window can name this field of a T.
#define OUTSIDE_CAN_NAME(field)                                                                     \
    template <class T, class = void>                                                              \
    struct outsideCanName##field : std::false_type {};                                            \
    template <class T>                                                                            \
    struct outsideCanName##field<T, std::void_t<decltype(std::declval<T&>().field)>> : std::true_type {};
// Each use defines a trait outsideCanName<field><T>, named by pasting the field onto
// outsideCanName. It is true only if an expression naming that member compiles from this file.
// Inaccessible or absent members make the specialisation fail substitution, so the trait falls
// back to false.
OUTSIDE_CAN_NAME(_NNKSSOLLQ)
OUTSIDE_CAN_NAME(_NNKSMAXZX)
OUTSIDE_CAN_NAME(_NKOORDTYPQ)
OUTSIDE_CAN_NAME(_LSTREIFENZIEL)
OUTSIDE_CAN_NAME(_AKOORDSYSTEMEQ)
OUTSIDE_CAN_NAME(_CHKOM)
OUTSIDE_CAN_NAME(_OFOCUS)
OUTSIDE_CAN_NAME(_OKATALOG)
OUTSIDE_CAN_NAME(_AKONTINENTE)
OUTSIDE_CAN_NAME(_AEINGABEFELDER)
OUTSIDE_CAN_NAME(_AFORMBUTTONS)
OUTSIDE_CAN_NAME(oCCBUTBERECHNEN)
OUTSIDE_CAN_NAME(oDCKOORDQX)
OUTSIDE_CAN_NAME(oDCTEXT6)
#undef OUTSIDE_CAN_NAME

TEST(MainWindowOwnership, OnlyTheWindowWritesTheSelectionAndItsOwnState) {
    // The selection is read as a whole, through the window.
    EXPECT_TRUE(outsideCanName_NNKSSOLLQ<const SYSTEMSELECTION>::value);
    // The window hands the selection out only as a const reference, so outside code can read it
    // but cannot assign to it.
    EXPECT_TRUE((std::is_same_v<decltype(std::declval<const DTAKOORDTRANS&>().systemSelection()),
                                const SYSTEMSELECTION&>));
    // None of these selection members can be named directly on the window type from outside.
    EXPECT_FALSE(outsideCanName_NNKSSOLLQ<DTAKOORDTRANS>::value);
    EXPECT_FALSE(outsideCanName_NNKSMAXZX<DTAKOORDTRANS>::value);
    EXPECT_FALSE(outsideCanName_NKOORDTYPQ<DTAKOORDTRANS>::value);
    EXPECT_FALSE(outsideCanName_LSTREIFENZIEL<DTAKOORDTRANS>::value);
    EXPECT_FALSE(outsideCanName_AKOORDSYSTEMEQ<DTAKOORDTRANS>::value);
    // The comment, the focus, the catalogue and the control groups are the window's own.
    EXPECT_FALSE(outsideCanName_CHKOM<DTAKOORDTRANS>::value);
    // The focus, the catalogue, the continent list and the control groups are all unreachable from
    // outside.
    EXPECT_FALSE(outsideCanName_OFOCUS<DTAKOORDTRANS>::value);
    EXPECT_FALSE(outsideCanName_OKATALOG<DTAKOORDTRANS>::value);
    EXPECT_FALSE(outsideCanName_AKONTINENTE<DTAKOORDTRANS>::value);
    EXPECT_FALSE(outsideCanName_AEINGABEFELDER<DTAKOORDTRANS>::value);
    EXPECT_FALSE(outsideCanName_AFORMBUTTONS<DTAKOORDTRANS>::value);
    // So are the controls: outside code calculates, shows a status and reads
    // values through the window, and its layout alone hands them out.
    EXPECT_FALSE(outsideCanNameoCCBUTBERECHNEN<DTAKOORDTRANS>::value);
    EXPECT_FALSE(outsideCanNameoDCKOORDQX<DTAKOORDTRANS>::value);
    // The label cannot be named through DTAKOORDTRANS_VO either. The MAINCONTROLS layout, however,
    // exposes it publicly, as the last check shows.
    EXPECT_FALSE(outsideCanNameoDCTEXT6<DTAKOORDTRANS_VO>::value);
    EXPECT_TRUE(outsideCanNameoDCTEXT6<const MAINCONTROLS>::value);
}

// The window's timer 1 drives the run flag, and the manual clock makes the firing exact.
TEST_F(MainWindowTest, TimersTickTheRunFlagAndTheShell) {
    DTAKOORDTRANS& w = makeMain();
    EXPECT_GE(timers->activeCount(), 2);  // shell timer 1 and the indicator timer
    EXPECT_FALSE(runStateOf(w)._LTIMERTICK);
    // Arms timer 1 with a 500 ms interval. Advancing the clock by exactly 500 ms fires it once,
    // which sets _LTIMERTICK.
    w.SETTIMERID(1, 500);  // as the file engine does for a run
    timers->advance(500);
    EXPECT_TRUE(runStateOf(w)._LTIMERTICK);
}

// ---------------------------------------------------------------- destroy

TEST_F(MainWindowTest, DestroyReleasesGroupsListsAndTexts) {
    DTAKOORDTRANS& w = makeMain();
    // Gives DESTROY something to release: three-entry source system and target reference arrays,
    // plus two dBase text lists.
    selectionOf(w)._AKOORDSYSTEMEQ = makeArray(3);
    selectionOf(w)._ABEZUGSSYSTEMEZ = makeArray(3);
    runStateOf(w).texts._ADBASEVOR = {"a", "b"};
    runStateOf(w).texts._ADBASENACH = {"c", "d"};
    // Taken before DESTROY, to show that destroying disarms at least one timer.
    const int before = timers->activeCount();
    w.DESTROY();
    EXPECT_TRUE(w.isDestroyed());
    // All three edit groups are emptied, as are the form buttons, and the tracked focus is nulled.
    EXPECT_TRUE(ownOf(w)._AEINGABEFELDER.empty() && ownOf(w)._AZIELFELDER.empty() && ownOf(w)._AAUSWAHLFELDER.empty());
    EXPECT_TRUE(ownOf(w)._AFORMBUTTONS.empty());
    EXPECT_EQ(ownOf(w)._OFOCUS, nullptr);
    // Both selection arrays and the window's own system lists end up null.
    EXPECT_FALSE(selectionOf(w)._AKOORDSYSTEMEQ || selectionOf(w)._ABEZUGSSYSTEMEZ || ownOf(w)._AKOORDSYSTEME || ownOf(w)._ABEZUGSSYSTEME);
    EXPECT_TRUE(runStateOf(w).texts._ADBASEVOR.empty() && runStateOf(w).texts._ADBASENACH.empty());
    // The language texts are released too.
    EXPECT_TRUE(w._ASPRACHE.empty());
    EXPECT_LT(timers->activeCount(), before);
    // The window object stays valid, and deleting it leaves no stale global.
    main.reset();
    EXPECT_EQ(goMainWin, nullptr);
}

// ---------------------------------------------------------------- size and colours

TEST_F(MainWindowTest, FillsTheShellCanvas) {
    DTAKOORDTRANS& w = makeMain();
    // Resizes the shell and lets Qt deliver the resize before GROESSENEU recomputes the layout.
    // The window must then sit at 0,0 with the canvas's reported width and height.
    shell->SIZE(DIMENSION{800, 600});
    QApplication::processEvents();
    w.GROESSENEU();
    const BOUNDINGBOX canvas = shell->CANVASAREA();
    EXPECT_EQ(w.ORIGIN(), (POINT{0, 0}));
    EXPECT_EQ(w.SIZE(), (DIMENSION{canvas.WIDTH, canvas.HEIGHT}));
}

TEST_F(MainWindowTest, ColoursGoToTheGroupsAndFollowReplacedBrushes) {
    // Start colours per group: edits 1, results 2, lists 3, buttons 4.
    DTAKOORDTRANS& w = makeMain();
    EXPECT_EQ(shownColour(controlsOf(w).oDCKOORDQX), QColor(255, 255, 200));
    EXPECT_EQ(shownColour(controlsOf(w).oDCKOORDZY), QColor(200, 255, 200));
    EXPECT_EQ(shownColour(controlsOf(w).oDCCOMSTRZ), QColor(200, 200, 255));
    EXPECT_EQ(controlsOf(w).oCCBUTSYNCQUELL->BACKGROUND().color(), COLOR(255, 200, 200));
    EXPECT_EQ(controlsOf(w).oCCBUTBERECHNEN->BACKGROUND().color(), COLOR(255, 200, 200));
    // In 2D the source height looks like a result field.
    EXPECT_EQ(shownColour(controlsOf(w).oDCELLHGTQ), QColor(200, 255, 200));

    // A group whose brush is unchanged is left alone: a control coloured
    // otherwise in between keeps its colour.
    controlsOf(w).oDCKOORDQY->BACKGROUND(BRUSH(COLOR(1, 2, 3)));
    controlsOf(w).oCCBUTRECHOPINFO->BACKGROUND(BRUSH(COLOR(4, 5, 6)));
    w.FARBENNEU();
    EXPECT_EQ(shownColour(controlsOf(w).oDCKOORDQY), QColor(1, 2, 3));
    EXPECT_EQ(controlsOf(w).oCCBUTRECHOPINFO->BACKGROUND().color(), COLOR(4, 5, 6));

    // A replaced brush recolours its whole group.
    gaBrushes[0] = BRUSH(COLOR(10, 20, 30));
    gaBrushes[3] = BRUSH(COLOR(40, 50, 60));
    w.FARBENNEU();
    EXPECT_EQ(shownColour(controlsOf(w).oDCKOORDQY), QColor(10, 20, 30));
    EXPECT_EQ(shownColour(controlsOf(w).oDCSLEEPSGZ), QColor(10, 20, 30));
    EXPECT_EQ(controlsOf(w).oCCBUTRECHOPINFO->BACKGROUND().color(), COLOR(40, 50, 60));
    EXPECT_EQ(controlsOf(w).oCCBUTBERECHNEN->BACKGROUND().color(), COLOR(40, 50, 60));
    // Brush 1 did not change, so the source height keeps the result colour in 2D and stays
    // read-only.
    EXPECT_EQ(shownColour(controlsOf(w).oDCELLHGTQ), QColor(200, 255, 200));
    EXPECT_TRUE(controlsOf(w).oDCELLHGTQ->READONLY());

    // Without user brushes nothing breaks.
    gaBrushes.clear();
    w.FARBENNEU();
}

TEST_F(MainWindowTest, ToolTipsFollowTheSwitch) {
    DTAKOORDTRANS& w = makeMain();
    // With the switch off, every child drops its hyperlabel tooltip. Switching it back on restores
    // the tooltip on the calculate button.
    glTooltips = false;
    w.TOOLTIPNEU();
    for (CONTROL* c : w.GETALLCHILDREN()) EXPECT_FALSE(c->USEHLFORTOOLTIP()) << c->NAME();
    glTooltips = true;
    w.TOOLTIPNEU();
    EXPECT_TRUE(controlsOf(w).oCCBUTBERECHNEN->USEHLFORTOOLTIP());
}

// ---------------------------------------------------------------- input filter

TEST_F(MainWindowTest, CommasInSourceFieldsBecomePointsWithTheCaretKept) {
    DTAKOORDTRANS& w = makeMain();
    // qobject_cast yields null if the handle is not a QLineEdit, and the ASSERT stops before any
    // dereference.
    auto* edit = qobject_cast<QLineEdit*>(controlsOf(w).oDCKOORDQX->HANDLE());
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    // Typing "12,5" is rewritten to "12.5". The length stays at 4, so the caret stays at the end,
    // position 4.
    edit->insert("12,5");
    EXPECT_EQ(controlsOf(w).oDCKOORDQX->TEXTVALUE(), "12.5");
    EXPECT_EQ(edit->cursorPosition(), 4);

    // The caret in the middle stays where it was.
    edit->setText("7");
    // The caret sits at 0 before "7". Inserting five characters leaves "1,2,37" with the caret at
    // 5. The filter turns this into "1.2.37" and puts the caret back at 5, not at the end (6).
    edit->setCursorPosition(0);
    edit->insert("1,2,3");
    EXPECT_EQ(controlsOf(w).oDCKOORDQX->TEXTVALUE(), "1.2.37");
    EXPECT_EQ(edit->cursorPosition(), 5);

    // Text set from code passes the filter as well, here in the source height.
    controlsOf(w).oDCELLHGTQ->TEXTVALUE("3,25");
    EXPECT_EQ(controlsOf(w).oDCELLHGTQ->TEXTVALUE(), "3.25");
    // Target fields and EPSG fields are not filtered.
    controlsOf(w).oDCKOORDZX->TEXTVALUE("1,5");
    EXPECT_EQ(controlsOf(w).oDCKOORDZX->TEXTVALUE(), "1,5");

    // During a file run the filter stands still.
    glFileRunning = true;
    // While glFileRunning is true, even a source field keeps the comma.
    controlsOf(w).oDCKOORDQY->TEXTVALUE("4,5");
    EXPECT_EQ(controlsOf(w).oDCKOORDQY->TEXTVALUE(), "4,5");
}

TEST_F(MainWindowTest, DecimalsFieldsTakeDigitsAutomaticAndNormalised) {
    DTAKOORDTRANS& w = makeMain();
    // One case: the typed text, the setting before, the expected setting after, and the text the
    // field should show.
    struct Case {
        std::string typed;
        uint16_t before;
        uint16_t after;
        std::string shown;
    };
    // Traced: a digit sets the value itself ("9" gives 9). "N" gives 1000 and "A" gives 100. Any
    // other text, such as "X", is refused, and the field shows the current setting instead: 100 as
    // "A", 1000 as "N", 4 as "4". Empty input leaves 7 shown as "7".
    const Case cases[] = {
        {"0", 100, 0, "0"},   {"9", 100, 9, "9"},     {"N", 100, 1000, "N"}, {"A", 3, 100, "A"},
        {"X", 100, 100, "A"}, {"X", 1000, 1000, "N"}, {"X", 4, 4, "4"},      {"", 7, 7, "7"},
    };
    for (const Case& c : cases) {
        // Each case runs against both the source and the target decimals field, each paired with
        // its own setting.
        for (auto [edit, setting] : {std::pair{controlsOf(w).oDCNKSSOLLQ, &selectionOf(w)._NNKSSOLLQ},
                                     std::pair{controlsOf(w).oDCNKSSOLLZ, &selectionOf(w)._NNKSSOLLZ}}) {
            *setting = c.before;
            // Typing "Z" first makes the next TEXTVALUE a real change even when the typed text
            // equals the shown one. The setting is then restored so the case starts from its own
            // before value.
            edit->TEXTVALUE("Z");  // a start text that is replaced at once
            *setting = c.before;
            edit->TEXTVALUE(c.typed);
            EXPECT_EQ(*setting, c.after) << edit->NAME() << " typed '" << c.typed << "'";
            EXPECT_EQ(edit->TEXTVALUE(), c.shown) << edit->NAME() << " typed '" << c.typed << "'";
        }
    }
}

TEST_F(MainWindowTest, FocusGainsAreTracked) {
    DTAKOORDTRANS& w = makeMain();
    CONTROLEVENT gained{controlsOf(w).oDCNKSSOLLZ, "NKSSOLLZ", true};
    // A gain event moves the tracked focus to the named edit.
    w.EDITFOCUSCHANGE(gained);
    EXPECT_EQ(ownOf(w)._OFOCUS, controlsOf(w).oDCNKSSOLLZ);
    // A loss event neither clears nor moves the tracked focus.
    CONTROLEVENT lost{controlsOf(w).oDCSLEEPSGQ, "SLEEPSGQ", false};
    w.EDITFOCUSCHANGE(lost);
    EXPECT_EQ(ownOf(w)._OFOCUS, controlsOf(w).oDCNKSSOLLZ);
    // While the window is hidden, gain events are ignored.
    w.HIDE();
    CONTROLEVENT hidden{controlsOf(w).oDCKOORDZX, "KOORDZX", true};
    w.EDITFOCUSCHANGE(hidden);
    EXPECT_EQ(ownOf(w)._OFOCUS, controlsOf(w).oDCNKSSOLLZ);
}

// ---------------------------------------------------------------- 2D and 3D

TEST_F(MainWindowTest, SwitchingTo3DAndBack) {
    DTAKOORDTRANS& w = makeMain();
    // Fills both heights and the target X and Y, so the test can see which fields a mode switch
    // clears.
    auto fill = [&] {
        w.ELLHGTQ(USUAL("10"));
        w.ELLHGTZ(USUAL("11"));
        w.KOORDZX(USUAL("12"));
        w.KOORDZY(USUAL("13"));
    };
    fill();
    // Entering 3D clears both heights but keeps the target X and Y. It makes the source height
    // editable in the editable colour, enables labels 7 and 13, and checks menu item MENUE1_2_10.
    w.PROSET3DMODUS(true, true);
    EXPECT_TRUE(gl3DMode);
    EXPECT_TRUE(controlsOf(w).oCCRADIO3D->PRESSED());
    EXPECT_FALSE(controlsOf(w).oCCRADIO2D->PRESSED());
    EXPECT_TRUE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_2_10")));
    EXPECT_EQ(controlsOf(w).oDCELLHGTQ->TEXTVALUE(), "");
    EXPECT_EQ(controlsOf(w).oDCELLHGTZ->TEXTVALUE(), "");
    EXPECT_EQ(controlsOf(w).oDCKOORDZX->TEXTVALUE(), "12");  // 3D keeps the target X and Y
    EXPECT_FALSE(controlsOf(w).oDCELLHGTQ->READONLY());
    EXPECT_EQ(shownColour(controlsOf(w).oDCELLHGTQ), QColor(255, 255, 200));
    EXPECT_TRUE(controlsOf(w).oDCTEXT7->ISENABLED() && controlsOf(w).oDCTEXT13->ISENABLED());

    // The same mode again changes nothing.
    fill();
    // Asking for the mode already set is a no-op, so the freshly filled height "10" survives.
    w.PROSET3DMODUS(true, true);
    EXPECT_EQ(controlsOf(w).oDCELLHGTQ->TEXTVALUE(), "10");

    // Back in 2D, all four filled fields are cleared and the source height is again a read-only
    // result-like field.
    w.PROSET3DMODUS(false, true);
    EXPECT_FALSE(gl3DMode);
    EXPECT_TRUE(controlsOf(w).oCCRADIO2D->PRESSED());
    EXPECT_FALSE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_2_10")));
    for (SINGLELINEEDIT* e : {controlsOf(w).oDCELLHGTQ, controlsOf(w).oDCELLHGTZ, controlsOf(w).oDCKOORDZX,
                              controlsOf(w).oDCKOORDZY})
        EXPECT_EQ(e->TEXTVALUE(), "") << e->NAME();
    EXPECT_TRUE(controlsOf(w).oDCELLHGTQ->READONLY());
    EXPECT_EQ(shownColour(controlsOf(w).oDCELLHGTQ), QColor(200, 255, 200));
    EXPECT_FALSE(controlsOf(w).oDCTEXT7->ISENABLED() || controlsOf(w).oDCTEXT13->ISENABLED());

    // Forced: applied although the mode stays.
    fill();
    // The third argument forces the change even though the mode is already 2D, so the fields are
    // cleared again.
    w.PROSET3DMODUS(false, false, true);
    EXPECT_EQ(controlsOf(w).oDCELLHGTQ->TEXTVALUE(), "");
}

TEST_F(MainWindowTest, RadioButtonsSwitchTheModeAndTheMenuFollows) {
    DTAKOORDTRANS& w = makeMain();
    // A click on the 3D radio switches mode, checks the menu item and returns the tracked focus to
    // the source easting.
    controlsOf(w).oCCRADIO3D->click();
    EXPECT_TRUE(gl3DMode);
    EXPECT_TRUE(controlsOf(w).oCCRADIO3D->PRESSED());
    EXPECT_TRUE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_2_10")));
    EXPECT_EQ(ownOf(w)._OFOCUS, controlsOf(w).oDCKOORDQX);
    // The shell's menu command toggles through the window.
    shell->runCommand("PROSET3DMODUS");
    controlsOf(w).oCCRADIO2D->click();
    EXPECT_FALSE(gl3DMode);
    EXPECT_FALSE(shell->menu()->ISCHECKED(SYMBOL("MENUE1_2_10")));
}

// ---------------------------------------------------------------- interface lock

TEST_F(MainWindowTest, LockLeavesTheRunControlsAndTheExcludedWindowUsable) {
    DTAKOORDTRANS& w = makeMain();
    // Five tools of kinds 1, 1, 2, 3 and 2. Only the first four are shown.
    tools.push_back(std::make_unique<Tool>("GPS", 1));
    tools.push_back(std::make_unique<Tool>("AKTPAR", 1));
    tools.push_back(std::make_unique<Tool>("TEXTQUELL", 2));
    tools.push_back(std::make_unique<Tool>("FRAKTAL_1", 3));
    tools.push_back(std::make_unique<Tool>("DBASEQUELL", 2));
    for (std::size_t i = 0; i < 4; ++i) tools[i]->SHOW();  // the last stays hidden
    WINDOW* gps = tools[0].get();

    // Locks everything except the GPS tool. Shown tools of kinds 1 and 2 are disabled, while the
    // kind-3 tool and the hidden one are untouched. The shell also loses its system menu.
    w.CONTROLZUGRIFF(false, gps);
    EXPECT_TRUE(gps->ISENABLED());
    EXPECT_FALSE(tools[1]->ISENABLED());
    EXPECT_FALSE(tools[2]->ISENABLED());
    EXPECT_TRUE(tools[3]->ISENABLED());  // fractal windows are left alone
    EXPECT_TRUE(tools[4]->ISENABLED());  // so are hidden windows
    EXPECT_FALSE(shell->GETSTYLE() & platform::WS_SYSMENU);
    // Controls needed during a run stay usable: calculate, target results, the map service
    // buttons, the help and the fractal button.
    for (CONTROL* c :
         {static_cast<CONTROL*>(controlsOf(w).oCCBUTBERECHNEN),
          static_cast<CONTROL*>(controlsOf(w).oDCKOORDZX), static_cast<CONTROL*>(controlsOf(w).oDCELLHGTZ),
          static_cast<CONTROL*>(controlsOf(w).oCCBUTMAPSERVICEGE),
          static_cast<CONTROL*>(controlsOf(w).oCCBUTMAPSERVICEINFO),
          static_cast<CONTROL*>(controlsOf(w).oCCBUTTRANSHILFE),
          static_cast<CONTROL*>(controlsOf(w).oCCBUTFRAKTAL)})
        EXPECT_TRUE(c->ISENABLED()) << c->NAME();
    // Input, selection, mode, exit and sync controls are all disabled.
    for (CONTROL* c :
         {static_cast<CONTROL*>(controlsOf(w).oDCKOORDQX), static_cast<CONTROL*>(controlsOf(w).oDCCOMKONTQ),
          static_cast<CONTROL*>(controlsOf(w).oCCRADIO3D), static_cast<CONTROL*>(controlsOf(w).oCCBUTBEENDEN),
          static_cast<CONTROL*>(controlsOf(w).oCCBUTSYNCQUELL),
          static_cast<CONTROL*>(controlsOf(w).oDCAUTOBEZSYSTEM)})
        EXPECT_FALSE(c->ISENABLED()) << c->NAME();
    // A static label is left enabled.
    EXPECT_TRUE(controlsOf(w).oDCTEXT1->ISENABLED());
    // The lock disables menu items 1_1_10 and 1_3_14 but leaves 1_3_13 enabled.
    EXPECT_TRUE(menuDisabled("MENUE1_1_10"));
    EXPECT_TRUE(menuDisabled("MENUE1_3_14"));
    EXPECT_FALSE(menuDisabled("MENUE1_3_13"));

    // Unlocking with no exclusion enables every tool again, including the excluded one, and
    // restores the system menu and the menu items.
    w.CONTROLZUGRIFF(true);
    for (const auto& t : tools) EXPECT_TRUE(t->ISENABLED());
    EXPECT_TRUE(shell->GETSTYLE() & platform::WS_SYSMENU);
    EXPECT_TRUE(controlsOf(w).oDCKOORDQX->ISENABLED() && controlsOf(w).oCCBUTBEENDEN->ISENABLED() &&
                controlsOf(w).oCCRADIO3D->ISENABLED());
    EXPECT_FALSE(menuDisabled("MENUE1_1_10"));
    EXPECT_FALSE(menuDisabled("MENUE1_2_10"));
}

TEST_F(MainWindowTest, UnlockKeepsListsDisabledThatTheSystemsFix) {
    DTAKOORDTRANS& w = makeMain();
    // Source: decimal degrees (no zones, no unit choice, free reference);
    // target: ETRS89 / UTM (zones, free unit, fixed reference).
    controlsOf(w).oDCCOMKOORDQ->FILLUSING({{"geo", USUAL(6)}});
    // Each list gets one item with the system's code, then the code is selected on both sides.
    controlsOf(w).oDCCOMKOORDZ->FILLUSING({{"etrs", USUAL(535)}});
    w.COMKOORDQ(USUAL(6));
    w.COMKOORDZ(USUAL(535));
    // The unlock does not blindly enable every list. It derives each list from its system: degrees
    // turn off source zones and units, and UTM turns off the target reference.
    w.CONTROLZUGRIFF(false);
    w.CONTROLZUGRIFF(true);
    EXPECT_FALSE(controlsOf(w).oDCCOMSTRQ->ISENABLED());
    EXPECT_FALSE(controlsOf(w).oDCCOMEINHQ->ISENABLED());
    EXPECT_TRUE(controlsOf(w).oDCCOMBEZQ->ISENABLED());
    EXPECT_TRUE(controlsOf(w).oDCCOMSTRZ->ISENABLED());
    EXPECT_TRUE(controlsOf(w).oDCCOMEINHZ->ISENABLED());
    EXPECT_FALSE(controlsOf(w).oDCCOMBEZZ->ISENABLED());

    // No system chosen: the library refuses, the lists stay disabled.
    controlsOf(w).oDCCOMKOORDQ->SELECTITEM(0);
    // Unlocking asks again for the source system's options. Without a usable system, the source
    // zone and unit lists stay disabled.
    w.CONTROLZUGRIFF(true);
    EXPECT_FALSE(controlsOf(w).oDCCOMSTRQ->ISENABLED());
    EXPECT_FALSE(controlsOf(w).oDCCOMEINHQ->ISENABLED());
}

TEST_F(MainWindowTest, BatchKeepsTheInterfaceLockedAcrossItsRuns) {
    DTAKOORDTRANS& w = makeMain();
    // Once glBatchRunning is set, further lock and unlock calls change nothing. The source easting
    // and menu item MENUE1_3_3 stay disabled until the flag is cleared and the window is unlocked
    // again.
    w.CONTROLZUGRIFF(false);  // the batch mode, before it sets the flag
    glBatchRunning = true;
    w.CONTROLZUGRIFF(false);  // a file run of the batch ...
    w.CONTROLZUGRIFF(true);   // ... and its end change nothing
    EXPECT_FALSE(controlsOf(w).oDCKOORDQX->ISENABLED());
    EXPECT_TRUE(menuDisabled("MENUE1_3_3"));
    glBatchRunning = false;
    w.CONTROLZUGRIFF(true);
    EXPECT_TRUE(controlsOf(w).oDCKOORDQX->ISENABLED());
}

// ---------------------------------------------------------------- status bar descriptions

TEST_F(MainWindowTest, RepeatedNotificationsOfOneControlChangeNothing) {
    DTAKOORDTRANS& w = makeMain();
    int reads = 0;
    // Replaces the static cursor reader with one that counts its calls and reports no position.
    DTAKOORDTRANS::setCursorReader([&reads] {
        ++reads;
        return std::optional<POINT>();  // no readable mouse position
    });
    // Preset text, used to show that a notification with no readable position leaves the status
    // text alone.
    shell->statusBar()->CONTROLTEXT("kept");
    // The first message with value 4711 reads the cursor once. Repeating 4711 is skipped without a
    // read, while 4712 reads again and the count becomes 2.
    platform::sendMessage(w.HANDLE(), 0x004E, 4711, 0);
    EXPECT_EQ(reads, 1);
    platform::sendMessage(w.HANDLE(), 0x004E, 4711, 0);
    EXPECT_EQ(reads, 1);
    platform::sendMessage(w.HANDLE(), 0x004E, 4712, 0);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(shell->statusBar()->CONTROLTEXT(), "kept");
}

// ---------------------------------------------------------------- language switch

TEST_F(MainWindowTest, LanguageSwitchKeepsContinentsAndTheEpsgLines) {
    DTAKOORDTRANS& w = makeMain();
    // Continents 3 and 5 on the two sides, plus a target EPSG code whose line shows a system
    // caption.
    w.COMKONTQ(USUAL(3));
    w.COMKONTZ(USUAL(5));
    w.SLEEPSGZ(USUAL("4326"));
    controlsOf(w).oDCTEXT12->CAPTION("WGS 84");
    std::string file = languageFile();
    // The first "=Text 83" is exactly 8 characters. Replacing them gives text 83 a new wording in
    // the language file, and SPRACHE then reloads from it.
    file.replace(file.find("=Text 83"), 8, "=No EPSG code active");
    writeFileBytes(dataDir + "pvx_eng.lng", file);
    w.SPRACHE();
    // Both continent selections survive the reload. The source EPSG line takes the new text 83,
    // while the target line with an active code keeps its caption.
    EXPECT_EQ(w.COMKONTQ(), USUAL(3));
    EXPECT_EQ(w.COMKONTZ(), USUAL(5));
    EXPECT_EQ(controlsOf(w).oDCTEXT11->CAPTION(), "No EPSG code active");
    EXPECT_EQ(controlsOf(w).oDCTEXT12->CAPTION(), "WGS 84");
}

// ---------------------------------------------------------------- file settings

TEST_F(MainWindowTest, FileSettingsDefaultsKeepTheFileNames) {
    DTAKOORDTRANS& w = makeMain(false);
    fileSettingsOf(w)._CDATEINAMEQ = "/data/in.txt";
    fileSettingsOf(w)._CDATEINAMEZ = "/data/out.txt";
    fileSettingsOf(w)._LCSVQUELL = fileSettingsOf(w)._LKMLZIEL = fileSettingsOf(w)._LZEILENUNAB = fileSettingsOf(w)._LTEXTKOPIE = fileSettingsOf(w)._LFILTERN = true;
    fileSettingsOf(w)._NZEILENUEBERLESEN = 4;
    fileSettingsOf(w)._CWORTFILTER2 = "x";
    fileSettingsOf(w)._CDKOM = "comment";
    // Resets every file setting except the two file names. Text source and target and automatic
    // decimals are set; ";" becomes both separators; the read position is 1, the character counts
    // 99 and the decimals 2; skipped lines go to 0 and the word filter and comment are emptied.
    w.STANDARDDATEIPARA();
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEQ, "/data/in.txt");
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, "/data/out.txt");
    EXPECT_TRUE(fileSettingsOf(w)._LTEXTQUELL && fileSettingsOf(w)._LTEXTZIEL && fileSettingsOf(w)._LNACHKOMMAAUTO);
    EXPECT_FALSE(fileSettingsOf(w)._LCSVQUELL || fileSettingsOf(w)._LKMLZIEL || fileSettingsOf(w)._LZEILENUNAB || fileSettingsOf(w)._LTEXTKOPIE || fileSettingsOf(w)._LFILTERN);
    EXPECT_EQ(fileSettingsOf(w)._CSEPARATORQUELL, ";");
    EXPECT_EQ(fileSettingsOf(w)._CSEPARATORZIEL, ";");
    EXPECT_EQ(fileSettingsOf(w)._NLESEPOSITION, 1);
    EXPECT_EQ(fileSettingsOf(w)._NZEICHENXANZAHL, 99);
    EXPECT_EQ(fileSettingsOf(w)._NZEICHENZANZAHL, 99);
    EXPECT_EQ(fileSettingsOf(w)._NNACHKOMMAANZAHL, 2);
    EXPECT_EQ(fileSettingsOf(w)._NZEILENUEBERLESEN, 0);
    EXPECT_TRUE(fileSettingsOf(w)._CWORTFILTER2.empty() && fileSettingsOf(w)._CDKOM.empty());
}

TEST_F(MainWindowTest, DerivedFlagsFollowTheTypePair) {
    DTAKOORDTRANS& w = makeMain(false);
    // BLOCK is a text source with _LZEILENUNAB set, and GENER is the generating source.
    enum Src { TEXT, BLOCK, CSV, DBASE, SHAPE, GENER };
    enum Dst { TTEXT, TCSV, TDBASE, TKML, TGPX };
    struct Case {
        const char* what;
        Src src;
        Dst dst;
        // The options hook runs after the kind flags are set. It is followed by the six expected
        // derived flags.
        std::function<void(DTAKOORDTRANS&)> options;
        bool textCopy, fieldCopy, filterCopy, rangeCopy, filter, names;
    };
    // Turns on every take-over, filter and limit, and sets a skip of 2 and a name position of 3.
    auto everything = [](DTAKOORDTRANS& m) {
        fileSettingsOf(m)._LTEXTUEBERNAHME = fileSettingsOf(m)._LFILTERUEBERNAHME = fileSettingsOf(m)._LFELDUEBERNAHME = fileSettingsOf(m)._LWERTBESCHRAENKEN = true;
        fileSettingsOf(m)._LWORTFILTERAKTIV = fileSettingsOf(m)._LWORTSELEKTAKTIV = fileSettingsOf(m)._LLEERZEILEAKTIV = true;
        fileSettingsOf(m)._NWORTFILTERCOUNT = fileSettingsOf(m)._NWORTSELEKTCOUNT = 1;
        fileSettingsOf(m)._NZEILENUEBERLESEN = 2;
        fileSettingsOf(m)._NPUNKTBEZPOS = 3;
    };
    // Traced from the cases: field copy appears only for CSV to CSV and dBase to dBase. For dBase,
    // filtering follows a skipped line, not the word filters. Block text loses every copy, and
    // point names come from a KML or GPX target with a name or description position, never from a
    // text target.
    const Case cases[] = {
        {"line text to text, everything on", TEXT, TTEXT, everything, true, false, true, true, true, false},
        {"block text, everything on", BLOCK, TTEXT, everything, false, false, false, false, false, false},
        {"block text to KML with a name", BLOCK, TKML, everything, false, false, false, false, false, true},
        {"dBase, word filters, no skip", DBASE, TDBASE,
         [](DTAKOORDTRANS& m) {
             fileSettingsOf(m)._LWORTFILTERAKTIV = fileSettingsOf(m)._LLEERZEILEAKTIV = true;
             fileSettingsOf(m)._NWORTFILTERCOUNT = 2;
         },
         false, false, false, false, false, false},
        {"dBase, one line skipped", DBASE, TDBASE, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._NZEILENUEBERLESEN = 1; }, false,
         false, false, false, true, false},
        {"shapefile to text, text take-over", SHAPE, TTEXT, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._LTEXTUEBERNAHME = true; },
         true, false, false, false, false, false},
        {"generate to CSV, text take-over", GENER, TCSV, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._LTEXTUEBERNAHME = true; },
         false, false, false, false, false, false},
        {"CSV to dBase, fields", CSV, TDBASE, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._LFELDUEBERNAHME = true; }, false, false,
         false, false, false, false},
        {"CSV to CSV, fields", CSV, TCSV, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._LFELDUEBERNAHME = true; }, false, true, false,
         false, false, false},
        {"dBase to dBase, fields", DBASE, TDBASE, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._LFELDUEBERNAHME = true; }, false, true,
         false, false, false, false},
        {"limits alone", TEXT, TTEXT, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._LWERTBESCHRAENKEN = true; }, false, false, false,
         false, false, false},
        {"limits with filter take-over, CSV", CSV, TCSV,
         [](DTAKOORDTRANS& m) { fileSettingsOf(m)._LWERTBESCHRAENKEN = fileSettingsOf(m)._LFILTERUEBERNAHME = true; }, false, false, true, true,
         false, false},
        {"word filter on with count 0", TEXT, TTEXT, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._LWORTFILTERAKTIV = true; }, false,
         false, false, false, false, false},
        {"GPX with a description position", TEXT, TGPX, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._NPUNKTBESPOS = 1; }, false,
         false, false, false, false, true},
        {"text with a name position", TEXT, TTEXT, [](DTAKOORDTRANS& m) { fileSettingsOf(m)._NPUNKTBEZPOS = 1; }, false, false,
         false, false, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults so that flags from the previous case cannot leak in.
        // Exactly one source kind and one target kind are then set.
        w.STANDARDDATEIPARA();
        fileSettingsOf(w)._LTEXTQUELL = c.src == TEXT || c.src == BLOCK;
        fileSettingsOf(w)._LZEILENUNAB = c.src == BLOCK;
        fileSettingsOf(w)._LCSVQUELL = c.src == CSV;
        fileSettingsOf(w)._LDBASEQUELL = c.src == DBASE;
        fileSettingsOf(w)._LSHAPEQUELL = c.src == SHAPE;
        fileSettingsOf(w)._LGENERQUELL = c.src == GENER;
        fileSettingsOf(w)._LTEXTZIEL = c.dst == TTEXT;
        fileSettingsOf(w)._LCSVZIEL = c.dst == TCSV;
        fileSettingsOf(w)._LDBASEZIEL = c.dst == TDBASE;
        fileSettingsOf(w)._LKMLZIEL = c.dst == TKML;
        fileSettingsOf(w)._LGPXZIEL = c.dst == TGPX;
        c.options(w);
        // SETLOGIC derives the six flags from the kind pair and the options, and the checks below
        // compare each one.
        w.SETLOGIC();
        EXPECT_EQ(fileSettingsOf(w)._LTEXTKOPIE, c.textCopy) << c.what;
        EXPECT_EQ(fileSettingsOf(w)._LFELDKOPIE, c.fieldCopy) << c.what;
        EXPECT_EQ(fileSettingsOf(w)._LFILTERKOPIE, c.filterCopy) << c.what;
        EXPECT_EQ(fileSettingsOf(w)._LBEREICHKOPIE, c.rangeCopy) << c.what;
        EXPECT_EQ(fileSettingsOf(w)._LFILTERN, c.filter) << c.what;
        EXPECT_EQ(fileSettingsOf(w)._LPUNKTNAMEN, c.names) << c.what;
    }
}

}  // namespace
