#include "shell/batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/text.h"
#include "platform/fileio.h"
#include "platform/runtime.h"
#include "shell/startup.h"
#include "shell/winshell.h"

const char* const kBatchFileName = "planovex.$$$";

bool glFileRunning = false;

namespace {

// The first occurrence of an ASCII word in any letter case.
std::size_t findNoCase(const std::string& text, const std::string& word) {
    return text::upperAscii(text).find(text::upperAscii(word));
}

struct Keyword {
    const char* text;
    BATCHCOMMAND command;
};
constexpr Keyword kKeywords[] = {
    {"$CONFIG", BATCHCOMMAND::CONFIG},     {"$RANGEOFF", BATCHCOMMAND::RANGEOFF},
    {"$RANGEON", BATCHCOMMAND::RANGEON},   {"$INPUT", BATCHCOMMAND::INPUT},
    {"$OUTPUT", BATCHCOMMAND::OUTPUT},     {"$RUN", BATCHCOMMAND::RUN},
    {"$MINIMIZE", BATCHCOMMAND::MINIMIZE}, {"$MAXIMIZE", BATCHCOMMAND::MAXIMIZE},
    {"$APPCLOSE", BATCHCOMMAND::APPCLOSE}, {"$BATCHRENAME", BATCHCOMMAND::BATCHRENAME},
};

std::string withoutTrailingSlash(const std::string& folder) {
    if (!folder.empty() && folder.back() == '/')
        return folder.substr(0, folder.size() - 1);
    return folder;
}

// Renames a file unless the new name exists already.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (to.empty() || platform::fileExists(to) || platform::isDirectory(to))
        return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Reads the whole file through a handle opened for reading (other programs
// may keep it open for writing); false when it cannot be opened or read.
bool readBatchFile(const std::string& path, std::string& content) {
    const platform::FileHandle h = platform::openFile(path, platform::FileAccess::read);
    if (h == platform::invalidFile)
        return false;
    content.clear();
    char buffer[4096];
    bool ok = true;
    for (;;) {
        const std::int64_t n = platform::readFile(h, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    platform::closeFile(h);
    return ok;
}

// What tells whether the file is still being written: its size and the time
// of its last change.
struct FileState {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    bool operator==(const FileState& o) const {
        return exists == o.exists && size == o.size && changed == o.changed;
    }
};

FileState fileState(const std::string& path) {
    FileState s;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return s;
    s.size = std::filesystem::file_size(path, ec);
    if (ec)
        return s;
    s.changed = std::filesystem::last_write_time(path, ec);
    s.exists = !ec;
    return s;
}

}  // namespace

// ---------------------------------------------------------------- grammar

std::string expandBatchValue(const std::string& value, const std::string& userDir) {
    if (const std::size_t at = findNoCase(value, "$USERPATH"); at != std::string::npos)
        return value.substr(0, at) + userDir + "UserData" + value.substr(at + 9);
    if (const std::size_t at = findNoCase(value, "$APPPATH"); at != std::string::npos)
        return value.substr(0, at) + withoutTrailingSlash(userDir) + value.substr(at + 8);
    if (value.find('/') == std::string::npos)
        return userDir + "UserData/" + value;
    return value;
}

BATCHLINE parseBatchLine(const std::string& raw, const std::string& userDir) {
    BATCHLINE result;
    std::string line = text::trimmed(raw, text::kBlankTab);
    if (line.find('$') == std::string::npos)
        return result;
    if (const std::size_t comment = line.find("//"); comment != std::string::npos)
        line = text::trimmedRight(line.substr(0, comment), text::kBlankTab);
    if (line.empty())
        return result;
    result.ignored = false;
    if (const std::size_t eq = line.find('='); eq != std::string::npos)
        result.value = expandBatchValue(text::trimmedLeft(line.substr(eq + 1), text::kBlankTab), userDir);
    const std::string upper = text::upperAscii(line);
    for (const Keyword& k : kKeywords) {
        if (upper.find(k.text) != std::string::npos) {
            result.command = k.command;
            break;
        }
    }
    return result;
}

// ---------------------------------------------------------------- lists

void BATCHLISTS::addInput(const std::string& value) {
    if (value.find_first_of("*?") == std::string::npos) {
        inputs.push_back(value);
        return;
    }
    const platform::PathParts mask = platform::splitPath(value);
    const std::string folder = mask.drive + mask.dir;
    for (const platform::DirEntry& e : platform::listDirectory(value, platform::attrNormal)) {
        inputs.push_back(folder + e.name);
        outputs.push_back(folder + platform::splitPath(e.name).name + ".out");
    }
}

void BATCHLISTS::addOutput(const std::string& value) {
    if (value.find("*.") == std::string::npos) {
        outputs.push_back(value);
        return;
    }
    const platform::PathParts mask = platform::splitPath(value);
    const std::string folder = mask.drive + mask.dir;
    std::string ext = value.find("*.*") != std::string::npos ? std::string() : mask.ext;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].find(".out") == std::string::npos || i >= inputs.size())
            continue;
        const platform::PathParts in = platform::splitPath(inputs[i]);
        if (ext.empty())
            ext = in.ext;
        outputs[i] = folder + in.name + ext;
    }
}

