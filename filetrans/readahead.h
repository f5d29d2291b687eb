// Reading ahead and transforming blocks of records on several cores, while
// everything the run does with a record (its protocol lines, notices,
// counters, copied lines, the write to the target) still happens one record
// after the other, in record order, on the GUI thread.
//
// The run loop asks READAHEAD::NEXT where it would call the reader. When its
// block is used up, NEXT reads the next block of records with the reader
// (holding back the protocol lines the reader writes, and keeping each
// record's write-through texts apart), and then the worker threads do what
// needs nothing but the record: they parse the lines (a reader with a
// LINEPARSER only takes its lines from the source on the GUI thread),
// transform the records and make the target lines (a writer with a
// LINEFORMATTER). NEXT then hands the records out one by one: the window's
// texts are put back as the reader and the writer left them for that
// record and its held-back protocol lines are written before NEXT returns;
// the run appends the record's target line as it stands.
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
    // The reader's parser and the writer's formatter are asked for here.
    // holdLines: where the run's SCHREIBEFEHLER puts a reader's protocol
    // lines while a block is read (null: written at once).
    READAHEAD(RUNCONTEXT& run, COORDREADER& reader, COORDWRITER& writer, std::vector<std::string>*& holdLines,
              unsigned threads);
    // The next record as reader.READ would give it; done: its
    // transformation when the record was read (status READ); line: the
    // bytes the writer writes for it when the writer formats apart and the
    // transformation succeeded, else null.
    LESESTATUS NEXT(RUNCONTEXT& run, RECORD& record, std::string& error, const TRANSRESULT*& done,
                    const std::string*& line);

    // Whether a run may read ahead: a reader of text or CSV lines and the
    // real library on a machine with more than one core. threads: how many
    // threads transform, the calling one included.
    static bool suits(const DTAKOORDTRANS& win, const COORDREADER& reader, bool extraValues, unsigned& threads);

private:
    struct SLOT {
        LESESTATUS status = lesestatus::END;
        int64_t counter = 0;
        bool parse = false;      // line waits for the parser
        bool formatted = false;  // out holds the target line
        std::string line;
        RECORD record;
        std::string error;
        std::string texts[6];
        std::vector<std::string> lines;
        TRANSRESULT result;
        std::string out;
    };
    void fill(RUNCONTEXT& run);

    COORDREADER& reader_;
    const LINEPARSER* parser_ = nullptr;
    const LINEFORMATTER* formatter_ = nullptr;
    std::vector<std::string>*& holdLines_;
    WorkPool workers_;
    std::vector<SLOT> block_;
    std::vector<std::size_t> toTransform_;
    std::size_t have_ = 0, next_ = 0;
    int64_t calls_ = 0;
    bool ended_ = false;
};
