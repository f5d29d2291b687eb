// The transformation request: everything one transformation needs besides
// the coordinate itself, held as a value, and the one function that
// transforms a point or a notation with it.
//
// The main window builds the request from its selection (both sides:
// coordinate system, reference system, unit, zone, easting without zone
// number, notation kind, constants and multipliers) and from the 2D/3D
// switch. The single calculation, the GPS hand-back, the map-service
// position and every file run hand it to TRANSFORMIEREN; a file run builds
// it once before its first record, so no record reads a control.
//
// TRANSFORMIEREN does, in this order:
//   1. numeric source: X := X x multiplier (a zone prefix of the easting,
//      zone x 1,000,000, stays out of the multiplication), Y := Y x
//      multiplier, when the source multipliers are on; then X and Y plus
//      the constants, when they are on. An alphanumeric source ignores both.
//   2. one library call: coordtrans3dex in 3D, else coordtransex, with the
//      notation text only for an alphanumeric source.
//   3. on success the same adjustments as 1. on a numeric target. An
//      alphanumeric target gives its notation text and X = Y = 0; a
//      numeric one gives X and Y and an empty text; the height is 0 in 2D.
//   4. on failure the library's error text, fetched right after the call.
//
// The library call goes through a TRANSLIBRARY: the real geodesy unless a
// test installs a recording fake (setTransLibrary). Everything here runs on
// the GUI thread, like every call of the geodetic library.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// One side of a request.
struct TRANSSIDE {
    uint16_t system = 0;     // coordinate system
    uint16_t reference = 0;  // reference system (datum)
    uint16_t unit = 0;
    uint16_t zone = 0;            // 0 automatic, 1000 a system without zones
    bool noZoneNumber = false;    // the easting carries no zone prefix
    bool zoned = false;           // the system is divided into zones
    bool alphanumeric = false;    // notation kind: one text instead of X and Y
    bool multiply = false;        // multipliers on
    double xMultiplier = 1.0;
    double yMultiplier = 1.0;
    bool add = false;             // constants on
    double xConstant = 0.0;
    double yConstant = 0.0;

    // The easting times the factor; the zone prefix (zone x 1,000,000, or
    // the whole millions of the value when the zone is automatic) is kept
    // out of the multiplication for a zoned system whose easting carries it.
    double multiplyEasting(double x, double factor) const;
    // Step 1 (or 3) above on X and Y; nothing for an alphanumeric side.
    void adjust(double& x, double& y) const;

    bool operator==(const TRANSSIDE& o) const;
    bool operator!=(const TRANSSIDE& o) const { return !(*this == o); }
};

struct TRANSREQUEST {
    TRANSSIDE source;
    TRANSSIDE target;
    bool threeD = false;

    bool operator==(const TRANSREQUEST& o) const {
        return source == o.source && target == o.target && threeD == o.threeD;
    }
};

// A coordinate: X and Y of a numeric notation, or the text of an
// alphanumeric one; the ellipsoidal height in 3D.
struct TRANSPOINT {
    double x = 0.0;
    double y = 0.0;
    double h = 0.0;
    std::string text;
};

struct TRANSRESULT {
    bool ok = false;
    TRANSPOINT source;   // as handed to the library (after the source adjustments)
    TRANSPOINT target;   // after the target adjustments; meaningful when ok
    std::string error;   // the library's text when not ok
};

// What one library call passes, in the library's terms.
struct LIBRARYCALL {
    bool threeD = false;
    double x = 0.0, y = 0.0, h = 0.0;
    const char* text = nullptr;  // null for a numeric source
    uint16_t coordSource = 0, refSource = 0, unitSource = 0, zoneSource = 0;
    int32_t noZoneNumberSource = 0;
    uint16_t coordTarget = 0, refTarget = 0, unitTarget = 0, zoneTarget = 0;
    int32_t noZoneNumberTarget = 0;
};

// What it gives back: success, X, Y, height, the result text (copied), and
// after a failure the library's error text (copied).
struct LIBRARYANSWER {
    bool ok = false;
    double x = 0.0, y = 0.0, h = 0.0;
    std::string text;
    std::string error;
};

using TRANSLIBRARY = std::function<LIBRARYANSWER(const LIBRARYCALL&)>;

// The real geodetic library (coordtransex / coordtrans3dex, geterrorcode).
LIBRARYANSWER geodesyLibraryCall(const LIBRARYCALL& call);
// Puts a library in place of the real one for every later TRANSFORMIEREN
// without an explicit library; empty: the real one again.
void setTransLibrary(TRANSLIBRARY library);
// True while a library set with setTransLibrary stands in for the real one.
// The real one may be called from several threads at once (each thread
// keeps its own state); a stand-in is called from one thread only.
bool transLibraryReplaced();

// Transforms one point with the request (steps above). library: the call
// to use; empty uses the installed one (the real geodesy by default).
TRANSRESULT TRANSFORMIEREN(const TRANSREQUEST& request, const TRANSPOINT& point,
                           const TRANSLIBRARY& library = TRANSLIBRARY());
