/*
 * Connects shapefiles to the program's file runs in two ways. In an ordinary run, the reader and
 * writer share one temporary record file per run context. The reader imports the source shapefile
 * into that file during PREPARE and hands out its coordinates one record per READ. The writer
 * stores the transformed coordinates there and exports the shapefile at FINISH; the target files
 * take their names only at COMMIT. The one-pass run BERECHNENSHAPE checks its settings and files,
 * then transforms the shapefile directly through transformShapefile. Both kinds of run build
 * RunHooks from their run object.
 */
#include "geoformats/shapeengine.h"

#include "foundation/workpool.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "filetrans/rundriver.h"
#include "filetrans/runframe.h"
#include "filetrans/runtexts.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/text.h"
#include "foundation/utilities.h"
#include "geodesy/transrequest.h"
#include "geodesy/trevanto.h"
#include "geoformats/binfile.h"
#include "geoformats/geotexts.h"
#include "geoformats/shapeformats.h"
#include "platform/runtime.h"
#include "shell/runflags.h"

namespace geoformats {

namespace {

bool endsInShp(const std::string& path) {
    // A path shorter than the extension cannot end in it; the last four characters are compared in
    // lower case, so "ROADS.SHP" passes.
    if (path.size() < 4)
        return false;
    return text::lowerAscii(path.substr(path.size() - 4)) == ".shp";
}

// Whether a file can be written in the folder of path (without touching
// path itself).
bool folderTakesFiles(const std::string& path) {
    // A throwaway TargetFiles reserves a temporary name beside path and discards it at once; an
    // empty name means the folder refused the file.
    TargetFiles probe;
    const std::string tmp = probe.add(path);
    probe.discard();
    return !tmp.empty();
}

std::string intermediateFolder() {
    // The user folder comes first; otherwise the system's temporary folder with a slash added, or
    // "/tmp/" when that cannot be determined.
    if (!gcUserDir.empty())
        return gcUserDir;
    std::error_code ec;
    const std::string tmp = std::filesystem::temp_directory_path(ec).string();
    return ec ? std::string("/tmp/") : tmp + "/";
}

// Errors and hints of a run go to the program's notices, whichever run it is.
void showNoticesOf(RunHooks& h) {
    // Notices are dropped when goMsg is not set.
    h.error = [](const std::string& t) {
        if (goMsg)
            goMsg->MELDUNGFEHLER(t, "SystemHand");
    };
    h.hint = [](const std::string& t) {
        if (goMsg)
            goMsg->MELDUNGHINWEIS(t);
    };
}

// The hooks that a geometry step takes from the run around it: its texts,
// protocol, the notices, the cancel request, the tick, the progress line and
// the message pump. A file run and the one-pass shapefile run offer these
// under the same names.
template <class RUN>
RunHooks hooksFrom(RUN& run, bool threeD) {
    RunHooks h;
    // The callbacks keep a pointer to run, so the hooks must not be used after the run object is
    // gone.
    RUN* r = &run;
    h.text = [r](int n) { return r->text(n); };
    h.protocol = [r](const std::string& line) { r->protocolLine(line); };
    showNoticesOf(h);
    h.cancelRequested = [r] { return r->cancelRequested(); };
    h.takeTick = [r] { return r->takeTick(); };
    h.progress = [r](const std::string& t) { r->showProgress(t); };
    h.showCoordinates = [r](const GeoPoint& s, const GeoPoint& t) {
        TRANSPOINT source, target;
        source.x = s.x, source.y = s.y, source.h = s.z;
        target.x = t.x, target.y = t.y, target.h = t.z;
        r->showCoordinates(source, target);
    };
    // Only the plain pump bypasses the run; the due-time check of pulse is the run's own.
    h.pump = [] { platform::pumpMessages(); };
    h.pulse = [r] { return r->pulse(); };
    h.mode3D = threeD;
    return h;
}

}  // namespace

RunHooks hooksOf(RUNCONTEXT& run) { return hooksFrom(run, run.settings().threeD); }

std::shared_ptr<TempRecordFile> intermediateOf(RUNCONTEXT& run) {
    // Weak references let the reader and writer of one run share a file while either holds it, and
    // let the file go once both release it. Expired entries are pruned on each call, before the
    // lookup.
    static std::map<RUNCONTEXT*, std::weak_ptr<TempRecordFile>> files;
    for (auto it = files.begin(); it != files.end();)
        it = it->second.expired() ? files.erase(it) : std::next(it);
    // The lookup inserts an empty entry for a new run, so lock yields null and a fresh file is
    // made.
    if (auto held = files[&run].lock())
        return held;
    const RUNSETTINGS& w = run.settings();
    // Object mode: a geometry source whose records are rewritten in place
    // for a geometry target.
    const bool objectMode =
        (w._LSHAPEQUELL || w._LGENERQUELL) && (w._LSHAPEZIEL || w._LGENERZIEL || w._LKMLZIEL || w._LGPXZIEL);
    auto made = std::make_shared<TempRecordFile>();
    // A failed creation stores nothing, so a later call tries again.
    if (!made->create(intermediateFolder(), objectMode))
        return nullptr;
    files[&run] = made;
    return made;
}

LESESTATUS intermediateReadError(RUNCONTEXT& run, std::shared_ptr<TempRecordFile>& temp, std::string& error) {
    error = geoText(GeoText::tempNotRead);
    run.SCHREIBEFEHLER(error);
    // Dropping this reader's hold makes every later READ report the end at once.
    temp.reset();
    return lesestatus::ERROR;
}

// ---- reader ----

bool SHAPEREADER::OPEN(RUNCONTEXT& run) {
    const std::string& name = run.settings()._CDATEINAMEQ;
    if (!endsInShp(name)) {
        run.refuse(name, run.text(runtexts::kNotShp));
        return false;
    }
    return COORDREADER::OPEN(run);
}

bool SHAPEREADER::importSource(const std::string& path, TempRecordFile& temp, const RunHooks& hooks) {
    // The importer counts the records that the index lists but the main file lacks; their text is
    // prepared here and told only after the last record.
    const bool ok = importShapefile(path, temp, hooks, &missingRecords_);
    if (missingRecords_ > 0)
        missingText_ = companionPath(path, ".shx") + ": " +
                       geoText(GeoText::indexRecordsMissing, std::to_string(missingRecords_));
    return ok;
}

// ---- readers through the intermediate file ----

bool INTERMEDIATEREADER::PREPARE(RUNCONTEXT& run) {
    const RunHooks hooks = hooksOf(run);
    temp_ = intermediateOf(run);
    if (!temp_) {
        const std::string text = geoText(GeoText::tempNotCreated);
        hooks.showError(text);
        hooks.protocolLine(text);
        return false;
    }
    // Each preparation starts with no queued errors and no missing records told.
    recordErrors_.clear();
    recordErrorsTold_ = 0;
    missingRecords_ = missingTold_ = 0;
    missingText_.clear();
    lastRead_ = false;
    return importSource(run.settings()._CDATEINAMEQ, *temp_, hooks);
}

LESESTATUS INTERMEDIATEREADER::afterLast(RUNCONTEXT& run, std::string& error) {
    lastRead_ = true;
    // Each missing record yields one ERROR, and only the first carries the text. With 3 missing,
    // the calls return ERROR (with text), ERROR, ERROR, then END.
    if (missingTold_ >= missingRecords_)
        return lesestatus::END;
    if (missingTold_++ == 0) {
        error = missingText_;
        run.SCHREIBEFEHLER(error);
    }
    return lesestatus::ERROR;
}

LESESTATUS INTERMEDIATEREADER::READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t) {
    if (!temp_)
        return lesestatus::END;
    // Queued record errors are reported before any coordinate, one per call.
    if (recordErrorsTold_ < recordErrors_.size()) {
        error = recordErrors_[recordErrorsTold_++];
        run.SCHREIBEFEHLER(error);
        return lesestatus::ERROR;
    }
    if (lastRead_)
        return afterLast(run, error);
    double x = 0, y = 0, z = 0;
    // A read failure drops the intermediate file; any other result other than a record read means
    // the records are exhausted.
    const int got = temp_->LESEKOORDTEMP(x, y, z);
    if (got == TempRecordFile::readError)
        return intermediateReadError(run, temp_, error);
    if (got != TempRecordFile::recordRead)
        return afterLast(run, error);
    record = RECORD();
    record.x = x;
    record.y = y;
    record.h = z;
    const RUNSETTINGS& w = run.settings();
    // With text copying on, the record's identification becomes the text in front. The other text
    // parts are cleared so that only the coordinates follow it.
    if (w._LTEXTKOPIE) {
        run.texts._CTEXTVOR = identificationPrefix(temp_->lastRecord(), w._LSEPARATORZIEL, w._CSEPARATORZIEL);
        run.texts._CTEXTZWISCHENXY.clear();
        run.texts._CTEXTZWISCHENYZ.clear();
        run.texts._CTEXTNACH.clear();
    }
    return lesestatus::READ;
}

