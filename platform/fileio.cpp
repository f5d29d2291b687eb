/*
 * Maps the runtime's numeric file handles onto POSIX descriptors, each carrying a read-ahead
 * buffer and kept in a table indexed by descriptor number. It also implements directory listing,
 * path resolution and drive typing on Linux. Opening hands a descriptor to registerFd. Reads are
 * served from the buffer through fill, or go straight to the caller when large. Writes, and seeks
 * from the end, first drop the buffer so the descriptor's offset matches the handle's position.
 * Listing splits a pattern into folder and mask, matches names with wildMatch and builds rows with
 * makeEntry, while driveType consults /proc/self/mountinfo, statfs and sysfs.
 */
#include "platform/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <new>

#include "platform/runtime.h"
#include "platform/textops.h"

namespace platform {
namespace {

// Minimum size that fill gives the buffer, and also the remainder size at which readFile bypasses
// the buffer: with an empty buffer a 100000-byte read goes straight to the caller, while a
// 4000-byte read is buffered.
constexpr std::size_t kReadAhead = 64 * 1024;

// An open file with its read-ahead buffer. While `buffered` is set the
// descriptor's own offset is bufStart + bufLen and the handle's position is
// bufStart + cur.
struct OpenFile {
    // Also the index of this entry in gFiles and the handle value.
    int fd = -1;
    // Grows to max(kReadAhead, the largest request) and is never shrunk; its size can exceed
    // bufLen.
    std::vector<char> buf;
    // File offset of buf[0].
    std::int64_t bufStart = 0;
    // Bytes of buf that hold file data; cur never exceeds it.
    std::size_t bufLen = 0;
    std::size_t cur = 0;
    bool buffered = false;
};

// Slots 0 to 2 stay empty because registerFd moves low descriptors to 3 and above. The table grows
// but never shrinks, and closing only resets a slot.
std::vector<std::unique_ptr<OpenFile>> gFiles;  // indexed by descriptor

void ok() {
    setFError(0);
}
// Returns false so callers can write "return fail(err)".
bool fail(int code) {
    setFError(static_cast<uint32_t>(code));
    return false;
}

// The handle is the table index itself; zero, negative, out-of-range and closed handles all give
// EBADF.
OpenFile* lookup(FileHandle h) {
    if (h <= 0 || static_cast<std::size_t>(h) >= gFiles.size() || !gFiles[h]) {
        setFError(EBADF);
        return nullptr;
    }
    return gFiles[h].get();
}

// Gives up the read-ahead: the descriptor is put back at the handle's
// position.
bool dropBuffer(OpenFile& f) {
    if (!f.buffered)
        return true;
    // Taken before the fields are cleared. Example: bufStart 1000, cur 10, bufLen 65536 gives
    // 1010, so the 65526 unread bytes are discarded.
    std::int64_t pos = f.bufStart + static_cast<std::int64_t>(f.cur);
    f.buffered = false;
    f.bufLen = f.cur = 0;
    // The fields are already cleared, so the buffer is gone even when this lseek fails.
    return lseek(f.fd, pos, SEEK_SET) >= 0;
}

std::int64_t position(OpenFile& f) {
    if (f.buffered)
        return f.bufStart + static_cast<std::int64_t>(f.cur);
    return lseek(f.fd, 0, SEEK_CUR);
}

// Makes at least `want` bytes available behind the position unless the file
// ends first. False on a read error when nothing at all is available.
bool fill(OpenFile& f, std::size_t want) {
    // Buffering starts at the descriptor's current offset with no bytes held, which keeps the
    // descriptor offset at bufStart + bufLen.
    if (!f.buffered) {
        off_t off = lseek(f.fd, 0, SEEK_CUR);
        if (off < 0)
            return false;
        f.bufStart = off;
        f.bufLen = f.cur = 0;
        f.buffered = true;
    }
    if (f.bufLen - f.cur >= want)
        return true;
    // Moves the unread bytes to the front so new reads append after them. Example: cur 60000,
    // bufLen 65536 moves 5536 bytes and advances bufStart by 60000. From here on cur is 0.
    if (f.cur > 0) {
        std::memmove(f.buf.data(), f.buf.data() + f.cur, f.bufLen - f.cur);
        f.bufStart += static_cast<std::int64_t>(f.cur);
        f.bufLen -= f.cur;
        f.cur = 0;
    }
    std::size_t cap = std::max(kReadAhead, want);
    if (f.buf.size() < cap) {
        try {
            f.buf.resize(cap);
        } catch (const std::bad_alloc&) {
            // errno is set so that a caller reporting the failure sees ENOMEM; bytes already
            // buffered still count as success.
            errno = ENOMEM;
            return f.bufLen > f.cur;
        }
    }
    // Each read asks for all free space, so more than want may arrive. A short read loops until
    // want is reached or the file ends.
    while (f.bufLen < want) {
        ssize_t r = ::read(f.fd, f.buf.data() + f.bufLen, f.buf.size() - f.bufLen);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            // Because cur is 0 here, bufLen is exactly the number of unread bytes.
            return f.bufLen > 0;
        }
        // End of file: success with fewer than want bytes, which callers clip with min.
        if (r == 0)
            break;
        f.bufLen += static_cast<std::size_t>(r);
    }
    return true;
}

// Takes ownership of fd. A negative fd means the open failed, and errno still holds its reason.
FileHandle registerFd(int fd) {
    if (fd < 0) {
        setFError(errno);
        return invalidFile;
    }
    if (fd < 3) {  // keep handles clear of 0 and of the standard streams
        // The copy is made at 3 or above and the low descriptor is closed. errno is saved first
        // because close may change it.
        int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        int err = errno;
        ::close(fd);
        if (moved < 0) {
            setFError(err);
            return invalidFile;
        }
        fd = moved;
    }
    if (static_cast<std::size_t>(fd) >= gFiles.size())
        gFiles.resize(fd + 1);
    gFiles[fd] = std::make_unique<OpenFile>();
    gFiles[fd]->fd = fd;
    ok();
    // The handle is the descriptor number.
    return fd;
}

std::string decimal(unsigned long v) {
    char b[24];
    // 24 bytes hold any 64-bit unsigned value (at most 20 digits); the string runs up to the end
    // pointer that to_chars returns.
    return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}

std::string twoDigits(int v) {
    // Keeps the last two decimal digits: 7 gives "07" and 123 gives "23".
    char b[3] = {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10), 0};
    return b;
}

