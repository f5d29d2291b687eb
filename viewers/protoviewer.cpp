/*
 * Builds the protocol viewer's text control and button row, and refreshes it by reading only the
 * tail of the protocol file. Partial lines are trimmed at both ends, so only whole lines appear,
 * and the view is then scrolled to the end.
 */
#include "viewers/protoviewer.h"

#include <optional>
#include <string>

#include "foundation/notify.h"
#include "platform/controls.h"
#include "platform/fileio.h"
#include "shell/winshell.h"
#include "viewers/textviewers.h"

namespace {

constexpr const char* kSection = "TextProtoViewer";

}  // namespace

DTATEXTPROTO::DTATEXTPROTO(WINDOW* oOwner, const std::string& cFileName) : DTAVIEWERBASIS(oOwner) {
    if (goShell)
        goShell->REGISTERCHILD(this, "TEXTPROTO", 2, "pvx_LogFile", 1);
    _CFILENAME = cFileName;
    PROFILLADEN();

    PUSHBUTTON* butFont = makeRowButton("BUTFONT", 121);
    PUSHBUTTON* butAktual = makeRowButton("BUTAKTUAL", 122);
    FIXEDTEXT* spacer = makeSpacer(123);
    const CloseHelpPrint buttons = makeCloseHelpPrintButtons(124);
    _OMLETEXT = createControl<MULTILINEEDIT>(131, POINT{0, 0}, DIMENSION{0, 0}, std::string(), kViewerTextViewStyle);
    setUpTextView(_OMLETEXT);
    setHelpTopic("a_logfile");
    // The shown text as it stands.
    printWith([this]() -> std::optional<std::string> {
        if (!_OMLETEXT)
            return std::nullopt;
        return _OMLETEXT->TEXTVALUE();
    });

    addRowControl(butFont, kViewerLeftGroup);
    addRowControl(butAktual, kViewerLeftGroup);
    addRowControl(spacer, kViewerLeftGroup);
    finishTextViewer(buttons, _OMLETEXT);
}

DTATEXTPROTO::~DTATEXTPROTO() {
    if (!isDestroyed())
        DESTROY();
}

void DTATEXTPROTO::PROFILLADEN() {
    loadTextProfile(kSection, "Lucida Sans Unicode", 10, _OTEXTFONT, _CTEXTFONT);
}

void DTATEXTPROTO::PROFILSICHERN() {
    saveTextProfile(kSection, _CTEXTFONT);
}

void DTATEXTPROTO::DESTROY() {
    if (isDestroyed())
        return;
    destroyTextViewer();
    _OMLETEXT = nullptr;
}

void DTATEXTPROTO::BUTAKTUAL() {
    if (isDestroyed())
        return;
    const platform::FileHandle h = openViewedFile();
    // A file that cannot be opened leaves the previous text as it was.
    if (h == platform::invalidFile)
        return;
    // The last kMaxBytes bytes; a shorter file from its start.
    if (platform::seekFile(h, -static_cast<std::int64_t>(kMaxBytes), 2) < 0)
        platform::seekFile(h, 0, 0);
    // When the file is shorter than kMaxBytes, the backward seek fails and reading starts at
    // offset 0. A 2000-byte file is therefore read whole and gives a buffer below kMaxBytes.
    std::string buffer = textview::readUpTo(h, kMaxBytes);
    if (!buffer.empty()) {
        // A full buffer is taken as a read that began inside the file, so the notice is shown and
        // the text up to the first newline is dropped.
        if (buffer.size() == kMaxBytes) {
            if (goMsg)
                goMsg->MELDUNGHINWEIS(_ASPRACHE(kTextShownInPart));
            // The first line is incomplete.
            const std::size_t lf = buffer.find('\n');
            if (lf != std::string::npos)
                buffer.erase(0, lf + 1);
        }
        // The last line may still be being written: only complete lines.
        buffer.resize(textview::keepBeforeLastLineEnd(buffer));
        if (_OMLETEXT)
            _OMLETEXT->TEXTVALUE(buffer);
    }
    // Focus and scrolling happen even after an empty read, so the view stays at the last line.
    if (_OMLETEXT) {
        _OMLETEXT->SETFOCUS();
        _OMLETEXT->scrollToLastLine();
    }
    // The handle is closed only here, after the text has been set.
    platform::closeFile(h);
}
