// NTv2 grid files from outside: hostile counts in text grids, and the
// converter's target left alone when it may not be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "geodesy/ntv2.h"
#include "tests/support/testutil.h"

namespace {

// A text grid of one sub-grid of 15 nodes whose overview records carry the
// given counts.
std::string gsa(const std::string& numOrec, const std::string& numFile, const std::string& gsCount = "15") {
    std::string s = "NUM_OREC " + numOrec + "\nNUM_SREC 11\nNUM_FILE " + numFile +
                    "\nGS_TYPE SECONDS\nVERSION NTv2.0\nSYSTEM_F DHDN90\n"
                    "SYSTEM_T ETRS89\nMAJOR_F 6377397.155\nMINOR_F 6356078.963\nMAJOR_T 6378137.000\n"
                    "MINOR_T 6356752.314\nSUB_NAME TEST\nPARENT NONE\nCREATED 01-01-24\nUPDATED 01-01-24\n"
                    "S_LAT 180000.0\nN_LAT 183600.0\nE_LONG -36000.0\nW_LONG -28800.0\nLAT_INC 1800.0\n"
                    "LONG_INC 1800.0\nGS_COUNT " +
                    gsCount + "\n";
    for (int i = 0; i < 15; ++i) s += "1.500000 -2.250000 0.000000 0.000000\n";
    return s + "END\n";
}

TEST(NtvFiles, CountsOutsideTheirRangeAreRefusedBeforeConversion) {
    struct Case {
        const char* numOrec;
        const char* numFile;
        const char* gsCount;
        bool ok;
    };
    const Case cases[] = {
        {"11", "1", "15", true},
        {"11", "3000000000", "15", false},  // beyond int32_t
        {"11", "-3000000000", "15", false},
        {"11", "1e300", "15", false},
        {"11", "-1", "15", false},
        {"11", "0", "15", false},
        {"11", "10001", "15", false},
        {"4294967307", "1", "15", false},  // 2^32 + 11
        {"11", "1", "1e20", false},
        {"11", "1", "-15", false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.file("grid.gsa");
        writeFileBytes(path, gsa(c.numOrec, c.numFile, c.gsCount));
        geodesy::NtvFile f;
        std::string de, en;
        EXPECT_EQ(geodesy::readNtvAscii(path, f, de, en), c.ok) << c.numOrec << " " << c.numFile << " " << c.gsCount;
        if (!c.ok) {
            EXPECT_FALSE(en.empty());
        }
    }
}

// The converter replaces its target whole and refuses a read-only file or
// folder, for the superuser too; the old file stays as it was.
TEST(NtvFiles, ConverterRefusesReadOnlyTargetsAndKeepsThem) {
    TempDir dir;
    const std::string text = dir.file("grid.gsa");
    writeFileBytes(text, gsa("11", "1"));

    // A writable target is replaced and keeps its mode.
    const std::string target = dir.file("grid.gsb");
    writeFileBytes(target, "old");
    ::chmod(target.c_str(), 0640);
    std::string de, en;
    ASSERT_TRUE(geodesy::convertNtvAsciiToBinary(text, target, de, en)) << en;
    geodesy::NtvFile f;
    EXPECT_TRUE(geodesy::readNtvBinary(target, f, de, en)) << en;
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    struct Case {
        const char* what;
        bool readOnlyFile;
        bool readOnlyFolder;
    };
    const Case cases[] = {{"read-only file", true, false}, {"read-only folder", false, true}};
    for (const Case& c : cases) {
        TempDir out;
        const std::string gsb = out.file("out.gsb");
        writeFileBytes(gsb, "old");
        if (c.readOnlyFile)
            ::chmod(gsb.c_str(), 0444);
        const std::string folder = out.path().substr(0, out.path().size() - 1);
        if (c.readOnlyFolder)
            ::chmod(folder.c_str(), 0555);
        en.clear();
        EXPECT_FALSE(geodesy::convertNtvAsciiToBinary(text, gsb, de, en)) << c.what;
        EXPECT_NE(en.find("cannot be written"), std::string::npos) << c.what << ": " << en;
        EXPECT_EQ(readFileBytes(gsb), "old") << c.what;
        // Nothing else was left in the folder.
        EXPECT_FALSE(geodesy::readNtvBinary(out.file("out.gsb.part"), f, de, en)) << c.what;
        ::chmod(folder.c_str(), 0755);
        ::chmod(gsb.c_str(), 0644);
    }
}

}  // namespace
