/*
 * Tests the file layer over POSIX handles: open, create, read, peek, seek, write and close, plus
 * the code FError keeps after a failure. The handle's read-ahead must never show: reads, peeks,
 * writes and positioned reads on one handle all see one position and current data. Further tests
 * cover wildcard listing with attribute filters, splitting paths, classifying drives and resolving
 * names through symbolic links.
 */
#include "platform/fileio.h"

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/runtime.h"
#include "tests/support/testutil.h"

using namespace platform;

TEST(FileIo, OpenFailuresSetTheErrorCode) {
    TempDir dir;
    // A missing file gives invalidFile, and FError reports ENOENT.
    EXPECT_EQ(openFile(dir.file("missing"), FileAccess::read), invalidFile);
    EXPECT_EQ(FError(), static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(openFile(dir.path(), FileAccess::read), invalidFile);  // a folder
    EXPECT_EQ(FError(), static_cast<uint32_t>(EISDIR));
    EXPECT_EQ(createFile(dir.file("no/such/file")), invalidFile);
    char c;
    // Reading handle 0 through this layer fails with EBADF.
    EXPECT_EQ(readFile(0, &c, 1), -1);
    EXPECT_EQ(FError(), static_cast<uint32_t>(EBADF));
    FileHandle h = createFile(dir.file("x"));
    // The new handle lies above the three standard streams.
    ASSERT_GT(h, 2);
    EXPECT_TRUE(closeFile(h));
    // A second close fails, and so does a seek on the closed handle.
    EXPECT_FALSE(closeFile(h));
    EXPECT_EQ(seekFile(h, 0, 0), -1);
}

// Reads, peeks, seeks and writes on one handle see one position, whatever
// the read-ahead holds.
TEST(FileIo, ReadAheadIsInvisible) {
    TempDir dir;
    std::string data;
    // 700000 bytes cycling through 23 letters, so a read from a wrong offset shows other data.
    for (int i = 0; i < 700000; ++i) data.push_back(static_cast<char>('a' + i % 23));
    writeFileBytes(dir.file("f"), data);
    FileHandle h = openFile(dir.file("f"), FileAccess::readWrite);
    ASSERT_GT(h, 0);
    char buf[10];
    ASSERT_EQ(readFile(h, buf, 10), 10);
    EXPECT_EQ(std::string(buf, 10), data.substr(0, 10));
    const char* view = nullptr;
    // peekFile gives a view of the next 5 bytes without consuming them.
    ASSERT_EQ(peekFile(h, 5, &view), 5);
    EXPECT_EQ(std::string(view, 5), data.substr(10, 5));
    EXPECT_EQ(seekFile(h, 0, 1), 10);  // peeking moves nothing
    // A write lands at the handle's position, and later reads see it.
    ASSERT_EQ(writeFile(h, "XYZ", 3), 3);
    data.replace(10, 3, "XYZ");
    EXPECT_EQ(seekFile(h, 0, 1), 13);
    // As with lseek, whence 0 counts from the start, 1 from the position and 2 from the end.
    EXPECT_EQ(seekFile(h, 8, 0), 8);
    // Bytes 8 to 14 span the bytes written at 10 to 12, so the read must not come from a
    // read-ahead loaded before the write.
    ASSERT_EQ(readFile(h, buf, 7), 7);
    EXPECT_EQ(std::string(buf, 7), data.substr(8, 7));
    // A large read past the read-ahead, then a peek across the end.
    std::string big(600000, '\0');
    // A 600000-byte read from offset 15 goes past the read-ahead.
    ASSERT_EQ(readFile(h, big.data(), big.size()), 600000);
    EXPECT_EQ(big, data.substr(15, 600000));
    // Three bytes before the end of 700000 is 699997.
    EXPECT_EQ(seekFile(h, -3, 2), 699997);
    // Only 3 bytes remain, so a peek for 10 gives 3.
    EXPECT_EQ(peekFile(h, 10, &view), 3);
    EXPECT_EQ(std::string(view, 3), data.substr(699997));
    ASSERT_EQ(readFile(h, buf, 10), 3);
    // At the end of the file a read gives 0, not an error.
    EXPECT_EQ(readFile(h, buf, 10), 0);
    // A negative position is refused and the position stays at 700000.
    EXPECT_EQ(seekFile(h, -1, 0), -1);
    EXPECT_EQ(seekFile(h, 0, 1), 700000);
    EXPECT_TRUE(closeFile(h));
    // The file on disk holds the write made through the handle.
    EXPECT_EQ(readFileBytes(dir.file("f")), data);
}

// A positioned read neither moves the handle nor sees a stale read-ahead,
// stops at the end of the file and refuses a position beyond any file.
TEST(FileIo, PositionedReadsLeaveThePosition) {
    TempDir dir;
    writeFileBytes(dir.file("f"), "0123456789");
    FileHandle h = openFile(dir.file("f"), FileAccess::readWrite);
    ASSERT_GT(h, 0);
    char buf[8];
    ASSERT_EQ(readFile(h, buf, 2), 2);  // fills the read-ahead
    EXPECT_EQ(fileSizeOf(h), 10);
    // From offset 6 of a 10-byte file only 4 bytes remain.
    ASSERT_EQ(readFileAt(h, 6, buf, 8), 4);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(seekFile(h, 0, 1), 2);
    // This write lands at position 2, making the file 01AB456789.
    ASSERT_EQ(writeFile(h, "AB", 2), 2);
    // The positioned read sees the new bytes even though the read-ahead was filled before the
    // write.
    ASSERT_EQ(readFileAt(h, 1, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "1AB");
    // A read at the end gives 0 bytes, while a position no file can reach is refused with EINVAL.
    EXPECT_EQ(readFileAt(h, 10, buf, 8), 0);
    EXPECT_EQ(readFileAt(h, ~std::uint64_t{0}, buf, 8), -1);
    EXPECT_EQ(FError(), static_cast<uint32_t>(EINVAL));
    EXPECT_TRUE(closeFile(h));
    // On a closed handle both a positioned read and the size give -1.
    EXPECT_EQ(readFileAt(h, 0, buf, 1), -1);
    EXPECT_EQ(fileSizeOf(h), -1);
}

TEST(FileIo, FindAndList) {
    TempDir dir;
    writeFileBytes(dir.file("b.csv"), "12345");
    writeFileBytes(dir.file("A.CSV"), "1");
    writeFileBytes(dir.file("c.txt"), "");
    writeFileBytes(dir.file(".hidden.csv"), "");
    mkdir(dir.file("sub.csv").c_str(), 0755);
    auto names = [](const std::vector<DirEntry>& v) {
        std::string s;
        for (const DirEntry& e : v) s += e.name + "|";
        return s;
    };
    // The pattern matches without regard to case. Files starting with a dot and folders are left
    // out unless attrHidden or attrDirectory asks for them.
    EXPECT_EQ(names(listDirectory(dir.file("*.csv"), attrNormal)), "A.CSV|b.csv|");
    EXPECT_EQ(names(listDirectory(dir.file("*.csv"), attrDirectory)), "A.CSV|b.csv|sub.csv|");
    EXPECT_EQ(names(listDirectory(dir.file("*.csv"), attrHidden)), ".hidden.csv|A.CSV|b.csv|");
    EXPECT_EQ(names(listDirectory(dir.file("?.txt"), attrNormal)), "c.txt|");
    // *.* matches every plain file, c.txt included.
    EXPECT_EQ(names(listDirectory(dir.file("*.*"), attrNormal)), "A.CSV|b.csv|c.txt|");
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(listDirectory(dir.file("nothere/*"), attrNormal).empty());
    std::vector<DirEntry> one = listDirectory(dir.file("b.csv"), attrNormal);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].size, 5u);
    EXPECT_EQ(one[0].attributeText, "A");
    // Date and time are 8 characters each, the time with a colon after the hours.
    EXPECT_EQ(one[0].date.size(), 8u);
    EXPECT_EQ(one[0].time.size(), 8u);
    EXPECT_EQ(one[0].time[2], ':');
    EXPECT_TRUE(findFirst(dir.file(".hidden.csv"), attrNormal));  // an exact name is found
    // A folder is found only when attrDirectory is asked for.
    EXPECT_FALSE(findFirst(dir.file("sub.csv"), attrNormal));
    EXPECT_TRUE(findFirst(dir.file("sub.csv"), attrDirectory));
    EXPECT_TRUE(findFirst("/", attrDirectory));
}

