/*
 * Checks the INI helpers on files inside a TempDir. WRITEINISTRING adds or replaces one key,
 * GETINISTRING reads one value within a buffer size, and GETINISECTION returns a section's entries
 * as value-and-key rows. Section and key names match regardless of letter case, and blanks around
 * keys and values are dropped. The writer tests compare exact file bytes, line endings included,
 * and the bad-file tests check that a refused write leaves the file unchanged.
 */
#include "foundation/inifiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <string>

#include "tests/support/testutil.h"

namespace {

// Returns column col of row i of a GETINISECTION result.
std::string row(const ARRAY& a, size_t i, size_t col) {
    return (*(*a)[i].asArray())[col].asString();
}

}  // namespace

// What the writer leaves in the file, step by step.
TEST(WriteIniString, FileContentsTable) {
    struct Step {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each case runs its steps in order on one fresh file. A new section is appended after one
    // empty line, and a key joins the end of its existing section ahead of that section's blank
    // line. A replaced line is rewritten as key=value without blanks. New lines end in CRLF, while
    // untouched LF lines stay as they are. When an existing header contains the new section name,
    // as Fenster2 contains Fenster, the new section follows with no empty line.
    struct Case {
        const char* name;
        std::string before;  // "-" for no file
        std::vector<Step> steps;
        std::string after;
    } cases[] = {
        {"first section of a new file", "-", {{"Config", "Sprache", "ger"}}, "[Config]\r\nSprache=ger\r\n"},
        {"first section of an empty file", "", {{"Config", "Sprache", "ger"}}, "[Config]\r\nSprache=ger\r\n"},
        {"new sections after exactly one empty line",
         "-",
         {{"Config", "Sprache", "ger"},
          {"DlgGps", "Ansicht", "0005000050"},
          {"Config", "Tooltip", "T"},
          {"Drei", "x", "1"}},
         "[Config]\r\nSprache=ger\r\nTooltip=T\r\n\r\n[DlgGps]\r\nAnsicht=0005000050\r\n\r\n[Drei]\r\nx="
         "1\r\n"},
        {"no second header whatever the case",
         "[CONFIG]\r\na=1\r\n\r\n[Other]\r\nb=2\r\n",
         {{"config", "c", "3"}},
         "[CONFIG]\r\na=1\r\nc=3\r\n\r\n[Other]\r\nb=2\r\n"},
        {"value replaced in place",
         "[A]\r\n  k = old  \r\nz=1\r\n",
         {{"a", "K", "new"}},
         "[A]\r\nk=new\r\nz=1\r\n"},
        {"name that is part of another's is written directly",
         "[Fenster2]\r\nx=1\r\n",
         {{"Fenster", "y", "2"}},
         "[Fenster2]\r\nx=1\r\n[Fenster]\r\ny=2\r\n"},
        {"file ending in an empty line gets no second one",
         "[A]\r\nx=1\r\n\r\n",
         {{"B", "y", "2"}},
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"last line without an end", "[A]\r\nx=1", {{"A", "y", "2"}}, "[A]\r\nx=1\r\ny=2\r\n"},
        {"LF file keeps its lines",
         "[A]\nx=1\n",
         {{"A", "x", "5"}, {"B", "y", "2"}},
         "[A]\nx=5\n\r\n[B]\r\ny=2\r\n"},
        {"a section of the user named TempSection stays",
         "[TempSection]\r\nmine=1\r\n",
         {{"Neu", "k", "v"}},
         "[TempSection]\r\nmine=1\r\n\r\n[Neu]\r\nk=v\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string f = dir.file("planovex.ini");
        // "-" leaves the file missing, so the first write must create it.
        if (c.before != "-")
            writeFileBytes(f, c.before);
        for (const Step& s : c.steps) EXPECT_TRUE(WRITEINISTRING(s.section, s.key, s.value, f)) << c.name;
        EXPECT_EQ(readFileBytes(f), c.after) << c.name;
    }
}

TEST(GetIniString, ValuesTable) {
    TempDir dir;
    std::string f = dir.file("a.ini");
    // 'A' at index 0 and 'B' at index 254 mark the ends of the 255 bytes that a 256-byte buffer
    // can return after its NUL.
    std::string v300(300, 'v');
    v300[0] = 'A';
    v300[254] = 'B';
    writeFileBytes(f,
                   "top=before any section\r\n"
                   "[Flags]\r\nEin=T\r\nAus=F\r\nLeer=\r\n"
                   "[Texte]\n  Blank  =   mit Blanks   \nGleich=a=b=c\nLang=" +
                       v300 +
                       "\n"
                       "[Fenster]\r\nAnsicht=00050000600007000080\r\nKlein=0012300456\r\n");
    struct Case {
        const char* section;
        const char* key;
        size_t buf;
        std::string want;
    } cases[] = {
        {"Flags", "Ein", 256, "T"},
        {"flags", "AUS", 256, "F"},
        {"Flags", "Leer", 256, ""},   // exists, empty
        {"Flags", "Fehlt", 256, ""},  // missing key
        {"Keine", "Ein", 256, ""},    // missing section
        {"Texte", "blank", 256, "mit Blanks"},
        {"Texte", "Gleich", 256, "a=b=c"},  // the value after the first "="
        {"Texte", "Lang", 256, v300.substr(0, 255)},
        {"Texte", "Lang", 1000, v300},
        {"Texte", "Lang", 1, ""},
        {"Fenster", "Ansicht", 256, "00050000600007000080"},
    };
    // A buffer of 1 holds only the NUL, so the value comes back empty. LF-only lines in [Texte]
    // are read like CRLF ones.
    for (const Case& c : cases)
        EXPECT_EQ(GETINISTRING(c.section, c.key, f, c.buf), c.want)
            << c.section << "/" << c.key << "/" << c.buf;
    // The default buffer is 256, so the last byte returned is index 254, which is 'B'.
    EXPECT_EQ(GETINISTRING("Texte", "Lang", f).back(), 'B');  // default buffer of 256 bytes

    // Flags read as TRUE when "T" or empty, so a missing key switches a flag on.
    auto flag = [&](const char* key) {
        std::string v = GETINISTRING("Flags", key, f);
        return v.empty() || v == "T";
    };
    EXPECT_TRUE(flag("Ein"));
    EXPECT_FALSE(flag("Aus"));
    EXPECT_TRUE(flag("Fehlt"));

    // A window's place: 5-character slices from positions 1, 6, 11 and 16.
    auto slices = [](const std::string& v) {
        std::vector<int> out;
        // Cuts the value into 5-byte slices. A 20-byte value gives 4 numbers and a 10-byte value
        // gives 2. A shorter remainder is dropped, and an empty value gives none.
        for (size_t pos = 0; pos + 5 <= v.size(); pos += 5) {
            int n = 0;
            // from_chars reads leading zeros, so 00050 becomes 50. On a non-number it leaves n at
            // 0.
            std::from_chars(v.data() + pos, v.data() + pos + 5, n);
            out.push_back(n);
        }
        return out;
    };
    EXPECT_EQ(slices(GETINISTRING("Fenster", "Ansicht", f)), (std::vector<int>{50, 60, 70, 80}));
    EXPECT_EQ(slices(GETINISTRING("Fenster", "Klein", f)), (std::vector<int>{123, 456}));
    EXPECT_TRUE(slices(GETINISTRING("Fenster", "Fehlt", f)).empty());
}

// Rows are [value, key] with blanks trimmed. Comment lines starting with ;, blank lines and lines
// without = are skipped. A section with no such entries, a missing section and a missing file all
// give a null result. A DEL byte in a value comes back as '?'. The 120-entry section yields only
// 100 rows, k1 to k100.
TEST(GetIniSection, RowsTable) {
    TempDir dir;
    std::string f = dir.file("s.ini");
    std::string many = "[Viele]\r\n";
    for (int i = 1; i <= 120; ++i) many += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    writeFileBytes(f,
                   "[Liste]\r\n Sprache = ger \r\nTooltip=T\r\n; comment\r\n\r\n"
                   "[Ohne]\r\nnur text\r\nnoch mehr\r\n"
                   "[Gemischt]\r\nkein gleich\r\na=1\r\n"
                   "[Del]\r\nx=a\x7F"
                   "b\r\n"
                   "[Leer]\r\n\r\n" +
                       many);

    ARRAY a = GETINISECTION("liste", f);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 2u);
    EXPECT_EQ(row(a, 0, 0), "ger");  // value first, key second
    EXPECT_EQ(row(a, 0, 1), "Sprache");
    EXPECT_EQ(row(a, 1, 0), "T");
    EXPECT_EQ(row(a, 1, 1), "Tooltip");

    EXPECT_FALSE(GETINISECTION("Ohne", f));  // only entries without "="
    a = GETINISECTION("Gemischt", f);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 1u);
    EXPECT_EQ(row(a, 0, 1), "a");

    a = GETINISECTION("Del", f);
    ASSERT_TRUE(a);
    EXPECT_EQ(row(a, 0, 0), "a?b");

    EXPECT_FALSE(GETINISECTION("Leer", f));
    EXPECT_FALSE(GETINISECTION("Fehlt", f));
    EXPECT_FALSE(GETINISECTION("Liste", dir.file("missing.ini")));

    a = GETINISECTION("Viele", f, 4096);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->size(), 100u);
    EXPECT_EQ(row(a, 0, 1), "k1");
    EXPECT_EQ(row(a, 99, 1), "k100");
}

