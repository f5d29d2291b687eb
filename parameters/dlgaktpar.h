// DLGAKTPAR: the system parameters window. It shows the geodetic library's
// descriptions of the systems the main window has selected: the source and
// target coordinate systems on the left, the ellipsoids and reference
// systems with the transition between them on the right. The texts are
// composed anew only when the selection, a user-defined system or the NTv2
// grid file may have changed them, or when asked to.
//
// Texts: DLGAKTPAR_CONTROL; DLGAKTPAR_STRING 1 caption and print title,
// 3 to 6 stand-ins for descriptions the library cannot give.
#pragma once

#include <cstdint>
#include <string>

#include "shell/tooldialog.h"

class DLGAKTPAR_VO : public TOOLDIALOG {
public:
    explicit DLGAKTPAR_VO(WINDOW* oOwner);
    static const platform::DialogTemplate& dialogTemplate();
};

class DLGAKTPAR : public DLGAKTPAR_VO, public AktualisierenOffer {
public:
    explicit DLGAKTPAR(WINDOW* oOwner = nullptr);

    void AKTUALISIEREN(bool lForce = false) override;
    void BUTTONCLICK(CONTROLEVENT& oEvent) override;
    void BUTAKTUAL();
    void BUTDRUCKEN();
    void SPRACHE() override;
    void EDITFOCUSCHANGE(CONTROLEVENT& oEvent) override;
    void RESIZE(DIMENSION canvasSize) override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void BEENDEN() override;

    // The two texts as the last composition made them.
    std::string leftText() const;
    std::string rightText() const;
    // How many compositions ran (each asks the library four times).
    int compositions() const { return compositions_; }

    uint16_t _NKOORDQALT = 0;
    uint16_t _NKOORDZALT = 0;
    uint16_t _NBEZQALT = 0;
    uint16_t _NBEZZALT = 0;
    std::string _CNTV2DATEIALT;
    bool _LNEUAUFBAU = false;
    bool _LTREVANTONR = false;
    bool _LVORRUECK = false;
    bool _LDEUTSCH = false;
    std::vector<CONTROL*> _AZIELFELDER;

protected:
    // The result fields take the row's brush.
    const std::vector<CONTROL*>& colourGroup() const override { return _AZIELFELDER; }

private:
    void compose(uint16_t qk, uint16_t zk, uint16_t qb, uint16_t zb, const std::string& ntv2);
    int compositions_ = 0;
};

// The number of the entry selected in one of the main window's lists, as
// an unsigned 16-bit number (0 when there is none).
uint16_t mainListNumber(const char* listName);
