#include "controls/textboxmb.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/strings.h"
#include "foundation/text.h"
#include "platform/ansi.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "platform/screenplace.h"
#include "platform/widgetops.h"

std::string gcMsgBoxOk;
std::string gcMsgBoxCancel;
std::string gcMsgBoxAbort;
std::string gcMsgBoxRetry;
std::string gcMsgBoxIgnore;
std::string gcMsgBoxYes;
std::string gcMsgBoxNo;
std::string gcMsgBoxHelp;

// ---------------------------------------------------------------- system button captions

namespace {

std::string* captionSlot(uint32_t id) {
    switch (id) {
    case 1: return &gcMsgBoxOk;
    case 2: return &gcMsgBoxCancel;
    case 3: return &gcMsgBoxAbort;
    case 4: return &gcMsgBoxRetry;
    case 5: return &gcMsgBoxIgnore;
    case 6: return &gcMsgBoxYes;
    case 7: return &gcMsgBoxNo;
    case 9: return &gcMsgBoxHelp;
    default: return nullptr;
    }
}

// Reads the captions of the buttons that a message box of the platform
// shows, without the mnemonic marks.
void captureButtonCaptions() {
    for (uint32_t id : {6u, 7u, 2u, 1u, 3u, 4u, 5u, 9u}) {
        std::string text = platform::standardButtonCaption(static_cast<int>(id));
        if (text.empty())
            continue;
        text = text.substr(0, 63);
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        *captionSlot(id) = text;
    }
}

}  // namespace

std::string GETMSGSTRING(uint32_t nButtonId) {
    if (gcMsgBoxNo.empty())
        captureButtonCaptions();
    for (uint32_t id : {7u, 6u, 2u, 1u, 3u, 4u, 5u, 9u})
        if (nButtonId == id)
            return *captionSlot(id);
    return "";
}

// ---------------------------------------------------------------- word wrap

namespace {

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

const FONT& textFont() {
    static const FONT font("Microsoft Sans Serif", 10);
    return font;
}

const FONT& buttonFont() {
    static const FONT font("Microsoft Sans Serif", 8);
    return font;
}

}  // namespace

