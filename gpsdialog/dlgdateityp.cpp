#include "gpsdialog/dlgdateityp.h"

#include "foundation/placement.h"
#include "shell/winshell.h"

DLGDATEITYP::DLGDATEITYP(WINDOW* oOwner) : DLGCHOOSE_VO(oOwner) {
    SPRACHE();
    if (oDCCOMCHOOSE)
        oDCCOMCHOOSE->SETFOCUS();
    FENAUFFENZENTRIEREN(*this);
}

void DLGDATEITYP::SPRACHE() {
    _ASPRACHE = applyLanguageTexts(*this);
    if (!oDCCOMCHOOSE)
        return;
    std::vector<std::pair<std::string, USUAL>> rows;
    for (const auto& [text, key] : GETSPRACHFILELIST(*this, "DATEITYP")) rows.emplace_back(text, USUAL(key));
    oDCCOMCHOOSE->FILLUSING(rows);
    oDCCOMCHOOSE->SELECTITEM(1);
}

void DLGDATEITYP::EINTRAGDATTYP() {
    if (!oDCCOMCHOOSE)
        return;
    oDCCOMCHOOSE->FILLUSING({{"KML-Datei mit Punkt-Objekten", USUAL("KMLw")},
                             {"KML-Datei mit Linien-Objekt", USUAL("KMLt")},
                             {"GPX-Datei mit Waypoint.Objekten", USUAL("GPXw")},
                             {"GPX-Datei mit Track-Objekt", USUAL("GPXt")},
                             {"Textdatei mit Punktkoordinaten", USUAL("TXT")},
                             {"CSV-Datei mit Punktkoordinaten", USUAL("CSV")},
                             {"dBase-Datei mit Punktkoordinaten", USUAL("DBF")},
                             {"Andere Datei mit Punktkoordinaten", USUAL("OUT")}});
    oDCCOMCHOOSE->SELECTITEM(1);
}

void DLGDATEITYP::CHOOSEWEITER() {
    const int row = oDCCOMCHOOSE ? oDCCOMCHOOSE->CURRENTITEMNO() : 0;
    chosen_ = CDATTYP();
    ENDDIALOG(row);
}

void DLGDATEITYP::CHOOSEABBRECHEN() { ENDDIALOG(0); }

void DLGDATEITYP::CHOOSEHILFE() {
    if (goShell)
        goShell->showHelp("a_dateiformate");
}

void DLGDATEITYP::LISTBOXDOUBLECLICK(CONTROLEVENT& event) {
    DLGCHOOSE_VO::LISTBOXDOUBLECLICK(event);
    CHOOSEWEITER();
}

void DLGDATEITYP::CLOSE() {
    _ASPRACHE = LanguageTexts();
    DLGCHOOSE_VO::CLOSE();
}

void DLGDATEITYP::DESTROY() {
    if (!isDestroyed() && oDCCOMCHOOSE && oDCCOMCHOOSE->HANDLE())
        chosen_ = oDCCOMCHOOSE->VALUE().asString();
    DLGCHOOSE_VO::DESTROY();
}

std::string DLGDATEITYP::CDATTYP() const {
    if (oDCCOMCHOOSE && oDCCOMCHOOSE->HANDLE()) {
        const USUAL v = oDCCOMCHOOSE->VALUE();
        return v.isString() ? v.asString() : std::string();
    }
    return chosen_;
}
