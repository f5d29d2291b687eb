#include "filetrans/readahead.h"

#include <algorithm>
#include <atomic>

#include "geodesy/transrequest.h"
#include "platform/runtime.h"

namespace {

// Records per block: enough to keep the workers busy, few enough that the
// memory of a run stays small and flat.
constexpr std::size_t kBlock = 2048;
// Records a thread takes at a time: small, so that a thread the machine
// holds back holds back few records.
constexpr std::size_t kRun = 16;
// A record without work for the workers.
constexpr std::size_t kNoWork = static_cast<std::size_t>(-1);

std::string* textOf(RUNTEXTS& texts, int i) {
    std::string* t[6] = {&texts._CTEXTVOR,  &texts._CTEXTZWISCHENXY, &texts._CTEXTZWISCHENYZ,
                         &texts._CTEXTNACH, &texts._CPUNKTNAME,      &texts._CPUNKTBESCHR};
    return t[i];
}

RECORDTEXTS textsOf(std::string (&t)[6]) { return {&t[0], &t[1], &t[2], &t[3], &t[4], &t[5]}; }

}  // namespace

// ---------------------------------------------------------------- blocks

READAHEAD::POINTFORWORKERS::POINTFORWORKERS() : previous_(platform::decimalSeparator()) {
    if (previous_ != '.')
        platform::setDecimalSeparator('.');
}

READAHEAD::POINTFORWORKERS::~POINTFORWORKERS() {
    if (previous_ != '.')
        platform::setDecimalSeparator(previous_);
}

READAHEAD::READAHEAD(RUNCONTEXT& run, COORDREADER& reader, COORDWRITER& writer,
                     std::vector<std::string>*& holdLines, unsigned threads)
    : reader_(reader),
      parser_(reader.lineParser(run)),
      formatter_(writer.lineFormatter(run)),
      holdLines_(holdLines),
      workers_(std::max(1u, threads)) {
    for (int k = 0; k < kBlocks; ++k) {
        BLOCK& b = blocks_[k];
        // The slots are made as records come: a short source does not pay
        // for a whole block. The room is kept, so they never move.
        b.records.reserve(kBlock);
        b.toTransform.reserve(kBlock);
        pieces_[k] = [this, &b](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                transformOne(b, i);
        };
    }
}

READAHEAD::~READAHEAD() {
    // A run that ends early leaves its queued pieces undone.
    abandon_ = true;
    for (BLOCK& b : blocks_)
        finish(b);
}

bool READAHEAD::suits(const RUNSETTINGS& w, const COORDREADER& reader, bool extraValues, unsigned& threads) {
    threads = std::min(WorkPool::machineThreads(), 8u);
    const FILETYPE type = sourceTypeOf(w);
    // On a single processor the calling thread does the pieces itself; the
    // blocks still spare the run a message pump for every record.
    return !extraValues && reader.countsLines() && (type == FILETYPE::text || type == FILETYPE::csv) &&
           !transLibraryReplaced();
}

void READAHEAD::transformOne(BLOCK& b, std::size_t i) const {
    if (abandon_.load(std::memory_order_relaxed))
        return;
    SLOT& s = b.records[b.toTransform[i]];
    if (s.parse) {
        s.status = parser_->PARSE(s.line, s.counter, s.record, textsOf(s.texts), s.error);
        if (s.status != lesestatus::READ)
            return;
    }
    s.result = TRANSFORMIEREN(*request_, s.record);
    if (formatter_ && s.result.ok) {
        formatter_->FORMAT(s.result.source, s.result.target, textsOf(s.texts), s.out);
        s.formatted = true;
    }
}

void READAHEAD::read(RUNCONTEXT& run, BLOCK& b) {
    b.have = 0;
    b.toTransform.clear();
    while (b.have < kBlock && !ended_) {
        if (b.have == b.records.size())
            b.records.emplace_back();
        SLOT& s = b.records[b.have];
        s.lines.clear();
        s.error.clear();
        s.counter = ++calls_;
        s.formatted = false;
        s.work = kNoWork;
        holdLines_ = &s.lines;
        s.status = parser_ ? reader_.TAKELINE(run, s.line, s.error, s.counter)
                           : reader_.READ(run, s.record, s.error, s.counter);
        holdLines_ = nullptr;
        for (int i = 0; i < 6; ++i)
            s.texts[i] = *textOf(run.texts, i);
        s.parse = parser_ && s.status == lesestatus::READ;
        if (s.status == lesestatus::READ) {
            s.work = b.toTransform.size();
            b.toTransform.push_back(b.have);
        }
        if (s.status == lesestatus::END)
            ended_ = true;
        ++b.have;
    }
}

void READAHEAD::launch(BLOCK& b) {
    b.job = workers_.post(b.toTransform.size(), kRun, pieces_[&b - blocks_]);
}

void READAHEAD::finish(BLOCK& b) {
    if (b.job)
        workers_.finish(b.job);
    b.job.reset();
}

LESESTATUS READAHEAD::NEXT(RUNCONTEXT& run, RECORD& record, std::string& error, const TRANSRESULT*& done,
                           const std::string*& line) {
    done = nullptr;
    line = nullptr;
    if (next_ == blocks_[out_].have) {
        // The block in hand is used up: the oldest of those queued after it
        // comes next, and the next block of the source is read into the
        // used one while the workers are still at the queued ones.
        request_ = &run.request();
        if (!started_) {
            started_ = true;
            for (int k = 1; k < kBlocks && !ended_; ++k) {
                BLOCK& ahead = blocks_[(out_ + k) % kBlocks];
                read(run, ahead);
                launch(ahead);
            }
        }
        BLOCK& used = blocks_[out_];
        finish(used);
        used.have = 0;
        if (!ended_) {
            read(run, used);
            launch(used);
        }
        out_ = (out_ + 1) % kBlocks;
        next_ = 0;
        if (blocks_[out_].have == 0)
            return lesestatus::END;
    }
    BLOCK& b = blocks_[out_];
    SLOT& s = b.records[next_++];
    if (s.work != kNoWork) {
        // Only now may this thread look at what the workers wrote.
        workers_.await(b.job, s.work);
        // A line the parser found no record in has its error line where
        // the reader would have written it, after the lines it held back.
        if (s.parse && (s.status == lesestatus::ERROR || s.status == lesestatus::ERROR_COPY))
            s.lines.push_back(s.error);
    }
    for (int i = 0; i < 6; ++i)
        textOf(run.texts, i)->swap(s.texts[i]);
    for (const std::string& l : s.lines)
        run.SCHREIBEFEHLER(l);
    error = s.error;
    if (s.status == lesestatus::READ) {
        record = s.record;
        done = &s.result;
        if (s.formatted)
            line = &s.out;
    }
    return s.status;
}
