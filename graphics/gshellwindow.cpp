#include "graphics/gshellwindow.h"

#include <vector>

#include "platform/windowops.h"

namespace {
// WM_SIZING: the edge being dragged.
constexpr uintptr_t WMSZ_BOTTOMRIGHT = 8;
}  // namespace

GSHELLWINDOW::GSHELLWINDOW(WINDOW* oOwner) : GAppWindow<SHELLWINDOW>(oOwner) {
    SETCLIENTWNDPROC(&GSHELLWINDOW::SHELLWINPROC);
    createSurface();
    windowDevice()->setShellOrScrollWindow(true);
    // The canvas is the client window: its paints are the client's paint
    // requests. A full repaint inside the paint of a part of the client is
    // shown whole by one more paint.
    windowDevice()->onExpose = [this](const BOUNDINGBOX& area) {
        const int before = paintNewRuns_;
        clientPaint(area);
        if (paintNewRuns_ != before && _OGRAPHICS)
            showWholeAfter(area);
    };
    _OGRAPHICS->SETBACKGROUNDCOLOR(7);
    _NLASTWIDTH = -1;
    _NLASTHEIGHT = -1;
    _LRESIZEAKTIV = false;
}

void GSHELLWINDOW::tellChildren(bool onlyMaximised, bool sizing, bool exitSizeMove) {
    // Each message runs the child's code, which may end windows: the
    // children are looked up again by their Qt windows before each send.
    std::vector<platform::GuardedHandle> handles;
    for (WINDOW* child : mdiChildren())
        handles.emplace_back(child->HANDLE());
    for (const platform::GuardedHandle& handle : handles) {
        WINDOW* child = WINDOW::fromHandle(handle.get());
        if (!child || child->isDestroyed() || !dynamic_cast<PaintNewOffer*>(child))
            continue;
        if (onlyMaximised && !child->ISZOOMED())
            continue;
        if (sizing) {
            platform::RECT rect = windowRect(*child);
            platform::sendMessage(handle.get(), platform::WM_SIZING, WMSZ_BOTTOMRIGHT,
                                  reinterpret_cast<intptr_t>(&rect));
        }
        if (exitSizeMove && handle.get())
            platform::sendMessage(handle.get(), platform::WM_EXITSIZEMOVE, 0, 0);
    }
}

intptr_t GSHELLWINDOW::DISPATCH(platform::EVENT& oEvent) {
    const intptr_t result = SHELLWINDOW::DISPATCH(oEvent);
    switch (oEvent.MESSAGE) {
    case platform::WM_SIZING:
        _LRESIZEAKTIV = true;
        tellChildren(true, true, false);
        break;
    case platform::WM_EXITSIZEMOVE:
        if (_LRESIZEAKTIV)
            REPAINT();
        _LRESIZEAKTIV = false;
        tellChildren(true, false, true);
        break;
    case platform::WM_SYSCOMMAND:
        if (oEvent.WPARAM == platform::SC_RESTORE || oEvent.WPARAM == platform::SC_MAXIMIZE) {
            REPAINT();
            tellChildren(false, true, true);
        }
        break;
    case platform::WM_TIMER:
        if (oEvent.WPARAM == 1 && _NTIMERINTERVAL != 0)
            TIMEREVENT(_NTIMERINTERVAL);
        break;
    default: break;
    }
    return result;
}

void GSHELLWINDOW::PAINTNEW() {
    ++paintNewRuns_;
    GRAPHICS* g = _OGRAPHICS.get();
    if (!g)
        return;
    g->INTERNSETDEVPAR();
    const DIMENSION area = g->_ODIM;
    if (area.WIDTH <= 10 || area.HEIGHT <= 10)
        return;
    g->SETCLIPREGION(0, 0, area.WIDTH, area.HEIGHT, 0);
    if (ISICONIC() || !ISVISIBLE())
        return;
    PAINT();
    for (const ChildWindow& child : childWindowsOf(canvas())) {
        if (!child.visible())
            continue;
        if (child.paintNew())
            platform::sendMessage(child.widget, GMSG_PAINTNEW.MESSAGE, GMSG_PAINTNEW.WPARAM, GMSG_PAINTNEW.LPARAM);
        else
            platform::redrawWindow(child.widget, kRedrawAll);
    }
    ::TOOLBAR* bar = TOOLBAR();
    if (bar && bar->FLAT() && bar->ISVISIBLE())
        bar->REPAINT();
}

void GSHELLWINDOW::INTERNREFRESH() {
    GRAPHICS* g = _OGRAPHICS.get();
    if (!g)
        return;
    const BOUNDINGBOX canvas = CANVASAREA();
    if (g->_PREFRESHMEMDC && canvas.WIDTH == _NLASTWIDTH && canvas.HEIGHT == _NLASTHEIGHT) {
        g->INTERNREFRESH(BOUNDINGBOX(0, 0, canvas.WIDTH, canvas.HEIGHT));
        return;
    }
    PAINTNEW();
    _NLASTWIDTH = canvas.WIDTH;
    _NLASTHEIGHT = canvas.HEIGHT;
}

intptr_t GSHELLWINDOW::SHELLWINPROC(QWidget* hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam) {
    if (!hWnd)
        return 0;
    if (uMsg != platform::WM_ERASEBKGND && uMsg != platform::WM_PAINT)
        return SHELLWINDOW::CALLCLIENTCLASSPROC(hWnd, uMsg, wParam, lParam);
    // The shell is the window object of the client's parent; a client of
    // any other window is answered without drawing.
    auto* shell = dynamic_cast<GSHELLWINDOW*>(WINDOW::fromHandle(platform::parentWindow(hWnd)));
    if (!shell || shell->isDestroyed())
        return 0;
    if (uMsg == platform::WM_ERASEBKGND) {
        if (shell->_LRESIZEAKTIV)
            platform::sendMessage(shell->HANDLE(), platform::WM_ERASEBKGND, wParam, lParam);
        return 0;
    }
    // During a border drag the paint is acknowledged without drawing: the
    // client shows what it showed, and the drag's end repaints.
    if (!shell->_LRESIZEAKTIV)
        shell->INTERNREFRESH();
    return 0;
}
