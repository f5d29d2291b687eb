// DLGSUMMULT: the constants-and-multipliers window. It edits the summands
// and factors that every calculation of the main window applies to the
// source coordinate before and to the result after the transformation, and
// the four switches that put them in effect. The values are the main
// window's constants part; every change of an edit is handed back at once.
//
// Texts: DLGSUMMULT_CONTROL; DLGSUMMULT_STRING 1 caption, 2 reset question.
#pragma once

#include <array>
#include <string>

#include "shell/tooldialog.h"

class ConstantsOffer;

class DLGSUMMULT_VO : public TOOLDIALOG {
public:
    explicit DLGSUMMULT_VO(WINDOW* oOwner);
    static const platform::DialogTemplate& dialogTemplate();
};

class DLGSUMMULT : public DLGSUMMULT_VO, public UebernehmenOffer {
public:
    explicit DLGSUMMULT(WINDOW* oOwner = nullptr);

    // Copy-in from the main window; applies nothing.
    void UEBERNEHMEN() override;
    // Apply: the eight texts unchanged, then the four switches.
    void SPEICHERN() override;
    void EDITCHANGE(CONTROLEVENT& oEvent) override;
    void EDITFOCUSCHANGE(CONTROLEVENT& oEvent) override;
    void BUTTONCLICK(CONTROLEVENT& oEvent) override;
    // Reset after the question (window text 2).
    void BUTSTANDARD();

    // The eight edits in the order XKONSTQ, YKONSTQ, XMULTIQ, YMULTIQ,
    // XKONSTZ, YKONSTZ, XMULTIZ, YMULTIZ; the frame colours them.
    using TOOLDIALOG::_AEINGABEFELDER;

    // A factor or summand edit's text after leaving or entering it.
    static std::string normalisedSummand(const std::string& cText);
    static std::string normalisedFactor(const std::string& cText);

private:
    ConstantsOffer* mainWindow() const;
    SINGLELINEEDIT* edit(const char* name) const;
    CHECKBOX* box(const char* name) const;
    // TRUE while the window fills its own controls: no apply then.
    bool filling_ = false;
};
