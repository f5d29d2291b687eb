/*
 * Tests the ini-style profile reader and writer against files written into a fresh TempDir. With
 * no section, readProfileString lists section names; with a section and no key it lists key names.
 * Each list entry ends in '\0', and cut lists and values follow fixed buffer rules. Names match in
 * any letter case. For the writer, a missing value deletes a key and a missing key deletes a whole
 * section. Writing replaces the file, keeping its mode and a link, and devices and pipes are
 * refused.
 */
#include "platform/profile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/testutil.h"

using platform::readProfileSection;
using platform::readProfileString;
using platform::writeProfileString;

namespace {
// Three CRLF sections; Zwei holds a line without '=' and a comment, and blank lines sit between
// sections. The writer cases start from this text.
const std::string kFile =
    "[Eins]\r\na=1\r\nb = 2\r\n\r\n[Zwei]\r\nc=3\r\nohne gleich\r\n; Notiz\r\n\r\n[Drei]\r\nd=4\r\n";
}

TEST(ProfileReader, ListsAndTheirBuffers) {
    TempDir dir;
    std::string f = dir.file("p.ini");
    writeFileBytes(f, kFile);
    // 4+1 + 4+1 + 4+1 = 15 characters: every section name followed by '\0'.
    EXPECT_EQ(readProfileString(std::nullopt, std::nullopt, "", 100, f),
              std::string("Eins\0Zwei\0Drei\0", 15));
    // Cut lists report bufferSize - 2 characters.
    EXPECT_EQ(readProfileString(std::nullopt, std::nullopt, "", 15, f), std::string("Eins\0Zwei\0Dre", 13));
    // With 16 the whole 15-character list fits, so it comes back uncut.
    EXPECT_EQ(readProfileString(std::nullopt, std::nullopt, "", 16, f).size(), 15u);
    // The section is found in another letter case. Only "c" is listed: "ohne gleich" has no '='
    // and "; Notiz" is a comment.
    EXPECT_EQ(readProfileString(std::string("zwei"), std::nullopt, "", 100, f), std::string("c\0", 2));
    // The key matches in any case and blanks around '=' are dropped: "b = 2" gives "2".
    EXPECT_EQ(readProfileString(std::string("Eins"), std::string("B"), "dflt", 100, f), "2");
    EXPECT_EQ(readProfileString(std::string("Eins"), std::string("x"), "dflt", 100, f), "dflt");
    // The default is cut to bufferSize − 1: 3 gives "df".
    EXPECT_EQ(readProfileString(std::string("Eins"), std::string("x"), "dflt", 3, f), "df");
    // A missing file yields the default, here empty.
    EXPECT_EQ(readProfileString(std::string("Eins"), std::string("a"), "", 100, dir.file("none.ini")), "");
    // Section lines without '=' are kept, while comments and blank lines are left out.
    EXPECT_EQ(readProfileSection("Zwei", 100, f), std::string("c=3\0ohne gleich\0", 16));
    EXPECT_EQ(readProfileSection("Eins", 100, f), std::string("a=1\0b=2\0", 8));
    // "a=1\0b=2\0" needs 8 and does not fit; it is cut to 8 − 2 = 6.
    EXPECT_EQ(readProfileSection("Eins", 8, f), std::string("a=1\0b=", 6));
    EXPECT_EQ(readProfileSection("Fehlt", 100, f), "");
}

// The lines a reader meets: blanks and tabs around names and values, a
// section named twice (the first counts), a "[" line without "]" inside a
// section (a line of it, not a new section), comments, a last line without
// a line end (its CR stays), keys in another letter case, LF-only lines.
TEST(ProfileReader, LinesOfEveryKind) {
    TempDir dir;
    std::string f = dir.file("p.ini");
    writeFileBytes(f,
                   " [ Eins ] \r\n\t Key \t=\t v a l \r\n[ohne Ende\r\n;a=9\r\n=leer\n"
                   "x=1\r\n[Eins]\r\nKey=zwei\r\nneu=3\r\n[Letzte]\r\nk=ende\r");
    // Blanks and tabs around the header, the key and the value are trimmed, while inner blanks
    // stay. The second [Eins] is ignored, so Key keeps "v a l".
    EXPECT_EQ(readProfileString(std::string("eins"), std::string(" KEY "), "", 100, f), "v a l");
    // "neu" stands only in the second, ignored [Eins], so the default comes back.
    EXPECT_EQ(readProfileString(std::string("Eins"), std::string("neu"), "-", 100, f), "-");
    // "=leer" is a key with an empty name.
    EXPECT_EQ(readProfileString(std::string("Eins"), std::string(""), "-", 100, f), "leer");
    EXPECT_EQ(readProfileString(std::string("Eins"), std::string(";a"), "-", 100, f), "-");
    // The last line has no LF, so its CR stays in the value.
    EXPECT_EQ(readProfileString(std::string("Letzte"), std::string("k"), "", 100, f), "ende\r");
    // 10 + 11 + 6 + 4 = 31: "[ohne Ende" counts as a line of the section and the LF-only line is
    // read as well.
    EXPECT_EQ(readProfileSection("EINS", 1000, f), std::string("Key=v a l\0[ohne Ende\0=leer\0x=1\0", 31));
    EXPECT_EQ(readProfileSection("Letzte", 1000, f), std::string("k=ende\r\0", 8));
}

