#include "foundation/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/runtime.h"

namespace {

// Widths and decimals beyond these are cut to them: no field of the
// program comes near, and the text buffers stay on the stack.
constexpr int kMaxWidth = 400;
constexpr int kMaxDecimals = 400;

// Puts the runtime's decimal separator to "." for one formatter call and
// back afterwards, on every path.
class PointSeparator {
public:
    PointSeparator() : previous_(platform::decimalSeparator()) {
        if (previous_ != '.')
            platform::setDecimalSeparator('.');
    }
    ~PointSeparator() {
        if (previous_ != '.')
            platform::setDecimalSeparator(previous_);
    }
    PointSeparator(const PointSeparator&) = delete;
    PointSeparator& operator=(const PointSeparator&) = delete;

private:
    char previous_;
};

// The fixed text of a number without padding.
struct FixedText {
    char s[320 + kMaxDecimals + 16];
    int len = 0;  // -1: not a finite number
    std::string_view view() const { return std::string_view(s, len < 0 ? 0 : len); }
};

// True when value lies exactly halfway between two multiples of 10^-d:
// 2 * value * 10^d is then an odd integer, which for value = odd * 2^L
// holds exactly when L = -(d + 1).
bool isHalfway(double value, int d) {
    if (value == 0.0 || !std::isfinite(value))
        return false;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int expField = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mant = bits & ((uint64_t(1) << 52) - 1);
    int e;
    if (expField == 0) {
        e = -1074;
    } else {
        mant |= uint64_t(1) << 52;
        e = expField - 1075;
    }
    return e + __builtin_ctzll(mant) == -(d + 1);
}

constexpr uint64_t kPow10u[] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull,
                                 10000000000000000000ull};

// The common case in exact integer arithmetic: value = m * 2^e, so
// value * 10^d = m * 10^d / 2^-e; the quotient rounded up when the
// remainder is at least half the divisor is the nearest, halves away from
// zero. False when the scaled value does not fit 64 bits (the caller then
// renders through std::to_chars).
bool fixedTextExact(double value, int d, FixedText& out) {
    if (d > 19)
        return false;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int expField = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((uint64_t(1) << 52) - 1);
    int e = -1074;
    if (expField != 0) {
        m |= uint64_t(1) << 52;
        e = expField - 1075;
    }
    uint64_t q;  // value * 10^d, rounded
    if (m == 0) {
        q = 0;
    } else if (e >= 0) {
        if (e > 10)
            return false;
        const unsigned __int128 n = static_cast<unsigned __int128>(m << e) * kPow10u[d];
        if (n >> 64)
            return false;
        q = static_cast<uint64_t>(n);
    } else {
        const int shift = -e;
        if (shift > 120)
            return false;
        const unsigned __int128 n = static_cast<unsigned __int128>(m) * kPow10u[d];
        unsigned __int128 quot = n >> shift;
        const unsigned __int128 rest = n - (quot << shift);
        if (rest >= (static_cast<unsigned __int128>(1) << (shift - 1)))
            ++quot;
        if (quot >> 64)
            return false;
        q = static_cast<uint64_t>(quot);
    }
    // Digits of q, at least d + 1 of them, the point before the last d.
    static const char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digits[24];  // backwards
    int nd = 0;
    while (q >= 100) {
        const unsigned pair = static_cast<unsigned>(q % 100);
        q /= 100;
        digits[nd++] = kPairs[pair * 2 + 1];
        digits[nd++] = kPairs[pair * 2];
    }
    if (q >= 10) {
        digits[nd++] = kPairs[q * 2 + 1];
        digits[nd++] = kPairs[q * 2];
    } else {
        digits[nd++] = static_cast<char>('0' + q);
    }
    const bool zero = nd == 1 && digits[0] == '0';
    while (nd < d + 1)
        digits[nd++] = '0';
    char* w = out.s;
    if (std::signbit(value) && !zero)
        *w++ = '-';
    for (int i = nd - 1; i >= 0; --i) {
        *w++ = digits[i];
        if (i == d && d > 0)
            *w++ = '.';
    }
    out.len = static_cast<int>(w - out.s);
    return true;
}

