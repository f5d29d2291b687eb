// DLGKOORDSYS: the two user coordinate systems (library numbers 1000 and
// 1100). For each the user picks one of sixteen library types and types its
// parameters, whose names the library gives. Texts are kept per type while
// the dialog is open; only the current type's row is applied (to the main
// window, BENUTZERKOORDSYS) or saved in a "*.knk" file.
//
// Texts (DLGKOORDSYS_STRING): 1 caption, 2 a system is only partly filled,
// 3 reset question, 4 default description, 5 open caption, 6 and 7 filter
// names, 8 file cannot be opened or created, 9 not a user coordinate
// systems file, 10 save caption.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/tooldialog.h"

class DLGKOORDSYS_VO : public TOOLDIALOG {
public:
    explicit DLGKOORDSYS_VO(WINDOW* oOwner);
    static const platform::DialogTemplate& dialogTemplate();
    static const ToolDialogRow& frameRow();
};

class DLGKOORDSYS : public DLGKOORDSYS_VO, public UebernehmenOffer, public SettingsFileOwner {
public:
    using WORD = uint16_t;
    static constexpr WORD kTypeCount = 16;

    explicit DLGKOORDSYS(WINDOW* oOwner = nullptr);

    void UEBERNEHMEN() override;
    void ANPASSEN();
    void BUTTONCLICK(CONTROLEVENT& event) override;
    void SPEICHERN() override;
    void BUTSTANDARD();
    void BUTUSERELLIPSOID();
    void SPRACHE() override;
    void PROKONFSICHERN(const std::string& cDescription) override;
    std::string PROKONFLADEN() override;

    // The *.knk file of the current entries, and the loading of one
    // (without file dialogs); false when the file was refused.
    bool writeDefinition(const std::string& path, const std::string& cDescription);
    bool loadDefinition(const std::string& path);

    WORD type(int nSystem) const { return nSystem == 1 ? _NTYP1 : _NTYP2; }
    // The text kept for parameter i (1 to 8) of a type (1 to 16) of a system.
    const std::string& parameterText(int nSystem, WORD nType, int i) const;
    // The type numbers of the sixteen radios of a system.
    static const std::array<WORD, kTypeCount>& typeNumbers(int nSystem);

protected:
    void editGainedFocus(SINGLELINEEDIT* edit) override;
    void editLostFocus(SINGLELINEEDIT* edit) override;

private:
    using TextTable = std::array<std::array<std::string, 8>, kTypeCount>;
    void adjustSystem(int nSystem);

    std::vector<std::pair<RADIOBUTTON*, WORD>> _ATYPRADIOS1, _ATYPRADIOS2;
    std::array<FIXEDTEXT*, 8> _APARNAMEN1{}, _APARNAMEN2{};
    std::array<SINGLELINEEDIT*, 8> _APARFELDER1{}, _APARFELDER2{};
    TextTable _APARTEXTE1, _APARTEXTE2;
    std::array<std::optional<int>, kTypeCount> _APARANZAHL;
    WORD _NTYP1 = 0;
    WORD _NTYP2 = 0;
    WORD _NTYPANZAHL = kTypeCount;
    std::string remembered_;
};
