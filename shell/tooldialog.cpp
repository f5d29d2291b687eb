/*
 * Implements the shared frame of the tool dialogs together with two helpers they use: a lenient
 * number parser and reading and writing of line-based definition files. TOOLDIALOG joins the shell
 * registry and checks its menu item in the constructor, and leaves both again in BEENDEN or,
 * failing that, in the destructor. registered_ makes sure this happens only once. The frame steps
 * read the program-wide colours, brushes and tool-tip switch, and they keep the window's place
 * under the row's ini section. The editing dialogs apply pending entries on CLOSE and DEACTIVATE,
 * using the tracked focused edit.
 */
#include "shell/tooldialog.h"

#include <algorithm>
#include <charconv>

#include "controls/menuextra.h"
#include "controls/prnstring.h"
#include "controls/statusbar2.h"
#include "foundation/codepages.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "foundation/text.h"
#include "platform/fileio.h"
#include "platform/menu.h"
#include "platform/messagebox.h"
#include "platform/widgetops.h"
#include "shell/config.h"
#include "shell/menucommands.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/winshell.h"

// ---------------------------------------------------------------- numbers

double numberOfText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // start covers the sign so that from_chars sees it; for " -12.5x" the scan stops at 'x' and
    // from_chars reads "-12.5".
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digitsFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // A fraction alone counts as a number (".5" gives 0.5), while a sign with no digits ("-",
    // "+.") gives 0.
    bool digits = i > digitsFrom;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fracFrom = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        digits = digits || i > fracFrom;
    }
    if (!digits)
        return 0.0;
    // from_chars does not take a leading '+', so it is skipped; the '-' stays in the parsed range.
    if (text[start] == '+')
        ++start;
    double value = 0.0;
    const auto r = std::from_chars(text.data() + start, text.data() + i, value);
    // An out-of-range value also lands here and yields 0 rather than infinity.
    if (r.ec != std::errc())
        return 0.0;
    return value;
}

// ---------------------------------------------------------------- definition files

namespace deffile {

ReadResult readLines(const std::string& path, const std::string& cKindLine, std::size_t nLines,
                     std::vector<std::string>& lines) {
    std::string text;
    // The checks run in order (open, size, NUL byte, line length, kind line), and lines is left
    // untouched by any failure.
    const platform::LimitedRead got = platform::readFileLimited(path, kMaxFileSize, text);
    if (got == platform::LimitedRead::cannotOpen)
        return ReadResult::cannotOpen;
    if (got == platform::LimitedRead::tooLarge || text.find('\0') != std::string::npos)
        return ReadResult::wrongKind;
    std::vector<std::string> read = text::splitLines(text);
    for (const std::string& line : read)
        if (line.size() > kMaxLineLength)
            return ReadResult::wrongKind;
    if (read.empty() || read.front() != cKindLine)
        return ReadResult::wrongKind;
    // Short files are padded with empty lines up to nLines; longer files keep all their lines.
    if (read.size() < nLines)
        read.resize(nLines);
    lines = std::move(read);
    return ReadResult::ok;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += text::oneLine(line) + "\r\n";
    return platform::replaceFileContents(path, text);
}

}  // namespace deffile

// ---------------------------------------------------------------- the frame

namespace {

// The last control whose description the hover put into the status bar,
// per dialog class: a repeat from the same control changes nothing.
std::map<std::string, const CONTROL*>& lastHovered() {
    static std::map<std::string, const CONTROL*> last;
    return last;
}

void showStatusText(const CONTROL& from) {
    if (goShell && goShell->statusBar())
        goShell->statusBar()->CONTROLTEXT(from.GETHYPERLABEL().DESCRIPTION, from);
}

}  // namespace

