// The registry's EPSG ties read back from PROJ's database: every coordinate
// system taken from an EPSG or ESRI projected CRS has that CRS's area of use,
// and every EPSG code of the look-up names a CRS of the kind our row is
// (geographic 2D or 3D, projected, geocentric).
#include "tests/geodesy/geodesy_fixture.h"

#include "geodesy/registry.h"
#include "geodesy/state.h"

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

namespace {

using geodesy::CoordSystem;
using geodesy::CsKind;

const geodesy::Registry& registry() { return geodesy::lib().registry; }

struct Context {
    PJ_CONTEXT* ctx = proj_context_create();
    ~Context() { proj_context_destroy(ctx); }
};

struct Crs {
    PJ* pj;
    Crs(PJ_CONTEXT* ctx, const std::string& auth, const std::string& code)
        : pj(proj_create_from_database(ctx, auth.c_str(), code.c_str(), PJ_CATEGORY_CRS, 0, nullptr)) {}
    ~Crs() { proj_destroy(pj); }
};

class RegistryEpsg : public GeodesyTest {};

// The registry keeps an area as west, south, east, north rounded to two
// decimals, and widens an area that crosses 180 degrees (west > east in
// EPSG) to all longitudes, since a box of ours cannot cross it. Beyond that
// nothing may differ: an area of use from elsewhere refuses the CRS's own
// points once the area limits are on.
TEST_F(RegistryEpsg, EverySystemFromACrsHasTheCrsAreaOfUse) {
    Context c;
    const std::regex source("^(EPSG|ESRI) (\\d+)");
    int compared = 0;
    std::string wrong;
    for (const CoordSystem& cs : registry().coordSystems()) {
        std::smatch m;
        if (!std::regex_search(cs.note.en, m, source)) continue;
        Crs crs(c.ctx, m[1], m[2]);
        ASSERT_NE(crs.pj, nullptr) << cs.number << ": " << m[0] << " is not in proj.db";
        double w, s, e, n;
        const char* areaName = nullptr;
        ASSERT_TRUE(proj_get_area_of_use(c.ctx, crs.pj, &w, &s, &e, &n, &areaName))
            << cs.number << ": " << m[0] << " has no area of use";
        if (w > e) w = -180, e = 180;
        ++compared;
        const double d = std::max({std::fabs(cs.area[0] - w), std::fabs(cs.area[1] - s), std::fabs(cs.area[2] - e),
                                   std::fabs(cs.area[3] - n)});
        if (!cs.hasArea || d > 0.005 + 1e-9)
            wrong += "\n  " + std::to_string(cs.number) + " (" + m[0].str() + ", " + (areaName ? areaName : "") +
                     "): ours " + std::to_string(cs.area[0]) + " " + std::to_string(cs.area[1]) + " " +
                     std::to_string(cs.area[2]) + " " + std::to_string(cs.area[3]) + ", the CRS's " +
                     std::to_string(w) + " " + std::to_string(s) + " " + std::to_string(e) + " " +
                     std::to_string(n);
    }
    EXPECT_GT(compared, 700);
    EXPECT_TRUE(wrong.empty()) << "systems whose area of use is not their CRS's:" << wrong;
}

// MGA94 zone 56 covers Brisbane; with the area limits on, a point there
// goes through.
TEST_F(RegistryEpsg, BrisbaneLiesInTheAreaOfMga94Zone56) {
    setcoordarea(1);
    double x = 0, y = 0;
    const char* text = nullptr;
    EXPECT_TRUE(coordtransex(153.03, -27.47, nullptr, 6, 83, 1000, 1000, 0, &x, &y, &text, 747, 83, 1000, 1000, 0))
        << lastError();
    setcoordarea(0);
}

const char* kindName(PJ_TYPE t) {
    switch (t) {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS: return "geographic 2D";
    case PJ_TYPE_GEOGRAPHIC_3D_CRS: return "geographic 3D";
    case PJ_TYPE_GEOCENTRIC_CRS: return "geocentric";
    case PJ_TYPE_PROJECTED_CRS: return "projected";
    default: return "another kind of";
    }
}

// What kind of CRS an EPSG code must name to stand for our row.
PJ_TYPE expectedKind(const geodesy::EpsgEntry& e, const CoordSystem& cs) {
    switch (cs.kind) {
    case CsKind::Geographic: return e.is3d ? PJ_TYPE_GEOGRAPHIC_3D_CRS : PJ_TYPE_GEOGRAPHIC_2D_CRS;
    case CsKind::Geocentric: return PJ_TYPE_GEOCENTRIC_CRS;
    default: return PJ_TYPE_PROJECTED_CRS;
    }
}

TEST_F(RegistryEpsg, EveryEpsgCodeNamesACrsOfItsRowsKind) {
    Context c;
    int compared = 0;
    std::string wrong;
    for (const geodesy::EpsgEntry& e : registry().epsgEntries()) {
        const CoordSystem* cs = registry().coordSystem(e.coordSystem);
        ASSERT_NE(cs, nullptr) << e.file << ":" << e.line;
        const PJ_TYPE want = expectedKind(e, *cs);
        for (int code = e.first; code <= e.last; ++code) {
            Crs crs(c.ctx, "EPSG", std::to_string(code));
            const PJ_TYPE got = crs.pj ? proj_get_type(crs.pj) : PJ_TYPE_UNKNOWN;
            ++compared;
            if (got != want)
                wrong += "\n  EPSG " + std::to_string(code) + " (" + e.file + ":" + std::to_string(e.line) +
                         ", system " + std::to_string(e.coordSystem) + "/" + std::to_string(e.refSystem) +
                         ") is " + (crs.pj ? kindName(got) : "no") + " CRS, the row is " + kindName(want);
        }
    }
    EXPECT_GT(compared, 500);
    EXPECT_TRUE(wrong.empty()) << "EPSG codes of another kind than their row:" << wrong;
}

}  // namespace
