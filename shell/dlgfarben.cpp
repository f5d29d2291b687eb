/*
 * Runs the colours dialog. The constructor copies the shared colour tables and gradient values
 * into working members. The colour fields, the slider and the direction button change only those
 * copies, and the dialog's own background repaints them as a preview. Every change sets
 * _LGEAENDERT; Apply copies the working state back to the globals and notifies other windows only
 * when it is set, while Cancel and Close drop it. The slider is created in code after the
 * template, using the template's font to convert its dialog units. PAINT and the focus handler
 * need all five working colours and return early once CLOSE has cleared them.
 */
#include "shell/dlgfarben.h"

#include "foundation/globals.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "platform/ansi.h"
#include "platform/widgetops.h"
#include "shell/config.h"
#include "shell/protocol.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/winshell.h"

// ---------------------------------------------------------------- helpers

std::string colourSetting(const std::vector<COLOR>& aColours) {
    std::string s;
    // Each colour adds nine digits, red then green then blue: red 5, green 120, blue 255 gives
    // "005120255", and five colours give 45 characters.
    for (const COLOR& c : aColours)
        s += zeroPadded(c.RED(), 3) + zeroPadded(c.GREEN(), 3) + zeroPadded(c.BLUE(), 3);
    return s;
}

int nextGradientDirection(int nDirection) {
    // The direction that follows direction d, for d = 0 to 7.
    static const int next[8] = {4, 6, 5, 7, 2, 1, 3, 0};
    // The direction is used as an index into the table, so direction 0 gives next[0] = 4 and
    // direction 7 gives 0. A value such as -1 or 9 comes back unchanged, so no index outside the
    // table is read.
    return nDirection >= 0 && nDirection <= 7 ? next[nDirection] : nDirection;
}

namespace {


// A colour field shows its brush as the background of its text.
void showBrush(SINGLELINEEDIT* field, const BRUSH& brush) {
    field->BACKGROUND(brush);
    platform::setTextBackground(*field, brush.color());
}

}  // namespace

// ---------------------------------------------------------------- layout

const platform::DialogTemplate& DLGFARBEN_VO::dialogTemplate() {
    using namespace platform;
    // The template is built once, on the first call, and the same static object is returned to
    // every dialog and to the slider's unit conversion in the constructor.
    static const DialogTemplate tpl = [] {
        DialogTemplate t = dialogTemplateHead("DLGFARBEN_VO", MODAL_DIALOG_STYLE, 260, 198, "Farben");
        const uint32_t visible = WS_CHILD | WS_VISIBLE;
        const uint32_t group = visible | BS_GROUPBOX;
        // Click targets: read-only, no tab stop.
        const uint32_t field = visible | WS_BORDER | ES_READONLY | ES_CENTER;
        const uint32_t button = visible | WS_TABSTOP | BS_PUSHBUTTON;
        const FONT bold10("Arial", 10, true);
        const FONT bold8("Arial", 8, true);
        t.controls = {
            {100, ControlKind::GroupBox, "GRUPPENFELD1", group, 0, 10, 8, 240, 22, bold10, "", ""},
            {101, ControlKind::GroupBox, "GRUPPENFELD2", group, 0, 10, 90, 240, 78, bold10, "", ""},
            {102, ControlKind::FixedText, "FESTERTEXT1", visible | SS_CENTER, 0, 14, 16, 232, 11, bold10,
             "Bitte in den gew\xFCnschten Bereich klicken", ""},
            {103, ControlKind::SingleLineEdit, "FARBFELD1", field, WS_EX_CLIENTEDGE, 10, 36, 240, 14, bold10,
             "", ""},
            {104, ControlKind::SingleLineEdit, "FARBFELD2", field, WS_EX_CLIENTEDGE, 10, 54, 240, 14, bold10,
             "", ""},
            {105, ControlKind::SingleLineEdit, "FARBFELD3", field, WS_EX_CLIENTEDGE, 10, 72, 240, 14, bold10,
             "", ""},
            {106, ControlKind::FixedText, "FESTERTEXT2", visible | SS_LEFT, 0, 16, 98, 228, 11, bold10,
             "Hintergrundfarbe und Farbverlauf", ""},
            {107, ControlKind::GroupBox, "GRUPPENFELD3", group, 0, 6, 2, 248, 170, bold10, "", ""},
            {108, ControlKind::SingleLineEdit, "FARBFELD4", field, WS_EX_CLIENTEDGE, 16, 111, 228, 14, bold10,
             "", ""},
            {109, ControlKind::SingleLineEdit, "FARBFELD5", field, WS_EX_CLIENTEDGE, 16, 129, 228, 14, bold10,
             "", ""},
            {111, ControlKind::PushButton, "FARBRICHTUNG", button, 0, 192, 148, 52, 15, bold8, "Richtung",
             ""},
            {112, ControlKind::PushButton, "FARBSTANDARD", button, 0, 6, 177, 58, 15, bold8, "Standard", ""},
            {113, ControlKind::PushButton, "FARBHILFE", button, 0, 68, 177, 58, 15, bold8, "Hilfe", ""},
            {114, ControlKind::PushButton, "FARBABBRECHEN", button, 0, 130, 177, 58, 15, bold8, "Abbrechen",
             ""},
            {115, ControlKind::PushButton, "FARBWEITER", button | BS_DEFPUSHBUTTON, 0, 192, 177, 62, 15,
             bold8, "\334bernehmen", ""},
            {116, ControlKind::GroupBox, "GRUPPENFELD4", group, 0, 2, 0, 256, 196, bold10, "", ""},
        };
        return t;
    }();
    return tpl;
}

