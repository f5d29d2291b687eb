// The two sides of a transformation: projection steps, zones, units,
// notations, the domain and area checks and the extra values of a side.
#include "geodesy/engine_detail.h"

#include "geodesy/notation.h"
#include "geodesy/util.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace geodesy::detail {

// Zones of a system: the registry's family, or for a user system of type 2
// the one its zone width gives.
ZoneFamily familyOf(const CoordSystem& cs) {
    if (cs.kind == CsKind::User1 || cs.kind == CsKind::User2) {
        const UserCoordSystem& u = ts().settings.user[cs.kind == CsKind::User1 ? 0 : 1];
        ZoneFamily f;
        if (u.type == 2 && u.p[1] > 0) {
            f.rule = ZoneRule::Linear;
            f.first = 1;
            f.last = int(std::floor(360.0 / u.p[1] + 1e-9));
            f.a = u.p[1];
            f.b = u.p[0] - u.p[1];
            if (f.last < 1) f.rule = ZoneRule::None;
        }
        return f;
    }
    return cs.zones;
}

double halfZoneWidth(const ZoneFamily& f) {
    switch (f.rule) {
    case ZoneRule::U:
    case ZoneRule::G: return 3;
    case ZoneRule::T:
    case ZoneRule::TW: return 1.5;
    case ZoneRule::Linear: return std::fabs(f.a) / 2;
    default: return 180;
    }
}

std::string fillTemplate(const std::string& t, int zone, double cm, const Ell* ell, const double* p) {
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (p && t[i] == '$' && i + 1 < t.size() && t[i + 1] >= '1' && t[i + 1] <= '8') {
            out += numText(p[t[i + 1] - '1']);
            ++i;
        } else if (t.compare(i, 4, "{cm}") == 0) {
            out += numText(cm);
            i += 3;
        } else if (t.compare(i, 6, "{zone}") == 0) {
            out += intText(zone);
            i += 5;
        } else if (ell && t.compare(i, 5, "{ell}") == 0) {
            out += ellParams(*ell);
            i += 4;
        } else {
            out += t[i];
        }
    }
    return out;
}

// Steps from geographic radians (on ell) to the values of a system.
bool sideSteps(uint16_t sys, int zone, const Ell& ell, Steps& out) {
    if (sys == kGeo) {
        out.push_back({"+proj=unitconvert +xy_in=rad +xy_out=deg"});
        return true;
    }
    const CoordSystem* cs = system(sys);
    if (!cs) return unknownSystem(sys);
    switch (cs->kind) {
    case CsKind::Geographic:
        out.push_back({cs->notation == GeoNotation::Gon ? "+proj=unitconvert +xy_in=rad +xy_out=grad"
                                                         : "+proj=unitconvert +xy_in=rad +xy_out=deg"});
        return true;
    case CsKind::Geocentric: out.push_back({"+proj=cart " + ellParams(ell)}); return true;
    case CsKind::Mgrs:
        if (isUpsZone(zone)) {
            // Universal Polar Stereographic (EPSG 32661, 32761).
            out.push_back({std::string("+proj=stere +lat_0=") + (zone == kUpsNorth ? "90" : "-90") +
                           " +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000 " + ellParams(ell)});
            return true;
        }
        out.push_back({"+proj=tmerc +lat_0=0 +lon_0=" + numText(6.0 * zone - 183.0) +
                       " +k=0.9996 +x_0=500000 +y_0=0 " + ellParams(ell)});
        return true;
    case CsKind::Projected: {
        double cm = cs->zones.has() ? zoneMeridian(cs->zones, zone) : 0;
        for (const auto& s : cs->steps) out.push_back({fillTemplate(s, zone, cm, &ell)});
        return true;
    }
    case CsKind::User1:
    case CsKind::User2: {
        const UserCoordSystem& u = ts().settings.user[cs->kind == CsKind::User1 ? 0 : 1];
        if (u.type < 1 || u.type > 16)
            return fail(ErrorCode::UserSystemNotSet, {sys});
        ZoneFamily f = familyOf(*cs);
        double cm = f.has() ? zoneMeridian(f, zone) : 0;
        out.push_back({fillUser(u.type, u.p, cm) + " " + ellParams(ell)});
        return true;
    }
    }
    return false;
}

