#include "platform/mailbox.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/message.h"

namespace platform {

// Lives on the GUI thread; queued calls on it run there and are dropped
// with it.
class ThreadMailbox::Anchor : public QObject {
public:
    explicit Anchor(QWidget* target) : target(target) {}
    QPointer<QWidget> target;
};

ThreadMailbox::ThreadMailbox(QWidget* target) : anchor_(new Anchor(target)) {}

ThreadMailbox::~ThreadMailbox() {
    // deleteLater is safe from any thread: the anchor goes on its own thread.
    anchor_->deleteLater();
}

void ThreadMailbox::post(uint32_t message, uintptr_t wParam, intptr_t lParam) const {
    Anchor* anchor = anchor_;
    QMetaObject::invokeMethod(
        anchor,
        [anchor, message, wParam, lParam] {
            if (anchor->target)
                sendMessage(anchor->target.data(), message, wParam, lParam);
        },
        Qt::QueuedConnection);
}

}  // namespace platform
