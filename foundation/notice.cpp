/*
 * Implements the timed notice box. The constructor records the limits, creates a picture control
 * and a text control, and sets the caption; SETTEXT then wraps the text into lines, sizes the
 * client area and places both controls. The countdown lives in _NZAEHLER: TIMER adds one per tick
 * and shows the seconds left after _CTITEL, and when the count is reached it stops the timer and
 * ends the window. RESETTIMER starts the countdown over. SETTEXT dereferences the text control, so
 * it may run only after the constructor has created it. DESTROY drops the child controls before
 * the window itself.
 */
#include "foundation/notice.h"

#include <algorithm>

#include "foundation/strings.h"
#include "foundation/text.h"
#include "platform/runtime.h"
#include "platform/widgetops.h"

namespace {

constexpr int kMargin = 10;     // left, right and bottom
constexpr int kTopMargin = 10;
constexpr int kGap = 10;        // between picture and text
constexpr int kTextId = 1230;
constexpr int kPictureId = 2376;

// Built once, on first use, and shared by every box; the box and its text control both get this
// font.
const FONT& noticeFont() {
    static const FONT font("Arial", 10);
    return font;
}

// Searching on from behind the inserted text keeps a replacement that itself contains the searched
// text from being replaced again.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

}  // namespace

WAITBOX::WAITBOX(WINDOW* oOwner, const std::optional<std::string>& cTitle, const std::optional<std::string>& cText,
                 int nSeconds, int nWidth, Picture uPicture, bool lFixedWidth, bool lPictureRight, bool lHideOnClose)
    : CHILDAPPWINDOW(nullptr) {
    // SETTEXT wraps at this limit; with lFixedWidth it is also the width of the text area.
    _NBREITE = std::max(nWidth, 100);
    _LFESTEBREITE = lFixedWidth;
    _LBILDRECHTS = lPictureRight;
    _LVERSTECKEN = lHideOnClose;

    SETSTYLE(platform::WS_MAXIMIZEBOX | platform::WS_MINIMIZEBOX, false);
    const BRUSH background = BRUSH::sysColor(COLOR_WINDOW);
    BACKGROUND(background);
    SETFONT(noticeFont());

    // A stock number of 0 or less gives no picture, as does the empty variant; at most one of icon
    // and bitmap is set.
    if (const int* stock = std::get_if<int>(&uPicture)) {
        if (*stock > 0) {
            _OICON = ICON(*stock);
            _LICON = true;
        }
    } else if (const ICON* icon = std::get_if<ICON>(&uPicture)) {
        _OICON = *icon;
        _LICON = true;
    } else if (const BITMAP* bitmap = std::get_if<BITMAP>(&uPicture)) {
        _OBITMAP = *bitmap;
        _LBITMAP = true;
    }
    SETICON(_LICON ? _OICON : ICON(ICONEXCLAMATION));

    if (_LICON) {
        _OFIXEDICON = createControl<FIXEDICON>(kPictureId, POINT{}, DIMENSION{}, _OICON);
        _OFIXEDICON->BACKGROUND(background);
        // The control's natural size, read after creation, is what SETTEXT reserves for the
        // picture.
        const DIMENSION d = _OFIXEDICON->SIZE();
        _NBILDBREITE = d.WIDTH;
        _NBILDHOEHE = d.HEIGHT;
    } else if (_LBITMAP) {
        _OFIXEDBITMAP = createControl<FIXEDBITMAP>(kPictureId, POINT{}, DIMENSION{}, _OBITMAP);
        _OFIXEDBITMAP->BACKGROUND(background);
        const DIMENSION d = _OFIXEDBITMAP->SIZE();
        _NBILDBREITE = d.WIDTH;
        _NBILDHOEHE = d.HEIGHT;
    }

    _NSEKUNDEN = std::max(nSeconds, 0);
    _CTITEL = cTitle.value_or("");
    // _CTITEL keeps the " -- " separator so that TIMER and RESETTIMER only append the seconds:
    // title "Saved" with 15 seconds shows "Saved -- 15". Without a title the caption is the number
    // alone.
    if (_NSEKUNDEN == 0 && !_CTITEL.empty()) {
        CAPTION(_CTITEL);
    } else if (_CTITEL.empty()) {
        CAPTION(std::to_string(_NSEKUNDEN));
    } else {
        _CTITEL += " -- ";
        CAPTION(_CTITEL + std::to_string(_NSEKUNDEN));
    }

    _OTEXT = createControl<FIXEDTEXT>(kTextId, POINT{}, DIMENSION{}, "",
                                      platform::SS_LEFT | platform::WS_VISIBLE);
    _OTEXT->SETFONT(noticeFont());
    _OTEXT->BACKGROUND(background);
    _OTEXT->SETDRAWSTYLE(platform::DT_NOCLIP, true);

    // Without a text nothing is laid out, and the box keeps its creation size until SETTEXT is
    // called.
    if (cText)
        SETTEXT(*cText);
    if (_NSEKUNDEN > 0) {
        REGISTERTIMER(1);
        _NZAEHLER = 0;
    }
}

