/*
 * Each helper reaches the Qt widget of a window or control through HANDLE() or canvas(), and most
 * of them do nothing when that widget is missing. Two event-filter objects turn Qt events into
 * callbacks. StateWatch lives as long as the returned Watch, and HoverWatch as long as the
 * window's canvas, which is its parent. The multi-line edit helpers treat the control's widget as
 * a QPlainTextEdit.
 */
#include "platform/widgetops.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>
#include <utility>

#include "platform/controls.h"
#include "platform/message.h"
#include "platform/window.h"

namespace platform {

void setTabOrder(CONTROL& first, CONTROL& second) {
    // Without both widgets the tab order stays as it was.
    if (first.HANDLE() && second.HANDLE())
        QWidget::setTabOrder(first.HANDLE(), second.HANDLE());
}

void letMouseThrough(CONTROL& control) {
    if (QWidget* w = control.HANDLE())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

int naturalHeight(const CONTROL& control) {
    const QWidget* w = control.HANDLE();
    return w ? w->sizeHint().height() : 0;
}

void setTextBackground(CONTROL& control, const COLOR& colour) {
    if (QWidget* w = control.HANDLE()) {
        QPalette pal = w->palette();
        // Base is the palette role behind editable text; the other roles keep their colours.
        pal.setColor(QPalette::Base, colour.toQColor());
        w->setPalette(pal);
    }
}

void fillCanvasRect(WINDOW& window, const BOUNDINGBOX& fromTop, const COLOR& colour) {
    QWidget* canvas = window.canvas();
    if (!canvas)
        return;
    // A widget takes paint only inside its own paint event; asked from
    // elsewhere, the area is painted with the next paint of the canvas.
    if (!PaintScope::isPainting(canvas)) {
        canvas->update(fromTop.X, fromTop.Y, fromTop.WIDTH, fromTop.HEIGHT);
        return;
    }
    {
        QPainter p(canvas);
        p.fillRect(QRect(fromTop.X, fromTop.Y, fromTop.WIDTH, fromTop.HEIGHT), colour.toQColor());
    }
}

void resizeWindowWidget(WINDOW& window, int width, int height) { window.resizeClient(width, height); }

void fixWindowWidgetSize(WINDOW& window, int width, int height) {
    QWidget* w = window.HANDLE();
    if (!w)
        return;
    // The limits go first, so that the resize is not held to the old ones.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resizeClient(width, height);
    // Negative sizes become 0, as in resizeClient; equal minimum and maximum stop the user from
    // dragging the frame.
    w->setFixedSize(std::max(0, width), std::max(0, height));
}

void raiseAndActivate(WINDOW& window) {
    if (QWidget* w = window.HANDLE()) {
        w->raise();
        w->activateWindow();
    }
}

namespace {

class HoverWatch : public QObject {
public:
    HoverWatch(QObject* parent, std::function<void(CONTROL&)> entered)
        : QObject(parent), entered_(std::move(entered)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only Enter events count; the filter returns false, so every event still reaches its
        // widget.
        if (event->type() == QEvent::Enter)
            if (auto* w = qobject_cast<QWidget*>(watched))
                if (CONTROL* c = CONTROL::fromHandle(w))
                    entered_(*c);
        return false;
    }

private:
    std::function<void(CONTROL&)> entered_;
};

class StateWatch : public QObject, public Watch {
public:
    StateWatch(QWidget* window, std::function<void()> changed) : changed_(std::move(changed)) {
        // With a null window no filter is installed and changed never runs.
        if (window)
            window->installEventFilter(this);
    }
    // Dropping the Watch deletes this object, and Qt removes the filters of deleted objects from
    // the window.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowStateChange)
            changed_();
        return false;
    }

private:
    std::function<void()> changed_;
};

}  // namespace

std::unique_ptr<Watch> watchWindowState(WINDOW& window, std::function<void()> changed) {
    return std::make_unique<StateWatch>(window.HANDLE(), std::move(changed));
}

void watchControlHover(WINDOW& window, std::function<void(CONTROL&)> entered) {
    // One filter object, parented to the canvas, serves every control; controls added later are
    // not watched.
    auto* watch = new HoverWatch(window.canvas(), std::move(entered));
    for (CONTROL* c : window.GETALLCHILDREN())
        if (c->HANDLE())
            c->HANDLE()->installEventFilter(watch);
}

std::u16string plainTextUtf16(const MULTILINEEDIT& edit) {
    // The cast assumes the edit's widget is a QPlainTextEdit.
    auto* e = static_cast<QPlainTextEdit*>(edit.HANDLE());
    if (!e)
        return {};
    // The code units are copied as they are; a surrogate pair stays two units.
    return e->toPlainText().toStdU16String();
}

void setPlainTextUtf16(MULTILINEEDIT& edit, const std::u16string& text) {
    if (auto* e = static_cast<QPlainTextEdit*>(edit.HANDLE()))
        e->setPlainText(QString::fromStdU16String(text));
}

void setEditScrollBar(MULTILINEEDIT& edit, bool horizontal, bool on) {
    auto* e = static_cast<QPlainTextEdit*>(edit.HANDLE());
    if (!e)
        return;
    if (!horizontal) {
        e->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        return;
    }
    e->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // With the horizontal bar on, lines run past the edge; with it off, they wrap at the widget's
    // width, so no line is cut off without a way to scroll to it.
    e->setLineWrapMode(on ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

}  // namespace platform