void INTERMEDIATEREADER::CLOSE(RUNCONTEXT& run) {
    // The file is shared with the writer, so its loop is ended before this hold is released.
    if (temp_)
        temp_->endLoop();
    temp_.reset();
    COORDREADER::CLOSE(run);
}

// ---- writers through the intermediate file ----

bool INTERMEDIATEWRITER::openIntermediate(RUNCONTEXT& run) {
    temp_ = intermediateOf(run);
    if (!temp_) {
        run.refuse(std::string(), geoText(GeoText::tempNotCreated));
        return false;
    }
    return true;
}

bool INTERMEDIATEWRITER::OPEN(RUNCONTEXT& run) {
    // The intermediate file is fetched only when the base writer opened.
    return COORDWRITER::OPEN(run) && openIntermediate(run);
}

bool INTERMEDIATEWRITER::WRITE(RUNCONTEXT&, const RECORD&, const RECORD& target, int64_t nRecord) {
    if (!temp_)
        return false;
    // In 2D the height is stored as 0.0.
    return temp_->SCHREIBEKOORDTEMP(target.x, target.y, gl3DMode ? target.h : 0.0, nRecord, gl3DMode);
}

void INTERMEDIATEWRITER::DISCARD(RUNCONTEXT& run) {
    temp_.reset();
    COORDWRITER::DISCARD(run);
}

