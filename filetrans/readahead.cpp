#include "filetrans/readahead.h"

#include <algorithm>
#include <atomic>

#include "geodesy/transrequest.h"
#include "mainwin/dtakoordtrans.h"
#include "platform/runtime.h"

namespace {

// Records per block: enough to keep the workers busy, few enough that the
// memory of a run stays small and flat.
constexpr std::size_t kBlock = 2048;
// Records a worker takes at a time.
constexpr std::size_t kRun = 32;

std::string* textOf(DTAKOORDTRANS& w, int i) {
    std::string* t[6] = {&w._CTEXTVOR, &w._CTEXTZWISCHENXY, &w._CTEXTZWISCHENYZ,
                         &w._CTEXTNACH, &w._CPUNKTNAME,      &w._CPUNKTBESCHR};
    return t[i];
}

RECORDTEXTS textsOf(std::string (&t)[6]) { return {&t[0], &t[1], &t[2], &t[3], &t[4], &t[5]}; }

// The number formatters put the runtime's decimal separator to "." for
// each call and back; with "." already in place they only read it, so the
// workers never write it.
class PointForWorkers {
public:
    PointForWorkers() : previous_(platform::decimalSeparator()) {
        if (previous_ != '.')
            platform::setDecimalSeparator('.');
    }
    ~PointForWorkers() {
        if (previous_ != '.')
            platform::setDecimalSeparator(previous_);
    }
    PointForWorkers(const PointForWorkers&) = delete;
    PointForWorkers& operator=(const PointForWorkers&) = delete;

private:
    char previous_;
};

}  // namespace

// ---------------------------------------------------------------- blocks

READAHEAD::READAHEAD(RUNCONTEXT& run, COORDREADER& reader, COORDWRITER& writer,
                     std::vector<std::string>*& holdLines, unsigned threads)
    : reader_(reader),
      parser_(reader.lineParser(run)),
      formatter_(writer.lineFormatter(run)),
      holdLines_(holdLines),
      workers_(threads),
      block_(kBlock) {
    toTransform_.reserve(kBlock);
}

bool READAHEAD::suits(const DTAKOORDTRANS& w, const COORDREADER& reader, bool extraValues, unsigned& threads) {
    threads = std::min(WorkPool::machineThreads(), 8u);
    const FILETYPE type = sourceTypeOf(w);
    return threads > 1 && !extraValues && reader.countsLines() && (type == FILETYPE::text || type == FILETYPE::csv) &&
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
        s.counter = ++calls_;
        s.formatted = false;
        holdLines_ = &s.lines;
        s.status = parser_ ? reader_.TAKELINE(run, s.line, s.error, s.counter)
                           : reader_.READ(run, s.record, s.error, s.counter);
        holdLines_ = nullptr;
        for (int i = 0; i < 6; ++i)
            s.texts[i] = *textOf(w, i);
        s.parse = parser_ && s.status == lesestatus::READ;
        if (s.status == lesestatus::READ)
            toTransform_.push_back(have_);
        if (s.status == lesestatus::END)
            ended_ = true;
        ++have_;
    }
    const TRANSREQUEST& request = run.request();
    const PointForWorkers point;
    // Each thread takes small runs of records until none are left, so a
    // thread the machine holds back delays the block by one run at most.
    const std::size_t n = toTransform_.size();
    std::atomic<std::size_t> taken{0};
    workers_.run(std::min<std::size_t>(workers_.threads(), (n + kRun - 1) / kRun), [&](std::size_t, std::size_t) {
        for (;;) {
            const std::size_t begin = taken.fetch_add(kRun);
            if (begin >= n)
                return;
            const std::size_t end = std::min(n, begin + kRun);
            for (std::size_t i = begin; i < end; ++i) {
                SLOT& s = block_[toTransform_[i]];
                if (s.parse) {
                    s.status = parser_->PARSE(s.line, s.counter, s.record, textsOf(s.texts), s.error);
                    if (s.status != lesestatus::READ)
                        continue;
                }
                s.result = TRANSFORMIEREN(request, s.record);
                if (formatter_ && s.result.ok) {
                    formatter_->FORMAT(s.result.source, s.result.target, textsOf(s.texts), s.out);
                    s.formatted = true;
                }
            }
        }
    });
    // A line the parser found no record in has its error line where the
    // reader would have written it, after the lines it held back.
    for (const std::size_t i : toTransform_) {
        SLOT& s = block_[i];
        if (s.parse && (s.status == lesestatus::ERROR || s.status == lesestatus::ERROR_COPY))
            s.lines.push_back(s.error);
    }
}

LESESTATUS READAHEAD::NEXT(RUNCONTEXT& run, RECORD& record, std::string& error, const TRANSRESULT*& done,
                           const std::string*& line) {
    done = nullptr;
    line = nullptr;
    if (next_ == have_) {
        if (ended_)
            return lesestatus::END;
        fill(run);
    }
    SLOT& s = block_[next_++];
    DTAKOORDTRANS& w = run.win();
    for (int i = 0; i < 6; ++i)
        textOf(w, i)->swap(s.texts[i]);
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
