// The main window's selections: the system settings string, continents and
// countries, system and zone lists, notation hint, units, zone-prefixed
// eastings, reference matching and the selection chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

// Any value that is not a number reads as -1, so it never equals a list value or id that these
// tests look for; a fractional number is cut toward zero, so 3.9 reads as 3.
int num(const USUAL& v) {
    return v.isNumber() ? static_cast<int>(v.asNumber()) : -1;
}

// Gathers every row's value in list order, rows counted from 1 to ITEMCOUNT, so tests can compare
// a whole list with an expected vector.
std::vector<int> values(const LISTBOX* l) {
    std::vector<int> v;
    for (int i = 1; i <= l->ITEMCOUNT(); ++i)
        v.push_back(num(l->GETITEMVALUE(i)));
    return v;
}

// The (last) row, from 1, of a list that holds the value; 0 for none.
int rowWith(const LISTBOX* l, int value) {
    // The loop keeps overwriting found rather than returning early, and rows start at 1, so 0 can
    // only mean that no row matched.
    int found = 0;
    for (int i = 1; i <= l->ITEMCOUNT(); ++i)
        if (num(l->GETITEMVALUE(i)) == value)
            found = i;
    return found;
}

// n counts from 1 like the list rows, hence the minus one: row(a, 4) reads element 3. n must lie
// between 1 and the array's size.
ARRAY row(const ARRAY& a, int n) {
    return (*a)[static_cast<std::size_t>(n) - 1].asArray();
}

// Each row of a pairs catalogue is an array of pairs whose element 0 is the system number, so this
// yields the system a country offers first, the one a fresh selection falls back to.
int firstPairSystem(const ARRAY& pairs) {
    return num((*(*pairs)[0].asArray())[0]);
}

// True only when getcoordstrstatus succeeds and reports a nonzero zone flag;
// EmptyStringGivesTheLocaleDefaults uses it to foresee which zone row is current.
bool zoned(int system) {
    int32_t z = 0;
    return getcoordstrstatus(static_cast<uint16_t>(system), &z) && z;
}

class SelectionTest : public mainwintest::MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        language = 0x0407;  // German (Germany)
        // The reader captures this and reads the members at each call, so a test that later
        // changes language or systemLanguage is heard on the next GETUSERLAND without installing a
        // new reader.
        DTAKOORDTRANS::setLanguageIdReader([this](bool system) { return system ? systemLanguage : language; });
    }
    void TearDown() override {
        // Installing an empty reader leaves no reader that still captures this fixture once the
        // fixture is destroyed.
        DTAKOORDTRANS::setLanguageIdReader({});
        MainWinTest::TearDown();
    }
    uint16_t language = 0;
    // Only returned when the window asks for the system's language;
    // LocaleGivesDefaultContinentAndCountry changes it for its last check.
    uint16_t systemLanguage = 0x0409;
};

// ---------------------------------------------------------------- locale

TEST_F(SelectionTest, LocaleGivesDefaultContinentAndCountry) {
    DTAKOORDTRANS& w = makeMain(false);
    struct Case {
        uint16_t id;
        int continent, index;
    } cases[] = {
        {0x0407, 4, 4},   {0x0409, 5, 3},  {0x0809, 4, 6},  {0x0C09, 3, 2},  {0x1009, 5, 55}, {0x080A, 6, 6},
        {0x2C0A, 7, 4},   {0x0C0A, 4, 17}, {0x0416, 7, 5},  {0x0816, 4, 16}, {0x0C0C, 5, 55}, {0x040C, 4, 5},
        {0x1801, 2, 4},   {0x0401, 1, 8},  {0x0C01, 2, 1},  {0x0801, 1, 1},  {0x0411, 1, 4},  {0x0436, 2, 5},
        {0x0435, 4, 1},   {0x0400, 4, 1},  {0x0041C, 4, 43},
    };
    // Each case only changes the id the reader returns and asks again; std::hex makes a failure
    // print the id the way the table writes it. The entry 0x0041C is the same number as 0x041C.
    for (const Case& c : cases) {
        language = c.id;
        uint16_t k = 0, i = 0;
        w.GETUSERLAND(k, i);
        EXPECT_EQ(k, c.continent) << std::hex << c.id;
        EXPECT_EQ(i, c.index) << std::hex << c.id;
    }
    // Neutral language with the system-default sublanguage asks the system.
    language = 0x0800;
    // The neutral id 0x0800 makes the window ask for the system language, so continent 4 and index
    // 11 must come from this value and not from language.
    systemLanguage = 0x0410;
    uint16_t k = 0, i = 0;
    w.GETUSERLAND(k, i);
    EXPECT_EQ(k, 4);
    EXPECT_EQ(i, 11);
}

// ---------------------------------------------------------------- settings string

