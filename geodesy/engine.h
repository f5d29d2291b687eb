// The transformation engine of the geodetic library: one point from a
// source selection to a target selection, through one cached PROJ
// operation per pair of selections.
#pragma once

#include "geodesy/state.h"

#include <cstdint>
#include <string>

namespace geodesy {

// One side of a transformation as the program selects it.
struct SideSpec {
    uint16_t sys = 0, ref = 0, unit = 1000, zone = 0;
    bool noZone = false;
};

// Transforms one point. text: the alphanumeric source coordinate (or null);
// h: the ellipsoidal height (3D) or 0. On failure the thread's error is set.
bool transformPoint(const SideSpec& src, double x, double y, double h, const char* text, bool threeD,
                    const SideSpec& tgt, double& xo, double& yo, double& ho, std::string& textOut);

// The PROJ pipeline that serves a pair of selections with resolved zones
// (for the benchmark, which calls the same operation directly). Empty and
// the error set when it cannot be built.
std::string pipelineText(uint16_t sSys, int sZone, uint16_t sRef, uint16_t tSys, int tZone, uint16_t tRef);

// Checks the registry's projection definitions with PROJ (at start).
bool checkDefinitions();

// User coordinate system types: name, parameter names and PROJ steps.
const char* userTypeName(uint16_t type, bool german);
std::string userTypeParams(uint16_t type, bool german);
int userTypeParamCount(uint16_t type);
// Validates a definition by building it with PROJ; false sets the error.
bool checkUserDefinition(uint16_t type, const double p[8]);

// Description texts of the system parameter window.
bool describeCoordSystem(uint16_t sys, std::string& out);
bool describeEllipsoids(uint16_t refS, uint16_t refT, uint16_t sysS, uint16_t sysT, std::string& out);
bool describeRefSystems(uint16_t refS, uint16_t refT, uint16_t sysS, uint16_t sysT, bool both, std::string& out);

// Ellipsoid of one side (1000: the user ellipsoid of that side).
bool sideEllipsoid(uint16_t ell, bool source, double& a, double& b);

}  // namespace geodesy

namespace geodesy {
// Whether a system has zones now (user systems: type 2 with a zone width).
bool systemHasZones(const CoordSystem& cs);
}  // namespace geodesy
