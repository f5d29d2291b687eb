#include "geoformats/shapeengine.h"

#include "foundation/workpool.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "filetrans/rundriver.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/text.h"
#include "foundation/utilities.h"
#include "geodesy/transrequest.h"
#include "geodesy/trevanto.h"
#include "geoformats/binfile.h"
#include "geoformats/geotexts.h"
#include "geoformats/shapeformats.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/fileengine.h"
#include "platform/runtime.h"
#include "shell/protocol.h"

namespace geoformats {

namespace {

constexpr int kRunTimer = 1;
constexpr int kTickPeriod = 500;

PROTOKOLL* protocolOf() {
    auto* engine = dynamic_cast<FILEENGINEIMPL*>(fileEngine());
    return engine ? &engine->protocol() : nullptr;
}

bool endsInShp(const std::string& path) {
    if (path.size() < 4)
        return false;
    return text::lowerAscii(path.substr(path.size() - 4)) == ".shp";
}

// Whether a file can be written in the folder of path (without touching
// path itself).
bool folderTakesFiles(const std::string& path) {
    TargetFiles probe;
    const std::string tmp = probe.add(path);
    probe.discard();
    return !tmp.empty();
}

std::string intermediateFolder() {
    if (!gcUserDir.empty())
        return gcUserDir;
    std::error_code ec;
    const std::string tmp = std::filesystem::temp_directory_path(ec).string();
    return ec ? std::string("/tmp/") : tmp + "/";
}

// Errors and hints of a run go to the program's notices, whichever run it is.
void showNoticesOf(RunHooks& h) {
    h.error = [](const std::string& t) {
        if (goMsg)
            goMsg->MELDUNGFEHLER(t, "SystemHand");
    };
    h.hint = [](const std::string& t) {
        if (goMsg)
            goMsg->MELDUNGHINWEIS(t);
    };
}

}  // namespace

RunHooks hooksOf(DTAKOORDTRANS& w) {
    RunHooks h;
    DTAKOORDTRANS* win = &w;
    h.text = [win](int n) { return win->_ASPRACHE(n); };
    h.protocol = [win](const std::string& line) {
        if (PROTOKOLL* p = protocolOf(); p && win->_LPROTOKOLLOFFEN)
            p->WRITELINE(*win, line);
    };
    showNoticesOf(h);
    h.cancelRequested = [win] { return win->_NLAUFSTATUS == 2; };
    h.takeTick = [win] {
        if (!win->_LTIMERTICK)
            return false;
        win->_LTIMERTICK = false;
        return true;
    };
    h.progress = [win](const std::string& t) {
        if (win->oDCTEXT6)
            win->oDCTEXT6->CAPTION(t);
    };
    h.showCoordinates = [win](const GeoPoint& s, const GeoPoint& t) {
        win->SCHREIBEQUELL(s.x, s.y, std::string(), s.z);
        win->SCHREIBEZIEL(t.x, t.y, std::string(), t.z);
        if (goExtraParWin)
            goExtraParWin->AKTUALISIEREN();
    };
    h.pump = [] { platform::pumpMessages(); };
    h.mode3D = gl3DMode;
    return h;
}

RunHooks hooksOf(RUNCONTEXT& run) {
    RunHooks h;
    RUNCONTEXT* r = &run;
    h.text = [r](int n) { return r->text(n); };
    h.protocol = [r](const std::string& line) { r->protocolLine(line); };
    showNoticesOf(h);
    h.cancelRequested = [r] { return r->cancelRequested(); };
    h.takeTick = [r] { return r->takeTick(); };
    h.progress = [r](const std::string& t) { r->showProgress(t); };
    h.showCoordinates = [r](const GeoPoint& s, const GeoPoint& t) {
        RECORD source, target;
        source.x = s.x, source.y = s.y, source.h = s.z;
        target.x = t.x, target.y = t.y, target.h = t.z;
        r->showCoordinates(source, target);
    };
    h.pump = [] { platform::pumpMessages(); };
    h.mode3D = run.settings().threeD;
    return h;
}

std::shared_ptr<TempRecordFile> intermediateOf(RUNCONTEXT& run) {
    static std::map<RUNCONTEXT*, std::weak_ptr<TempRecordFile>> files;
    for (auto it = files.begin(); it != files.end();)
        it = it->second.expired() ? files.erase(it) : std::next(it);
    if (auto held = files[&run].lock())
        return held;
    const RUNSETTINGS& w = run.settings();
    // Object mode: a geometry source whose records are rewritten in place
    // for a geometry target.
    const bool objectMode =
        (w._LSHAPEQUELL || w._LGENERQUELL) && (w._LSHAPEZIEL || w._LGENERZIEL || w._LKMLZIEL || w._LGPXZIEL);
    auto made = std::make_shared<TempRecordFile>();
    if (!made->create(intermediateFolder(), objectMode))
        return nullptr;
    files[&run] = made;
    return made;
}

LESESTATUS intermediateReadError(RUNCONTEXT& run, std::shared_ptr<TempRecordFile>& temp, std::string& error) {
    error = geoText(GeoText::tempNotRead);
    run.SCHREIBEFEHLER(error);
    temp.reset();
    return lesestatus::ERROR;
}

// ---- reader ----

bool SHAPEREADER::OPEN(RUNCONTEXT& run) {
    const std::string& name = run.settings()._CDATEINAMEQ;
    if (!endsInShp(name)) {
        run.refuse(name, run.text(13));
        return false;
    }
    return COORDREADER::OPEN(run);
}

bool SHAPEREADER::importSource(const std::string& path, TempRecordFile& temp, const RunHooks& hooks) {
    return importShapefile(path, temp, hooks);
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
    recordErrors_.clear();
    recordErrorsTold_ = 0;
    return importSource(run.settings()._CDATEINAMEQ, *temp_, hooks);
}

LESESTATUS INTERMEDIATEREADER::READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t) {
    if (!temp_)
        return lesestatus::END;
    if (recordErrorsTold_ < recordErrors_.size()) {
        error = recordErrors_[recordErrorsTold_++];
        run.SCHREIBEFEHLER(error);
        return lesestatus::ERROR;
    }
    double x = 0, y = 0, z = 0;
    const int got = temp_->LESEKOORDTEMP(x, y, z);
    if (got == TempRecordFile::readError)
        return intermediateReadError(run, temp_, error);
    if (got != TempRecordFile::recordRead)
        return lesestatus::END;
    record = RECORD();
    record.x = x;
    record.y = y;
    record.h = z;
    const RUNSETTINGS& w = run.settings();
    if (w._LTEXTKOPIE) {
        run.texts._CTEXTVOR = identificationPrefix(temp_->lastRecord(), w._LSEPARATORZIEL, w._CSEPARATORZIEL);
        run.texts._CTEXTZWISCHENXY.clear();
        run.texts._CTEXTZWISCHENYZ.clear();
        run.texts._CTEXTNACH.clear();
    }
    return lesestatus::READ;
}

