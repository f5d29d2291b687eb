#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "geoformats/shapeformats.h"
#include "platform/dbf.h"
#include "platform/fileio.h"
#include "tests/geoformats/hooks.h"
#include "tests/geoformats/shapebuild.h"
#include "tests/support/testutil.h"

using namespace geoformats;
namespace sb = shapebuild;

namespace {

// A recording fake of the transformation: a plain shift and scale, failing
// at one chosen call.
struct FakeTransform {
    std::vector<GeoPoint> seen;
    std::vector<bool> withHeight;
    int failAt = -1;

    static sb::Pt apply(const sb::Pt& p, bool z) { return {p.x + 1000, p.y * 2 + 5, z ? p.z - 10 : p.z, p.m}; }

    PointTransform fn() {
        return [this](const GeoPoint& p, bool z) {
            TransformResult r;
            if (static_cast<int>(seen.size()) == failAt) {
                r.error = "outside the area of use";
                seen.push_back(p);
                return r;
            }
            seen.push_back(p);
            withHeight.push_back(z);
            r.ok = true;
            r.point = {p.x + 1000, p.y * 2 + 5, z ? p.z - 10 : 0.0};
            return r;
        };
    }
};

std::vector<sb::Pt> moved(std::vector<sb::Pt> pts, bool z) {
    for (auto& p : pts)
        p = FakeTransform::apply(p, z);
    return pts;
}

const std::vector<sb::Pt> line1 = {{0, 0, 1, 10}, {1, 1, 2, 11}, {2, 0, 3, 12}, {5, 5, 4, 13}, {6, 6, 5, 14}};
const std::vector<sb::Pt> line2 = {{10, 10, -3, 1}, {11, 12, 8, 2}};

// Source and the target that the fake transformation must give.
std::pair<std::vector<sb::Record>, std::vector<sb::Record>> polylineZ() {
    std::vector<sb::Record> src = {{3, sb::poly(13, {0, 3}, line1)},
                                   {1, sb::nullShape()},
                                   {8, sb::poly(13, {0}, line2)},
                                   {9, sb::point(21, {7, 7, 0, 99})},
                                   {12, sb::poly(25, {0}, {{0, 0, 0, 5}, {0, 1, 0, 6}, {1, 1, 0, 7}, {0, 0, 0, 5}})}};
    std::vector<sb::Record> dst = {{3, sb::poly(13, {0, 3}, moved(line1, true))},
                                   {1, sb::nullShape()},
                                   {8, sb::poly(13, {0}, moved(line2, true))},
                                   {9, sb::point(21, FakeTransform::apply({7, 7, 0, 99}, false))},
                                   {12, sb::poly(25, {0}, moved({{0, 0, 0, 5}, {0, 1, 0, 6}, {1, 1, 0, 7}, {0, 0, 0, 5}},
                                                               false))}};
    return {src, dst};
}

struct DirectRun {
    DirectRunResult r;
    RecordingHooks seen;
};

DirectRun run(const std::string& from, const std::string& to, FakeTransform& f, RecordingHooks seen = {},
              const std::string& targetPrj = std::string()) {
    DirectRun out;
    out.seen = seen;
    out.r = transformShapefile(from, to, f.fn(), out.seen.hooks(), targetPrj);
    return out;
}

bool exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

// The target differs from its source only in coordinates, boxes and ranges.
TEST(ShapeDirect, TargetDiffersOnlyInCoordinatesBoxesAndRanges) {
    TempDir dir;
    auto [src, dst] = polylineZ();
    const sb::Files in = sb::build(src, 13);
    writeFileBytes(dir.file("src.shp"), in.shp);
    writeFileBytes(dir.file("src.shx"), in.shx);
    FakeTransform f;
    DirectRun res = run(dir.file("src.shp"), dir.file("out.shp"), f);
    ASSERT_TRUE(res.r.ok) << res.r.errorText;
    EXPECT_TRUE(res.r.committed);
    EXPECT_EQ(res.r.vertices, 5u + 2u + 1u + 4u);
    EXPECT_EQ(directRunSummary(res.r, res.seen.hooks()), "12 T9");

    const sb::Files want = sb::build(dst, 13);
    const std::string got = readFileBytes(dir.file("out.shp"));
    ASSERT_EQ(got.size(), want.shp.size());
    // Records byte for byte; the header as the source's but for box and Z range.
    EXPECT_EQ(got.substr(100), want.shp.substr(100));
    EXPECT_EQ(got.substr(0, 36), in.shp.substr(0, 36));
    EXPECT_EQ(got.substr(84, 16), in.shp.substr(84, 16));  // M range as the source's
    EXPECT_EQ(sb::rdF64(got, 36), 1000);
    EXPECT_EQ(sb::rdF64(got, 44), 5);
    EXPECT_EQ(sb::rdF64(got, 52), 1011);
    EXPECT_EQ(sb::rdF64(got, 60), 29);
    EXPECT_EQ(sb::rdF64(got, 68), -13);
    EXPECT_EQ(sb::rdF64(got, 76), -2);
    EXPECT_EQ(readFileBytes(dir.file("out.shx")).substr(100), want.shx.substr(100));
    // Heights go to the transformation only with the Z types.
    ASSERT_EQ(f.withHeight.size(), 12u);
    EXPECT_TRUE(f.withHeight[0]);
    EXPECT_FALSE(f.withHeight[7]);
    EXPECT_EQ(f.seen[1].z, 2);
    // No attribute table at the source: a RID table with the record numbers.
    namespace dbf = platform::dbf;
    ASSERT_TRUE(dbf::useArea(dir.file("out.dbf"), "RIDS", {"DBFMDX"}, true, true));
    std::vector<double> rows;
    for (dbf::goTop("RIDS"); !dbf::eof("RIDS"); dbf::skip("RIDS"))
        rows.push_back(dbf::fieldGet("RIDS", 1).number);
    dbf::closeArea("RIDS");
    EXPECT_EQ(rows, (std::vector<double>{3, 1, 8, 9, 12}));
    // RID table, source index, target index, and no .prj for a target
    // system without EPSG code.
    EXPECT_EQ(res.seen.protocol.size(), 4u);
    EXPECT_FALSE(exists(dir.file("out.prj")));

    const std::string info = sb::ogrinfo(dir.file("out.shp"));
    if (!info.empty()) {
        EXPECT_NE(info.find("MULTILINESTRING ZM ((1000 5 -9 10,1001 7 -8 11,1002 5 -7 12),(1005 15 -6 13,1006 17 -5 14))"),
                  std::string::npos)
            << info;
        EXPECT_NE(info.find("LINESTRING ZM (1010 25 -13 1,1011 29 -2 2)"), std::string::npos) << info;
        EXPECT_NE(info.find("POINT ZM (1007 19 0 99)"), std::string::npos) << info;  // M kept
        EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
    }
}

TEST(ShapeDirect, WithoutSourceIndexTheTargetGetsOne) {
    TempDir dir;
    auto [src, dst] = polylineZ();
    writeFileBytes(dir.file("src.shp"), sb::build(src, 13).shp);
    FakeTransform f;
    DirectRun res = run(dir.file("src.shp"), dir.file("out.shp"), f);
    ASSERT_TRUE(res.r.ok);
    EXPECT_EQ(readFileBytes(dir.file("out.shx")), sb::build(dst, 13).shx.substr(0, 24) +
                                                      readFileBytes(dir.file("out.shx")).substr(24));
    EXPECT_EQ(readFileBytes(dir.file("out.shx")).substr(100), sb::build(dst, 13).shx.substr(100));
}

// Companions: every file of the source's base name but the main file, the
// index and settings files, the source's system and its spatial indexes,
// under the target's base name; a folder whose name holds ".shp" is left
// alone. The target's .prj names the target's system.
TEST(ShapeDirect, CompanionFilesAreCopied) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("a.shp.d").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("b.shp.d").c_str(), 0755), 0);
    const std::string from = dir.file("a.shp.d/src.shp");
    const std::string to = dir.file("b.shp.d/out.shp");
    const sb::Files in = sb::build({{1, sb::point(1, {1, 1})}});
    writeFileBytes(from, in.shp);
    writeFileBytes(dir.file("a.shp.d/src.shx"), in.shx);
    writeFileBytes(dir.file("a.shp.d/src.dbf"), "attribute table");
    writeFileBytes(dir.file("a.shp.d/src.prj"), "PROJCS");
    writeFileBytes(dir.file("a.shp.d/src.CPG"), "1252");
    writeFileBytes(dir.file("a.shp.d/src.shp.xml"), "<xml/>");
    writeFileBytes(dir.file("a.shp.d/src.kna"), "settings");
    writeFileBytes(dir.file("a.shp.d/src.sbn"), "spatial index");
    writeFileBytes(dir.file("a.shp.d/src.SBX"), "spatial index");
    writeFileBytes(dir.file("a.shp.d/other.prj"), "other");
    // An existing target companion is replaced; the old target's spatial
    // index goes with it.
    writeFileBytes(dir.file("b.shp.d/out.prj"), "old");
    writeFileBytes(dir.file("b.shp.d/out.qix"), "old spatial index");
    FakeTransform f;
    DirectRun res = run(from, to, f, {}, "PROJCS[\"target\"]");
    ASSERT_TRUE(res.r.ok) << res.r.errorText;
    EXPECT_EQ(readFileBytes(dir.file("b.shp.d/out.dbf")), "attribute table");
    EXPECT_EQ(readFileBytes(dir.file("b.shp.d/out.prj")), "PROJCS[\"target\"]");
    EXPECT_FALSE(exists(dir.file("b.shp.d/out.sbn")));
    EXPECT_FALSE(exists(dir.file("b.shp.d/out.sbx")));
    EXPECT_FALSE(exists(dir.file("b.shp.d/out.qix")));
    EXPECT_EQ(readFileBytes(dir.file("b.shp.d/out.cpg")), "1252");
    EXPECT_TRUE(exists(dir.file("b.shp.d/out.shx")));
    EXPECT_FALSE(exists(dir.file("b.shp.d/out.shp.xml")));
    EXPECT_FALSE(exists(dir.file("b.shp.d/out.kna")));
    EXPECT_FALSE(exists(dir.file("b.shp.d/out.other")));
    // Nothing lands beside the folders or stays behind under a temporary name.
    EXPECT_FALSE(exists(dir.file("a.shx")));
    EXPECT_FALSE(exists(dir.file("b.shx")));
    EXPECT_FALSE(exists(dir.file("b.dbf")));
    int files = 0;
    for (const auto& e : platform::listDirectory(dir.file("b.shp.d/*"), platform::attrHidden))
    {
        ++files;
        EXPECT_NE(e.name[0], '.') << e.name;
    }
    EXPECT_EQ(files, 5);
    // Protocol: index used, index created, four lines per companion copied.
    EXPECT_EQ(res.seen.protocol.size(), 2u + 4u * 2u);
}

