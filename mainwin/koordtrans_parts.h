// Parts of the transformation state that the main window owns: the user
// definitions (BENUTZERSYSTEME), the constants and multipliers, the NTv2
// settings and the file settings (FILESETTINGS, in foundation/runsettings.h,
// since every file run takes them along), which tool windows edit, and the
// selection of both sides (SYSTEMSELECTION), which they only read.
//
// The main window is the one owner of each part: it alone writes it (its
// profile, its reset and its hand-over to the geodetic library). A tool
// window reads the part through the main window's offer, edits a copy and
// hands the copy back through the offer's take operation; the main window
// then applies it as a whole. A tool window never writes a field of the main
// window itself.
//
// The offers are reached through the functions at the end; each answers
// null while no main window exists. Everything runs on the GUI thread.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/runsettings.h"
#include "platform/usual.h"

// ---------------------------------------------------------------- the parts

// The user-defined geodetic systems. The library knows them as coordinate
// systems 1000 (system 1) and 1100 (system 2), ellipsoid 1000 and
// reference system 1000; they take effect only once handed to it.
struct BENUTZERSYSTEME {
    using WORD = uint16_t;
    // The two user coordinate systems: library type and eight parameters
    // in the order the library takes them.
    WORD _NKOORD1 = 0;
    WORD _NKOORD2 = 0;
    double _NPAR11 = 0.0, _NPAR12 = 0.0, _NPAR13 = 0.0, _NPAR14 = 0.0;
    double _NPAR15 = 0.0, _NPAR16 = 0.0, _NPAR17 = 0.0, _NPAR18 = 0.0;
    double _NPAR21 = 0.0, _NPAR22 = 0.0, _NPAR23 = 0.0, _NPAR24 = 0.0;
    double _NPAR25 = 0.0, _NPAR26 = 0.0, _NPAR27 = 0.0, _NPAR28 = 0.0;
    // The source and target user ellipsoid: the library ellipsoid the user
    // started from, and the semi-axes in metres.
    WORD _NELLQ = 0;
    WORD _NELLZ = 0;
    double _NHAGRQ = 0.0;
    double _NHAKLQ = 0.0;
    double _NHAGRZ = 0.0;
    double _NHAKLZ = 0.0;
    // The user datum shift: rotation convention, how the two sets are used,
    // and the two sets of seven parameters.
    WORD _WDATYP = 0;
    WORD _WUETYP = 0;
    double _NVX1 = 0.0, _NVY1 = 0.0, _NVZ1 = 0.0, _NDRX1 = 0.0, _NDRY1 = 0.0, _NDRZ1 = 0.0, _NMAS1 = 0.0;
    double _NVX2 = 0.0, _NVY2 = 0.0, _NVZ2 = 0.0, _NDRX2 = 0.0, _NDRY2 = 0.0, _NDRZ2 = 0.0, _NMAS2 = 0.0;
    // Comments of the coordinate systems, the ellipsoids and the datum.
    std::string _CKKOM;
    std::string _CEKOM;
    std::string _CBKOM;
};

// The constants (summands) and multipliers of each side, kept as the typed
// texts, and the four switches that put them in effect.
struct CONSTANTSMULTIPLIERS {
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
};

// The NTv2 grid settings.
struct NTV2SETTINGS {
    // Grids are assigned automatically from _CVERZNAMENTV2.
    bool _LZUORDAUTONTV2 = false;
    // The library's polygon-validity switch; changed only by PROSETPOLYVALID,
    // which hands it to the library.
    bool _LPOLYVALIDNTV2 = false;
    // The grid file in use, and the folder searched for automatic assignment.
    std::string _CDATEINAMENTV2;
    std::string _CVERZNAMENTV2;
};

// What one side has chosen in its selection lists, as numbers: continent,
// country (its row in the continent), coordinate system, reference system,
// unit and zone (0 automatic, 1000 a system without zones), each 0 while its
// list has no choice, and whether the easting carries no zone number.
struct SIDECHOICE {
    using WORD = uint16_t;
    WORD continent = 0;
    WORD country = 0;
    WORD system = 0;
    WORD reference = 0;
    WORD unit = 0;
    WORD zone = 0;
    bool noZoneNumber = false;

    bool operator==(const SIDECHOICE& o) const {
        return continent == o.continent && country == o.country && system == o.system &&
               reference == o.reference && unit == o.unit && zone == o.zone && noZoneNumber == o.noZoneNumber;
    }
    bool operator!=(const SIDECHOICE& o) const { return !(*this == o); }
};

