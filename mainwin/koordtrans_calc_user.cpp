// DTAKOORDTRANS: the user-defined coordinate systems, ellipsoids and datum
// shift handed to the geodetic library, and their defaults. The library
// knows them as coordinate systems 1000 and 1100 and as ellipsoid 1000; a
// definition it rejects is handed over once more switched off, so that no
// half-taken definition stays in force, while the window keeps the user's
// values for the next attempt.
#include <type_traits>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/utilities.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_values.h"
#include "shell/protocol.h"
#include "shell/winshell.h"

namespace {

using WORD = DTAKOORDTRANS::WORD;

using koordvalues::refreshParameterWindow;

// Texts of the main window for a rejected definition.
constexpr int kTextCoordSystemRejected = 54;
constexpr int kTextEllipsoidRejected = 55;
constexpr int kTextDatumRejected = 20;

// The rejection notice: a silent pop-up, and the error sound only while
// the main window can be seen.
void tellRejected(DTAKOORDTRANS& w, int text) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(w._ASPRACHE(text), "");
    if (w.ISVISIBLE())
        TON(USUAL("SystemHand"));
}

// The type and the eight parameters of one user coordinate system.
template <class Defs, class Number = std::conditional_t<std::is_const_v<Defs>, const double, double>,
          class Type = std::conditional_t<std::is_const_v<Defs>, const WORD, WORD>>
struct UserSystem {
    Type& type;
    Number* par[8];
};

template <class Defs>
UserSystem<Defs> userSystem(Defs& d, bool first) {
    if (first)
        return {
            d._NKOORD1,
            {&d._NPAR11, &d._NPAR12, &d._NPAR13, &d._NPAR14, &d._NPAR15, &d._NPAR16, &d._NPAR17, &d._NPAR18}};
    return {d._NKOORD2,
            {&d._NPAR21, &d._NPAR22, &d._NPAR23, &d._NPAR24, &d._NPAR25, &d._NPAR26, &d._NPAR27, &d._NPAR28}};
}

// Hands user coordinate system 1 (number 1000) or 2 (1100) to the library;
// a side that shows it takes its zones anew, a rejected one is handed over
// once more switched off.
bool handOverUserSystem(DTAKOORDTRANS& w, bool first) {
    const auto set = first ? &setusercoordsys1 : &setusercoordsys2;
    const auto u = userSystem(w.userSystems(), first);
    const double* const* p = u.par;
    const auto handOver = [&](WORD type) {
        return set(type, *p[0], *p[1], *p[2], *p[3], *p[4], *p[5], *p[6], *p[7]) != 0;
    };
    if (!handOver(u.type)) {
        handOver(0);
        return false;
    }
    const WORD number = first ? 1000 : 1100;
    if (w.systemSelection().chosenQ.system == number)
        w.STREIFENQUELL();
    if (w.systemSelection().chosenZ.system == number)
        w.STREIFENZIEL();
    return true;
}

// Hands the user ellipsoid of a side to the library, always as 1000
// whatever ellipsoid the user started from; a rejected one is handed over
// once more switched off.
bool handOverEllipsoid(DTAKOORDTRANS& w, bool source) {
    const auto set = source ? &setuserellsource : &setuserelltarget;
    const BENUTZERSYSTEME& d = w.userSystems();
    const double a = source ? d._NHAGRQ : d._NHAGRZ;
    const double b = source ? d._NHAKLQ : d._NHAKLZ;
    if (set(1000, a, b) != 0)
        return true;
    set(0, a, b);
    return false;
}

// Hands a definition of the source side or system 1 (nWhich 1), of the
// target side or system 2 (nWhich 2) or of both (3) to the library; the
// second of both only when the first was taken. Tells a rejection with
// the text, and the parameter window in any case.
bool handOverSides(DTAKOORDTRANS& w, WORD nWhich, bool (*handOver)(DTAKOORDTRANS&, bool), int rejectedText) {
    bool lOk = true;
    if (nWhich == 1 || nWhich == 3)
        lOk = handOver(w, true);
    if (nWhich == 2 || (nWhich == 3 && lOk))
        lOk = handOver(w, false);
    if (!lOk)
        tellRejected(w, rejectedText);
    refreshParameterWindow();
    return lOk;
}

// Default of a user coordinate system: a transverse Mercator on the
// central meridian -177 (UTM zone 1) with the UTM constants.
constexpr double kDefaultCoordPar[7] = {-177, 6, 500000, 0, 0.9996, 0, 0};

}  // namespace

bool DTAKOORDTRANS::BENUTZERKOORDSYS(WORD nWhich) {
    return handOverSides(*this, nWhich, handOverUserSystem, kTextCoordSystemRejected);
}

void DTAKOORDTRANS::STANDARDKOORDSYS(WORD nWhich) {
    for (const bool first : {true, false}) {
        if (nWhich != 3 && nWhich != (first ? 1 : 2))
            continue;
        const auto u = userSystem(userSystems_, first);
        u.type = 2;
        // The eighth parameter has no default.
        for (int i = 0; i < 7; ++i) *u.par[i] = kDefaultCoordPar[i];
    }
    userSystems_._CKKOM.clear();
    BENUTZERKOORDSYS(nWhich);
}

void DTAKOORDTRANS::BENUTZERELLIPSOID(WORD nWhich) {
    handOverSides(*this, nWhich, handOverEllipsoid, kTextEllipsoidRejected);
}

