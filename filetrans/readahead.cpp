#include "filetrans/readahead.h"

#include <algorithm>
#include <atomic>

#include "geodesy/transrequest.h"
#include "platform/runtime.h"

namespace {

// Records per block: enough to keep the workers busy, few enough that the
// memory of a run stays small and flat.
constexpr std::size_t kBlock = 2048;
// Records a worker takes at a time.
constexpr std::size_t kRun = 32;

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
      workers_(std::max(2u, threads)) {
    for (BLOCK& b : blocks_) {
        b.records.resize(kBlock);
        b.toTransform.reserve(kBlock);
    }
    // Each thread takes small runs of records until none are left, so a
    // thread the machine holds back delays the block by one run at most.
    job_ = [this](std::size_t, std::size_t) {
        BLOCK& b = *working_;
        const std::size_t n = b.toTransform.size();
        for (;;) {
            const std::size_t begin = taken_.fetch_add(kRun);
            if (begin >= n)
                return;
            const std::size_t end = std::min(n, begin + kRun);
            for (std::size_t i = begin; i < end; ++i) {
                SLOT& s = b.records[b.toTransform[i]];
                if (s.parse) {
                    s.status = parser_->PARSE(s.line, s.counter, s.record, textsOf(s.texts), s.error);
                    if (s.status != lesestatus::READ)
                        continue;
                }
                s.result = TRANSFORMIEREN(*request_, s.record);
                if (formatter_ && s.result.ok) {
                    formatter_->FORMAT(s.result.source, s.result.target, textsOf(s.texts), s.out);
                    s.formatted = true;
                }
            }
        }
    };
}

READAHEAD::~READAHEAD() {
    if (launched_)
        workers_.wait();
}

bool READAHEAD::suits(const RUNSETTINGS& w, const COORDREADER& reader, bool extraValues, unsigned& threads) {
    threads = std::min(WorkPool::machineThreads(), 8u);
    const FILETYPE type = sourceTypeOf(w);
    return threads > 1 && !extraValues && reader.countsLines() && (type == FILETYPE::text || type == FILETYPE::csv) &&
           !transLibraryReplaced();
}

void READAHEAD::read(RUNCONTEXT& run, BLOCK& b) {
    b.have = 0;
    b.toTransform.clear();
    while (b.have < b.records.size() && !ended_) {
        SLOT& s = b.records[b.have];
        s.lines.clear();
        s.error.clear();
        s.counter = ++calls_;
        s.formatted = false;
        holdLines_ = &s.lines;
        s.status = parser_ ? reader_.TAKELINE(run, s.line, s.error, s.counter)
                           : reader_.READ(run, s.record, s.error, s.counter);
        holdLines_ = nullptr;
        for (int i = 0; i < 6; ++i)
            s.texts[i] = *textOf(run.texts, i);
        s.parse = parser_ && s.status == lesestatus::READ;
        if (s.status == lesestatus::READ)
            b.toTransform.push_back(b.have);
        if (s.status == lesestatus::END)
            ended_ = true;
        ++b.have;
    }
}

void READAHEAD::launch(const TRANSREQUEST& request, BLOCK& b) {
    request_ = &request;
    working_ = &b;
    taken_ = 0;
    launched_ = true;
    // The pool's own threads only: the calling thread reads meanwhile.
    workers_.start(workers_.threads() - 1, job_);
}

void READAHEAD::collect(BLOCK& b) {
    workers_.wait();
    launched_ = false;
    // A line the parser found no record in has its error line where the
    // reader would have written it, after the lines it held back.
    for (const std::size_t i : b.toTransform) {
        SLOT& s = b.records[i];
        if (s.parse && (s.status == lesestatus::ERROR || s.status == lesestatus::ERROR_COPY))
            s.lines.push_back(s.error);
    }
}

LESESTATUS READAHEAD::NEXT(RUNCONTEXT& run, RECORD& record, std::string& error, const TRANSRESULT*& done,
                           const std::string*& line) {
    done = nullptr;
    line = nullptr;
    if (next_ == blocks_[out_].have) {
        // The block in hand is used up: the one with the workers comes
        // next, and the block after it is read and handed to them while
        // this one goes out.
        const TRANSREQUEST& request = run.request();
        BLOCK& coming = blocks_[1 - out_];
        if (!launched_) {
            if (ended_)
                return lesestatus::END;
            read(run, coming);
            launch(request, coming);
        }
        collect(coming);
        out_ = 1 - out_;
        next_ = 0;
        if (!ended_) {
            read(run, blocks_[1 - out_]);
            launch(request, blocks_[1 - out_]);
        }
        if (blocks_[out_].have == 0)
            return lesestatus::END;
    }
    SLOT& s = blocks_[out_].records[next_++];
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