// A record that cannot be transformed completely ends the run; no target
// is left, and an existing target stays as it was.
TEST(ShapeDirect, ATransformationFailureLeavesTheTargetAsItWas) {
    TempDir dir;
    auto [src, dst] = polylineZ();
    const sb::Files in = sb::build(src, 13);
    writeFileBytes(dir.file("src.shp"), in.shp);
    writeFileBytes(dir.file("src.shx"), in.shx);
    writeFileBytes(dir.file("src.prj"), "PROJCS");
    writeFileBytes(dir.file("old.shp"), "previous target");
    writeFileBytes(dir.file("old.shx"), "previous index");
    FakeTransform f;
    f.failAt = 6;  // the second vertex of the second polyline
    DirectRun res = run(dir.file("src.shp"), dir.file("old.shp"), f);
    EXPECT_FALSE(res.r.ok);
    EXPECT_FALSE(res.r.committed);
    EXPECT_EQ(res.r.errorText, "outside the area of use");
    EXPECT_EQ(directRunSummary(res.r, res.seen.hooks()), "6 T9, T41: outside the area of use");
    EXPECT_EQ(readFileBytes(dir.file("old.shp")), "previous target");
    EXPECT_EQ(readFileBytes(dir.file("old.shx")), "previous index");
    // No line names an index or a table as created: none was put in place.
    for (const std::string& line : res.seen.protocol) {
        EXPECT_EQ(line.find("T66"), std::string::npos) << line;
        EXPECT_EQ(line.find("T67"), std::string::npos) << line;
    }
    EXPECT_FALSE(exists(dir.file("old.prj")));
    EXPECT_FALSE(exists(dir.file("old.dbf")));
    int files = 0;
    for (const auto& e : platform::listDirectory(dir.file("*"), platform::attrHidden))
    {
        ++files;
        EXPECT_NE(e.name[0], '.') << e.name;
    }
    EXPECT_EQ(files, 5);
}

