// TEXTBOXMB: a modal message box with a caption, a text that it wraps
// itself, an optional icon or picture on the left, and up to eight buttons
// with captions of the caller's choice. A button given as a number is a
// standard message-box button (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore,
// 6 Yes, 7 No, 9 Help) and shows the system's caption for it. After SHOW,
// RESULT() is the argument position (1 to 8) of the button clicked; a box
// closed any other way ends with 0.
//
// GETMSGSTRING gives the system's captions of the standard buttons, read
// once from the platform's own button box and kept in gcMsgBoxOk ...
// gcMsgBoxHelp (without "&" marks).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/controls.h"
#include "platform/guitypes.h"
#include "platform/usual.h"
#include "platform/window.h"

// The system captions of the standard buttons; empty until the first
// GETMSGSTRING.
extern std::string gcMsgBoxOk;
extern std::string gcMsgBoxCancel;
extern std::string gcMsgBoxAbort;
extern std::string gcMsgBoxRetry;
extern std::string gcMsgBoxIgnore;
extern std::string gcMsgBoxYes;
extern std::string gcMsgBoxNo;
extern std::string gcMsgBoxHelp;

// The system's caption of a standard button id (1 to 7, 9); "" for any other
// id. The captions are read on the first call, and again while the No
// caption is still empty.
std::string GETMSGSTRING(uint32_t nButtonId);

// The picture argument of the box: nothing, a standard icon number, an icon
// or a bitmap.
using TEXTBOXPICTURE = std::variant<std::monostate, int, ICON, BITMAP>;

class TEXTBOXMB : public DIALOGWINDOW {
public:
    // Layout constants, in pixels.
    static constexpr int kMargin = 10;
    static constexpr int kGap = 10;
    static constexpr int kButtonHeight = 25;
    static constexpr int kMinButtonWidth = 50;
    static constexpr int kDefaultButtonWidth = 100;
    static constexpr int kDefaultTextWidth = 400;
    static constexpr int kPictureId = 2376;
    static constexpr int kTextId = 1230;
    static constexpr int kFirstButtonId = 7315;  // button n gets 7316 - n

    // Builds and lays the box out (not yet visible). cCaption and cText not
    // strings give "" and "Click!"; cIndent starts every continuation line
    // of a wrapped line; nTextWidth (default 400) is the wrap width, widened
    // to the button row; nButtonWidth below 50 gives 100. A button argument
    // that is a string is a caption, a number a standard button, anything
    // else no button; without any button there is one "Close".
    TEXTBOXMB(WINDOW* oOwner, const USUAL& cCaption, const USUAL& cText, const USUAL& cIndent = USUAL(),
              const USUAL& nTextWidth = USUAL(), const USUAL& nButtonWidth = USUAL(),
              const TEXTBOXPICTURE& uIcon = {}, const USUAL& uButton1 = USUAL(), const USUAL& uButton2 = USUAL(),
              const USUAL& uButton3 = USUAL(), const USUAL& uButton4 = USUAL(), const USUAL& uButton5 = USUAL(),
              const USUAL& uButton6 = USUAL(), const USUAL& uButton7 = USUAL(), const USUAL& uButton8 = USUAL());
    ~TEXTBOXMB() override;

    // Shows the box modally, centred on its owner (the argument is
    // ignored); lets pending window messages run once it has ended.
    void SHOW(int kShowState = 0) override;
    // Button n ends the box with result n.
    void BUTN(int n);
    void BUT1() { BUTN(1); }
    void BUT2() { BUTN(2); }
    void BUT3() { BUTN(3); }
    void BUT4() { BUTN(4); }
    void BUT5() { BUTN(5); }
    void BUT6() { BUTN(6); }
    void BUT7() { BUTN(7); }
    void BUT8() { BUTN(8); }
    void EXPOSE(const BOUNDINGBOX& area) override;
    void DESTROY() override;

    // The buttons made, button 8 first; the text and picture controls.
    std::vector<PUSHBUTTON*> _ABUTTONS;
    FIXEDTEXT* _OTEXTCONTROL = nullptr;
    ICON _OICON;
    FIXEDICON* _OICONCONTROL = nullptr;
    BITMAP _OBITMAP;
    FIXEDBITMAP* _OBITMAPCONTROL = nullptr;
    // The band behind the button row, in canvas pixels from the top.
    BOUNDINGBOX _OBAND;

    // What the layout computed: wrap width, text lines, text and client size.
    int wrapWidth() const { return wrapWidth_; }
    const std::vector<std::string>& lines() const { return lines_; }
    DIMENSION textSize() const { return {textWidth_, textHeight_}; }
    DIMENSION clientSize() const { return {clientWidth_, clientHeight_}; }
    // The button of argument position n (1 to 8), or null.
    PUSHBUTTON* button(int n) const;

private:
    int wrapWidth_ = 0;
    std::vector<std::string> lines_;
    int textWidth_ = 0, textHeight_ = 0;
    int clientWidth_ = 0, clientHeight_ = 0;
    PUSHBUTTON* byPosition_[8] = {};
};

// The text lines of the box's word wrap (exposed for its tests): source
// lines split at LF, CR LF, "<LF>" and "<lf>", each trimmed, wrapped at
// width W as measured in the font; continuation lines start with cIndent;
// a word wider than W is shortened in the middle with "...". Lines made of
// words end with one blank.
std::vector<std::string> textBoxLines(const std::string& cText, const std::string& cIndent, int nWidth,
                                      const FONT& font);
