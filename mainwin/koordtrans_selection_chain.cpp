// DTAKOORDTRANS: the reference-system matching of the two sides, the
// ellipsoid-transition line and the selection chain of the twelve lists.
#include <charconv>
#include <string>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "foundation/strings.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "mainwin/koordtrans_selection_side.h"
#include "mainwin/koordtrans_texts.h"
#include "mainwin/koordtrans_values.h"
#include "platform/runtime.h"
#include "shell/protocol.h"
#include "shell/startup.h"
#include "shell/winshell.h"

using namespace selection;

namespace {

// Reference systems that match() keeps alike on both sides; the first of them, in this order, that
// a side holds decides.
const WORD kSpecialRefs[] = {1000, 1100, 1150, 1200};

// The preselected reference of a side: the pair of its chosen system in the
// row of its chosen country.
WORD preselectedOf(const Side& s) {
    return preselectedReference(rowAt(s.koordCopy, selectedNumber(s.land)), selectedNumber(s.koord));
}

// The neutral reference that the window gives for the side's country row and its preselected
// reference; a side falls back to it when a shared reference no longer fits.
WORD neutralOf(const Side& s) {
    return DTAKOORDTRANS::NEUTRALBEZSYS(rowAt(s.bezCopy, selectedNumber(s.land)), preselectedOf(s));
}

// S is the side whose choice changed and O the other one; lAdopt copies a special reference of O
// onto S instead of pushing S's onto O.
void match(DTAKOORDTRANS& w, const Side& S, const Side& O, bool lAdopt) {
    platform::pumpMessages();

    // A reference fixed by the coordinate system locks the reference list and rules out adopting
    // one from the other side.
    if (w.ISREFFIXED(static_cast<WORD>(selectedNumber(S.koord)))) {
        if (S.bez)
            S.bez->DISABLE();
        lAdopt = false;
    } else if (S.bez) {
        S.bez->ENABLE();
    }

    const auto r = static_cast<WORD>(selectedNumber(S.bez));
    const bool ntv = isNtvReference(r);
    WORD partner = 0;
    // An NTv2 reference with a partner moves O to S's continent and country, each step refilling
    // the next list, and then chooses the partner on O.
    if (ntv && getntvrefbelong(r, &partner)) {
        if (selectedNumber(O.kont) != selectedNumber(S.kont)) {
            O.set(O.setKont, USUAL(selectedNumber(S.kont)));
            O.source ? w.LANDQUELL() : w.LANDZIEL();
        }
        if (selectedNumber(O.land) != selectedNumber(S.land)) {
            O.set(O.setLand, USUAL(selectedNumber(S.land)));
            O.source ? w.KOORDQUELL() : w.KOORDZIEL();
            const ARRAY pairs = rowAt(O.koordCopy, selectedNumber(O.land));
            // The first pair's system is chosen so that O's system list has a choice before its
            // reference is set.
            const ARRAY first = pairs && !pairs->empty() && (*pairs)[0].isArray() ? (*pairs)[0].asArray() : nullptr;
            if (first && !first->empty())
                O.set(O.setKoord, (*first)[0]);
        }
        O.set(O.setBez, USUAL(partner));
    }
    // When S holds no NTv2 reference but O still does, O falls back to its neutral reference.
    if (ntv)
        w.NTVDATEIAUTOZUW(r);
    else if (isNtvReference(static_cast<WORD>(selectedNumber(O.bez))))
        O.set(O.setBez, USUAL(neutralOf(O)));

    // Example with lAdopt false, S holding 1100 and O holding 1000: at u = 1000 S differs, so O
    // gets its neutral reference; at u = 1100 S matches and O is set to 1100 before the loop ends.
    for (const WORD u : kSpecialRefs) {
        if (lAdopt) {
            if (selectedNumber(O.bez) == u) {
                S.set(S.setBez, USUAL(u));
                break;
            }
        } else {
            if (selectedNumber(S.bez) == u) {
                if (selectedNumber(O.bez) != u)
                    O.set(O.setBez, USUAL(u));
                break;
            }
            if (selectedNumber(O.bez) == u)
                O.set(O.setBez, USUAL(neutralOf(O)));
        }
    }

    platform::pumpMessages();
    // Run last, as the steps above may have changed either reference.
    w.ELLIPSUEBERGANG();
}

// The ellipsoid names in the library's description: each follows a colon
// and two further characters and ends before the next blank.
bool ellipsoidNames(std::string t, std::string& source, std::string& target) {
    // Example: for "q: (Bessel z: (GRS80 x" each cut drops the colon and the two characters after
    // it, giving "Bessel" and "GRS80"; a target name with no blank after it gives false.
    std::size_t colon = t.find(':');
    if (colon == std::string::npos)
        return false;
    // std::min keeps the cut inside the text when the colon is one of its last characters.
    t.erase(0, std::min(t.size(), colon + 3));
    std::size_t blank = t.find(' ');
    if (blank == std::string::npos)
        return false;
    source = t.substr(0, blank);
    colon = t.find(':');
    if (colon == std::string::npos)
        return false;
    t.erase(0, std::min(t.size(), colon + 3));
    blank = t.find(' ');
    if (blank == std::string::npos)
        return false;
    target = t.substr(0, blank);
    return true;
}

// A typed coordinate as a number: a decimal comma counts as a point, text
// that is no number gives 0.
double fieldNumber(const USUAL& value) {
    std::string s = text::trimmedLeft(value.isString() ? value.asString() : std::string());
    // The comma is turned into a point only when the text has no point, so "12,5.3" keeps its
    // comma and from_chars stops there, giving 12.
    if (s.find('.') == std::string::npos)
        for (char& c : s)
            if (c == ',')
                c = '.';
    // from_chars rejects a leading plus, so it is removed first.
    if (!s.empty() && s[0] == '+')
        s.erase(0, 1);
    double d = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), d);
    return res.ec == std::errc() ? d : 0.0;
}

