#include "foundation/choose.h"

#include "foundation/globals.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "platform/messagebox.h"

const platform::DialogTemplate& DLGCHOOSE_VO::dialogTemplate() {
    using namespace platform;
    static const DialogTemplate tpl = [] {
        DialogTemplate t = dialogTemplateHead("DLGCHOOSE_VO", MODAL_DIALOG_STYLE, 204, 128);
        t.x = 27;
        t.y = 36;
        const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        const FONT bold("Arial", 8, true);
        t.controls = {
            {100, ControlKind::PushButton, "CHOOSEHILFE", button, 0, 2, 113, 62, 15, bold, "Hilfe", ""},
            {101, ControlKind::PushButton, "CHOOSEABBRECHEN", button, 0, 69, 113, 64, 15, bold, "Abbrechen", ""},
            {102, ControlKind::PushButton, "CHOOSEWEITER", button, 0, 138, 113, 64, 15, bold, "\xDC" "bernehmen", ""},
            {103, ControlKind::ListBox, "COMCHOOSE",
             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT |
                 LBS_NOTIFY,
             WS_EX_CLIENTEDGE, 0, 0, 202, 110, FONT("Arial", 8), "", ""},
        };
        return t;
    }();
    return tpl;
}

DLGCHOOSE_VO::DLGCHOOSE_VO(WINDOW* oParent) : DIALOGWINDOW(oParent, true) {
    const platform::TemplateControls made = platform::buildDialogTemplate(*this, dialogTemplate());
    oDCCHOOSEHILFE = made.get<PUSHBUTTON>("CHOOSEHILFE");
    oDCCHOOSEABBRECHEN = made.get<PUSHBUTTON>("CHOOSEABBRECHEN");
    oDCCHOOSEWEITER = made.get<PUSHBUTTON>("CHOOSEWEITER");
    oDCCOMCHOOSE = made.get<LISTBOX>("COMCHOOSE");
    CAPTION("");
    SETICONSM(ICOAPP_VO());
    // The buttons run the methods of their names.
    bindCommand("CHOOSEHILFE", [this] { CHOOSEHILFE(); });
    bindCommand("CHOOSEABBRECHEN", [this] { CHOOSEABBRECHEN(); });
    bindCommand("CHOOSEWEITER", [this] { CHOOSEWEITER(); });
}

DLGSPRACHE::DLGSPRACHE(WINDOW* oOwner) : DLGCHOOSE_VO(oOwner) {
    SPRACHE();
    EINTRAGSPRACHEN();
    oDCCOMCHOOSE->SETFOCUS();
    FENAUFFENZENTRIEREN(*this);
}

void DLGSPRACHE::CLOSE() {
    _ASPRACHE = LanguageTexts();
    DLGCHOOSE_VO::CLOSE();
}

void DLGSPRACHE::CHOOSEABBRECHEN() { ENDDIALOG(0); }

void DLGSPRACHE::CHOOSEHILFE() { showHelpTopic("a_spracheauswahl"); }

void DLGSPRACHE::SPRACHE() { _ASPRACHE = applyLanguageTexts(*this); }

std::string DLGSPRACHE::CSPRACHE() const {
    if (oDCCOMCHOOSE && oDCCOMCHOOSE->HANDLE())
        return oDCCOMCHOOSE->VALUE().asString();
    return chosen_;
}

void DLGSPRACHE::EINTRAGSPRACHEN() {
    _NAKTSPRACHE = 1;
    std::vector<std::pair<std::string, USUAL>> rows;
    rows.reserve(gaLanguages.size());
    for (std::size_t i = 0; i < gaLanguages.size(); ++i) {
        rows.emplace_back(gaLanguages[i].name, USUAL(gaLanguages[i].code));
        if (gaLanguages[i].code == gcLanguage && _NAKTSPRACHE == 1)
            _NAKTSPRACHE = static_cast<int>(i) + 1;
    }
    oDCCOMCHOOSE->FILLUSING(rows);
    oDCCOMCHOOSE->SELECTITEM(_NAKTSPRACHE);
}

void DLGSPRACHE::CHOOSEWEITER() {
    int result = 0;
    const int selected = oDCCOMCHOOSE ? oDCCOMCHOOSE->CURRENTITEMNO() : 0;
    if (selected > 0 && selected != _NAKTSPRACHE && static_cast<std::size_t>(selected) <= gaLanguages.size()) {
        result = 1;
        if (gaLanguages[static_cast<std::size_t>(selected) - 1].confirm) {
            std::string message = _ASPRACHE(2);
            const bool englishInUse = static_cast<std::size_t>(_NAKTSPRACHE) <= gaLanguages.size() &&
                                      gaLanguages[static_cast<std::size_t>(_NAKTSPRACHE) - 1].code == "eng";
            if (!englishInUse)
                message = _ASPRACHE(2) + "\n\n" + _ASPRACHE(3);
            TEXTBOX box(this, _ASPRACHE(1), message, platform::MB_YESNO | platform::MB_ICONQUESTION);
            box.BEEP(true);
            if (box.SHOW() != platform::IDYES)
                result = 0;
        }
    }
    ENDDIALOG(result);
}

void DLGSPRACHE::LISTBOXDOUBLECLICK(CONTROLEVENT& event) {
    DLGCHOOSE_VO::LISTBOXDOUBLECLICK(event);
    CHOOSEWEITER();
}

void DLGSPRACHE::DESTROY() {
    if (!isDestroyed() && oDCCOMCHOOSE && oDCCOMCHOOSE->HANDLE())
        chosen_ = oDCCOMCHOOSE->VALUE().asString();
    DLGCHOOSE_VO::DESTROY();
}
