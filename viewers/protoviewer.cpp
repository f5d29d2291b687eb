#include "viewers/protoviewer.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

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
    PUSHBUTTON* butBeenden = makeRowButton("BUTBEENDEN", 124);
    PUSHBUTTON* butHilfe = makeRowButton("BUTHILFE", 125);
    PUSHBUTTON* butDrucken = makeRowButton("BUTDRUCKEN", 126);
    _OMLETEXT = createControl<MULTILINEEDIT>(
        131, POINT{0, 0}, DIMENSION{0, 0}, std::string(),
        platform::ES_MULTILINE | platform::WS_VSCROLL | platform::WS_HSCROLL | platform::ES_READONLY |
            platform::WS_BORDER | platform::WS_TABSTOP | platform::WS_VISIBLE);
    HYPERLABEL label;
    label.NAME = "MLETEXT";
    _OMLETEXT->SETHYPERLABEL(label);
    _OMLETEXT->SETFONT(_OTEXTFONT);
    _OMLETEXT->SHOW();

    addRowControl(butFont, kViewerLeftGroup);
    addRowControl(butAktual, kViewerLeftGroup);
    addRowControl(spacer, kViewerLeftGroup);
    addRowControl(butBeenden, kViewerRightGroup);
    addRowControl(butHilfe, kViewerRightGroup);
    addRowControl(butDrucken, kViewerRightGroup);
    addRowControl(_OMLETEXT, kViewerView);

    SPRACHE();
    TOOLTIPNEU();
    BUTAKTUAL();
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
    PROFILSICHERN();
    _OTEXTFONT = FONT();
    if (goShell)
        goShell->REMOVECHILD(this);
    DTAVIEWERBASIS::DESTROY();
    _OMLETEXT = nullptr;
}

void DTATEXTPROTO::BUTHILFE() {
    showHelpTopic("a_logfile");
}

void DTATEXTPROTO::BUTFONT() {
    if (chooseFont(_OTEXTFONT, _CTEXTFONT) && _OMLETEXT)
        _OMLETEXT->SETFONT(_OTEXTFONT);
}

void DTATEXTPROTO::BUTDRUCKEN() {
    if (_OMLETEXT)
        printText(_OMLETEXT->TEXTVALUE());
}

void DTATEXTPROTO::BUTAKTUAL() {
    if (isDestroyed())
        return;
    const platform::FileHandle h = _CFILENAME.empty()
                                       ? platform::invalidFile
                                       : platform::openFile(_CFILENAME, platform::FileAccess::read);
    if (h == platform::invalidFile) {
        if (goMsg)
            goMsg->MELDUNGFEHLER(_ASPRACHE(2));
        return;
    }
    // The last kMaxBytes bytes; a shorter file from its start.
    if (platform::seekFile(h, -static_cast<std::int64_t>(kMaxBytes), 2) < 0)
        platform::seekFile(h, 0, 0);
    std::string buffer = textview::readUpTo(h, kMaxBytes);
    if (!buffer.empty()) {
        if (buffer.size() == kMaxBytes) {
            if (goMsg)
                goMsg->MELDUNGHINWEIS(_ASPRACHE(3));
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
    if (_OMLETEXT) {
        _OMLETEXT->SETFOCUS();
        if (auto* e = qobject_cast<QPlainTextEdit*>(_OMLETEXT->HANDLE())) {
            e->moveCursor(QTextCursor::End);
            e->ensureCursorVisible();
            if (QScrollBar* bar = e->verticalScrollBar())
                bar->setValue(bar->maximum());
        }
    }
    platform::closeFile(h);
}
