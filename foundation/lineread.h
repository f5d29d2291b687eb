// Line reading for text files of any size through an open file handle
// (platform/fileio.h), with positions beyond the 32-bit range.
#pragma once

#include <cstdint>
#include <string>

#include "platform/fileio.h"

// Moves the file pointer by nOffset bytes (negative moves back; the
// fraction of a number is dropped): nMethod 0 from the start, 1 from the
// current position, 2 from the end. Returns the new position, or
// 4294967295 when the move fails.
double FSEEKLARGE(platform::FileHandle hFile, double nOffset, uint32_t nMethod = 0);

// The next line: the bytes before the first CR, LF or CR LF among the next
// nMaxLen bytes, as they stand in the file; the file pointer is left right
// behind the line end. A line longer than nMaxLen comes in pieces of
// nMaxLen bytes; when a piece or a line ends exactly where the nMaxLen
// bytes end, its line end is taken along, so no empty line appears that the
// file does not hold. FError() is 0 after a line, 257 at the end of the
// file and the system error code after a failed read (the result is "" in
// both cases).
std::string FREADLINELARGE(platform::FileHandle hFile, uint32_t nMaxLen = 256);

// The same into a caller's string, whose storage is reused from line to
// line: the form for loops over millions of records.
void FREADLINELARGE(platform::FileHandle hFile, uint32_t nMaxLen, std::string& line);