TOOLDIALOG::TOOLDIALOG(WINDOW* oOwner, const platform::DialogTemplate& tpl, ToolDialogRow row)
    : GDIALOGWINDOW(oOwner, &tpl, false), row_(std::move(row)) {
    SETICONSM(ICOAPP_VO());
    if (row_.resizable)
        SETSTYLE(platform::WS_THICKFRAME, true);
    bindCommand("BUTHILFE", [this] { BUTHILFE(); });
    bindCommand("BUTBEENDEN", [this] { BUTBEENDEN(); });
    if (row_.editing)
        bindCommand("BUTKONFIGURATION", [this] { BUTKONFIGURATION(); });
    // The status bar shows the description of the control the mouse enters.
    platform::watchControlHover(*this, [this](CONTROL& c) {
        // The entry is keyed by class name, so dialogs of one class share it; the pointer is only
        // compared, never dereferenced, and BEENDEN erases it.
        auto& last = lastHovered()[CLASSNAME()];
        if (last != &c) {
            last = &c;
            if (c.HASHYPERLABEL() && !c.GETHYPERLABEL().DESCRIPTION.empty())
                showStatusText(c);
        }
    });
    // Steps 2 and 3 of the opening: the registry and the menu check mark.
    if (goShell) {
        // Registration happens only when a shell exists; registered_ then tells BEENDEN and the
        // destructor that there is something to undo.
        goShell->REGISTERCHILD(this, row_.key, 1, row_.imageName, 1);
        registered_ = true;
        if (goShell->menu())
            goShell->menu()->CHECKITEM(SYMBOL(row_.menuItem));
    }
}

TOOLDIALOG::~TOOLDIALOG() {
    // A dialog released without its close still leaves the registry, so
    // that no broadcast reaches a released window.
    if (registered_ && goShell) {
        goShell->REMOVECHILD(this);
        if (goShell->menu())
            goShell->menu()->UNCHECKITEM(SYMBOL(row_.menuItem));
    }
}

void TOOLDIALOG::openFrame() {
    FARBENNEU();
    TOOLTIPNEU();
    PROFILLADEN();
    SPRACHE();
}

void TOOLDIALOG::finishOpening() {
    opened_ = true;
    // opened_ is set before RESIZE so that a RESIZE handler checking opened() lays out the
    // controls for this canvas.
    const BOUNDINGBOX canvas = CANVASAREA();
    RESIZE(DIMENSION{canvas.WIDTH, canvas.HEIGHT});
}

void TOOLDIALOG::SPRACHE() {
    _ASPRACHE = applyLanguageTexts(*this);
    if (!row_.resizable)
        PAINTNEW();
}

void TOOLDIALOG::FARBENNEU() {
    // brushIndex is 1-based: 2 takes gaBrushes[1]. An index of 0 or past the end gives no colour,
    // but the dialog is still repainted.
    const std::size_t n = static_cast<std::size_t>(row_.brushIndex);
    if (n >= 1 && n <= gaBrushes.size()) {
        const BRUSH& brush = gaBrushes[n - 1];
        // Controls are recoloured only when the hollow flag or colour differs from the last one
        // applied. groupBrush_ changes only if the group was non-empty, so an empty group is tried
        // again on the next call.
        const bool same = groupBrush_ && groupBrush_->ISHOLLOW() == brush.ISHOLLOW() &&
                          groupBrush_->color() == brush.color();
        const std::vector<CONTROL*>& group = colourGroup();
        if (!same && !group.empty()) {
            for (CONTROL* c : group)
                if (c)
                    c->BACKGROUND(brush);
            groupBrush_ = brush;
        }
    }
    PAINTNEW();
}

void TOOLDIALOG::TOOLTIPNEU() {
    for (CONTROL* c : GETALLCHILDREN()) c->USEHLFORTOOLTIP(glTooltips);
}

void TOOLDIALOG::PROFILLADEN() {
    const std::string value = GETINISTRING(row_.iniSection, "Ansicht", configFile());
    if (value.empty()) {
        // Without a saved place the dialog is put at 50,50.
        FENAUFFENPOSITIONIEREN(*this, 50, 50);
        return;
    }
    const WINDOWPLACE p = parsePlace(value);
    // Fixed-size dialogs take only the saved position, without clamping; their saved size is
    // ignored.
    if (!row_.resizable) {
        FENAUFFENPOSITIONIEREN(*this, p.x, p.y);
        return;
    }
    // Negative coordinates become 0 and the size gets floors. For example, a saved width of 150
    // with minWidth 200 opens at 200, and a saved height of 120 opens at 200.
    FENAUFFENPOSITIONIEREN(*this, std::max(0, p.x), std::max(0, p.y), std::max(row_.minWidth, p.width),
                           std::max(200, p.height));
}

