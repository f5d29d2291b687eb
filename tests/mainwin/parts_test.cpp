// The main window's owned parts: what each take operation takes from a
// tool window's copy and what it leaves, so that one dialog's copy cannot
// undo what another dialog or the profile set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "geodesy/state.h"
#include "mainwin/runsettings_build.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

class PartsTest : public mainwintest::MainWinTest {};

// The three groups of the user definitions, each with its comment.
auto coordSystems(const BENUTZERSYSTEME& d) {
    return std::make_tuple(d._NKOORD1, d._NKOORD2, d._NPAR11, d._NPAR18, d._NPAR21, d._NPAR28, d._CKKOM);
}
auto ellipsoids(const BENUTZERSYSTEME& d) {
    return std::make_tuple(d._NELLQ, d._NELLZ, d._NHAGRQ, d._NHAKLQ, d._NHAGRZ, d._NHAKLZ, d._CEKOM);
}
auto datum(const BENUTZERSYSTEME& d) {
    return std::make_tuple(d._WDATYP, d._WUETYP, d._NVX1, d._NDRZ1, d._NMAS1, d._NVX2, d._NMAS2, d._CBKOM);
}

TEST_F(PartsTest, EachUserDefinitionTakeTakesOnlyItsOwnGroup) {
    DTAKOORDTRANS& w = makeMain();
    w.STANDARDKOORDSYS(3);
    w.STANDARDELLIPSOID(3);
    w.STANDARDBEZSYS();
    const BENUTZERSYSTEME before = w.userSystems();

    // A copy in which every group differs from what the window holds.
    BENUTZERSYSTEME copy = before;
    copy._NPAR11 = -171.0;
    copy._NPAR18 = 4.5;
    copy._NPAR21 = -165.0;
    copy._NPAR28 = 3.25;
    copy._CKKOM = "systems";
    copy._NELLQ = 4;
    copy._NELLZ = 1000;
    copy._NHAGRQ = copy._NHAGRZ = 6377397.155;
    copy._NHAKLQ = copy._NHAKLZ = 6356078.963;
    copy._CEKOM = "ellipsoids";
    copy._WDATYP = 2;
    copy._WUETYP = 2;
    copy._NVX1 = 598.1;
    copy._NDRZ1 = -2.455;
    copy._NMAS1 = 6.7;
    copy._NVX2 = -1.5;
    copy._NMAS2 = 0.5;
    copy._CBKOM = "datum";
    ASSERT_NE(coordSystems(copy), coordSystems(before));
    ASSERT_NE(ellipsoids(copy), ellipsoids(before));
    ASSERT_NE(datum(copy), datum(before));

    struct Case {
        const char* name;
        std::function<void()> take;
        bool systems, ellipsoids, datum;  // which group the copy replaces
    };
    const Case cases[] = {
        {"coordinate systems, both handed over", [&] { EXPECT_TRUE(w.takeUserCoordSystems(copy, 3)); }, true,
         false, false},
        {"coordinate systems, none handed over", [&] { EXPECT_TRUE(w.takeUserCoordSystems(copy, 0)); }, true,
         false, false},
        {"ellipsoids", [&] { w.takeUserEllipsoids(copy); }, false, true, false},
        {"datum", [&] { w.takeUserDatum(copy); }, false, false, true},
    };
    for (const Case& c : cases) {
        userSystemsOf(w) = before;
        c.take();
        const BENUTZERSYSTEME& now = w.userSystems();
        EXPECT_EQ(coordSystems(now), coordSystems(c.systems ? copy : before)) << c.name;
        EXPECT_EQ(ellipsoids(now), ellipsoids(c.ellipsoids ? copy : before)) << c.name;
        EXPECT_EQ(datum(now), datum(c.datum ? copy : before)) << c.name;
    }
}

TEST_F(PartsTest, TakenDefinitionsReachTheLibraryOnlyWhenAsked) {
    DTAKOORDTRANS& w = makeMain();
    w.STANDARDKOORDSYS(3);
    const geodesy::Settings& lib = geodesy::lib().settings;
    ASSERT_EQ(lib.user[0].p[0], -177);
    BENUTZERSYSTEME copy = w.userSystems();
    copy._NPAR11 = -171.0;
    copy._NPAR21 = -165.0;
    w.takeUserCoordSystems(copy, 0);
    EXPECT_EQ(lib.user[0].p[0], -177);  // kept, not handed over
    w.takeUserCoordSystems(copy, 2);
    EXPECT_EQ(lib.user[0].p[0], -177);
    EXPECT_EQ(lib.user[1].p[0], -165);
    w.takeUserCoordSystems(copy, 1);
    EXPECT_EQ(lib.user[0].p[0], -171);
}

