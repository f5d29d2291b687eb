/*
 * Holds the shell's menu as one flat table of rows, each popup header followed by its items and
 * separators, and derives from it the command identifiers, the text keys, the ARRAY form of the
 * menu, and the initial check marks. It also decides which Edit items are enabled from the focused
 * coordinate field and the clipboard text. Row order matters, because identifiers come from row
 * positions.
 */
#include "shell/menutable.h"

#include "foundation/text.h"
#include "platform/menu.h"

namespace {

// A popup row keeps the popup's name in command and its position among the menu bar's popups.
MENUROW popup(const char* name, const char* popupName, int position) {
    MENUROW r;
    r.kind = MENUROW::POPUP;
    r.name = name;
    r.command = popupName;
    r.position = position;
    return r;
}

MENUROW separator() {
    MENUROW r;
    r.kind = MENUROW::SEPARATOR;
    return r;
}

// kind is left at MENUROW's default; menuItemArray writes these rows only through its ITEM case.
MENUROW item(const char* name, const char* command, bool checked = false) {
    MENUROW r;
    r.name = name;
    r.command = command;
    r.checked = checked;
    return r;
}

// A shortcut is an item that also carries a key number, modifier flags and the text shown beside
// it.
MENUROW shortcut(const char* name, const char* command, int key, int modifiers, const char* text) {
    MENUROW r = item(name, command);
    r.key = key;
    r.modifiers = modifiers;
    r.shortcutText = text;
    return r;
}

}  // namespace

