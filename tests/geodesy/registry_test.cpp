// The registry: loading, names in both languages, properties of systems,
// the zone families the catalogue relies on, and refusal of broken rows.
#include "tests/geodesy/geodesy_fixture.h"
#include "tests/support/testutil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::string text(int32_t (*f)(uint16_t, const char**), uint16_t n) {
    const char* t = nullptr;
    return f(n, &t) && t ? t : "<none>";
}

}  // namespace

TEST_F(GeodesyTest, NamesFollowTheLanguage) {
    setlanguage(1);
    EXPECT_EQ(text(getunitname, 1), "Meter");
    EXPECT_EQ(text(getcoordname, 3), "UTM (Nordhalbkugel)");
    EXPECT_EQ(text(getrefname, 10), "WGS 84");
    EXPECT_EQ(text(getellname, 1), "Bessel 1841");
    EXPECT_EQ(text(getcoordname, 2), "Gau\xDF-Kr\xFCger 3\xB0 (weltweit, Zonen 1\x96" "120)");  // ANSI text
    setlanguage(2);
    EXPECT_EQ(text(getunitname, 1), "metre");
    EXPECT_EQ(text(getcoordname, 3), "UTM (northern hemisphere)");
    const char *x, *y, *h;
    ASSERT_TRUE(getcoordaxis3d(6, &x, &y, &h));
    EXPECT_STREQ(x, "Longitude [\xB0]");
    EXPECT_STREQ(y, "Latitude [\xB0]");
    EXPECT_STREQ(h, "Ell. height");
    // Any number but 1 is English.
    setlanguage(7);
    EXPECT_EQ(text(getunitname, 2), "kilometre");
}

TEST_F(GeodesyTest, UnitListEndsAtTheFirstUnnamedNumber) {
    int n = 0;
    const char* t;
    while (n < 100 && getunitname(uint16_t(n + 1), &t)) ++n;
    EXPECT_GE(n, 10);
    EXPECT_LT(n, 100);
    EXPECT_FALSE(getunitname(uint16_t(n + 1), &t));
}

TEST_F(GeodesyTest, FixedNumbersHaveTheirMeaning) {
    // Every number the program or the catalogue fixes has a row.
    for (uint16_t n : {1, 6, 32, 33, 34, 3, 60, 535, 2, 4, 500, 582, 952, 904, 927, 928, 951, 755, 1000, 1100})
        EXPECT_NE(text(getcoordname, n), "<none>") << "system " << n;
    for (uint16_t n : {10, 4, 2, 3, 586, 612, 435, 350, 611, 351, 107, 106, 105, 108, 11, 192, 210, 211, 182, 310, 584,
                       264, 585, 370, 446, 447, 448, 72, 451, 73, 66, 67, 68, 81, 166, 167, 74, 449, 265, 708, 709, 710,
                       711, 712, 208, 209, 1000, 1100, 1150, 1200})
        EXPECT_NE(text(getrefname, n), "<none>") << "reference system " << n;
    for (uint16_t n : {10, 4, 1, 2, 3, 66, 6, 13, 36}) EXPECT_NE(text(getellname, n), "<none>") << "ellipsoid " << n;
    // Ellipsoid 10 is WGS 84 (the program's default user ellipsoid).
    double a, b;
    ASSERT_TRUE(getellsource(10, &a, &b));
    EXPECT_DOUBLE_EQ(a, 6378137.0);
    EXPECT_NEAR(b, 6356752.314245, 1e-6);
    // Unknown numbers are errors, not stand-ins.
    const char* t;
    EXPECT_FALSE(getcoordname(4711, &t));
    EXPECT_NE(lastError().find("4711"), std::string::npos);
    EXPECT_FALSE(getrefname(4711, &t));
    EXPECT_FALSE(getellname(4711, &t));
    // Far above every number a table holds, up to the highest there is.
    for (uint16_t n : {uint16_t(40000), uint16_t(65535)}) {
        EXPECT_FALSE(getcoordname(n, &t)) << n;
        EXPECT_FALSE(getrefname(n, &t)) << n;
        EXPECT_FALSE(getellname(n, &t)) << n;
        EXPECT_FALSE(getunitname(n, &t)) << n;
    }
}

