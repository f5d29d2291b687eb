/*
 * Converts packed sexagesimal numbers to and from decimal degrees, and reads and writes MGRS
 * references. UTM references go through column and row letter sets that depend on the zone, and
 * polar ones through one column table per polar half. Both paths share the digit reader and the
 * five-digit writer. No state is kept between calls.
 */
#include "geodesy/notation.h"

#include "geodesy/util.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace geodesy {

// Splits |packed| into ten-thousands, hundreds and the rest, and applies the sign to the whole.
// 123015.5 gives 12 deg 30 min 15.5 s, about 12.504306 deg. Rounding can leave the rest a hair
// below zero, hence the clamp.
bool unpackDms(double packed, double& degrees) {
    if (!std::isfinite(packed)) return false;
    double v = std::fabs(packed);
    double d = std::floor(v / 10000.0);
    double rest = v - d * 10000.0;
    double m = std::floor(rest / 100.0);
    double s = rest - m * 100.0;
    if (s < 0) s = 0;
    if (m >= 60 || s >= 60) return false;
    double deg = d + m / 60.0 + s / 3600.0;
    degrees = packed < 0 ? -deg : deg;
    return true;
}

// Works the same way on dd*100 + mm.mmm: 5230.5 gives 52 deg 30.5 min, about 52.508333 deg.
bool unpackDm(double packed, double& degrees) {
    if (!std::isfinite(packed)) return false;
    double v = std::fabs(packed);
    double d = std::floor(v / 100.0);
    double m = v - d * 100.0;
    if (m < 0) m = 0;
    if (m >= 60) return false;
    double deg = d + m / 60.0;
    degrees = packed < 0 ? -deg : deg;
    return true;
}

// Seconds (minutes) that the packed number cannot tell from 60 are carried,
// so that a packed value the library returns is always one it accepts again.
double packDms(double degrees) {
    // Example: 0.99999999999999 deg leaves s just under 60. The seconds carry into minutes and the
    // minutes into degrees, which gives 10000.
    double v = std::fabs(degrees);
    double d = std::floor(v);
    double rm = (v - d) * 60.0;
    double m = std::floor(rm);
    double s = (rm - m) * 60.0;
    if (s >= 60.0 - 1e-9) {
        s = 0;
        m += 1;
    }
    if (m >= 60) {
        m -= 60;
        d += 1;
    }
    double p = d * 10000.0 + m * 100.0 + s;
    return degrees < 0 ? -p : p;
}

// Minutes within 1e-11 of 60 are carried into the degrees, as in packDms.
double packDm(double degrees) {
    double v = std::fabs(degrees);
    double d = std::floor(v);
    double m = (v - d) * 60.0;
    if (m >= 60.0 - 1e-11) {
        m = 0;
        d += 1;
    }
    double p = d * 100.0 + m;
    return degrees < 0 ? -p : p;
}

