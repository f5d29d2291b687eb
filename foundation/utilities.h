// Small helpers that several subsystems share: big-endian 32-bit fields,
// deep copies of arrays, system sounds and opening dBase tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/usual.h"

// The signed 32-bit number that four bytes give in big-endian order; 0 for
// a text shorter than four bytes (only the first four bytes count).
int32_t CHBIGENDTOL(const std::string& cFour);
// The four bytes of a signed 32-bit number in big-endian order.
std::string CHLTOBIGEND(int32_t nValue);

// A copy of an array with every array nested in it copied too; other values
// are copied (texts, numbers) or shared (objects). An array that occurs
// several times is copied once and stays shared in the copy; an array that
// contains itself gives a copy that contains the copy. NIL gives NIL.
ARRAY ACLONE2(const ARRAY& aSource);
// The recursive worker: fills aTarget (as long as aSource) from the last
// element to the first; aDone and aCopies list the arrays copied so far and
// their copies.
void _ACLONE2(const ARRAY& aSource, const ARRAY& aTarget, std::vector<ARRAY>& aDone,
              std::vector<ARRAY>& aCopies);

// Plays a system sound by its alias, asynchronously; a sound name that is
// no text plays "SystemExclamation". When the sound cannot be played a
// tone of 500 Hz sounds for 2/18 s instead.
void TON(const USUAL& cSound = USUAL("SystemExclamation"));

// Opens a dBase table in a new work area under the alias, through the
// driver list "CAVODBF", "DBFNTX", "DBFMDX"; TRUE when it is open.
bool DBUSEUNIVERSAL(const std::string& cFile, const std::string& cAlias, bool lShared, bool lReadOnly);
