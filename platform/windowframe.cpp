/*
 * Finds the frame edges of top-level windows and places windows by them. On X11 it reads the
 * _NET_FRAME_EXTENTS property through Qt's XCB connection; elsewhere it uses Qt's frame geometry.
 * windowFrameMargins is the base that windowFrameRect, windowFrameAwaited and
 * expectedWindowFrameMargins build on, and keepWindowOnScreen places a window by the expected
 * margins, so a window not yet framed borrows another window's frame. publishWindowFunctions
 * writes the Motif hints for windows without a close box. Atoms are cached per connection in
 * function-local statics.
 */
#include "platform/windowframe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

#include "platform/guitypes.h"
#include "platform/screenarea.h"

namespace platform {
namespace {

// Null without an application object or off X11, where Qt's native interface answers null; each
// caller then takes its non-X11 path.
xcb_connection_t* x11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// With onlyIfExists the server creates no atom and answers XCB_ATOM_NONE for an unknown name. A
// failed request (null reply) also gives XCB_ATOM_NONE. xcb allocates the reply with malloc, so it
// is released with std::free.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name, bool onlyIfExists) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The atom is asked for once per connection and again only when the connection changes;
// XCB_ATOM_NONE, meaning no client has created the name, is cached the same way.
xcb_atom_t frameExtentsAtom(xcb_connection_t* c) {
    static xcb_connection_t* known = nullptr;
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (known != c) {
        atom = internAtom(c, "_NET_FRAME_EXTENTS", true);
        known = c;
    }
    return atom;
}

// Created when missing, since publishWindowFunctions writes this property itself.
xcb_atom_t motifHintsAtom(xcb_connection_t* c) {
    static xcb_connection_t* known = nullptr;
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (known != c) {
        atom = internAtom(c, "_MOTIF_WM_HINTS", false);
        known = c;
    }
    return atom;
}

// The edges the window manager published; false where it published none.
bool publishedMargins(const QWidget* window, QMargins& margins) {
    xcb_connection_t* c = x11Connection();
    // Zero while no native window exists, so a window never shown has no published edges.
    const WId id = window->internalWinId();
    if (!c || !id)
        return false;
    const xcb_atom_t atom = frameExtentsAtom(c);
    if (atom == XCB_ATOM_NONE)
        return false;
    // Asks for at most four 32-bit CARDINAL values from offset 0, without deleting the property.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, static_cast<xcb_window_t>(id), atom, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr),
        &std::free);
    // Exactly four 32-bit values (16 bytes) are needed; any other shape counts as unpublished.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return false;
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // Left, right, top, bottom; a window manager's values, so kept sane.
    for (int i = 0; i < 4; ++i)
        if (v[i] > 1000)
            return false;
    // The window manager counts screen pixels; the program's are larger by
    // the scale factor (QT_SCALE_FACTOR, 200%).
    const qreal scale = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1.0;
    auto logical = [scale](uint32_t edge) { return qRound(qreal(edge) / scale); };
    // The property runs left, right, top, bottom while QMargins takes left, top, right, bottom,
    // hence the index order 0, 2, 1, 3; e.g. published 4, 4, 30, 4 at scale 2 gives (2, 15, 2, 2).
    margins = QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
    return true;
}

}  // namespace

