// The library's error texts come from one table keyed by a code: every code
// has a German and an English text, no text stands twice, both languages
// take the same values, and failures still read as they always did.
#include "tests/geodesy/geodesy_fixture.h"
#include "tests/support/testutil.h"

#include "geodesy/errors.h"

#include <set>

namespace {

using geodesy::ErrorCode;

// The value numbers a text takes ("%1" -> 1).
std::set<int> placeholders(const std::string& s) {
    std::set<int> out;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '%' && s[i + 1] >= '1' && s[i + 1] <= '9') out.insert(s[i + 1] - '0');
    return out;
}

bool transform(uint16_t sys, uint16_t ref, double x, double y, uint16_t tSys, uint16_t tRef) {
    double xo = 0, yo = 0;
    const char* t = nullptr;
    return coordtransex(x, y, nullptr, sys, ref, 1000, 1000, 0, &xo, &yo, &t, tSys, tRef, 1000, 1000, 0) != 0;
}

}  // namespace

TEST(ErrorTable, EveryCodeHasBothTextsOnceWithTheSameValues) {
    size_t rows = 0;
    const geodesy::ErrorText* table = geodesy::errorTable(rows);
    ASSERT_EQ(rows, size_t(ErrorCode::Count));
    std::set<std::string> german, english;
    for (size_t i = 0; i < rows; ++i) {
        const geodesy::ErrorText& r = table[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(size_t(r.code), i);
        ASSERT_TRUE(r.de && r.en);
        EXPECT_NE(std::string(r.de), "");
        EXPECT_NE(std::string(r.en), "");
        EXPECT_NE(std::string(r.de), std::string(r.en)) << r.en;
        EXPECT_TRUE(german.insert(r.de).second) << "German text twice: " << r.de;
        EXPECT_TRUE(english.insert(r.en).second) << "English text twice: " << r.en;
        // Both languages take the same values, numbered from 1 without gaps.
        std::set<int> p = placeholders(r.de);
        EXPECT_EQ(p, placeholders(r.en)) << r.en;
        if (!p.empty()) {
            EXPECT_EQ(*p.rbegin(), int(p.size())) << r.en;
        }
        // English texts are plain ASCII apart from the degree and plus-minus signs.
        for (unsigned char c : std::string(r.en))
            EXPECT_TRUE(c < 0x80 || c == 0xB0 || c == 0xB1) << r.en;
    }
}

TEST(ErrorTable, ValuesAreFilledInOnceAndKeepTheirOwnPercentSigns) {
    // A file name that holds "%2" stays as it is.
    EXPECT_EQ(geodesy::errorText(ErrorCode::NtvMissing, false, {"/tmp/a%2b.gsb"}),
              "The NTv2 file /tmp/a%2b.gsb is missing or cannot be read.");
    // A value of two languages (a name, a nested reason) follows the language.
    geodesy::Text2 t = geodesy::errorTexts(ErrorCode::NtvBinaryInvalid,
                                           {"g.gsb", geodesy::errorTexts(ErrorCode::NtvHeaderMissing)});
    EXPECT_EQ(t.de, "Die Datei g.gsb ist keine g\xFCltige bin\xE4re NTv2-Datei: der Dateikopf fehlt.");
    EXPECT_EQ(t.en, "The file g.gsb is not a valid binary NTv2 file: the file header is missing.");
    EXPECT_EQ(geodesy::errorText(ErrorCode::NoSuchZone, false, {7, 3, 1, 60}),
              "Zone 7 does not exist in coordinate system 3 (zones 1 to 60).");
}

TEST_F(GeodesyTest, FailuresGiveTheirTextsInBothLanguages) {
    // An unknown reference system.
    EXPECT_FALSE(transform(6, 9999, 9, 50, 6, 10));
    EXPECT_EQ(lastError(), "The reference system 9999 is unknown.");
    setlanguage(1);
    EXPECT_FALSE(transform(6, 9999, 9, 50, 6, 10));
    EXPECT_EQ(lastError(), "Das Bezugssystem 9999 ist unbekannt.");
    setlanguage(2);

    // A grid that is not in the chosen folder: the file and the folder.
    TempDir dir;
    ASSERT_TRUE(setntvbinautodir(dir.path().c_str())) << lastError();
    EXPECT_FALSE(transform(6, 17, 9, 50, 6, 10));
    EXPECT_EQ(lastError(), "The NTv2 grid file BETA2007.gsb for reference system 17 (DHDN (NTv2 BeTA2007)) was not "
                           "found: looked for in the folder " + dir.path() + ".");
    setlanguage(1);
    EXPECT_FALSE(transform(6, 17, 9, 50, 6, 10));
    EXPECT_EQ(lastError(), "Die NTv2-Gitterdatei BETA2007.gsb f\xFCr das Bezugssystem 17 (DHDN (NTv2 BeTA2007)) wurde "
                           "nicht gefunden: gesucht im Ordner " + dir.path() + ".");
    setlanguage(2);

    // A grid that the registry knows by a name pattern (every edition of the
    // grid serves) is described in words, not by the pattern.
    struct Pattern {
        int ref;
        const char* en;
        const char* de;
    } patterns[] = {
        {86, "The NTv2 grid file (its name begins with \"A66\", contains \"National\" and ends in \".gsb\") for "
             "reference system 86 (AGD66 (NTv2 grid A66 National)) was not found",
         "Die NTv2-Gitterdatei (ihr Name beginnt mit \"A66\", enth\xE4lt \"National\" und endet auf \".gsb\") "
         "f\xFCr das Bezugssystem 86 (AGD66 (NTv2-Gitter A66 National)) wurde nicht gefunden"},
        {43, "The NTv2 grid file (its name begins with \"AT_GIS_GRID\" and ends in \".gsb\") for reference system 43",
         "Die NTv2-Gitterdatei (ihr Name beginnt mit \"AT_GIS_GRID\" und endet auf \".gsb\") f\xFCr das "
         "Bezugssystem 43"},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.ref);
        EXPECT_FALSE(transform(6, uint16_t(p.ref), 140, -30, 6, 10));
        EXPECT_EQ(lastError().find(p.en), 0u) << lastError();
        EXPECT_EQ(lastError().find('*'), std::string::npos) << lastError();
        setlanguage(1);
        EXPECT_FALSE(transform(6, uint16_t(p.ref), 140, -30, 6, 10));
        EXPECT_EQ(lastError().find(p.de), 0u) << lastError();
        setlanguage(2);
    }
    setntvbinautodir("");

    // A reader's reason inside the file's text.
    writeFileBytes(dir.file("text.gsb"), "not a grid\n");
    EXPECT_FALSE(setntvbinaryfile(dir.file("text.gsb").c_str()));
    EXPECT_EQ(lastError(), "The file " + dir.file("text.gsb") +
                               " is not a valid binary NTv2 file: the file header is missing.");

    // An unknown user coordinate system type.
    const char* name = nullptr;
    EXPECT_FALSE(getusercoordtyp(17, &name));
    EXPECT_EQ(lastError(), "There is no user coordinate system type 17 (1 to 16).");
}