bool unitFactor(const CoordSystem& cs, uint16_t unit, double& f) {
    f = 1;
    const Registry& R = lib().registry;
    if (unit != 0 && unit != 1000 && !R.unit(unit))
        return fail(ErrorCode::UnknownUnit, {unit});
    if (cs.noUnit) return true;  // a system without units ignores the choice
    if (unit == 0 || unit == 1000) unit = cs.stdUnit;
    const Unit* u = R.unit(unit);
    if (cs.unitFixed && unit != cs.stdUnit)
        return fail(ErrorCode::UnitPrescribed, {cs.number, cs.stdUnit});
    f = u->toMetre;
    return true;
}

// An easting with the zone number in front is zone x 1,000,000 plus the
// easting within the zone. In a unit smaller than a metre the easting within
// the zone reaches 1,000,000 (500 km is 1,640,420 international feet), so the
// prefix would be read as another zone. Such a unit cannot carry the prefix:
// the easting is then given without zone number and the zone chosen.
bool prefixFits(const CoordSystem& cs, uint16_t unit, double toMetre) {
    if (toMetre >= 1) return true;
    const Unit* u = lib().registry.unit(unit == 0 || unit == 1000 ? cs.stdUnit : unit);
    return fail(ErrorCode::ZonePrefixUnit, {u ? ErrorArg(u->name) : ErrorArg(unit)});
}

namespace {

// Whether a point lies on the far half of a transverse projection, more than
// 90 degrees from its central meridian. Its values lie beyond the pole: in a
// northern UTM zone a northing of 19,000,000 m is a point at 9 degrees north
// on the opposite meridian, reached over the North Pole. The poles
// themselves, where every meridian meets, are on the near side.
bool farSide(const DomainBox& d, double lon, double lat) {
    if (!d.transverse || !(std::fabs(lat) < 90 - 1e-9)) return false;
    double dl = std::fmod(lon - d.meridian, 360.0);
    if (dl > 180) dl -= 360;
    if (dl < -180) dl += 360;
    return std::fabs(dl) > 90;
}

}  // namespace

// Whether projected values map to a point of the earth: an inverse
// projection gives some longitude and latitude for values far outside the
// projection's domain (a northing of 1e12 m comes out near 32 degrees in a
// UTM zone), which then do not project back to the values. 1 cm covers the
// round-off of every inverse projection inside its domain. A transverse
// projection maps the far half of the earth as well, and exactly; there
// the side of its point decides.
bool projectsBack(PJ* toGeo, const DomainBox& d, const PJ_COORD& in) {
    PJ_COORD g = proj_trans(toGeo, PJ_FWD, in);
    bool ok = true;
    if (g.v[0] != HUGE_VAL && std::isfinite(g.v[0]) && std::isfinite(g.v[1])) {
        if (farSide(d, g.v[0], g.v[1])) {
            proj_errno_reset(toGeo);
            return false;
        }
        PJ_COORD b = proj_trans(toGeo, PJ_INV, g);
        ok = std::isfinite(b.v[0]) && std::isfinite(b.v[1]) && std::fabs(b.v[0] - in.v[0]) <= 0.01 &&
             std::fabs(b.v[1] - in.v[1]) <= 0.01;
    }
    // A point PROJ refuses outright gets PROJ's own reason from the
    // transformation itself.
    proj_errno_reset(toGeo);
    return ok;
}

