// DLGDATEITYP: the modal chooser of the target file type for a GPS record
// file's transformation. Its rows come from the language list DATEITYP
// (key = type code, value = shown text); the result is the row number
// accepted (0 cancelled) and CDATTYP the code of that row.
#pragma once

#include <string>

#include "foundation/choose.h"

class DLGDATEITYP : public DLGCHOOSE_VO {
public:
    explicit DLGDATEITYP(WINDOW* oOwner);

    void SPRACHE();
    // The eight built-in rows with their German texts.
    void EINTRAGDATTYP();
    void CHOOSEWEITER() override;
    void CHOOSEABBRECHEN() override;
    void CHOOSEHILFE() override;
    void LISTBOXDOUBLECLICK(CONTROLEVENT& event) override;
    void CLOSE() override;
    void DESTROY() override;
    std::string CDATTYP() const;

private:
    LanguageTexts _ASPRACHE;
    std::string chosen_;  // the selection, kept when the dialog has ended
};
