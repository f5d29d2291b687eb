// DLGBEZUGSYS: the user datum (reference system 1000): the shift method,
// one or two successive seven-parameter shifts, and a description. The
// parameters live as the texts of the fourteen edits; applying hands them
// to the main window (BENUTZERBEZSYS); "*.knt" files keep them.
//
// Texts (DLGBEZUGSYS_STRING): 1 caption, 2 rotation heading of methods 1, 2
// and 4, 3 that of method 3, 4 reset question, 5 default description, 6
// open caption, 7 and 8 filter names, 9 file cannot be opened or created,
// 10 not a datum definition file, 11 save caption.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/tooldialog.h"

class DLGBEZUGSYS_VO : public TOOLDIALOG {
public:
    explicit DLGBEZUGSYS_VO(WINDOW* oOwner);
    static const platform::DialogTemplate& dialogTemplate();
    static const ToolDialogRow& frameRow();
};

class DLGBEZUGSYS : public DLGBEZUGSYS_VO, public UebernehmenOffer, public SettingsFileOwner {
public:
    using WORD = uint16_t;

    explicit DLGBEZUGSYS(WINDOW* oOwner = nullptr);

    void UEBERNEHMEN() override;
    void SPEICHERN() override;
    void ANPASSEN();
    void BUTTONCLICK(CONTROLEVENT& event) override;
    void BUTSTANDARD();
    void BUTUSERELLIPSOID();
    void SPRACHE() override;
    void PROKONFSICHERN(const std::string& cDescription) override;
    std::string PROKONFLADEN() override;

    // The *.knt file of the current entries, and the loading of one
    // (without file dialogs); false when the file was refused.
    bool writeDefinition(const std::string& path, const std::string& cDescription);
    bool loadDefinition(const std::string& path);

    WORD method() const { return _WMETHODE; }
    WORD shiftCount() const { return _WUEBERGANG; }
    // The fourteen parameter edits: VX1 .. MAS1, VX2 .. MAS2.
    const std::array<SINGLELINEEDIT*, 14>& parameterEdits() const { return edits_; }

protected:
    void editGainedFocus(SINGLELINEEDIT* edit) override;
    void editLostFocus(SINGLELINEEDIT* edit) override;

private:
    void setRotationHeadings(bool iso);

    WORD _WMETHODE = 1;
    WORD _WUEBERGANG = 1;
    std::array<SINGLELINEEDIT*, 14> edits_{};
    std::string remembered_;
};
