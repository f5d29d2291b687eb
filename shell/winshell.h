// The shell window WINSHELL, the program's top-level window. It exists once,
// in goShell, from the start to the end of the run, and carries the menu
// bar, the status bar with its working-mode pane, the clipboard object, the
// help display, the registry of the tool windows (registry.h) and the
// program settings of [Config]. The main window goMainWin lies inside it.
// Its timer 1, armed by the main window every 3000 ms, polls the batch
// command file (batch.h) and refreshes the working-mode pane.
//
// The operations are spread over the shell's files: winshell.cpp the
// window itself, the close steps, settings, texts and menu; registry.cpp the
// registry; batch.cpp the batch command file; menucommands.cpp the Program,
// Edit and Window commands; help.cpp the Help commands.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "graphics/gtopappwindow.h"
#include "platform/helpviewer.h"
#include "platform/usual.h"
#include "platform/window.h"
#include "shell/menutable.h"
#include "shell/protocol.h"
#include "shell/registry.h"

class DLGMSG;
class MENUEXTRA;
class STATUSBAR2;

namespace platform {
class CLIPBOARD;
class Watch;
}

// Numbers of the shell's own texts (WINSHELL::texts()); windows that
// report through the shell use them too.
namespace shelltext {
constexpr int kNoPrinter = 1;
constexpr int kSubtitle = 6;
constexpr int kStarting = 7;
constexpr int kPrinterSetupCancelled = 8;
constexpr int kEndQuestion = 9;
constexpr int kBatchCannotOpen = 13;
constexpr int kBatchRunning = 14;
constexpr int kBatchDone = 15;
constexpr int kBatchFailed = 16;
// The working mode pane: modes 1 to 3 (single coordinates, file
// transformation, batch file running) from here on.
constexpr int kFirstMode = 17;
constexpr int kSentToPrinter = 21;
constexpr int kBatchPairNotRun = 22;
constexpr int kBatchFilesMissing = 23;
constexpr int kBatchNameRefused = 24;
constexpr int kNoUrlOpener = 25;
constexpr int kBatchConfigNotLoaded = 26;
constexpr int kBatchNoConfig = 27;
}  // namespace shelltext

class WINSHELL : public GTOPAPPWINDOW {
public:
    // INIT: goShell, icon, status bar, clipboard, printing device, the
    // registry, the language table, [Config], the notification service, the
    // menu and its check marks, the texts.
    explicit WINSHELL(WINDOW* owner = nullptr);
    ~WINSHELL() override;

    // ---- the window ----
    // Shows the shell and holds the greeting pause (4 s, or 0.5 s without
    // greeting; none without greeting when a batch command file waits)
    // disabled, pumping messages.
    void SHOW(int showState = platform::SW_SHOWNORMAL) override;
    // The keyboard focus goes on to the main window.
    void ACTIVATE() override;
    // Sizing messages go on to the main window; timer 1 polls the batch file
    // and refreshes the working-mode pane while the main window exists.
    intptr_t DISPATCH(platform::EVENT& oEvent) override;
    // The main window's re-layout; the registered windows are minimised and
    // restored with the shell.
    void RESIZE(DIMENSION canvasSize) override;
    // The background with the product title, once per run.
    void PAINT(GRAPHICS* oGraphics = nullptr) override;
    // The working-mode pane SB_STATUS: single coordinates, file
    // transformation or batch file, rewritten only when the mode or the
    // language changed.
    void SHOWMODUS();
    // F1 on the shell: the help's table of contents.
    void HELPREQUEST();
    // Opens a web address or document with the desktop's program for it;
    // nothing is reported.
    void OPENURL(const std::string& cUrl);

    // ---- the close ----
    // The exit question, unless switched off, a batch runs or the session ends.
    bool QUERYCLOSE() override;
    // [Config], timer, tool windows, notification service, main window, help
    // display, clean-up, quit.
    void CLOSE() override;
    void AUFRAEUMEN();

