// The country and coordinate-system catalogue: what the main transformation
// window offers in its selection lists. The main window owns one Catalogue
// and forwards its catalogue operations to it; the six arrays below are the
// catalogue fields that the window's selection code reads and writes by name.
//
// Only one continent group is loaded at a time. Display texts are German
// when the user-interface language (gcLanguage) is "ger" at the call and
// English for every other code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/language.h"
#include "platform/usual.h"

namespace catalogue {

// The geodetic library functions that the catalogue calls. The default is
// the library itself; tests put their own functions in.
struct LibraryCalls {
    std::function<int32_t(uint16_t language)> setLanguage;
    std::function<int32_t(uint16_t unit, const char** name)> unitName;

    static LibraryCalls library();
};

class Catalogue {
public:
    Catalogue();
    explicit Catalogue(LibraryCalls calls);

    // Rows {display text, continent number}, 8 rows in display order.
    ARRAY _AKONTINENTE;
    // Rows {display text, data index} of the loaded group in display order.
    ARRAY _ALAENDERLISTE;
    // Country keys by data index.
    ARRAY _ALAENDERKENNUNG;
    // Per data index the list of pairs {coordinate system, preselected reference system}.
    ARRAY _AKOORDSYSTEME;
    // Per data index the list of offered reference system numbers.
    ARRAY _ABEZUGSSYSTEME;
    // Rows {unit name, unit number}, ascending unit number.
    ARRAY _AEINHEITEN;

    // Sets the library language and rebuilds the continent list.
    void DATENKONTINENT();
    // Sets the library language and rebuilds the unit list: units 1, 2, ...
    // as long as the library names them, at most 100.
    void DATENEINHEIT();

    // Loads a continent group by continent number (1 to 8) or continent key
    // ("AS", "AF", "AA", "EU", "NA", "MA", "SA"); anything else loads the
    // worldwide group. Returns the continent number of the group loaded.
    int SETDATENKONT(const USUAL& continent = USUAL());

    // The data methods: each replaces the four table arrays with its group
    // and completes them with DATENERGAENZ.
    void DATENASIEN();
    void DATENAFRIKA();
    void DATENAUSTRALIEN();
    void DATENEUROPA();
    void DATENNORDAMERIKA();
    void DATENMITTELAMERIKA();
    void DATENSUEDAMERIKA();
    void DATENWELTWEIT();

    // Completes the loaded table of n rows: the all row (data index n)
    // gets the union of the systems and references in display order, every
    // row the universal and the user-defined systems and the fixed
    // reference systems. Does nothing when the arrays do not hold n rows.
    void DATENERGAENZ(int n);

    // The zone list of a coordinate system: {text 2, 0}, then one row
    // {label, zone} per zone; empty for a system without a zone family.
    // texts: the main window's numbered language texts (1, 2 and 3 are used).
    // userType1/2 and userWidth1/2: type and zone width of the user-defined
    // systems 1000 and 1100; a width of 0 is set to 6 here.
    static ARRAY DATENSTREIFEN(uint16_t system, const LanguageTexts& texts, uint16_t userType1, double& userWidth1,
                               uint16_t userType2, double& userWidth2);

private:
    void loadGroup(int continentNumber);

    LibraryCalls calls_;
};

}  // namespace catalogue
