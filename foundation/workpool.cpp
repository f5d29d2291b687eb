#include "foundation/workpool.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

WorkPool::WorkPool(unsigned threads) {
    // A thread the system refuses (a process or memory limit) leaves the
    // team smaller; the calling thread always works, so the pool does too.
    for (unsigned i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

WorkPool::~WorkPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

unsigned WorkPool::machineThreads() {
    // More threads than this gain little on the runs' blocks and only cost
    // memory on a large server.
    constexpr unsigned kMostThreads = 8;
    // A process pinned to some processors (taskset, a container's CPU set)
    // gains nothing from threads beyond them: they only take turns there.
    unsigned usable = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        usable = static_cast<unsigned>(CPU_COUNT(&set));
    if (usable == 0)
        usable = std::thread::hardware_concurrency();
    return std::clamp(usable, 1u, kMostThreads);
}

WorkPool::Job WorkPool::post(std::size_t n, std::size_t piece, const Piece& fn) {
    auto job = std::make_shared<JOB>();
    job->fn = &fn;
    job->n = n;
    job->piece = std::max<std::size_t>(1, piece);
    job->pieces = (n + job->piece - 1) / job->piece;
    job->done = std::make_unique<std::atomic<bool>[]>(job->pieces);
    for (std::size_t p = 0; p < job->pieces; ++p)
        job->done[p].store(false, std::memory_order_relaxed);
    if (job->pieces == 0)
        return job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
    }
    if (!workers_.empty())
        work_.notify_all();
    return job;
}

void WorkPool::doPiece(JOB& job, std::size_t p) {
    const std::size_t begin = p * job.piece;
    (*job.fn)(begin, std::min(job.n, begin + job.piece));
    job.done[p].store(true);
    job.finished.fetch_add(1);
    // Only a thread that found no piece to take sleeps; it is woken here.
    if (waiting_.load() > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        piece_.notify_all();
    }
}

bool WorkPool::takeOne() {
    for (;;) {
        Job job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (!queue_.empty() && queue_.front()->next.load() >= queue_.front()->pieces)
                queue_.pop_front();
            if (queue_.empty())
                return false;
            job = queue_.front();
        }
        const std::size_t p = job->next.fetch_add(1);
        if (p < job->pieces) {
            doPiece(*job, p);
            return true;
        }
    }
}

template <typename Ready>
void WorkPool::waitFor(Ready ready) {
    while (!ready()) {
        if (takeOne())
            continue;
        // Every piece is handed out: the rest is with the other threads.
        waiting_.fetch_add(1);
        {
            std::unique_lock<std::mutex> lock(mutex_);
            piece_.wait(lock, ready);
        }
        waiting_.fetch_sub(1);
    }
}

void WorkPool::await(const Job& job, std::size_t index) {
    if (!job || index >= job->n)
        return;
    const std::size_t p = index / job->piece;
    waitFor([&] { return job->done[p].load(); });
}

void WorkPool::finish(const Job& job) {
    if (!job)
        return;
    waitFor([&] { return job->finished.load() == job->pieces; });
}

void WorkPool::run(std::size_t n, std::size_t piece, const Piece& fn) { finish(post(n, piece, fn)); }

void WorkPool::run(std::size_t n, const Piece& fn) { run(n, (n + threads() - 1) / threads(), fn); }

void WorkPool::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            for (;;) {
                while (!queue_.empty() && queue_.front()->next.load() >= queue_.front()->pieces)
                    queue_.pop_front();
                if (stop_)
                    return;
                if (!queue_.empty())
                    break;
                work_.wait(lock);
            }
            job = queue_.front();
        }
        // The pieces of one job one after the other, without the lock.
        for (;;) {
            const std::size_t p = job->next.fetch_add(1);
            if (p >= job->pieces)
                break;
            doPiece(*job, p);
        }
    }
}
