// The shell's menu: its item table (the program's only menu bar), the
// check marks set from the program settings, and the rules by which the
// four Edit items are enabled each time the menu opens.
//
// Every item is addressed by its item name ("MENUE1_3_9"); choosing an item
// runs the shell command named in its row, whose name is also the key of
// the item's texts in the language file (section WINSHELL_MENUE).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/usual.h"

// One row of the item table.
struct MENUROW {
    enum Kind { POPUP, SEPARATOR, ITEM };
    Kind kind = ITEM;
    std::string name;          // item name ("" for a separator)
    std::string command;       // command (popup name for a header)
    int position = -1;         // 0-based place of a popup in the menu bar
    bool checked = false;      // check mark at creation
    bool disabled = false;     // disabled at creation
    int key = 0;               // shortcut: Windows virtual-key code, 0 for none
    int modifiers = 0;         // shortcut modifier flags (8 Ctrl), 0 for the key alone
    std::string shortcutText;  // shown beside the caption ("Ctrl+B")
};

// Shortcut modifier flag of the Ctrl key (ACCEL structure).
constexpr int MENU_CTRL = 8;
// Command id of row n (from 1): 24500 + n; -1 for a separator.
constexpr int MENU_FIRST_ID = 24500;

// SETMENUEITEMS: the shell's table, 75 rows in menu order.
std::vector<MENUROW> shellMenuTable();
// Command id of each row, in table order.
std::vector<int> menuCommandIds(const std::vector<MENUROW>& table);
// The command (or popup) name of each row ("" for a separator): what the
// language look-up GETSPRACHFILEMENUE asks for.
std::vector<std::string> menuTextKeys(const std::vector<MENUROW>& table);

// The table as the menu builder takes it (controls/menuextra.h): an ARRAY
// of rows, names and commands as symbols; items with a shortcut carry the
// key, the modifier flags (NIL for none) and the shortcut text.
ARRAY menuItemArray(const std::vector<MENUROW>& table);

// MENUEGRUNDEINSTELLUNG: the Program items to check after the menu is
// built, in order: MENUE1_1_5 (tool tips), MENUE1_1_8 (greeting),
// MENUE1_1_9 (exit question), MENUE1_1_13 (file-run question), each when
// its setting is on.
std::vector<std::string> initialProgramChecks(bool tooltips, bool greeting, bool confirmExit,
                                              bool confirmFileRun);

// ---- MENUINIT: the Edit items ----

// What the main window tells about its focus when the menu opens.
struct EDITFOCUS {
    enum Field { OTHER, SOURCE, TARGET };
    Field field = OTHER;  // a coordinate field of a side, or another control
    std::string easting;  // the focused side's easting and northing texts
    std::string northing;
    bool sourceAlphanumeric = false;  // _NKOORDTYPQ non-zero
    bool targetAlphanumeric = false;  // _NKOORDTYPZ non-zero
};
// Which coordinate field a control of the main window is: KOORDQX and
// KOORDQY (ELLHGTQ only in 3D) are source fields, KOORDZX, KOORDZY (ELLHGTZ
// in 3D) target fields; every other control (a height in 2D too) OTHER.
EDITFOCUS::Field coordinateFieldOf(const std::string& controlName, bool mode3D);

// The states of the four Edit items (true = enabled).
struct EDITITEMSTATE {
    bool cut = true;    // MENUE1_2_1
    bool copy = true;   // MENUE1_2_2
    bool paste = true;  // MENUE1_2_3
    bool erase = true;  // MENUE1_2_4
};
// A character starts a coordinate: a digit, ".", "-", "+", or an upper-case
// letter when the side's system is alphanumeric.
bool startsCoordinate(char c, bool alphanumeric);
// The Edit states for a focus, the clipboard's text (at most its first 30
// characters count) and whether the clipboard holds data at all.
EDITITEMSTATE editItemState(const EDITFOCUS& focus, const std::string& clipboardText, bool clipboardHasData);