// The systems between which LISTBOXSELECT converts typed source values instead of clearing them.
bool isGeographic(int system) {
    return system == 1 || system == 6 || system == 32 || system == 33 || system == 34;
}

// A list picked by hand no longer matches the EPSG code, so the code and its text are reset.
void clearEpsg(DTAKOORDTRANS& w, const Side& s) {
    if (s.epsg)
        s.epsg->TEXTVALUE("");
    if (s.epsgText)
        s.epsgText->CAPTION(w._ASPRACHE(koordtexts::kNoEpsgActive));
}

using koordvalues::refreshParameterWindow;

// A new continent on a side: its countries anew, the first one chosen.
void followContinent(const Side& s) {
    if (s.source)
        s.w.LANDQUELL();
    else
        s.w.LANDZIEL();
    if (s.land && s.land->ITEMCOUNT() > 0)
        s.set(s.setLand, s.land->GETITEMVALUE(1));
}

// A new country on a side: its coordinate systems anew, the country's
// first pair of coordinate and reference system chosen.
void followCountry(const Side& s) {
    if (s.source)
        s.w.KOORDQUELL();
    else
        s.w.KOORDZIEL();
    const ARRAY pairs = rowAt(s.koordCopy, selectedNumber(s.land));
    const ARRAY first = pairs && !pairs->empty() && (*pairs)[0].isArray() ? (*pairs)[0].asArray() : nullptr;
    // Both the system and its reference must be present before either is set.
    if (first && first->size() >= 2) {
        s.set(s.setKoord, (*first)[0]);
        s.set(s.setBez, (*first)[1]);
    }
}

// A new coordinate system on a side: its texts, the preselected reference
// system where that is wished or fixed, the reference systems matched,
// units and zones anew. Gives the system.
int followSystem(const Side& s) {
    DTAKOORDTRANS& w = s.w;
    if (s.source)
        w.TEXTQUELL();
    else
        w.TEXTZIEL();
    const int system = selectedNumber(s.koord);
    // The preselected reference is set only when the option is ticked or the system fixes its
    // reference.
    if (w.AUTOBEZSYSTEM().asLogic() || w.ISREFFIXED(static_cast<WORD>(system)))
        s.set(s.setBez, USUAL(preselectedOf(s)));
    // For systems 1000 and 1100 the side does not adopt the other side's special reference.
    const bool adopt = system != 1000 && system != 1100;
    if (s.source) {
        w.BEZSYSQUELLABGL(adopt);
        w.EINHEITQUELL();
        w.STREIFENQUELL();
        w.STRNUMQUELL();
    } else {
        w.BEZSYSZIELABGL(adopt);
        w.EINHEITZIEL();
        w.STREIFENZIEL();
        w.STRNUMZIEL();
    }
    return system;
}

}  // namespace

