/*
 * Trimming, ASCII and code page 1252 case mapping, ASCII-only case-insensitive matching,
 * leading-integer parsing and line splitting, none of them reading the locale. The string case
 * functions run the one-byte mappings over a copy through the folded template. Both no-case
 * searches compare through lowerAscii, so bytes above 0x7F match only themselves.
 */
#include "foundation/text.h"

#include <charconv>
#include <utility>

namespace text {

std::string trimmed(std::string_view s, std::string_view chars) {
    const std::size_t first = s.find_first_not_of(chars);
    if (first == std::string_view::npos)
        return {};
    // first was found, so find_last_not_of finds a byte at or after it and the length is at least
    // 1.
    return std::string(s.substr(first, s.find_last_not_of(chars) - first + 1));
}

std::string trimmedRight(std::string_view s, std::string_view chars) {
    const std::size_t last = s.find_last_not_of(chars);
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string trimmedLeft(std::string_view s, std::string_view chars) {
    const std::size_t first = s.find_first_not_of(chars);
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

bool isBlank(std::string_view s, std::string_view chars) {
    return s.find_first_not_of(chars) == std::string_view::npos;
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

std::string_view field(std::string_view s, std::size_t from, std::size_t width) {
    // substr would throw for from past the end, and it cuts width to what is left, so field("abc",
    // 1, 5) is "bc".
    return from >= s.size() ? std::string_view() : s.substr(from, width);
}

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char upperAnsi(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    // ASCII small letters and 0xE0..0xFE shift down 0x20, except 0xF7, which stays.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char>(c - 0x20);
    // These three pair with the bytes 0x10 lower, and 0xFF with 0x9F, outside the 0x20 pattern.
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return static_cast<char>(c - 0x10);
    if (c == 0xFF)
        return static_cast<char>(0x9F);
    return ch;
}

char lowerAnsi(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    // The exact reverse of upperAnsi: 0xD7 stays here as 0xF7 does there.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char>(c + 0x20);
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<char>(c + 0x10);
    if (c == 0x9F)
        return static_cast<char>(0xFF);
    return ch;
}

namespace {

// The mapping is a template argument, so each of the four string functions gets its own loop
// calling the one-byte function directly.
template <char (*fold)(char)>
std::string folded(std::string s) {
    for (char& c : s)
        c = fold(c);
    return s;
}

}  // namespace

std::string upperAscii(std::string s) { return folded<upperAscii>(std::move(s)); }
std::string lowerAscii(std::string s) { return folded<lowerAscii>(std::move(s)); }
std::string upperAnsi(std::string s) { return folded<upperAnsi>(std::move(s)); }
std::string lowerAnsi(std::string s) { return folded<lowerAnsi>(std::move(s)); }

namespace {

bool sameLetterNoCase(char a, char b) { return lowerAscii(a) == lowerAscii(b); }

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameLetterNoCase(a[i], b[i]))
            return false;
    return true;
}

}  // namespace

bool containsNoCase(std::string_view s, std::string_view what) {
    if (what.size() > s.size())
        return false;
    // Tries every start offset with a full compare. An empty what matches at offset 0, even in an
    // empty s.
    for (std::size_t i = 0; i + what.size() <= s.size(); ++i)
        if (equalNoCase(s.substr(i, what.size()), what))
            return true;
    return false;
}

bool endsWithNoCase(std::string_view s, std::string_view tail) {
    return tail.size() <= s.size() && equalNoCase(s.substr(s.size() - tail.size()), tail);
}

int leadingInt(std::string_view s) {
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return 0;
    // from_chars takes a minus but no plus.
    if (s[i] == '+' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9')
        ++i;
    int value = 0;
    // from_chars stops at the first non-digit and keeps what it read. Example: " +12ab" skips the
    // blank and the plus and returns 12. In " +x" the plus stays and is rejected, giving 0, and a
    // value past int range gives result_out_of_range and 0.
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), value);
    return r.ec == std::errc() ? value : 0;
}

std::vector<std::string> splitLines(std::string_view s) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t end = s.find('\n', pos);
        // next is taken before end moves back over a CR, so the CR of a CR LF end leaves the line
        // but the scan still resumes after the LF. Example: "a\r\n\nb" gives "a", "", "b".
        const std::size_t next = end == std::string_view::npos ? s.size() : end + 1;
        if (end == std::string_view::npos)
            end = s.size();
        if (end > pos && s[end - 1] == '\r')
            --end;
        lines.emplace_back(s.substr(pos, end - pos));
        pos = next;
    }
    return lines;
}

bool readLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    // getline has already removed the LF; only one CR right before it is taken off, and a last
    // line that ends in CR without an LF loses that CR too.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

}  // namespace text