// The entries with their NULs must take fewer than nBufLen - 2 bytes.
TEST(GetIniSection, SectionThatFillsTheBuffer) {
    TempDir dir;
    std::string f = dir.file("s.ini");
    writeFileBytes(f, "[S]\r\na=1\r\nb=2\r\n");  // "a=1\0b=2\0": 8 bytes
    // With 11, the limit 11 − 2 = 9 exceeds the 8 bytes, so rows come back. With 10, 8 is not
    // fewer than 8, so there are none, and smaller sizes, 0 included, also give none.
    EXPECT_TRUE(GETINISECTION("S", f, 11));
    EXPECT_FALSE(GETINISECTION("S", f, 10));
    EXPECT_FALSE(GETINISECTION("S", f, 9));
    EXPECT_FALSE(GETINISECTION("S", f, 2));
    EXPECT_FALSE(GETINISECTION("S", f, 0));
}

// Files the writer cannot or must not change: FALSE, and the file as it was.
TEST(WriteIniString, BadFilesFailAndKeepTheirContent) {
    TempDir dir;
    const std::string content = "[A]\r\nx=1\r\n";

    std::string ro = dir.file("ro.ini");
    writeFileBytes(ro, content);
    // In a read-only file, neither replacing a key nor adding a section succeeds, yet reading
    // still works.
    chmod(ro.c_str(), 0444);
    EXPECT_FALSE(WRITEINISTRING("A", "x", "2", ro));
    EXPECT_FALSE(WRITEINISTRING("B", "y", "2", ro));
    EXPECT_EQ(readFileBytes(ro), content);
    EXPECT_EQ(GETINISTRING("A", "x", ro), "1");

    std::string roDir = dir.file("rodir");
    mkdir(roDir.c_str(), 0755);
    writeFileBytes(roDir + "/in.ini", content);
    // Once the folder is read-only, writing to in.ini fails although the file itself stays 0644,
    // and new.ini is never created.
    chmod(roDir.c_str(), 0555);
    EXPECT_FALSE(WRITEINISTRING("A", "x", "2", roDir + "/in.ini"));
    EXPECT_FALSE(WRITEINISTRING("A", "x", "2", roDir + "/new.ini"));
    EXPECT_EQ(readFileBytes(roDir + "/in.ini"), content);
    EXPECT_NE(access((roDir + "/new.ini").c_str(), F_OK), 0);
    // Write access is restored so the TempDir can be removed.
    chmod(roDir.c_str(), 0755);

    std::string folder = dir.file("folder.ini");
    // A folder named like an INI file cannot be written, and reading it gives an empty value and
    // no section.
    mkdir(folder.c_str(), 0755);
    EXPECT_FALSE(WRITEINISTRING("A", "x", "2", folder));
    EXPECT_EQ(GETINISTRING("A", "x", folder), "");
    EXPECT_FALSE(GETINISECTION("A", folder));

    // A missing parent folder and a system file that cannot be written both fail.
    EXPECT_FALSE(WRITEINISTRING("A", "x", "2", dir.file("no/such/folder.ini")));
    EXPECT_FALSE(WRITEINISTRING("A", "x", "2", "/proc/version"));

    std::string f = dir.file("ok.ini");
    writeFileBytes(f, content);
    EXPECT_FALSE(WRITEINISTRING("A", "x", "2\r\n[B]\r\ny=3", f));  // would add lines
    EXPECT_FALSE(WRITEINISTRING("A", "k=v", "2", f));
    EXPECT_EQ(readFileBytes(f), content);
}