namespace {

bool comesBack(PJ* toGeo, const DomainBox& d, double x, double y, double tolerance) {
    PJ_COORD g = proj_trans(toGeo, PJ_FWD, proj_coord(x, y, 0, 0));
    if (g.v[0] == HUGE_VAL || !std::isfinite(g.v[0]) || !std::isfinite(g.v[1])) return false;
    if (farSide(d, g.v[0], g.v[1])) return false;
    PJ_COORD b = proj_trans(toGeo, PJ_INV, g);
    return std::isfinite(b.v[0]) && std::isfinite(b.v[1]) && std::fabs(b.v[0] - x) <= tolerance &&
           std::fabs(b.v[1] - y) <= tolerance;
}

// The box of sure values: the projected image of the system's area of use
// (within a few degrees of the zone's central meridian for a zoned system),
// kept only when a dense grid of round trips across it comes back a hundred
// times tighter than the check asks; where some do not, the box shrinks
// toward its middle. A point outside the box still gets the round trip, so
// the box only has to be safe, not large. It holds no value of the far
// half of a transverse projection (`box` comes with its meridian set).
DomainBox findDomainBox(const CoordSystem& cs, int zone, PJ* toGeo, DomainBox box) {
    double w = 0, s = 0, e = 0, n = 0;
    bool have = false;
    if (cs.hasArea && cs.area[0] < cs.area[2] && cs.area[1] < cs.area[3]) {
        w = cs.area[0], s = cs.area[1], e = cs.area[2], n = cs.area[3];
        have = true;
    }
    const ZoneFamily fam = familyOf(cs);
    if (fam.has() && zone > 0) {
        const double cm = zoneMeridian(fam, zone), half = halfZoneWidth(fam) + 3;
        if (!have) {
            s = -85, n = 85, w = cm - half, e = cm + half;
            have = true;
        } else {
            w = std::max(w, cm - half);
            e = std::min(e, cm + half);
        }
    }
    if (!have || !(w < e) || !(s < n)) return box;

    constexpr int kImage = 16, kCheck = 32;
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (int i = 0; i <= kImage; ++i) {
        for (int j = 0; j <= kImage; ++j) {
            PJ_COORD p = proj_trans(toGeo, PJ_INV, proj_coord(w + (e - w) * i / kImage, s + (n - s) * j / kImage, 0, 0));
            if (p.v[0] == HUGE_VAL || !std::isfinite(p.v[0]) || !std::isfinite(p.v[1])) continue;
            x0 = std::min(x0, p.v[0]), x1 = std::max(x1, p.v[0]);
            y0 = std::min(y0, p.v[1]), y1 = std::max(y1, p.v[1]);
        }
    }
    proj_errno_reset(toGeo);
    for (int attempt = 0; attempt < 4 && x0 < x1 && y0 < y1; ++attempt) {
        bool ok = true;
        for (int i = 0; ok && i <= kCheck; ++i)
            for (int j = 0; ok && j <= kCheck; ++j)
                ok = comesBack(toGeo, box, x0 + (x1 - x0) * i / kCheck, y0 + (y1 - y0) * j / kCheck, 1e-4);
        proj_errno_reset(toGeo);
        if (ok) {
            box.valid = true;
            box.x0 = x0, box.y0 = y0, box.x1 = x1, box.y1 = y1;
            break;
        }
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) * 0.375, hy = (y1 - y0) * 0.375;
        x0 = cx - hx, x1 = cx + hx, y0 = cy - hy, y1 = cy + hy;
    }
    return box;
}

// The value of one parameter ("+lon_0=") of a PROJ step; false when the
// step does not give it.
bool stepParameter(const std::string& step, const char* key, double& v) {
    const std::string k = std::string(" ") + key;
    const std::string padded = " " + step;
    size_t p = padded.find(k);
    if (p == std::string::npos) return false;
    p += k.size();
    size_t e = padded.find(' ', p);
    return parseDouble(padded.substr(p, e == std::string::npos ? std::string::npos : e - p), v);
}

