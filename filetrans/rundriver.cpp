#include "filetrans/rundriver.h"

#include <chrono>
#include <string>

#include "filetrans/formats.h"
#include "filetrans/readahead.h"
#include "filetrans/sourcewatch.h"
#include "foundation/notify.h"
#include "foundation/text.h"
#include "foundation/utilities.h"
#include "geodesy/transrequest.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/runsettings_build.h"
#include "platform/busycursor.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

constexpr int kRunTimer = 1;
constexpr int kTickPeriod = 500;
const char* const kWgs84Geographic = "000000000000000000000000X000800010006001000000000F";
// The protocol line of a batch run whose KML or GPX target was set to
// geographic WGS84 without asking.
constexpr int kBatchWgs84Text = 90;

void showError(const std::string& text, const std::string& sound) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(text, sound);
}

// The notices that end a run wait until the interface is unlocked again:
// unlocking may bring the program's window to the front, and a notice shown
// before that would end up underneath it, unseen.
class ENDNOTICES {
public:
    void error(const std::string& text, const std::string& sound) { notices_.push_back({text, sound, true}); }
    void success(const std::string& text, const std::string& sound) { notices_.push_back({text, sound, false}); }
    void show() {
        for (const Notice& n : notices_) {
            if (!goMsg)
                break;
            if (n.error)
                goMsg->MELDUNGFEHLER(n.text, n.sound);
            else
                goMsg->MELDUNGERFOLG(n.text, n.sound);
        }
        notices_.clear();
    }

private:
    struct Notice {
        std::string text;
        std::string sound;
        bool error;
    };
    std::vector<Notice> notices_;
};

// The run as its reader and writer see it.
class RUN : public RUNCONTEXT {
public:
    RUN(DTAKOORDTRANS& w, PROTOKOLL& protocol) : settings_(buildRunSettings(w)), w_(w), protocol_(protocol) {
        texts = runTextsOf(w);
    }

    const RUNSETTINGS& settings() const override { return settings_; }
    RUNSETTINGS& settingsToChange() { return settings_; }
    const TRANSREQUEST& request() const override { return request_; }
    std::string text(int n) const override { return w_._ASPRACHE(n); }
    void refuse(const std::string& file, const std::string& message) override {
        lastNotice = file.empty() ? message : file + ": " + message;
        showError(lastNotice, "SystemHand");
    }
    void SCHREIBEFEHLER(const std::string& line) override {
        if (holdLines) {
            holdLines->push_back(line);
            return;
        }
        if (writer && writer->takesErrorLines() && w_._LTEXTZIEL && w_._LSCHREIBEFEHLER && target().isOpen())
            if (!target().WRITE(line + "\r\n"))
                writeFailed = true;
        if (w_._LPROTOKOLLOFFEN)
            protocol_.WRITELINE(w_, line);
    }
    LESESTATUS FILTERZEILE(const std::string& line, int64_t nLine) override {
        return ::FILTERZEILE(settings_, texts, line, nLine);
    }
    void protocolLine(const std::string& line) override {
        if (w_._LPROTOKOLLOFFEN)
            protocol_.WRITELINE(w_, line);
    }
    bool cancelRequested() const override { return w_._NLAUFSTATUS == 2; }
    bool takeTick() override {
        if (!w_._LTIMERTICK)
            return false;
        w_._LTIMERTICK = false;
        return true;
    }
    void showProgress(const std::string& text) override {
        if (w_.oDCTEXT6)
            w_.oDCTEXT6->CAPTION(text);
    }
    void showCoordinates(const RECORD& source, const RECORD& target) override {
        w_.SCHREIBEQUELL(source.x, source.y, source.text, source.h);
        w_.SCHREIBEZIEL(target.x, target.y, target.text, target.h);
        if (goExtraParWin)
            goExtraParWin->AKTUALISIEREN();
    }

