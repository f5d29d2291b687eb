// The Help menu: topics of the program's help pages shown through the
// shell's help display (platform/helpviewer.h), the whole help at its
// contents (F1) or keyword index (Ctrl+F1), pages on the web opened with
// the desktop's browser, and the about dialog. The commands are WINSHELL
// operations (winshell.h).
#pragma once

#include <string>
#include <vector>

// A help command and the topic (A-keyword) it shows.
struct HELPTOPICCOMMAND {
    const char* command;
    const char* topic;
};
// The thirteen topic commands of the Help menu, in menu order.
const std::vector<HELPTOPICCOMMAND>& helpTopicCommands();

// A web command and its addresses: a German page and an English one, or one
// page for every language (english empty).
struct WEBCOMMAND {
    const char* command;
    const char* german;
    const char* english;
};
const std::vector<WEBCOMMAND>& webCommands();
// The address a web command opens in a language: the German page for
// "ger", the English page for every other language; "" for no such command.
std::string webAddress(const std::string& command, const std::string& language);
