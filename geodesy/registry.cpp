/*
 * Loads the registry of ellipsoids, units, reference systems, coordinate systems, EPSG codes and
 * undefined systems from pipe-separated text files in one folder, checks it, and computes zone
 * meridians. readTable turns each file into a Table of string rows. The per-kind readers pull
 * fields by column name through RowReader, which throws Fail on the first bad value, and
 * Registry::load catches it as the load error. After reading, load builds number indexes and calls
 * check, which tests the links between tables. zoneMeridian and zoneForLongitude map between zone
 * numbers and longitudes for a ZoneFamily.
 */
#include "geodesy/registry.h"

#include "geodesy/errors.h"
#include "geodesy/util.h"
#include "platform/ansi.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace geodesy {

namespace {

// One data file: a header line naming the columns, then one row per line.
struct Table {
    std::string file;  // name for messages
    // Header names in file order; each row's fields line up with these by index.
    std::vector<std::string> columns;
    struct Row {
        // The 1-based line in the file; blank and comment lines are counted too, so messages point
        // at the real line.
        int line;
        std::vector<std::string> fields;
    };
    std::vector<Row> rows;
};

// Thrown by the readers and caught only in Registry::load, which keeps its text as the load error.
struct Fail {
    Text2 text;
};

// Wraps the specific error text in a DataFileError that names the file and line, so every data
// error reads the same way.
Text2 where(const std::string& file, int line, ErrorCode code, std::initializer_list<ErrorArg> args = {}) {
    return errorTexts(ErrorCode::DataFileError, {file, line, errorTexts(code, args)});
}

// UTF-8 from the file to the program's ANSI code page.
std::string toAnsi(const std::string& utf8) {
    return platform::utf8ToAnsi(utf8);
}

// Reads a whole file before anything in it is interpreted. The first line that is neither blank
// nor a '#' comment is the header, and every later line must have exactly as many fields. A file
// with a header but no rows is accepted.
bool readTable(const std::string& folder, const std::string& name, Table& t, Text2& err) {
    t.file = name;
    std::ifstream in(folder + name, std::ios::binary);
    if (!in) {
        err = errorTexts(ErrorCode::DataFileMissing, {toAnsi(folder + name)});
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // A UTF-8 byte order mark is dropped, and only from the first line, so it cannot end up in
        // the first column name.
        if (n == 1 && line.size() >= 3 && (unsigned char)line[0] == 0xEF && (unsigned char)line[1] == 0xBB &&
            (unsigned char)line[2] == 0xBF)
            line.erase(0, 3);
        std::string_view v = trimView(line);
        if (v.empty() || v[0] == '#') continue;
        std::vector<std::string> f = split(v, '|');
        if (t.columns.empty()) {
            t.columns = f;
            continue;
        }
        if (f.size() != t.columns.size()) {
            err = where(name, n, ErrorCode::DataRowFieldCount, {f.size(), t.columns.size()});
            return false;
        }
        // Only row fields are converted to ANSI; the header stays as read, since it is compared
        // with the ASCII column names in the readers.
        for (auto& s : f) s = toAnsi(s);
        t.rows.push_back({n, std::move(f)});
    }
    if (t.columns.empty()) {
        err = where(name, n, ErrorCode::DataHeaderMissing);
        return false;
    }
    return true;
}

// Field access by column name, with errors that name file and line.
class RowReader {
public:
    // Keeps references to the table and row, so it must not outlive them; the readers make one per
    // row inside their loop.
    RowReader(const Table& t, const Table::Row& r) : t_(t), r_(r) {}
    int line() const { return r_.line; }