void DTAKOORDTRANS::BEZSYSQUELLABGL(bool lAdopt) {
    match(*this, sourceSide(*this), targetSide(*this), lAdopt);
}

void DTAKOORDTRANS::BEZSYSZIELABGL(bool lAdopt) {
    match(*this, targetSide(*this), sourceSide(*this), lAdopt);
}

// The line stays empty when the library gives no description or its names cannot be cut out.
void DTAKOORDTRANS::ELLIPSUEBERGANG() {
    std::string source, target;
    const char* text = nullptr;
    if (getellsys(static_cast<WORD>(selectedNumber(oDCCOMBEZQ)), static_cast<WORD>(selectedNumber(oDCCOMBEZZ)),
                  static_cast<WORD>(selectedNumber(oDCCOMKOORDQ)), static_cast<WORD>(selectedNumber(oDCCOMKOORDZ)), &text) &&
        text) {
        if (!ellipsoidNames(text, source, target))
            source.clear(), target.clear();
    }
    std::string line;
    if (!source.empty() && !target.empty()) {
        if (source != target) {
            line = _ASPRACHE(koordtexts::kEllipsoidChange) + ": " + source + " --> " + target;
        } else {
            // The name is upper-cased before the language texts for WGS84 and GRS80 are searched
            // in it.
            const std::string up = text::upperAscii(source);
            if (up.find(_ASPRACHE(koordtexts::kWgs84)) != std::string::npos)
                line = _ASPRACHE(koordtexts::kNoEllipsoidChangeWgs84);
            else if (up.find(_ASPRACHE(koordtexts::kGrs80)) != std::string::npos)
                line = _ASPRACHE(koordtexts::kNoEllipsoidChangeGrs80);
            else
                line = _ASPRACHE(koordtexts::kNoEllipsoidChange) + " (" + source + ")";
        }
    }
    if (oDCTEXT10)
        oDCTEXT10->CAPTION(line);
}

void DTAKOORDTRANS::PROAUTOBEZSYSTEM() {
    // The option belongs to the main window; without one, this window keeps it.
    DTAKOORDTRANS* main = dynamic_cast<DTAKOORDTRANS*>(goMainWin);
    if (!main)
        main = this;
    main->SETAUTOBEZSYSTEM(oDCAUTOBEZSYSTEM && oDCAUTOBEZSYSTEM->CHECKED());
}

