/*
 * Reads two or three numbers per record from text, either one line at a time (parseNumValLine,
 * behind TEXTNUMVALREADER) or from a byte stream at a moving offset (TEXTNUMBLOCKREADER). Shared
 * helpers find where a value begins (valueStart), take its characters (countedScan) and test that
 * a separator stands between two numbers (separatorQualifies). A block call runs in a fixed order.
 * numBlockNext reads the search window, and numBlockSearch moves the offset to a record's first
 * byte. The record window is then read there, and numBlockRecord moves the offset past what the
 * record used. Between calls the block reader keeps only its settings and a read-failure flag.
 */
#include "filetrans/textnum.h"

#include <charconv>

#include "filetrans/linesource.h"
#include "filetrans/scanvalues.h"
#include "foundation/numbers.h"
#include "foundation/strings.h"
#include "foundation/text.h"
#include "platform/runtime.h"

namespace {

constexpr std::size_t kSearchWindow = 1000;
constexpr std::size_t kRecordWindow = 100;
// A record fits into the record window, so a search window that holds no
// whole record is passed over except for this much at its end, where a
// record may begin that the next window holds whole.
constexpr std::size_t kOverlap = 2 * kRecordWindow;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Value start: the first digit, with a sign or point in front of it when
// the digit is neither first nor last (firstValue: not first suffices),
// then over the blanks in front when they belong to the value. npos: none.
std::size_t valueStart(const std::string& t, bool withBlanks, bool firstValue) {
    std::size_t i = 0;
    while (i < t.size() && !isDigit(t[i]))
        ++i;
    if (i == t.size())
        return std::string::npos;
    // For "ab -12" the first digit is at 4 and the '-' moves the start to 3. In "x-5" the digit is
    // last, so without firstValue the start stays at 2.
    if (i > 0 && (firstValue || i + 1 < t.size()) && (t[i - 1] == '-' || t[i - 1] == '+' || t[i - 1] == '.'))
        --i;
    // With withBlanks, the blanks in front become part of the value, so a column count or record
    // window starts at them.
    if (withBlanks)
        while (i > 0 && t[i - 1] == ' ')
            --i;
    return i;
}

// Counted forward scan from the start of t. byPositions: only the first
// count positions are looked at; else the scan stops once count characters
// were taken. Returns the stop index; taken tells whether anything was.
std::size_t countedScan(const std::string& t, uint16_t count, bool byPositions, bool& taken) {
    taken = false;
    bool point = false, digit = false;
    uint16_t n = 0;
    std::size_t k = 0;
    // byPositions limits the scan to the first count characters, blanks included, so leading
    // blanks use up positions of the field.
    const std::size_t limit = byPositions ? std::min<std::size_t>(count, t.size()) : t.size();
    for (; k < limit; ++k) {
        const char c = t[k];
        // A point is taken once, and a sign only before anything else. Blanks are skipped only
        // before the first taken character and never add to n, so " -1.5x" with count 0 stops at
        // 5.
        if (isDigit(c) || (c == '.' && !point) || ((c == '-' || c == '+') && !taken)) {
            if (c == '.')
                point = true;
            digit = digit || isDigit(c);
            taken = true;
            ++n;
        } else if (!(c == ' ' && !taken)) {
            break;
        }
        // With count 2, " -1.5x" stops at 3 after "-1"; the increment makes the stop index point
        // past the last taken character.
        if (!byPositions && count > 0 && n == count) {
            ++k;
            break;
        }
    }
    // A lone sign or point is no value: the record has no number.
    taken = digit;
    return k;
}

bool separatorQualifies(const std::string& t, std::size_t p, std::size_t sepLength, char dc) {
    // A separator counts only between numbers. On the left, past one optional quote and any blanks
    // or decimal characters, there must be a digit. On the right, past one optional quote and any
    // blanks, signs or decimal characters, there must also be a digit.
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(p) - 1;
    if (i >= 0 && t[static_cast<std::size_t>(i)] == '"')
        --i;
    while (i >= 0 && (t[static_cast<std::size_t>(i)] == ' ' || t[static_cast<std::size_t>(i)] == dc))
        --i;
    if (i < 0 || !isDigit(t[static_cast<std::size_t>(i)]))
        return false;
    std::size_t j = p + sepLength;
    if (j < t.size() && t[j] == '"')
        ++j;
    while (j < t.size() && (t[j] == ' ' || t[j] == '+' || t[j] == '-' || t[j] == dc))
        ++j;
    return j < t.size() && isDigit(t[j]);
}

std::string wordAt(const std::string& line, uint16_t column) {
    uint32_t a = 0, b = 0;
    // The word is taken at column by FASTTOKENWHITEPOS, with blanks, semicolons, commas and tabs
    // passed as delimiters, and then trimmed of blanks.
    return trimBlanks(FASTTOKENWHITEPOS(line, " ;,\t", column, a, b));
}

}  // namespace