std::vector<BATCHLISTS::Pair> BATCHLISTS::pairs(int* unpaired) const {
    std::vector<Pair> result;
    int missing = 0;
    const std::size_t n = std::max(inputs.size(), outputs.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string in = i < inputs.size() ? inputs[i] : std::string();
        const std::string out = i < outputs.size() ? outputs[i] : std::string();
        if (!in.empty() && !out.empty())
            result.push_back({in, out});
        else if (!in.empty() || !out.empty())
            ++missing;
    }
    if (unpaired)
        *unpaired = missing;
    return result;
}

// ---------------------------------------------------------------- the poll

namespace {

// One poll of the batch file, its steps in the order they run: wait until
// the file has settled, read it, lock the program, run its lines, remove
// the file, unlock and report, and end the program when the file asked.
class BATCHRUN {
public:
    BATCHRUN(WINSHELL& shell, bool& polling) : shell_(shell), polling_(polling) {}

    void go() {
        if (!fileSettled() || !readFile())
            return;
        begin();
        for (const std::string& raw : text::splitLines(content_)) {
            const BATCHLINE line = parseBatchLine(raw, gcUserDir);
            if (line.ignored)
                continue;
            runLine(line);
            platform::pumpMessages();
        }
        removeFile();
        finish();
        closeProgramIfAsked();
    }

private:
    static MainBatchOffer* batchMain() { return dynamic_cast<MainBatchOffer*>(goMainWin); }
    std::string text(int n) const { return shell_.texts()(n); }
    static bool otherRunGoing() { return glBatchRunning || glFileRunning || !goMainWin; }

    // A file that another program is still writing must not run half: it
    // runs only when it has stayed unchanged for the quiet time. A file
    // older than that (one that waited for the start) runs at once.
    bool fileSettled() {
        const FileState seen = fileState(path_);
        if (!seen.exists)
            return false;
        const auto quiet = std::chrono::milliseconds(kBatchQuietMs);
        const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::filesystem::file_time_type::clock::now() - seen.changed);
        if (age >= quiet)
            return true;
        polling_ = true;
        // A time of change in the future (another clock) waits the quiet time.
        const long long wait = age.count() < 0 ? quiet.count() : (quiet - age).count();
        for (long long waited = 0; waited < wait; waited += 50) {
            platform::pumpMessages();
            pauseSleep(50);
        }
        polling_ = false;
        return !shell_.isDestroyed() && !otherRunGoing() && fileState(path_) == seen;
    }

    bool readFile() {
        if (readBatchFile(path_, content_))
            return true;
        if (goMsg)
            goMsg->MELDUNGFEHLER(text(shelltext::kBatchCannotOpen));
        return false;
    }

    // The program's controls are locked and the working mode shows the batch.
    void begin() {
        if (MainBatchOffer* main = batchMain())
            main->CONTROLZUGRIFF(false);
        glBatchRunning = true;
        if (goMsg) {
            goMsg->MELDUNGERFOLG(text(shelltext::kBatchRunning));
            goMsg->STATUSFEHLER(false);
        }
        shell_.SHOWMODUS();
    }

    void runLine(const BATCHLINE& line) {
        switch (line.command) {
            case BATCHCOMMAND::CONFIG:
                loadConfiguration(line.value);
                break;
            case BATCHCOMMAND::RANGEOFF:
            case BATCHCOMMAND::RANGEON:
                if (auto* main = dynamic_cast<MainSwitchOffer*>(goMainWin))
                    main->SETBEREICHSGRENZEN(line.command == BATCHCOMMAND::RANGEON);
                break;
            case BATCHCOMMAND::INPUT:
                lists_.addInput(line.value.value_or(std::string()));
                break;
            case BATCHCOMMAND::OUTPUT:
                lists_.addOutput(line.value.value_or(std::string()));
                break;
            case BATCHCOMMAND::RUN:
                runPairs();
                break;
            case BATCHCOMMAND::MINIMIZE:
                shell_.WINDOW::SHOW(platform::SW_SHOWMINIMIZED);
                break;
            case BATCHCOMMAND::MAXIMIZE:
                shell_.WINDOW::SHOW(platform::SW_SHOWNORMAL);
                break;
            case BATCHCOMMAND::APPCLOSE:
                appClose_ = true;
                break;
            case BATCHCOMMAND::BATCHRENAME:
                renameAsked_ = true;
                newName_ = line.value;
                break;
            case BATCHCOMMAND::none:
                break;
        }
    }

    // "$CONFIG": a configuration that could not be loaded is named in the
    // protocol, and the pairs after it do not run with the configuration
    // that happens to be in force.
    void loadConfiguration(const std::optional<std::string>& file) {
        MainBatchOffer* main = batchMain();
        if (!main)
            return;
        if (!file) {
            main->PROKONFLADEN(file);  // the open dialog asks
            return;
        }
        std::string why;
        if (main->LOADCONFIGURATION(*file, why)) {
            configMissing_.reset();
            return;
        }
        failed_ = true;
        configMissing_ = *file;
        main->PROTOKOLLZEILE(text(shelltext::kBatchConfigNotLoaded) + " " + (why.empty() ? *file : why));
    }

