#include "foundation/workpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

// The pieces of one round run on different threads at once: each waits
// until all four have started, which only several threads can do.
TEST(WorkPool, SlicesRunOnSeveralThreads) {
    WorkPool pool(4);
    std::mutex m;
    std::set<std::thread::id> ids;
    std::atomic<int> started{0};
    pool.run(4, [&](std::size_t, std::size_t) {
        {
            std::lock_guard<std::mutex> lock(m);
            ids.insert(std::this_thread::get_id());
        }
        ++started;
        while (started.load() < 4)
            std::this_thread::yield();
    });
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_TRUE(ids.count(std::this_thread::get_id()));
}

// post() returns at once, before any piece ran on the calling thread; the
// calling thread works on meanwhile, and finish() returns when every index
// is done, whether the pool has threads of its own or not.
TEST(WorkPool, PostLeavesTheCallingThreadFree) {
    for (unsigned threads : {1u, 2u, 5u}) {
        WorkPool pool(threads);
        for (std::size_t n : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
            std::vector<std::atomic<int>> hits(n);
            std::atomic<bool> posted{false};
            std::atomic<bool> ranBeforeReturn{false};
            const WorkPool::Piece piece = [&](std::size_t begin, std::size_t end) {
                if (!posted)
                    ranBeforeReturn = true;
                for (std::size_t i = begin; i < end; ++i)
                    ++hits[i];
            };
            const WorkPool::Job job = pool.post(n, 7, piece);
            if (threads == 1) {
                EXPECT_FALSE(ranBeforeReturn.load());  // nobody but the caller could have
            }
            posted = true;
            pool.finish(job);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(hits[i].load(), 1) << "threads " << threads << ", n " << n << ", index " << i;
            // The pool serves run() as before afterwards.
            std::atomic<std::size_t> sum{0};
            pool.run(n, [&](std::size_t begin, std::size_t end) { sum += end - begin; });
            EXPECT_EQ(sum.load(), n);
        }
    }
}

// A thread that stalls in its piece holds back only that piece: the others
// (the calling thread among them) take the rest, and the records before the
// stalled one can be handed out while it stalls.
TEST(WorkPool, AStalledThreadHoldsBackOnePieceOnly) {
    WorkPool pool(3);
    constexpr std::size_t n = 400, piece = 4;
    std::atomic<bool> release{false};
    std::atomic<bool> stalled{false};
    std::vector<std::atomic<int>> hits(n);
    const WorkPool::Piece fn = [&](std::size_t begin, std::size_t end) {
        if (begin == 0) {
            stalled = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (std::size_t i = begin; i < end; ++i)
            ++hits[i];
    };
    const WorkPool::Job job = pool.post(n, piece, fn);
    while (!stalled)
        std::this_thread::yield();
    // Every index but the first piece's is done while that piece stalls.
    for (std::size_t i = piece; i < n; ++i)
        pool.await(job, i);
    for (std::size_t i = piece; i < n; ++i)
        ASSERT_EQ(hits[i].load(), 1) << i;
    EXPECT_EQ(hits[0].load(), 0);
    release = true;
    pool.await(job, 0);
    EXPECT_EQ(hits[0].load(), 1);
    pool.finish(job);
}

// Jobs queue in order: several may be posted before the first is finished,
// and each is done completely and once.
TEST(WorkPool, JobsQueueUp) {
    WorkPool pool(4);
    std::vector<std::atomic<int>> a(5000), b(3000);
    const WorkPool::Piece fa = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) ++a[i];
    };
    const WorkPool::Piece fb = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) ++b[i];
    };
    const WorkPool::Job ja = pool.post(a.size(), 32, fa);
    const WorkPool::Job jb = pool.post(b.size(), 32, fb);
    pool.finish(jb);
    pool.finish(ja);
    for (auto& h : a) ASSERT_EQ(h.load(), 1);
    for (auto& h : b) ASSERT_EQ(h.load(), 1);
}

// Waiting for a piece takes no work but the pieces up to it: the calling
// thread reads and writes the records, so on a busy machine it must not
// spend its time on what the workers can do. Here the only worker is held
// in a piece, an older job waits with pieces left, and waiting for the
// first index of a newer job does only that job's first piece.
TEST(WorkPool, WaitingTakesOnlyThePiecesUpToTheOneAwaited) {
    WorkPool pool(2);
    std::atomic<bool> held{false}, release{false};
    const WorkPool::Piece hold = [&](std::size_t, std::size_t) {
        held = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const WorkPool::Job holding = pool.post(1, 1, hold);
    while (!held)
        std::this_thread::yield();
    std::vector<std::atomic<int>> older(5), newer(6);
    const WorkPool::Piece fo = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) ++older[i];
    };
    const WorkPool::Piece fn = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) ++newer[i];
    };
    const WorkPool::Job jo = pool.post(older.size(), 1, fo);
    const WorkPool::Job jn = pool.post(newer.size(), 2, fn);
    pool.await(jn, 2);  // the second piece: indices 2 and 3
    for (std::size_t i = 0; i < older.size(); ++i)
        EXPECT_EQ(older[i].load(), 0) << i;
    for (std::size_t i = 0; i < newer.size(); ++i)
        EXPECT_EQ(newer[i].load(), i < 4 ? 1 : 0) << i;
    release = true;
    pool.finish(holding);
    pool.finish(jo);
    pool.finish(jn);
    for (auto& h : older) ASSERT_EQ(h.load(), 1);
    for (auto& h : newer) ASSERT_EQ(h.load(), 1);
}
