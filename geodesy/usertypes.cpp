// User coordinate system types: names, parameter names, PROJ templates and
// the check of a definition.
#include "geodesy/engine_detail.h"

#include "geodesy/util.h"

#include <cmath>

namespace geodesy {

namespace detail {

// User coordinate system types -------------------------------------------

struct UserType {
    const char* de;
    const char* en;
    const char* params;  // PROJ template, $1..$8 are the parameters
    const char* namesDe;
    const char* namesEn;
};

const UserType kUserTypes[16] = {
    {"Transversale Mercatorprojektion (Gau\xDF" "-Kr\xFC" "ger)", "Transverse Mercator (Gauss-Krueger)",
     "+proj=tmerc +lon_0=$1 +lat_0=$2 +k=$3 +x_0=$4 +y_0=$5",
     "Mittelmeridian [\xB0]|Breite des Ursprungs [\xB0]|Ma\xDF" "stab|Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Central meridian [\xB0]|Latitude of origin [\xB0]|Scale factor|False easting [m]|False northing [m]"},
    {"Transversale Mercatorprojektion mit Zonen (UTM-artig)", "Transverse Mercator with zones (UTM-like)",
     "+proj=tmerc +lon_0={cm} +lat_0=$6 +k=$5 +x_0=$3 +y_0=$4",
     "Mittelmeridian der Zone 1 [\xB0]|Zonenbreite [\xB0]|Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]|"
     "Ma\xDF" "stab|Breite des Ursprungs [\xB0]",
     "Central meridian of zone 1 [\xB0]|Zone width [\xB0]|False easting [m]|False northing [m]|Scale factor|"
     "Latitude of origin [\xB0]"},
    {"Lambert winkeltreu konisch, 1 Standardparallel", "Lambert conformal conic, 1 standard parallel",
     "+proj=lcc +lon_0=$1 +lat_0=$2 +lat_1=$2 +k_0=$3 +x_0=$4 +y_0=$5",
     "Mittelmeridian [\xB0]|Standardparallel (Breite des Ursprungs) [\xB0]|Ma\xDF" "stab|Ostwert des Ursprungs [m]|"
     "Nordwert des Ursprungs [m]",
     "Central meridian [\xB0]|Standard parallel (latitude of origin) [\xB0]|Scale factor|False easting [m]|"
     "False northing [m]"},
    {"Lambert winkeltreu konisch, 2 Standardparallele", "Lambert conformal conic, 2 standard parallels",
     "+proj=lcc +lon_0=$1 +lat_0=$2 +lat_1=$3 +lat_2=$4 +x_0=$5 +y_0=$6",
     "Mittelmeridian [\xB0]|Breite des Ursprungs [\xB0]|1. Standardparallel [\xB0]|2. Standardparallel [\xB0]|"
     "Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Central meridian [\xB0]|Latitude of origin [\xB0]|1st standard parallel [\xB0]|2nd standard parallel [\xB0]|"
     "False easting [m]|False northing [m]"},
    {"Mercatorprojektion", "Mercator", "+proj=merc +lon_0=$1 +lat_ts=$2 +x_0=$3 +y_0=$4",
     "Mittelmeridian [\xB0]|L\xE4ngentreuer Breitenkreis [\xB0]|Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Central meridian [\xB0]|Latitude of true scale [\xB0]|False easting [m]|False northing [m]"},
    {"Schiefachsige stereographische Projektion", "Oblique stereographic",
     "+proj=sterea +lon_0=$1 +lat_0=$2 +k=$3 +x_0=$4 +y_0=$5",
     "L\xE4nge des Ursprungs [\xB0]|Breite des Ursprungs [\xB0]|Ma\xDF" "stab|Ostwert des Ursprungs [m]|"
     "Nordwert des Ursprungs [m]",
     "Longitude of origin [\xB0]|Latitude of origin [\xB0]|Scale factor|False easting [m]|False northing [m]"},
    {"Polare stereographische Projektion", "Polar stereographic",
     "+proj=stere +lon_0=$1 +lat_0=$2 +lat_ts=$3 +x_0=$4 +y_0=$5",
     "Mittelmeridian [\xB0]|Pol (90 oder -90) [\xB0]|L\xE4ngentreuer Breitenkreis [\xB0]|Ostwert des Ursprungs [m]|"
     "Nordwert des Ursprungs [m]",
     "Central meridian [\xB0]|Pole (90 or -90) [\xB0]|Latitude of true scale [\xB0]|False easting [m]|"
     "False northing [m]"},
    {"Lambert fl\xE4" "chentreu azimutal", "Lambert azimuthal equal area",
     "+proj=laea +lon_0=$1 +lat_0=$2 +x_0=$3 +y_0=$4",
     "L\xE4nge des Zentrums [\xB0]|Breite des Zentrums [\xB0]|Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Longitude of centre [\xB0]|Latitude of centre [\xB0]|False easting [m]|False northing [m]"},
    {"Albers fl\xE4" "chentreu konisch", "Albers equal area conic",
     "+proj=aea +lon_0=$1 +lat_0=$2 +lat_1=$3 +lat_2=$4 +x_0=$5 +y_0=$6",
     "Mittelmeridian [\xB0]|Breite des Ursprungs [\xB0]|1. Standardparallel [\xB0]|2. Standardparallel [\xB0]|"
     "Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Central meridian [\xB0]|Latitude of origin [\xB0]|1st standard parallel [\xB0]|2nd standard parallel [\xB0]|"
     "False easting [m]|False northing [m]"},
    {"Cassini-Soldner", "Cassini-Soldner", "+proj=cass +lon_0=$1 +lat_0=$2 +x_0=$3 +y_0=$4",
     "L\xE4nge des Ursprungs [\xB0]|Breite des Ursprungs [\xB0]|Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Longitude of origin [\xB0]|Latitude of origin [\xB0]|False easting [m]|False northing [m]"},
    {"Abstandstreue Zylinderprojektion (Plattkarte)", "Equidistant cylindrical (plate carr\xE9" "e)",
     "+proj=eqc +lon_0=$1 +lat_ts=$2 +x_0=$3 +y_0=$4",
     "Mittelmeridian [\xB0]|L\xE4ngentreuer Breitenkreis [\xB0]|Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Central meridian [\xB0]|Latitude of true scale [\xB0]|False easting [m]|False northing [m]"},
    {"Schiefachsige Mercatorprojektion (Hotine)", "Hotine oblique Mercator",
     "+proj=omerc +lonc=$1 +lat_0=$2 +alpha=$3 +gamma=$4 +k=$5 +x_0=$6 +y_0=$7",
     "L\xE4nge des Zentrums [\xB0]|Breite des Zentrums [\xB0]|Azimut der Zentrallinie [\xB0]|"
     "Drehwinkel zum Gitter [\xB0]|Ma\xDF" "stab|Ostwert des Zentrums [m]|Nordwert des Zentrums [m]",
     "Longitude of centre [\xB0]|Latitude of centre [\xB0]|Azimuth of centre line [\xB0]|Rectified grid angle [\xB0]|"
     "Scale factor|False easting [m]|False northing [m]"},
    {"Abstandstreue Azimutalprojektion", "Azimuthal equidistant", "+proj=aeqd +lon_0=$1 +lat_0=$2 +x_0=$3 +y_0=$4",
     "L\xE4nge des Zentrums [\xB0]|Breite des Zentrums [\xB0]|Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Longitude of centre [\xB0]|Latitude of centre [\xB0]|False easting [m]|False northing [m]"},
    {"Polykonische Projektion", "Polyconic (American)", "+proj=poly +lon_0=$1 +lat_0=$2 +x_0=$3 +y_0=$4",
     "Mittelmeridian [\xB0]|Breite des Ursprungs [\xB0]|Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Central meridian [\xB0]|Latitude of origin [\xB0]|False easting [m]|False northing [m]"},
    {"Miller-Zylinderprojektion", "Miller cylindrical", "+proj=mill +R_A +lon_0=$1 +x_0=$2 +y_0=$3",
     "Mittelmeridian [\xB0]|Ostwert des Ursprungs [m]|Nordwert des Ursprungs [m]",
     "Central meridian [\xB0]|False easting [m]|False northing [m]"},
    {"Schiefachsige winkeltreue Zylinderprojektion (Schweiz)", "Oblique conformal cylindrical (Swiss)",
     "+proj=somerc +lon_0=$1 +lat_0=$2 +k_0=$3 +x_0=$4 +y_0=$5",
     "L\xE4nge des Ursprungs [\xB0]|Breite des Ursprungs [\xB0]|Ma\xDF" "stab|Ostwert des Ursprungs [m]|"
     "Nordwert des Ursprungs [m]",
     "Longitude of origin [\xB0]|Latitude of origin [\xB0]|Scale factor|False easting [m]|False northing [m]"},
};

// Precondition: type is 1..16, because it indexes the table without a check. The $k placeholders
// take p[k-1]. Type 2 has no $1 or $2 in its template: its central meridian appears as {cm}, and
// cm is passed for it.
std::string fillUser(uint16_t type, const double p[8], double cm) {
    return fillTemplate(kUserTypes[type - 1].params, 0, cm, nullptr, p);
}

}  // namespace detail

using namespace detail;

// Returns nullptr for any type outside 1..16. Otherwise g picks the German name and false picks
// the English one.
const char* userTypeName(uint16_t type, bool g) {
    if (type < 1 || type > 16) return nullptr;
    return g ? kUserTypes[type - 1].de : kUserTypes[type - 1].en;
}

// Turns each '|' into "\r\n", so the labels come out one per line. For example, type 15 gives
// three lines. An unknown type gives an empty string.
std::string userTypeParams(uint16_t type, bool g) {
    if (type < 1 || type > 16) return {};
    std::string s = g ? kUserTypes[type - 1].namesDe : kUserTypes[type - 1].namesEn;
    std::string out;
    for (char c : s) {
        if (c == '|') out += "\r\n";
        else out += c;
    }
    return out;
}

// Counts the labels as separators plus one. Type 1 has four '|', so it has 5 parameters; type 12
// has the most, 7. This means p[7] is never range-checked in the loop below. Unknown types give 0.
int userTypeParamCount(uint16_t type) {
    if (type < 1 || type > 16) return 0;
    int n = 1;
    for (const char* p = kUserTypes[type - 1].namesEn; *p; ++p) n += *p == '|';
    return n;
}

// Type 0 means no user type and passes without any check. The steps run in order: all eight values
// must be finite, then each used value must fall in the range its English label implies, then type
// 7 gets its pole rule, and last PROJ must build the definition. The first problem found is
// reported through fail.
bool checkUserDefinition(uint16_t type, const double p[8]) {
    if (type == 0) return true;
    if (type > 16)
        return fail(ErrorCode::NoUserType, {type});
    int n = userTypeParamCount(type);
    // All eight slots are tested, including those the type does not use. The error argument is
    // 1-based.
    for (int i = 0; i < 8; ++i)
        if (!std::isfinite(p[i]))
            return fail(ErrorCode::ParameterNotNumber, {i + 1});
    // i is 1-based. The German and English lists are split at '\n', and split trims each field,
    // which also drops the '\r' that userTypeParams added. The label at i-1 is reported in both
    // languages.
    auto bad = [&](int i) {
        return fail(ErrorCode::ParameterOutOfRange,
                    {i, ErrorArg(split(userTypeParams(type, true), '\n')[size_t(i - 1)],
                                  split(userTypeParams(type, false), '\n')[size_t(i - 1)])});
    };
    // Range checks by what each parameter means.
    std::string names = kUserTypes[type - 1].namesEn;
    // parts has exactly n entries, because n was counted from this same English string.
    auto parts = split(names, '|');
    for (int i = 0; i < n; ++i) {
        const std::string& nm = parts[size_t(i)];
        double v = p[i];
        // True when the label carries the degree unit marker.
        bool angle = nm.find("[\xB0]") != std::string::npos;
        // Branch order matters. Latitudes, standard parallels and the pole must satisfy |v| <= 90,
        // which catches "Latitude of origin [..]" before the looser angle branch. "Latitude of
        // true scale" also lands here rather than under Scale. The match is case-sensitive:
        // lowercase "parallel" matches "1st standard parallel".
        if (nm.find("Latitude") != std::string::npos || nm.find("parallel") != std::string::npos ||
            nm.find("Pole") != std::string::npos) {
            if (std::fabs(v) > 90) return bad(i + 1);
        } else if (nm.find("Zone width") != std::string::npos) {
            // Zone width must lie in 0.011..360 degrees inclusive. It is tested before the generic
            // angle branch, which would allow up to 360 but also 0 and negatives.
            if (!(v >= 0.011 && v <= 360)) return bad(i + 1);
        } else if (angle) {
            // Remaining angles, such as longitudes, azimuth and grid angle, must satisfy |v| <=
            // 360.
            if (std::fabs(v) > 360) return bad(i + 1);
        } else if (nm.find("Scale") != std::string::npos) {
            // Scale factors must lie strictly between 0.1 and 10. So 1 passes, while 0.1 and 10
            // fail.
            if (!(v > 0.1 && v < 10)) return bad(i + 1);
        } else if (std::fabs(v) > 1e9) {
            return bad(i + 1);
        }
    }
    // Polar stereographic also needs its "Pole" value to be exactly 90 or -90. For example, 89.9
    // already passed |v| <= 90 above but is rejected here as parameter 2.
    if (type == 7 && std::fabs(p[1]) != 90) return bad(2);
    // PROJ must accept the definition.
    ThreadState& t = ts();
    // p[0] is passed as cm. For type 2 this is the central meridian of zone 1, so zone 1 stands
    // for all zones in the check. A fixed ellipsoid is appended so that PROJ receives a complete
    // definition.
    std::string def = fillUser(type, p, p[0]) + " +a=6378137 +rf=298.257223563";
    // Uses this thread's PROJ context. A null result means PROJ rejected the string, and the
    // reason is then read from the same context.
    PJ* P = proj_create(t.ctx, def.c_str());
    if (!P) {
        int e = proj_context_errno(t.ctx);
        return fail(ErrorCode::DefinitionInvalid, {projError(t.ctx, e)});
    }
    // The object is only built to test acceptance, so it is destroyed at once.
    proj_destroy(P);
    return true;
}

}  // namespace geodesy
