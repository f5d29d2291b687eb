#include "filetrans/readahead.h"

#include <algorithm>

#include "geodesy/transrequest.h"
#include "mainwin/dtakoordtrans.h"

namespace {

// Records per block: enough to keep the workers busy, few enough that the
// memory of a run stays small and flat.
constexpr std::size_t kBlock = 2048;

std::string* textsOf(DTAKOORDTRANS& w, int i) {
    std::string* t[6] = {&w._CTEXTVOR, &w._CTEXTZWISCHENXY, &w._CTEXTZWISCHENYZ,
                         &w._CTEXTNACH, &w._CPUNKTNAME,      &w._CPUNKTBESCHR};
    return t[i];
}

}  // namespace

// ---------------------------------------------------------------- blocks

READAHEAD::READAHEAD(COORDREADER& reader, std::vector<std::string>*& holdLines, unsigned threads)
    : reader_(reader), holdLines_(holdLines), workers_(threads), block_(kBlock) {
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
    workers_.run(toTransform_.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            SLOT& s = block_[toTransform_[i]];
            s.result = TRANSFORMIEREN(request, s.record);
        }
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