void DTAKOORDTRANS::LISTBOXSELECT(CONTROLEVENT& oControlEvent) {
    // The program's own event names its list through NAMESYM.
    const std::string name =
        !oControlEvent.NAMESYM.empty() ? oControlEvent.NAMESYM
                                       : (oControlEvent.control ? oControlEvent.control->NAME() : std::string());
    // The program's own event (the EPSG lookup) comes without a control.
    const int controlId = oControlEvent.control ? oControlEvent.control->CONTROLID() : 0;

    // The list shows the new choice already; the previous source system is
    // the one the window last took over.
    int previousSystem = 0;
    // Read before the base handler and takeChoices() run, because afterwards the stored value
    // holds the new choice.
    if (name == "COMKOORDQ") {
        const USUAL& prev = storedValues().COMKOORDQ;
        previousSystem = prev.isNumber() ? static_cast<int>(prev.asNumber()) : 0;
    }

    DTAKOORDTRANS_VO::LISTBOXSELECT(oControlEvent);
    // The user's pick.
    takeChoices();

    const Side q = sourceSide(*this);
    const Side z = targetSide(*this);
    bool contQ = false, landQ = false, koordQ = false;
    bool contZ = false, landZ = false, koordZ = false;

    static const char* const sourceLists[] = {"COMKONTQ", "COMLANDQ", "COMKOORDQ", "COMBEZQ", "COMEINHQ", "COMSTRQ"};
    static const char* const targetLists[] = {"COMKONTZ", "COMLANDZ", "COMKOORDZ", "COMBEZZ", "COMEINHZ", "COMSTRZ"};
    auto isOneOf = [&name](const char* const (&lists)[6]) {
        for (const char* l : lists)
            if (name == l)
                return true;
        return false;
    };

    // Only a user's pick resets the EPSG code; the program's EPSG lookup sets the lists itself and
    // keeps its code.
    if (controlId > 0) {
        if (oDCSLEEPSGQ && !oDCSLEEPSGQ->TEXTVALUE().empty() && isOneOf(sourceLists))
            clearEpsg(*this, q);
        if (oDCSLEEPSGZ && !oDCSLEEPSGZ->TEXTVALUE().empty() && isOneOf(targetLists))
            clearEpsg(*this, z);
    }

    std::string list = name;
    if (name == "COMKONTQ" || name == "COMKONTZ") {
        // The last continent counts as worldwide; without a continent table it is 8.
        const int worldwide = _AKONTINENTE ? static_cast<int>(_AKONTINENTE->size()) : 8;
        const int kq = selectedNumber(oDCCOMKONTQ);
        const int kz = selectedNumber(oDCCOMKONTZ);
        // When neither side is worldwide, the other side follows: source 3 against target 5 sets
        // the target to 3, clears its EPSG code and has it refilled below.
        if (kq != worldwide && kz != worldwide) {
            if (name == "COMKONTQ" && kz != kq) {
                COMKONTZ(USUAL(kq));
                clearEpsg(*this, z);
                contZ = true;
            } else if (name == "COMKONTZ" && kq != kz) {
                COMKONTQ(USUAL(kz));
                clearEpsg(*this, q);
                contQ = true;
            }
        }
        // For the program's own event only a continent that had to follow is refilled, not the
        // named list.
        if (controlId == 0)
            list.clear();
    }

    // ---- source side
    if (list == "COMKONTQ" || contQ) {
        followContinent(q);
        landQ = true;
    }
    if (list == "COMLANDQ" || landQ) {
        followCountry(q);
        koordQ = true;
    }
    if (list == "COMKOORDQ" || koordQ) {
        const int system = followSystem(q);

        bool done = false;
        // Between two such systems the typed values are converted to the new notation and
        // recalculated; in file mode, or when the conversion fails, both sides are cleared.
        if (isGeographic(previousSystem) && isGeographic(system)) {
            double x = fieldNumber(KOORDQX());
            double y = fieldNumber(KOORDQY());
            const double h = fieldNumber(ELLHGTQ());
            if (NOTATIONWECHSEL(x, y, static_cast<WORD>(previousSystem), static_cast<WORD>(system))) {
                SCHREIBEQUELL(x, y, std::string(), h);
                if (!_LDATEIMODUS) {
                    BERECHNEN();
                    done = true;
                }
            } else {
                koordvalues::showError(koordvalues::libraryError());
            }
        }
        if (!done) {
            // Without a conversion the old values no longer fit the system, so both sides are
            // emptied.
            LOESCHEZIEL();
            LOESCHEQUELL();
        }
    }
    if (list == "COMBEZQ") {
        BEZSYSQUELLABGL(false);
        if (!_LDATEIMODUS)
            BERECHNEN();
    }
    if (list == "COMEINHQ" && !_LDATEIMODUS)
        BERECHNEN();
    if (list == "COMSTRQ")
        STRNUMQUELL();

    // ---- target side
    if (list == "COMKONTZ" || contZ) {
        followContinent(z);
        landZ = true;
    }
    if (list == "COMLANDZ" || landZ) {
        followCountry(z);
        koordZ = true;
    }
    if (list == "COMKOORDZ" || koordZ) {
        // A new target system keeps the source values and recalculates the target from them.
        followSystem(z);
        if (!_LDATEIMODUS)
            BERECHNEN();
    }
    if (list == "COMBEZZ") {
        BEZSYSZIELABGL(false);
        if (!_LDATEIMODUS)
            BERECHNEN();
    }
    if (list == "COMEINHZ" && !_LDATEIMODUS)
        BERECHNEN();
    if (list == "COMSTRZ") {
        STRNUMZIEL();
        if (!_LDATEIMODUS)
            BERECHNEN();
    }

    // A parameter window that is open shows the new choices.
    refreshParameterWindow();

    // Keep the taken-over source system for the next notation switch.
    COMKOORDQ(COMKOORDQ());
    // Focus goes back to the source's x field for the next entry.
    if (oDCKOORDQX)
        oDCKOORDQX->SETFOCUS();
}
