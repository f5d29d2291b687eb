// DTAKOORDTRANS: the system settings string, the continent and country
// lists of both sides and the locale's default country.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "foundation/codepages.h"
#include "foundation/text.h"
#include "foundation/utilities.h"
#include "geodesy/trevanto.h"
#include "mainwin/koordtrans_selection_side.h"
#include "mainwin/koordtrans_texts.h"
#include "platform/appinfo.h"
#include "shell/protocol.h"
#include "shell/winshell.h"

namespace selection {

// Bundles the source controls, their VO setters and the source's own system and reference arrays,
// so applyHalf can handle either side with one code path. The order must match Side's members.
Side sourceSide(DTAKOORDTRANS& w) {
    return Side{w,
                true,
                w.oDCCOMKONTQ,
                w.oDCCOMLANDQ,
                w.oDCCOMKOORDQ,
                w.oDCCOMBEZQ,
                w.oDCCOMEINHQ,
                w.oDCCOMSTRQ,
                w.oDCOHNESTRQ,
                w.oDCSLEEPSGQ,
                w.oDCTEXT11,
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMKONTQ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMLANDQ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMKOORDQ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMBEZQ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMEINHQ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMSTRQ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::OHNESTRQ),
                w._AKOORDSYSTEMEQ,
                w._ABEZUGSSYSTEMEQ,
                w._LSTREIFENQUELL};
}

// The same bundle for the target side, built from the Z controls and the target's arrays.
Side targetSide(DTAKOORDTRANS& w) {
    return Side{w,
                false,
                w.oDCCOMKONTZ,
                w.oDCCOMLANDZ,
                w.oDCCOMKOORDZ,
                w.oDCCOMBEZZ,
                w.oDCCOMEINHZ,
                w.oDCCOMSTRZ,
                w.oDCOHNESTRZ,
                w.oDCSLEEPSGZ,
                w.oDCTEXT12,
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMKONTZ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMLANDZ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMKOORDZ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMBEZZ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMEINHZ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::COMSTRZ),
                static_cast<Setter>(&DTAKOORDTRANS_VO::OHNESTRZ),
                w._AKOORDSYSTEMEZ,
                w._ABEZUGSSYSTEMEZ,
                w._LSTREIFENZIEL};
}

// Truncates the selected value to int; gives 0 for a null list or a value that is not a number.
int selectedNumber(const LISTBOX* list) {
    if (!list)
        return 0;
    const USUAL v = list->VALUE();
    return v.isNumber() ? static_cast<int>(v.asNumber()) : 0;
}

// Scans rows 1 to ITEMCOUNT and compares only numeric item values, so a list without numeric
// values never holds anything.
bool listHolds(const LISTBOX* list, int value) {
    if (!list)
        return false;
    for (int i = 1; i <= list->ITEMCOUNT(); ++i) {
        const USUAL v = list->GETITEMVALUE(i);
        if (v.isNumber() && static_cast<int>(v.asNumber()) == value)
            return true;
    }
    return false;
}

// Turns catalogue rows of the form {text, value, ...} into text and value pairs for FILLUSING.
// Rows that are not arrays or have fewer than two entries are skipped, and a non-string text
// becomes empty.
std::vector<std::pair<std::string, USUAL>> rowsOf(const ARRAY& rows) {
    std::vector<std::pair<std::string, USUAL>> items;
    if (!rows)
        return items;
    for (const USUAL& row : *rows) {
        if (!row.isArray() || !row.asArray() || row.asArray()->size() < 2)
            continue;
        const auto& r = *row.asArray();
        items.emplace_back(r[0].isString() ? r[0].asString() : std::string(), r[1]);
    }
    return items;
}

// n is 1-based: n = 1 gives the first row, while n = 0 or n past the end gives null, as does a row
// that is not an array.
ARRAY rowAt(const ARRAY& rows, int n) {
    if (!rows || n < 1 || static_cast<std::size_t>(n) > rows->size())
        return nullptr;
    const USUAL& r = (*rows)[static_cast<std::size_t>(n) - 1];
    return r.isArray() ? r.asArray() : nullptr;
}

