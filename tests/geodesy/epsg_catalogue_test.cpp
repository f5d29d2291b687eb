// The whole catalogue against PROJ's EPSG database: every (system, reference)
// pair that the registry gives an EPSG code for, every pair a catalogue row
// offers whose system comes from an EPSG CRS, and every offered reference
// system whose note names its EPSG transformation (as a geographic pair on
// that transformation's source CRS) is taken to WGS 84 through the registry
// and through PROJ at a point of the CRS's area of use.
//
// A pair passes when it agrees within 1 mm with a named EPSG operation:
// - the projection alone (same datum on both sides) with the EPSG CRS's, and
// - the way to WGS 84 with PROJ's own choice of operation, or with an EPSG
//   transformation (or chain) that the reference system's note names and
//   that EPSG has neither deprecated nor superseded (checked by running it).
// Any other difference must stand in tests/data/geodesy/epsg_differences.tsv
// with its reason, its measured size and a limit just above that size; a
// difference beyond its limit, a limit far above the difference, an entry
// that no longer differs and a difference without an entry all fail and
// name the pair.
#include "tests/geodesy/geodesy_fixture.h"

#include "catalogue/catalogue_tables.h"
#include "geodesy/registry.h"
#include "geodesy/state.h"

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using geodesy::CoordSystem;
using geodesy::CsKind;
using geodesy::RefKind;
using geodesy::RefSystem;

const geodesy::Registry& registry() { return geodesy::lib().registry; }

const char* kGridFolder = "/usr/share/proj/";

struct Candidate {
    int code;
    uint16_t sys, ref, zone;
    int32_t noZone;
};

bool gridMissing(const RefSystem& r) {
    if (r.kind != RefKind::Ntv2 || !r.gridSource) return false;
    for (const auto& e : std::filesystem::directory_iterator(kGridFolder))
        if (fnmatch(r.gridPattern.c_str(), e.path().filename().c_str(), FNM_CASEFOLD) == 0) return false;
    return true;
}

// The registry's EPSG codes (first and last code of each range), then the
// offered pairs whose system names an EPSG CRS in its note and that no code
// covers yet.
std::vector<Candidate> candidates() {
    std::vector<Candidate> out;
    std::set<std::pair<int, int>> covered;
    const geodesy::EpsgEntry* last = nullptr;
    int lastCode = 0;
    auto add = [&](int code, const geodesy::EpsgEntry& e) {
        if (e.is3d) return;
        uint16_t zone = e.zone == 1000 ? 1000 : uint16_t(e.zone + (e.zoneCounts ? code - e.first : 0));
        out.push_back({code, e.coordSystem, e.refSystem, zone, e.noZoneNumber ? 1 : 0});
        covered.insert({e.coordSystem, e.refSystem});
    };
    for (int code = 1; code < 65536; ++code) {
        const geodesy::EpsgEntry* e = registry().epsg(uint16_t(code));
        if (e != last && last && lastCode != last->first) add(lastCode, *last);
        if (e && e != last) add(code, *e);
        if (e) lastCode = code;
        last = e;
    }
    std::regex epsgNote("^EPSG (\\d+)");
    for (const auto& g : catalogue::kContinentGroups)
        for (int i = 0; i < g.rowCount; ++i)
            for (int k = 0; k < g.rows[i].pairCount; ++k) {
                int s = g.rows[i].pairs[k].system, r = g.rows[i].pairs[k].reference;
                const CoordSystem* cs = registry().coordSystem(uint16_t(s));
                std::smatch m;
                if (!cs || cs->zones.has() || covered.count({s, r}) || !std::regex_search(cs->note.en, m, epsgNote))
                    continue;
                covered.insert({s, r});
                out.push_back({std::stoi(m[1]), uint16_t(s), uint16_t(r), 1000, 0});
            }
    // Every offered reference system as geographic coordinates (system 6) on
    // the geodetic CRS of its datum: the CRS its note names first, or the
    // source CRS of the first EPSG transformation its note names.
    std::set<int> refs;
    for (const auto& g : catalogue::kContinentGroups)
        for (int i = 0; i < g.rowCount; ++i) {
            for (int k = 0; k < g.rows[i].pairCount; ++k) refs.insert(g.rows[i].pairs[k].reference);
            for (int k = 0; k < g.rows[i].referenceCount; ++k) refs.insert(g.rows[i].references[k]);
        }
    PJ_CONTEXT* ctx = proj_context_create();
    std::regex code("EPSG(?:[- ][Tt]ransformation)? (\\d+)");
    for (int r : refs) {
        const RefSystem* rs = registry().refSystem(uint16_t(r));
        if (!rs || rs->kind != RefKind::Helmert || covered.count({6, r})) continue;
        const std::string note = rs->note.de + "; " + rs->note.en;
        for (auto it = std::sregex_iterator(note.begin(), note.end(), code); it != std::sregex_iterator(); ++it) {
            int datum = 0;
            PJ* crs = proj_create_from_database(ctx, "EPSG", (*it)[1].str().c_str(), PJ_CATEGORY_CRS, 0, nullptr);
            if (crs && proj_get_type(crs) == PJ_TYPE_GEOGRAPHIC_2D_CRS) datum = std::stoi((*it)[1]);
            proj_destroy(crs);
            if (!datum) {
                PJ* op = proj_create_from_database(ctx, "EPSG", (*it)[1].str().c_str(),
                                                   PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr);
                PJ* src = op ? proj_get_source_crs(ctx, op) : nullptr;
                if (src && proj_get_type(src) == PJ_TYPE_GEOGRAPHIC_2D_CRS) {
                    const char* id = proj_get_id_code(src, 0);
                    const char* auth = proj_get_id_auth_name(src, 0);
                    if (id && auth && std::string(auth) == "EPSG") datum = std::atoi(id);
                }
                proj_destroy(src);
                proj_destroy(op);
            }
            if (!datum) continue;
            covered.insert({6, r});
            out.push_back({datum, 6, uint16_t(r), 1000, 0});
            break;
        }
    }
    proj_context_destroy(ctx);
    return out;
}

