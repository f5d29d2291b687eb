// The literal data of the catalogue: the continent groups with their country
// rows, and the zone families. The values live in catalogue_data.cpp, which
// scripts/gen_catalogue.py writes from the catalogue tables document; nothing
// here is computed at run time.
//
// Texts are bytes of code page 1252. Numbers are the geodetic library's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace catalogue {

// One offered coordinate system and the reference system that choosing it
// preselects.
struct SystemPair {
    uint16_t system;
    uint16_t reference;
};

// One row of a continent group's table, stored in data-index order.
struct CountryRow {
    const char* key;            // country key ("DE", "US-AL", "#M", "##" ...)
    const char* textGerman;     // display texts
    const char* textEnglish;
    uint16_t positionGerman;    // binding display positions, 1-based
    uint16_t positionEnglish;
    const SystemPair* pairs;    // pair list in offering order (null when empty)
    uint16_t pairCount;
    const uint16_t* references; // reference list in offering order (null when empty)
    uint16_t referenceCount;
    // The list lengths that the tables count for the row. A row whose lists
    // are not supplied yet has empty lists but keeps the tabled counts.
    uint16_t tabledPairCount;
    uint16_t tabledReferenceCount;
};

struct ContinentGroup {
    uint16_t number;            // continent number, 1 to 8
    const char* key;            // continent key ("" for the worldwide group)
    const char* textGerman;
    const char* textEnglish;
    const char* method;         // name of the data method that loads the group
    const CountryRow* rows;     // data index i is rows[i - 1]
    uint16_t rowCount;
};

constexpr std::size_t kContinentCount = 8;
// In display order of the continent lists (position 1 first).
extern const ContinentGroup kContinentGroups[kContinentCount];

// How a family numbers its central meridians (m, whole degrees of longitude).
enum class ZoneRule : uint8_t {
    Three,         // 3 x i, east; zones above 60 count west from 360
    SixGreenwich,  // 6-degree zones from Greenwich: 1-30 east, 31-60 west
    SixUtm,        // 6-degree zones from 180 degrees west (UTM numbering)
    Linear,        // m = a + b x i with a fixed letter
    User,          // a user-defined system: count from its zone width, no meridian
};

// How a zone's label is composed.
enum class ZoneForm : uint8_t { Standard, SubZone, Named, Cm, Gk3, Short };

struct ZoneFamily {
    uint16_t system;
    uint16_t firstZone;
    uint16_t lastZone;          // 0 for user-defined systems (count from the width)
    ZoneRule rule;
    int16_t a;                  // Linear: m = a + b x i
    int16_t b;
    char letter;                // Linear: "E" or "W"
    ZoneForm form;
    const char* const* names;   // Named: one name per zone, firstZone first
    uint8_t userSystem;         // 1 or 2 for the user-defined systems, else 0
    uint16_t userType;          // the type a user-defined system needs for zones
};

// Sorted by system number; each system occurs once.
extern const ZoneFamily kZoneFamilies[];
extern const std::size_t kZoneFamilyCount;

}  // namespace catalogue
