// Settings files: layout, round trip, refused headers, loading as far as a
// file goes, corrections on load and a failed write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "filesettings/kndfile.h"
#include "filesettings/validation.h"
#include "tests/support/testutil.h"

namespace {

std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back("<no CR LF>" + text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// Values as a user could have left them in the window.
DLGDATEIWERTE sample() {
    DLGDATEIWERTE v;
    v.DATFORMQUELL = "CSV";
    v.ZEILENUNAB = true;
    v.SEPARATORQUELL = true;
    v.SEPARATORQUELLWERT = "T";
    v.LESEPOSITION = "3";
    v.PUNKTBEZPOS = "1";
    v.PUNKTBESPOS = "";
    v.ZEICHENXANZAHL = "12";
    v.ZEICHENYANZAHL = "";
    v.ZEICHENZANZAHL = "8";
    v.DEZIKOMMAQ = true;
    v.ZEILENUEBERLESEN = "2";
    v.WORTFILTERAKTIV = true;
    v.WORTFILTER1 = "ROT";
    v.WORTFILTER2 = "GRUEN BLAU";
    v.WORTFILTERUND = true;
    v.WORTSELEKT1 = "P";
    v.WERTBESCHRAENKEN = true;
    v.XMIN = "100.5";
    v.XMAX = "200.0";
    v.YMIN = "-5.0";
    v.YMAX = "";
    v.DATFORMZIEL = "GPX";
    v.NACHKOMMAANZAHL = "3";
    v.NACHKOMMAOPT = true;
    v.SEPARATORZIELWERT = "B";
    v.NULLFUEHREND = true;
    v.FELDUEBERNAHME = true;
    v.KOORDVERTAUSCHTZ = true;
    v.LINIENOBJEKT = true;
    return v;
}

TEST(KndFile, SavedFileHas48CrLfLinesAndLoadsBack) {
    TempDir dir;
    const std::string path = dir.file("set.knd");
    DLGDATEIWERTE v = sample();
    ASSERT_EQ(KNDSPEICHERN(path, "Meine Einstellung", v), KNDSTATUS::ok);
    EXPECT_EQ(v.BESCHREIBUNG, "Meine Einstellung");
    const std::string bytes = readFileBytes(path);
    const std::vector<std::string> lines = crlfLines(bytes);
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[0], "PLANOVEX KND");
    EXPECT_EQ(lines[1], "Meine Einstellung");
    EXPECT_EQ(lines[2], "CSV");
    EXPECT_EQ(lines[3], "T");
    EXPECT_EQ(lines[5], "T");   // tab letter kept
    EXPECT_EQ(lines[8], "");    // unused position
    EXPECT_EQ(lines[10], "");   // no character count: never 99
    EXPECT_EQ(lines[21], "T");  // filter words joined by AND
    EXPECT_EQ(lines[26], "F");
    EXPECT_EQ(lines[32], "GPX");
    EXPECT_EQ(lines[37], "B");
    EXPECT_EQ(lines[47], "T");

    DLGDATEIWERTE loaded;
    ASSERT_EQ(KNDLADEN(path, loaded), KNDSTATUS::ok);
    EXPECT_EQ(loaded, v);
}

TEST(KndFile, EmptyDescriptionAndSeparatorAndOverwrite) {
    TempDir dir;
    const std::string path = dir.file("set.knd");
    writeFileBytes(path, "old contents that are much longer than nothing at all");
    DLGDATEIWERTE v;
    v.SEPARATORQUELLWERT = "";
    ASSERT_EQ(KNDSPEICHERN(path, "", v), KNDSTATUS::ok);
    const std::vector<std::string> lines = crlfLines(readFileBytes(path));
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[5], " ");  // empty separator written as a blank
    DLGDATEIWERTE loaded;
    ASSERT_EQ(KNDLADEN(path, loaded), KNDSTATUS::ok);
    EXPECT_EQ(loaded.SEPARATORQUELLWERT, "B");  // the blank, shown as its letter
}

TEST(KndFile, LineBreaksInTextsCannotShiftTheLines) {
    DLGDATEIWERTE v;
    v.WORTFILTER1 = "A\r\nB";
    const std::string text = KNDTEXT(v);
    const std::vector<std::string> lines = crlfLines(text);
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[18], "A  B");
}

