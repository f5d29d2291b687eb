// The main-window profile in planovex.ini and in "*.kna" configuration
// files: round trips of every persistent field, damaged and missing values,
// the file format byte for byte, loading by name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/inifiles.h"
#include "foundation/numbers.h"
#include "foundation/notify.h"
#include "mainwin/koordtrans_profile_format.h"
#include "platform/filedialog.h"
#include "shell/config.h"
#include "shell/protocol.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

using Profil = DTAKOORDTRANS::PROFILLISTE;

// A registered tool dialog that counts UEBERNEHMEN.
class ToolDialog : public DATAWINDOW, public UebernehmenOffer {
public:
    explicit ToolDialog(int kind) { goShell->REGISTERCHILD(this, "DATEIKONF", kind, "pvx_FileConf", 1); }
    ~ToolDialog() override {
        if (goShell)
            goShell->REMOVECHILD(this);
    }
    void UEBERNEHMEN() override { ++taken; }
    int taken = 0;
};

class ProfileTest : public mainwintest::FileDialogTest {
protected:
    using W = DTAKOORDTRANS;

    // A state in which every persistent field differs from its default.
    void setDistinctState(DTAKOORDTRANS& w) {
        writeFileBytes(files.file("in.txt"), "1 2\r\n");
        writeFileBytes(ntv2.file("grid.gsb"), "x");
        w.PROSET3DMODUS(true, true);
        w.oDCNKSSOLLQ->TEXTVALUE("N");
        selectionOf(w)._NNKSSOLLQ = 1000;
        w.oDCNKSSOLLZ->TEXTVALUE("4");
        selectionOf(w)._NNKSSOLLZ = 4;
        constantsOf(w)._LKONSTQUELL = constantsOf(w)._LMULTIZIEL = ntv2Of(w)._LZUORDAUTONTV2 = true;
        for (bool W::*on :
             {&W::_LDATEIMODUS,       &W::_LCSVQUELL,        &W::_LDBASEZIEL,        &W::_LZEILENUNAB,
              &W::_LSEPARATORQUELL,   &W::_LDEZIKOMMAQ,      &W::_LKOORDVERTAUSCHTQ, &W::_LWORTFILTERAKTIV,
              &W::_LWORTFILTERUND,    &W::_LWORTSELEKTAKTIV, &W::_LWORTSELEKTUND,    &W::_LLEERZEILEAKTIV,
              &W::_LWERTBESCHRAENKEN, &W::_LFUEHRLEERZINKL,  &W::_LNACHKOMMAOPT,     &W::_LQUELLUNDZIEL,
              &W::_LDATEIERWEITERN,   &W::_LNULLFUEHREND,    &W::_LTEXTUEBERNAHME,   &W::_LSEPARATORZIEL,
              &W::_LSCHREIBEFEHLER,   &W::_LFELDUEBERNAHME,  &W::_LFILTERUEBERNAHME, &W::_LDEZIKOMMAZ,
              &W::_LKOORDVERTAUSCHTZ, &W::_LLINIENOBJEKT})
            w.*on = true;
        for (bool W::*off : {&W::_LTEXTQUELL, &W::_LTEXTZIEL, &W::_LNACHKOMMAAUTO}) w.*off = false;
        // The user datum shift, both user systems and both ellipsoids.
        using U = BENUTZERSYSTEME;
        const std::pair<double U::*, double> numbers[] = {
            {&U::_NVX1, 598.1},         {&U::_NVY1, 73.7},          {&U::_NVZ1, 418.2},
            {&U::_NDRX1, 0.202},        {&U::_NDRY1, 0.045},        {&U::_NDRZ1, -2.455},
            {&U::_NMAS1, 6.7},          {&U::_NVX2, -1.5},          {&U::_NPAR11, -171.0},
            {&U::_NPAR12, 6.0},         {&U::_NPAR13, 500000.0},    {&U::_NPAR14, 0.0},
            {&U::_NPAR15, 0.9996},      {&U::_NPAR16, 0.0},         {&U::_NPAR17, 0.0},
            {&U::_NPAR18, 7.5},         {&U::_NHAGRQ, 6378137.0},   {&U::_NHAKLQ, 6356752.3142},
            {&U::_NHAGRZ, 6377397.155}, {&U::_NHAKLZ, 6356078.963}, {&U::_NPAR21, -177.0},
            {&U::_NPAR22, 6.0},         {&U::_NPAR23, 500000.0},    {&U::_NPAR25, 0.9996},
            {&U::_NPAR28, 3.25}};
        for (const auto& [member, value] : numbers) userSystemsOf(w).*member = value;
        const std::pair<U::WORD U::*, U::WORD> userCounts[] = {{&U::_WDATYP, 2},  {&U::_WUETYP, 2},
                                                               {&U::_NKOORD1, 2}, {&U::_NKOORD2, 2},
                                                               {&U::_NELLQ, 12},  {&U::_NELLZ, 3}};
        for (const auto& [member, value] : userCounts) userSystemsOf(w).*member = value;
        const std::pair<W::WORD W::*, W::WORD> counts[] = {
            {&W::_NLESEPOSITION, 3},       {&W::_NPUNKTBEZPOS, 12},    {&W::_NPUNKTBESPOS, 7},
            {&W::_NZEICHENXANZAHL, 11},    {&W::_NZEICHENYANZAHL, 12}, {&W::_NZEICHENZANZAHL, 13},
            {&W::_NZEILENUEBERLESEN, 250}, {&W::_NNACHKOMMAANZAHL, 5}, {&W::_NWORTFILTERCOUNT, 3},
            {&W::_NWORTSELEKTCOUNT, 1}};
        for (const auto& [member, value] : counts) w.*member = value;
        // The first filter word empty: the others must keep their places.
        using K = CONSTANTSMULTIPLIERS;
        const std::pair<std::string K::*, std::string> constantTexts[] = {
            {&K::_CXKONSTQ, "100.5"}, {&K::_CYKONSTQ, "-20.25"}, {&K::_CXKONSTZ, "3.0"},
            {&K::_CYKONSTZ, "4.0"},   {&K::_CXMULTIQ, "1.5"},    {&K::_CYMULTIQ, "2.0"},
            {&K::_CXMULTIZ, "0.999"}, {&K::_CYMULTIZ, "1.001"}};
        for (const auto& [member, value] : constantTexts) constantsOf(w).*member = value;
        ntv2Of(w)._CVERZNAMENTV2 = ntv2.path();
        userSystemsOf(w)._CBKOM = "Datum";
        userSystemsOf(w)._CKKOM = "Systems";
        userSystemsOf(w)._CEKOM = "Ellipsoids";
        ownOf(w)._CHKOM = "My settings";
        const std::pair<std::string W::*, std::string> texts[] = {{&W::_CDATEINAMEQ, files.file("in.txt")},
                                                                  {&W::_CDATEINAMEZ, files.file("out.csv")},
                                                                  {&W::_CSEPARATORQUELL, "\t"},
                                                                  {&W::_CSEPARATORZIEL, ","},
                                                                  {&W::_CWORTFILTER1, ""},
                                                                  {&W::_CWORTFILTER2, "REM"},
                                                                  {&W::_CWORTFILTER3, "SKIP"},
                                                                  {&W::_CWORTSELEKT1, "Point"},
                                                                  {&W::_CWORTSELEKT2, ""},
                                                                  {&W::_CWORTSELEKT3, ""},
                                                                  {&W::_CXMIN, ""},
                                                                  {&W::_CXMAX, "5500000"},
                                                                  {&W::_CYMIN, "-10.5"},
                                                                  {&W::_CYMAX, ""},
                                                                  {&W::_CDKOM, " padded file comment "}};
        for (const auto& [member, value] : texts) w.*member = value;
    }

