#include "foundation/workpool.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <system_error>

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kAll = static_cast<std::size_t>(-2);

// The futex calls themselves: a condition variable's broadcast may wait
// until the threads it woke have run, which on a busy machine stalls the
// thread that posts for as long as the woken ones wait for a processor.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "a futex is a plain 32-bit word");

void futexWait(std::atomic<uint32_t>& word, uint32_t seen) {
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}

void futexWake(std::atomic<uint32_t>& word, int count) {
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

}  // namespace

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
    bell_.fetch_add(1);
    futexWake(bell_, INT_MAX);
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
    if (job->pieces == 0 || workers_.empty())
        return job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
    }
    // One is woken here; each worker that finds pieces left after the one
    // it takes wakes another.
    wakeWorker(*job);
    return job;
}

void WorkPool::wakeWorker(JOB& job) {
    // A job wakes a few more workers than the pool has at most: a wake may
    // go to a worker that found the job by itself meanwhile.
    if (sleeping_.load() == 0 || job.wakes.fetch_add(1) >= 2 * workers_.size())
        return;
    bell_.fetch_add(1);
    futexWake(bell_, 1);
}

void WorkPool::doPiece(JOB& job, std::size_t p) {
    const std::size_t begin = p * job.piece;
    (*job.fn)(begin, std::min(job.n, begin + job.piece));
    job.done[p].store(true);
    const std::size_t finished = job.finished.fetch_add(1) + 1;
    // The waiting thread set `wanted` before it looked at the piece last:
    // either it saw the piece done, or its wish is seen here.
    const std::size_t wanted = job.wanted.load();
    if (wanted == p || (wanted == kAll && finished == job.pieces)) {
        job.bell.fetch_add(1);
        futexWake(job.bell, INT_MAX);
    }
}

void WorkPool::takePieces(JOB& job, std::size_t last) {
    while (job.next.load() <= last) {
        const std::size_t p = job.next.fetch_add(1);
        if (p >= job.pieces)
            return;
        doPiece(job, p);
    }
}

template <typename Ready>
void WorkPool::sleepUntil(JOB& job, std::size_t wanted, Ready ready) {
    job.wanted.store(wanted);
    for (;;) {
        const uint32_t seen = job.bell.load();
        if (ready())
            break;
        futexWait(job.bell, seen);
    }
    job.wanted.store(kNone);
}

void WorkPool::await(const Job& job, std::size_t index) {
    if (!job || index >= job->n)
        return;
    const std::size_t p = index / job->piece;
    if (job->done[p].load())
        return;
    takePieces(*job, p);
    sleepUntil(*job, p, [&] { return job->done[p].load(); });
}

void WorkPool::finish(const Job& job) {
    if (!job)
        return;
    takePieces(*job, job->pieces);
    sleepUntil(*job, kAll, [&] { return job->finished.load() == job->pieces; });
}

void WorkPool::run(std::size_t n, std::size_t piece, const Piece& fn) { finish(post(n, piece, fn)); }

void WorkPool::run(std::size_t n, const Piece& fn) { run(n, (n + threads() - 1) / threads(), fn); }

WorkPool::Job WorkPool::nextJob() {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!queue_.empty() && queue_.front()->next.load() >= queue_.front()->pieces)
        queue_.pop_front();
    if (stop_ || queue_.empty())
        return nullptr;
    return queue_.front();
}

void WorkPool::work() {
    for (;;) {
        Job job = nextJob();
        if (!job) {
            // Counted as asleep before the last look, so that a job posted
            // meanwhile either is seen here or rings the bell.
            sleeping_.fetch_add(1);
            const uint32_t seen = bell_.load();
            job = nextJob();
            bool stop = false;
            if (!job) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    stop = stop_;
                }
                if (!stop)
                    futexWait(bell_, seen);
            }
            sleeping_.fetch_sub(1);
            if (stop)
                return;
            if (!job)
                continue;
        }
        // The pieces of one job one after the other, without the lock; a
        // sleeping worker is woken while pieces are left after this one.
        for (;;) {
            const std::size_t p = job->next.fetch_add(1);
            if (p >= job->pieces)
                break;
            if (p + 1 < job->pieces)
                wakeWorker(*job);
            doPiece(*job, p);
        }
    }
}
