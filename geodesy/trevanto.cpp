// The library's functions under their own names and calling rules.
#include "geodesy/trevanto.h"

#include "geodesy/engine.h"
#include "geodesy/fastplan.h"
#include "geodesy/ntv2.h"
#include "geodesy/state.h"
#include "geodesy/util.h"

#include <cmath>
#include <cstdlib>
#include <geodesic.h>
#include <map>
#include <sys/stat.h>

#ifndef PVX_GEODESY_SOURCE_DIR
// Default data folder when neither PVX_GEODESY_DIR nor setDataDirectory names one; a build may
// define its own.
#define PVX_GEODESY_SOURCE_DIR "resources/geodesy"
#endif

using namespace geodesy;

namespace {

// Shown by getdllversion and getdisclaimer together with PROJ's release.
const char* kVersion = "3.0";

// A text result kept by the library, one buffer per function and thread.
const char* keep(const char* fn, std::string text) {
    // One buffer per function name and thread: each call replaces the text of that name, so a
    // returned pointer stays valid until the same name is kept again on the same thread.
    // getcoordform3d uses three names so that its three patterns stay valid together.
    thread_local std::map<std::string, std::string> texts;
    std::string& s = texts[fn];
    s = std::move(text);
    return s.c_str();
}

// A null output pointer is skipped, so a caller asks only for the values it wants.
template <class T>
void put(T* p, T v) {
    if (p) *p = v;
}

void putText(const char** p, const char* s) {
    if (p) *p = s;
}

// Fails with NotStarted until setdllinit has loaded a registry that passed checkDefinitions.
bool ready() {
    if (lib().ready) return true;
    fail(ErrorCode::NotStarted);
    return false;
}

// Both failure paths set the thread's error before null is returned; unknownSystem also tells a
// system that is offered but not defined from an unknown number.
const CoordSystem* coordSystemOrFail(uint16_t n) {
    if (!ready()) return nullptr;
    const CoordSystem* cs = lib().registry.coordSystem(n);
    if (!cs) unknownSystem(n);
    return cs;
}

const RefSystem* refSystemOrFail(uint16_t n) {
    if (!ready()) return nullptr;
    const RefSystem* r = lib().registry.refSystem(n);
    if (!r) fail(ErrorCode::UnknownRef, {n});
    return r;
}

// The change and the generation bump happen under the library mutex, so the next sync on any
// thread sees the new settings and drops operations built from older ones; the result is always 1.
template <class F>
int32_t changeSettings(F f) {
    Library& L = lib();
    std::lock_guard<std::mutex> lock(L.mutex);
    f(L.settings);
    settingsChanged();
    return 1;
}

// Process-wide; set once setlanguage has been called and read only by setdllinit to decide between
// one language and both.
bool languageChosen = false;

}  // namespace

// ---------------------------------------------------------------------------
// Start-up, settings, texts
// ---------------------------------------------------------------------------

int32_t setdllinit() {
    // The folder comes from a non-empty PVX_GEODESY_DIR, else from setDataDirectory, else from the
    // build default; dataDirectory picks in the same order.
    Library& L = lib();
    std::string dir;
    if (const char* env = std::getenv("PVX_GEODESY_DIR"); env && *env) dir = env;
    else if (!L.dataDir.empty()) dir = L.dataDir;
    else dir = PVX_GEODESY_SOURCE_DIR;
    // Loaded outside the lock, so reading the tables does not block other threads; only the swap
    // below takes the mutex.
    Registry reg;
    bool ok = reg.load(dir);
    {
        std::lock_guard<std::mutex> lock(L.mutex);
        // Cleared before the swap, so a failed reload leaves the library not started even though
        // the previous registry stays in place.
        L.ready = false;
        if (ok) {
            L.registry = std::move(reg);
            L.ready = true;
        }
        settingsChanged();
    }
    if (!ok) {
        // reg was not moved from on failure, so its error text is still there.
        const Text2& e = reg.error();
        // The program sets the language only after the start; until then the
        // text comes in both languages.
        ts().error = languageChosen ? e.get(german()) : e.de + "\r\n" + e.en;
        return 0;
    }
    // Brings this thread up to the new generation, dropping operations built from the old registry
    // before checkDefinitions runs.
    ts().sync();
    if (!checkDefinitions()) {
        // The new registry stays installed, but every function that checks ready now fails; the
        // gate moves so that no plan for a run of points is used any more.
        L.ready = false;
        runGateMoves();
        return 0;
    }
    // A successful start leaves no stale message from an earlier failure.
    ts().error.clear();
    return 1;
}

