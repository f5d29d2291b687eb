// The generate reader and writer: the format's examples byte for byte in
// both directions, the reader's faults as errors of the file, and the
// export's layouts and failures.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "geoformats/generate.h"
#include "tests/geoformats/hooks.h"
#include "tests/support/testutil.h"

using namespace geoformats;

namespace {

std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

struct Imported {
    bool ok = false;
    std::vector<TEMPSATZ> records;
    RecordingHooks seen;
};

Imported importText(const TempDir& dir, const std::string& text, bool mode3D = false) {
    Imported r;
    r.seen.mode3D = mode3D;
    TempRecordFile t;
    EXPECT_TRUE(t.create(dir.path(), true));
    std::istringstream in(text);
    r.ok = importGenerate(in, t, r.seen.hooks());
    for (uint64_t i = 0; i < t.recordCount(); ++i) {
        TEMPSATZ s;
        t.recordAt(i, s);
        r.records.push_back(s);
    }
    return r;
}

struct Exported {
    bool ok = false;
    std::string text;
    RecordingHooks seen;
};

Exported exportRecords(const TempDir& dir, const std::vector<TEMPSATZ>& recs, bool mode3D = false) {
    Exported e;
    e.seen.mode3D = mode3D;
    TempRecordFile t;
    EXPECT_TRUE(t.create(dir.path(), false));
    for (const auto& r : recs)
        t.append(r);
    e.ok = exportGenerate(t, [&e](const std::string& l) { e.text += l + "\r\n"; return true; }, e.seen.hooks());
    return e;
}

TEMPSATZ rec(int32_t rid, int32_t type, int32_t part, int32_t feature, double x, double y, double z = 0) {
    TEMPSATZ r;
    r.rid = rid, r.shapeType = type, r.part = part, r.feature = feature, r.x = x, r.y = y, r.z = z;
    return r;
}

const char* const kPointExample = "11,120.5,340.25\n12,130.0,345.0\nEND\n";
const char* const kLineExample =
    "7\n100.0,200.0,12.5\n150.0,260.0,13.0\nEND\n"
    "8,105.0,205.0\n100.0,200.0\n110.0,200.0\n110.0,210.0\n100.0,200.0\nEND\nEND\n";

TEST(GenerateScan, NumbersOfALine) {
    struct Case {
        const char* line;
        std::vector<double> numbers;
    };
    const Case cases[] = {{"1,2,3", {1, 2, 3}},     {"1 2 3", {1, 2, 3}},   {"1;2;3", {1, 2, 3}},
                          {"1, ,2,3", {1, 2, 3}},   {"-5,+6", {-5, 6}},     {"2.5E3,7", {2500, 7}},
                          {"1,2,3,4,5", {1, 2, 3, 4}}, {".5 x -1", {0.5, -1}}, {"1 m 2 m", {1, 2}},
                          {"7,x1,2", {7, 1, 2}}};
    for (const Case& c : cases) {
        std::vector<double> n;
        EXPECT_TRUE(scanGenerateNumbers(c.line, n)) << c.line;
        EXPECT_EQ(n, c.numbers) << c.line;
    }
    // A number that runs on into other characters is no value: read up to
    // where it stops, it used to become another number ("12-5" was 12,
    // "45a789.120" the two values 45 and 789.12).
    std::vector<double> n;
    for (const char* bad : {"-- x", "1,-", "+.", "1,2E999999", "12-5", ".5x-1", "1,45a789.120,7", "1,2e3,4",
                            "1,2E,4", "1,1.2.3,4", "1,2_,3", "1,2,3+"})
        EXPECT_FALSE(scanGenerateNumbers(bad, n)) << bad;
}

TEST(GenerateImport, TheExamplesGoThroughByteForByte) {
    TempDir dir;
    for (const char* example : {kPointExample, kLineExample}) {
        const Imported im = importText(dir, example);
        ASSERT_TRUE(im.ok) << example;
        const Exported ex = exportRecords(dir, im.records);
        EXPECT_TRUE(ex.ok);
        EXPECT_EQ(ex.text, crlf(example));
    }
    const Imported im = importText(dir, kLineExample);
    ASSERT_EQ(im.records.size(), 7u);
    EXPECT_EQ(im.records[0].shapeType, 13);
    EXPECT_EQ(im.records[0].z, 12.5);
    EXPECT_EQ(im.records[2].part, labelPointPart);
    EXPECT_EQ(im.records[2].shapeType, 5);
    EXPECT_EQ(im.records[2].feature, 2);
    EXPECT_EQ(im.records[3].rid, 8);
}

TEST(GenerateImport, PartsClosingAndShapes) {
    TempDir dir;
    // Ids 7, 7, 8: parts 1, 2, 1; an open polygon gets its closing vertex; a
    // closed line becomes a polygon; a line without END at the end of the
    // file is kept; CR alone ends lines too.
    const Imported im = importText(dir,
                                   "header text\r7\r1,1\r2,2\rend\r7\r3,3\r4,4\rEND\r"
                                   "8,0,0\r1,1\r2,1\r2,2\rEND\r9\r0,0\r1,0\r0,0\rEND\r10\r5,5\r6,6,1\r");
    ASSERT_TRUE(im.ok) << (im.seen.errors.empty() ? "" : im.seen.errors[0]);
    ASSERT_EQ(im.records.size(), 2u + 2 + 5 + 3 + 2);
    EXPECT_EQ(im.records[2].part, 2);
    EXPECT_EQ(im.records[2].feature, 2);
    EXPECT_EQ(im.records[4].part, labelPointPart);
    EXPECT_EQ(im.records[8].x, 1);  // closing copy of the first vertex
    EXPECT_EQ(im.records[8].y, 1);
    EXPECT_EQ(im.records[9].shapeType, 5);
    EXPECT_EQ(im.records[12].shapeType, 13);
    EXPECT_EQ(im.records[12].z, 0);
    EXPECT_EQ(im.records[13].z, 1);
    // 3D mode: a 2D first feature gives hint 77 once.
    const Imported hinted = importText(dir, "1,2,3\n4,5,6\nEND\n", true);
    EXPECT_EQ(hinted.seen.hints, std::vector<std::string>{"T77"});
}

// Every damaged file is an error of the file: none passes as a success
// with no or bogus records.
TEST(GenerateImport, DamagedFilesAreErrors) {
    TempDir dir;
    struct Case {
        std::string text;
        const char* fault;
    };
    const std::string longLine = "1," + std::string(140, '1') + ",2\nEND\n";
    const Case cases[] = {
        {"garbage\n", "neither kind"},
        {"1,2,3\n4,5,6\n", "no END"},
        {longLine, "line 1"},
        {"7,1\n1,1\n2,2\nEND\nEND\n", "line 1"},
        {"7,1,1,1\n1,1\n2,2\nEND\nEND\n", "line 2"},
        {"7\nEND\nEND\n", "line 2"},
        {"7\n1,1\nEND\nEND\n", "line 3"},
        {"7,0,0\n1,1\nEND\nEND\n", "line 3"},
        {"3000000000\n1,1\n2,2\nEND\nEND\n", "line 1"},
    };
    for (const Case& c : cases) {
        const Imported im = importText(dir, c.text);
        EXPECT_FALSE(im.ok) << c.text;
        ASSERT_EQ(im.seen.errors.size(), 1u) << c.text;
        EXPECT_EQ(im.seen.protocol, im.seen.errors);
        if (std::string(c.fault).rfind("line", 0) == 0) {
            EXPECT_NE(im.seen.errors[0].find(c.fault), std::string::npos) << c.text << im.seen.errors[0];
        }
    }
}

// A value that is no number spoils its point or its feature, not the file:
// that one is an error of its own with the line it stands on, the others
// are read, and a feature of the same id after it takes its part number.
TEST(GenerateImport, AValueThatIsNoNumberIsAnErrorOfItsPointOrFeature) {
    TempDir dir;
    const Imported pts = importText(dir, "1,10,20\n2,45a789.120,7\n3,30,40\nEND\n");
    ASSERT_TRUE(pts.ok);
    ASSERT_EQ(pts.records.size(), 2u);
    EXPECT_EQ(pts.records[0].rid, 1);
    EXPECT_EQ(pts.records[1].rid, 3);
    EXPECT_EQ(pts.records[1].feature, 2);
    EXPECT_EQ(pts.seen.errors, std::vector<std::string>{"T5 2: T23"});
    EXPECT_EQ(pts.seen.protocol, pts.seen.errors);

    const Imported lines = importText(dir,
                                      "7\n1,1\n2x,2\n3,3\nEND\n"     // a bad vertex: the feature goes
                                      "7\n5,5\n6,6\nEND\n"            // part 1 of id 7
                                      "8,0,0\n1,1\n2,1\nEND\n"        // a polygon
                                      "12-5\n1,1\nEND\nEND\n");       // a bad id line: up to END
    ASSERT_TRUE(lines.ok) << (lines.seen.errors.empty() ? "" : lines.seen.errors[0]);
    EXPECT_EQ(lines.seen.errors, (std::vector<std::string>{"T5 3: T23", "T5 14: T23"}));
    ASSERT_EQ(lines.records.size(), 6u);
    EXPECT_EQ(lines.records[0].rid, 7);
    EXPECT_EQ(lines.records[0].part, 1);
    EXPECT_EQ(lines.records[0].x, 5);
    EXPECT_EQ(lines.records[0].feature, 1);
    EXPECT_EQ(lines.records[2].rid, 8);
    EXPECT_EQ(lines.records[2].part, labelPointPart);

    // Collected for the run, they are neither shown nor written here.
    RecordingHooks seen;
    TempRecordFile t;
    ASSERT_TRUE(t.create(dir.path(), true));
    std::istringstream in("1,10,20\n2,1e,7\nEND\n");
    std::vector<std::string> collected;
    EXPECT_TRUE(importGenerate(in, t, seen.hooks(), &collected));
    EXPECT_EQ(collected, std::vector<std::string>{"T5 2: T23"});
    EXPECT_TRUE(seen.errors.empty());
    EXPECT_EQ(t.recordCount(), 1u);
}

// A line file with blank lines after its last END stays a line file (it
// used to be read as a point file that silently dropped every feature).
TEST(GenerateImport, TheKindComesFromTheContent) {
    TempDir dir;
    const Imported im = importText(dir, "7\n1,1\n2,2\nEND\nEND\n" + std::string(30, '\n'));
    ASSERT_TRUE(im.ok);
    ASSERT_EQ(im.records.size(), 2u);
    EXPECT_EQ(im.records[0].shapeType, 3);
    // A point file with text lines, a point of five numbers and short
    // lines that are ignored.
    const Imported pts = importText(dir, "points\n5,1.5,2.5,9.0,99\n1,2,3\nEND\n\n\n\n\n\n\n\n\n\n\n\n\n");
    ASSERT_TRUE(pts.ok);
    ASSERT_EQ(pts.records.size(), 2u);
    EXPECT_EQ(pts.records[0].shapeType, 11);
    EXPECT_EQ(pts.records[0].z, 9.0);
    EXPECT_EQ(pts.records[1].rid, 1);
    // An unreadable source ends the import as a failure.
    RecordingHooks seen;
    TempRecordFile t;
    ASSERT_TRUE(t.create(dir.path(), true));
    EXPECT_FALSE(importGenerate(dir.file("missing.gen"), t, seen.hooks()));
    EXPECT_EQ(seen.errors.size(), 1u);
}

TEST(GenerateExport, LayoutsOfEveryKind) {
    TempDir dir;
    // A two-part line (RID 4), the example of the format.
    Exported e = exportRecords(dir, {rec(4, 3, 1, 1, 10, 20), rec(4, 3, 1, 1, 15, 25), rec(4, 3, 2, 1, 30, 40),
                                     rec(4, 3, 2, 1, 35, 45)});
    EXPECT_EQ(e.text, crlf("4\n10.0,20.0\n15.0,25.0\nEND\n4\n30.0,40.0\n35.0,45.0\nEND\nEND\n"));
    // Points with heights, number format, negative RID.
    e = exportRecords(dir, {rec(1, 11, 1, 1, 512.125, 300.5, 12), rec(-3, 11, 1, 2, 51.1234567890123, 0, 12.5)});
    EXPECT_EQ(e.text, crlf("1,512.125,300.5,12.0\n-3,51.123456789012,0.0,12.5\nEND\n"));
    // A polygon without label point: the first vertex on the id line, each
    // open ring closed; a multipoint as a block; type 25 without heights.
    e = exportRecords(dir, {rec(2, 25, 1, 1, 0, 0, 9), rec(2, 25, 1, 1, 1, 0), rec(2, 25, 1, 1, 1, 1),
                            rec(2, 25, 2, 1, 5, 5), rec(2, 25, 2, 1, 6, 5), rec(2, 25, 2, 1, 5, 5),
                            rec(3, 8, 1, 2, 1, 2), rec(3, 8, 1, 2, 3, 4)});
    EXPECT_EQ(e.text, crlf("2,0.0,0.0\n0.0,0.0\n1.0,0.0\n1.0,1.0\n0.0,0.0\nEND\n2,5.0,5.0\n5.0,5.0\n6.0,5.0\n"
                           "5.0,5.0\nEND\n3\n1.0,2.0\n3.0,4.0\nEND\nEND\n"));
    EXPECT_TRUE(e.ok);
    // 3D mode: hint 78 once for a 2D first feature, heights everywhere.
    e = exportRecords(dir, {rec(1, 1, 1, 1, 1, 2, 3), rec(2, 1, 1, 2, 4, 5, 6)}, true);
    EXPECT_EQ(e.text, crlf("1,1.0,2.0,3.0\n2,4.0,5.0,6.0\nEND\n"));
    EXPECT_EQ(e.seen.hints, std::vector<std::string>{"T78"});
}

TEST(GenerateExport, FailuresKeepTheClosingEnd) {
    TempDir dir;
    Exported e = exportRecords(dir, {});
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.text, "END\r\n");
    EXPECT_EQ(e.seen.errors, std::vector<std::string>{"T23"});
    EXPECT_EQ(e.seen.protocol, std::vector<std::string>{"T23"});
    e = exportRecords(dir, {rec(1, 1, 1, 1, 1, 2), rec(2, 31, 1, 2, 1, 2)});
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.text, crlf("1,1.0,2.0\nEND\n"));
    EXPECT_EQ(e.seen.errors, std::vector<std::string>{"T45"});
}

