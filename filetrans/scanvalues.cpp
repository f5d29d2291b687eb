#include "filetrans/scanvalues.h"

#include <charconv>

#include "foundation/numbers.h"
#include "foundation/strings.h"

std::string trimBlanks(const std::string& s) { return FASTALLTRIMCHAR(s, " "); }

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

bool gluedBefore(const std::string& t, std::size_t begin) {
    if (begin == 0 || begin > t.size())
        return false;
    std::size_t i = begin - 1;
    if (t[i] == '.')
        return true;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(t[i]))
        return false;
    while (i > 0 && letter(t[i]))
        --i;
    return !letter(t[i]) && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.');
}

bool outsideLimits(double value, const std::string& minText, const std::string& maxText) {
    if (!trimBlanks(minText).empty() && value < readNumber(minText))
        return true;
    if (!trimBlanks(maxText).empty() && value > readNumber(maxText))
        return true;
    return false;
}