std::vector<std::string> textBoxLines(const std::string& cText, const std::string& cIndent, int nWidth,
                                      const FONT& font) {
    auto width = [&](const std::string& s) { return platform::measureText(font, s).WIDTH; };
    std::string text = replaceAll(cText, "\r\n", "\n");
    text = replaceAll(text, "<LF>", "\n");
    text = replaceAll(text, "<lf>", "\n");

    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text::trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        std::string current;
        for (uint16_t k = 1; k != 0;) {
            const std::string word = FASTTOKENWHITECOUNT3(line, " ", k);
            if (word.empty() || text::isBlank(word))
                break;
            if (width(current + word) <= nWidth) {
                if (!cIndent.empty() && current.empty() && k > 1)
                    current += cIndent;
                current += word + " ";
                ++k;
            } else if (!current.empty()) {
                out.push_back(current);
                current.clear();
            } else {
                // A word wider than a line: shortened in the middle.
                static const std::string kMarker = ",.,";
                std::string marked = word.substr(0, word.size() / 2) + kMarker + word.substr(word.size() / 2);
                size_t at = word.size() / 2;
                int measured = 0;
                do {
                    if (at > 0) {
                        marked.erase(at - 1, 1);
                        --at;
                    }
                    if (at + kMarker.size() < marked.size())
                        marked.erase(at + kMarker.size(), 1);
                    measured = width(marked);
                } while (measured > nWidth && (at > 0 || at + kMarker.size() < marked.size()));
                marked.replace(at, kMarker.size(), "...");
                out.push_back(marked);
                ++k;
            }
        }
        out.push_back(current);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// ---------------------------------------------------------------- TEXTBOXMB

TEXTBOXMB::TEXTBOXMB(WINDOW* oOwner, const USUAL& cCaption, const USUAL& cText, const USUAL& cIndent,
                     const USUAL& nTextWidth, const USUAL& nButtonWidth, const TEXTBOXPICTURE& uIcon,
                     const USUAL& uButton1, const USUAL& uButton2, const USUAL& uButton3, const USUAL& uButton4,
                     const USUAL& uButton5, const USUAL& uButton6, const USUAL& uButton7, const USUAL& uButton8)
    : DIALOGWINDOW(oOwner, true) {
    using namespace platform;
    // 1. Defaults.
    const std::string indent = cIndent.isString() ? cIndent.asString() : "";
    const int textWidthArg = nTextWidth.isNumber() ? static_cast<int>(nTextWidth.asNumber()) : kDefaultTextWidth;
    const int buttonWidthArg =
        nButtonWidth.isNumber() ? static_cast<int>(nButtonWidth.asNumber()) : kDefaultButtonWidth;

    // 2., 3. Caption and text.
    CAPTION(cCaption.isString() ? cCaption.asString() : "");
    const std::string text = cText.isString() ? replaceAll(cText.asString(), "<LF>", "\r\n") : "Click!";

    // 4., 5. Button width and background.
    const int B = buttonWidthArg >= kMinButtonWidth ? buttonWidthArg : kDefaultButtonWidth;
    BACKGROUND(BRUSH::sysColor(COLOR_WINDOW));

    // 6. The picture.
    if (const int* stock = std::get_if<int>(&uIcon); stock && *stock > 0)
        _OICON = ICON(*stock);
    else if (const ICON* icon = std::get_if<ICON>(&uIcon))
        _OICON = *icon;
    else if (const BITMAP* bitmap = std::get_if<BITMAP>(&uIcon))
        _OBITMAP = *bitmap;
    SETICON(_OICON.isValid() ? _OICON : ICON(ICONEXCLAMATION));

    // 7. Picture control.
    int pw = 0, ph = 0;
    if (_OICON.isValid()) {
        _OICONCONTROL = createControl<FIXEDICON>(kPictureId, POINT{}, DIMENSION{}, _OICON);
        _OICONCONTROL->BACKGROUND(BRUSH::sysColor(COLOR_WINDOW));
        pw = _OICONCONTROL->SIZE().WIDTH;
        ph = _OICONCONTROL->SIZE().HEIGHT;
    } else if (_OBITMAP.isValid()) {
        _OBITMAPCONTROL = createControl<FIXEDBITMAP>(kPictureId, POINT{}, DIMENSION{}, _OBITMAP);
        _OBITMAPCONTROL->BACKGROUND(BRUSH::sysColor(COLOR_WINDOW));
        pw = _OBITMAPCONTROL->SIZE().WIDTH;
        ph = _OBITMAPCONTROL->SIZE().HEIGHT;
    }
    const bool picture = _OICONCONTROL || _OBITMAPCONTROL;

    // 8. Buttons: captions of the arguments that count.
    const USUAL* args[8] = {&uButton1, &uButton2, &uButton3, &uButton4, &uButton5, &uButton6, &uButton7, &uButton8};
    std::vector<std::optional<std::string>> captions(8);
    int count = 0;
    for (int n = 0; n < 8; ++n) {
        if (args[n]->isString())
            captions[n] = args[n]->asString();
        else if (args[n]->isNumber())
            captions[n] = GETMSGSTRING(static_cast<uint32_t>(static_cast<int64_t>(args[n]->asNumber())));
        if (captions[n])
            ++count;
    }
    if (count == 0) {
        captions[0] = "Close";
        count = 1;
    }

    // 9., 10. Button row and the first wrap width.
    const int R = count * (B + kGap) - kGap;
    int W = textWidthArg;
    if (picture) {
        if (W + pw + kGap < R)
            W = R - pw - kGap;
    } else if (W < R) {
        W = R;
    }

    // 11. - 14. Font, wrapping and the text block.
    SETFONT(textFont());
    lines_ = textBoxLines(text, indent, W, textFont());
    const int H = SIZETEXT(lines_.front()).HEIGHT;
    textHeight_ = static_cast<int>(lines_.size()) * H;
    textWidth_ = 0;
    std::string shown;
    for (const std::string& l : lines_) {
        textWidth_ = std::max(textWidth_, SIZETEXT(l).WIDTH);
        shown += l + "\n";
    }

    // 15. Second rule, from the real text width.
    if (picture) {
        if (textWidth_ + pw + kGap < R)
            W = R - pw - kGap;
    } else if (textWidth_ < R) {
        W = R;
    }
    wrapWidth_ = W;

    // 16. Client area.
    clientWidth_ = W + 2 * kMargin + (picture ? pw + kGap : 0);
    clientHeight_ = textHeight_ + 65;
    const BOUNDINGBOX frame = WINDOWAREA(), client = CANVASAREA();
    SIZE({clientWidth_ + (frame.WIDTH - client.WIDTH), clientHeight_ + (frame.HEIGHT - client.HEIGHT)});
    platform::resizeWindowWidget(*this, clientWidth_, clientHeight_);

    // 17. Text control.
    _OTEXTCONTROL = createControl<FIXEDTEXT>(kTextId, POINT{}, DIMENSION{}, shown);
    _OTEXTCONTROL->SETFONT(textFont());
    _OTEXTCONTROL->BACKGROUND(BRUSH::sysColor(COLOR_WINDOW));
    _OTEXTCONTROL->SETDRAWSTYLE(DT_NOCLIP);
    _OTEXTCONTROL->setBoundsFromTop(kMargin + (picture ? pw + kGap : 0), kMargin, textWidth_, textHeight_);

    // 18. Buttons from 8 down to 1, right to left.
    int right = clientWidth_ - kMargin;
    for (int n = 8; n >= 1; --n) {
        if (!captions[n - 1])
            continue;
        const std::string name = "BUT" + std::to_string(n);
        auto* b = createControl<PUSHBUTTON>(kFirstButtonId + 1 - n, POINT{}, DIMENSION{}, *captions[n - 1]);
        b->SETHYPERLABEL(HYPERLABEL{name, *captions[n - 1], "", ""});
        b->SETFONT(buttonFont());
        b->setBoundsFromTop(right - B, clientHeight_ - 35, B, kButtonHeight);
        bindCommand(name, [this, n] { BUTN(n); });
        _ABUTTONS.push_back(b);
        byPosition_[n - 1] = b;
        right -= B + kGap;
    }

    // 19. Picture centred on the text block.
    auto halfUp = [](int v) { return (v + 1) / 2; };
    if (CONTROL* pic = _OICONCONTROL ? static_cast<CONTROL*>(_OICONCONTROL) : _OBITMAPCONTROL)
        pic->setBoundsFromTop(kMargin, kMargin + halfUp(textHeight_) - halfUp(ph), pw, ph);

    // 20. The band behind the buttons.
    _OBAND = BOUNDINGBOX(0, clientHeight_ - 45, clientWidth_, 45);
}

TEXTBOXMB::~TEXTBOXMB() = default;

PUSHBUTTON* TEXTBOXMB::button(int n) const { return n >= 1 && n <= 8 ? byPosition_[n - 1] : nullptr; }

void TEXTBOXMB::BUTN(int n) { ENDDIALOG(n); }

void TEXTBOXMB::SHOW(int) {
    if (HANDLE()) {
        // Centred on the owner, or on the screen without one.
        const DIMENSION size = SIZE();
        BOUNDINGBOX around;
        if (OWNER() && OWNER()->HANDLE()) {
            around = platform::frameScreenArea(*OWNER());
        } else {
            const platform::ScreenInfo s = platform::screenInfo();
            around = BOUNDINGBOX(0, 0, s.primaryWidth, s.primaryHeight);
        }
        SETWINDOWPOS(around.X + (around.WIDTH - size.WIDTH) / 2, around.Y + (around.HEIGHT - size.HEIGHT) / 2, 0, 0,
                     platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    }
    DIALOGWINDOW::SHOW(platform::SW_SHOWNORMAL);
    platform::pumpMessages();
}

void TEXTBOXMB::EXPOSE(const BOUNDINGBOX&) {
    platform::fillCanvasRect(*this, _OBAND, GETSYSCOLOR(COLOR_MENU));
}

void TEXTBOXMB::DESTROY() {
    if (isDestroyed())
        return;
    if (_OICONCONTROL)
        destroyControl(_OICONCONTROL);
    _OICONCONTROL = nullptr;
    _OICON = ICON();
    if (_OBITMAPCONTROL)
        destroyControl(_OBITMAPCONTROL);
    _OBITMAPCONTROL = nullptr;
    _OBITMAP = BITMAP();
    if (_OTEXTCONTROL)
        destroyControl(_OTEXTCONTROL);
    _OTEXTCONTROL = nullptr;
    for (PUSHBUTTON* b : _ABUTTONS)
        destroyControl(b);
    _ABUTTONS.clear();
    std::fill(std::begin(byPosition_), std::end(byPosition_), nullptr);
    DIALOGWINDOW::DESTROY();
}
