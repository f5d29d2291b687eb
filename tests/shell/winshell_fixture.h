// A shell window over a scratch installation (shell_fixture.h), with a
// recording main window and recording tool windows, and the desktop calls
// (front bringer, address opener, language chooser, printer set-up)
// replaced by recorders.
#pragma once

#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/menuextra.h"
#include "controls/prnstring.h"
#include "foundation/notify.h"
#include "platform/desktop.h"
#include "platform/menu.h"
#include "shell/menucommands.h"
#include "shell/protocol.h"
#include "shell/registry.h"
#include "shell/winshell.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest {

using Log = std::vector<std::string>;

// The main window: records what the shell asks of it.
class RecordingMain : public DATAWINDOW,
                      public MainBatchOffer,
                      public MainSwitchOffer,
                      public MainEditOffer,
                      public MainViewOffer,
                      public SpracheOffer,
                      public TooltipNeuOffer,
                      public GroessenNeuOffer,
                      public CONSTANTSSTATE {
public:
    // The constructor makes itself the global main window. The destructor clears it only while it
    // still points here, so removing an older main window leaves a newer one in place.
    RecordingMain(WINDOW* owner, Log& log) : DATAWINDOW(owner), log_(log) { goMainWin = this; }
    ~RecordingMain() override {
        if (goMainWin == this)
            goMainWin = nullptr;
    }

    // Control switching is not recorded while a batch runs.
    void CONTROLZUGRIFF(bool lEnable, WINDOW*) override {
        if (!glBatchRunning)
            note(std::string("controls ") + (lEnable ? "on" : "off"));
    }
    // Without a file the log shows "(ask)"; the empty result is what the shell receives.
    std::string PROKONFLADEN(const std::optional<std::string>& cFile) override {
        note("config " + cFile.value_or("(ask)"));
        return {};
    }
    bool LOADCONFIGURATION(const std::string& cFile, std::string& why) override {
        note("config " + cFile);
        why.clear();
        if (!unloadable.count(cFile))
            return true;
        why = cFile + ": cannot be opened";
        return false;
    }
    // The hook runs before the status check, so a test can change source or failingRuns in it. The
    // error status is set when the current source is listed in failingRuns.
    void BUTBERECHNEN() override {
        note("calculate");
        if (onCalculate)
            onCalculate();
        if (failingRuns.count(source))
            goMsg->STATUSFEHLER(true);
    }
    // The source is remembered even when it is refused, so BUTBERECHNEN checks the last requested
    // file.
    bool ACTIVATEDATEIQ(const std::string& cFile) override {
        note("source " + cFile);
        source = cFile;
        return !refused.count(cFile);
    }
    bool ACTIVATEDATEIZ(const std::string& cFile) override {
        note("target " + cFile);
        return !refused.count(cFile);
    }
    void DEACTIVATEDATEIEN() override { note("deactivate"); }
    void PROTOKOLLZEILE(const std::string& cLine) override { protocolLines.push_back(cLine); }
    void PROSET3DMODUS(bool l3D, bool lButtons, bool) override {
        note(std::string("3d ") + (l3D ? "on" : "off") + (lButtons ? " buttons" : ""));
    }
    void SETAUTOBEZSYSTEM(bool lOn) override { note(std::string("auto ") + (lOn ? "on" : "off")); }
    void SETBEREICHSGRENZEN(bool lOn) override { note(std::string("range ") + (lOn ? "on" : "off")); }
    void TASTEAUSSCHNEIDEN() override { note("cut"); }
    void TASTEKOPIEREN() override { note("copy"); }
    void TASTEEINFUEGEN() override { note("paste"); }
    void TASTELOESCHEN() override { note("delete"); }
    void PROMAPSERVICEOSM() override { note("osm"); }
    void PROMAPSERVICEGM() override { note("gm"); }
    void PROMAPSERVICEGE() override { note("ge"); }
    void BUTMAPSERVICEINFO() override { note("map info"); }
    void PRODATEIBEARBQUELL() override { note("view source"); }
    void PRODATEIBEARBZIEL() override { note("view target"); }
    void PRODATEIBEARBPROTO() override { note("view protocol"); }
    // The language is logged with the call, so a test sees which language was active when the
    // notice arrived.
    void SPRACHE() override { note("main SPRACHE " + gcLanguage); }
    void TOOLTIPNEU() override { note("main TOOLTIPNEU"); }
    // Relayouts are counted, not logged, since several may come from one action.
    void GROESSENEU() override { ++relayouts; }
    bool constantsOrMultipliersOn() const override { return constants; }
    // Only sizing messages are logged, with their numbers and parameters. Every message then goes
    // on to DATAWINDOW, so normal handling still happens.
    intptr_t DISPATCH(platform::EVENT& e) override {
        if (e.MESSAGE == platform::WM_SIZING || e.MESSAGE == platform::WM_EXITSIZEMOVE)
            note("message " + std::to_string(e.MESSAGE) + " " + std::to_string(e.WPARAM) + " " +
                 std::to_string(e.LPARAM));
        return DATAWINDOW::DISPATCH(e);
    }

    // onCalculate is an optional hook run inside BUTBERECHNEN.
    std::function<void()> onCalculate;
    std::vector<std::string> protocolLines;
    // Files for which ACTIVATEDATEIQ or ACTIVATEDATEIZ return false.
    std::set<std::string> refused;
    // Sources whose calculation ends with the error status set.
    std::set<std::string> failingRuns;
    std::set<std::string> unloadable;  // configurations that fail to load
    std::string source;
    // Returned by constantsOrMultipliersOn.
    bool constants = false;
    int relayouts = 0;

private:
    void note(const std::string& s) { log_.push_back(s); }
    // The log is borrowed and must outlive the window; ShellWindowTest resets main before its log
    // is destroyed.
    Log& log_;
};

