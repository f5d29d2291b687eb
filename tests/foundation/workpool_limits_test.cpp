#include "foundation/workpool.h"

#include <gtest/gtest.h>

#include <sched.h>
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

// In a child process: pinned to `cpus` processors (as taskset does), the
// pool is offered as many threads, not the machine's count.
[[noreturn]] void threadsOnPinnedProcessors(int cpus) {
    cpu_set_t all;
    CPU_ZERO(&all);
    if (::sched_getaffinity(0, sizeof all, &all) != 0 || CPU_COUNT(&all) < cpus)
        std::_Exit(0);  // not enough processors here to tell
    cpu_set_t some;
    CPU_ZERO(&some);
    int taken = 0;
    for (int c = 0; c < CPU_SETSIZE && taken < cpus; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &some);
            ++taken;
        }
    if (::sched_setaffinity(0, sizeof some, &some) != 0)
        std::_Exit(3);
    std::_Exit(WorkPool::machineThreads() == static_cast<unsigned>(cpus) ? 0 : 1);
}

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

// A process that may run on one processor (taskset -c 7) gets one thread,
// one on two gets two, whatever the machine has.
TEST(WorkPool, MachineThreadsFollowTheProcessorsAllowed) {
    EXPECT_EXIT(threadsOnPinnedProcessors(1), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(threadsOnPinnedProcessors(2), ::testing::ExitedWithCode(0), "");
}
