// The bodies of the transfer between the file settings and the settings
// window's values, for any record with the file settings' field names.
#pragma once

#include <algorithm>
#include <string>

#include "filesettings/transfer.h"
#include "filesettings/validation.h"
#include "foundation/text.h"

namespace filesettings_detail {

inline std::string decimal(unsigned n) { return std::to_string(n); }

// Character counts show only from 2 to 20; anything else is "not set".
inline std::string countText(unsigned n) { return n >= 2 && n <= 20 ? decimal(n) : std::string(); }

// Positions of point name and description show only when used.
inline std::string positionText(unsigned n) { return n >= 1 ? decimal(std::min(n, 999u)) : std::string(); }

// Filter or selection words: the run of non-empty edits from the first.
template <class Count>
void storeWords(bool active, bool und, const std::string& e1, const std::string& e2, const std::string& e3,
                bool& fActive, std::string& f1, std::string& f2, std::string& f3, Count& count, bool& fUnd) {
    // Every output is reset before anything is stored, so a word from an earlier store never
    // survives past the new count. The flags active and und are taken over even when no word
    // follows.
    fActive = active;
    f1.clear();
    f2.clear();
    f3.clear();
    count = 0;
    fUnd = und;
    // Storing stops at the first blank edit. With e1 "A", e2 blank and e3 "C", the count is 1 and
    // only "A" is kept, so the stored words never have a gap.
    if (text::isBlank(e1))
        return;
    f1 = e1;
    count = 1;
    if (text::isBlank(e2))
        return;
    f2 = e2;
    count = 2;
    if (text::isBlank(e3))
        return;
    f3 = e3;
    count = 3;
}

// The reverse of storeWords: only as many words as count says are shown. The active flag shows
// only when at least one word exists, so a group with count 0 always shows inactive, whatever
// fActive holds.
inline void showWords(bool fActive, const std::string& f1, const std::string& f2, const std::string& f3, unsigned count,
               bool fUnd, bool& active, std::string& e1, std::string& e2, std::string& e3, bool& und) {
    active = false;
    e1.clear();
    e2.clear();
    e3.clear();
    // The AND/OR choice is shown whatever the count, unlike the active flag.
    und = fUnd;
    if (count >= 1) {
        active = fActive;
        e1 = f1;
    }
    if (count >= 2)
        e2 = f2;
    if (count >= 3)
        e3 = f3;
}

}  // namespace filesettings_detail

