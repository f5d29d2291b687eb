#include "filetrans/textalpha.h"

#include <algorithm>

#include "filetrans/linesource.h"
#include "filetrans/scanvalues.h"
#include "foundation/strings.h"
#include "foundation/text.h"
#include "platform/runtime.h"

namespace {

constexpr std::size_t kSearchWindow = 1000;
constexpr std::size_t kRecordWindow = 100;
// Bytes read behind a full search window when a height may run on there.
constexpr std::size_t kLookAhead = 20;
constexpr std::size_t kShortest = 3;
constexpr std::size_t npos = std::string::npos;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAlnum(char c) { return isDigit(c) || isLetter(c); }
bool isSign(char c) { return c == '+' || c == '-'; }

bool blankKind(ALPHAKIND k) { return k == ALPHAKIND::sepBlank || k == ALPHAKIND::valBlank; }
bool separatorKind(ALPHAKIND k) { return k == ALPHAKIND::sep || k == ALPHAKIND::sepBlank; }

// The number standing at from: digits, at most one point (a comma counts
// as one with comma) and a sign only as its first character. Its length;
// value is set only when it holds a digit (a lone sign or point is no
// number).
std::size_t numberAt(const std::string& t, std::size_t from, bool comma, bool& digit, double& value) {
    std::string text;
    bool point = false;
    digit = false;
    std::size_t k = from;
    for (; k < t.size(); ++k) {
        const char c = t[k];
        if (isDigit(c)) {
            digit = true;
            text += c;
        } else if ((c == '.' || (comma && c == ',')) && !point) {
            point = true;
            text += '.';
        } else if (isSign(c) && k == from) {
            text += c;
        } else {
            break;
        }
    }
    if (digit)
        value = scannedNumber(text);
    return k - from;
}

// A candidate before the separator at index sepAt, not reaching before
// from. Plain rule: one quote and blanks passed over, then a run of letters
// and digits with at least one of each and at least three characters. The
// twin: blanks passed over, one word or two words joined by one blank, at
// least three characters. blanksCount: the blanks passed over count
// towards the three (block readers). begin: index of the notation's first
// character.
bool candidateBefore(const std::string& t, std::size_t from, std::size_t sepAt, bool twin, bool blanksCount,
                     std::string& notation, std::size_t& begin) {
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(sepAt) - 1;
    const std::ptrdiff_t lo = static_cast<std::ptrdiff_t>(from);
    auto at = [&](std::ptrdiff_t k) { return t[static_cast<std::size_t>(k)]; };
    if (i >= lo && at(i) == '"')
        --i;
    std::size_t passed = 0;
    while (i >= lo && at(i) == ' ') {
        --i;
        ++passed;
    }
    const std::ptrdiff_t last = i;
    bool letter = false, digit = false;
    while (i >= lo && isAlnum(at(i))) {
        letter = letter || isLetter(at(i));
        digit = digit || isDigit(at(i));
        --i;
    }
    if (i == last)
        return false;
    if (twin && i >= lo && at(i) == ' ') {
        std::ptrdiff_t k = i - 1;
        while (k >= lo && isAlnum(at(k)))
            --k;
        if (k == i - 1)
            return false;  // the blank is not preceded by a word
        i = k;
    }
    const std::size_t length = static_cast<std::size_t>(last - i);
    if (length + (blanksCount ? passed : 0) < kShortest)
        return false;
    if (!twin && !(letter && digit))
        return false;
    begin = static_cast<std::size_t>(i + 1);
    notation = t.substr(begin, length);
    return true;
}

// The notation taken from the start of t by the column rules: letters and
// digits (the twin also one blank behind a letter or digit), at most width
// characters (0: no limit). Its length.
std::size_t takeColumnNotation(const std::string& t, std::size_t from, bool twin, uint16_t width,
                               bool& wordAfterBlank) {
    std::size_t k = from;
    bool blank = false;
    wordAfterBlank = false;
    while (k < t.size() && (width == 0 || k - from < width)) {
        const char c = t[k];
        if (isAlnum(c)) {
            if (blank)
                wordAfterBlank = true;
        } else if (twin && c == ' ' && !blank && k > from && isAlnum(t[k - 1])) {
            blank = true;
        } else {
            break;
        }
        ++k;
    }
    return k - from;
}

// The leading number of a height text; FALSE when it holds no digit.
bool leadingNumber(const std::string& t, double& value) {
    bool digit = false;
    numberAt(t, 0, false, digit, value);
    return digit;
}

std::string wordAtColumn(const std::string& line, uint16_t column) {
    uint32_t a = 0, b = 0;
    return trimBlanks(FASTTOKENWHITEPOS(line, " ;,\t", column, a, b));
}

// Height of a column line reader in the rest n behind the notation.
bool columnHeight(const ALPHASETTINGS& s, std::string n, ALPHALINE& out) {
    std::size_t j = 0;
    while (j < n.size() && !isDigit(n[j]))
        ++j;
    if (j == n.size())
        return false;
    if (j > 0 && j + 1 < n.size() && (isSign(n[j - 1]) || n[j - 1] == '.'))
        --j;
    while (j > 0 && n[j - 1] == ' ')
        --j;
    if (s.textCopy)
        out.betweenYZ = n.substr(0, j);
    n.erase(0, j);
    // The height field: blanks in front, then digits, one point and a
    // leading sign; the field ends at another character or at its width.
    std::size_t k = 1, b = 0, idx = 0;
    bool point = false;
    for (; idx < n.size(); ++idx) {
        const char c = n[idx];
        if (k == 1 && c == ' ') {
            ++b;
        } else if (isDigit(c)) {
            ++k;
        } else if (c == '.' && !point) {
            point = true;
            ++k;
        } else if (isSign(c) && k == 1) {
            ++k;
        } else {
            break;
        }
        if (k == s.heightWidth)
            break;
    }
    if (k == 1)
        return false;
    const std::string heightText = n.substr(std::min(b, n.size()), k);
    if (!leadingNumber(heightText, out.h))
        return false;
    if (s.textCopy && b + k < n.size())
        out.after = n.substr(b + k);
    return true;
}

}  // namespace

