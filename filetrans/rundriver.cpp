#include "filetrans/rundriver.h"

#include <chrono>
#include <string>

#include "filetrans/formats.h"
#include "filetrans/readahead.h"
#include "filetrans/runframe.h"
#include "filetrans/runtexts.h"
#include "filetrans/sourcewatch.h"
#include "foundation/text.h"
#include "geodesy/transrequest.h"
#include "geodesy/trevanto.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "shell/runflags.h"

namespace {

// The run as its reader and writer see it.
class RUN : public RUNCONTEXT {
public:
    RUN(RUNFRAME& frame, const RUNDESCRIPTION& description) : description_(description), frame_(frame) {
        texts = frame.state().texts;
    }

    const RUNDESCRIPTION& description() const { return description_; }
    // The run described anew (after the target system was switched). The
    // settings and the request stay where they were, so what a reader or a
    // writer took of them reads the new description.
    void describe(const RUNDESCRIPTION& description) { description_ = description; }
    const RUNSETTINGS& settings() const override { return description_.settings(); }
    const TRANSREQUEST& request() const override { return description_.request(); }
    std::string text(int n) const override { return frame_.text(n); }
    void refuse(const std::string& file, const std::string& message) override {
        lastNotice = file.empty() ? message : file + ": " + message;
        RUNFRAME::showError(lastNotice, "SystemHand");
    }
    void SCHREIBEFEHLER(const std::string& line) override {
        if (holdLines) {
            holdLines->push_back(line);
            return;
        }
        if (writer && writer->takesErrorLines() && settings()._LTEXTZIEL && settings()._LSCHREIBEFEHLER &&
            target().isOpen())
            if (!target().WRITE(line + "\r\n"))
                writeFailed = true;
        frame_.protocolLine(line);
    }
    LESESTATUS FILTERZEILE(const std::string& line, int64_t nLine) override {
        return ::FILTERZEILE(settings(), texts, line, nLine);
    }
    void protocolLine(const std::string& line) override { frame_.protocolLine(line); }
    bool cancelRequested() const override { return frame_.cancelRequested(); }
    bool takeTick() override { return frame_.takeTick(); }
    bool pulse() override { return frame_.pulse(); }
    void showProgress(const std::string& text) override { frame_.showProgress(text); }
    void showCoordinates(const RECORD& source, const RECORD& target) override {
        frame_.showCoordinates(source, target);
    }

    COORDWRITER* writer = nullptr;
    // While records are read ahead, the reader's protocol lines wait here.
    std::vector<std::string>* holdLines = nullptr;
    std::string lastNotice;
    bool writeFailed = false;

private:
    RUNDESCRIPTION description_;
    RUNFRAME& frame_;
};

std::string counted(int64_t n) { return std::to_string(n); }

// The name endings that the geometry formats ask of a file (compared in
// lower case), with the text that refuses another name; 0 when the side's
// type asks none here (shapefile and dBase names are checked by their own
// reader and writer).
struct NAMEENDING {
    const char* ending;
    int text;
};
NAMEENDING sourceEnding(const RUNSETTINGS& s) {
    if (s._LGENERQUELL)
        return {".gen", runtexts::kNotGen};
    return {nullptr, 0};
}
NAMEENDING targetEnding(const RUNSETTINGS& s) {
    if (s._LGENERZIEL)
        return {".gen", runtexts::kNotGen};
    if (s._LKMLZIEL)
        return {".kml", runtexts::kNotKml};
    if (s._LGPXZIEL)
        return {".gpx", runtexts::kNotGpx};
    return {nullptr, 0};
}
// True when the name is refused (the refusal has been shown then).
bool wrongEnding(RUN& run, const std::string& name, const NAMEENDING& e) {
    if (!e.ending)
        return false;
    const std::size_t n = std::char_traits<char>::length(e.ending);
    if (name.size() >= n && text::lowerAscii(name.substr(name.size() - n)) == e.ending)
        return false;
    run.refuse(name, run.text(e.text));
    return true;
}

bool pumpDue() {
    using Clock = std::chrono::steady_clock;
    // In a virtual machine the clock may cost more than a whole record:
    // it is read once per 32 records, far more often than 10 ms pass.
    static unsigned calls = 0;
    if (calls++ % 32 != 0)
        return false;
    static Clock::time_point last;
    const Clock::time_point now = Clock::now();
    if (now - last < std::chrono::milliseconds(10))
        return false;
    last = now;
    return true;
}

// One run of the engine, its steps in the order of the road in rundriver.h.
class FILERUN {
public:
    FILERUN(RUNHOST& host, PROTOKOLL& protocol, const RUNDESCRIPTION& description)
        : frame_(host, &protocol), run_(frame_, description) {}