TEST_F(GeodesyTest, ZoneFamiliesMatchTheCatalogue) {
    struct Z {
        uint16_t sys;
        int first, last;
        double firstMeridian;  // degrees east, west negative
    } fams[] = {
        {2, 1, 120, 3},     {38, 4, 9, 12},     {96, 4, 9, 12},     {466, 1, 4, 3},    {583, 2, 4, 6},
        {638, 3, 4, 9},     {468, 1, 6, 3},     {494, 1, 6, 3},     {478, 3, 6, 9},    {479, 3, 6, 9},
        {480, 3, 6, 9},     {481, 3, 6, 9},     {484, 3, 6, 9},     {486, 3, 6, 9},    {534, 5, 8, 15},
        {625, 5, 8, 15},    {575, 5, 6, 15},    {523, 34, 39, 102}, {655, 25, 45, 75}, {751, 7, 13, 21},
        {4, 1, 60, 3},      {97, 2, 5, 9},      {100, 3, 6, 15},    {485, 2, 3, 9},    {656, 13, 23, 75},
        {3, 1, 60, -177},   {60, 1, 60, -177},  {535, 1, 60, -177}, {470, 30, 33, -3}, {472, 30, 33, -3},
        {637, 32, 32, 9},   {524, 48, 50, 105}, {587, 47, 58, 99},  {588, 47, 58, 99}, {902, 47, 58, 99},
        {88, 1, 5, 21},     {89, 19, 31, 19},   {579, 1, 7, -72},   {584, 1, 9, 116},  {585, 1, 9, 116},
        {591, 1, 7, 141},
    };
    setcalcextra(1);
    for (const auto& f : fams) {
        SCOPED_TRACE("system " + std::to_string(f.sys));
        int32_t zones = 0;
        ASSERT_TRUE(getcoordstrstatus(f.sys, &zones));
        EXPECT_EQ(zones, 1);
        double x, y, e[8];
        const char* t;
        // The first zone exists, the one before it not; the central meridian of the first zone.
        ASSERT_TRUE(coordtransex(f.firstMeridian, 10, nullptr, 6, 1100, 1000, 1000, 0, &x, &y, &t, f.sys, 1100, 1000,
                                 uint16_t(f.first), 0))
            << lastError();
        ASSERT_TRUE(coordcalcextra(e, e + 1, e + 2, e + 3, e + 4, e + 5, e + 6, e + 7));
        EXPECT_NEAR(e[6], f.firstMeridian, 1e-9);
        EXPECT_NEAR(e[7], 0, 1e-9);  // no convergence on the central meridian
        EXPECT_NEAR(x - f.first * 1e6, 500000 - (f.sys == 591 ? 200000 : 0), 1e-3);
        EXPECT_TRUE(coordtransex(f.firstMeridian, 10, nullptr, 6, 1100, 1000, 1000, 0, &x, &y, &t, f.sys, 1100, 1000,
                                 uint16_t(f.last), 0));
        if (f.first > 1) {
            EXPECT_FALSE(coordtransex(9, 10, nullptr, 6, 1100, 1000, 1000, 0, &x, &y, &t, f.sys, 1100, 1000,
                                      uint16_t(f.first - 1), 0));
        }
        EXPECT_FALSE(coordtransex(9, 10, nullptr, 6, 1100, 1000, 1000, 0, &x, &y, &t, f.sys, 1100, 1000,
                                  uint16_t(f.last + 1), 0));
    }
    // Systems without zones.
    for (uint16_t n : {1, 6, 32, 500, 582, 755, 1000}) {
        int32_t zones = 7;
        ASSERT_TRUE(getcoordstrstatus(n, &zones));
        EXPECT_EQ(zones, 0) << n;
    }
    int32_t z;
    EXPECT_FALSE(getcoordstrstatus(4711, &z));
}

TEST_F(GeodesyTest, UnitsNotationsAndFixedReferences) {
    uint16_t std = 0, fixed = 9, none = 9;
    ASSERT_TRUE(getcoordstdunitpar(3, &std, &fixed, &none));
    EXPECT_EQ(std, 1);
    EXPECT_EQ(fixed, 0);
    EXPECT_EQ(none, 0);
    ASSERT_TRUE(getcoordstdunitpar(6, &std, &fixed, &none));
    EXPECT_EQ(none, 1);
    EXPECT_EQ(std, 1000);
    int32_t fix = 5;
    ASSERT_TRUE(getcoordfixref(535, &fix));
    EXPECT_EQ(fix, 1);
    ASSERT_TRUE(getcoordfixref(3, &fix));
    EXPECT_EQ(fix, 0);
    uint16_t ref = 0;
    const char* name = nullptr;
    ASSERT_TRUE(getcoordstdrefsys(535, &ref, &name));
    EXPECT_EQ(ref, 4);
    EXPECT_STREQ(name, "ETRS89");
    // Notation: numeric systems type 0 with the widths of their integer parts,
    // MGRS alphanumeric.
    const char *px, *py, *ph;
    uint16_t wx, wy, wh, type = 9;
    ASSERT_TRUE(getcoordform3d(3, 1000, 1000, &px, &wx, &py, &wy, &ph, &wh, &type));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(wx, 8);  // 32500000
    EXPECT_EQ(wy, 8);
    // The patterns hold the integer digits only; the caller adds decimals.
    EXPECT_EQ(std::string(px), "########");
    EXPECT_EQ(std::string(py), "########");
    EXPECT_EQ(std::string(ph), "#####");
    ASSERT_TRUE(getcoordform3d(6, 1000, 1000, &px, &wx, &py, &wy, &ph, &wh, &type));
    EXPECT_EQ(wx, 4);  // -180
    EXPECT_EQ(wy, 3);  // -90
    ASSERT_TRUE(getcoordform3d(755, 1000, 1000, &px, &wx, &py, &wy, &ph, &wh, &type));
    EXPECT_EQ(type, 1);
    EXPECT_FALSE(getcoordform3d(4711, 1000, 1000, &px, &wx, &py, &wy, &ph, &wh, &type));
}

