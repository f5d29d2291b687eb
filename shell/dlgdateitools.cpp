/*
 * Provides a dialog for choosing, for text and dBase files, either the internal viewer or an
 * external editor program, and for choosing the protocol folder. It also provides a folder chooser
 * that an installed handler can replace. DLGEDITOR_VO builds the controls once from a static
 * template, looks them up by name and binds the push buttons to handlers. DLGEDITOR fills the
 * fields from the globals and remembers those values, then on EDITWEITER tests only the fields the
 * user changed and writes accepted values back to glTextIntern, gcTextEditor, glDBaseIntern,
 * gcDBaseEditor and gcProtocolDir. Fields show ANSI text and are converted to UTF-8 before any
 * test.
 */
#include "shell/dlgdateitools.h"

#include "controls/opensavedialog.h"
#include "foundation/codepages.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "foundation/strings.h"
#include "foundation/text.h"
#include "platform/ansi.h"
#include "platform/filedialog.h"
#include "shell/config.h"
#include "shell/startup.h"

// ---------------------------------------------------------------- folder chooser

namespace {

// Texts of the file tools window: the captions of the program and folder
// searches, the file types of the program search, and the refusals.
constexpr int kTextTextEditorCaption = 2;
// These numbers index _ATEXTE, the language texts that SPRACHE loads for this window.
constexpr int kTextDbaseEditorCaption = 3;
constexpr int kTextFolderCaption = 4;
constexpr int kTextFilterPrograms = 5;
constexpr int kTextFilterAll = 6;
constexpr int kTextNoSuchProgram = 7;
constexpr int kTextNoSuchFolder = 8;

FolderDialogHandler& folderHandler() {
    // As a function-local static, the handler is created on first use, whatever the order in which
    // files are initialised. While it is empty, SHOW uses the platform dialog.
    static FolderDialogHandler handler;
    return handler;
}

std::string realFolderDialog(WINDOW* oOwner, const std::string& cTitle, const std::string& cStartFolder) {
    // When the platform dialog returns no folder, the result is an empty string, which the callers
    // treat as no choice.
    return platform::chooseFolder(oOwner, cTitle, cStartFolder, true).value_or(std::string());
}

}  // namespace

void setFolderDialogHandler(FolderDialogHandler handler) {
    // Installing an empty handler sends SHOW back to the platform dialog.
    folderHandler() = std::move(handler);
}

STANDARDFOLDERDIALOG::STANDARDFOLDERDIALOG(WINDOW* oOwner, const std::string& cTitle,
                                           const std::string& cStartFolder)
    : owner_(oOwner), title_(cTitle), start_(cStartFolder) {}

void STANDARDFOLDERDIALOG::SHOW() {
    // The result is stored in folder_ each time, so a second SHOW replaces the first choice.
    folder_ =
        folderHandler() ? folderHandler()(owner_, title_, start_) : realFolderDialog(owner_, title_, start_);
}

// ---------------------------------------------------------------- layout