DLGFARBEN_VO::DLGFARBEN_VO(WINDOW* oOwner) : GDIALOGWINDOW(oOwner, &dialogTemplate(), true) {
    const platform::TemplateControls& made = templateControls();
    // The fields are named FARBFELD1 to FARBFELD5, so slot i-1 holds field i; colourField and the
    // logic below rely on this order.
    for (int i = 0; i < 5; ++i) oDCFARBFELD[i] = made.get<SINGLELINEEDIT>("FARBFELD" + std::to_string(i + 1));
    oDCFARBRICHTUNG = made.get<PUSHBUTTON>("FARBRICHTUNG");
    oDCFARBSTANDARD = made.get<PUSHBUTTON>("FARBSTANDARD");
    oDCFARBHILFE = made.get<PUSHBUTTON>("FARBHILFE");
    oDCFARBABBRECHEN = made.get<PUSHBUTTON>("FARBABBRECHEN");
    oDCFARBWEITER = made.get<PUSHBUTTON>("FARBWEITER");
    // The slider (id 110) sits under the gradient fields, before the
    // direction button in the tab order.
    const DIMENSION base =
        platform::dialogBaseUnits(FONT(dialogTemplate().fontFace, dialogTemplate().fontPoints));
    oDCGRADIENTSLIDER = createControl<HORIZONTALSLIDER>(110);
    // The slider's box is given in dialog units, like the template's controls (x 16, y 148, 170
    // wide, 15 high), and converted with the template font's base units. This puts it on the same
    // row as the direction button at x 192.
    oDCGRADIENTSLIDER->setBoundsFromTop(
        platform::dialogUnitsToPixelsX(16, base), platform::dialogUnitsToPixelsY(148, base),
        platform::dialogUnitsToPixelsX(170, base), platform::dialogUnitsToPixelsY(15, base));
    oDCGRADIENTSLIDER->SETHYPERLABEL(HYPERLABEL{"GRADIENTSLIDER", "", "", ""});
    // Strengths run from 0 to 20; the default strength 15 lies inside this range and gets the
    // single tick in the DLGFARBEN constructor.
    oDCGRADIENTSLIDER->RANGE(0, 20);
    platform::setTabOrder(*oDCGRADIENTSLIDER, *oDCFARBRICHTUNG);
    // The frames lie over the controls they surround; clicks go through.
    for (const char* name : {"GRUPPENFELD1", "GRUPPENFELD2", "GRUPPENFELD3", "GRUPPENFELD4"})
        if (CONTROL* g = made.find(name))
            platform::letMouseThrough(*g);
    const COLOR highlight = GETSYSCOLOR(COLOR_HIGHLIGHT);
    setControlTextColour(made.find("FESTERTEXT1"), highlight);
    setControlTextColour(made.find("FESTERTEXT2"), highlight);
    SETICONSM(ICOAPP_VO());
    bindCommand("FARBRICHTUNG", [this] { FARBRICHTUNG(); });
    bindCommand("FARBSTANDARD", [this] { FARBSTANDARD(); });
    bindCommand("FARBHILFE", [this] { FARBHILFE(); });
    bindCommand("FARBABBRECHEN", [this] { FARBABBRECHEN(); });
    bindCommand("FARBWEITER", [this] { FARBWEITER(); });
}

