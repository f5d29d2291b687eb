// The shell window of the GUI layer: an application frame (menu bar, tool
// bar, status bar) whose canvas is the client area in which the shell's
// child windows live. The canvas stands for the MDI client window: its paint
// requests run through the client's window procedure, which a library may
// replace (SETCLIENTWNDPROC) as SetWindowLong(GWL_WNDPROC) does; the
// class's own procedure (CALLCLIENTCLASSPROC) stays callable.
//
// The shell's child windows (mdiChildren) are the windows that it owns:
// the live, not destroyed windows made with the shell as owner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"

namespace platform {

// A window procedure: the window, the message and its parameters; the
// message result.
using WNDPROC = std::function<intptr_t(QWidget* hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam)>;

}  // namespace platform

class SHELLWINDOW : public WINDOW {
public:
    explicit SHELLWINDOW(WINDOW* owner = nullptr);
    ~SHELLWINDOW() override;

    // The MDI client window: the canvas.
    QWidget* clientHandle() const { return canvas(); }
    // Replaces the client's window procedure; an empty one restores the
    // class's own.
    void SETCLIENTWNDPROC(platform::WNDPROC procedure);
    // The class's own procedure of the client: it paints nothing beyond the
    // client's background and answers 0.
    static intptr_t CALLCLIENTCLASSPROC(QWidget* hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam);
    // A message to the client through its present procedure.
    intptr_t clientMessage(uint32_t uMsg, uintptr_t wParam = 0, intptr_t lParam = 0);
    // A paint request of the client for an area of it (canvas coordinates):
    // WM_ERASEBKGND, then WM_PAINT, through the client's procedure.
    void clientPaint(const BOUNDINGBOX& area);

    // The windows the shell owns, in the order they were made.
    std::vector<WINDOW*> mdiChildren() const;
    // GetWindowRect: a window's outer frame in screen coordinates.
    static platform::RECT windowRect(const WINDOW& window);

    // The tool bar of the shell (null: none); the shell owns it, and its
    // buttons run the menu's commands.
    ::TOOLBAR* TOOLBAR() const { return toolBar_.get(); }
    void TOOLBAR(std::unique_ptr<::TOOLBAR> bar, MENU* menu = nullptr);

private:
    platform::WNDPROC clientProc_;
    std::unique_ptr<::TOOLBAR> toolBar_;
};
