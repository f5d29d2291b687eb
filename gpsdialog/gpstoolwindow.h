// The frame that the GPS monitor and the GPS position plot share: a child
// window registered with the shell, without maximise and minimise boxes,
// with its row of push buttons kept at a fixed distance from the right
// edge, the user's background gradient, tool tips that follow the switch,
// control descriptions in the shell's status bar, a help topic and a place
// (origin and size) kept in planovex.ini under the key "Ansicht".
//
// A derived window creates its own controls after the frame's constructor,
// adds its buttons with addButton and, in its DESTROY, releases what it owns
// before calling GpsToolWindow::DESTROY (which saves the place, removes the
// buttons and leaves the shell's registry).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/language.h"
#include "graphics/gchildappwindow.h"
#include "shell/protocol.h"
#include "shell/winshell.h"

class GTRANSPUSHBUTTON;

// What sets one GPS window apart: its registry entry, its place section and
// its help topic.
struct GpsToolWindowRow {
    const char* key;         // registry key ("GPSMON")
    const char* imageName;   // default file stem of a window image
    int printKind;           // what printing the window offers (registry)
    const char* iniSection;  // planovex.ini section with key "Ansicht"
    const char* helpTopic;   // help keyword
};

class GpsToolWindow : public GCHILDAPPWINDOW,
                      public SpracheOffer,
                      public TooltipNeuOffer,
                      public FarbenNeuOffer,
                      public StatusDescOffer,
                      public ButHilfeOffer,
                      public ButBeendenOffer,
                      public ProfilOffer {
public:
    // Registers with the shell, sets the frame's style and icon and loads
    // the place.
    GpsToolWindow(WINDOW* oOwner, const GpsToolWindowRow& row);
    ~GpsToolWindow() override;

    void SPRACHE() override;
    void TOOLTIPNEU() override;
    void STATUSDESC(CONTROL* oControl) override;
    void BUTHILFE() override;
    void BUTBEENDEN() override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void DESTROY() override;

protected:
    // The design's push button: 60 x 20 pixels.
    static constexpr int kButtonWidth = 60;
    static constexpr int kButtonHeight = 20;
    // A push button at nDistance from the right edge of the canvas (its
    // design place), 2 from its top, with a shadow; shown. Buttons are added
    // from the right edge leftwards.
    GTRANSPUSHBUTTON* addButton(const char* cName, int nDistance, const USUAL& uCaption = USUAL(),
                                const char* cCaption = "", const char* cDescription = "");
    // Moves the buttons back to their places from the right edge, each as
    // wide as its caption needs; the distance of the row's left end from
    // the right edge.
    int placeButtons();
    // The user's background gradient; the plain frame colour on a printer.
    static void paintBackground(GRAPHICS& oGraphics);

    LanguageTexts _ASPRACHE;

private:
    GpsToolWindowRow row_;
    std::vector<std::pair<GTRANSPUSHBUTTON*, int>> buttons_;
};

// Creates the window (kept by the shell, or for the program's life without
// one) and shows it.
template <class T>
T* openGpsToolWindow() {
    auto window = std::make_unique<T>();
    T* raw = window.get();
    if (goShell) {
        goShell->keepWindow(std::move(window));
    } else {
        static std::vector<std::unique_ptr<T>> kept;
        kept.push_back(std::move(window));
    }
    raw->SHOW(platform::SW_SHOWNORMAL);
    return raw;
}
