// A record without content (content length 0) in a direct shapefile
// transformation keeps its place in all three files: the index gets its
// entry and the RID table its row, so every later shape is paired with its
// own attributes by readers that go through the index.
#include <gtest/gtest.h>

#include "geoformats/shapeformats.h"
#include "platform/dbf.h"
#include "tests/geoformats/hooks.h"
#include "tests/geoformats/shapebuild.h"
#include "tests/support/testutil.h"

using namespace geoformats;
namespace sb = shapebuild;

namespace {

PointTransform shift() {
    return [](const GeoPoint& p, bool) {
        TransformResult r;
        r.ok = true;
        r.point = {p.x + 1000, p.y + 2000, 0.0};
        return r;
    };
}

const std::vector<sb::Record> kRecords = {
    {1, sb::point(1, {1, 1})}, {2, std::string()}, {3, sb::point(1, {3, 3})}};

}  // namespace

TEST(ShapeEmptyRecord, IndexEntryAndRidRowKeepTheFilesInStep) {
    TempDir dir;
    const sb::Files in = sb::build(kRecords);
    writeFileBytes(dir.file("src.shp"), in.shp);
    writeFileBytes(dir.file("src.shx"), in.shx);
    RecordingHooks seen;
    const DirectRunResult r = transformShapefile(dir.file("src.shp"), dir.file("out.shp"), shift(), seen.hooks());
    ASSERT_TRUE(r.ok) << r.errorText;

    const std::string shp = readFileBytes(dir.file("out.shp"));
    const std::string shx = readFileBytes(dir.file("out.shx"));
    ASSERT_EQ(shx.size(), 100u + 3 * 8);
    EXPECT_EQ(sb::rdBe32(shx, 24), static_cast<int32_t>(shx.size() / 2));
    // The entries point at the three record headers, the empty one with length 0.
    const int32_t offsets[] = {50, 50 + 4 + 10, 50 + 4 + 10 + 4};
    const int32_t lengths[] = {10, 0, 10};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(sb::rdBe32(shx, 100 + 8 * k), offsets[k]) << k;
        EXPECT_EQ(sb::rdBe32(shx, 104 + 8 * k), lengths[k]) << k;
        EXPECT_EQ(sb::rdBe32(shp, 2 * offsets[k]), k + 1) << k;
    }

    namespace dbf = platform::dbf;
    ASSERT_TRUE(dbf::useArea(dir.file("out.dbf"), "EMPTYRID", {"DBFMDX"}, true, true));
    std::vector<double> rows;
    for (dbf::goTop("EMPTYRID"); !dbf::eof("EMPTYRID"); dbf::skip("EMPTYRID"))
        rows.push_back(dbf::fieldGet("EMPTYRID", 1).number);
    dbf::closeArea("EMPTYRID");
    EXPECT_EQ(rows, (std::vector<double>{1, 2, 3}));
}

// With the source's own attribute table copied along, an independent
// reader pairs the last point with the last row, not with the row of the
// empty record.
TEST(ShapeEmptyRecord, OgrinfoPairsShapesWithTheirOwnRows) {
    TempDir dir;
    const sb::Files in = sb::build(kRecords);
    writeFileBytes(dir.file("src.shp"), in.shp);
    writeFileBytes(dir.file("src.shx"), in.shx);
    {
        platform::dbf::TableWriter table;
        ASSERT_TRUE(table.create(dir.file("src.dbf"), {{"NAME", 'C', 10, 0}}));
        for (const char* name : {"first", "empty", "third"})
            ASSERT_TRUE(table.append({platform::dbf::FieldValue::ofText(name)}));
        ASSERT_TRUE(table.finish());
    }
    RecordingHooks seen;
    const DirectRunResult r = transformShapefile(dir.file("src.shp"), dir.file("out.shp"), shift(), seen.hooks());
    ASSERT_TRUE(r.ok) << r.errorText;

    const std::string info = sb::ogrinfo(dir.file("out.shp"));
    if (info.empty())
        GTEST_SKIP() << "ogrinfo is not installed";
    EXPECT_NE(info.find("Feature Count: 3"), std::string::npos) << info;
    // The last feature: its own name and its own point.
    const auto third = info.find("NAME (String) = third");
    ASSERT_NE(third, std::string::npos) << info;
    const auto point = info.find("POINT (1003 2003)");
    ASSERT_NE(point, std::string::npos) << info;
    EXPECT_LT(third, point) << info;
    EXPECT_EQ(info.find("NAME (String) = first", point), std::string::npos) << info;
    EXPECT_EQ(info.find("NAME (String) = empty", point), std::string::npos) << info;
}
