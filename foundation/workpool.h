// A fixed team of worker threads for the long file runs. Work is handed in
// as jobs of many small pieces (consecutive index ranges) kept in a queue;
// each thread takes the next piece as soon as it is free, the oldest job
// first, so a thread the machine holds back (a busy machine) delays a job
// by one piece at most instead of a whole share of it. The calling thread
// takes pieces too whenever it waits for one (await, finish). The caller
// keeps the order of its records: it hands them out by index and asks for
// each one's piece to be done. The threads live as long as the pool: what a
// thread builds for itself (the geodetic library's context and operation
// cache) is built once per run, not once per job.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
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
    // Returns when the piece holding `index` is done; meanwhile the calling
    // thread takes pieces of the queue itself.
    void await(const Job& job, std::size_t index);
    // Returns when every piece of the job is done, the calling thread
    // taking pieces meanwhile.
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
    };

private:
    void work();
    // Takes and does one piece of the queue's oldest job with pieces left;
    // false when no piece was left.
    bool takeOne();
    void doPiece(JOB& job, std::size_t p);
    // Waits until ready() holds; a piece finished elsewhere wakes it.
    template <typename Ready>
    void waitFor(Ready ready);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable work_;   // a job was queued, or the pool ends
    std::condition_variable piece_;  // a piece was done while someone waited
    std::deque<Job> queue_;          // jobs with pieces not yet handed out
    std::atomic<int> waiting_{0};
    bool stop_ = false;
};
