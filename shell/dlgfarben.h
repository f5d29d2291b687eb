// The colours dialog DLGFARBEN: the five user colours (editable fields,
// result fields, selection lists, window background as the gradient's start
// colour, gradient end colour) and the strength and direction of the
// background gradient. It works on private copies and paints its own
// background as the preview; only Apply (FARBWEITER) hands the settings to
// the program: gaColours, gaBrushes, gcColoursSetting, gnGradient,
// gnGradientDir, then FARBENNEU to the main window and the registered
// windows. The shell writes [Config] as the program ends.
//
// Texts: section DLGFARBEN_CONTROL; DLGFARBEN_STRING: 1 caption, 2 to 6 the
// names of the five colour areas.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "graphics/gdialogwindow.h"
#include "platform/controls.h"
#include "platform/colourdialog.h"
#include "platform/dialogtemplate.h"
#include "platform/slider.h"

// ---------------------------------------------------------------- the dialog

// The colour setting of [Config] "Farben": per colour red, green and blue
// as three digits each, 45 characters for five colours.
std::string colourSetting(const std::vector<COLOR>& aColours);

// The gradient direction that follows nDirection on the direction button:
// 7, 0, 4, 2, 5, 1, 6, 3, 7; a value outside 0 to 7 stays.
int nextGradientDirection(int nDirection);

class DLGFARBEN_VO : public GDIALOGWINDOW {
public:
    explicit DLGFARBEN_VO(WINDOW* oOwner);

    // The template "DLGFARBEN_VO" (the slider is made after it).
    static const platform::DialogTemplate& dialogTemplate();

    virtual void FARBRICHTUNG() {}
    virtual void FARBSTANDARD() {}
    virtual void FARBHILFE() {}
    virtual void FARBABBRECHEN() {}
    virtual void FARBWEITER() {}

    // Colour field i (1 to 5).
    SINGLELINEEDIT* colourField(int i) const;
    HORIZONTALSLIDER* slider() const { return oDCGRADIENTSLIDER; }
    PUSHBUTTON* directionButton() const { return oDCFARBRICHTUNG; }
    PUSHBUTTON* defaultButton() const { return oDCFARBSTANDARD; }
    PUSHBUTTON* helpButton() const { return oDCFARBHILFE; }
    PUSHBUTTON* cancelButton() const { return oDCFARBABBRECHEN; }
    PUSHBUTTON* applyButton() const { return oDCFARBWEITER; }

protected:
    SINGLELINEEDIT* oDCFARBFELD[5] = {};
    HORIZONTALSLIDER* oDCGRADIENTSLIDER = nullptr;
    PUSHBUTTON* oDCFARBRICHTUNG = nullptr;
    PUSHBUTTON* oDCFARBSTANDARD = nullptr;
    PUSHBUTTON* oDCFARBHILFE = nullptr;
    PUSHBUTTON* oDCFARBABBRECHEN = nullptr;
    PUSHBUTTON* oDCFARBWEITER = nullptr;
};

class DLGFARBEN : public DLGFARBEN_VO, public SlideReceiver {
public:
    explicit DLGFARBEN(WINDOW* oOwner);

    void FARBRICHTUNG() override;
    void FARBHILFE() override;
    void CLOSE() override;
    // A colour field that gains the focus opens the colour chooser for it.
    void EDITFOCUSCHANGE(CONTROLEVENT& oEvent) override;
    void FARBABBRECHEN() override;
    void SPRACHE();
    // The working strength follows the thumb (slides of type 0).
    void HORIZONTALSLIDE(SLIDEEVENT& oEvent) override;
    // The preview: the gradient of the working colours 4 and 5.
    void PAINT(GRAPHICS* oGraphics = nullptr) override;
    void FARBWEITER() override;
    void FARBSTANDARD() override;

    // The working state (colours and brushes by index 1 to 5).
    const COLOR& workingColour(int i) const { return _AFARBEN.at(static_cast<std::size_t>(i - 1)); }
    const BRUSH& workingBrush(int i) const { return _APINSEL.at(static_cast<std::size_t>(i - 1)); }
    int gradient() const { return _NGRADIENT; }
    int direction() const { return _NGRADDIR; }
    bool changed() const { return _LGEAENDERT; }
    const LanguageTexts& texts() const { return _ATEXTE; }

private:
    // Colour i (1 to 5) and its brush become c; the field shows it.
    void setColour(int i, const COLOR& c);

    std::vector<COLOR> _AFARBEN;
    std::vector<BRUSH> _APINSEL;
    int _NGRADIENT = 15;
    int _NGRADDIR = 7;
    bool _LGEAENDERT = false;
    LanguageTexts _ATEXTE;
};

// Opens the colours dialog over the owner (the shell) and runs it modally.
void openDlgFarben(WINDOW& oOwner);