// Hands out this thread's own error string; it stays valid until the next failure on the same
// thread changes it.
int32_t geterrorcode(const char** text) {
    putText(text, ts().error.c_str());
    return 1;
}

// Only stores the switch; each thread has its own PROJ context in any case.
int32_t setmultithreading(int32_t on) {
    lib().multithreading = on != 0;
    return 1;
}

// Accepted for compatibility and ignored; both always report success.
int32_t setstaticuse(int32_t) { return 1; }
int32_t setstringallocate(int32_t) { return 1; }

int32_t getdllversion(const char** text) {
    PJ_INFO info = proj_info();
    putText(text, keep("getdllversion", std::string("Version ") + kVersion + " (PROJ " + info.release + ")"));
    return 1;
}

int32_t getdisclaimer(const char** text) {
    PJ_INFO info = proj_info();
    // The hex escapes are closed by splitting the literal, because a following letter such as b or
    // f is itself a hex digit and would otherwise join the escape.
    std::string s;
    if (german())
        s = std::string("Trevanto Geod\xE4sie-Bibliothek\r\n") + "Version " + kVersion + ", Rechenkern PROJ " +
            info.release + " (proj.org)\r\n" +
            "Trevanto rechnet Koordinaten nach den Parametern seiner Systemtabellen und den Verfahren von PROJ. "
            "Alle Ergebnisse sind mit Sorgfalt ermittelt, f\xFCr ihre Richtigkeit und Eignung f\xFCr einen "
            "bestimmten Zweck wird jedoch keine Gew\xE4hr \xFC" "bernommen. Ergebnisse, auf die es ankommt, "
            "sind an bekannten Punkten zu pr\xFC" "fen. Datums\xFC" "berg\xE4nge mit genormten Helmert-Parametern "
            "haben je nach Gebiet eine Genauigkeit von wenigen Zentimetern bis zu einigen Metern; "
            "NTv2-Gitter sind so genau wie die Gitterdatei des Herausgebers.";
    else
        s = std::string("Trevanto geodetic library\r\n") + "Version " + kVersion + ", computing core PROJ " +
            info.release + " (proj.org)\r\n" +
            "Trevanto computes coordinates from the parameters of its system tables with the methods of PROJ. "
            "All results are computed with care, but no warranty is given for their correctness or fitness "
            "for a particular purpose. Check results that matter at known points. Datum shifts with standard "
            "Helmert parameters are accurate to a few centimetres up to several metres depending on the "
            "area; NTv2 grids are as accurate as the publisher's grid file.";
    // Built anew on each call, so it follows the language that is current now.
    putText(text, keep("getdisclaimer", s));
    return 1;
}

// Only 1 selects German; every other value selects English.
int32_t setlanguage(uint16_t language) {
    lib().german = language == 1;
    languageChosen = true;
    return 1;
}

// ---------------------------------------------------------------------------
// Names and properties
// ---------------------------------------------------------------------------

int32_t getunitname(uint16_t unit, const char** name) {
    // The name points into the loaded registry, not into a per-function buffer.
    if (!ready()) return 0;
    const Unit* u = lib().registry.unit(unit);
    if (!u) return fail(ErrorCode::UnknownUnit, {unit});
    putText(name, u->name.get(german()).c_str());
    return 1;
}

int32_t getcoordname(uint16_t coordSystem, const char** name) {
    // A system offered without a definition still has a name for the lists;
    // everything else about it fails with the reason.
    if (ready())
        if (const UndefinedSystem* u = lib().registry.undefinedSystem(coordSystem)) {
            putText(name, u->name.get(german()).c_str());
            return 1;
        }
    // Reached when the library is not started or the system is not an undefined one;
    // coordSystemOrFail sets the matching error.
    const CoordSystem* cs = coordSystemOrFail(coordSystem);
    if (!cs) return 0;
    putText(name, cs->name.get(german()).c_str());
    return 1;
}

int32_t getrefname(uint16_t refSystem, const char** name) {
    const RefSystem* r = refSystemOrFail(refSystem);
    if (!r) return 0;
    putText(name, r->name.get(german()).c_str());
    return 1;
}

int32_t getellname(uint16_t ellipsoid, const char** name) {
    if (!ready()) return 0;
    // Number 1000 is the user ellipsoid and is named without a registry look-up.
    if (ellipsoid == 1000) {
        putText(name, german() ? "Benutzerdefiniertes Ellipsoid" : "User-defined ellipsoid");
        return 1;
    }
    const Ellipsoid* e = lib().registry.ellipsoid(ellipsoid);
    if (!e) return fail(ErrorCode::UnknownEllipsoid, {ellipsoid});
    putText(name, e->name.get(german()).c_str());
    return 1;
}

