/*
 * Reads coordinate values from separated-text lines, and writes result lines in the same field
 * layout. csvSettingsOf turns the run settings into a CSVSETTINGS that CSVREADER::SETUP keeps.
 * Each source line then goes through parseCsvNumLine or parseCsvAlphaLine, which take the value
 * fields from the configured position and may also keep the texts around them and the point name
 * fields. On the writing side, csvTargetLine collects the copied texts, source values and target
 * values as fields and joins them with the target separator. COPYLINE re-separates a line that is
 * copied through unchanged.
 */
#include "filetrans/csvfile.h"

#include <cmath>
#include <vector>

#include "filetrans/linesource.h"
#include "filetrans/texttarget.h"
#include "filetrans/scanvalues.h"
#include "foundation/csv.h"
#include "foundation/numbers.h"
#include "platform/runtime.h"

namespace {

constexpr const char* kQuote = "\"";

struct Field {
    bool exists = false;
    uint32_t sepBefore = 0, sepAfter = 0, length = 0;
};

Field fieldAt(const std::string& line, const std::string& sep, uint16_t n) {
    Field f;
    f.exists = FASTFIELDSEPLENCSV(line, sep, kQuote, n, f.sepBefore, f.sepAfter, f.length);
    return f;
}

// The texts around the values: before, when the first field has a
// separator in front of it and is not empty; after, when the last field has
// one behind it and is not empty.
void textsAround(const CSVSETTINGS& s, const std::string& line, uint16_t first, uint16_t last, CSVLINE& out) {
    // Field 1 has nothing in front of it, so a text before the values is looked for only from
    // field 2 on.
    if (first > 1) {
        const Field f = fieldAt(line, s.separator, first);
        if (f.exists && f.sepBefore > 0 && f.length > 0)
            out.before = line.substr(0, f.sepBefore);
    }
    const Field l = fieldAt(line, s.separator, last);
    if (l.exists && l.sepAfter > 0 && l.length > 0)
        out.after = line.substr(l.sepAfter - 1);
}

void pointNamesOf(const CSVSETTINGS& s, const std::string& line, CSVLINE& out) {
    if (!s.pointNames)
        return;
    if (s.nameField != 0)
        out.name = trimBlanks(FASTTOKENCSVCOUNT(line, s.separator, kQuote, s.nameField));
    if (s.descriptionField != 0)
        out.description = trimBlanks(FASTTOKENCSVCOUNT(line, s.separator, kQuote, s.descriptionField));
}

// A position of 0 reads from field 1.
uint16_t firstField(const CSVSETTINGS& s) { return s.position < 1 ? 1 : s.position; }

// A number field: the text target's number in the separator layout
// (FORMNUM, FORMNUMZERO with leading zeros), rounded first for the packed
// sexagesimal systems.
std::string csvNumber(const RUNSETTINGS& w, double value, uint16_t m, uint16_t system) {
    uint16_t width, decimals;
    textNumberWidth(w, m, width, decimals);
    // Only systems 1 and 32 are rounded before formatting. Heights are passed system 0 and are
    // never rounded here.
    if (system == 1)
        value = GRADROUNDG(value, decimals);
    else if (system == 32)
        value = GRADROUNDN(value, decimals);
    return textNumber(w, value, width, decimals, true);
}

std::string csvNotation(const RUNSETTINGS& w, const std::string& text) {
    std::string t = trimBlanks(text);
    // With _LNULLFUEHREND, a notation shorter than 19 characters is filled from the left with
    // asterisks up to 19; longer ones stay as they are.
    if (w._LNULLFUEHREND && t.size() < 19)
        t.insert(0, 19 - t.size(), '*');
    return t;
}

// A text before the values loses one trailing separator, and a text after them loses one leading
// separator, before it is split. Only the separator's first character is compared.
void appendSplit(std::string_view text, const std::string& sep, bool atEnd, std::vector<std::string>& fields) {
    if (text.empty())
        return;
    if (!sep.empty()) {
        if (atEnd && text.back() == sep[0])
            text.remove_suffix(1);
        else if (!atEnd && text.front() == sep[0])
            text.remove_prefix(1);
    }
    if (text.empty())
        return;
    // The vector is reused across calls on this thread; its fields are copied into fields, so the
    // next call may overwrite it.
    thread_local std::vector<std::string> parts;
    splitCsvFields(text, sep, kQuote, parts);
    fields.insert(fields.end(), parts.begin(), parts.end());
}

}  // namespace

