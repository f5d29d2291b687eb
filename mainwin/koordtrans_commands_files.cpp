// DTAKOORDTRANS: showing the source file, the target file and protocol.log,
// in the program's own viewer or in an external program.
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/externalprograms.h"
#include "mainwin/koordtrans_texts.h"
#include "mainwin/koordtrans_values.h"
#include "platform/desktop.h"
#include "platform/programs.h"
#include "shell/config.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

DTAKOORDTRANS::ProgramStarter& programStarter() {
    static DTAKOORDTRANS::ProgramStarter starter;
    return starter;
}

bool startProgram(const std::string& program, const std::vector<std::string>& args) {
    return startUserProgram(program, args);
}

// The last resort after the configured program and the desktop's own
// choice: a text editor, or a spreadsheet for dBase tables, from the
// programs commonly installed; the first one that starts wins.
enum class LastResort { none, textEditor, spreadsheet };

bool startLastResort(LastResort kind, const std::string& file) {
    static const std::vector<std::string> editors = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                                     "mousepad", "xed", "pluma", "featherpad"};
    static const std::vector<std::string> spreadsheets = {"libreoffice", "localc", "gnumeric"};
    const std::vector<std::string>* programs = nullptr;
    if (kind == LastResort::textEditor)
        programs = &editors;
    else if (kind == LastResort::spreadsheet)
        programs = &spreadsheets;
    if (!programs)
        return false;
    for (const std::string& p : *programs)
        if (startProgram(p, {file}))
            return true;
    return false;
}

ViewerMaker& viewerMaker() {
    static ViewerMaker maker;
    return maker;
}

// The viewer registered under the key is brought back, to the top, pointed
// at the file and reloaded; without one a new viewer is made for the file
// (it registers itself under the key).
void showInViewer(const std::string& key, const std::string& file) {
    WINDOW* viewer = nullptr;
    if (goShell && goShell->WINGET(key, &viewer) && viewer) {
        if (viewer->ISICONIC())
            viewer->SHOW();
        bringToFront(viewer);
        if (auto* v = dynamic_cast<ViewerFileOffer*>(viewer)) {
            v->setFileName(file);
            v->BUTAKTUAL();
        }
        return;
    }
    const ViewerMaker& maker = viewerMaker();
    if (!maker || !goShell)
        return;
    std::unique_ptr<WINDOW> made = maker(key, file);
    if (made)
        goShell->keepWindow(std::move(made))->SHOW();
}

using koordvalues::showError;

}  // namespace

bool startUserProgram(const std::string& program, const std::vector<std::string>& args) {
    if (programStarter())
        return programStarter()(program, args);
    return platform::startDetached(program, args);
}

bool startDesktopTextEditor(const std::string& file) {
    return startLastResort(LastResort::textEditor, file);
}

void DTAKOORDTRANS::setProgramStarter(ProgramStarter starter) {
    programStarter() = std::move(starter);
}

void DTAKOORDTRANS::setViewerMaker(ViewerMaker maker) {
    viewerMaker() = std::move(maker);
}

namespace {

// The external display of a file: the configured program, the desktop's
// program for the file, then the last resort; false when all failed.
bool showExternally(const std::string& program, const std::string& file, LastResort lastResort) {
    if (!program.empty() && startProgram(program, {file}))
        return true;
    if (platform::openUrl(file))
        return true;
    return startLastResort(lastResort, file);
}

}  // namespace

namespace {

// A text file of a side in the program's viewer or externally.
bool showText(const std::string& viewer, const std::string& file, LastResort lastResort) {
    if (!glTextIntern)
        return showExternally(gcTextEditor, file, lastResort);
    showInViewer(viewer, file);
    return true;
}

// The source or target file, by the file type of its side; text 36 when
// no way to show it worked.
void showSideFile(DTAKOORDTRANS& w, bool source) {
    if (glFileRunning)
        return;
    const std::string file = source ? w.fileSettings()._CDATEINAMEQ : w.fileSettings()._CDATEINAMEZ;
    if (file.empty()) {
        showError(w._ASPRACHE(source ? koordtexts::kNoSourceFile : koordtexts::kNoTargetFile));
        return;
    }
    if (!FFILE(file)) {
        showError(w._ASPRACHE(koordtexts::kFileMissing));
        return;
    }
    const std::string side = source ? "QUELL" : "ZIEL";
    const bool text = source ? w.fileSettings()._LTEXTQUELL || w.fileSettings()._LCSVQUELL || w.fileSettings()._LGENERQUELL
                             : w.fileSettings()._LTEXTZIEL || w.fileSettings()._LCSVZIEL || w.fileSettings()._LGENERZIEL;
    const bool dbase = source ? w.fileSettings()._LDBASEQUELL : w.fileSettings()._LDBASEZIEL;
    const bool shape = source ? w.fileSettings()._LSHAPEQUELL : w.fileSettings()._LSHAPEZIEL;
    const bool kml = !source && w.fileSettings()._LKMLZIEL;
    const bool gpx = !source && w.fileSettings()._LGPXZIEL;
    bool shown = false;
    if (text) {
        shown = showText("TEXT" + side, file, LastResort::textEditor);
    } else if (dbase) {
        if (glDBaseIntern) {
            showInViewer("DBASE" + side, file);
            shown = true;
        } else {
            shown = showExternally(gcDBaseEditor, file, LastResort::spreadsheet);
        }
    } else if (shape) {
        showInViewer("SHAPE" + side, file);
        shown = true;
    } else if (kml || gpx) {
        // A KML file goes to the map-service program first; it is shown as
        // text only when that fails.
        if (kml && w.DATEIKMLMAPSERVICEGE(file))
            return;
        shown = showText("TEXT" + side, file, LastResort::none);
    }
    if (!shown)
        showError(w._ASPRACHE(koordtexts::kFileNotShown));
}

}  // namespace

void DTAKOORDTRANS::PRODATEIBEARBQUELL() {
    showSideFile(*this, true);
}

void DTAKOORDTRANS::PRODATEIBEARBZIEL() {
    showSideFile(*this, false);
}

void DTAKOORDTRANS::PRODATEIBEARBPROTO() {
    if (glFileRunning)
        return;
    if (!runState_._LPROTOKOLLOFFEN) {
        showError(_ASPRACHE(koordtexts::kProtocolNotShown));
        return;
    }
    const std::string file = gcProtocolDir + "protocol.log";
    if (glTextIntern) {
        showInViewer("TEXTPROTO", file);
        return;
    }
    // The protocol tries the text editor before the desktop's choice.
    if (!gcTextEditor.empty() && startProgram(gcTextEditor, {file}))
        return;
    if (startLastResort(LastResort::textEditor, file))
        return;
    if (platform::openUrl(file))
        return;
    showError(_ASPRACHE(koordtexts::kProtocolNotShown));
}