int32_t getcoordaxis3d(uint16_t coordSystem, const char** xLabel, const char** yLabel, const char** hLabel) {
    const CoordSystem* cs = coordSystemOrFail(coordSystem);
    if (!cs) return 0;
    bool g = german();
    putText(xLabel, cs->axes[0].get(g).c_str());
    putText(yLabel, cs->axes[1].get(g).c_str());
    putText(hLabel, cs->axes[2].get(g).c_str());
    return 1;
}

int32_t getcoordform3d(uint16_t coordSystem, uint16_t unit, uint16_t zone, const char** xPattern, uint16_t* xWidth,
                       const char** yPattern, uint16_t* yWidth, const char** hPattern, uint16_t* hWidth,
                       uint16_t* notationType) {
    const CoordSystem* cs = coordSystemOrFail(coordSystem);
    if (!cs) return 0;
    // Units 0 and 1000, and any unit for a system without units, pass unchecked; any other unit
    // must exist in the registry.
    if (unit != 0 && unit != 1000 && !cs->noUnit && !lib().registry.unit(unit))
        return fail(ErrorCode::UnknownUnit, {unit});
    (void)zone;
    // The patterns describe the integer digits, as the widths do: the caller
    // appends the decimals it shows. The catalogue's sample decimals stay
    // out, or the hint would show two decimal points.
    auto integerPart = [cs](int axis) {
        // For notation type 0, and for the height axis of any type, the pattern is cut at its
        // first '.': "9999999.999" gives "9999999". A pattern without '.' stays whole, because
        // find returns npos and substr(0, npos) keeps everything.
        const std::string& p = cs->pattern[axis];
        return cs->type == 0 || axis == 2 ? p.substr(0, p.find('.')) : p;
    };
    putText(xPattern, keep("getcoordform3d x", integerPart(0)));
    putText(yPattern, keep("getcoordform3d y", integerPart(1)));
    putText(hPattern, keep("getcoordform3d h", integerPart(2)));
    put(xWidth, cs->width[0]);
    put(yWidth, cs->width[1]);
    put(hWidth, cs->width[2]);
    put(notationType, cs->type);
    return 1;
}

int32_t getcoordstrstatus(uint16_t coordSystem, int32_t* hasZones) {
    const CoordSystem* cs = coordSystemOrFail(coordSystem);
    if (!cs) return 0;
    // Reported as 0 or 1 in an int32_t, the library's boolean form.
    put(hasZones, int32_t(systemHasZones(*cs) ? 1 : 0));
    return 1;
}

int32_t getcoordstdunitpar(uint16_t coordSystem, uint16_t* standardUnit, uint16_t* fixedUnit, uint16_t* noUnit) {
    const CoordSystem* cs = coordSystemOrFail(coordSystem);
    if (!cs) return 0;
    // A system without units reports 1000 as its standard unit.
    put(standardUnit, cs->noUnit ? uint16_t(1000) : cs->stdUnit);
    put(fixedUnit, uint16_t(cs->unitFixed ? 1 : 0));
    put(noUnit, uint16_t(cs->noUnit ? 1 : 0));
    return 1;
}

int32_t getcoordfixref(uint16_t coordSystem, int32_t* fixed) {
    const CoordSystem* cs = coordSystemOrFail(coordSystem);
    if (!cs) return 0;
    put(fixed, int32_t(cs->fixedRef ? 1 : 0));
    return 1;
}

int32_t getcoordstdrefsys(uint16_t coordSystem, uint16_t* refSystem, const char** name) {
    const CoordSystem* cs = coordSystemOrFail(coordSystem);
    if (!cs) return 0;
    const RefSystem* r = lib().registry.refSystem(cs->stdRef);
    // The name comes from the registry entry of the system's standard reference system.
    put(refSystem, cs->stdRef);
    putText(name, r->name.get(german()).c_str());
    return 1;
}

int32_t getcoordsys(uint16_t coordSystem, const char** text) {
    if (!ready()) return 0;
    std::string s;
    // Each describe function fills s and sets the error itself when it fails.
    if (!describeCoordSystem(coordSystem, s)) return 0;
    putText(text, keep("getcoordsys", s));
    return 1;
}

