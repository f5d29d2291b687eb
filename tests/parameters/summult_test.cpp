// The constants-and-multipliers window on a real main window: copy-in,
// apply with its switch rule, normalisation, reset, opening and closing
// through the shell, and a calculation with the values it set.
#include <gtest/gtest.h>

#include "foundation/inifiles.h"
#include "parameters/dlgsummult.h"
#include "tests/parameters/params_fixture.h"

namespace {

// Opens the window through the shell and reaches its controls by name.
class SumMultTest : public paramtest::ParamTest {
protected:
    DLGSUMMULT* open() {
        shell->PROSUMMULT();
        WINDOW* w = nullptr;
        if (!shell->WINGET("SUMMULT", &w))
            return nullptr;
        return dynamic_cast<DLGSUMMULT*>(w);
    }
    static SINGLELINEEDIT* edit(DLGSUMMULT& d, const char* name) {
        return d.templateControls().get<SINGLELINEEDIT>(name);
    }
    static CHECKBOX* box(DLGSUMMULT& d, const char* name) { return d.templateControls().get<CHECKBOX>(name); }
    // A focus-lost event for the named edit is handed straight to EDITFOCUSCHANGE, as the window
    // would receive it when the edit is left.
    static void leave(DLGSUMMULT& d, const char* name) {
        CONTROLEVENT e;
        e.control = d.templateControls().find(name);
        e.NAMESYM = name;
        e.GOTFOCUS = false;
        d.EDITFOCUSCHANGE(e);
    }
    static void click(DLGSUMMULT& d, const char* name) { box(d, name)->click(); }
};

TEST_F(SumMultTest, CopyInShowsNormalisedTextsAndAppliesNothing) {
    DTAKOORDTRANS& w = window();
    // The stored texts come in several forms: a comma decimal, a non-number and integers, and each
    // is shown differently after copy-in.
    constantsOf(w)._CXKONSTQ = "12";
    constantsOf(w)._CYKONSTQ = "0,50";
    constantsOf(w)._CXMULTIQ = "abc";
    constantsOf(w)._CYMULTIQ = "1.0";
    constantsOf(w)._CXKONSTZ = "0.0";
    constantsOf(w)._CYKONSTZ = "-3";
    constantsOf(w)._CXMULTIZ = "2";
    constantsOf(w)._CYMULTIZ = "1.0";
    constantsOf(w)._LKONSTQUELL = true;
    constantsOf(w)._LMULTIZIEL = true;
    DLGSUMMULT* d = open();
    ASSERT_TRUE(d);
    // On copy-in "12" shows as "12.0", "0,50" as "0.5", and the non-number multiplier "abc" as
    // "0.0".
    EXPECT_EQ(edit(*d, "XKONSTQ")->TEXTVALUE(), "12.0");
    EXPECT_EQ(edit(*d, "YKONSTQ")->TEXTVALUE(), "0.5");
    EXPECT_EQ(edit(*d, "XMULTIQ")->TEXTVALUE(), "0.0");
    EXPECT_EQ(edit(*d, "YKONSTZ")->TEXTVALUE(), "-3.0");
    EXPECT_TRUE(box(*d, "KONSTQUELL")->CHECKED());
    EXPECT_FALSE(box(*d, "MULTIQUELL")->CHECKED());
    EXPECT_TRUE(box(*d, "MULTIZIEL")->CHECKED());
    // Nothing went back to the main window.
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "12");
    EXPECT_EQ(constantsOf(w)._CYKONSTQ, "0,50");
    EXPECT_EQ(constantsOf(w)._CXMULTIQ, "abc");
    EXPECT_TRUE(constantsOf(w)._LKONSTQUELL);
    EXPECT_TRUE(d->ISVISIBLE());
    EXPECT_EQ(d->CAPTION(), "DLGSUMMULT 1");
}

