// Small readers of the main window's control values and the notices that
// several parts of the window give alike (koordtrans_*.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/usual.h"

namespace koordvalues {

// The number a list value stands for; 0 for none, for a value that is no
// number and for one outside 0 to 65535.
inline uint16_t wordOfValue(const USUAL& value) {
    if (!value.isNumber())
        return 0;
    const double n = value.asNumber();
    return n >= 0 && n <= 65535 ? static_cast<uint16_t>(n) : 0;
}

// Whether a check box value is ticked.
inline bool isChecked(const USUAL& value) { return value.isLogic() && value.asLogic(); }

// The text of an edit value; "" for anything else.
inline std::string textOf(const USUAL& value) { return value.isString() ? value.asString() : std::string(); }

// A typed coordinate value as a number: blanks around it, an optional sign,
// digits with at most one decimal point (or comma) and at least one digit;
// nothing else. False for anything that is not such a number, the empty
// text included.
bool typedNumber(std::string_view text, double& value);

// The geodetic library's text of the failure just reported, copied at once.
std::string libraryError();

// The error notice of the program (nothing without one).
void showError(const std::string& text);

// The system parameter window shows the definitions in force: it is told
// to refresh, when it is open.
void refreshParameterWindow();

}  // namespace koordvalues
