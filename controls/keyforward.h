// Key and mouse forwarding of the text controls: every window can react to
// keys and clicks in its controls without a subclass per control.
// - A single-line edit forwards its key-downs (Ctrl itself excepted) and
//   the release of Enter to its owner's TASTEKEYBOARD, and a left-button
//   release to the owner's TASTEGEDRMOUSE with the control under the mouse
//   pointer.
// - Every text control reports the release of Tab to its owner's
//   STATUSDESC; the release arrives at the control that has just received
//   the focus, so the status bar describes the control reached with Tab.
// A window takes part by implementing the interface of the operation; each
// event asks anew. Windows without it are left alone.
#pragma once

#include <string>

class CONTROL;

// The owner operations the forwarding calls.
class KeyboardOwner {
public:
    virtual ~KeyboardOwner() = default;
    // symControl: the control's name as a symbol (upper case).
    virtual void TASTEKEYBOARD(const std::string& symControl, bool lCtrl, int nKeyCode, int nChar) = 0;
};

class MouseClickOwner {
public:
    virtual ~MouseClickOwner() = default;
    virtual void TASTEGEDRMOUSE(CONTROL* oControl) = 0;
};

class StatusDescOwner {
public:
    virtual ~StatusDescOwner() = default;
    virtual void STATUSDESC(CONTROL* oControl) = 0;
};

// The Ctrl key is held down in a single-line edit (for the whole program).
extern bool glCtrlDown;

// Switches the forwarding on for every control of the program; the start-up
// calls it once.
void installKeyForwarding();
// Switches it off again (tests).
void removeKeyForwarding();
