// Fields of one line of separated values with a quote character: the only
// CSV logic of the program. Bytes only; of the separator and quote arguments
// only the first byte counts; an empty separator is ";", an empty quote the
// double quote character. Positions count from 1.
//
// Reading rules, one pass over the line:
// - A quote at position 1 or directly after a separator opens quoting (the
//   byte is dropped); any other quote outside quoting is content.
// - Inside quoting, each pair of quote bytes is one quote byte of content.
//   A single quote byte left over closes the quoting when the separator or
//   the line end follows it, and is content otherwise. So every field that
//   FASTWRITECSVARRAY writes is read back as it was, doubled quotes and
//   quotes before a separator included.
// - A separator outside quoting ends the field (or is an empty field); inside
//   quoting it is content.
// - A field holds at most 2048 content bytes: when the field being read
//   reaches 2048 bytes and the line goes on, the scan ends there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/usual.h"

constexpr std::size_t CSV_FIELD_LIMIT = 2048;

// Where field nField (from 1; 0 counts as 1) lies: nSepBefore is the
// position of the separator in front of it (0 for field 1), nSepAfter that of
// the separator behind it (0 when it runs to the line end or reaches the
// 2048-byte limit), nLength its number of content bytes. Empty line: FALSE,
// outputs untouched; fewer fields: FALSE, outputs 0.
bool FASTFIELDSEPLENCSV(std::string_view cLine, std::string_view cSep, std::string_view cQuote, uint16_t nField,
                        uint32_t& nSepBefore, uint32_t& nSepAfter, uint32_t& nLength);

// The content of field nField (0 counts as 1), at most 2048 bytes; "" when
// the field is empty or missing.
std::string FASTTOKENCSVCOUNT(std::string_view cLine, std::string_view cSep, std::string_view cQuote,
                              uint16_t nField);

// All fields of the line: a non-empty line with n separators outside quoting
// gives n + 1 elements; an empty line an empty array. lNumeric: an unquoted
// field becomes a number (first "," read as ".", empty gives 0).
ARRAY FASTTOKENCSVARRAY(std::string_view cLine, std::string_view cSep = {}, std::string_view cQuote = {},
                        bool lNumeric = false);

// Joins the elements into one line without line end: strings as they are,
// any other value as an empty field; a field holding the separator or the
// quote (or every field with lQuoteAll) is quoted and its quotes doubled.
std::string FASTWRITECSVARRAY(const ARRAY& aFields, std::string_view cSep = {}, std::string_view cQuote = {},
                              bool lQuoteAll = false);

// The split and join for the per-line hot paths: the same rules as
// FASTTOKENCSVARRAY (string mode) and FASTWRITECSVARRAY, on plain strings.
// out is overwritten; its strings keep their capacity between calls.
void splitCsvFields(std::string_view line, std::string_view sep, std::string_view quote,
                    std::vector<std::string>& out);
void joinCsvFields(const std::vector<std::string>& fields, std::string_view sep, std::string_view quote,
                   bool quoteAll, std::string& out);
