#include "foundation/workpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// Every index is handed out exactly once per round, in consecutive slices,
// for any size against any team, round after round on the same threads.
TEST(WorkPool, EveryIndexOnceInEveryRound) {
    for (unsigned threads : {0u, 1u, 3u, 8u}) {
        WorkPool pool(threads);
        EXPECT_EQ(pool.threads(), std::max(1u, threads));
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1000}}) {
            for (int round = 0; round < 3; ++round) {
                std::vector<std::atomic<int>> hits(n);
                std::atomic<int> slices{0};
                pool.run(n, [&](std::size_t begin, std::size_t end) {
                    EXPECT_LE(begin, end);
                    ++slices;
                    for (std::size_t i = begin; i < end; ++i)
                        ++hits[i];
                });
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(hits[i].load(), 1) << "threads " << threads << ", n " << n << ", index " << i;
                EXPECT_LE(slices.load(), static_cast<int>(std::max(1u, threads)));
            }
        }
    }
}

// The slices of one round run on different threads at once.
TEST(WorkPool, SlicesRunOnSeveralThreads) {
    WorkPool pool(4);
    std::mutex m;
    std::set<std::thread::id> ids;
    pool.run(4, [&](std::size_t, std::size_t) {
        std::lock_guard<std::mutex> lock(m);
        ids.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_TRUE(ids.count(std::this_thread::get_id()));
}

// start() hands every index out once to the pool's own threads and returns
// at once: the calling thread works on while they do, and wait() returns
// when they are done.
TEST(WorkPool, StartLeavesTheCallingThreadFree) {
    for (unsigned threads : {1u, 2u, 5u}) {
        WorkPool pool(threads);
        for (std::size_t n : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
            std::vector<std::atomic<int>> hits(n);
            std::mutex m;
            std::set<std::thread::id> ids;
            std::atomic<bool> callerWent{false};
            const std::function<void(std::size_t, std::size_t)> slice = [&](std::size_t begin, std::size_t end) {
                if (threads > 1)
                    while (!callerWent) std::this_thread::yield();
                {
                    std::lock_guard<std::mutex> lock(m);
                    ids.insert(std::this_thread::get_id());
                }
                for (std::size_t i = begin; i < end; ++i)
                    ++hits[i];
            };
            pool.start(n, slice);
            // The slices wait for this: start() must not have run them here.
            callerWent = true;
            pool.wait();
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(hits[i].load(), 1) << "threads " << threads << ", n " << n << ", index " << i;
            if (threads > 1) {
                EXPECT_FALSE(ids.count(std::this_thread::get_id()));
            }
            // The pool serves run() as before afterwards.
            std::atomic<std::size_t> sum{0};
            pool.run(n, [&](std::size_t begin, std::size_t end) { sum += end - begin; });
            EXPECT_EQ(sum.load(), n);
        }
    }
}
