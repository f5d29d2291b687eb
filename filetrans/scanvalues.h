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

// The value rule of every numeric reader: a number followed by other
// characters is no value. A scan that stopped at a letter, a digit, a
// second point or "_" found such a number ("12.5m", "1.2.3"), and so did a
// backward scan whose value follows a number and letters ("45a789.120"):
// the record is an error (the same text in every reader, "no coordinate
// found"), never the number in front or behind. Text in front of a value
// ("P12 4711.25", "abc12.5") is no number and stays allowed.
bool gluedToNumber(char c);
// A forward scan that stopped at index i of t found a number followed by
// other characters; false at the end of t.
inline bool gluedAt(const std::string& t, std::size_t i) { return i < t.size() && gluedToNumber(t[i]); }
// A backward scan whose value starts at index begin of t: a number and
// then other characters stand right in front of it.
bool gluedBefore(const std::string& t, std::size_t begin);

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