int32_t getellsys(uint16_t refSource, uint16_t refTarget, uint16_t coordSource, uint16_t coordTarget,
                  const char** text) {
    if (!ready()) return 0;
    std::string s;
    if (!describeEllipsoids(refSource, refTarget, coordSource, coordTarget, s)) return 0;
    putText(text, keep("getellsys", s));
    return 1;
}

int32_t getrefsys(uint16_t refSource, uint16_t refTarget, uint16_t coordSource, uint16_t coordTarget,
                  const char** text, int32_t withBothDirections) {
    if (!ready()) return 0;
    std::string s;
    if (!describeRefSystems(refSource, refTarget, coordSource, coordTarget, withBothDirections != 0, s)) return 0;
    putText(text, keep("getrefsys", s));
    return 1;
}

int32_t getellsource(uint16_t ellipsoid, double* a, double* b) {
    if (!ready()) return 0;
    double x, y;
    // true asks for the source side, as getelltarget below passes false for the target.
    if (!sideEllipsoid(ellipsoid, true, x, y)) return 0;
    put(a, x);
    put(b, y);
    return 1;
}

int32_t getelltarget(uint16_t ellipsoid, double* a, double* b) {
    if (!ready()) return 0;
    double x, y;
    if (!sideEllipsoid(ellipsoid, false, x, y)) return 0;
    put(a, x);
    put(b, y);
    return 1;
}

// ---------------------------------------------------------------------------
// Transformations
// ---------------------------------------------------------------------------

namespace {

// A point along the general path, with its text result: kept out of the
// functions below so that their fast path makes nothing it does not use.
[[gnu::noinline]] int32_t generalPoint(double x, double y, const char* text, double h, bool threeD, const SideSpec& s,
                                       const SideSpec& t, double* xOut, double* yOut, const char** textOut,
                                       double* hOut) {
    // The text lands in this thread's out[0], shared by coordtransex and coordtrans3dex, so the
    // pointer handed back is valid only until the next point on this thread takes the general
    // path. In 2D, hOut is null and put skips it.
    double xo, yo, ho;
    std::string& out = ts().out[0];
    if (!transformPoint(s, x, y, h, text, threeD, t, xo, yo, ho, out)) return 0;
    put(xOut, xo);
    put(yOut, yo);
    put(hOut, ho);
    putText(textOut, out.c_str());
    return 1;
}

}  // namespace

int32_t coordtransex(double x, double y, const char* text, uint16_t coordSource, uint16_t refSource,
                     uint16_t unitSource, uint16_t zoneSource, int32_t noZoneNumberSource, double* xOut, double* yOut,
                     const char** textOut, uint16_t coordTarget, uint16_t refTarget, uint16_t unitTarget,
                     uint16_t zoneTarget, int32_t noZoneNumberTarget) {
    // A run of points of one pair: compared number by number with the
    // plan the last point left, before anything else is made.
    const detail::FastPlan& f = detail::fastPlan;
    double xo, yo, ho;
    // The plan is used only if it serves 2D, both sides match number by number, and transformAlong
    // accepts the point; if any test fails, the point goes the general path.
    if (detail::planServes(f, false) &&
        detail::sameSide(f.s, coordSource, refSource, unitSource, zoneSource, noZoneNumberSource != 0) &&
        detail::sameSide(f.t, coordTarget, refTarget, unitTarget, zoneTarget, noZoneNumberTarget != 0) &&
        detail::transformAlong(f, x, y, 0, false, xo, yo, ho)) {
        put(xOut, xo);
        put(yOut, yo);
        // The fast path has no text result; a static empty literal avoids touching the thread's
        // buffers.
        putText(textOut, "");
        return 1;
    }
    // A 2D call passes height 0 and no height output.
    return generalPoint(x, y, text, 0, false,
                        {coordSource, refSource, unitSource, zoneSource, noZoneNumberSource != 0},
                        {coordTarget, refTarget, unitTarget, zoneTarget, noZoneNumberTarget != 0}, xOut, yOut,
                        textOut, nullptr);
}

