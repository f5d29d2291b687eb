/*
 * Reads coordinates from dBase tables and writes transformed records into dBase tables, through
 * the work areas named by kSource and kTarget. DBASEREADER::OPEN checks the source once; each READ
 * takes the current record through readDbaseRecord, moves the pointer on, and hands copied fields
 * and point names to the writer in run.texts. DBASEWRITER::OPEN either creates a new table through
 * the TableWriter, with the structure from dbaseTargetStructure, or opens an existing one to
 * extend. That table is built in the target's temporary file or in a private mkstemp file. The
 * calls run OPEN, then WRITE per record, then COMMIT or DISCARD.
 */
#include "filetrans/dbasefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "filetrans/linesource.h"
#include "filetrans/scanvalues.h"
#include "foundation/numbers.h"
#include "foundation/text.h"
#include "platform/runtime.h"

namespace dbf = platform::dbf;

namespace {

const char* const kSource = "QUELL";
const char* const kTarget = "ZIEL";
const std::vector<std::string> kDrivers = {"CAVODBF", "DBFNTX", "DBFMDX"};

// The width given to FORMNUM for every coordinate and to every coordinate field of a new table;
// the notation field gets 19.
constexpr int kCoordinateWidth = 17;
constexpr int kNotationWidth = 19;

bool endsInDbf(const std::string& name) { return text::endsWithNoCase(name, ".dbf"); }

// A reading position of 0 or below reads as field 1.
int firstField(const RUNSETTINGS& w) { return w._NLESEPOSITION < 1 ? 1 : w._NLESEPOSITION; }

bool isTextOrNumber(const dbf::FieldValue& v) {
    return v.kind == dbf::FieldValue::Kind::text || v.kind == dbf::FieldValue::Kind::number;
}

// Used to name an empty coordinate field in the error text; without a field spec the field's
// number stands in its place.
std::string fieldName(int field) {
    const auto spec = dbf::fieldSpec(kSource, field);
    return spec ? spec->name : std::to_string(field);
}

// A rounded and formatted number of a coordinate field.
std::string numberText(const RUNSETTINGS& w, double value, uint16_t decimals, uint16_t system) {
    // Angles of system 1 and 32 are rounded to the field's decimals before formatting; every other
    // system, and every height (system 0), is formatted unrounded.
    if (system == 1)
        value = GRADROUNDG(value, decimals);
    else if (system == 32)
        value = GRADROUNDN(value, decimals);
    std::string t = FORMNUM(value, kCoordinateWidth, decimals);
    if (w._LDEZIKOMMAZ)
        std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// The texts of one target record in the order of the coordinate fields.
std::vector<std::string> coordinateTexts(const RUNSETTINGS& w, const RECORD& source, const RECORD& target) {
    // The texts come in the order of dbaseTargetStructure's coordinate fields: source fields first
    // with _LQUELLUNDZIEL, then target fields. WRITE pairs text i with the i-th coordinate field
    // by this order alone.
    std::vector<std::string> texts;
    const bool threeD = w.threeD;
    if (w._LQUELLUNDZIEL) {
        if (w._NKOORDTYPQ == 0) {
            const uint16_t system = w.systemSource;
            texts.push_back(numberText(w, source.x, w._NNKSMAXQX, system));
            texts.push_back(numberText(w, source.y, w._NNKSMAXQY, system));
        } else {
            texts.push_back(trimBlanks(source.text));
        }
        if (threeD)
            texts.push_back(numberText(w, source.h, w._NNKSMAXQH, 0));
    }
    if (w._NKOORDTYPZ == 0) {
        // Only target values are swapped; source values go out in the order they were read.
        double x = target.x, y = target.y;
        // Each value is formatted with the decimals of the field it goes to.
        if (w._LKOORDVERTAUSCHTZ)
            std::swap(x, y);
        const uint16_t system = w.systemTarget;
        texts.push_back(numberText(w, x, w._NNKSMAXZX, system));
        texts.push_back(numberText(w, y, w._NNKSMAXZY, system));
    } else {
        texts.push_back(trimBlanks(target.text));
    }
    if (threeD)
        texts.push_back(numberText(w, target.h, w._NNKSMAXZH, 0));
    return texts;
}

}  // namespace

// ---------------------------------------------------------------- helpers

DBASEVALUE dbaseFieldNumber(const dbf::FieldValue& value, bool decimalComma, double& number) {
    // Reset first, so a caller never keeps a number from an earlier field when the result is not
    // number.
    number = 0.0;
    if (value.kind == dbf::FieldValue::Kind::number) {
        const std::string t = trimBlanks(value.text);
        if (t.empty())
            return DBASEVALUE::empty;
        const char* b = t.data();
        const char* e = t.data() + t.size();
        // std::from_chars takes no leading plus sign, so it is skipped: "+12.5" gives 12.5.
        if (*b == '+')
            ++b;
        double v = 0.0;
        const auto r = std::from_chars(b, e, v);
        // "nan" and "inf" read as numbers here, but no coordinate is one.
        if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
            return DBASEVALUE::noNumber;
        number = v;
        return DBASEVALUE::number;
    }
    // Any kind other than number or text is never a coordinate.
    if (value.kind != dbf::FieldValue::Kind::text)
        return DBASEVALUE::noNumber;
    std::string t = value.text;
    // With decimalComma, "12,5" reads as 12.5.
    if (decimalComma)
        std::replace(t.begin(), t.end(), ',', '.');
    if (trimBlanks(t).empty())
        return DBASEVALUE::empty;
    double v = 0.0;
    if (!isPlainNumber(t, v))
        return DBASEVALUE::noNumber;
    number = v;
    return DBASEVALUE::number;
}

std::string dbasePadded(const std::string& text, int width, bool zeros) {
    // Width 0 or below, or a text at least as long as the field, comes back unchanged; a text is
    // never cut.
    if (width <= 0 || static_cast<int>(text.size()) >= width)
        return text;
    const std::size_t pad = static_cast<std::size_t>(width) - text.size();
    if (!zeros)
        return std::string(pad, ' ') + text;
    // With zeros, "-1.5" at width 6 gets 2 zeros behind the sign: "-001.5"; without zeros it
    // becomes "  -1.5".
    if (!text.empty() && text[0] == '-')
        return "-" + std::string(pad, '0') + text.substr(1);
    return std::string(pad, '0') + text;
}

// Numeric 3D gives 3 fields, alphanumeric 2D gives 1.
int dbaseCoordinateFields(bool alphanumeric, bool threeD) { return (alphanumeric ? 1 : 2) + (threeD ? 1 : 0); }

std::vector<dbf::FieldSpec> dbaseTargetStructure(const RUNSETTINGS& w, const std::vector<dbf::FieldSpec>& source) {
    std::vector<dbf::FieldSpec> out;
    const bool threeD = w.threeD;
    // Fields are copied only with field copy on, a dBase source and a known source structure;
    // otherwise the table holds coordinate fields alone.
    const bool copy = w._LFELDUEBERNAHME && w._LDBASEQUELL && !source.empty();
    const int first = firstField(w);
    // The source fields in front of the first coordinate field keep their specs: with first 3,
    // fields 1 and 2 lead the table.
    if (copy)
        for (int i = 1; i < first && i <= static_cast<int>(source.size()); ++i)
            out.push_back(source[static_cast<std::size_t>(i - 1)]);
    if (w._LQUELLUNDZIEL) {
        if (w._NKOORDTYPQ != 0) {
            out.push_back({"KOORDQ", 'C', kNotationWidth, 0});
        } else {
            out.push_back({"KOORDXQ", 'C', kCoordinateWidth, 0});
            out.push_back({"KOORDYQ", 'C', kCoordinateWidth, 0});
        }
        if (threeD)
            out.push_back({"ELLHGTQ", 'C', kCoordinateWidth, 0});
    }
    if (w._NKOORDTYPZ != 0) {
        out.push_back({"KOORDZ", 'C', kNotationWidth, 0});
    } else {
        out.push_back({"KOORDXZ", 'C', kCoordinateWidth, 0});
        out.push_back({"KOORDYZ", 'C', kCoordinateWidth, 0});
    }
    if (threeD)
        out.push_back({"ELLHGTZ", 'C', kCoordinateWidth, 0});
    if (copy) {
        // The source's own coordinate fields are skipped: first 3 with numeric 3D gives behind 6,
        // so fields 6 to the last follow the new coordinates. readDbaseRecord uses the same bounds
        // for before and after, which keeps copied values aligned with these fields.
        const int behind = first + dbaseCoordinateFields(w._NKOORDTYPQ != 0, threeD);
        for (int i = behind; i <= static_cast<int>(source.size()); ++i)
            out.push_back(source[static_cast<std::size_t>(i - 1)]);
    }
    return out;
}

// ---------------------------------------------------------------- reader

DBASESETTINGS dbaseSettingsOf(const RUNSETTINGS& w, bool alphanumeric) {
    DBASESETTINGS s;
    takeValueSettings(w, s);
    s.position = static_cast<uint16_t>(firstField(w));
    s.alphanumeric = alphanumeric;
    // Copied field texts only go into a table, so they are collected only for a dBase target.
    s.copyFields = w._LFELDUEBERNAHME && w._LDBASEZIEL;
    s.pointNames = w._LKMLZIEL || w._LGPXZIEL;
    return s;
}

int dbaseSourceCheck(const DBASESETTINGS& s, const std::string& alias, int& needed) {
    const int first = s.position < 1 ? 1 : s.position;
    // needed is the last field the settings read: first 2 with numeric 2D gives 3.
    needed = first + dbaseCoordinateFields(s.alphanumeric, s.threeD) - 1;
    // The driver keeps no index orders, so the table is read in record
    // order; deleted records are hidden.
    if (dbf::eof(alias))
        return runtext::kFileEmpty;
    if (dbf::fieldCount(alias) < needed)
        return runtext::kSourceFewFields;
    bool typesFit = true;
    // The notation must be a character field; its 3D height may be character or numeric.
    if (s.alphanumeric) {
        typesFit = dbf::fieldGet(alias, first).kind == dbf::FieldValue::Kind::text &&
                   (!s.threeD || isTextOrNumber(dbf::fieldGet(alias, first + 1)));
    } else {
        // Each numeric coordinate field may be character or numeric; its text is read as a number
        // record by record.
        for (int f = first; f <= needed; ++f)
            typesFit = typesFit && isTextOrNumber(dbf::fieldGet(alias, f));
    }
    return typesFit ? 0 : runtext::kSourceFieldType;
}

DBASERECORD readDbaseRecord(const DBASESETTINGS& s, const std::string& alias) {
    DBASERECORD r;
    const int first = s.position < 1 ? 1 : s.position;
    const int count = dbaseCoordinateFields(s.alphanumeric, s.threeD);
    if (s.copyFields) {
        // Copied texts are kept as the fields hold them, untrimmed, from field 1 to first-1 and
        // from first+count to the last field.
        for (int i = 1; i < first; ++i)
            r.before.push_back(dbf::fieldGet(alias, i).text);
        for (int i = first + count, n = dbf::fieldCount(alias); i <= n; ++i)
            r.after.push_back(dbf::fieldGet(alias, i).text);
    }
    if (s.pointNames) {
        if (s.nameField != 0)
            r.name = trimBlanks(dbf::fieldGet(alias, s.nameField).text);
        if (s.descriptionField != 0)
            r.description = trimBlanks(dbf::fieldGet(alias, s.descriptionField).text);
    }
    // A value that is missing or no number is an error of its record.
    auto convert = [&](int field, double& out) {
        const dbf::FieldValue v = dbf::fieldGet(alias, field);
        const DBASEVALUE why = dbaseFieldNumber(v, s.decimalComma, out);
        if (why == DBASEVALUE::number)
            return true;
        r.badField = field;
        r.why = why;
        return false;
    };
    if (s.alphanumeric) {
        // The notation is kept untrimmed and gets no outside test.
        r.text = dbf::fieldGet(alias, first).text;
        if (s.threeD && !convert(first + 1, r.h))
            return r;
        r.result = DBASERECORD::READ;
        return r;
    }
    double x = 0, y = 0, z = 0;
    if (!convert(first, x) || !convert(first + 1, y) || (s.threeD && !convert(first + 2, z)))
        return r;
    // Swapping comes before the outside test, so the test sees the values in their swapped order.
    if (s.swapped)
        std::swap(x, y);
    if (s.outside(x, y)) {
        r.result = DBASERECORD::OUTSIDE;
        return r;
    }
    r.x = x;
    r.y = y;
    r.h = z;
    r.result = DBASERECORD::READ;
    return r;
}

bool DBASEREADER::OPEN(RUNCONTEXT& run) {
    const RUNSETTINGS& w = run.settings();
    const std::string& name = w._CDATEINAMEQ;
    // The extension is checked before the driver sees the file; the refusal carries the name in
    // its text, not as the file argument.
    if (!endsInDbf(name)) {
        run.refuse(std::string(), name + " " + run.text(runtext::kNotDbase));
        return false;
    }
    if (!dbf::useArea(name, kSource, kDrivers, true, true)) {
        run.refuse(name, run.text(runtext::kCannotOpen));
        return false;
    }
    // Set before the check, so CLOSE on the refusal path closes the area that was just opened.
    open_ = true;
    settings_ = dbaseSettingsOf(w, alphanumeric_);
    int needed = 0;
    const int refusal = dbaseSourceCheck(settings_, kSource, needed);
    if (refusal != 0) {
        std::string text = run.text(refusal);
        const std::string number = std::to_string(needed);
        // Every '#' in the refusal text becomes the needed field count; the search resumes behind
        // the inserted number.
        for (std::size_t p = text.find('#'); p != std::string::npos; p = text.find('#', p + number.size()))
            text.replace(p, 1, number);
        run.refuse(name, text);
        CLOSE(run);
        return false;
    }
    return true;
}

LESESTATUS DBASEREADER::READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) {
    const RUNSETTINGS& w = run.settings();
    // End of data is checked first, so the final call moves no record pointer.
    if (dbf::eof(kSource))
        return lesestatus::END;
    // With the filter on, records whose counter is at most _NZEILENUEBERLESEN are skipped unread.
    if (w._LFILTERN && counter <= static_cast<int64_t>(w._NZEILENUEBERLESEN)) {
        dbf::skip(kSource);
        return lesestatus::FILTERED_DROP;
    }
    const DBASESETTINGS& s = settings_;
    const DBASERECORD r = readDbaseRecord(s, kSource);
    // Every call that does not end the data moves on by one record,
    // whatever its outcome.
    dbf::skip(kSource);
    if (s.copyFields) {
        // Overwritten for every read record, errors included, so the writer always sees the fields
        // of the record it writes.
        run.texts._ADBASEVOR = r.before;
        run.texts._ADBASENACH = r.after;
    }
    if (s.pointNames) {
        run.texts._CPUNKTNAME = r.name;
        run.texts._CPUNKTBESCHR = r.description;
    }
    if (r.result == DBASERECORD::NOVALUE) {
        // A value that is no number, "12abc" as much as "abc", gets the
        // answer of every other reader; an empty field names itself.
        const std::string message =
            r.why == DBASEVALUE::empty ? fieldName(r.badField) + " " + run.text(runtext::kNoValue) : run.text(runtext::kNoCoordinate);
        error = readerErrorText(run.text(runtext::kLine), counter, message);
        run.SCHREIBEFEHLER(error);
        return lesestatus::ERROR;
    }
    if (r.result == DBASERECORD::OUTSIDE)
        return lesestatus::OUTSIDE;
    // A fresh record, so nothing from an earlier record carries over.
    record = RECORD();
    record.x = r.x;
    record.y = r.y;
    record.h = r.h;
    record.text = r.text;
    return lesestatus::READ;
}