TEST(KndFile, WrongHeadersChangeNothing) {
    const DLGDATEIWERTE before = sample();
    for (const std::string& header :
         {std::string("PLANOVEX KND "), std::string("planovex knd"), std::string(" PLANOVEX KND"),
          std::string("\xEF\xBB\xBFPLANOVEX KND"), std::string("PLANOVEX KNA"), std::string("")}) {
        DLGDATEIWERTE v = before;
        DLGDATEIWERTE other;
        other.DATFORMQUELL = "DBF";
        EXPECT_EQ(KNDLESEN(header + "\r\n" + KNDTEXT(other).substr(14), v), KNDSTATUS::wrongHeader) << header;
        EXPECT_EQ(v, before) << header;
    }
    DLGDATEIWERTE v = before;
    EXPECT_EQ(KNDLESEN("", v), KNDSTATUS::wrongHeader);
    EXPECT_EQ(v, before);
}

TEST(KndFile, ShortFileLoadsAsFarAsItGoes) {
    DLGDATEIWERTE v = sample();
    ASSERT_EQ(KNDLESEN("PLANOVEX KND\r\nNur Kopf\r\n", v), KNDSTATUS::ok);
    EXPECT_EQ(v.BESCHREIBUNG, "Nur Kopf");
    EXPECT_FALSE(v.ZEILENUNAB);
    EXPECT_FALSE(v.LINIENOBJEKT);
    EXPECT_FALSE(v.WORTFILTERUND);
    // An empty type line selects the text type; empty edits are corrected as
    // if the user had left them.
    EXPECT_EQ(v.DATFORMQUELL, "TXT");
    EXPECT_EQ(v.DATFORMZIEL, "TXT");
    EXPECT_EQ(v.LESEPOSITION, "1");
    EXPECT_EQ(v.SEPARATORQUELLWERT, "B");
    EXPECT_EQ(v.ZEICHENXANZAHL, "");
    EXPECT_EQ(v.NACHKOMMAANZAHL, "0");
    EXPECT_EQ(v.WORTFILTER1, "");
}

TEST(KndFile, FlagsAreExactlyT) {
    DLGDATEIWERTE src;
    std::string text = KNDTEXT(src);
    std::vector<std::string> lines = crlfLines(text);
    lines[3] = "t";       // block: lower case
    lines[21] = "T";      // filter AND
    lines[26] = "TRUE";   // selection AND: not exactly T
    lines[47] = "T";      // line object
    std::string joined;
    for (const std::string& l : lines)
        joined += l + "\r\n";
    joined += "line 49 is ignored\r\n";
    DLGDATEIWERTE v;
    ASSERT_EQ(KNDLESEN(joined, v), KNDSTATUS::ok);
    EXPECT_FALSE(v.ZEILENUNAB);
    EXPECT_TRUE(v.WORTFILTERUND);
    EXPECT_FALSE(v.WORTSELEKTUND);
    EXPECT_TRUE(v.LINIENOBJEKT);
}

// Values no user could have typed are corrected before they reach anything.
TEST(KndFile, LoadedValuesAreValidated) {
    DLGDATEIWERTE src;
    std::vector<std::string> lines = crlfLines(KNDTEXT(src));
    lines[2] = "SHX";
    lines[6] = "0";          // position
    lines[9] = "99";         // easting characters
    lines[15] = "70000";     // lines to skip
    lines[18] = " rot";      // filter word 1
    lines[28] = "600";       // XMIN
    lines[29] = "400";       // XMAX
    lines[33] = "abc";       // decimals
    lines[37] = ";;";        // target separator
    std::string joined;
    for (const std::string& l : lines)
        joined += l + "\n";  // LF-only line ends load too
    DLGDATEIWERTE v;
    ASSERT_EQ(KNDLESEN(joined, v), KNDSTATUS::ok);
    EXPECT_EQ(v.DATFORMQUELL, "TXT");
    EXPECT_EQ(v.LESEPOSITION, "1");
    EXPECT_EQ(v.ZEICHENXANZAHL, "20");
    EXPECT_EQ(v.ZEILENUEBERLESEN, "999");
    EXPECT_EQ(v.WORTFILTER1, "ROT");
    EXPECT_EQ(v.XMIN, "400.0");
    EXPECT_EQ(v.XMAX, "600.0");
    EXPECT_EQ(v.NACHKOMMAANZAHL, "0");
    EXPECT_EQ(v.SEPARATORZIELWERT, ";");
}

