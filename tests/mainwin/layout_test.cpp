// The main window's layout: its controls, their places, fonts, default
// texts and input rules, and the data controls' properties.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "mainwin/dtakoordtrans_vo.h"
#include "platform/dialogtemplate.h"
#include "tests/mainwin/controls_access.h"

namespace {

// The controls as the window's description lists them: id, name, kind
// (E edit, L list, C check box, R radio button, P push button, S shaped
// button, T fixed text, G group frame).
struct Row {
    // The id the control has in the window. The table's 87 rows cover 100 to 186, one id each.
    int id;
    const char* name;
    // One of the letters listed above; hasKind turns it into a class check.
    char kind;
};
// The rows are in id order. The tab-order check builds its expected sequence by walking this
// table, so the order matters here.
const Row kRows[] = {
    {100, "KOORDQX", 'E'},
    {101, "KOORDQY", 'E'},
    {102, "ELLHGTQ", 'E'},
    {103, "NKSSOLLQ", 'E'},
    {104, "SLEEPSGQ", 'E'},
    {105, "BUTEPSGQ", 'P'},
    {106, "COMKONTQ", 'L'},
    {107, "COMLANDQ", 'L'},
    {108, "COMKOORDQ", 'L'},
    {109, "COMBEZQ", 'L'},
    {110, "COMEINHQ", 'L'},
    {111, "COMSTRQ", 'L'},
    {112, "OHNESTRQ", 'C'},
    {113, "BUTSYNCQUELL", 'S'},
    {114, "BUTEXCHANGE", 'S'},
    {115, "BUTSYNCZIEL", 'S'},
    {116, "BUTKOPEINFHIL", 'S'},
    {117, "BUTRECHOPINFO", 'S'},
    {118, "BUTNOTATHIL", 'S'},
    {119, "BUTEPSGHIL", 'S'},
    {120, "BUTEPSGLISTE", 'S'},
    {121, "BUTSYSTEMHIL", 'S'},
    {122, "BUTITRSHIL", 'S'},
    {123, "BUTEINHEITHIL", 'S'},
    {124, "KOORDZX", 'E'},
    {125, "KOORDZY", 'E'},
    {126, "ELLHGTZ", 'E'},
    {127, "NKSSOLLZ", 'E'},
    {128, "SLEEPSGZ", 'E'},
    {129, "BUTEPSGZ", 'P'},
    {130, "COMKONTZ", 'L'},
    {131, "COMLANDZ", 'L'},
    {132, "COMKOORDZ", 'L'},
    {133, "COMBEZZ", 'L'},
    {134, "COMEINHZ", 'L'},
    {135, "COMSTRZ", 'L'},
    {136, "OHNESTRZ", 'C'},
    {137, "RADIO2D", 'R'},
    {138, "RADIO3D", 'R'},
    {139, "AUTOBEZSYSTEM", 'C'},
    {140, "BEREICHSGRENZEN", 'C'},
    {141, "BUT2D3DHIL", 'S'},
    {142, "BUTAUTOBEZHIL", 'S'},
    {143, "BUTBERGRENZHIL", 'S'},
    {144, "BUTBERECHNEN", 'S'},
    {145, "BUTDATEIPARAMETER", 'P'},
    {146, "BUTNTV2", 'P'},
    {147, "BUTSUMMULT", 'P'},
    {148, "BUTAKTUELLEPARAMETER", 'P'},
    {149, "BUTUSERKOORDSYSTEM", 'P'},
    {150, "BUTUSERBEZUGSSYSTEM", 'P'},
    {151, "BUTUSERELLIPSOID", 'P'},
    {152, "BUTEDITPROTODATEI", 'P'},
    {153, "BUTGPS", 'P'},
    {154, "BUTEXTRAPARAMETER", 'P'},
    {155, "BUTMAPSERVICEOSM", 'P'},
    {156, "BUTMAPSERVICEGM", 'P'},
    {157, "BUTMAPSERVICEGE", 'P'},
    {158, "BUTMAPSERVICEINFO", 'S'},
    {159, "BUTSTANDARD", 'P'},
    {160, "BUTKONFIGURATION", 'P'},
    {161, "BUTINFO", 'S'},
    {162, "BUTFRAKTAL", 'S'},
    {163, "BUTTRANSHILFE", 'P'},
    {164, "BUTBEENDEN", 'P'},
    {165, "TEXT1", 'T'},
    {166, "TEXT2", 'T'},
    {167, "TEXT3", 'T'},
    {168, "TEXT4", 'T'},
    {169, "TEXT5", 'T'},
    {170, "TEXT6", 'T'},
    {171, "TEXT7", 'T'},
    {172, "TEXT8", 'T'},
    {173, "TEXT9", 'T'},
    {174, "TEXT10", 'T'},
    {175, "TEXT13", 'T'},
    {176, "TEXT12", 'T'},
    {177, "TEXT11", 'T'},
    {178, "TEXT20", 'T'},
    {179, "TEXT21", 'T'},
    {180, "TEXTGRUPPE1", 'T'},
    {181, "TEXTGRUPPE2", 'T'},
    {182, "GRUPPE1", 'G'},
    {183, "GRUPPE2", 'G'},
    {184, "GRUPPE3", 'G'},
    {185, "GRUPPE4", 'G'},
    {186, "BUTBEZWECHSHIL", 'S'},
};

// For 'P', a control that is also a GFORMPUSHBUTTON is rejected, so a shaped button never passes
// as a plain push button.
bool hasKind(CONTROL* c, char kind) {
    switch (kind) {
        case 'E':
            return dynamic_cast<SINGLELINEEDIT*>(c) != nullptr;
        case 'L':
            return dynamic_cast<COMBOBOX*>(c) != nullptr;
        case 'C':
            return dynamic_cast<CHECKBOX*>(c) != nullptr;
        case 'R':
            return dynamic_cast<RADIOBUTTON*>(c) != nullptr;
        case 'P':
            return dynamic_cast<PUSHBUTTON*>(c) != nullptr && dynamic_cast<GFORMPUSHBUTTON*>(c) == nullptr;
        case 'S':
            return dynamic_cast<GFORMPUSHBUTTON*>(c) != nullptr;
        case 'T':
            return dynamic_cast<FIXEDTEXT*>(c) != nullptr;
        case 'G':
            return dynamic_cast<GROUPBOX*>(c) != nullptr;
    }
    // A letter outside the list fails the check instead of passing silently.
    return false;
}

// Types a character into an edit as the user does.
void type(CONTROL* edit, char ch) {
    const QString text(QChar::fromLatin1(ch));
    // Lower-case letters map to Qt's letter keys, for example 'c' gives Key_A + 2, which is Key_C.
    // Other characters use their code, so '5' gives 0x35, which is Key_5. The event text still
    // carries the typed character, so the edit's input rules see a lower-case letter.
    const int key =
        (ch >= 'a' && ch <= 'z') ? Qt::Key_A + (ch - 'a') : static_cast<int>(QChar::fromLatin1(ch).unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // The events go straight to the widget with sendEvent, which is synchronous and needs no
    // keyboard focus, so the edit has handled the key when this returns.
    QApplication::sendEvent(edit->HANDLE(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit->HANDLE(), &release);
}
// One press and release pair per character, so the edit's input rules judge every character on its
// own, as they would for a user.
void typeText(CONTROL* edit, const std::string& text) {
    for (char ch : text) type(edit, ch);
}

class Layout : public ::testing::Test {
protected:
    // Each test builds its own window with a null owner and without the shell fixture. Only the
    // controls and properties are examined.
    DTAKOORDTRANS_VO win{nullptr};
};

TEST_F(Layout, HasTheEightySevenControlsWithTheirNamesKindsAndTabOrder) {
    EXPECT_EQ(win.GETALLCHILDREN().size(), 87u);
    std::set<int> ids;
    for (CONTROL* c : win.GETALLCHILDREN()) ids.insert(c->CONTROLID());
    // The ids are 87 distinct values from 100 to 186, and 186 - 100 + 1 = 87. So together with the
    // two checks below, they fill that range with no gaps.
    ASSERT_EQ(ids.size(), 87u);
    EXPECT_EQ(*ids.begin(), 100);
    EXPECT_EQ(*ids.rbegin(), 186);

    // Looking up by id and by name must give the same control, with the table's name and kind.
    for (const Row& r : kRows) {
        CONTROL* c = win.controlById(r.id);
        ASSERT_NE(c, nullptr) << r.id;
        EXPECT_EQ(c->NAME(), r.name) << r.id;
        EXPECT_TRUE(hasKind(c, r.kind)) << r.name;
        EXPECT_EQ(win.controlByName(r.name), c) << r.name;
    }
    // The members point at the controls of their names.
    EXPECT_EQ(controlsOf(win).oDCKOORDQX, win.controlByName("KOORDQX"));
    // These spot checks cover both member prefixes and the first and last controls of the table.
    EXPECT_EQ(controlsOf(win).oCCBUTEPSGQ, win.controlByName("BUTEPSGQ"));
    EXPECT_EQ(controlsOf(win).oCCBUTBERECHNEN, win.controlByName("BUTBERECHNEN"));
    EXPECT_EQ(controlsOf(win).oDCGRUPPE4, win.controlByName("GRUPPE4"));
    EXPECT_EQ(controlsOf(win).oCCBUTBEZWECHSHIL, win.controlByName("BUTBEZWECHSHIL"));

    // Tab goes through the tab stops in id order, shaped buttons in their
    // template places too; radio buttons, texts and frames are no stops.
    std::vector<int> expected;
    // Edits, lists, check boxes, push buttons and shaped buttons are the expected stops, in table
    // order, which is id order.
    for (const Row& r : kRows)
        if (r.kind != 'R' && r.kind != 'T' && r.kind != 'G')
            expected.push_back(r.id);
    std::vector<int> chain;
    QWidget* start = win.HANDLE();
    // The walk follows Qt's focus chain from the window's own widget until it comes back to it.
    // Widgets with no CONTROL behind them, or without tab focus, are skipped.
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        CONTROL* c = CONTROL::fromHandle(w);
        if (c && (w->focusPolicy() & Qt::TabFocus))
            chain.push_back(c->CONTROLID());
    }
    // Comparing whole vectors checks both which controls are stops and the order they come in.
    EXPECT_EQ(chain, expected);
}

TEST_F(Layout, PlacesControlsInDialogUnitsOfTheTemplateFont) {
    // The expected pixels use the same base units and conversion helpers, so the test checks the
    // template numbers rather than one screen's font metrics.
    const DIMENSION base = platform::dialogBaseUnits(FONT("MS Shell Dlg", 8));
    auto px = [&](int x, int y, int w, int h) {
        // Width and height are the converted right or bottom edge minus the converted left or top
        // edge. For x = 82 and w = 142, the values 82 and 224 are converted separately, so
        // rounding matches a control placed by its edges.
        const int left = platform::dialogUnitsToPixelsX(x, base), top = platform::dialogUnitsToPixelsY(y, base);
        return BOUNDINGBOX{left, top, platform::dialogUnitsToPixelsX(x + w, base) - left,
                           platform::dialogUnitsToPixelsY(y + h, base) - top};
    };
    struct Box {
        int id, x, y, w, h;
    };
    // The samples are a source coordinate edit, the target EPSG edit, the 3D radio button, the
    // calculate button, the info button, TEXT11 and the GRUPPE4 frame.
    for (const Box& b : {Box{100, 82, 19, 142, 17}, Box{128, 322, 105, 32, 13}, Box{138, 29, 236, 195, 12},
                         Box{144, 242, 243, 224, 30}, Box{161, 248, 332, 18, 17}, Box{177, 5, 118, 216, 10},
                         Box{185, 2, 270, 464, 59}}) {
        const BOUNDINGBOX got = win.controlById(b.id)->boundsFromTop();
        const BOUNDINGBOX want = px(b.x, b.y, b.w, b.h);
        EXPECT_EQ(got.X, want.X) << b.id;
        EXPECT_EQ(got.Y, want.Y) << b.id;
        EXPECT_EQ(got.WIDTH, want.WIDTH) << b.id;
        EXPECT_EQ(got.HEIGHT, want.HEIGHT) << b.id;
    }
    // A drop-down list's template height is its opened list; closed it is
    // one line high.
    const BOUNDINGBOX list = controlsOf(win).oDCCOMKONTQ->boundsFromTop();
    const BOUNDINGBOX want = px(5, 130, 219, 160);
    EXPECT_EQ(list.X, want.X);
    EXPECT_EQ(list.Y, want.Y);
    EXPECT_EQ(list.WIDTH, want.WIDTH);
    // Closed, the list must be under a quarter of the 160-unit template height, and the next line
    // requires the opened list to show more than ten rows.
    EXPECT_LT(list.HEIGHT, want.HEIGHT / 4);
    EXPECT_GT(qobject_cast<QComboBox*>(controlsOf(win).oDCCOMKONTQ->HANDLE())->maxVisibleItems(), 10);
    // The window's canvas is the template's size.
    const BOUNDINGBOX area = win.CANVASAREA();
    // Only the size is compared; the canvas's position is not part of the template.
    const BOUNDINGBOX size = px(0, 0, 469, 352);
    EXPECT_EQ(area.WIDTH, size.WIDTH);
    EXPECT_EQ(area.HEIGHT, size.HEIGHT);
}

TEST_F(Layout, GivesControlsTheirFontsTextsPicturesAndColours) {
    struct Font {
        int id;
        const char* face;
        double points;
        bool bold;
    };
    for (const Font& f :
         {Font{100, "Courier New", 14, true}, Font{103, "Arial", 8, true}, Font{104, "Arial", 8, false},
          Font{113, "Courier New", 10, true}, Font{117, "Courier New", 12, true},
          Font{144, "Arial", 12, true}, Font{161, "Courier New", 16, true}, Font{169, "Courier New", 8, true},
          Font{172, "Arial", 10, true}}) {
        const FONT got = win.controlById(f.id)->GETFONT();
        EXPECT_EQ(got.FACENAME(), f.face) << f.id;
        // Point sizes are compared exactly as doubles, so a font scaled to a fractional size would
        // fail.
        EXPECT_EQ(got.POINTSIZE(), f.points) << f.id;
        EXPECT_EQ(got.BOLD(), f.bold) << f.id;
    }

    // German default texts as captions and hyperlabel captions; none for
    // the edits, lists and the picture-only fractal button; no description.
    EXPECT_EQ(controlsOf(win).oDCTEXT1->CAPTION(), "L\xE4nge");
    // The literal is split after \xFC because 'c' is a hex digit and would otherwise become part
    // of the escape. The captions are compared as single-byte text.
    EXPECT_EQ(controlsOf(win).oDCBEREICHSGRENZEN->CAPTION(),
              "Bereichsgrenzen ber\xFC"
              "cksichtigen");
    EXPECT_EQ(controlsOf(win).oCCBUTBERECHNEN->CAPTION(), "Zielkoordinaten berechnen");
    // The hyperlabel carries the same caption text as the button itself.
    EXPECT_EQ(controlsOf(win).oCCBUTBERECHNEN->GETHYPERLABEL().CAPTION, "Zielkoordinaten berechnen");
    EXPECT_EQ(controlsOf(win).oCCBUTEXCHANGE->CAPTION(), "<=>");
    EXPECT_EQ(controlsOf(win).oCCRADIO3D->CAPTION(), "3D - Koordinatentransformation");
    EXPECT_EQ(controlsOf(win).oDCTEXTGRUPPE2->CAPTION(), "Zielkoordinaten (E/N/H)");
    EXPECT_EQ(controlsOf(win).oCCBUTFRAKTAL->CAPTION(), "");
    EXPECT_EQ(controlsOf(win).oDCKOORDQX->TEXTVALUE(), "");
    EXPECT_EQ(controlsOf(win).oDCCOMKONTQ->CURRENTTEXT(), "");
    // Every child has a hyperlabel, and each description is empty.
    for (CONTROL* c : win.GETALLCHILDREN()) {
        EXPECT_TRUE(c->HASHYPERLABEL()) << c->CONTROLID();
        EXPECT_EQ(c->GETHYPERLABEL().DESCRIPTION, "") << c->NAME();
    }
    EXPECT_EQ(win.CAPTION(), "");
    // The window has no caption, and its hyperlabel is named after the class.
    EXPECT_EQ(win.GETHYPERLABEL().NAME, "DTAKOORDTRANS_VO");

    // The pictures of the calculate and fractal buttons.
    ASSERT_NE(controlsOf(win).oCCBUTBERECHNEN->IMAGEBITMAP(), nullptr);
    EXPECT_TRUE(controlsOf(win).oCCBUTBERECHNEN->IMAGEBITMAP()->isValid());
    ASSERT_NE(controlsOf(win).oCCBUTFRAKTAL->IMAGEBITMAP(), nullptr);
    EXPECT_TRUE(controlsOf(win).oCCBUTFRAKTAL->IMAGEBITMAP()->isValid());
    // The info button is a shaped button but has no picture.
    EXPECT_EQ(controlsOf(win).oCCBUTINFO->IMAGEBITMAP(), nullptr);

    // Group titles and frames are blue; other texts keep their colour.
    const QColor blue(0, 0, 255);
    // The list is typed explicitly because the members have different pointer types, and a braced
    // list of mixed types could not be deduced. Each one is converted to CONTROL*.
    for (CONTROL* c :
         std::initializer_list<CONTROL*>{controlsOf(win).oDCTEXTGRUPPE1, controlsOf(win).oDCTEXTGRUPPE2,
                                         controlsOf(win).oDCGRUPPE1, controlsOf(win).oDCGRUPPE4})
        EXPECT_EQ(c->HANDLE()->palette().color(QPalette::WindowText), blue) << c->NAME();
    // TEXT1 is the contrast case: an ordinary text must not have been turned blue.
    EXPECT_NE(controlsOf(win).oDCTEXT1->HANDLE()->palette().color(QPalette::WindowText), blue);

    // Axis labels right-aligned, the EPSG status lines vertically centred.
    EXPECT_TRUE(qobject_cast<QLabel*>(controlsOf(win).oDCTEXT1->HANDLE())->alignment() & Qt::AlignRight);
    EXPECT_TRUE(qobject_cast<QLabel*>(controlsOf(win).oDCTEXT11->HANDLE())->alignment() & Qt::AlignVCenter);
    EXPECT_TRUE(qobject_cast<QLabel*>(controlsOf(win).oDCTEXT5->HANDLE())->alignment() & Qt::AlignLeft);
}

TEST_F(Layout, EditsFollowTheirStyleClasses) {
    // Source coordinates: typed letters in upper case, right-aligned.
    typeText(controlsOf(win).oDCKOORDQX, "32umd");
    EXPECT_EQ(controlsOf(win).oDCKOORDQX->TEXTVALUE(), "32UMD");
    EXPECT_TRUE(qobject_cast<QLineEdit*>(controlsOf(win).oDCKOORDQX->HANDLE())->alignment() & Qt::AlignRight);

    // Target coordinates: no typing, but the program's value shows.
    for (SINGLELINEEDIT* e :
         {controlsOf(win).oDCKOORDZX, controlsOf(win).oDCKOORDZY, controlsOf(win).oDCELLHGTZ}) {
        // Typed keys are dropped by the read-only target edits, so the text stays empty.
        typeText(e, "12");
        EXPECT_EQ(e->TEXTVALUE(), "") << e->NAME();
    }
    // Writing through the property still shows the value in the read-only edit.
    win.KOORDZX("4468519.125");
    EXPECT_EQ(controlsOf(win).oDCKOORDZX->TEXTVALUE(), "4468519.125");
    EXPECT_TRUE(controlsOf(win).oDCKOORDQX->HANDLE()->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(controlsOf(win).oDCKOORDQX->READONLY());
    EXPECT_TRUE(controlsOf(win).oDCKOORDZY->READONLY());

    // Decimals: one character; a typed one replaces it wherever the caret is.
    typeText(controlsOf(win).oDCNKSSOLLQ, "3");
    EXPECT_EQ(controlsOf(win).oDCNKSSOLLQ->TEXTVALUE(), "3");
    type(controlsOf(win).oDCNKSSOLLQ, '5');
    EXPECT_EQ(controlsOf(win).oDCNKSSOLLQ->TEXTVALUE(), "5");
    // The caret is moved to the start before typing '7'. The result is still "7", not "75", so the
    // replacement does not depend on where the caret is.
    qobject_cast<QLineEdit*>(controlsOf(win).oDCNKSSOLLQ->HANDLE())->setCursorPosition(0);
    type(controlsOf(win).oDCNKSSOLLQ, '7');
    EXPECT_EQ(controlsOf(win).oDCNKSSOLLQ->TEXTVALUE(), "7");
    // The target decimals edit accepts typing, unlike the target coordinates, and a lower-case
    // letter comes out upper-case.
    type(controlsOf(win).oDCNKSSOLLZ, 'a');
    EXPECT_EQ(controlsOf(win).oDCNKSSOLLZ->TEXTVALUE(), "A");

    // EPSG codes: digits only, at most five; right-aligned.
    typeText(controlsOf(win).oDCSLEEPSGQ, "2a5-8.3x2");
    EXPECT_EQ(controlsOf(win).oDCSLEEPSGQ->TEXTVALUE(), "25832");
    type(controlsOf(win).oDCSLEEPSGQ, '9');
    EXPECT_EQ(controlsOf(win).oDCSLEEPSGQ->TEXTVALUE(), "25832");
    typeText(controlsOf(win).oDCSLEEPSGZ, "4326");
    EXPECT_EQ(controlsOf(win).oDCSLEEPSGZ->TEXTVALUE(), "4326");
    EXPECT_TRUE(qobject_cast<QLineEdit*>(controlsOf(win).oDCSLEEPSGZ->HANDLE())->alignment() &
                Qt::AlignRight);

    // A coordinate edit that gets the focus by the keyboard or the program
    // has its whole text selected, so that typing replaces it.
    auto* edit = qobject_cast<QLineEdit*>(controlsOf(win).oDCKOORDQY->HANDLE());
    win.KOORDQY("5432109");
    // The selection is cleared first, so any selection after the focus event can only come from
    // the focus handling, not from setting the text.
    edit->deselect();
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &focus);
    EXPECT_EQ(edit->selectedText(), QString("5432109"));
    // The typed "1" replaces the whole selected text.
    typeText(controlsOf(win).oDCKOORDQY, "1");
    EXPECT_EQ(controlsOf(win).oDCKOORDQY->TEXTVALUE(), "1");
}

TEST_F(Layout, DataControlPropertiesWriteTheControlsAndKeepTheLastValue) {
    // Edits: the text, whatever kind of value was assigned.
    EXPECT_EQ(win.KOORDQX("7.5").asString(), "7.5");
    EXPECT_EQ(win.KOORDQX(), USUAL("7.5"));
    EXPECT_EQ(win.storedValues().KOORDQX, USUAL("7.5"));
    // The integer 3 shows as the text "3", but the stored value stays an integer.
    win.NKSSOLLZ(3);
    EXPECT_EQ(controlsOf(win).oDCNKSSOLLZ->TEXTVALUE(), "3");
    EXPECT_EQ(win.storedValues().NKSSOLLZ, USUAL(3));
    // The coordinate edits show letters in upper case; the value stays.
    win.KOORDQX("32umd");
    EXPECT_EQ(controlsOf(win).oDCKOORDQX->TEXTVALUE(), "32UMD");
    EXPECT_EQ(win.storedValues().KOORDQX, USUAL("32umd"));
    win.KOORDQX("");
    EXPECT_EQ(controlsOf(win).oDCKOORDQX->TEXTVALUE(), "");
    // A value the program writes is not cut to the typing limit.
    win.SLEEPSGZ("123456");
    EXPECT_EQ(win.SLEEPSGZ(), USUAL("123456"));

    // What the user typed is what the property reads; the stored value
    // stays the last assigned one.
    typeText(controlsOf(win).oDCELLHGTQ, "12");
    EXPECT_EQ(win.ELLHGTQ(), USUAL("12"));
    // ELLHGTQ was only typed into, never assigned, so its stored value is still nil.
    EXPECT_TRUE(win.storedValues().ELLHGTQ.isNil());

    // Lists: the row with the value is selected; an unknown value selects none.
    controlsOf(win).oDCCOMKONTQ->FILLUSING({{"Europa", USUAL(1)}, {"Afrika", USUAL(2)}, {"Welt", USUAL(9)}});
    EXPECT_EQ(win.COMKONTQ(2), USUAL(2));
    EXPECT_EQ(controlsOf(win).oDCCOMKONTQ->CURRENTITEMNO(), 2);
    EXPECT_EQ(controlsOf(win).oDCCOMKONTQ->CURRENTTEXT(), "Afrika");
    EXPECT_EQ(win.COMKONTQ(), USUAL(2));
    // Selecting as the user changes what the getter reads (9), but not the stored value (2).
    controlsOf(win).oDCCOMKONTQ->userSelect(3);
    EXPECT_EQ(win.COMKONTQ(), USUAL(9));
    EXPECT_EQ(win.storedValues().COMKONTQ, USUAL(2));
    // Value 5 matches no row, so nothing is selected and the getter reads nil. The stored value
    // still records 5.
    win.COMKONTQ(5);
    EXPECT_EQ(controlsOf(win).oDCCOMKONTQ->CURRENTITEMNO(), 0);
    EXPECT_TRUE(win.COMKONTQ().isNil());
    EXPECT_EQ(win.storedValues().COMKONTQ, USUAL(5));
    // A list that was never filled reads nil.
    EXPECT_TRUE(win.COMSTRZ().isNil());

    // Check boxes: the state.
    EXPECT_EQ(win.AUTOBEZSYSTEM(), USUAL(false));
    win.AUTOBEZSYSTEM(true);
    EXPECT_TRUE(controlsOf(win).oDCAUTOBEZSYSTEM->CHECKED());
    EXPECT_EQ(win.AUTOBEZSYSTEM(), USUAL(true));
    // Clicking toggles the check box from unchecked to checked, and the getter follows.
    controlsOf(win).oDCOHNESTRZ->click();
    EXPECT_EQ(win.OHNESTRZ(), USUAL(true));
    win.OHNESTRZ(false);
    EXPECT_FALSE(controlsOf(win).oDCOHNESTRZ->CHECKED());
    // The stored values are the last ones assigned through the properties: false for OHNESTRZ and
    // true for AUTOBEZSYSTEM.
    EXPECT_EQ(win.storedValues().OHNESTRZ, USUAL(false));
    EXPECT_EQ(win.storedValues().AUTOBEZSYSTEM, USUAL(true));
}

TEST_F(Layout, TwoDAndThreeDFormOneRadioGroup) {
    controlsOf(win).oCCRADIO2D->PRESSED(true);
    EXPECT_TRUE(controlsOf(win).oCCRADIO2D->PRESSED());
    // Clicking one radio button releases the other, so the two are mutually exclusive.
    controlsOf(win).oCCRADIO3D->click();
    EXPECT_TRUE(controlsOf(win).oCCRADIO3D->PRESSED());
    EXPECT_FALSE(controlsOf(win).oCCRADIO2D->PRESSED());
    controlsOf(win).oCCRADIO2D->click();
    EXPECT_TRUE(controlsOf(win).oCCRADIO2D->PRESSED());
    EXPECT_FALSE(controlsOf(win).oCCRADIO3D->PRESSED());
    // Ticking a check box of the same frame leaves the pair alone.
    controlsOf(win).oDCBEREICHSGRENZEN->click();
    EXPECT_TRUE(controlsOf(win).oCCRADIO2D->PRESSED());
}

}  // namespace
