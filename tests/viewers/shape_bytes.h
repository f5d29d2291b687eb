// Byte encodings of the shapefile format for tests that write shapefiles
// byte by byte: big-endian and little-endian 32-bit integers and
// little-endian doubles.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace viewertest {

inline std::string be32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                       static_cast<char>(u)};
}
inline std::string le32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                       static_cast<char>(u >> 24)};
}
inline std::string led(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    std::string s;
    for (int k = 0; k < 8; ++k)
        s += static_cast<char>(u >> (8 * k));
    return s;
}

}  // namespace viewertest