// Whether the projection of a system (zone filled in) is transverse, and its
// central meridian, read from the step that PROJ is given: transverse
// Mercator in each of PROJ's forms, and Cassini-Soldner.
DomainBox transverseSide(const CoordSystem& cs, int zone) {
    DomainBox d;
    if (!zonedKind(cs)) return d;
    Ell any;
    any.a = 6378137;
    any.rf = 298.257223563;
    Steps st;
    if (!sideSteps(cs.number, zone, any, st) || st.empty()) return d;
    const std::string& step = st.front().def;
    static const char* const kTransverse[] = {"tmerc", "etmerc", "utm", "gstmerc", "cass"};
    std::string name;
    for (const std::string& w : words(step))
        if (w.compare(0, 6, "+proj=") == 0) {
            name = w.substr(6);
            break;
        }
    bool transverse = false;
    for (const char* t : kTransverse) transverse = transverse || name == t;
    if (!transverse) return d;
    double lon0 = 0, utmZone = 0;
    if (name == "utm") {
        if (!stepParameter(step, "+zone=", utmZone)) return d;
        lon0 = 6 * utmZone - 183;
    } else if (!stepParameter(step, "+lon_0=", lon0)) {
        lon0 = 0;  // PROJ's default
    }
    d.transverse = true;
    d.meridian = lon0;
    return d;
}

}  // namespace

DomainBox domainBox(const CoordSystem& cs, uint16_t ref, int zone, PJ*& toGeo) {
    const OpKey k{OpKind::SourceToGeo, cs.number, ref, 0, 0, zone, 0};
    toGeo = operation(k);
    if (!toGeo) return {};
    auto& boxes = ts().boxes;
    auto it = boxes.find(k);
    if (it == boxes.end())
        it = boxes.emplace(k, findDomainBox(cs, zone, toGeo, transverseSide(cs, zone))).first;
    return it->second;
}

bool insideDomain(const CoordSystem& cs, uint16_t ref, int zone, const PJ_COORD& in, double x, double y) {
    PJ* P = nullptr;
    const DomainBox box = domainBox(cs, ref, zone, P);
    if (!P) return false;
    if (box.holds(in.v[0], in.v[1]) || projectsBack(P, box, in)) return true;
    return fail(ErrorCode::OutsideDomain, {fixText(x, 3), fixText(y, 3), cs.number});
}

bool zonedKind(const CoordSystem& cs) {
    return cs.kind == CsKind::Projected || cs.kind == CsKind::User1 || cs.kind == CsKind::User2;
}

bool checkArea(const CoordSystem& cs, const RefSystem* ref, const ZoneFamily& fam, int zone, double lon,
               double lat) {
    auto outside = [&](ErrorCode code, int n) {
        return fail(code, {fixText(lon, 6), fixText(lat, 6), n});
    };
    auto inBox = [&](const double a[4]) { return lon >= a[0] && lon <= a[2] && lat >= a[1] && lat <= a[3]; };
    if (cs.hasArea && !inBox(cs.area))
        return outside(ErrorCode::OutsideSystemArea, cs.number);
    if (ref && ref->hasArea && !inBox(ref->area))
        return outside(ErrorCode::OutsideRefArea, ref->number);
    if (fam.has() && zone > 0) {
        double d = std::fmod(lon - zoneMeridian(fam, zone), 360.0);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        if (std::fabs(d) > halfZoneWidth(fam) + 1.5)
            return outside(ErrorCode::OutsideZone, zone);
    }
    return true;
}

double centralMeridian(const CoordSystem& cs, const ZoneFamily& fam, int zone) {
    if (cs.kind == CsKind::Mgrs) return isUpsZone(zone) ? 0.0 : 6.0 * zone - 183.0;
    if (fam.has() && zone > 0) return zoneMeridian(fam, zone);
    if (cs.kind == CsKind::User1 || cs.kind == CsKind::User2) {
        const UserCoordSystem& u = ts().settings.user[cs.kind == CsKind::User1 ? 0 : 1];
        if (u.type >= 1 && u.type <= 16) return u.p[0];
        return -9999;
    }
    if (cs.kind == CsKind::Projected && !cs.steps.empty()) {
        // PROJ's utm form names the zone, not the meridian.
        double utmZone;
        if (cs.steps.front().find("+proj=utm ") != std::string::npos &&
            stepParameter(cs.steps.front(), "+zone=", utmZone))
            return 6 * utmZone - 183;
        for (const char* key : {"+lon_0=", "+lonc="}) {
            size_t p = cs.steps.front().find(key);
            if (p == std::string::npos) continue;
            p += std::strlen(key);
            size_t e = cs.steps.front().find(' ', p);
            double v;
            if (parseDouble(cs.steps.front().substr(p, e == std::string::npos ? std::string::npos : e - p), v))
                return v;
        }
        return 0;
    }
    return -9999;
}