// The differences from EPSG that the registry keeps on purpose, with why:
// "system/reference (EPSG code) | part | size | limit | why", part
// "projection" or "shift", size (as measured) and limit in metres.
struct Recorded {
    double size = 0, limit = 0;
    std::string why;
    bool used = false;
};

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::map<std::string, Recorded> readRecorded(const std::string& path, std::string& error) {
    std::map<std::string, Recorded> out;
    std::ifstream in(path);
    if (!in) error = "cannot read " + path;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, '|');) f.push_back(trim(cell));
        if (f.size() != 5 || (f[1] != "projection" && f[1] != "shift")) {
            error = "bad line: " + line;
            continue;
        }
        Recorded r;
        r.size = std::stod(f[2]);
        r.limit = std::stod(f[3]);
        r.why = f[4];
        if (!(r.size > 0.001 && r.limit >= r.size) || r.why.empty()) error = "size, limit or reason missing: " + line;
        if (!out.emplace(f[0] + " " + f[1], r).second) error = "given twice: " + line;
    }
    return out;
}

// A limit is just above its difference: at most 10 % and 1 mm beyond it.
bool justAbove(double limit, double d) { return d <= limit && limit <= d * 1.1 + 0.001; }

double groundDistance(double lon1, double lat1, double lon2, double lat2) {
    const double m = 6371000.0 * 3.14159265358979323846 / 180.0;
    double dx = (lon2 - lon1) * m * std::cos(lat1 * 3.14159265358979323846 / 180.0);
    double dy = (lat2 - lat1) * m;
    return std::hypot(dx, dy);
}