// ---- shapefile writer ----

bool SHAPEWRITER::OPEN(RUNCONTEXT& run) {
    const std::string& name = run.settings()._CDATEINAMEZ;
    if (!endsInShp(name)) {
        run.refuse(name, run.text(runtexts::kNotShp));
        return false;
    }
    // A folder that refuses files is caught here, before any record is transformed.
    if (!folderTakesFiles(name)) {
        run.refuse(name, run.text(runtexts::kCannotOpen));
        return false;
    }
    return openIntermediate(run);
}

bool SHAPEWRITER::FINISH(RUNCONTEXT& run, bool cancelled) {
    // A cancelled run, or one without an intermediate file, exports nothing and still reports
    // success.
    if (!temp_ || cancelled)
        return true;
    temp_->endLoop();
    ExportOptions options;
    options.files = &files_;
    // The run has counted and reported every failed transformation.
    options.leftOutIsError = false;
    // The export writes the target files under temporary names held in files_; COMMIT gives them
    // their names and DISCARD removes them.
    return exportShapefile(*temp_, run.settings()._CDATEINAMEZ, hooksOf(run), nullptr, options);
}

bool SHAPEWRITER::COMMIT(RUNCONTEXT& run) {
    temp_.reset();
    return files_.commit();
}

void SHAPEWRITER::DISCARD(RUNCONTEXT& run) {
    temp_.reset();
    files_.discard();
}

void registerShapeFormats() {
    SOURCEKEY source;
    source.type = FILETYPE::shape;
    addReader(source, [] { return std::make_unique<SHAPEREADER>(); });
    TARGETKEY target;
    target.type = FILETYPE::shape;
    addWriter(target, [] { return std::make_unique<SHAPEWRITER>(); });
}

// ---- the one-pass run ----

