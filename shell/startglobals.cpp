// The program-wide globals of the start-up and the small services around
// the start routine that every part of the shell reaches (runtime
// settings, quit request, greeting sleeper).
#include <chrono>
#include <thread>

#include "platform/appinfo.h"
#include "platform/dbf.h"
#include "platform/runtime.h"
#include "shell/startup.h"

std::string gcVersion = "23.25";
std::string gcProductTitle = "PLANOVEXpro";
bool glGreeting = true;
bool glConfirmExit = true;
bool glFileMode = false;
bool gl3DMode = false;
bool glBatchRunning = false;
std::vector<BRUSH> gaBrushes(5);
std::vector<COLOR> gaColours(5);
std::vector<COLOR> gaDefaultColours(5);
WINDOW* goMainWin = nullptr;

namespace {

RUNTIMESETTINGS& settings() {
    static RUNTIMESETTINGS s;
    return s;
}

std::function<void()>& quitHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void(int)>& sleeper() {
    static std::function<void(int)> s;
    return s;
}

}  // namespace

const RUNTIMESETTINGS& runtimeSettings() {
    return settings();
}

void fixRuntimeSettings() {
    RUNTIMESETTINGS& s = settings();
    s.deletedHidden = true;
    platform::dbf::setDeletedHidden(true);
    s.ansi = true;
    platform::dbf::setAnsi(true);
    s.century = true;
    s.dateCountry = 5;
    s.amPm = false;
    s.decimalSeparator = '.';
    platform::setDecimalSeparator('.');
    s.decimals = -1;
    s.dbfDriver = "DBFMDX";
    platform::dbf::setDefaultDriver("DBFMDX");
    s.memoryLimit = 33554432;
}

std::string dateText(int year, int month, int day) {
    auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    std::string y = std::to_string(year);
    if (y.size() < 4)
        y = std::string(4 - y.size(), '0') + y;
    return two(day) + "." + two(month) + "." + y;
}

void requestQuit() {
    if (quitHandler())
        quitHandler()();
    else
        // The shell, already closed, would refuse a close request, so the
        // loop ends without one; an end asked for during the start (before
        // the loop runs) is not lost.
        platform::exitEventLoop();
}

void setQuitHandler(std::function<void()> handler) {
    quitHandler() = std::move(handler);
}

void setPauseSleeper(std::function<void(int)> s) {
    sleeper() = std::move(s);
}

void pauseSleep(int milliseconds) {
    // Once the session is ending (SIGTERM, SIGINT) nothing waits any more:
    // the greeting pause and the pauses of a running job are cut short, so
    // the program ends promptly even while it is still starting.
    if (sessionEnding())
        return;
    if (sleeper())
        sleeper()(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
