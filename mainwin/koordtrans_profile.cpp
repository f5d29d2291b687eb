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
#include "mainwin/koordtrans_texts.h"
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

// The file types of a side in the order in which they are asked, each
// with its code in the file settings; only the target writes KML and GPX.
struct FileType {
    const char* code;
    bool FILESETTINGS::*flag;
};
const std::vector<FileType>& fileTypes(bool source) {
    static const std::vector<FileType> sourceTypes = {{"TXT", &FILESETTINGS::_LTEXTQUELL},
                                                      {"CSV", &FILESETTINGS::_LCSVQUELL},
                                                      {"DBF", &FILESETTINGS::_LDBASEQUELL},
                                                      {"SHP", &FILESETTINGS::_LSHAPEQUELL},
                                                      {"GEN", &FILESETTINGS::_LGENERQUELL}};
    static const std::vector<FileType> targetTypes = {
        {"TXT", &FILESETTINGS::_LTEXTZIEL},  {"CSV", &FILESETTINGS::_LCSVZIEL},
        {"DBF", &FILESETTINGS::_LDBASEZIEL}, {"SHP", &FILESETTINGS::_LSHAPEZIEL},
        {"GEN", &FILESETTINGS::_LGENERZIEL}, {"KML", &FILESETTINGS::_LKMLZIEL},
        {"GPX", &FILESETTINGS::_LGPXZIEL}};
    return source ? sourceTypes : targetTypes;
}

// The code of the side's file type; "TXT" when none is set.
std::string fileTypeCode(const FILESETTINGS& w, bool source) {
    for (const FileType& t : fileTypes(source))
        if (w.*t.flag)
            return t.code;
    return "TXT";
}