ALPHASETTINGS alphaSettingsOf(const RUNSETTINGS& w, ALPHAKIND kind) {
    ALPHASETTINGS s;
    takeValueSettings(w, s);
    s.kind = kind;
    s.separator = w._CSEPARATORQUELL;
    s.width = w._NZEICHENXANZAHL;
    s.heightWidth = w._NZEICHENZANZAHL;
    s.textCopy = w._LTEXTKOPIE;
    s.pointNames = w._LPUNKTNAMEN;
    return s;
}

ALPHALINE parseAlphaLine(const ALPHASETTINGS& s, const std::string& lineAsRead) {
    ALPHALINE out;
    const bool bySeparator = separatorKind(s.kind);
    const bool twin = blankKind(s.kind);
    const std::string& sep = s.separator;
    if (bySeparator && sep.empty())
        return out;

    // The coordinate part r: behind the leading fields or columns.
    std::string r = lineAsRead;
    if (s.position > 1) {
        std::size_t cut = 0;
        if (bySeparator) {
            const uint32_t at = FASTAT(sep, r, static_cast<uint16_t>(s.position - 1));
            if (at == 0) {
                if (s.textCopy)
                    out.before = r;
                return out;
            }
            cut = at - 1 + sep.size();
        } else {
            cut = std::min<std::size_t>(s.position - 1, r.size());
        }
        if (s.textCopy)
            out.before = r.substr(0, cut);
        r.erase(0, cut);
    }

    std::string rest;  // the text behind the notation's end (separator or notation)
    if (bySeparator) {
        std::size_t sAt = r.find(sep);
        bool appended = false;
        if (sAt == npos) {
            // The twin reads a notation that ends the line.
            if (!twin || r.size() < kShortest)
                return out;
            sAt = r.size();
            appended = true;
        }
        std::size_t begin = 0;
        if (!candidateBefore(r, 0, sAt, twin, false, out.notation, begin))
            return out;
        if (s.textCopy) {
            std::size_t b = begin;
            if (b > 0 && r[b - 1] == '"')
                --b;
            out.before += r.substr(0, b);
        }
        rest = appended ? std::string() : r.substr(sAt + sep.size());
        if (s.threeD) {
            bool digit = false;
            const std::size_t len = numberAt(rest, 0, false, digit, out.h);
            if (!digit)
                return out;
            rest.erase(0, len);
        }
        if (s.textCopy)
            out.after = rest;
    } else {
        std::size_t i = 0;
        if (!twin) {
            while (i < r.size() && !isDigit(r[i]))
                ++i;
            if (i == r.size())
                return out;
            while (i > 0 && isLetter(r[i - 1]))
                --i;
        } else {
            bool seen = false;
            for (; i < r.size(); ++i) {
                if (r[i] == ' ' && seen)
                    break;
                seen = seen || isAlnum(r[i]);
            }
            if (i == r.size())
                return out;
            while (i > 0 && isAlnum(r[i - 1]))
                --i;
        }
        bool wordAfterBlank = false;
        const std::size_t k = takeColumnNotation(r, i, twin, s.width, wordAfterBlank);
        if (k < kShortest || (twin && !wordAfterBlank))
            return out;
        if (s.textCopy)
            out.before += r.substr(0, i);
        out.notation = r.substr(i, k);
        rest = r.substr(i + k);
        if (s.threeD) {
            if (!columnHeight(s, rest, out))
                return out;
        } else if (s.textCopy) {
            out.after = rest;
        }
    }
    if (!s.threeD)
        out.h = 0.0;
    if (s.pointNames) {
        for (int n = 0; n < 2; ++n) {
            const uint16_t at = n == 0 ? s.nameField : s.descriptionField;
            if (at == 0)
                continue;
            std::string& field = n == 0 ? out.name : out.description;
            field = bySeparator ? trimBlanks(FASTTOKENWHITECOUNT3(lineAsRead, sep, at))
                                : wordAtColumn(lineAsRead, at);
        }
    }
    out.ok = true;
    return out;
}