TEST(FileIo, SplitPath) {
    // Each row holds a path and its expected drive, folder with trailing slash, name, and
    // extension with its dot. Only the last dot splits, a dot in a folder name is ignored, a
    // leading dot makes the whole name an extension, and a letter with a colon becomes the drive.
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/home/u/data/name.ext", "", "/home/u/data/", "name", ".ext"},
        {"name.ext", "", "", "name", ".ext"},
        {"/home/u/data/", "", "/home/u/data/", "", ""},
        {"/a.b/c", "", "/a.b/", "c", ""},
        {"/d/archive.tar.gz", "", "/d/", "archive.tar", ".gz"},
        {"/d/.profile", "", "/d/", "", ".profile"},
        {"/d/points.geojson", "", "/d/", "points", ".geojson"},
        {"C:/data/x.csv", "C:", "/data/", "x", ".csv"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        PathParts p = splitPath(c.path);
        EXPECT_EQ(p.drive, c.drive) << c.path;
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
}

TEST(FileIo, DriveTypes) {
    TempDir dir;
    uint32_t here = driveType(dir.path());
    EXPECT_GE(here, static_cast<uint32_t>(driveRemovable));
    EXPECT_EQ(driveType(dir.file("not/yet/there")), here);  // the nearest existing folder counts
    // A network share and a drive-letter root both count as having no root here.
    EXPECT_EQ(driveType("//no-such-server/share/"), static_cast<uint32_t>(driveNoRoot));
    EXPECT_EQ(driveType("C:\\"), static_cast<uint32_t>(driveNoRoot));
    struct statfs sf;
    // The RAM-disk case is checked only when /dev/shm is really tmpfs.
    if (statfs("/dev/shm", &sf) == 0 && sf.f_type == TMPFS_MAGIC) {
        EXPECT_EQ(driveType("/dev/shm/x/y"), static_cast<uint32_t>(driveRamDisk));
    }
}

// Names resolved as the file system resolves them: the folders that exist
// by their real path (a ".." after a link leads beside the link's target),
// the rest as written; the last component stays even when it is a link,
// and finalPath follows such links as the system does.
TEST(FileIo, NamesAreResolvedByTheFileSystem) {
    TempDir dir;
    // The temporary folder itself is resolved first, so that links above it do not change the
    // expected names.
    const std::string root = std::filesystem::canonical(dir.path()).string() + "/";
    std::filesystem::create_directories(root + "elsewhere/sub");
    std::filesystem::create_directories(root + "a");
    // a/dl links to elsewhere/sub, so a/dl/.. leads to elsewhere, not back to a.
    ASSERT_EQ(::symlink((root + "elsewhere/sub").c_str(), (root + "a/dl").c_str()), 0);
    // A link given relative to its own folder. Its target a/dl/../real.txt therefore ends at
    // elsewhere/real.txt, which only finalPath follows.
    ASSERT_EQ(::symlink("dl/../real.txt", (root + "a/t.txt").c_str()), 0);
    struct Case {
        std::string name, resolved, final;
    };
    const Case cases[] = {
        {root + "a/dl/../out.txt", root + "elsewhere/out.txt", root + "elsewhere/out.txt"},
        {root + "a/./x.txt", root + "a/x.txt", root + "a/x.txt"},
        {root + "a/dl/f.txt", root + "elsewhere/sub/f.txt", root + "elsewhere/sub/f.txt"},
        {root + "a/t.txt", root + "a/t.txt", root + "elsewhere/real.txt"},
        // Below a folder that does not exist nothing is a link.
        {root + "a/missing/../x.txt", root + "a/x.txt", root + "a/x.txt"},
        {root + "a/dl/..", root + "elsewhere", root + "elsewhere"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::resolvedPath(c.name), c.resolved) << c.name;
        EXPECT_EQ(platform::finalPath(c.name), c.final) << c.name;
    }
}