class EpsgCatalogue : public GeodesyTest {
protected:
    void SetUp() override {
        GeodesyTest::SetUp();
        setntvbinautodir(kGridFolder);
        ctx = proj_context_create();
    }
    void TearDown() override {
        for (PJ* p : owned) proj_destroy(p);
        proj_context_destroy(ctx);
    }
    PJ* keep(PJ* p) {
        if (p) owned.push_back(p);
        return p;
    }
    // An operation with longitude first and easting first.
    PJ* visual(PJ* op) { return op ? keep(proj_normalize_for_visualization(ctx, op)) : nullptr; }
    // Whether EPSG still offers an operation: neither deprecated nor
    // superseded by a newer one, that is, among the operations PROJ
    // considers between its two CRSs (whatever grids are installed).
    bool current(PJ* op, const std::string& code) {
        auto known = currentOps.find(code);
        if (known != currentOps.end()) return known->second;
        bool found = false;
        PJ* src = proj_get_source_crs(ctx, op);
        PJ* tgt = proj_get_target_crs(ctx, op);
        PJ_OPERATION_FACTORY_CONTEXT* octx = proj_create_operation_factory_context(ctx, nullptr);
        if (!proj_is_deprecated(op) && src && tgt && octx) {
            proj_operation_factory_context_set_spatial_criterion(ctx, octx, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
            proj_operation_factory_context_set_grid_availability_use(ctx, octx, PROJ_GRID_AVAILABILITY_IGNORED);
            PJ_OBJ_LIST* list = proj_create_operations(ctx, src, tgt, octx);
            for (int i = 0; list && i < proj_list_get_count(list) && !found; ++i) {
                PJ* candidate = proj_list_get(ctx, list, i);
                const char* id = candidate ? proj_get_id_code(candidate, 0) : nullptr;
                found = id && code == id;
                proj_destroy(candidate);
            }
            proj_list_destroy(list);
        }
        proj_operation_factory_context_destroy(octx);
        proj_destroy(src);
        proj_destroy(tgt);
        currentOps[code] = found;
        return found;
    }
    std::map<std::string, bool> currentOps;
    PJ_CONTEXT* ctx = nullptr;
    std::vector<PJ*> owned;
};

}  // namespace

