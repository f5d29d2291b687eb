// The point-wise KML and GPX targets on a real main window, with the
// recording library of the engine's tests (X doubles, Y triples, the
// height gains 1; an X of 666 fails). Every document is checked by xmllint
// and read back by ogrinfo, so escaping faults show as broken documents.
#include "foundation/globals.h"
#include "geoformats/install.h"
#include "geoformats/xmltext.h"
#include "shell/runhost.h"
#include "shell/protocol.h"
#include "tests/filetrans/filetrans_fixture.h"
#include "tests/geoformats/geometry_fixture.h"

namespace {

using geometrytest::haveTool;
using geometrytest::runOutput;

class KmlGpxTest : public filetranstest::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        installGeoFormats();
        gcLanguage = "eng";
    }
    void TearDown() override {
        setShapeRun({});
        gl3DMode = false;
        RunTest::TearDown();
    }
    // Text source "x;y;name;description" to a KML or GPX target.
    DTAKOORDTRANS& targetWindow(bool kml, bool names) {
        DTAKOORDTRANS& w = window();
        fileSettingsOf(w)._LTEXTZIEL = false;
        fileSettingsOf(w)._LKMLZIEL = kml;
        fileSettingsOf(w)._LGPXZIEL = !kml;
        fileSettingsOf(w)._NPUNKTBEZPOS = names ? 3 : 0;
        fileSettingsOf(w)._NPUNKTBESPOS = names ? 4 : 0;
        return w;
    }
    void expectWellFormed(const std::string& file) {
        int rc = 0;
        const std::string out = runOutput("xmllint --noout '" + file + "' 2>&1", &rc);
        EXPECT_EQ(rc, 0) << out;
    }
    std::string ogr(const std::string& file) { return runOutput("ogrinfo -ro -al -q '" + file + "' 2>&1"); }
    void expectValidGpx(const std::string& file) {
        int rc = 0;
        const std::string out =
            runOutput("xmllint --noout --schema '" PVX_TEST_DATA "/gpx11-subset.xsd' '" + file + "' 2>&1", &rc);
        EXPECT_EQ(rc, 0) << out;
    }
};

