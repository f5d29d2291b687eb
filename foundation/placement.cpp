/*
 * Places and centres windows and switches their controls, reading the screen geometry from
 * platform::screenInfo on each call. Centring works from the owner's size, or from the primary
 * monitor when there is no owner. Positioning limits the size and then the origin to an area: the
 * owner's canvas, or the desktop, or on a single monitor the part of the screen that windows may
 * take, turned into y-up coordinates. Control switching and button widths act on the controls and
 * fonts the GUI layer reports.
 */
#include "foundation/placement.h"

#include <algorithm>

#include "platform/screenarea.h"

namespace {

// Fixed texts and group boxes are found by their dynamic type, and exceptions are matched by
// pointer, not by equal content.
void switchControls(WINDOW& oWindow, const std::vector<CONTROL*>& aExcept, bool enable) {
    // Copy first: switching a control may not change the list, but the
    // caller's exceptions might be the list itself.
    const std::vector<CONTROL*> children = oWindow.GETALLCHILDREN();
    for (CONTROL* c : children) {
        if (dynamic_cast<FIXEDTEXT*>(c) || dynamic_cast<GROUPBOX*>(c))
            continue;
        if (std::find(aExcept.begin(), aExcept.end(), c) != aExcept.end())
            continue;
        if (enable)
            c->ENABLE();
        else
            c->DISABLE();
    }
}

}  // namespace

void FENAUFFENZENTRIEREN(WINDOW& oWindow) {
    const DIMENSION size = oWindow.SIZE();
    const int w2 = size.WIDTH / 2;
    const int h2 = size.HEIGHT / 2;
    const platform::ScreenInfo screen = platform::screenInfo();
    int cx, cy;
    if (WINDOW* owner = oWindow.OWNER()) {
        const DIMENSION o = owner->SIZE();
        cx = o.WIDTH / 2;
        // The caption height comes off the owner's height before halving: an owner 600 high with a
        // 20-pixel caption gives cy 290, so a window 200 high gets y 190.
        cy = (o.HEIGHT - screen.captionHeight) / 2;
    } else {
        cx = screen.primaryWidth / 2;
        cy = (screen.primaryHeight - screen.captionHeight) / 2;
    }
    // w2 and h2 are cut halves, so a window 301 wide is placed with w2 150.
    oWindow.ORIGIN({cx - w2, cy - h2});
}

void FENZENTRIEREN(WINDOW& oWindow) {
    const DIMENSION size = oWindow.SIZE();
    const platform::ScreenInfo screen = platform::screenInfo();
    const int cx = screen.primaryWidth / 2;
    const int cy = screen.primaryHeight / 2;
    // SETWINDOWPOS leaves the window's z-order and activation as they are.
    oWindow.SETWINDOWPOS(cx - (size.WIDTH >> 1), cy - (size.HEIGHT >> 1), size.WIDTH, size.HEIGHT,
                         platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
}

void FENAUFFENPOSITIONIEREN(WINDOW& oWindow, int nX, int nY, std::optional<int> nWidth, std::optional<int> nHeight,
                            std::optional<bool> lFromTop) {
    const DIMENSION current = oWindow.SIZE();
    int width = nWidth.value_or(current.WIDTH);
    int height = nHeight.value_or(current.HEIGHT);
    int W, H;
    // The area's lower-left corner in the window's ORIGIN coordinates.
    int X0 = 0, Y0 = 0;
    if (WINDOW* owner = oWindow.OWNER()) {
        const BOUNDINGBOX area = owner->CANVASAREA();
        W = area.WIDTH;
        H = area.HEIGHT;
    } else {
        W = foundation::GETMONITORWIDTH();
        H = foundation::GETMONITORHEIGHT();
        // On a single monitor a window keeps off the task bars and docks:
        // the area is the part of the screen that windows may take.
        const platform::ScreenInfo screen = platform::screenInfo();
        if (screen.monitorCount <= 1) {
            const platform::ScreenArea a = platform::availableScreenArea();
            if (a.width > 0 && a.height > 0) {
                X0 = a.left;
                // The work area counts from the top, while the origin counts from the bottom. On a
                // 1080-pixel screen with an area from 0 to 1040, Y0 becomes 40.
                Y0 = screen.primaryHeight - (a.top + a.height);
                W = a.width;
                H = a.height;
            }
        }
    }
    if (lFromTop.value_or(false))
        nY = Y0 + H - height - nY;
    // The limits in this order: an area smaller than 100 wins over the
    // minimum, and the origin may then go below 0 no further than to 0.
    width = std::min(std::max(width, 100), W);
    height = std::min(std::max(height, 100), H);
    // Since width is at most W, the upper bound is never below X0. With X0 0, W 1920, width 800
    // and nX 1500, nX becomes 1120.
    nX = std::min(std::max(nX, X0), X0 + W - width);
    nY = std::min(std::max(nY, Y0), Y0 + H - height);
    oWindow.SIZE({width, height});
    oWindow.ORIGIN({nX, nY});
}

int GETFIRSTMONITORWIDTH() { return platform::screenInfo().primaryWidth; }
int GETFIRSTMONITORHEIGHT() { return platform::screenInfo().primaryHeight; }

namespace foundation {
int GETMONITORWIDTH() {
    const platform::ScreenInfo s = platform::screenInfo();
    // With more than one monitor, the virtual screen spans all of them.
    return s.monitorCount > 1 ? s.virtualWidth : s.primaryWidth;
}
int GETMONITORHEIGHT() {
    const platform::ScreenInfo s = platform::screenInfo();
    return s.monitorCount > 1 ? s.virtualHeight : s.primaryHeight;
}
}  // namespace foundation

void ENABLECAPTIONEXIT(WINDOW& oWindow) { oWindow.SETSTYLE(platform::WS_SYSMENU, true); }
void DISABLECAPTIONEXIT(WINDOW& oWindow) { oWindow.SETSTYLE(platform::WS_SYSMENU, false); }

void ENABLEALLACTIVCONTROLS(WINDOW& oWindow, const std::vector<CONTROL*>& aExcept) {
    switchControls(oWindow, aExcept, true);
}

void DISABLEALLACTIVCONTROLS(WINDOW& oWindow, const std::vector<CONTROL*>& aExcept) {
    switchControls(oWindow, aExcept, false);
}

DIMENSION GETTEXTSIZE(const CONTROL& oControl, const std::string& cText) {
    return platform::measureText(oControl.GETFONT(), cText);
}

int buttonWidthForCaption(const CONTROL& oButton, int nDesignWidth) {
    constexpr int kFaceEdges = 12;
    // A design width of 80 and a caption 90 wide give 102.
    return std::max(nDesignWidth, GETTEXTSIZE(oButton, oButton.CAPTION()).WIDTH + kFaceEdges);
}
