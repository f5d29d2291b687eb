// DTAKOORDTRANS: the calculate command, the transformation of the typed
// coordinate and of a GPS position, the display of both coordinate sides
// with their decimals, the sexagesimal rounding and the notation switch.
#include "mainwin/koordtrans_calc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_values.h"
#include "platform/messagebox.h"
#include "shell/config.h"
#include "shell/startup.h"
#include "shell/winshell.h"

namespace {

using WORD = DTAKOORDTRANS::WORD;

// Every coordinate text is written in at most this many characters.
constexpr int kFieldLength = 17;
// The decimals wishes beyond 0 to 9.
constexpr WORD kNormalised = 1000;
// Message box: Yes and No buttons with the question icon.
constexpr unsigned kYesNoQuestion = 36;

using koordvalues::isChecked;
using koordvalues::libraryError;
using koordvalues::listNumber;
using koordvalues::showError;
using koordvalues::textOf;
using koordvalues::trimBlanks;

// An edit counts as empty when it holds nothing but blanks.
bool isEmptyText(const USUAL& value) { return trimBlanks(textOf(value)).empty(); }

double numberOf(const USUAL& value) { return readNumber(textOf(value)); }

// The decimals to show: the wish (0 to 9) but never more than fit; the
// decimals that fit for automatic and normalised display.
WORD decimalsFor(WORD wish, WORD fit) { return wish <= 9 ? std::min(wish, fit) : fit; }

// The value rounded to the decimals by the formatters' own rule.
double roundDecimals(double value, WORD decimals) {
    if (!std::isfinite(value))
        return value;
    const std::string text = renderFixed(value, 400, std::min<int>(decimals, 340));
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos || text[start] == '*')
        return value;
    double rounded = value;
    const char* first = text.data() + start;
    const std::from_chars_result r = std::from_chars(first, text.data() + text.size(), rounded);
    return r.ec == std::errc() ? rounded : value;
}

}  // namespace

// ---------------------------------------------------------------- sexagesimal rounding

namespace {

// A sexagesimal part of 60 to 99 of the packed value (unit 1: the last two
// digits before the point, unit 100: the two before those) carried into
// the next part; the packed number of a negative angle is negative.
double carryPart(double v, double unit) {
    const double part = std::fabs(INTEG(v / unit) - INTEG(v / (unit * 100)) * 100);
    if (part > 59)
        v += (v < 0 ? -40 : 40) * unit;
    return v;
}

}  // namespace

double GRADROUNDG(double nValue, uint16_t nDecimals) {
    const double v = roundDecimals(nValue, nDecimals);
    if (!std::isfinite(v))
        return v;
    return carryPart(carryPart(v, 1), 100);
}

double GRADROUNDN(double nValue, uint16_t nDecimals) {
    const double v = roundDecimals(nValue, nDecimals);
    if (!std::isfinite(v))
        return v;
    return carryPart(v, 1);
}

// ---------------------------------------------------------------- display

namespace {

// The X and Y texts of a numeric or alphanumeric coordinate of one side.
void sideTexts(WORD notation, WORD coordSystem, WORD wish, WORD decimals, double nX, double nY,
               const std::string& cText, std::string& xText, std::string& yText) {
    if (notation != 0) {
        xText = trimBlanks(cText);
        yText.clear();
        return;
    }
    if (coordSystem == 1) {
        nX = GRADROUNDG(nX, decimals);
        nY = GRADROUNDG(nY, decimals);
    } else if (coordSystem == 32) {
        nX = GRADROUNDN(nX, decimals);
        nY = GRADROUNDN(nY, decimals);
    }
    if (wish == kNormalised) {
        xText = NORMNUM(nX, kFieldLength, true);
        yText = NORMNUM(nY, kFieldLength, true);
    } else {
        xText = FORMNUM(nX, kFieldLength, decimals);
        yText = FORMNUM(nY, kFieldLength, decimals);
    }
}

std::string heightText(WORD wish, WORD decimals, double nH) {
    return wish == kNormalised ? NORMNUM(nH, kFieldLength, true) : FORMNUM(nH, kFieldLength, decimals);
}

// Writes a coordinate into the fields of a side, the height only in 3D.
void writeSide(DTAKOORDTRANS& w, bool source, double nX, double nY, const std::string& cText, double nH) {
    const WORD wish = source ? w._NNKSSOLLQ : w._NNKSSOLLZ;
    const WORD fit = source ? w._NNKSMAXQ : w._NNKSMAXZ;
    const WORD heightFit = source ? w._NNKSMAXQH : w._NNKSMAXZH;
    std::string xText, yText;
    sideTexts(source ? w._NKOORDTYPQ : w._NKOORDTYPZ, listNumber(source ? w.COMKOORDQ() : w.COMKOORDZ()), wish,
              decimalsFor(wish, fit), nX, nY, cText, xText, yText);
    if (source) {
        w.KOORDQX(USUAL(xText));
        w.KOORDQY(USUAL(yText));
    } else {
        w.KOORDZX(USUAL(xText));
        w.KOORDZY(USUAL(yText));
    }
    if (!gl3DMode)
        return;
    const USUAL height(heightText(wish, decimalsFor(wish, heightFit), nH));
    if (source)
        w.ELLHGTQ(height);
    else
        w.ELLHGTZ(height);
}

}  // namespace

