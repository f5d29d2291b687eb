// The timed notice window: a small pop-up that shows a word-wrapped text
// beside a picture, counts the remaining seconds down in its caption and
// ends itself at zero, or only hides itself so that it can be shown again.
// It sizes itself to its text. The notification service (notify.h) keeps
// three of them.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/controls.h"
#include "platform/guitypes.h"
#include "platform/window.h"

class WAITBOX : public CHILDAPPWINDOW {
public:
    // The picture: none, a stock icon number (greater than 0), an icon or a
    // bitmap. The box keeps it.
    using Picture = std::variant<std::monostate, int, ICON, BITMAP>;

    // The owner is accepted and not used: the box has none. A title that is
    // absent means none; a text that is absent is not laid out; a count of 0
    // or less means no countdown; a width limit below 100 counts as 100.
    WAITBOX(WINDOW* oOwner, const std::optional<std::string>& cTitle, const std::optional<std::string>& cText,
            int nSeconds, int nWidth = 400, Picture uPicture = {}, bool lFixedWidth = false,
            bool lPictureRight = false, bool lHideOnClose = false);
    ~WAITBOX() override;

    // Shows the box in its own size and lets pending messages run.
    void SHOW(int kShowState = platform::SW_SHOWNORMAL) override;
    void DESTROY() override;
    // Seconds left: the count less the ticks counted.
    int SECONDSLEFT() const { return _NSEKUNDEN - _NZAEHLER; }
    // Restarts the countdown; the caption shows the full count.
    void RESETTIMER();
    void TEXTVALUE(const std::string& cText) { SETTEXT(cText); }
    // Lays the text out (line breaks CR LF, "<LF>", "<lf>"; words wrapped at
    // the width limit; a word too wide is cut in its middle with "...") and
    // sizes the window to it.
    void SETTEXT(const std::string& cText);
    void TIMER() override;
    bool QUERYCLOSE() override;

    // What the box shows: the text as laid out (each line followed by LF)
    // and the two controls (null when absent).
    std::string shownText() const;
    FIXEDTEXT* textControl() const { return _OTEXT; }
    CONTROL* pictureControl() const;

private:
    int _NSEKUNDEN = 0;
    int _NZAEHLER = 0;
    int _NBREITE = 400;
    int _NBILDBREITE = 0;
    int _NBILDHOEHE = 0;
    std::string _CTITEL;
    bool _LFESTEBREITE = false;
    bool _LBILDRECHTS = false;
    bool _LVERSTECKEN = false;
    bool _LICON = false;
    bool _LBITMAP = false;
    FIXEDTEXT* _OTEXT = nullptr;
    ICON _OICON;
    FIXEDICON* _OFIXEDICON = nullptr;
    BITMAP _OBITMAP;
    FIXEDBITMAP* _OFIXEDBITMAP = nullptr;
    std::string shown_;
};
