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
    // Registers the dialog with the shell under the given kind, so a profile load can reach it
    // through UebernehmenOffer. The loading test expects a kind-1 dialog to be told and a kind-2
    // dialog to be left alone.
    explicit ToolDialog(int kind) { goShell->REGISTERCHILD(this, "DATEIKONF", kind, "pvx_FileConf", 1); }
    // Unregisters only while goShell is still set, so a dialog destroyed after the shell is gone
    // does not call through a null pointer.
    ~ToolDialog() override {
        if (goShell)
            goShell->REMOVECHILD(this);
    }
    // Counts each take, so a test can check how many loads reached this dialog. A refused file
    // must leave the count unchanged.
    void UEBERNEHMEN() override { ++taken; }
    int taken = 0;
};

// The file-dialog base supplies answer, the path the next file dialog returns, and asked, the
// requests the dialogs made. Saving and loading without a name go through that dialog.
class ProfileTest : public mainwintest::FileDialogTest {
protected:
    using W = DTAKOORDTRANS;
    using F = FILESETTINGS;

    // A state in which every persistent field differs from its default.
    void setDistinctState(DTAKOORDTRANS& w) {
        // The source file must exist, because a loaded source name whose file is gone is looked
        // for in UserData or dropped. Without this file the round trip would lose _CDATEINAMEQ and
        // file mode.
        writeFileBytes(files.file("in.txt"), "1 2\r\n");
        writeFileBytes(ntv2.file("grid.gsb"), "x");
        // 3D mode is switched on because an empty load leaves it off, so the round trip can show
        // that Para3D restores it.
        w.PROSET3DMODUS(true, true);
        // Both the text field and the number are set for each side, since persistentFields
        // compares both. After an empty load the source is "A" with 100 and the target text is
        // "A", so "N"/1000 and "4"/4 show whether they came back.
        controlsOf(w).oDCNKSSOLLQ->TEXTVALUE("N");
        selectionOf(w)._NNKSSOLLQ = 1000;
        controlsOf(w).oDCNKSSOLLZ->TEXTVALUE("4");
        selectionOf(w)._NNKSSOLLZ = 4;
        // These three flags start off after an empty load, so turning them on makes each one
        // visible in the comparison.
        constantsOf(w)._LKONSTQUELL = constantsOf(w)._LMULTIZIEL = ntv2Of(w)._LZUORDAUTONTV2 = true;
        w._LDATEIMODUS = true;
        // Each of these file-settings flags is turned on through a member pointer, so adding a
        // flag takes one more entry in the list.
        for (bool F::*on :
             {&F::_LCSVQUELL,        &F::_LDBASEZIEL,        &F::_LZEILENUNAB,
              &F::_LSEPARATORQUELL,   &F::_LDEZIKOMMAQ,      &F::_LKOORDVERTAUSCHTQ, &F::_LWORTFILTERAKTIV,
              &F::_LWORTFILTERUND,    &F::_LWORTSELEKTAKTIV, &F::_LWORTSELEKTUND,    &F::_LLEERZEILEAKTIV,
              &F::_LWERTBESCHRAENKEN, &F::_LFUEHRLEERZINKL,  &F::_LNACHKOMMAOPT,     &F::_LQUELLUNDZIEL,
              &F::_LDATEIERWEITERN,   &F::_LNULLFUEHREND,    &F::_LTEXTUEBERNAHME,   &F::_LSEPARATORZIEL,
              &F::_LSCHREIBEFEHLER,   &F::_LFELDUEBERNAHME,  &F::_LFILTERUEBERNAHME, &F::_LDEZIKOMMAZ,
              &F::_LKOORDVERTAUSCHTZ, &F::_LLINIENOBJEKT})
            fileSettingsOf(w).*on = true;
        // These three default to true after an empty load (text source and target, automatic
        // decimals), so they are turned off to differ.
        for (bool F::*off : {&F::_LTEXTQUELL, &F::_LTEXTZIEL, &F::_LNACHKOMMAAUTO}) fileSettingsOf(w).*off = false;
        // The user datum shift, both user systems and both ellipsoids.
        using U = BENUTZERSYSTEME;
        // Values for the two datum shifts, both user systems and both ellipsoids, all written
        // through member pointers. _NPAR18 and _NPAR28 are given too, although an empty load does
        // not reset _NPAR18.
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
        // Applies each pair through its member pointer, using a structured binding to split member
        // and value.
        for (const auto& [member, value] : numbers) userSystemsOf(w).*member = value;
        // Whole-number fields use the struct's own WORD type, so each pair matches the member
        // pointer exactly.
        const std::pair<U::WORD U::*, U::WORD> userCounts[] = {{&U::_WDATYP, 2},  {&U::_WUETYP, 2},
                                                               {&U::_NKOORD1, 2}, {&U::_NKOORD2, 2},
                                                               {&U::_NELLQ, 12},  {&U::_NELLZ, 3}};
        for (const auto& [member, value] : userCounts) userSystemsOf(w).*member = value;
        // Positions, counts and word counts of the file settings. A skip count of 250 tests a
        // three-digit field.
        const std::pair<F::WORD F::*, F::WORD> counts[] = {
            {&F::_NLESEPOSITION, 3},       {&F::_NPUNKTBEZPOS, 12},    {&F::_NPUNKTBESPOS, 7},
            {&F::_NZEICHENXANZAHL, 11},    {&F::_NZEICHENYANZAHL, 12}, {&F::_NZEICHENZANZAHL, 13},
            {&F::_NZEILENUEBERLESEN, 250}, {&F::_NNACHKOMMAANZAHL, 5}, {&F::_NWORTFILTERCOUNT, 3},
            {&F::_NWORTSELEKTCOUNT, 1}};
        for (const auto& [member, value] : counts) fileSettingsOf(w).*member = value;
        // The first filter word empty: the others must keep their places.
        using K = CONSTANTSMULTIPLIERS;
        // The constants are kept as texts; after an empty load they read "0.0" for summands and
        // "1.0" for multipliers, and every value here differs from those.
        const std::pair<std::string K::*, std::string> constantTexts[] = {
            {&K::_CXKONSTQ, "100.5"}, {&K::_CYKONSTQ, "-20.25"}, {&K::_CXKONSTZ, "3.0"},
            {&K::_CYKONSTZ, "4.0"},   {&K::_CXMULTIQ, "1.5"},    {&K::_CYMULTIQ, "2.0"},
            {&K::_CXMULTIZ, "0.999"}, {&K::_CYMULTIZ, "1.001"}};
        for (const auto& [member, value] : constantTexts) constantsOf(w).*member = value;
        // The NTv2 folder becomes the temp folder; an empty load clears it.
        ntv2Of(w)._CVERZNAMENTV2 = ntv2.path();
        userSystemsOf(w)._CBKOM = "Datum";
        userSystemsOf(w)._CKKOM = "Systems";
        userSystemsOf(w)._CEKOM = "Ellipsoids";
        // Matches the description passed to PROKONFSICHERN later, so after a save and load the
        // comment is the same either way.
        ownOf(w)._CHKOM = "My settings";
        // Empty entries sit between filled ones: an empty first filter word, an empty lower x
        // limit, and empty later selection words. This checks that blanks hold their place. The
        // comment keeps leading and trailing blanks to show they are not trimmed.
        const std::pair<std::string F::*, std::string> texts[] = {{&F::_CDATEINAMEQ, files.file("in.txt")},
                                                                  {&F::_CDATEINAMEZ, files.file("out.csv")},
                                                                  {&F::_CSEPARATORQUELL, "\t"},
                                                                  {&F::_CSEPARATORZIEL, ","},
                                                                  {&F::_CWORTFILTER1, ""},
                                                                  {&F::_CWORTFILTER2, "REM"},
                                                                  {&F::_CWORTFILTER3, "SKIP"},
                                                                  {&F::_CWORTSELEKT1, "Point"},
                                                                  {&F::_CWORTSELEKT2, ""},
                                                                  {&F::_CWORTSELEKT3, ""},
                                                                  {&F::_CXMIN, ""},
                                                                  {&F::_CXMAX, "5500000"},
                                                                  {&F::_CYMIN, "-10.5"},
                                                                  {&F::_CYMAX, ""},
                                                                  {&F::_CDKOM, " padded file comment "}};
        // Applies the texts last, after the flags and counts they belong to.
        for (const auto& [member, value] : texts) fileSettingsOf(w).*member = value;
    }

