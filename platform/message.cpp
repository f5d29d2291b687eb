/*
 * Routes messages to the window or control object behind a widget: sending calls its DISPATCH at
 * once, and posting queues that same send on the event loop. Handles travel as plain integers and
 * are turned back into widgets only while those widgets are still alive. PaintScope keeps a stack
 * of widgets inside their paint, which redrawWindow consults.
 */
#include "platform/message.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/controls.h"
#include "platform/window.h"

namespace platform {

namespace {

// Shared by every PaintScope; a nested paint pushes after its outer one, so the newest entry is at
// the back.
std::vector<const QWidget*>& paintingWidgets() {
    static std::vector<const QWidget*> widgets;
    return widgets;
}

intptr_t dispatchTo(QWidget* target, EVENT& event) {
    if (!target)
        return 0;
    // A control's object is asked first; only a widget without one falls through to its window.
    if (CONTROL* c = CONTROL::fromHandle(target))
        return c->DISPATCH(event);
    // A destroyed window object gets no message and yields 0, as if it had no object.
    if (WINDOW* w = WINDOW::fromHandle(target); w && !w->isDestroyed())
        return w->DISPATCH(event);
    return 0;
}

}  // namespace

intptr_t handleValue(const QWidget* widget) { return reinterpret_cast<intptr_t>(widget); }

QWidget* widgetOfHandle(intptr_t value) {
    if (value == 0)
        return nullptr;
    // Only a live widget is handed out: a stale number must not be followed.
    const QWidgetList all = QApplication::allWidgets();
    // Linear scan over every widget, so the cost grows with the number of widgets.
    for (QWidget* w : all)
        if (reinterpret_cast<intptr_t>(w) == value)
            return w;
    return nullptr;
}

intptr_t sendMessage(QWidget* target, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    EVENT event{message, wParam, lParam};
    return dispatchTo(target, event);
}

void postMessage(QWidget* target, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!target)
        return;
    // Tracks the target's deletion; if it is gone when the queued call runs, nothing is sent.
    QPointer<QWidget> guard(target);
    QMetaObject::invokeMethod(
        target,
        [guard, message, wParam, lParam] {
            if (guard)
                sendMessage(guard.data(), message, wParam, lParam);
        },
        Qt::QueuedConnection);
}

void redrawWindow(QWidget* widget, uint32_t) {
    if (!widget)
        return;
    if (PaintScope::isPainting(widget->parentWidget()))
        return;
    widget->update();
}

PaintScope::PaintScope(const QWidget* widget) : widget_(widget) { paintingWidgets().push_back(widget); }

PaintScope::~PaintScope() {
    auto& list = paintingWidgets();
    // Searched from the back so that nested scopes of one widget remove the newest entry;
    // next(it).base() is the forward iterator to that same element.
    auto it = std::find(list.rbegin(), list.rend(), widget_);
    if (it != list.rend())
        list.erase(std::next(it).base());
}

bool PaintScope::anyPainting() { return !paintingWidgets().empty(); }

bool PaintScope::isPainting(const QWidget* widget) {
    if (!widget)
        return false;
    const auto& list = paintingWidgets();
    return std::find(list.begin(), list.end(), widget) != list.end();
}

}  // namespace platform
