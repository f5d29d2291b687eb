#include "shell/batch.h"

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

void WINSHELL::BATCHWORK() {
    if (glBatchRunning || glFileRunning)
        return;
    if (!goMainWin)
        return;
    if (batchPolling_)
        return;
    const std::string path = gcUserDir + kBatchFileName;
    const FileState seen = fileState(path);
    if (!seen.exists)
        return;
    // A file that another program is still writing must not run half: it
    // runs only when it has stayed unchanged for the quiet time. A file
    // older than that (one that waited for the start) runs at once.
    const auto quiet = std::chrono::milliseconds(kBatchQuietMs);
    const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::filesystem::file_time_type::clock::now() - seen.changed);
    if (age < quiet) {
        batchPolling_ = true;
        // A time of change in the future (another clock) waits the quiet time.
        const long long wait = age.count() < 0 ? quiet.count() : (quiet - age).count();
        for (long long waited = 0; waited < wait; waited += 50) {
            platform::pumpMessages();
            pauseSleep(50);
        }
        batchPolling_ = false;
        if (isDestroyed() || glBatchRunning || glFileRunning || !goMainWin || !(fileState(path) == seen))
            return;
    }
    std::string content;
    if (!readBatchFile(path, content)) {
        if (goMsg)
            goMsg->MELDUNGFEHLER(_ASPR(shelltext::kBatchCannotOpen));
        return;
    }

    auto batchMain = [] { return dynamic_cast<MainBatchOffer*>(goMainWin); };
    // The batch's own refusals go to the protocol, which no run reports.
    auto logRefusal = [&](const std::string& input, const std::string& output, const std::string& why) {
        if (MainBatchOffer* main = batchMain())
            main->PROTOKOLLZEILE(_ASPR(shelltext::kBatchPairNotRun) + " " + (input.empty() ? "-" : input) +
                                 " -> " + (output.empty() ? "-" : output) + ": " + why);
    };
    if (MainBatchOffer* main = batchMain())
        main->CONTROLZUGRIFF(false);
    glBatchRunning = true;
    if (goMsg) {
        goMsg->MELDUNGERFOLG(_ASPR(shelltext::kBatchRunning));
        goMsg->STATUSFEHLER(false);
    }
    SHOWMODUS();

    BATCHLISTS lists;
    bool runDone = false;
    bool appClose = false;
    std::optional<std::string> newName;
    bool renameAsked = false;
    // Failures that no notice of the main window has flagged: pairs without
    // a partner, names the main window refused, configurations not loaded.
    bool failed = false;
    // The configuration of the last "$CONFIG" that could not be loaded;
    // none once one was loaded.
    std::optional<std::string> configMissing;

    for (const std::string& raw : text::splitLines(content)) {
        const BATCHLINE line = parseBatchLine(raw, gcUserDir);
        if (line.ignored)
            continue;
        switch (line.command) {
            case BATCHCOMMAND::CONFIG:
                if (MainBatchOffer* main = batchMain()) {
                    if (!line.value) {
                        main->PROKONFLADEN(line.value);  // the open dialog asks
                        break;
                    }
                    // A configuration that could not be loaded is named in
                    // the protocol, and the pairs after it do not run with
                    // the configuration that happens to be in force.
                    std::string why;
                    if (main->LOADCONFIGURATION(*line.value, why)) {
                        configMissing.reset();
                    } else {
                        failed = true;
                        configMissing = *line.value;
                        main->PROTOKOLLZEILE(_ASPR(shelltext::kBatchConfigNotLoaded) + " " +
                                             (why.empty() ? *line.value : why));
                    }
                }
                break;
            case BATCHCOMMAND::RANGEOFF:
            case BATCHCOMMAND::RANGEON:
                if (auto* main = dynamic_cast<MainSwitchOffer*>(goMainWin))
                    main->SETBEREICHSGRENZEN(line.command == BATCHCOMMAND::RANGEON);
                break;
            case BATCHCOMMAND::INPUT:
                lists.addInput(line.value.value_or(std::string()));
                break;
            case BATCHCOMMAND::OUTPUT:
                lists.addOutput(line.value.value_or(std::string()));
                break;
            case BATCHCOMMAND::RUN: {
                if (!runDone) {
                    runDone = true;
                    if (MainBatchOffer* main = batchMain())
                        main->DEACTIVATEDATEIEN();
                }
                for (std::size_t i = 0; i < std::max(lists.inputs.size(), lists.outputs.size()); ++i) {
                    const std::string in = i < lists.inputs.size() ? lists.inputs[i] : std::string();
                    const std::string out = i < lists.outputs.size() ? lists.outputs[i] : std::string();
                    if (in.empty() != out.empty()) {
                        failed = true;
                        logRefusal(in, out, _ASPR(shelltext::kBatchFilesMissing));
                    }
                }
                for (const BATCHLISTS::Pair& pair : lists.pairs()) {
                    MainBatchOffer* main = batchMain();
                    if (!main) {
                        failed = true;
                        break;
                    }
                    // The refusal's own notice says why; the protocol gets it.
                    // The error flag is kept in failed while it tells this.
                    if (goMsg && goMsg->STATUSFEHLER())
                        failed = true;
                    if (goMsg)
                        goMsg->STATUSFEHLER(false);
                    if (configMissing) {
                        failed = true;
                        logRefusal(pair.input, pair.output,
                                   _ASPR(shelltext::kBatchNoConfig) + " " + *configMissing);
                        continue;
                    }
                    bool taken = main->ACTIVATEDATEIQ(pair.input);
                    if (taken && (main = batchMain()))
                        taken = main->ACTIVATEDATEIZ(pair.output);
                    if (!taken) {
                        failed = true;
                        const bool told = goMsg && goMsg->STATUSFEHLER();
                        logRefusal(pair.input, pair.output,
                                   told ? goMsg->GETFEHLER() : _ASPR(shelltext::kBatchNameRefused));
                    } else if ((main = batchMain())) {
                        main->BUTBERECHNEN();
                    }
                    if (goMsg && goMsg->STATUSFEHLER())
                        failed = true;
                    platform::pumpMessages();
                }
                lists.clear();
                break;
            }
            case BATCHCOMMAND::MINIMIZE:
                WINDOW::SHOW(platform::SW_SHOWMINIMIZED);
                break;
            case BATCHCOMMAND::MAXIMIZE:
                WINDOW::SHOW(platform::SW_SHOWNORMAL);
                break;
            case BATCHCOMMAND::APPCLOSE:
                appClose = true;
                break;
            case BATCHCOMMAND::BATCHRENAME:
                renameAsked = true;
                newName = line.value;
                break;
            case BATCHCOMMAND::none:
                break;
        }
        platform::pumpMessages();
    }

    // The file goes, so that its commands never run twice.
    if (!renameAsked || !newName || !renameWithoutReplacing(path, *newName))
        platform::eraseFile(path);

    glBatchRunning = false;
    const bool anyError = failed || (goMsg && goMsg->STATUSFEHLER());
    // The interface is unlocked first: that may bring the program's window
    // to the front, and the end notice must stay on top of it.
    if (MainBatchOffer* main = batchMain())
        main->CONTROLZUGRIFF(true);
    if (goMsg) {
        if (anyError) {
            goMsg->HIDEFEHLER();
            goMsg->MELDUNGFEHLER(_ASPR(shelltext::kBatchFailed));
        } else {
            goMsg->MELDUNGERFOLG(_ASPR(shelltext::kBatchDone));
        }
    }

    if (appClose && !isDestroyed()) {
        // The program that wrote the file learns from the exit status.
        setEndStatus(anyError ? kExitBatchError : 0);
        glBatchRunning = true;
        PROBEENDEN();
        glBatchRunning = false;
    }
}