    // Every persistent field as "name=value", for comparing states.
    static std::vector<std::pair<std::string, std::string>> persistentFields(const DTAKOORDTRANS& w) {
        // Fields are collected in a fixed order, and expectSameFields compares them by position.
        // Adding a field here changes what the round-trip tests cover.
        std::vector<std::pair<std::string, std::string>> f;
        // A flag is written as "T" or "F", so a whole group of flags becomes one short string.
        const auto b = [](bool v) { return std::string(v ? "T" : "F"); };
        // std::to_string prints six decimals, for example 0.9996 as "0.999600". Two values that
        // differ only below 1e-6 would therefore compare equal.
        const auto n = [](double v) { return std::to_string(v); };
        // References into the window, so a later load changes what a second call returns.
        const BENUTZERSYSTEME& u = w.userSystems();
        const CONSTANTSMULTIPLIERS& k = w.constants();
        const NTV2SETTINGS& t = w.ntv2Settings();
        // Related fields are joined into one entry, so a mismatch names the group. The last entry,
        // ParaKoord, compares the system selection through the window's own setting string.
        f = {{"gl3DMode", b(gl3DMode)},
             {"_NNKSSOLLQ", n(selectionOf(w)._NNKSSOLLQ)},
             {"_NNKSSOLLZ", n(selectionOf(w)._NNKSSOLLZ)},
             {"NKSSOLLQ", controlsOf(w).oDCNKSSOLLQ->TEXTVALUE()},
             {"NKSSOLLZ", controlsOf(w).oDCNKSSOLLZ->TEXTVALUE()},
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
             {"_CDATEINAMEQ", fileSettingsOf(w)._CDATEINAMEQ},
             {"_CDATEINAMEZ", fileSettingsOf(w)._CDATEINAMEZ},
             {"_LDATEIMODUS", b(w._LDATEIMODUS)},
             {"types", b(fileSettingsOf(w)._LTEXTQUELL) + b(fileSettingsOf(w)._LCSVQUELL) +
                           b(fileSettingsOf(w)._LDBASEQUELL) + b(fileSettingsOf(w)._LSHAPEQUELL) +
                           b(fileSettingsOf(w)._LGENERQUELL) + "/" + b(fileSettingsOf(w)._LTEXTZIEL) +
                           b(fileSettingsOf(w)._LCSVZIEL) + b(fileSettingsOf(w)._LDBASEZIEL) +
                           b(fileSettingsOf(w)._LSHAPEZIEL) + b(fileSettingsOf(w)._LGENERZIEL) +
                           b(fileSettingsOf(w)._LKMLZIEL) + b(fileSettingsOf(w)._LGPXZIEL)},
             {"positions", n(fileSettingsOf(w)._NLESEPOSITION) + n(fileSettingsOf(w)._NPUNKTBEZPOS) +
                               n(fileSettingsOf(w)._NPUNKTBESPOS) + n(fileSettingsOf(w)._NZEICHENXANZAHL) +
                               n(fileSettingsOf(w)._NZEICHENYANZAHL) + n(fileSettingsOf(w)._NZEICHENZANZAHL) +
                               n(fileSettingsOf(w)._NZEILENUEBERLESEN) +
                               n(fileSettingsOf(w)._NNACHKOMMAANZAHL)},
             {"separators", fileSettingsOf(w)._CSEPARATORQUELL + "|" + fileSettingsOf(w)._CSEPARATORZIEL},
             {"sourceFlags", b(fileSettingsOf(w)._LZEILENUNAB) + b(fileSettingsOf(w)._LSEPARATORQUELL) +
                                 b(fileSettingsOf(w)._LDEZIKOMMAQ) + b(fileSettingsOf(w)._LKOORDVERTAUSCHTQ) +
                                 b(fileSettingsOf(w)._LFUEHRLEERZINKL)},
             {"filterFlags",
              b(fileSettingsOf(w)._LWORTFILTERAKTIV) + b(fileSettingsOf(w)._LWORTFILTERUND) +
                  b(fileSettingsOf(w)._LWORTSELEKTAKTIV) + b(fileSettingsOf(w)._LWORTSELEKTUND) +
                  b(fileSettingsOf(w)._LLEERZEILEAKTIV) + b(fileSettingsOf(w)._LWERTBESCHRAENKEN)},
             {"targetFlags",
              b(fileSettingsOf(w)._LNACHKOMMAAUTO) + b(fileSettingsOf(w)._LNACHKOMMAOPT) +
                  b(fileSettingsOf(w)._LQUELLUNDZIEL) + b(fileSettingsOf(w)._LDATEIERWEITERN) +
                  b(fileSettingsOf(w)._LNULLFUEHREND) + b(fileSettingsOf(w)._LTEXTUEBERNAHME) +
                  b(fileSettingsOf(w)._LSEPARATORZIEL) + b(fileSettingsOf(w)._LSCHREIBEFEHLER) +
                  b(fileSettingsOf(w)._LFELDUEBERNAHME) + b(fileSettingsOf(w)._LFILTERUEBERNAHME) +
                  b(fileSettingsOf(w)._LDEZIKOMMAZ) + b(fileSettingsOf(w)._LKOORDVERTAUSCHTZ) +
                  b(fileSettingsOf(w)._LLINIENOBJEKT)},
             {"filter", fileSettingsOf(w)._CWORTFILTER1 + "|" + fileSettingsOf(w)._CWORTFILTER2 + "|" +
                            fileSettingsOf(w)._CWORTFILTER3 + "|" + n(fileSettingsOf(w)._NWORTFILTERCOUNT)},
             {"select", fileSettingsOf(w)._CWORTSELEKT1 + "|" + fileSettingsOf(w)._CWORTSELEKT2 + "|" +
                            fileSettingsOf(w)._CWORTSELEKT3 + "|" + n(fileSettingsOf(w)._NWORTSELEKTCOUNT)},
             {"limits", fileSettingsOf(w)._CXMIN + "|" + fileSettingsOf(w)._CXMAX + "|" +
                            fileSettingsOf(w)._CYMIN + "|" + fileSettingsOf(w)._CYMAX},
             {"_CDKOM", fileSettingsOf(w)._CDKOM},
             {"ParaKoord", w.buildSystemSetting()}};
        // Returns by value, so a snapshot taken before a reset keeps the old state.
        return f;
    }