// "*" and "?" against a name, letters compared without regard to case.
bool wildMatch(const char* p, const char* n) {
    // star is the pattern position just after the last '*', and retry is the name position that
    // star currently stands for. On a mismatch the star absorbs one more name character. Trace
    // "*.txt" against "a.txt": '.' fails against 'a', so the star takes "a" and ".txt" then
    // matches.
    const char* star = nullptr;
    const char* retry = nullptr;
    // Folds only ASCII capitals.
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    while (*n) {
        if (*p == '*') {
            star = ++p;
            retry = n;
        } else if (*p == '?' || (*p && fold(*p) == fold(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star;
            n = ++retry;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}

bool hasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

bool makeEntry(const std::string& full, const std::string& name, DirEntry& e) {
    struct stat st;
    // stat follows links; lstat as a fallback still lists a dangling link, described by the link
    // itself.
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0)
        return false;
    e.name = name;
    e.attributes = 0;
    if (S_ISDIR(st.st_mode)) {
        e.attributes |= attrDirectory;
        e.size = 0;
    } else {
        e.attributes |= attrArchive;
        e.size = static_cast<std::uint64_t>(st.st_size);
        // Anything that is neither a folder nor a regular file (device, fifo, socket) is marked
        // system.
        if (!S_ISREG(st.st_mode))
            e.attributes |= attrSystem;
    }
    if (!name.empty() && name[0] == '.')
        e.attributes |= attrHidden;
    // Read-only only when no write bit is set for owner, group or others.
    if ((st.st_mode & 0222) == 0)
        e.attributes |= attrReadOnly;
    struct tm tmv;
    time_t t = st.st_mtime;
    localtime_r(&t, &tmv);
    // tm_year counts from 1900 and tm_mon from 0; month 3, day 5 gives "03" and "05" after the
    // year.
    e.date = decimal(static_cast<unsigned long>(tmv.tm_year + 1900)) + twoDigits(tmv.tm_mon + 1) +
             twoDigits(tmv.tm_mday);
    e.time = twoDigits(tmv.tm_hour) + ":" + twoDigits(tmv.tm_min) + ":" + twoDigits(tmv.tm_sec);
    // Letters are added in the fixed order R, H, S, D, A.
    e.attributeText.clear();
    if (e.attributes & attrReadOnly)
        e.attributeText += 'R';
    if (e.attributes & attrHidden)
        e.attributeText += 'H';
    if (e.attributes & attrSystem)
        e.attributeText += 'S';
    if (e.attributes & attrDirectory)
        e.attributeText += 'D';
    if (e.attributes & attrArchive)
        e.attributeText += 'A';
    return true;
}

// Folders, hidden and system entries come only when asked for.
bool wanted(const DirEntry& e, std::uint32_t attributes, bool exactName) {
    // Read-only and archive never filter. exactName lets hidden entries through, but folders and
    // system entries still need their bit.
    if ((e.attributes & attrDirectory) && !(attributes & attrDirectory))
        return false;
    if (!exactName && (e.attributes & attrHidden) && !(attributes & attrHidden))
        return false;
    if ((e.attributes & attrSystem) && !(attributes & attrSystem))
        return false;
    return true;
}

// Lists the matches of a pattern; stops after the first when `first`.
std::vector<DirEntry> collect(const std::string& pattern, std::uint32_t attributes, bool first) {
    std::vector<DirEntry> out;
    std::size_t slash = pattern.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (mask.empty() || !hasWildcard(mask)) {
        // One exact entry; a pattern that ends in "/" names the folder itself.
        DirEntry e;
        // The whole pattern is stat'ed. When the mask is empty, as in "dir/", the entry's name is
        // the whole pattern.
        if (!pattern.empty() && makeEntry(pattern, mask.empty() ? pattern : mask, e) &&
            wanted(e, attributes, true))
            out.push_back(std::move(e));
        // ENOENT also when the entry exists but is filtered out.
        setFError(out.empty() ? ENOENT : 0);
        return out;
    }
    // wildMatch would otherwise demand a dot, so names without one would be missed.
    if (mask == "*.*")
        mask = "*";
    // A pattern with no "/" lists the current folder.
    DIR* d = opendir(folder.empty() ? "." : folder.c_str());
    if (!d) {
        setFError(errno);
        return out;
    }
    while (struct dirent* de = readdir(d)) {
        std::string name = de->d_name;
        if (name == "." || name == ".." || !wildMatch(mask.c_str(), name.c_str()))
            continue;
        DirEntry e;
        if (makeEntry(folder + name, name, e) && wanted(e, attributes, false)) {
            out.push_back(std::move(e));
            // The first match in readdir order, not the smallest name.
            if (first)
                break;
        }
    }
    closedir(d);
    // Byte-wise, case-sensitive order of names.
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    setFError(out.empty() ? ENOENT : 0);
    return out;
}

std::uint32_t typeOfFileSystem(const std::string& path) {
    std::string p = path.empty() ? std::string(".") : path;
    struct statfs sf;
    // On failure the path climbs one level at a time until statfs succeeds or "/" or "." is
    // reached.
    while (statfs(p.c_str(), &sf) != 0) {
        // The nearest existing folder above the path counts.
        if (p == "/" || p == ".")
            return driveNoRoot;
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        std::size_t slash = p.rfind('/');
        p = slash == std::string::npos ? std::string(".")
            : slash == 0               ? std::string("/")
                                       : p.substr(0, slash);
    }
    switch (static_cast<unsigned long>(sf.f_type)) {
        case NFS_SUPER_MAGIC:
        case SMB_SUPER_MAGIC:
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x01021997UL:  // 9P
        case 0x6B414653UL:  // AFS
        case CODA_SUPER_MAGIC:
        case NCP_SUPER_MAGIC:
            return driveRemote;
        case ISOFS_SUPER_MAGIC:
        case 0x15013346UL:  // UDF
            return driveCdRom;
        case TMPFS_MAGIC:
        case RAMFS_MAGIC:
            return driveRamDisk;
        default:
            break;
    }
    // A block device that the kernel marks removable (USB sticks, cards).
    struct stat st;
    // A device with major number 0 has no entry under /sys/dev/block, so the sysfs lookup is
    // skipped.
    if (stat(p.c_str(), &st) == 0 && major(st.st_dev) != 0) {
        std::string sys = "/sys/dev/block/" + decimal(major(st.st_dev)) + ":" + decimal(minor(st.st_dev));
        // The flag is read beside the device and then one level up, where a partition's parent
        // disk keeps it. The first readable file decides, and neither readable means fixed.
        for (const char* rel : {"/removable", "/../removable"}) {
            std::ifstream in(sys + rel);
            char c = 0;
            if (in.get(c))
                return c == '1' ? driveRemovable : driveFixed;
        }
    }
    return driveFixed;
}

// Undoes the octal escapes of /proc/self/mountinfo ("\\040" for a blank).
std::string unescapeMount(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Needs three following digits with the first in 0..3 so the value fits a byte: "\\040"
        // gives 4*8+0 = 32, a blank. Other backslashes are copied as they are.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
            s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out.push_back(static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
            i += 3;
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

// A share "//server/share/...": the mount point of a mounted network share
// whose source is that prefix, or "" when none is mounted.
std::string mountOfShare(const std::string& share) {
    // The wanted share is normalised: "\\\\Srv\\Data\\" becomes "//srv/data". At least two
    // characters are kept when trailing slashes are stripped.
    std::string want = share;
    std::replace(want.begin(), want.end(), '\\', '/');
    while (want.size() > 2 && want.back() == '/') want.pop_back();
    want = asciiLower(want);
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        // id parent maj:min root mountpoint options [optional...] - fstype source superoptions
        std::vector<std::string> f;
        // Splits on blanks; runs of blanks yield no empty fields.
        for (std::size_t a = 0; a < line.size();) {
            std::size_t b = line.find(' ', a);
            if (b == std::string::npos)
                b = line.size();
            if (b > a)
                f.push_back(line.substr(a, b - a));
            a = b + 1;
        }
        // Optional fields follow the six fixed ones, so the "-" separator is searched from field 6
        // on; the source lies two fields after it.
        std::size_t dash = 6;
        while (dash < f.size() && f[dash] != "-") ++dash;
        if (f.size() < 5 || dash + 2 >= f.size())
            continue;
        std::string mountPoint = f[4];
        std::string source = f[dash + 2];
        source = unescapeMount(source);
        std::string src = source;
        // NFS names its source "server:/export".
        std::size_t colon = src.find(":/");
        // Converts "srv:/export/a" to "//srv/export/a" by keeping the slash after the colon;
        // sources already starting with "//" are left alone.
        if (src.rfind("//", 0) != 0 && colon != std::string::npos)
            src = "//" + src.substr(0, colon) + src.substr(colon + 1);
        std::replace(src.begin(), src.end(), '\\', '/');
        while (src.size() > 2 && src.back() == '/') src.pop_back();
        // Only the whole normalised source counts, so "//srv/data/sub" does not match a mount of
        // "//srv/data".
        if (asciiLower(src) == want)
            return unescapeMount(mountPoint);
    }
    return std::string();
}

}  // namespace

FileHandle openFile(const std::string& path, FileAccess access) {
    int flags = access == FileAccess::read ? O_RDONLY : access == FileAccess::write ? O_WRONLY : O_RDWR;
    // Without O_CREAT a missing file fails here, and registerFd reports errno.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        // Opening a folder read-only succeeds, so folders are refused after the fact. If fstat
        // fails, the descriptor is registered anyway.
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            setFError(EISDIR);
            return invalidFile;
        }
    }
    return registerFd(fd);
}

FileHandle createFile(const std::string& path) {
    // Mode 0666 is reduced by the process umask.
    return registerFd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

bool closeFile(FileHandle h) {
    OpenFile* f = lookup(h);
    if (!f)
        return false;
    int rc = ::close(f->fd);
    int err = errno;
    // The slot is released whether or not close succeeded. An interrupted close counts as success.
    gFiles[h].reset();
    if (rc != 0 && err != EINTR)
        return fail(err);
    ok();
    return true;
}

std::int64_t readFile(FileHandle h, void* buffer, std::size_t count) {
    OpenFile* f = lookup(h);
    if (!f)
        return -1;
    char* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    // Bytes already read ahead are served first.
    if (f->buffered) {
        std::size_t take = std::min(count, f->bufLen - f->cur);
        if (take)
            std::memcpy(out, f->buf.data() + f->cur, take);
        f->cur += take;
        done = take;
    }
    // Example: count 100000 with 200 bytes buffered copies those 200, then reads the remaining
    // 99800 directly after dropBuffer puts the descriptor at the buffer's end.
    if (done < count && count - done >= kReadAhead) {
        // Large reads go straight to the caller's buffer.
        if (!dropBuffer(*f)) {
            setFError(errno);
            return -1;
        }
        while (done < count) {
            ssize_t r = ::read(f->fd, out + done, count - done);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                setFError(errno);
                // A partial count is returned with FError left holding the error.
                return done ? static_cast<std::int64_t>(done) : -1;
            }
            if (r == 0)
                break;
            done += static_cast<std::size_t>(r);
        }
    } else if (done < count) {
        // fill may leave fewer bytes at the end of the file; take clips to what arrived, and 0
        // means end of file.
        if (!fill(*f, count - done)) {
            setFError(errno);
            return done ? static_cast<std::int64_t>(done) : -1;
        }
        std::size_t take = std::min(count - done, f->bufLen - f->cur);
        std::memcpy(out + done, f->buf.data() + f->cur, take);
        f->cur += take;
        done += take;
    }
    ok();
    return static_cast<std::int64_t>(done);
}

std::int64_t peekFile(FileHandle h, std::size_t count, const char** data) {
    OpenFile* f = lookup(h);
    if (!f)
        return -1;
    // fill grows the buffer to count when count exceeds kReadAhead, and never advances cur.
    if (!fill(*f, count)) {
        setFError(errno);
        return -1;
    }
    *data = f->buf.data() + f->cur;
    ok();
    return static_cast<std::int64_t>(std::min(count, f->bufLen - f->cur));
}

std::int64_t readFileAt(FileHandle h, std::uint64_t pos, void* buffer, std::size_t count) {
    OpenFile* f = lookup(h);
    if (!f)
        return -1;
    constexpr auto kMaxPos = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    // Requires pos + count to fit in off_t: pos of max-10 with count 20 gives EINVAL.
    if (count > kMaxPos || pos > kMaxPos - count) {
        fail(EINVAL);
        return -1;
    }
    char* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        // pread leaves the descriptor's offset alone, so the read-ahead state stays consistent.
        const ssize_t r = ::pread(f->fd, out + done, count - done, static_cast<off_t>(pos + done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            if (done == 0) {
                fail(errno);
                return -1;
            }
            // After a partial read, the error is dropped, the count returned, and FError cleared
            // by ok().
            break;
        }
        if (r == 0)
            break;
        done += static_cast<std::size_t>(r);
    }
    ok();
    return static_cast<std::int64_t>(done);
}

std::int64_t fileSizeOf(FileHandle h) {
    OpenFile* f = lookup(h);
    if (!f)
        return -1;
    struct stat st {};
    // Writes go straight to the descriptor, so the size includes them; the read-ahead plays no
    // part.
    if (::fstat(f->fd, &st) != 0) {
        fail(errno);
        return -1;
    }
    ok();
    return st.st_size;
}

std::int64_t writeFile(FileHandle h, const void* data, std::size_t count) {
    OpenFile* f = lookup(h);
    if (!f)
        return -1;
    // After a read the descriptor sits at the end of the read-ahead. Example: 10 bytes read leave
    // it at bufStart + 65536, and without this drop the write would land 65526 bytes too far.
    if (!dropBuffer(*f)) {
        setFError(errno);
        return -1;
    }
    const char* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < count) {
        ssize_t r = ::write(f->fd, in + done, count - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            setFError(errno);
            return done ? static_cast<std::int64_t>(done) : -1;
        }
        done += static_cast<std::size_t>(r);
    }
    ok();
    return static_cast<std::int64_t>(done);
}

