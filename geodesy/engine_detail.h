// Inner parts of the transformation engine, shared by its source files:
// ellipsoids and datum steps (datum.cpp), the two sides of a transformation
// (side.cpp, usertypes.cpp), the PROJ pipeline and its cache (pipeline.cpp).
// Nothing outside geodesy/ includes this header.
#pragma once

#include "geodesy/engine.h"
#include "geodesy/registry.h"
#include "geodesy/state.h"

#include <proj.h>

#include <cstdint>
#include <string>
#include <vector>

namespace geodesy::detail {

constexpr uint16_t kGeo = 0;  // internal: geographic degrees on the side's ellipsoid
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// ---------------------------------------------------------------------------
// Ellipsoids and datum steps (datum.cpp)
// ---------------------------------------------------------------------------

struct Ell {
    double a = 0, b = 0, rf = 0;  // rf 0: use b
    std::string shortName;
    std::string name;
};

// A side's reference system after 1200 is resolved, with its ellipsoid.
struct SideDatum {
    const RefSystem* r = nullptr;
    Ell ell;
};

struct Step {
    std::string def;
    bool inverse = false;
};
using Steps = std::vector<Step>;

// Sets the error for a reference-system number the registry does not know.
int32_t unknownRef(uint16_t n);
const CoordSystem* system(uint16_t n);
// PROJ's ellipsoid parameters ("+a=... +rf=...").
std::string ellParams(const Ell& e);
Ell fromRegistry(const Ellipsoid& e);
// The user ellipsoid of one side; false with the error set when none is set.
bool userEll(bool source, Ell& out);
bool resolveDatum(uint16_t sys, uint16_t ref, bool source, SideDatum& d);
bool isZero(const double p[7]);
// Ellipsoidal heights that a side takes: from lowestHeight of its ellipsoid
// up to kHighestHeight. Beyond 10,000 km above the ellipsoid lies no use of
// the library; below lowestHeight a point has passed the earth's centre.
constexpr double kHighestHeight = 1e7;
double lowestHeight(const Ell& e);
// Whether h lies in that range; false sets the error naming h.
bool plausibleHeight(double h, double lowest);
// Steps from geographic radians on the source datum to geographic radians
// on the target datum.
bool datumSteps(const SideDatum& s, const SideDatum& t, Steps& out);

// ---------------------------------------------------------------------------
// The two sides: projection, zone, unit, notation (side.cpp, usertypes.cpp)
// ---------------------------------------------------------------------------

struct Resolved {
    const CoordSystem* cs;
    ZoneFamily fam;
    int zone = 0;
    double unit = 1;
};

// PROJ steps of a user coordinate system type with its parameters.
std::string fillUser(uint16_t type, const double p[8], double cm);
ZoneFamily familyOf(const CoordSystem& cs);
// A step template with its placeholders filled in: {cm} the central meridian,
// {zone}, {ell} the ellipsoid's parameters (when ell is given) and $1 to $8
// the parameters of a user system (when p is given).
std::string fillTemplate(const std::string& t, int zone, double cm, const Ell* ell, const double* p = nullptr);
// Steps from geographic radians (on ell) to the values of a system.
bool sideSteps(uint16_t sys, int zone, const Ell& ell, Steps& out);
bool unitFactor(const CoordSystem& cs, uint16_t unit, double& f);
bool prefixFits(const CoordSystem& cs, uint16_t unit, double toMetre);
// Whether source values stand for a point of the earth on the near side of
// the projection: they map to a point and back, and for a transverse
// projection the point lies within 90 degrees of its central meridian.
bool projectsBack(PJ* toGeo, const DomainBox& d, const PJ_COORD& in);
// The source projection of a side (null with the error set when it cannot
// be built) and its box of values that surely lie on the earth.
DomainBox domainBox(const CoordSystem& cs, uint16_t ref, int zone, PJ*& toGeo);
double halfZoneWidth(const ZoneFamily& f);
// Whether source values stand for a point of the earth; false sets the error.
bool insideDomain(const CoordSystem& cs, uint16_t ref, int zone, const PJ_COORD& in, double x, double y);
bool zonedKind(const CoordSystem& cs);
double centralMeridian(const CoordSystem& cs, const ZoneFamily& fam, int zone);
bool checkArea(const CoordSystem& cs, const RefSystem* ref, const ZoneFamily& fam, int zone, double lon,
               double lat);
void sideExtras(const Resolved& r, uint16_t ref, bool source, const PJ_COORD& values, double out[4]);
// The source values as PROJ input, with zone and unit resolved.
bool readSource(const SideSpec& s, const CoordSystem& cs, double x, double y, double h, const char* text,
                bool threeD, Resolved& r, PJ_COORD& in);
bool readGeographic(GeoNotation n, double x, double y, double& lon, double& lat);
void writeGeographic(GeoNotation n, double X, double Y, double& xo, double& yo);

// ---------------------------------------------------------------------------
// The pipeline and its cache (pipeline.cpp)
// ---------------------------------------------------------------------------

std::string pipelineOf(const Steps& in);
bool buildDefinition(const OpKey& k, std::string& def);
std::string projError(PJ_CONTEXT* ctx, int err);
// The cached operation of a key, built on first use; null with the error set.
PJ* operation(const OpKey& k);
// PROJ's error number of the last point that run() refused.
extern thread_local int lastProjErrno;
// Runs one operation; false with the error set when PROJ refuses the point.
bool run(PJ* P, PJ_COORD& c);

}  // namespace geodesy::detail
