// Reading ahead and transforming blocks of records on several cores, while
// everything the run does with a record (its protocol lines, notices,
// counters, copied lines, the write to the target) still happens one record
// after the other, in record order, on the GUI thread.
//
// The run loop asks READAHEAD::NEXT where it would call the reader. When its
// block is used up, NEXT reads the next block of records with the reader
// (holding back the protocol lines the reader writes, and keeping each
// record's write-through texts apart) and queues it for the worker threads
// in small pieces, which do what needs nothing but the record: they parse
// the lines (a reader with a LINEPARSER only takes its lines from the
// source on the GUI thread), transform the records and make the target
// lines (a writer with a LINEFORMATTER). The block is read while the
// workers still do the one before, and NEXT hands out the records of that
// one by one, each as soon as its piece is done (taking pieces itself while
// it waits): the run's texts are put back as the reader and the writer left
// them for that record and its held-back protocol lines are written before
// NEXT returns; the run appends the record's target line as it stands. So
// reading and writing on the GUI thread and the work on the others overlap,
// and a worker the machine holds back delays one piece, not the block.
//
// It serves only readers that count lines and keep no state in the run
// besides the per-record texts (text and CSV lines), and only the real
// geodetic library, which may be called from several threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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
    // real library. threads: how many threads transform, the calling one
    // included (1 on a single processor).
    static bool suits(const RUNSETTINGS& settings, const COORDREADER& reader, bool extraValues, unsigned& threads);

    // A block still with the workers (a run that ends early) is waited for.
    ~READAHEAD();
    READAHEAD(const READAHEAD&) = delete;
    READAHEAD& operator=(const READAHEAD&) = delete;

private:
    struct SLOT {
        LESESTATUS status = lesestatus::END;
        std::size_t work = 0;  // its index in the block's work (kNoWork: none)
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
    struct BLOCK {
        std::vector<SLOT> records;
        std::vector<std::size_t> toTransform;
        std::size_t have = 0;
        WorkPool::Job job;  // the workers' pieces of it, while queued
    };
    // The number formatters put the runtime's decimal separator to "." for
    // each call and back; with "." in place for the whole run they only
    // read it, so the workers never write it.
    class POINTFORWORKERS {
    public:
        POINTFORWORKERS();
        ~POINTFORWORKERS();
        POINTFORWORKERS(const POINTFORWORKERS&) = delete;
        POINTFORWORKERS& operator=(const POINTFORWORKERS&) = delete;

    private:
        char previous_;
    };
    // Reads a block with the reader (on the calling thread).
    void read(RUNCONTEXT& run, BLOCK& b);
    // Queues a block read for the workers, who parse, transform and format
    // it while the calling thread goes on; finish() waits for all of it.
    void launch(BLOCK& b);
    void finish(BLOCK& b);
    void transformOne(BLOCK& b, std::size_t i) const;

    COORDREADER& reader_;
    const LINEPARSER* parser_ = nullptr;
    const LINEFORMATTER* formatter_ = nullptr;
    std::vector<std::string>*& holdLines_;
    POINTFORWORKERS point_;
    WorkPool workers_;
    // Three blocks: one handed out record by record, the two after it
    // queued for the workers, the used one read again. A worker that the
    // machine holds back in a piece has the time of two blocks to come
    // back before the calling thread needs that piece.
    static constexpr int kBlocks = 3;
    BLOCK blocks_[kBlocks];
    int out_ = 0;  // the block being handed out
    bool started_ = false;
    const TRANSREQUEST* request_ = nullptr;
    WorkPool::Piece pieces_[kBlocks];
    std::size_t next_ = 0;
    std::atomic<bool> abandon_{false};
    int64_t calls_ = 0;
    bool ended_ = false;
};