CSVSETTINGS csvSettingsOf(const RUNSETTINGS& w) {
    CSVSETTINGS s;
    takeValueSettings(w, s);
    s.separator = w._CSEPARATORQUELL;
    s.keepTexts = w._LTEXTKOPIE || w._LFELDKOPIE;
    s.pointNames = w._LKMLZIEL || w._LGPXZIEL;
    return s;
}

CSVLINE parseCsvNumLine(const CSVSETTINGS& s, const std::string& line) {
    CSVLINE out;
    // Without a separator, or with a position too large, the line is returned unread, with its
    // default result.
    if (s.separator.empty())
        return out;
    const uint16_t first = firstField(s);
    // 65533 is the largest start for which first + 2, the height field, still fits in uint16_t:
    // 65533 + 2 = 65535.
    if (first > 65533)
        return out;
    if (s.keepTexts)
        textsAround(s, line, first, static_cast<uint16_t>(first + (s.threeD ? 2 : 1)), out);
    std::string a = FASTTOKENCSVCOUNT(line, s.separator, kQuote, first);
    std::string b = FASTTOKENCSVCOUNT(line, s.separator, kQuote, static_cast<uint16_t>(first + 1));
    std::string h = s.threeD ? FASTTOKENCSVCOUNT(line, s.separator, kQuote, static_cast<uint16_t>(first + 2))
                             : std::string();
    if (s.decimalComma) {
        commaToPoint(a);
        commaToPoint(b);
        commaToPoint(h);
    }
    // Every value must be a number as a whole: an empty field, a lone sign
    // or point, or "12abc" is no number, never a 0 or a 12.
    double va = 0, vb = 0, vh = 0;
    if (!isPlainNumber(a, va) || !isPlainNumber(b, vb) || (s.threeD && !isPlainNumber(h, vh)))
        return out;
    // The swap comes before the range test, so the limits apply to the values as swapped.
    if (s.swapped)
        std::swap(va, vb);
    // A value outside the limits gives OUTSIDE, with no values and no point names.
    if (s.outside(va, vb)) {
        out.result = CSVLINE::OUTSIDE;
        return out;
    }
    pointNamesOf(s, line, out);
    out.x = va;
    out.y = vb;
    out.h = vh;
    out.result = CSVLINE::READ;
    return out;
}

CSVLINE parseCsvAlphaLine(const CSVSETTINGS& s, const std::string& line) {
    CSVLINE out;
    if (s.separator.empty())
        return out;
    const uint16_t first = firstField(s);
    if (first > 65533)
        return out;
    if (s.keepTexts) {
        const Field f = fieldAt(line, s.separator, first);
        if (f.exists && f.length > 0)
            textsAround(s, line, first, static_cast<uint16_t>(first + (s.threeD ? 1 : 0)), out);
    }
    std::string notation = FASTTOKENCSVCOUNT(line, s.separator, kQuote, first);
    // A notation shorter than 3 characters leaves the line unread.
    if (notation.size() < 3)
        return out;
    double vh = 0;
    if (s.threeD) {
        std::string h = FASTTOKENCSVCOUNT(line, s.separator, kQuote, static_cast<uint16_t>(first + 1));
        // The height's comma is turned into a point here whether or not decimalComma is set.
        commaToPoint(h);
        if (!isPlainNumber(h, vh))
            return out;
    }
    pointNamesOf(s, line, out);
    out.text = notation;
    out.h = vh;
    out.result = CSVLINE::READ;
    return out;
}

LINEREADER::COPYRULES CSVREADER::copyRules(const RUNSETTINGS& w) const {
    COPYRULES r;
    r.keepTexts = w._LTEXTKOPIE || w._LFELDKOPIE;
    r.copyEmpty = w._LTEXTKOPIE;
    // Out-of-range copying applies only to numeric reading: parseCsvAlphaLine never reports
    // OUTSIDE.
    r.outsideCopy = !alphanumeric_ && w._LBEREICHKOPIE;
    r.pointNames = w._LKMLZIEL || w._LGPXZIEL;
    return r;
}

void CSVREADER::SETUP(const RUNSETTINGS& settings) { settings_ = csvSettingsOf(settings); }

