// KML from geometry records: placemarks of every shape family, holes by the
// orientation of the whole ring, and the document read back by ogrinfo.
#include <gtest/gtest.h>

#include "geoformats/kmlformat.h"
#include "geoformats/kmlgeometry.h"
#include "tests/geoformats/geometry_fixture.h"

using namespace geoformats;

namespace {

using geometrytest::haveTool;
using geometrytest::rec;
using geometrytest::runOutput;
using geometrytest::Written;

std::vector<TEMPSATZ> ring(std::initializer_list<std::pair<double, double>> pts) {
    std::vector<TEMPSATZ> r;
    for (const auto& p : pts)
        r.push_back(rec(0, 5, 1, 1, p.first, p.second));
    return r;
}

Written exportRecords(const TempDir& dir, const std::vector<TEMPSATZ>& recs, bool mode3D = false) {
    return geometrytest::exportRecords(exportKml, dir, recs, mode3D);
}

TEST(KmlGeometry, HolesFollowTheOrientationOfTheWholeRing) {
    EXPECT_TRUE(ISPOLYGONHOLE(ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})));
    EXPECT_FALSE(ISPOLYGONHOLE(ring({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})));
    // Clockwise, starting between two vertices of the largest X: the turn
    // at one vertex said "hole"; the whole ring says outer.
    EXPECT_FALSE(ISPOLYGONHOLE(ring({{1, 1}, {1, 0}, {0, 0}, {0, 2}, {1, 2}, {1, 1}})));
    // Without the closing vertex, and from any start vertex, the same.
    EXPECT_TRUE(ISPOLYGONHOLE(ring({{1, 1}, {0, 1}, {0, 0}, {1, 0}})));
    EXPECT_TRUE(ISPOLYGONHOLE(ring({{1, 0}, {1, 1}, {0, 1}, {0, 0}})));
}

TEST(KmlGeometry, EveryFamilyAndReadBackByOgrinfo) {
    TempDir dir;
    std::vector<TEMPSATZ> recs = {
        rec(1, 11, 1, 1, 8.5, 50),
        // Polygon: rings cw, ccw, cw (starting at its rightmost edge), ccw,
        // the third ring not closed.
        rec(2, 5, 1, 2, 0, 0), rec(2, 5, 1, 2, 0, 10), rec(2, 5, 1, 2, 10, 10), rec(2, 5, 1, 2, 10, 0),
        rec(2, 5, 1, 2, 0, 0), rec(2, 5, 2, 2, 1, 1), rec(2, 5, 2, 2, 2, 1), rec(2, 5, 2, 2, 2, 2),
        rec(2, 5, 2, 2, 1, 1), rec(2, 5, 3, 2, 30, 1), rec(2, 5, 3, 2, 30, 0), rec(2, 5, 3, 2, 20, 0),
        rec(2, 5, 3, 2, 20, 2), rec(2, 5, 3, 2, 30, 2), rec(2, 5, 4, 2, 21, 1), rec(2, 5, 4, 2, 22, 1),
        rec(2, 5, 4, 2, 22, 1.5), rec(2, 5, 4, 2, 21, 1),
        // Two-part line, multipoint, generate polygon with a label point.
        rec(3, 3, 1, 3, 0, 0), rec(3, 3, 1, 3, 1, 1), rec(3, 3, 2, 3, 2, 2), rec(3, 3, 2, 3, 3, 3),
        rec(7, 8, 1, 4, 5, 5), rec(7, 8, 1, 4, 6, 6), rec(7, 8, 1, 4, 7, 7),
        rec(9, 5, labelPointPart, 5, 99, 99), rec(9, 5, 1, 5, 0, 0), rec(9, 5, 1, 5, 0, 1), rec(9, 5, 1, 5, 1, 0)};
    const Written w = exportRecords(dir, recs);
    ASSERT_TRUE(w.ok);
    const std::string& d = w.doc;
    EXPECT_NE(d.find("   <description>Point; ID 1; Rec 1</description>\r\n   <Point>\r\n"
                     "    <coordinates>8.500000,50.000000</coordinates>\r\n"),
              std::string::npos);
    EXPECT_NE(d.find("   <description>Polygon; ID 2; Rec 2; Part 3</description>"), std::string::npos);
    EXPECT_NE(d.find("   <description>PolyLine; ID 3; Rec 3; Part 2</description>"), std::string::npos);
    EXPECT_NE(d.find("   <name>7/3</name>\r\n   <description>MultiPoint; ID 7; Rec 4; Point 3</description>"),
              std::string::npos);
    EXPECT_EQ(d.find("99.000000"), std::string::npos);  // the label point is never written
    EXPECT_NE(d.find("       0.000000,0.000000\r\n      </coordinates>\r\n     </LinearRing>\r\n"
                     "    </outerBoundaryIs>\r\n   </Polygon>\r\n  </Placemark>\r\n </Folder>"),
              std::string::npos);  // the open label polygon ring closed
    EXPECT_EQ(d.find("<Style id=\"DV_PlineStyle\">"), d.rfind("<Style id=\"DV_PlineStyle\">"));

    if (!haveTool("xmllint") || !haveTool("ogrinfo"))
        GTEST_SKIP() << "xmllint or ogrinfo missing";
    const std::string file = dir.file("geo.kml");
    writeFileBytes(file, d);
    int rc = 0;
    const std::string lint = runOutput("xmllint --noout '" + file + "' 2>&1", &rc);
    EXPECT_EQ(rc, 0) << lint;
    const std::string o = runOutput("ogrinfo -ro -al -q '" + file + "' 2>&1");
    EXPECT_NE(o.find("POLYGON ((0 0,0 10,10 10,10 0,0 0),(1 1,2 1,2 2,1 1))"), std::string::npos) << o;
    EXPECT_NE(o.find("POLYGON ((30 1,30 0,20 0,20 2,30 2,30 1),(21 1,22 1,22.0 1.5,21 1))"), std::string::npos) << o;
    EXPECT_NE(o.find("LINESTRING (2 2,3 3)"), std::string::npos) << o;
    EXPECT_NE(o.find("POINT (7 7)"), std::string::npos) << o;
}

TEST(KmlGeometry, FailuresKeepTheEndLines) {
    TempDir dir;
    Written w = exportRecords(dir, {});
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.doc, kmlHead(false) + kmlEnd());
    EXPECT_EQ(w.seen.errors, std::vector<std::string>{"T23"});
    w = exportRecords(dir, {rec(1, 5, 1, 1, 0, 0), rec(1, 5, 1, 1, 0, 1), rec(1, 5, 1, 1, 1, 0), rec(2, 31, 1, 2, 0, 0)},
                      true);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.seen.errors, std::vector<std::string>{"T45"});
    EXPECT_EQ(w.seen.hints, std::vector<std::string>{"T78"});
    EXPECT_NE(w.doc.find("</Placemark>\r\n </Folder>\r\n</kml>\r\n"), std::string::npos);
}

}  // namespace