// A coordinate of 1e15 or more (or -1e14 or less) does not fit NORMNUM's 15
// characters: it is written in full and reads back as written; one that
// would make a line the reader cannot take refuses its feature.
TEST(GenerateExport, LargeCoordinatesAreWrittenInFullOrRefused) {
    TempDir dir;
    Exported e = exportRecords(dir, {rec(1, 1, 1, 1, 1e15, -1e14), rec(2, 1, 1, 2, 123456789012345678.0, 2.5)});
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.text, crlf("1,1000000000000000.0,-100000000000000.0\n2,123456789012345680.0,2.5\nEND\n"));
    Imported back = importText(dir, e.text);
    ASSERT_TRUE(back.ok) << (back.seen.errors.empty() ? "" : back.seen.errors.front());
    ASSERT_EQ(back.records.size(), 2u);
    EXPECT_EQ(back.records[0].x, 1e15);
    EXPECT_EQ(back.records[0].y, -1e14);
    EXPECT_EQ(back.records[1].x, 123456789012345678.0);

    e = exportRecords(dir, {rec(3, 3, 1, 1, -4.5e20, 1e30), rec(3, 3, 1, 1, 0, 0)});
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.text, crlf("3\n-450000000000000000000.0,1000000000000000019884624838656.0\n0.0,0.0\nEND\nEND\n"));
    back = importText(dir, e.text);
    ASSERT_TRUE(back.ok) << (back.seen.errors.empty() ? "" : back.seen.errors.front());
    ASSERT_EQ(back.records.size(), 2u);
    EXPECT_EQ(back.records[0].x, -4.5e20);
    EXPECT_EQ(back.records[0].y, 1e30);

    // The refusal says what the value is: too large, or no number at all.
    struct Case {
        const char* name;
        double x, y;
        const char* says;
    };
    const Case refused[] = {{"a line longer than the reader takes", 1e60, 1e60, "too large"},
                            {"no number", std::numeric_limits<double>::quiet_NaN(), 0, "not a number"},
                            {"no number as Y", 0, std::numeric_limits<double>::quiet_NaN(), "not a number"},
                            {"infinite", std::numeric_limits<double>::infinity(), 0, "too large"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        e = exportRecords(dir, {rec(1, 1, 1, 1, 5, 6), rec(7, 1, 1, 2, c.x, c.y), rec(8, 1, 1, 3, 7, 8)});
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.text, crlf("1,5.0,6.0\nEND\n"));
        ASSERT_EQ(e.seen.errors.size(), 1u);
        EXPECT_NE(e.seen.errors[0].find("Feature 7 "), std::string::npos) << e.seen.errors[0];
        EXPECT_NE(e.seen.errors[0].find(c.says), std::string::npos) << e.seen.errors[0];
        EXPECT_EQ(e.seen.protocol, e.seen.errors);
    }
}

}  // namespace
