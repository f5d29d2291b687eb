/*
 * Routes the platform's single control-input hook to the window that owns the control. forward
 * sorts each event by the control's dynamic type: key-downs and key-ups of single-line edits, Tab
 * releases of text controls, and left-button releases in edits. Each event looks for the owner's
 * interface again with dynamic_cast at that moment. glCtrlDown is the one state shared by all
 * edits.
 */
#include "controls/keyforward.h"

#include "foundation/text.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/progressbar.h"

// Only edits whose owner implements KeyboardOwner change this flag; Ctrl pressed or released
// anywhere else leaves it as it was.
bool glCtrlDown = false;

namespace {

// Example: a control named "sleCity" is reported as "SLECITY".
std::string nameSymbol(const CONTROL& control) {
    return text::upperAscii(control.NAME());
}

// Controls without text (pictures, progress bars) do not report Tab.
bool isTextControl(CONTROL& control) {
    return !dynamic_cast<FIXEDICON*>(&control) && !dynamic_cast<FIXEDBITMAP*>(&control) &&
           !dynamic_cast<PROGRESSBAR*>(&control);
}

void textControlKeyUp(CONTROL& control, const platform::ControlInput& input) {
    if (input.keyCode != platform::VK_TAB)
        return;
    if (auto* owner = dynamic_cast<StatusDescOwner*>(control.OWNER()))
        owner->STATUSDESC(&control);
}

void editKeyDown(SINGLELINEEDIT& edit, const platform::ControlInput& input) {
    auto* owner = dynamic_cast<KeyboardOwner*>(edit.OWNER());
    if (!owner)
        return;
    // Ctrl only updates the shared flag and is never forwarded itself.
    if (input.keyCode == platform::VK_CONTROL) {
        glCtrlDown = true;
        return;
    }
    // On Windows the dialog manager takes the Enter key-down before the edit
    // sees it; Enter reaches the owner once, on its release (editKeyUp).
    if (input.keyCode == platform::VK_RETURN)
        return;
    owner->TASTEKEYBOARD(nameSymbol(edit), glCtrlDown, input.keyCode, input.character);
}

void editKeyUp(SINGLELINEEDIT& edit, const platform::ControlInput& input) {
    auto* owner = dynamic_cast<KeyboardOwner*>(edit.OWNER());
    if (!owner)
        return;
    // The release of Enter is reported with the Ctrl flag false, whatever glCtrlDown holds.
    if (input.keyCode == platform::VK_RETURN)
        owner->TASTEKEYBOARD(nameSymbol(edit), false, platform::VK_RETURN, input.character);
    else if (input.keyCode == platform::VK_CONTROL)
        glCtrlDown = false;
}

void editMouseUp(SINGLELINEEDIT& edit, const platform::ControlInput& input) {
    if (!input.leftButton)
        return;
    auto* owner = dynamic_cast<MouseClickOwner*>(edit.OWNER());
    if (!owner)
        return;
    // This is the control under the pointer at release, which can differ from the edit that got
    // the event; with no control there, nothing is called.
    CONTROL* under = platform::controlAtScreenPoint(input.screenPosition);
    if (!under)
        return;
    owner->TASTEGEDRMOUSE(under);
}

void forward(CONTROL& control, const platform::ControlInput& input) {
    auto* edit = dynamic_cast<SINGLELINEEDIT*>(&control);
    switch (input.kind) {
        case platform::ControlInput::keyDown:
            if (edit)
                editKeyDown(*edit, input);
            break;
        case platform::ControlInput::keyUp:
            // The edit's own key-up includes the text control's.
            if (isTextControl(control))
                textControlKeyUp(control, input);
            if (edit)
                editKeyUp(*edit, input);
            break;
        case platform::ControlInput::mouseButtonUp:
            if (edit)
                editMouseUp(*edit, input);
            break;
    }
}

}  // namespace

void installKeyForwarding() {
    // The platform holds one hook, so installing replaces any earlier one, and
    // removeKeyForwarding's nullptr switches forwarding off.
    platform::setControlInputHook(forward);
}

void removeKeyForwarding() {
    platform::setControlInputHook(nullptr);
}
