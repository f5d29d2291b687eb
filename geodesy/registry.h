// The library's numbering as data: coordinate systems, reference systems,
// ellipsoids, units and EPSG codes, read from the files under
// resources/geodesy/ (format described in resources/geodesy/README.md).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace geodesy {

// A text in both languages, ANSI bytes.
struct Text2 {
    std::string de, en;
    const std::string& get(bool german) const { return german ? de : en; }
};

struct Ellipsoid {
    uint16_t number = 0;
    int line = 0;
    std::string file;  // the data file that defines it (for messages)
    Text2 name;
    std::string shortName;  // without blanks
    double a = 0;            // semi-major axis, metres
    double b = 0;            // semi-minor axis, metres
    double rf = 0;           // inverse flattening, 0 for a sphere
};

struct Unit {
    uint16_t number = 0;
    int line = 0;
    std::string file;
    Text2 name;
    double toMetre = 1;
};

enum class CsKind { Geographic, Projected, Geocentric, Mgrs, User1, User2 };
// Geographic notations; LatLon is decimal degrees with latitude first.
enum class GeoNotation { Deg, Dms, Dm, Gon, LatLon };
enum class ZoneRule { None, U, G, T, TW, Linear };

struct ZoneFamily {
    ZoneRule rule = ZoneRule::None;
    int first = 0, last = 0;
    double a = 0, b = 0;              // Linear: central meridian = a * zone + b
    std::vector<std::string> names;   // optional zone names, first..last
    bool has() const { return rule != ZoneRule::None; }
};

struct CoordSystem {
    uint16_t number = 0;
    int line = 0;
    std::string file;
    CsKind kind = CsKind::Projected;
    Text2 name;
    GeoNotation notation = GeoNotation::Deg;  // Geographic
    // Projection steps (PROJ syntax) from geographic coordinates to the
    // system's values; placeholders {cm} (central meridian of the zone,
    // degrees), {zone} and {ell} (the ellipsoid of the reference system).
    std::vector<std::string> steps;
    ZoneFamily zones;
    uint16_t stdRef = 10;
    bool fixedRef = false;
    uint16_t stdUnit = 1;
    bool unitFixed = false;
    bool noUnit = false;
    Text2 axes[3];
    std::string pattern[3];
    uint16_t width[3] = {0, 0, 0};
    uint16_t type = 0;  // 0 numeric, 1 alphanumeric
    bool hasArea = false;
    double area[4] = {-180, -90, 180, 90};  // west, south, east, north
    Text2 note;
};

enum class RefKind {
    Hub,          // WGS 84 itself
    Helmert,      // seven (or three) parameters to WGS 84
    Ntv2,         // realised by an NTv2 grid to its partner
    User,         // 1000: the user datum
    NoShift,      // 1100: geographic coordinates kept
    EllOnly,      // 1150: geocentric coordinates kept (ellipsoid change)
    Standard      // 1200: each system's standard reference system
};

struct RefSystem {
    uint16_t number = 0;
    int line = 0;
    std::string file;
    RefKind kind = RefKind::Helmert;
    Text2 name;
    uint16_t ellipsoid = 10;
    // Helmert to WGS 84: tx ty tz (m), rx ry rz (arc seconds), ds (ppm).
    double helmert[7] = {0, 0, 0, 0, 0, 0, 0};
    bool positionVector = true;  // rotation convention of `helmert`
    // NTv2: the grid's file name pattern and the header systems it joins;
    // gridSource: this datum is the grid's source system (else its target).
    std::string gridPattern;
    std::string gridFrom, gridTo;
    bool gridSource = true;
    uint16_t partner = 0;
    uint16_t equivalent = 5000;
    bool hasArea = false;
    double area[4] = {-180, -90, 180, 90};
    Text2 note;
};

// A number that the catalogue offers but that has no definition yet: it has
// names, so that lists show it, and the reason why it cannot be used, which
// every computation with it reports.
struct UndefinedSystem {
    uint16_t number = 0;
    int line = 0;
    std::string file;
    Text2 name;
    Text2 why;
};

struct EpsgEntry {
    int line = 0;
    std::string file;
    uint16_t first = 0, last = 0;  // code range
    uint16_t coordSystem = 0, refSystem = 0;
    uint16_t zone = 0;             // zone of `first`
    bool zoneCounts = false;       // zone grows with the code
    bool noZoneNumber = false, is3d = false;
    uint16_t unit = 1000;
    std::string continent, country;
};

class Registry {
public:
    // Reads the five files of folder (ending with or without "/"), then the
    // catalogue's files beside them (catalogue_ellipsoids.txt,
    // catalogue_refsystems.txt, catalogue_coordsystems.txt, catalogue_epsg.txt,
    // catalogue_undefined.txt; each optional). A number defined twice, in one file or in two, is an
    // error. False: error() names the file and line (German and English).
    bool load(const std::string& folder);
    const Text2& error() const { return error_; }

    const CoordSystem* coordSystem(uint16_t n) const { return find(csIndex_, cs_, n); }
    const RefSystem* refSystem(uint16_t n) const { return find(refIndex_, refs_, n); }
    const Ellipsoid* ellipsoid(uint16_t n) const { return find(ellIndex_, ells_, n); }
    const Unit* unit(uint16_t n) const { return find(unitIndex_, units_, n); }
    const EpsgEntry* epsg(uint16_t code) const;
    const std::vector<EpsgEntry>& epsgEntries() const { return epsg_; }
    // Null for every number that coordSystem() finds or that no file names.
    const UndefinedSystem* undefinedSystem(uint16_t n) const { return find(undefIndex_, undef_, n); }

    const std::vector<CoordSystem>& coordSystems() const { return cs_; }
    const std::vector<RefSystem>& refSystems() const { return refs_; }

private:
    template <class T>
    static const T* find(const std::vector<int32_t>& index, const std::vector<T>& v, uint16_t n) {
        if (n >= index.size()) return nullptr;
        int32_t i = index[n];
        return i < 0 ? nullptr : &v[size_t(i)];
    }
    bool check();

    std::vector<CoordSystem> cs_;
    std::vector<RefSystem> refs_;
    std::vector<Ellipsoid> ells_;
    std::vector<Unit> units_;
    std::vector<EpsgEntry> epsg_;
    std::vector<UndefinedSystem> undef_;
    std::vector<int32_t> csIndex_, refIndex_, ellIndex_, unitIndex_, undefIndex_;
    Text2 error_;
};

// Central meridian (degrees, east positive) of zone `zone` of a family.
double zoneMeridian(const ZoneFamily& f, int zone);
// The family's zone whose central meridian lies nearest to lon (degrees);
// on a tie the eastern one.
int zoneForLongitude(const ZoneFamily& f, double lon);

}  // namespace geodesy