TEST(XmlText, EscapesMarkupAndSplitsCdataEnds) {
    EXPECT_EQ(geoformats::xmlEscape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    EXPECT_EQ(geoformats::xmlEscape(std::string("x\x01y\tz", 5)), "x y\tz");
    EXPECT_EQ(geoformats::cdataSafe("a]]>b<&"), "a]]]]><![CDATA[>b<&");
    EXPECT_EQ(geoformats::xmlNumber(-33.9123456, 6), "-33.912346");
    EXPECT_EQ(geoformats::xmlNumber(179.9999999, 6), "180.000000");
    EXPECT_EQ(geoformats::xmlNumber(9.96, 6), "9.960000");
}

TEST_F(KmlGpxTest, KmlPointModeDocument) {
    if (!haveTool("xmllint") || !haveTool("ogrinfo"))
        GTEST_SKIP() << "xmllint or ogrinfo missing";
    DTAKOORDTRANS& w = targetWindow(true, true);
    const std::string src = files + "in.txt", tgt = files + "out.kml";
    // A name with markup and a character beyond ASCII (ANSI ä); a record
    // without name and description; one that fails to transform.
    writeFileBytes(src, "1;2;A & B <\xE4>;d ]]> 'q'\n666;1;bad;bad\n-3.5;3;;\n");
    run(w, src, tgt);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
        " <Folder>\r\n"
        "  <name>With DorvalySoft PLANOVEXpro generated KML file</name>\r\n"
        "  <Placemark>\r\n"
        "   <name>A &amp; B &lt;\xC3\xA4&gt;</name>\r\n"
        "   <description>d ]]&gt; &apos;q&apos;</description>\r\n"
        "   <Point>\r\n"
        "    <coordinates>2.000000,6.000000,0.0</coordinates>\r\n"
        "   </Point>\r\n"
        "  </Placemark>\r\n"
        "  <Placemark>\r\n"
        "   <name>2</name>\r\n"
        "   <description>Lat 9.000000 Lon -7.000000</description>\r\n"
        "   <Point>\r\n"
        "    <coordinates>-7.000000,9.000000,0.0</coordinates>\r\n"
        "   </Point>\r\n"
        "  </Placemark>\r\n"
        " </Folder>\r\n"
        "</kml>\r\n";
    EXPECT_EQ(readFileBytes(tgt), expected);
    expectWellFormed(tgt);
    const std::string o = ogr(tgt);
    EXPECT_NE(o.find("Name (String) = A & B <\xC3\xA4>"), std::string::npos) << o;
    EXPECT_NE(o.find("description (String) = d ]]> 'q'"), std::string::npos) << o;
    EXPECT_NE(o.find("POINT Z (2 6 0)"), std::string::npos) << o;
    EXPECT_NE(o.find("POINT Z (-7 9 0)"), std::string::npos) << o;
}

// Line mode: A, B, B, C gives A-B and B-C; German labels; a `]]>` in a
// name cannot end its CDATA section.
TEST_F(KmlGpxTest, KmlLineModeDocument) {
    if (!haveTool("xmllint") || !haveTool("ogrinfo"))
        GTEST_SKIP() << "xmllint or ogrinfo missing";
    gcLanguage = "ger";
    DTAKOORDTRANS& w = targetWindow(true, true);
    fileSettingsOf(w)._LLINIENOBJEKT = true;
    const std::string src = files + "in.txt", tgt = files + "out.kml";
    writeFileBytes(src, "1;1;A;a\n2;2;B;b\n2;2;B2]]>x;b2\n3;1;C&;c\n");
    run(w, src, tgt);
    const std::string doc = readFileBytes(tgt);
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
        " <Folder>\r\n"
        "  <name>Mit DorvalySoft PLANOVEXpro erzeugte KML-Datei</name>\r\n"
        "  <Style id=\"DV_PlineStyle\">\r\n"
        "   <LineStyle>\r\n"
        "    <width>2</width>\r\n"
        "    <color>ffffffff</color>\r\n"
        "   </LineStyle>\r\n"
        "  </Style>\r\n"
        "  <Placemark>\r\n"
        "   <name>\r\n"
        "    <![CDATA[Von: A<br>Nach: B]]>\r\n"
        "   </name>\r\n"
        "   <description>\r\n"
        "    <![CDATA[Von: a<br>Nach: b]]>\r\n"
        "   </description>\r\n"
        "   <styleUrl>#DV_PlineStyle</styleUrl>\r\n"
        "   <LineString>\r\n"
        "    <coordinates>2.000000,3.000000,0.0 4.000000,6.000000,0.0</coordinates>\r\n"
        "   </LineString>\r\n"
        "  </Placemark>\r\n"
        "  <Placemark>\r\n"
        "   <name>\r\n"
        "    <![CDATA[Von: B2]]]]><![CDATA[>x<br>Nach: C&]]>\r\n";
    EXPECT_EQ(doc.substr(0, head.size()), head);
    EXPECT_NE(doc.find("</Placemark>\r\n </Folder>\r\n</kml>\r\n"), std::string::npos);
    expectWellFormed(tgt);
    const std::string o = ogr(tgt);
    EXPECT_NE(o.find("Von: B2]]>x<br>Nach: C&\n"), std::string::npos) << o;
    EXPECT_NE(o.find("LINESTRING Z (4 6 0,6 3 0)"), std::string::npos) << o;
}

TEST_F(KmlGpxTest, NoTransformedPointLeavesTheTargetEmpty) {
    for (bool kml : {true, false}) {
        DTAKOORDTRANS& w = targetWindow(kml, false);
        const std::string src = files + "in.txt", tgt = files + (kml ? "out.kml" : "out.gpx");
        writeFileBytes(src, "666;1\n");
        run(w, src, tgt);
        EXPECT_EQ(readFileBytes(tgt), "");
    }
}

TEST_F(KmlGpxTest, GpxWaypointsAreValidGpx11) {
    if (!haveTool("xmllint") || !haveTool("ogrinfo"))
        GTEST_SKIP() << "xmllint or ogrinfo missing";
    DTAKOORDTRANS& w = targetWindow(false, true);
    w.PROSET3DMODUS(true, false, true);
    fileSettingsOf(w)._LLINIENOBJEKT = false;
    const std::string src = files + "in.txt", tgt = files + "out.gpx";
    writeFileBytes(src, "1;2;95.125;A & \xE4;<d>\n-3.5;3;0;;\n");
    fileSettingsOf(w)._NPUNKTBEZPOS = 4;
    fileSettingsOf(w)._NPUNKTBESPOS = 5;
    run(w, src, tgt);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"DorvalySoft PLANOVEXpro\"\r\n"
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
        " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\r\n"
        " <metadata>\r\n"
        "  <name>With DorvalySoft PLANOVEXpro generated GPX file</name>\r\n"
        "  <link href=\"https://www.planovex.example/en/planovexpro.html\"><text>PLANOVEXpro Website</text></link>\r\n"
        " </metadata>\r\n"
        " <wpt lat=\"6.000000\" lon=\"2.000000\">\r\n"
        "  <ele>96.125</ele>\r\n"
        "  <name>A &amp; \xC3\xA4</name>\r\n"
        "  <desc>&lt;d&gt;</desc>\r\n"
        "  <sym>waypoint</sym>\r\n"
        " </wpt>\r\n"
        " <wpt lat=\"9.000000\" lon=\"-7.000000\">\r\n"
        "  <ele>1.000</ele>\r\n"
        "  <name>2</name>\r\n"
        "  <desc>Lat 9.000000 Lon -7.000000; EllHgt: 1.000</desc>\r\n"
        "  <sym>waypoint</sym>\r\n"
        " </wpt>\r\n"
        "</gpx>\r\n";
    EXPECT_EQ(readFileBytes(tgt), expected);
    expectValidGpx(tgt);
    const std::string o = ogr(tgt);
    EXPECT_NE(o.find("name (String) = A & \xC3\xA4"), std::string::npos) << o;
    EXPECT_NE(o.find("desc (String) = <d>"), std::string::npos) << o;
    EXPECT_NE(o.find("POINT (2 6)"), std::string::npos) << o;
    EXPECT_NE(o.find("ele (Real) = 96.125"), std::string::npos) << o;
}

TEST_F(KmlGpxTest, GpxTrackIsValidGpx11) {
    if (!haveTool("xmllint") || !haveTool("ogrinfo"))
        GTEST_SKIP() << "xmllint or ogrinfo missing";
    gcLanguage = "ger";
    DTAKOORDTRANS& w = targetWindow(false, false);
    fileSettingsOf(w)._LLINIENOBJEKT = true;
    const std::string src = files + "in.txt", tgt = files + "out.gpx";
    writeFileBytes(src, "1;1\n2;2\n3;1\n");
    run(w, src, tgt);
    const std::string doc = readFileBytes(tgt);
    EXPECT_NE(doc.find("  <link href=\"https://www.planovex.example/de/planovexpro.html\"><text>PLANOVEXpro Internetseite</text></link>\r\n"
                       " </metadata>\r\n"
                       " <trk>\r\n"
                       "  <name>PLANOVEXpro GPX-Track</name>\r\n"
                       "  <desc>Mit DorvalySoft PLANOVEXpro erzeugter GPX-Track</desc>\r\n"
                       "  <trkseg>\r\n"
                       "   <trkpt lat=\"3.000000\" lon=\"2.000000\">\r\n"
                       "    <name>1</name>\r\n"
                       "    <desc>Lat 3.000000 Lon 2.000000</desc>\r\n"
                       "    <sym>track</sym>\r\n"
                       "   </trkpt>\r\n"),
              std::string::npos)
        << doc;
    const std::string tail = "   </trkpt>\r\n  </trkseg>\r\n </trk>\r\n</gpx>\r\n";
    ASSERT_GT(doc.size(), tail.size());
    EXPECT_EQ(doc.substr(doc.size() - tail.size()), tail);
    EXPECT_EQ(doc.find("<ele>"), std::string::npos);
    expectValidGpx(tgt);
    const std::string o = runOutput("ogrinfo -ro -q '" + tgt + "' tracks 2>&1");
    EXPECT_NE(o.find("MULTILINESTRING ((2 3,4 6,6 3))"), std::string::npos) << o;
}

}  // namespace

