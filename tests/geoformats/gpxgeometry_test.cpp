// GPX from geometry records: waypoints before tracks whatever the order of
// the features, rings closed, valid GPX 1.1 read back by ogrinfo.
#include <gtest/gtest.h>

#include "geoformats/gpxformat.h"
#include "geoformats/gpxgeometry.h"
#include "tests/geoformats/geometry_fixture.h"

using namespace geoformats;

namespace {

using geometrytest::haveTool;
using geometrytest::rec;
using geometrytest::runOutput;
using geometrytest::Written;

Written exportRecords(const TempDir& dir, const std::vector<TEMPSATZ>& recs, bool mode3D = false) {
    return geometrytest::exportRecords(exportGpx, dir, recs, mode3D);
}

TEST(GpxGeometry, EveryFamilyAsValidGpx11) {
    TempDir dir;
    const Written w = exportRecords(
        dir, {// A generate polygon with a label point and an open ring, then a two-part line.
              rec(9, 15, labelPointPart, 1, 99, 9), rec(9, 15, 1, 1, 0, 0, 5), rec(9, 15, 1, 1, 0, 1, 6),
              rec(9, 15, 1, 1, 1, 0, 7), rec(3, 13, 1, 2, 0, 0), rec(3, 13, 1, 2, 1, 1), rec(3, 13, 2, 2, 2, 2),
              rec(3, 13, 2, 2, 3, 3),
              // A point and a multipoint after the tracks.
              rec(1, 11, 1, 3, 8.5, 50, 95.125), rec(7, 18, 1, 4, 5, 5, 1), rec(7, 18, 1, 4, 6, 6, 2)},
        true);
    ASSERT_TRUE(w.ok);
    const std::string& d = w.doc;
    EXPECT_NE(d.find(" <wpt lat=\"50.000000\" lon=\"8.500000\">\r\n  <ele>95.125000</ele>\r\n  <name>1</name>\r\n"
                     "  <desc>Point; ID 1; Rec 3</desc>\r\n  <sym>waypoint</sym>\r\n </wpt>\r\n"),
              std::string::npos)
        << d;
    EXPECT_LT(d.find("<name>7/2</name>"), d.find("<trk>"));
    EXPECT_NE(d.find("  <desc>Polygon; ID 9; Rec 1</desc>\r\n  <trkseg>\r\n   <trkpt lat=\"0.000000\" lon=\"0.000000\">\r\n"
                     "    <ele>5.000000</ele>\r\n    <name>2</name>\r\n    <sym>trackpoint</sym>\r\n   </trkpt>\r\n"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("<name>5</name>"), std::string::npos);  // the closing point of the ring
    EXPECT_EQ(d.find("99.000000"), std::string::npos);
    EXPECT_NE(d.find("  </trkseg>\r\n  <trkseg>\r\n"), std::string::npos);

    if (!haveTool("xmllint") || !haveTool("ogrinfo"))
        GTEST_SKIP() << "xmllint or ogrinfo missing";
    const std::string file = dir.file("geo.gpx");
    writeFileBytes(file, d);
    int rc = 0;
    const std::string lint =
        runOutput("xmllint --noout --schema '" PVX_TEST_DATA "/gpx11-subset.xsd' '" + file + "' 2>&1", &rc);
    EXPECT_EQ(rc, 0) << lint;
    const std::string o = runOutput("ogrinfo -ro -q '" + file + "' tracks 2>&1");
    EXPECT_NE(o.find("MULTILINESTRING ((0 0,0 1,1 0,0 0))"), std::string::npos) << o;
    EXPECT_NE(o.find("MULTILINESTRING ((0 0,1 1),(2 2,3 3))"), std::string::npos) << o;
}

TEST(GpxGeometry, FailuresKeepTheEndLine) {
    TempDir dir;
    Written w = exportRecords(dir, {});
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.doc, gpxHead(false) + gpxEnd());
    EXPECT_EQ(w.seen.errors, std::vector<std::string>{"T23"});
    w = exportRecords(dir, {rec(1, 1, 1, 1, 1, 2), rec(2, 31, 1, 2, 0, 0)});
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.seen.errors, std::vector<std::string>{"T45"});
    EXPECT_NE(w.doc.find("</wpt>\r\n</gpx>\r\n"), std::string::npos);
}

}  // namespace
