#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include "controls/menuextra.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace {

USUAL S(const char* name) { return SYMBOL(name); }

ARRAY row(std::initializer_list<USUAL> items) { return makeArrayOf(items); }

ARRAY table(std::initializer_list<ARRAY> rows) {
    ARRAY t = makeArray();
    for (const ARRAY& r : rows)
        t->push_back(USUAL(r));
    return t;
}

// A language text array: one {caption, description} row per table row.
ARRAY texts(std::initializer_list<std::vector<std::string>> rows) {
    return MENUEXTRA::languageTexts(std::vector<std::vector<std::string>>(rows));
}

struct MenuFixture : ::testing::Test {
    void SetUp() override { owner = std::make_unique<TOPAPPWINDOW>(); }
    void TearDown() override {
        owner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<TOPAPPWINDOW> owner;
    QMainWindow* mainWindow() const { return qobject_cast<QMainWindow*>(owner->HANDLE()); }
};

// Program / Edit, as the shell's menu looks in small.
ARRAY smallTable() {
    return table({
        row({S("M1"), S("PROGRAMM"), 0}),
        row({S("M1_1"), S("PROSPRACHE")}),
        row({-1}),
        row({S("M1_2"), S("PROBEENDEN"), USUAL(), false, false, 66, 8, "Ctrl+B"}),
        row({S("M2"), S("BEARBEITEN"), 1}),
        row({S("M2_1"), S("BEARBKOPIEREN"), USUAL(), true, false, 67, 8, "Ctrl+C"}),
        row({S("M2_2"), S("BEARBEINFUEGEN"), USUAL(), false, true}),
    });
}

int id(int row) { return MENUEXTRA::kFirstId + row; }

}  // namespace

using Menu = MenuFixture;

// ---------------------------------------------------------------- table and ids

TEST_F(Menu, RowsAreCompletedInPlaceAndNumbered) {
    ARRAY t = table({
        row({S("H"), S("POP"), 0}),
        row({S("ONLY")}),
        row({}),
        row({S("A"), S("CMDA"), USUAL(), true, false, 65, 8, "Ctrl+A", "not a number"}),
    });
    t->push_back(USUAL());  // not an array at all
    MENUEXTRA menu(owner.get(), t, 0);

    ASSERT_EQ(t->size(), 5u);
    for (const USUAL& r : *t)
        EXPECT_EQ(r.asArray()->size(), 9u);
    // A row with only a name runs DUMMY; malformed rows became separators.
    EXPECT_EQ((*(*t)[1].asArray())[1], SYMBOL("DUMMY"));
    EXPECT_EQ((*(*t)[1].asArray())[3], USUAL(false));
    EXPECT_EQ((*(*t)[2].asArray())[0], USUAL(-1));
    EXPECT_EQ((*(*t)[4].asArray())[0], USUAL(-1));
    // A tool-bar button that is no number is dropped (and asks for no bar).
    EXPECT_TRUE((*(*t)[3].asArray())[8].isNil());
    EXPECT_EQ(menu.toolBar(), nullptr);

    EXPECT_EQ(menu._AITEMIDS, (std::vector<int32_t>{24501, 24502, -1, 24504, -1}));
    EXPECT_EQ(menu.commandNames(), (std::vector<std::string>{"POP", "DUMMY", "", "CMDA", ""}));
}

TEST_F(Menu, LookupsTakeTheFirstRowOfTheSameKind) {
    ARRAY t = table({
        row({S("H"), S("POP"), 0}),
        row({S("MENUE1_3_1"), S("FIRST")}),
        row({"MENUE1_3_1", S("STRINGNAMED")}),
        row({S("MENUE1_3_1"), S("SECOND")}),
    });
    MENUEXTRA menu(owner.get(), t, 0);
    EXPECT_EQ(menu.SUCHEITEM(S("MENUE1_3_1")), id(2));
    EXPECT_EQ(menu.SUCHEITEM(USUAL("MENUE1_3_1")), id(3));
    EXPECT_EQ(menu.SUCHEITEM(S("NOSUCH")), -1);

    // A string never finds the row named by the symbol, and vice versa.
    menu.CHECKITEM(USUAL("MENUE1_3_1"));
    EXPECT_FALSE(menu.ISCHECKED(S("MENUE1_3_1")));
    EXPECT_TRUE(menu.ISCHECKED(USUAL("MENUE1_3_1")));
    // Two rows of one name: the first one changes.
    menu.DISABLEITEM(S("MENUE1_3_1"));
    EXPECT_TRUE(menu.ISDISABLED(S("MENUE1_3_1")));
    EXPECT_FALSE(menu.itemEnabled(id(2)));
    EXPECT_TRUE(menu.itemEnabled(id(4)));
    // Unknown names are ignored and answered with FALSE.
    menu.CHECKITEM(S("NOSUCH"));
    EXPECT_FALSE(menu.ISCHECKED(S("NOSUCH")));
    EXPECT_FALSE(menu.ISDISABLED(S("NOSUCH")));
}

