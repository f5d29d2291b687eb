// The window protocol: what the shell and the other windows may ask of a
// registered tool window, and what the shell asks of the main window.
//
// A window offers an operation by implementing its interface; a caller asks
// with dynamic_cast before it calls and leaves a window alone that does not
// offer it. The registered windows and what each offers are listed with the
// registry (registry.h).
#pragma once

#include <optional>
#include <string>

#include "controls/keyforward.h"
#include "shell/menutable.h"
#include "shell/runflags.h"

class CONTROL;
class WINDOW;

// ---------------------------------------------------------------- tool windows

// SPRACHE: reloads the numbered texts and the controls' captions and
// descriptions from the current language file; the window caption is text 1.
class SpracheOffer {
public:
    virtual ~SpracheOffer() = default;
    virtual void SPRACHE() = 0;
};

// TOOLTIPNEU: shows or hides the tool tips of all controls as glTooltips says.
class TooltipNeuOffer {
public:
    virtual ~TooltipNeuOffer() = default;
    virtual void TOOLTIPNEU() = 0;
};

// FARBENNEU: re-applies gaColours and gaBrushes to background and controls
// and repaints.
class FarbenNeuOffer {
public:
    virtual ~FarbenNeuOffer() = default;
    virtual void FARBENNEU() = 0;
};

// STATUSDESC: the control's description as the shell status bar's control
// text (the text controls call it on the Tab key, controls/keyforward.h).
using StatusDescOffer = StatusDescOwner;

// BUTHILFE: shows the window's help topic through the shell's help display.
class ButHilfeOffer {
public:
    virtual ~ButHilfeOffer() = default;
    virtual void BUTHILFE() = 0;
};

// BUTBEENDEN: closes the window; closing saves its position, leaves the
// registry and clears its menu check mark. Every registering window offers
// it; one that does not is ended with ENDWINDOW.
class ButBeendenOffer {
public:
    virtual ~ButBeendenOffer() = default;
    virtual void BUTBEENDEN() = 0;
};

// PROFILLADEN / PROFILSICHERN: reads / writes key "Ansicht" (and the
// window's further keys) in its section of planovex.ini.
class ProfilOffer {
public:
    virtual ~ProfilOffer() = default;
    virtual void PROFILLADEN() = 0;
    virtual void PROFILSICHERN() = 0;
};

// UEBERNEHMEN: copies the main window's current state that the window
// edits or shows into its controls.
class UebernehmenOffer {
public:
    virtual ~UebernehmenOffer() = default;
    virtual void UEBERNEHMEN() = 0;
};

// AKTUALISIEREN: recomputes what the window shows from the main window's
// state; lForce recomputes even when nothing seems changed.
class AktualisierenOffer {
public:
    virtual ~AktualisierenOffer() = default;
    virtual void AKTUALISIEREN(bool lForce = false) = 0;
};

// UEBERNEHMDATEIEN: takes over the file names and the file mode of the
// main window.
class UebernehmDateienOffer {
public:
    virtual ~UebernehmDateienOffer() = default;
    virtual void UEBERNEHMDATEIEN() = 0;
};

// ---------------------------------------------------------------- the main window

// The main window answers SPRACHE, TOOLTIPNEU and FARBENNEU like a tool
// window (interfaces above). What else the shell asks of it:

// The re-layout for the current size, after every resize of the shell.
class GroessenNeuOffer {
public:
    virtual ~GroessenNeuOffer() = default;
    virtual void GROESSENEU() = 0;
};

// The Edit menu: cut, copy, paste and delete on the focused control.
class MainEditOffer {
public:
    virtual ~MainEditOffer() = default;
    virtual void TASTEAUSSCHNEIDEN() = 0;
    virtual void TASTEKOPIEREN() = 0;
    virtual void TASTEEINFUEGEN() = 0;
    virtual void TASTELOESCHEN() = 0;
};

// The switches of the main window that the Edit menu and the batch file
// flip; each sets or clears the check mark of its menu item itself
// (MENUE1_2_10, MENUE1_2_5, MENUE1_2_6).
class MainSwitchOffer {
public:
    virtual ~MainSwitchOffer() = default;
    virtual void PROSET3DMODUS(bool l3D, bool lButtons, bool lForce = false) = 0;
    virtual void SETAUTOBEZSYSTEM(bool lOn) = 0;
    virtual void SETBEREICHSGRENZEN(bool lOn) = 0;
};

// The map services and the file views of the Edit and Window menus.
class MainViewOffer {
public:
    virtual ~MainViewOffer() = default;
    virtual void PROMAPSERVICEOSM() = 0;
    virtual void PROMAPSERVICEGM() = 0;
    virtual void PROMAPSERVICEGE() = 0;
    virtual void BUTMAPSERVICEINFO() = 0;
    virtual void PRODATEIBEARBQUELL() = 0;
    virtual void PRODATEIBEARBZIEL() = 0;
    virtual void PRODATEIBEARBPROTO() = 0;
};

// What the batch command file drives: configuration files, source and
// target files and the calculation.
class MainBatchOffer {
public:
    virtual ~MainBatchOffer() = default;
    // Disables (FALSE) or enables again (TRUE) the main window's controls,
    // the visible tool windows except oExceptWindow and the settings items
    // of the shell's menu; nothing while glBatchRunning is TRUE.
    virtual void CONTROLZUGRIFF(bool lEnable, WINDOW* oExceptWindow = nullptr) = 0;
    // Loads a "*.kna" file (without a name: asks for one in the open
    // dialog) and returns the description then in force.
    virtual std::string PROKONFLADEN(const std::optional<std::string>& cFile = std::nullopt) = 0;
    // Loads the "*.kna" file that a batch names, as PROKONFLADEN does;
    // FALSE when it could not be loaded (nothing of it applied), why then
    // saying why with the file's name, as the error notice did.
    virtual bool LOADCONFIGURATION(const std::string& cFile, std::string& why) {
        PROKONFLADEN(cFile);
        why.clear();
        return true;
    }
    // The calculate button; a file run goes to its end before it returns.
    virtual void BUTBERECHNEN() = 0;
    // Takes a source / target file; false when the name was refused (it
    // has been reported and cleared then).
    virtual bool ACTIVATEDATEIQ(const std::string& cFile) = 0;
    virtual bool ACTIVATEDATEIZ(const std::string& cFile) = 0;
    // Forgets source and target and leaves file mode.
    virtual void DEACTIVATEDATEIEN() = 0;
    // Appends one line to the transformation protocol: what the batch
    // refused itself, which no file run reports there.
    virtual void PROTOKOLLZEILE(const std::string& cLine) {}
};

// Whether constants or multipliers are switched on for either side
// (_LKONSTQUELL, _LKONSTZIEL, _LMULTIQUELL, _LMULTIZIEL).
class CONSTANTSSTATE {
public:
    virtual ~CONSTANTSSTATE() = default;
    virtual bool constantsOrMultipliersOn() const = 0;
};

// The focused control as a coordinate field or another control, each time
// the menu opens; nullopt while no edit control of the main window has had
// the focus (_OFOCUS empty).
class EDITFOCUSSOURCE {
public:
    virtual ~EDITFOCUSSOURCE() = default;
    virtual std::optional<EDITFOCUS> editFocus() const = 0;
};

// ---------------------------------------------------------------- shared state

// The open extra-values window (registry key "EXTRAPAR") as it answers
// AKTUALISIEREN; null while it is closed. The main window refreshes it after
// every calculation, and a file run through its host. It may close whenever
// messages are pumped: callers look it up each time and never keep it.
AktualisierenOffer* extraValuesWindow();