    TRANSREQUEST request_;
    COORDWRITER* writer = nullptr;
    // While records are read ahead, the reader's protocol lines wait here.
    std::vector<std::string>* holdLines = nullptr;
    std::string lastNotice;
    bool writeFailed = false;

private:
    RUNSETTINGS settings_;
    DTAKOORDTRANS& w_;
    PROTOKOLL& protocol_;
};

// The object mode of a run through the intermediate records. The geometry
// formats keep those records in a file of their own per run (unique name,
// removed at the end), so no fixed file is opened here: two program
// instances must never share one.
bool openIntermediate(DTAKOORDTRANS& w) {
    w._LOBJEKTMODUS =
        (w._LSHAPEQUELL || w._LGENERQUELL) && (w._LSHAPEZIEL || w._LGENERZIEL || w._LKMLZIEL || w._LGPXZIEL);
    w._NHANDLET = 0;
    return true;
}

void closeIntermediate(DTAKOORDTRANS& w) { w._NHANDLET = 0; }

std::string counted(int64_t n) { return std::to_string(n); }

// The name endings that the geometry formats ask of a file (compared in
// lower case), with the text that refuses another name; 0 when the side's
// type asks none here (shapefile and dBase names are checked by their own
// reader and writer).
struct NAMEENDING {
    const char* ending;
    int text;
};
NAMEENDING sourceEnding(const DTAKOORDTRANS& w) {
    if (w._LGENERQUELL)
        return {".gen", 14};
    return {nullptr, 0};
}
NAMEENDING targetEnding(const DTAKOORDTRANS& w) {
    if (w._LGENERZIEL)
        return {".gen", 14};
    if (w._LKMLZIEL)
        return {".kml", 56};
    if (w._LGPXZIEL)
        return {".gpx", 88};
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

}  // namespace

void FILEENGINEIMPL::SCHREIBEPROTOKOLLWERT(DTAKOORDTRANS& w, const TRANSPOINT& s, const TRANSPOINT& t) {
    protocol_.SCHREIBEPROTOKOLLWERT(w, s, t);
}

void FILEENGINEIMPL::SCHREIBEPROTOKOLLZEILE(DTAKOORDTRANS& w, const std::string& line) {
    if (glFileRunning)
        return;  // the run owns the protocol now
    if (protocol_.OPEN(w)) {
        protocol_.SEPARATOR(w);
        protocol_.WRITELINE(w, line);
    }
    protocol_.CLOSE(w);
}

