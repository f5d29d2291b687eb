// Ellipsoids and reference systems of a side, and the datum steps between
// two sides: Helmert shifts, NTv2 grids and the special reference systems.
#include "geodesy/engine_detail.h"

#include "geodesy/ntv2.h"
#include "geodesy/util.h"

#include <cmath>

namespace geodesy::detail {

int32_t unknownRef(uint16_t n) {
    return fail(ErrorCode::UnknownRef, {n});
}

std::string ellParams(const Ell& e) {
    if (e.rf > 0) return "+a=" + numText(e.a) + " +rf=" + numText(e.rf);
    return "+a=" + numText(e.a) + " +b=" + numText(e.b);
}

Ell fromRegistry(const Ellipsoid& e) {
    Ell r;
    r.a = e.a;
    r.b = e.b;
    r.rf = e.rf;
    r.shortName = e.shortName;
    r.name = e.name.get(german());
    return r;
}

bool userEll(bool source, Ell& out) {
    const UserEllipsoid& u = source ? ts().settings.ellSource : ts().settings.ellTarget;
    if (!u.set)
        return fail(source ? ErrorCode::UserEllipsoidMissingSource : ErrorCode::UserEllipsoidMissingTarget);
    out.a = u.a;
    out.b = u.b;
    out.rf = 0;
    if (u.number != 1000) {
        const Ellipsoid* e = lib().registry.ellipsoid(u.number);
        if (e) out = fromRegistry(*e);
    } else {
        out.shortName = german() ? "Benutzerellipsoid" : "UserEllipsoid";
        out.name = german() ? "Benutzerdefiniertes Ellipsoid" : "User-defined ellipsoid";
    }
    return true;
}

const CoordSystem* system(uint16_t n) { return lib().registry.coordSystem(n); }

bool resolveDatum(uint16_t sys, uint16_t ref, bool source, SideDatum& d) {
    const Registry& R = lib().registry;
    const RefSystem* r = R.refSystem(ref);
    if (!r) return unknownRef(ref);
    const CoordSystem* cs = system(sys);
    if (r->kind == RefKind::Standard) {
        if (!cs) return unknownSystem(sys);
        r = R.refSystem(cs->stdRef);
        if (!r || r->kind == RefKind::Standard) return unknownRef(cs->stdRef);
    }
    d.r = r;
    switch (r->kind) {
    case RefKind::Hub:
    case RefKind::Helmert:
    case RefKind::Ntv2: d.ell = fromRegistry(*R.ellipsoid(r->ellipsoid)); return true;
    case RefKind::User: return userEll(source, d.ell);
    case RefKind::NoShift:
    case RefKind::EllOnly: {
        // Each side keeps the ellipsoid of its system's standard reference.
        if (!cs) return unknownSystem(sys);
        const RefSystem* s = R.refSystem(cs->stdRef);
        if (!s) return unknownRef(cs->stdRef);
        if (s->kind == RefKind::User) return userEll(source, d.ell);
        if (s->kind != RefKind::Hub && s->kind != RefKind::Helmert && s->kind != RefKind::Ntv2)
            return fail(ErrorCode::StdRefHasNoEllipsoid, {sys});
        d.ell = fromRegistry(*R.ellipsoid(s->ellipsoid));
        return true;
    }
    case RefKind::Standard: break;
    }
    return unknownRef(ref);
}

// Going down the normal of a point at latitude phi, the point reaches the
// equatorial plane at the depth N(1 - e^2), which is smallest at the equator:
// b^2 / a. No point at most that deep has passed the earth's centre onto the
// other side, whatever its latitude.
double lowestHeight(const Ell& e) {
    const double b = e.rf > 0 ? e.a * (1 - 1 / e.rf) : e.b;
    return -(b * b / e.a);
}

bool plausibleHeight(double h, double lowest) {
    if (h >= lowest && h <= kHighestHeight) return true;
    // A height beyond what fixed decimals can write reads as a number still.
    const std::string shown = std::fabs(h) < 1e15 ? fixText(h, 3) : numText(h);
    return fail(ErrorCode::HeightImplausible, {shown, fixText(lowest, 0)});
}

bool isZero(const double p[7]) {
    for (int i = 0; i < 7; ++i)
        if (p[i] != 0) return false;
    return true;
}

namespace {


// A seven-parameter shift in the linearised form that EPSG defines, written as
// an affine step: X' = T + (1 + s) R X with R = I + S (S skew from the
// rotations). PROJ's own Helmert step inverts R by transposing it, which for
// large rotations (tens of arc seconds in some national datums) comes back
// decimetres away; the affine step is inverted exactly.
std::string helmertStep(const double p[7], bool positionVector) {
    bool rot = p[3] != 0 || p[4] != 0 || p[5] != 0 || p[6] != 0;
    if (!rot) return "+proj=helmert +x=" + numText(p[0]) + " +y=" + numText(p[1]) + " +z=" + numText(p[2]);
    const double arc = 3.14159265358979323846 / 648000.0;
    double sign = positionVector ? 1.0 : -1.0;
    double rx = sign * p[3] * arc, ry = sign * p[4] * arc, rz = sign * p[5] * arc;
    double k = 1.0 + p[6] * 1e-6;
    const double m[3][3] = {{k, -k * rz, k * ry}, {k * rz, k, -k * rx}, {-k * ry, k * rx, k}};
    std::string s = "+proj=affine +xoff=" + numText(p[0]) + " +yoff=" + numText(p[1]) + " +zoff=" + numText(p[2]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s += " +s" + intText(i + 1) + intText(j + 1) + "=" + numText(m[i][j]);
    return s;
}

std::string quoted(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

// The grid file that serves an NTv2 reference system now.
bool usableGrid(const std::string& path) {
    NtvFile f;
    std::string de, en;
    if (readNtvBinary(path, f, de, en)) return true;
    return fail(Text2{de, en});
}

// The grid file a reference system needs, for a user: its name, or where
// the registry knows it by a pattern ("A66*National*.gsb", so that every
// edition of the grid serves), what the name begins with, contains and ends
// in.
Text2 gridFileWords(const std::string& pattern) {
    if (pattern.find('*') == std::string::npos || pattern.find_first_of("?[") != std::string::npos)
        return {pattern, pattern};
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t star; (star = pattern.find('*', from)) != std::string::npos; from = star + 1)
        pieces.push_back(pattern.substr(from, star - from));
    pieces.push_back(pattern.substr(from));
    std::vector<Text2> parts;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty()) continue;
        ErrorCode c = i == 0                   ? ErrorCode::GridNameBegins
                      : i + 1 == pieces.size() ? ErrorCode::GridNameEnds
                                               : ErrorCode::GridNameContains;
        parts.push_back(errorTexts(c, {pieces[i]}));
    }
    if (parts.empty()) return {pattern, pattern};
    Text2 list = parts.front();
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        list.de += ", " + parts[i].de;
        list.en += ", " + parts[i].en;
    }
    if (parts.size() > 1) list = errorTexts(ErrorCode::GridNameAnd, {list, parts.back()});
    return errorTexts(ErrorCode::GridNameLike, {list});
}

