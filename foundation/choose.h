// The choose dialog: a small modal dialog that offers one list to choose
// from, with the buttons Help, Cancel and Apply (DLGCHOOSE_VO), and the
// language chooser built on it (DLGSPRACHE).
#pragma once

#include <string>

#include "foundation/language.h"
#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "platform/window.h"

// The layout. A click on one of its buttons runs the method of the
// button's name, which the logic class implements.
class DLGCHOOSE_VO : public DIALOGWINDOW {
public:
    explicit DLGCHOOSE_VO(WINDOW* oParent);

    // The template "DLGCHOOSE_VO".
    static const platform::DialogTemplate& dialogTemplate();

    virtual void CHOOSEHILFE() {}
    virtual void CHOOSEABBRECHEN() {}
    virtual void CHOOSEWEITER() {}

protected:
    PUSHBUTTON* oDCCHOOSEHILFE = nullptr;
    PUSHBUTTON* oDCCHOOSEABBRECHEN = nullptr;
    PUSHBUTTON* oDCCHOOSEWEITER = nullptr;
    LISTBOX* oDCCOMCHOOSE = nullptr;

public:
    LISTBOX* list() const { return oDCCOMCHOOSE; }
    PUSHBUTTON* helpButton() const { return oDCCHOOSEHILFE; }
    PUSHBUTTON* cancelButton() const { return oDCCHOOSEABBRECHEN; }
    PUSHBUTTON* applyButton() const { return oDCCHOOSEWEITER; }
};

// The language chooser. It ends with result 1 when a language other than
// the one in use was chosen and accepted, else 0; CSPRACHE is the chosen
// code. Texts: section DLGSPRACHE_CONTROL; DLGSPRACHE_STRING text 1 the
// caption, text 2 the warning, text 3 its addition.
class DLGSPRACHE : public DLGCHOOSE_VO {
public:
    explicit DLGSPRACHE(WINDOW* oOwner);

    void CLOSE() override;
    void CHOOSEABBRECHEN() override;
    void CHOOSEHILFE() override;
    void CHOOSEWEITER() override;
    void SPRACHE();
    // The code of the selected row ("" when none).
    std::string CSPRACHE() const;
    void EINTRAGSPRACHEN();
    // A double click on a row acts as the Apply button.
    void LISTBOXDOUBLECLICK(CONTROLEVENT& event) override;
    void DESTROY() override;

    int currentRow() const { return _NAKTSPRACHE; }
    const LanguageTexts& texts() const { return _ASPRACHE; }

private:
    int _NAKTSPRACHE = 1;
    LanguageTexts _ASPRACHE;
    std::string chosen_;  // the selection, kept when the dialog has ended
};
