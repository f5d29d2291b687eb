/*
 * Carries out the shell's Program, Edit and Window menu commands and keeps the registries they
 * draw on: tool window makers by registry key, modal dialog openers by command name, and an
 * optional language chooser. Each registry is a function-local static that other subsystems fill.
 * Commands aimed at the main window reach it only when goMainWin implements the matching offer
 * interface, and do nothing otherwise. Tool windows are toggled: a window registered under its key
 * is closed, else a new one is made, kept and shown.
 */
#include "shell/menucommands.h"

#include <map>

#include "controls/menuextra.h"
#include "controls/prnstring.h"
#include "foundation/choose.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/placement.h"
#include "platform/desktop.h"
#include "platform/devices.h"
#include "platform/menu.h"
#include "shell/config.h"
#include "shell/protocol.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

// Function-local statics are created on first use, so other subsystems can register makers from
// their own start code in any order.
std::map<std::string, ToolWindowMaker>& toolMakers() {
    static std::map<std::string, ToolWindowMaker> makers;
    return makers;
}

std::map<std::string, DialogOpener>& dialogOpeners() {
    static std::map<std::string, DialogOpener> openers;
    return openers;
}

LanguageChooser& languageChooser() {
    static LanguageChooser chooser;
    return chooser;
}

void openDialog(const char* command, WINDOW& owner) {
    if (const DialogOpener opener = dialogOpener(command))
        opener(owner);
}

template <class Offer>
Offer* mainWindowOffering() {
    // Null both when there is no main window and when the main window does not implement Offer.
    return dynamic_cast<Offer*>(goMainWin);
}

}  // namespace

// ---------------------------------------------------------------- the hooks

void setToolWindowMaker(const std::string& key, ToolWindowMaker maker) {
    if (maker)
        toolMakers()[key] = std::move(maker);
    else
        toolMakers().erase(key);
}

ToolWindowMaker toolWindowMaker(const std::string& key) {
    const auto it = toolMakers().find(key);
    if (it == toolMakers().end())
        return {};
    // A tool window works on the main window: it stays above it, so that a
    // click into the main window never hides it, and tool windows opened
    // one after another all stay in sight.
    return [make = it->second]() {
        std::unique_ptr<WINDOW> made = make();
        if (WINDOW* main = goMainWin ? goMainWin : goShell; made && main)
            made->STAYABOVE(main);
        return made;
    };
}

void setDialogOpener(const std::string& command, DialogOpener opener) {
    if (opener)
        dialogOpeners()[command] = std::move(opener);
    else
        dialogOpeners().erase(command);
}

DialogOpener dialogOpener(const std::string& command) {
    const auto it = dialogOpeners().find(command);
    return it == dialogOpeners().end() ? DialogOpener() : it->second;
}

void setLanguageChooser(LanguageChooser chooser) {
    languageChooser() = std::move(chooser);
}

std::optional<std::string> chooseLanguage(WINDOW& owner) {
    // An installed chooser replaces the dialog entirely; a RESULT of 0 from the dialog counts as
    // cancelled.
    if (languageChooser())
        return languageChooser()(owner);
    DLGSPRACHE dialog(&owner);
    dialog.SHOW();
    if (dialog.RESULT() == 0)
        return std::nullopt;
    return dialog.CSPRACHE();
}

// ---------------------------------------------------------------- Program menu

void WINSHELL::PROSPRACHE() {
    const std::optional<std::string> code = chooseLanguage(*this);
    // A cancelled, empty or unchanged choice leaves everything untouched, so no window is
    // relabelled.
    if (!code || code->empty() || *code == gcLanguage)
        return;
    gcLanguage = *code;
    SPRACHE();
    // Without a main window the tool windows keep their texts too.
    if (!goMainWin)
        return;
    if (auto* main = mainWindowOffering<SpracheOffer>())
        main->SPRACHE();
    broadcastSPRACHE(gaChildWindows);
}

void WINSHELL::PROFARBENEINSTELLEN() {
    openDialog("PROFARBENEINSTELLEN", *this);
}

void WINSHELL::PROEDITOREINSTELLEN() {
    openDialog("PROEDITOREINSTELLEN", *this);
}

// Flips the setting and its check mark together; without a menu only the setting flips.
void WINSHELL::toggleSetting(bool& setting, const char* itemName) {
    if (setting) {
        if (menu_)
            menu_->UNCHECKITEM(SYMBOL(itemName));
        setting = false;
    } else {
        if (menu_)
            menu_->CHECKITEM(SYMBOL(itemName));
        setting = true;
    }
}

