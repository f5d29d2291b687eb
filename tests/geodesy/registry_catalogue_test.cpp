// The registry against the country catalogue: every number that a catalogue
// row offers has a row of its own with both names, every offered pair and
// every offered reference system goes to WGS 84 and back, no number stands
// silently for another, and the national grids give what PROJ gives for the
// EPSG systems they stand for.
#include "tests/geodesy/geodesy_fixture.h"
#include "tests/support/testutil.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_tables.h"
#include "geodesy/engine.h"
#include "geodesy/registry.h"
#include "geodesy/state.h"
#include "foundation/globals.h"

#include <iostream>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fnmatch.h>
#include <map>
#include <set>

namespace {

using geodesy::CoordSystem;
using geodesy::CsKind;
using geodesy::RefKind;
using geodesy::RefSystem;

const geodesy::Registry& registry() { return geodesy::lib().registry; }

// The cadastral systems of the row "Germany (DE) - Prussian Land Register":
// the origins of the Prussian Soldner systems are not in the registry yet, so
// these numbers are refused with an error instead of giving wrong coordinates.
// System 18 (number 42, Müggelberg) is Berlin's Soldner system and defined.
std::set<int> pendingSystems() {
    std::set<int> s = {39, 40, 41, 43};
    for (int n = 113; n <= 149; ++n) s.insert(n);
    return s;
}

// The references that the completion adds to every row.
const int kAddedReferences[] = {10, 208, 209, 1100, 1200, 1150, 1000};

struct Offers {
    std::set<std::pair<int, int>> pairs;  // (system, reference)
    std::set<int> systems, references;
};

Offers allOffers() {
    Offers o;
    for (const auto& g : catalogue::kContinentGroups)
        for (int i = 0; i < g.rowCount; ++i) {
            const auto& r = g.rows[i];
            for (int k = 0; k < r.pairCount; ++k) {
                o.pairs.insert({r.pairs[k].system, r.pairs[k].reference});
                o.systems.insert(r.pairs[k].system);
                o.references.insert(r.pairs[k].reference);
            }
            for (int k = 0; k < r.referenceCount; ++k) o.references.insert(r.references[k]);
        }
    for (int s : {6, 32, 1, 500}) {
        o.pairs.insert({s, 10});
        o.systems.insert(s);
    }
    o.systems.insert(1000);
    o.systems.insert(1100);
    for (int r : kAddedReferences) o.references.insert(r);
    return o;
}

bool special(const RefSystem& r) {
    return r.kind == RefKind::User || r.kind == RefKind::NoShift || r.kind == RefKind::EllOnly ||
           r.kind == RefKind::Standard;
}

const char* kGridFolder = "/usr/share/proj/";

// Whether the grid file of an NTv2 reference system lies in the grid folder.
bool gridAvailable(const RefSystem& r) {
    const RefSystem* row = r.gridSource ? &r : registry().refSystem(r.partner);
    if (!row) return false;
    for (const auto& e : std::filesystem::directory_iterator(kGridFolder))
        if (fnmatch(row->gridPattern.c_str(), e.path().filename().c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}

// A point of the area of use of both the system and the reference system
// (the centre of their common box, else of the reference system's box).
void pointFor(const CoordSystem* cs, const RefSystem* rs, double& lon, double& lat) {
    const double world[4] = {-180, -80, 180, 84};
    const double* a = cs && cs->hasArea ? cs->area : world;
    const double* b = rs && rs->hasArea ? rs->area : a;
    double w = std::max(a[0], b[0]), s = std::max(a[1], b[1]), e = std::min(a[2], b[2]), n = std::min(a[3], b[3]);
    if (w > e || s > n) {
        w = b[0];
        s = b[1];
        e = b[2];
        n = b[3];
    }
    lon = (w + e) / 2;
    lat = (s + n) / 2;
    lat = std::clamp(lat, -84.0, 84.0);
    // A system with zones and no area of its own: a point near one of its zones.
    if (cs && cs->zones.has()) {
        int zone = geodesy::zoneForLongitude(cs->zones, lon);
        double cm = geodesy::zoneMeridian(cs->zones, zone);
        double d = std::fmod(lon - cm + 540.0, 360.0) - 180.0;
        if (std::fabs(d) > 1.0) lon = cm + 0.5;
    }
}

// For a reference system without an area of its own: a point of the area of
// a system that a row offering the reference system offers too.
bool pointFromRows(int ref, double& lon, double& lat) {
    for (const auto& g : catalogue::kContinentGroups)
        for (int i = 0; i < g.rowCount; ++i) {
            const auto& r = g.rows[i];
            bool lists = false;
            for (int k = 0; k < r.referenceCount; ++k) lists = lists || r.references[k] == ref;
            for (int k = 0; k < r.pairCount; ++k) lists = lists || r.pairs[k].reference == ref;
            if (!lists) continue;
            // The system of the row with the smallest area: the country's own.
            const CoordSystem* best = nullptr;
            auto size = [](const CoordSystem* c) { return (c->area[2] - c->area[0]) * (c->area[3] - c->area[1]); };
            for (int k = 0; k < r.pairCount; ++k) {
                const CoordSystem* cs = registry().coordSystem(r.pairs[k].system);
                if (cs && cs->hasArea && (!best || size(cs) < size(best))) best = cs;
            }
            if (best) {
                lon = (best->area[0] + best->area[2]) / 2;
                lat = (best->area[1] + best->area[3]) / 2;
                return true;
            }
        }
    return false;
}

// The tolerance of 1 mm in the values of a system.
double millimetre(const CoordSystem& cs) {
    if (cs.kind == CsKind::Geographic) {
        switch (cs.notation) {
        case geodesy::GeoNotation::Dms: return 1e-4;   // packed seconds: 1 mm is 3e-5 seconds
        case geodesy::GeoNotation::Dm: return 1e-6;    // packed minutes
        case geodesy::GeoNotation::Gon: return 1e-8;
        default: return 1e-8;
        }
    }
    const geodesy::Unit* u = registry().unit(cs.stdUnit);
    return 0.001 / (u ? u->toMetre : 1.0);
}

struct RoundTrip {
    bool ok = false;
    std::string error;
    double dx = 0, dy = 0;
};

// From geographic coordinates on the reference system to the system, then to
// WGS 84 and back, in 3D so that the ellipsoidal height travels with the
// point (a 2D datum shift drops it, which moves the point back by millimetres).
RoundTrip roundTrip(int sys, int ref, double lon, double lat) {
    RoundTrip t;
    const CoordSystem* cs = registry().coordSystem(uint16_t(sys));
    int zone = cs && cs->zones.has() ? geodesy::zoneForLongitude(cs->zones, lon) : 0;
    double x0, y0, h0, gx, gy, gh, x1, y1, h1;
    const char* text = nullptr;
    if (!coordtrans3dex(lon, lat, nullptr, 0, 6, uint16_t(ref), 1000, 1000, 0, &x0, &y0, &text, &h0, uint16_t(sys),
                        uint16_t(ref), 1000, uint16_t(zone), 0)) {
        t.error = "to the system: " + lastError();
        return t;
    }
    std::string alnum = text ? text : "";
    const char* in = alnum.empty() ? nullptr : alnum.c_str();
    if (!coordtrans3dex(x0, y0, in, h0, uint16_t(sys), uint16_t(ref), 1000, uint16_t(zone), 0, &gx, &gy, &text, &gh, 6,
                        10, 1000, 1000, 0)) {
        t.error = "to WGS 84: " + lastError();
        return t;
    }
    if (!coordtrans3dex(gx, gy, nullptr, gh, 6, 10, 1000, 1000, 0, &x1, &y1, &text, &h1, uint16_t(sys), uint16_t(ref),
                        1000, uint16_t(zone), 0)) {
        t.error = "back from WGS 84: " + lastError();
        return t;
    }
    t.ok = true;
    t.dx = std::fabs(x1 - x0);
    t.dy = std::fabs(y1 - y0);
    return t;
}

std::string name(int32_t (*f)(uint16_t, const char**), int n) {
    const char* t = nullptr;
    return f(uint16_t(n), &t) && t ? t : "";
}

class RegistryCatalogue : public GeodesyTest {
protected:
    void SetUp() override {
        GeodesyTest::SetUp();
        setntvbinautodir(kGridFolder);
    }
};

}  // namespace

TEST(RegistryCatalogueTables, EveryRowHoldsTheCountsOfItsTable) {
    int rows = 0;
    for (const auto& g : catalogue::kContinentGroups)
        for (int i = 0; i < g.rowCount; ++i) {
            const auto& r = g.rows[i];
            EXPECT_EQ(r.pairCount, r.tabledPairCount) << g.method << " row " << i + 1;
            EXPECT_EQ(r.referenceCount, r.tabledReferenceCount) << g.method << " row " << i + 1;
            ++rows;
        }
    EXPECT_EQ(rows, 7 + 21 + 15 + 48 + 70 + 7 + 10 + 4);
}

TEST_F(RegistryCatalogue, CompletedAllRowsHaveTheTotalsOfTheTables) {
    struct Total {
        int continent;
        int pairs, references;
    } totals[] = {{5, 421, 210}, {2, 34, 23}, {7, 28, 63}};
    for (const char* language : {"ger", "eng"}) {
        std::string saved = gcLanguage;
        gcLanguage = language;
        for (const Total& t : totals) {
            catalogue::Catalogue c;
            c.SETDATENKONT(USUAL(double(t.continent)));
            const auto& lists = *c._AKOORDSYSTEME;
            const auto& refs = *c._ABEZUGSSYSTEME;
            EXPECT_EQ(lists.back().asArray()->size(), size_t(t.pairs)) << language << " " << t.continent;
            EXPECT_EQ(refs.back().asArray()->size(), size_t(t.references)) << language << " " << t.continent;
            if (t.continent == 5) {
                // System 3 enters the all row from the first row of the display order.
                int ref3 = 0;
                for (const USUAL& p : *lists.back().asArray())
                    if ((*p.asArray())[0].asNumber() == 3) ref3 = int((*p.asArray())[1].asNumber());
                EXPECT_EQ(ref3, std::string(language) == "ger" ? 149 : 72);
            }
        }
        gcLanguage = saved;
    }
}

TEST_F(RegistryCatalogue, EveryOfferedNumberHasARowWithBothNames) {
    const Offers o = allOffers();
    const std::set<int> pending = pendingSystems();
    for (int s : o.systems) {
        SCOPED_TRACE("system " + std::to_string(s));
        if (pending.count(s)) {
            // Listed by name, refused for everything else with the reason.
            EXPECT_EQ(registry().coordSystem(uint16_t(s)), nullptr) << "defined now: take it off the pending list";
            const geodesy::UndefinedSystem* u = registry().undefinedSystem(uint16_t(s));
            ASSERT_NE(u, nullptr);
            setlanguage(1);
            EXPECT_EQ(name(getcoordname, s), u->name.de);
            setlanguage(2);
            EXPECT_EQ(name(getcoordname, s), u->name.en);
            EXPECT_NE(u->name.en.find(std::to_string(s)), std::string::npos) << u->name.en;
            double x, y;
            const char* t;
            EXPECT_FALSE(coordtransex(13.4, 52.5, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, uint16_t(s), 1, 1, 1000, 0));
            EXPECT_NE(lastError().find("coordinate system " + std::to_string(s) + " ("), std::string::npos) << lastError();
            EXPECT_NE(lastError().find(u->why.en), std::string::npos) << lastError();
            continue;
        }
        const CoordSystem* cs = registry().coordSystem(uint16_t(s));
        ASSERT_NE(cs, nullptr);
        EXPECT_FALSE(cs->name.de.empty());
        EXPECT_FALSE(cs->name.en.empty());
        setlanguage(1);
        EXPECT_EQ(name(getcoordname, s), cs->name.de);
        setlanguage(2);
        EXPECT_EQ(name(getcoordname, s), cs->name.en);
    }
    for (int r : o.references) {
        SCOPED_TRACE("reference system " + std::to_string(r));
        const RefSystem* rs = registry().refSystem(uint16_t(r));
        ASSERT_NE(rs, nullptr);
        EXPECT_FALSE(rs->name.de.empty());
        EXPECT_FALSE(rs->name.en.empty());
        setlanguage(1);
        EXPECT_EQ(name(getrefname, r), rs->name.de);
        setlanguage(2);
        EXPECT_EQ(name(getrefname, r), rs->name.en);
    }
    // The pending systems are the only gap.
    EXPECT_EQ(pending.size(), 41u);
}

TEST_F(RegistryCatalogue, NoNumberStandsSilentlyForAnother) {
    // Each number has names of its own in both languages.
    std::map<std::string, int> de, en;
    for (const auto& c : registry().coordSystems()) {
        EXPECT_TRUE(de.emplace(c.name.de, c.number).second) << c.number << " is named like " << de[c.name.de];
        EXPECT_TRUE(en.emplace(c.name.en, c.number).second) << c.number << " is named like " << en[c.name.en];
    }
    de.clear();
    en.clear();
    for (const auto& r : registry().refSystems()) {
        EXPECT_TRUE(de.emplace(r.name.de, r.number).second) << r.number << " is named like " << de[r.name.de];
        EXPECT_TRUE(en.emplace(r.name.en, r.number).second) << r.number << " is named like " << en[r.name.en];
    }
    // A row that computes exactly like another number says so, in the base
    // files as in the generated ones.
    std::map<std::string, const CoordSystem*> projections;
    for (const auto& c : registry().coordSystems()) {
        if (c.kind != CsKind::Projected) continue;
        std::string key;
        for (const auto& s : c.steps) key += s + ";";
        key += "|" + std::to_string(c.zones.first) + "-" + std::to_string(c.zones.last) + "|" + std::to_string(c.stdRef);
        auto [it, fresh] = projections.emplace(key, &c);
        if (!fresh) {
            EXPECT_NE(c.note.en.find("same projection as coordinate system " + std::to_string(it->second->number)),
                      std::string::npos)
                << c.number << " computes like " << it->second->number;
        }
    }
    std::map<std::string, const RefSystem*> shifts;
    for (const auto& r : registry().refSystems()) {
        if (r.kind != RefKind::Helmert && r.kind != RefKind::Hub) continue;
        std::string key = std::to_string(r.ellipsoid);
        for (double p : r.helmert) key += "," + std::to_string(p);
        if (r.hasArea)
            for (double a : r.area) key += "," + std::to_string(a);
        auto [it, fresh] = shifts.emplace(key, &r);
        if (!fresh) {
            EXPECT_NE(r.note.en.find("same shift as reference system"), std::string::npos)
                << r.number << " computes like " << it->second->number;
        }
    }
    // No code of the library maps one number onto another: every offered
    // number is found as itself.
    const Offers o = allOffers();
    const std::set<int> pending = pendingSystems();
    for (int s : o.systems) {
        if (!pending.count(s)) {
            EXPECT_EQ(registry().coordSystem(uint16_t(s))->number, s);
        }
    }
    for (int r : o.references) {
        EXPECT_EQ(registry().refSystem(uint16_t(r))->number, r);
    }
}

TEST_F(RegistryCatalogue, EveryOfferedPairGoesToWgs84AndBackWithinOneMillimetre) {
    const Offers o = allOffers();
    const std::set<int> pending = pendingSystems();
    int checked = 0, gridMissing = 0, eligible = 0;
    for (const auto& [sys, ref] : o.pairs) {
        if (pending.count(sys) || sys == 1000 || sys == 1100) continue;
        ++eligible;
        SCOPED_TRACE("pair " + std::to_string(sys) + "/" + std::to_string(ref));
        const CoordSystem* cs = registry().coordSystem(uint16_t(sys));
        const RefSystem* rs = registry().refSystem(uint16_t(ref));
        ASSERT_TRUE(cs && rs);
        const RefSystem* eff = rs->kind == RefKind::Standard ? registry().refSystem(cs->stdRef) : rs;
        ASSERT_NE(eff, nullptr);
        double lon, lat;
        if (!cs->hasArea && !eff->hasArea) pointFromRows(ref, lon, lat);
        else pointFor(cs, eff, lon, lat);
        if (!cs->hasArea && !eff->hasArea && cs->zones.has()) pointFor(cs, nullptr, lon, lat);
        RoundTrip t = roundTrip(sys, ref, lon, lat);
        if (eff->kind == RefKind::Ntv2 && eff->gridSource && !gridAvailable(*eff)) {
            // The grid is not installed: the library says which file it needs.
            EXPECT_FALSE(t.ok);
            EXPECT_NE(t.error.find("NTv2"), std::string::npos) << t.error;
            ++gridMissing;
            continue;
        }
        ASSERT_TRUE(t.ok) << t.error << " at " << lon << " " << lat;
        EXPECT_LE(t.dx, millimetre(*cs)) << lon << " " << lat;
        EXPECT_LE(t.dy, millimetre(*cs)) << lon << " " << lat;
        ++checked;
    }
    EXPECT_EQ(checked + gridMissing, eligible);
    std::cout << checked << " pairs went to WGS 84 and back; " << gridMissing
              << " pairs need an NTv2 grid that is not installed\n";
}

TEST_F(RegistryCatalogue, EveryOfferedReferenceGoesToWgs84AndBack) {
    const Offers o = allOffers();
    int gridMissing = 0;
    for (int ref : o.references) {
        SCOPED_TRACE("reference system " + std::to_string(ref));
        const RefSystem* rs = registry().refSystem(uint16_t(ref));
        ASSERT_NE(rs, nullptr);
        if (special(*rs)) continue;  // user, no-shift, ellipsoid-only, standard: chosen on both sides
        double lon, lat;
        pointFor(nullptr, rs, lon, lat);
        if (!rs->hasArea) pointFromRows(ref, lon, lat);
        RoundTrip t = roundTrip(6, ref, lon, lat);
        if (rs->kind == RefKind::Ntv2 && rs->gridSource && !gridAvailable(*rs)) {
            EXPECT_FALSE(t.ok);
            EXPECT_NE(t.error.find("NTv2"), std::string::npos) << t.error;
            // Its conventional equivalent works.
            const RefSystem* eq = registry().refSystem(rs->equivalent);
            ASSERT_NE(eq, nullptr);
            RoundTrip e = roundTrip(6, eq->number, lon, lat);
            EXPECT_TRUE(e.ok) << e.error;
            ++gridMissing;
            continue;
        }
        ASSERT_TRUE(t.ok) << t.error << " at " << lon << " " << lat;
        EXPECT_LE(t.dx, 1e-8);
        EXPECT_LE(t.dy, 1e-8);
    }
    std::cout << gridMissing << " reference systems need an NTv2 grid that is not installed\n";
}

TEST_F(RegistryCatalogue, NationalGridsGivePublishedValuesAndWhatProjGives) {
    // An EPSG system, a point on its datum with the grid values published for
    // it (the false origin of the grid), and a second point checked with PROJ.
    struct Grid {
        uint16_t epsg;
        const char* geog;
        double lon, lat, east, north;
        double lon2, lat2;
    } grids[] = {
        {2056, "EPSG:4150", 7.43958333333333, 46.9524055555556, 2600000, 1200000, 8.54, 47.37},     // Swiss LV95
        {27700, "EPSG:4277", -2, 49, 400000, -100000, -0.1275, 51.5072},                           // British National Grid
        {28992, "EPSG:4289", 5.38763888888889, 52.1561605555556, 155000, 463000, 4.9, 52.37},      // Dutch RD
        {2154, "EPSG:4171", 3, 46.5, 700000, 6600000, 2.35, 48.85},                                // Lambert 93
        {26943, "EPSG:4269", -120.5, 36.5, 2000000, 500000, -119.7, 37.2},                          // California zone 3
        {7856, "EPSG:7844", 153, 0, 500000, 10000000, 151.21, -33.87},                             // MGA2020 zone 56
        {2193, "EPSG:4167", 173, 0, 1600000, 10000000, 174.78, -41.29},                            // NZTM
        {6677, "EPSG:6668", 139.833333333333, 36, 0, 0, 139.69, 35.69},                            // JGD2011 zone IX
        {2163, "EPSG:4052", -100, 45, 0, 0, -77.03, 38.9},                                         // US National Atlas (sphere)
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE("EPSG " + std::to_string(g.epsg));
        uint16_t sys = 0, ref = 0, zone = 0, unit = 0;
        int32_t noZone = 0, is3d = 0;
        const char *cont = nullptr, *country = nullptr;
        ASSERT_TRUE(getepsg2trevanto(g.epsg, &sys, &ref, &zone, &noZone, &is3d, &unit, &cont, &country)) << lastError();
        double x, y;
        const char* t;
        ASSERT_TRUE(coordtransex(g.lon, g.lat, nullptr, 6, ref, 1000, 1000, 0, &x, &y, &t, sys, ref, unit, zone, noZone))
            << lastError();
        EXPECT_NEAR(x, g.east, 0.01);
        EXPECT_NEAR(y, g.north, 0.01);
        ASSERT_TRUE(coordtransex(g.lon2, g.lat2, nullptr, 6, ref, 1000, 1000, 0, &x, &y, &t, sys, ref, unit, zone, noZone))
            << lastError();
        auto e = cs2cs(g.geog, "EPSG:" + std::to_string(g.epsg), {{g.lat2, g.lon2, 0}}, false);
        ASSERT_EQ(e.size(), 1u);
        // PROJ gives northing first for the systems whose EPSG axis order says so.
        bool northFirst = std::fabs(e[0][0] - y) < std::fabs(e[0][0] - x);
        EXPECT_NEAR(x, northFirst ? e[0][1] : e[0][0], 0.01);
        EXPECT_NEAR(y, northFirst ? e[0][0] : e[0][1], 0.01);
        // The catalogue offers the system with that reference system in the row the code names.
        bool offered = false;
        for (const auto& gr : catalogue::kContinentGroups)
            for (int i = 0; i < gr.rowCount; ++i) {
                const auto& r = gr.rows[i];
                if (country && r.key == std::string(country))
                    for (int k = 0; k < r.pairCount; ++k) offered = offered || r.pairs[k].system == sys;
            }
        EXPECT_TRUE(offered) << (country ? country : "");
    }
}

TEST_F(RegistryCatalogue, PrussianSystem18IsBerlinsSoldnerSystem) {
    // The Prussian row offers system 18 (Müggelberg) as number 42 with DHDN;
    // it gives what PROJ gives for EPSG 3068 and what number 894 of the
    // federal states row gives.
    bool offered = false;
    for (const auto& g : catalogue::kContinentGroups)
        for (int i = 0; i < g.rowCount; ++i) {
            const auto& r = g.rows[i];
            if (r.key == std::string("DE") && r.pairCount == 42 && r.pairs[17].system == 42)
                offered = offered || r.pairs[17].reference == 1;
        }
    EXPECT_TRUE(offered);
    const std::vector<Point3> points = {{13.6272036666667, 52.4186482777778, 0}, {13.377, 52.516, 0}, {13.2, 52.6, 0}};
    std::vector<Point3> latLon;
    for (const Point3& p : points) latLon.push_back({p[1], p[0], 0});
    auto e = cs2cs("EPSG:4314", "EPSG:3068", latLon, false);  // northing, easting
    ASSERT_EQ(e.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        double x, y, bx, by, lon, lat;
        const char* t;
        ASSERT_TRUE(coordtransex(points[i][0], points[i][1], nullptr, 6, 1, 1000, 1000, 0, &x, &y, &t, 42, 1, 1000, 1000, 0))
            << lastError();
        EXPECT_NEAR(x, e[i][1], 0.001);
        EXPECT_NEAR(y, e[i][0], 0.001);
        ASSERT_TRUE(coordtransex(points[i][0], points[i][1], nullptr, 6, 1, 1000, 1000, 0, &bx, &by, &t, 894, 1, 1000, 1000, 0));
        EXPECT_EQ(x, bx);
        EXPECT_EQ(y, by);
        ASSERT_TRUE(coordtransex(x, y, nullptr, 42, 1, 1000, 1000, 0, &lon, &lat, &t, 6, 1, 1000, 1000, 0)) << lastError();
        EXPECT_NEAR(lon, points[i][0], 1e-9);
        EXPECT_NEAR(lat, points[i][1], 1e-9);
    }
    // The origin has the false easting and northing of the Berlin system.
    EXPECT_NEAR(e[0][1], 40000, 0.001);
    EXPECT_NEAR(e[0][0], 10000, 0.001);
}

TEST(RegistryCatalogueFiles, ANumberOrCodeDefinedTwiceNamesBothFilesAndLines) {
    // A copy of the data folder where a catalogue file repeats a number of the
    // base files, then one where it repeats an EPSG code.
    struct Case {
        const char* file;
        const char* row;
        const char* first;
    } cases[] = {
        {"catalogue_refsystems.txt",
         "447 | helmert | 4 | t 0 0 0 |  |  |  |  | NAD83 twice | NAD83 twice |  | \n", "refsystems.txt"},
        {"catalogue_coordsystems.txt",
         "6 | geo | deg |  |  | 10 | - | a;b;c | a;b;c | 0 4 3 5 | #;#;# |  | twice | twice |  | \n", "coordsystems.txt"},
        {"catalogue_epsg.txt", "4326 | 6 | 10 | 1000 | F | F | 1000 | - | #I\n", "epsg.txt"},
        {"catalogue_undefined.txt", "594 | twice | twice | why | why\n", "catalogue_coordsystems.txt"},
    };
    const std::string source = geodesy::dataDirectory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        for (const auto& e : std::filesystem::directory_iterator(source))
            if (e.path().extension() == ".txt") std::filesystem::copy_file(e.path(), dir.file(e.path().filename().string()));
        std::string bytes = readFileBytes(dir.file(c.file)) + c.row;
        writeFileBytes(dir.file(c.file), bytes);
        int line = 0;
        for (char ch : bytes) line += ch == '\n';
        geodesy::Registry r;
        ASSERT_FALSE(r.load(dir.path()));
        EXPECT_NE(r.error().en.find(std::string("file ") + c.file + ", line " + std::to_string(line)), std::string::npos)
            << r.error().en;
        EXPECT_NE(r.error().en.find(std::string("already in file ") + c.first + ", line "), std::string::npos)
            << r.error().en;
    }
    // Without the catalogue files the base files alone still load.
    TempDir dir;
    for (const char* f : {"ellipsoids.txt", "units.txt", "refsystems.txt", "coordsystems.txt", "epsg.txt"})
        std::filesystem::copy_file(source + "/" + f, dir.file(f));
    geodesy::Registry base;
    EXPECT_TRUE(base.load(dir.path())) << base.error().en;
    EXPECT_EQ(base.coordSystem(594), nullptr);
}