namespace {

// Gives 0 for a null or short row and for a non-numeric entry, so lookups on bad rows fall back to
// 0.
int numberAt(const ARRAY& row, std::size_t i) {
    if (!row || row->size() <= i || !(*row)[i].isNumber())
        return 0;
    return static_cast<int>((*row)[i].asNumber());
}

}  // namespace

// Pairs have the form {system, reference}; the first pair with a matching system decides, so a
// later duplicate is ignored. If nothing matches, the result is 0.
WORD preselectedReference(const ARRAY& pairs, int nSystem) {
    if (!pairs)
        return 0;
    for (const USUAL& p : *pairs)
        if (p.isArray() && numberAt(p.asArray(), 0) == nSystem)
            return static_cast<WORD>(numberAt(p.asArray(), 1));
    return 0;
}

// True only when the lookup reports success and a nonzero zone count.
bool hasZones(WORD nSystem) {
    int32_t zones = 0;
    return getcoordstrstatus(nSystem, &zones) != 0 && zones != 0;
}

// The call's return value is not checked. ntv starts at 0, so a call that leaves it unset gives
// false.
bool isNtvReference(WORD nRef) {
    int32_t ntv = 0;
    getntvrefstatus(nRef, &ntv);
    return ntv != 0;
}

}  // namespace selection

using namespace selection;

namespace {

// ---------------------------------------------------------------- settings string

const char* const kDefaultSetting = "000000000000000000000000F000000000000000000000000F";

// The number in a four-character field: leading blanks skipped, an optional
// sign, then digits; no digits give 0.
int fieldNumber(const std::string& s, std::size_t from) {
    // Reads exactly four characters from `from`. For example, " -12" gives -12, "12ab" gives 12
    // and "    " gives 0, so the result stays within -999 to 9999.
    const std::string_view f = text::field(s, from, 4);
    std::size_t i = 0;
    while (i < f.size() && f[i] == ' ')
        ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == '-' || f[i] == '+')) {
        negative = f[i] == '-';
        ++i;
    }
    int n = 0;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
        n = n * 10 + (f[i++] - '0');
    return negative ? -n : n;
}

// Clamps first, so 7 becomes "0007", -3 becomes "0000" and 12345 becomes "9999"; the field is
// always four characters.
std::string fourDigits(int n) {
    n = std::clamp(n, 0, 9999);
    std::string s = std::to_string(n);
    return std::string(4 - s.size(), '0') + s;
}

// Any readable length in the 50-character layout; false for a string that
// gives the default.
bool normalise(const std::string& in, std::string& out) {
    // Per half, the fields are continent 0-3, country 4-7, system 8-11, reference 12-15, unit
    // 16-19, zone 20-23 and the no-zone flag 24. A 42-character string gets "0000" for both unit
    // fields, at 16 and at 41. A 36-character string also gets source zone "0000", target zone
    // from its last four characters, and both flags "F". A 32-character string additionally gets
    // target continent "0008".
    switch (in.size()) {
    case 50:
        if (text::isBlank(in))
            return false;
        out = in;
        return true;
    case 42:
        out = in.substr(0, 16) + "0000" + in.substr(16, 21) + "0000" + in.substr(37, 5);
        return true;
    case 36:
        out = in.substr(0, 16) + "00000000F" + in.substr(16, 16) + "0000" + in.substr(32, 4) + "F";
        return true;
    case 32:
        out = in.substr(0, 16) + "00000000F0008" + in.substr(16, 12) + "0000" + in.substr(28, 4) + "F";
        return true;
    default:
        return false;
    }
}

// Matches the number in column 1 of each {text, number} row.
bool continentKnown(const ARRAY& continents, int n) {
    if (!continents)
        return false;
    for (const USUAL& row : *continents)
        if (row.isArray() && numberAt(row.asArray(), 1) == n)
            return true;
    return false;
}

bool countryKnown(const ARRAY& countries, int n) {
    return continentKnown(countries, n);  // same row form {text, number}
}

bool unitKnown(const ARRAY& units, int n) {
    return continentKnown(units, n);
}

// Matches column 0, the system, of each {system, reference} pair.
bool pairsHold(const ARRAY& pairs, int nSystem) {
    if (!pairs)
        return false;
    for (const USUAL& p : *pairs)
        if (p.isArray() && numberAt(p.asArray(), 0) == nSystem)
            return true;
    return false;
}

