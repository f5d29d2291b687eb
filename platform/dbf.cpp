/*
 * Keeps dBase tables open as work areas named by alias on top of shapelib, each with its own
 * record cursor, and writes new tables either through shapelib or in bulk through TableWriter.
 * Calls that touch the areas or the hooks' globals take one recursive mutex and look up the alias
 * in upper case. Opening checks the raw header first, before the driver reads it, and then checks
 * that the driver's reading of the header agrees with it. All of shapelib's file access goes
 * through hooks that open the exact name given and raise the table's shared failure flag.
 * Read-only areas read their records in blocks through the lock descriptor, and the cursor passes
 * over deleted records while they are hidden.
 */
#include "platform/dbf.h"

#include <fcntl.h>
#include <shapefil.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ctime>
#include <map>
#include <mutex>

#include "platform/ansi.h"
#include "platform/textops.h"

namespace platform::dbf {

FieldValue FieldValue::ofText(std::string s) {
    FieldValue v;
    v.kind = Kind::text;
    v.text = std::move(s);
    return v;
}
FieldValue FieldValue::ofNumber(double d) {
    FieldValue v;
    v.kind = Kind::number;
    v.number = d;
    return v;
}
// The text is filled as well, so readers that only look at text see the letter.
FieldValue FieldValue::ofLogic(bool b) {
    FieldValue v;
    v.kind = Kind::logic;
    v.logic = b;
    v.text = b ? "T" : "F";
    return v;
}
// The text is taken as given here; encodeField checks its form only when it is written.
FieldValue FieldValue::ofDate(std::string yyyymmdd) {
    FieldValue v;
    v.kind = Kind::date;
    v.text = std::move(yyyymmdd);
    return v;
}

namespace {

// One open table: the shapelib handle, the lock, the cursor and the block cache.
struct Area {
    // Owned by the area and closed by closeArea.
    DBFHandle h = nullptr;
    // Set by the file hooks when a write, flush or close of the table failed.
    std::shared_ptr<bool> writeFailed = std::make_shared<bool>(false);
    // A separate read-only descriptor that holds the flock for as long as the area is open;
    // read-only areas also read their blocks through it.
    int lockFd = -1;
    bool readOnly = false;
    long cur = 0;                // 0-based; h->nRecords at the end of the table
    int oemCodePageOfTable = 0;  // 0 for an ANSI table
    // A read-only table is read a block of records at a time (a source read
    // front to back), not with a seek and a read for every record.
    std::string block;
    // blockFirst and blockCount give the records that block holds now; a count of 0 holds none.
    long blockFirst = 0;
    long blockCount = 0;
};

// It is recursive because locked calls call one another: structure calls fieldCount and fieldSpec,
// and closeAllAreas calls closeArea.
std::recursive_mutex gMutex;
// Keys are upper-case aliases, so aliases match whatever their ASCII case.
std::map<std::string, Area> gAreas;
std::string gDefaultDriver = "DBFMDX";
// When false, character fields of a table with an OEM code page are converted to and from the ANSI
// page, and new tables get an OEM driver byte.
bool gAnsi = true;
// When true, the cursor and copyRecords pass over records marked deleted.
bool gDeletedHidden = true;

// The pointer stays valid until the entry is erased; the caller holds gMutex.
Area* area(const std::string& alias) {
    auto it = gAreas.find(asciiUpper(alias));
    return it == gAreas.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- file hooks
//
// shapelib builds the name it opens from the one it is given: it cuts the
// extension and appends ".dbf". The hooks open the file that the caller
// named instead, so a table can live under any name (a temporary file of a
// target, a link to a device). They also note every failed write, flush and
// close, which shapelib itself does not always report, so that a full disk
// is never taken for a written table.

struct HookFile {
    FILE* f = nullptr;
    std::shared_ptr<bool> failed;  // the table's write-failure flag (may be null)
};

// The file that the next open of a ".dbf" name means, and the flag that
// its writes report to; set only while the mutex is held.
const std::string* gOpenAs = nullptr;
std::shared_ptr<bool> gFailureFlag;

// Only ASCII capitals are folded, so "T.DBF" matches; names shorter than four characters never
// match and are opened as given.
bool endsWithDbf(const char* name) {
    const std::size_t n = std::strlen(name);
    if (n < 4)
        return false;
    std::string tail(name + n - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return tail == ".dbf";
}

// Removes what a failed creation left behind, but only a plain file: a name
// may stand for a device.
void removeRegular(const std::string& file) {
    // lstat does not follow a link, so a link or a device name is left in place and only a plain
    // file is removed.
    struct stat st;
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(file.c_str());
}

HookFile* hookFile(SAFile file) { return reinterpret_cast<HookFile*>(file); }

void noteFailure(HookFile* hf) {
    if (hf->failed)
        *hf->failed = true;
}

// The HookFile belongs to shapelib's file until hookClose deletes it. It copies gFailureFlag at
// open time, so the file keeps reporting to that flag after openTable resets the global.
SAFile hookOpen(const char* name, const char* access) {
    const char* real = (gOpenAs && endsWithDbf(name)) ? gOpenAs->c_str() : name;
    FILE* f = std::fopen(real, access);
    if (!f)
        return nullptr;
    HookFile* hf = new HookFile;
    hf->f = f;
    hf->failed = gFailureFlag;
    return reinterpret_cast<SAFile>(hf);
}

SAOffset hookRead(void* p, SAOffset size, SAOffset count, SAFile file) {
    return std::fread(p, size, count, hookFile(file)->f);
}

// A short write raises the flag, and the count still goes back to shapelib.
SAOffset hookWrite(void* p, SAOffset size, SAOffset count, SAFile file) {
    HookFile* hf = hookFile(file);
    const SAOffset n = std::fwrite(p, size, count, hf->f);
    if (n != count)
        noteFailure(hf);
    return n;
}

SAOffset hookSeek(SAFile file, SAOffset offset, int whence) {
    // fseeko gives 0 or -1, which is passed on as is.
    return static_cast<SAOffset>(::fseeko(hookFile(file)->f, static_cast<off_t>(offset), whence));
}

SAOffset hookTell(SAFile file) { return static_cast<SAOffset>(::ftello(hookFile(file)->f)); }

int hookFlush(SAFile file) {
    HookFile* hf = hookFile(file);
    const int r = std::fflush(hf->f);
    if (r != 0)
        noteFailure(hf);
    return r;
}

int hookClose(SAFile file) {
    HookFile* hf = hookFile(file);
    const int r = std::fclose(hf->f);
    if (r != 0)
        noteFailure(hf);
    delete hf;
    return r;
}

int hookRemove(const char* name) { return std::remove(name); }

SAHooks* hooks() {
    // Built once, on the first call; any member not replaced here keeps shapelib's default.
    static SAHooks h = [] {
        SAHooks s;
        SASetupDefaultHooks(&s);
        s.FOpen = hookOpen;
        s.FRead = hookRead;
        s.FWrite = hookWrite;
        s.FSeek = hookSeek;
        s.FTell = hookTell;
        s.FFlush = hookFlush;
        s.FClose = hookClose;
        s.Remove = hookRemove;
        return s;
    }();
    return &h;
}

// Opens or creates file through the hooks; failures of its writes go to
// flag.
DBFHandle openTable(const std::string& file, const char* access, const std::shared_ptr<bool>& flag) {
    // The redirect lasts only for this call and is reset at once, so later opens under other names
    // are not redirected; the caller holds gMutex.
    gOpenAs = &file;
    gFailureFlag = flag;
    DBFHandle h = DBFOpenLL(file.c_str(), access, hooks());
    gOpenAs = nullptr;
    gFailureFlag.reset();
    return h;
}

// Same as openTable, for a new file; codePage is handed to shapelib as the table's code page.
DBFHandle createTableFile(const std::string& file, const char* codePage, const std::shared_ptr<bool>& flag) {
    gOpenAs = &file;
    gFailureFlag = flag;
    DBFHandle h = DBFCreateLL(file.c_str(), codePage, hooks());
    gOpenAs = nullptr;
    gFailureFlag.reset();
    return h;
}

// The OEM code page that a language driver byte names, or 0 for ANSI.
int oemCodePageOf(int ldid) {
    // A byte that is not listed counts as ANSI (0).
    switch (ldid) {
        case 0x01:
            return 437;
        case 0x02:
            return 850;
        case 0x64:
            return 852;
        case 0x65:
            return 866;
        default:
            return 0;
    }
}

// With gAnsi set, the result is always the same; otherwise it follows the system's OEM page, and
// any page not listed falls to the default case.
const char* ldidForNewTables() {
    if (gAnsi)
        return "LDID/87";
    switch (platform::oemCodePage()) {
        case 437:
            return "LDID/1";
        case 852:
            return "LDID/100";
        case 866:
            return "LDID/101";
        default:
            return "LDID/2";
    }
}

// A quick look at the header: a known version byte and lengths that fit
// the file, so that other files are refused before the driver reads them.
bool looksLikeDbf(const std::string& file, unsigned char* version = nullptr) {
    // Only a regular file with at least 32 bytes gets past this point.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char hdr[32];
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::read(fd, hdr, 32) == 32;
    ::close(fd);
    if (!ok)
        return false;
    static const unsigned char versions[] = {0x02, 0x03, 0x04, 0x05, 0x07, 0x30, 0x31, 0x32, 0x43,
                                             0x63, 0x83, 0x87, 0x8B, 0x8E, 0xCB, 0xE5, 0xF5, 0xFB};
    if (std::memchr(versions, hdr[0], sizeof versions) == nullptr)
        return false;
    // Little-endian fields: the record count is taken as 64 bits, so count times record length
    // cannot overflow even at their largest.
    std::uint64_t records = hdr[4] | hdr[5] << 8 | hdr[6] << 16 | static_cast<std::uint64_t>(hdr[7]) << 24;
    unsigned headerLen = hdr[8] | hdr[9] << 8;
    unsigned recordLen = hdr[10] | hdr[11] << 8;
    // 33 is the smallest header length that headerAgrees accepts: one with no descriptors.
    if (headerLen < 33 || recordLen < 1)
        return false;
    if (version)
        *version = hdr[0];
    // The records must fit: a header of 97 and 10 records of 21 bytes need at least 307 bytes, so
    // a 300-byte file is refused; extra bytes at the end are allowed.
    return static_cast<std::uint64_t>(st.st_size) >= headerLen + records * recordLen;
}

// What the driver made of the header must agree with the header itself:
// as many field descriptors as the header length announces (a damaged
// table may end its descriptors early, and its copy then cannot be
// reopened), and fields that fill the record exactly, so that no field is
// read beyond a record.
bool headerAgrees(DBFHandle h, unsigned char version) {
    // A record needs at least its flag byte and one byte of a field.
    if (!h || h->nFields < 1 || h->nRecordLength < 2 || !h->panFieldOffset || !h->panFieldSize)
        return false;
    // Visual FoxPro tables keep 263 bytes of their own behind the
    // descriptors.
    const bool foxPro = version == 0x30 || version == 0x31 || version == 0x32;
    // Three fields need 33 + 3×32 = 129 header bytes, or 392 for FoxPro; the integer division lets
    // up to 31 spare bytes pass.
    const long descriptorBytes = static_cast<long>(h->nHeaderLength) - 33 - (foxPro ? 263 : 0);
    if (descriptorBytes < 0 || descriptorBytes / 32 != h->nFields)
        return false;
    // Byte 0 of every record is the deletion flag, so fields start at 1: widths 10 and 5 need
    // offsets 1 and 11 and a record length of 16.
    long offset = 1;
    for (int i = 0; i < h->nFields; ++i) {
        if (h->panFieldSize[i] < 1 || h->panFieldOffset[i] != offset)
            return false;
        offset += h->panFieldSize[i];
    }
    return offset == h->nRecordLength;
}

// Tables carry the date of their last change in the header.
void stampToday(DBFHandle h) {
    // tm_year is passed as given; only the month is shifted to start at 1.
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    DBFSetLastModifiedDate(h, t.tm_year, t.tm_mon + 1, t.tm_mday);
}

// Bytes of records read at a time from a read-only table.
constexpr std::size_t kReadBlock = 64 * 1024;

// Record rec (0-based) of a read-only table, from the block that holds it;
// null when the file does not hold it whole (a table cut short meanwhile),
// which reads as the driver reads a record it cannot read.
const char* blockTuple(Area& a, long rec) {
    const std::size_t length = static_cast<std::size_t>(a.h->nRecordLength);
    if (rec < 0 || length == 0 || rec >= a.h->nRecords)
        return nullptr;
    if (rec < a.blockFirst || rec >= a.blockFirst + a.blockCount) {
        // Reads as many records as fit in 64 KiB, at least one, but no more than remain: with
        // 100-byte records, 655 per block, and only 200 at record 1000 of 1200.
        const long wanted = std::min<long>(std::max<long>(1, static_cast<long>(kReadBlock / length)),
                                           static_cast<long>(a.h->nRecords) - rec);
        a.block.resize(static_cast<std::size_t>(wanted) * length);
        const off_t at = static_cast<off_t>(a.h->nHeaderLength) + static_cast<off_t>(rec) * static_cast<off_t>(length);
        std::size_t got = 0;
        // Retries after EINTR and after short reads, and stops at end of file, so a file that was
        // cut short gives fewer whole records.
        while (got < a.block.size()) {
            const ssize_t n = ::pread(a.lockFd, a.block.data() + got, a.block.size() - got, at + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // A block always starts at the record asked for, so a step back before blockFirst reloads
        // from that record on.
        a.blockFirst = rec;
        a.blockCount = static_cast<long>(got / length);
        if (a.blockCount == 0)
            return nullptr;
    }
    // The pointer stays valid only until the next reload resizes block.
    return a.block.data() + static_cast<std::size_t>(rec - a.blockFirst) * length;
}

// Read-only areas look at the flag byte in the block; writable ones ask shapelib.
bool hidden(Area& a, long rec) {
    if (!gDeletedHidden)
        return false;
    if (a.readOnly) {
        const char* tuple = blockTuple(a, rec);
        return tuple && tuple[0] == '*';
    }
    return DBFIsRecordDeleted(a.h, static_cast<int>(rec));
}

// Leaves the cursor on the first visible record at or after it, or at nRecords (EOF).
void toVisible(Area& a) {
    while (a.cur < a.h->nRecords && hidden(a, a.cur)) ++a.cur;
}

bool validField(const FieldSpec& f) {
    // Names have 1 to 10 ASCII letters, digits or underscores.
    if (f.name.empty() || f.name.size() > 10)
        return false;
    for (char c : f.name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    switch (f.type) {
        case 'C':
            return f.width >= 1 && f.width <= 254 && f.decimals == 0;
        case 'N':
        case 'F':
            // Decimals leave room for a digit and the point: width 5 allows 3 ("1.234").
            return f.width >= 1 && f.width <= 254 && f.decimals >= 0 &&
                   (f.decimals == 0 || f.decimals <= f.width - 2);
        case 'L':
            return f.width == 1 && f.decimals == 0;
        case 'D':
            return f.width == 8 && f.decimals == 0;
        default:
            return false;
    }
}

// Blank text parses as 0 and succeeds. A leading '+' is stepped over by hand, because from_chars
// does not take it. The whole trimmed text must be used, so "12a" fails.
bool parseNumber(const std::string& text, double& out) {
    std::string t = trimChars(text, " ");
    out = 0;
    if (t.empty())
        return true;
    const char* b = t.data();
    if (*b == '+')
        ++b;
    auto r = std::from_chars(b, t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

std::string formatNumber(double d, int width, int decimals) {
    char buf[400];
    // Fixed notation, right-aligned: 3.14159 at width 6 with 2 decimals gives "  3.14", while
    // 12345.6 needs 8 characters and gives "******".
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return std::string(width, '*');
    std::string s(buf, r.ptr);
    if (static_cast<int>(s.size()) > width)
        return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
}

// The raw bytes of a field of the current record.
std::string rawField(Area& a, int i) {
    int width = a.h->panFieldSize[i];
    // At EOF, and for a record that cannot be read, the field reads as blanks of its width.
    if (a.cur >= a.h->nRecords)
        return std::string(width, ' ');
    const char* rec = a.readOnly ? blockTuple(a, a.cur) : DBFReadTuple(a.h, static_cast<int>(a.cur));
    if (!rec)
        return std::string(width, ' ');
    return std::string(rec + a.h->panFieldOffset[i], width);
}

// The stored characters of a value in a field of this type, width and
// decimals; oemCodePage is the table's OEM code page (0 for an ANSI
// table). False for a value that the field cannot take.
bool encodeField(const FieldValue& value, char type, int width, int decimals, int oemCodePage, std::string& bytes) {
    switch (type) {
        case 'C': {
            if (value.kind != FieldValue::Kind::text)
                return false;
            std::string text = value.text;
            // When the conversion fails, the text is kept as it was.
            if (!gAnsi && oemCodePage) {
                std::string conv;
                if (convertCodePage(text, ansiCodePage(), oemCodePage, conv))
                    text = conv;
            }
            // Cut or padded to the width: "abc" at width 5 becomes "abc  ".
            bytes = text.substr(0, width);
            bytes.resize(width, ' ');
            break;
        }
        case 'N':
        case 'F': {
            double d = value.number;
            if (value.kind == FieldValue::Kind::text) {
                // Blank text stores blanks, an empty number, rather than zero.
                if (trimChars(value.text, " ").empty()) {
                    bytes.assign(width, ' ');
                    break;
                }
                if (!parseNumber(value.text, d))
                    return false;
            } else if (value.kind != FieldValue::Kind::number) {
                return false;
            }
            bytes = formatNumber(d, width, decimals);
            break;
        }
        case 'L': {
            bool b = value.logic;
            if (value.kind == FieldValue::Kind::text) {
                // Empty or blank text stores a blank; other letters, such as "X", are refused.
                char c = value.text.empty() ? ' ' : value.text[0];
                if (c == ' ') {
                    bytes = " ";
                    break;
                }
                if (!std::strchr("TtYyFfNn", c))
                    return false;
                b = std::strchr("TtYy", c) != nullptr;
            } else if (value.kind != FieldValue::Kind::logic) {
                return false;
            }
            bytes = b ? "T" : "F";
            break;
        }
        case 'D': {
            if (value.kind != FieldValue::Kind::date && value.kind != FieldValue::Kind::text)
                return false;
            std::string t = trimChars(value.text, " ");
            // Only the form is checked: blank, or exactly 8 digits.
            if (!t.empty() && (t.size() != 8 || t.find_first_not_of("0123456789") != std::string::npos))
                return false;
            bytes = t.empty() ? std::string(8, ' ') : t;
            break;
        }
        default:
            return false;
    }
    return true;
}

}  // namespace

// The driver name only decides whether opening or creating goes ahead; the same shapelib code
// reads every table.
bool isKnownDriver(const std::string& driver) {
    std::string d = asciiUpper(driver);
    return d == "CAVODBF" || d == "DBFNTX" || d == "DBFMDX";
}

void setDefaultDriver(const std::string& driver) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    gDefaultDriver = asciiUpper(driver);
}
std::string defaultDriver() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    return gDefaultDriver;
}
void setAnsi(bool on) {
    gAnsi = on;
}
bool ansi() {
    return gAnsi;
}
void setDeletedHidden(bool on) {
    gDeletedHidden = on;
}
bool deletedHidden() {
    return gDeletedHidden;
}

// Steps, each undone on failure: the alias must be free, a driver in the list must be known, the
// raw header must check out, the flock must be taken, the open through the hooks must work and its
// header must agree. Only after all of these is the area added.
bool useArea(const std::string& file, const std::string& alias, const std::vector<std::string>& drivers,
             bool shared, bool readOnly) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    std::string key = asciiUpper(alias);
    if (key.empty() || gAreas.count(key))
        return false;
    bool known = false;
    for (const std::string& d : drivers) known = known || isKnownDriver(d);
    unsigned char version = 0;
    if (!known || !looksLikeDbf(file, &version))
        return false;
    int lockFd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd < 0)
        return false;
    // LOCK_NB makes a conflicting lock fail at once instead of waiting: two shared opens both
    // succeed, and an exclusive one fails while any other is held.
    if (flock(lockFd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        ::close(lockFd);
        return false;
    }
    Area a;
    DBFHandle h = openTable(file, readOnly ? "rb" : "rb+", a.writeFailed);
    if (!h || !headerAgrees(h, version)) {
        if (h)
            DBFClose(h);
        ::close(lockFd);
        return false;
    }
    if (!readOnly)
        stampToday(h);
    a.h = h;
    a.lockFd = lockFd;
    a.readOnly = readOnly;
    a.oemCodePageOfTable = oemCodePageOf(h->iLanguageDriver);
    toVisible(a);
    // The map keeps a copy of a; the flag is shared, so the copy still sees what the hooks of the
    // open file report.
    gAreas.emplace(key, a);
    return true;
}

bool createTable(const std::string& file, const std::vector<FieldSpec>& fields, const std::string& driver) {
    // An empty driver means the default driver; validation happens before the lock is taken.
    std::string d = driver.empty() ? defaultDriver() : driver;
    if (!isKnownDriver(d) || fields.empty())
        return false;
    for (const FieldSpec& f : fields)
        if (!validField(f))
            return false;
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    auto failed = std::make_shared<bool>(false);
    DBFHandle h = createTableFile(file, ldidForNewTables(), failed);
    if (!h) {
        removeRegular(file);
        return false;
    }
    stampToday(h);
    bool ok = true;
    for (const FieldSpec& f : fields)
        ok = ok && DBFAddNativeFieldType(h, asciiUpper(f.name).c_str(), f.type, f.width, f.decimals) >= 0;
    DBFClose(h);
    // Write failures that the hooks noted, including those during DBFClose, count as failure, and
    // the file is then removed.
    ok = ok && !*failed;
    if (!ok)
        removeRegular(file);
    return ok;
}

bool closeArea(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    auto it = gAreas.find(asciiUpper(alias));
    if (it == gAreas.end())
        return false;
    DBFClose(it->second.h);
    ::close(it->second.lockFd);
    // The flag is read after the close, so a failed final flush or close counts; false also comes
    // back for an area that was closed all the same.
    const bool written = !*it->second.writeFailed;
    gAreas.erase(it);
    return written;
}

bool writeFailed(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    return a && *a->writeFailed;
}

void closeAllAreas() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    while (!gAreas.empty()) closeArea(gAreas.begin()->first);
}

bool areaExists(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    return area(alias) != nullptr;
}

std::vector<FieldSpec> structure(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    std::vector<FieldSpec> out;
    // Relocks the recursive mutex; each number here is within the count, so fieldSpec gives a
    // value.
    for (int i = 1, n = fieldCount(alias); i <= n; ++i) out.push_back(*fieldSpec(alias, i));
    return out;
}

int fieldCount(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    return a ? DBFGetFieldCount(a->h) : 0;
}

std::optional<FieldSpec> fieldSpec(const std::string& alias, int field) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    if (!a || field < 1 || field > DBFGetFieldCount(a->h))
        return std::nullopt;
    char name[XBASE_FLDNAME_LEN_READ + 1] = {0};
    FieldSpec f;
    DBFGetFieldInfo(a->h, field - 1, name, &f.width, &f.decimals);
    f.name = name;
    f.type = DBFGetNativeFieldType(a->h, field - 1);
    return f;
}

bool tableIsAnsi(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    return a && a->oemCodePageOfTable == 0;
}

long recordCount(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    // The raw count from shapelib, with deleted records included.
    return a ? DBFGetRecordCount(a->h) : 0;
}

long recordNumber(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    // Numbered from 1: at EOF this is the count plus one; an unknown alias gives 0.
    return a ? a->cur + 1 : 0;
}

bool goTop(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    if (!a)
        return false;
    a->cur = 0;
    toVisible(*a);
    return true;
}

bool skip(const std::string& alias, long n) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    if (!a)
        return false;
    // Forward, each step moves one on and then past hidden records, stopping at EOF.
    for (; n > 0 && a->cur < a->h->nRecords; --n) {
        ++a->cur;
        toVisible(*a);
    }
    // Backward, each step takes the nearest visible record before the cursor, and stops without
    // moving when there is none: with record 2 hidden, going back from 3 lands on 1.
    for (; n < 0; ++n) {
        long r = a->cur - 1;
        while (r >= 0 && hidden(*a, r)) --r;
        if (r < 0)
            break;
        a->cur = r;
    }
    // A known alias always gives true, even when the cursor stopped at either end.
    return true;
}

bool eof(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    // An unknown alias reads as at EOF.
    return !a || a->cur >= a->h->nRecords;
}

bool isDeleted(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    // The mark is reported whether or not deleted records are hidden.
    if (a && a->readOnly && a->cur < a->h->nRecords) {
        const char* tuple = blockTuple(*a, a->cur);
        return tuple && tuple[0] == '*';
    }
    return a && a->cur < a->h->nRecords && DBFIsRecordDeleted(a->h, static_cast<int>(a->cur));
}

bool deleteRecord(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    if (!a || a->readOnly || a->cur >= a->h->nRecords)
        return false;
    // Only the mark is set; the record stays in place and counts as before.
    return DBFMarkRecordDeleted(a->h, static_cast<int>(a->cur), 1) != 0;
}

FieldValue fieldGet(const std::string& alias, int field) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    FieldValue v;
    if (!a || field < 1 || field > DBFGetFieldCount(a->h))
        return v;
    std::string raw = rawField(*a, field - 1);
    switch (DBFGetNativeFieldType(a->h, field - 1)) {
        case 'N':
        case 'F':
            v.kind = FieldValue::Kind::number;
            v.text = trimChars(raw, " ");
            // Text that does not parse reads as 0, while v.text keeps what was stored.
            if (!parseNumber(v.text, v.number))
                v.number = 0;
            break;
        case 'L': {
            v.kind = FieldValue::Kind::logic;
            char c = raw.empty() ? ' ' : raw[0];
            v.logic = c == 'T' || c == 't' || c == 'Y' || c == 'y';
            // A blank or '?' reads as false with empty text.
            v.text = (c == ' ' || c == '?') ? "" : (v.logic ? "T" : "F");
            break;
        }
        case 'D':
            v.kind = FieldValue::Kind::date;
            v.text = trimChars(raw, " ");
            break;
        default:
            v.kind = FieldValue::Kind::text;
            v.text = raw;
            if (!gAnsi && a->oemCodePageOfTable) {
                std::string conv;
                if (convertCodePage(raw, a->oemCodePageOfTable, ansiCodePage(), conv))
                    v.text = conv;
            }
            break;
    }
    return v;
}

bool fieldPut(const std::string& alias, int field, const FieldValue& value) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    // It needs a writable area, a valid field, a current record before EOF and a value of some
    // kind.
    if (!a || a->readOnly || field < 1 || field > DBFGetFieldCount(a->h) || a->cur >= a->h->nRecords ||
        value.kind == FieldValue::Kind::none)
        return false;
    int i = field - 1;
    int width = a->h->panFieldSize[i];
    std::string bytes;
    if (!encodeField(value, static_cast<char>(DBFGetNativeFieldType(a->h, i)), width, a->h->panFieldDecimals[i],
                     a->oemCodePageOfTable, bytes))
        return false;
    const char* rec = DBFReadTuple(a->h, static_cast<int>(a->cur));
    if (!rec)
        return false;
    // The whole record is read, the field's bytes are replaced at their offset, and the record is
    // written back.
    std::string tuple(rec, a->h->nRecordLength);
    tuple.replace(a->h->panFieldOffset[i], width, bytes);
    return DBFWriteTuple(a->h, static_cast<int>(a->cur), tuple.data()) != 0;
}