// Extra values of one side: lon, lat, central meridian, convergence.
void sideExtras(const Resolved& r, uint16_t ref, bool source, const PJ_COORD& values, double out[4]) {
    out[0] = out[1] = out[2] = out[3] = -9999;
    OpKey k{source ? OpKind::SourceToGeo : OpKind::TargetToGeo, r.cs->number, ref, 0, 0, r.zone, 0};
    PJ* P = operation(k);
    if (!P) return;
    PJ_COORD g = values;
    PJ_COORD res = proj_trans(P, PJ_FWD, g);
    if (res.v[0] == HUGE_VAL) {
        proj_errno_reset(P);
        return;
    }
    double lon = res.v[0], lat = res.v[1];
    out[0] = lon;
    out[1] = lat;
    bool projected = r.cs->kind == CsKind::Projected || r.cs->kind == CsKind::Mgrs || r.cs->kind == CsKind::User1 ||
                     r.cs->kind == CsKind::User2;
    if (!projected) return;
    out[2] = centralMeridian(*r.cs, r.fam, r.zone);
    OpKey fk{source ? OpKind::FactorsSource : OpKind::FactorsTarget, r.cs->number, ref, 0, 0, r.zone, 0};
    PJ* F = operation(fk);
    if (!F) return;
    PJ_COORD lp = proj_coord(lon * kDeg, lat * kDeg, 0, 0);
    PJ_FACTORS fa = proj_factors(F, lp);
    if (proj_errno(F) == 0 && std::isfinite(fa.meridian_convergence)) out[3] = fa.meridian_convergence / kDeg;
    proj_errno_reset(F);
}

