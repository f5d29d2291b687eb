// planovex: creates the application object and runs the start routine.
#include <QApplication>  // the entry point makes the application object that platform/ works in

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/start.h"

namespace {
bool haveDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
}  // namespace

int main(int argc, char** argv) {
    // SIGTERM and SIGINT wait until the start routine can take them as an
    // orderly end of the session (APPSTART unblocks them); before that they
    // would kill the program while it sets itself up.
    sigset_t ends;
    sigemptyset(&ends);
    sigaddset(&ends, SIGTERM);
    sigaddset(&ends, SIGINT);
    sigprocmask(SIG_BLOCK, &ends, nullptr);
    if (!haveDisplay()) {
        std::fprintf(stderr, "planovex: no display found; set DISPLAY or run under xvfb-run.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("PLANOVEXpro");
    return runApplication();
}