void INTERMEDIATEREADER::CLOSE(RUNCONTEXT& run) {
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
    return COORDWRITER::OPEN(run) && openIntermediate(run);
}

bool INTERMEDIATEWRITER::WRITE(RUNCONTEXT&, const RECORD&, const RECORD& target, int64_t nRecord) {
    if (!temp_)
        return false;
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
        run.refuse(name, run.text(13));
        return false;
    }
    if (!folderTakesFiles(name)) {
        run.refuse(name, run.text(27));
        return false;
    }
    return openIntermediate(run);
}

bool SHAPEWRITER::FINISH(RUNCONTEXT& run, bool cancelled) {
    if (!temp_ || cancelled)
        return true;
    temp_->endLoop();
    ExportOptions options;
    options.files = &files_;
    // The run has counted and reported every failed transformation.
    options.leftOutIsError = false;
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

void BERECHNENSHAPE(DTAKOORDTRANS& w) {
    PROTOKOLL* protocol = protocolOf();
    bool ok = true;
    std::string notice;
    auto refuse = [&](const std::string& file, const std::string& text) {
        notice = file.empty() ? text : file + ": " + text;
        if (goMsg)
            goMsg->MELDUNGFEHLER(notice, "SystemHand");
        ok = false;
    };
    if (w.systemSelection()._NKOORDTYPQ != 0 || w.systemSelection()._NKOORDTYPZ != 0)
        refuse(std::string(), w._ASPRACHE(46));
    if (protocol)
        protocol->OPEN(w);
    if (ok) {
        const std::string& source = w._CDATEINAMEQ;
        InputFile probe;
        if (!endsInShp(source))
            refuse(source, w._ASPRACHE(13));
        else if (!probe.open(source))
            refuse(source, w._ASPRACHE(27));
        else if (probe.size() == 0)
            refuse(source, w._ASPRACHE(28));
    }
    if (ok) {
        const std::string& target = w._CDATEINAMEZ;
        if (!endsInShp(target))
            refuse(target, w._ASPRACHE(13));
        else if (!folderTakesFiles(target))
            refuse(target, w._ASPRACHE(27));
    }
    if (!ok) {
        if (protocol && w._LPROTOKOLLOFFEN) {
            protocol->SEPARATOR(w);
            protocol->WRITELINE(w, notice);
        }
        if (protocol)
            protocol->CLOSE(w);
        return;
    }

    // The run frame, as the file engine's run has it.
    const bool extraTookPart = goExtraParWin != nullptr;
    glFileRunning = true;
    w._LTIMERTICK = true;
    w.SETTIMERID(kRunTimer, kTickPeriod);
    w.CONTROLZUGRIFF(false);
    const std::string savedText6 = w.oDCTEXT6 ? w.oDCTEXT6->CAPTION() : std::string();
    if (protocol && w._LPROTOKOLLOFFEN)
        protocol->SCHREIBEPROTOKOLLKOPF(w);

    const TRANSREQUEST request = w.TRANSAUFTRAG();
    const PointTransform transform = [&request](const GeoPoint& p, bool withHeight) {
        // Records with Z are transformed in 3D, all others in 2D.
        TRANSREQUEST r = request;
        r.threeD = withHeight;
        TRANSPOINT in;
        in.x = p.x;
        in.y = p.y;
        in.h = p.z;
        const TRANSRESULT t = TRANSFORMIEREN(r, in);
        TransformResult out;
        out.ok = t.ok;
        out.point = {t.target.x, t.target.y, withHeight ? t.target.h : 0.0};
        out.error = t.error;
        return out;
    };
    RunHooks hooks = hooksOf(w);
    hooks.workers = transLibraryReplaced() ? 1 : WorkPool::machineThreads();
    const DirectRunResult res =
        transformShapefile(w._CDATEINAMEQ, w._CDATEINAMEZ, transform, hooks, targetPrjText(request.target));

    if (extraTookPart && goExtraParWin) {
        setcalcextra(1);
        goExtraParWin->AKTUALISIEREN(true);
    }
    const std::string summary = directRunSummary(res, hooks);
    if (protocol && w._LPROTOKOLLOFFEN)
        protocol->WRITELINE(w, summary);
    if (w.oDCTEXT6)
        w.oDCTEXT6->CAPTION(savedText6);
    TON(USUAL(res.ok ? "SystemAsterisk" : "SystemHand"));

    w.CONTROLZUGRIFF(true);
    w.SETTIMERID(kRunTimer, 0);
    glFileRunning = false;
    if (protocol)
        protocol->CLOSE(w);
    // Shown once the interface is unlocked, which may bring the program's
    // window to the front: the notice must stay on top of it.
    if (goMsg) {
        if (res.ok)
            goMsg->MELDUNGERFOLG(summary, "");
        else
            goMsg->MELDUNGFEHLER(summary, "");
    }
}

}  // namespace geoformats
