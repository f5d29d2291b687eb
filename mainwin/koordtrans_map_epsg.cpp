// The EPSG lookup of the main window: a code typed on one side selects the
// continent, country, coordinate system, reference system, unit and zone
// that the geodetic library and the catalogue give for it, in one step.
#include <charconv>
#include <cmath>
#include <string>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_selection_side.h"
#include "mainwin/koordtrans_texts.h"

namespace {

using WORD = DTAKOORDTRANS::WORD;

// n as at least four digits with leading zeros.
std::string digits4(double n) {
    // Values outside the open range (0, 1e9) become 0 and fractions are truncated. Example: 42
    // gives "0042" and 12345 gives "12345".
    const long value = n > 0.0 && n < 1e9 ? static_cast<long>(n) : 0;
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string s(buffer, end);
    return s.size() < 4 ? std::string(4 - s.size(), '0') + s : s;
}

// A value that is not a number gives "0000".
std::string digits4(const USUAL& value) { return digits4(value.isNumber() ? value.asNumber() : 0.0); }

std::string wholeText(long long n) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    return std::string(buffer, end);
}

// With a negative element the items are compared directly. Otherwise the element-th entry of each
// array item is compared, and items that are not arrays or are too short are skipped.
bool holdsNumber(const USUAL& list, double n, int element) {
    if (!list.isArray() || !list.asArray())
        return false;
    for (const USUAL& item : *list.asArray()) {
        if (element < 0) {
            if (item.isNumber() && item.asNumber() == n)
                return true;
        } else if (item.isArray() && item.asArray() && item.asArray()->size() > static_cast<std::size_t>(element)) {
            const USUAL& v = (*item.asArray())[static_cast<std::size_t>(element)];
            if (v.isNumber() && v.asNumber() == n)
                return true;
        }
    }
    return false;
}

std::string replaceHash(std::string text, const std::string& by) {
    // The search resumes after the inserted text, so a '#' inside by is never replaced again.
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + by.size()))
        text.replace(at, 1, by);
    return text;
}

// The selection of a side as 4-digit numbers and "T"/"F".
std::string snapshot(const selection::Side& s) {
    // Six 4-digit fields plus one flag make 25 characters, the same length as the zero half in
    // epsgLookup.
    return digits4(s.kont->VALUE()) + digits4(s.land->VALUE()) + digits4(s.koord->VALUE()) +
           digits4(s.bez->VALUE()) + digits4(s.einh->VALUE()) + digits4(s.str->VALUE()) +
           (s.ohneStr->CHECKED() ? "T" : "F");
}

}  // namespace

namespace {

void epsgLookup(DTAKOORDTRANS& w, bool source) {
    const selection::Side own = selection::sideOf(w, source);
    const selection::Side other = selection::sideOf(w, !source);
    if (glFileRunning)
        return;
    const double value = readNumber(own.epsg->TEXTVALUE());
    // Non-finite or huge input becomes 70000, which fails the 16-bit range check below with the
    // no-system message. A code of 0 returns without a message.
    const long long n = std::isfinite(value) && std::fabs(value) < 1e15 ? static_cast<long long>(value) : 70000;
    if (n == 0)
        return;

    std::string libraryText;
    // The library's error text is shown when one was read; otherwise the no-system message with
    // each '#' replaced by the code.
    auto fail = [&] {
        own.epsgText->CAPTION(w._ASPRACHE(koordtexts::kNoEpsgActive));
        if (goMsg)
            goMsg->MELDUNGFEHLER(!libraryText.empty()
                                     ? libraryText
                                     : replaceHash(w._ASPRACHE(koordtexts::kNoEpsgSystem), wholeText(n)));
    };
    if (n < 0 || n > 65535) {
        fail();
        return;
    }
    const auto code = static_cast<uint16_t>(n);
    uint16_t system = 0, reference = 0, zone = 0, unit = 0;
    int32_t noZoneNumber = 0, is3d = 0;
    const char* continentKey = nullptr;
    const char* countryKey = nullptr;
    if (!getepsg2trevanto(code, &system, &reference, &zone, &noZoneNumber, &is3d, &unit, &continentKey, &countryKey)) {
        const char* text = nullptr;
        geterrorcode(&text);
        libraryText = text ? text : "";
        fail();
        return;
    }
    const std::string continent = continentKey ? continentKey : "";
    const std::string country = countryKey ? countryKey : "";

    const USUAL continentBefore = own.kont->VALUE();
    // The returned continent number k is written into the applied settings below.
    const int k = w.SETDATENKONT(USUAL(continent));

    // The first country row that offers the code's system and reference.
    std::size_t found = 0;
    if (w.systemCatalogue()._ALAENDERKENNUNG) {
        const std::size_t rows = w.systemCatalogue()._ALAENDERKENNUNG->size();
        // Rows are counted from 1, so found == 0 means no match. A row matches when its country
        // key equals the library's key, one of its system entries holds the system as element 0,
        // and its reference list holds the reference directly.
        for (std::size_t i = 1; i <= rows && found == 0; ++i) {
            const USUAL& key = (*w.systemCatalogue()._ALAENDERKENNUNG)[i - 1];
            if (!key.isString() || key.asString() != country)
                continue;
            if (!w.systemCatalogue()._AKOORDSYSTEME || !w.systemCatalogue()._ABEZUGSSYSTEME || i > w.systemCatalogue()._AKOORDSYSTEME->size() ||
                i > w.systemCatalogue()._ABEZUGSSYSTEME->size())
                continue;
            if (holdsNumber((*w.systemCatalogue()._AKOORDSYSTEME)[i - 1], system, 0) &&
                holdsNumber((*w.systemCatalogue()._ABEZUGSSYSTEME)[i - 1], reference, -1))
                found = i;
        }
    }
    if (found == 0) {
        fail();
        return;
    }

    // The other side is recorded before applying, so that a change to it can be detected
    // afterwards.
    const std::string before = snapshot(other);
    // Uses the layout of snapshot. The source half comes first: a target code gives 25 zeros
    // followed by the half, and a source code gives the half followed by 25 zeros.
    const std::string half = digits4(k) + digits4(static_cast<double>(found)) + digits4(system) + digits4(reference) +
                             digits4(unit) + digits4(zone) + (noZoneNumber ? "T" : "F");
    const std::string zeros(25, '0');
    w.SYSTEMEINSTELLUNG(source ? half + zeros : zeros + half, source ? 1 : 2, true);
    if (is3d)
        w.PROSET3DMODUS(true, true);
    const char* name = nullptr;
    // The label is changed only when the library gives a name; otherwise it keeps its text.
    if (getepsgcrsname(code, &name) && name)
        own.epsgText->CAPTION("EPSG " + wholeText(n) + ": " + name);
    // Fires only when the continent changed or was not a number before.
    if (!continentBefore.isNumber() || continentBefore.asNumber() != k) {
        // A continent notification without a control (control id 0): the
        // continent handling brings the other side into step and leaves
        // this side's selection and code alone.
        CONTROLEVENT event;
        event.control = nullptr;
        event.NAMESYM = source ? "COMKONTQ" : "COMKONTZ";
        w.LISTBOXSELECT(event);
    }
    // If the other side's selection changed, its code and label no longer fit it and are reset.
    if (snapshot(other) != before) {
        other.epsg->TEXTVALUE("");
        other.epsgText->CAPTION(w._ASPRACHE(koordtexts::kNoEpsgActive));
    }
}

}  // namespace