TEST_F(SelectionTest, EmptyStringGivesTheLocaleDefaults) {
    DTAKOORDTRANS& w = makeMain();
    // Any other text shows whether SYSTEMEINSTELLUNG rewrote the comment: an empty string replaces
    // it with "Text 47".
    ownOf(w)._CHKOM = "mine";
    w.SYSTEMEINSTELLUNG("", 0, true);
    EXPECT_EQ(ownOf(w)._CHKOM, "Text 47");
    // Both sides must come out alike, so each pass picks that side's controls and catalogue arrays
    // and runs the same checks.
    for (bool source : {true, false}) {
        COMBOBOX* kont = source ? controlsOf(w).oDCCOMKONTQ : controlsOf(w).oDCCOMKONTZ;
        COMBOBOX* land = source ? controlsOf(w).oDCCOMLANDQ : controlsOf(w).oDCCOMLANDZ;
        COMBOBOX* koord = source ? controlsOf(w).oDCCOMKOORDQ : controlsOf(w).oDCCOMKOORDZ;
        COMBOBOX* bez = source ? controlsOf(w).oDCCOMBEZQ : controlsOf(w).oDCCOMBEZZ;
        COMBOBOX* str = source ? controlsOf(w).oDCCOMSTRQ : controlsOf(w).oDCCOMSTRZ;
        CHECKBOX* ohne = source ? controlsOf(w).oDCOHNESTRQ : controlsOf(w).oDCOHNESTRZ;
        const ARRAY& pairs = source ? selectionOf(w)._AKOORDSYSTEMEQ : selectionOf(w)._AKOORDSYSTEMEZ;
        const ARRAY& refs = source ? selectionOf(w)._ABEZUGSSYSTEMEQ : selectionOf(w)._ABEZUGSSYSTEMEZ;
        EXPECT_EQ(num(kont->VALUE()), 4);
        EXPECT_EQ(num(land->VALUE()), 4);
        // Row 4 is the locale's country index: the system is the first pair of that row and the
        // reference is the first entry of the same row in the reference catalogue.
        EXPECT_EQ(num(koord->VALUE()), firstPairSystem(row(pairs, 4)));
        EXPECT_EQ(num(bez->VALUE()), num((*row(refs, 4))[0]));
        // A zoned system selects row 1, the automatic zone; any other system selects the last row,
        // the single no-zone entry that ZoneListKeepsOneNoZoneEntry shows being appended.
        EXPECT_EQ(str->CURRENTITEMNO(), zoned(num(koord->VALUE())) ? 1 : str->ITEMCOUNT());
        EXPECT_FALSE(ohne->CHECKED());
    }
}

TEST_F(SelectionTest, UnreadableStringsFallBackToTheDefault) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("", 0, true);
    // The defaults rebuilt as a string, so each case below can be compared with one value instead
    // of with every list.
    const std::string expected = w.buildSystemSetting();
    struct Case {
        std::string setting;
        bool marksComment;
    } cases[] = {
        {std::string(50, ' '), true},
        {std::string(49, '0'), true},
        {std::string(51, '0'), true},
        {std::string(42, ' '), false},
    };
    for (const Case& c : cases) {
        // A different valid selection is applied before each case, so a match with expected proves
        // that the bad string itself restored the defaults and did not just leave the earlier
        // state in place.
        w.SYSTEMEINSTELLUNG("000800010006001000000000F000800010006001000000000F", 0, true);
        ownOf(w)._CHKOM = "mine";
        w.SYSTEMEINSTELLUNG(c.setting, 0, true);
        EXPECT_EQ(w.buildSystemSetting(), expected) << "length " << c.setting.size();
        // The three 50-length-like cases mark the comment; the 42-length string does not, since 42
        // is an accepted older length and not a failure.
        EXPECT_EQ(ownOf(w)._CHKOM, c.marksComment ? "Text 47" : "mine") << "length " << c.setting.size();
    }
}

TEST_F(SelectionTest, BuiltStringAppliesBackToTheSameSelection) {
    DTAKOORDTRANS& w = makeMain();
    // A zoned system of the worldwide international row with a real zone
    // and the without-zone-number flag on the source side.
    w.SYSTEMEINSTELLUNG("000800010003001000010033T000400040006001000000000F", 0, true);
    ASSERT_EQ(num(w.COMKOORDQ()), 3);
    EXPECT_EQ(num(w.COMSTRQ()), 33);
    EXPECT_TRUE(controlsOf(w).oDCOHNESTRQ->CHECKED());
    EXPECT_TRUE(controlsOf(w).oDCOHNESTRQ->ISENABLED());
    EXPECT_TRUE(selectionOf(w)._LSTREIFENQUELL);
    const std::string built = w.buildSystemSetting();
    // The built string is always two 25-character halves, source first, whatever length it was
    // read from.
    EXPECT_EQ(built.size(), 50u);
    EXPECT_EQ(built.substr(0, 25), "000800010003001000010033T");
    EXPECT_EQ(built.substr(25, 8), "00040004");
    // Geographic coordinates have no unit and no zones.
    EXPECT_EQ(built.substr(25 + 16), "10001000F");

    // Resetting to the defaults first means the final equality proves that applying built restores
    // the selection, not that it was simply kept.
    w.SYSTEMEINSTELLUNG("", 0, true);
    w.SYSTEMEINSTELLUNG(built, 0, false);
    EXPECT_EQ(w.buildSystemSetting(), built);
}