// Copies the shared value settings, then this reader's character counts and flags, from the run
// settings.
NUMVALSETTINGS numValSettingsOf(const RUNSETTINGS& w) {
    NUMVALSETTINGS s;
    takeValueSettings(w, s);
    s.countX = w._NZEICHENXANZAHL;
    s.countY = w._NZEICHENYANZAHL;
    s.countZ = w._NZEICHENZANZAHL;
    s.leadingBlanks = w._LFUEHRLEERZINKL;
    s.textCopy = w._LTEXTKOPIE;
    s.pointNames = w._LPUNKTNAMEN;
    return s;
}

NUMVALLINE parseNumValLine(const NUMVALSETTINGS& s, const std::string& lineAsRead) {
    NUMVALLINE out;
    std::string t = lineAsRead;
    // position is 1-based: with position 5 the first four characters are cut off (kept in before
    // with textCopy). A shorter line leaves t empty.
    if (s.position > 1) {
        const std::size_t cut = std::min<std::size_t>(s.position - 1, t.size());
        if (s.textCopy)
            out.before = t.substr(0, cut);
        t.erase(0, cut);
    }
    // Commas become points only after the cut, so before keeps the text as read, while later texts
    // and values see points.
    if (s.decimalComma)
        commaToPoint(t);
    std::string* texts[3] = {&out.before, &out.betweenXY, &out.betweenYZ};
    const uint16_t counts[3] = {s.countX, s.countY, s.countZ};
    double values[3] = {0, 0, 0};
    const int n = s.threeD ? 3 : 2;
    for (int i = 0; i < n; ++i) {
        // Each pass cuts off the text in front of the next value into before, betweenXY or
        // betweenYZ, then cuts off the value itself. A missing digit ends the line without READ.
        const std::size_t start = valueStart(t, s.leadingBlanks, false);
        if (start == std::string::npos)
            return out;
        // When the value starts at once and leadingBlanks is on, one blank is put into the text in
        // front instead. This is skipped before the first value when nothing was cut off.
        if (start > 0) {
            if (s.textCopy)
                *texts[i] += t.substr(0, start);
            t.erase(0, start);
        } else if (s.textCopy && s.leadingBlanks && (i > 0 || !out.before.empty())) {
            *texts[i] += ' ';
        }
        bool taken = false;
        // The count ends the value after that many characters, so "12345" with countX 3 gives 123
        // and leaves 45 for the next value.
        const std::size_t stop = countedScan(t, counts[i], false, taken);
        if (!taken)
            return out;
        values[i] = scannedNumber(t.substr(0, stop));
        t.erase(0, stop);
        // Limits are tested on values in reading order, before any swap; the first value outside
        // ends the line with OUTSIDE.
        if ((i == 0 && s.outsideFirst(values[0])) || (i == 1 && s.outsideSecond(values[1]))) {
            out.result = NUMVALLINE::OUTSIDE;
            return out;
        }
    }
    if (s.textCopy)
        out.after = t;
    if (s.pointNames) {
        // Name and description come from the line as read, not from the cut and converted text.
        if (s.nameField != 0)
            out.name = wordAt(lineAsRead, s.nameField);
        if (s.descriptionField != 0)
            out.description = wordAt(lineAsRead, s.descriptionField);
    }
    // swapped makes the second value x; h stays 0 in 2D.
    out.x = s.swapped ? values[1] : values[0];
    out.y = s.swapped ? values[0] : values[1];
    out.h = values[2];
    out.result = NUMVALLINE::READ;
    return out;
}