    bool has(const char* col) const { return index(col) >= 0; }
    // An absent column is an error only when required; otherwise both an absent column and an
    // empty field give "".
    std::string text(const char* col, bool required = true) const {
        int i = index(col);
        if (i < 0) {
            if (required) throw Fail{where(t_.file, r_.line, ErrorCode::DataColumnMissing, {col})};
            return {};
        }
        const std::string& s = r_.fields[size_t(i)];
        if (required && s.empty())
            throw Fail{where(t_.file, r_.line, ErrorCode::DataFieldEmpty, {col})};
        return s;
    }
    double number(const char* col) const { return toNumber(text(col), col); }
    double toNumber(const std::string& s, const char* what) const {
        double v;
        if (!parseDouble(s, v)) bad(what, s);
        return v;
    }
    uint16_t u16(const char* col) const { return toU16(text(col), col); }
    uint16_t toU16(const std::string& s, const char* what) const {
        long long v;
        // Anything outside 0..65535 is rejected rather than wrapped, so "70000" raises
        // DataFieldInvalid instead of becoming 4464.
        if (!parseInt(s, v) || v < 0 || v > 65535) bad(what, s);
        return uint16_t(v);
    }
    // A keyword of the column, looked up in the table of its meanings.
    template <class E>
    E choice(const char* col, const std::map<std::string, E>& meanings) const {
        return pick(text(col), col, meanings);
    }
    // The lookup is an exact, case-sensitive key match; "Hub" does not find "hub".
    template <class E>
    E pick(const std::string& s, const char* what, const std::map<std::string, E>& meanings) const {
        auto it = meanings.find(s);
        if (it == meanings.end()) bad(what, s);
        return it->second;
    }
    [[noreturn]] void bad(const char* what, const std::string& value) const {
        throw Fail{where(t_.file, r_.line, ErrorCode::DataFieldInvalid, {value, what})};
    }
    [[noreturn]] void fail(ErrorCode code) const {
        throw Fail{where(t_.file, r_.line, code)};
    }

private:
    // A linear search returning the first column of that name.
    int index(const char* col) const {
        for (size_t i = 0; i < t_.columns.size(); ++i)
            if (t_.columns[i] == col) return int(i);
        return -1;
    }
    const Table& t_;
    const Table::Row& r_;
};

// Rejects any header name outside the known list, which catches misspelt columns. It does not
// require the known ones to be present; text() reports those when a row needs them.
void checkColumns(const Table& t, std::initializer_list<const char*> known) {
    for (const auto& c : t.columns)
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return c == k; }) == known.end())
            throw Fail{where(t.file, 1, ErrorCode::DataColumnUnknown, {c})};
}

// Expects four numbers: indices 0 and 2 bound longitude within -180..180, and 1 and 3 bound
// latitude within -90..90, with 1 below 3. For example "5 47 15 55" passes, while "5 55 15 47"
// fails. An empty field leaves has and area untouched.
void readArea(const RowReader& r, bool& has, double area[4]) {
    std::string s = r.text("area", false);
    if (s.empty()) return;
    auto w = words(s);
    if (w.size() != 4) r.bad("area", s);
    for (int i = 0; i < 4; ++i) area[i] = r.toNumber(w[size_t(i)], "area");
    if (area[0] < -180 || area[2] > 180 || area[1] < -90 || area[3] > 90 || area[1] >= area[3]) r.bad("area", s);
    has = true;
}

// The columns every numbered row starts with, and where it stands.
template <class T>
T numberedRow(const Table& t, const RowReader& r) {
    T v;
    v.line = r.line();
    v.file = t.file;
    v.number = r.u16("number");
    return v;
}

Text2 readNames(const RowReader& r) {
    Text2 t;
    t.de = r.text("de");
    t.en = r.text("en");
    return t;
}

Text2 readNote(const RowReader& r) {
    Text2 t;
    t.de = r.text("note_de", false);
    t.en = r.text("note_en", false);
    return t;
}

