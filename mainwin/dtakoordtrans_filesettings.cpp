// DTAKOORDTRANS: defaults of the file transformation settings and the flags
// derived from them, which the file engine and the geometry formats test.
#include "mainwin/dtakoordtrans.h"

void DTAKOORDTRANS::STANDARDDATEIPARA() {
    // A text source in line layout, read from its first value with unlimited
    // widths, into a text target with 2 decimals and automatic widths; no
    // filter, no limits, no take-over. The file names stay.
    _LTEXTQUELL = true;
    _LCSVQUELL = _LDBASEQUELL = _LSHAPEQUELL = _LGENERQUELL = false;
    _LTEXTZIEL = true;
    _LCSVZIEL = _LDBASEZIEL = _LSHAPEZIEL = _LGENERZIEL = _LKMLZIEL = _LGPXZIEL = false;

    _LZEILENUNAB = _LSEPARATORQUELL = _LFUEHRLEERZINKL = _LDEZIKOMMAQ = _LKOORDVERTAUSCHTQ = false;
    _CSEPARATORQUELL = ";";
    _NLESEPOSITION = 1;
    _NZEICHENXANZAHL = _NZEICHENYANZAHL = _NZEICHENZANZAHL = 99;

    _NPUNKTBEZPOS = _NPUNKTBESPOS = 0;

    _NZEILENUEBERLESEN = 0;
    _LLEERZEILEAKTIV = false;
    _LWORTFILTERAKTIV = _LWORTFILTERUND = _LWORTSELEKTAKTIV = _LWORTSELEKTUND = false;
    _NWORTFILTERCOUNT = _NWORTSELEKTCOUNT = 0;
    _CWORTFILTER1.clear();
    _CWORTFILTER2.clear();
    _CWORTFILTER3.clear();
    _CWORTSELEKT1.clear();
    _CWORTSELEKT2.clear();
    _CWORTSELEKT3.clear();

    _LWERTBESCHRAENKEN = false;
    _CXMIN.clear();
    _CXMAX.clear();
    _CYMIN.clear();
    _CYMAX.clear();

    _LSEPARATORZIEL = _LDEZIKOMMAZ = _LKOORDVERTAUSCHTZ = false;
    _CSEPARATORZIEL = ";";

    _NNACHKOMMAANZAHL = 2;
    _LNACHKOMMAAUTO = true;
    _LNACHKOMMAOPT = _LQUELLUNDZIEL = _LDATEIERWEITERN = _LNULLFUEHREND = _LSCHREIBEFEHLER = _LLINIENOBJEKT = false;

    _LTEXTUEBERNAHME = _LFILTERUEBERNAHME = _LFELDUEBERNAHME = false;
    _LTEXTKOPIE = _LFELDKOPIE = _LFILTERKOPIE = _LBEREICHKOPIE = _LFILTERN = _LPUNKTNAMEN = false;

    _CDKOM.clear();
}

void DTAKOORDTRANS::SETLOGIC() {
    // A text source in line layout: one record per line.
    const bool lineText = _LTEXTQUELL && !_LZEILENUNAB;

    _LTEXTKOPIE = _LTEXTUEBERNAHME && _LTEXTZIEL && (lineText || _LCSVQUELL || _LGENERQUELL || _LSHAPEQUELL);
    _LFELDKOPIE = _LFELDUEBERNAHME && ((_LCSVQUELL && _LCSVZIEL) || (_LDBASEQUELL && _LDBASEZIEL));
    _LFILTERKOPIE = _LFILTERUEBERNAHME && ((_LTEXTZIEL && (lineText || _LCSVQUELL)) || (_LCSVZIEL && _LCSVQUELL));
    _LBEREICHKOPIE =
        _LFILTERUEBERNAHME && _LWERTBESCHRAENKEN && (_LTEXTZIEL || _LCSVZIEL) && (lineText || _LCSVQUELL);

    const bool wordsOrLines = (_LWORTFILTERAKTIV && _NWORTFILTERCOUNT > 0) ||
                              (_LWORTSELEKTAKTIV && _NWORTSELEKTCOUNT > 0) || _LLEERZEILEAKTIV ||
                              _NZEILENUEBERLESEN > 0;
    _LFILTERN = (wordsOrLines && (lineText || _LCSVQUELL)) || (_LDBASEQUELL && _NZEILENUEBERLESEN > 0);

    _LPUNKTNAMEN = (_LKMLZIEL || _LGPXZIEL) && (_NPUNKTBEZPOS > 0 || _NPUNKTBESPOS > 0);
}
