/*
 * Builds and runs the about dialog. dialogTemplate describes the controls once; DLGURHEBER_VO's
 * constructor creates them from it, looks each one up by name and binds the four buttons to
 * virtual handlers that DLGURHEBER overrides. DLGURHEBER's constructor loads the language texts
 * first, then fills the title, version and note lines and the information edit. The information
 * text is currentAboutFacts, gathered from the system and the library calls getdllversion and
 * getdisclaimer, formatted by aboutInformation and reshapeDisclaimer. The web buttons go through
 * openAddress, and the OK button ends the modal run that openDlgUrheber starts.
 */
#include "shell/dlgurheber.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "foundation/codepages.h"
#include "foundation/globals.h"
#include "foundation/instinfo.h"
#include "foundation/placement.h"
#include "foundation/resources.h"
#include "foundation/strings.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "graphics/gmath.h"
#include "platform/appinfo.h"
#include "platform/desktop.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "shell/winshell.h"

const char* const kMakerMailLink = "mailto:info@planovex.example";

// Only the language code "ger" selects the /de/ page; every other code, the empty one included,
// gives the /en/ page.
std::string makerHomePage(const std::string& cLanguage) {
    return cLanguage == "ger" ? "https://www.planovex.example/de/" : "https://www.planovex.example/en/";
}

// Same language rule as makerHomePage: "ger" gives the /de/ product page, anything else the /en/
// one.
std::string productPage(const std::string& cLanguage) {
    return cLanguage == "ger" ? "https://www.planovex.example/de/planovexpro.html"
                              : "https://www.planovex.example/en/planovexpro.html";
}

// ---------------------------------------------------------------- the information text