// Each ellipsoid gives a with either rf or b; rf wins when both are present, and the other axis is
// derived. For a = 6378137 and rf = 298.257223563, b = a*(1-1/rf) ≈ 6356752.314. An rf of 0 means
// a sphere, so b = a, and in the other direction b == a gives rf = 0.
void readEllipsoids(const Table& t, std::vector<Ellipsoid>& out) {
    checkColumns(t, {"number", "short", "a", "rf", "b", "de", "en"});
    for (const auto& row : t.rows) {
        RowReader r(t, row);
        Ellipsoid e = numberedRow<Ellipsoid>(t, r);
        e.shortName = r.text("short");
        if (e.shortName.find(' ') != std::string::npos) r.bad("short", e.shortName);
        e.name = readNames(r);
        e.a = r.number("a");
        std::string rf = r.text("rf", false), b = r.text("b", false);
        if (!rf.empty()) {
            e.rf = r.toNumber(rf, "rf");
            e.b = e.rf == 0 ? e.a : e.a * (1 - 1 / e.rf);
        } else if (!b.empty()) {
            e.b = r.toNumber(b, "b");
            e.rf = e.b == e.a ? 0 : e.a / (e.a - e.b);
        } else {
            r.fail(ErrorCode::DataEllipsoidNeedsRfOrB);
        }
        // The bounds are a within 1e6..1e8 metres, b positive and not larger than a, and rf either
        // 0 or at least 100.
        if (e.a < 1e6 || e.a > 1e8 || e.b <= 0 || e.b > e.a || (e.rf != 0 && e.rf < 100))
            r.fail(ErrorCode::DataEllipsoidAxes);
        out.push_back(std::move(e));
    }
}

void readUnits(const Table& t, std::vector<Unit>& out) {
    checkColumns(t, {"number", "metres", "de", "en"});
    for (const auto& row : t.rows) {
        RowReader r(t, row);
        Unit u = numberedRow<Unit>(t, r);
        u.name = readNames(r);
        u.toMetre = r.number("metres");
        // Written as a negated comparison so that a NaN factor fails as well as zero or a negative
        // one.
        if (!(u.toMetre > 0)) r.bad("metres", r.text("metres"));
        out.push_back(std::move(u));
    }
}

void readRefs(const Table& t, std::vector<RefSystem>& out) {
    checkColumns(t, {"number", "kind", "ellipsoid", "shift", "grid", "partner", "equivalent", "area", "de", "en",
                     "note_de", "note_en"});
    out.reserve(out.size() + t.rows.size());
    static const std::map<std::string, RefKind> kinds = {
        {"hub", RefKind::Hub},         {"helmert", RefKind::Helmert}, {"ntv2", RefKind::Ntv2},
        {"user", RefKind::User},       {"noshift", RefKind::NoShift}, {"ellonly", RefKind::EllOnly},
        {"standard", RefKind::Standard}};
    for (const auto& row : t.rows) {
        RowReader r(t, row);
        RefSystem s = numberedRow<RefSystem>(t, r);
        s.kind = r.choice("kind", kinds);
        s.name = readNames(r);
        s.note = readNote(r);
        readArea(r, s.hasArea, s.area);
        // Only these kinds must name an ellipsoid; the others may give one, and it is parsed
        // whenever it is present.
        bool needsEll = s.kind == RefKind::Hub || s.kind == RefKind::Helmert || s.kind == RefKind::Ntv2;
        std::string ell = r.text("ellipsoid", needsEll);
        if (!ell.empty()) s.ellipsoid = r.toU16(ell, "ellipsoid");
        if (s.kind == RefKind::Helmert) {
            auto w = words(r.text("shift"));
            if (w.empty()) r.bad("shift", "");
            // "t dx dy dz" fills only the first three Helmert values and leaves positionVector as
            // it was. "pv" or "cf" followed by seven numbers fills all seven, and positionVector
            // is set only for "pv".
            if (w[0] == "t" && w.size() == 4) {
                for (int i = 0; i < 3; ++i) s.helmert[i] = r.toNumber(w[size_t(i + 1)], "shift");
            } else if ((w[0] == "pv" || w[0] == "cf") && w.size() == 8) {
                s.positionVector = w[0] == "pv";
                for (int i = 0; i < 7; ++i) s.helmert[i] = r.toNumber(w[size_t(i + 1)], "shift");
            } else {
                r.bad("shift", r.text("shift"));
            }
        }
        if (s.kind == RefKind::Ntv2) {
            // The grid field is "pattern from to source|target". Partner and equivalent become
            // required here; check() later verifies what they point to.
            auto w = words(r.text("grid"));
            if (w.size() != 4 || (w[3] != "source" && w[3] != "target")) r.bad("grid", r.text("grid"));
            s.gridPattern = w[0];
            s.gridFrom = w[1];
            s.gridTo = w[2];
            s.gridSource = w[3] == "source";
            s.partner = r.u16("partner");
            s.equivalent = r.u16("equivalent");
        } else {
            std::string eq = r.text("equivalent", false);
            if (!eq.empty()) s.equivalent = r.toU16(eq, "equivalent");
        }
        out.push_back(std::move(s));
    }
}

