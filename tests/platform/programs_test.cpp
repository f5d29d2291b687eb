// Starting other programs: names found on PATH, arguments handed over as
// the file system's bytes (a UTF-8 name outside any ANSI code page arrives
// whole), and what cannot start says so.
#include "platform/programs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/testutil.h"

namespace {

// The file's bytes once a detached program has written them (it runs on
// its own): "" when nothing came within five seconds.
std::string awaitFile(const std::string& path) {
    for (int i = 0; i < 100; ++i) {
        const std::string bytes = readFileBytes(path);
        if (!bytes.empty())
            return bytes;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::string();
}

}  // namespace

TEST(Programs, ArgumentsArriveAsTheFileSystemsBytes) {
    TempDir dir;
    const std::string name = dir.file(u8"Stra\u00DFe \u20AC.txt");
    const std::string out = dir.file("out");
    const std::string sh = platform::findExecutable("sh");
    ASSERT_FALSE(sh.empty());
    EXPECT_EQ(sh.front(), '/');
    // By name on PATH, and by its full path.
    for (const std::string& program : {std::string("sh"), sh}) {
        SCOPED_TRACE(program);
        std::remove(out.c_str());
        ASSERT_TRUE(platform::startDetached(program, {"-c", "printf %s \"$1\" > \"$2\"", "sh", name, out}));
        EXPECT_EQ(awaitFile(out), name);
    }
}

TEST(Programs, WhatCannotStartIsFalse) {
    EXPECT_TRUE(platform::findExecutable("no-such-program-pvx").empty());
    EXPECT_TRUE(platform::findExecutable("").empty());
    EXPECT_FALSE(platform::startDetached("no-such-program-pvx", {}));
    EXPECT_FALSE(platform::startDetached("/nowhere/no-such-program", {}));
    EXPECT_FALSE(platform::startDetached("", {}));
}
