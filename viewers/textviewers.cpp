/*
 * Reads up to kMaxBytes from the start of the viewed file, recognises its character set and shows
 * the text as UTF-16 in a Unicode edit. The source and target viewers differ only in their shell
 * key, image name and profile section. Construction runs INIT, which registers through INITSELF,
 * loads the profile, creates the row controls and the edit, and then hands over to
 * finishTextViewer, whose last step, BUTAKTUAL, does the first read. Each BUTAKTUAL opens, reads
 * and closes the file, trims a cut-off buffer to its last whole line and converts it by the
 * detected encoding. The code-page controls are enabled only for 8-bit text.
 */
#include "viewers/textviewers.h"

#include <utility>

#include "controls/multilineeditw.h"
#include "foundation/codepages.h"
#include "foundation/notify.h"
#include "foundation/text.h"
#include "platform/ansi.h"
#include "platform/controls.h"
#include "platform/fileio.h"
#include "shell/winshell.h"

namespace textview {

// Only the last LF counts, and the partial line after it is dropped. Examples: "ab\r\ncd" has its
// LF at 3 and a CR at 2, so 2 is returned; "ab\ncd" has its LF at 2 and also returns 2.
std::size_t keepBeforeLastLineEnd(const std::string& buffer) {
    const std::size_t lf = buffer.rfind('\n');
    if (lf == std::string::npos)
        return buffer.size();
    // A CR before the LF belongs to the line end; a file with bare LF line
    // ends keeps the last character of its last complete line.
    if (lf > 0 && buffer[lf - 1] == '\r')
        return lf - 1;
    return lf;
}

// Works on whole 16-bit units: units is size/2, so a trailing odd byte is never looked at, and the
// result is always even. Example, little-endian bytes 61 00 0A 00: unit 1 is 0x0A and unit 0 is no
// 0x0D, so 2 is returned.
std::size_t keepBeforeLastLineEndUtf16(const std::string& buffer, bool bigEndian) {
    const std::size_t units = buffer.size() / 2;
    // Builds unit i from its two bytes; the byte order decides which of them is the low byte.
    auto unitAt = [&](std::size_t i) {
        const auto lo = static_cast<unsigned char>(buffer[2 * i + (bigEndian ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(buffer[2 * i + (bigEndian ? 0 : 1)]);
        return static_cast<unsigned>(lo | (hi << 8));
    };
    // Counts down from the last unit; the i-- > 0 test stops after unit 0 without wrapping the
    // unsigned index.
    for (std::size_t i = units; i-- > 0;) {
        if (unitAt(i) == 0x0A) {
            if (i > 0 && unitAt(i - 1) == 0x0D)
                return 2 * (i - 1);
            return 2 * i;
        }
    }
    // Without any LF unit the whole buffer, rounded down to an even byte count, is kept.
    return 2 * units;
}

// Reads up to count bytes from the file's current position.
std::string readUpTo(platform::FileHandle h, std::size_t count) {
    // Sized to the full count first so each read writes straight into it; the resize at the end
    // drops the unfilled tail.
    std::string buffer(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const std::int64_t n = platform::readFile(h, &buffer[got], count - got);
        // Zero (end of file) or a negative result (read error) ends the loop, keeping whatever was
        // read so far.
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    buffer.resize(got);
    return buffer;
}

}  // namespace textview

namespace {

// The three strings that tell the two viewers apart: the key and image name passed to
// REGISTERCHILD, and the profile section.
struct TextRole {
    const char* key;
    const char* imageName;
    const char* section;
};
constexpr TextRole kQuell{"TEXTQUELL", "pvx_TextSorce", "TextQuellViewer"};
constexpr TextRole kZiel{"TEXTZIEL", "pvx_TextDest", "TextZielViewer"};

constexpr const char* kDefaultFace = "Lucida Sans Unicode";
constexpr int kDefaultPoints = 10;

}  // namespace

// Runs INIT at once. DTATEXTZIEL uses the Deferred constructor instead, because virtual calls made
// here would reach only this class's INITSELF and PROFILLADEN.
DTATEXTQUELL::DTATEXTQUELL(WINDOW* oOwner, const std::string& cFileName) : DTAVIEWERBASIS(oOwner) {
    INIT(cFileName);
}

DTATEXTQUELL::DTATEXTQUELL(WINDOW* oOwner, Deferred) : DTAVIEWERBASIS(oOwner) {}

// The isDestroyed check keeps a window that was already destroyed from being torn down a second
// time.
DTATEXTQUELL::~DTATEXTQUELL() {
    if (!isDestroyed())
        DESTROY();
}

// INITSELF and PROFILLADEN run before any control exists; the profile places the window and fills
// _OTEXTFONT and _CTEXTFONT. All controls are created first, and the later addRowControl calls fix
// their left-to-right order in layoutRow.
void DTATEXTQUELL::INIT(const std::string& cFileName) {
    INITSELF();
    _CFILENAME = cFileName;
    PROFILLADEN();

    _OFITCHARSET = makeRowControl<FIXEDTEXT>("FITCHARSET", 121, 0);
    _OFITCHARSET->SETDRAWSTYLE(platform::SS_CENTERIMAGE | platform::SS_LEFTNOWORDWRAP);
    // Set apart from the black texts of the row.
    _OFITCHARSET->setTextColour(0xC00000);
    // One spacer is added to the row twice, before the font button and after the refresh button;
    // addRowControl hooks its hover only the first time.
    FIXEDTEXT* spacer = makeSpacer(122);
    PUSHBUTTON* butFont = makeRowButton("BUTFONT", 123);
    _OCHECKOEM = makeRowControl<CHECKBOX>("CHECKOEM", 124, 0);
    _OCHECKOEM->CHECKED(false);
    _OSLECODEPAGE = makeRowControl<SINGLELINEEDIT>("SLECODEPAGE", 125, 35);
    // Starts with the system ANSI code page number; BUTAKTUAL reads it back with leadingInt at
    // every refresh.
    _OSLECODEPAGE->TEXTVALUE(std::to_string(platform::ansiCodePage()));
    _OFITCODEPAGE = makeRowControl<FIXEDTEXT>("FITCODEPAGE", 126, 0);
    _OFITCODEPAGE->SETDRAWSTYLE(platform::SS_CENTERIMAGE | platform::SS_LEFTNOWORDWRAP);
    PUSHBUTTON* butAktual = makeRowButton("BUTAKTUAL", 127);
    const CloseHelpPrint buttons = makeCloseHelpPrintButtons(129);
    // Created with zero size; layoutRow gives it the space beside the row once the window is
    // visible.
    _OMLETEXT = createControl<MULTILINEEDITW>(132, POINT{0, 0}, DIMENSION{0, 0}, kViewerTextViewStyle);
    setUpTextView(_OMLETEXT);
    setHelpTopic("a_textviewer");
    // The shown text converted to the system's ANSI code page.
    printWith([this]() -> std::optional<std::string> {
        // After DESTROY has cleared the edit pointer there is nothing to print.
        if (!_OMLETEXT)
            return std::nullopt;
        std::string ansi = CONVUNICODE2ANSI(_OMLETEXT->_GETTEXTW());
        // The conversion ends its result with a NUL byte, which is no text.
        if (!ansi.empty() && ansi.back() == '\0')
            ansi.pop_back();
        return ansi;
    });

    addRowControl(_OFITCHARSET, kViewerLeftGroup, kViewerWidthCaption);
    addRowControl(spacer, kViewerLeftGroup);
    addRowControl(butFont, kViewerLeftGroup);
    addRowControl(_OCHECKOEM, kViewerLeftGroup, kViewerWidthCheckBox);
    addRowControl(_OSLECODEPAGE, kViewerLeftGroup);
    addRowControl(_OFITCODEPAGE, kViewerLeftGroup, kViewerWidthCaption);
    addRowControl(butAktual, kViewerLeftGroup);
    addRowControl(spacer, kViewerLeftGroup);
    // Adds close, help and print to the right group and the edit as the view, then sets language
    // texts and tool tips and reads the file.
    finishTextViewer(buttons, _OMLETEXT);
}

void DTATEXTQUELL::INITSELF() {
    // Without a shell the viewer stays unregistered.
    if (goShell)
        goShell->REGISTERCHILD(this, kQuell.key, 2, kQuell.imageName, 1);
}

void DTATEXTQUELL::PROFILLADEN() {
    loadTextProfile(kQuell.section, kDefaultFace, kDefaultPoints, _OTEXTFONT, _CTEXTFONT);
}

void DTATEXTQUELL::PROFILSICHERN() {
    saveTextProfile(kQuell.section, _CTEXTFONT);
}

// destroyTextViewer saves the profile, unregisters and destroys the row controls; the pointers are
// cleared afterwards so the print callback and enableCodePageControls find null.
void DTATEXTQUELL::DESTROY() {
    if (isDestroyed())
        return;
    destroyTextViewer();
    _OMLETEXT = nullptr;
    _OCHECKOEM = nullptr;
    _OSLECODEPAGE = nullptr;
    _OFITCODEPAGE = nullptr;
    _OFITCHARSET = nullptr;
}

// Controls that are null, as after DESTROY, are skipped.
void DTATEXTQUELL::enableCodePageControls(bool on) {
    for (CONTROL* c : {static_cast<CONTROL*>(_OCHECKOEM), static_cast<CONTROL*>(_OFITCODEPAGE),
                       static_cast<CONTROL*>(_OSLECODEPAGE)}) {
        if (!c)
            continue;
        if (on)
            c->ENABLE();
        else
            c->DISABLE();
    }
}

// When the file cannot be opened, openViewedFile has already reported it and the label keeps its
// old text. An empty file leaves the edit unchanged and sets the label to "---".
void DTATEXTQUELL::BUTAKTUAL() {
    if (isDestroyed())
        return;
    const platform::FileHandle h = openViewedFile();
    if (h == platform::invalidFile)
        return;
    std::string charset = "---";
    const std::string raw = textview::readUpTo(h, kMaxBytes);
    platform::closeFile(h);
    if (!raw.empty()) {
        // A read that fills kMaxBytes counts as cut off: the notice is shown and the buffer is
        // trimmed to its last line end.
        const bool cut = raw.size() == kMaxBytes;
        std::string buffer = raw;
        if (cut) {
            if (goMsg)
                goMsg->MELDUNGHINWEIS(_ASPRACHE(kTextShownInPart));
            buffer.resize(textview::keepBeforeLastLineEnd(raw));
        }
        // Detection runs on the byte-trimmed buffer. The UTF-16 branch cuts raw again by code
        // units, because a byte trim can split a unit.
        const int code = TESTCODETYP(buffer);
        std::string text;
        if (code == CODETYP_UTF8 || code == CODETYP_UTF8_BOM) {
            charset = "UTF8";
            // Strips the three-byte BOM before converting.
            if (code == CODETYP_UTF8_BOM)
                buffer.erase(0, 3);
            text = CONVUTF82UNICODE(buffer);
            enableCodePageControls(false);
        } else if (code >= CODETYP_UTF16LE && code <= CODETYP_UTF16BE_BOM) {
            charset = "UTF16";
            const bool bigEndian = code == CODETYP_UTF16BE || code == CODETYP_UTF16BE_BOM;
            // The cut of UTF-16 text goes by whole code units.
            text = cut ? raw.substr(0, textview::keepBeforeLastLineEndUtf16(raw, bigEndian)) : raw;
            // Strips the two-byte BOM.
            if (code == CODETYP_UTF16LE_BOM || code == CODETYP_UTF16BE_BOM)
                text.erase(0, 2);
            // A leftover odd byte is dropped so the text holds only whole units.
            if (text.size() % 2 != 0)
                text.pop_back();
            // The edit reads little-endian units.
            if (bigEndian)
                for (std::size_t i = 0; i + 1 < text.size(); i += 2) std::swap(text[i], text[i + 1]);
            enableCodePageControls(false);
        } else {
            enableCodePageControls(true);
            // The number is read in OEM mode too but used only for ANSI; a number of zero or less,
            // or one that is not available, falls back to the default ANSI conversion.
            const int number = _OSLECODEPAGE ? text::leadingInt(_OSLECODEPAGE->TEXTVALUE()) : 0;
            if (_OCHECKOEM && _OCHECKOEM->CHECKED()) {
                charset = "OEM";
                text = CONVOEM2UNICODE(buffer);
            } else {
                charset = "ANSI";
                text = number > 0 && isCodePageAvailable(number) ? CONVANSI2UNICODE(buffer, USUAL(number))
                                                                 : CONVANSI2UNICODE(buffer);
            }
        }
        if (_OMLETEXT)
            _OMLETEXT->_SETTEXTW(USUAL(text));
    }
    // Shows "UTF8", "UTF16", "OEM" or "ANSI", or "---" when the file was empty.
    if (_OFITCHARSET)
        _OFITCHARSET->CAPTION(charset);
}

// The edit's text bytes, cut to an even length, are converted to UTF-8, and a failed conversion
// yields an empty string.
std::string DTATEXTQUELL::shownTextUtf8() const {
    if (!_OMLETEXT)
        return std::string();
    const std::string w = _OMLETEXT->_GETTEXTW();
    std::string utf8;
    if (!platform::convertCodePage(w.substr(0, w.size() / 2 * 2), 1200, 65001, utf8))
        return std::string();
    std::string shown;
    shown.reserve(utf8.size());
    // Only a CR directly followed by an LF is removed, so "a\r\nb" becomes "a\nb" while a lone CR
    // stays.
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n'))
            shown += utf8[i];
    return shown;
}

// ---------------------------------------------------------------- target viewer

DTATEXTZIEL::DTATEXTZIEL(WINDOW* oOwner, const std::string& cFileName) : DTATEXTQUELL(oOwner, Deferred{}) {
    // INIT runs here, once DTATEXTZIEL is complete, so its INITSELF and PROFILLADEN register under
    // "TEXTZIEL" and read its own section.
    INIT(cFileName);
}

DTATEXTZIEL::~DTATEXTZIEL() {
    if (!isDestroyed())
        DESTROY();
}

void DTATEXTZIEL::INITSELF() {
    if (goShell)
        goShell->REGISTERCHILD(this, kZiel.key, 2, kZiel.imageName, 1);
}

void DTATEXTZIEL::PROFILLADEN() {
    loadTextProfile(kZiel.section, kDefaultFace, kDefaultPoints, _OTEXTFONT, _CTEXTFONT);
}

void DTATEXTZIEL::PROFILSICHERN() {
    saveTextProfile(kZiel.section, _CTEXTFONT);
}