    void go() {
        bool ok = notationFits();
        frame_.openProtocol();
        if (ok)
            ok = openFiles();
        if (!ok) {
            endRefused();
            return;
        }
        extraTookPart_ = frame_.extraValuesOpen();
        frame_.start(s()._CDATEINAMEQ, s()._CDATEINAMEZ);
        askTargetSystem();
        platform::BusyCursor busy;  // from here to the end of the run, after the last question
        if (good_ && !reader_->PREPARE(run_)) {
            good_ = false;
            summary_ = false;
        }
        if (good_) {
            transformAll();
            checkAfterLoop();
        }
        finishWriter();
        if (summary_)
            showLastAndSummary();
        commitTarget();
        end();
    }

private:
    const RUNSETTINGS& s() const { return run_.settings(); }
    RUNSTATE& state() { return frame_.state(); }

    // 2. An alphanumeric notation on a shapefile or generate side refuses
    // the run.
    bool notationFits() {
        if ((s()._NKOORDTYPQ != 0 && (s()._LSHAPEQUELL || s()._LGENERQUELL)) ||
            (s()._NKOORDTYPZ != 0 && (s()._LSHAPEZIEL || s()._LGENERZIEL))) {
            run_.refuse(std::string(), run_.text(runtexts::kNoAlphanumericGeometry));
            return false;
        }
        return true;
    }

    // 3. The reader and the writer of the table, the source and the target;
    // false when one refused.
    bool openFiles() {
        reader_ = findReader(sourceKeyOf(s()));
        writer_ = findWriter(targetKeyOf(s()));
        if (!reader_) {
            run_.refuse(s()._CDATEINAMEQ, run_.text(runtexts::kNoReaderOrWriter));
            return false;
        }
        run_.writer = writer_.get();
        if (!writer_) {
            run_.refuse(s()._CDATEINAMEZ, run_.text(runtexts::kNoReaderOrWriter));
            return false;
        }
        if (wrongEnding(run_, s()._CDATEINAMEQ, sourceEnding(s())))
            return false;
        // A device or a pipe never ends, or ends as it likes: no source.
        if (RUNFRAME::notRegularFile(s()._CDATEINAMEQ)) {
            run_.refuse(s()._CDATEINAMEQ, run_.text(runtexts::kNotRegularFile));
            return false;
        }
        // Noted before it is opened: a change from here on is seen.
        sourceWatch_.TAKE(s()._CDATEINAMEQ);
        sourceOpen_ = reader_->OPEN(run_);
        if (!sourceOpen_)
            return false;
        if (wrongEnding(run_, s()._CDATEINAMEZ, targetEnding(s())))
            return false;
        if (!(targetOpen_ = writer_->OPEN(run_)))
            return false;
        return true;
    }

    // The intermediate records of a run through them: the geometry formats
    // keep them in a file of their own per run (unique name, removed at the
    // end), so no fixed file is opened here: two program instances must
    // never share one.

    // 4. A refusal: the notice into the protocol, everything closed.
    void endRefused() {
        frame_.refused(run_.lastNotice);
        if (sourceOpen_)
            reader_->CLOSE(run_);
        if (targetOpen_)
            writer_->DISCARD(run_);
    }

    // 7. A KML or GPX target outside geographic WGS84. A batch runs
    // unattended: nobody could answer, so it takes the answer that KML and
    // GPX call for (they hold geographic WGS84 coordinates by definition)
    // and logs it.
    void askTargetSystem() {
        if (!(s()._LKMLZIEL || s()._LGPXZIEL) || frame_.host().targetIsWgs84Geographic())
            return;
        int answer = platform::IDYES;
        if (glBatchRunning)
            frame_.protocolLine(frame_.text(runtexts::kBatchWgs84Target));
        else
            answer = frame_.host().askQuestion(frame_.text(runtexts::kAskWgs84Target));
        if (answer == platform::IDYES) {
            run_.describe(frame_.host().switchTargetToWgs84(run_.description()));
        } else if (answer != platform::IDNO) {
            frame_.endError(frame_.text(runtexts::kCancelled), "SystemHand");
            frame_.protocolLine(frame_.text(runtexts::kCancelled));
            good_ = false;
            summary_ = false;
            cancelled_ = true;
        }
    }

    // The progress text: lines or records so far, and the errors.
    void showProgress() {
        frame_.showProgress(label_ + ": " + counted(byLines_ ? lines_ : records_) + "\n" +
                            frame_.text(runtexts::kErrors) + ": " + counted(errors_));
    }

    // The notice rule: the first error at once with sound, later ones at
    // most one per tick, the last one that arrived.
    void notice(const std::string& text) {
        if (errors_ == 0) {
            RUNFRAME::showError(text, "SystemHand");
            return;
        }
        if (frame_.takeTick()) {
            if (!pending_.empty()) {
                RUNFRAME::showError(pending_, "");
                pending_.clear();
                showProgress();
            }
        } else {
            pending_ = text;
        }
    }

