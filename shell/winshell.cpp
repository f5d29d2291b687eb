/*
 * Builds and runs the program's top-level shell window. The constructor sets up, in a fixed order,
 * the status bar, clipboard, printing device, tool-window registry, languages, saved placement,
 * message dialog, menu and command bindings, and it watches the minimised state. While the main
 * window exists, timer 1 in DISPATCH polls the batch file and refreshes the mode pane, and sizing
 * messages are passed on to the main window. Closing runs QUERYCLOSE, then CLOSE, then AUFRAEUMEN,
 * which clears the shared globals and sets cleanedUp_; the destructor releases only what that path
 * left. Tool windows handed over through keepWindow are deleted on a later turn of the event loop,
 * after they have been destroyed.
 */
#include "shell/winshell.h"

#include <algorithm>
#include <ctime>

#include "controls/menuextra.h"
#include "controls/prnstring.h"
#include "controls/statusbar2.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "platform/appinfo.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "platform/fileio.h"
#include "platform/devices.h"
#include "platform/menu.h"
#include "platform/messagebox.h"
#include "platform/runtime.h"
#include "platform/translations.h"
#include "platform/widgetops.h"
#include "shell/batch.h"
#include "shell/config.h"
#include "shell/folders.h"
#include "shell/languages.h"
#include "shell/startup.h"

// Set by the constructor. AUFRAEUMEN and the destructor clear it only while it still points at the
// shell being torn down.
WINSHELL* goShell = nullptr;

