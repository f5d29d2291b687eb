/*
 * Runs the notification service on three timed notice boxes it owns. Each box is made hidden, with
 * a 15-second countdown, a fixed 300-pixel width, the picture on the right, and hiding instead of
 * closing. Each message call passes its box, its remembered text and the other two boxes to
 * notify. notify lays out the text, restarts the countdown, stacks the visible boxes under each
 * other and plays the sound. The texts are reloaded whenever the current language differs from the
 * one they were loaded for, and DESTROY releases the boxes and unhooks goMsg.
 */
#include "foundation/notify.h"

#include "foundation/globals.h"
#include "foundation/utilities.h"
#include "platform/screenplace.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kSeconds = 15;
constexpr int kWidth = 300;
constexpr int kLeft = 10;
constexpr int kTop = 10;
constexpr unsigned kShowFlags = platform::SWP_NOSIZE | platform::SWP_NOACTIVATE | platform::SWP_SHOWWINDOW;
}  // namespace

std::unique_ptr<WAITBOX> DLGMSG::makeBox(const std::string& title, const BITMAP& picture) {
    return std::make_unique<WAITBOX>(nullptr, title, std::nullopt, kSeconds, kWidth, WAITBOX::Picture(picture), true,
                                     true, true);
}

DLGMSG::DLGMSG() {
    // The texts must be loaded before the boxes, whose titles are texts 1 to 3.
    SPRACHE();
    _CSPRACHE = gcLanguage;
    _CFEHLER = _CERFOLG = _CHINWEIS = "xxx";
    _OFEHLER = makeBox(_ASPRACHE(1), BMPFEHLER());
    _OERFOLG = makeBox(_ASPRACHE(2), BMPERFOLG());
    _OHINWEIS = makeBox(_ASPRACHE(3), BMPHINWEIS());
}

DLGMSG::~DLGMSG() { DESTROY(); }

void DLGMSG::SPRACHE() { _ASPRACHE = GETSPRACHFILETEXT(platform::runtimeClassName(typeid(*this))); }

bool DLGMSG::STATUSFEHLER(std::optional<bool> lSet) {
    if (lSet)
        _LFEHLER = *lSet;
    return _LFEHLER;
}

void DLGMSG::notify(WAITBOX* own, std::string& last, const std::string& text, const std::string& sound,
                    WAITBOX* second, WAITBOX* third) {
    if (gcLanguage != _CSPRACHE) {
        SPRACHE();
        _CSPRACHE = gcLanguage;
    }
    // A visible box that shows this text already is not laid out again.
    if (!(own->ISVISIBLE() && text == last)) {
        own->TEXTVALUE(text);
        last = text;
    }
    // The countdown restarts even when the text is unchanged, so a repeated message keeps its box
    // up for the full time.
    own->RESETTIMER();
    // The box just notified goes on top, then the other boxes that are visible, in the order the
    // caller passes them.
    std::vector<WAITBOX*> stack{own};
    for (WAITBOX* box : {second, third})
        if (box->ISVISIBLE())
            stack.push_back(box);
    int widest = 0, high = 0;
    for (WAITBOX* box : stack) {
        widest = std::max(widest, box->SIZE().WIDTH);
        high += box->SIZE().HEIGHT;
    }
    POINT at = stackOrigin();
    // The whole stack stays on the free part of the screen.
    const BOUNDINGBOX area = platform::availableScreenArea(_OPROGRAMM);
    if (area.WIDTH > 0) {
        // The left edge is held so that the widest box stays inside the free area, and the top so
        // that the notified box does. With a 1920-wide area at 0 and boxes 300 wide, X may lie
        // between 0 and 1620.
        at.X = std::max(area.X, std::min(at.X, area.X + area.WIDTH - widest));
        at.Y = std::max(area.Y, std::min(at.Y, area.Y + area.HEIGHT - own->SIZE().HEIGHT));
    }
    // A notice over the program's menu bar would take the clicks meant for
    // the menus for its 15 seconds: the stack then starts below the bar.
    if (_OPROGRAMM && !_OPROGRAMM->isDestroyed()) {
        const BOUNDINGBOX bar = platform::menuBarScreenArea(*_OPROGRAMM);
        // The stack's rectangle is as wide as its widest box and as high as all its heights
        // together, and it is tested against the bar. A bar from y 30 to 50 and a stack starting
        // at 10 moves the stack to 50.
        if (bar.WIDTH > 0 && bar.HEIGHT > 0 && at.X < bar.X + bar.WIDTH && bar.X < at.X + widest &&
            at.Y < bar.Y + bar.HEIGHT && bar.Y < at.Y + high)
            at.Y = bar.Y + bar.HEIGHT;
    }
    int y = at.Y;
    for (WAITBOX* box : stack) {
        // Only the position changes: the boxes keep the size SETTEXT gave them, are shown and do
        // not take the focus.
        box->SETWINDOWPOS(at.X, y, 0, 0, kShowFlags);
        y += box->SIZE().HEIGHT;
    }
    TON(USUAL(sound));
}

POINT DLGMSG::stackOrigin() const {
    // The screen's top-left corner, inside the part that panels leave free,
    // so that a desktop panel does not hide the notice.
    const BOUNDINGBOX area = platform::availableScreenArea(_OPROGRAMM);
    // An unknown area gives the fixed 10, 10; a panel 28 pixels high along the top gives 10, 28.
    if (area.WIDTH <= 0 || area.HEIGHT <= 0)
        return {kLeft, kTop};
    return {std::max(kLeft, area.X), std::max(kTop, area.Y)};
}

DLGMSG& DLGMSG::MELDUNGFEHLER(const std::string& cText, const std::string& cSound, bool lForce) {
    // With lForce FALSE, a set flag swallows later errors until STATUSFEHLER(false) clears it.
    if (!lForce && _LFEHLER)
        return *this;
    if (!_OFEHLER)
        return *this;
    notify(_OFEHLER.get(), _CFEHLER, cText, cSound, _OERFOLG.get(), _OHINWEIS.get());
    _LFEHLER = true;
    return *this;
}

DLGMSG& DLGMSG::MELDUNGERFOLG(const std::string& cText, const std::string& cSound) {
    if (_OERFOLG)
        notify(_OERFOLG.get(), _CERFOLG, cText, cSound, _OHINWEIS.get(), _OFEHLER.get());
    return *this;
}

DLGMSG& DLGMSG::MELDUNGHINWEIS(const std::string& cText, const std::string& cSound) {
    if (_OHINWEIS)
        notify(_OHINWEIS.get(), _CHINWEIS, cText, cSound, _OERFOLG.get(), _OFEHLER.get());
    return *this;
}

void DLGMSG::HIDEFEHLER() {
    if (_OFEHLER)
        _OFEHLER->HIDE();
}

void DLGMSG::HIDEERFOLG() {
    if (_OERFOLG)
        _OERFOLG->HIDE();
}

void DLGMSG::HIDEHINWEIS() {
    if (_OHINWEIS)
        _OHINWEIS->HIDE();
}

void DLGMSG::DESTROY() {
    // Each box is destroyed before its pointer is reset; a second call finds them null and only
    // drops the texts.
    for (std::unique_ptr<WAITBOX>* box : {&_OFEHLER, &_OERFOLG, &_OHINWEIS}) {
        if (*box)
            (*box)->DESTROY();
        box->reset();
    }
    _ASPRACHE = LanguageTexts();
    if (goMsg == this)
        goMsg = nullptr;
}
