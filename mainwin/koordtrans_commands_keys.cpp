// DTAKOORDTRANS: keys in the coordinate fields, leaving file mode, and Cut,
// Copy, Paste and Delete on the whole coordinate of a side.
#include "foundation/strings.h"
#include "foundation/text.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_texts.h"
#include "mainwin/koordtrans_values.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "shell/protocol.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyX = 88;
constexpr int kKeyC = 67;
constexpr int kKeyV = 86;
constexpr int kKeyDelete = 46;
// At most this many characters of the clipboard are pasted.
constexpr std::size_t kPasteLimit = 60;

using koordvalues::textOf;

SINGLELINEEDIT* lineOf(CONTROL* control) { return dynamic_cast<SINGLELINEEDIT*>(control); }

// The selected text of an edit (ANSI, unchanged), "" without a selection.
std::string selectionOf(CONTROL* control) {
    const SINGLELINEEDIT* line = lineOf(control);
    return line ? line->SELECTEDTEXT() : std::string();
}

platform::CLIPBOARD* clipboard() {
    return goShell ? goShell->clipboard() : nullptr;
}

void putOnClipboard(const std::string& text) {
    if (text.empty())
        return;
    if (platform::CLIPBOARD* c = clipboard()) {
        c->CLEAR();
        c->INSERT(text);
    }
}

}  // namespace

// ---------------------------------------------------------------- keys and clicks

void DTAKOORDTRANS::TASTEKEYBOARD(const std::string& symControl, bool lCtrl, int nKeyCode, int /*nChar*/) {
    if (symControl == "SLEEPSGQ") {
        if (nKeyCode == kKeyEnter)
            BUTEPSGQ();
        return;
    }
    if (symControl == "SLEEPSGZ") {
        if (nKeyCode == kKeyEnter)
            BUTEPSGZ();
        return;
    }
    const EDITFOCUS::Field field = coordinateFieldOf(symControl, gl3DMode);
    if (field == EDITFOCUS::OTHER)
        return;

    platform::pumpMessages();
    // The window may have gone while messages ran.
    if (isDestroyed())
        return;

    if (_LDATEIMODUS) {
        if (field == EDITFOCUS::SOURCE)
            askLeaveFileMode();
        return;
    }

    if (nKeyCode == kKeyEnter) {
        if (symControl == "KOORDQX") {
            if (oDCKOORDQY)
                oDCKOORDQY->SETFOCUS();
        } else if (symControl == "KOORDQY" && gl3DMode) {
            if (oDCELLHGTQ)
                oDCELLHGTQ->SETFOCUS();
        } else if (symControl == "KOORDQY" || symControl == "ELLHGTQ") {
            if (oDCKOORDQX)
                oDCKOORDQX->SETFOCUS();
            runState_._LPROTOKOLLIEREN = true;
            BERECHNEN();
            runState_._LPROTOKOLLIEREN = false;
        }
        return;
    }

    if (!lCtrl)
        return;
    switch (nKeyCode) {
        case kKeyX:
            TASTEAUSSCHNEIDEN();
            break;
        case kKeyC:
            TASTEKOPIEREN();
            break;
        case kKeyV:
            TASTEEINFUEGEN();
            break;
        case kKeyDelete:
            TASTELOESCHEN();
            break;
        default:
            break;
    }
}

void DTAKOORDTRANS::TASTEGEDRMOUSE(CONTROL* oControl) {
    if (!_LDATEIMODUS || !oControl)
        return;
    const std::string& name = oControl->NAME();
    if (name == "KOORDQX" || name == "KOORDQY" || (gl3DMode && name == "ELLHGTQ"))
        askLeaveFileMode();
}

