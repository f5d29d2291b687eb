// The value encodings of the main-window profile, shared by its ini and
// "*.kna" storage (koordtrans_profile*.cpp).
#pragma once

#include <array>
#include <string>

#include "mainwin/dtakoordtrans.h"

namespace profilefmt {

// The 30 profile keys in the order in which they are written.
const std::array<const char*, 30>& keys();

// "T" or "F".
std::string flag(bool on);
// The integer zero-padded to exactly width characters; width "*" when it
// has more digits.
std::string digits(unsigned value, std::size_t width);
// The normalised number (trailing zeros cut, "." as point) zero-padded to
// exactly width characters, a minus sign before the zeros; width "*" when
// it does not fit.
std::string number(double value, std::size_t width);
// count characters from position from (1-based); what exists of them.
std::string piece(const std::string& text, std::size_t from, std::size_t count);
// The value of a piece of digits only; 0 for anything else.
unsigned readDigits(const std::string& text, std::size_t from, std::size_t count);
// The numeric value of a piece; 0 when it holds no number.
double readNumber(const std::string& text, std::size_t from, std::size_t count);
// The text padded with blanks or cut to width characters.
std::string padCut(const std::string& text, std::size_t width);
// The value of the first pair with exactly this key, or null.
const std::string* find(const DTAKOORDTRANS::PROFILLISTE& list, const char* key);
// An ini value that begins or ends with a blank, or begins with a quote,
// is stored in quotes; one pair of surrounding quotes is taken off again.
std::string iniQuote(const std::string& value);
std::string iniUnquote(const std::string& value);

}  // namespace profilefmt
