// DLGNTV2: the NTv2 grid dialog. It attaches a grid file to the geodetic
// library by hand (a text grid is converted on request into a binary grid
// of the same folder and name) or names a folder from which the main window
// assigns the grid that fits the source reference system. It shows the
// header of the current grid, switches the library's polygon-validity check
// and withdraws file and folder. The settings are the main window's NTv2
// part, handed back through its offer; every change takes effect at once.
//
// Texts: DLGNTV2_CONTROL; DLGNTV2_STRING 1 caption, 2 file dialog caption,
// 3/4/14/5 filter names, 6 protocol file chosen, 7 neither text nor binary
// grid, 8 conversion failed, 9 conversion question, 10 a ".gsb" that reads
// as no grid, 11 folder dialog caption, 12 converted ("#" the text grid),
// 13 grid set ("#" the file).
#pragma once

#include <functional>
#include <string>

#include "shell/tooldialog.h"

class Ntv2Offer;
struct NTV2SETTINGS;

class DLGNTV2_VO : public TOOLDIALOG {
public:
    explicit DLGNTV2_VO(WINDOW* oOwner);
    static const platform::DialogTemplate& dialogTemplate();
};

class DLGNTV2 : public DLGNTV2_VO, public UebernehmenOffer {
public:
    explicit DLGNTV2(WINDOW* oOwner = nullptr);

    void UEBERNEHMEN() override;
    void SPRACHE() override;
    void DATEIZUORDNUNG();
    void BUTTONCLICK(CONTROLEVENT& oEvent) override;
    void BUTDATEIWAEHL();
    void BUTVERZWAEHL();
    void BUTDEAKTIV();
    void BUTDOWNLOAD();
    void BUTURHEBERHINWEIS();
    void BUTPOLYVALHIL();
    // TRUE when the header of _CDATEINAME was read as a binary / text grid
    // and is shown.
    bool NTV2OEFFBINAER();
    bool NTV2OEFFASCII();
    void TIMERTICK(int id) override;
    void RESIZE(DIMENSION canvasSize) override;
    void BEENDEN() override;

    std::string headerText() const;
    // The provider's download page for a language.
    static std::string downloadPage(const std::string& cLanguage);

    std::vector<CONTROL*> _AZIELFELDER;
    std::string _CDATEINAME;
    std::string _CVERZNAME;
    bool _LZUORDAUTO = false;

protected:
    // The result fields take the row's brush.
    const std::vector<CONTROL*>& colourGroup() const override { return _AZIELFELDER; }

private:
    Ntv2Offer* mainWindow() const;
    // Hands the main window's NTv2 settings back with one change made.
    void changeSettings(const std::function<void(NTV2SETTINGS&)>& change) const;
    bool readHeader(int32_t asciiGrid);
    void setText(const char* name, const std::string& text);
    void enable(const char* name, bool on);
    // The automatic-assignment request for the source reference system.
    void assignAutomatically();
    // The shaped "?" button, which took the template's button over.
    CONTROL* polyHelp_ = nullptr;
};

// The blink state of the conversion indicator: program-wide, TRUE at start.
extern bool glNtv2Blink;
