// The only place where the file settings (FILESETTINGS) turn into what the
// settings window's controls show, and back. Written over any type with the
// file settings' field names, so tests drive it with a plain record; the
// library instantiates it for FILESETTINGS, the copy that the settings
// window edits and hands back to the main window.
#pragma once

#include <string>

#include "filesettings/controlvalues.h"
#include "foundation/runsettings.h"

// The controls' values into the fields (everything but the two file names),
// then the record's SETLOGIC, then the description into _CDKOM. Takes
// the values as they stand: correction happens when an edit is left or a
// file is loaded.
template <class MW>
void SPEICHERNWERTE(const DLGDATEIWERTE& v, MW& mw);

// The fields into the controls' values, description included.
template <class MW>
void UEBERNEHMENWERTE(const MW& mw, DLGDATEIWERTE& v);

// Separator letters: "B" a blank, "T" a tab, any other text itself.
std::string separatorFromLetter(const std::string& text);
std::string letterFromSeparator(const std::string& field);

// The leading digits of an edit as a 16-bit number (0 when none; capped).
unsigned short editNumber(const std::string& text);

extern template void SPEICHERNWERTE<FILESETTINGS>(const DLGDATEIWERTE&, FILESETTINGS&);
extern template void UEBERNEHMENWERTE<FILESETTINGS>(const FILESETTINGS&, DLGDATEIWERTE&);