std::vector<MENUROW> shellMenuTable() {
    // The key number and modifiers of each shortcut pair with the shortcut text beside them; a
    // modifier of 0 means the key alone.
    return {
        popup("MENUE1_1", "PROGRAMM", 0),
        item("MENUE1_1_1", "PROSPRACHE"),
        separator(),
        item("MENUE1_1_3", "PROFARBENEINSTELLEN"),
        item("MENUE1_1_4", "PROEDITOREINSTELLEN"),
        item("MENUE1_1_5", "PROTOOLTIPEINSTELLEN"),
        separator(),
        item("MENUE1_1_2", "PRODRUCKEREINSTELLEN"),
        item("MENUE1_1_6", "PRODRUCKEN"),
        item("MENUE1_1_14", "PROSPEICHERN"),
        separator(),
        item("MENUE1_1_8", "PROBEGRUESSUNG"),
        item("MENUE1_1_9", "PROENDENACHFRAGE"),
        item("MENUE1_1_13", "PRODATEINACHFRAGE"),
        separator(),
        shortcut("MENUE1_1_10", "PROBEENDEN", 66, MENU_CTRL, "Ctrl+B"),

        popup("MENUE1_2", "BEARBEITEN", 1),
        shortcut("MENUE1_2_1", "BEARBAUSSCHNEIDEN", 88, MENU_CTRL, "Ctrl+X"),
        shortcut("MENUE1_2_2", "BEARBKOPIEREN", 67, MENU_CTRL, "Ctrl+C"),
        shortcut("MENUE1_2_3", "BEARBEINFUEGEN", 86, MENU_CTRL, "Ctrl+V"),
        shortcut("MENUE1_2_4", "BEARBLOESCHEN", 46, MENU_CTRL, "Ctrl+Del"),
        separator(),
        item("MENUE1_2_10", "PROSET3DMODUS", true),
        item("MENUE1_2_5", "PROAUTOBEZSYSTEM", true),
        item("MENUE1_2_6", "PROBEREICHSGRENZEN", true),
        separator(),
        item("MENUE1_2_7", "PROMAPSERVICEOSM"),
        item("MENUE1_2_11", "PROMAPSERVICEGM"),
        item("MENUE1_2_8", "PROMAPSERVICEGE"),
        item("MENUE1_2_9", "PROMAPSERVICEINFO"),

        popup("MENUE1_3", "FENSTER", 2),
        item("MENUE1_3_3", "PRODATEIPARAMETER"),
        item("MENUE1_3_10", "PRONTV2"),
        item("MENUE1_3_13", "PROSUMMULT"),
        item("MENUE1_3_2", "PROAKTUELLEPARAMETER"),
        item("MENUE1_3_7", "PROUSERKOORDSYSTEM"),
        item("MENUE1_3_1", "PROUSERBEZUGSSYSTEM"),
        item("MENUE1_3_8", "PROUSERELLIPSOID"),
        item("MENUE1_3_9", "PROGPS"),
        item("MENUE1_3_14", "PROEXTRAPARAMETER"),
        separator(),
        item("MENUE1_3_4", "FENDATEIBEARBQUELL"),
        item("MENUE1_3_5", "FENDATEIBEARBZIEL"),
        item("MENUE1_3_6", "FENDATEIBEARBPROTO"),
        separator(),
        item("MENUE1_3_11", "FENFENSTERANORDNEN"),
        item("MENUE1_3_12", "FENFENSTERSCHLIESSEN"),

        popup("MENUE1_4", "HILFE", 3),
        item("MENUE1_4_1", "HILKOORDTRAFO"),
        item("MENUE1_4_4", "HILDATEIPARAMETER"),
        item("MENUE1_4_18", "HILNTV2"),
        item("MENUE1_4_19", "HILSUMMULT"),
        item("MENUE1_4_3", "HILAKTUELLEPARAMETER"),
        item("MENUE1_4_13", "HILUSERKOORDSYSTEM"),
        item("MENUE1_4_2", "HILUSERBEZUGSSYSTEM"),
        item("MENUE1_4_14", "HILUSERELLIPSOID"),
        item("MENUE1_4_17", "HILGPS"),
        item("MENUE1_4_23", "HILEXTRAPARAMETER"),
        item("MENUE1_4_21", "HILMAPSERVICEHILFE"),
        separator(),
        item("MENUE1_4_11", "HILGLOSSAR"),
        item("MENUE1_4_7", "HILSYSTEMLISTE"),
        separator(),
        shortcut("MENUE1_4_5", "HILHANDBUCHINDEX", 112, 0, "F1"),
        shortcut("MENUE1_4_6", "HILSCHLAGWORT", 112, MENU_CTRL, "Ctrl+F1"),
        separator(),
        item("MENUE1_4_8", "HILONLINEINFO"),
        item("MENUE1_4_16", "HILFAQ"),
        item("MENUE1_4_20", "HILDOWNLOADNTV2"),
        item("MENUE1_4_15", "HILREFERENZ1"),
        item("MENUE1_4_22", "HILAUSZEICHNUNG"),
        separator(),
        item("MENUE1_4_24", "HILHISTORIE"),
        separator(),
        item("MENUE1_4_12", "HILURHEBERHINWEIS"),
    };
}

// Row i gets MENU_FIRST_ID + i + 1 and separators get -1. Example: the PROGRAMM popup at row 0
// gets MENU_FIRST_ID + 1, the separator at row 2 gets -1, and PROFARBENEINSTELLEN at row 3 gets
// MENU_FIRST_ID + 4, so inserting a row shifts the identifiers of all rows after it.
std::vector<int> menuCommandIds(const std::vector<MENUROW>& table) {
    std::vector<int> ids;
    ids.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        ids.push_back(table[i].kind == MENUROW::SEPARATOR ? -1 : MENU_FIRST_ID + static_cast<int>(i) + 1);
    return ids;
}

std::vector<std::string> menuTextKeys(const std::vector<MENUROW>& table) {
    std::vector<std::string> keys;
    keys.reserve(table.size());
    // The text key of a row is its command name, or for a popup its popup name such as PROGRAMM;
    // separators get an empty key so that keys stay aligned with the rows.
    for (const MENUROW& r : table) keys.push_back(r.kind == MENUROW::SEPARATOR ? std::string() : r.command);
    return keys;
}