int32_t coordtrans3dex(double x, double y, const char* text, double h, uint16_t coordSource, uint16_t refSource,
                       uint16_t unitSource, uint16_t zoneSource, int32_t noZoneNumberSource, double* xOut,
                       double* yOut, const char** textOut, double* hOut, uint16_t coordTarget, uint16_t refTarget,
                       uint16_t unitTarget, uint16_t zoneTarget, int32_t noZoneNumberTarget) {
    const detail::FastPlan& f = detail::fastPlan;
    double xo, yo, ho;
    // The same tests as coordtransex, with the 3D plan and the height passed through.
    if (detail::planServes(f, true) &&
        detail::sameSide(f.s, coordSource, refSource, unitSource, zoneSource, noZoneNumberSource != 0) &&
        detail::sameSide(f.t, coordTarget, refTarget, unitTarget, zoneTarget, noZoneNumberTarget != 0) &&
        detail::transformAlong(f, x, y, h, true, xo, yo, ho)) {
        put(xOut, xo);
        put(yOut, yo);
        put(hOut, ho);
        putText(textOut, "");
        return 1;
    }
    return generalPoint(x, y, text, h, true, {coordSource, refSource, unitSource, zoneSource, noZoneNumberSource != 0},
                        {coordTarget, refTarget, unitTarget, zoneTarget, noZoneNumberTarget != 0}, xOut, yOut,
                        textOut, hOut);
}

int32_t coordtrans4(double x, double y, uint16_t coordSource, uint16_t refSource, double* xOut, double* yOut,
                    uint16_t coordTarget, uint16_t refTarget, uint16_t zoneTarget) {
    // Both systems must be known and numeric, type 0; an alphanumeric one fails with NumericOnly.
    const CoordSystem* cs = coordSystemOrFail(coordSource);
    if (!cs) return 0;
    const CoordSystem* ct = coordSystemOrFail(coordTarget);
    if (!ct) return 0;
    if (cs->type != 0 || ct->type != 0)
        return fail(ErrorCode::NumericOnly);
    // Unit 1000, a source zone of 0 and eastings with zone prefixes are fixed here; only the
    // target zone comes from the caller.
    SideSpec s{coordSource, refSource, 1000, 0, false};
    SideSpec t{coordTarget, refTarget, 1000, zoneTarget, false};
    double xo, yo, ho;
    // Uses out[1], so the text buffer of coordtransex stays untouched; the text itself is dropped.
    std::string& out = ts().out[1];
    if (!transformPoint(s, x, y, 0, nullptr, false, t, xo, yo, ho, out)) return 0;
    put(xOut, xo);
    put(yOut, yo);
    return 1;
}

int32_t setcalcextra(int32_t on) {
    lib().calcExtra = on != 0;
    // The gate moves so that a run of points re-checks its plan against the new switch.
    runGateMoves();
    return 1;
}

int32_t coordcalcextra(double* lonSource, double* latSource, double* centralMeridianSource, double* convergenceSource,
                       double* lonTarget, double* latTarget, double* centralMeridianTarget,
                       double* convergenceTarget) {
    // The extras are those of this thread's last transformation; the output order matches the
    // array: source longitude, latitude, central meridian and convergence, then the same four for
    // the target.
    ThreadState& t = ts();
    if (!t.extrasValid)
        return fail(ErrorCode::NoExtras);
    double* p[8] = {lonSource, latSource, centralMeridianSource, convergenceSource,
                    lonTarget, latTarget, centralMeridianTarget, convergenceTarget};
    for (int i = 0; i < 8; ++i) put(p[i], t.extras[i]);
    return 1;
}

int32_t setcoordarea(int32_t on) {
    // Moves the gate for the same reason as setcalcextra.
    lib().areaCheck = on != 0;
    runGateMoves();
    return 1;
}

int32_t vincentyinverse(double lon1, double lat1, double lon2, double lat2, double* distance, double* azimuth12,
                        double* azimuth21, uint16_t ellipsoid) {
    if (!ready()) return 0;
    double a, b;
    if (!sideEllipsoid(ellipsoid, true, a, b)) return 0;
    for (double v : {lon1, lat1, lon2, lat2})
        if (!std::isfinite(v))
            return fail(ErrorCode::CoordinateNotNumber);
    // Latitudes must lie within 90 degrees and longitudes within 540.
    if (std::fabs(lat1) > 90 || std::fabs(lat2) > 90 || std::fabs(lon1) > 540 || std::fabs(lon2) > 540)
        return fail(ErrorCode::GeographicOutOfRange);
    geod_geodesic g;
    // The flattening is derived from the axes: a = 6378137 and b = 6356752.3 give
    // (21384.7)/6378137, about 0.003353.
    geod_init(&g, a, (a - b) / a);
    double s12 = 0, azi1 = 0, azi2 = 0;
    // geod_inverse takes latitude before longitude, unlike this function's arguments.
    geod_inverse(&g, lat1, lon1, lat2, lon2, &s12, &azi1, &azi2);
    // Maps azimuths into [0, 360): -45 becomes 315, and 360 becomes 0.
    auto norm = [](double v) {
        v = std::fmod(v, 360.0);
        return v < 0 ? v + 360.0 : v;
    };
    put(distance, s12);
    put(azimuth12, norm(azi1));
    put(azimuth21, norm(azi2));
    return 1;
}