// The field is "first-last rule" or "n rule", with 1 <= first <= last <= 360. The rules U, G, T
// and TW take nothing more, and L takes two numbers a and b for the meridian a*i+b. Zone names are
// read only when zones are given.
void readZones(const RowReader& r, ZoneFamily& z) {
    std::string s = r.text("zones", false);
    if (s.empty()) return;
    auto w = words(s);
    if (w.size() < 2) r.bad("zones", s);
    size_t dash = w[0].find('-');
    long long a, b;
    if (dash == std::string::npos) {
        if (!parseInt(w[0], a)) r.bad("zones", s);
        b = a;
    } else if (!parseInt(w[0].substr(0, dash), a) || !parseInt(w[0].substr(dash + 1), b)) {
        r.bad("zones", s);
    }
    if (a < 1 || b < a || b > 360) r.bad("zones", s);
    z.first = int(a);
    z.last = int(b);
    const std::string& rule = w[1];
    if (rule == "U" && w.size() == 2) z.rule = ZoneRule::U;
    else if (rule == "G" && w.size() == 2) z.rule = ZoneRule::G;
    else if (rule == "T" && w.size() == 2) z.rule = ZoneRule::T;
    else if (rule == "TW" && w.size() == 2) z.rule = ZoneRule::TW;
    else if (rule == "L" && w.size() == 4) {
        z.rule = ZoneRule::Linear;
        z.a = r.toNumber(w[2], "zones");
        z.b = r.toNumber(w[3], "zones");
    } else {
        r.bad("zones", s);
    }
    std::string names = r.text("zone_names", false);
    if (!names.empty()) {
        z.names = split(names, ',');
        // One name per zone: zones 31-33 need exactly three comma-separated names.
        if (int(z.names.size()) != z.last - z.first + 1) r.bad("zone_names", names);
    }
}

