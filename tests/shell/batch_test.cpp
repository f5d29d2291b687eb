// The batch command file: its line grammar, the input and output lists,
// and whole files run against a recording main window.
#include "shell/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "controls/statusbar2.h"
#include "foundation/inifiles.h"
#include "platform/guitimer.h"
#include "tests/shell/winshell_fixture.h"
#include "tests/support/testutil.h"

using namespace shelltest;

namespace {

using C = BATCHCOMMAND;

class BatchTest : public ShellWindowTest {
protected:
    std::string batchFile() const { return userDir() + "planovex.$$$"; }
    std::string data() const { return userDir() + "UserData/"; }
    void writeBatch(const std::string& text) { writeFileBytes(batchFile(), text); }
    // One poll runs a file that stays unchanged over the quiet time.
    void poll() { shell->BATCHWORK(); }
    std::string successNotice() const { return noticeText(goMsg->successBox()); }
    std::string errorNotice() const { return noticeText(goMsg->errorBox()); }
};

}  // namespace

TEST(BatchGrammar, TheFirstKeywordOfTheTableAnywhereInTheLineDecidesAndValuesTakeTheFolderRules) {
    const std::string u = "/home/s/.local/share/planovex/";
    const struct {
        const char* line;
        bool ignored;
        C command;
        std::optional<std::string> value;
    } cases[] = {
        {"$INPUT=a.txt", false, C::INPUT, u + "UserData/a.txt"},
        {"   $input =  a.txt   ", false, C::INPUT, u + "UserData/a.txt"},
        {"\t$Output=/srv/out/b.csv", false, C::OUTPUT, "/srv/out/b.csv"},
        {"$CONFIG=$USERPATH/my.kna", false, C::CONFIG, u + "UserData/my.kna"},
        {"$config=$userPath/x/$USERPATH.kna", false, C::CONFIG, u + "UserData/x/$USERPATH.kna"},
        {"$OUTPUT=$AppPath/out.csv", false, C::OUTPUT, u + "out.csv"},
        {"$CONFIG", false, C::CONFIG, std::nullopt},
        {"$INPUT=a=b.txt", false, C::INPUT, u + "UserData/a=b.txt"},
        {"$RUN // the first run", false, C::RUN, std::nullopt},
        {"$run", false, C::RUN, std::nullopt},
        {"$RANGEOFF", false, C::RANGEOFF, std::nullopt},
        {"$RangeOn", false, C::RANGEON, std::nullopt},
        {"$MINIMIZE", false, C::MINIMIZE, std::nullopt},
        {"$MAXIMIZE", false, C::MAXIMIZE, std::nullopt},
        {"$APPCLOSE", false, C::APPCLOSE, std::nullopt},
        {"$BATCHRENAME=done.txt", false, C::BATCHRENAME, u + "UserData/done.txt"},
        // The keywords are looked for anywhere in the line, in the order of
        // the table: a keyword earlier in it wins, wherever it stands.
        {"$OUTPUT=/data/$CONFIG/x.kna", false, C::CONFIG, "/data/$CONFIG/x.kna"},
        {"$OUTPUT=/data/$RUN/x.txt", false, C::OUTPUT, "/data/$RUN/x.txt"},
        {"$INPUT=/data/$APPCLOSE.txt", false, C::INPUT, "/data/$APPCLOSE.txt"},
        {"now $RUN", false, C::RUN, std::nullopt},
        {"then $run // go", false, C::RUN, std::nullopt},
        {"$RUNNOW", false, C::RUN, std::nullopt},
        {"$APPCLOSE $RANGEON", false, C::RANGEON, std::nullopt},
        {"$UNKNOWN=x", false, C::none, u + "UserData/x"},
        // Comments and lines without "$".
        {"// $RUN", true, C::none, std::nullopt},
        {"   //$INPUT=a.txt", true, C::none, std::nullopt},
        {"INPUT=a.txt", true, C::none, std::nullopt},
        {"", true, C::none, std::nullopt},
    };
    for (const auto& c : cases) {
        const BATCHLINE line = parseBatchLine(c.line, u);
        EXPECT_EQ(line.ignored, c.ignored) << c.line;
        EXPECT_EQ(line.command, c.command) << c.line;
        EXPECT_EQ(line.value, c.value) << c.line;
    }
}

