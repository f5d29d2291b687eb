#include "foundation/workpool.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <vector>

TEST(WorkPool, MachineThreadsAreCapped) {
    EXPECT_GE(WorkPool::machineThreads(), 1u);
    EXPECT_LE(WorkPool::machineThreads(), 8u);
}

namespace {

// In a child process: no thread can be made, and the pool of four still
// covers every index once. The exit code tells what went wrong.
[[noreturn]] void workWithoutThreads() {
    // The superuser is exempt from the limit; an unprivileged user is not.
    if (::getuid() == 0 && ::setuid(65534) != 0)
        std::_Exit(3);
    struct rlimit none {};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0)
        std::_Exit(4);
    WorkPool pool(4);
    std::vector<std::atomic<int>> hits(100);
    pool.run(hits.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            ++hits[i];
    });
    for (auto& h : hits)
        if (h.load() != 1)
            std::_Exit(2);
    std::_Exit(pool.threads() == 1 ? 0 : 1);
}

}  // namespace

// With no thread to be had (a process limit), the pool still does all the
// work on the calling thread instead of ending the program. Checked in a
// child process, since the limit holds for the whole process.
TEST(WorkPool, RefusedThreadsLeaveTheCallingThreadWorking) {
    EXPECT_EXIT(workWithoutThreads(), ::testing::ExitedWithCode(0), "");
}
