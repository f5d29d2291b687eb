#include "filesettings/kndfile.h"

#include <cstddef>
#include <string>
#include <vector>

#include "filesettings/validation.h"
#include "foundation/text.h"
#include "platform/fileio.h"

const char* const kKndHeader = "PLANOVEX KND";

namespace {

// Settings files are a few hundred bytes; a larger file is read only as
// far as its first 48 lines can reach in practice.
constexpr std::size_t kMaxRead = 1u << 20;

struct Line {
    enum Kind { type, flag, text, separator } kind;
    std::string* s;
    bool* b;
};

// Lines 2 to 48 in file order.
std::vector<Line> layout(DLGDATEIWERTE& v) {
    auto T = [](std::string& s) { return Line{Line::text, &s, nullptr}; };
    auto F = [](bool& b) { return Line{Line::flag, nullptr, &b}; };
    auto C = [](std::string& s) { return Line{Line::type, &s, nullptr}; };
    auto S = [](std::string& s) { return Line{Line::separator, &s, nullptr}; };
    return {
        T(v.BESCHREIBUNG),     C(v.DATFORMQUELL),     F(v.ZEILENUNAB),       F(v.SEPARATORQUELL),
        S(v.SEPARATORQUELLWERT), T(v.LESEPOSITION),   T(v.PUNKTBEZPOS),      T(v.PUNKTBESPOS),
        T(v.ZEICHENXANZAHL),   T(v.ZEICHENYANZAHL),   T(v.ZEICHENZANZAHL),   F(v.FUEHRLEERZINKL),
        F(v.DEZIKOMMAQ),       F(v.KOORDVERTAUSCHTQ), T(v.ZEILENUEBERLESEN), F(v.LEERZEILEAKTIV),
        F(v.WORTFILTERAKTIV),  T(v.WORTFILTER1),      T(v.WORTFILTER2),      T(v.WORTFILTER3),
        F(v.WORTFILTERUND),    F(v.WORTSELEKTAKTIV),  T(v.WORTSELEKT1),      T(v.WORTSELEKT2),
        T(v.WORTSELEKT3),      F(v.WORTSELEKTUND),    F(v.WERTBESCHRAENKEN), T(v.XMIN),
        T(v.XMAX),             T(v.YMIN),             T(v.YMAX),             C(v.DATFORMZIEL),
        T(v.NACHKOMMAANZAHL),  F(v.NACHKOMMAAUTO),    F(v.NACHKOMMAOPT),     F(v.SEPARATORZIEL),
        S(v.SEPARATORZIELWERT), F(v.DATEIERWEITERN),  F(v.NULLFUEHREND),     F(v.QUELLUNDZIEL),
        F(v.SCHREIBEFEHLER),   F(v.TEXTUEBERNAHME),   F(v.FILTERUEBERNAHME), F(v.FELDUEBERNAHME),
        F(v.DEZIKOMMAZ),       F(v.KOORDVERTAUSCHTZ), F(v.LINIENOBJEKT),
    };
}

}  // namespace

std::string KNDTEXT(const DLGDATEIWERTE& values) {
    DLGDATEIWERTE v = values;  // layout() wants references it may write
    std::string out = std::string(kKndHeader) + "\r\n";
    for (const Line& l : layout(v)) {
        switch (l.kind) {
        case Line::flag: out += *l.b ? "T" : "F"; break;
        case Line::separator: out += text::isBlank(*l.s) ? std::string(" ") : text::oneLine(*l.s); break;
        case Line::type:
        case Line::text: out += text::oneLine(*l.s); break;
        }
        out += "\r\n";
    }
    return out;
}

KNDSTATUS KNDLESEN(const std::string& bytes, DLGDATEIWERTE& v, std::string* refusedLimit) {
    std::vector<std::string> lines = text::splitLines(bytes);
    if (lines.size() > static_cast<std::size_t>(kKndLines))
        lines.resize(kKndLines);
    for (std::string& line : lines)
        line = text::oneLine(std::move(line));  // a stray CR is no line break
    if (lines.empty() || lines[0] != kKndHeader)
        return KNDSTATUS::wrongHeader;
    lines.resize(kKndLines);
    DLGDATEIWERTE loaded;
    std::size_t i = 1;
    for (const Line& l : layout(loaded)) {
        const std::string& s = lines[i++];
        if (l.kind == Line::flag)
            *l.b = s == "T";
        else
            *l.s = s;
    }
    for (const std::string* limit : {&loaded.XMIN, &loaded.XMAX, &loaded.YMIN, &loaded.YMAX})
        if (!limitLoadsAsWritten(*limit)) {
            if (refusedLimit)
                *refusedLimit = text::trimmed(*limit);
            return KNDSTATUS::badLimit;
        }
    VALIDIEREALLE(loaded);
    v = loaded;
    return KNDSTATUS::ok;
}

KNDSTATUS KNDLADEN(const std::string& path, DLGDATEIWERTE& v, std::string* refusedLimit) {
    std::string bytes;
    if (platform::readFileLimited(path, kMaxRead, bytes) == platform::LimitedRead::cannotOpen)
        return KNDSTATUS::cannotOpen;
    return KNDLESEN(bytes, v, refusedLimit);
}

KNDSTATUS KNDSPEICHERN(const std::string& path, const std::string& description, DLGDATEIWERTE& v) {
    DLGDATEIWERTE saved = v;
    saved.BESCHREIBUNG = description;
    if (!platform::replaceFileContents(path, KNDTEXT(saved)))
        return KNDSTATUS::cannotWrite;
    v.BESCHREIBUNG = description;
    return KNDSTATUS::ok;
}

std::string kndFehlertext(const std::string& path, const std::string& languageText) {
    return path + ": " + languageText;
}