TEST_F(SelectionTest, ZoneAndFlagFallbacks) {
    DTAKOORDTRANS& w = makeMain();
    struct Case {
        const char* half;
        int zone;
        bool ticked;
    } cases[] = {
        {"000800010003001000010361T", 0, false},  // out of range: automatic, box off
        {"000800010003001000010000T", 0, false},
        {"00080001000300100001-005T", 0, false},
        {"000800010003001000010012t", 12, false},  // only "T" ticks
        {"000800010003001000010012T", 12, true},
        {"000800010006001000010033T", 1000, false},  // no zones: the no-zone entry
    };
    for (const Case& c : cases) {
        // Mode 1 with a zero-filled target half applies only the source half, as
        // SourceOnlyStringLeavesTheTargetAlone shows, so each case checks just the source zone
        // list and box.
        w.SYSTEMEINSTELLUNG(std::string(c.half) + std::string(25, '0'), 1, false);
        // Zones 361, 0000 and -005 all fall back to 0, the automatic entry, and leave the box
        // unticked; a system without zones shows 1000, the no-zone value.
        EXPECT_EQ(num(w.COMSTRQ()), c.zone) << c.half;
        EXPECT_EQ(controlsOf(w).oDCOHNESTRQ->CHECKED(), c.ticked) << c.half;
    }
}

TEST_F(SelectionTest, OlderLengthsAreConverted) {
    DTAKOORDTRANS& w = makeMain();
    // 42: no units; both sides keep their numbers.
    w.SYSTEMEINSTELLUNG("00080001000300100012F00080001000600100000F" + std::string(), 0, false);
    // The 42-character form has two 21-character halves with no unit field; the source unit is
    // expected to come out as 1 although the string names none.
    EXPECT_EQ(num(w.COMKOORDQ()), 3);
    EXPECT_EQ(num(w.COMSTRQ()), 12);
    EXPECT_EQ(num(w.COMEINHQ()), 1);
    EXPECT_EQ(num(w.COMKOORDZ()), 6);
    // 32: the target goes to the worldwide group, its country kept.
    w.SYSTEMEINSTELLUNG("0004000400060010" "000100060010" "0000", 0, false);
    // For the 32-character form the target is expected in continent 8, country 1, with system 6,
    // while the source stays in continent 4.
    EXPECT_EQ(num(w.COMKONTZ()), 8);
    EXPECT_EQ(num(w.COMLANDZ()), 1);
    EXPECT_EQ(num(w.COMKOORDZ()), 6);
    EXPECT_EQ(num(w.COMKONTQ()), 4);
}

TEST_F(SelectionTest, CountryFallbacks) {
    DTAKOORDTRANS& w = makeMain();
    // Country 0 in another continent takes the locale's index (Germany: 4).
    w.SYSTEMEINSTELLUNG("000700000000000000000000F" + std::string(25, '0'), 1, false);
    // The string names continent 7 with country 0, so the country is the locale's index, 4 for the
    // German id set in SetUp.
    EXPECT_EQ(num(w.COMKONTQ()), 7);
    EXPECT_EQ(num(w.COMLANDQ()), 4);
    // A group without that index: the multinational row stands in.
    language = 0x0413;  // Dutch: Europe, index 8; worldwide has 4 rows
    w.SYSTEMEINSTELLUNG("000800000000000000000000F" + std::string(25, '0'), 1, false);
    EXPECT_EQ(num(w.COMKONTQ()), 8);
    EXPECT_EQ(num(w.COMLANDQ()), 1);
    // A positive CURRENTITEMNO shows that a row is truly selected in the list, not only a value
    // written into it.
    EXPECT_GT(controlsOf(w).oDCCOMLANDQ->CURRENTITEMNO(), 0);
    // A system the country does not offer gives its first, the reference is
    // still taken from the country's list.
    w.SYSTEMEINSTELLUNG("0008000199990010" "00010000F" + std::string(25, '0'), 1, false);
    // The system number is not offered, so the first pair of row 1 is taken, row 1 being the
    // multinational row chosen just above.
    EXPECT_EQ(num(w.COMKOORDQ()), firstPairSystem(row(selectionOf(w)._AKOORDSYSTEMEQ, 1)));
    EXPECT_EQ(num(w.COMBEZQ()), 10);
}

TEST_F(SelectionTest, SourceOnlyStringLeavesTheTargetAlone) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000800010006001000000000F000400040006001000000000F", 0, false);
    // Chars 25 on are the target half; they must come through the source-only call unchanged.
    const std::string before = w.buildSystemSetting().substr(25);
    w.SYSTEMEINSTELLUNG("000800010032001000000000F" + std::string(25, '0'), 1, true);
    EXPECT_EQ(num(w.COMKOORDQ()), 32);
    EXPECT_EQ(w.buildSystemSetting().substr(25), before);
    // Applying the source half leaves the source easting field empty.
    EXPECT_TRUE(w.KOORDQX().asString().empty());
}

// ---------------------------------------------------------------- lists

