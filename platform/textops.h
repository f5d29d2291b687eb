// The platform layer's own small text helpers (code above it uses
// foundation/text.h). Bytes in, bytes out; no locale is consulted.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text without the bytes of chars at both ends / at the end.
inline std::string trimChars(std::string_view s, std::string_view chars) {
    const std::size_t first = s.find_first_not_of(chars);
    if (first == std::string_view::npos)
        return {};
    return std::string(s.substr(first, s.find_last_not_of(chars) - first + 1));
}

inline std::string trimRightChars(std::string_view s, std::string_view chars) {
    const std::size_t last = s.find_last_not_of(chars);
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

// a-z to A-Z / A-Z to a-z; other bytes stay.
inline std::string asciiUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

inline std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace platform
