// The batch command file drives real file runs: in process through the
// shell's poll, and end to end with the program started offscreen, its
// result checked against PROJ's cs2cs.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "foundation/numbers.h"
#include "shell/winshell.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

using filetranstest::RunTest;

TEST_F(RunTest, BatchFileRunsEveryPairAndIsErased) {
    DTAKOORDTRANS& w = window();
    const std::string a = files + "a.txt", b = files + "b.txt";
    writeFileBytes(a, "1;2\r\n");
    writeFileBytes(b, "3;4\r\n");
    const std::string batch = gcUserDir + "planovex.$$$";
    writeFileBytes(batch, "$INPUT=" + a + "\r\n$OUTPUT=" + files + "a.out\r\n$input=" + b + "\r\n$OUTPUT=" + files +
                              "b.out  // comment\r\n$RUN\r\n");
    shell->BATCHWORK();  // first sight of the file: it may still grow
    shell->BATCHWORK();
    EXPECT_FALSE(std::filesystem::exists(batch));
    EXPECT_EQ(readFileBytes(files + "a.out"), "2.00;6.00\r\n");
    EXPECT_EQ(readFileBytes(files + "b.out"), "6.00;12.00\r\n");
    EXPECT_FALSE(glBatchRunning);
    EXPECT_FALSE(glFileRunning);
    // The same file as source and target is refused, and the batch says so.
    writeFileBytes(batch, "$INPUT=" + a + "\r\n$OUTPUT=" + a + "\r\n$RUN\r\n");
    shell->BATCHWORK();
    shell->BATCHWORK();
    EXPECT_EQ(readFileBytes(a), "1;2\r\n");
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, "");
}

// A configuration that the batch names but that cannot be loaded: the
// protocol names it and why, and the pair after it does not run with the
// configuration that happens to be in force.
TEST_F(RunTest, ABatchConfigurationThatCannotBeLoadedRunsNoPairAfterIt) {
    window();
    const std::string a = files + "a.txt";
    writeFileBytes(a, "1;2\r\n");
    writeFileBytes(files + "bad.kna", "not a configuration\r\n");
    const std::string batch = gcUserDir + "planovex.$$$";
    for (const std::string& config : {files + "missing.kna", files + "bad.kna"}) {
        SCOPED_TRACE(config);
        std::filesystem::remove(protoDir + "protocol.log");
        writeFileBytes(batch, "$CONFIG=" + config + "\r\n$INPUT=" + a + "\r\n$OUTPUT=" + files + "a.out\r\n$RUN\r\n");
        shell->BATCHWORK();
        shell->BATCHWORK();
        EXPECT_FALSE(std::filesystem::exists(batch));
        EXPECT_FALSE(std::filesystem::exists(files + "a.out"));
        const std::string p = protocol();
        EXPECT_NE(p.find(config + ": Text "), std::string::npos) << p;
        EXPECT_NE(p.find(a + " -> " + files + "a.out"), std::string::npos) << p;
        EXPECT_EQ(p.find(" Text 9"), std::string::npos) << p;  // no run
    }
}

#ifdef PVX_PROGRAM
// The program itself, started offscreen with a batch command file and no
// hand on the keyboard, transforms geographic WGS84 coordinates to UTM zone
// 32 and ends; cs2cs, run with an argument vector, agrees within 0.1 mm.
TEST_F(RunTest, ProgramRunsABatchFileOffscreenAndAgreesWithCs2cs) {
    // The configuration file, made by a main window as the user would save it.
    DTAKOORDTRANS& w = makeMain();
    w.SYSTEMEINSTELLUNG("000800010006001010001000F000800010003001000010032T", 0, true);
    ASSERT_EQ(w.TRANSAUFTRAG().target.system, 3);
    w.STANDARDDATEIPARA();
    fileSettingsOf(w)._LSEPARATORQUELL = true;
    fileSettingsOf(w)._CSEPARATORQUELL = ";";
    fileSettingsOf(w)._LSEPARATORZIEL = true;
    fileSettingsOf(w)._CSEPARATORZIEL = ";";
    fileSettingsOf(w)._LNACHKOMMAAUTO = true;
    std::string kna = "PLANOVEX KNA\r\n";
    for (const auto& [key, value] : w.PROFILPRG2ARRAY())
        kna += key + std::string(key.size() < 20 ? 20 - key.size() : 0, ' ') + value + "\r\n";

    TempDir home;
    const std::string user = home.path() + ".local/share/planovex/";
    std::filesystem::create_directories(user + "UserData");
    writeFileBytes(user + "UserData/utm.kna", kna);
    const std::string points[][2] = {{"10.5", "51.2"}, {"7.25", "47.75"}, {"12.999", "54.0001"}};
    std::string source;
    for (const auto& p : points)
        source += std::string(p[0]) + ";" + p[1] + "\r\n";
    const std::string in = home.path() + "in put é.txt", out = home.path() + "out put é.txt";
    writeFileBytes(in, source);
    writeFileBytes(user + "planovex.$$$", "$CONFIG=$USERPATH/utm.kna\r\n$INPUT=" + in + "\r\n$OUTPUT=" + out +
                                              "\r\n$RUN\r\n$APPCLOSE\r\n");

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.path()));
    env.remove("XDG_DATA_HOME");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QString::fromUtf8(PVX_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));
    // Under the sanitizers on a busy machine the start alone can take a
    // minute; the batch file waits for two polls 3 s apart.
    const bool ended = program.waitForFinished(420000);
    if (!ended) {
        program.kill();
        program.waitForFinished(10000);
    }
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(std::filesystem::exists(user + "planovex.$$$"));

    QProcess cs2cs;
    cs2cs.start("cs2cs", {"-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=32",
                          "+datum=WGS84"});
    ASSERT_TRUE(cs2cs.waitForStarted(10000)) << "cs2cs (proj-bin) is missing";
    for (const auto& p : points)
        cs2cs.write((std::string(p[0]) + " " + p[1] + "\n").c_str());
    cs2cs.closeWriteChannel();
    ASSERT_TRUE(cs2cs.waitForFinished(10000));
    std::istringstream expected(cs2cs.readAllStandardOutput().toStdString());
    std::istringstream written(readFileBytes(out));
    std::string line;
    int n = 0;
    while (std::getline(written, line)) {
        double ex = 0, ey = 0, ez = 0;
        ASSERT_TRUE(expected >> ex >> ey >> ez);
        const std::size_t sep = line.find(';');
        ASSERT_NE(sep, std::string::npos) << line;
        EXPECT_NEAR(readNumber(line.substr(0, sep)), ex, 0.0001) << line;
        EXPECT_NEAR(readNumber(line.substr(sep + 1)), ey, 0.0001) << line;
        ++n;
    }
    EXPECT_EQ(n, 3);
}
#endif

}  // namespace
