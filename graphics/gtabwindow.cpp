/*
 * Hosts one page at a time under a tab control that fills the canvas, and keeps border drags
 * cheap. WM_SIZING sets _LRESIZEAKTIV, and while it is set RESIZE and EXPOSE return at once.
 * WM_EXITSIZEMOVE clears it, sends WM_SIZE to the tab control's form surface, then refits a
 * library data window page through GDATAWINTAB or repaints the window. GDATAWINTAB turns the tab
 * control's screen rectangle into its display area, converts that into form coordinates and places
 * the selected page there.
 */
#include "graphics/gtabwindow.h"

#include <algorithm>
#include <climits>

#include "graphics/gdatawindow.h"
#include "graphics/gmath.h"
#include "platform/windowops.h"

namespace {

// The WM_SIZE wParam values sent to the form surface at a drag's end, chosen by ISZOOMED.
constexpr uintptr_t SIZE_RESTORED = 0;
constexpr uintptr_t SIZE_MAXIMIZED = 2;

// Both tests are false for a null page, so callers need no separate null check.
bool offersPaintNew(WINDOW* page) { return page && dynamic_cast<PaintNewOffer*>(page); }
bool isLibraryForm(WINDOW* page) { return page && dynamic_cast<GDATAWINDOW*>(page); }

// Saturates instead of wrapping: a sum of 2147483000 + 1000 becomes INT32_MAX.
int32_t toInt(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

GTABWINDOW::GTABWINDOW(WINDOW* oOwner) : CHILDAPPWINDOW(oOwner, true) {
    // Created at 1x1; the OA_FILL alignment below is what sizes it to the canvas.
    _OTABCONTROL = createControl<TABCONTROL>(100, POINT{0, 0}, DIMENSION{1, 1}, platform::WS_CHILD);
    _OTABCONTROL->SETHYPERLABEL(HYPERLABEL{"TABCONTROL", "", "", ""});
    _OTABCONTROL->SHOW();
    _OTABCONTROL->OWNERALIGNMENT(platform::OA_FILL);
    _LRESIZEAKTIV = false;
}

void GTABWINDOW::DESTROY() {
    if (_OTABCONTROL) {
        TABCONTROL* tab = _OTABCONTROL;
        // The member is nulled before destroyControl, so selectedPage and the other guards see no
        // tab control from then on.
        _OTABCONTROL = nullptr;
        destroyControl(tab);
    }
    CHILDAPPWINDOW::DESTROY();
}

void GTABWINDOW::UPDATE() {
    QWidget* window = HANDLE();
    // Nothing is flushed for a hidden window or while the canvas is inside a paint scope.
    if (!platform::isWindowVisible(window) || platform::PaintScope::isPainting(canvas()))
        return;
    platform::updateWindow(window);
}

intptr_t GTABWINDOW::DISPATCH(platform::EVENT& oEvent) {
    // The platform's handling runs first and its result is returned unchanged.
    const intptr_t result = CHILDAPPWINDOW::DISPATCH(oEvent);
    switch (oEvent.MESSAGE) {
    case platform::WM_SIZING: _LRESIZEAKTIV = true; break;
    case platform::WM_EXITSIZEMOVE:
        if (!_LRESIZEAKTIV)
            break;
        _LRESIZEAKTIV = false;
        // The flag is cleared before the repaint so that RESIZE and EXPOSE reached from it are not
        // skipped; a move without sizing never set it.
        if (_OTABCONTROL)
            platform::sendMessage(_OTABCONTROL->formSurface(), platform::WM_SIZE,
                                  ISZOOMED() ? SIZE_MAXIMIZED : SIZE_RESTORED, 0);
        if (isLibraryForm(selectedPage()))
            GDATAWINTAB();
        else
            REPAINT();
        break;
    case platform::WM_NCACTIVATE:
        // A non-zero WPARAM means the window is being activated.
        if (oEvent.WPARAM != 0 && offersPaintNew(selectedPage()))
            UPDATE();
        break;
    case platform::WM_SYSCOMMAND:
        if (oEvent.WPARAM == platform::SC_MAXIMIZE || oEvent.WPARAM == platform::SC_RESTORE) {
            WINDOW* page = selectedPage();
            if (offersPaintNew(page)) {
                if (isLibraryForm(page))
                    GDATAWINTAB();
                else
                    page->REPAINT();
            }
        }
        break;
    default: break;
    }
    return result;
}

void GTABWINDOW::EXPOSE(const BOUNDINGBOX& oExposeEvent) {
    // During a drag even the base expose is skipped; the drag's end repaints.
    if (_LRESIZEAKTIV)
        return;
    CHILDAPPWINDOW::EXPOSE(oExposeEvent);
    WINDOW* page = selectedPage();
    if (ISVISIBLE() && offersPaintNew(page))
        page->REPAINT();
}

void GTABWINDOW::GDATAWINTAB() {
    WINDOW* page = selectedPage();
    // Both handles are needed for the coordinate conversions below.
    if (!_OTABCONTROL || !page || !page->HANDLE() || !_OTABCONTROL->HANDLE())
        return;
    QWidget* tab = _OTABCONTROL->HANDLE();
    QWidget* form = _OTABCONTROL->formSurface();
    // The tab control's window rectangle on the screen, its display area,
    // and that area in the coordinates of the window that holds the pages.
    const POINT topLeft = platform::clientToScreen(tab, POINT{0, 0});
    const DIMENSION tabSize = platform::windowSize(tab);
    platform::RECT r{topLeft.X, topLeft.Y, toInt(int64_t{topLeft.X} + tabSize.WIDTH),
                     toInt(int64_t{topLeft.Y} + tabSize.HEIGHT)};
    // With false, the tab control's window rectangle becomes its display area.
    TABCTRL_ADJUSTRECT(_OTABCONTROL, false, &r);
    const POINT a = platform::screenToClient(form, POINT{r.left, r.top});
    const POINT b = platform::screenToClient(form, POINT{r.right, r.bottom});
    // An area too small for the page gives it no size rather than a
    // negative one.
    const int32_t width = toInt(std::max<int64_t>(0, int64_t{b.X} - a.X));
    // For example, a=(10,30) and b=(210,130) place the page at x=9 with width 200 and height 99.
    const int32_t height = toInt(std::max<int64_t>(0, int64_t{b.Y} - a.Y - 1));
    page->SETWINDOWPOS(toInt(int64_t{a.X} - 1), a.Y, width, height,
                       platform::SWP_NOZORDER | platform::SWP_NOACTIVATE);
    // The page gets the same message a finished drag would send, so it handles its new size.
    if (page->HANDLE())
        platform::sendMessage(page->HANDLE(), platform::WM_EXITSIZEMOVE, 0, 0);
}

void GTABWINDOW::RESIZE(DIMENSION canvasSize) {
    // Skipped while dragging; the drag's end lays out the tab control and page once.
    if (_LRESIZEAKTIV)
        return;
    CHILDAPPWINDOW::RESIZE(canvasSize);
    // The tab control follows the canvas.
    if (_OTABCONTROL)
        _OTABCONTROL->ALIGNTOOWNER();
    if (!ISVISIBLE())
        return;
    WINDOW* page = selectedPage();
    if (offersPaintNew(page)) {
        // Maximised: only a library data window is refitted. Otherwise, when gnVoVersion is below
        // 27, reselecting the current tab and repainting the page refreshes it.
        if (ISZOOMED()) {
            if (isLibraryForm(page))
                GDATAWINTAB();
        } else if (gnVoVersion < 27) {
            _OTABCONTROL->SELECTTAB(_OTABCONTROL->SELECTEDTAB());
            page->REPAINT();
        }
    } else if (ISZOOMED() && page && dynamic_cast<DATAWINDOW*>(page)) {
        GDATAWINTAB();
    }
}

void GTABWINDOW::SHOW(int kShowState) {
    CHILDAPPWINDOW::SHOW(kShowState);
    if (offersPaintNew(selectedPage()))
        UPDATE();
}

void GTABWINDOW::TABSELECT(CONTROLEVENT& oEvent) {
    // The base runs first, so selectedPage already returns the newly chosen page.
    TabSelectReceiver::TABSELECT(oEvent);
    WINDOW* page = selectedPage();
    if (isLibraryForm(page)) {
        GDATAWINTAB();
    } else if (offersPaintNew(page) && gnVoVersion < 27) {
        dynamic_cast<PaintNewOffer*>(page)->PAINTNEW();
    }
}