void WINSHELL::PROTOOLTIPEINSTELLEN() {
    toggleSetting(glTooltips, "MENUE1_1_5");
    // The main window and then every registered child window are told to rebuild their tooltips
    // after the flag has changed.
    if (auto* main = mainWindowOffering<TooltipNeuOffer>())
        main->TOOLTIPNEU();
    broadcastTOOLTIPNEU(gaChildWindows);
}

bool WINSHELL::PRODRUCKEREINSTELLEN(bool lHint) {
    // A printer device is made on first use, so the copy below always has a device to copy.
    if (!goPrintingDevice)
        goPrintingDevice = std::make_unique<platform::PRINTINGDEVICE>();
    // The printer and its settings as they were, for a cancelled set-up.
    const platform::PRINTINGDEVICE previous = *goPrintingDevice;
    // Without a printer of the print system the set-up offers a PDF file
    // as the printer, which can always be written.
    if (!goPrintingDevice->ISVALID()) {
        *goPrintingDevice = platform::PRINTINGDEVICE::pdfInDocuments();
        goPrintingDevice->ORIENTATION(previous.ORIENTATION());
    }
    if (platform::printerSetupDialog(this, *goPrintingDevice))
        return true;
    // Cancelling restores the copy, even an invalid previous device, so a PDF printer offered in
    // its place is not kept.
    goPrintingDevice = std::make_unique<platform::PRINTINGDEVICE>(previous);
    if (lHint && goMsg)
        goMsg->MELDUNGHINWEIS(_ASPR(shelltext::kPrinterSetupCancelled));
    return false;
}

void WINSHELL::printPlainText(const std::string& cTitle, const std::string& cText) {
    // A cancelled printer set-up prints nothing.
    if (!PRODRUCKEREINSTELLEN(true))
        return;
    PRNSTRING job(cTitle, cText);
    if (job.ISVALID()) {
        job.START();
        if (goMsg)
            goMsg->MELDUNGERFOLG(_ASPR(shelltext::kSentToPrinter));
    } else if (goMsg) {
        goMsg->MELDUNGFEHLER(_ASPR(shelltext::kNoPrinter));
    }
    // DESTROY runs for a valid and an invalid job alike.
    job.DESTROY();
}

void WINSHELL::PRODRUCKEN() {
    openDialog("PRODRUCKEN", *this);
}

void WINSHELL::PROSPEICHERN() {
    openDialog("PROSPEICHERN", *this);
}

void WINSHELL::PROBEGRUESSUNG() {
    toggleSetting(glGreeting, "MENUE1_1_8");
}

void WINSHELL::PROENDENACHFRAGE() {
    toggleSetting(glConfirmExit, "MENUE1_1_9");
}

void WINSHELL::PRODATEINACHFRAGE() {
    toggleSetting(glConfirmFileRun, "MENUE1_1_13");
}

void WINSHELL::PROBEENDEN() {
    ENDWINDOW();
}

// ---------------------------------------------------------------- Edit menu

void WINSHELL::BEARBAUSSCHNEIDEN() {
    if (auto* main = mainWindowOffering<MainEditOffer>())
        main->TASTEAUSSCHNEIDEN();
}

void WINSHELL::BEARBKOPIEREN() {
    if (auto* main = mainWindowOffering<MainEditOffer>())
        main->TASTEKOPIEREN();
}

void WINSHELL::BEARBEINFUEGEN() {
    if (auto* main = mainWindowOffering<MainEditOffer>())
        main->TASTEEINFUEGEN();
}

void WINSHELL::BEARBLOESCHEN() {
    if (auto* main = mainWindowOffering<MainEditOffer>())
        main->TASTELOESCHEN();
}

void WINSHELL::PROSET3DMODUS() {
    if (auto* main = mainWindowOffering<MainSwitchOffer>())
        main->PROSET3DMODUS(!gl3DMode, true);
}

void WINSHELL::PROAUTOBEZSYSTEM() {
    // The new state is the opposite of the current check mark, so the command needs the menu as
    // well as the main window.
    if (auto* main = mainWindowOffering<MainSwitchOffer>(); main && menu_)
        main->SETAUTOBEZSYSTEM(!menu_->ISCHECKED(SYMBOL("MENUE1_2_5")));
}

void WINSHELL::PROBEREICHSGRENZEN() {
    if (auto* main = mainWindowOffering<MainSwitchOffer>(); main && menu_)
        main->SETBEREICHSGRENZEN(!menu_->ISCHECKED(SYMBOL("MENUE1_2_6")));
}

void WINSHELL::PROMAPSERVICEOSM() {
    if (auto* main = mainWindowOffering<MainViewOffer>())
        main->PROMAPSERVICEOSM();
}