void DTAKOORDTRANS::SCHREIBEQUELL(double nX, double nY, const std::string& cText, double nH) {
    const bool moveFocus = !glFileRunning && !glGpsTransfer;
    if (moveFocus && isEmptyText(KOORDQX())) {
        if (oDCKOORDQX)
            oDCKOORDQX->SETFOCUS();
        return;
    }
    writeSide(*this, true, nX, nY, cText, nH);
    if (moveFocus && oDCKOORDQX)
        oDCKOORDQX->SETFOCUS();
}

void DTAKOORDTRANS::SCHREIBEZIEL(double nX, double nY, const std::string& cText, double nH) {
    writeSide(*this, false, nX, nY, cText, nH);
}

void DTAKOORDTRANS::LOESCHEQUELL() {
    KOORDQX(USUAL(""));
    KOORDQY(USUAL(""));
    if (gl3DMode)
        ELLHGTQ(USUAL(""));
}

void DTAKOORDTRANS::LOESCHEZIEL() {
    KOORDZX(USUAL(""));
    KOORDZY(USUAL(""));
    if (gl3DMode)
        ELLHGTZ(USUAL(""));
}

bool DTAKOORDTRANS::NOTATIONWECHSEL(double& nX, double& nY, WORD nSystemFrom, WORD nSystemTo) {
    // Reference system 1100 on both sides: the same datum, no shift; only
    // the notation changes.
    double x = nX, y = nY;
    const bool ok = coordtrans4(x, y, nSystemFrom, 1100, &x, &y, nSystemTo, 1100, 0) != 0;
    if (ok) {
        nX = x;
        nY = y;
    }
    return ok;
}

// ---------------------------------------------------------------- calculation

namespace {

// What one library call needs and gives, in the window's terms.
struct Transformation {
    double x = 0, y = 0, h = 0;
    std::string text;  // alphanumeric source, NUL-terminated copy
    bool alphanumericSource = false;
    double xOut = 0, yOut = 0, hOut = 0;
    std::string textOut;
};

}  // namespace

// The source and target adjustments and the library call, shared by the
// typed coordinate and the GPS position. False: the library refused; its
// error text has not been fetched yet.
static bool transformOnce(DTAKOORDTRANS& w, Transformation& t) {
    if (w._NKOORDTYPQ == 0) {
        if (w._LMULTIQUELL) {
            t.x = w.MULTISTRSYSQ(t.x, readNumber(w._CXMULTIQ));
            t.y = t.y * readNumber(w._CYMULTIQ);
        }
        if (w._LKONSTQUELL) {
            t.x = t.x + readNumber(w._CXKONSTQ);
            t.y = t.y + readNumber(w._CYKONSTQ);
        }
    }
    const char* text = t.alphanumericSource ? t.text.c_str() : nullptr;
    const char* textOut = nullptr;
    double xOut = 0, yOut = 0, hOut = 0;
    const WORD sSys = listNumber(w.COMKOORDQ()), sRef = listNumber(w.COMBEZQ());
    const WORD sUnit = listNumber(w.COMEINHQ()), sZone = listNumber(w.COMSTRQ());
    const int32_t sNoZone = isChecked(w.OHNESTRQ()) ? 1 : 0;
    const WORD tSys = listNumber(w.COMKOORDZ()), tRef = listNumber(w.COMBEZZ());
    const WORD tUnit = listNumber(w.COMEINHZ()), tZone = listNumber(w.COMSTRZ());
    const int32_t tNoZone = isChecked(w.OHNESTRZ()) ? 1 : 0;
    int32_t ok;
    if (gl3DMode)
        ok = coordtrans3dex(t.x, t.y, text, t.h, sSys, sRef, sUnit, sZone, sNoZone, &xOut, &yOut, &textOut, &hOut,
                            tSys, tRef, tUnit, tZone, tNoZone);
    else
        ok = coordtransex(t.x, t.y, text, sSys, sRef, sUnit, sZone, sNoZone, &xOut, &yOut, &textOut, tSys, tRef,
                          tUnit, tZone, tNoZone);
    if (!ok)
        return false;
    // The library keeps its text only until its next call.
    t.textOut.clear();
    t.xOut = t.yOut = t.hOut = 0;
    if (w._NKOORDTYPZ != 0) {
        t.textOut = textOut ? std::string(textOut) : std::string();
    } else {
        t.xOut = xOut;
        t.yOut = yOut;
        if (w._LMULTIZIEL) {
            t.xOut = w.MULTISTRSYSZ(t.xOut, readNumber(w._CXMULTIZ));
            t.yOut = t.yOut * readNumber(w._CYMULTIZ);
        }
        if (w._LKONSTZIEL) {
            t.xOut = t.xOut + readNumber(w._CXKONSTZ);
            t.yOut = t.yOut + readNumber(w._CYKONSTZ);
        }
    }
    if (gl3DMode)
        t.hOut = hOut;
    return true;
}