WAITBOX::~WAITBOX() {
    // The qualified call runs this class's DESTROY directly; a box that is already destroyed is
    // not destroyed again.
    if (!isDestroyed())
        WAITBOX::DESTROY();
}

void WAITBOX::SHOW(int) {
    // The state asked for is ignored: the box always shows in its normal size.
    CHILDAPPWINDOW::SHOW(platform::SW_SHOWNORMAL);
    platform::pumpMessages();
}

void WAITBOX::DESTROY() {
    if (_OFIXEDICON) {
        destroyControl(_OFIXEDICON);
        _OFIXEDICON = nullptr;
    }
    _OICON = ICON();
    if (_OFIXEDBITMAP) {
        destroyControl(_OFIXEDBITMAP);
        _OFIXEDBITMAP = nullptr;
    }
    _OBITMAP = BITMAP();
    if (_OTEXT) {
        destroyControl(_OTEXT);
        _OTEXT = nullptr;
    }
    CHILDAPPWINDOW::DESTROY();
}

void WAITBOX::RESETTIMER() {
    // Starting one below zero means the first tick after a reset still shows the full count. With
    // 15 seconds, the ticks bring the counter from -1 to 15, so the window ends on the sixteenth
    // tick.
    _NZAEHLER = -1;
    CAPTION(_CTITEL + std::to_string(_NSEKUNDEN));
    // The countdown stopped its timer at zero: arm it again.
    if (_NSEKUNDEN > 0)
        REGISTERTIMER(1);
}

void WAITBOX::TIMER() {
    CHILDAPPWINDOW::TIMER();
    if (_NSEKUNDEN <= 0)
        return;
    ++_NZAEHLER;
    if (_NZAEHLER >= _NSEKUNDEN) {
        // The countdown ends here: a hidden box must not tick on (and count
        // below zero) until it is shown again.
        _NZAEHLER = _NSEKUNDEN;
        REGISTERTIMER(0);
        ENDWINDOW();
        return;
    }
    // After tick 4 of 15 the caption ends in 11.
    CAPTION(_CTITEL + std::to_string(_NSEKUNDEN - _NZAEHLER));
}

bool WAITBOX::QUERYCLOSE() {
    // A hide-on-close box only hides, keeping its controls, so it can be shown again.
    if (_LVERSTECKEN) {
        HIDE();
        return false;
    }
    return true;
}

CONTROL* WAITBOX::pictureControl() const {
    if (_OFIXEDICON)
        return _OFIXEDICON;
    return _OFIXEDBITMAP;
}

std::string WAITBOX::shownText() const { return shown_; }

