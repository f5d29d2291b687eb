/*
 * Builds the catalogue tables the program keeps in shared globals: the continent list, the unit
 * names, and, for one chosen continent, the country list in display order with each country's key,
 * coordinate-system pairs and reference systems, plus the zone list of a system. SETDATENKONT
 * picks the continent and loads its group. loadGroup fills the four country tables and then calls
 * DATENERGAENZ, which completes every row and makes the last one the union of the others, so it
 * must run after those four tables are set. Language and unit names come through LibraryCalls,
 * which wraps the geodetic library by default and can be replaced through the second constructor.
 */
#include "catalogue/catalogue.h"

#include <charconv>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "catalogue/catalogue_tables.h"
#include "foundation/globals.h"
#include "geodesy/trevanto.h"

namespace catalogue {

namespace {

// The all row is completed with these: the universal systems (each unless
// the row has it), the user-defined systems and the fixed reference systems.
constexpr uint16_t kUniversalSystems[] = {6, 32, 1, 500};
constexpr uint16_t kUniversalReference = 10;
constexpr uint16_t kUserSystems[] = {1000, 1100};
constexpr uint16_t kUserReference = 1000;
constexpr uint16_t kTrailingReferences[] = {208, 209, 1100, 1200, 1150, 1000};

// Unit names are requested from 1 up to this bound.
constexpr int kMaxUnits = 100;
// The zone count of a user-defined system is a signed 16-bit number; the
// list holds the first row and at most this many zones.
constexpr int kMaxUserZones = 32766;

// gcLanguage "ger" selects the German texts and library language 1; any other value selects
// English and 2.
bool isGerman() { return gcLanguage == "ger"; }

const ContinentGroup* groupByNumber(int number) {
    for (const ContinentGroup& g : kContinentGroups)
        if (g.number == number) return &g;
    return nullptr;
}

ARRAY pairArray(uint16_t system, uint16_t reference) { return makeArrayOf({system, reference}); }

// The whole number that a USUAL holds, or -1 when it holds none.
long wholeNumber(const USUAL& u) {
    if (!u.isNumber()) return -1;
    double d = u.asNumber();
    // Rejects non-numbers, negatives, values above 10⁹, NaN (every comparison with it fails, so
    // the negated test holds) and fractions: 3.0 gives 3, while 2.5 and −1 give −1.
    if (!(d >= 0 && d <= 1e9) || d != std::floor(d)) return -1;
    return static_cast<long>(d);
}

// The list at data index d (1-based), created empty when it is missing.
const ARRAY& listAt(const ARRAY& lists, long d) {
    // There is no bounds check: callers keep d between 1 and the row count that DATENERGAENZ has
    // checked against the array sizes. A missing or null slot becomes an empty array in the table
    // itself, so later pushes through the returned reference land in the table.
    USUAL& slot = (*lists)[d - 1];
    if (!slot.isArray() || !slot.asArray()) slot = makeArray();
    return slot.asArray();
}

// A pair's first element is its system number.
bool hasSystem(const ARRAY& pairs, uint16_t system) {
    for (const USUAL& p : *pairs) {
        if (p.isArray() && p.asArray() && !p.asArray()->empty() && wholeNumber(p.asArray()->front()) == system)
            return true;
    }
    return false;
}

bool hasNumber(const ARRAY& numbers, uint16_t n) {
    for (const USUAL& u : *numbers)
        if (wholeNumber(u) == n) return true;
    return false;
}

std::string wholeText(long n) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, res.ptr);
}

// Central meridian (whole degrees, not negative) and its side for zone i.
std::pair<int, char> meridian(const ZoneFamily& f, int i) {
    switch (f.rule) {
    case ZoneRule::Three:
        // Zones 1 to 60 count east in 3° steps and zones above 60 count west: zone 3 gives 9° E,
        // zone 61 gives 177° W.
        if (i > 60) return {360 - 3 * i, 'W'};
        return {3 * i, 'E'};
    case ZoneRule::SixGreenwich:
        // Six-degree zones counted from Greenwich: zone 1 lies at 3° E, zone 31 at 363 − 186 =
        // 177° W.
        if (i <= 30) return {6 * i - 3, 'E'};
        return {363 - 6 * i, 'W'};
    case ZoneRule::SixUtm:
        // UTM-style numbering: zone 1 lies at 177° W, zone 32 at 6 × 32 − 183 = 9° E.
        if (i <= 30) return {183 - 6 * i, 'W'};
        return {6 * i - 183, 'E'};
    case ZoneRule::Linear:
        // Linear families take a + b × i and use their own side letter.
        return {f.a + f.b * i, f.letter};
    case ZoneRule::User:
        break;
    }
    // User families yield 0° E here.
    return {0, 'E'};
}