// A saved limit too long for its 12 characters used to load back as 0.0,
// a filter nobody set: the file is refused and nothing changes.
TEST(KndFile, ALimitTooLongToHoldRefusesTheFile) {
    DLGDATEIWERTE src;
    std::vector<std::string> lines = crlfLines(KNDTEXT(src));
    lines[28] = "1234567890123456789";  // XMIN
    lines[31] = "************";          // YMAX as an old version saved it
    std::string joined;
    for (const std::string& l : lines)
        joined += l + "\r\n";
    DLGDATEIWERTE v;
    v.XMIN = "5.0";
    const DLGDATEIWERTE before = v;
    std::string refused;
    EXPECT_EQ(KNDLESEN(joined, v, &refused), KNDSTATUS::badLimit);
    EXPECT_EQ(refused, "1234567890123456789");
    EXPECT_EQ(v, before);

    lines[28] = "123456789012";
    lines[31] = "";
    joined.clear();
    for (const std::string& l : lines)
        joined += l + "\r\n";
    ASSERT_EQ(KNDLESEN(joined, v, &refused), KNDSTATUS::ok);
    EXPECT_EQ(v.XMIN, "123456789012");
    // What the window saves of it loads back unchanged.
    TempDir dir;
    ASSERT_EQ(KNDSPEICHERN(dir.file("l.knd"), "limits", v), KNDSTATUS::ok);
    DLGDATEIWERTE loaded;
    ASSERT_EQ(KNDLADEN(dir.file("l.knd"), loaded), KNDSTATUS::ok);
    EXPECT_EQ(loaded.XMIN, "123456789012");
}

// A limit in a file loads only as it is written: one that the limit's 12
// characters cannot hold ("12345678901.5" would become 12345678902) refuses
// the file like any other limit too long to hold.
TEST(KndFile, ALimitThatWouldLoadRoundedRefusesTheFile) {
    struct Case {
        const char* limit;
        bool loads;
    };
    const Case cases[] = {
        {"12345678901.5", false}, {"-1234567890.5", false},  {"1.23456789012345", false},
        {"1234567890.5", true},   {"12345678901.000", true}, {"0000012.25", true},
        {"-12345678.25", true},   {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        DLGDATEIWERTE src;
        std::vector<std::string> lines = crlfLines(KNDTEXT(src));
        lines[28] = c.limit;  // XMIN
        std::string joined;
        for (const std::string& l : lines)
            joined += l + "\r\n";
        DLGDATEIWERTE v;
        std::string refused;
        const KNDSTATUS st = KNDLESEN(joined, v, &refused);
        EXPECT_EQ(st == KNDSTATUS::ok, c.loads);
        if (!c.loads) {
            EXPECT_EQ(refused, c.limit);
        }
        EXPECT_EQ(limitLoadsAsWritten(c.limit), c.loads);
    }
}

TEST(KndFile, MissingFileAndFailedWrite) {
    TempDir dir;
    DLGDATEIWERTE v = sample();
    const DLGDATEIWERTE before = v;
    EXPECT_EQ(KNDLADEN(dir.file("none.knd"), v), KNDSTATUS::cannotOpen);
    EXPECT_EQ(v, before);

    // A full disk: the write is reported and the description stays.
    const std::string full = dir.file("full.knd");
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    EXPECT_EQ(KNDSPEICHERN(full, "neu", v), KNDSTATUS::cannotWrite);
    EXPECT_EQ(v.BESCHREIBUNG, before.BESCHREIBUNG);

    // A folder that does not exist.
    EXPECT_EQ(KNDSPEICHERN(dir.file("no/such/dir.knd"), "neu", v), KNDSTATUS::cannotWrite);

    // A read-only file keeps its contents.
    const std::string ro = dir.file("ro.knd");
    writeFileBytes(ro, "keep");
    ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
    EXPECT_EQ(KNDSPEICHERN(ro, "neu", v), KNDSTATUS::cannotWrite);
    EXPECT_EQ(readFileBytes(ro), "keep");
    EXPECT_EQ(v.BESCHREIBUNG, before.BESCHREIBUNG);
}

TEST(KndFile, ErrorText) {
    EXPECT_EQ(kndFehlertext("/Home/A.KND", "Keine Datei"), "/Home/A.KND: Keine Datei");
}

}  // namespace
