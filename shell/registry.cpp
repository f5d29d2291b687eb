/*
 * Keeps the registry gaChildWindows and the shell's operations on it. Windows enter through
 * REGISTERCHILD only between WININIT and WINEXIT, leave through REMOVECHILD, and are found by key
 * (WINGET) or by position (WININDEX). The broadcasts walk the list and send an operation only to
 * entries whose window implements its interface, optionally filtered by kind. FENSTEROEFFNEN
 * reopens the tool windows named in the "FensOffen" setting by running their menu commands. It
 * then raises the shell and, when constants or multipliers are on, brings up the SUMMULT window.
 */
#include "shell/registry.h"

#include "foundation/inifiles.h"
#include "foundation/strings.h"
#include "foundation/text.h"
#include "platform/runtime.h"
#include "platform/widgetops.h"
#include "platform/window.h"
#include "shell/config.h"
#include "shell/protocol.h"
#include "shell/winshell.h"

namespace {

// This is a function-local static, so the slot exists before its first use; while it is empty,
// bringToFront falls back to the platform raise.
std::function<void(WINDOW*)>& frontBringer() {
    static std::function<void(WINDOW*)> bringer;
    return bringer;
}

// The tool windows that "FensOffen" may name, with the menu command that
// opens (or closes) each. The command runs by its name, so that a command
// put in place of the shell's own is the one that runs.
struct Reopener {
    const char* key;
    const char* command;
};
constexpr Reopener kReopeners[] = {
    {"DATEIKONF", "PRODATEIPARAMETER"},
    {"BEZSYS", "PROUSERBEZUGSSYSTEM"},
    {"KOORDSYS", "PROUSERKOORDSYSTEM"},
    {"ELLIPSOID", "PROUSERELLIPSOID"},
    {"AKTPAR", "PROAKTUELLEPARAMETER"},
    {"EXTRAPAR", "PROEXTRAPARAMETER"},
    {"SUMMULT", "PROSUMMULT"},
    {"GPS", "PROGPS"},
    {"NTV2", "PRONTV2"},
};

// One walk from the first entry to the last; the count is read anew before
// each step.
template <class Offer, class Send>
void walk(const CHILDWINDOWS& windows, bool (*wanted)(const CHILDENTRY&), Send send) {
    for (int n = 1; n <= windows.count(); ++n) {
        const CHILDENTRY* e = windows.at(n);
        // An entry with a null window is passed over, and so is an entry that the filter rejects;
        // a null filter accepts every entry.
        if (!e || !e->window || (wanted && !wanted(*e)))
            continue;
        // A window that does not implement Offer gives null from dynamic_cast and is passed over.
        if (auto* offer = dynamic_cast<Offer*>(e->window))
            send(*offer);
    }
}

// This is the FARBENNEU filter: tool dialogs and viewer windows, but not fractal windows (kind 3).
bool kindOneOrTwo(const CHILDENTRY& e) {
    return e.kind == 1 || e.kind == 2;
}
bool kindOne(const CHILDENTRY& e) {
    return e.kind == 1;
}

}  // namespace

// ---------------------------------------------------------------- the list

void CHILDWINDOWS::add(WINDOW* window, const std::string& key, int kind, const std::string& imageName,
                       int printKind) {
    entries_.push_back({window, key, kind, imageName, printKind});
}

bool CHILDWINDOWS::remove(const WINDOW* window) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // Only the first matching entry is erased; returning right after erase means the
        // invalidated iterator is never advanced.
        if (it->window == window) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

WINDOW* CHILDWINDOWS::find(const std::string& key) const {
    for (const CHILDENTRY& e : entries_)
        if (e.key == key)
            return e.window;
    return nullptr;
}

const CHILDENTRY* CHILDWINDOWS::at(int n) const {
    // Position 1 maps to entries_[0] and count() to the last entry; 0, a negative n or one past
    // the end gives null.
    if (n < 1 || n > count())
        return nullptr;
    return &entries_[static_cast<std::size_t>(n - 1)];
}

void bringToFront(WINDOW* window) {
    // An installed bringer replaces the platform call entirely and receives even a null window.
    if (frontBringer()) {
        frontBringer()(window);
        return;
    }
    if (window)
        platform::raiseAndActivate(*window);
}

void setFrontBringer(std::function<void(WINDOW*)> bringer) {
    frontBringer() = std::move(bringer);
}

void broadcastSPRACHE(const CHILDWINDOWS& windows) {
    walk<SpracheOffer>(windows, nullptr, [](SpracheOffer& w) { w.SPRACHE(); });
}