// ---------------------------------------------------------------------------
// User-defined systems
// ---------------------------------------------------------------------------

namespace {

// which selects slot 0 or 1; the definition is checked before the lock is taken, so a rejected one
// changes nothing.
int32_t setUserCoordSys(int which, uint16_t type, const double p[8]) {
    if (!ready()) return 0;
    if (!checkUserDefinition(type, p)) return 0;
    return changeSettings([&](Settings& s) {
        s.user[which].type = type;
        for (int i = 0; i < 8; ++i) s.user[which].p[i] = p[i];
    });
}

int32_t setUserEll(bool source, uint16_t number, double a, double b) {
    if (!ready()) return 0;
    UserEllipsoid u;
    // Number 0 stores a default UserEllipsoid with set false, which withdraws the user ellipsoid.
    if (number == 0) {
        // withdrawn
    } else if (number == 1000) {
        // The axes must be finite, a between 1e6 and 1e8, b positive and not above a, and the
        // flattening at most 0.1; a = 6378137 and b = 6356752.3 give about 0.00335 and pass.
        if (!std::isfinite(a) || !std::isfinite(b) || a < 1e6 || a > 1e8 || b <= 0 || b > a || (a - b) / a > 0.1)
            return fail(ErrorCode::EllipsoidAxes, {numText(a), numText(b)});
        u.set = true;
        u.number = 1000;
        u.a = a;
        u.b = b;
    } else {
        // For a library ellipsoid the given a and b are ignored and its registry axes are stored.
        const Ellipsoid* e = lib().registry.ellipsoid(number);
        if (!e)
            return fail(ErrorCode::UnknownEllipsoid, {number});
        u.set = true;
        u.number = number;
        u.a = e->a;
        u.b = e->b;
    }
    return changeSettings([&](Settings& s) { (source ? s.ellSource : s.ellTarget) = u; });
}

}  // namespace

int32_t setusercoordsys1(uint16_t type, double p1, double p2, double p3, double p4, double p5, double p6, double p7,
                         double p8) {
    // The eight loose arguments are packed in order for slot 0; setusercoordsys2 fills slot 1 the
    // same way.
    double p[8] = {p1, p2, p3, p4, p5, p6, p7, p8};
    return setUserCoordSys(0, type, p);
}

int32_t setusercoordsys2(uint16_t type, double p1, double p2, double p3, double p4, double p5, double p6, double p7,
                         double p8) {
    double p[8] = {p1, p2, p3, p4, p5, p6, p7, p8};
    return setUserCoordSys(1, type, p);
}

int32_t getusercoordtyp(uint16_t type, const char** name) {
    // A null name means the type does not exist; no start is needed.
    const char* n = userTypeName(type, german());
    if (!n)
        return fail(ErrorCode::NoUserType, {type});
    putText(name, n);
    return 1;
}

int32_t getusercoordpar(uint16_t type, const char** names) {
    // Only types 1 to 16 have parameter names.
    if (type < 1 || type > 16)
        return fail(ErrorCode::NoUserType, {type});
    putText(names, keep("getusercoordpar", userTypeParams(type, german())));
    return 1;
}

int32_t setuserellsource(uint16_t ellipsoid, double a, double b) { return setUserEll(true, ellipsoid, a, b); }
int32_t setuserelltarget(uint16_t ellipsoid, double a, double b) { return setUserEll(false, ellipsoid, a, b); }

int32_t setuserrefsys(uint16_t on, double tx, double ty, double tz, double rx, double ry, double rz, double scalePpm) {
    if (!ready()) return 0;
    double p[7] = {tx, ty, tz, rx, ry, rz, scalePpm};
    // Switching off keeps the stored parameters; it only clears datumOn.
    if (on == 0) return changeSettings([&](Settings& s) { s.datumOn = false; });
    for (double v : p)
        if (!std::isfinite(v))
            return fail(ErrorCode::DatumParameterNotNumber);
    // Translations must lie within 10000, rotations within 3600 arc seconds (one degree), and the
    // scale within 10000 ppm.
    if (std::fabs(tx) > 10000 || std::fabs(ty) > 10000 || std::fabs(tz) > 10000 || std::fabs(rx) > 3600 ||
        std::fabs(ry) > 3600 || std::fabs(rz) > 3600 || std::fabs(scalePpm) > 10000)
        return fail(ErrorCode::DatumParametersImplausible);
    return changeSettings([&](Settings& s) {
        s.datumOn = true;
        for (int i = 0; i < 7; ++i) s.datum[i] = p[i];
    });
}

