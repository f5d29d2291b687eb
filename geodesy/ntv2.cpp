/*
 * Reads NTv2 grid files in binary and text form, converts a text file into a binary one, formats
 * headers for display, and finds the file that serves a reference system's grid step. Both readers
 * require the eleven overview records and then, for each sub-grid, eleven records in fixed order.
 * Only the text reader can collect node values, which the converter writes back. Each failure
 * fills both de and en from the error table.
 */
#include "geodesy/ntv2.h"

#include "geodesy/state.h"
#include "geodesy/util.h"
#include "platform/fileio.h"
#include "platform/runtime.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <fstream>
#include <sys/stat.h>

namespace geodesy {

namespace {

void setErr(std::string& de, std::string& en, ErrorCode code, std::initializer_list<ErrorArg> args = {}) {
    Text2 t = errorTexts(code, args);
    de = std::move(t.de);
    en = std::move(t.en);
}

// Labels and text values are 8 bytes and are not NUL-terminated in the file, so the text is cut at
// the first NUL, if there is one, and trimmed.
std::string fieldText(const char* p) {
    std::string s(p, 8);
    size_t z = s.find('\0');
    if (z != std::string::npos) s.resize(z);
    return trim(s);
}

bool labelIs(const char* p, const char* label) {
    std::string a = platform::asciiUpper(fieldText(p)), b = label;
    return a == b;
}

// Reads values at a byte offset through memcpy, so alignment does not matter. swap reverses the
// bytes when the file's order is opposite to the one read directly.
struct Reader {
    const std::vector<char>& d;
    bool swap;
    int32_t i32(size_t off) const {
        uint8_t b[4];
        std::memcpy(b, &d[off], 4);
        if (swap) std::reverse(b, b + 4);
        int32_t v;
        std::memcpy(&v, b, 4);
        return v;
    }
    double f64(size_t off) const {
        uint8_t b[8];
        std::memcpy(b, &d[off], 8);
        if (swap) std::reverse(b, b + 8);
        double v;
        std::memcpy(&v, b, 8);
        return v;
    }
};

// West must exceed east, and positive longitudes are west. The extent must imply GS_COUNT nodes:
// S_LAT 0, N_LAT 3600 and LAT_INC 360 give 11 rows; W_LONG 7200, E_LONG 0 and LONG_INC 360 give 21
// columns; so the count must be 231.
bool gridShapeOk(const NtvSubGrid& g) {
    if (!(g.latInc > 0 && g.longInc > 0 && g.nLat > g.sLat && g.wLong > g.eLong)) return false;
    double rows = (g.nLat - g.sLat) / g.latInc + 1, cols = (g.wLong - g.eLong) / g.longInc + 1;
    double nodes = std::floor(rows + 0.5) * std::floor(cols + 0.5);
    return std::fabs(nodes - g.count) < 0.5 && g.count > 0;
}

const char* kOverview[] = {"NUM_OREC", "NUM_SREC", "NUM_FILE", "GS_TYPE", "VERSION", "SYSTEM_F",
                           "SYSTEM_T", "MAJOR_F",  "MINOR_F",  "MAJOR_T", "MINOR_T"};
const char* kSub[] = {"SUB_NAME", "PARENT", "CREATED", "UPDATED", "S_LAT", "N_LAT",
                      "E_LONG",   "W_LONG", "LAT_INC", "LONG_INC", "GS_COUNT"};

// Converts seconds to degrees with six decimals plus a hemisphere letter. A positive longitude is
// west, and German writes O for east.
std::string secondsText(double sec, bool latitude, bool german) {
    double deg = sec / 3600.0;
    std::string s = fixText(std::fabs(deg), 6) + "\xB0";
    if (latitude) s += deg < 0 ? " S" : " N";
    else s += deg < 0 ? (german ? " O" : " E") : " W";
    return s;
}

}  // namespace

bool readNtvBinary(const std::string& path, NtvFile& f, std::string& de, std::string& en) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setErr(de, en, ErrorCode::NtvMissing, {pathToAnsi(path)});
        return false;
    }
    // The size lets readAt refuse a read past the end before it seeks. readAt zero-fills the
    // buffer either way.
    in.seekg(0, std::ios::end);
    const size_t fileSize = size_t(in.tellg());
    std::vector<char> d;
    auto readAt = [&](size_t off, size_t n) {
        d.assign(n, 0);
        if (off + n > fileSize) return false;
        in.seekg(std::streamoff(off));
        return bool(in.read(d.data(), std::streamsize(n)));
    };
    auto broken = [&](ErrorCode why, std::initializer_list<ErrorArg> args = {}) {
        setErr(de, en, ErrorCode::NtvBinaryInvalid, {pathToAnsi(path), errorTexts(why, args)});
        return false;
    };
    // The overview is 11 records of 16 bytes, each an 8-byte label and an 8-byte value.
    if (!readAt(0, 176) || !labelIs(&d[0], "NUM_OREC"))
        return broken(ErrorCode::NtvHeaderMissing);
    // NUM_OREC must read as 11. If it does not, the bytes are tried reversed, and that byte order
    // then holds for the whole file.
    Reader r{d, false};
    if (r.i32(8) != 11) {
        r.swap = true;
        if (r.i32(8) != 11) return broken(ErrorCode::NtvHeaderCount);
    }
    for (int k = 0; k < 11; ++k)
        if (!labelIs(&d[size_t(k) * 16], kOverview[k]))
            return broken(ErrorCode::NtvRecordMissing, {kOverview[k]});
    // Failures up to here leave f as the caller passed it.
    f = NtvFile();
    f.numOrec = r.i32(8);
    f.numSrec = r.i32(24);
    f.numFile = r.i32(40);
    f.gsType = fieldText(&d[56]);
    f.version = fieldText(&d[72]);
    f.systemF = fieldText(&d[88]);
    f.systemT = fieldText(&d[104]);
    f.majorF = r.f64(120);
    f.minorF = r.f64(136);
    f.majorT = r.f64(152);
    f.minorT = r.f64(168);
    // NUM_OREC is already 11 from the byte-order test.
    if (f.numSrec != 11 || f.numFile < 1 || f.numFile > 10000)
        return broken(ErrorCode::NtvGridCount);
    // Each sub-grid is a 176-byte header followed by GS_COUNT nodes of 16 bytes. Only the headers
    // are read; the nodes are skipped by offset.
    size_t off = 176;
    for (int g = 0; g < f.numFile; ++g) {
        const bool little = !r.swap;
        if (!readAt(off, 176)) return broken(ErrorCode::NtvTooShort);
        Reader rs{d, !little};
        for (int k = 0; k < 11; ++k)
            if (!labelIs(&d[size_t(k) * 16], kSub[k]))
                return broken(ErrorCode::NtvSubRecordMissing, {kSub[k]});
        NtvSubGrid s;
        s.name = fieldText(&d[8]);
        s.parent = fieldText(&d[24]);
        s.created = fieldText(&d[40]);
        s.updated = fieldText(&d[56]);
        s.sLat = rs.f64(72);
        s.nLat = rs.f64(88);
        s.eLong = rs.f64(104);
        s.wLong = rs.f64(120);
        s.latInc = rs.f64(136);
        s.longInc = rs.f64(152);
        s.count = rs.i32(168);
        if (!gridShapeOk(s))
            return broken(ErrorCode::NtvExtentOfAGrid);
        // gridShapeOk has made the count positive. 231 nodes move the offset by 176 + 3696 bytes,
        // and a file that ends before that is too short.
        off += 176 + size_t(s.count) * 16;
        if (off > fileSize) return broken(ErrorCode::NtvTooShort);
        f.grids.push_back(std::move(s));
    }
    return true;
}