// Sets the side's file type by its code; an unknown code gives text.
void setFileType(FILESETTINGS& w, bool source, const std::string& code) {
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
std::string separator(const std::string& s) {
    return s.empty() ? std::string(" ") : s.substr(0, 1);
}

std::string countDigit(unsigned n) {
    return n <= 9 ? std::to_string(n) : std::string("*");
}

// ---------------------------------------------------------------- the file settings

using W = FILESETTINGS;
using WORD = W::WORD;

// The lengths of the three forms of the file settings, newest first. Only
// the newest is written; the older ones are still read.
constexpr std::array<std::size_t, 3> kSettingsForms = {59, 49, 42};
using Places = std::array<std::size_t, 3>;

// One field of the file settings: what it holds, how wide it is, the member
// it comes from and where it stands in each form (1-based, in the order of
// kSettingsForms; 0 where a form does not hold it).
struct SettingsField {
    enum Kind {
        digits,     // a zero-padded number
        flag,       // "T" or "F"
        count,      // one digit, "*" above 9
        character,  // one character, a blank for none
        fileType    // the three-letter code of a side's file type
    };
    Kind kind;
    std::size_t width;
    Places at;
    WORD W::*number = nullptr;       // digits, count
    bool W::*logic = nullptr;        // flag
    std::string W::*text = nullptr;  // character
    bool source = false;             // fileType: which side
};

SettingsField digitsAt(WORD W::*m, std::size_t width, Places at) {
    return {SettingsField::digits, width, at, m};
}
SettingsField countAt(WORD W::*m, Places at) {
    return {SettingsField::count, 1, at, m};
}
SettingsField flagAt(bool W::*m, Places at) {
    return {SettingsField::flag, 1, at, nullptr, m};
}
SettingsField characterAt(std::string W::*m, Places at) {
    return {SettingsField::character, 1, at, nullptr, nullptr, m};
}
SettingsField fileTypeAt(bool source, Places at) {
    return {SettingsField::fileType, 3, at, nullptr, nullptr, nullptr, source};
}

const std::vector<SettingsField>& settingsFields() {
    static const std::vector<SettingsField> fields = {
        digitsAt(&W::_NLESEPOSITION, 3, {1, 1, 1}),
        digitsAt(&W::_NPUNKTBEZPOS, 3, {4, 4, 4}),
        digitsAt(&W::_NPUNKTBESPOS, 3, {7, 7, 7}),
        digitsAt(&W::_NZEICHENXANZAHL, 2, {10, 10, 10}),
        digitsAt(&W::_NZEICHENYANZAHL, 2, {12, 0, 0}),
        digitsAt(&W::_NZEICHENZANZAHL, 2, {14, 0, 0}),
        digitsAt(&W::_NZEILENUEBERLESEN, 3, {16, 12, 12}),
        characterAt(&W::_CSEPARATORQUELL, {19, 15, 15}),
        fileTypeAt(true, {20, 16, 16}),
        flagAt(&W::_LZEILENUNAB, {23, 19, 19}),
        flagAt(&W::_LSEPARATORQUELL, {24, 20, 20}),
        flagAt(&W::_LDEZIKOMMAQ, {25, 21, 21}),
        flagAt(&W::_LKOORDVERTAUSCHTQ, {26, 22, 22}),
        flagAt(&W::_LWORTFILTERAKTIV, {27, 23, 23}),
        countAt(&W::_NWORTFILTERCOUNT, {28, 24, 0}),
        flagAt(&W::_LWORTFILTERUND, {29, 25, 0}),
        flagAt(&W::_LWORTSELEKTAKTIV, {30, 26, 0}),
        countAt(&W::_NWORTSELEKTCOUNT, {31, 27, 0}),
        flagAt(&W::_LWORTSELEKTUND, {32, 28, 0}),
        flagAt(&W::_LLEERZEILEAKTIV, {33, 29, 24}),
        flagAt(&W::_LWERTBESCHRAENKEN, {34, 30, 25}),
        flagAt(&W::_LFUEHRLEERZINKL, {35, 0, 0}),
        digitsAt(&W::_NNACHKOMMAANZAHL, 1, {39, 32, 26}),
        characterAt(&W::_CSEPARATORZIEL, {40, 33, 27}),
        flagAt(&W::_LNACHKOMMAAUTO, {41, 34, 28}),
        flagAt(&W::_LNACHKOMMAOPT, {42, 35, 29}),
        flagAt(&W::_LQUELLUNDZIEL, {43, 36, 30}),
        flagAt(&W::_LDATEIERWEITERN, {44, 37, 31}),
        flagAt(&W::_LNULLFUEHREND, {45, 38, 32}),
        fileTypeAt(false, {46, 39, 33}),
        flagAt(&W::_LTEXTUEBERNAHME, {49, 42, 36}),
        flagAt(&W::_LSEPARATORZIEL, {50, 43, 37}),
        flagAt(&W::_LSCHREIBEFEHLER, {51, 44, 38}),
        flagAt(&W::_LFELDUEBERNAHME, {52, 45, 39}),
        flagAt(&W::_LFILTERUEBERNAHME, {53, 46, 40}),
        flagAt(&W::_LDEZIKOMMAZ, {54, 47, 41}),
        flagAt(&W::_LKOORDVERTAUSCHTZ, {55, 48, 42}),
        flagAt(&W::_LLINIENOBJEKT, {56, 0, 0}),
    };
    return fields;
}

// The text of one field, exactly its width.
std::string fieldText(const FILESETTINGS& w, const SettingsField& f) {
    switch (f.kind) {
        case SettingsField::digits:
            return digits(w.*f.number, f.width);
        case SettingsField::flag:
            return flag(w.*f.logic);
        case SettingsField::count:
            return countDigit(w.*f.number);
        case SettingsField::character:
            return separator(w.*f.text);
        case SettingsField::fileType:
            return fileTypeCode(w, f.source);
    }
    return std::string(f.width, ' ');
}

// The file settings in the newest form. Places that no field holds are
// reserved and written as "F".
std::string fileSettingsText(const FILESETTINGS& w) {
    std::string s(kSettingsForms.front(), 'F');
    for (const SettingsField& f : settingsFields()) s.replace(f.at.front() - 1, f.width, fieldText(w, f));
    return s;
}

// Reads the file settings of any form into w; false when the
// value has none of the forms' lengths. What a form does not hold stays.
bool readFileSettings(FILESETTINGS& w, const std::string& v) {
    const auto form = std::find(kSettingsForms.begin(), kSettingsForms.end(), v.size());
    if (form == kSettingsForms.end())
        return false;
    const std::size_t index = static_cast<std::size_t>(form - kSettingsForms.begin());
    for (const SettingsField& f : settingsFields()) {
        const std::size_t pos = f.at[index];
        if (pos == 0)
            continue;
        switch (f.kind) {
            case SettingsField::digits:
                w.*f.number = static_cast<WORD>(readDigits(v, pos, f.width));
                break;
            case SettingsField::flag:
                w.*f.logic = v[pos - 1] == 'T';
                break;
            case SettingsField::count: {
                const char c = v[pos - 1];
                w.*f.number = static_cast<WORD>(c >= '0' && c <= '9' ? c - '0' : 0);
                break;
            }
            case SettingsField::character:
                w.*f.text = piece(v, pos, 1);
                break;
            case SettingsField::fileType:
                setFileType(w, f.source, piece(v, pos, f.width));
                break;
        }
    }
    return true;
}

// ---------------------------------------------------------------- fixed-width values

// The user datum shift: 14 numbers of 12 characters, then the datum type
// and the transformation type of one digit each (170 characters).
using U = BENUTZERSYSTEME;
constexpr std::array<double U::*, 14> kDatumShift = {
    &U::_NVX1, &U::_NVY1, &U::_NVZ1, &U::_NDRX1, &U::_NDRY1, &U::_NDRZ1, &U::_NMAS1,
    &U::_NVX2, &U::_NVY2, &U::_NVZ2, &U::_NDRX2, &U::_NDRY2, &U::_NDRZ2, &U::_NMAS2};
constexpr std::size_t kDatumShiftLength = 12 * 14 + 2;

// A side's user coordinate system: 8 numbers of 14 characters, then its
// type in two digits (114 characters).
struct UserSystemValue {
    const char* key;
    WORD side;
    std::array<double U::*, 8> parameters;
    WORD U::*type;
};
constexpr UserSystemValue kUserSystems[] = {
    {"ParaKoordSys1",
     1,
     {&U::_NPAR11, &U::_NPAR12, &U::_NPAR13, &U::_NPAR14, &U::_NPAR15, &U::_NPAR16, &U::_NPAR17, &U::_NPAR18},
     &U::_NKOORD1},
    {"ParaKoordSys2",
     2,
     {&U::_NPAR21, &U::_NPAR22, &U::_NPAR23, &U::_NPAR24, &U::_NPAR25, &U::_NPAR26, &U::_NPAR27, &U::_NPAR28},
     &U::_NKOORD2}};
constexpr std::size_t kUserSystemLength = 14 * 8 + 2;

// A side's user ellipsoid: both half axes in 12 characters, then its
// number in four digits (28 characters).
struct UserEllipsoidValue {
    const char* key;
    WORD side;
    double U::*major;
    double U::*minor;
    WORD U::*number;
};
constexpr UserEllipsoidValue kUserEllipsoids[] = {{"ParaEllipsQ", 1, &U::_NHAGRQ, &U::_NHAKLQ, &U::_NELLQ},
                                                  {"ParaEllipsZ", 2, &U::_NHAGRZ, &U::_NHAKLZ, &U::_NELLZ}};
constexpr std::size_t kUserEllipsoidLength = 12 + 12 + 4;

// A pair of typed numbers (constants and multipliers), 12 characters
// each; what is missing or not a number takes the fallback.
using K = CONSTANTSMULTIPLIERS;
struct NumberPairValue {
    const char* key;
    std::string K::*x;
    std::string K::*y;
    const char* fallback;
};
constexpr NumberPairValue kNumberPairs[] = {{"ParaAddKonstQuell", &K::_CXKONSTQ, &K::_CYKONSTQ, "0.0"},
                                            {"ParaAddKonstZiel", &K::_CXKONSTZ, &K::_CYKONSTZ, "0.0"},
                                            {"ParaMultiplikQuell", &K::_CXMULTIQ, &K::_CYMULTIQ, "1.0"},
                                            {"ParaMultiplikZiel", &K::_CXMULTIZ, &K::_CYMULTIZ, "1.0"}};
// Which of the pairs are switched on, one flag each.
constexpr std::array<bool K::*, 4> kNumberPairSwitches = {&K::_LKONSTQUELL, &K::_LMULTIQUELL, &K::_LKONSTZIEL,
                                                          &K::_LMULTIZIEL};

// Texts in columns of a fixed width, stored without the trailing blanks
// and read back trimmed: the filter words (upper case), the selection
// words and the value limits. The word counts follow the words.
struct ColumnsValue {
    const char* key;
    std::size_t width;
    std::vector<std::string W::*> columns;
    bool upper;
    WORD W::*count;  // null: no count
};
const std::vector<ColumnsValue>& columnValues() {
    static const std::vector<ColumnsValue> values = {
        {"ParaWortFilter",
         20,
         {&W::_CWORTFILTER1, &W::_CWORTFILTER2, &W::_CWORTFILTER3},
         true,
         &W::_NWORTFILTERCOUNT},
        {"ParaWortSelekt",
         20,
         {&W::_CWORTSELEKT1, &W::_CWORTSELEKT2, &W::_CWORTSELEKT3},
         false,
         &W::_NWORTSELEKTCOUNT},
        {"ParaWertBeschr", 12, {&W::_CXMIN, &W::_CXMAX, &W::_CYMIN, &W::_CYMAX}, false, nullptr}};
    return values;
}

std::string columnsText(const FILESETTINGS& w, const ColumnsValue& c) {
    std::string s;
    for (std::string W::*m : c.columns) s += padCut(w.*m, c.width);
    return text::trimmedRight(s);
}

// Reads the columns of a value; none clears them all.
void readColumns(FILESETTINGS& w, const ColumnsValue& c, const std::string* v) {
    WORD filled = 0;
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
        std::string& column = w.*c.columns[i];
        column = v ? text::trimmed(piece(*v, 1 + c.width * i, c.width)) : std::string();
        if (c.upper)
            column = text::upperAnsi(column);
        if (!column.empty())
            filled = static_cast<WORD>(i + 1);
    }
    if (c.count)
        w.*c.count = filled;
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

// The full path of an existing or wanted file as the file system resolves
// it; a relative name is taken from the current folder.
std::string fullPath(const std::string& name) { return platform::resolvedPath(name); }

// The name under which a file that has left its folder is looked for in
// the user's data folder.
std::string inUserData(const std::string& name) { return gcUserDir + "UserData/" + GETFILEALONE(name); }

}  // namespace

