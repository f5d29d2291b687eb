#include "graphics/gformwindow.h"

// The form window is the GUI library's own window class: it watches child widgets and paints its surface.
#include <QChildEvent>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

ControlColourFilter::ControlColourFilter(QWidget* host, std::function<BRUSH(const CONTROL&)> brushFor)
    : QObject(host), host_(host), brushFor_(std::move(brushFor)) {
    if (!host_)
        return;
    host_->installEventFilter(this);
    for (QObject* child : host_->children())
        watch(child);
}

void ControlColourFilter::watch(QObject* child) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !widget->isWindow())
        widget->installEventFilter(this);
}

bool ControlColourFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_) {
        if (event->type() == QEvent::ChildAdded)
            watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (event->type() != QEvent::Paint || !brushFor_)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    CONTROL* control = CONTROL::fromHandle(widget);
    if (!control || widget->parentWidget() != host_)
        return false;
    const BRUSH brush = brushFor_(*control);
    if (brush.ISHOLLOW())
        return false;
    QPainter painter(widget);
    painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), brush.color().toQColor());
    return false;
}

BRUSH controlClassBrush(const CONTROL& control) {
    if (dynamic_cast<const FIXEDTEXT*>(&control) || dynamic_cast<const CHECKBOX*>(&control) ||
        dynamic_cast<const RADIOBUTTON*>(&control) || dynamic_cast<const FIXEDICON*>(&control) ||
        dynamic_cast<const FIXEDBITMAP*>(&control))
        return BRUSH(GETSYSCOLOR(COLOR_BTNFACE));
    return BRUSH();
}
