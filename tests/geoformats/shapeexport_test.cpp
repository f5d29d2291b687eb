#include <gtest/gtest.h>

#include <filesystem>

#include "geoformats/shapeformats.h"
#include "platform/dbf.h"
#include "tests/geoformats/hooks.h"
#include "tests/geoformats/shapebuild.h"
#include "tests/support/testutil.h"

using namespace geoformats;
namespace sb = shapebuild;

namespace {

TEMPSATZ rec(int32_t rid, int32_t type, int32_t part, int32_t feature, double x, double y, double z = 0) {
    TEMPSATZ r;
    r.rid = rid, r.shapeType = type, r.part = part, r.feature = feature, r.x = x, r.y = y, r.z = z;
    return r;
}

std::vector<double> ridRows(const std::string& dbfPath) {
    namespace dbf = platform::dbf;
    std::vector<double> rows;
    if (!dbf::useArea(dbfPath, "RIDCHECK", {"DBFMDX"}, true, true))
        return rows;
    auto spec = dbf::fieldSpec("RIDCHECK", 1);
    EXPECT_TRUE(spec && spec->name == "RID" && spec->type == 'N' && spec->width == 12 && spec->decimals == 0);
    for (dbf::goTop("RIDCHECK"); !dbf::eof("RIDCHECK"); dbf::skip("RIDCHECK"))
        rows.push_back(dbf::fieldGet("RIDCHECK", 1).number);
    dbf::closeArea("RIDCHECK");
    return rows;
}

struct Exported {
    bool ok;
    ExportResult result;
    std::string shp, shx;
    RecordingHooks seen;
};

Exported exportRecords(const TempDir& dir, const std::vector<TEMPSATZ>& recs, bool mode3D = false,
                       const std::vector<int>& failAt = {}) {
    TempRecordFile t;
    EXPECT_TRUE(t.create(dir.path(), !failAt.empty()));
    for (const auto& r : recs)
        t.append(r);
    if (!failAt.empty()) {
        // A record loop in which the listed records fail to transform.
        t.rewind();
        double x, y, z;
        int k = 0;
        while (t.LESEKOORDTEMP(x, y, z) == 0) {
            if (std::find(failAt.begin(), failAt.end(), k) == failAt.end())
                t.SCHREIBEKOORDTEMP(x, y, z, k + 1, mode3D);
            ++k;
        }
        t.endLoop();
    }
    Exported e;
    e.seen.mode3D = mode3D;
    e.ok = exportShapefile(t, dir.file("out.shp"), e.seen.hooks(), &e.result);
    e.shp = readFileBytes(dir.file("out.shp"));
    e.shx = readFileBytes(dir.file("out.shx"));
    return e;
}

}  // namespace

TEST(ShapeExport, ThreePointsByteExact) {
    TempDir dir;
    Exported e = exportRecords(dir, {rec(4, 1, 1, 1, 10, 20), rec(7, 1, 1, 2, 30, 5), rec(9, 1, 1, 3, -1, 8)});
    ASSERT_TRUE(e.ok);
    ASSERT_EQ(e.shp.size(), 184u);
    EXPECT_EQ(sb::rdBe32(e.shp, 0), 9994);
    EXPECT_EQ(sb::rdBe32(e.shp, 24), 92);
    EXPECT_EQ(sb::rdLe32(e.shp, 28), 1000);
    EXPECT_EQ(sb::rdLe32(e.shp, 32), 1);
    EXPECT_EQ(sb::rdF64(e.shp, 36), -1);
    EXPECT_EQ(sb::rdF64(e.shp, 44), 5);
    EXPECT_EQ(sb::rdF64(e.shp, 52), 30);
    EXPECT_EQ(sb::rdF64(e.shp, 60), 20);
    for (int k = 68; k < 100; ++k)
        EXPECT_EQ(e.shp[k], 0) << k;
    const int numbers[3] = {4, 7, 9};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sb::rdBe32(e.shp, 100 + 28 * i), numbers[i]);
        EXPECT_EQ(sb::rdBe32(e.shp, 104 + 28 * i), 10);
        EXPECT_EQ(sb::rdLe32(e.shp, 108 + 28 * i), 1);
    }
    EXPECT_EQ(sb::rdF64(e.shp, 112 + 28), 30);
    ASSERT_EQ(e.shx.size(), 124u);
    EXPECT_EQ(e.shx.substr(0, 24), e.shp.substr(0, 24));
    EXPECT_EQ(sb::rdBe32(e.shx, 24), 62);
    EXPECT_EQ(e.shx.substr(28, 72), e.shp.substr(28, 72));
    const int offsets[3] = {50, 64, 78};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sb::rdBe32(e.shx, 100 + 8 * i), offsets[i]);
        EXPECT_EQ(sb::rdBe32(e.shx, 104 + 8 * i), 10);
    }
    EXPECT_EQ(ridRows(dir.file("out.dbf")), (std::vector<double>{4, 7, 9}));
    EXPECT_TRUE(e.seen.errors.empty());
}