TEST_F(GeodesyTest, DescriptionsForTheParameterWindow) {
    const char* t = nullptr;
    ASSERT_TRUE(getcoordsys(3, &t));
    std::string d = t;
    EXPECT_NE(d.find("UTM"), std::string::npos);
    EXPECT_NE(d.find("Zones 1 to 60"), std::string::npos);
    // The ellipsoid line as the main window takes it apart: each name follows
    // ":" and two characters and ends before the next blank.
    ASSERT_TRUE(getellsys(1, 10, 2, 6, &t));
    std::string s = t;
    size_t c = s.find(':');
    ASSERT_NE(c, std::string::npos);
    std::string rest = s.substr(c + 3);
    EXPECT_EQ(rest.substr(0, rest.find(' ')), "Bessel1841");
    c = rest.find(':');
    ASSERT_NE(c, std::string::npos);
    rest = rest.substr(c + 3);
    EXPECT_EQ(rest.substr(0, rest.find(' ')), "WGS84");
    ASSERT_TRUE(getrefsys(1, 10, 2, 6, &t, 1));
    std::string r = t;
    EXPECT_NE(r.find("598.1"), std::string::npos);
    EXPECT_NE(r.find("-598.1"), std::string::npos);  // backward parameters with both directions
    ASSERT_TRUE(getrefsys(1, 10, 2, 6, &t, 0));
    EXPECT_EQ(std::string(t).find("-598.1"), std::string::npos);
    EXPECT_FALSE(getellsys(1000, 10, 2, 6, &t));  // special reference on one side only
    const char* v;
    ASSERT_TRUE(getdllversion(&v));
    EXPECT_NE(std::string(v).find("PROJ"), std::string::npos);
    ASSERT_TRUE(getdisclaimer(&v));
    std::string disc = v;
    EXPECT_EQ(disc.substr(0, disc.find("\r\n")).find("Trevanto"), 0u);
    EXPECT_NE(disc.find("\r\n", disc.find("\r\n") + 2), std::string::npos);  // at least three lines
}

namespace {

// Copies the registry into a scratch folder, lets the test break it, and
// restarts the library from there; restores the real registry afterwards.
class BrokenRegistry : public GeodesyTest {
protected:
    void SetUp() override {
        GeodesyTest::SetUp();
        unsetenv("PVX_GEODESY_DIR");
        for (const auto& e : std::filesystem::directory_iterator(geodesy::dataDirectory()))
            std::filesystem::copy(e.path(), dir.path() + e.path().filename().string());
    }
    void TearDown() override {
        geodesy::setDataDirectory("");
        EXPECT_TRUE(setdllinit()) << lastError();
    }
    void replaceLine(const std::string& file, const std::string& startsWith, const std::string& with) {
        std::string all = readFileBytes(dir.file(file)), out;
        size_t pos = 0;
        bool done = false;
        while (pos < all.size()) {
            size_t e = all.find('\n', pos);
            std::string line = all.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
            if (!done && line.rfind(startsWith, 0) == 0) {
                line = with;
                done = true;
            }
            out += line + "\n";
            pos = e == std::string::npos ? all.size() : e + 1;
        }
        ASSERT_TRUE(done);
        writeFileBytes(dir.file(file), out);
    }
    int lineOf(const std::string& file, const std::string& startsWith) {
        std::ifstream in(dir.file(file));
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            if (line.rfind(startsWith, 0) == 0) return n;
        }
        return -1;
    }
    TempDir dir;
};

}  // namespace

