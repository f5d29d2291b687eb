/*
 * Reading, writing and safe replacement of binary target files on POSIX descriptors with
 * positioned I/O. InputFile keeps one buffer window starting at _bufStart; reads copy from that
 * window, refill it when the position leaves it, and read large requests directly. OutputFile
 * appends into a buffer that is written at offset _flushed, so the bytes in the file plus the
 * buffer always equal _length; rewrite flushes first. TargetFiles creates held temporary files
 * next to each final path and renames them only in commit. copyWholeFile chains an InputFile into
 * an OutputFile.
 */
#include "geoformats/binfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "foundation/text.h"
#include "platform/heldfile.h"

namespace geoformats {

namespace {

constexpr uint64_t readBufferSize = 1u << 20;
// The name ending of a shapefile's main file, in any case.
constexpr std::string_view kShapeEnding = ".shp";
constexpr uint64_t writeBufferSize = 1u << 20;

// Keeps the trailing slash so that a file name can be appended directly. A bare name gives "./".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Each pread continues at at+got. EINTR retries the call, and r == 0 means end of file. For
// example, asking for 100 bytes at offset 950 of a 1000-byte file returns true with got 50.
bool readAllAt(int fd, unsigned char* p, uint64_t n, uint64_t at, uint64_t& got) {
    got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, p + got, n - got, static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        if (r == 0)
            break;
        got += static_cast<uint64_t>(r);
    }
    return true;
}

// A zero-byte write counts as failure, so the loop cannot spin forever. Short writes advance p, n
// and at together.
bool writeAllAt(int fd, const unsigned char* p, uint64_t n, uint64_t at) {
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(at));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<uint64_t>(w);
        at += static_cast<uint64_t>(w);
    }
    return true;
}

// ---- InputFile ----

InputFile::~InputFile() { close(); }

// Directories, pipes and other non-regular files are refused. The size is taken once here and is
// not updated if the file changes later.
bool InputFile::open(const std::string& path) {
    close();
    _fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (_fd < 0)
        return false;
    struct stat st {};
    if (::fstat(_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return false;
    }
    _size = static_cast<uint64_t>(st.st_size);
    _pos = 0;
    _bufStart = 0;
    _bufLen = 0;
    _error = false;
    return true;
}

// Releases the buffer memory. _size and _pos are left as they were.
void InputFile::close() {
    if (_fd >= 0)
        ::close(_fd);
    _fd = -1;
    _buf.clear();
    _buf.shrink_to_fit();
    _bufLen = 0;
}

// Only moves the logical position. If the new position lies inside the current window, the next
// read copies from the buffer without a system call.
void InputFile::seek(uint64_t position) { _pos = position; }

// The buffer size is min(1 MiB, max(size, 4096)). A 200-byte file gets 4096, a 10 KB file gets
// 10240 and a 5 MB file gets 1 MiB. The buffer only grows. The window starts at _pos and returns
// false at end of file or on error, setting _error for the latter.
bool InputFile::fill() {
    // Small files get a buffer of their own size.
    const uint64_t want = std::min<uint64_t>(readBufferSize, std::max<uint64_t>(_size, 4096));
    if (_buf.size() < want)
        _buf.resize(want);
    const uint64_t room = _buf.size();
    _bufStart = _pos;
    _bufLen = 0;
    if (!readAllAt(_fd, _buf.data(), room, _bufStart, _bufLen))
        _error = true;
    return _bufLen > 0;
}

uint64_t InputFile::read(void* buffer, uint64_t n) {
    if (_fd < 0)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    uint64_t got = 0;
    while (got < n) {
        if (_pos < _bufStart || _pos >= _bufStart + _bufLen) {
            // Large reads bypass the buffer.
            if (n - got >= readBufferSize) {
                const ssize_t r = ::pread(_fd, out + got, n - got, static_cast<off_t>(_pos));
                if (r < 0 && errno == EINTR)
                    continue;
                if (r < 0)
                    _error = true;
                if (r <= 0)
                    break;
                got += static_cast<uint64_t>(r);
                _pos += static_cast<uint64_t>(r);
                continue;
            }
            if (!fill())
                break;
        }
        // This is always greater than zero here, because _pos lies inside the window.
        const uint64_t inBuf = _bufStart + _bufLen - _pos;
        const uint64_t take = std::min(inBuf, n - got);
        std::memcpy(out + got, _buf.data() + (_pos - _bufStart), take);
        got += take;
        _pos += take;
    }
    return got;
}

// Reads never go beyond the size taken at open. For example, n = 1e9 at position 900 of a
// 1000-byte file resizes out to only 100 bytes.
uint64_t InputFile::read(uint64_t n, std::string& out) {
    // A length read from a file may lie: never reserve more than the file
    // still holds.
    const uint64_t left = _pos < _size ? _size - _pos : 0;
    const uint64_t want = std::min(n, left);
    out.resize(want);
    const uint64_t got = want ? read(&out[0], want) : 0;
    out.resize(got);
    return got;
}

// ---- OutputFile ----

OutputFile::~OutputFile() {
    if (_fd >= 0)
        ::close(_fd);
}

// A descriptor still open is closed first, which flushes its buffer into the old file. _ok starts
// again from whether the new open succeeded.
bool OutputFile::create(const std::string& path) {
    if (_fd >= 0)
        close();
    _path = path;
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0664);
    _length = 0;
    _flushed = 0;
    _ok = _fd >= 0;
    _buf.clear();
    return _ok;
}

// _flushed advances even when the write failed, so later writes still land at their logical
// offsets. _ok stays false from then on.
bool OutputFile::flush() {
    if (_fd < 0)
        return false;
    if (!_buf.empty()) {
        if (!writeAllAt(_fd, _buf.data(), _buf.size(), _flushed))
            _ok = false;
        _flushed += _buf.size();
        _buf.clear();
    }
    return _ok;
}