    // Every persistent field as "name=value", for comparing states.
    static std::vector<std::pair<std::string, std::string>> persistentFields(const DTAKOORDTRANS& w) {
        std::vector<std::pair<std::string, std::string>> f;
        const auto b = [](bool v) { return std::string(v ? "T" : "F"); };
        const auto n = [](double v) { return std::to_string(v); };
        const BENUTZERSYSTEME& u = w.userSystems();
        const CONSTANTSMULTIPLIERS& k = w.constants();
        const NTV2SETTINGS& t = w.ntv2Settings();
        f = {{"gl3DMode", b(gl3DMode)},
             {"_NNKSSOLLQ", n(selectionOf(w)._NNKSSOLLQ)},
             {"_NNKSSOLLZ", n(selectionOf(w)._NNKSSOLLZ)},
             {"NKSSOLLQ", w.oDCNKSSOLLQ->TEXTVALUE()},
             {"NKSSOLLZ", w.oDCNKSSOLLZ->TEXTVALUE()},
             {"konst", b(k._LKONSTQUELL) + b(k._LMULTIQUELL) + b(k._LKONSTZIEL) + b(k._LMULTIZIEL)},
             {"_CXKONSTQ", k._CXKONSTQ},
             {"_CYKONSTQ", k._CYKONSTQ},
             {"_CXKONSTZ", k._CXKONSTZ},
             {"_CYKONSTZ", k._CYKONSTZ},
             {"_CXMULTIQ", k._CXMULTIQ},
             {"_CYMULTIQ", k._CYMULTIQ},
             {"_CXMULTIZ", k._CXMULTIZ},
             {"_CYMULTIZ", k._CYMULTIZ},
             {"_LZUORDAUTONTV2", b(t._LZUORDAUTONTV2)},
             {"_CDATEINAMENTV2", t._CDATEINAMENTV2},
             {"_CVERZNAMENTV2", t._CVERZNAMENTV2},
             {"_CHKOM", w.configComment()},
             {"datum1",
              n(u._NVX1) + n(u._NVY1) + n(u._NVZ1) + n(u._NDRX1) + n(u._NDRY1) + n(u._NDRZ1) + n(u._NMAS1)},
             {"datum2",
              n(u._NVX2) + n(u._NVY2) + n(u._NVZ2) + n(u._NDRX2) + n(u._NDRY2) + n(u._NDRZ2) + n(u._NMAS2)},
             {"_WDATYP", n(u._WDATYP)},
             {"_WUETYP", n(u._WUETYP)},
             {"_CBKOM", u._CBKOM},
             {"sys1", n(u._NKOORD1) + n(u._NPAR11) + n(u._NPAR12) + n(u._NPAR13) + n(u._NPAR14) +
                          n(u._NPAR15) + n(u._NPAR16) + n(u._NPAR17) + n(u._NPAR18)},
             {"sys2", n(u._NKOORD2) + n(u._NPAR21) + n(u._NPAR22) + n(u._NPAR23) + n(u._NPAR24) +
                          n(u._NPAR25) + n(u._NPAR26) + n(u._NPAR27) + n(u._NPAR28)},
             {"_CKKOM", u._CKKOM},
             {"ellQ", n(u._NHAGRQ) + "/" + n(u._NHAKLQ) + "/" + n(u._NELLQ)},
             {"ellZ", n(u._NHAGRZ) + "/" + n(u._NHAKLZ) + "/" + n(u._NELLZ)},
             {"_CEKOM", u._CEKOM},
             {"_CDATEINAMEQ", w._CDATEINAMEQ},
             {"_CDATEINAMEZ", w._CDATEINAMEZ},
             {"_LDATEIMODUS", b(w._LDATEIMODUS)},
             {"types", b(w._LTEXTQUELL) + b(w._LCSVQUELL) + b(w._LDBASEQUELL) + b(w._LSHAPEQUELL) +
                           b(w._LGENERQUELL) + "/" + b(w._LTEXTZIEL) + b(w._LCSVZIEL) + b(w._LDBASEZIEL) +
                           b(w._LSHAPEZIEL) + b(w._LGENERZIEL) + b(w._LKMLZIEL) + b(w._LGPXZIEL)},
             {"positions", n(w._NLESEPOSITION) + n(w._NPUNKTBEZPOS) + n(w._NPUNKTBESPOS) +
                               n(w._NZEICHENXANZAHL) + n(w._NZEICHENYANZAHL) + n(w._NZEICHENZANZAHL) +
                               n(w._NZEILENUEBERLESEN) + n(w._NNACHKOMMAANZAHL)},
             {"separators", w._CSEPARATORQUELL + "|" + w._CSEPARATORZIEL},
             {"sourceFlags", b(w._LZEILENUNAB) + b(w._LSEPARATORQUELL) + b(w._LDEZIKOMMAQ) +
                                 b(w._LKOORDVERTAUSCHTQ) + b(w._LFUEHRLEERZINKL)},
             {"filterFlags", b(w._LWORTFILTERAKTIV) + b(w._LWORTFILTERUND) + b(w._LWORTSELEKTAKTIV) +
                                 b(w._LWORTSELEKTUND) + b(w._LLEERZEILEAKTIV) + b(w._LWERTBESCHRAENKEN)},
             {"targetFlags", b(w._LNACHKOMMAAUTO) + b(w._LNACHKOMMAOPT) + b(w._LQUELLUNDZIEL) +
                                 b(w._LDATEIERWEITERN) + b(w._LNULLFUEHREND) + b(w._LTEXTUEBERNAHME) +
                                 b(w._LSEPARATORZIEL) + b(w._LSCHREIBEFEHLER) + b(w._LFELDUEBERNAHME) +
                                 b(w._LFILTERUEBERNAHME) + b(w._LDEZIKOMMAZ) + b(w._LKOORDVERTAUSCHTZ) +
                                 b(w._LLINIENOBJEKT)},
             {"filter",
              w._CWORTFILTER1 + "|" + w._CWORTFILTER2 + "|" + w._CWORTFILTER3 + "|" + n(w._NWORTFILTERCOUNT)},
             {"select",
              w._CWORTSELEKT1 + "|" + w._CWORTSELEKT2 + "|" + w._CWORTSELEKT3 + "|" + n(w._NWORTSELEKTCOUNT)},
             {"limits", w._CXMIN + "|" + w._CXMAX + "|" + w._CYMIN + "|" + w._CYMAX},
             {"_CDKOM", w._CDKOM},
             {"ParaKoord", w.buildSystemSetting()}};
        return f;
    }