// ---------------------------------------------------------------------------
// NTv2
// ---------------------------------------------------------------------------

int32_t getntvrefstatus(uint16_t refSystem, int32_t* isNtv) {
    const RefSystem* r = refSystemOrFail(refSystem);
    if (!r) return 0;
    // Reported as 0 or 1 in an int32_t.
    put(isNtv, int32_t(r->kind == RefKind::Ntv2 ? 1 : 0));
    return 1;
}

int32_t getntvrefbelong(uint16_t refSystem, uint16_t* partner) {
    const RefSystem* r = refSystemOrFail(refSystem);
    if (!r) return 0;
    // Only an NTv2 reference system has a partner to report.
    if (r->kind != RefKind::Ntv2)
        return fail(ErrorCode::NotNtvRef, {refSystem});
    put(partner, r->partner);
    return 1;
}

int32_t getntvrefequiv(uint16_t refSystem, uint16_t* equivalent) {
    const RefSystem* r = refSystemOrFail(refSystem);
    if (!r) return 0;
    uint16_t e = refSystem;
    // These kinds report their registry equivalent; every other kind reports its own number.
    if (r->kind == RefKind::Ntv2 || r->kind == RefKind::User || r->kind == RefKind::NoShift ||
        r->kind == RefKind::EllOnly || r->kind == RefKind::Standard)
        e = r->equivalent;
    put(equivalent, e);
    return 1;
}

int32_t getntvdirmatch(uint16_t refSystem, const char* folder, const char** file) {
    const RefSystem* r = refSystemOrFail(refSystem);
    if (!r) return 0;
    if (r->kind != RefKind::Ntv2)
        return fail(ErrorCode::NotNtvRef, {refSystem});
    // The grid pattern comes from the row that carries gridSource, either this one or its partner.
    const RefSystem* row = r->gridSource ? r : lib().registry.refSystem(r->partner);
    std::string path;
    // A null or empty folder fails with the same NoGridInFolder message as a folder without a
    // match.
    if (!folder || !*folder || !ntvFindInFolder(pathArgument(folder), *row, path))
        return fail(ErrorCode::NoGridInFolder, {pathToAnsi(folder ? folder : ""), refSystem, row->gridPattern});
    putText(file, keep("getntvdirmatch", path));
    return 1;
}

int32_t setntvbinautodir(const char* folder) {
    std::string dir = pathArgument(folder);
    // An empty name is stored as it is and switches the automatic folder off; any other name must
    // be an existing directory.
    if (!dir.empty()) {
        struct stat st;
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return fail(ErrorCode::NoSuchFolder, {pathToAnsi(dir)});
        // A trailing '/' is added so that file names can be appended directly: "C:/grids" becomes
        // "C:/grids/".
        if (dir.back() != '/') dir += '/';
    }
    return changeSettings([&](Settings& s) { s.ntvDir = dir; });
}

namespace {

// The file is read in full once to reject a bad grid before its path is stored; the parsed
// contents are discarded. emptyWithdraws lets setntvbinautofile clear the file with an empty name,
// while setntvbinaryfile fails on one.
int32_t takeGridFile(const char* file, bool emptyWithdraws) {
    std::string path = pathArgument(file);
    if (path.empty()) {
        if (!emptyWithdraws) return fail(ErrorCode::NoNtvFile);
        return changeSettings([&](Settings& s) { s.ntvFile.clear(); });
    }
    NtvFile f;
    std::string de, en;
    if (!readNtvBinary(path, f, de, en)) return fail(Text2{de, en});
    return changeSettings([&](Settings& s) { s.ntvFile = path; });
}

}  // namespace

int32_t setntvbinautofile(const char* file) { return takeGridFile(file, true); }
int32_t setntvbinaryfile(const char* file) { return takeGridFile(file, false); }

int32_t setntvpolyvalid(int32_t on) {
    // Only stores the switch; unlike the area check, it does not move the run gate.
    lib().polyValid = on != 0;
    return 1;
}

namespace {

// fail returns 0, which converts to false here.
bool readAny(const char* file, int32_t ascii, NtvFile& f) {
    std::string path = pathArgument(file), de, en;
    if (path.empty()) return fail(ErrorCode::NoNtvFile);
    bool ok = ascii ? readNtvAscii(path, f, de, en) : readNtvBinary(path, f, de, en);
    if (!ok) fail(Text2{de, en});
    return ok;
}

}  // namespace