    // What the reader answered: false when the record goes on to be
    // transformed, true when the loop goes on without it (stop tells
    // whether it ends instead).
    bool passOver(LESESTATUS status, bool& stop) {
        bool copy = false;
        bool next = true;
        switch (status) {
        case lesestatus::ERROR: ++errors_; --records_; break;
        case lesestatus::END: --records_; --lines_; break;
        case lesestatus::PASSED:
        case lesestatus::FILTERED_DROP:
        case lesestatus::OUTSIDE: --records_; break;
        case lesestatus::FILTERED_COPY:
        case lesestatus::OUTSIDE_COPY: copy = true; --records_; break;
        case lesestatus::ERROR_COPY: copy = true; ++errors_; --records_; break;
        default: next = false; break;
        }
        if (copy && !writer_->COPYLINE(run_))
            run_.writeFailed = true;
        stop = run_.writeFailed || status == lesestatus::END;
        return next || stop;
    }

    // A record the library refused: an error line, counted; true when the
    // loop must end (a failed write of the line).
    bool failedRecord(const TRANSRESULT& r) {
        const std::string line = label_ + " " + counted(byLines_ ? lines_ : records_) + ": " + r.error;
        run_.SCHREIBEFEHLER(line);
        ++errors_;
        --records_;
        if (errors_ == 1)
            RUNFRAME::showError(line, "SystemHand");
        else
            notice(line);
        return run_.writeFailed;
    }

    // 9-10. Record by record with the run's request until the source ends,
    // the user cancels or a write fails.
    void transformAll() {
        byLines_ = reader_->countsLines();
        label_ = frame_.text(byLines_ ? runtexts::kLine : runtexts::kPoint);
        // Records are read and transformed a block ahead on several cores
        // where the source and the library allow it; everything else below
        // still happens record by record, in order.
        std::unique_ptr<READAHEAD> ahead;
        unsigned threads = 0;
        if (READAHEAD::suits(run_.settings(), *reader_, extraTookPart_, threads)) {
            setmultithreading(1);
            ahead = std::make_unique<READAHEAD>(run_, *reader_, *writer_, run_.holdLines, threads);
        }

        // A table's records, too, come faster than that.
        const bool timedPump = ahead || sourceTypeOf(s()) == FILETYPE::dbase;
        for (;;) {
            ++records_;
            ++lines_;
            // Read ahead, records come faster than a window needs its
            // messages: the pump runs once per 10 ms (a screen frame) there.
            if (!timedPump || pumpDue())
                platform::pumpMessages();
            if (frame_.cancelRequested()) {
                run_.SCHREIBEFEHLER(label_ + " " + counted(records_) + ": " + frame_.text(runtexts::kCancelled));
                // The record in hand was not transformed.
                --records_;
                ++errors_;
                cancelled_ = true;
                break;
            }
            std::string error;
            RECORD record;
            const TRANSRESULT* done = nullptr;
            const std::string* formatted = nullptr;
            const LESESTATUS status = ahead ? ahead->NEXT(run_, record, error, done, formatted)
                                            : reader_->READ(run_, record, error, byLines_ ? lines_ : records_);
            if (!error.empty())
                notice(error);
            bool stop = false;
            if (passOver(status, stop)) {
                if (stop)
                    break;
                continue;
            }

            const bool tick = frame_.tickCame();
            const bool extra = tick && extraTookPart_;
            if (extra && frame_.extraValuesOpen())
                setcalcextra(1);
            TRANSRESULT here;
            if (!done)
                here = TRANSFORMIEREN(run_.request(), record);
            const TRANSRESULT& r = done ? *done : here;
            if (extra && frame_.extraValuesOpen())
                setcalcextra(0);
            if (!r.ok) {
                if (failedRecord(r))
                    break;
                continue;
            }
            // The extra-values window may have been closed while messages
            // were pumped: the host looks it up again, never keeps it.
            if (extra)
                frame_.refreshExtraValues();
            if (tick) {
                sourceWatch_.SAMPLE();
                frame_.takeTick();
                frame_.showValues(record, r.target);
                showProgress();
            }
            ++written_;
            // A line made ahead is the writer's line for this record.
            if (formatted ? !run_.target().WRITE(*formatted) : !writer_->WRITE(run_, r.source, r.target, written_)) {
                run_.writeFailed = true;
                break;
            }
            lastShown_ = record;
            lastTarget_ = r.target;
            anyShown_ = true;
        }
        if (ahead) {
            ahead.reset();
            setmultithreading(0);
        }
    }