TEST(BatchGrammar, MasksFillBothListsAndOutputMasksRenameTheirTargets) {
    TempDir dir;
    const std::string in = dir.path();
    for (const char* f : {"b.dat", "a.txt", "c.TXT", ".hidden.txt"}) writeFileBytes(in + f, "1 2\r\n");
    std::filesystem::create_directories(in + "sub.txt");

    BATCHLISTS lists;
    lists.addInput(in + "*.txt");
    EXPECT_EQ(lists.inputs, (std::vector<std::string>{in + "a.txt", in + "c.TXT"}));
    EXPECT_EQ(lists.outputs, (std::vector<std::string>{in + "a.out", in + "c.out"}));
    lists.addOutput("/out/*.csv");
    EXPECT_EQ(lists.outputs, (std::vector<std::string>{"/out/a.csv", "/out/c.csv"}));

    // "*.*" takes the extension of the first input it replaces, for all.
    lists.clear();
    lists.addInput(in + "?.*");
    ASSERT_EQ(lists.inputs, (std::vector<std::string>{in + "a.txt", in + "b.dat", in + "c.TXT"}));
    lists.addOutput("/out/*.*");
    EXPECT_EQ(lists.outputs, (std::vector<std::string>{"/out/a.txt", "/out/b.txt", "/out/c.txt"}));

    // Plain names append; pairs need both halves.
    lists.clear();
    lists.addInput("/d/a.txt");
    lists.addInput("/d/b.txt");
    lists.addOutput("/d/c.txt");
    int unpaired = -1;
    const auto pairs = lists.pairs(&unpaired);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].input, "/d/a.txt");
    EXPECT_EQ(pairs[0].output, "/d/c.txt");
    EXPECT_EQ(unpaired, 1);
    lists.clear();
    lists.addOutput("/d/x.txt");
    EXPECT_TRUE(lists.pairs(&unpaired).empty());
    EXPECT_EQ(unpaired, 1);
}

TEST_F(BatchTest, RunsEveryCommandInItsOrderAndErasesTheFile) {
    RecordingMain& m = makeMain();
    shell->SHOW();
    std::string duringRun;
    std::string paneDuringRun;
    m.onCalculate = [&] {
        if (duringRun.empty()) {
            duringRun = successNotice();
            paneDuringRun = shell->statusBar()->GETTEXT("SB_STATUS");
        }
    };
    writeBatch(
        "// sample\r\n"
        "$CONFIG=$USERPATH/my.kna\r\n"
        "$RANGEOFF\r\n"
        "$RANGEON   // on again\r\n"
        "$INPUT=a.txt\r\n"
        "$OUTPUT=b.txt\r\n"
        "$RUN\r\n"
        "$input=c.txt\n"
        "$OUTPUT=$APPPATH/d.txt\n"
        "$Run\n"
        "$MINIMIZE\r\n"
        "$CONFIG\r\n"
        "$MAXIMIZE");
    shell->BATCHWORK();
    const std::string d = data();
    EXPECT_EQ(log,
              (Log{"controls off", "config " + d + "my.kna", "range off", "range on", "deactivate",
                   "source " + d + "a.txt", "target " + d + "b.txt", "calculate", "source " + d + "c.txt",
                   "target " + userDir() + "d.txt", "calculate", "config (ask)", "controls on"}));
    EXPECT_EQ(duringRun, "The batch file is being processed.");
    EXPECT_EQ(paneDuringRun, "Batch file running");
    EXPECT_EQ(successNotice(), "The batch file finished without error.");
    EXPECT_EQ(errorNotice(), "");
    EXPECT_FALSE(std::filesystem::exists(batchFile()));
    EXPECT_FALSE(glBatchRunning);
    EXPECT_FALSE(shell->ISICONIC());
    EXPECT_FALSE(shell->isDestroyed());
}

