#include "foundation/instinfo.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string_view>

#include "foundation/text.h"

namespace {

// Letters and digits only, lower case: "Google Earth" and "google-earth"
// both give "googleearth".
std::string squeeze(const std::string& s) {
    std::string r;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            r.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return r;
}

std::string stem(const std::string& exe) {
    std::string s = text::lowerAscii(text::trimmed(exe, text::kWhiteSpace));
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".exe") == 0)
        s.resize(s.size() - 4);
    return s;
}

bool isProgram(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> splitPathList(const char* value, const char* fallback) {
    std::string list = value && *value ? value : (fallback ? fallback : "");
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// A program by its file name in the folders of PATH, compared without
// regard to case; "" when none.
std::string findOnPath(const std::string& wanted) {
    for (const std::string& dir : splitPathList(std::getenv("PATH"), nullptr)) {
        DIR* d = opendir(dir.c_str());
        if (!d)
            continue;
        std::string found;
        while (dirent* e = readdir(d)) {
            if (text::lowerAscii(e->d_name) != wanted)
                continue;
            std::string full = dir + (dir.back() == '/' ? "" : "/") + e->d_name;
            if (isProgram(full)) {
                found = full;
                break;
            }
        }
        closedir(d);
        if (!found.empty())
            return found;
    }
    return "";
}

// The program of an entry's Exec line: its first word, without quotes.
std::string execProgram(const std::string& exec) {
    std::string s = text::trimmed(exec, text::kWhiteSpace);
    if (s.empty())
        return "";
    if (s[0] == '"') {
        const size_t close = s.find('"', 1);
        return s.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return s.substr(0, s.find_first_of(" \t"));
}

std::string findInEntries(const std::string& exeStem, const std::string& subDir) {
    std::vector<std::string> roots;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome)
        roots.push_back(dataHome);
    else if (home && *home)
        roots.push_back(std::string(home) + "/.local/share");
    for (const std::string& d : splitPathList(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"))
        roots.push_back(d);

    const std::string wantExe = squeeze(exeStem);
    const std::string wantName = squeeze(subDir);
    for (const std::string& root : roots) {
        const std::string appDir = root + "/applications/";
        DIR* d = opendir(appDir.c_str());
        if (!d)
            continue;
        std::vector<std::string> files;
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 8 && n.compare(n.size() - 8, 8, ".desktop") == 0)
                files.push_back(n);
        }
        closedir(d);
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            std::ifstream in(appDir + f);
            std::string line, exec, name;
            bool inEntry = false;
            while (text::readLine(in, line)) {
                if (!line.empty() && line[0] == '[') {
                    inEntry = line == "[Desktop Entry]";
                    continue;
                }
                if (!inEntry)
                    continue;
                if (line.compare(0, 5, "Exec=") == 0 && exec.empty())
                    exec = line.substr(5);
                else if (line.compare(0, 5, "Name=") == 0 && name.empty())
                    name = line.substr(5);
            }
            std::string program = execProgram(exec);
            if (program.empty())
                continue;
            const std::string base = program.substr(program.rfind('/') == std::string::npos ? 0 : program.rfind('/') + 1);
            const bool byExe = !wantExe.empty() && squeeze(stem(base)).rfind(wantExe, 0) == 0;
            const bool byName = !wantName.empty() && squeeze(name).find(wantName) != std::string::npos;
            if (!byExe && !byName)
                continue;
            if (program.find('/') == std::string::npos)
                program = findOnPath(text::lowerAscii(program));
            if (!program.empty() && isProgram(program))
                return program;
        }
    }
    return "";
}

}  // namespace

std::string GETNETUSERNAME() {
    std::string name;
    if (const passwd* pw = getpwuid(geteuid()))
        name = pw->pw_name ? pw->pw_name : "";
    if (name.empty())
        if (const char* user = std::getenv("USER"))
            name = user;
    return name.size() >= 100 ? std::string() : name;
}

double MEMORYEX(int nFunc) {
    if (nFunc != 0 && nFunc != 1 && nFunc != 100)
        return 0.0;
    std::ifstream in("/proc/meminfo");
    std::string key;
    unsigned long long value = 0, total = 0, available = 0;
    std::string unit;
    while (in >> key >> value) {
        std::getline(in, unit);
        if (key == "MemTotal:")
            total = value * 1024ULL;
        else if (key == "MemAvailable:")
            available = value * 1024ULL;
    }
    if (total == 0)
        return 0.0;
    switch (nFunc) {
    case 0: return static_cast<double>(total);
    case 1: return static_cast<double>(available);
    default: {
        const unsigned long long used = total > available ? total - available : 0;
        return static_cast<double>((used * 100 + total / 2) / total);
    }
    }
}

std::vector<std::string> GETINSTPATH() { return {}; }

std::string findInstalledProgram(const std::string& cExe, const std::string& cSubDir) {
    const std::string exeStem = stem(cExe);
    if (exeStem.empty())
        return "";
    const std::string subDir = text::lowerAscii(text::trimmed(cSubDir, text::kWhiteSpace));
    std::string found = findOnPath(text::lowerAscii(text::trimmed(cExe, text::kWhiteSpace)));
    if (found.empty() && exeStem != text::lowerAscii(text::trimmed(cExe, text::kWhiteSpace)))
        found = findOnPath(exeStem);
    if (found.empty())
        found = findInEntries(exeStem, subDir);
    return found;
}

std::string GETAPPPATH(const std::string& cExe, const std::string& cSubDir) {
    const std::string program = findInstalledProgram(cExe, cSubDir);
    return program.empty() ? std::string() : folderOf(program);
}