void CSVREADER::VALUES(const std::string& line, LINEVALUES& out) const {
    out = alphanumeric_ ? parseCsvAlphaLine(settings_, line) : parseCsvNumLine(settings_, line);
}

std::string csvTargetLine(const RUNSETTINGS& w, const RUNTEXTS& texts, const RECORD& source, const RECORD& target) {
    std::string line;
    csvTargetLine(w, source, target, w.systemSource, w.systemTarget, texts._CTEXTVOR, texts._CTEXTNACH, line);
    return line;
}

void csvTargetLine(const RUNSETTINGS& w, const RECORD& source, const RECORD& target, uint16_t systemSource,
                   uint16_t systemTarget, const std::string& textBefore, const std::string& textAfter,
                   std::string& line) {
    const bool threeD = w.threeD;
    // Source fields are copied only when the source is CSV as well, since the texts are split with
    // the source separator.
    const bool fieldCopy = w._LFELDKOPIE && w._LCSVQUELL;
    const std::string& sourceSep = w._CSEPARATORQUELL;
    // Kept between records so that its strings keep their room.
    thread_local std::vector<std::string> fields;
    fields.clear();
    if (fieldCopy)
        appendSplit(textBefore, sourceSep, true, fields);
    // With _LQUELLUNDZIEL, the source values come first: x and y, or the notation, then the height
    // in 3D.
    if (w._LQUELLUNDZIEL) {
        if (w._NKOORDTYPQ == 0) {
            const uint16_t system = systemSource;
            fields.push_back(csvNumber(w, source.x, w._NNKSMAXQX, system));
            fields.push_back(csvNumber(w, source.y, w._NNKSMAXQY, system));
        } else {
            fields.push_back(csvNotation(w, source.text));
        }
        if (threeD)
            fields.push_back(csvNumber(w, source.h, w._NNKSMAXQH, 0));
    }
    if (w._NKOORDTYPZ == 0) {
        const uint16_t system = systemTarget;
        std::string x = csvNumber(w, target.x, w._NNKSMAXZX, system);
        std::string y = csvNumber(w, target.y, w._NNKSMAXZY, system);
        // Only the target x and y are swapped; the source values keep their order.
        if (w._LKOORDVERTAUSCHTZ)
            std::swap(x, y);
        fields.push_back(std::move(x));
        fields.push_back(std::move(y));
    } else {
        fields.push_back(csvNotation(w, target.text));
    }
    if (threeD)
        fields.push_back(csvNumber(w, target.h, w._NNKSMAXZH, 0));
    if (fieldCopy)
        appendSplit(textAfter, sourceSep, false, fields);
    // The target separator is its first character, and ";" when none is set.
    const std::string_view sep = w._CSEPARATORZIEL.empty() ? std::string_view(";")
                                                             : std::string_view(w._CSEPARATORZIEL).substr(0, 1);
    joinCsvFields(fields, sep, kQuote, false, line);
}

void CSVWRITER::FORMAT(const RECORD& source, const RECORD& target, const RECORDTEXTS& texts, std::string& out) const {
    csvTargetLine(*settings_, source, target, systemSource_, systemTarget_, *texts.vor, *texts.nach, out);
    out += "\r\n";
}

bool CSVWRITER::COPYLINE(RUNCONTEXT& run) {
    const RUNSETTINGS& w = run.settings();
    // A copied line is re-separated only when both separators are set and differ and the line
    // holds text. Otherwise it is written as it came.
    if (w._LCSVQUELL && !w._CSEPARATORQUELL.empty() && !w._CSEPARATORZIEL.empty() &&
        w._CSEPARATORQUELL != w._CSEPARATORZIEL && !run.texts._CTEXTVOR.empty()) {
        std::vector<std::string> fields;
        splitCsvFields(run.texts._CTEXTVOR, w._CSEPARATORQUELL, kQuote, fields);
        std::string line;
        joinCsvFields(fields, w._CSEPARATORZIEL.substr(0, 1), kQuote, false, line);
        run.texts._CTEXTVOR = line;
    }
    // CR LF ends the line, and the result of the target's WRITE is returned.
    return run.target().WRITE(run.texts._CTEXTVOR + "\r\n");
}

void registerCsvFormats() { addFormatsOf<CSVREADER, CSVWRITER>(FILETYPE::csv); }