bool readSource(const SideSpec& s, const CoordSystem& cs, double x, double y, double h, const char* text,
                bool threeD, Resolved& r, PJ_COORD& in) {
    r.cs = &cs;
    r.fam = familyOf(cs);
    if (!unitFactor(cs, s.unit, r.unit)) return false;
    auto notNumber = [&]() {
        return fail(ErrorCode::SourceNotNumber);
    };
    if (cs.kind != CsKind::Mgrs && (!std::isfinite(x) || !std::isfinite(y))) return notNumber();
    if (!std::isfinite(h)) return notNumber();
    switch (cs.kind) {
    case CsKind::Geographic: {
        double lon = x, lat = y;
        bool ok = true;
        switch (cs.notation) {
        case GeoNotation::Deg:
        case GeoNotation::Gon: break;
        case GeoNotation::LatLon: lon = y; lat = x; break;
        case GeoNotation::Dms: ok = unpackDms(x, lon) && unpackDms(y, lat); break;
        case GeoNotation::Dm: ok = unpackDm(x, lon) && unpackDm(y, lat); break;
        }
        if (!ok)
            return fail(ErrorCode::SourceBadPackedAngle);
        double q = cs.notation == GeoNotation::Gon ? 100 : 90;
        if (std::fabs(lat) > q || std::fabs(lon) > 2 * q)
            return fail(ErrorCode::SourceGeographicRange);
        in = proj_coord(lon, lat, h, 0);
        return true;
    }
    case CsKind::Geocentric:
        if (!threeD)
            return fail(ErrorCode::GeocentricNeeds3D);
        in = proj_coord(x * r.unit, y * r.unit, h * r.unit, 0);
        return true;
    case CsKind::Mgrs: {
        MgrsRef m;
        if (!text || !*text || !parseMgrs(text, m))
            return fail(ErrorCode::BadMgrs, {text ? text : ""});
        r.zone = m.zone;
        if (isUpsZone(m.zone)) {
            in = proj_coord(m.easting, m.northing, h, 0);
            return true;
        }
        // Which 2000 km cycle: the first one at or above the band's southern
        // edge (with some slack for points off the central meridian).
        double southLat = mgrsBandSouth(m.band);
        PJ* fwd = operation({OpKind::FactorsSource, cs.number, s.ref, 0, 0, m.zone, 0});
        if (!fwd) return false;
        PJ_COORD e = proj_trans(fwd, PJ_FWD, proj_coord((6.0 * m.zone - 183.0) * kDeg, southLat * kDeg, 0, 0));
        proj_errno_reset(fwd);
        double southN = e.v[1];  // northing of the band edge, equator = 0
        double utmSouth = southLat < 0 ? southN + 1e7 : southN;
        double n = m.northing;
        while (n < utmSouth - 300000) n += 2000000;
        in = proj_coord(m.easting, southLat < 0 ? n - 1e7 : n, h, 0);
        return true;
    }
    case CsKind::Projected:
    case CsKind::User1:
    case CsKind::User2: {
        if (r.fam.has()) {
            if (!s.noZone && !prefixFits(cs, s.unit, r.unit)) return false;
            if (s.zone == 0 || s.zone == 1000) {
                if (s.noZone)
                    return fail(ErrorCode::EastingNeedsZone);
                double z = std::floor(x / 1e6);
                if (x < 0 || z < r.fam.first || z > r.fam.last)
                    return fail(ErrorCode::EastingNoValidZone, {fixText(x, 3), r.fam.first, r.fam.last});
                r.zone = int(z);
                x -= z * 1e6;
            } else {
                if (s.zone < r.fam.first || s.zone > r.fam.last)
                    return fail(ErrorCode::NoSuchZone, {s.zone, cs.number, r.fam.first, r.fam.last});
                r.zone = s.zone;
                if (!s.noZone) {
                    double rest = x - s.zone * 1e6;
                    if (rest < 0 || rest >= 1e6)
                        return fail(ErrorCode::EastingWrongZone, {fixText(x, 3), s.zone});
                    x = rest;
                }
            }
        }
        double x0 = x + (r.fam.has() && !s.noZone ? r.zone * 1e6 : 0);
        in = proj_coord(x * r.unit, y * r.unit, h, 0);
        return insideDomain(cs, s.ref, r.zone, in, x0, y);
    }
    }
    return false;
}

// Geographic values of a notation to longitude and latitude; false when the
// values are not valid for it.
bool readGeographic(GeoNotation n, double x, double y, double& lon, double& lat) {
    lon = x;
    lat = y;
    switch (n) {
    case GeoNotation::Deg:
    case GeoNotation::Gon: break;
    case GeoNotation::LatLon: lon = y; lat = x; break;
    case GeoNotation::Dms: if (!unpackDms(x, lon) || !unpackDms(y, lat)) return false; break;
    case GeoNotation::Dm: if (!unpackDm(x, lon) || !unpackDm(y, lat)) return false; break;
    }
    double q = n == GeoNotation::Gon ? 100 : 90;
    return std::fabs(lat) <= q && std::fabs(lon) <= 2 * q;
}

void writeGeographic(GeoNotation n, double X, double Y, double& xo, double& yo) {
    switch (n) {
    case GeoNotation::Deg:
    case GeoNotation::Gon: xo = X; yo = Y; break;
    case GeoNotation::LatLon: xo = Y; yo = X; break;
    case GeoNotation::Dms: xo = packDms(X); yo = packDms(Y); break;
    case GeoNotation::Dm: xo = packDm(X); yo = packDm(Y); break;
    }
}

}  // namespace geodesy::detail

namespace geodesy {

bool systemHasZones(const CoordSystem& cs) {
    ts().sync();
    return detail::familyOf(cs).has();
}

}  // namespace geodesy
