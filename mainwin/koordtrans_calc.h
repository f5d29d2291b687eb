// Rounding of the two packed sexagesimal notations of the geodetic library,
// for the main window's display and for the file writers and the protocol:
// coordinate system 1 packs an angle as degrees x 10000 + minutes x 100 +
// seconds, coordinate system 32 as degrees x 100 + minutes; a negative angle
// is the negative packed number.
//
// Both round to the given decimals (to the nearest decimal of the binary
// value, an exact half away from zero, as FORMNUM does), then carry seconds
// or minutes of 60 to 99 into the next unit so that no part of 60 or more
// is shown. A value that is no finite number comes back unchanged.
#pragma once

#include <cstdint>

// Packed degrees, minutes, seconds (coordinate system 1).
double GRADROUNDG(double nValue, uint16_t nDecimals);
// Packed degrees, minutes (coordinate system 32).
double GRADROUNDN(double nValue, uint16_t nDecimals);
