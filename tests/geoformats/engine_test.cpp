// The shapefile in the file engine and the one-pass shapefile run on a
// real main window, with the recording library of the engine's tests: X
// doubles, Y triples, the height gains 1; an X of 666 fails with "bad point".
#include <algorithm>

#include "geoformats/install.h"
#include "geoformats/shapeengine.h"
#include "shell/runhost.h"
#include "tests/filetrans/filetrans_fixture.h"
#include "tests/geoformats/shapebuild.h"

namespace {

namespace sb = shapebuild;

class ShapeRunTest : public filetranstest::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        installGeoFormats();
    }
    void TearDown() override {
        setShapeRun({});
        RunTest::TearDown();
    }
    DTAKOORDTRANS& shapeWindow(bool shapeSource, bool shapeTarget) {
        DTAKOORDTRANS& w = window();
        fileSettingsOf(w)._LTEXTQUELL = !shapeSource;
        fileSettingsOf(w)._LSHAPEQUELL = shapeSource;
        fileSettingsOf(w)._LTEXTZIEL = !shapeTarget;
        fileSettingsOf(w)._LSHAPEZIEL = shapeTarget;
        return w;
    }
    std::vector<std::string> visible(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& n : folderEntries(folder))
            names.push_back(n);
        return names;
    }
};

const std::vector<sb::Pt> lineA = {{1, 1}, {2, 2}, {3, 1}};
const std::vector<sb::Pt> lineBad = {{4, 4}, {666, 5}};

TEST_F(ShapeRunTest, PointsOfATextSourceBecomeAShapefile) {
    DTAKOORDTRANS& w = shapeWindow(false, true);
    const std::string src = files + "in.txt", tgt = files + "out.shp";
    writeFileBytes(src, "1;2\n666;1\n5;6\n");
    run(w, src, tgt);
    const std::string shp = readFileBytes(tgt);
    ASSERT_EQ(shp.size(), 100u + 2 * 28);
    EXPECT_EQ(sb::rdF64(shp, 112), 2);
    EXPECT_EQ(sb::rdF64(shp, 120), 6);
    EXPECT_EQ(sb::rdF64(shp, 140), 10);
    EXPECT_EQ(readFileBytes(files + "out.shx").size(), 100u + 2 * 8);
    EXPECT_EQ(visible(files), (std::vector<std::string>{"in.txt", "out.dbf", "out.shp", "out.shx"}));
    // The failure is an error of the run.
    EXPECT_NE(protocol().find("bad point"), std::string::npos);
    EXPECT_NE(protocol().find("2 Text 9, 1 Text 7"), std::string::npos) << protocol();
}

TEST_F(ShapeRunTest, AShapefileSourceGivesTextLinesWithTheirFeature) {
    DTAKOORDTRANS& w = shapeWindow(true, false);
    fileSettingsOf(w)._LTEXTUEBERNAHME = true;
    const std::string src = files + "in.shp", tgt = files + "out.txt";
    writeFileBytes(src, sb::build({{7, sb::poly(3, {0, 2}, lineA)}}, 3).shp);
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "RID:7;Shp:3;Prt:1;Rec:1;2.00;3.00\r\n"
                                  "RID:7;Shp:3;Prt:1;Rec:1;4.00;6.00\r\n"
                                  "RID:7;Shp:3;Prt:2;Rec:1;6.00;3.00\r\n");
    // Only the source and the target: the intermediate file is gone.
    EXPECT_EQ(visible(files), (std::vector<std::string>{"in.shp", "out.txt"}));
}

// Through the engine (intermediate records), a feature with a vertex that
// failed is left out and named in the protocol, never written with its
// source coordinates.
TEST_F(ShapeRunTest, EngineRunLeavesOutFeaturesThatFailed) {
    DTAKOORDTRANS& w = shapeWindow(true, true);
    const std::string src = files + "in.shp", tgt = files + "out.shp";
    writeFileBytes(src, sb::build({{1, sb::poly(3, {0}, lineA)}, {2, sb::poly(3, {0}, lineBad)}}, 3).shp);
    w.SETLOGIC();
    ASSERT_TRUE(w.ACTIVATEDATEIQ(src));
    ASSERT_TRUE(w.ACTIVATEDATEIZ(tgt));
    runStateOf(w)._NLAUFSTATUS = 1;
    runEngine(w);
    const std::string shp = readFileBytes(tgt);
    ASSERT_EQ(shp.size(), 100u + 8 + 44 + 4 + 3 * 16);
    EXPECT_EQ(sb::rdF64(shp, 108 + 48), 2);
    EXPECT_EQ(sb::rdF64(shp, 108 + 56), 3);
    EXPECT_NE(protocol().find("1 features were not written"), std::string::npos) << protocol();
    EXPECT_NE(protocol().find("1 Text 7"), std::string::npos) << protocol();
}

// The calculate command runs shapefile to shapefile in one pass; a failure
// leaves no target and reports the error in the summary.
TEST_F(ShapeRunTest, OnePassRunThroughTheCalculateCommand) {
    DTAKOORDTRANS& w = shapeWindow(true, true);
    const std::string src = files + "in.shp", tgt = files + "out.shp";
    const sb::Files in = sb::build({{1, sb::poly(3, {0}, lineA)}, {2, sb::poly(3, {0}, lineBad)}}, 3);
    writeFileBytes(src, in.shp);
    writeFileBytes(files + "in.shx", in.shx);
    writeFileBytes(files + "in.prj", "PROJCS");
    run(w, src, tgt);
    EXPECT_EQ(visible(files), (std::vector<std::string>{"in.prj", "in.shp", "in.shx"}));
    EXPECT_EQ(lastNotice(), "4 Text 9, Text 41: bad point");
    EXPECT_NE(protocol().find("4 Text 9, Text 41: bad point"), std::string::npos) << protocol();
    EXPECT_FALSE(glFileRunning);

    const sb::Files good = sb::build({{1, sb::poly(3, {0}, lineA)}}, 3);
    writeFileBytes(src, good.shp);
    writeFileBytes(files + "in.shx", good.shx);
    run(w, src, tgt);
    // The source's .prj names the source's system: the target gets none of
    // it, and no EPSG code stands for the target as chosen here.
    EXPECT_EQ(visible(files), (std::vector<std::string>{"in.prj", "in.shp", "in.shx", "out.dbf", "out.shp", "out.shx"}));
    EXPECT_NE(protocol().find("No .prj file was written"), std::string::npos) << protocol();
    const std::string shp = readFileBytes(tgt);
    EXPECT_EQ(sb::rdF64(shp, 108 + 48), 2);
    EXPECT_EQ(sb::rdF64(shp, 108 + 56), 3);
    EXPECT_EQ(sb::rdF64(shp, 36), 2);   // header box
    EXPECT_EQ(sb::rdF64(shp, 60), 6);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemAsterisk"), 1);
    EXPECT_NE(protocol().find("Text 66: " + files + "out.shx"), std::string::npos) << protocol();
}

}  // namespace
