// A failed write of the intermediate file is no end of the data: the run
// that reads it hears of the failure, later writes are refused, and an
// export from it fails instead of writing stale source coordinates.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include "geoformats/generate.h"
#include "geoformats/geotexts.h"
#include "geoformats/tempsatz.h"
#include "tests/geoformats/hooks.h"
#include "tests/support/testutil.h"

using namespace geoformats;

namespace {

// Writes beyond `bytes` fail (EFBIG) while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved_;
        small.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    bool ok() const { return ok_; }

private:
    struct rlimit saved_ {};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};

}  // namespace

TEST(TempRecordFailure, AFailedFlushIsAReadErrorAndStopsTheExport) {
    TempDir dir;
    TempRecordFile t;
    ASSERT_TRUE(t.create(dir.path(), true));
    constexpr int kRecords = 5000;  // more than one block
    for (int i = 0; i < kRecords; ++i) {
        TEMPSATZ r;
        r.rid = r.feature = i + 1;
        r.shapeType = r.part = 1;
        r.x = i;
        r.y = 2 * i;
        ASSERT_TRUE(t.append(r));
    }
    t.rewind();
    ASSERT_FALSE(t.ioFailed());

    // The record loop of a run: every record transformed and written back,
    // while the file cannot take the first block of rewritten values.
    int status = TempRecordFile::recordRead;
    int read = 0;
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        double x, y, z;
        while ((status = t.LESEKOORDTEMP(x, y, z)) == TempRecordFile::recordRead) {
            ++read;
            t.SCHREIBEKOORDTEMP(x + 1000, y + 1000, z, read, false);
        }
    }
    EXPECT_TRUE(t.ioFailed());
    EXPECT_EQ(status, TempRecordFile::readError);
    EXPECT_LT(read, kRecords);
    double x, y, z;
    EXPECT_EQ(t.LESEKOORDTEMP(x, y, z), TempRecordFile::readError);
    EXPECT_FALSE(t.SCHREIBEKOORDTEMP(1, 2, 3, 1, false));
    TEMPSATZ r;
    EXPECT_FALSE(t.append(r));
    t.endLoop();

    RecordingHooks seen;
    std::vector<std::string> lines;
    const bool exported = exportGenerate(
        t, [&](const std::string& l) { lines.push_back(l); return true; }, seen.hooks());
    EXPECT_FALSE(exported);
    EXPECT_EQ(seen.errors, std::vector<std::string>{geoText(GeoText::tempNotWritten)});
}