// The reference list holds plain numbers rather than rows.
bool refsHold(const ARRAY& refs, int nRef) {
    if (!refs)
        return false;
    for (const USUAL& r : *refs)
        if (r.isNumber() && static_cast<int>(r.asNumber()) == nRef)
            return true;
    return false;
}

// Gives the value of row 1, or 0 for a null or empty list.
int firstListValue(const LISTBOX* list) {
    if (!list || list->ITEMCOUNT() < 1)
        return 0;
    const USUAL v = list->GETITEMVALUE(1);
    return v.isNumber() ? static_cast<int>(v.asNumber()) : 0;
}

// Applies one half (25 characters from `from`) to a side.
void applyHalf(DTAKOORDTRANS& w, const Side& s, const std::string& half, WORD defContinent, WORD defIndex) {
    // Continent.
    int continent = fieldNumber(half, 0);
    // Continent "0000" or a continent missing from the catalogue falls back to the locale's
    // continent.
    if (continent == 0 || !continentKnown(w.systemCatalogue()._AKONTINENTE, continent))
        continent = defContinent;
    s.set(s.setKont, USUAL(continent));
    // Filling the country list for this continent comes before the country check, so that check
    // sees this continent's rows.
    s.source ? w.LANDQUELL() : w.LANDZIEL();

    // Country. A locale index that the loaded group lacks (a group with
    // fewer rows) would leave the country list without a choice: the
    // group's first data index, its multinational row, stands in.
    int country = fieldNumber(half, 4);
    // The fallback chain is the file's country, then the locale index, then row 1.
    if (country == 0 || !countryKnown(w.systemCatalogue()._ALAENDERLISTE, country))
        country = defIndex;
    if (!countryKnown(w.systemCatalogue()._ALAENDERLISTE, country))
        country = 1;
    s.set(s.setLand, USUAL(country));
    // The system and reference lists follow the chosen country before the system is checked
    // against them.
    s.source ? w.KOORDQUELL() : w.KOORDZIEL();

    // The selected country's number picks that country's row in the side's own system and
    // reference arrays.
    const int index = selectedNumber(s.land);
    const ARRAY pairs = rowAt(s.koordCopy, index);
    const ARRAY refs = rowAt(s.bezCopy, index);

    // Coordinate system: one the country offers, else its first.
    int system = fieldNumber(half, 8);
    // The system must be offered both by the country and by the list. Otherwise the country's
    // first pair is used, then the list's first value; 0 remains when neither exists.
    if (!pairsHold(pairs, system) || !listHolds(s.koord, system)) {
        const ARRAY first = pairs && !pairs->empty() && (*pairs)[0].isArray() ? (*pairs)[0].asArray() : nullptr;
        system = numberAt(first, 0);
        if (!listHolds(s.koord, system))
            system = firstListValue(s.koord);
    }
    s.set(s.setKoord, USUAL(system));

    // Reference system: looked up in the country's reference list.
    int ref = fieldNumber(half, 12);
    // The same fallback as for the system: the country's first reference, then the list's first
    // value.
    if (!refsHold(refs, ref) || !listHolds(s.bez, ref)) {
        ref = refs && !refs->empty() && (*refs)[0].isNumber() ? static_cast<int>((*refs)[0].asNumber()) : 0;
        if (!listHolds(s.bez, ref))
            ref = firstListValue(s.bez);
    }
    s.set(s.setBez, USUAL(ref));

    // Unit.
    int unit = fieldNumber(half, 16);
    // An unit value missing from the catalogue becomes 1.
    if (!unitKnown(w.systemCatalogue()._AEINHEITEN, unit))
        unit = 1;
    s.source ? w.EINHEITQUELL(static_cast<WORD>(unit)) : w.EINHEITZIEL(static_cast<WORD>(unit));

    // Zones.
    s.source ? w.STREIFENQUELL() : w.STREIFENZIEL();
    // 1000 stays unless the selected system has zones. For such a system, a zone outside 1 to 360
    // becomes 0 (400 gives 0), while 1000 is kept.
    int zone = 1000;
    if (hasZones(static_cast<WORD>(selectedNumber(s.koord)))) {
        zone = fieldNumber(half, 20);
        if ((zone < 1 || zone > 360) && zone != 1000)
            zone = 0;
    }
    s.set(s.setStr, USUAL(zone));
    // When the zone value matched no row, the first row is selected so the list never stays
    // without a choice.
    if (s.str && s.str->CURRENTITEMNO() == 0 && s.str->ITEMCOUNT() > 0)
        s.str->SELECTITEM(1);

    // Easting without zone number: only "T" ticks it.
    s.set(s.setOhneStr, USUAL(half.size() > 24 && half[24] == 'T'));

    // Zone number and text updates run only after all of the side's lists are set.
    if (s.source) {
        w.STRNUMQUELL();
        w.TEXTQUELL();
    } else {
        w.STRNUMZIEL();
        w.TEXTZIEL();
    }
}

