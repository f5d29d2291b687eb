// Small readers that turn the catalogue's USUAL arrays into plain values.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "foundation/globals.h"

namespace cattest {

using Pairs = std::vector<std::pair<int, int>>;
using Numbers = std::vector<int>;

// Latin-1 letters written as UTF-8 in the test source, as ANSI bytes.
inline std::string ansi(const char* utf8) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else if ((*p & 0xE0) == 0xC0 && p[1]) {
            out += static_cast<char>(((*p & 0x1F) << 6) | (p[1] & 0x3F));
            ++p;
        }
    }
    return out;
}

inline Pairs pairsOf(const ARRAY& lists, int d) {
    Pairs out;
    for (const USUAL& p : *(*lists)[d - 1].asArray())
        out.emplace_back(static_cast<int>((*p.asArray())[0].asNumber()), static_cast<int>((*p.asArray())[1].asNumber()));
    return out;
}

inline Numbers numbersOf(const ARRAY& lists, int d) {
    Numbers out;
    for (const USUAL& u : *(*lists)[d - 1].asArray()) out.push_back(static_cast<int>(u.asNumber()));
    return out;
}

inline std::vector<std::string> displayTexts(const ARRAY& rows) {
    std::vector<std::string> out;
    for (const USUAL& r : *rows) out.push_back((*r.asArray())[0].asString());
    return out;
}

inline Numbers displayValues(const ARRAY& rows) {
    Numbers out;
    for (const USUAL& r : *rows) out.push_back(static_cast<int>((*r.asArray())[1].asNumber()));
    return out;
}

// Same kind and same contents, arrays compared element by element.
inline bool deepEqual(const USUAL& a, const USUAL& b) {
    if (a.kind() != b.kind()) return false;
    if (!a.isArray()) return a == b;
    const ARRAY& x = a.asArray();
    const ARRAY& y = b.asArray();
    if (!x || !y) return !x && !y;
    if (x->size() != y->size()) return false;
    for (std::size_t i = 0; i < x->size(); ++i)
        if (!deepEqual((*x)[i], (*y)[i])) return false;
    return true;
}

// Sets the user-interface language for its lifetime.
struct LanguageGuard {
    explicit LanguageGuard(const std::string& language) : saved(gcLanguage) { gcLanguage = language; }
    ~LanguageGuard() { gcLanguage = saved; }
    std::string saved;
};

// The catalogue operations in a given language.
inline int load(catalogue::Catalogue& c, const USUAL& continent, const std::string& language) {
    LanguageGuard g(language);
    return c.SETDATENKONT(continent);
}
inline void continents(catalogue::Catalogue& c, const std::string& language) {
    LanguageGuard g(language);
    c.DATENKONTINENT();
}
inline void units(catalogue::Catalogue& c, const std::string& language) {
    LanguageGuard g(language);
    c.DATENEINHEIT();
}

// A library stand-in: records the language calls and names units 1 to
// `named` as "U<n>" (German "E<n>").
struct FakeLibrary {
    std::vector<int> languages;
    int named = 37;
    int current = 2;
    std::string buffer;

    catalogue::LibraryCalls calls() {
        catalogue::LibraryCalls c;
        c.setLanguage = [this](uint16_t l) {
            languages.push_back(l);
            current = l;
            return 1;
        };
        c.unitName = [this](uint16_t unit, const char** name) {
            if (unit > named) return 0;
            // The library keeps one buffer and overwrites it on every call.
            buffer = (current == 1 ? "E" : "U") + std::to_string(unit);
            *name = buffer.c_str();
            return 1;
        };
        return c;
    }
};

}  // namespace cattest