ARRAY menuItemArray(const std::vector<MENUROW>& table) {
    ARRAY rows = makeArray();
    for (const MENUROW& r : table) {
        // Row shapes: a popup is [name, popup name, position], a separator is [-1], and an item is
        // [name, command, NIL, checked, disabled], extended by key, modifiers (NIL for 0) and
        // shortcut text only when a key is set. Numbers go in as doubles.
        switch (r.kind) {
            case MENUROW::POPUP:
                rows->push_back(
                    USUAL(makeArrayOf({SYMBOL(r.name), SYMBOL(r.command), USUAL(double(r.position))})));
                break;
            case MENUROW::SEPARATOR:
                rows->push_back(USUAL(makeArrayOf({USUAL(-1.0)})));
                break;
            case MENUROW::ITEM: {
                ARRAY row = makeArrayOf(
                    {SYMBOL(r.name), SYMBOL(r.command), USUAL(), USUAL(r.checked), USUAL(r.disabled)});
                if (r.key != 0) {
                    row->push_back(USUAL(double(r.key)));
                    row->push_back(r.modifiers != 0 ? USUAL(double(r.modifiers)) : USUAL());
                    row->push_back(USUAL(r.shortcutText));
                }
                rows->push_back(USUAL(row));
                break;
            }
        }
    }
    return rows;
}

std::vector<std::string> initialProgramChecks(bool tooltips, bool greeting, bool confirmExit,
                                              bool confirmFileRun) {
    // These names match the ones toggleSetting uses, so the start-up marks agree with later
    // toggles.
    std::vector<std::string> names;
    if (tooltips)
        names.emplace_back("MENUE1_1_5");
    if (greeting)
        names.emplace_back("MENUE1_1_8");
    if (confirmExit)
        names.emplace_back("MENUE1_1_9");
    if (confirmFileRun)
        names.emplace_back("MENUE1_1_13");
    return names;
}

EDITFOCUS::Field coordinateFieldOf(const std::string& controlName, bool mode3D) {
    // Height fields count only in 3D mode; in 2D they fall to OTHER like any other control.
    if (controlName == "KOORDQX" || controlName == "KOORDQY" || (mode3D && controlName == "ELLHGTQ"))
        return EDITFOCUS::SOURCE;
    if (controlName == "KOORDZX" || controlName == "KOORDZY" || (mode3D && controlName == "ELLHGTZ"))
        return EDITFOCUS::TARGET;
    return EDITFOCUS::OTHER;
}

bool startsCoordinate(char c, bool alphanumeric) {
    // Lowercase letters never start a coordinate; uppercase ones do only in an alphanumeric
    // notation.
    if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+')
        return true;
    return alphanumeric && c >= 'A' && c <= 'Z';
}

EDITITEMSTATE editItemState(const EDITFOCUS& focus, const std::string& clipboardText, bool clipboardHasData) {
    EDITITEMSTATE s;
    // Outside a coordinate field only paste is decided, by whether the clipboard holds anything;
    // the other items keep EDITITEMSTATE's defaults.
    if (focus.field == EDITFOCUS::OTHER) {
        s.paste = clipboardHasData;
        return s;
    }
    // The clipboard is always judged by the source side's notation.
    const std::string clip = text::trimmed(clipboardText.substr(0, 30));
    s.paste = !clip.empty() && startsCoordinate(clip.front(), focus.sourceAlphanumeric);
    const bool alphanumeric =
        focus.field == EDITFOCUS::SOURCE ? focus.sourceAlphanumeric : focus.targetAlphanumeric;
    // Cut and copy follow the focused side's notation, while erase needs only some text. Example:
    // easting "abc" turns cut and copy off, since 'a' is lowercase, but leaves erase on; two empty
    // fields join to a blank that trims to nothing, so all three are off.
    const std::string joined = text::trimmed(focus.easting + " " + focus.northing);
    const bool starts = !joined.empty() && startsCoordinate(joined.front(), alphanumeric);
    s.cut = starts;
    s.copy = starts;
    s.erase = !joined.empty();
    return s;
}
