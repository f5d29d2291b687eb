/*
 * Builds the window-output dialog: a template row of three buttons, then at run time one check box
 * per listed window and, in save mode, a GIF/BMP radio pair, with the client grown to make room
 * above the buttons. The constructor fetches the texts first, then fills the list from the shell
 * and its child-window registry, then focuses the first box and centres the dialog. GETFOLDER asks
 * for the target folder through browseForFolder, which a FolderBrowser set by setFolderBrowser
 * answers instead of the desktop dialog. CLOSE removes the run-time controls before the base class
 * closes.
 */
#include "printing/dlgfenout.h"

#include "foundation/placement.h"
#include "foundation/resources.h"
#include "platform/ansi.h"
#include "platform/filedialog.h"
#include "platform/helpviewer.h"
#include "platform/widgetops.h"
#include "shell/config.h"
#include "shell/menucommands.h"
#include "shell/startup.h"
#include "shell/winshell.h"

// ---------------------------------------------------------------- the folder choice

namespace {

// Texts of the window: the image kinds, the folder dialog caption and the
// main window's row.
constexpr int kTextGif = 2;
constexpr int kTextBmp = 3;
constexpr int kTextFolderCaption = 4;
constexpr int kTextMainWindow = 5;

// A function-local static, so the browser exists from its first use; it stays empty until
// setFolderBrowser gives it one.
FolderBrowser& folderBrowser() {
    static FolderBrowser browser;
    return browser;
}

}  // namespace

// Passing an empty function brings back the desktop dialog, because browseForFolder tests the
// stored function before calling it.
void setFolderBrowser(FolderBrowser browser) {
    folderBrowser() = std::move(browser);
}

std::optional<std::string> browseForFolder(const FOLDERREQUEST& request) {
    if (folderBrowser())
        return folderBrowser()(request);
    return platform::chooseFolder(request.owner, request.title, request.startFolder);
}

// ---------------------------------------------------------------- layout

const platform::DialogTemplate& DLGFENOUT_VO::dialogTemplate() {
    using namespace platform;
    // Built once, on the first call, and shared by every dialog; the constructor finds the buttons
    // by the names SELECTHILFE, SELECTABBRECHEN and SELECTWEITER.
    static const DialogTemplate tpl = [] {
        DialogTemplate t = dialogTemplateHead("dlgFenOut_vo", MODAL_DIALOG_STYLE, 235, 17);
        const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        const FONT bold8("Arial", 8, true);
        t.controls = {
            {100, ControlKind::PushButton, "SELECTHILFE", button, 0, 2, 2, 70, 15, bold8, "Hilfe", ""},
            {101, ControlKind::PushButton, "SELECTABBRECHEN", button, 0, 82, 2, 70, 15, bold8, "Abbrechen", ""},
            {102, ControlKind::PushButton, "SELECTWEITER", button, 0, 162, 2, 70, 15, bold8, "Ausgeben", ""},
        };
        return t;
    }();
    return tpl;
}

// The lambdas call the virtual handlers only when a button is used, after construction has ended,
// so a DLGFENOUT reaches its own overrides rather than the empty ones.
DLGFENOUT_VO::DLGFENOUT_VO(WINDOW* oOwner) : DIALOGWINDOW(oOwner, true) {
    const platform::TemplateControls made = platform::buildDialogTemplate(*this, dialogTemplate());
    oDCSELECTHILFE = made.get<PUSHBUTTON>("SELECTHILFE");
    oDCSELECTABBRECHEN = made.get<PUSHBUTTON>("SELECTABBRECHEN");
    oDCSELECTWEITER = made.get<PUSHBUTTON>("SELECTWEITER");
    SETICONSM(ICOAPP_VO());
    bindCommand("SELECTHILFE", [this] { SELECTHILFE(); });
    bindCommand("SELECTABBRECHEN", [this] { SELECTABBRECHEN(); });
    bindCommand("SELECTWEITER", [this] { SELECTWEITER(); });
}

