// DLGELLIPSOID: the source and target ellipsoid of the user-defined
// systems. Each side is one of nine library ellipsoids or the user
// ellipsoid 1000, whose semi-axes a and b (and with them 1/f) the user
// types; the entries go to the main window (BENUTZERELLIPSOID) when the
// dialog closes or is left with changes, and are kept in "*.kne" files.
//
// Texts (DLGELLIPSOID_STRING): 1 caption, 2 parameters out of range, 3 the
// addition to a library ellipsoid's description, 4 reset question, 5
// default description, 6 open caption, 7 and 8 filter names, 9 file cannot
// be opened or created, 10 not a user ellipsoid file, 11 save caption.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shell/tooldialog.h"

class DLGELLIPSOID_VO : public TOOLDIALOG {
public:
    explicit DLGELLIPSOID_VO(WINDOW* oOwner);
    static const platform::DialogTemplate& dialogTemplate();
    static const ToolDialogRow& frameRow();
};

class DLGELLIPSOID : public DLGELLIPSOID_VO, public UebernehmenOffer, public SettingsFileOwner {
public:
    using WORD = uint16_t;

    explicit DLGELLIPSOID(WINDOW* oOwner = nullptr);

    void BUTSTANDARD();
    void UEBERNEHMEN() override;
    void BUTTONCLICK(CONTROLEVENT& event) override;
    void SPEICHERN() override;
    void SPRACHE() override;
    void ANPASSEN();
    // Checks the parameters and derives the third: mode 1 gives nF (1/f)
    // from nA and nB, mode 2 gives nB from nA and nF. Shows text 2 when they
    // are out of range, hides the error notice when they are fine.
    bool CALCELLPAR(double nA, double& nB, double& nF, int nMode);
    void PROKONFSICHERN(const std::string& cDescription) override;
    std::string PROKONFLADEN() override;

    // The *.kne file of the current entries, and the loading of one
    // (without file dialogs); false when the file was refused.
    bool writeDefinition(const std::string& path, const std::string& cDescription);
    bool loadDefinition(const std::string& path);

    WORD sourceChoice() const { return _NELLWAHLQ; }
    WORD targetChoice() const { return _NELLWAHLZ; }
    // The ellipsoid numbers of the ten rows of a side.
    static const std::array<WORD, 10>& ellipsoidNumbers();

protected:
    void editGainedFocus(SINGLELINEEDIT* edit) override;
    void editLostFocus(SINGLELINEEDIT* edit) override;

private:
    struct Side {
        SINGLELINEEDIT* a = nullptr;
        SINGLELINEEDIT* b = nullptr;
        SINGLELINEEDIT* f = nullptr;
        double* userA = nullptr;
        double* userB = nullptr;
    };
    void adjustSide(bool source);
    void deriveFlattening(const Side& side, double a, double b);

    std::vector<std::pair<RADIOBUTTON*, WORD>> _AELLIPSOIDE;
    WORD _NELLWAHLQ = 0;
    WORD _NELLWAHLZ = 0;
    WORD _NRADIOANZAHL = 10;
    double _NBENHAGRQ = 0.0;
    double _NBENHAKLQ = 0.0;
    double _NBENHAGRZ = 0.0;
    double _NBENHAKLZ = 0.0;
    Side source_, target_;
    std::string remembered_;
};
