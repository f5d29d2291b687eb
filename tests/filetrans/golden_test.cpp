// Whole runs of every source and target type, compared byte for byte with
// recorded results: every file the run leaves beside its source, the
// protocol and the last notice. The recorded results live under
// tests/data/filetrans/golden/, one file per run; PVX_GOLDEN_RECORD=1
// writes them anew (check the difference before committing it).
//
// The library stands in for the geodesy: a numeric X doubles, Y triples,
// the height gains 1, an X of 666 fails; a notation gives X = its length,
// Y = 1; an alphanumeric target gets "N<x>/<y>".
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>

#include "geoformats/install.h"
#include "shell/runhost.h"
#include "platform/dbf.h"
#include "shell/protocol.h"
#include "shell/startup.h"
#include "tests/filetrans/filetrans_fixture.h"
#include "tests/geoformats/shapebuild.h"

namespace {

namespace sb = shapebuild;
namespace dbf = platform::dbf;

// How the run is started: the calculate command (which takes shapefile to
// shapefile in one pass) or the file engine itself.
enum class ROAD { calculate, engine };

// One whole run: the source files written into the scratch folder, the target file name, settings
// applied to the window, the road the run takes and whether 3D mode is on for it.
struct GoldenCase {
    std::string name;
    // Source files (name, bytes); the first is the source of the run.
    std::vector<std::pair<std::string, std::string>> sources;
    // The target may also be listed among the sources, as in text_extended_target; outcome then
    // still shows it, because it skips a source only when that name is not the target.
    std::string target;
    // Called on the window before SETLOGIC, so the settings are in place when the window's logic
    // is derived from them.
    std::function<void(DTAKOORDTRANS&)> setup;
    ROAD road = ROAD::calculate;
    // Sets gl3DMode only for the run itself; runCase clears it again before building the outcome,
    // and TearDown clears it too.
    bool threeD = false;
};

std::string numberText(double d) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// Printable bytes stay, the rest is escaped; a line feed also breaks the
// line so that a difference reads as one.
std::string escaped(const std::string& bytes) {
    // Digit table indexed by a nibble 0..15.
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        // Works on the unsigned byte so that bytes from 0x80 up are not negative; a negative value
        // would break both the printable range test and the hex table index.
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is doubled so that a literal backslash in the bytes can never be mistaken
        // for one of the escapes written below.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n\n";
        else if (c >= 0x20 && c < 0x7F)
            out += ch;
        else {
            // Two upper-case hex digits, high nibble first: byte 0x1A becomes \x1A and byte 0xE4
            // becomes \xE4.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Each search resumes just after the text it inserted, so a replacement that itself contains from
// is not matched again. For example, replacing "/tmp/x/" in "/tmp/x/a /tmp/x/b" gives "<files>/a
// <files>/b".
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Takes everything from the last dot on, dot included: "in.shp" gives ".shp", and a name without a
// dot gives an empty string.
std::string extensionOf(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Builds a dBase table: it creates the file with the given fields, opens it under the alias
// "MAKE", appends a blank record for each row and puts that row's values into fields numbered from
// 1. A failing ASSERT returns only from this helper, not from its caller.
void makeTable(const std::string& file, const std::vector<dbf::FieldSpec>& fields,
               const std::vector<std::vector<dbf::FieldValue>>& rows) {
    ASSERT_TRUE(dbf::createTable(file, fields));
    ASSERT_TRUE(dbf::useArea(file, "MAKE", {"DBFNTX"}, false, false));
    for (const auto& r : rows) {
        ASSERT_TRUE(dbf::appendBlank("MAKE"));
        for (std::size_t f = 0; f < r.size(); ++f)
            ASSERT_TRUE(dbf::fieldPut("MAKE", static_cast<int>(f) + 1, r[f]));
    }
    // The area is closed before cases() reads the table's bytes from disk.
    ASSERT_TRUE(dbf::closeArea("MAKE"));
}

// Runs one GoldenCase through the real file window in a scratch folder and turns everything it
// left into one escaped text for comparison.
class GoldenRunTest : public filetranstest::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        installGeoFormats();
        // The fake library checks a notation before the 666 test, so a text call never fails. For
        // a numeric call (1.5, 2.5, h 0) it answers X 3, Y 7.5, h 1 and the text "N3/7.5". A call
        // with X 666 returns an error and ok stays unset.
        setTransLibrary([](const LIBRARYCALL& c) {
            LIBRARYANSWER a;
            double x = c.x, y = c.y;
            if (c.text) {
                x = static_cast<double>(std::string(c.text).size());
                y = 1;
            } else if (c.x == 666) {
                a.error = "bad point";
                return a;
            } else {
                x = c.x * 2;
                y = c.y * 3;
            }
            a.ok = true;
            a.x = x;
            a.y = y;
            // The height gains 1 on every successful answer, the notation branch included.
            a.h = c.h + 1;
            a.text = "N" + numberText(x) + "/" + numberText(y);
            return a;
        });
    }
    // Open areas, the shape run hook and the 3D flag outlive a single test, so they are reset
    // before the base fixture tears down.
    void TearDown() override {
        dbf::closeAllAreas();
        setShapeRun({});
        gl3DMode = false;
        RunTest::TearDown();
    }

    // What a run left: every file of the folder but its sources (a dBase
    // table's date of change zeroed), the protocol and the last notice, with
    // the scratch folder's name replaced.
    std::string outcome(const GoldenCase& c) {
        std::string out;
        for (const std::string& name : folderEntries(files)) {
            // A file named as a source is left out unless it is also the target, so only what the
            // run wrote, or extended, is recorded. An extra source such as in.prj therefore never
            // appears, while an out.prj the run writes would.
            if (name != c.target &&
                std::any_of(c.sources.begin(), c.sources.end(), [&](const auto& s) { return s.first == name; }))
                continue;
            std::string bytes = readFileBytes(files + name);
            // In the dBase header, bytes 1 to 3 hold the date of the last change (year, month,
            // day). Zeroing them keeps the recording independent of the day the run happens; the
            // size check keeps short or broken files untouched.
            if (extensionOf(name) == ".dbf" && bytes.size() > 4)
                bytes[1] = bytes[2] = bytes[3] = 0;
            // The byte count in each heading makes a change in size visible even when the escaped
            // text is long.
            out += "==== " + name + " (" + std::to_string(bytes.size()) + " bytes)\n" + escaped(bytes) + "\n";
        }
        out += "==== protocol\n" + escaped(protocol()) + "\n";
        out += "==== notice\n" + escaped(lastNotice()) + "\n";
        // Each sound name the run played is put in brackets, in the order they were played; an
        // empty line means none.
        out += "==== sounds\n";
        for (const std::string& s : sounds)
            out += "[" + s + "]";
        out += "\n";
        // Both scratch folder paths are replaced by placeholders, so a recording does not depend
        // on where the scratch folders are.
        return replaceAll(replaceAll(out, protoDir, "<proto>/"), files, "<files>/");
    }

    // Each case starts from an empty files folder and an empty protocol folder, so nothing left by
    // an earlier case can show up in this one's outcome.
    std::string runCase(const GoldenCase& c) {
        std::filesystem::remove_all(files);
        std::filesystem::remove_all(protoDir);
        std::filesystem::create_directories(files);
        std::filesystem::create_directories(protoDir);
        for (const auto& s : c.sources)
            writeFileBytes(files + s.first, s.second);
        DTAKOORDTRANS& w = window();
        // The order matters: case settings first, then SETLOGIC, then the 3D flag, the notice
        // reset and the activations.
        c.setup(w);
        w.SETLOGIC();
        gl3DMode = c.threeD;
        // The last notice is set to "(none)" beforehand, so a run that gives no notice records
        // "(none)" instead of the previous case's notice; this is skipped when goMsg is null.
        if (goMsg)
            goMsg->MELDUNGFEHLER("(none)", "");
        sounds.clear();
        // EXPECT rather than ASSERT: a source or target that is refused still lets the run go
        // ahead and its outcome be recorded.
        EXPECT_TRUE(w.ACTIVATEDATEIQ(files + c.sources.front().first)) << c.name;
        EXPECT_TRUE(w.ACTIVATEDATEIZ(files + c.target)) << c.name;
        if (c.road == ROAD::engine) {
            // The engine road marks the run as started with run state 1, as the host tests do
            // before BERECHNENDATEI. A state of 2 during the run cancels it there.
            runStateOf(w)._NLAUFSTATUS = 1;
            runEngine(w);
        } else {
            takeDirectChanges(w);
            w.BERECHNEN();
        }
        gl3DMode = false;
        return outcome(c);
    }
};

// Source and target types.
void sourceType(DTAKOORDTRANS& w, bool csv, bool dbase, bool shape, bool generate) {
    // Text is the source type exactly when no other source flag is given, so sourceType(w, false,
    // false, false, false) selects text.
    fileSettingsOf(w)._LTEXTQUELL = !csv && !dbase && !shape && !generate;
    fileSettingsOf(w)._LCSVQUELL = csv;
    fileSettingsOf(w)._LDBASEQUELL = dbase;
    fileSettingsOf(w)._LSHAPEQUELL = shape;
    fileSettingsOf(w)._LGENERQUELL = generate;
}
enum class OUT { text, csv, dbase, shape, generate, kml, gpx };
// Exactly one of the seven target flags ends up true.
void targetType(DTAKOORDTRANS& w, OUT t) {
    fileSettingsOf(w)._LTEXTZIEL = t == OUT::text;
    fileSettingsOf(w)._LCSVZIEL = t == OUT::csv;
    fileSettingsOf(w)._LDBASEZIEL = t == OUT::dbase;
    fileSettingsOf(w)._LSHAPEZIEL = t == OUT::shape;
    fileSettingsOf(w)._LGENERZIEL = t == OUT::generate;
    fileSettingsOf(w)._LKMLZIEL = t == OUT::kml;
    fileSettingsOf(w)._LGPXZIEL = t == OUT::gpx;
}

// The lines include a header and a dashed line, records with and without a fourth field, a
// two-word line, an empty line, a point the library refuses (X 666) and a last record with no line
// end.
const std::string kLines = "Name;X;Y\r\n----\r\nP1;1;2;a\r\nP2;1.5;2.5;b\r\nx;y\r\n\r\nP3;666;1\r\nP4;3;4;c\r\n"
                           "P5;-5;6\r\nP6;7;8;d";
// Decimal commas throughout; "x,5" is not a number, and the last line has no fourth field.
const std::string kCommaLines = "A;1,5;2,25;h\r\nB;-3,75;4;i\r\nC;x,5;1\r\nD;10;20,5\r\n";
const std::vector<sb::Pt> kLineA = {{1, 1, 5, 0}, {2, 2, 6, 0}, {3, 1, 7, 0}};
// The second vertex has X 666, which the fake library refuses.
const std::vector<sb::Pt> kLineBad = {{4, 4}, {666, 5}};

std::string dbfOf(const std::string& file) { return readFileBytes(file); }

// The dBase source is built once on disk and its bytes kept in memory; each dBase case writes them
// as in.dbf. make.dbf is then removed, so it never appears among the outputs of a run.
std::vector<GoldenCase> cases(const std::string& files) {
    // Record 2 of shapes uses kLineBad, so one record in the middle fails while records 1 and 3
    // succeed; 3, 13, 11 and 1 are the shapefile type codes for PolyLine, PolyLineZ, PointZ and
    // Point.
    const sb::Files shapes = sb::build({{1, sb::poly(3, {0}, kLineA)}, {2, sb::poly(3, {0}, kLineBad)},
                                        {3, sb::poly(3, {0, 2}, kLineA)}},
                                       3);
    const sb::Files shapesZ = sb::build({{4, sb::poly(13, {0}, kLineA)}, {5, sb::point(11, {9, 8, 7, 0})}}, 13);
    const sb::Files points = sb::build({{1, sb::point(1, {1, 2})}, {2, sb::point(1, {3, 4})}}, 1);

    // X is a character field, so it can hold "abc", "-4,5" or nothing at all, while Y is numeric
    // with 4 decimals.
    const std::vector<dbf::FieldSpec> fields = {{"NAME", 'C', 10, 0}, {"X", 'C', 17, 0}, {"Y", 'N', 16, 4}};
    const std::string dbfSource = files + "make.dbf";
    std::filesystem::create_directories(files);
    // The rows cover a decimal point, a refused X of 666, a non-number, a decimal comma, an empty
    // X and a plain record.
    makeTable(dbfSource, fields,
              {{dbf::FieldValue::ofText("P1"), dbf::FieldValue::ofText("1.5"), dbf::FieldValue::ofNumber(2.25)},
               {dbf::FieldValue::ofText("P2"), dbf::FieldValue::ofText("666"), dbf::FieldValue::ofNumber(1)},
               {dbf::FieldValue::ofText("P3"), dbf::FieldValue::ofText("abc"), dbf::FieldValue::ofNumber(1)},
               {dbf::FieldValue::ofText("P4"), dbf::FieldValue::ofText("-4,5"), dbf::FieldValue::ofNumber(-7)},
               {dbf::FieldValue::ofText("P5"), dbf::FieldValue::ofText(""), dbf::FieldValue::ofNumber(3)},
               {dbf::FieldValue::ofText("P6"), dbf::FieldValue::ofText("100"), dbf::FieldValue::ofNumber(200)}});
    const std::string table = dbfOf(dbfSource);
    std::filesystem::remove(dbfSource);

    std::vector<GoldenCase> out = {
        {"text_separator_errors",
         {{"in.txt", kLines}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             fileSettingsOf(w)._NZEILENUEBERLESEN = 2;
             fileSettingsOf(w)._NLESEPOSITION = 2;
             fileSettingsOf(w)._LSCHREIBEFEHLER = true;
             fileSettingsOf(w)._LTEXTUEBERNAHME = true;
         }},
        {"text_separator_filtered_copy",
         {{"in.txt", kLines}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             fileSettingsOf(w)._NZEILENUEBERLESEN = 1;
             fileSettingsOf(w)._NLESEPOSITION = 2;
             fileSettingsOf(w)._LFILTERUEBERNAHME = true;
             fileSettingsOf(w)._LTEXTUEBERNAHME = true;
             fileSettingsOf(w)._LLEERZEILEAKTIV = true;
             fileSettingsOf(w)._LWORTFILTERAKTIV = true;
             fileSettingsOf(w)._NWORTFILTERCOUNT = 1;
             fileSettingsOf(w)._CWORTFILTER1 = "P5";
         }},
        {"text_word_selection",
         {{"in.txt", kLines}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             fileSettingsOf(w)._NLESEPOSITION = 2;
             fileSettingsOf(w)._LWORTSELEKTAKTIV = true;
             fileSettingsOf(w)._NWORTSELEKTCOUNT = 2;
             fileSettingsOf(w)._CWORTSELEKT1 = "P2";
             fileSettingsOf(w)._CWORTSELEKT2 = "P6";
         }},
        {"text_limits_copied",
         {{"in.txt", kLines}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             fileSettingsOf(w)._NZEILENUEBERLESEN = 2;
             fileSettingsOf(w)._NLESEPOSITION = 2;
             fileSettingsOf(w)._LWERTBESCHRAENKEN = true;
             fileSettingsOf(w)._CXMIN = "0";
             fileSettingsOf(w)._CXMAX = "5";
             fileSettingsOf(w)._CYMIN = "1";
             fileSettingsOf(w)._CYMAX = "7";
             fileSettingsOf(w)._LFILTERUEBERNAHME = true;
         }},
        {"text_decimal_commas_swapped",
         {{"in.txt", kCommaLines}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             fileSettingsOf(w)._NLESEPOSITION = 2;
             fileSettingsOf(w)._LDEZIKOMMAQ = true;
             fileSettingsOf(w)._LDEZIKOMMAZ = true;
             fileSettingsOf(w)._LKOORDVERTAUSCHTQ = true;
             fileSettingsOf(w)._LKOORDVERTAUSCHTZ = true;
             fileSettingsOf(w)._LQUELLUNDZIEL = true;
             fileSettingsOf(w)._LTEXTUEBERNAHME = true;
             // The target separator differs from the source's ";", so the recording shows which
             // separator the target side uses.
             fileSettingsOf(w)._CSEPARATORZIEL = "|";
             fileSettingsOf(w)._NNACHKOMMAANZAHL = 3;
             fileSettingsOf(w)._LNULLFUEHREND = true;
         }},
        {"text_auto_decimals",
         {{"in.txt", "1.25;2.5\r\n-3;4.125\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             fileSettingsOf(w)._LNACHKOMMAAUTO = true;
             // The two axes get different maxima, 4 for X and 1 for Y.
             selectionOf(w)._NNKSMAXZX = 4;
             selectionOf(w)._NNKSMAXZY = 1;
         }},
        {"text_columns_line_independent",
         {{"in.txt", "1,5;2,5\r\n3,5;4,5 x\r\nnoise 5;x\r\n-7;8\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             fileSettingsOf(w)._LZEILENUNAB = true;
             fileSettingsOf(w)._LDEZIKOMMAQ = true;
         }},
        {"text_columns_line_independent_3d",
         {{"in.txt", "1.5;2.5;3\r\n3.5;4.5;x\r\n5;6;7\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) { fileSettingsOf(w)._LZEILENUNAB = true; },
         ROAD::calculate,
         true},
        {"text_fixed_columns_3d",
         {{"in.txt", "P1   12.5   3.25  100\r\nP2   -1.0  2.0    7\r\nP3   bad   2.0  1\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             fileSettingsOf(w)._LSEPARATORQUELL = false;
             fileSettingsOf(w)._NLESEPOSITION = 4;
             fileSettingsOf(w)._NZEICHENXANZAHL = 6;
             fileSettingsOf(w)._NZEICHENYANZAHL = 7;
             fileSettingsOf(w)._NZEICHENZANZAHL = 5;
             fileSettingsOf(w)._LTEXTUEBERNAHME = true;
         },
         ROAD::calculate,
         true},
        {"text_names_to_separator_target",
         {{"in.txt", "1;2;Alpha;first one\r\n3;4;Beta;second\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             fileSettingsOf(w)._NPUNKTBEZPOS = 3;
             fileSettingsOf(w)._NPUNKTBESPOS = 4;
             fileSettingsOf(w)._LSEPARATORZIEL = false;
         }},
        {"text_alphanumeric_source",
         {{"in.txt", "P1 32UMU1234567890;rest\r\nnone here\r\n\"AB12\";x\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             // Notation type 1 is the alphanumeric type the shapefile run refuses (see
             // refused_alphanumeric_shape). The library is then called with text and answers X =
             // text length, Y = 1; a text of "AB12" gives X 4.
             selectionOf(w)._NKOORDTYPQ = 1;
             fileSettingsOf(w)._LTEXTUEBERNAHME = true;
             fileSettingsOf(w)._LQUELLUNDZIEL = true;
         }},
        {"text_alphanumeric_blocks",
         {{"in.txt", "AB34 CD56 12.0\r\nEF78 3.5\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             selectionOf(w)._NKOORDTYPQ = 1;
             fileSettingsOf(w)._LZEILENUNAB = true;
             fileSettingsOf(w)._LSEPARATORQUELL = false;
             fileSettingsOf(w)._NZEICHENXANZAHL = 20;
         }},
        {"text_alphanumeric_target",
         {{"in.txt", "1;2\r\n666;2\r\n3;4\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             // With an alphanumeric target, the library's text is what gets written: source 1;2
             // gives "N2/6", 3;4 gives "N6/12", and 666;2 fails.
             selectionOf(w)._NKOORDTYPZ = 1;
             fileSettingsOf(w)._LQUELLUNDZIEL = true;
         }},
        {"csv_to_csv_field_copy",
         {{"in.csv", "Name,X,Y,Note\r\nP7,\"5432109,5\",\"3456789,25\",x\r\n\"say \"\"hi\"\"\",1,2,\"a,b\"\r\n"
                     "bad,,3,y\r\nQ,666,1,z\r\n"}},
         "out.csv",
         [](DTAKOORDTRANS& w) {
             sourceType(w, true, false, false, false);
             targetType(w, OUT::csv);
             fileSettingsOf(w)._CSEPARATORQUELL = ",";
             // The source and target separators differ, so it is visible that fields are split on
             // "," and joined with ";".
             fileSettingsOf(w)._CSEPARATORZIEL = ";";
             fileSettingsOf(w)._NZEILENUEBERLESEN = 1;
             fileSettingsOf(w)._NLESEPOSITION = 2;
             fileSettingsOf(w)._LDEZIKOMMAQ = true;
             fileSettingsOf(w)._LDEZIKOMMAZ = true;
             fileSettingsOf(w)._LFELDUEBERNAHME = true;
             fileSettingsOf(w)._LFILTERUEBERNAHME = true;
         }},
        {"csv_to_text_swapped",
         {{"in.csv", "1;2;n1\r\n3;4;n2\r\nx;1;n3\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             sourceType(w, true, false, false, false);
             fileSettingsOf(w)._LKOORDVERTAUSCHTQ = true;
             fileSettingsOf(w)._LQUELLUNDZIEL = true;
             fileSettingsOf(w)._NPUNKTBEZPOS = 3;
         }},
        {"dbase_to_dbase",
         {{"in.dbf", table}},
         "out.dbf",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, true, false, false);
             targetType(w, OUT::dbase);
             fileSettingsOf(w)._NLESEPOSITION = 2;
             fileSettingsOf(w)._LDEZIKOMMAQ = true;
             fileSettingsOf(w)._LFELDUEBERNAHME = true;
             fileSettingsOf(w)._LQUELLUNDZIEL = true;
             // Different maxima per axis, 3 for X and 2 for Y.
             selectionOf(w)._NNKSMAXZX = 3;
             selectionOf(w)._NNKSMAXZY = 2;
         }},
        {"dbase_zeros_limits_swapped",
         {{"in.dbf", table}},
         "out.dbf",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, true, false, false);
             targetType(w, OUT::dbase);
             fileSettingsOf(w)._NLESEPOSITION = 2;
             fileSettingsOf(w)._NZEILENUEBERLESEN = 1;
             fileSettingsOf(w)._LNULLFUEHREND = true;
             fileSettingsOf(w)._LDEZIKOMMAZ = true;
             fileSettingsOf(w)._LKOORDVERTAUSCHTZ = true;
             fileSettingsOf(w)._LWERTBESCHRAENKEN = true;
             // Of the table's X values 1.5, -4,5 and 100, only the first two lie within -10..50.
             fileSettingsOf(w)._CXMIN = "-10";
             fileSettingsOf(w)._CXMAX = "50";
             fileSettingsOf(w)._CYMIN = "-100";
             fileSettingsOf(w)._CYMAX = "100";
         }},
        {"dbase_to_text",
         {{"in.dbf", table}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, true, false, false);
             fileSettingsOf(w)._NLESEPOSITION = 2;
             fileSettingsOf(w)._LDEZIKOMMAQ = true;
             fileSettingsOf(w)._LFELDUEBERNAHME = true;
         }},
        {"text_to_dbase",
         {{"in.txt", "1;2\r\n666;1\r\n-3.5;4.25\r\n"}},
         "out.dbf",
         [](DTAKOORDTRANS& w) {
             targetType(w, OUT::dbase);
             // The 666 line fails in the middle of the run, between two good records.
             fileSettingsOf(w)._LQUELLUNDZIEL = true;
         }},
        {"text_to_dbase_alphanumeric",
         {{"in.txt", "1;2\r\n3;4\r\n"}},
         "out.dbf",
         [](DTAKOORDTRANS& w) {
             targetType(w, OUT::dbase);
             selectionOf(w)._NKOORDTYPZ = 1;
         }},
        {"text_to_shape",
         {{"in.txt", "1;2\n666;1\n5;6\n"}},
         "out.shp",
         [](DTAKOORDTRANS& w) { targetType(w, OUT::shape); }},
        {"shape_to_text",
         {{"in.shp", shapes.shp}, {"in.shx", shapes.shx}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, false, true, false);
             fileSettingsOf(w)._LTEXTUEBERNAHME = true;
         }},
        {"shape_to_text_3d",
         {{"in.shp", shapesZ.shp}, {"in.shx", shapesZ.shx}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, false, true, false);
             fileSettingsOf(w)._LTEXTUEBERNAHME = true;
         },
         ROAD::calculate,
         true},
        {"shape_to_shape_engine",
         {{"in.shp", shapes.shp}, {"in.shx", shapes.shx}},
         "out.shp",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, false, true, false);
             targetType(w, OUT::shape);
         },
         ROAD::engine},
        {"shape_to_shape_direct",
         {{"in.shp", shapes.shp}, {"in.shx", shapes.shx}},
         "out.shp",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, false, true, false);
             targetType(w, OUT::shape);
         }},
        {"shape_to_shape_direct_clean",
         {{"in.shp", points.shp}, {"in.shx", points.shx}, {"in.prj", "PROJCS"}},
         "out.shp",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, false, true, false);
             targetType(w, OUT::shape);
         }},
        {"shape_to_shape_direct_3d",
         {{"in.shp", shapesZ.shp}, {"in.shx", shapesZ.shx}},
         "out.shp",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, false, true, false);
             targetType(w, OUT::shape);
         },
         ROAD::calculate,
         true},
        {"generate_to_generate",
         {{"in.gen", "5,1,1\n0,0\n0,3\n3,3\n3,0\nEND\n6,1,1\n666,1\n2,1\nEND\n7,1,1\n1,1\n2,2\nEND\nEND\n"}},
         "out.gen",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, false, false, true);
             targetType(w, OUT::generate);
         }},
        {"text_to_generate",
         {{"in.txt", "1;2\n666;1\n5;6\n"}},
         "out.gen",
         [](DTAKOORDTRANS& w) { targetType(w, OUT::generate); }},
        {"generate_to_kml",
         {{"in.gen", "5,1,1\n0,0\n0,3\n3,3\n3,0\nEND\n5,1,1\n1,1\n2,1\n2,2\n1,1\nEND\nEND\n"}},
         "out.kml",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, false, false, true);
             targetType(w, OUT::kml);
         }},
        {"generate_to_gpx",
         {{"in.gen", "5,1,1\n0,0\n0,3\n3,3\nEND\n8,1,1\n1,1\n4,4\nEND\nEND\n"}},
         "out.gpx",
         [](DTAKOORDTRANS& w) {
             sourceType(w, false, false, false, true);
             targetType(w, OUT::gpx);
         }},
        {"text_to_kml_points",
         {{"in.txt", "1;2;A & B;<desc>\r\n666;1;bad;x\r\n3;4;C;\"q\"\r\n"}},
         "out.kml",
         [](DTAKOORDTRANS& w) {
             targetType(w, OUT::kml);
             fileSettingsOf(w)._NPUNKTBEZPOS = 3;
             fileSettingsOf(w)._NPUNKTBESPOS = 4;
         }},
        {"text_to_kml_line_3d",
         {{"in.txt", "1;2;10\r\n3;4;20\r\n5;6;30\r\n"}},
         "out.kml",
         [](DTAKOORDTRANS& w) {
             targetType(w, OUT::kml);
             fileSettingsOf(w)._LLINIENOBJEKT = true;
         },
         ROAD::calculate,
         true},
        {"text_to_gpx_waypoints",
         {{"in.txt", "1;2;W1;one\r\n3;4;W2;two\r\n"}},
         "out.gpx",
         [](DTAKOORDTRANS& w) {
             targetType(w, OUT::gpx);
             fileSettingsOf(w)._NPUNKTBEZPOS = 3;
             fileSettingsOf(w)._NPUNKTBESPOS = 4;
         }},
        {"text_to_gpx_track",
         {{"in.txt", "1;2\r\n3;4\r\n5;6\r\n"}},
         "out.gpx",
         [](DTAKOORDTRANS& w) {
             targetType(w, OUT::gpx);
             fileSettingsOf(w)._LLINIENOBJEKT = true;
         }},
        {"text_extended_target",
         {{"in.txt", "1;2\r\n"}, {"out.txt", "OLD\r\n"}},
         "out.txt",
         [](DTAKOORDTRANS& w) { fileSettingsOf(w)._LDATEIERWEITERN = true; }},
        {"refused_empty_source",
         {{"in.txt", ""}},
         "out.txt",
         [](DTAKOORDTRANS&) {}},
        {"refused_alphanumeric_shape",
         {{"in.shp", points.shp}},
         "out.txt",
         [](DTAKOORDTRANS& w) {
             // Only in.shp is written, with no .shx, and notation type 1 is set; the host test
             // shows the one-pass shapefile run refusing type 1 with "Text 46" before its frame
             // starts.
             sourceType(w, false, false, true, false);
             selectionOf(w)._NKOORDTYPQ = 1;
         }},
    };
    return out;
}

TEST_F(GoldenRunTest, EveryRunGivesTheRecordedBytes) {
    // Only the variable's presence is checked, so any value, even "0", switches to recording.
    const bool record = std::getenv("PVX_GOLDEN_RECORD") != nullptr;
    const std::string folder = std::string(PVX_TEST_DATA) + "/filetrans/golden/";
    const auto all = cases(files);
    // Keeps the test from passing when there are no cases at all.
    ASSERT_FALSE(all.empty());
    for (const GoldenCase& c : all) {
        const std::string got = runCase(c);
        // One recording per case name, so case names must be unique or a later case would
        // overwrite an earlier one.
        const std::string file = folder + c.name + ".golden";
        if (record) {
            writeFileBytes(file, got);
            // In recording mode nothing is compared; each outcome is only written.
            continue;
        }
        // A missing recording stops the whole loop, while a differing one is only reported, so
        // every difference in one run gets listed.
        ASSERT_TRUE(std::filesystem::exists(file)) << c.name << ": nothing recorded";
        // Because escaped breaks lines at each line feed, a failing comparison shows the changed
        // lines instead of one long string.
        EXPECT_EQ(got, readFileBytes(file)) << c.name;
    }
}

}  // namespace
