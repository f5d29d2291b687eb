/*
 * Corrects the file settings window's edits when one is left, and brings values loaded from a file
 * into a form they could have been typed in. A table pairs each corrected edit with its control
 * name, and editText maps an edit to the string the values hold for it, so every rule works on
 * that string by reference. EDITVERLASSEN applies the rule of one edit and, for word and limit
 * edits, rearranges the rest of its group. VALIDIEREALLE first trims the number, separator and
 * word edits, then runs EDITVERLASSEN on every edit before the limits, and finally normalises and
 * orders the four limits.
 */
#include "filesettings/validation.h"

#include <cstddef>
#include <string>
#include <utility>

#include "foundation/numbers.h"
#include "foundation/text.h"
#include "shell/tooldialog.h"

namespace {

struct EditInfo {
    DLGDATEIEDIT edit;
    const char* name;
};

// Lists each corrected edit once with its control name. editName and editByName search it in
// order, and VALIDIEREALLE walks it to correct the edits.
const EditInfo kEdits[] = {
    {DLGDATEIEDIT::SEPARATORQUELLWERT, "SEPARATORQUELLWERT"},
    {DLGDATEIEDIT::SEPARATORZIELWERT, "SEPARATORZIELWERT"},
    {DLGDATEIEDIT::LESEPOSITION, "LESEPOSITION"},
    {DLGDATEIEDIT::PUNKTBEZPOS, "PUNKTBEZPOS"},
    {DLGDATEIEDIT::PUNKTBESPOS, "PUNKTBESPOS"},
    {DLGDATEIEDIT::ZEICHENXANZAHL, "ZEICHENXANZAHL"},
    {DLGDATEIEDIT::ZEICHENYANZAHL, "ZEICHENYANZAHL"},
    {DLGDATEIEDIT::ZEICHENZANZAHL, "ZEICHENZANZAHL"},
    {DLGDATEIEDIT::NACHKOMMAANZAHL, "NACHKOMMAANZAHL"},
    {DLGDATEIEDIT::ZEILENUEBERLESEN, "ZEILENUEBERLESEN"},
    {DLGDATEIEDIT::WORTSELEKT1, "WORTSELEKT1"},
    {DLGDATEIEDIT::WORTSELEKT2, "WORTSELEKT2"},
    {DLGDATEIEDIT::WORTSELEKT3, "WORTSELEKT3"},
    {DLGDATEIEDIT::WORTFILTER1, "WORTFILTER1"},
    {DLGDATEIEDIT::WORTFILTER2, "WORTFILTER2"},
    {DLGDATEIEDIT::WORTFILTER3, "WORTFILTER3"},
    {DLGDATEIEDIT::XMIN, "XMIN"},
    {DLGDATEIEDIT::XMAX, "XMAX"},
    {DLGDATEIEDIT::YMIN, "YMIN"},
    {DLGDATEIEDIT::YMAX, "YMAX"},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Moves words up so that no empty word comes before a non-empty one. w1 "", w2 "B", w3 "C" gives
// "B", "C", "". w1 "", w2 "", w3 "C" gives "C", "", "". Only truly empty strings count as gaps
// here.
void closeWordGaps(std::string& w1, std::string& w2, std::string& w3) {
    if (w1.empty()) {
        if (!w2.empty()) {
            w1 = std::move(w2);
            w2.clear();
        } else if (!w3.empty()) {
            w1 = std::move(w3);
            w3.clear();
        }
    }
    if (w2.empty() && !w3.empty()) {
        w2 = std::move(w3);
        w3.clear();
    }
}

// The left edit is trimmed and upper-cased before the gaps are closed, so an entry of blanks only
// becomes empty and lets the later words move up.
void correctWords(std::string& left, std::string& w1, std::string& w2, std::string& w3) {
    left = text::upperAnsi(text::trimmed(left));
    closeWordGaps(w1, w2, w3);
}

// The pair is swapped only when both are non-blank and the lower number is the larger. Equal
// values, or one blank side, stay as they are.
void orderPair(std::string& lo, std::string& hi) {
    if (!text::isBlank(lo) && !text::isBlank(hi) && leadingNumber(lo) > leadingNumber(hi))
        std::swap(lo, hi);
}

void correctLimit(std::string& text, std::string& lo, std::string& hi) {
    if (text::isBlank(text))
        return;
    // The left limit is rewritten in its 12-character normalised form before ordering, so a swap
    // moves the normalised text into the other edit.
    text = NORMNUM(leadingNumber(text), 12, true);
    orderPair(lo, hi);
}

// Keeps the leading digits (after blanks) of a number edit, capped at the
// largest number of maxDigits digits.
void digitsOnly(std::string& s, int maxDigits) {
    const std::string t = text::trimmedLeft(s);
    std::size_t j = 0;
    while (j < t.size() && isDigit(t[j]))
        ++j;
    std::string d = t.substr(0, j);
    const std::size_t nz = d.find_first_not_of('0');
    // Leading zeros are dropped, but a run of zeros only keeps one: "007" gives "7", "000" gives
    // "0", and no digits at all gives "".
    d = nz == std::string::npos ? (d.empty() ? std::string() : std::string("0")) : d.substr(nz);
    // More digits than allowed become the largest number of that width: with maxDigits 2, "150"
    // gives "99".
    if (d.size() > static_cast<std::size_t>(maxDigits))
        d = std::string(static_cast<std::size_t>(maxDigits), '9');
    s = d;
}

// An empty text or a single character counts as a separator. VALIDIEREALLE cuts anything longer to
// its first character.
bool isSep(const std::string& s) { return s.size() <= 1; }

}  // namespace

// Returns an empty name for an edit the table does not hold.
const char* editName(DLGDATEIEDIT e) {
    for (const EditInfo& i : kEdits)
        if (i.edit == e)
            return i.name;
    return "";
}

// e is written only on a match; on false it keeps what the caller put there.
bool editByName(const std::string& name, DLGDATEIEDIT& e) {
    for (const EditInfo& i : kEdits)
        if (name == i.name) {
            e = i.edit;
            return true;
        }
    return false;
}

// Returns a reference into v, so assigning to the result changes v itself. EDITVERLASSEN and
// VALIDIEREALLE rely on this.
std::string& editText(DLGDATEIWERTE& v, DLGDATEIEDIT e) {
    switch (e) {
    case DLGDATEIEDIT::SEPARATORQUELLWERT: return v.SEPARATORQUELLWERT;
    case DLGDATEIEDIT::SEPARATORZIELWERT: return v.SEPARATORZIELWERT;
    case DLGDATEIEDIT::LESEPOSITION: return v.LESEPOSITION;
    case DLGDATEIEDIT::PUNKTBEZPOS: return v.PUNKTBEZPOS;
    case DLGDATEIEDIT::PUNKTBESPOS: return v.PUNKTBESPOS;
    case DLGDATEIEDIT::ZEICHENXANZAHL: return v.ZEICHENXANZAHL;
    case DLGDATEIEDIT::ZEICHENYANZAHL: return v.ZEICHENYANZAHL;
    case DLGDATEIEDIT::ZEICHENZANZAHL: return v.ZEICHENZANZAHL;
    case DLGDATEIEDIT::NACHKOMMAANZAHL: return v.NACHKOMMAANZAHL;
    case DLGDATEIEDIT::ZEILENUEBERLESEN: return v.ZEILENUEBERLESEN;
    case DLGDATEIEDIT::WORTSELEKT1: return v.WORTSELEKT1;
    case DLGDATEIEDIT::WORTSELEKT2: return v.WORTSELEKT2;
    case DLGDATEIEDIT::WORTSELEKT3: return v.WORTSELEKT3;
    case DLGDATEIEDIT::WORTFILTER1: return v.WORTFILTER1;
    case DLGDATEIEDIT::WORTFILTER2: return v.WORTFILTER2;
    case DLGDATEIEDIT::WORTFILTER3: return v.WORTFILTER3;
    case DLGDATEIEDIT::XMIN: return v.XMIN;
    case DLGDATEIEDIT::XMAX: return v.XMAX;
    case DLGDATEIEDIT::YMIN: return v.YMIN;
    case DLGDATEIEDIT::YMAX: return v.YMAX;
    }
    return v.XMIN;  // not reached
}

double leadingNumber(const std::string& text) {
    return numberOfText(text);
}

bool limitFits(const std::string& text) {
    if (text::isBlank(text))
        return true;
    // The whole part is counted from the text itself: leadingNumber gives 0
    // for a number too long for a double.
    const std::string t = text::trimmedLeft(text);
    std::size_t i = 0;
    std::size_t sign = 0;
    if (t[i] == '-' || t[i] == '+') {
        sign = t[i] == '-' ? 1 : 0;
        ++i;
    }
    // Leading zeros are not counted, so "-0005" counts one digit plus the sign.
    while (i < t.size() && t[i] == '0')
        ++i;
    std::size_t digits = 0;
    while (i < t.size() && isDigit(t[i]))
        ++i, ++digits;
    // A minus counts as a character and a plus does not. "-123456789012" makes 13 and fails;
    // "+123456789012" makes 12 and passes this test.
    if (sign + digits > 12)
        return false;
    // Even within 12 characters, the text is refused when its normalised form contains an
    // asterisk.
    return NORMNUM(leadingNumber(text), 12, true).find('*') == std::string::npos;
}

bool limitLoadsAsWritten(const std::string& text) {
    if (!limitFits(text))
        return false;
    if (text::isBlank(text))
        return true;
    const std::string t = text::trimmedLeft(text);
    std::size_t i = 0;
    std::size_t length = 0;
    if (t[i] == '-' || t[i] == '+') {
        length += t[i] == '-' ? 1 : 0;
        ++i;
    }
    while (i < t.size() && t[i] == '0')
        ++i;
    while (i < t.size() && isDigit(t[i]))
        ++i, ++length;
    // Only the fraction up to its last non-zero digit counts, with the point. "12345678901.5"
    // makes 11 + 2 = 13 and fails. "1.500" makes 1 + 2 = 3. "5." adds nothing.
    if (i < t.size() && t[i] == '.') {
        std::size_t last = i;  // the last significant digit of the fraction
        std::size_t k = i + 1;
        for (; k < t.size() && isDigit(t[k]); ++k)
            if (t[k] != '0')
                last = k;
        if (last > i)
            length += last - i + 1;  // the point and the digits up to the last significant one
    }
    return length <= 12;
}

bool EDITVERLASSEN(DLGDATEIWERTE& v, DLGDATEIEDIT e, const std::string& textOnEntry, std::string* refused) {
    if (refused)
        refused->clear();
    // A word typed into an edit that was empty and then moved up to an
    // earlier edit leaves the left edit as empty as on entry; the change
    // must count all the same, or it never reaches the main window.
    DLGDATEIWERTE before = v;
    std::string& t = editText(v, e);
    switch (e) {
    case DLGDATEIEDIT::SEPARATORQUELLWERT:
    case DLGDATEIEDIT::SEPARATORZIELWERT:
        // A blank separator becomes "B", the letter for a blank.
        if (text::isBlank(t))
            t = "B";
        break;
    case DLGDATEIEDIT::LESEPOSITION:
        // Blank or below 1 becomes "1", and 999 or more becomes "990": "0" gives "1", "1500" gives
        // "990".
        if (text::isBlank(t) || leadingNumber(t) < 1)
            t = "1";
        else if (leadingNumber(t) >= 999)
            t = "990";
        break;
    case DLGDATEIEDIT::PUNKTBEZPOS:
    case DLGDATEIEDIT::PUNKTBESPOS:
        // Below 1, a blank edit included, clears the position. 999 or more becomes "990".
        if (leadingNumber(t) < 1)
            t.clear();
        else if (leadingNumber(t) >= 999)
            t = "990";
        break;
    case DLGDATEIEDIT::ZEICHENXANZAHL:
    case DLGDATEIEDIT::ZEICHENYANZAHL:
    case DLGDATEIEDIT::ZEICHENZANZAHL:
        // A count of 1 or less is cleared and anything above 20 becomes "20", so a set count is
        // always within the 2 to 20 that countText shows.
        if (leadingNumber(t) <= 1)
            t.clear();
        else if (leadingNumber(t) > 20)
            t = "20";
        break;
    case DLGDATEIEDIT::NACHKOMMAANZAHL:
    case DLGDATEIEDIT::ZEILENUEBERLESEN:
        // Blank becomes "0"; any other text is kept as typed.
        if (text::isBlank(t))
            t = "0";
        break;
    case DLGDATEIEDIT::WORTSELEKT1:
    case DLGDATEIEDIT::WORTSELEKT2:
    case DLGDATEIEDIT::WORTSELEKT3:
        correctWords(t, v.WORTSELEKT1, v.WORTSELEKT2, v.WORTSELEKT3);
        break;
    case DLGDATEIEDIT::WORTFILTER1:
    case DLGDATEIEDIT::WORTFILTER2:
    case DLGDATEIEDIT::WORTFILTER3:
        correctWords(t, v.WORTFILTER1, v.WORTFILTER2, v.WORTFILTER3);
        break;
    case DLGDATEIEDIT::XMIN:
    case DLGDATEIEDIT::XMAX:
    case DLGDATEIEDIT::YMIN:
    case DLGDATEIEDIT::YMAX:
        // A refused limit gets its entry text back and still runs through correctLimit, so the
        // pair is ordered again either way.
        if (!limitFits(t)) {
            if (refused)
                *refused = t;
            t = textOnEntry;
        }
        if (e == DLGDATEIEDIT::XMIN || e == DLGDATEIEDIT::XMAX)
            correctLimit(t, v.XMIN, v.XMAX);
        else
            correctLimit(t, v.YMIN, v.YMAX);
        break;
    }
    if (t != textOnEntry)
        return true;
    // A copy of v with only the left edit put back to its earlier text differs from before exactly
    // when the correction changed some other edit.
    DLGDATEIWERTE others = v;
    editText(others, e) = editText(before, e);
    return others != before;  // the correction moved text into another edit
}

void VALIDIEREALLE(DLGDATEIWERTE& v) {
    if (!isSourceTypeCode(v.DATFORMQUELL))
        v.DATFORMQUELL = "TXT";
    if (!isTargetTypeCode(v.DATFORMZIEL))
        v.DATFORMZIEL = "TXT";
    for (std::string* s : {&v.SEPARATORQUELLWERT, &v.SEPARATORZIELWERT})
        if (!isSep(*s))
            s->resize(1);
    digitsOnly(v.LESEPOSITION, 3);
    digitsOnly(v.PUNKTBEZPOS, 3);
    digitsOnly(v.PUNKTBESPOS, 3);
    digitsOnly(v.ZEILENUEBERLESEN, 3);
    digitsOnly(v.ZEICHENXANZAHL, 2);
    digitsOnly(v.ZEICHENYANZAHL, 2);
    digitsOnly(v.ZEICHENZANZAHL, 2);
    digitsOnly(v.NACHKOMMAANZAHL, 1);
    // Every word of a group upper-cased and trimmed, then the gaps closed.
    for (DLGDATEIEDIT e : {DLGDATEIEDIT::WORTFILTER1, DLGDATEIEDIT::WORTFILTER2, DLGDATEIEDIT::WORTFILTER3,
                           DLGDATEIEDIT::WORTSELEKT1, DLGDATEIEDIT::WORTSELEKT2, DLGDATEIEDIT::WORTSELEKT3})
        editText(v, e) = text::upperAnsi(text::trimmed(editText(v, e)));
    // Every edit before XMIN in the enum is corrected as if it had been left with an empty entry
    // text, and the answers are not used. The limits stay out of this pass and get their form in
    // the loops below.
    for (const EditInfo& i : kEdits)
        if (i.edit < DLGDATEIEDIT::XMIN)
            EDITVERLASSEN(v, i.edit, std::string());
    // All four limits normalised before the pairs are ordered, so each ends
    // up normalised whichever way round it came.
    for (std::string* s : {&v.XMIN, &v.XMAX, &v.YMIN, &v.YMAX})
        if (!text::isBlank(*s))
            *s = NORMNUM(leadingNumber(*s), 12, true);
    orderPair(v.XMIN, v.XMAX);
    orderPair(v.YMIN, v.YMAX);
}
