// The runtime's file functions: numeric handles over POSIX files, 64-bit
// positions, the find-first and directory-listing calls, single-level folder
// creation, path splitting and drive types. Every call sets the last file
// error (FError, runtime.h): 0 after success, otherwise the system error
// code (errno).
//
// Each open handle carries a read-ahead buffer that every read, peek, write
// and seek on that handle goes through, so reads of small pieces are cheap
// and a handle may mix reads, seeks and writes freely. Use a handle only
// through these functions, never as a descriptor of its own. Bytes that
// another handle or program changes after this handle has read them ahead
// are seen after the next seek that leaves the read-ahead. The handle
// functions take no lock: they belong to the GUI thread, like every file the
// program reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A file handle; -1 after a failed opening. 0 is never a valid handle.
using FileHandle = std::intptr_t;
constexpr FileHandle invalidFile = -1;

enum class FileAccess { read, write, readWrite };

// Opens an existing file (others may read and write it at the same time).
// A folder cannot be opened. -1 on failure.
FileHandle openFile(const std::string& path, FileAccess access);
// Creates a file for reading and writing, emptying one that exists.
FileHandle createFile(const std::string& path);
bool closeFile(FileHandle h);

// Reads up to count bytes; fewer only at the end of the file. The number
// read (0 at the end of the file), or -1 on failure.
std::int64_t readFile(FileHandle h, void* buffer, std::size_t count);
// Writes count bytes at the current position; the number written or -1.
std::int64_t writeFile(FileHandle h, const void* data, std::size_t count);
// Moves the position: origin 0 from the start, 1 from the current position,
// 2 from the end. The new position, or -1 (position unchanged) when the
// target lies before the start of the file or the handle is bad.
std::int64_t seekFile(FileHandle h, std::int64_t offset, int origin);
// Shows the next count bytes without moving the position: *data points at
// them and stays valid until the next call on any handle. Returns how many
// bytes are shown (fewer than count only at the end of the file), or -1.
std::int64_t peekFile(FileHandle h, std::size_t count, const char** data);
// Reads up to count bytes at position pos without moving the handle's
// position and without its read-ahead (for readers that jump about a file
// by offsets read from it). Fewer only at the end of the file. The number
// read, or -1.
std::int64_t readFileAt(FileHandle h, std::uint64_t pos, void* buffer, std::size_t count);
// The size in bytes of the open file, or -1.
std::int64_t fileSizeOf(FileHandle h);
// Deletes a file (not a folder).
bool eraseFile(const std::string& path);
// Makes a new folder of a unique name, prefix followed by six characters,
// in the temporary folder ($TMPDIR, else /tmp), open to its owner alone.
// Its path without a trailing "/", or "" when it cannot be made.
std::string makeTempFolder(const std::string& prefix);
// Erases a folder and the files directly in it; false when it remains.
bool eraseFolder(const std::string& path);
// Reads a whole file of at most maxBytes into text. tooLarge: the file
// holds more (text then holds only a first part); cannotOpen also when a
// read fails.
enum class LimitedRead { ok, cannotOpen, tooLarge };
LimitedRead readFileLimited(const std::string& path, std::size_t maxBytes, std::string& text);
// Replaces the whole file by bytes through a temporary file in the same
// folder (written, synced, renamed; an existing file keeps its mode), so a
// crash never leaves half a file. False, with the file unchanged, when the
// file is read-only (for the superuser too), is no plain file, or anything
// fails.
bool replaceFileContents(const std::string& path, const std::string& bytes);

// Attributes of directory entries, as the runtime counts them. Names that
// begin with "." count as hidden.
enum FileAttribute : std::uint32_t {
    attrNormal = 0,
    attrReadOnly = 1,
    attrHidden = 2,
    attrSystem = 4,
    attrDirectory = 16,
    attrArchive = 32,
};

// One row of a directory listing. date is "YYYYMMDD" and time "hh:mm:ss"
// of the last change, in local time; attributeText holds the letters
// "R", "H", "S", "D", "A" of the attributes that are set.
struct DirEntry {
    std::string name;  // without folder
    std::uint64_t size = 0;
    std::string date;
    std::string time;
    std::uint32_t attributes = 0;
    std::string attributeText;
};

// The entries that a pattern matches: the folder part is taken as it
// stands, the name part may hold "*" and "?" ("*.*" matches every name) and
// is matched without regard to letter case. Normal files are always
// included; folders, hidden and system entries only when their attribute is
// asked for. A name without wildcards is one exact entry, which is found
// whether hidden or not. Listings are sorted by name.
bool findFirst(const std::string& pattern, std::uint32_t attributes);
std::vector<DirEntry> listDirectory(const std::string& pattern, std::uint32_t attributes);

// The file-exists test: an entry that is not a folder.
bool fileExists(const std::string& path);
// True when the path names a folder.
bool isDirectory(const std::string& path);
// Creates one folder whose parent exists; false when the creation fails
// (also when something of that name exists already).
bool makeDirectory(const std::string& path);

// A name as the file system resolves it, for comparing names and for
// writing to the file they name: the real path of the folders as far as
// they exist (links, "." and ".." followed as the system follows them, so
// "a/link/../x" lies beside the link's target, not in "a"), then the rest
// of the name, where nothing can be a link, with "." and ".." read as
// written. The last component is kept even when it is a link. "" stays "".
std::string resolvedPath(const std::string& path);
// The file a name finally stands for: resolvedPath, and while that names a
// link, the link's target resolved the same way (at most 40 links).
std::string finalPath(const std::string& path);

// A path split into drive, folder, name and extension: the drive is a
// letter and colon at the start ("" for Linux paths), the folder runs up to
// and including the last "/", the extension from the last "." of the final
// component (dot included), the name lies between.
struct PathParts {
    std::string drive;
    std::string dir;
    std::string name;
    std::string ext;
};
PathParts splitPath(const std::string& path);

// Drive types as the program counts them.
enum DriveType : std::uint32_t {
    driveUnknown = 0,
    driveNoRoot = 1,
    driveRemovable = 2,
    driveFixed = 3,
    driveRemote = 4,
    driveCdRom = 5,
    driveRamDisk = 6,
};
// The type of the file system that holds path (the nearest existing folder
// above it counts). A share name "//server/share/" (or with backslashes) is
// looked up among the mounted network shares; one that is not mounted, and a
// drive letter, give driveNoRoot.
std::uint32_t driveType(const std::string& path);

}  // namespace platform
