/*
 * Byte-level search, replacement, trimming, word wrap, ANSI class selection and token splitting
 * over std::string_view, with positions counted from 1 in what callers see. Two scanner templates,
 * a run model and a field model, hand each token's byte offsets to a callback. The ARRAY builders,
 * the vector splitters, the word wrap and FASTTOKENWHITEPOS all sit on them, while
 * FASTTOKENWHITECOUNT3 walks the text itself. Every call builds its separator set afresh as a
 * ByteSet. FASTANSISELECT reads class and fold tables that are built once, on first use, and only
 * read after that.
 */
#include "foundation/strings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/codepages.h"
#include "foundation/numbers.h"

namespace {

// A token may hold at most this many bytes when the text goes on after it.
constexpr std::size_t kTokenLimit = 2048;

// The separator bytes of one call, as a 256-bit set.
class ByteSet {
public:
    explicit ByteSet(std::string_view bytes) {
        for (char c : bytes)
            set(static_cast<unsigned char>(c));
    }
    // One bit per byte value: the top two bits of the byte pick one of the four words and the low
    // six pick the bit. So ',' (0x2C, 44) is bit 44 of word 0, and each test is a shift and a
    // mask.
    void set(unsigned char c) { bits_[c >> 6] |= uint64_t(1) << (c & 63); }
    bool has(unsigned char c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }

private:
    uint64_t bits_[4] = {0, 0, 0, 0};
};

// Run model: calls emit(start, end) for each token (byte offsets, end
// exclusive) until emit returns false, max tokens were made, or a token
// reaches the limit with text after it (that token is not emitted).
template <typename Emit>
void scanRuns(std::string_view text, const ByteSet& seps, uint32_t max, Emit emit) {
    const std::size_t n = text.size();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    uint32_t count = 0;
    std::size_t i = 0;
    // Leading and repeated separators are skipped one byte at a time, so a run of them never makes
    // a token; the count checked here is of emitted tokens only.
    while (i < n && count < max) {
        if (seps.has(p[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < n) {
            // The limit is tested before the byte is looked at. So a token of exactly 2048 bytes
            // followed by anything, even a separator, ends the whole scan unemitted, while one
            // that ends with the text is still emitted.
            if (i - start == kTokenLimit)
                return;
            if (seps.has(p[i]))
                break;
            ++i;
        }
        ++count;
        if (!emit(start, i))
            return;
    }
}

// Field model: as scanRuns, but a separator that meets no token bytes gives
// an empty token, and a separator at the end gives nothing after it.
template <typename Emit>
void scanFields(std::string_view text, const ByteSet& seps, uint32_t max, Emit emit) {
    const std::size_t n = text.size();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    uint32_t count = 0;
    std::size_t i = 0;
    // No separators are skipped: each pass starts a token at i, so with "," the text ",a,,b,"
    // gives "", "a", "", "b".
    while (i < n && count < max) {
        const std::size_t start = i;
        while (i < n) {
            if (i - start == kTokenLimit)
                return;
            if (seps.has(p[i]))
                break;
            ++i;
        }
        ++count;
        if (!emit(start, i))
            return;
        // When the token ended at the end of the text, i passes n here and the loop stops, so a
        // final separator adds no empty token.
        ++i;  // past the separator (or the end)
    }
}

// An empty field stays an empty string even in numeric mode instead of being handed to readNumber.
USUAL tokenValue(std::string_view token, bool numeric) {
    if (numeric && !token.empty())
        return USUAL(readNumber(token));
    return USUAL(std::string(token));
}

ARRAY tokenArray(std::string_view text, std::string_view seps, uint16_t max, bool numeric, bool runs) {
    ARRAY result = makeArray();
    if (text.empty() || max == 0)
        return result;
    ByteSet set(seps);
    auto emit = [&](std::size_t s, std::size_t e) {
        result->push_back(tokenValue(text.substr(s, e - s), numeric));
        return true;
    };
    if (runs)
        scanRuns(text, set, max, emit);
    else
        scanFields(text, set, max, emit);
    return result;
}

// Existing strings of out are reused by assign, keeping their capacity; new ones are appended only
// past the old size.
void tokenList(std::string_view text, std::string_view seps, uint16_t max, std::vector<std::string>& out,
               bool runs) {
    std::size_t used = 0;
    if (!text.empty() && max > 0) {
        ByteSet set(seps);
        auto emit = [&](std::size_t s, std::size_t e) {
            if (used == out.size())
                out.emplace_back();
            out[used++].assign(text.data() + s, e - s);
            return true;
        };
        if (runs)
            scanRuns(text, set, max, emit);
        else
            scanFields(text, set, max, emit);
    }
    // Cuts out to the tokens of this call, dropping leftovers of an earlier, longer split; empty
    // text or max 0 leaves it empty.
    out.resize(used);
}

}  // namespace

// ---- search, replacement, trimming, number test, ring buffer, word wrap ----

uint32_t FASTAT(std::string_view cSearch, std::string_view cText, uint16_t nOccurrence) {
    // Example: "aa" in "aaaa" with nOccurrence 2: the first hit is at offset 0, the search
    // restarts at offset 1, hits there and returns position 2.
    const std::size_t m = cSearch.size();
    if (nOccurrence == 0 || m == 0 || cText.size() < m)
        return 0;
    const char* base = cText.data();
    const char* end = base + cText.size();
    const char* from = base;
    uint16_t found = 0;
    while (static_cast<std::size_t>(end - from) >= m) {
        // A one-byte pattern goes to memchr, a longer one to memmem; either gives the first hit at
        // or after from, or null.
        const void* hit = m == 1 ? std::memchr(from, cSearch[0], end - from)
                                 : memmem(from, end - from, cSearch.data(), m);
        if (!hit)
            return 0;
        const char* at = static_cast<const char*>(hit);
        if (++found == nOccurrence)
            return static_cast<uint32_t>(at - base + 1);
        from = at + 1;  // occurrences may overlap
    }
    return 0;
}

std::string& FASTREPLACE(std::string& cString, uint32_t nPos, std::string_view cReplace) {
    // 0 and 1 both mean offset 0, and the sum below is taken in 64 bits so a large nPos cannot
    // wrap and pass the fit test. Example: "abcdef", nPos 5, "XY" gives "abcdXY"; "XYZ" would end
    // past byte 6 and changes nothing.
    const uint64_t start = nPos == 0 ? 0 : uint64_t(nPos) - 1;
    if (start + cReplace.size() <= cString.size() && !cReplace.empty())
        std::memcpy(&cString[start], cReplace.data(), cReplace.size());
    return cString;
}

void FASTRING(std::string& cBuffer, uint32_t nBufLen, std::string_view cAppend, uint32_t nAppendLen) {
    // Both lengths are cut to what the strings hold and add also to the window length, so add
    // never exceeds len. Example: "abcde" with nBufLen 5 and "XY", 2: "cde" moves to the front and
    // "XY" fills the end, giving "cdeXY".
    std::size_t len = std::min<std::size_t>(nBufLen, cBuffer.size());
    std::size_t add = std::min<std::size_t>({nAppendLen, cAppend.size(), len});
    if (add == 0)
        return;
    std::memmove(&cBuffer[0], cBuffer.data() + add, len - add);
    std::memcpy(&cBuffer[len - add], cAppend.data(), add);
}

std::string FASTCHARREPLACE(std::string_view cText, std::string_view cFrom, std::string_view cTo) {
    std::string out(cText);
    const std::size_t k = std::min(cFrom.size(), cTo.size());
    if (k == 0 || out.empty())
        return out;
    // An identity map comes first, so bytes absent from cFrom pass unchanged; then each byte costs
    // one lookup. Example: cFrom "aa", cTo "xy" writes 'y' then 'x' for 'a', so 'a' becomes 'x'.
    std::array<unsigned char, 256> map;
    for (int c = 0; c < 256; ++c)
        map[c] = static_cast<unsigned char>(c);
    // Backwards, so that the first position of a repeated byte wins.
    for (std::size_t i = k; i-- > 0;)
        map[static_cast<unsigned char>(cFrom[i])] = static_cast<unsigned char>(cTo[i]);
    for (char& c : out)
        c = static_cast<char>(map[static_cast<unsigned char>(c)]);
    return out;
}

std::string FASTALLTRIMCHAR(std::string_view cText, std::string_view cChars) {
    ByteSet trim(cChars);
    // The blank joins the set here, so it is trimmed even when cChars is empty.
    trim.set(' ');
    std::size_t b = 0, e = cText.size();
    while (b < e && trim.has(static_cast<unsigned char>(cText[b])))
        ++b;
    while (e > b && trim.has(static_cast<unsigned char>(cText[e - 1])))
        --e;
    return std::string(cText.substr(b, e - b));
}

bool FASTISVAL(std::string_view cText) {
    bool sign = false, point = false;
    // The first digit decides at once. Before it only blanks (while no sign or point has
    // appeared), one sign (before any point) and one point are allowed. Example: " -.5" is true;
    // "-+1", "..5" and "" are false.
    for (char c : cText) {
        if (c >= '0' && c <= '9')
            return true;
        if (c == '.' && !point)
            point = true;
        else if ((c == '+' || c == '-') && !sign && !point)
            sign = true;
        else if (c == ' ' && !sign && !point)
            continue;
        else
            return false;
    }
    return false;
}

std::string FASTMAKELINES(std::string_view cText, uint16_t nWidth, std::string_view cIndent) {
    std::string out;
    std::size_t lineLen = 0;  // bytes of the current line, without a trailing blank
    bool first = true;
    ByteSet breaks(std::string_view(" \r\n"));
    // Blank, CR and LF are the breaks. The 1000-token cap stops the wrap after that many words,
    // and the 2048-byte limit ends it at an overlong word.
    scanRuns(cText, breaks, 1000, [&](std::size_t s, std::size_t e) {
        std::string_view word = cText.substr(s, e - s);
        // The first word is taken whatever its length. After that the test needs room for a blank
        // and the word with one byte to spare. With nWidth 10, the line "abc" (3) takes "defg"
        // (3+2+4 = 9), but "abc defg" (8) wraps before "hi" (8+2+2 = 12).
        if (first) {
            out.append(word);
            lineLen = word.size();
            first = false;
        } else if (lineLen + 2 + word.size() <= nWidth) {
            // the line counted with its blank, one more blank, the word
            out.push_back(' ');
            out.append(word);
            lineLen += 1 + word.size();
        } else {
            // A wrapped line starts with cIndent, whose length counts toward the next fit test.
            out.append("\r\n");
            out.append(cIndent);
            out.append(word);
            lineLen = cIndent.size() + word.size();
        }
        return true;
    });
    return out;
}

// ---- ANSI character folding ----

namespace {

struct AnsiTables {
    std::array<uint16_t, 256> classes{};
    std::array<char, 512> fold{};           // two bytes per byte value; only 0xC0..0xFF used
    std::array<unsigned char, 256> special{};  // replacement letter, 0 for none

    // Each byte value gets its class bits by range; 0x5F is both punctuation and underscore, so
    // selecting either class keeps it.
    AnsiTables() {
        for (int c = 0; c < 256; ++c) {
            uint16_t k = 0;
            if (c == 0x00) k |= ANSISEL_NUL;
            if (c >= 0x01 && c <= 0x1F) k |= ANSISEL_CONTROL;
            if (c == 0x20) k |= ANSISEL_BLANK;
            if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
                (c >= 0x7B && c <= 0x7F))
                k |= ANSISEL_PUNCT;
            if (c >= 0x30 && c <= 0x39) k |= ANSISEL_DIGIT;
            if (c >= 0x41 && c <= 0x5A) k |= ANSISEL_UPPER;
            if (c >= 0x61 && c <= 0x7A) k |= ANSISEL_LOWER;
            if (c >= 0x80 && c <= 0x9F) k |= ANSISEL_HIGH1;
            if (c >= 0xA0 && c <= 0xBF) k |= ANSISEL_HIGH2;
            if (c >= 0xC0 && c <= 0xDE) k |= ANSISEL_ACCUPPER;
            if ((c >= 0xE0 && c <= 0xFE) || c == 0xDF || c == 0xFF) k |= ANSISEL_ACCLOWER;
            if (c == 0x5F) k |= ANSISEL_UNDERSCORE;
            classes[c] = k;
        }
        // The two halves fill fold from 0xC0 and from 0xE0, two bytes for each of the 32 values in
        // a half; a blank second byte marks a one-letter fold. The assert checks 64 bytes plus the
        // terminator.
        static const char upperHalf[] = "A A A A AeA AeC E E E E I I I I DhN O O O O Oe\xD7 OeU U U UeY Thss";
        static const char lowerHalf[] = "a a a a aea aec e e e e i i i i dhn o o o o oe\xF7 oeu u u uey thy ";
        static_assert(sizeof upperHalf == 65 && sizeof lowerHalf == 65, "fold halves are 64 bytes");
        for (int i = 0; i < 64; ++i) {
            fold[(0xC0 * 2) + i] = upperHalf[i];
            fold[(0xE0 * 2) + i] = lowerHalf[i];
        }
        // Each listed byte is added to the special class and gets the letter at the same position
        // of letters as its replacement.
        const unsigned char specials[] = {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xA2};
        const char letters[] = "SCZsozyc";
        for (int i = 0; i < 8; ++i) {
            classes[specials[i]] |= ANSISEL_SPECIAL;
            special[specials[i]] = static_cast<unsigned char>(letters[i]);
        }
    }
};

// A function-local static, so the tables are built on the first call only and are read-only
// afterwards.
const AnsiTables& ansiTables() {
    static const AnsiTables tables;
    return tables;
}

}  // namespace

std::string FASTANSISELECT(std::string_view cText, uint32_t nMode) {
    if (cText.empty() || nMode == 0)
        return std::string(cText);
    // The low word of nMode selects classes and the high word holds the options; nMode 0 or empty
    // text has already returned the text unchanged.
    const uint32_t classes = nMode & 0xFFFF;
    std::string converted;
    // Conversion to ANSI from OEM (1) or UTF-8 (2) comes first, so the classes apply to the
    // converted bytes; OEM wins when both are set. If the conversion reports failure, the original
    // bytes are used.
    if (nMode & (ANSISEL_FROMOEM | ANSISEL_FROMUTF8)) {
        const int from = (nMode & ANSISEL_FROMOEM) ? 1 : 2;
        uint32_t len = 0;
        if (CONVMULTIBYTE2MULTIBYTE(std::string(cText), from, converted, len, 0))
            cText = converted;
    }
    // Each option is active only when a class it could change is selected, so folding with only
    // digits selected does nothing.
    const bool toUpper = (nMode & ANSISEL_TOUPPER) && (classes & (ANSISEL_LOWER | ANSISEL_ACCLOWER));
    const bool toLower = (nMode & ANSISEL_TOLOWER) && (classes & (ANSISEL_UPPER | ANSISEL_ACCUPPER));
    const bool fold = (nMode & ANSISEL_FOLD) && (classes & (ANSISEL_ACCUPPER | ANSISEL_ACCLOWER | ANSISEL_SPECIAL));
    const bool replaceSpecial = fold && (classes & ANSISEL_SPECIAL);
    // A blank takes precedence over "?"; 0 means a byte outside the classes is dropped.
    const char other = (nMode & ANSISEL_BLANKOTHERS) ? ' ' : (nMode & ANSISEL_QUERYOTHERS) ? '?' : 0;
    const AnsiTables& t = ansiTables();

    std::string out;
    // Reserves twice the input, since a fold may write two bytes per input byte.
    out.reserve(cText.size() * 2);
    for (char ch : cText) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Class membership is tested on the original byte, before any case change.
        if (!(t.classes[c] & classes)) {
            if (other)
                out.push_back(other);
            continue;
        }
        unsigned char o = c;
        if (toUpper && ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE)))
            o = static_cast<unsigned char>(c - 0x20);
        if (toLower && ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE)))
            o = static_cast<unsigned char>(c + 0x20);
        // The branch is chosen by the original c but looks up the case-changed o. So every
        // selected byte from 0xC0 up is replaced from the fold table and never reaches the special
        // replacement.
        if (fold && c >= 0xC0) {
            char first = t.fold[o * 2];
            char second = t.fold[o * 2 + 1];
            // Under toUpper a second letter is raised by 0x20, and for 0xDF, which the case step
            // leaves as it is, the first letter too.
            if (toUpper) {
                if (c == 0xDF)
                    first = static_cast<char>(first - 0x20);
                if (second != ' ')
                    second = static_cast<char>(second - 0x20);
            }
            out.push_back(first);
            if (second != ' ')
                out.push_back(second);
        } else if (replaceSpecial && t.special[c]) {
            out.push_back(static_cast<char>(t.special[c]));
        } else {
            out.push_back(static_cast<char>(o));
        }
    }
    return out;
}

