// A split window of the GUI layer: a child window whose canvas is covered
// by a split view, a grid of panes (LAYOUT columns by rows) separated by
// split bars that the user drags. Each pane holds one window of the layer,
// its pane client, which the split view takes into its own
// widget (it loses its own frame).
//
// The split view follows the window's canvas in RESIZE (and in DISPATCH of
// WM_SIZE); a class that leaves RESIZE out keeps the panes as they are.
//
// When the user releases the mouse button on a split bar, the split view's
// MOUSEBUTTONUP runs; a library above this layer adds to it through
// platform::setSplitViewMouseUpHook.
#pragma once

#include <QPointer>
#include <QSplitter>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/controls.h"
#include "platform/window.h"

class SPLITVIEW;

namespace platform {

// Runs after a split view's own MOUSEBUTTONUP; one hook, empty: none.
using SplitViewMouseUpHook = std::function<void(SPLITVIEW& view, MOUSEEVENT& event)>;
void setSplitViewMouseUpHook(SplitViewMouseUpHook hook);

}  // namespace platform

// The split view: the control of a split window that holds the panes.
class SPLITVIEW : public CONTROL {
public:
    SPLITVIEW(WINDOW* owner, int id, bool horizontalDrag, bool verticalDrag);

    // A mouse button was released on one of the split bars.
    virtual void MOUSEBUTTONUP(MOUSEEVENT& oEvent);

    // The grid: columns (WIDTH) by rows (HEIGHT); a size below 1 is 1.
    void setLayout(DIMENSION layout);
    DIMENSION layout() const { return layout_; }
    int paneCount() const;
    // The pane client of pane i (from 1, row by row); null for a pane
    // without one and for every i outside 1 to paneCount().
    WINDOW* paneClient(int pane) const;
    bool setPaneClient(WINDOW* client, int pane);
    // The widget of pane i (its client's, or the empty pane's); null outside.
    QWidget* paneWidget(int pane) const;
    // The splitter of the rows and the splitter of the columns of a row (from 0).
    QSplitter* rowSplitter() const { return rows_.data(); }
    QSplitter* columnSplitter(int row) const;

private:
    void rebuild();
    void barReleased(const QPoint& screenPosition, Qt::MouseButton button);
    class BarWatcher;

    QPointer<QSplitter> rows_;
    std::vector<QPointer<QSplitter>> columns_;
    DIMENSION layout_{1, 1};
    bool horizontalDrag_;
    bool verticalDrag_;
    BarWatcher* watcher_ = nullptr;
};

class SPLITWINDOW : public CHILDAPPWINDOW {
public:
    // horizontalDrag and verticalDrag let the user drag the bars between
    // columns and between rows; alignment is kept (the split view always
    // fills the canvas).
    explicit SPLITWINDOW(WINDOW* owner = nullptr, bool horizontalDrag = true, bool verticalDrag = true,
                         int alignment = 2);

    DIMENSION LAYOUT() const;
    void LAYOUT(DIMENSION layout);
    WINDOW* GETPANECLIENT(int pane) const;
    bool SETPANECLIENT(WINDOW* client, int pane);
    SPLITVIEW* splitView() const { return view_; }
    int alignment() const { return alignment_; }

    // Lays the split view over the canvas.
    void RESIZE(DIMENSION canvasSize) override;
    // WM_SIZE runs RESIZE with the canvas's present size.
    intptr_t DISPATCH(platform::EVENT& event) override;

private:
    SPLITVIEW* view_ = nullptr;
    int alignment_;
};
