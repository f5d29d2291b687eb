// A fixed team of worker threads for the long file runs. Work is handed in
// as jobs of many small pieces (consecutive index ranges) kept in a queue;
// each thread takes the next piece as soon as it is free, the oldest job
// first, so a thread the machine holds back (a busy machine) delays a job
// by one piece at most instead of a whole share of it. The caller keeps the
// order of its records: it hands them out by index and asks for each one's
// piece to be done. The threads live as long as the pool: what a thread
// builds for itself (the geodetic library's context and operation cache) is
// built once per run, not once per job.
//
// The calling thread is the one that reads and writes a run's records, so
// on a busy machine its share of the processor decides the run's pace. It
// therefore never blocks on the workers' behalf: posting a job wakes at most
// one sleeping worker (the workers wake each other as they find pieces
// left), and waiting for a piece takes that piece itself when no worker has
// started it yet, but no other work; it sleeps only on a piece a worker is
// doing, and only that piece's end wakes it. The threads sleep and wake on
// futexes, whose wake never waits for the sleeper to run.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class WorkPool {
public:
    using Piece = std::function<void(std::size_t begin, std::size_t end)>;
    struct JOB;
    using Job = std::shared_ptr<JOB>;

    // threads: how many threads share the work, the calling one included;
    // 0 or 1 runs everything on the calling thread. When the system makes
    // fewer threads, the pool works with those it got (threads() tells).
    explicit WorkPool(unsigned threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Queues [0, n) in pieces of at most `piece` indices and returns at
    // once; the pool's threads start on it when they are done with the
    // jobs before it. fn(begin, end) is called once per piece, possibly on
    // several threads at the same time; it must not throw and must live
    // until finish() of the job returned (or the pool's end).
    Job post(std::size_t n, std::size_t piece, const Piece& fn);
    // Returns when the piece holding `index` is done. The calling thread
    // does the pieces of the job up to that one that no thread has taken
    // yet. One thread at a time awaits or finishes a given job.
    void await(const Job& job, std::size_t index);
    // Returns when every piece of the job is done, the calling thread
    // taking those of its pieces no thread has taken.
    void finish(const Job& job);
    // post() and finish() in one.
    void run(std::size_t n, std::size_t piece, const Piece& fn);
    // The same in about one piece per thread.
    void run(std::size_t n, const Piece& fn);

    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // The threads worth using: the processors this process may run on (its
    // affinity, as taskset or a container limits it), at least 1, at most 8.
    static unsigned machineThreads();

    struct JOB {
        const Piece* fn = nullptr;
        std::size_t n = 0, piece = 1, pieces = 0;
        std::atomic<std::size_t> next{0};      // the next piece to hand out
        std::atomic<std::size_t> finished{0};  // pieces done
        std::unique_ptr<std::atomic<bool>[]> done;
        // The piece the job's waiting thread sleeps on (kAll: every piece;
        // kNone: nobody sleeps), and the word it sleeps on.
        std::atomic<std::size_t> wanted{static_cast<std::size_t>(-1)};
        std::atomic<uint32_t> bell{0};
        std::atomic<std::size_t> wakes{0};  // workers woken for it
    };

private:
    void work();
    // The oldest job with pieces left, or null (then also when stopping).
    Job nextJob();
    // Takes the job's pieces while there are any, up to piece `last`.
    void takePieces(JOB& job, std::size_t last);
    void doPiece(JOB& job, std::size_t p);
    // Wakes one sleeping worker for the job, when one sleeps.
    void wakeWorker(JOB& job);
    // Sleeps until ready() holds, to be woken when piece `wanted` of the
    // job (or its last one, for kAll) is done.
    template <typename Ready>
    void sleepUntil(JOB& job, std::size_t wanted, Ready ready);

    std::vector<std::thread> workers_;
    std::mutex mutex_;             // guards queue_ and stop_
    std::deque<Job> queue_;        // jobs with pieces not yet handed out
    bool stop_ = false;
    std::atomic<uint32_t> bell_{0};  // rung when there is work, or the pool ends
    std::atomic<int> sleeping_{0};   // workers asleep or about to sleep
};