bool readNtvAscii(const std::string& path, NtvFile& f, std::string& de, std::string& en, std::vector<float>* nodes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setErr(de, en, ErrorCode::NtvMissing, {pathToAnsi(path)});
        return false;
    }
    // Counts every line read, blank ones too, so an error names the line where reading stopped.
    int lineNo = 0;
    auto broken = [&](ErrorCode why, std::initializer_list<ErrorArg> args = {}) {
        setErr(de, en, ErrorCode::NtvTextInvalid, {pathToAnsi(path), lineNo, errorTexts(why, args)});
        return false;
    };
    std::string line;
    // Returns the next non-blank line as an upper-case label and the trimmed rest; returns false
    // at the end of the file.
    auto next = [&](std::string& key, std::string& value) {
        while (std::getline(in, line)) {
            ++lineNo;
            std::string t = trim(line);
            if (t.empty()) continue;
            size_t sp = t.find_first_of(" \t");
            key = platform::asciiUpper(t.substr(0, sp));
            value = sp == std::string::npos ? "" : trim(t.substr(sp));
            if (key.size() > 8 && sp == std::string::npos) {
                // "SYSTEM_FDHDN90": label and value without a blank
                value = trim(key.substr(8));
                key = key.substr(0, 8);
            }
            return true;
        }
        return false;
    };
    // D is accepted as the exponent letter: "1.5D+02" reads as 150.
    auto number = [&](const std::string& s, double& v) {
        std::string t = s;
        for (char& c : t)
            if (c == 'D' || c == 'd') c = 'E';
        return parseDouble(t, v);
    };
    f = NtvFile();
    std::string key, value;
    double v;
    // The records must follow kOverview's order: three counts, four texts, then four ellipsoid
    // axes.
    for (int k = 0; k < 11; ++k) {
        if (!next(key, value) || key != kOverview[k])
            return broken(ErrorCode::NtvRecordMissing, {kOverview[k]});
        switch (k) {
        case 0: case 1: case 2:
            if (!number(value, v) || v != std::floor(v)) return broken(ErrorCode::NtvBadNumber);
            // Out of the 32-bit range before it is converted: such a count
            // is no count of records or grids anyway.
            if (!(v >= 0 && v <= 10000))
                return broken(ErrorCode::NtvBadCount);
            (k == 0 ? f.numOrec : k == 1 ? f.numSrec : f.numFile) = int32_t(v);
            break;
        case 3: f.gsType = value; break;
        case 4: f.version = value; break;
        case 5: f.systemF = value; break;
        case 6: f.systemT = value; break;
        default:
            if (!number(value, v)) return broken(ErrorCode::NtvBadNumber);
            (k == 7 ? f.majorF : k == 8 ? f.minorF : k == 9 ? f.majorT : f.minorT) = v;
        }
    }
    // The same rule as the binary reader: 11 records in each header and 1 to 10000 sub-grids.
    if (f.numOrec != 11 || f.numSrec != 11 || f.numFile < 1 || f.numFile > 10000)
        return broken(ErrorCode::NtvBadCount);
    for (int g = 0; g < f.numFile; ++g) {
        NtvSubGrid s;
        for (int k = 0; k < 11; ++k) {
            if (!next(key, value) || key != kSub[k])
                return broken(ErrorCode::NtvSubRecordMissing, {kSub[k]});
            // SUB_NAME, PARENT, CREATED and UPDATED keep their text as it stands; the other seven
            // must be numbers.
            if (k < 4) {
                (k == 0 ? s.name : k == 1 ? s.parent : k == 2 ? s.created : s.updated) = value;
                continue;
            }
            if (!number(value, v)) return broken(ErrorCode::NtvBadNumber);
            switch (k) {
            case 4: s.sLat = v; break;
            case 5: s.nLat = v; break;
            case 6: s.eLong = v; break;
            case 7: s.wLong = v; break;
            case 8: s.latInc = v; break;
            case 9: s.longInc = v; break;
            default:
                // GS_COUNT must be a whole number from 1 to 100,000,000 before it becomes an
                // int32_t.
                if (v != std::floor(v) || v < 1 || v > 1e8) return broken(ErrorCode::NtvBadNodeCount);
                s.count = int32_t(v);
            }
        }
        if (!gridShapeOk(s))
            return broken(ErrorCode::NtvExtentOfTheGrid);
        // Each node is one line of exactly four numbers. When nodes is given, the values are
        // appended as floats, four per node, in file order, and the converter relies on that
        // layout.
        for (int32_t n = 0; n < s.count; ++n) {
            if (!std::getline(in, line)) return broken(ErrorCode::NtvNodesMissing);
            ++lineNo;
            auto w = words(trim(line));
            if (w.size() != 4) return broken(ErrorCode::NtvNodeValues);
            for (const auto& x : w) {
                if (!number(x, v)) return broken(ErrorCode::NtvBadNumber);
                if (nodes) nodes->push_back(float(v));
            }
            // Every 2048 nodes, pending messages are handled, but only while an event loop runs
            // and nodes are being collected.
            if (nodes && (n & 2047) == 0 && lib().eventLoop.load()) platform::pumpMessages();
        }
        f.grids.push_back(std::move(s));
    }
    return true;
}

