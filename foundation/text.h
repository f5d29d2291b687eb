// Small text helpers for code above the platform layer: trimming, case
// folding and splitting a text into lines. Text is ANSI bytes; nothing here
// depends on the process locale (Qt sets it), so the same bytes give the
// same result everywhere.
//
// Trimming takes the set of bytes to drop, because readers differ on what
// counts as white: most drop blanks only (fixed-width fields may begin with
// a tab that carries meaning), some also tabs, some every C white-space
// byte. The named sets below are the ones in use.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace text {

inline constexpr std::string_view kBlank = " ";
inline constexpr std::string_view kBlankTab = " \t";
// Blanks, tabs and line ends: a message or a text to print that holds
// nothing else is empty.
inline constexpr std::string_view kBlankTabLineEnd = " \t\r\n";
// What isspace() counts in the C locale.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The text without the bytes of chars at both ends, at the end, or at the
// start.
std::string trimmed(std::string_view s, std::string_view chars = kBlank);
std::string trimmedRight(std::string_view s, std::string_view chars = kBlank);
std::string trimmedLeft(std::string_view s, std::string_view chars = kBlank);

// True when the text holds nothing but bytes of chars (so also when empty):
// an edit or field that counts as not filled in.
bool isBlank(std::string_view s, std::string_view chars = kBlank);

// The text with every CR and LF made a blank, so that it can stand on one
// line of a line-based file without splitting it.
std::string oneLine(std::string s);

// The fixed-width field of width bytes from position from (0-based), cut
// where the text ends; "" when the text ends before it.
std::string_view field(std::string_view s, std::size_t from, std::size_t width);

// a-z to A-Z (and back); other bytes stay.
std::string upperAscii(std::string s);
std::string lowerAscii(std::string s);
// Upper case of code page 1252: a-z, the accented small letters, š, œ, ž
// and ÿ; ß and the other bytes stay. lowerAnsi is its reverse.
std::string upperAnsi(std::string s);
std::string lowerAnsi(std::string s);
// The same for one byte.
char upperAscii(char c);
char lowerAscii(char c);
char upperAnsi(char c);
char lowerAnsi(char c);

// Comparisons that take a-z and A-Z for the same letter (other bytes compare
// as they are, whatever the process locale): whether s holds what somewhere
// (an empty what is always held), and whether s ends in tail.
bool containsNoCase(std::string_view s, std::string_view what);
bool endsWithNoCase(std::string_view s, std::string_view tail);

// The whole number at the start of the text, as fixed-width fields of the
// settings hold them: blanks before it, an optional sign, then digits;
// whatever follows is left. 0 when no digit follows or the number does not
// fit an int.
int leadingInt(std::string_view s);

// The lines of a text whose lines end in LF or CR LF; a final line end
// starts no further line (so "" has no line and "a\n" one).
std::vector<std::string> splitLines(std::string_view s);

// std::getline with the CR of a CR LF end taken off.
bool readLine(std::istream& in, std::string& line);

}  // namespace text
