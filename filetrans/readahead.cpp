#include "filetrans/readahead.h"

#include <algorithm>

#include "geodesy/transrequest.h"
#include "mainwin/dtakoordtrans.h"

// TRUE while a replacement of the geodetic library is installed
// (geodesy/transrequest.cpp); only the real one may be called from several
// threads.
bool transLibraryReplaced();

namespace {

// Records per block: enough to keep the workers busy, few enough that the
// memory of a run stays small and flat.
constexpr std::size_t kBlock = 2048;
// Indices a worker takes at a time.
constexpr std::size_t kChunk = 64;

std::string* textsOf(DTAKOORDTRANS& w, int i) {
    std::string* t[6] = {&w._CTEXTVOR, &w._CTEXTZWISCHENXY, &w._CTEXTZWISCHENYZ,
                         &w._CTEXTNACH, &w._CPUNKTNAME,      &w._CPUNKTBESCHR};
    return t[i];
}

}  // namespace

// ---------------------------------------------------------------- workers

WORKERS::WORKERS(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { loop(); });
}

WORKERS::~WORKERS() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    start_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void WORKERS::work() {
    for (;;) {
        std::size_t from = 0, to = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_ >= count_)
                return;
            from = next_;
            to = std::min(count_, from + kChunk);
            next_ = to;
        }
        for (std::size_t i = from; i < to; ++i)
            (*job_)(i);
    }
}

void WORKERS::loop() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_)
                return;
            seen = generation_;
            ++busy_;
        }
        work();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        done_.notify_all();
    }
}

void WORKERS::RUN(std::size_t count, const std::function<void(std::size_t)>& job) {
    if (count == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        count_ = count;
        next_ = 0;
        ++generation_;
    }
    start_.notify_all();
    work();
    std::unique_lock<std::mutex> lock(mutex_);
    // Every index has been taken; wait until the workers that took some
    // have finished them.
    done_.wait(lock, [&] { return busy_ == 0; });
    job_ = nullptr;
    count_ = 0;
}

// ---------------------------------------------------------------- blocks

READAHEAD::READAHEAD(COORDREADER& reader, std::vector<std::string>*& holdLines, unsigned threads)
    : reader_(reader), holdLines_(holdLines), workers_(threads), block_(kBlock) {
    toTransform_.reserve(kBlock);
}

bool READAHEAD::suits(const DTAKOORDTRANS& w, const COORDREADER& reader, bool extraValues, unsigned& threads) {
    const unsigned cores = std::thread::hardware_concurrency();
    threads = std::min(cores > 1 ? cores - 1 : 0u, 7u);
    const FILETYPE type = sourceTypeOf(w);
    return threads > 0 && !extraValues && reader.countsLines() && (type == FILETYPE::text || type == FILETYPE::csv) &&
           !transLibraryReplaced();
}

void READAHEAD::fill(RUNCONTEXT& run) {
    DTAKOORDTRANS& w = run.win();
    have_ = next_ = 0;
    toTransform_.clear();
    while (have_ < block_.size() && !ended_) {
        SLOT& s = block_[have_];
        s.lines.clear();
        s.error.clear();
        holdLines_ = &s.lines;
        s.status = reader_.READ(run, s.record, s.error, ++calls_);
        holdLines_ = nullptr;
        for (int i = 0; i < 6; ++i)
            s.texts[i] = *textsOf(w, i);
        if (s.status == lesestatus::READ)
            toTransform_.push_back(have_);
        if (s.status == lesestatus::END)
            ended_ = true;
        ++have_;
    }
    const TRANSREQUEST& request = run.request();
    workers_.RUN(toTransform_.size(), [&](std::size_t i) {
        SLOT& s = block_[toTransform_[i]];
        s.result = TRANSFORMIEREN(request, s.record);
    });
}

LESESTATUS READAHEAD::NEXT(RUNCONTEXT& run, RECORD& record, std::string& error, const TRANSRESULT*& done) {
    done = nullptr;
    if (next_ == have_) {
        if (ended_)
            return lesestatus::END;
        fill(run);
    }
    SLOT& s = block_[next_++];
    DTAKOORDTRANS& w = run.win();
    for (int i = 0; i < 6; ++i)
        *textsOf(w, i) = s.texts[i];
    for (const std::string& line : s.lines)
        run.SCHREIBEFEHLER(line);
    error = s.error;
    if (s.status == lesestatus::READ) {
        record = s.record;
        done = &s.result;
    }
    return s.status;
}
