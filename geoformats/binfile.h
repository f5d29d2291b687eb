// Binary files of the geometry formats: a sequential reader with its own
// buffer, a writer whose every write result is kept, and target files that
// are written under a temporary name in their folder and take their final
// name only when the whole target is complete.
//
// Paths are taken as they stand (file system bytes); nothing here shows a
// message. All of it belongs to the GUI thread, like every file run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace geoformats {

// Positioned transfers of a whole block on a file descriptor, repeated
// after an interruption or a short transfer. readAllAt: got is the number
// of bytes read (fewer than n only at the end of the file or after an
// error); false after a read error. writeAllAt: true when all n bytes were
// written.
bool readAllAt(int fd, unsigned char* p, uint64_t n, uint64_t at, uint64_t& got);
bool writeAllAt(int fd, const unsigned char* p, uint64_t n, uint64_t at);

// A file opened for reading, with a read buffer; positions are bytes from
// the start. Reads return fewer bytes than asked only at the end of the
// file or after a read error (error() then tells which).
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool open(const std::string& path);
    void close();
    bool isOpen() const { return _fd >= 0; }
    // Reads up to n bytes at the current position into out (replacing its
    // contents); the number of bytes read.
    uint64_t read(uint64_t n, std::string& out);
    uint64_t read(void* buffer, uint64_t n);
    void seek(uint64_t position);
    uint64_t position() const { return _pos; }
    // The size of the file when it was opened.
    uint64_t size() const { return _size; }
    bool error() const { return _error; }

private:
    bool fill();

    int _fd = -1;
    uint64_t _pos = 0;        // logical position
    uint64_t _size = 0;
    uint64_t _bufStart = 0;   // file position of _buf[0]
    std::vector<unsigned char> _buf;
    uint64_t _bufLen = 0;
    bool _error = false;
};

// A new file written front to back through a buffer, with one way back to
// rewrite its first bytes (a header placeholder). Every failed write is
// remembered: ok() is false from then on and the file is not complete.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file anew (an existing one is emptied), readable and
    // writable by the user and the group, as other targets are.
    bool create(const std::string& path);
    bool isOpen() const { return _fd >= 0; }
    void write(const void* data, uint64_t n);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    // Overwrites bytes at a position already written (the header).
    void rewrite(uint64_t position, const void* data, uint64_t n);
    // Bytes written so far.
    uint64_t length() const { return _length; }
    bool ok() const { return _ok; }
    // Writes the buffer out, syncs and closes; false when anything failed.
    bool close();
    const std::string& path() const { return _path; }

private:
    bool flush();

    int _fd = -1;
    std::string _path;
    std::vector<unsigned char> _buf;
    uint64_t _length = 0;   // bytes written (buffer included)
    uint64_t _flushed = 0;  // bytes in the file
    bool _ok = true;
};

// The final files of one target written under temporary names in their
// own folders: add() gives the temporary name for a final path, commit()
// renames every one of them onto its final name, discard() removes them.
// A target that is neither committed nor discarded is discarded when the
// object ends, so a failed run never leaves a half-written file behind or
// touches a file of the final name. Each temporary file is held while it
// exists; add() first removes what killed runs to the same file left
// behind, never a file that a live run holds.
class TargetFiles {
public:
    TargetFiles() = default;
    ~TargetFiles();
    TargetFiles(const TargetFiles&) = delete;
    TargetFiles& operator=(const TargetFiles&) = delete;

    // A fresh, unused temporary name in the folder of finalPath (the file
    // is created empty so that no one else takes the name); "" when the
    // folder cannot take a file.
    std::string add(const std::string& finalPath);
    // Renames every temporary file onto its final name; false when one
    // rename fails (the files not renamed yet are removed).
    bool commit();
    void discard();
    // Removes one temporary file (of a companion that could not be made).
    void drop(const std::string& temporaryPath);
    // A file of the old target that the new one must not keep (a companion
    // the new target has none of): removed by a successful commit.
    void removeAtCommit(const std::string& finalPath) { _stale.push_back(finalPath); }

private:
    struct Held {
        std::string temporary, final;
        int lock;  // holds the temporary file (platform/heldfile.h)
    };
    std::vector<Held> _files;
    std::vector<std::string> _stale;
};

// A temporary file for the program's own intermediate data: a unique name
// in folder (created with mode 0600), "" on failure; fd receives the open
// descriptor, which holds the file (platform/heldfile.h) until it is
// closed.
std::string makeUniqueFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                           int& fd);
// Letters and digits between the prefix and the suffix of such a name.
constexpr std::size_t kUniqueNameLength = 10;

// The path of a companion file: path with its last four characters (the
// ".shp" extension, in any letter case) replaced by extension. Only the
// extension changes, never a folder name that happens to contain ".shp".
std::string companionPath(const std::string& shpPath, const std::string& extension);

// Copies a whole file; false when it cannot be read or written completely.
// between, when given, is called after every megabyte (a long copy pumps
// the window's messages there).
bool copyWholeFile(const std::string& from, const std::string& to, const std::function<void()>& between = {});

}  // namespace geoformats
