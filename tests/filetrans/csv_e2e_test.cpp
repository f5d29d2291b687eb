// A large CSV file run end to end: one million 3-degree Gauss-Krueger
// (DHDN) points transformed to UTM 32 (ETRS89) by the whole engine with the
// real geodesy, and every point checked against PROJ's cs2cs.
//
// cs2cs gets the same operation spelled out: DHDN to WGS 84 by the
// 7-parameter position-vector shift (EPSG 1777) on Bessel, and ETRS89 taken
// as WGS 84 in its geographic coordinates (a null shift), so the second
// cs2cs call projects on GRS 80 without a datum change. The shift is used in
// the direction EPSG defines it: its reverse is computed exactly by the
// library but approximated by PROJ (about 0.5 mm apart for DHDN), which
// would hide a fault of 0.1 mm. 0.1 mm is well above the rounding of the
// five decimals written, so any difference in the engine's path shows.
#include <sched.h>

#include <charconv>
#include <cmath>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/filetrans/filetrans_fixture.h"
#include "tests/geodesy/geodesy_fixture.h"

namespace {

constexpr int kLines = 1000000;

const char* const kGk3 =
    "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel "
    "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7 +units=m +no_defs";
const char* const kWgs84 = "+proj=longlat +datum=WGS84 +no_defs";
const char* const kGrs80 = "+proj=longlat +ellps=GRS80 +no_defs";
const char* const kUtm32 = "+proj=utm +zone=32 +ellps=GRS80 +units=m +no_defs";

class CsvEndToEndTest : public filetranstest::RunTest {
protected:
    // 3-degree Gauss-Krueger zone 3 (DHDN) to UTM 32 (ETRS89) without the
    // zone number.
    void gkToUtm(DTAKOORDTRANS& w) {
        choose(controlsOf(w).oDCCOMKOORDQ, 2);
        choose(controlsOf(w).oDCCOMBEZQ, 1);
        choose(controlsOf(w).oDCCOMSTRQ, 3);
        w.OHNESTRQ(USUAL(false));
        choose(controlsOf(w).oDCCOMKOORDZ, 535);
        choose(controlsOf(w).oDCCOMBEZZ, 4);
        choose(controlsOf(w).oDCCOMSTRZ, 32);
        w.OHNESTRZ(USUAL(true));
    }
    // The real geodesy, CSV to CSV with the record's other fields taken
    // over, coordinates from field 2 on, Gauss-Krueger to UTM.
    DTAKOORDTRANS& csvFieldsWindow() {
        setTransLibrary({});
        DTAKOORDTRANS& w = window();
        fileSettingsOf(w)._LTEXTQUELL = fileSettingsOf(w)._LTEXTZIEL = false;
        fileSettingsOf(w)._LCSVQUELL = fileSettingsOf(w)._LCSVZIEL = true;
        fileSettingsOf(w)._LFELDUEBERNAHME = true;
        fileSettingsOf(w)._NLESEPOSITION = 2;
        gkToUtm(w);
        return w;
    }
};

TEST_F(CsvEndToEndTest, MillionLinesAgreeWithCs2cs) {
    setTransLibrary({});  // the real geodesy
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LTEXTQUELL = fileSettingsOf(w)._LTEXTZIEL = false;
    fileSettingsOf(w)._LCSVQUELL = fileSettingsOf(w)._LCSVZIEL = true;
    gkToUtm(w);
    fileSettingsOf(w)._NNACHKOMMAANZAHL = 5;
    fileSettingsOf(w)._NLESEPOSITION = 2;
    fileSettingsOf(w)._LFELDUEBERNAHME = true;

    // Points spread over the part of zone 3 that zone 32 covers well.
    const std::string src = files + "utm.csv", tgt = files + "gk.csv";
    std::vector<Point3> points;
    points.reserve(kLines);
    {
        std::ofstream out(src, std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            const double e = 3420000.0 + (i % 1000) * 170.123 + (i / 1000) * 0.001;
            const double n = 5250000.0 + (i / 1000) * 750.0457 + (i % 7) * 0.0001;
            char line[64];
            const int len = std::snprintf(line, sizeof line, "P%d;%.4f;%.4f\r\n", i, e, n);
            out.write(line, len);
            points.push_back({std::round(e * 1e4) / 1e4, std::round(n * 1e4) / 1e4, 0.0});
        }
    }
    run(w, src, tgt);
    ASSERT_EQ(protocol().find("Text 5 "), std::string::npos) << protocol().substr(0, 2000);

    // cs2cs in pieces of 100,000 points, each well inside the helper's
    // time limit on a busy machine.
    std::vector<Point3> expected;
    expected.reserve(points.size());
    for (std::size_t from = 0; from < points.size(); from += 100000) {
        const std::vector<Point3> piece(points.begin() + static_cast<std::ptrdiff_t>(from),
                                        points.begin() + static_cast<std::ptrdiff_t>(std::min(points.size(), from + 100000)));
        const std::vector<Point3> geo = cs2cs(kGk3, kWgs84, piece, false);
        ASSERT_EQ(geo.size(), piece.size());
        const std::vector<Point3> utm = cs2cs(kGrs80, kUtm32, geo, false);
        ASSERT_EQ(utm.size(), piece.size());
        expected.insert(expected.end(), utm.begin(), utm.end());
    }
    std::ifstream in(tgt, std::ios::binary);
    std::string line;
    int n = 0, far = 0;
    while (std::getline(in, line)) {
        ASSERT_LT(n, kLines);
        // P<i>;<easting>;<northing> CR LF: the name field copied through.
        const std::size_t a = line.find(';'), b = line.find(';', a + 1);
        ASSERT_NE(b, std::string::npos) << line;
        ASSERT_EQ(line.substr(0, a), "P" + std::to_string(n));
        double x = 0, y = 0;
        std::from_chars(line.data() + a + 1, line.data() + b, x);
        std::from_chars(line.data() + b + 1, line.data() + line.size(), y);
        const Point3& e = expected[static_cast<std::size_t>(n)];
        if (std::fabs(x - e[0]) > 1e-4 || std::fabs(y - e[1]) > 1e-4) {
            if (++far <= 5)
                ADD_FAILURE() << "line " << n + 1 << ": " << line << " cs2cs " << e[0] << " " << e[1];
        }
        ++n;
    }
    EXPECT_EQ(n, kLines);
    EXPECT_EQ(far, 0);
}

}  // namespace