void TOOLDIALOG::PROFILSICHERN() {
    // Nothing is written while minimized or before a window exists, so the ini keeps the last
    // place saved.
    if (ISICONIC() || !HANDLE())
        return;
    const POINT o = ORIGIN();
    const DIMENSION s = SIZE();
    WRITEINISTRING(row_.iniSection, "Ansicht", formatPlace({o.X, o.Y, s.WIDTH, s.HEIGHT}, row_.resizable),
                   configFile());
}

void TOOLDIALOG::PAINT(GRAPHICS* oGraphics) {
    GRAPHICS* g = oGraphics ? oGraphics : _OGRAPHICS.get();
    // The gradient needs all five user colours and uses the fourth and fifth; an emptied colour
    // vector paints nothing.
    if (!g || ISICONIC() || !ISVISIBLE() || gaColours.size() < 5)
        return;
    g->SETBACKGROUNDCOLOR(gaColours[3]);
    g->SETGRADIENTCOLOR(gaColours[4]);
    g->PAINTSPOTCANVAS(gnGradient, gnGradientDir);
}

void TOOLDIALOG::STATUSDESC(CONTROL* oControl) {
    if (oControl && oControl->HASHYPERLABEL())
        showStatusText(*oControl);
}

void TOOLDIALOG::BUTHILFE() {
    if (goShell)
        goShell->showHelp(row_.helpTopic);
    else
        showHelpTopic(row_.helpTopic);
}

void TOOLDIALOG::BUTBEENDEN() {
    ENDWINDOW();
}

void TOOLDIALOG::commitPendingEdit() {
    // Moving the focus normally brings a focus-loss event that clears focusedEdit_. If it is still
    // set afterwards, no focus moved, and the loss event is built by hand.
    if (auto* close = control<PUSHBUTTON>("BUTBEENDEN"))
        if (close->HANDLE())
            close->SETFOCUS();
    // Where the window system moved no focus (an inactive window), the
    // edit being left is committed here.
    if (SINGLELINEEDIT* edit = focusedEdit_) {
        CONTROLEVENT lost{edit, edit->GETHYPERLABEL().NAME, false};
        EDITFOCUSCHANGE(lost);
    }
}

void TOOLDIALOG::CLOSE() {
    // Once BEENDEN has run, a further close does nothing, and the base close is not repeated
    // either.
    if (ended_)
        return;
    if (row_.editing) {
        // The entry being edited is committed before the unsaved check, so that it is included in
        // the apply.
        commitPendingEdit();
        if (!_LGESPEICHERT)
            SPEICHERN();
    }
    BEENDEN();
    GDIALOGWINDOW::CLOSE();
}

void TOOLDIALOG::BEENDEN() {
    if (ended_)
        return;
    // ended_ is set first so that anything called from here cannot start a second end.
    ended_ = true;
    PROFILSICHERN();
    if (registered_ && goShell) {
        registered_ = false;
        goShell->REMOVECHILD(this);
        if (goShell->menu())
            goShell->menu()->UNCHECKITEM(SYMBOL(row_.menuItem));
    }
    // Dropping the colour group leaves FARBENNEU nothing to recolour after the end.
    _AEINGABEFELDER.clear();
    lastHovered().erase(CLASSNAME());
}

void TOOLDIALOG::DEACTIVATE() {
    GDIALOGWINDOW::DEACTIVATE();
    // The base deactivation always runs; apply only for an editing dialog that has not ended and
    // is visible.
    if (!row_.editing || ended_ || !ISVISIBLE())
        return;
    commitPendingEdit();
    if (!_LGESPEICHERT)
        SPEICHERN();
}