LINEREADER::COPYRULES TEXTALPHALINEREADER::copyRules(const RUNSETTINGS& settings) const {
    COPYRULES r = LINEREADER::copyRules(settings);
    r.outsideCopy = false;
    return r;
}

void TEXTALPHALINEREADER::SETUP(const RUNSETTINGS& settings) { settings_ = alphaSettingsOf(settings, kind_); }

void TEXTALPHALINEREADER::VALUES(const std::string& line, LINEVALUES& out) const {
    ALPHALINE r = parseAlphaLine(settings_, line);
    if (!r.ok)
        return;  // NONUMBER
    out.result = LINEVALUES::READ;
    out.text = std::move(r.notation);
    out.h = r.h;
    out.before = std::move(r.before);
    out.betweenYZ = std::move(r.betweenYZ);
    out.after = std::move(r.after);
    out.name = std::move(r.name);
    out.description = std::move(r.description);
}

// ---------------------------------------------------------------- blocks

namespace {

// Nothing was found in the window: it is passed over, except that at the
// end of a full window a notation may begin that runs on into the next.
// kept: the length of the trailing stretch that may belong to it; a
// stretch longer than a record cannot be one and is passed over too.
int64_t passOver(std::size_t n, bool full, std::size_t kept) {
    if (full && kept > 0 && kept <= kRecordWindow && kept < n)
        return static_cast<int64_t>(n - kept);
    return static_cast<int64_t>(n);
}

template <typename Pred>
std::size_t trailing(const std::string& t, Pred pred) {
    std::size_t k = 0;
    while (k < t.size() && pred(t[t.size() - 1 - k]))
        ++k;
    return k;
}

// The height behind a column notation, taken from r at from. It belongs to
// the record only when no other notation stands between: the twin stops at
// any letter, the plain reader at a run of letters and digits that could be
// a notation of its own (a word of letters alone, like "h=", is passed
// over). A lone sign or point is passed over. npos: no height.
std::size_t heightBehind(const std::string& r, std::size_t from, bool twin, double& value) {
    std::size_t k = from;
    while (k < r.size()) {
        const char c = r[k];
        if (isLetter(c)) {
            if (twin)
                return npos;
            std::size_t e = k;
            bool digit = false;
            while (e < r.size() && isAlnum(r[e])) {
                digit = digit || isDigit(r[e]);
                ++e;
            }
            if (digit)
                return npos;
            k = e;
            continue;
        }
        if (isDigit(c) || isSign(c) || c == '.') {
            bool digit = false;
            double v = 0.0;
            const std::size_t len = numberAt(r, k, false, digit, v);
            if (!digit) {
                k += std::max<std::size_t>(len, 1);
                continue;
            }
            const std::size_t end = k + len;
            if (end < r.size() && isLetter(r[end])) {
                // The digits run on into letters: a notation, not a height.
                if (twin)
                    return npos;
                std::size_t a = end;
                while (a > k && isAlnum(r[a - 1]))
                    --a;
                std::size_t e = end;
                while (e < r.size() && isAlnum(r[e]))
                    ++e;
                if (e - a >= kShortest)
                    return npos;
            }
            value = v;
            return k;
        }
        ++k;
    }
    return npos;
}

ALPHABLOCK separatorBlock(const ALPHASETTINGS& s, const BLOCKREAD& read, int64_t& offset, bool& readFailed,
                          const std::string& raw) {
    ALPHABLOCK out;
    const bool twin = blankKind(s.kind);
    const std::string& sep = s.separator;
    const std::size_t n = raw.size();
    const bool full = n == kSearchWindow;
    std::string t = text::trimmedRight(raw);
    if (!full && !s.threeD)
        t += sep;  // a last notation without a separator behind it
    const std::size_t limit = t.size();
    bool extended = false;
    std::size_t p = 0;
    while (!sep.empty() && p < limit) {
        const std::size_t sAt = t.find(sep, p);
        if (sAt == npos || sAt >= limit)
            break;
        std::string notation;
        std::size_t begin = 0;
        bool accepted = candidateBefore(t, p, sAt, twin, twin, notation, begin);
        double h = 0.0;
        if (accepted && s.threeD) {
            const std::size_t from = sAt + sep.size();
            if (full && !extended && n < from + kLookAhead) {
                // The height may run on behind the window: the bytes there
                // are put behind the window as it was read.
                std::string more;
                const int64_t got = read(offset + static_cast<int64_t>(n), kLookAhead, more);
                if (got < 0) {
                    readFailed = true;
                    out.status = lesestatus::ERROR;
                    return out;
                }
                t = raw + more;
                while (t.size() > limit && t.back() == ' ')
                    t.pop_back();
                extended = true;
            }
            bool digit = false;
            numberAt(t, from, s.decimalComma, digit, h);
            accepted = digit;
        }
        if (accepted) {
            offset += static_cast<int64_t>(sAt + sep.size());
            out.status = lesestatus::READ;
            out.notation = notation;
            out.h = s.threeD ? h : 0.0;
            return out;
        }
        p = sAt + sep.size();
    }
    offset += passOver(n, full, trailing(raw, [](char c) { return isAlnum(c) || c == ' ' || c == '"'; }));
    out.status = lesestatus::PASSED;
    return out;
}

ALPHABLOCK columnBlock(const ALPHASETTINGS& s, const BLOCKREAD& read, int64_t& offset, bool& readFailed,
                       const std::string& raw) {
    ALPHABLOCK out;
    const bool twin = blankKind(s.kind);
    const std::size_t n = raw.size();
    const bool full = n == kSearchWindow;
    out.status = lesestatus::PASSED;
    std::size_t i = 0;
    if (!twin) {
        while (i < n && !isDigit(raw[i]))
            ++i;
        if (i == n) {
            offset += passOver(n, full, trailing(raw, isLetter));
            return out;
        }
        std::size_t j = i + 1;
        bool letter = false;
        while (j < n && isAlnum(raw[j])) {
            letter = letter || isLetter(raw[j]);
            ++j;
        }
        while (i > 0 && isLetter(raw[i - 1])) {
            letter = true;
            --i;
        }
        if (!letter) {
            // A run of digits alone; when it reaches the end of a full
            // window, letters may follow in the next one.
            if (full && j == n && i > 0)
                offset += static_cast<int64_t>(i);
            else
                offset += static_cast<int64_t>(std::min(j + 1, n));
            return out;
        }
    } else {
        bool seen = false;
        for (; i < n; ++i) {
            if (raw[i] == ' ' && seen)
                break;
            seen = seen || isAlnum(raw[i]);
        }
        if (i == n) {
            offset += passOver(n, full, trailing(raw, isAlnum));
            return out;
        }
        while (i > 0 && isAlnum(raw[i - 1]))
            --i;
    }
    offset += static_cast<int64_t>(i);

    // The notation read again from its first character.
    std::string r;
    const int64_t got = read(offset, kRecordWindow, r);
    if (got < 0) {
        readFailed = true;
        out.status = lesestatus::ERROR;
        return out;
    }
    if (got == 0) {
        out.status = lesestatus::END;
        return out;
    }
    bool wordAfterBlank = false;
    const std::size_t k = takeColumnNotation(r, 0, twin, s.width, wordAfterBlank);
    if (k < kShortest) {
        // Too short: passed over (at least one byte, so that a notation
        // behind it is found by the next call).
        offset += static_cast<int64_t>(std::max<std::size_t>(k, 1));
        return out;
    }
    out.notation = r.substr(0, k);
    if (!s.threeD) {
        offset += static_cast<int64_t>(k);
        out.status = lesestatus::READ;
        return out;
    }
    double h = 0.0;
    const std::size_t at = heightBehind(r, k, twin, h);
    if (at == npos) {
        // A notation without its height: an error of this record; the next
        // call goes on behind the notation.
        offset += static_cast<int64_t>(k);
        out.status = lesestatus::ERROR;
        return out;
    }
    bool digit = false;
    double v = 0.0;
    const std::size_t len = numberAt(r, at, false, digit, v);
    offset += static_cast<int64_t>(std::min(at + len + 1, r.size()));
    out.h = h;
    out.status = lesestatus::READ;
    return out;
}

}  // namespace