namespace {

// The maker line of the start screen.
const char* const kStartScreenMaker = "PLANOVEXpro. All rights reserved.";

// Gives the local date for the date pane; tm_year counts from 1900 and tm_mon from 0, so January
// is passed as month 1.
std::string todayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

WINSHELL::WINSHELL(WINDOW* owner) : GTOPAPPWINDOW(owner) {
    // Set before any other constructor step, so the steps below already find the shell through
    // goShell.
    goShell = this;
    SETICON(ICOAPP_VO());
    // The status bar: message area, the working-mode pane and the date.
    statusBar_ = std::make_unique<STATUSBAR2>(this);
    platform::setWindowStatusBar(this, statusBar_.get());
    statusBar_->ADDITEM("SB_STATUS", 95);
    statusBar_->ADDITEM("SB_DATE", 65);
    // The date is written once here; nothing in this file refreshes it later.
    statusBar_->SETTEXT(todayText(), "SB_DATE");
    statusBar_->ERRORMESSAGEBEEP(false);
    statusBar_->TIMEOUT(7);
    SETSTYLE(platform::WS_MAXIMIZEBOX, false);
    _OCLIPBOARD = std::make_unique<platform::CLIPBOARD>();
    goPrintingDevice = std::make_unique<platform::PRINTINGDEVICE>();
    WININIT();
    // These must be set before PROFILLADEN, which uses them as the smallest restored size.
    _NSTANDARDBREITE = 721;
    _NSTANDARDHOEHE = 655;
    SPRACHENLADEN();
    PROFILLADEN();
    // msg_ owns the dialog and goMsg only borrows it; CLOSE destroys it and clears both.
    msg_ = std::make_unique<DLGMSG>();
    msg_->placeOver(this);
    goMsg = msg_.get();
    // The item table must exist before MENUEXTRA is built, because the constructor receives
    // _AMENUEITEMS.
    SETMENUEITEMS();
    menu_ = std::make_unique<MENUEXTRA>(this, _AMENUEITEMS, USUAL(0), USUAL(), USUAL(), USUAL(), USUAL(2));
    // The menu calls MENUINIT each time it opens, which refreshes the Edit items.
    menu_->setInitHandler([this] { MENUINIT(); });
    MENUEGRUNDEINSTELLUNG();
    // Runs after the menu exists, so the menu labels also get the chosen language.
    SPRACHE();
    _LFENSTERMINIMIERT = false;
    bindCommands();
    // Minimising and restoring change the window state without a resize of
    // the canvas; the shell follows them as it follows a resize.
    stateWatch_ = platform::watchWindowState(*this, [this] { followMinimised(); });
}

WINSHELL::~WINSHELL() {
    // Dropped first, so the watch cannot call followMinimised on a shell that is half torn down.
    stateWatch_.reset();
    // A shell that never closed lets go of what it set up.
    if (helpDisplay_) {
        helpDisplay_.reset();
        // The installed help hook captures this, so it is replaced by an empty one along with the
        // display.
        setHelpDisplay({});
    }
    if (menu_)
        menu_->DESTROY();
    menu_.reset();
    if (msg_) {
        msg_->DESTROY();
        msg_.reset();
    }
    // AUFRAEUMEN already reset the global printing device; the flag stops the destructor from
    // resetting whatever goPrintingDevice holds by then.
    if (!cleanedUp_)
        goPrintingDevice.reset();
    // The windows the shell kept go last, with no registry left to touch.
    WINEXIT();
    if (goShell == this)
        goShell = nullptr;
    // Kept and released windows are freed only after the registry has been emptied by WINEXIT.
    keptWindows_.clear();
    releasedWindows_.clear();
}

// Binds each command name to a lambda that calls the named member on this shell.
void WINSHELL::bindCommands() {
    struct Command {
        const char* name;
        void (WINSHELL::*run)();
    };
    static const Command kCommands[] = {
        {"PROSPRACHE", &WINSHELL::PROSPRACHE},
        {"PROFARBENEINSTELLEN", &WINSHELL::PROFARBENEINSTELLEN},
        {"PROEDITOREINSTELLEN", &WINSHELL::PROEDITOREINSTELLEN},
        {"PROTOOLTIPEINSTELLEN", &WINSHELL::PROTOOLTIPEINSTELLEN},
        {"PRODRUCKEN", &WINSHELL::PRODRUCKEN},
        {"PROSPEICHERN", &WINSHELL::PROSPEICHERN},
        {"PROBEGRUESSUNG", &WINSHELL::PROBEGRUESSUNG},
        {"PROENDENACHFRAGE", &WINSHELL::PROENDENACHFRAGE},
        {"PRODATEINACHFRAGE", &WINSHELL::PRODATEINACHFRAGE},
        {"PROBEENDEN", &WINSHELL::PROBEENDEN},
        {"BEARBAUSSCHNEIDEN", &WINSHELL::BEARBAUSSCHNEIDEN},
        {"BEARBKOPIEREN", &WINSHELL::BEARBKOPIEREN},
        {"BEARBEINFUEGEN", &WINSHELL::BEARBEINFUEGEN},
        {"BEARBLOESCHEN", &WINSHELL::BEARBLOESCHEN},
        {"PROSET3DMODUS", &WINSHELL::PROSET3DMODUS},
        {"PROAUTOBEZSYSTEM", &WINSHELL::PROAUTOBEZSYSTEM},
        {"PROBEREICHSGRENZEN", &WINSHELL::PROBEREICHSGRENZEN},
        {"PROMAPSERVICEOSM", &WINSHELL::PROMAPSERVICEOSM},
        {"PROMAPSERVICEGM", &WINSHELL::PROMAPSERVICEGM},
        {"PROMAPSERVICEGE", &WINSHELL::PROMAPSERVICEGE},
        {"PROMAPSERVICEINFO", &WINSHELL::PROMAPSERVICEINFO},
        {"PRODATEIPARAMETER", &WINSHELL::PRODATEIPARAMETER},
        {"PRONTV2", &WINSHELL::PRONTV2},
        {"PROSUMMULT", &WINSHELL::PROSUMMULT},
        {"PROAKTUELLEPARAMETER", &WINSHELL::PROAKTUELLEPARAMETER},
        {"PROUSERKOORDSYSTEM", &WINSHELL::PROUSERKOORDSYSTEM},
        {"PROUSERBEZUGSSYSTEM", &WINSHELL::PROUSERBEZUGSSYSTEM},
        {"PROUSERELLIPSOID", &WINSHELL::PROUSERELLIPSOID},
        {"PROGPS", &WINSHELL::PROGPS},
        {"PROEXTRAPARAMETER", &WINSHELL::PROEXTRAPARAMETER},
        {"FENDATEIBEARBQUELL", &WINSHELL::FENDATEIBEARBQUELL},
        {"FENDATEIBEARBZIEL", &WINSHELL::FENDATEIBEARBZIEL},
        {"FENDATEIBEARBPROTO", &WINSHELL::FENDATEIBEARBPROTO},
        {"FENFENSTERANORDNEN", &WINSHELL::FENFENSTERANORDNEN},
        {"FENFENSTERSCHLIESSEN", &WINSHELL::FENFENSTERSCHLIESSEN},
        {"HILKOORDTRAFO", &WINSHELL::HILKOORDTRAFO},
        {"HILDATEIPARAMETER", &WINSHELL::HILDATEIPARAMETER},
        {"HILNTV2", &WINSHELL::HILNTV2},
        {"HILSUMMULT", &WINSHELL::HILSUMMULT},
        {"HILAKTUELLEPARAMETER", &WINSHELL::HILAKTUELLEPARAMETER},
        {"HILUSERKOORDSYSTEM", &WINSHELL::HILUSERKOORDSYSTEM},
        {"HILUSERBEZUGSSYSTEM", &WINSHELL::HILUSERBEZUGSSYSTEM},
        {"HILUSERELLIPSOID", &WINSHELL::HILUSERELLIPSOID},
        {"HILGPS", &WINSHELL::HILGPS},
        {"HILEXTRAPARAMETER", &WINSHELL::HILEXTRAPARAMETER},
        {"HILMAPSERVICEHILFE", &WINSHELL::HILMAPSERVICEHILFE},
        {"HILGLOSSAR", &WINSHELL::HILGLOSSAR},
        {"HILSYSTEMLISTE", &WINSHELL::HILSYSTEMLISTE},
        {"HILHANDBUCHINDEX", &WINSHELL::HILHANDBUCHINDEX},
        {"HILSCHLAGWORT", &WINSHELL::HILSCHLAGWORT},
        {"HILONLINEINFO", &WINSHELL::HILONLINEINFO},
        {"HILFAQ", &WINSHELL::HILFAQ},
        {"HILDOWNLOADNTV2", &WINSHELL::HILDOWNLOADNTV2},
        {"HILREFERENZ1", &WINSHELL::HILREFERENZ1},
        {"HILAUSZEICHNUNG", &WINSHELL::HILAUSZEICHNUNG},
        {"HILHISTORIE", &WINSHELL::HILHISTORIE},
    };
    for (const Command& c : kCommands) {
        // The member pointer is copied into the closure, so each binding calls its own member.
        const auto run = c.run;
        bindCommand(c.name, [this, run] { (this->*run)(); });
    }
    // These two take a defaulted parameter, so they do not fit the void() member-pointer table;
    // the lambdas call them with their defaults.
    bindCommand("PRODRUCKEREINSTELLEN", [this] { PRODRUCKEREINSTELLEN(); });
    bindCommand("HILURHEBERHINWEIS", [this] { HILURHEBERHINWEIS(); });
}

// ---------------------------------------------------------------- the window

void WINSHELL::SHOW(int showState) {
    // The window is disabled during the pause, so input is ignored while pumped messages still
    // paint it.
    GTOPAPPWINDOW::SHOW(showState);
    DISABLE();
    // Without the greeting the short pause only shows the title; a program
    // started to run a batch command file that waits already skips it, so
    // that the program that drives it does not wait for nothing.
    const int pause = glGreeting ? 4000 : platform::fileExists(gcUserDir + kBatchFileName) ? 0 : 500;
    for (int n = 1; n <= pause; n += 100) {
        platform::pumpMessages();
        pauseSleep(100);
    }
    ENABLE();
}

void WINSHELL::ACTIVATE() {
    GTOPAPPWINDOW::ACTIVATE();
    // Focus moves on only when the main window has a native handle.
    if (goMainWin && goMainWin->HANDLE())
        goMainWin->SETFOCUS();
}

intptr_t WINSHELL::DISPATCH(platform::EVENT& oEvent) {
    // The base class handles every message first, and its result is returned unchanged.
    const intptr_t result = GTOPAPPWINDOW::DISPATCH(oEvent);
    switch (oEvent.MESSAGE) {
        case platform::WM_SIZING:
        case platform::WM_EXITSIZEMOVE:
            // The main window follows the shell's sizing.
            if (goMainWin && goMainWin->HANDLE())
                platform::sendMessage(goMainWin->HANDLE(), oEvent.MESSAGE, oEvent.WPARAM, oEvent.LPARAM);
            break;
        case platform::WM_TIMER:
            // Only timer id 1 is acted on, and only once the main window exists.
            if (oEvent.WPARAM == 1 && goMainWin) {
                BATCHWORK();
                SHOWMODUS();
            }
            break;
        default:
            break;
    }
    return result;
}

void WINSHELL::RESIZE(DIMENSION canvasSize) {
    GTOPAPPWINDOW::RESIZE(canvasSize);
    // Only a main window that offers GroessenNeuOffer is laid out again.
    if (auto* main = dynamic_cast<GroessenNeuOffer*>(goMainWin))
        main->GROESSENEU();
    followMinimised();
}

// _LFENSTERMINIMIERT records the last transition acted on, so calls from both RESIZE and the state
// watch act once per minimise or restore.
void WINSHELL::followMinimised() {
    // The state watch can still fire while the window is being torn down.
    if (isDestroyed())
        return;
    const bool minimised = ISICONIC();
    if (minimised && !_LFENSTERMINIMIERT) {
        _LFENSTERMINIMIERT = true;
        // Registry entries are numbered from 1 to count(), inclusive.
        for (int n = 1; n <= gaChildWindows.count(); ++n) {
            WINDOW* w = gaChildWindows.at(n)->window;
            if (w && !w->ISICONIC()) {
                // The qualified call uses WINDOW's own SHOW and skips any override of a derived
                // window.
                w->WINDOW::SHOW(platform::SW_SHOWMINIMIZED);
                // Messages are pumped after each window, so each state change is handled before
                // the next one starts.
                platform::pumpMessages();
            }
        }
    } else if (!minimised && _LFENSTERMINIMIERT) {
        _LFENSTERMINIMIERT = false;
        for (int n = 1; n <= gaChildWindows.count(); ++n) {
            WINDOW* w = gaChildWindows.at(n)->window;
            if (w && w->ISICONIC()) {
                // On restore, every minimised registered window is restored, including one the
                // user had minimised on their own.
                w->WINDOW::SHOW(platform::SW_SHOWNORMAL);
                platform::pumpMessages();
            }
        }
    }
}

void WINSHELL::PAINT(GRAPHICS*) {
    GRAPHICS* g = _OGRAPHICS.get();
    // painted_ makes the start screen draw only once; every later paint returns here.
    if (!g || ISICONIC() || !ISVISIBLE() || painted_)
        return;
    painted_ = true;
    // Colour numbers are rows of the colour table: 15 white, 16 black.
    if (gaDefaultColours.size() >= 4)
        g->SETBACKGROUNDCOLOR(gaDefaultColours[3]);
    g->SETGRADIENTCOLOR(16);
    g->PAINTSPOTCANVAS(10, 7);
    const int w = g->GETDEVICEWIDTH();
    const int h = g->GETDEVICEHEIGHT();
    // With the origin at the centre, a height of 655 puts the title at 163.75 and the starting
    // line at -65.5 from it.
    g->SETWORLDORIGIN(w / 2, h / 2);
    // The title and two lines under it (anchor 10: the text's centre).
    g->SETSTRINGFONT("Arial", 36, 72, 2, 0, 0);
    g->SETSTRINGCOLOR(15);
    g->SETSTRINGSHADOW(6, 16, 7);
    g->PAINTSTRINGSHADOW(0, h * 0.25, "PLANOVEXpro", 10);
    g->SETSTRINGFONT("Arial", 17, 34, 0, 0, 0);
    g->SETSTRINGSHADOW(4, 16, 7);
    g->PAINTSTRINGSHADOW(0, 0, _ASPR(shelltext::kSubtitle), 10);
    g->PAINTSTRINGSHADOW(0, h * -0.1, _ASPR(shelltext::kStarting), 10);
    // The maker in the bottom-right corner (anchor 6). The font grows with
    // the window, so the line must be short enough for the 95% of the width
    // left of its end at every size: about 50 characters of this font.
    g->SETWORLDORIGIN(w * 0.95, h * 0.1);
    g->SETSTRINGCOLOR(15);
    g->SETSTRINGSHADOW(3, 16, 7);
    g->SETSTRINGFONT("Arial", 12, 24, 0, 0, 0);
    g->PAINTSTRINGSHADOW(0, 0, kStartScreenMaker, 6);
}

void WINSHELL::SHOWMODUS() {
    // Nothing is shown before the main window and the status bar exist.
    if (!goMainWin || !statusBar_)
        return;
    // Batch running wins over file mode. The text numbers are kFirstMode + mode - 1, so 17, 18 or
    // 19.
    const uint16_t mode = glBatchRunning ? 3 : (glFileMode ? 2 : 1);
    // The starting values 1000 and "xxx" match no real state, so the first call always writes the
    // pane.
    if (mode != shownMode_ || gcLanguage != shownLanguage_) {
        statusBar_->SETTEXT(_ASPR(shelltext::kFirstMode + mode - 1), "SB_STATUS");
        shownMode_ = mode;
        shownLanguage_ = gcLanguage;
    }
}

void WINSHELL::HELPREQUEST() {
    HILHANDBUCHINDEX();
}

void WINSHELL::OPENURL(const std::string& cUrl) {
    // An empty address does nothing, and a successful open shows nothing; only a failed open
    // reaches the notice.
    if (cUrl.empty() || platform::openUrl(cUrl))
        return;
    // A desktop without a web browser or opener: a click that showed
    // nothing at all would leave the user guessing; the notice names the
    // address, so it can be opened by hand.
    if (goMsg)
        goMsg->MELDUNGFEHLER(_ASPR(shelltext::kNoUrlOpener) + " " + cUrl);
}

// ---------------------------------------------------------------- the close

bool WINSHELL::QUERYCLOSE() {
    // Once CLOSE has run, any further close request is refused.
    if (closed_)
        return false;
    // The question is skipped when it is switched off, while a batch runs, or when the desktop
    // session ends.
    if (glConfirmExit && !glBatchRunning && !sessionEnding()) {
        const int reply = platform::messageBox(this, gcProductTitle, _ASPR(shelltext::kEndQuestion),
                                               platform::MB_YESNO | platform::MB_ICONQUESTION);
        // closed_ is checked again because CLOSE may have run while the modal box was open.
        return reply == platform::IDYES && !closed_;
    }
    return true;
}

void WINSHELL::CLOSE() {
    if (closed_)
        return;
    // Set first, so a re-entered CLOSE or QUERYCLOSE returns at once.
    closed_ = true;
    // Saved before the tool windows close, so openToolKeys still sees the windows that are open.
    PROFILSICHERN();
    // Timer 0 stops the batch poll before the main window ends.
    SETTIMER(0);
    FENFENSTERSCHLIESSEN();
    if (goMsg) {
        goMsg->DESTROY();
        goMsg = nullptr;
    }
    msg_.reset();
    if (goMainWin)
        goMainWin->ENDWINDOW();
    if (helpDisplay_) {
        helpDisplay_.reset();
        setHelpDisplay({});
    }
    GTOPAPPWINDOW::CLOSE();
    // Runs after the base close. It sets cleanedUp_ and clears goShell and goMainWin, then the
    // event loop is told to quit.
    AUFRAEUMEN();
    requestQuit();
}

void WINSHELL::AUFRAEUMEN() {
    _OCLIPBOARD.reset();
    if (menu_)
        menu_->DESTROY();
    menu_.reset();
    _AMENUEITEMS = nullptr;
    // The texts are emptied; SPRACHE must run again before _ASPR can be read.
    _ASPR = LanguageTexts();
    WINEXIT();
    gaBrushes.clear();
    gaColours.clear();
    gaDefaultColours.clear();
    goPrintingDevice.reset();
    cleanedUp_ = true;
    if (goShell == this)
        goShell = nullptr;
    goMainWin = nullptr;
}

// ---------------------------------------------------------------- kept windows

WINDOW* WINSHELL::keepWindow(std::unique_ptr<WINDOW> window) {
    // Windows destroyed earlier are released before a new one is taken. A null window is not
    // stored, and null is returned.
    releaseClosedWindows();
    WINDOW* raw = window.get();
    if (raw)
        keptWindows_.push_back(std::move(window));
    return raw;
}

void WINSHELL::releaseClosedWindows() {
    bool moved = false;
    for (auto it = keptWindows_.begin(); it != keptWindows_.end();) {
        if ((*it)->isDestroyed()) {
            // No entry may outlive its window.
            while (gaChildWindows.remove(it->get())) {
            }
            releasedWindows_.push_back(std::move(*it));
            it = keptWindows_.erase(it);
            moved = true;
        } else {
            ++it;
        }
    }
    if (!moved)
        return;
    // The callback holds only a weak reference to alive_, so it does nothing once the shell and
    // its alive_ are gone.
    std::weak_ptr<int> alive = alive_;
    platform::runSoon([this, alive] {
        if (alive.lock())
            releasedWindows_.clear();
    });
}

// ---------------------------------------------------------------- settings and texts

void WINSHELL::PROFILLADEN() {
    const WINDOWPLACE place = readConfig(_NSTANDARDBREITE, _NSTANDARDHOEHE, SPRACHEZUWEISEN());
    // A restored shell has at least the size its layout was made for: a
    // place saved smaller (on a smaller or more highly scaled screen) does
    // not shrink it here; the screen alone may, and the form then scrolls.
    FENAUFFENPOSITIONIEREN(*this, place.x, place.y, std::max<int>(place.width, _NSTANDARDBREITE),
                           std::max<int>(place.height, _NSTANDARDHOEHE));
}

void WINSHELL::PROFILSICHERN() {
    std::optional<WINDOWPLACE> place;
    // While minimised, no placement is written and the last saved one stays; the open tool keys
    // are still written.
    if (!ISICONIC()) {
        const POINT origin = ORIGIN();
        const DIMENSION size = SIZE();
        place = WINDOWPLACE{origin.X, origin.Y, size.WIDTH, size.HEIGHT};
    }
    writeConfig(place, openToolKeys());
}

void WINSHELL::SPRACHENLADEN() {
    loadLanguageTable();
}

std::string WINSHELL::SPRACHEZUWEISEN() {
    return defaultLanguage();
}

void WINSHELL::SPRACHE() {
    // Qt's own dialogs and buttons speak the chosen language too.
    platform::useQtTranslations(gcLanguage);
    // The texts come first, because the caption and the menu labels below are read in the new
    // language.
    _ASPR = shellTexts();
    CAPTION(shellCaption());
    if (menu_)
        menu_->SPRACHEARRAY(GETSPRACHFILEMENUE(*this, menu_->commandNames()));
    // The help pages of the language: German, or English for every other.
    helpDisplay_.reset();
    helpDisplay_ = std::make_unique<platform::HELPDISPLAY>(helpFolder(gcLanguage), this);
    setHelpDisplay([this](const std::string& topic) { showHelp(topic, platform::HelpLookup::alink); });
}

// ---------------------------------------------------------------- menu

void WINSHELL::SETMENUEITEMS() {
    _AMENUEITEMS = menuItemArray(shellMenuTable());
}

void WINSHELL::MENUEGRUNDEINSTELLUNG() {
    if (!menu_)
        return;
    for (const std::string& name :
         initialProgramChecks(glTooltips, glGreeting, glConfirmExit, glConfirmFileRun))
        menu_->CHECKITEM(SYMBOL(name));
}

void WINSHELL::MENUINIT() {
    // Edit items change only when the main window offers an edit focus and one is present.
    const auto* source = dynamic_cast<const EDITFOCUSSOURCE*>(goMainWin);
    if (menu_ && source) {
        if (const std::optional<EDITFOCUS> focus = source->editFocus()) {
            std::string clip;
            bool hasData = false;
            if (_OCLIPBOARD) {
                // Only the first 30 characters of the clipboard text are passed on.
                clip = _OCLIPBOARD->RETRIEVESTRING().substr(0, 30);
                hasData = _OCLIPBOARD->HASDATA();
            }
            const EDITITEMSTATE s = editItemState(*focus, clip, hasData);
            auto apply = [this](const char* name, bool enabled) {
                if (enabled)
                    menu_->ENABLEITEM(SYMBOL(name));
                else
                    menu_->DISABLEITEM(SYMBOL(name));
            };
            apply("MENUE1_2_3", s.paste);
            apply("MENUE1_2_1", s.cut);
            apply("MENUE1_2_2", s.copy);
            apply("MENUE1_2_4", s.erase);
        }
    }
    // Messages are pumped whether or not the items were changed.
    platform::pumpMessages();
}
