// The output run of the window-output dialog: every ticked window printed
// as one job of its print kind, or saved as a GIF or BMP file into a folder
// the user chooses; one notice at the end; the dialog ends with result 1.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "graphics/gwindowbase.h"
#include "platform/runtime.h"
#include "printing/capture.h"
#include "printing/dlgfenout.h"
#include "printing/prnjobs.h"
#include "shell/config.h"
#include "shell/protocol.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

// Texts of the window.
constexpr int kTextNotAllSaved = 6;
// Texts of the shell that the run reports with.
constexpr int kShellTextNoPrinter = 1;
constexpr int kShellTextImagesSaved = 20;
constexpr int kShellTextPrinted = 21;

// The pause after each row of a print run, so that the raised window has
// come to the top before the next one.
constexpr int kRowPauseMs = 250;

std::string shellText(int n) {
    return goShell ? goShell->texts()(n) : std::string();
}

// What a file looks like before a writer runs: a writer that cannot write
// leaves it as it was.
struct FileMark {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
};

FileMark markOf(const std::string& file) {
    FileMark mark;
    std::error_code ec;
    const std::filesystem::path path(file);
    if (!std::filesystem::is_regular_file(path, ec))
        return mark;
    mark.exists = true;
    mark.size = std::filesystem::file_size(path, ec);
    mark.time = std::filesystem::last_write_time(path, ec);
    return mark;
}

// The writer has left a new, non-empty file.
bool written(const std::string& file, const FileMark& before) {
    const FileMark after = markOf(file);
    if (!after.exists || after.size == 0)
        return false;
    return !before.exists || after.time != before.time || after.size != before.size;
}

}  // namespace

WINDOW* DLGFENOUT::liveWindow(const FENOUTROW& row) const {
    WINDOW* window = row.window;
    if (!window || !goShell)
        return nullptr;
    if (window != goShell) {
        // A window that has left the registry has closed; its object may be
        // gone already.
        const auto& entries = goShell->childWindows();
        if (std::none_of(entries.begin(), entries.end(), [&](const CHILDENTRY& e) { return e.window == window; }))
            return nullptr;
    }
    return window->HANDLE() ? window : nullptr;
}

void DLGFENOUT::repaintForCapture(std::size_t index, WINDOW& window) const {
    if (index == 0) {
        // The main window fills the shell's client area.
        if (auto* main = dynamic_cast<PaintNewOffer*>(goMainWin))
            main->PAINTNEW();
        return;
    }
    if (window.CLASSNAME() == "DTAGPSPOS") {
        if (auto* plot = dynamic_cast<FarbenNeuOffer*>(&window))
            plot->FARBENNEU();
        return;
    }
    if (auto* w = dynamic_cast<PaintNewOffer*>(&window))
        w->PAINTNEW();
}

void DLGFENOUT::SELECTWEITER() {
    const bool anyChecked =
        std::any_of(_ACHECKBOXEN.begin(), _ACHECKBOXEN.end(), [](CHECKBOX* box) { return box->CHECKED(); });
    if (anyChecked) {
        if (_NMODUS == 0)
            printRun();
        else if (_NMODUS == 1)
            saveRun();
    }
    ENDDIALOG(1);
}

void DLGFENOUT::printRun() {
    HIDE();
    platform::pumpMessages();
    // The set-up tells the user itself why nothing is printed.
    if (!goShell || !goShell->PRODRUCKEREINSTELLEN(true))
        return;

    // The run succeeds only when every ticked window was printed: a job
    // that failed, or a window that has gone or hides, spoils it.
    bool everyJobPrinted = true;
    int printed = 0;
    for (std::size_t i = 0; i < _AFENSTERLISTE.size() && i < _ACHECKBOXEN.size(); ++i) {
        if (_ACHECKBOXEN[i]->CHECKED()) {
            const FENOUTROW& row = _AFENSTERLISTE[i];
            WINDOW* window = liveWindow(row);
            if (window)
                bringToFront(window);
            std::unique_ptr<platform::PRINTER> job;
            if (window && window->ISVISIBLE()) {
                if (row.printKind == 2)
                    job = std::make_unique<PRNGRAPHIK>(window);
                else if (row.printKind == 1)
                    job = std::make_unique<PRNFENSTER>(window);
            }
            if (!job) {
                everyJobPrinted = false;
            } else {
                // A job that cannot reach its printer counts as failed too.
                const bool done = job->ISVALID() && job->START();
                job->DESTROY();
                if (!done) {
                    everyJobPrinted = false;
                    break;
                }
                ++printed;
            }
        }
        pauseSleep(kRowPauseMs);
    }
    if (goMsg) {
        if (everyJobPrinted && printed > 0)
            goMsg->MELDUNGERFOLG(shellText(kShellTextPrinted));
        else
            goMsg->MELDUNGFEHLER(shellText(kShellTextNoPrinter));
    }
}

void DLGFENOUT::saveRun() {
    const std::string folder = GETFOLDER();
    HIDE();
    platform::pumpMessages();

    bool handed = false;
    bool allWritten = true;
    const bool gif = _ARADIOBUTTONS.size() == 2 && _ARADIOBUTTONS[0]->PRESSED();
    const bool bmp = !gif && _ARADIOBUTTONS.size() == 2 && _ARADIOBUTTONS[1]->PRESSED();
    if (!folder.empty() && (gif || bmp)) {
        for (std::size_t i = 0; i < _AFENSTERLISTE.size() && i < _ACHECKBOXEN.size(); ++i) {
            if (!_ACHECKBOXEN[i]->CHECKED())
                continue;
            const FENOUTROW& row = _AFENSTERLISTE[i];
            WINDOW* window = liveWindow(row);
            if (!window)
                continue;
            bringToFront(window);
            if (!window->ISVISIBLE())
                continue;
            const std::string file = folder + row.imageName + (gif ? ".gif" : ".bmp");
            const FileMark before = markOf(file);
            if (gif) {
                // GIF images show the windows without their background
                // gradient; fractal windows paint no gradient.
                int saved = 0;
                if (row.kind != 3 && gnGradient > 0) {
                    saved = gnGradient;
                    gnGradient = 0;
                    repaintForCapture(i, *window);
                    platform::pumpMessages();
                }
                SAVEWIN2GIF(*window, file, true);
                if (saved > 0) {
                    gnGradient = saved;
                    if (liveWindow(row))
                        repaintForCapture(i, *window);
                    platform::pumpMessages();
                }
            } else {
                SAVEWIN2BMP(*window, file, true);
            }
            handed = true;
            if (!written(file, before))
                allWritten = false;
        }
    }
    if (handed && goMsg) {
        // A file that could not be written is no success.
        if (allWritten)
            goMsg->MELDUNGERFOLG(shellText(kShellTextImagesSaved));
        else
            goMsg->MELDUNGFEHLER(_ASPRACHE(kTextNotAllSaved));
    }
}
