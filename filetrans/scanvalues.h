#pragma once
// Value texts as the coordinate readers and writers of text files see them:
// blanks trimmed, numbers read the way the column and separator scans found
// them, and the optional value limits of the file settings.
#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/runsettings.h"

// The text without leading and trailing blanks.
std::string trimBlanks(const std::string& s);

// The value scans of the numeric readers. A value is an optional sign,
// digits and at most one decimal character, with blanks in front of it;
// a lone sign or decimal character is none.
// Forward from index s of t: the value text (blanks around it removed) and
// the index of the first character not used; FALSE when no digit was taken.
bool scanForward(const std::string& t, std::size_t s, std::string& value, std::size_t& end);
// Backward from index s of t (inclusive), with dc as the decimal character:
// the value text and the index of its first character; FALSE when no digit
// was taken.
bool scanBackward(const std::string& t, std::ptrdiff_t s, char dc, std::string& value, std::ptrdiff_t& begin);

// Every decimal comma of t made a point (sources with decimal commas).
void commaToPoint(std::string& t);

// A value text found by a scan as a decimal number with a point: an empty
// text, a lone sign or a lone point is 0 (a scan that took such a character
// found a value).
double scannedNumber(const std::string& text);

// The value rule of sources whose field holds exactly one value (CSV and
// dBase fields, the values of a generate file): a number followed by
// a letter, a digit, a second point or "_" ("12.5m", "1.2.3") is no value,
// never the number in front. Text sources are different: there the scans
// above decide where a value ends, and the text before and after it is the
// line's own text, written through with the text copy.
bool gluedToNumber(char c);

// One bound of the value limits, read once from the text the user wrote: a
// text that is empty or blank sets no bound. Settings keep bounds, not
// texts, so no record reads a number from a limit's text again.
struct VALUELIMIT {
    bool set = false;
    double value = 0.0;
    VALUELIMIT() = default;
    VALUELIMIT(std::string_view text);  // NOLINT: a bound is written as its text
    VALUELIMIT(const std::string& text) : VALUELIMIT(std::string_view(text)) {}  // NOLINT
    VALUELIMIT(const char* text) : VALUELIMIT(std::string_view(text)) {}       // NOLINT
};

// True when the value lies below a set minimum or above a set maximum.
inline bool outsideLimits(double value, const VALUELIMIT& min, const VALUELIMIT& max) {
    return (min.set && value < min.value) || (max.set && value > max.value);
}

// What every coordinate reader takes from the run's settings alike; each
// format's settings add what is their own. Swap and limits serve numeric
// notations only.
struct VALUESETTINGS {
    uint16_t position = 0;      // _NLESEPOSITION: where the coordinate part begins
    bool decimalComma = false;  // _LDEZIKOMMAQ
    bool swapped = false;       // _LKOORDVERTAUSCHTQ: Y stands first
    bool limits = false;        // _LWERTBESCHRAENKEN
    VALUELIMIT xMin, xMax, yMin, yMax;  // _CXMIN, _CXMAX, _CYMIN, _CYMAX
    uint16_t nameField = 0;         // _NPUNKTBEZPOS: field or column of the point name
    uint16_t descriptionField = 0;  // _NPUNKTBESPOS: the same of its description
    bool threeD = false;

    // The value read first (second) lies outside its limits; with swapped
    // the first value is Y.
    bool outsideFirst(double v) const {
        return limits && outsideLimits(v, swapped ? yMin : xMin, swapped ? yMax : xMax);
    }
    bool outsideSecond(double v) const {
        return limits && outsideLimits(v, swapped ? xMin : yMin, swapped ? xMax : yMax);
    }
    // X or Y (after the swap) lies outside its limits.
    bool outside(double x, double y) const {
        return limits && (outsideLimits(x, xMin, xMax) || outsideLimits(y, yMin, yMax));
    }
};

// Takes the common part from the run's settings (the limits read once).
void takeValueSettings(const RUNSETTINGS& settings, VALUESETTINGS& s);