template <class MW>
void SPEICHERNWERTE(const DLGDATEIWERTE& v, MW& mw) {
    // All five source flags are cleared first, so exactly one is set afterwards. Any code other
    // than CSV, DBF, SHP or GEN, the empty one included, selects text.
    const std::string& s = v.DATFORMQUELL;
    mw._LTEXTQUELL = mw._LCSVQUELL = mw._LDBASEQUELL = mw._LSHAPEQUELL = mw._LGENERQUELL = false;
    if (s == "CSV")
        mw._LCSVQUELL = true;
    else if (s == "DBF")
        mw._LDBASEQUELL = true;
    else if (s == "SHP")
        mw._LSHAPEQUELL = true;
    else if (s == "GEN")
        mw._LGENERQUELL = true;
    else
        mw._LTEXTQUELL = true;

    // Both word groups go through storeWords, so each stored count equals the number of leading
    // non-blank edits of its group.
    filesettings_detail::storeWords(v.WORTFILTERAKTIV, v.WORTFILTERUND, v.WORTFILTER1, v.WORTFILTER2, v.WORTFILTER3,
               mw._LWORTFILTERAKTIV, mw._CWORTFILTER1, mw._CWORTFILTER2, mw._CWORTFILTER3, mw._NWORTFILTERCOUNT,
               mw._LWORTFILTERUND);
    filesettings_detail::storeWords(v.WORTSELEKTAKTIV, v.WORTSELEKTUND, v.WORTSELEKT1, v.WORTSELEKT2, v.WORTSELEKT3,
               mw._LWORTSELEKTAKTIV, mw._CWORTSELEKT1, mw._CWORTSELEKT2, mw._CWORTSELEKT3, mw._NWORTSELEKTCOUNT,
               mw._LWORTSELEKTUND);
    mw._LZEILENUNAB = v.ZEILENUNAB;
    mw._LSEPARATORQUELL = v.SEPARATORQUELL;
    // The edit holds "B" or "T" for a blank or a tab; the field gets the character itself.
    mw._CSEPARATORQUELL = separatorFromLetter(v.SEPARATORQUELLWERT);
    mw._NLESEPOSITION = editNumber(v.LESEPOSITION);
    mw._NPUNKTBEZPOS = editNumber(v.PUNKTBEZPOS);
    mw._NPUNKTBESPOS = editNumber(v.PUNKTBESPOS);
    // A blank count stores 99. countText shows 99 as empty again, so "not set" survives the round
    // trip. A stored 1, or anything above 20, also shows as empty.
    mw._NZEICHENXANZAHL = text::isBlank(v.ZEICHENXANZAHL) ? 99 : editNumber(v.ZEICHENXANZAHL);
    mw._NZEICHENYANZAHL = text::isBlank(v.ZEICHENYANZAHL) ? 99 : editNumber(v.ZEICHENYANZAHL);
    mw._NZEICHENZANZAHL = text::isBlank(v.ZEICHENZANZAHL) ? 99 : editNumber(v.ZEICHENZANZAHL);
    mw._LFUEHRLEERZINKL = v.FUEHRLEERZINKL;
    mw._LDEZIKOMMAQ = v.DEZIKOMMAQ;
    mw._LKOORDVERTAUSCHTQ = v.KOORDVERTAUSCHTQ;
    mw._NZEILENUEBERLESEN = editNumber(v.ZEILENUEBERLESEN);
    mw._LLEERZEILEAKTIV = v.LEERZEILEAKTIV;
    mw._LWERTBESCHRAENKEN = v.WERTBESCHRAENKEN;
    mw._CXMIN = text::trimmed(v.XMIN);
    mw._CXMAX = text::trimmed(v.XMAX);
    mw._CYMIN = text::trimmed(v.YMIN);
    mw._CYMAX = text::trimmed(v.YMAX);

    // The target has seven flags, KML and GPX included; exactly one ends up set, with text for any
    // unknown code.
    const std::string& t = v.DATFORMZIEL;
    mw._LTEXTZIEL = mw._LCSVZIEL = mw._LDBASEZIEL = mw._LSHAPEZIEL = mw._LGENERZIEL = mw._LKMLZIEL =
        mw._LGPXZIEL = false;
    if (t == "CSV")
        mw._LCSVZIEL = true;
    else if (t == "DBF")
        mw._LDBASEZIEL = true;
    else if (t == "SHP")
        mw._LSHAPEZIEL = true;
    else if (t == "GEN")
        mw._LGENERZIEL = true;
    else if (t == "KML")
        mw._LKMLZIEL = true;
    else if (t == "GPX")
        mw._LGPXZIEL = true;
    else
        mw._LTEXTZIEL = true;
    mw._NNACHKOMMAANZAHL = editNumber(v.NACHKOMMAANZAHL);
    mw._LNACHKOMMAAUTO = v.NACHKOMMAAUTO;
    mw._LNACHKOMMAOPT = v.NACHKOMMAOPT;
    mw._LSEPARATORZIEL = v.SEPARATORZIEL;
    mw._CSEPARATORZIEL = separatorFromLetter(v.SEPARATORZIELWERT);
    mw._LDATEIERWEITERN = v.DATEIERWEITERN;
    mw._LNULLFUEHREND = v.NULLFUEHREND;
    mw._LQUELLUNDZIEL = v.QUELLUNDZIEL;
    mw._LSCHREIBEFEHLER = v.SCHREIBEFEHLER;
    mw._LTEXTUEBERNAHME = v.TEXTUEBERNAHME;
    mw._LFILTERUEBERNAHME = v.FILTERUEBERNAHME;
    mw._LFELDUEBERNAHME = v.FELDUEBERNAHME;
    mw._LDEZIKOMMAZ = v.DEZIKOMMAZ;
    mw._LKOORDVERTAUSCHTZ = v.KOORDVERTAUSCHTZ;
    mw._LLINIENOBJEKT = v.LINIENOBJEKT;

    // SETLOGIC runs only after every field the window controls has its new value, so it sees the
    // complete settings. The description is set after it.
    mw.SETLOGIC();
    mw._CDKOM = v.BESCHREIBUNG;
}

