#include "gps/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "foundation/strings.h"
#include "foundation/text.h"
#include "gps/serialmt.h"
#include "platform/fileio.h"

namespace gps {

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kngMaxBytes = 64 * 1024;

std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string fiveDigits(std::uint32_t v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 5 ? 5 - s.size() : 0, '0') + s;
}

// The number that a text reads as: leading blanks, then digits; anything
// else reads as 0 (a field of the settings string is never negative).
long long digitsOf(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = std::min<long long>(n * 10 + (text[i] - '0'), 1000000000LL);
    return n;
}

bool hasOption(const std::vector<GpsOption>& rows, long long v) {
    return std::any_of(rows.begin(), rows.end(), [&](const GpsOption& o) { return o.value == v; });
}

}  // namespace

const std::vector<GpsOption>& baudOptions() {
    static const std::vector<GpsOption> rows = [] {
        std::vector<GpsOption> r;
        int value = 1;
        for (std::uint32_t rate : baudRates())
            r.push_back({rate, value++});
        return r;
    }();
    return rows;
}

const std::vector<GpsOption>& dataBitOptions() {
    static const std::vector<GpsOption> rows = {{8, 1}, {7, 2}};
    return rows;
}

const std::vector<int>& parityCodes() {
    static const std::vector<int> codes = {0, 1, 2};
    return codes;
}

const std::vector<GpsOption>& stopBitOptions() {
    static const std::vector<GpsOption> rows = {{1, 0}, {2, 2}};
    return rows;
}

std::uint32_t baudOfValue(int value) {
    for (const GpsOption& o : baudOptions())
        if (o.value == value)
            return o.shown;
    return 0;
}

GpsSettings applySettingsString(const std::string& setting, int portCount) {
    const std::string s = setting.size() == 30 ? setting : std::string(GPS_DEFAULT_SETTINGS);
    GpsSettings out;
    long long n = digitsOf(s.substr(0, 2));
    out.port = (n >= 1 && n <= portCount) ? static_cast<int>(n) : 1;
    n = digitsOf(s.substr(2, 2));
    out.baud = hasOption(baudOptions(), n) ? static_cast<int>(n) : 6;
    n = digitsOf(s.substr(4, 2));
    out.dataBits = hasOption(dataBitOptions(), n) ? static_cast<int>(n) : 1;
    n = digitsOf(s.substr(6, 2));
    const auto& pc = parityCodes();
    out.parity = std::find(pc.begin(), pc.end(), n) != pc.end() ? static_cast<int>(n) : 0;
    n = digitsOf(s.substr(8, 2));
    out.stopBits = hasOption(stopBitOptions(), n) ? static_cast<int>(n) : 0;
    for (int i = 0; i < GPS_BOX_COUNT; ++i)
        out.boxes[i] = s[10 + i] == 'T';
    n = digitsOf(s.substr(25, 5));
    out.interval = static_cast<std::uint32_t>(std::max<long long>(n, 1));
    return out;
}

std::string settingsString(std::optional<int> port, std::optional<int> baud, std::optional<int> dataBits,
                           std::optional<int> parity, std::optional<int> stopBits, const GpsBoxes& boxes,
                           const std::string& intervalText) {
    auto field = [](std::optional<int> v, int fallback) {
        return twoDigits(v && *v >= 0 && *v <= 99 ? *v : fallback);
    };
    std::string s = field(port, 1) + field(baud, 6) + field(dataBits, 1) + field(parity, 0) + field(stopBits, 0);
    for (bool b : boxes)
        s += b ? 'T' : 'F';
    s += fiveDigits(static_cast<std::uint32_t>(std::min<long long>(digitsOf(intervalText), 99999)));
    return s;
}

std::string settingsString(const GpsSettings& g) {
    return settingsString(g.port, g.baud, g.dataBits, g.parity, g.stopBits, g.boxes, std::to_string(g.interval));
}

std::string kngBytes(const GpsSettings& s, const std::string& intervalText, const std::string& recordFile,
                     const std::string& comment) {
    std::string out;
    auto line = [&](const std::string& l) { out += l + "\r\n"; };
    line(KNG_FIRST_LINE);
    for (int v : {s.port, s.baud, s.dataBits, s.parity, s.stopBits})
        line(std::to_string(v));
    for (bool b : s.boxes)
        line(b ? "T" : "F");
    line(text::trimmed(intervalText));
    // A line break inside a name or comment would shift every later line.
    line(text::trimmed(text::oneLine(recordFile)));
    line(text::trimmed(text::oneLine(comment)));
    return out;
}

bool writeKng(const std::string& path, const std::string& bytes) {
    // Through a temporary file: a failed write keeps the saved settings.
    return platform::replaceFileContents(path, bytes);
}

KngContents readKng(const std::string& path) {
    KngContents k;
    std::string text;
    if (platform::readFileLimited(path, kngMaxBytes, text) != platform::LimitedRead::ok)
        return k;  // cannotOpen: missing, unreadable or far too large
    std::vector<std::string> lines;
    splitTokenFields(text, "\n", 25, lines);
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
    lines.resize(std::max<std::size_t>(lines.size(), 24));
    if (lines[0] != KNG_FIRST_LINE) {
        k.status = KngStatus::notKng;
        return k;
    }
    std::string s;
    for (int i = 1; i <= 5; ++i)
        s += twoDigits(static_cast<int>(std::min<long long>(digitsOf(lines[i]), 99)));
    for (int i = 6; i <= 20; ++i)
        if (!lines[i].empty())
            s += lines[i][0];
    s += fiveDigits(static_cast<std::uint32_t>(std::min<long long>(digitsOf(lines[21]), 99999)));
    k.status = KngStatus::ok;
    k.setting = s;
    k.recordFile = lines[22];
    k.comment = lines[23];
    return k;
}

bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code e1, e2;
    auto ca = std::filesystem::weakly_canonical(a, e1);
    auto cb = std::filesystem::weakly_canonical(b, e2);
    if (e1 || e2)
        return a == b;
    return ca == cb;
}

std::string iniRecordFile(const std::string& value, const std::string& userDir, const std::string& protocolFile) {
    const std::string name = text::trimmed(value);
    if (name.empty())
        return {};
    std::string found;
    if (platform::fileExists(name)) {
        found = name;
    } else {
        const platform::PathParts parts = platform::splitPath(name);
        std::string dir = userDir;
        if (!dir.empty() && dir.back() != '/')
            dir += '/';
        const std::string inUserDir = dir + parts.name + parts.ext;
        if (!parts.name.empty() && platform::fileExists(inUserDir))
            found = inUserDir;
    }
    return checkRecordFileName(found, protocolFile) == RecordNameCheck::ok ? found : std::string();
}

RecordNameCheck checkRecordFileName(const std::string& name, const std::string& protocolFile) {
    if (name.empty())
        return RecordNameCheck::empty;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return RecordNameCheck::badCharacters;
    if (name.front() != '/')
        return RecordNameCheck::notAbsolute;
    if (sameFile(name, protocolFile))
        return RecordNameCheck::protocolFile;
    const std::string folder = platform::splitPath(name).dir;
    if (platform::splitPath(name).name.empty() && platform::splitPath(name).ext.empty())
        return RecordNameCheck::notPlainFile;
    if (folder.empty() || !platform::isDirectory(folder))
        return RecordNameCheck::noFolder;
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return RecordNameCheck::notPlainFile;
    return RecordNameCheck::ok;
}

}  // namespace gps