// ---------------------------------------------------------------- locale

DTAKOORDTRANS::LanguageIdReader& languageIdReader() {
    // A single reader shared by every window; it stays empty until setLanguageIdReader fills it.
    static DTAKOORDTRANS::LanguageIdReader reader;
    return reader;
}

// Maps a two-letter territory to a Windows sublanguage number.
struct Sub {
    const char* territory;
    int sub;
};

// The Windows sublanguage of a language in a territory; 1 (the language's
// default) for a pair that has none of its own.
int sublanguageOf(const std::string& lang, const std::string& territory) {
    static const Sub en[] = {{"US", 1}, {"GB", 2}, {"AU", 3}, {"CA", 4},  {"NZ", 5},  {"IE", 6},
                             {"ZA", 7}, {"JM", 8}, {"BZ", 10}, {"TT", 11}, {"ZW", 12}, {"PH", 13}};
    static const Sub es[] = {{"ES", 1},  {"MX", 2},  {"GT", 4},  {"CR", 5},  {"PA", 6},  {"DO", 7},  {"VE", 8},
                             {"CO", 9},  {"PE", 10}, {"AR", 11}, {"EC", 12}, {"CL", 13}, {"UY", 14}, {"PY", 15},
                             {"BO", 16}, {"SV", 17}, {"HN", 18}, {"NI", 19}, {"PR", 20}};
    static const Sub fr[] = {{"FR", 1}, {"BE", 2}, {"CA", 3}, {"CH", 4}, {"LU", 5}, {"MC", 6}};
    static const Sub pt[] = {{"BR", 1}, {"PT", 2}};
    static const Sub ar[] = {{"SA", 1}, {"IQ", 2},  {"EG", 3},  {"LY", 4},  {"DZ", 5},  {"MA", 6},  {"TN", 7},
                             {"OM", 8}, {"YE", 9},  {"SY", 10}, {"JO", 11}, {"LB", 12}, {"KW", 13}, {"AE", 14},
                             {"BH", 15}, {"QA", 16}};
    // The first entry whose territory matches wins, and no match gives 1. For example, ("en",
    // "AU") gives 3 and ("en", "IN") gives 1.
    auto look = [&](const Sub* b, const Sub* e) {
        for (const Sub* p = b; p != e; ++p)
            if (territory == p->territory)
                return p->sub;
        return 1;
    };
    if (lang == "en")
        return look(std::begin(en), std::end(en));
    if (lang == "es")
        return look(std::begin(es), std::end(es));
    if (lang == "fr")
        return look(std::begin(fr), std::end(fr));
    if (lang == "pt")
        return look(std::begin(pt), std::end(pt));
    if (lang == "ar")
        return look(std::begin(ar), std::end(ar));
    return 1;
}

// The process locale as a Windows language identifier.
uint16_t localeLanguageId() {
    // Takes the first two letters in lowercase, so "C" gives "c". The territory is the two
    // characters after the first underscore, so "de_DE.UTF-8" gives "DE".
    const std::string name = platform::systemLocaleName();  // "de_DE", "en_US", "C"
    std::string lang = text::lowerAscii(name.substr(0, std::min<std::size_t>(2, name.size())));
    if (lang == "nb" || lang == "nn")
        lang = "no";
    const std::size_t us = name.find('_');
    const std::string territory = us == std::string::npos ? std::string() : name.substr(us + 1, 2);
    // The low 10 bits hold the primary language. A primary of 0 returns 0x0400 without looking up
    // a sublanguage.
    const uint16_t primary = LANG2LANGID(lang) & 0x3FF;
    if (primary == 0)
        return 0x0400;  // neutral, default sublanguage: no entry of its own
    // The sublanguage goes above bit 10. For example, en_AU is the primary ORed with 3 << 10.
    return static_cast<uint16_t>(primary | (sublanguageOf(lang, territory) << 10));
}

