// Number formatting: the fixed-decimal formatters FORMNUM, FORMNUMTAIL,
// FORMNUMBLANK, FORMNUMZERO, the normalising NORMNUM, NORMNUMZERO, and
// INTEG. Every transformed coordinate passes through one of them.
//
// The output never depends on the C locale or on the runtime's decimal
// separator (which each formatter sets to "." for the call and puts back).
// Rounding is to the nearest multiple of 10^-d of the binary value; a value
// exactly halfway (such as 0.125 at two decimals) rounds away from zero, so
// 0.125 gives "0.13" while 2.675, held as 2.67499999..., gives "2.67". A
// negative value that rounds to zero shows no "-". A number that does not fit
// shows as asterisks.
//
// Arguments that may be of several kinds are USUAL: uValue a number or a
// text (first "," read as "."); an argument of another kind, or NIL, takes
// its default. The typed overloads are for callers that hold plain numbers.
#pragma once

#include <cstdint>

#include <string>
#include <string_view>

#include "platform/usual.h"

// nLen = 15, nDec = 2, lComma = FALSE. The number with nDec decimals, fewer
// when it would be longer than nLen; as wide as it needs.
std::string FORMNUM(const USUAL& uValue, const USUAL& nLen = USUAL(), const USUAL& nDec = USUAL(),
                    const USUAL& lComma = USUAL());
std::string FORMNUM(double value, int nLen = 15, int nDec = 2, bool lComma = false);

// The FORMNUM text padded on the right with blanks to nLen characters.
std::string FORMNUMTAIL(const USUAL& uValue, const USUAL& nLen = USUAL(), const USUAL& nDec = USUAL(),
                        const USUAL& lComma = USUAL());
std::string FORMNUMTAIL(double value, int nLen = 15, int nDec = 2, bool lComma = false);

// Exactly nLen characters, blanks on the left.
std::string FORMNUMBLANK(const USUAL& uValue, const USUAL& nLen = USUAL(), const USUAL& nDec = USUAL(),
                         const USUAL& lComma = USUAL());
std::string FORMNUMBLANK(double value, int nLen = 15, int nDec = 2, bool lComma = false);

// Exactly nLen characters, zeros on the left, a minus sign before the zeros.
std::string FORMNUMZERO(const USUAL& uValue, const USUAL& nLen = USUAL(), const USUAL& nDec = USUAL(),
                        const USUAL& lComma = USUAL());
std::string FORMNUMZERO(double value, int nLen = 15, int nDec = 2, bool lComma = false);

// nMaxLen = 15, lCutZeros = FALSE, lComma = FALSE. As many decimals as fit
// into 15 characters (at most 12, at least one shown), optionally without
// trailing zeros, then fitted into nMaxLen characters.
std::string NORMNUM(const USUAL& uValue, const USUAL& nMaxLen = USUAL(), const USUAL& lCutZeros = USUAL(),
                    const USUAL& lComma = USUAL());
std::string NORMNUM(double value, int nMaxLen = 15, bool lCutZeros = false, bool lComma = false);

// The NORMNUM text padded on the left with zeros to nMaxLen characters.
std::string NORMNUMZERO(const USUAL& uValue, const USUAL& nMaxLen = USUAL(), const USUAL& lCutZeros = USUAL(),
                        const USUAL& lComma = USUAL());
std::string NORMNUMZERO(double value, int nMaxLen = 15, bool lCutZeros = false, bool lComma = false);

// The whole-number part, truncated toward zero.
double INTEG(double nValue);

// The runtime's number reading of a text: leading blanks skipped, then an
// optional sign, digits and at most one decimal point; the first "," counts
// as the point. Stops at the first other character; no number reads as 0.
double readNumber(std::string_view text);

// The runtime's fixed rendering: value rounded to `decimals` decimals,
// "." as point, padded on the left with blanks to `width`; a text longer
// than `width` becomes `width` asterisks.
std::string renderFixed(double value, int width, int decimals);

// Rounding of the two packed sexagesimal notations of the geodetic library,
// for the main window's display and for the file writers and the protocol:
// coordinate system 1 packs an angle as degrees x 10000 + minutes x 100 +
// seconds, coordinate system 32 as degrees x 100 + minutes; a negative angle
// is the negative packed number.
//
// Both round to the given decimals (to the nearest decimal of the binary
// value, an exact half away from zero, as FORMNUM does), then carry seconds
// or minutes of 60 to 99 into the next unit so that no part of 60 or more
// is shown. A value that is no finite number comes back unchanged.
//
// Packed degrees, minutes, seconds (coordinate system 1).
double GRADROUNDG(double nValue, uint16_t nDecimals);
// Packed degrees, minutes (coordinate system 32).
double GRADROUNDN(double nValue, uint16_t nDecimals);
