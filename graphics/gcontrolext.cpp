#include "graphics/gcontrolext.h"

#include <algorithm>
#include <cstring>

#include "graphics/gdatawindow.h"
#include "graphics/gdialogwindow.h"
#include "graphics/gwindowbase.h"
#include "platform/controls.h"
#include "platform/windowops.h"

namespace {

// CHECKBOX and RADIOBUTTON: before the check state is set, a visible owner
// of a visible control is told to redraw it.
void buttonDispatch(CONTROL& control, const platform::EVENT& event) {
    if (event.MESSAGE != platform::BM_SETCHECK)
        return;
    WINDOW* owner = control.OWNER();
    if (!owner || !owner->ISVISIBLE() || !control.ISVISIBLE())
        return;
    platform::sendMessage(owner->HANDLE(), GMSG_REDRAWCONTROL.MESSAGE, GMSG_REDRAWCONTROL.WPARAM,
                          platform::handleValue(control.HANDLE()));
}

// The surface of a transparent data or dialog window, or null.
GRAPHICS* transparentSurface(WINDOW* owner) {
    if (auto* data = dynamic_cast<GDATAWINDOW*>(owner))
        return data->_LTRANSPARENT ? data->_OGRAPHICS.get() : nullptr;
    if (auto* dialog = dynamic_cast<GDIALOGWINDOW*>(owner))
        return dialog->_LTRANSPARENT ? dialog->_OGRAPHICS.get() : nullptr;
    return nullptr;
}

// TEXTCONTROL:ENABLE and DISABLE: a fixed text, check box or radio button on
// a transparent form gets its background back and is painted again, in the
// state it is in now (also when it was in that state before).
void enableChanged(CONTROL& control, bool enable) {
    GRAPHICS* surface = transparentSurface(control.OWNER());
    if (!surface)
        return;
    if (!dynamic_cast<FIXEDTEXT*>(&control) && !dynamic_cast<CHECKBOX*>(&control) &&
        !dynamic_cast<RADIOBUTTON*>(&control))
        return;
    // The control's own disabled flag, which ISENABLED (counting the
    // parents) does not give.
    QWidget* widget = control.HANDLE();
    if (!widget || platform::isWindowDisabledItself(widget) == enable)
        return;
    surface->INTERNREFRESH(BOUNDINGBOX(control.ORIGIN(), control.SIZE()));
    control.REPAINT();
}

const bool kExtensionsInstalled = (installControlExtensions(), true);

}  // namespace

void installControlExtensions() {
    static bool done = false;
    if (done)
        return;
    done = true;
    platform::ControlExtensions e = platform::controlExtensions();
    e.buttonDispatch = buttonDispatch;
    e.enableChanged = enableChanged;
    platform::setControlExtensions(std::move(e));
}

LOGFONT GETLOGFONTSTRUCT(const platform::FontSpec& spec) {
    LOGFONT lf;
    lf.lfHeight = spec.height;
    lf.lfWidth = spec.width;
    lf.lfEscapement = static_cast<uint16_t>(spec.escapement);
    lf.lfOrientation = static_cast<uint16_t>(spec.orientation);
    lf.lfWeight = static_cast<uint16_t>(spec.weight);
    lf.lfItalic = spec.italic ? 1 : 0;
    lf.lfUnderline = spec.underline ? 1 : 0;
    lf.lfStrikeOut = spec.strikeOut ? 1 : 0;
    lf.lfCharSet = static_cast<uint8_t>(spec.charSet);
    lf.lfOutPrecision = static_cast<uint8_t>(spec.outPrecision);
    lf.lfClipPrecision = static_cast<uint8_t>(spec.clipPrecision);
    lf.lfQuality = static_cast<uint8_t>(spec.quality);
    lf.lfPitchAndFamily = static_cast<uint8_t>(spec.pitchAndFamily);
    const std::string& face = spec.hasFace ? spec.face : std::string();
    const size_t n = std::min<size_t>(face.size(), sizeof(lf.lfFaceName) - 1);
    std::memcpy(lf.lfFaceName, face.data(), n);
    lf.lfFaceName[n] = 0;
    return lf;
}

LOGFONT GETLOGFONTSTRUCT(const FONT& font) { return GETLOGFONTSTRUCT(font.toFontSpec()); }

std::unique_ptr<platform::Font> CreateFontIndirect(const LOGFONT& lf) {
    platform::FontSpec spec;
    spec.height = lf.lfHeight;
    spec.width = lf.lfWidth;
    spec.escapement = lf.lfEscapement;
    spec.orientation = lf.lfOrientation;
    spec.weight = lf.lfWeight;
    spec.italic = lf.lfItalic != 0;
    spec.underline = lf.lfUnderline != 0;
    spec.strikeOut = lf.lfStrikeOut != 0;
    spec.charSet = lf.lfCharSet;
    spec.outPrecision = lf.lfOutPrecision;
    spec.clipPrecision = lf.lfClipPrecision;
    spec.quality = lf.lfQuality;
    spec.pitchAndFamily = lf.lfPitchAndFamily;
    const size_t n = strnlen(lf.lfFaceName, sizeof(lf.lfFaceName));
    spec.face.assign(lf.lfFaceName, n);
    spec.hasFace = n > 0;
    return std::make_unique<platform::Font>(spec);
}