TEST_F(EpsgCatalogue, EveryPairAgreesWithEpsgOrRecordsWhyNot) {
    int checked = 0, gridSkipped = 0, named = 0;
    std::vector<std::string> recorded;
    std::string fileError;
    std::map<std::string, Recorded> table = readRecorded(PVX_TEST_DATA "/geodesy/epsg_differences.tsv", fileError);
    EXPECT_TRUE(fileError.empty()) << fileError;
    // A difference that is recorded, within its limit and just below it.
    auto check = [&](const std::string& pair, const std::string& part, double d, const std::string& detail) {
        auto it = table.find(pair + " " + part);
        std::ostringstream o;
        o.precision(4);
        o << pair << " " << part << ": " << std::fixed << d << " m from EPSG";
        if (it == table.end()) {
            ADD_FAILURE() << o.str() << " and no recorded reason (" << detail << ")";
            return;
        }
        it->second.used = true;
        EXPECT_TRUE(justAbove(it->second.limit, d))
            << o.str() << ", recorded limit " << it->second.limit << " m (recorded size " << it->second.size << " m)";
        recorded.push_back(o.str() + ", limit " + std::to_string(it->second.limit) + " m: " + it->second.why);
    };
    PJ* wgs84 = keep(proj_create(ctx, "EPSG:4326"));
    ASSERT_NE(wgs84, nullptr);
    for (const Candidate& c : candidates()) {
        const CoordSystem* cs = registry().coordSystem(c.sys);
        if (!cs) continue;  // pending numbers are checked elsewhere
        const RefSystem* rs = registry().refSystem(c.ref);
        ASSERT_NE(rs, nullptr) << c.ref;
        if (rs->kind == RefKind::Standard) rs = registry().refSystem(cs->stdRef);
        if (rs->kind == RefKind::User || rs->kind == RefKind::NoShift || rs->kind == RefKind::EllOnly) continue;
        bool geographic = cs->kind == CsKind::Geographic;
        if (!(cs->kind == CsKind::Projected || (geographic && cs->notation == geodesy::GeoNotation::Deg))) continue;
        if (gridMissing(*rs)) {
            ++gridSkipped;
            continue;
        }
        const std::string key = std::to_string(c.sys) + "/" + std::to_string(c.ref) + " (EPSG " + std::to_string(c.code) + ")";
        std::string pair = "pair " + key;
        SCOPED_TRACE(pair);
        PJ* crs = keep(proj_create(ctx, ("EPSG:" + std::to_string(c.code)).c_str()));
        ASSERT_NE(crs, nullptr);
        PJ_TYPE type = proj_get_type(crs);
        if (type != PJ_TYPE_PROJECTED_CRS && type != PJ_TYPE_GEOGRAPHIC_2D_CRS) continue;
        ASSERT_EQ(type == PJ_TYPE_GEOGRAPHIC_2D_CRS, geographic);
        PJ* geod = geographic ? crs : keep(proj_crs_get_geodetic_crs(ctx, crs));
        ASSERT_NE(geod, nullptr);

        // A point of the common area of use.
        double w = -180, s = -80, e = 180, n = 84;
        proj_get_area_of_use(ctx, crs, &w, &s, &e, &n, nullptr);
        if (w > e) e += 360;
        double box[4] = {w, s, e, n};
        for (const double* a : {cs->hasArea ? cs->area : nullptr, rs->hasArea ? rs->area : nullptr}) {
            if (!a || a[0] > a[2]) continue;
            double t[4] = {std::max(box[0], a[0]), std::max(box[1], a[1]), std::min(box[2], a[2]), std::min(box[3], a[3])};
            if (t[0] < t[2] && t[1] < t[3]) std::copy(t, t + 4, box);
        }
        double lon = (box[0] + box[2]) / 2, lat = std::clamp((box[1] + box[3]) / 2, -84.0, 84.0);
        if (lon > 180) lon -= 360;

        const geodesy::Unit* unit = registry().unit(cs->stdUnit);
        double toMetre = cs->noUnit || !unit ? 1.0 : unit->toMetre;
        double x = lon, y = lat;  // the point in the system's values (PROJ's)
        const char* t = nullptr;
        // The point in the geodetic CRS's own terms: its prime meridian
        // (Paris, Ferro, Oslo, Lisbon) and its angle unit (grads).
        double lonN = lon, latN = lat;
        {
            PJ* pm = keep(proj_get_prime_meridian(ctx, geod));
            double pmLon = 0, pmFactor = 1;
            if (pm) proj_prime_meridian_get_parameters(ctx, pm, &pmLon, &pmFactor, nullptr);
            PJ* gcs = keep(proj_crs_get_coordinate_system(ctx, geod));
            double angle = 0.017453292519943295;
            proj_cs_get_axis_info(ctx, gcs, 0, nullptr, nullptr, nullptr, &angle, nullptr, nullptr, nullptr);
            const double deg = 0.017453292519943295;
            lonN = (lon * deg - pmLon * pmFactor) / angle;
            latN = lat * deg / angle;
        }
        double factor = 1;  // metres per unit of the EPSG CRS
        double pe = lonN, pn = latN;  // the point in PROJ's normalised values
        if (!geographic) {
            // The projection alone.
            PJ* conv = visual(keep(proj_create_crs_to_crs_from_pj(ctx, geod, crs, nullptr, nullptr)));
            ASSERT_NE(conv, nullptr);
            PJ_COORD p = proj_trans(conv, PJ_FWD, proj_coord(lonN, latN, 0, 0));
            PJ* axes = keep(proj_crs_get_coordinate_system(ctx, crs));
            proj_cs_get_axis_info(ctx, axes, 0, nullptr, nullptr, nullptr, &factor, nullptr, nullptr, nullptr);
            double ex = p.v[0] * factor, ey = p.v[1] * factor;
            pe = p.v[0];
            pn = p.v[1];
            double rx = 0, ry = 0;
            ASSERT_TRUE(coordtransex(lon, lat, nullptr, 6, c.ref, 1000, 1000, 0, &rx, &ry, &t, c.sys, c.ref, 1000,
                                     c.zone, c.noZone))
                << lastError() << " at " << lon << " " << lat;
            // The registry keeps the values in the order and sense its axes
            // name (westing and southing for the Krovak grids), PROJ's
            // normalised output is easting, northing.
            const double form[4][2] = {{ex, ey}, {ey, ex}, {-ex, -ey}, {-ey, -ex}};
            int k = 0;
            for (int i = 1; i < 4; ++i)
                if (std::hypot(rx * toMetre - form[i][0], ry * toMetre - form[i][1]) <
                    std::hypot(rx * toMetre - form[k][0], ry * toMetre - form[k][1]))
                    k = i;
            ex = form[k][0];
            ey = form[k][1];
            double d = std::hypot(rx * toMetre - ex, ry * toMetre - ey);
            if (d > 0.001) check(key, "projection", d, pair);
            x = ex / toMetre;
            y = ey / toMetre;
        }

        // To WGS 84: PROJ's own choice.
        PJ* toWgs = visual(keep(proj_create_crs_to_crs_from_pj(ctx, crs, wgs84, nullptr, nullptr)));
        ASSERT_NE(toWgs, nullptr);
        PJ_COORD pw = proj_trans(toWgs, PJ_FWD, proj_coord(pe, pn, 0, 0));
        double glon = 0, glat = 0;
        ASSERT_TRUE(coordtransex(x, y, nullptr, c.sys, c.ref, 1000, c.zone, c.noZone, &glon, &glat, &t, 6, 10, 1000,
                                 1000, 0))
            << lastError();
        ++checked;
        double d = std::isfinite(pw.v[0]) && pw.v[0] != HUGE_VAL ? groundDistance(glon, glat, pw.v[0], pw.v[1]) : 1e9;
        if (d <= 0.001) continue;

        // An EPSG transformation (or a chain of them, "EPSG transformation
        // 1460, 8048") that the reference system's note names and that EPSG
        // has neither deprecated nor superseded, run from the point's
        // longitude and latitude on the CRS's datum.
        std::string tried;
        bool agrees = false;
        // A step: a code, with the epoch a time-dependent one is taken at.
        const std::string step = "\\d+(?: \\((?:epoch|Epoche) \\d+\\))?";
        std::regex code("EPSG(?:[- ][Tt]ransformation)? (" + step + "(?:, " + step + ")*)");
        std::regex stepParts("(\\d+)(?: \\((?:epoch|Epoche) (\\d+)\\))?");
        const std::string notes = rs->note.de + "; " + rs->note.en;  // codes stand in either
        for (auto it = std::sregex_iterator(notes.begin(), notes.end(), code); it != std::sregex_iterator() && !agrees;
             ++it) {
            PJ_COORD r = proj_coord(lonN, latN, 0, 0);
            std::string chain = (*it)[1].str();
            bool ran = true;
            for (auto st = std::sregex_iterator(chain.begin(), chain.end(), stepParts); ran && st != std::sregex_iterator();
                 ++st) {
                std::string one = (*st)[1].str();
                if ((*st)[2].matched) r.v[3] = std::stod((*st)[2]);
                PJ* op = keep(proj_create_from_database(ctx, "EPSG", one.c_str(), PJ_CATEGORY_COORDINATE_OPERATION, 0,
                                                        nullptr));
                bool usable = op && current(op, one);
                PJ* vop = usable ? visual(op) : nullptr;
                if (op && !usable) tried += " EPSG " + one + ": deprecated or superseded;";
                ran = vop != nullptr;
                if (!ran) break;
                // An operation between geocentric frames (the ITRF epochs) takes
                // the point as Cartesian coordinates on its source's ellipsoid.
                PJ* cart = nullptr;
                PJ* src = keep(proj_get_source_crs(ctx, op));
                if (src && proj_get_type(src) == PJ_TYPE_GEOCENTRIC_CRS) {
                    PJ* e = keep(proj_get_ellipsoid(ctx, src));
                    double a = 0, invf = 0;
                    if (e) proj_ellipsoid_get_parameters(ctx, e, &a, nullptr, nullptr, &invf);
                    cart = keep(proj_create(ctx, ("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
                                                  "+step +proj=cart +a=" + std::to_string(a) + " +rf=" +
                                                  std::to_string(invf)).c_str()));
                }
                if (cart) r = proj_trans(cart, PJ_FWD, r);
                r = proj_trans(vop, PJ_FWD, r);
                proj_errno_reset(vop);
                if (cart) r = proj_trans(cart, PJ_INV, r);
                ran = r.v[0] != HUGE_VAL && std::isfinite(r.v[0]);
            }
            if (!ran) continue;
            double dn = groundDistance(glon, glat, r.v[0], r.v[1]);
            tried += " EPSG " + chain + ": " + std::to_string(dn) + " m;";
            agrees = dn <= 0.001;
        }
        if (agrees) {
            ++named;
            continue;
        }
        std::ostringstream o;
        o << "at (" << lon << ", " << lat << "); reference system note: " << notes << "; tried:" << tried;
        check(key, "shift", d, o.str());
    }
    for (const auto& [k, r] : table)
        EXPECT_TRUE(r.used) << k << " is recorded as differing by " << r.size
                            << " m but agrees with EPSG now or is no longer checked: take it off the list";
    EXPECT_GT(checked, 700);
    std::cout << checked << " pairs checked against EPSG, " << named
              << " of them through a transformation their reference system names; " << gridSkipped
              << " need an NTv2 grid that is not installed; recorded differences (" << recorded.size() << "):\n";
    for (const auto& r : recorded) std::cout << "  " << r << "\n";
}