namespace {

// Generate files through the file engine: a generate source to a generate
// target (X doubles, Y triples), and a damaged source that ends the run with
// its error instead of a success.
TEST_F(KmlGpxTest, GenerateSourceAndTargetThroughTheEngine) {
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LTEXTQUELL = false;
    fileSettingsOf(w)._LGENERQUELL = true;
    fileSettingsOf(w)._LTEXTZIEL = false;
    fileSettingsOf(w)._LGENERZIEL = true;
    const std::string src = files + "in.gen", tgt = files + "out.gen";
    writeFileBytes(src, "4\n1,1\n2,2\nEND\n5,0,0\n1,1\n2,1\n2,2\nEND\nEND\n");
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "4\r\n2.0,3.0\r\n4.0,6.0\r\nEND\r\n5,0.0,0.0\r\n2.0,3.0\r\n4.0,3.0\r\n4.0,6.0\r\n"
                                  "2.0,3.0\r\nEND\r\nEND\r\n");

    writeFileBytes(src, "4\n1,1\n2,2\nEND\nEND\n" + std::string(40, ' ') + "\n5,1\n");
    writeFileBytes(tgt, "old");
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "old");
    EXPECT_NE(protocol().find("line 7: an id line with two values"), std::string::npos) << protocol();

    // A value that is no number is an error of its feature alone: the
    // others go through and the run counts it.
    writeFileBytes(src, "4\n1,1\n2,2\nEND\nEND\n" + std::string(40, ' ') + "\n-- x\n");
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "4\r\n2.0,3.0\r\n4.0,6.0\r\nEND\r\nEND\r\n");
    EXPECT_NE(protocol().find("Text 5 7: Text 23\r\n"), std::string::npos) << protocol();
}

