// Saving GPS settings over an existing file: a write that fails half way
// (here: the file size limit of the process) leaves the old file intact.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include "gps/settings.h"
#include "tests/support/testutil.h"

using namespace gps;

TEST(GpsSettingsFile, AFailedSaveKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("a.kng");
    const std::string old = kngBytes(applySettingsString("", 1), "10", "/data/old.gps", "old comment");
    writeFileBytes(path, old);
    const std::string bytes = kngBytes(applySettingsString("", 1), "15", "/data/new.gps", std::string(200, 'c'));

    // Writes beyond 64 bytes fail (EFBIG) instead of raising SIGXFSZ.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeKng(path, bytes);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFileBytes(path), old);
    EXPECT_EQ(readKng(path).recordFile, "/data/old.gps");
}
