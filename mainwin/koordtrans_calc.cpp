// DTAKOORDTRANS: the calculate command, the transformation of the typed
// coordinate and of a GPS position, the display of both coordinate sides
// with their decimals and the notation switch (the sexagesimal rounding
// lies with the number formatters, foundation/numbers.h).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "foundation/text.h"
#include "geodesy/transrequest.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/fileengine.h"
#include "mainwin/koordtrans_texts.h"
#include "mainwin/koordtrans_values.h"
#include "mainwin/koordtrans_runhost.h"
#include "mainwin/runsettings_build.h"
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
using koordvalues::wordOfValue;
using koordvalues::showError;
using koordvalues::textOf;
using koordvalues::typedNumber;

// An edit counts as empty when it holds nothing but blanks.
bool isEmptyText(const USUAL& value) { return text::isBlank(textOf(value)); }

// The decimals to show: the wish (0 to 9) but never more than fit; the
// decimals that fit for automatic and normalised display.
WORD decimalsFor(WORD wish, WORD fit) { return wish <= 9 ? std::min(wish, fit) : fit; }

}  // namespace

// ---------------------------------------------------------------- display

namespace {

// The X and Y texts of a numeric or alphanumeric coordinate of one side.
void sideTexts(WORD notation, WORD coordSystem, WORD wish, WORD decimals, double nX, double nY,
               const std::string& cText, std::string& xText, std::string& yText) {
    if (notation != 0) {
        xText = text::trimmed(cText);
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
    const SYSTEMSELECTION& chosen = w.systemSelection();
    const WORD wish = source ? chosen._NNKSSOLLQ : chosen._NNKSSOLLZ;
    const WORD fit = source ? chosen._NNKSMAXQ : chosen._NNKSMAXZ;
    const WORD heightFit = source ? chosen._NNKSMAXQH : chosen._NNKSMAXZH;
    std::string xText, yText;
    sideTexts(source ? chosen._NKOORDTYPQ : chosen._NKOORDTYPZ, source ? chosen.chosenQ.system : chosen.chosenZ.system,
              wish, decimalsFor(wish, fit), nX, nY, cText, xText, yText);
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

// One side of the request from the side's choice, zones, notation and
// options; the option texts are read as decimal numbers with a point.
TRANSSIDE sideOf(const SIDECHOICE& chosen, bool zoned, WORD notation, bool multiply, const std::string& xMult,
                 const std::string& yMult, bool add, const std::string& xConst, const std::string& yConst) {
    TRANSSIDE s;
    s.system = chosen.system;
    s.reference = chosen.reference;
    s.unit = chosen.unit;
    s.zone = chosen.zone;
    s.noZoneNumber = chosen.noZoneNumber;
    s.zoned = zoned;
    s.alphanumeric = notation != 0;
    s.multiply = multiply;
    s.xMultiplier = multiply ? readNumber(xMult) : 1.0;
    s.yMultiplier = multiply ? readNumber(yMult) : 1.0;
    s.add = add;
    s.xConstant = add ? readNumber(xConst) : 0.0;
    s.yConstant = add ? readNumber(yConst) : 0.0;
    return s;
}

// What a side's lists and zone-number box have chosen.
SIDECHOICE choiceOf(const DTAKOORDTRANS_VO& w, bool source) {
    SIDECHOICE c;
    c.continent = wordOfValue(source ? w.COMKONTQ() : w.COMKONTZ());
    c.country = wordOfValue(source ? w.COMLANDQ() : w.COMLANDZ());
    c.system = wordOfValue(source ? w.COMKOORDQ() : w.COMKOORDZ());
    c.reference = wordOfValue(source ? w.COMBEZQ() : w.COMBEZZ());
    c.unit = wordOfValue(source ? w.COMEINHQ() : w.COMEINHZ());
    c.zone = wordOfValue(source ? w.COMSTRQ() : w.COMSTRZ());
    c.noZoneNumber = isChecked(source ? w.OHNESTRQ() : w.OHNESTRZ());
    return c;
}

// The caption of an axis label without a closing colon, for messages.
std::string labelText(const FIXEDTEXT* label, const char* fallback) {
    std::string t = label ? text::trimmed(label->CAPTION()) : std::string();
    while (!t.empty() && (t.back() == ':' || t.back() == ' '))
        t.pop_back();
    return t.empty() ? std::string(fallback) : t;
}

}  // namespace

void DTAKOORDTRANS::takeChoices() {
    chosenQ = choiceOf(*this, true);
    chosenZ = choiceOf(*this, false);
    buildRequest();
}

void DTAKOORDTRANS::buildRequest() {
    TRANSREQUEST r;
    r.source = sideOf(chosenQ, _LSTREIFENQUELL, _NKOORDTYPQ, constants_._LMULTIQUELL, constants_._CXMULTIQ,
                      constants_._CYMULTIQ, constants_._LKONSTQUELL, constants_._CXKONSTQ, constants_._CYKONSTQ);
    r.target = sideOf(chosenZ, _LSTREIFENZIEL, _NKOORDTYPZ, constants_._LMULTIZIEL, constants_._CXMULTIZ,
                      constants_._CYMULTIZ, constants_._LKONSTZIEL, constants_._CXKONSTZ, constants_._CYKONSTZ);
    r.threeD = gl3DMode;
    request_ = r;
}

bool DTAKOORDTRANS::LESEQUELLFELDER(TRANSPOINT& oPoint) {
    struct Field {
        SINGLELINEEDIT* edit;
        const FIXEDTEXT* label;
        const char* fallback;
        double* value;
    };
    auto refuse = [this](const Field& f, const std::string& typed) {
        const std::string name = labelText(f.label, f.fallback);
        showError(text::trimmed(typed).empty()
                      ? name + ": " + _ASPRACHE(koordtexts::kHoldsNoValue)
                      : name + ": \"" + text::trimmed(typed) + "\" " + _ASPRACHE(koordtexts::kIsNoNumber));
        LOESCHEZIEL();
        if (f.edit)
            f.edit->SETFOCUS();
        return false;
    };
    oPoint = TRANSPOINT();
    const std::string xTyped = textOf(KOORDQX());
    if (_NKOORDTYPQ != 0) {
        oPoint.text = text::trimmed(xTyped);
        if (oPoint.text.empty())
            return refuse({oDCKOORDQX, oDCTEXT1, "X", nullptr}, xTyped);
    } else {
        const Field fields[] = {{oDCKOORDQX, oDCTEXT1, "X", &oPoint.x}, {oDCKOORDQY, oDCTEXT2, "Y", &oPoint.y}};
        for (const Field& f : fields) {
            const std::string typed = textOf(f.edit == oDCKOORDQX ? KOORDQX() : KOORDQY());
            if (!typedNumber(typed, *f.value))
                return refuse(f, typed);
        }
    }
    if (gl3DMode) {
        const Field f{oDCELLHGTQ, oDCTEXT7, "H", &oPoint.h};
        const std::string typed = textOf(ELLHGTQ());
        if (!typedNumber(typed, oPoint.h))
            return refuse(f, typed);
    }
    return true;
}

void DTAKOORDTRANS::BERECHNEN() {
    // A press during a run only asks the run to stop; the run itself
    // notices it between two records. Until the run has handed back (its
    // end notices included) a press never starts anything.
    if (_LDATEIMODUS && runState_._NLAUFSTATUS == 1)
        runState_._NLAUFSTATUS = 2;
    if (glFileRunning || runState_._NLAUFSTATUS != 0)
        return;
    if (!_LDATEIMODUS) {
        if (isEmptyText(KOORDQX()) && isEmptyText(KOORDQY()))
            return;
        BERECHNENWERT();
        return;
    }

    bool lStart = true;
    if (!glBatchRunning && glConfirmFileRun)
        lStart = platform::messageBox(this, gcProductTitle, _ASPRACHE(koordtexts::kStartFileRunQuestion),
                                      kYesNoQuestion) == platform::IDYES;

    if (lStart) {
        runState_._NLAUFSTATUS = 1;
        HYPERLABEL previous;
        if (oCCBUTBERECHNEN) {
            previous = oCCBUTBERECHNEN->GETHYPERLABEL();
            HYPERLABEL running = previous;
            running.CAPTION = _ASPRACHE(koordtexts::kCancelFileRun);
            running.DESCRIPTION = _ASPRACHE(koordtexts::kCancelFileRun);
            oCCBUTBERECHNEN->SETHYPERLABEL(running);
        }
        LOESCHEQUELL();
        LOESCHEZIEL();
        // The file engine runs every pair of file types but shapefile to
        // shapefile, which has a one-pass run of its own; both return when
        // the run has ended or was cancelled.
        KOORDTRANSRUNHOST host(*this);
        if (fileSettings_._LSHAPEQUELL && fileSettings_._LSHAPEZIEL && shapeRun())
            shapeRun()(host, describeRun(*this));
        else if (FILEENGINE* engine = fileEngine())
            engine->BERECHNENDATEI(host, describeRun(*this));
        // A press still held began during the run (the run took the input
        // that waited as its own before it ended): its release clicks
        // nothing, so it never starts a second run.
        if (oCCBUTBERECHNEN) {
            oCCBUTBERECHNEN->CANCELPRESS();
            oCCBUTBERECHNEN->SETHYPERLABEL(previous);
        }
        runState_._NLAUFSTATUS = 0;
    } else {
        WINDOW* settings = nullptr;
        if (goShell && goShell->WINGET("DATEIKONF", &settings) && settings)
            settings->SETFOCUS();
        else if (goShell)
            goShell->PRODATEIPARAMETER();  // the settings window, to look the settings over
        runState_._NLAUFSTATUS = 0;
    }
}

void DTAKOORDTRANS::BERECHNENWERT() {
    TRANSPOINT source;
    if (!LESEQUELLFELDER(source))
        return;

    SCHREIBEQUELL(source.x, source.y, source.text, source.h);

    const TRANSRESULT r = TRANSFORMIEREN(TRANSAUFTRAG(), source);
    if (!r.ok) {
        LOESCHEZIEL();
        showError(r.error);
        if (oDCKOORDQX)
            oDCKOORDQX->SETFOCUS();
        return;
    }
    SCHREIBEZIEL(r.target.x, r.target.y, r.target.text, r.target.h);
    if (AktualisierenOffer* extra = extraValuesWindow())
        extra->AKTUALISIEREN();
    if (runState_._LPROTOKOLLIEREN && fileEngine()) {
        KOORDTRANSRUNHOST host(*this);
        fileEngine()->SCHREIBEPROTOKOLLWERT(host, r.source, r.target);
    }
}

void DTAKOORDTRANS::BERECHNENWERTGPS(double nX, double nY, double nH, std::string& cX, std::string& cY,
                                     std::string& cH) {
    SCHREIBEQUELL(nX, nY, "", nH);
    TRANSPOINT source;
    source.x = nX;
    source.y = nY;
    source.h = gl3DMode ? nH : 0;
    TRANSREQUEST request = TRANSAUFTRAG();
    // The GPS position is always numeric.
    request.source.alphanumeric = false;
    const TRANSRESULT r = TRANSFORMIEREN(request, source);
    if (!r.ok) {
        LOESCHEZIEL();
        cX.clear();
        cY.clear();
        cH.clear();
        showError(r.error);
        return;
    }
    SCHREIBEZIEL(r.target.x, r.target.y, r.target.text, r.target.h);
    if (AktualisierenOffer* extra = extraValuesWindow())
        extra->AKTUALISIEREN();
    if (_NKOORDTYPZ == 0) {
        // Sexagesimal targets carry a rounded-up 60 into the next part, as
        // the target fields do.
        double x = r.target.x, y = r.target.y;
        const WORD system = chosenZ.system;
        if (system == 1) {
            x = GRADROUNDG(x, 5);
            y = GRADROUNDG(y, 5);
        } else if (system == 32) {
            x = GRADROUNDN(x, 5);
            y = GRADROUNDN(y, 5);
        }
        cX = FORMNUM(x, 30, 5);
        cY = FORMNUM(y, 30, 5);
    } else {
        cX.clear();
        cY.clear();
    }
    cH = gl3DMode ? FORMNUM(r.target.h, 30, 3) : std::string();
}