    // files holds data and .kna files; ntv2 is the NTv2 folder, kept apart so that folder holds
    // only grid files.
    TempDir files, ntv2;
};

// Compares two snapshots of persistentFields entry by entry and names the field on each mismatch.
void expectSameFields(const std::vector<std::pair<std::string, std::string>>& want,
                      const std::vector<std::pair<std::string, std::string>>& got) {
    // Stops the test before the loop when the sizes differ, so indexing got[i] cannot run past the
    // end.
    ASSERT_EQ(want.size(), got.size());
    // Only values are compared; the name is just the failure label, since both lists come from the
    // same function in the same order.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].second, want[i].second) << want[i].first;
}

// ---------------------------------------------------------------- round trips

TEST_F(ProfileTest, IniAndKnaRoundTripsRestoreEveryPersistentField) {
    // Needs a main window, because the profile reads and writes the window's controls, not only
    // its data.
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("", 0, true);
    // The expected state is the distinct one, so a field that falls back to its default on reading
    // fails the comparison.
    setDistinctState(w);
    // The snapshot is taken before anything is written, so it describes the window and not the
    // file.
    const auto want = persistentFields(w);
    // One key/value pair per persistent key: thirty, the same as the lines after the header in a
    // .kna file.
    const Profil written = w.PROFILPRG2ARRAY();
    ASSERT_EQ(written.size(), 30u);

    // planovex.ini: write, forget everything, read back.
    w.PROFILARRAY2INI();
    // An empty list gives every key its rule for an absent key, which resets the window. The next
    // check proves the reset took effect.
    w.PROFILARRAY2PRG({});
    EXPECT_FALSE(w._LDATEIMODUS);
    // Reads the section back from planovex.ini. The array must then equal the written one, so
    // nothing is lost on the way through the ini file.
    w.PROFILINI2ARRAY();
    expectSameFields(want, persistentFields(w));
    EXPECT_EQ(w.PROFILPRG2ARRAY(), written);
    // File mode with an existing source file also makes the coordinate and height input fields
    // read-only, so loading restores that view too.
    EXPECT_TRUE(glFileMode);
    EXPECT_TRUE(controlsOf(w).oDCKOORDQX->READONLY());
    EXPECT_TRUE(controlsOf(w).oDCELLHGTQ->READONLY());

    // A "*.kna" file: save, forget, load by the dialog.
    answer = files.file("set.kna");
    // Saves with the same description that setDistinctState set, so the _CHKOM entry stays equal
    // after loading.
    w.PROKONFSICHERN("My settings");
    w.PROFILARRAY2PRG({});
    // Loading without a name asks the dialog, which returns the same path, and hands back the
    // loaded description.
    EXPECT_EQ(w.PROKONFLADEN(), "My settings");
    expectSameFields(want, persistentFields(w));
    EXPECT_EQ(w.PROFILPRG2ARRAY(), written);
}

