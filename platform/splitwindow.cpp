/*
 * SPLITVIEW lays its panes out as a vertical splitter of rows, each row a horizontal splitter of
 * pane widgets. rebuild brings that tree to the layout's size, filling new places with empty
 * placeholder widgets and keeping displaced clients hidden under the view's own widget;
 * setPaneClient swaps a client into a pane's place. A BarWatcher filters every split bar and turns
 * a button release into barReleased, which runs MOUSEBUTTONUP and then the one global hook.
 * SPLITWINDOW holds one split view and keeps it sized to its canvas.
 */
#include "platform/splitwindow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace platform {

namespace {
// A function-local static is built on first use, so setting the hook works whenever that happens.
SplitViewMouseUpHook& splitViewHook() {
    static SplitViewMouseUpHook hook;
    return hook;
}
}  // namespace

void setSplitViewMouseUpHook(SplitViewMouseUpHook hook) { splitViewHook() = std::move(hook); }

}  // namespace platform

namespace {

// Grids larger than this are no layout a window can show; the pane count
// stays far inside every counter that holds it.
constexpr int kMaxPanesPerSide = 64;

}  // namespace

// Reports mouse-button releases on the split bars.
class SPLITVIEW::BarWatcher : public QObject {
public:
    explicit BarWatcher(SPLITVIEW& view) : QObject(view.HANDLE()), view_(view) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && qobject_cast<QSplitterHandle*>(watched)) {
            auto* me = static_cast<QMouseEvent*>(e);
            // Position and button are read before the bar handles the event.
            const QPoint screen = me->globalPosition().toPoint();
            const Qt::MouseButton button = me->button();
            // The bar finishes its own handling first: the panes have their
            // final sizes when the split view hears of the release.
            watched->event(e);
            view_.barReleased(screen, button);
            // True keeps Qt from delivering the release, already handled above, a second time.
            return true;
        }
        return false;
    }

private:
    SPLITVIEW& view_;
};

SPLITVIEW::SPLITVIEW(WINDOW* owner, int id, bool horizontalDrag, bool verticalDrag)
    : CONTROL(owner, id, new QWidget(owner && owner->canvas() ? owner->canvas() : nullptr),
              platform::WS_CHILD | platform::WS_VISIBLE, POINT{}, DIMENSION{}),
      horizontalDrag_(horizontalDrag),
      verticalDrag_(verticalDrag) {
    auto* box = new QVBoxLayout(HANDLE());
    box->setContentsMargins(0, 0, 0, 0);
    rows_ = new QSplitter(Qt::Vertical, HANDLE());
    rows_->setChildrenCollapsible(false);
    box->addWidget(rows_.data());
    watcher_ = new BarWatcher(*this);
    rebuild();
}

void SPLITVIEW::MOUSEBUTTONUP(MOUSEEVENT&) {}

void SPLITVIEW::barReleased(const QPoint& screenPosition, Qt::MouseButton button) {
    MOUSEEVENT event;
    if (WINDOW* owner = OWNER(); owner && owner->canvas()) {
        const QPoint p = owner->canvas()->mapFromGlobal(screenPosition);
        // Y counts up from the canvas's bottom row: on a canvas 300 high, a release at its top (y
        // 0) gives 299. Without an owner canvas the position keeps its default.
        event.POSITION = POINT{p.x(), owner->canvas()->height() - 1 - p.y()};
    }
    // Any button other than right or middle counts as left.
    event.BUTTON = button == Qt::RightButton ? MOUSEEVENT::right
                   : button == Qt::MiddleButton ? MOUSEEVENT::middle
                                                : MOUSEEVENT::left;
    MOUSEBUTTONUP(event);
    if (const auto& hook = platform::splitViewHook())
        hook(*this, event);
}

void SPLITVIEW::setLayout(DIMENSION layout) {
    // Each side is clamped to 1 to 64: {0, 100} becomes {1, 64}.
    layout_ = DIMENSION{std::clamp(layout.WIDTH, 1, kMaxPanesPerSide), std::clamp(layout.HEIGHT, 1, kMaxPanesPerSide)};
    rebuild();
}

int SPLITVIEW::paneCount() const { return layout_.WIDTH * layout_.HEIGHT; }

QSplitter* SPLITVIEW::columnSplitter(int row) const {
    if (row < 0 || row >= static_cast<int>(columns_.size()))
        return nullptr;
    return columns_[static_cast<size_t>(row)].data();
}

QWidget* SPLITVIEW::paneWidget(int pane) const {
    if (pane < 1 || pane > paneCount())
        return nullptr;
    // Panes count from 1 row by row: in a 3 by 2 layout pane 5 lies in row 4 / 3 = 1, column 4 % 3
    // = 1.
    QSplitter* row = columnSplitter((pane - 1) / layout_.WIDTH);
    return row ? row->widget((pane - 1) % layout_.WIDTH) : nullptr;
}

WINDOW* SPLITVIEW::paneClient(int pane) const {
    // Empty panes hold placeholder widgets that belong to no WINDOW, which give null here.
    WINDOW* client = WINDOW::fromHandle(paneWidget(pane));
    return (client && !client->isDestroyed()) ? client : nullptr;
}