TEST(ShapeExport, ThreePointsInThreeDMode) {
    TempDir dir;
    Exported e = exportRecords(dir, {rec(4, 1, 1, 1, 10, 20, 1), rec(7, 1, 1, 2, 30, 5, 3), rec(9, 1, 1, 3, -1, 8, 2)},
                               true);
    ASSERT_TRUE(e.ok);
    ASSERT_EQ(e.shp.size(), 232u);
    EXPECT_EQ(sb::rdLe32(e.shp, 32), 11);
    EXPECT_EQ(sb::rdF64(e.shp, 68), 1);
    EXPECT_EQ(sb::rdF64(e.shp, 76), 3);
    EXPECT_EQ(sb::rdBe32(e.shp, 104), 18);
    EXPECT_EQ(sb::rdF64(e.shp, 108 + 20 + 44), 3);  // Z of the second point
    EXPECT_EQ(sb::rdF64(e.shp, 108 + 28 + 44), 0);  // its M
    EXPECT_EQ(e.seen.hints, std::vector<std::string>{"T78"});
}

TEST(ShapeExport, PartsHolesLabelPointsAndReducedTypes) {
    TempDir dir;
    Exported e = exportRecords(dir, {
        // A generate polygon: label point first, then an outer ring and a hole.
        rec(3, 5, labelPointPart, 1, 500, 500), rec(3, 5, 1, 1, 0, 0), rec(3, 5, 1, 1, 0, 10),
        rec(3, 5, 1, 1, 10, 10), rec(3, 5, 1, 1, 0, 0), rec(3, 5, 2, 1, 2, 2), rec(3, 5, 2, 1, 4, 2),
        rec(3, 5, 2, 1, 4, 4), rec(3, 5, 2, 1, 2, 2),
        // A PolyLineM: written as a plain polyline.
        rec(8, 23, 1, 2, 1, 1), rec(8, 23, 1, 2, 2, 2),
    });
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(sb::rdLe32(e.shp, 32), 0);  // mixed types
    EXPECT_EQ(sb::rdF64(e.shp, 52), 10);  // the label point widens nothing
    const size_t c = 108;
    EXPECT_EQ(sb::rdLe32(e.shp, c), 5);
    EXPECT_EQ(sb::rdLe32(e.shp, c + 36), 2);
    EXPECT_EQ(sb::rdLe32(e.shp, c + 40), 8);
    EXPECT_EQ(sb::rdLe32(e.shp, c + 44), 0);
    EXPECT_EQ(sb::rdLe32(e.shp, c + 48), 4);
    const size_t second = c + 52 + 8 * 16;
    EXPECT_EQ(sb::rdBe32(e.shp, second), 8);
    EXPECT_EQ(sb::rdLe32(e.shp, second + 8), 3);
    EXPECT_EQ(sb::rdBe32(e.shp, second + 4), (44 + 4 + 32) / 2);
}

