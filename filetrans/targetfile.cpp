/*
 * Writes a run's target through a temporary sibling file that COMMIT syncs and renames over the
 * resolved target, or directly when the target is a device or pipe. OPEN chooses the path, clears
 * leftovers, creates and holds the temporary file, and copies old bytes for an extension. WRITE
 * collects bytes that FLUSH and RELEASEHANDLE hand to the handle. COMMIT or DISCARD ends each
 * OPEN. failed_ latches the first write failure, and every later step honours it.
 */
#include "filetrans/targetfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/fileio.h"
#include "platform/heldfile.h"

namespace {

// Letters and digits in a temporary file's name.
constexpr std::size_t kRandomLength = 6;

// The umask can only be read by setting it, so it is set and restored at once. With mask 022 the
// result is 0644, the mode open would give a new file.
mode_t defaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// The handle is closed on every path, and a failed read or a refused piece stops the copy.
bool copyFileThrough(const std::string& from, const std::function<bool(const char*, std::size_t)>& sink) {
    const platform::FileHandle in = platform::openFile(from, platform::FileAccess::read);
    if (in == platform::invalidFile)
        return false;
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const std::int64_t n = platform::readFile(in, buffer.data(), buffer.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!sink(buffer.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    platform::closeFile(in);
    return ok;
}

TARGETFILE::~TARGETFILE() { DISCARD(); }

// DISCARD first, so reopening drops the previous temporary file and its lock.
bool TARGETFILE::OPEN(const std::string& path, bool lExtend) {
    DISCARD();
    path_ = path;
    failed_ = false;
    // The file the name stands for as the system resolves it: links and
    // ".." after a link lead where they lead, never back along the text.
    finalPath_ = platform::finalPath(path);
    struct stat st {};
    const bool exists = ::stat(finalPath_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return false;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe: written as it stands.
        temporary_ = false;
        writePath_ = finalPath_;
        handle_ = platform::openFile(finalPath_, platform::FileAccess::write);
        if (handle_ == platform::invalidFile) {
            handle_ = 0;
            return false;
        }
        return true;
    }

    const std::filesystem::path final(finalPath_);
    const std::string folder = final.parent_path().string() + "/";
    const std::string prefix = "." + final.filename().string() + ".pvx-";
    // What runs to this target that were killed left behind goes first; a
    // file that a live run still writes is held and stays.
    platform::removeUnheldFiles(folder, prefix, kRandomLength, std::string());
    std::string name;
    const int fd = platform::createHeldFile(folder, prefix, kRandomLength, std::string(), name);
    if (fd < 0)
        return false;
    ::fchmod(fd, exists ? (st.st_mode & 07777) : defaultMode());
    lockFd_ = fd;
    writePath_ = name;
    temporary_ = true;
    handle_ = platform::openFile(writePath_, platform::FileAccess::readWrite);
    if (handle_ == platform::invalidFile) {
        handle_ = 0;
        std::remove(writePath_.c_str());
        writePath_.clear();
        temporary_ = false;
        releaseLock();
        return false;
    }
    // The old bytes go straight through handle_ before any WRITE, so they stand in front of the
    // new ones.
    if (lExtend && exists && !copyFileThrough(finalPath_, [this](const char* data, std::size_t n) {
                                 return platform::writeFile(handle_, data, n) == static_cast<std::int64_t>(n);
                             })) {
        DISCARD();
        return false;
    }
    return true;
}

bool TARGETFILE::WRITE(std::string_view bytes) {
    if (failed_ || handle_ <= 0) {
        failed_ = true;
        return false;
    }
    constexpr std::size_t kBuffer = 1 << 16;
    if (buffer_.capacity() < kBuffer)
        buffer_.reserve(kBuffer);
    // A write that would overflow the buffer flushes it first, which keeps the order. With 60000
    // bytes buffered, 10000 more flush the 60000 and are then buffered. A piece of 64 KiB or more
    // bypasses the buffer.
    if (buffer_.size() + bytes.size() > kBuffer && !FLUSH())
        return false;
    if (bytes.size() >= kBuffer) {
        if (platform::writeFile(handle_, bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size()))
            failed_ = true;
        return !failed_;
    }
    buffer_.append(bytes.data(), bytes.size());
    return true;
}

bool TARGETFILE::FLUSH() {
    if (failed_)
        return false;
    if (buffer_.empty())
        return true;
    if (handle_ <= 0 ||
        platform::writeFile(handle_, buffer_.data(), buffer_.size()) != static_cast<std::int64_t>(buffer_.size()))
        failed_ = true;
    // The buffer is emptied even after a failure, which stays latched in failed_.
    buffer_.clear();
    return !failed_;
}

bool TARGETFILE::RELEASEHANDLE() {
    if (handle_ <= 0)
        return true;
    FLUSH();
    const bool ok = platform::closeFile(handle_);
    handle_ = 0;
    if (!ok)
        failed_ = true;
    return ok;
}

bool TARGETFILE::COMMIT() {
    const bool closed = RELEASEHANDLE();
    if (!temporary_)
        return closed && !failed_ && !writePath_.empty();
    bool ok = closed && !failed_;
    if (ok) {
        // The handle is already closed, so a separate read-only descriptor is opened to sync the
        // data before the rename.
        const int fd = ::open(writePath_.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (ok)
        ok = std::rename(writePath_.c_str(), finalPath_.c_str()) == 0;
    if (!ok) {
        failed_ = true;
        std::remove(writePath_.c_str());
    }
    temporary_ = false;
    writePath_.clear();
    releaseLock();
    return ok;
}

// COMMIT clears temporary_ and writePath_, so a DISCARD after it, as from the destructor, removes
// nothing.
void TARGETFILE::DISCARD() {
    buffer_.clear();
    if (handle_ > 0)
        platform::closeFile(handle_);
    handle_ = 0;
    if (temporary_ && !writePath_.empty())
        std::remove(writePath_.c_str());
    temporary_ = false;
    writePath_.clear();
    releaseLock();
}

void TARGETFILE::releaseLock() {
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
}