void DTAKOORDTRANS::askLeaveFileMode() {
    if (platform::messageBox(this, gcProductTitle, _ASPRACHE(koordtexts::kLeaveFileModeQuestion),
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    fileSettings_._CDATEINAMEQ.clear();
    fileSettings_._CDATEINAMEZ.clear();
    WINDOW* settings = nullptr;
    if (goShell && goShell->WINGET("DATEIKONF", &settings) && settings)
        if (auto* offer = dynamic_cast<UebernehmDateienOffer*>(settings))
            offer->UEBERNEHMDATEIEN();
    _LDATEIMODUS = false;
    glFileMode = false;
    if (oDCKOORDQX)
        oDCKOORDQX->READONLY(false);
    if (oDCKOORDQY)
        oDCKOORDQY->READONLY(false);
    if (gl3DMode && oDCELLHGTQ)
        oDCELLHGTQ->READONLY(false);
}

// ---------------------------------------------------------------- clipboard

namespace {

// The focused field of the window as a coordinate field of a side. On any
// other field the commands of the Edit menu are what the focused control
// itself does with them.
EDITFOCUS::Field focusedSide(const CONTROL* focus) {
    return focus ? coordinateFieldOf(focus->NAME(), gl3DMode) : EDITFOCUS::OTHER;
}

}  // namespace

// Writes a coordinate field through its property, so that the value kept
// with the property follows.
static void setCoordinateField(DTAKOORDTRANS& w, const std::string& name, const std::string& text) {
    const USUAL value(text);
    if (name == "KOORDQX")
        w.KOORDQX(value);
    else if (name == "KOORDQY")
        w.KOORDQY(value);
    else if (name == "ELLHGTQ")
        w.ELLHGTQ(value);
    else if (name == "KOORDZX")
        w.KOORDZX(value);
    else if (name == "KOORDZY")
        w.KOORDZY(value);
    else if (name == "ELLHGTZ")
        w.ELLHGTZ(value);
}

// The whole coordinate of a side: X, Y and in 3D the height, each trimmed,
// joined by one blank; "" when that holds blanks only.
static std::string wholeCoordinate(const DTAKOORDTRANS& w, bool source) {
    std::string text = text::trimmed(textOf(source ? w.KOORDQX() : w.KOORDZX())) + " " +
                       text::trimmed(textOf(source ? w.KOORDQY() : w.KOORDZY()));
    if (gl3DMode)
        text += " " + text::trimmed(textOf(source ? w.ELLHGTQ() : w.ELLHGTZ()));
    return text::isBlank(text) ? std::string() : text;
}

void DTAKOORDTRANS::TASTEKOPIEREN() {
    const EDITFOCUS::Field side = focusedSide(_OFOCUS);
    if (side == EDITFOCUS::OTHER) {
        platform::runFocusedEditCommand(*this, platform::EditCommand::copy);
        return;
    }
    std::string text = selectionOf(_OFOCUS);
    if (text::isBlank(text))
        text = wholeCoordinate(*this, side == EDITFOCUS::SOURCE);
    putOnClipboard(text);
}

void DTAKOORDTRANS::TASTEAUSSCHNEIDEN() {
    const EDITFOCUS::Field side = focusedSide(_OFOCUS);
    if (side == EDITFOCUS::OTHER) {
        platform::runFocusedEditCommand(*this, platform::EditCommand::cut);
        return;
    }
    std::string text = selectionOf(_OFOCUS);
    if (!text::isBlank(text)) {
        // The selection leaves the field, also a read-only target field.
        SINGLELINEEDIT* line = lineOf(_OFOCUS);
        std::string rest = line->TEXTVALUE();
        const int start = line->SELECTIONSTART();
        rest.erase(static_cast<std::size_t>(start), text.size());
        setCoordinateField(*this, _OFOCUS->NAME(), rest);
        line->CARETPOSITION(start);
    } else {
        text = wholeCoordinate(*this, side == EDITFOCUS::SOURCE);
        if (side == EDITFOCUS::SOURCE)
            LOESCHEQUELL();
        else
            LOESCHEZIEL();
    }
    putOnClipboard(text);
}

void DTAKOORDTRANS::TASTELOESCHEN() {
    const EDITFOCUS::Field side = focusedSide(_OFOCUS);
    if (side == EDITFOCUS::SOURCE)
        LOESCHEQUELL();
    else if (side == EDITFOCUS::TARGET)
        LOESCHEZIEL();
    else
        platform::runFocusedEditCommand(*this, platform::EditCommand::clear);
}

void DTAKOORDTRANS::TASTEEINFUEGEN() {
    const EDITFOCUS::Field side = focusedSide(_OFOCUS);
    if (side == EDITFOCUS::OTHER) {
        platform::runFocusedEditCommand(*this, platform::EditCommand::paste);
        return;
    }
    platform::CLIPBOARD* c = clipboard();
    if (!c)
        return;
    std::string text = c->RETRIEVESTRING();
    if (text.empty())
        return;
    static const std::string separators = ";/ \t\r\n";
    text = FASTALLTRIMCHAR(text.substr(0, kPasteLimit), separators);
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, ";");
    text = FASTCHARREPLACE(text, separators, std::string(separators.size(), ';'));
    // A comma is a decimal comma, never a separator.
    text = FASTCHARREPLACE(text, ",", ".");
    const ARRAY tokens = FASTTOKENSEPARRAY(text, ";", 3);
    const std::size_t count = tokens ? tokens->size() : 0;
    auto token = [&](std::size_t n) { return textOf((*tokens)[n]); };

    if (count >= 2) {
        // The source side takes it, wherever the focus is.
        KOORDQX(USUAL(token(0)));
        KOORDQY(USUAL(token(1)));
        if (gl3DMode && count == 3)
            ELLHGTQ(USUAL(token(2)));
    } else if (count == 1) {
        if (side == EDITFOCUS::SOURCE) {
            // The token takes the selection's place, or goes in at the caret.
            SINGLELINEEDIT* line = lineOf(_OFOCUS);
            if (!line)
                return;
            std::string value = line->TEXTVALUE();
            const std::string inserted = token(0);
            const int at = line->SELECTIONSTART();
            value.erase(static_cast<std::size_t>(at), line->SELECTEDTEXT().size());
            value.insert(static_cast<std::size_t>(at), inserted);
            setCoordinateField(*this, _OFOCUS->NAME(), value);
            line->CARETPOSITION(at + static_cast<int>(inserted.size()));
        } else {
            KOORDQX(USUAL(token(0)));
        }
    }
}
