/*
 * Provides the shared open and save dialogs for settings files, and the small dialog that lets a
 * window save or load its settings. settingsFile wraps OPENSAVEDIALOG with the common style,
 * filter and start folder, and moves gcConfigDir to the folder of each chosen file. The dialog
 * shows the owner's description for editing. Save passes the edited text to the owner's
 * PROKONFSICHERN, and Load calls PROKONFLADEN and shows what it returns; both reach the owner
 * through SettingsFileOwner. Save, Load and Cancel each end the dialog after any owner call
 * returns, while Help leaves it open.
 */
#include "shell/dlgkonfig.h"

#include "controls/opensavedialog.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "shell/config.h"

// ---------------------------------------------------------------- file dialogs

namespace {

std::string settingsFile(WINDOW* oOwner, bool lSave, const std::string& cPattern, const std::string& cCaption,
                         const std::vector<std::string>& aPatterns,
                         const std::vector<std::string>& aDescriptions) {
    OPENSAVEDIALOG dialog(oOwner, gcConfigDir + cPattern, USUAL(!lSave));
    dialog.SETSTYLE(platform::OFN_HIDEREADONLY);
    // A save replaces the file it names: the user confirms that first.
    if (lSave)
        dialog.SETSTYLE(platform::OFN_OVERWRITEPROMPT);
    dialog.CAPTION(cCaption);
    // Index 1 selects the first pattern and description pair.
    dialog.SETFILTER(aPatterns, aDescriptions, 1);
    dialog.INITIALDIRECTORY(gcConfigDir);
    dialog.SHOW();
    // The name is read before DESTROY; a cancelled dialog gives "".
    const std::string chosen = dialog.fileNameText();
    dialog.DESTROY();
    // Only a chosen file moves gcConfigDir, so after a cancel the next dialog starts where this
    // one did. Choosing a file makes its folder the start of the next dialog, for loading and
    // saving alike.
    if (!chosen.empty()) {
        std::string folder;
        GETPATHCOMPONENTS(chosen, &folder);
        gcConfigDir = folder;
    }
    return chosen;
}

}  // namespace

std::string settingsFileToSave(WINDOW* oOwner, const std::string& cPattern, const std::string& cCaption,
                               const std::vector<std::string>& aPatterns,
                               const std::vector<std::string>& aDescriptions) {
    // The two public functions differ only in the mode flag; the save mode also adds the overwrite
    // prompt.
    return settingsFile(oOwner, true, cPattern, cCaption, aPatterns, aDescriptions);
}

std::string settingsFileToLoad(WINDOW* oOwner, const std::string& cPattern, const std::string& cCaption,
                               const std::vector<std::string>& aPatterns,
                               const std::vector<std::string>& aDescriptions) {
    return settingsFile(oOwner, false, cPattern, cCaption, aPatterns, aDescriptions);
}

// ---------------------------------------------------------------- layout

const platform::DialogTemplate& DLGKONFIG_VO::dialogTemplate() {
    using namespace platform;
    static const DialogTemplate tpl = [] {
        DialogTemplate t = dialogTemplateHead("DLGKONFIG_VO", MODAL_DIALOG_STYLE, 250, 50);
        const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        const FONT bold8("Arial", 8, true);
        t.controls = {
            {100, ControlKind::FixedText, "TEXT1", WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 2, 4, 246, 10,
             FONT("Arial", 10, true), "Bezeichnung der Einstellung", ""},
            {101, ControlKind::SingleLineEdit, "KOM",
             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 2, 17, 246,
             12, bold8, "", ""},
            {102, ControlKind::PushButton, "BUTKONFSICHERN", button, 0, 2, 34, 78, 15, bold8,
             "Einstellung sichern", ""},
            {103, ControlKind::PushButton, "BUTKONFLADEN", button, 0, 82, 34, 78, 15, bold8,
             "Einstellung laden", ""},
            {104, ControlKind::PushButton, "BUTHILFE", button, 0, 162, 34, 32, 15, bold8, "Hilfe", ""},
            {105, ControlKind::PushButton, "BUTABBRECHEN", button, 0, 197, 34, 51, 15, bold8, "Abbrechen",
             ""},
        };
        return t;
    }();
    return tpl;
}

