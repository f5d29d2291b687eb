// GSHELLWINDOW: the library's drawing base for a shell window of the
// platform. The client area in which the shell's child windows live shows a
// picture painted through the shell's surface _OGRAPHICS, with the repaint
// protocol of gwindowbase.h and three additions:
// - the client's window procedure is SHELLWINPROC: a paint request of the
//   client copies the whole canvas from the refresh bitmap (or runs PAINTNEW
//   when the size changed), an erase request is passed to the shell during
//   a border drag and otherwise swallowed;
// - a border drag, a maximise and a restore of the shell are passed on to
//   its library child windows (those that offer PAINTNEW) as the pair
//   WM_SIZING / WM_EXITSIZEMOVE, so that each repaints once at the end;
// - a flat tool bar is repainted after the picture.
#pragma once

#include "graphics/gwindowbase.h"
#include "platform/shellwindow.h"

class GSHELLWINDOW : public GAppWindow<SHELLWINDOW> {
public:
    explicit GSHELLWINDOW(WINDOW* oOwner = nullptr);

    // The user is dragging the frame border; the client draws nothing
    // meanwhile.
    using GAppWindow<SHELLWINDOW>::_LRESIZEAKTIV;

    intptr_t DISPATCH(platform::EVENT& oEvent) override;
    void PAINTNEW() override;
    // Paints the whole client picture: from the refresh bitmap when the size
    // is the one of the last full repaint, else by PAINTNEW.
    void INTERNREFRESH();

    // The client's window procedure.
    static intptr_t SHELLWINPROC(QWidget* hWnd, uint32_t uMsg, uintptr_t wParam, intptr_t lParam);

private:
    // The library child windows that the sizing messages go to.
    void tellChildren(bool onlyMaximised, bool sizing, bool exitSizeMove);
    int paintNewRuns_ = 0;
};
