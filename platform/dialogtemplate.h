// Dialog templates as data. A layout class ("..._VO") describes its window
// as a DIALOGTEMPLATE: the dialog's box and font, and one CONTROLTEMPLATE
// per control (id, kind, name, style, box in dialog units, font, default
// text), in tab order. buildDialogTemplate() makes the Qt widgets on a
// window from it, converting dialog units with the template font's metrics
// as Windows does: one horizontal unit is the font's average character
// width / 4, one vertical unit its character height / 8.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/guitypes.h"
#include "platform/window.h"

namespace platform {

constexpr uint32_t DS_3DLOOK = 0x4;
constexpr uint32_t DS_SETFONT = 0x40;
constexpr uint32_t DS_MODALFRAME = 0x80;

enum class ControlKind {
    PushButton,
    CheckBox,
    RadioButton,
    FixedText,
    GroupBox,
    SingleLineEdit,
    MultiLineEdit,
    ListBox,
    ComboBox,
    FixedIcon,
    FixedBitmap,
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::FixedText;
    std::string name;  // the hyperlabel name, upper case ("COMCHOOSE")
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units from the client area's top-left
    std::optional<FONT> font;  // the control's own font; else the dialog's
    std::string text;          // default caption (ANSI)
    std::string description;   // default hyperlabel description
};

struct DialogTemplate {
    std::string name;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units; the size is the client area
    std::string caption;
    std::string fontFace = "MS Shell Dlg";
    double fontPoints = 8;
    std::vector<ControlTemplate> controls;
};

// The window style of a modal dialog: a pop-up with caption, system menu
// and modal frame.
constexpr uint32_t MODAL_DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;

// The head of a template in the 8-point "MS Shell Dlg": its name, window
// style, client size in dialog units and caption. Place and controls follow.
DialogTemplate dialogTemplateHead(const std::string& name, uint32_t style, int width, int height,
                                  const std::string& caption = "");

// The dialog base units of a font: average character width (of "A".."Z",
// "a".."z", rounded as Windows does) and character height, in pixels.
DIMENSION dialogBaseUnits(const FONT& font);
// Dialog units to pixels with the given base units (rounded as MulDiv).
int dialogUnitsToPixelsX(int units, const DIMENSION& baseUnits);
int dialogUnitsToPixelsY(int units, const DIMENSION& baseUnits);
// A box in dialog units (x, y from the top-left) to pixels, measured from
// the top: each edge is converted on its own and the size is the distance
// between them, so that boxes that meet or keep apart in dialog units do so
// in pixels too. (Rounding a size apart from its origin lets an edge drift
// by a pixel onto the control beside it.)
BOUNDINGBOX dialogBoxToPixels(int x, int y, int width, int height, const DIMENSION& baseUnits);

// The controls a template made, by name.
class TemplateControls {
public:
    CONTROL* find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }
    template <class T>
    T* get(const std::string& name) const {
        return dynamic_cast<T*>(find(name));
    }
    void add(const std::string& name, CONTROL* c) { byName_[name] = c; }

private:
    std::map<std::string, CONTROL*> byName_;
};

// Builds the template on the window: font and client size (and, with an
// owner, the place in its canvas), caption, then every control in order
// with its place, font, default text and hyperlabel {name, text,
// description}. The window owns the controls.
TemplateControls buildDialogTemplate(WINDOW& window, const DialogTemplate& dialog);

}  // namespace platform
