/*
 * Reads section [Config] of configFile() into global settings and writes those globals back, one
 * key per setting. readConfig fills them in a fixed order (place, language, colours with their
 * brushes, gradient, flags, folders, viewers and editors) and returns the shell's place.
 * writeConfig turns the same globals back into text and passes every key to WRITEINIENTRIES in a
 * single call. zeroPadded and formatPlace build the fixed-width texts, and parsePlace and
 * decimalValue read them back five characters at a time.
 */
#include "shell/config.h"

#include <cmath>

#include "foundation/numbers.h"

#include <algorithm>

#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/language.h"
#include "platform/fileio.h"

// writeConfig writes this text back unchanged, so the colours in gaColours are never turned back
// into text here.
std::string gcColoursSetting;
// These starting values match the ones readConfig uses when "Gradient" or "GradDir" is empty.
int gnGradient = 15;
int gnGradientDir = 7;
bool glTooltips = true;
bool glConfirmFileRun = true;
std::string gcSourceDir;
std::string gcTargetDir;
std::string gcGpsDir;
std::string gcNtv2Dir;
std::string gcProtocolDir;
std::string gcConfigDir;
std::string gcImageDir;
bool glTextIntern = true;
bool glDBaseIntern = true;
std::string gcTextEditor;
std::string gcDBaseEditor;

namespace {

const char* const kSection = "Config";

std::string get(const char* key) {
    return GETINISTRING(kSection, key, configFile());
}

// TRUE when the value is empty or "T".
bool flag(const char* key) {
    // A missing key therefore reads as on, while "F", "t" or any other text reads as off.
    const std::string v = get(key);
    return v.empty() || v == "T";
}
std::string flagText(bool on) {
    return on ? "T" : "F";
}

std::string folderOrUserData(const char* key) {
    const std::string v = get(key);
    // The stored text is returned as it stands, so it may lack a trailing "/". An empty value, or
    // a folder that no longer exists, falls back to the user data folder.
    if (!v.empty() && platform::isDirectory(v))
        return v;
    return gcUserDir + "UserData/";
}

}  // namespace

std::vector<COLOR> defaultColours() {
    return {COLOR(220, 250, 235), COLOR(255, 225, 225), COLOR(240, 225, 255), COLOR(153, 204, 153),
            COLOR(222, 240, 222)};
}

std::string configFile() {
    return gcUserDir + "planovex.ini";
}

// Whole numbers of the ini values, read as the runtime reads numbers.
long long decimalValue(const std::string& text) {
    const double v = readNumber(text);
    // Values that are not finite, or are 1e15 or more in size, give 0 instead of overflowing the
    // cast. The cast cuts toward zero, so a read value of -3.9 gives -3.
    return std::isfinite(v) && std::fabs(v) < 1e15 ? static_cast<long long>(v) : 0;
}

