// The selection code of the main window treats the source and the target
// side alike: a Side names one side's lists, fields and operations, so that
// each operation is written once for both twins.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mainwin/dtakoordtrans.h"

namespace selection {

using WORD = uint16_t;
using Setter = USUAL (DTAKOORDTRANS_VO::*)(const USUAL&);

struct Side {
    DTAKOORDTRANS& w;
    bool source;
    COMBOBOX* kont;
    COMBOBOX* land;
    COMBOBOX* koord;
    COMBOBOX* bez;
    COMBOBOX* einh;
    COMBOBOX* str;
    CHECKBOX* ohneStr;
    SINGLELINEEDIT* epsg;
    FIXEDTEXT* epsgText;
    // The data controls' setters (they select by value and keep the value).
    Setter setKont, setLand, setKoord, setBez, setEinh, setStr, setOhneStr;
    ARRAY& koordCopy;
    ARRAY& bezCopy;
    bool& hasZones;

    // Chooses in a list (or ticks the box); the selection part follows.
    void set(Setter s, const USUAL& value) const { (w.*s)(value); }
};

Side sourceSide(DTAKOORDTRANS& w);
Side targetSide(DTAKOORDTRANS& w);
inline Side sideOf(DTAKOORDTRANS& w, bool source) { return source ? sourceSide(w) : targetSide(w); }

// The value of a list's selected row as a whole number (0 without one or
// for a value that is no number).
int selectedNumber(const LISTBOX* list);
// Whether a list holds a row with this numeric value.
bool listHolds(const LISTBOX* list, int value);
// Rows {text, value} of an array of such rows.
std::vector<std::pair<std::string, USUAL>> rowsOf(const ARRAY& rows);
// Row n (from 1) of an array; a null array when there is none.
ARRAY rowAt(const ARRAY& rows, int n);
// The first pair of a pair list whose system is nSystem: its preselected
// reference system; 0 when there is none.
WORD preselectedReference(const ARRAY& pairs, int nSystem);
// Whether the library reports zones for a coordinate system.
bool hasZones(WORD nSystem);
// Whether the library reports an NTv2 reference system.
bool isNtvReference(WORD nRef);

}  // namespace selection