// value rounded to d decimals (halfway away from zero), "." as point, no
// "-" in front of a zero result.
void fixedText(double value, int d, FixedText& out) {
    if (!std::isfinite(value)) {
        out.len = -1;
        return;
    }
    if (fixedTextExact(value, d, out))
        return;
    char* const begin = out.s;
    char* const end = out.s + sizeof out.s;
    const bool negative = std::signbit(value);
    const double mag = std::fabs(value);
    char* digits = begin + 1;  // room for the sign
    char* last;
    if (isHalfway(mag, d)) {
        // Exact with one more decimal, ending in 5: drop it and round up.
        last = std::to_chars(digits, end, mag, std::chars_format::fixed, d + 1).ptr;
        --last;
        if (d == 0)
            --last;  // the point before the dropped digit
        char* q = last - 1;
        while (q >= digits) {
            if (*q == '.') {
                --q;
                continue;
            }
            if (*q == '9') {
                *q-- = '0';
                continue;
            }
            ++*q;
            break;
        }
        if (q < digits) {
            // Carried past the first digit: one digit more in front.
            std::memmove(digits + 1, digits, last - digits);
            *digits = '1';
            ++last;
        }
    } else {
        last = std::to_chars(digits, end, mag, std::chars_format::fixed, d).ptr;
    }
    bool zero = true;
    for (const char* q = digits; q < last && zero; ++q)
        zero = *q == '0' || *q == '.';
    char* first = digits;
    if (negative && !zero)
        *--first = '-';
    if (first != begin)
        std::memmove(begin, first, last - first);
    out.len = static_cast<int>(last - first);
}

std::string asterisks(int width) { return std::string(std::max(width, 0), '*'); }

// The fixed rendering: padded on the left with blanks to width; a longer
// text (or no finite number) becomes width asterisks.
std::string render(double value, int width, int d) {
    FixedText t;
    fixedText(value, d, t);
    if (t.len < 0 || t.len > width)
        return asterisks(width);
    std::string out(width, ' ');
    char* w = &out[width - t.len];
    for (int i = 0; i < t.len; ++i)
        w[i] = t.s[i];
    return out;
}

constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};

// Length of the rendering in 15 characters with d decimals, leading blanks
// removed; 16 when it does not fit.
int renderedLength(double value, int d) {
    // Without rendering when value is clearly inside a digit count (for 0
    // or 1 decimals): the rounding cannot carry it into one more digit nor
    // decide the sign of a zero. The margin is far above the error of the
    // subtraction for values below 10^13.
    const double a = std::fabs(value);
    if (d <= 1 && a < 1e13) {
        const double half = d == 0 ? 0.5 : 0.05;
        int k = 1;
        while (a >= kPow10[k])
            ++k;
        const bool clearOfCarry = kPow10[k] - a > 1.5 * half;
        const bool clearSign = !std::signbit(value) || a > 1.5 * half || a < 0.5 * half;
        if (clearOfCarry && clearSign) {
            const int sign = std::signbit(value) && a >= half ? 1 : 0;
            return sign + k + (d > 0 ? 1 + d : 0);
        }
    }
    FixedText t;
    fixedText(value, d, t);
    return (t.len < 0 || t.len > 15) ? 16 : t.len;
}

// Position of the point in the one-decimal rendering in 15 characters; 0
// when that rendering is asterisks.
int pointPosition(double value) {
    const int len = renderedLength(value, 1);
    return len > 15 ? 0 : len - 1;
}

void commaForPoint(std::string& s) {
    std::size_t at = s.find('.');
    if (at != std::string::npos)
        s[at] = ',';
}

int clampInt(double v, int lo, int hi, int dflt) {
    if (std::isnan(v))
        return dflt;
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return static_cast<int>(v);
}

double valueOf(const USUAL& u) {
    if (u.isNumber())
        return u.asNumber();
    if (u.isString())
        return readNumber(u.asString());
    return 0.0;
}

int lengthOf(const USUAL& u, int dflt) { return u.isNumber() ? clampInt(u.asNumber(), 0, kMaxWidth, dflt) : dflt; }
int decimalsOf(const USUAL& u) { return u.isNumber() ? clampInt(u.asNumber(), 0, kMaxDecimals, 2) : 2; }
bool logicOf(const USUAL& u) { return u.isLogic() && u.asLogic(); }

enum class Fixed { NUM, TAIL, BLANK, ZERO };

std::string formatFixed(Fixed kind, double value, int nLen, int nDec, bool comma) {
    PointSeparator point;
    nLen = std::clamp(nLen, 0, kMaxWidth);
    int d = std::clamp(nDec, 0, kMaxDecimals);
    int width;
    if (d > 0) {
        const int p = pointPosition(value);
        if (p + d > nLen)
            d = nLen - p;
        width = p + d;
        if (d < 0)
            d = 0;  // the whole number alone fills (or overflows) the field
    } else {
        width = kind == Fixed::NUM || kind == Fixed::TAIL ? std::min(renderedLength(value, 0), 15) : nLen;
    }
    if (kind == Fixed::BLANK || kind == Fixed::ZERO)
        width = nLen;
    std::string out = render(value, width, d);
    if (kind == Fixed::ZERO && out.find('-') != std::string::npos) {
        std::string rest;
        for (char c : out)
            if (c != ' ' && c != '-')
                rest.push_back(c);
        const int room = nLen - 1;
        out = "-";
        if (static_cast<int>(rest.size()) < room)
            out.append(room - rest.size(), '0');
        out += rest;
    } else if (kind == Fixed::ZERO) {
        std::replace(out.begin(), out.end(), ' ', '0');
    }
    if (comma && d >= 1)
        commaForPoint(out);
    if (kind == Fixed::TAIL && width < nLen)
        out.append(nLen - width, ' ');
    return out;
}

