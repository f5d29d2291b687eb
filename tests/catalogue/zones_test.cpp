/*
 * Checks the zone lists that Catalogue::DATENSTREIFEN builds for coordinate systems, with texts
 * taken from two language files the fixture writes itself. Each list starts with an automatic row
 * of value 0, followed by one row per zone whose value is the zone number. The fixture swaps the
 * global language table for one built from its temporary directory and restores it afterwards. The
 * type and width members are passed to every call, so tests can change them between calls and see
 * the values written back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "catalogue/catalogue.h"
#include "catalogue_helpers.h"
#include "foundation/language.h"
#include "tests/support/testutil.h"

using namespace cattest;
using catalogue::Catalogue;

namespace {

// A language file of our own with the main window's numbered texts that the
// zone lists use.
const char* const kGerman =
    "[LANGUAGE]\r\nLANG_ISO=ger\r\nLANG_TEXT=Deutsch\r\n\r\n"
    "[DTAKOORDTRANS_STRING]\r\nSTRING_001=Zone\r\nSTRING_002=Automatisch (aus der Koordinate)\r\n"
    "STRING_003=Grad\r\n";
// Uses plain LF line ends where the German file uses CR LF, so both line-end forms must load.
const char* const kEnglish =
    "[LANGUAGE]\nLANG_ISO=eng\nLANG_TEXT=English\n\n"
    "[DTAKOORDTRANS_STRING]\nSTRING_001=Strip\nSTRING_002=Automatic (from the coordinate)\nSTRING_003=deg\n";

// The main window's numbered texts as its language switch loads them.
LanguageTexts loadTexts(const std::string& language) {
    LanguageGuard g(language);
    return GETSPRACHFILETEXT("DTAKOORDTRANS");
}

class Zones : public ::testing::Test {
protected:
    void SetUp() override {
        // The files must exist before the table is built from the directory, and the table must be
        // in place before the texts are loaded.
        writeFileBytes(dir.file("pvx_ger.lng"), kGerman);
        writeFileBytes(dir.file("pvx_eng.lng"), kEnglish);
        // Restored in TearDown so later tests do not see the temporary languages.
        savedTable = gaLanguages;
        gaLanguages = buildLanguageTable(dir.path());
        german = loadTexts("ger");
        english = loadTexts("eng");
    }
    void TearDown() override { gaLanguages = savedTable; }
    // Hands over the fixture's type and width members so the callee can write back into them, as
    // UserDefinedSystems checks for width1.
    ARRAY zones(uint16_t system, const LanguageTexts& texts) {
        return Catalogue::DATENSTREIFEN(system, texts, type1, width1, type2, width2);
    }
    ARRAY zones(uint16_t system) { return zones(system, german); }
    std::string label(const ARRAY& rows, int zone) {
        for (const USUAL& r : *rows)
            if ((*r.asArray())[1].asNumber() == zone) return (*r.asArray())[0].asString();
        return "<none>";
    }

    TempDir dir;
    std::vector<LANGUAGEROW> savedTable;
    LanguageTexts german, english;
    // The first pair drives system 1000 and the second pair system 1100.
    uint16_t type1 = 2, type2 = 2;
    double width1 = 6.0, width2 = 6.0;
};

}  // namespace

TEST_F(Zones, TextsComeFromTheLanguageFile) {
    ASSERT_EQ(german(1), "Zone");
    // The file defines only texts 1 to 3, so text 4 falls back to a dash.
    EXPECT_EQ(german(4), "-");
    ARRAY g = zones(637, german);
    ARRAY e = zones(637, english);
    EXPECT_EQ(displayTexts(g), (std::vector<std::string>{"Automatisch (aus der Koordinate)", "Zone 32 (9 Grad E)"}));
    EXPECT_EQ(displayTexts(e), (std::vector<std::string>{"Automatic (from the coordinate)", "Strip 32 (9 deg E)"}));
    EXPECT_EQ(displayValues(g), (Numbers{0, 32}));
}

TEST_F(Zones, SystemsWithoutFamilyGiveEmptyList) {
    // Covers the ends of the 16-bit range and the neighbours of user system 1000; each list must
    // exist but be empty.
    for (uint16_t s : {0, 1, 5, 6, 32, 500, 999, 1001, 65535}) {
        ARRAY rows = zones(s);
        ASSERT_TRUE(rows);
        EXPECT_TRUE(rows->empty()) << s;
    }
}

// Every family: zone range, first and last meridian, and the form.
TEST_F(Zones, EveryFamilyOfTheTable) {
    struct Case {
        std::vector<uint16_t> systems;
        int first, last;
        const char* firstLabel;
        const char* lastLabel;
    };
    const Case cases[] = {
        {{2}, 1, 120, "Zone 1 (3 Grad E)", "Zone 120 (0 Grad W)"},
        {{38, 96}, 4, 9, "Zone 4 (12 Grad E)", "Zone 9 (27 Grad E)"},
        {{466}, 1, 4, "Zone 1 (3 Grad E)", "Zone 4 (12 Grad E)"},
        {{583}, 2, 4, "Zone 2 (6 Grad E)", "Zone 4 (12 Grad E)"},
        {{638}, 3, 4, "Zone 3 (9 Grad E)", "Zone 4 (12 Grad E)"},
        {{468, 494}, 1, 6, "Zone 1 (3 Grad E)", "Zone 6 (18 Grad E)"},
        {{478, 479, 480, 481, 484, 486}, 3, 6, "Zone 3 (9 Grad E)", "Zone 6 (18 Grad E)"},
        {{534, 625}, 5, 8, "Zone 5 (15 Grad E)", "Zone 8 (24 Grad E)"},
        {{575}, 5, 6, "Zone 5 (15 Grad E)", "Zone 6 (18 Grad E)"},
        {{523}, 34, 39, "Zone 34/481 (102 Grad E)", "Zone 39/502 (117 Grad E)"},
        {{655}, 25, 45, "Zone 25 - CM75E (75 Grad E)", "Zone 45 - CM135E (135 Grad E)"},
        {{751}, 7, 13, "Zone 7 - 3GK 21E (21 Grad E)", "Zone 13 - 3GK 39E (39 Grad E)"},
        {{4}, 1, 60, "Zone 1 (3 Grad E)", "Zone 60 (3 Grad W)"},
        {{97}, 2, 5, "Zone 2 (9 Grad E)", "Zone 5 (27 Grad E)"},
        {{100}, 3, 6, "Zone 3 (15 Grad E)", "Zone 6 (33 Grad E)"},
        {{485}, 2, 3, "Zone 2 (9 Grad E)", "Zone 3 (15 Grad E)"},
        {{656}, 13, 23, "Zone 13 - CM75E (75 Grad E)", "Zone 23 - CM135E (135 Grad E)"},
        {{3, 60, 535}, 1, 60, "Zone 1 (177 Grad W)", "Zone 60 (177 Grad E)"},
        {{470, 472}, 30, 33, "Zone 30 (3 Grad W)", "Zone 33 (15 Grad E)"},
        {{637}, 32, 32, "Zone 32 (9 Grad E)", "Zone 32 (9 Grad E)"},
        {{524}, 48, 50, "Zone 48 (105 Grad E)", "Zone 50 (117 Grad E)"},
        {{587, 588, 902}, 47, 58, "Zone 47 (99 Grad E)", "Zone 58 (165 Grad E)"},
        {{88}, 1, 5, "Zone 1 (21 Grad E)", "Zone 5 (33 Grad E)"},
        {{89}, 19, 31, "Zone 19 (19 Grad E)", "Zone 31 (31 Grad E)"},
        {{579}, 1, 7, "Zone 1 (72 Grad W)", "Zone 7 (54 Grad W)"},
        {{584, 585}, 1, 9, "Zone 1 (116 Grad E)", "Zone 9 (156 Grad E)"},
        {{591}, 1, 7, "Zone 54/2[1] (141 Grad E)", "Zone 56/2[7] (153 Grad E)"},
    };
    for (const Case& k : cases) {
        ARRAY reference;
        for (uint16_t s : k.systems) {
            ARRAY rows = zones(s);
            // One row per zone plus the automatic row, e.g. system 523 with zones 34 to 39 gives
            // 39 - 34 + 2 = 7 rows.
            ASSERT_EQ(rows->size(), static_cast<std::size_t>(k.last - k.first + 2)) << s;
            EXPECT_EQ(label(rows, 0), "Automatisch (aus der Koordinate)") << s;
            EXPECT_EQ((*(*rows)[0].asArray())[1].asNumber(), 0) << s;
            Numbers values = displayValues(rows);
            // Index 0 is the automatic row, so zone z sits at index z - first + 1.
            for (int z = k.first; z <= k.last; ++z) EXPECT_EQ(values[z - k.first + 1], z) << s;
            EXPECT_EQ(displayTexts(rows)[1], k.firstLabel) << s;
            EXPECT_EQ(displayTexts(rows).back(), k.lastLabel) << s;
            // The systems of one row of the family table share their list.
            if (reference) {
                EXPECT_TRUE(deepEqual(reference, rows)) << s;
            }
            reference = rows;
        }
    }
}

TEST_F(Zones, MeridiansAcrossTheDateLineAndGreenwich) {
    // The labels show the wrap at the date line: system 2 steps 3 degrees, so zone 61 lies at 183
    // E and reads 177 W, and zone 120 at 360 reads 0 W.
    ARRAY two = zones(2);
    EXPECT_EQ(label(two, 60), "Zone 60 (180 Grad E)");
    EXPECT_EQ(label(two, 61), "Zone 61 (177 Grad W)");
    EXPECT_EQ(label(two, 120), "Zone 120 (0 Grad W)");
    // Zone 30 lies at 3 W and zone 31 at 3 E, on either side of Greenwich.
    ARRAY utm = zones(3);
    EXPECT_EQ(label(utm, 30), "Zone 30 (3 Grad W)");
    EXPECT_EQ(label(utm, 31), "Zone 31 (3 Grad E)");
    ARRAY gk = zones(4);
    EXPECT_EQ(label(gk, 30), "Zone 30 (177 Grad E)");
    EXPECT_EQ(label(gk, 31), "Zone 31 (177 Grad W)");
    EXPECT_EQ(label(zones(523), 35), "Zone 35/482 (105 Grad E)");
    EXPECT_EQ(label(zones(523), 36), "Zone 36/491 (108 Grad E)");
    ARRAY named = zones(591);
    EXPECT_EQ(displayTexts(named)[1], "Zone 54/2[1] (141 Grad E)");  // the grid's real meridian
    // The value stays the plain zone number even though the label carries the grid name.
    EXPECT_EQ(displayValues(named)[1], 1);
    EXPECT_EQ(label(zones(656), 14), "Zone 14 - CM81E (81 Grad E)");
}

TEST_F(Zones, UserDefinedSystems) {
    // Type 2 with width 0: the width becomes 6, 60 zones in the short form.
    width1 = 0.0;
    ARRAY rows = zones(1000);
    // The width of 0 was written back as 6.
    EXPECT_EQ(width1, 6.0);
    ASSERT_EQ(rows->size(), 61u);
    EXPECT_EQ(displayTexts(rows)[1], "Zone 1");
    EXPECT_EQ(displayTexts(rows).back(), "Zone 60");
    EXPECT_EQ(displayValues(rows).back(), 60);

    // System 1100 follows its own type and width.
    width2 = 3.0;
    // A width of 3 gives 360 / 3 = 120 zones plus the automatic row.
    EXPECT_EQ(zones(1100)->size(), 121u);
    type2 = 3;
    width2 = 0.0;
    EXPECT_TRUE(zones(1100)->empty());
    EXPECT_EQ(width2, 0.0);  // another type leaves the width alone
    // Changing system 1100's settings does not affect system 1000.
    EXPECT_EQ(zones(1000)->size(), 61u);

    struct Case {
        double width;
        std::size_t rows;
    } cases[] = {
        {-6.0, 1},           // a negative width gives the first row alone
        {7.0, 52},           // 360 / 7 cut to 51 zones
        {360.0, 2},          // one zone
        {400.0, 1},          // less than one zone
        {0.36, 1001},        // zone numbers of four digits are written whole
        {1e-9, 32767},       // capped at the largest 16-bit count
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 1},
    };
    // type1 was never changed above, so this only makes the loop's starting type explicit.
    type1 = 2;
    for (const Case& k : cases) {
        width1 = k.width;
        ARRAY r = zones(1000);
        EXPECT_EQ(r->size(), k.rows) << k.width;
        // The automatic row with value 0 is present even when it is the only row.
        EXPECT_EQ(displayValues(r)[0], 0);
    }
    width1 = 0.36;
    // 360 / 0.36 = 1000 zones, and the last label prints all four digits.
    EXPECT_EQ(displayTexts(zones(1000)).back(), "Zone 1000");
    type1 = 0;
    EXPECT_TRUE(zones(1000)->empty());
}

TEST_F(Zones, TextsNotLoadedReadAsDashes) {
    // Texts not loaded read "-", as the language look-up gives them.
    ARRAY rows = Catalogue::DATENSTREIFEN(637, LanguageTexts(), type1, width1, type2, width2);
    // Every text lookup yields a dash, including the word for degree inside the label.
    EXPECT_EQ(displayTexts(rows), (std::vector<std::string>{"-", "- 32 (9 - E)"}));
}
