/*
 * Wraps the Qt application object for questions about the program and the system, and for the
 * event loop's start, deferred work and end. Termination signals reach the GUI thread through a
 * socket pair: the signal handler writes one byte, and a socket notifier on the read end runs the
 * stored handler inside the event loop.
 */
#include "platform/appinfo.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <utility>

namespace platform {

namespace {

int gSignalPipe[2] = {-1, -1};

// Does nothing but write one byte, a call allowed in a signal handler; the real work waits for the
// notifier.
void onSignal(int) {
    char c = 1;
    ssize_t rc = ::write(gSignalPipe[1], &c, 1);
    (void)rc;
}

}  // namespace

std::string applicationFolder() {
    if (!QCoreApplication::instance())
        return {};
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

std::string systemLocaleName() { return QLocale::system().name().toStdString(); }

std::string operatingSystemName() { return QSysInfo::prettyProductName().toStdString(); }

std::string toolkitVersion() { return qVersion(); }

int runEventLoop() { return QCoreApplication::exec(); }

void routeTerminationSignals(std::function<void()> handler) {
    QCoreApplication* app = QCoreApplication::instance();
    // gSignalPipe[0] >= 0 marks a route that is already set, so later calls return before changing
    // anything.
    if (!app || gSignalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [handler = std::move(handler)] {
        char c;
        // Reading the byte empties the socket; otherwise the notifier would report it again.
        ssize_t rc = ::read(gSignalPipe[0], &c, 1);
        (void)rc;
        handler();
    });
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigset_t ends;
    sigemptyset(&ends);
    sigaddset(&ends, SIGTERM);
    sigaddset(&ends, SIGINT);
    sigprocmask(SIG_UNBLOCK, &ends, nullptr);
}

void exitEventLoop() {
    // Not quit(): a GUI application's quit first asks every window to
    // close, and one that refuses would cancel the end of the program.
    QCoreApplication::exit(0);
    // The queued exit is delivered only from within a running loop, which repeats the request once
    // the loop has started.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void runSoon(std::function<void()> task) { QTimer::singleShot(0, std::move(task)); }

}  // namespace platform
