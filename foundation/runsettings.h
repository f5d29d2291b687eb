// The file settings (FILESETTINGS) and what one file run knows of the
// program's settings (RUNSETTINGS).
//
// FILESETTINGS is the one list of the file transformation settings: the
// types and names of the source and the target, their layout, the line
// filter and value limits, what is copied through, and the description.
// The main window owns one (mainwin/koordtrans_parts.h); the file settings
// window edits a copy and hands it back, the profile and the ".kna" files
// store it.
//
// RUNSETTINGS is a plain value, taken from the main window once when the run
// starts (mainwin/runsettings_build.h fills it, as the transformation
// request is built), so that the readers and writers never reach for a
// window and a test can set up a run without one. It is the file settings
// plus what the run needs of the selection. It lies here, below both,
// because the main window fills it and the file engine above the main
// window reads it.
//
// The members keep the names under which the whole program knows the
// settings; the list numbers of the selected systems are read once, so no
// record ever reads a control.
//
// The texts that a reader leaves with a record and a writer puts around the
// values (RUNTEXTS) change record by record; they belong to the run, which
// starts them from the window's and hands them back at its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FILESETTINGS {
    using WORD = uint16_t;

    // ---- source and target types, file names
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

    // ---- layout of the source and the target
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

    // ---- line filter and value limits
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

    // ---- what the user chose to copy through
    bool _LTEXTUEBERNAHME = false;
    bool _LFILTERUEBERNAHME = false;
    bool _LFELDUEBERNAHME = false;

    // ---- what is copied through (derived from the choices above)
    bool _LTEXTKOPIE = false;
    bool _LFELDKOPIE = false;
    bool _LFILTERKOPIE = false;
    bool _LBEREICHKOPIE = false;
    bool _LPUNKTNAMEN = false;
    bool _LFILTERN = false;

    // ---- the description of the settings
    std::string _CDKOM;

    // Every setting except the two file names to its default: a text source
    // in line layout, read from its first value with unlimited widths, into
    // a text target with 2 decimals and automatic widths; no filter, no
    // limits, no take-over, no description.
    void STANDARDDATEIPARA();
    // The six copy-through flags from the chosen settings.
    void SETLOGIC();
};

// What the selected systems of both sides (Q the source, Z the target) mean
// for the values: the notation kind and the decimals that fit. The main
// window's selection keeps it as the lists change; a run takes it whole.
struct SIDENOTATION {
    using WORD = uint16_t;
    // Notation of the side's coordinate system: 0 numeric, else alphanumeric.
    WORD _NKOORDTYPQ = 0;
    WORD _NKOORDTYPZ = 0;
    // Decimals that fit the side's system: X, Y, height, and the display's.
    WORD _NNKSMAXQX = 0;
    WORD _NNKSMAXQY = 0;
    WORD _NNKSMAXQH = 0;
    WORD _NNKSMAXQ = 0;
    WORD _NNKSMAXZX = 0;
    WORD _NNKSMAXZY = 0;
    WORD _NNKSMAXZH = 0;
    WORD _NNKSMAXZ = 0;
};

struct RUNSETTINGS : FILESETTINGS, SIDENOTATION {
    using WORD = FILESETTINGS::WORD;
    // The numbers of the selected coordinate and reference systems (0 when
    // a list holds no number).
    WORD systemSource = 0;
    WORD systemTarget = 0;
    WORD referenceSource = 0;
    WORD referenceTarget = 0;
    // The program transforms heights too.
    bool threeD = false;
};

// The texts of the record in hand: _CTEXTVOR, _CTEXTZWISCHENXY,
// _CTEXTZWISCHENYZ and _CTEXTNACH around the values, the point name and
// its description; the fields of a dBase source in front of and behind the
// coordinate fields, kept for a dBase target.
struct RUNTEXTS {
    std::string _CTEXTVOR;
    std::string _CTEXTZWISCHENXY;
    std::string _CTEXTZWISCHENYZ;
    std::string _CTEXTNACH;
    std::string _CPUNKTNAME;
    std::string _CPUNKTBESCHR;
    std::vector<std::string> _ADBASEVOR;
    std::vector<std::string> _ADBASENACH;
};
