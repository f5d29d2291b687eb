/*
 * Tests how the catalogue loads continent groups, orders and keys their rows per language, builds
 * the unit list, and completes each row's system and reference lists. Each test builds a Catalogue
 * over FakeLibrary's calls, runs an operation through the helpers that set gcLanguage for one
 * call, and reads the public USUAL arrays back as plain vectors. The completion tests derive their
 * expectations from the rows in catalogue::kContinentGroups, so they check the completion rules
 * against the tables rather than against fixed copies. The last test uses the real geodetic
 * library, which setdllinit must initialise first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_tables.h"
#include "catalogue_helpers.h"
#include "geodesy/trevanto.h"

using namespace cattest;
using catalogue::Catalogue;

namespace {

// The two languages with their own texts; the tests show that any other value, including "fra",
// "", "GER" and "xyz", gets the English texts and orders.
const char* const kLanguages[] = {"ger", "eng"};

// Expected facts per group: its number, its key and its row count, where the count includes the
// closing all row.
struct GroupFacts {
    int number;
    const char* key;
    int rows;
};
// The row counts add up to 182; group 8 has an empty key, and because "" is matched like any
// unknown key it also ends in group 8.
const GroupFacts kGroups[] = {{1, "AS", 21}, {2, "AF", 7}, {3, "AA", 15}, {4, "EU", 48},
                              {5, "NA", 70}, {6, "MA", 7}, {7, "SA", 10}, {8, "", 4}};

// Linear search by group number; an unknown number throws, which gtest reports as a failed test
// instead of letting a bad reference reach the table reads.
const catalogue::ContinentGroup& group(int number) {
    for (const auto& g : catalogue::kContinentGroups)
        if (g.number == number) return g;
    throw std::logic_error("no group");
}

// The row's lists as the tables give them, before completion.
bool supplied(const catalogue::CountryRow& r) {
    // A row counts as supplied when its completed counts equal the counts in its table row; the
    // completion test skips any row for which this does not hold.
    return r.pairCount == r.tabledPairCount && r.referenceCount == r.tabledReferenceCount;
}

// The two pairs that completion appends at the very end of every pair list, after any universal
// pairs.
const Pairs kUserPairs = {{1000, 1000}, {1100, 1000}};
// The six references that close every reference list, placed after the 10 that completion ensures.
const Numbers kTrailing = {208, 209, 1100, 1200, 1150, 1000};

// Takes the left list by value, so `own + kUserPairs` builds a new expected sequence and leaves
// both operands unchanged.
Pairs operator+(Pairs a, const Pairs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Same concatenation for reference lists, used as `refs + kTrailing` and for the North America
// display sequences.
Numbers operator+(Numbers a, const Numbers& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// ---------------------------------------------------------------------------
// Continent list, unit list
// ---------------------------------------------------------------------------

TEST(Continents, DisplayOrderTextsAndLibraryLanguage) {
    FakeLibrary lib;
    Catalogue c(lib.calls());
    continents(c, "ger");
    EXPECT_EQ(displayTexts(c._AKONTINENTE),
              (std::vector<std::string>{"Afrikanischer Kontinent", "Asiatischer Kontinent",
                                        "Australasiatischer Kontinent", ansi("Europäischer Kontinent"),
                                        "Nordamerikanischer Kontinent", "Mittelamerika und Karibik",
                                        ansi("Südamerikanischer Kontinent"), "Weltweite Systeme"}));
    // Values are group numbers in display order; German puts Africa (2) before Asia (1), and the
    // English texts keep the same sequence.
    EXPECT_EQ(displayValues(c._AKONTINENTE), (Numbers{2, 1, 3, 4, 5, 6, 7, 8}));
    // "GER" shows that the language match is case-sensitive: only the exact "ger" selects German.
    for (const char* lang : {"eng", "fra", "", "GER"}) {
        continents(c, lang);
        EXPECT_EQ(displayTexts(c._AKONTINENTE),
                  (std::vector<std::string>{"African continent", "Asian continent", "Australasian continent",
                                            "European continent", "North American continent",
                                            "Central America and Caribbean", "South American continent",
                                            "Worldwide systems"}))
            << lang;
        EXPECT_EQ(displayValues(c._AKONTINENTE), (Numbers{2, 1, 3, 4, 5, 6, 7, 8}));
    }
    // One setLanguage call per continents() call: 1 for "ger", 2 for each of the four other
    // strings, so five calls in all.
    EXPECT_EQ(lib.languages, (std::vector<int>{1, 2, 2, 2, 2}));
}

// Each case sets how many units the library names and the expected row count; the list stops at
// the first unnamed number or at 100 rows, so {1000, 100} is capped and {0, 0} stays empty.
TEST(Units, ListEndsAtFirstUnnamedNumberAndAtHundred) {
    struct Case {
        int named;
        std::size_t rows;
    } cases[] = {{37, 37}, {0, 0}, {1, 1}, {99, 99}, {100, 100}, {1000, 100}};
    for (const Case& k : cases) {
        FakeLibrary lib;
        lib.named = k.named;
        Catalogue c(lib.calls());
        units(c, "eng");
        // ASSERT because the loop below indexes rows up to k.rows.
        ASSERT_EQ(c._AEINHEITEN->size(), k.rows) << k.named;
        for (std::size_t i = 0; i < k.rows; ++i) {
            const ARRAY& row = (*c._AEINHEITEN)[i].asArray();
            // FakeLibrary overwrites one buffer on each call, so a stored pointer would make every
            // row read the last name; distinct names per row prove each name was copied.
            EXPECT_EQ((*row)[0].asString(), "U" + std::to_string(i + 1));  // copied, not the library's buffer
            // The value column holds the unit number as a number, 1-based.
            EXPECT_EQ((*row)[1].asNumber(), i + 1.0);
        }
    }
}

TEST(Units, NamesInTheLanguageSetBeforeAndListReplaced) {
    FakeLibrary lib;
    lib.named = 3;
    Catalogue c(lib.calls());
    units(c, "ger");
    // Keeps the old array handle so that the next call can be checked for building a new array
    // instead of refilling this one.
    ARRAY first = c._AEINHEITEN;
    EXPECT_EQ(displayTexts(first), (std::vector<std::string>{"E1", "E2", "E3"}));
    units(c, "eng");
    EXPECT_NE(first, c._AEINHEITEN);
    EXPECT_EQ(displayTexts(c._AEINHEITEN), (std::vector<std::string>{"U1", "U2", "U3"}));
    // Unit names follow the language set just before: "ger" sets 1 and yields "E<n>", "eng" sets 2
    // and yields "U<n>".
    EXPECT_EQ(lib.languages, (std::vector<int>{1, 2}));
}

// ---------------------------------------------------------------------------
// Loading a group
// ---------------------------------------------------------------------------

TEST(SetDatenKont, NumbersKeysAndFallbackToWorldwide) {
    struct Case {
        USUAL arg;
        int result;
    };
    // Numbers 1 to 7 and their exact keys select those groups; everything else falls back to 8,
    // including 0, 9, -1, 1.5, lowercase "eu", an empty string, nil, a logical and an array
    // holding 4.
    const Case cases[] = {
        {1, 1}, {"AS", 1}, {2, 2}, {"AF", 2}, {3, 3}, {"AA", 3}, {4, 4}, {"EU", 4}, {5, 5}, {"NA", 5},
        {6, 6}, {"MA", 6}, {7, 7}, {"SA", 7}, {8, 8}, {0, 8}, {9, 8}, {-1, 8}, {1.5, 8}, {"XX", 8},
        {"eu", 8}, {"", 8}, {USUAL(), 8}, {true, 8}, {makeArrayOf({4}), 8},
    };
    FakeLibrary lib;
    Catalogue c(lib.calls());
    for (const Case& k : cases) {
        EXPECT_EQ(load(c, k.arg, "eng"), k.result);
        std::size_t n = 0;
        // Finds the expected row count of the group that was actually returned, so the fallback
        // cases are checked against group 8's four rows.
        for (const GroupFacts& g : kGroups)
            if (g.number == k.result) n = static_cast<std::size_t>(g.rows);
        // All four arrays hold one entry per row of the loaded group.
        EXPECT_EQ(c._ALAENDERLISTE->size(), n);
        EXPECT_EQ(c._ALAENDERKENNUNG->size(), n);
        EXPECT_EQ(c._AKOORDSYSTEME->size(), n);
        EXPECT_EQ(c._ABEZUGSSYSTEME->size(), n);
    }
    // With no argument the call also falls back to group 8.
    EXPECT_EQ(c.SETDATENKONT(), 8);
    EXPECT_EQ(c._ALAENDERKENNUNG->size(), 4u);
    // load() still sets gcLanguage, so an empty record shows that group loading never calls
    // setLanguage.
    EXPECT_TRUE(lib.languages.empty());  // loading a group asks the library nothing
}

TEST(SetDatenKont, LoadingTwiceGivesIdenticalArrays) {
    for (const char* lang : kLanguages) {
        for (const GroupFacts& g : kGroups) {
            Catalogue c(FakeLibrary().calls());
            load(c, g.number, lang);
            const ARRAY l1 = c._ALAENDERLISTE, k1 = c._ALAENDERKENNUNG, s1 = c._AKOORDSYSTEME,
                        r1 = c._ABEZUGSSYSTEME;
            // Loads a different group in between (2 after group 1, otherwise 1), so the reload
            // cannot reuse what is still loaded.
            load(c, g.number == 1 ? 2 : 1, lang);  // another group in between
            load(c, g.number, lang);
            // Handle inequality shows the arrays are rebuilt; the deepEqual checks show that the
            // intervening load and the second completion leave the contents exactly as the first
            // load produced them.
            EXPECT_NE(s1, c._AKOORDSYSTEME);  // new arrays every time
            EXPECT_TRUE(deepEqual(l1, c._ALAENDERLISTE)) << g.number << lang;
            EXPECT_TRUE(deepEqual(k1, c._ALAENDERKENNUNG)) << g.number << lang;
            EXPECT_TRUE(deepEqual(s1, c._AKOORDSYSTEME)) << g.number << lang;
            EXPECT_TRUE(deepEqual(r1, c._ABEZUGSSYSTEME)) << g.number << lang;
        }
    }
}

TEST(Tables, GroupsRowsAndCommonRows) {
    for (const GroupFacts& f : kGroups) {
        const auto& g = group(f.number);
        EXPECT_STREQ(g.key, f.key);
        // ASSERT because the checks below index positions n - 1 and n - 2.
        ASSERT_EQ(g.rowCount, f.rows);
        for (const char* lang : kLanguages) {
            Catalogue c(FakeLibrary().calls());
            load(c, f.number, lang);
            const int n = f.rows;
            // The all row: last in both orders, key "##".
            EXPECT_EQ(displayValues(c._ALAENDERLISTE).back(), n);
            EXPECT_EQ(displayTexts(c._ALAENDERLISTE).back(),
                      std::string(lang) == "ger" ? "Alle Koordinatensysteme" : "All Coordinate Systems");
            // Keys are stored by data index, so the all row's key is at index n - 1.
            EXPECT_EQ((*c._ALAENDERKENNUNG)[n - 1].asString(), "##");
            // The multinational row (data index 1) second to last, except worldwide.
            if (f.number != 8) {
                // Data index 1 is shown at display position n - 1, just before the all row.
                EXPECT_EQ(displayValues(c._ALAENDERLISTE)[n - 2], 1);
            }
            // Data index 1 ends its own pairs with 33/10.
            Pairs p = pairsOf(c._AKOORDSYSTEME, 1);
            // Only presence of 33/10 in data index 1's pairs is checked, not its position.
            EXPECT_NE(std::find(p.begin(), p.end(), std::make_pair(33, 10)), p.end());
            // Every data index is shown exactly once.
            Numbers v = displayValues(c._ALAENDERLISTE);
            std::sort(v.begin(), v.end());
            // Sorted display values equal 1..n, so the display list is a permutation of the data
            // indexes with no repeats or gaps.
            for (int i = 0; i < n; ++i) EXPECT_EQ(v[i], i + 1);
        }
    }
    // The worldwide group has no multinational row.
    Catalogue c(FakeLibrary().calls());
    load(c, 8, "eng");
    // Checks every key of group 8, the one group excluded from the multinational-position check
    // above.
    for (const USUAL& k : *c._ALAENDERKENNUNG) EXPECT_NE(k.asString(), "#M");
}

TEST(Tables, EveryRowIsSupplied) {
    // Europe and North America give some rows only by their counts; the
    // supplement of the geodetic registry fills them with exactly those counts,
    // so every row of every group holds the lists that its table row counts.
    for (const GroupFacts& f : kGroups) {
        const auto& g = group(f.number);
        // Runs over all rows including the last, which must also be supplied.
        for (int d = 1; d <= g.rowCount; ++d) {
            const auto& r = g.rows[d - 1];
            EXPECT_TRUE(supplied(r)) << f.number << "/" << d;
            // The all row is excluded because its table row may count no lists; completion builds
            // its lists from the other rows.
            if (d < g.rowCount) {
                EXPECT_GT(r.tabledPairCount + r.tabledReferenceCount, 0);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Display orders
// ---------------------------------------------------------------------------

TEST(DisplayOrder, GermanAndEnglishPositions) {
    // Position is the 1-based display position; index is the data index shown there, which stays
    // the same across languages while positions move.
    struct Case {
        int group;
        const char* lang;
        int position;
        std::string text;
        int index;
    };
    // Example: Austria is at position 31 in German as "Österreich" but at position 2 in English,
    // because each language has its own order; "fra" gets the English position.
    const Case cases[] = {
        {4, "ger", 1, "Albanien (AL)", 43},
        {4, "ger", 31, ansi("Österreich (AT)"), 9},
        {4, "ger", 17, "Island (IS)", 46},
        {4, "ger", 18, "Irland / Nord Irland (IE)", 15},
        {4, "ger", 42, ansi("Türkei (TR)"), 42},
        {4, "ger", 43, "Tschechien (CZ)", 14},
        {4, "ger", 47, "Multinationale Koordinatensysteme", 1},
        {4, "eng", 1, "Albania (AL)", 43},
        {4, "eng", 2, "Austria (AT)", 9},
        {4, "eng", 24, "Kosovo (XK)", 47},
        {4, "eng", 25, "Italy (IT)", 11},
        {4, "eng", 15, "Germany (DE) - Lagestatus", 33},
        {4, "fra", 2, "Austria (AT)", 9},
        {4, "ger", 16, ansi("INSPIRE© (Europa)"), 40},
        {4, "ger", 13, "GPS Messungen - ITRS-Epochen", 41},
        {1, "ger", 1, "Afghanistan (AF)", 12},
        {1, "ger", 15, "Sri Lanka (LK)", 9},
        {1, "ger", 16, ansi("Süd-Korea (KR)"), 18},
        {1, "eng", 15, "South-Korea (KR)", 18},
        {1, "eng", 16, "Sri Lanka (LK)", 9},
        {1, "eng", 2, "Arabian Peninsula ((AE,BH,KW,OM,SA)", 8},
        {1, "eng", 11, "North-Korea (KP)", 19},
        {2, "ger", 1, ansi("Französisch Mayotte (YT)"), 3},
        {2, "eng", 3, "Morocco (MA)", 4},
        {2, "eng", 4, "Mauritius (MU)", 6},
        {2, "eng", 5, "South Afrika (ZA)", 5},
        {3, "eng", 1, "Australia (AU) General", 2},
        {3, "ger", 11, "GPS Messungen - ITRS-Epochen", 14},
        {3, "eng", 11, "GPS Measurements - ITRS epochs", 14},
        {5, "ger", 1, ansi("Französisch Saint-Pierre und Miquelon (FX)"), 2},
        {5, "ger", 2, "GPS Messungen - ITRS-Epochen", 68},
        {5, "eng", 1, "Canada Alberta (CA-AB)", 55},
        {5, "eng", 15, "French Saint-Pierre and Miquelon (FX)", 2},
        {5, "eng", 16, "GPS Measurements - ITRS epochs", 68},
        {5, "ger", 70, "Alle Koordinatensysteme", 70},
        {5, "eng", 70, "All Coordinate Systems", 70},
        {6, "ger", 3, "Mexiko (MX)", 6},
        {6, "eng", 4, "USA Puerto Rico (PR)", 4},
        {7, "ger", 4, ansi("Französisch Guayana (GF)"), 2},
        {7, "ger", 5, "Kolumbien (CO)", 6},
        {7, "eng", 4, "Colombia (CO)", 6},
        {7, "eng", 5, "French Guiana (GF)", 2},
        {8, "ger", 2, "Google/OSM Welt/Pixel/Kachel-Koordinaten", 2},
        {8, "eng", 1, "International Coordinate Systems", 1},
    };
    for (const Case& k : cases) {
        Catalogue c(FakeLibrary().calls());
        load(c, k.group, k.lang);
        // Each display row is a [text, data index] pair.
        const ARRAY& row = (*c._ALAENDERLISTE)[k.position - 1].asArray();
        EXPECT_EQ((*row)[0].asString(), k.text) << k.group << " " << k.lang << " " << k.position;
        EXPECT_EQ((*row)[1].asNumber(), k.index) << k.group << " " << k.lang << " " << k.position;
    }
}

TEST(DisplayOrder, NorthAmericaWholeSequences) {
    // The first sixteen display positions differ by language; in English, 2 (Saint-Pierre and
    // Miquelon) and 68 (the GPS row) move from the front to the end of this block.
    Numbers ger = {2, 68, 55, 56, 57, 58, 59, 65, 60, 66, 61, 62, 63, 64, 67, 54};
    Numbers eng = {55, 56, 57, 58, 59, 65, 60, 66, 61, 62, 63, 64, 67, 54, 2, 68};
    // The US block is the same in both languages: data indexes 3 to 26, then 69 (the second US-MN
    // row, per the key test), then 27 to 53, then the multinational row 1 and the all row 70; 16 +
    // 24 + 1 + 27 + 2 = 70.
    Numbers us;
    for (int d = 3; d <= 26; ++d) us.push_back(d);
    us.push_back(69);
    for (int d = 27; d <= 53; ++d) us.push_back(d);
    us.push_back(1);
    us.push_back(70);
    Catalogue c(FakeLibrary().calls());
    load(c, "NA", "ger");
    EXPECT_EQ(displayValues(c._ALAENDERLISTE), ger + us);
    load(c, "NA", "eng");
    EXPECT_EQ(displayValues(c._ALAENDERLISTE), eng + us);
    // An unknown language gets the English order.
    load(c, "NA", "xyz");
    EXPECT_EQ(displayValues(c._ALAENDERLISTE), eng + us);
}

TEST(Keys, RepeatedAndPseudoKeys) {
    // Returns 1-based data indexes whose key equals the given key, so repeated keys show up as
    // several indexes.
    auto indexesOf = [](const ARRAY& keys, const std::string& key) {
        Numbers out;
        for (std::size_t i = 0; i < keys->size(); ++i)
            if ((*keys)[i].asString() == key) out.push_back(static_cast<int>(i + 1));
        return out;
    };
    Catalogue c(FakeLibrary().calls());
    load(c, "EU", "ger");
    // Keys are not unique: DE names four Europe rows, and "#M" names both the multinational row 1
    // and the INSPIRE row 40.
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "DE"), (Numbers{4, 30, 33, 34}));
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "#M"), (Numbers{1, 40}));
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "#W"), (Numbers{41}));
    load(c, "NA", "ger");
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "US-MN"), (Numbers{26, 69}));
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "FX"), (Numbers{2}));
    load(c, "AA", "ger");
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "US-GU"), (Numbers{13}));
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "AU-VI"), (Numbers{9}));
    load(c, "MA", "ger");
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "US-PR"), (Numbers{4}));
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "US-VI"), (Numbers{5}));
    load(c, "SA", "ger");
    EXPECT_EQ(indexesOf(c._ALAENDERKENNUNG, "UR"), (Numbers{3}));
}

// ---------------------------------------------------------------------------
// Completion
// ---------------------------------------------------------------------------

TEST(Completion, EveryRowGivenInFullEndsAsTheRulesSay) {
    for (const char* lang : kLanguages) {
        for (const GroupFacts& f : kGroups) {
            const auto& g = group(f.number);
            Catalogue c(FakeLibrary().calls());
            load(c, f.number, lang);
            for (int d = 1; d < g.rowCount; ++d) {
                const auto& r = g.rows[d - 1];
                // Rows not supplied are skipped because their lists may not match the table row's
                // own lists.
                if (!supplied(r)) continue;
                Pairs own;
                std::set<int> systems;
                // Own pairs are expected in table order at the front of the completed list.
                for (int k = 0; k < r.pairCount; ++k) {
                    own.emplace_back(r.pairs[k].system, r.pairs[k].reference);
                    systems.insert(r.pairs[k].system);
                }
                // Each of 6, 32, 1 and 500 that the row does not already offer is added with
                // reference 10 in this order; e.g. Mauritius offers 6, 32 and 1 with 618, so only
                // 500/10 is added there.
                for (int s : {6, 32, 1, 500})
                    if (!systems.count(s)) own.emplace_back(s, 10);
                Numbers refs(r.references, r.references + r.referenceCount);
                // Reference 10 is appended only if the row does not offer it already, then the six
                // trailing references follow.
                if (std::find(refs.begin(), refs.end(), 10) == refs.end()) refs.push_back(10);
                // Compares whole sequences, so order, duplicates and length must all match the
                // rule.
                EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, d), own + kUserPairs) << f.number << "/" << d;
                EXPECT_EQ(numbersOf(c._ABEZUGSSYSTEME, d), refs + kTrailing) << f.number << "/" << d;
            }
        }
    }
}

TEST(Completion, AfricaAllRow) {
    // Africa's all row is data index 7 and is the same in both languages; each system occurs once,
    // so Mauritius's 60/618 and 3/618 are absent in favour of 60/146 and 3/10.
    const Pairs pairs = {{60, 146},  {34, 148},  {503, 152}, {3, 10},    {738, 275}, {739, 275}, {740, 275},
                         {741, 275}, {614, 275}, {615, 275}, {616, 275}, {617, 275}, {613, 275}, {883, 618},
                         {882, 619}, {884, 622}, {6, 618},   {32, 618},  {1, 618},   {626, 292}, {627, 292},
                         {628, 292}, {629, 292}, {630, 292}, {631, 292}, {632, 292}, {633, 292}, {634, 292},
                         {573, 10},  {51, 10},   {33, 10},   {500, 10},  {1000, 1000}, {1100, 1000}};
    const Numbers refs = {10, 146, 147, 148, 151, 152, 275, 618, 619, 620, 621, 622, 292, 293, 11, 192, 107,
                          208, 209, 1100, 1200, 1150, 1000};
    for (const char* lang : kLanguages) {
        Catalogue c(FakeLibrary().calls());
        load(c, "AF", lang);
        EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 7), pairs) << lang;
        EXPECT_EQ(numbersOf(c._ABEZUGSSYSTEME, 7), refs) << lang;
        // 34 pairs and 23 references: the 6/32/1 pairs carry 618, the added 573, 51 and 33 carry
        // 10, and 500/10 plus the two user pairs close the list.
        EXPECT_EQ(pairs.size(), 34u);
        EXPECT_EQ(refs.size(), 23u);
    }
}

TEST(Completion, SouthAmericaAllRow) {
    // The German pair sequence of South America's all row, data index 10; 28 pairs.
    const Pairs german = {{60, 182},  {579, 258}, {3, 310},   {652, 310}, {653, 314},   {34, 158},  {665, 355},
                          {666, 355}, {667, 355}, {668, 355}, {669, 355}, {697, 356},   {698, 356}, {699, 356},
                          {700, 356}, {701, 355}, {722, 10},  {6, 583},   {903, 688},   {581, 264}, {580, 264},
                          {51, 10},   {33, 10},   {32, 10},   {1, 10},    {500, 10},    {1000, 1000}, {1100, 1000}};
    Catalogue c(FakeLibrary().calls());
    load(c, "SA", "ger");
    EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 10), german);
    Numbers refs = numbersOf(c._ABEZUGSSYSTEME, 10);
    EXPECT_EQ(refs.size(), 63u);
    // The reference list starts with 10, and its last eight entries are 192 and 107 followed by
    // the six trailing references.
    EXPECT_EQ(Numbers(refs.begin(), refs.begin() + 4), (Numbers{10, 182, 257, 263}));
    EXPECT_EQ(Numbers(refs.end() - 8, refs.end()), (Numbers{192, 107, 208, 209, 1100, 1200, 1150, 1000}));

    // English shows Colombia before French Guiana: the same pairs, 34/158 later.
    load(c, "SA", "eng");
    // The English order places Colombia before French Guiana, so the same 28 pairs appear in a
    // different order.
    Pairs english = pairsOf(c._AKOORDSYSTEME, 10);
    EXPECT_EQ(english.size(), 28u);
    using PairSet = std::set<std::pair<int, int>>;
    EXPECT_EQ(PairSet(english.begin(), english.end()), PairSet(german.begin(), german.end()));
    // Position 5 (0-based) holds 665/355 in English, where German has 34/158.
    EXPECT_EQ(english[5], std::make_pair(665, 355));
    EXPECT_EQ(numbersOf(c._ABEZUGSSYSTEME, 10).size(), 63u);
}

TEST(Completion, CentralAmericaAllRow) {
    // No row of group 6 supplies 6, 32 or 1, so the all row gets them with reference 10; 16 pairs
    // in all.
    const Pairs pairs = {{3, 153},  {34, 156}, {577, 580}, {578, 580}, {355, 447}, {386, 581},   {356, 581},  {60, 10},
                         {51, 10},  {33, 10},  {6, 10},    {32, 10},   {1, 10},    {500, 10},    {1000, 1000}, {1100, 1000}};
    const Numbers refs = {10, 153, 156, 155, 154, 580, 579, 250, 251, 252, 253, 254, 255, 256, 72,  66,  68,
                          11, 581, 370, 446, 447, 526, 527, 192, 107, 208, 209, 1100, 1200, 1150, 1000};
    for (const char* lang : kLanguages) {
        Catalogue c(FakeLibrary().calls());
        load(c, 6, lang);
        EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 7), pairs) << lang;
        EXPECT_EQ(numbersOf(c._ABEZUGSSYSTEME, 7), refs) << lang;
    }
}

TEST(Completion, WorldwideAllRow) {
    Pairs pairs = {{3, 10},   {60, 10},  {755, 10}, {661, 10}, {51, 10},  {662, 10}, {663, 10}, {664, 10},
                   {2, 10},   {4, 10},   {504, 10}, {505, 10}, {959, 10}, {960, 10}, {961, 10}, {962, 10},
                   {963, 10}, {964, 10}, {893, 10}, {98, 10},  {52, 10},  {34, 10},  {33, 10},  {582, 265},
                   {952, 265}};
    // Systems 904 to 951 with reference 265 follow 582/265 and 952/265; 25 + 48 + 6 = 79 pairs.
    for (int s = 904; s <= 951; ++s) pairs.emplace_back(s, 265);
    // In the worldwide group 6, 32 and 1 carry 265, taken from a row that offers them, instead of
    // 10.
    pairs = pairs + Pairs{{6, 265}, {32, 265}, {1, 265}, {500, 10}, {1000, 1000}, {1100, 1000}};
    const Numbers refs = {10,  11,  192, 107, 106, 105, 81,   265,  712,  711,  710,
                          709, 708, 208, 209, 1100, 1200, 1150, 1000};
    for (const char* lang : kLanguages) {
        Catalogue c(FakeLibrary().calls());
        // A nil argument falls back to the worldwide group, whose all row is data index 4.
        load(c, USUAL(), lang);
        EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 4), pairs) << lang;
        EXPECT_EQ(pairs.size(), 79u);
        EXPECT_EQ(numbersOf(c._ABEZUGSSYSTEME, 4), refs) << lang;
    }
}

TEST(Completion, AllRowsFollowTheDisplayOrderOfTheLanguage) {
    Catalogue c(FakeLibrary().calls());
    // Asia, German: Afghanistan, Arabian Peninsula, Armenia first; the
    // multinational row's systems and the added ones last.
    load(c, "AS", "ger");
    // Asia's all row is data index 21; its pairs follow the German display order of the rows.
    Pairs asia = pairsOf(c._AKOORDSYSTEME, 21);
    const Pairs asiaFirst = {{3, 10}, {742, 307}, {716, 435}, {717, 435}};
    // The multinational row's 525/192, 60, 51 and 33 come last among the rows' pairs, then 6, 32,
    // 1, 500 with 10 and the user pairs.
    const Pairs asiaLast = {{525, 192}, {60, 10}, {51, 10}, {33, 10},     {6, 10},
                            {32, 10},   {1, 10},  {500, 10}, {1000, 1000}, {1100, 1000}};
    EXPECT_EQ(Pairs(asia.begin(), asia.begin() + 4), asiaFirst);
    EXPECT_EQ(Pairs(asia.end() - 10, asia.end()), asiaLast);
    // Europe: Albania is first in both languages, so system 3 preselects 329.
    for (const char* lang : kLanguages) {
        load(c, "EU", lang);
        Pairs eu = pairsOf(c._AKOORDSYSTEME, 48);
        // Albania is at display position 1 in both languages, so its four pairs, including 3/329,
        // open the all row.
        const Pairs albania = {{889, 4}, {890, 4}, {3, 329}, {4, 328}};
        EXPECT_EQ(Pairs(eu.begin(), eu.begin() + 4), albania) << lang;
    }
    // North America: Saint-Pierre and Miquelon comes first in German,
    // Alberta in English; the all row's preselection for system 3 follows.
    auto preselected = [&](int system) {
        for (const auto& p : pairsOf(c._AKOORDSYSTEME, 70))
            if (p.first == system) return p.second;
        return -1;
    };
    load(c, "NA", "ger");
    // German shows Saint-Pierre and Miquelon first, so system 3 gets 149; English shows Alberta
    // first and gets 72.
    EXPECT_EQ(preselected(3), 149);
    load(c, "NA", "eng");
    EXPECT_EQ(preselected(3), 72);
    // Central America: Guadeloupe at position 1 gives 3/153.
    load(c, "MA", "eng");
    Pairs ma = pairsOf(c._AKOORDSYSTEME, 7);
    // In English Guadeloupe is first, so the all row opens with 3/153.
    EXPECT_EQ(ma.front(), std::make_pair(3, 153));
}

TEST(Completion, EmptyPairListsAndOwnUniversalPairs) {
    Catalogue c(FakeLibrary().calls());
    load(c, "AA", "eng");
    // A row with no pairs of its own gets only the four universal pairs with 10 and the two user
    // pairs.
    const Pairs universal = {{6, 10}, {32, 10}, {1, 10}, {500, 10}, {1000, 1000}, {1100, 1000}};
    // Data indexes 4 and 10 of Australasia are AU-NT and AU-WA; both have empty pair lists.
    EXPECT_EQ((*c._ALAENDERKENNUNG)[3].asString(), "AU-NT");
    EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 4), universal);
    EXPECT_EQ((*c._ALAENDERKENNUNG)[9].asString(), "AU-WA");
    EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 10), universal);

    // Mauritius offers 6, 32 and 1 with its own reference: kept, no x/10.
    load(c, "AF", "eng");
    const Pairs mauritius = {{883, 618}, {882, 619}, {884, 622}, {60, 618},   {3, 618},   {6, 618},
                             {32, 618},  {1, 618},   {500, 10},  {1000, 1000}, {1100, 1000}};
    EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 6), mauritius);
    // North America: the GPS row keeps 6/372, 32/372, 1/372 and gets 500/10
    // only; Saskatchewan offers 3/72 and the added pairs.
    load(c, "NA", "eng");
    // The GPS row, data index 68, offers 6, 32 and 1 with 372, so only 500/10 is added before the
    // user pairs.
    const Pairs gps = {{6, 372}, {32, 372}, {1, 372}, {3, 371}, {500, 10}, {1000, 1000}, {1100, 1000}};
    const Pairs saskatchewan = {{3, 72}, {6, 10}, {32, 10}, {1, 10}, {500, 10}, {1000, 1000}, {1100, 1000}};
    EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 68), gps);
    EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 64), saskatchewan);
    // The worldwide all row takes 6, 32 and 1 from the Google/OSM row.
    load(c, 8, "eng");
    Pairs all = pairsOf(c._AKOORDSYSTEME, 4);
    for (int s : {6, 32, 1}) {
        // Each of 6, 32 and 1 occurs exactly once in the worldwide all row, and that occurrence
        // carries 265.
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [s](auto& p) { return p.first == s; }), 1);
        EXPECT_NE(std::find(all.begin(), all.end(), std::make_pair(s, 265)), all.end());
    }
}

TEST(Completion, ReferenceOfEveryPairIsOffered) {
    // After completion every pair's reference system is in its row's list,
    // in Africa, South America and the rows of Europe given in full; at
    // Pakistan 640/300 and 641/300 name 300, which the row does not offer.
    Catalogue c(FakeLibrary().calls());
    // Africa, South America and Europe, in German; the checks cover every row of each, the all row
    // included.
    for (int number : {2, 7, 4}) {
        load(c, number, "ger");
        for (std::size_t d = 1; d <= c._AKOORDSYSTEME->size(); ++d) {
            Numbers refs = numbersOf(c._ABEZUGSSYSTEME, static_cast<int>(d));
            for (const auto& p : pairsOf(c._AKOORDSYSTEME, static_cast<int>(d)))
                EXPECT_NE(std::find(refs.begin(), refs.end(), p.second), refs.end())
                    << number << "/" << d << " " << p.first << "/" << p.second;
        }
    }
    load(c, "AS", "ger");
    // Pakistan is data index 11 of Asia; its third pair names reference 300, which its reference
    // list does not contain, so the property above is not checked for Asia.
    Numbers pk = numbersOf(c._ABEZUGSSYSTEME, 11);
    EXPECT_EQ(std::find(pk.begin(), pk.end(), 300), pk.end());
    EXPECT_EQ(pairsOf(c._AKOORDSYSTEME, 11)[2], std::make_pair(640, 300));
}

TEST(Completion, RowCountThatTheArraysDoNotHoldChangesNothing) {
    Catalogue c(FakeLibrary().calls());
    load(c, "AF", "eng");
    const ARRAY s = c._AKOORDSYSTEME;
    Catalogue copy(FakeLibrary().calls());
    load(copy, "AF", "eng");
    // Africa has seven rows; 0, -1, 8 and 1000 lie outside 1..7, and completing with them leaves
    // both arrays equal to a fresh load.
    for (int n : {0, -1, 8, 1000}) {
        c.DATENERGAENZ(n);
        EXPECT_TRUE(deepEqual(c._AKOORDSYSTEME, copy._AKOORDSYSTEME)) << n;
        EXPECT_TRUE(deepEqual(c._ABEZUGSSYSTEME, copy._ABEZUGSSYSTEME)) << n;
    }
    // The side copies take the lists and empty the catalogue's arrays; a
    // completion then has nothing to work on.
    c._AKOORDSYSTEME = makeArray();
    c._ABEZUGSSYSTEME = makeArray();
    c.DATENERGAENZ(7);
    EXPECT_TRUE(c._AKOORDSYSTEME->empty());
}

TEST(Units, TheGeodeticLibraryNamesTheUnitsInTheCatalogueLanguage) {
    // The real library must be initialised before any unit names can be read.
    ASSERT_TRUE(setdllinit());
    // The default constructor uses the library's own calls.
    Catalogue c;  // the library itself
    for (const char* lang : kLanguages) {
        units(c, lang);
        ASSERT_FALSE(c._AEINHEITEN->empty()) << lang;
        // The catalogue caps the list at 100 rows, as the FakeLibrary cases show.
        ASSERT_LE(c._AEINHEITEN->size(), 100u);
        // Rows 1 to k are the units the library names, each in the language
        // the catalogue set; the next number is one it does not name.
        setlanguage(std::string(lang) == "ger" ? 1 : 2);
        for (std::size_t i = 0; i < c._AEINHEITEN->size(); ++i) {
            const char* name = nullptr;
            ASSERT_TRUE(getunitname(static_cast<uint16_t>(i + 1), &name));
            EXPECT_EQ(displayTexts(c._AEINHEITEN)[i], name);
            EXPECT_EQ(displayValues(c._AEINHEITEN)[i], static_cast<int>(i + 1));
        }
        const char* name = nullptr;
        // Only a list shorter than the cap must have stopped at an unnamed number; at 100 rows the
        // cap ended it.
        if (c._AEINHEITEN->size() < 100) {
            EXPECT_FALSE(getunitname(static_cast<uint16_t>(c._AEINHEITEN->size() + 1), &name));
        }
    }
}
