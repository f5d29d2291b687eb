// DLGEXTRAPAR: the extra values window. For the source and the target
// point of each calculation it appends a block with the geographic position,
// the central meridian and the meridian convergence that the geodetic
// library computed alongside the transformation. While it is open it is
// goExtraParWin and the library's extra-value calculation is on.
//
// Texts: DLGEXTRAPAR_CONTROL; DLGEXTRAPAR_STRING 1 caption and print title,
// 2 the notice for a report without extra values.
#pragma once

#include <array>
#include <string>

#include "shell/tooldialog.h"

class DLGEXTRAPAR;

// The open extra values window, or null; the window sets and clears it.
// The main window and the file runs find it through the shell's registry
// (extraValuesWindow(), shell/protocol.h), which it enters as it opens.
extern DLGEXTRAPAR* goExtraParWin;

class DLGEXTRAPAR_VO : public TOOLDIALOG {
public:
    explicit DLGEXTRAPAR_VO(WINDOW* oOwner);
    static const platform::DialogTemplate& dialogTemplate();
};

// What one side of a block shows: the coordinate texts and their labels as
// the main window shows them, and the four extra values (-9999: missing).
struct EXTRASIDE {
    std::string x, y;
    std::string labelX, labelY;
    std::array<double, 4> values{};  // longitude, latitude, central meridian, convergence
};

class DLGEXTRAPAR : public DLGEXTRAPAR_VO, public AktualisierenOffer {
public:
    explicit DLGEXTRAPAR(WINDOW* oOwner = nullptr);
    ~DLGEXTRAPAR() override;

    // TRUE: ask the main window to calculate again (which reports back);
    // FALSE: read the library's extra values and append a block.
    void AKTUALISIEREN(bool lRecalc = false) override;
    void BUTAKTUAL();
    void BUTDRUCKEN();
    void SPRACHE() override;
    void EDITFOCUSCHANGE(CONTROLEVENT& oEvent) override;
    void RESIZE(DIMENSION canvasSize) override;
    void BEENDEN() override;

    // The block of one report (no line break at its end).
    static std::string composeBlock(const EXTRASIDE& source, const EXTRASIDE& target, bool lGerman);
    // The text after appending a block under the size limit of 16348.
    static std::string appendBlock(const std::string& cCurrent, const std::string& cBlock);

    std::string text() const;

    bool _LDEUTSCH = false;
    std::vector<CONTROL*> _AZIELFELDER;

protected:
    // The result fields take the row's brush.
    const std::vector<CONTROL*>& colourGroup() const override { return _AZIELFELDER; }

private:
};