void broadcastTOOLTIPNEU(const CHILDWINDOWS& windows) {
    walk<TooltipNeuOffer>(windows, nullptr, [](TooltipNeuOffer& w) { w.TOOLTIPNEU(); });
}

void broadcastFARBENNEU(const CHILDWINDOWS& windows) {
    walk<FarbenNeuOffer>(windows, kindOneOrTwo, [](FarbenNeuOffer& w) { w.FARBENNEU(); });
}

void broadcastUEBERNEHMEN(const CHILDWINDOWS& windows) {
    walk<UebernehmenOffer>(windows, kindOne, [](UebernehmenOffer& w) { w.UEBERNEHMEN(); });
}

// ---------------------------------------------------------------- the shell's operations

WINSHELL& WINSHELL::WININIT() {
    // This only drops entries left from earlier; the windows themselves are not owned by the list
    // and are left alone.
    gaChildWindows.clear();
    registryOpen_ = true;
    return *this;
}

WINSHELL& WINSHELL::WINEXIT() {
    gaChildWindows.clear();
    registryOpen_ = false;
    return *this;
}

WINSHELL& WINSHELL::REGISTERCHILD(WINDOW* window, const std::string& key, int kind,
                                  const std::string& imageName, int printKind) {
    // Outside WININIT/WINEXIT a registration is dropped without notice, so WINGET will not find
    // that window.
    if (registryOpen_)
        gaChildWindows.add(window, key, kind, imageName, printKind);
    return *this;
}

WINSHELL& WINSHELL::REMOVECHILD(WINDOW* window) {
    gaChildWindows.remove(window);
    // The newest remaining entry is raised; when the list is now empty, nothing is raised.
    if (!gaChildWindows.empty())
        bringToFront(gaChildWindows.entries().back().window);
    return *this;
}

bool WINSHELL::WINGET(const std::string& key, WINDOW** window) const {
    WINDOW* found = gaChildWindows.find(key);
    if (!found)
        return false;
    // The window pointer may be null when the caller only asks whether the key is registered.
    if (window)
        *window = found;
    return true;
}

AktualisierenOffer* extraValuesWindow() {
    WINDOW* window = nullptr;
    // The lookup is repeated on every call. The result is null with no shell, with no "EXTRAPAR"
    // entry, or when that window does not implement AktualisierenOffer.
    if (!goShell || !goShell->WINGET("EXTRAPAR", &window))
        return nullptr;
    return dynamic_cast<AktualisierenOffer*>(window);
}

bool WINSHELL::WININDEX(int n, WINDOW** window, std::string* key, int* kind, std::string* imageName,
                        int* printKind) const {
    const CHILDENTRY* e = gaChildWindows.at(n);
    if (!e)
        return false;
    if (window)
        *window = e->window;
    if (key)
        *key = e->key;
    if (kind)
        *kind = e->kind;
    if (imageName)
        *imageName = e->imageName;
    if (printKind)
        *printKind = e->printKind;
    return true;
}

std::vector<std::string> WINSHELL::openToolKeys() const {
    std::vector<std::string> keys;
    for (const CHILDENTRY& e : gaChildWindows.entries())
        if (e.kind == 1 && e.window && !e.window->ISICONIC())
            keys.push_back(e.key);
    return keys;
}

void WINSHELL::FENSTEROEFFNEN() {
    const std::string open = text::trimmed(GETINISTRING("Config", "FensOffen", configFile()));
    // For example, "BEZSYS GPS" yields the tokens "BEZSYS" and "GPS"; a token that is not in
    // kReopeners is ignored.
    const ARRAY tokens = FASTTOKENSEPARRAY3(open, " ", 30);
    if (tokens) {
        for (const USUAL& token : *tokens) {
            // Messages are pumped before each reopen. If the shell was destroyed meanwhile, the
            // method returns at once, skipping the raise and the SUMMULT step.
            platform::pumpMessages();
            if (isDestroyed())
                return;
            for (const Reopener& r : kReopeners) {
                if (token.asString() == r.key) {
                    // A key named twice runs its command twice.
                    runCommand(r.command);
                    break;
                }
            }
        }
    }
    bringToFront(this);
    const auto* state = dynamic_cast<const CONSTANTSSTATE*>(goMainWin);
    // An open SUMMULT window is raised; otherwise its command is run to open it.
    if (state && state->constantsOrMultipliersOn()) {
        WINDOW* window = nullptr;
        if (WINGET("SUMMULT", &window))
            bringToFront(window);
        else
            runCommand("PROSUMMULT");
    }
}
