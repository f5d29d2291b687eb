/*
 * Fills and queries the language state: the language table built from the program data folder, the
 * default language taken from the user's or else the system's primary language identifier, the
 * shell's texts and caption, and the help folder per language.
 */
#include "shell/languages.h"

#include <fstream>

#include "foundation/codepages.h"
#include "foundation/globals.h"
#include "foundation/text.h"
#include "shell/startup.h"

void loadLanguageTable() {
    gaLanguages = buildLanguageTable(gcProgDataDir);
}

std::string defaultLanguage() {
    return defaultLanguage(userPrimaryLanguageId(), systemPrimaryLanguageId());
}

std::string defaultLanguage(int userPrimaryId, int systemPrimaryId) {
    // A user identifier of 0 counts as neutral, so the system's identifier decides.
    const int id = userPrimaryId != 0 ? userPrimaryId : systemPrimaryId;
    return languageForPrimaryId(id, gaLanguages);
}

int primaryIdOfLocale(const std::string& localeName) {
    std::string name = localeName;
    // A value written in double quotes in a locale file loses its quotes before it is checked.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    if (name.size() < 2 || name == "C" || name.rfind("C.", 0) == 0 || name == "POSIX")
        return 0;
    if (name.size() > 2 && name[2] != '_' && name[2] != '.' && name[2] != '@')
        return 0;  // three-letter codes have no Windows identifier here
    // Only a two-letter code standing alone or before '_', '.' or '@' counts, so "de_DE.UTF-8" and
    // "fr" pass but a three-letter code gives 0; the mask keeps the low ten bits, the
    // primary-language part of a Windows language identifier.
    return LANG2LANGID(name.substr(0, 2)) & 0x3FF;
}

int systemPrimaryLanguageId() {
    // The first file that has a LANG= line decides, even when its value maps to 0; a file that is
    // missing or has no such line passes on to the next.
    for (const char* file : {"/etc/locale.conf", "/etc/default/locale"}) {
        std::ifstream in(file);
        std::string line;
        while (text::readLine(in, line)) {
            if (line.rfind("LANG=", 0) == 0)
                return primaryIdOfLocale(line.substr(5));
        }
    }
    return 0;
}

LanguageTexts shellTexts() {
    return GETSPRACHFILETEXT("WINSHELL");
}

std::string shellCaption() {
    return gcProductTitle + " " + gcVersion;
}

std::string helpFolder(const std::string& language) {
    // Any language but "ger" gets the English page set.
    return gcUserDir + (language == "ger" ? "help/ger/" : "help/eng/");
}
