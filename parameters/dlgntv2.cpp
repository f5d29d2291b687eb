/*
 * Lets the user attach one NTv2 grid file by hand or name a folder for automatic assignment, shows
 * the current grid's header, and writes each choice straight into the main window's NTv2 settings
 * through changeSettings. DLGNTV2_VO builds the fixed control template and DLGNTV2 adds the
 * behaviour: UEBERNEHMEN loads and checks the stored state, and the button handlers change it.
 * Choosing a file runs a chain of checks (binary header, text header, a ".gsb" twin, an optional
 * conversion), and any failure restores the previous file and header. Timer 1 and glNtv2Blink make
 * the icon button blink while a conversion runs. RESIZE stacks controls from the top and bottom
 * edges and gives the header field the height left between them.
 */
#include "parameters/dlgntv2.h"

#include <algorithm>
#include <cctype>

#include "controls/buttons.h"
#include "controls/opensavedialog.h"
#include "foundation/codepages.h"
#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/resources.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "mainwin/koordtrans_parts.h"
#include "parameters/dlgaktpar.h"
#include "platform/messagebox.h"
#include "shell/config.h"
#include "shell/dlgdateitools.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/winshell.h"

using platform::ControlKind;

// Toggled by TIMERTICK on each tick of timer 1; because it starts true, the first tick disables
// the icon button.
bool glNtv2Blink = true;

