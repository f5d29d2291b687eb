// GTABWINDOW: a child window that shows one page window at a time under a
// tab control that fills its canvas. Pages painted by the library (those
// that offer PAINTNEW) repaint when their tab is chosen, after a border
// drag (once, at its end), on activation, maximise and restore. A data
// window of the library as page is fitted into the tab control's display
// area by GDATAWINTAB.
#pragma once

#include "graphics/gwindowbase.h"
#include "platform/tabcontrol.h"

class GTABWINDOW : public CHILDAPPWINDOW, public TabSelectReceiver {
public:
    explicit GTABWINDOW(WINDOW* oOwner = nullptr);

    void DESTROY() override;
    intptr_t DISPATCH(platform::EVENT& oEvent) override;
    void EXPOSE(const BOUNDINGBOX& oExposeEvent) override;
    // Fits the selected page into the display area: one pixel further left
    // and one pixel less high; the page then repaints for its new size.
    void GDATAWINTAB();
    void RESIZE(DIMENSION canvasSize) override;
    void SHOW(int kShowState = platform::SW_SHOWNORMAL) override;
    void TABSELECT(CONTROLEVENT& oEvent) override;
    // Paints at once what waits to be painted of the window and its pages.
    void UPDATE();

    TABCONTROL* tabControl() const { return _OTABCONTROL; }
    bool resizing() const { return _LRESIZEAKTIV; }

protected:
    bool _LRESIZEAKTIV = false;
    // The window's tab control; its selected page is the page shown. The
    // window owns it; null after DESTROY.
    TABCONTROL* _OTABCONTROL = nullptr;

private:
    WINDOW* selectedPage() const { return _OTABCONTROL ? _OTABCONTROL->SELECTEDTABPAGE() : nullptr; }
};
