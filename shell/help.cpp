/*
 * Maps the Help menu's commands to what they show. Thirteen commands look up a help topic in a
 * fixed table and pass it to the shell's help display, and two show the whole help at fixed
 * platform keywords. Six commands pick a web address for the current language and hand it to
 * OPENURL, and one opens the about dialog through the dialog registry of menucommands.h. Each
 * table is built once, on first use, as a function-local static, and both lookups search it by the
 * command's exact name, so a command missing from its table yields an empty topic or address.
 */
#include "shell/help.h"

#include "foundation/globals.h"
#include "shell/menucommands.h"
#include "shell/winshell.h"

namespace {

const char* const kSite = "https://www.planovex.example/";

// Searches helpTopicCommands() in order for an exact name match; an unknown command gives an empty
// topic, which showHelp still passes on to the display.
std::string topicOf(const char* command) {
    for (const HELPTOPICCOMMAND& c : helpTopicCommands())
        if (std::string(c.command) == command)
            return c.topic;
    return {};
}

}  // namespace

const std::vector<HELPTOPICCOMMAND>& helpTopicCommands() {
    static const std::vector<HELPTOPICCOMMAND> commands = {
        {"HILKOORDTRAFO", "a_koordinatentrafo"},
        {"HILDATEIPARAMETER", "a_dateiparameter"},
        {"HILNTV2", "a_ntv2datei"},
        {"HILSUMMULT", "a_summmulti"},
        {"HILAKTUELLEPARAMETER", "a_systempara"},
        {"HILUSERKOORDSYSTEM", "a_userkoordsystem"},
        {"HILUSERBEZUGSSYSTEM", "a_userbezugssystem"},
        {"HILUSERELLIPSOID", "a_userellipsoid"},
        {"HILGPS", "a_gpsinterface"},
        {"HILEXTRAPARAMETER", "a_extraparameter"},
        {"HILMAPSERVICEHILFE", "a_kartendienst"},
        {"HILGLOSSAR", "a_glossar"},
        {"HILSYSTEMLISTE", "a_systemListe"},
    };
    return commands;
}

const std::vector<WEBCOMMAND>& webCommands() {
    // The addresses live in static strings so that the c_str() pointers stored in the WEBCOMMAND
    // rows below stay valid for the whole run; pages is initialised before commands because it is
    // declared first in the same function.
    static const std::string site = kSite;
    static const std::string pages[] = {
        site + "de/planovexpro.html",
        site + "en/planovexpro.html",
        site + "de/fragen.html#planovexpro",
        site + "en/faq.html#planovexpro",
        site + "de/ntv2.html#download",
        site + "en/ntv2.html#download",
        site + "referenz/koordinatensysteme.html",
        site + "de/auszeichnungen.html",
        site + "en/awards.html",
        site + "dokumente/planovexpro_historie.pdf",
        site + "dokumente/planovexpro_history.pdf",
    };
    // HILREFERENZ1 has an empty English address, so webAddress gives its single page for every
    // language.
    static const std::vector<WEBCOMMAND> commands = {
        {"HILONLINEINFO", pages[0].c_str(), pages[1].c_str()},
        {"HILFAQ", pages[2].c_str(), pages[3].c_str()},
        {"HILDOWNLOADNTV2", pages[4].c_str(), pages[5].c_str()},
        {"HILREFERENZ1", pages[6].c_str(), ""},
        {"HILAUSZEICHNUNG", pages[7].c_str(), pages[8].c_str()},
        {"HILHISTORIE", pages[9].c_str(), pages[10].c_str()},
    };
    return commands;
}

std::string webAddress(const std::string& command, const std::string& language) {
    for (const WEBCOMMAND& c : webCommands()) {
        if (command != c.command)
            continue;
        // Example: for HILFAQ with language "eng" the English page is returned, while for
        // HILREFERENZ1 the empty English entry makes the German page the answer even for "eng".
        if (*c.english == '\0' || language == "ger")
            return c.german;
        return c.english;
    }
    return {};
}

// ---------------------------------------------------------------- the commands

bool WINSHELL::showHelp(const std::string& keyword, platform::HelpLookup lookup) {
    // Without a help display nothing is shown and FALSE tells the caller; the topic commands below
    // ignore this result.
    if (!helpDisplay_)
        return false;
    helpDisplay_->SHOW(keyword, lookup);
    return true;
}

void WINSHELL::HILKOORDTRAFO() {
    showHelp(topicOf("HILKOORDTRAFO"));
}
void WINSHELL::HILDATEIPARAMETER() {
    showHelp(topicOf("HILDATEIPARAMETER"));
}
void WINSHELL::HILNTV2() {
    showHelp(topicOf("HILNTV2"));
}
void WINSHELL::HILSUMMULT() {
    showHelp(topicOf("HILSUMMULT"));
}
void WINSHELL::HILAKTUELLEPARAMETER() {
    showHelp(topicOf("HILAKTUELLEPARAMETER"));
}
void WINSHELL::HILUSERKOORDSYSTEM() {
    showHelp(topicOf("HILUSERKOORDSYSTEM"));
}
void WINSHELL::HILUSERBEZUGSSYSTEM() {
    showHelp(topicOf("HILUSERBEZUGSSYSTEM"));
}
void WINSHELL::HILUSERELLIPSOID() {
    showHelp(topicOf("HILUSERELLIPSOID"));
}
void WINSHELL::HILGPS() {
    showHelp(topicOf("HILGPS"));
}
void WINSHELL::HILEXTRAPARAMETER() {
    showHelp(topicOf("HILEXTRAPARAMETER"));
}
void WINSHELL::HILMAPSERVICEHILFE() {
    showHelp(topicOf("HILMAPSERVICEHILFE"));
}
void WINSHELL::HILGLOSSAR() {
    showHelp(topicOf("HILGLOSSAR"));
}
void WINSHELL::HILSYSTEMLISTE() {
    showHelp(topicOf("HILSYSTEMLISTE"));
}

void WINSHELL::HILHANDBUCHINDEX() {
    // These two pass fixed platform keywords with keyword lookup instead of a topic from the
    // table.
    showHelp(platform::kHelpContents, platform::HelpLookup::keyword);
}
void WINSHELL::HILSCHLAGWORT() {
    showHelp(platform::kHelpIndex, platform::HelpLookup::keyword);
}

void WINSHELL::HILONLINEINFO() {
    // Each web command resolves its address from gcLanguage at the moment it runs, so a language
    // chosen earlier in the run already applies.
    OPENURL(webAddress("HILONLINEINFO", gcLanguage));
}
void WINSHELL::HILFAQ() {
    OPENURL(webAddress("HILFAQ", gcLanguage));
}
void WINSHELL::HILDOWNLOADNTV2() {
    OPENURL(webAddress("HILDOWNLOADNTV2", gcLanguage));
}
void WINSHELL::HILREFERENZ1() {
    OPENURL(webAddress("HILREFERENZ1", gcLanguage));
}
void WINSHELL::HILAUSZEICHNUNG() {
    OPENURL(webAddress("HILAUSZEICHNUNG", gcLanguage));
}
void WINSHELL::HILHISTORIE() {
    OPENURL(webAddress("HILHISTORIE", gcLanguage));
}

void WINSHELL::HILURHEBERHINWEIS(WINDOW* oOwner) {
    // Does nothing when no opener is registered; without an owner window the shell itself is the
    // owner.
    if (const DialogOpener opener = dialogOpener("HILURHEBERHINWEIS"))
        opener(oOwner ? *oOwner : *this);
}