ALPHABLOCK alphaBlockNext(const ALPHASETTINGS& s, const BLOCKREAD& read, int64_t& offset, bool& readFailed) {
    readFailed = false;
    std::string window;
    const int64_t got = read(offset, kSearchWindow, window);
    ALPHABLOCK out;
    if (got < 0) {
        readFailed = true;
        out.status = lesestatus::ERROR;
        return out;
    }
    if (got == 0)
        return out;  // END
    return separatorKind(s.kind) ? separatorBlock(s, read, offset, readFailed, window)
                                 : columnBlock(s, read, offset, readFailed, window);
}

LESESTATUS TEXTALPHABLOCKREADER::READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) {
    if (readFailed_ || run.source <= 0)
        return lesestatus::END;
    if (!ready_) {
        settings_ = alphaSettingsOf(run.settings(), kind_);
        ready_ = true;
    }
    const platform::FileHandle h = run.source;
    const ALPHABLOCK r = alphaBlockNext(
        settings_,
        [h](int64_t offset, std::size_t count, std::string& out) { return readSourceBlock(h, offset, count, out); },
        run.readOffset, readFailed_);
    if (readFailed_) {
        readerError(run, error, runtext::kPoint, counter, runtext::kCannotOpen);
        return lesestatus::ERROR;
    }
    if (r.status == lesestatus::ERROR) {
        readerError(run, error, runtext::kPoint, counter, runtext::kNoCoordinate);
        return lesestatus::ERROR;
    }
    if (r.status != lesestatus::READ)
        return r.status;
    record = RECORD();
    record.text = r.notation;
    record.h = r.h;
    return lesestatus::READ;
}

