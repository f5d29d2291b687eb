// DTAFRAKTALE: the fractal show window, a child drawing window of the shell
// that shows a never-ending sequence of zooming fractal pictures over its
// whole canvas: a new picture every 180 seconds and at every left click, the
// same picture again at a new size. The main window's fractal button opens
// up to eight of them, each with its instance number, which forms its
// caption, its registry key and its image name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "graphics/gchildappwindow.h"
#include "platform/usual.h"
#include "shell/protocol.h"

class GTRANSPUSHBUTTON;

class DTAFRAKTALE : public GCHILDAPPWINDOW,
                    public SpracheOffer,
                    public TooltipNeuOffer,
                    public StatusDescOffer,
                    public ButBeendenOffer,
                    public ProfilOffer {
public:
    // Registers with the shell, places the window from planovex.ini, makes
    // the close button, sets tool tips and texts and adds one colour to the
    // colour table. Arms no timer and draws nothing: the first expose does.
    DTAFRAKTALE(WINDOW* oOwner, int nInstance);
    ~DTAFRAKTALE() override;

    // Saves the placement, destroys the buttons, leaves the registry.
    void DESTROY() override;
    void FENAKTIVESSCHLIESSEN();
    // A released left button starts the next picture.
    void MOUSEBUTTONUP(MOUSEEVENT& oEvent) override;
    // Next picture while visible; otherwise ticks every 60 s until it is.
    void TIMEREVENT(DWORD nInterval) override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void BUTBEENDEN() override;
    // Keeps the buttons at the right edge once no drag is under way.
    void EXPOSE(const BOUNDINGBOX& oExposedArea) override;
    void SPRACHE() override;
    void STATUSDESC(CONTROL* oControl) override;
    void TOOLTIPNEU() override;
    // The next picture of the show, or the current one again after a size
    // change.
    void PAINT(GRAPHICS* oGraphics = nullptr) override;

    // What the show keeps (read by tests).
    uint16_t step() const { return _WSCHRITT; }
    uint16_t variant() const { return _WVARIANTE; }
    uint16_t colourCount() const { return _WFARBANZAHL; }
    uint16_t backgroundColour() const { return _WHINTERGRUND; }
    uint16_t lineColour() const { return _WLINIENFARBE; }
    const ARRAY& keptParameters() const { return _APARAMETER; }
    double random(int i) const { return i >= 1 && i <= 5 ? _NZUFALL[i - 1] : 0.0; }
    uint32_t timerInterval() const { return _NTIMERINTERVAL; }
    // The parameter array of the last drawing (new or redrawn).
    const ARRAY& lastDrawnParameters() const { return lastDrawn_; }
    GTRANSPUSHBUTTON* closeButton() const { return _ABUTTONS.empty() ? nullptr : _ABUTTONS[0]; }

private:
    uint16_t _WSCHRITT = 0;
    uint16_t _WVARIANTE = 0;
    uint16_t _WHINTERGRUND = 0;
    uint16_t _WLINIENFARBE = 0;
    uint16_t _WFARBANZAHL = 0;
    uint16_t _WFENSTERNR = 0;
    uint16_t _WBREITE = 0;
    uint16_t _WHOEHE = 0;
    uint32_t _NINTERVALL = 180000;
    uint32_t _NINTERVALLVERDECKT = 60000;
    LanguageTexts _ASPRACHE;
    std::vector<int> _ABUTTONABSTAND;
    std::vector<GTRANSPUSHBUTTON*> _ABUTTONS;
    ARRAY _APARAMETER = makeArray();
    double _NZUFALL[5] = {0.0, 0.0, 0.0, 0.0, 0.0};

    ARRAY lastDrawn_;
    // PAINT calls in progress; a surface released while one draws is kept
    // here until the window object goes, since the drawing still holds it.
    int painting_ = 0;
    std::vector<std::unique_ptr<GRAPHICS>> retiredSurfaces_;
};