const ZoneFamily* zoneFamily(uint16_t system) {
    for (std::size_t k = 0; k < kZoneFamilyCount; ++k)
        if (kZoneFamilies[k].system == system) return &kZoneFamilies[k];
    return nullptr;
}

// Zones of a user-defined system of zone width w: 360 / w, cut to a whole
// number; a width that gives no zone gives 0, the count is capped at what
// a signed 16-bit count can hold.
int userZoneCount(double width) {
    // Width 6 gives 60 zones, width 400 gives 0.9 and so 0, a negative width or NaN fails the test
    // and gives 0, and width 0.01 gives 36000, which is capped to 32766.
    double q = 360.0 / width;
    if (!(q >= 1.0)) return 0;
    if (q >= kMaxUserZones) return kMaxUserZones;
    return static_cast<int>(q);
}

}  // namespace

LibraryCalls LibraryCalls::library() {
    LibraryCalls c;
    // By default the calls go straight to the library's setlanguage and getunitname.
    c.setLanguage = [](uint16_t language) { return ::setlanguage(language); };
    c.unitName = [](uint16_t unit, const char** name) { return ::getunitname(unit, name); };
    return c;
}

Catalogue::Catalogue() : Catalogue(LibraryCalls::library()) {}

Catalogue::Catalogue(LibraryCalls calls) : calls_(std::move(calls)) {}

void Catalogue::DATENKONTINENT() {
    const bool german = isGerman();
    // Switches the library's language to match the texts, then builds one [text, number] row per
    // continent from the fixed table.
    if (calls_.setLanguage) calls_.setLanguage(german ? 1 : 2);
    ARRAY rows = makeArray(kContinentCount);
    for (std::size_t k = 0; k < kContinentCount; ++k) {
        const ContinentGroup& g = kContinentGroups[k];
        (*rows)[k] = makeArrayOf({german ? g.textGerman : g.textEnglish, g.number});
    }
    _AKONTINENTE = rows;
}

void Catalogue::DATENEINHEIT() {
    if (calls_.setLanguage) calls_.setLanguage(isGerman() ? 1 : 2);
    ARRAY rows = makeArray();
    // Asks for unit names from 1 upwards and stops at the first unit the library rejects or after
    // 100; a null name is stored as empty text, and without a callback the list stays empty.
    for (int unit = 1; unit <= kMaxUnits && calls_.unitName; ++unit) {
        const char* name = nullptr;
        if (!calls_.unitName(static_cast<uint16_t>(unit), &name)) break;
        rows->push_back(makeArrayOf({name ? name : "", unit}));
    }
    _AEINHEITEN = rows;
}

int Catalogue::SETDATENKONT(const USUAL& continent) {
    // Groups 1 to 7 match by number or by a non-empty key. Anything else, 8 included, falls back
    // to the worldwide group 8, and the chosen number is returned: 4 loads DATENEUROPA, 9 loads
    // DATENWELTWEIT.
    int chosen = 8;
    for (int number = 1; number <= 7; ++number) {
        const ContinentGroup* g = groupByNumber(number);
        if (!g) continue;
        const bool byNumber = continent.isNumber() && continent.asNumber() == number;
        const bool byKey = continent.isString() && *g->key && continent.asString() == g->key;
        if (byNumber || byKey) {
            chosen = number;
            break;
        }
    }
    switch (chosen) {
    case 1: DATENASIEN(); break;
    case 2: DATENAFRIKA(); break;
    case 3: DATENAUSTRALIEN(); break;
    case 4: DATENEUROPA(); break;
    case 5: DATENNORDAMERIKA(); break;
    case 6: DATENMITTELAMERIKA(); break;
    case 7: DATENSUEDAMERIKA(); break;
    default: DATENWELTWEIT(); break;
    }
    return chosen;
}

