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
#include "shell/protocol.h"
#include "shell/winshell.h"

namespace {

using WORD = DTAKOORDTRANS::WORD;

// Texts of the main window for a rejected definition.
constexpr int kTextCoordSystemRejected = 54;
constexpr int kTextEllipsoidRejected = 55;
constexpr int kTextDatumRejected = 20;

WORD listNumber(const USUAL& value) {
    if (!value.isNumber())
        return 0;
    const double n = value.asNumber();
    return n >= 0 && n <= 65535 ? static_cast<WORD>(n) : 0;
}

// The rejection notice: a silent pop-up, and the error sound only while
// the main window can be seen.
void tellRejected(DTAKOORDTRANS& w, int text) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(w._ASPRACHE(text), "");
    if (w.ISVISIBLE())
        TON(USUAL("SystemHand"));
}

// The system parameter window shows the definitions in force.
void refreshParameterWindow() {
    WINDOW* window = nullptr;
    if (!goShell || !goShell->WINGET("AKTPAR", &window) || !window)
        return;
    if (auto* offer = dynamic_cast<AktualisierenOffer*>(window))
        offer->AKTUALISIEREN();
}

// Default of a user coordinate system: a transverse Mercator on the
// central meridian -177 (UTM zone 1) with the UTM constants.
constexpr double kDefaultCoordPar[7] = {-177, 6, 500000, 0, 0.9996, 0, 0};

}  // namespace

bool DTAKOORDTRANS::BENUTZERKOORDSYS(WORD nWhich) {
    bool lOk = true;
    if (nWhich == 1 || nWhich == 3) {
        lOk = setusercoordsys1(_NKOORD1, _NPAR11, _NPAR12, _NPAR13, _NPAR14, _NPAR15, _NPAR16, _NPAR17, _NPAR18) != 0;
        if (lOk) {
            if (listNumber(COMKOORDQ()) == 1000)
                STREIFENQUELL();
            if (listNumber(COMKOORDZ()) == 1000)
                STREIFENZIEL();
        } else {
            setusercoordsys1(0, _NPAR11, _NPAR12, _NPAR13, _NPAR14, _NPAR15, _NPAR16, _NPAR17, _NPAR18);
        }
    }
    if (nWhich == 2 || (nWhich == 3 && lOk)) {
        lOk = setusercoordsys2(_NKOORD2, _NPAR21, _NPAR22, _NPAR23, _NPAR24, _NPAR25, _NPAR26, _NPAR27, _NPAR28) != 0;
        if (lOk) {
            if (listNumber(COMKOORDQ()) == 1100)
                STREIFENQUELL();
            if (listNumber(COMKOORDZ()) == 1100)
                STREIFENZIEL();
        } else {
            setusercoordsys2(0, _NPAR21, _NPAR22, _NPAR23, _NPAR24, _NPAR25, _NPAR26, _NPAR27, _NPAR28);
        }
    }
    if (!lOk)
        tellRejected(*this, kTextCoordSystemRejected);
    refreshParameterWindow();
    return lOk;
}

void DTAKOORDTRANS::STANDARDKOORDSYS(WORD nWhich) {
    if (nWhich == 1 || nWhich == 3) {
        _NKOORD1 = 2;
        double* p[7] = {&_NPAR11, &_NPAR12, &_NPAR13, &_NPAR14, &_NPAR15, &_NPAR16, &_NPAR17};
        for (int i = 0; i < 7; ++i) *p[i] = kDefaultCoordPar[i];
    }
    if (nWhich == 2 || nWhich == 3) {
        _NKOORD2 = 2;
        double* p[7] = {&_NPAR21, &_NPAR22, &_NPAR23, &_NPAR24, &_NPAR25, &_NPAR26, &_NPAR27};
        for (int i = 0; i < 7; ++i) *p[i] = kDefaultCoordPar[i];
    }
    _CKKOM.clear();
    BENUTZERKOORDSYS(nWhich);
}

void DTAKOORDTRANS::BENUTZERELLIPSOID(WORD nWhich) {
    // The library always knows the user ellipsoid of a side as 1000,
    // whatever ellipsoid the user started from.
    bool lOk = true;
    if (nWhich == 1 || nWhich == 3) {
        lOk = setuserellsource(1000, _NHAGRQ, _NHAKLQ) != 0;
        if (!lOk)
            setuserellsource(0, _NHAGRQ, _NHAKLQ);
    }
    if (nWhich == 2 || (nWhich == 3 && lOk)) {
        lOk = setuserelltarget(1000, _NHAGRZ, _NHAKLZ) != 0;
        if (!lOk)
            setuserelltarget(0, _NHAGRZ, _NHAKLZ);
    }
    if (!lOk)
        tellRejected(*this, kTextEllipsoidRejected);
    refreshParameterWindow();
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