bool gridPath(const RefSystem& r, std::string& path) {
    const Registry& R = lib().registry;
    const RefSystem* row = r.gridSource ? &r : R.refSystem(r.partner);
    const Settings& s = ts().settings;
    if (!s.ntvDir.empty() && ntvFindInFolder(s.ntvDir, *row, path)) return usableGrid(path);
    if (!s.ntvFile.empty() && ntvFileServes(s.ntvFile, *row)) {
        path = s.ntvFile;
        return usableGrid(path);
    }
    // Name the file the reference system needs and every place it was looked
    // for, so that a user knows what to install where.
    const Text2 file = gridFileWords(row->gridPattern);
    if (s.ntvDir.empty() && s.ntvFile.empty()) return fail(ErrorCode::GridNoPlace, {r.number, r.name, file});
    if (s.ntvFile.empty()) return fail(ErrorCode::GridNotInFolder, {file, r.number, r.name, pathToAnsi(s.ntvDir)});
    if (s.ntvDir.empty()) return fail(ErrorCode::GridNotAsFile, {file, r.number, r.name, pathToAnsi(s.ntvFile)});
    return fail(ErrorCode::GridNotInFolderNorFile,
                {file, r.number, r.name, pathToAnsi(s.ntvDir), pathToAnsi(s.ntvFile)});
}

