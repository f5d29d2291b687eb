// The fast path of the transformation engine: a run of points of one pair
// of selections (a file run, a benchmark) transformed for little more than
// PROJ's own cost. The general path (engine.cpp) leaves behind, per thread,
// the plan of the last pair whose zones do not depend on the point; a point
// of the same pair then needs no look-up, no lock and no call besides PROJ.
// It is inline so that the library's point functions carry it without a
// call of their own. Nothing outside geodesy/ includes this header.
#pragma once

#include "geodesy/engine_detail.h"

#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace geodesy::detail {

// Everything a point of the pair needs, resolved. `gate` is the library's
// run gate and `opened` its value when the plan was made (0: no plan); the
// plan serves while the two agree.
struct FastPlan {
    const std::atomic<uint64_t>* gate = nullptr;
    uint64_t opened = 0;
    SideSpec s, t;
    bool threeD = false;
    enum class Source : uint8_t { Degrees, Geographic, Projected } source = Source::Projected;
    enum class Target : uint8_t { Degrees, Geographic, Projected } target = Target::Projected;
    GeoNotation sNotation = GeoNotation::Deg, tNotation = GeoNotation::Deg;
    double us = 1, ut = 1;
    bool sPrefixed = false, tPrefixed = false;  // the easting carries the zone number
    double sPrefix = 0, tPrefix = 0;            // zone x 1,000,000
    PJ* P = nullptr;
    PJ* domain = nullptr;  // the source projection, for the domain check
    DomainBox box;         // values that need no round trip through `domain`
    double lowestS = 0, lowestT = 0;  // the lowest plausible heights of the sides
};

// This thread's plan (built by the general path).
extern thread_local FastPlan fastPlan;

// PROJ takes a point by value. Made from registers in two 16-byte halves,
// it reaches PROJ without the stall of a 16-byte load over two 8-byte
// stores, which would cost a point as much as the whole check around it.
// (The empty statement keeps the compiler from loading x and y as one pair
// from where it parked them one by one.)
inline PJ_COORD coordOf(double x, double y, double z) {
    PJ_COORD c;
#if defined(__SSE2__)
#if defined(__GNUC__)
    asm("" : "+x"(x), "+x"(y));
#endif
    _mm_storeu_pd(c.v, _mm_set_pd(y, x));
    _mm_storeu_pd(c.v + 2, _mm_set_sd(z));
#else
    c.v[0] = x, c.v[1] = y, c.v[2] = z, c.v[3] = 0;
#endif
    return c;
}

// Whether the plan serves a point now: a settings change, a new start, the
// area check or the extra values switched on or off move the gate on and
// send every point along the general path, which makes a new plan.
inline bool planServes(const FastPlan& f, bool threeD) {
    return f.opened != 0 && f.threeD == threeD && f.gate->load(std::memory_order_acquire) == f.opened;
}

// Whether a side of the plan is the side with these numbers (taken one by
// one, as the library's functions receive them).
inline bool sameSide(const SideSpec& a, uint16_t sys, uint16_t ref, uint16_t unit, uint16_t zone, bool noZone) {
    return a.sys == sys && a.ref == ref && a.unit == unit && a.zone == zone && a.noZone == noZone;
}

// One point along a plan that serves it and whose sides are the point's:
// false means "take the general path" (which also gives the error text
// when the point cannot be transformed), and then nothing is set. h: the
// height in 3D, else ignored.
[[gnu::always_inline]] inline bool transformAlong(const FastPlan& f, double x, double y, double h, bool threeD, double& xo, double& yo,
                           double& ho) {
    // A height out of the plausible range (or not finite) takes the general
    // path, which names it.
    if (!threeD) h = 0;
    else if (!(h >= f.lowestS && h <= kHighestHeight)) return false;
    // Each branch refuses values that are not finite: a NaN fails every
    // comparison, and an infinite value every range.
    switch (f.source) {
    case FastPlan::Source::Degrees:
        // Decimal degrees, the usual notation, without a call.
        if (!(std::fabs(y) <= 90 && std::fabs(x) <= 180)) return false;
        break;
    case FastPlan::Source::Geographic: {
        // Through values of their own: x and y stay in registers.
        double lon, lat;
        if (!readGeographic(f.sNotation, x, y, lon, lat)) return false;
        x = lon, y = lat;
        break;
    }
    case FastPlan::Source::Projected:
        if (f.sPrefixed) {
            x -= f.sPrefix;
            if (!(x >= 0 && x < 1e6)) return false;
        }
        x *= f.us, y *= f.us;
        if (!f.box.holds(x, y) &&
            (!std::isfinite(x) || !std::isfinite(y) || !projectsBack(f.domain, f.box, coordOf(x, y, h))))
            return false;
        break;
    }
    const PJ_COORD r = proj_trans(f.P, PJ_FWD, coordOf(x, y, h));
    double X = r.v[0], Y = r.v[1];
    if (X == HUGE_VAL || !std::isfinite(X) || !std::isfinite(Y)) {
        proj_errno_reset(f.P);
        return false;
    }
    if (f.target != FastPlan::Target::Degrees) {
        if (f.target == FastPlan::Target::Geographic) {
            double a, b;
            writeGeographic(f.tNotation, X, Y, a, b);
            X = a, Y = b;
        } else {
            X /= f.ut;
            Y /= f.ut;
            if (f.tPrefixed) X += f.tPrefix;
        }
        if (!std::isfinite(X) || !std::isfinite(Y)) return false;
    }
    const double H = threeD ? r.v[2] : 0;
    if (threeD && !(H >= f.lowestT && H <= kHighestHeight)) return false;
    // No extra values stand from an earlier point: a plan is made only
    // while they are off, after the point that reset them.
    xo = X, yo = Y, ho = H;
    return true;
}

// The same for a point given with both sides.
inline bool transformFast(const SideSpec& src, double x, double y, double h, bool threeD, const SideSpec& tgt,
                          double& xo, double& yo, double& ho) {
    const FastPlan& f = fastPlan;
    return planServes(f, threeD) && sameSide(f.s, src.sys, src.ref, src.unit, src.zone, src.noZone) &&
           sameSide(f.t, tgt.sys, tgt.ref, tgt.unit, tgt.zone, tgt.noZone) &&
           transformAlong(f, x, y, h, threeD, xo, yo, ho);
}

}  // namespace geodesy::detail