SINGLELINEEDIT* DLGFARBEN_VO::colourField(int i) const {
    // Outside 1 to 5 the result is nullptr: colourField(0) and colourField(6) give nullptr, while
    // colourField(5) gives oDCFARBFELD[4].
    return i >= 1 && i <= 5 ? oDCFARBFELD[i - 1] : nullptr;
}

// ---------------------------------------------------------------- logic

DLGFARBEN::DLGFARBEN(WINDOW* oOwner) : DLGFARBEN_VO(oOwner) {
    FENAUFFENZENTRIEREN(*this);
    // These are working copies; nothing below writes to the globals until FARBWEITER runs.
    _AFARBEN = gaColours;
    _APINSEL = gaBrushes;
    // Five of each, whatever state the shared tables are in.
    const std::vector<COLOR> defaults = defaultColours();
    // The colours are filled and trimmed to exactly five. With three shared colours, defaults[3]
    // and defaults[4] are appended; with seven, resize drops the last two. The brush table is cut
    // or grown to the same length.
    for (std::size_t i = _AFARBEN.size(); i < 5; ++i) _AFARBEN.push_back(defaults[i]);
    _AFARBEN.resize(5);
    _APINSEL.resize(5);
    // Any hollow brush is replaced by a solid brush of the matching colour, so every field gets a
    // coloured background.
    for (std::size_t i = 0; i < 5; ++i)
        if (_APINSEL[i].ISHOLLOW())
            _APINSEL[i] = BRUSH(_AFARBEN[i]);
    _NGRADIENT = gnGradient;
    _NGRADDIR = gnGradientDir;
    // The texts are loaded first because the fields below take their names from texts 2 to 6, with
    // field i showing text i+1.
    SPRACHE();
    for (int i = 1; i <= 5; ++i) {
        showBrush(oDCFARBFELD[i - 1], _APINSEL[static_cast<std::size_t>(i - 1)]);
        oDCFARBFELD[i - 1]->TEXTVALUE(_ATEXTE(i + 1));
    }
    oDCGRADIENTSLIDER->BLOCKSIZE(1);
    oDCGRADIENTSLIDER->CLEARTICKS();
    // The step is 1 and there is one tick, at the default strength 15; the thumb starts at the
    // working strength.
    oDCGRADIENTSLIDER->SETTICK(15);
    oDCGRADIENTSLIDER->THUMBPOSITION(_NGRADIENT);
    oDCFARBWEITER->SETFOCUS();
    // The flag is cleared last, so the dialog starts out unchanged whatever the set-up steps above
    // did to it.
    _LGEAENDERT = false;
}

void DLGFARBEN::setColour(int i, const COLOR& c) {
    // Index 1 to 5 maps to slots 0 to 4. Colour, brush and field change together, so PAINT and
    // FARBWEITER see the same value the user sees.
    const std::size_t k = static_cast<std::size_t>(i - 1);
    _AFARBEN[k] = c;
    _APINSEL[k] = BRUSH(c);
    showBrush(oDCFARBFELD[k], _APINSEL[k]);
}

void DLGFARBEN::FARBRICHTUNG() {
    // Starting from 7, repeated clicks give 0, then 4, then 2, and so on; the preview then
    // repaints with the new direction.
    _NGRADDIR = nextGradientDirection(_NGRADDIR);
    _LGEAENDERT = true;
    PAINTNEW();
}

void DLGFARBEN::FARBHILFE() {
    showHelpTopic("a_farbeinstellung");
}

void DLGFARBEN::CLOSE() {
    // Once these are cleared, PAINT and EDITFOCUSCHANGE see fewer than five colours and return
    // early.
    _AFARBEN.clear();
    _APINSEL.clear();
    _ATEXTE = LanguageTexts();
    DLGFARBEN_VO::CLOSE();
}