TEST_F(BatchTest, WildcardInputsWithAnOutputMask) {
    makeMain();
    std::filesystem::create_directories(data() + "in");
    writeFileBytes(data() + "in/x.txt", "1 2\r\n");
    writeFileBytes(data() + "in/y.txt", "3 4\r\n");
    writeBatch("$INPUT=$USERPATH/in/*.txt\r\n$OUTPUT=$USERPATH/out/*.csv\r\n$RUN\r\n");
    poll();
    const std::string d = data();
    EXPECT_EQ(log, (Log{"controls off", "deactivate", "source " + d + "in/x.txt", "target " + d + "out/x.csv",
                        "calculate", "source " + d + "in/y.txt", "target " + d + "out/y.csv", "calculate",
                        "controls on"}));
    // Without an output line the targets are the inputs' names with ".out".
    log.clear();
    writeBatch("$INPUT=$USERPATH/in/x.*\r\n$RUN\r\n");
    poll();
    EXPECT_EQ(log, (Log{"controls off", "deactivate", "source " + d + "in/x.txt", "target " + d + "in/x.out",
                        "calculate", "controls on"}));
}

TEST_F(BatchTest, FailuresEndWithTheErrorNotice) {
    RecordingMain& m = makeMain();
    const std::string d = data();
    m.refused = {d + "refused.txt"};
    m.failingRuns = {d + "fails.txt"};
    const struct {
        const char* text;
        bool error;
        std::vector<std::string> sources;  // the pairs that were calculated
    } cases[] = {
        {"$INPUT=a.txt\r\n$OUTPUT=b.txt\r\n$RUN\r\n", false, {"a.txt"}},
        {"no command at all\r\nonly text\r\n", false, {}},
        {"$INPUT=a.txt\r\n$INPUT=b.txt\r\n$OUTPUT=c.txt\r\n$RUN\r\n", true, {"a.txt"}},
        {"$OUTPUT=c.txt\r\n$RUN\r\n", true, {}},
        {"$INPUT=refused.txt\r\n$OUTPUT=x.txt\r\n$INPUT=a.txt\r\n$OUTPUT=b.txt\r\n$RUN\r\n", true, {"a.txt"}},
        {"$INPUT=a.txt\r\n$OUTPUT=refused.txt\r\n$RUN\r\n", true, {}},
        {"$INPUT=fails.txt\r\n$OUTPUT=x.txt\r\n$RUN\r\n", true, {"fails.txt"}},
    };
    for (const auto& c : cases) {
        log.clear();
        goMsg->HIDEFEHLER();
        goMsg->successBox()->HIDE();
        std::vector<std::string> calculated;
        m.onCalculate = [&] { calculated.push_back(m.source.substr(d.size())); };
        writeBatch(c.text);
        poll();
        EXPECT_EQ(calculated, c.sources) << c.text;
        if (c.error) {
            EXPECT_EQ(errorNotice(), "The batch file finished with an error.") << c.text;
        } else {
            EXPECT_EQ(successNotice(), "The batch file finished without error.") << c.text;
            EXPECT_EQ(errorNotice(), "") << c.text;
        }
        EXPECT_FALSE(std::filesystem::exists(batchFile())) << c.text;
        EXPECT_EQ(log.back(), "controls on") << c.text;
    }
}

