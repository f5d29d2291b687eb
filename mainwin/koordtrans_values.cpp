/*
 * Helpers the window uses around typed values: a strict number parse that accepts a comma as
 * decimal point, the library's last error text and its display, and a refresh of an open parameter
 * window.
 */
#include "mainwin/koordtrans_values.h"

#include <charconv>

#include "foundation/notify.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "shell/protocol.h"
#include "shell/winshell.h"

namespace koordvalues {

bool typedNumber(std::string_view text, double& value) {
    std::string t = text::trimmed(text, text::kBlankTab);
    if (t.empty())
        return false;
    // The sign is taken off here and applied at the end, so only the digits and the single point
    // reach from_chars, which rejects a leading plus.
    std::size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
    }
    // Every character after the sign must be a digit or one point or comma; "1,5.2" fails at its
    // second point and "12a" at the letter.
    int digits = 0, points = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9')
            ++digits;
        else if (t[k] == '.' || t[k] == ',') {
            t[k] = '.';
            if (++points > 1)
                return false;
        } else
            return false;
    }
    // A sign or a point alone, such as "+" or ".", holds no digit and is no number.
    if (digits == 0)
        return false;
    double v = 0;
    const char* begin = t.data() + i;
    const std::from_chars_result r = std::from_chars(begin, t.data() + t.size(), v);
    // The parse must use the whole text; ".5" fails the first try and is read again as "0.5".
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        // A lone point before the digits (".5") or after them ("5.") is a
        // number as typed; from_chars wants a digit first.
        std::string padded = "0" + t.substr(i);
        if (padded.back() == '.')
            padded += '0';
        const std::from_chars_result r2 = std::from_chars(padded.data(), padded.data() + padded.size(), v);
        if (r2.ec != std::errc() || r2.ptr != padded.data() + padded.size())
            return false;
    }
    value = negative ? -v : v;
    return true;
}

std::string libraryError() {
    const char* text = nullptr;
    geterrorcode(&text);
    // Empty when the library gives no text.
    return text ? std::string(text) : std::string();
}

void showError(const std::string& text) {
    // Without a message object the error is not shown.
    if (goMsg)
        goMsg->MELDUNGFEHLER(text);
}

void refreshParameterWindow() {
    WINDOW* window = nullptr;
    // Nothing happens unless a window is registered as "AKTPAR" and it can refresh itself.
    if (!goShell || !goShell->WINGET("AKTPAR", &window) || !window)
        return;
    if (auto* offer = dynamic_cast<AktualisierenOffer*>(window))
        offer->AKTUALISIEREN();
}

}  // namespace koordvalues