void DLGFARBEN::EDITFOCUSCHANGE(CONTROLEVENT& oEvent) {
    DLGFARBEN_VO::EDITFOCUSCHANGE(oEvent);
    if (!ISVISIBLE() || !oEvent.GOTFOCUS)
        return;
    // No colour field keeps the focus, so the same field can be clicked again.
    oDCFARBWEITER->SETFOCUS();
    int i = 0;
    for (int k = 1; k <= 5; ++k)
        if (oEvent.NAMESYM == "FARBFELD" + std::to_string(k))
            i = k;
    // i stays 0 for any control not named FARBFELD1 to FARBFELD5, so a focus change on another
    // control opens no chooser.
    if (i == 0 || _AFARBEN.size() < 5)
        return;
    // The chooser starts at the field's current colour. Confirming that same colour changes
    // nothing and leaves the flag as it was.
    PALETTEDIALOG chooser(this, _AFARBEN[static_cast<std::size_t>(i - 1)]);
    chooser.SHOW();
    const COLOR chosen = chooser.COLOR();
    if (chosen == _AFARBEN[static_cast<std::size_t>(i - 1)])
        return;
    _LGEAENDERT = true;
    setColour(i, chosen);
    // Only colours 4 and 5 appear in the preview, as slots 3 and 4 in PAINT. Fields 1 to 3 already
    // show their new brush through setColour.
    if (i >= 4)
        PAINTNEW();
}

void DLGFARBEN::FARBABBRECHEN() {
    ENDDIALOG(0);
}

void DLGFARBEN::SPRACHE() {
    _ATEXTE = applyLanguageTexts(*this);
}

void DLGFARBEN::HORIZONTALSLIDE(SLIDEEVENT& oEvent) {
    // Only type 0 slides of this slider count. A position equal to the working strength neither
    // marks a change nor repaints.
    if (oEvent.SLIDER != oDCGRADIENTSLIDER || oEvent.TYPE != 0)
        return;
    const int position = oDCGRADIENTSLIDER->THUMBPOSITION();
    if (position == _NGRADIENT)
        return;
    _NGRADIENT = position;
    _LGEAENDERT = true;
    PAINTNEW();
}

void DLGFARBEN::PAINT(GRAPHICS* oGraphics) {
    // Drawing goes through _OGRAPHICS, not the parameter: the background is colour 4, the gradient
    // runs toward colour 5, and it uses the working strength and direction.
    if (!ISVISIBLE() || !_OGRAPHICS || _AFARBEN.size() < 5)
        return;
    _OGRAPHICS->SETBACKGROUNDCOLOR(_AFARBEN[3]);
    _OGRAPHICS->SETGRADIENTCOLOR(_AFARBEN[4]);
    _OGRAPHICS->PAINTSPOTCANVAS(_NGRADIENT, _NGRADDIR);
}

void DLGFARBEN::FARBWEITER() {
    // Without a change, Apply does the same as Cancel and only ends the dialog.
    if (_LGEAENDERT) {
        // gcColoursSetting is built from the same vector that is copied into gaColours, so the
        // setting string and the table agree.
        gcColoursSetting = colourSetting(_AFARBEN);
        gaColours = _AFARBEN;
        gaBrushes = _APINSEL;
        gnGradient = _NGRADIENT;
        gnGradientDir = _NGRADDIR;
        // The main window is told only if it offers FarbenNeuOffer; after that, the windows in the
        // shell's registry get FARBENNEU.
        if (auto* main = dynamic_cast<FarbenNeuOffer*>(goMainWin))
            main->FARBENNEU();
        if (goShell)
            broadcastFARBENNEU(goShell->registry());
    }
    ENDDIALOG(0);
}

void DLGFARBEN::FARBSTANDARD() {
    // gaDefaultColours is used only when it holds at least five colours; otherwise the built-in
    // defaultColours() are used.
    const std::vector<COLOR>& defaults = gaDefaultColours.size() >= 5 ? gaDefaultColours : defaultColours();
    for (int i = 1; i <= 5; ++i) {
        const COLOR& d = defaults[static_cast<std::size_t>(i - 1)];
        // Only a colour that differs from its default is set and marks a change.
        if (_AFARBEN[static_cast<std::size_t>(i - 1)] != d) {
            setColour(i, d);
            _LGEAENDERT = true;
        }
    }
    // 15 and 7 match the member initialisers and the slider's tick.
    if (oDCGRADIENTSLIDER->THUMBPOSITION() != 15) {
        _NGRADIENT = 15;
        oDCGRADIENTSLIDER->THUMBPOSITION(15);
        _LGEAENDERT = true;
    }
    if (_NGRADDIR != 7) {
        _NGRADDIR = 7;
        _LGEAENDERT = true;
    }
    // The flag may also be set by earlier edits, so the preview can repaint even when nothing was
    // reset here.
    if (_LGEAENDERT)
        PAINTNEW();
}

void openDlgFarben(WINDOW& oOwner) {
    // SHOW runs the dialog modally, so the local object lives until the dialog has ended.
    DLGFARBEN dialog(&oOwner);
    dialog.SHOW();
}