TEST_F(BatchTest, RenamedWhenAskedAndErasedOtherwise) {
    makeMain();
    const std::string text = "$BATCHRENAME=first.txt\r\n$BATCHRENAME=$APPPATH/done.$$$\r\n";
    writeBatch(text);
    poll();
    EXPECT_FALSE(std::filesystem::exists(batchFile()));
    EXPECT_FALSE(std::filesystem::exists(data() + "first.txt"));
    EXPECT_EQ(readFileBytes(userDir() + "done.$$$"), text);

    // The new name exists already: the file is erased and the other kept.
    writeBatch("$BATCHRENAME=$APPPATH/done.$$$\r\n");
    poll();
    EXPECT_FALSE(std::filesystem::exists(batchFile()));
    EXPECT_EQ(readFileBytes(userDir() + "done.$$$"), text);

    // No value, or a folder that does not exist: erased.
    for (const char* line : {"$BATCHRENAME\r\n", "$BATCHRENAME=/no/such/folder/x.$$$\r\n"}) {
        writeBatch(line);
        poll();
        EXPECT_FALSE(std::filesystem::exists(batchFile())) << line;
    }
    EXPECT_EQ(successNotice(), "The batch file finished without error.");
}

TEST_F(BatchTest, WaitsForAFileThatStillGrowsAndForRunsInProgress) {
    platform::ManualTimers clock;
    makeMain();
    shell->SETTIMERID(1, 3000);  // as the main window arms it
    // Another program still writes the file during the quiet time of the
    // poll: it waits; a later poll that finds it unchanged runs it.
    // Its time of change lies a little ahead, so that every poll finds it
    // just changed however slowly this machine runs the test.
    auto write = [this](const std::string& text) {
        writeBatch(text);
        std::filesystem::last_write_time(batchFile(),
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(30));
    };
    // One piece more is written during each poll while pieces are left.
    std::vector<std::string> pieces = {"$OUTPUT=b.txt\r\n", "$RUN\r\n"};
    bool pollStarts = false;
    int slept = 0;
    setPauseSleeper([&](int ms) {
        slept += ms;
        if (pollStarts && !pieces.empty()) {
            write(readFileBytes(batchFile()) + pieces.front());
            pieces.erase(pieces.begin());
        }
        pollStarts = false;
    });
    write("$INPUT=a.txt\r\n");
    pollStarts = true;
    clock.advance(3000);
    EXPECT_TRUE(log.empty());
    pollStarts = true;
    clock.advance(3000);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(std::filesystem::exists(batchFile()));
    pollStarts = true;
    clock.advance(3000);  // unchanged over the quiet time
    EXPECT_EQ(log.size(), 6u);
    // The quiet time is a short pause, not a whole tick of the timer.
    EXPECT_GT(slept, 0);
    EXPECT_LE(slept, 3 * kBatchQuietMs);
    EXPECT_FALSE(std::filesystem::exists(batchFile()));
    EXPECT_EQ(shell->statusBar()->GETTEXT("SB_STATUS"), "Single coordinates");

    // A file run or a batch in progress, or no main window: the file waits.
    writeBatch("$RUN\r\n");
    log.clear();
    glFileRunning = true;
    clock.advance(9000);
    glFileRunning = false;
    glBatchRunning = true;
    clock.advance(9000);
    glBatchRunning = false;
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(std::filesystem::exists(batchFile()));
    main.reset();
    shell->BATCHWORK();
    shell->BATCHWORK();
    EXPECT_TRUE(std::filesystem::exists(batchFile()));
    shell->SETTIMERID(1, 0);
}

