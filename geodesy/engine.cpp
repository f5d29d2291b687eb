// One point from a source selection to a target selection: the general path
// and the fast path for runs of points of one pair.
#include "geodesy/engine.h"

#include "geodesy/engine_detail.h"
#include "geodesy/fastplan.h"
#include "geodesy/notation.h"
#include "geodesy/util.h"

#include <cmath>

namespace geodesy {

using namespace detail;

namespace {

// True only for geographic, projected and the two user kinds. A fast plan is built only when both
// sides are one of these, so geocentric, MGRS and any other kind always go through the general
// path below.
bool fastKind(const CoordSystem& c) {
    return c.kind == CsKind::Geographic || c.kind == CsKind::Projected || c.kind == CsKind::User1 ||
           c.kind == CsKind::User2;
}

// The general path for one point. It reads the source, resolves the target's unit and zone, checks
// heights, runs one operation (or two when the target zone is chosen per point), checks areas if
// that is switched on, writes the target values and, on success, records a fast plan for the next
// points of the same pair. Every false return comes from a helper that has already set the
// thread's error, since fail() returns 0.
bool transformOnce(const SideSpec& src, const CoordSystem& cs, const SideSpec& tgt, const CoordSystem& ct, double x,
                   double y, double h, const char* text, bool threeD, double& xo, double& yo, double& ho,
                   std::string& textOut) {
    Library& L = lib();
    ThreadState& t = ts();
    Resolved rs, rt;
    PJ_COORD in;
    // readSource fills rs with the source's system, zone family, resolved zone and unit factor,
    // and fills `in` with the values PROJ expects.
    if (!readSource(src, cs, x, y, h, text, threeD, rs, in)) return false;
    rt.cs = &ct;
    rt.fam = familyOf(ct);
    if (!unitFactor(ct, tgt.unit, rt.unit)) return false;

    // MGRS always takes its zone from the point itself. Other zoned kinds do so only when the
    // target zone is left open.
    bool autoZone = ct.kind == CsKind::Mgrs;
    if (zonedKind(ct) && rt.fam.has()) {
        // A zone of 0 and a zone of 1000 both mean that the zone is chosen from the point's
        // longitude.
        if (tgt.zone == 0 || tgt.zone == 1000) {
            autoZone = true;
        } else if (tgt.zone < rt.fam.first || tgt.zone > rt.fam.last) {
            // For example, zone 7 in a family whose zones run from 2 to 5 fails here, naming 7,
            // the system's number, 2 and 5.
            return fail(ErrorCode::NoSuchZone, {tgt.zone, ct.number, rt.fam.first, rt.fam.last});
        } else {
            rt.zone = tgt.zone;
        }
        // The zone prefix is checked only when the easting will carry it. With noZone set, the
        // unit can stay as it is.
        if (!tgt.noZone && !prefixFits(ct, tgt.unit, rt.unit)) return false;
    }

    // Ellipsoidal heights: the source's before anything is computed with it,
    // the target's (from a geocentric source) with the result below.
    double lowestS = 0, lowestT = 0;
    // Both datums are resolved only in 3D, because only there do the heights matter. The lowest
    // heights are kept for the fast plan as well.
    if (threeD) {
        SideDatum ds, dt;
        if (!resolveDatum(cs.number, src.ref, true, ds) || !resolveDatum(ct.number, tgt.ref, false, dt))
            return false;
        lowestS = lowestHeight(ds.ell);
        lowestT = lowestHeight(dt.ell);
        // A geocentric source's third value is Z, not an ellipsoidal height, so only other kinds
        // are checked here.
        if (cs.kind != CsKind::Geocentric && !plausibleHeight(h, lowestS)) return false;
    }

    PJ_COORD out = in, geo{};
    bool haveGeo = false;
    PJ* full = nullptr;
    // With a fixed target zone, one cached Full operation serves the pair, and `full` is kept for
    // the fast plan. With an automatic zone, `full` stays null, so no fast plan is built.
    if (!autoZone) {
        PJ* P = full = operation({OpKind::Full, cs.number, src.ref, ct.number, tgt.ref, rs.zone, rt.zone});
        if (!P || !run(P, out)) return false;
    } else {
        // First to geographic coordinates. This is needed to learn the zone, which the second
        // operation then takes as part of its key.
        PJ* P = operation({OpKind::FullToGeo, cs.number, src.ref, ct.number, tgt.ref, rs.zone, 0});
        if (!P || !run(P, out)) return false;
        geo = out;
        haveGeo = true;
        double lon = geo.v[0], lat = geo.v[1];
        if (ct.kind == CsKind::Mgrs) {
            rt.zone = mgrsZone(lon, lat);
        } else {
            rt.zone = zoneForLongitude(rt.fam, lon);
        }
        PJ* Q = operation({OpKind::GeoToTarget, ct.number, tgt.ref, 0, 0, rt.zone, 0});
        if (!Q || !run(Q, out)) return false;
    }

    // Area limits.
    if (L.areaCheck.load(std::memory_order_relaxed)) {
        // sideExtras writes a geographic position into e[0] and e[1]. The code treats -9999 in
        // e[0] as "no position" and skips that side's area check.
        double e[4];
        sideExtras(rs, src.ref, true, in, e);
        SideDatum ds, dt;
        if (e[0] != -9999) {
            if (!resolveDatum(cs.number, src.ref, true, ds)) return false;
            if (!checkArea(cs, ds.r, rs.fam, rs.zone, e[0], e[1])) return false;
        }
        // When the zone was chosen automatically, `geo` already holds the target's position.
        // Otherwise the position is derived from the target values.
        double lon = geo.v[0], lat = geo.v[1];
        if (!haveGeo) {
            sideExtras(rt, tgt.ref, false, out, e);
            lon = e[0];
            lat = e[1];
        }
        if (lon != -9999) {
            if (!resolveDatum(ct.number, tgt.ref, false, dt)) return false;
            if (!checkArea(ct, dt.r, rt.fam, rt.zone, lon, lat)) return false;
        }
    }

    // Target values.
    textOut.clear();
    double X = out.v[0], Y = out.v[1];
    ho = threeD ? out.v[2] : 0;
    // Each branch sets xo and yo. ho keeps out.v[2] from the line above in 3D, except for
    // geocentric targets, where it is rescaled like X and Y.
    switch (ct.kind) {
    case CsKind::Geographic: writeGeographic(ct.notation, X, Y, xo, yo); break;
    case CsKind::Geocentric:
        xo = X / rt.unit;
        yo = Y / rt.unit;
        ho = out.v[2] / rt.unit;
        break;
    case CsKind::Mgrs: {
        double lat = geo.v[1];
        char band = mgrsBand(lat);
        // On southern latitudes outside UPS zones, 10,000,000 is added to Y before formatting. For
        // example, Y = -1,000,000 is written as 9,000,000.
        textOut = formatMgrs(rt.zone, band, X, lat < 0 && !isUpsZone(rt.zone) ? Y + 1e7 : Y);
        xo = yo = 0;
        break;
    }
    default:
        xo = X / rt.unit;
        yo = Y / rt.unit;
        // The zone prefix is added after the unit scaling. For example, zone 32 and an easting of
        // 500,000 give 32,500,000.
        if (rt.fam.has() && !tgt.noZone) xo += rt.zone * 1e6;
        break;
    }
    // The finiteness check covers all three outputs, so a NaN from any branch fails here with
    // ResultNotFinite.
    if (!std::isfinite(xo) || !std::isfinite(yo) || !std::isfinite(ho))
        return fail(ErrorCode::ResultNotFinite);
    // The target height is checked only after the result exists. A geocentric target is excluded,
    // for the same reason as a geocentric source.
    if (threeD && ct.kind != CsKind::Geocentric && !plausibleHeight(ho, lowestT)) return false;

    // The extras go into the thread state: the source's four values in slots 0 to 3 and the
    // target's in slots 4 to 7.
    if (L.calcExtra.load(std::memory_order_relaxed)) {
        sideExtras(rs, src.ref, true, in, t.extras);
        sideExtras(rt, tgt.ref, false, out, t.extras + 4);
        t.extrasValid = true;
    }
    // The plan can replay only a fixed source zone. An automatic source zone could differ from one
    // point to the next.
    bool sourceZoneFixed = !rs.fam.has() || (src.zone != 0 && src.zone != 1000);
    // The plan for the next points of this pair. The gate is read before
    // the switches: a switch turned on after that moves the gate on again.
    const uint64_t gate = L.runGate.load(std::memory_order_acquire);
    // Either switch being on, or the thread's generation lagging behind the library's, means no
    // plan is built. The fast path would skip the area check and the extras.
    const bool runsFast = L.ready && !L.areaCheck.load() && !L.calcExtra.load() &&
                          L.generation.load(std::memory_order_acquire) == t.generation;
    if (runsFast && full && fastKind(cs) && fastKind(ct) && sourceZoneFixed) {
        FastPlan& f = fastPlan;
        // The plan is reset before it is filled, so no field of an earlier plan survives into this
        // one.
        f = FastPlan();
        f.gate = &L.runGate;
        f.opened = gate;
        f.s = src;
        f.t = tgt;
        f.threeD = threeD;
        using S = FastPlan::Source;
        using T = FastPlan::Target;
        // A non-geographic source is Projected. A geographic source in Deg notation is Degrees,
        // and any other geographic notation is Geographic. The target is classified the same way.
        f.source = cs.kind != CsKind::Geographic ? S::Projected
                   : cs.notation == GeoNotation::Deg ? S::Degrees : S::Geographic;
        f.target = ct.kind != CsKind::Geographic ? T::Projected
                   : ct.notation == GeoNotation::Deg ? T::Degrees : T::Geographic;
        f.sNotation = cs.notation;
        f.tNotation = ct.notation;
        f.us = rs.unit;
        f.ut = rt.unit;
        f.sPrefixed = rs.fam.has() && !src.noZone;
        // These are the same prefixes as in the default case above. For example, zone 3 gives
        // 3,000,000.
        f.sPrefix = f.sPrefixed ? rs.zone * 1e6 : 0;
        f.tPrefixed = rt.fam.has() && !tgt.noZone;
        f.tPrefix = f.tPrefixed ? rt.zone * 1e6 : 0;
        f.P = full;
        f.lowestS = lowestS;
        f.lowestT = lowestT;
        // Projected sources also carry the box of values that surely lie on the earth, and the
        // projection back to geographic. If that projection cannot be built, opened is 0 rather
        // than the gate read above.
        if (cs.kind != CsKind::Geographic) {
            f.box = domainBox(cs, src.ref, rs.zone, f.domain);
            if (!f.domain) f.opened = 0;
        }
    }
    return true;
}

}  // namespace

namespace detail {
// One plan per thread, so runs of points on different threads do not overwrite each other's plans.
thread_local FastPlan fastPlan;
}  // namespace detail

// The entry point. After the fast path it looks up both systems and both reference systems, so
// unknown numbers fail with their own errors before any PROJ work. If the general path fails only
// because the point lies outside an NTv2 grid, it retries once with conventional equivalents.
bool transformPoint(const SideSpec& src, double x, double y, double h, const char* text, bool threeD,
                    const SideSpec& tgt, double& xo, double& yo, double& ho, std::string& textOut) {
    Library& L = lib();
    if (!L.ready)
        return fail(ErrorCode::NotStarted);
    ThreadState& t = ts();
    t.sync();
    // The flag is cleared for every point, because the fast path computes no extras and the
    // previous point's extras must not be reported for this one.
    t.extrasValid = false;
    // Setting h to 0 in 2D means that both paths, and the plan built from them, see the same
    // height.
    if (!threeD) h = 0;
    // A run of points of one pair takes the fast path first: its plan was
    // built from these very numbers, so they need no look-up again.
    if (transformFast(src, x, y, h, threeD, tgt, xo, yo, ho)) {
        // The fast path produces no alphanumeric output, so any text from an earlier point is
        // cleared.
        textOut.clear();
        return true;
    }
    const Registry& R = L.registry;
    const CoordSystem* cs = R.coordSystem(src.sys);
    if (!cs) return unknownSystem(src.sys);
    const CoordSystem* ct = R.coordSystem(tgt.sys);
    if (!ct) return unknownSystem(tgt.sys);
    const RefSystem* rs = R.refSystem(src.ref);
    if (!rs) return unknownRef(src.ref);
    const RefSystem* rt = R.refSystem(tgt.ref);
    if (!rt) return unknownRef(tgt.ref);
    // The errno is reset so that the test below sees only a refusal from this point's run.
    lastProjErrno = 0;
    if (transformOnce(src, *cs, tgt, *ct, x, y, h, text, threeD, xo, yo, ho, textOut)) return true;
    // Outside an NTv2 grid, with the polygon check off: the conventional
    // equivalents of the NTv2 reference systems take over.
    if (lastProjErrno == PROJ_ERR_COORD_TRANSFM_OUTSIDE_GRID && !L.polyValid.load() &&
        (rs->kind == RefKind::Ntv2 || rt->kind == RefKind::Ntv2)) {
        // The first attempt's error is saved and restored if the retry also fails. The message
        // then concerns the selection that was asked for, not its equivalents.
        std::string err = t.error;
        SideSpec s2 = src, t2 = tgt;
        // Only the NTv2 side or sides are replaced. A side with any other kind of reference system
        // keeps its own reference.
        if (rs->kind == RefKind::Ntv2) s2.ref = rs->equivalent;
        if (rt->kind == RefKind::Ntv2) t2.ref = rt->equivalent;
        if (transformOnce(s2, *cs, t2, *ct, x, y, h, text, threeD, xo, yo, ho, textOut)) return true;
        t.error = err;
    }
    return false;
}

}  // namespace geodesy