// ---- token splitting ----

ARRAY FASTTOKENWHITEARRAY(std::string_view cText, std::string_view cSeps, uint16_t nMax, bool lNumeric) {
    return tokenArray(cText, cSeps, nMax, lNumeric, true);
}

ARRAY FASTTOKENWHITEARRAY3(std::string_view cText, std::string_view cSeps, uint16_t nMax) {
    return tokenArray(cText, cSeps, nMax, false, true);
}

ARRAY FASTTOKENSEPARRAY(std::string_view cText, std::string_view cSeps, uint16_t nMax, bool lNumeric) {
    return tokenArray(cText, cSeps, nMax, lNumeric, false);
}

ARRAY FASTTOKENSEPARRAY3(std::string_view cText, std::string_view cSeps, uint16_t nMax) {
    return tokenArray(cText, cSeps, nMax, false, false);
}

void splitTokenRuns(std::string_view text, std::string_view seps, uint16_t max, std::vector<std::string>& out) {
    tokenList(text, seps, max, out, true);
}

void splitTokenFields(std::string_view text, std::string_view seps, uint16_t max, std::vector<std::string>& out) {
    tokenList(text, seps, max, out, false);
}

std::string FASTTOKENWHITECOUNT3(std::string_view cText, std::string_view cSeps, uint16_t nToken) {
    if (nToken == 0)
        return {};
    ByteSet seps(cSeps);
    const std::size_t n = cText.size();
    const auto* p = reinterpret_cast<const unsigned char*>(cText.data());
    // Walks the text itself instead of using scanRuns, so tokens before the wanted one are skipped
    // whatever their length. Example: "  ab  cd" with nToken 2 gives "cd"; nToken 3 gives "".
    uint32_t count = 0;
    std::size_t i = 0;
    while (i < n) {
        if (seps.has(p[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        ++count;
        if (count == nToken) {
            // Only the wanted token is held to the limit.
            for (; i < n; ++i) {
                // Only the wanted token is checked: reaching 2048 bytes with more text after it
                // gives "".
                if (i - start == kTokenLimit)
                    return {};
                if (seps.has(p[i]))
                    break;
            }
            return std::string(cText.substr(start, i - start));
        }
        while (i < n && !seps.has(p[i]))
            ++i;
    }
    return {};
}

std::string FASTTOKENWHITEPOS(std::string_view cText, std::string_view cSeps, uint32_t nFrom, uint32_t& nStart,
                              uint32_t& nEnd) {
    // from is the 0-based offset. Scanning the substring from there makes a token that runs across
    // nFrom start at nFrom.
    const std::size_t from = nFrom == 0 ? 0 : std::size_t(nFrom) - 1;
    std::size_t s = 0, e = 0;
    bool found = false;
    if (from < cText.size()) {
        ByteSet set(cSeps);
        // max 1 and the false return stop the scan at the first token; an overlong first token
        // leaves found false.
        scanRuns(cText.substr(from), set, 1, [&](std::size_t a, std::size_t b) {
            s = from + a;
            e = from + b;
            found = true;
            return false;
        });
    }
    if (!found) {
        nStart = 0;
        nEnd = 0;
        return {};
    }
    // Adding 1 makes the 0-based start a 1-based position, and the exclusive 0-based end already
    // equals the 1-based position of the last byte. Example: "  ab cd" from 1 gives "ab", nStart
    // 3, nEnd 4.
    nStart = static_cast<uint32_t>(s + 1);
    nEnd = static_cast<uint32_t>(e);
    return std::string(cText.substr(s, e - s));
}