// A tool window as the registering windows behave: it registers as it is
// made (checking its menu item when it has one) and leaves as it closes.
class RecordingTool : public DATAWINDOW,
                      public ButBeendenOffer,
                      public SpracheOffer,
                      public TooltipNeuOffer,
                      public FarbenNeuOffer,
                      public UebernehmenOffer {
public:
    // The shell must exist: the constructor registers through goShell without a check, under key,
    // kind and "pvx_" + key, and ticks item in the shell menu when one is given.
    RecordingTool(Log& log, std::string key, int kind = 1, std::string item = {})
        : log_(log), key_(std::move(key)), item_(std::move(item)) {
        goShell->REGISTERCHILD(this, key_, kind, "pvx_" + key_, 1);
        if (!item_.empty())
            goShell->menu()->CHECKITEM(SYMBOL(item_));
    }
    // A tool destroyed without CLOSE still unregisters.
    ~RecordingTool() override { leave(); }
    // The log entry comes before ENDWINDOW, so it is recorded even if ending the window closes it.
    void BUTBEENDEN() override {
        log_.push_back(key_ + " BUTBEENDEN");
        ENDWINDOW();
    }
    void CLOSE() override { leave(); }
    void SPRACHE() override { log_.push_back(key_ + " SPRACHE"); }
    void TOOLTIPNEU() override { log_.push_back(key_ + " TOOLTIPNEU"); }
    void FARBENNEU() override { log_.push_back(key_ + " FARBENNEU"); }
    void UEBERNEHMEN() override { log_.push_back(key_ + " UEBERNEHMEN"); }
    const std::string& key() const { return key_; }

private:
    // left_ makes CLOSE and the destructor remove the window only once. No removal happens once
    // the shell is gone, and the menu is only unticked while it still exists.
    void leave() {
        if (left_ || !goShell)
            return;
        left_ = true;
        goShell->REMOVECHILD(this);
        if (!item_.empty() && goShell->menu())
            goShell->menu()->UNCHECKITEM(SYMBOL(item_));
    }
    Log& log_;
    std::string key_;
    std::string item_;
    bool left_ = false;
};