TEST_F(PartsTest, ConstantsAreTakenWholeAndNtv2LeavesThePolygonSwitch) {
    DTAKOORDTRANS& w = makeMain();
    CONSTANTSMULTIPLIERS k;
    k._LKONSTQUELL = k._LMULTIZIEL = true;
    k._CXKONSTQ = "12.5";
    k._CYMULTIZ = "2.0";
    w.takeConstants(k);
    EXPECT_TRUE(w.constantsOrMultipliersOn());
    EXPECT_EQ(w.constants()._CXKONSTQ, "12.5");
    EXPECT_EQ(w.constants()._CYMULTIZ, "2.0");
    w.takeConstants(CONSTANTSMULTIPLIERS());
    EXPECT_FALSE(w.constantsOrMultipliersOn());

    // The polygon-validity switch is the library's: only PROSETPOLYVALID
    // changes it, so a copy taken before it changed cannot turn it back.
    w.PROSETPOLYVALID(true);
    NTV2SETTINGS s;
    s._LZUORDAUTONTV2 = true;
    s._CDATEINAMENTV2 = "/grids/a.gsb";
    s._CVERZNAMENTV2 = "/grids/";
    w.takeNtv2Settings(s);
    EXPECT_TRUE(w.ntv2Settings()._LPOLYVALIDNTV2);
    EXPECT_TRUE(w.ntv2Settings()._LZUORDAUTONTV2);
    EXPECT_EQ(w.ntv2Settings()._CDATEINAMENTV2, "/grids/a.gsb");
    EXPECT_EQ(w.ntv2Settings()._CVERZNAMENTV2, "/grids/");
    w.PROSETPOLYVALID(false);
}

TEST_F(PartsTest, FileSettingsAreTakenWholeButKeepTheCheckedFileNames) {
    DTAKOORDTRANS& w = makeMain();
    w.STANDARDDATEIPARA();
    fileSettingsOf(w)._CDATEINAMEQ = "/data/in.csv";
    fileSettingsOf(w)._CDATEINAMEZ = "/data/out.kml";

    // A copy whose names are stale, whose derived flags were not derived,
    // and whose every other setting differs from the window's.
    FILESETTINGS copy = w.fileSettings();
    copy._CDATEINAMEQ = "/elsewhere/old.txt";
    copy._CDATEINAMEZ.clear();
    copy._LTEXTQUELL = copy._LTEXTZIEL = false;
    copy._LCSVQUELL = copy._LKMLZIEL = true;
    copy._NPUNKTBEZPOS = 3;
    copy._NZEILENUEBERLESEN = 2;
    copy._CSEPARATORQUELL = ",";
    copy._CWORTFILTER1 = "REM";
    copy._NWORTFILTERCOUNT = 1;
    copy._CDKOM = "csv to kml";
    ASSERT_FALSE(copy._LPUNKTNAMEN || copy._LFILTERN);

    w.takeFileSettings(copy);
    const FILESETTINGS& f = w.fileSettings();
    EXPECT_EQ(f._CDATEINAMEQ, "/data/in.csv");
    EXPECT_EQ(f._CDATEINAMEZ, "/data/out.kml");
    EXPECT_TRUE(f._LCSVQUELL && f._LKMLZIEL);
    EXPECT_FALSE(f._LTEXTQUELL || f._LTEXTZIEL);
    EXPECT_EQ(f._NPUNKTBEZPOS, 3);
    EXPECT_EQ(f._CSEPARATORQUELL, ",");
    EXPECT_EQ(f._CWORTFILTER1, "REM");
    EXPECT_EQ(f._CDKOM, "csv to kml");
    // The copy-through flags follow the taken settings.
    EXPECT_TRUE(f._LPUNKTNAMEN);
    EXPECT_TRUE(f._LFILTERN);

    // What a run takes along is the part as it stands.
    const RUNSETTINGS run = describeRun(w).settings();
    EXPECT_EQ(run._CDATEINAMEQ, "/data/in.csv");
    EXPECT_TRUE(run._LPUNKTNAMEN && run._LFILTERN);
    EXPECT_EQ(run._CWORTFILTER1, "REM");
}

}  // namespace