template <class MW>
void UEBERNEHMENWERTE(const MW& mw, DLGDATEIWERTE& v) {
    // The first set flag wins, in this order. With no flag set the text type is shown, so the
    // field always gets one of the five codes.
    v.DATFORMQUELL = mw._LTEXTQUELL    ? "TXT"
                     : mw._LCSVQUELL   ? "CSV"
                     : mw._LDBASEQUELL ? "DBF"
                     : mw._LSHAPEQUELL ? "SHP"
                     : mw._LGENERQUELL ? "GEN"
                                       : "TXT";
    // showWords hides words beyond the stored count, so a record with count 1 shows only its first
    // word even if later fields hold text.
    filesettings_detail::showWords(mw._LWORTFILTERAKTIV, mw._CWORTFILTER1, mw._CWORTFILTER2, mw._CWORTFILTER3, mw._NWORTFILTERCOUNT,
              mw._LWORTFILTERUND, v.WORTFILTERAKTIV, v.WORTFILTER1, v.WORTFILTER2, v.WORTFILTER3, v.WORTFILTERUND);
    filesettings_detail::showWords(mw._LWORTSELEKTAKTIV, mw._CWORTSELEKT1, mw._CWORTSELEKT2, mw._CWORTSELEKT3, mw._NWORTSELEKTCOUNT,
              mw._LWORTSELEKTUND, v.WORTSELEKTAKTIV, v.WORTSELEKT1, v.WORTSELEKT2, v.WORTSELEKT3, v.WORTSELEKTUND);
    v.ZEILENUNAB = mw._LZEILENUNAB;
    v.SEPARATORQUELL = mw._LSEPARATORQUELL;
    v.SEPARATORQUELLWERT = letterFromSeparator(mw._CSEPARATORQUELL);
    // The read position always shows as a number, 0 included, capped at 999. The two name
    // positions below use positionText instead, which shows 0 as empty.
    v.LESEPOSITION = filesettings_detail::decimal(std::min<unsigned>(mw._NLESEPOSITION, 999u));
    v.PUNKTBEZPOS = filesettings_detail::positionText(mw._NPUNKTBEZPOS);
    v.PUNKTBESPOS = filesettings_detail::positionText(mw._NPUNKTBESPOS);
    v.ZEICHENXANZAHL = filesettings_detail::countText(mw._NZEICHENXANZAHL);
    v.ZEICHENYANZAHL = filesettings_detail::countText(mw._NZEICHENYANZAHL);
    v.ZEICHENZANZAHL = filesettings_detail::countText(mw._NZEICHENZANZAHL);
    v.FUEHRLEERZINKL = mw._LFUEHRLEERZINKL;
    v.DEZIKOMMAQ = mw._LDEZIKOMMAQ;
    v.KOORDVERTAUSCHTQ = mw._LKOORDVERTAUSCHTQ;
    // Lines to skip show like the read position: always a number, at most 999.
    v.ZEILENUEBERLESEN = filesettings_detail::decimal(std::min<unsigned>(mw._NZEILENUEBERLESEN, 999u));
    v.LEERZEILEAKTIV = mw._LLEERZEILEAKTIV;
    v.WERTBESCHRAENKEN = mw._LWERTBESCHRAENKEN;
    v.XMIN = mw._CXMIN;
    v.XMAX = mw._CXMAX;
    v.YMIN = mw._CYMIN;
    v.YMAX = mw._CYMAX;
    // Same first-wins order as the source, with KML and GPX added; no flag set shows text.
    v.DATFORMZIEL = mw._LTEXTZIEL    ? "TXT"
                    : mw._LCSVZIEL   ? "CSV"
                    : mw._LDBASEZIEL ? "DBF"
                    : mw._LSHAPEZIEL ? "SHP"
                    : mw._LGENERZIEL ? "GEN"
                    : mw._LKMLZIEL   ? "KML"
                    : mw._LGPXZIEL   ? "GPX"
                                     : "TXT";
    // One character: a larger count than the edit holds shows as its 9.
    v.NACHKOMMAANZAHL = filesettings_detail::decimal(std::min<unsigned>(mw._NNACHKOMMAANZAHL, 9u));
    v.NACHKOMMAAUTO = mw._LNACHKOMMAAUTO;
    v.NACHKOMMAOPT = mw._LNACHKOMMAOPT;
    v.SEPARATORZIEL = mw._LSEPARATORZIEL;
    // The separator character goes back to its letter: a blank to "B", a tab to "T".
    v.SEPARATORZIELWERT = letterFromSeparator(mw._CSEPARATORZIEL);
    v.DATEIERWEITERN = mw._LDATEIERWEITERN;
    v.NULLFUEHREND = mw._LNULLFUEHREND;
    v.QUELLUNDZIEL = mw._LQUELLUNDZIEL;
    v.SCHREIBEFEHLER = mw._LSCHREIBEFEHLER;
    v.TEXTUEBERNAHME = mw._LTEXTUEBERNAHME;
    v.FILTERUEBERNAHME = mw._LFILTERUEBERNAHME;
    v.FELDUEBERNAHME = mw._LFELDUEBERNAHME;
    v.DEZIKOMMAZ = mw._LDEZIKOMMAZ;
    v.KOORDVERTAUSCHTZ = mw._LKOORDVERTAUSCHTZ;
    v.LINIENOBJEKT = mw._LLINIENOBJEKT;
    v.BESCHREIBUNG = mw._CDKOM;
}

