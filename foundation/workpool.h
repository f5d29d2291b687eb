// A fixed team of worker threads for the long file runs. run() splits the
// indices [0, n) into one slice per thread (the calling thread takes one
// too) and returns when every slice is done, so the caller keeps the order
// of its records and writes them itself. The threads live as long as the
// pool: what a thread builds for itself (the geodetic library's context and
// operation cache) is built once per run, not once per block.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkPool {
public:
    // threads: how many threads share the work, the calling one included;
    // 0 or 1 runs everything on the calling thread. When the system makes
    // fewer threads, the pool works with those it got (threads() tells).
    explicit WorkPool(unsigned threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Calls slice(begin, end) for consecutive slices covering [0, n); the
    // slices run at the same time on different threads. slice must not
    // throw.
    void run(std::size_t n, const std::function<void(std::size_t begin, std::size_t end)>& slice);
    // The same on the pool's own threads alone, returning at once, so that
    // the calling thread does other work meanwhile (reads the next block);
    // wait() returns when every slice is done. slice must live until then.
    // A pool without threads of its own does the slices in start().
    void start(std::size_t n, const std::function<void(std::size_t begin, std::size_t end)>& slice);
    void wait();
    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }

    // The threads worth using on this machine (at least 1, at most 8).
    static unsigned machineThreads();

private:
    void work(unsigned index);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    const std::function<void(std::size_t, std::size_t)>* job_ = nullptr;
    std::size_t n_ = 0;
    unsigned long round_ = 0;
    unsigned pending_ = 0;
    bool callerWorks_ = true;  // the calling thread takes the first slice
    bool stop_ = false;
};