void TOOLDIALOG::EDITFOCUSCHANGE(CONTROLEVENT& event) {
    GDIALOGWINDOW::EDITFOCUSCHANGE(event);
    // Only single-line edits are tracked; other controls get the base handling alone.
    auto* edit = dynamic_cast<SINGLELINEEDIT*>(event.control);
    if (!edit)
        return;
    if (event.GOTFOCUS) {
        focusedEdit_ = edit;
        editGainedFocus(edit);
    } else {
        // A loss from an edit other than the tracked one leaves the tracking as it is.
        if (focusedEdit_ == edit)
            focusedEdit_ = nullptr;
        editLostFocus(edit);
    }
}

void TOOLDIALOG::BUTKONFIGURATION() {
    openDlgKonfig(this, _CKOMMENTAR);
}

int TOOLDIALOG::frameWidth() const {
    // With an outer width of 420 and a canvas right edge of 404, the result is 16.
    return SIZE().WIDTH - CANVASAREA().RIGHT();
}

bool TOOLDIALOG::enforceMinimumSize(int nMinHeight, int nMinWidth) {
    const DIMENSION s = SIZE();
    // Height is checked first; when it is raised, the width is left for a later call.
    if (s.HEIGHT < nMinHeight) {
        SIZE(DIMENSION{s.WIDTH, nMinHeight});
        const POINT o = ORIGIN();
        const int screenHeight = platform::screenInfo().primaryHeight;
        // With screen height 1080, origin y 900 and minimum height 300, 1080−900−300 = −120, so
        // the window moves up to y 780. An unknown screen height of 0 skips the move.
        if (screenHeight > 0 && screenHeight - o.Y - nMinHeight < 0)
            ORIGIN(POINT{o.X, screenHeight - nMinHeight});
        return true;
    }
    if (s.WIDTH < nMinWidth) {
        SIZE(DIMENSION{nMinWidth, s.HEIGHT});
        return true;
    }
    return false;
}

void TOOLDIALOG::printText(const std::string& cTitle, const std::string& cText) {
    if (goShell)
        goShell->printPlainText(cTitle, cText);
}

// ---------------------------------------------------------------- definition file steps

std::string TOOLDIALOG::askDefinitionFile(const deffile::Kind& kind, bool lSave) {
    // The caption reads "<product title> -- <dialog text>", with the text picked by the open/save
    // flag.
    const std::string caption = gcProductTitle + " -- " + _ASPRACHE(lSave ? kind.saveCaption : kind.openCaption);
    const std::vector<std::string> patterns{kind.pattern, "*.*"};
    const std::vector<std::string> names{_ASPRACHE(kind.filterOwn), _ASPRACHE(kind.filterAll)};
    return lSave ? settingsFileToSave(this, kind.pattern, caption, patterns, names)
                 : settingsFileToLoad(this, kind.pattern, caption, patterns, names);
}

void TOOLDIALOG::reportDefinitionFile(const std::string& path, int nText) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(CONVUTF82ANSI(path) + ": " + _ASPRACHE(nText));
}

bool TOOLDIALOG::readDefinitionLines(const deffile::Kind& kind, const std::string& path,
                                     std::vector<std::string>& lines) {
    // Each failure shows its own notice from the kind; true only for ok.
    switch (deffile::readLines(path, kind.kindLine, kind.nLines, lines)) {
    case deffile::ReadResult::cannotOpen:
        reportDefinitionFile(path, kind.cannotOpen);
        return false;
    case deffile::ReadResult::wrongKind:
        reportDefinitionFile(path, kind.wrongFile);
        return false;
    case deffile::ReadResult::ok:
        break;
    }
    return true;
}

bool TOOLDIALOG::writeDefinitionLines(const deffile::Kind& kind, const std::string& path,
                                      const std::vector<std::string>& lines, const std::string& cDescription) {
    if (!deffile::writeLines(path, lines)) {
        reportDefinitionFile(path, kind.cannotOpen);
        return false;
    }
    // The description is taken only after a successful write.
    _CKOMMENTAR = cDescription;
    return true;
}

bool askYesNo(WINDOW* owner, const std::string& text) {
    // Any answer other than Yes, including closing the box, counts as No.
    return platform::messageBox(owner, gcProductTitle, text, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
           platform::IDYES;
}