void TEXTNUMVALREADER::SETUP(const RUNSETTINGS& settings) { settings_ = numValSettingsOf(settings); }

void TEXTNUMVALREADER::VALUES(const std::string& line, LINEVALUES& out) const {
    out = parseNumValLine(settings_, line);
}

// ---------------------------------------------------------------- blocks

NUMBLOCK numBlockSearch(const NUMVALSETTINGS& s, bool bySeparator, const std::string& separator,
                        const std::string& raw, bool full) {
    NUMBLOCK out;
    // An empty window means the source ends here: status stays END and the offset does not move.
    if (raw.empty())
        return out;  // END
    // Trimming only at the right keeps every index in t equal to the one in raw, while n, the raw
    // length, decides how far a pass moves.
    const std::string t = text::trimmedRight(raw);
    const std::size_t n = raw.size();
    // Nothing found: the window is passed over, except at the end of a full
    // window where a record may begin that runs on beyond it.
    auto passed = [&](std::size_t keep) {
        out.status = lesestatus::PASSED;
        // A full window of 1000 bytes passed with kOverlap moves 800 bytes, so the last 200 are
        // searched again. A short window is passed whole, since nothing follows it.
        out.advance = static_cast<int64_t>(full && n > keep ? n - keep : n);
        return out;
    };
    if (bySeparator) {
        if (separator.empty())
            return passed(0);
        const char dc = s.decimalComma ? ',' : '.';
        // Each separator between two numbers is tried in order. scanBackward gives begin, the
        // first character of the number before it, and the record window is read from there.
        for (std::size_t p = t.find(separator); p != std::string::npos; p = t.find(separator, p + 1)) {
            if (!separatorQualifies(t, p, separator.size(), dc))
                continue;
            std::ptrdiff_t start = static_cast<std::ptrdiff_t>(p) - 1;
            if (start >= 0 && t[static_cast<std::size_t>(start)] == '"')
                --start;
            std::string v;
            std::ptrdiff_t begin = 0;
            // A separator with nothing in front, or whose left number scanBackward rejects, is
            // skipped in favour of the next one.
            if (start < 0 || !scanBackward(t, start, dc, v, begin))
                continue;
            out.record = true;
            out.status = lesestatus::READ;
            out.advance = begin;
            return out;
        }
        return passed(kOverlap);
    }
    // Columns: the record begins at the first value, together with its sign or point and the
    // blanks in front, which countedScan then counts as positions.
    const std::size_t start = valueStart(t, true, true);
    if (start == std::string::npos) {
        // A sign or point at the very end may belong to a value of the next window.
        std::size_t keep = 0;
        // keep is at most 2 and applies only when nothing was trimmed, so a full window ending in
        // "-." keeps those two bytes for the next search.
        while (keep < t.size() && keep < 2 && t.size() == n &&
               (t[t.size() - 1 - keep] == '-' || t[t.size() - 1 - keep] == '+' || t[t.size() - 1 - keep] == '.'))
            ++keep;
        return passed(keep);
    }
    out.record = true;
    out.status = lesestatus::READ;
    out.advance = static_cast<int64_t>(start);
    return out;
}

