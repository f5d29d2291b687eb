// TARGETFILE: the target of a file run, written so that nothing on disk is
// lost when the run does not end normally.
//
// A target that is a regular file, or that does not exist yet, is written to
// a temporary file in the folder of the real file (links are followed, so a
// link keeps pointing at the result); COMMIT renames it over the real file,
// which keeps its permission bits. Until then the old target is untouched,
// byte for byte: a refused, cancelled or failed run (DISCARD, or the
// destructor) removes the temporary file and leaves the old target as it
// was. Extending copies the old target's bytes into the temporary file
// first, so a failed extension loses nothing either.
//
// The temporary file is named "." + the target's name + ".pvx-" and six
// letters or digits, and held (platform/heldfile.h) while the run writes
// it: a run killed before its end leaves it behind, and the next run to
// the same target removes it, but never one that a live run holds.
//
// A target that exists and is no regular file (a device such as /dev/full,
// a pipe) cannot be replaced by a rename; it is written directly.
//
// Writes are collected in a buffer of 64 KiB and go to the file when it is
// full, at FLUSH and when the handle is released. Every write is checked:
// after the first failure WRITE and FLUSH keep answering FALSE and COMMIT
// refuses, so a full disk never ends in a success.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/fileio.h"

class TARGETFILE {
public:
    TARGETFILE() = default;
    ~TARGETFILE();
    TARGETFILE(const TARGETFILE&) = delete;
    TARGETFILE& operator=(const TARGETFILE&) = delete;

    // Prepares the writing of path; lExtend keeps the old bytes in front of
    // the new ones. FALSE when the folder is missing or read-only, the name
    // is a folder, or the old target cannot be read for an extension.
    bool OPEN(const std::string& path, bool lExtend);
    // Writes the bytes at the end; FALSE (and from then on always FALSE)
    // when not every byte was written.
    bool WRITE(std::string_view bytes);
    // Writes what the buffer holds; FALSE after any failed write.
    bool FLUSH();
    // Closes the file and, for a temporary file, syncs it and renames it over
    // the real target. FALSE, with the old target unchanged and the
    // temporary file removed, after a failed write or a failed rename.
    bool COMMIT();
    // Closes the file and removes a temporary file; the old target stays.
    void DISCARD();

    bool isOpen() const { return handle_ > 0; }
    // TRUE when the result goes to a temporary file renamed at COMMIT;
    // FALSE for a target written directly (a device, a pipe).
    bool isTemporary() const { return temporary_; }
    bool failed() const { return failed_; }
    // The handle writes go to (0 when closed).
    platform::FileHandle handle() const { return handle_ > 0 ? handle_ : 0; }
    // The file being written: the temporary file, or the target itself when
    // it is written directly. A writer that writes through another library
    // (dBase tables) may write this path after RELEASEHANDLE.
    const std::string& writePath() const { return writePath_; }
    // The real target as named.
    const std::string& path() const { return path_; }
    // Closes the handle but keeps the temporary file for COMMIT / DISCARD.
    bool RELEASEHANDLE();

private:
    void releaseLock();

    std::string path_;
    std::string finalPath_;  // links resolved
    std::string writePath_;
    platform::FileHandle handle_ = 0;
    int lockFd_ = -1;  // holds the temporary file's lock
    bool temporary_ = false;
    bool failed_ = false;
    std::string buffer_;
};

// Reads a whole file and hands its bytes to sink in pieces; false when the
// file cannot be read or sink refuses a piece.
bool copyFileThrough(const std::string& from, const std::function<bool(const char*, std::size_t)>& sink);