// The filter count follows the position of the last word: with an empty first slot and "REM" in
// the second, the count is 2, not 1.
TEST_F(ProfileTest, IniKeepsBlanksThatPlaceWordsAndLimits) {
    DTAKOORDTRANS& w = makeMain();
    fileSettingsOf(w)._CWORTFILTER1.clear();
    fileSettingsOf(w)._CWORTFILTER2 = "REM";
    fileSettingsOf(w)._CXMIN.clear();
    fileSettingsOf(w)._CXMAX = "100";
    // Leading blanks of the description must survive the ini write as they stand.
    ownOf(w)._CHKOM = "  indented";
    w.PROFILARRAY2INI();
    w.PROFILINI2ARRAY();
    EXPECT_EQ(fileSettingsOf(w)._CWORTFILTER1, "");
    EXPECT_EQ(fileSettingsOf(w)._CWORTFILTER2, "REM");
    EXPECT_EQ(fileSettingsOf(w)._NWORTFILTERCOUNT, 2);
    EXPECT_EQ(fileSettingsOf(w)._CXMIN, "");
    EXPECT_EQ(fileSettingsOf(w)._CXMAX, "100");
    EXPECT_EQ(ownOf(w)._CHKOM, "  indented");
}

// A planovex.ini that cannot be written keeps its whole old [ProgrammFen]
// (never half old, half new), and the user is told.
TEST_F(ProfileTest, AFailedIniWriteKeepsTheOldSectionAndIsReported) {
    // A failed write must leave the file's bytes exactly as before and report the path with
    // message 27.
    DTAKOORDTRANS& w = makeMain();
    const std::string ini = gcUserDir + "planovex.ini";
    // gcUserDir ends in a separator; dropping it gives the folder's own path for chmod.
    const std::string folder = gcUserDir.substr(0, gcUserDir.size() - 1);
    // A first successful write provides a known old section to compare against.
    ASSERT_TRUE(w.PROFILARRAY2INI());
    const std::string before = readFileBytes(ini);
    // The distinct state makes any new write differ from the old bytes, so a partial write would
    // show.
    setDistinctState(w);
    struct Case {
        const char* what;
        const char* path;  // made read-only
        bool folder;
    };
    // The read-only folder case checks that the write also fails, and leaves the old file, when
    // the file itself is writable.
    const Case cases[] = {{"read-only file", "file", false}, {"read-only folder", "folder", true}};
    for (const Case& c : cases) {
        const std::string target = c.folder ? folder : ini;
        ::chmod(target.c_str(), c.folder ? 0555 : 0444);
        // Sets a known error first, so the later check proves PROFILARRAY2INI reported a new one.
        goMsg->MELDUNGFEHLER("<none>");
        EXPECT_FALSE(w.PROFILARRAY2INI()) << c.what;
        ::chmod(target.c_str(), c.folder ? 0755 : 0644);
        EXPECT_EQ(readFileBytes(ini), before) << c.what;
        // The message is the ini path, ": " and language text 27.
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
    // An empty ParaKoord is the only key given; every other key takes its absent rule, as the
    // following checks show.
    DTAKOORDTRANS& w = makeMain();
    setDistinctState(w);
    // Set explicitly because a missing ParaZuordAutoNtv2 leaves this flag as it was; the last
    // check relies on that.
    ntv2Of(w)._LZUORDAUTONTV2 = true;
    w.PROFILARRAY2PRG({{"ParaKoord", ""}});
    // The defaults: user system type 2 starting at -177, ellipsoid 10, datum type 1, zero shift
    // and description "Text 47". _NPAR18 keeps 7.5.
    EXPECT_EQ(userSystemsOf(w)._NKOORD1, 2);
    EXPECT_EQ(userSystemsOf(w)._NPAR11, -177.0);
    EXPECT_EQ(userSystemsOf(w)._NPAR18, 7.5);  // not part of the defaults
    EXPECT_EQ(userSystemsOf(w)._NELLQ, 10);
    EXPECT_EQ(userSystemsOf(w)._WDATYP, 1);
    EXPECT_EQ(userSystemsOf(w)._NVX1, 0.0);
    EXPECT_EQ(ownOf(w)._CHKOM, "Text 47");
    EXPECT_TRUE(userSystemsOf(w)._CKKOM.empty() && userSystemsOf(w)._CEKOM.empty() &&
                userSystemsOf(w)._CBKOM.empty() && fileSettingsOf(w)._CDKOM.empty());
    EXPECT_FALSE(gl3DMode);
    // Source decimals fall back to 100 and the target text to "A", the automatic setting.
    EXPECT_EQ(selectionOf(w)._NNKSSOLLQ, 100);
    EXPECT_EQ(controlsOf(w).oDCNKSSOLLZ->TEXTVALUE(), "A");
    EXPECT_TRUE(ntv2Of(w)._CDATEINAMENTV2.empty() && ntv2Of(w)._CVERZNAMENTV2.empty());
    EXPECT_TRUE(fileSettingsOf(w)._CDATEINAMEQ.empty() && fileSettingsOf(w)._CDATEINAMEZ.empty());
    EXPECT_FALSE(w._LDATEIMODUS);
    EXPECT_FALSE(controlsOf(w).oDCKOORDQX->READONLY());
    EXPECT_FALSE(constantsOf(w)._LKONSTQUELL || constantsOf(w)._LMULTIZIEL);
    // Summands fall back to "0.0" and multipliers to "1.0", matching the texts a .kna file writes
    // for them.
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "0.0");
    EXPECT_EQ(constantsOf(w)._CYMULTIZ, "1.0");
    // File types fall back to text on both sides, with ";" as source separator and 99 as y
    // character count.
    EXPECT_TRUE(fileSettingsOf(w)._LTEXTQUELL && fileSettingsOf(w)._LTEXTZIEL && !fileSettingsOf(w)._LCSVQUELL);
    EXPECT_EQ(fileSettingsOf(w)._CSEPARATORQUELL, ";");
    EXPECT_EQ(fileSettingsOf(w)._NZEICHENYANZAHL, 99);
    EXPECT_EQ(fileSettingsOf(w)._NWORTFILTERCOUNT, 0);
    EXPECT_TRUE(fileSettingsOf(w)._CXMAX.empty());
    EXPECT_TRUE(ntv2Of(w)._LZUORDAUTONTV2);  // an absent key leaves it
}