int32_t getntvheader(const char* file, int32_t asciiGrid, const char** text) {
    NtvFile f;
    if (!readAny(file, asciiGrid, f)) return 0;
    putText(text, keep("getntvheader", ntvHeaderText(f, german())));
    return 1;
}

int32_t getntvgridheader(const char* file, int32_t asciiGrid, uint16_t gridNumber, const char** text) {
    NtvFile f;
    if (!readAny(file, asciiGrid, f)) return 0;
    // Sub-grids are numbered from 0, so gridNumber must be below the count.
    if (gridNumber >= f.grids.size())
        return fail(ErrorCode::NoSubGrid, {gridNumber});
    putText(text, keep("getntvgridheader", ntvGridHeaderText(f, gridNumber, german())));
    return 1;
}

int32_t convntvascii2bin(const char* asciiFile, const char* binaryFile) {
    std::string in = pathArgument(asciiFile), out = pathArgument(binaryFile), de, en;
    // Both names are required; an empty one fails before any file is opened.
    if (in.empty() || out.empty()) return fail(ErrorCode::NoNtvFile);
    if (!convertNtvAsciiToBinary(in, out, de, en)) return fail(Text2{de, en});
    return 1;
}

int32_t seteventloop(int32_t on) {
    // Only stores the switch.
    lib().eventLoop = on != 0;
    return 1;
}

// ---------------------------------------------------------------------------
// EPSG
// ---------------------------------------------------------------------------

int32_t getepsg2trevanto(uint16_t epsgCode, uint16_t* coordSystem, uint16_t* refSystem, uint16_t* zone,
                         int32_t* noZoneNumber, int32_t* is3d, uint16_t* unit, const char** continentKey,
                         const char** countryKey) {
    if (!ready()) return 0;
    const EpsgEntry* e = lib().registry.epsg(epsgCode);
    if (!e) {
        const char* name = nullptr;
        // PROJ's name for the code makes the message clearer; if that look-up fails, its own error
        // is overwritten by the fail below.
        if (getepsgcrsname(epsgCode, &name) && name)
            return fail(ErrorCode::EpsgNoCounterpartNamed, {epsgCode, std::string(name)});
        return fail(ErrorCode::EpsgNoCounterpart, {epsgCode});
    }
    put(coordSystem, e->coordSystem);
    put(refSystem, e->refSystem);
    // For an entry that counts zones, the zone grows with the code: first 2000, zone 10 and code
    // 2003 give zone 13.
    put(zone, uint16_t(e->zoneCounts ? e->zone + (epsgCode - e->first) : e->zone));
    put(noZoneNumber, int32_t(e->noZoneNumber ? 1 : 0));
    put(is3d, int32_t(e->is3d ? 1 : 0));
    put(unit, e->unit);
    // The keys point into the registry entry.
    putText(continentKey, e->continent.c_str());
    putText(countryKey, e->country.c_str());
    return 1;
}

int32_t getepsgcrsname(uint16_t epsgCode, const char** name) {
    ThreadState& t = ts();
    std::string code = intText(epsgCode);
    // Uses this thread's PROJ context and needs no start of the library; the CRS is destroyed only
    // after its name has been copied and converted to ANSI.
    PJ* crs = proj_create_from_database(t.ctx, "EPSG", code.c_str(), PJ_CATEGORY_CRS, 0, nullptr);
    if (!crs) return fail(ErrorCode::ProjNoEpsg, {code});
    const char* n = proj_get_name(crs);
    std::string s = pathToAnsi(n ? n : "");
    proj_destroy(crs);
    putText(name, keep("getepsgcrsname", s));
    return 1;
}

// ---------------------------------------------------------------------------
// Own additions
// ---------------------------------------------------------------------------

namespace geodesy {

void setDataDirectory(const std::string& folder) {
    // Takes effect at the next setdllinit, unless PVX_GEODESY_DIR is set, which wins.
    std::lock_guard<std::mutex> lock(lib().mutex);
    lib().dataDir = folder;
}

std::string dataDirectory() {
    // The same order as setdllinit: the environment variable first, then the stored folder, then
    // the build default.
    if (const char* env = std::getenv("PVX_GEODESY_DIR"); env && *env) return env;
    std::lock_guard<std::mutex> lock(lib().mutex);
    return lib().dataDir.empty() ? std::string(PVX_GEODESY_SOURCE_DIR) : lib().dataDir;
}

// Reads the shared builds counter with the default sequentially consistent order.
uint64_t operationBuildCount() { return lib().builds.load(); }

}  // namespace geodesy