TEST_F(BrokenRegistry, AMalformedRowStopsTheStartNamingFileAndLine) {
    struct B {
        const char* file;
        const char* row;
        const char* with;
        const char* words;
    } cases[] = {
        {"coordsystems.txt", "3 |", "3 | proj | +proj=tmerc | 1-60 U | | 10 | 1 | a;b;c | a;b;c | 0 8 8 5 | a;b;c | | x | y",
         "fields"},
        {"coordsystems.txt", "60 |",
         "60 | proj | +proj=tmerc +lon_0={cm} {ell} | 1-60 Q | | 10 | 1 | a;b;c | a;b;c | 0 8 8 5 | a;b;c | | x | y | |",
         "zones"},
        {"coordsystems.txt", "38 |",
         "38 | proj | +proj=nosuchprojection +lon_0={cm} {ell} | 4-9 T | | 351 | 1 | a;b;c | a;b;c | 0 8 8 5 | a;b;c | | x | y | |",
         "PROJ"},
        {"epsg.txt", "25828-25838 |", "25828-25838 | 535 | 4 | 58+ | T | F | 1 | EU | #M", "zones"},
        {"coordsystems.txt", "4 |",
         "4 | proj | +proj=tmerc +lon_0={cm} {ell} | 1-60 G | | 4242 | 1 | a;b;c | a;b;c | 0 8 8 5 | a;b;c | | x | y | |",
         "4242"},
        {"refsystems.txt", "1 |",
         "1 | helmert | 1 | pv 1 2 3 | | | | | DHDN | DHDN | |", "shift"},
        {"ellipsoids.txt", "13 |", "13 | Airy1830 | 637756x | 299.3249646 | | Airy | Airy", "637756x"},
        {"units.txt", "2 |", "3 | 1000 | Kilometer | kilometre", "3"},
        {"epsg.txt", "4326 |", "4326 | 6 | 10 | 1000 | maybe | F | 1000 | - | #I", "nozone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string keep = readFileBytes(dir.file(c.file));
        int line = lineOf(c.file, c.row);
        replaceLine(c.file, c.row, c.with);
        geodesy::setDataDirectory(dir.path());
        EXPECT_FALSE(setdllinit());
        std::string e = lastError();
        EXPECT_NE(e.find(c.file), std::string::npos) << e;
        if (std::string(c.file) != "units.txt") {
            EXPECT_NE(e.find("line " + std::to_string(line)), std::string::npos) << e;
        }
        EXPECT_NE(e.find(c.words), std::string::npos) << e;
        writeFileBytes(dir.file(c.file), keep);
    }
    // A missing file is named too.
    std::filesystem::remove(dir.file("units.txt"));
    geodesy::setDataDirectory(dir.path());
    EXPECT_FALSE(setdllinit());
    EXPECT_NE(lastError().find("units.txt"), std::string::npos);
    // The functions refuse work while the library is not started.
    const char* t;
    EXPECT_FALSE(getcoordname(6, &t));
}

// PROJ reads the definitions on several threads; of two rows it refuses,
// the error still names the first one of the file, wherever each was read.
TEST_F(BrokenRegistry, OfTwoRefusedDefinitionsTheFirstRowIsNamed) {
    const std::string file = "catalogue_coordsystems.txt";
    const int first = lineOf(file, "10 |"), last = lineOf(file, "964 |");
    ASSERT_GT(first, 0);
    ASSERT_GT(last, first);
    replaceLine(file, "964 |",
                "964 | proj | +proj=nosuchprojection {ell} |  |  | 10 | 1 | a;b;c | a;b;c | 0 8 8 5 | a;b;c | | x | y | |");
    replaceLine(file, "10 |",
                "10 | proj | +proj=lcc +lat_1=91 +lat_2=91 {ell} |  |  | 7 | 1 | a;b;c | a;b;c | 0 8 8 5 | a;b;c | | x | y | |");
    geodesy::setDataDirectory(dir.path());
    EXPECT_FALSE(setdllinit());
    const std::string e = lastError();
    EXPECT_NE(e.find(file), std::string::npos) << e;
    EXPECT_NE(e.find("line " + std::to_string(first)), std::string::npos) << e;
    EXPECT_EQ(e.find("line " + std::to_string(last)), std::string::npos) << e;
}

TEST_F(BrokenRegistry, AddingARowIsAllItTakes) {
    std::ofstream(dir.file("coordsystems.txt"), std::ios::app)
        << "4000 | proj | +proj=tmerc +lat_0=0 +lon_0=10.5 +k=1 +x_0=0 +y_0=0 {ell} | | | 1 | 1 | R;H;h | E;N;h | 0 7 8 5 "
           "| #######;########;##### | | Testsystem | Test system | |\n";
    geodesy::setDataDirectory(dir.path());
    ASSERT_TRUE(setdllinit()) << lastError();
    EXPECT_EQ(text(getcoordname, 4000), "Test system");
    double x, y;
    const char* t;
    ASSERT_TRUE(coordtransex(10.5, 50, nullptr, 6, 1, 1000, 1000, 0, &x, &y, &t, 4000, 1, 1000, 1000, 0));
    EXPECT_NEAR(x, 0, 1e-6);
}
