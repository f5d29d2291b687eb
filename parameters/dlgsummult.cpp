/*
 * Edits the summands and multipliers applied to source and target coordinates: eight number
 * fields, four switch boxes and a reset button. UEBERNEHMEN fills the window from the main
 * window's CONSTANTSMULTIPLIERS with filling_ set, so the resulting edit events do not write back.
 * Each edit change, box click and reset calls SPEICHERN, which builds a whole new struct from what
 * the window shows and hands it over. Leaving a field normalises its text, and that change is
 * stored through EDITCHANGE.
 */
#include "parameters/dlgsummult.h"

#include "foundation/numbers.h"
#include "mainwin/koordtrans_parts.h"
#include "platform/messagebox.h"
#include "shell/startup.h"

using platform::ControlKind;

namespace {

// Texts of the window.
constexpr int kTextResetQuestion = 2;

const ToolDialogRow kRow{"SUMMULT", "pvx_SumMult", "MENUE1_3_13", "SumMultFenster", "a_summmulti", false, 0,
                        1};

// The order is fixed: indices 0-1 are the source summands, 2-3 the source factors, 4-5 the target
// summands and 6-7 the target factors, each X then Y. The text arrays and the Group.first values
// in SPEICHERN depend on it.
const char* const kEdits[8] = {"XKONSTQ", "YKONSTQ", "XMULTIQ", "YMULTIQ",
                               "XKONSTZ", "YKONSTZ", "XMULTIZ", "YMULTIZ"};

// Decides by name alone; it is called only with edit names.
bool isFactorEdit(const std::string& name) {
    return name.find("MULTI") != std::string::npos;
}

}  // namespace

// Generated in loops, with ids counted from 100 in push order; side 0 (source) starts at x 4 and
// side 1 (target) at 193. For side 1, column 1 the names are "MULTIZIEL", "TEXT7", "XMULTIZ",
// "TEXT8" and "YMULTIZ"; the edit names must match kEdits.
const platform::DialogTemplate& DLGSUMMULT_VO::dialogTemplate() {
    static const platform::DialogTemplate tpl = [] {
        using namespace platform;
        DialogTemplate t = dialogTemplateHead("DLGSUMMULT_VO", 0, 381, 80);
        const uint32_t vis = WS_CHILD | WS_VISIBLE;
        const FONT head("Arial", 10, true);
        const FONT label("Arial", 8, true);
        const FONT plain("Arial", 8, false);
        const uint32_t check = vis | WS_TABSTOP | BS_AUTOCHECKBOX;
        const uint32_t edit = vis | WS_TABSTOP | WS_BORDER | ES_RIGHT | ES_AUTOHSCROLL;
        const uint32_t button = vis | WS_TABSTOP | BS_PUSHBUTTON;
        const char pm[] = "E \xB1 ";
        const char pmN[] = "N \xB1 ";
        std::vector<ControlTemplate> c;
        int id = 100;
        for (int side = 0; side < 2; ++side) {
            const int x0 = side == 0 ? 4 : 193;
            const char* q = side == 0 ? "Q" : "Z";
            const std::string suffix = side == 0 ? "QUELL" : "ZIEL";
            const int g = side + 1;
            c.push_back({id++, ControlKind::FixedText, "TEXTGRUPPE" + std::to_string(g), vis | SS_LEFT, 0,
                         x0 + 2, 2, 180, 10, head,
                         side == 0 ? "Berechnung der Quellkoordinaten" : "Berechnung der Zielkoordinaten",
                         ""});
            c.push_back({id++, ControlKind::GroupBox, "GRUPPE" + std::to_string(g), vis | BS_GROUPBOX, 0, x0,
                         12, 184, 48, head, "", ""});
            const int t = side * 4;
            // summands column, then factors column
            for (int col = 0; col < 2; ++col) {
                const int cx = x0 + 6 + col * 90;
                c.push_back({id++, ControlKind::CheckBox, (col == 0 ? "KONST" : "MULTI") + suffix, check, 0,
                             cx, 18, 80, 10, label, col == 0 ? "Summanden" : "Multiplikanden", ""});
                c.push_back({id++, ControlKind::FixedText, "TEXT" + std::to_string(t + col * 2 + 1),
                             vis | SS_RIGHT, 0, cx, 31, 16, 9, label, col == 0 ? pm : "E x ", ""});
                c.push_back({id++, ControlKind::SingleLineEdit,
                             std::string("X") + (col == 0 ? "KONST" : "MULTI") + q, edit, WS_EX_CLIENTEDGE,
                             cx + 17, 30, 62, 11, plain, "", ""});
                c.push_back({id++, ControlKind::FixedText, "TEXT" + std::to_string(t + col * 2 + 2),
                             vis | SS_RIGHT, 0, cx, 45, 16, 9, label, col == 0 ? pmN : "N x ", ""});
                c.push_back({id++, ControlKind::SingleLineEdit,
                             std::string("Y") + (col == 0 ? "KONST" : "MULTI") + q, edit, WS_EX_CLIENTEDGE,
                             cx + 17, 44, 62, 11, plain, "", ""});
            }
        }
        c.push_back({id++, ControlKind::PushButton, "BUTSTANDARD", button, 0, 4, 63, 80, 14, plain,
                     "Grundeinstellung", ""});
        c.push_back(
            {id++, ControlKind::PushButton, "BUTHILFE", button, 0, 252, 63, 45, 14, plain, "Hilfe", ""});
        c.push_back({id++, ControlKind::PushButton, "BUTBEENDEN", button, 0, 301, 63, 76, 14, plain,
                     "Fenster schlie\xDF"
                     "en",
                     ""});
        t.controls = std::move(c);
        return t;
    }();
    return tpl;
}

