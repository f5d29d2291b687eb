#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <string_view>
#include <cstdlib>
#include <vector>

#include "platform/textops.h"

namespace platform {
namespace {

enum class Kind { blank, comment, header, entry, other };

struct Line {
    std::string text;  // without its line end
    std::string eol;   // "\r\n", "\n" or "" (last line without an end)
    Kind kind = Kind::blank;
    std::string name;   // section or key name, trimmed
    std::string value;  // entry value, trimmed
};

// Blanks and tabs around names and values do not count.
std::string trim(const std::string& s) {
    return trimChars(s, " \t");
}

unsigned char fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    switch (c) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void classify(Line& l) {
    std::string t = trim(l.text);
    l.name.clear();
    l.value.clear();
    if (t.empty()) {
        l.kind = Kind::blank;
    } else if (t[0] == ';') {
        l.kind = Kind::comment;
    } else if (t[0] == '[') {
        std::size_t close = t.find(']');
        if (close == std::string::npos) {
            l.kind = Kind::other;
            l.name = t;
        } else {
            l.kind = Kind::header;
            l.name = trim(t.substr(1, close - 1));
        }
    } else {
        std::size_t eq = t.find('=');
        if (eq == std::string::npos) {
            l.kind = Kind::other;
            l.name = t;
        } else {
            l.kind = Kind::entry;
            l.name = trim(t.substr(0, eq));
            l.value = trim(t.substr(eq + 1));
        }
    }
}

std::vector<Line> parse(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t nl = bytes.find('\n', pos);
        Line l;
        if (nl == std::string::npos) {
            l.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            std::size_t end = nl;
            if (end > pos && bytes[end - 1] == '\r') {
                --end;
                l.eol = "\r\n";
            } else {
                l.eol = "\n";
            }
            l.text = bytes.substr(pos, end - pos);
            pos = nl + 1;
        }
        classify(l);
        lines.push_back(std::move(l));
    }
    return lines;
}

// What the reading functions need of a line: the same kind, name and value
// as parse and classify give, as views into the file's bytes, so that a
// look-up copies nothing but what it returns.
struct LineView {
    Kind kind = Kind::blank;
    std::string_view name;
    std::string_view value;
};

std::string_view trimView(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

LineView classifyView(std::string_view text) {
    LineView l;
    const std::string_view t = trimView(text);
    if (t.empty()) {
        l.kind = Kind::blank;
    } else if (t[0] == ';') {
        l.kind = Kind::comment;
    } else if (t[0] == '[') {
        const std::size_t close = t.find(']');
        if (close == std::string_view::npos) {
            l.kind = Kind::other;
            l.name = t;
        } else {
            l.kind = Kind::header;
            l.name = trimView(t.substr(1, close - 1));
        }
    } else {
        const std::size_t eq = t.find('=');
        if (eq == std::string_view::npos) {
            l.kind = Kind::other;
            l.name = t;
        } else {
            l.kind = Kind::entry;
            l.name = trimView(t.substr(0, eq));
            l.value = trimView(t.substr(eq + 1));
        }
    }
    return l;
}

// Calls f with each line of the first section of that name (as findSection
// and sectionEnd delimit it), in order, until f returns false.
template <class F>
void eachLineOfSection(const std::string& bytes, std::string_view section, F f) {
    bool inside = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t nl = bytes.find('\n', pos);
        std::string_view text;
        if (nl == std::string::npos) {
            text = std::string_view(bytes).substr(pos);
            pos = bytes.size();
        } else {
            std::size_t end = nl;
            if (end > pos && bytes[end - 1] == '\r')
                --end;
            text = std::string_view(bytes).substr(pos, end - pos);
            pos = nl + 1;
        }
        const LineView l = classifyView(text);
        if (l.kind == Kind::header) {
            if (inside)
                return;
            inside = sameName(l.name, section);
            continue;
        }
        if (inside && !f(l))
            return;
    }
}

std::string serialize(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

enum class Load { ok, missing, failed };

Load loadFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // Non-blocking, so that a FIFO in the file's place cannot hang the
    // open; only a regular file is read (a device such as /dev/zero would
    // never end).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? Load::missing : Load::failed;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Load::failed;
    }
    char buf[65536];
    while (true) {
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return Load::failed;
        }
        if (r == 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(r));
    }
    ::close(fd);
    return Load::ok;
}

// Index of the header of the first section of that name, or -1.
long findSection(const std::vector<Line>& lines, const std::string& section) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Kind::header && sameName(lines[i].name, section))
            return static_cast<long>(i);
    return -1;
}

// One past the last line of the section whose header is at index h.
std::size_t sectionEnd(const std::vector<Line>& lines, std::size_t h) {
    std::size_t e = h + 1;
    while (e < lines.size() && lines[e].kind != Kind::header) ++e;
    return e;
}

