// The desktop calls of the map links: the program registered for a file
// (the desktop's mime-type defaults and the application entries), a program
// start with an argument vector, and the installation folder of a program.
#include "mainwin/koordtrans_map_desktop.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "foundation/instinfo.h"
#include "foundation/text.h"
#include "mainwin/dtakoordtrans.h"
#include "platform/programs.h"

namespace {

DTAKOORDTRANS::MAPDESKTOP& installed() {
    static DTAKOORDTRANS::MAPDESKTOP desktop;
    return desktop;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> splitPaths(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Splits on ':' and drops empty parts: "a::b:" gives {"a", "b"}, and "" gives an empty list.
    while (start <= list.size()) {
        const std::size_t colon = list.find(':', start);
        const std::string part = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!part.empty())
            out.push_back(part);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return out;
}

std::string configHome() {
    const std::string v = env("XDG_CONFIG_HOME");
    // Without XDG_CONFIG_HOME the folder is "$HOME/.config"; an unset HOME gives "/.config".
    return v.empty() ? env("HOME") + "/.config" : v;
}

std::string dataHome() {
    const std::string v = env("XDG_DATA_HOME");
    return v.empty() ? env("HOME") + "/.local/share" : v;
}

std::vector<std::string> configDirs() {
    const std::string v = env("XDG_CONFIG_DIRS");
    return splitPaths(v.empty() ? "/etc/xdg" : v);
}

// The "applications" folders, the user's first.
std::vector<std::string> applicationDirs() {
    // The user's data folder comes first, then each folder of XDG_DATA_DIRS or of its default.
    std::vector<std::string> dirs{dataHome() + "/applications"};
    const std::string v = env("XDG_DATA_DIRS");
    for (const std::string& d : splitPaths(v.empty() ? "/usr/local/share:/usr/share" : v))
        dirs.push_back(d + "/applications");
    return dirs;
}

// The value of a key in a section of a desktop-style file ("" when absent).
std::string keyIn(const std::string& file, const std::string& section, const std::string& key) {
    // An unreadable file yields no lines and therefore "".
    std::ifstream in(file);
    std::string line;
    bool inSection = false;
    while (text::readLine(in, line)) {
        if (!line.empty() && line.front() == '[') {
            // Every header line ends the current section, and only the exact "[section]" opens it.
            // The key must be followed directly by "=", and its first occurrence wins.
            inSection = line == "[" + section + "]";
            continue;
        }
        if (inSection && line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    }
    return "";
}

// The program of an application entry's Exec line: its first word without
// quotes, found on PATH when it has no folder.
std::string programOfEntry(const std::string& id) {
    // The first folder that holds the entry decides. When its Exec gives no program, "" is
    // returned without searching later folders.
    for (const std::string& dir : applicationDirs()) {
        const std::string file = dir + "/" + id;
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            continue;
        const std::string exec = keyIn(file, "Desktop Entry", "Exec");
        std::string program;
        // Example: Exec="/opt/a b/app" %f gives "/opt/a b/app". Exec=googleearth %f gives
        // "googleearth", which is then looked up on PATH.
        if (!exec.empty() && exec.front() == '"') {
            const std::size_t close = exec.find('"', 1);
            program = exec.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        } else {
            program = exec.substr(0, exec.find(' '));
        }
        if (program.empty())
            return "";
        if (program.find('/') == std::string::npos)
            program = platform::findExecutable(program);
        return program;
    }
    return "";
}

std::string realAssociatedProgram(const std::string& file) {
    const std::vector<std::string> names = platform::mimeTypeNames(file);
    if (names.empty())
        return "";

    // The lists in the order the desktop consults them.
    std::vector<std::pair<std::string, std::string>> lists;
    // For each list, every mime name is tried before the next list is read, so an earlier list
    // wins even for a less specific name.
    lists.emplace_back(configHome() + "/mimeapps.list", "Default Applications");
    for (const std::string& d : configDirs())
        lists.emplace_back(d + "/mimeapps.list", "Default Applications");
    for (const std::string& d : applicationDirs())
        lists.emplace_back(d + "/mimeapps.list", "Default Applications");
    for (const std::string& d : applicationDirs())
        lists.emplace_back(d + "/defaults.list", "Default Applications");
    for (const std::string& d : applicationDirs())
        lists.emplace_back(d + "/mimeinfo.cache", "MIME Cache");

    for (const auto& [list, section] : lists)
        for (const std::string& name : names) {
            const std::string ids = keyIn(list, section, name);
            std::size_t start = 0;
            // Ids are separated by ';', empty ids are skipped, and the first id that resolves to a
            // program wins.
            while (start < ids.size()) {
                const std::size_t semi = ids.find(';', start);
                const std::string id = ids.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
                if (!id.empty()) {
                    const std::string program = programOfEntry(id);
                    if (!program.empty())
                        return program;
                }
                if (semi == std::string::npos)
                    break;
                start = semi + 1;
            }
        }
    return "";
}

}  // namespace

namespace mapdesktop {

std::string associatedProgram(const std::string& file) {
    const auto& d = installed();
    return d.associatedProgram ? d.associatedProgram(file) : realAssociatedProgram(file);
}

bool startProgram(const std::string& program, const std::vector<std::string>& args) {
    const auto& d = installed();
    return d.startProgram ? d.startProgram(program, args) : platform::startDetached(program, args);
}

std::string appPath(const std::string& exe, const std::string& name) {
    const auto& d = installed();
    return d.appPath ? d.appPath(exe, name) : GETAPPPATH(exe, name);
}

std::string* rememberedFolders() {
    // Three slots, one for each opener index 0 to 2.
    static std::string folders[3];
    return folders;
}

}  // namespace mapdesktop

void DTAKOORDTRANS::setMapDesktop(MAPDESKTOP desktop) {
    installed() = std::move(desktop);
    for (int i = 0; i < 3; ++i)
        mapdesktop::rememberedFolders()[i].clear();
}
