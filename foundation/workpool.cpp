#include "foundation/workpool.h"

#include <algorithm>
#include <system_error>

WorkPool::WorkPool(unsigned threads) {
    // A thread the system refuses (a process or memory limit) leaves the
    // team smaller; the calling thread always works, so the pool does too.
    for (unsigned i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back([this, i] { work(i); });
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
    start_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

unsigned WorkPool::machineThreads() {
    // More threads than this gain little on the runs' blocks and only cost
    // memory on a large server.
    constexpr unsigned kMostThreads = 8;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
}

namespace {

// The slice of thread `index` out of `count` over [0, n).
void sliceOf(std::size_t n, unsigned index, unsigned count, std::size_t& begin, std::size_t& end) {
    begin = n * index / count;
    end = n * (index + 1) / count;
}

}  // namespace

void WorkPool::run(std::size_t n, const std::function<void(std::size_t, std::size_t)>& slice) {
    if (n == 0)
        return;
    const unsigned count = threads();
    if (count == 1 || n < count) {
        slice(0, n);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &slice;
        n_ = n;
        pending_ = count - 1;
        callerWorks_ = true;
        ++round_;
    }
    start_.notify_all();
    std::size_t begin = 0, end = 0;
    sliceOf(n, 0, count, begin, end);
    slice(begin, end);
    wait();
}

void WorkPool::start(std::size_t n, const std::function<void(std::size_t, std::size_t)>& slice) {
    if (n == 0)
        return;
    if (workers_.empty()) {
        slice(0, n);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &slice;
        n_ = n;
        pending_ = static_cast<unsigned>(workers_.size());
        callerWorks_ = false;
        ++round_;
    }
    start_.notify_all();
}

void WorkPool::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
}

void WorkPool::work(unsigned index) {
    unsigned long seen = 0;
    for (;;) {
        const std::function<void(std::size_t, std::size_t)>* job = nullptr;
        std::size_t n = 0;
        bool callerWorks = true;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_)
                return;
            seen = round_;
            job = job_;
            n = n_;
            callerWorks = callerWorks_;
        }
        // With the calling thread at work, thread i takes slice i of all;
        // without it, slice i - 1 of the pool's own.
        std::size_t begin = 0, end = 0;
        if (callerWorks)
            sliceOf(n, index, threads(), begin, end);
        else
            sliceOf(n, index - 1, threads() - 1, begin, end);
        (*job)(begin, end);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --pending_;
        }
        done_.notify_one();
    }
}