TEST_F(KmlGpxTest, PointsOfATextSourceBecomeAGenerateFile) {
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LTEXTZIEL = false;
    fileSettingsOf(w)._LGENERZIEL = true;
    const std::string src = files + "in.txt", tgt = files + "out.gen";
    writeFileBytes(src, "1;2\n666;1\n5;6\n");
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "1,2.0,6.0\r\n2,10.0,18.0\r\nEND\r\n");
}

}  // namespace

namespace {

// Generate polygons through the engine to KML: two features with one id
// are two placemarks (parts 1 and 2), in transformed coordinates.
TEST_F(KmlGpxTest, GenerateSourceToKml) {
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LTEXTQUELL = false;
    fileSettingsOf(w)._LGENERQUELL = true;
    fileSettingsOf(w)._LTEXTZIEL = false;
    fileSettingsOf(w)._LKMLZIEL = true;
    const std::string src = files + "in.gen", tgt = files + "out.kml";
    writeFileBytes(src, "5,1,1\n0,0\n0,3\n3,3\n3,0\nEND\n5,1,1\n1,1\n2,1\n2,2\n1,1\nEND\nEND\n");
    run(w, src, tgt);
    const std::string doc = readFileBytes(tgt);
    EXPECT_NE(doc.find("<description>Polygon; ID 5; Rec 1; Part 1</description>"), std::string::npos) << doc;
    EXPECT_NE(doc.find("<description>Polygon; ID 5; Rec 2; Part 2</description>"), std::string::npos) << doc;
    EXPECT_NE(doc.find("       6.000000,9.000000\r\n"), std::string::npos) << doc;
    EXPECT_EQ(doc.find("<innerBoundaryIs>"), std::string::npos) << doc;
}

}  // namespace

namespace {

// A generate line through the engine to GPX: one track, valid GPX 1.1.
TEST_F(KmlGpxTest, GenerateSourceToGpx) {
    if (!haveTool("xmllint"))
        GTEST_SKIP() << "xmllint missing";
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LTEXTQUELL = false;
    fileSettingsOf(w)._LGENERQUELL = true;
    fileSettingsOf(w)._LTEXTZIEL = false;
    fileSettingsOf(w)._LGPXZIEL = true;
    const std::string src = files + "in.gen", tgt = files + "out.gpx";
    writeFileBytes(src, "4\n1,1\n2,2\nEND\nEND\n");
    run(w, src, tgt);
    const std::string doc = readFileBytes(tgt);
    EXPECT_NE(doc.find("  <desc>PolyLine; ID 4; Rec 1</desc>\r\n  <trkseg>\r\n   <trkpt lat=\"3.000000\" lon=\"2.000000\">\r\n"),
              std::string::npos)
        << doc;
    expectValidGpx(tgt);
}

}  // namespace