void DTAKOORDTRANS::BUTEPSGQ() { epsgLookup(*this, true); }

void DTAKOORDTRANS::BUTEPSGZ() { epsgLookup(*this, false); }

void DTAKOORDTRANS::BUTEPSGHIL() { showHelpTopic("a_epsghilfe"); }

void DTAKOORDTRANS::BUTEPSGLISTE() { showHelpTopic("a_epsgliste"); }

// ---------------------------------------------------------------- code and label follow the selection

DTAKOORDTRANS::EpsgShown DTAKOORDTRANS::epsgShown(bool lSource) const {
    // A missing control reads as an empty string.
    const SINGLELINEEDIT* code = lSource ? oDCSLEEPSGQ : oDCSLEEPSGZ;
    const FIXEDTEXT* label = lSource ? oDCTEXT11 : oDCTEXT12;
    return {code ? code->TEXTVALUE() : std::string(), label ? label->CAPTION() : std::string(),
            sideSettingsHalf(lSource)};
}

// Restores this side's code and label from the first candidate whose settings half equals the
// side's current half.
void DTAKOORDTRANS::epsgFollowSelection(bool lSource, const std::vector<EpsgShown>& candidates) {
    SINGLELINEEDIT* code = lSource ? oDCSLEEPSGQ : oDCSLEEPSGZ;
    FIXEDTEXT* label = lSource ? oDCTEXT11 : oDCTEXT12;
    if (!code || !label)
        return;
    const std::string half = sideSettingsHalf(lSource);
    const EpsgShown* match = nullptr;
    for (const EpsgShown& c : candidates)
        if (c.half == half) {
            match = &c;
            break;
        }
    const double value = match ? readNumber(match->code) : 0.0;
    // No match, a non-numeric code or a zero code clears the code and shows the no-code label.
    if (!match || !std::isfinite(value) || value == 0.0) {
        code->TEXTVALUE("");
        label->CAPTION(_ASPRACHE(koordtexts::kNoEpsgActive));
        return;
    }
    code->TEXTVALUE(match->code);
    // A code that was applied names its system; name it in the language of
    // now. Any other line stays as it was.
    const long long n = static_cast<long long>(value);
    const std::string applied = "EPSG " + wholeText(n) + ":";
    // Example: for code 4326, a label not starting with "EPSG 4326:" is kept word for word.
    if (match->label.compare(0, applied.size(), applied) != 0) {
        label->CAPTION(match->label);
        return;
    }
    const char* name = nullptr;
    // The name is read again from the library. An out-of-range code or a missing name keeps the
    // stored label.
    if (n > 0 && n <= 65535 && getepsgcrsname(static_cast<uint16_t>(n), &name) && name)
        label->CAPTION(applied + " " + name);
    else
        label->CAPTION(match->label);
}