// ---------------------------------------------------------------- logic

namespace {

// The run-time controls, in pixels of the client area.
constexpr int kRowHeight = 18;
constexpr int kRowPitch = 19;
constexpr int kMargin = 5;
constexpr int kRadioGap = 5;

FONT rowFont() {
    return FONT("Microsoft Sans Serif", 8, true);
}

}  // namespace

DLGFENOUT::DLGFENOUT(WINDOW* oOwner, uint16_t nMode) : DLGFENOUT_VO(oOwner) {
    _NMODUS = nMode;
    // The texts first: the run-time controls take their captions from them
    // and have no language-file entries of their own.
    SPRACHE();
    FORMATFENOUT();
    if (!_ACHECKBOXEN.empty())
        _ACHECKBOXEN.front()->SETFOCUS();
    FENAUFFENZENTRIEREN(*this);
}

void DLGFENOUT::SPRACHE() {
    _ASPRACHE = applyLanguageTexts(*this);
}

void DLGFENOUT::FORMATFENOUT() {
    // The list is rebuilt from empty and the main row always comes first, so index 0 of the rows
    // and of the check boxes is the main window.
    _AFENSTERLISTE.clear();
    _AFENSTERLISTE.push_back(
        {gcProductTitle + " " + gcVersion + " " + _ASPRACHE(kTextMainWindow), goShell, "pvx_MainWin", 1, 0});
    if (goShell) {
        for (int n = 1; n <= goShell->WINCOUNT(); ++n) {
            WINDOW* window = nullptr;
            int kind = 0, printKind = 0;
            std::string imageName;
            // Windows the registry cannot name, or that are not visible now, get no row and no
            // check box.
            if (!goShell->WININDEX(n, &window, nullptr, &kind, &imageName, &printKind) || !window ||
                !window->ISVISIBLE())
                continue;
            // Fractal windows go on paper as pictures of their form.
            if (_NMODUS == 0 && kind == 3)
                printKind = 1;
            _AFENSTERLISTE.push_back({window->CAPTION(), window, imageName, printKind, kind});
        }
    }
    _NANZAHL = static_cast<uint16_t>(_AFENSTERLISTE.size());
    _ACHECKBOXEN.clear();

    const int width = CANVASAREA().WIDTH - 2 * kMargin;
    // Three rows give 3 * 19 - 1 = 56 pixels; save mode adds 2 * 19 + 5 = 43 for the radio pair,
    // 99 in all, and every button moves down by that same amount.
    int growth = _NANZAHL * kRowPitch - 1;
    if (_NMODUS == 1)
        growth += 2 * kRowPitch + kRadioGap;
    // The client grows: the frame is not known before the dialog is shown,
    // so an outer size set now would lose the title bar's height later.
    const BOUNDINGBOX client = CANVASAREA();
    platform::resizeWindowWidget(*this, client.WIDTH, client.HEIGHT + growth);
    for (PUSHBUTTON* button : {oDCSELECTHILFE, oDCSELECTABBRECHEN, oDCSELECTWEITER}) {
        const BOUNDINGBOX box = button->boundsFromTop();
        button->setBoundsFromTop(box.X, box.Y + growth, box.WIDTH, box.HEIGHT);
    }

    for (int i = 1; i <= _NANZAHL; ++i) {
        auto* box = createControl<CHECKBOX>(170 + i, POINT{}, DIMENSION{}, _AFENSTERLISTE[i - 1].caption,
                                            platform::BS_AUTOCHECKBOX | platform::WS_TABSTOP | platform::WS_VISIBLE);
        box->setBoundsFromTop(kMargin, kRowPitch * (i - 1) + 1, width, kRowHeight);
        box->SETFONT(rowFont());
        box->CHECKED(_NANZAHL == 1);
        box->SHOW();
        _ACHECKBOXEN.push_back(box);
    }

    if (_NMODUS == 1) {
        _ARADIOBUTTONS.clear();
        auto* gif = createControl<RADIOBUTTON>(
            190, POINT{}, DIMENSION{}, _ASPRACHE(kTextGif),
            platform::BS_AUTORADIOBUTTON | platform::WS_GROUP | platform::WS_TABSTOP | platform::WS_VISIBLE);
        // The pair sits below the last check box: with three rows the GIF button starts at 63 and
        // the BMP button at 82, and GIF is the one pressed at first.
        gif->setBoundsFromTop(kMargin, kRowPitch * _NANZAHL + 6, width, kRowHeight);
        gif->SETFONT(rowFont());
        auto* bmp = createControl<RADIOBUTTON>(191, POINT{}, DIMENSION{}, _ASPRACHE(kTextBmp),
                                               platform::BS_AUTORADIOBUTTON | platform::WS_VISIBLE);
        bmp->setBoundsFromTop(kMargin, kRowPitch * _NANZAHL + 25, width, kRowHeight);
        bmp->SETFONT(rowFont());
        gif->PRESSED(true);
        bmp->PRESSED(false);
        gif->SHOW();
        bmp->SHOW();
        _ARADIOBUTTONS = {gif, bmp};
    }
}