void WINSHELL::PROMAPSERVICEGM() {
    if (auto* main = mainWindowOffering<MainViewOffer>())
        main->PROMAPSERVICEGM();
}

void WINSHELL::PROMAPSERVICEGE() {
    if (auto* main = mainWindowOffering<MainViewOffer>())
        main->PROMAPSERVICEGE();
}

void WINSHELL::PROMAPSERVICEINFO() {
    if (auto* main = mainWindowOffering<MainViewOffer>())
        main->BUTMAPSERVICEINFO();
}

// ---------------------------------------------------------------- Window menu

void WINSHELL::closeRegistered(WINDOW* window) {
    // Closing tries three ways in turn: the window's own BUTBEENDEN offer, then a BUTBEENDEN
    // command run by name, then ENDWINDOW when runCommand reports that it did not run one.
    if (auto* w = dynamic_cast<ButBeendenOffer*>(window))
        w->BUTBEENDEN();
    else if (!window->runCommand("BUTBEENDEN"))
        window->ENDWINDOW();
}

void WINSHELL::toggleToolWindow(const std::string& key) {
    WINDOW* open = nullptr;
    // A window already registered under the key is closed instead of a second one being opened;
    // keepWindow takes ownership of a newly made one.
    if (WINGET(key, &open)) {
        closeRegistered(open);
        return;
    }
    const ToolWindowMaker maker = toolWindowMaker(key);
    if (!maker)
        return;
    std::unique_ptr<WINDOW> made = maker();
    if (!made)
        return;
    keepWindow(std::move(made))->SHOW();
}

void WINSHELL::PRODATEIPARAMETER() {
    toggleToolWindow("DATEIKONF");
}
void WINSHELL::PRONTV2() {
    toggleToolWindow("NTV2");
}
void WINSHELL::PROSUMMULT() {
    toggleToolWindow("SUMMULT");
}
void WINSHELL::PROAKTUELLEPARAMETER() {
    toggleToolWindow("AKTPAR");
}
void WINSHELL::PROUSERKOORDSYSTEM() {
    toggleToolWindow("KOORDSYS");
}
void WINSHELL::PROUSERBEZUGSSYSTEM() {
    toggleToolWindow("BEZSYS");
}
void WINSHELL::PROUSERELLIPSOID() {
    toggleToolWindow("ELLIPSOID");
}
void WINSHELL::PROGPS() {
    toggleToolWindow("GPS");
}
void WINSHELL::PROEXTRAPARAMETER() {
    toggleToolWindow("EXTRAPAR");
}

void WINSHELL::FENDATEIBEARBQUELL() {
    if (auto* main = mainWindowOffering<MainViewOffer>())
        main->PRODATEIBEARBQUELL();
}

void WINSHELL::FENDATEIBEARBZIEL() {
    if (auto* main = mainWindowOffering<MainViewOffer>())
        main->PRODATEIBEARBZIEL();
}

void WINSHELL::FENDATEIBEARBPROTO() {
    if (auto* main = mainWindowOffering<MainViewOffer>())
        main->PRODATEIBEARBPROTO();
}

void WINSHELL::FENFENSTERANORDNEN() {
    int x = 10;
    int y = 10;
    // Cascades the visible child windows from (10,10) in steps of 20, counting entries from 1;
    // hidden and empty entries are skipped without taking a step. With three visible children they
    // land at (10,10), (30,30) and (50,50), and the shell goes to (70,70) with its standard size
    // and is brought to front last.
    for (int n = 1; n <= gaChildWindows.count(); ++n) {
        WINDOW* w = gaChildWindows.at(n)->window;
        if (!w || !w->ISVISIBLE())
            continue;
        FENAUFFENPOSITIONIEREN(*w, x, y, std::nullopt, std::nullopt, true);
        bringToFront(w);
        x += 20;
        y += 20;
    }
    FENAUFFENPOSITIONIEREN(*this, x, y, _NSTANDARDBREITE, _NSTANDARDHOEHE, true);
    bringToFront(this);
}

void WINSHELL::FENFENSTERSCHLIESSEN() {
    // Walks backwards so that removing an entry does not shift the entries still to visit; the
    // count check covers a close that removed several entries at once.
    for (int n = gaChildWindows.count(); n > 0; --n) {
        if (n > gaChildWindows.count())
            continue;
        WINDOW* window = gaChildWindows.at(n)->window;
        if (!window)
            continue;
        closeRegistered(window);
        // A window that did not take itself out of the registry goes now, so
        // that no entry outlives its window.
        if (const CHILDENTRY* e = gaChildWindows.at(n); e && e->window == window)
            gaChildWindows.remove(window);
    }
}
