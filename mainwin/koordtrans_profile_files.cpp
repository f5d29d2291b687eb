// DTAKOORDTRANS: configuration files ("*.kna"). A file holds one
// main-window profile under a name that the user chooses:
//
//   line 1       "PLANOVEX KNA"
//   lines 2-31   one pair per line: the key padded with blanks to 20
//                characters, then the value as it stands
//
// ANSI text, every line ended by CR LF; LF alone is read as well. A file
// from elsewhere is untrusted: a wrong first line refuses it, any pair
// line is taken for what it is and the profile reader checks each value.


#include "foundation/codepages.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/text.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_profile_format.h"
#include "mainwin/koordtrans_texts.h"
#include "platform/fileio.h"
#include "shell/config.h"
#include "shell/dlgkonfig.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

const char* const kKindLine = "PLANOVEX KNA";
constexpr std::size_t kKeyWidth = 20;
// A written file has about 2 KB; anything much larger is no settings file
// and is not read into memory.
constexpr std::int64_t kMaxFileSize = 1 << 20;

std::string fileText(const DTAKOORDTRANS::PROFILLISTE& list) {
    std::string text = std::string(kKindLine) + "\r\n";
    // A line break inside a value would split its line and make the rest of
    // it a pair of its own: it is written as a blank.
    for (const auto& [key, value] : list)
        text += profilefmt::padCut(text::oneLine(key), std::max(kKeyWidth, key.size())) + text::oneLine(value) +
                "\r\n";
    return text;
}

// Writes the file through a temporary file in the same folder, so that a
// failed write never leaves half a file in place of a good one.

enum class ReadResult { ok, cannotOpen, notSettings };

ReadResult readWhole(const std::string& path, std::string& text) {
    switch (platform::readFileLimited(path, static_cast<std::size_t>(kMaxFileSize), text)) {
    case platform::LimitedRead::ok:
        return ReadResult::ok;
    case platform::LimitedRead::tooLarge:
        return ReadResult::notSettings;
    default:
        return ReadResult::cannotOpen;
    }
}

void reportFileError(const std::string& file, const std::string& text) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(CONVUTF82ANSI(file) + ": " + text);
}

}  // namespace

void DTAKOORDTRANS::PROKONFSICHERN(const std::string& cDescription) {
    const std::string file =
        settingsFileToSave(this, "*.kna", gcProductTitle + " -- " + _ASPRACHE(koordtexts::kSaveCaption),
                           {"*.kna", "*.*"}, {_ASPRACHE(koordtexts::kFilterKna), _ASPRACHE(koordtexts::kFilterAll)});
    if (file.empty())
        return;
    // The profile carries the new description; it stays only when the
    // file could be written.
    const std::string previous = _CHKOM;
    _CHKOM = cDescription;
    if (!platform::replaceFileContents(file, fileText(PROFILPRG2ARRAY()))) {
        _CHKOM = previous;
        reportFileError(file, _ASPRACHE(koordtexts::kCannotOpen));
    }
}

std::string DTAKOORDTRANS::PROKONFLADEN(const std::optional<std::string>& cFile) {
    std::string file = cFile.value_or(std::string());
    if (file.empty()) {
        file = settingsFileToLoad(this, "*.kna", gcProductTitle + " -- " + _ASPRACHE(koordtexts::kLoadCaption),
                                  {"*.kna", "*.*"},
                                  {_ASPRACHE(koordtexts::kFilterKna), _ASPRACHE(koordtexts::kFilterAll)});
        if (file.empty())
            return _CHKOM;
    }
    std::string why;
    loadConfiguration(file, why);
    return _CHKOM;
}

bool DTAKOORDTRANS::LOADCONFIGURATION(const std::string& cFile, std::string& why) {
    why.clear();
    return loadConfiguration(cFile, why);
}

bool DTAKOORDTRANS::loadConfiguration(const std::string& file, std::string& why) {
    // The next dialog starts where this file lies, also for a name that
    // the batch file passed.
    std::string folder;
    GETPATHCOMPONENTS(file, &folder);
    if (!folder.empty())
        gcConfigDir = folder;

    auto refuse = [&](int text) {
        why = CONVUTF82ANSI(file) + ": " + _ASPRACHE(text);
        reportFileError(file, _ASPRACHE(text));
        return false;
    };
    std::string text;
    switch (readWhole(file, text)) {
    case ReadResult::cannotOpen:
        return refuse(koordtexts::kCannotOpen);
    case ReadResult::notSettings:
        return refuse(koordtexts::kNoSettingsFile);
    case ReadResult::ok:
        break;
    }
    const std::vector<std::string> lines = text::splitLines(text);
    if (lines.empty() || lines.front() != kKindLine)
        return refuse(koordtexts::kNoSettingsFile);
    PROFILLISTE list;
    list.reserve(lines.size() - 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        list.emplace_back(text::trimmedRight(line.substr(0, kKeyWidth)),
                          line.size() > kKeyWidth ? line.substr(kKeyWidth) : std::string());
    }
    PROFILARRAY2PRG(list);
    if (goShell)
        broadcastUEBERNEHMEN(goShell->registry());
    return true;
}
