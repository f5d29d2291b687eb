/*
 * Tests the window layer on Qt: positions with the origin at the lower left and y up, the close
 * protocol, timers, controls with hyperlabels, event routing to a window's handlers, modal
 * dialogs, dialogs built from templates in dialog units, and a replaceable message box. The
 * fixture installs a fixed 1600 by 1000 screen, so expected positions can be computed.
 * SixPixelMeasurer fixes text sizes, so dialog units convert at a known rate. Probe writes each
 * handler call into a log that the tests compare.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdlib>

#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "platform/fonts.h"
#include "platform/guitimer.h"
#include "platform/messagebox.h"
#include "platform/window.h"

namespace {

struct ScreenFixture : ::testing::Test {
    void SetUp() override {
        // With the screen 1000 high, a window's top from above is 1000 minus its origin y minus
        // its height.
        platform::setScreenProvider([] {
            platform::ScreenInfo s;
            s.primaryWidth = s.virtualWidth = 1600;
            s.primaryHeight = s.virtualHeight = 1000;
            s.captionHeight = 20;
            return s;
        });
    }
    void TearDown() override {
        platform::setScreenProvider(nullptr);
        // Windows destroyed in a test are deleted later by Qt; this delivers those deletions
        // before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A string of n characters measures 6n by 13 pixels, which gives base units of 6 by 13 and 1.5 by
// 1.625 pixels per dialog unit.
struct SixPixelMeasurer : platform::TextMeasurer {
    platform::TextExtent measure(const platform::Font&, const std::string& t) const override {
        return {static_cast<int32_t>(t.size()) * 6, 13};
    }
};

class Probe : public CHILDAPPWINDOW {
public:
    using CHILDAPPWINDOW::CHILDAPPWINDOW;
    // The answer QUERYCLOSE gives, so a test can refuse or allow a close.
    bool allowClose = true;
    std::vector<std::string> log;
    bool QUERYCLOSE() override {
        log.push_back("query");
        return allowClose;
    }
    void CLOSE() override { log.push_back("close"); }
    void TIMER() override { log.push_back("timer"); }
    void BUTTONCLICK(CONTROLEVENT& e) override { log.push_back("click " + e.NAMESYM); }
    void LISTBOXSELECT(CONTROLEVENT& e) override { log.push_back("select " + e.NAMESYM); }
    void LISTBOXDOUBLECLICK(CONTROLEVENT& e) override { log.push_back("double " + e.NAMESYM); }
    void EDITCHANGE(CONTROLEVENT& e) override { log.push_back("edit " + e.NAMESYM); }
};

}  // namespace

using GuiWindow = ScreenFixture;

TEST_F(GuiWindow, OriginIsLowerLeftWithYUp) {
    Probe w;
    // The class name comes back upper case.
    EXPECT_EQ(w.CLASSNAME(), "PROBE");
    w.SIZE({200, 100});
    w.ORIGIN({10, 20});
    // The window's bottom edge sits 20 up from the screen's bottom, so its top is 1000 - 20 - 100
    // = 880 from above.
    EXPECT_EQ(w.screenPosition(), (POINT{10, 1000 - 20 - 100}));
    EXPECT_EQ(w.ORIGIN(), (POINT{10, 20}));
    EXPECT_EQ(w.SIZE(), (DIMENSION{200, 100}));  // the frame included
    EXPECT_EQ(w.CANVASAREA(), BOUNDINGBOX(0, 0, w.HANDLE()->width(), w.HANDLE()->height()));

    // An owned window counts from its owner's canvas.
    Probe owned(&w);
    owned.SIZE({50, 40});
    owned.ORIGIN({5, 7});
    const QPoint canvasTop = w.canvas()->mapToGlobal(QPoint(0, 0));
    // From the canvas's top left on screen, y is the canvas height minus 7 minus the 40 of the
    // window's height.
    EXPECT_EQ(owned.screenPosition(), (POINT{canvasTop.x() + 5, canvasTop.y() + w.CANVASAREA().HEIGHT - 7 - 40}));
    EXPECT_EQ(owned.ORIGIN(), (POINT{5, 7}));

    // SETWINDOWPOS takes the top-left position on screen as given, unlike ORIGIN. SWP_NOSIZE keeps
    // the 200 by 100 size.
    w.SETWINDOWPOS(30, 40, 0, 0, platform::SWP_NOSIZE | platform::SWP_NOACTIVATE | platform::SWP_SHOWWINDOW);
    EXPECT_TRUE(w.ISVISIBLE());
    EXPECT_EQ(w.screenPosition(), (POINT{30, 40}));
    EXPECT_EQ(w.SIZE(), (DIMENSION{200, 100}));
}

TEST_F(GuiWindow, CloseProtocolAsksQueryCloseThenClosesAndDestroys) {
    Probe w;
    w.SHOW();
    w.allowClose = false;
    w.HANDLE()->close();  // the caption's close box
    // QUERYCLOSE said no, so CLOSE is not called and the window stays shown.
    EXPECT_EQ(w.log, (std::vector<std::string>{"query"}));
    EXPECT_TRUE(w.ISVISIBLE());
    w.allowClose = true;
    // ENDWINDOW asks QUERYCLOSE again, then calls CLOSE and destroys the window.
    w.ENDWINDOW();
    EXPECT_EQ(w.log, (std::vector<std::string>{"query", "query", "close"}));
    EXPECT_TRUE(w.isDestroyed());
    EXPECT_FALSE(w.ISVISIBLE());
    // The handle is gone only once Qt's deferred deletions have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.HANDLE(), nullptr);
    w.ENDWINDOW();  // nothing more happens
    EXPECT_EQ(w.log.size(), 3u);
}

TEST_F(GuiWindow, RegisteredTimerTicksEverySecondUntilDestroyed) {
    platform::ManualTimers clock;
    Probe w;
    // Ticks once a second on the manual clock: 3500 ms give 3 ticks.
    w.REGISTERTIMER(1);
    clock.advance(3500);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "timer"), 3);
    // After DESTROY the timer no longer ticks.
    w.DESTROY();
    clock.advance(5000);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "timer"), 3);
}

TEST_F(GuiWindow, ControlsKeepOrderPlaceAndHyperlabels) {
    Probe w;
    w.SIZE({300, 200});
    auto* b = w.createControl<PUSHBUTTON>(1, POINT{10, 20}, DIMENSION{80, 25}, "Go");
    // A control made without position or size.
    auto* t = w.createControl<FIXEDTEXT>(2, POINT{}, DIMENSION{}, "Label");
    auto* e = w.createControl<SINGLELINEEDIT>(3);
    // Children come back in the order they were created.
    EXPECT_EQ(w.GETALLCHILDREN(), (std::vector<CONTROL*>{b, t, e}));
    EXPECT_EQ(b->ORIGIN(), (POINT{10, 20}));
    // boundsFromTop counts y from the canvas top: canvas height - 20 - 25.
    EXPECT_EQ(b->boundsFromTop(), BOUNDINGBOX(10, w.CANVASAREA().HEIGHT - 20 - 25, 80, 25));
    EXPECT_FALSE(b->HASHYPERLABEL());

    // The hyperlabel sets the control's name and caption. Its third text becomes the tooltip only
    // after USEHLFORTOOLTIP.
    b->SETHYPERLABEL({"BUTGO", "Los", "Startet es", ""});
    EXPECT_EQ(b->NAME(), "BUTGO");
    EXPECT_EQ(b->CAPTION(), "Los");
    EXPECT_EQ(w.controlByName("BUTGO"), b);
    EXPECT_EQ(w.controlById(3), e);
    EXPECT_TRUE(b->HANDLE()->toolTip().isEmpty());
    b->USEHLFORTOOLTIP(true);
    EXPECT_EQ(b->HANDLE()->toolTip().toStdString(), "Startet es");

    // An edit keeps its text when a hyperlabel caption is assigned.
    e->TEXTVALUE("12.5");
    e->SETHYPERLABEL({"EDITX", "Rechtswert", "", ""});
    EXPECT_EQ(e->TEXTVALUE(), "12.5");
    EXPECT_EQ(e->CAPTION(), "Rechtswert");

    // A destroyed control leaves the child list; the others keep their order.
    w.destroyControl(t);
    EXPECT_EQ(w.GETALLCHILDREN(), (std::vector<CONTROL*>{b, e}));
}

TEST_F(GuiWindow, ClicksRunNamedCommandsOrReachButtonClick) {
    Probe w;
    auto* b = w.createControl<PUSHBUTTON>(1);
    b->SETHYPERLABEL({"BUTGO", "Go", "", ""});
    auto* other = w.createControl<PUSHBUTTON>(2);
    other->SETHYPERLABEL({"BUTOTHER", "Other", "", ""});
    auto* check = w.createControl<CHECKBOX>(3);
    check->SETHYPERLABEL({"CHECKA", "A", "", ""});
    int ran = 0;
    // A click on a control whose name has a bound command runs that command and does not reach
    // BUTTONCLICK. The other button and the check box reach BUTTONCLICK with their names.
    w.bindCommand("BUTGO", [&] { ++ran; });
    b->click();
    other->click();
    check->click();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"click BUTOTHER", "click CHECKA"}));
    // The click also ticks the check box.
    EXPECT_TRUE(check->CHECKED());
}

TEST_F(GuiWindow, ListSelectionEventsComeOnlyFromTheUser) {
    Probe w;
    auto* l = w.createControl<LISTBOX>(1, POINT{}, DIMENSION{100, 100},
                                       platform::LBS_SORT | platform::LBS_NOTIFY | platform::WS_VISIBLE);
    l->SETHYPERLABEL({"LIST", "", "", ""});
    // Each item pairs its text with a value, a string or a number.
    l->FILLUSING({{"beta", "b"}, {"Alpha", "a"}, {"gamma", 3}});
    EXPECT_EQ(l->ITEMCOUNT(), 3);
    EXPECT_EQ(l->GETITEM(1), "Alpha");  // sorted without regard to case
    EXPECT_EQ(l->GETITEMVALUE(3).asNumber(), 3.0);
    // Item number 0 means nothing is selected, and the value is then nil.
    EXPECT_EQ(l->CURRENTITEMNO(), 0);
    EXPECT_TRUE(l->VALUE().isNil());
    // A selection made by code raises no event, so the log stays empty.
    l->SELECTITEM(2);
    EXPECT_EQ(l->CURRENTITEMNO(), 2);
    EXPECT_EQ(l->VALUE().asString(), "b");
    EXPECT_TRUE(w.log.empty());
    // A user's double click first selects, then reports the double click.
    l->userDoubleClick(1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"select LIST", "double LIST"}));
    EXPECT_EQ(l->CURRENTTEXT(), "Alpha");

    auto* c = w.createControl<COMBOBOX>(2);
    c->ADDITEM("x", 1);
    c->ADDITEM("y", 2);
    c->SELECTITEM(2);
    EXPECT_EQ(c->CURRENTTEXT(), "y");
    EXPECT_EQ(c->VALUE().asNumber(), 2.0);
}

TEST_F(GuiWindow, RadioButtonsGroupFromOneWsGroupToTheNext) {
    Probe w;
    using namespace platform;
    // WS_GROUP starts a new group: r1 and r2 form one, r3 another.
    auto* r1 = w.createControl<RADIOBUTTON>(1, POINT{}, DIMENSION{}, "1", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE);
    auto* r2 = w.createControl<RADIOBUTTON>(2, POINT{}, DIMENSION{}, "2", BS_AUTORADIOBUTTON | WS_VISIBLE);
    auto* r3 = w.createControl<RADIOBUTTON>(3, POINT{}, DIMENSION{}, "3", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE);
    r1->click();
    r3->click();
    EXPECT_TRUE(r1->PRESSED());
    EXPECT_TRUE(r3->PRESSED());
    // Pressing r2 clears r1 in its group but leaves r3 alone.
    r2->click();
    EXPECT_FALSE(r1->PRESSED());
    EXPECT_TRUE(r2->PRESSED());
    EXPECT_TRUE(r3->PRESSED());
    r3->PRESSED(false);
    EXPECT_FALSE(r3->PRESSED());
}

TEST_F(GuiWindow, EditChangesReachEditChange) {
    Probe w;
    auto* e = w.createControl<SINGLELINEEDIT>(1);
    e->SETHYPERLABEL({"EDIT", "", "", ""});
    // A text set by code does reach EDITCHANGE, unlike a list selection.
    e->TEXTVALUE("abc");
    EXPECT_EQ(w.log, (std::vector<std::string>{"edit EDIT"}));
    auto* m = w.createControl<MULTILINEEDIT>(2, POINT{}, DIMENSION{}, "a\r\nb");
    EXPECT_EQ(m->TEXTVALUE(), "a\r\nb");
    m->TEXTVALUE("x\ny");
    // A bare newline is stored as CR LF.
    EXPECT_EQ(m->TEXTVALUE(), "x\r\ny");
}

namespace {
class Dlg : public DIALOGWINDOW {
public:
    using DIALOGWINDOW::DIALOGWINDOW;
    bool closed = false;
    void CLOSE() override { closed = true; }
};
}  // namespace

TEST_F(GuiWindow, ModalDialogEndsWithItsResult) {
    {
        Dlg d;
        // The zero-delay timer fires inside SHOW's modal loop; SHOW returns once ENDDIALOG has
        // ended it.
        QTimer::singleShot(0, [&] { d.ENDDIALOG(5); });
        d.SHOW();
        EXPECT_EQ(d.RESULT(), 5);
        EXPECT_TRUE(d.isDestroyed());
        // Ending through ENDDIALOG does not call CLOSE.
        EXPECT_FALSE(d.closed);
    }
    {
        Dlg d;
        // Closing by the close box gives result 0 and does call CLOSE.
        QTimer::singleShot(0, [&] { d.HANDLE()->close(); });  // the caption's close box
        d.SHOW();
        EXPECT_EQ(d.RESULT(), 0);
        EXPECT_TRUE(d.closed);
    }
    {
        Dlg d;  // never shown: ENDDIALOG ends it at once
        d.ENDDIALOG(1);
        EXPECT_EQ(d.RESULT(), 1);
        EXPECT_TRUE(d.isDestroyed());
    }
}

// Controls that meet in dialog units meet in pixels: a control's edges are
// converted, not its size apart from its place, so no control reaches a
// pixel into its neighbour (with 1.5 x 1.625 pixels a unit, sizes rounded
// on their own would overlap a row of 10-unit check boxes and edits).
TEST_F(GuiWindow, ControlsThatMeetInDialogUnitsMeetInPixels) {
    platform::setTextMeasurer(std::make_shared<SixPixelMeasurer>());
    using namespace platform;
    struct Pair {
        int x1, y1, w1, h1;  // the first control
        int x2, y2;          // the second, right below or beside it
        bool below;
    };
    // Row 1: the top at 39 units is 63.375 px, rounded to 63, and the bottom at 49 units is 79.625
    // px, rounded to 80. Converting the edges gives height 17 and meets the edit at 80. The height
    // rounded on its own, 16.25 to 16, would end at 79.
    const Pair pairs[] = {
        {5, 39, 208, 10, 5, 49, true},  // a check box above a one-character edit
        {2, 4, 30, 12, 2, 16, true},
        {5, 29, 13, 10, 18, 29, false},  // an edit and its label
        {1, 1, 21, 9, 22, 1, false},
    };
    for (const Pair& p : pairs) {
        DialogTemplate tpl;
        tpl.name = "TESTDLG";
        tpl.width = 240;
        tpl.height = 80;
        tpl.controls = {
            {100, ControlKind::CheckBox, "FIRST", WS_CHILD | WS_VISIBLE, 0, p.x1, p.y1, p.w1, p.h1, std::nullopt, "", ""},
            {101, ControlKind::SingleLineEdit, "SECOND", WS_CHILD | WS_VISIBLE, 0, p.x2, p.y2, 10, 10, std::nullopt, "", ""},
        };
        Dlg d;
        TemplateControls made = buildDialogTemplate(d, tpl);
        const BOUNDINGBOX first = made.find("FIRST")->boundsFromTop();
        const BOUNDINGBOX second = made.find("SECOND")->boundsFromTop();
        if (p.below) {
            EXPECT_EQ(first.Y + first.HEIGHT, second.Y) << p.y1 << "+" << p.h1;
        } else {
            EXPECT_EQ(first.X + first.WIDTH, second.X) << p.x1 << "+" << p.w1;
        }
        // The sizes stay those of the units, within the rounding.
        EXPECT_LE(std::abs(first.WIDTH - p.w1 * 3 / 2), 1);
        EXPECT_LE(std::abs(first.HEIGHT - p.h1 * 13 / 8), 1);
    }
    setTextMeasurer(nullptr);
}

TEST_F(GuiWindow, ADialogTallerThanTheScreenScrollsInsteadOfBeingCut) {
    using namespace platform;
    setTextMeasurer(std::make_shared<SixPixelMeasurer>());  // 1 dialog unit = 1.5 x 1.625 pixels
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    const auto dialog = [](int heightUnits) {
        DialogTemplate tpl;
        tpl.name = "TESTDLG";
        tpl.width = 100;
        tpl.height = heightUnits;
        tpl.controls = {
            {100, ControlKind::PushButton, "BUTLOW", WS_CHILD | WS_VISIBLE, 0, 2, heightUnits - 14, 30, 12, std::nullopt, "Low", ""},
            {101, ControlKind::PushButton, "BUTHIGH", WS_CHILD | WS_VISIBLE, 0, 2, 2, 30, 12, std::nullopt, "High", ""},
        };
        return tpl;
    };
    const int tallUnits = screen.height();  // 1.625 times the screen's height in pixels
    Dlg tall(nullptr, false);
    TemplateControls made = buildDialogTemplate(tall, dialog(tallUnits));
    tall.SHOW();
    QApplication::processEvents();
    // A dialog too tall for the screen gets a separate canvas inside its window, and the window
    // stays within the screen's height.
    EXPECT_NE(tall.canvas(), tall.HANDLE());
    EXPECT_LE(tall.HANDLE()->height(), screen.height());
    // Everything keeps its place on the full-sized canvas, and the canvas
    // still answers for the window.
    const int height = dialogUnitsToPixelsY(tallUnits, DIMENSION{6, 13});
    EXPECT_EQ(tall.CANVASAREA().HEIGHT, height);
    auto* low = made.get<PUSHBUTTON>("BUTLOW");
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->boundsFromTop().Y, dialogUnitsToPixelsY(tallUnits - 14, DIMENSION{6, 13}));
    // Controls sit on the canvas, at the place the full height gives them.
    EXPECT_EQ(low->HANDLE()->parentWidget(), tall.canvas());
    EXPECT_TRUE(low->HANDLE()->isVisible());
    // The canvas leads back to the dialog, so code that looks up the window from the widget still
    // finds it.
    EXPECT_EQ(WINDOW::fromHandle(tall.canvas()), &tall);
    // Controls made after showing also go onto the canvas.
    auto* late = tall.createControl<PUSHBUTTON>(3, POINT{100, 5}, DIMENSION{80, 25}, "Late");
    EXPECT_EQ(late->HANDLE()->parentWidget(), tall.canvas());

    // A dialog that fits stays as it was.
    Dlg small(nullptr, false);
    buildDialogTemplate(small, dialog(40));
    setTextMeasurer(nullptr);
    small.SHOW();
    QApplication::processEvents();
    // For a dialog that fits, the canvas is the window itself.
    EXPECT_EQ(small.canvas(), small.HANDLE());
    tall.DESTROY();
    small.DESTROY();
}

TEST_F(GuiWindow, MessageBoxHandlerReplacesTheRealBox) {
    std::vector<platform::MessageBoxRequest> asked;
    // The handler answers every box in place of the real one, here with IDNO.
    platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& r) {
        asked.push_back(r);
        return platform::IDNO;
    });
    Probe w;
    // IDNO makes askQuestion give false. Its request is asked[0], with yes/no buttons, the
    // question icon and a beep.
    EXPECT_FALSE(platform::askQuestion(&w, "PLANOVEXpro", "Sicher?"));
    TEXTBOX box(&w, "Cap", "Text", platform::MB_YESNO | platform::MB_ICONQUESTION);
    box.BEEP(true);
    EXPECT_EQ(box.SHOW(), platform::IDNO);
    platform::setMessageBoxHandler(nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].owner, &w);
    EXPECT_EQ(asked[0].type, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_TRUE(asked[0].beep);
    EXPECT_EQ(asked[1].caption, "Cap");
}

TEST_F(GuiWindow, TemplateBuilderPlacesControlsInDialogUnits) {
    platform::setTextMeasurer(std::make_shared<SixPixelMeasurer>());
    using namespace platform;
    DialogTemplate tpl;
    tpl.name = "TESTDLG";
    tpl.width = 100;
    tpl.height = 40;
    tpl.controls = {
        {100, ControlKind::PushButton, "BUTA", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 2, 4, 30, 12, FONT("Arial", 8, true), "Hilfe", ""},
        {101, ControlKind::ListBox, "LISTA", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, WS_EX_CLIENTEDGE, 0, 20, 100, 20, std::nullopt, "", "Die Liste"},
        {102, ControlKind::FixedText, "", WS_CHILD, 0, 40, 4, 20, 8, std::nullopt, "hidden", ""},
    };
    Dlg d;
    TemplateControls made = buildDialogTemplate(d, tpl);
    setTextMeasurer(nullptr);
    // 100 by 40 units are 150 by 65 pixels.
    EXPECT_EQ(d.CANVASAREA(), BOUNDINGBOX(0, 0, 150, 65));
    auto* a = made.get<PUSHBUTTON>("BUTA");
    ASSERT_NE(a, nullptr);
    // Left 2 units is 3 px. Top 4 units is 6.5, rounded to 7. Right 32 units is 48, so the width
    // is 45, and the height is 26 - 7 = 19.
    EXPECT_EQ(a->boundsFromTop(), BOUNDINGBOX(3, 7, 45, 19));  // bottom edge 16 units = 26 px
    EXPECT_EQ(a->CAPTION(), "Hilfe");
    EXPECT_EQ(a->GETHYPERLABEL().CAPTION, "Hilfe");
    // The third FONT argument made the font bold.
    EXPECT_TRUE(a->GETFONT().BOLD());
    auto* l = made.get<LISTBOX>("LISTA");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GETHYPERLABEL().DESCRIPTION, "Die Liste");
    // get returns null when the control is not of the type asked for.
    EXPECT_EQ(made.get<PUSHBUTTON>("LISTA"), nullptr);
    ASSERT_EQ(d.GETALLCHILDREN().size(), 3u);
    // The nameless fixed text without WS_VISIBLE stays hidden and gets no hyperlabel.
    EXPECT_FALSE(d.GETALLCHILDREN()[2]->ISVISIBLE());  // no WS_VISIBLE
    EXPECT_FALSE(d.GETALLCHILDREN()[2]->HASHYPERLABEL());
    // The dialog's hyperlabel name is the template's name.
    EXPECT_EQ(d.GETHYPERLABEL().NAME, "TESTDLG");
}