// ---------------------------------------------------------------- writer

DTAKOORDTRANS::PROFILLISTE DTAKOORDTRANS::PROFILPRG2ARRAY() const {
    PROFILLISTE list;
    list.reserve(30);
    const auto add = [&list](const char* key, std::string value) {
        list.emplace_back(key, std::move(value));
    };
    const auto numberText = [](const std::string& text, std::size_t width) {
        std::string s = NORMNUMZERO(USUAL(text), USUAL(static_cast<double>(width)), USUAL(true));
        return s.size() == width ? s : std::string(width, '*');
    };

    add("ParaKoord", buildSystemSetting());
    add("ParaDezimal", decimalsChar(oDCNKSSOLLQ, _NNKSSOLLQ) + decimalsChar(oDCNKSSOLLZ, _NNKSSOLLZ));
    add("Para3D", flag(gl3DMode));
    add("ParaBezAuto", flag(isChecked(AUTOBEZSYSTEM())));
    add("ParaBerGrenz", flag(isChecked(BEREICHSGRENZEN())));
    {
        std::string s;
        for (bool K::*on : kNumberPairSwitches) s += flag(constants_.*on);
        add("ParaKonstCheck", s);
    }
    for (const NumberPairValue& p : kNumberPairs)
        add(p.key, numberText(constants_.*p.x, 12) + numberText(constants_.*p.y, 12));
    add("ParaZuordAutoNtv2", flag(ntv2_._LZUORDAUTONTV2));
    add("ParaDateiNameNtv2", text::trimmedRight(ntv2_._CDATEINAMENTV2));
    add("ParaVerzNameNtv2", text::trimmedRight(ntv2_._CVERZNAMENTV2));
    add("ParaPolyValidNtv2", flag(ntv2_._LPOLYVALIDNTV2));
    add("ParaKomKoTr", _CHKOM);
    {
        std::string s;
        for (double U::*v : kDatumShift) s += number(userSystems_.*v, 12);
        add("ParaBezSys", s + digits(userSystems_._WDATYP, 1) + digits(userSystems_._WUETYP, 1));
    }
    add("ParaKomBezSys", userSystems_._CBKOM);
    for (const UserSystemValue& u : kUserSystems) {
        std::string s;
        for (double U::*v : u.parameters) s += number(userSystems_.*v, 14);
        add(u.key, s + digits(userSystems_.*u.type, 2));
    }
    add("ParaKomKoordSys", userSystems_._CKKOM);
    for (const UserEllipsoidValue& e : kUserEllipsoids)
        add(e.key, number(userSystems_.*e.major, 12) + number(userSystems_.*e.minor, 12) +
                       digits(userSystems_.*e.number, 4));
    add("ParaKomEllips", userSystems_._CEKOM);
    add("ParaDateiKonf", fileSettingsText(fileSettings_));
    add("ParaDateiQ", text::trimmedRight(fileSettings_._CDATEINAMEQ));
    add("ParaDateiZ", text::trimmedRight(fileSettings_._CDATEINAMEZ));
    for (const ColumnsValue& c : columnValues()) add(c.key, columnsText(fileSettings_, c));
    add("ParaKomDatei", fileSettings_._CDKOM);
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
    for (const UserEllipsoidValue& e : kUserEllipsoids) {
        const std::string* v = value(e.key);
        if (v && v->size() == kUserEllipsoidLength) {
            userSystems_.*e.major = readNumber(*v, 1, 12);
            userSystems_.*e.minor = readNumber(*v, 13, 12);
            userSystems_.*e.number = static_cast<WORD>(readDigits(*v, 25, 4));
            BENUTZERELLIPSOID(e.side);
        } else {
            STANDARDELLIPSOID(e.side);
        }
    }
    userSystems_._CEKOM = value("ParaKomEllips") ? *value("ParaKomEllips") : std::string();

    // User coordinate systems; type 0 is none.
    for (const UserSystemValue& u : kUserSystems) {
        const std::string* v = value(u.key);
        if (v && v->size() == kUserSystemLength) {
            for (std::size_t i = 0; i < u.parameters.size(); ++i)
                userSystems_.*u.parameters[i] = readNumber(*v, 1 + 14 * i, 14);
            userSystems_.*u.type = static_cast<WORD>(readDigits(*v, 113, 2));
            if (userSystems_.*u.type != 0 && BENUTZERKOORDSYS(u.side))
                continue;
        }
        STANDARDKOORDSYS(u.side);
    }
    userSystems_._CKKOM = value("ParaKomKoordSys") ? *value("ParaKomKoordSys") : std::string();

    // User datum shift.
    if (const std::string* v = value("ParaBezSys"); v && v->size() == kDatumShiftLength) {
        for (std::size_t i = 0; i < kDatumShift.size(); ++i)
            userSystems_.*kDatumShift[i] = readNumber(*v, 1 + 12 * i, 12);
        userSystems_._WDATYP = static_cast<WORD>(readDigits(*v, 169, 1));
        userSystems_._WUETYP = static_cast<WORD>(readDigits(*v, 170, 1));
        BENUTZERBEZSYS();
    } else {
        STANDARDBEZSYS();
    }
    userSystems_._CBKOM = value("ParaKomBezSys") ? *value("ParaKomBezSys") : std::string();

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
        ntv2_._LZUORDAUTONTV2 = *v == "T";
    {
        bool taken = false;
        if (const std::string* v = filled("ParaDateiNameNtv2")) {
            // A grid file that has left its folder is looked for in the
            // user's data folder.
            std::string name = *v;
            if (!platform::fileExists(name))
                name = inUserData(name);
            if (platform::fileExists(name)) {
                ntv2_._CDATEINAMENTV2 = name;
                taken = setntvbinautofile(name.c_str()) != 0;
            }
        }
        if (!taken)
            ntv2_._CDATEINAMENTV2.clear();
    }
    if (const std::string* v = filled("ParaVerzNameNtv2"); v && FFILE(*v + "*.*"))
        ntv2_._CVERZNAMENTV2 = *v;
    else
        ntv2_._CVERZNAMENTV2.clear();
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
        fileSettings_._CDATEINAMEQ = fullPath(name);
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
        fileSettings_._CDATEINAMEZ = fullPath(name);
    }

    // The names pass the checks of a chosen file; file mode follows them.
    // (the target gives way when both name one file).
    PRUEFEDATEINAME(false);
    PRUEFEDATEINAME(true);
    DATEIMODUSSETZEN();

    // Constants and multipliers.
    {
        const std::string* v = value("ParaKonstCheck");
        const bool valid = v && v->size() == kNumberPairSwitches.size();
        for (std::size_t i = 0; i < kNumberPairSwitches.size(); ++i)
            constants_.*kNumberPairSwitches[i] = valid && (*v)[i] == 'T';
    }
    for (const NumberPairValue& p : kNumberPairs) {
        std::string& x = constants_.*p.x;
        std::string& y = constants_.*p.y;
        const std::string* v = value(p.key);
        if (!v) {
            x = y = p.fallback;
            continue;
        }
        if (!v->empty()) {
            x = NORMNUM(USUAL(piece(*v, 1, 12)), USUAL(12.0), USUAL(true));
            y = NORMNUM(USUAL(piece(*v, 13, 12)), USUAL(12.0), USUAL(true));
        }
        if (x.empty())
            x = p.fallback;
        if (y.empty())
            y = p.fallback;
    }
    buildRequest();

    // Description.
    if (const std::string* v = filled("ParaKomKoTr"))
        _CHKOM = *v;
    else
        _CHKOM = _ASPRACHE(koordtexts::kDefaultComment);

    // File transformation settings.
    const std::string* konf = value("ParaDateiKonf");
    if (!konf || !readFileSettings(fileSettings_, *konf))
        STANDARDDATEIPARA();

    // Filter and selection words (their counts follow the words) and the
    // value limits.
    for (const ColumnsValue& c : columnValues()) readColumns(fileSettings_, c, filled(c.key));

    SETLOGIC();
    fileSettings_._CDKOM = value("ParaKomDatei") ? *value("ParaKomDatei") : std::string();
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
        goMsg->MELDUNGFEHLER(iniFile() + ": " + _ASPRACHE(koordtexts::kCannotOpen));
    return false;
}