TEST_F(Menu, TheTableIsTheStateAndThePlatformFollowsOnlyChanges) {
    ARRAY t = smallTable();
    MENUEXTRA menu(owner.get(), t, 0);
    // Built without a language: nothing ticked on screen yet, the table says ticked.
    EXPECT_TRUE(menu.ISCHECKED(S("M2_1")));
    EXPECT_FALSE(menu.itemChecked(id(6)));

    menu.CHECKITEM(S("M1_1"));
    EXPECT_TRUE(menu.itemChecked(id(2)));
    // The screen changed past the table: a CHECKITEM on a ticked row makes no call.
    menu.MENU::UNCHECKITEM(id(2));
    menu.CHECKITEM(S("M1_1"));
    EXPECT_FALSE(menu.itemChecked(id(2)));
    menu.UNCHECKITEM(S("M1_1"));
    menu.CHECKITEM(S("M1_1"));
    EXPECT_TRUE(menu.itemChecked(id(2)));

    // The whole menu off and on, popups included.
    menu.DISABLEALLITEMS();
    EXPECT_TRUE(menu.ISDISABLED(S("M1")));
    EXPECT_FALSE(menu.itemEnabled(id(1)));
    EXPECT_FALSE(menu.itemEnabled(id(4)));
    menu.ENABLEALLITEMS();
    EXPECT_TRUE(menu.itemEnabled(id(1)));
    EXPECT_TRUE(menu.itemEnabled(id(7)));
    EXPECT_FALSE(menu.ISDISABLED(S("M2_2")));
}

TEST_F(Menu, ChoosingAnEntryRunsTheOwnersCommandOfElementTwo) {
    std::vector<std::string> ran;
    owner->bindCommand("PROBEENDEN", [&] { ran.push_back("PROBEENDEN"); });
    owner->bindCommand("BEARBKOPIEREN", [&] { ran.push_back("BEARBKOPIEREN"); });
    ARRAY t = smallTable();
    MENUEXTRA menu(owner.get(), t, 1, USUAL(texts({{"Programm"}, {"Sprache"}, {}, {"Beenden"}, {"Bearbeiten"},
                                                   {"Kopieren"}, {"Einfuegen"}})));
    ASSERT_NE(menu.action(id(4)), nullptr);
    menu.action(id(4))->trigger();
    // A ticked entry keeps its tick when chosen: only the program changes it.
    menu.action(id(6))->trigger();
    EXPECT_TRUE(menu.itemChecked(id(6)));
    // A disabled entry does nothing.
    menu.action(id(7))->trigger();
    EXPECT_EQ(ran, (std::vector<std::string>{"PROBEENDEN", "BEARBKOPIEREN"}));
}

// Program, Exit: the command ends the menu whose popup is still inside its
// own mouse handler when the command returns. The popup and the bar must
// outlive that handler (Qt goes on writing to them), and go once control is
// back in the event loop; a menu ended outside a command goes at once.
TEST_F(Menu, AnEntryThatEndsItsOwnMenuLeavesItsWidgetsUntilTheHandlerReturns) {
    auto menu = std::make_unique<MENUEXTRA>(owner.get(), smallTable(), 0);
    QPointer<QWidget> bar = menu->widget();
    QPointer<QWidget> popup = menu->popup(0)->widget();
    QPointer<QAction> exit = menu->action(id(4));
    ASSERT_TRUE(bar && popup && exit);
    bool aliveInCommand = false;
    owner->bindCommand("PROBEENDEN", [&] {
        menu->DESTROY();
        menu.reset();
        aliveInCommand = bar && popup && exit;
    });
    exit->trigger();
    EXPECT_TRUE(aliveInCommand);
    ASSERT_TRUE(bar && popup && exit);
    EXPECT_FALSE(popup->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bar);
    EXPECT_FALSE(popup);
    EXPECT_FALSE(exit);

    auto later = std::make_unique<MENUEXTRA>(owner.get(), smallTable(), 0);
    QPointer<QWidget> laterPopup = later->popup(0)->widget();
    later.reset();
    EXPECT_FALSE(laterPopup);
}