// The buffer is flushed first when the new bytes would push it past 1 MiB. For example, 900 KB
// buffered plus 200 KB written flushes the 900 KB and then buffers the 200 KB. Writes of 1 MiB or
// more go directly to _flushed, after the flush, so byte order is kept.
void OutputFile::write(const void* data, uint64_t n) {
    if (_fd < 0) {
        _ok = false;
        return;
    }
    const auto* p = static_cast<const unsigned char*>(data);
    if (_buf.size() + n > writeBufferSize)
        flush();
    if (n >= writeBufferSize) {
        if (!writeAllAt(_fd, p, n, _flushed))
            _ok = false;
        _flushed += n;
    } else {
        _buf.insert(_buf.end(), p, p + n);
    }
    _length += n;
}

// Only bytes already written may be replaced. The buffer is flushed first so that a later flush of
// buffered bytes cannot overwrite the rewritten ones.
void OutputFile::rewrite(uint64_t position, const void* data, uint64_t n) {
    if (_fd < 0 || position + n > _length) {
        _ok = false;
        return;
    }
    flush();
    if (!writeAllAt(_fd, static_cast<const unsigned char*>(data), n, position))
        _ok = false;
}

// An fsync failure with EINVAL or EROFS is tolerated; any other sync failure or close failure sets
// _ok false. The result reports every failure since create.
bool OutputFile::close() {
    if (_fd < 0)
        return false;
    flush();
    if (::fsync(_fd) != 0 && errno != EINVAL && errno != EROFS)
        _ok = false;
    if (::close(_fd) != 0)
        _ok = false;
    _fd = -1;
    _buf.clear();
    _buf.shrink_to_fit();
    return _ok;
}

// ---- TargetFiles ----

TargetFiles::~TargetFiles() { discard(); }

// For example, "/d/roads.dbf" gives a name in "/d/" made of ".roads.tmp", kUniqueNameLength
// characters and ".dbf". Stale files that match this pattern and are not held are removed before
// the new one is made.
std::string TargetFiles::add(const std::string& finalPath) {
    // The temporary name keeps the final extension: table drivers that add
    // or replace an extension themselves find the same file.
    const std::string name = nameOf(finalPath);
    const auto dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    // Leftovers of runs to this file that were killed go first; the files
    // of a live run are held and stay.
    platform::removeUnheldFiles(folderOf(finalPath), "." + stem + ".tmp", kUniqueNameLength, ext);
    int fd = -1;
    const std::string tmp = makeUniqueFile(folderOf(finalPath), "." + stem + ".tmp", ext, fd);
    if (tmp.empty())
        return tmp;
    // umask can only be read by setting it, so it is set to 0 and restored at once, and the value
    // is cached. fchmod then replaces the 0600 of makeUniqueFile with what a plain creation would
    // give. The descriptor is kept as the hold.
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    ::fchmod(fd, 0666 & ~mask);
    _files.push_back({tmp, finalPath, fd});
    return tmp;
}

// Renames run in add order. After the first failure, every remaining temporary file is unlinked,
// while the files already renamed stay in place. Every hold is closed. Stale old companions are
// removed only when every rename succeeded.
bool TargetFiles::commit() {
    bool ok = true;
    for (Held& f : _files) {
        if (ok && ::rename(f.temporary.c_str(), f.final.c_str()) != 0)
            ok = false;
        if (!ok)
            ::unlink(f.temporary.c_str());
        ::close(f.lock);
    }
    _files.clear();
    if (ok)
        for (const std::string& stale : _stale)
            ::unlink(stale.c_str());
    _stale.clear();
    return ok;
}

// A path that is not in the list is ignored.
void TargetFiles::drop(const std::string& temporaryPath) {
    for (auto it = _files.begin(); it != _files.end(); ++it) {
        if (it->temporary == temporaryPath) {
            ::unlink(it->temporary.c_str());
            ::close(it->lock);
            _files.erase(it);
            return;
        }
    }
}

// Unlinks only the temporary files, so the final files are never touched.
void TargetFiles::discard() {
    for (Held& f : _files) {
        ::unlink(f.temporary.c_str());
        ::close(f.lock);
    }
    _files.clear();
    _stale.clear();
}

// ---- helpers ----

std::string makeUniqueFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                           int& fd) {
    std::string path;
    fd = platform::createHeldFile(folder, prefix, kUniqueNameLength, suffix, path);
    return fd < 0 ? std::string() : path;
}

// For example, "a/B.SHP" with ".dbf" gives "a/B.dbf". A path without the ending gets the extension
// appended: "a/x" gives "a/x.dbf".
std::string companionPath(const std::string& shpPath, const std::string& extension) {
    if (text::endsWithNoCase(shpPath, kShapeEnding))
        return shpPath.substr(0, shpPath.size() - kShapeEnding.size()) + extension;
    return shpPath + extension;
}

// Copies in 1 MiB chunks. Success needs a clean close, no read error and a byte count equal to the
// size taken at open. Reads stop at that size, so a file that shrank during the copy returns
// false.
bool copyWholeFile(const std::string& from, const std::string& to, const std::function<void()>& between) {
    InputFile in;
    if (!in.open(from))
        return false;
    OutputFile out;
    if (!out.create(to))
        return false;
    std::string chunk;
    uint64_t copied = 0;
    while (true) {
        const uint64_t got = in.read(1u << 20, chunk);
        if (got == 0)
            break;
        out.write(chunk);
        copied += got;
        if (between)
            between();
    }
    const bool closed = out.close();
    return closed && !in.error() && copied == in.size();
}

}  // namespace geoformats
