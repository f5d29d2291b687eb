// The shell's menu table, its ids and shortcuts through the menu builder,
// the initial check marks and the Edit items' rules.
#include "platform/menu.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "controls/menuextra.h"
#include "platform/window.h"
#include "shell/menutable.h"

namespace {

// One expected accelerator entry, compared field by field with platform::ACCEL's key, fVirt and
// cmd.
struct Shortcut {
    int key;
    int flags;
    int id;
};

}  // namespace

TEST(ShellMenuTable, SeventyFiveRowsWithIdsByRow) {
    const std::vector<MENUROW> table = shellMenuTable();
    ASSERT_EQ(table.size(), 75u);
    const std::vector<int> ids = menuCommandIds(table);
    std::map<std::string, int> idOf;
    std::set<std::string> names;
    int popups = 0, separators = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const MENUROW& r = table[i];
        if (r.kind == MENUROW::SEPARATOR) {
            ++separators;
            EXPECT_EQ(ids[i], -1);
            continue;
        }
        // Non-separator rows get 24500 plus their index plus one. For example, MENUE1_1_10 at
        // index 15 gets 24516, and separators still use up their index.
        EXPECT_EQ(ids[i], 24500 + static_cast<int>(i) + 1);
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        idOf[r.name] = ids[i];
        if (r.kind == MENUROW::POPUP) {
            // A popup's position is its order among popups, 0 to 3 in table order.
            EXPECT_EQ(r.position, popups);
            ++popups;
        }
    }
    EXPECT_EQ(popups, 4);
    EXPECT_EQ(separators, 13);
    EXPECT_EQ(table.front().name, "MENUE1_1");
    EXPECT_EQ(table.front().command, "PROGRAMM");
    EXPECT_EQ(idOf["MENUE1_1_10"], 24516);
    EXPECT_EQ(idOf["MENUE1_2"], 24517);
    EXPECT_EQ(idOf["MENUE1_4_5"], 24564);
    EXPECT_EQ(idOf["MENUE1_4_6"], 24565);
    // MENUE1_4_12, the last row at index 74, gets the highest id, 24575.
    EXPECT_EQ(idOf["MENUE1_4_12"], 24575);
    // The three Edit toggles start checked, nothing else; nothing disabled.
    std::set<std::string> checked;
    for (const MENUROW& r : table) {
        if (r.checked)
            checked.insert(r.name);
        EXPECT_FALSE(r.disabled);
    }
    EXPECT_EQ(checked, (std::set<std::string>{"MENUE1_2_10", "MENUE1_2_5", "MENUE1_2_6"}));
    // Text keys: the command, or the popup name.
    const std::vector<std::string> keys = menuTextKeys(table);
    EXPECT_EQ(keys[0], "PROGRAMM");
    EXPECT_EQ(keys[1], "PROSPRACHE");
    // Row 2 has neither a command nor a popup name, so its key is empty.
    EXPECT_EQ(keys[2], "");
    EXPECT_EQ(keys[74], "HILURHEBERHINWEIS");
}

TEST(ShellMenuTable, TheBuilderMakesExactlyTheSevenShortcuts) {
    TOPAPPWINDOW owner;
    ARRAY items = menuItemArray(shellMenuTable());
    MENUEXTRA menu(&owner, items, USUAL(0), USUAL(), USUAL(), USUAL(), USUAL(2));
    // The builder keeps one id slot per row, separators included.
    EXPECT_EQ(menu._AITEMIDS.size(), 75u);
    EXPECT_EQ(menu.SUCHEITEM(SYMBOL("MENUE1_1_10")), 24516);
    EXPECT_EQ(menu.SUCHEITEM(SYMBOL("MENUE1_4_5")), 24564);
    // Lookup matches only symbols; a plain string with the same text finds nothing.
    EXPECT_EQ(menu.SUCHEITEM(std::string("MENUE1_4_5")), -1);  // names are symbols
    ASSERT_NE(menu.accelerator(), nullptr);
    // The entries are read back from the accelerator handle, so this checks what the builder
    // actually installed.
    const std::vector<platform::ACCEL> entries = platform::acceleratorEntries(menu.accelerator()->HANDLE());
    const Shortcut expected[] = {
        {66, 9, 24516}, {88, 9, 24518},  {67, 9, 24519},  {86, 9, 24520},
        {46, 9, 24521}, {112, 1, 24564}, {112, 9, 24565},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].fVirt, expected[i].flags) << i;
        EXPECT_EQ(entries[i].cmd, expected[i].id) << i;
    }
    // The completed rows: nine elements each; the three toggles ticked.
    for (const USUAL& row : *items) EXPECT_EQ(row.asArray()->size(), 9u);
    EXPECT_TRUE(menu.ISCHECKED(SYMBOL("MENUE1_2_10")));
    EXPECT_FALSE(menu.ISCHECKED(SYMBOL("MENUE1_1_5")));
    // Index 15 is MENUE1_1_10, the row with id 24516, and its command is PROBEENDEN.
    EXPECT_EQ(menu.commandNames()[15], "PROBEENDEN");
    menu.DESTROY();
}