TEST_F(BatchTest, AFileOlderThanTheQuietTimeRunsWithoutAPause) {
    makeMain();
    writeBatch("$RANGEON\r\n");
    std::filesystem::last_write_time(batchFile(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::seconds(5));
    const int before = slept;
    shell->BATCHWORK();
    EXPECT_EQ(slept, before);
    EXPECT_EQ(log, (Log{"controls off", "range on", "controls on"}));
}

TEST_F(BatchTest, AFileThatCannotBeReadIsReportedOnEveryPoll) {
    const OrdinaryFileRights rights;
    ASSERT_TRUE(rights.ok()) << "the super-user's right to read every file could not be laid down";
    makeMain();
    writeBatch("$RUN\r\n");
    ::chmod(batchFile().c_str(), 0);
    poll();
    EXPECT_EQ(goMsg->GETFEHLER(), "The batch file planovex.$$$ cannot be opened.");
    goMsg->HIDEFEHLER();
    shell->BATCHWORK();
    EXPECT_EQ(errorNotice(), "The batch file planovex.$$$ cannot be opened.");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(std::filesystem::exists(batchFile()));
    ::chmod(batchFile().c_str(), 0644);
    shell->BATCHWORK();
    EXPECT_EQ(log, (Log{"controls off", "deactivate", "controls on"}));
}

TEST_F(BatchTest, AppCloseEndsTheProgramWithoutTheExitQuestion) {
    makeMain();
    glConfirmExit = true;
    writeBatch("$APPCLOSE\r\n$INPUT=a.txt\r\n$OUTPUT=b.txt\r\n$RUN\r\n");
    poll();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(shell->isDestroyed());
    EXPECT_EQ(goShell, nullptr);
    EXPECT_EQ(goMainWin, nullptr);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(glBatchRunning);
    EXPECT_FALSE(std::filesystem::exists(batchFile()));
    // The commands after $APPCLOSE ran first.
    EXPECT_EQ(log[log.size() - 2], "calculate");
    EXPECT_EQ(GETINISTRING("Config", "EndeNachfrage", userIni()), "T");
}

TEST_F(BatchTest, RefusalsGoToTheProtocolAndAnEndAfterAnErrorSaysSoInTheExitStatus) {
    RecordingMain& m = makeMain();
    const std::string d = data();
    m.refused = {d + "same.txt"};
    writeBatch("$INPUT=a.txt\r\n$OUTPUT=same.txt\r\n$INPUT=b.txt\r\n$RUN\r\n$APPCLOSE\r\n");
    poll();
    EXPECT_EQ(m.protocolLines,
              (std::vector<std::string>{
                  "Batch file, pair not run: " + d + "b.txt -> -: the source or the target file is missing.",
                  "Batch file, pair not run: " + d + "a.txt -> " + d + "same.txt: the file name was refused."}));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(endStatus(), kExitBatchError);
}

TEST_F(BatchTest, AnEndAfterAGoodBatchLeavesTheExitStatusZero) {
    RecordingMain& m = makeMain();
    writeBatch("$INPUT=a.txt\r\n$OUTPUT=b.txt\r\n$RUN\r\n$APPCLOSE\r\n");
    setEndStatus(kExitBatchError);  // left over from an earlier batch
    poll();
    EXPECT_TRUE(m.protocolLines.empty());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(endStatus(), 0);
}

// A configuration that cannot be loaded is named in the protocol with the
// reason; the pairs after it do not run with whatever configuration is in
// force, each says why, until a configuration loads again; "$APPCLOSE" then
// ends with the error status.
TEST_F(BatchTest, AConfigurationThatFailsToLoadStopsThePairsAfterIt) {
    RecordingMain& m = makeMain();
    const std::string d = data();
    m.unloadable = {d + "bad.kna"};
    writeBatch(
        "$CONFIG=bad.kna\r\n$INPUT=a.txt\r\n$OUTPUT=b.txt\r\n$RUN\r\n"
        "$CONFIG=good.kna\r\n$INPUT=c.txt\r\n$OUTPUT=d.txt\r\n$RUN\r\n$APPCLOSE\r\n");
    poll();
    EXPECT_EQ(m.protocolLines,
              (std::vector<std::string>{
                  "Batch file, configuration not loaded: " + d + "bad.kna: cannot be opened",
                  "Batch file, pair not run: " + d + "a.txt -> " + d + "b.txt: the configuration was not loaded: " + d +
                      "bad.kna"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "calculate"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "source " + d + "a.txt"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "source " + d + "c.txt"), 1);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(endStatus(), kExitBatchError);
}