// Lines the reader does not understand pass a write byte for byte.
TEST(WriteIniString, KeepsBinaryLongAndUnparsedLines) {
    TempDir dir;
    std::string f = dir.file("odd.ini");
    std::string longLine(100000, 'L');
    // The length 10 keeps the embedded NUL byte inside the string.
    std::string binary("\x01\x02\xFF\x00 bin\xE4r", 10);
    std::string before = "[A]\r\n" + binary + "\r\n" + longLine +
                         "\r\nnoequals\r\n[broken\r\nk=v\r\n; note\r\n\r\n"
                         "[B]\r\nlong=" +
                         longLine + "\r\n";
    writeFileBytes(f, before);
    EXPECT_EQ(GETINISTRING("A", "k", f), "v");
    // The default 256-byte buffer returns only the first 255 bytes of the long value.
    EXPECT_EQ(GETINISTRING("B", "long", f), longLine.substr(0, 255));

    EXPECT_TRUE(WRITEINISTRING("A", "k", "w", f));
    EXPECT_TRUE(WRITEINISTRING("B", "neu", "x", f));
    // Only the k line changes, and neu=x is added after the long line at the end of [B].
    EXPECT_EQ(readFileBytes(f), "[A]\r\n" + binary + "\r\n" + longLine +
                                    "\r\nnoequals\r\n[broken\r\nk=w\r\n; note\r\n\r\n"
                                    "[B]\r\nlong=" +
                                    longLine + "\r\nneu=x\r\n");
    // A large enough buffer returns the whole 100000-byte value.
    EXPECT_EQ(GETINISTRING("B", "long", f, 200000), longLine);
}