void DTAKOORDTRANS::STANDARDELLIPSOID(WORD nWhich) {
    double a = 0, b = 0;
    if (!getellsource(10, &a, &b)) {
        a = 6370000.0;
        b = 6350000.0;
    }
    BENUTZERSYSTEME& d = userSystems_;
    if (nWhich == 1 || nWhich == 3) {
        d._NELLQ = 10;
        d._NHAGRQ = a;
        d._NHAKLQ = b;
    }
    if (nWhich == 2 || nWhich == 3) {
        d._NELLZ = 10;
        d._NHAGRZ = a;
        d._NHAKLZ = b;
    }
    d._CEKOM.clear();
    BENUTZERELLIPSOID(nWhich);
}

void DTAKOORDTRANS::BENUTZERBEZSYS() {
    const BENUTZERSYSTEME& d = userSystems_;
    double v[7] = {0, 0, 0, 0, 0, 0, 0};
    const double first[7] = {d._NVX1, d._NVY1, d._NVZ1, d._NDRX1, d._NDRY1, d._NDRZ1, d._NMAS1};
    const double second[7] = {d._NVX2, d._NVY2, d._NVZ2, d._NDRX2, d._NDRY2, d._NDRZ2, d._NMAS2};
    if (d._WUETYP == 1) {
        for (int i = 0; i < 7; ++i) v[i] = first[i];
    } else if (d._WUETYP == 2) {
        // Source to a common datum to target: the two shifts add up.
        for (int i = 0; i < 7; ++i) v[i] = first[i] + second[i];
    }
    // The library takes coordinate frame rotations in arc seconds.
    constexpr double kPi = 3.141592653589793;
    for (int i = 3; i < 6; ++i) {
        if (d._WDATYP == 2)
            v[i] = -v[i];
        else if (d._WDATYP == 3)
            v[i] = ((-v[i]) * (180 / kPi)) * 3600 / 1000000;
    }
    if (!setuserrefsys(1, v[0], v[1], v[2], v[3], v[4], v[5], v[6])) {
        setuserrefsys(0, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        tellRejected(*this, kTextDatumRejected);
    }
    refreshParameterWindow();
}

void DTAKOORDTRANS::STANDARDBEZSYS() {
    BENUTZERSYSTEME& d = userSystems_;
    d._WDATYP = 1;
    d._WUETYP = 1;
    for (double* p : {&d._NVX1, &d._NVY1, &d._NVZ1, &d._NDRX1, &d._NDRY1, &d._NDRZ1, &d._NMAS1, &d._NVX2,
                      &d._NVY2, &d._NVZ2, &d._NDRX2, &d._NDRY2, &d._NDRZ2, &d._NMAS2})
        *p = 0;
    d._CBKOM.clear();
    BENUTZERBEZSYS();
}

// ---------------------------------------------------------------- taking edited copies back

bool DTAKOORDTRANS::takeUserCoordSystems(const BENUTZERSYSTEME& oDefs, WORD nWhich) {
    BENUTZERSYSTEME& d = userSystems_;
    for (const bool first : {true, false}) {
        const auto from = userSystem(oDefs, first);
        const auto to = userSystem(d, first);
        to.type = from.type;
        for (int i = 0; i < 8; ++i) *to.par[i] = *from.par[i];
    }
    d._CKKOM = oDefs._CKKOM;
    return nWhich == 0 || BENUTZERKOORDSYS(nWhich);
}

void DTAKOORDTRANS::takeUserEllipsoids(const BENUTZERSYSTEME& oDefs) {
    BENUTZERSYSTEME& d = userSystems_;
    d._NELLQ = oDefs._NELLQ;
    d._NELLZ = oDefs._NELLZ;
    d._NHAGRQ = oDefs._NHAGRQ;
    d._NHAKLQ = oDefs._NHAKLQ;
    d._NHAGRZ = oDefs._NHAGRZ;
    d._NHAKLZ = oDefs._NHAKLZ;
    d._CEKOM = oDefs._CEKOM;
    BENUTZERELLIPSOID(3);
}

void DTAKOORDTRANS::takeUserDatum(const BENUTZERSYSTEME& oDefs) {
    BENUTZERSYSTEME& d = userSystems_;
    d._WDATYP = oDefs._WDATYP;
    d._WUETYP = oDefs._WUETYP;
    for (double BENUTZERSYSTEME::*p :
         {&BENUTZERSYSTEME::_NVX1, &BENUTZERSYSTEME::_NVY1, &BENUTZERSYSTEME::_NVZ1, &BENUTZERSYSTEME::_NDRX1,
          &BENUTZERSYSTEME::_NDRY1, &BENUTZERSYSTEME::_NDRZ1, &BENUTZERSYSTEME::_NMAS1,
          &BENUTZERSYSTEME::_NVX2, &BENUTZERSYSTEME::_NVY2, &BENUTZERSYSTEME::_NVZ2, &BENUTZERSYSTEME::_NDRX2,
          &BENUTZERSYSTEME::_NDRY2, &BENUTZERSYSTEME::_NDRZ2, &BENUTZERSYSTEME::_NMAS2})
        d.*p = oDefs.*p;
    d._CBKOM = oDefs._CBKOM;
    BENUTZERBEZSYS();
}