namespace {

// With the real library a CSV run reads and transforms blocks of records
// ahead on several threads: the protocol, the counters and the target must
// still come in record order, across block boundaries.
TEST_F(CsvEndToEndTest, RecordsAheadKeepTheirOrder) {
    DTAKOORDTRANS& w = csvFieldsWindow();
    const int n = 6000;
    const std::vector<int> noNumber = {10, 2048, 2049, 4097, n};
    const int failing = 3000;
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
        if (std::find(noNumber.begin(), noNumber.end(), i) != noNumber.end())
            bytes += "P" + std::to_string(i) + ";x;y\r\n";
        else if (i == failing)
            bytes += "P" + std::to_string(i) + ";99999999999;5500000\r\n";
        else
            bytes += "P" + std::to_string(i) + ";" + std::to_string(3400000 + i) + ";5500000\r\n";
    }
    const std::string src = files + "in.csv", tgt = files + "out.csv";
    writeFileBytes(src, bytes);
    run(w, src, tgt);
    const std::string p = protocol();
    std::size_t at = 0;
    std::vector<int> failed = noNumber;
    failed.insert(std::upper_bound(failed.begin(), failed.end(), failing), failing);
    for (int line : failed) {
        const std::size_t next = p.find("Text 5 " + std::to_string(line) + ": ", at);
        ASSERT_NE(next, std::string::npos) << "line " << line << " out of order or missing";
        at = next;
    }
    EXPECT_NE(p.find(std::to_string(n - failed.size()) + " Text 9, " + std::to_string(failed.size()) + " Text 7"),
              std::string::npos)
        << p.substr(p.size() > 300 ? p.size() - 300 : 0);
    // Every record in order; the lines without numbers may be copied
    // through in their place, the rejected point is missing.
    std::istringstream out(readFileBytes(tgt));
    std::string line;
    int last = 0, written = 0;
    while (std::getline(out, line)) {
        const int i = std::atoi(line.c_str() + 1);
        ASSERT_GT(i, last) << line;
        ASSERT_NE(i, failing);
        if (std::find(noNumber.begin(), noNumber.end(), i) == noNumber.end())
            ++written;
        last = i;
    }
    EXPECT_EQ(written, n - static_cast<int>(failed.size()));
}

}  // namespace

