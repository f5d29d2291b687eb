#include "foundation/inifiles.h"

#include "foundation/strings.h"

#include <vector>

#include "foundation/text.h"
#include "platform/profile.h"

std::string GETINISTRING(const std::string& cSection, const std::string& cKey, const std::string& cFile,
                         std::size_t nBufLen) {
    std::string value = platform::readProfileString(cSection, cKey, "", nBufLen, cFile);
    std::size_t nul = value.find('\0');
    if (nul != std::string::npos)
        value.resize(nul);
    return text::trimmed(value);
}

bool WRITEINISTRING(const std::string& cSection, const std::string& cKey, const std::string& cValue,
                    const std::string& cFile) {
    std::string names = platform::readProfileString(std::nullopt, std::nullopt, "", 2048, cFile);
    bool isNew = !names.empty() && !text::containsNoCase(names, cSection);
    return platform::writeProfileString(cSection, cKey, cValue, cFile, isNew);
}

bool WRITEINIENTRIES(const std::string& cSection, const std::vector<std::pair<std::string, std::string>>& aEntries,
                     const std::string& cFile) {
    std::string names = platform::readProfileString(std::nullopt, std::nullopt, "", 2048, cFile);
    bool isNew = !names.empty() && !text::containsNoCase(names, cSection);
    return platform::writeProfileEntries(cSection, aEntries, cFile, isNew);
}

ARRAY GETINISECTION(const std::string& cSection, const std::string& cFile, std::size_t nBufLen) {
    std::string buf = platform::readProfileSection(cSection, nBufLen, cFile);
    std::size_t count = buf.size();
    if (count == 0 || nBufLen < 2 || count >= nBufLen - 2)
        return nullptr;
    // Entries separated by 0x7F instead of NUL; a 0x7F of their own
    // becomes "?". The last entry's closing NUL ends the text.
    std::string text = buf.substr(0, count - 1);
    for (char& c : text) {
        if (c == '\x7F')
            c = '?';
        else if (c == '\0')
            c = '\x7F';
    }
    ARRAY result;
    std::vector<std::string> pieces;
    splitTokenRuns(text, "\x7F", 100, pieces);
    for (const std::string& piece : pieces) {
        std::size_t eq = piece.find('=');
        if (eq == std::string::npos)
            continue;
        if (!result)
            result = makeArray();
        result->push_back(
            USUAL(makeArrayOf({text::trimmed(piece.substr(eq + 1)), text::trimmed(piece.substr(0, eq))})));
    }
    return result;
}
