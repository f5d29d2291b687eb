/*
 * Checks the path and folder helpers, using real files in a TempDir. Paths are split into drive,
 * directory, name and extension, and the name or extension is replaced. Folders are created, files
 * or folders are tested against name patterns, files are listed by pattern, and a path's drive is
 * classified. Each folder test builds its own small tree with writeFileBytes and mkdir, runs a
 * table of cases, and then checks that failed calls left nothing behind.
 */
#include "foundation/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/fileio.h"
#include "tests/support/testutil.h"

namespace {
// Returns true when anything exists at p, whether file or folder. Used to prove that a failed
// creation made nothing.
bool exists(const std::string& p) {
    return access(p.c_str(), F_OK) == 0;
}
}  // namespace

// drivePath keeps the drive letter while dir drops it (C:/d/ against /d/). Only the last dot of
// the final component starts the extension, so v1.2 in a folder name gives no extension. A
// trailing slash leaves name, extension and file part empty.
TEST(PathFunctions, ComponentsTable) {
    struct Case {
        const char* path;
        const char* drivePath;
        const char* dir;
        const char* name;
        const char* ext;
        const char* alone;
    } cases[] = {
        {"/home/u/d/name.ext", "/home/u/d/", "/home/u/d/", "name", ".ext", "name.ext"},
        {"name.ext", "", "", "name", ".ext", "name.ext"},
        {"/home/u/d/", "/home/u/d/", "/home/u/d/", "", "", ""},
        {"/d/archive.tar.gz", "/d/", "/d/", "archive.tar", ".gz", "archive.tar.gz"},
        {"/v1.2/readme", "/v1.2/", "/v1.2/", "readme", "", "readme"},
        {"C:/d/x.csv", "C:/d/", "/d/", "x", ".csv", "x.csv"},
    };
    for (const Case& c : cases) {
        // The "?" presets show every out-parameter is overwritten, with "" where the path has no
        // such piece.
        std::string drivePath = "?", drive = "?", dir = "?", name = "?", ext = "?";
        EXPECT_EQ(GETPATHCOMPONENTS(c.path, &drivePath, &drive, &dir, &name, &ext), c.alone) << c.path;
        EXPECT_EQ(drivePath, c.drivePath) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
        EXPECT_EQ(GETFILEALONE(c.path), c.alone) << c.path;
    }
    std::string onlyName = "?";
    // Null or omitted outputs are skipped, and the return value is still the file part with its
    // extension.
    EXPECT_EQ(GETPATHCOMPONENTS("/a/b.c", nullptr, nullptr, nullptr, &onlyName), "b.c");
    EXPECT_EQ(onlyName, "b");
}

TEST(PathFunctions, ChangeExtensionAndName) {
    // The new extension may be given with or without its dot. An empty one leaves a bare trailing
    // dot, and a path without an extension gains one. CHANGEFILENAME keeps the folder and the
    // extension, including the extension's letter case.
    EXPECT_EQ(CHANGEFILEEXTENSION("/grid/ntv2.gsa", "gsb"), "/grid/ntv2.gsb");
    EXPECT_EQ(CHANGEFILEEXTENSION("/grid/ntv2.gsa", ".gsb"), "/grid/ntv2.gsb");
    EXPECT_EQ(CHANGEFILEEXTENSION("/grid/ntv2.gsa", ""), "/grid/ntv2.");
    EXPECT_EQ(CHANGEFILEEXTENSION("/grid/ntv2", "gsb"), "/grid/ntv2.gsb");
    EXPECT_EQ(CHANGEFILENAME("/d/quelle.dbf", "ziel"), "/d/ziel.dbf");
    EXPECT_EQ(CHANGEFILENAME("/d/Quelle.DBF", "DVQUELLTEMP"), "/d/DVQUELLTEMP.DBF");
    EXPECT_EQ(CHANGEFILENAME("quelle", "ziel"), "ziel");
}

// Both functions succeed on an existing folder and create at most one missing level; two missing
// levels fail. They also fail when a plain file is in the way. DIRMAKEPATH also rejects a relative
// name.
TEST(FolderFunctions, CreationTable) {
    TempDir tmp;
    std::string root = tmp.path();
    // A plain file and an existing folder give the cases something to collide with.
    writeFileBytes(root + "plain", "x");
    mkdir((root + "have").c_str(), 0755);
    struct Case {
        const char* name;
        bool (*fn)(const std::string&);
        std::string path;
        bool result;
        std::string created;  // "" when nothing is to be created
    } cases[] = {
        {"EX existing folder", DIRMAKEEX, root + "have", true, ""},
        {"EX existing folder with slash", DIRMAKEEX, root + "have/", true, ""},
        {"EX new folder", DIRMAKEEX, root + "neu1/", true, root + "neu1"},
        {"EX two missing levels", DIRMAKEEX, root + "x1/y1", false, ""},
        {"EX plain file in the way", DIRMAKEEX, root + "plain", false, ""},
        {"EX plain file in the way, slash", DIRMAKEEX, root + "plain/", false, ""},
        {"EX unwritable place", DIRMAKEEX, "/proc/pvx-no-folder", false, ""},
        {"PATH existing folder", DIRMAKEPATH, root + "have/", true, ""},
        {"PATH one new level", DIRMAKEPATH, root + "have/deeper/", true, root + "have/deeper"},
        {"PATH two missing levels", DIRMAKEPATH, root + "x2/y2/", false, ""},
        {"PATH plain file in the way", DIRMAKEPATH, root + "plain/", false, ""},
        {"PATH below a plain file", DIRMAKEPATH, root + "plain/sub", false, ""},
        {"PATH relative name", DIRMAKEPATH, "pvx-relative-folder", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fn(c.path), c.result) << c.name;
        if (!c.created.empty()) {
            EXPECT_TRUE(platform::isDirectory(c.created)) << c.name;
        }
    }
    // Failed cases must leave no partly made upper level, and the plain file must keep its byte.
    EXPECT_FALSE(exists(root + "x1"));
    EXPECT_FALSE(exists(root + "x2"));
    EXPECT_FALSE(exists("pvx-relative-folder"));
    EXPECT_EQ(readFileBytes(root + "plain"), "x");
}