void readCoordSystems(const Table& t, std::vector<CoordSystem>& out) {
    checkColumns(t, {"number", "kind", "def", "zones", "zone_names", "ref", "unit", "axes_de", "axes_en", "form",
                     "pattern", "area", "de", "en", "note_de", "note_en"});
    out.reserve(out.size() + t.rows.size());
    static const std::map<std::string, CsKind> kinds = {
        {"geo", CsKind::Geographic}, {"proj", CsKind::Projected},
        {"geocent", CsKind::Geocentric}, {"mgrs", CsKind::Mgrs},  {"user1", CsKind::User1},
        {"user2", CsKind::User2}};
    static const std::map<std::string, GeoNotation> notations = {
        {"deg", GeoNotation::Deg}, {"dms", GeoNotation::Dms}, {"dm", GeoNotation::Dm}, {"gon", GeoNotation::Gon},
        {"latlon", GeoNotation::LatLon}};
    for (const auto& row : t.rows) {
        RowReader r(t, row);
        CoordSystem c = numberedRow<CoordSystem>(t, r);
        c.kind = r.choice("kind", kinds);
        c.name = readNames(r);
        c.note = readNote(r);
        // For geographic systems def is a notation keyword; for projected ones it is a
        // ';'-separated list of step templates with empty pieces dropped. Other kinds may leave it
        // empty, and then no steps are kept.
        std::string def = r.text("def", c.kind == CsKind::Geographic || c.kind == CsKind::Projected);
        if (c.kind == CsKind::Geographic) {
            c.notation = r.pick(def, "def", notations);
        } else if (c.kind == CsKind::Projected) {
            for (auto& step : split(def, ';'))
                if (!step.empty()) c.steps.push_back(step);
            if (c.steps.empty()) r.bad("def", def);
        }
        readZones(r, c.zones);
        bool needsCm = false;
        // A template that uses {cm} or {zone} can only be filled from a zone number, so such a
        // system must have a zone family.
        for (auto& step : c.steps) needsCm = needsCm || step.find("{cm}") != std::string::npos ||
                                                 step.find("{zone}") != std::string::npos;
        if (needsCm && !c.zones.has())
            r.fail(ErrorCode::DataDefinitionNeedsZone);
        auto ref = words(r.text("ref"));
        if (ref.empty() || ref.size() > 2 || (ref.size() == 2 && ref[1] != "fixed")) r.bad("ref", r.text("ref"));
        c.stdRef = r.toU16(ref[0], "ref");
        c.fixedRef = ref.size() == 2;
        auto unit = words(r.text("unit"));
        // "-" marks a system without a unit. stdUnit is then set to 1000, the same value check()
        // accepts in EPSG rows without a unit row.
        if (unit.size() == 1 && unit[0] == "-") {
            c.noUnit = true;
            c.stdUnit = 1000;
        } else if (unit.size() == 1 || (unit.size() == 2 && unit[1] == "fixed")) {
            c.stdUnit = r.toU16(unit[0], "unit");
            c.unitFixed = unit.size() == 2;
        } else {
            r.bad("unit", r.text("unit"));
        }
        auto axDe = split(r.text("axes_de"), ';'), axEn = split(r.text("axes_en"), ';');
        if (axDe.size() != 3) r.bad("axes_de", r.text("axes_de"));
        if (axEn.size() != 3) r.bad("axes_en", r.text("axes_en"));
        for (int i = 0; i < 3; ++i) c.axes[i] = {axDe[size_t(i)], axEn[size_t(i)]};
        auto form = words(r.text("form"));
        if (form.size() != 4) r.bad("form", r.text("form"));
        c.type = r.toU16(form[0], "form");
        for (int i = 0; i < 3; ++i) {
            c.width[i] = r.toU16(form[size_t(i + 1)], "form");
            if (c.width[i] > 16) r.bad("form", r.text("form"));
        }
        auto pat = split(r.text("pattern"), ';');
        if (pat.size() != 3) r.bad("pattern", r.text("pattern"));
        for (int i = 0; i < 3; ++i) c.pattern[i] = pat[size_t(i)];
        // A non-zero form type and the MGRS kind must come together: either both or neither.
        if ((c.kind == CsKind::Mgrs) != (c.type != 0))
            r.fail(ErrorCode::DataNotationMismatch);
        readArea(r, c.hasArea, c.area);
        out.push_back(std::move(c));
    }
}

void readUndefined(const Table& t, std::vector<UndefinedSystem>& out) {
    checkColumns(t, {"number", "de", "en", "why_de", "why_en"});
    for (const auto& row : t.rows) {
        RowReader r(t, row);
        UndefinedSystem u = numberedRow<UndefinedSystem>(t, r);
        u.name = readNames(r);
        u.why.de = r.text("why_de");
        u.why.en = r.text("why_en");
        out.push_back(std::move(u));
    }
}

// Only "T" and "F" are accepted; bad() never returns, so no value is needed after it.
bool yesNo(const RowReader& r, const char* col) {
    std::string s = r.text(col);
    if (s == "T") return true;
    if (s == "F") return false;
    r.bad(col, s);
}