    TempDir files, ntv2;
};

void expectSameFields(const std::vector<std::pair<std::string, std::string>>& want,
                      const std::vector<std::pair<std::string, std::string>>& got) {
    ASSERT_EQ(want.size(), got.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].second, want[i].second) << want[i].first;
}

// ---------------------------------------------------------------- round trips

TEST_F(ProfileTest, IniAndKnaRoundTripsRestoreEveryPersistentField) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("", 0, true);
    setDistinctState(w);
    const auto want = persistentFields(w);
    const Profil written = w.PROFILPRG2ARRAY();
    ASSERT_EQ(written.size(), 30u);

    // planovex.ini: write, forget everything, read back.
    w.PROFILARRAY2INI();
    w.PROFILARRAY2PRG({});
    EXPECT_FALSE(w._LDATEIMODUS);
    w.PROFILINI2ARRAY();
    expectSameFields(want, persistentFields(w));
    EXPECT_EQ(w.PROFILPRG2ARRAY(), written);
    EXPECT_TRUE(glFileMode);
    EXPECT_TRUE(w.oDCKOORDQX->READONLY());
    EXPECT_TRUE(w.oDCELLHGTQ->READONLY());

    // A "*.kna" file: save, forget, load by the dialog.
    answer = files.file("set.kna");
    w.PROKONFSICHERN("My settings");
    w.PROFILARRAY2PRG({});
    EXPECT_EQ(w.PROKONFLADEN(), "My settings");
    expectSameFields(want, persistentFields(w));
    EXPECT_EQ(w.PROFILPRG2ARRAY(), written);
}

TEST_F(ProfileTest, IniKeepsBlanksThatPlaceWordsAndLimits) {
    DTAKOORDTRANS& w = makeMain();
    w._CWORTFILTER1.clear();
    w._CWORTFILTER2 = "REM";
    w._CXMIN.clear();
    w._CXMAX = "100";
    ownOf(w)._CHKOM = "  indented";
    w.PROFILARRAY2INI();
    w.PROFILINI2ARRAY();
    EXPECT_EQ(w._CWORTFILTER1, "");
    EXPECT_EQ(w._CWORTFILTER2, "REM");
    EXPECT_EQ(w._NWORTFILTERCOUNT, 2);
    EXPECT_EQ(w._CXMIN, "");
    EXPECT_EQ(w._CXMAX, "100");
    EXPECT_EQ(ownOf(w)._CHKOM, "  indented");
}