// The cast runs when the button is clicked, not during construction, so it reaches BUTSTANDARD
// only for a DLGSUMMULT; a plain DLGSUMMULT_VO ignores the click.
DLGSUMMULT_VO::DLGSUMMULT_VO(WINDOW* oOwner) : TOOLDIALOG(oOwner, dialogTemplate(), kRow) {
    SETHYPERLABEL(HYPERLABEL{"DLGSUMMULT_VO", "", "", ""});
    bindCommand("BUTSTANDARD", [this] {
        if (auto* self = dynamic_cast<DLGSUMMULT*>(this))
            self->BUTSTANDARD();
    });
}

// ---------------------------------------------------------------- logic

DLGSUMMULT::DLGSUMMULT(WINDOW* oOwner) : DLGSUMMULT_VO(oOwner) {
    // A missing edit adds a null entry, which EDITCHANGE and EDITFOCUSCHANGE never match.
    for (const char* name : kEdits) _AEINGABEFELDER.push_back(edit(name));
    openFrame();
    UEBERNEHMEN();
    if (SINGLELINEEDIT* e = edit("XKONSTQ"))
        e->SETFOCUS();
}

ConstantsOffer* DLGSUMMULT::mainWindow() const {
    return constantsOffer();
}

SINGLELINEEDIT* DLGSUMMULT::edit(const char* name) const {
    return control<SINGLELINEEDIT>(name);
}

CHECKBOX* DLGSUMMULT::box(const char* name) const {
    return control<CHECKBOX>(name);
}

std::string DLGSUMMULT::normalisedSummand(const std::string& cText) {
    return NORMNUM(USUAL(cText), USUAL(12.0), USUAL(true));
}

// A factor that reads as 0.0 becomes "1.0", so a factor field never shows zero after leaving it;
// any other value is formatted like a summand.
std::string DLGSUMMULT::normalisedFactor(const std::string& cText) {
    if (readNumber(cText) != 0.0)
        return NORMNUM(USUAL(cText), USUAL(12.0), USUAL(true));
    return "1.0";
}

// Nothing happens without a main window or after the dialog has ended; filling_ keeps the text and
// box changes made here from calling SPEICHERN.
void DLGSUMMULT::UEBERNEHMEN() {
    ConstantsOffer* m = mainWindow();
    if (!m || ended())
        return;
    filling_ = true;
    const CONSTANTSMULTIPLIERS& k = m->constants();
    const std::string* texts[8] = {&k._CXKONSTQ, &k._CYKONSTQ, &k._CXMULTIQ, &k._CYMULTIQ,
                                   &k._CXKONSTZ, &k._CYKONSTZ, &k._CXMULTIZ, &k._CYMULTIZ};
    for (int i = 0; i < 8; ++i)
        if (SINGLELINEEDIT* e = edit(kEdits[i]))
            e->TEXTVALUE(NORMNUM(USUAL(*texts[i]), USUAL(12.0), USUAL(true)));
    if (CHECKBOX* b = box("KONSTQUELL"))
        b->CHECKED(k._LKONSTQUELL);
    if (CHECKBOX* b = box("MULTIQUELL"))
        b->CHECKED(k._LMULTIQUELL);
    if (CHECKBOX* b = box("KONSTZIEL"))
        b->CHECKED(k._LKONSTZIEL);
    if (CHECKBOX* b = box("MULTIZIEL"))
        b->CHECKED(k._LMULTIZIEL);
    filling_ = false;
}

