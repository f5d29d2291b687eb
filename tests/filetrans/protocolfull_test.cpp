// A protocol that cannot be written (a full disk) is closed at its first
// failed line and reported once; the run itself goes on and succeeds.
#include <unistd.h>

#include "tests/filetrans/fakehost.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

using filetranstest::FakeHost;
using filetranstest::RunTest;

TEST_F(RunTest, ProtocolOnAFullDiskIsClosedAndReportedOnce) {
    FakeHost host;
    const std::string log = protoDir + "protocol.log";
    ASSERT_EQ(::symlink("/dev/full", log.c_str()), 0);
    RUNSETTINGS s = filetranstest::textSettings();
    s._CDATEINAMEQ = files + "in.txt";
    s._CDATEINAMEZ = files + "out.txt";
    writeFileBytes(s._CDATEINAMEQ, "1;2\r\n3;4\r\n");
    host.state._NLAUFSTATUS = 1;
    engine->BERECHNENDATEI(host, filetranstest::describe(s));
    EXPECT_EQ(lastNotice(), log + ": Text 19");
    EXPECT_FALSE(host.state._LPROTOKOLLOFFEN);
    EXPECT_EQ(host.state._NHANDLEP, 0);
    // The target does not depend on the protocol.
    EXPECT_EQ(readFileBytes(s._CDATEINAMEZ), "2.00;6.00\r\n6.00;12.00\r\n");
    EXPECT_FALSE(glFileRunning);
}

}  // namespace