namespace {

std::string withSlash(const std::string& folder) {
    // For example, "C:/Logs" becomes "C:/Logs/", and an empty folder gives "/"; EDITWEITER calls
    // this only for a non-empty folder.
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

const platform::DialogTemplate& DLGEDITOR_VO::dialogTemplate() {
    using namespace platform;
    // The lambda runs once on first use, and every dialog shares the result. The name in each
    // control's third field is the key that the constructor's get<> and bindCommand calls must
    // match.
    static const DialogTemplate tpl = [] {
        DialogTemplate t =
            dialogTemplateHead("DLGEDITOR_VO", MODAL_DIALOG_STYLE, 250, 157, "Auswahl von Dateiwerkzeugen");
        const uint32_t visible = WS_CHILD | WS_VISIBLE;
        const uint32_t button = visible | WS_TABSTOP | BS_PUSHBUTTON;
        const uint32_t check = visible | WS_TABSTOP | BS_AUTOCHECKBOX;
        const uint32_t edit = visible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        const FONT bold8("Arial", 8, true);
        const FONT bold10("Arial", 10, true);
        t.controls = {
            {100, ControlKind::GroupBox, "GROUPTEXT", visible | BS_GROUPBOX, 0, 4, 4, 242, 44, bold8,
             "Browser zur Anzeige von Textdateien", ""},
            {101, ControlKind::CheckBox, "CHECKTEXT", check, 0, 10, 14, 230, 10, bold8,
             "Internen Datei-Browser verwenden", ""},
            {102, ControlKind::SingleLineEdit, "EDITTEXT", edit, WS_EX_CLIENTEDGE, 10, 28, 184, 13, bold10,
             "", ""},
            {103, ControlKind::PushButton, "BUTSUCHTEXTED", button, 0, 198, 27, 42, 15, bold8, "Suchen", ""},
            {104, ControlKind::GroupBox, "GROUPDBASE", visible | BS_GROUPBOX, 0, 4, 52, 242, 44, bold8,
             "Browser zur Anzeige von dBase-Dateien", ""},
            {105, ControlKind::CheckBox, "CHECKDBASE", check, 0, 10, 62, 230, 10, bold8,
             "Internen dBase-Browser verwenden", ""},
            {106, ControlKind::SingleLineEdit, "EDITDBASE", edit, WS_EX_CLIENTEDGE, 10, 76, 184, 13, bold10,
             "", ""},
            {107, ControlKind::PushButton, "BUTSUCHDBASEED", button, 0, 198, 75, 42, 15, bold8, "Suchen", ""},
            {108, ControlKind::GroupBox, "GROUPPATH", visible | BS_GROUPBOX, 0, 4, 100, 242, 32, bold8,
             "Pfad f\xFCr Protokolldatei und Google-Earth-Dateien", ""},
            {109, ControlKind::SingleLineEdit, "EDITPROTO", edit, WS_EX_CLIENTEDGE, 10, 112, 184, 13, bold10,
             "", ""},
            {110, ControlKind::PushButton, "BUTSUCHPROTOPATH", button, 0, 198, 111, 42, 15, bold8,
             "W\xE4hlen", ""},
            {111, ControlKind::PushButton, "EDITHILFE", button, 0, 4, 138, 60, 15, bold8, "Hilfe", ""},
            {112, ControlKind::PushButton, "EDITABBRECHEN", button, 0, 116, 138, 62, 15, bold8, "Abbrechen",
             ""},
            {113, ControlKind::PushButton, "EDITWEITER", button, 0, 184, 138, 62, 15, bold8, "\334bernehmen",
             ""},
        };
        return t;
    }();
    return tpl;
}

DLGEDITOR_VO::DLGEDITOR_VO(WINDOW* oOwner) : DIALOGWINDOW(oOwner, true) {
    // Every name looked up below must match a name in dialogTemplate.
    const platform::TemplateControls made = platform::buildDialogTemplate(*this, dialogTemplate());
    oDCGROUPTEXT = made.get<GROUPBOX>("GROUPTEXT");
    oDCCHECKTEXT = made.get<CHECKBOX>("CHECKTEXT");
    oDCEDITTEXT = made.get<SINGLELINEEDIT>("EDITTEXT");
    oDCBUTSUCHTEXTED = made.get<PUSHBUTTON>("BUTSUCHTEXTED");
    oDCGROUPDBASE = made.get<GROUPBOX>("GROUPDBASE");
    oDCCHECKDBASE = made.get<CHECKBOX>("CHECKDBASE");
    oDCEDITDBASE = made.get<SINGLELINEEDIT>("EDITDBASE");
    oDCBUTSUCHDBASEED = made.get<PUSHBUTTON>("BUTSUCHDBASEED");
    oDCGROUPPATH = made.get<GROUPBOX>("GROUPPATH");
    oDCEDITPROTO = made.get<SINGLELINEEDIT>("EDITPROTO");
    oDCBUTSUCHPROTOPATH = made.get<PUSHBUTTON>("BUTSUCHPROTOPATH");
    oDCEDITHILFE = made.get<PUSHBUTTON>("EDITHILFE");
    oDCEDITABBRECHEN = made.get<PUSHBUTTON>("EDITABBRECHEN");
    oDCEDITWEITER = made.get<PUSHBUTTON>("EDITWEITER");
    // The three group captions are drawn in the system highlight colour.
    const COLOR highlight = GETSYSCOLOR(COLOR_HIGHLIGHT);
    setControlTextColour(oDCGROUPTEXT, highlight);
    setControlTextColour(oDCGROUPDBASE, highlight);
    setControlTextColour(oDCGROUPPATH, highlight);
    SETICONSM(ICOAPP_VO());
    // Only the push buttons are bound here. Clicks on the two check boxes reach BUTTONCLICK
    // instead.
    bindCommand("EDITHILFE", [this] { EDITHILFE(); });
    bindCommand("EDITWEITER", [this] { EDITWEITER(); });
    bindCommand("EDITABBRECHEN", [this] { EDITABBRECHEN(); });
    bindCommand("BUTSUCHTEXTED", [this] { BUTSUCHTEXTED(); });
    bindCommand("BUTSUCHDBASEED", [this] { BUTSUCHDBASEED(); });
    bindCommand("BUTSUCHPROTOPATH", [this] { BUTSUCHPROTOPATH(); });
}

// ---------------------------------------------------------------- logic

DLGEDITOR::DLGEDITOR(WINDOW* oOwner) : DLGEDITOR_VO(oOwner) {
    // The value as it was lets takeProgram tell whether the user changed the field; an unchanged
    // field is not tested.
    _CTEXTEDITORALT = gcTextEditor;
    oDCEDITTEXT->TEXTVALUE(CONVUTF82ANSI(_CTEXTEDITORALT));
    oDCCHECKTEXT->CHECKED(glTextIntern);
    // While the internal viewer is checked, its program field and search button are disabled.
    enableProgram(glTextIntern, oDCEDITTEXT, oDCBUTSUCHTEXTED);
    _CDBASEEDITORALT = gcDBaseEditor;
    oDCEDITDBASE->TEXTVALUE(CONVUTF82ANSI(_CDBASEEDITORALT));
    oDCCHECKDBASE->CHECKED(glDBaseIntern);
    enableProgram(glDBaseIntern, oDCEDITDBASE, oDCBUTSUCHDBASEED);
    _CPROTOKOLLALT = gcProtocolDir;
    oDCEDITPROTO->TEXTVALUE(CONVUTF82ANSI(_CPROTOKOLLALT));
    // SPRACHE fills _ATEXTE, which the search captions and error messages read.
    SPRACHE();
    oDCEDITHILFE->SETFOCUS();
    FENAUFFENZENTRIEREN(*this);
}

void DLGEDITOR::enableProgram(bool internal, SINGLELINEEDIT* field, PUSHBUTTON* search) {
    if (internal) {
        field->DISABLE();
        search->DISABLE();
    } else {
        field->ENABLE();
        search->ENABLE();
    }
}

void DLGEDITOR::EDITHILFE() {
    showHelpTopic("a_editoreinstellung");
}

bool DLGEDITOR::takeProgram(SINGLELINEEDIT* field, const std::string& before, std::string& setting) {
    // The fields show the file system's names in ANSI. An unchanged field is
    // not tested: its setting stays as it is, also a name with letters the
    // code page cannot show.
    const std::string shown = text::trimmed(field->TEXTVALUE());
    if (shown == CONVUTF82ANSI(before))
        return true;
    const std::string path = CONVANSI2UTF8(shown);
    // An emptied field passes without a test and clears the setting. A changed, non-empty field
    // must name an existing file, or it is refused and the setting kept.
    if (!path.empty() && !FFILE(path)) {
        if (goMsg)
            goMsg->MELDUNGFEHLER(_ATEXTE(kTextNoSuchProgram));
        return false;
    }
    setting = path;
    return true;
}

void DLGEDITOR::EDITWEITER() {
    bool passed = true;
    // The check box is taken even when its program field is later refused.
    glTextIntern = oDCCHECKTEXT->CHECKED();
    // takeProgram comes first in each "&&", so it runs even after an earlier refusal, and every
    // wrong field gets its own message.
    passed = takeProgram(oDCEDITTEXT, _CTEXTEDITORALT, gcTextEditor) && passed;
    glDBaseIntern = oDCCHECKDBASE->CHECKED();
    passed = takeProgram(oDCEDITDBASE, _CDBASEEDITORALT, gcDBaseEditor) && passed;
    const std::string shownFolder = text::trimmed(oDCEDITPROTO->TEXTVALUE());
    // As with the programs, an unchanged folder field is accepted without a test.
    if (shownFolder != CONVUTF82ANSI(_CPROTOKOLLALT)) {
        std::string folder = CONVANSI2UTF8(shownFolder);
        bool folderPassed = true;
        if (!folder.empty()) {
            folder = withSlash(folder);
            if (!ISDIR(folder)) {
                if (goMsg)
                    goMsg->MELDUNGFEHLER(_ATEXTE(kTextNoSuchFolder));
                folderPassed = false;
            }
        }
        if (folderPassed)
            gcProtocolDir = folder.empty() ? gcUserDir + "UserData/" : folder;
        passed = passed && folderPassed;
    }
    // After any refusal the dialog stays open for correction, but settings that already passed are
    // written to the globals.
    if (passed)
        ENDDIALOG(0);
}

void DLGEDITOR::EDITABBRECHEN() {
    // Cancelling leaves every global as it was, because only EDITWEITER writes them.
    ENDDIALOG(0);
}

void DLGEDITOR::SPRACHE() {
    _ATEXTE = applyLanguageTexts(*this);
}

void DLGEDITOR::CLOSE() {
    // The texts are emptied before the window closes.
    _ATEXTE = LanguageTexts();
    DLGEDITOR_VO::CLOSE();
}

void DLGEDITOR::searchProgram(SINGLELINEEDIT* field, int titleText) {
    const std::string current = CONVANSI2UTF8(field->TEXTVALUE());
    // With an empty field, the search starts in gcUserDir with the name "*". Otherwise it starts
    // from the folder and name split out of the field.
    std::string folder = gcUserDir;
    std::string name = "*";
    if (!current.empty())
        name = GETPATHCOMPONENTS(current, &folder);
    OPENSAVEDIALOG dialog(this, folder + name, USUAL(true));
    dialog.SETSTYLE(platform::OFN_HIDEREADONLY);
    dialog.CAPTION(gcProductTitle + " -- " + _ATEXTE(titleText));
    // Programs here carry no fixed extension: both filters show every file.
    dialog.SETFILTER({"*", "*"}, {_ATEXTE(kTextFilterPrograms), _ATEXTE(kTextFilterAll)}, 1);
    dialog.INITIALDIRECTORY(folder);
    dialog.SHOW();
    const std::string chosen = dialog.fileNameText();
    // An empty choice leaves the field as it was.
    if (!chosen.empty())
        field->TEXTVALUE(CONVUTF82ANSI(chosen));
    dialog.DESTROY();
}

void DLGEDITOR::BUTSUCHTEXTED() {
    searchProgram(oDCEDITTEXT, kTextTextEditorCaption);
}

void DLGEDITOR::BUTSUCHDBASEED() {
    searchProgram(oDCEDITDBASE, kTextDbaseEditorCaption);
}

void DLGEDITOR::BUTSUCHPROTOPATH() {
    std::string start;
    // Only the folder part of the field is used as the start folder.
    GETPATHCOMPONENTS(CONVANSI2UTF8(oDCEDITPROTO->TEXTVALUE()), &start);
    STANDARDFOLDERDIALOG dialog(this, gcProductTitle + " -- " + _ATEXTE(kTextFolderCaption), start);
    dialog.SHOW();
    const std::string chosen = dialog.FOLDERNAME();
    if (!chosen.empty())
        oDCEDITPROTO->TEXTVALUE(CONVUTF82ANSI(withSlash(chosen)));
    dialog.DESTROY();
}

void DLGEDITOR::BUTTONCLICK(CONTROLEVENT& oEvent) {
    // The base handler runs first. A click on either check box then enables or disables its field
    // and button at once, so they follow the box while the dialog is open.
    DLGEDITOR_VO::BUTTONCLICK(oEvent);
    if (oEvent.NAMESYM == "CHECKTEXT")
        enableProgram(oDCCHECKTEXT->CHECKED(), oDCEDITTEXT, oDCBUTSUCHTEXTED);
    else if (oEvent.NAMESYM == "CHECKDBASE")
        enableProgram(oDCCHECKDBASE->CHECKED(), oDCEDITDBASE, oDCBUTSUCHDBASEED);
}

void openDlgEditor(WINDOW& oOwner) {
    // The dialog is a local object, so it is destroyed when this function returns.
    DLGEDITOR dialog(&oOwner);
    dialog.SHOW();
}
