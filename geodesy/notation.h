// Notations that the library reads and writes around PROJ: packed
// sexagesimal numbers and MGRS grid references.
#pragma once

#include <string>

namespace geodesy {

// Packed degrees, minutes, seconds (ddd mm ss.sss as ddd*10000 + mm*100 +
// ss) and packed degrees, minutes (dd*100 + mm.mmm) to and from decimal
// degrees. The readers refuse minutes or seconds of 60 or more.
bool unpackDms(double packed, double& degrees);
bool unpackDm(double packed, double& degrees);
double packDms(double degrees);
double packDm(double degrees);

// MGRS: parsed reference (UTM zone, band letter, easting and northing in
// metres as the grid reference gives them, northing without the 2000 km
// cycles resolved). North of 84 deg N and south of 80 deg S the references
// lie on the Universal Polar Stereographic grids (bands A, B south, Y, Z
// north, no zone number); the library counts these two grids as the zones
// kUpsNorth and kUpsSouth, and their easting and northing are the full UPS
// values (false origin 2000 km).
constexpr int kUpsNorth = 61;
constexpr int kUpsSouth = 62;
struct MgrsRef {
    int zone = 0;
    char band = 0;
    double easting = 0;   // UTM: 100 000 to 900 000
    double northing = 0;  // UTM: 0 to 2 000 000 within the letter cycle
};
bool parseMgrs(const std::string& text, MgrsRef& ref);
// Compact reference ("32UMU1234567890") of a UTM easting/northing (northing
// with 10 000 km false northing in the south); precision 1 m, truncated.
// For the zones kUpsNorth and kUpsSouth the values are UPS values, the band
// follows from the easting and `band` is not used ("ZAH0000000000" is the
// North Pole).
std::string formatMgrs(int zone, char band, double easting, double northing);
// Latitude band letter of a latitude on UTM (C..X), 0 outside -80..84
// (84 itself is on UPS).
char mgrsBand(double lat);
// Southern edge of a band in degrees.
double mgrsBandSouth(char band);
// UTM zone of a point, with the exceptions of Norway and Svalbard; kUpsNorth
// or kUpsSouth in the polar areas.
int mgrsZone(double lon, double lat);
// The zone is one of the two polar grids.
inline bool isUpsZone(int zone) { return zone == kUpsNorth || zone == kUpsSouth; }

}  // namespace geodesy
