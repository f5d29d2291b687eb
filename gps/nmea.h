// NMEA 0183 sentences: the checksum, the sentence check that the
// measurement applies before it believes a line, and the two parsers of the
// recommended-minimum sentence (RMC) and the fix data (GGA) of any talker
// ($GPRMC, $GNRMC, $GLGGA ...).
//
// The parsers take numbers as the receiver writes them: latitude ddmm.mmmm
// and longitude dddmm.mmmm as one number (negative for S and W), the time
// hhmmss.ss as one number, the speed in knots. They split at comma, asterisk
// and CR and look at no more fields than they use, so they neither test the
// checksum nor the talker: the caller does that with NMEASENTENCEOK.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gps {

// XOR of the bytes of body (the text between "$" and "*") as two upper-case
// hexadecimal digits.
std::string NMEACHECKSUM(std::string_view body);

// TRUE for a whole sentence: "$", a body of printable characters without
// "$" and "*", "*", two hexadecimal digits that match the body's checksum,
// then nothing but an optional CR (and LF). Anything else (a cut sentence,
// noise, a wrong checksum, a sentence longer than 200 characters) is FALSE.
bool NMEASENTENCEOK(std::string_view line);

// The sentence type of a line that begins with "$" and a two-letter talker:
// "RMC", "GGA" ...; "" when the line has no such address. Proprietary
// sentences ("$P...") have no type here.
std::string NMEATYPE(std::string_view line);

// The UTC time of a sentence that carries it in its first field after the
// address (RMC, GGA), hhmmss.ss as one number; nothing when that field is
// empty. The sentences of one epoch carry the same time, whatever digits
// after the point each writes.
std::optional<double> NMEATIME(std::string_view sentence);

// Results of the parsers.
constexpr int NMEA_SHORT = 0;    // too few fields (RMC fewer than 9, GGA fewer than 13)
constexpr int NMEA_NOFIX = 1;    // complete, but no valid fix
constexpr int NMEA_VALID = 2;    // every output is set

int LESERMC(std::string_view sentence, double& longitude, double& latitude, double& time, double& speed,
            double& course);

// Heights of a GGA sentence. altitude: field 10 when its unit (field 11) is
// "M"; separation: field 12 when its unit is "M". With both, ellipsoidal =
// altitude + separation and normal = altitude. With only the altitude, the
// normal height is known and the ellipsoidal one is not; with only the
// separation neither is. A height that is not known is 0.0 and its flag is
// FALSE.
struct GgaHeights {
    bool hasEllipsoidal = false;
    bool hasNormal = false;
};

int LESEGGA(std::string_view sentence, double& longitude, double& latitude, double& ellipsoidalHeight,
            double& normalHeight, double& time, std::uint16_t& satellites, GgaHeights* heights = nullptr);

}  // namespace gps