namespace {

// Passed unchanged to the TOOLDIALOG base by the DLGNTV2_VO constructor.
const ToolDialogRow kRow{"NTV2", "pvx_Ntv2", "MENUE1_3_10", "Ntv2Fenster", "a_ntv2datei", true, 360, 2};
// Separates the file name from the library message in error notices, and the file header from the
// grid header in the header field.
const std::string kCrLf = "\r\n";

// Texts of the window: dialog captions and filters, notices.
constexpr int kTextChooseCaption = 2;
constexpr int kTextFilterGsb = 3;
constexpr int kTextFilterGsa = 4;
constexpr int kTextFilterAll = 5;
constexpr int kTextProtocolNotNtv2 = 6;
constexpr int kTextNotNtv2 = 7;
constexpr int kTextConversionFailed = 8;
constexpr int kTextConvertQuestion = 9;
constexpr int kTextUnreadable = 10;
constexpr int kTextFolderCaption = 11;
constexpr int kTextConverted = 12;
constexpr int kTextInUse = 13;
// Numbered 14 but offered third in the filter list of BUTDATEIWAEHL, between the single ".gsb" and
// ".gsa" filters and "*.*".
constexpr int kTextFilterGsbGsa = 14;

// Returns the part up to and including the last '/', so "a/b/c.gsb" gives "a/b/"; a path without
// '/' gives an empty string, and a backslash is not treated as a separator.
std::string folderOf(const std::string& path) {
    const std::size_t at = path.find_last_of('/');
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// Looks for the dot only in the name GETFILEALONE returns, so a dot in a folder name is ignored;
// "x.gsa" gives ".gsa" with its dot, and a name without a dot gives "".
std::string extensionOf(const std::string& path) {
    const std::string name = GETFILEALONE(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Only the first '#' is replaced; a text without '#' comes back unchanged.
std::string fillIn(std::string text, const std::string& what) {
    const std::size_t at = text.find('#');
    if (at != std::string::npos)
        text.replace(at, 1, what);
    return text;
}

// Reads the library's last error text; a null pointer becomes an empty string.
std::string libraryError() {
    const char* t = nullptr;
    geterrorcode(&t);
    return t ? std::string(t) : std::string();
}

// Looks up the window registered as "AKTPAR" and, only if it implements AktualisierenOffer, asks
// it to refresh with lForce passed through; without a shell or that window nothing happens.
void refreshParameters(bool lForce) {
    WINDOW* w = nullptr;
    if (goShell && goShell->WINGET("AKTPAR", &w))
        if (auto* p = dynamic_cast<AktualisierenOffer*>(w))
            p->AKTUALISIEREN(lForce);
}

// Notices are dropped silently when there is no message object.
void errorNotice(const std::string& text) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(text);
}

void successNotice(const std::string& text) {
    if (goMsg)
        goMsg->MELDUNGERFOLG(text);
}

}  // namespace

// Only the code "ger" selects the German page; every other language code gets the English one.
std::string DLGNTV2::downloadPage(const std::string& cLanguage) {
    return cLanguage == "ger" ? "https://www.planovex.example/de/ntv2.html"
                              : "https://www.planovex.example/en/ntv2.html";
}

// Built once in a function-local static and returned by reference on every later call. The logic
// finds controls by these names, and a lookup for a renamed control returns null, so the dependent
// step is skipped without an error.
const platform::DialogTemplate& DLGNTV2_VO::dialogTemplate() {
    static const platform::DialogTemplate tpl = [] {
        using namespace platform;
        DialogTemplate t;
        t.name = "DLGNTV2_VO";
        t.width = 311;
        t.height = 333;
        t.fontFace = "MS Sans Serif";
        t.fontPoints = 8;
        const uint32_t vis = WS_CHILD | WS_VISIBLE;
        const FONT a("Arial", 8, true);
        const FONT b("Arial", 8, false);
        const FONT c("Arial", 10, true);
        // WS_GROUP on the first radio button starts the group that the two auto radio buttons
        // share.
        const uint32_t radio = vis | WS_TABSTOP | BS_AUTORADIOBUTTON;
        const uint32_t button = vis | WS_TABSTOP | BS_PUSHBUTTON;
        // The two path fields are read-only; they are filled only by the file and folder dialogs
        // and by UEBERNEHMEN.
        const uint32_t field = vis | WS_TABSTOP | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
        t.controls = {
            {100, ControlKind::RadioButton, "RADIODATEIWAEHL", radio | WS_GROUP, 0, 2, 4, 230, 12, a,
             "Eine NTv2-Datei manuell ausw\xE4hlen", ""},
            {101, ControlKind::PushButton, "BUTDATEIWAEHL", button, 0, 237, 2, 72, 14, a, "Datei w\xE4hlen",
             ""},
            {102, ControlKind::SingleLineEdit, "SLEDATEINAME", field, WS_EX_CLIENTEDGE, 13, 19, 296, 12, a,
             "", ""},
            {103, ControlKind::RadioButton, "RADIOVERZWAEHL", radio, 0, 2, 37, 230, 12, a,
             "NTv2-Dateien automatisch zuordnen", ""},
            {104, ControlKind::PushButton, "BUTVERZWAEHL", button, 0, 237, 35, 72, 14, a,
             "Verzeichnis w\xE4hlen", ""},
            {105, ControlKind::SingleLineEdit, "SLEVERZNAME", field, WS_EX_CLIENTEDGE, 13, 52, 296, 12, a, "",
             ""},
            {106, ControlKind::FixedText, "TEXTDATEIPARA", vis | SS_LEFT, 0, 2, 68, 307, 10, a,
             "Parameter der aktuellen NTv2-Datei", ""},
            {107, ControlKind::MultiLineEdit, "MLEDATEIPARA",
             vis | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
             WS_EX_CLIENTEDGE, 2, 80, 307, 192, a, "", ""},
            {108, ControlKind::FixedText, "TEXTHARN", vis | SS_LEFT, 0, 2, 275, 307, 10, a,
             "Die HARN-Dateien der USA sind als NTv2-\xC4quivalente verf\xFCgbar!", ""},
            {109, ControlKind::PushButton, "BUTURHEBERHINWEIS", button | BS_ICON, 0, 2, 290, 40, 40, a, "",
             ""},
            {110, ControlKind::CheckBox, "CHECKPOLYVALID", vis | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 47, 300,
             240, 12, b,
             "Koordinaten auf polygonale G\xFCltigkeit pr\xFC"
             "fen",
             ""},
            {111, ControlKind::PushButton, "BUTPOLYVALHIL", button, 0, 291, 299, 18, 14, c, "?", ""},
            {112, ControlKind::PushButton, "BUTDEAKTIV", button, 0, 47, 316, 56, 14, b, "Deaktivieren", ""},
            {113, ControlKind::PushButton, "BUTDOWNLOAD", button, 0, 106, 316, 86, 14, b,
             "Download NTv2-Dateien", ""},
            {114, ControlKind::PushButton, "BUTHILFE", button, 0, 195, 316, 36, 14, b, "Hilfe", ""},
            {115, ControlKind::PushButton, "BUTBEENDEN", button, 0, 234, 316, 75, 14, b,
             "Fenster schlie\xDF"
             "en",
             ""},
        };
        return t;
    }();
    return tpl;
}

// Puts the application icon on the BUTURHEBERHINWEIS button and colours the HARN note with the
// system highlight colour.
DLGNTV2_VO::DLGNTV2_VO(WINDOW* oOwner) : TOOLDIALOG(oOwner, dialogTemplate(), kRow) {
    SETHYPERLABEL(HYPERLABEL{"DLGNTV2_VO", "", "", ""});
    if (auto* icon = templateControls().get<PUSHBUTTON>("BUTURHEBERHINWEIS"))
        icon->SETIMAGE(ICOAPP_VO());
    setControlTextColour(templateControls().find("TEXTHARN"), GETSYSCOLOR(COLOR_HIGHLIGHT));
}

// ---------------------------------------------------------------- logic

DLGNTV2::DLGNTV2(WINDOW* oOwner) : DLGNTV2_VO(oOwner) {
    // Only push buttons are bound here; the two radio buttons and the check box are handled in
    // BUTTONCLICK.
    bindCommand("BUTDATEIWAEHL", [this] { BUTDATEIWAEHL(); });
    bindCommand("BUTVERZWAEHL", [this] { BUTVERZWAEHL(); });
    bindCommand("BUTDEAKTIV", [this] { BUTDEAKTIV(); });
    bindCommand("BUTDOWNLOAD", [this] { BUTDOWNLOAD(); });
    bindCommand("BUTURHEBERHINWEIS", [this] { BUTURHEBERHINWEIS(); });
    bindCommand("BUTPOLYVALHIL", [this] { BUTPOLYVALHIL(); });
    // A GFORMPUSHBUTTON is created for id 111 and kept in polyHelp_, which RESIZE lays out in
    // place of the template's "BUTPOLYVALHIL" control.
    auto* shaped = createControl<GFORMPUSHBUTTON>(111);
    shaped->SETFORM(USUAL(2.0));
    polyHelp_ = shaped;
    // These three fields form the colour group that colourGroup returns.
    _AZIELFELDER = {templateControls().find("SLEDATEINAME"), templateControls().find("SLEVERZNAME"),
                    templateControls().find("MLEDATEIPARA")};
    FARBENNEU();
    TOOLTIPNEU();
    // _CDATEINAME is still empty here, so SPRACHE skips its header reread; UEBERNEHMEN loads the
    // file name and reads the header itself.
    SPRACHE();
    PROFILLADEN();
    UEBERNEHMEN();
    finishOpening();
}

// May return null; every caller checks before use.
Ntv2Offer* DLGNTV2::mainWindow() const {
    return ntv2Offer();
}

// Copies the whole settings struct, applies the one change and hands the struct back, so every
// other field keeps the value just read; without a main window nothing is changed.
void DLGNTV2::changeSettings(const std::function<void(NTV2SETTINGS&)>& change) const {
    Ntv2Offer* m = mainWindow();
    if (!m)
        return;
    NTV2SETTINGS settings = m->ntv2Settings();
    change(settings);
    m->takeNtv2Settings(settings);
}

// A name that the template does not know is ignored.
void DLGNTV2::setText(const char* name, const std::string& text) {
    if (CONTROL* c = templateControls().find(name))
        c->TEXTVALUE(text);
}

void DLGNTV2::enable(const char* name, bool on) {
    if (CONTROL* c = templateControls().find(name)) {
        if (on)
            c->ENABLE();
        else
            c->DISABLE();
    }
}

std::string DLGNTV2::headerText() const {
    CONTROL* c = templateControls().find("MLEDATEIPARA");
    return c ? c->TEXTVALUE() : std::string();
}

// asciiGrid 0 reads a binary grid and 1 a text grid. The file header and the header of subgrid 0
// are joined with CRLF into the header field. If either call fails, an error naming the file is
// posted and the field keeps its earlier text, which BUTDATEIWAEHL relies on to restore it.
bool DLGNTV2::readHeader(int32_t asciiGrid) {
    const char* t = nullptr;
    if (!getntvheader(_CDATEINAME.c_str(), asciiGrid, &t)) {
        errorNotice(CONVUTF82ANSI(_CDATEINAME) + ":" + kCrLf + libraryError());
        return false;
    }
    std::string text = (t ? std::string(t) : std::string()) + kCrLf;
    // Reset so that a call that leaves the pointer untouched cannot reuse the file header text.
    t = nullptr;
    if (!getntvgridheader(_CDATEINAME.c_str(), asciiGrid, 0, &t)) {
        errorNotice(CONVUTF82ANSI(_CDATEINAME) + ":" + kCrLf + libraryError());
        return false;
    }
    text += t ? std::string(t) : std::string();
    setText("MLEDATEIPARA", text);
    return true;
}

bool DLGNTV2::NTV2OEFFBINAER() {
    return readHeader(0);
}

bool DLGNTV2::NTV2OEFFASCII() {
    return readHeader(1);
}

// Reloads file, folder and mode from the main window and keeps only what still checks out,
// clearing the rest in the dialog and in the settings. Only a file that reads as a binary grid is
// kept here. Nothing happens without a main window or after the dialog has ended.
void DLGNTV2::UEBERNEHMEN() {
    Ntv2Offer* m = mainWindow();
    if (!m || ended())
        return;
    _CDATEINAME = m->ntv2Settings()._CDATEINAMENTV2;
    _CVERZNAME = m->ntv2Settings()._CVERZNAMENTV2;
    _LZUORDAUTO = m->ntv2Settings()._LZUORDAUTONTV2;
    DATEIZUORDNUNG();
    if (!_CVERZNAME.empty()) {
        // The folder ends in '/' (BUTVERZWAEHL appends it), so this forms a wildcard pattern
        // inside it; when FFILE finds nothing, the folder is dropped from the field and the
        // settings.
        if (FFILE(_CVERZNAME + "*.*")) {
            setText("SLEVERZNAME", CONVUTF82ANSI(_CVERZNAME));
        } else {
            setText("SLEVERZNAME", "");
            _CVERZNAME.clear();
            changeSettings([](NTV2SETTINGS& s) { s._CVERZNAMENTV2.clear(); });
        }
    } else {
        setText("SLEVERZNAME", "");
    }
    if (!_CDATEINAME.empty()) {
        if (NTV2OEFFBINAER()) {
            setText("SLEDATEINAME", CONVUTF82ANSI(_CDATEINAME));
            successNotice(fillIn(_ASPRACHE(kTextInUse), CONVUTF82ANSI(GETFILEALONE(_CDATEINAME))));
        } else {
            setText("SLEDATEINAME", "");
            setText("MLEDATEIPARA", "");
            _CDATEINAME.clear();
            changeSettings([](NTV2SETTINGS& s) { s._CDATEINAMENTV2.clear(); });
            // Also clears the library's automatic file so it no longer names the dropped grid.
            setntvbinautofile("");
        }
        // Runs whether the file was kept or dropped, so the parameter window shows the outcome.
        refreshParameters(false);
    } else {
        setText("SLEDATEINAME", "");
    }
    // The check box shows the stored polygon-validity switch.
    if (auto* b = control<CHECKBOX>("CHECKPOLYVALID"))
        b->CHECKED(m->ntv2Settings()._LPOLYVALIDNTV2);
}

// Sets each radio button only where its state differs from _LZUORDAUTO, enables the button and
// field of the chosen mode and disables the other pair, then writes the mode into the settings.
// UEBERNEHMEN calls it as well, which writes back the value it just loaded.
void DLGNTV2::DATEIZUORDNUNG() {
    auto* manual = control<RADIOBUTTON>("RADIODATEIWAEHL");
    auto* automatic = control<RADIOBUTTON>("RADIOVERZWAEHL");
    if (automatic && automatic->PRESSED() != _LZUORDAUTO)
        automatic->PRESSED(_LZUORDAUTO);
    if (manual && manual->PRESSED() == _LZUORDAUTO)
        manual->PRESSED(!_LZUORDAUTO);
    enable("BUTDATEIWAEHL", !_LZUORDAUTO);
    enable("SLEDATEINAME", !_LZUORDAUTO);
    enable("BUTVERZWAEHL", _LZUORDAUTO);
    enable("SLEVERZNAME", _LZUORDAUTO);
    changeSettings([this](NTV2SETTINGS& s) { s._LZUORDAUTONTV2 = _LZUORDAUTO; });
}

// Reads the list number of the main window's "COMBEZQ" and asks for automatic assignment only when
// getntvrefstatus reports a non-zero status for it; a status of 0 does nothing.
void DLGNTV2::assignAutomatically() {
    Ntv2Offer* m = mainWindow();
    if (!m)
        return;
    const uint16_t ref = mainListNumber("COMBEZQ");
    int32_t status = 0;
    getntvrefstatus(ref, &status);
    if (status != 0)
        m->NTVDATEIAUTOZUW(ref, true);
}

void DLGNTV2::BUTTONCLICK(CONTROLEVENT& oEvent) {
    DLGNTV2_VO::BUTTONCLICK(oEvent);
    // Falls back to the event's symbol name when no control is attached.
    const std::string name = oEvent.control ? oEvent.control->NAME() : oEvent.NAMESYM;
    if (name == "RADIOVERZWAEHL") {
        _LZUORDAUTO = true;
        DATEIZUORDNUNG();
        assignAutomatically();
    } else if (name == "RADIODATEIWAEHL") {
        _LZUORDAUTO = false;
        DATEIZUORDNUNG();
    } else if (name == "CHECKPOLYVALID") {
        auto* b = control<CHECKBOX>("CHECKPOLYVALID");
        // Passes the check box state straight to the main window.
        if (Ntv2Offer* m = mainWindow(); m && b)
            m->PROSETPOLYVALID(b->CHECKED());
    }
}

void DLGNTV2::BUTDATEIWAEHL() {
    // Kept to restore the file name and header when the new choice is dropped.
    const std::string previous = _CDATEINAME;
    const std::string previousHeader = headerText();
    std::string folder, name, ext;
    // The dialog starts at the last file: "/g/grid.gsb" gives folder "/g/", name "grid" and
    // extension ".gsb"; without a previous file it starts at gcNtv2Dir with "*.*".
    if (!previous.empty()) {
        folder = folderOf(previous);
        const std::string alone = GETFILEALONE(previous);
        ext = extensionOf(previous);
        name = alone.substr(0, alone.size() - ext.size());
    } else {
        folder = gcNtv2Dir;
        name = "*";
        ext = ".*";
    }
    const std::string lowExt = text::lowerAscii(ext);
    // Selects the preset filter: ".gsb" gives 1, ".gsa" gives 2, any other extension gives 3, the
    // combined filter; the "*.*" filter (4) is never preset.
    const int filter = lowExt == ".gsb" ? 1 : lowExt == ".gsa" ? 2 : 3;
    OPENSAVEDIALOG dlg(this, folder + name + ext, USUAL(true));
    dlg.SETSTYLE(platform::OFN_HIDEREADONLY, true);
    dlg.CAPTION(gcProductTitle + " -- " + _ASPRACHE(kTextChooseCaption));
    dlg.SETFILTER({"*.gsb", "*.gsa", "*.gsb;*.gsa", "*.*"},
                  {_ASPRACHE(kTextFilterGsb), _ASPRACHE(kTextFilterGsa), _ASPRACHE(kTextFilterGsbGsa),
                   _ASPRACHE(kTextFilterAll)},
                  filter);
    dlg.INITIALDIRECTORY(folder);
    dlg.SHOW();
    const std::string chosen = dlg.fileNameText();
    // An empty result means the dialog was cancelled, and nothing has changed yet.
    if (chosen.empty())
        return;

    // A path the user chose keeps its case: the file system tells names apart.
    _CDATEINAME = chosen;
    setText("SLEDATEINAME", CONVUTF82ANSI(chosen));
    // The folder is remembered even if the file is dropped later.
    gcNtv2Dir = folderOf(chosen);

    bool dropped = false;
    bool textGrid = false;
    // The program's own protocol file is refused, compared without regard to case.
    if (text::lowerAscii(chosen) == text::lowerAscii(gcProtocolDir + "protocol.log")) {
        errorNotice(_ASPRACHE(kTextProtocolNotNtv2));
        dropped = true;
    } else if (chosen != previous) {
        // A ".gsb" file is tried as a binary grid first, then as a text grid, which is later
        // refused for conversion because its binary name would be its own.
        if (text::lowerAscii(extensionOf(chosen)) == ".gsb") {
            if (!NTV2OEFFBINAER()) {
                if (NTV2OEFFASCII())
                    textGrid = true;
                else {
                    errorNotice(_ASPRACHE(kTextUnreadable));
                    dropped = true;
                }
            }
        } else {
            // For another extension, an existing ".gsb" twin that reads as binary wins:
            // "/g/grid.gsa" beside "/g/grid.gsb" uses the twin without converting. Otherwise the
            // file is tried as text, then as binary, so a binary grid with another extension is
            // kept as it is.
            const std::string twin = CHANGEFILEEXTENSION(chosen, ".gsb");
            bool twinTaken = false;
            if (FFILE(twin)) {
                _CDATEINAME = twin;
                if (NTV2OEFFBINAER())
                    twinTaken = true;
                else
                    _CDATEINAME = chosen;
            }
            if (!twinTaken) {
                if (NTV2OEFFASCII())
                    textGrid = true;
                else if (!NTV2OEFFBINAER()) {
                    errorNotice(_ASPRACHE(kTextNotNtv2));
                    dropped = true;
                }
            }
        }
    }

    // Conversion happens only after the user answers Yes; No drops the choice.
    if (!dropped && textGrid) {
        if (platform::messageBox(this, gcProductTitle, _ASPRACHE(kTextConvertQuestion),
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
            dropped = true;
        } else {
            const std::string textFile = _CDATEINAME;
            const std::string binary = CHANGEFILEEXTENSION(textFile, ".gsb");
            if (binary == textFile) {
                // A text grid named ".gsb" would be converted onto itself.
                errorNotice(_ASPRACHE(kTextConversionFailed));
                dropped = true;
            } else if (binary == previous) {
                // The binary grid of this text grid is the one in use already.
                _CDATEINAME = binary;
            } else {
                // Timer 1 makes TIMERTICK blink the icon every 100 ms during the conversion call;
                // timer and event loop are switched off again in reverse order.
                SETTIMERID(1, 100);
                seteventloop(1);
                const bool ok = convntvascii2bin(textFile.c_str(), binary.c_str()) != 0;
                seteventloop(0);
                SETTIMERID(1, 0);
                // The blinking may have left the icon disabled.
                enable("BUTURHEBERHINWEIS", true);
                if (ok) {
                    successNotice(fillIn(_ASPRACHE(kTextConverted), CONVUTF82ANSI(GETFILEALONE(textFile))));
                    _CDATEINAME = binary;
                } else {
                    errorNotice(_ASPRACHE(kTextConversionFailed));
                    dropped = true;
                }
            }
        }
    }

    // The header field is restored only when there was a previous file, because the header reads
    // above may have overwritten it.
    if (dropped) {
        _CDATEINAME = previous;
        setText("SLEDATEINAME", CONVUTF82ANSI(previous));
        setText("MLEDATEIPARA", previous.empty() ? std::string() : previousHeader);
        return;
    }
    // Nothing to attach when the outcome is the file already in use.
    if (_CDATEINAME == previous)
        return;
    // Attaching the grid to the library decides the outcome: on success the file goes into the
    // field, the settings and the library's automatic file; on failure all of these are cleared
    // and the library error is shown.
    if (setntvbinaryfile(_CDATEINAME.c_str())) {
        setText("SLEDATEINAME", CONVUTF82ANSI(_CDATEINAME));
        changeSettings([this](NTV2SETTINGS& s) { s._CDATEINAMENTV2 = _CDATEINAME; });
        setntvbinautofile(_CDATEINAME.c_str());
        successNotice(fillIn(_ASPRACHE(kTextInUse), CONVUTF82ANSI(GETFILEALONE(_CDATEINAME))));
    } else {
        errorNotice(libraryError());
        setText("MLEDATEIPARA", "");
        setText("SLEDATEINAME", "");
        _CDATEINAME.clear();
        changeSettings([](NTV2SETTINGS& s) { s._CDATEINAMENTV2.clear(); });
        setntvbinautofile("");
    }
    // The parameter window is refreshed after either outcome.
    refreshParameters(false);
}

// The folder dialog starts at the current folder; an empty result means cancel. A trailing '/' is
// added so UEBERNEHMEN can append its wildcard pattern, and the new folder triggers an automatic
// assignment at once.
void DLGNTV2::BUTVERZWAEHL() {
    STANDARDFOLDERDIALOG dlg(this, gcProductTitle + " -- " + _ASPRACHE(kTextFolderCaption), _CVERZNAME);
    dlg.SHOW();
    std::string folder = dlg.FOLDERNAME();
    if (folder.empty())
        return;
    if (folder.back() != '/')
        folder += '/';
    _CVERZNAME = folder;
    setText("SLEVERZNAME", CONVUTF82ANSI(folder));
    changeSettings([this](NTV2SETTINGS& s) { s._CVERZNAMENTV2 = _CVERZNAME; });
    assignAutomatically();
}

// Does nothing when neither file nor folder is set. It clears both in the settings, the fields and
// the library's automatic file and folder, then forces a parameter refresh; the assignment mode
// and radio buttons stay as they are.
void DLGNTV2::BUTDEAKTIV() {
    if (_CDATEINAME.empty() && _CVERZNAME.empty())
        return;
    changeSettings([](NTV2SETTINGS& s) {
        s._CDATEINAMENTV2.clear();
        s._CVERZNAMENTV2.clear();
    });
    _CDATEINAME.clear();
    _CVERZNAME.clear();
    setText("SLEDATEINAME", "");
    setText("SLEVERZNAME", "");
    setText("MLEDATEIPARA", "");
    setntvbinautofile("");
    setntvbinautodir("");
    refreshParameters(true);
}

void DLGNTV2::BUTDOWNLOAD() {
    if (goShell)
        goShell->OPENURL(downloadPage(gcLanguage));
}

void DLGNTV2::BUTURHEBERHINWEIS() {
    if (!goShell)
        return;
    goShell->HILURHEBERHINWEIS(this);
    goShell->SETFOCUS();
}

void DLGNTV2::BUTPOLYVALHIL() {
    if (goShell)
        goShell->showHelp("a_polyvalid");
}

// After the base language switch, the header of the current file is read again, as binary first
// and as text if that fails.
void DLGNTV2::SPRACHE() {
    TOOLDIALOG::SPRACHE();
    if (!_CDATEINAME.empty() && !NTV2OEFFBINAER())
        NTV2OEFFASCII();
}

// Only timer 1 blinks: the icon is enabled when the flag is false, then the flag flips, so the
// state alternates on every tick.
void DLGNTV2::TIMERTICK(int id) {
    DLGNTV2_VO::TIMERTICK(id);
    if (id != 1)
        return;
    enable("BUTURHEBERHINWEIS", !glNtv2Blink);
    glNtv2Blink = !glNtv2Blink;
}

// Lays out controls only while the dialog is open and not minimised. If any of the 16 controls is
// missing, the layout is left unchanged. Slot 11 uses polyHelp_ when it exists.
void DLGNTV2::RESIZE(DIMENSION canvasSize) {
    DLGNTV2_VO::RESIZE(canvasSize);
    if (!opened() || ended() || ISICONIC())
        return;
    const platform::TemplateControls& t = templateControls();
    const char* names[] = {"RADIODATEIWAEHL", "BUTDATEIWAEHL",     "SLEDATEINAME",   "RADIOVERZWAEHL",
                           "BUTVERZWAEHL",    "SLEVERZNAME",       "TEXTDATEIPARA",  "MLEDATEIPARA",
                           "TEXTHARN",        "BUTURHEBERHINWEIS", "CHECKPOLYVALID", "BUTPOLYVALHIL",
                           "BUTDEAKTIV",      "BUTDOWNLOAD",       "BUTHILFE",       "BUTBEENDEN"};
    CONTROL* c[16];
    for (int i = 0; i < 16; ++i)
        if (!(c[i] = i == 11 && polyHelp_ ? polyHelp_ : t.find(names[i])))
            return;
    CONTROL *radioFile = c[0], *butFile = c[1], *sleFile = c[2], *radioDir = c[3], *butDir = c[4],
            *sleDir = c[5], *label = c[6], *header = c[7], *harn = c[8], *icon = c[9], *poly = c[10],
            *polyHelp = c[11], *deakt = c[12], *download = c[13], *help = c[14], *close = c[15];
    auto w = [](CONTROL* x) { return x->SIZE().WIDTH; };
    auto h = [](CONTROL* x) { return x->SIZE().HEIGHT; };
    // The bottom row must fit: with a frame width of 8 and widths 40, 56, 86, 36 and 75, this
    // gives 8+6+45+61+91+41+75 = 327.
    const int minWidth =
        frameWidth() + 6 + (w(icon) + 5) + (w(deakt) + 5) + (w(download) + 5) + (w(help) + 5) + w(close);
    enforceMinimumSize(400, minWidth);
    const int CW = canvasSize.WIDTH;
    const int CH = canvasSize.HEIGHT;
    // From the top: y is the upper edge.
    butFile->setBoundsFromTop(CW - 3 - w(butFile), 3, w(butFile), h(butFile));
    // The radio button is bottom-aligned with its right-aligned button and takes the width left
    // beside it, minus 8.
    radioFile->setBoundsFromTop(3, 3 + h(butFile) - h(radioFile), CW - w(butFile) - 8, h(radioFile));
    int y = 3 + h(butFile) + 3;
    sleFile->setBoundsFromTop(20, y, CW - 23, h(sleFile));
    y += h(sleFile) + 3;
    butDir->setBoundsFromTop(CW - 3 - w(butDir), y, w(butDir), h(butDir));
    radioDir->setBoundsFromTop(3, y + h(butDir) - h(radioDir), CW - w(butDir) - 8, h(radioDir));
    y += h(butDir) + 3;
    sleDir->setBoundsFromTop(20, y, CW - 23, h(sleDir));
    y += h(sleDir) + 3;
    label->setBoundsFromTop(3, y, CW - 6, h(label));
    const int headerTop = y + h(label) + 3;
    // From the bottom: b is the lower edge above the canvas bottom.
    auto place = [CH](CONTROL* x, int left, int b, int width) {
        x->setBoundsFromTop(left, CH - b - x->SIZE().HEIGHT, width, x->SIZE().HEIGHT);
    };
    // The bottom row is built from right to left with 5 between buttons; right ends at the right
    // edge of the Deactivate button.
    int right = CW - 3;
    place(close, right - w(close), 3, w(close));
    right -= w(close) + 5;
    place(help, right - w(help), 3, w(help));
    right -= w(help) + 5;
    place(download, right - w(download), 3, w(download));
    right -= w(download) + 5;
    place(deakt, right - w(deakt), 3, w(deakt));
    place(icon, 3, 3, w(icon));
    const int deaktLeft = right - w(deakt);
    // The second row sits above the bottom row: the help button at the right edge, and the check
    // box from the Deactivate button's left edge up to 3 before it, at least 1 wide.
    place(polyHelp, CW - 3 - w(polyHelp), 3 + h(deakt) + 3, w(polyHelp));
    place(poly, deaktLeft, 3 + h(deakt) + 3, std::max(1, CW - 3 - w(polyHelp) - 3 - deaktLeft));
    place(harn, 3, 3 + h(icon) + 3, CW - 6);
    const int harnTop = CH - (3 + h(icon) + 3) - h(harn);
    // The header field takes the height between the label and 3 above the HARN note, at least 1.
    header->setBoundsFromTop(3, headerTop, CW - 6, std::max(1, harnTop - 3 - headerTop));
}

// Returns at once when the dialog has already ended. Timer 1 is stopped before the base close, and
// the colour group is emptied so colourGroup returns nothing once the dialog has ended.
void DLGNTV2::BEENDEN() {
    if (ended())
        return;
    SETTIMERID(1, 0);
    TOOLDIALOG::BEENDEN();
    _AZIELFELDER.clear();
}