void Catalogue::DATENASIEN() { loadGroup(1); }
void Catalogue::DATENAFRIKA() { loadGroup(2); }
void Catalogue::DATENAUSTRALIEN() { loadGroup(3); }
void Catalogue::DATENEUROPA() { loadGroup(4); }
void Catalogue::DATENNORDAMERIKA() { loadGroup(5); }
void Catalogue::DATENMITTELAMERIKA() { loadGroup(6); }
void Catalogue::DATENSUEDAMERIKA() { loadGroup(7); }
void Catalogue::DATENWELTWEIT() { loadGroup(8); }

// Each row's display entry goes to its language's 1-based position and holds its text with the
// data index i + 1, while keys, pairs and references stay in data order, so the display list maps
// back into the other three. An unknown group leaves all tables untouched.
void Catalogue::loadGroup(int continentNumber) {
    const ContinentGroup* g = groupByNumber(continentNumber);
    if (!g) return;
    const bool german = isGerman();
    const std::size_t n = g->rowCount;

    ARRAY display = makeArray(n);
    ARRAY keys = makeArray(n);
    ARRAY systems = makeArray(n);
    ARRAY references = makeArray(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CountryRow& r = g->rows[i];
        const uint16_t position = german ? r.positionGerman : r.positionEnglish;
        (*display)[position - 1] = makeArrayOf({german ? r.textGerman : r.textEnglish, i + 1});
        (*keys)[i] = r.key;
        ARRAY pairs = makeArray();
        pairs->reserve(r.pairCount);
        for (uint16_t k = 0; k < r.pairCount; ++k) pairs->push_back(pairArray(r.pairs[k].system, r.pairs[k].reference));
        (*systems)[i] = pairs;
        ARRAY refs = makeArray();
        refs->reserve(r.referenceCount);
        for (uint16_t k = 0; k < r.referenceCount; ++k) refs->push_back(r.references[k]);
        (*references)[i] = refs;
    }
    _ALAENDERLISTE = display;
    _ALAENDERKENNUNG = keys;
    _AKOORDSYSTEME = systems;
    _ABEZUGSSYSTEME = references;
    // Completion needs all four tables set; passing the row count n makes the last data row the
    // combined one.
    DATENERGAENZ(static_cast<int>(n));
}

void Catalogue::DATENERGAENZ(int n) {
    // A row count that the arrays do not hold would reach past their ends:
    // leave the table as it is.
    if (n < 1 || !_ALAENDERLISTE || !_AKOORDSYSTEME || !_ABEZUGSSYSTEME) return;
    const std::size_t count = static_cast<std::size_t>(n);
    if (_ALAENDERLISTE->size() < count || _AKOORDSYSTEME->size() < count || _ABEZUGSSYSTEME->size() < count) return;

    // Data indexes in display order, positions 1 to n - 1; the all row
    // itself never feeds its own union.
    std::vector<long> order;
    order.reserve(count);
    for (std::size_t pos = 1; pos < count; ++pos) {
        const USUAL& row = (*_ALAENDERLISTE)[pos - 1];
        if (!row.isArray() || !row.asArray() || row.asArray()->size() < 2) continue;
        long d = wholeNumber((*row.asArray())[1]);
        // Only data indexes below n enter the order, so the combined row and malformed entries are
        // skipped.
        if (d >= 1 && d < n) order.push_back(d);
    }

    // 1. Union of the coordinate systems: the first pair in display order wins.
    {
        const ARRAY& all = listAt(_AKOORDSYSTEME, n);
        // Seeding with the combined row's own systems keeps the pairs it already has. After that
        // each system enters once, from the first row in display order: if the first and second
        // rows shown both list a system, the first row's reference is the one copied.
        std::unordered_set<long> seen;
        for (const USUAL& p : *all)
            if (p.isArray() && p.asArray() && !p.asArray()->empty()) seen.insert(wholeNumber(p.asArray()->front()));
        for (long d : order) {
            const ARRAY& pairs = listAt(_AKOORDSYSTEME, d);
            for (const USUAL& p : *pairs) {
                if (!p.isArray() || !p.asArray() || p.asArray()->size() < 2) continue;
                const ARRAY& pair = p.asArray();
                if (!seen.insert(wholeNumber(pair->front())).second) continue;
                all->push_back(makeArrayOf({(*pair)[0], (*pair)[1]}));
            }
        }
    }
    // 2. Universal systems unless the row has its own pair; reference 10.
    // 3. The user-defined systems.
    for (long d = 1; d <= n; ++d) {
        const ARRAY& pairs = listAt(_AKOORDSYSTEME, d);
        for (uint16_t s : kUniversalSystems)
            if (!hasSystem(pairs, s)) pairs->push_back(pairArray(s, kUniversalReference));
        const ARRAY& refs = listAt(_ABEZUGSSYSTEME, d);
        if (!hasNumber(refs, kUniversalReference)) refs->push_back(kUniversalReference);
        for (uint16_t s : kUserSystems) pairs->push_back(pairArray(s, kUserReference));
    }
    // 4. Union of the reference systems in display order.
    {
        // Runs after step 2, so reference 10 is already in every row; the combined row gains each
        // other reference once, the first in display order.
        const ARRAY& all = listAt(_ABEZUGSSYSTEME, n);
        std::unordered_set<long> seen;
        for (const USUAL& u : *all) seen.insert(wholeNumber(u));
        for (long d : order) {
            const ARRAY& refs = listAt(_ABEZUGSSYSTEME, d);
            for (const USUAL& u : *refs)
                if (seen.insert(wholeNumber(u)).second) all->push_back(u);
        }
    }
    // 5. to 7. The fixed reference systems at the end of every row.
    for (long d = 1; d <= n; ++d) {
        const ARRAY& refs = listAt(_ABEZUGSSYSTEME, d);
        for (uint16_t r : kTrailingReferences) refs->push_back(r);
    }
}