// A planovex.ini that cannot be written keeps its whole old [ProgrammFen]
// (never half old, half new), and the user is told.
TEST_F(ProfileTest, AFailedIniWriteKeepsTheOldSectionAndIsReported) {
    DTAKOORDTRANS& w = makeMain();
    const std::string ini = gcUserDir + "planovex.ini";
    const std::string folder = gcUserDir.substr(0, gcUserDir.size() - 1);
    ASSERT_TRUE(w.PROFILARRAY2INI());
    const std::string before = readFileBytes(ini);
    setDistinctState(w);
    struct Case {
        const char* what;
        const char* path;  // made read-only
        bool folder;
    };
    const Case cases[] = {{"read-only file", "file", false}, {"read-only folder", "folder", true}};
    for (const Case& c : cases) {
        const std::string target = c.folder ? folder : ini;
        ::chmod(target.c_str(), c.folder ? 0555 : 0444);
        goMsg->MELDUNGFEHLER("<none>");
        EXPECT_FALSE(w.PROFILARRAY2INI()) << c.what;
        ::chmod(target.c_str(), c.folder ? 0755 : 0644);
        EXPECT_EQ(readFileBytes(ini), before) << c.what;
        EXPECT_EQ(goMsg->GETFEHLER(), ini + ": " + w._ASPRACHE(27)) << c.what;
    }
    // Written again once it may be.
    EXPECT_TRUE(w.PROFILARRAY2INI());
    EXPECT_NE(readFileBytes(ini), before);
    w.PROFILARRAY2PRG({});
    w.PROFILINI2ARRAY();
    EXPECT_EQ(ownOf(w)._CHKOM, "My settings");
}

// ---------------------------------------------------------------- damaged values

TEST_F(ProfileTest, OnlyTheSelectionGivesDefaultsEverywhereElse) {
    DTAKOORDTRANS& w = makeMain();
    setDistinctState(w);
    ntv2Of(w)._LZUORDAUTONTV2 = true;
    w.PROFILARRAY2PRG({{"ParaKoord", ""}});
    EXPECT_EQ(userSystemsOf(w)._NKOORD1, 2);
    EXPECT_EQ(userSystemsOf(w)._NPAR11, -177.0);
    EXPECT_EQ(userSystemsOf(w)._NPAR18, 7.5);  // not part of the defaults
    EXPECT_EQ(userSystemsOf(w)._NELLQ, 10);
    EXPECT_EQ(userSystemsOf(w)._WDATYP, 1);
    EXPECT_EQ(userSystemsOf(w)._NVX1, 0.0);
    EXPECT_EQ(ownOf(w)._CHKOM, "Text 47");
    EXPECT_TRUE(userSystemsOf(w)._CKKOM.empty() && userSystemsOf(w)._CEKOM.empty() &&
                userSystemsOf(w)._CBKOM.empty() && w._CDKOM.empty());
    EXPECT_FALSE(gl3DMode);
    EXPECT_EQ(selectionOf(w)._NNKSSOLLQ, 100);
    EXPECT_EQ(w.oDCNKSSOLLZ->TEXTVALUE(), "A");
    EXPECT_TRUE(ntv2Of(w)._CDATEINAMENTV2.empty() && ntv2Of(w)._CVERZNAMENTV2.empty());
    EXPECT_TRUE(w._CDATEINAMEQ.empty() && w._CDATEINAMEZ.empty());
    EXPECT_FALSE(w._LDATEIMODUS);
    EXPECT_FALSE(w.oDCKOORDQX->READONLY());
    EXPECT_FALSE(constantsOf(w)._LKONSTQUELL || constantsOf(w)._LMULTIZIEL);
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "0.0");
    EXPECT_EQ(constantsOf(w)._CYMULTIZ, "1.0");
    EXPECT_TRUE(w._LTEXTQUELL && w._LTEXTZIEL && !w._LCSVQUELL);
    EXPECT_EQ(w._CSEPARATORQUELL, ";");
    EXPECT_EQ(w._NZEICHENYANZAHL, 99);
    EXPECT_EQ(w._NWORTFILTERCOUNT, 0);
    EXPECT_TRUE(w._CXMAX.empty());
    EXPECT_TRUE(ntv2Of(w)._LZUORDAUTONTV2);  // an absent key leaves it
}