void readEpsg(const Table& t, std::vector<EpsgEntry>& out) {
    checkColumns(t, {"code", "system", "ref", "zone", "nozone", "3d", "unit", "continent", "country"});
    for (const auto& row : t.rows) {
        RowReader r(t, row);
        EpsgEntry e;
        e.line = r.line();
        e.file = t.file;
        // A code is one number or a range "first-last" with last >= first. Both ends are u16, so
        // codes above 65535 are refused.
        std::string code = r.text("code");
        size_t dash = code.find('-');
        if (dash == std::string::npos) {
            e.first = e.last = r.toU16(code, "code");
        } else {
            e.first = r.toU16(code.substr(0, dash), "code");
            e.last = r.toU16(code.substr(dash + 1), "code");
            if (e.last < e.first) r.bad("code", code);
        }
        e.coordSystem = r.u16("system");
        e.refSystem = r.u16("ref");
        std::string zone = r.text("zone");
        // A trailing '+' makes the zone count up with the code across the range, which check()
        // uses to find the last zone.
        if (!zone.empty() && zone.back() == '+') {
            e.zoneCounts = true;
            zone.pop_back();
        }
        e.zone = r.toU16(zone, "zone");
        e.noZoneNumber = yesNo(r, "nozone");
        e.is3d = yesNo(r, "3d");
        e.unit = r.u16("unit");
        e.continent = r.text("continent");
        // "-" stands for no continent and is stored as an empty string.
        if (e.continent == "-") e.continent.clear();
        e.country = r.text("country");
        out.push_back(std::move(e));
    }
}

// Maps each number to its position in v, with -1 where no row has that number. Numbers 1 and 5
// give a size-6 index with entries 1 to 4 empty except 1. An empty v gives an empty index. A
// repeated number fails and names both rows, which also catches catalogue rows that reuse a base
// number.
template <class T>
bool buildIndex(const std::vector<T>& v, std::vector<int32_t>& index, Text2& err) {
    // As long as the highest number needs: a few kilobytes instead of a
    // row for every possible number.
    std::size_t size = 0;
    for (const T& e : v) size = std::max<std::size_t>(size, std::size_t(e.number) + 1);
    index.assign(size, -1);
    for (size_t i = 0; i < v.size(); ++i) {
        if (index[v[i].number] >= 0) {
            const T& first = v[size_t(index[v[i].number])];
            err = where(v[i].file, v[i].line, ErrorCode::DataNumberTwice, {v[i].number, first.file, first.line});
            return false;
        }
        index[v[i].number] = int32_t(i);
    }
    return true;
}

// Reads a file that may be missing (the catalogue's files beside the base files).
bool readOptionalTable(const std::string& folder, const std::string& name, Table& t, Text2& err, bool& present) {
    // A file that cannot be opened counts as absent and is not an error; one that opens is read
    // and checked like a required file.
    std::ifstream probe(folder + name, std::ios::binary);
    present = bool(probe);
    if (!present) return true;
    return readTable(folder, name, t, err);
}

}  // namespace