std::int64_t seekFile(FileHandle h, std::int64_t offset, int origin) {
    OpenFile* f = lookup(h);
    if (!f)
        return -1;
    std::int64_t target = 0;
    // The kernel knows the end, so the buffer is given up and lseek does the work. On failure the
    // descriptor returns to the kept position.
    if (origin == 2) {
        std::int64_t keep = position(*f);
        if (!dropBuffer(*f)) {
            setFError(errno);
            return -1;
        }
        off_t r = lseek(f->fd, offset, SEEK_END);
        if (r < 0) {
            int err = errno;
            lseek(f->fd, keep, SEEK_SET);
            setFError(err);
            return -1;
        }
        ok();
        return r;
    }
    if (origin == 0) {
        target = offset;
    } else if (origin == 1) {
        std::int64_t here = position(*f);
        // here + offset beyond the int64 range gives EOVERFLOW.
        if (here < 0 || __builtin_add_overflow(here, offset, &target)) {
            setFError(here < 0 ? errno : EOVERFLOW);
            return -1;
        }
    } else {
        setFError(EINVAL);
        return -1;
    }
    // Rejected before any state changes, so the position stays put.
    if (target < 0) {
        setFError(EINVAL);
        return -1;
    }
    // Targets inside the held bytes, end included, only move cur. Example: bufStart 4096, bufLen
    // 65536, target 5000 gives cur 904 with no system call.
    if (f->buffered && target >= f->bufStart &&
        target <= f->bufStart + static_cast<std::int64_t>(f->bufLen)) {
        f->cur = static_cast<std::size_t>(target - f->bufStart);
        ok();
        return target;
    }
    // Outside the buffer the read-ahead is discarded, and the next read refills from the new
    // offset.
    f->buffered = false;
    f->bufLen = f->cur = 0;
    off_t r = lseek(f->fd, target, SEEK_SET);
    if (r < 0) {
        setFError(errno);
        return -1;
    }
    ok();
    return r;
}

