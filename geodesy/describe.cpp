// The description texts of the system parameter window.
#include "geodesy/engine_detail.h"

#include "geodesy/ntv2.h"
#include "geodesy/util.h"

#include <cmath>
#include <cstring>
#include <tuple>

namespace geodesy {

using namespace detail;

namespace {

std::string lonText(double v, bool g) {
    return fixText(std::fabs(v), 2) + "\xB0 " + (v < 0 ? "W" : (g ? "O" : "E"));
}
std::string latText(double v) { return fixText(std::fabs(v), 2) + "\xB0 " + (v < 0 ? "S" : "N"); }

std::string areaText(const double a[4], bool g) {
    return (g ? "G\xFCltigkeitsbereich: " : "Area of use: ") + lonText(a[0], g) + (g ? " bis " : " to ") +
           lonText(a[2], g) + ", " + latText(a[1]) + (g ? " bis " : " to ") + latText(a[3]);
}

const char* kNl = "\r\n";

}  // namespace

bool describeCoordSystem(uint16_t sys, std::string& out) {
    ts().sync();
    const Registry& R = lib().registry;
    const CoordSystem* cs = R.coordSystem(sys);
    if (!cs) return unknownSystem(sys);
    bool g = german();
    out = cs->name.get(g) + kNl;
    switch (cs->kind) {
    case CsKind::Geographic: {
        const char* n[5][2] = {{"Dezimalgrad (L\xE4nge, Breite)", "decimal degrees (longitude, latitude)"},
                               {"gepackte Grad, Minuten, Sekunden (gggmmss.sss)", "packed degrees, minutes, seconds (dddmmss.sss)"},
                               {"gepackte Grad, Minuten (gggmm.mmm)", "packed degrees, minutes (dddmm.mmm)"},
                               {"Neugrad (Gon)", "grads (gon)"},
                               {"Dezimalgrad (Breite, L\xE4nge)", "decimal degrees (latitude, longitude)"}};
        out += std::string(g ? "Geographische Koordinaten in " : "Geographic coordinates in ") +
               n[int(cs->notation)][g ? 0 : 1] + kNl;
        break;
    }
    case CsKind::Geocentric:
        out += g ? "Geozentrische kartesische Koordinaten X, Y, Z" : "Geocentric Cartesian coordinates X, Y, Z";
        out += kNl;
        break;
    case CsKind::Mgrs:
        out += g ? "Alphanumerische Gitterreferenz (MGRS) auf UTM-Basis, in den Polargebieten auf UPS-Basis, "
                   "Genauigkeit 1 m"
                 : "Alphanumeric grid reference (MGRS) based on UTM, in the polar areas on UPS, precision 1 m";
        out += kNl;
        break;
    case CsKind::Projected: {
        out += g ? "Projektion: " : "Projection: ";
        for (size_t i = 0; i < cs->steps.size(); ++i) {
            std::string s = cs->steps[i];
            for (auto [from, de, en] : {std::tuple<const char*, const char*, const char*>{"{cm}", "<Mittelmeridian>", "<central meridian>"},
                                        {"{ell}", "<Ellipsoid>", "<ellipsoid>"},
                                        {"{zone}", "<Zone>", "<zone>"}}) {
                size_t p;
                while ((p = s.find(from)) != std::string::npos) s.replace(p, std::strlen(from), g ? de : en);
            }
            out += (i ? " | " : "") + s;
        }
        out += kNl;
        break;
    }
    case CsKind::User1:
    case CsKind::User2: {
        const UserCoordSystem& u = ts().settings.user[cs->kind == CsKind::User1 ? 0 : 1];
        if (u.type < 1 || u.type > 16) {
            out += g ? "Nicht festgelegt" : "Not set";
            out += kNl;
            break;
        }
        out += std::string(g ? "Typ: " : "Type: ") + userTypeName(u.type, g) + kNl;
        auto names = split(userTypeParams(u.type, g), '\n');
        for (size_t i = 0; i < names.size(); ++i) out += "  " + names[i] + " = " + numText(u.p[i]) + kNl;
        break;
    }
    }
    ZoneFamily f = familyOf(*cs);
    if (f.has()) {
        out += (g ? "Zonen " : "Zones ") + intText(f.first) + (g ? " bis " : " to ") + intText(f.last) +
               (g ? ", Mittelmeridiane " : ", central meridians ") + lonText(zoneMeridian(f, f.first), g) +
               (g ? " bis " : " to ") + lonText(zoneMeridian(f, f.last), g) + kNl;
        out += g ? "Ostwert mit vorangestellter Zonennummer (Zone x 1 000 000)" : "Easting with the zone number in front (zone x 1,000,000)";
        out += kNl;
    }
    if (const RefSystem* r = R.refSystem(cs->stdRef))
        out += (g ? "Standard-Bezugssystem: " : "Standard reference system: ") + r->name.get(g) +
               (cs->fixedRef ? (g ? " (fest)" : " (fixed)") : "") + kNl;
    if (!cs->noUnit)
        if (const Unit* u = R.unit(cs->stdUnit))
            out += (g ? "Einheit: " : "Unit: ") + u->name.get(g) +
                   (cs->unitFixed ? (g ? " (fest)" : " (fixed)") : (g ? " (w\xE4hlbar)" : " (selectable)")) + kNl;
    if (cs->hasArea) out += areaText(cs->area, g) + kNl;
    if (!cs->note.get(g).empty()) out += cs->note.get(g) + kNl;
    if (out.size() >= 2) out.resize(out.size() - 2);
    return true;
}

bool describeEllipsoids(uint16_t refS, uint16_t refT, uint16_t sysS, uint16_t sysT, std::string& out) {
    ts().sync();
    SideDatum s, t;
    if (!resolveDatum(sysS, refS, true, s) || !resolveDatum(sysT, refT, false, t)) return false;
    bool g = german();
    auto line = [&](const Ell& e) {
        std::string r = e.shortName + " (a = " + fixText(e.a, 3) + " m, ";
        r += e.rf > 0 ? "1/f = " + numText(e.rf) : "b = " + fixText(e.b, 3) + " m";
        return r + ")";
    };
    out = std::string(g ? "Quellellipsoid:  " : "Source ellipsoid:  ") + line(s.ell) + kNl +
          (g ? "Zielellipsoid:  " : "Target ellipsoid:  ") + line(t.ell);
    return true;
}

bool describeRefSystems(uint16_t refS, uint16_t refT, uint16_t sysS, uint16_t sysT, bool both, std::string& out) {
    ts().sync();
    SideDatum s, t;
    if (!resolveDatum(sysS, refS, true, s) || !resolveDatum(sysT, refT, false, t)) return false;
    bool g = german();
    const Registry& R = lib().registry;
    auto params = [&](const double p[7], bool pv, double sign) {
        std::string r = "tx = " + fixText(sign * p[0], 4) + " m, ty = " + fixText(sign * p[1], 4) +
                        " m, tz = " + fixText(sign * p[2], 4) + " m";
        if (p[3] != 0 || p[4] != 0 || p[5] != 0 || p[6] != 0) {
            r += std::string(kNl) + "    rx = " + fixText(sign * p[3], 6) + "\", ry = " + fixText(sign * p[4], 6) +
                 "\", rz = " + fixText(sign * p[5], 6) + "\", " + (g ? "Ma\xDF" "stab" : "scale") + " = " +
                 fixText(sign * p[6], 6) + " ppm";
            r += std::string(kNl) + "    " +
                 (pv ? (g ? "Drehkonvention: Position Vector" : "rotation convention: position vector")
                     : (g ? "Drehkonvention: Coordinate Frame" : "rotation convention: coordinate frame"));
        }
        return r;
    };
    auto side = [&](const SideDatum& d, bool source) {
        std::string r = std::string(source ? (g ? "Quelle: " : "Source: ") : (g ? "Ziel: " : "Target: ")) +
                        d.r->name.get(g) + kNl;
        switch (d.r->kind) {
        case RefKind::Hub: r += g ? "  Bezugssystem der Transformationen (WGS 84)" : "  hub of the transformations (WGS 84)"; break;
        case RefKind::Helmert:
            if (isZero(d.r->helmert)) {
                r += g ? "  ohne Verschiebung gegen\xFC" "ber WGS 84" : "  no shift to WGS 84";
            } else {
                r += std::string(g ? "  nach WGS 84: " : "  to WGS 84: ") + params(d.r->helmert, d.r->positionVector, 1);
                if (both)
                    r += std::string(kNl) + (g ? "  von WGS 84: " : "  from WGS 84: ") +
                         params(d.r->helmert, d.r->positionVector, -1);
            }
            break;
        case RefKind::Ntv2: {
            const RefSystem* row = d.r->gridSource ? d.r : R.refSystem(d.r->partner);
            const Settings& set = ts().settings;
            std::string file;
            if (!(!set.ntvDir.empty() && ntvFindInFolder(set.ntvDir, *row, file)) &&
                !(!set.ntvFile.empty() && ntvFileServes(set.ntvFile, *row)))
                file.clear();
            else if (file.empty())
                file = set.ntvFile;
            r += std::string(g ? "  NTv2-Gitter " : "  NTv2 grid ") + row->gridFrom + " -> " + row->gridTo + ": " +
                 (file.empty() ? (g ? "keine Datei zugeordnet" : "no file assigned") : pathToAnsi(file));
            break;
        }
        case RefKind::User: {
            const Settings& set = ts().settings;
            if (!set.datumOn) r += g ? "  Benutzerdatum nicht festgelegt" : "  user datum not set";
            else {
                r += std::string(g ? "  Benutzerdatum Quelle -> Ziel: " : "  user datum source -> target: ") +
                     params(set.datum, false, 1);
                if (both)
                    r += std::string(kNl) + (g ? "  Ziel -> Quelle: " : "  target -> source: ") + params(set.datum, false, -1);
            }
            break;
        }
        case RefKind::NoShift: r += g ? "  ohne Datums\xFC" "bergang, geographische Koordinaten bleiben" : "  no datum shift, geographic coordinates are kept"; break;
        case RefKind::EllOnly: r += g ? "  nur Ellipsoidwechsel, geozentrische Koordinaten bleiben" : "  ellipsoid change only, geocentric coordinates are kept"; break;
        case RefKind::Standard: break;
        }
        if (d.r->hasArea) r += std::string(kNl) + "  " + areaText(d.r->area, g);
        return r;
    };
    out = side(s, true) + kNl + side(t, false);
    return true;
}

}  // namespace geodesy