void registerTextAlphaReaders() {
    struct Row {
        bool lineIndependent, bySeparator, blank;
        ALPHAKIND kind;
    };
    const Row rows[] = {
        {false, true, false, ALPHAKIND::sep},  {false, true, true, ALPHAKIND::sepBlank},
        {false, false, false, ALPHAKIND::val}, {false, false, true, ALPHAKIND::valBlank},
        {true, true, false, ALPHAKIND::sep},   {true, true, true, ALPHAKIND::sepBlank},
        {true, false, false, ALPHAKIND::val},  {true, false, true, ALPHAKIND::valBlank},
    };
    for (const Row& row : rows) {
        SOURCEKEY key;
        key.type = FILETYPE::text;
        key.alphanumeric = MATCH::yes;
        key.lineIndependent = row.lineIndependent ? MATCH::yes : MATCH::no;
        key.bySeparator = row.bySeparator ? MATCH::yes : MATCH::no;
        key.blankNotation = row.blank ? MATCH::yes : MATCH::no;
        const ALPHAKIND kind = row.kind;
        if (row.lineIndependent)
            addReader(key, [kind] { return std::make_unique<TEXTALPHABLOCKREADER>(kind); });
        else
            addReader(key, [kind] { return std::make_unique<TEXTALPHALINEREADER>(kind); });
    }
}
