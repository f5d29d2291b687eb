// The main window as the host of a file run: what a run learns of the
// window, and what it learns again after the window switched the target to
// geographic WGS84 for a KML or GPX target.
#include <gtest/gtest.h>

#include "mainwin/koordtrans_runhost.h"
#include "mainwin/runsettings_build.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

class RunHostTest : public mainwintest::MainWinTest {};

// Worldwide UTM zone 33 (WGS84) on both sides: a numeric target whose
// values fit fewer decimals than geographic degrees do.
const char* const kUtmToUtm = "000800010003001000010033F000800010003001000010033F";

TEST_F(RunHostTest, SwitchToWgs84DescribesTheRunAnewWithTheNewTarget) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG(kUtmToUtm, 0, true);
    KOORDTRANSRUNHOST host(w);
    ASSERT_FALSE(host.targetIsWgs84Geographic());
    FILESETTINGS files = w.fileSettings();
    files._CDATEINAMEQ = "/data/in.txt";
    files._CDATEINAMEZ = "/data/out.kml";
    files._LKMLZIEL = true;
    const RUNDESCRIPTION before = describeRun(w, files);

    const RUNDESCRIPTION after = host.switchTargetToWgs84(before);

    ASSERT_TRUE(host.targetIsWgs84Geographic());
    const RUNDESCRIPTION now = describeRun(w);
    const RUNSETTINGS& s = after.settings();
    // Geographic degrees fit more decimals than UTM metres.
    ASSERT_NE(now.settings()._NNKSMAXZX, before.settings()._NNKSMAXZX);
    // Every fact of the target side is the switched one: the systems, the
    // notation and its decimals, the request.
    EXPECT_EQ(s.systemTarget, 6);
    EXPECT_EQ(s.referenceTarget, 10);
    EXPECT_EQ(s._NKOORDTYPZ, now.settings()._NKOORDTYPZ);
    EXPECT_EQ(s._NNKSMAXZX, now.settings()._NNKSMAXZX);
    EXPECT_EQ(s._NNKSMAXZY, now.settings()._NNKSMAXZY);
    EXPECT_EQ(s._NNKSMAXZH, now.settings()._NNKSMAXZH);
    EXPECT_EQ(s._NNKSMAXZ, now.settings()._NNKSMAXZ);
    EXPECT_TRUE(after.request() == w.TRANSAUFTRAG());
    EXPECT_EQ(after.request().target.system, 6);
    // The source side stays as it was, and so do the run's files.
    EXPECT_EQ(s._NNKSMAXQX, before.settings()._NNKSMAXQX);
    EXPECT_EQ(s.systemSource, before.settings().systemSource);
    EXPECT_TRUE(after.request().source == before.request().source);
    EXPECT_EQ(s._CDATEINAMEQ, "/data/in.txt");
    EXPECT_EQ(s._CDATEINAMEZ, "/data/out.kml");
    EXPECT_TRUE(s._LKMLZIEL);
}

// The settings and the request of a description tell the same systems and
// the same 2D/3D switch.
TEST_F(RunHostTest, ADescriptionsSettingsAndRequestAgree) {
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG(kUtmToUtm, 0, true);
    w.PROSET3DMODUS(true, true);
    const RUNDESCRIPTION d = describeRun(w);
    EXPECT_EQ(d.settings().systemSource, d.request().source.system);
    EXPECT_EQ(d.settings().systemTarget, d.request().target.system);
    EXPECT_EQ(d.settings().referenceSource, d.request().source.reference);
    EXPECT_EQ(d.settings().referenceTarget, d.request().target.reference);
    EXPECT_EQ(d.settings().systemSource, 3);
    EXPECT_EQ(d.settings().referenceSource, 10);
    EXPECT_TRUE(d.settings().threeD);
    EXPECT_TRUE(d.request().threeD);
}

}  // namespace