// NORMNUM up to the fitting into nMaxLen characters (steps before the
// comma).
std::string normalised(double value, int nMaxLen, bool cutZeros) {
    const int m = std::min(renderedLength(value, 0), 15);
    const int d = std::clamp(14 - m, 0, 12);
    FixedText t;
    fixedText(value, d, t);
    if (t.len < 0 || t.len > 15)
        return asterisks(nMaxLen);  // cannot be shown
    std::string c(t.s, t.len);
    const bool hasPoint = c.find('.') != std::string::npos;
    if (cutZeros && hasPoint && c.back() == '0')
        c.erase(c.find_last_not_of('0') + 1);
    if (c.back() == '.')
        c.push_back('0');
    else if (!hasPoint)
        c.append(".0");
    if (static_cast<int>(c.size()) <= nMaxLen)
        return c;
    if (c.size() >= 2 && c.compare(c.size() - 2, 2, ".0") == 0) {
        c.resize(c.size() - 2);
        return static_cast<int>(c.size()) > nMaxLen ? asterisks(nMaxLen) : c;
    }
    const int p = static_cast<int>(c.find('.')) + 1;
    if (p - 1 > nMaxLen)
        return asterisks(nMaxLen);
    return render(readNumber(c), nMaxLen, std::max(nMaxLen - p, 0));
}

std::string formatNorm(bool zeroPad, double value, int nMaxLen, bool cutZeros, bool comma) {
    PointSeparator point;
    nMaxLen = std::clamp(nMaxLen, 0, kMaxWidth);
    std::string c = normalised(value, nMaxLen, cutZeros);
    if (zeroPad) {
        if (!c.empty() && c[0] == '-') {
            const int room = nMaxLen - 1;
            if (static_cast<int>(c.size()) - 1 < room)
                c.insert(1, room - (c.size() - 1), '0');
        } else if (static_cast<int>(c.size()) < nMaxLen) {
            c.insert(0, nMaxLen - c.size(), '0');
        }
    }
    if (comma)
        commaForPoint(c);
    return c;
}

}  // namespace

std::string FORMNUM(const USUAL& uValue, const USUAL& nLen, const USUAL& nDec, const USUAL& lComma) {
    return formatFixed(Fixed::NUM, valueOf(uValue), lengthOf(nLen, 15), decimalsOf(nDec), logicOf(lComma));
}
std::string FORMNUM(double value, int nLen, int nDec, bool lComma) {
    return formatFixed(Fixed::NUM, value, nLen, nDec, lComma);
}

std::string FORMNUMTAIL(const USUAL& uValue, const USUAL& nLen, const USUAL& nDec, const USUAL& lComma) {
    return formatFixed(Fixed::TAIL, valueOf(uValue), lengthOf(nLen, 15), decimalsOf(nDec), logicOf(lComma));
}
std::string FORMNUMTAIL(double value, int nLen, int nDec, bool lComma) {
    return formatFixed(Fixed::TAIL, value, nLen, nDec, lComma);
}

std::string FORMNUMBLANK(const USUAL& uValue, const USUAL& nLen, const USUAL& nDec, const USUAL& lComma) {
    return formatFixed(Fixed::BLANK, valueOf(uValue), lengthOf(nLen, 15), decimalsOf(nDec), logicOf(lComma));
}
std::string FORMNUMBLANK(double value, int nLen, int nDec, bool lComma) {
    return formatFixed(Fixed::BLANK, value, nLen, nDec, lComma);
}

std::string FORMNUMZERO(const USUAL& uValue, const USUAL& nLen, const USUAL& nDec, const USUAL& lComma) {
    return formatFixed(Fixed::ZERO, valueOf(uValue), lengthOf(nLen, 15), decimalsOf(nDec), logicOf(lComma));
}
std::string FORMNUMZERO(double value, int nLen, int nDec, bool lComma) {
    return formatFixed(Fixed::ZERO, value, nLen, nDec, lComma);
}