TEST_F(SelectionTest, AllRowIsSortedExceptTheAppendedEntries) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000400000000000000000000F" + std::string(25, '0'), 1, false);
    // The catalogue's last row is the all row, so its 1-based number equals the size of the pairs
    // array.
    const int all = static_cast<int>(selectionOf(w)._AKOORDSYSTEMEQ->size());
    w.COMLANDQ(USUAL(all));
    // Changing the country value alone does not refresh the system list; KOORDQUELL rebuilds it
    // from the chosen row.
    w.KOORDQUELL();
    const std::vector<int> systems = values(controlsOf(w).oDCCOMKOORDQ);
    ASSERT_GE(systems.size(), 3u);
    // The last two rows are 1000 and then 1100, appended after the sorted part.
    EXPECT_EQ(systems[systems.size() - 2], 1000);
    EXPECT_EQ(systems.back(), 1100);
    // Neighbouring item texts are compared as strings, so the all row is sorted by what it shows,
    // not by system number; the two appended rows at the end are left out.
    for (int i = 2; i < controlsOf(w).oDCCOMKOORDQ->ITEMCOUNT() - 2; ++i)
        EXPECT_LE(controlsOf(w).oDCCOMKOORDQ->GETITEM(i - 1), controlsOf(w).oDCCOMKOORDQ->GETITEM(i));
    const std::vector<int> refs = values(controlsOf(w).oDCCOMBEZQ);
    ASSERT_GE(refs.size(), 6u);
    // The reference list also ends in fixed entries, and these six must come in exactly this
    // order.
    EXPECT_EQ(std::vector<int>(refs.end() - 6, refs.end()), (std::vector<int>{208, 209, 1100, 1200, 1150, 1000}));

    // Another row keeps the catalogue's order.
    w.COMLANDQ(USUAL(4));
    w.KOORDQUELL();
    std::vector<int> catalogue;
    // The expected list is built straight from row 4's pairs, so any reordering of a country row
    // would fail here.
    for (const USUAL& p : *row(selectionOf(w)._AKOORDSYSTEMEQ, 4))
        catalogue.push_back(num((*p.asArray())[0]));
    EXPECT_EQ(values(controlsOf(w).oDCCOMKOORDQ), catalogue);
}

TEST_F(SelectionTest, ZoneListKeepsOneNoZoneEntry) {
    DTAKOORDTRANS& w = makeMain();
    // Mode 2 with a zero source half applies only the target; zone 0000 asks for the automatic
    // zone.
    w.SYSTEMEINSTELLUNG(std::string(25, '0') + "000800010003001000010000F", 2, false);
    ASSERT_TRUE(selectionOf(w)._LSTREIFENZIEL);
    // A zoned system lists 61 rows with row 1, "Text 2", selected, and the zone-number box is
    // disabled while the zone is automatic.
    EXPECT_EQ(controlsOf(w).oDCCOMSTRZ->ITEMCOUNT(), 61);
    EXPECT_EQ(controlsOf(w).oDCCOMSTRZ->CURRENTITEMNO(), 1);
    EXPECT_EQ(controlsOf(w).oDCCOMSTRZ->GETITEM(1), "Text 2");
    EXPECT_TRUE(controlsOf(w).oDCCOMSTRZ->ISENABLED());
    EXPECT_FALSE(controlsOf(w).oDCOHNESTRZ->ISENABLED());  // automatic zone

    // Two passes with two unzoned systems: after the second the list still has 62 rows, so the
    // no-zone entry, value 1000 and text "Text 4", is appended only once and not once per switch.
    for (int pass = 0; pass < 2; ++pass) {
        w.COMKOORDZ(USUAL(pass == 0 ? 6 : 32));
        w.STREIFENZIEL();
        w.STRNUMZIEL();
        EXPECT_FALSE(selectionOf(w)._LSTREIFENZIEL);
        EXPECT_EQ(controlsOf(w).oDCCOMSTRZ->ITEMCOUNT(), 62);
        EXPECT_EQ(num(controlsOf(w).oDCCOMSTRZ->GETITEMVALUE(62)), 1000);
        EXPECT_EQ(controlsOf(w).oDCCOMSTRZ->GETITEM(62), "Text 4");
        EXPECT_EQ(controlsOf(w).oDCCOMSTRZ->CURRENTITEMNO(), 62);
        EXPECT_FALSE(controlsOf(w).oDCCOMSTRZ->ISENABLED());
        EXPECT_FALSE(controlsOf(w).oDCOHNESTRZ->ISENABLED());
    }
}

TEST_F(SelectionTest, UnitListFollowsTheSystem) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000800010003001000030000F" + std::string(25, '0'), 1, false);
    // Selectable unit: the whole table, the asked unit, enabled.
    EXPECT_EQ(controlsOf(w).oDCCOMEINHQ->ITEMCOUNT(), static_cast<int>(ownOf(w)._AEINHEITEN->size()));
    // The asked unit 3 is kept while the system offers units; calling EINHEITQUELL without an
    // argument then resets it to 1.
    EXPECT_EQ(num(w.COMEINHQ()), 3);
    EXPECT_TRUE(controlsOf(w).oDCCOMEINHQ->ISENABLED());
    w.EINHEITQUELL();
    EXPECT_EQ(num(w.COMEINHQ()), 1);  // the standard unit
    // No unit: the single no-unit entry, disabled.
    w.COMKOORDQ(USUAL(6));
    // Even when unit 3 is asked for, a system without units lists only the 1000 entry and disables
    // the list.
    w.EINHEITQUELL(3);
    EXPECT_EQ(values(controlsOf(w).oDCCOMEINHQ), std::vector<int>{1000});
    EXPECT_EQ(controlsOf(w).oDCCOMEINHQ->GETITEM(1), "Text 82");
    EXPECT_FALSE(controlsOf(w).oDCCOMEINHQ->ISENABLED());
}