void DBASEREADER::CLOSE(RUNCONTEXT&) {
    // open_ keeps a second CLOSE from closing the area again.
    if (open_)
        dbf::closeArea(kSource);
    open_ = false;
}

// ---------------------------------------------------------------- writer

DBASEWRITER::~DBASEWRITER() {
    // Releases whatever COMMIT or DISCARD has not already released.
    if (open_)
        dbf::closeArea(kTarget);
    if (newTable_.isOpen())
        newTable_.finish();
    dropPrivate();
}

void DBASEWRITER::dropPrivate() {
    // Cleared after removal, so later calls remove nothing.
    if (!private_.empty())
        std::remove(private_.c_str());
    private_.clear();
}

bool DBASEWRITER::fail(RUNCONTEXT& run, int message) {
    // Refusing also discards, so any area, table or private file opened so far is released.
    run.refuse(run.settings()._CDATEINAMEZ, run.text(message));
    DISCARD(run);
    return false;
}

bool DBASEWRITER::OPEN(RUNCONTEXT& run) {
    const RUNSETTINGS& w = run.settings();
    const std::string& name = w._CDATEINAMEZ;
    if (!endsInDbf(name)) {
        run.refuse(std::string(), name + " " + run.text(runtext::kNotDbase));
        return false;
    }
    struct stat st {};
    const bool exists = ::stat(name.c_str(), &st) == 0;
    // Extending needs an existing file; a missing file is built as a new table even with
    // _LDATEIERWEITERN set.
    const bool extend = w._LDATEIERWEITERN && exists;
    std::vector<dbf::FieldSpec> source;
    if (w._LFELDUEBERNAHME && w._LDBASEQUELL && dbf::areaExists(kSource))
        source = dbf::structure(kSource);
    const std::vector<dbf::FieldSpec> wanted = dbaseTargetStructure(w, source);

    // The table is built beside the target and renamed over it at the end.
    if (!run.target().OPEN(name, extend))
        return fail(run, runtext::kCannotOpen);
    // The handle is released so the driver can open the temporary path by itself.
    if (run.target().isTemporary()) {
        if (!run.target().RELEASEHANDLE())
            return fail(run, runtext::kCannotOpen);
        table_ = run.target().writePath();
    } else {
        // A device holds no table to extend; a new table is built in a
        // private file and copied into it at the end.
        if (extend)
            return fail(run, runtext::kCannotOpen);
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "pvx-dbase-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // mkstemp creates a file with a unique name; only the name is kept, and the table is
        // created over that file afterwards.
        const int fd = ::mkstemp(buf.data());
        if (fd < 0)
            return fail(run, runtext::kCannotOpen);
        ::close(fd);
        private_ = table_ = buf.data();
    }

    if (extend) {
        if (!dbf::useArea(table_, kTarget, kDrivers, true, false))
            return fail(run, runtext::kCannotOpen);
        open_ = true;
        const std::vector<dbf::FieldSpec> existing = dbf::structure(kTarget);
        // An extended table needs at least the wanted fields, each of the same type and no
        // narrower; further fields are allowed.
        if (existing.size() < wanted.size())
            return fail(run, runtext::kTargetFewFields);
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (existing[i].type != wanted[i].type || existing[i].width < wanted[i].width)
                return fail(run, runtext::kTargetFieldType);
    } else {
        // A new table takes the character set of a dBase source.
        const bool ansi = dbf::ansi();
        if (w._LDBASEQUELL && dbf::areaExists(kSource))
            dbf::setAnsi(dbf::tableIsAnsi(kSource));
        const bool created = newTable_.create(table_, wanted);
        // The earlier character set setting is restored whether creation succeeded or not.
        dbf::setAnsi(ansi);
        if (!created)
            return fail(run, runtext::kCannotOpen);
        // WRITE pads each coordinate to these widths.
        widths_.clear();
        for (const dbf::FieldSpec& f : wanted)
            widths_.push_back(f.width);
    }
    return true;
}