TEST_F(ProfileTest, DamagedValuesFallBack) {
    DTAKOORDTRANS& w = makeMain();
    // 27 characters: two 12-character axes and the first three digits of the ellipsoid number. One
    // more digit gives the full field, so "5" makes "0125", read as 125.
    const std::string ell28 = "0006378137.0006356752.30012";

    struct Case {
        const char* what;
        Profil list;
        std::function<void(DTAKOORDTRANS&)> check;
    };
    // Each case loads a short list, so every key it omits takes its absent rule before the check
    // runs.
    const std::vector<Case> cases = {
        {"ellipsoid of 28",
         {{"ParaEllipsQ", ell28 + "5"}},
         [](DTAKOORDTRANS& m) {
             // A value of the right length is read field by field: the semi-major axis from
             // "0006378137.0" and the number from its last four characters.
             EXPECT_EQ(userSystemsOf(m)._NHAGRQ, 6378137.0);
             // A value one character short or long is not read at all and falls back to ellipsoid
             // 10.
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
             // The value has one 12-character field, thirteen more as 156 zeros, and two type
             // digits. "-00000000.25" reads as -0.25 with the minus before the zeros, and "11"
             // gives datum type 1.
             EXPECT_EQ(userSystemsOf(m)._NVX1, -0.25);
             EXPECT_EQ(userSystemsOf(m)._WUETYP, 1);
         }},
        {"asterisks read as 0",
         {{"ParaBezSys", std::string(12, '*') + std::string(156, '0') + "22"}},
         [](DTAKOORDTRANS& m) {
             // Twelve asterisks, which the writer uses for a value too wide for 12 characters,
             // read as 0; the type digits "22" still apply.
             EXPECT_EQ(userSystemsOf(m)._NVX1, 0.0);
             EXPECT_EQ(userSystemsOf(m)._WDATYP, 2);
         }},
        {"user system type 0",
         {{"ParaKoordSys1", std::string(14, '0') + "000000000009.0" + std::string(86, '0')}},
         [](DTAKOORDTRANS& m) {
             // Type digits "00" are refused for the whole value: the type falls back to 2 and
             // _NPAR12 to 6.0 instead of the 9.0 given.
             EXPECT_EQ(userSystemsOf(m)._NKOORD1, 2);
             EXPECT_EQ(userSystemsOf(m)._NPAR12, 6.0);
         }},
        {"decimals A3",
         {{"ParaDezimal", "A3"}},
         [](DTAKOORDTRANS& m) {
             // The first character sets the source and the second the target: "A" is automatic
             // (100), "3" gives 3.
             EXPECT_EQ(selectionOf(m)._NNKSSOLLQ, 100);
             EXPECT_EQ(selectionOf(m)._NNKSSOLLZ, 3);
             EXPECT_EQ(controlsOf(m).oDCNKSSOLLZ->TEXTVALUE(), "3");
         }},
        {"decimals 7",
         {{"ParaDezimal", "7"}},
         [](DTAKOORDTRANS& m) {
             // A single character applies to both sides.
             EXPECT_TRUE(selectionOf(m)._NNKSSOLLQ == 7 && selectionOf(m)._NNKSSOLLZ == 7);
         }},
        {"decimals X5",
         {{"ParaDezimal", "X5"}},
         [](DTAKOORDTRANS& m) {
             // An unknown letter falls back to "A" for that side only; the target still takes its
             // 5.
             EXPECT_EQ(selectionOf(m)._NNKSSOLLQ, 100);
             EXPECT_EQ(controlsOf(m).oDCNKSSOLLQ->TEXTVALUE(), "A");
             EXPECT_EQ(selectionOf(m)._NNKSSOLLZ, 5);
         }},
        {"decimals N",
         {{"ParaDezimal", "NN"}},
         [](DTAKOORDTRANS& m) { EXPECT_EQ(selectionOf(m)._NNKSSOLLZ, 1000); }},
        {"key case",
         {{"parakomkotr", "x"}, {"ParaKomKoTr ", "y"}},
         [](DTAKOORDTRANS& m) { EXPECT_EQ(ownOf(m)._CHKOM, "Text 47"); }},
        {"first pair counts",
         {{"ParaKomKoTr", "first"}, {"ParaKomKoTr", "second"}},
         [](DTAKOORDTRANS& m) { EXPECT_EQ(ownOf(m)._CHKOM, "first"); }},
        {"garbage constant",
         {{"ParaAddKonstQuell", "abc"}},
         [](DTAKOORDTRANS& m) {
             // A constant that does not parse sets both x and y to "0.0", not only the broken one.
             EXPECT_EQ(constantsOf(m)._CXKONSTQ, "0.0");
             EXPECT_EQ(constantsOf(m)._CYKONSTQ, "0.0");
         }},
        {"constants check of 3",
         {{"ParaKonstCheck", "TTT"}},
         [](DTAKOORDTRANS& m) { EXPECT_FALSE(constantsOf(m)._LKONSTQUELL); }},
        {"file settings of 58",
         {{"ParaDateiKonf", std::string(58, 'T')}},
         [](DTAKOORDTRANS& m) {
             EXPECT_EQ(fileSettingsOf(m)._CSEPARATORQUELL, ";");
             EXPECT_TRUE(fileSettingsOf(m)._LNACHKOMMAAUTO);
             EXPECT_FALSE(fileSettingsOf(m)._LZEILENUNAB);
         }},
        {"unknown types",
         {{"ParaDateiKonf", "001000000999901000;XYZTFFFF0FF0FFFFFFF2;TFFFFABCFFFFFFFFFFFF"}},
         [](DTAKOORDTRANS& m) {
             // Type names that are not known fall back to text on both sides.
             EXPECT_TRUE(fileSettingsOf(m)._LTEXTQUELL && !fileSettingsOf(m)._LCSVQUELL);
             EXPECT_TRUE(fileSettingsOf(m)._LTEXTZIEL && !fileSettingsOf(m)._LKMLZIEL);
             EXPECT_EQ(fileSettingsOf(m)._NZEICHENYANZAHL, 99);
         }},
        {"missing NTv2 file",
         {{"ParaDateiNameNtv2", "/nowhere/grid.gsb"}, {"ParaVerzNameNtv2", "/nowhere/"}},
         [](DTAKOORDTRANS& m) {
             // A grid file and folder that do not exist are both dropped.
             EXPECT_TRUE(ntv2Of(m)._CDATEINAMENTV2.empty() && ntv2Of(m)._CVERZNAMENTV2.empty());
         }},
    };
    for (const Case& c : cases) {
        // Names the case in every failure message of its check.
        SCOPED_TRACE(c.what);
        // Every case loads into the same window; keys a list omits take their absent rules, so a
        // case does not depend on the one before.
        w.PROFILARRAY2PRG(c.list);
        c.check(w);
    }
}