bool appendBlank(const std::string& alias) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    if (!a || a->readOnly)
        return false;
    // A blank flag byte is not the '*' mark, so the new record counts as not deleted; it becomes
    // the current record.
    std::string tuple(a->h->nRecordLength, ' ');
    int rec = a->h->nRecords;
    if (!DBFWriteTuple(a->h, rec, tuple.data()))
        return false;
    a->cur = rec;
    return true;
}

bool copyRecords(const std::string& alias, const std::string& file, long maxRecords) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Area* a = area(alias);
    if (!a)
        return false;
    // The new table is built field by field rather than cloned, so that
    // every step's result can be checked (a clone that cannot be reopened
    // would be written through a null handle).
    auto failed = std::make_shared<bool>(false);
    // The new table gets the source's code page, so copied character bytes keep their meaning.
    DBFHandle out = createTableFile(file, a->h->pszCodePage, failed);
    if (!out) {
        removeRegular(file);
        return false;
    }
    bool ok = true;
    const int fields = DBFGetFieldCount(a->h);
    for (int i = 0; ok && i < fields; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        ok = DBFGetFieldInfo(a->h, i, name, &width, &decimals) != FTInvalid &&
             DBFAddNativeFieldType(out, name, DBFGetNativeFieldType(a->h, i), width, decimals) >= 0;
    }
    // The records are copied whole, so both must have the same layout.
    ok = ok && out->nFields == fields && out->nRecordLength == a->h->nRecordLength;
    if (ok)
        stampToday(out);
    int written = 0;
    // Records are renumbered from 0 in the copy; a maxRecords of 0 or less gives a table with its
    // header and no records.
    for (long r = 0; ok && r < a->h->nRecords && written < maxRecords; ++r) {
        // Deleted records are passed over only while they are hidden; otherwise they are copied
        // with their mark.
        if (hidden(*a, r))
            continue;
        const char* rec = DBFReadTuple(a->h, static_cast<int>(r));
        if (!rec) {
            ok = false;
            break;
        }
        std::string tuple(rec, static_cast<std::size_t>(a->h->nRecordLength));
        ok = DBFWriteTuple(out, written, tuple.data()) != 0;
        ++written;
    }
    DBFClose(out);
    ok = ok && !*failed;
    if (!ok)
        removeRegular(file);
    return ok;
}