QMargins windowFrameMargins(const QWidget* window) {
    if (!window || !window->isWindow() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return {};
    QMargins m;
    if (window->isVisible() && publishedMargins(window, m))
        return m;
    // On X11 a window without published edges counts as unframed, so Qt's own frame geometry is
    // used only off X11.
    if (x11Connection())
        return {};  // not framed yet
    const QRect f = window->frameGeometry(), g = window->geometry();
    // Each edge is the gap between frame and client rectangle; frame (0,0)-(809,629) around client
    // (4,30)-(805,625) gives (4, 30, 4, 4).
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// Unlike windowFrameMargins, visibility is not tested. Frameless windows, pop-ups and tool tips
// never await a frame, and nothing is awaited off X11.
bool windowFrameAwaited(const QWidget* window) {
    if (!window || !window->isWindow() || !x11Connection() || (window->windowFlags() & Qt::FramelessWindowHint) ||
        window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return false;
    QMargins m;
    return !publishedMargins(window, m);
}

QRect windowFrameRect(const QWidget* window) {
    if (!window)
        return {};
    if (!window->isWindow())
        return window->geometry();
    // Geometry (100, 100, 800, 600) with margins (4, 30, 4, 4) gives (96, 70, 808, 634).
    return window->geometry().marginsAdded(windowFrameMargins(window));
}

QMargins expectedWindowFrameMargins(const QWidget* window) {
    if (!window || !window->isWindow() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return {};
    if (const QMargins own = windowFrameMargins(window); !own.isNull())
        return own;
    // Takes the first visible top-level widget, in Qt's list order, that has non-null margins.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible())
            continue;
        const QMargins m = windowFrameMargins(top);
        if (!m.isNull())
            return m;
    }
    return {};
}

void publishWindowFunctions(QWidget* window) {
    // A window with a close box returns here and keeps the hints Qt set.
    if (!window || !window->isWindow() || (window->windowFlags() & Qt::WindowCloseButtonHint))
        return;
    xcb_connection_t* c = x11Connection();
    const WId id = window->internalWinId();
    if (!c || !id)
        return;
    const xcb_atom_t atom = motifHintsAtom(c);
    if (atom == XCB_ATOM_NONE)
        return;
    // The Motif hints: flags, functions, decorations, input mode, status.
    enum : uint32_t {
        kHintFunctions = 1,
        kHintDecorations = 2,
        kFuncResize = 2,
        kFuncMove = 4,
        kFuncMinimize = 8,
        kFuncMaximize = 16,
        kDecorBorder = 2,
        kDecorResize = 4,
        kDecorTitle = 8,
        kDecorMenu = 16,
        kDecorMinimize = 32,
        kDecorMaximize = 64,
    };
    const Qt::WindowFlags f = window->windowFlags();
    // Move and resize are always offered; no close bit is ever set, so no close action is offered.
    uint32_t hints[5] = {kHintFunctions | kHintDecorations, kFuncMove | kFuncResize, 0, 0, 0};
    // A frameless window keeps decorations 0.
    if (!(f & Qt::FramelessWindowHint))
        hints[2] = kDecorBorder | kDecorResize | kDecorTitle;
    if (f & Qt::WindowSystemMenuHint)
        hints[2] |= kDecorMenu;
    if (f & Qt::WindowMinimizeButtonHint) {
        hints[1] |= kFuncMinimize;
        hints[2] |= kDecorMinimize;
    }
    if (f & Qt::WindowMaximizeButtonHint) {
        hints[1] |= kFuncMaximize;
        hints[2] |= kDecorMaximize;
    }
    // Five 32-bit words, typed with the atom itself; the flush sends the request at once instead
    // of leaving it queued.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(id), atom, atom, 32, 5, hints);
    xcb_flush(c);
}

void keepWindowOnScreen(QWidget* window) {
    // Several monitors are left alone; an area of zero or less width or height means no usable
    // area is known.
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen() ||
        screenInfo().monitorCount > 1)
        return;
    const ScreenArea a = availableScreenArea();
    if (a.width <= 0 || a.height <= 0)
        return;
    const QRect f = window->geometry().marginsAdded(expectedWindowFrameMargins(window));
    // The upper bound never falls below a.left, so a window wider than the area lands with its
    // left edge on a.left; e.g. area 0..1920, frame x 1500 and width 800 gives x = 1120, and a
    // 2000-wide frame gives x = 0.
    const int x = std::clamp(f.x(), a.left, std::max(a.left, a.left + a.width - f.width()));
    const int y = std::clamp(f.y(), a.top, std::max(a.top, a.top + a.height - f.height()));
    if (x != f.x() || y != f.y())
        window->move(window->pos() + QPoint(x - f.x(), y - f.y()));
}

}  // namespace platform