TEST_F(SelectionTest, NotationHintShowsTheWantedDecimals) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000800010003001000010000F" + std::string(25, '0'), 1, false);
    const char *xp = nullptr, *yp = nullptr, *hp = nullptr;
    uint16_t xw = 0, yw = 0, hw = 0, type = 9;
    // The form for system 3 gives the X, Y and height patterns with their widths; type 0 means a
    // numeric notation.
    ASSERT_TRUE(getcoordform3d(3, 1000, 1000, &xp, &xw, &yp, &yw, &hp, &hw, &type));
    ASSERT_EQ(type, 0);
    const std::string x = xp, y = yp, h = hp;
    // The decimals that fit into 16 characters for the wider of X and Y: widths 10 and 12 give
    // min(6, 4) = 4.
    const int fit = std::min(16 - xw, 16 - yw);
    struct Case {
        uint16_t wanted;
        int k, kH;
    } cases[] = {{3, 3, 3}, {0, 0, 0}, {100, fit, 16 - hw}, {1000, fit, 16 - hw}};
    // Appends a point and k copies of the pattern's last character, so "XXX" with k = 2 gives
    // "XXX.XX"; k = 0 leaves the pattern bare.
    auto dec = [](const std::string& p, int k) { return k > 0 ? p + "." + std::string(k, p.back()) : p; };
    for (const Case& c : cases) {
        // The wanted count is capped at what fits: 3 stays 3, 0 gives no decimals, while 100 and
        // 1000 both become fit for X and Y and 16 - hw for the height.
        selectionOf(w)._NNKSSOLLQ = c.wanted;
        w.TEXTQUELL();
        EXPECT_EQ(controlsOf(w).oDCTEXT5->CAPTION(), dec(x, c.k) + "\n" + dec(y, c.k) + "\n" + dec(h, c.kH))
            << c.wanted;
    }
    // The cap itself is kept as _NNKSMAXQ, and a numeric notation leaves the Y field editable.
    EXPECT_EQ(selectionOf(w)._NNKSMAXQ, fit);
    EXPECT_FALSE(controlsOf(w).oDCKOORDQY->READONLY());
}

TEST_F(SelectionTest, AlphanumericNotationHint) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000800010003001000010000F" + std::string(25, '0'), 1, false);
    // The maxima are saved to show that switching to an alphanumeric system does not overwrite
    // them.
    const uint16_t keptX = selectionOf(w)._NNKSMAXQX, keptY = selectionOf(w)._NNKSMAXQY, kept = selectionOf(w)._NNKSMAXQ;
    const char *xp = nullptr, *yp = nullptr, *hp = nullptr;
    uint16_t xw = 0, yw = 0, hw = 0, type = 0;
    ASSERT_TRUE(getcoordform3d(755, 1000, 1000, &xp, &xw, &yp, &yw, &hp, &hw, &type));
    ASSERT_NE(type, 0);
    selectionOf(w)._NNKSSOLLQ = 2;
    w.COMKOORDQ(USUAL(755));
    w.TEXTQUELL();
    const std::string x = xp, h = hp;
    // Only the height line carries decimals, the wanted 2 unless fewer fit into 16 characters.
    const std::string hLine = std::min(16 - hw, 2) > 0 ? h + "." + std::string(std::min(16 - hw, 2), h.back()) : h;
    // The hint shows the X pattern, then a dash line of the same length in place of Y, then the
    // height, and the Y field becomes read-only.
    EXPECT_EQ(controlsOf(w).oDCTEXT5->CAPTION(), x + "\n" + std::string(x.size(), '-') + "\n" + hLine);
    EXPECT_EQ(selectionOf(w)._NKOORDTYPQ, type);
    EXPECT_TRUE(controlsOf(w).oDCKOORDQY->READONLY());
    EXPECT_EQ(selectionOf(w)._NNKSMAXQX, keptX);
    EXPECT_EQ(selectionOf(w)._NNKSMAXQY, keptY);
    EXPECT_EQ(selectionOf(w)._NNKSMAXQ, kept);
}