// The 42-character form lacks some fields; those keep their value instead of falling back.
TEST_F(ProfileTest, OlderFileSettingsLeaveWhatTheyDoNotHold) {
    DTAKOORDTRANS& w = makeMain();
    fileSettingsOf(w)._NZEICHENYANZAHL = 42;
    fileSettingsOf(w)._LWORTSELEKTUND = true;
    fileSettingsOf(w)._LLINIENOBJEKT = true;
    // The 42-character form: a CSV source into a KML target, 4 decimals.
    const std::string v42 = "002005006"  "10"  "003"  ","  "CSV"  "TFTF"  "T"  "TF"  "4"  "|"  "TFTFF"  "KML"
                            "TFTFTFT";
    // Guards the hand-built string, since a wrong length would send it to the whole-value
    // fallback.
    ASSERT_EQ(v42.size(), 42u);
    // Filter words sit in 20-character slots: 20 blanks and "rem" put the word in the second slot.
    w.PROFILARRAY2PRG({{"ParaDateiKonf", v42}, {"ParaWortFilter", std::string(20, ' ') + "rem"}});
    // Positions are three digits each: "002", "005", "006", then "10" x characters and "003" lines
    // to skip.
    EXPECT_EQ(fileSettingsOf(w)._NLESEPOSITION, 2);
    EXPECT_EQ(fileSettingsOf(w)._NPUNKTBESPOS, 6);
    EXPECT_EQ(fileSettingsOf(w)._NZEICHENXANZAHL, 10);
    EXPECT_EQ(fileSettingsOf(w)._NZEILENUEBERLESEN, 3);
    EXPECT_EQ(fileSettingsOf(w)._CSEPARATORQUELL, ",");
    EXPECT_TRUE(fileSettingsOf(w)._LCSVQUELL && !fileSettingsOf(w)._LTEXTQUELL);
    EXPECT_TRUE(fileSettingsOf(w)._LZEILENUNAB && !fileSettingsOf(w)._LSEPARATORQUELL);
    EXPECT_TRUE(fileSettingsOf(w)._LWORTFILTERAKTIV);
    EXPECT_TRUE(fileSettingsOf(w)._LLEERZEILEAKTIV && !fileSettingsOf(w)._LWERTBESCHRAENKEN);
    EXPECT_EQ(fileSettingsOf(w)._NNACHKOMMAANZAHL, 4);
    EXPECT_EQ(fileSettingsOf(w)._CSEPARATORZIEL, "|");
    EXPECT_TRUE(fileSettingsOf(w)._LKMLZIEL && !fileSettingsOf(w)._LTEXTZIEL);
    EXPECT_TRUE(fileSettingsOf(w)._LTEXTUEBERNAHME && fileSettingsOf(w)._LKOORDVERTAUSCHTZ && !fileSettingsOf(w)._LDEZIKOMMAZ);
    // Not in the old form: kept.
    EXPECT_EQ(fileSettingsOf(w)._NZEICHENYANZAHL, 42);
    EXPECT_TRUE(fileSettingsOf(w)._LWORTSELEKTUND && fileSettingsOf(w)._LLINIENOBJEKT);
    // Counts follow the words, in upper case.
    EXPECT_EQ(fileSettingsOf(w)._CWORTFILTER2, "REM");
    EXPECT_EQ(fileSettingsOf(w)._NWORTFILTERCOUNT, 2);
    EXPECT_EQ(fileSettingsOf(w)._NWORTSELEKTCOUNT, 0);
}

