// The language table, the default language and the shell's texts.
//
// gaLanguages (foundation/globals.h) is built once per run from the
// language files "pvx_???.lng" of the program data folder; the default
// language follows the user's language (the locale of the environment),
// or the system's default language when the user's is neutral. The shell
// relabels its caption, menu and help pages from the current language.
#pragma once

#include <string>
#include <vector>

#include "foundation/language.h"

// SPRACHENLADEN: gaLanguages := the table of the language files in
// gcProgDataDir (the fallback row "???" when none is usable).
void loadLanguageTable();

// SPRACHEZUWEISEN: the default language code for the user's primary
// language identifier (the system's when the user's is 0), mapped and
// checked against gaLanguages.
std::string defaultLanguage();
std::string defaultLanguage(int userPrimaryId, int systemPrimaryId);

// The primary language identifier of the system's default language (the
// LANG of /etc/locale.conf or /etc/default/locale), 0 when unknown.
int systemPrimaryLanguageId();
// The same for one locale name ("de_DE.UTF-8", "fr"); 0 for "C", "POSIX"
// and names of no known language.
int primaryIdOfLocale(const std::string& localeName);

// The shell's 100 numbered texts (section WINSHELL_STRING).
LanguageTexts shellTexts();
// The shell's caption: gcProductTitle, a blank, gcVersion.
std::string shellCaption();

// The help page set of a language in the user folder: "help/ger/" for
// "ger", "help/eng/" for every other language.
std::string helpFolder(const std::string& language);
