/*
 * Helpers for the repaint protocol: tests for the private messages, the strict intersection of a
 * rectangle with an exposed area, and the walk over a host's child windows with their objects.
 */
#include "graphics/gwindowbase.h"

#include <algorithm>

bool isPaintNewMessage(const platform::EVENT& event) {
    return event.MESSAGE == GMSG_PAINTNEW.MESSAGE && event.WPARAM == GMSG_PAINTNEW.WPARAM;
}

bool isRedrawControlMessage(const platform::EVENT& event) {
    return event.MESSAGE == GMSG_REDRAWCONTROL.MESSAGE && event.WPARAM == GMSG_REDRAWCONTROL.WPARAM;
}

// GMSG_SPLITMOVED uses WM_LBUTTONUP, a real mouse message, so LPARAM is compared as well; the
// other two messages compare MESSAGE and WPARAM only.
bool isSplitMovedMessage(const platform::EVENT& event) {
    return event.MESSAGE == GMSG_SPLITMOVED.MESSAGE && event.WPARAM == GMSG_SPLITMOVED.WPARAM &&
           event.LPARAM == GMSG_SPLITMOVED.LPARAM;
}

bool CONTROLSHARESAREA(const POINT& origin, const DIMENSION& size, const BOUNDINGBOX& area) {
    // Windows rectangles: the area's top is its BOTTOM (the canvas y axis
    // points up); right and bottom edges lie outside.
    const int64_t areaLeft = area.LEFT(), areaTop = area.BOTTOM();
    const int64_t areaRight = area.RIGHT(), areaBottom = area.TOP();
    const int64_t left = origin.X, top = origin.Y;
    // 64-bit sums keep left + width from overflowing.
    const int64_t right = left + size.WIDTH, bottom = top + size.HEIGHT;
    const int64_t l = std::max(areaLeft, left), r = std::min(areaRight, right);
    const int64_t t = std::max(areaTop, top), b = std::min(areaBottom, bottom);
    // The comparison is strict, so a control spanning 0..10 and an area spanning 10..20 give l = r
    // = 10 and do not share.
    return l < r && t < b;
}

PaintNewOffer* ChildWindow::paintNew() const {
    if (control)
        return dynamic_cast<PaintNewOffer*>(control);
    if (window)
        return dynamic_cast<PaintNewOffer*>(window);
    return nullptr;
}

bool ChildWindow::sharesArea(const BOUNDINGBOX& area) const {
    if (control)
        return CONTROLSHARESAREA(*control, area);
    // A child window: its rectangle in the host's canvas coordinates.
    BOUNDINGBOX box;
    // When the child's box cannot be found, the child counts as outside the area.
    if (!platform::childBox(widget, box))
        return false;
    return CONTROLSHARESAREA(box.ORIGIN(), box.EXTENT(), area);
}

std::vector<ChildWindow> childWindowsOf(QWidget* host) {
    std::vector<ChildWindow> children;
    if (!host)
        return children;
    for (QWidget* widget : platform::childWindows(host)) {
        ChildWindow child;
        child.widget = widget;
        child.control = CONTROL::fromHandle(widget);
        // A widget with a control object is never looked up as a window.
        if (!child.control) {
            child.window = WINDOW::fromHandle(widget);
            // A destroyed window object counts as none.
            if (child.window && child.window->isDestroyed())
                child.window = nullptr;
        }
        // The walk stops here, so later children are dropped even if they have objects.
        if (!child.control && !child.window)
            break;
        children.push_back(child);
    }
    return children;
}

void redrawWithChildren(QWidget* widget, uint32_t flags) {
    if (!widget)
        return;
    // Inner widgets are redrawn before the widget itself.
    for (QWidget* inner : platform::childWindows(widget))
        platform::redrawWindow(inner, flags);
    platform::redrawWindow(widget, flags);
}