TEST_F(SumMultTest, SwitchIsOnOnlyForATickedBoxWithANonNeutralValue) {
    DTAKOORDTRANS& w = window();
    // All values are neutral: summands 0 and factors 1.
    constantsOf(w)._CXKONSTQ = constantsOf(w)._CYKONSTQ = constantsOf(w)._CXKONSTZ =
        constantsOf(w)._CYKONSTZ = "0.0";
    constantsOf(w)._CXMULTIQ = constantsOf(w)._CYMULTIQ = constantsOf(w)._CXMULTIZ =
        constantsOf(w)._CYMULTIZ = "1.0";
    DLGSUMMULT* d = open();
    ASSERT_TRUE(d);
    // A ticked summands box over two neutral values: off.
    click(*d, "KONSTQUELL");
    EXPECT_TRUE(box(*d, "KONSTQUELL")->CHECKED());
    EXPECT_FALSE(constantsOf(w)._LKONSTQUELL);
    // 100 typed: on, stored as typed.
    edit(*d, "XKONSTQ")->TEXTVALUE("100");
    EXPECT_TRUE(constantsOf(w)._LKONSTQUELL);
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "100");
    // Factor exactly 1 is neutral, 1.0000001 is not.
    click(*d, "MULTIZIEL");
    edit(*d, "YMULTIZ")->TEXTVALUE("1");
    EXPECT_FALSE(constantsOf(w)._LMULTIZIEL);
    edit(*d, "YMULTIZ")->TEXTVALUE("1.0000001");
    EXPECT_TRUE(constantsOf(w)._LMULTIZIEL);
    // An unticked group keeps its values, its switch off; a copy-in shows
    // them again with the box unticked.
    edit(*d, "XKONSTZ")->TEXTVALUE("7.5");
    EXPECT_EQ(constantsOf(w)._CXKONSTZ, "7.5");
    EXPECT_FALSE(constantsOf(w)._LKONSTZIEL);
    click(*d, "KONSTQUELL");  // untick
    EXPECT_FALSE(constantsOf(w)._LKONSTQUELL);
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "100");
    // UEBERNEHMEN copies in again: the stored "100" is shown normalised as "100.0", with the box
    // unticked.
    d->UEBERNEHMEN();
    EXPECT_EQ(edit(*d, "XKONSTQ")->TEXTVALUE(), "100.0");
    EXPECT_FALSE(box(*d, "KONSTQUELL")->CHECKED());
    EXPECT_EQ(edit(*d, "XKONSTZ")->TEXTVALUE(), "7.5");
}

TEST_F(SumMultTest, LeavingAnEditNormalisesItsText) {
    window();
    DLGSUMMULT* d = open();
    ASSERT_TRUE(d);
    struct Case {
        const char* edit;
        const char* typed;
        const char* shown;
    };
    // Empty or non-number texts and a zero factor fall back to the neutral value of their kind,
    // 1.0 for factors and 0.0 for summands; other texts are shown with a dot and without extra
    // trailing zeros, so "-0.50" becomes "-0.5".
    const Case cases[] = {
        {"XMULTIQ", "0", "1.0"},   {"XMULTIQ", "0.000", "1.0"}, {"YMULTIZ", "", "1.0"},
        {"YMULTIZ", "abc", "1.0"}, {"XKONSTQ", "", "0.0"},      {"YKONSTZ", "abc", "0.0"},
        {"XKONSTZ", "12", "12.0"}, {"YKONSTQ", "2,5", "2.5"},   {"XMULTIZ", "-0.50", "-0.5"},
    };
    for (const Case& c : cases) {
        edit(*d, c.edit)->TEXTVALUE(c.typed);
        leave(*d, c.edit);
        EXPECT_EQ(edit(*d, c.edit)->TEXTVALUE(), c.shown) << c.edit << " '" << c.typed << "'";
    }
    // The main window holds what is shown.
    EXPECT_EQ(constantsOf(*main)._CXMULTIQ, "1.0");
    EXPECT_EQ(constantsOf(*main)._CYKONSTQ, "2.5");
}