// A registered window that offers none of the protocol's operations.
class PlainWindow : public DATAWINDOW {
public:
    // Registers like a tool but with kind 2 by default. It has no destructor of its own, so only
    // CLOSE unregisters it.
    explicit PlainWindow(const std::string& key, int kind = 2) {
        goShell->REGISTERCHILD(this, key, kind, "pvx_" + key, 2);
    }
    void CLOSE() override {
        if (goShell)
            goShell->REMOVECHILD(this);
    }
};

// What a notice box shows, its lines joined again.
inline std::string noticeText(WAITBOX* box) {
    // A missing or hidden box reads as empty. Line breaks become spaces and trailing spaces are
    // trimmed, so "one\ntwo\n" reads "one two".
    if (!box || !box->ISVISIBLE())
        return {};
    std::string text = box->shownText();
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

class ShellWindowTest : public ShellTest {
protected:
    void SetUp() override {
        // The help pages for German and English are copied from the source tree into the scratch
        // data folder.
        ShellTest::SetUp();
        // The real help pages.
        for (const char* language : {"ger", "eng"})
            for (const auto& f :
                 std::filesystem::directory_iterator(sourceResources() + "help/" + std::string(language)))
                copyFile(f.path().string(),
                         dataDir + "help/" + language + "/" + f.path().filename().string());
        // The folders must be in place before the shell is built.
        ASSERT_TRUE(folders());
        // The greeting and the exit question are switched off, so neither can stop a test.
        glGreeting = false;
        glConfirmExit = false;
        // Windows brought to the front are recorded in raised.
        setFrontBringer([this](WINDOW* w) { raised.push_back(w); });
        platform::setUrlOpener([this](const std::string& a) {
            urls.push_back(a);
            return true;
        });
        // The shell is built last, after every recorder is in place.
        shell = std::make_unique<WINSHELL>();
    }
    void TearDown() override {
        // Tools go first, while goShell still exists for them to unregister, then the main window,
        // then the shell. The handlers, tool makers and dialog openers a test may have set are
        // then cleared before the base fixture ends.
        tools.clear();
        main.reset();
        shell.reset();
        setFrontBringer({});
        platform::setUrlOpener({});
        platform::setPrinterSetupHandler({});
        setLanguageChooser({});
        for (const char* key :
             {"DATEIKONF", "NTV2", "SUMMULT", "AKTPAR", "KOORDSYS", "BEZSYS", "ELLIPSOID", "GPS", "EXTRAPAR"})
            setToolWindowMaker(key, {});
        for (const char* command : {"PROFARBENEINSTELLEN", "PROEDITOREINSTELLEN", "PRODRUCKEN",
                                    "PROSPEICHERN", "HILURHEBERHINWEIS"})
            setDialogOpener(command, {});
        gl3DMode = false;
        glFileMode = false;
        glFileRunning = false;
        ShellTest::TearDown();
    }

    // The main window is owned by the shell window; a second call replaces and destroys the first.
    RecordingMain& makeMain() {
        main = std::make_unique<RecordingMain>(shell.get(), log);
        return *main;
    }
    // The tool is shown at once and kept until TearDown.
    RecordingTool& addTool(const std::string& key, int kind = 1, const std::string& item = {}) {
        tools.push_back(std::make_unique<RecordingTool>(log, key, kind, item));
        tools.back()->SHOW();
        return *tools.back();
    }
    // Keys in the order the shell holds its child windows.
    std::vector<std::string> keys() const {
        std::vector<std::string> k;
        for (const CHILDENTRY& e : shell->childWindows()) k.push_back(e.key);
        return k;
    }
    bool checked(const char* item) const { return shell->menu()->ISCHECKED(SYMBOL(item)); }

    std::unique_ptr<WINSHELL> shell;
    std::unique_ptr<RecordingMain> main;
    std::vector<std::unique_ptr<RecordingTool>> tools;
    Log log;
    std::vector<WINDOW*> raised;
    std::vector<std::string> urls;
};

}  // namespace shelltest