// The selection of both sides (Q the source, Z the target): what each side
// has chosen and what the selection chain has made of it. Only the main
// window's selection code writes it, as the lists change; everything else
// reads it, and the window builds its transformation request from it when
// it changes. Its base holds the notation kinds and the decimals that fit,
// which a run takes whole.
struct SYSTEMSELECTION : SIDENOTATION {
    using WORD = uint16_t;
    // The chosen numbers of each side.
    SIDECHOICE chosenQ;
    SIDECHOICE chosenZ;
    // The side's copies of the chosen country's rows of coordinate-system
    // pairs and of reference systems (the catalogue's rows, cloned).
    ARRAY _AKOORDSYSTEMEQ;
    ARRAY _ABEZUGSSYSTEMEQ;
    ARRAY _AKOORDSYSTEMEZ;
    ARRAY _ABEZUGSSYSTEMEZ;
    // The side's coordinate system has zones.
    bool _LSTREIFENQUELL = false;
    bool _LSTREIFENZIEL = false;
    // Decimals the user wants on each side (0-9, 100 "A", 1000 "N").
    WORD _NNKSSOLLQ = 0;
    WORD _NNKSSOLLZ = 0;
};

// ---------------------------------------------------------------- the offers

// What the user definition dialogs ask of the main window.
class UserSystemsOffer {
public:
    using WORD = uint16_t;
    virtual ~UserSystemsOffer() = default;
    // The definitions in force.
    virtual const BENUTZERSYSTEME& userSystems() const = 0;
    // Takes both user coordinate systems and their comment from oDefs and
    // hands system 1 (nWhich 1), system 2 (2), both (3) or none (0) to the
    // library; FALSE when the library rejected one (the user was told).
    virtual bool takeUserCoordSystems(const BENUTZERSYSTEME& oDefs, WORD nWhich) = 0;
    // Takes both user ellipsoids and their comment and hands both over.
    virtual void takeUserEllipsoids(const BENUTZERSYSTEME& oDefs) = 0;
    // Takes the datum shift and its comment and hands it over.
    virtual void takeUserDatum(const BENUTZERSYSTEME& oDefs) = 0;
    // The defaults of the coordinate systems (1, 2 or 3 for both), of the
    // ellipsoids (likewise) and of the datum shift, handed over.
    virtual void STANDARDKOORDSYS(WORD nWhich) = 0;
    virtual void STANDARDELLIPSOID(WORD nWhich) = 0;
    virtual void STANDARDBEZSYS() = 0;
};

// What the constants-and-multipliers window asks of the main window.
class ConstantsOffer {
public:
    virtual ~ConstantsOffer() = default;
    virtual const CONSTANTSMULTIPLIERS& constants() const = 0;
    // Takes all eight texts and the four switches; the next calculation
    // applies them.
    virtual void takeConstants(const CONSTANTSMULTIPLIERS& oConstants) = 0;
};

// What the NTv2 and parameter windows ask of the main window.
class Ntv2Offer {
public:
    using WORD = uint16_t;
    virtual ~Ntv2Offer() = default;
    virtual const NTV2SETTINGS& ntv2Settings() const = 0;
    // Takes the automatic-assignment switch, the grid file and the folder
    // (the polygon-validity switch goes through PROSETPOLYVALID only).
    virtual void takeNtv2Settings(const NTV2SETTINGS& oSettings) = 0;
    // Assigns the grid of the folder that fits reference system nRef, when
    // automatic assignment is on (lForce: even for the last one assigned).
    virtual void NTVDATEIAUTOZUW(WORD nRef, bool lForce = false) = 0;
    // The library's polygon-validity switch.
    virtual void PROSETPOLYVALID(bool lOn) = 0;
};

// What the file settings window asks of the main window.
class FileSettingsOffer {
public:
    virtual ~FileSettingsOffer() = default;
    virtual const FILESETTINGS& fileSettings() const = 0;
    // Takes every setting and the description and derives the copy-through
    // flags (SETLOGIC). The two file names stay: they change only through
    // the main window's ACTIVATEDATEIQ, ACTIVATEDATEIZ and DEACTIVATEDATEIEN,
    // which check them.
    virtual void takeFileSettings(const FILESETTINGS& oSettings) = 0;
};

// The main window's offers; null while there is no main window.
UserSystemsOffer* userSystemsOffer();
ConstantsOffer* constantsOffer();
Ntv2Offer* ntv2Offer();
FileSettingsOffer* fileSettingsOffer();