// The installed reader is used when set. Otherwise the process locale is used, and the system flag
// plays no part.
uint16_t readLanguageId(bool system) {
    const DTAKOORDTRANS::LanguageIdReader& r = languageIdReader();
    return r ? r(system) : localeLanguageId();
}

struct Default {
    int continent;
    int index;
};

// Maps a primary language and sublanguage to a continent and country index of the catalogue.
// Unlisted primaries give {4, 1}, and unlisted sublanguages take the last return of their case.
Default defaultOf(int primary, int sub) {
    auto in = [sub](std::initializer_list<int> subs) { return std::find(subs.begin(), subs.end(), sub) != subs.end(); };
    switch (primary) {
    case 1:  // Arabic
        if (in({1, 8, 9, 13, 14, 15, 16}))
            return {1, 8};
        if (in({3, 4, 5, 7}))
            return {2, 1};
        if (sub == 6)
            return {2, 4};
        return {1, 1};
    case 2: return {4, 2};
    case 3: return {4, 17};
    case 4: return {1, 1};
    case 5: return {4, 14};
    case 6: return {4, 13};
    case 7: return {4, 4};
    case 8: return {4, 23};
    case 9:  // English
        switch (sub) {
        case 1: return {5, 3};
        case 3: return {3, 2};
        case 4: return {5, 55};
        case 5: return {3, 11};
        case 7: return {2, 5};
        case 8: case 9: case 10: case 11: return {6, 1};
        default: return {4, 6};
        }
    case 10:  // Spanish
        if (sub == 2)
            return {6, 6};
        if (in({4, 5, 6, 7, 17, 18, 19}))
            return {6, 1};
        if (sub == 20)
            return {6, 4};
        if (in({8, 9, 10, 12, 13, 15, 16}))
            return {7, 1};
        if (sub == 11)
            return {7, 4};
        if (sub == 14)
            return {7, 3};
        return {4, 17};
    case 11: return {4, 21};
    case 12: return sub == 3 ? Default{5, 55} : Default{4, 5};
    case 13: return {1, 7};
    case 14: return {4, 18};
    case 16: return {4, 11};
    case 17: return {1, 4};
    case 18: return {1, 1};
    case 19: return {4, 8};
    case 20: return {4, 20};
    case 21: return {4, 12};
    case 22: return sub == 1 ? Default{7, 5} : Default{4, 16};
    case 24: return {4, 35};
    case 25: return {4, 32};
    case 26: return {4, 36};
    case 27: return {4, 22};
    // Albanian: Albania's row of the European group.
    case 28: return {4, 43};
    case 29: return {4, 19};
    case 30: return {1, 1};
    // Indonesian: the catalogue has no Indonesia row; Asia's multinational row.
    case 33: return {1, 1};
    case 36: return {4, 24};
    case 37: return {4, 25};
    case 38: return {4, 27};
    case 39: return {4, 26};
    case 42: return {1, 6};
    case 45: return {4, 17};
    case 54: return {2, 5};
    default: return {4, 1};
    }
}

}  // namespace

// ---------------------------------------------------------------- methods

void DTAKOORDTRANS::setLanguageIdReader(LanguageIdReader reader) {
    // Replaces the reader used by every window from then on.
    languageIdReader() = std::move(reader);
}

// The user's id is read first. Only when it splits into primary 0 and sub 2 (as 0x0800 does) is
// the system's id read and used instead.
void DTAKOORDTRANS::GETUSERLAND(WORD& nContinent, WORD& nIndex) {
    uint16_t id = readLanguageId(false);
    int primary = id & 0x3FF;
    int sub = id >> 10;
    if (primary == 0 && sub == 2) {
        id = readLanguageId(true);
        primary = id & 0x3FF;
        sub = id >> 10;
    }
    const Default d = defaultOf(primary, sub);
    nContinent = static_cast<WORD>(d.continent);
    nIndex = static_cast<WORD>(d.index);
}

