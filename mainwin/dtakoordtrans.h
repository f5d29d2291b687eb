// DTAKOORDTRANS: the main transformation window and, in its fields and its
// parts, the program's whole transformation state. Exactly one exists
// (goMainWin). The user definitions, the constants and multipliers, the
// NTv2 settings, the file settings and the selection of both sides are
// parts that the window owns (mainwin/koordtrans_parts.h): tool windows read
// them and hand edited copies back through the window's offers (the
// selection they only read). The window's catalogue, its control groups, the
// focus, the configuration comment and its controls are its own: outside
// code calculates, shows a status and reads values through the window's
// operations. The two public fields left, the file mode and the language
// texts, are read by the shell and its batch mode after testing that
// goMainWin is set.
//
// The fields keep the names under which every subsystem knows them. Their
// start values are the empty values of their types, except where the
// constructor sets another (see the constructor's steps in
// dtakoordtrans.cpp); the profile restore sets the persistent ones.
//
// The catalogue fields (_AKONTINENTE ... _AEINHEITEN) are the arrays of the
// window's own catalogue, reached through references of those names.
//
// The selection part is a private base, so that the selection code names
// its fields as before while nothing outside the window can write them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "controls/keyforward.h"
#include "foundation/language.h"
#include "geodesy/transrequest.h"
#include "mainwin/dtakoordtrans_vo.h"
#include "mainwin/fileengine.h"
#include "mainwin/koordtrans_gps.h"
#include "mainwin/koordtrans_parts.h"
#include "mainwin/viewerhooks.h"
#include "platform/fileio.h"
#include "platform/usual.h"
#include "shell/dlgkonfig.h"
#include "shell/menutable.h"
#include "shell/protocol.h"
#include "shell/startup.h"  // gl3DMode, the 3D mode this window sets

// The GPS dialog is handing a position or its record file over to the main
// window: the reset then asks nothing and keeps systems and mode, and the
// source display moves no focus.
extern bool glGpsTransfer;

class DTAKOORDTRANS;
struct RUNSETTINGS;
namespace selection {
struct Side;
Side sourceSide(DTAKOORDTRANS& w);
Side targetSide(DTAKOORDTRANS& w);
}  // namespace selection