TEST_F(Menu, OpeningAPopupAsksTheInitHandlerFirst) {
    MENUEXTRA menu(owner.get(), smallTable(), 0);
    int opened = 0;
    menu.setInitHandler([&] { ++opened; });
    ASSERT_NE(menu.popup(1), nullptr);
    emit static_cast<QMenu*>(menu.popup(1)->widget())->aboutToShow();
    EXPECT_EQ(opened, 1);
}

// ---------------------------------------------------------------- shortcuts

namespace {
bool pressKey(QWidget* target, int key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    return press.isAccepted();
}
}  // namespace

TEST_F(Menu, ShortcutKeysRunTheirEntryEvenInsideAnEdit) {
    int ends = 0, copies = 0;
    owner->bindCommand("PROBEENDEN", [&] { ++ends; });
    owner->bindCommand("BEARBKOPIEREN", [&] { ++copies; });
    auto* edit = owner->createControl<SINGLELINEEDIT>(100, POINT{10, 10}, DIMENSION{100, 20});
    ARRAY t = smallTable();
    MENUEXTRA menu(owner.get(), t, 0);

    const auto entries = platform::acceleratorEntries(menu._NACCELTABLE);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, 66);
    EXPECT_EQ(entries[0].fVirt, platform::FCONTROL | platform::FVIRTKEY);
    EXPECT_EQ(entries[0].cmd, id(4));
    EXPECT_EQ(entries[1].cmd, id(6));

    pressKey(edit->HANDLE(), Qt::Key_B, Qt::ControlModifier);
    pressKey(edit->HANDLE(), Qt::Key_C, Qt::ControlModifier);
    pressKey(owner->canvas(), Qt::Key_B, Qt::NoModifier);  // without Ctrl: no shortcut
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(copies, 1);

    menu.DISABLEITEM(S("M1_2"));
    pressKey(edit->HANDLE(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(ends, 1);
}

TEST_F(Menu, AtMostTwentyShortcutsAndAShortcutSendsTheFirstRowsId) {
    ARRAY t = table({row({S("H"), S("POP"), 0})});
    for (int k = 0; k < 21; ++k)
        t->push_back(USUAL(row({S(("R" + std::to_string(k)).c_str()), S("CMD"), USUAL(), false, false,
                                0x70 + k, USUAL(), "F"})));
    // A second row named R0 with its own key: the key sends R0's first id.
    t->insert(t->begin() + 2, USUAL(row({S("R0"), S("OTHER"), USUAL(), false, false, 0x41, 16})));
    MENUEXTRA menu(owner.get(), t, 0);

    const auto entries = platform::acceleratorEntries(menu._NACCELTABLE);
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries[1].key, 0x41);
    EXPECT_EQ(entries[1].fVirt, platform::FALT | platform::FVIRTKEY);
    EXPECT_EQ(entries[1].cmd, id(2));
    EXPECT_EQ(entries[0].fVirt, platform::FVIRTKEY);
    // The 21st key (the last row's F-key) is not in the table.
    for (const auto& e : entries)
        EXPECT_NE(e.key, 0x70 + 20);
}

// ---------------------------------------------------------------- languages and mnemonics

TEST_F(Menu, WithoutLanguageTheBareMenuIsAttachedOrNot) {
    {
        MENUEXTRA menu(owner.get(), smallTable(), 0);
        EXPECT_EQ(mainWindow()->menuWidget(), menu.widget());
        EXPECT_EQ(menu.itemCaption(id(1)), "");
        EXPECT_EQ(menu.popupCount(), 2);
    }
    {
        // NIL language and no texts: no menu until texts arrive.
        MENUEXTRA menu(owner.get(), smallTable(), USUAL());
        EXPECT_NE(mainWindow()->menuWidget(), menu.widget());
        menu.SPRACHE(1);
        EXPECT_NE(mainWindow()->menuWidget(), menu.widget());
        menu.SPRACHEARRAY(texts({{"Programm"}, {"Sprache"}, {}, {"Beenden"}, {"Bearbeiten"}, {"Kopieren"}, {"X"}}));
        EXPECT_EQ(mainWindow()->menuWidget(), menu.widget());
        EXPECT_EQ(menu.itemCaption(id(1)), "&Programm");
    }
}

