// The program-wide state that the foundation services read and the shell
// sets up at start: the language table, the current language, the program
// data and user folders, the notification service and the help display.
// Each is defined once, here.
#pragma once

#include <functional>
#include <string>
#include <vector>

class DLGMSG;

// One usable language file: a row of the language table.
struct LANGUAGEROW {
    std::string code;      // language code, three lower-case letters ("ger", "eng")
    int number = 2;        // 1 for "ger", 2 for every other code
    std::string path;      // full path of the language file
    std::string name;      // display name ("LANG_TEXT")
    int codePage = 0;      // code page of the file's texts, 0 = no conversion
    bool confirm = false;  // warn before switching to this language
};

// The language table, in the order of the folder listing; built at start
// (buildLanguageTable, language.h) and read by the language look-ups.
extern std::vector<LANGUAGEROW> gaLanguages;
// The current user-interface language code; "eng" from program start until
// the settings are read.
extern std::string gcLanguage;
// The folder of the language files, ending in "/".
extern std::string gcProgDataDir;
// The user folder, which holds planovex.ini, ending in "/".
extern std::string gcUserDir;
// The one notification service (notify.h); set by its creator, cleared by
// its DESTROY. Not owning.
extern DLGMSG* goMsg;

// The shell's help display: the shell installs the function that shows a
// help topic by its A-keyword ("a_spracheauswahl"); empty until then.
void setHelpDisplay(std::function<void(const std::string& topic)> show);
// Shows a topic; false when no help display exists.
bool showHelpTopic(const std::string& topic);