namespace {

const char kBands[] = "CDEFGHJKLMNPQRSTUVWX";
const char kCols[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";  // 24 letters, no I and O
const char kRows[] = "ABCDEFGHJKLMNPQRSTUV";      // 20 letters

// The test on c keeps the terminating NUL, which strchr would find, from counting as a letter.
int indexOf(const char* set, char c) {
    const char* p = std::strchr(set, c);
    return (c && p) ? int(p - set) : -1;
}

// The polar grids: each half of a polar area (west of Greenwich A and Y,
// east B and Z) has its own column letters, which leave out D, E, M, N, V
// and W besides I and O; each letter counts 100 km of the UPS easting from
// the half's first column. Rows count 100 km of the northing.
struct PolarBand {
    char band;
    bool north;
    const char* columns;
    int firstColumn;  // 100 km index of the first column letter
};
const PolarBand kPolarBands[] = {
    {'A', false, "JKLPQRSTUXYZ", 8},
    {'B', false, "ABCFGHJKLPQR", 20},
    {'Y', true, "RSTUXYZ", 13},
    {'Z', true, "ABCFGHJ", 20},
};
const char kSouthRows[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";  // from 800 km
const char kNorthRows[] = "ABCDEFGHJKLMNP";            // from 1300 km
const int kSouthFirstRow = 8, kNorthFirstRow = 13;

const PolarBand* polarBand(char band) {
    for (const PolarBand& b : kPolarBands)
        if (b.band == band) return &b;
    return nullptr;
}

// The digits after the letters: an even count up to ten, half easting and
// half northing, in metres within the 100 km square.
bool squareDigits(const std::string& digits, double& e, double& n) {
    // "1234" gives easting 12000 m and northing 34000 m. No digits at all give the square's
    // corner, 0 and 0.
    if (digits.size() % 2 != 0 || digits.size() > 10) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    size_t half = digits.size() / 2;
    double scale = 100000;
    e = n = 0;
    for (size_t k = 0; k < half; ++k) {
        scale /= 10;
        e += (digits[k] - '0') * scale;
        n += (digits[half + k] - '0') * scale;
    }
    return true;
}

// Keeps the metres within their 100 km square, floored and zero-padded: 512345.6 gives "12345" and
// 1234.5 gives "01234".
std::string fiveDigits(double metres) {
    long v = long(std::floor(metres - std::floor(metres / 100000.0) * 100000.0));
    std::string t = intText(v);
    return std::string(5 - t.size(), '0') + t;
}

// "ZAH": Z is north and A is column 0 of its half, so 20 + 0 gives easting 2,000,000. H is row 7,
// so 13 + 7 gives northing 2,000,000, the pole.
bool parsePolar(const std::string& s, MgrsRef& ref) {
    if (s.size() < 3) return false;
    const PolarBand* b = polarBand(s[0]);
    if (!b) return false;
    int ci = indexOf(b->columns, s[1]);
    const char* rows = b->north ? kNorthRows : kSouthRows;
    int ri = indexOf(rows, s[2]);
    if (ci < 0 || ri < 0) return false;
    double e, n;
    if (!squareDigits(s.substr(3), e, n)) return false;
    ref.zone = b->north ? kUpsNorth : kUpsSouth;
    ref.band = b->band;
    ref.easting = (b->firstColumn + ci) * 100000.0 + e;
    ref.northing = ((b->north ? kNorthFirstRow : kSouthFirstRow) + ri) * 100000.0 + n;
    return true;
}

std::string formatPolar(int zone, double easting, double northing) {
    bool north = zone == kUpsNorth;
    // An easting below 2000 km, the false origin, picks the western half (A or Y), otherwise the
    // eastern one (B or Z). The clamps keep the indices inside the letter sets.
    const PolarBand& b = kPolarBands[(north ? 2 : 0) + (easting < 2000000.0 ? 0 : 1)];
    int columns = int(std::strlen(b.columns));
    const char* rows = north ? kNorthRows : kSouthRows;
    int rowCount = int(std::strlen(rows));
    int ci = std::clamp(int(std::floor(easting / 100000.0)) - b.firstColumn, 0, columns - 1);
    int ri = std::clamp(int(std::floor(northing / 100000.0)) - (north ? kNorthFirstRow : kSouthFirstRow), 0,
                        rowCount - 1);
    std::string out(1, b.band);
    out += b.columns[ci];
    out += rows[ri];
    return out + fiveDigits(easting) + fiveDigits(northing);
}

}  // namespace

// Bands are 8 deg wide from -80. X covers 72 to 84, so index 20 (80 to 84) folds into 19. Latitude
// 50 gives 130/8, index 16, band U.
char mgrsBand(double lat) {
    if (!(lat >= -80 && lat < 84)) return 0;
    int i = int(std::floor((lat + 80) / 8));
    if (i > 19) i = 19;
    return kBands[i];
}

// An unknown letter gives -80, the southern edge of C.
double mgrsBandSouth(char band) {
    int i = indexOf(kBands, band);
    return i < 0 ? -80 : -80 + 8.0 * i;
}

// Longitude 9 gives 189/6 = 31.5, zone 32. From 56 to 64 N, 3 to 12 E is zone 32. From 72 N up, 0
// to 42 E gives only 31, 33, 35 or 37.
int mgrsZone(double lon, double lat) {
    if (lat >= 84) return kUpsNorth;
    if (lat < -80) return kUpsSouth;
    double l = std::fmod(lon + 180.0, 360.0);
    if (l < 0) l += 360;
    int zone = int(std::floor(l / 6.0)) + 1;
    if (zone > 60) zone = 60;
    if (lat >= 56 && lat < 64 && lon >= 3 && lon < 12) return 32;
    if (lat >= 72 && lat <= 84 && lon >= 0 && lon < 42) {
        if (lon < 9) return 31;
        if (lon < 21) return 33;
        if (lon < 33) return 35;
        return 37;
    }
    return zone;
}

// Blanks and tabs are dropped and letters upper-cased. A leading letter means a polar reference,
// which has no zone number.
bool parseMgrs(const std::string& text, MgrsRef& ref) {
    std::string s;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        s += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'Z') return parsePolar(s, ref);
    size_t i = 0;
    int zone = 0;
    while (i < s.size() && i < 2 && s[i] >= '0' && s[i] <= '9') zone = zone * 10 + (s[i++] - '0');
    if (i == 0 || zone < 1 || zone > 60) return false;
    if (i + 3 > s.size()) return false;
    char band = s[i], col = s[i + 1], row = s[i + 2];
    i += 3;
    if (indexOf(kBands, band) < 0) return false;
    int ci = indexOf(kCols, col), ri = indexOf(kRows, row);
    if (ci < 0 || ri < 0) return false;
    // Column letters repeat every three zones in sets of eight. Zone 32 (set 2) starts at J, so M
    // (index 11) gives 11 - 8 + 1 = 4, an easting of 400 km. A letter outside the zone's set is
    // refused.
    int set = zone % 3;  // 1: A-H, 2: J-R, 0: S-Z
    int first = set == 1 ? 0 : set == 2 ? 8 : 16;
    int e100 = ci - first + 1;
    if (e100 < 1 || e100 > 8) return false;
    // Even zones shift the row letters by five: in zone 32, U (18) becomes row 13, which is
    // 1,300,000 m plus the digits within the 2000 km cycle.
    if (zone % 2 == 0) ri = (ri - 5 + 20) % 20;
    double e, n;
    if (!squareDigits(s.substr(i), e, n)) return false;
    ref.zone = zone;
    ref.band = band;
    ref.easting = e100 * 100000.0 + e;
    ref.northing = ri * 100000.0 + n;
    return true;
}

// Column hundreds are clamped to 1..8 so that a letter always exists. Only the northing's place in
// its 2000 km cycle sets the row letter and the digits, so a false northing of 10,000 km changes
// nothing.
std::string formatMgrs(int zone, char band, double easting, double northing) {
    if (isUpsZone(zone)) return formatPolar(zone, easting, northing);
    int e100 = int(std::floor(easting / 100000.0));
    if (e100 < 1) e100 = 1;
    if (e100 > 8) e100 = 8;
    int set = zone % 3;
    int first = set == 1 ? 0 : set == 2 ? 8 : 16;
    double nCycle = std::fmod(northing, 2000000.0);
    if (nCycle < 0) nCycle += 2000000.0;
    int ri = int(std::floor(nCycle / 100000.0)) % 20;
    // Reverses the parser's shift: even zones add five to the row.
    if (zone % 2 == 0) ri = (ri + 5) % 20;
    std::string out = intText(zone);
    out += band;
    out += kCols[first + e100 - 1];
    out += kRows[ri];
    return out + fiveDigits(easting) + fiveDigits(nCycle);
}

}  // namespace geodesy