void DTAKOORDTRANS::BERECHNEN() {
    // A press during a run only asks the run to stop; the run itself
    // notices it between two records.
    if (_LDATEIMODUS && _NLAUFSTATUS == 1)
        _NLAUFSTATUS = 2;
    if (glFileRunning)
        return;
    if (!_LDATEIMODUS) {
        if (isEmptyText(KOORDQX()) && isEmptyText(KOORDQY()))
            return;
        BERECHNENWERT();
        return;
    }

    bool lStart = true;
    if (!glBatchRunning && glConfirmFileRun)
        lStart = platform::messageBox(this, gcProductTitle, _ASPRACHE(57), kYesNoQuestion) == platform::IDYES;

    if (lStart) {
        _NLAUFSTATUS = 1;
        HYPERLABEL previous;
        if (oCCBUTBERECHNEN) {
            previous = oCCBUTBERECHNEN->GETHYPERLABEL();
            HYPERLABEL running = previous;
            running.CAPTION = _ASPRACHE(11);
            running.DESCRIPTION = _ASPRACHE(11);
            oCCBUTBERECHNEN->SETHYPERLABEL(running);
        }
        LOESCHEQUELL();
        LOESCHEZIEL();
        // The file engine (shapefile to shapefile, or every other pair of
        // file types) runs here once it exists; it returns when the run has
        // ended or was cancelled.
        if (oCCBUTBERECHNEN)
            oCCBUTBERECHNEN->SETHYPERLABEL(previous);
        _NLAUFSTATUS = 0;
    } else {
        WINDOW* settings = nullptr;
        if (goShell && goShell->WINGET("DATEIKONF", &settings) && settings)
            settings->SETFOCUS();
        _NLAUFSTATUS = 0;
    }
}

void DTAKOORDTRANS::BERECHNENWERT() {
    if (isEmptyText(KOORDQX())) {
        if (oDCKOORDQX)
            oDCKOORDQX->SETFOCUS();
        return;
    }
    Transformation t;
    if (_NKOORDTYPQ != 0) {
        t.alphanumericSource = true;
        t.text = trimBlanks(textOf(KOORDQX()));
    } else {
        t.x = numberOf(KOORDQX());
        t.y = numberOf(KOORDQY());
    }
    if (gl3DMode)
        t.h = numberOf(ELLHGTQ());

    SCHREIBEQUELL(t.x, t.y, t.text, t.h);

    if (!transformOnce(*this, t)) {
        LOESCHEZIEL();
        showError(libraryError());
        if (oDCKOORDQX)
            oDCKOORDQX->SETFOCUS();
        return;
    }
    SCHREIBEZIEL(t.xOut, t.yOut, t.textOut, t.hOut);
    if (goExtraParWin)
        goExtraParWin->AKTUALISIEREN();
    // The protocol entry of a calculation the user asked for
    // (_LPROTOKOLLIEREN) joins here with the file engine.
}

void DTAKOORDTRANS::BERECHNENWERTGPS(double nX, double nY, double nH, std::string& cX, std::string& cY,
                                     std::string& cH) {
    SCHREIBEQUELL(nX, nY, "", nH);
    Transformation t;
    t.x = nX;
    t.y = nY;
    t.h = gl3DMode ? nH : 0;
    if (!transformOnce(*this, t)) {
        LOESCHEZIEL();
        cX.clear();
        cY.clear();
        cH.clear();
        showError(libraryError());
        return;
    }
    SCHREIBEZIEL(t.xOut, t.yOut, t.textOut, t.hOut);
    if (goExtraParWin)
        goExtraParWin->AKTUALISIEREN();
    if (_NKOORDTYPZ == 0) {
        cX = FORMNUM(t.xOut, 30, 5);
        cY = FORMNUM(t.yOut, 30, 5);
    } else {
        cX.clear();
        cY.clear();
    }
    cH = gl3DMode ? FORMNUM(t.hOut, 30, 3) : std::string();
}
