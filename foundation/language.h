// Language files and text look-ups. Every visible text of a window comes
// from the language file of the current language (gcLanguage), with the
// English file ("eng") as fallback, key by key.
//
// A language file "pvx_???.lng" has ini syntax: [LANGUAGE] with LANG_ISO,
// LANG_TEXT, LANG_CODEPAGE_FILE, LANG_CODEPAGE_COMP; per window class the
// sections CLASS_CONTROL (keys NAME_C, NAME_D), CLASS_STRING (STRING_001 to
// STRING_100), CLASS_MENUE (COMMAND_C, COMMAND_D) and CLASS_LISTNAME. Texts
// are written in the file's code page and converted to the system ANSI code
// page when read. Markers: "<LF>" is a line break, "<#>" is "#" (numbered
// texts only).
//
// Look-ups keep what they read of a file until the file changes (its time,
// size or identity), so a window's texts load with one read per section and
// a lookup after a write sees the write.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/globals.h"
#include "platform/controls.h"
#include "platform/window.h"

// The numbered texts of a window: exactly 100 entries, numbered 1 to 100;
// every number after the last text found is "-". An empty object stands for
// texts not loaded (or dropped); it answers "-" for every number.
class LanguageTexts {
public:
    LanguageTexts() = default;
    explicit LanguageTexts(std::vector<std::string> texts) : texts_(std::move(texts)) {}
    // Text number n (1-based); "-" outside 1 to size().
    const std::string& operator()(int n) const;
    std::size_t size() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }
    const std::vector<std::string>& items() const { return texts_; }

private:
    std::vector<std::string> texts_;
};

// A control's caption and description; both empty strings where neither
// file has a text, both absent for a control without hyperlabel.
struct ControlText {
    std::optional<std::string> caption;
    std::optional<std::string> description;
};

// Column 3 (path) of the first row of gaLanguages whose code equals cCode
// exactly; "" when none.
std::string GETSPRACHPFAD(const std::string& cCode);
// Column 5 (code page of the texts, 0 = no conversion) of that row; 0 when none.
int GETSPRACHCODEPAGE(const std::string& cCode);
// TRUE when cCode is not empty and some row's code equals it exactly.
bool ISSPRACHE(const std::string& cCode);

// One row per control of the window, in the order of its child list (which
// aControls receives): caption NAME_C with every "<LF>" as CR LF, description
// NAME_D with every "<LF>" as LF, from section CLASS_CONTROL. Lets pending
// window messages run first.
std::vector<ControlText> GETSPRACHFILECONTROL(const WINDOW& oWindow, std::vector<CONTROL*>& aControls);

// The 100 numbered texts of section CLASSNAME + "_" + cSuffix; "<LF>" becomes
// CR LF and "<#>" becomes "#". A number missing in both files ends the texts.
LanguageTexts GETSPRACHFILETEXT(const std::string& cClassName, const std::string& cSuffix = "STRING");
LanguageTexts GETSPRACHFILETEXT(const WINDOW& oWindow, const std::string& cSuffix = "STRING");

// One row per menu row: {caption, description}, {caption}, or {"-"} when
// there is no caption (a row without command name, a separator, gives
// {"-"}). aCommands holds each row's command or popup name ("" for none).
// Section CLASSNAME + "_MENUE"; no markers are replaced.
std::vector<std::vector<std::string>> GETSPRACHFILEMENUE(const std::string& cClassName,
                                                         const std::vector<std::string>& aCommands);
std::vector<std::vector<std::string>> GETSPRACHFILEMENUE(const WINDOW& oWindow,
                                                         const std::vector<std::string>& aCommands);

// The rows {text, key} of section CLASSNAME + "_" + cSuffix, taken whole from
// the current file, else whole from the English file; {{"-", "-"}} when
// neither has it.
std::vector<std::pair<std::string, std::string>> GETSPRACHFILELIST(const std::string& cClassName,
                                                                   const std::string& cSuffix = "LIST");
std::vector<std::pair<std::string, std::string>> GETSPRACHFILELIST(const WINDOW& oWindow,
                                                                   const std::string& cSuffix = "LIST");

// What every window's SPRACHE does first: gives each control that has a
// caption or description in the files that text (through its hyperlabel),
// loads the window's numbered texts and sets the caption to text 1.
// Returns the numbered texts.
LanguageTexts applyLanguageTexts(WINDOW& oWindow);

// ---- the language table, for the shell's start-up ----

// The language table of the files "pvx_???.lng" in the folder (ending in
// "/"), in name order: code (LANG_ISO lower-cased, else the three characters
// of the name), number (1 for "ger"), path, display name (files without one
// are left out), code page of the texts (0 when missing, not a usable code
// page or the system's ANSI one), warn flag (FALSE only when
// LANG_CODEPAGE_COMP equals the system's ANSI code page). Without any
// usable file: the one row {"???", 2, folder + "pvx_???.lng", "No language
// files found", 0, FALSE}.
std::vector<LANGUAGEROW> buildLanguageTable(const std::string& cFolder);

// The default language for a Windows primary language identifier: 7 "ger",
// 12 "fra", 22 "prt", 10, 3 and 45 "spa", 8 "ell", 36 "slv", else "eng";
// a code not in the table gives "eng" when the table has it, else the
// table's first code.
std::string languageForPrimaryId(int nPrimaryId, const std::vector<LANGUAGEROW>& aTable);

// The primary language identifier of the user's language (from the
// environment's locale), 0 when unknown.
int userPrimaryLanguageId();
