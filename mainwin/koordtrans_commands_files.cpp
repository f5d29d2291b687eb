// DTAKOORDTRANS: showing the source file, the target file and protocol.log,
// in the program's own viewer or in an external program.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "mainwin/dtakoordtrans.h"
#include "platform/ansi.h"
#include "platform/desktop.h"
#include "shell/config.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

DTAKOORDTRANS::ProgramStarter& programStarter() {
    static DTAKOORDTRANS::ProgramStarter starter;
    return starter;
}

// Starts the program detached, found on PATH when no folder is given;
// false when it cannot be found or started.
bool startRealProgram(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty())
        return false;
    QString path = platform::toQString(program);
    if (!path.contains('/')) {
        path = QStandardPaths::findExecutable(path);
        if (path.isEmpty())
            return false;
    }
    QStringList arguments;
    for (const std::string& a : args) arguments << platform::toQString(a);
    return QProcess::startDetached(path, arguments);
}

bool startProgram(const std::string& program, const std::vector<std::string>& args) {
    if (programStarter())
        return programStarter()(program, args);
    return startRealProgram(program, args);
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

void reportError(const std::string& text) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(text);
}

}  // namespace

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

void DTAKOORDTRANS::PRODATEIBEARBQUELL() {
    if (glFileRunning)
        return;
    const std::string file = _CDATEINAMEQ;
    if (file.empty()) {
        reportError(_ASPRACHE(37));
        return;
    }
    if (!FFILE(file)) {
        reportError(_ASPRACHE(68));
        return;
    }
    bool shown = false;
    if (_LTEXTQUELL || _LCSVQUELL || _LGENERQUELL) {
        if (glTextIntern) {
            showInViewer("TEXTQUELL", file);
            shown = true;
        } else {
            shown = showExternally(gcTextEditor, file, LastResort::textEditor);
        }
    } else if (_LDBASEQUELL) {
        if (glDBaseIntern) {
            showInViewer("DBASEQUELL", file);
            shown = true;
        } else {
            shown = showExternally(gcDBaseEditor, file, LastResort::spreadsheet);
        }
    } else if (_LSHAPEQUELL) {
        showInViewer("SHAPEQUELL", file);
        shown = true;
    }
    if (!shown)
        reportError(_ASPRACHE(36));
}

void DTAKOORDTRANS::PRODATEIBEARBZIEL() {
    if (glFileRunning)
        return;
    const std::string file = _CDATEINAMEZ;
    if (file.empty()) {
        reportError(_ASPRACHE(39));
        return;
    }
    if (!FFILE(file)) {
        reportError(_ASPRACHE(68));
        return;
    }
    bool shown = false;
    if (_LTEXTZIEL || _LCSVZIEL || _LGENERZIEL) {
        if (glTextIntern) {
            showInViewer("TEXTZIEL", file);
            shown = true;
        } else {
            shown = showExternally(gcTextEditor, file, LastResort::textEditor);
        }
    } else if (_LDBASEZIEL) {
        if (glDBaseIntern) {
            showInViewer("DBASEZIEL", file);
            shown = true;
        } else {
            shown = showExternally(gcDBaseEditor, file, LastResort::spreadsheet);
        }
    } else if (_LSHAPEZIEL) {
        showInViewer("SHAPEZIEL", file);
        shown = true;
    } else if (_LKMLZIEL || _LGPXZIEL) {
        // A KML file goes to the map-service program first; it is shown as
        // text only when that fails.
        if (_LKMLZIEL && DATEIKMLMAPSERVICEGE(file))
            return;
        if (glTextIntern) {
            showInViewer("TEXTZIEL", file);
            shown = true;
        } else {
            shown = showExternally(gcTextEditor, file, LastResort::none);
        }
    }
    if (!shown)
        reportError(_ASPRACHE(36));
}

void DTAKOORDTRANS::PRODATEIBEARBPROTO() {
    if (glFileRunning)
        return;
    if (!_LPROTOKOLLOFFEN) {
        reportError(_ASPRACHE(35));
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
    reportError(_ASPRACHE(35));
}