class DTAKOORDTRANS : public DTAKOORDTRANS_VO,
                      public SpracheOffer,
                      public TooltipNeuOffer,
                      public FarbenNeuOffer,
                      public GroessenNeuOffer,
                      public CONSTANTSSTATE,
                      public EDITFOCUSSOURCE,
                      public KeyboardOwner,
                      public MouseClickOwner,
                      public MainEditOffer,
                      public MainSwitchOffer,
                      public MainViewOffer,
                      public MainBatchOffer,
                      public SettingsFileOwner,
                      public UserSystemsOffer,
                      public ConstantsOffer,
                      public Ntv2Offer,
                      public FileSettingsOffer,
                      public GpsHandOverOffer,
                      private SYSTEMSELECTION {
public:
    using WORD = uint16_t;

    // INIT: builds the window on the owner (the shell), stores it in
    // goMainWin, resets the run state, forces 2D, applies colours, size,
    // tool tips and texts, shapes the buttons, loads continents and units,
    // focuses KOORDQX and arms the timers (shell timer 1, own timer 2).
    explicit DTAKOORDTRANS(WINDOW* oOwner = nullptr);
    ~DTAKOORDTRANS() override;

    // ---- lifecycle and events ----
    // Releases the control groups, the system lists, the dBase buffers and
    // the language texts, then destroys the layout.
    void DESTROY() override;
    // The layout's dispatcher first (its result is returned); then timer 1
    // (the file run's tick) sets _LTIMERTICK, and a control notification
    // from a control other than the last one shows the description of the
    // control under the mouse in the shell's status bar.
    intptr_t DISPATCH(platform::EVENT& oEvent) override;
    // Fills the shell's canvas.
    void GROESSENEU() override;
    // User brushes on the control groups, the source height and the
    // calculate button, then a full repaint.
    void FARBENNEU() override;
    // glTooltips on every control's hyperlabel tool tip.
    void TOOLTIPNEU() override;
    // Input filter of the source coordinate fields and the decimals fields.
    void EDITCHANGE(CONTROLEVENT& oEvent) override;
    // Tracks the edit that last received the focus (_OFOCUS).
    void EDITFOCUSCHANGE(CONTROLEVENT& oEvent) override;
    // The 2D and 3D radio buttons.
    void BUTTONCLICK(CONTROLEVENT& oEvent) override;
    // Locks (FALSE) or unlocks (TRUE) the interface around a file run, a
    // batch command file or a GPS port search; oExclude is a registered
    // window to leave alone. Nothing while glBatchRunning is set.
    void CONTROLZUGRIFF(bool lEnable, WINDOW* oExclude = nullptr) override;

    // ---- texts and background ----
    // Control texts and numbered texts of the current language; while the
    // window is visible also the continent and unit lists.
    void SPRACHE() override;
    // The background ramp in user colours 4 and 5.
    void PAINT(GRAPHICS* oGraphics = nullptr) override;

    // ---- 2D and 3D ----
    // The only place that changes gl3DMode (see dtakoordtrans_mode.cpp).
    void PROSET3DMODUS(bool l3D, bool lRadio, bool lForce = false) override;

    // ---- file transformation settings (the part FILESETTINGS) ----
    // Every file setting except the two file names to its default.
    void STANDARDDATEIPARA();
    // The six copy-through flags from the chosen file settings.
    void SETLOGIC();

    // ---- catalogue ----
    void DATENKONTINENT() { _OKATALOG.DATENKONTINENT(); }
    void DATENEINHEIT() { _OKATALOG.DATENEINHEIT(); }
    int SETDATENKONT(const USUAL& continent = USUAL()) { return _OKATALOG.SETDATENKONT(continent); }

    // ---- what the shell asks ----
    bool constantsOrMultipliersOn() const override;
    std::optional<EDITFOCUS> editFocus() const override;

    // Where the mouse pointer is, in screen pixels from the top-left; none
    // when it cannot be read. Tests put their own reader in (empty: the real one).
    using CursorReader = std::function<std::optional<POINT>()>;
    static void setCursorReader(CursorReader reader);

    // ---- selection: settings string, continents and countries, systems,
    //      notations and zones, reference systems and ellipsoids, units,
    //      the selection chain ----
    // @selection
    // The system settings string of the current selection: per side (source
    // first) continent, country, coordinate system, reference system, unit
    // and zone as four digits each, then "T"/"F" for an easting without
    // zone number; 50 characters.
    std::string buildSystemSetting() const;
    // Applies a settings string (50, or the older 42, 36 or 32 characters;
    // anything else gives the default string) to both sides (0), the source
    // (1) or the target (2); every number that is 0 or not offered falls
    // back, so any string yields a complete selection. lClear empties the
    // coordinate fields afterwards.
    void SYSTEMEINSTELLUNG(const std::string& cSetting, int nSide, bool lClear);
    // Load the side's continent group, fill its country list (no choice)
    // and take the side's copies of the pair and reference lists.
    void LANDQUELL();
    void LANDZIEL();
    // The default continent number and data index of the user's locale.
    void GETUSERLAND(WORD& nContinent, WORD& nIndex);
    // Language identifier of the user's locale (system false) or of the
    // system (true), Windows-style: primary language in the low 10 bits,
    // sublanguage above. Tests put their own reader in (empty: the real one).
    using LanguageIdReader = std::function<uint16_t(bool system)>;
    static void setLanguageIdReader(LanguageIdReader reader);
    // Fill the side's coordinate-system and reference-system lists for the
    // chosen country (no entry chosen).
    void KOORDQUELL();
    void KOORDZIEL();
    // Axis labels, notation type, decimals that fit and notation hint of the
    // side's coordinate system.
    void TEXTQUELL();
    void TEXTZIEL();
    // The side's zone list and _LSTREIFENQUELL / _LSTREIFENZIEL.
    void STREIFENQUELL();
    void STREIFENZIEL();
    // Enables the side's without-zone-number box only for a real zone.
    void STRNUMQUELL();
    void STRNUMZIEL();
    // Refill, select and enable or disable the side's unit list.
    void EINHEITQUELL(std::optional<WORD> nUnit = std::nullopt);
    void EINHEITZIEL(std::optional<WORD> nUnit = std::nullopt);
    // The easting times the factor as the side of the request multiplies it:
    // a zone prefix (zone x 1,000,000) is kept out of the multiplication.
    double MULTISTRSYSQ(double nValue, double nFactor) const;
    double MULTISTRSYSZ(double nValue, double nFactor) const;
    // The zone rows of a coordinate system (empty without zones).
    ARRAY DATENSTREIFEN(WORD nSystem);
    // Bring the other side's reference system into line after the source
    // (target) side changed; lAdopt: take over a special reference system
    // that the other side uses.
    void BEZSYSQUELLABGL(bool lAdopt);
    void BEZSYSZIELABGL(bool lAdopt);
    // The ellipsoid-transition line (TEXT10).
    void ELLIPSUEBERGANG();
    // Applies the check box AUTOBEZSYSTEM.
    void PROAUTOBEZSYSTEM();
    // The selection chain of the twelve selection lists.
    void LISTBOXSELECT(CONTROLEVENT& oControlEvent) override;

    // ---- single transformation, coordinate display, library calls,
    //      user-defined systems ----
    // @transformation
    // The calculate command: transforms the typed coordinate, or in file
    // mode starts the file run; a press during a run only asks it to stop.
    void BERECHNEN();
    // Transforms the coordinate of the source fields and shows the result;
    // a failure clears the target and shows the library's text.
    void BERECHNENWERT();
    // The same for a position of the GPS window; the results come back as
    // texts (5 decimals, the height with 3; empty on failure or for an
    // alphanumeric target or in 2D for the height).
    void BERECHNENWERTGPS(double nX, double nY, double nH, std::string& cX, std::string& cY, std::string& cH);
    // The transformation request of the current selection, 2D/3D switch,
    // notations, constants and multipliers (geodesy/transrequest.h). Built
    // when one of them changes (takeChoices), so it always matches what the
    // window shows; a file run takes it once, when it starts.
    const TRANSREQUEST& TRANSAUFTRAG() const { return request_; }
    // Reads the typed source coordinate: the notation text, or X and Y as
    // numbers, and in 3D the height. A field that holds no number is an
    // error notice that names the field and its text; the target fields are
    // cleared, the field gets the focus and the result is FALSE.
    bool LESEQUELLFELDER(TRANSPOINT& oPoint);
    // Show a coordinate on the source / target side with the wanted
    // decimals (nX, nY for numeric notations, cText for alphanumeric ones).
    void SCHREIBEQUELL(double nX, double nY, const std::string& cText, double nH);
    void SCHREIBEZIEL(double nX, double nY, const std::string& cText, double nH);
    // Empty the coordinate fields of a side (the height only in 3D).
    void LOESCHEQUELL();
    void LOESCHEZIEL();
    // Converts the pair between two geographic notations; on failure the
    // pair is left as it was.
    bool NOTATIONWECHSEL(double& nX, double& nY, WORD nSystemFrom, WORD nSystemTo);
    // User-defined systems handed to the library (1 source / system 1,
    // 2 target / system 2, 3 both), and their defaults.
    bool BENUTZERKOORDSYS(WORD nWhich);
    void STANDARDKOORDSYS(WORD nWhich) override;
    void BENUTZERELLIPSOID(WORD nWhich);
    void STANDARDELLIPSOID(WORD nWhich) override;
    void BENUTZERBEZSYS();
    void STANDARDBEZSYS() override;

    // ---- the owned parts (mainwin/koordtrans_parts.h) ----
    const BENUTZERSYSTEME& userSystems() const override { return userSystems_; }
    bool takeUserCoordSystems(const BENUTZERSYSTEME& oDefs, WORD nWhich) override;
    void takeUserEllipsoids(const BENUTZERSYSTEME& oDefs) override;
    void takeUserDatum(const BENUTZERSYSTEME& oDefs) override;
    const CONSTANTSMULTIPLIERS& constants() const override { return constants_; }
    void takeConstants(const CONSTANTSMULTIPLIERS& oConstants) override;
    const NTV2SETTINGS& ntv2Settings() const override { return ntv2_; }
    void takeNtv2Settings(const NTV2SETTINGS& oSettings) override;
    const FILESETTINGS& fileSettings() const override { return fileSettings_; }
    void takeFileSettings(const FILESETTINGS& oSettings) override;
    // The selection of both sides, as the selection lists last set it.
    const SYSTEMSELECTION& systemSelection() const { return *this; }
    // The description of the configuration in force (saved with a "*.kna"
    // file and in the profile).
    const std::string& configComment() const { return _CHKOM; }
    // The window's catalogue: continents, countries, their systems, units.
    const catalogue::Catalogue& systemCatalogue() const { return _OKATALOG; }

    // ---- file mode ----
    // Takes cFile (empty: keeps the current name) as the source / target
    // file as its absolute path, its folder as the last source / target
    // folder, refuses it (text 15 or 16, name emptied) when it is the same
    // file on disk as the other one or the protocol file, and enters file
    // mode when both names are set, else leaves it. Nothing during a file
    // run. TRUE when the side holds an accepted name afterwards.
    bool ACTIVATEDATEIQ(const std::string& cFile) override;
    bool ACTIVATEDATEIZ(const std::string& cFile) override;
    // Forgets both names, tells the file settings window, leaves file mode;
    // nothing during a run or when no name is set.
    void DEACTIVATEDATEIEN() override;
    // One line into the protocol through the file engine (nothing without one).
    void PROTOKOLLZEILE(const std::string& cLine) override;
    // The same-file and protocol-file checks of one side's name as it
    // stands (profile and configuration loads apply them too); a refused
    // name is reported and emptied, FALSE then.
    bool PRUEFEDATEINAME(bool lSource);
    // File mode from the two names: on while both are set; the source
    // fields are read-only in file mode.
    void DATEIMODUSSETZEN();
    // Installs the file engine (the program's start routine does).
    static void setFileEngine(std::shared_ptr<FILEENGINE> engine);
    // What the GPS dialog hands over (mainwin/koordtrans_gps.h).
    bool fileRunBusy() const override;
    void takeCsvSource(const CSVSOURCEHANDOVER& oSource) override;

    // ---- profile and configuration files ----
    // @profile
    // The main-window profile: 30 pairs {key, value} of texts.
    using PROFILLISTE = std::vector<std::pair<std::string, std::string>>;
    // The current state as the 30 pairs, in their fixed order; changes nothing.
    PROFILLISTE PROFILPRG2ARRAY() const;
    // Applies a profile (any subset, any order; the first pair of a key
    // counts): user definitions, mode, decimals, options and NTv2 first,
    // then the selection, the file names, file mode, constants and the
    // file settings. Missing, short or damaged values take their defaults.
    void PROFILARRAY2PRG(const PROFILLISTE& aProfil);
    // Reads the 30 keys of [ProgrammFen] in planovex.ini and applies them.
    void PROFILINI2ARRAY();
    // Writes the 30 pairs to [ProgrammFen] in planovex.ini, all in one
    // replacement of the file. False, with the file unchanged and the user
    // told (error text 27), when it cannot be written.
    bool PROFILARRAY2INI();
    // Asks for a "*.kna" file in the save dialog and writes the profile
    // there with cDescription as its description; nothing on cancel.
    void PROKONFSICHERN(const std::string& cDescription) override;
    // Loads a "*.kna" file (without a name: asks for one in the open
    // dialog), applies it and lets the open tool dialogs take it over;
    // returns the description then in force.
    std::string PROKONFLADEN(const std::optional<std::string>& cFile) override;
    // The configuration dialog's load button: asks for the file.
    std::string PROKONFLADEN() override { return PROKONFLADEN(std::optional<std::string>()); }
    bool LOADCONFIGURATION(const std::string& cFile, std::string& why) override;

    // ---- calculation options, reset, swap and synchronise, buttons,
    //      keyboard and clipboard, file display ----
    // @commands
    // Binds the push buttons and shaped buttons of this group to their
    // methods (the constructor calls it once).
    void bindCommandsCommands();

    // File display: the source file, the target file, protocol.log, in the
    // program's viewer or an external program; silent during a file run.
    void PRODATEIBEARBQUELL() override;
    void PRODATEIBEARBZIEL() override;
    void PRODATEIBEARBPROTO() override;
    // Starts an external program with its arguments (no shell in between);
    // true when it started. Tests put their own starter in (empty: the real one).
    using ProgramStarter = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
    static void setProgramStarter(ProgramStarter starter);

    // Keyboard and clipboard of the coordinate fields.
    void TASTEKEYBOARD(const std::string& symControl, bool lCtrl, int nKeyCode, int nChar) override;
    void TASTEGEDRMOUSE(CONTROL* oControl) override;
    void TASTEAUSSCHNEIDEN() override;
    void TASTEKOPIEREN() override;
    void TASTEEINFUEGEN() override;
    void TASTELOESCHEN() override;
    // Asks whether to leave file mode (source field typed in or clicked).
    void askLeaveFileMode();

    // Calculation options.
    void SETBEREICHSGRENZEN(bool lOn) override;
    void PROBEREICHSGRENZEN();
    void SETAUTOBEZSYSTEM(bool lOn) override;
    void NTVDATEIAUTOZUW(WORD nRef, bool lForce = false) override;
    void PROSETPOLYVALID(bool lOn) override;
    bool ISREFFIXED(WORD nSystem) const;

    // Reset, synchronise and swap.
    void BUTSTANDARD();
    void BUTSYNCQUELL();
    void BUTSYNCZIEL();
    void BUTEXCHANGE();
    // The 25-character half of the settings string of one side, read from
    // its selection lists.
    std::string sideSettingsHalf(bool lSource) const;

    // Buttons.
    void BUTBERECHNEN() override;
    // The calculate button clicked, as a user clicks it: the main window
    // becomes active first, so edits pending elsewhere are written before
    // the calculation reads them.
    void clickCalculate();
    void BUTAKTUELLEPARAMETER();
    void BUTDATEIPARAMETER();
    void BUTNTV2();
    void BUTSUMMULT();
    void BUTUSERKOORDSYSTEM();
    void BUTUSERBEZUGSSYSTEM();
    void BUTUSERELLIPSOID();
    void BUTGPS();
    void BUTEXTRAPARAMETER();
    void BUTEDITPROTODATEI();
    void BUTKONFIGURATION();
    void BUTINFO();
    void BUTBEENDEN();
    void BUTRECHOPINFO();
    void BUTFRAKTAL();
    // Makes fractal window number nInstance (the fractal windows live above
    // this window; the program's start routine installs the maker).
    using FractalWindowMaker = std::function<std::unique_ptr<WINDOW>(int nInstance)>;
    static void setFractalWindowMaker(FractalWindowMaker maker);
    // Makes the file viewers (the program's start routine installs it).
    static void setViewerMaker(ViewerMaker maker);
    void BUTTRANSHILFE();
    void BUTNOTATHIL();
    void BUTSYSTEMHIL();
    void BUT2D3DHIL();
    void BUTKOPEINFHIL();
    void BUTEINHEITHIL();
    void BUTAUTOBEZHIL();
    void BUTBERGRENZHIL();
    void BUTITRSHIL();
    void BUTBEZWECHSHIL();
    // One tick of the calculation-operation indicator (timer 2).
    void BUTRECHOPCOLOR();
    // Timer 2 drives the indicator.
    void TIMERTICK(int id) override;

    // ---- map services and EPSG lookup ----
    // @mapservices
    // The source point as WGS84 longitude and latitude in decimal degrees,
    // from the source fields, selections and constants alone. FALSE (out
    // values untouched) after the failure has been shown.
    bool BERECHNENMAPSERVICE(double& nLongitude, double& nLatitude);
    // TRUE for a reference system that is neither an NTv2 nor a special one
    // (1000, 1100, 1150, 1200).
    static bool ISNEUTRALBEZSYS(WORD nRef);
    // The default when it is neutral, else the first neutral entry of the
    // list, else 1100 when listed, else the first entry (the list is never
    // empty; an empty one gives the default).
    static WORD NEUTRALBEZSYS(const ARRAY& aRefs, WORD nDefault);
    static WORD NEUTRALBEZSYS(const std::vector<WORD>& aRefs, WORD nDefault);
    // The map links and their terms of use.
    void PROMAPSERVICEOSM() override;
    void PROMAPSERVICEGM() override;
    void PROMAPSERVICEGE() override;
    void BUTMAPSERVICEINFO() override;
    void BUTMAPSERVICEOSM() { PROMAPSERVICEOSM(); }
    void BUTMAPSERVICEGM() { PROMAPSERVICEGM(); }
    void BUTMAPSERVICEGE() { PROMAPSERVICEGE(); }
    void PROMAPSERVICEBED();
    void PROMAPSERVICETESTKD();
    void PROMAPSERVICETESTGE();
    void BUTMAPSERVICEHILFE();
    // Opens a KML target file in Google Earth; FALSE when that failed (the
    // caller then shows the file as text) or the terms are not accepted.
    bool DATEIKMLMAPSERVICEGE(const std::string& cFile);
    // The EPSG lookups of the source and the target side and their help.
    void BUTEPSGQ();
    void BUTEPSGZ();
    void BUTEPSGHIL();
    void BUTEPSGLISTE();
    // What one side's EPSG field and name label show, and the side's
    // selection (sideSettingsHalf) that they were true for.
    struct EpsgShown {
        std::string code;
        std::string label;
        std::string half;
    };
    EpsgShown epsgShown(bool lSource) const;
    // After the program changed the selections of a side (swap, copy, a
    // language switch): the side's field and label take the code of the
    // first candidate whose selection it shows now; with none, both are
    // emptied (the label shows text 83). A code's label is named anew in
    // the current language.
    void epsgFollowSelection(bool lSource, const std::vector<EpsgShown>& candidates);
    // Binds the map-service and EPSG buttons to their methods.
    void bindMapCommands();
    // What the map links ask of the desktop besides opening addresses
    // (platform::openUrl). An empty member uses the real one.
    struct MAPDESKTOP {
        // The program the desktop opens a file with (full path), "" none.
        std::function<std::string(const std::string& cFile)> associatedProgram;
        // Starts a program with its arguments, without a shell; TRUE when started.
        std::function<bool(const std::string& cProgram, const std::vector<std::string>& aArgs)> startProgram;
        // GETAPPPATH: the folder (ending in "/") of an installed program.
        std::function<std::string(const std::string& cExe, const std::string& cName)> appPath;
    };
    // Installs the desktop calls and forgets the remembered Google Earth folders.
    static void setMapDesktop(MAPDESKTOP desktop);

    // ================================================================ fields

    // ---- file mode ----
    bool _LDATEIMODUS = false;

    // ---- language texts (text N is _ASPRACHE(N)) ----
    LanguageTexts _ASPRACHE;

private:
    // Tests set up a part's state directly, without the hand-over that the
    // take operations do.
    friend struct MainWindowPartsAccess;
    // The window's side of a file run: it alone reaches the run state.
    friend class KOORDTRANSRUNHOST;
    // A side of the selection code works on that side's part of the selection.
    friend selection::Side selection::sourceSide(DTAKOORDTRANS& w);
    friend selection::Side selection::targetSide(DTAKOORDTRANS& w);

    // The lists are where the user and the selection chain choose; the
    // selection part holds what they chose. Every change of a list's choice
    // (a pick of the user, a value assigned to a list or zone-number box,
    // a list refilled) is taken into the part at once, and the request is
    // built anew from the part, the constants and the 2D/3D switch, which
    // build it anew too when they change. Nothing reads a list's choice for
    // a calculation.
    void takeChoices();
    void selectionAssigned() override { takeChoices(); }
    // Builds the request from the part, the constants and the 2D/3D switch.
    void buildRequest();

    // Loads and applies a "*.kna" file; FALSE (why: the file and why, as
    // the notice shown) when it could not be read or is no such file.
    bool loadConfiguration(const std::string& file, std::string& why);

    // ---- the window's own catalogue (declared before its references) ----
    catalogue::Catalogue _OKATALOG;
    ARRAY& _AKONTINENTE = _OKATALOG._AKONTINENTE;
    ARRAY& _ALAENDERLISTE = _OKATALOG._ALAENDERLISTE;
    ARRAY& _ALAENDERKENNUNG = _OKATALOG._ALAENDERKENNUNG;
    ARRAY& _AKOORDSYSTEME = _OKATALOG._AKOORDSYSTEME;
    ARRAY& _ABEZUGSSYSTEME = _OKATALOG._ABEZUGSSYSTEME;
    ARRAY& _AEINHEITEN = _OKATALOG._AEINHEITEN;

    // ---- controls and focus ----
    // KOORDQX, KOORDQY, ELLHGTQ, NKSSOLLQ, NKSSOLLZ, SLEEPSGQ, SLEEPSGZ.
    std::vector<CONTROL*> _AEINGABEFELDER;
    // KOORDZX, KOORDZY, ELLHGTZ.
    std::vector<CONTROL*> _AZIELFELDER;
    // The twelve selection lists, source side first.
    std::vector<CONTROL*> _AAUSWAHLFELDER;
    // The fifteen small shaped buttons (the first three are pills).
    std::vector<GFORMPUSHBUTTON*> _AFORMBUTTONS;
    // The edit that last received the input focus.
    CONTROL* _OFOCUS = nullptr;

    // ---- configuration comment ----
    std::string _CHKOM;

    // The owned parts (the selection is the private base SYSTEMSELECTION).
    BENUTZERSYSTEME userSystems_;
    // The transformation request of the selection (takeChoices).
    TRANSREQUEST request_;
    CONSTANTSMULTIPLIERS constants_;
    NTV2SETTINGS ntv2_;
    // The state of file runs (cancel request, tick, protocol state, the last
    // record's texts); runs reach it through the window's run host.
    RUNSTATE runState_;
    FILESETTINGS fileSettings_;

    bool takeFileName(bool lSource, const std::string& cFile);
    // Sets a control's background and remembers it (edits and lists do not
    // report theirs); shaped buttons answer their own face brush.
    void setBackground(CONTROL* control, const BRUSH& brush);
    std::optional<BRUSH> backgroundOf(CONTROL* control) const;
    // The user brush n (1 to 5); none while the shell has not set it up.
    static std::optional<BRUSH> userBrush(int n);
    // Refills a list from rows {text, value}.
    static void fillList(LISTBOX* list, const ARRAY& rows);
    // The input filter's two kinds of field.
    void filterCoordinate(SINGLELINEEDIT* edit);
    void filterDecimals(SINGLELINEEDIT* edit, WORD& setting);
    // The menu items that the interface lock switches.
    static const std::vector<const char*>& lockedMenuItems();

    std::map<const CONTROL*, BRUSH> backgrounds_;
};

// The main transformation window, or null when there is none.
DTAKOORDTRANS* mainTransWindow();
