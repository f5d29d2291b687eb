/*
 * Converts separator edits between their letter form and the character itself, and reads a number
 * edit's leading digits. It also instantiates both transfer templates for FILESETTINGS, which the
 * extern declarations in the header point to.
 */
#include "filesettings/transfer.h"

#include <algorithm>
#include <string>

#include "filesettings/transfer_impl.h"
#include "foundation/runsettings.h"

std::string separatorFromLetter(const std::string& text) {
    if (text == "B")
        return " ";
    if (text == "T")
        return "\t";
    return text;
}

std::string letterFromSeparator(const std::string& field) {
    if (field == " ")
        return "B";
    if (field == "\t")
        return "T";
    return field;
}

unsigned short editNumber(const std::string& text) {
    const std::string digits = text::trimmedLeft(text);
    unsigned long n = 0;
    for (std::size_t i = 0; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        n = std::min(n * 10 + static_cast<unsigned long>(digits[i] - '0'), 65535ul);
    return static_cast<unsigned short>(n);
}

template void SPEICHERNWERTE<FILESETTINGS>(const DLGDATEIWERTE&, FILESETTINGS&);
template void UEBERNEHMENWERTE<FILESETTINGS>(const FILESETTINGS&, DLGDATEIWERTE&);
