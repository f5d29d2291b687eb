// The multi-line edit that exchanges its text as UTF-16LE code units
// packed into byte strings (two bytes per unit, no byte-order mark, no
// terminator), so that a viewer can show text outside the system code
// page. Line breaks are CR LF in the exchanged text, as in every edit.
#pragma once

#include "platform/controls.h"
#include "platform/usual.h"

class MULTILINEEDITW : public MULTILINEEDIT {
public:
    MULTILINEEDITW(WINDOW* oOwner, int xId, POINT oPoint = {}, DIMENSION oDimension = {},
                   uint32_t kStyle = platform::ES_MULTILINE | platform::ES_AUTOVSCROLL |
                                     platform::WS_VSCROLL | platform::WS_BORDER | platform::WS_TABSTOP |
                                     platform::WS_VISIBLE);

    // Makes sure the control holds its Unicode window, then shows it.
    void SHOW();
    // Puts the Unicode window in place (the widget of this layer is one
    // already, so nothing is replaced); true afterwards.
    void _RECREATE();
    bool recreated() const { return _LRECREATED; }

    // Sets the text from UTF-16LE bytes; a value that is not a string
    // empties the control. Returns the value.
    const USUAL& _SETTEXTW(const USUAL& cText);
    // The text as UTF-16LE bytes.
    std::string _GETTEXTW() const;

    std::string TEXTVALUE() const override { return _GETTEXTW(); }
    void TEXTVALUE(const std::string& text) override { _SETTEXTW(text); }
    std::string VALUE() const { return _GETTEXTW(); }
    void VALUE(const USUAL& value) { _SETTEXTW(value); }
    std::string CURRENTTEXT() const { return _GETTEXTW(); }
    void CURRENTTEXT(const USUAL& value) { _SETTEXTW(value); }
    // The text's length in UTF-16 code units (CR LF counting two).
    int LENGTH() const;

    // Switches the scroll bars (WS_VSCROLL, WS_HSCROLL) and read-only
    // (ES_READONLY) on or off.
    void SETSTYLE(uint32_t style, bool on = true);
    bool ISUNICODE() const;

private:
    bool _LRECREATED = false;
};