TEST_F(SelectionTest, ZonePrefixedEastings) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000800010003001000010000F" + std::string(25, '0'), 1, false);
    ASSERT_TRUE(selectionOf(w)._LSTREIFENQUELL);
    struct Case {
        int zone;
        bool noZoneNumber;
        double value, factor, expected;
    } cases[] = {
        {0, false, 4512345.678, 1.0001, 4000000.0 + 512345.678 * 1.0001},
        {0, false, -1500000.0, 1.0, -1500000.0},
        {0, false, 32512345.6, 2.0, 32000000.0 + 512345.6 * 2.0},
        {3, false, 3512345.6, 2.0, 4024691.2},
        {3, true, 3512345.6, 2.0, 7024691.2},
    };
    // The factor scales only the part below one million, and the zone digits go in front unless
    // the no-zone-number box is ticked.
    for (const Case& c : cases) {
        w.COMSTRQ(USUAL(c.zone));
        w.STRNUMQUELL();
        w.OHNESTRQ(USUAL(c.noZoneNumber));
        // Zone 3: 3512345.6 gives 3000000 + 512345.6 × 2 = 4024691.2. With the box ticked the
        // whole value is multiplied, 7024691.2. Zone 0 keeps the value's own leading digits, and
        // -1500000 with factor 1 stays as it is.
        EXPECT_NEAR(w.MULTISTRSYSQ(c.value, c.factor), c.expected, 1e-6) << c.value << " zone " << c.zone;
    }
    // Without zones the easting is multiplied plainly.
    selectionOf(w)._LSTREIFENQUELL = false;
    w.OHNESTRQ(USUAL(false));
    // With the zoned flag off, the same value is multiplied whole, as with the box ticked.
    EXPECT_NEAR(w.MULTISTRSYSQ(3512345.6, 2.0), 7024691.2, 1e-6);
}

// ---------------------------------------------------------------- matching

TEST_F(SelectionTest, SpecialReferenceIsKeptOnBothSides) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000800010006001000000000F000800010006001000000000F", 0, false);
    w.COMBEZQ(USUAL(1100));
    // Matching from the source carries reference 1100 across to the target.
    w.BEZSYSQUELLABGL(false);
    EXPECT_EQ(num(w.COMBEZZ()), 1100);
    // Back to a standard reference: the other side leaves the special one.
    w.COMBEZQ(USUAL(10));
    w.BEZSYSQUELLABGL(false);
    // When the source returns to reference 10, the target must leave 1100 rather than keep it.
    EXPECT_NE(num(w.COMBEZZ()), 1100);
    // Adopting: the changed side takes the other side's special reference.
    w.COMBEZZ(USUAL(1200));
    // With true, the changed source side takes the target's 1200 instead of pushing its own
    // reference across.
    w.BEZSYSQUELLABGL(true);
    EXPECT_EQ(num(w.COMBEZQ()), 1200);
}

TEST_F(SelectionTest, NtvReferencePullsTheOtherSide) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000400040006001000000000F000800010006001000000000F", 0, false);
    // Find an NTv2 reference with a partner in Germany's list.
    int ntv = 0;
    uint16_t partner = 0;
    // The first reference in Germany's row that is NTv2 and also names a partner is used; without
    // one the test is skipped rather than failed.
    for (const USUAL& r : *row(selectionOf(w)._ABEZUGSSYSTEMEQ, 4)) {
        int32_t is = 0;
        getntvrefstatus(static_cast<uint16_t>(num(r)), &is);
        if (is && getntvrefbelong(static_cast<uint16_t>(num(r)), &partner)) {
            ntv = num(r);
            break;
        }
    }
    if (ntv == 0)
        GTEST_SKIP() << "no NTv2 reference system offered for Germany";
    w.COMBEZQ(USUAL(ntv));
    w.BEZSYSQUELLABGL(false);
    // Matching from an NTv2 source moves the target to Germany, continent 4 and country 4, with
    // that row's first system and the partner reference.
    EXPECT_EQ(num(w.COMKONTZ()), 4);
    EXPECT_EQ(num(w.COMLANDZ()), 4);
    EXPECT_EQ(num(w.COMKOORDZ()), firstPairSystem(row(selectionOf(w)._AKOORDSYSTEMEZ, 4)));
    EXPECT_EQ(num(w.COMBEZZ()), partner);
    // A standard reference on the source: the target's NTv2 one goes.
    w.COMBEZQ(USUAL(10));
    w.BEZSYSQUELLABGL(false);
    int32_t is = 0;
    // Once the source is back on 10, the target's reference must no longer be an NTv2 one.
    getntvrefstatus(static_cast<uint16_t>(num(w.COMBEZZ())), &is);
    EXPECT_FALSE(is);
}

TEST_F(SelectionTest, EllipsoidTransitionLine) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000800010006001000000000F000800010006001000000000F", 0, false);
    // Same ellipsoid on both sides; none of the test texts 58 or 69 occurs.
    EXPECT_EQ(controlsOf(w).oDCTEXT10->CAPTION().rfind("Text 60 (", 0), 0u)
        << controlsOf(w).oDCTEXT10->CAPTION();
    w.SYSTEMEINSTELLUNG("000400040006000100000000F000800010006001000000000F", 0, false);
    // The assertion applies only when the string's source reference was kept rather than replaced
    // by 10.
    if (num(w.COMBEZQ()) != 10) {
        // rfind with position 0 finds only a match at the start, so this checks that the caption
        // begins with the text.
        EXPECT_EQ(controlsOf(w).oDCTEXT10->CAPTION().rfind("Text 61: ", 0), 0u)
            << controlsOf(w).oDCTEXT10->CAPTION();
    }
}

