// Inner state of the geodetic library: the registry, the settings that the
// program hands over (user definitions, NTv2 grids, switches), and per
// thread the PROJ context, the operation cache, the last error and the text
// results.
#pragma once

#include "geodesy/errors.h"
#include "geodesy/registry.h"

#include <proj.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace geodesy {

struct UserEllipsoid {
    bool set = false;
    uint16_t number = 0;  // 1000, or a library ellipsoid taken as the user's
    double a = 0, b = 0;
};

struct UserCoordSystem {
    uint16_t type = 0;  // 0 = none
    double p[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

// What the program has handed over; every change bumps the generation, so
// that each thread drops the operations built from older settings.
struct Settings {
    UserEllipsoid ellSource, ellTarget;
    bool datumOn = false;
    double datum[7] = {0, 0, 0, 0, 0, 0, 0};  // coordinate frame, arc seconds, ppm
    UserCoordSystem user[2];
    std::string ntvFile;  // grid file in use (UTF-8 path)
    std::string ntvDir;   // folder for the automatic choice (UTF-8, ends with "/")
};

struct Library {
    std::mutex mutex;  // guards settings and the registry while they change
    Registry registry;
    bool ready = false;
    std::string dataDir;  // set by setDataDirectory
    Settings settings;
    std::atomic<uint64_t> generation{1};
    std::atomic<bool> german{false};
    std::atomic<bool> calcExtra{false};
    std::atomic<bool> areaCheck{false};
    std::atomic<bool> polyValid{true};
    std::atomic<bool> eventLoop{false};
    std::atomic<bool> multithreading{false};
    std::atomic<uint64_t> builds{0};
    // Moves on with every change that a run of points along a thread's
    // plan must notice (settings, start, area check, extra values), so a
    // point checks one number instead of each of them.
    std::atomic<uint64_t> runGate{1};
};

Library& lib();

// Which operation a cache entry is.
enum class OpKind : uint8_t {
    Full,          // source values -> target values
    FullToGeo,     // source values -> geographic degrees on the target datum
    SourceToGeo,   // source values -> geographic degrees on the source datum
    TargetToGeo,   // target values -> geographic degrees on the target datum
    GeoToTarget,   // geographic degrees on the target datum -> target values
    FactorsSource, // the source projection alone (for PROJ's factors)
    FactorsTarget
};

struct OpKey {
    OpKind kind;
    uint16_t sSys, sRef, tSys, tRef;
    int32_t sZone, tZone;
    bool operator==(const OpKey& o) const {
        return kind == o.kind && sSys == o.sSys && sRef == o.sRef && tSys == o.tSys && tRef == o.tRef &&
               sZone == o.sZone && tZone == o.tZone;
    }
};

struct OpKeyHash {
    size_t operator()(const OpKey& k) const {
        uint64_t h = uint64_t(k.kind);
        h = h * 1000003u ^ k.sSys;
        h = h * 1000003u ^ k.sRef;
        h = h * 1000003u ^ k.tSys;
        h = h * 1000003u ^ k.tRef;
        h = h * 1000003u ^ uint32_t(k.sZone);
        h = h * 1000003u ^ uint32_t(k.tZone);
        return size_t(h ^ (h >> 29));
    }
};

// Projected values (metres, zone prefix removed) inside which a source
// projection is known to map to the earth and back, so that the round trip
// of the domain check can be skipped; empty when no such box was found.
// A transverse projection (transverse Mercator, Cassini) goes on past the
// poles onto the far half of the earth, where its values come back from the
// round trip as well: for one, `transverse` is set and `meridian` is its
// central meridian (degrees), so that the check can refuse a value whose
// point lies more than 90 degrees from it.
struct DomainBox {
    bool valid = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool transverse = false;
    double meridian = 0;
    bool holds(double x, double y) const { return valid && x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct ThreadState {
    ThreadState();
    ~ThreadState();
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;

    PJ_CONTEXT* ctx = nullptr;
    uint64_t generation = 0;  // of `settings` and the cache
    Settings settings;        // snapshot of the library's settings
    std::unordered_map<OpKey, PJ*, OpKeyHash> cache;
    OpKey lastKey{};
    PJ* lastOp = nullptr;
    // Boxes of sure values of the SourceToGeo operations, built with them.
    std::unordered_map<OpKey, DomainBox, OpKeyHash> boxes;

    std::string error;  // last failure, current language
    std::string out[4]; // text results of the functions
    bool extrasValid = false;
    double extras[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    // Drops every operation when the settings changed since they were built.
    void sync();
    void clearCache();
};

ThreadState& ts();

// Sets the last error from a text in both languages that a reader handed
// back (built from the error table); returns 0 (FALSE). A failure of the
// library's own names its code: fail(ErrorCode, values) in errors.h.
int32_t fail(const Text2& text);
// Sets the last error for a coordinate-system number that the registry does
// not define: unknown, or offered but not defined yet (with the reason).
int32_t unknownSystem(uint16_t n);
inline bool german() { return lib().german.load(std::memory_order_relaxed); }

// Bumps the generation after a settings change (caller holds the mutex).
void settingsChanged();
// Ends every thread's plan for runs of points (fastplan.h).
void runGateMoves();

// A file or folder name handed in by the program: the file system's bytes,
// taken as they are (null: empty).
std::string pathArgument(const char* path);
// UTF-8 (a file name, a PROJ text) as ANSI, for the library's texts.
std::string pathToAnsi(const std::string& utf8);

}  // namespace geodesy
