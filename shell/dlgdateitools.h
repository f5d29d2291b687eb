// The file-tools dialog DLGEDITOR: how the program shows coordinate files
// (its own viewers, or an external program for text files and for dBase
// tables) and the folder of the protocol file and the map-service file. It
// edits glTextIntern, gcTextEditor, glDBaseIntern, gcDBaseEditor and
// gcProtocolDir, checking changed paths before it takes them over; the
// shell writes them to [Config] as the program ends.
//
// Texts: section DLGEDITOR_CONTROL; DLGEDITOR_STRING: 1 caption, 2 and 3
// the title words of the file dialogs for the text and the dBase program,
// 4 those of the folder dialog, 5 and 6 the names of the two file filters,
// 7 the error for a program that does not exist, 8 the error for a folder
// that does not exist.
#pragma once

#include <functional>
#include <string>

#include "foundation/language.h"
#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "platform/window.h"

// The folder chooser: owner, title and start folder; after SHOW the chosen
// folder in FOLDERNAME ("" when cancelled). Tests put a handler in place of
// the real, modal dialog.
class STANDARDFOLDERDIALOG {
public:
    STANDARDFOLDERDIALOG(WINDOW* oOwner, const std::string& cTitle, const std::string& cStartFolder);
    void SHOW();
    const std::string& FOLDERNAME() const { return folder_; }
    void DESTROY() {}

private:
    WINDOW* owner_;
    std::string title_, start_, folder_;
};
using FolderDialogHandler =
    std::function<std::string(WINDOW* oOwner, const std::string& cTitle, const std::string& cStartFolder)>;
void setFolderDialogHandler(FolderDialogHandler handler);  // empty: the real dialog

class DLGEDITOR_VO : public DIALOGWINDOW {
public:
    explicit DLGEDITOR_VO(WINDOW* oOwner);

    // The template "DLGEDITOR_VO".
    static const platform::DialogTemplate& dialogTemplate();

    virtual void EDITHILFE() {}
    virtual void EDITWEITER() {}
    virtual void EDITABBRECHEN() {}
    virtual void BUTSUCHTEXTED() {}
    virtual void BUTSUCHDBASEED() {}
    virtual void BUTSUCHPROTOPATH() {}

    CHECKBOX* textCheck() const { return oDCCHECKTEXT; }
    SINGLELINEEDIT* textEdit() const { return oDCEDITTEXT; }
    PUSHBUTTON* textSearch() const { return oDCBUTSUCHTEXTED; }
    CHECKBOX* dbaseCheck() const { return oDCCHECKDBASE; }
    SINGLELINEEDIT* dbaseEdit() const { return oDCEDITDBASE; }
    PUSHBUTTON* dbaseSearch() const { return oDCBUTSUCHDBASEED; }
    SINGLELINEEDIT* protocolEdit() const { return oDCEDITPROTO; }
    PUSHBUTTON* protocolSearch() const { return oDCBUTSUCHPROTOPATH; }
    PUSHBUTTON* helpButton() const { return oDCEDITHILFE; }
    PUSHBUTTON* cancelButton() const { return oDCEDITABBRECHEN; }
    PUSHBUTTON* applyButton() const { return oDCEDITWEITER; }

protected:
    GROUPBOX* oDCGROUPTEXT = nullptr;
    CHECKBOX* oDCCHECKTEXT = nullptr;
    SINGLELINEEDIT* oDCEDITTEXT = nullptr;
    PUSHBUTTON* oDCBUTSUCHTEXTED = nullptr;
    GROUPBOX* oDCGROUPDBASE = nullptr;
    CHECKBOX* oDCCHECKDBASE = nullptr;
    SINGLELINEEDIT* oDCEDITDBASE = nullptr;
    PUSHBUTTON* oDCBUTSUCHDBASEED = nullptr;
    GROUPBOX* oDCGROUPPATH = nullptr;
    SINGLELINEEDIT* oDCEDITPROTO = nullptr;
    PUSHBUTTON* oDCBUTSUCHPROTOPATH = nullptr;
    PUSHBUTTON* oDCEDITHILFE = nullptr;
    PUSHBUTTON* oDCEDITABBRECHEN = nullptr;
    PUSHBUTTON* oDCEDITWEITER = nullptr;
};

class DLGEDITOR : public DLGEDITOR_VO {
public:
    explicit DLGEDITOR(WINDOW* oOwner);

    void EDITHILFE() override;
    // Takes the values over one after the other; a failed check keeps the
    // dialog open, what passed stays taken over.
    void EDITWEITER() override;
    void EDITABBRECHEN() override;
    void SPRACHE();
    void CLOSE() override;
    void BUTSUCHTEXTED() override;
    void BUTSUCHDBASEED() override;
    void BUTSUCHPROTOPATH() override;
    // A tick of CHECKTEXT or CHECKDBASE disables the program's path field
    // and search button; no tick enables them.
    void BUTTONCLICK(CONTROLEVENT& oEvent) override;

    const LanguageTexts& texts() const { return _ATEXTE; }

private:
    void searchProgram(SINGLELINEEDIT* field, int titleText);
    // One program path of EDITWEITER: false when a changed path names no file.
    bool takeProgram(SINGLELINEEDIT* field, const std::string& before, std::string& setting);
    void enableProgram(bool internal, SINGLELINEEDIT* field, PUSHBUTTON* search);

    LanguageTexts _ATEXTE;
    std::string _CTEXTEDITORALT;
    std::string _CDBASEEDITORALT;
    std::string _CPROTOKOLLALT;
};

// Opens the file-tools dialog over the owner (the shell) and runs it modally.
void openDlgEditor(WINDOW& oOwner);