// ISDIR is true for a folder, a file, or a pattern with at least one match. FFILE is true only
// when a file matches, never for a folder alone. Empty folders and missing folders give no match
// for a pattern inside them.
TEST(FolderFunctions, IsDirAndFFileTable) {
    TempDir tmp;
    std::string d = tmp.path();
    writeFileBytes(d + "a.csv", "1");
    writeFileBytes(d + "B.TXT", "2");
    // The name starts with a dot, so patterns skip it and only its full name finds it.
    writeFileBytes(d + ".versteckt.dat", "");
    mkdir((d + "ordner").c_str(), 0755);
    mkdir((d + "leer").c_str(), 0755);
    struct Case {
        std::string path;
        bool isDir;
        bool fFile;
    } cases[] = {
        {d + "ordner", true, false},
        {d + "ordner/", true, false},
        {d + "a.csv", true, true},  // ISDIR is TRUE for a plain file as well
        {d + "fehlt", false, false},
        {d + "*.csv", true, true},  // ISDIR takes a pattern as find-first does
        {d + "*.CSV", true, true},  // patterns ignore letter case
        {d + "?.txt", true, true},
        {d + "*.dbf", false, false},
        {d + "*.dat", false, false},  // hidden files match no pattern
        {d + ".versteckt.dat", true, true},
        {d + "ordner/*.*", false, false},
        {d + "leer/*", false, false},
        {d + "fehlt/*.csv", false, false},
        {"/", true, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ISDIR(c.path), c.isDir) << c.path;
        EXPECT_EQ(FFILE(c.path), c.fFile) << c.path;
    }
}

// DIRECTORYA returns one row per matching file, in the order of the patterns given. A non-text
// spec (7), a pattern with no match, and the folder dir.csv add no row. Within *.csv, a.csv comes
// before b.csv even though it was written second. Each row holds name, size, date, time and
// attribute. A null or empty spec list gives an empty array, not a null one.
TEST(FolderFunctions, DirectoryaJoinsListings) {
    TempDir tmp;
    std::string d = tmp.path();
    writeFileBytes(d + "b.csv", "12345");
    writeFileBytes(d + "a.csv", "");
    writeFileBytes(d + "c.gsb", "xyz");
    mkdir((d + "dir.csv").c_str(), 0755);
    ARRAY specs = makeArrayOf({d + "*.gsb", 7, d + "*.csv", d + "fehlt/*"});
    ARRAY rows = DIRECTORYA(specs);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    // Returns column c of row r.
    auto cell = [&](size_t r, size_t c) { return (*(*rows)[r].asArray())[c]; };
    EXPECT_EQ(cell(0, 0).asString(), "c.gsb");
    EXPECT_EQ(cell(0, 1).asNumber(), 3.0);
    EXPECT_EQ(cell(1, 0).asString(), "a.csv");
    EXPECT_EQ(cell(2, 0).asString(), "b.csv");
    EXPECT_EQ(cell(2, 1).asNumber(), 5.0);
    EXPECT_EQ(cell(2, 2).asString().size(), 8u);  // YYYYMMDD
    EXPECT_EQ(cell(2, 3).asString().size(), 8u);  // hh:mm:ss
    EXPECT_EQ(cell(2, 4).asString(), "A");
    EXPECT_TRUE(DIRECTORYA(makeArray())->empty());
    EXPECT_TRUE(DIRECTORYA(nullptr)->empty());
}

TEST(FolderFunctions, DriveTypeOfPaths) {
    TempDir tmp;
    // A local folder gives 2 or more. A file below it that does not exist yet gives the same type,
    // so the path need not exist.
    uint32_t local = GETDRIVETYPDATEI(tmp.path());
    EXPECT_GE(local, 2u);
    EXPECT_EQ(GETDRIVETYPDATEI(tmp.file("neu/datei.txt")), local);
    // Shares that are not mounted: every prefix gives 1; without a
    // separator from position 4 on nothing is asked and the result is 0.
    EXPECT_EQ(GETDRIVETYPDATEI("\\\\srv\\share\\x"), 1u);
    EXPECT_EQ(GETDRIVETYPDATEI("//srv/share/x"), 1u);
    EXPECT_EQ(GETDRIVETYPDATEI("\\\\srv"), 0u);
    // A drive-letter path also gives 1 on this system.
    EXPECT_EQ(GETDRIVETYPDATEI("C:\\data\\x.txt"), 1u);
}