bool DBASEWRITER::WRITE(RUNCONTEXT& run, const RECORD& source, const RECORD& target, int64_t) {
    const RUNSETTINGS& w = run.settings();
    if (newTable_.isOpen()) {
        // A new table's coordinate fields are character fields, which take
        // every text; a copied value that its field cannot take stays blank.
        const bool copy = w._LFELDUEBERNAHME && w._LDBASEQUELL;
        values_.clear();
        if (copy)
            for (const std::string& v : run.texts._ADBASEVOR)
                values_.push_back(dbf::FieldValue::ofText(v));
        for (const std::string& text : coordinateTexts(w, source, target)) {
            const std::size_t field = values_.size();
            // A field index past the known widths falls back to 17.
            const int width = field < widths_.size() ? widths_[field] : kCoordinateWidth;
            values_.push_back(dbf::FieldValue::ofText(dbasePadded(text, width, w._LNULLFUEHREND)));
        }
        if (copy)
            for (const std::string& v : run.texts._ADBASENACH)
                values_.push_back(dbf::FieldValue::ofText(v));
        newTable_.append(values_);
        return !newTable_.failed();
    }
    // An extended table gets a blank record whose fields are then filled by index.
    if (!open_ || !dbf::appendBlank(kTarget))
        return false;
    int field = 1;
    const bool copy = w._LFELDUEBERNAHME && w._LDBASEQUELL;
    // A copied value that its field cannot take stays blank; only a failed
    // write of the table ends the run.
    if (copy)
        for (const std::string& v : run.texts._ADBASEVOR)
            dbf::fieldPut(kTarget, field++, dbf::FieldValue::ofText(v));
    for (const std::string& text : coordinateTexts(w, source, target)) {
        const auto spec = dbf::fieldSpec(kTarget, field);
        // The width comes from the existing table's field, which may be wider than 17.
        const int width = spec ? spec->width : kCoordinateWidth;
        if (!dbf::fieldPut(kTarget, field++, dbf::FieldValue::ofText(dbasePadded(text, width, w._LNULLFUEHREND))))
            return false;
    }
    if (copy)
        for (const std::string& v : run.texts._ADBASENACH)
            dbf::fieldPut(kTarget, field++, dbf::FieldValue::ofText(v));
    return !dbf::writeFailed(kTarget);
}

bool DBASEWRITER::COMMIT(RUNCONTEXT& run) {
    // Either the new table is finished or the extended table's area is closed; open_ drops in both
    // cases.
    bool ok = newTable_.isOpen() ? newTable_.finish() : open_ && dbf::closeArea(kTarget);
    open_ = false;
    if (ok && !private_.empty())
        ok = copyFileThrough(private_, [&run](const char* data, std::size_t n) {
            return run.target().WRITE(std::string_view(data, n));
        });
    dropPrivate();
    // The target is committed only if every earlier step succeeded; otherwise it is discarded.
    ok = ok && run.target().COMMIT();
    if (!ok)
        run.target().DISCARD();
    return ok;
}

void DBASEWRITER::DISCARD(RUNCONTEXT& run) {
    // Finishing the new table releases it; the target is then discarded so the old file stays.
    if (open_)
        dbf::closeArea(kTarget);
    if (newTable_.isOpen())
        newTable_.finish();
    open_ = false;
    dropPrivate();
    run.target().DISCARD();
}

// Enters the reader and writer for the dBase file type in the dispatch table.
void registerDbaseFormats() { addFormatsOf<DBASEREADER, DBASEWRITER>(FILETYPE::dbase); }
