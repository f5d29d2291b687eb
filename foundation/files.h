// Files, folders and paths: tests for files and folders, folder creation,
// directory listings, path splitting and changing a file name's parts.
// Paths are Linux paths; folders are written with a trailing "/", and the
// folder functions accept a path with or without one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/usual.h"

// The drive type (platform/fileio.h DriveType) of what holds cPath. A share
// "//server/share/..." (or with backslashes) is tried prefix by prefix,
// from the first separator at position 4 on, until one gives a type above 1;
// 0 when none does. Any other path: the type of the file system holding it.
uint32_t GETDRIVETYPDATEI(const std::string& cPath);

// TRUE when the file exists; with "*" or "?" in the name, when at least one
// normal file matches.
bool FFILE(const std::string& cFile);

// TRUE when an entry of that name exists: a folder, or a plain file too.
bool ISDIR(const std::string& cPath);

// Creates one folder whose parent exists; TRUE when the folder exists
// afterwards (also when it existed already). A plain file in its place
// gives FALSE.
bool DIRMAKEEX(const std::string& cPath);

// Creates the last folder of a path when its parent exists; TRUE when the
// folder exists afterwards. A path with more than one missing level, a
// relative name without "/", and a plain file in the folder's place give
// FALSE.
bool DIRMAKEPATH(const std::string& cPath);

// The directory listings of all patterns (normal files only), joined in
// the order of the patterns; each row {name, size, date "YYYYMMDD", time
// "hh:mm:ss", attributes "A", "R", ...}. Elements that are no text are
// passed over.
ARRAY DIRECTORYA(const ARRAY& aSpecs);

// Name plus extension of cPath. Each given component receives its part:
// cDrivePath drive and folder, cDrive the drive ("" for Linux paths), cDir
// the folder up to and including the last "/", cName the name, cExt the
// extension from the last dot of the final component, dot included.
std::string GETPATHCOMPONENTS(const std::string& cPath, std::string* cDrivePath = nullptr,
                              std::string* cDrive = nullptr, std::string* cDir = nullptr,
                              std::string* cName = nullptr, std::string* cExt = nullptr);
std::string GETFILEALONE(const std::string& cPath);
// The path with its extension replaced; a dot is put in front of cExt when
// it lacks one, so an empty cExt leaves a trailing dot.
std::string CHANGEFILEEXTENSION(const std::string& cFile, const std::string& cExt);
// The path with its name replaced, folder and extension kept.
std::string CHANGEFILENAME(const std::string& cFile, const std::string& cName);
