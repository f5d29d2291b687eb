/*
 * Implements both dBase viewers as one class; the target subclass only swaps the key, profile
 * section, default font and temporary name held in a DbaseRole. A refresh first releases and
 * erases the previous copy. It then opens the shown table under the alias DVTEMP just long enough
 * to copy up to kMaxRecords records into the viewer's temporary folder. Finally it opens that copy
 * read-only under a per-viewer alias and binds it to the grid. DESTROY saves the profile, closes
 * the copy and removes the file and folder before the base tears the window down.
 */
#include "viewers/dbaseviewers.h"

#include <algorithm>
#include <cctype>

#include "controls/datalistview2.h"
#include "foundation/files.h"
#include "foundation/notify.h"
#include "foundation/text.h"
#include "foundation/utilities.h"
#include "platform/controls.h"
#include "platform/dataserver.h"
#include "platform/dbf.h"
#include "platform/fileio.h"
#include "shell/winshell.h"

namespace {

// Per-viewer constants. tempName also becomes _CTEMPNAME, so it gives the copy's file stem and,
// through serverAlias, its work-area alias.
struct DbaseRole {
    const char* key;
    const char* imageName;
    const char* section;
    const char* defaultFace;
    const char* tempName;
};
constexpr DbaseRole kQuell{"DBASEQUELL", "pvx_dBaseSorce", "DbaseQuellViewer", "Courier New", "DVQUELLTEMP"};
constexpr DbaseRole kZiel{"DBASEZIEL", "pvx_dBaseDest", "DbaseZielViewer", "Lucida Sans Unicode",
                          "DVZIELTEMP"};

// Keeps the program-wide ANSI mode of the table driver for a scope.
class AnsiModeOn {
public:
    // Saves the driver's current ANSI flag and switches it on. The destructor restores the saved
    // value on every exit from the scope, including an exception.
    AnsiModeOn() : previous_(platform::dbf::ansi()) { platform::dbf::setAnsi(true); }
    ~AnsiModeOn() { platform::dbf::setAnsi(previous_); }
    AnsiModeOn(const AnsiModeOn&) = delete;
    AnsiModeOn& operator=(const AnsiModeOn&) = delete;

private:
    bool previous_;
};

}  // namespace

DTADBASEQUELL::DTADBASEQUELL(WINDOW* oOwner, const std::string& cFileName) : DTAVIEWERBASIS(oOwner) {
    INIT(cFileName);
}

// Builds only the base window, so that DTADBASEZIEL can run INIT itself. A virtual call made
// inside a base constructor never reaches the subclass, so INIT run here would use the source
// viewer's INITSELF and PROFILLADEN.
DTADBASEQUELL::DTADBASEQUELL(WINDOW* oOwner, Deferred) : DTAVIEWERBASIS(oOwner) {}

DTADBASEQUELL::~DTADBASEQUELL() {
    if (!isDestroyed())
        DESTROY();
    else
        releaseServer();
}

void DTADBASEQUELL::INIT(const std::string& cFileName) {
    // Runs first, so that _CTEMPNAME is set before BUTAKTUAL at the end of INIT builds the copy's
    // name and alias.
    INITSELF();
    _CFILENAME = cFileName;
    PROFILLADEN();

    PUSHBUTTON* butFont = makeRowButton("BUTFONT", 121);
    PUSHBUTTON* butAktual = makeRowButton("BUTAKTUAL", 122);
    FIXEDTEXT* spacer = makeSpacer(123);
    spacer->SETDRAWSTYLE(platform::SS_CENTERIMAGE | platform::SS_LEFTNOWORDWRAP);
    PUSHBUTTON* butBeenden = makeRowButton("BUTBEENDEN", 124);
    PUSHBUTTON* butHilfe = makeRowButton("BUTHILFE", 125);
    _ODLVDBASE =
        createControl<DATALISTVIEW2>(126, POINT{0, 0}, DIMENSION{0, 0},
                                     platform::WS_BORDER | platform::WS_TABSTOP | platform::WS_VISIBLE |
                                         platform::WS_VSCROLL | platform::WS_HSCROLL);
    HYPERLABEL label;
    label.NAME = "DLVDBASE";
    _ODLVDBASE->SETHYPERLABEL(label);
    _ODLVDBASE->showAsGrid();
    _ODLVDBASE->FONT(_OTEXTFONT);
    _ODLVDBASE->SHOW();
    setHelpTopic("a_dbaseviewer");
    // A font chosen later also goes to the grid; the null check covers a call after DESTROY has
    // cleared the pointer.
    useTextFont([this](const FONT& font) {
        if (_ODLVDBASE)
            _ODLVDBASE->FONT(font);
    });

    addRowControl(butFont, kViewerLeftGroup);
    addRowControl(butAktual, kViewerLeftGroup);
    addRowControl(spacer, kViewerLeftGroup);
    addRowControl(butBeenden, kViewerRightGroup);
    addRowControl(butHilfe, kViewerRightGroup);
    addRowControl(_ODLVDBASE, kViewerView);

    SPRACHE();
    TOOLTIPNEU();
    BUTAKTUAL();
}

void DTADBASEQUELL::INITSELF() {
    if (goShell)
        goShell->REGISTERCHILD(this, kQuell.key, 2, kQuell.imageName, 1);
    _CTEMPNAME = kQuell.tempName;
}

void DTADBASEQUELL::PROFILLADEN() {
    loadTextProfile(kQuell.section, kQuell.defaultFace, 10, _OTEXTFONT, _CTEXTFONT);
}

