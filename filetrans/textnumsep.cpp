#include "filetrans/textnumsep.h"

#include <charconv>
#include <cstddef>

#include "filetrans/linesource.h"
#include "filetrans/scanvalues.h"
#include "foundation/csv.h"
#include "foundation/lineread.h"
#include "foundation/numbers.h"
#include "foundation/strings.h"
#include "platform/runtime.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The separator at index p qualifies: a digit to its left (over one quote,
// blanks and points) and to its right (over one quote, blanks, signs and
// points).
bool separatorQualifies(const std::string& t, std::size_t p, std::size_t sepLength) {
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(p) - 1;
    if (i >= 0 && t[static_cast<std::size_t>(i)] == '"')
        --i;
    while (i >= 0 && (t[static_cast<std::size_t>(i)] == ' ' || t[static_cast<std::size_t>(i)] == '.'))
        --i;
    if (i < 0 || !isDigit(t[static_cast<std::size_t>(i)]))
        return false;
    std::size_t j = p + sepLength;
    if (j < t.size() && t[j] == '"')
        ++j;
    while (j < t.size() && (t[j] == ' ' || t[j] == '+' || t[j] == '-' || t[j] == '.'))
        ++j;
    return j < t.size() && isDigit(t[j]);
}

}  // namespace

NUMSEPSETTINGS numSepSettingsOf(const RUNSETTINGS& w) {
    NUMSEPSETTINGS s;
    takeValueSettings(w, s);
    s.separator = w._CSEPARATORQUELL;
    s.textCopy = w._LTEXTKOPIE;
    s.pointNames = w._LPUNKTNAMEN;
    return s;
}

NUMSEPLINE parseNumSepLine(const NUMSEPSETTINGS& s, const std::string& lineAsRead) {
    NUMSEPLINE out;
    out.result = NUMSEPLINE::NONUMBER;
    const std::string& sep = s.separator;
    if (sep.empty())
        return out;
    std::string line = lineAsRead;

    // The fields in front of the coordinate part.
    if (s.position > 1) {
        const uint32_t at = FASTAT(sep, line, static_cast<uint16_t>(s.position - 1));
        if (at == 0) {
            if (s.textCopy)
                out.before += line;
            return out;
        }
        const std::size_t cut = at - 1 + sep.size();
        if (s.textCopy)
            out.before += line.substr(0, cut);
        line.erase(0, cut);
    }
    if (s.decimalComma)
        commaToPoint(line);

    const std::size_t p = line.find(sep);
    if (p == std::string::npos || !separatorQualifies(line, p, sep.size()))
        return out;

    // First value, backwards from the separator.
    std::ptrdiff_t start = static_cast<std::ptrdiff_t>(p) - 1;
    if (start >= 0 && line[static_cast<std::size_t>(start)] == '"')
        --start;
    std::string first;
    std::ptrdiff_t begin = 0;
    if (start < 0 || !scanBackward(line, start, '.', first, begin))
        return out;
    if (s.textCopy) {
        std::ptrdiff_t b = begin - 1;
        if (b >= 0 && line[static_cast<std::size_t>(b)] == '"')
            --b;
        if (b >= 0)
            out.before += line.substr(0, static_cast<std::size_t>(b + 1));
    }
    const double firstValue = scannedNumber(first);
    if (s.outsideFirst(firstValue)) {
        out.result = NUMSEPLINE::OUTSIDE;
        return out;
    }

    // Second value, forwards from the separator.
    std::size_t from = p + sep.size();
    if (from < line.size() && line[from] == '"')
        ++from;
    std::string second;
    std::size_t end = 0;
    if (!scanForward(line, from, second, end))
        return out;
    const double secondValue = scannedNumber(second);
    if (s.outsideSecond(secondValue)) {
        out.result = NUMSEPLINE::OUTSIDE;
        return out;
    }

    // The height: after the next separator, or from the start of the rest.
    double height = 0.0;
    if (s.threeD) {
        const std::string rest = line.substr(end);
        const std::size_t p2 = rest.find(sep);
        std::size_t hFrom = p2 == std::string::npos ? 0 : p2 + sep.size();
        if (hFrom < rest.size() && rest[hFrom] == '"')
            ++hFrom;
        std::string h;
        std::size_t hEnd = 0;
        if (!scanForward(rest, hFrom, h, hEnd))
            return out;
        height = scannedNumber(h);
        end += hEnd;
    }

    if (s.textCopy) {
        if (end < line.size() && line[end] == '"')
            ++end;
        if (end < line.size())
            out.after += line.substr(end);
    }
    if (s.pointNames) {
        if (s.nameField != 0)
            out.name = trimBlanks(FASTTOKENCSVCOUNT(lineAsRead, sep, "\"", s.nameField));
        if (s.descriptionField != 0)
            out.description = trimBlanks(FASTTOKENCSVCOUNT(lineAsRead, sep, "\"", s.descriptionField));
    }
    out.x = s.swapped ? secondValue : firstValue;
    out.y = s.swapped ? firstValue : secondValue;
    out.h = height;
    out.result = NUMSEPLINE::READ;
    return out;
}

void TEXTNUMSEPREADER::SETUP(const RUNSETTINGS& settings) { settings_ = numSepSettingsOf(settings); }

void TEXTNUMSEPREADER::VALUES(const std::string& line, LINEVALUES& out) const {
    out = parseNumSepLine(settings_, line);
}

void registerTextNumSepReader() {
    SOURCEKEY key;
    key.type = FILETYPE::text;
    key.alphanumeric = MATCH::no;
    key.lineIndependent = MATCH::no;
    key.bySeparator = MATCH::yes;
    addReader(key, [] { return std::make_unique<TEXTNUMSEPREADER>(); });
}