// Each form of the file settings is read field by field and written back in
// the newest form; what an older form does not hold keeps its value. The
// word counts always follow the words, not the settings.
TEST_F(ProfileTest, FileSettingsOfEveryFormComeBackInTheNewestForm) {
    // Also checks that each older form is written out as the 59-character form.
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
        fileSettingsOf(m)._NZEICHENYANZAHL = 42;
        fileSettingsOf(m)._NZEICHENZANZAHL = 43;
        fileSettingsOf(m)._LWORTFILTERUND = true;
        fileSettingsOf(m)._LWORTSELEKTAKTIV = false;
        fileSettingsOf(m)._LWORTSELEKTUND = true;
        fileSettingsOf(m)._LFUEHRLEERZINKL = false;
        fileSettingsOf(m)._LLINIENOBJEKT = false;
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
    // Takes the settings text from the list the window would write, so the check covers the writer
    // as well.
    const auto settingsOf = [](const DTAKOORDTRANS& m) { return *profilefmt::find(m.PROFILPRG2ARRAY(), "ParaDateiKonf"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case name is the expected length, parsed with std::stoul.
        ASSERT_EQ(c.value.size(), std::stoul(c.what));
        ASSERT_EQ(c.written.size(), 59u);
        // Resets first so every form starts from the same state, then sets the kept values.
        w.PROFILARRAY2PRG({});
        before(w);
        Profil list = words;
        list.emplace_back("ParaDateiKonf", c.value);
        w.PROFILARRAY2PRG(list);
        EXPECT_TRUE(fileSettingsOf(w)._LCSVQUELL && fileSettingsOf(w)._LKMLZIEL);
        EXPECT_EQ(fileSettingsOf(w)._CSEPARATORQUELL, ",");
        EXPECT_EQ(fileSettingsOf(w)._CSEPARATORZIEL, "|");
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
    // An ini file without the section keeps a non-empty constant, but turns an empty one into its
    // default, "1.0" for a multiplier.
    constantsOf(w)._CXKONSTQ = "12.5";
    constantsOf(w)._CYMULTIZ = "";
    fileSettingsOf(w)._CDATEINAMEQ = "/old/file";
    w.PROFILINI2ARRAY();  // no [ProgrammFen] at all
    EXPECT_EQ(constantsOf(w)._CXKONSTQ, "12.5");
    EXPECT_EQ(constantsOf(w)._CYMULTIZ, "1.0");
    EXPECT_TRUE(fileSettingsOf(w)._CDATEINAMEQ.empty());
    EXPECT_EQ(ownOf(w)._CHKOM, "Text 47");
    EXPECT_TRUE(fileSettingsOf(w)._LTEXTQUELL);
}

// ---------------------------------------------------------------- file names

TEST_F(ProfileTest, MovedFilesAreLookedForInTheUserDataFolder) {
    DTAKOORDTRANS& w = makeMain();
    writeFileBytes(files.file("a.txt"), "1 2\r\n");
    // create_directories returns false when the folder already exists, so either result is
    // accepted.
    ASSERT_TRUE(std::filesystem::create_directories(gcUserDir + "UserData") ||
                std::filesystem::is_directory(gcUserDir + "UserData"));
    writeFileBytes(gcUserDir + "UserData/moved.txt", "1 2\r\n");
    // Source gone but in UserData; target in a folder that still has files.
    w.PROFILARRAY2PRG({{"ParaDateiQ", "/gone/moved.txt"}, {"ParaDateiZ", files.file("Out.TXT")}});
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEQ, gcUserDir + "UserData/moved.txt");
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, files.file("Out.TXT"));  // its case is kept
    // File mode follows from a source file that was found.
    EXPECT_TRUE(w._LDATEIMODUS);
    // A target whose folder is gone moves to UserData; a lost source drops.
    w.PROFILARRAY2PRG({{"ParaDateiQ", "/gone/lost.txt"}, {"ParaDateiZ", "/gone/out.txt"}});
    EXPECT_TRUE(fileSettingsOf(w)._CDATEINAMEQ.empty());
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, gcUserDir + "UserData/out.txt");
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
    // An empty load gives a known baseline, so only the values set next differ from the defaults.
    w.PROFILARRAY2PRG({});
    ownOf(w)._CHKOM = "old";
    constantsOf(w)._CXKONSTQ = "6378137";
    constantsOf(w)._CYKONSTQ = "-0.25";
    // Too wide for 12 characters, so the writer puts twelve asterisks, as the ParaBezSys line
    // below expects.
    userSystemsOf(w)._NVX1 = 1e13;  // does not fit 12 characters
    fileSettingsOf(w)._CDATEINAMEQ = "/data/in.txt";
    fileSettingsOf(w)._CWORTFILTER1 = "A";
    fileSettingsOf(w)._CWORTFILTER2 = "B";
    fileSettingsOf(w)._CDKOM = "x\r\ny";
    // Taken before saving, so the expected ParaKoord line uses the window's own text.
    const std::string koord = w.buildSystemSetting();
    answer = files.file("known.kna");
    // The description is a raw byte string; saving stores it and writes it without any conversion.
    w.PROKONFSICHERN("Ma\xDF" "e");  // code page 1252 byte kept as it is
    // A successful save makes the new text the window's description; a failed or cancelled save
    // keeps the old one.
    EXPECT_EQ(ownOf(w)._CHKOM, "Ma\xDF" "e");
    // One save dialog (open is false), with a caption built from language text 53 and two filters,
    // the second matching all files.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_EQ(asked[0].caption, "PLANOVEXpro -- Text 53");
    ASSERT_EQ(asked[0].filters.size(), 2u);
    EXPECT_EQ(asked[0].filters[0].description, "Text 49");
    EXPECT_EQ(asked[0].filters[1].patterns, "*.*");

    // 11 characters; with a leading "0" it makes a 12-character zero field.
    const std::string zero12 = "000000000.0";
    std::string expected = "PLANOVEX KNA\r\n";
    // Pads each key with blanks to 20 characters, so values start in column 21. Every key here is
    // at most 20 characters, which the padding needs.
    const auto line = [&expected](const std::string& key, const std::string& value) {
        expected += key + std::string(20 - key.size(), ' ') + value + "\r\n";
    };
    line("ParaKoord", koord);
    // Both sides automatic.
    line("ParaDezimal", "AA");
    line("Para3D", "F");
    line("ParaBezAuto", "F");
    line("ParaBerGrenz", "F");
    line("ParaKonstCheck", "FFFF");
    // Each constant takes 12 characters with zero padding: "6378137" becomes "0006378137.0", and
    // "-0.25" becomes "-00000000.25" with the minus first.
    line("ParaAddKonstQuell", "0006378137.0-00000000.25");
    line("ParaAddKonstZiel", "0000000000.00000000000.0");
    // Multipliers default to 1.0 each.
    line("ParaMultiplikQuell", "0000000001.00000000001.0");
    line("ParaMultiplikZiel", "0000000001.00000000001.0");
    // Both NTv2 flags are taken from the window as they stand, since the empty load does not fix
    // them here.
    line("ParaZuordAutoNtv2", ntv2Of(w)._LZUORDAUTONTV2 ? "T" : "F");
    line("ParaDateiNameNtv2", "");
    line("ParaVerzNameNtv2", "");
    line("ParaPolyValidNtv2", ntv2Of(w)._LPOLYVALIDNTV2 ? "T" : "F");
    line("ParaKomKoTr", "Ma\xDF" "e");
    {
        std::string bez = "************";
        for (int i = 0; i < 13; ++i) bez += "0" + zero12;
        // One too-wide field, thirteen zero fields and "11" as the two datum type digits give 170
        // characters.
        line("ParaBezSys", bez + "11");
    }
    line("ParaKomBezSys", "");
    {
        // Left-pads with zeros to 14. For -177.0 the first character is replaced by the minus: "-"
        // plus the last 13 of "000000000177.0" gives "-00000000177.0".
        const auto n14 = [](const std::string& s) { return std::string(14 - s.size(), '0') + s; };
        const std::string p = "-" + n14("177.0").substr(1) + n14("6.0") + n14("500000.0") + n14("0.0") +
                              n14("0.9996") + n14("0.0") + n14("0.0");
        // _NPAR18 and _NPAR28 keep whatever value they had, so they are formatted with the
        // program's own NORMNUM; "02" is user system type 2.
        line("ParaKoordSys1", p + n14(NORMNUM(userSystemsOf(w)._NPAR18, 14, true)) + "02");
        line("ParaKoordSys2", p + n14(NORMNUM(userSystemsOf(w)._NPAR28, 14, true)) + "02");
    }
    line("ParaKomKoordSys", "");
    // Two axes of 12 characters each, then "0010" for ellipsoid 10.
    const std::string ell = NORMNUMZERO(userSystemsOf(w)._NHAGRQ, 12, true) +
                            NORMNUMZERO(userSystemsOf(w)._NHAKLQ, 12, true) + "0010";
    line("ParaEllipsQ", ell);
    line("ParaEllipsZ", ell);
    line("ParaKomEllips", "");
    // The defaults in the 59-character form: positions and counts, then source and target parts
    // separated by ";".
    line("ParaDateiKonf", "001000000999999000;TXTFFFFF0FF0FFFFFFF2;TFFFFTXTFFFFFFFFFFF");
    line("ParaDateiQ", "/data/in.txt");
    line("ParaDateiZ", "");
    // Two filter words, each in a 20-character slot.
    line("ParaWortFilter", "A" + std::string(19, ' ') + "B");
    line("ParaWortSelekt", "");
    line("ParaWertBeschr", "");
    // The CR LF in the description becomes two blanks, so the value stays on one line.
    line("ParaKomDatei", "x  y");
    EXPECT_EQ(readFileBytes(files.file("known.kna")), expected);
}

