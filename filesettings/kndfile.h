// Settings files (*.knd): the options of the file settings window under a
// description, 48 lines with CR LF, the first "PLANOVEX KND". A file holds
// what the controls show, never file names.
#pragma once

#include <string>

#include "filesettings/controlvalues.h"

// The file's header line.
extern const char* const kKndHeader;
// Lines in a settings file.
constexpr int kKndLines = 48;

// The whole file for the values v (v.BESCHREIBUNG is line 2). Line breaks
// inside a text are written as blanks, so the file always has its 48 lines.
std::string KNDTEXT(const DLGDATEIWERTE& v);

// badLimit: a value limit that would not load as written
// (limitLoadsAsWritten); nothing loaded.
enum class KNDSTATUS { ok, cannotOpen, wrongHeader, cannotWrite, badLimit };

// Reads a settings file's bytes into v. Lines end at LF (a CR before it is
// dropped); missing lines count as empty, lines after the 48th are ignored.
// Unless the first line is exactly the header, v stays unchanged and the
// answer is wrongHeader. Loaded values are corrected as edits left by the
// user are (VALIDIEREALLE), so the run never sees a value that could not
// have been typed. A value limit too long to be held refuses the whole file
// (badLimit, v unchanged, the limit's text in refusedLimit when given):
// taking the rest would run with a filter the file never held.
KNDSTATUS KNDLESEN(const std::string& bytes, DLGDATEIWERTE& v, std::string* refusedLimit = nullptr);

// Loads the file at path into v (cannotOpen: v unchanged).
KNDSTATUS KNDLADEN(const std::string& path, DLGDATEIWERTE& v, std::string* refusedLimit = nullptr);

// Writes the values under description to path, replacing the file as a
// whole only when the new one is completely written (cannotWrite: the old
// file and v stay as they were). On success v.BESCHREIBUNG becomes
// description.
KNDSTATUS KNDSPEICHERN(const std::string& path, const std::string& description, DLGDATEIWERTE& v);

// The error notification for a file: the file name as chosen (names differ
// by case on this file system), ": ", then the language text (text 7 cannot
// create/open/write, text 8 no settings file).
std::string kndFehlertext(const std::string& path, const std::string& languageText);