NUMBLOCK numBlockRecord(const NUMVALSETTINGS& s, bool bySeparator, const std::string& separator,
                        const std::string& raw) {
    NUMBLOCK out;
    if (raw.empty())
        return out;  // END: nothing left at the record's start
    std::string t = text::trimmedRight(raw);
    if (s.decimalComma)
        commaToPoint(t);
    const int64_t readBytes = static_cast<int64_t>(raw.size());
    out.status = lesestatus::ERROR;
    if (bySeparator) {
        // No separator, or one at the very start, is an ERROR that passes over the whole record
        // window.
        const std::size_t p = separator.empty() ? std::string::npos : t.find(separator);
        if (p == std::string::npos || p == 0) {
            out.advance = readBytes;
            return out;
        }
        // Errors after the separator is found move the offset two bytes past the separator's
        // start: a separator at 6 moves it by 8.
        const int64_t usedSep = static_cast<int64_t>(p) + 2;
        std::ptrdiff_t start = static_cast<std::ptrdiff_t>(p) - 1;
        if (start >= 0 && t[static_cast<std::size_t>(start)] == '"')
            --start;
        std::string first;
        std::ptrdiff_t begin = 0;
        out.advance = usedSep;
        // Commas were already turned into points, so the backward scan looks for a point only.
        if (start < 0 || !scanBackward(t, start, '.', first, begin))
            return out;
        const double a = scannedNumber(first);
        // An outside first value is reported before the second is read, with the offset at
        // usedSep.
        if (s.outsideFirst(a)) {
            out.status = lesestatus::OUTSIDE;
            return out;
        }
        std::size_t from = p + separator.size();
        if (from < t.size() && t[from] == '"')
            ++from;
        std::string second;
        std::size_t end = 0;
        if (!scanForward(t, from, second, end))
            return out;
        const double b = scannedNumber(second);
        // From here on, the offset moves to one past the end of the second value.
        out.advance = static_cast<int64_t>(end) + 1;
        if (s.outsideSecond(b)) {
            out.status = lesestatus::OUTSIDE;
            return out;
        }
        double h = 0;
        // In 3D the height is taken behind the next separator in the text after the second value,
        // or from its start if there is none. A missing height leaves the status ERROR and puts
        // the offset back at usedSep.
        if (s.threeD) {
            const std::string rest = t.substr(end);
            const std::size_t p2 = rest.find(separator);
            std::size_t hFrom = p2 == std::string::npos ? 0 : p2 + separator.size();
            if (hFrom < rest.size() && rest[hFrom] == '"')
                ++hFrom;
            std::string ht;
            std::size_t hEnd = 0;
            if (!scanForward(rest, hFrom, ht, hEnd)) {
                out.advance = usedSep;
                return out;
            }
            h = scannedNumber(ht);
            out.advance = static_cast<int64_t>(end + hEnd) + 1;
        }
        out.x = s.swapped ? b : a;
        out.y = s.swapped ? a : b;
        out.h = h;
        out.status = lesestatus::READ;
        return out;
    }

    // Columns: every value is looked for in a counted number of positions.
    if (t.empty()) {
        // A record window of blanks only is an ERROR that passes it whole.
        out.advance = readBytes;
        return out;
    }
    const uint16_t counts[3] = {s.countX, s.countY, s.countZ};
    double values[3] = {0, 0, 0};
    int64_t used = 0;
    const int n = s.threeD ? 3 : 2;
    // fail moves the offset by what was used, or by the whole record window when nothing was, so
    // the offset always moves on.
    auto fail = [&](LESESTATUS status) {
        out.status = status;
        out.advance = used > 0 ? used : readBytes;
        return out;
    };
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            if (t.empty())
                return fail(lesestatus::ERROR);
            // Between values only a sign or point is kept in front of a digit, not blanks. With no
            // digit left, the scan is put on the last character, where it can only fail.
            std::size_t start = valueStart(t, false, false);
            if (start == std::string::npos)
                start = t.size() - 1;
            t.erase(0, start);
            used += static_cast<int64_t>(start);
        }
        bool taken = false;
        const std::size_t stop = countedScan(t, counts[i], true, taken);
        if (!taken) {
            used += static_cast<int64_t>(stop);  // a lone sign or point is passed over
            return fail(lesestatus::ERROR);
        }
        values[i] = scannedNumber(t.substr(0, stop));
        used += static_cast<int64_t>(stop);
        t.erase(0, stop);
        if ((i == 0 && s.outsideFirst(values[0])) || (i == 1 && s.outsideSecond(values[1])))
            return fail(lesestatus::OUTSIDE);
    }
    out.x = s.swapped ? values[1] : values[0];
    out.y = s.swapped ? values[0] : values[1];
    out.h = values[2];
    out.status = lesestatus::READ;
    // A READ moves the offset past the last value.
    out.advance = used > 0 ? used : readBytes;
    return out;
}