bool eraseFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0)
        return fail(errno);
    ok();
    return true;
}

std::string makeTempFolder(const std::string& prefix) {
    const char* env = std::getenv("TMPDIR");
    std::string base = env && *env ? env : "/tmp";
    if (base.size() > 1 && base.back() == '/')
        base.pop_back();
    // mkdtemp replaces the six X characters in place. A TMPDIR of "/" keeps its single slash.
    std::string name = base + "/" + prefix + "XXXXXX";
    // Returns "" without setting FError.
    if (!mkdtemp(name.data()))
        return std::string();
    return name;
}

bool eraseFolder(const std::string& path) {
    if (path.empty())
        return false;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..")
                ::unlink((path + "/" + n).c_str());
        }
        closedir(dir);
    }
    return ::rmdir(path.c_str()) == 0;
}

bool findFirst(const std::string& pattern, std::uint32_t attributes) {
    // collect stops at the first match, so no full listing is built.
    return !collect(pattern, attributes, true).empty();
}

std::vector<DirEntry> listDirectory(const std::string& pattern, std::uint32_t attributes) {
    return collect(pattern, attributes, false);
}

std::string resolvedPath(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty())
        return path;
    std::error_code ec;
    const fs::path whole = fs::absolute(path, ec);
    if (ec)
        return path;
    std::vector<fs::path> rest;
    fs::path folder = whole;
    const fs::path last = whole.filename();
    // The last component is set aside unless it is "." or "..", so a final link is kept rather
    // than followed.
    if (!last.empty() && last != "." && last != "..") {
        rest.push_back(last);
        folder = whole.parent_path();
    }
    struct stat st {};
    // Climbs while the folder is not an existing directory, saving names deepest first. Example:
    // "/srv/d/new/f.txt" with only /srv/d existing saves "f.txt" and "new".
    while (!(::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        const fs::path parent = folder.parent_path();
        // Reaching the root, or a component left empty by a trailing slash, gives up and returns
        // the absolute path unresolved.
        if (parent == folder || folder.filename().empty())
            return whole.string();
        rest.push_back(folder.filename());
        folder = parent;
    }
    fs::path real = fs::canonical(folder, ec);
    if (ec)
        return whole.string();
    // Below the deepest folder that exists nothing can be a link, so "." and
    // ".." there are read as written.
    if (rest.empty())
        return real.string();
    fs::path tail;
    // Names were saved deepest first, so they are re-added in reverse.
    for (auto it = rest.rbegin(); it != rest.rend(); ++it)
        tail /= *it;
    return (real / tail).lexically_normal().string();
}

