// Small makers for the control rows of the tool dialogs' templates.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "platform/window.h"

namespace layoutparts {

using platform::ControlKind;
using platform::ControlTemplate;

inline FONT boldArial8() { return FONT("Arial", 8, true); }
inline FONT plainArial8() { return FONT("Arial", 8, false); }

// Static texts always use the bold font; group boxes are bold unless bold is false; edits and
// buttons use the plain font.
inline ControlTemplate fixedText(int id, const std::string& name, int x, int y, int w, int h,
                                 const std::string& text) {
    using namespace platform;
    return {id, ControlKind::FixedText, name, WS_CHILD | WS_VISIBLE | SS_LEFT, 0, x, y, w, h, boldArial8(), text, ""};
}

inline ControlTemplate groupBox(int id, const std::string& name, int x, int y, int w, int h, bool bold = true) {
    using namespace platform;
    return {id, ControlKind::GroupBox, name, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, x, y, w, h,
            bold ? boldArial8() : plainArial8(), "", ""};
}

inline ControlTemplate radio(int id, const std::string& name, int x, int y, int w, int h, const std::string& text,
                             bool first) {
    using namespace platform;
    // WS_GROUP on the first radio button starts a new group, so the auto radio buttons after it
    // switch each other off up to the next control that has WS_GROUP; pass first=true for exactly
    // the first button of each group.
    uint32_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    if (first)
        style |= WS_GROUP;
    return {id, ControlKind::RadioButton, name, style, 0, x, y, w, h, boldArial8(), text, ""};
}

inline ControlTemplate edit(int id, const std::string& name, int x, int y, int w, int h, bool right = false) {
    using namespace platform;
    // right=true aligns the text to the right; edits alone carry the client-edge extended style,
    // while every other maker passes 0 there.
    uint32_t style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    if (right)
        style |= ES_RIGHT;
    return {id, ControlKind::SingleLineEdit, name, style, WS_EX_CLIENTEDGE, x, y, w, h, plainArial8(), "", ""};
}

inline ControlTemplate button(int id, const std::string& name, int x, int y, int w, int h, const std::string& text) {
    using namespace platform;
    return {id, ControlKind::PushButton, name, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, x, y, w, h,
            plainArial8(), text, ""};
}

inline platform::DialogTemplate dialogFrame(const std::string& name, int w, int h) {
    using namespace platform;
    // A popup dialog with caption and system menu; DS_SETFONT makes the dialog take its font from
    // the template.
    return dialogTemplateHead(name, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK, w, h);
}

// The class library's predefined text colours 1 and 4 of the group titles.
inline COLOR headingColour1() { return COLOR(0, 0, 128); }
inline COLOR headingColour4() { return COLOR(128, 0, 0); }

}  // namespace layoutparts