DLGKONFIG_VO::DLGKONFIG_VO(WINDOW* oOwner) : DIALOGWINDOW(oOwner, true) {
    // The template's controls are built on this dialog and then looked up by name into the members
    // that the accessors return.
    const platform::TemplateControls made = platform::buildDialogTemplate(*this, dialogTemplate());
    oDCTEXT1 = made.get<FIXEDTEXT>("TEXT1");
    oDCKOM = made.get<SINGLELINEEDIT>("KOM");
    oDCBUTKONFSICHERN = made.get<PUSHBUTTON>("BUTKONFSICHERN");
    oDCBUTKONFLADEN = made.get<PUSHBUTTON>("BUTKONFLADEN");
    oDCBUTHILFE = made.get<PUSHBUTTON>("BUTHILFE");
    oDCBUTABBRECHEN = made.get<PUSHBUTTON>("BUTABBRECHEN");
    SETICONSM(ICOAPP_VO());
    bindCommand("BUTKONFSICHERN", [this] { BUTKONFSICHERN(); });
    bindCommand("BUTKONFLADEN", [this] { BUTKONFLADEN(); });
    bindCommand("BUTHILFE", [this] { BUTHILFE(); });
    bindCommand("BUTABBRECHEN", [this] { BUTABBRECHEN(); });
}

// ---------------------------------------------------------------- logic

namespace {

// The text the description edit shows when the settings have none.
constexpr int kTextNoDescription = 2;

}  // namespace

DLGKONFIG::DLGKONFIG(WINDOW* oOwner, const std::string& cDescription)
    : DLGKONFIG_VO(oOwner), _OOWNER(oOwner), _CKOMMENTAR(cDescription) {
    SPRACHE();
    // SPRACHE must run first, because an empty description shows language text 2 instead.
    oDCKOM->TEXTVALUE(_CKOMMENTAR.empty() ? _ASPRACHE(kTextNoDescription) : _CKOMMENTAR);
    oDCKOM->SETFOCUS();
    FENAUFFENZENTRIEREN(*this);
}

SettingsFileOwner* DLGKONFIG::settingsOwner() const {
    // This is nullptr when the owner window does not implement SettingsFileOwner; the Save and
    // Load buttons then only close the dialog.
    return dynamic_cast<SettingsFileOwner*>(_OOWNER);
}

void DLGKONFIG::BUTKONFLADEN() {
    if (SettingsFileOwner* owner = settingsOwner()) {
        // The owner runs its own open dialog and applies the file while this dialog is still open.
        const std::string loaded = owner->PROKONFLADEN();
        // The edit shows the returned description only while its window still has a handle; the
        // dialog ends either way.
        if (oDCKOM && oDCKOM->HANDLE())
            oDCKOM->TEXTVALUE(loaded);
    }
    ENDDIALOG(0);
}

void DLGKONFIG::BUTABBRECHEN() {
    ENDDIALOG(0);
}

void DLGKONFIG::SPRACHE() {
    _ASPRACHE = applyLanguageTexts(*this);
}

void DLGKONFIG::CLOSE() {
    _ASPRACHE = LanguageTexts();
    DLGKONFIG_VO::CLOSE();
}

void DLGKONFIG::BUTKONFSICHERN() {
    // The text is passed as the user left it. If it was not edited, that includes the
    // no-description text the constructor put in for an empty description.
    const std::string text = oDCKOM ? oDCKOM->TEXTVALUE() : std::string();
    if (SettingsFileOwner* owner = settingsOwner())
        owner->PROKONFSICHERN(text);
    ENDDIALOG(0);
}

void DLGKONFIG::BUTHILFE() {
    showHelpTopic("a_konfiguration");
}

void openDlgKonfig(WINDOW* oOwner, const std::string& cDescription) {
    // SHOW runs the dialog modally, so the local object outlives every button handler.
    DLGKONFIG dialog(oOwner, cDescription);
    dialog.SHOW();
}
