/*
 * Turns a request and a point into one call of the geodetic library and back. TRANSFORMIEREN
 * clears the unused half of the point, applies the source side's multipliers and constants, and
 * copies both sides into a LIBRARYCALL. It hands that call to a library function: the explicit
 * argument if it is non-empty, else the one installed by setTransLibrary, else geodesyLibraryCall,
 * which calls coordtransex or coordtrans3dex and copies the result text or error text into the
 * answer. A numeric answer then gets the target side's adjustments. The installed function lives
 * in one function-local static that every caller shares.
 */
#include "geodesy/transrequest.h"

#include <cmath>
#include <utility>

#include "geodesy/trevanto.h"

namespace {

// Built on first use; while it holds an empty std::function, calls go to the real library.
TRANSLIBRARY& installedLibrary() {
    static TRANSLIBRARY library;
    return library;
}

}  // namespace

// Example with zone 0 and factor 2: x = 3512345.6 gives rest 512345.6 and prefix 3000000, so the
// result is 3000000 + 1024691.2 = 4024691.2.
double TRANSSIDE::multiplyEasting(double x, double factor) const {
    if (!zoned || noZoneNumber)
        return x * factor;
    double prefix, rest;
    if (zone == 0) {
        rest = std::fmod(x, 1000000.0);
        // fmod keeps the sign of x, so a negative easting such as -200000 gives rest 800000 and
        // prefix -1000000; rest always ends in [0, 1000000).
        if (rest < 0)
            rest += 1000000.0;
        prefix = x - rest;
    } else {
        // An explicit zone fixes the prefix even if x lies in another million; rest may then be
        // negative or above a million and is scaled as it is.
        prefix = zone * 1000000.0;
        rest = x - prefix;
    }
    return prefix + rest * factor;
}

void TRANSSIDE::adjust(double& x, double& y) const {
    if (alphanumeric)
        return;
    // The multipliers act before the constants, so a constant is never scaled: x = 10 with
    // multiplier 2 and constant 100 gives 120.
    if (multiply) {
        x = multiplyEasting(x, xMultiplier);
        y = y * yMultiplier;
    }
    if (add) {
        x = x + xConstant;
        y = y + yConstant;
    }
}

// Every field counts, including multipliers and constants whose switches are off, so two sides
// that differ only in an unused value compare unequal.
bool TRANSSIDE::operator==(const TRANSSIDE& o) const {
    return system == o.system && reference == o.reference && unit == o.unit && zone == o.zone &&
           noZoneNumber == o.noZoneNumber && zoned == o.zoned && alphanumeric == o.alphanumeric &&
           multiply == o.multiply && xMultiplier == o.xMultiplier && yMultiplier == o.yMultiplier &&
           add == o.add && xConstant == o.xConstant && yConstant == o.yConstant;
}

LIBRARYANSWER geodesyLibraryCall(const LIBRARYCALL& c) {
    LIBRARYANSWER a;
    const char* textOut = nullptr;
    double xOut = 0, yOut = 0, hOut = 0;
    int32_t ok;
    if (c.threeD)
        ok = coordtrans3dex(c.x, c.y, c.text, c.h, c.coordSource, c.refSource, c.unitSource, c.zoneSource,
                            c.noZoneNumberSource, &xOut, &yOut, &textOut, &hOut, c.coordTarget, c.refTarget,
                            c.unitTarget, c.zoneTarget, c.noZoneNumberTarget);
    else
        ok = coordtransex(c.x, c.y, c.text, c.coordSource, c.refSource, c.unitSource, c.zoneSource,
                          c.noZoneNumberSource, &xOut, &yOut, &textOut, c.coordTarget, c.refTarget, c.unitTarget,
                          c.zoneTarget, c.noZoneNumberTarget);
    a.ok = ok != 0;
    if (a.ok) {
        // The library keeps its text only until its next call.
        a.x = xOut;
        a.y = yOut;
        a.h = hOut;
        a.text = textOut ? std::string(textOut) : std::string();
    } else {
        // Read straight after the failed call, before another library call on this thread can
        // replace the last error.
        const char* error = nullptr;
        geterrorcode(&error);
        a.error = error ? std::string(error) : std::string();
    }
    return a;
}

// Moving in an empty function restores the real library for later calls without an explicit one.
void setTransLibrary(TRANSLIBRARY library) { installedLibrary() = std::move(library); }

// TRUE while a library put in place by setTransLibrary is used. The real
// one may be called from several threads at once (each gets its own PROJ
// context, see setmultithreading); a replacement is called on one thread.
// Declared where it is used (the file engine's read-ahead).
bool transLibraryReplaced() { return static_cast<bool>(installedLibrary()); }

TRANSRESULT TRANSFORMIEREN(const TRANSREQUEST& r, const TRANSPOINT& point, const TRANSLIBRARY& library) {
    TRANSRESULT result;
    result.source = point;
    // The half of the point that the notation does not use is cleared, so result.source shows
    // exactly what the library received.
    if (r.source.alphanumeric) {
        result.source.x = 0;
        result.source.y = 0;
    } else {
        result.source.text.clear();
        r.source.adjust(result.source.x, result.source.y);
    }
    if (!r.threeD)
        result.source.h = 0;

    LIBRARYCALL call;
    call.threeD = r.threeD;
    call.x = result.source.x;
    call.y = result.source.y;
    call.h = result.source.h;
    // Points into result.source.text, which outlives the library call below.
    call.text = r.source.alphanumeric ? result.source.text.c_str() : nullptr;
    call.coordSource = r.source.system;
    call.refSource = r.source.reference;
    call.unitSource = r.source.unit;
    call.zoneSource = r.source.zone;
    call.noZoneNumberSource = r.source.noZoneNumber ? 1 : 0;
    call.coordTarget = r.target.system;
    call.refTarget = r.target.reference;
    call.unitTarget = r.target.unit;
    call.zoneTarget = r.target.zone;
    call.noZoneNumberTarget = r.target.noZoneNumber ? 1 : 0;

    // When this falls back to an empty installed function, geodesyLibraryCall is used.
    const TRANSLIBRARY& use = library ? library : installedLibrary();
    const LIBRARYANSWER answer = use ? use(call) : geodesyLibraryCall(call);
    // On failure result.target keeps its defaults: zeros and an empty text.
    if (!answer.ok) {
        result.error = answer.error;
        return result;
    }
    result.ok = true;
    // An alphanumeric target leaves X and Y at 0; a numeric one leaves the text empty.
    if (r.target.alphanumeric) {
        result.target.text = answer.text;
    } else {
        result.target.x = answer.x;
        result.target.y = answer.y;
        r.target.adjust(result.target.x, result.target.y);
    }
    result.target.h = r.threeD ? answer.h : 0.0;
    return result;
}