TEST(ShapeDirect, DamagedSourcesAreRefusedWithoutTarget) {
    struct Case {
        const char* what;
        std::string shp;
        std::string error;
    };
    std::string tooManyPoints = sb::poly(3, {0}, {{0, 0}, {1, 1}});
    tooManyPoints[40] = 50;
    std::string le = sb::build({}).shp;
    le[0] = 0x0A, le[1] = 0x27, le[2] = 0, le[3] = 0;
    const std::vector<Case> cases = {
        {"point count beyond the record", sb::build({{1, sb::point(1, {1, 1})}, {2, tooManyPoints}}).shp, "T43"},
        {"file code", le, "T44"},
        {"shape type", sb::build({{1, std::string("\x09\0\0\0", 4)}}).shp, "T45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        writeFileBytes(dir.file("src.shp"), c.shp);
        FakeTransform f;
        DirectRun res = run(dir.file("src.shp"), dir.file("out.shp"), f);
        EXPECT_FALSE(res.r.ok);
        EXPECT_EQ(res.r.errorText, c.error);
        EXPECT_FALSE(exists(dir.file("out.shp")));
        EXPECT_FALSE(exists(dir.file("out.shx")));
        EXPECT_FALSE(exists(dir.file("out.dbf")));
    }
}

// The header's Z range is that of the records written, also when the last
// record carries no Z.
TEST(ShapeDirect, HeaderZRangeComesFromTheWrittenRecords) {
    TempDir dir;
    sb::Files in = sb::build({{1, sb::point(11, {1, 1, 50})}, {2, sb::point(11, {2, 2, 70})}, {3, sb::nullShape()}}, 11);
    std::string zr;
    sb::f64(zr, 1e9), sb::f64(zr, 2e9);  // a stale source range
    in.shp.replace(68, 16, zr);
    writeFileBytes(dir.file("src.shp"), in.shp);
    FakeTransform f;
    DirectRun res = run(dir.file("src.shp"), dir.file("out.shp"), f);
    ASSERT_TRUE(res.r.ok);
    const std::string got = readFileBytes(dir.file("out.shp"));
    EXPECT_EQ(sb::rdF64(got, 68), 40);
    EXPECT_EQ(sb::rdF64(got, 76), 60);
    // PointZ keeps its M.
    EXPECT_EQ(sb::rdF64(got, 108 + 28), 0);
}

// A cancel leaves a complete target of the records done where there was no
// target; an existing target is not replaced by a part of the new one.
TEST(ShapeDirect, CancelKeepsACompleteTargetOfTheRecordsDoneOnlyWhereNoneWas) {
    for (const bool targetExisted : {false, true}) {
        SCOPED_TRACE(targetExisted ? "existing target" : "no target");
        TempDir dir;
        auto [src, dst] = polylineZ();
        const sb::Files in = sb::build(src, 13);
        writeFileBytes(dir.file("src.shp"), in.shp);
        writeFileBytes(dir.file("src.prj"), "PROJCS");
        if (targetExisted) {
            writeFileBytes(dir.file("out.shp"), "OLD SHP");
            writeFileBytes(dir.file("out.shx"), "OLD SHX");
            writeFileBytes(dir.file("out.dbf"), "OLD DBF");
            writeFileBytes(dir.file("out.prj"), "OLD PRJ");
        }
        RecordingHooks seen;
        seen.cancelAfter = 2;
        FakeTransform f;
        DirectRun res = run(dir.file("src.shp"), dir.file("out.shp"), f, seen);
        EXPECT_FALSE(res.r.ok);
        EXPECT_TRUE(res.r.cancelled);
        EXPECT_EQ(res.r.errorText, "T6");
        if (targetExisted) {
            EXPECT_FALSE(res.r.committed);
            EXPECT_EQ(readFileBytes(dir.file("out.shp")), "OLD SHP");
            EXPECT_EQ(readFileBytes(dir.file("out.shx")), "OLD SHX");
            EXPECT_EQ(readFileBytes(dir.file("out.dbf")), "OLD DBF");
            EXPECT_EQ(readFileBytes(dir.file("out.prj")), "OLD PRJ");
            std::size_t entries = 0;
            for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
                ++entries;
            EXPECT_EQ(entries, 6u);  // no temporary file left behind
            continue;
        }
        EXPECT_TRUE(res.r.committed);
        const std::string got = readFileBytes(dir.file("out.shp"));
        const std::string want = sb::build({dst[0], dst[1]}, 13).shp;
        ASSERT_EQ(got.size(), want.size());
        EXPECT_EQ(got.substr(100), want.substr(100));
        EXPECT_EQ(sb::rdBe32(got, 24), static_cast<int32_t>(want.size() / 2));
        EXPECT_FALSE(exists(dir.file("out.prj")));  // the source's system is not the target's
    }
}

TEST(ShapeDirect, IndexOrderAndIndexLengthsAreKept) {
    TempDir dir;
    sb::Files in = sb::build({{1, sb::point(1, {1, 1})}, {2, sb::point(1, {2, 2})}});
    // The index lists the second record first.
    std::string shx = in.shx.substr(0, 100) + in.shx.substr(108, 8) + in.shx.substr(100, 8);
    writeFileBytes(dir.file("src.shp"), in.shp);
    writeFileBytes(dir.file("src.shx"), shx);
    FakeTransform f;
    DirectRun res = run(dir.file("src.shp"), dir.file("out.shp"), f);
    ASSERT_TRUE(res.r.ok);
    const std::string got = readFileBytes(dir.file("out.shp"));
    EXPECT_EQ(sb::rdBe32(got, 100), 2);
    EXPECT_EQ(sb::rdF64(got, 112), 1002);
    EXPECT_EQ(sb::rdBe32(got, 128), 1);
}

// Files of many records are read and transformed in blocks, on several
// threads when the transformation allows it: the target is the same byte
// for byte as with one thread, and the first failing vertex in file order
// ends the run, whichever thread met it.
TEST(ShapeDirect, BlocksOnSeveralThreadsGiveTheSameTarget) {
    TempDir dir;
    std::vector<sb::Record> src;
    for (int32_t n = 1; n <= 6000; ++n) {
        std::vector<sb::Pt> pts;
        for (int k = 0; k < 1 + n % 23; ++k)
            pts.push_back({n * 0.5 + k, n * 0.25 - k, double(k), 0});
        src.push_back(n % 97 == 0 ? sb::Record{n, sb::nullShape()} : sb::Record{n, sb::poly(13, {0}, pts)});
    }
    writeFileBytes(dir.file("src.shp"), sb::build(src, 13).shp);
    // A pure function, safe on any thread, failing at one source X.
    auto transform = [](double failX) {
        return [failX](const GeoPoint& p, bool z) {
            TransformResult r;
            if (p.x == failX) {
                r.error = "refused at y " + std::to_string(p.y);
                return r;
            }
            r.ok = true;
            r.point = {p.x * 3 - 7, p.y + 11, z ? p.z * 2 : 0.0};
            return r;
        };
    };
    double firstFailingY = 0;
    for (int32_t n = 6000; n >= 1; --n)
        for (int k = 1 + n % 23 - 1; k >= 0; --k)
            if (n % 97 != 0 && n * 0.5 + k == 2500)
                firstFailingY = n * 0.25 - k;
    std::string oneThread;
    for (unsigned workers : {1u, 4u}) {
        SCOPED_TRACE(workers);
        RecordingHooks seen;
        RunHooks h = seen.hooks();
        h.workers = workers;
        const std::string out = dir.file("out" + std::to_string(workers) + ".shp");
        const DirectRunResult r = transformShapefile(dir.file("src.shp"), out, transform(-1), h);
        ASSERT_TRUE(r.ok) << r.errorText;
        EXPECT_GT(r.vertices, 65536u);
        if (workers == 1)
            oneThread = readFileBytes(out);
        else
            EXPECT_EQ(readFileBytes(out), oneThread);

        // Every vertex with x = 2500 fails (several records in one block
        // have one); the first of them in file order is reported.
        RecordingHooks seen2;
        RunHooks h2 = seen2.hooks();
        h2.workers = workers;
        const DirectRunResult bad = transformShapefile(dir.file("src.shp"), dir.file("bad.shp"), transform(2500), h2);
        EXPECT_FALSE(bad.ok);
        EXPECT_EQ(bad.errorText, "refused at y " + std::to_string(firstFailingY));
        EXPECT_FALSE(exists(dir.file("bad.shp")));
    }
}

// Records longer than a thread's piece are split among the threads: the
// target is the same as on one thread, each record's box covers all of its
// vertices, and a vertex refused in a later part of a record ends the run
// with that vertex, counting the vertices before it.
TEST(ShapeDirect, LongRecordsSharedAmongThreadsGiveTheSameTarget) {
    TempDir dir;
    std::vector<sb::Record> src;
    const int sizes[] = {1500, 3, 70000, 513, 2048, 1};
    int32_t number = 0;
    for (const int size : sizes) {
        std::vector<sb::Pt> pts;
        for (int k = 0; k < size; ++k)
            pts.push_back({100.0 + (k * 7919 % 1000), 200.0 - (k * 104729LL % 777), double(k % 50), 0});
        src.push_back({++number, sb::poly(13, {0}, pts)});
    }
    writeFileBytes(dir.file("src.shp"), sb::build(src, 13).shp);
    // Within a record no two vertices share their X and Y.
    auto transform = [](double failX, double failY) {
        return [failX, failY](const GeoPoint& p, bool z) {
            TransformResult r;
            if (p.x == failX && p.y == failY) {
                r.error = "refused";
                return r;
            }
            r.ok = true;
            r.point = {p.x * 3 - 7, p.y + 11, z ? p.z * 2 : 0.0};
            return r;
        };
    };
    std::string oneThread;
    for (unsigned workers : {1u, 4u}) {
        SCOPED_TRACE(workers);
        RecordingHooks seen;
        RunHooks h = seen.hooks();
        h.workers = workers;
        const std::string out = dir.file("out" + std::to_string(workers) + ".shp");
        const DirectRunResult r = transformShapefile(dir.file("src.shp"), out, transform(-1, -1), h);
        ASSERT_TRUE(r.ok) << r.errorText;
        EXPECT_EQ(r.vertices, 1500u + 3 + 70000 + 513 + 2048 + 1);
        const std::string bytes = readFileBytes(out);
        if (workers == 1)
            oneThread = bytes;
        else
            EXPECT_EQ(bytes, oneThread);
        // The long record's box (its content starts 8 bytes into the record).
        std::size_t at = 100;
        for (int n = 0; n < 2; ++n)
            at += 8 + 2 * ((std::size_t(uint8_t(bytes[at + 4])) << 24) | (std::size_t(uint8_t(bytes[at + 5])) << 16) |
                           (std::size_t(uint8_t(bytes[at + 6])) << 8) | uint8_t(bytes[at + 7]));
        double box[4];
        std::memcpy(box, bytes.data() + at + 12, sizeof box);
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (int k = 0; k < 70000; ++k) {
            const double x = (100.0 + (k * 7919 % 1000)) * 3 - 7, y = 200.0 - (k * 104729LL % 777) + 11;
            lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
            lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
        }
        EXPECT_EQ(box[0], lo[0]);
        EXPECT_EQ(box[1], lo[1]);
        EXPECT_EQ(box[2], hi[0]);
        EXPECT_EQ(box[3], hi[1]);

        // Vertex 60001 of the long record (in a late part; no shorter
        // record has it) is refused: the run ends there.
        const int k = 60001;
        RecordingHooks seen2;
        RunHooks h2 = seen2.hooks();
        h2.workers = workers;
        const DirectRunResult bad =
            transformShapefile(dir.file("src.shp"), dir.file("bad.shp"),
                               transform(100.0 + (k * 7919 % 1000), 200.0 - (k * 104729LL % 777)), h2);
        EXPECT_FALSE(bad.ok);
        EXPECT_EQ(bad.errorText, "refused");
        EXPECT_EQ(bad.vertices, 1500u + 3 + k);
        EXPECT_FALSE(exists(dir.file("bad.shp")));
    }
}

// An index that lists more records than the main file holds: the records
// there are transformed, the missing ones are named in the protocol and
// counted as errors of the run.
TEST(ShapeDirect, RecordsThatTheIndexListsButTheMainFileLacksAreErrors) {
    TempDir dir;
    std::vector<sb::Record> src;
    for (int i = 1; i <= 10; ++i)
        src.push_back({i, sb::point(1, {double(i), double(i)})});
    const sb::Files in = sb::build(src);
    std::string shx = in.shx;
    for (int i = 0; i < 990; ++i) {
        // Entries that point behind the main file's end.
        sb::be32(shx, static_cast<int32_t>(in.shp.size() / 2 + 14 * i));
        sb::be32(shx, 10);
    }
    writeFileBytes(dir.file("src.shp"), in.shp);
    writeFileBytes(dir.file("src.shx"), shx);
    FakeTransform f;
    DirectRun res = run(dir.file("src.shp"), dir.file("out.shp"), f);
    EXPECT_EQ(res.r.vertices, 10u);
    EXPECT_EQ(res.r.missingRecords, 990u);
    EXPECT_EQ(directRunSummary(res.r, res.seen.hooks()), "10 T9, 990 T7");
    bool named = false;
    for (const std::string& line : res.seen.protocol)
        named = named || (line.rfind(dir.file("src.shx") + ": 990 ", 0) == 0);
    EXPECT_TRUE(named);

    // A whole index: nothing missing.
    writeFileBytes(dir.file("src.shx"), in.shx);
    DirectRun whole = run(dir.file("src.shp"), dir.file("out2.shp"), f);
    EXPECT_EQ(whole.r.missingRecords, 0u);
    EXPECT_EQ(directRunSummary(whole.r, whole.seen.hooks()), "10 T9");
}
