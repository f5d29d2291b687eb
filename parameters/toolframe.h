// The frame that the parameter windows share: registration with the shell
// and the menu check mark, language texts, colours of the coloured controls,
// tool tips, the painted background, status-bar descriptions, help, the
// saved place in planovex.ini and the close steps.
//
// Each window hands its row (registry key, image name, menu item, ini
// section, help topic, fixed or resizable) to the frame; the window's own
// constructor calls the steps in the order its opening needs them.
#pragma once

#include <string>
#include <vector>

#include "foundation/language.h"
#include "graphics/gdialogwindow.h"
#include "shell/protocol.h"

struct TOOLFRAMEROW {
    const char* key;        // registry key ("SUMMULT")
    const char* imageName;  // default image name ("pvx_SumMult")
    const char* menuItem;   // Window-menu item that carries the check mark
    const char* section;    // section of planovex.ini
    const char* helpTopic;  // help keyword
    bool resizable;         // position and size saved (else position only)
    int minWidth;           // least width when a saved place is loaded (resizable)
    int brushIndex;         // user brush of the coloured controls (1 editable, 2 result)
};

class TOOLDIALOGFRAME : public GDIALOGWINDOW,
                        public SpracheOffer,
                        public TooltipNeuOffer,
                        public FarbenNeuOffer,
                        public ButHilfeOffer,
                        public ButBeendenOffer,
                        public ProfilOffer,
                        public StatusDescOffer {
public:
    TOOLDIALOGFRAME(WINDOW* oOwner, const platform::DialogTemplate& tpl, const TOOLFRAMEROW& row);
    ~TOOLDIALOGFRAME() override;

    // Language step: control captions and descriptions, _ASPRACHE, caption.
    void SPRACHE() override;
    void TOOLTIPNEU() override;
    void FARBENNEU() override;
    void BUTHILFE() override;
    // Closes the window through its close steps.
    void BUTBEENDEN() override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void STATUSDESC(CONTROL* oControl) override;
    void PAINT(GRAPHICS* oGraphics = nullptr) override;
    void CLOSE() override;
    // End of life: place saved, registry left, check mark cleared. Runs once.
    virtual void BEENDEN();

    const TOOLFRAMEROW& frameRow() const { return row_; }
    const LanguageTexts& texts() const { return _ASPRACHE; }
    bool ended() const { return ended_; }

    // The window's numbered language texts (text 1 the caption).
    LanguageTexts _ASPRACHE;

    // The resizable windows' size rules: a window lower than nMinHeight
    // gets that height (and is moved down when its top then lies above the
    // screen); otherwise one narrower than nMinWidth gets that width. TRUE
    // when it changed the size (the new size brings a new resize).
    bool enforceMinimumSize(int nMinHeight, int nMinWidth);
    // Client width minus outer width.
    int frameWidth() const;

    // Prints a text with the shell's printer set-up and the plain-text print
    // job; the notices are the shell's texts 21 (printed) and 1 (failed).
    static void printText(const std::string& cTitle, const std::string& cText);

protected:
    // Opening steps 2 and 3: REGISTERCHILD and the menu check mark.
    void registerFrame();
    // The colour group; the window fills it before FARBENNEU.
    std::vector<CONTROL*> colourGroup_;
    // Shows a control's description in the shell's status bar.
    static void showDescription(CONTROL* oControl);

private:
    TOOLFRAMEROW row_;
    bool registered_ = false;
    bool ended_ = false;
    bool coloured_ = false;
};

// The control of a window by name, cast to its kind (null when absent).
template <class T>
T* frameControl(const TOOLDIALOGFRAME& w, const char* name) {
    return w.templateControls().get<T>(name);
}
