// A protocol that cannot be written (a full disk) is closed at its first
// failed line and reported once; the run itself goes on and succeeds.
#include <unistd.h>

#include "tests/filetrans/filetrans_fixture.h"

namespace {

using filetranstest::RunTest;

TEST_F(RunTest, ProtocolOnAFullDiskIsClosedAndReportedOnce) {
    DTAKOORDTRANS& w = window();
    const std::string log = protoDir + "protocol.log";
    ASSERT_EQ(::symlink("/dev/full", log.c_str()), 0);
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1;2\r\n3;4\r\n");
    run(w, src, tgt);
    EXPECT_EQ(lastNotice(), log + ": Text 19");
    EXPECT_FALSE(runStateOf(w)._LPROTOKOLLOFFEN);
    EXPECT_EQ(runStateOf(w)._NHANDLEP, 0);
    // The target does not depend on the protocol.
    EXPECT_EQ(readFileBytes(tgt), "2.00;6.00\r\n6.00;12.00\r\n");
    EXPECT_FALSE(glFileRunning);
}

}  // namespace