bool Registry::load(const std::string& folderIn) {
    std::string folder = folderIn;
    // A trailing '/' is added so that the file names can be appended directly.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // Everything is cleared first, so a reload never mixes rows from an earlier folder.
    cs_.clear();
    refs_.clear();
    ells_.clear();
    units_.clear();
    epsg_.clear();
    undef_.clear();
    csIndex_.clear();
    undefIndex_.clear();
    refIndex_.clear();
    ellIndex_.clear();
    unitIndex_.clear();
    error_ = {};
    Table te, tu, tr, tc, tp, ce, cr, cc, cp, cu;
    bool hasCe = false, hasCr = false, hasCc = false, hasCp = false, hasCu = false;
    // All files are read before any is interpreted. The five base files are required and the
    // catalogue files are optional; there is no catalogue file for units.
    if (!readTable(folder, "ellipsoids.txt", te, error_) || !readTable(folder, "units.txt", tu, error_) ||
        !readTable(folder, "refsystems.txt", tr, error_) || !readTable(folder, "coordsystems.txt", tc, error_) ||
        !readTable(folder, "epsg.txt", tp, error_) ||
        !readOptionalTable(folder, "catalogue_ellipsoids.txt", ce, error_, hasCe) ||
        !readOptionalTable(folder, "catalogue_refsystems.txt", cr, error_, hasCr) ||
        !readOptionalTable(folder, "catalogue_coordsystems.txt", cc, error_, hasCc) ||
        !readOptionalTable(folder, "catalogue_epsg.txt", cp, error_, hasCp) ||
        !readOptionalTable(folder, "catalogue_undefined.txt", cu, error_, hasCu))
        return false;
    try {
        // Catalogue rows are appended after the base rows of the same kind, so they share one
        // index and one number space.
        readEllipsoids(te, ells_);
        if (hasCe) readEllipsoids(ce, ells_);
        readUnits(tu, units_);
        readRefs(tr, refs_);
        if (hasCr) readRefs(cr, refs_);
        readCoordSystems(tc, cs_);
        if (hasCc) readCoordSystems(cc, cs_);
        readEpsg(tp, epsg_);
        if (hasCp) readEpsg(cp, epsg_);
        if (hasCu) readUndefined(cu, undef_);
    } catch (const Fail& f) {
        error_ = f.text;
        return false;
    }
    if (!buildIndex(ells_, ellIndex_, error_) || !buildIndex(units_, unitIndex_, error_) ||
        !buildIndex(refs_, refIndex_, error_) || !buildIndex(cs_, csIndex_, error_) ||
        !buildIndex(undef_, undefIndex_, error_))
        return false;
    // Undefined systems may not reuse a coordinate system's number.
    for (const auto& u : undef_)
        if (const CoordSystem* c = coordSystem(u.number)) {
            error_ = where(u.file, u.line, ErrorCode::DataNumberTwice, {u.number, c->file, c->line});
            return false;
        }
    // A failed check empties only the coordinate systems and their index, so coordSystem() finds
    // nothing afterwards while the other tables stay filled.
    if (!check()) {
        cs_.clear();
        csIndex_.clear();
        return false;
    }
    return true;
}

// Tests only links between tables and stops at the first broken one, storing its text in error_.
// It relies on the indexes that load has just built.
bool Registry::check() {
    // Units must run 1, 2, 3 ... without a gap: the program lists them until
    // the first number that has no name.
    for (size_t i = 0; i < units_.size(); ++i)
        if (units_[i].number != i + 1) {
            error_ = where(units_[i].file, units_[i].line, ErrorCode::DataUnitsGap);
            return false;
        }
    for (const auto& r : refs_) {
        bool needsEll = r.kind == RefKind::Hub || r.kind == RefKind::Helmert || r.kind == RefKind::Ntv2;
        if (needsEll && !ellipsoid(r.ellipsoid)) {
            error_ = where(r.file, r.line, ErrorCode::DataUnknownEllipsoid, {r.ellipsoid});
            return false;
        }
        // An NTv2 pair must point at each other, use the same file pattern and take opposite sides
        // (source and target). The equivalent must be a Helmert or hub system.
        if (r.kind == RefKind::Ntv2) {
            const RefSystem* p = refSystem(r.partner);
            const RefSystem* e = refSystem(r.equivalent);
            if (!p || p->kind != RefKind::Ntv2 || p->partner != r.number || p->gridSource == r.gridSource ||
                p->gridPattern != r.gridPattern) {
                error_ = where(r.file, r.line, ErrorCode::DataPartnerMismatch, {r.partner});
                return false;
            }
            if (!e || (e->kind != RefKind::Helmert && e->kind != RefKind::Hub)) {
                error_ = where(r.file, r.line, ErrorCode::DataEquivalentMismatch, {r.equivalent});
                return false;
            }
        }
    }
    for (const auto& c : cs_) {
        const RefSystem* r = refSystem(c.stdRef);
        if (!r) {
            error_ = where(c.file, c.line, ErrorCode::DataUnknownRef, {c.stdRef});
            return false;
        }
        if (!c.noUnit && !unit(c.stdUnit)) {
            error_ = where(c.file, c.line, ErrorCode::DataUnknownUnit, {c.stdUnit});
            return false;
        }
    }
    // An EPSG code stands for one selection only.
    std::vector<const EpsgEntry*> byCode(epsg_.size());
    for (size_t i = 0; i < epsg_.size(); ++i) byCode[i] = &epsg_[i];
    // After sorting by first code, any overlap shows up between some pair of neighbours. The later
    // row of that pair is the one reported.
    std::sort(byCode.begin(), byCode.end(), [](const EpsgEntry* a, const EpsgEntry* b) { return a->first < b->first; });
    for (size_t i = 1; i < byCode.size(); ++i)
        if (byCode[i]->first <= byCode[i - 1]->last) {
            const EpsgEntry& e = *byCode[i];
            const EpsgEntry& f = *byCode[i - 1];
            error_ = where(e.file, e.line, ErrorCode::DataEpsgTwice, {e.first, f.file, f.line});
            return false;
        }
    for (const auto& e : epsg_) {
        const CoordSystem* c = coordSystem(e.coordSystem);
        // A unit of 1000 is allowed without a unit row, matching the value used for systems
        // without a unit.
        if (!c || !refSystem(e.refSystem) || (e.unit != 1000 && !unit(e.unit))) {
            error_ = where(e.file, e.line, ErrorCode::DataEpsgRowUnknown);
            return false;
        }
        // Counting zones span the code range: code 25831-25833 with zone "31+" reaches zone 33,
        // which must lie inside the family. Without a zone family, only zone 0 or 1000 is allowed,
        // and no '+'.
        int last = e.zoneCounts ? e.zone + (e.last - e.first) : e.zone;
        bool ok = c->zones.has() ? (e.zone >= c->zones.first && last <= c->zones.last)
                                 : (e.zone == 0 || e.zone == 1000) && !e.zoneCounts;
        if (!ok) {
            error_ = where(e.file, e.line, ErrorCode::DataEpsgZones, {e.coordSystem});
            return false;
        }
    }
    return true;
}