// ---------------------------------------------------------------- loading

TEST_F(ProfileTest, LoadingByNameAppliesAndTellsTheToolDialogs) {
    DTAKOORDTRANS& w = makeMain();
    // Only the kind-1 dialog is told about the load; the kind-2 viewer is not.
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
    // The trailing blanks of a value are kept.
    EXPECT_EQ(w.PROKONFLADEN(other.file("Batch.KNA")), "From batch  ");
    // A given name opens no dialog, and the configuration folder becomes the file's folder.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(gcConfigDir, other.path());
    // A line shorter than 21 characters has no value, so the file description is empty.
    EXPECT_TRUE(fileSettingsOf(w)._CDKOM.empty());
    EXPECT_EQ(selectionOf(w)._NNKSSOLLQ, 100);  // its key was not found
    // A ParaBezSys value shorter than 170 characters is refused whole: zero shift and datum type
    // 1.
    EXPECT_EQ(userSystemsOf(w)._NVX1, 0.0);  // truncated value: defaults
    EXPECT_EQ(userSystemsOf(w)._WDATYP, 1);
    EXPECT_EQ(tool.taken, 1);
    EXPECT_EQ(viewer.taken, 0);

    // Only the first line: every key takes its absent rule.
    writeFileBytes(other.file("empty.kna"), "PLANOVEX KNA\r\n");
    // With only the header line every key falls back, and the dialog is still told.
    EXPECT_EQ(w.PROKONFLADEN(other.file("empty.kna")), "Text 47");
    EXPECT_EQ(tool.taken, 2);
}

TEST_F(ProfileTest, RefusedFilesChangeNothing) {
    DTAKOORDTRANS& w = makeMain();
    ToolDialog tool(1);
    ownOf(w)._CHKOM = "current";
    fileSettingsOf(w)._CDKOM = "kept";
    struct Case {
        const char* what;
        // An empty string normally means no file is written; the "empty file" case is written
        // anyway by name.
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
        // A refused file returns the current description and leaves every setting and the tool
        // dialog untouched.
        EXPECT_EQ(w.PROKONFLADEN(file), "current");
        // The error names the file followed by the case's language text: 27 when it cannot be
        // read, 52 when it is refused.
        EXPECT_EQ(goMsg->GETFEHLER(), file + ": " + c.text);
        EXPECT_EQ(fileSettingsOf(w)._CDKOM, "kept");
        EXPECT_EQ(tool.taken, 0);
    }
    // A cancelled dialog: nothing, and the folder stays.
    const std::string folder = gcConfigDir;
    // Without a name the dialog is asked; an empty answer counts as cancelled.
    EXPECT_EQ(w.PROKONFLADEN(), "current");
    EXPECT_EQ(gcConfigDir, folder);
    // A cancelled save keeps the description.
    w.PROKONFSICHERN("new");
    EXPECT_EQ(ownOf(w)._CHKOM, "current");
}

TEST_F(ProfileTest, SaveThatCannotWriteKeepsTheOldFileAndDescription) {
    DTAKOORDTRANS& w = makeMain();
    ownOf(w)._CHKOM = "current";
    const std::string file = files.file("ro.kna");
    writeFileBytes(file, "PLANOVEX KNA\r\nold\r\n");
    // Only the owner may read the file, so the save cannot write to it.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    answer = file;
    w.PROKONFSICHERN("new");
    EXPECT_EQ(ownOf(w)._CHKOM, "current");
    // The error names the file with text 27; the description and the old bytes stay.
    EXPECT_EQ(goMsg->GETFEHLER(), file + ": Text 27");
    EXPECT_EQ(readFileBytes(file), "PLANOVEX KNA\r\nold\r\n");
    // Gives the owner full rights on the file again after the checks.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

}  // namespace