TEST_F(Menu, RelabellingPutsCaptionsShortcutTextsDescriptionsAndState) {
    ARRAY t = smallTable();
    MENUEXTRA menu(owner.get(), t, 0, USUAL(), USUAL(), USUAL(), 2);
    menu.SPRACHEARRAY(texts({{"&Programm", "Programmbefehle"}, {"Sprache", "Sprache wechseln"}, {}, {"Beenden"},
                             {"-"}, {"Kopieren"}, {"Einfuegen"}}));
    EXPECT_EQ(menu.itemCaption(id(1)), "&Programm");
    EXPECT_EQ(menu.itemDescription(id(1)), "Programmbefehle");
    EXPECT_EQ(menu.itemCaption(id(2)), "&Sprache");
    EXPECT_EQ(menu.itemDescription(id(2)), "Sprache wechseln");
    EXPECT_EQ(menu.itemCaption(id(4)), "&Beenden\tCtrl+B");
    // No caption in the language file: "-" without mark and an empty description.
    EXPECT_EQ(menu.itemCaption(id(5)), "-");
    EXPECT_EQ(menu.itemDescription(id(5)), "");
    // Ticks and disabled states come from the table.
    EXPECT_TRUE(menu.itemChecked(id(6)));
    EXPECT_FALSE(menu.itemEnabled(id(7)));
    EXPECT_EQ(menu.itemName(id(6)), "BEARBKOPIEREN");

    // Languages out of range change nothing.
    menu.SPRACHE(0);
    menu.SPRACHE(2);
    EXPECT_EQ(menu.itemCaption(id(2)), "&Sprache");
}

namespace {

// Relabels one popup with the given entry captions in a mode and gives the
// captions shown (entries only).
std::vector<std::string> mnemonics(MENUEXTRA& menu, ARRAY t, int mode, const std::vector<std::string>& captions,
                                   ARRAY* keep = nullptr) {
    std::vector<std::vector<std::string>> rows{{"Menu"}};
    for (const auto& c : captions)
        rows.push_back({c});
    ARRAY lang = keep && *keep ? *keep : MENUEXTRA::languageTexts(rows);
    if (keep)
        *keep = lang;
    menu.SHORTCUT(mode);
    menu.SPRACHEARRAY(USUAL(lang));
    std::vector<std::string> shown;
    for (size_t i = 1; i < t->size(); ++i)
        shown.push_back(menu.itemCaption(id(static_cast<int>(i) + 1)));
    return shown;
}

ARRAY popupOf(size_t entries) {
    ARRAY t = table({row({S("H"), S("POP"), 0})});
    for (size_t i = 0; i < entries; ++i)
        t->push_back(USUAL(row({S(("E" + std::to_string(i)).c_str()), S("CMD")})));
    return t;
}

}  // namespace

