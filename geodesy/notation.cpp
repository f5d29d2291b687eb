#include "geodesy/notation.h"

#include "geodesy/util.h"

#include <cmath>
#include <cstring>

namespace geodesy {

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

int indexOf(const char* set, char c) {
    const char* p = std::strchr(set, c);
    return (c && p) ? int(p - set) : -1;
}

}  // namespace

char mgrsBand(double lat) {
    if (!(lat >= -80 && lat <= 84)) return 0;
    int i = int(std::floor((lat + 80) / 8));
    if (i > 19) i = 19;
    return kBands[i];
}

double mgrsBandSouth(char band) {
    int i = indexOf(kBands, band);
    return i < 0 ? -80 : -80 + 8.0 * i;
}

int mgrsZone(double lon, double lat) {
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

bool parseMgrs(const std::string& text, MgrsRef& ref) {
    std::string s;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        s += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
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
    int set = zone % 3;  // 1: A-H, 2: J-R, 0: S-Z
    int first = set == 1 ? 0 : set == 2 ? 8 : 16;
    int e100 = ci - first + 1;
    if (e100 < 1 || e100 > 8) return false;
    if (zone % 2 == 0) ri = (ri - 5 + 20) % 20;
    std::string digits = s.substr(i);
    if (digits.size() % 2 != 0 || digits.size() > 10) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    size_t half = digits.size() / 2;
    double e = 0, n = 0, scale = 100000;
    for (size_t k = 0; k < half; ++k) {
        scale /= 10;
        e += (digits[k] - '0') * scale;
        n += (digits[half + k] - '0') * scale;
    }
    ref.zone = zone;
    ref.band = band;
    ref.easting = e100 * 100000.0 + e;
    ref.northing = ri * 100000.0 + n;
    return true;
}

std::string formatMgrs(int zone, char band, double easting, double northing) {
    int e100 = int(std::floor(easting / 100000.0));
    if (e100 < 1) e100 = 1;
    if (e100 > 8) e100 = 8;
    int set = zone % 3;
    int first = set == 1 ? 0 : set == 2 ? 8 : 16;
    double nCycle = std::fmod(northing, 2000000.0);
    if (nCycle < 0) nCycle += 2000000.0;
    int ri = int(std::floor(nCycle / 100000.0)) % 20;
    if (zone % 2 == 0) ri = (ri + 5) % 20;
    long e = long(std::floor(easting - std::floor(easting / 100000.0) * 100000.0));
    long n = long(std::floor(nCycle - std::floor(nCycle / 100000.0) * 100000.0));
    std::string out = intText(zone);
    out += band;
    out += kCols[first + e100 - 1];
    out += kRows[ri];
    std::string es = intText(e), ns = intText(n);
    out += std::string(5 - es.size(), '0') + es + std::string(5 - ns.size(), '0') + ns;
    return out;
}

}  // namespace geodesy