void DTADBASEQUELL::PROFILSICHERN() {
    saveTextProfile(kQuell.section, _CTEXTFONT);
}

void DTADBASEQUELL::eraseCopy() {
    // The path of the last copy may name the shown table by now (a table
    // saved under the copy's name); that one is never erased.
    if (!_CTEMPFILE.empty() && text::lowerAscii(_CTEMPFILE) != text::lowerAscii(_CFILENAME) && FFILE(_CTEMPFILE))
        platform::eraseFile(_CTEMPFILE);
}

std::string DTADBASEQUELL::serverAlias() const {
    return "DV_" + _CTEMPNAME;
}

// The grid is detached first, so it keeps no pointer to the DBSERVER that reset then frees.
void DTADBASEQUELL::releaseServer() {
    if (_ODLVDBASE && _ODLVDBASE->SERVER())
        _ODLVDBASE->USE(nullptr);
    if (_OSERVER) {
        platform::dbf::closeArea(_OSERVER->alias());
        _OSERVER.reset();
    }
}

void DTADBASEQUELL::DESTROY() {
    if (isDestroyed())
        return;
    PROFILSICHERN();
    releaseServer();
    eraseCopy();
    if (!_CTEMPFOLDER.empty())
        platform::eraseFolder(_CTEMPFOLDER);
    _CTEMPFOLDER.clear();
    _OTEXTFONT = FONT();
    if (goShell)
        goShell->REMOVECHILD(this);
    DTAVIEWERBASIS::DESTROY();
    _ODLVDBASE = nullptr;
}

void DTADBASEQUELL::BUTAKTUAL() {
    if (isDestroyed())
        return;
    // 1-2: the previous copy goes.
    releaseServer();
    eraseCopy();

    // 3: the copy in the viewer's own temporary folder, under the viewer's
    // temporary name and the shown table's extension; never the shown
    // table itself.
    if (_CTEMPFOLDER.empty() || !platform::isDirectory(_CTEMPFOLDER))
        _CTEMPFOLDER = platform::makeTempFolder("planovex-" + text::lowerAscii(_CTEMPNAME) + "-");
    _CTEMPFILE.clear();
    if (!_CTEMPFOLDER.empty()) {
        const std::string ext = platform::splitPath(_CFILENAME).ext;
        _CTEMPFILE = _CTEMPFOLDER + "/" + _CTEMPNAME + ext;
        // Example: with the name DVQUELLTEMP and a shown table DVQUELLTEMP.dbf inside that folder,
        // the copy becomes DVQUELLTEMP2.dbf.
        if (text::lowerAscii(_CTEMPFILE) == text::lowerAscii(_CFILENAME))
            _CTEMPFILE = _CTEMPFOLDER + "/" + _CTEMPNAME + "2" + ext;
    }

    // 4-9: the first records copied, the shown table closed again at once.
    long records = 0;
    // The full record count is read before copying. A table of 800 records gives records = 800 >
    // 500, so the partial-display notice follows once the copy is open.
    if (!_CFILENAME.empty() && !_CTEMPFILE.empty() && DBUSEUNIVERSAL(_CFILENAME, "DVTEMP", true, true)) {
        // Only the count, the positioning and the copy run in ANSI mode, which ends with this
        // block, before the copy is opened.
        AnsiModeOn ansiMode;
        records = platform::dbf::recordCount("DVTEMP");
        platform::dbf::goTop("DVTEMP");
        platform::dbf::copyRecords("DVTEMP", _CTEMPFILE, kMaxRecords);
        platform::dbf::closeArea("DVTEMP");
    }

    // 10-12: the copy, read-only, bound to the grid.
    const std::string alias = serverAlias();
    // This also fails when no copy file was written. The grid then loses its rows and columns, so
    // nothing from the released copy stays visible.
    if (!_CTEMPFILE.empty() && FFILE(_CTEMPFILE) && platform::dbf::useArea(_CTEMPFILE, alias, {"DBFNTX"}, true, true)) {
        _OSERVER = std::make_unique<DBSERVER>(alias);
        if (records > kMaxRecords && goMsg)
            goMsg->MELDUNGHINWEIS(_ASPRACHE(kTextShownInPart));
        if (_ODLVDBASE)
            _ODLVDBASE->USE(_OSERVER.get());
    } else {
        // An empty grid after a failed refresh.
        if (_ODLVDBASE) {
            _ODLVDBASE->DELETEALL();
            _ODLVDBASE->DELETEALLCOLUMNS();
        }
        if (goMsg)
            goMsg->MELDUNGFEHLER(_ASPRACHE(kTextUnreadable));
    }
}

// ---------------------------------------------------------------- target viewer

DTADBASEZIEL::DTADBASEZIEL(WINDOW* oOwner, const std::string& cFileName) : DTADBASEQUELL(oOwner, Deferred{}) {
    INIT(cFileName);
}

DTADBASEZIEL::~DTADBASEZIEL() {
    if (!isDestroyed())
        DESTROY();
}

void DTADBASEZIEL::INITSELF() {
    if (goShell)
        goShell->REGISTERCHILD(this, kZiel.key, 2, kZiel.imageName, 1);
    _CTEMPNAME = kZiel.tempName;
}

void DTADBASEZIEL::PROFILLADEN() {
    loadTextProfile(kZiel.section, kZiel.defaultFace, 10, _OTEXTFONT, _CTEXTFONT);
}

void DTADBASEZIEL::PROFILSICHERN() {
    saveTextProfile(kZiel.section, _CTEXTFONT);
}
