// DLGDATEI: the file transformation settings window. It keeps no settings
// of its own: it shows the main window's file settings in its controls
// (UEBERNEHMEN) and writes them back (SPEICHERN) whenever the user leaves or
// closes it with changes, so a run started from either window sees them.
// It enables only the options that apply to the chosen pair of file types
// (enablerules.h), corrects an edit when the user leaves it
// (validation.h), chooses source and target files, keeps named sets of
// options in "*.knd" files (kndfile.h) and starts the run through the main
// window's calculate button.
//
// Texts (DLGDATEI_STRING): 1 caption, 2 reset question, 3 last picked
// extension, 4 load caption, 5 and 6 settings file filters, 7 file cannot
// be created, written or opened, 8 not a settings file, 9 save caption, 10
// source dialog caption, 11 to 17 and 21 file type filters, 18 target
// dialog caption, 19 proposed target name, 20 close files question, 22 the
// filters' hint. Type lists: DLGDATEI_DATFORMQ and DLGDATEI_DATFORMZ
// ({text, type code}).
#pragma once

#include <string>
#include <vector>

#include "filesettings/controlvalues.h"
#include "shell/tooldialog.h"

class COMBOBOX;
class DTAKOORDTRANS;
class GFORMPUSHBUTTON;

class DLGDATEI_VO : public TOOLDIALOG {
public:
    explicit DLGDATEI_VO(WINDOW* oOwner);
    static const platform::DialogTemplate& dialogTemplate();
    static const ToolDialogRow& frameRow();

protected:
    // The shaped buttons that took the template's buttons over.
    GFORMPUSHBUTTON* oCCBUTHILFEEINGABE = nullptr;
    GFORMPUSHBUTTON* oCCBUTACHTUNG = nullptr;
    GFORMPUSHBUTTON* oCCBUTHILFEFILTER = nullptr;
    GFORMPUSHBUTTON* oCCBUTHILFEAUSGABE = nullptr;
    GFORMPUSHBUTTON* oCCBUTBERECHNEN = nullptr;
};

class DLGDATEI : public DLGDATEI_VO,
                 public UebernehmenOffer,
                 public UebernehmDateienOffer,
                 public SettingsFileOwner {
public:
    explicit DLGDATEI(WINDOW* oOwner = nullptr);

    // Transfer to and from the main window.
    void SPEICHERN() override;
    void UEBERNEHMEN() override;
    void UEBERNEHMDATEIEN() override;
    // Enables the options that apply to the shown types and check boxes.
    void ANPASSEN();

    // Window protocol.
    void SPRACHE() override;
    void FARBENNEU() override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void BUTTONCLICK(CONTROLEVENT& oEvent) override;
    void LISTBOXSELECT(CONTROLEVENT& oEvent) override;

    // Commands.
    void BUTSTANDARD();
    void BUTDATEISTANDARD();
    void BUTBERECHNEN();
    void BUTEDITQUELLDATEI();
    void BUTEDITZIELDATEI();
    void BUTMERCATOR();
    void BUTHILFEEINGABE();
    void BUTHILFEAUSGABE();
    void BUTHILFEFILTER();
    void BUTACHTUNG();
    void BUTDATEINAMEOEFFNENQ();
    void BUTDATEINAMEOEFFNENZ();

    // Settings files.
    void PROKONFSICHERN(const std::string& cDescription) override;
    std::string PROKONFLADEN() override;
    // The file steps without the file dialogs; false when nothing was
    // written or loaded (the error has been shown).
    bool saveSettingsFile(const std::string& path, const std::string& cDescription);
    bool loadSettingsFile(const std::string& path);

    // What the controls show, as plain values, and showing values.
    DLGDATEIWERTE controlValues() const;
    void showValues(const DLGDATEIWERTE& v);
    // The type code selected in a type list ("" when none).
    std::string selectedType(bool lTarget) const;
    // Selects the row with the code (the first row when the list lacks it).
    void selectType(bool lTarget, const std::string& cCode);

    const std::string& userExtensionIn() const { return _CUSERFORMEIN; }
    const std::string& userExtensionOut() const { return _CUSERFORMAUS; }

    // The web pages of the picture button.
    static std::string makerPage(const std::string& cLanguage);

protected:
    const std::vector<CONTROL*>& colourGroup() const override { return _AEDITFELDER; }
    void editGainedFocus(SINGLELINEEDIT* edit) override;
    void editLostFocus(SINGLELINEEDIT* edit) override;

private:
    DTAKOORDTRANS* mainWindow() const;
    COMBOBOX* typeList(bool lTarget) const;
    bool checked(const char* name) const;
    void setChecked(const char* name, bool on);
    std::string text(const char* name) const;
    void setText(const char* name, const std::string& value);
    void fillTypeList(bool lTarget);
    // The file dialog of the source or target file; the chosen file becomes
    // the main window's file of that side.
    void chooseFile(bool lTarget);
    void setBrush(const std::vector<CONTROL*>& group, int nBrush);
    void reportFile(const std::string& path, int nText);
    // The refusal of a value limit too long to be held (text 23).
    std::string limitRefusal(const std::string& limit) const;

    std::vector<CONTROL*> _AEDITFELDER;
    std::vector<CONTROL*> _ADATEIFELDER;
    std::vector<CONTROL*> _ATYPFELDER;
    std::vector<std::pair<std::string, std::string>> _ADATFORMQ;
    std::vector<std::pair<std::string, std::string>> _ADATFORMZ;
    std::string _CUSERFORMEIN;
    std::string _CUSERFORMAUS;
    // The codes the type lists showed at the last look, so that a selection
    // event without a new type does not rerun the enable rules.
    std::string shownSource_;
    std::string shownTarget_;
};