std::string NORMNUM(const USUAL& uValue, const USUAL& nMaxLen, const USUAL& lCutZeros, const USUAL& lComma) {
    return formatNorm(false, valueOf(uValue), lengthOf(nMaxLen, 15), logicOf(lCutZeros), logicOf(lComma));
}
std::string NORMNUM(double value, int nMaxLen, bool lCutZeros, bool lComma) {
    return formatNorm(false, value, nMaxLen, lCutZeros, lComma);
}

std::string NORMNUMZERO(const USUAL& uValue, const USUAL& nMaxLen, const USUAL& lCutZeros, const USUAL& lComma) {
    return formatNorm(true, valueOf(uValue), lengthOf(nMaxLen, 15), logicOf(lCutZeros), logicOf(lComma));
}
std::string NORMNUMZERO(double value, int nMaxLen, bool lCutZeros, bool lComma) {
    return formatNorm(true, value, nMaxLen, lCutZeros, lComma);
}

double INTEG(double nValue) { return std::trunc(nValue); }

double readNumber(std::string_view text) {
    const char* const begin = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && begin[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (begin[i] == '+' || begin[i] == '-')) {
        negative = begin[i] == '-';
        ++i;
    }
    // Digits and at most one point; the first "," of the text stands for
    // the point (a second one, or a "," after the point, ends the number).
    const std::size_t start = i;
    std::size_t comma = std::string_view::npos;
    bool point = false, any = false;
    for (; i < n; ++i) {
        const char c = begin[i];
        if (c >= '0' && c <= '9') {
            any = true;
        } else if ((c == '.' || (c == ',' && comma == std::string_view::npos)) && !point) {
            point = true;
            if (c == ',')
                comma = i;
        } else {
            break;
        }
    }
    if (!any)
        return 0.0;
    // Up to 15 significant digits and 22 decimals: the digits as a whole
    // number and the power of ten are both exact doubles, so one division
    // gives the correctly rounded value.
    static constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    {
        uint64_t mantissa = 0;
        int significant = 0, decimals = 0;
        bool afterPoint = false, fits = true;
        for (std::size_t k = start; k < i; ++k) {
            const char c = begin[k];
            if (c == '.' || c == ',') {
                afterPoint = true;
                continue;
            }
            if (afterPoint)
                ++decimals;
            if (mantissa == 0 && c == '0')
                continue;  // leading zeros
            if (++significant > 15) {
                fits = false;
                break;
            }
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        }
        if (fits && decimals <= 22) {
            const double value = static_cast<double>(mantissa) / kExactPow10[decimals];
            return negative ? -value : value;
        }
    }
    std::string copy;
    const char* b = begin + start;
    const char* e = begin + i;
    if (comma != std::string_view::npos) {
        copy.assign(b, e);
        copy[comma - start] = '.';
        b = copy.data();
        e = b + copy.size();
    }
    double value = 0.0;
    auto r = std::from_chars(b, e, value, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
        // Too many integer digits for a double, or too small to be one.
        const char* dot = std::find(b, e, '.');
        const char* nz = std::find_if(b, dot, [](char c) { return c != '0'; });
        value = dot - nz > 300 ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

std::string renderFixed(double value, int width, int decimals) {
    return render(value, std::clamp(width, 0, kMaxWidth), std::clamp(decimals, 0, kMaxDecimals));
}

// ---------------------------------------------------------------- sexagesimal rounding

namespace {

// The value rounded to the decimals by the formatters' own rule.
double roundDecimals(double value, uint16_t decimals) {
    if (!std::isfinite(value))
        return value;
    const std::string text = renderFixed(value, 400, std::min<int>(decimals, 340));
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos || text[start] == '*')
        return value;
    double rounded = value;
    const char* first = text.data() + start;
    const std::from_chars_result r = std::from_chars(first, text.data() + text.size(), rounded);
    return r.ec == std::errc() ? rounded : value;
}

// A sexagesimal part of 60 to 99 of the packed value (unit 1: the last two
// digits before the point, unit 100: the two before those) carried into
// the next part; the packed number of a negative angle is negative.
double carryPart(double v, double unit) {
    const double part = std::fabs(INTEG(v / unit) - INTEG(v / (unit * 100)) * 100);
    if (part > 59)
        v += (v < 0 ? -40 : 40) * unit;
    return v;
}

}  // namespace

double GRADROUNDG(double nValue, uint16_t nDecimals) {
    const double v = roundDecimals(nValue, nDecimals);
    if (!std::isfinite(v))
        return v;
    return carryPart(carryPart(v, 1), 100);
}

double GRADROUNDN(double nValue, uint16_t nDecimals) {
    const double v = roundDecimals(nValue, nDecimals);
    if (!std::isfinite(v))
        return v;
    return carryPart(v, 1);
}