bool convertNtvAsciiToBinary(const std::string& asciiPath, const std::string& binaryPath, std::string& de,
                             std::string& en) {
    NtvFile f;
    std::vector<float> nodes;
    // The whole text file, nodes included, is read and checked before anything is written.
    if (!readNtvAscii(asciiPath, f, de, en, &nodes)) return false;
    struct stat sa, sb;
    // Refuses a target on the same device and inode as the source. When the target does not exist
    // yet, stat fails and the check passes.
    if (stat(asciiPath.c_str(), &sa) == 0 && stat(binaryPath.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
        sa.st_ino == sb.st_ino) {
        setErr(de, en, ErrorCode::NtvSameFile);
        return false;
    }
    std::string out;
    // Builds a 16-byte record: the label padded with blanks to 8 bytes, then the value in this
    // machine's byte order, zero-padded to 8 bytes.
    auto rec = [&](const char* label, const void* value, size_t n) {
        char buf[16];
        std::memset(buf, ' ', 8);
        std::memcpy(buf, label, std::min<size_t>(8, std::strlen(label)));
        std::memset(buf + 8, 0, 8);
        std::memcpy(buf + 8, value, n);
        out.append(buf, 16);
    };
    auto recI = [&](const char* label, int32_t v) { rec(label, &v, 4); };
    auto recD = [&](const char* label, double v) { rec(label, &v, 8); };
    // Text is padded with blanks to 8 bytes, and longer text is cut to 8.
    auto recS = [&](const char* label, const std::string& s) {
        char v[8];
        std::memset(v, ' ', 8);
        std::memcpy(v, s.data(), std::min<size_t>(8, s.size()));
        rec(label, v, 8);
    };
    recI("NUM_OREC", f.numOrec);
    recI("NUM_SREC", f.numSrec);
    recI("NUM_FILE", f.numFile);
    recS("GS_TYPE", f.gsType);
    recS("VERSION", f.version);
    recS("SYSTEM_F", f.systemF);
    recS("SYSTEM_T", f.systemT);
    recD("MAJOR_F", f.majorF);
    recD("MINOR_F", f.minorF);
    recD("MAJOR_T", f.majorT);
    recD("MINOR_T", f.minorT);
    size_t node = 0;
    for (const auto& g : f.grids) {
        recS("SUB_NAME", g.name);
        recS("PARENT", g.parent);
        recS("CREATED", g.created);
        recS("UPDATED", g.updated);
        recD("S_LAT", g.sLat);
        recD("N_LAT", g.nLat);
        recD("E_LONG", g.eLong);
        recD("W_LONG", g.wLong);
        recD("LAT_INC", g.latInc);
        recD("LONG_INC", g.longInc);
        recI("GS_COUNT", g.count);
        // A sub-grid's nodes are 4 x GS_COUNT floats, 16 bytes per node. Advancing node past them
        // makes the next sub-grid start where this one ended.
        out.append(reinterpret_cast<const char*>(&nodes[node]), size_t(g.count) * 16);
        node += size_t(g.count) * 4;
    }
    char end[16];
    std::memcpy(end, "END     ", 8);
    std::memset(end + 8, 0, 8);
    out.append(end, 16);
    // Replaced whole through a temporary file beside it; a read-only file
    // or folder is refused for the superuser too, as by every other writer.
    if (!platform::replaceFileContents(binaryPath, out)) {
        setErr(de, en, ErrorCode::NtvCannotWrite, {pathToAnsi(binaryPath)});
        return false;
    }
    return true;
}

// Uses German when g is set, otherwise English. Lines are separated by CR LF, and the last line
// has no break.
std::string ntvHeaderText(const NtvFile& f, bool g) {
    const char* nl = "\r\n";
    std::string s;
    s += (g ? "Gittertyp: " : "Shift unit: ") + f.gsType + nl;
    s += (g ? "Version: " : "Version: ") + f.version + nl;
    s += (g ? "Anzahl Teilgitter: " : "Number of sub-grids: ") + intText(f.numFile) + nl;
    s += (g ? "Quellsystem: " : "Source system: ") + f.systemF + nl;
    s += (g ? "Zielsystem: " : "Target system: ") + f.systemT + nl;
    s += (g ? "Quellellipsoid: a = " : "Source ellipsoid: a = ") + fixText(f.majorF, 3) + " m, b = " +
         fixText(f.minorF, 3) + " m" + nl;
    s += (g ? "Zielellipsoid: a = " : "Target ellipsoid: a = ") + fixText(f.majorT, 3) + " m, b = " +
         fixText(f.minorT, 3) + " m";
    return s;
}

// An index past the last sub-grid gives an empty text. Latitude runs from south to north and
// longitude from west to east.
std::string ntvGridHeaderText(const NtvFile& f, size_t grid, bool g) {
    if (grid >= f.grids.size()) return {};
    const NtvSubGrid& s = f.grids[grid];
    const char* nl = "\r\n";
    std::string t;
    t += (g ? "Teilgitter: " : "Sub-grid: ") + s.name + nl;
    t += (g ? "\xDC" "bergeordnet: " : "Parent: ") + s.parent + nl;
    t += (g ? "Erstellt: " : "Created: ") + s.created + nl;
    t += (g ? "Aktualisiert: " : "Updated: ") + s.updated + nl;
    t += (g ? "Breite von " : "Latitude from ") + secondsText(s.sLat, true, g) + (g ? " bis " : " to ") +
         secondsText(s.nLat, true, g) + nl;
    t += (g ? "L\xE4nge von " : "Longitude from ") + secondsText(s.wLong, false, g) + (g ? " bis " : " to ") +
         secondsText(s.eLong, false, g) + nl;
    t += (g ? "Maschenweite: " : "Spacing: ") + fixText(s.latInc, 3) + "\" x " + fixText(s.longInc, 3) + "\"" +
         (g ? " (Breite x L\xE4nge)" : " (latitude x longitude)") + nl;
    t += (g ? "Anzahl Gitterpunkte: " : "Number of nodes: ") + intText(s.count);
    return t;
}

// The name after the last slash is matched against the row's pattern, ignoring case; an empty
// pattern skips this test. Failing a match, the binary header's source and target names must equal
// the row's, ignoring ASCII case. A file that does not read as binary NTv2 does not serve.
bool ntvFileServes(const std::string& path, const RefSystem& row) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!row.gridPattern.empty() && fnmatch(row.gridPattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    NtvFile f;
    std::string de, en;
    if (!readNtvBinary(path, f, de, en)) return false;
    return platform::asciiUpper(f.systemF) == platform::asciiUpper(row.gridFrom) && platform::asciiUpper(f.systemT) == platform::asciiUpper(row.gridTo);
}

bool ntvFindInFolder(const std::string& folderIn, const RefSystem& row, std::string& path) {
    std::string folder = folderIn;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        std::string n = e->d_name;
        // Candidates are regular files whose name ends in .GSB, in any case, with at least one
        // character before it.
        if (n.size() < 5 || platform::asciiUpper(n.substr(n.size() - 4)) != ".GSB") continue;
        struct stat st;
        if (stat((folder + n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(n);
    }
    closedir(dir);
    // Sorting makes the same file win each time when several match. Names are matched before any
    // header is read. path is set only on success, and a folder that cannot be opened yields
    // nothing.
    std::sort(names.begin(), names.end());
    for (const auto& n : names)
        if (!row.gridPattern.empty() && fnmatch(row.gridPattern.c_str(), n.c_str(), FNM_CASEFOLD) == 0) {
            path = folder + n;
            return true;
        }
    for (const auto& n : names) {
        NtvFile f;
        std::string de, en;
        if (readNtvBinary(folder + n, f, de, en) && platform::asciiUpper(f.systemF) == platform::asciiUpper(row.gridFrom) &&
            platform::asciiUpper(f.systemT) == platform::asciiUpper(row.gridTo)) {
            path = folder + n;
            return true;
        }
    }
    return false;
}

}  // namespace geodesy