TEST(ShellMenuTable, InitialChecksFollowTheSettings) {
    // Each true argument adds one item, in argument order.
    EXPECT_EQ(initialProgramChecks(true, true, true, true),
              (std::vector<std::string>{"MENUE1_1_5", "MENUE1_1_8", "MENUE1_1_9", "MENUE1_1_13"}));
    EXPECT_TRUE(initialProgramChecks(false, false, false, false).empty());
    EXPECT_EQ(initialProgramChecks(false, true, false, true),
              (std::vector<std::string>{"MENUE1_1_8", "MENUE1_1_13"}));
}

TEST(ShellMenuEdit, CoordinateFields) {
    EXPECT_EQ(coordinateFieldOf("KOORDQX", false), EDITFOCUS::SOURCE);
    EXPECT_EQ(coordinateFieldOf("KOORDQY", false), EDITFOCUS::SOURCE);
    EXPECT_EQ(coordinateFieldOf("ELLHGTQ", false), EDITFOCUS::OTHER);
    // The ellipsoid height field belongs to a side only when the flag is set; otherwise it counts
    // as another control.
    EXPECT_EQ(coordinateFieldOf("ELLHGTQ", true), EDITFOCUS::SOURCE);
    EXPECT_EQ(coordinateFieldOf("KOORDZY", false), EDITFOCUS::TARGET);
    EXPECT_EQ(coordinateFieldOf("ELLHGTZ", true), EDITFOCUS::TARGET);
    // Matching is case-sensitive: lower-case names count as other controls.
    EXPECT_EQ(coordinateFieldOf("koordqx", false), EDITFOCUS::OTHER);
}

TEST(ShellMenuEdit, ItemStatesByFocusAndClipboard) {
    struct Case {
        const char* what;
        EDITFOCUS::Field field;
        const char* easting;
        const char* northing;
        bool sourceAlpha, targetAlpha;
        const char* clip;
        bool hasData;
        bool cut, copy, paste, erase;
    };
    // In these cases cut and copy need at least one non-blank field on the focused side and no
    // letters in a numeric side, while erase needs only a non-blank field. Paste needs data and a
    // clip the source side accepts: after leading blanks, a number for a numeric side or an
    // upper-case start for an alphanumeric one, judged only within the first 30 characters. For
    // other controls only paste depends on the clipboard.
    const Case cases[] = {
        {"source, clip of blanks then a number", EDITFOCUS::SOURCE, "1", "", false, false, "  12.5", true,
         true, true, true, true},
        {"clip starting lower-case", EDITFOCUS::SOURCE, "1", "", false, false, "abc", true, true, true, false,
         true},
        {"empty clipboard", EDITFOCUS::SOURCE, "1", "", false, false, "", false, true, true, false, true},
        {"alphanumeric source, upper-case clip", EDITFOCUS::SOURCE, "", "", true, false, "32UPU", true, false,
         false, true, false},
        {"alphanumeric source, lower-case clip", EDITFOCUS::SOURCE, "", "", true, false, "u32", true, false,
         false, false, false},
        {"clip judged by the source side", EDITFOCUS::TARGET, "", "", false, true, "U32", true, false, false,
         false, false},
        {"target fields blank", EDITFOCUS::TARGET, "", "  ", false, false, "1", true, false, false, true,
         false},
        {"target easting -5", EDITFOCUS::TARGET, "-5", "", false, false, "", false, true, true, false, true},
        {"easting blank, northing a number", EDITFOCUS::SOURCE, "", "5400000", false, false, "", false, true,
         true, false, true},
        {"letters in a numeric side", EDITFOCUS::SOURCE, "x", "", false, false, "", false, false, false,
         false, true},
        {"clip longer than 30: only the start counts", EDITFOCUS::SOURCE, "1", "", false, false,
         "                              5", true, true, true, false, true},
        {"other control, empty clipboard", EDITFOCUS::OTHER, "", "", false, false, "", false, true, true,
         false, true},
        {"other control, clipboard with data", EDITFOCUS::OTHER, "", "", false, false, "", true, true, true,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EDITFOCUS f;
        f.field = c.field;
        f.easting = c.easting;
        f.northing = c.northing;
        f.sourceAlphanumeric = c.sourceAlpha;
        f.targetAlphanumeric = c.targetAlpha;
        // clip is the clipboard text, and hasData says whether the clipboard holds any data at
        // all.
        const EDITITEMSTATE s = editItemState(f, c.clip, c.hasData);
        EXPECT_EQ(s.cut, c.cut);
        EXPECT_EQ(s.copy, c.copy);
        EXPECT_EQ(s.paste, c.paste);
        EXPECT_EQ(s.erase, c.erase);
    }
}