std::string zeroPadded(long long n, int width) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    // The sign takes one of the width characters. For example, -42 at width 5 pads "42" to "0042"
    // and gives "-0042", while 123456 at width 3 stays "123456".
    const int room = n < 0 ? width - 1 : width;
    if (static_cast<int>(digits.size()) < room)
        digits.insert(0, static_cast<std::size_t>(room) - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string formatPlace(const WINDOWPLACE& place, bool withSize) {
    // Each part must fill exactly its five characters.
    auto field = [](int v) { return zeroPadded(std::clamp(v, -9999, 99999), 5); };
    std::string s = field(place.x) + field(place.y);
    if (withSize)
        s += field(place.width) + field(place.height);
    return s;
}

WINDOWPLACE parsePlace(const std::string& text) {
    // Part n covers characters 5n to 5n+4. A text too short for a part gives an empty part, which
    // reads as 0, so a ten-character "Ansicht" yields width and height 0.
    auto part = [&](std::size_t n) { return text.size() > n * 5 ? text.substr(n * 5, 5) : std::string(); };
    WINDOWPLACE p;
    p.x = static_cast<int>(decimalValue(part(0)));
    p.y = static_cast<int>(decimalValue(part(1)));
    p.width = static_cast<int>(decimalValue(part(2)));
    p.height = static_cast<int>(decimalValue(part(3)));
    return p;
}

WINDOWPLACE readConfig(int defaultWidth, int defaultHeight, const std::string& defaultLanguage) {
    // 1. The shell's place.
    WINDOWPLACE place;
    const std::string view = get("Ansicht");
    // An empty "Ansicht" keeps x and y at the WINDOWPLACE defaults of 50, 50.
    if (view.empty()) {
        place.width = defaultWidth;
        place.height = defaultHeight;
    } else {
        place = parsePlace(view);
    }
    // 2. The language.
    const std::string language = get("Sprache");
    gcLanguage = language.empty() || !ISSPRACHE(language) ? defaultLanguage : language;
    // 3. to 6. The colours, their brushes and the setting as read.
    gaDefaultColours = defaultColours();
    const std::string colours = get("Farben");
    gaColours.assign(5, COLOR());
    for (std::size_t i = 0; i < 5; ++i) {
        // "Farben" needs 45 characters, nine digits for each of the five colours. A shorter text
        // replaces all five colours with the defaults, not just the missing ones. Colour 2 reads
        // red from 18, green from 21 and blue from 24.
        if (colours.size() < 45) {
            gaColours[i] = gaDefaultColours[i];
        } else {
            const std::size_t at = 9 * i;
            gaColours[i] = COLOR(static_cast<int>(decimalValue(colours.substr(at, 3))),
                                 static_cast<int>(decimalValue(colours.substr(at + 3, 3))),
                                 static_cast<int>(decimalValue(colours.substr(at + 6, 3))));
        }
    }
    // The brushes are rebuilt after the colours, one per colour in the same order.
    gaBrushes.clear();
    for (const COLOR& c : gaColours) gaBrushes.emplace_back(c);
    gcColoursSetting = colours;
    // 7. The gradient.
    const std::string gradient = get("Gradient");
    // Only an empty value gives the default; a non-numeric text gives 0.
    gnGradient = gradient.empty() ? 15 : static_cast<int>(decimalValue(gradient));
    const std::string direction = get("GradDir");
    gnGradientDir = direction.empty() ? 7 : static_cast<int>(decimalValue(direction));
    // 8. The four options.
    glTooltips = flag("Tooltip");
    glGreeting = flag("Begruessung");
    glConfirmExit = flag("EndeNachfrage");
    glConfirmFileRun = flag("DateiNachfrage");
    // 9. The seven folders.
    gcSourceDir = folderOrUserData("DateiPfadQ");
    gcTargetDir = folderOrUserData("DateiPfadZ");
    gcGpsDir = folderOrUserData("DateiPfadG");
    gcNtv2Dir = folderOrUserData("DateiPfadN");
    gcProtocolDir = folderOrUserData("DateiPfadP");
    gcImageDir = folderOrUserData("DateiPfadB");
    gcConfigDir = folderOrUserData("DateiPfadK");
    // 10. and 11. Viewers and editors.
    glTextIntern = flag("TextIntern");
    glDBaseIntern = flag("dBaseIntern");
    gcTextEditor = get("TextEditor");
    gcDBaseEditor = get("dBaseEditor");
    return place;
}

void writeConfig(const std::optional<WINDOWPLACE>& place, const std::vector<std::string>& openToolKeys) {
    std::string open;
    // Keys are joined by single blanks; pop_back drops the final blank and leaves an empty list
    // empty.
    for (const std::string& key : openToolKeys) open += key + " ";
    if (!open.empty())
        open.pop_back();
    // One replacement of the file for all of them: each safe write of the
    // file waits for the disk, and a program ended by a batch command file
    // should not wait for twenty.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"Farben", gcColoursSetting},
        {"Gradient", zeroPadded(gnGradient, 3)},
        {"GradDir", zeroPadded(gnGradientDir, 3)},
    };
    // Without a place, the entries contain no "Ansicht" at all.
    if (place)
        entries.emplace_back("Ansicht", formatPlace(*place));
    const std::vector<std::pair<std::string, std::string>> rest = {
        {"Sprache", gcLanguage},
        {"Tooltip", flagText(glTooltips)},
        {"Begruessung", flagText(glGreeting)},
        {"EndeNachfrage", flagText(glConfirmExit)},
        {"DateiNachfrage", flagText(glConfirmFileRun)},
        {"DateiPfadQ", gcSourceDir},
        {"DateiPfadZ", gcTargetDir},
        {"DateiPfadG", gcGpsDir},
        {"DateiPfadN", gcNtv2Dir},
        {"DateiPfadP", gcProtocolDir},
        {"DateiPfadK", gcConfigDir},
        {"DateiPfadB", gcImageDir},
        {"FensOffen", open},
        {"TextIntern", flagText(glTextIntern)},
        {"dBaseIntern", flagText(glDBaseIntern)},
        {"TextEditor", gcTextEditor},
        {"dBaseEditor", gcDBaseEditor},
    };
    // Appending here puts "Ansicht" between "GradDir" and "Sprache", so the keys are written in
    // the listed order.
    entries.insert(entries.end(), rest.begin(), rest.end());
    WRITEINIENTRIES(kSection, entries, configFile());
}