// A linear scan returning the first range that holds the code; after check() ranges do not
// overlap, so there is at most one.
const EpsgEntry* Registry::epsg(uint16_t code) const {
    for (const auto& e : epsg_)
        if (code >= e.first && code <= e.last) return &e;
    return nullptr;
}

// Central meridian of zone i in degrees east. U gives 6i-183, so zone 32 → 9. G gives 6i-3 up to
// zone 30, then 6i-363, so zone 31 → -177. T gives 3i. TW gives 3i up to zone 60, then 3i-360, so
// zone 61 → -177. Linear gives a*i+b, and None gives 0.
double zoneMeridian(const ZoneFamily& f, int i) {
    switch (f.rule) {
    case ZoneRule::U: return i <= 30 ? -(183.0 - 6.0 * i) : 6.0 * i - 183.0;
    case ZoneRule::G: return i <= 30 ? 6.0 * i - 3.0 : -(363.0 - 6.0 * i);
    case ZoneRule::T: return 3.0 * i;
    case ZoneRule::TW: return i <= 60 ? 3.0 * i : -(360.0 - 3.0 * i);
    case ZoneRule::Linear: return f.a * i + f.b;
    case ZoneRule::None: break;
    }
    return 0;
}

// Tries every zone of the family and keeps the one whose meridian lies closest to lon. With no
// closer zone it falls back to first.
int zoneForLongitude(const ZoneFamily& f, double lon) {
    int best = f.first;
    double bestD = 1e9;
    for (int i = f.first; i <= f.last; ++i) {
        // std::fmod keeps the sign of its first argument, so the two corrections bring the
        // difference into (-180, 180]. For example -350 becomes 10 instead of a 350-degree
        // distance.
        double d = std::fmod(lon - zoneMeridian(f, i), 360.0);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
        double ad = std::fabs(d);
        // On a tie the zone east of the point (d < 0) wins: an edge belongs to
        // the eastern zone.
        if (ad < bestD - 1e-12 || (std::fabs(ad - bestD) <= 1e-12 && d < 0)) {
            bestD = ad;
            best = i;
        }
    }
    return best;
}

}  // namespace geodesy
