#include "shell/batch.h"

#include <cstdio>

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

std::int64_t fileSize(const std::string& path) {
    const std::vector<platform::DirEntry> entries = platform::listDirectory(path, platform::attrNormal);
    return entries.empty() ? -1 : static_cast<std::int64_t>(entries.front().size);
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
    const std::string word = text::upperAscii(line.substr(0, line.find_first_of(" \t=")));
    for (const Keyword& k : kKeywords) {
        if (word == k.text) {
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
    const std::string path = gcUserDir + kBatchFileName;
    const std::int64_t size = fileSize(path);
    if (size < 0) {
        batchSizeSeen_.reset();
        return;
    }
    // A file that is still growing waits for the next poll.
    if (!batchSizeSeen_ || *batchSizeSeen_ != size) {
        batchSizeSeen_ = size;
        return;
    }
    std::string content;
    if (!readBatchFile(path, content)) {
        if (goMsg)
            goMsg->MELDUNGFEHLER(_ASPR(13));
        return;
    }
    batchSizeSeen_.reset();

    auto batchMain = [] { return dynamic_cast<MainBatchOffer*>(goMainWin); };
    if (MainBatchOffer* main = batchMain())
        main->CONTROLZUGRIFF(false);
    glBatchRunning = true;
    if (goMsg) {
        goMsg->MELDUNGERFOLG(_ASPR(14));
        goMsg->STATUSFEHLER(false);
    }
    SHOWMODUS();

    BATCHLISTS lists;
    bool runDone = false;
    bool appClose = false;
    std::optional<std::string> newName;
    bool renameAsked = false;
    // Failures that no notice of the main window has flagged: pairs without
    // a partner and names the main window refused.
    bool failed = false;

    for (const std::string& raw : text::splitLines(content)) {
        const BATCHLINE line = parseBatchLine(raw, gcUserDir);
        if (line.ignored)
            continue;
        switch (line.command) {
            case BATCHCOMMAND::CONFIG:
                if (MainBatchOffer* main = batchMain())
                    main->PROKONFLADEN(line.value);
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
                int unpaired = 0;
                for (const BATCHLISTS::Pair& pair : lists.pairs(&unpaired)) {
                    MainBatchOffer* main = batchMain();
                    if (!main) {
                        failed = true;
                        break;
                    }
                    if (!main->ACTIVATEDATEIQ(pair.input) || !(main = batchMain()) ||
                        !main->ACTIVATEDATEIZ(pair.output)) {
                        failed = true;
                    } else if ((main = batchMain())) {
                        main->BUTBERECHNEN();
                    }
                    platform::pumpMessages();
                }
                if (unpaired > 0)
                    failed = true;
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
    if (goMsg) {
        if (goMsg->STATUSFEHLER() || failed) {
            goMsg->HIDEFEHLER();
            goMsg->MELDUNGFEHLER(_ASPR(16));
        } else {
            goMsg->MELDUNGERFOLG(_ASPR(15));
        }
    }
    if (MainBatchOffer* main = batchMain())
        main->CONTROLZUGRIFF(true);

    if (appClose && !isDestroyed()) {
        glBatchRunning = true;
        PROBEENDEN();
        glBatchRunning = false;
    }
}
