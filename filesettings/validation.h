// Correction of an edit of the file settings window when the user leaves it.
// Wrong values are replaced silently; the search-word and value-limit edits
// also correct the other edits of their group. The same corrections run on
// every value loaded from a settings file, so a loaded file reaches the run
// only with values a user could have entered.
#pragma once

#include <string>

#include "filesettings/controlvalues.h"

// The edits of the window that the corrections know, by control name.
enum class DLGDATEIEDIT {
    SEPARATORQUELLWERT,
    SEPARATORZIELWERT,
    LESEPOSITION,
    PUNKTBEZPOS,
    PUNKTBESPOS,
    ZEICHENXANZAHL,
    ZEICHENYANZAHL,
    ZEICHENZANZAHL,
    NACHKOMMAANZAHL,
    ZEILENUEBERLESEN,
    WORTSELEKT1,
    WORTSELEKT2,
    WORTSELEKT3,
    WORTFILTER1,
    WORTFILTER2,
    WORTFILTER3,
    XMIN,
    XMAX,
    YMIN,
    YMAX,
};

// The control name of an edit, and the edit of a control name (false when
// the name is no corrected edit).
const char* editName(DLGDATEIEDIT e);
bool editByName(const std::string& name, DLGDATEIEDIT& e);

// The text an edit holds.
std::string& editText(DLGDATEIWERTE& v, DLGDATEIEDIT e);

// Corrects the edit e that was just left (and its group). Returns true when
// the left edit's text differs from textOnEntry afterwards: then the window
// re-applies its enable rules and counts as changed. A value limit that
// cannot be held (limitFits) is refused: the edit gets textOnEntry back and
// refused, when given, receives the refused text (else it is cleared).
bool EDITVERLASSEN(DLGDATEIWERTE& v, DLGDATEIEDIT e, const std::string& textOnEntry,
                   std::string* refused = nullptr);

// Whether a value limit's text can be held: empty, or a number whose whole
// part with its sign takes at most 12 characters, the width the normalised
// limit has. A longer one would turn into asterisks and read back as 0, a
// limit nobody set.
bool limitFits(const std::string& text);
// Whether a value limit from a settings file loads as it is written: it
// fits (limitFits) and its number, from the sign to its last significant
// digit (leading zeros and trailing zeros of a fraction not counted), takes
// at most the limit's 12 characters. A longer one ("12345678901.5") would be
// rounded to another limit without anybody seeing it.
bool limitLoadsAsWritten(const std::string& text);
// The decimal number a text begins with after leading blanks (sign and
// decimal point included), 0 when it begins with none: the tool dialogs'
// number reading.
double leadingNumber(const std::string& text);

// Brings values from outside (a settings file) into the form the edits can
// hold: number edits keep only their leading digits, capped at what the
// edit's length allows; separator edits keep one character; a type code
// that the list does not offer selects the text type. Then every edit is
// corrected as if the user had left it.
void VALIDIEREALLE(DLGDATEIWERTE& v);