// Another reader sees the same geometry, one file per type.
TEST(ShapeExport, OgrinfoReadsWhatIsWritten) {
    struct Case {
        std::vector<TEMPSATZ> recs;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{rec(3, 5, labelPointPart, 1, 500, 500), rec(3, 5, 1, 1, 0, 0), rec(3, 5, 1, 1, 0, 10),
          rec(3, 5, 1, 1, 10, 10), rec(3, 5, 1, 1, 0, 0), rec(3, 5, 2, 1, 2, 2), rec(3, 5, 2, 1, 4, 2),
          rec(3, 5, 2, 1, 4, 4), rec(3, 5, 2, 1, 2, 2)},
         {"Feature Count: 1", "POLYGON ((0 0,0 10,10 10,0 0),(2 2,4 2,4 4,2 2))", "RID (Integer", "= 3"}},
        {{rec(1, 13, 1, 1, 1, 2, 3), rec(1, 13, 1, 1, 4, 5, 6), rec(1, 13, 2, 1, 7, 8, 9), rec(1, 13, 2, 1, 1, 1, 1)},
         {"Feature Count: 1", "MULTILINESTRING ZM ((1 2 3 0,4 5 6 0),(7 8 9 0,1 1 1 0))"}},
        {{rec(2, 23, 1, 2, 5, 5), rec(2, 23, 1, 2, 6, 6)}, {"LINESTRING (5 5,6 6)"}},
        {{rec(2, 18, 1, 2, 5, 5, 5), rec(2, 18, 1, 2, 6, 6, 6)}, {"MULTIPOINT ZM ((5 5 5 0),(6 6 6 0))"}},
        {{rec(3, 11, 1, 3, 3, 3, 3), rec(4, 11, 1, 4, 4, 4)}, {"Feature Count: 2", "POINT ZM (3 3 3 0)", "POINT ZM (4 4 0 0)"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Exported e = exportRecords(dir, c.recs);
        const std::string info = sb::ogrinfo(dir.file("out.shp"));
        if (info.empty())
            GTEST_SKIP() << "ogrinfo is not installed";
        for (const std::string& want : c.expected)
            EXPECT_NE(info.find(want), std::string::npos) << want << "\n" << info;
        EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
    }
}

// An export that ends in an error or a cancel leaves no target of its own
// and an existing target as it was.
TEST(ShapeExport, EmptyFileMultiPatchAndCancelLeaveTheTargetAsItWas) {
    struct Case {
        std::vector<TEMPSATZ> records;
        int cancelAfter;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{}, -1, "T23"},
        {{rec(1, 1, 1, 1, 1, 1), rec(2, 31, 1, 2, 1, 1), rec(3, 1, 1, 3, 1, 1)}, -1, "T45"},
        {{rec(1, 1, 1, 1, 1, 1), rec(2, 1, 1, 2, 2, 2), rec(3, 1, 1, 3, 3, 3)}, 1, "T6"},
    };
    for (const Case& c : cases) {
        for (const bool targetExisted : {false, true}) {
            SCOPED_TRACE(c.error + (targetExisted ? ", existing target" : ", no target"));
            TempDir dir;
            if (targetExisted)
                writeFileBytes(dir.file("out.shp"), "OLD SHP");
            TempRecordFile t;
            ASSERT_TRUE(t.create(dir.path(), false));
            for (const auto& r : c.records)
                t.append(r);
            RecordingHooks seen;
            seen.cancelAfter = c.cancelAfter;
            ExportResult result;
            EXPECT_FALSE(exportShapefile(t, dir.file("out.shp"), seen.hooks(), &result));
            EXPECT_FALSE(result.committed);
            EXPECT_EQ(seen.errors, std::vector<std::string>{c.error});
            t.close();
            std::vector<std::string> names;
            for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                names.push_back(e.path().filename().string());
            EXPECT_EQ(names, targetExisted ? std::vector<std::string>{"out.shp"} : std::vector<std::string>{});
            if (targetExisted) {
                EXPECT_EQ(readFileBytes(dir.file("out.shp")), "OLD SHP");
            }
        }
    }
}

// Features whose coordinates failed to transform are errors: they are not
// written with their source coordinates, and the export says how many.
TEST(ShapeExport, FeaturesThatFailedToTransformAreLeftOut) {
    TempDir dir;
    Exported e = exportRecords(dir, {rec(1, 3, 1, 1, 0, 0), rec(1, 3, 1, 1, 1, 1), rec(2, 3, 1, 2, 5, 5),
                                     rec(2, 3, 1, 2, 6, 6), rec(3, 1, 1, 3, 9, 9)},
                               false, {3});
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.result.featuresNotTransformed, 1u);
    EXPECT_EQ(e.result.shapesWritten, 2u);
    ASSERT_EQ(e.seen.errors.size(), 1u);
    EXPECT_NE(e.seen.errors[0].find('1'), std::string::npos);
    EXPECT_EQ(e.seen.protocol.back(), e.seen.errors[0]);
    EXPECT_EQ(ridRows(dir.file("out.dbf")), (std::vector<double>{1, 3}));
    EXPECT_EQ(sb::rdF64(e.shp, 52), 9);  // the left-out feature widens no box
    EXPECT_EQ(sb::rdF64(e.shp, 36), 0);
}

TEST(ShapeExport, AnUnwritableTargetIsReportedAndLeavesNoFile) {
    TempDir dir;
    TempRecordFile t;
    ASSERT_TRUE(t.create(dir.path(), false));
    t.append(rec(1, 1, 1, 1, 1, 1));
    RecordingHooks seen;
    EXPECT_FALSE(exportShapefile(t, dir.file("missing/out.shp"), seen.hooks()));
    EXPECT_EQ(seen.errors.size(), 1u);
}