    // "$RUN": the entries without a partner are refused, then every pair
    // runs as the user would run it; the lists start empty again.
    void runPairs() {
        if (!runDone_) {
            runDone_ = true;
            if (MainBatchOffer* main = batchMain())
                main->DEACTIVATEDATEIEN();
        }
        for (std::size_t i = 0; i < std::max(lists_.inputs.size(), lists_.outputs.size()); ++i) {
            const std::string in = i < lists_.inputs.size() ? lists_.inputs[i] : std::string();
            const std::string out = i < lists_.outputs.size() ? lists_.outputs[i] : std::string();
            if (in.empty() != out.empty()) {
                failed_ = true;
                logRefusal(in, out, text(shelltext::kBatchFilesMissing));
            }
        }
        for (const BATCHLISTS::Pair& pair : lists_.pairs()) {
            if (!runPair(pair)) {
                failed_ = true;
                break;
            }
        }
        lists_.clear();
    }

    // One pair; false when no main window is left to run it. A pair that
    // ran, or was refused by the main window, pumps the messages after it.
    bool runPair(const BATCHLISTS::Pair& pair) {
        MainBatchOffer* main = batchMain();
        if (!main)
            return false;
        // The refusal's own notice says why; the protocol gets it. The
        // error flag is kept in failed_ while it tells this.
        if (goMsg && goMsg->STATUSFEHLER())
            failed_ = true;
        if (goMsg)
            goMsg->STATUSFEHLER(false);
        if (configMissing_) {
            failed_ = true;
            logRefusal(pair.input, pair.output, text(shelltext::kBatchNoConfig) + " " + *configMissing_);
            return true;
        }
        bool taken = main->ACTIVATEDATEIQ(pair.input);
        if (taken && (main = batchMain()))
            taken = main->ACTIVATEDATEIZ(pair.output);
        if (!taken) {
            failed_ = true;
            const bool told = goMsg && goMsg->STATUSFEHLER();
            logRefusal(pair.input, pair.output, told ? goMsg->GETFEHLER() : text(shelltext::kBatchNameRefused));
        } else if ((main = batchMain())) {
            main->BUTBERECHNEN();
        }
        if (goMsg && goMsg->STATUSFEHLER())
            failed_ = true;
        platform::pumpMessages();
        return true;
    }

    // The batch's own refusals go to the protocol, which no run reports.
    void logRefusal(const std::string& input, const std::string& output, const std::string& why) {
        if (MainBatchOffer* main = batchMain())
            main->PROTOKOLLZEILE(text(shelltext::kBatchPairNotRun) + " " + (input.empty() ? "-" : input) +
                                 " -> " + (output.empty() ? "-" : output) + ": " + why);
    }

    // The file goes, so that its commands never run twice.
    void removeFile() {
        if (!renameAsked_ || !newName_ || !renameWithoutReplacing(path_, *newName_))
            platform::eraseFile(path_);
    }

    void finish() {
        glBatchRunning = false;
        anyError_ = failed_ || (goMsg && goMsg->STATUSFEHLER());
        // The interface is unlocked first: that may bring the program's
        // window to the front, and the end notice must stay on top of it.
        if (MainBatchOffer* main = batchMain())
            main->CONTROLZUGRIFF(true);
        if (!goMsg)
            return;
        if (anyError_) {
            goMsg->HIDEFEHLER();
            goMsg->MELDUNGFEHLER(text(shelltext::kBatchFailed));
        } else {
            goMsg->MELDUNGERFOLG(text(shelltext::kBatchDone));
        }
    }

    // "$APPCLOSE": the program that wrote the file learns from the exit
    // status.
    void closeProgramIfAsked() {
        if (!appClose_ || shell_.isDestroyed())
            return;
        setEndStatus(anyError_ ? kExitBatchError : 0);
        glBatchRunning = true;
        shell_.PROBEENDEN();
        glBatchRunning = false;
    }

    WINSHELL& shell_;
    bool& polling_;
    const std::string path_ = gcUserDir + kBatchFileName;
    std::string content_;
    BATCHLISTS lists_;
    bool runDone_ = false;
    bool appClose_ = false;
    bool renameAsked_ = false;
    std::optional<std::string> newName_;
    // Failures that no notice of the main window has flagged: pairs without
    // a partner, names the main window refused, configurations not loaded.
    bool failed_ = false;
    bool anyError_ = false;
    // The configuration of the last "$CONFIG" that could not be loaded;
    // none once one was loaded.
    std::optional<std::string> configMissing_;
};

}  // namespace

void WINSHELL::BATCHWORK() {
    if (glBatchRunning || glFileRunning || !goMainWin || batchPolling_)
        return;
    BATCHRUN(*this, batchPolling_).go();
}