namespace {

// On a single processor (a process pinned with taskset) the run still takes
// its records in blocks, the calling thread doing the pieces itself: it
// pumps messages on a timer, not once for every record, which made such a
// run several times slower than one on several processors.
TEST_F(CsvEndToEndTest, OneProcessorRunsTakeBlocksToo) {
    DTAKOORDTRANS& w = csvFieldsWindow();
    const int n = 5000;
    std::string bytes;
    for (int i = 1; i <= n; ++i)
        bytes += "P" + std::to_string(i) + ";" + std::to_string(3400000 + i) + ";5500000\r\n";
    const std::string src = files + "in.csv", tgt = files + "out.csv";
    writeFileBytes(src, bytes);
    cpu_set_t saved;
    CPU_ZERO(&saved);
    ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &saved)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    int pumps = 0;
    platform::setMessagePump([&pumps] { ++pumps; });
    run(w, src, tgt);
    platform::setMessagePump({});
    ::sched_setaffinity(0, sizeof saved, &saved);
    EXPECT_LT(pumps, n / 10);
    const std::string out = readFileBytes(tgt);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), n);
    EXPECT_NE(protocol().find(std::to_string(n) + " Text 9"), std::string::npos);
}

}  // namespace

namespace {

// Reading ahead parses the lines and makes the target lines on the worker
// threads: the target and the protocol must be the bytes a run that reads
// and writes one record at a time gives (the same real library standing in
// as a replacement turns reading ahead off).
TEST_F(CsvEndToEndTest, RecordsAheadWriteWhatOneAtATimeWrites) {
    struct Case {
        const char* name;
        bool csvTarget, takeOver, errorLines, bothSides, comma, swapped;
    };
    const Case cases[] = {
        {"csv to csv, fields copied", true, true, false, false, false, false},
        {"csv to csv, source and target, decimal comma, swapped", true, true, false, true, true, true},
        {"csv to text, texts and error lines", false, true, true, false, false, false},
        {"csv to text, source and target, no texts", false, false, false, true, true, false},
    };
    // More lines than the blocks read ahead hold together, so that every
    // block is read again while the others are with the workers.
    std::string bytes;
    for (int i = 1; i <= 9000; ++i) {
        if (i % 997 == 0)
            bytes += "P" + std::to_string(i) + ";x;y\r\n";
        else if (i % 1499 == 0)
            bytes += "\r\n";
        else if (i == 3000)
            bytes += "P3000;99999999999;5500000;far\r\n";
        else if (i % 3 == 0)
            bytes += "\"P;" + std::to_string(i) + "\";" + std::to_string(3400000 + i) + ".125;5500000.5;\"a;b\";z\r\n";
        else
            bytes += "P" + std::to_string(i) + ";" + std::to_string(3400000 + i) + ";" + std::to_string(5500000 - i) +
                     ".0625\r\n";
    }
    const std::string src = files + "in.csv";
    writeFileBytes(src, bytes);
    // The protocol of a run from its first record on (its head holds the
    // time).
    auto recordLines = [](const std::string& p) {
        std::string out;
        std::istringstream in(p);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("Text 5 ", 0) == 0 || line.find(" Text 9") != std::string::npos)
                out += line + "\n";
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string target[2], lines[2];
        for (int ahead = 0; ahead < 2; ++ahead) {
            DTAKOORDTRANS& w = window();
            fileSettingsOf(w)._LTEXTQUELL = false;
            fileSettingsOf(w)._LCSVQUELL = true;
            fileSettingsOf(w)._LTEXTZIEL = !c.csvTarget;
            fileSettingsOf(w)._LCSVZIEL = c.csvTarget;
            fileSettingsOf(w)._LFELDUEBERNAHME = c.takeOver;
            fileSettingsOf(w)._LTEXTUEBERNAHME = c.takeOver;
            fileSettingsOf(w)._LSCHREIBEFEHLER = c.errorLines;
            fileSettingsOf(w)._LQUELLUNDZIEL = c.bothSides;
            fileSettingsOf(w)._LDEZIKOMMAZ = c.comma;
            fileSettingsOf(w)._LKOORDVERTAUSCHTZ = c.swapped;
            fileSettingsOf(w)._NLESEPOSITION = 2;
            gkToUtm(w);
            setTransLibrary(ahead ? TRANSLIBRARY() : TRANSLIBRARY(geodesyLibraryCall));
            const std::string before = protocol();
            const std::string tgt = files + "out" + std::to_string(ahead) + ".txt";
            run(w, src, tgt);
            target[ahead] = readFileBytes(tgt);
            lines[ahead] = recordLines(protocol().substr(before.size()));
        }
        EXPECT_GT(target[0].size(), 100000u);
        EXPECT_NE(lines[0].find("Text 5 3000: "), std::string::npos) << lines[0].substr(0, 500);
        EXPECT_TRUE(target[0] == target[1]) << "first difference at byte "
                                            << std::mismatch(target[0].begin(), target[0].end(), target[1].begin(),
                                                             target[1].end())
                                                       .first -
                                                   target[0].begin();
        EXPECT_EQ(lines[0], lines[1]);
    }
}

}  // namespace