// The start folder is gcImageDir up to and including its last slash, so "a/b/c" gives "a/b/", and
// a value without any slash starts the dialog with no folder.
std::string DLGFENOUT::GETFOLDER() {
    // The folder part of the last image folder.
    std::string start = gcImageDir;
    const std::size_t slash = start.find_last_of('/');
    start = slash == std::string::npos ? std::string() : start.substr(0, slash + 1);

    FOLDERREQUEST request;
    request.owner = this;
    request.title = gcProductTitle + " -- " + _ASPRACHE(kTextFolderCaption);
    request.startFolder = start;
    const std::optional<std::string> chosen = browseForFolder(request);
    if (!chosen || chosen->empty())
        return "";
    // The path keeps its case: the file system tells names apart by it.
    std::string folder = *chosen;
    // The empty answer has already returned, so back() has a character to read; the slash is added
    // only when missing, so callers can append a file name directly.
    if (folder.back() != '/')
        folder += '/';
    gcImageDir = folder;
    return folder;
}

void DLGFENOUT::SELECTHILFE() {
    if (!goShell)
        return;
    if (_NMODUS == 0)
        goShell->showHelp("a_auswahldrucken", platform::HelpLookup::alink);
    else if (_NMODUS == 1)
        goShell->showHelp("a_auswahlgraphik", platform::HelpLookup::alink);
}

void DLGFENOUT::SELECTABBRECHEN() {
    ENDDIALOG(0);
}

void DLGFENOUT::CLOSE() {
    // The run-time controls are destroyed before the lists are cleared, and the base CLOSE runs
    // last.
    for (CHECKBOX* box : _ACHECKBOXEN) destroyControl(box);
    if (_NMODUS == 1)
        for (RADIOBUTTON* radio : _ARADIOBUTTONS) destroyControl(radio);
    _ASPRACHE = LanguageTexts();
    _AFENSTERLISTE.clear();
    _ACHECKBOXEN.clear();
    _ARADIOBUTTONS.clear();
    DLGFENOUT_VO::CLOSE();
}

void openDlgFenOut(WINDOW& oOwner, uint16_t nMode) {
    // The dialog lives in this frame and is destroyed when SHOW returns, which relies on SHOW
    // returning only after the modal dialog has ended.
    DLGFENOUT dialog(&oOwner, nMode);
    dialog.SHOW();
}

void installWindowOutput() {
    setDialogOpener("PRODRUCKEN", [](WINDOW& owner) { openDlgFenOut(owner, 0); });
    setDialogOpener("PROSPEICHERN", [](WINDOW& owner) { openDlgFenOut(owner, 1); });
}