TEST_F(SumMultTest, ResetAsksAndOnYesRestoresNeutralValues) {
    DTAKOORDTRANS& w = window();
    constantsOf(w)._CXKONSTQ = "5";
    constantsOf(w)._CXMULTIZ = "3";
    constantsOf(w)._LKONSTQUELL = true;
    constantsOf(w)._LMULTIZIEL = true;
    DLGSUMMULT* d = open();
    ASSERT_TRUE(d);
    // Answered No, the reset changes nothing; the edit still shows the copied-in "5.0" while the
    // main window keeps "5".
    answer = platform::IDNO;
    d->BUTSTANDARD();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "DLGSUMMULT 2");
    EXPECT_EQ(edit(*d, "XKONSTQ")->TEXTVALUE(), "5.0");
    EXPECT_TRUE(constantsOf(w)._LKONSTQUELL);
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "5");

    // Answered Yes, all summands become 0.0, all factors 1.0 and every box is unticked, both in
    // the window and in the main window.
    answer = platform::IDYES;
    d->runCommand("BUTSTANDARD");
    for (const char* e : {"XKONSTQ", "YKONSTQ", "XKONSTZ", "YKONSTZ"})
        EXPECT_EQ(edit(*d, e)->TEXTVALUE(), "0.0");
    for (const char* e : {"XMULTIQ", "YMULTIQ", "XMULTIZ", "YMULTIZ"})
        EXPECT_EQ(edit(*d, e)->TEXTVALUE(), "1.0");
    for (const char* b : {"KONSTQUELL", "MULTIQUELL", "KONSTZIEL", "MULTIZIEL"})
        EXPECT_FALSE(box(*d, b)->CHECKED());
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "0.0");
    EXPECT_EQ(constantsOf(w)._CXMULTIZ, "1.0");
    EXPECT_FALSE(constantsOf(w)._LKONSTQUELL || constantsOf(w)._LMULTIQUELL || constantsOf(w)._LKONSTZIEL ||
                 constantsOf(w)._LMULTIZIEL);
}

TEST_F(SumMultTest, ValuesSetInTheWindowActInTheCalculationAndOutliveIt) {
    DTAKOORDTRANS& w = window();
    select(w, 6, 10, 6, 10);  // identity: the target shows what reached the library
    DLGSUMMULT* d = open();
    ASSERT_TRUE(d);
    click(*d, "MULTIQUELL");
    edit(*d, "XMULTIQ")->TEXTVALUE("2");
    click(*d, "KONSTQUELL");
    edit(*d, "XKONSTQ")->TEXTVALUE("5");
    // Multiplication comes before addition: 40 x 2 + 5 = 85, while adding first would give (40 +
    // 5) x 2 = 90.
    w.KOORDQX(USUAL("40"));  // geographic identity: 40 x 2 + 5 stays a longitude
    w.KOORDQY(USUAL("10"));
    w.BERECHNENWERT();
    EXPECT_EQ(text(w.KOORDZX()), "85.000");  // multiplication first
    EXPECT_EQ(text(w.KOORDZY()), "10.000");

    // Closing through the menu toggle: unregistered, place saved with 10
    // digits, the operations still in effect.
    shell->PROSUMMULT();
    EXPECT_FALSE(shell->WINGET("SUMMULT"));
    // The place is read back from the user ini file under SumMultFenster/Ansicht and must be 10
    // characters long.
    const std::string place = GETINISTRING("SumMultFenster", "Ansicht", gcUserDir + "planovex.ini");
    EXPECT_EQ(place.size(), 10u);
    EXPECT_TRUE(constantsOf(w)._LMULTIQUELL && constantsOf(w)._LKONSTQUELL);
    w.BERECHNENWERT();
    EXPECT_EQ(text(w.KOORDZX()), "85.000");
    // Opening again: one window, one registry row.
    ASSERT_TRUE(open());
    int rows = 0;
    for (const CHILDENTRY& e : shell->childWindows()) rows += e.key == "SUMMULT";
    EXPECT_EQ(rows, 1);
}

}  // namespace

namespace {

class SumMultLanguageTest : public paramtest::ParamTest {};

TEST_F(SumMultLanguageTest, InstalledGermanTextsReachTheWindows) {
    window();
    // With gcLanguage set to "ger", the windows take their texts from the installed German file
    // instead of the numbered test texts; it is set back to "eng" at the end.
    gcLanguage = "ger";
    shell->PROSUMMULT();
    WINDOW* w = nullptr;
    ASSERT_TRUE(shell->WINGET("SUMMULT", &w));
    EXPECT_EQ(w->CAPTION(), "Rechenoperationen: Konstanten und Multiplikanden");
    EXPECT_EQ(w->controlByName("KONSTQUELL")->CAPTION(), "Summanden");
    EXPECT_EQ(w->controlByName("TEXT1")->CAPTION(), "E \xB1 ");
    shell->PRONTV2();
    ASSERT_TRUE(shell->WINGET("NTV2", &w));
    EXPECT_EQ(w->CAPTION(), "NTv2-Dateien");
    gcLanguage = "eng";
}

}  // namespace