// ---------------------------------------------------------------- chain

TEST_F(SelectionTest, ContinentChoiceMovesTheOtherSide) {
    DTAKOORDTRANS& w = makeMain();
    // The EPSG fields and a typed X value are filled first, so the user's continent pick can be
    // seen to clear them.
    w.SYSTEMEINSTELLUNG("000100010006001000000000F000100010006001000000000F", 0, false);
    w.SLEEPSGQ(USUAL("4326"));
    w.SLEEPSGZ(USUAL("4326"));
    w.KOORDQX(USUAL("10.5"));
    const int europe = rowWith(controlsOf(w).oDCCOMKONTQ, 4);
    // userSelect acts like a user's pick: the target continent follows to 4, both country lists go
    // to row 1, both EPSG fields clear and their texts show "Text 83".
    controlsOf(w).oDCCOMKONTQ->userSelect(europe);
    EXPECT_EQ(num(w.COMKONTZ()), 4);
    EXPECT_TRUE(w.SLEEPSGQ().asString().empty());
    EXPECT_TRUE(w.SLEEPSGZ().asString().empty());
    EXPECT_EQ(controlsOf(w).oDCTEXT11->CAPTION(), "Text 83");
    EXPECT_EQ(controlsOf(w).oDCTEXT12->CAPTION(), "Text 83");
    for (COMBOBOX* land : {controlsOf(w).oDCCOMLANDQ, controlsOf(w).oDCCOMLANDZ})
        EXPECT_EQ(land->CURRENTITEMNO(), 1);
    const ARRAY first = (*row(selectionOf(w)._AKOORDSYSTEMEQ, num(w.COMLANDQ())))[0].asArray();
    EXPECT_EQ(num(w.COMKOORDQ()), num((*first)[0]));
    EXPECT_TRUE(w.KOORDQX().asString().empty());

    // The worldwide group moves only its own side.
    const int worldwide = rowWith(controlsOf(w).oDCCOMKONTZ, 8);
    // Choosing the worldwide group on the target moves only the target; the source stays in
    // continent 4.
    controlsOf(w).oDCCOMKONTZ->userSelect(worldwide);
    EXPECT_EQ(num(w.COMKONTZ()), 8);
    EXPECT_EQ(num(w.COMKONTQ()), 4);
}

TEST_F(SelectionTest, ProgramEventReloadsOnlyTheFollowingSide) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000400040006001000000000F000100010006001000000000F", 0, false);
    w.SLEEPSGQ(USUAL("31467"));
    const std::string sourceBefore = w.buildSystemSetting().substr(0, 25);
    // The event carries no control, only the source continent list's name, and goes straight to
    // LISTBOXSELECT instead of through userSelect.
    CONTROLEVENT ev{nullptr, "COMKONTQ", false};
    w.LISTBOXSELECT(ev);
    // The source half and its EPSG text stay as they were; only the target reloads, to continent 4
    // and country row 1.
    EXPECT_EQ(w.buildSystemSetting().substr(0, 25), sourceBefore);
    EXPECT_EQ(w.SLEEPSGQ().asString(), "31467");
    EXPECT_EQ(num(w.COMKONTZ()), 4);
    EXPECT_EQ(controlsOf(w).oDCCOMLANDZ->CURRENTITEMNO(), 1);
}

TEST_F(SelectionTest, GeographicSwitchConvertsTheTypedCoordinate) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000800010006001000000000F000800010006001000000000F", 0, false);
    w.KOORDQX(USUAL("10.5"));
    w.KOORDQY(USUAL("50.25"));
    const int row32 = rowWith(controlsOf(w).oDCCOMKOORDQ, 32);
    ASSERT_GT(row32, 0);
    // Picking system 32 converts the typed coordinate instead of clearing it; the result is
    // expected to begin with "1030".
    controlsOf(w).oDCCOMKOORDQ->userSelect(row32);
    EXPECT_NE(w.KOORDQX().asString(), "");
    EXPECT_EQ(w.KOORDQX().asString().rfind("1030", 0), 0u) << w.KOORDQX().asString();

    // To a projected system: both sides are cleared.
    const int row3 = rowWith(controlsOf(w).oDCCOMKOORDQ, 3);
    ASSERT_GT(row3, 0);
    // A move to the projected system 3 clears the typed value, turns the zones on and fills the
    // unit list with the whole table.
    controlsOf(w).oDCCOMKOORDQ->userSelect(row3);
    EXPECT_TRUE(w.KOORDQX().asString().empty());
    EXPECT_TRUE(selectionOf(w)._LSTREIFENQUELL);
    EXPECT_EQ(controlsOf(w).oDCCOMEINHQ->ITEMCOUNT(), static_cast<int>(ownOf(w)._AEINHEITEN->size()));
}

// ---------------------------------------------------------------- the selection part

