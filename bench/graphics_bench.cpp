// Times the window background painters of the graphics library on a large
// window (both passes: screen and refresh bitmap) and a few primitives.
#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "graphics/graphics.h"
#include "platform/devices.h"

namespace {
// Returns the mean milliseconds of one call of f over `runs` calls, timing the whole loop at once,
// so a single slow call raises the mean instead of being dropped.
double millisecondsPer(int runs, const std::function<void()>& f) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}
}  // namespace

int main(int argc, char** argv) {
    // Without a display the offscreen platform is used; a value already in the environment is
    // kept, since setenv runs only when the variable is absent.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QWidget widget;
    widget.resize(1280, 1024);
    platform::WindowDevice device(&widget);
    GRAPHICS g(&device);
    g.SETBACKGROUNDCOLOR(COLOR(230, 240, 255)).SETGRADIENTCOLOR(COLOR(0, 64, 128));
    std::printf("window 1280 x 1024, both passes\n");
    std::printf("  PAINTSPOTCANVAS(15, 7)      %8.2f ms\n", millisecondsPer(10, [&] { g.PAINTSPOTCANVAS(15, 7); }));
    std::printf("  PAINTGRADIENTCANVAS(6, 1)   %8.2f ms\n", millisecondsPer(10, [&] { g.PAINTGRADIENTCANVAS(6, 1); }));
    std::printf("  PAINTERASECANVAS()          %8.2f ms\n", millisecondsPer(10, [&] { g.PAINTERASECANVAS(); }));
    g.SETFILLCOLOR(12);
    std::printf("  PAINTELLIPSE filled r 300   %8.2f ms\n",
                millisecondsPer(10, [&] { g.PAINTELLIPSE(640, 512, 300, 300, 1); }));
    std::printf("  PAINTFLOODFILL whole area   %8.2f ms\n", millisecondsPer(5, [&] {
                    // Each round erases first, so every flood fill starts from the same canvas;
                    // the erase time is part of the figure.
                    g.PAINTERASECANVAS();
                    g.PAINTFLOODFILL(10, 10);
                }));
    std::printf("  1000 x PAINTLINE            %8.2f ms\n", millisecondsPer(3, [&] {
                    // Line i runs from (i, 0) to (1279 - i, 1023), so all 1000 lines pass through
                    // the window's centre (639.5, 511.5); the figure printed is per 1000 lines.
                    for (int i = 0; i < 1000; ++i)
                        g.PAINTLINE(i, 0, 1279 - i, 1023);
                }));
    return 0;
}
