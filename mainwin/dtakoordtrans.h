// DTAKOORDTRANS: the main transformation window and, in its fields, the
// program's whole transformation state. Exactly one exists (goMainWin); the
// shell, its batch mode, the file engine and every tool window read and
// write its fields directly, after testing that goMainWin is set.
//
// The fields keep the names under which every subsystem knows them. Their
// start values are the empty values of their types, except where the
// constructor sets another (see the constructor's steps in
// dtakoordtrans.cpp); the profile restore sets the persistent ones.
//
// The catalogue fields (_AKONTINENTE ... _AEINHEITEN) are the arrays of the
// window's own catalogue, reached through references of those names.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "foundation/language.h"
#include "mainwin/dtakoordtrans_vo.h"
#include "platform/fileio.h"
#include "platform/usual.h"
#include "shell/menutable.h"
#include "shell/protocol.h"

// The GPS dialog is handing a position or its record file over to the main
// window: the reset then asks nothing and keeps systems and mode, and the
// source display moves no focus.
extern bool glGpsTransfer;

class DTAKOORDTRANS : public DTAKOORDTRANS_VO,
                      public SpracheOffer,
                      public TooltipNeuOffer,
                      public FarbenNeuOffer,
                      public GroessenNeuOffer,
                      public CONSTANTSSTATE,
                      public EDITFOCUSSOURCE {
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
    void CONTROLZUGRIFF(bool lEnable, WINDOW* oExclude = nullptr);

    // ---- texts and background ----
    // Control texts and numbered texts of the current language; while the
    // window is visible also the continent and unit lists.
    void SPRACHE() override;
    // The background ramp in user colours 4 and 5.
    void PAINT(GRAPHICS* oGraphics = nullptr) override;

    // ---- 2D and 3D ----
    // The only place that changes gl3DMode (see dtakoordtrans_mode.cpp).
    void PROSET3DMODUS(bool l3D, bool lRadio, bool lForce = false);

    // ---- file transformation settings ----
    // Every setting of DATEIPARAMETER except the two file names to its default.
    void STANDARDDATEIPARA();
    // The six derived flags from the chosen settings.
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

    // ================================================================ fields

    // ---- the window's own catalogue (declared before its references) ----
    catalogue::Catalogue _OKATALOG;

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

    // ---- catalogue and selection lists ----
    ARRAY& _AKONTINENTE = _OKATALOG._AKONTINENTE;
    ARRAY& _ALAENDERLISTE = _OKATALOG._ALAENDERLISTE;
    ARRAY& _ALAENDERKENNUNG = _OKATALOG._ALAENDERKENNUNG;
    ARRAY& _AKOORDSYSTEME = _OKATALOG._AKOORDSYSTEME;
    ARRAY& _ABEZUGSSYSTEME = _OKATALOG._ABEZUGSSYSTEME;
    ARRAY& _AEINHEITEN = _OKATALOG._AEINHEITEN;
    ARRAY _AKOORDSYSTEMEQ;
    ARRAY _ABEZUGSSYSTEMEQ;
    ARRAY _AKOORDSYSTEMEZ;
    ARRAY _ABEZUGSSYSTEMEZ;

    // ---- selection state per side ----
    bool _LSTREIFENQUELL = false;
    bool _LSTREIFENZIEL = false;
    WORD _NKOORDTYPQ = 0;  // 0 numeric, else alphanumeric
    WORD _NKOORDTYPZ = 0;

    // ---- display and decimals (0-9, 100 "A", 1000 "N") ----
    WORD _NNKSSOLLQ = 0;
    WORD _NNKSSOLLZ = 0;
    WORD _NNKSMAXQX = 0;
    WORD _NNKSMAXQY = 0;
    WORD _NNKSMAXQH = 0;
    WORD _NNKSMAXQ = 0;
    WORD _NNKSMAXZX = 0;
    WORD _NNKSMAXZY = 0;
    WORD _NNKSMAXZH = 0;
    WORD _NNKSMAXZ = 0;

    // ---- file transformation settings (DATEIPARAMETER) ----
    bool _LTEXTQUELL = false;
    bool _LCSVQUELL = false;
    bool _LDBASEQUELL = false;
    bool _LSHAPEQUELL = false;
    bool _LGENERQUELL = false;
    bool _LTEXTZIEL = false;
    bool _LCSVZIEL = false;
    bool _LDBASEZIEL = false;
    bool _LSHAPEZIEL = false;
    bool _LGENERZIEL = false;
    bool _LKMLZIEL = false;
    bool _LGPXZIEL = false;
    std::string _CDATEINAMEQ;
    std::string _CDATEINAMEZ;
    bool _LZEILENUNAB = false;
    bool _LSEPARATORQUELL = false;
    bool _LSEPARATORZIEL = false;
    std::string _CSEPARATORQUELL;
    std::string _CSEPARATORZIEL;
    WORD _NLESEPOSITION = 0;
    WORD _NZEICHENXANZAHL = 0;
    WORD _NZEICHENYANZAHL = 0;
    WORD _NZEICHENZANZAHL = 0;
    bool _LFUEHRLEERZINKL = false;
    bool _LDEZIKOMMAQ = false;
    bool _LDEZIKOMMAZ = false;
    bool _LKOORDVERTAUSCHTQ = false;
    bool _LKOORDVERTAUSCHTZ = false;
    WORD _NNACHKOMMAANZAHL = 0;
    bool _LNACHKOMMAOPT = false;
    bool _LNACHKOMMAAUTO = false;
    bool _LNULLFUEHREND = false;
    bool _LQUELLUNDZIEL = false;
    bool _LDATEIERWEITERN = false;
    bool _LSCHREIBEFEHLER = false;
    bool _LLINIENOBJEKT = false;
    WORD _NPUNKTBEZPOS = 0;
    WORD _NPUNKTBESPOS = 0;
    WORD _NZEILENUEBERLESEN = 0;
    bool _LLEERZEILEAKTIV = false;
    bool _LWORTFILTERAKTIV = false;
    WORD _NWORTFILTERCOUNT = 0;
    std::string _CWORTFILTER1;
    std::string _CWORTFILTER2;
    std::string _CWORTFILTER3;
    bool _LWORTFILTERUND = false;
    bool _LWORTSELEKTAKTIV = false;
    WORD _NWORTSELEKTCOUNT = 0;
    std::string _CWORTSELEKT1;
    std::string _CWORTSELEKT2;
    std::string _CWORTSELEKT3;
    bool _LWORTSELEKTUND = false;
    bool _LWERTBESCHRAENKEN = false;
    std::string _CXMIN;
    std::string _CXMAX;
    std::string _CYMIN;
    std::string _CYMAX;
    bool _LTEXTUEBERNAHME = false;
    bool _LFILTERUEBERNAHME = false;
    bool _LFELDUEBERNAHME = false;
    // Derived by SETLOGIC.
    bool _LTEXTKOPIE = false;
    bool _LFELDKOPIE = false;
    bool _LFILTERKOPIE = false;
    bool _LBEREICHKOPIE = false;
    bool _LPUNKTNAMEN = false;
    bool _LFILTERN = false;
    std::string _CDKOM;

    // ---- constants and multipliers (typed texts) ----
    bool _LKONSTQUELL = false;
    std::string _CXKONSTQ;
    std::string _CYKONSTQ;
    bool _LMULTIQUELL = false;
    std::string _CXMULTIQ;
    std::string _CYMULTIQ;
    bool _LKONSTZIEL = false;
    std::string _CXKONSTZ;
    std::string _CYKONSTZ;
    bool _LMULTIZIEL = false;
    std::string _CXMULTIZ;
    std::string _CYMULTIZ;

    // ---- NTv2 ----
    bool _LZUORDAUTONTV2 = false;
    bool _LPOLYVALIDNTV2 = false;
    std::string _CDATEINAMENTV2;
    std::string _CVERZNAMENTV2;

    // ---- user-defined systems (BENUTZERSYSTEME) ----
    WORD _NKOORD1 = 0;
    WORD _NKOORD2 = 0;
    double _NPAR11 = 0.0, _NPAR12 = 0.0, _NPAR13 = 0.0, _NPAR14 = 0.0;
    double _NPAR15 = 0.0, _NPAR16 = 0.0, _NPAR17 = 0.0, _NPAR18 = 0.0;
    double _NPAR21 = 0.0, _NPAR22 = 0.0, _NPAR23 = 0.0, _NPAR24 = 0.0;
    double _NPAR25 = 0.0, _NPAR26 = 0.0, _NPAR27 = 0.0, _NPAR28 = 0.0;
    WORD _NELLQ = 0;
    WORD _NELLZ = 0;
    double _NHAGRQ = 0.0;
    double _NHAKLQ = 0.0;
    double _NHAGRZ = 0.0;
    double _NHAKLZ = 0.0;
    WORD _WDATYP = 0;
    WORD _WUETYP = 0;
    double _NVX1 = 0.0, _NVY1 = 0.0, _NVZ1 = 0.0, _NDRX1 = 0.0, _NDRY1 = 0.0, _NDRZ1 = 0.0, _NMAS1 = 0.0;
    double _NVX2 = 0.0, _NVY2 = 0.0, _NVZ2 = 0.0, _NDRX2 = 0.0, _NDRY2 = 0.0, _NDRZ2 = 0.0, _NMAS2 = 0.0;
    std::string _CKKOM;
    std::string _CEKOM;
    std::string _CBKOM;

    // ---- configuration comment ----
    std::string _CHKOM;

    // ---- file run state ----
    bool _LDATEIMODUS = false;
    WORD _NLAUFSTATUS = 0;  // 0 idle, 1 running, 2 cancellation asked
    bool _LTIMERTICK = false;
    bool _LPROTOKOLLOFFEN = false;
    bool _LPROTOKOLLIEREN = false;
    bool _LTEMPMODUS = false;
    bool _LOBJEKTMODUS = false;
    // Handles of source, target, protocol and intermediate file; 0 is never
    // a valid handle, -1 follows a failed opening.
    platform::FileHandle _NHANDLEQ = 0;
    platform::FileHandle _NHANDLEZ = 0;
    platform::FileHandle _NHANDLEP = 0;
    platform::FileHandle _NHANDLET = 0;
    // Read offset of the block text readers; 64 bits, as source files may
    // be larger than 2 GB.
    int64_t _NLESEOFFSET = 0;
    std::string _CTEXTVOR;
    std::string _CTEXTZWISCHENXY;
    std::string _CTEXTZWISCHENYZ;
    std::string _CTEXTNACH;
    std::string _CPUNKTNAME;
    std::string _CPUNKTBESCHR;
    ARRAY _ADBASEVOR;
    ARRAY _ADBASENACH;

    // ---- language texts (text N is _ASPRACHE(N)) ----
    LanguageTexts _ASPRACHE;

private:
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