// ---------------------------------------------------------------- TableWriter

TableWriter::~TableWriter() {
    // An open file is finished so that its count is written; the result is lost here.
    if (fd_ >= 0)
        finish();
}

bool TableWriter::create(const std::string& file, const std::vector<FieldSpec>& fields, const std::string& driver) {
    // Any earlier file is finished first, so one writer can write several tables in turn.
    if (fd_ >= 0)
        finish();
    ok_ = false;
    count_ = 0;
    buffer_.clear();
    // The header is createTable's own, so that both ways give one layout.
    if (!createTable(file, fields, driver))
        return false;
    fd_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    unsigned char head[32];
    recordLength_ = 1;
    // One flag byte plus the widths; the header must agree, or the file is removed.
    for (const FieldSpec& f : fields)
        recordLength_ += static_cast<std::size_t>(f.width);
    const bool headRead = ::pread(fd_, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
    const std::size_t headerLength = headRead ? static_cast<std::size_t>(head[8] | head[9] << 8) : 0;
    const std::size_t storedRecordLength = headRead ? static_cast<std::size_t>(head[10] | head[11] << 8) : 0;
    // Truncating to the header length drops whatever shapelib wrote after the header, so the
    // records start right behind it.
    if (!headRead || storedRecordLength != recordLength_ || ::lseek(fd_, static_cast<off_t>(headerLength), SEEK_SET) < 0 ||
        ::ftruncate(fd_, static_cast<off_t>(headerLength)) != 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(file.c_str());
        return false;
    }
    fields_ = fields;
    // The driver byte of the header sets the code page, as it does for a work area opened on this
    // table.
    oemCodePage_ = oemCodePageOf(head[29]);
    ok_ = true;
    return true;
}

bool TableWriter::append(const std::vector<FieldValue>& values) {
    if (fd_ < 0)
        return false;
    // Widths 3 and 4 give an 8-byte record with the fields at offsets 1 and 4.
    record_.assign(recordLength_, ' ');
    bool fits = true;
    std::size_t at = 1;
    std::string bytes;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const FieldSpec& f = fields_[i];
        // A missing value, or one of kind none, leaves its field blank. A value that cannot be
        // encoded also leaves it blank and makes the result false, but the record is still written
        // and counted.
        if (i < values.size() && values[i].kind != FieldValue::Kind::none) {
            if (encodeField(values[i], f.type, f.width, f.decimals, oemCodePage_, bytes))
                record_.replace(at, static_cast<std::size_t>(f.width), bytes);
            else
                fits = false;
        }
        at += static_cast<std::size_t>(f.width);
    }
    buffer_ += record_;
    ++count_;
    // Small enough that a full disk shows in the middle of a run, as the
    // record-by-record writes of the work area show it.
    if (buffer_.size() >= 64 * 1024 && !flush())
        return false;
    // Once ok_ is false it stays false, so every later append returns false.
    return fits && ok_;
}

bool TableWriter::flush() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    // Partial writes and EINTR are retried. After a failure nothing more is written, and the
    // buffer is dropped either way.
    while (ok_ && left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok_ = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return ok_;
}

bool TableWriter::finish() {
    if (fd_ < 0)
        return false;
    // A closing byte follows the records and goes out with the last flush.
    buffer_ += '\x1A';
    flush();
    unsigned char count[4] = {static_cast<unsigned char>(count_), static_cast<unsigned char>(count_ >> 8),
                              static_cast<unsigned char>(count_ >> 16), static_cast<unsigned char>(count_ >> 24)};
    // The little-endian record count goes to header offset 4, and only when every write worked.
    if (ok_ && ::pwrite(fd_, count, sizeof count, 4) != static_cast<ssize_t>(sizeof count))
        ok_ = false;
    if (::close(fd_) != 0)
        ok_ = false;
    // From here append returns false until the next create.
    fd_ = -1;
    return ok_;
}

}  // namespace platform::dbf
