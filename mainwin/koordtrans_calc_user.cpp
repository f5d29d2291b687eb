// DTAKOORDTRANS: the user-defined coordinate systems, ellipsoids and datum
// shift handed to the geodetic library, and their defaults. The library
// knows them as coordinate systems 1000 and 1100 and as ellipsoid 1000; a
// definition it rejects is handed over once more switched off, so that no
// half-taken definition stays in force, while the window keeps the user's
// values for the next attempt.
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

using koordvalues::wordOfValue;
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

// The eight parameters of one user coordinate system of the window.
struct UserSystem {
    WORD& type;
    double* par[8];
};

UserSystem userSystem(DTAKOORDTRANS& w, bool first) {
    if (first)
        return {w._NKOORD1,
                {&w._NPAR11, &w._NPAR12, &w._NPAR13, &w._NPAR14, &w._NPAR15, &w._NPAR16, &w._NPAR17, &w._NPAR18}};
    return {w._NKOORD2,
            {&w._NPAR21, &w._NPAR22, &w._NPAR23, &w._NPAR24, &w._NPAR25, &w._NPAR26, &w._NPAR27, &w._NPAR28}};
}

// Hands user coordinate system 1 (number 1000) or 2 (1100) to the library;
// a side that shows it takes its zones anew, a rejected one is handed over
// once more switched off.
bool handOverUserSystem(DTAKOORDTRANS& w, bool first) {
    const auto set = first ? &setusercoordsys1 : &setusercoordsys2;
    const UserSystem u = userSystem(w, first);
    const double* const* p = u.par;
    const auto handOver = [&](WORD type) {
        return set(type, *p[0], *p[1], *p[2], *p[3], *p[4], *p[5], *p[6], *p[7]) != 0;
    };
    if (!handOver(u.type)) {
        handOver(0);
        return false;
    }
    const WORD number = first ? 1000 : 1100;
    if (wordOfValue(w.COMKOORDQ()) == number)
        w.STREIFENQUELL();
    if (wordOfValue(w.COMKOORDZ()) == number)
        w.STREIFENZIEL();
    return true;
}

// Hands the user ellipsoid of a side to the library, always as 1000
// whatever ellipsoid the user started from; a rejected one is handed over
// once more switched off.
bool handOverEllipsoid(DTAKOORDTRANS& w, bool source) {
    const auto set = source ? &setuserellsource : &setuserelltarget;
    const double a = source ? w._NHAGRQ : w._NHAGRZ;
    const double b = source ? w._NHAKLQ : w._NHAKLZ;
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
        const UserSystem u = userSystem(*this, first);
        u.type = 2;
        // The eighth parameter has no default.
        for (int i = 0; i < 7; ++i) *u.par[i] = kDefaultCoordPar[i];
    }
    _CKKOM.clear();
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
    if (nWhich == 1 || nWhich == 3) {
        _NELLQ = 10;
        _NHAGRQ = a;
        _NHAKLQ = b;
    }
    if (nWhich == 2 || nWhich == 3) {
        _NELLZ = 10;
        _NHAGRZ = a;
        _NHAKLZ = b;
    }
    _CEKOM.clear();
    BENUTZERELLIPSOID(nWhich);
}

void DTAKOORDTRANS::BENUTZERBEZSYS() {
    double v[7] = {0, 0, 0, 0, 0, 0, 0};
    const double first[7] = {_NVX1, _NVY1, _NVZ1, _NDRX1, _NDRY1, _NDRZ1, _NMAS1};
    const double second[7] = {_NVX2, _NVY2, _NVZ2, _NDRX2, _NDRY2, _NDRZ2, _NMAS2};
    if (_WUETYP == 1) {
        for (int i = 0; i < 7; ++i) v[i] = first[i];
    } else if (_WUETYP == 2) {
        // Source to a common datum to target: the two shifts add up.
        for (int i = 0; i < 7; ++i) v[i] = first[i] + second[i];
    }
    // The library takes coordinate frame rotations in arc seconds.
    constexpr double kPi = 3.141592653589793;
    for (int i = 3; i < 6; ++i) {
        if (_WDATYP == 2)
            v[i] = -v[i];
        else if (_WDATYP == 3)
            v[i] = ((-v[i]) * (180 / kPi)) * 3600 / 1000000;
    }
    if (!setuserrefsys(1, v[0], v[1], v[2], v[3], v[4], v[5], v[6])) {
        setuserrefsys(0, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        tellRejected(*this, kTextDatumRejected);
    }
    refreshParameterWindow();
}

void DTAKOORDTRANS::STANDARDBEZSYS() {
    _WDATYP = 1;
    _WUETYP = 1;
    for (double* p : {&_NVX1, &_NVY1, &_NVZ1, &_NDRX1, &_NDRY1, &_NDRZ1, &_NMAS1, &_NVX2, &_NVY2, &_NVZ2, &_NDRX2,
                      &_NDRY2, &_NDRZ2, &_NMAS2})
        *p = 0;
    _CBKOM.clear();
    BENUTZERBEZSYS();
}
