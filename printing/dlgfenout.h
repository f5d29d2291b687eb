// The window-output dialog: the user ticks which of the program's open
// windows to print (mode 0) or to save as image files (mode 1). The shell's
// print and save-as-image commands open it modally over the shell window
// (installWindowOutput puts the opener in place).
//
// The list offers the shell window first (it holds the main window), then
// every visible window of the child-window registry in registry order. In
// save mode two radio buttons choose GIF or BMP. The output button runs the
// print or save run (dlgfenout_run.cpp) and ends the dialog with result 1;
// cancel ends it with result 0.
//
// Texts: section DLGFENOUT_CONTROL; DLGFENOUT_STRING: 1 caption, 2 the GIF
// button, 3 the BMP button, 4 end of the folder dialog's title, 5 end of
// the main row's caption. The run's notices are the shell's texts 21
// (printed), 1 (printing failed) and 20 (images saved).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "platform/window.h"

// ---------------------------------------------------------------- the folder choice

// What the folder-browse dialog is asked: its owner, its title and the
// folder it starts in.
struct FOLDERREQUEST {
    WINDOW* owner = nullptr;
    std::string title;        // ANSI
    std::string startFolder;  // file-system bytes
};
// The chosen folder (file-system bytes), or nullopt when it was cancelled.
using FolderBrowser = std::function<std::optional<std::string>(const FOLDERREQUEST&)>;
// Puts a browser in place of the desktop's folder dialog; empty: the real one.
void setFolderBrowser(FolderBrowser browser);
std::optional<std::string> browseForFolder(const FOLDERREQUEST& request);

// ---------------------------------------------------------------- the dialog

// One row of the window list.
struct FENOUTROW {
    std::string caption;    // shown beside the check box
    WINDOW* window = nullptr;
    std::string imageName;  // file-name stem of a saved image
    int printKind = 1;      // 1 printed as a form image, 2 as graphics
    int kind = 0;           // 0 the main row, else the registry kind (1, 2, 3)
};

class DLGFENOUT_VO : public DIALOGWINDOW {
public:
    explicit DLGFENOUT_VO(WINDOW* oOwner);

    // The template "dlgFenOut_vo".
    static const platform::DialogTemplate& dialogTemplate();

    virtual void SELECTHILFE() {}
    virtual void SELECTABBRECHEN() {}
    virtual void SELECTWEITER() {}

    PUSHBUTTON* helpButton() const { return oDCSELECTHILFE; }
    PUSHBUTTON* cancelButton() const { return oDCSELECTABBRECHEN; }
    PUSHBUTTON* outputButton() const { return oDCSELECTWEITER; }

protected:
    PUSHBUTTON* oDCSELECTHILFE = nullptr;
    PUSHBUTTON* oDCSELECTABBRECHEN = nullptr;
    PUSHBUTTON* oDCSELECTWEITER = nullptr;
};

class DLGFENOUT : public DLGFENOUT_VO {
public:
    // nMode 0 print, 1 save as image files.
    DLGFENOUT(WINDOW* oOwner, uint16_t nMode);

    void SELECTABBRECHEN() override;
    void SELECTHILFE() override;
    // The output run; ends the dialog with result 1.
    void SELECTWEITER() override;
    void CLOSE() override;
    void SPRACHE();
    // Builds the window list and its controls and grows the dialog.
    void FORMATFENOUT();
    // Asks for the image folder; the folder ending in "/" (also stored in
    // gcImageDir), or "" when the folder dialog was cancelled.
    std::string GETFOLDER();

    const LanguageTexts& texts() const { return _ASPRACHE; }
    uint16_t mode() const { return _NMODUS; }
    uint16_t rowCount() const { return _NANZAHL; }
    const std::vector<FENOUTROW>& rows() const { return _AFENSTERLISTE; }
    const std::vector<CHECKBOX*>& checkBoxes() const { return _ACHECKBOXEN; }
    const std::vector<RADIOBUTTON*>& radioButtons() const { return _ARADIOBUTTONS; }

private:
    // The run's two halves.
    void printRun();
    void saveRun();
    // The row's window while it is still open (the shell, or a window still
    // in the registry, with its Qt window); null otherwise.
    WINDOW* liveWindow(const FENOUTROW& row) const;
    // Repaints a row's window for its capture.
    void repaintForCapture(std::size_t index, WINDOW& window) const;

    LanguageTexts _ASPRACHE;
    uint16_t _NMODUS = 0;
    uint16_t _NANZAHL = 0;
    std::vector<FENOUTROW> _AFENSTERLISTE;
    std::vector<CHECKBOX*> _ACHECKBOXEN;
    std::vector<RADIOBUTTON*> _ARADIOBUTTONS;
};

// Shows the dialog modally over the owner in the mode.
void openDlgFenOut(WINDOW& oOwner, uint16_t nMode);

// Installs the openers of the shell's print ("PRODRUCKEN", mode 0) and
// save-as-image ("PROSPEICHERN", mode 1) commands. The program's start
// calls it once before the shell's menu is used.
void installWindowOutput();