// Loads the chosen continent's data and fills the country combo from it. The loaded system and
// reference arrays then go into the source's own members, and the shared arrays are replaced by
// new ones before takeChoices.
void DTAKOORDTRANS::LANDQUELL() {
    SETDATENKONT(COMKONTQ());
    if (oDCCOMLANDQ)
        oDCCOMLANDQ->FILLUSING(rowsOf(_ALAENDERLISTE));
    _AKOORDSYSTEMEQ = ACLONE2(_AKOORDSYSTEME);
    _AKOORDSYSTEME = makeArray();
    _ABEZUGSSYSTEMEQ = ACLONE2(_ABEZUGSSYSTEME);
    _ABEZUGSSYSTEME = makeArray();
    takeChoices();
}

// Same as LANDQUELL but for the target. Keeping separate arrays per side lets both sides hold
// different continents.
void DTAKOORDTRANS::LANDZIEL() {
    SETDATENKONT(COMKONTZ());
    if (oDCCOMLANDZ)
        oDCCOMLANDZ->FILLUSING(rowsOf(_ALAENDERLISTE));
    _AKOORDSYSTEMEZ = ACLONE2(_AKOORDSYSTEME);
    _AKOORDSYSTEME = makeArray();
    _ABEZUGSSYSTEMEZ = ACLONE2(_ABEZUGSSYSTEME);
    _ABEZUGSSYSTEME = makeArray();
    takeChoices();
}

// Each side gives six four-digit fields plus "T" or "F", which is 25 characters, so the result has
// the 50-character layout that normalise and applyHalf read. A missing combo gives "0000" and a
// missing checkbox gives "F".
std::string DTAKOORDTRANS::buildSystemSetting() const {
    auto half = [](const COMBOBOX* const lists[6], const CHECKBOX* noZone) {
        std::string s;
        for (int i = 0; i < 6; ++i)
            s += fourDigits(selectedNumber(lists[i]));
        s += noZone && noZone->CHECKED() ? "T" : "F";
        return s;
    };
    const COMBOBOX* const q[6] = {oDCCOMKONTQ, oDCCOMLANDQ, oDCCOMKOORDQ, oDCCOMBEZQ, oDCCOMEINHQ, oDCCOMSTRQ};
    const COMBOBOX* const z[6] = {oDCCOMKONTZ, oDCCOMLANDZ, oDCCOMKOORDZ, oDCCOMBEZZ, oDCCOMEINHZ, oDCCOMSTRZ};
    return half(q, oDCOHNESTRQ) + half(z, oDCOHNESTRZ);
}

// nSide 0 applies both halves, 1 only the source and 2 only the target. An unreadable setting
// falls back to the default and replaces the comment text.
void DTAKOORDTRANS::SYSTEMEINSTELLUNG(const std::string& cSetting, int nSide, bool lClear) {
    std::string setting;
    if (!normalise(cSetting, setting)) {
        setting = kDefaultSetting;
        _CHKOM = _ASPRACHE(koordtexts::kDefaultComment);
    }

    // GETUSERLAND always assigns both values, so 4 and 1 never survive the call.
    WORD defContinent = 4, defIndex = 1;
    GETUSERLAND(defContinent, defIndex);

    if (nSide == 0 || nSide == 1)
        applyHalf(*this, sourceSide(*this), setting.substr(0, 25), defContinent, defIndex);
    if (nSide == 0 || nSide == 2)
        applyHalf(*this, targetSide(*this), setting.substr(25, 25), defContinent, defIndex);

    // The reference adjustment for the side just applied runs first, then the other side's.
    if (nSide == 0 || nSide == 1) {
        BEZSYSQUELLABGL(false);
        BEZSYSZIELABGL(false);
    } else if (nSide == 2) {
        BEZSYSZIELABGL(false);
        BEZSYSQUELLABGL(false);
    }

    // When clearing, the target values are cleared before the source values.
    if (lClear) {
        LOESCHEZIEL();
        LOESCHEQUELL();
    }
    ELLIPSUEBERGANG();

    // Refreshes the parameter window only when the shell finds one under "AKTPAR" that offers
    // AKTUALISIEREN.
    WINDOW* parameters = nullptr;
    if (goShell && goShell->WINGET("AKTPAR", &parameters))
        if (auto* offer = dynamic_cast<AktualisierenOffer*>(parameters))
            offer->AKTUALISIEREN();
}
