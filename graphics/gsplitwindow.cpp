/*
 * Makes a split window repaint its panes once after a border drag and after a splitter move. A
 * mouse-up hook on split views, installed by the first constructor, sends GMSG_SPLITMOVED to an
 * owner of this type, and DISPATCH then repaints every pane that offers PAINTNEW. During a border
 * drag RESIZE does nothing; WM_EXITSIZEMOVE then sends one WM_SIZE for the held-back layout and
 * repaints the panes other than data windows. SHOW counts the panes from the layout.
 */
#include "graphics/gsplitwindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime.h"

namespace {

constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MAXIMIZED = 2;

bool logicOr(const USUAL& value, bool otherwise) { return value.isLogic() ? value.asLogic() : otherwise; }

// A number as an int; a value that is not finite is no number.
int alignmentOf(const USUAL& value) {
    if (!value.isNumber() || !std::isfinite(value.asNumber()))
        return 2;
    return ::R(value.asNumber());
}

}  // namespace

void installSplitViewExtension() {
    // The static flag lets only the first call install the hook.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    platform::setSplitViewMouseUpHook([](SPLITVIEW& view, MOUSEEVENT&) {
        WINDOW* owner = view.OWNER();
        // Only an owner that is still alive and of this type gets the message.
        if (owner && !owner->isDestroyed() && dynamic_cast<GSPLITWINDOW*>(owner))
            platform::sendMessage(owner->HANDLE(), GMSG_SPLITMOVED.MESSAGE, GMSG_SPLITMOVED.WPARAM,
                                  GMSG_SPLITMOVED.LPARAM);
    });
}

GSPLITWINDOW::GSPLITWINDOW(WINDOW* oOwner, const USUAL& lOption1, const USUAL& lOption2, const USUAL& nOption3)
    : SPLITWINDOW(oOwner, logicOr(lOption1, true), logicOr(lOption2, true), alignmentOf(nOption3)) {
    installSplitViewExtension();
    _LRESIZEAKTIV = false;
    _NPANECOUNT = 0;
}

void GSPLITWINDOW::repaintPanes(bool withDataWindows) {
    // Panes are numbered from 1 to _NPANECOUNT, which SHOW sets; before SHOW the count is 0 and
    // nothing is repainted.
    for (int i = 1; i <= _NPANECOUNT; ++i) {
        WINDOW* pane = GETPANECLIENT(i);
        if (!pane || !dynamic_cast<PaintNewOffer*>(pane))
            continue;
        // Data windows are skipped after a border drag but repainted after a splitter move.
        if (!withDataWindows && dynamic_cast<DATAWINDOW*>(pane))
            continue;
        pane->REPAINT();
    }
}

intptr_t GSPLITWINDOW::DISPATCH(platform::EVENT& oEvent) {
    const intptr_t result = SPLITWINDOW::DISPATCH(oEvent);
    if (oEvent.MESSAGE == platform::WM_SIZING) {
        _LRESIZEAKTIV = true;
    } else if (oEvent.MESSAGE == platform::WM_EXITSIZEMOVE) {
        if (_LRESIZEAKTIV) {
            _LRESIZEAKTIV = false;
            // The layout that the drag held back, once now.
            platform::sendMessage(HANDLE(), platform::WM_SIZE, ISZOOMED() ? SIZE_MAXIMIZED : SIZE_RESTORED, 0);
            // WM_SIZE runs code that may end the window, so the repaint is skipped in that case.
            if (!isDestroyed())
                repaintPanes(false);
        }
    } else if (isSplitMovedMessage(oEvent)) {
        repaintPanes(true);
    }
    return result;
}

void GSPLITWINDOW::RESIZE(DIMENSION canvasSize) {
    if (!_LRESIZEAKTIV)
        SPLITWINDOW::RESIZE(canvasSize);
}

void GSPLITWINDOW::SHOW(int kShowState) {
    SPLITWINDOW::SHOW(kShowState);
    // Columns times rows, kept inside the counter's range.
    const DIMENSION layout = LAYOUT();
    // A 3 x 2 layout gives 6 panes. Negative sides count as 0, and the product is taken in 64 bits
    // before being clamped to 65535.
    const int64_t panes = static_cast<int64_t>(std::max(0, layout.WIDTH)) * std::max(0, layout.HEIGHT);
    _NPANECOUNT = static_cast<uint16_t>(std::min<int64_t>(panes, std::numeric_limits<uint16_t>::max()));
    for (int i = 1; i <= _NPANECOUNT; ++i)
        if (auto* form = dynamic_cast<DATAWINDOW*>(GETPANECLIENT(i)))
            form->SHOW();
}

void GSPLITWINDOW::DESTROY() {
    // What the window held is released by its owners as it goes.
    SPLITWINDOW::DESTROY();
}
