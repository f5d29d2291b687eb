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
// cycles resolved).
struct MgrsRef {
    int zone = 0;
    char band = 0;
    double easting = 0;   // 100 000 to 900 000
    double northing = 0;  // 0 to 2 000 000 within the letter cycle
};
bool parseMgrs(const std::string& text, MgrsRef& ref);
// Compact reference ("32UMU1234567890") of a UTM easting/northing (northing
// with 10 000 km false northing in the south); precision 1 m, truncated.
std::string formatMgrs(int zone, char band, double easting, double northing);
// Latitude band letter of a latitude (C..X), 0 outside -80..84.
char mgrsBand(double lat);
// Southern edge of a band in degrees.
double mgrsBandSouth(char band);
// UTM zone of a point, with the exceptions of Norway and Svalbard.
int mgrsZone(double lon, double lat);

}  // namespace geodesy
