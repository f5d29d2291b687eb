/*
 * Builds dialogs from templates measured in dialog units. dialogBaseUnits measures the template
 * font to get the pixel size of a unit, and the conversion helpers scale coordinates with
 * rounding. buildDialogTemplate applies the font, caption and label to the window, then sizes and
 * places it. It then creates each control through makeControl and places it in pixels. Named
 * controls are collected and returned so callers can find them by name.
 */
#include "platform/dialogtemplate.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

#include "platform/ansi.h"
#include "platform/windowframe.h"

namespace platform {

DialogTemplate dialogTemplateHead(const std::string& name, uint32_t style, int width, int height,
                                  const std::string& caption) {
    // Fixes the font face and an 8-point size, and starts with no controls.
    return DialogTemplate{name, style, 0, 0, 0, width, height, caption, "MS Shell Dlg", 8, {}};
}

namespace {
int mulDiv(int a, int b, int c) {
    // A zero divisor answers -1 instead of dividing.
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Rounds half away from zero: mulDiv(5, 7, 4) is (35 + 2) / 4 = 9, and mulDiv(-5, 7, 4) is -9.
    return static_cast<int>(p >= 0 ? (p + half) / c : -((-p + half) / c));
}
}  // namespace

DIMENSION dialogBaseUnits(const FONT& font) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const DIMENSION extent = measureText(font, kAlphabet);
    // The average letter width, halved with rounding. An alphabet 364 pixels wide gives 364 / 26 =
    // 14, then (14 + 1) / 2 = 7; the height is the text height unchanged.
    return {(extent.WIDTH / 26 + 1) / 2, extent.HEIGHT};
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
int dialogUnitsToPixelsX(int units, const DIMENSION& baseUnits) { return mulDiv(units, baseUnits.WIDTH, 4); }
int dialogUnitsToPixelsY(int units, const DIMENSION& baseUnits) { return mulDiv(units, baseUnits.HEIGHT, 8); }

BOUNDINGBOX dialogBoxToPixels(int x, int y, int width, int height, const DIMENSION& baseUnits) {
    const int left = dialogUnitsToPixelsX(x, baseUnits);
    const int top = dialogUnitsToPixelsY(y, baseUnits);
    // Both edges are converted and then subtracted, so adjacent boxes share their edges without
    // rounding gaps.
    return BOUNDINGBOX(left, top, dialogUnitsToPixelsX(x + width, baseUnits) - left,
                       dialogUnitsToPixelsY(y + height, baseUnits) - top);
}

namespace {

CONTROL* makeControl(WINDOW& w, const ControlTemplate& t) {
    switch (t.kind) {
    case ControlKind::PushButton: return w.createControl<PUSHBUTTON>(t.id, POINT{}, DIMENSION{}, t.text, t.style);
    case ControlKind::CheckBox: return w.createControl<CHECKBOX>(t.id, POINT{}, DIMENSION{}, t.text, t.style);
    case ControlKind::RadioButton: return w.createControl<RADIOBUTTON>(t.id, POINT{}, DIMENSION{}, t.text, t.style);
    case ControlKind::FixedText: return w.createControl<FIXEDTEXT>(t.id, POINT{}, DIMENSION{}, t.text, t.style);
    case ControlKind::GroupBox: return w.createControl<GROUPBOX>(t.id, POINT{}, DIMENSION{}, t.text, t.style);
    case ControlKind::SingleLineEdit:
        return w.createControl<SINGLELINEEDIT>(t.id, POINT{}, DIMENSION{}, t.text, t.style);
    case ControlKind::MultiLineEdit:
        return w.createControl<MULTILINEEDIT>(t.id, POINT{}, DIMENSION{}, t.text, t.style);
    // A client-edge extended style becomes a border on the list box. List and combo boxes take no
    // text.
    case ControlKind::ListBox: return w.createControl<LISTBOX>(t.id, POINT{}, DIMENSION{},
                                        t.style | ((t.exStyle & WS_EX_CLIENTEDGE) ? WS_BORDER : 0u));
    case ControlKind::ComboBox: return w.createControl<COMBOBOX>(t.id, POINT{}, DIMENSION{}, t.style);
    case ControlKind::FixedIcon: return w.createControl<FIXEDICON>(t.id, POINT{}, DIMENSION{}, ICON(t.text), t.style);
    case ControlKind::FixedBitmap:
        return w.createControl<FIXEDBITMAP>(t.id, POINT{}, DIMENSION{}, BITMAP(t.text), t.style);
    }
    // A kind outside the switch gives null, and the caller skips it.
    return nullptr;
}

}  // namespace

TemplateControls buildDialogTemplate(WINDOW& window, const DialogTemplate& dialog) {
    TemplateControls made;
    const FONT dialogFont(dialog.fontFace, dialog.fontPoints);
    const DIMENSION base = dialogBaseUnits(dialogFont);
    window.SETFONT(dialogFont);
    window.CAPTION(dialog.caption);
    window.SETHYPERLABEL(HYPERLABEL{dialog.name, dialog.caption, "", ""});
    if (QWidget* w = window.HANDLE()) {
        const int clientW = dialogUnitsToPixelsX(dialog.width, base);
        const int clientH = dialogUnitsToPixelsY(dialog.height, base);
        // A canvas that is a separate widget means the window has a frame. The frame's extra size,
        // clamped at zero, is added so that the canvas gets the client size.
        if (window.canvas() != w) {
            // A frame window: size it so that its canvas gets the client size.
            const QSize extra = w->size() - window.canvas()->size();
            w->resize(clientW + std::max(0, extra.width()), clientH + std::max(0, extra.height()));
        } else {
            w->resize(clientW, clientH);
            window.scrollCanvasWhenCut();
        }
        if (WINDOW* owner = window.OWNER(); owner && owner->canvas()) {
            // The template position is relative to the owner's canvas and is converted to screen
            // coordinates.
            const QPoint p = owner->canvas()->mapToGlobal(QPoint(dialogUnitsToPixelsX(dialog.x, base),
                                                                 dialogUnitsToPixelsY(dialog.y, base)));
            w->move(p);
            if (window.canvas() != w)  // scrolled: the frame still lies on the screen
                keepWindowOnScreen(w);
        }
    }
    for (const ControlTemplate& t : dialog.controls) {
        CONTROL* c = makeControl(window, t);
        if (!c)
            continue;
        const bool picture = t.kind == ControlKind::FixedIcon || t.kind == ControlKind::FixedBitmap;
        // Only pictures with both sizes zero take their own size. A picture with one zero side is
        // placed from the template box.
        if (picture && t.width == 0 && t.height == 0) {
            // A picture without a size takes its picture's.
            const DIMENSION d = c->SIZE();
            c->setBoundsFromTop(dialogUnitsToPixelsX(t.x, base), dialogUnitsToPixelsY(t.y, base), d.WIDTH, d.HEIGHT);
        } else {
            const BOUNDINGBOX b = dialogBoxToPixels(t.x, t.y, t.width, t.height, base);
            c->setBoundsFromTop(b.X, b.Y, b.WIDTH, b.HEIGHT);
        }
        if (t.font)
            c->SETFONT(*t.font);
        // Unnamed controls are created but not returned.
        if (!t.name.empty()) {
            c->SETHYPERLABEL(HYPERLABEL{t.name, t.text, t.description, ""});
            made.add(t.name, c);
        }
    }
    return made;
}

}  // namespace platform
