// The save/load-settings dialog: a small modal dialog that six windows
// (main window, file transformation settings, the three user-defined
// system windows, GPS dialog) open from their button BUTKONFIGURATION. It
// shows the description of the settings for editing and, on the user's
// choice, calls back its owner, which asks for the file and writes or reads
// its own file format. The dialog itself never touches a file.
//
// Texts: section DLGKONFIG_CONTROL; DLGKONFIG_STRING text 1 the caption,
// text 2 the description shown when the owner has none.
#pragma once

#include <string>
#include <vector>

#include "foundation/language.h"
#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "platform/window.h"

// The owner protocol: a window that keeps its settings in settings files
// implements it. Both calls arrive while the dialog is still open (the
// owner's file dialogs show over it).
class SettingsFileOwner {
public:
    virtual ~SettingsFileOwner() = default;
    // Asks for a file name in a save dialog (settingsFileToSave); on a
    // chosen name stores cDescription as its own and writes its kind line,
    // its settings and the description. Nothing on cancel.
    virtual void PROKONFSICHERN(const std::string& cDescription) = 0;
    // Asks for a file in an open dialog (settingsFileToLoad) and applies a
    // file of its kind; reports its own errors. Returns its description
    // after the attempt: the loaded one, or the previous one.
    virtual std::string PROKONFLADEN() = 0;
};

// The file dialogs of the settings owners, with their common rules: the
// dialog starts in gcConfigDir with the name pattern (cPattern, "*.kna"),
// the read-only box hidden, the caption and the filters given (patterns and
// descriptions, the first selected). On a chosen name gcConfigDir becomes
// that file's folder. The save dialog asks before it replaces an existing
// file. Each returns the chosen full path, "" when cancelled.
std::string settingsFileToSave(WINDOW* oOwner, const std::string& cPattern, const std::string& cCaption,
                               const std::vector<std::string>& aPatterns,
                               const std::vector<std::string>& aDescriptions);
std::string settingsFileToLoad(WINDOW* oOwner, const std::string& cPattern, const std::string& cCaption,
                               const std::vector<std::string>& aPatterns,
                               const std::vector<std::string>& aDescriptions);

// The layout: 250 x 50 dialog units. A click on a button runs the method
// of the button's name.
class DLGKONFIG_VO : public DIALOGWINDOW {
public:
    explicit DLGKONFIG_VO(WINDOW* oOwner);

    // The template "DLGKONFIG_VO".
    static const platform::DialogTemplate& dialogTemplate();

    virtual void BUTKONFSICHERN() {}
    virtual void BUTKONFLADEN() {}
    virtual void BUTHILFE() {}
    virtual void BUTABBRECHEN() {}

    FIXEDTEXT* textControl() const { return oDCTEXT1; }
    SINGLELINEEDIT* descriptionEdit() const { return oDCKOM; }
    PUSHBUTTON* saveButton() const { return oDCBUTKONFSICHERN; }
    PUSHBUTTON* loadButton() const { return oDCBUTKONFLADEN; }
    PUSHBUTTON* helpButton() const { return oDCBUTHILFE; }
    PUSHBUTTON* cancelButton() const { return oDCBUTABBRECHEN; }

protected:
    FIXEDTEXT* oDCTEXT1 = nullptr;
    SINGLELINEEDIT* oDCKOM = nullptr;
    PUSHBUTTON* oDCBUTKONFSICHERN = nullptr;
    PUSHBUTTON* oDCBUTKONFLADEN = nullptr;
    PUSHBUTTON* oDCBUTHILFE = nullptr;
    PUSHBUTTON* oDCBUTABBRECHEN = nullptr;
};

class DLGKONFIG : public DLGKONFIG_VO {
public:
    // oOwner: the settings owner (a window that implements
    // SettingsFileOwner; another window is never called back).
    DLGKONFIG(WINDOW* oOwner, const std::string& cDescription);

    void BUTKONFLADEN() override;
    void BUTABBRECHEN() override;
    void SPRACHE();
    void CLOSE() override;
    void BUTKONFSICHERN() override;
    void BUTHILFE() override;

    const LanguageTexts& texts() const { return _ASPRACHE; }
    const std::string& description() const { return _CKOMMENTAR; }

private:
    SettingsFileOwner* settingsOwner() const;

    LanguageTexts _ASPRACHE;
    WINDOW* _OOWNER = nullptr;
    std::string _CKOMMENTAR;
};

// Opens the dialog for the owner with its description and runs it modally.
void openDlgKonfig(WINDOW* oOwner, const std::string& cDescription);