// What the lists and zone-number boxes of a side show, as the part keeps it.
SIDECHOICE shownChoice(const DTAKOORDTRANS& w, bool source) {
    const MAINCONTROLS& c = controlsOf(w);
    // num's -1 for a missing value is lifted to 0 before the cast, so an empty list reads as 0 and
    // not as a large unsigned number.
    auto number = [](const LISTBOX* l) { return static_cast<uint16_t>(std::max(0, num(l->VALUE()))); };
    SIDECHOICE s;
    s.continent = number(source ? c.oDCCOMKONTQ : c.oDCCOMKONTZ);
    s.country = number(source ? c.oDCCOMLANDQ : c.oDCCOMLANDZ);
    s.system = number(source ? c.oDCCOMKOORDQ : c.oDCCOMKOORDZ);
    s.reference = number(source ? c.oDCCOMBEZQ : c.oDCCOMBEZZ);
    s.unit = number(source ? c.oDCCOMEINHQ : c.oDCCOMEINHZ);
    s.zone = number(source ? c.oDCCOMSTRQ : c.oDCCOMSTRZ);
    s.noZoneNumber = (source ? c.oDCOHNESTRQ : c.oDCOHNESTRZ)->CHECKED();
    return s;
}

// The part holds what the lists have chosen, and the request is built from
// it as the choice changes, before anything is calculated: by a settings
// string, a pick of the user, a click on a zone-number box, the swap, the
// 2D/3D switch and the constants taken from their window.
TEST_F(SelectionTest, ThePartAndTheRequestFollowEveryChangeOfTheChoice) {
    DTAKOORDTRANS& w = makeMain();
    // After every step the part must equal what the lists show, and the request must copy each
    // side's fields from the part; step names the step that fails.
    auto agree = [&w](const char* step) {
        const SYSTEMSELECTION& part = w.systemSelection();
        EXPECT_TRUE(part.chosenQ == shownChoice(w, true)) << step;
        EXPECT_TRUE(part.chosenZ == shownChoice(w, false)) << step;
        const TRANSREQUEST& r = w.TRANSAUFTRAG();
        for (const auto& [side, chosen] : {std::pair<const TRANSSIDE&, const SIDECHOICE&>{r.source, part.chosenQ},
                                           std::pair<const TRANSSIDE&, const SIDECHOICE&>{r.target, part.chosenZ}}) {
            EXPECT_EQ(side.system, chosen.system) << step;
            EXPECT_EQ(side.reference, chosen.reference) << step;
            EXPECT_EQ(side.unit, chosen.unit) << step;
            EXPECT_EQ(side.zone, chosen.zone) << step;
            EXPECT_EQ(side.noZoneNumber, chosen.noZoneNumber) << step;
        }
        EXPECT_EQ(r.source.zoned, part._LSTREIFENQUELL) << step;
        EXPECT_EQ(r.target.alphanumeric, part._NKOORDTYPZ != 0) << step;
        // gl3DMode is compared too, so the request's 3D flag must follow the window's 2D/3D
        // switch.
        EXPECT_EQ(r.threeD, gl3DMode) << step;
    };

    // The settings string sets the source to system 3, zone 33 and a ticked zone-number box; the
    // request is already zoned before anything is calculated.
    w.SYSTEMEINSTELLUNG("000800010003001000010033T000800010006001000000000F", 0, true);
    agree("settings string");
    EXPECT_EQ(w.systemSelection().chosenQ.system, 3);
    EXPECT_EQ(w.systemSelection().chosenQ.zone, 33);
    EXPECT_TRUE(w.systemSelection().chosenQ.noZoneNumber);
    EXPECT_TRUE(w.TRANSAUFTRAG().source.zoned);

    const int mgrs = rowWith(controlsOf(w).oDCCOMKOORDZ, 755);
    ASSERT_GT(mgrs, 0);
    // The user's pick of 755 on the target makes the request alphanumeric on that side.
    controlsOf(w).oDCCOMKOORDZ->userSelect(mgrs);
    agree("the user picks MGRS");
    EXPECT_EQ(w.TRANSAUFTRAG().target.system, 755);
    EXPECT_TRUE(w.TRANSAUFTRAG().target.alphanumeric);

    // The click unticks the box ticked by the string, and the request sees the change at once.
    controlsOf(w).oDCOHNESTRQ->click();
    agree("the zone-number box clicked");
    EXPECT_FALSE(w.TRANSAUFTRAG().source.noZoneNumber);

    // The swap exchanges the two sides, so source and target systems trade places in both the part
    // and the request.
    w.BUTEXCHANGE();
    agree("swap");
    EXPECT_EQ(w.TRANSAUFTRAG().source.system, 755);
    EXPECT_EQ(w.TRANSAUFTRAG().target.system, 3);

    w.PROSET3DMODUS(true, true);
    agree("3D");
    EXPECT_TRUE(w.TRANSAUFTRAG().threeD);

    // The constants are copied, changed and handed back; only takeConstants brings the multiplier
    // into the request, with "3" read as 3.0.
    CONSTANTSMULTIPLIERS k = w.constants();
    k._LMULTIZIEL = true;
    k._CXMULTIZ = "2";
    k._CYMULTIZ = "3";
    w.takeConstants(k);
    agree("constants");
    EXPECT_TRUE(w.TRANSAUFTRAG().target.multiply);
    EXPECT_EQ(w.TRANSAUFTRAG().target.yMultiplier, 3.0);
}

}  // namespace