namespace {

// The checks before the run, each showing its refusal and leaving it in
// notice: numeric notations on both sides; then the source (a shapefile
// that opens and holds something) and the target (a shapefile name in a
// folder that takes files).
bool notationsFit(RUNFRAME& frame, const RUNSETTINGS& s, std::string& notice) {
    auto refuse = [&](const std::string& file, int text) {
        notice = file.empty() ? frame.text(text) : file + ": " + frame.text(text);
        RUNFRAME::showError(notice, "SystemHand");
        return false;
    };
    // A non-zero coordinate type on either side is an alphanumeric notation, which geometry cannot
    // carry.
    if (s._NKOORDTYPQ != 0 || s._NKOORDTYPZ != 0)
        return refuse(std::string(), runtexts::kNoAlphanumericGeometry);
    return true;
}

bool shapeFilesFit(RUNFRAME& frame, const RUNSETTINGS& s, std::string& notice) {
    auto refuse = [&](const std::string& file, int text) {
        notice = file + ": " + frame.text(text);
        RUNFRAME::showError(notice, "SystemHand");
        return false;
    };
    const std::string& source = s._CDATEINAMEQ;
    // The checks run in order: source name, regular file, opening, non-empty, then target name and
    // folder. The first failing check gives the notice.
    InputFile probe;
    if (!endsInShp(source))
        return refuse(source, runtexts::kNotShp);
    if (RUNFRAME::notRegularFile(source))
        return refuse(source, runtexts::kNotRegularFile);
    if (!probe.open(source))
        return refuse(source, runtexts::kCannotOpen);
    if (probe.size() == 0)
        return refuse(source, runtexts::kFileEmpty);
    const std::string& target = s._CDATEINAMEZ;
    if (!endsInShp(target))
        return refuse(target, runtexts::kNotShp);
    if (!folderTakesFiles(target))
        return refuse(target, runtexts::kCannotOpen);
    return true;
}

// Transforms one point with the run's request: records with Z in 3D, all
// others in 2D.
PointTransform transformOf(const TRANSREQUEST& request) {
    return [&request](const GeoPoint& p, bool withHeight) {
        // Each call copies the request so it can set threeD per point without changing the shared
        // one. The request is captured by reference and must outlive the returned function, which
        // holds for the call of transformShapefile below.
        TRANSREQUEST r = request;
        r.threeD = withHeight;
        TRANSPOINT in;
        in.x = p.x;
        in.y = p.y;
        in.h = p.z;
        const TRANSRESULT t = TRANSFORMIEREN(r, in);
        TransformResult out;
        out.ok = t.ok;
        // In 2D the target height is not taken, so the result's z is 0.0.
        out.point = {t.target.x, t.target.y, withHeight ? t.target.h : 0.0};
        out.error = t.error;
        return out;
    };
}

}  // namespace

void BERECHNENSHAPE(RUNHOST& host, const RUNDESCRIPTION& run) {
    const RUNSETTINGS& settings = run.settings();
    const TRANSREQUEST& request = run.request();
    RUNFRAME frame(host, engineProtocol());
    std::string notice;
    // The notations are checked before the protocol opens, and the files after it.
    bool ok = notationsFit(frame, settings, notice);
    frame.openProtocol();
    if (ok)
        ok = shapeFilesFit(frame, settings, notice);
    if (!ok) {
        frame.refused(notice);
        return;
    }

    // Whether extra values were open before the run decides below whether they are recalculated.
    // That happens only when they are still open afterwards.
    const bool extraTookPart = frame.extraValuesOpen();
    frame.start(settings._CDATEINAMEQ, settings._CDATEINAMEZ);
    RunHooks hooks = hooksFrom(frame, settings.threeD);
    // A replaced transformation library gets only the calling thread; otherwise every machine
    // thread may call the transformation.
    hooks.workers = transLibraryReplaced() ? 1 : WorkPool::machineThreads();
    const DirectRunResult res = transformShapefile(settings._CDATEINAMEQ, settings._CDATEINAMEZ,
                                                   transformOf(request), hooks, targetPrjText(request.target));

    if (extraTookPart && frame.extraValuesOpen()) {
        setcalcextra(1);
        frame.refreshExtraValues(true);
    }
    // Records missing by the index make the run unclean even when it succeeded, so the summary is
    // flagged and the hand sound plays.
    const bool clean = res.ok && res.missingRecords == 0;
    frame.summary(directRunSummary(res, hooks), !clean);
    frame.finish(clean ? "SystemAsterisk" : "SystemHand");
    frame.showEndNotices();
}

}  // namespace geoformats
