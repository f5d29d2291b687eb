#include "gps/nmea.h"

#include <cmath>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/strings.h"
#include "foundation/text.h"

namespace gps {

namespace {

// Longer than any sentence a receiver sends (82 characters by the standard,
// some receivers a little more).
constexpr std::size_t longestSentence = 200;

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

std::uint16_t toCount(double v) {
    if (!(v >= 0.0))
        return 0;
    if (v > 65535.0)
        return 65535;
    return static_cast<std::uint16_t>(v);
}

}  // namespace

std::string NMEACHECKSUM(std::string_view body) {
    unsigned x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    static const char digits[] = "0123456789ABCDEF";
    return std::string{digits[(x >> 4) & 0xF], digits[x & 0xF]};
}

bool NMEASENTENCEOK(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    // "$", an address of at least five characters, "*" and two digits.
    if (line.size() < 9 || line.size() > longestSentence || line.front() != '$')
        return false;
    std::size_t star = line.size() - 3;
    if (line[star] != '*')
        return false;
    std::string_view body = line.substr(1, star - 1);
    for (char c : body) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126 || c == '$' || c == '*')
            return false;
    }
    int hi = hexValue(line[star + 1]), lo = hexValue(line[star + 2]);
    if (hi < 0 || lo < 0)
        return false;
    unsigned x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    return x == static_cast<unsigned>(hi * 16 + lo);
}

std::string NMEATYPE(std::string_view line) {
    if (line.size() < 6 || line[0] != '$' || line[1] == 'P')
        return {};
    for (std::size_t i = 1; i < 6; ++i)
        if (!isUpper(line[i]) && !(i == 2 && line[i] >= '0' && line[i] <= '9'))
            return {};
    return std::string(line.substr(3, 3));
}

std::optional<double> NMEATIME(std::string_view sentence) {
    std::vector<std::string> f;
    splitTokenFields(sentence, ",*\r", 2, f);
    if (f.size() < 2 || text::isBlank(f[1]))
        return std::nullopt;
    return readNumber(f[1]);
}

int LESERMC(std::string_view sentence, double& longitude, double& latitude, double& time, double& speed,
            double& course) {
    std::vector<std::string> f;
    splitTokenFields(sentence, ",*\r", 9, f);
    if (f.size() < 9)
        return NMEA_SHORT;
    if (f[2] != "A")
        return NMEA_NOFIX;
    time = readNumber(f[1]);
    latitude = readNumber(f[3]);
    if (f[4] == "S")
        latitude *= -1.0;
    longitude = readNumber(f[5]);
    if (f[6] == "W")
        longitude *= -1.0;
    speed = readNumber(f[7]);
    course = readNumber(f[8]);
    return NMEA_VALID;
}

int LESEGGA(std::string_view sentence, double& longitude, double& latitude, double& ellipsoidalHeight,
            double& normalHeight, double& time, std::uint16_t& satellites, GgaHeights* heights) {
    std::vector<std::string> f;
    splitTokenFields(sentence, ",*\r", 13, f);
    if (f.size() < 13)
        return NMEA_SHORT;
    if (!(readNumber(f[6]) > 0.0))
        return NMEA_NOFIX;
    time = readNumber(f[1]);
    latitude = readNumber(f[2]);
    if (f[3] == "S")
        latitude *= -1.0;
    longitude = readNumber(f[4]);
    if (f[5] == "W")
        longitude *= -1.0;
    satellites = toCount(readNumber(f[7]));
    const bool hasAltitude = !text::isBlank(f[9]) && f[10] == "M";
    const bool hasSeparation = !text::isBlank(f[11]) && f[12] == "M";
    const double altitude = hasAltitude ? readNumber(f[9]) : 0.0;
    const double separation = hasSeparation ? readNumber(f[11]) : 0.0;
    GgaHeights h;
    h.hasNormal = hasAltitude;
    h.hasEllipsoidal = hasAltitude && hasSeparation;
    normalHeight = h.hasNormal ? altitude : 0.0;
    ellipsoidalHeight = h.hasEllipsoidal ? altitude + separation : 0.0;
    if (heights)
        *heights = h;
    return NMEA_VALID;
}

}  // namespace gps