// Steps from geographic radians on the datum's ellipsoid to WGS 84
// geocentric coordinates.
bool hubChain(const RefSystem& r, const Ell& ell, Steps& out) {
    const Registry& R = lib().registry;
    switch (r.kind) {
    case RefKind::Hub: out.push_back({"+proj=cart " + ellParams(ell)}); return true;
    case RefKind::Helmert:
        if (isZero(r.helmert)) {
            // A datum without shift has the geographic coordinates of WGS 84,
            // whatever its ellipsoid (as PROJ and EPSG treat null shifts).
            const RefSystem* hub = R.refSystem(10);
            Ell wgs = hub ? fromRegistry(*R.ellipsoid(hub->ellipsoid)) : ell;
            out.push_back({"+proj=cart " + ellParams(wgs)});
            return true;
        }
        out.push_back({"+proj=cart " + ellParams(ell)});
        out.push_back({helmertStep(r.helmert, r.positionVector)});
        return true;
    case RefKind::Ntv2: {
        const RefSystem* partner = R.refSystem(r.partner);
        if (r.gridSource) {
            std::string path;
            if (!gridPath(r, path)) return false;
            out.push_back({"+proj=hgridshift +grids=" + quoted(path)});
            const RefSystem* eq = R.refSystem(partner->equivalent);
            return hubChain(*eq, fromRegistry(*R.ellipsoid(partner->ellipsoid)), out);
        }
        const RefSystem* eq = R.refSystem(r.equivalent);
        return hubChain(*eq, ell, out);
    }
    default: break;
    }
    return false;
}

bool isSpecial(const RefSystem* r) {
    return r->kind == RefKind::User || r->kind == RefKind::NoShift || r->kind == RefKind::EllOnly;
}

}  // namespace

bool datumSteps(const SideDatum& s, const SideDatum& t, Steps& out) {
    if (isSpecial(s.r) || isSpecial(t.r)) {
        if (s.r != t.r) {
            const RefSystem* sp = isSpecial(s.r) ? s.r : t.r;
            return fail(ErrorCode::RefOnBothSides, {sp->number, sp->name});
        }
        if (s.r->kind == RefKind::NoShift) return true;
        std::string cs = "+proj=cart " + ellParams(s.ell), ct = "+proj=cart " + ellParams(t.ell);
        if (s.r->kind == RefKind::User) {
            const Settings& set = ts().settings;
            if (!set.datumOn)
                return fail(ErrorCode::UserDatumNotSet);
            out.push_back({cs});
            if (!isZero(set.datum)) out.push_back({helmertStep(set.datum, false)});
            out.push_back({ct, true});
            return true;
        }
        if (cs != ct) {
            out.push_back({cs});
            out.push_back({ct, true});
        }
        return true;
    }
    Steps a, b;
    if (!hubChain(*s.r, s.ell, a) || !hubChain(*t.r, t.ell, b)) return false;
    // Whatever both datums share on their way to WGS 84 cancels out.
    while (!a.empty() && !b.empty() && a.back().def == b.back().def && a.back().inverse == b.back().inverse) {
        a.pop_back();
        b.pop_back();
    }
    out.insert(out.end(), a.begin(), a.end());
    for (auto it = b.rbegin(); it != b.rend(); ++it) out.push_back({it->def, !it->inverse});
    return true;
}

}  // namespace geodesy::detail

namespace geodesy {

using namespace detail;

bool sideEllipsoid(uint16_t number, bool source, double& a, double& b) {
    ts().sync();
    if (number == 1000) {
        Ell e;
        if (!userEll(source, e)) return false;
        a = e.a;
        b = e.b;
        return true;
    }
    const Ellipsoid* e = lib().registry.ellipsoid(number);
    if (!e) return fail(ErrorCode::UnknownEllipsoid, {number});
    a = e->a;
    b = e->b;
    return true;
}

}  // namespace geodesy
