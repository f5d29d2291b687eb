// The FAST family: byte-level string functions that the file readers, the
// GPS reception, the paste handling, the shapefile writer and the word wrap
// call in their inner loops. Text is single bytes (ANSI), compared exactly;
// positions count from 1. No function keeps state; only FASTREPLACE and
// FASTRING change the caller's string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/usual.h"

// ---- search, replacement, trimming, number test, ring buffer, word wrap ----

// Start of the nOccurrence-th occurrence of cSearch in cText (occurrences
// may overlap: "aa" occurs at 1, 2 and 3 in "aaaa"); 0 when there is none,
// for nOccurrence 0 and for an empty cSearch.
uint32_t FASTAT(std::string_view cSearch, std::string_view cText, uint16_t nOccurrence);

// Overwrites cString from nPos (0 counts as 1) with cReplace, in place, only
// when the whole of cReplace fits; the length never changes. Returns cString.
std::string& FASTREPLACE(std::string& cString, uint32_t nPos, std::string_view cReplace);

// Treats the first nBufLen bytes of cBuffer as a window over a stream:
// shifts them left by nAppendLen and writes the first nAppendLen bytes of
// cAppend at the end. Out-of-range lengths are cut to what the strings hold.
void FASTRING(std::string& cBuffer, uint32_t nBufLen, std::string_view cAppend, uint32_t nAppendLen);

// Byte translation: each byte of cText found among the first
// min(len(cFrom), len(cTo)) bytes of cFrom becomes the byte of cTo at the
// same position (the first position counts).
std::string FASTCHARREPLACE(std::string_view cText, std::string_view cFrom, std::string_view cTo);

// Removes from both ends every byte of cChars and the blank (always).
std::string FASTALLTRIMCHAR(std::string_view cText, std::string_view cChars);

// TRUE when the text begins like a number: leading blanks, at most one sign,
// at most one "." (no sign after it), then a digit.
bool FASTISVAL(std::string_view cText);

// Word wrap: the words (split at blanks, CR and LF, at most 1000) re-flowed
// into lines of at most nWidth - 1 bytes joined by CR LF; every line after
// the first starts with cIndent. A word longer than a line stands alone.
std::string FASTMAKELINES(std::string_view cText, uint16_t nWidth, std::string_view cIndent = {});

// ---- ANSI character folding ----

// Classes (low word of nMode) and options (high word) of FASTANSISELECT.
enum : uint32_t {
    ANSISEL_NUL = 0x0001,
    ANSISEL_CONTROL = 0x0002,
    ANSISEL_BLANK = 0x0004,
    ANSISEL_PUNCT = 0x0008,
    ANSISEL_DIGIT = 0x0010,
    ANSISEL_UPPER = 0x0020,
    ANSISEL_LOWER = 0x0040,
    ANSISEL_HIGH1 = 0x0080,
    ANSISEL_HIGH2 = 0x0100,
    ANSISEL_ACCUPPER = 0x0200,
    ANSISEL_ACCLOWER = 0x0400,
    ANSISEL_SPECIAL = 0x0800,
    ANSISEL_UNDERSCORE = 0x1000,
    ANSISEL_FROMOEM = 0x0001u << 16,
    ANSISEL_FROMUTF8 = 0x0002u << 16,
    ANSISEL_TOUPPER = 0x0004u << 16,
    ANSISEL_TOLOWER = 0x0008u << 16,
    ANSISEL_FOLD = 0x0010u << 16,
    ANSISEL_BLANKOTHERS = 0x0020u << 16,
    ANSISEL_QUERYOTHERS = 0x0040u << 16,
};

// Selects the bytes of the chosen classes (code page 1252 layout), changes
// their case and folds accented and special letters as the options say, and
// drops the other bytes or replaces them by a blank or "?".
std::string FASTANSISELECT(std::string_view cText, uint32_t nMode);

// ---- token splitting ----
// Run model (WHITE): a run of separator bytes is one break, no empty tokens.
// Field model (SEPARRAY): every separator ends a token; a separator at the
// start or after another gives an empty token, one at the end gives none.
// A token that reaches 2048 bytes with text after it ends the split there
// (the token is dropped). At most nMax tokens are made.

// lNumeric: every non-empty token becomes a number (first "," read as ".").
ARRAY FASTTOKENWHITEARRAY(std::string_view cText, std::string_view cSeps, uint16_t nMax, bool lNumeric = false);
ARRAY FASTTOKENWHITEARRAY3(std::string_view cText, std::string_view cSeps, uint16_t nMax);
ARRAY FASTTOKENSEPARRAY(std::string_view cText, std::string_view cSeps, uint16_t nMax, bool lNumeric = false);
ARRAY FASTTOKENSEPARRAY3(std::string_view cText, std::string_view cSeps, uint16_t nMax);

// The same splits into a plain vector of strings, for the per-line hot paths
// (out is overwritten; its strings keep their capacity between calls).
void splitTokenRuns(std::string_view text, std::string_view seps, uint16_t max, std::vector<std::string>& out);
void splitTokenFields(std::string_view text, std::string_view seps, uint16_t max, std::vector<std::string>& out);

// Token nToken (from 1) of the run model; "" when there are fewer tokens,
// for nToken 0, and when that token reaches 2048 bytes with text after it.
std::string FASTTOKENWHITECOUNT3(std::string_view cText, std::string_view cSeps, uint16_t nToken);

// The first run-model token at or after position nFrom (0 counts as 1); a
// token running at nFrom is taken from nFrom on. nStart and nEnd get the
// positions of its first and last byte (in that order, so one variable may
// be passed for both); no token: "", 0, 0.
std::string FASTTOKENWHITEPOS(std::string_view cText, std::string_view cSeps, uint32_t nFrom, uint32_t& nStart,
                              uint32_t& nEnd);