    // After the loop: the target's buffer on disk, the source unchanged, no
    // failed write.
    void checkAfterLoop() {
        // What the target still holds in its buffer goes to the file now, so
        // a full disk shows as a failed write, before any summary.
        if (!run_.writeFailed && run_.target().isOpen() && !run_.target().FLUSH())
            run_.writeFailed = true;
        // A source cut short or replaced meanwhile ended like a whole one.
        if (!run_.writeFailed && !cancelled_ && !sourceWatch_.UNCHANGED()) {
            const std::string line = s()._CDATEINAMEQ + ": " + frame_.text(runtexts::kSourceChanged);
            RUNFRAME::showError(line, "SystemHand");
            frame_.protocolLine(line);
            good_ = false;
            summary_ = false;
        }
        if (run_.writeFailed) {
            const std::string line = s()._CDATEINAMEZ + ": " + frame_.text(runtexts::kTargetNotWritten);
            frame_.endError(line, "SystemHand");
            frame_.protocolLine(line);
            good_ = false;
            summary_ = false;
        }
    }

    // 11. The writer's closing lines and conversions. These may take long
    // and pump messages: a cancel pressed meanwhile is a cancel of the run,
    // and a conversion that failed is an error of it, so neither reports
    // success.
    void finishWriter() {
        if (summary_ && !writer_->FINISH(run_, cancelled_)) {
            good_ = false;
            if (!cancelled_) {
                ++errors_;
                cancelled_ = frame_.cancelRequested();
            }
        }
        if (summary_ && !cancelled_ && frame_.cancelRequested()) {
            ++errors_;
            cancelled_ = true;
        }
    }

    // 12-13. The last record in the fields, the extra values once more, the
    // summary.
    void showLastAndSummary() {
        if (anyShown_)
            frame_.showValues(lastShown_, lastTarget_);
        if (extraTookPart_ && frame_.extraValuesOpen()) {
            setcalcextra(1);
            frame_.refreshExtraValues(true);
        }
        std::string text = counted(records_) + " " + frame_.text(runtexts::kTransformed);
        if (errors_ > 0)
            text += ", " + counted(errors_) + " " + frame_.text(runtexts::kErrors);
        frame_.summary(text, errors_ > 0);
    }

    // The target takes the result only after a normal end.
    void commitTarget() {
        const bool keep = good_ && !cancelled_;
        const bool committed = frame_.commitOrDiscard(
            keep, s()._CDATEINAMEZ, [this] { return writer_->COMMIT(run_); }, [this] { writer_->DISCARD(run_); });
        if (keep && !committed)
            good_ = false;
    }

    // 14-16. The frame's end, every file closed, the record texts kept, the
    // end notices.
    void end() {
        frame_.finish(good_ && !cancelled_ && errors_ == 0 ? "SystemAsterisk" : "");
        reader_->CLOSE(run_);
        state().texts = run_.texts;
        frame_.showEndNotices();
    }

    RUNFRAME frame_;
    RUN run_;
    std::unique_ptr<COORDREADER> reader_;
    std::unique_ptr<COORDWRITER> writer_;
    SOURCEWATCH sourceWatch_;
    bool extraTookPart_ = false;  // the extra-values window was open at the start
    bool sourceOpen_ = false, targetOpen_ = false;
    bool good_ = true;        // no failure that ends the run
    bool summary_ = true;     // the loop ran
    bool cancelled_ = false;  // the user stopped it
    int64_t errors_ = 0, records_ = 0, lines_ = 0, written_ = 0;
    bool byLines_ = false;
    std::string label_;
    std::string pending_;
    bool anyShown_ = false;
    RECORD lastShown_, lastTarget_;
};

}  // namespace

void FILEENGINEIMPL::SCHREIBEPROTOKOLLWERT(RUNHOST& host, const TRANSPOINT& s, const TRANSPOINT& t) {
    protocol_.SCHREIBEPROTOKOLLWERT(host, s, t);
}

void FILEENGINEIMPL::SCHREIBEPROTOKOLLZEILE(RUNHOST& host, const std::string& line) {
    if (glFileRunning)
        return;  // the run owns the protocol now
    if (protocol_.OPEN(host)) {
        protocol_.SEPARATOR(host);
        protocol_.WRITELINE(host, line);
    }
    protocol_.CLOSE(host);
}

void FILEENGINEIMPL::BERECHNENDATEI(RUNHOST& host, const RUNDESCRIPTION& run) {
    FILERUN(host, protocol_, run).go();
}

PROTOKOLL* engineProtocol() {
    auto* engine = dynamic_cast<FILEENGINEIMPL*>(fileEngine());
    return engine ? &engine->protocol() : nullptr;
}

void installFileEngine() {
    registerFileFormats();
    setFileEngine(std::make_shared<FILEENGINEIMPL>());
}