TEST_F(Menu, MnemonicLetters) {
    struct Case {
        int mode;
        std::vector<std::string> in, out;
    };
    const Case cases[] = {
        // Automatic: first letters first, then letters that begin no other caption.
        {2, {"Copy", "Cut", "Paste"}, {"&Copy", "C&ut", "&Paste"}},
        {2, {"&Datei", "&Drucken"}, {"&Datei", "D&rucken"}},
        // Keep the texts' marks where their letter is free and a candidate.
        {1, {"&Datei", "&Drucken"}, {"&Datei", "D&rucken"}},
        {1, {"Sa&ve", "&Sichern"}, {"Sa&ve", "&Sichern"}},
        {1, {"Sp&.eichern"}, {"&Sp.eichern"}},  // punctuation is no mnemonic
        {1, {"Ende&"}, {"&Ende"}},             // nothing after the mark
        {1, {"&&Neu"}, {"&Neu"}},
        // None at all.
        {0, {"&Datei", "Drucken"}, {"Datei", "Drucken"}},
        // Digits and accented letters count; a caption without a free one stays bare.
        {2, {"1. Zeile", "\xC4nderung", "..."}, {"&1. Zeile", "&\xC4nderung", "..."}},
        {2, {"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}},
    };
    for (const Case& c : cases) {
        ARRAY t = popupOf(c.in.size());
        MENUEXTRA menu(owner.get(), t, 0);
        EXPECT_EQ(mnemonics(menu, t, c.mode, c.in), c.out) << "mode " << c.mode << " " << c.in[0];
    }
}

TEST_F(Menu, PopupsAndEntriesHaveTheirOwnLetterSets) {
    ARRAY t = table({
        row({S("H1"), S("A"), 0}),
        row({S("E1"), S("X")}),
        row({S("H2"), S("B"), 1}),
        row({S("E2"), S("Y")}),
    });
    MENUEXTRA menu(owner.get(), t, 0, USUAL(), USUAL(), USUAL(), 2);
    menu.SPRACHEARRAY(texts({{"Datei"}, {"Drucken"}, {"Dokument"}, {"Drucken"}}));
    EXPECT_EQ(menu.itemCaption(id(1)), "&Datei");
    EXPECT_EQ(menu.itemCaption(id(2)), "&Drucken");  // entries do not compete with popups
    EXPECT_EQ(menu.itemCaption(id(3)), "D&okument");
    EXPECT_EQ(menu.itemCaption(id(4)), "&Drucken");  // another popup, another set
}

TEST_F(Menu, RelabellingTwiceKeepsMarksInModeOneAndRecomputesInModeTwo) {
    ARRAY t = popupOf(3);
    MENUEXTRA menu(owner.get(), t, 0);
    ARRAY lang;
    EXPECT_EQ(mnemonics(menu, t, 2, {"Copy", "Cut", "Paste"}, &lang),
              (std::vector<std::string>{"&Copy", "C&ut", "&Paste"}));
    // The texts now carry the marks; change one caption's text behind them.
    (*(*lang)[1].asArray())[0] = USUAL("Kopieren");
    EXPECT_EQ(mnemonics(menu, t, 1, {}, &lang), (std::vector<std::string>{"&Kopieren", "C&ut", "&Paste"}));
    (*(*lang)[2].asArray())[0] = USUAL("Cut&");
    EXPECT_EQ(mnemonics(menu, t, 2, {}, &lang), (std::vector<std::string>{"&Kopieren", "&Cut", "&Paste"}));
}

// ---------------------------------------------------------------- construction arguments

TEST_F(Menu, LanguageArgumentsAndTheirFallbacks) {
    ARRAY german = texts({{"Programm"}, {"Sprache"}, {}, {"Beenden"}, {"Bearbeiten"}, {"Kopieren"}, {"Einfuegen"}});
    ARRAY english = texts({{"Program"}, {"Language"}, {}, {"Exit"}, {"Edit"}, {"Copy"}, {"Paste"}});
    ARRAY both = makeArrayOf({USUAL(german), USUAL(english), USUAL(makeArray()), USUAL(german)});
    MENUEXTRA menu(owner.get(), smallTable(), 2, USUAL(both));
    EXPECT_EQ(menu._ASPRACHEN.size(), 2u);  // an empty language ends the list
    EXPECT_EQ(menu.itemCaption(id(4)), "&Exit\tCtrl+B");
    menu.SPRACHE(1);
    EXPECT_EQ(menu.itemCaption(id(4)), "&Beenden\tCtrl+B");

    // A language number beyond the languages held becomes 1.
    MENUEXTRA other(owner.get(), smallTable(), 7, USUAL(both));
    EXPECT_EQ(other.itemCaption(id(2)), "&Sprache");
    EXPECT_EQ(other._WSHORTCUTMODE, 1);
}

TEST_F(Menu, ToolBarButtonsFollowTheirRows) {
    ARRAY t = table({
        row({S("H1"), S("A"), 0}),
        row({S("E1"), S("X"), USUAL(), false, false, USUAL(), USUAL(), USUAL(), 1}),
        row({S("H2"), S("B"), 1}),
        row({S("E2"), S("Y"), USUAL(), false, false, USUAL(), USUAL(), USUAL(), 2}),
        row({S("E3"), S("Z"), USUAL(), false, false, USUAL(), USUAL(), USUAL(), -1}),  // no own bitmap: dropped
    });
    MENUEXTRA menu(owner.get(), t, 0);
    ASSERT_NE(menu.toolBar(), nullptr);
    MENEXTBR* bar = menu.toolBar();
    EXPECT_EQ(bar->borderStyle(), 2);
    EXPECT_EQ(bar->separatorSize(), 10);
    EXPECT_TRUE(bar->bandsEnabled());
    // Button, group separator, button.
    ASSERT_EQ(bar->itemCount(), 3);
    EXPECT_EQ(bar->buttonIdOf(0), 1);
    EXPECT_EQ(bar->buttonIdOf(1), 0);
    EXPECT_EQ(bar->buttonIdOf(2), 2);
    EXPECT_TRUE((*(*t)[4].asArray())[8].isNil());

    menu.CHECKITEM(S("E2"));
    menu.DISABLEITEM(S("E1"));
    EXPECT_TRUE(bar->itemClicked(id(4)));
    EXPECT_FALSE(bar->itemEnabled(id(2)));

    int runs = 0;
    owner->bindCommand("Y", [&] { ++runs; });
    bar->widget()->actions().at(2)->trigger();
    EXPECT_EQ(runs, 1);
}
