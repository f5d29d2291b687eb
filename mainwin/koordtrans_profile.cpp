// DTAKOORDTRANS: the main-window profile. The whole set-up of the window is
// written as 30 named text values with fixed-width fields; the same list
// lives in section [ProgrammFen] of planovex.ini and in "*.kna" files.
//
// The reader trusts nothing: every key is optional, values are checked by
// length (the file settings also in their two older lengths), and what is
// missing or malformed falls back to a defined default.
#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <vector>

#include "foundation/files.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "mainwin/dtakoordtrans.h"
#include "mainwin/koordtrans_values.h"
#include "mainwin/koordtrans_profile_format.h"
#include "platform/fileio.h"
#include "shell/startup.h"

namespace profilefmt {

const std::array<const char*, 30>& keys() {
    static const std::array<const char*, 30> k = {
        "ParaKoord",         "ParaDezimal",        "Para3D",            "ParaBezAuto",
        "ParaBerGrenz",      "ParaKonstCheck",     "ParaAddKonstQuell", "ParaAddKonstZiel",
        "ParaMultiplikQuell", "ParaMultiplikZiel", "ParaZuordAutoNtv2", "ParaDateiNameNtv2",
        "ParaVerzNameNtv2",  "ParaPolyValidNtv2",  "ParaKomKoTr",       "ParaBezSys",
        "ParaKomBezSys",     "ParaKoordSys1",      "ParaKoordSys2",     "ParaKomKoordSys",
        "ParaEllipsQ",       "ParaEllipsZ",        "ParaKomEllips",     "ParaDateiKonf",
        "ParaDateiQ",        "ParaDateiZ",         "ParaWortFilter",    "ParaWortSelekt",
        "ParaWertBeschr",    "ParaKomDatei"};
    return k;
}

std::string flag(bool on) { return on ? "T" : "F"; }

std::string digits(unsigned value, std::size_t width) {
    std::string s = std::to_string(value);
    // A value wider than its field would shift every field behind it:
    // the field keeps its width and reads back as 0.
    if (s.size() > width)
        return std::string(width, '*');
    return std::string(width - s.size(), '0') + s;
}

std::string number(double value, std::size_t width) {
    std::string s = NORMNUMZERO(value, static_cast<int>(width), true);
    if (s.size() != width)
        return std::string(width, '*');
    return s;
}

std::string piece(const std::string& text, std::size_t from, std::size_t count) {
    if (from < 1 || from > text.size())
        return std::string();
    return text.substr(from - 1, count);
}

unsigned readDigits(const std::string& text, std::size_t from, std::size_t count) {
    const std::string p = piece(text, from, count);
    if (p.empty() || !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    unsigned value = 0;
    const auto result = std::from_chars(p.data(), p.data() + p.size(), value);
    if (result.ec != std::errc())
        return 0;
    return value;
}

double readNumber(const std::string& text, std::size_t from, std::size_t count) {
    return ::readNumber(piece(text, from, count));
}

std::string padCut(const std::string& text, std::size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

const std::string* find(const DTAKOORDTRANS::PROFILLISTE& list, const char* key) {
    for (const auto& pair : list)
        if (pair.first == key)
            return &pair.second;
    return nullptr;
}

std::string iniQuote(const std::string& value) {
    // The ini reader drops blanks around a value; fixed-position values
    // (filter words, value limits) and free texts may begin or end with
    // blanks that carry meaning, so such a value is stored in quotes.
    if (value.empty())
        return value;
    if (value.front() == ' ' || value.back() == ' ' || value.front() == '"')
        return '"' + value + '"';
    return value;
}

std::string iniUnquote(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace profilefmt

using namespace profilefmt;

namespace {

std::string iniFile() { return gcUserDir + "planovex.ini"; }

// An ini value may hold a long path or description: room for the longest
// path the system allows, so nothing is cut.
constexpr std::size_t kIniBuffer = 8192;

// Where a field of the file settings stands in the 59-, 49- and 42-character
// forms (1-based; 0 where the form does not hold it).
struct Place {
    std::size_t p59, p49, p42;
    std::size_t in(std::size_t length) const { return length == 59 ? p59 : length == 49 ? p49 : p42; }
};

// The file types of a side in the order in which they are asked, each
// with its code in the file settings; only the target writes KML and GPX.
struct FileType {
    const char* code;
    bool DTAKOORDTRANS::*flag;
};
const std::vector<FileType>& fileTypes(bool source) {
    static const std::vector<FileType> sourceTypes = {{"TXT", &DTAKOORDTRANS::_LTEXTQUELL},
                                                      {"CSV", &DTAKOORDTRANS::_LCSVQUELL},
                                                      {"DBF", &DTAKOORDTRANS::_LDBASEQUELL},
                                                      {"SHP", &DTAKOORDTRANS::_LSHAPEQUELL},
                                                      {"GEN", &DTAKOORDTRANS::_LGENERQUELL}};
    static const std::vector<FileType> targetTypes = {
        {"TXT", &DTAKOORDTRANS::_LTEXTZIEL},  {"CSV", &DTAKOORDTRANS::_LCSVZIEL}, {"DBF", &DTAKOORDTRANS::_LDBASEZIEL},
        {"SHP", &DTAKOORDTRANS::_LSHAPEZIEL}, {"GEN", &DTAKOORDTRANS::_LGENERZIEL}, {"KML", &DTAKOORDTRANS::_LKMLZIEL},
        {"GPX", &DTAKOORDTRANS::_LGPXZIEL}};
    return source ? sourceTypes : targetTypes;
}

// The code of the side's file type; "TXT" when none is set.
std::string fileTypeCode(const DTAKOORDTRANS& w, bool source) {
    for (const FileType& t : fileTypes(source))
        if (w.*t.flag)
            return t.code;
    return "TXT";
}

// Sets the side's file type by its code; an unknown code gives text.
void setFileType(DTAKOORDTRANS& w, bool source, const std::string& code) {
    const std::vector<FileType>& types = fileTypes(source);
    for (const FileType& t : types) w.*t.flag = false;
    for (const FileType& t : types)
        if (code == t.code) {
            w.*t.flag = true;
            return;
        }
    w.*types.front().flag = true;
}

// A separator as its one character; an empty one as a blank, so that the
// value keeps its length and the other settings survive.
std::string separator(const std::string& s) { return s.empty() ? std::string(" ") : s.substr(0, 1); }

std::string countDigit(unsigned n) { return n <= 9 ? std::to_string(n) : std::string("*"); }

std::string fileSettings(const DTAKOORDTRANS& w) {
    std::string s;
    s += digits(w._NLESEPOSITION, 3);
    s += digits(w._NPUNKTBEZPOS, 3);
    s += digits(w._NPUNKTBESPOS, 3);
    s += digits(w._NZEICHENXANZAHL, 2);
    s += digits(w._NZEICHENYANZAHL, 2);
    s += digits(w._NZEICHENZANZAHL, 2);
    s += digits(w._NZEILENUEBERLESEN, 3);
    s += separator(w._CSEPARATORQUELL);
    s += fileTypeCode(w, true);
    s += flag(w._LZEILENUNAB);
    s += flag(w._LSEPARATORQUELL);
    s += flag(w._LDEZIKOMMAQ);
    s += flag(w._LKOORDVERTAUSCHTQ);
    s += flag(w._LWORTFILTERAKTIV);
    s += countDigit(w._NWORTFILTERCOUNT);
    s += flag(w._LWORTFILTERUND);
    s += flag(w._LWORTSELEKTAKTIV);
    s += countDigit(w._NWORTSELEKTCOUNT);
    s += flag(w._LWORTSELEKTUND);
    s += flag(w._LLEERZEILEAKTIV);
    s += flag(w._LWERTBESCHRAENKEN);
    s += flag(w._LFUEHRLEERZINKL);
    s += "FFF";
    s += digits(w._NNACHKOMMAANZAHL, 1);
    s += separator(w._CSEPARATORZIEL);
    s += flag(w._LNACHKOMMAAUTO);
    s += flag(w._LNACHKOMMAOPT);
    s += flag(w._LQUELLUNDZIEL);
    s += flag(w._LDATEIERWEITERN);
    s += flag(w._LNULLFUEHREND);
    s += fileTypeCode(w, false);
    s += flag(w._LTEXTUEBERNAHME);
    s += flag(w._LSEPARATORZIEL);
    s += flag(w._LSCHREIBEFEHLER);
    s += flag(w._LFELDUEBERNAHME);
    s += flag(w._LFILTERUEBERNAHME);
    s += flag(w._LDEZIKOMMAZ);
    s += flag(w._LKOORDVERTAUSCHTZ);
    s += flag(w._LLINIENOBJEKT);
    s += "FFF";
    return s;
}

// One side's wanted decimals as the one character of its edit.
std::string decimalsChar(SINGLELINEEDIT* edit, uint16_t setting) {
    if (edit) {
        const std::string text = edit->TEXTVALUE();
        if (text.size() == 1)
            return text;
    }
    // An edit that does not hold exactly one character would move the
    // other side's character: the setting itself speaks for it.
    if (setting == 1000)
        return "N";
    if (setting <= 9)
        return std::to_string(setting);
    return "A";
}

// Applies one side's decimals character (none: automatic).
void applyDecimals(const std::optional<char> ch, uint16_t& setting, SINGLELINEEDIT* edit) {
    std::string shown = "A";
    setting = 100;
    if (ch && *ch == 'N') {
        setting = 1000;
        shown = "N";
    } else if (ch && *ch >= '0' && *ch <= '9') {
        setting = static_cast<uint16_t>(*ch - '0');
        shown = std::string(1, *ch);
    }
    if (edit)
        edit->TEXTVALUE(shown);
}

using koordvalues::isChecked;

// The full path of an existing or wanted file; a relative name is taken
// from the current folder.
std::string fullPath(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return name;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(name, ec);
    return ec ? name : p.string();
}

// The name under which a file that has left its folder is looked for in
// the user's data folder.
std::string inUserData(const std::string& name) { return gcUserDir + "UserData/" + GETFILEALONE(name); }

}  // namespace

// ---------------------------------------------------------------- writer

DTAKOORDTRANS::PROFILLISTE DTAKOORDTRANS::PROFILPRG2ARRAY() const {
    PROFILLISTE list;
    list.reserve(30);
    const auto add = [&list](const char* key, std::string value) { list.emplace_back(key, std::move(value)); };
    const auto numberText = [](const std::string& text, std::size_t width) {
        std::string s = NORMNUMZERO(USUAL(text), USUAL(static_cast<double>(width)), USUAL(true));
        return s.size() == width ? s : std::string(width, '*');
    };

    add("ParaKoord", buildSystemSetting());
    add("ParaDezimal",
        decimalsChar(oDCNKSSOLLQ, _NNKSSOLLQ) + decimalsChar(oDCNKSSOLLZ, _NNKSSOLLZ));
    add("Para3D", flag(gl3DMode));
    add("ParaBezAuto", flag(isChecked(AUTOBEZSYSTEM())));
    add("ParaBerGrenz", flag(isChecked(BEREICHSGRENZEN())));
    add("ParaKonstCheck", flag(_LKONSTQUELL) + flag(_LMULTIQUELL) + flag(_LKONSTZIEL) + flag(_LMULTIZIEL));
    add("ParaAddKonstQuell", numberText(_CXKONSTQ, 12) + numberText(_CYKONSTQ, 12));
    add("ParaAddKonstZiel", numberText(_CXKONSTZ, 12) + numberText(_CYKONSTZ, 12));
    add("ParaMultiplikQuell", numberText(_CXMULTIQ, 12) + numberText(_CYMULTIQ, 12));
    add("ParaMultiplikZiel", numberText(_CXMULTIZ, 12) + numberText(_CYMULTIZ, 12));
    add("ParaZuordAutoNtv2", flag(_LZUORDAUTONTV2));
    add("ParaDateiNameNtv2", text::trimmedRight(_CDATEINAMENTV2));
    add("ParaVerzNameNtv2", text::trimmedRight(_CVERZNAMENTV2));
    add("ParaPolyValidNtv2", flag(_LPOLYVALIDNTV2));
    add("ParaKomKoTr", _CHKOM);
    {
        std::string s;
        for (double v : {_NVX1, _NVY1, _NVZ1, _NDRX1, _NDRY1, _NDRZ1, _NMAS1, _NVX2, _NVY2, _NVZ2, _NDRX2, _NDRY2,
                         _NDRZ2, _NMAS2})
            s += number(v, 12);
        s += digits(_WDATYP, 1);
        s += digits(_WUETYP, 1);
        add("ParaBezSys", s);
    }
    add("ParaKomBezSys", _CBKOM);
    {
        std::string s1, s2;
        for (double v : {_NPAR11, _NPAR12, _NPAR13, _NPAR14, _NPAR15, _NPAR16, _NPAR17, _NPAR18})
            s1 += number(v, 14);
        for (double v : {_NPAR21, _NPAR22, _NPAR23, _NPAR24, _NPAR25, _NPAR26, _NPAR27, _NPAR28})
            s2 += number(v, 14);
        add("ParaKoordSys1", s1 + digits(_NKOORD1, 2));
        add("ParaKoordSys2", s2 + digits(_NKOORD2, 2));
    }
    add("ParaKomKoordSys", _CKKOM);
    add("ParaEllipsQ", number(_NHAGRQ, 12) + number(_NHAKLQ, 12) + digits(_NELLQ, 4));
    add("ParaEllipsZ", number(_NHAGRZ, 12) + number(_NHAKLZ, 12) + digits(_NELLZ, 4));
    add("ParaKomEllips", _CEKOM);
    add("ParaDateiKonf", fileSettings(*this));
    add("ParaDateiQ", text::trimmedRight(_CDATEINAMEQ));
    add("ParaDateiZ", text::trimmedRight(_CDATEINAMEZ));
    add("ParaWortFilter",
        text::trimmedRight(padCut(_CWORTFILTER1, 20) + padCut(_CWORTFILTER2, 20) + padCut(_CWORTFILTER3, 20)));
    add("ParaWortSelekt",
        text::trimmedRight(padCut(_CWORTSELEKT1, 20) + padCut(_CWORTSELEKT2, 20) + padCut(_CWORTSELEKT3, 20)));
    add("ParaWertBeschr",
        text::trimmedRight(padCut(_CXMIN, 12) + padCut(_CXMAX, 12) + padCut(_CYMIN, 12) + padCut(_CYMAX, 12)));
    add("ParaKomDatei", _CDKOM);
    return list;
}

// ---------------------------------------------------------------- reader

void DTAKOORDTRANS::PROFILARRAY2PRG(const PROFILLISTE& aProfil) {
    const auto value = [&aProfil](const char* key) { return find(aProfil, key); };
    const auto filled = [&value](const char* key) {
        const std::string* v = value(key);
        return v && !v->empty() ? v : nullptr;
    };

    // User ellipsoids.
    const auto ellipsoid = [&](const char* key, double& major, double& minor, WORD& number, WORD side) {
        const std::string* v = value(key);
        if (v && v->size() == 28) {
            major = readNumber(*v, 1, 12);
            minor = readNumber(*v, 13, 12);
            number = static_cast<WORD>(readDigits(*v, 25, 4));
            BENUTZERELLIPSOID(side);
        } else {
            STANDARDELLIPSOID(side);
        }
    };
    ellipsoid("ParaEllipsQ", _NHAGRQ, _NHAKLQ, _NELLQ, 1);
    ellipsoid("ParaEllipsZ", _NHAGRZ, _NHAKLZ, _NELLZ, 2);
    _CEKOM = value("ParaKomEllips") ? *value("ParaKomEllips") : std::string();

    // User coordinate systems.
    const auto coordSystem = [&](const char* key, const std::array<double*, 8>& params, WORD& type, WORD side) {
        const std::string* v = value(key);
        if (v && v->size() == 114) {
            for (std::size_t i = 0; i < params.size(); ++i) *params[i] = readNumber(*v, 1 + 14 * i, 14);
            type = static_cast<WORD>(readDigits(*v, 113, 2));
            if (type != 0 && BENUTZERKOORDSYS(side))
                return;
        }
        STANDARDKOORDSYS(side);
    };
    coordSystem("ParaKoordSys1", {&_NPAR11, &_NPAR12, &_NPAR13, &_NPAR14, &_NPAR15, &_NPAR16, &_NPAR17, &_NPAR18},
                _NKOORD1, 1);
    coordSystem("ParaKoordSys2", {&_NPAR21, &_NPAR22, &_NPAR23, &_NPAR24, &_NPAR25, &_NPAR26, &_NPAR27, &_NPAR28},
                _NKOORD2, 2);
    _CKKOM = value("ParaKomKoordSys") ? *value("ParaKomKoordSys") : std::string();

    // User datum shift.
    if (const std::string* v = value("ParaBezSys"); v && v->size() == 170) {
        const std::array<double*, 14> params = {&_NVX1, &_NVY1,  &_NVZ1,  &_NDRX1, &_NDRY1, &_NDRZ1, &_NMAS1,
                                                &_NVX2, &_NVY2,  &_NVZ2,  &_NDRX2, &_NDRY2, &_NDRZ2, &_NMAS2};
        for (std::size_t i = 0; i < params.size(); ++i) *params[i] = readNumber(*v, 1 + 12 * i, 12);
        _WDATYP = static_cast<WORD>(readDigits(*v, 169, 1));
        _WUETYP = static_cast<WORD>(readDigits(*v, 170, 1));
        BENUTZERBEZSYS();
    } else {
        STANDARDBEZSYS();
    }
    _CBKOM = value("ParaKomBezSys") ? *value("ParaKomBezSys") : std::string();

    // 2D or 3D.
    PROSET3DMODUS(false, true);
    if (const std::string* v = value("Para3D"); v && *v == "T")
        PROSET3DMODUS(true, true);

    // Wanted decimals: the first character for the source, the last for
    // the target.
    {
        std::optional<char> source, target;
        if (const std::string* v = value("ParaDezimal"); v && !v->empty()) {
            source = v->front();
            target = v->back();
        }
        applyDecimals(source, _NNKSSOLLQ, oDCNKSSOLLQ);
        applyDecimals(target, _NNKSSOLLZ, oDCNKSSOLLZ);
    }

    // Options.
    SETAUTOBEZSYSTEM(false);
    if (const std::string* v = value("ParaBezAuto"); v && *v == "T")
        SETAUTOBEZSYSTEM(true);
    SETBEREICHSGRENZEN(false);
    if (const std::string* v = value("ParaBerGrenz"); v && *v == "T")
        SETBEREICHSGRENZEN(true);

    // NTv2.
    if (const std::string* v = filled("ParaZuordAutoNtv2"))
        _LZUORDAUTONTV2 = *v == "T";
    {
        bool taken = false;
        if (const std::string* v = filled("ParaDateiNameNtv2")) {
            // A grid file that has left its folder is looked for in the
            // user's data folder.
            std::string name = *v;
            if (!platform::fileExists(name))
                name = inUserData(name);
            if (platform::fileExists(name)) {
                _CDATEINAMENTV2 = name;
                taken = setntvbinautofile(name.c_str()) != 0;
            }
        }
        if (!taken)
            _CDATEINAMENTV2.clear();
    }
    if (const std::string* v = filled("ParaVerzNameNtv2"); v && FFILE(*v + "*.*"))
        _CVERZNAMENTV2 = *v;
    else
        _CVERZNAMENTV2.clear();
    if (const std::string* v = filled("ParaPolyValidNtv2"))
        PROSETPOLYVALID(*v == "T");

    // The selection of both sides; the coordinate fields are cleared.
    {
        const std::string* v = value("ParaKoord");
        SYSTEMEINSTELLUNG(v ? *v : std::string(), 0, true);
    }

    // Source and target file.
    {
        std::string name;
        if (const std::string* v = value("ParaDateiQ")) {
            name = *v;
            if (!name.empty() && !platform::fileExists(name))
                name = inUserData(name);
            if (name.empty() || !platform::fileExists(name))
                name.clear();
        }
        _CDATEINAMEQ = fullPath(name);
    }
    {
        std::string name;
        if (const std::string* v = value("ParaDateiZ")) {
            name = *v;
            if (!name.empty() && !platform::fileExists(name)) {
                std::string folder;
                GETPATHCOMPONENTS(name, &folder);
                // The target need not exist, but its folder should still
                // be in use; otherwise it moves to the user's data folder.
                if (!FFILE(folder + "*.*"))
                    name = inUserData(name);
            }
        }
        _CDATEINAMEZ = fullPath(name);
    }

    // The names pass the checks of a chosen file; file mode follows them.
    // (the target gives way when both name one file).
    PRUEFEDATEINAME(false);
    PRUEFEDATEINAME(true);
    DATEIMODUSSETZEN();

    // Constants and multipliers.
    if (const std::string* v = value("ParaKonstCheck"); v && v->size() == 4) {
        _LKONSTQUELL = (*v)[0] == 'T';
        _LMULTIQUELL = (*v)[1] == 'T';
        _LKONSTZIEL = (*v)[2] == 'T';
        _LMULTIZIEL = (*v)[3] == 'T';
    } else {
        _LKONSTQUELL = _LMULTIQUELL = _LKONSTZIEL = _LMULTIZIEL = false;
    }
    const auto pairOfNumbers = [&](const char* key, std::string& x, std::string& y, const char* fallback) {
        const std::string* v = value(key);
        if (!v) {
            x = y = fallback;
            return;
        }
        if (!v->empty()) {
            x = NORMNUM(USUAL(piece(*v, 1, 12)), USUAL(12.0), USUAL(true));
            y = NORMNUM(USUAL(piece(*v, 13, 12)), USUAL(12.0), USUAL(true));
        }
        if (x.empty())
            x = fallback;
        if (y.empty())
            y = fallback;
    };
    pairOfNumbers("ParaAddKonstQuell", _CXKONSTQ, _CYKONSTQ, "0.0");
    pairOfNumbers("ParaAddKonstZiel", _CXKONSTZ, _CYKONSTZ, "0.0");
    pairOfNumbers("ParaMultiplikQuell", _CXMULTIQ, _CYMULTIQ, "1.0");
    pairOfNumbers("ParaMultiplikZiel", _CXMULTIZ, _CYMULTIZ, "1.0");

    // Description.
    if (const std::string* v = filled("ParaKomKoTr"))
        _CHKOM = *v;
    else
        _CHKOM = _ASPRACHE(47);

    // File transformation settings.
    const std::string* konf = value("ParaDateiKonf");
    const std::size_t length = konf ? konf->size() : 0;
    if (length == 59 || length == 49 || length == 42) {
        const std::string& v = *konf;
        const auto at = [length](Place p) { return p.in(length); };
        const auto setDigits = [&](Place p, std::size_t width, WORD& field) {
            if (const std::size_t pos = at(p))
                field = static_cast<WORD>(readDigits(v, pos, width));
        };
        const auto setFlag = [&](Place p, bool& field) {
            if (const std::size_t pos = at(p))
                field = v[pos - 1] == 'T';
        };
        const auto setCount = [&](Place p, WORD& field) {
            if (const std::size_t pos = at(p)) {
                const char c = v[pos - 1];
                field = static_cast<WORD>(c >= '0' && c <= '9' ? c - '0' : 0);
            }
        };
        setDigits({1, 1, 1}, 3, _NLESEPOSITION);
        setDigits({4, 4, 4}, 3, _NPUNKTBEZPOS);
        setDigits({7, 7, 7}, 3, _NPUNKTBESPOS);
        setDigits({10, 10, 10}, 2, _NZEICHENXANZAHL);
        setDigits({12, 0, 0}, 2, _NZEICHENYANZAHL);
        setDigits({14, 0, 0}, 2, _NZEICHENZANZAHL);
        setDigits({16, 12, 12}, 3, _NZEILENUEBERLESEN);
        _CSEPARATORQUELL = piece(v, at({19, 15, 15}), 1);
        setFileType(*this, true, piece(v, at({20, 16, 16}), 3));
        setFlag({23, 19, 19}, _LZEILENUNAB);
        setFlag({24, 20, 20}, _LSEPARATORQUELL);
        setFlag({25, 21, 21}, _LDEZIKOMMAQ);
        setFlag({26, 22, 22}, _LKOORDVERTAUSCHTQ);
        setFlag({27, 23, 23}, _LWORTFILTERAKTIV);
        setCount({28, 24, 0}, _NWORTFILTERCOUNT);
        setFlag({29, 25, 0}, _LWORTFILTERUND);
        setFlag({30, 26, 0}, _LWORTSELEKTAKTIV);
        setCount({31, 27, 0}, _NWORTSELEKTCOUNT);
        setFlag({32, 28, 0}, _LWORTSELEKTUND);
        setFlag({33, 29, 24}, _LLEERZEILEAKTIV);
        setFlag({34, 30, 25}, _LWERTBESCHRAENKEN);
        setFlag({35, 0, 0}, _LFUEHRLEERZINKL);
        setDigits({39, 32, 26}, 1, _NNACHKOMMAANZAHL);
        _CSEPARATORZIEL = piece(v, at({40, 33, 27}), 1);
        setFlag({41, 34, 28}, _LNACHKOMMAAUTO);
        setFlag({42, 35, 29}, _LNACHKOMMAOPT);
        setFlag({43, 36, 30}, _LQUELLUNDZIEL);
        setFlag({44, 37, 31}, _LDATEIERWEITERN);
        setFlag({45, 38, 32}, _LNULLFUEHREND);
        setFileType(*this, false, piece(v, at({46, 39, 33}), 3));
        setFlag({49, 42, 36}, _LTEXTUEBERNAHME);
        setFlag({50, 43, 37}, _LSEPARATORZIEL);
        setFlag({51, 44, 38}, _LSCHREIBEFEHLER);
        setFlag({52, 45, 39}, _LFELDUEBERNAHME);
        setFlag({53, 46, 40}, _LFILTERUEBERNAHME);
        setFlag({54, 47, 41}, _LDEZIKOMMAZ);
        setFlag({55, 48, 42}, _LKOORDVERTAUSCHTZ);
        setFlag({56, 0, 0}, _LLINIENOBJEKT);
    } else {
        STANDARDDATEIPARA();
    }

    // Filter and selection words; their counts follow the words.
    const auto words = [&](const char* key, std::string& w1, std::string& w2, std::string& w3, WORD& count,
                           bool upper) {
        if (const std::string* v = filled(key)) {
            w1 = text::trimmed(piece(*v, 1, 20));
            w2 = text::trimmed(piece(*v, 21, 20));
            w3 = text::trimmed(piece(*v, 41, 20));
            if (upper) {
                w1 = text::upperAnsi(w1);
                w2 = text::upperAnsi(w2);
                w3 = text::upperAnsi(w3);
            }
        } else {
            w1.clear();
            w2.clear();
            w3.clear();
        }
        count = !w3.empty() ? 3 : !w2.empty() ? 2 : !w1.empty() ? 1 : 0;
    };
    words("ParaWortFilter", _CWORTFILTER1, _CWORTFILTER2, _CWORTFILTER3, _NWORTFILTERCOUNT, true);
    words("ParaWortSelekt", _CWORTSELEKT1, _CWORTSELEKT2, _CWORTSELEKT3, _NWORTSELEKTCOUNT, false);

    // Value limits.
    if (const std::string* v = filled("ParaWertBeschr")) {
        _CXMIN = text::trimmed(piece(*v, 1, 12));
        _CXMAX = text::trimmed(piece(*v, 13, 12));
        _CYMIN = text::trimmed(piece(*v, 25, 12));
        _CYMAX = text::trimmed(piece(*v, 37, 12));
    } else {
        _CXMIN.clear();
        _CXMAX.clear();
        _CYMIN.clear();
        _CYMAX.clear();
    }

    SETLOGIC();
    _CDKOM = value("ParaKomDatei") ? *value("ParaKomDatei") : std::string();
}

// ---------------------------------------------------------------- planovex.ini

void DTAKOORDTRANS::PROFILINI2ARRAY() {
    PROFILLISTE list;
    list.reserve(keys().size());
    for (const char* key : keys())
        list.emplace_back(key, iniUnquote(GETINISTRING("ProgrammFen", key, iniFile(), kIniBuffer)));
    PROFILARRAY2PRG(list);
}

bool DTAKOORDTRANS::PROFILARRAY2INI() {
    // One replacement for the whole section: a disk that fills up midway
    // leaves the old section whole instead of half old, half new.
    PROFILLISTE entries = PROFILPRG2ARRAY();
    for (auto& entry : entries) entry.second = iniQuote(entry.second);
    if (WRITEINIENTRIES("ProgrammFen", entries, iniFile()))
        return true;
    if (goMsg)
        goMsg->MELDUNGFEHLER(iniFile() + ": " + _ASPRACHE(27));
    return false;
}