    // ---- the tool-window registry (registry.cpp) ----
    WINSHELL& WININIT();
    WINSHELL& WINEXIT();
    WINSHELL& REGISTERCHILD(WINDOW* window, const std::string& key, int kind, const std::string& imageName,
                            int printKind);
    // Removes the window's entry, then brings the window of the last entry
    // to the front.
    WINSHELL& REMOVECHILD(WINDOW* window);
    // The window of the first entry whose key equals key exactly; the output
    // is left alone when there is none.
    bool WINGET(const std::string& key, WINDOW** window = nullptr) const;
    int WINCOUNT() const { return gaChildWindows.count(); }
    // Entry n (from 1): each output given receives its field; false (no
    // output touched) outside 1 to WINCOUNT().
    bool WININDEX(int n, WINDOW** window = nullptr, std::string* key = nullptr, int* kind = nullptr,
                  std::string* imageName = nullptr, int* printKind = nullptr) const;
    const CHILDWINDOWS& registry() const { return gaChildWindows; }
    const std::vector<CHILDENTRY>& childWindows() const { return gaChildWindows.entries(); }
    // The keys of the registered tool windows (kind 1) that are not
    // minimised, in registry order: "FensOffen".
    std::vector<std::string> openToolKeys() const;
    // Reopens the tool windows of [Config] "FensOffen" through the menu
    // commands, and the constants window when the main window uses them.
    void FENSTEROEFFNEN();

    // ---- the batch command file (batch.cpp) ----
    // One poll of gcUserDir + "planovex.$$$".
    void BATCHWORK();

    // ---- settings, languages, menu ----
    void PROFILLADEN();
    void PROFILSICHERN();
    void SPRACHENLADEN();
    std::string SPRACHEZUWEISEN();
    void SPRACHE();
    void SETMENUEITEMS();
    void MENUEGRUNDEINSTELLUNG();
    // Each time the menu bar opens: the enabled states of the Edit items.
    void MENUINIT();

    // ---- Program, Edit and Window menus (menucommands.cpp) ----
    void PROSPRACHE();
    void PROFARBENEINSTELLEN();
    void PROEDITOREINSTELLEN();
    void PROTOOLTIPEINSTELLEN();
    // The printer set-up; TRUE when the user confirmed it. lHint: a hint
    // when it was cancelled (the print buttons, which then print nothing).
    bool PRODRUCKEREINSTELLEN(bool lHint = false);
    // Prints cText under cTitle as a plain-text job once the printer set-up
    // is confirmed, and tells in a notice whether it went to the printer.
    void printPlainText(const std::string& cTitle, const std::string& cText);
    void PRODRUCKEN();
    void PROSPEICHERN();
    void PROBEGRUESSUNG();
    void PROENDENACHFRAGE();
    void PRODATEINACHFRAGE();
    // The close command (menu, Ctrl+B, the main window's end button).
    void PROBEENDEN();
    void BEARBAUSSCHNEIDEN();
    void BEARBKOPIEREN();
    void BEARBEINFUEGEN();
    void BEARBLOESCHEN();
    void PROSET3DMODUS();
    void PROAUTOBEZSYSTEM();
    void PROBEREICHSGRENZEN();
    void PROMAPSERVICEOSM();
    void PROMAPSERVICEGM();
    void PROMAPSERVICEGE();
    void PROMAPSERVICEINFO();
    // The tool-window toggles: close the window when it is registered,
    // otherwise make it and show it.
    void PRODATEIPARAMETER();
    void PRONTV2();
    void PROSUMMULT();
    void PROAKTUELLEPARAMETER();
    void PROUSERKOORDSYSTEM();
    void PROUSERBEZUGSSYSTEM();
    void PROUSERELLIPSOID();
    void PROGPS();
    void PROEXTRAPARAMETER();
    void FENDATEIBEARBQUELL();
    void FENDATEIBEARBZIEL();
    void FENDATEIBEARBPROTO();
    // Cascades the visible registered windows and the shell.
    void FENFENSTERANORDNEN();
    // Closes every registered window, the last registered first.
    void FENFENSTERSCHLIESSEN();