NUMBLOCK numBlockNext(const NUMVALSETTINGS& s, bool bySeparator, const std::string& sep, const BLOCKREAD& read,
                      int64_t& offset, bool& readFailed) {
    NUMBLOCK out;
    // readFailed is cleared on each call, so it tells only of this call.
    readFailed = false;
    std::string window;
    const int64_t got = read(offset, kSearchWindow, window);
    if (got < 0) {
        readFailed = true;
        out.status = lesestatus::ERROR;
        return out;
    }
    // full tells the search whether bytes may follow: only a read that filled all 1000 bytes keeps
    // an overlap.
    const NUMBLOCK found = numBlockSearch(s, bySeparator, sep, window, got == static_cast<int64_t>(kSearchWindow));
    offset += found.advance;
    // END and PASSED return here with the offset already moved. When a record is found, the offset
    // first moves to its first byte, where the record window is read.
    if (!found.record)
        return found;
    const int64_t got2 = read(offset, kRecordWindow, window);
    if (got2 < 0) {
        readFailed = true;
        out.status = lesestatus::ERROR;
        return out;
    }
    const NUMBLOCK r = numBlockRecord(s, bySeparator, sep, window);
    offset += r.advance;
    return r;
}

LESESTATUS TEXTNUMBLOCKREADER::READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) {
    const RUNSETTINGS& w = run.settings();
    // Once readFailed_ is set, this early return keeps numBlockNext from clearing it, so every
    // later call gives END.
    if (readFailed_ || run.source <= 0)
        return lesestatus::END;
    if (!ready_) {
        settings_ = numValSettingsOf(w);
        ready_ = true;
    }
    const platform::FileHandle h = run.source;
    // The lambda reads through the run's source handle; the offset lives in run.readOffset and is
    // moved there by numBlockNext.
    const NUMBLOCK r = numBlockNext(
        settings_, bySeparator_, w._CSEPARATORQUELL,
        [h](int64_t offset, std::size_t count, std::string& out) { return readSourceBlock(h, offset, count, out); },
        run.readOffset, readFailed_);
    if (readFailed_) {
        readerError(run, error, runtext::kPoint, counter, runtext::kCannotOpen);
        return lesestatus::ERROR;
    }
    // An ERROR is reported and still returned, as are PASSED, OUTSIDE and END.
    if (r.status == lesestatus::ERROR)
        readerError(run, error, runtext::kPoint, counter, runtext::kNoCoordinate);
    if (r.status != lesestatus::READ)
        return r.status;
    // The record is reset before its values are set, so nothing from an earlier record remains.
    record = RECORD();
    record.x = r.x;
    record.y = r.y;
    record.h = r.h;
    return lesestatus::READ;
}

void registerTextNumReaders() {
    // The one key is changed between the three calls: first lines by columns, then
    // line-independent by separator, then line-independent by columns.
    SOURCEKEY key;
    key.type = FILETYPE::text;
    key.alphanumeric = MATCH::no;
    key.lineIndependent = MATCH::no;
    key.bySeparator = MATCH::no;
    addReader(key, [] { return std::make_unique<TEXTNUMVALREADER>(); });
    key.lineIndependent = MATCH::yes;
    key.bySeparator = MATCH::yes;
    addReader(key, [] { return std::make_unique<TEXTNUMBLOCKREADER>(true); });
    key.bySeparator = MATCH::no;
    addReader(key, [] { return std::make_unique<TEXTNUMBLOCKREADER>(false); });
}