// A list of names, each followed by a NUL, as it arrives in a buffer of
// `size` bytes whose last byte holds the list's final NUL.
std::string fitList(const std::vector<std::string>& items, std::size_t size) {
    std::string out;
    for (const std::string& s : items) {
        out += s;
        out.push_back('\0');
    }
    if (out.size() + 1 <= size)
        return out;
    out.resize(size >= 2 ? size - 2 : 0);
    return out;
}

bool hasLineBreak(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

mode_t currentUmask() {
    mode_t m = umask(0);
    umask(m);
    return m;
}

bool writable(const struct stat& st, const std::string& path) {
    // A file or folder without any write permission counts as read-only
    // for every user, the superuser included.
    return (st.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

// Replaces `target` by `bytes` through a temporary file in the same folder.
bool replaceFile(const std::string& target, const std::string& bytes, const struct stat* old) {
    std::size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".")
                      : slash == 0               ? std::string("/")
                                                 : target.substr(0, slash);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    struct stat dst;
    if (stat(dir.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode) || !writable(dst, dir))
        return false;
    std::string tmp =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." + base + ".XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool good = true;
    std::size_t done = 0;
    while (good && done < bytes.size()) {
        ssize_t r = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            good = false;
        else
            done += static_cast<std::size_t>(r);
    }
    if (good && old) {
        good = fchmod(fd, old->st_mode & 07777) == 0;
        if (good && fchown(fd, old->st_uid, old->st_gid) != 0) {
            // Another owner cannot be kept by an ordinary user; the mode is.
        }
    } else if (good) {
        good = fchmod(fd, 0666 & ~currentUmask()) == 0;
    }
    good = good && fsync(fd) == 0;
    good = (::close(fd) == 0) && good;
    if (good && ::rename(tmp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(tmp.c_str());
    return false;
}

// Sets key k of section sec to value in the parsed lines: in place when
// the key is there, else after the section's last line that is not blank,
// else in a new section at the end.
void setEntry(std::vector<Line>& lines, const std::string& sec, const std::string& k, const std::string& value,
              bool emptyLineBeforeNewSection) {
    long h = findSection(lines, sec);
    long found = -1;
    std::size_t end = h >= 0 ? sectionEnd(lines, h) : 0;
    if (h >= 0) {
        for (std::size_t i = h + 1; i < end; ++i) {
            if (lines[i].kind == Kind::entry && sameName(lines[i].name, k)) {
                found = static_cast<long>(i);
                break;
            }
        }
    }
    Line entry;
    entry.eol = "\r\n";
    if (found >= 0) {
        // In place: the key keeps its spelling and the line its end.
        Line& l = lines[found];
        l.text = l.name + "=" + value;
        classify(l);
    } else if (h >= 0) {
        // After the last line of the section that is not blank, so that the
        // empty line before the next section stays where it is.
        std::size_t at = h;
        for (std::size_t i = h + 1; i < end; ++i)
            if (lines[i].kind != Kind::blank)
                at = i;
        if (lines[at].eol.empty())
            lines[at].eol = "\r\n";
        entry.text = k + "=" + value;
        classify(entry);
        lines.insert(lines.begin() + static_cast<long>(at) + 1, entry);
    } else {
        bool content = false;
        for (const Line& l : lines) content = content || l.kind != Kind::blank;
        if (!lines.empty() && lines.back().eol.empty())
            lines.back().eol = "\r\n";
        if (emptyLineBeforeNewSection && content && lines.back().kind != Kind::blank) {
            Line empty;
            empty.eol = "\r\n";
            lines.push_back(empty);
        }
        Line header;
        header.text = "[" + sec + "]";
        header.eol = "\r\n";
        classify(header);
        lines.push_back(header);
        entry.text = k + "=" + value;
        classify(entry);
        lines.push_back(entry);
    }
}

}  // namespace

bool replaceFileContents(const std::string& path, const std::string& bytes) {
    struct stat old;
    if (stat(path.c_str(), &old) != 0)
        return errno == ENOENT && replaceFile(path, bytes, nullptr);
    if (!S_ISREG(old.st_mode) || !writable(old, path))
        return false;
    return replaceFile(path, bytes, &old);
}

std::string readProfileString(const std::optional<std::string>& section,
                              const std::optional<std::string>& key, const std::string& defaultText,
                              std::size_t bufferSize, const std::string& file) {
    std::string bytes;
    bool loaded = loadFile(file, bytes) == Load::ok;
    if (section && key) {
        // The common look-up of one value: a scan without a parsed copy.
        std::string result = defaultText;
        if (loaded) {
            const std::string wanted = trim(*key);
            eachLineOfSection(bytes, *section, [&](const LineView& l) {
                if (l.kind != Kind::entry || !sameName(l.name, wanted))
                    return true;
                result = std::string(l.value);
                return false;
            });
        }
        if (bufferSize == 0)
            return std::string();
        if (result.size() > bufferSize - 1)
            result.resize(bufferSize - 1);
        return result;
    }
    std::vector<Line> lines = loaded ? parse(bytes) : std::vector<Line>();
    if (!section) {
        std::vector<std::string> names;
        for (const Line& l : lines) {
            if (l.kind != Kind::header)
                continue;
            bool seen = false;
            for (const std::string& n : names) seen = seen || sameName(n, l.name);
            if (!seen)
                names.push_back(l.name);
        }
        return fitList(names, bufferSize);
    }
    long h = findSection(lines, *section);
    if (!key) {
        std::vector<std::string> keys;
        if (h >= 0)
            for (std::size_t i = h + 1, e = sectionEnd(lines, h); i < e; ++i)
                if (lines[i].kind == Kind::entry)
                    keys.push_back(lines[i].name);
        return fitList(keys, bufferSize);
    }
    std::string result = defaultText;
    if (h >= 0) {
        for (std::size_t i = h + 1, e = sectionEnd(lines, h); i < e; ++i) {
            if (lines[i].kind == Kind::entry && sameName(lines[i].name, trim(*key))) {
                result = lines[i].value;
                break;
            }
        }
    }
    if (bufferSize == 0)
        return std::string();
    if (result.size() > bufferSize - 1)
        result.resize(bufferSize - 1);
    return result;
}

std::string readProfileSection(const std::string& section, std::size_t bufferSize, const std::string& file) {
    std::string bytes;
    if (loadFile(file, bytes) != Load::ok)
        return std::string();
    std::vector<std::string> entries;
    eachLineOfSection(bytes, section, [&](const LineView& l) {
        if (l.kind == Kind::entry)
            entries.push_back(std::string(l.name) + "=" + std::string(l.value));
        else if (l.kind == Kind::other)
            entries.push_back(std::string(l.name));
        return true;
    });
    return fitList(entries, bufferSize);
}

bool writeProfileString(const std::string& section, const std::optional<std::string>& key,
                        const std::optional<std::string>& value, const std::string& file,
                        bool emptyLineBeforeNewSection) {
    std::string sec = trim(section);
    if (hasLineBreak(sec) || sec.find(']') != std::string::npos)
        return false;
    std::string k = key ? trim(*key) : std::string();
    if (key &&
        (k.empty() || hasLineBreak(k) || k.find('=') != std::string::npos || k[0] == '[' || k[0] == ';'))
        return false;
    if (value && hasLineBreak(*value))
        return false;

    // A link is followed, so that the file it points to is the one replaced.
    std::string target = file;
    if (char* real = realpath(file.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    std::string bytes;
    Load load = loadFile(target, bytes);
    if (load == Load::failed)
        return false;
    struct stat old;
    bool existed = load == Load::ok && stat(target.c_str(), &old) == 0;
    if (existed && !writable(old, target))
        return false;

    std::vector<Line> lines = parse(bytes);
    long h = findSection(lines, sec);

    if (!key) {
        if (h < 0)
            return true;
        lines.erase(lines.begin() + h, lines.begin() + static_cast<long>(sectionEnd(lines, h)));
        return replaceFile(target, serialize(lines), existed ? &old : nullptr);
    }

    long found = -1;
    std::size_t end = h >= 0 ? sectionEnd(lines, h) : 0;
    if (h >= 0) {
        for (std::size_t i = h + 1; i < end; ++i) {
            if (lines[i].kind == Kind::entry && sameName(lines[i].name, k)) {
                found = static_cast<long>(i);
                break;
            }
        }
    }

    if (!value) {
        if (found < 0)
            return true;
        lines.erase(lines.begin() + found);
        return replaceFile(target, serialize(lines), existed ? &old : nullptr);
    }

    setEntry(lines, sec, k, *value, emptyLineBeforeNewSection);
    return replaceFile(target, serialize(lines), existed ? &old : nullptr);
}

bool writeProfileEntries(const std::string& section, const std::vector<std::pair<std::string, std::string>>& entries,
                         const std::string& file, bool emptyLineBeforeNewSection) {
    std::string sec = trim(section);
    if (hasLineBreak(sec) || sec.find(']') != std::string::npos)
        return false;
    for (const auto& [key, value] : entries) {
        std::string k = trim(key);
        if (k.empty() || hasLineBreak(k) || k.find('=') != std::string::npos || k[0] == '[' || k[0] == ';' ||
            hasLineBreak(value))
            return false;
    }
    std::string target = file;
    if (char* real = realpath(file.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    std::string bytes;
    Load load = loadFile(target, bytes);
    if (load == Load::failed)
        return false;
    struct stat old;
    bool existed = load == Load::ok && stat(target.c_str(), &old) == 0;
    if (existed && !writable(old, target))
        return false;
    std::vector<Line> lines = parse(bytes);
    for (const auto& [key, value] : entries) setEntry(lines, sec, trim(key), value, emptyLineBeforeNewSection);
    return replaceFile(target, serialize(lines), existed ? &old : nullptr);
}

}  // namespace platform