TEST(ProfileReader, LetterCaseOfAnsiNames) {
    TempDir dir;
    std::string f = dir.file("p.ini");
    writeFileBytes(f,
                   "[\xC4NDERUNG]\r\n\xDC"
                   "BER=ja\r\n");
    // Names with bytes above 127 match in another letter case too: the upper-case names in the
    // file are found by lower-case queries.
    EXPECT_EQ(readProfileString(std::string("\xE4nderung"),
                                std::string("\xFC"
                                            "ber"),
                                "", 100, f),
              "ja");
}

TEST(ProfileWriter, DeletesKeysAndSections) {
    struct Case {
        const char* name;
        std::string section;
        std::optional<std::string> key;
        std::string after;
    } cases[] = {
        {"a key", "zwei", std::string("C"),
         "[Eins]\r\na=1\r\nb = 2\r\n\r\n[Zwei]\r\nohne gleich\r\n; Notiz\r\n\r\n[Drei]\r\nd=4\r\n"},
        {"a middle section with its lines", "Zwei", std::nullopt,
         "[Eins]\r\na=1\r\nb = 2\r\n\r\n[Drei]\r\nd=4\r\n"},
        {"the last section", "DREI", std::nullopt,
         "[Eins]\r\na=1\r\nb = 2\r\n\r\n[Zwei]\r\nc=3\r\nohne gleich\r\n; Notiz\r\n\r\n"},
        {"a missing key", "Eins", std::string("zz"), kFile},
        {"a missing section", "Vier", std::nullopt, kFile},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string f = dir.file("p.ini");
        writeFileBytes(f, kFile);
        // Deleting something missing still reports success and leaves the file unchanged. Deleting
        // a section removes its lines up to the next header.
        EXPECT_TRUE(writeProfileString(c.section, c.key, std::nullopt, f)) << c.name;
        EXPECT_EQ(readFileBytes(f), c.after) << c.name;
    }
    TempDir dir;
    // A missing file is also a success when deleting.
    EXPECT_TRUE(writeProfileString("A", std::nullopt, std::nullopt, dir.file("none.ini")));
    EXPECT_NE(access(dir.file("none.ini").c_str(), F_OK), 0);  // deleting creates no file
}

TEST(ProfileWriter, AppendsWithOrWithoutEmptyLine) {
    TempDir dir;
    std::string f = dir.file("p.ini");
    writeFileBytes(f, "; only a comment\r\n");
    // false appends [A] without an empty line before it; the default call puts one before [B].
    EXPECT_TRUE(writeProfileString("A", std::string("k"), std::string("v"), f, false));
    EXPECT_TRUE(writeProfileString("B", std::string("k"), std::string("v"), f));
    EXPECT_EQ(readFileBytes(f), "; only a comment\r\n[A]\r\nk=v\r\n\r\n[B]\r\nk=v\r\n");
    // A file of blank lines holds nothing: no further empty line.
    writeFileBytes(f, "\r\n");
    // The file holds only a blank line, so no further empty line goes before [A].
    EXPECT_TRUE(writeProfileString("A", std::string("k"), std::string("v"), f));
    EXPECT_EQ(readFileBytes(f), "\r\n[A]\r\nk=v\r\n");
}

// The file is replaced whole: mode kept, no temporary file left, a link
// followed to the file it names.
TEST(ProfileWriter, ReplacesTheFileSafely) {
    TempDir dir;
    std::string f = dir.file("p.ini");
    writeFileBytes(f, kFile);
    // A mode other than the usual one, to see that the replacement keeps it.
    chmod(f.c_str(), 0640);
    ASSERT_EQ(symlink(f.c_str(), dir.file("link.ini").c_str()), 0);
    // Written through the link: the link stays a link, and the file it names gets the new value
    // and keeps 0640.
    EXPECT_TRUE(writeProfileString("Drei", std::string("d"), std::string("44"), dir.file("link.ini")));
    struct stat st;
    ASSERT_EQ(lstat(dir.file("link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(readProfileString(std::string("Drei"), std::string("d"), "", 100, f), "44");
    int entries = 0;
    DIR* d = opendir(dir.path().c_str());
    while (dirent* e = readdir(d)) entries += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    closedir(d);
    // Only p.ini and link.ini remain, so no temporary file is left behind.
    EXPECT_EQ(entries, 2);
}

// An ini name that leads to a device or a pipe is no ini file: reading it
// gives the defaults at once instead of reading without end or blocking.
TEST(ProfileReader, DevicesAndPipesAreNoIniFiles) {
    TempDir dir;
    const std::string zero = dir.file("zero.ini"), full = dir.file("full.ini"), pipe = dir.file("pipe.ini");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A zero device, a full device and a fifo: reads give the defaults, and the write fails.
    for (const std::string& f : {zero, full, pipe}) {
        EXPECT_EQ(readProfileString(std::string("Eins"), std::string("a"), "dflt", 100, f), "dflt") << f;
        EXPECT_EQ(readProfileSection("Eins", 100, f), "") << f;
        EXPECT_FALSE(writeProfileString("Eins", std::string("a"), std::string("1"), f)) << f;
    }
}