// Stores the texts as shown, not normalised, and works out each switch again instead of copying
// its box.
void DLGSUMMULT::SPEICHERN() {
    ConstantsOffer* m = mainWindow();
    if (!m || ended())
        return;
    CONSTANTSMULTIPLIERS k;
    std::string* texts[8] = {&k._CXKONSTQ, &k._CYKONSTQ, &k._CXMULTIQ, &k._CYMULTIQ,
                             &k._CXKONSTZ, &k._CYKONSTZ, &k._CXMULTIZ, &k._CYMULTIZ};
    std::string shown[8];
    for (int i = 0; i < 8; ++i) {
        SINGLELINEEDIT* e = edit(kEdits[i]);
        shown[i] = e ? e->TEXTVALUE() : std::string();
        *texts[i] = shown[i];
    }
    struct Group {
        const char* box;
        bool* sw;
        int first;
        double neutral;
    };
    // A switch is stored on only if its box is checked and X or Y differs from the neutral value:
    // with MULTIQUELL checked, X "1.0" and Y "1.0005" turn it on, while "1.0" twice leaves it off.
    const Group groups[4] = {{"KONSTQUELL", &k._LKONSTQUELL, 0, 0.0},
                             {"MULTIQUELL", &k._LMULTIQUELL, 2, 1.0},
                             {"KONSTZIEL", &k._LKONSTZIEL, 4, 0.0},
                             {"MULTIZIEL", &k._LMULTIZIEL, 6, 1.0}};
    for (const Group& g : groups) {
        *g.sw = false;
        CHECKBOX* b = box(g.box);
        if (b && b->CHECKED() &&
            (readNumber(shown[g.first]) != g.neutral || readNumber(shown[g.first + 1]) != g.neutral))
            *g.sw = true;
    }
    m->takeConstants(k);
}

// Only changes in the eight fields are stored, and none while filling or while the window is
// hidden.
void DLGSUMMULT::EDITCHANGE(CONTROLEVENT& oEvent) {
    DLGSUMMULT_VO::EDITCHANGE(oEvent);
    if (filling_ || !ISVISIBLE())
        return;
    for (CONTROL* c : _AEINGABEFELDER)
        if (c && c == oEvent.control) {
            SPEICHERN();
            return;
        }
}

void DLGSUMMULT::EDITFOCUSCHANGE(CONTROLEVENT& oEvent) {
    DLGSUMMULT_VO::EDITFOCUSCHANGE(oEvent);
    if (filling_ || !ISVISIBLE() || !oEvent.control)
        return;
    for (CONTROL* c : _AEINGABEFELDER) {
        if (c != oEvent.control)
            continue;
        const std::string name = c->NAME();
        const std::string text = c->TEXTVALUE();
        // A factor field holding "0" becomes "1.0"; summand fields are only reformatted.
        const std::string norm = isFactorEdit(name) ? normalisedFactor(text) : normalisedSummand(text);
        if (norm != text)
            c->TEXTVALUE(norm);  // applies through EDITCHANGE: the main window holds what is shown
        return;
    }
}

void DLGSUMMULT::BUTTONCLICK(CONTROLEVENT& oEvent) {
    DLGSUMMULT_VO::BUTTONCLICK(oEvent);
    const std::string name = oEvent.control ? oEvent.control->NAME() : oEvent.NAMESYM;
    const char* target = nullptr;
    // Each switch box moves the focus to the X field of its group; any other button returns here
    // without storing.
    if (name == "KONSTQUELL")
        target = "XKONSTQ";
    else if (name == "MULTIQUELL")
        target = "XMULTIQ";
    else if (name == "KONSTZIEL")
        target = "XKONSTZ";
    else if (name == "MULTIZIEL")
        target = "XMULTIZ";
    if (!target)
        return;
    if (SINGLELINEEDIT* e = edit(target))
        e->SETFOCUS();
    // The box's new state reaches the main window at once, so that the
    // switches always follow what the window shows.
    if (ISVISIBLE())
        SPEICHERN();
}

// Asks first; filling_ keeps the eight field and four box changes from storing one by one, and the
// single SPEICHERN at the end stores the neutral values with all switches off.
void DLGSUMMULT::BUTSTANDARD() {
    if (!platform::askQuestion(this, gcProductTitle, _ASPRACHE(kTextResetQuestion)))
        return;
    filling_ = true;
    for (const char* name : kEdits)
        if (SINGLELINEEDIT* e = edit(name))
            e->TEXTVALUE(isFactorEdit(name) ? "1.0" : "0.0");
    for (const char* name : {"KONSTQUELL", "MULTIQUELL", "KONSTZIEL", "MULTIZIEL"})
        if (CHECKBOX* b = box(name))
            b->CHECKED(false);
    filling_ = false;
    SPEICHERN();
}