    // ---- Help menu (help.cpp) ----
    void HILKOORDTRAFO();
    void HILDATEIPARAMETER();
    void HILNTV2();
    void HILSUMMULT();
    void HILAKTUELLEPARAMETER();
    void HILUSERKOORDSYSTEM();
    void HILUSERBEZUGSSYSTEM();
    void HILUSERELLIPSOID();
    void HILGPS();
    void HILEXTRAPARAMETER();
    void HILMAPSERVICEHILFE();
    void HILGLOSSAR();
    void HILSYSTEMLISTE();
    void HILHANDBUCHINDEX();
    void HILSCHLAGWORT();
    void HILONLINEINFO();
    void HILFAQ();
    void HILDOWNLOADNTV2();
    void HILREFERENZ1();
    void HILAUSZEICHNUNG();
    void HILHISTORIE();
    // The about dialog, modal over oOwner (the shell when null).
    void HILURHEBERHINWEIS(WINDOW* oOwner = nullptr);
    // Shows a help topic (A-keyword) or a keyword of the whole help through
    // the help display; false without a help display.
    bool showHelp(const std::string& keyword, platform::HelpLookup lookup = platform::HelpLookup::alink);

    // ---- what the shell holds ----
    // The menu (null before it is built and after the clean-up) and its item
    // table as handed to the builder.
    MENUEXTRA* menu() const { return menu_.get(); }
    const ARRAY& menuItems() const { return _AMENUEITEMS; }
    const LanguageTexts& texts() const { return _ASPR; }
    platform::HELPDISPLAY* helpDisplay() const { return helpDisplay_.get(); }
    STATUSBAR2* statusBar() const { return statusBar_.get(); }
    platform::CLIPBOARD* clipboard() const { return _OCLIPBOARD.get(); }
    // Takes over a window that nobody else keeps (the tool windows the
    // Window menu makes); it is released once it has been destroyed.
    WINDOW* keepWindow(std::unique_ptr<WINDOW> window);
    // The windows kept and not yet released.
    int keptWindowCount() const { return static_cast<int>(keptWindows_.size()); }

    uint16_t _NSTANDARDBREITE = 721;
    uint16_t _NSTANDARDHOEHE = 655;
    // TRUE while the registered windows are minimised with the shell.
    bool _LFENSTERMINIMIERT = false;

private:
    // The commands by name, for the menu and the other callers.
    void bindCommands();
    // The steps of RESIZE that follow the shell's minimised state.
    void followMinimised();
    // The tool-window toggle of one registry key.
    void toggleToolWindow(const std::string& key);
    // BUTBEENDEN (the interface, else a command of that name), or ENDWINDOW
    // for a window that offers neither.
    static void closeRegistered(WINDOW* window);
    // Releases the kept windows that have been destroyed (at the next turn
    // of the event loop, so that none is released under its own feet).
    void releaseClosedWindows();
    // A setting toggle: flips it and the check mark of its item.
    void toggleSetting(bool& setting, const char* itemName);

    std::unique_ptr<platform::CLIPBOARD> _OCLIPBOARD;
    LanguageTexts _ASPR;
    ARRAY _AMENUEITEMS;
    CHILDWINDOWS gaChildWindows;
    bool registryOpen_ = false;
    bool closed_ = false;
    bool cleanedUp_ = false;
    // PAINT draws once per run; SHOWMODUS remembers what it showed.
    bool painted_ = false;
    uint16_t shownMode_ = 1000;
    std::string shownLanguage_ = "xxx";
    // A poll is waiting to see whether the batch file is still growing.
    bool batchPolling_ = false;
    std::unique_ptr<DLGMSG> msg_;
    std::unique_ptr<platform::HELPDISPLAY> helpDisplay_;
    std::unique_ptr<MENUEXTRA> menu_;
    std::unique_ptr<STATUSBAR2> statusBar_;
    std::unique_ptr<platform::Watch> stateWatch_;
    std::vector<std::unique_ptr<WINDOW>> keptWindows_;
    std::vector<std::unique_ptr<WINDOW>> releasedWindows_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The one shell window; set by its constructor, cleared by its clean-up.
extern WINSHELL* goShell;
