#include "platform/shellwindow.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QToolBar>
#include <QWidget>
#include <utility>

namespace {

class ShellFrame : public QMainWindow {
public:
    explicit ShellFrame(QWidget* parent) : QMainWindow(parent) { setWindowFlag(Qt::Window); }

protected:
    void closeEvent(QCloseEvent* e) override {
        WINDOW* w = WINDOW::fromHandle(this);
        if (!w) {
            e->accept();
            return;
        }
        e->ignore();
        w->ENDWINDOW();
    }
};

// The MDI client: its paints go through the client's window procedure.
class ShellClient : public QWidget {
public:
    explicit ShellClient(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        platform::PaintScope painting(this);
        auto* shell = dynamic_cast<SHELLWINDOW*>(WINDOW::fromHandle(this));
        if (!shell || shell->isDestroyed())
            return;
        const QRect r = e->rect();
        shell->clientPaint(BOUNDINGBOX(r.x(), height() - (r.y() + r.height()), r.width(), r.height()));
    }
    void resizeEvent(QResizeEvent* e) override {
        if (WINDOW* w = WINDOW::fromHandle(this))
            w->RESIZE({e->size().width(), e->size().height()});
    }
};

}  // namespace

SHELLWINDOW::SHELLWINDOW(WINDOW* owner) : WINDOW(owner) {
    auto* frame = new ShellFrame(owner ? owner->HANDLE() : nullptr);
    auto* client = new ShellClient(frame);
    frame->setCentralWidget(client);
    attach(frame, client);
    SETSTYLE(platform::WS_MINIMIZEBOX | platform::WS_MAXIMIZEBOX | platform::WS_THICKFRAME, true);
}

SHELLWINDOW::~SHELLWINDOW() {
    // The tool bar goes before the frame that shows it.
    toolBar_.reset();
}

void SHELLWINDOW::SETCLIENTWNDPROC(platform::WNDPROC procedure) { clientProc_ = std::move(procedure); }

intptr_t SHELLWINDOW::CALLCLIENTCLASSPROC(QWidget*, uint32_t, uintptr_t, intptr_t) { return 0; }

intptr_t SHELLWINDOW::clientMessage(uint32_t uMsg, uintptr_t wParam, intptr_t lParam) {
    QWidget* client = clientHandle();
    if (!client)
        return 0;
    // The procedure may be replaced while it runs.
    const platform::WNDPROC procedure = clientProc_;
    if (procedure)
        return procedure(client, uMsg, wParam, lParam);
    return CALLCLIENTCLASSPROC(client, uMsg, wParam, lParam);
}

void SHELLWINDOW::clientPaint(const BOUNDINGBOX& area) {
    if (isDestroyed())
        return;
    clientMessage(platform::WM_ERASEBKGND);
    if (isDestroyed())
        return;
    clientMessage(platform::WM_PAINT, 0, 0);
    (void)area;  // the procedure paints what it must; the area is shown after it
}

std::vector<WINDOW*> SHELLWINDOW::mdiChildren() const {
    std::vector<WINDOW*> children;
    QWidget* frame = HANDLE();
    if (!frame)
        return children;
    for (QObject* object : frame->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || !widget->isWindow())
            continue;
        WINDOW* w = WINDOW::fromHandle(widget);
        if (w && w != this && !w->isDestroyed() && w->HANDLE() == widget)
            children.push_back(w);
    }
    return children;
}

platform::RECT SHELLWINDOW::windowRect(const WINDOW& window) {
    const POINT p = window.screenPosition();
    const DIMENSION s = window.SIZE();
    return platform::RECT{p.X, p.Y, p.X + s.WIDTH, p.Y + s.HEIGHT};
}

void SHELLWINDOW::TOOLBAR(std::unique_ptr<::TOOLBAR> bar, MENU* menu) {
    toolBar_ = std::move(bar);
    if (toolBar_)
        toolBar_->attachTo(this, menu);
}