void FILEENGINEIMPL::BERECHNENDATEI(DTAKOORDTRANS& w) {
    RUN run(w, protocol_);

    // 1. Intermediate mode.
    w._LTEMPMODUS = w._LSHAPEQUELL || w._LSHAPEZIEL || w._LGENERQUELL || w._LGENERZIEL;
    const bool tempMode = w._LTEMPMODUS;

    // 2. Notation check.
    bool ok = true;
    if ((w.systemSelection()._NKOORDTYPQ != 0 && (w._LSHAPEQUELL || w._LGENERQUELL)) ||
        (w.systemSelection()._NKOORDTYPZ != 0 && (w._LSHAPEZIEL || w._LGENERZIEL))) {
        run.refuse(std::string(), run.text(46));
        ok = false;
    }

    // 3. Opening.
    protocol_.OPEN(w);
    std::unique_ptr<COORDREADER> reader;
    std::unique_ptr<COORDWRITER> writer;
    bool sourceOpen = false, targetOpen = false, intermediateOpen = false;
    if (ok) {
        reader = findReader(sourceKeyOf(run.settings()));
        writer = findWriter(targetKeyOf(run.settings()));
        if (!reader) {
            run.refuse(w._CDATEINAMEQ, run.text(24));
            ok = false;
        } else if (!writer) {
            run.refuse(w._CDATEINAMEZ, run.text(24));
            ok = false;
        }
    }
    run.writer = writer.get();
    if (ok && wrongEnding(run, w._CDATEINAMEQ, sourceEnding(w)))
        ok = false;
    if (ok)
        ok = sourceOpen = reader->OPEN(run);
    if (ok && wrongEnding(run, w._CDATEINAMEZ, targetEnding(w)))
        ok = false;
    SOURCEWATCH sourceWatch;
    if (sourceOpen)
        sourceWatch.TAKE(w._CDATEINAMEQ);
    if (ok)
        ok = targetOpen = writer->OPEN(run);
    if (ok && tempMode)
        ok = intermediateOpen = openIntermediate(w);

    // 4. A refusal: the notice into the protocol, everything closed.
    if (!ok) {
        if (w._LPROTOKOLLOFFEN && w._NHANDLEP > 0) {
            protocol_.SEPARATOR(w);
            protocol_.WRITELINE(w, run.lastNotice);
        }
        protocol_.CLOSE(w);
        if (sourceOpen)
            reader->CLOSE(run);
        if (targetOpen)
            writer->DISCARD(run);
        if (intermediateOpen || tempMode)
            closeIntermediate(w);
        return;
    }

    // 5. Start of the run.
    const bool extraTookPart = goExtraParWin != nullptr;
    glFileRunning = true;
    w._LTIMERTICK = true;
    w.SETTIMERID(kRunTimer, kTickPeriod);
    w.CONTROLZUGRIFF(false);

    ENDNOTICES endNotices;

    // 6. Saved status text and the protocol head.
    const std::string savedText6 = w.oDCTEXT6 ? w.oDCTEXT6->CAPTION() : std::string();
    if (w._LPROTOKOLLOFFEN)
        protocol_.SCHREIBEPROTOKOLLKOPF(w);

    bool good = true;        // no failure that ends the run
    bool summary = true;     // the loop ran
    bool cancelled = false;  // the user stopped it
    int64_t errors = 0;

    // 7. KML/GPX question. A batch runs unattended: nobody could answer,
    // so it takes the answer that KML and GPX call for (they hold
    // geographic WGS84 coordinates by definition) and logs it.
    if ((w._LKMLZIEL || w._LGPXZIEL) && (listNumberOf(w.COMKOORDZ()) != 6 || listNumberOf(w.COMBEZZ()) != 10)) {
        int answer = platform::IDYES;
        if (glBatchRunning) {
            if (w._LPROTOKOLLOFFEN)
                protocol_.WRITELINE(w, w._ASPRACHE(kBatchWgs84Text));
        } else {
            answer = platform::messageBox(&w, gcProductTitle, w._ASPRACHE(71),
                                          platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        }
        if (answer == platform::IDYES) {
            w.SYSTEMEINSTELLUNG(kWgs84Geographic, 2, true);
            takeRunSystems(w, run.settingsToChange());
        } else if (answer != platform::IDNO) {
            endNotices.error(w._ASPRACHE(6), "SystemHand");
            if (w._LPROTOKOLLOFFEN)
                protocol_.WRITELINE(w, w._ASPRACHE(6));
            good = false;
            summary = false;
            cancelled = true;
        }
    }

    platform::BusyCursor busy;  // from here to the end of the run, after the last question

    // 8. Geometry sources.
    if (good && !reader->PREPARE(run)) {
        good = false;
        summary = false;
    }

    int64_t records = 0, lines = 0, written = 0;
    bool anyShown = false;
    RECORD lastSource, lastTarget, lastShown;
    if (good) {
        // 9. Preparation: the request, once per run.
        run.request_ = w.TRANSAUFTRAG();
        const bool byLines = reader->countsLines();
        const std::string label = w._ASPRACHE(byLines ? 5 : 42);
        std::string pending;
        auto progress = [&] {
            if (w.oDCTEXT6)
                w.oDCTEXT6->CAPTION(label + ": " + counted(byLines ? lines : records) + "\n" + w._ASPRACHE(7) +
                                    ": " + counted(errors));
        };
        // The notice rule: the first error at once with sound, later ones
        // at most one per tick, the last one that arrived.
        auto notice = [&](const std::string& text) {
            if (errors == 0) {
                showError(text, "SystemHand");
                return;
            }
            if (w._LTIMERTICK) {
                w._LTIMERTICK = false;
                if (!pending.empty()) {
                    showError(pending, "");
                    pending.clear();
                    progress();
                }
            } else {
                pending = text;
            }
        };

        // Records are read and transformed a block ahead on several cores
        // where the source and the library allow it; everything else below
        // still happens record by record, in order.
        std::unique_ptr<READAHEAD> ahead;
        unsigned threads = 0;
        if (READAHEAD::suits(run.settings(), *reader, extraTookPart, threads)) {
            setmultithreading(1);
            ahead = std::make_unique<READAHEAD>(run, *reader, *writer, run.holdLines, threads);
        }

        // 10. The loop.
        for (;;) {
            ++records;
            ++lines;
            // Read ahead, records come faster than a window needs its
            // messages: the pump runs once per 10 ms (a screen frame) there.
            if (!ahead || pumpDue())
                platform::pumpMessages();
            if (w._NLAUFSTATUS == 2) {
                run.SCHREIBEFEHLER(label + " " + counted(records) + ": " + w._ASPRACHE(6));
                // The record in hand was not transformed.
                --records;
                ++errors;
                cancelled = true;
                break;
            }
            std::string error;
            RECORD record;
            const TRANSRESULT* done = nullptr;
            const std::string* formatted = nullptr;
            const LESESTATUS status = ahead ? ahead->NEXT(run, record, error, done, formatted)
                                            : reader->READ(run, record, error, byLines ? lines : records);
            if (!error.empty())
                notice(error);
            bool copy = false;
            bool next = true;
            switch (status) {
            case lesestatus::ERROR: ++errors; --records; break;
            case lesestatus::END: --records; --lines; break;
            case lesestatus::PASSED:
            case lesestatus::FILTERED_DROP:
            case lesestatus::OUTSIDE: --records; break;
            case lesestatus::FILTERED_COPY:
            case lesestatus::OUTSIDE_COPY: copy = true; --records; break;
            case lesestatus::ERROR_COPY: copy = true; ++errors; --records; break;
            default: next = false; break;
            }
            if (copy && !writer->COPYLINE(run))
                run.writeFailed = true;
            if (run.writeFailed)
                break;
            if (status == lesestatus::END)
                break;
            if (next)
                continue;

            const bool tick = w._LTIMERTICK;
            const bool extra = tick && extraTookPart;
            if (extra && goExtraParWin)
                setcalcextra(1);
            TRANSRESULT here;
            if (!done)
                here = TRANSFORMIEREN(run.request_, record);
            const TRANSRESULT& r = done ? *done : here;
            if (extra && goExtraParWin)
                setcalcextra(0);
            if (!r.ok) {
                const std::string line = label + " " + counted(byLines ? lines : records) + ": " + r.error;
                run.SCHREIBEFEHLER(line);
                ++errors;
                --records;
                if (errors == 1)
                    showError(line, "SystemHand");
                else
                    notice(line);
                if (run.writeFailed)
                    break;
                continue;
            }
            // The extra-values window may have been closed while messages
            // were pumped: it is looked up again, never kept.
            if (extra && goExtraParWin)
                goExtraParWin->AKTUALISIEREN();
            if (tick) {
                sourceWatch.SAMPLE();
                w._LTIMERTICK = false;
                w.SCHREIBEQUELL(record.x, record.y, record.text, record.h);
                w.SCHREIBEZIEL(r.target.x, r.target.y, r.target.text, r.target.h);
                progress();
            }
            ++written;
            // A line made ahead is the writer's line for this record.
            if (formatted ? !run.target().WRITE(*formatted) : !writer->WRITE(run, r.source, r.target, written)) {
                run.writeFailed = true;
                break;
            }
            lastShown = record;
            lastTarget = r.target;
            anyShown = true;
        }
        if (ahead) {
            ahead.reset();
            setmultithreading(0);
        }

        // What the target still holds in its buffer goes to the file now, so
        // a full disk shows as a failed write, before any summary.
        if (!run.writeFailed && run.target().isOpen() && !run.target().FLUSH())
            run.writeFailed = true;
        // A source cut short or replaced meanwhile ended like a whole one.
        if (!run.writeFailed && !cancelled && !sourceWatch.UNCHANGED()) {
            const std::string line = w._CDATEINAMEQ + ": " + w._ASPRACHE(89);
            showError(line, "SystemHand");
            if (w._LPROTOKOLLOFFEN)
                protocol_.WRITELINE(w, line);
            good = false;
            summary = false;
        }
        if (run.writeFailed) {
            const std::string line = w._CDATEINAMEZ + ": " + w._ASPRACHE(19);
            endNotices.error(line, "SystemHand");
            if (w._LPROTOKOLLOFFEN)
                protocol_.WRITELINE(w, line);
            good = false;
            summary = false;
        }
    }

    // 11. The writer's closing lines and conversions. These may take long and
    // pump messages: a cancel pressed meanwhile is a cancel of the run, and
    // a conversion that failed is an error of it, so neither reports success.
    if (summary && !writer->FINISH(run, cancelled)) {
        good = false;
        if (!cancelled) {
            ++errors;
            cancelled = w._NLAUFSTATUS == 2;
        }
    }
    if (summary && !cancelled && w._NLAUFSTATUS == 2) {
        ++errors;
        cancelled = true;
    }

    // 12. The last record in the fields; the extra values once more.
    if (summary) {
        if (anyShown) {
            w.SCHREIBEQUELL(lastShown.x, lastShown.y, lastShown.text, lastShown.h);
            w.SCHREIBEZIEL(lastTarget.x, lastTarget.y, lastTarget.text, lastTarget.h);
        }
        if (extraTookPart && goExtraParWin) {
            setcalcextra(1);
            goExtraParWin->AKTUALISIEREN(true);
        }
        // 13. Summary.
        std::string text = counted(records) + " " + w._ASPRACHE(9);
        if (errors > 0) {
            text += ", " + counted(errors) + " " + w._ASPRACHE(7);
            endNotices.error(text, "");
        } else {
            endNotices.success(text, "");
        }
        if (w._LPROTOKOLLOFFEN)
            protocol_.WRITELINE(w, text);
    }

    // The target takes the result only after a normal end.
    if (good && !cancelled) {
        if (!writer->COMMIT(run)) {
            const std::string line = w._CDATEINAMEZ + ": " + w._ASPRACHE(25);
            endNotices.error(line, "SystemHand");
            if (w._LPROTOKOLLOFFEN)
                protocol_.WRITELINE(w, line);
            good = false;
        }
    } else {
        writer->DISCARD(run);
    }

    // 14. The status text comes back after every run, cancelled or failed
    // too: the progress text must not stay for good, or every later run
    // would save and restore it.
    if (w.oDCTEXT6)
        w.oDCTEXT6->CAPTION(savedText6);
    // 15. Sound.
    if (good && !cancelled && errors == 0)
        TON(USUAL("SystemAsterisk"));

    // 16. Clean-up.
    w.CONTROLZUGRIFF(true);
    w.SETTIMERID(kRunTimer, 0);
    glFileRunning = false;
    protocol_.CLOSE(w);
    reader->CLOSE(run);
    if (tempMode)
        closeIntermediate(w);
    w._LTEMPMODUS = false;
    keepRunTexts(w, run.texts);
    endNotices.show();
}

void installFileEngine() {
    registerFileFormats();
    DTAKOORDTRANS::setFileEngine(std::make_shared<FILEENGINEIMPL>());
}