namespace {

// Line breaks of the information text and of the disclaimer are CR LF pairs, so the disclaimer
// offsets below skip two characters per break.
const std::string kCrLf = "\r\n";

// The search resumes after the inserted text, so a replacement that itself contains the searched
// text is not replaced again. For example, "#" replaced by "a#" in "##" gives "a#a#".
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Rounds half away from zero, so 1.5 gives "2" and 2.4 gives "2".
std::string wholeNumber(double value) {
    return std::to_string(std::llround(value));
}

// The graphics library's version, two decimals.
std::string versionNumber(double version) {
    char buffer[32];
    // Fixed notation with two decimals, so 5.1 becomes "5.10" and 12.345 becomes a two-decimal
    // value; the string ends where to_chars stopped writing.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, version, std::chars_format::fixed, 2);
    return std::string(buffer, r.ptr);
}

// A null pointer from a library call becomes an empty string instead of being read.
std::string copied(const char* text) {
    return text ? std::string(text) : std::string();
}

// The value of a key of an os-release text, its quotes removed.
std::string osReleaseValue(const std::string& text, const std::string& key) {
    // The first line that begins with the key followed by "=" wins. Because the whole "KEY="
    // prefix is compared, looking up NAME does not match a PRETTY_NAME line.
    for (const std::string& line : text::splitLines(text)) {
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string v = line.substr(key.size() + 1);
        // Quotes are removed only when the value starts and ends with the same quote character.
        // `"X"` gives X, while `"X'` is kept as it is.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return "";
}

// Reads in binary mode so the text keeps its bytes unchanged. A file that cannot be opened gives
// "", which the caller treats as "try the next file".
std::string readWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string reshapeDisclaimer(const std::string& cDisclaimer) {
    std::string shown;
    std::string rest;
    // Everything up to the first CR LF is dropped. The text between the first and the second break
    // is kept with its own CR LF, and the remainder is renamed and rewrapped. For example,
    // "A\r\nB\r\nC D" gives shown "B\r\n" and rest "C D".
    const std::size_t first = cDisclaimer.find(kCrLf);
    // Without any break, the whole text counts as rest, so nothing is dropped.
    if (first == std::string::npos) {
        rest = cDisclaimer;
    } else {
        const std::string after = cDisclaimer.substr(first + 2);
        const std::size_t second = after.find(kCrLf);
        // With only one break, the second line is shown as it is and rest stays empty.
        if (second == std::string::npos) {
            shown = after;
        } else {
            shown = after.substr(0, second + 2);
            rest = after.substr(second + 2);
        }
    }
    replaceAll(rest, "Trevanto", "PLANOVEXpro");
    // The shown line comes first, followed by the rest rewrapped by FASTMAKELINES with width 50.
    return shown + FASTMAKELINES(rest, 50);
}

std::string osReleaseName(const std::string& cOsRelease) {
    // With NAME=X and VERSION_ID=2 (no VERSION), the result is "X 2". Without NAME, PRETTY_NAME is
    // returned alone, or "" when that is missing too.
    std::string name = osReleaseValue(cOsRelease, "NAME");
    if (name.empty())
        return osReleaseValue(cOsRelease, "PRETTY_NAME");
    std::string version = osReleaseValue(cOsRelease, "VERSION");
    if (version.empty())
        version = osReleaseValue(cOsRelease, "VERSION_ID");
    return version.empty() ? name : name + " " + version;
}

namespace {

// Texts of the about window: the version line, the headings of the
// information blocks (the library heading names its library at "#") and
// the copyright lines.
constexpr int kTextVersion = 2;
// These numbers are indices into the dialog's language texts; the header's text list gives what
// each index holds.
constexpr int kTextLibraryVersion = 4;
constexpr int kTextOperatingSystem = 5;
constexpr int kTextAvailableMemory = 6;
constexpr int kTextCopyright = 7;
constexpr int kTextDistribution = 9;
constexpr int kTextMemoryLoad = 15;
constexpr int kTextProgramFolder = 16;
constexpr int kTextUserFolder = 17;
constexpr int kTextUserDataFolder = 18;
constexpr int kTextTotalMemory = 19;
constexpr int kTextProtocolFolder = 21;

}  // namespace

// Divides by 1024 and then rounds, so 1536 bytes gives "2 KB" and 0 gives "0 KB".
std::string kilobytesText(double bytes) {
    return wholeNumber(bytes / 1024.0) + " KB";
}

std::string aboutInformation(const LanguageTexts& aTexts, const ABOUTFACTS& facts) {
    // One heading text serves both library lines; its "#" is replaced by each library's name in a
    // separate copy.
    std::string libraryHeading = aTexts(kTextLibraryVersion);
    std::string graphicsHeading = libraryHeading;
    replaceAll(libraryHeading, "#", "Trevanto");
    replaceAll(graphicsHeading, "#", "Pixmora");
    // The user data line appends "UserData/" directly, which relies on gcUserDir ending in "/" as
    // GETPFADE leaves it. The order of this array is the order of the blocks on screen.
    const std::pair<std::string, std::string> blocks[] = {
        {aTexts(kTextProgramFolder), facts.programDir},
        {aTexts(kTextUserFolder), facts.userDir},
        {aTexts(kTextUserDataFolder), facts.userDir + "UserData/"},
        {aTexts(kTextProtocolFolder), facts.protocolDir},
        {libraryHeading, facts.geodesyVersion},
        {graphicsHeading, facts.graphicsVersion},
        {aTexts(kTextOperatingSystem), facts.operatingSystem},
        {aTexts(kTextTotalMemory), kilobytesText(facts.totalMemory)},
        {aTexts(kTextAvailableMemory), kilobytesText(facts.availableMemory)},
        {aTexts(kTextMemoryLoad), wholeNumber(facts.memoryLoad) + "%"},
    };
    std::string text;
    // Each block is the heading, ":" and CR LF, followed by a TAB, the value and CR LF.
    for (const auto& [heading, value] : blocks) text += heading + ":" + kCrLf + "\t" + value + kCrLf;
    // An empty line separates the blocks from the disclaimer.
    text += kCrLf;
    text += reshapeDisclaimer(facts.disclaimer);
    return text;
}

ABOUTFACTS currentAboutFacts() {
    ABOUTFACTS f;
    // The program's folder as it is; a Linux path is not case-folded.
    // Folder names and the system's name are UTF-8; the dialog shows ANSI.
    f.programDir = CONVUTF82ANSI(platform::applicationFolder());
    // The slash is appended only when the folder is known, so an unknown folder stays "".
    if (!f.programDir.empty() && f.programDir.back() != '/')
        f.programDir += '/';
    f.userDir = CONVUTF82ANSI(gcUserDir);
    f.protocolDir = CONVUTF82ANSI(gcProtocolDir);
    const char* text = nullptr;
    // getdllversion reports through a pointer that is preset to null, so a call that sets nothing
    // yields "".
    getdllversion(&text);
    f.geodesyVersion = copied(text);
    f.graphicsVersion = versionNumber(GETGRAPHICSVERSION()) + " Qt " + platform::toolkitVersion();
    // /etc/os-release is tried first and /usr/lib/os-release second. When neither names a system,
    // the platform's own name is used.
    std::string release = readWholeFile("/etc/os-release");
    if (release.empty())
        release = readWholeFile("/usr/lib/os-release");
    f.operatingSystem = osReleaseName(release);
    if (f.operatingSystem.empty())
        f.operatingSystem = platform::operatingSystemName();
    // The conversion happens after the source is chosen, so both the os-release name and the
    // fallback are shown as ANSI.
    f.operatingSystem = CONVUTF82ANSI(f.operatingSystem);
    f.totalMemory = MEMORYEX(0);
    f.availableMemory = MEMORYEX(1);
    f.memoryLoad = MEMORYEX(100);
    // Reset so that a getdisclaimer call that sets nothing cannot leave the version string in the
    // disclaimer.
    text = nullptr;
    getdisclaimer(&text);
    f.disclaimer = copied(text);
    return f;
}

// ---------------------------------------------------------------- layout

namespace {


}  // namespace

const platform::DialogTemplate& DLGURHEBER_VO::dialogTemplate() {
    using namespace platform;
    // The template is built by the lambda on first use only; later calls return the same object.
    static const DialogTemplate tpl = [] {
        DialogTemplate t = dialogTemplateHead("DLGURHEBER_VO", MODAL_DIALOG_STYLE, 260, 240);
        const uint32_t text = WS_CHILD | WS_VISIBLE;
        const uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        const FONT bold8("Arial", 8, true);
        FONT link("Arial", 8, true);
        link.setUnderline(true);
        // The names in the third column are the keys the constructor passes to made.get and
        // bindCommand. The captions of TEXT1, TEXT2 and TEXT4 are replaced in DLGURHEBER's
        // constructor.
        t.controls = {
            {100, ControlKind::FixedText, "TEXT1", text | SS_CENTER, 0, 4, 4, 252, 22,
             FONT("Arial", 24, true), "PROGRAMM", ""},
            {101, ControlKind::FixedText, "TEXT2", text | SS_CENTER, 0, 4, 28, 252, 12,
             FONT("Arial", 12, true), "Version", ""},
            {102, ControlKind::MultiLineEdit, "MULTILINEEDIT",
             text | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                 ES_AUTOVSCROLL | ES_AUTOHSCROLL,
             WS_EX_CLIENTEDGE, 4, 44, 252, 104, FONT("Arial", 8), "", ""},
            {103, ControlKind::GroupBox, "GROUPBOX1", text | BS_GROUPBOX, 0, 4, 152, 252, 46, bold8,
             "Urheber", ""},
            {104, ControlKind::FixedText, "TEXT5", text | SS_LEFT, 0, 12, 163, 196, 31, bold8, "Anschrift",
             ""},
            {105, ControlKind::PushButton, "URHEBERURL", button, 0, 222, 162, 26, 30, bold8, "", ""},
            {106, ControlKind::FixedText, "TEXT4", text | SS_CENTER, 0, 4, 201, 252, 20, bold8, "Hinweis",
             ""},
            {107, ControlKind::PushButton, "URHEBERINTERNET", button, 0, 4, 222, 110, 15, link,
             "www.planovex.example", ""},
            {108, ControlKind::PushButton, "URHEBEREMAIL", button, 0, 118, 222, 60, 15, link, "Email", ""},
            {110, ControlKind::PushButton, "URHEBEROK", button | BS_DEFPUSHBUTTON, 0, 196, 222, 60, 15, bold8,
             "Weiter", ""},
        };
        return t;
    }();
    return tpl;
}

DLGURHEBER_VO::DLGURHEBER_VO(WINDOW* oOwner) : DIALOGWINDOW(oOwner, true) {
    // Each get must name a control of the template; renaming a control there requires renaming it
    // here as well.
    const platform::TemplateControls made = platform::buildDialogTemplate(*this, dialogTemplate());
    oDCTEXT1 = made.get<FIXEDTEXT>("TEXT1");
    oDCTEXT2 = made.get<FIXEDTEXT>("TEXT2");
    oDCMULTILINEEDIT = made.get<MULTILINEEDIT>("MULTILINEEDIT");
    oDCGROUPBOX1 = made.get<GROUPBOX>("GROUPBOX1");
    oDCTEXT5 = made.get<FIXEDTEXT>("TEXT5");
    oDCURHEBERURL = made.get<PUSHBUTTON>("URHEBERURL");
    oDCTEXT4 = made.get<FIXEDTEXT>("TEXT4");
    oDCURHEBERINTERNET = made.get<PUSHBUTTON>("URHEBERINTERNET");
    oDCURHEBEREMAIL = made.get<PUSHBUTTON>("URHEBEREMAIL");
    oDCURHEBEROK = made.get<PUSHBUTTON>("URHEBEROK");
    oDCURHEBERURL->SETIMAGE(ICOAPP_VO());
    setControlTextColour(oDCGROUPBOX1, GETSYSCOLOR(COLOR_HIGHLIGHT));
    setControlTextColour(oDCTEXT4, COLOR(192, 0, 0));
    SETICONSM(ICOAPP_VO());
    // The lambdas call the virtual handlers when a button is pressed, after construction has
    // finished, so DLGURHEBER's overrides run rather than the empty base versions.
    bindCommand("URHEBEROK", [this] { URHEBEROK(); });
    bindCommand("URHEBERINTERNET", [this] { URHEBERINTERNET(); });
    bindCommand("URHEBEREMAIL", [this] { URHEBEREMAIL(); });
    bindCommand("URHEBERURL", [this] { URHEBERURL(); });
}

// ---------------------------------------------------------------- logic

namespace {

// Uses the shell's URL opener when a shell exists; otherwise it asks the platform directly.
void openAddress(const std::string& address) {
    if (goShell)
        goShell->OPENURL(address);
    else
        platform::openUrl(address);
}

}  // namespace

DLGURHEBER::DLGURHEBER(WINDOW* oOwner) : DLGURHEBER_VO(oOwner) {
    // SPRACHE must run before the captions below, because they read _ATEXTE.
    FENZENTRIEREN(*this);
    SPRACHE();
    oDCTEXT1->CAPTION(gcProductTitle);
    oDCTEXT2->CAPTION(_ATEXTE(kTextVersion) + " " + gcVersion);
    // The facts are gathered each time the dialog opens, so the memory figures are those of that
    // moment.
    oDCMULTILINEEDIT->TEXTVALUE(aboutInformation(_ATEXTE, currentAboutFacts()));
    oDCTEXT4->CAPTION(_ATEXTE(kTextCopyright) + " " + _ATEXTE(kTextDistribution));
    // Focus goes to the default button so that Enter closes the dialog.
    oDCURHEBEROK->SETFOCUS();
}

void DLGURHEBER::URHEBEROK() {
    // Ends the modal run that openDlgUrheber started with SHOW.
    ENDDIALOG(0);
}

void DLGURHEBER::CLOSE() {
    // The language texts are released before the base class closes the window.
    _ATEXTE = LanguageTexts();
    DLGURHEBER_VO::CLOSE();
}

void DLGURHEBER::SPRACHE() {
    _ATEXTE = applyLanguageTexts(*this);
}

void DLGURHEBER::URHEBERINTERNET() {
    oDCURHEBERINTERNET->SETFOCUS();
    openAddress(makerHomePage(gcLanguage));
}

void DLGURHEBER::URHEBEREMAIL() {
    oDCURHEBEREMAIL->SETFOCUS();
    // The mail link goes to the desktop's mail program directly.
    platform::openUrl(kMakerMailLink);
}

void DLGURHEBER::URHEBERURL() {
    oDCURHEBERURL->SETFOCUS();
    openAddress(productPage(gcLanguage));
}

void openDlgUrheber(WINDOW& oOwner) {
    // The dialog lives on the stack and is destroyed when SHOW returns.
    DLGURHEBER dialog(&oOwner);
    dialog.SHOW();
}