TEST_F(ProfileTest, DamagedValuesFallBack) {
    DTAKOORDTRANS& w = makeMain();
    const std::string ell28 = "0006378137.0006356752.30012";

    struct Case {
        const char* what;
        Profil list;
        std::function<void(DTAKOORDTRANS&)> check;
    };
    const std::vector<Case> cases = {
        {"ellipsoid of 28",
         {{"ParaEllipsQ", ell28 + "5"}},
         [](DTAKOORDTRANS& m) {
             EXPECT_EQ(userSystemsOf(m)._NHAGRQ, 6378137.0);
             EXPECT_EQ(userSystemsOf(m)._NELLQ, 125);
         }},
        {"ellipsoid of 27",
         {{"ParaEllipsQ", ell28}},
         [](DTAKOORDTRANS& m) { EXPECT_EQ(userSystemsOf(m)._NELLQ, 10); }},
        {"ellipsoid of 29",
         {{"ParaEllipsQ", ell28 + "55"}},
         [](DTAKOORDTRANS& m) { EXPECT_EQ(userSystemsOf(m)._NELLQ, 10); }},
        {"non-numeric digits",
         {{"ParaEllipsQ", ell28 + "x"}},
         [](DTAKOORDTRANS& m) { EXPECT_EQ(userSystemsOf(m)._NELLQ, 0); }},
        {"minus before padding",
         {{"ParaBezSys", "-00000000.25" + std::string(156, '0') + "11"}},
         [](DTAKOORDTRANS& m) {
             EXPECT_EQ(userSystemsOf(m)._NVX1, -0.25);
             EXPECT_EQ(userSystemsOf(m)._WUETYP, 1);
         }},
        {"asterisks read as 0",
         {{"ParaBezSys", std::string(12, '*') + std::string(156, '0') + "22"}},
         [](DTAKOORDTRANS& m) {
             EXPECT_EQ(userSystemsOf(m)._NVX1, 0.0);
             EXPECT_EQ(userSystemsOf(m)._WDATYP, 2);
         }},
        {"user system type 0",
         {{"ParaKoordSys1", std::string(14, '0') + "000000000009.0" + std::string(86, '0')}},
         [](DTAKOORDTRANS& m) {
             EXPECT_EQ(userSystemsOf(m)._NKOORD1, 2);
             EXPECT_EQ(userSystemsOf(m)._NPAR12, 6.0);
         }},
        {"decimals A3",
         {{"ParaDezimal", "A3"}},
         [](DTAKOORDTRANS& m) {
             EXPECT_EQ(selectionOf(m)._NNKSSOLLQ, 100);
             EXPECT_EQ(selectionOf(m)._NNKSSOLLZ, 3);
             EXPECT_EQ(m.oDCNKSSOLLZ->TEXTVALUE(), "3");
         }},
        {"decimals 7",
         {{"ParaDezimal", "7"}},
         [](DTAKOORDTRANS& m) { EXPECT_TRUE(selectionOf(m)._NNKSSOLLQ == 7 && selectionOf(m)._NNKSSOLLZ == 7); }},
        {"decimals X5",
         {{"ParaDezimal", "X5"}},
         [](DTAKOORDTRANS& m) {
             EXPECT_EQ(selectionOf(m)._NNKSSOLLQ, 100);
             EXPECT_EQ(m.oDCNKSSOLLQ->TEXTVALUE(), "A");
             EXPECT_EQ(selectionOf(m)._NNKSSOLLZ, 5);
         }},
        {"decimals N", {{"ParaDezimal", "NN"}}, [](DTAKOORDTRANS& m) { EXPECT_EQ(selectionOf(m)._NNKSSOLLZ, 1000); }},
        {"key case",
         {{"parakomkotr", "x"}, {"ParaKomKoTr ", "y"}},
         [](DTAKOORDTRANS& m) { EXPECT_EQ(ownOf(m)._CHKOM, "Text 47"); }},
        {"first pair counts",
         {{"ParaKomKoTr", "first"}, {"ParaKomKoTr", "second"}},
         [](DTAKOORDTRANS& m) { EXPECT_EQ(ownOf(m)._CHKOM, "first"); }},
        {"garbage constant",
         {{"ParaAddKonstQuell", "abc"}},
         [](DTAKOORDTRANS& m) {
             EXPECT_EQ(constantsOf(m)._CXKONSTQ, "0.0");
             EXPECT_EQ(constantsOf(m)._CYKONSTQ, "0.0");
         }},
        {"constants check of 3",
         {{"ParaKonstCheck", "TTT"}},
         [](DTAKOORDTRANS& m) { EXPECT_FALSE(constantsOf(m)._LKONSTQUELL); }},
        {"file settings of 58",
         {{"ParaDateiKonf", std::string(58, 'T')}},
         [](DTAKOORDTRANS& m) {
             EXPECT_EQ(m._CSEPARATORQUELL, ";");
             EXPECT_TRUE(m._LNACHKOMMAAUTO);
             EXPECT_FALSE(m._LZEILENUNAB);
         }},
        {"unknown types",
         {{"ParaDateiKonf", "001000000999901000;XYZTFFFF0FF0FFFFFFF2;TFFFFABCFFFFFFFFFFFF"}},
         [](DTAKOORDTRANS& m) {
             EXPECT_TRUE(m._LTEXTQUELL && !m._LCSVQUELL);
             EXPECT_TRUE(m._LTEXTZIEL && !m._LKMLZIEL);
             EXPECT_EQ(m._NZEICHENYANZAHL, 99);
         }},
        {"missing NTv2 file",
         {{"ParaDateiNameNtv2", "/nowhere/grid.gsb"}, {"ParaVerzNameNtv2", "/nowhere/"}},
         [](DTAKOORDTRANS& m) {
             EXPECT_TRUE(ntv2Of(m)._CDATEINAMENTV2.empty() && ntv2Of(m)._CVERZNAMENTV2.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.PROFILARRAY2PRG(c.list);
        c.check(w);
    }
}

TEST_F(ProfileTest, OlderFileSettingsLeaveWhatTheyDoNotHold) {
    DTAKOORDTRANS& w = makeMain();
    w._NZEICHENYANZAHL = 42;
    w._LWORTSELEKTUND = true;
    w._LLINIENOBJEKT = true;
    // The 42-character form: a CSV source into a KML target, 4 decimals.
    const std::string v42 = "002005006"  "10"  "003"  ","  "CSV"  "TFTF"  "T"  "TF"  "4"  "|"  "TFTFF"  "KML"
                            "TFTFTFT";
    ASSERT_EQ(v42.size(), 42u);
    w.PROFILARRAY2PRG({{"ParaDateiKonf", v42}, {"ParaWortFilter", std::string(20, ' ') + "rem"}});
    EXPECT_EQ(w._NLESEPOSITION, 2);
    EXPECT_EQ(w._NPUNKTBESPOS, 6);
    EXPECT_EQ(w._NZEICHENXANZAHL, 10);
    EXPECT_EQ(w._NZEILENUEBERLESEN, 3);
    EXPECT_EQ(w._CSEPARATORQUELL, ",");
    EXPECT_TRUE(w._LCSVQUELL && !w._LTEXTQUELL);
    EXPECT_TRUE(w._LZEILENUNAB && !w._LSEPARATORQUELL);
    EXPECT_TRUE(w._LWORTFILTERAKTIV);
    EXPECT_TRUE(w._LLEERZEILEAKTIV && !w._LWERTBESCHRAENKEN);
    EXPECT_EQ(w._NNACHKOMMAANZAHL, 4);
    EXPECT_EQ(w._CSEPARATORZIEL, "|");
    EXPECT_TRUE(w._LKMLZIEL && !w._LTEXTZIEL);
    EXPECT_TRUE(w._LTEXTUEBERNAHME && w._LKOORDVERTAUSCHTZ && !w._LDEZIKOMMAZ);
    // Not in the old form: kept.
    EXPECT_EQ(w._NZEICHENYANZAHL, 42);
    EXPECT_TRUE(w._LWORTSELEKTUND && w._LLINIENOBJEKT);
    // Counts follow the words, in upper case.
    EXPECT_EQ(w._CWORTFILTER2, "REM");
    EXPECT_EQ(w._NWORTFILTERCOUNT, 2);
    EXPECT_EQ(w._NWORTSELEKTCOUNT, 0);
}

// Each form of the file settings is read field by field and written back in
// the newest form; what an older form does not hold keeps its value. The
// word counts always follow the words, not the settings.
TEST_F(ProfileTest, FileSettingsOfEveryFormComeBackInTheNewestForm) {
    DTAKOORDTRANS& w = makeMain();
    // Each field differs from its neighbours, so a field read one place
    // off shows.
    const std::string v59 = "002005006" "10" "11" "12" "003" "," "CSV" "TFTFT" "7" "FT" "8" "F" "TFT" "FFF" "4" "|"
                            "TFTFF" "KML" "TFTFTFT" "T" "FFF";
    const std::string v49 = "002005006" "10" "003" "," "CSV" "TFTFT" "7" "FT" "8" "F" "TF" "F" "4" "|" "TFTFF"
                            "KML" "TFTFTFT" "F";
    const std::string v42 = "002005006" "10" "003" "," "CSV" "TFTFT" "TF" "4" "|" "TFTFF" "KML" "TFTFTFT";
    // Before the reading: what the older forms do not hold, each unlike
    // the value the newest form gives it.
    const auto before = [](DTAKOORDTRANS& m) {
        m._NZEICHENYANZAHL = 42;
        m._NZEICHENZANZAHL = 43;
        m._LWORTFILTERUND = true;
        m._LWORTSELEKTAKTIV = false;
        m._LWORTSELEKTUND = true;
        m._LFUEHRLEERZINKL = false;
        m._LLINIENOBJEKT = false;
    };
    struct Case {
        const char* what;
        std::string value;
        std::string written;
    };
    const Case cases[] = {
        {"59", v59, "002005006" "10" "11" "12" "003" "," "CSV" "TFTFT" "2" "FT" "1" "F" "TFT" "FFF" "4" "|" "TFTFF" "KML"
                    "TFTFTFT" "T" "FFF"},
        {"49", v49, "002005006" "10" "4243" "003" "," "CSV" "TFTFT" "2" "FT" "1" "F" "TF" "F" "FFF" "4" "|" "TFTFF"
                    "KML" "TFTFTFT" "F" "FFF"},
        {"42", v42, "002005006" "10" "4243" "003" "," "CSV" "TFTFT" "2" "TF" "1" "T" "TF" "F" "FFF" "4" "|" "TFTFF"
                    "KML" "TFTFTFT" "F" "FFF"},
    };
    // Two filter words and one selection word.
    const Profil words = {{"ParaWortFilter", std::string(20, ' ') + "rem"}, {"ParaWortSelekt", "Point"}};
    const auto settingsOf = [](const DTAKOORDTRANS& m) { return *profilefmt::find(m.PROFILPRG2ARRAY(), "ParaDateiKonf"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.value.size(), std::stoul(c.what));
        ASSERT_EQ(c.written.size(), 59u);
        w.PROFILARRAY2PRG({});
        before(w);
        Profil list = words;
        list.emplace_back("ParaDateiKonf", c.value);
        w.PROFILARRAY2PRG(list);
        EXPECT_TRUE(w._LCSVQUELL && w._LKMLZIEL);
        EXPECT_EQ(w._CSEPARATORQUELL, ",");
        EXPECT_EQ(w._CSEPARATORZIEL, "|");
        const std::string written = settingsOf(w);
        EXPECT_EQ(written, c.written);
        // The newest form reads back to itself.
        list.back().second = written;
        w.PROFILARRAY2PRG(list);
        EXPECT_EQ(settingsOf(w), written);
    }
}

TEST_F(ProfileTest, MissingIniKeysKeepConstantsAndDefaultTheRest) {
    DTAKOORDTRANS& w = makeMain();
    constantsOf(w)._CXKONSTQ = "12.5";
    constantsOf(w)._CYMULTIZ = "";
    w._CDATEINAMEQ = "/old/file";
    w.PROFILINI2ARRAY();  // no [ProgrammFen] at all
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "12.5");
    EXPECT_EQ(constantsOf(w)._CYMULTIZ, "1.0");
    EXPECT_TRUE(w._CDATEINAMEQ.empty());
    EXPECT_EQ(ownOf(w)._CHKOM, "Text 47");
    EXPECT_TRUE(w._LTEXTQUELL);
}

// ---------------------------------------------------------------- file names

TEST_F(ProfileTest, MovedFilesAreLookedForInTheUserDataFolder) {
    DTAKOORDTRANS& w = makeMain();
    writeFileBytes(files.file("a.txt"), "1 2\r\n");
    ASSERT_TRUE(std::filesystem::create_directories(gcUserDir + "UserData") ||
                std::filesystem::is_directory(gcUserDir + "UserData"));
    writeFileBytes(gcUserDir + "UserData/moved.txt", "1 2\r\n");
    // Source gone but in UserData; target in a folder that still has files.
    w.PROFILARRAY2PRG({{"ParaDateiQ", "/gone/moved.txt"}, {"ParaDateiZ", files.file("Out.TXT")}});
    EXPECT_EQ(w._CDATEINAMEQ, gcUserDir + "UserData/moved.txt");
    EXPECT_EQ(w._CDATEINAMEZ, files.file("Out.TXT"));  // its case is kept
    EXPECT_TRUE(w._LDATEIMODUS);
    // A target whose folder is gone moves to UserData; a lost source drops.
    w.PROFILARRAY2PRG({{"ParaDateiQ", "/gone/lost.txt"}, {"ParaDateiZ", "/gone/out.txt"}});
    EXPECT_TRUE(w._CDATEINAMEQ.empty());
    EXPECT_EQ(w._CDATEINAMEZ, gcUserDir + "UserData/out.txt");
    EXPECT_FALSE(w._LDATEIMODUS);
    EXPECT_FALSE(glFileMode);
    // A file that the library refuses as NTv2 grid is dropped silently.
    writeFileBytes(ntv2.file("bad.gsb"), "no grid");
    w.PROFILARRAY2PRG({{"ParaDateiNameNtv2", ntv2.file("bad.gsb")}, {"ParaVerzNameNtv2", ntv2.path()}});
    EXPECT_TRUE(ntv2Of(w)._CDATEINAMENTV2.empty());
    EXPECT_EQ(ntv2Of(w)._CVERZNAMENTV2, ntv2.path());
}

// ---------------------------------------------------------------- the file format

TEST_F(ProfileTest, KnaFileByteForByte) {
    DTAKOORDTRANS& w = makeMain();
    w.PROFILARRAY2PRG({});
    ownOf(w)._CHKOM = "old";
    constantsOf(w)._CXKONSTQ = "6378137";
    constantsOf(w)._CYKONSTQ = "-0.25";
    userSystemsOf(w)._NVX1 = 1e13;  // does not fit 12 characters
    w._CDATEINAMEQ = "/data/in.txt";
    w._CWORTFILTER1 = "A";
    w._CWORTFILTER2 = "B";
    w._CDKOM = "x\r\ny";
    const std::string koord = w.buildSystemSetting();
    answer = files.file("known.kna");
    w.PROKONFSICHERN("Ma\xDF" "e");  // code page 1252 byte kept as it is
    EXPECT_EQ(ownOf(w)._CHKOM, "Ma\xDF" "e");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_EQ(asked[0].caption, "PLANOVEXpro -- Text 53");
    ASSERT_EQ(asked[0].filters.size(), 2u);
    EXPECT_EQ(asked[0].filters[0].description, "Text 49");
    EXPECT_EQ(asked[0].filters[1].patterns, "*.*");

    const std::string zero12 = "000000000.0";
    std::string expected = "PLANOVEX KNA\r\n";
    const auto line = [&expected](const std::string& key, const std::string& value) {
        expected += key + std::string(20 - key.size(), ' ') + value + "\r\n";
    };
    line("ParaKoord", koord);
    line("ParaDezimal", "AA");
    line("Para3D", "F");
    line("ParaBezAuto", "F");
    line("ParaBerGrenz", "F");
    line("ParaKonstCheck", "FFFF");
    line("ParaAddKonstQuell", "0006378137.0-00000000.25");
    line("ParaAddKonstZiel", "0000000000.00000000000.0");
    line("ParaMultiplikQuell", "0000000001.00000000001.0");
    line("ParaMultiplikZiel", "0000000001.00000000001.0");
    line("ParaZuordAutoNtv2", ntv2Of(w)._LZUORDAUTONTV2 ? "T" : "F");
    line("ParaDateiNameNtv2", "");
    line("ParaVerzNameNtv2", "");
    line("ParaPolyValidNtv2", ntv2Of(w)._LPOLYVALIDNTV2 ? "T" : "F");
    line("ParaKomKoTr", "Ma\xDF" "e");
    {
        std::string bez = "************";
        for (int i = 0; i < 13; ++i) bez += "0" + zero12;
        line("ParaBezSys", bez + "11");
    }
    line("ParaKomBezSys", "");
    {
        const auto n14 = [](const std::string& s) { return std::string(14 - s.size(), '0') + s; };
        const std::string p = "-" + n14("177.0").substr(1) + n14("6.0") + n14("500000.0") + n14("0.0") +
                              n14("0.9996") + n14("0.0") + n14("0.0");
        line("ParaKoordSys1", p + n14(NORMNUM(userSystemsOf(w)._NPAR18, 14, true)) + "02");
        line("ParaKoordSys2", p + n14(NORMNUM(userSystemsOf(w)._NPAR28, 14, true)) + "02");
    }
    line("ParaKomKoordSys", "");
    const std::string ell = NORMNUMZERO(userSystemsOf(w)._NHAGRQ, 12, true) +
                            NORMNUMZERO(userSystemsOf(w)._NHAKLQ, 12, true) + "0010";
    line("ParaEllipsQ", ell);
    line("ParaEllipsZ", ell);
    line("ParaKomEllips", "");
    line("ParaDateiKonf", "001000000999999000;TXTFFFFF0FF0FFFFFFF2;TFFFFTXTFFFFFFFFFFF");
    line("ParaDateiQ", "/data/in.txt");
    line("ParaDateiZ", "");
    line("ParaWortFilter", "A" + std::string(19, ' ') + "B");
    line("ParaWortSelekt", "");
    line("ParaWertBeschr", "");
    line("ParaKomDatei", "x  y");
    EXPECT_EQ(readFileBytes(files.file("known.kna")), expected);
}

// ---------------------------------------------------------------- loading

TEST_F(ProfileTest, LoadingByNameAppliesAndTellsTheToolDialogs) {
    DTAKOORDTRANS& w = makeMain();
    ToolDialog tool(1), viewer(2);
    TempDir other;
    // LF line ends, a value with trailing blanks, a pair line shorter than
    // 21 characters and a key that is not in column 1.
    writeFileBytes(other.file("Batch.KNA"),
                   "PLANOVEX KNA\n"
                   "ParaKomKoTr         From batch  \n"
                   "ParaKomDatei\n"
                   "  ParaDezimal       33\n"
                   "ParaBezSys          00000001.5\n");
    EXPECT_EQ(w.PROKONFLADEN(other.file("Batch.KNA")), "From batch  ");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(gcConfigDir, other.path());
    EXPECT_TRUE(w._CDKOM.empty());
    EXPECT_EQ(selectionOf(w)._NNKSSOLLQ, 100);  // its key was not found
    EXPECT_EQ(userSystemsOf(w)._NVX1, 0.0);  // truncated value: defaults
    EXPECT_EQ(userSystemsOf(w)._WDATYP, 1);
    EXPECT_EQ(tool.taken, 1);
    EXPECT_EQ(viewer.taken, 0);

    // Only the first line: every key takes its absent rule.
    writeFileBytes(other.file("empty.kna"), "PLANOVEX KNA\r\n");
    EXPECT_EQ(w.PROKONFLADEN(other.file("empty.kna")), "Text 47");
    EXPECT_EQ(tool.taken, 2);
}

TEST_F(ProfileTest, RefusedFilesChangeNothing) {
    DTAKOORDTRANS& w = makeMain();
    ToolDialog tool(1);
    ownOf(w)._CHKOM = "current";
    w._CDKOM = "kept";
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        const char* text;
    };
    const std::vector<Case> cases = {
        {"missing", "", "Text 27"},
        {"one character off", "PLANOVEX KNB\r\nParaKomDatei        x\r\n", "Text 52"},
        {"empty first line", "\r\nParaKomDatei        x\r\n", "Text 52"},
        {"empty file", std::string(1, '\0').substr(1), "Text 52"},
        {"far too large", "PLANOVEX KNA\r\n" + std::string(2 << 20, 'x'), "Text 52"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = files.file(std::string(c.what) + ".kna");
        if (!c.bytes.empty() || std::string(c.what) == "empty file")
            writeFileBytes(file, c.bytes);
        EXPECT_EQ(w.PROKONFLADEN(file), "current");
        EXPECT_EQ(goMsg->GETFEHLER(), file + ": " + c.text);
        EXPECT_EQ(w._CDKOM, "kept");
        EXPECT_EQ(tool.taken, 0);
    }
    // A cancelled dialog: nothing, and the folder stays.
    const std::string folder = gcConfigDir;
    EXPECT_EQ(w.PROKONFLADEN(), "current");
    EXPECT_EQ(gcConfigDir, folder);
    w.PROKONFSICHERN("new");
    EXPECT_EQ(ownOf(w)._CHKOM, "current");
}

TEST_F(ProfileTest, SaveThatCannotWriteKeepsTheOldFileAndDescription) {
    DTAKOORDTRANS& w = makeMain();
    ownOf(w)._CHKOM = "current";
    const std::string file = files.file("ro.kna");
    writeFileBytes(file, "PLANOVEX KNA\r\nold\r\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    answer = file;
    w.PROKONFSICHERN("new");
    EXPECT_EQ(ownOf(w)._CHKOM, "current");
    EXPECT_EQ(goMsg->GETFEHLER(), file + ": Text 27");
    EXPECT_EQ(readFileBytes(file), "PLANOVEX KNA\r\nold\r\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

}  // namespace