ARRAY Catalogue::DATENSTREIFEN(uint16_t system, const LanguageTexts& texts, uint16_t userType1, double& userWidth1,
                               uint16_t userType2, double& userWidth2) {
    ARRAY rows = makeArray();
    const ZoneFamily* f = zoneFamily(system);
    if (!f) return rows;

    // texts(1) starts each zone label, texts(2) is the text of the first row, numbered 0, and
    // texts(3) follows the meridian number.
    const std::string prefix = texts(1) + " ";
    if (f->rule == ZoneRule::User) {
        // A user-defined family yields zones only when the type chosen for its user system matches
        // the family's type. A width of 0 is replaced by 6 and written back to the caller, giving
        // 60 zones labelled with the prefix and the zone number.
        const uint16_t type = f->userSystem == 1 ? userType1 : userType2;
        if (type != f->userType) return rows;
        double& width = f->userSystem == 1 ? userWidth1 : userWidth2;
        if (width == 0.0) width = 6.0;
        const int count = userZoneCount(width);
        rows->reserve(static_cast<std::size_t>(count) + 1);
        rows->push_back(makeArrayOf({texts(2), 0}));
        for (int i = 1; i <= count; ++i) rows->push_back(makeArrayOf({prefix + wholeText(i), i}));
        return rows;
    }

    const std::string degrees = texts(3);
    rows->push_back(makeArrayOf({texts(2), 0}));
    for (int i = f->firstZone; i <= f->lastZone; ++i) {
        const auto [m, letter] = meridian(*f, i);
        const std::string zone = wholeText(i);
        const std::string mer = wholeText(m);
        const std::string tail = " (" + mer + " " + degrees + " " + letter + ")";
        std::string label;
        switch (f->form) {
        case ZoneForm::Standard:
            label = prefix + zone + tail;
            break;
        case ZoneForm::SubZone:
            // Sub-zones add a second number: zone 32 gives (16 + 31) × 10 + 0 + 1 = 471, and zone
            // 33 gives 472.
            label = prefix + zone + "/" + wholeText((i / 2 + 31) * 10 + i % 2 + 1) + tail;
            break;
        case ZoneForm::Named:
            // Names are indexed from the family's first zone; without names the zone number is
            // used.
            label = prefix + (f->names ? f->names[i - f->firstZone] : zone) + tail;
            break;
        case ZoneForm::Cm:
            label = prefix + zone + " - CM" + mer + "E" + tail;
            break;
        case ZoneForm::Gk3:
            label = prefix + zone + " - 3GK " + mer + "E" + tail;
            break;
        case ZoneForm::Short:
            label = prefix + zone;
            break;
        }
        rows->push_back(makeArrayOf({label, i}));
    }
    return rows;
}

}  // namespace catalogue