void WAITBOX::SETTEXT(const std::string& cTextIn) {
    const int W = _NBREITE;
    auto width = [this](const std::string& s) { return SIZETEXT(s).WIDTH; };

    // An empty text shows "Wait!". CR LF and both marker spellings each become one LF, so every
    // break is a single character to split on.
    std::string text = cTextIn.empty() ? std::string("Wait!") : cTextIn;
    replaceAll(text, "\r\n", "\n");
    replaceAll(text, "<LF>", "\n");
    replaceAll(text, "<lf>", "\n");

    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    // Every LF starts a paragraph, trimmed at both ends; a text ending in LF gives a last empty
    // paragraph and so an empty last line.
    while (true) {
        const std::size_t lf = text.find('\n', start);
        paragraphs.push_back(
            text::trimmed(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start)));
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }

    std::vector<std::string> lines;
    for (const std::string& para : paragraphs) {
        std::string line;
        uint16_t k = 1;
        bool lineEndedByCut = false;
        while (true) {
            // Token k of the paragraph; an empty token ends it, and k advances only once a word
            // has been placed.
            std::string word = FASTTOKENWHITECOUNT3(para, " ", k);
            if (word.empty()) {
                // An empty paragraph is an empty line; a paragraph that ends
                // with a cut word has its last line already.
                if (!line.empty() || !lineEndedByCut)
                    lines.push_back(line);
                break;
            }
            lineEndedByCut = false;
            // The width is measured without the trailing blank that joins the next word, but the
            // line keeps that blank when it is pushed.
            if (width(line + word) <= W) {
                line += word + " ";
                ++k;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
                continue;  // the same word on a new line
            }
            // The word alone is too wide: cut it in its middle.
            const std::string marker = ",.,";
            // Each pass drops a character on both sides of the middle until the pieces fit with
            // the three-character marker ",.," between them, or nothing is left; the line then
            // shows "..." there. With a tight limit, "abcdefghij" first becomes "abcd" and "ghij",
            // shown as abcd...ghij.
            std::size_t cut = word.size() / 2;
            std::string left = word.substr(0, cut);
            std::string right = word.substr(cut);
            do {
                if (!left.empty())
                    left.pop_back();
                if (!right.empty())
                    right.erase(0, 1);
            } while (width(left + marker + right) > W && !(left.empty() && right.empty()));
            lines.push_back(left + "..." + right);
            lineEndedByCut = true;
            ++k;
        }
    }

    // Every paragraph adds at least one line, so front() exists; the height of that line is taken
    // for all of them.
    const int h = SIZETEXT(lines.front()).HEIGHT;
    const int TH = h * static_cast<int>(lines.size());
    int TW = 0;
    shown_.clear();
    for (const std::string& l : lines) {
        TW = std::max(TW, width(l));
        shown_ += l + "\n";
    }
    // With a fixed width the text area is the full limit, otherwise only the widest line.
    const int BW = _LFESTEBREITE ? W : TW;
    const bool picture = _LICON || _LBITMAP;
    int CH = TH + kTopMargin + kMargin;
    int CW = BW + 2 * kMargin;
    if (picture)
        CW += _NBILDBREITE + kGap;
    int OY = 0;
    // A picture taller than the text sets the height and centres the text. Text height 32 gives
    // 52, so a 64-pixel picture makes the area 64 and moves the text down by 6.
    if (picture && _NBILDHOEHE > CH) {
        OY = (_NBILDHOEHE - CH) / 2;
        CH = _NBILDHOEHE;
    }
    // The client area is sized, not the frame: before the first showing the
    // window manager has not framed the box yet, and an outer size taken
    // then would lose the title bar's height from the client once framed.
    // The box sizes itself, so the user gets no frame to drag or maximise.
    platform::fixWindowWidgetSize(*this, CW, CH);

    int textX = kMargin;
    if (picture && !_LBILDRECHTS)
        textX += _NBILDBREITE + kGap;
    _OTEXT->setBoundsFromTop(textX, kTopMargin + OY, TW, TH);
    _OTEXT->CAPTION(shown_);
    _OTEXT->SHOW();

    if (CONTROL* pic = pictureControl()) {
        int picX = kMargin;
        if (_LBILDRECHTS)
            picX += BW + kGap;
        // The picture is centred on the text: with the numbers above, its top is 10 + 6 + 16 - 32
        // = 0, so it fills the area's height.
        pic->setBoundsFromTop(picX, kTopMargin + OY + TH / 2 - _NBILDHOEHE / 2, _NBILDBREITE, _NBILDHOEHE);
        pic->SHOW();
    }
}