bool SPLITVIEW::setPaneClient(WINDOW* client, int pane) {
    QWidget* old = paneWidget(pane);
    if (!old || !client || !client->HANDLE())
        return false;
    QSplitter* row = columnSplitter((pane - 1) / layout_.WIDTH);
    QWidget* handle = client->HANDLE();
    // The client's widget leaves its former parent and frame before the splitter takes it.
    handle->setParent(nullptr, Qt::Widget);
    if (row->replaceWidget((pane - 1) % layout_.WIDTH, handle) != old)
        return false;
    if (WINDOW::fromHandle(old)) {
        // A client that gives up its pane stays with the split view, hidden.
        old->setParent(HANDLE(), Qt::Widget);
        old->hide();
    } else {
        // A placeholder belongs to no WINDOW and is not kept.
        delete old;
    }
    handle->show();
    // rebuild sets drag state and the event filter on the bars again after the change.
    rebuild();
    return true;
}

void SPLITVIEW::rebuild() {
    if (!rows_)
        return;
    // The rows and their panes that the layout no longer has go; clients
    // in them stay with the split view, hidden.
    while (static_cast<int>(columns_.size()) > layout_.HEIGHT) {
        QSplitter* row = columns_.back().data();
        columns_.pop_back();
        // A row deleted elsewhere reads null through its QPointer and is only dropped from the
        // list.
        if (!row)
            continue;
        for (int i = row->count() - 1; i >= 0; --i) {
            QWidget* w = row->widget(i);
            // Clients move out before the row is deleted, since deleting it deletes the widgets
            // still in it, placeholders included.
            if (WINDOW::fromHandle(w)) {
                w->setParent(HANDLE(), Qt::Widget);
                w->hide();
            }
        }
        delete row;
    }
    while (static_cast<int>(columns_.size()) < layout_.HEIGHT) {
        auto* row = new QSplitter(Qt::Horizontal);
        row->setChildrenCollapsible(false);
        // addWidget hands the parentless row to the row splitter.
        rows_->addWidget(row);
        columns_.emplace_back(row);
    }
    for (auto& rowPointer : columns_) {
        QSplitter* row = rowPointer.data();
        while (row->count() > layout_.WIDTH) {
            QWidget* w = row->widget(row->count() - 1);
            // Reparenting or deleting the last widget takes it out of the row, so count() falls
            // and the loop ends.
            if (WINDOW::fromHandle(w)) {
                w->setParent(HANDLE(), Qt::Widget);
                w->hide();
            } else {
                delete w;
            }
        }
        while (row->count() < layout_.WIDTH)
            row->addWidget(new QWidget);
        for (int i = 0; i < row->count(); ++i) {
            QSplitterHandle* bar = row->handle(i);
            // horizontalDrag governs the bars between the columns of a row, verticalDrag the bars
            // between rows.
            bar->setEnabled(horizontalDrag_);
            bar->installEventFilter(watcher_);
        }
    }
    for (int i = 0; i < rows_->count(); ++i) {
        QSplitterHandle* bar = rows_->handle(i);
        bar->setEnabled(verticalDrag_);
        bar->installEventFilter(watcher_);
    }
}

SPLITWINDOW::SPLITWINDOW(WINDOW* owner, bool horizontalDrag, bool verticalDrag, int alignment)
    : CHILDAPPWINDOW(owner, true), alignment_(alignment) {
    view_ = createControl<SPLITVIEW>(100, horizontalDrag, verticalDrag);
    // Covers the canvas at its size when built; later sizes come through RESIZE.
    view_->HANDLE()->setGeometry(QRect(QPoint(0, 0), canvas()->size()));
}

DIMENSION SPLITWINDOW::LAYOUT() const { return view_ ? view_->layout() : DIMENSION{}; }

void SPLITWINDOW::LAYOUT(DIMENSION layout) {
    if (view_)
        view_->setLayout(layout);
}

WINDOW* SPLITWINDOW::GETPANECLIENT(int pane) const { return view_ ? view_->paneClient(pane) : nullptr; }

bool SPLITWINDOW::SETPANECLIENT(WINDOW* client, int pane) { return view_ && view_->setPaneClient(client, pane); }

void SPLITWINDOW::RESIZE(DIMENSION canvasSize) {
    // Negative sizes become 0.
    if (view_ && view_->HANDLE())
        view_->HANDLE()->setGeometry(0, 0, std::max(0, canvasSize.WIDTH), std::max(0, canvasSize.HEIGHT));
}

intptr_t SPLITWINDOW::DISPATCH(platform::EVENT& event) {
    // The base class handles the message first, so the canvas already has its new size when RESIZE
    // reads it.
    const intptr_t result = CHILDAPPWINDOW::DISPATCH(event);
    if (event.MESSAGE == platform::WM_SIZE && canvas())
        RESIZE(DIMENSION{canvas()->width(), canvas()->height()});
    return result;
}
