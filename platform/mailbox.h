// Posting to a window from another thread (a serial watch thread). A
// mailbox is made on the GUI thread for one window; post() may then be
// called from any thread while the mailbox lives. The message reaches the
// window's DISPATCH on the GUI thread, after the events already waiting, and
// is dropped when the window is gone by then. The mailbox must outlive every
// thread that posts through it: hold it in a shared_ptr that the thread's
// notifier keeps.
#pragma once

#include <cstdint>

class QWidget;

namespace platform {

class ThreadMailbox {
public:
    explicit ThreadMailbox(QWidget* target);
    ~ThreadMailbox();
    ThreadMailbox(const ThreadMailbox&) = delete;
    ThreadMailbox& operator=(const ThreadMailbox&) = delete;
    void post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) const;

private:
    class Anchor;
    Anchor* anchor_;
};

}  // namespace platform
