// MENUEXTRA: a window's whole menu bar, its keyboard shortcuts and an
// optional tool bar, built from one table of item rows. Afterwards every
// entry is addressed by its row name (CHECKITEM(SYMBOL("MENUE1_3_1"))); the
// table is the one record of check marks and disabled states, and the menu
// on screen follows it. Captions come from language text arrays
// (SPRACHEARRAY, SPRACHE), which also give every caption a mnemonic.
//
// The item table (an ARRAY of row ARRAYs, held by reference and completed in
// place, so that the caller sees the completed rows):
// - popup header {name, popup symbol, position}: element 3 numeric, the
//   0-based place in the menu bar (greater than 0 also starts a tool-bar
//   group);
// - separator {-1};
// - item {name, command symbol, NIL, ticked, disabled, virtual key,
//   modifiers (4 Shift, 8 Ctrl, 16 Alt), shortcut text, tool-bar button}.
// Every row ends up with nine elements; a missing or empty row becomes {-1}.
// Command ids: -1 for a separator, 24500 + row number (from 1) otherwise.
// Choosing an entry runs the owner's command named by element 2.
//
// A language text array has one row {caption, description} per table row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/usual.h"

class WINDOW;

// The accelerator object over a table made at run time: it only hands out
// its handle.
class MENUEXACC : public ACCELERATOR {
public:
    explicit MENUEXACC(platform::HACCEL hAccel) : handle_(hAccel) {}
    platform::HACCEL HANDLE() const override { return handle_; }

private:
    platform::HACCEL handle_;
};

// The menu's tool bar: location 0, border style 2, button style 1, no gap,
// separators 10 wide, bands on.
class MENEXTBR : public TOOLBAR {
public:
    MENEXTBR();
};

class MENUEXTRA : public MENU {
public:
    static constexpr int32_t kFirstId = 24500;

    // oOwner the window that gets the menu; aItems the item table; nLanguage
    // the language to show at once (0 none yet; not a number, negative or
    // beyond the languages held: 1); aLanguages NIL, one language text array
    // or an array of them; nAutoUpdate NIL or the popup number of the window
    // list; cToolBarBitmap NIL or the picture resource of the tool-bar
    // buttons with negative numbers; nShortcutMode 0 none, 1 keep the texts'
    // marks, 2 automatic (not a number: 1).
    MENUEXTRA(WINDOW* oOwner, ARRAY aItems, const USUAL& nLanguage = USUAL(1), const USUAL& aLanguages = USUAL(),
              const USUAL& nAutoUpdate = USUAL(), const USUAL& cToolBarBitmap = USUAL(),
              const USUAL& nShortcutMode = USUAL(1));
    ~MENUEXTRA() override;

    void DESTROY() override;

    // State changes by row name; a name that no row has is ignored, and a
    // row already in the wanted state is left alone (no platform call).
    void CHECKITEM(const USUAL& uName);
    void DISABLEITEM(const USUAL& uName);
    void UNCHECKITEM(const USUAL& uName);
    void ENABLEITEM(const USUAL& uName);
    // The command id of the first row named uName (same kind and value; a
    // symbol never equals a string); -1 when none.
    int32_t SUCHEITEM(const USUAL& uName) const;
    bool ISCHECKED(const USUAL& uName) const;
    bool ISDISABLED(const USUAL& uName) const;
    void DISABLEALLITEMS();
    void ENABLEALLITEMS();

    // Replaces the languages by aTexts alone and relabels with it; anything
    // but an array is ignored.
    void SPRACHEARRAY(const USUAL& aTexts);
    void SPRACHEARRAY(const std::vector<std::vector<std::string>>& aTexts);
    // The mnemonic mode of the next relabelling.
    void SHORTCUT(const USUAL& nMode);
    // Relabels with language nLanguage (from 1) and attaches the menu to the
    // owner; out of range: nothing at all.
    void SPRACHE(const USUAL& nLanguage);

    // Element 2 of every row as a name ("" for separators): the keys of the
    // rows' language texts (GETSPRACHFILEMENUE).
    std::vector<std::string> commandNames() const;
    // A language text array from rows of strings.
    static ARRAY languageTexts(const std::vector<std::vector<std::string>>& rows);
    // The tool bar, when the table asked for one.
    MENEXTBR* toolBar() const { return toolBar_.get(); }

    ARRAY _AITEMS;
    std::vector<int32_t> _AITEMIDS;
    std::vector<ARRAY> _ASPRACHEN;
    WINDOW* _OOWNER = nullptr;
    platform::HACCEL _NACCELTABLE = nullptr;
    uint16_t _WSHORTCUTMODE = 1;

private:
    // Index of the row with the id, or -1.
    int rowOfId(int32_t id) const;
    void setFlag(const USUAL& uName, size_t element, bool wanted);
    void setRowFlag(size_t row, size_t element, bool wanted);
    void relabel(size_t language);

    std::unique_ptr<MENEXTBR> toolBar_;
};
