/*
 * Finds value texts in coordinate lines and turns them into numbers. scanForward and scanBackward
 * walk from an index over blanks, one sign, digits and one decimal character, and return the
 * trimmed text with its end or begin index. scannedNumber converts such a text to a double, with a
 * point as the decimal character. takeValueSettings copies the settings that all coordinate
 * readers share.
 */
#include "filetrans/scanvalues.h"

#include <algorithm>
#include <charconv>

#include "foundation/numbers.h"
#include "foundation/strings.h"
#include "foundation/text.h"

std::string trimBlanks(const std::string& s) { return text::trimmed(s); }

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Blanks and a sign count only before anything else was taken: "  -12.5x" from 0 gives "-12.5"
// with end 7, and "12-3" stops at the "-". On FALSE, end and value stay untouched.
bool scanForward(const std::string& t, std::size_t s, std::string& value, std::size_t& end) {
    bool taken = false, point = false, digit = false;
    std::size_t k = s;
    for (; k < t.size(); ++k) {
        const char c = t[k];
        if (isDigit(c))
            taken = digit = true;
        else if (c == '.' && !point)
            point = taken = true;
        else if ((c == '-' || c == '+') && !taken)
            taken = true;
        else if (c == ' ' && !taken)
            continue;
        else
            break;
    }
    // A lone sign or point is no value: the record has no number.
    if (!digit)
        return false;
    end = k;
    value = trimBlanks(t.substr(s, k - s));
    return true;
}

// s must index a character of t. A sign ends the walk and belongs to the value, while any other
// character ends it without belonging: "x-12" from 3 gives "-12" with begin 1, and "ab 3.5 " from
// 6 with "." gives "3.5" with begin 3.
bool scanBackward(const std::string& t, std::ptrdiff_t s, char dc, std::string& value, std::ptrdiff_t& begin) {
    bool taken = false, point = false, digit = false;
    std::ptrdiff_t k = s;
    begin = 0;
    for (; k >= 0; --k) {
        const char c = t[static_cast<std::size_t>(k)];
        if (isDigit(c)) {
            taken = digit = true;
        } else if (c == dc && !point) {
            point = taken = true;
        } else if ((c == '-' || c == '+') && taken) {
            begin = k;
            break;
        } else if (c == ' ' && !taken) {
            continue;
        } else {
            begin = k + 1;
            break;
        }
    }
    if (!digit)
        return false;
    if (k < 0)
        begin = 0;
    value = trimBlanks(t.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(s - begin + 1)));
    return true;
}

void takeValueSettings(const RUNSETTINGS& w, VALUESETTINGS& s) {
    s.position = w._NLESEPOSITION;
    s.decimalComma = w._LDEZIKOMMAQ;
    s.swapped = w._LKOORDVERTAUSCHTQ;
    s.limits = w._LWERTBESCHRAENKEN;
    s.xMin = w._CXMIN;
    s.xMax = w._CXMAX;
    s.yMin = w._CYMIN;
    s.yMax = w._CYMAX;
    s.nameField = w._NPUNKTBEZPOS;
    s.descriptionField = w._NPUNKTBESPOS;
    s.threeD = w.threeD;
}

void commaToPoint(std::string& t) { std::replace(t.begin(), t.end(), ',', '.'); }

// The sign is taken off first, so a leading "+" works too, and a missing leading digit is added:
// "-.5" gives -0.5. Characters behind the number are ignored, and an unreadable text gives 0.
double scannedNumber(const std::string& text) {
    std::string t = trimBlanks(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    if (t.empty() || t == ".")
        return 0.0;
    if (t[0] == '.')
        t.insert(0, "0");
    double v = 0.0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return negative ? -v : v;
}

bool gluedToNumber(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_';
}

// set is declared before value, so it is already initialized when value's initializer tests it.
VALUELIMIT::VALUELIMIT(std::string_view text) : set(!text::isBlank(text)), value(set ? readNumber(text) : 0.0) {}