std::string finalPath(const std::string& path) {
    namespace fs = std::filesystem;
    std::string p = resolvedPath(path);
    // A cycle of links ends after 40 hops, returning the last name reached.
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(p, ec))
            break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec)
            break;
        // A relative target is read against the folder holding the link.
        p = resolvedPath((target.is_absolute() ? target : fs::path(p).parent_path() / target).string());
    }
    return p;
}

bool fileExists(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a file counts as existing and a dangling link does not.
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return fail(path.empty() ? ENOENT : errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    ok();
    return true;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirectory(const std::string& path) {
    // Mode 0777 is reduced by the umask; the parent must exist.
    if (path.empty() || ::mkdir(path.c_str(), 0777) != 0)
        return fail(path.empty() ? ENOENT : errno);
    ok();
    return true;
}

PathParts splitPath(const std::string& path) {
    PathParts p;
    std::size_t start = 0;
    // A drive is an ASCII letter plus ':'. Only "/" separates folders; backslashes stay in the
    // name.
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        p.drive = path.substr(0, 2);
        start = 2;
    }
    std::size_t slash = path.rfind('/');
    std::size_t nameStart = start;
    if (slash != std::string::npos && slash >= start) {
        p.dir = path.substr(start, slash + 1 - start);
        nameStart = slash + 1;
    }
    std::string last = path.substr(nameStart);
    // Example: "C:dir/a.tar.gz" gives drive "C:", dir "dir/", name "a.tar" and ext ".gz";
    // ".bashrc" gives an empty name and ext ".bashrc".
    std::size_t dot = last.rfind('.');
    if (dot == std::string::npos) {
        p.name = last;
    } else {
        p.name = last.substr(0, dot);
        p.ext = last.substr(dot);
    }
    return p;
}

std::uint32_t driveType(const std::string& path) {
    // Two leading separators of either kind mark a share.
    if (path.size() >= 2 && (path[0] == '/' || path[0] == '\\') && (path[1] == '/' || path[1] == '\\')) {
        // A share is reachable only where it is mounted.
        std::string mountPoint = mountOfShare(path);
        return mountPoint.empty() ? driveNoRoot : typeOfFileSystem(mountPoint);
    }
    if (path.size() >= 2 && path[1] == ':')
        return driveNoRoot;  // no drive letters here
    return typeOfFileSystem(path);
}

LimitedRead readFileLimited(const std::string& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    const FileHandle h = openFile(path, FileAccess::read);
    if (h == invalidFile)
        return LimitedRead::cannotOpen;
    char buffer[8192];
    LimitedRead result = LimitedRead::ok;
    for (;;) {
        // 8192 is below kReadAhead, so each call goes through the read-ahead.
        const std::int64_t n = readFile(h, buffer, sizeof buffer);
        if (n < 0) {
            result = LimitedRead::cannotOpen;
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        // A file of exactly maxBytes is ok. The check follows each append, so tooLarge leaves at
        // most maxBytes + 8192 bytes in text.
        if (text.size() > maxBytes) {
            result = LimitedRead::tooLarge;
            break;
        }
    }
    // Reached on every path after a successful open; a read failure keeps the partial text.
    closeFile(h);
    return result;
}

}  // namespace platform
