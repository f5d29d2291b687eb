// Reading ahead and transforming blocks of records on several cores, while
// everything the run does with a record (its protocol lines, notices,
// counters, copied lines, the write to the target) still happens one record
// after the other, in record order, on the GUI thread.
//
// The run loop asks READAHEAD::NEXT where it would call the reader. When its
// block is used up, NEXT reads the next block of records with the reader
// (holding back the protocol lines the reader writes, and keeping each
// record's write-through texts apart), transforms the records that were
// read on the worker threads, and then hands the records out one by one:
// the window's texts are put back as the reader left them for that record
// and its held-back protocol lines are written before NEXT returns.
//
// It serves only readers that count lines and keep no state in the window
// besides the per-record texts (text and CSV lines), and only the real
// geodetic library, which may be called from several threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filetrans/formats.h"
#include "foundation/workpool.h"

class READAHEAD {
public:
    // holdLines: where the run's SCHREIBEFEHLER puts a reader's protocol
    // lines while a block is read (null: written at once).
    READAHEAD(COORDREADER& reader, std::vector<std::string>*& holdLines, unsigned threads);
    // The next record as reader.READ would give it; done: its
    // transformation when the record was read (status READ).
    LESESTATUS NEXT(RUNCONTEXT& run, RECORD& record, std::string& error, const TRANSRESULT*& done);

    // Whether a run may read ahead: a reader of text or CSV lines and the
    // real library on a machine with more than one core. threads: how many
    // threads transform, the calling one included.
    static bool suits(const DTAKOORDTRANS& win, const COORDREADER& reader, bool extraValues, unsigned& threads);

private:
    struct SLOT {
        LESESTATUS status = lesestatus::END;
        RECORD record;
        std::string error;
        std::string texts[6];
        std::vector<std::string> lines;
        TRANSRESULT result;
    };
    void fill(RUNCONTEXT& run);

    COORDREADER& reader_;
    std::vector<std::string>*& holdLines_;
    WorkPool workers_;
    std::vector<SLOT> block_;
    std::vector<std::size_t> toTransform_;
    std::size_t have_ = 0, next_ = 0;
    int64_t calls_ = 0;
    bool ended_ = false;
};
