// DTAKOORDTRANS: file mode, that is the choice of the source and the target
// file; the main window transforms files while both are set.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "foundation/notify.h"
#include "foundation/text.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/fileengine.h"
#include "mainwin/koordtrans_runhost.h"
#include "platform/fileio.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "shell/winshell.h"

// Keeps the source and target file names of file mode. takeFileName resolves a chosen name and
// records its folder, then PRUEFEDATEINAME rejects a name that is the other side's file or the
// protocol log. DATEIMODUSSETZEN then recomputes the mode, which is on only while both names are
// set and makes the source coordinate fields read-only. DEACTIVATEDATEIEN clears both names and
// hands them to an open "DATEIKONF" window. Neither method changes anything while glFileRunning is
// set.
void DTAKOORDTRANS::setFileEngine(std::shared_ptr<FILEENGINE> engine) { ::setFileEngine(std::move(engine)); }

bool isSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    struct stat sa {}, sb {};
    const bool ea = ::stat(a.c_str(), &sa) == 0;
    const bool eb = ::stat(b.c_str(), &sb) == 0;
    // When both exist, device and inode decide, so a hard link or another spelling of the same
    // path still counts as the same file.
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // One existing and one missing can never be the same file.
    if (ea != eb)
        return false;
    // When neither exists yet, the resolved paths are compared as text.
    return platform::resolvedPath(a) == platform::resolvedPath(b);
}

bool isProtocolFile(const std::string& file) {
    if (file.empty())
        return false;
    std::string folder = gcProtocolDir;
    // The folder may lack its slash, so "logs" still gives "logs/protocol.log".
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string protocol = folder + "protocol.log";
    // The second test ignores ASCII case, so a not yet existing name differing only in case also
    // counts as the protocol.
    return isSameFile(file, protocol) ||
           text::lowerAscii(platform::resolvedPath(file)) == text::lowerAscii(platform::resolvedPath(protocol));
}

bool DTAKOORDTRANS::PRUEFEDATEINAME(bool lSource) {
    std::string& name = lSource ? fileSettings_._CDATEINAMEQ : fileSettings_._CDATEINAMEZ;
    const std::string& other = lSource ? fileSettings_._CDATEINAMEZ : fileSettings_._CDATEINAMEQ;
    // An empty name always passes, so clearing a side is never refused.
    if (name.empty())
        return true;
    int text = 0;
    if (isSameFile(name, other))
        text = 15;
    else if (isProtocolFile(name))
        text = 16;
    if (text == 0)
        return true;
    if (goMsg)
        goMsg->MELDUNGFEHLER(_ASPRACHE(text));
    // The rejected name is cleared, so DATEIMODUSSETZEN leaves file mode off for this side.
    name.clear();
    return false;
}

void DTAKOORDTRANS::DATEIMODUSSETZEN() {
    _LDATEIMODUS = !fileSettings_._CDATEINAMEQ.empty() && !fileSettings_._CDATEINAMEZ.empty();
    glFileMode = _LDATEIMODUS;
    for (SINGLELINEEDIT* edit : {oDCKOORDQX, oDCKOORDQY})
        if (edit)
            edit->READONLY(_LDATEIMODUS);
    if (gl3DMode && oDCELLHGTQ)
        oDCELLHGTQ->READONLY(_LDATEIMODUS);
}

bool DTAKOORDTRANS::takeFileName(bool lSource, const std::string& cFile) {
    if (glFileRunning)
        return false;
    if (!cFile.empty()) {
        // The name as the file system resolves it, never by its text: a
        // ".." after a link leads beside the link's target.
        const std::string full = platform::resolvedPath(cFile);
        (lSource ? fileSettings_._CDATEINAMEQ : fileSettings_._CDATEINAMEZ) = full;
        (lSource ? gcSourceDir : gcTargetDir) = platform::splitPath(full).dir;
    }
    // The check runs before the mode is set, so a rejected name never turns file mode on.
    const bool ok = PRUEFEDATEINAME(lSource);
    DATEIMODUSSETZEN();
    // An empty cFile only rechecks the kept name, and true needs a name still left on this side.
    return ok && !(lSource ? fileSettings_._CDATEINAMEQ : fileSettings_._CDATEINAMEZ).empty();
}

bool DTAKOORDTRANS::ACTIVATEDATEIQ(const std::string& cFile) { return takeFileName(true, cFile); }

void DTAKOORDTRANS::PROTOKOLLZEILE(const std::string& cLine) {
    if (fileEngine()) {
        KOORDTRANSRUNHOST host(*this);
        fileEngine()->SCHREIBEPROTOKOLLZEILE(host, cLine);
    }
}

bool DTAKOORDTRANS::ACTIVATEDATEIZ(const std::string& cFile) { return takeFileName(false, cFile); }

void DTAKOORDTRANS::DEACTIVATEDATEIEN() {
    // With nothing set there is nothing to clear, and the settings window is not asked to take
    // over.
    if (glFileRunning || (fileSettings_._CDATEINAMEQ.empty() && fileSettings_._CDATEINAMEZ.empty()))
        return;
    fileSettings_._CDATEINAMEQ.clear();
    fileSettings_._CDATEINAMEZ.clear();
    WINDOW* settings = nullptr;
    if (goShell && goShell->WINGET("DATEIKONF", &settings) && settings)
        if (auto* offer = dynamic_cast<UebernehmDateienOffer*>(settings))
            offer->UEBERNEHMDATEIEN();
    DATEIMODUSSETZEN();
}
